// The text block editor follows its block's header: a new screen size in
// Block Header refits the editor's frame, and the editor takes the block's
// font again whatever was chosen.

#include "editors/ProgramFixture.h"

#include <QAbstractButton>
#include <QMdiSubWindow>

#include "app/Document.h"
#include "dialogs/setup/BlockHeaderDialog.h"
#include "editors/CViewText.h"
#include "model/blocks/DTextBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "support/RecordingPrompt.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DisplayFormatProperty.h"
#include "terminal/setup/DSetupCountry.h"
#include "ui/DialogTemplate.h"

namespace {

using K = BlockKindControls;

class TextEditorHeader : public testing::Test {
 protected:
  // A terminal with a second text size: 8 rows of 40, or 4 rows of 20.
  static constexpr int kTerminalType = 14;

  void SetUp() override {
    uitest::EnsureApplication();
    RegisterTextBlockEditor();
    editortest::StartProgram(app, kTerminalType);
    if (HasFatalFailure()) return;
    project = GetActiveDocument()->GetProject();
    ASSERT_EQ(project->GetTerminal()->GetTypeNumber(), kTerminalType);
    CurrentProjectScope scope(project);
    auto* blocks = dynamic_cast<DBlockContainer*>(project->GetMember(DProject::kBlocks));
    block = dynamic_cast<DTextBlock*>(blocks->GetOrCreateBlock(4, false));
    ASSERT_NE(block, nullptr);
    block->ScreenSize().SetRowsColumns(8, 40);
    ASSERT_TRUE(OpenViewOfKind(kViewTextBlock, 4));
    QApplication::processEvents();
    view = dynamic_cast<CViewText*>(GetActiveView());
    ASSERT_NE(view, nullptr);
    frame = qobject_cast<QMdiSubWindow*>(view->parentWidget());
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override {
    app.GetDocTemplate().CloseAllDocumentsWithoutAsking();
    app.ExitInstance();
    testsupport::ResetDataModelModes();
  }

  // Block Header on the block, the size chosen, OK.
  void StoreSize(int radio) {
    CurrentProjectScope scope(project);
    CDiaBlockHeader dlg(block);
    uitest::ShowActive(dlg);
    ASSERT_TRUE(dlg.InitDialog());
    for (int id : {radio, 1}) {
      auto* button = FindControlAs<QAbstractButton>(dlg, id);
      ASSERT_NE(button, nullptr) << id;
      button->click();
      QApplication::processEvents();
    }
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
  }
  // The font the terminal hands out for the block now.
  TerminalBitmapFont* BlockFont() {
    CurrentProjectScope scope(project);
    TerminalModel* terminal = project->GetTerminal();
    TerminalBitmapFont* font =
        terminal->GetSystemFont(block->ScreenSize().GetValue(), 0, GetCurrentSetupCountry()->CharacterSet().GetValue());
    terminal->ReleaseSystemFont(font);
    return font;
  }

  testsupport::RecordingPrompt prompt;
  CJVWinApp app;
  DProject* project = nullptr;
  DTextBlock* block = nullptr;
  CViewText* view = nullptr;
  QMdiSubWindow* frame = nullptr;
};

TEST_F(TextEditorHeader, ANewSizeRefitsTheFrameAndTheFontIsTakenAgainAlways) {
  struct Case {
    int radio;
    int32_t code;
    bool refits;
  };
  const Case cases[] = {{K::kSecondSize, DisplayFormatProperty::k4x20, true},
                        {K::kSecondSize, DisplayFormatProperty::k4x20, false},
                        {K::kFirstSize, DisplayFormatProperty::k8x40, true},
                        {K::kReport, DisplayFormatProperty::kReport, true}};
  int characterSet = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // A frame the user sized, and a character set changed behind the
    // editor's back (code pages 437 and 866 have fonts of their own).
    const QRect sized(0, 0, 150, 120);
    frame->setGeometry(sized);
    QApplication::processEvents();
    characterSet = characterSet == 1 ? 7 : 1;
    {
      CurrentProjectScope scope(project);
      GetCurrentSetupCountry()->CharacterSet().SetValue(characterSet);
    }
    TerminalBitmapFont* before = view->Font();
    StoreSize(c.radio);
    EXPECT_EQ(block->ScreenSize().GetValue(), c.code);
    EXPECT_EQ(view->Font(), BlockFont());
    EXPECT_NE(view->Font(), before);
    EXPECT_EQ(frame->geometry() != sized, c.refits) << frame->geometry().width() << "x" << frame->geometry().height();
  }
}

}  // namespace
