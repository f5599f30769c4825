/*
 * Runs a tag server on loopback inside the test process, plus a server that stays mute and a relay
 * that records client bytes. A request reaches Serve through its session's link; Handle decodes
 * it, applies it to the node tree and returns a payload, which Serve frames and sends. Test
 * threads change the same tree, users, faults and call log, all under mutex_. Changes pass through
 * NotifyOthers, which flags the node per session for clients to enumerate and clear later. The
 * mutex is not recursive: public methods lock it, while helpers such as NewNode, Find and
 * AddTagLocked expect it held.
 */
#include "support/TagServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/https/HttpsTestServer.h"

using namespace qsb;
using namespace qsb::wire;

namespace tagtest {

namespace {

// Copies the object's memory as it stands, so T must be a plain record without pointers. FromBytes
// is the way back and needs the same layout.
template <class T>
std::vector<uint8_t> Bytes(const T& record) {
  const auto* p = reinterpret_cast<const uint8_t*>(&record);
  return std::vector<uint8_t>(p, p + sizeof record);
}

// A block longer than the record is accepted and only its front is read. A shorter one leaves
// `record` untouched, which is why callers zero it first.
template <class T>
bool FromBytes(const std::vector<uint8_t>& bytes, T& record) {
  if (bytes.size() < sizeof record) return false;
  std::memcpy(&record, bytes.data(), sizeof record);
  return true;
}

// The first zero ends the list: {5, 6, 0, 9} gives "5,6", and {0} gives an empty text.
std::string IdText(const std::vector<int32_t>& ids) {
  std::string t;
  for (int32_t id : ids) {
    if (!id) break;
    if (!t.empty()) t += ",";
    t += std::to_string(id);
  }
  return t;
}

// The zeroed address asks for port 0, so the kernel picks a free one and getsockname reads back
// which. Servers in parallel tests therefore never compete for a fixed port.
int BindLoopback(int type, uint16_t& port) {
  int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return -1;
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

// Hands each connection the listening socket accepts to `take` until
// `stop` is set.
void AcceptUntil(int listenFd, const std::atomic<bool>& stop, int flags, const std::function<void(int)>& take) {
  while (!stop) {
    pollfd p{listenFd, POLLIN, 0};
    // The timeout bounds how long a set `stop` can go unnoticed: an idle loop looks at it again
    // after at most about 20 ms.
    if (poll(&p, 1, 20) != 1) continue;
    int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | flags);
    if (fd >= 0) take(fd);
  }
}

// Writes only the fields a ServerTag knows. Others, such as the size, keep their value, so
// ChangeTag can lay new values over an existing record.
void Fill(TagRecordData& r, const ServerTag& tag) {
  PutText(r.name, sizeof r.name, tag.name);
  PutText(r.description, sizeof r.description, tag.description);
  r.datatype = tag.datatype;
  PutText(r.device, sizeof r.device, tag.device);
  r.number = tag.number;
  r.bit = tag.bit;
}

// Every regular answer starts with the code and the text; the body's bytes, if there are any,
// follow directly. A null `body` gives an answer of code and text alone.
std::vector<uint8_t> Answer(int code, const std::string& text, const Writer* body = nullptr) {
  Writer w;
  w.I32(code);
  w.Text(text);
  if (body) w.Raw(body->Bytes().data(), body->Bytes().size());
  return std::move(w.Bytes());
}

}  // namespace

TagServer::TagServer(bool withRoot, Security security) : withRoot_(withRoot) {
  // The root takes id 1, which is why nextId_ starts at 2 and TopParent answers 1. Without a root
  // the top-level nodes have parent -1, like the root itself.
  if (withRoot_) nodes_[1] = Node{1, -1, kNodeRoot, 0, "Root", {}, false};
  if (security != Security::Plain) {
    testsupport::TestCertificate made = testsupport::TestCertificate::Make();
    identity_ = ServerIdentity{made.certificate.toPem().toStdString(), made.key.toPem().toStdString()};
    if (security == Security::TrustedTls) testsupport::TrustForProcess(made.certificate);
  }
  listenFd_ = BindLoopback(SOCK_STREAM, port_);
  listen(listenFd_, 16);
  udpFd_ = BindLoopback(SOCK_DGRAM, udpPort_);
  if (identity_) {
    const char* tmp = std::getenv("JV_TEST_TMP");
    const std::string dir = tmp && *tmp ? tmp : "/tmp";
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    // The process id keeps test processes apart and the port keeps servers within one process
    // apart. The port is known only after the bind, so the file cannot be written earlier.
    certificateFile_ = dir + "/tagserver-" + std::to_string(getpid()) + "-" + std::to_string(port_) + ".pem";
    std::ofstream(certificateFile_) << identity_->certificatePem;
  }
  // Started last: the loops read the descriptors and identity_ without the lock, so these must be
  // final by now.
  acceptThread_ = std::thread([this] { AcceptLoop(); });
  udpThread_ = std::thread([this] { DiscoveryLoop(); });
}

// The order matters. Joining the accept thread first means no session can be added any more, so
// the list of links gathered afterwards is complete. Each link is then stopped and joined while
// its Session still exists, because a running link calls back into it.
TagServer::~TagServer() {
  stop_ = true;
  shutdown(listenFd_, SHUT_RDWR);
  shutdown(udpFd_, SHUT_RDWR);
  acceptThread_.join();
  udpThread_.join();
  // Closed only after the joins: the loops poll these descriptors, and a number closed earlier
  // could be handed out again for something else.
  close(listenFd_);
  close(udpFd_);
  // Joined without the lock: a session ending takes it.
  std::vector<FrameLink*> links;
  {
    std::lock_guard lock(mutex_);
    for (auto& s : sessions_) links.push_back(s->link.get());
  }
  for (FrameLink* link : links) {
    link->Stop();
    link->Join();
  }
  if (!certificateFile_.empty()) std::remove(certificateFile_.c_str());
}

void TagServer::AcceptLoop() {
  AcceptUntil(listenFd_, stop_, SOCK_NONBLOCK, [this](int fd) {
    // Held until the session is stored and its link assigned. A request that arrives at once waits
    // for this lock in Handle, so Serve never uses a link that is not yet set.
    std::lock_guard lock(mutex_);
    // The link keeps a reference to the Session as its receiver, so the object must not move. The
    // unique_ptr keeps its address when the vector grows.
    auto s = std::make_unique<Session>();
    s->server = this;
    s->id = nextSession_++;
    s->link = FrameLink::Serve(fd, identity_ ? &*identity_ : nullptr, 10000, *s);
    sessions_.push_back(std::move(s));
  });
}

void TagServer::DiscoveryLoop() {
  uint8_t buf[512];
  while (!stop_) {
    pollfd p{udpFd_, POLLIN, 0};
    if (poll(&p, 1, 50) != 1) continue;
    sockaddr_in from{};
    socklen_t len = sizeof from;
    ssize_t n = recvfrom(udpFd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
    // Only a datagram equal to the question, byte for byte, gets an answer. The signed comparison
    // also drops a failed recvfrom (-1) before memcmp could take it as a length.
    if (n != static_cast<ssize_t>(kDiscoveryAsk.size()) || std::memcmp(buf, kDiscoveryAsk.data(), n) != 0) continue;
    std::vector<uint8_t> answer;
    {
      std::lock_guard lock(mutex_);
      // Until SetDiscoveryRecord has been called the server stays silent to discovery.
      if (discovery_.empty()) continue;
      answer = discovery_;
    }
    sendto(udpFd_, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
  }
}

void TagServer::SetDiscoveryRecord(const std::string& server, const std::string& second, const std::string& database,
                                   const std::vector<std::string>& databases) {
  // Layout: the fixed prefix, three texts of kServerTextWidth bytes, a 32-bit count in host byte
  // order, then one text of the same width per database. Two databases make the prefix plus 5 *
  // kServerTextWidth + 4 bytes. The record is built before locking and swapped in whole.
  std::vector<uint8_t> d(kDiscoveryAnswer.begin(), kDiscoveryAnswer.end());
  char text[kServerTextWidth];
  for (const std::string* t : {&server, &second, &database}) {
    PutText(text, sizeof text, *t);
    d.insert(d.end(), text, text + sizeof text);
  }
  uint32_t count = static_cast<uint32_t>(databases.size());
  d.insert(d.end(), reinterpret_cast<uint8_t*>(&count), reinterpret_cast<uint8_t*>(&count) + 4);
  for (const std::string& db : databases) {
    PutText(text, sizeof text, db);
    d.insert(d.end(), text, text + sizeof text);
  }
  std::lock_guard lock(mutex_);
  discovery_ = std::move(d);
}

void TagServer::Serve(Session* s, const Frame& f) {
  FrameRewrite rewrite;
  bool close = false;
  // No payload means silence, while an empty payload still becomes a frame. The garbage mode needs
  // that difference, since its rewrite must have a frame to replace.
  std::optional<std::vector<uint8_t>> payload = Handle(s, f, rewrite, close);
  if (close) {
    s->link->Stop();
    return;
  }
  if (!payload) return;
  // The answer repeats the request's sequence number and its kind with kAnswer set, which ties it
  // to the request.
  std::vector<uint8_t> frame = MakeFrame(static_cast<uint16_t>(kAnswer | f.kind), f.sequence, *payload);
  if (rewrite) frame = rewrite(frame);
  // The session's own thread waits: its later requests wait behind it.
  if (int delay = answerDelayMs_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
  // Handle has released the lock by now, so the delay above holds up this session only. It is
  // taken again for sending, as NotifyOthers also sends under it.
  std::lock_guard lock(mutex_);
  if (!frame.empty()) s->link->Send(std::move(frame));
}

void TagServer::SetAfterLogin(AfterLogin mode) {
  std::lock_guard lock(mutex_);
  afterLogin_ = mode;
}

void TagServer::SetAnswerDelay(int ms) { answerDelayMs_ = ms; }

// The Session object stays in sessions_ until the server is destroyed, so -2 marks it as gone: no
// project has that id, and Connections skips it. Its locks are released here, or its nodes would
// stay locked for every other session.
void TagServer::Ended(Session* s) {
  std::lock_guard lock(mutex_);
  s->project = -2;  // no longer notified
  for (auto it = locks_.begin(); it != locks_.end();) it = it->second == s->id ? locks_.erase(it) : std::next(it);
}

void TagServer::DropConnections() {
  std::lock_guard lock(mutex_);
  // Only stops the links. The sessions leave the count when their links report the end through
  // Ended, so Connections may still include them right after this returns.
  for (auto& s : sessions_) s->link->Stop();
}

int TagServer::Connections() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& s : sessions_) n += s->project != -2;
  return n;
}

// ------------------------------------------------------------ the tree

TagServer::Node& TagServer::NewNode(int32_t parent, int32_t type, int16_t level, const std::string& name,
                                    std::vector<uint8_t> data) {
  // Ids only rise and are not reused. Deleting sets a flag and keeps the node in the map, so an id
  // a client still holds never comes to mean another node.
  int32_t id = nextId_++;
  // References into a std::map survive later insertions, so a caller may keep the result while it
  // adds further nodes.
  Node& n = nodes_[id];
  n = Node{id, parent, type, level, name, std::move(data), false};
  return n;
}

// Finds deleted nodes too; callers that want live ones check the flag themselves.
TagServer::Node* TagServer::Find(int32_t id) {
  auto it = nodes_.find(id);
  return it == nodes_.end() ? nullptr : &it->second;
}

TagServer::Node* TagServer::FindProject(const std::string& name) {
  for (auto& [id, n] : nodes_)
    if (n.type == kNodeProject && !n.deleted && n.name == name) return &n;
  return nullptr;
}

TagServer::Node* TagServer::ConnectionOf(int32_t project, int32_t plcId) {
  for (auto& [id, n] : nodes_) {
    PlcConnectionData d{};
    if (n.type == kNodePlcConnection && n.parent == project && FromBytes(n.data, d) && d.plcId == plcId) return &n;
  }
  return nullptr;
}

// A tag record does not say which PLC it belongs to. The link is a connection tag node whose data
// holds both the record's id and the PLC id, hence the inner search. Records of the same name can
// thus exist for PLC 1 and PLC 2. With `anyPlc` the record with the lowest id wins.
TagServer::Node* TagServer::TagRecord(const std::string& name, int32_t plcId, bool anyPlc) {
  for (auto& [id, n] : nodes_) {
    if (n.type != kNodeTagRecord || n.deleted || n.name != name) continue;
    if (anyPlc) return &n;
    for (auto& [cid, c] : nodes_) {
      ConnectionTagData d{};
      if (c.type == kNodeConnectionTag && FromBytes(c.data, d) && d.tagId == id && d.plcId == plcId) return &n;
    }
  }
  return nullptr;
}

void TagServer::AddUser(const std::string& user, const std::string& password) {
  std::lock_guard lock(mutex_);
  users_[user] = password;
}

int32_t TagServer::AddPlcType(const std::string& name) {
  std::lock_guard lock(mutex_);
  // The type follows from the number of nodes before this one is added: on a fresh server with a
  // root the first type is kNodePlcTypeFirst + 1, the second + 2. The remainder keeps the offset
  // below 200.
  return NewNode(TopParent(), kNodePlcTypeFirst + static_cast<int32_t>(nodes_.size()) % 200, 0, name, {}).id;
}

int32_t TagServer::AddProject(const std::string& name, const std::string& path, const std::vector<int32_t>& plcIds) {
  std::lock_guard lock(mutex_);
  ProjectData pd{};
  PutText(pd.name, sizeof pd.name, name);
  PutText(pd.path, sizeof pd.path, path);
  // Levels follow the tree: projects are 1, their PLC connections 2 and the tags below those 3.
  // Handle relies on level 1 to recognise a project in kAddNodes.
  int32_t project = NewNode(TopParent(), kNodeProject, 1, name, Bytes(pd)).id;
  for (int32_t plc : plcIds) NewNode(project, kNodePlcConnection, 2, "PLC connection", Bytes(PlcConnectionData{0, plc}));
  return project;
}

// A tag is two nodes: one record in the tag table and one connection tag below the project's PLC
// connection. The record is reused when the name already exists for that PLC, so a tag added to
// two projects has one record and two connection tags. Answers 0 when the project has no
// connection for the PLC. A null `origin` notifies every session of the project.
int32_t TagServer::AddTagLocked(Session* origin, int32_t project, const ServerTag& tag) {
  Node* connection = ConnectionOf(project, tag.plcId);
  if (!connection) return 0;
  int32_t connectionId = connection->id;
  Node* record = TagRecord(tag.name, tag.plcId, false);
  if (!record) {
    TagRecordData r{};
    Fill(r, tag);
    // No node has id 0, so a parent of 0 keeps records out of the project tree.
    record = &NewNode(0, kNodeTagRecord, 0, tag.name, Bytes(r));
  }
  int32_t tagId = record->id;
  ConnectionTagData d{};
  PutText(d.name, sizeof d.name, tag.name);
  d.tagId = tagId;
  PutText(d.description, sizeof d.description, tag.description);
  d.plcId = tag.plcId;
  PutText(d.device, sizeof d.device, tag.device);
  d.number = tag.number;
  d.bit = tag.bit;
  Node& n = NewNode(connectionId, kNodeConnectionTag, 3, tag.localName.empty() ? tag.name : tag.localName, Bytes(d));
  NotifyOthers(origin, project, kChangeAdded, n.id);
  return tagId;
}

void TagServer::NotifyOthers(Session* origin, int32_t project, uint16_t code, int32_t node) {
  // Index into Session::flags: 0 added, 1 changed, 2 deleted.
  int kind = code == kChangeAdded ? 0 : code == kChangeChanged ? 1 : 2;
  Writer w;
  w.U16(code);
  w.I32(node);
  w.U16(kChangeEnd);
  w.I32(0);
  std::vector<uint8_t> frame = MakeFrame(kNotify, 0, w.Bytes());
  for (auto& s : sessions_) {
    if (s.get() == origin || s->project != project) continue;
    // Also sets a flag that was already delivered back to pending, so a node that changes again is
    // enumerated again. Flag and frame are handled under one lock: a client that asks because of
    // the notification finds the flag in place.
    s->flags[kind][node] = 0;
    s->link->Send(frame);
  }
}

// Copies a changed record into each live connection tag that refers to it, in whatever project,
// and notifies each of those projects. The node's own name, which may be a local one, stays as it
// is. The project is two steps up: tag, PLC connection, project.
void TagServer::FlagChanged(Session* origin, int32_t tagId) {
  Node* record = Find(tagId);
  TagRecordData r{};
  if (!record || !FromBytes(record->data, r)) return;
  for (auto& [id, c] : nodes_) {
    ConnectionTagData d{};
    if (c.type != kNodeConnectionTag || c.deleted || !FromBytes(c.data, d) || d.tagId != tagId) continue;
    PutText(d.name, sizeof d.name, GetText(r.name, sizeof r.name));
    PutText(d.description, sizeof d.description, GetText(r.description, sizeof r.description));
    std::memcpy(d.device, r.device, sizeof d.device);
    d.number = r.number;
    d.bit = r.bit;
    c.data = Bytes(d);
    Node* connection = Find(c.parent);
    if (connection) NotifyOthers(origin, connection->parent, kChangeChanged, id);
  }
}

// Answers 0 both for an unknown project and for one without a connection for the tag's PLC.
int32_t TagServer::AddTag(const std::string& project, const ServerTag& tag) {
  std::lock_guard lock(mutex_);
  Node* p = FindProject(project);
  return p ? AddTagLocked(nullptr, p->id, tag) : 0;
}

// The record is found by the old name and the PLC id in `now`; that PLC id therefore selects the
// tag and is not itself changed. The project only has to exist, as the change reaches every
// project that uses the record.
bool TagServer::ChangeTag(const std::string& project, const std::string& name, const ServerTag& now) {
  std::lock_guard lock(mutex_);
  Node* record = TagRecord(name, now.plcId, false);
  if (!record || !FindProject(project)) return false;
  TagRecordData r{};
  FromBytes(record->data, r);
  Fill(r, now);
  record->name = now.name;
  record->data = Bytes(r);
  FlagChanged(nullptr, record->id);
  return true;
}

// Marks the project's connection tags only; the record stays, so other projects keep the tag. The
// name compared is the server's name from the node's data, not a local name.
bool TagServer::DeleteTag(const std::string& project, const std::string& name) {
  std::lock_guard lock(mutex_);
  Node* p = FindProject(project);
  if (!p) return false;
  bool found = false;
  for (auto& [id, c] : nodes_) {
    ConnectionTagData d{};
    Node* connection = Find(c.parent);
    if (c.type != kNodeConnectionTag || c.deleted || !connection || connection->parent != p->id) continue;
    if (!FromBytes(c.data, d) || GetText(d.name, sizeof d.name) != name) continue;
    c.deleted = true;
    found = true;
    NotifyOthers(nullptr, p->id, kChangeDeleted, id);
  }
  return found;
}

std::vector<ServerTag> TagServer::Tags(const std::string& project, int32_t plcId) const {
  std::lock_guard lock(mutex_);
  std::vector<ServerTag> tags;
  // The lookup helpers are not const because they hand out nodes for changing; here they are only
  // read.
  auto* self = const_cast<TagServer*>(this);
  Node* p = self->FindProject(project);
  Node* connection = p ? self->ConnectionOf(p->id, plcId) : nullptr;
  if (!connection) return tags;
  for (auto& [id, c] : nodes_) {
    ConnectionTagData d{};
    if (c.type != kNodeConnectionTag || c.deleted || c.parent != connection->id || !FromBytes(c.data, d)) continue;
    ServerTag t;
    t.name = GetText(d.name, sizeof d.name);
    t.localName = c.name;
    t.device = GetText(d.device, sizeof d.device);
    t.number = d.number;
    t.bit = d.bit;
    t.description = GetText(d.description, sizeof d.description);
    t.plcId = d.plcId;
    TagRecordData r{};
    // The datatype is taken from the tag record. If that cannot be read, the ServerTag default of
    // 30 remains.
    if (const Node* rec = self->Find(d.tagId); rec && FromBytes(rec->data, r)) t.datatype = r.datatype;
    tags.push_back(t);
  }
  return tags;
}

// ------------------------------------------------------------ faults and calls

void TagServer::FailNext(Op op, int code, const std::string& text) {
  std::lock_guard lock(mutex_);
  // One fault is kept per operation, so scripting another before the call replaces it. With
  // neither silence, damage nor a rewrite set, Handle falls through to answering the code.
  faults_[op] = Fault{code, text, false, std::nullopt, nullptr};
}

void TagServer::SilenceNext(Op op) {
  std::lock_guard lock(mutex_);
  faults_[op] = Fault{0, "", true, std::nullopt, nullptr};
}

void TagServer::DamageNext(Op op, std::vector<uint8_t> payload) {
  std::lock_guard lock(mutex_);
  faults_[op] = Fault{0, "", false, std::move(payload), nullptr};
}

void TagServer::RewriteNext(Op op, FrameRewrite rewrite) {
  std::lock_guard lock(mutex_);
  faults_[op] = Fault{0, "", false, std::nullopt, std::move(rewrite)};
}

std::vector<CallRecord> TagServer::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

int TagServer::CountCalls(Op op) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const CallRecord& c : calls_) n += c.op == op;
  return n;
}

void TagServer::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

void TagServer::WriteNodes(Writer& w, const std::vector<const Node*>& nodes) {
  // The nodes go out as two parallel blobs: fixed-size entries closed by a zeroed one, and one
  // data block per node in the same order. Two nodes make three entries but two blocks.
  Writer list, data;
  for (const Node* n : nodes) {
    CQSBnode q{};
    PutText(q.name, sizeof q.name, n->name.empty() ? "?" : n->name);
    q.level = n->level;
    q.id = n->id;
    q.type = n->type;
    q.deleted = n->deleted ? 1 : 0;
    list.Raw(&q, sizeof q);
    data.Blob(n->data.data(), n->data.size());
  }
  CQSBnode end{};
  list.Raw(&end, sizeof end);
  w.Blob(list.Bytes().data(), list.Bytes().size());
  w.Blob(data.Bytes().data(), data.Bytes().size());
}

// ------------------------------------------------------------ requests

std::optional<std::vector<uint8_t>> TagServer::Handle(Session* s, const Frame& f, FrameRewrite& rewrite,
                                                     bool& close) {
  std::lock_guard lock(mutex_);
  Reader r(f.payload);
  Op op = static_cast<Op>(f.kind);
  CallRecord record{s->id, op, ""};
  // Opening and logging in are still answered in every mode, so a client gets through its login
  // before the trouble starts. A scripted fault is not used up on this path.
  if (s->loggedIn && op != kOpen && op != kLogin && afterLogin_ != AfterLogin::Answer) {
    static const std::string garbage = "HTTP/1.1 400 Bad Request\r\n\r\n";
    // Indexed by the AfterLogin value, so the order must match the enum.
    const char* details[] = {"", "silent", "garbage", "closed"};
    record.detail = details[static_cast<int>(afterLogin_)];
    calls_.push_back(record);
    close = afterLogin_ == AfterLogin::Close;
    if (afterLogin_ != AfterLogin::Garbage) return std::nullopt;
    // The payload returned below is empty; it exists so that Serve builds a frame, which this then
    // replaces entirely.
    rewrite = [](const std::vector<uint8_t>&) { return std::vector<uint8_t>(garbage.begin(), garbage.end()); };
    return std::vector<uint8_t>();
  }
  Writer body;
  // Captures by reference, so the call is logged with whatever detail has been filled in by the
  // time a branch answers.
  auto answer = [&](int code, const std::string& text = "", bool withBody = false) {
    calls_.push_back(record);
    return Answer(code, text, withBody ? &body : nullptr);
  };

  // Scripted faults first (the request is still decoded for the record).
  std::optional<Fault> fault;
  if (auto it = faults_.find(op); it != faults_.end()) {
    fault = it->second;
    // Removed before it takes effect, so it strikes exactly one call.
    faults_.erase(it);
  }
  // A rewritten answer is the real one, sent as the test makes it.
  if (fault && fault->rewrite) {
    rewrite = std::move(fault->rewrite);
    // With the fault gone the request runs its normal course, changes to the tree included; only
    // the finished frame is altered.
    fault.reset();
  }
  if (fault && fault->silent) {
    record.detail = "silent";
    calls_.push_back(record);
    return std::nullopt;
  }
  if (fault && fault->damaged) {
    record.detail = "damaged";
    calls_.push_back(record);
    return *fault->damaged;
  }
  // What is left is a plain error code. The request is not carried out, so neither the tree nor
  // the login state changes.
  if (fault) {
    record.detail = "fault " + std::to_string(fault->code);
    // The regular answers to these two operations carry a body even on failure: the tag record for
    // a lookup, the project id for an open. The faulty answer keeps that shape.
    if (op == kLookUpTag && f.payload.size() >= sizeof(tAddQSBtag))
      body.Raw(f.payload.data(), sizeof(tAddQSBtag));
    if (op == kOpen) body.I32(0);
    return answer(fault->code, fault->text, true);
  }

  switch (op) {
    case kOpen: {
      r.Text();
      int32_t package = r.I32();
      std::string name = r.Text();
      r.I32();
      // Only package 12 names a project. Anything else, or an unknown name, still answers kOk but
      // with project id 0, and a session on project 0 receives no notifications.
      Node* p = package == 12 ? FindProject(name) : nullptr;
      s->project = p ? p->id : 0;
      record.detail = "package=" + std::to_string(package) + " name=" + name;
      body.I32(s->project);
      return answer(kOk, "", true);
    }
    case kClose:
      return answer(kOk);
    case kLogin: {
      s->user = r.Text();
      std::string password = r.Text();
      record.detail = "user=" + s->user;
      auto it = users_.find(s->user);
      // A refused login also ends an earlier successful one on the same session.
      s->loggedIn = it != users_.end() && it->second == password;
      return s->loggedIn ? answer(kOk) : answer(kLoginFailed, "Login refused.");
    }
    default:
      break;
  }
  // Open, close and login have returned above. Everything below needs a login, and an unknown
  // request from a session without one gets this answer too.
  if (!s->loggedIn) return answer(kLoginFailed, "Not logged in.");

  switch (op) {
    case kEnumerateSQL: {
      std::string query = r.Text();
      record.detail = query;
      if (query.rfind("Parent=", 0) != 0) return answer(99, "Query not understood.");
      // 7 is the length of "Parent=": "Parent=12" lists the direct children of node 12, and
      // "Parent=-1" the top level.
      int32_t parent = static_cast<int32_t>(std::strtol(query.c_str() + 7, nullptr, 10));
      std::vector<const Node*> list;
      for (auto& [id, n] : nodes_)
        if (n.parent == parent && !n.deleted && n.type != kNodeTagRecord) list.push_back(&n);
      WriteNodes(body, list);
      return answer(kOk, "", true);
    }
    case kEnumerateAdded:
    case kEnumerateChanged:
    case kEnumerateDeleted: {
      // Relies on the three operations being numbered consecutively in the order of
      // Session::flags.
      int kind = op - kEnumerateAdded;
      std::vector<const Node*> list;
      for (auto& [id, state] : s->flags[kind])
        if (const Node* n = Find(id); n && state == 0) list.push_back(n);
      WriteNodes(body, list);
      return answer(kOk, "", true);
    }
    case kFetchNodes: {
      std::vector<int32_t> ids = r.Ids();
      record.detail = "ids=" + IdText(ids);
      std::vector<const Node*> list;
      for (int32_t id : ids) {
        if (!id) break;
        const Node* n = Find(id);
        // One unknown id fails the whole request, without any nodes. A deleted node is still
        // returned, with its deleted mark.
        if (!n) return answer(kSomeNotFound, "A node was not found.");
        list.push_back(n);
      }
      WriteNodes(body, list);
      return answer(kOk, "", true);
    }
    case kAddNodes: {
      r.I32();
      // The two blobs are read in declaration order, left to right, which must match their order
      // in the payload.
      std::vector<uint8_t> list = r.Blob(), data = r.Blob();
      Reader blocks(data);
      int32_t project = 0;
      for (size_t off = 0; off + sizeof(CQSBnode) <= list.size(); off += sizeof(CQSBnode)) {
        CQSBnode q;
        std::memcpy(&q, list.data() + off, sizeof q);
        if (!q.name[0]) break;
        // Read before the level is looked at: each entry owns one block, and skipping one would
        // pair every later node with the wrong data.
        std::vector<uint8_t> block = blocks.Blob();
        std::string name = GetText(q.name, sizeof q.name);
        if (q.level == 1) {
          if (FindProject(name)) return answer(kTagExists, "A project of that name exists.");
          record.detail = "project=" + name;
          project = NewNode(TopParent(), kNodeProject, 1, name, block).id;
        } else if (project) {
          NewNode(project, q.type, q.level, name, block);
        }
      }
      return answer(kOk);
    }
    case kModifyNodes: {
      CQSBnode q{};
      r.Raw(&q, sizeof q);
      std::vector<uint8_t> data = r.Blob();
      record.detail = "id=" + std::to_string(q.id);
      Node* n = Find(q.id);
      if (!n) return answer(kTagNotFound, "The node was not found.");
      // A node nobody has locked may be changed; only a lock held by another session refuses.
      if (auto it = locks_.find(q.id); it != locks_.end() && it->second != s->id)
        return answer(kNodeLocked, "The node is locked by another user.");
      n->name = GetText(q.name, sizeof q.name);
      n->data = data;
      // Clients see a record through its connection tags, so its change has to be carried over to
      // them. The session that made it is not notified.
      if (n->type == kNodeTagRecord) FlagChanged(s, n->id);
      return answer(kOk);
    }
    case kLockNodes:
    case kUnlockNodes: {
      std::vector<int32_t> ids = r.Ids();
      record.detail = "ids=" + IdText(ids);
      for (int32_t id : ids) {
        if (!id) break;
        auto it = locks_.find(id);
        if (op == kUnlockNodes) {
          // Unlocking a node that is free or held by another session does nothing and still counts
          // as success.
          if (it != locks_.end() && it->second == s->id) locks_.erase(it);
        } else if (it != locks_.end() && it->second != s->id) {
          return answer(kNodeLocked, "The node is locked by another user.");
        } else {
          locks_[id] = s->id;
        }
      }
      return answer(kOk);
    }
    case kAddTag: {
      tAddQSBtag t{};
      r.Raw(&t, sizeof t);
      std::vector<int32_t> ids = r.Ids();
      ServerTag tag;
      tag.name = GetText(t.name, sizeof t.name);
      tag.device = GetText(t.device, sizeof t.device);
      tag.number = t.number;
      // On the wire 0xFFFF stands for "no bit", which is -1 here; 3 stays 3. kLookUpTag converts
      // the other way.
      tag.bit = t.bit == 0xFFFF ? int16_t{-1} : static_cast<int16_t>(t.bit);
      tag.datatype = t.datatype;
      tag.description = GetText(t.description, sizeof t.description);
      tag.plcId = t.plcId;
      record.detail = "name=" + tag.name + " ids=" + IdText(ids);
      if (!r.Ok() || tag.name.empty()) return answer(99, "The tag record is not valid.");
      if (TagRecord(tag.name, tag.plcId, false)) return answer(kTagExists, "A tag with that name exists.");
      // A single entry is taken as the closing zero alone, meaning the session's own project: with
      // project 7 open, {0} becomes {7, 0}. The detail was written before, so the call log shows
      // what the client sent.
      if (ids.size() == 1) ids.insert(ids.begin(), s->project);
      int32_t tagId = 0;
      for (int32_t project : ids)
        if (project) tagId = AddTagLocked(s, project, tag);
      if (!tagId) return answer(kTagNotFound, "The project has no connection for that PLC.");
      body.I32(tagId);
      return answer(kOk, "", true);
    }
    case kDeleteTag: {
      std::string name = r.Text();
      r.I32();
      int32_t plcId = r.I32();
      std::vector<int32_t> ids = r.Ids();
      record.detail = "name=" + name + " ids=" + IdText(ids);
      // A PLC id of 0 accepts the tag on whichever PLC it is found.
      Node* tagRecord = TagRecord(name, plcId, plcId == 0);
      if (!tagRecord) return answer(kTagNotFound, "");
      int32_t tagId = tagRecord->id;
      if (ids.size() == 1) ids.insert(ids.begin(), s->project);
      // Set when at least one listed project had no live tag. With ids 3 and 7 and the tag only in
      // 3, it is deleted there and the answer is still kTagNotFound.
      bool missing = false;
      for (int32_t project : ids) {
        if (!project) break;
        bool found = false;
        for (auto& [id, c] : nodes_) {
          ConnectionTagData d{};
          Node* connection = Find(c.parent);
          if (c.type != kNodeConnectionTag || c.deleted || !connection || connection->parent != project) continue;
          if (!FromBytes(c.data, d) || d.tagId != tagId) continue;
          c.deleted = true;
          found = true;
          NotifyOthers(s, project, kChangeDeleted, id);
        }
        missing = missing || !found;
      }
      return answer(missing ? kTagNotFound : kOk);
    }
    case kLookUpTag: {
      tAddQSBtag t{};
      r.Raw(&t, sizeof t);
      record.detail = "name=" + GetText(t.name, sizeof t.name);
      Node* rec = TagRecord(GetText(t.name, sizeof t.name), 0, true);
      TagRecordData d{};
      if (!rec || !FromBytes(rec->data, d)) {
        // A failed lookup sends the client's own record back with a tag id of 0.
        t.tagId = 0;
        body.Raw(&t, sizeof t);
        return answer(kTagNotFound, "", true);
      }
      t.tagId = rec->id;
      t.datatype = d.datatype;
      std::memcpy(t.device, d.device, sizeof d.device);
      t.number = d.number;
      t.bit = d.bit < 0 ? 0xFFFF : static_cast<uint16_t>(d.bit);
      t.size = d.size;
      PutText(t.description, sizeof t.description, GetText(d.description, sizeof d.description));
      // If several connection tags refer to the record, the one with the highest node id supplies
      // the PLC id. If none does, the value from the request stays.
      for (auto& [cid, c] : nodes_) {
        ConnectionTagData cd{};
        if (c.type == kNodeConnectionTag && FromBytes(c.data, cd) && cd.tagId == rec->id) t.plcId = cd.plcId;
      }
      body.Raw(&t, sizeof t);
      return answer(kOk, "", true);
    }
    case kClearAdded:
    case kClearChanged:
    case kClearDeleted: {
      int kind = op - kClearAdded;
      int32_t marker = r.I32();
      std::vector<int32_t> ids = r.Ids();
      record.detail = "marker=" + std::to_string(marker) + " ids=" + IdText(ids);
      for (int32_t id : ids) {
        if (!id) break;
        // Clearing takes two steps. Marker 0 turns a pending flag into a delivered one, which
        // enumeration then leaves out; another marker forgets the entry. Node 5 goes from 0 to 1
        // and is then erased, unless a new change sets it back to 0 in between.
        if (marker == 0) {
          if (auto it = s->flags[kind].find(id); it != s->flags[kind].end()) it->second = 1;
        } else {
          s->flags[kind].erase(id);
        }
      }
      return answer(kOk);
    }
    default:
      return answer(99, "Unknown request.");
  }
}

// ------------------------------------------------------------ silent server and wire tap

SilentServer::SilentServer(bool hangUp) {
  listenFd_ = BindLoopback(SOCK_STREAM, port_);
  listen(listenFd_, 16);
  // held_ belongs to this thread until the destructor has joined it, so it needs no lock.
  // accepted_ is atomic because tests read it meanwhile.
  thread_ = std::thread([this, hangUp] {
    AcceptUntil(listenFd_, stop_, 0, [this, hangUp](int fd) {
      // Counted before the hang-up, which the client may see at once.
      ++accepted_;
      if (hangUp)
        close(fd);
      else
        held_.push_back(fd);
    });
  });
}

SilentServer::~SilentServer() {
  stop_ = true;
  thread_.join();
  for (int fd : held_) close(fd);
  close(listenFd_);
}

WireTap::WireTap(uint16_t serverPort) : serverPort_(serverPort) {
  listenFd_ = BindLoopback(SOCK_STREAM, port_);
  listen(listenFd_, 16);
  thread_ = std::thread([this] {
    // One thread per connection, so a quiet client does not hold up the others. Only the accept
    // thread adds to relays_.
    AcceptUntil(listenFd_, stop_, 0, [this](int fd) { relays_.emplace_back([this, fd] { Relay(fd); }); });
  });
}

WireTap::~WireTap() {
  stop_ = true;
  // Joined first: after that relays_ can no longer grow, and the loop below reaches every relay.
  // The relays see stop_ through their own poll timeout.
  thread_.join();
  for (std::thread& t : relays_) t.join();
  close(listenFd_);
}

std::string WireTap::ClientBytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

// Owns `client` and closes it on every path. If the server port cannot be reached, the client just
// sees its connection close. One thread serves both directions.
void WireTap::Relay(int client) {
  int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(serverPort_);
  if (connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    char buf[65536];
    while (!stop_) {
      pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
      if (poll(p, 2, 20) <= 0) continue;
      // When both sides are ready the client goes first and the server's bytes wait for the next
      // round. A hang-up or error also sets revents; recv then returns 0 or -1 and the relay ends.
      int from = p[0].revents ? client : server, to = from == client ? server : client;
      ssize_t n = recv(from, buf, sizeof buf, 0);
      if (n <= 0) break;
      if (from == client) {
        // Recorded before being passed on, so once the server reacts to some bytes, ClientBytes
        // already holds them. Several connections share the one string, in order of arrival.
        std::lock_guard lock(mutex_);
        bytes_.append(buf, static_cast<size_t>(n));
      }
      // MSG_NOSIGNAL turns writing to a closed peer into an error instead of a SIGPIPE that would
      // end the test process.
      if (send(to, buf, static_cast<size_t>(n), MSG_NOSIGNAL) != n) break;
    }
  }
  close(server);
  close(client);
}

}  // namespace tagtest
