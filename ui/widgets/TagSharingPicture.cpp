/*
 * Paints a fixed picture scaled to the widget's contents rectangle: gradient first, then the link,
 * the stations and the caption, with the frame last.
 */
#include "ui/widgets/TagSharingPicture.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

TagSharingPicture::TagSharingPicture(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(1);
}

void TagSharingPicture::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  const QRect r = contentsRect();
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, QColor(0x1f, 0x3a, 0x68));
  g.setColorAt(1, QColor(0x5a, 0x8f, 0xc8));
  p.fillRect(r, g);
  p.setRenderHint(QPainter::Antialiasing);
  // Two stations sharing their tags over one line.
  const int d = std::max(6, r.height() / 4);
  const QPoint a(r.left() + r.width() / 5, r.center().y()), b(r.right() - r.width() / 5, r.center().y());
  p.setPen(QPen(QColor(0xf0, 0xc0, 0x40), 2));
  p.drawLine(a, b);
  p.setBrush(QColor(0xf0, 0xf0, 0xf0));
  p.setPen(QPen(QColor(0x10, 0x20, 0x40), 1));
  // Drawn after the line so the discs cover its ends. The last arguments are radii: a height of 80
  // gives d = 20 and radius 10; d never falls below 6.
  p.drawEllipse(a, d / 2, d / 2);
  p.drawEllipse(b, d / 2, d / 2);
  p.setPen(Qt::white);
  QFont f = font();
  f.setBold(true);
  p.setFont(f);
  p.drawText(r.adjusted(4, 2, -4, -2), Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Tagrelay"));
  // The base class opens its own painter on this widget, and two may not be active at once.
  p.end();
  QFrame::paintEvent(e);
}
