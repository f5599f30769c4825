#include "modules/ionaming/VintaNameSource.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "modules/support/NameFileWriter.h"
#include "platform/Clock.h"
#include "platform/TempFolder.h"

namespace {

using ionaming::CVintaNameSource;
using ionaming::Order;
using ionaming::Step;
using namefiletest::Signal;

class VintaNameSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock.Advance(5000);
    Clock::Install(&clock);
  }
  void TearDown() override { Clock::Install(nullptr); }
  // The source reads the file's time at most this often.
  void AfterTheBound() { clock.Advance(100); }

  // Saves the name file as the tool does: a new file renamed over the old
  // one, with the given modification time.
  void Save(const std::vector<Signal>& signals, time_t modified) {
    const std::string next = path + ".new";
    namefiletest::WriteNameFile(next, signals);
    const timespec times[2] = {{0, UTIME_OMIT}, {modified, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, next.c_str(), times, 0), 0);
    ASSERT_EQ(std::rename(next.c_str(), path.c_str()), 0);
  }
  static std::string IOOf(CVintaNameSource& s, const std::string& name) {
    std::string io;
    int found = s.NameToIO(name, io);
    return found == 1 ? io : found == 0 ? "(none)" : "(unusable)";
  }

  ManualClock clock;
  TempFolder tmp;
  const std::string path = tmp / "plant.nam";
};

TEST_F(VintaNameSourceTest, TextsCrossBetweenAnsiAndTheFilesOemPage) {
  // "Müller" and "Größe" in code page 850 in the file.
  Save({{"X1", "M\x81ller", "Gr\x94\xE1" "e"}, {"X2", "Start", ""}}, 1000);
  CVintaNameSource s(path);
  ASSERT_EQ(s.Valid(), 1);
  EXPECT_EQ(IOOf(s, "M\xFCller"), "X1");  // asked in ANSI
  std::string name, comment, io;
  ASSERT_EQ(s.IOToName("X1", name), 1);
  EXPECT_EQ(name, "M\xFCller         ");
  ASSERT_EQ(s.IOToComment("X1", comment), 1);
  EXPECT_EQ(comment, "Gr\xF6\xDF" "e");
  ASSERT_EQ(s.Find(Order::Name, Step::First, io, name), 1);
  EXPECT_EQ(name, "M\xFCLLER         ");
  ASSERT_EQ(s.FindGE(Order::IO, "X2", io, name), 1);
  EXPECT_EQ(io, "X2");
}

TEST_F(VintaNameSourceTest, ASavedFileIsOpenedAgainBeforeTheNextLookUp) {
  Save({{"X1", "Start", ""}, {"X2", "Stop", ""}}, 1000);
  CVintaNameSource s(path);
  EXPECT_EQ(IOOf(s, "Start"), "X1");
  std::string io, name;
  ASSERT_EQ(s.Find(Order::IO, Step::First, io, name), 1);

  Save({{"Y7", "Start", ""}, {"Y8", "Alarm", ""}, {"Y9", "Reset", ""}}, 2000);
  AfterTheBound();
  // A step of a walk goes on in the file it started in...
  ASSERT_EQ(s.Find(Order::IO, Step::Next, io, name), 1);
  EXPECT_EQ(io, "X2");
  // ...until a look-up or the start of a walk opens the saved file.
  ASSERT_EQ(s.Find(Order::IO, Step::First, io, name), 1);
  EXPECT_EQ(io, "Y7");
  EXPECT_EQ(IOOf(s, "Start"), "Y7");
  EXPECT_EQ(IOOf(s, "Stop"), "(none)");
}

// The file's time is read at most every 100 ms: until then the look-ups
// answer from the file as it was opened, from then on from the saved one,
// whatever the look-ups in between were.
TEST_F(VintaNameSourceTest, ASaveIsSeenWithin100Milliseconds) {
  Save({{"X1", "Start", ""}}, 1000);
  CVintaNameSource s(path);
  clock.Advance(40);
  EXPECT_EQ(IOOf(s, "Start"), "X1");
  Save({{"Y7", "Start", ""}}, 2000);
  struct Step {
    uint32_t advance;  // ms since the step before
    const char* io;
  } steps[] = {{0, "X1"}, {30, "X1"}, {29, "X1"}, {1, "Y7"}, {0, "Y7"}};
  // The last check was at 0 ms (the opening); the save at 40 ms.
  uint32_t at = 40;
  for (const Step& step : steps) {
    clock.Advance(step.advance);
    at += step.advance;
    SCOPED_TRACE(testing::Message() << at << " ms after the opening");
    EXPECT_EQ(IOOf(s, "Start"), step.io);
    std::string name;
    EXPECT_EQ(s.IOToName(step.io, name), 1);
  }
  // A save long after the last check is seen by the first look-up.
  clock.Advance(5000);
  Save({{"Z3", "Start", ""}}, 3000);
  EXPECT_EQ(IOOf(s, "Start"), "Z3");
}

TEST_F(VintaNameSourceTest, ASaveInPlaceOrATimeChangeAloneIsSeenAsWellAsARename) {
  Save({{"X1", "Start", ""}}, 1000);
  CVintaNameSource s(path);
  EXPECT_EQ(IOOf(s, "Start"), "X1");
  // Written into the same file.
  namefiletest::WriteNameFile(path, {{"Z1", "Start", ""}});
  const timespec later[2] = {{0, UTIME_OMIT}, {3000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
  AfterTheBound();
  EXPECT_EQ(IOOf(s, "Start"), "Z1");
  // The same bytes under another time are opened again too, as before.
  const timespec again[2] = {{0, UTIME_OMIT}, {4000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), again, 0), 0);
  AfterTheBound();
  EXPECT_EQ(IOOf(s, "Start"), "Z1");
  // Other files of the folder change nothing.
  namefiletest::WriteNameFile(path + ".bak", {{"B1", "Start", ""}});
  AfterTheBound();
  EXPECT_EQ(IOOf(s, "Start"), "Z1");
}

TEST_F(VintaNameSourceTest, AFileThatIsGoneCannotBeUsedAnyMore) {
  Save({{"X1", "Start", ""}}, 1000);
  CVintaNameSource s(path);
  std::string io, name;
  ASSERT_EQ(s.Find(Order::Name, Step::First, io, name), 1);
  ASSERT_EQ(std::remove(path.c_str()), 0);
  AfterTheBound();
  EXPECT_EQ(IOOf(s, "Start"), "(unusable)");
  EXPECT_EQ(s.Valid(), 0);
  EXPECT_EQ(s.Find(Order::Name, Step::Next, io, name), 0);
  Save({{"X1", "Start", ""}}, 1000);  // back again, but the source stays unusable
  AfterTheBound();
  EXPECT_EQ(IOOf(s, "Start"), "(unusable)");
  EXPECT_EQ(s.IOToName("X1", name), -1);
  EXPECT_EQ(s.FindGE(Order::Name, "S", io, name), -1);
}

TEST_F(VintaNameSourceTest, AFileOfAnotherKindIsNotValid) {
  FILE* f = std::fopen(path.c_str(), "w");
  std::fputs("CONFIGURATION C RESOURCE R ON P VAR_GLOBAL A AT %IX1 : BOOL; END_VAR\n", f);
  std::fclose(f);
  CVintaNameSource s(path);
  EXPECT_EQ(s.Valid(), 0);
  EXPECT_EQ(s.FileName(), path);
  std::string name;
  EXPECT_EQ(s.IOToName("X1", name), -1);
}

}  // namespace
