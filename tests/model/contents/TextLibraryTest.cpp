/*
 * Exercises a library of numbered tables that hold numbered texts, from adding and replacing to
 * checks, files, transfer and printing. The fixture fetches one codec for tables (98) and one for
 * texts (99) from the screen, and tests steer the model by planting check, write or read functions
 * in them, or by dropping them. Tables and texts are built as temporaries and handed to the
 * library, which keeps its own copies, so a test looks at the stored object through the returned
 * pointer or the child index. Transfer runs through a recording frame that remembers the current
 * table between records.
 */
#include <cstdio>

#include "ContentsPrint.h"
#include "ListPartFixtures.h"
#include "support/RecordingFrame.h"

namespace listparts {
namespace {

class TextLibraryTest : public ListPartTest {
 protected:
  // The base set-up has to run first. The two pointers lead to rules held by the screen, so no
  // test uses one after dropping its codec.
  void SetUp() override {
    ListPartTest::SetUp();
    tables = &screen.Rules(98);
    texts = &screen.Rules(99);
  }

  static DTextLibraryText Text(uint32_t no, const std::string& message) {
    DTextLibraryText t;
    t.m_No.Set(no);
    t.m_Text.Set(message);
    return t;
  }
  // Each number n in texts becomes a text reading "text n", so 3 gives "text 3", which later
  // checks rely on. The order of the numbers does not matter, as GetOrAddText puts each in its
  // place.
  static DTextLibraryTable Table(uint32_t no, const std::string& descr, std::initializer_list<uint32_t> texts = {}) {
    DTextLibraryTable t;
    t.m_No.Set(no);
    t.m_Descr.Set(descr);
    for (uint32_t n : texts) t.GetOrAddText(Text(n, "text " + std::to_string(n)));
    return t;
  }
  // Serves both levels: a child of type 98 is read as a table and any other as a text. The casts
  // are unchecked, so the list must hold nothing but these two types.
  static std::vector<uint32_t> Numbers(const DContainer& list) {
    std::vector<uint32_t> out;
    list.ForEachChild([&](const DBase& c) {
      out.push_back(c.GetTypeId() == 98 ? static_cast<const DTextLibraryTable&>(c).GetNumber()
                                        : static_cast<const DTextLibraryText&>(c).GetNumber());
    });
    return out;
  }

  RulesCodec* tables = nullptr;
  RulesCodec* texts = nullptr;
};

TEST_F(TextLibraryTest, TablesAndTextsStayInNumberOrder) {
  DTextLibraryTable table = Table(1, "Motors", {7, 3});
  EXPECT_EQ(Numbers(table), (std::vector<uint32_t>{3, 7}));
  // Building the table may already have counted changes; from zero, the single add below has to
  // count exactly once.
  modified = 0;
  DTextLibraryText* added = table.GetOrAddText(Text(5, "five"));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(Numbers(table), (std::vector<uint32_t>{3, 5, 7}));
  EXPECT_TRUE(added->IsModified());
  EXPECT_TRUE(table.IsModified());
  EXPECT_EQ(modified, 1);
  // A present number answers the present text, unchanged.
  DTextLibraryText* present = table.GetOrAddText(Text(3, "other"));
  EXPECT_EQ(present, table.GetChildAt(0));
  EXPECT_EQ(present->m_Text.Get(), "text 3");
  // The answer is a position, not a number: in 3, 5, 7 the text numbered 7 is at 2, and the absent
  // 4 gives -1.
  EXPECT_EQ(table.IndexOfNumberedChild(7), 2);
  EXPECT_EQ(table.IndexOfNumberedChild(4), -1);

  DTextLibrary library;
  for (uint32_t n : {20u, 2u, 11u}) ASSERT_NE(library.GetOrAddTable(Table(n, "t")), nullptr);
  EXPECT_EQ(Numbers(library), (std::vector<uint32_t>{2, 11, 20}));
  // A copied table brings its texts along.
  DTextLibraryTable* copied = library.GetOrAddTable(table);
  EXPECT_EQ(Numbers(*copied), (std::vector<uint32_t>{3, 5, 7}));
  EXPECT_EQ(copied->GetOwner(), &library);

  EXPECT_NE(library.SetTableAt(0, Table(2, "renamed")), nullptr);
  EXPECT_EQ(library.GetChildAt(0)->m_Descr.Get(), "renamed");
  // Position 9 is past the end of the list. Setting there answers null instead of appending, and
  // deleting there answers false.
  EXPECT_EQ(library.SetTableAt(9, Table(2, "x")), nullptr);
  EXPECT_TRUE(library.DeleteChildAt(0));
  EXPECT_FALSE(library.DeleteChildAt(9));
  EXPECT_EQ(library.IndexOfNumberedChild(11), 1);  // 1, 11, 20
}

TEST_F(TextLibraryTest, LengthsCountsAndNames) {
  DTextLibraryTable table;
  EXPECT_EQ(table.GetMaxTextLength(), 0u);
  table.GetOrAddText(Text(1, "abc"));
  table.GetOrAddText(Text(2, "abcdef"));
  // The longest text counts, not the sum or the last one: "abc" and "abcdef" give 6, and an empty
  // table gives 0.
  EXPECT_EQ(table.GetMaxTextLength(), 6u);
  EXPECT_EQ(table.GetMaxTextCount(), 512);

  table.m_No.Set(3);
  EXPECT_EQ(table.GetDisplayName(), "Message library 3");
  EXPECT_EQ(Text(5, "").GetDisplayName(), "Message library text5");

  // The limit of 512 texts comes from the table codec. Once that is gone the same table answers 0,
  // so callers must expect a table that takes no texts.
  screen.DropCodec(98);
  EXPECT_EQ(table.GetMaxTextCount(), 0);
}

TEST_F(TextLibraryTest, ChecksGoThroughTheCodecs) {
  // A check answers 0 for a good value and an error code otherwise: 999 passes, 1000 gives 1002.
  tables->checks["No"] = [](const Property& p) { return static_cast<const UIntProperty&>(p).Get() > 999 ? 1002 : 0; };
  // The length is looked at before the characters, so a text that is too long gives 1013 whatever
  // it contains.
  texts->checks["Text"] = [](const Property& p) {
    const std::string& t = static_cast<const StringProperty&>(p).Get();
    if (t.size() > 40) return 1013;
    // Where char is signed, a byte above 127 is negative and would count as below 32; the cast
    // keeps such letters allowed.
    for (char c : t)
      if (static_cast<unsigned char>(c) < 32) return 1040;
    return 0;
  };
  DTextLibraryTable table;
  EXPECT_TRUE(table.m_No.IsValidValue(999));
  EXPECT_FALSE(table.m_No.IsValidValue(1000));
  EXPECT_EQ(ErrorTextCopy(), ErrorMessageOf(1002));

  SetErrorReporting(true);
  // The tab is character 9, below 32, so the text fails with 1040 although it is short enough.
  DTextLibraryText text = Text(4, "tab\there");
  Property* failing = nullptr;
  EXPECT_FALSE(text.Validate(&failing));
  // Validate hands back the property that failed, here the member of this very text and not a
  // copy, so a caller can point the user to it.
  EXPECT_EQ(failing, &text.m_Text);
  EXPECT_EQ(LastErrorCode(), 1040);
  ASSERT_NE(GetErrorList(), nullptr);
  EXPECT_EQ(GetErrorList()->size(), 1u);
  // 41 characters are one too many and 40 are just enough, which pins the limit from both sides.
  text.m_Text.Set(std::string(41, 'x'));
  EXPECT_FALSE(text.Validate(&failing));
  EXPECT_EQ(LastErrorCode(), 1013);
  text.m_Text.Set(std::string(40, 'x'));
  EXPECT_TRUE(text.Validate(&failing));

  // Without its codec a text is out of use and never valid.
  screen.DropCodec(99);
  EXPECT_FALSE(text.IsSupported());
  EXPECT_FALSE(text.m_Text.IsActive());
  EXPECT_FALSE(text.Validate(&failing));
}

TEST_F(TextLibraryTest, BothFilesKeepTheLibrary) {
  DTextLibrary library;
  // Table 4 goes in before table 2, yet position 0 is table 2 with its one text 65535, and
  // position 1 is table 4 with texts 1 and 9.
  library.GetOrAddTable(Table(4, "Doors", {1, 9}));
  library.GetOrAddTable(Table(2, "Motors", {65535}));

  std::string text = Export(library);
  // The number of brackets shows the depth: one pair for the library, two for a table, three for a
  // text.
  EXPECT_NE(text.find("[Text library]"), std::string::npos);
  EXPECT_NE(text.find("[[Text library table]]"), std::string::npos);
  EXPECT_NE(text.find("[[[Text library text]]]"), std::string::npos);
  EXPECT_NE(text.find("Descr=Motors"), std::string::npos);
  DTextLibrary imported;
  Import(imported, text);
  EXPECT_EQ(Numbers(imported), (std::vector<uint32_t>{2, 4}));
  EXPECT_EQ(Numbers(*imported.GetChildAt(1)), (std::vector<uint32_t>{1, 9}));
  EXPECT_EQ(imported.GetChildAt(0)->GetChildAt(0)->GetNumber(), 65535u);
  EXPECT_TRUE(imported.Compare(library));

  auto loaded = ArchiveRoundTrip(library);
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(loaded->Compare(library));
  // Changes text 9 of table 4, the deepest level, to show that Compare goes down through the
  // tables into their texts.
  imported.GetChildAt(1)->GetChildAt(1)->m_Text.Set("changed");
  EXPECT_FALSE(imported.Compare(library));
}

// A table codec in the shape of the terminal's: a table record "LIB.nnn",
// longest text and description, then one record per text.
void WriteTablesLikeTheTerminal(RulesCodec& tables, RulesCodec& texts) {
  // Any failed write ends the function with false, so the caller learns that the table went out
  // incomplete. BeginRecord is called once per table; the text records follow with EndRecord
  // alone.
  tables.write = [](TransferFrame& f, DBase& o) {
    auto& t = static_cast<DTextLibraryTable&>(o);
    char number[16];
    // Numbers are padded to at least three digits, so 3 becomes "LIB.003". Even a ten-digit number
    // needs only 15 bytes with its end mark, which fits the buffer.
    std::snprintf(number, sizeof number, "LIB.%03u", t.GetNumber());
    f.BeginRecord(RecordKind::TL);
    if (!f.WriteText(number) || !f.WriteWord(t.GetMaxTextLength()) || !f.WriteText(t.m_Descr.Get())) return false;
    if (!f.EndRecord(0, true)) return false;
    DContainer::Position pos;
    for (DBase* c = t.GetFirstChild(pos); c; c = t.GetNextChild(pos)) {
      auto& text = static_cast<DTextLibraryText&>(*c);
      if (!f.WriteWord(text.GetNumber()) || !f.WriteText(text.m_Text.Get()) || !f.EndRecord(0, true)) return false;
    }
    return true;
  };
  (void)texts;
}

TEST_F(TextLibraryTest, SendsEveryTableWithItsTextsInOrder) {
  WriteTablesLikeTheTerminal(*tables, *texts);
  DTextLibrary library;
  library.GetOrAddTable(Table(12, "B", {2}));
  library.GetOrAddTable(Table(3, "A", {1, 5}));
  RecordingFrame frame;
  ASSERT_TRUE(library.SendRecord(frame));
  EXPECT_EQ(frame.GetStatus(), TransferStatus::MessageLibrary);
  // The first field tells the records apart: "LIB.003" opens a table and a bare "1" is a text.
  // Table 12 was added first but is sent after table 3.
  std::vector<std::string> firstFields;
  for (const auto& r : frame.GetRecords()) firstFields.push_back(r.Fields().at(0));
  EXPECT_EQ(firstFields, (std::vector<std::string>{"LIB.003", "1", "5", "LIB.012", "2"}));
  EXPECT_EQ(frame.GetRecords()[0].Fields()[2], "A");

  screen.DropCodec(98);
  RecordingFrame none;
  EXPECT_FALSE(library.SendRecord(none));
}

TEST_F(TextLibraryTest, ReceivesTablesAndTheirTexts) {
  // The reader of the terminal's records: a header when no table is
  // current, else a text added to the current table.
  tables->read = [](TransferFrame& f, DBase& o) {
    auto& t = static_cast<DTextLibraryTable&>(o);
    std::string first, second;
    // The frame's current table decides how the two fields are read, since both kinds of record
    // carry two texts.
    if (!f.GetCurrentMessageTable()) {
      if (!f.ReadText(first) || !f.ReadText(second)) return false;
      // Skips the four characters "LIB.", so "LIB.002" gives 2. A shorter first field would make
      // substr throw.
      t.m_No.Set(static_cast<uint32_t>(std::stoul(first.substr(4))));
      t.m_Descr.Set(second);
      return true;
    }
    if (!f.ReadText(first) || !f.ReadText(second)) return false;
    DTextLibraryText text;
    text.m_No.Set(static_cast<uint32_t>(std::stoul(first)));
    text.m_Text.Set(second);
    // A number already in the table also counts as success, because GetOrAddText then answers the
    // present text.
    return t.GetOrAddText(text) != nullptr;
  };
  DTextLibrary library;
  library.GetOrAddTable(Table(7, "kept", {1}));

  RecordingFrame frame;
  // Headers are loaded with 0 as the last argument and texts with a number from 1 up.
  ASSERT_TRUE(frame.LoadRecord(RecordKind::TL, RecordingFrame::Body({"LIB.002", "New"}), 0));
  ASSERT_TRUE(library.ReceiveRecord(frame));
  EXPECT_EQ(frame.GetStatus(), TransferStatus::MessageLibrary);
  EXPECT_EQ(frame.GetCurrentMessageTableText(), "New");
  ASSERT_TRUE(frame.LoadRecord(RecordKind::TL, RecordingFrame::Body({"4", "four"}), 1));
  ASSERT_TRUE(library.ReceiveRecord(frame));
  EXPECT_EQ(Numbers(library), (std::vector<uint32_t>{2, 7}));
  EXPECT_EQ(library.GetChildAt(0)->GetChildAt(0)->m_Text.Get(), "four");

  // A header of a table the library holds keeps that table and its texts.
  ASSERT_TRUE(frame.LoadRecord(RecordKind::TL, RecordingFrame::Body({"LIB.007", "other"}), 0));
  // Table 2 was still current from the records before, so the header has to end it first. Read as
  // a text, "LIB.007" would make stoul throw.
  ASSERT_TRUE(library.ReceiveRecord(frame));
  // The frame points at the library's own table 7, not at the one just read, so the next text
  // lands beside text 1.
  EXPECT_EQ(frame.GetCurrentMessageTable(), library.GetChildAt(1));
  EXPECT_EQ(library.GetChildAt(1)->m_Descr.Get(), "kept");
  EXPECT_EQ(Numbers(*library.GetChildAt(1)), (std::vector<uint32_t>{1}));
  ASSERT_TRUE(frame.LoadRecord(RecordKind::TL, RecordingFrame::Body({"3", "three"}), 2));
  ASSERT_TRUE(library.ReceiveRecord(frame));
  EXPECT_EQ(Numbers(*library.GetChildAt(1)), (std::vector<uint32_t>{1, 3}));

  // A text record without its table header is refused.
  RecordingFrame fresh;
  ASSERT_TRUE(fresh.LoadRecord(RecordKind::TL, RecordingFrame::Body({"3", "three"}), 1));
  // The refusal has to come before the planted reader runs: with no current table it would take
  // "3" for a header, and substr(4) on a single character throws.
  EXPECT_FALSE(library.ReceiveRecord(fresh));
  EXPECT_EQ(fresh.GetStatus(), TransferStatus::Error);
}

TEST_F(TextLibraryTest, PrintsTablesAndTexts) {
  PrintOptions options;
  options.printTextLibrary = 1;
  DTextLibrary empty;
  // A library without tables prints nothing at all, not even its heading.
  EXPECT_EQ(contentstest::PrintToText(empty, options, "library-empty").find("Message library"), std::string::npos);

  DTextLibrary library;
  DTextLibraryTable table = Table(3, "Pumps", {});
  table.GetOrAddText(Text(12, "Pump running"));
  library.GetOrAddTable(table);
  std::string printed = contentstest::PrintToText(library, options, "library");
  EXPECT_NE(printed.find("Message library"), std::string::npos);
  EXPECT_NE(printed.find("Library 3 - Pumps"), std::string::npos);  // the layout text keeps one blank
  EXPECT_NE(printed.find("Text 12"), std::string::npos);
  EXPECT_NE(printed.find("Pump running"), std::string::npos);
  // The same filled library with the option at 0 shows that the option, not the content, leaves it
  // out.
  options.printTextLibrary = 0;
  EXPECT_EQ(contentstest::PrintToText(library, options, "library-off").find("Pumps"), std::string::npos);
}

}  // namespace
}  // namespace listparts
