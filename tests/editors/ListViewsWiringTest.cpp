// The list views as the program reaches them: their menu commands, frame
// captions, the question before a modified form closes, the project test's
// result window and an alarm group rename reaching the graphic blocks.

#include "ProgramFixture.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiSubWindow>

#include "app/Document.h"
#include "app/DocumentCommands.h"
#include "editors/BlockClipboard.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/graphic/CharacterFields.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/AlarmGroupContainer.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/ErrorText.h"
#include "dialogs/setup/SetupDialogs.h"
#include "ui/CFormViewGeneral.h"
#include "platform/Archive.h"
#include "ui/DialogRegistry.h"
#include "ui/FullRowListCtrl.h"
#include "views/CDiaAlarmImport.h"
#include "views/CViewAlarm.h"
#include "views/CViewAlarmGroup.h"
#include "views/CViewIOXReference.h"
#include "views/CViewLed.h"
#include "views/CViewTest.h"
#include "views/ListViews.h"

namespace {

// Runs the whole program on a scratch profile around one new project of terminal type 36, so the
// tests drive commands, frames and dialogs as a user would. The members are built in the order
// declared and destroyed in reverse, so prompt exists before app and outlives it.
class ListViewsWiring : public testing::Test {
 protected:
  void SetUp() override {
    // The application object comes first, since Qt cannot build widgets without one. The views and
    // dialogs are registered before the program starts, so they are known by the time a test runs
    // a command.
    uitest::EnsureApplication();
    EnsureScratchProfile();
    RegisterListViews();
    RegisterSetupDialogs();
    editortest::StartProgram(app, 36);
  }
  void TearDown() override {
    // Closing without asking keeps forms that a test left modified from raising their question
    // here. The documents go before the application exits, and the data model modes are reset last
    // for the next test.
    app.GetDocTemplate().CloseAllDocumentsWithoutAsking();
    app.ExitInstance();
    testsupport::ResetDataModelModes();
  }
  // Without an active frame this gives an empty string, so a startsWith check on a title fails
  // with a message instead of dereferencing null.
  QString ActiveCaption() {
    CJVMdiChildWnd* frame = GetActiveChildFrame();
    return frame ? frame->windowTitle() : QString();
  }
  // Stands in for the user at message boxes: each question is appended to asked, and answer is the
  // reply given. The list grows over a whole test, so counts in it are cumulative.
  testsupport::RecordingPrompt prompt;
  CJVWinApp app;
};

TEST_F(ListViewsWiring, TheCommandsOpenTheirViewsUnderTheirPrintTitles) {
  const std::vector<int> missing = DocumentCommandsWithoutWindow();
  // The five list commands must be absent from the commands that have no window. For 32843 this is
  // the only check in this test, as it is not run below.
  for (int id : {32783, 32862, 32782, 32843, 32915}) EXPECT_EQ(std::count(missing.begin(), missing.end(), id), 0) << id;
  EXPECT_TRUE(HasDialog(CDiaAlarmImport::kTemplateId));
  struct Case {
    int command;
    const char* title;
  };
  // Accepts the range dialog of the I/O crossreference in the user's place. The handler is scoped
  // to the object, so it has to stay alive while the commands below run.
  ScopedDialog range(CViewIOXReference::kRangeDialog, [](DialogRequest&) { return static_cast<int>(QDialog::Accepted); });
  for (const Case& c : {Case{32783, "Alarms:"}, Case{32862, "Alarm Group:"}, Case{32915, "I/O crossreference:"}}) {
    ASSERT_TRUE(RunDocumentCommand(c.command)) << c.command;
    QApplication::processEvents();
    EXPECT_TRUE(ActiveCaption().startsWith(c.title)) << ActiveCaption().toStdString();
  }
  CommandState state;
  // The LED view is tried only where its command is enabled; on a terminal that disables it this
  // part checks nothing and the test still passes.
  if (DocumentCommandState(32782, state) && state.enabled) {
    RunDocumentCommand(32782);
    QApplication::processEvents();
    EXPECT_TRUE(ActiveCaption().startsWith("LEDS:")) << ActiveCaption().toStdString();
  }
}

TEST_F(ListViewsWiring, AModifiedFormAsksBeforeItsFrameCloses) {
  ASSERT_TRUE(RunDocumentCommand(32783));
  QApplication::processEvents();
  CJVMdiChildWnd* frame = GetActiveChildFrame();
  ASSERT_NE(frame, nullptr);
  auto* view = dynamic_cast<CViewAlarm*>(frame->GetView());
  ASSERT_NE(view, nullptr);
  view->ShowModified(true);
  EXPECT_TRUE(frame->windowTitle().endsWith(" *"));
  // The reply must be set before close(), because the question comes up while the frame is
  // closing. No means the changes are kept, so the frame has to survive.
  prompt.answer = PromptAnswer::No;
  frame->close();
  QApplication::processEvents();
  ASSERT_FALSE(prompt.asked.empty());
  EXPECT_EQ(prompt.asked.back().text, "Changes have been made. These will be discarded. Proceed?");
  // Only the pointers are compared, so the check is sound even if the frame had been deleted.
  EXPECT_EQ(GetActiveChildFrame(), frame);
}

// A new project lacks its start block: the test lists that in its window;
// once the block is there the next test says so and closes the window.
TEST_F(ListViewsWiring, AValidProjectIsReportedAndClosesTheResultWindow) {
  CJVWinDoc* doc = GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(RunDocumentCommand(32843));
  QApplication::processEvents();
  auto* view = dynamic_cast<CViewTest*>(FindViewOfKind(kViewTest, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(ActiveCaption().startsWith("Test result:")) << ActiveCaption().toStdString();
  ASSERT_EQ(view->List().topLevelItemCount(), 1);
  EXPECT_EQ(view->List().topLevelItem(0)->text(0), "Block list - Block 0 is missing");
  // A project with errors is reported in the window alone; the message box is for a valid one.
  EXPECT_TRUE(prompt.asked.empty());

  auto* blocks = dynamic_cast<DBlockContainer*>(doc->GetProject()->GetMember(DProject::kBlocks));
  ASSERT_NE(blocks->GetOrCreateBlock(0, true), nullptr);
  // Counted while the result window is still open, so frames - 1 below means that exactly one
  // frame went.
  const size_t frames = doc->Frames().size();
  ASSERT_TRUE(RunDocumentCommand(32843));
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Project is valid");
  EXPECT_EQ(prompt.asked[0].caption, "Test result");
  QApplication::processEvents();
  EXPECT_EQ(FindViewOfKind(kViewTest, 0), nullptr);
  EXPECT_EQ(doc->Frames().size(), frames - 1) << "only the result window closes";
  // With no window open the next valid test only reports.
  ASSERT_TRUE(RunDocumentCommand(32843));
  QApplication::processEvents();
  // Two in all: the report of the previous run and the one of this run.
  EXPECT_EQ(prompt.asked.size(), 2u);
  EXPECT_EQ(doc->Frames().size(), frames - 1);
}

// Renaming a group in its window renames it in every alarm and every alarm
// banner of every graphic block (also inside a graphic group) that named
// it, and nowhere else.
TEST_F(ListViewsWiring, AGroupRenameReachesTheAlarmsAndTheAlarmBanners) {
  CJVWinDoc* doc = GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  DAlarmGroupContainer* groups = GetCurrentAlarmGroupContainer();
  DAlarmContainer* alarms = GetCurrentAlarmContainer();
  auto* blocks = dynamic_cast<DBlockContainer*>(doc->GetProject()->GetMember(DProject::kBlocks));
  ASSERT_TRUE(groups && alarms && blocks);
  // Emptied first so that the list holds just FANS and PUMPS in that order, which makes row 1 the
  // PUMPS row clicked below.
  groups->DeleteAll();
  for (const char* name : {"FANS", "PUMPS"}) {
    DAlarmGroup g;
    g.GroupName().Set(name);
    groups->AddGroup(g);
  }
  for (const char* name : {"PUMPS", "FANS", "PUMPS"}) {
    DAlarm a;
    a.GroupName().Set(name);
    alarms->AppendAlarm(a);
  }
  // Keeps the banners in the order they are made, so the final check can read their names without
  // walking the blocks or the group. The pointers hold only as long as the objects stay in the
  // blocks.
  std::vector<DGrAlarmBanner*> banners;
  auto banner = [&](const char* group) {
    auto* b = new DGrAlarmBanner;
    b->m_GroupName.Set(group);
    banners.push_back(b);
    return b;
  };
  auto* first = dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(30, true));
  auto* second = dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(31, true));
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(first->AddTail(banner("PUMPS")));
  ASSERT_TRUE(first->AddTail(banner("FANS")));
  auto* grouped = new DGrGroup;
  ASSERT_TRUE(grouped->AddMember(banner("PUMPS")));
  ASSERT_TRUE(first->AddTail(grouped));
  ASSERT_TRUE(second->AddTail(banner("PUMPS")));
  // PUMPSX merely begins with the old name; a rename that matched prefixes would change it.
  ASSERT_TRUE(second->AddTail(banner("PUMPSX")));
  // Clears the flag that the setup may have set, so the IsModified checks below speak of the
  // rename alone.
  doc->SetModifiedFlag(false);

  ASSERT_TRUE(RunDocumentCommand(32862));
  QApplication::processEvents();
  auto* view = dynamic_cast<CViewAlarmGroup*>(FindViewOfKind(kViewAlarmGroups, 0));
  ASSERT_NE(view, nullptr);
  FullRowListCtrl& list = view->List();
  ASSERT_EQ(list.topLevelItemCount(), 2);
  // The item's rectangle is in viewport coordinates, so the row must be scrolled into view for the
  // click to land on it.
  list.scrollToItem(list.topLevelItem(1));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.topLevelItem(1)).center());
  QApplication::processEvents();
  auto* name = FindControlAs<QLineEdit>(*view, CViewAlarmGroup::kName);
  auto* update = FindControlAs<QAbstractButton>(*view, CViewAlarmGroup::kUpdate);
  ASSERT_TRUE(name && update);
  ASSERT_EQ(name->text(), "PUMPS");
  // Serializes the groups, alarms and blocks one after another into a single byte string. Equal
  // results mean that nothing these containers store has changed.
  auto bytes = [&] {
    std::vector<uint8_t> all;
    for (DProject::Member m : {DProject::kAlarmGroups, DProject::kAlarms, DProject::kBlocks}) {
      Archive ar;
      doc->GetProject()->GetMember(m)->Serialize(ar);
      all.insert(all.end(), ar.GetData().begin(), ar.GetData().end());
    }
    return all;
  };
  const std::vector<uint8_t> before = bytes();
  // The alarms that use the group have the user confirm the new name first:
  // refused, nothing changes; accepted, the rename goes everywhere.
  std::vector<std::string> asked;
  // The refusal goes first, while the data still equals the bytes taken before; the acceptance
  // then leaves the state checked at the end.
  for (const int answer : {static_cast<int>(QDialog::Rejected), static_cast<int>(QDialog::Accepted)}) {
    ScopedDialog replace(333, [&](DialogRequest& r) {
      // The request carries the old name as its text and the new one through context, a pointer to
      // a std::string, which gives "PUMPS>MOTORS".
      asked.push_back(r.text + ">" + *static_cast<const std::string*>(r.context));
      return answer;
    });
    name->setFocus();
    // Empties the field whatever the earlier round left in it, so MOTORS is the whole new name.
    name->selectAll();
    name->del();
    QTest::keyClicks(name, "MOTORS");
    ASSERT_TRUE(update->isEnabled());
    update->click();
    QApplication::processEvents();
    if (answer == QDialog::Rejected) {
      EXPECT_EQ(bytes(), before) << "a refused rename changes nothing";
      EXPECT_FALSE(doc->IsModified());
    }
  }
  // One question for each round, although two alarms use the group.
  EXPECT_EQ(asked, (std::vector<std::string>{"PUMPS>MOTORS", "PUMPS>MOTORS"}));

  std::vector<std::string> groupNames, alarmGroups, bannerGroups;
  groups->ForEachChild([&](DBase& g) { groupNames.push_back(dynamic_cast<DAlarmGroup&>(g).GroupName().Get()); });
  alarms->ForEachChild([&](DBase& a) { alarmGroups.push_back(dynamic_cast<DAlarm&>(a).GroupName().Get()); });
  for (DGrAlarmBanner* b : banners) bannerGroups.push_back(b->m_GroupName.Get());
  EXPECT_EQ(groupNames, (std::vector<std::string>{"FANS", "MOTORS"}));
  EXPECT_EQ(alarmGroups, (std::vector<std::string>{"MOTORS", "FANS", "MOTORS"}));
  // In the order made: PUMPS and FANS in block 30, PUMPS inside the group, then PUMPS and PUMPSX
  // in block 31. The three exact matches become MOTORS.
  EXPECT_EQ(bannerGroups, (std::vector<std::string>{"MOTORS", "FANS", "MOTORS", "MOTORS", "PUMPSX"}));
  EXPECT_TRUE(doc->IsModified());
  // The confirmation came through dialog 333, not a message box. The text after << is evaluated
  // only on failure, when asked has a first element.
  EXPECT_TRUE(prompt.asked.empty()) << prompt.asked.front().text;
}

}  // namespace

// Ctrl+C and Ctrl+V act on the command states of the moment they are
// pressed, not on those the last idle update saw: right after a click on an
// alarm row Ctrl+C copies the alarm, and Ctrl+V right after pastes it.
TEST_F(ListViewsWiring, ShortcutsAskTheCommandStateWhenTheyArePressed) {
  CJVWinDoc* doc = GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  DAlarmContainer* alarms = GetCurrentAlarmContainer();
  ASSERT_NE(alarms, nullptr);
  for (const char* text : {"FIRST", "SECOND"}) {
    DAlarm a;
    a.Text().Set(text);
    ASSERT_NE(alarms->AppendAlarm(a), nullptr);
  }
  ASSERT_TRUE(RunDocumentCommand(32783));
  QApplication::processEvents();
  auto* view = dynamic_cast<CViewAlarm*>(FindViewOfKind(kViewAlarms, 0));
  ASSERT_NE(view, nullptr);
  FullRowListCtrl& list = view->List();
  ASSERT_EQ(list.topLevelItemCount(), 2);
  // The idle update last ran with the editor focused and nothing on the
  // clipboard.
  QApplication::clipboard()->clear();
  // A widget has the keyboard focus only in an active window, so the main frame is activated
  // before the focus is set and checked.
  uitest::ShowActive(*app.GetMainFrame());
  FindControl(*view, CViewAlarm::kEditor)->setFocus();
  // Run by hand to fix the command states at a moment when the editor has the focus and the
  // clipboard is empty. The test calls neither this nor processEvents again before the keys, so
  // the shortcuts cannot lean on a refresh made here.
  app.GetMainFrame()->UpdateCommandStates();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.topLevelItem(1)).center());
  ASSERT_TRUE(list.hasFocus());
  QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(ClipboardHasKind(CViewAlarm::kAlarmsKind));
  QTest::keyClick(&list, Qt::Key_V, Qt::ControlModifier);
  // The two alarms appended above plus one pasted copy of the clicked row; a copy or paste that
  // was refused would leave two.
  EXPECT_EQ(alarms->GetChildCount(), 3);
}
