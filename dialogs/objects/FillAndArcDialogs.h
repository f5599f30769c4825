#pragma once
// Three small dialogs of graphic blocks: the analog fill (269), whose only
// setting here is its signal; the digital fill (146), filled in one of two
// colours by a digital signal; and the arc (158), whose angles are whole
// degrees from 0 to 360.

#include "dialogs/objects/ObjectDialog.h"
#include "model/blocks/graphic/DGrAnaFill.h"
#include "model/blocks/graphic/DGrArc.h"
#include "model/blocks/graphic/DigitalObjects.h"

class CDiaGrAnalogFill : public ObjectDialog<DGrAnaFill> {
 public:
  static constexpr int kTemplateId = 269;
  CDiaGrAnalogFill(DGrAnaFill& object, QWidget* parent = nullptr);
  // Only the signal is edited: OK takes any signal that parses, whatever
  // else the object holds.
  bool Validate() override;
};

class CDiaGrDigitalFill : public ObjectDialog<DGrDigFill> {
 public:
  static constexpr int kTemplateId = 146;
  CDiaGrDigitalFill(DGrDigFill& object, QWidget* parent = nullptr);

 protected:
  void AfterInit() override;
};

class CDiaGrArc : public ObjectDialog<DGrArc> {
 public:
  static constexpr int kTemplateId = 158;
  CDiaGrArc(DGrArc& object, QWidget* parent = nullptr);

 protected:
  void AfterInit() override;
  // The angles read as whole degrees of 0 to 360 before anything else.
  bool ExchangeOwn(bool save) override;
};
