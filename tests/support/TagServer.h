#pragma once
// A tag server of our own for the tests: it speaks the client library's
// protocol on loopback (over TLS with a certificate it makes, which the
// process trusts unless asked otherwise, or plain TCP; and UDP for
// discovery), keeps a node tree
// (root, PLC types, projects, their PLC connections and tags, the tag
// table), users, per-connection change flags and locks, and records every
// call. Tests play "another user" through its own methods (which notify the
// connections of the project like a change by another client) and script
// faults: the next call of an operation answers a code (with or without an
// error text), stays silent, answers a damaged payload, or sends whatever
// bytes a test makes of its answer frame.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/tagclient/FrameLink.h"
#include "platform/tagclient/QSBRecords.h"
#include "platform/tagclient/TagServerProtocol.h"

namespace tagtest {

struct ServerTag {
  std::string name;         // the server's tag name
  std::string localName;    // the node's name ("" = the tag name)
  std::string device = "D";
  int32_t number = 0;
  int16_t bit = -1;
  int16_t datatype = 30;    // server datatype code
  std::string description;
  int32_t plcId = 0;
};

struct CallRecord {
  int session = 0;
  qsb::wire::Op op{};
  std::string detail;  // a readable summary ("marker=0 ids=5,6", "user=anna")
};

// How the server's connections are secured.
enum class Security {
  TrustedTls,    // TLS with a certificate of its own that the process trusts
  UntrustedTls,  // TLS with a certificate of its own nobody trusts
  Plain,         // plain TCP
};

// The bytes a session sends instead of an answer frame (nothing: silence).
using FrameRewrite = std::function<std::vector<uint8_t>(const std::vector<uint8_t>& frame)>;

// What a server does with every request of a connection after its login.
enum class AfterLogin {
  Answer,   // answers it
  Silent,   // never answers
  Garbage,  // sends bytes that are no frame
  Close,    // closes the connection
};

class TagServer {
 public:
  // Listens on 127.0.0.1 (ephemeral ports). Without a root node the PLC
  // types and projects stand at the top level.
  explicit TagServer(bool withRoot = true, Security security = Security::TrustedTls);
  ~TagServer();

  uint16_t Port() const { return port_; }
  uint16_t DiscoveryPort() const { return udpPort_; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  // The server's certificate in a PEM file of its own (empty when plain).
  std::string CertificateFile() const { return certificateFile_; }

  void AddUser(const std::string& user, const std::string& password);
  int32_t AddPlcType(const std::string& name);
  // A project with one PLC connection per PLC id.
  int32_t AddProject(const std::string& name, const std::string& path, const std::vector<int32_t>& plcIds);
  // What the discovery answers.
  void SetDiscoveryRecord(const std::string& server, const std::string& second, const std::string& database,
                          const std::vector<std::string>& databases);

  // "Another user": changes of a project's tags, flagged and notified to
  // every connection of that project. Answer the tag id / node id.
  int32_t AddTag(const std::string& project, const ServerTag& tag);
  bool ChangeTag(const std::string& project, const std::string& name, const ServerTag& now);
  bool DeleteTag(const std::string& project, const std::string& name);

  // Faults for the next call of an operation.
  void FailNext(qsb::wire::Op op, int code, const std::string& text = "");
  void SilenceNext(qsb::wire::Op op);
  void DamageNext(qsb::wire::Op op, std::vector<uint8_t> payload);
  // The answer frame of the next call of the operation goes through the
  // rewrite, and its bytes are sent as they come out.
  void RewriteNext(qsb::wire::Op op, FrameRewrite rewrite);
  // For every connection from now on: what follows a successful login.
  void SetAfterLogin(AfterLogin mode);
  // Every answer from now on is sent that much later (a server that is
  // alive but slow).
  void SetAnswerDelay(int ms);

  std::vector<CallRecord> Calls() const;
  int CountCalls(qsb::wire::Op op) const;
  void ClearCalls();
  // The tags of a project's PLC connection for a PLC id.
  std::vector<ServerTag> Tags(const std::string& project, int32_t plcId) const;
  int Connections() const;
  // Closes every connection (a server restart for the clients).
  void DropConnections();

 private:
  struct Node {
    int32_t id = 0, parent = -1, type = 0;
    int16_t level = 0;
    std::string name;
    std::vector<uint8_t> data;
    bool deleted = false;
  };
  struct Session : qsb::wire::FrameLink::Receiver {
    TagServer* server = nullptr;
    int id = 0;
    std::unique_ptr<qsb::wire::FrameLink> link;
    std::string user;
    bool loggedIn = false;
    int32_t project = 0;
    std::map<int32_t, int> flags[3];  // added, changed, deleted: 0 pending, 1 delivered
    void OnFrame(qsb::wire::Frame& frame) override { server->Serve(this, frame); }
    void OnEnd(qsb::wire::FrameLink::End, const std::string&) override { server->Ended(this); }
  };
  struct Fault {
    int code = 0;
    std::string text;
    bool silent = false;
    std::optional<std::vector<uint8_t>> damaged;
    FrameRewrite rewrite;
  };

  void AcceptLoop();
  void DiscoveryLoop();
  void Serve(Session* s, const qsb::wire::Frame& f);
  void Ended(Session* s);
  // Handles one request under the lock; answers the payload to send (nothing
  // for silence) and the rewrite of its frame, if any.
  std::optional<std::vector<uint8_t>> Handle(Session* s, const qsb::wire::Frame& f, FrameRewrite& rewrite,
                                             bool& close);
  void NotifyOthers(Session* origin, int32_t project, uint16_t code, int32_t node);
  Node& NewNode(int32_t parent, int32_t type, int16_t level, const std::string& name, std::vector<uint8_t> data);
  Node* Find(int32_t id);
  Node* FindProject(const std::string& name);
  Node* ConnectionOf(int32_t project, int32_t plcId);
  Node* TagRecord(const std::string& name, int32_t plcId, bool anyPlc);
  int32_t AddTagLocked(Session* origin, int32_t project, const ServerTag& tag);
  void FlagChanged(Session* origin, int32_t tagId);
  static void WriteNodes(qsb::wire::Writer& w, const std::vector<const Node*>& nodes);
  int32_t TopParent() const { return withRoot_ ? 1 : -1; }

  bool withRoot_;
  std::optional<qsb::wire::ServerIdentity> identity_;
  std::string certificateFile_;
  mutable std::mutex mutex_;
  int listenFd_ = -1, udpFd_ = -1;
  uint16_t port_ = 0, udpPort_ = 0;
  std::atomic<bool> stop_{false};
  std::thread acceptThread_, udpThread_;
  std::vector<std::unique_ptr<Session>> sessions_;
  int nextSession_ = 1;
  std::map<int32_t, Node> nodes_;
  int32_t nextId_ = 2;
  std::map<std::string, std::string> users_;
  std::map<int32_t, int> locks_;  // node id -> session
  std::map<uint16_t, Fault> faults_;
  AfterLogin afterLogin_ = AfterLogin::Answer;
  std::atomic<int> answerDelayMs_{0};
  std::vector<CallRecord> calls_;
  std::vector<uint8_t> discovery_;
};

// A server that accepts connections and never sends or reads a byte: not
// even a TLS handshake answers. One that hangs up at once is a port that
// takes no connection, yet counts the attempts.
class SilentServer {
 public:
  explicit SilentServer(bool hangUp = false);
  ~SilentServer();
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  // Connections accepted so far.
  int Accepted() const { return accepted_; }

 private:
  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  std::vector<int> held_;
  std::thread thread_;
};

// A relay on loopback between clients and a server port that keeps every
// byte the clients send: what crosses the wire, before any TLS is taken off.
class WireTap {
 public:
  explicit WireTap(uint16_t serverPort);
  ~WireTap();
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string ClientBytes() const;

 private:
  void Relay(int client);
  int listenFd_ = -1;
  uint16_t port_ = 0, serverPort_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::string bytes_;
  std::vector<std::thread> relays_;
  std::thread thread_;
};

}  // namespace tagtest
