#pragma once
// The print formatter through which every printout of a project goes. Print
// routines write labelled values, headings, tabbed lines, separators and
// pictures through it and never touch the device themselves. It keeps the
// cursor (page and the rectangle left on it), breaks pages, wraps text into
// columns, converts the terminal's OEM text for output and draws lines as
// characters on devices that cannot draw graphics.
//
// A printout is made in two passes (see PrintExtent): a measuring pass that
// lays out everything and draws nothing, then one pass per page in which
// output happens only on the page being printed. Every output operation
// answers the continue answer: true while measuring, or while the page being
// printed is not before the cursor's page; a print routine may stop when it
// is false.
//
// All texts are OEM bytes in the current terminal code page. Sizes are device
// units. Free of Qt in its interface; drawing goes through QPainter.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "print/PrintExtent.h"
#include "print/PrintTypes.h"

class Property;
class QImage;

// The four fonts of a printout (Arial or its substitute).
enum class PrintFont {
  Normal,   // 10 points, regular
  Heading,  // 30 points, bold
  Section,  // 10 points, bold
  Title,    // 15 points, bold
};

// Where a text too wide for its room loses characters to the ellipsis.
enum class PrintElide {
  End,     // the end goes
  Middle,  // the middle goes: a path keeps its start and its file name
};

// A terminal's own font, for the rows of a text screen that a listing
// shows as the terminal does: each character one cell of fixed size, drawn
// by the font itself (the terminal's bitmap fonts).
class PrintCellFont {
 public:
  virtual ~PrintCellFont() = default;
  // The cell of one character in the font's own pixels, spacing included.
  virtual int GetCellWidth() const = 0;
  virtual int GetCellHeight() const = 0;
  // The OEM characters from (x, y) on, one cell after the other, each of
  // the font's pixels `pixel` device units square.
  virtual void DrawCells(QPainter& painter, int x, int y, const std::string& text, int pixel) const = 0;
};

class PrintContext {
 public:
  // compact: the compact printout option (narrower column sets, one line per
  // object, no new page per section). terminalScreenWidth: the terminal
  // screen's width in pixels, for the scale of printed pictures.
  PrintContext(PrintDevice& device, PrintInfo& info, bool compact, int terminalScreenWidth);
  ~PrintContext();
  PrintContext(const PrintContext&) = delete;
  PrintContext& operator=(const PrintContext&) = delete;

  // Cursor and pages.
  void Rewind();
  void Restart(PrintDevice& device, PrintInfo& info);
  bool Fits(int height) const;
  bool IsAtPageStart() const;
  void NewPage();
  void AdvanceY(int amount);
  PrintRect GetCursorRect() const { return position_.rect; }
  PrintPosition GetPosition() const { return position_; }
  void SetPosition(const PrintPosition& position) { position_ = position; }
  bool IsMeasuring() const { return measuring_; }
  void SetMeasuring(bool measuring) { measuring_ = measuring; }
  // The page the print job is printing now.
  int GetTargetPage() const { return info_->currentPage; }
  // The continue answer of the output operations.
  bool ContinueAnswer() const { return measuring_ || GetTargetPage() >= position_.page; }

  // The compact printout option. Sections ask for a new page of their own
  // (and to be kept together) only when it is off.
  bool IsCompact() const { return compact_; }
  bool WantsNewPageByOption() const { return !compact_; }

  // Tab stops. The installed array is not owned; print routines install their
  // own columns and put the previous array back when done.
  TabStopArray* GetTabStops() const { return tabStops_; }
  TabStopArray* SetTabStops(TabStopArray* tabStops);
  // Column widths in characters become absolute pixel stops, in place:
  // starting at the left margin, each entry becomes entry x average character
  // width + the previous stop.
  void ColumnsToPixels(TabStopArray& columns) const;
  // Converts and installs; answers the previous array.
  TabStopArray* SetColumns(TabStopArray& columns);

  // Output. wrap: 0 one line, 1 each column cut to fit, 2 words wrapped.
  bool PrintText(const std::string& text, int lineHeight, int wrap);
  bool PrintLine(const std::string& text, int wrap = 0);
  bool PrintSectionText(const std::string& text, int wrap = 0);
  // TAB, label, TAB, ":", value; nothing when the value is empty.
  bool PrintLabelValue(const std::string& label, const std::string& value);
  // Label, TAB, ": ", value (label and TAB alone for an empty value), in the
  // section font.
  bool PrintSectionValue(const std::string& label, const std::string& value, int wrap = 0);
  // The font of the screen lines (null: none); answers the previous one.
  // The caller owns it and puts the previous one back when done.
  const PrintCellFont* SetScreenFont(const PrintCellFont* font);
  const PrintCellFont* GetScreenFont() const { return screenFont_; }
  // A line in the screen font, one cell per character: a tab goes on to the
  // next tab stop (past the last one to the next multiple of eight cells).
  // The font's pixels are as many device units as an eight-pixel row takes
  // to be one normal line. Without a screen font, or on a device without
  // pictures, PrintLine.
  bool PrintScreenLine(const std::string& text);
  // Device units per pixel of the screen font.
  int GetScreenPixel() const;
  bool PrintCentredHeading(const std::string& text);
  bool PrintCentredTitle(const std::string& text);

  // The data model's helpers: labels from the string table (in the
  // terminal's OEM code page) and property values. They are defined by the
  // data model's printing code (model/core/DBasePrint.cpp), not by the
  // formatter, which knows nothing of either.
  bool PrintLabelValueById(uint32_t labelId, const std::string& value);
  // PrintLabelValue with the property's text, when the property is active.
  bool PrintAttribute(const std::string& label, const Property& property);
  bool PrintAttributeById(uint32_t labelId, const Property& property);
  bool PrintSectionValueById(uint32_t labelId, const std::string& value, int wrap = 0);
  bool PrintCentredTitleById(uint32_t textId);
  // A line across the page (a row of '-' on text-only devices) when draw is
  // set; at a page start nothing is printed and the cursor stays.
  bool PrintThinSeparator(bool draw);
  // The same, always drawn, 3 units thick (a row of '=' on text-only devices).
  bool PrintThickSeparator();
  // A picture of width x height terminal pixels, scaled by the picture scale,
  // centred (or, with rulers, placed at the first tab stop and framed with
  // rulers in terminal pixels). Nothing on devices without pictures.
  bool PrintPicture(bool rulers, int xOffset, int yOffset, int width, int height, const QImage& picture);
  // A line; '+', '!' and '-' characters on text-only devices. Draws nothing
  // while measuring.
  void DrawRule(int x1, int y1, int x2, int y2);
  // Plain text with its top-left corner at (x, y), in one of the fonts; draws
  // nothing while measuring. For blocks that place their texts themselves.
  void DrawPlainText(int x, int y, const std::string& text, PrintFont font = PrintFont::Normal);
  // The same, kept left of `right`: a text wider than the room is elided,
  // so that it never runs into what lies beyond (the next cell of a table).
  void DrawPlainTextWithin(int x, int y, int right, const std::string& text, PrintElide elide = PrintElide::End,
                           PrintFont font = PrintFont::Normal);
  static std::string FormatInt(int number);

  // Splits a text into the lines it takes from start x on with the current
  // tab stops (see PrintText's wrap modes).
  void WrapText(int startX, const std::string& text, std::vector<std::string>& lines, int mode) const;
  // The extent of a text in the normal font on the device.
  int GetTextWidth(const std::string& text) const;
  int GetTextWidth(const std::string& text, PrintFont font) const;

  // Layout.
  int GetLineHeight(PrintFont font = PrintFont::Normal) const;
  int GetAverageCharWidth() const { return avgCharWidth_; }
  int GetLeftMargin() const { return firstPageRect_.left; }
  const PrintRect& GetFirstPageRect() const { return firstPageRect_; }
  const PrintRect& GetNextPagesRect() const { return nextPagesRect_; }
  double GetPictureScale() const { return pictureScale_; }
  // The device draws lines (else lines become characters) and pictures.
  bool CanDrawLines() const { return lineDrawing_; }
  bool CanDrawPictures() const { return pictures_; }

  PrintDevice& GetDevice() const { return *device_; }
  PrintInfo& GetPrintInfo() const { return *info_; }
  PrintExtent& GetRootExtent() { return rootExtent_; }

 private:
  struct Fonts;

  // Output happens now: on the page being printed and not measuring.
  bool IsOutputPage() const { return !measuring_ && GetTargetPage() == position_.page; }
  void DrawTabbedLine(const std::string& text, int x, int y, PrintFont font) const;
  bool PrintSeparator(bool draw, bool thick);
  bool PrintCentred(const std::string& text, PrintFont font);
  // Cuts a text to fit a width; answers the part kept (at least one
  // character), in mode 2 cut back to a word end where one is.
  std::string FitText(const std::string& text, int width, int mode, bool& shortened) const;

  TabStopArray* tabStops_ = nullptr;
  PrintDevice* device_;
  PrintInfo* info_;
  PrintExtent rootExtent_;
  PrintPosition position_;
  bool compact_;
  bool measuring_ = true;
  bool lineDrawing_;
  bool pictures_;
  double pictureScale_ = 1.0;
  PrintRect firstPageRect_;
  PrintRect nextPagesRect_;
  std::unique_ptr<Fonts> fonts_;
  int avgCharWidth_ = 1;
  PrintFont currentFont_ = PrintFont::Normal;
  const PrintCellFont* screenFont_ = nullptr;
};
