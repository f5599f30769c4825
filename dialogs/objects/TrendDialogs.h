#pragma once
// The trend's dialog (138): the curves the terminal records, one at a time
// with "&<" and "&>" (signal, gain, offset, plot colour), the time axis, the
// Y axis in whole numbers on the terminals that keep it so and in decimals
// elsewhere, five further signals, and on OK the project's size and the
// trend's name, which no other trend of the project may carry.

#include <string>

#include "dialogs/objects/CurveDialog.h"
#include "model/blocks/graphic/DGrTrend.h"

class CDiaGrTrend : public CurveDialog<DGrTrend> {
 public:
  static constexpr int kTemplateId = 138;
  CDiaGrTrend(DGrTrend& object, QWidget* parent = nullptr);

  bool Validate() override;
  // Whether the Y axis is edited in whole numbers (the first generation's
  // layout).
  bool WholeNumbers() const { return whole_; }

 protected:
  void AfterInit() override;
  bool ExchangeOwn(bool save) override;
  void ShowCurve() override;
  void ReadCurveBack() override;
  std::vector<IOSignalFieldGroup*> CurveSignals() override { return {&curve_}; }

 private:
  bool whole_;
  IOSignalFieldGroup curve_;
  int32_t startSize_ = 0;
  // The gain and offset texts as the shown curve put them up: a text left
  // as it was keeps the stored value, not its six-digit rounding.
  std::string shownGain_, shownOffset_;
};
