// Builds the terminal's glyph tables and terminal font files from the fixed
// bitmap fonts that the Debian packages xfonts-base (4x6, 5x7) and
// console-setup-linux (Uni2-VGA8, Uni2-VGA16, FullCyrSlav-VGA16) install.
//
//   jv_glyph_tables <misc font dir> <console font dir> <tables.cpp> <font dir>
//
// Four glyph sets, each a table of codes 32..127 and one of codes 128..254
// per OEM code page (437, 850, 852, 866); bytes map to Unicode through
// iconv:
//
//   4 x 5   4x6.pcf.gz, its top five rows, 4 pixels per row in bits 3..0
//   6 x 8   5x7.pcf.gz in bits 4..0 and rows 0..6 (left column and bottom
//           row stay empty)
//   8 x 8   Uni2-VGA8.psf.gz; the right column and bottom row stay empty;
//           the characters it lacks come from 5x7 in bits 6..2
//   8 x 16  Uni2-VGA16.psf.gz; four block elements and the dark shade come
//           from FullCyrSlav-VGA16.psf.gz
//
// A glyph that reaches into a row or column the set keeps empty moves one
// pixel back when the other side is free; otherwise the 4 x 5 set drops the
// pixels and the others keep them. Box drawing and block elements
// (U+2500..U+259F) may fill the cell: they are not moved, and those that
// touch the edge of the glyph area extend into the empty row and column, so
// that their lines join from cell to cell. The tool lists every glyph it
// moved, cut, extended or borrowed, and fails when a code 32..126 or
// 128..254 of a code page has no glyph.
//
// It writes the tables as C++ source and, from the 6 x 8 set, the terminal
// font files of the models as BDF fonts (Unicode encoding) under their file
// names.

#include <iconv.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "terminal/models/TerminalFontFiles.h"

namespace {

constexpr int kCodePages[] = {437, 850, 852, 866};

std::vector<uint8_t> ReadGzip(const std::string& path) {
  std::vector<uint8_t> data;
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return data;
  uint8_t buffer[65536];
  int n;
  while ((n = gzread(f, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + n);
  gzclose(f);
  return data;
}

[[noreturn]] void Fail(const std::string& text) {
  std::fprintf(stderr, "jv_glyph_tables: %s\n", text.c_str());
  std::exit(1);
}

// A glyph as the pixels it sets, in the coordinates of the cell it is put
// into (column 0 at the left, row 0 at the top; values outside the cell are
// possible until the placement rules have run).
struct Glyph {
  std::set<std::pair<int, int>> pixels;  // (column, row)
};

// ---------------------------------------------------------------- PCF

class PcfFont {
 public:
  explicit PcfFont(const std::string& path) : path_(path), data_(ReadGzip(path)) {
    if (data_.size() < 8 || std::memcmp(data_.data(), "\1fcp", 4) != 0) Fail("not a PCF font: " + path);
    uint32_t count = U32le(4);
    for (uint32_t i = 0; i < count; ++i) {
      size_t at = 8 + i * 16;
      Need(at + 16);
      tables_[U32le(at)] = {U32le(at + 4), U32le(at + 12)};
    }
    ReadAccelerators();
    ReadMetrics();
    ReadBitmaps();
    ReadEncodings();
  }

  // The glyph of a code point placed by the font's own cell: column = left
  // bearing + dx, row = font ascent - glyph ascent + dy.
  std::optional<Glyph> Find(uint32_t code, int dx, int dy) const {
    int index = IndexOf(code);
    if (index < 0 || static_cast<size_t>(index) >= metrics_.size()) return std::nullopt;
    const Metric& m = metrics_[static_cast<size_t>(index)];
    Glyph g;
    int w = m.right - m.left, h = m.ascent + m.descent;
    size_t rowBytes = ((static_cast<size_t>(w) + 7) / 8 + pad_ - 1) / pad_ * pad_;
    size_t at = bitmapStart_ + offsets_[static_cast<size_t>(index)];
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) {
        size_t byte = at + static_cast<size_t>(r) * rowBytes + static_cast<size_t>(c) / 8;
        Need(byte + 1);
        uint8_t b = data_[byte];
        bool set = msbBit_ ? (b & (0x80 >> (c % 8))) : (b & (1 << (c % 8)));
        if (set) g.pixels.insert({m.left + c + dx, ascent_ - m.ascent + r + dy});
      }
    return g;
  }

 private:
  struct Metric {
    int left, right, width, ascent, descent;
  };
  struct Table {
    uint32_t format, offset;
  };

  void Need(size_t end) const {
    if (end > data_.size()) Fail("truncated PCF font: " + path_);
  }
  uint32_t U32le(size_t at) const {
    Need(at + 4);
    return data_[at] | (data_[at + 1] << 8) | (data_[at + 2] << 16) | (static_cast<uint32_t>(data_[at + 3]) << 24);
  }
  uint32_t U32(size_t at, bool msb) const {
    Need(at + 4);
    if (!msb) return U32le(at);
    return (static_cast<uint32_t>(data_[at]) << 24) | (data_[at + 1] << 16) | (data_[at + 2] << 8) | data_[at + 3];
  }
  int16_t I16(size_t at, bool msb) const {
    Need(at + 2);
    return static_cast<int16_t>(msb ? (data_[at] << 8) | data_[at + 1] : data_[at] | (data_[at + 1] << 8));
  }
  const Table& TableOf(uint32_t type) const {
    auto it = tables_.find(type);
    if (it == tables_.end()) Fail("PCF font without table " + std::to_string(type) + ": " + path_);
    return it->second;
  }
  static bool Msb(uint32_t format) { return (format & 4) != 0; }

  void ReadAccelerators() {
    uint32_t type = tables_.count(0x100) ? 0x100 : 2;
    const Table& t = TableOf(type);
    uint32_t format = U32le(t.offset);
    ascent_ = static_cast<int>(U32(t.offset + 12, Msb(format)));
  }
  void ReadMetrics() {
    const Table& t = TableOf(4);
    uint32_t format = U32le(t.offset);
    bool msb = Msb(format);
    if (format & 0x100) {
      int count = I16(t.offset + 4, msb);
      for (int i = 0; i < count; ++i) {
        size_t at = t.offset + 6 + static_cast<size_t>(i) * 5;
        Need(at + 5);
        auto v = [&](int k) { return static_cast<int>(data_[at + static_cast<size_t>(k)]) - 0x80; };
        metrics_.push_back({v(0), v(1), v(2), v(3), v(4)});
      }
    } else {
      uint32_t count = U32(t.offset + 4, msb);
      for (uint32_t i = 0; i < count; ++i) {
        size_t at = t.offset + 8 + i * 12;
        metrics_.push_back({I16(at, msb), I16(at + 2, msb), I16(at + 4, msb), I16(at + 6, msb), I16(at + 8, msb)});
      }
    }
  }
  void ReadBitmaps() {
    const Table& t = TableOf(8);
    uint32_t format = U32le(t.offset);
    bool msb = Msb(format);
    if ((format & 4) != ((format & 8) >> 1) && ((format >> 4) & 3) != 0)
      Fail("PCF bitmaps with swapped scan units are not read: " + path_);
    pad_ = static_cast<size_t>(1) << (format & 3);
    msbBit_ = (format & 8) != 0;
    uint32_t count = U32(t.offset + 4, msb);
    for (uint32_t i = 0; i < count; ++i) offsets_.push_back(U32(t.offset + 8 + i * 4, msb));
    bitmapStart_ = t.offset + 8 + count * 4 + 16;
  }
  void ReadEncodings() {
    const Table& t = TableOf(32);
    uint32_t format = U32le(t.offset);
    bool msb = Msb(format);
    min2_ = I16(t.offset + 4, msb);
    max2_ = I16(t.offset + 6, msb);
    min1_ = I16(t.offset + 8, msb);
    max1_ = I16(t.offset + 10, msb);
    int n = (max2_ - min2_ + 1) * (max1_ - min1_ + 1);
    for (int i = 0; i < n; ++i) indices_.push_back(static_cast<uint16_t>(I16(t.offset + 14 + i * 2, msb)));
  }
  int IndexOf(uint32_t code) const {
    int b1 = static_cast<int>(code >> 8), b2 = static_cast<int>(code & 0xFF);
    if (b1 < min1_ || b1 > max1_ || b2 < min2_ || b2 > max2_) return -1;
    uint16_t v = indices_[static_cast<size_t>((b1 - min1_) * (max2_ - min2_ + 1) + (b2 - min2_))];
    return v == 0xFFFF ? -1 : v;
  }

  std::string path_;
  std::vector<uint8_t> data_;
  std::map<uint32_t, Table> tables_;
  int ascent_ = 0;
  std::vector<Metric> metrics_;
  std::vector<uint32_t> offsets_;
  size_t bitmapStart_ = 0;
  size_t pad_ = 1;
  bool msbBit_ = true;
  int min1_ = 0, max1_ = 0, min2_ = 0, max2_ = 0;
  std::vector<uint16_t> indices_;
};

// ---------------------------------------------------------------- PSF

class PsfFont {
 public:
  explicit PsfFont(const std::string& path) : path_(path) {
    std::vector<uint8_t> d = ReadGzip(path);
    size_t tableAt = 0;
    bool utf8 = false;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
      count_ = (d[2] & 1) ? 512 : 256;
      height_ = d[3];
      width_ = 8;
      glyphsAt_ = 4;
      if (!(d[2] & 2)) Fail("PSF font without Unicode table: " + path);
      tableAt = glyphsAt_ + count_ * height_;
    } else if (d.size() >= 32 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) {
      auto u32 = [&](size_t at) { return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (d[at + 3] << 24); };
      glyphsAt_ = u32(8);
      if (!(u32(12) & 1)) Fail("PSF font without Unicode table: " + path);
      count_ = u32(16);
      size_t charSize = u32(20);
      height_ = u32(24);
      width_ = u32(28);
      if (width_ != 8 || charSize != height_) Fail("only 8-pixel wide PSF fonts are read: " + path);
      tableAt = glyphsAt_ + count_ * charSize;
      utf8 = true;
    } else {
      Fail("not a PSF font: " + path);
    }
    if (tableAt > d.size()) Fail("truncated PSF font: " + path);
    glyphs_.assign(d.begin() + static_cast<long>(glyphsAt_), d.begin() + static_cast<long>(tableAt));
    ReadUnicodeTable(d, tableAt, utf8);
  }

  int Height() const { return static_cast<int>(height_); }

  std::optional<Glyph> Find(uint32_t code, int dx, int dy) const {
    auto it = map_.find(code);
    if (it == map_.end()) return std::nullopt;
    Glyph g;
    const uint8_t* rows = glyphs_.data() + it->second * height_;
    for (size_t r = 0; r < height_; ++r)
      for (int c = 0; c < 8; ++c)
        if (rows[r] & (0x80 >> c)) g.pixels.insert({c + dx, static_cast<int>(r) + dy});
    return g;
  }

 private:
  void ReadUnicodeTable(const std::vector<uint8_t>& d, size_t at, bool utf8) {
    for (size_t glyph = 0; glyph < count_ && at < d.size(); ++glyph) {
      bool sequence = false;
      while (at < d.size()) {
        uint32_t cp;
        if (utf8) {
          uint8_t b = d[at];
          if (b == 0xFF) {
            ++at;
            break;
          }
          if (b == 0xFE) {
            sequence = true;
            ++at;
            continue;
          }
          int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
          cp = extra ? (b & (0x3F >> extra)) : b;
          for (int i = 1; i <= extra && at + i < d.size(); ++i) cp = (cp << 6) | (d[at + i] & 0x3F);
          at += 1 + static_cast<size_t>(extra);
        } else {
          if (at + 2 > d.size()) break;
          cp = d[at] | (d[at + 1] << 8);
          at += 2;
          if (cp == 0xFFFF) break;
          if (cp == 0xFFFE) {
            sequence = true;
            continue;
          }
        }
        if (!sequence) map_.emplace(cp, glyph);
      }
    }
  }

  std::string path_;
  size_t count_ = 0, height_ = 0, width_ = 8, glyphsAt_ = 0;
  std::vector<uint8_t> glyphs_;
  std::map<uint32_t, size_t> map_;
};

// ---------------------------------------------------------------- sets

// Where a source glyph lands in the cell of a set.
struct Source {
  const PcfFont* pcf = nullptr;
  const PsfFont* psf = nullptr;
  int dx = 0, dy = 0;
  const char* name = "";
  std::optional<Glyph> Find(uint32_t code) const { return pcf ? pcf->Find(code, dx, dy) : psf->Find(code, dx, dy); }
};

struct GlyphSetRule {
  const char* name;   // "4x5"
  const char* ident;  // "k4x5"
  int cellWidth, cellHeight;
  // The area a glyph keeps to; the rest of the cell is the set's spacing.
  int left, top, right, bottom;
  bool dropOverreach;  // 4 x 5: pixels that cannot move back are dropped
  Source primary;
  // Code points taken from the second source instead.
  std::set<uint32_t> borrowed;
  Source second;
};

bool MayFillCell(uint32_t cp) { return cp >= 0x2500 && cp <= 0x259F; }

std::set<std::string> g_reported;
std::vector<std::string> g_report;

std::string Hex(uint32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", cp);
  return text;
}

// Applies the placement rules; the pixels that end outside the cell are
// gone in any case.
Glyph Place(const GlyphSetRule& set, uint32_t cp, Glyph g) {
  auto outside = [&](int dir) {
    for (auto [c, r] : g.pixels) {
      if (dir == 0 && r > set.bottom) return true;
      if (dir == 1 && r < set.top) return true;
      if (dir == 2 && c > set.right) return true;
      if (dir == 3 && c < set.left) return true;
    }
    return false;
  };
  auto lineFree = [&](bool row, int at) {
    for (auto [c, r] : g.pixels)
      if ((row ? r : c) == at) return false;
    return true;
  };
  auto shift = [&](int dc, int dr) {
    std::set<std::pair<int, int>> moved;
    for (auto [c, r] : g.pixels) moved.insert({c + dc, r + dr});
    g.pixels = moved;
  };
  std::string who = std::string(set.name) + " " + Hex(cp);
  if (!MayFillCell(cp)) {
    // Down/up, then right/left: one pixel back when the other side is free.
    if (outside(0) && !outside(1) && lineFree(true, set.top)) {
      shift(0, -1);
      g_report.push_back(who + ": moved up one pixel");
    } else if (outside(1) && !outside(0) && lineFree(true, set.bottom)) {
      shift(0, 1);
      g_report.push_back(who + ": moved down one pixel");
    }
    if (outside(2) && !outside(3) && lineFree(false, set.left)) {
      shift(-1, 0);
      g_report.push_back(who + ": moved left one pixel");
    } else if (outside(3) && !outside(2) && lineFree(false, set.right)) {
      shift(1, 0);
      g_report.push_back(who + ": moved right one pixel");
    }
    bool over = outside(0) || outside(1) || outside(2) || outside(3);
    if (over) {
      std::set<std::pair<int, int>> kept;
      for (auto p : g.pixels) {
        bool inArea = p.first >= set.left && p.first <= set.right && p.second >= set.top && p.second <= set.bottom;
        if (inArea || !set.dropOverreach) kept.insert(p);
      }
      g.pixels = kept;
      g_report.push_back(who + (set.dropOverreach ? ": pixels beyond the glyph area cut"
                                                  : ": keeps pixels in the spacing"));
    }
  } else {
    // Lines at the edge of the glyph area continue into the spacing.
    bool extended = false;
    auto extend = [&](bool row, int from, int to) {
      if (from == to || !lineFree(row, to)) return;
      std::set<std::pair<int, int>> more = g.pixels;
      for (auto [c, r] : g.pixels)
        if ((row ? r : c) == from) more.insert(row ? std::make_pair(c, to) : std::make_pair(to, r));
      extended = extended || more.size() != g.pixels.size();
      g.pixels = more;
    };
    extend(true, set.bottom, set.cellHeight - 1);
    extend(true, set.top, 0);
    extend(false, set.right, set.cellWidth - 1);
    extend(false, set.left, 0);
    if (extended) g_report.push_back(who + ": extended into the spacing");
  }
  std::set<std::pair<int, int>> inCell;
  for (auto p : g.pixels)
    if (p.first >= 0 && p.first < set.cellWidth && p.second >= 0 && p.second < set.cellHeight) inCell.insert(p);
  if (inCell.size() != g.pixels.size()) g_report.push_back(who + ": pixels outside the cell cut");
  g.pixels = inCell;
  return g;
}

// The Unicode code point of a byte in a code page; 0 when iconv has none.
uint32_t ToUnicode(int codePage, uint8_t byte) {
  std::string name = "CP" + std::to_string(codePage);
  iconv_t cd = iconv_open("UTF-32LE", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) Fail("iconv lacks " + name);
  char in[1] = {static_cast<char>(byte)};
  char out[8];
  char* ip = in;
  char* op = out;
  size_t il = 1, ol = sizeof out;
  size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1) || ol != 4) return 0;
  return static_cast<uint8_t>(out[0]) | (static_cast<uint8_t>(out[1]) << 8) | (static_cast<uint8_t>(out[2]) << 16);
}

struct Built {
  std::vector<uint8_t> bytes;  // cellHeight bytes per glyph
};

std::vector<std::string> g_missing;

// The rows of a glyph, one byte each, the leftmost pixel in the highest
// used bit.
void Append(const GlyphSetRule& set, const Glyph& g, std::vector<uint8_t>& out) {
  for (int r = 0; r < set.cellHeight; ++r) {
    uint8_t row = 0;
    for (int c = 0; c < set.cellWidth; ++c)
      if (g.pixels.count({c, r})) row |= static_cast<uint8_t>(1 << (set.cellWidth - 1 - c));
    out.push_back(row);
  }
}

std::optional<Glyph> GlyphOf(const GlyphSetRule& set, uint32_t cp) {
  if (cp == 0) return std::nullopt;
  std::optional<Glyph> g;
  if (set.borrowed.count(cp)) {
    g = set.second.Find(cp);
    if (g) g_report.push_back(std::string(set.name) + " " + Hex(cp) + ": borrowed from " + set.second.name);
  } else {
    g = set.primary.Find(cp);
  }
  if (!g) return std::nullopt;
  return Place(set, cp, *g);
}

// One table of codes first..last; required codes must have a glyph.
std::vector<uint8_t> BuildTable(const GlyphSetRule& set, int codePage, int first, int last,
                                std::map<uint8_t, uint32_t>* codes = nullptr) {
  std::vector<uint8_t> out;
  for (int code = first; code <= last; ++code) {
    uint32_t cp = code < 128 ? static_cast<uint32_t>(code) : ToUnicode(codePage, static_cast<uint8_t>(code));
    std::optional<Glyph> g = GlyphOf(set, cp);
    bool required = (code >= 32 && code <= 126) || (code >= 128 && code <= 254);
    if (!g && required)
      g_missing.push_back(std::string(set.name) + " code " + std::to_string(code) + " of " + std::to_string(codePage) +
                          " (" + Hex(cp) + ")");
    if (g && codes) (*codes)[static_cast<uint8_t>(code)] = cp;
    Append(set, g ? *g : Glyph{}, out);
  }
  return out;
}

void WriteArray(std::ostream& os, const std::string& name, const std::vector<uint8_t>& bytes) {
  os << "static const uint8_t " << name << "[" << bytes.size() << "] = {";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) os << "\n   ";
    char hex[8];
    std::snprintf(hex, sizeof hex, " 0x%02X,", bytes[i]);
    os << hex;
  }
  os << "\n};\n";
}

// A BDF font of the 6 x 8 glyphs of one code page, encoded by Unicode.
void WriteBdf(const std::string& path, const TerminalFontFileName& font, const GlyphSetRule& set,
              const std::vector<uint8_t>& lower, const std::vector<uint8_t>& upper,
              const std::map<uint8_t, uint32_t>& codes) {
  std::ostringstream glyphs;
  int count = 0;
  for (const auto& [code, cp] : codes) {
    const uint8_t* rows = code < 128 ? &lower[static_cast<size_t>(code - 32) * 8] : &upper[static_cast<size_t>(code - 128) * 8];
    char head[160];
    std::snprintf(head, sizeof head,
                  "STARTCHAR %s\nENCODING %u\nSWIDTH 750 0\nDWIDTH %d 0\nBBX %d %d 0 0\nBITMAP\n", Hex(cp).c_str(), cp,
                  set.cellWidth, set.cellWidth, set.cellHeight);
    glyphs << head;
    for (int r = 0; r < set.cellHeight; ++r) {
      char row[8];
      std::snprintf(row, sizeof row, "%02X\n", static_cast<unsigned>(rows[r] << (8 - set.cellWidth)) & 0xFF);
      glyphs << row;
    }
    glyphs << "ENDCHAR\n";
    ++count;
  }
  std::ofstream os(path, std::ios::binary);
  os << "STARTFONT 2.1\n"
     << "FONT -Vornaks-" << font.face << "-Medium-R-Normal--8-80-75-75-C-60-ISO10646-1\n"
     << "SIZE 8 75 75\n"
     << "FONTBOUNDINGBOX " << set.cellWidth << " " << set.cellHeight << " 0 0\n"
     << "STARTPROPERTIES 9\n"
     << "FOUNDRY \"Vornaks\"\n"
     << "FAMILY_NAME \"" << font.face << "\"\n"
     << "WEIGHT_NAME \"Medium\"\n"
     << "SLANT \"R\"\n"
     << "PIXEL_SIZE 8\n"
     << "FONT_ASCENT " << set.cellHeight << "\n"
     << "FONT_DESCENT 0\n"
     << "CHARSET_REGISTRY \"ISO10646\"\n"
     << "CHARSET_ENCODING \"1\"\n"
     << "ENDPROPERTIES\n"
     << "CHARS " << count << "\n"
     << glyphs.str() << "ENDFONT\n";
  if (!os) Fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) Fail("usage: jv_glyph_tables <misc font dir> <console font dir> <tables.cpp> <font dir>");
  const std::string misc = argv[1], console = argv[2], tablesPath = argv[3], fontDir = argv[4];
  PcfFont f4x6(misc + "/4x6.pcf.gz");
  PcfFont f5x7(misc + "/5x7.pcf.gz");
  PsfFont vga8(console + "/Uni2-VGA8.psf.gz");
  PsfFont vga16(console + "/Uni2-VGA16.psf.gz");
  PsfFont slav16(console + "/FullCyrSlav-VGA16.psf.gz");

  GlyphSetRule sets[] = {
      {"4x5", "k4x5", 4, 5, 0, 0, 3, 4, true, {&f4x6, nullptr, 0, 0, "4x6"}, {}, {}},
      {"6x8", "k6x8", 6, 8, 1, 0, 5, 6, false, {&f5x7, nullptr, 1, 0, "5x7"}, {}, {}},
      {"8x8", "k8x8", 8, 8, 0, 0, 6, 6, false, {nullptr, &vga8, 0, 0, "Uni2-VGA8"},
       {0x20A7, 0x2310, 0x221E, 0x2229, 0x2261, 0x2017}, {&f5x7, nullptr, 1, 0, "5x7"}},
      {"8x16", "k8x16", 8, 16, 0, 0, 7, 15, false, {nullptr, &vga16, 0, 0, "Uni2-VGA16"},
       {0x2580, 0x2584, 0x258C, 0x2590, 0x2593}, {nullptr, &slav16, 0, 0, "FullCyrSlav-VGA16"}},
  };

  std::ostringstream cpp;
  cpp << "// Generated by jv_glyph_tables from the fonts of xfonts-base and console-setup-linux.\n"
      << "#include <cstdint>\n\nnamespace glyphdata {\n\n";
  std::vector<uint8_t> lower6x8;
  std::map<int, std::vector<uint8_t>> upper6x8;
  std::map<int, std::map<uint8_t, uint32_t>> codes6x8;
  for (const GlyphSetRule& set : sets) {
    const bool sixByEight = std::string(set.ident) == "k6x8";
    std::map<uint8_t, uint32_t> lowerCodes;
    std::vector<uint8_t> lower = BuildTable(set, 437, 32, 127, sixByEight ? &lowerCodes : nullptr);
    WriteArray(cpp, std::string(set.ident) + "Lower", lower);
    if (sixByEight) lower6x8 = lower;
    for (int cp : kCodePages) {
      std::map<uint8_t, uint32_t> codes = lowerCodes;
      std::vector<uint8_t> upper = BuildTable(set, cp, 128, 254, sixByEight ? &codes : nullptr);
      WriteArray(cpp, std::string(set.ident) + "Upper" + std::to_string(cp), upper);
      if (sixByEight) {
        upper6x8[cp] = upper;
        codes6x8[cp] = codes;
      }
    }
  }
  // The look-up: page 0 is the table of codes 32..127.
  cpp << "\nconst uint8_t* GeneratedGlyphTable(int set, int page) {\n  switch (set * 1000 + page) {\n";
  for (int i = 0; i < 4; ++i) {
    cpp << "    case " << i * 1000 << ": return " << sets[i].ident << "Lower;\n";
    for (int cp : kCodePages)
      cpp << "    case " << i * 1000 + cp << ": return " << sets[i].ident << "Upper" << cp << ";\n";
  }
  cpp << "    default: return nullptr;\n  }\n}\n\n}  // namespace glyphdata\n";

  for (const std::string& line : g_report)
    if (g_reported.insert(line).second) std::printf("jv_glyph_tables: %s\n", line.c_str());
  if (!g_missing.empty()) {
    for (const std::string& m : g_missing) std::fprintf(stderr, "jv_glyph_tables: no glyph for %s\n", m.c_str());
    Fail(std::to_string(g_missing.size()) + " required codes have no glyph");
  }

  std::ofstream out(tablesPath, std::ios::binary);
  out << cpp.str();
  if (!out) Fail("cannot write " + tablesPath);
  for (const TerminalFontFileName& font : kTerminalFontFiles)
    WriteBdf(fontDir + "/" + font.file, font, sets[1], lower6x8, upper6x8[font.codePage], codes6x8[font.codePage]);
  return 0;
}
