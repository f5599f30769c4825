/*
 * Paints a bar of push buttons into an off-screen image and turns mouse input into commands for
 * the owner. LoadBitmap recolours the glyph strip to the palette, SetButtons or SetButtonInfo
 * fills the entries, and GetItemRect derives the positions that both painting and hit testing use.
 * A press records the button in captured_, moves show it up or down, and a release over it runs
 * the command. The owner is asked for a command's state before a press and before and after a
 * release. Palette changes rebuild the shared colours and the recoloured strip.
 */
#include "ui/OldToolBar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>

ToolBarGlobalData& ToolBarGlobalData::Get() {
  // The palette is read on the first call; later changes arrive through changeEvent.
  static ToolBarGlobalData data = [] {
    ToolBarGlobalData d;
    d.UpdateSysColors();
    return d;
  }();
  return data;
}

void ToolBarGlobalData::UpdateSysColors() {
  const QPalette pal = QApplication::palette();
  // Held as 8-bit colours, as the pixels of the bars are.
  face = QColor(pal.color(QPalette::Button).rgb());
  shadow = QColor(pal.color(QPalette::Dark).rgb());
  highlight = QColor(pal.color(QPalette::Light).rgb());
  text = QColor(pal.color(QPalette::ButtonText).rgb());
  frame = QColor(pal.color(QPalette::Shadow).rgb());
}

namespace {

const ToolBarGlobalData& Colors() { return ToolBarGlobalData::Get(); }

// Clips to the image, so callers may pass rectangles that stick out. The image must have 32-bit
// pixels, because its lines are written as QRgb.
void FillRect(QImage& img, int x, int y, int w, int h, const QColor& c) {
  const QRgb rgb = c.rgb();
  for (int yy = std::max(0, y); yy < std::min(img.height(), y + h); ++yy) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(yy));
    for (int xx = std::max(0, x); xx < std::min(img.width(), x + w); ++xx) line[xx] = rgb;
  }
}

// A rectangle's outline: top and left in one colour, bottom and right in
// the other.
void Draw3dRect(QImage& img, int x, int y, int w, int h, const QColor& topLeft, const QColor& bottomRight) {
  // The top and left lines stop one pixel short, so the top right and bottom left corners take the
  // bottomRight colour. For a width of 23 the top line covers offsets 0 to 21 and the right line
  // is at 22.
  FillRect(img, x, y, w - 1, 1, topLeft);
  FillRect(img, x, y, 1, h - 1, topLeft);
  FillRect(img, x + w - 1, y, 1, h, bottomRight);
  FillRect(img, x, y + h - 1, w, 1, bottomRight);
}

}  // namespace

COldToolBar::COldToolBar(QWidget* parent) : QWidget(parent) {
  // The picture covers the whole widget, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Moves must arrive with no button down too: that is how mouseMoveEvent notices a release that
  // went elsewhere.
  setMouseTracking(true);
}

COldToolBar::~COldToolBar() = default;

bool COldToolBar::Create(QWidget* parent, uint32_t style, int id) {
  style_ = style;
  if (id == kStandardToolBarId) style_ |= kBarHideInPlace;
  if (parent && parent != parentWidget()) setParent(parent);
  setObjectName(QString::number(id));
  setCursor(Qt::ArrowCursor);
  return true;
}

void COldToolBar::SetSizes(QSize button, QSize image) {
  button_ = button;
  image_ = image;
  updateGeometry();
  update();
}

bool COldToolBar::LoadBitmap(const QImage& strip) {
  // Both pictures are dropped first, so after a null strip DoPaint draws the background without
  // buttons.
  source_ = QImage();
  well_ = QImage();
  if (strip.isNull()) return false;
  source_ = strip;
  QImage indexed = strip.format() == QImage::Format_Indexed8 ? strip : strip.convertToFormat(QImage::Format_Indexed8);
  QList<QRgb> table = indexed.colorTable();
  const ToolBarGlobalData& c = Colors();
  for (int i = 0; i < std::min<int>(16, table.size()); ++i) {
    // The mask drops the alpha byte, so the comparison is on the colour alone.
    switch (table[i] & 0xFFFFFF) {
      case 0x000000: table[i] = c.text.rgb(); break;
      case 0x808080: table[i] = c.shadow.rgb(); break;
      case 0xC0C0C0: table[i] = c.face.rgb(); break;
      case 0xFFFFFF: table[i] = c.highlight.rgb(); break;
      default: break;
    }
  }
  indexed.setColorTable(table);
  // In this format the pixels are opaque, like the values of QColor::rgb, so Mask can compare them
  // with the face and highlight colours directly.
  well_ = indexed.convertToFormat(QImage::Format_RGB32);
  update();
  return true;
}

// Glyphs are numbered over the buttons alone; separators use none. Ids 5, 0, 7 give glyph 0, a
// separator 8 wide (gap 8 plus twice the shared border 0) and glyph 1. A negative count changes
// nothing.
bool COldToolBar::SetButtons(const uint32_t* ids, int count) {
  if (count < 0) return false;
  buttons_.assign(static_cast<size_t>(count), ToolBarButton{});
  if (ids) {
    int image = 0;
    for (int i = 0; i < count; ++i) {
      ToolBarButton& b = buttons_[static_cast<size_t>(i)];
      b.id = ids[i];
      if (b.id) {
        b.image = image++;
      } else {
        b.style = kTbSeparator;
        b.image = gap_ + 2 * sharedX_;
      }
    }
  }
  updateGeometry();
  update();
  return true;
}

void COldToolBar::SetButtonInfo(int index, uint32_t id, uint32_t style, int image) {
  if (index < 0 || index >= GetCount()) return;
  buttons_[static_cast<size_t>(index)] = {id, style, image};
  update(GetItemRect(index));
}

void COldToolBar::SetButtonStyle(int index, uint32_t style) {
  if (index < 0 || index >= GetCount()) return;
  ToolBarButton& b = buttons_[static_cast<size_t>(index)];
  // Unchanged styles cause no repaint, which keeps repeated state updates from redrawing the bar.
  if (b.style == style) return;
  b.style = style;
  update(GetItemRect(index));
}

// Gives the first match or -1. Separators made by SetButtons have id 0, so a search for 0 finds
// the first of them.
int COldToolBar::CommandToIndex(uint32_t id) const {
  for (int i = 0; i < GetCount(); ++i)
    if (buttons_[static_cast<size_t>(i)].id == id) return i;
  return -1;
}

int COldToolBar::Extent(const ToolBarButton& b) const {
  if (b.style & kTbSeparator) return b.image;
  // A bar whose style is still 0 is laid out as horizontal, here and in the position and hit
  // tests.
  return IsHorizontal() || !style_ ? button_.width() : button_.height();
}

// The index must be valid. Positions add up the extents before it, less the shared border: with
// the default sizes a button, an 8-wide separator and a button start at 2, 25 and 33.
QRect COldToolBar::GetItemRect(int index) const {
  const bool horizontal = IsHorizontal() || !style_;
  int at = horizontal ? leftBorder_ : topBorder_;
  for (int i = 0; i < index; ++i) at += Extent(buttons_[static_cast<size_t>(i)]) - (horizontal ? sharedX_ : sharedY_);
  const int extent = Extent(buttons_[static_cast<size_t>(index)]);
  return horizontal ? QRect(at, topBorder_, extent, button_.height()) : QRect(leftBorder_, at, button_.width(), extent);
}

// Gives -1 outside the row of buttons and over a separator, so a separator is never captured.
int COldToolBar::HitTest(QPoint p) const {
  const bool horizontal = IsHorizontal() || !style_;
  const int across = horizontal ? p.y() - topBorder_ : p.x() - leftBorder_;
  if (across < 0 || across >= (horizontal ? button_.height() : button_.width())) return -1;
  for (int i = 0; i < GetCount(); ++i) {
    if (buttons_[static_cast<size_t>(i)].style & kTbSeparator) continue;
    if (GetItemRect(i).contains(p)) return i;
  }
  return -1;
}

QSize COldToolBar::CalcFixedLayout(bool stretch, bool horizontal) const {
  const int shared = horizontal ? sharedX_ : sharedY_;
  int length = 0;
  for (const ToolBarButton& b : buttons_) length += Extent(b) - shared;
  // The loop took off one shared border too many, since n entries have n - 1 joints, so one is
  // added back. A horizontal bar with default sizes, two buttons and an 8-wide separator is 23 + 8
  // + 23 + 4 = 58 long and 22 + 6 = 28 thick.
  length += shared + (horizontal ? leftBorder_ + rightBorder_ : topBorder_ + bottomBorder_);
  const int thickness =
      horizontal ? button_.height() + topBorder_ + bottomBorder_ : button_.width() + leftBorder_ + rightBorder_;
  if (stretch) length = horizontal ? width() : height();
  return horizontal ? QSize(length, thickness) : QSize(thickness, length);
}

void COldToolBar::OnUpdateCmdUI() {
  for (int i = 0; i < GetCount(); ++i)
    if (!(buttons_[static_cast<size_t>(i)].style & kTbSeparator)) UpdateButton(i);
}

// Works on a copy of the style and stores it through SetButtonStyle, so just a real change
// repaints. The pressed bit is left alone, so an update during a hold does not pop the button up.
// Without an owner nothing changes.
void COldToolBar::UpdateButton(int index) {
  if (!owner_ || index < 0 || index >= GetCount()) return;
  uint32_t style = buttons_[static_cast<size_t>(index)].style;
  CommandState s;
  const bool handled = owner_->UpdateToolBarCommand(static_cast<int>(buttons_[static_cast<size_t>(index)].id), s);
  // A command nobody handles is disabled, as in the menus.
  if (handled && s.enabled && !s.notInBuild)
    style &= ~kTbDisabled;
  else
    style |= kTbDisabled;
  if (handled && (s.checkable || s.checked)) {
    style &= ~(kTbChecked | kTbIndeterminate);
    style |= kTbCheckBox;
    if (s.checked) style |= kTbChecked;
  }
  SetButtonStyle(index, style);
}

// One flag for each pixel of the button size less 2 each way, 21 x 20 for 23 x 22. True means
// background: the face colour, with highlightPass also the highlight colour, and whatever the
// glyph does not cover. ox and oy place the glyph within the mask.
std::vector<bool> COldToolBar::Mask(int image, int ox, int oy, bool highlightPass, bool shadowPass) const {
  const int mw = button_.width() - 2, mh = button_.height() - 2;
  std::vector<bool> mask(static_cast<size_t>(std::max(0, mw * mh)), true);
  const QRgb face = Colors().face.rgb(), light = Colors().highlight.rgb();
  for (int py = 0; py < image_.height(); ++py) {
    for (int px = 0; px < image_.width(); ++px) {
      const int mx = ox + px, my = oy + py;
      if (mx < 0 || my < 0 || mx >= mw || my >= mh) continue;
      const int sx = image * image_.width() + px;
      // Pixels beyond the strip count as face, so a glyph index past its end gives plain
      // background.
      const QRgb c = sx < well_.width() && py < well_.height() ? well_.pixel(sx, py) : face;
      mask[static_cast<size_t>(my * mw + mx)] = c == face || (highlightPass && c == light);
    }
  }
  if (shadowPass) {
    // The unset glyph area grows one pixel down and right: a glyph pixel at (4, 4) also clears (5,
    // 5). It reads from a copy, because reading the mask being changed would spread the growth
    // along the whole diagonal.
    const std::vector<bool> old = mask;
    for (int y = 0; y < mh - 3; ++y)
      for (int x = 0; x < mw - 3; ++x)
        mask[static_cast<size_t>((y + 1) * mw + x + 1)] =
            old[static_cast<size_t>((y + 1) * mw + x + 1)] && old[static_cast<size_t>(y * mw + x)];
  }
  return mask;
}

void COldToolBar::Apply(const std::vector<bool>& mask, QImage& target, int x, int y, int w, int h, bool whereSet,
                        const QColor* solid) const {
  const int mw = button_.width() - 2, mh = button_.height() - 2;
  const QRgb face = Colors().face.rgb(), light = Colors().highlight.rgb();
  for (int my = 0; my < std::min(h, mh); ++my) {
    for (int mx = 0; mx < std::min(w, mw); ++mx) {
      if (mask[static_cast<size_t>(my * mw + mx)] != whereSet) continue;
      const int tx = x + mx, ty = y + my;
      if (tx < 0 || ty < 0 || tx >= target.width() || ty >= target.height()) continue;
      // The dither: a one-pixel checkerboard fixed to the bar.
      target.setPixel(tx, ty, solid ? solid->rgb() : ((tx + ty) % 2 == 0 ? light : face));
    }
  }
}

// Paints in layers: face, edges, glyph, then embossing and dither. With default sizes the glyph
// starts at (3, 3), and at (4, 4) when checked or pressed, so it seems to move with the button.
void COldToolBar::DrawButton(QImage& canvas, int x, int y, int image, uint32_t style) const {
  const ToolBarGlobalData& c = Colors();
  const int w = button_.width(), h = button_.height();
  FillRect(canvas, x, y, w, h, c.face);
  int ox = (w - image_.width() - 1) / 2, oy = (h - image_.height()) / 2;
  if (style & (kTbChecked | kTbPressed)) {
    Draw3dRect(canvas, x, y, w, h, c.frame, c.highlight);
    Draw3dRect(canvas, x + 1, y + 1, w - 2, h - 2, c.shadow, c.face);
    ++ox;
    ++oy;
  } else {
    Draw3dRect(canvas, x, y, w, h, c.highlight, c.frame);
    Draw3dRect(canvas, x + 1, y + 1, w - 2, h - 2, c.face, c.shadow);
  }
  // A disabled button gets no glyph here, just the embossed shape below. A pressed one is finished
  // at this point, without dither.
  if ((style & kTbPressed) || !(style & kTbDisabled)) {
    QPainter p(&canvas);
    p.drawImage(QPoint(x + ox, y + oy), well_, QRect(image * image_.width(), 0, image_.width(), image_.height()));
    if (style & kTbPressed) return;
  }
  const bool disabled = style & kTbDisabled;
  if (disabled || (style & kTbIndeterminate)) {
    const std::vector<bool> mask = Mask(image, ox, oy, true, false);
    // The highlight copy lies one pixel down and right and must be painted first, so that the
    // shadow copy covers it where they overlap.
    if (disabled) Apply(mask, canvas, x + 1, y + 1, w - 2, h - 2, false, &c.highlight);
    Apply(mask, canvas, x, y, w - 2, h - 2, false, &c.shadow);
  }
  if (style & (kTbChecked | kTbIndeterminate)) {
    const int bx = c.borderX, by = c.borderY;
    // The mask's origin is moved by the border, 2 pixels, to match the target at x + bx. Only
    // background pixels are dithered, so the glyph stays. When disabled, the widened glyph area
    // also spares the highlight edge of the embossing.
    const std::vector<bool> mask = Mask(image, ox - bx, oy - by, true, disabled);
    const int d = 2 * bx;
    Apply(mask, canvas, x + bx, y + by, w - d, h - d, true, nullptr);
  }
}

void COldToolBar::DrawBorders(QImage& canvas) { FillRect(canvas, 0, 0, canvas.width(), canvas.height(), Colors().face); }

void COldToolBar::DoPaint(QImage& canvas) {
  // Must come first: Render hands over an image with uninitialised pixels, and this fills all of
  // them.
  DrawBorders(canvas);
  if (well_.isNull()) return;
  for (int i = 0; i < GetCount(); ++i) {
    const ToolBarButton& b = buttons_[static_cast<size_t>(i)];
    if (b.style & kTbSeparator) continue;
    const QRect r = GetItemRect(i);
    DrawButton(canvas, r.x(), r.y(), b.image, b.style);
  }
}

QImage COldToolBar::Render() {
  QImage canvas(size(), QImage::Format_RGB32);
  DoPaint(canvas);
  return canvas;
}

void COldToolBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, Render());
}

void COldToolBar::Prompt(int id) {
  if (owner_) owner_->SetMessageString(id);
}

// captured_ is the held button's index or -1, while capture_ tells whether the mouse is still held
// for it. The state is asked afresh before the button goes down, and a disabled button takes the
// press without any effect.
void COldToolBar::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  // A button still held here lost its release somewhere else.
  if (captured_ >= 0) LoseCapture();
  captured_ = HitTest(e->position().toPoint());
  if (captured_ < 0) return QWidget::mousePressEvent(e);
  UpdateButton(captured_);
  ToolBarButton& b = buttons_[static_cast<size_t>(captured_)];
  if (b.style & kTbDisabled) {
    captured_ = -1;
    return;
  }
  SetButtonStyle(captured_, b.style | kTbPressed);
  repaint();
  capture_ = true;
  Prompt(static_cast<int>(b.id));
}

void COldToolBar::mouseMoveEvent(QMouseEvent* e) {
  if (captured_ >= 0) {
    // A move without the left button down: the release went to another
    // window (a popup took the mouse).
    if (capture_ && !(e->buttons() & Qt::LeftButton)) capture_ = false;
    if (capture_) {
      const uint32_t style = buttons_[static_cast<size_t>(captured_)].style;
      const bool over = HitTest(e->position().toPoint()) == captured_;
      // Sliding off the held button shows it up and sliding back shows it down again; it stays
      // captured meanwhile.
      SetButtonStyle(captured_, over ? style | kTbPressed : style & ~kTbPressed);
      repaint();
    } else {
      LoseCapture();
    }
  }
  QWidget::mouseMoveEvent(e);
}

void COldToolBar::mouseReleaseEvent(QMouseEvent* e) {
  if (captured_ < 0 || e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
  const int index = captured_;
  uint32_t style = buttons_[static_cast<size_t>(index)].style & ~kTbPressed;
  int command = 0;
  const bool held = capture_;
  capture_ = false;
  if (held && HitTest(e->position().toPoint()) == index) {
    // The command may have become unavailable during the hold, so its state is asked again before
    // it is sent.
    UpdateButton(index);
    style = buttons_[static_cast<size_t>(index)].style & ~kTbPressed;
    if (!(style & kTbDisabled)) {
      command = static_cast<int>(buttons_[static_cast<size_t>(index)].id);
      if (style & kTbCheckBox) {
        // An indeterminate check box becomes checked; otherwise a click toggles it.
        if (style & kTbIndeterminate)
          style = (style & ~kTbIndeterminate) | kTbChecked;
        else
          style ^= kTbChecked;
      }
    }
  }
  Prompt(kIdlePromptId);
  // Cleared before the command runs. If the command opens a dialog, the deactivation calls
  // CancelMode, which then finds nothing captured and leaves the button shown pressed.
  captured_ = -1;
  // The command runs while the button still shows pressed; the command may
  // close the window that holds the bar.
  if (command && owner_) {
    const QPointer<COldToolBar> alive(this);
    owner_->OnToolBarCommand(command);
    // The bar may be deleted by now, or its entries replaced by fewer, so neither members nor the
    // index may be used before this test.
    if (!alive || index >= GetCount()) return;
  }
  // Releases the button with its toggled check state; UpdateButton then lets the owner's answer
  // overrule it.
  SetButtonStyle(index, style);
  UpdateButton(index);
  repaint();
}

// Unlike LoseCapture it leaves the owner's prompt alone. Calling it with nothing held is harmless.
void COldToolBar::CancelMode() {
  capture_ = false;
  if (captured_ < 0) return;
  SetButtonStyle(captured_, buttons_[static_cast<size_t>(captured_)].style & ~kTbPressed);
  captured_ = -1;
  update();
}

void COldToolBar::LoseCapture() {
  // The index is copied and the capture cleared before the owner is called, so a call back into
  // the bar finds no button held.
  const int index = captured_;
  capture_ = false;
  captured_ = -1;
  Prompt(kIdlePromptId);
  if (index < 0 || index >= GetCount()) return;
  SetButtonStyle(index, buttons_[static_cast<size_t>(index)].style & ~kTbPressed);
  repaint();
}

void COldToolBar::hideEvent(QHideEvent* e) {
  CancelMode();
  QWidget::hideEvent(e);
}

bool COldToolBar::event(QEvent* e) {
  // ... and from one that a dialog or another window makes inactive.
  if (e->type() == QEvent::WindowDeactivate) CancelMode();
  return QWidget::event(e);
}

void COldToolBar::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // The window system takes the mouse from a disabled window.
  if (e->type() == QEvent::EnabledChange && !isEnabled()) CancelMode();
  if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ApplicationPaletteChange) {
    ToolBarGlobalData::Get().UpdateSysColors();
    // Recolouring starts from the original strip, because the recoloured one no longer tells which
    // pixels were black, grey or white. A copy is passed since LoadBitmap clears source_ before it
    // reads its argument.
    if (!source_.isNull()) LoadBitmap(QImage(source_));
  }
}
