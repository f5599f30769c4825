#pragma once
// A picture file offered for import into the symbol library: its path, the
// name shown, the information record its finder gave, and the bitmap made
// from it on first use, in the current terminal's colours and no larger
// than its screen.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "render/Dib.h"

class BitmapFileItem {
 public:
  // The information record: the picture's width and height (32-bit, little
  // endian, at 0 and 4) and what else the finder keeps, stored unchanged.
  static constexpr size_t kInfoSize = 1124;
  using Info = std::array<uint8_t, kInfoSize>;
  static Info MakeInfo(int width, int height);

  BitmapFileItem(std::string displayName, std::string path, const Info& info);

  const std::string& GetPath() const { return path_; }
  const std::string& GetDisplayName() const { return name_; }
  // The picture's height, at most the terminal screen's.
  int GetHeight() const;
  // The bitmap, made once: the file's picture in 1, 4 or 8 bits of the
  // terminal's palette, a side larger than the screen cut to the screen's
  // less one. Null when the file does not load or is larger than any
  // picture the program takes.
  const Dib* GetDIB();

 private:
  std::string path_;
  std::string name_;
  Info info_;
  std::unique_ptr<Dib> dib_;
};
