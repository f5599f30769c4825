#pragma once
// The small capability objects through which a terminal model answers some of
// its limits: the screen, counts (LEDs, index registers, time-channel
// intervals) and number ranges (keys). A model makes each member with its own
// constants on first request and keeps it until it is destroyed; everybody
// else only reads them.
//
// Everything here is defined in the header so that the data-model core can
// read a model's members without linking the terminal-model library.

#include <array>
#include <cstdint>
#include <vector>

class ColorProperty;

// A colour as red, green and blue in 0x00RRGGBB.
using TerminalRgb = uint32_t;

constexpr TerminalRgb MakeTerminalRgb(uint32_t r, uint32_t g, uint32_t b) {
  return (r << 16) | (g << 8) | b;
}
constexpr uint32_t TerminalRgbRed(TerminalRgb c) { return (c >> 16) & 0xFF; }
constexpr uint32_t TerminalRgbGreen(TerminalRgb c) { return (c >> 8) & 0xFF; }
constexpr uint32_t TerminalRgbBlue(TerminalRgb c) { return c & 0xFF; }

// Base of the members that a model deletes through their virtual destructor.
class TerminalCapability {
 public:
  virtual ~TerminalCapability() = default;
  virtual int GetKind() const = 0;
  int GetValue() const { return value_; }

 protected:
  int value_ = 0;
};

// One unsigned count (the LEDs of the front).
class TerminalCount : public TerminalCapability {
 public:
  explicit TerminalCount(unsigned count) : count_(count) { value_ = 1; }
  int GetKind() const override { return 7; }
  unsigned GetCount() const { return count_; }

 private:
  unsigned count_;
};

// First number and count; the last number is first + count - 1, so a walk
// from first to last over an empty range visits nothing.
class NumberRange : public TerminalCapability {
 public:
  NumberRange(int first, int count, int third = 0) : first_(first), count_(count), third_(third) {}
  int GetKind() const override { return 0; }
  int GetFirst() const { return first_; }
  int GetCount() const { return count_; }
  int GetLast() const { return first_ + count_ - 1; }
  int GetThird() const { return third_; }
  bool IsEmpty() const { return count_ <= 0; }
  bool Contains(int number) const { return number >= first_ && number <= GetLast(); }

 private:
  int first_;
  int count_;
  int third_;
};

// The form the models build their ranges in (the last two values 0).
class NumberRangeEx : public NumberRange {
 public:
  NumberRangeEx(int first, int count, int third = 0, int fourth = 0)
      : NumberRange(first, count, third), fourth_(fourth) {}
  int GetKind() const override { return 1; }
  int GetFourth() const { return fourth_; }

 private:
  int fourth_;
};

// Base of the two members that a model deletes as their own class (so the
// destructor is protected and not virtual).
class TerminalResettable {
 public:
  virtual int GetKind() const = 0;
  bool Reset() {
    value_ = 0;
    return true;
  }
  int GetValue() const { return value_; }

 protected:
  TerminalResettable() = default;
  ~TerminalResettable() = default;
  int value_ = 0;
};

// The number of index registers (the I/O index choices "I1" up to "I<count>").
class IndexRegisterCount final : public TerminalResettable {
 public:
  explicit IndexRegisterCount(unsigned count) {
    Reset();
    value_ = 1;
    count_ = count;
  }
  ~IndexRegisterCount() = default;
  int GetKind() const override { return 4; }
  bool Reset() {
    TerminalResettable::Reset();
    count_ = 0;
    return true;
  }
  bool GetFlag() const { return value_ != 0; }
  unsigned GetCount() const { return count_; }

 private:
  unsigned count_ = 0;
};

// The number of on/off intervals that one time channel carries.
class TimeChannelIntervalCount final : public TerminalResettable {
 public:
  explicit TimeChannelIntervalCount(unsigned count = 4) {
    value_ = 1;
    count_ = count;
  }
  ~TimeChannelIntervalCount() = default;
  int GetKind() const override { return 5; }
  bool GetFlag() const { return value_ != 0; }
  unsigned GetCount() const { return count_; }

 private:
  unsigned count_ = 0;
};

// The header of a device-independent 8-bit bitmap in the terminal's colours:
// what the canvas and the renderers draw with. The colour table holds one
// blue, green, red, 0 quad per terminal colour.
struct TerminalBitmapHeader {
  uint32_t headerSize = 40;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 1;
  uint16_t bitsPerPixel = 8;
  uint32_t compression = 0;
  std::vector<std::array<uint8_t, 4>> colors;
};

namespace terminal_palette {

// The 256-colour palette of the terminals: the sixteen base colours, the
// terminal's own further colours, then four entries of black.
inline const std::array<TerminalRgb, 256>& Palette256() {
  static const std::array<TerminalRgb, 256> table = [] {
    std::array<TerminalRgb, 256> t{};
    constexpr TerminalRgb base[16] = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    size_t i = 0;
    for (TerminalRgb c : base) t[i++] = c;
    // Four named shades, then a 6 x 6 x 6 colour cube, six accent colours
    // and a ten-step grey ramp: 4 + 216 + 6 + 10 = 236 further colours.
    for (TerminalRgb c : {0xC0DCC0u, 0xA6CAF0u, 0xFFFBF0u, 0xA0A0A4u}) t[i++] = c;
    constexpr uint32_t level[6] = {0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF};
    for (uint32_t r : level)
      for (uint32_t g : level)
        for (uint32_t b : level) t[i++] = MakeTerminalRgb(r, g, b);
    for (TerminalRgb c : {0xFF8000u, 0x80FF00u, 0x0080FFu, 0xFF0080u, 0x8000FFu, 0x00FF80u}) t[i++] = c;
    for (uint32_t v = 0x19; v <= 0xFA; v += 0x19) t[i++] = MakeTerminalRgb(v, v, v);
    while (i < 256) t[i++] = 0x000000;
    return t;
  }();
  return table;
}

}  // namespace terminal_palette

// The terminal's screen: kind (1 text, 2 graphic), character screen, scale
// value, pixel size, colour count and the colour table, plus an optional
// second text-screen size.
class TerminalScreenInfo : public TerminalCapability {
 public:
  TerminalScreenInfo(int screenKind, int textColumns, int textRows, int scale, int width, int height,
                     int colorCount)
      : screenKind_(screenKind),
        textColumns_(textColumns),
        textRows_(textRows),
        scale_(scale),
        width_(width),
        height_(height),
        colorCount_(colorCount) {
    CreatePalette();
  }
  int GetKind() const override { return 2; }

  int GetScreenKind() const { return screenKind_; }
  bool IsGraphic() const { return screenKind_ == 2; }
  int GetTextColumns() const { return textColumns_; }
  int GetTextRows() const { return textRows_; }
  int GetScale() const { return scale_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetColorCount() const { return colorCount_; }

  void SetSecondTextSize(int columns, int rows) {
    hasSecondTextSize_ = true;
    secondColumns_ = columns;
    secondRows_ = rows;
  }
  bool SharedGetHasSecondTextSize() const { return hasSecondTextSize_; }
  int GetSecondTextColumns() const { return secondColumns_; }
  int GetSecondTextRows() const { return secondRows_; }

  // The RGB value of a colour number. Callers check colour numbers against
  // the colour count first; an index beyond it answers black.
  TerminalRgb GetColor(int index) const {
    if (index < 0 || index >= static_cast<int>(palette_.size())) return 0x000000;
    return palette_[static_cast<size_t>(index)];
  }
  // The RGB value of a colour property's colour number.
  TerminalRgb GetPropertyColor(const ColorProperty& color) const;
  // The logical palette: one entry per terminal colour.
  const std::vector<TerminalRgb>& GetPalette() const { return palette_; }
  // The bitmap header with its colour table, for drawing in terminal colours.
  const TerminalBitmapHeader& GetBitmapHeader() const { return header_; }

 private:
  void CreatePalette() {
    palette_.clear();
    for (int i = 0; i < colorCount_; ++i) palette_.push_back(TableColor(i));
    header_.width = width_;
    header_.height = height_;
    header_.colors.clear();
    for (TerminalRgb c : palette_)
      header_.colors.push_back({static_cast<uint8_t>(TerminalRgbBlue(c)),
                                static_cast<uint8_t>(TerminalRgbGreen(c)),
                                static_cast<uint8_t>(TerminalRgbRed(c)), 0});
  }
  TerminalRgb TableColor(int index) const {
    if (colorCount_ <= 2) return index == 0 ? 0xFFFFFF : 0x000000;
    return terminal_palette::Palette256()[static_cast<size_t>(index) & 0xFF];
  }

  int screenKind_;
  int textColumns_;
  int textRows_;
  int scale_;
  int width_;
  int height_;
  int colorCount_;
  bool hasSecondTextSize_ = false;
  int secondColumns_ = 0;
  int secondRows_ = 0;
  std::vector<TerminalRgb> palette_;
  TerminalBitmapHeader header_;
};
