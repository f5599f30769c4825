/*
 * Shows the start picture with title, version and legal text, and can write the same picture to a
 * file. The constructor does the preparation: it splits the legal notice, finds the title size,
 * creates the fonts and starts a timer. Painting and saving both go through Render, which puts the
 * texts on a copy of the picture, so window and file share one layout. The text boxes are fixed
 * pixel positions that must agree with the drawn background.
 */
#include "app/SplashDialog.h"

#include <algorithm>

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "platform/Clock.h"
#include "ui/DialogTemplate.h"
#include "ui/imaging/Imaging.h"

// A QRect made from two points includes both corners: this box is 202 wide and 65 high, not 201 by
// 64.
const QRect SplashDialog::kTitleBox(QPoint(158, 104), QPoint(359, 168));
const QRect SplashDialog::kVersionBox(QPoint(364, 104), QPoint(497, 133));
const QRect SplashDialog::kLegalBox(QPoint(364, 134), QPoint(497, 169));

// Tries 60, 58 and so on down to 12; 10 is returned without being measured. If a title were four
// times as wide as its height, the 202 x 65 box would give 50: 52 needs 208, 50 needs 200.
int FitTitleFontHeight(const std::function<QSize(int)>& measure, QSize box) {
  int height = 60;
  while (height > 10) {
    const QSize extent = measure(height);
    if (extent.height() <= box.height() && extent.width() <= box.width()) return height;
    height -= 2;
  }
  return height;
}

// The separator itself is dropped: "Made by Us" gives "Made" and "Us". Without it the whole text
// is the first line and the second is cleared. A text that ends in the separator gives an empty
// second line.
void SplitLegalNotice(const std::string& text, std::string& first, std::string& second) {
  const size_t at = text.find(" by ");
  if (at == std::string::npos) {
    first = text;
    second.clear();
    return;
  }
  first = text.substr(0, at);
  second = text.substr(at + 4);
}

namespace {
// A font's height here is the height of its character cell (ascent plus
// descent, as the splash's boxes were measured), not the size of its em:
// the largest pixel size whose line is no higher than that. An em of the
// cell's height is about a tenth larger and runs the version line past
// its box.
QFont Arial(int cellHeight, int weight) {
  QFont f(QStringLiteral("Arial"));
  f.setWeight(weight >= 700 ? QFont::Bold : QFont::Normal);
  // A pixel size must be above 0, so 1 is the floor here and in the loop below.
  int size = std::max(1, cellHeight);
  f.setPixelSize(size);
  while (size > 1 && QFontMetrics(f).height() > cellHeight) f.setPixelSize(--size);
  return f;
}
}  // namespace

QImage SplashPicture() {
  // A terminal front: a dark panel with a screen and a row of keys, and
  // the boxes where the texts go left plain.
  QImage img(520, 260, QImage::Format_RGB32);
  QPainter p(&img);
  QLinearGradient g(0, 0, 0, 260);
  g.setColorAt(0, QColor(200, 214, 230));
  g.setColorAt(1, QColor(120, 140, 170));
  p.fillRect(img.rect(), g);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(60, 64, 72));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRect(18, 40, 124, 180), 8, 8);
  p.setBrush(QColor(110, 200, 120));
  p.drawRect(QRect(30, 54, 100, 70));
  p.setBrush(QColor(220, 220, 220));
  // Three rows of four keys; the last column ends at x = 128, still inside the dark front.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) p.drawRoundedRect(QRect(30 + c * 26, 136 + r * 26, 20, 18), 3, 3);
  p.setBrush(QColor(255, 255, 255, 200));
  // This plate surrounds all three text boxes with a margin of 8 pixels. Whoever moves a box has
  // to move the plate as well.
  p.drawRoundedRect(QRect(150, 96, 356, 82), 6, 6);
  return img;
}

// All measures are fractions of the size, so the icon keeps its proportions. The keys start at
// 0.2, 0.42 and 0.64, and the last ends at 0.8, flush with the screen above.
QImage ProgramIcon(int size) {
  QImage img(size, size, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(60, 64, 72));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(size * 0.08, size * 0.08, size * 0.84, size * 0.84), size * 0.12, size * 0.12);
  p.setBrush(QColor(110, 200, 120));
  p.drawRect(QRectF(size * 0.2, size * 0.2, size * 0.6, size * 0.36));
  p.setBrush(QColor(220, 220, 220));
  for (int c = 0; c < 3; ++c) p.drawRect(QRectF(size * (0.2 + c * 0.22), size * 0.66, size * 0.16, size * 0.12));
  return img;
}

SplashDialog::SplashDialog(const std::string& versionLine, const std::string& legalNotice, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint),
      picture_(SplashPicture()),
      version_(FromAnsi(versionLine)) {
  setFixedSize(picture_.size());
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  std::string first, second;
  SplitLegalNotice(legalNotice, first, second);
  legal1_ = FromAnsi(first);
  legal2_ = FromAnsi(second);
  // Measures with the same bold font that is created below, so the height found holds for the
  // drawn title. The result is a cell height, not a pixel size.
  titleHeight_ = FitTitleFontHeight(
      [this](int h) {
        const QFontMetrics fm(Arial(h, 700));
        return QSize(fm.horizontalAdvance(title_), fm.height());
      },
      kTitleBox.size());
  titleFont_ = Arial(titleHeight_, 700);
  versionFont_ = Arial(21, 700);
  legalFont_ = Arial(13, 400);
  // The display time counts from here, the construction, not from the first paint.
  start_ = Clock::Get().NowMs();
  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, [this] { OnTimer(); });
  timer->start(1000);
}

void SplashDialog::OnTimer() {
  // Checked only at the timer's ticks and with a strict comparison: a tick at exactly 3000 ms
  // leaves the window open, and the next one closes it.
  if (Clock::Get().NowMs() - start_ > static_cast<uint32_t>(kDisplayMs)) close();
}

QImage SplashDialog::Render() const {
  // A copy, so the stored picture stays free of text and repeated painting does not pile the texts
  // up.
  QImage img = picture_.convertToFormat(QImage::Format_RGB32);
  QPainter p(&img);
  p.setPen(Qt::black);
  const QFontMetrics tfm(titleFont_);
  // Centres the title in both directions: a title 180 wide in the box of 202 starts at 158 + 11 =
  // 169.
  const QPoint title(kTitleBox.left() + (kTitleBox.width() - tfm.horizontalAdvance(title_)) / 2,
                     kTitleBox.top() + (kTitleBox.height() - tfm.height()) / 2);
  p.setClipRect(kTitleBox);
  p.setFont(titleFont_);
  p.drawText(QRect(title, QSize(tfm.horizontalAdvance(title_), tfm.height())), Qt::AlignLeft | Qt::AlignTop, title_);
  const QFontMetrics vfm(versionFont_);
  // Each clip replaces the one before. A version line that is too long is cut at its box instead
  // of running into the neighbouring picture.
  p.setClipRect(kVersionBox);
  p.setFont(versionFont_);
  p.drawText(QRect(QPoint(kVersionBox.left(), kVersionBox.top() + (kVersionBox.height() - vfm.height()) / 2),
                   QSize(kVersionBox.width(), vfm.height())),
             Qt::AlignLeft | Qt::AlignTop, version_);
  const QFontMetrics lfm(legalFont_);
  p.setClipRect(kLegalBox);
  p.setFont(legalFont_);
  p.drawText(QRect(kLegalBox.topLeft(), QSize(kLegalBox.width(), lfm.height())), Qt::AlignLeft | Qt::AlignTop, legal1_);
  p.drawText(QRect(kLegalBox.topLeft() + QPoint(0, lfm.height() + lfm.leading()), QSize(kLegalBox.width(), lfm.height())),
             Qt::AlignLeft | Qt::AlignTop, legal2_);
  return img;
}

void SplashDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, Render());
}

// The 16 colours are chosen from the rendered picture itself. False means that the reduction or
// the writing failed.
bool SplashDialog::SavePicture(const std::string& folder) const {
  const QImage picture = Render();
  QImage reduced;
  const std::vector<QRgb> palette = imaging::CreatePalette(picture, 16);
  if (!imaging::ChangeColorResolution(picture, 8, palette, 16, imaging::Dither::NearestColor, reduced)) return false;
  return imaging::SaveBitmapFile(reduced, folder + "/SETUP.BMP", 4);
}
