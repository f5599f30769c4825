#pragma once
// Keeps the controls of a form view or dialog in place as its window grows
// beyond the size of the template it was made from: each control moves
// right and down and grows wider and higher by its own share of the growth.
// A window at or below its template size leaves every control where it was.

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

class ResizeLayout {
 public:
  // templateSize: the size of the window's template in pixels.
  ResizeLayout(QWidget& window, QSize templateSize);

  // Records the control's present rectangle with its four shares.
  void AddControl(QWidget* control, double moveRight, double growWider, double moveDown, double growHigher);
  void AddControlById(int id, double moveRight, double growWider, double moveDown, double growHigher);
  // Controls laid across a group window: after a resize each is shown only
  // while its right edge lies left of the group's right edge.
  void AddGroup(QWidget* group, std::vector<QWidget*> controls);
  void Resize(int width, int height);
  QSize TemplateSize() const { return template_; }

 private:
  struct Item {
    QPointer<QWidget> control;
    QRect rect;
    double moveRight, growWider, moveDown, growHigher;
  };
  struct Group {
    QPointer<QWidget> window;
    std::vector<QPointer<QWidget>> controls;
  };
  QWidget& window_;
  QSize template_;
  std::vector<Item> items_;
  std::vector<Group> groups_;
};
