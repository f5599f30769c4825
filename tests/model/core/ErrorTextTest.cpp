/*
 * Checks the current error text, the list of error lines and the verify log, all of which are
 * reached through free functions. ErrorText turns a code into the current text, which
 * ShowErrorText puts to the prompt and AddErrorLine joins to an object's description. The verify
 * log collects differences separately and is shown through an installed viewer. Because this state
 * is shared, the order of calls within a test decides its outcome.
 */
#include <gtest/gtest.h>

#include "CoreFixtures.h"

namespace coretest {
namespace {

class ErrorTextTest : public CoreTest {};

TEST_F(ErrorTextTest, CodesBecomeTexts) {
  struct Case {
    int code;
    bool ok;
    // Null marks a code that must leave the earlier text in place; an empty string means that the
    // code clears it.
    const char* text;
  } cases[] = {{0, true, ""},
               {1001, true, ""},
               {2, false, "IO is blank"},
               {1023, false, "Project size is too large"},
               {1046, false, "Min value cannot be equal to max value"},
               {1047, false, "Scale division can not be greater than max minus min"},
               {1076, false, "VNTP Client must not use the terminals own TCP/IP address as server address"},
               {9999, false, "Validation::9999"},
               {1071 + 0 * 1, false, nullptr}};
  for (auto& c : cases) {
    SetErrorText("before");
    EXPECT_EQ(ErrorText(c.code), c.ok) << c.code;
    EXPECT_EQ(LastErrorCode(), c.code);
    EXPECT_EQ(ErrorTextCopy(), c.text ? c.text : "before") << c.code;
  }
  // Code 1071 fails without a text of its own, so the caller's more precise wording survives.
  SetErrorText("Duplicate VNTP server");
  EXPECT_FALSE(ErrorText(1071));
  EXPECT_EQ(ErrorTextCopy(), "Duplicate VNTP server");
}

TEST_F(ErrorTextTest, ShowErrorText) {
  ClearErrorText();
  EXPECT_FALSE(ShowErrorText());
  EXPECT_TRUE(prompt.asked.empty());
  ErrorText(1005);
  EXPECT_TRUE(ShowErrorText());
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Entry is not valid");
  EXPECT_EQ(prompt.asked[0].caption, "Entry is not valid");
  EXPECT_EQ(prompt.asked[0].icon, PromptIcon::Warning);
  // Showing the text also uses it up, so a further call would find nothing to show.
  EXPECT_EQ(ErrorTextCopy(), "");
}

TEST_F(ErrorTextTest, ReportAllCollectsTheErrorList) {
  Sample a, b;
  SetErrorReporting(true);
  // Each code has to come before its AddErrorLine, which takes the text current at that moment:
  // "Alarm 1" and code 1008 give "Alarm 1 - Invalid I/O".
  ErrorText(1008);
  AddErrorLine("Alarm 1", &a);
  ErrorText(1013);
  AddErrorLine("Key 2", &b);
  ASSERT_NE(GetErrorList(), nullptr);
  ASSERT_EQ(GetErrorList()->size(), 2u);
  EXPECT_EQ((*GetErrorList())[0].text, "Alarm 1 - Invalid I/O");
  EXPECT_EQ((*GetErrorList())[1].text, "Key 2 - String is too long");
  EXPECT_EQ((*GetErrorList())[1].object, &b);
  EXPECT_EQ(ErrorLinesAdded(), 2);
  // The caller receives the list with its two lines, and the empty list passed in takes its place.
  auto mine = SwapErrorList(std::make_unique<ErrorList>());
  EXPECT_EQ(mine->size(), 2u);
  EXPECT_EQ(GetErrorList()->size(), 0u);
  SetErrorReporting(true);  // a new run starts empty
  EXPECT_EQ(ErrorLinesAdded(), 0);
  CloseErrorList();
  EXPECT_EQ(GetErrorList(), nullptr);
}

TEST_F(ErrorTextTest, VerifyLogStopsAtItsLimit) {
  std::vector<std::unique_ptr<Sample>> objects;
  StartVerifyLog();
  // The first 1000 differences fill entries 0 to 999, the next call adds the closing line as entry
  // 1000, and the last one is dropped, which leaves 1001 entries.
  for (int i = 0; i < 1002; ++i) {
    objects.push_back(std::make_unique<Sample>());
    AddVerifyDifference("m", "o", objects.back().get());
  }
  VerifyLog* log = GetVerifyLog();
  ASSERT_EQ(log->GetCount(), 1001);
  std::string objectText, message;
  DBase* object;
  ASSERT_TRUE(log->GetAt(999, objectText, message, object));
  EXPECT_EQ(object, objects[999].get());
  ASSERT_TRUE(log->GetAt(1000, objectText, message, object));
  EXPECT_EQ(objectText, "Verify stopped");
  EXPECT_EQ(message, "Error count exceeds 1000");
  EXPECT_EQ(object, nullptr);
  EXPECT_FALSE(log->GetAt(1001, objectText, message, object));
}

TEST_F(ErrorTextTest, DefaultDifferencesOncePerObject) {
  Sample a, b;
  StartVerifyLog();
  // A null message stands for the default text, kept once per object. The second call for a is
  // dropped, while its specific message and the default for b are kept, which makes three entries.
  AddVerifyDifference(nullptr, "A", &a);
  AddVerifyDifference(nullptr, "A", &a);
  AddVerifyDifference("specific", "A", &a);
  AddVerifyDifference(nullptr, "B", &b);
  ASSERT_EQ(GetVerifyLog()->GetCount(), 3);
  std::string objectText, message;
  DBase* object;
  GetVerifyLog()->GetAt(0, objectText, message, object);
  EXPECT_EQ(message, "Difference found");
  ClearVerifyLog();
  AddVerifyDifference("x", "A", &a);  // no log: nothing happens
  EXPECT_EQ(GetVerifyLog(), nullptr);
}

TEST_F(ErrorTextTest, ShowVerifyLog) {
  EXPECT_TRUE(ShowVerifyLog(false));
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "No differences found");
  EXPECT_EQ(prompt.asked[0].caption, "Verify Ok");
  EXPECT_EQ(prompt.asked[0].icon, PromptIcon::None);
  struct Viewer : VerifyLogViewer {
    void Show(const VerifyLog& log) override { shown = log.GetCount(); }
    // Starting at -1 tells a viewer that was never opened from one opened over an empty log.
    int shown = -1;
  } viewer;
  VerifyLogViewer::Install(&viewer);
  StartVerifyLog();
  AddVerifyDifference("d", "o", nullptr);
  EXPECT_FALSE(ShowVerifyLog(true));
  EXPECT_EQ(viewer.shown, 1);
  // Differences without a log open the list over an empty log, never the
  // message that there were none.
  ClearVerifyLog();
  EXPECT_FALSE(ShowVerifyLog(true));
  EXPECT_EQ(viewer.shown, 0);
  EXPECT_EQ(prompt.asked.size(), 1u);
  // The viewer is a local, so its address must not stay installed after the test.
  VerifyLogViewer::Install(nullptr);
}

}  // namespace
}  // namespace coretest
