#pragma once
// The fixture of the block dialogs' tests: the setup dialogs' fixture with
// the current project's blocks at hand, and the template step put back to
// the file dialog after each test.

#include "dialogs/setup/BlockDialogChecks.h"
#include "dialogs/setup/BlockKindControls.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DTextBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/project/ProjectFile.h"
#include "terminal/setup/DisplayFormatProperty.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"

namespace setupdialogtest {

// Terminals by type number: graphic with printer (R700 V4), graphic that
// starts new blocks as text with two text sizes (R300 V1), text with two
// equal sizes (R200 V1), text without printer port and 50 blocks (R50 V1).
constexpr int kR700 = kR700V4, kR300 = 14, kR200 = 12, kR50 = 9;
constexpr int kR100 = 10;

// The screen size a new text block starts at: the one its terminal's block
// rules give a fresh text block (2x20 on the R100, 4x20 on the R200, the
// screen's 8x40 on the R300), shown as the first size's radio.
struct DefaultScreenSize {
  int terminal;
  const char* label;  // the text of 228
  int32_t code;       // the block's ScreenSize after OK
};
constexpr DefaultScreenSize kDefaultScreenSizes[] = {
    {kR100, "2x20", DisplayFormatProperty::k2x20},
    {kR200, "4x20", DisplayFormatProperty::k4x20},
    {kR300, "8x40", DisplayFormatProperty::k8x40},
};

class BlockDialogTest : public SetupDialogTest {
 protected:
  void TearDown() override {
    SetBlockTemplateStep(nullptr);
    SetupDialogTest::TearDown();
  }
  DBlockContainer& Blocks() {
    DBlockContainer* blocks = CurrentBlockContainer();
    EXPECT_NE(blocks, nullptr);
    return *blocks;
  }
  DBlock* Block(uint32_t n) { return dynamic_cast<DBlock*>(Blocks().FindBlock(n)); }
  // The objects a block holds.
  static int ObjectCount(const DBlock& block) {
    int n = 0;
    block.ForEachChild([&](const DBase&) { ++n; });
    return n;
  }
  int BlockCount() {
    int n = 0;
    Blocks().ForEachChild([&](const DBase&) { ++n; });
    return n;
  }
  static bool Shown(const QWidget& dlg, int id) {
    QWidget* w = FindControl(dlg, id);
    return w && !w->isHidden();
  }
  // On each terminal of kDefaultScreenSizes a new block of the dialog that
  // make() gives is a text block at the terminal's default screen size;
  // Cancel leaves the project byte for byte as it was, and OK stores that
  // size, which the terminal's rules accept.
  template <class Make>
  void ExpectNewTextBlocksAtTheDefaultScreenSize(Make make) {
    for (const DefaultScreenSize& c : kDefaultScreenSizes) {
      SCOPED_TRACE(c.terminal);
      DProject* project = MakeProject(c.terminal);
      ASSERT_NE(project, nullptr);
      const std::string before = ProjectFileBytes(*project, ProjectFileKind::Binary);
      for (int button : {2, 1}) {
        auto dlg = make();
        uitest::ShowActive(*dlg);
        ASSERT_TRUE(dlg->InitDialog());
        ASSERT_TRUE(Checked(*dlg, BlockKindControls::kText));
        EXPECT_EQ(Button(*dlg, BlockKindControls::kFirstSize)->text().toStdString(), c.label);
        EXPECT_TRUE(Checked(*dlg, BlockKindControls::kFirstSize));
        EXPECT_FALSE(Checked(*dlg, BlockKindControls::kSecondSize));
        EXPECT_FALSE(Checked(*dlg, BlockKindControls::kReport));
        Click(*dlg, button);
        if (button == 2) { EXPECT_EQ(ProjectFileBytes(*project, ProjectFileKind::Binary), before); }
      }
      auto* text = dynamic_cast<DTextBlock*>(Block(0));
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->ScreenSize().GetValue(), c.code);
      EXPECT_TRUE(text->ScreenSize().Validate());
    }
  }
};

}  // namespace setupdialogtest
