#include "ui/ResizeLayout.h"

#include <QComboBox>

#include "ui/DialogTemplate.h"

namespace {
// One axis: a positive move share moves both edges, then a positive grow
// share moves the far edge further; nothing when the window did not grow.
void Stretch(int& nearEdge, int& farEdge, double move, double grow, int growth) {
  if (growth <= 0) return;
  if (move > 0) {
    const int m = static_cast<int>(move * growth);
    nearEdge += m;
    farEdge += m;
  }
  if (grow > 0) farEdge += static_cast<int>(grow * growth);
}
}  // namespace

ResizeLayout::ResizeLayout(QWidget& window, QSize templateSize) : window_(window), template_(templateSize) {}

void ResizeLayout::AddControl(QWidget* control, double moveRight, double growWider, double moveDown,
                              double growHigher) {
  if (!control) return;
  // A combo box counts with its dropped-down list; here the list is a popup
  // of its own, so the control's own rectangle is the one that moves.
  items_.push_back({control, control->geometry(), moveRight, growWider, moveDown, growHigher});
}

void ResizeLayout::AddControlById(int id, double moveRight, double growWider, double moveDown, double growHigher) {
  AddControl(FindControl(window_, id), moveRight, growWider, moveDown, growHigher);
}

void ResizeLayout::AddGroup(QWidget* group, std::vector<QWidget*> controls) {
  Group g{group, {}};
  for (QWidget* c : controls) g.controls.emplace_back(c);
  groups_.push_back(std::move(g));
}

void ResizeLayout::Resize(int width, int height) {
  const int dx = width - template_.width(), dy = height - template_.height();
  for (const Item& item : items_) {
    if (!item.control) continue;
    int left = item.rect.left(), right = item.rect.left() + item.rect.width();
    int top = item.rect.top(), bottom = item.rect.top() + item.rect.height();
    Stretch(left, right, item.moveRight, item.growWider, dx);
    Stretch(top, bottom, item.moveDown, item.growHigher, dy);
    const QRect r(left, top, right - left, bottom - top);
    if (r != item.control->geometry()) item.control->setGeometry(r);
  }
  for (const Group& g : groups_) {
    if (!g.window) continue;
    const int edge = g.window->geometry().right();
    for (const QPointer<QWidget>& c : g.controls)
      if (c) c->setVisible(c->geometry().right() < edge);
  }
}
