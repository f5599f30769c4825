// Block Options (124) on a real terminal, and the Block Header's Status...
// button that opens it: the bits load into their check boxes, OK stores
// them keeping the bits no option holds, Cancel stores nothing.

#include "dialogs/setup/BlockHeaderDialog.h"
#include "dialogs/setup/BlockOptionsDialog.h"
#include <QTimer>

#include "tests/dialogs/setup/BlockDialogFixture.h"

namespace {

using namespace setupdialogtest;
using BlockOptions = BlockDialogTest;

TEST_F(BlockOptions, TheBitsLoadAndStoreThroughTheHeadersStatusButton) {
  ASSERT_NE(MakeProject(kR700), nullptr);
  DBlock* block = dynamic_cast<DBlock*>(Blocks().GetOrCreateBlock(3, true));
  ASSERT_NE(block, nullptr);
  block->StatusWord().Set(0x241);
  {
    CDiaBlockOptions dlg(*block, false);
    uitest::ShowActive(dlg);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(dlg.windowTitle(), "Block Options");
    EXPECT_TRUE(Checked(dlg, 325));
    EXPECT_FALSE(Checked(dlg, 327));
    EXPECT_TRUE(Checked(dlg, 332));
    EXPECT_TRUE(Checked(dlg, 708));
    Click(dlg, 327);
    prompt.answer = PromptAnswer::Yes;
    Click(dlg, 2);
  }
  EXPECT_EQ(block->StatusWord().Get(), 0x241u);

  // The header hands its block over and reads the word back.
  CDiaBlockHeader header(block);
  uitest::ShowActive(header);
  ASSERT_TRUE(header.InitDialog());
  ASSERT_TRUE(Enabled(header, CDiaBlockHeader::kStatus));
  bool ran = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<CDiaBlockOptions*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    ran = true;
    Click(*dlg, 327);
    Click(*dlg, 708);  // where both options are offered the second decides
    Click(*dlg, 1);
  });
  Click(header, CDiaBlockHeader::kStatus);
  EXPECT_TRUE(ran);
  // The word is the header's until its OK.
  EXPECT_EQ(block->StatusWord().Get(), 0x241u);
  Click(header, 1);
  EXPECT_EQ(block->StatusWord().Get(), 0x203u);
}

}  // namespace
