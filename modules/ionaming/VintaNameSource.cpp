#include "modules/ionaming/VintaNameSource.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "modules/namefiles/NmVinta.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"

namespace ionaming {

namespace {

// The PLC tool writes its name files in the OEM code page of the PC it runs
// on.
constexpr int kNameFileOemPage = CodePage::kDefaultOem;

std::string ToOem(const std::string& ansi) { return CodePage::AnsiToOem(ansi, kNameFileOemPage); }
std::string ToAnsi(const char* oem) { return CodePage::OemToAnsi(oem, kNameFileOemPage); }

// Printable ASCII reads the same in both pages: such a text crosses as it is.
bool IsPlainAscii(std::string_view text) {
  for (char c : text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

using StepFunction = int (*)(int, char*, char*);
// By Step: First, Next, Prev, Last, Curr.
constexpr StepFunction kIOSteps[] = {nmVintaIOFindFirst, nmVintaIOFindNext, nmVintaIOFindPrev,
                                     nmVintaIOFindLast, nmVintaIOFindCurr};
constexpr StepFunction kNameSteps[] = {nmVintaNameFindFirst, nmVintaNameFindNext, nmVintaNameFindPrev,
                                       nmVintaNameFindLast, nmVintaNameFindCurr};

}  // namespace

CVintaNameSource::CVintaNameSource(std::string path) : path_(std::move(path)) {
  const size_t slash = path_.rfind('/');
  leaf_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
  // The watch is set before the time is read, so no change falls between.
  watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch_ != -1 &&
      inotify_add_watch(watch_, folder.c_str(),
                        IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                            IN_DELETE_SELF | IN_MOVE_SELF) == -1) {
    close(watch_);
    watch_ = -1;
  }
  checkedAt_ = Clock::Get().NowMs();
  ReadModificationTime(modified_);
  handle_ = nmVintaOpen(path_.c_str());
}

CVintaNameSource::~CVintaNameSource() {
  if (handle_ != -1) nmVintaClose(handle_);
  if (watch_ != -1) close(watch_);
}

bool CVintaNameSource::MayHaveChanged() {
  if (watch_ == -1) return true;
  bool changed = false;
  alignas(inotify_event) char events[4096];
  for (;;) {
    const ssize_t n = read(watch_, events, sizeof events);
    if (n <= 0) {
      if (n == -1 && errno == EINTR) continue;
      // EAGAIN: nothing more is queued. Anything else: the watch cannot be
      // trusted any longer, and the time is read on every check.
      if (n == 0 || errno != EAGAIN) {
        close(watch_);
        watch_ = -1;
        return true;
      }
      break;
    }
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
      inotify_event event;
      std::memcpy(&event, events + at, sizeof event);
      const char* name = events + at + sizeof(inotify_event);
      // Changes to the folder itself, a lost queue, or the file's own name.
      if (event.len == 0 || (event.mask & IN_Q_OVERFLOW) || leaf_ == name) changed = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
    }
  }
  const uint32_t now = Clock::Get().NowMs();
  if (now - checkedAt_ >= kRecheckMs) changed = true;
  if (changed) checkedAt_ = now;
  return changed;
}

bool CVintaNameSource::ReadModificationTime(timespec& time) const {
  struct stat st {};
  if (stat(path_.c_str(), &st) != 0) return false;
  time = st.st_mtim;
  return true;
}

bool CVintaNameSource::CheckReopen() {
  if (handle_ == -1) return false;
  if (!MayHaveChanged()) return true;
  timespec now{};
  if (!ReadModificationTime(now)) {
    // The file is gone or out of reach: what the handle still holds is no
    // longer the file's content.
    nmVintaClose(handle_);
    handle_ = -1;
    return false;
  }
  if (now.tv_sec != modified_.tv_sec || now.tv_nsec != modified_.tv_nsec) {
    modified_ = now;
    nmVintaClose(handle_);
    handle_ = nmVintaOpen(path_.c_str());
  }
  return handle_ != -1;
}

template <size_t Size>
int CVintaNameSource::Lookup(int (*call)(int, const char*, char*), const std::string& in, std::string& out) {
  if (!CheckReopen()) return -1;
  char buffer[Size];
  std::string converted;
  const char* key = in.c_str();
  if (!IsPlainAscii(in)) {
    converted = ToOem(in);
    key = converted.c_str();
  }
  if (!call(handle_, key, buffer)) return 0;
  if (IsPlainAscii(buffer))
    out.assign(buffer);
  else
    out = ToAnsi(buffer);
  return 1;
}

int CVintaNameSource::IOToName(const std::string& io, std::string& name) {
  return Lookup<NM_VINTA_NAME_SIZE>(nmVintaIOToName, io, name);
}

int CVintaNameSource::NameToIO(const std::string& name, std::string& io) {
  return Lookup<NM_VINTA_IO_SIZE>(nmVintaNameToIO, name, io);
}

int CVintaNameSource::IOToComment(const std::string& io, std::string& comment) {
  return Lookup<NM_VINTA_COMMENT_SIZE>(nmVintaIOToComment, io, comment);
}

int CVintaNameSource::FindGE(Order order, const std::string& key, std::string& io, std::string& name) {
  if (!CheckReopen()) return -1;
  char ioOut[NM_VINTA_IO_SIZE], nameOut[NM_VINTA_NAME_SIZE];
  auto find = order == Order::IO ? nmVintaIOFindGE : nmVintaNameFindGE;
  if (!find(handle_, ToOem(key).c_str(), ioOut, nameOut)) return 0;
  io = ToAnsi(ioOut);
  name = ToAnsi(nameOut);
  return 1;
}

int CVintaNameSource::Find(Order order, Step step, std::string& io, std::string& name) {
  if (step == Step::First && !CheckReopen()) return -1;
  char ioOut[NM_VINTA_IO_SIZE], nameOut[NM_VINTA_NAME_SIZE];
  const StepFunction* steps = order == Order::IO ? kIOSteps : kNameSteps;
  if (!steps[static_cast<int>(step)](handle_, ioOut, nameOut)) return 0;
  io = ToAnsi(ioOut);
  name = ToAnsi(nameOut);
  return 1;
}

}  // namespace ionaming
