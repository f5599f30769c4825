/*
 * Answers look-ups and walks by passing them to the name-file library on one open handle,
 * converting keys to the OEM page and results back to ANSI. Look-ups, FindGE and the First step go
 * through CheckReopen, which may replace the handle or give it up; the other steps use the handle
 * as it stands. A handle of -1 marks the source as unusable, and nothing here opens it again.
 */
#include "modules/ionaming/VintaNameSource.h"

#include <sys/stat.h>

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
  // Bytes from 0x80 up fail the test whether char is signed (negative, so below 0x20) or unsigned
  // (above 0x7E). An empty text counts as plain.
  for (char c : text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

using StepFunction = int (*)(int, char*, char*);
// By Step: First, Next, Prev, Last, Curr.
constexpr StepFunction kIOSteps[] = {nmVintaIOFindFirst, nmVintaIOFindNext, nmVintaIOFindPrev,
                                     nmVintaIOFindLast, nmVintaIOFindCurr};
// Find indexes both tables with the value of Step, so their order must follow the enum: Prev is 2
// and picks nmVintaNameFindPrev.
constexpr StepFunction kNameSteps[] = {nmVintaNameFindFirst, nmVintaNameFindNext, nmVintaNameFindPrev,
                                       nmVintaNameFindLast, nmVintaNameFindCurr};

}  // namespace

CVintaNameSource::CVintaNameSource(std::string path) : path_(std::move(path)) {
  checkedAt_ = Clock::Get().NowMs();
  // The time is read before the file is opened: a save in between leaves an older time here, and a
  // later check reopens the file.
  ReadModificationTime(modified_);
  handle_ = nmVintaOpen(path_.c_str());
}

CVintaNameSource::~CVintaNameSource() {
  if (handle_ != -1) nmVintaClose(handle_);
}

// Asks by path, not by handle, so a file put in place of the old one is noticed too. On failure
// the output is untouched.
bool CVintaNameSource::ReadModificationTime(timespec& time) const {
  struct stat st {};
  if (stat(path_.c_str(), &st) != 0) return false;
  time = st.st_mtim;
  return true;
}

bool CVintaNameSource::CheckReopen() {
  if (handle_ == -1) return false;
  const uint32_t tick = Clock::Get().NowMs();
  // Unsigned subtraction survives the clock's wrap: from 0xFFFFFFF0 to 0x00000060 gives 112 ms, so
  // the time is read again.
  if (tick - checkedAt_ < kRecheckMs) return true;
  checkedAt_ = tick;
  timespec now{};
  if (!ReadModificationTime(now)) {
    // The file is gone or out of reach: what the handle still holds is no
    // longer the file's content.
    nmVintaClose(handle_);
    handle_ = -1;
    return false;
  }
  // Any difference counts, also an older time, as when a backup copy is restored.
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
  // Declared outside the branch because key may point into it until the library call returns.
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
  // A check in the middle of a walk could swap the handle between two steps.
  if (step == Step::First && !CheckReopen()) return -1;
  char ioOut[NM_VINTA_IO_SIZE], nameOut[NM_VINTA_NAME_SIZE];
  const StepFunction* steps = order == Order::IO ? kIOSteps : kNameSteps;
  if (!steps[static_cast<int>(step)](handle_, ioOut, nameOut)) return 0;
  io = ToAnsi(ioOut);
  name = ToAnsi(nameOut);
  return 1;
}

}  // namespace ionaming
