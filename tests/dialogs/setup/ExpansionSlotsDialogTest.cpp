// Expansion Slots (322): the slots a model has and the selector, the
// Settings buttons by card kind, Cancel dropping the copy.

#include "dialogs/setup/ExpansionSlotsDialog.h"
#include "model/contents/ProjectAccess.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupExpansionPorts.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"

namespace {

using namespace setupdialogtest;
using D = CDiaExpansionSlots;
using E = DSetupExpansionPorts;

// The terminal whose cases below offer slot 1 at most and never slot 2.
constexpr int kR300V4 = 16;

// The tests build CDiaExpansionSlots on the current setup with a selector, and tell the dialog's
// own copy of the cards from the live ones.
class ExpansionSlots : public SetupDialogTest {};

TEST_F(ExpansionSlots, TheSlotsFollowTheModelAndTheSelector) {
  struct Case {
    int terminal;
    int selector;
    bool slot1, slot2;
  };
  // Selector 0 offers every slot the model has, 1 only the first and 2 only the second. With
  // kR300V4, which has just the first, selector 2 therefore leaves both disabled.
  for (const Case& c : {Case{kR700V4, 0, true, true}, Case{kR700V4, 2, false, true}, Case{kR700V4, 1, true, false},
                        Case{kR300V4, 0, true, false}, Case{kR300V4, 2, false, false}}) {
    ASSERT_NE(MakeProject(c.terminal), nullptr);
    DSetup* setup = GetCurrentSetup();
    ASSERT_NE(setup->GetExpansionPorts(), nullptr);
    D dlg(*setup, c.selector);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(dlg.windowTitle(), "Expansion Slots");
    EXPECT_EQ(FindControl(dlg, D::kSlot1Label)->property("text").toString(), "Expansion slot 1:");
    EXPECT_EQ(FindControl(dlg, D::kSlot2Label)->property("text").toString(), "Expansion slot 2:");
    EXPECT_EQ(Enabled(dlg, D::kSlot1), c.slot1) << c.terminal << " " << c.selector;
    EXPECT_EQ(Enabled(dlg, D::kSlot1Label), c.slot1) << c.terminal << " " << c.selector;
    EXPECT_EQ(Enabled(dlg, D::kSlot2), c.slot2) << c.terminal << " " << c.selector;
    EXPECT_EQ(Enabled(dlg, D::kSettings2), false);  // "Not used" has no settings
  }
}

TEST_F(ExpansionSlots, SettingsOpenTheCardsDialogOnTheCopyAndCancelDropsIt) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  DSetup* setup = GetCurrentSetup();
  E* live = setup->GetExpansionPorts();
  // Snapshot of the live cards, compared after the card dialog returns and again after Cancel.
  E before;
  before.CopyFrom(*live);
  D dlg(*setup, 0);
  ASSERT_TRUE(dlg.InitDialog());
  QComboBox* slot1 = Combo(dlg, D::kSlot1);
  const int at = slot1->findText("XQB 128E");
  // findText gives -1 when the entry is missing; the test is then skipped, since there is no card
  // to open settings for.
  if (at < 0) GTEST_SKIP() << "no 128E card on this model";
  void* opened = nullptr;
  // Takes the place of the 128E card dialog while in scope: it notes the object it is handed,
  // changes the key count and reports OK.
  ScopedDialog card(D::k128EDialog, [&](DialogRequest& r) {
    opened = r.object;
    static_cast<DSetupCardXQ128E*>(r.object)->NumberOfKeys().Set(99);
    return int(QDialog::Accepted);
  });
  Choose(dlg, D::kSlot1, "XQB 128E");
  EXPECT_TRUE(Enabled(dlg, D::kSettings1));
  Click(dlg, D::kSettings1);
  // Comparing addresses proves that the card being edited belongs to the dialog's copy.
  EXPECT_EQ(opened, &dlg.Copy().XQ128E());
  // Although the card dialog was accepted with 99 keys, the live cards are unchanged, as only OK
  // in the outer dialog could pass the edit on.
  EXPECT_TRUE(before.Compare(*live));
  dlg.Tracker().SetModifiedBit(false);
  Click(dlg, 2);
  EXPECT_TRUE(before.Compare(*live));
}

}  // namespace
