// The alarm banner's dialog: the group list, the group name stored from the
// entry chosen, and the index register of the list line number.

#include "GraphicDialogFixture.h"

#include "model/blocks/graphic/CharacterFields.h"
#include "model/contents/AlarmGroup.h"
#include "model/contents/AlarmGroupContainer.h"

namespace graphicdialogtest {
namespace {

using AlarmBannerDialogs = GraphicDialogTest;

// Gathers the item texts in list order, so a single comparison covers the entries, their number
// and their order.
QStringList Entries(const QComboBox& combo) {
  QStringList all;
  for (int i = 0; i < combo.count(); ++i) all << combo.itemText(i);
  return all;
}

// "GONE" matches neither default entry, so the combo opens at index -1 instead of falling back to
// the first one. OK is then refused: the dialog stays open with the focus on 610, the edit ends
// with 0 and the banner's bytes stay as they were.
TEST_F(AlarmBannerDialogs, AllComesFirstAndANameNoGroupHasSelectsNothing) {
  ASSERT_TRUE(Use(kR700V4));
  DAlarmGroupContainer* groups = ProjectAccess::Find(project)->GetAlarmGroupContainer();
  ASSERT_NE(groups, nullptr);
  auto& banner = Place(new DGrAlarmBanner);
  banner.m_GroupName.Set("GONE");
  const QStringList defaults = {"ALL", "DEFAULT"};
  const std::vector<uint8_t> before = Bytes(banner);
  // The terminal takes no empty group name: OK asks for one.
  EXPECT_EQ(EditWith(banner, 0, [&](QDialog& dlg) {
              ASSERT_NE(Combo(dlg, 610), nullptr);
              EXPECT_EQ(Entries(*Combo(dlg, 610)), defaults);
              EXPECT_EQ(Combo(dlg, 610)->currentIndex(), -1);
              Click(dlg, 1);
              EXPECT_TRUE(dlg.isVisible());
              EXPECT_EQ(FocusId(dlg), 610);
            }),
            0);
  ASSERT_FALSE(prompt.asked.empty());
  EXPECT_EQ(prompt.asked.back().text, "Field must not be blank");
  EXPECT_EQ(FirstDifference(Bytes(banner), before), "same");

  // The group is added after the first dialog has closed, so the next one must list it behind the
  // two defaults. Index 2 counts from zero and therefore picks "PUMPS".
  DAlarmGroup pumps;
  pumps.GroupName().Set("PUMPS");
  groups->AddGroup(pumps);
  EXPECT_EQ(EditWith(banner, 0, [&](QDialog& dlg) {
              EXPECT_EQ(Entries(*Combo(dlg, 610)), (QStringList{"ALL", "DEFAULT", "PUMPS"}));
              Choose(dlg, 610, 2);
              Click(dlg, 1);
            }),
            1);
  EXPECT_EQ(banner.m_GroupName.Get(), "PUMPS");
  // Opening once more checks the way back: the stored name has to select its entry again.
  EditWith(banner, 0, [&](QDialog& dlg) { EXPECT_EQ(Combo(dlg, 610)->currentText(), "PUMPS"); });
}

// What is stored is the position in the list, counted from zero: choosing entry 2 must leave 2 in
// m_Index on both models.
TEST_F(AlarmBannerDialogs, TheIndexRegisterIsTheEntryChosen) {
  for (int terminal : {kQov90_110, kR700V4}) {
    ASSERT_TRUE(Use(terminal));
    auto& banner = Place(new DGrAlarmBanner);
    const int result = EditWith(banner, 0, [&](QDialog& dlg) {
      QComboBox* index = Combo(dlg, 334);
      ASSERT_NE(index, nullptr);
      if (index->count() > 1) Choose(dlg, 334, 2);
      Click(dlg, 1);
    });
    EXPECT_EQ(result, 1) << terminal;
    EXPECT_EQ(banner.m_Index.Get(), 2u) << terminal;
  }
}

}  // namespace
}  // namespace graphicdialogtest
