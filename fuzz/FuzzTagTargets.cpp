// The tag-sharing client's readers: what a tag server answers and notifies
// (the client library under the tag link's engine, on loopback), and the
// texts the project stores for the link (its configuration, the server
// projects and the audit requests). The texts the engine holds afterwards
// are what the project stores: handed to a fresh engine in the order the
// project file hands them back, they read back the same.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/FuzzHarness.h"
#include "fuzz/FuzzTargets.h"
#include "modules/taglink/JVQSBInterface.h"
#include "modules/taglink/KeyText.h"
#include "modules/taglink/TagLinkRecords.h"
#include "platform/ProtectedSecret.h"
#include "platform/tagclient/TagServerProtocol.h"
#include "support/StepClock.h"
#include "support/TagServer.h"

namespace fuzz {

namespace {

using qsb::wire::Frame;

// ---- the stored texts ----

// The project file's order of the types: configuration, server projects,
// audit requests.
constexpr int kStoredTypes[] = {3, 2, 1};

struct StoredText {
  int type;
  std::string text;
};

// An engine whose worker never runs a pass: nothing it holds connects.
class HeldEngine {
 public:
  HeldEngine() : engine_(std::make_unique<JVQSBInterface>()) {
    engine_->SetCallTimeout(300);
    clock_.Hold(engine_->WorkerThreadId());
  }
  // The worker's one last pass, which follows the release, finds nothing to
  // do (no connection wanted, none held, no commit).
  ~HeldEngine() {
    engine_->CloseServerConnection();
    engine_->PutShouldBeConnected(0);
    engine_->PutIsConnected(0);
    engine_->PutCommitRequested(0);
    clock_.Release();
    engine_.reset();
  }
  HeldEngine(const HeldEngine&) = delete;
  HeldEngine& operator=(const HeldEngine&) = delete;
  JVQSBInterface& operator*() { return *engine_; }
  JVQSBInterface* operator->() { return engine_.get(); }

 private:
  StepClock clock_;
  std::unique_ptr<JVQSBInterface> engine_;
};

// Every text the engine hands out for the project to store.
std::vector<StoredText> StoredTexts(JVQSBInterface& engine) {
  std::vector<StoredText> texts;
  for (int type : kStoredTypes) {
    std::string text;
    for (int index = 0; index < 0x7FFF && engine.TGR_GetString(type, index, text); ++index)
      texts.push_back({type, text});
  }
  return texts;
}

// A text as it compares: the password of a configuration is sealed anew
// with a fresh nonce at every save, so it compares by what it seals.
std::string Comparable(const StoredText& t) {
  std::string hex;
  if (t.type != 3 || !keytext::FindKey(t.text, "PASSWORD", hex) || hex.size() % 2 != 0) return t.text;
  auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1; };
  std::string sealed;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = digit(hex[i]), low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return t.text;
    sealed += static_cast<char>(high * 16 + low);
  }
  std::string clear;
  if (!ProtectedSecret::IsProtected(sealed) || !ProtectedSecret::Succeeded(ProtectedSecret::Unprotect(sealed, clear)))
    return t.text;
  std::string text = t.text;
  text.replace(text.find("PASSWORD=" + hex) + 9, hex.size(), "sealed:" + clear);
  return text;
}

// The stored texts handed to a fresh engine hand out the same texts again.
void ExpectStoredTextsRoundTrip(const std::vector<StoredText>& stored) {
  HeldEngine again;
  for (const StoredText& t : stored) again->TGR_PutString(t.type, t.text);
  std::string first, second;
  for (const StoredText& t : stored) first += std::to_string(t.type) + ":" + Comparable(t) + "\n";
  for (const StoredText& t : StoredTexts(*again)) second += std::to_string(t.type) + ":" + Comparable(t) + "\n";
  ExpectSameBytes(first, second, "stored tag-link texts");
}

// The input: texts ended by NUL, each led by the digit of its type.
void RunTagSettings(const std::string& input) {
  HeldEngine engine;
  size_t at = 0;
  while (at < input.size()) {
    size_t end = input.find('\0', at);
    if (end == std::string::npos) end = input.size();
    const char type = input[at];
    if (end > at && type >= '1' && type <= '3') engine->TGR_PutString(type - '0', input.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  ExpectStoredTextsRoundTrip(StoredTexts(*engine));
}

std::string SettingsInput(const std::vector<StoredText>& texts) {
  std::string input;
  for (const StoredText& t : texts) input += std::to_string(t.type) + t.text + '\0';
  return input;
}

// ---- the server's answers ----
//
// The input is the PLC id of the link (one byte), then what the server
// sends, piece by piece, each a byte of its
// form, a 16-bit length and its bytes: form 0 answers the next request (its
// operation and sequence, the piece its payload), 1 is a change
// notification (the piece its entries), 2 goes on the line as it is. After
// the last piece the server closes the connection.

constexpr size_t kPieceHead = 3;

struct Piece {
  uint8_t form = 0;
  std::vector<uint8_t> bytes;
};

std::vector<Piece> Pieces(const std::string& input) {
  std::vector<Piece> pieces;
  size_t at = 0;
  while (at + kPieceHead <= input.size() && pieces.size() < 1000) {
    Piece p;
    p.form = static_cast<uint8_t>(input[at]) % 3;
    const size_t length = static_cast<uint8_t>(input[at + 1]) | (static_cast<uint8_t>(input[at + 2]) << 8);
    at += kPieceHead;
    const size_t n = std::min(length, input.size() - at);
    p.bytes.assign(input.begin() + static_cast<long>(at), input.begin() + static_cast<long>(at + n));
    at += n;
    pieces.push_back(std::move(p));
  }
  return pieces;
}

std::string PiecesInput(const std::vector<Piece>& pieces) {
  std::string input;
  for (const Piece& p : pieces) {
    input += static_cast<char>(p.form);
    input += static_cast<char>(p.bytes.size() & 0xFF);
    input += static_cast<char>((p.bytes.size() >> 8) & 0xFF);
    input.append(p.bytes.begin(), p.bytes.end());
  }
  return input;
}

bool WaitReadable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, ms) > 0;
}

bool ReadAll(int fd, uint8_t* out, size_t n) {
  while (n > 0) {
    if (!WaitReadable(fd, 500)) return false;
    const ssize_t got = ::recv(fd, out, n, 0);
    if (got <= 0) return false;
    out += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

bool ReadFrame(int fd, Frame& frame) {
  uint8_t head[qsb::wire::kFrameHead];
  if (!ReadAll(fd, head, sizeof head)) return false;
  uint32_t length = 0;
  std::memcpy(&length, head, 4);
  if (length < 6 || length > qsb::wire::kMaxFrame) return false;
  std::memcpy(&frame.kind, head + 4, 2);
  std::memcpy(&frame.sequence, head + 6, 4);
  frame.payload.resize(length - 6);
  return ReadAll(fd, frame.payload.data(), frame.payload.size());
}

void SendAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t sent = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (sent <= 0) return;
    at += static_cast<size_t>(sent);
  }
}

int Listen(uint16_t& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
    std::perror("jv-fuzz: no loopback port");
    std::abort();
  }
  port = ntohs(a.sin_port);
  return fd;
}

int Connect(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

// The server of one connection at a time on a loopback port of its own. It
// plays pieces; or, to make seeds, relays to a real server and keeps what
// that one sends as pieces.
class PieceServer {
 public:
  PieceServer() : listen_(Listen(port_)) {}
  ~PieceServer() { ::close(listen_); }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

  // Plays the pieces to the first connection; every later one (a
  // reconnect) is closed at once, until Finish.
  void Play(std::vector<Piece> pieces) {
    stop_ = false;
    thread_ = std::thread([this, pieces = std::move(pieces)] {
      const int fd = Accept();
      if (fd < 0) return;
      for (const Piece& p : pieces) {
        if (p.form == 0) {
          Frame request;
          if (!ReadFrame(fd, request)) break;
          SendAll(fd, qsb::wire::MakeFrame(qsb::wire::kAnswer | request.kind, request.sequence, p.bytes));
        } else if (p.form == 1) {
          SendAll(fd, qsb::wire::MakeFrame(qsb::wire::kNotify, 0, p.bytes));
        } else {
          SendAll(fd, p.bytes);
        }
      }
      ::close(fd);
      while (!stop_)
        if (WaitReadable(listen_, 20))
          if (const int later = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC); later >= 0) ::close(later);
    });
  }

  // Relays to the server on the port; what it sends is kept.
  void Record(uint16_t upstreamPort) {
    stop_ = false;
    recorded_.clear();
    thread_ = std::thread([this, upstreamPort] {
      const int client = Accept();
      const int server = client < 0 ? -1 : Connect(upstreamPort);
      if (server < 0) {
        if (client >= 0) ::close(client);
        return;
      }
      std::vector<uint8_t> fromServer;
      while (!stop_) {
        pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(fds, 2, 20) <= 0) continue;
        uint8_t buffer[65536];
        if (fds[0].revents) {
          const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
          if (n <= 0) break;
          SendAll(server, std::vector<uint8_t>(buffer, buffer + n));
        }
        if (fds[1].revents) {
          const ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
          if (n <= 0) break;
          fromServer.insert(fromServer.end(), buffer, buffer + n);
          SendAll(client, std::vector<uint8_t>(buffer, buffer + n));
        }
      }
      ::close(client);
      ::close(server);
      // The frames as pieces: answers by their payload, notifications too.
      size_t at = 0;
      while (at + qsb::wire::kFrameHead <= fromServer.size()) {
        uint32_t length = 0;
        uint16_t kind = 0;
        std::memcpy(&length, fromServer.data() + at, 4);
        std::memcpy(&kind, fromServer.data() + at + 4, 2);
        if (at + 4 + length > fromServer.size()) break;
        Piece p;
        p.form = kind == qsb::wire::kNotify ? 1 : 0;
        p.bytes.assign(fromServer.begin() + static_cast<long>(at + qsb::wire::kFrameHead),
                       fromServer.begin() + static_cast<long>(at + 4 + length));
        recorded_.push_back(std::move(p));
        at += 4 + length;
      }
    });
  }

  void Finish() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  std::vector<Piece> Recorded() const { return recorded_; }

 private:
  int Accept() {
    if (!WaitReadable(listen_, 2000)) return -1;
    return ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
  }

  uint16_t port_ = 0;
  int listen_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::vector<Piece> recorded_;
};

PieceServer& Server() {
  static PieceServer* server = new PieceServer;
  return *server;
}

constexpr const char* kUser = "anna";
constexpr const char* kPassword = "secret";
constexpr const char* kProject = "LINE1";

// What the program does with a server: connect and log in (which reads the
// server's projects, PLC types and the tag lists), read the changes the
// server announced, commit a new tag, and close.
void Session(JVQSBInterface& engine, const std::string& address, int32_t plcId) {
  engine.PutServerAddress(address);
  engine.PutPlainConnection(1);
  engine.PutUserName(kUser);
  engine.PutPassword(kPassword);
  engine.PutJVProjectName(kProject);
  engine.PutPLCId(plcId);
  engine.PutShouldBeConnected(1);
  engine.ConnectSilent();
  for (int pass = 0; pass < 3; ++pass) engine.WorkerPass();
  engine.TGR_Tag(1, 0, "FUZZ", "FUZZ", "", "D100", "from the fuzz session", 2);
  engine.ThreadCommit(false);
  engine.CloseServerConnection();
}

// The first byte is the PLC id the link has.
void RunTagServer(const std::string& input) {
  if (input.empty()) return;
  HeldEngine engine;
  Server().Play(Pieces(input.substr(1)));
  Session(*engine, Server().Address(), static_cast<uint8_t>(input[0]));
  Server().Finish();
  ExpectStoredTextsRoundTrip(StoredTexts(*engine));
}

// A session with the test's own tag server, recorded: its projects, PLC
// types and tags, the changes of another user announced and read.
Seeds TagServerSeeds() {
  Seeds seeds;
  for (bool withRoot : {true, false}) {
    tagtest::TagServer real(withRoot, tagtest::Security::Plain);
    real.AddUser(kUser, kPassword);
    const int32_t plc = real.AddPlcType("PaldorH");
    real.AddProject(kProject, "C:\\PROJECTS\\LINE1", {plc});
    real.AddProject("LINE2", "C:\\PROJECTS\\LINE2", {plc});
    for (int i = 0; i < 3; ++i) {
      tagtest::ServerTag tag;
      tag.name = "TAG" + std::to_string(i);
      tag.number = 10 + i;
      tag.description = "tag number " + std::to_string(i);
      tag.plcId = plc;
      real.AddTag(kProject, tag);
    }
    HeldEngine engine;
    Server().Record(real.Port());
    engine->PutServerAddress(Server().Address());
    engine->PutPlainConnection(1);
    engine->PutUserName(kUser);
    engine->PutPassword(kPassword);
    engine->PutJVProjectName(kProject);
    engine->PutPLCId(plc);
    engine->ConnectSilent();
    tagtest::ServerTag changed;
    changed.name = "TAG1";
    changed.number = 99;
    changed.plcId = plc;
    real.ChangeTag(kProject, "TAG1", changed);
    real.DeleteTag(kProject, "TAG2");
    tagtest::ServerTag added;
    added.name = "NEW";
    added.plcId = plc;
    real.AddTag(kProject, added);
    for (int pass = 0; pass < 50 && engine->GetPollFlags() != 7; ++pass)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (int pass = 0; pass < 3; ++pass) engine->WorkerPass();
    engine->TGR_Tag(1, 0, "FUZZ", "FUZZ", "", "D100", "from the fuzz session", 2);
    engine->ThreadCommit(false);
    engine->CloseServerConnection();
    Server().Finish();
    seeds.push_back(
        {withRoot ? "session-root" : "session", static_cast<char>(plc) + PiecesInput(Server().Recorded())});
  }
  return seeds;
}

// The texts of an engine as a configured link with server projects and
// audit requests leaves them.
Seeds TagSettingsSeeds() {
  HeldEngine engine;
  engine->PutServerAddress("tags.example:3294");
  engine->PutUserName(kUser);
  engine->PutPassword(kPassword);
  engine->PutJVProjectName(kProject);
  engine->PutPLCProjectName("LINE1.PLC");
  engine->PutPLCId(7);
  for (int i = 1; i <= 2; ++i) {
    CServerProject p;
    p.projectName = "LINE" + std::to_string(i);
    p.path = "C:\\PROJECTS\\" + p.projectName;
    p.id = 100 + i;
    p.plcId = 7;
    p.plcModel = "PaldorH";
    engine->TGR_PutString(2, p.BuildInfoString());
  }
  engine->TGR_Tag(1, 0, "PUMP", "PUMP", "", "D100", "pump speed", 2);
  engine->TGR_Tag(3, 5, "VALVE", "VALVE2", "VALVE", "M20", "valve", 1);
  // Not connected: the commit keeps the requests as audits.
  engine->PutCommitRequested(1);
  engine->WorkerPass();
  return {{"configured", SettingsInput(StoredTexts(*engine))}};
}

}  // namespace

std::vector<Target> TagTargets() {
  return {
      {"tag_server", &RunTagServer, &TagServerSeeds},
      {"tag_settings", &RunTagSettings, &TagSettingsSeeds},
  };
}

}  // namespace fuzz
