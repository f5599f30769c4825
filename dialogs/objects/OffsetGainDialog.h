#pragma once
// "Offset Gain Calculation" (402): the gain and offset that map a controller
// value range onto a panel value range (panel = controller x gain + offset).
// It works on four edits of the dialog that runs it (minimum, maximum,
// offset, gain): it reads them when it opens and, on OK, writes the
// calculated offset and gain and the panel range back into them, as the
// texts stand. The edited object is never touched.

#include <QPointer>

#include "ui/CDiaGeneral.h"

class QLineEdit;

class CDiaOffsetGainCalculation : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 402;
  enum : int {
    kControllerLower = 945,
    kControllerUpper = 946,
    kPanelLower = 943,
    kPanelUpper = 944,
    kOffset = 947,
    kGain = 948,
  };
  CDiaOffsetGainCalculation(QLineEdit* lower, QLineEdit* upper, QLineEdit* offset, QLineEdit* gain,
                            QWidget* parent = nullptr);

  void Init() override;
  void Store() override;
  // Only the calling dialog's edits change; its own OK marks the project.
  bool EditsProject() const override { return false; }

  // The recalculation after a change of a range field.
  void Recalculate();

 private:
  QPointer<QLineEdit> lower_, upper_, offset_, gain_;
  double panelLower_ = 0, panelUpper_ = 0, controllerLower_ = 0, controllerUpper_ = 0, gainValue_ = 0,
         offsetValue_ = 0;
  bool ready_ = false;
};

// Runs the calculator on the four edits of the dialog (ids, in the order
// minimum, maximum, offset, gain); the result is not needed: OK has written
// the edits.
void RunOffsetGainCalculator(QWidget& dialog, int lower, int upper, int offset, int gain);

// Registers 402 (DialogRequest::object: an array of the four QLineEdit*).
void RegisterOffsetGainDialog();
