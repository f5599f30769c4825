#pragma once
// The property dialogs of the graphic objects that show a signal as text:
// analog numeric (139), a scaled number with "OGC", and ASCII (156), the
// signal's contents as characters.

#include "dialogs/objects/ObjectDialog.h"
#include "model/blocks/graphic/CharacterFields.h"

class CDiaGrAnalogNumeric : public ObjectDialog<DGrAnaNumeric> {
 public:
  static constexpr int kTemplateId = 139;
  CDiaGrAnalogNumeric(DGrAnaNumeric& object, QWidget* parent = nullptr);

 protected:
  void PrepareSignal(int index, IOSignalFieldGroup& group) override;
};

class CDiaGrAscii : public ObjectDialog<DGrAscii> {
 public:
  static constexpr int kTemplateId = 156;
  CDiaGrAscii(DGrAscii& object, QWidget* parent = nullptr);
};
