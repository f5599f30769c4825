#pragma once
// The bar of the progress dialog: filled in proportion to a position, with
// the percentage centred over it, drawn in the opposite colour where the
// bar passes under the text.

#include <QColor>
#include <QString>
#include <QWidget>

#include <cstdint>

// What one painting shows for an inner (framed-off) width.
struct PercentBarGeometry {
  int filledWidth;
  int percent;
  QString text;  // "%3d%%"
};
PercentBarGeometry ComputePercentBar(uint32_t maximum, uint32_t position, int innerWidth);

class PercentBar : public QWidget {
 public:
  static const QColor kDefaultBarColor;         // blue
  static const QColor kDefaultBackgroundColor;  // white

  explicit PercentBar(QWidget* parent = nullptr);

  // Takes the place of the dialog's control with that id (its geometry,
  // id and parent; the placeholder goes). False when there is none.
  bool Attach(int controlId, QWidget& dialog, uint32_t maximum, QColor bar = kDefaultBarColor,
              QColor background = kDefaultBackgroundColor);
  // Clamped to the maximum; repaints only when the position changes.
  void SetPos(uint32_t position);
  uint32_t GetPos() const { return position_; }
  uint32_t GetMax() const { return maximum_; }
  int RepaintRequests() const { return repaints_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  uint32_t maximum_ = 100;
  uint32_t position_ = 0;
  QColor bar_ = kDefaultBarColor;
  QColor background_ = kDefaultBackgroundColor;
  int repaints_ = 0;
};
