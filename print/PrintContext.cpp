/*
 * Lays out a report on the painter of a PrintDevice. The print methods ask Fits for room, call
 * NewPage when it is short, draw if IsOutputPage allows it, and then move the cursor rectangle's
 * top down with AdvanceY. The cursor moves by the same amount whether or not anything was drawn,
 * so page breaks do not depend on which pages are output. Text arrives as OEM bytes and is
 * converted only for measuring and drawing. WrapText and DrawTabbedLine share the current tab
 * stops, which are pixel positions in an array the caller owns.
 */
#include "print/PrintContext.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QString>

#include <algorithm>
#include <array>

#include "platform/CodePage.h"

namespace {

// Terminal (OEM) text as the device draws it: ANSI, then Unicode.
QString ToDisplay(const std::string& oem) {
  // FitText uses a byte count of the OEM text as a character count of this result, so the
  // conversion has to stay one character for one byte.
  return QString::fromStdString(CodePage::AnsiToUtf8(CodePage::OemToAnsi(oem)));
}

// Black text in a font, on a baseline at y.
void DrawInFont(QPainter& painter, const QFont& font, int x, int y, const QString& text) {
  painter.save();
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(x, y, text);
  painter.restore();
}

}  // namespace

// The four fonts of a report, with their metrics taken for the output device, so that widths and
// heights measured here are in the same pixels the painter draws in.
struct PrintContext::Fonts {
  struct Entry {
    QFont font;
    QFontMetrics metrics;
    int lineHeight;
  };
  std::array<Entry, 4> entries;

  const Entry& operator[](PrintFont f) const { return entries[static_cast<size_t>(f)]; }

  static Entry Make(QPaintDevice* device, int points, int weight) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    // Qt needs a pixel size above zero, hence the lower bound. Multiplying before dividing keeps
    // the precision: 10 points at 600 dpi give 6000 / 72 = 83 pixels.
    font.setWeight(static_cast<QFont::Weight>(weight));
    // Points to device pixels with the device's vertical resolution.
    font.setPixelSize(std::max(1, points * device->logicalDpiY() / 72));
    QFontMetrics metrics(font, device);
    return Entry{font, metrics, metrics.height() + metrics.leading()};
  }
  // The order of the entries must follow the values of PrintFont, because operator[] uses the
  // value as the index.
  explicit Fonts(QPaintDevice* device)
      : entries{Make(device, 10, QFont::Normal), Make(device, 30, QFont::Bold), Make(device, 10, QFont::Bold),
                Make(device, 15, QFont::Bold)} {}
};

PrintContext::PrintContext(PrintDevice& device, PrintInfo& info, bool compact, int terminalScreenWidth)
    : device_(&device), info_(&info), compact_(compact) {
  // The fonts must exist before anything below is computed, since GetLineHeight and the average
  // character width read them.
  fonts_ = std::make_unique<Fonts>(device.painter->device());
  // At least 1, because this width is a divisor in PrintSeparator and the loop step in DrawRule.
  avgCharWidth_ = std::max(1, (*fonts_)[PrintFont::Normal].metrics.averageCharWidth());

  lineDrawing_ = device.canBitBlt;
  pictures_ = device.canBitBlt;

  const PrintRect& draw = info.drawRect;
  int lineHeight = GetLineHeight();
  int leftMargin = draw.left + 4 * avgCharWidth_;
  // Both kinds of page start at the same top, but the first one ends six lines earlier than the
  // later ones.
  firstPageRect_ = {leftMargin, draw.top, draw.right, draw.bottom - 10 * lineHeight};
  nextPagesRect_ = {leftMargin, draw.top, draw.right, draw.bottom - 4 * lineHeight};

  // Pictures of the terminal screen: the whole times the screen fits the
  // usable width, less on a landscape page, halved; unscaled when the screen
  // does not fit once (or has no width).
  int usableWidth = draw.right - leftMargin - 2;
  // Integer division gives the whole times. With a usable width of 2000, a character width of 20
  // and a screen 640 wide, 1980 / 640 is 3, so the scale becomes 1.5, or 1.2 on a landscape page.
  int quotient = terminalScreenWidth > 0 ? (usableWidth - avgCharWidth_) / terminalScreenWidth : 0;
  pictureScale_ = quotient;
  if (draw.Height() < usableWidth) pictureScale_ *= 0.8;
  pictureScale_ *= 0.5;
  if (pictureScale_ <= 0) pictureScale_ = 1.0;

  Rewind();
}

PrintContext::~PrintContext() = default;

// ---- cursor and pages -------------------------------------------------------

void PrintContext::Rewind() { position_.Set(1, firstPageRect_); }

// Goes back to page 1 for another pass. The fonts, page rectangles and picture scale stay those
// computed in the constructor, so the new device must have the same resolution and drawing area
// for them to hold.
void PrintContext::Restart(PrintDevice& device, PrintInfo& info) {
  device_ = &device;
  info_ = &info;
  Rewind();
}

// The comparison is strict: a block that would end exactly on the bottom edge counts as not
// fitting.
bool PrintContext::Fits(int height) const { return position_.rect.top + height < position_.rect.bottom; }

// Compares the whole rectangle. AdvanceY changes its top, so any advance other than zero makes
// this false until the next page.
bool PrintContext::IsAtPageStart() const {
  return position_.rect == (position_.page == 1 ? firstPageRect_ : nextPagesRect_);
}

// Does nothing on an untouched page, so repeated calls leave no empty pages. Only the cursor
// changes; the painter is not told.
void PrintContext::NewPage() {
  if (IsAtPageStart()) return;
  position_.Set(position_.page + 1, nextPagesRect_);
}

void PrintContext::AdvanceY(int amount) { position_.rect.top += amount; }

int PrintContext::GetLineHeight(PrintFont font) const { return (*fonts_)[font].lineHeight; }

// ---- tab stops --------------------------------------------------------------

TabStopArray* PrintContext::SetTabStops(TabStopArray* tabStops) {
  // The array is kept by pointer and must outlive its use here. The previous one is returned so
  // that a caller can put it back.
  TabStopArray* previous = tabStops_;
  tabStops_ = tabStops;
  return previous;
}

// Turns column widths in characters into absolute x positions, in place. With a left margin of 80
// and a character width of 20, the widths 10 and 5 become 280 and 380. Convert an array once only:
// a second call would take the pixels for widths.
void PrintContext::ColumnsToPixels(TabStopArray& columns) const {
  int32_t stop = GetLeftMargin();
  for (int i = 0; i < columns.GetCount(); ++i) {
    int32_t* entry = columns.GetAt(i);
    stop += *entry * avgCharWidth_;
    *entry = stop;
  }
}

TabStopArray* PrintContext::SetColumns(TabStopArray& columns) {
  ColumnsToPixels(columns);
  return SetTabStops(&columns);
}

// ---- text -------------------------------------------------------------------

int PrintContext::GetTextWidth(const std::string& text) const { return GetTextWidth(text, PrintFont::Normal); }

int PrintContext::GetTextWidth(const std::string& text, PrintFont font) const {
  return (*fonts_)[font].metrics.horizontalAdvance(ToDisplay(text));
}

// Returns the longest start of the text that fits the width in the current font, dropping one
// character at a time. At least one character of a non-empty text is kept, even when it is wider
// than the room.
std::string PrintContext::FitText(const std::string& text, int width, int mode, bool& shortened) const {
  size_t keep = text.size();
  const QString display = ToDisplay(text);  // one character per byte
  const QFontMetrics& metrics = (*fonts_)[currentFont_].metrics;
  while (keep > 1 && metrics.horizontalAdvance(display.left(static_cast<qsizetype>(keep))) > width) --keep;
  shortened = keep < text.size();
  // If "alpha beta" has room for 8 characters, the cut falls before "t"; the last blank is at 5,
  // so 6 characters, "alpha ", are kept. When the first dropped character is a blank, the word is
  // already whole and the cut stays.
  if (mode == 2 && shortened && text[keep] != ' ') {
    // Cut after the last blank of the kept part rather than inside a word,
    // unless that blank is the first character.
    size_t blank = text.rfind(' ', keep - 1);
    if (blank != std::string::npos && blank > 0) keep = blank + 1;
  }
  return text.substr(0, keep);
}

// Mode 0 passes the text through uncut. Mode 2 cuts each column at its tab stop and carries the
// rest to further lines; other modes cut the same way but give one line and drop the rest.
void PrintContext::WrapText(int startX, const std::string& text, std::vector<std::string>& lines, int mode) const {
  if (mode == 0) {
    lines.push_back(text);
    return;
  }
  const int stopCount = tabStops_ ? tabStops_->GetCount() : 0;
  std::string rest = text;
  // Each pass makes one line. With two stops and "\tLabel\t:a long value", where only ":a long "
  // fits after the second stop, the continuation is "\t\tvalue", so the next line starts under the
  // value.
  for (;;) {
    std::string line;
    std::string continuation;
    bool carried = false;
    // Appends the part of a segment that does not fit to the continuation.
    auto carry = [&](const std::string& segment, size_t kept, bool endedAtTab) {
      // Blanks at the cut are dropped so that the carried text starts with a word. The tab is
      // carried even if no text is, or later columns would slip to the left.
      size_t from = segment.find_first_not_of(' ', kept);
      if (from != std::string::npos) {
        continuation += segment.substr(from);
        carried = true;
      }
      if (endedAtTab) continuation += '\t';
    };

    size_t pos = 0;
    int x = startX;
    bool textLeft = true;
    for (int stop = 0; stop < stopCount && textLeft; ++stop) {
      size_t tab = rest.find('\t', pos);
      bool endedAtTab = tab != std::string::npos;
      std::string segment = rest.substr(pos, endedAtTab ? tab - pos : std::string::npos);
      int stopX = *tabStops_->GetAt(stop);
      bool shortened = false;
      std::string kept = FitText(segment, stopX - x, mode, shortened);
      line += kept;
      if (endedAtTab) line += '\t';
      if (mode == 2) {
        if (shortened)
          carry(segment, kept.size(), endedAtTab);
        else if (endedAtTab)
          continuation += '\t';  // keeps the columns of the next line aligned
      }
      // The next column is measured from the stop, not from where the kept text ended.
      x = stopX;
      if (endedAtTab)
        pos = tab + 1;
      else
        textLeft = false;
    }
    if (textLeft) {
      // What lies after the last tab stop runs up to the right edge.
      std::string tail = rest.substr(pos);
      bool shortened = false;
      std::string kept = FitText(tail, position_.rect.right - x, mode, shortened);
      line += kept;
      if (mode == 2 && shortened) carry(tail, kept.size(), false);
    }
    lines.push_back(line);
    // Tabs alone do not count as carried, which avoids a last line with nothing visible on it. The
    // loop ends because FitText takes at least one character from each non-empty segment on every
    // pass.
    if (mode != 2 || !carried) return;
    rest = continuation;
  }
}

// Here y is the top of the line; the ascent is added because the painter wants a baseline. The
// cursor is not moved.
void PrintContext::DrawTabbedLine(const std::string& text, int x, int y, PrintFont font) const {
  const Fonts::Entry& f = (*fonts_)[font];
  QPainter* painter = device_->painter;
  painter->save();
  painter->setFont(f.font);
  painter->setPen(Qt::black);
  const QStringList segments = ToDisplay(text).split(QLatin1Char('\t'));
  // Tabs go to the next stop right of the text; past the last stop (or
  // without stops) to the next multiple of eight average character widths.
  const int defaultTab = 8 * std::max(1, f.metrics.averageCharWidth());
  const int stopCount = tabStops_ ? tabStops_->GetCount() : 0;
  int stop = 0;
  int cx = x;
  for (qsizetype i = 0; i < segments.size(); ++i) {
    if (!segments[i].isEmpty()) painter->drawText(cx, y + f.metrics.ascent(), segments[i]);
    if (i + 1 == segments.size()) break;
    // The stop index only moves forward, and a stop at or left of the text's end is passed over.
    // The default tabs count from x = 0 of the device: with a step of 80, a text ending at 130
    // continues at 160.
    int end = cx + f.metrics.horizontalAdvance(segments[i]);
    while (stop < stopCount && *tabStops_->GetAt(stop) <= end) ++stop;
    if (stop < stopCount)
      cx = *tabStops_->GetAt(stop);
    else
      cx = (end / defaultTab + 1) * defaultTab;
  }
  painter->restore();
}

bool PrintContext::PrintText(const std::string& text, int lineHeight, int wrap) {
  // This is a reference, so the positions below follow the cursor after NewPage and AdvanceY.
  const PrintRect& r = position_.rect;
  if (wrap == 0) {
    if (!Fits(lineHeight)) NewPage();
    if (IsOutputPage()) DrawTabbedLine(text, r.left, r.top, currentFont_);
    AdvanceY(lineHeight);
    return ContinueAnswer();
  }
  std::vector<std::string> lines;
  WrapText(r.left, text, lines, wrap);
  int block = static_cast<int>(lines.size()) * lineHeight;
  if (!Fits(block)) NewPage();  // the block moves to the next page as a whole
  if (IsOutputPage()) {
    for (const std::string& line : lines) {
      DrawTabbedLine(line, r.left, r.top, currentFont_);
      AdvanceY(lineHeight);
    }
  } else {
    AdvanceY(block);
  }
  return ContinueAnswer();
}

bool PrintContext::PrintLine(const std::string& text, int wrap) {
  // WrapText and DrawTabbedLine both work with currentFont_, so it is switched for the whole call
  // and then restored; otherwise lines would be wrapped for one font and drawn in another.
  PrintFont previous = currentFont_;
  currentFont_ = PrintFont::Normal;
  bool result = PrintText(text, GetLineHeight(PrintFont::Normal), wrap);
  currentFont_ = previous;
  return result;
}

bool PrintContext::PrintSectionText(const std::string& text, int wrap) {
  PrintFont previous = currentFont_;
  currentFont_ = PrintFont::Section;
  bool result = PrintText(text, GetLineHeight(PrintFont::Section), wrap);
  currentFont_ = previous;
  return result;
}

const PrintCellFont* PrintContext::SetScreenFont(const PrintCellFont* font) {
  const PrintCellFont* previous = screenFont_;
  screenFont_ = font;
  return previous;
}

int PrintContext::GetScreenPixel() const { return std::max(1, GetLineHeight(PrintFont::Normal) / 8); }

// Draws the row with the screen font's cells, or as a normal line when there is no such font or
// the device takes no pictures. Each byte fills one cell, and the bytes go to DrawCells without
// conversion.
bool PrintContext::PrintScreenLine(const std::string& text) {
  if (!screenFont_ || !pictures_) return PrintLine(text);
  const int pixel = GetScreenPixel();
  const int cellWidth = std::max(1, screenFont_->GetCellWidth()) * pixel;
  const int rowHeight = std::max(1, screenFont_->GetCellHeight()) * pixel;
  if (!Fits(rowHeight)) NewPage();
  if (IsOutputPage()) {
    const PrintRect& r = position_.rect;
    const int defaultTab = 8 * cellWidth;
    const int stopCount = tabStops_ ? tabStops_->GetCount() : 0;
    int stop = 0, x = r.left;
    size_t from = 0;
    for (;;) {
      const size_t tab = text.find('\t', from);
      const std::string segment = text.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
      if (!segment.empty()) screenFont_->DrawCells(*device_->painter, x, r.top, segment, pixel);
      if (tab == std::string::npos) break;
      const int end = x + static_cast<int>(segment.size()) * cellWidth;
      while (stop < stopCount && *tabStops_->GetAt(stop) <= end) ++stop;
      // Unlike in DrawTabbedLine, default tabs count from the left edge of the line: with cells 45
      // wide, two characters end at 90 and the next segment starts 360 from the edge.
      x = stop < stopCount ? *tabStops_->GetAt(stop) : r.left + ((end - r.left) / defaultTab + 1) * defaultTab;
      from = tab + 1;
    }
  }
  AdvanceY(rowHeight);
  return ContinueAnswer();
}

bool PrintContext::PrintLabelValue(const std::string& label, const std::string& value) {
  // An empty value takes no line at all. Otherwise mode 2 wraps a long value under its own column,
  // thanks to the two tabs.
  if (value.empty()) return true;
  return PrintLine("\t" + label + "\t:" + value, 2);
}

bool PrintContext::PrintSectionValue(const std::string& label, const std::string& value, int wrap) {
  return PrintSectionText(value.empty() ? label + "\t" : label + "\t: " + value, wrap);
}

bool PrintContext::PrintCentred(const std::string& text, PrintFont font) {
  int lineHeight = GetLineHeight(font);
  if (!Fits(lineHeight)) NewPage();
  if (IsOutputPage()) {
    const PrintRect& r = position_.rect;
    // The text is centred between the cursor's edges: with a left edge of 80, a width of 1000 and
    // a text of 300, it starts at 430.
    DrawPlainText(r.left + (r.Width() - GetTextWidth(text, font)) / 2, r.top, text, font);
  }
  AdvanceY(lineHeight);
  return ContinueAnswer();
}

bool PrintContext::PrintCentredHeading(const std::string& text) { return PrintCentred(text, PrintFont::Heading); }

bool PrintContext::PrintCentredTitle(const std::string& text) { return PrintCentred(text, PrintFont::Title); }

std::string PrintContext::FormatInt(int number) { return std::to_string(number); }

// ---- lines and pictures -----------------------------------------------------

bool PrintContext::PrintSeparator(bool draw, bool thick) {
  const int lineHeight = GetLineHeight();
  if (!Fits(lineHeight)) NewPage();
  // This comes after the page change on purpose: a separator that did not fit is left out at the
  // top of the new page and takes no room there.
  if (IsAtPageStart()) return ContinueAnswer();
  // With draw off, the line stays blank but its height is still used.
  if (IsOutputPage() && draw) {
    const PrintRect& r = position_.rect;
    if (lineDrawing_) {
      QPainter* painter = device_->painter;
      painter->save();
      if (thick) painter->setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::FlatCap));
      else painter->setPen(QPen(Qt::black, 1));
      int y = r.top + lineHeight / 2;
      painter->drawLine(r.left, y, r.right, y);
      painter->restore();
    } else {
      // A text-only printer prints on a grid of character cells.
      const std::string cell(1, thick ? '=' : '-');
      for (int i = 0, n = r.Width() / avgCharWidth_; i < n; ++i)
        DrawPlainText(r.left + i * avgCharWidth_, r.top, cell);
    }
  }
  AdvanceY(lineHeight);
  return ContinueAnswer();
}

bool PrintContext::PrintThinSeparator(bool draw) { return PrintSeparator(draw, false); }

bool PrintContext::PrintThickSeparator() { return PrintSeparator(true, true); }

void PrintContext::DrawPlainText(int x, int y, const std::string& text, PrintFont font) {
  // Callers may pass their own coordinates during a measuring pass, since nothing is drawn then.
  // The cursor is never moved here.
  if (measuring_ || text.empty()) return;
  const Fonts::Entry& f = (*fonts_)[font];
  DrawInFont(*device_->painter, f.font, x, y + f.metrics.ascent(), ToDisplay(text));
}

void PrintContext::DrawPlainTextWithin(int x, int y, int right, const std::string& text, PrintElide elide,
                                       PrintFont font) {
  if (measuring_ || text.empty()) return;
  const Fonts::Entry& f = (*fonts_)[font];
  const QString shown = f.metrics.elidedText(ToDisplay(text), elide == PrintElide::Middle ? Qt::ElideMiddle : Qt::ElideRight,
                                             std::max(0, right - x));
  if (!shown.isEmpty()) DrawInFont(*device_->painter, f.font, x, y + f.metrics.ascent(), shown);
}

void PrintContext::DrawRule(int x1, int y1, int x2, int y2) {
  if (measuring_) return;
  if (lineDrawing_) {
    QPainter* painter = device_->painter;
    painter->save();
    painter->setPen(QPen(Qt::black, 1));
    painter->drawLine(x1, y1, x2, y2);
    painter->restore();
    return;
  }
  // The text form knows only vertical and horizontal rules, with "+" at both ends. The start must
  // lie above or left of the end, or the loops draw nothing between the ends.
  if (x1 == x2) {
    const int step = std::max(1, GetLineHeight());
    DrawPlainText(x1, y1, "+");
    for (int y = y1 + step; y < y2; y += step) DrawPlainText(x1, y, "!");
    DrawPlainText(x1, y2, "+");
  } else {
    DrawPlainText(x1, y1, "+");
    for (int x = x1 + avgCharWidth_; x < x2; x += avgCharWidth_) DrawPlainText(x, y1, "-");
    DrawPlainText(x2, y1, "+");
  }
}

bool PrintContext::PrintPicture(bool rulers, int xOffset, int yOffset, int width, int height,
                                const QImage& picture) {
  // Without pictures nothing is printed, no room is used and the report goes on.
  if (!pictures_) return true;
  const int lineHeight = GetLineHeight();
  const int scaledWidth = static_cast<int>(pictureScale_ * width);
  const int scaledHeight = static_cast<int>(pictureScale_ * height);
  // The room asked for equals the advance at the end, so the two sums must be changed together.
  // The line height and the 20 pixels lie above the picture, where the top ruler has its ticks and
  // numbers.
  if (!Fits(lineHeight + scaledHeight + yOffset + 20)) NewPage();
  if (IsOutputPage()) {
    const PrintRect& r = position_.rect;
    const int top = r.top + yOffset + lineHeight + 20;
    int left = r.left + xOffset + (r.Width() - scaledWidth) / 2;
    // With rulers the picture is placed by the first tab stop instead of centred, and xOffset has
    // no effect.
    if (rulers) {
      const int32_t* firstStop = tabStops_ ? tabStops_->GetAt(0) : nullptr;
      left = r.left + (firstStop ? *firstStop : 0) - 4 * avgCharWidth_;
    }
    QPainter* painter = device_->painter;
    painter->save();
    painter->fillRect(QRect(left - 2, top - 2, scaledWidth + 2, scaledHeight + 2), Qt::white);
    if (rulers) {
      const Fonts::Entry& f = (*fonts_)[PrintFont::Normal];
      painter->setPen(QPen(Qt::black, 1));
      painter->setFont(f.font);
      painter->drawRect(QRect(left - 2, top - 2, scaledWidth + 4, scaledHeight + 4));
      // Ticks count unscaled picture pixels: at a scale of 1.5 the tick labelled 100 stands 150
      // device pixels from the left edge. A width of 640 gets ticks from 0 to 600.
      for (int p = 0; p <= width; p += 50) {  // along the top edge
        int x = left + static_cast<int>(pictureScale_ * p);
        painter->drawLine(x, top - 2, x, top - 22);
        QString label = QString::number(p);
        painter->drawText(x - f.metrics.horizontalAdvance(label) / 2, top - 22 - f.metrics.descent(), label);
      }
      for (int p = 0; p <= height; p += 50) {  // along the left edge
        int y = top + static_cast<int>(pictureScale_ * p);
        painter->drawLine(left - 2, y, left - 22, y);
        QString label = QString::number(p);
        painter->drawText(left - 22 - avgCharWidth_ / 2 - f.metrics.horizontalAdvance(label),
                          y + (f.metrics.ascent() - f.metrics.descent()) / 2, label);
      }
    }
    painter->drawImage(QRect(left, top, scaledWidth, scaledHeight), picture);
    painter->restore();
  }
  AdvanceY(yOffset + scaledHeight + lineHeight + 20);
  return ContinueAnswer();
}
