/*
 * Runs one non-blocking socket at a time, first for an optional tagged-frame login, then for the
 * raw bytes of the transfer. Open stores the address, ports and credentials, and Close uses them
 * again to log in for the switch back to run mode. TCPFrame moves its bytes through SendAll,
 * RecvByte and RecvExact, while Read and ReadUntil run CollectBytes; both routes draw on TakeByte
 * and so share one receive buffer. The cause of a failed network step is kept in lastError_, and
 * Open's retry loop decides by it whether to connect again.
 */
#include "comm/CTCPTransfer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "comm/TransferFrame.h"
#include "model/core/Stopwatch.h"
#include "platform/Clock.h"

namespace {

// The index is the command code, so the order must match TCPFrame::CommandCode. Slot 0 is null
// because 0 stands for no command.
const char* const kCommandNames[] = {nullptr,    "SWITCH_TO_TR", "SWITCH_TO_RUN", "CHALLENGE",
                                     "RESPONSE", "ACCEPT",       "REJECT"};
constexpr int kLastCommand = 6;

const char kBinaryTag[] = "RDATA:";
const char kTextTag[] = "ADATA:";
const char kCommandTag[] = "CMD:";
// Counted without the terminating zero. The offsets 6 and 4 in the Build methods, Parse and
// Receive rest on these tag lengths as well.
constexpr size_t kLongestTag = 6;

// The length test comes first so that memcmp does not read past a short input.
bool StartsWith(const uint8_t* bytes, size_t count, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return count >= n && std::memcmp(bytes, prefix, n) == 0;
}

// explicit_bzero is used because the compiler may drop a plain memset on memory that is not read
// again.
void Wipe(void* data, size_t size) {
  if (size > 0) explicit_bzero(data, size);
}

// The zeroing must come before clear(), which sets the size to 0 but leaves the old contents in
// memory.
void Wipe(std::vector<uint8_t>& bytes) {
  Wipe(bytes.data(), bytes.size());
  bytes.clear();
}

// poll() on one socket with zero time-out: the readiness test of every wait.
int PollNow(int socket, short events, short& revents) {
  pollfd entry {socket, events, 0};
  // The result is 0 when not ready, negative when poll fails, and positive when ready. POLLERR and
  // POLLHUP are reported without being asked for, so a positive result can also mean a broken
  // connection.
  const int result = ::poll(&entry, 1, 0);
  revents = entry.revents;
  return result;
}

}  // namespace

// ---------------------------------------------------------------------------
// TCPFrame

TCPFrame::~TCPFrame() { Wipe(bytes_); }

// Each Build method, Parse and Receive start here, so a failure does not leave the type or lengths
// of an earlier frame behind.
void TCPFrame::Clear() {
  Wipe(bytes_);
  type_ = Empty;
  command_ = 0;
  dataLength_ = 0;
  headerLength_ = 0;
}

const char* TCPFrame::CommandName(int code) {
  return code >= 1 && code <= kLastCommand ? kCommandNames[code] : nullptr;
}

// The comparison is exact, case included: "ACCEPT" gives 5, "accept" gives 0. The loop starts at 1
// because slot 0 holds no string to compare with.
int TCPFrame::CommandFromName(std::string_view name) {
  for (int code = 1; code <= kLastCommand; ++code) {
    if (name == kCommandNames[code]) return code;
  }
  return 0;
}

// Clear runs before data is read, so data must not point into this frame's own bytes. A refused
// length leaves the frame Empty.
bool TCPFrame::BuildBinary(const uint8_t* data, size_t length) {
  Clear();
  if (length == 0 || length > 0xFFFF) return false;
  bytes_.assign(kBinaryTag, kBinaryTag + 6);
  // High byte first: a length of 300 (0x012C) goes out as 01 2C. The second cast keeps just the
  // low eight bits.
  bytes_.push_back(static_cast<uint8_t>(length >> 8));
  bytes_.push_back(static_cast<uint8_t>(length));
  bytes_.insert(bytes_.end(), data, data + length);
  type_ = Binary;
  headerLength_ = 8;
  dataLength_ = length;
  return true;
}

// The LF is in bytes_ but not in dataLength_, so GetText gives back the text alone. An empty text
// is valid and makes a frame of seven bytes.
bool TCPFrame::BuildText(std::string_view text) {
  Clear();
  bytes_.assign(kTextTag, kTextTag + 6);
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  bytes_.push_back('\n');
  type_ = Text;
  headerLength_ = 6;
  dataLength_ = text.size();
  return true;
}

// Code 5 gives "CMD:ACCEPT" and an LF: 11 bytes, with a header of 4 and a data length of 6.
bool TCPFrame::BuildCommand(int code) {
  Clear();
  const char* name = CommandName(code);
  if (!name) return false;
  bytes_.assign(kCommandTag, kCommandTag + 4);
  bytes_.insert(bytes_.end(), name, name + std::strlen(name));
  bytes_.push_back('\n');
  type_ = Command;
  command_ = code;
  headerLength_ = 4;
  dataLength_ = std::strlen(name);
  return true;
}

// The bytes are copied first, and the type is set only after the checks of its kind have passed.
// On false the copy stays in bytes_ while the type remains Empty.
bool TCPFrame::Parse(const uint8_t* bytes, size_t count) {
  Clear();
  bytes_.assign(bytes, bytes + count);
  // The end of the input ends a line just as an LF does. Receive depends on this, because it hands
  // over lines with the LF already taken off.
  auto lineLength = [&](size_t from) {
    size_t end = from;
    while (end < count && bytes[end] != '\n') ++end;
    return end - from;
  };
  if (StartsWith(bytes, count, kBinaryTag)) {
    // Both length bytes must be there before they are read. With 01 2C the data length is 300, so
    // at least 308 bytes are needed; surplus bytes are not counted in dataLength_.
    if (count < 8) return false;
    const size_t length = (static_cast<size_t>(bytes[6]) << 8) | bytes[7];
    if (count < 8 + length) return false;
    type_ = Binary;
    headerLength_ = 8;
    dataLength_ = length;
    return true;
  }
  if (StartsWith(bytes, count, kTextTag)) {
    type_ = Text;
    headerLength_ = 6;
    dataLength_ = lineLength(6);
    return true;
  }
  if (StartsWith(bytes, count, kCommandTag)) {
    const size_t length = lineLength(4);
    const int code = CommandFromName(std::string_view(reinterpret_cast<const char*>(bytes) + 4, length));
    if (code == 0) return false;
    type_ = Command;
    command_ = code;
    headerLength_ = 4;
    dataLength_ = length;
    return true;
  }
  return false;
}

std::string TCPFrame::GetText() const {
  if (type_ == Empty) return {};
  return std::string(reinterpret_cast<const char*>(GetData()), dataLength_);
}

// Text and command frames filled by Receive lack their LF, so a frame meant for sending has to
// come from a Build method.
bool TCPFrame::Send(CTCPTransfer& channel) const {
  return !bytes_.empty() && channel.SendAll(bytes_.data(), bytes_.size());
}

// The tag decides how the end is found: a binary frame by its length field, a text or command line
// by its LF. Not one byte beyond the frame is taken, so the next Receive starts on a tag.
bool TCPFrame::Receive(CTCPTransfer& channel) {
  Clear();
  std::vector<uint8_t> received;
  // The tag, up to and including its ':'; no tag is longer than six bytes.
  for (;;) {
    uint8_t byte;
    if (!channel.RecvByte(byte)) return false;
    received.push_back(byte);
    if (byte == ':') break;
    // A ':' in sixth place has already left the loop, so six bytes without one cannot be a known
    // tag.
    if (received.size() >= kLongestTag) {
      channel.SetLastError(CTCPTransfer::kProtocolError);
      return false;
    }
  }
  const size_t tagLength = received.size();
  if (StartsWith(received.data(), tagLength, kBinaryTag) && tagLength == 6) {
    uint8_t length[2];
    if (!channel.RecvExact(length, 2)) return false;
    const size_t dataLength = (static_cast<size_t>(length[0]) << 8) | length[1];
    received.push_back(length[0]);
    received.push_back(length[1]);
    // The vector gets its full size before the data arrives, so the data is not moved by later
    // growth and Wipe reaches all of it. The 16-bit length limits it to 65543 bytes.
    received.resize(8 + dataLength);
    if (dataLength > 0 && !channel.RecvExact(received.data() + 8, dataLength)) {
      Wipe(received);
      return false;
    }
  } else if ((StartsWith(received.data(), tagLength, kTextTag) && tagLength == 6) ||
             (StartsWith(received.data(), tagLength, kCommandTag) && tagLength == 4)) {
    for (;;) {
      uint8_t byte;
      if (!channel.RecvByte(byte)) return false;
      if (byte == '\n') break;
      // A line of exactly 1024 bytes followed by its LF passes; a further byte other than LF is
      // refused. This bounds the memory a peer can claim by withholding the LF.
      if (received.size() - tagLength >= kMaxLineLength) {
        channel.SetLastError(CTCPTransfer::kProtocolError);
        return false;
      }
      received.push_back(byte);
    }
  } else {
    channel.SetLastError(CTCPTransfer::kProtocolError);
    return false;
  }
  // Parse keeps its own copy, so the local buffer can be wiped at once, whatever the result.
  const bool parsed = Parse(received.data(), received.size());
  Wipe(received);
  if (!parsed) {
    channel.SetLastError(CTCPTransfer::kProtocolError);
    return false;
  }
  return true;
}

std::string TCPFrame::Dump() const {
  std::string out = "Dump of TCPFrame\n\tFrameType: ";
  switch (type_) {
    case Empty: out += "Empty"; break;
    case Binary: out += "Raw"; break;
    case Text: out += "Text"; break;
    case Command: out += "Command(" + std::to_string(command_) + ")"; break;
    default: out += "UNKNOWN"; break;
  }
  out += "\n\tFramedata:";
  // For a binary frame only the header is shown. A 16-byte digest makes 24 bytes: 8 are printed
  // and 16 reported as withheld.
  const size_t shown = type_ == Binary ? std::min(bytes_.size(), headerLength_) : bytes_.size();
  char hex[8];
  for (size_t i = 0; i < shown; ++i) {
    std::snprintf(hex, sizeof hex, " %02x", bytes_[i]);
    out += hex;
  }
  if (shown < bytes_.size()) out += " (" + std::to_string(bytes_.size() - shown) + " data bytes withheld)";
  return out;
}

// ---------------------------------------------------------------------------
// CTCPTransfer

CTCPTransfer::~CTCPTransfer() {
  // Destruction closes the socket but does not switch the terminal to run mode; that takes a call
  // to Close beforehand.
  CloseSocket();
  WipePassword();
}

bool CTCPTransfer::InitWinsock() {
  winsockStarted_ = true;
  return true;
}

std::string CTCPTransfer::Dump() const {
  return "WSAInitialized:" + std::to_string(winsockStarted_ ? 1 : 0) +
         " Connected:" + std::to_string(socket_ >= 0 ? 1 : 0);
}

// Asked anew for each wait, so the shorter time-out that Close sets on the owner applies to the
// waits that follow.
uint32_t CTCPTransfer::WaitTimeout() const {
  const TransferFrame* owner = GetOwner();
  return owner ? owner->GetTimeout() : kDefaultTimeoutMs;
}

// PollAndPace and PollForInput reach this override, so a stop in any of the waiting loops is
// recorded as kCancelled without each loop doing it.
int CTCPTransfer::Poll() {
  const int result = PollOwner();
  if (result < 0) lastError_ = kCancelled;
  return result;
}

void CTCPTransfer::SetOwnerStatus(int32_t status) {
  if (TransferFrame* owner = GetOwner()) owner->SetStatus(status);
}

bool CTCPTransfer::Pause(uint32_t ms) {
  TransferFrame* owner = GetOwner();
  if (!owner) {
    Clock::Get().SleepMs(ms);
    return true;
  }
  if (owner->WaitPumping(ms)) return true;
  lastError_ = kCancelled;
  return false;
}

void CTCPTransfer::WipePassword() {
  Wipe(password_.data(), password_.size());
  password_.clear();
}

// Bytes already read are wiped too, since everything up to inputEnd_ is zeroed, not just the part
// from inputAt_.
void CTCPTransfer::DropBuffered() {
  Wipe(input_, inputEnd_);
  inputAt_ = inputEnd_ = 0;
}

// Buffered bytes belong to the old connection and must not be read as input of the next one. The
// descriptor is forgotten even when close fails, because its number may be in use again. Without a
// socket the answer is true.
bool CTCPTransfer::CloseSocket() {
  DropBuffered();
  if (socket_ < 0) return true;
  const bool closed = ::close(socket_) == 0;
  socket_ = -1;
  return closed;
}

// Replaces any current connection. lastError_ tells the caller what kind of failure it was: Open
// tries again after kCannotConnect but not after kConnectionLost or kCancelled.
bool CTCPTransfer::Connect(const std::string& address, uint16_t port) {
  CloseSocket();
  sockaddr_in target {};
  target.sin_family = AF_INET;
  target.sin_port = htons(port);
  // A dotted number is used as it is; anything else is looked up by name.
  if (::inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1) {
    addrinfo hints {};
    // Limiting the lookup to AF_INET is what makes the cast of the first result to sockaddr_in
    // valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(address.c_str(), nullptr, &hints, &found) != 0 || !found) {
      lastError_ = kConnectionLost;
      return false;
    }
    target.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    lastError_ = kConnectionLost;
    return false;
  }
  // Stored before the connect so that CloseSocket can release the descriptor on each failing path
  // below.
  socket_ = fd;
  // Every frame goes out in one write and is answered before the next:
  // nothing is gained by holding a small write back for the peer's
  // acknowledgement of the one before (the login writes two frames in a
  // row), only the peer's delayed acknowledgement waited for.
  int noDelay = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) return true;
  // On a non-blocking socket EINPROGRESS is the normal answer. After EINTR the connect also goes
  // on in the background, so both are waited for below.
  if (errno != EINPROGRESS && errno != EINTR) {
    // errno has to be read before CloseSocket, whose own system call may change it.
    lastError_ = errno == ECONNREFUSED ? kCannotConnect : kConnectionLost;
    CloseSocket();
    return false;
  }
  // A connect that does not complete within the answer time-out counts as
  // refused, so a silent terminal cannot hold the transfer.
  Stopwatch watch;
  const uint32_t timeout = WaitTimeout();
  for (;;) {
    short revents = 0;
    const int ready = PollNow(fd, POLLOUT, revents);
    if (ready < 0) {
      lastError_ = kConnectionLost;
      CloseSocket();
      return false;
    }
    if (ready > 0) {
      int error = 0;
      socklen_t length = sizeof error;
      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
      // Writable only means that the attempt has ended; SO_ERROR tells whether it succeeded.
      if (error == 0 && !(revents & (POLLERR | POLLHUP))) return true;
      lastError_ = kCannotConnect;
      CloseSocket();
      return false;
    }
    if (watch.Elapsed() >= timeout) {
      lastError_ = kCannotConnect;
      CloseSocket();
      return false;
    }
    if (PollAndPace() < 0) {
      lastError_ = kCancelled;
      CloseSocket();
      return false;
    }
  }
}

// The buffer is looked at first because poll does not see bytes already moved into input_. A
// result of 1 may also mean that the peer has closed; TakeByte finds that out.
int CTCPTransfer::WaitReadable(uint32_t timeoutMs) {
  if (Buffered() > 0) return 1;
  Stopwatch watch;
  for (;;) {
    short revents = 0;
    const int ready = PollNow(socket_, POLLIN, revents);
    if (ready < 0) {
      lastError_ = kConnectionLost;
      return -1;
    }
    if (ready > 0) return 1;
    // Tested after the poll, so even a time-out of 0 looks at the socket once.
    if (watch.Elapsed() >= timeoutMs) return 0;
    const int poll = PollForInput();
    if (poll < 0) return poll;
  }
}

bool CTCPTransfer::RecvByte(uint8_t& byte) {
  if (socket_ < 0) {
    lastError_ = kConnectionLost;
    return false;
  }
  const int ready = WaitReadable(WaitTimeout());
  // The cause is already recorded here, and a kCancelled must not be overwritten with
  // kConnectionLost. A plain time-out, by contrast, sets no error in WaitReadable and is turned
  // into kConnectionLost below.
  if (ready < 0) return false;
  const int taken = ready > 0 ? TakeByte() : -1;
  if (taken < 0) {
    lastError_ = kConnectionLost;
    return false;
  }
  byte = static_cast<uint8_t>(taken);
  return true;
}

// The time-out starts afresh for each byte, so it limits the gaps and not the whole read. After a
// failure the bytes taken so far are gone from the input.
bool CTCPTransfer::RecvExact(uint8_t* buffer, size_t count) {
  for (size_t done = 0; done < count; ++done) {
    if (!RecvByte(buffer[done])) return false;
  }
  return true;
}

bool CTCPTransfer::SendAll(const uint8_t* bytes, size_t count) {
  size_t done = 0;
  while (done < count) {
    if (socket_ < 0) {
      lastError_ = kConnectionLost;
      return false;
    }
    // send may take only a part: if 600 of 1000 bytes go, the next round offers the other 400.
    // MSG_NOSIGNAL makes a closed peer an error result instead of a SIGPIPE that would end the
    // process.
    const ssize_t n = ::send(socket_, bytes + done, count - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      short revents = 0;
      // A full send buffer is waited out here. An error also ends this wait, and the next send
      // then reports it.
      while (PollNow(socket_, POLLOUT, revents) == 0) {
        if (PollAndPace() < 0) return false;
      }
      continue;
    }
    lastError_ = kConnectionLost;
    return false;
  }
  return true;
}

bool CTCPTransfer::Write(const uint8_t* bytes, size_t count) { return SendAll(bytes, count); }

// The socket is asked only when the buffer is empty. If one receive brings 10 bytes, the first is
// returned at once and the next nine calls make no system call.
int CTCPTransfer::TakeByte() {
  if (socket_ < 0) return -2;
  if (Buffered() == 0) {
    inputAt_ = inputEnd_ = 0;
    const ssize_t n = ::recv(socket_, input_, sizeof input_, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return -1;
    // A result of 0 means that the peer closed the connection. It must differ from "nothing yet"
    // (-1), or CollectBytes would go on waiting for the time-out.
    if (n <= 0) {
      lastError_ = kConnectionLost;
      return -2;
    }
    inputEnd_ = static_cast<size_t>(n);
  }
  return input_[inputAt_++];
}

// A silent terminal ends a read after the time-out; a frame cut short ends
// it 1000 ms after its last byte, so that the terminal's repeat is read as a
// frame of its own.
int CTCPTransfer::Read(uint8_t* buffer, size_t count, uint32_t timeoutMs) {
  // No byte equals the terminator -1, so only the count or a time-out ends a read that meets no
  // error.
  return CollectBytes(buffer, count, -1, false, timeoutMs, kInterCharTimeoutMs, [this] { return TakeByte(); },
                      [this] { return PollForInput(); });
}

int CTCPTransfer::ReadUntil(uint8_t* buffer, size_t count, uint8_t terminator, uint32_t timeoutMs) {
  return CollectBytes(buffer, count, terminator, true, timeoutMs, kInterCharTimeoutMs, [this] { return TakeByte(); },
                      [this] { return PollForInput(); });
}

void CTCPTransfer::PurgeInput() {
  // After a refused frame its rest must not be read as the next frame.
  DropBuffered();
  uint8_t chunk[512];
  short revents = 0;
  while (socket_ >= 0 && PollNow(socket_, POLLIN, revents) > 0) {
    // After the peer has closed, poll keeps reporting the socket as readable, so without this exit
    // the loop would not end.
    if (::recv(socket_, chunk, sizeof chunk, MSG_DONTWAIT) <= 0) break;
  }
}

size_t CTCPTransfer::GetInputAvailable() {
  if (Buffered() > 0) return Buffered();
  if (socket_ < 0) return 0;
  short revents = 0;
  // The 1 stands for "something to read", not for a number of bytes. A closed peer counts too,
  // which lets the waiting read go on to TakeByte and find the loss.
  return PollNow(socket_, POLLIN, revents) > 0 ? 1 : 0;
}

// Sends the command and the user name, expects Challenge and its binary data, sends Response and
// the digest, then expects Accept, or Reject with a text. Needs a connected control socket and
// password_ still set; closing the socket is left to the caller.
bool CTCPTransfer::Login(int commandCode) {
  TCPFrame frame;
  if (!frame.BuildCommand(commandCode) || !frame.Send(*this)) return false;
  if (!frame.BuildText(userName_) || !frame.Send(*this)) return false;
  if (!frame.Receive(*this)) return false;
  if (frame.GetType() != TCPFrame::Command || frame.GetCommand() != TCPFrame::Challenge) {
    lastError_ = kProtocolError;
    return false;
  }
  if (!frame.Receive(*this)) return false;
  if (frame.GetType() != TCPFrame::Binary) {
    lastError_ = kProtocolError;
    return false;
  }
  // Digest = MD5(challenge bytes, password bytes); only the digest goes out.
  QCryptographicHash hash(QCryptographicHash::Md5);
  hash.addData(QByteArrayView(reinterpret_cast<const char*>(frame.GetData()),
                              static_cast<qsizetype>(frame.GetDataLength())));
  hash.addData(QByteArrayView(password_.data(), static_cast<qsizetype>(password_.size())));
  QByteArray digest = hash.result();
  TCPFrame response;
  // The first failing step stops the chain. The 16-byte digest travels as 24 bytes: six of tag,
  // the length 00 10, then the digest.
  const bool sent = response.BuildCommand(TCPFrame::Response) && response.Send(*this) &&
                    response.BuildBinary(reinterpret_cast<const uint8_t*>(digest.constData()),
                                         static_cast<size_t>(digest.size())) &&
                    response.Send(*this);
  // Wiped before the result is tested, so that a failed send does not skip it. The copy inside
  // response is wiped by its destructor.
  Wipe(digest.data(), static_cast<size_t>(digest.size()));
  if (!sent) return false;
  if (!frame.Receive(*this)) return false;
  if (frame.GetType() == TCPFrame::Command && frame.GetCommand() == TCPFrame::Accept) return true;
  if (frame.GetType() != TCPFrame::Command || frame.GetCommand() != TCPFrame::Reject) {
    lastError_ = kProtocolError;
    return false;
  }
  if (!frame.Receive(*this)) return false;
  // A frame of another type gives an empty reason, which matches no prefix and ends as
  // kProtocolError.
  const std::string reason = frame.GetType() == TCPFrame::Text ? frame.GetText() : std::string();
  // rfind with position 0 tests only the start of the text, so whatever follows the keyword does
  // not matter.
  if (reason.rfind("USERNAME", 0) == 0) {
    lastError_ = kBadUser;
  } else if (reason.rfind("PASSWORD", 0) == 0) {
    lastError_ = kWrongPassword;
  } else if (reason.rfind("RUNMODE", 0) == 0) {
    lastError_ = kRunModeRefused;
  } else {
    lastError_ = kProtocolError;
  }
  return false;
}

bool CTCPTransfer::Open(const std::string& address, uint16_t transferPort, uint16_t controlPort, bool logIn,
                        const std::string& userName, const std::string& password) {
  address_ = address;
  logIn_ = logIn;
  userName_ = userName;
  WipePassword();
  // Kept beyond the login because Close needs it for the switch to run mode.
  password_ = password;
  transferPort_ = transferPort;
  controlPort_ = controlPort;
  lastError_ = kNoError;
  if (winsockStarted_) {
    CloseSocket();
  } else if (!InitWinsock()) {
    lastError_ = kConnectionLost;
    return false;
  }
  SetOwnerStatus(TransferStatus::Connecting);
  if (!Pause(kConnectPauseMs)) return false;
  // Without a login there is a single attempt, and a refused connect is final.
  if (!logIn_) return Connect(address_, transferPort_);

  if (!Connect(address_, controlPort_)) return false;
  SetOwnerStatus(TransferStatus::LoggingIn);
  const bool loggedIn = Login(TCPFrame::SwitchToTransfer);
  // Closed before the result is looked at, so both outcomes release the control connection.
  // CloseSocket leaves lastError_ alone, so the reason of a failed login survives.
  CloseSocket();
  if (!loggedIn) return false;
  // The terminal opens its transfer port once it is in transfer mode:
  // refused connects are tried again until it does, or until Stop.
  for (;;) {
    // The pause comes before every try: if two connects are refused and the third succeeds, three
    // pauses of 500 ms have passed.
    if (!Pause(kConnectPauseMs)) return false;
    if (Connect(address_, transferPort_)) return true;
    if (lastError_ != kCannotConnect) return false;
    const TransferFrame* owner = GetOwner();
    if (owner && owner->IsAborted()) {
      lastError_ = kCancelled;
      return false;
    }
  }
}

// The switch to run mode is tried even when closing the transfer socket failed; the result is true
// only if both went well.
bool CTCPTransfer::Close() {
  bool result = true;
  if (!CloseSocket()) {
    lastError_ = kConnectionLost;
    result = false;
  }
  if (logIn_) {
    // A stopped transfer still leaves the terminal in run mode: the switch
    // gets one attempt of its own, the stop is kept for the caller.
    TransferFrame* owner = GetOwner();
    const bool stopped = owner && owner->IsAborted();
    const uint32_t timeout = owner ? owner->GetTimeout() : kDefaultTimeoutMs;
    // The abort is lifted so that the waits of the switch are not cancelled by the earlier stop.
    // The time-out is only ever lowered: 4000 becomes 1000, while 600 stays 600.
    if (stopped) {
      owner->ClearAbort();
      owner->SetTimeout(std::min(timeout, kRunSwitchAfterStopMs));
    }
    SetOwnerStatus(TransferStatus::Connecting);
    bool switched = Pause(kConnectPauseMs) && Connect(address_, controlPort_);
    if (switched) {
      SetOwnerStatus(TransferStatus::LoggingIn);
      switched = Login(TCPFrame::SwitchToRun);
      CloseSocket();
    }
    result = result && switched;
    // Undoes the changes made for the attempt, whether it worked or not. The status is set again
    // because Connecting or LoggingIn has replaced it in the meantime.
    if (stopped) {
      owner->SetTimeout(timeout);
      owner->Abort();
      owner->SetStatus(TransferStatus::Aborted);
    }
  }
  // The run-mode switch was the last use of the password.
  WipePassword();
  return result;
}

// Codes without a case, kNoError among them, give "Unknown error", so the result is never null.
const char* TcpTransferErrorText(int code) {
  switch (code) {
    case CTCPTransfer::kConnectionLost: return "Connection lost";
    case CTCPTransfer::kBadUser:
      return "The userid is either wrong or the user does not have the right to use this service";
    case CTCPTransfer::kWrongPassword: return "Wrong password";
    case CTCPTransfer::kRunModeRefused: return "Terminal can not switch from run-mode";
    case CTCPTransfer::kCancelled: return "Cancelled by user";
    case CTCPTransfer::kProtocolError: return "Protocol error!";
    case CTCPTransfer::kCannotConnect: return "Unable to connect to terminal";
    case CTCPTransfer::kOutOfMemory: return "Out of memory";
    default: return "Unknown error";
  }
}
