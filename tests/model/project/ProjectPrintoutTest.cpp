// The project printout to PDF, read back as text: the contents and the page
// of each section, the section order, the cross reference, the project test,
// the front page.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "model/contents/AlarmContainer.h"
#include "model/contents/BlockContainer.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "model/contents/LEDContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/project/ProjectPrintout.h"
#include "support/PrintToText.h"
#include "tests/model/project/ProjectFixture.h"

namespace projecttest {
namespace {

std::vector<std::string> Pages(const std::string& text) {
  std::vector<std::string> pages;
  std::string page;
  for (char c : text) {
    if (c == '\f') {
      pages.push_back(page);
      page.clear();
    } else {
      page += c;
    }
  }
  if (!page.empty()) pages.push_back(page);
  return pages;
}

// The lines of a text without their blanks at either end, empty ones left out.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const size_t a = line.find_first_not_of(" \t\f");
    if (a == std::string::npos) continue;
    lines.push_back(line.substr(a, line.find_last_not_of(" \t\f") - a + 1));
  }
  return lines;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class ProjectPrintoutTest : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    project = TestTerminalProject();
  }
  void TearDown() override {
    ReplaceCurrentProject(nullptr);
    project.reset();
    ProjectTest::TearDown();
  }
  void AddAlarm(const std::string& io) {
    DAlarm alarm;
    alarm.GroupName().Set("DEFAULT");
    alarm.IOActive().FromString(io);
    ProjectAccess::Find(project.get())->GetAlarmContainer()->AppendAlarm(alarm);
  }
  std::string Print(const PrintOptions& options, const std::string& name) {
    return testprint::PrintObjectToText(*project, options, name);
  }

  std::unique_ptr<DProject> project;
};

TEST_F(ProjectPrintoutTest, ContentsListsTheChosenSectionsWithTheirFirstPage) {
  // A terminal without alarm groups: the alarms are the only section.
  testsupport::ProjectTestTerminal::nextAlarmGroups = false;
  project = TestTerminalProject();
  AddAlarm("M77");
  PrintOptions options;
  options.printContents = 1;
  options.printAlarms = 1;
  const std::vector<std::string> pages = Pages(Print(options, "contents"));
  ASSERT_GE(pages.size(), 2u);
  const std::vector<std::string> contents = Lines(pages[0]);
  ASSERT_EQ(contents.size(), 2u) << pages[0];
  EXPECT_EQ(contents[0], "Contents");
  EXPECT_TRUE(contents[1].rfind("Alarms", 0) == 0) << contents[1];
  const std::string page = contents[1].substr(contents[1].find_last_of(' ') + 1);
  // The alarms start on that page.
  const size_t n = static_cast<size_t>(std::stoi(page));
  ASSERT_GE(n, 2u);
  ASSERT_LE(n, pages.size());
  EXPECT_TRUE(Has(pages[n - 1], "M77")) << pages[n - 1];
}

TEST_F(ProjectPrintoutTest, FullPrintoutHasTheSectionsInOrder) {
  AddAlarm("M77");
  ProjectAccess::Find(project.get())->GetLEDContainer()->GetOrCreateLED(3)->IO().FromString("M3");
  PrintOptions options;
  options.Load();  // every section chosen by default
  options.printXRefAsView = options.printBDiaAsView = 0;
  const std::vector<std::string> pages = Pages(Print(options, "full"));
  ASSERT_GE(pages.size(), 3u);
  // The contents come after the front page.
  std::vector<std::string> contents;
  for (const std::string& line : Lines(pages[1])) {
    const std::string title = line.substr(0, line.find_last_of(' '));
    contents.push_back(title.substr(0, title.find_last_not_of(' ') + 1));
  }
  const std::vector<std::string> order = {"I/O name list", "Blocks",  "Global function keys", "LEDs",
                                          "Passwords",     "Alarm groups", "Alarms", "Time channels",
                                          "Symbols",       "Message library", "Setup", "I/O cross reference",
                                          "Project Test",  "Text strips"};
  std::vector<std::string> listed;
  for (const std::string& title : order)
    if (std::find(contents.begin(), contents.end(), title) != contents.end()) listed.push_back(title);
  std::vector<std::string> seen;
  for (const std::string& line : contents)
    if (std::find(order.begin(), order.end(), line) != order.end()) seen.push_back(line);
  EXPECT_EQ(seen, listed);
  for (const char* title : {"LEDs", "Alarms", "Setup", "I/O cross reference", "Project Test"})
    EXPECT_NE(std::find(seen.begin(), seen.end(), title), seen.end()) << title;
  // Each listed page is where its section starts: the counted pages and the
  // printed ones agree.
  const std::vector<std::pair<std::string, std::string>> starts = {
      {"LEDs", "L3"}, {"Alarms", "M77"}, {"I/O cross reference", "I/O crossreference"}, {"Project Test", "Project Test"}};
  for (const auto& [title, mark] : starts) {
    for (const std::string& line : Lines(pages[1])) {
      if (line.rfind(title + " ", 0) != 0) continue;
      const size_t n = static_cast<size_t>(std::stoi(line.substr(line.find_last_of(' ') + 1)));
      ASSERT_LE(n, pages.size()) << title;
      EXPECT_TRUE(Has(pages[n - 1], mark)) << title << " on page " << n;
    }
  }
  // The block manager section waits for the block manager's diagram layout:
  // neither in the contents nor on the pages.
  EXPECT_FALSE(ProjectPrintout::PrintsBlockManager());
  EXPECT_EQ(std::find(contents.begin(), contents.end(), "Block manager"), contents.end());
}

TEST_F(ProjectPrintoutTest, CrossReferenceListsEachAddressWithItsUsers) {
  PrintOptions options;
  options.printXRef = 1;
  {
    const std::vector<std::string> lines = Lines(Print(options, "xref-empty"));
    EXPECT_EQ(lines, (std::vector<std::string>{"I/O crossreference"}));
  }
  AddAlarm("M77");
  AddAlarm("M5");
  ProjectAccess::Find(project.get())->GetLEDContainer()->GetOrCreateLED(3)->IO().FromString("M77");
  const std::vector<std::string> lines = Lines(Print(options, "xref"));
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "I/O crossreference");
  // Address order of the test driver: M5 before M77.
  EXPECT_EQ(lines[1], "M5");
  EXPECT_EQ(lines[3], "M77");
  EXPECT_EQ(lines.size(), 6u);
}

TEST_F(ProjectPrintoutTest, ProjectTestOfAValidProjectIsItsHeading) {
  ProjectAccess* access = ProjectAccess::Find(project.get());
  access->GetBlockContainer()->GetOrCreateBlock(0, false);
  access->GetSetup()->GetPortSel()->PLCPort().SetValue(2);
  ASSERT_TRUE(project->Validate(nullptr));
  PrintOptions options;
  options.printTestList = 1;
  EXPECT_EQ(Lines(Print(options, "test")), (std::vector<std::string>{"Project Test"}));
}

// The start screen inside the screen's frame is drawn by the renderers once
// they deliver it; until then the front page holds the name and the frame.
TEST_F(ProjectPrintoutTest, FrontPageNamesTheDocument) {
  GetProjectPrintout(*project)->SetDocumentPath("/some/folder/plant7.jvp");
  PrintOptions options;
  options.printFlyLeaf = 1;
  EXPECT_EQ(Lines(Print(options, "front")), (std::vector<std::string>{"PLANT7"}));
}

}  // namespace
}  // namespace projecttest
