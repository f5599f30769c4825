#pragma once
// The tag-sharing server's client library: one object is one connection to a
// tag server, over TLS with the server's certificate checked (against the
// system's certificate authorities or a certificate the settings name), or
// over plain TCP only when the settings allow it. A connection that cannot
// be secured answers 140 with a text naming the server. Every call sends
// one request and waits for its answer, at most the call timeout (opening
// a connection, with its connecting, securing and open request, too); a
// server that stays silent that long answers 130 (not connected) and the
// connection is dropped. Answers are checked before use: a frame outside
// the length bounds or of a kind no server sends, a length past the end, a
// count beyond a buffer or a node list without its end record answer 150
// (damaged answer) with its text, never a read outside a buffer.
//
// Enumerations are called once with empty fetch records (the library writes
// the sizes needed and answers 10), then with buffers of those sizes while
// the answer is 10 (each call fills the buffers with whole nodes, a node
// list ending in a record whose first name byte is 0, and the data blocks of
// those nodes, each a 32-bit length and its bytes), and end with one call of
// sync type 50. The server's change notifications arrive on the
// connection's own thread, which calls OnServerNotify.
//
// One call runs at a time (calls from several threads wait for each other);
// AbortConnection ends a waiting call from any other thread at once.
// A derived class must call Disconnect in its destructor, so that no
// notification reaches a half-destroyed object.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/tagclient/FrameLink.h"
#include "platform/tagclient/QSBRecords.h"
#include "platform/tagclient/TagServerProtocol.h"

class CQSBinterface {
 public:
  CQSBinterface();
  virtual ~CQSBinterface();
  CQSBinterface(const CQSBinterface&) = delete;
  CQSBinterface& operator=(const CQSBinterface&) = delete;

  // 0 while connected, 130 (not connected) otherwise.
  operator int() const;

  // Connection. The address is "host[:port]"; package 12 opens a panel
  // project's connection (the text names the project), 14 a first
  // connection for choosing one.
  int OpenConnection(qsb::QSBTransaction* tx, const char* address, int package, const char* text, int protocol,
                     int sync = qsb::kSync);
  int CloseConnection(qsb::QSBTransaction* tx, int sync = qsb::kSync);
  int Login(qsb::QSBTransaction* tx, const char* user, const char* password, int sync = qsb::kSync);
  // The node id of the connection's project (0 before a package 12 open).
  int32_t GetMyProjID() const;
  // How the last connection ended: 150 (damaged answer), 140 (could not be
  // secured), else 130.
  int GetEndCode() const;
  // The text of the last error that carried one (may be empty); at most
  // size - 1 characters and a terminating zero: a longer text is cut at a
  // word and ends in "...".
  int GetLastErrorText(char* buffer, int size, int flag);

  // Servers answering on the discovery address within timeoutMs (at most
  // the discovery window).
  int EnumerateQSBservers(qsb::QSBTransaction* tx, int timeoutMs, qsb::tBufferFetch* fetch, int sync = qsb::kSync);
  int EnumerateSQLNodes(qsb::QSBTransaction* tx, const char* query, qsb::tBufferFetch* nodes, qsb::tBufferFetch* data,
                        int sync = qsb::kSync);
  int EnumerateAddedNodes(qsb::QSBTransaction* tx, qsb::tBufferFetch* nodes, qsb::tBufferFetch* data,
                          int sync = qsb::kSync);
  int EnumerateChangedNodes(qsb::QSBTransaction* tx, qsb::tBufferFetch* nodes, qsb::tBufferFetch* data,
                            int sync = qsb::kSync);
  int EnumerateDeletedNodes(qsb::QSBTransaction* tx, qsb::tBufferFetch* nodes, qsb::tBufferFetch* data,
                            int sync = qsb::kSync);
  int FetchNodesList(qsb::QSBTransaction* tx, const int32_t* ids, qsb::tBufferFetch* nodes, qsb::tBufferFetch* data,
                     int sync = qsb::kSync);

  // nodes: count node records then an end record; data: one block (32-bit
  // length and bytes) per node.
  int AddNodes(qsb::QSBTransaction* tx, int count, const qsb::CQSBnode* nodes, const uint8_t* data, void* errors,
               int sync = qsb::kSync);
  int ModifyNodes(qsb::QSBTransaction* tx, const qsb::CQSBnode* node, const uint8_t* data, void* errors,
                  int sync = qsb::kSync);
  int LockNodes(qsb::QSBTransaction* tx, const int32_t* ids, void* errors, int sync = qsb::kSync);
  int UnlockNodes(qsb::QSBTransaction* tx, const int32_t* ids, void* errors, int sync = qsb::kSync);

  int AddQSBtags(qsb::QSBTransaction* tx, qsb::tAddQSBtag* tag, const int32_t* projectIds, void* reserved1,
                 void* reserved2, int sync = qsb::kSync);
  int DeleteQSBtag(qsb::QSBTransaction* tx, const char* name, int32_t number, int32_t plcId,
                   const int32_t* projectIds, int sync = qsb::kSync);
  int LookUpQsbTags(qsb::QSBTransaction* tx, qsb::tAddQSBtag* tag, void* errors, int type, int sync = qsb::kSync);

  // Marker 0: delivered; 1: committed.
  int ClearAddedFlags(qsb::QSBTransaction* tx, int marker, const int32_t* ids, void* errors, int sync = qsb::kSync);
  int ClearChangeFlags(qsb::QSBTransaction* tx, int marker, const int32_t* ids, void* errors, int sync = qsb::kSync);
  int ClearDeleteFlags(qsb::QSBTransaction* tx, int marker, const int32_t* ids, void* errors, int sync = qsb::kSync);

  // The server's change notification: 6-byte entries (16-bit code, 32-bit
  // node id) ended by code 0. Called on the reader thread.
  virtual int OnServerNotify(const uint8_t* entries);
  virtual int OnServerNotify2(int32_t a, int32_t b);

  // Settings of this object (defaults: 10 s per call, 1.5 s discovery
  // window, discovery asked of 255.255.255.255 on the default port).
  void SetCallTimeoutMs(int ms);
  static void SetDiscoveryAddress(const std::string& hostPort);
  static void SetDiscoveryWindowMs(int ms);
  // How the next connection is secured (default: TLS, the system's
  // certificate authorities).
  void SetSecurity(const qsb::wire::Security& security);
  qsb::wire::Security GetSecurity() const;

  // Ends the connection from any thread without waiting: a call waiting for
  // its answer answers 130 at once.
  void AbortConnection();

  // Bounds the waits of the calls that follow, all of them together, to ms
  // (a connect of several steps waits no longer than one call may): a call
  // still waiting when the time is spent answers 130 with "did not answer
  // in time" and drops the connection, and a call made after it answers so
  // at once. EndWaitBudget ends the bound and answers the time left.
  void BeginWaitBudget(int ms);
  int EndWaitBudget();
  int GetCallTimeoutMs() const;

 protected:
  // Drops the connection and ends its thread (no call answers after).
  void Disconnect();

 private:
  class Receiver;
  using Steady = std::chrono::steady_clock;
  // `until`: the latest the answer may come (none: the call timeout).
  int Call(qsb::wire::Op op, const qsb::wire::Writer& request, qsb::wire::Reader* body,
           std::vector<uint8_t>& answer, std::optional<Steady::time_point> until = std::nullopt);
  // The end of a wait of ms that began now, within the wait budget. Under
  // mutex_.
  Steady::time_point WaitEnd(int ms) const;
  // The budget is spent: the error text says so. Under mutex_.
  bool BudgetSpent();
  int Enumerate(qsb::wire::Op op, const qsb::wire::Writer& request, qsb::tBufferFetch* nodes,
                qsb::tBufferFetch* data, int sync);
  int SimpleCall(qsb::wire::Op op, const qsb::wire::Writer& request);
  void SetError(std::string text);
  // The connection's thread: ready, a frame, the end.
  void LinkReady(uint64_t generation);
  void LinkFrame(uint64_t generation, qsb::wire::Frame& frame);
  void LinkEnded(uint64_t generation, qsb::wire::FrameLink::End why, const std::string& text);

  mutable std::mutex mutex_;  // state below
  std::mutex callMutex_;      // one call at a time
  std::recursive_mutex lifeMutex_;  // opening and closing the connection
  std::condition_variable answered_;
  std::unique_ptr<Receiver> receiver_;
  std::unique_ptr<qsb::wire::FrameLink> link_;
  uint64_t generation_ = 0;  // of the current link; callbacks of another are ignored
  bool ready_ = false;       // the link is connected and secured
  bool ended_ = false;       // the link has ended
  int endCode_ = qsb::kNotConnected;
  bool connected_ = false;
  qsb::wire::Security security_;
  uint32_t sequence_ = 0;
  uint32_t awaited_ = 0;
  bool haveAnswer_ = false;
  qsb::wire::Frame answer_;
  int32_t ownProjectId_ = 0;
  std::string lastError_;
  // "The tag server host:port" of the last connection asked for: a text that
  // says the server did not answer names which one.
  std::string peerText_ = "The tag server";
  std::atomic<int> timeoutMs_{10000};
  std::optional<Steady::time_point> budgetEnd_;
  std::vector<uint8_t> pendingNodes_;  // node records without the end record
  std::vector<std::vector<uint8_t>> pendingData_;
  size_t pendingNext_ = 0;
  bool pending_ = false;
  std::vector<uint8_t> pendingServers_;
};
