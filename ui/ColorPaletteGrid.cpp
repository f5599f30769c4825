/*
 * Lets the user pick a colour number and hands it back through the dialog registry. The registered
 * runner builds the dialog, which clones the caller's colour; the grid edits that clone through a
 * borrowed pointer. A mouse press in a cell sets the number and the release sends
 * kSelectedNewColor to the dialog, which then ends as OK. Space sets the number under the keyboard
 * cursor without closing. On OK the runner copies the number and the modified mark into the
 * caller's request.
 */
#include "ui/ColorPaletteGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/ColorButton.h"
#include "ui/DialogRegistry.h"

namespace {

constexpr ControlSpec kColorSelectionControls[] = {
    {1, ControlKind::DefPushButton, "OK", 17, 48, 50, 14, kStyleHidden},
    {2, ControlKind::PushButton, "Cancel", 83, 48, 50, 14, kStyleHidden},
};
// Init replaces this size with one taken from the grid.
const DialogTemplate kColorSelectionTemplate{CDiaColorSelection::kTemplateId, "Color Selection", 151, 68,
                                             kColorSelectionControls, "MS Sans Serif", 8};

}  // namespace

// A number outside the grid, such as kNoColor, leaves no cell sunken; the first arrow key's
// remainder brings the cursor into range.
CColorPaletteGrid::CColorPaletteGrid(ColorProperty* color, QWidget* parent)
    : QWidget(parent), color_(color), cursor_(static_cast<int>(color->Get())) {
  count_ = static_cast<int>(color->GetHighestColor()) + 1;
  if (count_ == 256) count_ = 252;
  columns_ = count_ == 2 ? 2 : count_ == 16 ? 8 : 16;
  // Rounds up for a partly filled last row: 252 cells in 16 columns give 15 + 1 = 16 rows, whose
  // last four squares cannot be picked.
  rows_ = count_ / columns_ + (count_ % columns_ ? 1 : 0);
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(false);
}

QSize CColorPaletteGrid::GetGridSize() const {
  return QSize(columns_ * kCellWidth + kGap * (columns_ - 1), rows_ * kCellHeight + kGap * (rows_ - 1));
}

QRect CColorPaletteGrid::CellRect(int k) const {
  const int c = k % columns_, r = k / columns_;
  return QRect(c * (kCellWidth + kGap), r * (kCellHeight + kGap), kCellWidth, kCellHeight);
}

void CColorPaletteGrid::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(192, 192, 192));
  // The whole block of rows x columns colours, so that the cells past the
  // offered ones show as plain squares.
  for (int k = 0; k < rows_ * columns_; ++k) p.fillRect(CellRect(k), TerminalColor(static_cast<uint32_t>(k)));
  const QPen light(Qt::white, 1), dark(Qt::black, 1);
  const int selected = GetSelection();
  for (int k = 0; k < count_; ++k) {
    const QRect c = CellRect(k);
    const int left = c.left(), top = c.top(), right = c.left() + c.width(), bottom = c.top() + c.height();
    if (k == cursor_ && hasFocus()) {
      p.setPen(QPen(Qt::black, 1, Qt::DotLine));
      // The outline drawRect makes reaches one pixel past the rectangle, so -3 and 2 both give
      // three pixels outside the cell, the margin RepaintCell adds.
      p.drawRect(c.adjusted(-3, -3, 2, 2));
    }
    // Swapping the two pens swaps the lit and shaded edges, which makes the selected cell look
    // sunken.
    p.setPen(k == selected ? dark : light);
    p.drawLine(left, top, right - 2, top);
    p.drawLine(left, top + 1, right - 3, top + 1);
    p.drawLine(left, top, left, bottom - 2);
    p.drawLine(left + 1, top, left + 1, bottom - 3);
    p.setPen(k == selected ? light : dark);
    p.drawLine(left, bottom - 1, right - 1, bottom - 1);
    p.drawLine(left + 1, bottom - 2, right - 1, bottom - 2);
    p.drawLine(right - 1, top, right - 1, bottom - 1);
    p.drawLine(right - 2, top + 1, right - 2, bottom - 1);
  }
}

void CColorPaletteGrid::RepaintCell(int index) { update(CellRect(index).adjusted(-3, -3, 3, 3)); }

void CColorPaletteGrid::mousePressEvent(QMouseEvent* e) {
  // Kept because Set below overwrites it, and both the old cell's repaint and the change test need
  // it.
  const int before = GetSelection();
  setFocus(Qt::MouseFocusReason);
  clicked_ = false;
  for (int k = 0; k < count_; ++k) {
    if (!CellRect(k).contains(e->position().toPoint())) continue;
    RepaintCell(before);
    RepaintCell(cursor_);
    RepaintCell(k);
    color_->Set(static_cast<uint32_t>(k));
    cursor_ = k;
    clicked_ = true;
    break;
  }
  if (GetSelection() != before) changed_ = true;
  QWidget::mousePressEvent(e);
}

void CColorPaletteGrid::mouseReleaseEvent(QMouseEvent* e) {
  if (clicked_ && parentWidget()) {
    // The press has already chosen, so it does not matter where the button is released.
    clicked_ = false;
    if (auto* target = dynamic_cast<CommandTarget*>(parentWidget())) target->OnCommand(kSelectedNewColor);
    return;
  }
  QWidget::mouseReleaseEvent(e);
}

void CColorPaletteGrid::keyPressEvent(QKeyEvent* e) {
  const int old = cursor_;
  switch (e->key()) {
    case Qt::Key_Space:
      // Compared and repainted before Set, after which GetSelection already gives the new number.
      if (cursor_ != GetSelection()) changed_ = true;
      RepaintCell(GetSelection());
      RepaintCell(cursor_);
      color_->Set(static_cast<uint32_t>(cursor_));
      return;
    case Qt::Key_Left: cursor_ = (count_ + cursor_ - 1) % count_; break;
    case Qt::Key_Right: cursor_ = (cursor_ + 1) % count_; break;
    // C++ keeps the sign of a remainder, hence the second one: from 3 with 16 colours in 8
    // columns, -5 becomes 11.
    case Qt::Key_Up: cursor_ = ((cursor_ - columns_) % count_ + count_) % count_; break;
    case Qt::Key_Down: cursor_ = (cursor_ + columns_) % count_; break;
    default: QWidget::keyPressEvent(e); return;
  }
  RepaintCell(old);
  RepaintCell(cursor_);
}

void CColorPaletteGrid::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  RepaintCell(cursor_);
  RepaintCell(GetSelection());
}

void CColorPaletteGrid::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  RepaintCell(cursor_);
  RepaintCell(GetSelection());
}

CDiaColorSelection::CDiaColorSelection(const ColorProperty& color, QWidget* parent)
    : CDiaGeneral(&kColorSelectionTemplate, parent) {
  auto copy = color.Clone();
  working_.reset(static_cast<ColorProperty*>(copy.release()));
  // The grid keeps this bare pointer, so working_ must be filled before the grid is built.
  grid_ = new CColorPaletteGrid(working_.get(), this);
  grid_->setObjectName(QStringLiteral("24"));
}

CDiaColorSelection::~CDiaColorSelection() = default;

void CDiaColorSelection::Init() {
  const QSize grid = grid_->GetGridSize();
  // 16 colours give 8 x 20 + 10 = 170 by 2 x 20 + 10 = 50 pixels.
  setFixedSize(grid.width() + 2 * kMargin, grid.height() + 2 * kMargin);
  grid_->setGeometry(kMargin, kMargin, grid.width(), grid.height());
  grid_->show();
  grid_->setFocus(Qt::OtherFocusReason);
}

// Sets the mark but does not clear it: the grid's changed flag stays set even if the user returns
// to the first colour.
void CDiaColorSelection::NoteChange() {
  if (grid_->IsChanged()) ShowModified(true);
}

bool CDiaColorSelection::OnCommand(int id) {
  if (id != kSelectedNewColor) return false;
  NoteChange();
  OnOK();
  return true;
}

void CDiaColorSelection::OnOK() {
  NoteChange();
  CDiaGeneral::OnOK();
}

void CDiaColorSelection::OnCancel() {
  NoteChange();
  CDiaGeneral::OnCancel();
}

void CDiaColorSelection::keyPressEvent(QKeyEvent* e) {
  // Both buttons are hidden: Enter ends the dialog as OK by itself.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    OnOK();
    return;
  }
  CDiaGeneral::keyPressEvent(e);
}

void RegisterColorSelectionDialog() {
  RegisterDialog(CDiaColorSelection::kTemplateId, [](DialogRequest& r) {
    auto* request = static_cast<ColorSelectionRequest*>(r.object);
    // Without a colour to start from, the request counts as cancelled; the cast makes both returns
    // int, as the lambda's deduced type needs.
    if (!request || !request->color) return static_cast<int>(QDialog::Rejected);
    CDiaColorSelection dlg(*request->color, r.parent);
    const int result = dlg.DoModal();
    if (result == QDialog::Accepted) {
      request->chosen = dlg.GetColor().Get();
      request->modified = dlg.IsModified();
    }
    return result;
  });
}
