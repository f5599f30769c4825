// Select terminal (422), I/O crossreference (391) and Deleting or replacing
// an Alarmgroup (333) on the project test terminal.

#include <QListWidget>
#include <QTimer>

#include "dialogs/setup/SelectionDialogs.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/graphic/CharacterFields.h"
#include "model/contents/Alarm.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/AlarmGroup.h"
#include "model/contents/AlarmGroupContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/IOReferenceList.h"
#include "platform/CodePage.h"
#include "tests/dialogs/setup/BlockDialogFixture.h"
#include "ui/DialogRegistry.h"

namespace {

using namespace setupdialogtest;
using SelectionDialogs = BlockDialogTest;

// Runs three dialogs that pick or rewrite project data and checks what they leave behind: a
// terminal entry, the range of an IOReferenceList, and the group names held by alarms and a
// banner. ListOf and Current read list boxes by control id. The alarm tests share the project that
// AlarmGroupReplace::SetUp fills, and compare the group names in container order after a click.
// Messages raised on the way are collected by the fixture's prompt.
QListWidget& ListOf(const QWidget& dlg, int id) { return *FindControlAs<QListWidget>(dlg, id); }
// With no current row the result is an empty string, so a comparison fails instead of
// dereferencing null.
QString Current(const QWidget& dlg, int id) {
  QListWidgetItem* item = ListOf(dlg, id).currentItem();
  return item ? item->text() : QString();
}

TEST_F(SelectionDialogs, SelectTerminalListsEachTerminalOnceAndPicksItsLastVersion) {
  // The two terminals alternate, which shows that names are listed once in order of first
  // appearance. The dialog opens on R300 V4.00 although the last R300 entry is V1.10, so the
  // initial text must win over the last-entry rule.
  const std::vector<std::string> entries = {"R700 V1.00", "R300 V4.00", "R700 V2.00", "R300 V1.10"};
  CDiaSelectTerminal dlg("R300 V4.00", entries);
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  QListWidget& terminals = ListOf(dlg, CDiaSelectTerminal::kTerminals);
  ASSERT_EQ(terminals.count(), 2);
  EXPECT_EQ(terminals.item(0)->text(), "R700");
  EXPECT_EQ(terminals.item(1)->text(), "R300");
  EXPECT_EQ(Current(dlg, CDiaSelectTerminal::kTerminals), "R300");
  // The version keeps its leading blank, so terminal and version join to the full entry: "R700"
  // and " V2.00" give "R700 V2.00".
  EXPECT_EQ(Current(dlg, CDiaSelectTerminal::kVersions), " V4.00");
  // Another terminal: its versions, the one of its last entry chosen.
  terminals.setCurrentRow(0);
  ASSERT_EQ(ListOf(dlg, CDiaSelectTerminal::kVersions).count(), 2);
  EXPECT_EQ(Current(dlg, CDiaSelectTerminal::kVersions), " V2.00");
  Click(dlg, 1);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.GetResult(), "R700 V2.00");

  // Through the registry, with the entries in the request.
  DialogRequest request;
  request.text = "R700 V1.00";
  request.context = &entries;
  // RunDialogOk does not return until the dialog closes, so the click is queued first and runs
  // inside the dialog's own event loop.
  QTimer::singleShot(0, [] { Click(*QApplication::activeModalWidget(), 1); });
  ASSERT_TRUE(RunDialogOk(CDiaSelectTerminal::kTemplateId, request));
  // No row was touched, so the requested V1.00 comes back and not V2.00, the last R700 entry.
  EXPECT_EQ(request.textOut, "R700 V1.00");
}

TEST_F(SelectionDialogs, TheCrossReferenceRangeKeepsTheListsRangeUnlessItIsInOrder) {
  ASSERT_NE(MakeProject(kTestTerminal), nullptr);
  IOReferenceList list;
  IOProperty start, end;
  start.FromString("M1");
  end.FromString("M9");
  ASSERT_TRUE(list.SetRange(start, end));
  struct Case {
    const char* start;
    const char* end;
    bool accepted;
    const char* rangeStart;
    const char* rangeEnd;
  };
  // The cases share one list, so the refused one comes first, while the range is still M1 to M9.
  // D20 to D10 is out of order; an empty end is accepted and stored as empty.
  const Case cases[] = {
      {"D20", "D10", false, "M1", "M9"},
      {"D10", "", true, "D10", ""},
      {"D5", "D7", true, "D5", "D7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    // Emptied for each case, so the last message read below belongs to this dialog.
    prompt.asked.clear();
    CDiaIOCrossreference dlg(list);
    uitest::ShowActive(dlg);
    ASSERT_TRUE(dlg.InitDialog());
    Type(dlg, 1001, c.start);
    Type(dlg, 1002, c.end);
    Click(dlg, 1);
    EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted);
    if (!c.accepted) {
      ASSERT_FALSE(Asked().empty());
      EXPECT_EQ(Asked().back(), "The start I/O lies after the end I/O");
      // The refused texts are still in the edits, so an answer is ready in case Cancel asks about
      // them.
      prompt.answer = PromptAnswer::Yes;
      Click(dlg, 2);
    }
    EXPECT_EQ(list.GetRangeStart().GetAddress(), c.rangeStart);
    EXPECT_EQ(list.GetRangeEnd().GetAddress(), c.rangeEnd);
  }
}

// Fills a project with three groups, three alarms and a banner in block 1 that names PUMPS. One
// alarm is called "pumps" in lower case, a near miss that Move and Delete must both leave alone.
// Nothing here deletes the objects after they are added.
class AlarmGroupReplace : public SelectionDialogs {
 protected:
  void SetUp() override {
    SelectionDialogs::SetUp();
    ASSERT_NE(MakeProject(kTestTerminal), nullptr);
    for (const char* name : {"PUMPS", "VALVES", "TANKS"}) {
      auto* group = new DAlarmGroup;
      group->GroupName().Set(name);
      ASSERT_TRUE(GetCurrentAlarmGroupContainer()->AddTail(group));
    }
    for (const char* name : {"PUMPS", "pumps", "VALVES"}) {
      auto* alarm = new DAlarm;
      alarm->GroupName().Set(name);
      ASSERT_TRUE(GetCurrentAlarmContainer()->AddTail(alarm));
      alarms.push_back(alarm);
    }
    auto* block = dynamic_cast<DGraphicBlock*>(Blocks().GetOrCreateBlock(1, true));
    ASSERT_NE(block, nullptr);
    banner = new DGrAlarmBanner;
    banner->m_GroupName.Set("PUMPS");
    ASSERT_TRUE(block->AddTail(banner));
  }
  // Lists the names in the container's order, so the expected vectors follow the order in which
  // SetUp added the alarms. The reference cast throws if a child is not a DAlarm.
  std::vector<std::string> AlarmGroups() {
    std::vector<std::string> names;
    GetCurrentAlarmContainer()->ForEachChild(
        [&](const DBase& a) { names.push_back(dynamic_cast<const DAlarm&>(a).GroupName().Get()); });
    return names;
  }
  std::vector<DAlarm*> alarms;
  DGrAlarmBanner* banner = nullptr;
};

TEST_F(AlarmGroupReplace, TheComboOffersTheOtherGroupsAndTheProposedName) {
  // MOTORS is no existing group, yet it must appear as the combo's text and the new-name control
  // must be enabled. With an empty proposal, as in the next test, that control is disabled.
  CDiaReplaceAlarmgroup dlg("PUMPS", "MOTORS");
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  QComboBox* combo = Combo(dlg, CDiaReplaceAlarmgroup::kTargets);
  EXPECT_LT(combo->findText("PUMPS"), 0);
  EXPECT_GE(combo->findText("VALVES"), 0);
  EXPECT_EQ(combo->currentText(), "MOTORS");
  EXPECT_EQ(Edit(dlg, CDiaReplaceAlarmgroup::kOldName)->text(), "PUMPS");
  EXPECT_TRUE(Enabled(dlg, CDiaReplaceAlarmgroup::kNewName));
  Click(dlg, 2);
  EXPECT_EQ(AlarmGroups(), (std::vector<std::string>{"PUMPS", "pumps", "VALVES"}));
}

TEST_F(AlarmGroupReplace, MoveRewritesAlarmsAndBannersOfTheExactName) {
  CDiaReplaceAlarmgroup dlg("PUMPS", "");
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_FALSE(Enabled(dlg, CDiaReplaceAlarmgroup::kNewName));
  // A move without a target must raise the message and keep the dialog open, so the same dialog
  // can go on with a name typed in.
  Click(dlg, CDiaReplaceAlarmgroup::kMove);
  ASSERT_EQ(Asked().size(), 1u);
  EXPECT_EQ(Asked()[0], "Field must not be blank");
  EXPECT_EQ(prompt.asked[0].caption, "Error");
  EXPECT_TRUE(dlg.isVisible());
  Combo(dlg, CDiaReplaceAlarmgroup::kTargets)->setEditText("tanks");
  Click(dlg, CDiaReplaceAlarmgroup::kMove);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // The typed "tanks" is stored as TANKS, the existing group's spelling, while the old name is
  // matched by exact case: "PUMPS" moves and "pumps" stays.
  EXPECT_EQ(AlarmGroups(), (std::vector<std::string>{"TANKS", "pumps", "VALVES"}));
  EXPECT_EQ(banner->m_GroupName.Get(), "TANKS");
}

TEST_F(AlarmGroupReplace, GroupNamesAreTerminalTextThatAMoveKeepsByteForByte) {
  // Set before the dialog turns group names into text. In code page 850 the byte B3 is the
  // vertical line U+2502 and 9A is U+00DC, the characters looked up in the combo.
  ASSERT_TRUE(CodePage::SetCurrentOem(850));
  // A group whose name holds a box-drawing character and a U umlaut.
  const std::string boxed = "\xB3" "TANK\x9A";
  auto* group = new DAlarmGroup;
  group->GroupName().Set(boxed);
  ASSERT_TRUE(GetCurrentAlarmGroupContainer()->AddTail(group));
  CDiaReplaceAlarmgroup dlg("PUMPS", "");
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  QComboBox* combo = Combo(dlg, CDiaReplaceAlarmgroup::kTargets);
  const int shown = combo->findText(QString::fromUtf8("\u2502TANK\u00DC"));
  ASSERT_GE(shown, 0) << combo->itemText(0).toStdString();
  Choose(dlg, CDiaReplaceAlarmgroup::kTargets, shown);
  Click(dlg, CDiaReplaceAlarmgroup::kMove);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // The alarm must hold the six original bytes. Writing the shown text as UTF-8 would give nine,
  // since the line takes three bytes and the umlaut two.
  EXPECT_EQ(AlarmGroups(), (std::vector<std::string>{"\xB3" "TANK\x9A", "pumps", "VALVES"}));
}

TEST_F(AlarmGroupReplace, DeleteRemovesOnlyTheGroupsAlarms) {
  CDiaReplaceAlarmgroup dlg("PUMPS", "");
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  Click(dlg, CDiaReplaceAlarmgroup::kDelete);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(AlarmGroups(), (std::vector<std::string>{"pumps", "VALVES"}));
  // Unlike Move, Delete leaves the banner's group name as it was.
  EXPECT_EQ(banner->m_GroupName.Get(), "PUMPS");
}

}  // namespace
