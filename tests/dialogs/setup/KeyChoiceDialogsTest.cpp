// The key and display-signal choices of the block manager (335, 353, 336)
// on the R200 V1 (keys F1-F5, key fields on F2-F4): free keys offered,
// used and out-of-range keys showing their text and never selectable, the
// key field offered only on its keys, no free key no OK, and a display
// signal that must be given.

#include "dialogs/setup/KeyChoiceDialogs.h"
#include "model/contents/Key.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/ProjectAccess.h"
#include "tests/dialogs/setup/BlockDialogFixture.h"

namespace {

using namespace setupdialogtest;
using L = CDiaSelectLocalFunctionKey;
using G = CDiaSelectGlobalFunctionKey;
using KeyChoice = BlockDialogTest;

void UseKey(DKeyContainer& keys, uint32_t number, uint32_t block) {
  DKey* key = keys.GetOrCreateKey(number);
  key->Type().SetValue(keytype::kBlockJump);
  key->BlockNo().Set(block);
}

TEST_F(KeyChoice, TheLocalKeyOffersFreeKeysAndTheKeyFieldOnItsKeys) {
  ASSERT_NE(MakeProject(kR200), nullptr);
  DBlock* source = dynamic_cast<DBlock*>(Blocks().GetOrCreateBlock(3, false));
  DBlock* target = dynamic_cast<DBlock*>(Blocks().GetOrCreateBlock(5, false));
  ASSERT_TRUE(source && target && source->GetKeys());
  UseKey(*source->GetKeys(), 1, 5);
  UseKey(*source->GetKeys(), 2, 5);
  FunctionKeyChoice choice{source, target};
  choice.keyFieldText = "GO";
  L dlg(choice);
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  for (unsigned n : {1u, 2u}) {
    EXPECT_FALSE(Enabled(dlg, L::ButtonOf(n))) << n;
    EXPECT_NE(Button(dlg, L::ButtonOf(n))->text(), QString("F%1").arg(n)) << n;
  }
  for (unsigned n : {3u, 4u, 5u}) EXPECT_TRUE(Enabled(dlg, L::ButtonOf(n))) << n;
  // Beyond the terminal's keys: the key's own (empty) text, never offered.
  EXPECT_FALSE(Enabled(dlg, L::ButtonOf(6)));
  EXPECT_EQ(Button(dlg, L::ButtonOf(6))->text(), "F6");
  // The lowest free key that has a key field, which is offered.
  EXPECT_TRUE(Checked(dlg, L::ButtonOf(3)));
  EXPECT_TRUE(Enabled(dlg, L::kInsertKeyField));
  EXPECT_TRUE(Checked(dlg, L::kInsertKeyField));
  EXPECT_EQ(Edit(dlg, L::kKeyFieldText)->text(), "GO");
  // F5 has no key field.
  Click(dlg, L::ButtonOf(5));
  EXPECT_FALSE(Enabled(dlg, L::kInsertKeyField));
  EXPECT_FALSE(Checked(dlg, L::kInsertKeyField));
  Click(dlg, 1);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(choice.key, 5u);
  EXPECT_FALSE(choice.insertKeyField);
}

TEST_F(KeyChoice, NoFreeKeyNoOkAndTheGlobalKeysAreTheProjects) {
  ASSERT_NE(MakeProject(kR200), nullptr);
  DBlock* source = dynamic_cast<DBlock*>(Blocks().GetOrCreateBlock(3, false));
  ASSERT_TRUE(source && source->GetKeys());
  for (uint32_t n = 1; n <= 5; ++n) UseKey(*source->GetKeys(), n, 4);
  FunctionKeyChoice choice{source, nullptr};
  {
    L dlg(choice);
    uitest::ShowActive(dlg);
    ASSERT_TRUE(dlg.InitDialog());
    for (unsigned n = 1; n <= L::kKeys; ++n) EXPECT_FALSE(Enabled(dlg, L::ButtonOf(n))) << n;
    EXPECT_FALSE(Enabled(dlg, 1));
    Click(dlg, 2);
  }
  // The block's keys do not count for the global dialog.
  UseKey(*GetCurrentProjectAccess()->GetKeyContainer(), 1, 4);
  G dlg(choice);
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_EQ(dlg.windowTitle(), "Select global function key");
  EXPECT_FALSE(Enabled(dlg, G::ButtonOf(1)));
  EXPECT_TRUE(Checked(dlg, G::ButtonOf(2)));
  Click(dlg, G::ButtonOf(4));
  Click(dlg, 1);
  EXPECT_EQ(choice.key, 4u);
}

TEST_F(KeyChoice, TheDisplaySignalMustBeGiven) {
  ASSERT_NE(MakeProject(kR200), nullptr);
  DBlock* target = dynamic_cast<DBlock*>(Blocks().GetOrCreateBlock(5, false));
  ASSERT_NE(target, nullptr);
  CDiaSelectDisplayIOForBlockReference dlg(*target);
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  Click(dlg, 1);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(Asked(), (std::vector<std::string>{"IO is blank"}));
  EXPECT_EQ(dlg.focusWidget(), Edit(dlg, 159));
  Type(dlg, 159, "M10");
  Click(dlg, 1);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(target->IODisplay().GetAddress(), "M10");
}

}  // namespace
