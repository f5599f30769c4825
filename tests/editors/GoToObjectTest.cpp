// From a shown object to where it is edited: the block's editor with the
// object selected, its dialog, a setup part's command, a list's view.

#include "editors/ProgramFixture.h"

#include <QDialog>

#include "app/EditProjectObject.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/DKeyField.h"
#include "model/contents/Alarm.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/ProjectAccess.h"
#include "terminal/setup/DSetup.h"
#include "ui/CommandTarget.h"
#include "ui/DialogRegistry.h"

namespace {

std::vector<int> g_commands;
bool RecordCommand(int id) {
  g_commands.push_back(id);
  return true;
}

// A view of a kind this build has no window for: it records its hints.
class HintView : public QWidget, public ProjectView {
 public:
  void OnUpdate(QWidget*, int hint, const void* object) override { hints.emplace_back(hint, object); }
  std::string GetPrintTitle() const override { return "Hints"; }
  bool Got(int hint, const void* object) const {
    return std::find(hints.begin(), hints.end(), std::make_pair(hint, object)) != hints.end();
  }
  std::vector<std::pair<int, const void*>> hints;
};

class GoToObject : public editortest::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    for (int kind : {kViewTest, kViewAlarms})
      RegisterViewFactory(kind, [](CJVWinDoc&, int) -> QWidget* { return new HintView; });
    g_commands.clear();
    SetMainWindowCommandSink(&RecordCommand);
  }
  void TearDown() override {
    for (int kind : {kViewTest, kViewAlarms}) RegisterViewFactory(kind, {});
    ProgramFixture::TearDown();
  }
  HintView* OpenTestView() {
    QWidget* active = GetActiveView();
    if (!OpenViewOfKind(kViewTest)) return nullptr;
    auto* hints = dynamic_cast<HintView*>(GetActiveView());
    // The editor stays the active one.
    if (active) ActivateViewOfKind(kViewGraphicBlock, 20, true);
    return hints;
  }
};

TEST_F(GoToObject, APasswordPostsItsCommandAndAStrangerOnlyTellsTheTestView) {
  EXPECT_EQ(EditProjectObject(nullptr, true), 0);
  DProject* project = GetActiveDocument()->GetProject();
  CurrentProjectScope scope(project);
  DBase* passwords = project->GetMember(DProject::kPassword);
  ASSERT_NE(passwords, nullptr);
  EXPECT_EQ(EditProjectObject(passwords, false), 1);
  EXPECT_TRUE(g_commands.empty());  // posted, not sent
  QApplication::processEvents();
  EXPECT_EQ(g_commands, std::vector<int>{32863});

  // An object of no part: nothing opens; hint 19 only with the test view.
  DGrRectangle stranger;
  EXPECT_EQ(EditProjectObject(&stranger, true), 1);
  HintView* test = OpenTestView();
  ASSERT_NE(test, nullptr);
  EXPECT_EQ(EditProjectObject(&stranger, true), 1);
  EXPECT_TRUE(test->Got(19, &stranger));
  EXPECT_EQ(std::count_if(test->hints.begin(), test->hints.end(), [](auto& h) { return h.first == 19; }), 1);
}

TEST_F(GoToObject, SetupPartsPostTheirMenuCommands) {
  DProject* project = GetActiveDocument()->GetProject();
  CurrentProjectScope scope(project);
  DSetup* setup = GetCurrentSetup();
  ASSERT_NE(setup, nullptr);
  const std::pair<int, int> rows[] = {
      {DSetup::kSystemSignals, 32772}, {DSetup::kIndex, 32771}, {DSetup::kClock, 32779},
      {DSetup::kCountry, 32769},       {DSetup::kOnline, 32768}, {DSetup::kAlarm, 32773},
      {DSetup::kUI, 32770},            {DSetup::kPLCPort, 32774}, {DSetup::kModem, 34015},
      {DSetup::kExpansionPorts, 32877},
  };
  for (const auto& [member, command] : rows) {
    DBase* part = setup->GetMember(member);
    if (!part) continue;
    g_commands.clear();
    EditProjectObject(part, false);
    QApplication::processEvents();
    EXPECT_EQ(g_commands, std::vector<int>{command}) << member;
  }
}

TEST_F(GoToObject, ABlockObjectIsSelectedInItsEditorOrOpensItsDialog) {
  DGrRectangle* rect = AddRect(10, 10, 40, 30);
  HintView* test = OpenTestView();
  ASSERT_NE(test, nullptr);
  // From another view: the editor comes to the front with the object
  // alone selected, opened for editing through its dialog.
  ASSERT_TRUE(OpenViewOfKind(kViewBlockList));
  static int dialogs;
  dialogs = 0;
  const ObjectDialogLauncher previous = FindObjectDialogLauncher(DGrRectangle().GetTypeId());
  RegisterObjectDialogLauncher(DGrRectangle().GetTypeId(), [](DBase&, int) {
    ++dialogs;
    return 0;
  });
  view->Editor().SelectAll();
  EXPECT_EQ(EditProjectObject(rect, true), 1);
  EXPECT_EQ(GetActiveView(), view);
  EXPECT_EQ(view->Editor().GetSelectionCount(), 1);
  EXPECT_EQ(view->Editor().GetFirstSelected(), rect);
  EXPECT_TRUE(test->Got(19, rect));
  EXPECT_EQ(dialogs, 1);
  // Without the editor: only the object's own dialog.
  ASSERT_TRUE(OpenViewOfKind(kViewBlockList));
  EditProjectObject(rect, false);
  EXPECT_EQ(dialogs, 2);
  EXPECT_NE(GetActiveView(), view);
  RegisterObjectDialogLauncher(DGrRectangle().GetTypeId(), previous);

  // The block itself opens its header.
  int headers = 0;
  ScopedDialog header(123, [&](DialogRequest&) {
    ++headers;
    return static_cast<int>(QDialog::Rejected);
  });
  EditProjectObject(block, true);
  EXPECT_EQ(headers, 1);

  // A local key opens the Local Functionkeys dialog on it; no hint 19.
  CurrentProjectScope scope(GetActiveDocument()->GetProject());
  DKey* key = block->GetKeys() ? block->GetKeys()->GetOrCreateKey(3) : nullptr;
  ASSERT_NE(key, nullptr);
  int preselected = -1;
  ScopedDialog local(540, [&](DialogRequest& r) {
    preselected = r.number;
    EXPECT_EQ(r.object, block);
    return static_cast<int>(QDialog::Rejected);
  });
  test->hints.clear();
  EditProjectObject(key, false);
  EXPECT_EQ(preselected, 2);
  EXPECT_FALSE(test->Got(19, key));
}

TEST_F(GoToObject, AnAlarmOpensTheAlarmListOnIt) {
  CurrentProjectScope scope(GetActiveDocument()->GetProject());
  DAlarmContainer* alarms = GetCurrentAlarmContainer();
  ASSERT_NE(alarms, nullptr);
  auto* alarm = new DAlarm;
  alarms->AddTail(alarm);
  EXPECT_EQ(EditProjectObject(alarm, false), 1);
  auto* list = dynamic_cast<HintView*>(GetActiveView());
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->Got(12, alarm));
}

}  // namespace
