/*
 * Finds the driver libraries that fit a terminal and opens drivers from them. A request enters
 * through ListDriverFiles, which turns the terminal number into a filter by the installed lookup
 * and answers from the cached lists or runs a scan. A scan gathers candidates from the
 * registration and then from the user's folder, tests them one by one, and thins out equal file
 * names last. The cached lists and the first-scan flag are one state shared by the whole process
 * and held without a lock, so calls must not overlap. The functions that open a driver take their
 * paths from ListDriverFiles.
 */
#include "drivers/host/DriverList.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>

#include "drivers/host/DriverFactsCache.h"
#include "platform/CRuntime.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/Profile.h"
#include "platform/ProgramFolders.h"
#include "platform/UserPrompt.h"
#include "platform/VersionBlock.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSection = "HMI Drivers";
constexpr const char* kFileName = "Vornaks/SharedFiles.ini";
constexpr const char* kLibraryExtension = ".so";
// A list exactly 60000 ms old is still handed out; at 60001 ms it is scanned again.
constexpr uint32_t kCacheLifetimeMs = 60000;
// Sizes of the registration's values; longer ones are skipped.
constexpr size_t kMaxDirLength = 259;
constexpr size_t kMaxValueNameLength = 254;
constexpr size_t kMaxValueDataLength = 511;

// A static inside the function is built on first use, so a lookup can be installed during static
// initialisation of another source file. It stays empty until then, and ListDriverFiles tests for
// that before calling it.
DriverTerminalLookup& TerminalLookup() {
  static DriverTerminalLookup lookup;
  return lookup;
}

// One cached list per terminal filter (no terminal is a filter of its own):
// a list made for one terminal is never handed out for another.
struct CacheEntry {
  std::vector<std::string> paths;
  // Taken before the scan starts, so the time the scan needs counts towards the list's age.
  uint32_t scanTick = 0;
};

struct CacheKey {
  std::optional<DriverTerminalFilter> filter;
  // The presence of a filter is compared first. Without it, "no filter" and a filter with an empty
  // name and secondBrand false would be equal keys and share one list.
  bool operator<(const CacheKey& o) const {
    auto tie = [](const CacheKey& k) {
      return std::make_tuple(k.filter.has_value(), k.filter ? k.filter->seriesName : std::string(),
                             k.filter ? k.filter->secondBrand : false);
    };
    return tie(*this) < tie(o);
  }
};

struct ListState {
  std::map<CacheKey, CacheEntry> cache;
  // Messages about missing or unloadable libraries appear during the first
  // scan of a program run only.
  bool scannedBefore = false;
};

ListState& State() {
  static ListState state;
  return state;
}

// Cuts at the last dot only: "/a/plc.v2.so" gives "plc.v2". A name whose only dot is the first
// character, such as ".so", stays whole.
std::string FileStem(const std::string& path) {
  std::string name = fs::path(path).filename().string();
  size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot != 0) name.erase(dot);
  return name;
}

// The world-write bit is tested first, so it rules out a file of root's too. getuid answers the
// real user, not the effective one.
bool IsTrusted(const struct stat& st) {
  if (st.st_mode & S_IWOTH) return false;
  return st.st_uid == 0 || st.st_uid == getuid();
}

// A library the program may load: the file and the folder it lies in are
// trusted (a file or folder that only root or the current user can change).
// Answers the file's status through `file`.
bool IsTrustedLibrary(const std::string& path, struct stat& file) {
  std::string folder = fs::path(path).parent_path().string();
  struct stat dir {};
  // A path without a folder part has an empty parent, so the current folder is tested in its
  // place. `file` is filled by the first call and holds a status only if that call succeeded.
  return stat(path.c_str(), &file) == 0 && IsTrusted(file) &&
         stat(folder.empty() ? "." : folder.c_str(), &dir) == 0 && IsTrusted(dir);
}

void ReportMissing(const std::string& path) {
  ShowMessage("Failed to find registered driver " + path, {}, PromptIcon::None);
}

void ReportUnloadable(const std::string& path) {
  ShowMessage("Failed to load driver " + path +
                  ". Please check that the file is a valid driver and that DLL files needed by "
                  "the driver are correctly installed.",
              {}, PromptIcon::None);
}

struct Registration {
  // Unset when no "Dir" value kept to the length limit. An empty value counts as set and simply
  // yields no files.
  std::optional<std::string> dir;
  std::vector<std::string> paths;  // the other values, in file order
};

// A relative folder or file of the registration lies relative to the
// registration's own folder, which is how an install moved to another
// prefix keeps its drivers.
std::string BesideRegistration(const fs::path& registration, const std::string& value) {
  const fs::path path(value);
  // An empty value must stay empty; joined, it would turn into the registration's own folder.
  if (value.empty() || path.is_absolute()) return value;
  // With the registration in /opt/x/etc/Vornaks, "../../lib/a.so" becomes "/opt/x/lib/a.so". The
  // ".." parts are resolved as text, without a look at the disk.
  return (registration.parent_path() / path).lexically_normal().string();
}

std::optional<Registration> ReadRegistration() {
  const std::string path = DriverRegistrationPath();
  IniFile file(path);
  // Only a missing section answers nothing; a section without values answers an empty
  // registration.
  if (!file.HasSection(kSection)) return std::nullopt;
  Registration reg;
  for (auto& [name, value] : file.GetSection(kSection)) {
    if (crt::EqualsNoCase(name, "Dir")) {
      // The first "Dir" within the limit wins. One that is too long does not block a later one,
      // and none of them reaches the library paths below.
      if (!reg.dir && value.size() <= kMaxDirLength) reg.dir = BesideRegistration(path, value);
      continue;
    }
    // The limits apply to the text as written, before a relative path is joined: a name of 254
    // characters passes, one of 255 is skipped.
    if (name.size() > kMaxValueNameLength || value.size() > kMaxValueDataLength) continue;
    reg.paths.push_back(BesideRegistration(path, value));
  }
  return reg;
}

std::vector<std::string> LibrariesInFolder(const std::string& dir) {
  std::vector<std::string> files;
  std::error_code ec;
  // Errors go to `ec` instead of being thrown: a missing or unreadable folder gives an empty list,
  // and a failure midway keeps the files found so far. Subfolders are not entered.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() == kLibraryExtension && it->is_regular_file(ec)) files.push_back(p.string());
  }
  // The order of a directory walk is unspecified. Sorting makes the outcome repeatable where
  // position counts, as in RemoveDuplicates and LoadFirstDriver.
  std::sort(files.begin(), files.end());
  return files;
}

// A usable library and its file version's halves.
struct UsableLibrary {
  std::string path;
  uint32_t versionHigh = 0;
  uint32_t versionLow = 0;
  // The high half decides before the low one: (2, 0) is newer than (1, 9). Equal versions are not
  // newer, which lets the earlier candidate win in RemoveDuplicates.
  bool IsNewerThan(const UsableLibrary& a) const {
    return versionHigh > a.versionHigh || (versionHigh == a.versionHigh && versionLow > a.versionLow);
  }
};

// Keeps one library per file name: the newest, of equal versions the
// earliest.
void RemoveDuplicates(std::vector<UsableLibrary>& libraries) {
  size_t i = 0;
  while (i < libraries.size()) {
    bool removedA = false;
    // A copy, because the erasures below move the elements.
    const std::string nameA = FileStem(libraries[i].path);
    for (size_t j = i + 1; j < libraries.size();) {
      if (!crt::EqualsNoCase(FileStem(libraries[j].path), nameA)) {
        ++j;
        continue;
      }
      // The later library wins, so entry i goes and the next one slides into its place; i must
      // then stay where it is. For a 1.0, b 1.0, A 2.0 the first is erased, and the outer loop
      // goes on with b at index 0.
      if (libraries[j].IsNewerThan(libraries[i])) {
        libraries.erase(libraries.begin() + static_cast<std::ptrdiff_t>(i));
        removedA = true;
        break;
      }
      // The element after the erased one now sits at j, so j is not advanced.
      libraries.erase(libraries.begin() + static_cast<std::ptrdiff_t>(j));
    }
    if (!removedA) ++i;
  }
}

// Tests one candidate. What a library told of itself comes from the cache
// when its file is the one the cache knows; the library is loaded only for
// what the cache does not know. The trust checks run on the files each time.
bool Usable(const std::string& path, const std::optional<DriverTerminalFilter>& terminal, bool firstScan,
            DriverFactsCache& cache, UsableLibrary& usable) {
  struct stat file {};
  if (!IsTrustedLibrary(path, file)) {
    if (firstScan) ReportUnloadable(path);
    return false;
  }
  const DriverFileKey key = DriverFileKey::Of(path, file);
  std::unique_ptr<DPLCDriver> driver;
  // Opens the library into `driver`. On failure the cache's record for the path is dropped, and
  // both callers return at once without touching `facts` again.
  auto load = [&] {
    driver = std::make_unique<DPLCDriver>(path);
    if (driver->IsValid()) return true;
    cache.Forget(path);
    if (firstScan) ReportUnloadable(path);
    return false;
  };
  DriverFacts* facts = cache.Find(key);
  if (!facts) {
    if (!load()) return false;
    DriverFacts read;
    read.paldorNaming = driver->SupportsPaldorIONaming();
    vk_ChkVersion(path.c_str(), &read.versionHigh, &read.versionLow);
    facts = &cache.Put(key, std::move(read));
  }
  // Filled before the terminal is considered, so it may hold values even when the answer is false;
  // Scan uses it only after true.
  usable = UsableLibrary{path, facts->versionHigh, facts->versionLow};
  if (!terminal) return true;
  // Needs only the stored facts, so it comes before the question that may have to load the
  // library.
  if (terminal->secondBrand && facts->paldorNaming != 0) return false;
  std::optional<int16_t> answer = facts->AnswerFor(terminal->seriesName);
  if (!answer) {
    // `driver` is already set if the facts were read just now, so a library is loaded at most once
    // per call.
    if (!driver && !load()) return false;
    answer = driver->GetDriverSupportsTerminal(terminal->seriesName);
    cache.AddAnswer(*facts, terminal->seriesName, *answer);
  }
  // An answer of 0 refuses the terminal and -4 is accepted for "R-series" alone; every other value
  // passes.
  if (*answer == 0) return false;
  if (*answer == -4 && terminal->seriesName != "R-series") return false;
  return true;
}

// The order of the candidates matters: of equal versions the earliest survives, so the registered
// folder goes before the single files, and these before the user's folder.
std::vector<std::string> Scan(const std::optional<DriverTerminalFilter>& terminal, bool firstScan) {
  std::vector<std::string> candidates;
  if (std::optional<Registration> reg = ReadRegistration()) {
    if (reg->dir) {
      for (const std::string& file : LibrariesInFolder(*reg->dir)) candidates.push_back(file);
    }
    for (const std::string& path : reg->paths) {
      std::error_code ec;
      if (fs::exists(path, ec))
        candidates.push_back(path);
      else if (firstScan)
        ReportMissing(path);
    }
  }
  for (const std::string& file : LibrariesInFolder(UserDriverFolder())) candidates.push_back(file);
  DriverFactsCache cache(DriverFactsCache::DefaultPath());
  std::vector<UsableLibrary> usable;
  for (const std::string& path : candidates) {
    UsableLibrary library;
    if (Usable(path, terminal, firstScan, cache, library)) usable.push_back(std::move(library));
  }
  cache.Save();
  // Done after the terminal test, so a newer library that does not fit cannot displace an older
  // one that does: with 2.0 refused and 1.5 accepted, 1.5 stays.
  RemoveDuplicates(usable);
  std::vector<std::string> paths;
  paths.reserve(usable.size());
  for (UsableLibrary& library : usable) paths.push_back(std::move(library.path));
  return paths;
}

}  // namespace

void SetDriverTerminalLookup(DriverTerminalLookup lookup) { TerminalLookup() = std::move(lookup); }

std::string DriverRegistrationPath() {
  // Taken as it is, even if no such file exists. An empty variable counts as unset.
  if (const char* env = std::getenv("JV_DRIVER_REGISTRATION"); env && *env) return env;
  std::string dirs = "/etc/xdg";
  if (const char* env = std::getenv("XDG_CONFIG_DIRS"); env && *env) dirs = env;
  std::string first;
  size_t start = 0;
  // Splits at the colons and skips empty parts: "/a::/b" tries /a and /b. The <= admits the empty
  // part after a trailing colon, where substr is still valid.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty()) {
      std::string candidate = dir + "/" + kFileName;
      if (first.empty()) first = candidate;
      std::error_code ec;
      if (fs::exists(candidate, ec)) return candidate;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // The registration of the install the program belongs to, found beside
  // the program without any variable.
  if (const fs::path own = ProgramFolders::Installed(ProgramFolders::ConfigRelative()); !own.empty()) {
    const fs::path installed = own / kFileName;
    std::error_code ec;
    if (fs::exists(installed, ec)) return installed.string();
  }
  // `first` is empty when the variable holds nothing but colons.
  return first.empty() ? std::string("/etc/xdg/") + kFileName : first;
}

int32_t ListDriverFiles(std::vector<std::string>& list, int32_t terminalType) {
  ListState& state = State();
  const uint32_t now = Clock::Get().NowMs();
  const bool firstScan = !state.scannedBefore;
  std::optional<DriverTerminalFilter> terminal;
  // The filter, not the number, is the cache key, so terminal types with equal filters share one
  // list.
  if (TerminalLookup()) terminal = TerminalLookup()(terminalType);

  list.clear();
  CacheKey key{terminal};
  auto it = state.cache.find(key);
  // The last test catches the tick counter starting over: with a scan at 4294967000 and now at
  // 100, the unsigned difference is only 396 and the old list would look fresh.
  if (it == state.cache.end() || now - it->second.scanTick > kCacheLifetimeMs ||
      now < it->second.scanTick) {
    // firstScan was read before this, so the present scan still shows its messages and later ones
    // do not.
    state.scannedBefore = true;
    CacheEntry entry;
    entry.scanTick = now;
    entry.paths = Scan(terminal, firstScan);
    it = state.cache.insert_or_assign(key, std::move(entry)).first;
  }
  list = it->second.paths;
  return static_cast<int32_t>(list.size());
}

// Only the lists in memory go. What DriverFactsCache holds is left alone, so the rescan can still
// use it.
void ClearDriverFileCache() {
  State().cache.clear();
  State().scannedBefore = true;
}

void ResetDriverList() {
  State().cache.clear();
  State().scannedBefore = false;
}

std::string UserDriverFolder() { return UserDataFolder() + "/drivers"; }

std::string GetDriverFolder() {
  // Reads the registration anew on each call, independent of the cached lists.
  std::optional<Registration> reg = ReadRegistration();
  return reg && reg->dir ? *reg->dir : std::string();
}

std::unique_ptr<DPLCDriver> LoadDriverByIdentity(const DriverIdentity& identity,
                                                 int32_t terminalType) {
  std::vector<std::string> paths;
  if (ListDriverFiles(paths, terminalType) == 0) return nullptr;
  for (const std::string& path : paths) {
    if (!crt::EqualsNoCase(FileStem(path), identity.GetDriver())) continue;
    auto driver = std::make_unique<DPLCDriver>(path);
    if (!driver->IsValid()) continue;
    // Set before the model is selected: 1 for terminal types 1 to 3, 0 for any other number.
    driver->BWC_TerminalSupportsPreset(terminalType >= 1 && terminalType <= 3 ? 1 : 0);
    // A returned driver has the identity's protocol and model already selected.
    if (driver->SelectPLCModel(identity.GetProtocol(), identity.GetModel())) return driver;
  }
  return nullptr;
}

std::unique_ptr<DPLCDriver> LoadFirstDriver(int32_t terminalType) {
  std::vector<std::string> paths;
  if (ListDriverFiles(paths, terminalType) == 0) return nullptr;
  // Only the first path is tried; if it fails to load, the answer is null and not the next
  // library. No model is selected.
  auto driver = std::make_unique<DPLCDriver>(paths.front());
  if (!driver->IsValid()) return nullptr;
  return driver;
}

std::unique_ptr<DPLCDriver> LoadDriverById(int32_t driverId) {
  std::vector<std::string> paths;
  ListDriverFiles(paths, 0);
  for (const std::string& path : paths) {
    auto driver = std::make_unique<DPLCDriver>(path);
    if (!driver->IsValid()) continue;
    const int16_t protocols = driver->GetNoOfProtocols();
    for (int16_t i = 0; i < protocols; ++i) {
      std::string uiName, name, modelUiName, modelName;
      // The id is asked once per protocol, with its model 0 selected. A protocol whose first model
      // cannot be read is passed over, and a returned driver keeps the selection that matched.
      if (!driver->GetProtocol(i, uiName, name) || !driver->GetPLCModel(i, 0, modelUiName, modelName))
        continue;
      driver->SelectPLCModel(name, modelName);
      std::string description;
      int32_t version = 0, id = 0;
      if (driver->GetDriverInfo(description, version, id) && id == driverId) return driver;
    }
  }
  return nullptr;
}
