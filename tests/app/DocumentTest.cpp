#include <gtest/gtest.h>
#include <unistd.h>

#include "support/ShellProjectFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/Application.h"
#include "app/ChildFrame.h"
#include "app/Document.h"
#include "app/MainFrame.h"
#include "app/ProgramSetup.h"
#include "app/ProgressDialog.h"
#include "drivers/host/DriverList.h"
#include "model/contents/Alarm.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/Main.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/Progress.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "support/DamagedFile.h"
#include "support/ModelTestState.h"
#include "support/ProjectTestHardware.h"
#include "support/RecordingPrompt.h"
#include "support/TestProfile.h"
#include "ui/DialogTemplate.h"
#include "views/CViewBlockList.h"

namespace fs = std::filesystem;

namespace {

std::string Scratch(const std::string& name) {
  const char* tmp = std::getenv("JV_TEST_TMP");
  const fs::path folder = fs::path(tmp ? tmp : "/tmp") / "documents";
  fs::create_directories(folder);
  return (folder / name).string();
}

// What the save dialog answers next.
std::string g_savePath;
int g_saveKind = 1;
int g_saveAsked = 0;
bool ScriptedSave(std::string& path, int& kind) {
  ++g_saveAsked;
  if (g_savePath.empty()) return false;
  path = g_savePath;
  kind = g_saveKind;
  return true;
}

class Documents : public testsupport::ShellProjectFixture {
 protected:
  void SetUp() override {
    ShellProjectFixture::SetUp();
    SetSavePrompt(ScriptedSave);
    g_savePath.clear();
    g_saveAsked = 0;
  }
  void TearDown() override {
    SetSavePrompt(nullptr);
    ShellProjectFixture::TearDown();
  }
};

TEST_F(Documents, ANewDocumentIsAnUntitledTextProject) {
  CJVWinDoc* doc = tmpl->OpenDocumentFile(nullptr, true);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetTitle(), "Project1");
  EXPECT_EQ(doc->GetFileKind(), kFileText);
  ASSERT_NE(doc->GetProject(), nullptr);
  EXPECT_EQ(GetCurrentProject(), doc->GetProject());
  EXPECT_FALSE(doc->IsModified());
  CJVWinDoc* second = tmpl->OpenDocumentFile(nullptr, true);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetTitle(), "Project2");
}

TEST_F(Documents, SavedFilesOpenAgainInTheirKind) {
  for (int kind : {kFileText, kFileBinary}) {
    SCOPED_TRACE(kind);
    CJVWinDoc* doc = tmpl->OpenDocumentFile(nullptr, true);
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag(true);
    g_savePath = Scratch(kind == kFileText ? "plant.jva" : "plant.jvb");
    g_saveKind = kind;
    ASSERT_TRUE(doc->DoSave(nullptr));
    EXPECT_EQ(doc->GetFileKind(), kind);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), g_savePath);
    EXPECT_TRUE(fs::exists(g_savePath));
    const std::string path = g_savePath;
    CJVWinDoc* again = tmpl->OpenDocumentFile(&path, true);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetFileKind(), kind);
    EXPECT_FALSE(again->IsModified());
    EXPECT_EQ(GetCurrentProject(), again->GetProject());
  }
}

// Every save counts the sizes as opening the file counts them. A text
// project without its setup lets its ports follow the driver only when it
// is saved. Saved as a binary file, saved again in place and opened again,
// it gives the same file, and the memory check answers the same after the
// reopen as after the save.
TEST_F(Documents, TheFirstBinarySaveIsWhatASecondSaveAndAReopenGive) {
  const std::string text = testsupport::RoundTripFilePath("setup_without_its_ports.jva");
  CJVWinDoc* doc = tmpl->OpenDocumentFile(&text, true);
  ASSERT_NE(doc, nullptr);
  g_savePath = Scratch("sized.jvb");
  g_saveKind = kFileBinary;
  ASSERT_TRUE(doc->DoSave(nullptr));
  const std::string first = testsupport::ReadFileText(g_savePath);
  ASSERT_FALSE(first.empty());
  const int32_t size = doc->GetProject()->GetSize();
  doc->SetModifiedFlag(true);
  doc->OnFileSave();
  EXPECT_TRUE(testsupport::ReadFileText(g_savePath) == first) << "the save in place differs";
  tmpl->CloseDocument(doc);
  const std::string path = g_savePath;
  CJVWinDoc* again = tmpl->OpenDocumentFile(&path, true);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetProject()->GetSize(), size);
  ASSERT_TRUE(again->WriteFile(Scratch("again.jvb"), kFileBinary));
  EXPECT_TRUE(testsupport::ReadFileText(Scratch("again.jvb")) == first) << "the reopened project's save differs";
}

TEST_F(Documents, TheOldKindIsNotWrittenAndAReadOnlyFileSavesAsSaveAs) {
  CJVWinDoc* doc = tmpl->OpenDocumentFile(nullptr, true);
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(doc->WriteFile(Scratch("old.jv"), kFileOldText));
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Cannot save old format");
  EXPECT_EQ(prompt.asked[0].caption, "File Save");
  EXPECT_FALSE(fs::exists(Scratch("old.jv")));

  // A file without write permission is read-only, for the superuser too.
  g_savePath = Scratch("locked.jva");
  fs::remove(g_savePath);
  ASSERT_TRUE(doc->DoSave(nullptr));
  ::chmod(g_savePath.c_str(), 0444);
  g_savePath = Scratch("unlocked.jva");
  g_saveAsked = 0;
  doc->OnFileSave();
  EXPECT_EQ(g_saveAsked, 1);
  EXPECT_EQ(doc->GetPathName(), Scratch("unlocked.jva"));
  ::chmod(Scratch("locked.jva").c_str(), 0644);
}

TEST_F(Documents, AFileThatCannotBeReadFailsTheOpenAndKeepsTheCurrentProject) {
  CJVWinDoc* first = tmpl->OpenDocumentFile(nullptr, true);
  ASSERT_NE(first, nullptr);
  const std::string path = Scratch("damaged.jva");
  std::ofstream(path) << "; Velodan import/export file, format 2\r\n[Nonsense\r\n\x01\x02";
  EXPECT_EQ(tmpl->OpenDocumentFile(&path, true), nullptr);
  EXPECT_EQ(GetCurrentProject(), first->GetProject());
  ASSERT_FALSE(prompt.asked.empty());
  EXPECT_NE(prompt.asked.back().text.find("damaged.jva"), std::string::npos);
  const std::string binary = Scratch("damaged.jvb");
  std::ofstream(binary) << "\xff\xff\x00\x00\x05\x00xx";
  EXPECT_EQ(tmpl->OpenDocumentFile(&binary, true), nullptr);
  EXPECT_EQ(GetCurrentProject(), first->GetProject());
}

// An old text project that does not read tells the user which terminal or
// controller the program does not know, or that the file failed to load,
// each in its own words; the current project stays.
TEST_F(Documents, AnOldTextProjectThatDoesNotReadSaysWhy) {
  CJVWinDoc* first = tmpl->OpenDocumentFile(nullptr, true);
  ASSERT_NE(first, nullptr);
  TerminalListEntry known;
  ASSERT_TRUE(FindTerminalListEntryByType(10, known));
  const std::string path = Scratch("unreadable.jv");
  const struct {
    std::string terminal, controller;
    bool driverLoads;
    std::string text;
  } cases[] = {
      {"NOSUCHTERMINAL", "PaldorH", true, "JV+ does not support .jv file with 'NOSUCHTERMINAL' Terminal"},
      {known.name, "NOSUCHPLC", false, "JV+ does not support .jv file with 'NOSUCHPLC' PLC"},
      {known.name, "PaldorH", false, "Failed to load jv file " + path},
  };
  const bool loads = hardware.loadsLegacy;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::ofstream(path) << "; Velodan Project file\n[Project]\nProjectName=Demo\nQOVType=" << c.terminal
                        << "\nPLCType=" << c.controller << "\n[Alarms]\n[[Alarm]]\nIO=M5\nText=Overheat\n";
    hardware.loadsLegacy = c.driverLoads;
    prompt.asked.clear();
    EXPECT_EQ(tmpl->OpenDocumentFile(&path, true), nullptr);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, c.text);
    EXPECT_EQ(GetCurrentProject(), first->GetProject());
  }
  hardware.loadsLegacy = loads;
  fs::remove(path);
}

TEST_F(Documents, ClosingAModifiedDocumentAsks) {
  CJVWinDoc* doc = tmpl->OpenDocumentFile(nullptr, true);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->SaveModified());
  EXPECT_TRUE(prompt.asked.empty());
  doc->SetModifiedFlag(true);
  prompt.answer = PromptAnswer::Cancel;
  EXPECT_FALSE(doc->SaveModified());
  prompt.answer = PromptAnswer::No;
  EXPECT_TRUE(doc->SaveModified());
  ASSERT_EQ(prompt.asked.size(), 2u);
  EXPECT_EQ(prompt.asked[0].text, "Save changes to Project1?");
  EXPECT_EQ(prompt.asked[0].buttons, PromptButtons::YesNoCancel);
  // Closing the current project's document leaves no current project.
  tmpl->CloseDocument(doc);
  EXPECT_EQ(GetCurrentProject(), nullptr);
}

// A clock whose every reading comes `step` milliseconds after the one
// before: time passes with the work that reads it.
class SteppingClock : public ManualClock {
 public:
  explicit SteppingClock(uint32_t step) : step_(step) { Clock::Install(this); }
  ~SteppingClock() override { Clock::Install(nullptr); }
  uint32_t NowMs() override {
    Advance(step_);
    return ManualClock::NowMs();
  }

 private:
  uint32_t step_;
};

// Counts the turns of the event loop: a call queued again each time it runs
// runs once in every turn. `onTurn` hears each count.
class TurnCounter {
 public:
  explicit TurnCounter(std::function<void(int)> onTurn = {}) : onTurn_(std::move(onTurn)) { Queue(); }
  ~TurnCounter() {
    stopped_ = true;
    QCoreApplication::sendPostedEvents();
  }
  int Turns() const { return turns_; }

 private:
  void Queue() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this] {
          if (stopped_) return;
          ++turns_;
          if (onTurn_) onTurn_(turns_);
          Queue();
        },
        Qt::QueuedConnection);
  }
  std::function<void(int)> onTurn_;
  int turns_ = 0;
  bool stopped_ = false;
};

// A text file of many lines opens with its progress window served by the
// clock, not once a line: the reading reports its position (and so reads
// the clock) once every kProgressStepsPerReport lines; with time standing
// still the window's events are handled once, with 10 milliseconds a clock
// reading about once every 3 readings. Cancel pressed during the open
// still ends it at once: the open fails, says so, and the project before
// stays current.
TEST_F(Documents, ALongOpenServesItsWindowByTheClockAndCancelEndsIt) {
  CJVWinDoc* first = tmpl->OpenDocumentFile(nullptr, true);
  ASSERT_NE(first, nullptr);
  DAlarmContainer* alarms = ProjectAccess::Find(first->GetProject())->GetAlarmContainer();
  ASSERT_NE(alarms, nullptr);
  for (int i = 0; i < 3000; ++i) {
    DAlarm alarm;
    alarm.GroupName().Set("DEFAULT");
    alarms->AppendAlarm(alarm);
  }
  first->GetProject()->RecomputeSize();
  const std::string path = Scratch("long.jva");
  ASSERT_TRUE(first->WriteFile(path, kFileText));
  const std::string text = testsupport::ReadFileText(path);
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  ASSERT_GT(lines, 10000);

  constexpr uint32_t kStep = 10;
  const int readings = lines / static_cast<int>(kProgressStepsPerReport);
  const int perTurn = static_cast<int>((kProgressPumpMs + kStep - 1) / kStep);
  ASSERT_GT(readings / perTurn, 5);
  const struct {
    uint32_t step;
    int least, most;
  } cases[] = {
      {0, 1, 1},
      {kStep, readings / perTurn / 2, readings / perTurn * 3 / 2 + 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    SteppingClock clock(c.step);
    TurnCounter turns;
    CJVWinDoc* opened = tmpl->OpenDocumentFile(&path, true);
    ASSERT_NE(opened, nullptr);
    EXPECT_GE(turns.Turns(), c.least) << lines << " lines";
    EXPECT_LE(turns.Turns(), c.most) << lines << " lines";
    tmpl->CloseDocument(opened);
  }

  SetCurrentProject(first->GetProject());
  prompt.asked.clear();
  SteppingClock clock(kStep);
  uint32_t pressedAt = 0;
  TurnCounter turns([&](int turn) {
    if (turn != 5) return;
    ProgressDialog* progress = ProgressDialog::Current();
    ASSERT_NE(progress, nullptr);
    pressedAt = clock.NowMs();
    static_cast<QAbstractButton*>(FindControl(*progress, 2))->click();
  });
  EXPECT_EQ(tmpl->OpenDocumentFile(&path, true), nullptr);
  ASSERT_NE(pressedAt, 0u);
  EXPECT_LT(clock.NowMs() - pressedAt, kProgressPumpMs) << "Cancel answered within the pace";
  EXPECT_EQ(turns.Turns(), 5);
  EXPECT_EQ(ProgressDialog::Current(), nullptr);
  EXPECT_EQ(GetCurrentProject(), first->GetProject());
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_NE(prompt.asked[0].text.find("long.jva"), std::string::npos) << prompt.asked[0].text;
}

}  // namespace
