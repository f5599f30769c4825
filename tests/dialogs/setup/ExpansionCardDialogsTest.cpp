// The expansion card dialogs (400, 515, 330, 325) on real models: the
// memory card's use radios, the keyboard card on the families that keep
// their own keys, a bad key start, Cancel, and the cards' dialogs opened
// from Expansion Slots (322) on its copy.

#include <QTimer>

#include <functional>
#include <memory>

#include "dialogs/setup/ExpansionCardDialogs.h"
#include "dialogs/setup/ExpansionSlotsDialog.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/IOProperty.h"
#include "platform/Archive.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupExpansionPorts.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"

namespace {

using namespace setupdialogtest;
using E = DSetupExpansionPorts;

constexpr int kR710V4 = 27;
constexpr int kR910V4 = 31;
constexpr int kR900VT = 33;  // the model with the key and LED card

class ExpansionCards : public SetupDialogTest {
 protected:
  E* Slots(int terminal) {
    if (!MakeProject(terminal)) return nullptr;
    DSetup* setup = GetCurrentSetup();
    return setup ? setup->GetExpansionPorts() : nullptr;
  }
  // The project's bytes as its file keeps them. The first write
  // settles the sizes the parts compute on demand, so the second is the
  // one compared.
  static std::vector<uint8_t> ProjectBytes() {
    DBase& object = *GetCurrentProject();
    std::vector<uint8_t> data;
    for (int pass = 0; pass < 2; ++pass) {
      Archive ar;
      object.Serialize(ar);
      data = ar.GetData();
    }
    return data;
  }
  std::string LastMessage() const { return Asked().empty() ? std::string() : Asked().back(); }
  static bool Checked(const QWidget& dlg, int id) {
    QAbstractButton* b = Button(dlg, id);
    return b && b->isChecked();
  }
};

// Each card dialog runs from the registry on its own card's setup; a
// request with another card's setup opens nothing.
TEST_F(ExpansionCards, EachCardsDialogIsRegisteredAndOpensOnItsCardOnly) {
  E* cards = Slots(kR900VT);
  ASSERT_NE(cards, nullptr);
  struct Case {
    int dialog;
    DBase* own;
    DBase* other;
  };
  for (const Case& c : {Case{CDiaXQBMC::kTemplateId, &cards->Memory(), &cards->XQ64E()},
                        Case{CDiaXQB64E::kTemplateId, &cards->XQ64E(), &cards->XQ128E()},
                        Case{CDiaXQB128E::kTemplateId, &cards->XQ128E(), &cards->PBDP(1)},
                        Case{CDiaXQBPBDPSettings::kTemplateId, &cards->PBDP(2), &cards->Memory()}}) {
    ASSERT_TRUE(HasDialog(c.dialog)) << c.dialog;
    int opened = 0;
    QTimer::singleShot(0, [&] {
      if (auto* dlg = dynamic_cast<CDiaGeneral*>(QApplication::activeModalWidget())) {
        opened = dlg->GetTemplateId();
        dlg->done(QDialog::Rejected);
      }
    });
    DialogRequest own;
    own.object = c.own;
    EXPECT_EQ(RunDialog(c.dialog, own), QDialog::Rejected);
    EXPECT_EQ(opened, c.dialog);
    // Should one open after all, it is closed and counted.
    bool openedOther = false;
    QTimer::singleShot(0, [&] {
      if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        openedOther = true;
        dlg->done(QDialog::Rejected);
      }
    });
    DialogRequest other;
    other.object = c.other;
    EXPECT_EQ(RunDialog(c.dialog, other), QDialog::Rejected);
    QApplication::processEvents();
    EXPECT_FALSE(openedOther) << c.dialog;
  }
}

TEST_F(ExpansionCards, TheMemoryCardsUseShowsAsItsRadioAndStoresBack) {
  E* cards = Slots(kR700V4);
  ASSERT_NE(cards, nullptr);
  DSetupCardMemory& card = cards->Memory();
  struct Case {
    int32_t use;
    bool expansion, backup;
  };
  for (const Case& c : {Case{1, true, false}, Case{2, false, true}, Case{0, false, false}}) {
    card.Use().SetValue(c.use);
    CDiaXQBMC dlg(card);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(dlg.windowTitle(), "XQB MC");
    EXPECT_EQ(Checked(dlg, CDiaXQBMC::kMemoryExpansion), c.expansion) << c.use;
    EXPECT_EQ(Checked(dlg, CDiaXQBMC::kBackup), c.backup) << c.use;
    EXPECT_FALSE(Combo(dlg, CDiaXQBMC::kSize)->currentText().isEmpty());
    EXPECT_EQ(Combo(dlg, CDiaXQBMC::kSize)->currentText(), QString::fromStdString(card.Size().ToString()));
  }
  // "&Memory expansion" is value 1, "&Backup" value 2; the size by its text.
  for (int radio : {CDiaXQBMC::kBackup, CDiaXQBMC::kMemoryExpansion}) {
    CDiaXQBMC dlg(card);
    ASSERT_TRUE(dlg.InitDialog());
    Click(dlg, radio);
    QComboBox* size = Combo(dlg, CDiaXQBMC::kSize);
    ASSERT_GE(size->count(), 2);
    ChooseCombo(dlg, CDiaXQBMC::kSize, size->itemText(size->count() - 1));
    const std::string sizeText = size->currentText().toStdString();
    Click(dlg, 1);
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(card.Use().GetValue(), radio == CDiaXQBMC::kBackup ? 2 : 1);
    EXPECT_EQ(card.Size().ToString(), sizeText);
    EXPECT_TRUE(card.IsModified());
  }
}

TEST_F(ExpansionCards, TheKeyboardCardMapsAllKeysExceptOnTheFamiliesThatKeepTheirOwn) {
  struct Case {
    int terminal;
    bool offered;
  };
  for (const Case& c : {Case{kR700V4, true}, Case{kR710V4, false}, Case{kR910V4, false}}) {
    E* cards = Slots(c.terminal);
    ASSERT_NE(cards, nullptr) << c.terminal;
    DSetupCardXQ128E& card = cards->XQ128E();
    card.AllKeysOnExp().Set(true);
    CDiaXQB128E dlg(card);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(dlg.windowTitle(), "XQB 128E");
    EXPECT_EQ(Enabled(dlg, CDiaXQB128E::kAllKeys), c.offered) << c.terminal;
    EXPECT_EQ(Checked(dlg, CDiaXQB128E::kAllKeys), c.offered) << c.terminal;
    Type(dlg, CDiaXQB128E::kKeys, "64");
    Type(dlg, CDiaXQB128E::kStart, "M40");
    Click(dlg, 1);
    ASSERT_EQ(dlg.result(), QDialog::Accepted) << c.terminal << LastMessage();
    EXPECT_EQ(card.AllKeysOnExp().Get(), c.offered) << c.terminal;
    EXPECT_EQ(card.NumberOfKeys().Get(), 64u) << c.terminal;
  }
}

TEST_F(ExpansionCards, ABadKeyStartKeepsTheKeyAndLedDialogOpenOnItsEdit) {
  E* cards = Slots(kR900VT);
  ASSERT_NE(cards, nullptr);
  DSetupCardXQ64E& card = cards->XQ64E();
  const std::vector<uint8_t> before = ProjectBytes();
  CDiaXQB64E dlg(card);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_EQ(dlg.windowTitle(), "XQB 64E");
  Type(dlg, CDiaXQB64E::kKeys, "Q9");
  Type(dlg, CDiaXQB64E::kLeds, "M20");
  Click(dlg, 1);
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.focusWidget(), Edit(dlg, CDiaXQB64E::kKeys));
  EXPECT_EQ(ProjectBytes(), before);
  // Mended, both signals go to the card.
  Type(dlg, CDiaXQB64E::kKeys, "M10");
  Click(dlg, 1);
  ASSERT_EQ(dlg.result(), QDialog::Accepted) << LastMessage();
  EXPECT_EQ(card.StartIO().GetAddress(), "M10");
  EXPECT_EQ(card.StartIOLed().GetAddress(), "M20");
}

TEST_F(ExpansionCards, TheFieldbusCardStoresItsAreaWithoutBeingMarked) {
  E* cards = Slots(kR700V4);
  ASSERT_NE(cards, nullptr);
  DSetupCardPBDP& card = cards->PBDP(2);
  card.SetModified(false);
  CDiaXQBPBDPSettings dlg(card);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_EQ(dlg.windowTitle(), "XQB-PBDP Settings");
  Type(dlg, CDiaXQBPBDPSettings::kSize, "64");
  Click(dlg, 1);
  ASSERT_EQ(dlg.result(), QDialog::Accepted) << LastMessage();
  EXPECT_EQ(card.IOAreaSize().Get(), 64u);
  EXPECT_FALSE(card.IsModified());
  EXPECT_EQ(cards->PBDP(1).IOAreaSize().Get(), DSetupCardPBDP().IOAreaSize().Get());
}

TEST_F(ExpansionCards, CancelLeavesEveryCardByteForByte) {
  E* cards = Slots(kR900VT);
  ASSERT_NE(cards, nullptr);
  // Each edited, then (but for the memory card) an OK the card refuses:
  // the key and LED card and the keyboard card without a key start, the
  // fieldbus card with an area it does not take.
  struct Case {
    int edit;
    const char* text;
    std::function<std::unique_ptr<CDiaGeneral>()> make;
  };
  const Case cases[] = {
      {CDiaXQBMC::kBackup, nullptr, [&] { return std::make_unique<CDiaXQBMC>(cards->Memory()); }},
      {CDiaXQB64E::kLeds, "M12", [&] { return std::make_unique<CDiaXQB64E>(cards->XQ64E()); }},
      {CDiaXQB128E::kKeys, "12", [&] { return std::make_unique<CDiaXQB128E>(cards->XQ128E()); }},
      {CDiaXQBPBDPSettings::kSize, "3", [&] { return std::make_unique<CDiaXQBPBDPSettings>(cards->PBDP(1)); }},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> before = ProjectBytes();
    std::unique_ptr<CDiaGeneral> dlg = c.make();
    ASSERT_TRUE(dlg->InitDialog());
    if (c.text) {
      Type(*dlg, c.edit, c.text);
      Click(*dlg, 1);
      EXPECT_NE(dlg->result(), QDialog::Accepted) << dlg->GetTemplateId();
    } else {
      Click(*dlg, c.edit);
    }
    dlg->Tracker().SetModifiedBit(false);
    Click(*dlg, 2);
    EXPECT_EQ(dlg->result(), QDialog::Rejected) << dlg->GetTemplateId();
    EXPECT_EQ(ProjectBytes(), before) << dlg->GetTemplateId();
  }
}

// Expansion Slots opens the real card dialogs on its copy: what they
// store reaches the project with OK and is dropped with Cancel.
TEST_F(ExpansionCards, SlotSettingsEditTheCopyThatOkAssignsAndCancelDrops) {
  struct Typed {
    int edit;
    const char* text;
  };
  struct Case {
    const char* kind;
    int dialog;
    std::vector<Typed> typed;
  };
  const Case cases[] = {
      {"XQB 128E", CDiaXQB128E::kTemplateId, {{CDiaXQB128E::kKeys, "32"}, {CDiaXQB128E::kStart, "M50"}}},
      {"XQB PBDP", CDiaXQBPBDPSettings::kTemplateId, {{CDiaXQBPBDPSettings::kSize, "16"}}},
      {"XQB 64E", CDiaXQB64E::kTemplateId, {{CDiaXQB64E::kKeys, "M30"}, {CDiaXQB64E::kLeds, "M31"}}},
  };
  for (bool ok : {false, true})
    for (const Case& c : cases) {
      E* cards = Slots(kR900VT);
      ASSERT_NE(cards, nullptr);
      DSetup* setup = GetCurrentSetup();
      const std::vector<uint8_t> before = ProjectBytes();
      CDiaExpansionSlots dlg(*setup, 0);
      ASSERT_TRUE(dlg.InitDialog());
      ChooseCombo(dlg, CDiaExpansionSlots::kSlot1, c.kind);
      ASSERT_TRUE(Enabled(dlg, CDiaExpansionSlots::kSettings1)) << c.kind;
      // The registered dialog runs on what 322 hands it; the script types
      // into it and presses its OK.
      bool ran = false;
      QTimer::singleShot(0, [&] {
        auto* card = dynamic_cast<CDiaGeneral*>(QApplication::activeModalWidget());
        ASSERT_NE(card, nullptr);
        ran = true;
        EXPECT_EQ(card->GetTemplateId(), c.dialog);
        for (const Typed& t : c.typed) Type(*card, t.edit, t.text);
        Click(*card, 1);
        EXPECT_EQ(card->result(), QDialog::Accepted) << c.kind << LastMessage();
        if (card->isVisible()) card->done(QDialog::Rejected);
      });
      Click(dlg, CDiaExpansionSlots::kSettings1);
      EXPECT_TRUE(ran) << c.kind;
      EXPECT_EQ(ProjectBytes(), before) << c.kind;
      EXPECT_FALSE(dlg.Copy().Compare(*cards)) << c.kind;
      if (ok) {
        Click(dlg, 1);
        ASSERT_EQ(dlg.result(), QDialog::Accepted) << c.kind << LastMessage();
        EXPECT_TRUE(dlg.Copy().Compare(*cards)) << c.kind;
      } else {
        dlg.Tracker().SetModifiedBit(false);
        Click(dlg, 2);
        EXPECT_EQ(ProjectBytes(), before) << c.kind;
      }
    }
}

}  // namespace
