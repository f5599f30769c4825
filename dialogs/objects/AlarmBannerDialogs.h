#pragma once
// The alarm banner's dialog (348): the alarm lines of one alarm group, or of
// all ("ALL", always the first entry of the group list), with the list line
// number and its index register.

#include "dialogs/objects/ObjectDialog.h"
#include "model/blocks/graphic/CharacterFields.h"

class CDiaGrAlarmbanner : public ObjectDialog<DGrAlarmBanner> {
 public:
  static constexpr int kTemplateId = 348;
  CDiaGrAlarmbanner(DGrAlarmBanner& object, QWidget* parent = nullptr);

 protected:
  void AfterInit() override;
};
