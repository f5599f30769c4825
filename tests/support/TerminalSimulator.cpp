/*
 * Plays the terminal's side of a serial or TCP link for tests, on a thread of its own. Opening a
 * port starts that thread, whose loop polls the descriptors, gathers bytes per connection and cuts
 * them into record frames, loader blocks or login messages. Frames and blocks are logged and then
 * answered from a script queue or, in project mode, by built-in replies; logins follow a fixed
 * sequence of steps. The test's calls and the loop share one mutex, which the loop releases while
 * it waits for input. With a line rate set, both directions are also held to the time a UART would
 * need.
 */
#include "support/TerminalSimulator.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>

#include "platform/Clock.h"

namespace {

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kEot = 0x04;
constexpr char kAck = 0x06;
constexpr char kNak = 0x15;

// The mask keeps two digits even when the caller adds to a sum: 0xFF + 1 gives "00".
std::string Hex2(unsigned value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

// The cast makes a byte such as 0x80 count as 128; a signed char would add -128 instead. The
// caller keeps `count` within the string.
unsigned Sum8(const std::string& bytes, size_t count) {
  unsigned sum = 0;
  for (size_t i = 0; i < count; ++i) sum += static_cast<uint8_t>(bytes[i]);
  return sum & 0xFF;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The two characters before ETX match the 8-bit sum of everything before.
bool SumMatches(const std::string& frame) {
  const size_t n = frame.size();
  // The shortest frame that can match has one summed byte, two digits and the end byte. A shorter
  // one would make n - 3 wrap around or leave nothing to sum.
  if (n < 4) return false;
  const int high = HexValue(frame[n - 3]);
  const int low = HexValue(frame[n - 2]);
  return high >= 0 && low >= 0 && static_cast<unsigned>(high * 16 + low) == Sum8(frame, n - 3);
}

// A range that runs past the end gives false, so callers can probe a frame without checking its
// length first.
bool AllDigits(const std::string& text, size_t from, size_t count) {
  if (from + count > text.size()) return false;
  for (size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// The sum covers the first three bytes. For ACK that is 0x06 + 0x30 + 0x31 = 0x67, so the six
// bytes are 06 '0' '1' '6' '7' 03.
std::string AnswerFrame(char answerByte) {
  std::string frame{answerByte, '0', '1'};
  frame += Hex2(Sum8(frame, 3));
  frame += kEtx;
  return frame;
}

// ReadLink reads until nothing is left while the mutex is held; on a blocking descriptor its last
// read would stall the loop and the test's calls with it.
void SetNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Binding to port 0 lets the system pick a free port, which getsockname then reads back for the
// caller. The socket is bound but not yet listening, so connects are refused until someone calls
// listen. The caller owns the descriptor.
int BindLoopback(uint16_t& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("simulator: no socket");
  int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    throw std::runtime_error("simulator: bind failed");
  }
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  SetNonBlocking(fd);
  return fd;
}

// Takes the descriptor by reference and sets it to -1, so a second call on the same variable does
// nothing.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

using SteadyClock = std::chrono::steady_clock;

// Lets a sibling hardware thread run while the terminal spins.
void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// The terminal keeps the line's time as a UART does, by its own clock, not
// by the system's wake-ups: a sleeping thread wakes up to a few hundred
// microseconds late on a busy machine, so the terminal sleeps only until
// that long before a due time and spins the rest.
constexpr auto kSpinLead = std::chrono::microseconds(300);

// A due time 1000 microseconds ahead is slept for 700 and spun for 300. A time already past, such
// as the zero time of a link that was not paced, returns at once.
void SpinUntil(SteadyClock::time_point at) {
  if (at - SteadyClock::now() > kSpinLead) std::this_thread::sleep_until(at - kSpinLead);
  while (SteadyClock::now() < at) CpuRelax();
}

}  // namespace

// One connection of the terminal: the pseudo-terminal, the transfer socket
// or the terminal-control socket.
struct TerminalSimulator::Link {
  enum class Kind { Pty, Transfer, Control };
  // The order in which a client's login messages must come. A new connection starts at Command;
  // once Done is reached, nothing more is answered on that connection.
  enum class LoginStep { Command, UserName, ResponseCommand, Digest, Done };

  Kind kind;
  int fd;
  // Bytes read but not yet consumed. An incomplete frame waits here until later reads bring the
  // rest.
  std::string input;
  // On a paced line: when the last byte of `input` has crossed the line;
  // the input is handled only then.
  SteadyClock::time_point handleAt{};
  // Login state of a control connection.
  LoginStep step = LoginStep::Command;
  std::string command;
  std::string userName;
  // Kept from the moment it is sent, because the expected digest is computed from it two messages
  // later.
  std::string challenge;

  // The link takes over the descriptor, so resetting the owning pointer is what closes a
  // connection.
  Link(Kind k, int f) : kind(k), fd(f) {}
  ~Link() { CloseFd(fd); }
};

// The width is the number of digits in a record number. Building and parsing records both depend
// on it, so it must match what the channel under test uses.
TerminalSimulator::TerminalSimulator(int recordNumberWidth) : recordNumberWidth_(recordNumberWidth) {}

TerminalSimulator::~TerminalSimulator() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  // Joined without the lock, because the loop needs the mutex to see stop_ and would otherwise
  // wait forever. The descriptors are closed only after this, when the loop can no longer use
  // them.
  if (thread_.joinable()) thread_.join();
  pty_.reset();
  transfer_.reset();
  control_.reset();
  CloseFd(ptySlaveHold_);
  CloseFd(transferListen_);
  CloseFd(transferFiller_);
  CloseFd(controlListen_);
}

// The Open methods call this with mutex_ held, so the new thread blocks at its first lock until
// the opener has finished its setup. Ports opened later share the thread already running.
void TerminalSimulator::Start() {
  if (running_) return;
  running_ = true;
  thread_ = std::thread([this] { Run(); });
}

std::string TerminalSimulator::OpenPseudoTerminal() {
  std::lock_guard<std::mutex> lock(mutex_);
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    throw std::runtime_error("simulator: no pseudo-terminal");
  }
  // Copied at once, because ptsname returns a buffer that a later call may overwrite.
  const std::string slave = ::ptsname(master);
  // The simulator holds the slave side open so that the pair lives while
  // the channel under test closes and reopens it, and keeps it raw (no echo
  // of what the terminal sends).
  ptySlaveHold_ = ::open(slave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios tio {};
  ::tcgetattr(ptySlaveHold_, &tio);
  ::cfmakeraw(&tio);
  ::tcsetattr(ptySlaveHold_, TCSANOW, &tio);
  SetNonBlocking(master);
  // From here the link owns the master side; the slave side stays in ptySlaveHold_ until the
  // destructor.
  pty_ = std::make_unique<Link>(Link::Kind::Pty, master);
  Start();
  return slave;
}

// With listenNow false the port number is already known to the test but connects are refused. The
// loop starts listening later, after an accepted SWITCH_TO_TR login and its configured delay.
uint16_t TerminalSimulator::OpenTransferPort(bool listenNow) {
  std::lock_guard<std::mutex> lock(mutex_);
  uint16_t port = 0;
  transferListen_ = BindLoopback(port);
  if (listenNow) {
    ::listen(transferListen_, 4);
    transferListening_ = true;
  }
  Start();
  return port;
}

uint16_t TerminalSimulator::OpenHangingTransferPort() {
  std::lock_guard<std::mutex> lock(mutex_);
  uint16_t port = 0;
  transferListen_ = BindLoopback(port);
  // A queue of no waiting connects, filled by one that is never taken:
  // the system drops every further connect attempt.
  ::listen(transferListen_, 0);
  // This connect completes although nobody accepts it: the system finishes the handshake by itself
  // and puts the connection in the queue.
  transferFiller_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  ::connect(transferFiller_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  // Not listening as far as the loop is concerned: nothing is accepted.
  transferListening_ = false;
  Start();
  return port;
}

uint16_t TerminalSimulator::OpenControlPort(const LoginConfig& config) {
  std::lock_guard<std::mutex> lock(mutex_);
  login_ = config;
  uint16_t port = 0;
  controlListen_ = BindLoopback(port);
  ::listen(controlListen_, 4);
  Start();
  return port;
}

// ---------------------------------------------------------------------------
// Script

void TerminalSimulator::SetMode(Mode mode) {
  std::lock_guard<std::mutex> lock(mutex_);
  mode_ = mode;
}

// The replies are used up in order, one for a readable frame that project mode does not answer
// itself. The empty frame in an entry means that its reply kind decides what is sent.
void TerminalSimulator::QueueReplies(const std::vector<Reply>& replies) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Reply reply : replies) replies_.push_back({reply, {}});
}

// Queues just the refusals; the answer after them comes from whatever is queued next, or from the
// default reply. The count must not be negative, since the cast would turn it into a huge size.
void TerminalSimulator::RefuseThenAcknowledge(int refusals) {
  QueueReplies(std::vector<Reply>(static_cast<size_t>(refusals), Reply::Nak));
}

// The given bytes replace the normal answer. In the loader such an entry does not count as an
// acceptance, although its reply kind is Ack.
void TerminalSimulator::QueueReplyFrame(const std::string& frame) {
  std::lock_guard<std::mutex> lock(mutex_);
  replies_.push_back({Reply::Ack, frame});
}

// Only queues the frames. The loop sends the first on its next turn and holds the others back
// until the one before is acknowledged.
void TerminalSimulator::SendFrames(const std::vector<std::string>& frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const std::string& frame : frames) outgoing_.push_back(frame);
}

// With a number width of 4, kind "DR", number 0 and body "AB" give STX, "01", "0000", "DR", "002",
// "AB", the sum "CE" and ETX. A bad checksum is the right one plus one, here "CF". The length
// field has room for bodies of up to 999 bytes.
std::string TerminalSimulator::BuildRecord(const std::string& kindName, int recordNumber, const std::string& body,
                                           bool badChecksum) const {
  char header[32];
  std::snprintf(header, sizeof header, "%c01%0*d%.2s%03zu", kStx, recordNumberWidth_, recordNumber,
                kindName.c_str(), body.size());
  std::string frame = header + body;
  frame += Hex2(Sum8(frame, frame.size()) + (badChecksum ? 1 : 0));
  frame += kEtx;
  return frame;
}

// Works from the low bit up and takes the running value, so the CRC of an image can be carried on
// from block to block. Starting at 0, the single byte 0x01 gives 0xC0C1.
uint16_t TerminalSimulator::Crc16Arc(uint16_t crc, const std::string& bytes) {
  for (char c : bytes) {
    crc ^= static_cast<uint8_t>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  }
  return crc;
}

std::string TerminalSimulator::Unescape(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t c = static_cast<uint8_t>(bytes[i]);
    // 0x80 is the escape byte: 80 79 stands for 0x80 itself, and 80 83 for 0x03. An escape byte at
    // the very end has no partner and is copied as it is.
    if (c == 0x80 && i + 1 < bytes.size()) {
      const uint8_t next = static_cast<uint8_t>(bytes[++i]);
      out += next == 'y' ? static_cast<char>(0x80) : static_cast<char>(next - 0x80);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// What arrived

std::vector<TerminalSimulator::Entry> TerminalSimulator::GetReceived() const {
  // Returns a copy, so the test can walk through it while the loop goes on logging.
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

std::vector<TerminalSimulator::Entry> TerminalSimulator::GetRecords() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Entry> records;
  for (const Entry& entry : received_) {
    // Record is set only when header, length and checksum are all right, so refused records are
    // missing here but present in GetReceived.
    if (entry.form == Entry::Form::Record) records.push_back(entry);
  }
  return records;
}

size_t TerminalSimulator::GetReceivedCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_.size();
}

// Waiting releases the mutex, which lets the loop log meanwhile. The count is the total since the
// last clear, not the number of new entries: with three logged, waiting for one more means passing
// 4. Returns false if the time runs out first.
bool TerminalSimulator::WaitForReceived(size_t count, int timeoutMs) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return received_.size() >= count; });
}

void TerminalSimulator::ClearReceived() {
  std::lock_guard<std::mutex> lock(mutex_);
  received_.clear();
}

std::vector<TerminalSimulator::LoginEvent> TerminalSimulator::GetLogins() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return logins_;
}

bool TerminalSimulator::WaitForLogins(size_t count, int timeoutMs) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return logins_.size() >= count; });
}

// Counts the frames refused with NAK. The timed repeat of a cut frame is not included.
int TerminalSimulator::GetResends() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return resends_;
}

// Includes the frame already sent but not yet acknowledged, because a frame leaves the queue only
// on its ACK.
size_t TerminalSimulator::GetPendingOutgoing() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return outgoing_.size();
}

// ---------------------------------------------------------------------------
// The terminal's loop

void TerminalSimulator::WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a closed peer into an error return; a SIGPIPE would end the test process.
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == ENOTSOCK) {
      // A pseudo-terminal is not a socket, so send fails with ENOTSOCK and the bytes go out
      // through write. In both branches a full buffer is waited on for up to 5 ms and tried again,
      // while other errors drop the rest.
      const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (w > 0) {
        done += static_cast<size_t>(w);
      } else if (w < 0 && errno != EAGAIN && errno != EINTR) {
        return;
      } else {
        pollfd entry{fd, POLLOUT, 0};
        ::poll(&entry, 1, 5);
      }
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd entry{fd, POLLOUT, 0};
      ::poll(&entry, 1, 5);
    } else {
      return;
    }
  }
}

// The caller holds mutex_. All waiters are woken because waits for frames and waits for logins
// share the condition variable with different conditions.
void TerminalSimulator::Log(Entry entry) {
  entry.at = std::chrono::steady_clock::now();
  received_.push_back(std::move(entry));
  changed_.notify_all();
}

TerminalSimulator::ScriptedReply TerminalSimulator::NextReply() {
  // An empty script gives a default-built reply, so a test need not queue one for each frame.
  if (replies_.empty()) return {};
  ScriptedReply reply = replies_.front();
  replies_.pop_front();
  return reply;
}

// A rate of 0 turns pacing off, and LineTime must not be called then, because it divides by the
// rate.
void TerminalSimulator::SetLineRate(uint32_t baud) {
  std::lock_guard<std::mutex> lock(mutex_);
  lineRate_ = baud;
}

// Ten bits a byte, in microseconds and rounded down: 100 bytes at 115200 baud take 8680.
std::chrono::microseconds TerminalSimulator::LineTime(size_t bytes) const {
  return std::chrono::microseconds(bytes * 10'000'000 / lineRate_);
}

// A reply starts where the request ended, even if that moment has passed. If the thread runs 200
// microseconds late, a six-byte answer at 115200 baud is still due 520 microseconds after the
// request's last byte. A frame the terminal sends unasked cannot start before now.
std::chrono::steady_clock::time_point TerminalSimulator::LineStart() const {
  return replying_ ? lineFreeAt_ : std::max(lineFreeAt_, SteadyClock::now());
}

void TerminalSimulator::WriteOnLine(Link& link, const std::string& bytes) {
  if (lineRate_ == 0) {
    if (!bytes.empty()) WriteAll(link.fd, bytes);
    return;
  }
  // A virtual UART: the bytes go out right behind what the line carried
  // before (a late turn of this thread delays nothing), and reach the PC
  // when the last of them has crossed the line. They go in one write then:
  // every write to a pseudo-terminal costs a hop through the system's
  // workers, which no serial line has, and the PC acts on a frame only at
  // its last byte.
  lineFreeAt_ = LineStart() + LineTime(bytes.size());
  SpinUntil(lineFreeAt_);
  WriteAll(link.fd, bytes);
}

// `loaderByte` picks the one-byte answers of the loader instead of six-byte answer frames.
void TerminalSimulator::Answer(Link& link, const ScriptedReply& scripted, bool loaderByte) {
  if (!scripted.frame.empty()) {
    // Goes straight to the descriptor, so a scripted frame is not paced and takes no time on the
    // line.
    WriteAll(link.fd, scripted.frame);
    return;
  }
  std::string bytes;
  switch (scripted.reply) {
    case Reply::Ack: bytes = loaderByte ? std::string(1, kAck) : AnswerFrame(kAck); break;
    case Reply::Nak: bytes = loaderByte ? std::string(1, kNak) : AnswerFrame(kNak); break;
    case Reply::Silent: break;
    case Reply::BadChecksum:
      // "00" stands where the right sum of this answer would be "67". A one-byte answer has no
      // sum, so the loader case sends a byte that is none of ACK, NAK and EOT.
      bytes = loaderByte ? std::string(1, '\x7F') : std::string{kAck, '0', '1', '0', '0', kEtx};
      break;
    case Reply::UnknownKind: bytes = BuildRecord("ZZ", 0, ""); break;
    case Reply::CutShort: bytes = std::string{kAck, '0'}; break;
    case Reply::Eot: bytes = loaderByte ? std::string(1, kEot) : AnswerFrame(kEot); break;
  }
  WriteOnLine(link, bytes);
}

void TerminalSimulator::SendNextOutgoing(Link& link) {
  // The signed difference stays right when the millisecond count wraps: with a due time of
  // 0xFFFFFFF0 and a present time of 5 it is 21, so the repeat is due.
  if (awaitingAnswer_ && repeatPending_ && !outgoing_.empty() &&
      static_cast<int32_t>(Clock::Get().NowMs() - repeatAtMs_) >= 0) {
    // No answer to the cut frame: the terminal sends it again whole.
    repeatPending_ = false;
    WriteOnLine(link, outgoing_.front());
    return;
  }
  if (awaitingAnswer_ || outgoing_.empty()) return;
  // Copied but left in the queue, so that a NAK or the timed repeat can send it whole again.
  std::string frame = outgoing_.front();
  if (cutFrame_ == 0) {
    // The line loses the second half of this frame.
    frame = frame.substr(0, frame.size() / 2);
    repeatPending_ = true;
    repeatAtMs_ = Clock::Get().NowMs() + kRepeatAfterMs;
  }
  // Counts down the frames to let through first: with 2, two sends go out whole and the third is
  // cut. Going below 0 wraps to the largest value, which means no cut. A resend after a NAK counts
  // as a send too.
  if (cutFrame_ != static_cast<size_t>(-1)) --cutFrame_;
  WriteOnLine(link, frame);
  awaitingAnswer_ = true;
}

// From now on the built-in project answers are tried first, and the script serves the records they
// leave alone.
void TerminalSimulator::PlayProjectTerminal(const ProjectTerminal& terminal) {
  std::lock_guard<std::mutex> lock(mutex_);
  projectMode_ = true;
  project_ = terminal;
}

size_t TerminalSimulator::GetKeptRecordCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return kept_.size();
}

std::vector<TerminalSimulator::KeptRecord> TerminalSimulator::GetKeptRecords() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return kept_;
}

// Changes the first match in the first record that has one, then stops. The new text may differ in
// length, because length and checksum are worked out afresh when the record is played back.
bool TerminalSimulator::ReplaceInKeptRecords(const std::string& from, const std::string& to) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (KeptRecord& record : kept_) {
    const size_t at = record.body.find(from);
    if (at == std::string::npos) continue;
    record.body.replace(at, from.size(), to);
    return true;
  }
  return false;
}

void TerminalSimulator::CutPlaybackFrame(size_t n) {
  std::lock_guard<std::mutex> lock(mutex_);
  cutFrame_ = n;
}

// Returns true when the record has been answered here. False leaves the answer to the script, even
// if the record was stored on the way.
bool TerminalSimulator::AnswerProjectRecord(Link& link, const Entry& entry) {
  const std::string& kind = entry.kindName;
  if (kind == "VQ") {
    WriteOnLine(link, BuildRecord("VQ", 0, project_.name + '\n' + project_.version + '\n'));
    return true;
  }
  if (kind == "DD" && !project_.driverReport.empty()) {
    WriteOnLine(link, BuildRecord("DR", 0, project_.driverReport));
    return true;
  }
  if (kind == "DL" && !keeping_) {
    // Outside a send's records "DL" is the header of a driver image: the
    // image follows in the loader's blocks, and after its closing block the
    // records go on.
    WriteOnLine(link, AnswerFrame(kAck));
    mode_ = Mode::Loader;
    return true;
  }
  // Starts a new send and forgets the records of the last one. "PM" itself is not stored.
  if (kind == "PM") {
    keeping_ = true;
    kept_.clear();
  } else if (kind == "JV") {
    WriteOnLine(link, AnswerFrame(kAck));
    // The playback is a "PR" record, the stored records in the order they came, and an EOT frame
    // to close. They go through the queue, so each waits for the ACK of the one before.
    outgoing_.push_back(BuildRecord("PR", 0, std::to_string(project_.projectSize) + "\n0\n0\n0\n0\n"));
    for (const KeptRecord& record : kept_) outgoing_.push_back(BuildRecord(record.kindName, record.number, record.body));
    outgoing_.push_back(AnswerFrame(kEot));
    SendNextOutgoing(link);
    return true;
  } else if (keeping_ && kind != "ET" && kind != "ER") {
    kept_.push_back({kind, entry.recordNumber, entry.body});
  }
  return false;
}

// Takes complete frames off the front of the input and leaves an unfinished one for the next read.
// Answers from the PC move the outgoing queue along; frames starting with STX are logged and
// answered.
void TerminalSimulator::HandleRecordStream(Link& link) {
  std::string& in = link.input;
  for (;;) {
    // Bytes before a frame start are line noise; they are dropped.
    size_t start = 0;
    while (start < in.size() && in[start] != kStx && in[start] != kAck && in[start] != kNak && in[start] != kEot) {
      ++start;
    }
    in.erase(0, start);
    if (in.empty()) return;

    if (in[0] != kStx) {
      // An answer frame: six bytes.
      if (in.size() < 6) return;
      Entry entry;
      entry.form = Entry::Form::Answer;
      entry.frame = in.substr(0, 6);
      in.erase(0, 6);
      entry.kindName = entry.frame[0] == kAck ? "ACK" : entry.frame[0] == kNak ? "NAK" : "EOT";
      entry.checksumOk = entry.frame[5] == kEtx && SumMatches(entry.frame);
      if (AllDigits(entry.frame, 1, 2)) entry.aField = std::atoi(entry.frame.substr(1, 2).c_str());
      // An ACK must have a right checksum to release the frame that waits for it. A NAK is taken
      // whatever its checksum says, since it only causes a repeat.
      const bool ack = entry.checksumOk && entry.frame[0] == kAck;
      const bool nak = entry.frame[0] == kNak;
      // An EOT from the PC ends the send, so later records are no longer stored.
      if (entry.frame[0] == kEot) keeping_ = false;
      Log(std::move(entry));
      // An answer that comes while no frame is outstanding is logged and has no other effect.
      if (awaitingAnswer_ && (ack || nak)) {
        awaitingAnswer_ = false;
        repeatPending_ = false;
        if (ack) {
          outgoing_.pop_front();
        } else {
          ++resends_;
        }
        // Sends the next frame after an ACK and the same one again after a NAK, without waiting
        // for the loop's next turn.
        SendNextOutgoing(link);
      }
      continue;
    }

    // The first ETX ends the frame, so a body cannot carry a plain 0x03 byte.
    const size_t end = in.find(kEtx);
    if (end == std::string::npos) return;  // the rest has not come yet
    Entry entry;
    entry.frame = in.substr(0, end + 1);
    in.erase(0, end + 1);
    const std::string& frame = entry.frame;
    entry.checksumOk = frame.size() >= 6 && SumMatches(frame);
    // With a number width of 4 this is 12 bytes. Two checksum digits and ETX follow the body,
    // hence the 3 added or taken off below.
    const size_t header = 1 + 2 + static_cast<size_t>(recordNumberWidth_) + 2 + 3;
    const bool headerShape = frame.size() >= header + 3 && AllDigits(frame, 1, 2) &&
                             AllDigits(frame, 3, static_cast<size_t>(recordNumberWidth_)) &&
                             AllDigits(frame, header - 3, 3);
    const size_t bodyLength = headerShape ? std::strtoul(frame.substr(header - 3, 3).c_str(), nullptr, 10) : 0;
    // The length field must agree with the real size: a 17-byte frame with a 12-byte header has to
    // say "002". The subtraction cannot wrap, because headerShape has already required header + 3
    // bytes.
    if (mode_ == Mode::Records && headerShape && bodyLength == frame.size() - header - 3) {
      entry.form = entry.checksumOk ? Entry::Form::Record : Entry::Form::Invalid;
      entry.aField = std::atoi(frame.substr(1, 2).c_str());
      entry.recordNumber = std::atoi(frame.substr(3, static_cast<size_t>(recordNumberWidth_)).c_str());
      entry.kindName = frame.substr(3 + static_cast<size_t>(recordNumberWidth_), 2);
      entry.body = frame.substr(header, bodyLength);
    } else if (mode_ == Mode::RawFrames && frame.size() >= 4) {
      entry.form = entry.checksumOk ? Entry::Form::RawFrame : Entry::Form::Invalid;
      entry.body = frame.substr(1, frame.size() - 4);
    } else {
      // Also reached by a frame whose sum is right but whose header or length is not; it is logged
      // as having a bad checksum and refused.
      entry.form = Entry::Form::Invalid;
      entry.checksumOk = false;
    }
    const bool good = entry.form != Entry::Form::Invalid;
    if (good && projectMode_ && entry.form == Entry::Form::Record && AnswerProjectRecord(link, entry)) {
      Log(std::move(entry));
      // The first block may have come in the same read as the "DL" record, so the remaining input
      // goes to the loader parser at once.
      if (mode_ == Mode::Loader) return HandleLoaderStream(link);
      continue;
    }
    Log(std::move(entry));
    // A frame the terminal cannot read is refused; a good one is answered by
    // the script.
    Answer(link, good ? NextReply() : ScriptedReply{Reply::Nak, {}}, false);
  }
}

// A block is STX, three address bytes, a length byte, the data, ETX and two CRC bytes, so length +
// 8 in all. With two data bytes that makes 10, with ETX at index 7 and the CRC at 8 and 9. The
// length byte finds the end, so the data may hold any value.
void TerminalSimulator::HandleLoaderStream(Link& link) {
  std::string& in = link.input;
  for (;;) {
    size_t start = in.find(kStx);
    if (start == std::string::npos) {
      in.clear();
      return;
    }
    in.erase(0, start);
    if (in.size() < 5) return;
    const size_t length = static_cast<uint8_t>(in[4]);
    if (in.size() < length + 8) return;
    Entry entry;
    entry.form = Entry::Form::BinaryBlock;
    entry.frame = in.substr(0, length + 8);
    in.erase(0, length + 8);
    const std::string& frame = entry.frame;
    entry.address = (static_cast<uint32_t>(static_cast<uint8_t>(frame[1])) << 16) |
                    (static_cast<uint32_t>(static_cast<uint8_t>(frame[2])) << 8) | static_cast<uint8_t>(frame[3]);
    entry.body = frame.substr(5, length);
    // Covers address, length and data but neither STX nor ETX: six bytes for a block with two data
    // bytes. The CRC is sent high byte first.
    const uint16_t crc = Crc16Arc(0, frame.substr(1, length + 4));
    const uint16_t sent = static_cast<uint16_t>((static_cast<uint8_t>(frame[6 + length]) << 8) |
                                                static_cast<uint8_t>(frame[7 + length]));
    entry.checksumOk = frame[5 + length] == kEtx && crc == sent;
    const bool good = entry.checksumOk;
    // This address marks the closing block, whose data is not counted into the image.
    const bool closing = entry.address == 0xFFFFFF;
    // Copied because the entry is moved into the log before the data is added to the image CRC.
    const std::string data = entry.body;
    Log(std::move(entry));
    if (!good) {
      Answer(link, {Reply::Nak, {}}, true);
      continue;
    }
    const ScriptedReply reply = NextReply();
    // Only an accepted block is part of the image.
    if (!closing && reply.reply == Reply::Ack && reply.frame.empty()) imageCrc_ = Crc16Arc(imageCrc_, data);
    Answer(link, reply, true);
    if (closing && reply.reply == Reply::Ack && reply.frame.empty()) {
      // The loader reports the CRC of the whole image, high byte first.
      WriteAll(link.fd, std::string{static_cast<char>(imageCrc_ >> 8), static_cast<char>(imageCrc_ & 0xFF)});
      // The next image starts from zero again.
      imageCrc_ = 0;
      mode_ = Mode::Records;
    }
  }
}

// "CMD:" and "ADATA:" messages end at a line feed, while "RDATA:" carries a two-byte length and
// raw bytes that may include line feeds. An unfinished message stays in the input until more
// arrives; a complete one must fit the current step.
void TerminalSimulator::HandleControlStream(Link& link) {
  std::string& in = link.input;
  // Ends the login without a word: the connection stays open, but the client gets no further
  // answer.
  auto fail = [&] {
    link.step = Link::LoginStep::Done;
    in.clear();
  };
  for (;;) {
    if (link.step == Link::LoginStep::Done || in.empty()) return;
    const size_t colon = in.find(':');
    if (colon == std::string::npos) {
      // The longest tags have six characters with their colon, so six bytes without a colon cannot
      // begin a valid message.
      if (in.size() >= 6) fail();
      return;
    }
    const std::string tag = in.substr(0, colon + 1);
    std::string data;
    if (tag == "RDATA:") {
      if (in.size() < colon + 3) return;
      // High byte first, right behind the colon at index 5. A length of 00 10 means 16 bytes, so
      // the message is complete at 24.
      const size_t length = (static_cast<size_t>(static_cast<uint8_t>(in[6])) << 8) | static_cast<uint8_t>(in[7]);
      if (in.size() < 8 + length) return;
      data = in.substr(8, length);
      in.erase(0, 8 + length);
    } else if (tag == "ADATA:" || tag == "CMD:") {
      const size_t lf = in.find('\n', colon);
      if (lf == std::string::npos) return;
      data = in.substr(colon + 1, lf - colon - 1);
      in.erase(0, lf + 1);
    } else {
      fail();
      return;
    }

    switch (link.step) {
      case Link::LoginStep::Command:
        if (tag != "CMD:" || (data != "SWITCH_TO_TR" && data != "SWITCH_TO_RUN")) return fail();
        link.command = data;
        link.step = Link::LoginStep::UserName;
        break;
      case Link::LoginStep::UserName: {
        if (tag != "ADATA:") return fail();
        link.userName = data;
        // Accepts before a challenge has been sent, to show how the client takes an answer that
        // comes too early. The login is logged as failed.
        if (login_.outOfOrder) {
          WriteAll(link.fd, "CMD:ACCEPT\n");
          logins_.push_back({link.command, data, false, "out of order"});
          changed_.notify_all();
          return fail();
        }
        if (login_.unknownCommand) {
          WriteAll(link.fd, "CMD:HELLO\n");
          logins_.push_back({link.command, data, false, "unknown command"});
          changed_.notify_all();
          return fail();
        }
        static std::mt19937 random(std::random_device{}());
        link.challenge.clear();
        for (size_t i = 0; i < login_.challengeLength; ++i) link.challenge += static_cast<char>(random() & 0xFF);
        std::string frame = "CMD:CHALLENGE\nRDATA:";
        // The length goes out in two bytes, so the configured challenge must not be longer than
        // 65535.
        frame += static_cast<char>(link.challenge.size() >> 8);
        frame += static_cast<char>(link.challenge.size() & 0xFF);
        frame += link.challenge;
        WriteAll(link.fd, frame);
        link.step = Link::LoginStep::ResponseCommand;
        break;
      }
      case Link::LoginStep::ResponseCommand:
        if (tag != "CMD:" || data != "RESPONSE") return fail();
        link.step = Link::LoginStep::Digest;
        break;
      case Link::LoginStep::Digest: {
        if (tag != "RDATA:") return fail();
        // MD5 over the challenge followed by the password, compared as 16 raw bytes and not as hex
        // text.
        const QByteArray expected =
            QCryptographicHash::hash(QByteArray::fromStdString(link.challenge + login_.password),
                                     QCryptographicHash::Md5);
        std::string reason;
        // The first mismatch gives the reason, so a wrong name together with a wrong password is
        // reported as USERNAME.
        if (link.userName != login_.userName) {
          reason = "USERNAME";
        } else if (data != expected.toStdString()) {
          reason = "PASSWORD";
        } else if (login_.refuseRunModeSwitch && link.command == "SWITCH_TO_TR") {
          reason = "RUNMODE";
        }
        if (login_.endlessReason) {
          // Sent even when the login data is right. No line feed follows the 8000 characters, so a
          // client that reads up to the end of the line does not find it.
          WriteAll(link.fd, "CMD:REJECT\nADATA:" + std::string(8000, 'x'));
          reason = "endless";
        } else if (reason.empty()) {
          WriteAll(link.fd, "CMD:ACCEPT\n");
          if (link.command == "SWITCH_TO_TR" && transferListen_ >= 0 && !transferListening_) {
            // Only noted here; the loop opens the port when the delay is over, so the client can
            // meet refused connects until then.
            transferOpenPending_ = true;
            transferOpenAtMs_ = Clock::Get().NowMs() + login_.transferPortDelayMs;
          }
        } else {
          WriteAll(link.fd, "CMD:REJECT\nADATA:" + reason + "\n");
        }
        logins_.push_back({link.command, link.userName, reason.empty(), reason});
        changed_.notify_all();
        link.step = Link::LoginStep::Done;
        return;
      }
      case Link::LoginStep::Done:
        return;
    }
  }
}

void TerminalSimulator::HandleInput(Link& link) {
  if (link.kind == Link::Kind::Control) {
    HandleControlStream(link);
  } else if (mode_ == Mode::Loader) {
    HandleLoaderStream(link);
  } else {
    HandleRecordStream(link);
  }
}

// Reads until the descriptor has nothing more, then handles what is due. It may destroy the link
// when the peer has closed, which is why it takes the owning pointer.
void TerminalSimulator::ReadLink(std::unique_ptr<Link>& link) {
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(link->fd, chunk, sizeof chunk);
    if (n > 0) {
      link->input.append(chunk, static_cast<size_t>(n));
      if (lineRate_ != 0) {
        // Ten bits a byte, behind what the line carried before.
        lineFreeAt_ = std::max(lineFreeAt_, SteadyClock::now()) + LineTime(static_cast<size_t>(n));
        // Holds for the whole input: bytes that arrive later also put off the ones already
        // waiting.
        link->handleAt = lineFreeAt_;
      }
      continue;
    }
    // A socket whose peer closed goes; the pseudo-terminal stays (its slave
    // side is closed and opened again by the channel under test).
    if (n == 0 && link->kind != Link::Kind::Pty) {
      // The last bytes of a closed connection are still handled in their due time before the link
      // goes.
      SpinUntil(link->handleAt);
      HandleDueInput(*link);
      link.reset();
      return;
    }
    break;
  }
  HandleDueInput(*link);
}

// Called after a read and also on each turn of the loop, because paced input falls due without new
// bytes arriving to announce it.
void TerminalSimulator::HandleDueInput(Link& link) {
  if (link.input.empty()) return;
  if (lineRate_ != 0) {
    // Only what has crossed the line is read; the answer to it then starts
    // right behind its last byte.
    if (SteadyClock::now() < link.handleAt) return;
    replying_ = true;
  }
  HandleInput(link);
  // Frames sent outside a reply must start from the present time again, see LineStart.
  replying_ = false;
}

void TerminalSimulator::Accept(int listenFd, std::unique_ptr<Link>& link, bool control) {
  const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return;
  // A terminal answers a frame as soon as it has it, in writes of its own
  // (the answer to "JV" and the first record behind it).
  int noDelay = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
  // A new connection takes the place of the old one of its kind, which is closed by this
  // assignment.
  link = std::make_unique<Link>(control ? Link::Kind::Control : Link::Kind::Transfer, fd);
}

void TerminalSimulator::WaitForInput(std::vector<pollfd>& fds, SteadyClock::time_point due) const {
  const auto now = SteadyClock::now();
  // When it returns without polling, the result flags are still zero, so the loop skips the
  // descriptors for this turn and goes on to the input that is due.
  if (now >= due) return;
  // Input wakes the terminal at once; the wait is short, so that the loop
  // sees the script's changes and Stop. Close before input falls due it
  // spins on the clock alone: a spin on the descriptors would contend with
  // the very system work that carries the bytes to it.
  if (due - now <= kSpinLead) return SpinUntil(due);
  // At most 2 ms, and it ends ahead of the due time by the spin lead: input due in 1500
  // microseconds gives a wait of 1200.
  const auto left = std::min<SteadyClock::duration>(std::chrono::milliseconds(2), due - kSpinLead - now);
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  const timespec wait{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  ::ppoll(fds.data(), fds.size(), &wait, nullptr);
}

// Each turn has three parts: under the lock it sends what is ready and collects the descriptors,
// without the lock it waits, and under the lock again it reads and answers. The test's calls get
// in during the wait.
void TerminalSimulator::Run() {
  // Wake-ups before a due time come without the system's default slack.
  ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  for (;;) {
    std::vector<pollfd> fds;
    auto due = SteadyClock::time_point::max();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) return;
      if (transferOpenPending_ && static_cast<int32_t>(Clock::Get().NowMs() - transferOpenAtMs_) >= 0) {
        ::listen(transferListen_, 4);
        transferListening_ = true;
        transferOpenPending_ = false;
      }
      // Outgoing frames go to the pseudo-terminal if there is one, otherwise to the transfer
      // connection.
      Link* recordLink = pty_ ? pty_.get() : transfer_.get();
      if (recordLink) SendNextOutgoing(*recordLink);
      for (Link* link : {pty_.get(), transfer_.get(), control_.get()}) {
        if (!link) continue;
        fds.push_back({link->fd, POLLIN, 0});
        if (lineRate_ != 0 && !link->input.empty()) due = std::min(due, link->handleAt);
      }
      // The hanging port is left out here, since taking its waiting connection would free the
      // queue.
      if (transferListening_) fds.push_back({transferListen_, POLLIN, 0});
      if (controlListen_ >= 0) fds.push_back({controlListen_, POLLIN, 0});
    }
    WaitForInput(fds, due);
    std::lock_guard<std::mutex> lock(mutex_);
    // Links may have changed since the list was made, so an entry is matched against the present
    // descriptors, and one that fits none is passed over.
    for (const pollfd& entry : fds) {
      // Hang-ups and errors lead to a read as well, because that is where a closed connection is
      // noticed and dropped.
      if (!(entry.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      if (entry.fd == transferListen_) {
        Accept(transferListen_, transfer_, false);
      } else if (entry.fd == controlListen_) {
        Accept(controlListen_, control_, true);
      } else if (pty_ && entry.fd == pty_->fd) {
        ReadLink(pty_);
      } else if (transfer_ && entry.fd == transfer_->fd) {
        ReadLink(transfer_);
      } else if (control_ && entry.fd == control_->fd) {
        ReadLink(control_);
      }
    }
    // Input that has crossed the paced line meanwhile.
    for (Link* link : {pty_.get(), transfer_.get(), control_.get()}) {
      if (link) HandleDueInput(*link);
    }
  }
}
