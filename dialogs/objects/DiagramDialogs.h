#pragma once
// The diagram's dialog (347): an X/Y diagram of up to two curves drawn from
// register pairs. Axes, colours and the manoeuvring signals are fields; a
// curve's signals, colour, value form, register pair count, manoeuvrable
// flag and graph name are shown one curve at a time, "&<" and "&>" switching
// between the curves the terminal draws.

#include "dialogs/objects/CurveDialog.h"
#include "model/blocks/graphic/DGrDiagram.h"

class CDiaGrDiagram : public CurveDialog<DGrDiagram> {
 public:
  static constexpr int kTemplateId = 347;
  CDiaGrDiagram(DGrDiagram& object, QWidget* parent = nullptr);

 protected:
  void AfterInit() override;
  void ShowCurve() override;
  void ReadCurveBack() override;
  std::vector<IOSignalFieldGroup*> CurveSignals() override { return {&x_, &y_}; }

 private:
  IOSignalFieldGroup x_, y_;
};
