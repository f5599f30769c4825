/*
 * Describes the alarm banner's dialog as constant tables and fills its alarm group list at run
 * time. The template rows place the controls, the field rows tie control ids to property keys, and
 * one description hands both to the ObjectDialog base. The group list depends on the current
 * project, so it is built in AfterInit instead of in a table.
 */
#include "dialogs/objects/AlarmBannerDialogs.h"

#include <QComboBox>

#include "dialogs/objects/GraphicFieldRows.h"
#include "dialogs/objects/ObjectDialogLaunchers.h"
#include "dialogs/objects/TemplateRows.h"
#include "model/contents/AlarmGroup.h"
#include "model/contents/AlarmGroupContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/OemText.h"

namespace {

using namespace templaterows;

// The ids must agree with the field rows, the description and AfterInit: edit 553 with label 552
// is the ListLineNo field. Because 553 is taken here, the frame group uses 554 and 555.
constexpr auto kBannerRows = Join(
    LabelledEdit(552, "&List line number:", 553, 7, 7, 62, 40),
    Own(ControlSpec{334, ControlKind::ComboDropDown, nullptr, 115, 7, 40, 80, kStyleSorted}),
    LabelledEdit(151, "&Positions:", 222, 7, 22, 62, 40),
    Labelled(157, "Fon&t size:", 422, ControlKind::ComboDropDown, 7, 37, 50, 80, 0, 62),
    Labelled(611, "Alarm &group:", 610, ControlKind::ComboDropList, 7, 52, 80, 100, 0, 62),
    Own(Static(573, "&Security Level:", 7, 69, 62), ComboList(608, 71, 67, 26), ComboList(609, 99, 67, 80, kStyleOemFont),
        Check(345, "Show Day of the &week", 7, 86, 100), Check(347, "Show &Date", 7, 98, 100),
        Check(346, "Show &Time", 7, 110, 100), Check(556, "Show &Symbol", 7, 122, 100),
        Check(550, "&Ack possible", 7, 134, 100)),
    FrameGroup(404, 196, 554, 555, 120, 86), Own(Colour(570, "BG", 182, 86)), OkCancel(224, 142));
const DialogTemplate kBanner{348, "Alarmbanner", 231, 163, kBannerRows};

using namespace graphicrows;

// The group name is the text of the entry chosen in 610; a name no entry
// has selects none, and OK then stores an empty name.
constexpr FieldRow kBannerFields[] = {
    graphicrows::Check(550, "Ack"), graphicrows::Check(556, "ShowSymbol"), graphicrows::Check(347, "ShowDate"),
    graphicrows::Check(346, "ShowTime"), graphicrows::Check(345, "ShowDayOfWeek"), Unsigned(222, "Positions", 151),
    Unsigned(553, "ListLineNo", 552), Color(570, "BgColor"), kLevel, Frame(404, 196, 554, 555),
    {.control = 610, .key = "GroupName", .kind = FieldKind::Text, .labels = {611}},
};
// The font size combo 422 and the index combo 334 have no field row; they are named here along
// with the piece flags that cover them.
const ObjectDialogDesc kBannerDesc{.dialog = &kBanner, .fields = kBannerFields,
                                   .pieces = kPieceSecurityPair | kPieceFontSize | kPieceIndexCombo,
                                   .fontSize = 422, .fontLabel = 157, .indexCombo = 334};

}  // namespace

CDiaGrAlarmbanner::CDiaGrAlarmbanner(DGrAlarmBanner& object, QWidget* parent)
    : ObjectDialog(kBannerDesc, object, parent) {}

void CDiaGrAlarmbanner::AfterInit() {
  auto* combo = FindControlAs<QComboBox>(*this, 610);
  // With an inactive group name the combo keeps whatever it already holds.
  if (!combo || !Copy().m_GroupName.IsActive()) return;
  auto shown = [combo](const std::string& oem) { return ShowTerminalText(combo, oem); };
  combo->clear();
  // Added before the project is looked up, so the list has this entry even when no project or
  // group container is found.
  combo->addItem(QStringLiteral("ALL"));
  ProjectAccess* access = ProjectAccess::Find(GetCurrentProject());
  if (DAlarmGroupContainer* groups = access ? access->GetAlarmGroupContainer() : nullptr) {
    // Runs before the walk so that a group it adds is listed too.
    groups->EnsureDefaultGroup();
    groups->ForEachChild([&](const DBase& child) {
      if (auto* group = dynamic_cast<const DAlarmGroup*>(&child)) combo->addItem(shown(group->GroupName().Get()));
    });
  }
  // Both the entries and the stored name go through the same conversion, so they compare equal as
  // text. The match is exact and case-sensitive. Without a match findText returns -1, which also
  // clears the selection Qt makes by itself when the first entry goes into an empty combo.
  combo->setCurrentIndex(combo->findText(shown(Copy().m_GroupName.Get())));
}

JV_OBJECT_LAUNCHER_ROWS(AlarmBannerDialogs) {
  static constexpr ObjectLauncherRow rows[] = {{DGrAlarmBanner::kTypeId, &LaunchObjectDialog<CDiaGrAlarmbanner>}};
  return rows;
}
