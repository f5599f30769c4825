#pragma once
// A text strip of the front panel (dialog 377): its text, horizontal and
// vertical alignment, font and colours, with a preview at the strip's real
// size. OK stores the strip (an empty one, no text on white, is removed)
// and tells the views to repaint the strips; Cancel leaves the project as
// it was. The font and colour choosers are a seam tests answer.

#include <QColor>

#include <functional>
#include <memory>
#include <string>

#include "model/core/Property.h"
#include "ui/CDiaGeneral.h"

class CJVWinDoc;
class DTextStrip;
class QTextEdit;

class CDiaTextStrip : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 377;
  enum : int { kPreview = 296, kLeft = 702, kCentered = 703, kRight = 704, kTop = 705, kCenter = 706,
               kBottom = 707, kFont = 781, kBackground = 570 };
  static constexpr int kStripsChangedHint = 27;

  // The font chooser: the font and the text colour in, the chosen ones out;
  // false for Cancel. The colour chooser likewise.
  using FontChooser = std::function<bool(QWidget* parent, FontTextProperty::LogFont& font, QColor& colour)>;
  using ColourChooser = std::function<bool(QWidget* parent, QColor& colour)>;
  static void SetFontChooser(FontChooser chooser);      // null: the system's
  static void SetColourChooser(ColourChooser chooser);  // null: the system's

  CDiaTextStrip(uint32_t number, CJVWinDoc* doc = nullptr, QWidget* parent = nullptr);
  ~CDiaTextStrip() override;

  void Init() override;
  bool DoDataExchange(bool save) override;
  void Store() override;

  void OnAlignment(int index);
  void OnFont();
  void OnBackground();

  QTextEdit* Preview() const;
  const DTextStrip& Working() const { return *strip_; }
  QColor TextColour() const { return text_; }
  QColor BackgroundColour() const { return background_; }

  // The preview's size for a strip rectangle in millimetres at the dpi,
  // or an invalid size when the rectangle is not usable.
  static QSize PreviewSize(double x1, double y1, double x2, double y2, int dpiX, int dpiY);

 private:
  void ApplyFont();
  void ApplyColours();

  uint32_t number_;
  CJVWinDoc* doc_;
  std::unique_ptr<DTextStrip> strip_;
  FontTextProperty::LogFont font_;
  QColor text_;
  QColor background_;
  int horizontal_ = 0;
  int vertical_ = 0;
};

void RegisterTextStripDialog();
