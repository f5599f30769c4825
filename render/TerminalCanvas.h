#pragma once
// The terminal canvas: an off-screen bitmap of the terminal screen in the
// terminal's own resolution and palette. The renderers never draw on a
// window; they write pixels, runs and rectangles into the canvas through
// the pixel back end (PixelBackEnd.h), and the editor shows the changed area
// as a picture.
//
// CTerminalColorCanvas is the one concrete canvas, one byte per pixel. Its
// base CTerminalCanvas owns the bitmap (a bottom-up 8-bit Dib), its colour
// table and the changed area. Coordinates are screen pixels, (0, 0) top
// left; every write outside the canvas is ignored (single pixels), dropped
// (runs not wholly inside) or clamped (fills).

#include <QImage>

#include <cstdint>
#include <memory>

#include "render/Dib.h"

class CTerminalCanvas {
 public:
  virtual ~CTerminalCanvas();
  CTerminalCanvas(const CTerminalCanvas&) = delete;
  CTerminalCanvas& operator=(const CTerminalCanvas&) = delete;

  // The operations of every canvas. In this base the pixel writes and the
  // lines and fills do nothing; the colour canvas implements them.
  void ClearPixel(int x, int y) { SetPixelColor(x, y, 0); }
  void SetPixel(int x, int y, int on) { SetPixelColor(x, y, on ? 0 : 15); }
  virtual void SetPixelColor(int x, int y, uint8_t colour) {}
  void ResetPixel(int x, int y) { SetPixel(x, y, 0); }
  // The pixel's colour index; 0 outside the canvas.
  virtual int GetPixel(int x, int y) const;
  virtual void ClearRect(int x1, int y1, int x2, int y2) {}
  // Every pixel the background colour, then the changed area empty.
  virtual void Clear() {}
  // A one-pixel run (the width is not used), written only when it lies
  // wholly inside the canvas.
  virtual void DrawHorizontalRun(int x1, int x2, int y, int width, uint8_t colour) {}
  virtual void DrawVerticalRun(int x, int y1, int y2, int width, uint8_t colour) {}
  // A band of `width` pixels centred on the line, drawn with FillRect.
  virtual void DrawHorizontalLine(int x1, int x2, int y, int width, uint8_t colour, int dotted) {}
  virtual void DrawVerticalLine(int x, int y1, int y2, int width, uint8_t colour, int dotted) {}
  // A fill clamped to the canvas; with `dotted` the screen checkerboard:
  // the colour where x + y is even, 0 where it is odd.
  virtual void FillRect(int x1, int x2, int y1, int y2, uint8_t colour, int dotted) {}
  // The changed area (inclusive); result 1.
  virtual int GetDirtyRect(uint32_t& left, uint32_t& top, uint32_t& right, uint32_t& bottom) const;
  virtual void ResetDirtyRect();

  // Widens the changed area to hold (x, y) and marks the canvas changed.
  void IncludeInDirtyRect(uint32_t x, uint32_t y);

  uint32_t GetWidth() const { return width_; }
  uint32_t GetHeight() const { return height_; }
  uint32_t GetRowStride() const { return rowStride_; }
  bool IsChanged() const { return changed_ != 0; }
  bool IsDirtyEmpty() const { return dirtyLeft_ > dirtyRight_ || dirtyTop_ > dirtyBottom_; }
  // The bitmap (null when it could not be made).
  const Dib* GetDIB() const { return bitmap_.get(); }
  // The whole canvas, and its changed area (null when nothing changed), as
  // pictures in the canvas's colours.
  QImage GetImage() const;
  QImage GetChangedImage() const;

 protected:
  CTerminalCanvas() = default;
  // Makes the bitmap and takes the current terminal's colour table; without
  // a bitmap the canvas keeps zero width and height and ignores every write.
  bool Create(uint32_t width, uint32_t height, int bitsPerPixel);
  // The byte of pixel (x, y), rows stored bottom-up; the caller checks the
  // coordinates.
  uint8_t* PixelAt(uint32_t x, uint32_t y) { return bits_ + (height_ - y - 1) * rowStride_ + x; }
  const uint8_t* PixelAt(uint32_t x, uint32_t y) const { return bits_ + (height_ - y - 1) * rowStride_ + x; }

  uint32_t width_ = 0;
  uint32_t height_ = 0;
  uint32_t rowStride_ = 0;
  uint32_t dirtyLeft_ = 0;
  uint32_t dirtyTop_ = 0;
  uint32_t dirtyRight_ = 0;
  uint32_t dirtyBottom_ = 0;
  std::unique_ptr<Dib> bitmap_;
  uint8_t* bits_ = nullptr;
  int32_t changed_ = 0;
};

class CTerminalColorCanvas : public CTerminalCanvas {
 public:
  // A canvas of the screen size with the background of the block being
  // drawn: the current terminal's canvas background for that colour number
  // (the number itself without a terminal), then cleared.
  CTerminalColorCanvas(uint32_t width, uint32_t height, int backgroundColour);

  void SetPixelColor(int x, int y, uint8_t colour) override;
  void ClearRect(int x1, int y1, int x2, int y2) override;
  void Clear() override;
  void DrawHorizontalRun(int x1, int x2, int y, int width, uint8_t colour) override;
  void DrawVerticalRun(int x, int y1, int y2, int width, uint8_t colour) override;
  void DrawHorizontalLine(int x1, int x2, int y, int width, uint8_t colour, int dotted) override;
  void DrawVerticalLine(int x, int y1, int y2, int width, uint8_t colour, int dotted) override;
  void FillRect(int x1, int x2, int y1, int y2, uint8_t colour, int dotted) override;

  uint8_t GetBackground() const { return background_; }

 private:
  uint8_t background_ = 0;
};
