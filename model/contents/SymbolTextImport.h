#pragma once
// The state of reading one symbol's bitmap lines from the import/export text
// file: the compressed chunk being collected. It belongs to the import of
// that symbol's section and ends with it.

#include <cstdint>
#include <string_view>
#include <vector>

class DSymbol;

struct SymbolTextImport {
  // Bytes of the pixel data in one chunk line sequence.
  static constexpr uint32_t kChunkSize = 5000;

  uint32_t chunk = 0;
  uint32_t length = 0;    // compressed length of the chunk; 0 = raw bytes
  uint32_t received = 0;  // compressed bytes received so far
  std::vector<uint8_t> buffer;
  // A chunk sequence was broken (or could not be expanded): part of the
  // bitmap was read as raw bytes.
  bool damaged = false;

  // A "Scanline<r>" (offset 0) or "Sc<r>,<offset>" line.
  bool ReadRow(DSymbol& symbol, uint32_t row, uint32_t offset, std::string_view value);
  // A "CS,<chunk>,<length>" (start) or "CC,<chunk>,<offset>" line.
  bool ReadChunk(DSymbol& symbol, bool start, uint32_t chunkNumber, uint32_t second, std::string_view value);
  // The end of the symbol's section: an unfinished compressed chunk counts
  // as damage.
  void Finish();

 private:
  void FallBackToRaw();
  void Expand(DSymbol& symbol);
};
