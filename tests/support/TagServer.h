#pragma once
// A tag server of our own for the tests: it speaks the client library's
// protocol on loopback (TCP, and UDP for discovery), keeps a node tree
// (root, PLC types, projects, their PLC connections and tags, the tag
// table), users, per-connection change flags and locks, and records every
// call. Tests play "another user" through its own methods (which notify the
// connections of the project like a change by another client) and script
// faults: the next call of an operation answers a code (with or without an
// error text), stays silent, or answers damaged bytes.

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

class TagServer {
 public:
  // Listens on 127.0.0.1 (ephemeral ports). Without a root node the PLC
  // types and projects stand at the top level.
  explicit TagServer(bool withRoot = true);
  ~TagServer();

  uint16_t Port() const { return port_; }
  uint16_t DiscoveryPort() const { return udpPort_; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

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
  struct Session {
    int id = 0;
    int fd = -1;
    std::thread thread;
    std::string user;
    bool loggedIn = false;
    int32_t project = 0;
    std::map<int32_t, int> flags[3];  // added, changed, deleted: 0 pending, 1 delivered
    std::mutex sendMutex;
  };
  struct Fault {
    int code = 0;
    std::string text;
    bool silent = false;
    std::optional<std::vector<uint8_t>> damaged;
  };

  void AcceptLoop();
  void DiscoveryLoop();
  void Serve(Session* s);
  // Handles one request under the lock; answers the payload to send (nothing
  // for silence).
  std::optional<std::vector<uint8_t>> Handle(Session* s, const qsb::wire::Frame& f);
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
  std::vector<CallRecord> calls_;
  std::vector<uint8_t> discovery_;
};

}  // namespace tagtest
