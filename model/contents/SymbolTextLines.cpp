// The bitmap lines of a symbol in the import/export text file. Below 256
// terminal colours every pixel row is packed (8 pixels a byte for 2 colours,
// 2 for 16) and written as "Scanline<r>" and "Sc<r>,<offset>" lines; at 256
// colours the stored pixel data are cut into chunks of 5000 bytes, each
// LZO1X-1 compressed when that makes it smaller, and written as
// "CS,<chunk>,<length>" and "CC,<chunk>,<offset>" lines (length 0: raw
// bytes). Every value is hexadecimal, at most 30 bytes a line.

#include <algorithm>
#include <cstdio>
#include <string>

#include "model/contents/Symbol.h"
#include "model/contents/SymbolTextImport.h"
#include "model/core/CompressionBuffers.h"
#include "model/core/OemText.h"
#include "model/core/TextFileContext.h"
#include "platform/FileException.h"
#include "platform/UserPrompt.h"

namespace {

constexpr size_t kBytesPerLine = 30;
constexpr size_t kMaxKeyLength = 20;
constexpr size_t kMaxRowValue = 200;
constexpr size_t kMaxChunkValue = 256;

enum class LineForm { Bits, Nibbles, Chunks };

LineForm FormOfTerminal() {
  int colors = DSymbol::TerminalColorCount();
  if (colors <= 2) return LineForm::Bits;
  return colors < 256 ? LineForm::Nibbles : LineForm::Chunks;
}

std::string Hex(const uint8_t* bytes, size_t count) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 0x0F];
  }
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Calls take(byte) for every pair of hexadecimal digits of the value (cut to
// `limit` characters) until it answers false or a pair is not hexadecimal.
template <class Take>
void DecodeHex(std::string_view value, size_t limit, Take take) {
  value = value.substr(0, limit);
  for (size_t i = 0; i + 1 < value.size(); i += 2) {
    int hi = HexDigit(value[i]), lo = HexDigit(value[i + 1]);
    if (hi < 0 || lo < 0) return;
    if (!take(static_cast<uint8_t>(hi << 4 | lo))) return;
  }
}

// Writes data in lines of at most 30 bytes: the first under firstKey, each
// following one under nextKey(offset).
template <class NextKey>
bool WriteHexLines(TextFileContext& ctx, const uint8_t* data, size_t count, const std::string& firstKey,
                   NextKey nextKey) {
  for (size_t at = 0; at == 0 || at < count; at += kBytesPerLine) {
    size_t n = std::min(kBytesPerLine, count - at);
    if (!ctx.WriteKeyValue(at == 0 ? firstKey : nextKey(at), Hex(data + at, n))) return false;
    if (count == 0) break;
  }
  return true;
}

// Parses a prefix followed by `count` unsigned decimal numbers separated by
// commas; characters after them are ignored, as the C scanner does.
bool MatchKey(std::string_view key, std::string_view prefix, int count, uint32_t* values) {
  if (key.substr(0, prefix.size()) != prefix) return false;
  size_t at = prefix.size();
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      if (at >= key.size() || key[at] != ',') return false;
      ++at;
    }
    size_t start = at;
    uint64_t v = 0;
    while (at < key.size() && key[at] >= '0' && key[at] <= '9' && v <= 0xFFFFFFFFull)
      v = v * 10 + static_cast<uint64_t>(key[at++] - '0');
    if (at == start || v > 0xFFFFFFFFull) return false;
    values[i] = static_cast<uint32_t>(v);
  }
  return true;
}

}  // namespace

// ------------------------------------------------------------ export

bool DSymbol::ExportProperties(TextFileContext& ctx) {
  if (!DataLevel::ExportProperties(ctx)) return false;
  return !dib_ || ExportBitmapLines(ctx);
}

bool DSymbol::ExportBitmapLines(TextFileContext& ctx) const {
  const int width = dib_->GetWidth();
  const int height = dib_->GetHeight();
  char key[48];
  LineForm form = FormOfTerminal();
  if (form != LineForm::Chunks) {
    std::vector<uint8_t> packed;
    for (int r = 0; r < height; ++r) {
      packed.clear();
      if (form == LineForm::Bits) {
        packed.assign((static_cast<size_t>(width) + 7) / 8, 0);
        for (int x = 0; x < width; ++x)
          if (dib_->GetPixel(x, r) != 0) packed[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
      } else {
        const uint8_t* row = dib_->GetRow(r);
        for (int x = 0; x < width; x += 2) {
          // For an odd width the low nibble is the stored byte after the
          // row's last pixel, as the terminal's tools write it.
          int second = x + 1 < width ? dib_->GetPixel(x + 1, r)
                                     : (dib_->GetBitCount() == 8 ? row[width] : 0);
          packed.push_back(static_cast<uint8_t>((dib_->GetPixel(x, r) & 0x0F) << 4 | (second & 0x0F)));
        }
      }
      std::snprintf(key, sizeof key, "Scanline%u", static_cast<unsigned>(r));
      bool ok = WriteHexLines(ctx, packed.data(), packed.size(), key, [&](size_t offset) {
        std::snprintf(key, sizeof key, "Sc%u,%u", static_cast<unsigned>(r), static_cast<unsigned>(offset));
        return std::string(key);
      });
      if (!ok) return false;
    }
    return true;
  }
  const uint8_t* bits = dib_->GetBits();
  const size_t total = dib_->GetBitsSize();
  CompressionBuffers buffers;
  if (!buffers.Allocate(SymbolTextImport::kChunkSize)) return false;
  for (size_t chunk = 0, at = 0; at < total; ++chunk, at += SymbolTextImport::kChunkSize) {
    size_t n = std::min<size_t>(SymbolTextImport::kChunkSize, total - at);
    size_t packedLength = 0;
    std::copy(bits + at, bits + at + n, buffers.Input());
    bool shrinks = buffers.Compress(n, packedLength) && packedLength < n;
    const uint8_t* data = shrinks ? buffers.Output() : bits + at;
    size_t length = shrinks ? packedLength : n;
    std::snprintf(key, sizeof key, "CS,%u,%u", static_cast<unsigned>(chunk),
                  static_cast<unsigned>(shrinks ? packedLength : 0));
    bool ok = WriteHexLines(ctx, data, length, key, [&](size_t offset) {
      std::snprintf(key, sizeof key, "CC,%u,%u", static_cast<unsigned>(chunk), static_cast<unsigned>(offset));
      return std::string(key);
    });
    if (!ok) return false;
  }
  return true;
}

// ------------------------------------------------------------ import

SymbolTextImport& DSymbol::Import() {
  if (!import_) import_ = std::make_unique<SymbolTextImport>();
  return *import_;
}

namespace {

// A file error, before anything is allocated, for a symbol whose size no
// terminal can show.
void RefuseOversizedSymbol(const DSymbol& symbol, const TextFileContext& ctx) {
  const std::string why = symbol.OversizeReason();
  if (!why.empty()) throw FileException(FileException::Cause::Generic, ctx.GetFileName(), why);
}

}  // namespace

bool DSymbol::ImportText(TextFileContext& ctx) {
  bool ok = DBase::ImportText(ctx);
  RefuseOversizedSymbol(*this, ctx);
  if (import_) {
    import_->Finish();
    if (import_->damaged) {
      ShowMessage("The picture of the symbol \"" + TerminalOemToAnsi(m_Name.Get()) +
                      "\" is damaged in the file: part of it was read as raw bytes and shows wrong pixels.",
                  "", PromptIcon::Warning);
    }
    import_.reset();
  }
  return ok;
}

bool DSymbol::ImportLine(TextFileContext& ctx) {
  std::string_view key = ctx.GetKey();
  if (!key.empty() && key.size() <= kMaxKeyLength) {
    uint32_t v[2] = {0, 0};
    std::string_view value = ctx.GetValue();
    uint32_t probe[1] = {0};
    const bool bitmapLine = MatchKey(key, "Scanline", 1, probe) || MatchKey(key, "Sc", 1, probe) ||
                            MatchKey(key, "CS,", 1, probe) || MatchKey(key, "CC,", 1, probe);
    if (bitmapLine && !GetDIB()) RefuseOversizedSymbol(*this, ctx);
    if (MatchKey(key, "Scanline", 1, v)) return Import().ReadRow(*this, v[0], 0, value);
    if (MatchKey(key, "Sc", 2, v)) return Import().ReadRow(*this, v[0], v[1], value);
    if (MatchKey(key, "CS,", 2, v)) return Import().ReadChunk(*this, true, v[0], v[1], value);
    if (MatchKey(key, "CC,", 1, v)) {
      if (!MatchKey(key, "CC,", 2, v)) return false;
      return Import().ReadChunk(*this, false, v[0], v[1], value);
    }
  }
  return DataLevel::ImportLine(ctx);
}

namespace {

// The bitmap the lines fill, made from the size properties (which precede
// the bitmap lines in the file) when the symbol has none yet.
Dib* TargetBitmap(DSymbol& symbol) {
  if (!symbol.GetDIB() &&
      !symbol.CreateBitmap(static_cast<int>(symbol.m_xSize.Get()), static_cast<int>(symbol.m_ySize.Get())))
    return nullptr;
  return const_cast<Dib*>(symbol.GetDIB());
}

}  // namespace

bool SymbolTextImport::ReadRow(DSymbol& symbol, uint32_t row, uint32_t offset, std::string_view value) {
  Dib* dib = TargetBitmap(symbol);
  if (!dib) return false;
  if (row >= static_cast<uint32_t>(dib->GetHeight())) return true;
  const int y = static_cast<int>(row);
  const uint64_t width = static_cast<uint64_t>(dib->GetWidth());
  LineForm form = FormOfTerminal();
  uint64_t x = static_cast<uint64_t>(offset) * (form == LineForm::Bits ? 8 : (form == LineForm::Nibbles ? 2 : 1));
  DecodeHex(value, kMaxRowValue, [&](uint8_t byte) {
    if (x >= width) return false;
    switch (form) {
      case LineForm::Bits:
        for (int bit = 7; bit >= 0 && x < width; --bit, ++x)
          dib->SetPixel(static_cast<int>(x), y, (byte >> bit) & 1);
        break;
      case LineForm::Nibbles:
        dib->SetPixel(static_cast<int>(x++), y, byte >> 4);
        if (x < width) dib->SetPixel(static_cast<int>(x++), y, byte & 0x0F);
        break;
      case LineForm::Chunks:
        dib->SetPixel(static_cast<int>(x++), y, byte);
        break;
    }
    return x < width;
  });
  return true;
}

void SymbolTextImport::FallBackToRaw() {
  buffer.clear();
  buffer.shrink_to_fit();
  length = 0;
  damaged = true;
}

void SymbolTextImport::Expand(DSymbol& symbol) {
  Dib* dib = const_cast<Dib*>(symbol.GetDIB());
  CompressionBuffers buffers;
  size_t outLength = 0;
  bool ok = buffers.Allocate(kChunkSize) && length <= buffers.OutputSize();
  if (ok) {
    std::copy(buffer.begin(), buffer.begin() + static_cast<long>(length), buffers.Output());
    ok = buffers.Decompress(length, outLength);
  }
  uint64_t start = static_cast<uint64_t>(chunk) * kChunkSize;
  if (ok && dib && start < dib->GetBitsSize()) {
    size_t n = std::min<uint64_t>(outLength, dib->GetBitsSize() - start);
    std::copy(buffers.Input(), buffers.Input() + n, dib->GetBits() + start);
  }
  buffer.clear();
  length = 0;
  if (!ok) damaged = true;
}

bool SymbolTextImport::ReadChunk(DSymbol& symbol, bool start, uint32_t chunkNumber, uint32_t second,
                                 std::string_view value) {
  Dib* dib = TargetBitmap(symbol);
  if (!dib) return false;
  uint32_t offset = 0;
  if (start) {
    // A chunk begun before and never completed is lost.
    if (length != 0) damaged = true;
    chunk = chunkNumber;
    received = 0;
    buffer.clear();
    length = second;
    if (length > kChunkSize) {
      // No chunk compresses to more than it holds: a damaged length.
      FallBackToRaw();
    } else if (length != 0) {
      buffer.assign(length, 0);
    }
  } else {
    offset = second;
    if (length != 0 && (chunkNumber != chunk || offset != received)) FallBackToRaw();
  }
  if (length != 0) {
    uint64_t at = offset;
    DecodeHex(value, kMaxChunkValue, [&](uint8_t byte) {
      if (at >= length) return false;
      buffer[static_cast<size_t>(at++)] = byte;
      ++received;
      return true;
    });
    if (received >= length) Expand(symbol);
    return true;
  }
  // Raw bytes go straight into the pixel data of their chunk.
  uint64_t at = static_cast<uint64_t>(chunkNumber) * kChunkSize + offset;
  const uint64_t total = dib->GetBitsSize();
  uint8_t* bits = dib->GetBits();
  DecodeHex(value, kMaxChunkValue, [&](uint8_t byte) {
    if (at >= total) return false;
    bits[at++] = byte;
    return true;
  });
  return true;
}

void SymbolTextImport::Finish() {
  if (length != 0) FallBackToRaw();
}
