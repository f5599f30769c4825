/*
 * Fills a widget with two stacked arrow buttons, each of which passes its own delta to the given
 * step function.
 */
#include "ui/UpDownArrows.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

void AddUpDownArrows(QWidget& place, std::function<void(int delta)> step) {
  auto* layout = new QVBoxLayout(&place);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (auto [arrow, delta] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
    auto* b = new QToolButton(&place);
    b->setArrowType(arrow);
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->addWidget(b);
    // Captures a copy of the step, since the parameter is gone when a click arrives; the
    // connection ends with the place.
    QObject::connect(b, &QToolButton::clicked, &place, [step, d = delta] { step(d); });
  }
}
