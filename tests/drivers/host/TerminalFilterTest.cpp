// The driver list filtered through the look-up the terminal models install:
// a terminal type that names a model, else the current project's terminal.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/DriverTestSupport.h"
#include "drivers/host/DriverList.h"
#include "model/core/CurrentContext.h"
#include "platform/Clock.h"
#include "terminal/models/ModelClasses.h"

namespace fs = std::filesystem;

namespace {

// Three driver libraries are copied to a scratch folder, and ListDriverFiles is asked which of
// them suit a terminal type. SetUp writes a registration file whose Dir entry names that folder,
// points JV_DRIVER_REGISTRATION at it, installs a manual clock and resets the driver list, so that
// nothing from an earlier test is listed. TearDown takes these settings back, since they belong to
// the process and not to the fixture.
class TerminalFilter : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string root = drvtest::MakeScratchFolder("filter");
    registration = root + "/SharedFiles.ini";
    setenv("JV_DRIVER_REGISTRATION", registration.c_str(), 1);
    Clock::Install(&clock);
    clock.Advance(1000000);
    ResetDriverList();
    dir = root + "/drivers";
    fs::create_directories(dir);
    // Group and others lose write permission whatever the umask allowed. The other permission bits
    // stay.
    fs::permissions(dir, fs::perms::others_write | fs::perms::group_write, fs::perm_options::remove);
    // The file names sort as classic, mewtocol, paldor, which is the order the expected lists use.
    classic = drvtest::CopyFileTo(drvtest::LibraryPath("test_classic_drv"), dir, "classic_drv.so");
    mew = drvtest::CopyFileTo(drvtest::LibraryPath("mewtocol_drv"), dir, "mewtocol_drv.so");
    paldor = drvtest::CopyFileTo(drvtest::LibraryPath("test_paldorlike_drv"), dir, "paldor_x_drv.so");
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test lists the drivers.
    std::ofstream(registration) << "[HMI Drivers]\nDir=" << dir << "\n";
  }
  void TearDown() override {
    InstallDriverTerminalLookup();
    ResetDriverList();
    Clock::Install(nullptr);
    unsetenv("JV_DRIVER_REGISTRATION");
  }
  std::vector<std::string> List(int32_t terminalType) {
    std::vector<std::string> paths;
    ListDriverFiles(paths, terminalType);
    return paths;
  }

  std::string registration, dir, classic, mew, paldor;
  ManualClock clock;
  drvtest::RecordingPrompt prompt;
};

TEST_F(TerminalFilter, TheModelsFilterTheListWithoutAnyTestLookUp) {
  const std::vector<std::string> all{classic, mew, paldor};
  EXPECT_EQ(List(0), all) << "no current terminal: every library";
  EXPECT_EQ(List(23), all) << "an R-series terminal type";
  EXPECT_EQ(List(9), (std::vector<std::string>{mew, paldor})) << "not the R-series: no older-generation library";

  // 0 and numbers without a model take the current project's terminal.
  std::unique_ptr<TerminalQOV50_230> second = CreateModelOfClass(ModelId::KELVRA20V1);
  ASSERT_TRUE(second->IsSecondBrand());
  // Declared after the terminal, so it is destroyed first and does not outlive the object whose
  // pointer it is given.
  FixedContext context;
  context.SetTerminal(second.get());
  // The same call gave all three libraries before a current terminal was set.
  EXPECT_EQ(List(0), (std::vector<std::string>{classic, mew})) << "second brand: no Paldor library";
  EXPECT_EQ(List(44), (std::vector<std::string>{classic, mew}));
  EXPECT_EQ(List(9), (std::vector<std::string>{mew, paldor})) << "a type with a model wins over the current one";
}

}  // namespace
