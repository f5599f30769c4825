// The text block editor as a user reaches it: the program started, a text
// block opened from the block list, its menu, palette and status panes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

#include <set>

#include "app/Application.h"
#include "app/ChildFrame.h"
#include "app/Commands.h"
#include "app/Document.h"
#include "app/MainFrame.h"
#include "app/ProgramSetup.h"
#include "editors/BlockClipboard.h"
#include "drivers/host/DriverList.h"
#include "editors/CViewText.h"
#include "model/blocks/DTextBlock.h"
#include "model/blocks/text/DTxFields.h"
#include "model/contents/BlockContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "platform/Profile.h"
#include "support/ModelTestState.h"
#include "support/QtTestApplication.h"
#include "support/RecordingPrompt.h"
#include "support/TestProfile.h"
#include "ui/ColorButton.h"
#include "ui/OemControls.h"
#include "ui/ToolWindows.h"
#include <QMdiSubWindow>
#include "ui/FullRowListCtrl.h"
#include "views/CViewBlockList.h"

namespace {

class TextEditorWiring : public testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApplication();
    EnsureScratchProfile();
    RegisterProgramTypes();
    RegisterPrivateClipboardFormat();
    RegisterBlockListView();
    RegisterTextBlockEditor();
    testsupport::ResetDataModelModes();
    setenv("JV_DRIVER_REGISTRATION", JV_BUILD_REGISTRATION, 1);
    ResetDriverList();
    Profile::App().WriteProfileInt("Tip", "StartUp", 1);
    Profile::App().WriteProfileInt("General", "BlockListAsDefault", 1);
  }
  void TearDown() override { testsupport::ResetDataModelModes(); }
  testsupport::RecordingPrompt prompt;
};

TEST_F(TextEditorWiring, OpenOnATextBlockOfTheBlockListShowsItsEditorMenuPaletteAndPanes) {
  CJVWinApp app;
  ASSERT_TRUE(app.InitInstance({}));
  app.OnFileNew();
  QApplication::processEvents();
  CMainFrame* main = app.GetMainFrame();
  ASSERT_NE(main, nullptr);
  auto* list = dynamic_cast<CViewBlockList*>(GetActiveChildFrame()->GetView());
  ASSERT_NE(list, nullptr);
  DProject* project = GetActiveDocument()->GetProject();
  auto* blocks = dynamic_cast<DBlockContainer*>(project->GetMember(DProject::kBlocks));
  auto* block = dynamic_cast<DTextBlock*>(blocks->GetOrCreateBlock(30, false));
  ASSERT_NE(block, nullptr);
  block->FgColor().Set(1);
  block->BgColor().Set(0);
  GetActiveDocument()->UpdateAllViews(nullptr, 4, nullptr);
  QApplication::processEvents();
  for (int row = 0; row < list->List().topLevelItemCount(); ++row)
    list->List().SetRowSelected(row, list->RowNumber(row) == 30);
  list->OnCommand(CViewBlockList::kOpen);
  QApplication::processEvents();
  CJVMdiChildWnd* frame = GetActiveChildFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetViewKind(), CViewText::kViewKind);
  auto* view = dynamic_cast<CViewText*>(frame->GetView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->TextBlock(), block);
  main->AdjustMenu();
  main->UpdateCommandStates();
  // The second Object popup, the palette with its character combo and
  // colour buttons showing the block's colours.
  EXPECT_TRUE(main->IsPopupShown(7));
  // Each shown popup's mnemonic is its own, and a hidden one has none: Alt+O
  // opens the Object popup that shows, not a hidden one of the same title.
  std::set<QString> mnemonics;
  for (QAction* popup : main->menuBar()->actions()) {
    const QString mnemonic = QKeySequence::mnemonic(popup->text()).toString();
    if (!popup->isVisible()) {
      EXPECT_TRUE(mnemonic.isEmpty()) << popup->text().toStdString();
    } else if (!mnemonic.isEmpty()) {
      EXPECT_TRUE(mnemonics.insert(mnemonic).second) << popup->text().toStdString();
    }
  }
  EXPECT_TRUE(mnemonics.count("Alt+O"));
  ASSERT_NE(main->Action(32790), nullptr);
  EXPECT_TRUE(main->Action(32790)->isEnabled());
  ASSERT_NE(main->TextPalette(), nullptr);
  EXPECT_TRUE(main->TextPalette()->isVisible());
  view->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(main->GetPaletteColor(20023), 1u);
  EXPECT_EQ(main->GetPaletteColor(20024), 0u);
  EXPECT_EQ(ActiveBitmapFont(), view->Font());
  // The Toolbox command switches the palette off and, inside a suspension
  // of the tool windows, on again at once.
  CommandState toolbox;
  ASSERT_TRUE(view->OnUpdateCommand(32848, toolbox));
  EXPECT_TRUE(toolbox.checked);
  view->OnCommand(32848);
  EXPECT_FALSE(main->TextPalette()->isVisible());
  view->OnUpdateCommand(32848, toolbox);
  EXPECT_FALSE(toolbox.checked);
  SuspendToolWindows();
  SuspendToolWindows();
  view->OnCommand(32848);
  EXPECT_FALSE(AreToolWindowsSuspended());
  EXPECT_TRUE(main->TextPalette()->isVisible());
  // Typing shows in the panes.
  view->Engine().TypeChar('A');
  auto pane = [&](const char* id) { return main->statusBar()->findChild<QLabel*>(id)->text().toStdString(); };
  EXPECT_EQ(pane("59142"), "1");
  EXPECT_EQ(pane("59143"), "2");
  // A fault another view brings into the block shows at its hint, and goes
  // with it.
  block->AddTail(new DTxJump(0, 0));
  view->OnUpdate(nullptr, 22, nullptr);
  EXPECT_EQ(pane("59142"), "BD0,0");
  {
    DContainer::Position last;
    block->GetLastChild(last);
    block->DeleteAt(last);
  }
  view->OnUpdate(nullptr, 22, nullptr);
  EXPECT_EQ(pane("59142"), "1");
  // The character combo types through the view.
  main->CharacterCombo()->activated(main->CharacterCombo()->findText("B"));
  EXPECT_EQ(view->Engine().GetCaret(), (TextEditingEngine::Cell{0, 2}));
  // Away from the editor the palette goes.
  main->MdiArea().setActiveSubWindow(nullptr);
  for (QMdiSubWindow* w : main->MdiArea().subWindowList())
    if (w != frame) main->MdiArea().setActiveSubWindow(w);
  QApplication::processEvents();
  main->AdjustMenu();
  EXPECT_FALSE(main->TextPalette()->isVisible());
}

}  // namespace
