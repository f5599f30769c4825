#pragma once
// The small value types of the print formatter: a page rectangle, the print
// cursor, tab stops, and what the formatter is given of the device and of the
// print job. Free of Qt, so that the data model can include it.

#include <cstdint>
#include <vector>

class QPainter;

// A rectangle in device units (top-left origin, right and bottom exclusive).
struct PrintRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  friend bool operator==(const PrintRect&, const PrintRect&) = default;
};

// The print cursor: the page (1 = first page) and the rectangle left on it,
// whose top is the current y.
struct PrintPosition {
  int32_t page = 1;
  PrintRect rect;

  PrintPosition() = default;
  PrintPosition(int32_t p, const PrintRect& r) : page(p), rect(r) {}
  void Set(int32_t p, const PrintRect& r) {
    page = p;
    rect = r;
  }
  friend bool operator==(const PrintPosition&, const PrintPosition&) = default;
};

// Tab stops: column widths in characters, or absolute pixel stops once the
// print context has converted them.
class TabStopArray {
 public:
  TabStopArray() = default;
  TabStopArray(const int32_t* values, int count) { Set(values, count); }

  void Set(const int32_t* values, int count) {
    if (!values || count < 0) count = 0;
    values_.assign(values, values + count);
  }
  // Entry i, or null when i is out of range.
  int32_t* GetAt(int i) { return i >= 0 && i < GetCount() ? &values_[i] : nullptr; }
  const int32_t* GetAt(int i) const { return i >= 0 && i < GetCount() ? &values_[i] : nullptr; }
  // Null when there are no entries.
  const int32_t* GetValues() const { return values_.empty() ? nullptr : values_.data(); }
  int GetCount() const { return static_cast<int>(values_.size()); }

 private:
  std::vector<int32_t> values_;
};

// The device a printout is drawn on. The painter is active on a printer, a
// PDF writer or an image for the whole job; the formatter takes the
// resolution and the page size from the painter's device. A device that
// cannot do bit-block transfers (a text-only printer) gets its lines drawn
// as characters and no pictures.
struct PrintDevice {
  QPainter* painter = nullptr;
  bool canBitBlt = true;
};

// What the print job tells the formatter and what the formatter tells the
// print dialog: the page being printed now, the drawing rectangle, and the
// page range offered for printing.
struct PrintInfo {
  int32_t currentPage = 1;
  PrintRect drawRect;
  int32_t minPage = 1;
  int32_t maxPage = 0xFFFF;
};
