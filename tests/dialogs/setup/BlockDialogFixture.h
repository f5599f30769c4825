#pragma once
// The fixture of the block dialogs' tests: the setup dialogs' fixture with
// the current project's blocks at hand, and the template step put back to
// the file dialog after each test.

#include "dialogs/setup/BlockDialogChecks.h"
#include "dialogs/setup/BlockKindControls.h"
#include "model/blocks/DBlock.h"
#include "model/contents/BlockContainer.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"

namespace setupdialogtest {

// Terminals by type number: graphic with printer (R700 V4), graphic that
// starts new blocks as text with two text sizes (R300 V1), text with two
// equal sizes (R200 V1), text without printer port and 50 blocks (R50 V1).
constexpr int kR700 = kR700V4, kR300 = 14, kR200 = 12, kR50 = 9;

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
  int BlockCount() {
    int n = 0;
    Blocks().ForEachChild([&](const DBase&) { ++n; });
    return n;
  }
  static bool Shown(const QWidget& dlg, int id) {
    QWidget* w = FindControl(dlg, id);
    return w && !w->isHidden();
  }
};

}  // namespace setupdialogtest
