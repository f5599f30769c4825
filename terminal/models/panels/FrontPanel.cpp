/*
 * Draws the operator panel around a terminal's screen, prints its text strips and answers the
 * mouse over its keys, LEDs and labels. The constructor turns the layout into item lists that
 * drawing, printing and hit tests share. Draw paints a picture built once from those lists, leaves
 * the screen and label fields out, then fills the fields through the same text routine that
 * printing uses. Positions on the panel count from the screen's top left corner, while the print
 * rectangles are in millimetres. Tool tips and double clicks find the item under the point and
 * leave the project's data and editors to the host.
 */
#include "terminal/models/panels/FrontPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include "print/PrintContext.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/TextStrip.h"
#include "platform/CodePage.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/models/TerminalCapability.h"

namespace {

constexpr double kMmPerInch = 25.4;
constexpr const char* kDoubleClickToEdit = ". Doubleclick to edit.";
constexpr const char* kNotInUse = "Not in use";

// The text must hold exactly one %ld; the long parameter widens the callers' int numbers to match
// it. Results are cut at 63 characters.
std::string Format(const char* format, long value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

QColor ColorOf(const ColorTextProperty& color) {
  int r = 0, g = 0, b = 0;
  color.GetRGB(r, g, b);
  return QColor(r, g, b);
}

// The sign of the stored height is dropped and 0 becomes 11. A height of -13 at scale 1.5 gives
// 19.5, rounded to 20 pixels; the floor of 1 is there because Qt refuses a pixel size of 0.
QFont FontOf(const DTextStrip& strip, double fontScale) {
  FontTextProperty::LogFont log = strip.m_TextLOGFONT.GetLogFont();
  QFont font(QString::fromStdString(CodePage::AnsiToUtf8(log.faceName)));
  double height = std::abs(log.height) > 0 ? std::abs(log.height) : 11;
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(height * fontScale))));
  font.setBold(log.weight >= 600);
  font.setItalic(log.italic != 0);
  font.setUnderline(log.underline != 0);
  font.setStrikeOut(log.strikeOut != 0);
  return font;
}

double DpiOf(const QPainter& painter) {
  const QPaintDevice* device = painter.device();
  return device ? device->logicalDpiY() : 96.0;
}

// The stand-in picture: the body, the screen opening, bevelled keys, round
// LEDs and white label fields, drawn from the layout.
QImage DrawPicture(const FrontPanel& panel, int screenWidth, int screenHeight) {
  const PanelLayout& layout = panel.GetLayout();
  const double scale = layout.scale;
  // Items left of or above the screen have negative positions; adding the margins moves them into
  // the image. With a left margin of 50 and scale 2, a key at -10 starts at pixel 80.
  const double left = panel.GetLeftMargin(), top = panel.GetTopMargin();
  const PanelRect body = panel.GetBodyRect();
  const int width = static_cast<int>(std::ceil(body.Width() * scale));
  const int height = static_cast<int>(std::ceil(body.Height() * scale));
  // Painted in RGB32 because QPainter cannot paint on an 8-bit indexed image; the result is
  // converted only after painter.end(). The minimum of 1 avoids a null image.
  QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  image.fill(QColor(0x60, 0x64, 0x6c));
  QPainter painter(&image);
  auto place = [&](const PanelRect& r) {
    return QRectF((left + r.left) * scale, (top + r.top) * scale, r.Width() * scale, r.Height() * scale);
  };
  painter.setPen(QPen(QColor(0x30, 0x30, 0x34), scale));
  painter.setBrush(QColor(0x80, 0x84, 0x8c));
  painter.drawRoundedRect(QRectF(scale, scale, width - 2 * scale, height - 2 * scale), 6 * scale, 6 * scale);
  painter.fillRect(place({-2, -2, screenWidth + 2.0, screenHeight + 2.0}), QColor(0x20, 0x20, 0x20));
  painter.fillRect(place({0, 0, double(screenWidth), double(screenHeight)}), Qt::black);
  for (const FrontPanelItem& key : panel.Keys()) {
    QRectF r = place(key.rect);
    painter.fillRect(r, QColor(0xd0, 0xd0, 0xd0));
    // The bevel is an eighth of the shorter side: 3 pixels for a key of 40 by 24.
    double bevel = std::max(1.0, std::min(r.width(), r.height()) / 8);
    // The order of the three fills makes the relief: the dark one leaves a light strip at the top
    // and left, and the face then leaves a dark strip at the right and bottom.
    painter.fillRect(r.adjusted(bevel, bevel, 0, 0), QColor(0x50, 0x50, 0x50));
    painter.fillRect(r.adjusted(bevel, bevel, -bevel, -bevel), QColor(0xa8, 0xa8, 0xa8));
  }
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(QColor(0x20, 0xa0, 0x30));
  for (const FrontPanelItem& led : panel.LEDs()) painter.drawEllipse(place(led.rect));
  for (const FrontPanelItem& label : panel.Labels()) painter.fillRect(place(label.rect), Qt::white);
  painter.end();
  return image.convertToFormat(QImage::Format_Indexed8);
}

}  // namespace

// Breaks between characters, not words: where four equally wide characters fit, "ABCDEFGHIJ"
// becomes "ABCD", "EFGH" and "IJ".
std::vector<QString> BreakLineToWidth(const QString& line, double width, const QFontMetricsF& metrics) {
  std::vector<QString> pieces;
  QString rest = line;
  while (!rest.isEmpty()) {
    // The count never falls below 1, so a character wider than the whole width still gets a piece
    // of its own and the loop moves on.
    int count = rest.size();
    while (count > 1 && metrics.horizontalAdvance(rest.left(count)) > width) --count;
    pieces.push_back(rest.left(count));
    rest = rest.mid(count);
  }
  // An empty line yields one empty piece, so blank lines keep their height in the strip.
  if (pieces.empty()) pieces.emplace_back();
  return pieces;
}

FrontPanel::FrontPanel(const PanelLayout& layout, int screenWidth, int screenHeight)
    : layout_(layout), screenWidth_(screenWidth), screenHeight_(screenHeight) {
  // The two -1 values mean no linked LED and no linked key; only labels carry such links.
  for (const PanelSpot& key : layout.keys) keys_.push_back({key.number, key.rect, {}, -1, -1});
  for (const PanelSpot& led : layout.leds) leds_.push_back({led.number, led.rect, {}, -1, -1});
  for (const PanelLabelRow& label : layout.labels)
    labels_.push_back({label.number, label.rect, label.print, label.led, label.key});
  // An outline has just a print rectangle, so it is stored as the second one and the panel
  // rectangle stays empty.
  for (const PanelRect& outline : layout.outlines) outlines_.push_back({0, {}, outline, -1, -1});
}

// Uses the same margin shift as DrawPicture; if the two differed, label text would miss its white
// field. With left margin 40, left 10, scale 2 and origin 5, the result starts at 105.
QRectF FrontPanel::ToDevice(const PanelRect& rect, double scale, double originX, double originY) const {
  return QRectF((GetLeftMargin() + rect.left) * scale + originX, (GetTopMargin() + rect.top) * scale + originY,
                rect.Width() * scale, rect.Height() * scale);
}

// Where items overlap, the first in the list wins. The callers read 0 as a miss, so an item
// numbered 0 could not be hit.
int FrontPanel::HitTest(const std::vector<FrontPanelItem>& items, double x, double y) {
  for (const FrontPanelItem& item : items)
    if (item.rect.Contains(x, y)) return item.number;
  return 0;
}

// The pointer leads into labels_, so it is good only while the panel lives and the list is
// unchanged.
const FrontPanelItem* FrontPanel::FindByNumber(int number) const {
  for (const FrontPanelItem& label : labels_)
    if (label.number == number) return &label;
  return nullptr;
}

const FrontPanelItem* FrontPanel::FindLabelByLED(int led) const {
  for (const FrontPanelItem& label : labels_)
    if (label.led == led) return &label;
  return nullptr;
}

const FrontPanelItem* FrontPanel::FindLabelByKey(int key) const {
  for (const FrontPanelItem& label : labels_)
    if (label.key == key) return &label;
  return nullptr;
}

// Only the right and bottom edges grow. The left and top must stay at minus the margins, since
// ToDevice takes that corner as the picture's origin. A screen 320 wide with a right margin of 40
// ends at 360; a key ending at 370 moves that to 376.
PanelRect FrontPanel::GetBodyRect() const {
  PanelRect body{-GetLeftMargin(), -GetTopMargin(), screenWidth_ + GetRightMargin(),
                 screenHeight_ + GetBottomMargin()};
  // The body's rounded edge and a little metal around a key or field that
  // the margins alone would cut.
  constexpr double kRim = 6;
  for (const std::vector<FrontPanelItem>* items : {&keys_, &leds_, &labels_})
    for (const FrontPanelItem& item : *items) {
      body.right = std::max(body.right, item.rect.right + kRim);
      body.bottom = std::max(body.bottom, item.rect.bottom + kRim);
    }
  return body;
}

const QImage& FrontPanel::LoadPicture() {
  // Drawn at the first request and then kept, so later calls cost nothing.
  if (picture_.isNull()) picture_ = DrawPicture(*this, screenWidth_, screenHeight_);
  return picture_;
}

QRectF FrontPanel::PictureTarget(double scale, double originX, double originY) {
  const QImage& picture = LoadPicture();
  // Dividing by the layout's scale takes out the picture's own resolution: 800 pixels drawn at
  // layout scale 2 cover 600 at scale 1.5.
  return QRectF(originX, originY, picture.width() * scale / layout_.scale, picture.height() * scale / layout_.scale);
}

// Keeps one size only. A call with another size replaces the image behind the reference returned
// before.
const QImage& FrontPanel::ScaledPicture(const QSize& size) {
  if (scaled_.size() != size) {
    // Nearest pixels, as a painter without smoothing scales: at the editor's
    // whole zooms every picture pixel becomes a square of them.
    scaled_ = LoadPicture().convertToFormat(QImage::Format_RGB32).scaled(size, Qt::IgnoreAspectRatio,
                                                                          Qt::FastTransformation);
  }
  return scaled_;
}

bool FrontPanel::GetPictureSize(double& width, double& height) const {
  // Being const, this does not load the picture: before LoadPicture has run it returns false and
  // leaves both values as they were.
  if (picture_.isNull()) return false;
  width = double(picture_.width()) / layout_.scale;
  height = double(picture_.height()) / layout_.scale;
  return true;
}

void FrontPanel::Draw(QPainter& painter, const QRectF& clip, double scale, double originX, double originY,
                      const DTextStripContainer* strips) {
  painter.save();
  const QRectF target = PictureTarget(scale, originX, originY);
  const QImage& picture = ScaledPicture(target.size().toSize());
  // The screen and the label fields are drawn by others: keep them out.
  QRegion region(clip.toAlignedRect());
  // toAlignedRect rounds outwards, so pixels only partly covered by the screen are kept out as
  // well.
  region -= QRegion(ToDevice({0, 0, double(screenWidth_), double(screenHeight_)}, scale, originX, originY).toAlignedRect());
  for (const FrontPanelItem& label : labels_)
    region -= QRegion(ToDevice(label.rect, scale, originX, originY).toAlignedRect());
  painter.setClipRegion(region);
  painter.drawImage(target.topLeft(), picture);
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.setBrush(Qt::NoBrush);
  // Where the visible area reaches past the picture, black lines close its right and bottom edges.
  if (target.right() < clip.right() || target.bottom() < clip.bottom()) {
    painter.setPen(Qt::black);
    painter.drawLine(target.topRight(), target.bottomRight());
    painter.drawLine(target.bottomLeft(), target.bottomRight());
  }
  // The clip must go before the labels are drawn, because it shuts out the very fields they fill.
  painter.restore();
  const double dpi = DpiOf(painter);
  for (const FrontPanelItem& label : labels_) {
    QRectF rect = ToDevice(label.rect, scale, originX, originY);
    if (!rect.intersects(clip) || rect == clip) continue;
    double printHeight = label.second.Height();
    // The ratio of the field's height on the device to its printed height. At 96 dpi a strip
    // printed 25.4 mm high takes 96 pixels; in a field 48 pixels high its font is halved.
    double fontScale = printHeight > 0 ? kMmPerInch * rect.height() / (dpi * printHeight) : 1;
    DrawLabel(painter, rect, label, fontScale, false, strips);
  }
}

void FrontPanel::DrawLabel(QPainter& painter, const QRectF& rect, const FrontPanelItem& label, double fontScale,
                           bool frame, const DTextStripContainer* strips) const {
  DrawStripText(painter, rect, label, fontScale, frame, false, strips);
}

void FrontPanel::DrawStripText(QPainter& painter, const QRectF& rectIn, const FrontPanelItem& label,
                               double fontScale, bool frame, bool rotated,
                               const DTextStripContainer* strips) const {
  // Without a container or a strip of this number, only a black rectangle is drawn.
  const DTextStrip* strip = strips ? strips->FindNumberedChild(static_cast<uint32_t>(label.number)) : nullptr;
  painter.save();
  if (!strip) {
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rectIn);
    painter.restore();
    return;
  }
  QRectF rect = rectIn;
  if (frame) {
    double mm = DpiOf(painter) / kMmPerInch;
    // The frame adds one millimetre on each side, and the text is laid out in the widened
    // rectangle.
    rect.adjust(-mm, -mm, mm, mm);
  }
  const QColor background = ColorOf(strip->m_ColorBg);
  painter.setPen(QPen(background));
  painter.setBrush(background);
  painter.drawRect(rect);
  painter.setPen(ColorOf(strip->m_ColorText));
  painter.setBackground(background);
  QFont font = FontOf(*strip, fontScale);
  painter.setFont(font);
  // Intersecting keeps the clip the caller set. This comes before the rotation because rect is in
  // the unrotated coordinates.
  painter.setClipRect(rect, Qt::IntersectClip);
  // Turned strips lay their lines out along the rotated axes.
  QRectF box = rect;
  if (rotated) {
    // With the origin at the top right corner and a clockwise quarter turn, x runs down the strip
    // and y runs to the left. A strip 30 wide and 100 high thus gets a box 100 wide and 30 high.
    painter.translate(rect.right(), rect.top());
    painter.rotate(90);
    box = QRectF(0, 0, rect.height(), rect.width());
  }
  // Measured for the painter's own device, so that line breaks fit its resolution on screen and
  // printer alike.
  QFontMetricsF metrics(font, painter.device());
  std::vector<QString> lines;
  // Carriage returns go first, so that CR LF pairs and single LFs both split into clean lines.
  const QString text = QString::fromStdString(CodePage::AnsiToUtf8(strip->m_Text.Get())).remove(QChar('\r'));
  for (const QString& line : text.split(QChar('\n')))
    for (QString& piece : BreakLineToWidth(line, box.width(), metrics)) lines.push_back(std::move(piece));
  const double lineHeight = metrics.height();
  const double total = lineHeight * lines.size();
  double y = box.top();
  // 2 centres the block, 3 puts it at the bottom, other values leave it at the top. Three lines of
  // 20 in a box of 100 start 20 down when centred; a block that is too high is clipped.
  switch (strip->m_VertAdjust.GetValue()) {
    case 2: y = box.top() + (box.height() - total) / 2; break;
    case 3: y = box.bottom() - total; break;
    default: break;
  }
  // Right alignment is the fallback; only 1 and 3 change it.
  Qt::Alignment horizontal = Qt::AlignRight;
  switch (strip->m_Adjust.GetValue()) {
    case 1: horizontal = Qt::AlignLeft; break;
    case 3: horizontal = Qt::AlignHCenter; break;
    default: break;
  }
  for (const QString& line : lines) {
    painter.drawText(QRectF(box.left(), y, box.width(), lineHeight), horizontal | Qt::AlignTop, line);
    y += lineHeight;
  }
  painter.restore();
}

double FrontPanel::PrintStrips(QPainter& painter, bool repeat, const DTextStripContainer* strips) const {
  return PrintCopies(painter, repeat, layout_.verticalStrips, strips);
}

double FrontPanel::PrintCopies(QPainter& painter, bool repeat, bool vertical,
                               const DTextStripContainer* strips) const {
  if (labels_.empty() && outlines_.empty()) return 0;
  // Device pixels per millimetre, for turning the layout's print rectangles into positions on the
  // page.
  const double px = DpiOf(painter) / kMmPerInch;
  auto toDevice = [px](const PanelRect& mm) {
    return QRectF(mm.left * px, mm.top * px, mm.Width() * px, mm.Height() * px);
  };
  struct Placed {
    QRectF rect;
    const FrontPanelItem* label;
  };
  std::vector<Placed> placed;
  // Offsets in millimetres: labels start 20 lower, and also 37 further right when the strips are
  // not vertical.
  const double down = 20, right = vertical ? 0 : 37;
  for (const FrontPanelItem& label : labels_) {
    const PanelRect& r = label.second;
    placed.push_back({toDevice({r.left + right, r.top + down, r.right + right, r.bottom + down}), &label});
  }
  double lowestOutline = 0;
  for (const FrontPanelItem& outline : outlines_) {
    PanelRect r = outline.second;
    r.top += down;
    // An outline that is not vertical gets a fixed height of 257 mm, whatever its own bottom says:
    // with top 0 it runs from 20 to 277.
    r.bottom = vertical ? r.bottom + down : r.top + 257;
    placed.push_back({toDevice(r), nullptr});
    lowestOutline = std::max(lowestOutline, placed.back().rect.bottom());
  }
  QRectF extent;
  for (const Placed& p : placed) extent = extent.united(p.rect);
  const QPaintDevice* device = painter.device();
  const double pageWidth = device ? device->width() : extent.right();
  const double pageHeight = device ? device->height() : extent.bottom();
  // The gap of 40 between copies is in device pixels, not millimetres.
  const double step = (vertical ? extent.height() : extent.width()) + 40;
  double lowest = 0;
  for (int copy = 0;; ++copy) {
    const double offset = copy * step;
    for (const Placed& p : placed) {
      QRectF rect = vertical ? p.rect.translated(0, offset) : p.rect.translated(offset, 0);
      if (p.label) {
        DrawLabel(painter, rect, *p.label, 1, true, strips);
      } else {
        painter.save();
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
        painter.restore();
      }
      lowest = std::max(lowest, rect.bottom());
    }
    const double next = offset + step;
    // The first copy is printed even if it does not fit; another follows only if it fits whole. An
    // extent from 100 to 500 gives a step of 440, so a page 1000 wide takes two copies: the second
    // ends at 940, a third would end at 1380.
    const bool fits = vertical ? extent.bottom() + next <= pageHeight : extent.right() + next <= pageWidth;
    if (!repeat || !fits) break;
  }
  // A position in device pixels. Copies side by side do not reach lower, so the outlines' bottom
  // is used there; it is 0 for a layout without outlines.
  return vertical ? lowest : lowestOutline;
}

// LEDs are tried before keys and keys before labels, so a label lying on a key gets the key's tip.
// The tip is cleared first and stays empty when false is returned.
bool FrontPanel::GetToolTip(FrontPanelHost& host, double x, double y, PanelToolTip& tip) const {
  tip = {};
  if (int led = HitTestLED(x, y)) {
    std::optional<std::string> text = host.FindLED(led);
    tip.led = led;
    tip.text = Format("LED %ld: ", led) + (text && !text->empty() ? *text : kNotInUse) + kDoubleClickToEdit;
    return true;
  }
  if (int key = HitTestKey(x, y)) {
    std::optional<FrontPanelHost::KeyInfo> local = host.FindLocalKey(key);
    // The global key is asked for only when there is no local one, which hides it.
    std::optional<FrontPanelHost::KeyInfo> global = local ? std::nullopt : host.FindGlobalKey(key);
    const FrontPanelHost::KeyInfo* info = local ? &*local : global ? &*global : nullptr;
    tip.key = key;
    tip.text = local ? "Local key " : global ? "Global key " : "";
    // With neither key defined there is no prefix, and key 3 reads "F3: Not in use. Doubleclick to
    // edit."
    tip.text += Format("F%ld: ", key) + (info && !info->functionText.empty() ? info->functionText : kNotInUse);
    if (info && info->function == 1) tip.text += " " + info->signalText;
    // Function 11 is the one whose jumpBlock counts; the tip then names the target block or says
    // that it does not exist.
    if (info && info->function == 11) {
      tip.text += " to ";
      if (std::optional<FrontPanelHost::BlockInfo> block = host.FindBlock(info->jumpBlock)) {
        static constexpr const char* kKinds[] = {" system block", " graphic block", " text block"};
        // Kinds count from 1 and the table from 0: kind 2 gives " graphic block", while 0 or 4
        // gives "Unknown block".
        const char* kind = block->kind >= 1 && block->kind <= 3 ? kKinds[block->kind - 1] : "Unknown block";
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%s %u - ", kind, block->number);
        tip.text += buffer + CodePage::OemToAnsi(block->name);
      } else {
        tip.text += Format("nonexisting block %ld", info->jumpBlock);
      }
    }
    tip.text += kDoubleClickToEdit;
    return true;
  }
  if (int label = HitTestLabel(x, y)) {
    tip.label = label;
    tip.text = "Text strip. Double click to edit.";
    return true;
  }
  return false;
}

// True means that the click was passed on to an editor; false means that nothing was hit or
// chosen.
bool FrontPanel::OnDoubleClick(FrontPanelHost& host, double x, double y) const {
  if (int led = HitTestLED(x, y)) {
    if (host.FindLED(led)) host.OpenLED(led);
    else host.CreateLED(led);
    return true;
  }
  // Looked up before the key, because the key branch must know whether a text strip can be offered
  // too.
  const int label = HitTestLabel(x, y);
  if (int key = HitTestKey(x, y)) {
    if (host.FindLocalKey(key)) {
      host.OpenLocalKey(key);
      return true;
    }
    const bool global = host.FindGlobalKey(key).has_value();
    // A local key, or a global key that is not an on-screen key, opens at once; the other cases go
    // to the host's choice.
    if (global && !host.IsOnScreenKey(key)) {
      host.OpenGlobalKey(key);
      return true;
    }
    // For an undefined key 5 on label 12, the host is asked with true; choosing the text strip
    // opens 12, choosing the global key creates 5.
    switch (host.ChooseKeyEditor(key, label != 0)) {
      case FrontPanelHost::KeyChoice::Local: host.OpenLocalKey(key); return true;
      case FrontPanelHost::KeyChoice::Global:
        if (global) host.OpenGlobalKey(key);
        else host.CreateGlobalKey(key);
        return true;
      case FrontPanelHost::KeyChoice::TextStrip:
        // Without a label under the point there is no strip to open, so the choice has no effect.
        if (label == 0) return false;
        host.OpenTextStrip(label);
        return true;
      case FrontPanelHost::KeyChoice::None: return false;
    }
    return false;
  }
  if (label) {
    host.OpenTextStrip(label);
    return true;
  }
  return false;
}

