/*
 * Turns method calls into request frames for the tag server and blocks the caller until the
 * matching answer arrives, the link ends or the time is up. Answers come in on the link's own
 * thread through Receiver, whose generation number lets reports of a dropped connection be
 * ignored. mutex_ guards the connection and answer state, lifeMutex_ the making and ending of a
 * link, and callMutex_ admits one request at a time. OpenConnection must bring up a link before
 * requests can be sent; the search for servers uses UDP and needs none. Enumerations fetch a whole
 * list once and then hand it out in pieces.
 */
#include "platform/tagclient/CQSBinterface.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>

using namespace qsb;
using namespace qsb::wire;

namespace {

// Guards the address below, which all objects share; the window is atomic and needs no lock.
std::mutex gDiscoveryMutex;
std::string gDiscoveryAddress = "255.255.255.255:3294";
std::atomic<int> gDiscoveryWindowMs{1500};

constexpr size_t kNodeSize = sizeof(CQSBnode);

// A resolved IPv4 address.
bool Resolve(const HostPort& hp, sockaddr_in& out) {
  addrinfo hints{};
  // Restricting the search to IPv4 is what makes the cast to sockaddr_in below valid. The first
  // address found is used.
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(hp.host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
  out = *reinterpret_cast<sockaddr_in*>(found->ai_addr);
  out.sin_port = htons(hp.port);
  freeaddrinfo(found);
  return true;
}

// The fetch record has no buffer to fill.
bool IsEmpty(const tBufferFetch* f) { return !f || !f->buffer || f->bufferSize <= 0; }

}  // namespace

namespace qsb::wire {

// "plc:102" gives host "plc" and port 102, and "plc" alone takes the default port. "plc:",
// "plc:0", "plc:70000" and ":102" are refused.
std::optional<HostPort> ParseAddress(std::string_view address, uint16_t defaultPort) {
  HostPort hp;
  size_t colon = address.find(':');
  // Without a colon the position is npos, and substr then takes the whole text.
  hp.host = std::string(address.substr(0, colon));
  hp.port = defaultPort;
  if (colon != std::string_view::npos) {
    std::string_view digits = address.substr(colon + 1);
    // Five digits at most keep the sum below 100000, so it cannot overflow before the range check.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    uint32_t port = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      port = port * 10 + static_cast<uint32_t>(c - '0');
    }
    if (port < 1 || port > 65535) return std::nullopt;
    hp.port = static_cast<uint16_t>(port);
  }
  if (hp.host.empty()) return std::nullopt;
  return hp;
}

}  // namespace qsb::wire

// ------------------------------------------------------------ connection

// Forwards what the connection's thread reports, marked with the connection
// it belongs to.
class CQSBinterface::Receiver : public FrameLink::Receiver {
 public:
  // The generation is fixed here, while the owner's moves on with each connect and disconnect; the
  // two differ once this connection has been replaced.
  Receiver(CQSBinterface& owner, uint64_t generation) : owner_(owner), generation_(generation) {}
  void OnReady() override { owner_.LinkReady(generation_); }
  void OnFrame(Frame& frame) override { owner_.LinkFrame(generation_, frame); }
  void OnEnd(FrameLink::End why, const std::string& text) override { owner_.LinkEnded(generation_, why, text); }

 private:
  CQSBinterface& owner_;
  uint64_t generation_;
};

CQSBinterface::CQSBinterface() = default;

// Joins the link's thread when called from another one, so that no callback reaches a destroyed
// object.
CQSBinterface::~CQSBinterface() { Disconnect(); }

CQSBinterface::operator int() const {
  std::lock_guard lock(mutex_);
  return connected_ ? kOk : kNotConnected;
}

void CQSBinterface::SetCallTimeoutMs(int ms) { timeoutMs_ = std::max(ms, 1); }

int CQSBinterface::GetCallTimeoutMs() const { return timeoutMs_; }

// Sets one common end for all waits that follow until EndWaitBudget. Zero or a negative number
// makes the budget spent at once.
void CQSBinterface::BeginWaitBudget(int ms) {
  std::lock_guard lock(mutex_);
  budgetEnd_ = Steady::now() + std::chrono::milliseconds(std::max(ms, 0));
}

// Returns the milliseconds left, 0 when the budget is spent or none was begun, and lifts the
// limit.
int CQSBinterface::EndWaitBudget() {
  std::lock_guard lock(mutex_);
  if (!budgetEnd_) return 0;
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*budgetEnd_ - Steady::now()).count();
  budgetEnd_.reset();
  return static_cast<int>(std::clamp<long long>(left, 0, 1 << 30));
}

// Needs mutex_ held, for budgetEnd_. With ms = 5000 and 2000 ms of budget left, the wait ends
// after 2000 ms.
CQSBinterface::Steady::time_point CQSBinterface::WaitEnd(int ms) const {
  const Steady::time_point end = Steady::now() + std::chrono::milliseconds(ms);
  return budgetEnd_ ? std::min(end, *budgetEnd_) : end;
}

// Needs mutex_ held, and therefore writes lastError_ directly: SetError would take the mutex
// again.
bool CQSBinterface::BudgetSpent() {
  if (!budgetEnd_ || Steady::now() < *budgetEnd_) return false;
  lastError_ = peerText_ + " did not answer in time.";
  return true;
}

void CQSBinterface::SetDiscoveryAddress(const std::string& hostPort) {
  std::lock_guard lock(gDiscoveryMutex);
  gDiscoveryAddress = hostPort;
}

void CQSBinterface::SetDiscoveryWindowMs(int ms) { gDiscoveryWindowMs = std::max(ms, 1); }

void CQSBinterface::SetSecurity(const Security& security) {
  std::lock_guard lock(mutex_);
  security_ = security;
}

Security CQSBinterface::GetSecurity() const {
  std::lock_guard lock(mutex_);
  return security_;
}

void CQSBinterface::SetError(std::string text) {
  std::lock_guard lock(mutex_);
  lastError_ = std::move(text);
}

// Only stops the link and leaves it in place. A waiting call wakes when the link reports its end,
// and then does the teardown itself.
void CQSBinterface::AbortConnection() {
  std::lock_guard lock(mutex_);
  if (link_) link_->Stop();
}

void CQSBinterface::Disconnect() {
  // lifeMutex_ is taken before mutex_, here and in OpenConnection; the opposite order could
  // deadlock.
  std::lock_guard life(lifeMutex_);
  std::unique_ptr<FrameLink> link;
  std::unique_ptr<Receiver> receiver;
  {
    std::lock_guard lock(mutex_);
    // The link is moved out under mutex_ but stopped and joined after its release, because the
    // link's callbacks take mutex_ and a join under it could wait forever.
    link = std::move(link_);
    receiver = std::move(receiver_);
    // From here on, late reports of the old link carry an outdated generation and are dropped.
    ++generation_;
    connected_ = false;
    ready_ = false;
    ownProjectId_ = 0;
    // A call waiting for an answer sees connected_ false and returns instead of waiting out its
    // timeout.
    answered_.notify_all();
  }
  if (!link) return;
  link->Stop();
  if (link->IsLinkThread()) {
    // Asked from the connection's own callback: that thread cannot wait for
    // itself, and it still runs the link; both end with it.
    (void)link.release();
    (void)receiver.release();
    return;
  }
  link->Join();
  link.reset();
}

// Runs on the link's thread and wakes OpenConnection, which waits for ready_ or ended_.
void CQSBinterface::LinkReady(uint64_t generation) {
  std::lock_guard lock(mutex_);
  if (generation != generation_) return;
  ready_ = true;
  connected_ = true;
  answered_.notify_all();
}

void CQSBinterface::LinkFrame(uint64_t generation, Frame& frame) {
  if (frame.kind == kNotify) {
    {
      // The lock ends before OnServerNotify runs, because an override calling a method that takes
      // mutex_, such as Disconnect, would block itself.
      std::lock_guard lock(mutex_);
      if (generation != generation_) return;
    }
    // Bounded: whole entries only, and always an end entry.
    size_t whole = frame.payload.size() / kNotifyEntrySize * kNotifyEntrySize;
    // A payload of two and a half entries becomes two entries and a zeroed one, which marks the
    // end.
    std::vector<uint8_t> entries(frame.payload.begin(), frame.payload.begin() + static_cast<long>(whole));
    entries.insert(entries.end(), kNotifyEntrySize, 0);
    OnServerNotify(entries.data());
    return;
  }
  std::lock_guard lock(mutex_);
  if (generation != generation_) return;
  // An answer to an earlier request, or a second answer to this one, is dropped, so it cannot be
  // taken for the result of the current call.
  if ((frame.kind & kAnswer) && frame.sequence == awaited_ && !haveAnswer_) {
    answer_ = std::move(frame);
    haveAnswer_ = true;
    answered_.notify_all();
  }
}

void CQSBinterface::LinkEnded(uint64_t generation, FrameLink::End why, const std::string& text) {
  std::lock_guard lock(mutex_);
  if (generation != generation_) return;
  ended_ = true;
  connected_ = false;
  // A broken frame is a damaged answer, as the protocol has it; the user is
  // shown its text.
  endCode_ = why == FrameLink::End::Damaged ? kDamagedAnswer : why == FrameLink::End::Insecure ? kInsecure : kNotConnected;
  // A link stopped on purpose leaves the earlier error text in place.
  if (!text.empty() && why != FrameLink::End::Stopped) lastError_ = text;
  answered_.notify_all();
}

// Sends one request and waits for its answer. The result is the server's own code, or a local one
// when no valid answer came. On return body stands behind the code and text within answer, so
// callers keep answer alive while they read it. until can shorten the wait but not lengthen it.
int CQSBinterface::Call(Op op, const Writer& request, Reader* body, std::vector<uint8_t>& answer,
                        std::optional<Steady::time_point> until) {
  // There is one slot for an awaited answer, so a second caller waits here until the first has
  // finished.
  std::lock_guard call(callMutex_);
  std::unique_lock lock(mutex_);
  if (!connected_ || !link_) return kNotConnected;
  if (BudgetSpent()) {
    // Disconnect takes mutex_ itself, so the lock must be given up first.
    lock.unlock();
    Disconnect();
    return kNotConnected;
  }
  uint32_t seq = ++sequence_;
  // The slot is prepared before sending, and mutex_ is released only by the wait, so even an
  // immediate answer finds it ready.
  awaited_ = seq;
  haveAnswer_ = false;
  link_->Send(MakeFrame(op, seq, request.Bytes()));
  const Steady::time_point end = until ? std::min(*until, WaitEnd(timeoutMs_)) : WaitEnd(timeoutMs_);
  bool got = answered_.wait_until(lock, end, [&] { return haveAnswer_ || !connected_; });
  if (!haveAnswer_) {
    // got is false only when the time ran out. If the connection went down instead, endCode_ tells
    // why, unless Disconnect was called before the link reported an end.
    bool silent = !got;
    int code = silent || !ended_ ? kNotConnected : endCode_;
    const std::string late = peerText_ + " did not answer in time.";
    lock.unlock();
    // Silence costs the connection: the caller must open a new one before the next request.
    Disconnect();
    if (silent) SetError(late);
    return code;
  }
  answer = std::move(answer_.payload);
  bool rightKind = answer_.kind == (kAnswer | op);
  haveAnswer_ = false;
  lock.unlock();
  Reader r(answer);
  // Each answer begins with the result code and a text; what follows depends on the request.
  int32_t code = r.I32();
  std::string text = r.Text();
  if (!r.Ok() || !rightKind) {
    SetError("The tag server sent a damaged answer.");
    return kDamagedAnswer;
  }
  // kMoreData is a normal result, so the last error text stays as it was.
  if (code != kOk && code != kMoreData) SetError(text);
  if (body) *body = r;
  return code;
}

int CQSBinterface::SimpleCall(Op op, const Writer& request) {
  std::vector<uint8_t> answer;
  return Call(op, request, nullptr, answer);
}

// Drops any earlier connection, brings up a link, waits until it is ready and then sends the open
// request. A failure on the way leaves the object disconnected, with a text for GetLastErrorText.
int CQSBinterface::OpenConnection(QSBTransaction*, const char* address, int package, const char* text, int protocol,
                                  int) {
  Disconnect();
  std::optional<HostPort> hp = ParseAddress(address ? address : "", kDefaultPort);
  sockaddr_in to{};
  if (!hp || !Resolve(*hp, to)) {
    SetError("The tag server's address is not valid.");
    return kNotConnected;
  }
  // Connecting, securing and the open request together take at most the
  // call timeout (within the wait budget).
  Steady::time_point until;
  {
    std::lock_guard life(lifeMutex_);
    std::lock_guard lock(mutex_);
    peerText_ = "The tag server " + hp->host + ":" + std::to_string(hp->port);
    if (BudgetSpent()) return kNotConnected;
    until = WaitEnd(timeoutMs_);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Steady::now()).count();
    // Must come before the receiver is made, which takes this number; with an older one its
    // reports would be ignored.
    ++generation_;
    ready_ = false;
    ended_ = false;
    endCode_ = kNotConnected;
    connected_ = false;
    receiver_ = std::make_unique<Receiver>(*this, generation_);
    // Made under mutex_, so a callback that comes at once waits until link_ is set. The time
    // passed is at least 1 ms, even if the deadline has just gone by.
    link_ = FrameLink::Connect(to, hp->host, security_, static_cast<int>(std::max<long long>(left, 1)), *receiver_);
  }
  {
    // The link ends its connecting and securing by then itself, and says
    // why; the wait lasts a moment longer, for its word.
    std::unique_lock lock(mutex_);
    answered_.wait_until(lock, until + std::chrono::seconds(1), [&] { return ready_ || ended_; });
    if (!ready_) {
      int code = ended_ ? endCode_ : kNotConnected;
      if (!ended_) lastError_ = peerText_ + " did not answer in time.";
      lock.unlock();
      Disconnect();
      return code;
    }
  }
  Writer w;
  // address cannot be null here: null was parsed as an empty text, which has no host and was
  // refused above.
  w.Text(address);
  w.I32(package);
  w.Text(text ? text : "");
  w.I32(protocol);
  std::vector<uint8_t> answer;
  Reader body(nullptr, 0);
  // Passing until makes the open request share the time already used for connecting: after 3 of 5
  // seconds, 2 remain.
  int code = Call(kOpen, w, &body, answer, until);
  if (code != kOk) {
    Disconnect();
    return code;
  }
  int32_t project = body.I32();
  if (!body.Ok()) {
    Disconnect();
    SetError("The tag server sent a damaged answer.");
    return kDamagedAnswer;
  }
  std::lock_guard lock(mutex_);
  ownProjectId_ = project;
  return kOk;
}

// The local side is closed whatever the server answers, and a connection that was already gone
// counts as closed.
int CQSBinterface::CloseConnection(QSBTransaction*, int) {
  int code = SimpleCall(kClose, Writer{});
  Disconnect();
  return code == kNotConnected ? kOk : code;
}

int CQSBinterface::Login(QSBTransaction*, const char* user, const char* password, int) {
  Writer w;
  w.Text(user ? user : "");
  w.Text(password ? password : "");
  return SimpleCall(kLogin, w);
}

int CQSBinterface::GetEndCode() const {
  std::lock_guard lock(mutex_);
  return endCode_;
}

// 0 until OpenConnection has succeeded, and again after Disconnect.
int32_t CQSBinterface::GetMyProjID() const {
  std::lock_guard lock(mutex_);
  return ownProjectId_;
}

namespace {
// A text within room characters: whole when it fits, else cut at the last
// word that leaves room for the dots that say so (a word longer than the
// room is cut where the room ends).
std::string WithinRoom(const std::string& text, size_t room) {
  // "The tag server" in a room of 10: 7 characters remain beside the dots, the last space at or
  // before position 7 is at 7, and the result is "The tag...".
  if (text.size() <= room) return text;
  constexpr std::string_view kDots = "...";
  // Too little room for dots and text, so the text is simply cut.
  if (room <= kDots.size()) return text.substr(0, room);
  const size_t words = room - kDots.size();
  size_t end = text.rfind(' ', words);
  if (end != std::string::npos) end = text.find_last_not_of(' ', end);
  const std::string kept = end == std::string::npos ? text.substr(0, words) : text.substr(0, end + 1);
  return kept + std::string(kDots);
}
}  // namespace

// size includes the closing zero, while the returned length does not. Without a usable buffer
// nothing is written and the result is 0.
int CQSBinterface::GetLastErrorText(char* buffer, int size, int) {
  if (!buffer || size <= 0) return 0;
  std::lock_guard lock(mutex_);
  const std::string text = WithinRoom(lastError_, static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return static_cast<int>(text.size());
}

// ------------------------------------------------------------ enumerations

int CQSBinterface::Enumerate(Op op, const Writer& request, tBufferFetch* nodes, tBufferFetch* data, int sync) {
  // Closing forgets what has not been handed out yet; the server is not asked.
  if (sync == kSyncClose) {
    pending_ = false;
    pendingNodes_.clear();
    pendingData_.clear();
    return kOk;
  }
  if (!nodes || !data) return kDamagedAnswer;
  // An empty node buffer starts a new listing even if one is pending. With a buffer, a pending
  // listing goes on where it stopped, without another request.
  if (IsEmpty(nodes) || !pending_) {
    pending_ = false;
    std::vector<uint8_t> answer;
    Reader body(nullptr, 0);
    int code = Call(op, request, &body, answer);
    if (code != kOk) return code;
    std::vector<uint8_t> list = body.Blob();
    std::vector<uint8_t> blocks = body.Blob();
    if (!body.Ok() || list.size() % kNodeSize != 0) {
      SetError("The tag server sent a damaged node list.");
      return kDamagedAnswer;
    }
    // Counts the nodes before the end record, whose first byte is 0. A list without that record is
    // refused below.
    size_t count = 0, records = list.size() / kNodeSize;
    while (count < records && list[count * kNodeSize] != 0) ++count;
    if (count == records) {
      SetError("The tag server's node list has no end.");
      return kDamagedAnswer;
    }
    // The data must hold exactly one block per node: a missing block or bytes left over make the
    // whole answer invalid.
    Reader r(blocks);
    std::vector<std::vector<uint8_t>> parts;
    for (size_t i = 0; i < count; ++i) parts.push_back(r.Blob(blocks.size()));
    if (!r.AtEnd()) {
      SetError("The tag server's node data does not match its node list.");
      return kDamagedAnswer;
    }
    // Kept only after all checks have passed, so a damaged answer leaves no half-filled listing
    // pending.
    pendingNodes_.assign(list.begin(), list.begin() + static_cast<long>(count * kNodeSize));
    pendingData_ = std::move(parts);
    pendingNext_ = 0;
    pending_ = true;
  }
  // What is still to hand out.
  size_t left = pendingData_.size() - pendingNext_;
  // Each block needs 4 bytes for its length besides its content: blocks of 10 and 0 bytes need 14
  // + 4 = 18.
  int32_t dataNeeded = 0;
  for (size_t i = pendingNext_; i < pendingData_.size(); ++i)
    dataNeeded += static_cast<int32_t>(4 + pendingData_[i].size());
  // One record more than the nodes left, for the end record.
  nodes->sizeNeeded = static_cast<int32_t>((left + 1) * kNodeSize);
  data->sizeNeeded = dataNeeded;
  // Without a node buffer this call only reports the sizes; the caller provides the buffers and
  // calls again for the nodes.
  if (IsEmpty(nodes)) {
    if (left == 0) pending_ = false;
    return left == 0 ? kOk : kMoreData;
  }
  size_t capacity = static_cast<size_t>(nodes->bufferSize) / kNodeSize;
  size_t dataUsed = 0, handed = 0;
  // One record stays free for the end record: a buffer for 5 records takes at most 4 nodes.
  while (pendingNext_ < pendingData_.size() && handed + 1 < capacity) {
    const std::vector<uint8_t>& part = pendingData_[pendingNext_];
    // A block is not split. If it does not fit, its node waits for the next call too, so both
    // buffers stay in step.
    if (dataUsed + 4 + part.size() > static_cast<size_t>(std::max(data->bufferSize, 0))) break;
    if (!data->buffer) break;
    std::memcpy(nodes->buffer + handed * kNodeSize, pendingNodes_.data() + pendingNext_ * kNodeSize, kNodeSize);
    WriteLE<uint32_t>(data->buffer + dataUsed, static_cast<uint32_t>(part.size()));
    if (!part.empty()) std::memcpy(data->buffer + dataUsed + 4, part.data(), part.size());
    dataUsed += 4 + part.size();
    ++handed;
    ++pendingNext_;
  }
  // Not even the end record fits, so this must be tested before it is written.
  if (capacity == 0) return kOutOfMemory;
  std::memset(nodes->buffer + handed * kNodeSize, 0, kNodeSize);
  if (pendingNext_ == pendingData_.size()) {
    pending_ = false;
    return kOk;
  }
  // When nothing fitted the listing stays pending, and a call with larger buffers goes on from the
  // same node.
  return handed == 0 ? kOutOfMemory : kMoreData;
}

int CQSBinterface::EnumerateSQLNodes(QSBTransaction*, const char* query, tBufferFetch* nodes, tBufferFetch* data,
                                     int sync) {
  Writer w;
  w.Text(query ? query : "");
  return Enumerate(kEnumerateSQL, w, nodes, data, sync);
}

int CQSBinterface::EnumerateAddedNodes(QSBTransaction*, tBufferFetch* nodes, tBufferFetch* data, int sync) {
  return Enumerate(kEnumerateAdded, Writer{}, nodes, data, sync);
}

int CQSBinterface::EnumerateChangedNodes(QSBTransaction*, tBufferFetch* nodes, tBufferFetch* data, int sync) {
  return Enumerate(kEnumerateChanged, Writer{}, nodes, data, sync);
}

int CQSBinterface::EnumerateDeletedNodes(QSBTransaction*, tBufferFetch* nodes, tBufferFetch* data, int sync) {
  return Enumerate(kEnumerateDeleted, Writer{}, nodes, data, sync);
}

int CQSBinterface::FetchNodesList(QSBTransaction*, const int32_t* ids, tBufferFetch* nodes, tBufferFetch* data,
                                  int sync) {
  // The request is built on each call but sent only when a new listing starts; other ids in a
  // follow-up call have no effect.
  Writer w;
  w.Ids(ids);
  return Enumerate(kFetchNodes, w, nodes, data, sync);
}

// Works in two steps: a call with an empty fetch record searches and reports the size needed, and
// a second one with a buffer collects the result. Having no server to report is not an error.
int CQSBinterface::EnumerateQSBservers(QSBTransaction*, int timeoutMs, tBufferFetch* fetch, int) {
  if (!fetch) return kDamagedAnswer;
  if (!IsEmpty(fetch)) {
    // Hand out what the discovery found; a call after that closes.
    if (pendingServers_.empty()) return kOk;
    // The list is handed out whole or not at all; it is kept when the buffer is too small.
    if (static_cast<size_t>(fetch->bufferSize) < pendingServers_.size()) return kOutOfMemory;
    std::memcpy(fetch->buffer, pendingServers_.data(), pendingServers_.size());
    pendingServers_.clear();
    return kOk;
  }
  pendingServers_.clear();
  std::string address;
  {
    std::lock_guard lock(gDiscoveryMutex);
    address = gDiscoveryAddress;
  }
  std::optional<HostPort> hp = ParseAddress(address, kDefaultPort);
  sockaddr_in to{};
  if (!hp || !Resolve(*hp, to)) return kOk;
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return kOk;
  int one = 1;
  // Sending to a broadcast address such as the default one is refused without this option.
  setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
  sendto(fd, kDiscoveryAsk.data(), kDiscoveryAsk.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  // The shorter time wins: a timeoutMs of 5000 with the initial window of 1500 searches for 1500
  // ms.
  auto until = std::chrono::steady_clock::now() +
               std::chrono::milliseconds(std::min(std::max(timeoutMs, 1), gDiscoveryWindowMs.load()));
  std::vector<uint8_t> records;
  uint8_t datagram[65536];
  while (true) {
    // Worked out anew for each datagram, so answers that are skipped do not prolong the search.
    // Several servers may reply to the one question.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) != 1) break;
    ssize_t n = recv(fd, datagram, sizeof datagram, 0);
    if (n < 0) break;
    // An answer is the marker and one server record; anything else, or a
    // count beyond the datagram, is not a server.
    size_t size = static_cast<size_t>(n);
    size_t head = kDiscoveryAnswer.size();
    // The length is tested first, so that the subtraction below cannot wrap around.
    if (size < head + kServerRecordHead || std::memcmp(datagram, kDiscoveryAnswer.data(), head) != 0) continue;
    uint32_t count = ReadLE<uint32_t>(datagram + head + 3 * kServerTextWidth);
    // Dividing the bytes present bounds count, so the record copied below lies within the
    // datagram.
    if (count > (size - head - kServerRecordHead) / kServerTextWidth) continue;
    if (datagram[head] == 0 && datagram[head + kServerTextWidth] == 0) continue;  // would end the list
    size_t length = kServerRecordHead + count * kServerTextWidth;
    // Leaves room for the closing zero record within 65535 bytes; servers beyond that are left
    // out.
    if (records.size() + length + kServerRecordHead > 65535) break;
    records.insert(records.end(), datagram + head, datagram + head + length);
  }
  close(fd);
  if (records.empty()) {
    fetch->sizeNeeded = 0;
    return kOk;
  }
  // A zeroed record head ends the list for the reader.
  records.insert(records.end(), kServerRecordHead, 0);
  pendingServers_ = std::move(records);
  fetch->sizeNeeded = static_cast<int32_t>(pendingServers_.size());
  return kMoreData;
}

// ------------------------------------------------------------ changes

int CQSBinterface::AddNodes(QSBTransaction*, int count, const CQSBnode* nodes, const uint8_t* data, void*, int) {
  if (!nodes) return kDamagedAnswer;
  // The node list ends at its end record; the data has one block per node.
  Writer list, blocks;
  int n = 0;
  size_t offset = 0;
  // Walks the nodes up to the record with an empty name and, in step, the data blocks, each a
  // 4-byte length and its bytes. Lengths of 10 and 6 move offset from 0 to 14 and then to 24.
  // Without data each node gets an empty block.
  for (; nodes[n].name[0] != 0; ++n) {
    list.Raw(&nodes[n], sizeof(CQSBnode));
    uint32_t length = data ? ReadLE<uint32_t>(data + offset) : 0;
    // Checked before the block is copied, so an absurd length is not followed.
    if (length > kMaxFrame / 2) return kDamagedAnswer;
    blocks.Blob(data ? data + offset + 4 : nullptr, length);
    offset += 4 + length;
  }
  // The end record is sent along, so the server's side can find the end of the list as well.
  CQSBnode end{};
  list.Raw(&end, sizeof end);
  Writer w;
  w.I32(count);
  w.Blob(list.Bytes().data(), list.Bytes().size());
  w.Blob(blocks.Bytes().data(), blocks.Bytes().size());
  return SimpleCall(kAddNodes, w);
}

// Sends exactly one node, without an end record, and its single data block in the same form of
// length and bytes; null data is sent as an empty block.
int CQSBinterface::ModifyNodes(QSBTransaction*, const CQSBnode* node, const uint8_t* data, void*, int) {
  if (!node) return kDamagedAnswer;
  uint32_t length = data ? ReadLE<uint32_t>(data) : 0;
  if (length > kMaxFrame / 2) return kDamagedAnswer;
  Writer w;
  w.Raw(node, sizeof *node);
  w.Blob(data ? data + 4 : nullptr, length);
  return SimpleCall(kModifyNodes, w);
}

int CQSBinterface::LockNodes(QSBTransaction*, const int32_t* ids, void*, int) {
  Writer w;
  w.Ids(ids);
  return SimpleCall(kLockNodes, w);
}

int CQSBinterface::UnlockNodes(QSBTransaction*, const int32_t* ids, void*, int) {
  Writer w;
  w.Ids(ids);
  return SimpleCall(kUnlockNodes, w);
}

int CQSBinterface::AddQSBtags(QSBTransaction*, tAddQSBtag* tag, const int32_t* projectIds, void*, void*, int) {
  if (!tag) return kDamagedAnswer;
  Writer w;
  w.Raw(tag, sizeof *tag);
  w.Ids(projectIds);
  std::vector<uint8_t> answer;
  Reader body(nullptr, 0);
  int code = Call(kAddTag, w, &body, answer);
  // The new id is written into the caller's record only when the server accepted the tag and the
  // answer held an id.
  if (code == kOk) {
    int32_t id = body.I32();
    if (!body.Ok()) return kDamagedAnswer;
    tag->tagId = id;
  }
  return code;
}

int CQSBinterface::DeleteQSBtag(QSBTransaction*, const char* name, int32_t number, int32_t plcId,
                                const int32_t* projectIds, int) {
  Writer w;
  w.Text(name ? name : "");
  w.I32(number);
  w.I32(plcId);
  w.Ids(projectIds);
  return SimpleCall(kDeleteTag, w);
}

int CQSBinterface::LookUpQsbTags(QSBTransaction*, tAddQSBtag* tag, void*, int type, int) {
  if (!tag) return kDamagedAnswer;
  Writer w;
  w.Raw(tag, sizeof *tag);
  w.I32(type);
  std::vector<uint8_t> answer;
  Reader body(nullptr, 0);
  int code = Call(kLookUpTag, w, &body, answer);
  // A record is expected with kTagNotFound too, so the caller's tag is overwritten in that case as
  // well.
  if (code == kOk || code == kTagNotFound) {
    tAddQSBtag found;
    // Read into a local first, so a short answer leaves the caller's record unchanged.
    if (!body.Raw(&found, sizeof found)) return kDamagedAnswer;
    // The texts come from the server and may fill their fields completely; the forced zero ends
    // them within the field.
    found.name[sizeof found.name - 1] = 0;
    found.description[sizeof found.description - 1] = 0;
    *tag = found;
  }
  return code;
}

namespace {
// The three requests for clearing flags have the same form, marker then ids, and differ only in
// their operation.
Writer ClearRequest(int marker, const int32_t* ids) {
  Writer w;
  w.I32(marker);
  w.Ids(ids);
  return w;
}
}  // namespace

int CQSBinterface::ClearAddedFlags(QSBTransaction*, int marker, const int32_t* ids, void*, int) {
  return SimpleCall(kClearAdded, ClearRequest(marker, ids));
}

int CQSBinterface::ClearChangeFlags(QSBTransaction*, int marker, const int32_t* ids, void*, int) {
  return SimpleCall(kClearChanged, ClearRequest(marker, ids));
}

int CQSBinterface::ClearDeleteFlags(QSBTransaction*, int marker, const int32_t* ids, void*, int) {
  return SimpleCall(kClearDeleted, ClearRequest(marker, ids));
}

// Does nothing unless a derived class overrides it. It is called on the link's thread, and the
// entries exist only during the call, so an override must copy what it wants to keep.
int CQSBinterface::OnServerNotify(const uint8_t*) { return 0; }

int CQSBinterface::OnServerNotify2(int32_t, int32_t) { return 0; }
