// The symbol codecs: a symbol's bitmap in SY records (one bit per pixel,
// four bit planes, or compressed byte rows), continued over as many records
// as it needs, its size in the terminal and the symbol rules.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "codec/framework/DescribedCodec.h"
#include "codec/lists/ListCodecs.h"
#include "codec/lists/PropertyAccess.h"
#include "comm/TransferFrame.h"
#include "model/contents/Symbol.h"
#include "model/core/CompressionBuffers.h"
#include "model/core/ErrorText.h"
#include "model/core/Property.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/TerminalModel.h"

namespace {

using Slot = TransferFrame::CodecSlot;

// How the bitmap travels: M is one bit per pixel in hex digits, P is four bit planes per row in
// hex digits, Z is row bytes in chunks, each with its packed length in front.
enum class BitmapForm : uint8_t { M, P, Z };
// Picks the formula in GetRecordSize; it is kept apart from BitmapForm because families with the
// same size formula may write different forms.
enum class SymbolSize : uint8_t { Q, R, Z };

// What sets one symbol codec family apart from another. SymbolCodec and the rule functions below
// branch on these fields, so a new family needs a new constant rather than a new class.
struct SymbolVariant {
  BitmapForm form = BitmapForm::M;
  SymbolSize size = SymbolSize::Q;
  int maxName = 7;
  // This one flag answers the name comparison, the upper-casing of names and the symbol rules
  // alike.
  bool caseInsensitive = false;
  // When false, CheckSymbolName bars the backslash as well as the full stop.
  bool fullStopAllowed = true;
  bool checksColors = false;  // NbrOfColors 16 or 256 only
  bool checksMask = false;
};

// Sizes a terminal can show; larger ones from a record are refused.
constexpr int kMaxSide = 4096;
// Row bytes a chunk of form Z is filled up to, in whole rows. A record does not say how many rows
// a chunk holds: writer and reader both work it out from this value, so changing it moves the
// chunk borders and makes existing records unreadable.
constexpr int kChunkBytes = 2500;

// Narrows to int for the pixel arithmetic below. A property the object lacks reads as 0, so a
// symbol without sides counts as one without pixels.
int Number(const DBase& o, const char* key) { return static_cast<int>(codecprops::Number(o, key)); }
using codecprops::SetNumber;

const char kHex[] = "0123456789ABCDEF";
// Takes both cases although kHex writes upper case. Any other character counts as 0, so a bad
// digit alters pixels but does not stop the reading.
int HexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

// One class serves the four families, steered by their SymbolVariant. A transfer may take several
// calls of Write or Read: the first record carries the header and resets the frame's slots, and
// later ones go on from those slots. The codec keeps no transfer state itself, which is why its
// methods can be const.
class SymbolCodec : public DescribedCodec, public SymbolCodecRules, public SymbolNameRules {
 public:
  using DescribedCodec::DescribedCodec;
  const SymbolVariant& Variant() const { return GetFamily<SymbolVariant>(); }

  int GetMaxNameLength() const override { return Variant().maxName; }
  bool IsNameCaseInsensitive() const override { return Variant().caseInsensitive; }
  bool MakesNamesUpperCase() const override { return Variant().caseInsensitive; }
  // Without a screen the answer is 1, the highest index of two colours.
  int GetMaxColorIndex() const override {
    TerminalScreenInfo* screen = GetOwner().GetScreenInfo();
    return screen ? screen->GetColorCount() - 1 : 1;
  }
  bool SymbolNamesUpperCase() const override { return Variant().caseInsensitive; }
  bool BuiltInSymbolNamesUpperCase() const override { return true; }

  void SetDefaults(DBase& object) const override {
    DescribedCodec::SetDefaults(object);
    auto* symbol = dynamic_cast<DSymbol*>(&object);
    if (!symbol) return;
    const int colors = symbol->GetColorCount();
    // Chosen after the base defaults, from the colour count the symbol has by then: 2 colours give
    // 1, 16 give 15, and other counts give the highest index of the screen.
    SetNumber(object, "MaskColor", colors == 2 ? 1 : (colors == 16 ? 15 : GetMaxColorIndex()));
  }

  // Returns true once the whole bitmap is out. False may just mean that the record is full; the
  // slots then hold the place where the next call goes on.
  bool Write(TransferFrame& frame, DBase& object) const override {
    auto* symbol = dynamic_cast<DSymbol*>(&object);
    if (!symbol) return false;
    if (frame.GetRecordNumber(TransferFrame::RecordSide::Send) == 0) {
      if (!WriteHeader(frame, *symbol)) return false;
      frame.SetCodecState(Slot::SymbolBitmapOffset, 0);
      frame.SetCodecState(Slot::SymbolChunk, 0);
    }
    return Variant().form == BitmapForm::Z ? WriteChunks(frame, *symbol) : WriteHexBytes(frame, *symbol);
  }

  // Unlike Write, returns true for a record that ends partway through the bitmap; false means a
  // record that cannot be used, and the frame's status is set with it.
  bool Read(TransferFrame& frame, DBase& object) const override {
    auto* symbol = dynamic_cast<DSymbol*>(&object);
    if (!symbol) return false;
    if (frame.GetRecordNumber(TransferFrame::RecordSide::Receive) == 0) {
      if (!ReadHeader(frame, *symbol)) {
        frame.SetStatus(TransferStatus::MemoryAllocFailed);
        return false;
      }
      frame.SetCodecState(Slot::SymbolBitmapOffset, 0);
      frame.SetCodecState(Slot::SymbolChunk, 0);
      // Bytes of a half-read chunk left from an earlier transfer would otherwise be taken as the
      // start of this one's first chunk.
      frame.GetCodecBytes().clear();
    }
    const bool ok = Variant().form == BitmapForm::Z ? ReadChunks(frame, *symbol) : ReadHexBytes(frame, *symbol);
    if (!ok) frame.SetStatus(TransferStatus::MemoryAllocFailed);
    return ok;
  }

  // Also works for an object that is not a symbol: then only the fixed part is counted.
  int GetRecordSize(const DBase& object) const override {
    auto* symbol = dynamic_cast<const DSymbol*>(&object);
    // In 64 bits, the total cut to what a size holds: the sides of a symbol
    // read from a damaged file may multiply past 32 bits.
    const int64_t pixels = symbol ? int64_t{Number(object, "xSize")} * Number(object, "ySize") : 0;
    const auto cut = [](int64_t size) { return static_cast<int>(std::min<int64_t>(size, INT32_MAX)); };
    const bool colours = GetOwner().GetScreenInfo() && GetOwner().GetScreenInfo()->GetColorCount() > 2;
    switch (Variant().size) {
      case SymbolSize::Q:
        if (!symbol) return colours ? 10 : 16;
        // The fraction is dropped from the scaled fixed part before the pixels are added. For 33
        // by 10 pixels, 330 in all, the colour branch adds 337 / 2 = 168 bytes and the other 337 /
        // 8 = 42.
        return cut(colours ? static_cast<int64_t>(GetOwner().GetSizeScale() * 10) + (pixels + 7) / 2
                           : 16 + (pixels + 7) / 8);
      case SymbolSize::R:
        if (!symbol) return 10;
        return cut(10 + (colours ? (pixels + 7) / 2 : (pixels + 7) / 8));
      case SymbolSize::Z: {
        // The first and third counts are charged once per symbol, the second once for each chunk
        // in chunkSize.
        int64_t size = GetOwner().GetSetupTableCount1() + GetOwner().GetSetupTableCount3();
        if (!symbol || pixels == 0) return cut(size);
        const int chunks = ChunkCount(*symbol);
        auto chunkSize = [&](int chunk) {
          return static_cast<int64_t>(Compressed(*symbol, chunk).size()) + GetOwner().GetSetupTableCount2();
        };
        // Without a picture every chunk but the last holds the same blank
        // rows: one is counted for all of them, so that a symbol's stored
        // sides alone cannot make the count long.
        if (!symbol->GetDIB() && chunks > 1) return cut(size + (chunks - 1) * chunkSize(0) + chunkSize(chunks - 1));
        // The packed size is known only by packing, so this compresses the whole picture; calling
        // it often on large symbols is costly.
        for (int chunk = 0; chunk < chunks; ++chunk) size += chunkSize(chunk);
        return cut(size);
      }
    }
    return 0;
  }

  int ValidateObject(DBase& object, Property** failing) const override {
    const int code = DescribedCodec::ValidateObject(object, failing);
    // 1001 is also what the custom checks below return for a property the family does not use. It
    // does not end the validation: the sides are still checked, and the code is handed on if they
    // are good.
    if (code != 0 && code != 1001) return code;
    if (Number(object, "xSize") == 0 || Number(object, "ySize") == 0) {
      SetErrorText("Illegal symbol size");
      return 1071;
    }
    return code;
  }

  // ---- The row bytes of form Z ----
  static int RowBytes(const DSymbol& s) {
    const int x = Number(s, "xSize");
    // With 16 colours two pixels share a byte and an odd width is rounded up, so 5 pixels take 3
    // bytes. Other depths, two colours included, take a byte per pixel.
    return s.GetColorCount() == 16 ? (x + 1) / 2 : x;
  }
  // A chunk holds whole rows and at least one; the inner maximum avoids a division by zero for a
  // symbol without width. With 16 colours and a width of 101, a row is 51 bytes and a chunk 2500 /
  // 51 = 49 rows.
  static int ChunkRows(const DSymbol& s) { return std::max(1, kChunkBytes / std::max(1, RowBytes(s))); }
  static int ChunkCount(const DSymbol& s) {
    const int rows = Number(s, "ySize");
    // Rounded up, so a short last chunk counts: 100 rows at 49 a chunk give 148 / 49 = 3 chunks.
    return rows <= 0 ? 0 : (rows + ChunkRows(s) - 1) / ChunkRows(s);
  }
  static std::vector<uint8_t> RowsOf(const DSymbol& s, int chunk) {
    const int x = Number(s, "xSize");
    const int first = chunk * ChunkRows(s);
    // The last chunk ends with the symbol: of 100 rows at 49 a chunk, chunk 2 holds only rows 98
    // and 99.
    const int last = std::min(Number(s, "ySize"), first + ChunkRows(s));
    std::vector<uint8_t> bytes;
    for (int y = first; y < last; ++y) {
      if (s.GetColorCount() == 16) {
        for (int px = 0; px < x; px += 2) {
          const int high = s.GetPixel(px, y) & 0x0F;
          // With an odd width the last byte of a row has no right pixel and its low half stays 0;
          // PlaceRowByte ignores that half when reading.
          const int low = px + 1 < x ? s.GetPixel(px + 1, y) & 0x0F : 0;
          bytes.push_back(static_cast<uint8_t>(high << 4 | low));
        }
      } else {
        for (int px = 0; px < x; ++px) bytes.push_back(static_cast<uint8_t>(s.GetPixel(px, y)));
      }
    }
    return bytes;
  }
  // Input() holds the plain rows and Output() the packed bytes; ReadChunks uses the same two sides
  // in the opposite direction. The result is empty when the buffers or the compression fail.
  static std::vector<uint8_t> Compressed(const DSymbol& s, int chunk) {
    const std::vector<uint8_t> rows = RowsOf(s, chunk);
    CompressionBuffers buffers;
    size_t length = 0;
    if (!buffers.Allocate(rows.size())) return {};
    std::copy(rows.begin(), rows.end(), buffers.Input());
    if (!buffers.Compress(rows.size(), length)) return {};
    return std::vector<uint8_t>(buffers.Output(), buffers.Output() + length);
  }

 private:
  // The order of the fields here must stay in step with ReadHeader, which takes them by position.
  bool WriteHeader(TransferFrame& frame, DSymbol& s) const {
    const int x = Number(s, "xSize");
    const int y = Number(s, "ySize");
    const Property* name = FindObjectProperty(s, "Name");
    if (!frame.WriteText(name ? name->GetText() : std::string())) return false;
    // A mask of 65535 travels as 255 and ReadHeader turns it back, so a property value of 255
    // itself returns as 65535.
    const int mask = Number(s, "MaskColor") == 65535 ? 255 : Number(s, "MaskColor");
    switch (Variant().form) {
      case BitmapForm::M:
        return frame.WriteDword(static_cast<uint32_t>((x + 7) * y / 8)) && frame.WriteDword(x) &&
               frame.WriteDword(y) && frame.WriteListStart();
      case BitmapForm::P:
        return frame.WriteDword(static_cast<uint32_t>(y * ((x + 7) / 8) * 4)) && frame.WriteDword(x) &&
               frame.WriteDword(y) && frame.WriteDword(static_cast<uint32_t>(mask)) && frame.WriteListStart();
      case BitmapForm::Z:
        // The first number is the size of the unpacked rows, not of the chunks. The 1 after the
        // mask is what ReadHeader keeps as SymbolCompressed, and makes ReadChunks unpack.
        return frame.WriteDword(static_cast<uint32_t>(RowBytes(s) * y)) && frame.WriteDword(x) &&
               frame.WriteDword(y) && frame.WriteDword(static_cast<uint32_t>(mask)) && frame.WriteShort(1) &&
               frame.WriteDword(static_cast<uint32_t>(s.GetColorCount())) && frame.WriteListStart();
    }
    return false;
  }

  // The bytes of forms M and P, by index.
  int HexByteCount(const DSymbol& s) const {
    const int x = Number(s, "xSize");
    const int y = Number(s, "ySize");
    // Form M runs all pixels together without padding at the row ends, while P fills each row of
    // each plane to whole bytes. A symbol of 10 by 3 takes (30 + 7) / 8 = 4 bytes in M and 3 * 2 *
    // 4 = 24 in P.
    return Variant().form == BitmapForm::M ? (x * y + 7) / 8 : y * ((x + 7) / 8) * 4;
  }
  // Works out byte n from the pixels alone, so a transfer can resume at any index. The caller
  // keeps n below HexByteCount, which also rules out a width of 0 and so the divisions by it.
  uint8_t HexByte(const DSymbol& s, int n) const {
    const int x = Number(s, "xSize");
    uint8_t byte = 0;
    if (Variant().form == BitmapForm::M) {
      const int pixels = x * Number(s, "ySize");
      for (int bit = 0; bit < 8; ++bit) {
        // The leftmost pixel is the highest bit, and a byte may cross into the next row: at width
        // 10, byte 1 holds pixels 8 and 9 of row 0 and then 0 to 5 of row 1. Bits after the last
        // pixel stay 0.
        const int p = n * 8 + bit;
        if (p < pixels && (s.GetPixel(p % x, p / x) & 1)) byte |= static_cast<uint8_t>(0x80 >> bit);
      }
      return byte;
    }
    // The order is row, then plane, then the bytes across. At width 10 a plane row is 2 bytes, so
    // byte 13 lies in row 13 / 8 = 1, plane 6 % 4 = 2, from pixel 8 on.
    const int perPlane = (x + 7) / 8;
    const int row = n / (4 * perPlane);
    const int plane = (n / perPlane) % 4;
    const int x0 = (n % perPlane) * 8;
    for (int bit = 0; bit < 8; ++bit) {
      // Past the row's end the last pixel's bit repeats.
      const int px = std::min(x0 + bit, x - 1);
      if ((s.GetPixel(px, row) >> plane) & 1) byte |= static_cast<uint8_t>(0x80 >> bit);
    }
    return byte;
  }

  bool WriteHexBytes(TransferFrame& frame, DSymbol& s) const {
    int n = frame.GetCodecState(Slot::SymbolBitmapOffset);
    const int count = HexByteCount(s);
    for (; n < count; ++n) {
      const uint8_t byte = HexByte(s, n);
      const uint8_t digits[2] = {static_cast<uint8_t>(kHex[byte >> 4]), static_cast<uint8_t>(kHex[byte & 0x0F])};
      // A refused pair leaves n as it is, so the next record begins with that same byte.
      if (!frame.WriteBytes(digits, 2)) break;
    }
    frame.SetCodecState(Slot::SymbolBitmapOffset, n);
    return n >= count;
  }

  // Position: the chunk, and in it 0 before its length, else 1 + the bytes
  // written.
  bool WriteChunks(TransferFrame& frame, DSymbol& s) const {
    int chunk = frame.GetCodecState(Slot::SymbolChunk);
    int at = frame.GetCodecState(Slot::SymbolBitmapOffset);
    const int chunks = ChunkCount(s);
    while (chunk < chunks) {
      // Packed anew for every record that goes on with the chunk. The position counts bytes of
      // this result, so the symbol must not change between the records of one transfer.
      const std::vector<uint8_t> packed = Compressed(s, chunk);
      // The offset by one tells a length still to be written (0) from a length written with no
      // bytes after it (1). At 41, 40 bytes are out and packed[40] is next.
      if (at == 0) {
        if (!frame.WriteDword(static_cast<uint32_t>(packed.size()))) break;
        at = 1;
      }
      while (at - 1 < static_cast<int>(packed.size()) && frame.WriteEscapedByte(packed[static_cast<size_t>(at - 1)]))
        ++at;
      if (at - 1 < static_cast<int>(packed.size())) break;
      ++chunk;
      at = 0;
      // Every chunk begins in a record of its own.
      if (chunk < chunks) break;
    }
    frame.SetCodecState(Slot::SymbolChunk, chunk);
    frame.SetCodecState(Slot::SymbolBitmapOffset, at);
    return chunk >= chunks;
  }

  bool ReadHeader(TransferFrame& frame, DSymbol& s) const {
    const BitmapForm form = Variant().form;
    const bool storeEmpty = form == BitmapForm::M;
    // Forms P and Z start from the defaults, so an empty name or mask field keeps the default
    // value. Form M sets no defaults and stores even an empty name.
    if (!storeEmpty) SetDefaults(s);
    std::string name;
    if (!frame.ReadText(name)) return false;
    if (storeEmpty || !frame.LastFieldEmpty())
      if (Property* p = FindObjectProperty(s, "Name")) p->SetAndGetText(name);
    uint32_t count = 0, x = 0, y = 0;
    if (!frame.ReadDword(count) || !frame.ReadDword(x) || !frame.ReadDword(y)) return false;
    // Checked before the sides are stored or a bitmap is made. It also keeps the products of the
    // sides within an int: 4096 * 4096 is 16777216.
    if (x > kMaxSide || y > kMaxSide) return false;
    SetNumber(s, "xSize", x);
    SetNumber(s, "ySize", y);
    if (form != BitmapForm::M) {
      uint32_t mask = 0;
      if (frame.ReadDword(mask) && !frame.LastFieldEmpty()) SetNumber(s, "MaskColor", mask == 255 ? 65535 : mask);
    }
    int32_t compressed = 0;
    uint32_t colors = 16;
    if (form == BitmapForm::Z) {
      // The last two fields may be absent or empty; the rows then count as not compressed and as
      // 16 colours.
      if (!frame.ReadLong(compressed) || frame.LastFieldEmpty()) compressed = 0;
      if (!frame.ReadDword(colors) || frame.LastFieldEmpty()) colors = 16;
      if (colors != 2 && colors != 16 && colors != 256) return false;
      // Must come before CreateBitmap and before the rows are read, since RowBytes and
      // PlaceRowByte go by the colour count.
      s.SetColorCount(static_cast<int>(colors));
    }
    // Only the first record has the header, so the later ones learn from this slot whether the
    // rows are packed.
    frame.SetCodecState(Slot::SymbolCompressed, compressed);
    if (!s.CreateBitmap(static_cast<int>(x), static_cast<int>(y))) return false;
    frame.SkipToListStart();
    return true;
  }

  bool ReadHexBytes(TransferFrame& frame, DSymbol& s) const {
    const int count = HexByteCount(s);
    int n = frame.GetCodecState(Slot::SymbolBitmapOffset);
    const int x = Number(s, "xSize");
    uint8_t digits[2];
    // Ends at the last byte, the list end or the end of the record, whichever comes first. A
    // bitmap cut short is no error: the slot keeps n for the next record, and pixels not reached
    // keep what they have.
    while (n < count && frame.GetBytesLeft() >= 2 && frame.PeekByte() != TransferFrame::kListEnd &&
           frame.ReadBytes(digits, 2)) {
      const int byte = HexValue(digits[0]) << 4 | HexValue(digits[1]);
      if (Variant().form == BitmapForm::M) {
        const int pixels = x * Number(s, "ySize");
        for (int bit = 0; bit < 8; ++bit) {
          const int p = n * 8 + bit;
          // The mirror of HexByte: the highest bit is the leftmost pixel, and filling bits after
          // the last pixel are dropped.
          if (p < pixels) s.SetPixel(p % x, p / x, (byte >> (7 - bit)) & 1);
        }
      } else {
        const int perPlane = (x + 7) / 8;
        const int row = n / (4 * perPlane);
        const int plane = (n / perPlane) % 4;
        const int x0 = (n % perPlane) * 8;
        // Stops at the row's end, so the repeated bits HexByte puts there are never stored.
        for (int bit = 0; bit < 8 && x0 + bit < x; ++bit) {
          const int px = x0 + bit;
          const int value = s.GetPixel(px, row);
          const int set = (byte >> (7 - bit)) & 1;
          // The four planes of a row arrive one after another, so each byte may touch only its own
          // bit of a pixel. A pixel of 5 becomes 7 when plane 1 is set, and 4 when plane 0 is
          // cleared.
          s.SetPixel(px, row, set ? value | (1 << plane) : value & ~(1 << plane));
        }
      }
      ++n;
    }
    frame.SetCodecState(Slot::SymbolBitmapOffset, n);
    return true;
  }

  // One row byte: two pixels, the left one high, with 16 colours; else one.
  static void PlaceRowByte(DSymbol& s, int y, int column, uint8_t byte) {
    if (s.GetColorCount() == 16) {
      s.SetPixel(column * 2, y, byte >> 4);
      // With an odd width the low half of the last byte belongs to no pixel.
      if (column * 2 + 1 < Number(s, "xSize")) s.SetPixel(column * 2 + 1, y, byte & 0x0F);
    } else {
      s.SetPixel(column, y, byte);
    }
  }
  // Sets the pixels of the rows from `first` on from row bytes.
  static void SetRows(DSymbol& s, int first, const std::vector<uint8_t>& bytes) {
    // The row size is a divisor in the loop; ReadChunks has refused a chunk without row bytes
    // before it calls this.
    const int rowBytes = RowBytes(s);
    for (size_t i = 0; i < bytes.size(); ++i)
      PlaceRowByte(s, first + static_cast<int>(i) / rowBytes, static_cast<int>(i) % rowBytes, bytes[i]);
  }

  // Handles both plain and packed rows; in either case a record may end anywhere and the next call
  // goes on from the slots.
  bool ReadChunks(TransferFrame& frame, DSymbol& s) const {
    const int rows = Number(s, "ySize");
    const int rowBytes = RowBytes(s);
    std::vector<uint8_t>& pending = frame.GetCodecBytes();
    uint8_t byte = 0;
    if (frame.GetCodecState(Slot::SymbolCompressed) == 0) {
      // Not compressed: the row bytes themselves.
      int n = frame.GetCodecState(Slot::SymbolBitmapOffset);
      const int total = rows * rowBytes;
      while (n < total && frame.GetBytesLeft() > 0 && frame.PeekByte() != TransferFrame::kListEnd &&
             frame.ReadEscapedByte(byte)) {
        // Here the slot counts row bytes over the whole symbol: with 51 bytes a row, byte 120 goes
        // to row 2, column 18.
        PlaceRowByte(s, n / rowBytes, n % rowBytes, byte);
        ++n;
      }
      frame.SetCodecState(Slot::SymbolBitmapOffset, n);
      return true;
    }
    int chunk = frame.GetCodecState(Slot::SymbolChunk);
    const int chunkRows = ChunkRows(s);
    const int chunks = rows <= 0 ? 0 : (rows + chunkRows - 1) / chunkRows;
    // A chunk of 2500 bytes at most never packs to more than this.
    const int limit = kChunkBytes + kChunkBytes / 16 + 64 + 3;
    while (chunk < chunks && frame.GetBytesLeft() > 0 && frame.PeekByte() != TransferFrame::kListEnd) {
      // For packed rows the slot holds the full length of the chunk being read, or 0 before its
      // length field, unlike in WriteChunks. How much has arrived is told by the size of the
      // pending bytes.
      int length = frame.GetCodecState(Slot::SymbolBitmapOffset);
      if (length == 0) {
        uint32_t field = 0;
        if (!frame.ReadDword(field) || frame.LastFieldEmpty() || field == 0 || field > static_cast<uint32_t>(limit))
          return false;
        // A length of 0 was refused above, as in the slot it would mean that no length has been
        // read yet.
        length = static_cast<int>(field);
        pending.clear();
      }
      while (static_cast<int>(pending.size()) < length && frame.GetBytesLeft() > 0 && frame.ReadEscapedByte(byte))
        pending.push_back(byte);
      // The chunk goes on in the next record: its length stays in the slot and its bytes so far in
      // the frame, and the chunk number is not advanced.
      if (static_cast<int>(pending.size()) < length) {
        frame.SetCodecState(Slot::SymbolBitmapOffset, length);
        break;
      }
      const int first = chunk * chunkRows;
      // The last chunk may be shorter: with 100 rows, 49 a chunk and 51 bytes a row, chunk 2 must
      // give 2 * 51 = 102 bytes.
      const int expected = (std::min(rows, first + chunkRows) - first) * rowBytes;
      CompressionBuffers buffers;
      size_t got = 0;
      // The chunk must give exactly its rows.
      if (expected <= 0 || !buffers.Allocate(static_cast<size_t>(expected)) || pending.size() > buffers.OutputSize())
        return false;
      // The packed bytes go into the output side, from which Decompress fills the input side. The
      // size test above must come first, as pending holds as many bytes as the record claimed.
      std::copy(pending.begin(), pending.end(), buffers.Output());
      if (!buffers.Decompress(pending.size(), got) || got != static_cast<size_t>(expected)) return false;
      SetRows(s, first, std::vector<uint8_t>(buffers.Input(), buffers.Input() + expected));
      pending.clear();
      ++chunk;
      // Back to 0, so that the next round reads a length field instead of taking this chunk's
      // length again.
      frame.SetCodecState(Slot::SymbolBitmapOffset, 0);
    }
    frame.SetCodecState(Slot::SymbolChunk, chunk);
    return true;
  }
};

// The cast is unchecked. It holds because the rules using it belong to descriptions that kFamilies
// builds as SymbolCodec; do not share these rules with another codec class.
const SymbolVariant& VariantOf(const RecordCodec& c) { return static_cast<const SymbolCodec&>(c).Variant(); }

int CheckSymbolName(const RecordCodec& c, const Property& p) {
  for (char ch : p.GetText()) {
    // Refuses the blank and all control characters. The cast keeps bytes from 128 up from counting
    // as negative and being refused too. An empty name passes.
    if (static_cast<unsigned char>(ch) <= 32) return 1040;
    if (!VariantOf(c).fullStopAllowed && (ch == '.' || ch == '\\')) return 1040;
  }
  return 0;
}
int CheckColorDepth(const RecordCodec& c, const Property& p) {
  if (!VariantOf(c).checksColors) return 1001;
  const int64_t v = PropertyNumber(p);
  // The property holds a choice and not the number of colours: 2 stands for 16 colours and 3 for
  // 256, as in the defaults below.
  return v == 2 || v == 3 ? 0 : 1063;
}
int CheckMask(const RecordCodec& c, const Property& p) {
  if (!VariantOf(c).checksMask) return 1001;
  // Accepted before the owner's colour check, since this value has its own form in the record (see
  // WriteHeader).
  if (PropertyNumber(p) == 65535) return 0;
  return c.GetOwner().ValidateColor(p);
}
// Goes by the same flag as CheckColorDepth, so use and check of the property cannot disagree;
// UsesMask does the same for the mask.
bool UsesColorDepth(const RecordCodec& c, const Property&) { return VariantOf(c).checksColors; }
bool UsesMask(const RecordCodec& c, const Property&) { return VariantOf(c).checksMask; }
// Gives a fixed choice the function form that fromModel takes; the model is not looked at.
template <int Choice>
int ColorChoice(const TerminalModel&) {
  return Choice;
}

const PropertyRule kSymbolRules[] = {
    {.key = "Name", .check = ValueCheck::Custom, .custom = &CheckSymbolName},
    {.key = "NbrOfColors", .usage = Usage::If, .usedIf = &UsesColorDepth, .check = ValueCheck::Custom,
     .custom = &CheckColorDepth, .inValidateAll = false},
    {.key = "MaskColor", .usage = Usage::If, .usedIf = &UsesMask, .check = ValueCheck::Custom, .custom = &CheckMask,
     .inValidateAll = false},
};
// Starts a symbol as an empty two-colour one with both sides 0, which ValidateObject refuses until
// a size is set.
const PropertyDefault kSymbolDefaults[] = {
    {.key = "Source", .fromModel = &ColorChoice<1>}, {.key = "Name", .text = ""},   {.key = "BlockNo", .text = "0"},
    {.key = "x", .text = "0"},                       {.key = "y", .text = "0"},     {.key = "Filename", .text = ""},
    {.key = "xSize", .text = "0"},                   {.key = "ySize", .text = "0"},
    {.key = "NbrOfColors", .fromModel = &ColorChoice<1>},
};
// Lists only what differs from the defaults of the base description.
const PropertyDefault kSixteenColors[] = {{.key = "NbrOfColors", .fromModel = &ColorChoice<2>}};
const PropertyDefault kManyColors[] = {{.key = "NbrOfColors", .fromModel = &ColorChoice<3>}};

constexpr SymbolVariant kQOV90_100{.form = BitmapForm::M, .size = SymbolSize::Q, .maxName = 7};
// The only family here that sends bit planes; it checks the mask but not the colour depth.
constexpr SymbolVariant kR700V1{.form = BitmapForm::P, .size = SymbolSize::R, .maxName = 8, .caseInsensitive = true,
                                .fullStopAllowed = false, .checksMask = true};
constexpr SymbolVariant kR300V1{.form = BitmapForm::M, .size = SymbolSize::R, .maxName = 8, .caseInsensitive = true,
                                .fullStopAllowed = false};
// The only family with compressed rows, and the only one that checks the colour depth.
constexpr SymbolVariant kR700V2{.form = BitmapForm::Z, .size = SymbolSize::Z, .maxName = 8, .caseInsensitive = true,
                                .fullStopAllowed = false, .checksColors = true, .checksMask = true};

// The root of the four descriptions: the others name it as base and give only their own family
// and, where needed, defaults.
const CodecDescription kDSymbolCodecQOV90_100{.rules = kSymbolRules, .defaults = kSymbolDefaults,
                                              .family = &kQOV90_100};
const CodecDescription kDSymbolCodecR700V1{.base = &kDSymbolCodecQOV90_100, .defaults = kSixteenColors,
                                           .family = &kR700V1};
// Brings no defaults of its own, as it too sends one bit per pixel.
const CodecDescription kDSymbolCodecR300V1{.base = &kDSymbolCodecQOV90_100, .family = &kR300V1};
const CodecDescription kDSymbolCodecR700V2{.base = &kDSymbolCodecQOV90_100, .defaults = kManyColors,
                                           .family = &kR700V2};

// Ties each family name to the function that builds its codec; a new description has no effect
// until it is entered here.
constexpr BuiltCodecFamily kFamilies[] = {
    {"DSymbolCodecQOV90_100", &MakeDescribedCodec<kDSymbolCodecQOV90_100, SymbolCodec>},
    {"DSymbolCodecR700V1", &MakeDescribedCodec<kDSymbolCodecR700V1, SymbolCodec>},
    {"DSymbolCodecR300V1", &MakeDescribedCodec<kDSymbolCodecR300V1, SymbolCodec>},
    {"DSymbolCodecR700V2", &MakeDescribedCodec<kDSymbolCodecR700V2, SymbolCodec>},
};

}  // namespace

// The span points into the constant table above, so it stays valid for the whole run and callers
// own nothing.
std::span<const BuiltCodecFamily> SymbolCodecFamilies() { return kFamilies; }
