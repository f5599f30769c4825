// The alarm groups as a user edits them: "DEFAULT" only while there is no
// group of its own, unique names, renames that reach the alarms.

#include "ListViewFixture.h"

#include "editors/BlockClipboard.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/AlarmGroupContainer.h"
#include "model/contents/ProjectAccess.h"
#include "views/CViewAlarmGroup.h"

namespace {

using listviewtest::ListViewFixture;
using listviewtest::RulesCodec;
using V = CViewAlarmGroup;

// Fixture for the alarm group view over a fresh document. SetUp fetches the group and alarm
// containers once the document exists; a test fills them, calls Open, then drives the view and
// checks the result in the containers through Names().
class AlarmGroupView : public ListViewFixture {
 protected:
  void SetUp() override {
    ListViewFixture::SetUp();
    doc = NewDocument();
    // A fatal failure here makes the test framework skip the test body, so the tests can use doc
    // unchecked.
    ASSERT_NE(doc, nullptr);
    groups = GetCurrentAlarmGroupContainer();
    alarms = GetCurrentAlarmContainer();
  }
  void TearDown() override {
    // The view was built on *doc, so it goes before the base fixture tears down.
    view.reset();
    ListViewFixture::TearDown();
  }
  void AddGroup(const std::string& name) {
    DAlarmGroup g;
    g.GroupName().Set(name);
    groups->AddGroup(g);
  }
  void AddAlarm(const std::string& group) {
    DAlarm a;
    a.GroupName().Set(group);
    alarms->AppendAlarm(a);
  }
  void Open() {
    // On a second call the new view is built before the old one is destroyed.
    view = std::make_unique<CViewAlarmGroup>(*doc);
    view->show();
    view->OnInitialUpdate();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    // The names come in container order. The reference cast throws on a child that is no
    // DAlarmGroup, so a stray object fails the test instead of being passed over.
    groups->ForEachChild([&](DBase& g) { names.push_back(dynamic_cast<DAlarmGroup&>(g).GroupName().Get()); });
    return names;
  }
  void Name(const char* text) { Type(*view, V::kName, text); }

  CJVWinDoc* doc = nullptr;
  DAlarmGroupContainer* groups = nullptr;
  DAlarmContainer* alarms = nullptr;
  std::unique_ptr<CViewAlarmGroup> view;
};

TEST_F(AlarmGroupView, ANewGroupTakesThePlaceOfTheDefaultOne) {
  Open();
  EXPECT_EQ(Names(), std::vector<std::string>{"DEFAULT"});
  EXPECT_EQ(view->List().topLevelItemCount(), 1);
  EXPECT_EQ(view->GetPrintTitle(), "Alarm Group");
  Name("PUMPS");
  Click(*view, V::kAppend);
  EXPECT_EQ(Names(), std::vector<std::string>{"PUMPS"});
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(AlarmGroupView, AlarmsOfDefaultMoveThroughTheReplacementDialogFirst) {
  AddAlarm("DEFAULT");
  Open();
  std::vector<std::string> asked;
  {
    // The user moves the alarms to the new group.
    ScopedDialog replace(333, [&](DialogRequest& r) {
      // The request carries the old group name as its text and the new one behind the context
      // pointer, giving "DEFAULT>PUMPS". The cast is unchecked, so the context must really point
      // to a std::string.
      asked.push_back(r.text + ">" + *static_cast<const std::string*>(r.context));
      // Stands in for the user's work in dialog 333: once the alarms are in PUMPS, the append can
      // drop DEFAULT.
      alarms->ForEachChild([](DBase& a) { dynamic_cast<DAlarm&>(a).GroupName().Set("PUMPS"); });
      return static_cast<int>(QDialog::Accepted);
    });
    Name("PUMPS");
    Click(*view, V::kAppend);
  }
  EXPECT_EQ(asked, std::vector<std::string>{"DEFAULT>PUMPS"});
  EXPECT_EQ(Names(), std::vector<std::string>{"PUMPS"});
  // Refused: nothing changes.
  AddAlarm("PUMPS");
  // PUMPS has alarms now, so renaming it to FANS asks again; the first handler's scope has already
  // ended.
  ScopedDialog refuse(333, [](DialogRequest&) { return static_cast<int>(QDialog::Rejected); });
  SelectRows(view->Cycle(), {0});
  Name("FANS");
  view->Update();
  EXPECT_EQ(Names(), std::vector<std::string>{"PUMPS"});
}

TEST_F(AlarmGroupView, TakenAndReservedNamesAreRefused) {
  struct Case {
    std::vector<std::string> groups;
    const char* typed;
    bool update;
  };
  const Case cases[] = {
      {{"FANS"}, "DEFAULT", false},       // even without a group of that name
      {{"FANS", "PUMPS"}, "pumps", false},
      // A rename to another group's name would merge their alarms.
      {{"FANS", "PUMPS"}, "PUMPS", true},
  };
  // The cases share one document, so each starts by emptying the groups, and prompts are cleared
  // after Open so that just the refusal is counted.
  for (const Case& c : cases) {
    groups->DeleteAll();
    for (const std::string& g : c.groups) AddGroup(g);
    Open();
    prompt.asked.clear();
    // Row 0 is FANS, so typing PUMPS collides with row 1 and not with the row's own name.
    if (c.update) SelectRows(view->Cycle(), {0});
    Name(c.typed);
    if (c.update)
      view->Update();
    else
      view->Append();
    // Must hold before asked[0] is read below.
    ASSERT_EQ(prompt.asked.size(), 1u) << c.typed;
    EXPECT_EQ(prompt.asked[0].text, "Groupname already exists.");
    EXPECT_EQ(prompt.asked[0].caption, "Warning");
    EXPECT_EQ(Names(), c.groups) << c.typed;
  }
}

TEST_F(AlarmGroupView, ARenameReachesTheAlarmsAndUpdateStaysOnTheLastRow) {
  groups->DeleteAll();
  AddGroup("FANS");
  AddGroup("PUMPS");
  AddAlarm("PUMPS");
  Open();
  // The handler accepts without touching an alarm, so the MOTORS found in the alarm below does not
  // come from it.
  ScopedDialog replace(333, [](DialogRequest&) { return static_cast<int>(QDialog::Accepted); });
  SelectRows(view->Cycle(), {1});
  Name("MOTORS");
  view->Update();
  EXPECT_EQ(Names(), (std::vector<std::string>{"FANS", "MOTORS"}));
  EXPECT_EQ(dynamic_cast<DAlarm*>(alarms->FindChildByIndex(0))->GroupName().Get(), "MOTORS");
  // Row 1 is the last one, and the selection has no further row to move to.
  EXPECT_EQ(view->List().GetSingleSelection(), 1);
}

TEST_F(AlarmGroupView, DeletingTheLastGroupLeavesAFreshDefaultAndAnUnusedDefaultStays) {
  groups->DeleteAll();
  AddGroup("FANS");
  Open();
  prompt.answer = PromptAnswer::Ok;
  SelectRows(view->Cycle(), {0});
  view->OnCommand(V::kDelete);
  ASSERT_FALSE(prompt.asked.empty());
  EXPECT_EQ(prompt.asked.back().text, "Alarm group FANS will be deleted.");
  EXPECT_EQ(Names(), std::vector<std::string>{"DEFAULT"});
  // The fresh DEFAULT has no alarms; deleting it must still leave exactly one DEFAULT.
  SelectRows(view->Cycle(), {0});
  view->OnCommand(V::kDelete);
  EXPECT_EQ(Names(), std::vector<std::string>{"DEFAULT"});
}

TEST_F(AlarmGroupView, AtTheMaximumAppendAndInsertAreOffAndAPasteStopsThere) {
  RulesCodec::maxGroups = 2;
  groups->DeleteAll();
  AddGroup("A");
  AddGroup("B");
  Open();
  // With a row selected, a missing selection cannot be the reason the buttons are off.
  SelectRows(view->Cycle(), {0});
  EXPECT_FALSE(Enabled(*view, V::kAppend));
  EXPECT_FALSE(Enabled(*view, V::kInsert));
  // Three groups on the clipboard into a project with one: never more than
  // the terminal takes.
  DAlarmGroupContainer source;
  // Empties the new container so that the clipboard gets X, Y and Z alone.
  source.DeleteAll();
  for (const char* n : {"X", "Y", "Z"}) {
    DAlarmGroup g;
    g.GroupName().Set(n);
    source.AddGroup(g);
  }
  CopyContainerToClipboard(source, true);
  groups->DeleteAll();
  AddGroup("A");
  // The groups were changed behind the view's back, so its list is filled again before the paste.
  view->FillList();
  SelectRows(view->Cycle(), {});
  view->PasteGroups();
  // One group against a maximum of 2 leaves room for one more: X goes in, Y and Z are dropped.
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "X"}));
}

}  // namespace
