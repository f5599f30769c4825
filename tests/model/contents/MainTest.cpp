// The root object: the projects it owns, the current project around work on
// another one, the accessors, the screen size and the station helpers.

#include "ContentsFixtures.h"
#include "model/contents/AlarmContainer.h"
#include "drivers/host/DPLCDriver.h"
#include "model/contents/Main.h"

namespace contentstest {
namespace {

class MainTest : public ContentsTest {
 protected:
  void SetUp() override {
    ContentsTest::SetUp();
    madeValid = true;
    TypeTableRegisterFactory(11, [] { return madeValid ? static_cast<DBase*>(new FakeProject) : nullptr; });
  }
  static inline bool madeValid = true;
};

TEST_F(MainTest, TheRootBecomesTheContextAndOwnsTheProjects) {
  {
    DMain root;
    EXPECT_EQ(GetCurrentMain(), &root);
    EXPECT_EQ(GetCurrentProject(), nullptr);
    EXPECT_EQ(GetCurrentTerminal(), nullptr);
    EXPECT_EQ(GetCurrentKeyContainer(), nullptr);
    EXPECT_EQ(GetTerminalScreenWidth(), 1);
    EXPECT_EQ(GetScreenPixelHeight(), 1);
    EXPECT_EQ(root.GetDraftMoveAndSize(), 1);
    EXPECT_TRUE(root.IsValidObject());
    EXPECT_TRUE(root.AcceptsChildType(11));
    EXPECT_FALSE(root.AcceptsChildType(18));

    ASSERT_TRUE(root.CreateProject());
    ASSERT_TRUE(root.CreateProject());
    EXPECT_EQ(root.GetChildCount(), 2);
    auto* second = dynamic_cast<FakeProject*>(root.FindChildByIndex(1));
    ASSERT_TRUE(second);
    EXPECT_EQ(GetCurrentProject(), second->Handle());
    EXPECT_EQ(second->membersCreated, 1);

    // A second root is a plain object, not the program's context.
    std::unique_ptr<DBase> copy(root.CreateSameType());
    EXPECT_EQ(GetCurrentMain(), &root);
  }
  // The previous context is back.
  EXPECT_EQ(CurrentContext::Installed(), &context);
  EXPECT_EQ(GetCurrentProject(), project.Handle());
}

TEST_F(MainTest, WorkOnAnotherProjectIsBracketed) {
  DMain root;
  ASSERT_TRUE(root.CreateProject());
  ASSERT_TRUE(root.CreateProject());
  auto* first = static_cast<FakeProject*>(root.FindChildByIndex(0));
  auto* second = static_cast<FakeProject*>(root.FindChildByIndex(1));
  FakeTerminal other;
  first->terminal = &terminal;
  second->terminal = &other;
  first->keys = first->Own(new DKeyContainer);
  EXPECT_EQ(GetCurrentTerminal(), &other);
  EXPECT_EQ(GetCurrentKeyContainer(), nullptr);

  DProject* previous = SetCurrentProject(first->Handle());
  EXPECT_EQ(previous, second->Handle());
  EXPECT_EQ(GetCurrentTerminal(), &terminal);
  EXPECT_EQ(GetCurrentKeyContainer(), first->keys);
  EXPECT_EQ(SetCurrentProject(previous), first->Handle());
  EXPECT_EQ(GetCurrentProject(), second->Handle());

  // From no project and back to none.
  SetCurrentProject(nullptr);
  previous = SetCurrentProject(first->Handle());
  EXPECT_EQ(previous, nullptr);
  SetCurrentProject(previous);
  EXPECT_EQ(GetCurrentProject(), nullptr);

  // The terminal swap of the terminal-change pass goes to the current project.
  SetCurrentProject(second->Handle());
  EXPECT_EQ(root.SwapProjectTerminal(&terminal), &other);
  EXPECT_EQ(second->terminal, &terminal);

  // A deleted current project is not current any more.
  root.DeleteAt(root.FindPosition(second));
  EXPECT_EQ(GetCurrentProject(), nullptr);
  EXPECT_EQ(GetCurrentTerminal(), nullptr);
  EXPECT_EQ(root.GetChildCount(), 1);
}

TEST_F(MainTest, AnInvalidNewProjectChangesNothing) {
  DMain root;
  ASSERT_TRUE(root.CreateProject());
  DProject* current = GetCurrentProject();
  madeValid = false;
  EXPECT_FALSE(root.CreateProject());
  EXPECT_EQ(root.GetChildCount(), 1);
  EXPECT_EQ(GetCurrentProject(), current);
  // Without a factory for a terminal and driver nothing is made either.
  DriverIdentity driver;
  EXPECT_FALSE(root.CreateProjectFor(14, driver));
  // With one, the project it makes is adopted like a default one.
  DMain::SetProjectFactory([](int, const DriverIdentity&) { return static_cast<DBase*>(new FakeProject); });
  EXPECT_TRUE(root.CreateProjectFor(14, driver));
  EXPECT_EQ(root.GetChildCount(), 2);
  DMain::SetProjectFactory(nullptr);
}

TEST_F(MainTest, ScreenSizeIsTheCurrentTerminals) {
  terminal.SetScreen(320, 240);
  EXPECT_EQ(GetTerminalScreenWidth(), 320);
  EXPECT_EQ(GetTerminalScreenHeight(), 240);
  EXPECT_EQ(GetScreenPixelWidth(), 320);
}

TEST_F(MainTest, StationPrefixes) {
  std::string address, station;
  EXPECT_TRUE(SplitStationAddress("12>D100", &address, &station));
  EXPECT_EQ(station, "12");
  EXPECT_EQ(address, "D100");
  station.clear();
  EXPECT_FALSE(SplitStationAddress("D100", &address, &station));
  EXPECT_EQ(address, "D100");
  EXPECT_EQ(station, "");

  // No network services: no station is valid.
  EXPECT_FALSE(IsValidStationText("0"));
  project.netServices = reinterpret_cast<DSetupNetServices*>(&project);
  EXPECT_TRUE(IsValidStationText("0"));
  project.plcPort = 1;  // "None": the terminal has no PLC of its own
  EXPECT_FALSE(IsValidStationText("0"));
  project.hasClient = true;
  project.client.serverStations = {3, 5};
  std::string out;
  EXPECT_TRUE(JoinStationAddress("3", "D100", out));
  EXPECT_EQ(out, "3>D100");
  EXPECT_FALSE(JoinStationAddress("4", "D100", out));
  EXPECT_FALSE(JoinStationAddress("3", "2>D100", out));
  EXPECT_FALSE(JoinStationAddress("3", "", out));
  EXPECT_FALSE(IsValidStationText("-3"));
  EXPECT_FALSE(IsValidStationText("x3"));

  int32_t number = 0;
  project.defaultStation = 5;
  EXPECT_FALSE(GetDefaultStation(number));  // the client is not enabled
  project.client.enabled = true;
  EXPECT_TRUE(GetDefaultStation(number));
  EXPECT_EQ(number, 5);
  EXPECT_TRUE(AddDefaultStation("M7", out));
  EXPECT_EQ(out, "5>M7");
  project.defaultStation = 0;
  EXPECT_FALSE(GetDefaultStation(number));
  EXPECT_FALSE(AddDefaultStation("M7", out));
}

}  // namespace
}  // namespace contentstest
