/*
 * Starts the whole program afresh for each test and hands the test its live main frame, palettes,
 * view and block. SetUp runs as a chain in which each step needs the one before: scratch profile
 * and editor registration, program start, opening the view, then the pointers taken from it.
 * TearDown undoes this in reverse, and the helpers work on the block or send real clicks.
 */
#pragma once
// The fixture of the tests that run the graphic block editor inside the
// program: the application started with the build's drivers on a colour
// terminal, a new project, and the editor of block 20 active.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/Application.h"
#include "app/ChildFrame.h"
#include "app/GraphicPalettes.h"
#include "app/MainFrame.h"
#include "app/ProgramSetup.h"
#include "drivers/host/DriverList.h"
#include "editors/CViewGraph.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/graphic/Shapes.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "platform/Profile.h"
#include "support/ModelTestState.h"
#include "support/ProgramStart.h"
#include "support/QtTestApplication.h"
#include "support/RecordingPrompt.h"
#include "support/TestProfile.h"
#include "ui/ToolBarEx.h"
#include "ui/ToolWindows.h"
#include "views/CViewBlockList.h"

namespace editortest {

using testsupport::StartProgram;

class ProgramFixture : public testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApplication();
    EnsureScratchProfile();
    RegisterGraphicBlockEditor();
    // Places and show options left by an earlier test must go before the program starts.
    Profile::App().DeleteProfileKey("General", "ScreenSize");
    for (const char* key : {"ShowGraphicBlockPalette", "ShowAlignPalette", "GraphicBlockPalette", "AlignPalette"})
      Profile::App().DeleteProfileKey("General", key);
    // A colour terminal with graphic blocks.
    StartProgram(app, 36);
    // A fatal failure inside StartProgram leaves only that function, so SetUp has to stop here
    // itself.
    if (HasFatalFailure()) return;
    main = app.GetMainFrame();
    ASSERT_NE(main, nullptr);
    palettes = main->Palettes();
    ASSERT_NE(palettes, nullptr);
    ASSERT_TRUE(OpenViewOfKind(kViewGraphicBlock, 20));
    QApplication::processEvents();
    view = dynamic_cast<CViewGraph*>(GetActiveView());
    ASSERT_NE(view, nullptr);
    block = view->GraphicBlock();
    ASSERT_NE(block, nullptr);
  }
  // Suspensions nest, so a test that ended between suspend and resume may need several resumes.
  void TearDown() override {
    while (AreToolWindowsSuspended()) ResumeToolWindows();
    app.GetDocTemplate().CloseAllDocumentsWithoutAsking();
    app.ExitInstance();
    testsupport::ResetDataModelModes();
  }
  // Adds straight to the block, without selecting; tests select the result themselves.
  DGrRectangle* AddRect(int l, int t, int r, int b) {
    CurrentProjectScope scope(GetActiveDocument()->GetProject());
    auto* rect = new DGrRectangle;
    rect->SetRectFromPoints(DPoint(l, t), DPoint(r, b));
    block->AddTail(rect);
    return rect;
  }
  // The getter fills the property passed in; 0 remains if it sets nothing.
  uint32_t Width(DGrObject& o) {
    UIntProperty width(blockprops::kLineWidth, 0);
    o.GetLineWidth(width);
    return width.Get();
  }
  int Pattern(DGrObject& o) {
    EnumProperty pattern(blockprops::kPrimitivePattern, 0);
    o.GetPattern(pattern);
    return pattern.GetValue();
  }
  void ClickButton(PaletteBar& bar, uint32_t id) {
    const QRect r = bar.GetItemRect(bar.CommandToIndex(id));
    QTest::mouseClick(&bar, Qt::LeftButton, {}, r.center());
  }

  // Declared before the application, so it is destroyed after it.
  testsupport::RecordingPrompt prompt;
  CJVWinApp app;
  // Set once by SetUp; opening another view does not update them.
  CMainFrame* main = nullptr;
  GraphicPalettes* palettes = nullptr;
  CViewGraph* view = nullptr;
  DGraphicBlock* block = nullptr;
};

}  // namespace editortest
