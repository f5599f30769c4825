// The registered driver list: registration, test loading, terminal filters,
// duplicates by version, the 60-second cache per terminal filter, and the
// look-ups on top of it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "common/DriverTestSupport.h"
#include "drivers/host/DriverList.h"
#include "platform/Clock.h"
#include "platform/ProgramFolders.h"
#include "platform/VersionBlock.h"

namespace fs = std::filesystem;

namespace {

// The driver list, its clock and its terminal look-up are shared by the whole process, so the
// fixture resets them both before and after each test. Tests compare the listed paths and the
// messages that prompt recorded.
class DriverList : public ::testing::Test {
 protected:
  void SetUp() override {
    root = drvtest::MakeScratchFolder("list");
    registration = root + "/SharedFiles.ini";
    setenv("JV_DRIVER_REGISTRATION", registration.c_str(), 1);
    Clock::Install(&clock);
    clock.Advance(1000000);
    // Also makes the next scan a first scan again, the one that reports libraries it cannot use.
    ResetDriverList();
    SetDriverTerminalLookup(nullptr);
  }
  void TearDown() override {
    SetDriverTerminalLookup(nullptr);
    ResetDriverList();
    // The clock is a member of the fixture and must not stay installed after it is gone.
    Clock::Install(nullptr);
    unsetenv("JV_DRIVER_REGISTRATION");
  }
  void Register(const std::string& lines) {
    // Replaces the whole file, so each call gives the complete registration. The list notices it
    // only at its next scan.
    std::ofstream(registration) << "[HMI Drivers]\n" << lines;
  }
  std::string Folder(const std::string& name) {
    std::string f = root + "/" + name;
    fs::create_directories(f);
    // A umask that leaves group or others the right to write would make the scan refuse the
    // libraries in this folder.
    fs::permissions(f, fs::perms::others_write | fs::perms::group_write, fs::perm_options::remove);
    return f;
  }
  std::string Install(const std::string& library, const std::string& folder, const std::string& name) {
    return drvtest::CopyFileTo(drvtest::LibraryPath(library), folder, name + ".so");
  }
  std::vector<std::string> List(int32_t terminalType = 0) {
    // The stale entry shows that ListDriverFiles empties the vector it is given, also when it
    // finds no driver.
    std::vector<std::string> paths{"stale"};
    const int32_t count = ListDriverFiles(paths, terminalType);
    EXPECT_EQ(count, static_cast<int32_t>(paths.size()));
    return paths;
  }
  void UseTerminal(std::string series, bool secondBrand) {
    // Captures by value, because the look-up runs after this function has returned.
    SetDriverTerminalLookup([series, secondBrand](int32_t) {
      return std::optional<DriverTerminalFilter>(DriverTerminalFilter{series, secondBrand});
    });
  }

  std::string root;
  std::string registration;
  ManualClock clock;
  drvtest::RecordingPrompt prompt;
};

// The variable names a file that was never written. That counts as having no drivers, without a
// message.
TEST_F(DriverList, NoRegistrationGivesNoDrivers) {
  EXPECT_TRUE(List().empty());
  EXPECT_TRUE(prompt.asked.empty());
  EXPECT_EQ(GetDriverFolder(), "");
  EXPECT_EQ(LoadFirstDriver(0), nullptr);
}

// The file is registered ahead of the folder, yet the folder's libraries are listed first. The key
// is found as dir as well as Dir, and a file in the folder that is no library is passed over
// without a message.
TEST_F(DriverList, FolderEntriesComeFirstThenRegisteredFiles) {
  const std::string dir = Folder("drivers"), other = Folder("other");
  const std::string a = Install("mewtocol_drv", dir, "a_drv");
  const std::string b = Install("mewtocol_drv", dir, "b_drv");
  const std::string c = Install("mewtocol_drv", other, "c_drv");
  std::ofstream(dir + "/readme.txt") << "not a library";
  Register("third=" + c + "\ndir=" + dir + "\n");
  EXPECT_EQ(List(), (std::vector<std::string>{a, b, c}));
  EXPECT_EQ(GetDriverFolder(), dir);
  EXPECT_TRUE(prompt.asked.empty());
}

// Without the variable and without a registration in the system config
// folders, the program takes the one of the install it lies in; a relative
// folder of a registration lies beside the registration.
TEST_F(DriverList, TheInstallBesideTheProgramRegistersItsDriversRelativeToItself) {
  // Builds a small install: the program in prefix/bin, its configuration in the place
  // ProgramFolders derives from that, and the libraries in prefix/lib/drivers.
  const fs::path prefix = fs::path(root) / "prefix";
  fs::create_directories(prefix / "bin");
  ProgramFolders::SetProgramDirForTesting(prefix / "bin");
  const fs::path own = ProgramFolders::Installed(ProgramFolders::ConfigRelative()) / "Vornaks";
  fs::create_directories(own);
  const std::string drivers = Folder("prefix/lib/drivers");
  const std::string a = Install("mewtocol_drv", drivers, "a_drv");
  std::ofstream((own / "SharedFiles.ini").string())
      << "[HMI Drivers]\nDir=" << fs::relative(drivers, own).string() << "\n";
  // SetUp has set the variable, and it would be taken before the places tested here.
  unsetenv("JV_DRIVER_REGISTRATION");
  const std::string noConfig = Folder("no-config");
  // Points the system config folders at an empty one, so a registration on the machine that runs
  // the test cannot answer.
  setenv("XDG_CONFIG_DIRS", noConfig.c_str(), 1);
  EXPECT_EQ(DriverRegistrationPath(), (own / "SharedFiles.ini").lexically_normal().string());
  // The folder was written relative to the registration, with steps upwards; the list gives paths
  // with those steps resolved, so the expected ones are normalised too.
  EXPECT_EQ(List(), (std::vector<std::string>{fs::path(a).lexically_normal().string()}));
  EXPECT_EQ(GetDriverFolder(), fs::path(drivers).lexically_normal().string());
  // A registration of the system config folders still comes first.
  fs::create_directories(fs::path(noConfig) / "Vornaks");
  std::ofstream(noConfig + "/Vornaks/SharedFiles.ini") << "[HMI Drivers]\n";
  // The path is worked out again on each call, so the new file counts at once. It holds no driver,
  // but that it exists is enough to be chosen.
  EXPECT_EQ(DriverRegistrationPath(), noConfig + "/Vornaks/SharedFiles.ini");
  unsetenv("XDG_CONFIG_DIRS");
  // The program folder set for the test holds for the whole process and is not put back by
  // TearDown.
  ProgramFolders::SetProgramDirForTesting({});
}

TEST_F(DriverList, MissingAndBrokenLibrariesAreReportedOnTheFirstScanOnly) {
  const std::string dir = Folder("drivers");
  const std::string broken = Install("test_noclock_drv", dir, "broken_drv");
  Register("Dir=" + dir + "\nold=/no/such/old_drv.so\n");
  EXPECT_TRUE(List().empty());
  // Ends the test if a message is missing, since both are read by index below. The file that was
  // not found is reported ahead of the library that did not load, though folder entries come first
  // in the list.
  ASSERT_EQ(prompt.asked.size(), 2u);
  EXPECT_EQ(prompt.asked[0].text, "Failed to find registered driver /no/such/old_drv.so");
  EXPECT_EQ(prompt.asked[1].text,
            "Failed to load driver " + broken +
                ". Please check that the file is a valid driver and that DLL files needed by the driver "
                "are correctly installed.");
  EXPECT_EQ(prompt.asked[1].buttons, PromptButtons::Ok);
  // One millisecond past the life of the cached list, so this call scans again; the clearing below
  // forces another scan by the other way.
  clock.Advance(60001);
  EXPECT_TRUE(List().empty());
  ClearDriverFileCache();
  EXPECT_TRUE(List().empty());
  EXPECT_EQ(prompt.asked.size(), 2u) << "later scans are silent";
}

TEST_F(DriverList, ListIsCachedFor60SecondsAndClearedOnRequest) {
  const std::string dir = Folder("drivers");
  const std::string a = Install("mewtocol_drv", dir, "a_drv");
  Register("Dir=" + dir + "\n");
  ASSERT_EQ(List(), (std::vector<std::string>{a}));
  const std::string b = Install("mewtocol_drv", dir, "b_drv");
  // The limit itself still belongs to the cached time: at 60000 ms the new library is not seen, at
  // 60001 ms it is.
  clock.Advance(60000);
  EXPECT_EQ(List(), (std::vector<std::string>{a})) << "within 60000 ms the cache answers";
  clock.Advance(1);
  EXPECT_EQ(List(), (std::vector<std::string>{a, b}));
  fs::remove(a);
  // The scan just made began a new 60 seconds, so the deleted file is still listed until the cache
  // is cleared.
  EXPECT_EQ(List(), (std::vector<std::string>{a, b}));
  ClearDriverFileCache();
  EXPECT_EQ(List(), (std::vector<std::string>{b}));
}

TEST_F(DriverList, ClockWrapRescans) {
  const std::string dir = Folder("drivers");
  Register("Dir=" + dir + "\n");
  ASSERT_TRUE(List().empty());
  Install("mewtocol_drv", dir, "a_drv");
  // In 32 bits this step equals going back 500001 ms, so the clock stands before the tick of the
  // scan. A list whose age cannot be told that way has to be made anew.
  clock.SleepMs(0xFFFFFFFFu - 500000);  // wraps past zero: now < the scan tick
  EXPECT_EQ(List().size(), 1u);
}

// The version tests below rest on the patch reaching the block the readers
// see. A build without optimisation keeps the same text among the constants
// ahead of the block; patching there left the version as it was and broke a
// format text instead.
TEST_F(DriverList, PatchedVersionIsTheOneTheFileReports) {
  // Works on a copy, as the patch writes into the library file itself.
  const std::string dir = Folder("patch");
  const std::string path = Install("mewtocol_drv", dir, "mewtocol_drv");
  auto bytesOf = [](const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = bytesOf(path);
  const std::optional<std::vector<VersionBlock::Entry>> old = VersionBlock::Read(path);
  ASSERT_TRUE(old.has_value());
  const std::optional<std::string> oldVersion = VersionBlock::Find(*old, "FileVersion");
  ASSERT_TRUE(oldVersion.has_value());
  // The patch replaces text in place, so the old version must be as long as the seven characters
  // of 9.8.7.6.
  ASSERT_EQ(oldVersion->size(), 7u);

  drvtest::PatchFileVersion(path, "9.8.7.6");
  const std::optional<std::vector<VersionBlock::Entry>> now = VersionBlock::Read(path);
  ASSERT_TRUE(now.has_value());
  EXPECT_EQ(VersionBlock::Find(*now, "FileVersion"), std::optional<std::string>("9.8.7.6"));
  EXPECT_EQ(now->size(), old->size()) << "the other entries stay";
  uint32_t a = 0, b = 0;
  // A second reader must agree with VersionBlock. It packs two numbers into each word: 9.8 becomes
  // 9 * 65536 + 8 = 589832 and 7.6 becomes 458758.
  EXPECT_EQ(vk_ChkVersion(path.c_str(), &a, &b), 1);
  EXPECT_EQ(a, (9u << 16) | 8u);
  EXPECT_EQ(b, (7u << 16) | 6u);

  // Only the version's own bytes changed.
  const std::string after = bytesOf(path);
  // Equal sizes are needed for comparing the files position by position.
  ASSERT_EQ(after.size(), before.size());
  // first and last become the outermost positions that differ; npos in first means that nothing
  // was changed.
  size_t first = std::string::npos, last = 0;
  for (size_t i = 0; i < after.size(); ++i)
    if (after[i] != before[i]) {
      if (first == std::string::npos) first = i;
      last = i;
    }
  ASSERT_NE(first, std::string::npos);
  // The changed bytes lie within a span of seven, the length of the version text.
  EXPECT_LT(last - first, 7u);
  // The value follows its key and a NUL, 11 + 1 = 12 bytes. The length is given because the text
  // would otherwise end at the NUL. The check needs the old version to start with another digit
  // than 9, or first would lie further in.
  EXPECT_EQ(after.compare(first - 12, 12, std::string("FileVersion\0", 12)), 0);
}

// Copies count as the same library when their names agree without regard to case. In the first row
// the high words 0x00010002 and 0x00010001 decide, although the second file has the larger low
// word, 0x00050000 against 0.
TEST_F(DriverList, NewestCopyOfALibraryWins) {
  struct Case {
    const char* first;
    const char* second;
    int kept;  // 0 first, 1 second
  } cases[] = {
      {"1.2.0.0", "1.1.5.0", 0},  // the high halves decide before the low ones
      {"1.1.5.0", "1.2.0.0", 1},
      {"1.1.0.3", "1.1.0.4", 1},
      {"2.0.0.0", "2.0.0.0", 0},  // equal: the earlier listed
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " / " << c.second);
    // New folders for each row, so copies from an earlier row are not in the list.
    const std::string one = Folder("one" + std::to_string(n)), two = Folder("two" + std::to_string(n));
    ++n;
    const std::string first = Install("mewtocol_drv", one, "mewtocol_drv");
    const std::string second = Install("mewtocol_drv", two, "MEWTOCOL_DRV");
    drvtest::PatchFileVersion(first, c.first);
    drvtest::PatchFileVersion(second, c.second);
    const std::string other = Install("mewtocol_drv", one, "other_drv");
    Register("Dir=" + one + "\nsecond=" + second + "\n");
    // The clock does not move in this test, so without this the list of the row before would be
    // returned.
    ClearDriverFileCache();
    // A copy that loses leaves no gap. If the first wins, it stands before other_drv in name
    // order; if the second wins, it comes last, as registered files follow the folder.
    std::vector<std::string> expected = c.kept == 0 ? std::vector<std::string>{first, other}
                                                    : std::vector<std::string>{other, second};
    EXPECT_EQ(List(), expected);
  }
}

// The filter is the series together with the brand flag: R-series with and without the second
// brand gives two different lists while the files stay the same.
TEST_F(DriverList, TerminalFiltersAndEachFilterHasItsOwnCache) {
  const std::string dir = Folder("drivers");
  const std::string classic = Install("test_classic_drv", dir, "classic_drv");
  const std::string mew = Install("mewtocol_drv", dir, "mewtocol_drv");
  const std::string paldor = Install("test_paldorlike_drv", dir, "paldor_x_drv");
  Register("Dir=" + dir + "\n");

  EXPECT_EQ(List(), (std::vector<std::string>{classic, mew, paldor})) << "no terminal: every library";
  UseTerminal("R-series", false);
  EXPECT_EQ(List(), (std::vector<std::string>{classic, mew, paldor}));
  UseTerminal("R-series", true);
  EXPECT_EQ(List(), (std::vector<std::string>{classic, mew})) << "second brand: no Paldor library";
  UseTerminal("Q-series", false);
  EXPECT_TRUE(List().empty()) << "the older generation serves only the R-series";
  UseTerminal("R50 v1.0", false);
  EXPECT_EQ(List(), (std::vector<std::string>{mew, paldor}));
  // The lists stay apart within the 60 seconds.
  UseTerminal("R-series", true);
  // The clock has stood still and nothing was cleared, so this is the list kept for that filter
  // and not the one made last.
  EXPECT_EQ(List(), (std::vector<std::string>{classic, mew}));
  SetDriverTerminalLookup(nullptr);
  EXPECT_EQ(List().size(), 3u);
}

TEST_F(DriverList, LookupGetsTheTerminalTypeNumber) {
  const std::string dir = Folder("drivers");
  Install("mewtocol_drv", dir, "mewtocol_drv");
  Register("Dir=" + dir + "\n");
  std::vector<int32_t> asked;
  // The look-up may also return no filter, which lists the libraries as if there were no terminal.
  SetDriverTerminalLookup([&](int32_t type) -> std::optional<DriverTerminalFilter> {
    asked.push_back(type);
    if (type == 7) return DriverTerminalFilter{"Q-series", false};
    return std::nullopt;
  });
  EXPECT_EQ(List(7).size(), 0u);
  EXPECT_EQ(List(0).size(), 1u);
  // The type number arrives unchanged, and the look-up is asked once for each listing, also for
  // type 0.
  EXPECT_EQ(asked, (std::vector<int32_t>{7, 0}));
}

// One library can be written to by others itself; the second has ordinary rights but lies in a
// folder where others could replace it. Both are refused, and good_drv beside the first is still
// listed.
TEST_F(DriverList, LibrariesOthersCouldChangeAreNotLoaded) {
  const std::string dir = Folder("drivers"), open = Folder("open");
  const std::string good = Install("mewtocol_drv", dir, "good_drv");
  const std::string writable = Install("mewtocol_drv", dir, "writable_drv");
  fs::permissions(writable, fs::perms::others_write, fs::perm_options::add);
  const std::string inOpenFolder = Install("mewtocol_drv", open, "open_drv");
  fs::permissions(open, fs::perms::others_all, fs::perm_options::add);
  Register("Dir=" + dir + "\nx=" + inOpenFolder + "\n");
  EXPECT_EQ(List(), (std::vector<std::string>{good}));
  ASSERT_EQ(prompt.asked.size(), 2u);
  // rfind from position 0 can match only at the start, so this compares the beginning of the
  // message and leaves the rest open.
  EXPECT_EQ(prompt.asked[0].text.rfind("Failed to load driver " + writable + ".", 0), 0u);
  EXPECT_EQ(prompt.asked[1].text.rfind("Failed to load driver " + inOpenFolder + ".", 0), 0u);
  fs::permissions(open, fs::perms::others_all, fs::perm_options::remove);
}

TEST_F(DriverList, TheUsersDriverFolderComesAfterTheRegisteredLibraries) {
  const std::string data = root + "/data";
  // Has to be set before UserDriverFolder is asked, and is unset at the end because TearDown does
  // not know of it.
  setenv("JV_DATA_DIR", data.c_str(), 1);
  const std::string user = UserDriverFolder();
  EXPECT_EQ(user, data + "/drivers");
  const std::string dir = Folder("drivers");
  const std::string registered = Install("mewtocol_drv", dir, "a_drv");
  fs::create_directories(user);
  fs::permissions(user, fs::perms::others_write | fs::perms::group_write, fs::perm_options::remove);
  const std::string mine = Install("mewtocol_drv", user, "b_drv");
  const std::string older = Install("mewtocol_drv", user, "A_DRV");
  drvtest::PatchFileVersion(registered, "2.0.0.0");
  drvtest::PatchFileVersion(older, "1.0.0.0");
  Register("Dir=" + dir + "\n");
  EXPECT_EQ(List(), (std::vector<std::string>{registered, mine}));

  // A newer copy in the user's folder wins over the registered one.
  drvtest::PatchFileVersion(older, "3.0.0.0");
  // The patch does not reach a list that is already cached, so it is dropped before looking again.
  ClearDriverFileCache();
  EXPECT_EQ(List(), (std::vector<std::string>{older, mine}));  // the folder in name order

  // The folder is trusted as the registered ones are.
  fs::permissions(user, fs::perms::others_write, fs::perm_options::add);
  ClearDriverFileCache();
  // Both libraries of the user's folder are refused. The registered a_drv returns although its
  // version is lower, because a refused copy does not take part in the comparison.
  EXPECT_EQ(List(), (std::vector<std::string>{registered}));
  fs::permissions(user, fs::perms::others_write, fs::perm_options::remove);
  unsetenv("JV_DATA_DIR");
}

// A value of 600 characters and a key of 300 are each dropped with their own line; they are
// neither cut short nor do they stop the reading, so the ok line after them counts.
TEST_F(DriverList, OverlongRegistrationValuesAreSkipped) {
  const std::string dir = Folder("drivers");
  const std::string a = Install("mewtocol_drv", dir, "a_drv");
  Register("long=" + std::string(600, 'x') + "\n" + std::string(300, 'k') + "=" + a + "\nok=" + a + "\n");
  EXPECT_EQ(List(), (std::vector<std::string>{a}));
}

// Each look-up works on the list and returns a loaded driver or null.
TEST_F(DriverList, LoadsByIdentityFirstAndId) {
  const std::string dir = Folder("drivers");
  const std::string classic = Install("test_classic_drv", dir, "a_classic_drv");
  const std::string mew = Install("mewtocol_drv", dir, "mewtocol_drv");
  Register("Dir=" + dir + "\n");

  // The file name is matched without regard to case, and the driver keeps the path as it is on
  // disk.
  auto driver = LoadDriverByIdentity(DriverIdentity("MEWTOCOL_DRV", "MEWTOCOL-COM", "MEWTOCOL-COM"), 0);
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(driver->GetPath(), mew);
  // The name alone is not enough: a protocol the library does not offer gives null, just as a
  // library that is not in the list does.
  EXPECT_EQ(LoadDriverByIdentity(DriverIdentity("mewtocol_drv", "MODBUS", "MEWTOCOL-COM"), 0), nullptr);
  EXPECT_EQ(LoadDriverByIdentity(DriverIdentity("none_drv", "MEWTOCOL-COM", "MEWTOCOL-COM"), 0), nullptr);
  EXPECT_EQ(DriverIdentity("mewtocol_drv", "MEWTOCOL-COM", "MEWTOCOL-COM").IsInstalled(), 1);
  // An empty model does not stand for any model, so the identity counts as not installed.
  EXPECT_EQ(DriverIdentity("mewtocol_drv", "MEWTOCOL-COM", "").IsInstalled(), 0);

  auto byId = LoadDriverById(0x01001201);
  ASSERT_NE(byId, nullptr);
  EXPECT_EQ(byId->GetPath(), classic) << "the first listed library with that id";
  EXPECT_EQ(LoadDriverById(0x12345678), nullptr);

  auto first = LoadFirstDriver(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetPath(), classic);
  // A first library that no longer loads is not replaced by a later one.
  byId.reset();
  // Both drivers let go of the library before its file is deleted.
  first.reset();
  fs::remove(classic);
  // The list is still the cached one, since the clock has not moved, and it begins with the
  // deleted file. Only this first entry is tried, so the answer is null although mewtocol_drv
  // would load.
  EXPECT_EQ(LoadFirstDriver(0), nullptr);
}

}  // namespace
