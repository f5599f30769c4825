/*
 * Describes the two clock dialogs as tables of controls and fields and adds the little behaviour
 * the tables cannot express. The analog dialog sizes a new object twice, before the dialog is set
 * up and again when it is stored. The digital dialog ties one check box to two others: the rule
 * runs once after the fields are loaded and then at each click on either of them.
 */
#include "dialogs/objects/ClockDialogs.h"

#include <QAbstractButton>

#include "dialogs/objects/GraphicDialogSupport.h"
#include "dialogs/objects/GraphicFieldRows.h"
#include "dialogs/objects/ObjectDialogLaunchers.h"
#include "dialogs/objects/TemplateRows.h"

namespace {

using namespace templaterows;

constexpr auto kAnalogClockRows =
    Join(Own(Colour(570, "BG", 7, 7), Colour(571, "Scale", 45, 7), Colour(584, "Hand", 83, 7),
             Check(396, "&Seconds", 7, 28, 60)),
         FrameGroup(404, 196, 553, 554, 128, 7), OkCancel(184, 58));
const DialogTemplate kAnalogClock{147, "Analog Clock", 191, 78, kAnalogClockRows};

// Button 555 starts out disabled; AfterInit enables it where the property is active.
constexpr auto kDigitalClockRows = Join(
    Own(Check(345, "Day of the &week", 7, 7, 90), Check(347, "&Date", 7, 19, 90), Check(346, "&Time", 7, 31, 90),
        Check(336, "&Manoeuverable", 7, 43, 90), Static(157, "Fon&t size:", 110, 9, 50), 
        ControlSpec{422, ControlKind::ComboDropDown, nullptr, 165, 7, 50, 80}, Static(573, "Security Level:", 110, 25, 55),
        ComboList(608, 175, 23, 40), ComboList(609, 7, 57, 207, kStyleOemFont)),
    FrameGroup(404, 196, 553, 554, 7, 74),
    Own(Group(405, "&Time Format", 70, 74, 66, 34), Radio(197, "&24 Hour", 76, 84, true, 56),
        ControlSpec{555, ControlKind::RadioButton, "&AM/PM", 76, 95, 56, 10, kStyleDisabled}, Colour(570, "BG", 145, 74),
        Colour(572, "Text", 183, 74)),
    OkCancel(214, 112));
const DialogTemplate kDigitalClock{148, "Digital Clock", 221, 133, kDigitalClockRows};

using namespace graphicrows;

// The field order is independent of the layout order, since each row finds its control by number.
constexpr FieldRow kAnalogClockFields[] = {
    graphicrows::Check(396, "Seconds"), Color(571, "ScaleColor"), Color(584, "HandColor"), Color(570, "BgColor"),
    Frame(),
};
// AMPM is the index of the radio group 197/555: "&24 Hour" false, "&AM/PM"
// true.
constexpr FieldRow kDigitalClockFields[] = {
    graphicrows::Check(347, "Date"), graphicrows::Check(336, "Man"), graphicrows::Check(346, "Time"),
    graphicrows::Check(345, "Weekday"), graphicrows::Check(197, "AMPM"), Color(572, "TextColor"),
    Color(570, "BgColor"), kLevel, Frame(),
};

// No pieces are asked for, as the analog template has neither a font size nor a security level.
const ObjectDialogDesc kAnalogClockDesc{.dialog = &kAnalogClock, .fields = kAnalogClockFields};
const ObjectDialogDesc kDigitalClockDesc{.dialog = &kDigitalClock, .fields = kDigitalClockFields,
                                         .pieces = kPieceSecurityPair | kPieceFontSize, .fontSize = 422,
                                         .fontLabel = 157};

}  // namespace

CDiaGrAnalogClock::CDiaGrAnalogClock(DGrClockAnalog& object, QWidget* parent)
    : ObjectDialog(kAnalogClockDesc, object, parent) {}

void CDiaGrAnalogClock::PreInitDialog() {
  // The base class runs first, so the size set below is not overwritten by its preparation.
  ObjectDialogBase::PreInitDialog();
  if (GetNewObjectFlag()) ApplyNewObjectSize(Copy());
}

void CDiaGrAnalogClock::StoreOwn() {
  // Only a new object is resized; an existing one keeps the size it has.
  if (GetNewObjectFlag()) ApplyNewObjectSize(Copy());
}

CDiaGrDigitalClock::CDiaGrDigitalClock(DGrClockDigital& object, QWidget* parent)
    : ObjectDialog(kDigitalClockDesc, object, parent) {
  // 347 is the date and 346 the time. The day of the week is left out because it does not count
  // for the rule.
  for (int id : {347, 346})
    if (auto* b = FindControlAs<QAbstractButton>(*this, id))
      QObject::connect(b, &QAbstractButton::clicked, this, [this] { ApplyManoeuverableRule(); });
}

void CDiaGrDigitalClock::AfterInit() {
  // Only 555 is switched here; its partner 197 is the control named in the field row.
  if (QWidget* amPm = Control(555)) amPm->setEnabled(Copy().m_AMPM.IsActive());
  // Qt sends clicked for user clicks, not for setChecked, so loading the fields does not trigger
  // the rule and it has to be run once by hand.
  ApplyManoeuverableRule();
}

void CDiaGrDigitalClock::ApplyManoeuverableRule() {
  auto* date = FindControlAs<QAbstractButton>(*this, 347);
  auto* time = FindControlAs<QAbstractButton>(*this, 346);
  auto* man = FindControlAs<QAbstractButton>(*this, 336);
  if (!date || !time || !man) return;
  // With only the day of the week checked this is false; date or time alone is enough to make it
  // true.
  const bool shown = date->isChecked() || time->isChecked();
  // Unchecked before it is disabled, so that no greyed box stays checked and gets stored. Checking
  // the date again enables the box but does not restore the earlier check mark.
  if (!shown) man->setChecked(false);
  // Both conditions are needed: a shown date must not enable a property that is inactive.
  man->setEnabled(Copy().m_Man.IsActive() && shown);
}

JV_OBJECT_LAUNCHER_ROWS(ClockDialogs) {
  static constexpr ObjectLauncherRow rows[] = {
      {DGrClockAnalog::kTypeId, &LaunchObjectDialog<CDiaGrAnalogClock>},
      {DGrClockDigital::kTypeId, &LaunchObjectDialog<CDiaGrDigitalClock>},
  };
  return rows;
}
