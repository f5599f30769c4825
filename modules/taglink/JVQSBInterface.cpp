/*
 * Keeps a project's tags in step with a tag server through a worker thread, while callers mostly
 * fill and drain queues. A request enters requests_ by TGR_Tag or TGR_PutString, ThreadCommit
 * sends it from the worker, and what the server reports comes back through notify_ and errors_.
 * OnServerNotify only raises poll flags, which a later WorkerPass turns into reads. Lists and
 * flags are shared under the recursive lock_, which is released around server calls and dialogs
 * because both can take long. NewConnect, run for TGR_Configure, is the one connect made outside
 * the worker, and newConnect_ holds the worker's own attempts back meanwhile.
 */
#include "modules/taglink/JVQSBInterface.h"

#include <dlfcn.h>
#include <spawn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "drivers/host/DPLCDriver.h"
#include "modules/taglink/KeyText.h"
#include "modules/taglink/TagLinkDialogs.h"
#include "modules/taglink/TagLinkTables.h"
#include "platform/Clock.h"
#include "platform/LineText.h"
#include "platform/Profile.h"
#include "platform/ProtectedSecret.h"
#include "platform/UserPrompt.h"

using namespace qsb;
using namespace keytext;
using namespace taglink;

// Handed to posix_spawn in DisplayTagEditor, so that the desk program starts with this process's
// environment.
extern char** environ;

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// The stride of TakeNodes: records are copied bytewise out of the server's buffer, so the layout
// of CQSBnode must stay that of the wire.
constexpr size_t kNodeSize = sizeof(CQSBnode);
constexpr size_t kMaxRecent = 6;
// The pause after a refused connection doubles from the first to the last.
constexpr uint32_t kFirstRetryPauseMs = 1000;
constexpr uint32_t kLastRetryPauseMs = 64000;

// The libraries this module has loaded (its own count, apart from the
// program's).
std::atomic<int> gLoadedLibraries{0};

std::string Upper(std::string text) {
  // The cast to unsigned char matters for bytes above 0x7F: toupper is undefined for a negative
  // char.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// High half first and upper case only, as FromHex expects. With lower-case digits FromHex would
// refuse the text, and PutConfigurationString would then take the stored digits themselves for the
// password.
std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

// The bytes of upper-case hexadecimal digits, two per byte; nothing when the
// text is not of that form.
std::optional<std::string> FromHex(std::string_view text) {
  if (text.empty() || text.size() % 2) return std::nullopt;
  auto value = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1; };
  std::string out;
  for (size_t i = 0; i < text.size(); i += 2) {
    int hi = value(text[i]), lo = value(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // The shift binds before the or: "4A" gives hi 4 and lo 10, so 4 << 4 | 10 is 0x4A.
    out.push_back(static_cast<char>(hi << 4 | lo));
  }
  return out;
}

// A tag's text from the server as far as the program's project files carry
// it, so that what the program takes is what it reads back after a save: a
// tag whose name is then empty is as nameless as one the server sent so.
std::string TagText(const char* field, size_t width) {
  const std::string text = GetText(field, width);
  return std::string(LineText(text));
}

}  // namespace

// The project's driver library, loaded by path and bound without the
// terminal-image and help entries, with all application flags.
struct JVQSBInterface::DriverBinding {
  void* module = nullptr;
  std::unique_ptr<DPLCDriver> driver;

  explicit DriverBinding(const std::string& path) {
    // RTLD_NOW makes a library with unresolved symbols fail here rather than at its first call,
    // and RTLD_LOCAL keeps its symbols from other libraries. On failure driver stays null and
    // Valid() answers false.
    module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) return;
    ++gLoadedLibraries;
    LdEntryPoints entries = LookUpDriverEntryPoints(module);
    entries.GetDriverSupportsTerminal = nullptr;
    entries.GetDriverBinarySizeForTerminal = nullptr;
    entries.GetDriverBinaryForTerminal = nullptr;
    entries.ShowHelp = nullptr;
    SetDriverAppFlags(0xFFFFFFFFu);
    driver = std::make_unique<DPLCDriver>(entries, path);
  }
  // The driver object goes first, since the entry points it holds lie in the library that dlclose
  // may unmap.
  ~DriverBinding() {
    driver.reset();
    if (module) {
      dlclose(module);
      --gLoadedLibraries;
    }
  }
  bool Valid() const { return driver && driver->IsValid(); }
  // Answers 0 when the library lacks the entry. The entry takes a writable text, so it gets a copy
  // and the caller's address stays as it was.
  int16_t Call(int16_t (*fn)(int32_t, char*), const std::string& io) {
    if (!fn) return 0;
    std::string copy = io;
    return fn(driver->GetDriverHandle(), copy.data());
  }
};

// ------------------------------------------------------------ dialogs

bool TagLinkDialogs::AskLogin(JVQSBInterface&, std::string&, std::string&) { return false; }
bool TagLinkDialogs::SelectServerProject(JVQSBInterface&, std::string&) { return false; }
bool TagLinkDialogs::SelectTagProjects(JVQSBInterface&, CTagRequest&) { return false; }
bool TagLinkDialogs::ShowQueuedChanges(JVQSBInterface&) { return false; }
bool TagLinkDialogs::Configure(JVQSBInterface&) { return false; }
// Even without a window this must wait until done() holds: WaitOnServer and TGR_Commit rely on the
// work being finished when it returns. The cancel callback is not used here.
bool TagLinkDialogs::WaitForServer(JVQSBInterface&, ServerWait, const std::function<bool()>& done,
                                   const std::function<void()>&) {
  while (!done()) Clock::Get().SleepMs(10);
  return false;
}

namespace {
TagLinkDialogs gCancelDialogs;
std::atomic<TagLinkDialogs*> gDialogs{nullptr};
}  // namespace

TagLinkDialogs& TagLinkDialogs::Get() {
  TagLinkDialogs* d = gDialogs.load();
  return d ? *d : gCancelDialogs;
}
void TagLinkDialogs::Install(TagLinkDialogs* dialogs) { gDialogs = dialogs; }

// ------------------------------------------------------------ life

JVQSBInterface::JVQSBInterface() : aiAlarmCursor_(aiAlarms_.end()) {
  worker_ = std::thread([this] { WorkerLoop(); });
}

JVQSBInterface::~JVQSBInterface() {
  // The worker ends after its current pass; a server call of that pass ends
  // at once with the connection.
  stop_ = 1;
  // Comes after stop_ is set, so that a pass freed from its server call by this finds the loop
  // ending and opens no further round.
  AbortConnection();
  // Joined without lock_, which the worker needs to finish its pass. The lists are cleared only
  // afterwards, because that pass may still use them.
  if (worker_.joinable()) worker_.join();
  {
    Guard g(lock_);
    ClearAll();
    driver_.reset();
  }
  CloseServerConnection();
  Disconnect();
}

// stop_ is looked at again after the pass, so that shutting down does not cost another 100 ms
// sleep. A flag raised by a caller is seen about 100 ms later at most when the worker is idle.
void JVQSBInterface::WorkerLoop() {
  while (!stop_) {
    WorkerPass();
    if (stop_) break;
    Clock::Get().SleepMs(100);
  }
}

// Each accessor locks for itself alone, so a read followed by a write is not one step. Code that
// must test and change several flags together, such as WorkerPass, takes lock_ around the members
// directly.
#define JV_FLAG(Get, Put, member) \
  int JVQSBInterface::Get() {     \
    Guard g(lock_);               \
    return member;                \
  }                               \
  void JVQSBInterface::Put(int v) { \
    Guard g(lock_);               \
    member = v;                   \
  }
JV_FLAG(GetShouldBeConnected, PutShouldBeConnected, shouldBeConnected_)
JV_FLAG(GetIsConnected, PutIsConnected, isConnected_)
JV_FLAG(GetCommitRequested, PutCommitRequested, commitRequested_)
JV_FLAG(GetCommitReady, PutCommitReady, commitReady_)
JV_FLAG(GetCommitResult, PutCommitResult, commitResult_)
JV_FLAG(GetCommitAuditRequested, PutCommitAuditsRequested, commitAuditsRequested_)
JV_FLAG(GetNewConnect, PutNewConnect, newConnect_)
#undef JV_FLAG

void JVQSBInterface::PutDisplayAudits(int v) {
  Guard g(lock_);
  displayAudits_ = v;
}

int JVQSBInterface::GetLoginFailed() {
  Guard g(lock_);
  return loginFailed_;
}

// ------------------------------------------------------------ status and read-out

int32_t JVQSBInterface::TGR_GetStatus() {
  // Bits add up: a connected engine with changes waiting and nothing else answers 0x01 | 0x02 |
  // 0x08, that is 0x0B.
  Guard g(lock_);
  int32_t status = 0x01;
  if (isConnected_) status |= 0x02;
  if (displayAudits_) status |= 0x04;
  if (!notify_.empty()) status |= 0x08;
  if (!errors_.empty()) status |= 0x10;
  if (loginFailed_) status |= 0x20;
  // Read and cleared in one step, so the bit shows in a single answer. A caller that discards that
  // answer has lost the request to drop its tags.
  if (oneShot_.exchange(0)) status |= 0x40;
  return status;
}

// Call with lock_ held, because SetProjectInfo can replace driver_ from another thread. Without a
// driver the base is 16.
int32_t JVQSBInterface::AddressBase(const std::string& io) {
  if (!driver_) return 16;
  // Goes through uint16_t so that a driver's negative answer does not become a negative base: -1
  // would give 65535. A driver without the entry gives 0.
  return static_cast<uint16_t>(driver_->Call(driver_->driver->GetEntryPoints().AddressBase, io));
}

std::string JVQSBInterface::IOOfChange(const CTagRequest& r) {
  return ChangeAddress(r.device, r.addressNumber, r.io, r.datatype, AddressBase(r.io));
}

// Takes the oldest notice out of the queue, so each is delivered once. When the queue is empty the
// arguments are left as they were and the answer is 0.
int JVQSBInterface::TGR_GetNextNotify(int16_t& kind, int32_t& tagId, std::string& localName, std::string& serverName,
                                      std::string& io, std::string& description, int32_t& datatype) {
  Guard g(lock_);
  if (notify_.empty()) return 0;
  std::unique_ptr<CTagRequest> r = std::move(notify_.front());
  notify_.pop_front();
  kind = static_cast<int16_t>(r->kind);
  datatype = r->datatype;
  tagId = r->tagId;
  localName = r->localName;
  serverName = r->serverName;
  description = r->description;
  // The address is built anew from device and number with the base of the driver loaded now, not
  // copied from the request's own text.
  io = IOOfChange(*r);
  return 1;
}

int JVQSBInterface::TGR_GetNextError(std::string& text) {
  Guard g(lock_);
  if (errors_.empty()) return 0;
  text = errors_.front();
  errors_.pop_front();
  return 1;
}

void JVQSBInterface::ClearAll() {
  Guard g(lock_);
  notify_.clear();
  plcs_.clear();
  serverProjects_.clear();
  requests_.clear();
  for (RequestList& l : uncommitted_) l.clear();
  previousProjects_.clear();
  aiProjects_.clear();
  aiProjectCursor_ = 0;
  aiBlocks_.clear();
  aiAlarms_.clear();
  // The cursor may have pointed at an alarm that was just erased, so it has to be set again.
  aiAlarmCursor_ = aiAlarms_.end();
}

// Runs through the entries up to kChangeEnd and only raises flags; a null pointer is taken as an
// empty list. Several entries of one kind become a single read, which is enough because that read
// fetches the whole list of that kind.
int JVQSBInterface::OnServerNotify(const uint8_t* entries) {
  for (const uint8_t* e = entries; e && ReadLE<uint16_t>(e) != kChangeEnd; e += kNotifyEntrySize) {
    switch (ReadLE<uint16_t>(e)) {
      case kChangeAdded: pollAdded_ = 1; break;
      case kChangeChanged: pollChanged_ = 1; break;
      case kChangeDeleted: pollDeleted_ = 1; break;
      default: break;
    }
  }
  return 0;
}

// Hands freshly read changes to the program and tells the server they were taken. A copy of each
// stays in uncommitted_[kind - 1], so kind must be 1 to 3; after the next full commit
// ClearUncommitedFlags sends those ids again with 1 in place of the 0 used here.
void JVQSBInterface::CopyListAndClearFlags(RequestList& list, int kind, const std::vector<int32_t>& ignored) {
  DeleteListContents(kind);
  // Starts with the ids FillTagList passed over, so that the flags of nameless tags are cleared
  // too although no notice is made for them.
  std::vector<int32_t> ids = ignored;
  {
    Guard g(lock_);
    for (auto& r : list) {
      uncommitted_[kind - 1].push_back(std::make_unique<CTagRequest>(*r));
      ids.push_back(r->recordId);
      // Must be the last use of r: the copy and its id are taken before the request moves into
      // notify_.
      notify_.push_back(std::move(r));
    }
    list.clear();
  }
  // The server calls read the ids up to a 0.
  ids.push_back(0);
  int code = kind == 1 ? ClearAddedFlags(nullptr, 0, ids.data(), nullptr)
             : kind == 2 ? ClearDeleteFlags(nullptr, 0, ids.data(), nullptr)
                         : ClearChangeFlags(nullptr, 0, ids.data(), nullptr);
  if (code == 0) PutIsConnected(1);
}

// ------------------------------------------------------------ connection data and errors

int JVQSBInterface::CloseServerConnection() {
  if (static_cast<int>(*this) != kNotConnected) return CloseConnection(nullptr);
  return 0;
}

void JVQSBInterface::AddError(const std::string& text) {
  Guard g(lock_);
  errors_.push_back(text);
}

// Turns a server code into flags or an error text. A failed login and a lost connection are shown
// by GetStatus alone and answer 1 without a text; running out of memory answers 0, also without
// one. Other failures put their text in errors_.
int JVQSBInterface::CheckErrorMessage(int code) {
  switch (code) {
    case kOk: return 1;
    case kOutOfMemory: return 0;
    case kLoginFailed: {
      Guard g(lock_);
      isConnected_ = 0;
      loginFailed_ = 1;
      return 1;
    }
    case kNotConnected:
      PutIsConnected(0);
      return 1;
    default:
      AddError(ServerErrorText(code));
      return 0;
  }
}

std::string JVQSBInterface::LastErrorText() {
  // Whole: the longest text a server's answer carries, which is longer
  // than any the library makes of its own (the server and the reason).
  std::vector<char> text(qsb::wire::kMaxText + 1, '\0');
  GetLastErrorText(text.data(), static_cast<int>(text.size()), 1);
  return text.data();
}

std::string JVQSBInterface::ServerErrorText(int code) {
  std::string text = LastErrorText();
  return text.empty() ? "Tagrelay Server ErrorCode :" + std::to_string(code) : text;
}

std::string JVQSBInterface::GetServerAddress() {
  Guard g(lock_);
  return serverAddress_;
}

void JVQSBInterface::PutServerAddress(const std::string& text) {
  Guard g(lock_);
  // An address entered by the user gets its port here, whereas SetStoredServerAddress takes a
  // saved one unchanged. Both reset the retry pause, so that a corrected address is tried by the
  // next pass instead of after up to 64 seconds.
  serverAddress_ = AddDefaultPort(text);
  ResetRetry();
}

void JVQSBInterface::SetStoredServerAddress(const std::string& stored) {
  Guard g(lock_);
  serverAddress_ = stored;
  ResetRetry();
}

void JVQSBInterface::PutUserName(const std::string& v) {
  Guard g(lock_);
  userName_ = v;
  ResetRetry();
}

void JVQSBInterface::PutPassword(const std::string& v) {
  Guard g(lock_);
  password_ = v;
  ResetRetry();
}

void JVQSBInterface::PutServerCertificate(const std::string& path) {
  Guard g(lock_);
  certificateFile_ = path;
  ApplySecurity();
}

std::string JVQSBInterface::GetServerCertificate() {
  Guard g(lock_);
  return certificateFile_;
}

void JVQSBInterface::PutPlainConnection(int on) {
  Guard g(lock_);
  plainConnection_ = on ? 1 : 0;
  ApplySecurity();
}

int JVQSBInterface::GetPlainConnection() {
  Guard g(lock_);
  return plainConnection_;
}

// Call with lock_ held. Both settings go out together, since SetSecurity takes them as one record,
// and the pause is reset because a server refused under the old settings may be accepted under the
// new ones.
void JVQSBInterface::ApplySecurity() {
  qsb::wire::Security security;
  security.plain = plainConnection_ != 0;
  security.certificateFile = certificateFile_;
  SetSecurity(security);
  ResetRetry();
}

bool JVQSBInterface::RetryAllowed() {
  // Looks at the signed difference instead of comparing two readings, so a millisecond count that
  // wraps round its 32 bits does not block the retry. Due at 5000, a reading of 4800 gives -200
  // and waits; 5000 gives 0 and goes ahead.
  return retryPauseMs_ == 0 || static_cast<int32_t>(Clock::Get().NowMs() - retryAtMs_) >= 0;
}

void JVQSBInterface::NoteRefusal() {
  // Refusals in a row give pauses of 1000, 2000, 4000 ms and so on; the seventh reaches 64000 and
  // later ones stay there. Like the other retry helpers this expects lock_ to be held.
  retryPauseMs_ = retryPauseMs_ == 0 ? kFirstRetryPauseMs : std::min(2 * retryPauseMs_, kLastRetryPauseMs);
  retryAtMs_ = Clock::Get().NowMs() + retryPauseMs_;
}

void JVQSBInterface::ResetRetry() {
  retryPauseMs_ = 0;
  // The next failure is new to the user, so its text is told again.
  refusalReported_ = false;
}

namespace {
// The number after the first ':' (leading digits; 0 without any).
long PortAfterColon(const std::string& text, size_t colon) { return std::strtol(text.c_str() + colon + 1, nullptr, 10); }
}  // namespace

// Ports below 1024 count as offsets from the default: "host:5" becomes kDefaultPort + 5, while
// "host:2000" stays. "host" and "host:abc" both end at the default port, because a text without
// leading digits reads as 0, and a negative number is raised to 0.
std::string JVQSBInterface::AddDefaultPort(const std::string& text) {
  size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0) return text + ":" + std::to_string(kDefaultPort);
  long port = PortAfterColon(text, colon);
  if (port >= 1024) return text;
  return text.substr(0, colon) + ":" + std::to_string(kDefaultPort + std::max(port, 0L));
}

// Goes the other way from AddDefaultPort: the default port disappears, and kDefaultPort + 5 is
// shown as "host:5", which AddDefaultPort turns back into the same port. Ports below the default
// are left alone.
std::string JVQSBInterface::StripDefaultPort(const std::string& text) {
  size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0) return text;
  long port = PortAfterColon(text, colon);
  if (port < kDefaultPort) return text;
  if (port == kDefaultPort) return text.substr(0, colon);
  return text.substr(0, colon) + ":" + std::to_string(port - kDefaultPort);
}

std::string JVQSBInterface::GetJVProjectName() {
  Guard g(lock_);
  return jvProjectName_;
}

void JVQSBInterface::PutJVProjectName(const std::string& v) {
  Guard g(lock_);
  jvProjectName_ = v;
}

void JVQSBInterface::PutPLCProjectName(const std::string& v) {
  Guard g(lock_);
  plcProjectName_ = v;
}

namespace {
// A value already listed moves up instead of appearing twice. One pop_back is enough, because a
// call adds one entry at most and SetRecentLists cuts the lists to kMaxRecent beforehand.
void MoveToFront(std::vector<std::string>& list, const std::string& value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
  list.insert(list.begin(), value);
  if (list.size() > kMaxRecent) list.pop_back();
}
}  // namespace

void JVQSBInterface::SetRecentLists(std::vector<std::string> users, std::vector<std::string> servers) {
  if (users.size() > kMaxRecent) users.resize(kMaxRecent);
  if (servers.size() > kMaxRecent) servers.resize(kMaxRecent);
  recentUsers_ = std::move(users);
  recentServers_ = std::move(servers);
}

void JVQSBInterface::AddRecentServer() { MoveToFront(recentServers_, GetServerAddress()); }
void JVQSBInterface::AddRecentUserName() { MoveToFront(recentUsers_, userName_); }

void JVQSBInterface::SaveProfileLists() {
  Profile profile("Tagrelay");
  // The key carries the position, so the latest user is stored as 0QSBUsername.
  for (size_t i = 0; i < recentUsers_.size() && i < kMaxRecent; ++i)
    profile.WriteProfileString("Username", std::to_string(i) + "QSBUsername", recentUsers_[i]);
  for (size_t i = 0; i < recentServers_.size() && i < kMaxRecent; ++i)
    profile.WriteProfileString("Server name", std::to_string(i) + "Server", recentServers_[i]);
  profile.WriteProfileString("PLCProject name", "PLCProject", GetPLCProjectName());
  profile.WriteProfileString("JVProject", "JVProjectName", GetJVProjectName());
}

// Asks twice: a call without a buffer learns the size, then the loop reads the records. The answer
// is 0 in each case, so a caller judges by what has been added to out.
int JVQSBInterface::EnumerateServers(std::vector<CServerInfo>& out, int) {
  tBufferFetch fetch;
  int code = EnumerateQSBservers(nullptr, 5000, &fetch);
  if (code != kMoreData) {
    // Nobody answered: the user is told, as when the servers cannot be read.
    if (code == kOk) ShowMessage("Could not find any servers on network.", "Tagrelay", PromptIcon::Warning);
    else CheckErrorMessage(code);
    return 0;
  }
  // The size comes from outside; the clamp keeps a negative or huge number from reaching the
  // allocation.
  int32_t size = std::clamp(fetch.sizeNeeded, 0, 65535);
  std::vector<uint8_t> buffer(static_cast<size_t>(size));
  fetch.buffer = buffer.data();
  fetch.bufferSize = size;
  do {
    code = EnumerateQSBservers(nullptr, 5000, &fetch);
    if (code != kOk && code != kMoreData) {
      ShowMessage("Could not find any servers on network.", "Tagrelay", PromptIcon::Warning);
      break;
    }
    // Records up to the end record, each checked against the buffer.
    size_t at = 0;
    // A record is three texts of fixed width, a 32-bit count and then that many database names. A
    // record whose first two texts are empty ends the list.
    while (at + kServerRecordHead <= buffer.size()) {
      const char* p = reinterpret_cast<const char*>(buffer.data() + at);
      if (p[0] == 0 && p[kServerTextWidth] == 0) break;
      uint32_t count = ReadLE<uint32_t>(buffer.data() + at + 3 * kServerTextWidth);
      // Divides the room left instead of multiplying count by the width, because a large count
      // could overflow the product and pass the test.
      if (count > (buffer.size() - at - kServerRecordHead) / kServerTextWidth) break;
      CServerInfo info;
      info.serverName = GetText(p, kServerTextWidth);
      info.secondName = GetText(p + kServerTextWidth, kServerTextWidth);
      info.activeDatabase = GetText(p + 2 * kServerTextWidth, kServerTextWidth);
      info.count = static_cast<int32_t>(count);
      // Runs backwards, so with a count of 3 the names are added in the order 2, 1, 0.
      for (uint32_t i = count; i-- > 0;)
        info.databases.push_back(GetText(p + kServerRecordHead + i * kServerTextWidth, kServerTextWidth));
      out.push_back(std::move(info));
      at += kServerRecordHead + count * kServerTextWidth;
    }
  } while (code == kMoreData);
  code = EnumerateQSBservers(nullptr, 5000, &fetch);
  if (code != kOk) CheckErrorMessage(code);
  return 0;
}

// Answers 1 even when nothing could be started; the failure is told through the error queue.
int JVQSBInterface::DisplayTagEditor(const std::string&) {
  // The server's desk program, from the folder the module's profile names;
  // started directly, never through a shell.
  std::string folder = Profile("Tagrelay").GetProfileString("Tagrelay", "Path");
  struct stat st {};
  if (folder.empty() || stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    AddError("The Tagrelay desk program was not found.");
    return 1;
  }
  for (const char* program : {"TRD", "TagrelayDesk"}) {
    std::string path = folder + "/" + program;
    // posix_spawn wants writable arguments with a null at the end, hence path.data() of a local
    // copy.
    char* argv[] = {path.data(), nullptr};
    pid_t pid;
    if (access(path.c_str(), X_OK) == 0 && posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) == 0)
      return 1;
  }
  AddError("The Tagrelay desk program was not found.");
  return 1;
}

// ------------------------------------------------------------ requests

int JVQSBInterface::SetProjectInfo(const std::string& driverPath, const std::string& protocol,
                                   const std::string& plcModel, const std::string& terminal) {
  Guard g(lock_);
  if (driver_ && driverPath == driverPath_ && protocol == protocol_ && plcModel == plcModel_ && terminal == terminal_)
    return 1;
  // The old library is released before the new one is loaded, so two drivers are not held at once.
  // Calls that use the driver take lock_, so none runs across the change.
  driver_.reset();
  driver_ = std::make_unique<DriverBinding>(driverPath);
  driverPath_ = driverPath;
  protocol_ = protocol;
  plcModel_ = plcModel;
  terminal_ = terminal;
  if (driver_->Valid())
    driver_->driver->SelectPLCModel(protocol, plcModel);
  else
    driver_.reset();
  return driver_ ? 1 : 0;
}

// Builds a request in stages and holds lock_ only for the parts that need the driver or the queue.
// The address is put in upper case first, because the driver calls, the splitting and the later
// bit number all work on that text.
int JVQSBInterface::TGR_Tag(int kind, int32_t tagId, const std::string& localName, const std::string& serverName,
                            const std::string& previousServerName, const std::string& io,
                            const std::string& description, int32_t datatype) {
  auto r = std::make_unique<CTagRequest>();
  r->kind = kind;
  r->tagId = tagId;
  r->localName = localName;
  r->serverName = serverName;
  r->previousServerName = previousServerName;
  r->io = Upper(io);
  r->description = description;
  int32_t base;
  {
    Guard g(lock_);
    base = AddressBase(r->io);
  }
  SplitAddressParts parts = SplitAddress(r->io, base);
  r->device = parts.device;
  r->addressNumber = parts.number;
  bool bit = IsBitDevice(r->device);
  {
    Guard g(lock_);
    // A bit device has datatype 1 whatever the caller passed. Otherwise the driver decides: if it
    // calls the address analog the caller's datatype stands, if not it becomes 1. Without a driver
    // the caller is believed.
    if (bit)
      r->datatype = 1;
    else if (driver_)
      r->datatype = driver_->Call(driver_->driver->GetEntryPoints().IsAnalog, r->io) ? datatype : 1;
    else
      r->datatype = datatype;
    r->plcId = plcId_;
  }
  // Asked without lock_, since an open dialog would otherwise stop the worker. The answer is not
  // looked at, so a refused dialog still leaves the request queued; updates are not asked about.
  if (kind != 3) TagLinkDialogs::Get().SelectTagProjects(*this, *r);
  Guard g(lock_);
  // New requests go in at the front and ThreadCommit takes from the back, so the oldest is sent
  // first.
  requests_.push_front(std::move(r));
  return 1;
}

// Must be called without lock_ held and not from the worker: the wait ends only when a worker pass
// has taken the lock and set commitReady_. Being offline adds an error but does not stop the
// commit, because the worker then marks the queue as audit.
int JVQSBInterface::TGR_Commit() {
  if (!GetIsConnected()) AddError("There is no online connection");
  commitCancelled_ = 0;
  {
    Guard g(lock_);
    // The three flags change together so that the worker cannot see the request beside a leftover
    // commitReady_. The result starts at 1 and is lowered to 0 by a request that fails.
    commitResult_ = 1;
    commitReady_ = 0;
    commitRequested_ = 1;
  }
  // The worker ends a commit in bounded time: every server call has its
  // timeout, and a dead server leaves the requests queued as audit. The
  // wait shows its progress and keeps the program answering; Cancel ends
  // the connection, so that the call under way ends at once and what is
  // left stays queued as audit.
  TagLinkDialogs::Get().WaitForServer(
      *this, TagLinkDialogs::ServerWait::Commit, [this] { return GetCommitReady() != 0; },
      [this] {
        // Set before the connection is ended: the call under way then fails, and ThreadCommit
        // finds the flag at its next request and keeps the rest.
        commitCancelled_ = 1;
        AbortConnection();
      });
  PutCommitReady(0);
  return GetCommitResult() != 0 ? 1 : 0;
}

// Keeps audit requests, which come from earlier commits, in their old order, and drops the others.
// The remembered server changes go too, so the next commit sends no flags for them.
int JVQSBInterface::TGR_Rollback() {
  Guard g(lock_);
  RequestList kept;
  for (auto& r : requests_)
    if (r->audit) kept.push_back(std::move(r));
  requests_ = std::move(kept);
  EmptyUncommitedTagNotifyList();
  return 1;
}

int JVQSBInterface::DisplayAudits() {
  // OK of the dialog has replaced the queue and requested the commit of a
  // queue that is not empty.
  TagLinkDialogs::Get().ShowQueuedChanges(*this);
  PutDisplayAudits(0);
  return 1;
}

// Keeps a copy as audit at the front of the queue. ThreadCommit takes from the back and fixes its
// number of turns beforehand, so a failed request is not tried again in the same run.
void JVQSBInterface::Requeue(const CTagRequest& r) {
  auto copy = std::make_unique<CTagRequest>(r);
  copy->audit = 1;
  Guard g(lock_);
  requests_.push_front(std::move(copy));
}

// Queues a copy under another kind, so the request itself keeps the kind it was made with. Besides
// 3, a refused add is told as 11, a delete without its tag as 12 and a refused update as 13.
void JVQSBInterface::Notify(const CTagRequest& r, int kind) {
  auto copy = std::make_unique<CTagRequest>(r);
  copy->kind = kind;
  Guard g(lock_);
  notify_.push_back(std::move(copy));
}

// Sends the queue from the worker, oldest request first. With auditOnly only requests marked as
// audit are sent, and the steps that finish a user's commit are left out.
int JVQSBInterface::ThreadCommit(bool auditOnly) {
  size_t count;
  {
    Guard g(lock_);
    // The number of turns is fixed here, so what is requeued or newly added during the run waits
    // for a later one.
    count = requests_.size();
  }
  for (size_t i = 0; i < count; ++i) {
    std::unique_ptr<CTagRequest> r;
    {
      Guard g(lock_);
      if (requests_.empty()) break;
      r = std::move(requests_.back());
      requests_.pop_back();
      if (auditOnly && !r->audit) {
        // Rotates a skipped request to the front. Since each entry gets one turn, the order
        // survives: from front to back C, B, A with only B an audit, A goes round, B is sent, C
        // goes round, and C, A remain.
        requests_.push_front(std::move(r));
        continue;
      }
    }
    if (commitCancelled_) {
      // Cancelled by the user: kept for a later commit.
      PutCommitResult(0);
      Requeue(*r);
      continue;
    }
    int32_t tagId = 0;
    switch (r->kind) {
      case 1: {
        int code = LookUpServerTags(*r, tagId);
        if (code == kOk) {
          // LookUpServerTags has by now replaced the request's data with that of the existing tag.
          // The add goes out with those values, and notice 3 brings the program's tag in line with
          // them.
          AddTagOnServer(*r);
          Notify(*r, 3);
          AddError("A tag with that name already exist, Adding tag with data from server");
        } else if (code == kTagNotFound) {
          AddTagOnServer(*r);
        } else {
          // Not looked up (no connection, a damaged answer): kept for later.
          PutCommitResult(0);
          Requeue(*r);
        }
        break;
      }
      case 2:
      case 3: {
        auto carryOut = [&](CTagRequest& q) { return q.kind == 2 ? DelTagOnServer(q) : UpdTagOnServer(q); };
        // A known tag id goes straight to the server. Without one the tag is looked up by name; if
        // the server does not know it, the request is dropped, while any other failure keeps it.
        if (r->tagId) {
          carryOut(*r);
        } else {
          int code = LookUpServerTags(*r, tagId);
          if (code == kOk) {
            r->tagId = tagId;
            carryOut(*r);
          } else if (code != kTagNotFound) {
            PutCommitResult(0);
            Requeue(*r);
          }
        }
        break;
      }
      default:
        break;
    }
  }
  // Ends the bookkeeping of CopyListAndClearFlags. A list is emptied only when the server took its
  // ids, so one that failed is sent again with the next full commit.
  if (!auditOnly) {
    for (int kind : {1, 2, 3})
      if (ClearUncommitedFlags(uncommitted_[kind - 1], kind) == 1) DeleteListContents(kind);
  }
  // ConnectSilent leaves out its full read while audits wait, so that they reach the server first.
  // The read is made up for here: all tags, then the changes still pending.
  if (auditCommit_) {
    auditCommit_ = 0;
    RequestList all;
    FillTagList(all, 4, false);
    {
      Guard g(lock_);
      for (auto& r : all) notify_.push_back(std::move(r));
    }
    for (int kind : {2, 3, 1}) ReadChanges(kind);
  }
  // Nobody waits for a commit of the audits; a user's commit that asks
  // meanwhile must not see this one's end as its own.
  if (!auditOnly) PutCommitReady(1);
  return 0;
}

// The record is zeroed first, so that bytes not set below go out as 0. A bit of 0xFFFF stands for
// no bit number, and the PLC id is the engine's current one, not the request's.
void JVQSBInterface::FillTagRecord(tAddQSBtag& t, const CTagRequest& r, const std::string& name, uint16_t bit) {
  std::memset(&t, 0, sizeof t);
  PutText(t.name, sizeof t.name, name);
  t.plcId = plcId_;
  t.datatype = ToServerDatatype(r.datatype);
  PutText(t.device, sizeof t.device, ToServerDevice(r.device));
  t.number = r.addressNumber;
  t.bit = bit;
  t.size = ServerDatatypeSize(r.datatype);
  t.one = 1;
  PutText(t.description, sizeof t.description, r.description);
}

int JVQSBInterface::LookUpServerTags(CTagRequest& r, int32_t& tagId) {
  tagId = 0;
  tAddQSBtag t;
  // An update looks for the previous name, since the server still holds the tag under it.
  FillTagRecord(t, r, r.kind == 3 ? r.previousServerName : r.serverName, 0xFFFF);
  int code = LookUpQsbTags(nullptr, &t, nullptr, 20);
  if (code == kOk || code == kTagNotFound) {
    tagId = t.tagId;
    // Only an add takes over the server's data. A delete or an update keeps what the program asked
    // for.
    if (code == kOk && r.kind == 1) {
      // A server name that comes out empty is not taken, because the program knows tags by their
      // names.
      if (std::string name = TagText(t.name, sizeof t.name); !name.empty()) r.serverName = name;
      r.datatype = FromServerDatatype(t.datatype);
      std::string device = GetText(t.device, sizeof t.device);
      FromServerDevice(device);
      r.device = device;
      r.addressNumber = t.number;
      r.description = TagText(t.description, sizeof t.description);
    }
    // Later records are filled with this id, so the engine follows the PLC of the tag that was
    // found.
    if (code == kOk) plcId_ = t.plcId;
  } else {
    CheckErrorMessage(code);
  }
  return code;
}

// A 0 ends the list for the server, so projects without an id are left out: one in the middle
// would cut off those behind it. With no projects the list is the 0 alone.
std::vector<int32_t> JVQSBInterface::ProjectIds(const CTagRequest& r) {
  std::vector<int32_t> ids;
  for (const auto& p : r.projects)
    if (p->id) ids.push_back(p->id);
  ids.push_back(0);
  return ids;
}

int JVQSBInterface::AddTagOnServer(CTagRequest& r) {
  std::vector<int32_t> ids = ProjectIds(r);
  PutCommitRequested(0);
  tAddQSBtag t;
  // Only datatype 1 can carry a bit number; anything else is sent with 0xFFFF.
  std::optional<int32_t> bit = r.datatype == 1 ? BitNumber(r.io) : std::nullopt;
  FillTagRecord(t, r, r.serverName, bit ? static_cast<uint16_t>(*bit) : uint16_t{0xFFFF});
  int code = AddQSBtags(nullptr, &t, ids.data(), nullptr, nullptr);
  if (code != kOk) {
    CheckErrorMessage(code);
    PutCommitResult(0);
    // These answers concern the tag itself, so the request goes back to the program as notice 11
    // and leaves the queue. Any other failure, such as a lost connection, keeps it as audit.
    if (code == kNodeLocked || code == kTagExists || code >= 1000)
      Notify(r, 11);
    else
      Requeue(r);
  }
  return code;
}

int JVQSBInterface::DelTagOnServer(CTagRequest& r) {
  std::vector<int32_t> ids = ProjectIds(r);
  int code = DeleteQSBtag(nullptr, r.serverName.c_str(), r.secondNumber, plcId_, ids.data());
  // Nothing is left to delete, so the request is not kept and the commit result is not lowered;
  // the program gets notice 12.
  if (code == kTagNotFound) {
    AddError("Tag was not found in all projects !");
    Notify(r, 12);
  } else if (code != kOk) {
    CheckErrorMessage(code);
    PutCommitResult(0);
    Requeue(r);
  }
  return code;
}

// Changes a tag by locking its node, reading the current record, laying the request's fields over
// it, writing it back and unlocking. Fields the request does not carry keep the server's values
// that way. The value returned is that of the unlock; the fate of the change itself shows in the
// commit result, the queue or notice 13.
int JVQSBInterface::UpdTagOnServer(CTagRequest& r) {
  int32_t ids[] = {r.tagId, 0};
  int code = LockNodes(nullptr, ids, nullptr);
  if (code != kOk) CheckErrorMessage(code);
  CServerNodeMap fetched;
  int fetchCode = BuildEnumList(1, fetched, ids);
  if (fetchCode != kOk) CheckErrorMessage(fetchCode);
  CServerNode node;
  if (auto it = fetched.find(r.tagId); it != fetched.end()) node = *it->second;
  node.node.id = r.tagId;
  // Brings the data to exactly the record's size, so the memcpy below stays inside it. A short
  // record, or one that could not be fetched, is filled up with zeros.
  node.data.resize(sizeof(TagRecordData));
  TagRecordData d;
  std::memcpy(&d, node.data.data(), sizeof d);
  PutText(d.name, sizeof d.name, r.serverName);
  PutText(d.description, sizeof d.description, r.description);
  PutText(d.device, sizeof d.device, ToServerDevice(r.device));
  d.number = r.addressNumber;
  d.datatype = ToServerDatatype(r.datatype);
  d.size = ServerDatatypeSize(r.datatype);
  // For other datatypes the bit read from the server is left as it is.
  if (r.datatype == 1) {
    std::optional<int32_t> bit = BitNumber(r.io);
    d.bit = bit ? static_cast<int16_t>(*bit) : int16_t{-1};
  }
  PutText(node.node.name, sizeof node.node.name, r.serverName);
  // Four bytes of length and then the record: the same form in which TakeNodes reads data blocks.
  std::vector<uint8_t> block(4 + sizeof d);
  WriteLE<uint32_t>(block.data(), sizeof d);
  std::memcpy(block.data() + 4, &d, sizeof d);
  code = ModifyNodes(nullptr, &node.node, block.data(), nullptr);
  if (code != kOk) {
    if (code == kTagExists || code >= 1000) {
      Notify(r, 13);
    } else {
      CheckErrorMessage(code);
      PutCommitResult(0);
      Requeue(r);
    }
  }
  // Reached whether or not the change succeeded, so a refused change does not leave the node
  // locked.
  int unlock = UnlockNodes(nullptr, ids, nullptr);
  if (unlock != kOk) CheckErrorMessage(unlock);
  return unlock;
}

// Copies the ids under the lock and calls the server without it. An answer of 1 tells ThreadCommit
// that the list may be emptied.
int JVQSBInterface::ClearUncommitedFlags(RequestList& list, int kind) {
  std::vector<int32_t> ids;
  {
    Guard g(lock_);
    for (const auto& r : list) ids.push_back(r->recordId);
  }
  // Nothing to clear counts as done, and saves a server call with a bare 0.
  if (ids.empty()) return 1;
  ids.push_back(0);
  int code = kOk;
  if (kind == 1) code = ClearAddedFlags(nullptr, 1, ids.data(), nullptr);
  if (kind == 2) code = ClearDeleteFlags(nullptr, 1, ids.data(), nullptr);
  if (kind == 3) code = ClearChangeFlags(nullptr, 1, ids.data(), nullptr);
  if (code != kOk) {
    CheckErrorMessage(code);
    return 0;
  }
  PutIsConnected(1);
  return 1;
}

void JVQSBInterface::DeleteListContents(int kind) {
  Guard g(lock_);
  // Kinds count from 1 and the lists from 0; a kind such as 4 has no list and must not index past
  // the array.
  if (kind >= 1 && kind <= 3) uncommitted_[kind - 1].clear();
}

void JVQSBInterface::EmptyUncommitedTagNotifyList() {
  for (int kind : {1, 2, 3}) DeleteListContents(kind);
}

// ------------------------------------------------------------ texts

int JVQSBInterface::TGR_GetString(int type, int index, std::string& text) {
  Guard g(lock_);
  text.clear();
  switch (type) {
    case 1: {
      int n = 0;
      for (const auto& r : requests_) {
        if (r->audit != 1) continue;
        // The index counts audits only: with audits at queue places 0 and 2, index 1 gives the
        // request at place 2. An index past the last audit answers 0, which ends a caller's loop.
        if (n++ != index) continue;
        text = r->BuildAuditString();
        if (text.empty()) AddError("String is empty");
        return 1;
      }
      return 0;
    }
    case 2:
      if (serverProjects_.empty()) {
        AddError("No Projects in list");
        return 0;
      }
      if (index < 0 || static_cast<size_t>(index) >= serverProjects_.size()) return 0;
      text = serverProjects_[static_cast<size_t>(index)]->BuildInfoString();
      if (text.empty()) {
        AddError("String is empty");
        return 0;
      }
      return 1;
    case 3:
      // There is one configuration, so index 1 already ends the enumeration.
      if (index >= 1) return 0;
      text = GetConfigurationString();
      if (text.empty()) {
        AddError("String is empty");
        return 0;
      }
      return 1;
    default:
      return 1;
  }
}

int JVQSBInterface::TGR_PutString(int type, const std::string& text) {
  if (type == 1) {
    std::unique_ptr<CTagRequest> r = CTagRequest::ParseAuditString(text);
    Guard g(lock_);
    // Added at the back, unlike new requests: TGR_GetString reads from the front, so strings
    // handed back in that order rebuild the same queue.
    requests_.push_back(std::move(r));
  } else if (type == 2) {
    auto p = std::make_unique<CServerProject>();
    p->ParseInfoString(text);
    AddServerProject(std::move(p));
  } else if (type == 3) {
    PutConfigurationString(text);
  }
  return 1;
}

void JVQSBInterface::AddServerProject(std::unique_ptr<CServerProject> p) {
  // The program stores the list twice (in the configuration string and as
  // project strings) and hands both back on loading: an entry already held
  // is not added again, so the list does not grow with every save. The
  // configuration string's entry comes first and carries fewer keys than
  // the project string of the same project: what it lacks is taken from
  // that one, so that no key is lost on the way.
  Guard g(lock_);
  for (const auto& q : serverProjects_)
    if (q->projectName == p->projectName && q->id == p->id && q->plcId == p->plcId) {
      // Fills only keys that are still empty, so a value already held is not overwritten by the
      // second copy.
      for (std::string CServerProject::*key : {&CServerProject::path, &CServerProject::plcModel,
                                               &CServerProject::driverPath, &CServerProject::terminal})
        if (((*q).*key).empty()) (*q).*key = (*p).*key;
      return;
    }
  serverProjects_.push_back(std::move(p));
}

std::string JVQSBInterface::GetConfigurationString() {
  Guard g(lock_);
  std::string t;
  AppendKeyText(t, "USERNAME", userName_);
  // The password only in its protected form, as hexadecimal digits.
  std::string password;
  if (!password_.empty()) {
    std::optional<std::string> protectedForm = ProtectedSecret::Protect(password_);
    if (protectedForm)
      password = Hex(*protectedForm);
    else
      AddError("The Tagrelay password could not be protected and is not stored.");
  }
  AppendKeyText(t, "PASSWORD", password);
  AppendKeyText(t, "SERVER", serverAddress_);
  AppendKeyText(t, "PLCPROJECT", plcProjectName_);
  AppendKeyText(t, "JVPROJECT", jvProjectName_);
  AppendKeyText(t, "DATABASNAME", databaseName_);
  AppendKeyInt(t, "SHOULDBECONNECTED", shouldBeConnected_);
  AppendKeyInt(t, "PLCID", plcId_);
  AppendKeyLong(t, "PARENTID", parentId_);
  AppendKeyText(t, "DRIVERPATH", driverPath_);
  AppendKeyText(t, "PROTOCOL", protocol_);
  AppendKeyText(t, "PLCMODEL", plcModel_);
  AppendKeyText(t, "TERMINAL", terminal_);
  AppendKeyText(t, "CERTIFICATE", certificateFile_);
  AppendKeyInt(t, "PLAINCONNECTION", plainConnection_);
  // Numbered from 1 without gaps, because PutConfigurationString stops reading at the first number
  // it does not find.
  int n = 1;
  for (const auto& p : serverProjects_) AppendProjectKeys(t, n++, *p, true);
  return t;
}

void JVQSBInterface::PutConfigurationString(const std::string& text) {
  Guard g(lock_);
  userName_ = GetKeyText(text, "USERNAME");
  std::string stored = GetKeyText(text, "PASSWORD");
  std::optional<std::string> decoded = FromHex(stored);
  // Both tests are needed, since a clear password may look like hexadecimal: "AB12" decodes to two
  // bytes, but without the protected form it is kept as the four characters it is.
  if (decoded && ProtectedSecret::IsProtected(*decoded)) {
    // Protected for another user (or damaged): no password, so the next
    // login fails and the user is asked to configure again.
    std::string clear;
    password_ = ProtectedSecret::Succeeded(ProtectedSecret::Unprotect(*decoded, clear)) ? clear : std::string();
  } else {
    password_ = stored;  // written in the clear by an older version
  }
  serverAddress_ = GetKeyText(text, "SERVER");
  plcProjectName_ = GetKeyText(text, "PLCPROJECT");
  std::string project = GetKeyText(text, "JVPROJECT");
  // Compared before the new name is stored. A change of project while linked makes the next status
  // carry 0x40, and the worker closes the connection at its next pass.
  if (isConnected_ && project != jvProjectName_) {
    oneShot_ = 1;
    disconnectRequest_ = 1;
  }
  jvProjectName_ = project;
  databaseName_ = GetKeyText(text, "DATABASNAME");
  driverPath_ = GetKeyText(text, "DRIVERPATH");
  protocol_ = GetKeyText(text, "PROTOCOL");
  plcModel_ = GetKeyText(text, "PLCMODEL");
  terminal_ = GetKeyText(text, "TERMINAL");
  // Older texts have neither: TLS, checked against the system's
  // authorities.
  certificateFile_ = GetKeyText(text, "CERTIFICATE");
  plainConnection_ = GetKeyInt(text, "PLAINCONNECTION") ? 1 : 0;
  ApplySecurity();
  plcId_ = GetKeyInt(text, "PLCID");
  // A missing key gives -1, which makes FillTagList check that the project is on the server before
  // it reads tags.
  parentId_ = GetKeyLong(text, "PARENTID", -1);
  for (int n = 1; auto p = ParseProjectKeys(text, n, true); ++n) AddServerProject(std::move(p));
  shouldBeConnected_ = GetKeyInt(text, "SHOULDBECONNECTED");
}

// ------------------------------------------------------------ server nodes

namespace {

// Walks a filled node buffer and its data blocks into the map, never past
// either buffer.
void TakeNodes(const std::vector<uint8_t>& nodes, const std::vector<uint8_t>& data, CServerNodeMap& map) {
  // Nodes are records of fixed size, while their data lies in the second buffer as a 32-bit length
  // and that many bytes, in the same order. A length of 10 therefore moves offset on by 14.
  size_t offset = 0;
  for (size_t i = 0; (i + 1) * kNodeSize <= nodes.size(); ++i) {
    auto n = std::make_unique<CServerNode>();
    std::memcpy(&n->node, nodes.data() + i * kNodeSize, kNodeSize);
    if (n->node.name[0] == 0) break;
    if (offset + 4 > data.size()) break;
    uint32_t length = ReadLE<uint32_t>(data.data() + offset);
    // Subtracts from the size instead of adding to the offset, so a huge length cannot wrap round;
    // the test before it ensures the difference is not negative.
    if (length > data.size() - offset - 4) break;
    n->data.assign(data.begin() + static_cast<long>(offset + 4), data.begin() + static_cast<long>(offset + 4 + length));
    offset += 4 + length;
    int32_t key = n->node.id;
    // A keyed node is filed under the number at bytes 76 to 79 of its data, hence the test for 80
    // bytes; other nodes go by their own id. When two share a key, the later one replaces the
    // earlier.
    if (n->node.type == kNodeKeyed && n->data.size() >= 80) key = ReadLE<int32_t>(n->data.data() + 76);
    map[key] = std::move(n);
  }
}

// Runs any of the server's node enumerations in three steps: a call without buffers to learn the
// sizes, calls that fill them until no more data follows, and a closing call. The map is emptied
// first and may be partly filled when the result is a failure.
template <class Call>
int EnumerateInto(JVQSBInterface& engine, CServerNodeMap& map, Call call) {
  map.clear();
  tBufferFetch nodes, data;
  int code = call(&nodes, &data, kSync);
  // Only kMoreData means there is something to fetch. Another code is the final answer, with kOk
  // standing for no nodes.
  if (code != kMoreData) {
    if (code == kNotConnected) engine.PutIsConnected(0);
    return code;
  }
  if (nodes.sizeNeeded < 1 || data.sizeNeeded < 1) return kOk;
  std::vector<uint8_t> nb, db;
  try {
    nb.resize(static_cast<size_t>(nodes.sizeNeeded));
    db.resize(static_cast<size_t>(data.sizeNeeded));
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  nodes.buffer = nb.data();
  nodes.bufferSize = nodes.sizeNeeded;
  data.buffer = db.data();
  data.bufferSize = data.sizeNeeded;
  do {
    code = call(&nodes, &data, kSync);
    if (code != kOk && code != kMoreData) break;
    std::lock_guard g(engine.GetLock());
    TakeNodes(nb, db, map);
  } while (code == kMoreData);
  // Made after a failed read as well, so that the enumeration is closed in both cases. The code of
  // the failed read then outranks that of the close.
  int result = call(&nodes, &data, kSyncClose);
  if (code != kOk && code != kMoreData) result = code;
  if (result == kNotConnected) engine.PutIsConnected(0);
  return result;
}

}  // namespace

// Kinds 1, 2 and 3 enumerate added, deleted and changed nodes and do not use parentId; kind 4
// lists the children of parentId.
int JVQSBInterface::BuildEnumList(int32_t parentId, CServerNodeMap& map, int kind) {
  switch (kind) {
    case 1: return EnumerateInto(*this, map, [&](auto* n, auto* d, int s) { return EnumerateAddedNodes(nullptr, n, d, s); });
    case 2: return EnumerateInto(*this, map, [&](auto* n, auto* d, int s) { return EnumerateDeletedNodes(nullptr, n, d, s); });
    case 3: return EnumerateInto(*this, map, [&](auto* n, auto* d, int s) { return EnumerateChangedNodes(nullptr, n, d, s); });
    case 4: {
      char query[48];
      std::snprintf(query, sizeof query, "Parent=%ld", static_cast<long>(parentId));
      return EnumerateInto(*this, map, [&](auto* n, auto* d, int s) { return EnumerateSQLNodes(nullptr, query, n, d, s); });
    }
    default:
      map.clear();
      return kOk;
  }
}

// Fetches the nodes named by ids, which must end with a 0; the number given first is not used.
int JVQSBInterface::BuildEnumList(int, CServerNodeMap& map, const int32_t* ids) {
  return EnumerateInto(*this, map, [&](auto* n, auto* d, int s) { return FetchNodesList(nullptr, ids, n, d, s); });
}

bool JVQSBInterface::FindRoot(CServerNodeMap& map, int& code) {
  code = BuildEnumList(-1, map, 4);
  for (auto& [key, n] : map)
    if (n->node.type == kNodeRoot) {
      // The id is copied out because the next call empties the map and destroys n. For the same
      // reason the loop must end here: its iterators are no longer valid.
      int32_t root = n->node.id;
      code = BuildEnumList(root, map, 4);  // the map now holds the root's children
      return true;
    }
  return false;
}

int JVQSBInterface::GetQSBProjectList(CServerNodeMap& map, int) {
  int code;
  bool root = FindRoot(map, code);
  // Asked after the read: if the connection broke meanwhile, the list held so far stays instead of
  // giving way to a partial one.
  bool connected = static_cast<int>(*this) == kOk;
  // Read from the server first; the list changes under the lock after.
  ProjectList fresh;
  for (auto& [key, n] : map) {
    if (!connected) break;
    if (n->node.type != kNodeProject || n->data.size() < sizeof(ProjectData)) continue;
    ProjectData pd;
    std::memcpy(&pd, n->data.data(), sizeof pd);
    std::string name = GetText(pd.name, 35);
    std::string path = GetText(pd.path, 51);
    std::string model = GetPLCModelKey(pd.plcModel);
    CServerNodeMap children;
    BuildEnumList(n->node.id, children, 4);
    std::vector<int32_t> plcIds;
    for (auto& [ck, c] : children)
      if (c->node.type == kNodePlcConnection && c->data.size() >= sizeof(PlcConnectionData) && plcIds.size() < 135)
        plcIds.push_back(ReadLE<int32_t>(c->data.data() + 2));
    if (name.empty()) continue;
    // One entry for each pair of project and PLC: a project with two connections appears twice,
    // one without any not at all.
    for (int32_t plc : plcIds) {
      auto p = std::make_unique<CServerProject>();
      p->projectName = name;
      p->path = path;
      p->id = n->node.id;
      p->plcId = plc;
      p->level = n->node.level;
      p->plcModel = model;
      fresh.push_back(std::move(p));
    }
  }
  serverListsFound_ = root;
  Guard g(lock_);
  // The old list is set aside before it is replaced, so that CompOldProjlistWithNewProjlist can
  // tell whether the projects changed.
  if (!serverProjects_.empty() && connected) {
    previousProjects_.clear();
    CopyNewProjListToOld();
    serverProjects_.clear();
  }
  if (!connected) return root ? 1 : 0;
  for (auto& p : fresh) serverProjects_.push_back(std::move(p));
  return root ? 1 : 0;
}

int JVQSBInterface::GetQSBPLCType(CServerNodeMap& map, int) {
  int code;
  bool root = FindRoot(map, code);
  serverListsFound_ = root;
  Guard g(lock_);
  plcs_.clear();
  // Only nodes with a name and a type inside the PLC range are taken from the root's children. The
  // list was emptied before, so after a failed read it is empty.
  for (auto& [key, n] : map) {
    std::string name = GetText(n->node.name, 35);
    if (n->node.type >= kNodePlcTypeFirst && n->node.type <= kNodePlcTypeLast && !name.empty())
      plcs_.push_back(std::make_unique<CServerPLC>(CServerPLC{n->node.id, name}));
  }
  return root ? 1 : 0;
}

std::string JVQSBInterface::GetPLCNameFromId(int32_t id) {
  Guard g(lock_);
  for (const auto& p : plcs_)
    if (p->plcId == id) return p->name;
  return "";
}

int32_t JVQSBInterface::GetPLCIdFromPLCName(const std::string& name) {
  Guard g(lock_);
  for (const auto& p : plcs_)
    if (p->name == name) return p->plcId;
  // Names are compared exactly; 0 says that no PLC type of this name has been read.
  return 0;
}

int JVQSBInterface::CreateServerProject(const std::string& name, const std::string& path, int32_t plcId,
                                        int16_t value) {
  // Writes the project and, one level below it, its PLC connection. The third record stays zeroed,
  // and its empty name is the mark at which TakeNodes also stops.
  CQSBnode nodes[3] = {};
  PutText(nodes[0].name, sizeof nodes[0].name, name);
  nodes[0].level = 1;
  nodes[0].type = kNodeProject;
  nodes[0].value80 = 1;
  PutText(nodes[1].name, sizeof nodes[1].name, "PLC connection");
  nodes[1].level = 2;
  nodes[1].type = kNodePlcConnection;
  ProjectData pd{};
  PutText(pd.name, sizeof pd.name, name);
  PutText(pd.address, sizeof pd.address, localAddress_);
  PutText(pd.path, sizeof pd.path, path);
  pd.value = value;
  pd.terminalModel = static_cast<int16_t>(GetTerminalModelNumber(terminal_));
  pd.plcModel = static_cast<int16_t>(GetPLCModelNumber(plcModel_));
  PlcConnectionData pc{0, plcId};
  // The 8 stands for two lengths of four bytes, one in front of each data block.
  std::vector<uint8_t> data(8 + sizeof pd + sizeof pc);
  WriteLE<uint32_t>(data.data(), sizeof pd);
  std::memcpy(data.data() + 4, &pd, sizeof pd);
  WriteLE<uint32_t>(data.data() + 4 + sizeof pd, sizeof pc);
  std::memcpy(data.data() + 8 + sizeof pd, &pc, sizeof pc);
  int code = AddNodes(nullptr, 1, nodes, data.data(), nullptr);
  if (code != kOk) CheckErrorMessage(code);
  return code;
}

// Reads the tags of this project's PLC connection into list: kind 1, 2 or 3 for pending changes, 4
// for all tags. It finds the connection node first, then its tags, and at the end fetches the tag
// records for their datatypes. A failure may leave list partly filled, so callers use it according
// to the code.
int JVQSBInterface::FillTagList(RequestList& list, int kind, bool allConnections, std::vector<int32_t>* ignored) {
  if (parentId_ == -1) {
    CServerNodeMap top;
    int code;
    FindRoot(top, code);
    bool found = false;
    for (auto& [key, n] : top)
      found = found || (n->node.type == kNodeProject && !n->data.empty() && n->node.id == GetMyProjID());
    // A project that is not on the server is no failure: the list stays empty and the code is kOk.
    if (!found) return code == kOk ? kOk : code;
  }
  CServerNodeMap connections;
  int code = BuildEnumList(GetMyProjID(), connections, 4);
  if (code != kOk) return code;
  std::vector<int32_t> taken;
  bool found = false;
  for (auto& [key, c] : connections) {
    if (c->node.type != kNodePlcConnection || c->data.size() < sizeof(PlcConnectionData)) continue;
    int32_t plc = ReadLE<int32_t>(c->data.data() + 2);
    if (!found && plc == plcId_) {
      found = true;
      // Remembering the node keeps later calls from searching the root again. Only the first
      // connection with the engine's PLC id counts as its own.
      parentId_ = c->node.id;
      taken.push_back(c->node.id);
      if (!allConnections) break;
    } else if (allConnections) {
      taken.push_back(c->node.id);
    }
  }
  // The changes of a kind are those of the connection as a whole: one
  // enumeration for all connections taken.
  if (kind != 4 && taken.size() > 1) taken.erase(taken.begin() + 1, taken.end());
  const int audit = GetIsConnected();
  int nameless = 0;
  for (int32_t connection : taken) {
    CServerNodeMap tags;
    code = BuildEnumList(connection, tags, kind);
    if (code != kOk) return code;
    for (auto& [key, n] : tags) {
      if (n->node.type != kNodeConnectionTag || n->data.size() < sizeof(ConnectionTagData)) continue;
      ConnectionTagData d;
      std::memcpy(&d, n->data.data(), sizeof d);
      auto r = std::make_unique<CTagRequest>();
      r->device = GetText(d.device, sizeof d.device);
      // Skips a tag whose device cannot be turned into one the program knows; a known one is
      // converted in place.
      if (!FromServerDevice(r->device)) continue;
      r->addressNumber = d.number;
      r->io = r->device;
      r->io.append(std::to_string(d.number));
      // A bit of -1 means none. Otherwise it follows the number in base 16: device D, number 100
      // and bit 5 give "D100.5".
      if (d.bit != -1) r->io.append(".").append(InBase(static_cast<uint16_t>(d.bit), 16));
      r->serverName = TagText(d.name, sizeof d.name);
      // The program knows a tag of the server by its name: one without a
      // name would be taken for the project's own entries, which have none.
      if (r->serverName.empty()) {
        ++nameless;
        // The caller still needs the id, to clear the flag of a tag that is not passed on.
        if (ignored) ignored->push_back(n->node.id);
        continue;
      }
      r->localName = TagText(n->node.name, sizeof n->node.name);
      r->description = TagText(d.description, sizeof d.description);
      r->plcId = d.plcId;
      r->tagId = d.tagId;
      r->secondNumber = d.value;
      // The node's own deleted mark goes before the kind asked for, so a full read can also yield
      // deletes.
      r->kind = n->node.deleted ? 2 : kind;
      r->audit = audit;
      r->recordId = n->node.id;
      list.push_back(std::move(r));
    }
  }
  if (nameless)
    AddError("The tag server sent " + std::to_string(nameless) + (nameless == 1 ? " tag" : " tags") +
             " without a name; ignored.");
  // Deleted tags need no datatype, so a list of them is complete here.
  if (kind == 2) return kOk;
  std::vector<int32_t> ids;
  for (const auto& r : list)
    if (r->kind != 2 && r->tagId) ids.push_back(r->tagId);
  if (ids.empty()) return kOk;
  // A tag can appear in the list more than once; sorting brings equal ids together for unique, so
  // each record is asked for once.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  ids.push_back(0);
  CServerNodeMap records;
  code = BuildEnumList(static_cast<int>(ids.size() - 1), records, ids.data());
  // Tags whose record is missing keep the datatype they have; the others are still filled in, so
  // the call counts as a success.
  if (code == kSomeNotFound) {
    CheckErrorMessage(code);
    code = kOk;
  }
  if (code != kOk) return code;
  for (auto& r : list) {
    if (r->kind == 2) continue;
    auto it = records.find(r->tagId);
    // The code is a 16-bit number at byte 208, so the record must have at least 210 bytes.
    if (it == records.end() || it->second->data.size() < 210) continue;
    int16_t serverCode = ReadLE<int16_t>(it->second->data.data() + 208);
    r->datatype = FromServerDatatype(serverCode);
    r->serverDatatype = serverCode;
  }
  return kOk;
}

int JVQSBInterface::CheckListForAudits() {
  Guard g(lock_);
  return std::any_of(requests_.begin(), requests_.end(), [](const auto& r) { return r->audit != 0; }) ? 1 : 0;
}

// Answers 1 when both lists have the same length and each new name occurs in the old one. Ids are
// not compared, so a project created anew under its old name counts as the same.
int JVQSBInterface::CompOldProjlistWithNewProjlist() {
  Guard g(lock_);
  if (serverProjects_.size() != previousProjects_.size()) return 0;
  for (const auto& p : serverProjects_)
    if (std::none_of(previousProjects_.begin(), previousProjects_.end(),
                     [&](const auto& q) { return q->projectName == p->projectName; }))
      return 0;
  return 1;
}

void JVQSBInterface::CopyNewProjListToOld() {
  Guard g(lock_);
  // Appends, so the caller empties previousProjects_ beforehand.
  for (const auto& p : serverProjects_) previousProjects_.push_back(std::make_unique<CServerProject>(*p));
}

int JVQSBInterface::TakeChanges(int kind) {
  RequestList changes;
  std::vector<int32_t> ignored;
  int code = FillTagList(changes, kind, false, &ignored);
  // The flags are cleared only after a complete read. After a failure they stay set on the server,
  // and the changes can be read again.
  if (code == kOk) CopyListAndClearFlags(changes, kind, ignored);
  return code;
}

int JVQSBInterface::ReadChanges(int kind) {
  int code = TakeChanges(kind);
  if (code != kOk) CheckErrorMessage(code);
  return code;
}

// ------------------------------------------------------------ connecting

int JVQSBInterface::RefreshAfterConnect(bool readAll) {
  {
    Guard g(lock_);
    // The full list that follows replaces notices from before the connect.
    notify_.clear();
  }
  RequestList all;
  int code = FillTagList(all, 4, false);
  // With readAll a failure does not end the method: the changes are read all the same and the
  // first failing code is kept. Without it the first failure is the answer.
  if (code != kOk && !readAll) return code;
  {
    Guard g(lock_);
    for (auto& r : all) notify_.push_back(std::move(r));
  }
  if (readAll)
    for (int kind : {2, 3, 1})
      if (int read = TakeChanges(kind); code == kOk) code = read;
  return code;
}

void JVQSBInterface::NoteFailedConnection(int code) {
  // Tried again after a pause, and its text told once.
  bool tell;
  {
    Guard g(lock_);
    isConnected_ = 0;
    loginFailed_ = 1;
    NoteRefusal();
    // A refused login is shown by the status bit and gets no text. Others are told until
    // refusalReported_ is set; ResetRetry clears it after a good connect or a changed setting.
    tell = code != kLoginFailed && !refusalReported_;
    refusalReported_ = true;
  }
  if (tell) AddError(ServerErrorText(code));
}

// The worker's own connect, without any dialog: open, log in, read projects and PLC types, deal
// with audits, then read the tags. It answers kOk or the code of what failed.
int JVQSBInterface::ConnectSilent() {
  int result = kOutOfMemory;
  int code = kOutOfMemory;
  bool ok = false;
  if (static_cast<int>(*this) == kNotConnected) {
    std::string address, project, user, password;
    {
      // The settings are copied under the lock, so that the server calls below can run without it
      // while the user edits them.
      Guard g(lock_);
      address = serverAddress_;
      project = jvProjectName_;
      user = userName_;
      password = password_;
    }
    code = OpenConnection(nullptr, address.c_str(), 12, project.c_str(), 10);
    const bool answered = code == kOk;
    if (code == kOk) {
      ownProjectId_ = GetMyProjID();
      code = Login(nullptr, user.c_str(), password.c_str());
    }
    if (code == kOk) {
      ok = true;
    } else {
      result = code;
      // A server that refused (the login, its certificate, a damaged
      // answer) or broke the connection it had answered is told once; one
      // that could not be reached refused nothing, yet is tried again only
      // after the same pause.
      if (code != kNotConnected || answered) {
        NoteFailedConnection(code);
      } else {
        Guard g(lock_);
        NoteRefusal();
      }
    }
  } else {
    Guard g(lock_);
    // A connection that is still open although the engine counts as unlinked is not reused. It is
    // closed below, and a later pass starts afresh.
    loginFailed_ = 1;
  }
  if (!ok) {
    CloseServerConnection();
    if (!GetLoginFailed()) CheckErrorMessage(code);
  } else {
    result = kOk;
    {
      Guard g(lock_);
      isConnected_ = 1;
      loginFailed_ = 0;
    }
    {
      CServerNodeMap map;
      // Must come before the test for audits, because this read refreshes the two lists that the
      // test compares.
      GetQSBProjectList(map, 4);
      GetQSBPLCType(map, 4);
    }
    // Requests left from an offline commit are sent at once when the projects are unchanged.
    // Otherwise status bit 0x04 asks for them to be shown first.
    if (CheckListForAudits()) {
      if (!CompOldProjlistWithNewProjlist())
        PutDisplayAudits(1);
      else
        PutCommitAuditsRequested(1);
    }
    {
      Guard g(lock_);
      notify_.clear();
    }
    int read = kOk;
    // When audits are to be sent, the tags are read by ThreadCommit afterwards; reading now would
    // show the server's state from before them.
    if (!GetCommitAuditRequested()) {
      parentId_ = -1;
      read = RefreshAfterConnect(true);
    }
    // The login alone proves little: the connection may have gone during the reads above, so its
    // state is asked again before the retry pause is lifted.
    if (static_cast<int>(*this) != kOk) {
      // The server broke the connection while it was read after the login:
      // a failed connection as much as a refused login is.
      result = read != kOk ? read : kNotConnected;
      NoteFailedConnection(result);
    } else {
      Guard g(lock_);
      ResetRetry();
    }
  }
  // Set after a failure as well, so that the worker tries again once the pause is over.
  PutShouldBeConnected(1);
  return result;
}

// Runs one blocking server step on a helper thread while the dialogs keep the program answering.
// Call it without lock_, since steps take that lock on the other thread.
int JVQSBInterface::WaitOnServer(const std::function<int()>& step) {
  const bool bounded = connectBudgetMs_ >= 0;
  // A budget below 0 means no common limit. Otherwise what one step leaves over is carried to the
  // next, so three steps share one time limit instead of each having its own.
  if (bounded) BeginWaitBudget(connectBudgetMs_);
  std::atomic<bool> finished{false};
  int result = kNotConnected;
  std::thread helper([&] {
    result = step();
    // Set after result is written, so whoever sees finished may rely on the result.
    finished = true;
  });
  bool cancelled = false;
  TagLinkDialogs::Get().WaitForServer(
      *this, TagLinkDialogs::ServerWait::Connect,
      [&] {
        // Ended again while the step runs: it may have opened a connection
        // after the Cancel.
        if (cancelled) AbortConnection();
        return finished.load();
      },
      [&] {
        cancelled = true;
        AbortConnection();
      });
  // The step works with variables on this stack frame, so the helper must have ended before the
  // method returns, after a Cancel too.
  helper.join();
  if (bounded) connectBudgetMs_ = EndWaitBudget();
  // Stays set for the rest of the connect, which the later steps test; NewConnect clears it at its
  // start.
  if (cancelled) connectCancelled_ = true;
  return result;
}

int JVQSBInterface::ReadServerChoice() {
  CServerNodeMap map;
  GetQSBPLCType(map, 4);
  GetQSBProjectList(map, 4);
  return static_cast<int>(*this) == kOk ? kOk : GetEndCode();
}

// Connects twice: once to log in and let the user choose a project, then, after closing, once more
// with the chosen project. The four arguments carry the settings in and the accepted ones out.
int JVQSBInterface::NewConnect(std::string& serverAddress, std::string& userName, std::string& password,
                               std::string& projectName) {
  parentId_ = -1;
  ownProjectId_ = 0;
  if (serverAddress.empty()) return 0;
  connectAddress_ = serverAddress.substr(0, 255);
  std::string user = userName, pass = password, project = projectName;
  // Every step waits on the server where the program's events keep
  // running, all of them together no longer than one call may (the user's
  // dialogs between them do not count), and Cancel gives the connect up.
  connectBudgetMs_ = GetCallTimeoutMs();
  connectCancelled_ = false;
  // The helper threads use these copies, since connectAddress_ is cleared below when no project is
  // chosen.
  const std::string address = connectAddress_, local = localAddress_;
  if (GetIsConnected()) WaitOnServer([this] { return CloseServerConnection(); });
  bool cancelled = false;
  int code = kNotConnected;
  if (!connectCancelled_)
    code = WaitOnServer([&] { return OpenConnection(nullptr, address.c_str(), 14, local.c_str(), 10); });
  if (code == kOk) code = LoginWithDialog();
  // The choice of the project shows the server's PLC types and projects.
  if (code == kOk && !connectCancelled_) code = WaitOnServer([this] { return ReadServerChoice(); });
  if (connectCancelled_) {
    // Given up by the user: nothing more is tried.
  } else if (code == kOk) {
    user = userName_;
    pass = password_;
    std::string chosen;
    if (TagLinkDialogs::Get().SelectServerProject(*this, chosen)) {
      project = chosen;
      PutJVProjectName(chosen);
    } else {
      // Declining the choice clears address and project for the caller. The connection is still
      // closed below, and cancelled keeps the second connect from running.
      project.clear();
      connectAddress_.clear();
      projectName.clear();
      serverAddress.clear();
      cancelled = true;
    }
  } else if (code != kInsecure) {
    // A server refused for its certificate is online: its text says why.
    AddError("Could not open a connection to server. Check if server is online.");
  }
  int result = WaitOnServer([this] { return CloseServerConnection(); });
  if (result == kOk && !cancelled && !connectCancelled_) {
    result = WaitOnServer([&] { return OpenConnection(nullptr, address.c_str(), 12, project.c_str(), 10); });
    if (result == kOk) {
      ownProjectId_ = GetMyProjID();
      result = LoginWithDialog();
      if (result == kOk && !connectCancelled_) {
        user = userName_;
        pass = password_;
        // The lists take a server and a user only once the login to the chosen project has worked.
        AddRecentUserName();
        AddRecentServer();
        SaveProfileLists();
        {
          Guard g(lock_);
          isConnected_ = 1;
          shouldBeConnected_ = 1;
          loginFailed_ = 0;
        }
        // Linked only with the server's tags read: a connect that ends
        // offline is no success.
        result = WaitOnServer([this] { return RefreshAfterConnect(false); });
        // Takes back the linked state set above, and the notices already queued, so the program
        // does not act on half a tag list.
        if (result != kOk || connectCancelled_) {
          Guard g(lock_);
          notify_.clear();
          isConnected_ = 0;
        }
      }
    }
  }
  // Back to no common limit, the value WaitOnServer takes for none.
  connectBudgetMs_ = -1;
  userName = user;
  password = pass;
  projectName = project;
  return result;
}

// Tries the stored login first and asks the user once if the server refuses it. Only a login that
// worked is stored; if the second attempt fails too, the connection is closed.
int JVQSBInterface::LoginWithDialog() {
  // A failure is told once, with its code, by the connect that ran it.
  const std::string storedUser = userName_, storedPassword = password_;
  int code = WaitOnServer([&] { return Login(nullptr, storedUser.c_str(), storedPassword.c_str()); });
  if (code == kLoginFailed && !connectCancelled_) {
    std::string user = userName_, pass = password_;
    if (TagLinkDialogs::Get().AskLogin(*this, user, pass)) {
      user = user.substr(0, 255);
      pass = pass.substr(0, 255);
      code = WaitOnServer([&] { return Login(nullptr, user.c_str(), pass.c_str()); });
      if (code == kOk) {
        userName_ = user;
        password_ = pass;
        Guard g(lock_);
        loginFailed_ = 0;
      } else {
        WaitOnServer([this] { return CloseConnection(nullptr); });
        Guard g(lock_);
        loginFailed_ = 1;
      }
    }
  }
  return code;
}

int JVQSBInterface::TGR_Configure() {
  if (!TagLinkDialogs::Get().Configure(*this)) {
    AddError("Cancel");
    return 0;
  }
  // Keeps the worker from opening a connection of its own while NewConnect uses the same object.
  PutNewConnect(1);
  std::string address = GetServerAddress(), user = userName_, pass = password_, project = GetJVProjectName();
  int code = NewConnect(address, user, pass, project);
  {
    // Stored whatever the outcome, so a declined project choice leaves address and project name
    // empty.
    Guard g(lock_);
    serverAddress_ = address;
    userName_ = user;
    password_ = pass;
    jvProjectName_ = project;
  }
  PutNewConnect(0);
  if (connectCancelled_) {
    AddError("Cancel");
    return 0;
  }
  if (code == kOk) return 1;
  // The flags as any report sets them; the text says what failed, and
  // with which code, whatever the code.
  if (code == kLoginFailed || code == kNotConnected) CheckErrorMessage(code);
  const std::string text = LastErrorText();
  const std::string coded = "Tagrelay Server ErrorCode :" + std::to_string(code);
  AddError(text.empty() ? coded : text + " (" + coded + ")");
  return 0;
}

// ------------------------------------------------------------ the worker

void JVQSBInterface::WorkerPass() {
  // The flags are read and changed under the lock; every server call runs
  // without it.
  auto linked = [this] {
    Guard g(lock_);
    return shouldBeConnected_ && isConnected_;
  };
  if (linked()) {
    if (static_cast<int>(*this) == kNotConnected) PutIsConnected(0);
    // Reads and clears the request in one step; one made after this point waits for the next pass.
    if (disconnectRequest_.exchange(0)) {
      CloseServerConnection();
      PutIsConnected(0);
    }
  }
  bool commit = false, connected = false;
  {
    // The request is taken and cleared under one lock, so a commit asked for later raises the flag
    // anew and is not lost.
    Guard g(lock_);
    commit = commitRequested_ != 0;
    commitRequested_ = 0;
    connected = isConnected_ != 0;
    // Offline there is nothing to send: the queue becomes audit, and commitReady_ releases the
    // caller waiting in TGR_Commit.
    if (commit && !connected) {
      for (auto& r : requests_) r->audit = 1;
      commitReady_ = 1;
    }
  }
  if (commit) {
    if (connected) ThreadCommit(false);
    // One job a pass, with a user's commit ahead of all reading.
    return;
  }
  if (linked()) {
    bool audits;
    {
      Guard g(lock_);
      audits = commitAuditsRequested_ != 0;
      commitAuditsRequested_ = 0;
    }
    // One branch a pass, audits first, then adds, deletes, changes and the project list; flags not
    // reached stay for later passes. Each poll flag is cleared before its read, so a change
    // reported during the read raises it again and is read next time.
    if (audits) {
      // Makes ThreadCommit read all tags once the audits are out, which ConnectSilent had put off.
      auditCommit_ = 1;
      ThreadCommit(true);
    } else if (pollAdded_.exchange(0)) {
      ReadChanges(1);
    } else if (pollDeleted_.exchange(0)) {
      ReadChanges(2);
    } else if (pollChanged_.exchange(0)) {
      ReadChanges(3);
    } else if (projectListWanted_.exchange(0)) {
      CServerNodeMap map;
      GetQSBProjectList(map, 4);
    }
    return;
  }
  bool close = false, connect = false;
  {
    Guard g(lock_);
    if (!shouldBeConnected_ && isConnected_) {
      isConnected_ = 0;
      close = true;
    }
    // Connects only when a link is wanted and missing, no NewConnect is running and the retry
    // pause is over.
    connect = shouldBeConnected_ && !isConnected_ && !newConnect_ && RetryAllowed();
  }
  if (close) CloseServerConnection();
  if (connect) ConnectSilent();
}

// ------------------------------------------------------------ alarm import

int JVQSBInterface::AI_ClearProjectList() {
  aiProjects_.clear();
  aiProjectCursor_ = 0;
  return 1;
}

int JVQSBInterface::AI_AddProject(const std::string& name, int16_t autoImport, int16_t stationNo, int16_t vntpServer) {
  auto p = std::make_unique<CAlarmImportProject>();
  p->name = name;
  p->autoImport = autoImport;
  p->stationNo = stationNo;
  p->vntpServer = vntpServer;
  // Duplicates are kept, and the list is read in the order of adding.
  aiProjects_.push_back(std::move(p));
  return 1;
}

int JVQSBInterface::AI_GetFirstProject(std::string& name, int16_t& autoImport, int16_t& stationNo,
                                       int16_t& vntpServer) {
  // Rewinds even when the list is empty, and leaves the rest to the Next method.
  aiProjectCursor_ = 0;
  if (aiProjects_.empty()) return 0;
  return AI_GetNextProject(name, autoImport, stationNo, vntpServer);
}

int JVQSBInterface::AI_GetNextProject(std::string& name, int16_t& autoImport, int16_t& stationNo,
                                      int16_t& vntpServer) {
  if (aiProjectCursor_ >= aiProjects_.size()) return 0;
  // The cursor is an index, so it stays usable when the vector grows: after the last project, one
  // added later is returned by the next call.
  const CAlarmImportProject& p = *aiProjects_[aiProjectCursor_++];
  name = p.name;
  autoImport = p.autoImport;
  stationNo = p.stationNo;
  vntpServer = p.vntpServer;
  return 1;
}

int JVQSBInterface::AI_ClearBlockList() {
  aiBlocks_.clear();
  return 1;
}

int JVQSBInterface::AI_AddBlock(int16_t number, const std::string& name) {
  aiBlocks_.emplace_back(number, name);
  return 1;
}

int JVQSBInterface::AI_ClearVNTPServerList() {
  aiServers_.clear();
  return 1;
}

int JVQSBInterface::AI_AddVNTPServer(int16_t number) {
  aiServers_.push_back(number);
  return 1;
}

int JVQSBInterface::AI_ClearAlarmList() {
  aiAlarms_.clear();
  aiAlarmCursor_ = aiAlarms_.end();
  return 1;
}

int JVQSBInterface::AI_AddAlarm(const CAlarmImportAlarm& alarm) {
  // A reading that has reached the end stays there when an alarm is added, and only
  // AI_GetFirstAlarm starts a new one. The list of projects differs in this.
  bool atEnd = aiAlarmCursor_ == aiAlarms_.end();
  // Filed by tag id, so a second alarm for the same tag replaces the first.
  aiAlarms_[alarm.tagId] = alarm;
  if (atEnd) aiAlarmCursor_ = aiAlarms_.end();
  return 1;
}

int JVQSBInterface::AI_GetFirstAlarm(CAlarmImportAlarm& alarm) {
  aiAlarmCursor_ = aiAlarms_.begin();
  if (aiAlarms_.empty()) return 0;
  return AI_GetNextAlarm(alarm);
}

int JVQSBInterface::AI_GetNextAlarm(CAlarmImportAlarm& alarm) {
  if (aiAlarmCursor_ == aiAlarms_.end()) return 0;
  alarm = aiAlarmCursor_->second;
  // Moves on after the copy, so the cursor names the next alarm to hand out or the end.
  ++aiAlarmCursor_;
  return 1;
}

int JVQSBInterface::AI_SetDefaultAlarmAttributes(const CAlarmImportAlarm& attributes) {
  // Copied field by field because only these attributes have defaults; the other fields of
  // aiDefault_, such as its tag id, keep their values.
  aiDefault_.alarmWhenOn = attributes.alarmWhenOn;
  aiDefault_.ioAckNotify = attributes.ioAckNotify;
  aiDefault_.reset = attributes.reset;
  aiDefault_.ioRemoteAck = attributes.ioRemoteAck;
  aiDefault_.alarmGroup = attributes.alarmGroup;
  aiDefault_.infoBlock = attributes.infoBlock;
  aiDefault_.ackRequired = attributes.ackRequired;
  aiDefault_.history = attributes.history;
  aiDefault_.toPrinter = attributes.toPrinter;
  return 1;
}

int JVQSBInterface::AI_GetDefaultAlarmAttributes(CAlarmImportAlarm& attributes) {
  // Hands out the whole record, including the fields the setter does not touch.
  attributes = aiDefault_;
  return 1;
}

int JVQSBInterface::AI_SetAlarmImportConfiguration(int16_t useAlarmStack) {
  aiUseAlarmStack_ = useAlarmStack;
  return 1;
}

int JVQSBInterface::AI_GetAlarmImportConfiguration(int16_t& useAlarmStack) {
  useAlarmStack = aiUseAlarmStack_;
  return 1;
}

int JVQSBInterface::AI_DoAlarmImport(int16_t) { return 0; }
