/*
 * Describes three property dialogs as constant tables and adds the few rules the tables do not
 * express. For each dialog, control rows go into a template, field and signal rows tie control ids
 * to the object's properties, and a descriptor joins them for the ObjectDialog base. The ids link
 * these tables, so an id changed in the control rows must change in the field or signal rows too.
 * AfterInit binds the pattern combos to the object copy, and the launcher rows at the end pair
 * type ids with dialogs.
 */
#include "dialogs/objects/FillAndArcDialogs.h"

#include <QComboBox>
#include <QLineEdit>

#include <cstdlib>

#include "dialogs/objects/GraphicFieldRows.h"
#include "dialogs/objects/ObjectDialogLaunchers.h"
#include "dialogs/objects/TemplateRows.h"
#include "platform/UserPrompt.h"
#include "ui/ComboBinding.h"
#include "ui/FieldBinding.h"

namespace {

using namespace templaterows;

constexpr auto kAnalogFillRows =
    Join(SignalLine(337, "Analog &signal:", 338, 339, 340, 7, 7, 190), SignalLists(334, 335, 7, 7), OkCancel(260, 38));
const DialogTemplate kAnalogFill{269, "Analog fill", 267, 58, kAnalogFillRows};

constexpr auto kDigitalFillRows =
    Join(SignalLine(337, "Digital &signal:", 338, 339, 340, 7, 7, 88, 50),
         Own(ComboList(334, 151, 7, 48, kStyleSorted), ComboList(335, 151, 21, 48, kStyleSorted)),
         Labelled(157, "&Pattern:", 415, ControlKind::ComboDropDown, 7, 38, 60, 80, kStyleSorted, 50),
         Own(Check(336, "&Manoeuverable", 130, 39, 70)), SecurityRow("Security Level:", 7, 54),
         Own(Colour(575, "On", 7, 72), Colour(574, "Off", 45, 72)), OkCancel(199, 72));
const DialogTemplate kDigitalFill{146, "Digital Fill", 206, 93, kDigitalFillRows};

constexpr auto kArcRows =
    Join(Labelled(424, "Line &pattern:", 425, ControlKind::ComboDropDown, 7, 7, 50, 80, kStyleSorted),
         LabelledEdit(158, "&Line width:", 222, 7, 22), LabelledEdit(161, "&Start angle:", 223, 7, 37),
         LabelledEdit(162, "&End angle:", 224, 7, 52),
         Own(ControlSpec{1, ControlKind::DefPushButton, "OK", 124, 7, 36, 14}, Button(2, "Cancel", 124, 24, 36),
             Colour(567, "FG", 124, 51, 36)));
const DialogTemplate kArc{158, "Arc", 166, 73, kArcRows};

using namespace graphicrows;

constexpr FieldRow kDigitalFillFields[] = {
    graphicrows::Check(336, "Man"),
    {.control = 415, .key = "Pattern", .kind = FieldKind::Text, .labels = {157}},
    Color(575, "OnColor"), Color(574, "OffColor"), kLevel,
};
constexpr FieldRow kArcFields[] = {
    {.control = 425, .key = "Pattern", .kind = FieldKind::Text, .labels = {424}},
    Unsigned(222, "LineWidth", 158), Unsigned(223, "StartAngle", 161), Unsigned(224, "EndAngle", 162),
    Color(567, "FgColor"),
};

constexpr SignalRow kAnalogFillSignal[] = {
    {.label = 337, .edit = 338, .browse = 339, .index = 334, .type = 335, .comment = 340}};
// The data-type list 335 of the digital fill is not bound and stays empty.
constexpr SignalRow kDigitalFillSignal[] = {{.label = 337, .edit = 338, .browse = 339, .index = 334, .comment = 340}};

// The descriptor holds the template's address, so the template must live as long as the descriptor
// does.
const ObjectDialogDesc kAnalogFillDesc{.dialog = &kAnalogFill, .signalRows = kAnalogFillSignal};
const ObjectDialogDesc kDigitalFillDesc{.dialog = &kDigitalFill, .fields = kDigitalFillFields,
                                        .signalRows = kDigitalFillSignal, .pieces = kPieceSecurityPair};
const ObjectDialogDesc kArcDesc{.dialog = &kArc, .fields = kArcFields};

// Does nothing when the id is absent or is no combo box, or when the pattern property is not
// active.
void BindPattern(QWidget& dlg, int id, EnumProperty& pattern) {
  if (auto* combo = FindControlAs<QComboBox>(dlg, id); combo && pattern.IsActive()) BindComboToProperty(pattern, *combo);
}

}  // namespace

CDiaGrAnalogFill::CDiaGrAnalogFill(DGrAnaFill& object, QWidget* parent)
    : ObjectDialog(kAnalogFillDesc, object, parent) {}

// A missing group or a null Signal() passes at once; otherwise the group's own check decides. The
// null tests must stay first, since the later calls go through those pointers.
bool CDiaGrAnalogFill::Validate() {
  IOSignalFieldGroup* group = SignalGroup(0);
  return !group || !group->Signal() || group->Validate();
}

CDiaGrDigitalFill::CDiaGrDigitalFill(DGrDigFill& object, QWidget* parent)
    : ObjectDialog(kDigitalFillDesc, object, parent) {}

void CDiaGrDigitalFill::AfterInit() { BindPattern(*this, 415, Copy().m_Pattern); }

CDiaGrArc::CDiaGrArc(DGrArc& object, QWidget* parent) : ObjectDialog(kArcDesc, object, parent) {}

void CDiaGrArc::AfterInit() { BindPattern(*this, 425, Copy().Pattern()); }

// The start angle is tested before the end angle, and the first bad one stops the save. The two
// are not compared, so a start of 270 with an end of 90 passes.
bool CDiaGrArc::ExchangeOwn(bool save) {
  if (!save) return true;
  for (int id : {223, 224}) {
    auto* edit = FindControlAs<QLineEdit>(*this, id);
    if (!edit || !edit->isEnabled()) continue;
    const std::string text = edit->text().trimmed().toStdString();
    char* end = nullptr;
    const long degrees = std::strtol(text.c_str(), &end, 10);
    // Empty text needs its own test, because strtol then gives 0 with end on the terminator.
    // "12.5" stops at the point and fails; 360 passes, 361 does not. A number too big for long
    // comes back as the largest long and fails the range.
    if (text.empty() || *end != '\0' || degrees < 0 || degrees > 360) {
      ShowMessage("Please enter an integer between 0 and 360.", {}, PromptIcon::Warning);
      FocusAndSelect(edit);
      return false;
    }
  }
  return true;
}

// The array is static because the result still refers to it after the call.
JV_OBJECT_LAUNCHER_ROWS(FillAndArcDialogs) {
  static constexpr ObjectLauncherRow rows[] = {
      {DGrAnaFill::kTypeId, &LaunchObjectDialog<CDiaGrAnalogFill>},
      {DGrDigFill::kTypeId, &LaunchObjectDialog<CDiaGrDigitalFill>},
      {DGrArc::kTypeId, &LaunchObjectDialog<CDiaGrArc>},
  };
  return rows;
}
