/*
 * Checks graphic symbols, their container and their record transfer against a simulated terminal,
 * whose codec rules and colour screen the tests set themselves. Most tests build symbols with a
 * computed pixel pattern, send them through text, archive, copy, picture file or transfer records,
 * and compare what comes back. The text layout follows the terminal's colour count, so the screen
 * has to be set before a bitmap is made or exported. The transfer tests install a simple write and
 * read pair in the codec and feed the sent records into a receiver. Prompts, the error list, the
 * verify log and a few callbacks are shared state that tests switch on and reset around their
 * checks.
 */
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "ContentsPrint.h"
#include "ListPartFixtures.h"
#include "model/contents/SymbolContainer.h"
#include "model/contents/SymbolNames.h"
#include "model/contents/SymbolTransfer.h"
#include "support/DamagedFile.h"
#include "support/RecordingFrame.h"
#include "ui/imaging/Imaging.h"

namespace listparts {
namespace {

// Puts files below JV_TEST_TMP, or below /tmp when that variable is unset or empty. The directory
// is created here so that a caller can save at once; the file itself is not, which the test with a
// missing picture relies on.
std::string TempPath(const std::string& name) {
  const char* tmp = std::getenv("JV_TEST_TMP");
  std::filesystem::path dir = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "symbols";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// The lines of a text whose key starts with the prefix, as key=value.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    size_t start = line.find_first_not_of(" \t");
    // Matching starts at the first character that is not a blank or tab, so indented lines match
    // and come back without their indent. Blank lines give npos and are skipped. The prefix "Sc"
    // catches both the "Scanline0=" lines and their continuations such as "Sc0,30=".
    if (start != std::string::npos && line.compare(start, prefix.size(), prefix) == 0) out.push_back(line.substr(start));
  }
  return out;
}

class SymbolTest : public ListPartTest {
 protected:
  void SetUp() override {
    ListPartTest::SetUp();
    codec = &screen.Rules(12);
    // The size counted for one symbol with a bitmap: GetSize gives this 10, and sending two
    // symbols reports 20 done bytes.
    codec->recordSize = 10;
  }

  // A symbol of the size whose pixel (x, y) is a pattern in the terminal's
  // colours.
  std::unique_ptr<DSymbol> Pattern(int w, int h, int colors, std::string name = "SYM") {
    // Changes the terminal for the rest of the test as well: the latest call decides the colour
    // count that later exports and conversions see. It has to come before CreateBitmap, which
    // takes its palette from the screen.
    screen.SetColorScreen(640, 480, colors);
    auto s = std::make_unique<DSymbol>();
    s->SetName(name);
    EXPECT_TRUE(s->CreateBitmap(w, h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) s->SetPixel(x, y, (x * 7 + y * 3) % colors);
    return s;
  }

  RulesCodec* codec = nullptr;
};

TEST_F(SymbolTest, BitmapFollowsTheTerminal) {
  screen.SetColorScreen(640, 480, 16);
  DSymbol s;
  EXPECT_EQ(s.GetDIB(), nullptr);
  ASSERT_TRUE(s.CreateBitmap(5, 3));
  EXPECT_EQ(s.m_xSize.Get(), 5u);
  EXPECT_EQ(s.m_ySize.Get(), 3u);
  // One byte per pixel gives 5 bytes, and bitmap rows are padded to a multiple of four, hence 8.
  EXPECT_EQ(s.GetRowStride(), 8u);
  EXPECT_EQ(s.GetDIB()->GetBitCount(), 8);
  // Cleared to colour 15, padding included; the colour table is the palette.
  for (size_t i = 0; i < s.GetDIB()->GetBitsSize(); ++i) EXPECT_EQ(s.GetDIB()->GetBits()[i], 15);
  EXPECT_EQ(s.GetDIB()->GetColor(12), 0xFF0000u);
  EXPECT_EQ(s.GetSize(), 10);

  screen.SetColorScreen(640, 480, 2);
  ASSERT_TRUE(s.CreateBitmap(2, 2));
  // The clearing colour is the highest index of the terminal: 15 with sixteen colours, 1 with two,
  // where index 0 is white.
  EXPECT_EQ(s.GetPixel(1, 1), 1);
  EXPECT_EQ(s.GetDIB()->GetColor(0), 0xFFFFFFu);
  EXPECT_FALSE(s.CreateBitmap(0, 4));

  // Handing the symbol its own bitmap again is refused, and it keeps it.
  const Dib* held = s.GetDIB();
  // For the length of this call two owners claim one bitmap. The refusal has to release the
  // pointer and not delete it, because the symbol goes on using the same bitmap.
  s.SetDIB(std::unique_ptr<Dib>(const_cast<Dib*>(held)));
  EXPECT_EQ(s.GetDIB(), held);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Error in DSymbol::SetDIB - m_hDIB == hDIB");

  // Null takes the bitmap away, and both sizes, the stride and the counted size fall to 0 with it.
  s.SetDIB(nullptr);
  EXPECT_EQ(s.m_xSize.Get(), 0u);
  EXPECT_EQ(s.GetRowStride(), 0u);
  EXPECT_EQ(s.GetSize(), 0);
}

TEST_F(SymbolTest, PictureFromElsewhereIsCutAndConverted) {
  // The screen is narrower than the 10-pixel picture but taller than its 4 rows, so just the width
  // is cut.
  screen.SetColorScreen(8, 6, 16);
  auto rgb = Dib::Create(10, 4, 24);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 10; ++x) {
      uint8_t* p = rgb->GetRow(y) + 3 * x;
      // A 24-bit row stores blue, green, red in that order, so p[2] is the red part. 250 is no
      // exact palette entry and has to be matched to the nearest one, index 12.
      p[0] = 0, p[1] = 0, p[2] = x < 4 ? 250 : 0;  // red, then black
    }
  DSymbol s;
  ASSERT_TRUE(s.SetBitmap(*rgb));
  EXPECT_EQ(s.m_xSize.Get(), 8u);  // cut to the screen width
  EXPECT_EQ(s.m_ySize.Get(), 4u);
  EXPECT_EQ(s.GetDIB()->GetBitCount(), 8);
  EXPECT_EQ(s.GetPixel(0, 0), 12);  // the palette's red
  EXPECT_EQ(s.GetPixel(7, 3), 0);

  // A copy is pixel for pixel the same, also where the 256-colour palette
  // holds a colour twice.
  auto big = Pattern(20, 13, 256);
  // Matching by colour could turn 255 into another index with the same black. The copy therefore
  // has to carry the indexes over unchanged.
  big->SetPixel(0, 0, 255);  // one of the palette's extra blacks
  DSymbol copy(*big);
  EXPECT_TRUE(CompareDIBs(copy.GetDIB(), big->GetDIB()));
  EXPECT_TRUE(copy.Compare(*big));
}

TEST_F(SymbolTest, ColourDepthAndTransparency) {
  auto s = Pattern(6, 2, 256);
  // The colour count is a property apart from the bitmap: it still says 2 although the pattern was
  // made with 256 colours.
  EXPECT_EQ(s->GetColorCount(), 2);
  s->SetColorCount(256);
  EXPECT_EQ(s->m_NbrOfColors.GetValue(), DSymbol::kColors256);
  // This takes bits per pixel, where SetColorCount takes a number of colours. One bit brings the
  // pixels down to 0 and 1, while the storage stays at 8 bits per pixel. The mask colour's maximum
  // follows as the highest index: 1 for two colours, 15 for sixteen.
  ASSERT_TRUE(s->SetColorDepth(1));
  EXPECT_EQ(s->m_NbrOfColors.GetValue(), DSymbol::kColors2);
  EXPECT_EQ(s->GetDIB()->GetBitCount(), 8);
  for (int x = 0; x < 6; ++x) EXPECT_LE(s->GetPixel(x, 1), 1);
  EXPECT_EQ(s->m_MaskColor.GetMax(), 1u);
  s->m_NbrOfColors.SetValue(DSymbol::kColors16);
  EXPECT_EQ(s->m_MaskColor.GetMax(), 15u);

  EXPECT_EQ(s->GetTransparentColor(), -1);  // 0xFFFF: none
  s->m_MaskColor.Set(7);
  EXPECT_EQ(s->GetTransparentColor(), 7);
  // The mask property still says 7, but a two-colour screen gives no transparent colour for it, so
  // the result depends on the terminal at the time of the call.
  screen.SetColorScreen(640, 480, 2);
  EXPECT_EQ(s->GetTransparentColor(), -1);
}

// Text lines, by terminal colour count: packed rows below 256 colours.
TEST_F(SymbolTest, RowLinesOfTwoAndSixteenColours) {
  auto two = Pattern(10, 2, 2);
  // Ten pixels of 1 pack to one bit each, highest bit first: the first eight make FF, the last two
  // make C0.
  for (int x = 0; x < 10; ++x) two->SetPixel(x, 0, 1);
  std::string text = Export(*two);
  std::vector<std::string> rows = LinesStartingWith(text, "Sc");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "Scanline0=FFC0");  // the second byte holds bits 7 and 6
  EXPECT_EQ(rows[1].substr(0, 10), "Scanline1=");
  // The key "Scanline1=" has 10 characters, and ten pixels fill two bytes or 4 hex digits, which
  // makes 14.
  EXPECT_EQ(rows[1].size(), 14u);

  auto seventy = Pattern(70, 1, 2);
  rows = LinesStartingWith(Export(*seventy), "Sc");
  ASSERT_EQ(rows.size(), 1u);
  // 70 pixels need 8.75 bytes, rounded up to 9, which is 18 hex digits. That is below the 30 bytes
  // a line carries, so no continuation follows.
  EXPECT_EQ(rows[0].size(), std::string("Scanline0=").size() + 18);  // 9 bytes

  auto wide = Pattern(300, 1, 16);
  rows = LinesStartingWith(Export(*wide), "Sc");
  std::vector<std::string> keys;
  for (const auto& r : rows) keys.push_back(r.substr(0, r.find('=')));
  // At 4 bits a pixel 300 pixels make 150 bytes. With 30 bytes a line that is five lines, and each
  // continuation key names its byte offset within the row. The last one is exactly full, 30 bytes
  // or 60 digits.
  EXPECT_EQ(keys, (std::vector<std::string>{"Scanline0", "Sc0,30", "Sc0,60", "Sc0,90", "Sc0,120"}));
  EXPECT_EQ(rows[4].size(), std::string("Sc0,120=").size() + 60);

  // An odd width: the last byte's low nibble is the byte after the row.
  auto odd = Pattern(3, 1, 16);
  odd->SetPixel(2, 0, 9);
  // Three pixels sit in a 4-byte row, so byte 3 is padding that lies beyond the bitmap's width; it
  // is written directly for that reason. The third pixel, 9, fills the high nibble and the
  // padding's E the low one, which gives 9E.
  const_cast<uint8_t*>(odd->GetDIB()->GetRow(0))[3] = 0x0E;
  rows = LinesStartingWith(Export(*odd), "Sc");
  EXPECT_EQ(rows[0].substr(rows[0].size() - 2), "9E");
}

TEST_F(SymbolTest, ChunkLinesOfTwoHundredFiftySixColours) {
  auto s = Pattern(100, 100, 256);
  std::string text = Export(*s);
  std::vector<std::string> starts = LinesStartingWith(text, "CS,");
  // 100 rows of 100 bytes are 10000 bytes, and a chunk covers 5000 of them, so there are two.
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].substr(0, 5), "CS,0,");
  EXPECT_EQ(starts[1].substr(0, 5), "CS,1,");
  // The pattern compresses: both chunks carry their compressed length.
  EXPECT_NE(starts[0].substr(0, 7), "CS,0,0=");
  EXPECT_TRUE(LinesStartingWith(text, "Sc").empty());
  std::vector<std::string> continued = LinesStartingWith(text, "CC,0,");
  ASSERT_FALSE(continued.empty());
  EXPECT_EQ(continued[0].substr(0, 8), "CC,0,30=");

  // Pixels that do not compress go raw, with the length 0.
  auto noisy = Pattern(48, 100, 256);  // 4800 bytes: one chunk
  // A fixed seed gives the same noise in every run. The unsigned product wraps by definition, and
  // the top 8 bits are taken because the low bits of such a generator repeat quickly. A width of
  // 48 needs no row padding, so the noise fills all 4800 bytes.
  uint32_t seed = 12345;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 48; ++x) {
      seed = seed * 1103515245u + 12345u;
      noisy->SetPixel(x, y, static_cast<int>(seed >> 24));
    }
  std::string raw = Export(*noisy);
  starts = LinesStartingWith(raw, "CS,");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].substr(0, 7), "CS,0,0=");
  DSymbol back;
  Import(back, raw);
  EXPECT_TRUE(CompareDIBs(back.GetDIB(), noisy->GetDIB()));
}

struct RoundTripCase {
  int colors;
  int width;
  int height;
};

class SymbolRoundTrip : public SymbolTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(SymbolRoundTrip, BothFilesKeepEveryPixel) {
  const RoundTripCase c = GetParam();
  auto s = Pattern(c.width, c.height, c.colors, "PIC");
  s->m_Comment.Set("note");
  // 1 is the highest mask a two-colour symbol allows, so the same value fits all the parameter
  // sets.
  s->m_MaskColor.Set(1);

  DSymbol imported;
  Import(imported, Export(*s));
  ASSERT_NE(imported.GetDIB(), nullptr);
  EXPECT_TRUE(CompareDIBs(imported.GetDIB(), s->GetDIB()));
  EXPECT_TRUE(imported.Compare(*s));
  EXPECT_TRUE(prompt.asked.empty());

  auto loaded = ArchiveRoundTrip(*s);
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(loaded->Compare(*s));
  // Stricter than Compare: the whole stored bitmap has to match byte for byte, header and row
  // padding included.
  EXPECT_EQ(static_cast<DSymbol&>(*loaded).GetDIB()->GetBytes(), s->GetDIB()->GetBytes());
}

// The sizes sit on the edges of the text format. Widths 10 and 71 end inside a packed byte, 9
// leaves half a byte over, 300 needs continuation lines, 100 by 100 fills two chunks, and 7 by 3
// has one padding byte in each row.
INSTANTIATE_TEST_SUITE_P(Colours, SymbolRoundTrip,
                         ::testing::Values(RoundTripCase{2, 10, 2}, RoundTripCase{2, 71, 3},
                                           RoundTripCase{16, 9, 4}, RoundTripCase{16, 300, 2},
                                           RoundTripCase{256, 100, 100}, RoundTripCase{256, 7, 3}));

TEST_F(SymbolTest, DamagedChunkLinesStillLoad) {
  auto s = Pattern(100, 100, 256);
  std::string text = Export(*s);
  // Drop the second line of chunk 0: the rest of that chunk reads as raw
  // bytes; chunk 1 is untouched.
  size_t at = text.find("CC,0,30=");
  ASSERT_NE(at, std::string::npos);
  // Searching back to the previous newline takes the line's indent along, and erasing through its
  // own newline leaves no blank line behind.
  size_t lineStart = text.rfind('\n', at) + 1;
  text.erase(lineStart, text.find('\n', at) + 1 - lineStart);
  DSymbol back;
  Import(back, text);
  ASSERT_NE(back.GetDIB(), nullptr);
  EXPECT_FALSE(CompareDIBs(back.GetDIB(), s->GetDIB()));
  const uint8_t* a = back.GetDIB()->GetBits();
  const uint8_t* b = s->GetDIB()->GetBits();
  // Chunk 1 starts at byte 5000. Everything from there on has to be intact, since damage in one
  // chunk must not shift the next.
  EXPECT_TRUE(std::equal(a + 5000, a + back.GetDIB()->GetBitsSize(), b + 5000));
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_NE(prompt.asked[0].text.find("damaged"), std::string::npos);
  EXPECT_EQ(prompt.asked[0].icon, PromptIcon::Warning);
}

TEST_F(SymbolTest, BitmapLinesAreBoundedByTheBitmap) {
  screen.SetColorScreen(640, 480, 256);
  // Rows, offsets and chunks outside the bitmap, a length no chunk can have
  // and a truncated chunk: nothing is written outside, the file loads.
  std::string text =
      "[Symbol]\nName=X\nxSize=4\nySize=2\nScanline7=FFFF\nSc0,4000000000=FF\nCS,99999999,0=0102\n"
      "CC,4294967295,4294967295=0102\nCS,0,6000=0102\nCS,0,12=0102\n";
  // The bitmap has rows 0 and 1 only, so row 7, offset 4000000000 and chunk 99999999 all lie past
  // it. 4294967295 is the largest 32-bit value, where adding to it in 32 bits would wrap round to
  // a small offset. The last line announces 12 compressed bytes and brings two.
  DSymbol s;
  Import(s, text);
  ASSERT_NE(s.GetDIB(), nullptr);
  EXPECT_EQ(s.GetDIB()->GetWidth(), 4);
  // Six bad lines give a single message for the symbol, not one each.
  EXPECT_EQ(prompt.asked.size(), 1u);
  // A symbol without size gets no bitmap, and its lines are refused.
  DSymbol empty;
  TextFileContext r;
  r.OpenText("Scanline0=FF\n");
  r.NextLine();
  EXPECT_FALSE(empty.ImportLine(r));
}

TEST_F(SymbolTest, ASymbolLargerThanAnyScreenIsAFileError) {
  const std::vector<uint8_t> damaged = testsupport::ReadDamagedFile("symbols_8192_square.txt");
  ASSERT_FALSE(damaged.empty());
  // The first symbol is refused at its first picture line, before its
  // picture is made; so is one without any picture lines.
  const struct {
    std::string text;
    const char* name;
  } cases[] = {{std::string(damaged.begin(), damaged.end()), "\"S1\""},
               {"[SymbolContainer]\n\n[[Symbol]]\nName=S9\nxSize=4097\nySize=1\n", "\"S9\""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DSymbolContainer list;
    TextFileContext r;
    r.OpenText(c.text, "damaged.txt");
    r.NextLine();
    r.NextLine();
    r.EnterSection();
    try {
      list.ImportText(r);
      // Reached only when no exception came. The failure recorded here does not end the test, so
      // the child count is still checked and the other case still runs.
      ADD_FAILURE() << "imported";
    } catch (const FileException& e) {
      EXPECT_EQ(e.GetFileName(), "damaged.txt");
      EXPECT_NE(e.GetDetail().find(c.name), std::string::npos) << e.GetDetail();
    }
    // The refused symbol must not stay behind in the list half read.
    EXPECT_EQ(list.GetChildCount(), 0);
  }
  // The largest side a file may give still loads.
  DSymbol edge;
  // 4096 is accepted here and 4097 is refused above, which pins the limit from both sides.
  Import(edge, "[Symbol]\nName=E\nxSize=4096\nySize=2\nScanline0=FF\n");
  ASSERT_NE(edge.GetDIB(), nullptr);
  EXPECT_EQ(edge.GetDIB()->GetWidth(), 4096);
}

TEST_F(SymbolTest, ArchiveSizesMustMatchTheBitmap) {
  auto s = Pattern(9, 5, 256);
  Archive w;
  w.WriteObject(s.get());
  const std::vector<uint8_t> good = w.GetData();
  const size_t dibSize = s->GetDIB()->GetByteCount();
  // The bitmap is the last thing written, so its start is found by counting back from the end. The
  // four bytes before it hold its length, lowest byte first; the damaged copies below are made by
  // changing bytes around this point.
  const size_t dibAt = good.size() - dibSize;
  auto load = [](std::vector<uint8_t> bytes) {
    Archive r(std::move(bytes), "x.jvb");
    // The temporary pointer deletes the loaded object at once, since only whether the read throws
    // matters here.
    std::unique_ptr<DBase>(r.ReadObjectAs<DBase>());
  };
  EXPECT_NO_THROW(load(good));

  std::vector<uint8_t> wider = good;
  // In a bitmap info header the height follows the 4-byte header size and the 4-byte width, so
  // offset 8 is its lowest byte. 5 becomes 6, which asks for one more row than was stored.
  wider[dibAt + 8] += 1;  // the header's height no longer matches the bytes
  EXPECT_THROW(load(wider), ArchiveException);
  std::vector<uint8_t> longer = good;
  // The top byte stays 0, so the length reads as 16777215: positive, yet far more than the archive
  // holds.
  longer[dibAt - 4] = 0xFF, longer[dibAt - 3] = 0xFF, longer[dibAt - 2] = 0xFF;  // n past the end
  EXPECT_THROW(load(longer), ArchiveException);
  std::vector<uint8_t> negative = good;
  // Setting the top bit of the highest length byte makes the length negative when read as a signed
  // number. It has to be refused before it is used as a size.
  negative[dibAt - 1] = 0x80;
  EXPECT_THROW(load(negative), ArchiveException);
  std::vector<uint8_t> cut(good.begin(), good.end() - 7);
  EXPECT_THROW(load(cut), ArchiveException);

  // A 4-bit bitmap of an older file comes in as 8 bits with its indexes.
  auto four = Dib::Create(5, 2, 4);
  four->SetPixel(3, 1, 9);
  const std::vector<uint8_t>& fourBytes = four->GetBytes();
  // Keeps everything in front of the length field, then appends a new length and the 4-bit bitmap,
  // so only the picture differs from a good archive.
  std::vector<uint8_t> older(good.begin(), good.begin() + static_cast<long>(dibAt - 4));
  uint32_t n = static_cast<uint32_t>(fourBytes.size());
  for (int i = 0; i < 4; ++i) older.push_back(static_cast<uint8_t>(n >> (8 * i)));
  older.insert(older.end(), fourBytes.begin(), fourBytes.end());
  Archive r(older, "old.jvb");
  std::unique_ptr<DBase> loaded(r.ReadObjectAs<DBase>());
  auto& symbol = static_cast<DSymbol&>(*loaded);
  EXPECT_EQ(symbol.GetDIB()->GetBitCount(), 8);
  EXPECT_EQ(symbol.GetPixel(3, 1), 9);
  // The reused front part was written for a 9 by 5 symbol; the width now follows the bitmap that
  // was read, 5.
  EXPECT_EQ(symbol.m_xSize.Get(), 5u);
}

// A symbol without a bitmap keeps the sizes it holds through the archive,
// the text file and a copy, also a copy onto a symbol that had a picture
// (which it then no longer has).
TEST_F(SymbolTest, ASymbolWithoutABitmapKeepsItsSizes) {
  DSymbol s;
  s.SetName("EMPTY");
  s.m_xSize.Set(6);
  // A height of 0 allows no bitmap, as CreateBitmap refuses it, so these sizes can only travel as
  // plain properties. 6 and 0 differ from each other and from the 4 by 3 picture copied over
  // below, so a swapped or leftover size shows.
  s.m_ySize.Set(0);
  ASSERT_EQ(s.GetDIB(), nullptr);
  struct Way {
    const char* name;
    std::function<std::unique_ptr<DSymbol>()> carry;
  };
  const Way ways[] = {
      {"archive",
       [&] { return std::unique_ptr<DSymbol>(static_cast<DSymbol*>(ArchiveRoundTrip(s).release())); }},
      {"text file",
       [&] {
         auto back = std::make_unique<DSymbol>();
         Import(*back, Export(s));
         return back;
       }},
      {"copy", [&] { return std::make_unique<DSymbol>(s); }},
      {"copy onto a picture",
       [&] {
         auto back = Pattern(4, 3, 16, "OLD");
         back->CopyFrom(s);
         return back;
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    std::unique_ptr<DSymbol> back = way.carry();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetDIB(), nullptr);
    EXPECT_EQ(back->m_xSize.Get(), 6u);
    EXPECT_EQ(back->m_ySize.Get(), 0u);
    EXPECT_EQ(back->GetName(), "EMPTY");
  }
}

TEST_F(SymbolTest, ComparesPropertiesThenPixels) {
  auto a = Pattern(4, 4, 16);
  DSymbol b(*a);
  EXPECT_TRUE(b.Compare(*a));
  b.m_Comment.Set("other");
  EXPECT_FALSE(b.Compare(*a));

  // Against the terminal only name, sizes and mask colour count.
  StartVerifyLog();
  SetVerifyReporting(true);
  EXPECT_TRUE(b.Compare(*a));
  // The pattern puts (1 * 7 + 1 * 3) % 16 = 10 at this pixel, so writing 3 is a real change.
  b.SetPixel(1, 1, 3);
  EXPECT_FALSE(b.Compare(*a));
  SetVerifyReporting(false);
  ASSERT_NE(GetVerifyLog(), nullptr);
  std::string objectText, message;
  DBase* object = nullptr;
  // The last entry is the newest, whatever earlier comparisons may have logged.
  ASSERT_TRUE(GetVerifyLog()->GetAt(GetVerifyLog()->GetCount() - 1, objectText, message, object));
  EXPECT_EQ(message, "Bitmap differs");
  EXPECT_EQ(objectText, "Symbol SYM");
}

TEST_F(SymbolTest, ValidationAndNamesGoThroughTheCodec) {
  // The hook returns 0 for a valid symbol and an error number otherwise. It sets the error text
  // before returning, and that is the text the caller finds after a failed Validate.
  codec->validate = [](DBase& o, Property** failing) {
    auto& s = static_cast<DSymbol&>(o);
    if (s.m_xSize.Get() == 0 || s.m_ySize.Get() == 0) {
      SetErrorText("Illegal symbol size");
      return 1071;
    }
    return 0;
  };
  SetErrorReporting(true);
  DSymbol s;
  s.SetName("NOPIC");
  EXPECT_FALSE(s.Validate(nullptr));
  EXPECT_EQ(ErrorTextCopy(), "Illegal symbol size");
  ASSERT_NE(GetErrorList(), nullptr);
  EXPECT_EQ(GetErrorList()->size(), 1u);
  ASSERT_TRUE(s.CreateBitmap(1, 1));
  EXPECT_TRUE(s.Validate(nullptr));
  // Without a codec for symbols the terminal does not support them, so even the symbol that was
  // valid a moment ago fails.
  screen.DropCodec(12);
  EXPECT_FALSE(s.IsSupported());
  EXPECT_FALSE(s.Validate(nullptr));

  // Imported names become upper case where the terminal keeps them so.
  RulesCodec& rules = screen.Rules(12);
  rules.caseInsensitive = true;
  DSymbol named;
  Import(named, "[Symbol]\nName=valve\n");
  EXPECT_EQ(named.GetName(), "VALVE");
  EXPECT_EQ(named.m_Name.GetMaxLength(), 8u);
  rules.caseInsensitive = false;
  Import(named, "[Symbol]\nName=valve\n");
  EXPECT_EQ(named.GetName(), "valve");

  // A terminal change cuts long names and converts their case.
  rules.caseInsensitive = true;
  rules.maxNameLength = 4;
  named.SetName("pumping");
  // "pumping" is cut to the four characters allowed and folded, giving PUMP. With upperCase off,
  // names are still case-insensitive but are kept in lower case, so the second call gives pump.
  named.RemoveUnsupported(true);
  EXPECT_EQ(named.GetName(), "PUMP");
  rules.upperCase = false;
  named.RemoveUnsupported(true);
  EXPECT_EQ(named.GetName(), "pump");
}

TEST_F(SymbolTest, LoadsPictureFiles) {
  QImage picture(400, 300, QImage::Format_RGB32);
  picture.fill(qRgb(250, 0, 0));
  std::string path = TempPath("red.bmp");
  ASSERT_TRUE(imaging::SaveBitmapFile(picture, path, 24));
  screen.SetColorScreen(320, 240, 16);

  DSymbol s;
  // A file that cannot be read returns 0 and leaves the symbol without a bitmap.
  EXPECT_EQ(s.LoadPictureFile(TempPath("missing.bmp"), false), 0);
  EXPECT_EQ(s.GetDIB(), nullptr);
  // Stands in for the question put to the user about colour conversion. Cancelling returns its own
  // code, so a caller can tell it from a failed load, and the symbol again stays empty.
  SetColorConversionAsker([] { return ColorConversionChoice::Cancel; });
  EXPECT_EQ(s.LoadPictureFile(path, true), DSymbol::kPictureCancelled);
  EXPECT_EQ(s.GetDIB(), nullptr);
  SetColorConversionAsker([] { return ColorConversionChoice::ErrorDiffusion; });
  EXPECT_EQ(s.LoadPictureFile(path, true), 1);
  // The asker is set globally, so it is cleared here and later loads do not get this answer.
  SetColorConversionAsker(nullptr);
  // The 400 by 300 picture ends up at the screen's 320 by 240, since a symbol loaded from a file
  // is no larger than the screen.
  EXPECT_EQ(s.m_xSize.Get(), 320u);
  EXPECT_EQ(s.m_ySize.Get(), 240u);
  EXPECT_EQ(s.GetPixel(10, 10), 12);
  EXPECT_EQ(s.m_NbrOfColors.GetValue(), DSymbol::kColors16);
  EXPECT_EQ(s.m_Source.GetValue(), DSymbol::kSourceBitmapFile);
  EXPECT_EQ(s.m_Filename.Get(), path);

  std::string saved = TempPath("saved.bmp");
  EXPECT_TRUE(s.SaveBitmapFile(saved));
  QImage back;
  ASSERT_TRUE(imaging::LoadPicture(saved, back));
  EXPECT_EQ(back.width(), 320);
  EXPECT_FALSE(DSymbol().SaveBitmapFile(saved));
}

TEST_F(SymbolTest, Prints) {
  auto s = Pattern(5, 3, 16, "LOGO");
  s->m_Filename.Set("C:\\pics\\logo.bmp");
  s->m_Comment.Set("Company logo");
  PrintOptions options;
  std::string printed = contentstest::PrintToText(*s, options, "symbol");
  EXPECT_NE(printed.find("LOGO"), std::string::npos);
  EXPECT_NE(printed.find("Size X,Y (pixels)"), std::string::npos);  // the layout text keeps one blank
  EXPECT_NE(printed.find("5, 3"), std::string::npos);
  EXPECT_NE(printed.find("logo"), std::string::npos);
  EXPECT_EQ(printed.find("logo.bmp"), std::string::npos);
  EXPECT_NE(printed.find("Company logo"), std::string::npos);
}

// ------------------------------------------------------------ names

std::vector<StringProperty*> g_references;

void VisitReferences(DBase&, const std::function<void(StringProperty&)>& visit) {
  for (StringProperty* p : g_references) visit(*p);
}

TEST_F(SymbolTest, UpperCaseTerminalsMakeNamesUniqueAndObjectsFollow) {
  auto* list = new DSymbolContainer;
  project.AddTail(list);
  for (const char* name : {"abc", "ABC", "Abc", "pump"}) {
    auto* s = new DSymbol;
    s->SetName(name);
    list->AddTail(s);
  }
  const PropertyDesc desc{.key = "Symbol"};
  StringProperty showsLower(desc, "abc"), showsUpper(desc, "ABC"), showsOther(desc, "aBC"), showsPump(desc, "pump");
  g_references = {&showsLower, &showsUpper, &showsOther, &showsPump};
  SetSymbolReferenceVisitor(&VisitReferences);

  // Without upper-case names nothing changes.
  EXPECT_FALSE(list->RemoveUnsupported(true));
  EXPECT_EQ(static_cast<DSymbol*>(list->FindChildByIndex(0))->GetName(), "abc");

  // The same call that changed nothing above now renames, because only this rule has changed.
  screen.Rules(12).caseInsensitive = true;
  EXPECT_TRUE(list->RemoveUnsupported(true));
  std::vector<std::string> names;
  list->ForEachChild([&](const DBase& c) { names.push_back(static_cast<const DSymbol&>(c).GetName()); });
  // In list order, abc takes ABC first. The old ABC then collides and gets the number 1, Abc gets
  // 2, and pump meets no other name.
  EXPECT_EQ(names, (std::vector<std::string>{"ABC", "ABC1", "ABC2", "PUMP"}));
  EXPECT_EQ(showsLower.Get(), "ABC");
  // References follow the symbol, not the spelling: the symbol once called ABC is now ABC1. Each
  // reference must be mapped once from its old name. Applying the renames one after the other
  // would carry "abc" to ABC and then on to ABC1, the wrong symbol.
  EXPECT_EQ(showsUpper.Get(), "ABC1");
  EXPECT_EQ(showsOther.Get(), "aBC");  // no symbol had that exact name
  EXPECT_EQ(showsPump.Get(), "PUMP");
  // Removed while the local properties it points to still exist; a later call would follow dead
  // pointers.
  SetSymbolReferenceVisitor(nullptr);

  // Numbers are fitted into the longest name.
  DContainer full;
  for (const char* name : {"abcdefgh", "ABCDEFGH"}) {
    auto* s = new DSymbol;
    s->SetName(name);
    full.AddTail(s);
  }
  std::vector<SymbolRename> renames = MakeSymbolNamesUpperAndUnique(full, 8);
  // With 8 characters allowed there is no room to append, so the number replaces the last letter:
  // ABCDEFGH becomes ABCDEFG1.
  EXPECT_EQ(static_cast<DSymbol*>(full.FindChildByIndex(1))->GetName(), "ABCDEFG1");
  ASSERT_EQ(renames.size(), 2u);
  EXPECT_EQ(renames[1].from, "ABCDEFGH");
}

// ------------------------------------------------------------ transfer

// A symbol codec in the shape of the terminal's: a header in the record
// numbered 0, then the pixels as escaped bytes for as long as they fit;
// the position is kept for the symbol in progress.
void UseBytePerPixelCodec(RulesCodec& codec) {
  // Each direction has its own position. It is held by a shared pointer so that it outlives this
  // function and stays one counter even when the stored function is copied.
  auto writePos = std::make_shared<size_t>(0);
  auto readPos = std::make_shared<size_t>(0);
  codec.write = [writePos](TransferFrame& f, DBase& o) {
    auto& s = static_cast<DSymbol&>(o);
    int w = static_cast<int>(s.m_xSize.Get());
    size_t total = static_cast<size_t>(w) * s.m_ySize.Get();
    if (f.GetRecordNumber(TransferFrame::RecordSide::Send) == 0) {
      *writePos = 0;
      if (!f.WriteText(s.GetName()) || !f.WriteWord(s.m_xSize.Get()) || !f.WriteWord(s.m_ySize.Get()) ||
          !f.WriteListStart())
        return false;
    }
    // The position moves on only after a byte was accepted. When the frame is full, false leaves
    // it on the first unsent pixel and the next call resumes there. In a symbol 20 wide, position
    // 23 is pixel (3, 1). A width of 0 makes the total 0, so the division is not reached.
    for (; *writePos < total; ++*writePos)
      if (!f.WriteEscapedByte(static_cast<uint8_t>(s.GetPixel(static_cast<int>(*writePos % w),
                                                                static_cast<int>(*writePos / w)))))
        return false;
    return true;
  };
  codec.read = [readPos](TransferFrame& f, DBase& o) {
    auto& s = static_cast<DSymbol&>(o);
    if (f.GetRecordNumber(TransferFrame::RecordSide::Receive) == 0) {
      std::string name;
      uint32_t w = 0, h = 0;
      if (!f.ReadText(name) || !f.ReadDword(w) || !f.ReadDword(h) || !f.SkipToListStart()) return false;
      s.SetName(name);
      if (!s.CreateBitmap(static_cast<int>(w), static_cast<int>(h))) return false;
      *readPos = 0;
    }
    size_t total = static_cast<size_t>(s.m_xSize.Get()) * s.m_ySize.Get();
    uint8_t byte = 0;
    // The total is tested before reading, so no byte after the last pixel is consumed. A record
    // that runs out ends the loop but still counts as read; the position waits for the next
    // record.
    while (*readPos < total && f.ReadEscapedByte(byte)) {
      int w = static_cast<int>(s.m_xSize.Get());
      s.SetPixel(static_cast<int>(*readPos % w), static_cast<int>(*readPos / w), byte);
      ++*readPos;
    }
    return true;
  };
}

TEST_F(SymbolTest, SendsSymbolsInPackagesFromTheLastToTheFirst) {
  UseBytePerPixelCodec(*codec);
  DContainer list;
  list.AddTail(Pattern(3, 2, 256, "SMALL").release());
  list.AddTail(Pattern(20, 10, 256, "BIG").release());
  RecordingFrame frame;
  // 200 pixels cannot fit into frames of 80, which forces BIG to be split into several records.
  frame.SetMaxFrame(80);
  ASSERT_TRUE(SendSymbolRecords(frame, list));
  EXPECT_EQ(frame.GetStatus(), TransferStatus::Symbols);
  EXPECT_EQ(frame.GetItemText(), "");
  const auto& records = frame.GetRecords();
  ASSERT_GE(records.size(), 4u);
  for (const auto& r : records) EXPECT_EQ(r.kind, RecordKind::SY);
  // BIG first: its header, then packages numbered on from 2.
  EXPECT_EQ(records[0].number, 0);
  EXPECT_EQ(records[0].Fields().at(0), "BIG");
  EXPECT_EQ(records[1].number, 2);
  EXPECT_EQ(records[2].number, 3);
  size_t small = 0;
  while (small < records.size() && !(records[small].number == 0 && small > 0)) ++small;
  // The loop stopped at the second record numbered 0, which is where the next symbol's header
  // begins.
  ASSERT_LT(small, records.size());
  EXPECT_EQ(records[small].Fields().at(0), "SMALL");
  // Every symbol ends with the list end.
  EXPECT_EQ(static_cast<uint8_t>(records[small - 1].body.back()), TransferFrame::kListEnd);
  EXPECT_EQ(static_cast<uint8_t>(records.back().body.back()), TransferFrame::kListEnd);
  EXPECT_EQ(frame.GetDoneBytes(), 20u);  // the two symbols' sizes

  // What was sent reads back into equal symbols.
  DContainer received;
  // Remembers the symbol in progress between records, so one state has to serve the whole loop.
  SymbolReceiveState state;
  // Returns the copy that now sits in the list, because the pixels of later records have to go
  // into that one and not into the header's temporary symbol.
  auto add = [&](const DSymbol& s) {
    auto* copy = new DSymbol(s);
    received.AddTail(copy);
    return copy;
  };
  RecordingFrame in;
  for (const auto& r : records) {
    ASSERT_TRUE(in.LoadRecord(r));
    ASSERT_TRUE(ReceiveSymbolRecord(in, received, state, add));
  }
  ASSERT_EQ(received.GetChildCount(), 2);
  // Sending runs from the last symbol to the first, so the received list is in reverse order.
  EXPECT_TRUE(received.FindChildByIndex(0)->Compare(*list.FindChildByIndex(1)));
  EXPECT_TRUE(received.FindChildByIndex(1)->Compare(*list.FindChildByIndex(0)));
}

TEST_F(SymbolTest, SymbolSendAndReceiveFailures) {
  UseBytePerPixelCodec(*codec);
  DContainer list;
  list.AddTail(Pattern(20, 10, 256, "BIG").release());
  RecordingFrame refused;
  refused.SetMaxFrame(80);
  // The header is accepted and refusals follow, so the send breaks off in the middle of a symbol.
  refused.ScriptAnswers({RecordingFrame::Answer::Ack, RecordingFrame::Answer::Nak, RecordingFrame::Answer::Nak,
                         RecordingFrame::Answer::Nak, RecordingFrame::Answer::Nak});
  refused.SetMaxRetries(0);
  EXPECT_FALSE(SendSymbolRecords(refused, list));
  EXPECT_EQ(refused.GetStatus(), TransferStatus::Error);

  // A codec that never gets a byte into a record cannot loop for ever.
  codec->write = [](TransferFrame&, DBase&) { return false; };
  RecordingFrame stuck;
  EXPECT_FALSE(SendSymbolRecords(stuck, list));
  EXPECT_EQ(stuck.GetStatus(), TransferStatus::Error);
  EXPECT_NE(stuck.GetErrorMessage().find("BIG"), std::string::npos);

  // Puts the working pair back after the write function was replaced above.
  UseBytePerPixelCodec(*codec);
  DContainer received;
  SymbolReceiveState state;
  RecordingFrame in;
  // A package numbered 3 arrives with no header before it, so there is no symbol it could
  // continue.
  ASSERT_TRUE(in.LoadRecord(RecordKind::SY, "x", 3));
  EXPECT_FALSE(ReceiveSymbolRecord(in, received, state, nullptr));
  EXPECT_EQ(in.GetStatus(), TransferStatus::Error);
  RecordingFrame header;
  ASSERT_TRUE(header.LoadRecord(RecordKind::SY, RecordingFrame::Body({"A", "1", "1"}) + "\x05" "\x81", 0));
  // The header itself is readable; the failure comes from the add function returning null, and it
  // has its own status.
  EXPECT_FALSE(ReceiveSymbolRecord(header, received, state, [](const DSymbol&) { return nullptr; }));
  EXPECT_EQ(header.GetStatus(), TransferStatus::MemoryAllocFailed);
  RecordingFrame huge;
  // 60000 by 60000 is 3.6 billion pixels, more than a signed 32-bit number holds. The header must
  // fail as an error before any pixel is read.
  ASSERT_TRUE(huge.LoadRecord(RecordKind::SY, RecordingFrame::Body({"A", "60000", "60000"}) + "\x05", 0));
  EXPECT_FALSE(ReceiveSymbolRecord(huge, received, state, nullptr));
  EXPECT_EQ(huge.GetStatus(), TransferStatus::Error);
}

TEST_F(SymbolTest, ContainerFindsAddsComparesAndPrints) {
  DSymbolContainer list;
  // The pattern symbol is destroyed at the end of the statement, so the list has to keep a copy of
  // its own.
  ASSERT_NE(list.AddSymbol(*Pattern(2, 2, 16, "Valve")), nullptr);
  ASSERT_NE(list.AddSymbol(*Pattern(3, 3, 16, "pump")), nullptr);
  EXPECT_EQ(list.AddSymbol(*Pattern(1, 1, 16, "Valve")), nullptr);
  // Whether names match regardless of case is asked of the terminal's rules at each call: the same
  // search succeeds once caseInsensitive is set, and PUMP then counts as a duplicate of pump.
  EXPECT_EQ(list.FindByName("VALVE"), nullptr);
  screen.Rules(12).caseInsensitive = true;
  EXPECT_NE(list.FindByName("VALVE"), nullptr);
  EXPECT_EQ(list.AddSymbol(*Pattern(1, 1, 16, "PUMP")), nullptr);
  EXPECT_EQ(list.GetChildCount(), 2);

  // Symbols are compared with their namesakes, in any order.
  DSymbolContainer other;
  other.AddSymbol(*static_cast<DSymbol*>(list.FindChildByIndex(1)));
  other.AddSymbol(*static_cast<DSymbol*>(list.FindChildByIndex(0)));
  EXPECT_TRUE(list.Compare(other));
  StartVerifyLog();
  SetVerifyReporting(true);
  // RemoveHead hands the symbol over to the caller, who has to delete it.
  delete other.RemoveHead();
  EXPECT_FALSE(list.Compare(other));
  SetVerifyReporting(false);
  std::string objectText, message;
  DBase* object = nullptr;
  ASSERT_TRUE(GetVerifyLog()->GetAt(0, objectText, message, object));
  EXPECT_EQ(message, "Symbol count differs");

  PrintOptions options;
  options.printSymbol = 1;
  DSymbolContainer empty;
  // An empty list still prints its heading while symbols are switched on; with the option at 0
  // even a filled list prints none.
  EXPECT_NE(contentstest::PrintToText(empty, options, "symbols-empty").find("GRAPHIC SYMBOLS"), std::string::npos);
  std::string printed = contentstest::PrintToText(list, options, "symbols");
  EXPECT_NE(printed.find("Valve"), std::string::npos);
  EXPECT_NE(printed.find("pump"), std::string::npos);
  options.printSymbol = 0;
  EXPECT_EQ(contentstest::PrintToText(list, options, "symbols-off").find("GRAPHIC"), std::string::npos);
}

TEST_F(SymbolTest, ContainerSendsAndReceivesItsSymbols) {
  UseBytePerPixelCodec(*codec);
  DSymbolContainer list;
  list.AddSymbol(*Pattern(4, 4, 256, "ONE"));
  list.AddSymbol(*Pattern(30, 9, 256, "TWO"));
  RecordingFrame frame;
  frame.SetMaxFrame(90);
  ASSERT_TRUE(list.SendRecord(frame));

  DSymbolContainer received;
  // A symbol already in the list must survive receiving, which is why three are expected
  // afterwards.
  received.AddSymbol(*Pattern(1, 1, 256, "OLD"));
  RecordingFrame in;
  for (const auto& r : frame.GetRecords()) {
    ASSERT_TRUE(in.LoadRecord(r));
    // The container keeps the symbol in progress between calls, so the records have to arrive in
    // the order they were sent.
    ASSERT_TRUE(received.ReceiveRecord(in));
  }
  ASSERT_EQ(received.GetChildCount(), 3);
  EXPECT_TRUE(received.FindByName("TWO")->Compare(*list.FindByName("TWO")));
  EXPECT_TRUE(received.FindByName("ONE")->Compare(*list.FindByName("ONE")));
  // A name the list holds already cannot be added.
  ASSERT_TRUE(in.LoadRecord(frame.GetRecords().front()));
  EXPECT_FALSE(received.ReceiveRecord(in));
  EXPECT_EQ(in.GetStatus(), TransferStatus::MemoryAllocFailed);
  // Its later packages have no symbol to go to.
  ASSERT_TRUE(in.LoadRecord(frame.GetRecords()[1]));
  EXPECT_FALSE(received.ReceiveRecord(in));
}

}  // namespace
}  // namespace listparts
