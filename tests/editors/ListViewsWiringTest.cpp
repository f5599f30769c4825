// The list views as the program reaches them: their menu commands, frame
// captions and the question before a modified form closes.

#include "ProgramFixture.h"

#include <QMdiSubWindow>

#include "app/Document.h"
#include "app/DocumentCommands.h"
#include "dialogs/setup/SetupDialogs.h"
#include "ui/CFormViewGeneral.h"
#include "ui/DialogRegistry.h"
#include "views/CDiaAlarmImport.h"
#include "views/CViewAlarm.h"
#include "views/CViewAlarmGroup.h"
#include "views/CViewIOXReference.h"
#include "views/CViewLed.h"
#include "views/CViewTest.h"
#include "views/ListViews.h"

namespace {

class ListViewsWiring : public testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApplication();
    EnsureScratchProfile();
    RegisterListViews();
    RegisterSetupDialogs();
    editortest::StartProgram(app, 36);
  }
  void TearDown() override {
    app.GetDocTemplate().CloseAllDocumentsWithoutAsking();
    app.ExitInstance();
    testsupport::ResetDataModelModes();
  }
  QString ActiveCaption() {
    CJVMdiChildWnd* frame = GetActiveChildFrame();
    return frame ? frame->windowTitle() : QString();
  }
  testsupport::RecordingPrompt prompt;
  CJVWinApp app;
};

TEST_F(ListViewsWiring, TheCommandsOpenTheirViewsUnderTheirPrintTitles) {
  const std::vector<int> missing = DocumentCommandsWithoutWindow();
  for (int id : {32783, 32862, 32782, 32843, 32915}) EXPECT_EQ(std::count(missing.begin(), missing.end(), id), 0) << id;
  EXPECT_TRUE(HasDialog(CDiaAlarmImport::kTemplateId));
  struct Case {
    int command;
    const char* title;
  };
  ScopedDialog range(CViewIOXReference::kRangeDialog, [](DialogRequest&) { return static_cast<int>(QDialog::Accepted); });
  for (const Case& c : {Case{32783, "Alarms:"}, Case{32862, "Alarm Group:"}, Case{32915, "I/O crossreference:"}}) {
    ASSERT_TRUE(RunDocumentCommand(c.command)) << c.command;
    QApplication::processEvents();
    EXPECT_TRUE(ActiveCaption().startsWith(c.title)) << ActiveCaption().toStdString();
  }
  CommandState state;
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
  prompt.answer = PromptAnswer::No;
  frame->close();
  QApplication::processEvents();
  ASSERT_FALSE(prompt.asked.empty());
  EXPECT_EQ(prompt.asked.back().text, "Changes have been made. These will be discarded. Proceed?");
  EXPECT_EQ(GetActiveChildFrame(), frame);
}

}  // namespace
