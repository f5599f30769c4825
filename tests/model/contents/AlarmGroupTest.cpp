// Alarm groups and their list: the DEFAULT group, unique names, renames
// carried to alarms and alarm banners, terminal changes, files, receive and
// the printout.

#include "ContentsFixtures.h"
#include "ContentsPrint.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/AlarmGroupContainer.h"

namespace contentstest {
namespace {

// An object with a group name, standing for an alarm banner (type 23) of a
// graphic block.
inline const PropertyDesc kBannerGroup{.key = "GroupName"};
// Shows its group name as a property under the key GroupName, through a walker table with a single
// row, so code that knows only DBase can reach it.
class FakeBanner : public DataLevel<FakeBanner, DBase> {
 public:
  explicit FakeBanner(const std::string& group) { m_GroupName.Set(group); }
  int GetTypeId() const override { return 23; }
  static bool OwnPropertyWalker(DBase* o, int i, PropertyWalkerEntry& e) {
    static constexpr WalkerRow rows[] = {Prop<FakeBanner, &FakeBanner::m_GroupName>()};
    return WalkRows(rows, o, i, e);
  }
  StringProperty m_GroupName{kBannerGroup};
};

class AlarmGroupTest : public ContentsTest {
 protected:
  // The codec for type 7 has to be set up before the group list is built: the list's constructor
  // adds the DEFAULT group only if the terminal has that codec, and the name comes from the
  // defaults hook.
  void SetUp() override {
    ContentsTest::SetUp();
    FakeCodec& codec = terminal.CodecFor(7);
    codec.maxGroups = 3;
    codec.defaults = [](DBase& o) { static_cast<DAlarmGroup&>(o).GroupName().Set("DEFAULT"); };
    terminal.CodecFor(6);
    groups = project.Own(new DAlarmGroupContainer);
    project.alarmGroups = groups;
    alarms = project.Own(new DAlarmContainer);
    project.alarms = alarms;
  }
  static DAlarmGroup Named(const std::string& name) {
    DAlarmGroup g;
    g.GroupName().Set(name);
    return g;
  }
  // Puts a semicolon behind each name, so one string checks the number of groups, their order and
  // their spelling; an empty list gives an empty string.
  std::string Names() const {
    std::string out;
    groups->ForEachChild([&](const DBase& g) {
      out += static_cast<const DAlarmGroup&>(g).GroupName().Get() + ";";
    });
    return out;
  }
  DAlarmGroupContainer* groups = nullptr;
  DAlarmContainer* alarms = nullptr;
};

TEST_F(AlarmGroupTest, ANewListHoldsDEFAULTOnlyWhereTheTerminalHasGroups) {
  EXPECT_EQ(Names(), "DEFAULT;");
  EXPECT_EQ(static_cast<DAlarmGroup*>(groups->FindChildByIndex(0))->GetDisplayName(), "Alarm GroupDEFAULT");
  // The drop comes before bare is built because the list looks for the codec while it is
  // constructed.
  terminal.DropCodec(7);
  DAlarmGroupContainer bare;
  EXPECT_TRUE(bare.IsEmpty());
}

TEST_F(AlarmGroupTest, NamesAreUniqueIgnoringCase) {
  EXPECT_EQ(groups->AddGroup(Named("default")), nullptr);
  ASSERT_TRUE(groups->AddGroup(Named("PUMPS")));
  ASSERT_TRUE(groups->InsertGroupAt(0, Named("FIRST")));
  // Refused for the name, which differs from PUMPS only in case. As index 5 is also past the end,
  // this line proves nothing about how such an index is treated.
  EXPECT_EQ(groups->InsertGroupAt(5, Named("pumps")), nullptr);
  EXPECT_EQ(Names(), "FIRST;DEFAULT;PUMPS;");
  EXPECT_EQ(groups->FindByName("Pumps")->GroupName().Get(), "PUMPS");
  // Returns the index the group had, here 1 behind FIRST, or -1 when there is no such group.
  EXPECT_EQ(groups->RemoveDefaultGroup(), 1);
  EXPECT_EQ(groups->RemoveDefaultGroup(), -1);
  EXPECT_EQ(Names(), "FIRST;PUMPS;");
}

TEST_F(AlarmGroupTest, RenameReachesAlarmsAndBannersThatUsedTheExactName) {
  groups->AddGroup(Named("PUMPS"));
  // Three spellings to tell the rules apart: the group list treats PUMPS and Pumps as the same
  // name, but a rename carries over only to users with exactly the old spelling.
  for (const char* g : {"PUMPS", "Pumps", "DEFAULT"}) {
    DAlarm a;
    a.GroupName().Set(g);
    alarms->AppendAlarm(a);
  }
  DBlockContainer* blocks = project.Own(new DBlockContainer);
  project.blocks = blocks;
  auto* graphic = new FakeBlock(1, 3);
  graphic->AddTail(new FakeBanner("PUMPS"));
  graphic->AddTail(new FakeBanner("pumps"));
  blocks->AddTail(graphic);
  auto* text = new FakeBlock(2, 5);
  // Has the exact old name but sits in the other block, and must keep it: the rename touches
  // banners in the graphic block only.
  text->AddTail(new FakeBanner("PUMPS"));
  blocks->AddTail(text);
  terminal.CodecFor(23);

  // Index 1 is PUMPS, since DEFAULT holds index 0.
  ASSERT_TRUE(groups->ReplaceGroupAt(1, Named("WATER")));
  EXPECT_EQ(Names(), "DEFAULT;WATER;");
  std::vector<std::string> alarmGroups;
  alarms->ForEachChild([&](const DBase& a) { alarmGroups.push_back(static_cast<const DAlarm&>(a).GroupName().Get()); });
  EXPECT_EQ(alarmGroups, (std::vector<std::string>{"WATER", "Pumps", "DEFAULT"}));
  std::vector<DBase*> objects;
  graphic->AppendChildrenTo(objects);
  // The banners start at index 1 in the collected children; entry 0 is not one of them.
  EXPECT_EQ(static_cast<FakeBanner*>(objects[1])->m_GroupName.Get(), "WATER");
  EXPECT_EQ(static_cast<FakeBanner*>(objects[2])->m_GroupName.Get(), "pumps");
  objects.clear();
  text->AppendChildrenTo(objects);
  EXPECT_EQ(static_cast<FakeBanner*>(objects[1])->m_GroupName.Get(), "PUMPS");
  EXPECT_EQ(groups->ReplaceGroupAt(7, Named("X")), nullptr);
}

TEST_F(AlarmGroupTest, TerminalChangeKeepsTheFirstGroupsAndRegainsDEFAULT) {
  for (const char* n : {"A", "B", "C", "D"}) groups->AddGroup(Named(n));
  // Adding does not enforce the codec's limit of 3 groups. Only RemoveUnsupported cuts the list,
  // and it keeps the groups at the front: DEFAULT, A and B.
  EXPECT_EQ(groups->GetChildCount(), 5);
  groups->RemoveUnsupported(true);
  EXPECT_EQ(Names(), "DEFAULT;A;B;");

  groups->DeleteAll();
  FakeTerminal old;  // the terminal the project comes from: no alarm groups
  SetConversionTerminal(&old);
  // Both calls return true on the empty list, but only the one with true puts DEFAULT back. The
  // source terminal has no codec for groups, so the project could not have brought one along.
  EXPECT_TRUE(groups->RemoveUnsupported(false));
  EXPECT_TRUE(groups->IsEmpty());
  EXPECT_TRUE(groups->RemoveUnsupported(true));
  EXPECT_EQ(Names(), "DEFAULT;");
}

TEST_F(AlarmGroupTest, FilesKeepTheGroupAndUpperCaseItsName) {
  DAlarmGroup group = Named("LINE1");
  group.IOActive().FromString("M1");
  group.IOGrpAck().FromString("M3");
  group.Color(3).Set(14);
  std::string text = Export(group);
  // The line feeds on both sides make the search match a whole line, not the end of a longer key
  // or the start of a longer value.
  EXPECT_NE(text.find("\nGroupName=LINE1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nAckFgColor=14\n"), std::string::npos) << text;
  std::unique_ptr<DBase> back = ArchiveRoundTrip(group);
  ASSERT_TRUE(back);
  // Comparing the exported text as well as the objects also catches a lost property that Compare
  // might pass over.
  EXPECT_EQ(Export(*back), text);
  EXPECT_TRUE(back->Compare(group));

  DAlarmGroup imported;
  Import(imported, "[AlarmGroup]\nGroupName=line2\nIOActive=M5\n");
  // The import turns the name into upper case, so a file can't bring in a second spelling of a
  // group.
  EXPECT_EQ(imported.GroupName().Get(), "LINE2");
  EXPECT_EQ(imported.IOActive().GetAddress(), "M5");
  EXPECT_FALSE(imported.Compare(group));

  // The name's limit is the codec's; without one it has none.
  EXPECT_EQ(group.GroupName().GetMaxLength(), 8u);
  terminal.DropCodec(7);
  // Zero stands for no limit, not for an empty name: the 16 characters below pass, though 8 was
  // the limit before. The address has no such leeway and is refused without the codec, and so is
  // the whole group.
  EXPECT_EQ(group.GroupName().GetMaxLength(), 0u);
  EXPECT_TRUE(group.GroupName().IsValidText("A VERY LONG NAME"));
  EXPECT_FALSE(group.IOActive().IsValidText("M1"));
  EXPECT_FALSE(group.Validate(nullptr));
}

TEST_F(AlarmGroupTest, ReceiveAddsNewNamesOnly) {
  // Stands in for the terminal's record format: one text per record, which becomes the group name.
  // False reports a record without a readable text.
  terminal.CodecFor(7).read = [](TransferFrame& f, DBase& o) {
    std::string name;
    if (!f.ReadText(name)) return false;
    static_cast<DAlarmGroup&>(o).GroupName().Set(name);
    return true;
  };
  RecordingFrame frame;
  for (const char* name : {"OVEN", "DEFAULT", "OVEN"}) {
    ASSERT_TRUE(frame.LoadRecord(RecordKind::AG, RecordingFrame::Body({name})));
    // True even for a name the list already has. The record counts as handled and its name is
    // still reported as the received item, but no second group appears, so three records add only
    // OVEN.
    EXPECT_TRUE(groups->ReceiveRecord(frame));
    EXPECT_EQ(frame.GetReceivedItemText(), name);
  }
  EXPECT_EQ(Names(), "DEFAULT;OVEN;");
  EXPECT_EQ(frame.GetStatus(), TransferStatus::AlarmGroup);
}

TEST_F(AlarmGroupTest, CompactPrintoutNumbersTheGroups) {
  groups->AddGroup(Named("SECOND"));
  DAlarmGroup third = Named("THIRD");
  third.IOActive().FromString("M33");
  groups->AddGroup(third);
  PrintOptions options;
  options.printAlarms = 1;
  options.printCompact = 1;
  std::string text = PrintToText(*groups, options, "groups_compact");
  EXPECT_NE(text.find("Alarm groups"), std::string::npos) << text;
  EXPECT_NE(text.find("ACTIVE SIGNAL"), std::string::npos);
  // Numbers start at 1 and include DEFAULT, so the third group is the one at index 2.
  EXPECT_NE(text.find("3 THIRD"), std::string::npos) << text;
  EXPECT_NE(text.find("M33"), std::string::npos);
  options.printCompact = 0;
  std::string full = PrintToText(*groups, options, "groups_full");
  EXPECT_NE(full.find("Group Name"), std::string::npos) << full;
  EXPECT_NE(full.find("THIRD"), std::string::npos);
  // The column heading belongs to the compact table alone, so its absence shows that the option
  // really switched the layout.
  EXPECT_EQ(full.find("ACTIVE SIGNAL"), std::string::npos);
}

}  // namespace
}  // namespace contentstest
