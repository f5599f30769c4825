// What a scan learns of the libraries is kept between program runs: a start
// whose cache is current loads no library, a changed library is read again,
// a damaged cache is made again, and what the scan reports (libraries that
// do not load, files and folders others could change) stays as without it.

#include "drivers/host/DriverFactsCache.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "common/DriverTestSupport.h"
#include "drivers/host/DriverList.h"
#include "platform/Clock.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary up to the end, so NUL bytes count and two cache files can be compared byte for
// byte. A file that cannot be opened gives an empty string, not an error.
std::string BytesOf(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary: it is closed at the end of the statement, so the bytes are in the
// file before the next scan looks at it.
void WriteBytes(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Each test gets its own scratch folder, registration and hand-driven clock. The opener hook notes
// each path in loads and then really opens the library, so loads shows whether a fact came from
// the cache file or from the library itself.
class DriverCache : public ::testing::Test {
 protected:
  void SetUp() override {
    root = drvtest::MakeScratchFolder("cache");
    registration = root + "/SharedFiles.ini";
    setenv("JV_DRIVER_REGISTRATION", registration.c_str(), 1);
    cacheFile = DriverFactsCache::DefaultPath();
    // Facts left by an earlier test would answer for the first start and make its loads look too
    // few.
    fs::remove(cacheFile);
    Clock::Install(&clock);
    clock.Advance(1000000);
    ResetDriverList();
    SetDriverTerminalLookup(nullptr);
    // The opener in place before is kept for TearDown, as the lambda holds this and must not
    // outlive the fixture.
    previousOpener = SetDriverLibraryOpener([this](const std::string& path) {
      loads.push_back(path);
      return OpenDriverLibrary(path);
    });
    dir = Folder("drivers");
    Register("Dir=" + dir + "\n");
  }
  void TearDown() override {
    SetDriverLibraryOpener(std::move(previousOpener));
    SetDriverTerminalLookup(nullptr);
    ResetDriverList();
    // The installed clock is a member of the fixture, so it is taken out before the fixture is
    // destroyed.
    Clock::Install(nullptr);
    unsetenv("JV_DRIVER_REGISTRATION");
    fs::remove(cacheFile);
  }
  // Opening the stream truncates the file: a second call replaces the registration, so it has to
  // repeat the Dir line if the folder is still wanted.
  void Register(const std::string& lines) { std::ofstream(registration) << "[HMI Drivers]\n" << lines; }
  // Write rights of group and others are taken away whatever the umask gave, because the scan
  // refuses a library whose folder others can write to.
  std::string Folder(const std::string& name) {
    std::string f = root + "/" + name;
    fs::create_directories(f);
    fs::permissions(f, fs::perms::others_write | fs::perms::group_write, fs::perm_options::remove);
    return f;
  }
  // library picks the contents and name the file name, so one built library can stand in the list
  // several times or take the place of another.
  std::string Install(const std::string& library, const std::string& name) {
    return drvtest::CopyFileTo(drvtest::LibraryPath(library), dir, name + ".so");
  }
  // A new program run: the first scan, with its messages; loads and
  // messages are counted from here.
  std::vector<std::string> Start() {
    // The reset drops what the process remembers but leaves the cache file and the terminal
    // look-up, which is what tells a new run from a very first one.
    ResetDriverList();
    loads.clear();
    prompt.asked.clear();
    std::vector<std::string> paths;
    ListDriverFiles(paths, 0);
    return paths;
  }
  // The strings are captured by value since the look-up is called long after this returns. It
  // gives the same filter for each terminal type number.
  void UseTerminal(std::string series, bool secondBrand) {
    SetDriverTerminalLookup([series, secondBrand](int32_t) {
      return std::optional<DriverTerminalFilter>(DriverTerminalFilter{series, secondBrand});
    });
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& asked : prompt.asked) texts.push_back(asked.text);
    return texts;
  }
  // The whole text is built because the tests compare messages exactly.
  static std::string Unloadable(const std::string& path) {
    return "Failed to load driver " + path +
           ". Please check that the file is a valid driver and that DLL files needed by the driver are "
           "correctly installed.";
  }

  std::string root, registration, cacheFile, dir;
  ManualClock clock;
  drvtest::RecordingPrompt prompt;
  DriverLibraryOpener previousOpener;
  std::vector<std::string> loads;
};

// Each row makes two starts with one terminal filter. The first may have to ask the libraries
// about a series not met before; the second must answer from the cache file, also where the filter
// leaves nothing to list, as for the Q-series.
TEST_F(DriverCache, AStartWithACurrentCacheLoadsNoLibraryForAnyTerminal) {
  const std::string classic = Install("test_classic_drv", "classic_drv");
  const std::string mew = Install("mewtocol_drv", "mewtocol_drv");
  const std::string paldor = Install("test_paldorlike_drv", "paldor_x_drv");
  struct Case {
    const char* series;  // null: no terminal
    bool secondBrand;
    std::vector<std::string> listed;
  } cases[] = {
      {nullptr, false, {classic, mew, paldor}},
      {"R-series", false, {classic, mew, paldor}},
      {"R-series", true, {classic, mew}},
      {"Q-series", false, {}},
      {"R50 v1.0", false, {mew, paldor}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.series ? c.series : "no terminal");
    if (c.series)
      UseTerminal(c.series, c.secondBrand);
    else
      SetDriverTerminalLookup(nullptr);
    // Loads are not checked here: the first row has to read the libraries, and a later row may
    // need an answer that is not yet cached.
    EXPECT_EQ(Start(), c.listed) << "the first start with this terminal";
    EXPECT_EQ(Start(), c.listed);
    EXPECT_TRUE(loads.empty()) << "loaded " << loads.size() << " libraries";
  }
  // The look-ups load the library a project needs, and only that one.
  SetDriverTerminalLookup(nullptr);
  // Start empties loads, so what stands in it below comes from the look-up alone.
  Start();
  auto driver = LoadDriverByIdentity(DriverIdentity("mewtocol_drv", "MEWTOCOL-COM", "MEWTOCOL-COM"), 0);
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(loads, std::vector<std::string>{mew});
}

// Both files have the same contents under different names. Each is still read for itself, in name
// order, and the second start is not needed for the cache file to exist.
TEST_F(DriverCache, TheFirstStartReadsEveryLibraryOnce) {
  const std::string a = Install("mewtocol_drv", "a_drv");
  const std::string b = Install("mewtocol_drv", "b_drv");
  EXPECT_EQ(Start(), (std::vector<std::string>{a, b}));
  EXPECT_EQ(loads, (std::vector<std::string>{a, b}));
  EXPECT_TRUE(fs::exists(cacheFile));
}

TEST_F(DriverCache, AChangedLibraryIsReadAgain) {
  const std::string older = Install("mewtocol_drv", "mewtocol_drv");
  const std::string other = Folder("other");
  const std::string newer = drvtest::CopyFileTo(drvtest::LibraryPath("mewtocol_drv"), other, "MEWTOCOL_DRV.so");
  drvtest::PatchFileVersion(older, "1.0.0.0");
  drvtest::PatchFileVersion(newer, "2.0.0.0");
  const std::string spare = Install("mewtocol_drv", "spare_drv");
  Register("Dir=" + dir + "\nsecond=" + newer + "\n");
  ASSERT_EQ(Start(), (std::vector<std::string>{spare, newer}));

  // Puts the access and modification times back after the change. The patch keeps the size too,
  // and utimensat cannot set the change time, so that is left to show that the file is another
  // one.
  auto keepTimes = [](const std::string& path, const std::function<void()>& change) {
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    change();
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> listed;
  } cases[] = {
      // The same size and modification time: what the file says is read again.
      {"a new version in place", [&] { keepTimes(older, [&] { drvtest::PatchFileVersion(older, "3.0.0.0"); }); },
       {older, spare}},
      {"a new modification time", [&] {
         // UTIME_OMIT leaves the access time alone; the second entry moves the modification time
         // to 1234567 seconds.
         const timespec times[2] = {{0, UTIME_OMIT}, {1234567, 0}};
         ASSERT_EQ(utimensat(AT_FDCWD, older.c_str(), times, 0), 0);
       },
       {older, spare}},
      {"a new size", [&] { std::ofstream(older, std::ios::app | std::ios::binary) << "padding"; }, {older, spare}},
      {"another library under its name",
       [&] { drvtest::CopyFileTo(drvtest::LibraryPath("test_noclock_drv"), dir, "mewtocol_drv.so"); },
       {spare, newer}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(Start(), c.listed);
    EXPECT_EQ(loads, std::vector<std::string>{older}) << "only the changed library is loaded";
    // No check of loads here, as the library of the last row is tried again on each start.
    EXPECT_EQ(Start(), c.listed);
  }
}

TEST_F(DriverCache, ADamagedCacheIsIgnoredAndMadeAgain) {
  const std::string a = Install("mewtocol_drv", "a_drv");
  const std::string b = Install("test_paldorlike_drv", "b_drv");
  // With the second brand b is left out of the list, yet it is read and has its facts cached. That
  // is why the starts below list a but load both.
  UseTerminal("R-series", true);
  ASSERT_EQ(Start(), std::vector<std::string>{a});
  const std::string good = BytesOf(cacheFile);
  // The rows cut and replace at fixed offsets, and substr throws when it starts past the end.
  ASSERT_GT(good.size(), 40u);

  // The rows differ in what gives them away: some change the length, while the garbage, the format
  // version at offset 8 and the single byte in the middle keep the length of the good file.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() / 2)},
      {"cut by its checksum", good.substr(0, good.size() - 8)},
      {"garbage", std::string(good.size(), '\x5A')},
      {"another format version", good.substr(0, 8) + "\x63" + good.substr(9)},
      {"one byte changed", good.substr(0, good.size() / 2) + "\x01" + good.substr(good.size() / 2 + 1)},
      {"too large", good + std::string(DriverFactsCache::kMaxFileSize, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(cacheFile, c.bytes);
    EXPECT_EQ(Start(), std::vector<std::string>{a});
    EXPECT_EQ(loads, (std::vector<std::string>{a, b})) << "every library read again";
    // The same bytes are expected because the libraries are not touched between the rows and the
    // writing depends on nothing that varies from run to run.
    EXPECT_EQ(BytesOf(cacheFile), good) << "the cache written anew";
    EXPECT_EQ(Start(), std::vector<std::string>{a});
    EXPECT_TRUE(loads.empty());
  }

  // Entries of files that are gone are not kept.
  fs::remove(b);
  EXPECT_EQ(Start(), std::vector<std::string>{a});
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(BytesOf(cacheFile).find(b), std::string::npos);
  // A cache that is not a file at all is left alone and does not stop a start.
  fs::remove(cacheFile);
  fs::create_directories(cacheFile);
  EXPECT_EQ(Start(), std::vector<std::string>{a});
  // With a folder in its place no cache can be read, so a is loaded again; b was deleted above.
  EXPECT_EQ(loads, std::vector<std::string>{a});
  // Removes the folder, and would throw if something had been written into it.
  fs::remove(cacheFile);
}

// A failed load is not remembered as a fact: the user is told on each start, and a library that
// has been repaired gets its chance.
TEST_F(DriverCache, ALibraryThatDoesNotLoadIsTriedAndReportedOnEveryStart) {
  const std::string broken = Install("test_noclock_drv", "broken_drv");
  const std::string good = Install("mewtocol_drv", "good_drv");
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "first start" : "cache current");
    EXPECT_EQ(Start(), std::vector<std::string>{good});
    EXPECT_EQ(Messages(), std::vector<std::string>{Unloadable(broken)});
    // The second start takes good_drv from the cache and opens broken_drv alone.
    EXPECT_EQ(loads, start == 0 ? (std::vector<std::string>{broken, good}) : std::vector<std::string>{broken});
  }
  // Within a run the later scans stay silent.
  ClearDriverFileCache();
  std::vector<std::string> paths;
  ListDriverFiles(paths, 0);
  // The one message is from the last Start, which emptied the prompt before its scan. Clearing the
  // list forces a new scan but, unlike the reset in Start, does not make it a first scan again.
  EXPECT_EQ(Messages().size(), 1u);
}

// The rights are checked on each start, before the cached facts are used, since a current cache
// entry says nothing of who may write to the file now.
TEST_F(DriverCache, FilesAndFoldersOthersCouldChangeAreRefusedWhateverTheCacheSays) {
  const std::string open = Folder("open");
  const std::string library = Install("mewtocol_drv", "a_drv");
  const std::string inOpen = drvtest::CopyFileTo(drvtest::LibraryPath("mewtocol_drv"), open, "b_drv.so");
  Register("Dir=" + dir + "\nx=" + inOpen + "\n");
  ASSERT_EQ(Start(), (std::vector<std::string>{library, inOpen}));
  ASSERT_EQ(Start(), (std::vector<std::string>{library, inOpen}));
  // Shows that the cache is complete before the rights are changed, so the refusal below cannot
  // come from missing facts.
  ASSERT_TRUE(loads.empty());

  fs::permissions(library, fs::perms::others_write, fs::perm_options::add);
  fs::permissions(open, fs::perms::others_write, fs::perm_options::add);
  EXPECT_TRUE(Start().empty());
  // a_drv is refused for its own rights, b_drv for those of its folder, and both with the text of
  // a failed load.
  EXPECT_EQ(Messages(), (std::vector<std::string>{Unloadable(library), Unloadable(inOpen)}));
  // The refusal comes before the library is opened, so none of its code runs.
  EXPECT_TRUE(loads.empty());
  fs::permissions(library, fs::perms::others_write, fs::perm_options::remove);
  fs::permissions(open, fs::perms::others_write, fs::perm_options::remove);
  // Changing the rights also moved the change time of a_drv, so it may be read again; the list and
  // the silence are what is checked.
  EXPECT_EQ(Start(), (std::vector<std::string>{library, inOpen}));
  EXPECT_TRUE(Messages().empty());
}

// The file's own form: what is written reads back, and no shorter or
// altered file reads at all.
TEST(DriverFactsCacheFile, ReadsBackWhatItWroteAndNothingElse) {
  DriverFileKey key;
  key.path = "/usr/lib/jvq/drivers/mewtocol_drv.so";
  key.size = 123456;
  // Eight different bytes, so a byte lost or swapped in writing would show.
  key.inode = 0x1122334455667788ull;
  key.modifiedSec = 1700000000;
  key.modifiedNsec = 999999999;
  // Negative on purpose: the sign has to survive, as with the -1 and -4 in the facts.
  key.changedSec = -5;
  key.changedNsec = 1;
  DriverFacts facts;
  facts.paldorNaming = -1;
  // Two numbers to a word, as vk_ChkVersion gives them: together the words stand for version
  // 2.3.4.5.
  facts.versionHigh = 0x00020003;
  facts.versionLow = 0x00040005;
  facts.terminalAnswers = {{"R-series", 1}, {"R50 v1.0", -4}};
  // The second entry differs from the first in its path alone and has default facts, so an empty
  // list of terminal answers is written and read as well.
  DriverFileKey second = key;
  second.path = "/home/u/.local/share/Vornaks/drivers/modbus_drv.so";
  const std::vector<std::pair<DriverFileKey, DriverFacts>> entries = {{key, facts}, {second, DriverFacts{}}};

  const std::string bytes = DriverFactsCache::Encode(entries);
  EXPECT_EQ(DriverFactsCache::Decode(bytes), entries);
  // Begins with zero bytes, so an empty file is refused rather than read as a cache without
  // entries.
  for (size_t n = 0; n < bytes.size(); ++n)
    EXPECT_EQ(DriverFactsCache::Decode(bytes.substr(0, n)), std::nullopt) << "cut at " << n;
  for (size_t at = 0; at < bytes.size(); ++at) {
    std::string changed = bytes;
    // Flipping a bit makes sure that the byte really differs, which writing a fixed value would
    // not. Each position is tried, header and end included.
    changed[at] = static_cast<char>(changed[at] ^ 0x40);
    EXPECT_EQ(DriverFactsCache::Decode(changed), std::nullopt) << "changed at " << at;
  }
  EXPECT_EQ(DriverFactsCache::Decode(bytes + "x"), std::nullopt);
}

}  // namespace
