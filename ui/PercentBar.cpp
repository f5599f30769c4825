/*
 * Paints a progress bar as two clipped layers of the same text, from numbers worked out apart from
 * the painting. SetPos and Attach only store values and ask for an update; paintEvent then derives
 * the widths and the percentage afresh.
 */
#include "ui/PercentBar.h"

#include <QPainter>

#include "ui/DialogTemplate.h"

const QColor PercentBar::kDefaultBarColor(0, 0, 255);
const QColor PercentBar::kDefaultBackgroundColor(255, 255, 255);

// Works in 64 bits so that large positions don't overflow, and rounds down: maximum 200, position
// 50 and width 98 give 4900 / 200 = 24 pixels and 25 percent.
PercentBarGeometry ComputePercentBar(uint32_t maximum, uint32_t position, int innerWidth) {
  if (maximum == 0) maximum = 1;
  if (position > maximum) position = maximum;
  PercentBarGeometry g;
  g.filledWidth = static_cast<int16_t>(static_cast<uint64_t>(position) * static_cast<uint64_t>(std::max(innerWidth, 0)) /
                                       maximum);
  g.percent = static_cast<int16_t>(static_cast<uint64_t>(position) * 100 / maximum);
  g.text = QString::asprintf("%3d%%", g.percent);
  return g;
}

PercentBar::PercentBar(QWidget* parent) : QWidget(parent) {}

bool PercentBar::Attach(int controlId, QWidget& dialog, uint32_t maximum, QColor bar, QColor background) {
  QWidget* placeholder = FindControl(dialog, controlId);
  if (!placeholder || placeholder == this) return false;
  setParent(placeholder->parentWidget());
  setGeometry(placeholder->geometry());
  setObjectName(placeholder->objectName());
  // The bar has taken over the name, so the placeholder drops it before it goes and the two never
  // answer to the same one.
  placeholder->setObjectName({});
  delete placeholder;
  // Changing the parent hides a widget, so it has to be shown again.
  show();
  maximum_ = maximum;
  bar_ = bar;
  background_ = background;
  ++repaints_;
  update();
  return true;
}

void PercentBar::SetPos(uint32_t position) {
  if (position > maximum_) position = maximum_;
  if (position == position_) return;
  position_ = position;
  ++repaints_;
  update();
}

void PercentBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = rect();
  p.setPen(Qt::black);
  p.drawRect(r.adjusted(0, 0, -1, -1));
  r.adjust(1, 1, -1, -1);
  const PercentBarGeometry g = ComputePercentBar(maximum_, position_, r.width());
  const QFontMetrics fm(font());
  // The 1 added skips the frame, since the text is centred in the inner rectangle.
  const int tx = (r.width() - fm.horizontalAdvance(g.text)) / 2 + 1;
  const int ty = (r.height() - fm.height()) / 2 + 1;
  const QRect textRect(tx, ty, fm.horizontalAdvance(g.text), fm.height());
  // The empty part: background colour with the text in the bar colour.
  const QRect empty(r.left() + g.filledWidth, r.top(), r.width() - g.filledWidth, r.height());
  p.save();
  p.setClipRect(empty);
  p.fillRect(empty, background_);
  p.setPen(bar_);
  p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, g.text);
  p.restore();
  // The filled part: the colours swapped.
  const QRect filled(r.left(), r.top(), g.filledWidth, r.height());
  p.setClipRect(filled);
  p.fillRect(filled, bar_);
  p.setPen(background_);
  p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, g.text);
}
