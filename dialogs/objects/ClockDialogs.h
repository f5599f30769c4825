#pragma once
// The clock dialogs of graphic blocks: the analog clock (147), a face with
// hands that a new object gets at the terminal's default size, and the
// digital clock (148), the terminal's date and time as text, whose
// "&Manoeuverable" needs the date or the time shown.

#include "dialogs/objects/ObjectDialog.h"
#include "model/blocks/graphic/Clocks.h"

class CDiaGrAnalogClock : public ObjectDialog<DGrClockAnalog> {
 public:
  static constexpr int kTemplateId = 147;
  CDiaGrAnalogClock(DGrClockAnalog& object, QWidget* parent = nullptr);
  void PreInitDialog() override;

 protected:
  void StoreOwn() override;
};

class CDiaGrDigitalClock : public ObjectDialog<DGrClockDigital> {
 public:
  static constexpr int kTemplateId = 148;
  CDiaGrDigitalClock(DGrClockDigital& object, QWidget* parent = nullptr);

 protected:
  void AfterInit() override;

 private:
  // Unchecked without a date or a time; enabled with one of them where the
  // terminal has the property.
  void ApplyManoeuverableRule();
};
