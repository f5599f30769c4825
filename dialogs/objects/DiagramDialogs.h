#pragma once
// The diagram's dialog (347): an X/Y diagram of up to two curves drawn from
// register pairs. Axes, colours and the manoeuvring signals are fields; a
// curve's signals, colour, value form, register pair count, manoeuvrable
// flag and graph name are shown one curve at a time, "&<" and "&>" switching
// between the curves the terminal draws.

#include <memory>

#include "dialogs/objects/CurveRecords.h"
#include "dialogs/objects/ObjectDialog.h"
#include "model/blocks/graphic/DGrDiagram.h"

class CDiaGrDiagram : public ObjectDialog<DGrDiagram> {
 public:
  static constexpr int kTemplateId = 347;
  CDiaGrDiagram(DGrDiagram& object, QWidget* parent = nullptr);
  ~CDiaGrDiagram() override;

  void PreInitDialog() override;
  void LoadAllFields() override;
  void StoreAllFields() override;
  CurveRecords& Curves() { return *curves_; }

 protected:
  void AfterInit() override;
  bool ExchangeOwn(bool save) override;
  bool CheckOwn() override;
  void StoreOwn() override;

 private:
  void ShowCurve();
  void ReadCurveBack();
  void StepCurve(int delta);

  std::unique_ptr<CurveRecords> curves_;
  IOSignalFieldGroup x_, y_;
};
