#pragma once
// The engine behind one tag-link object: a client connection to the tag
// server (it derives from the client library's class), the requests the
// program queues, the changes the server reports, the errors the program has
// not read yet, and the connection settings. One worker thread per engine
// keeps the connection, commits and polls the server; one recursive lock
// guards the lists and the flags that have Get/Put operations. No server
// call runs under the lock: the worker calls the server with none held and
// takes the lock only to read or change the lists, so the user's thread
// never waits on the network (a poll reads what the worker has, a tag edit
// is queued, and a commit and the steps of the interactive connect wait
// through the dialogs' progress, which offers Cancel).
//
// A connection that failed once the server had answered (a refused login
// or certificate, a damaged answer, a connection the server broke at any
// step after its login) is tried again after a pause that doubles with
// every failure up to a little over a minute, and its error text is
// reported once; a server that cannot be reached is tried again after the
// same pause, with no text.
//
// The worker's pauses and the commit's wait come from the installed Clock,
// so that tests can run the worker one pass at a time.

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "modules/taglink/TagLinkRecords.h"
#include "platform/tagclient/CQSBinterface.h"

class DPLCDriver;

// One node read from the server: its 90 bytes and its data block.
struct CServerNode {
  qsb::CQSBnode node{};
  std::vector<uint8_t> data;
};
using CServerNodeMap = std::map<int32_t, std::unique_ptr<CServerNode>>;

class CAlarmImportAlarm {
 public:
  int32_t zero = 0;
  int32_t tagId = 0;
  std::string io, alarmText, ioAckNotify, ioRemoteAck, alarmGroup;
  int16_t alarmWhenOn = 0, infoBlock = 0, ackRequired = 0, history = 0, toPrinter = 0, reset = 0;
};

struct CAlarmImportProject {
  int16_t vntpServer = 0;
  std::string name;
  int16_t autoImport = 0;
  int16_t stationNo = -1;
};

class JVQSBInterface : public CQSBinterface {
 public:
  JVQSBInterface();
  ~JVQSBInterface() override;

  using RequestList = std::deque<std::unique_ptr<CTagRequest>>;
  using ProjectList = std::vector<std::unique_ptr<CServerProject>>;

  // ---- the lock and the flags ----
  void Lock() { lock_.lock(); }
  void Unlock() { lock_.unlock(); }
  std::recursive_mutex& GetLock() { return lock_; }

  int GetShouldBeConnected();
  void PutShouldBeConnected(int v);
  int GetIsConnected();
  void PutIsConnected(int v);
  int GetCommitRequested();
  void PutCommitRequested(int v);
  int GetCommitReady();
  void PutCommitReady(int v);
  int GetCommitResult();
  void PutCommitResult(int v);
  int GetCommitAuditRequested();
  void PutCommitAuditsRequested(int v);
  int GetNewConnect();
  void PutNewConnect(int v);
  void PutDisplayAudits(int v);
  int GetLoginFailed();

  // ---- status and read-out ----
  int32_t TGR_GetStatus();
  int TGR_GetNextNotify(int16_t& kind, int32_t& tagId, std::string& localName, std::string& serverName,
                        std::string& io, std::string& description, int32_t& datatype);
  int TGR_GetNextError(std::string& text);
  void ClearAll();
  int OnServerNotify(const uint8_t* entries) override;
  // The nodes ignored are cleared with those of the list, so that a tag the
  // engine does not take is not read again at every poll.
  void CopyListAndClearFlags(RequestList& list, int kind, const std::vector<int32_t>& ignored = {});

  // ---- connection data and errors ----
  int CloseServerConnection();
  int CheckErrorMessage(int code);
  // The text of the last error of the server or the client library, whole
  // (may be empty).
  std::string LastErrorText();
  // The same; "Tagrelay Server ErrorCode :" and the code when there is none.
  std::string ServerErrorText(int code);
  void AddError(const std::string& text);
  int EnumerateServers(std::vector<CServerInfo>& out, int wait);
  int DisplayTagEditor(const std::string& text);
  std::string GetServerAddress();
  void PutServerAddress(const std::string& text);
  // Puts back an address as it was stored (with its port, or empty).
  void SetStoredServerAddress(const std::string& stored);
  static std::string AddDefaultPort(const std::string& text);
  static std::string StripDefaultPort(const std::string& text);
  void PutUserName(const std::string& v);
  void PutPassword(const std::string& v);
  const std::string& GetUserName() const { return userName_; }
  // How the connection is secured: a certificate file the server's
  // certificate must be issued by (empty: the system's authorities), and
  // whether a plain connection is allowed (the password crosses the
  // network readable).
  void PutServerCertificate(const std::string& path);
  std::string GetServerCertificate();
  void PutPlainConnection(int on);
  int GetPlainConnection();
  void PutLocalAddress(const std::string& v) { localAddress_ = v; }
  std::string GetJVProjectName();
  void PutJVProjectName(const std::string& v);
  std::string GetPLCProjectName() const { return plcProjectName_; }
  void PutPLCProjectName(const std::string& v);
  int32_t GetPLCId() const { return plcId_; }
  void PutPLCId(int32_t v) { plcId_ = v; }
  // The dialogs show the server projects the engine holds; this asks the
  // worker to read them again at its next pass.
  void RequestProjectListRefresh() { projectListWanted_ = 1; }
  void PutDatabaseName(const std::string& v) { databaseName_ = v; }
  const std::string& GetDatabaseName() const { return databaseName_; }
  void AddRecentServer();
  void AddRecentUserName();
  void SaveProfileLists();
  const std::vector<std::string>& RecentServers() const { return recentServers_; }
  void SetRecentLists(std::vector<std::string> users, std::vector<std::string> servers);
  const std::vector<std::string>& RecentUserNames() const { return recentUsers_; }

  // ---- requests ----
  int SetProjectInfo(const std::string& driverPath, const std::string& protocol, const std::string& plcModel,
                     const std::string& terminal);
  bool HasDriver() const { return driver_ != nullptr; }
  int TGR_Tag(int kind, int32_t tagId, const std::string& localName, const std::string& serverName,
              const std::string& previousServerName, const std::string& io, const std::string& description,
              int32_t datatype);
  int TGR_Commit();
  int TGR_Rollback();
  int DisplayAudits();
  int ThreadCommit(bool auditOnly);
  int LookUpServerTags(CTagRequest& request, int32_t& tagId);
  int AddTagOnServer(CTagRequest& request);
  int DelTagOnServer(CTagRequest& request);
  int UpdTagOnServer(CTagRequest& request);
  int ClearUncommitedFlags(RequestList& list, int kind);
  void DeleteListContents(int kind);
  void EmptyUncommitedTagNotifyList();

  // ---- texts ----
  int TGR_GetString(int type, int index, std::string& text);
  int TGR_PutString(int type, const std::string& text);
  std::string GetConfigurationString();
  // Appends a server project entry unless one of that name, ID and PLC id
  // is held.
  void AddServerProject(std::unique_ptr<CServerProject> p);
  void PutConfigurationString(const std::string& text);

  // ---- server nodes ----
  int BuildEnumList(int32_t parentId, CServerNodeMap& map, int kind);
  int BuildEnumList(int count, CServerNodeMap& map, const int32_t* ids);
  int GetQSBProjectList(CServerNodeMap& map, int kind);
  int GetQSBPLCType(CServerNodeMap& map, int kind);
  std::string GetPLCNameFromId(int32_t id);
  int32_t GetPLCIdFromPLCName(const std::string& name);
  int CreateServerProject(const std::string& name, const std::string& path, int32_t plcId, int16_t value);
  // Tags without a server name are left out (their node ids go to ignored)
  // and counted in the error list.
  int FillTagList(RequestList& list, int kind, bool allConnections, std::vector<int32_t>* ignored = nullptr);
  int CheckListForAudits();
  int CompOldProjlistWithNewProjlist();
  void CopyNewProjListToOld();

  // ---- connecting ----
  int ConnectSilent();
  // The interactive connect: its steps on the server run through
  // WaitOnServer, all of them together within one call's time-out.
  int NewConnect(std::string& serverAddress, std::string& userName, std::string& password, std::string& projectName);
  int LoginWithDialog();
  int TGR_Configure();
  // Runs a step that waits on the server on a thread of its own while the
  // user's thread waits through the dialogs' progress (its events keep
  // running; Cancel ends the connection, so that the step ends at once, and
  // gives the connect up). Within an interactive connect the step has what
  // is left of the connect's time; answers the step's code.
  int WaitOnServer(const std::function<int()>& step);
  // The server's PLC types and projects, which the choice of the panel
  // project shows: 0 when read, else the code the connection ended with.
  int ReadServerChoice();
  // Whether the last reading of the server's lists found its root node.
  bool ServerListsFound() const { return serverListsFound_; }

  // ---- alarm import ----
  int AI_ClearProjectList();
  int AI_AddProject(const std::string& name, int16_t autoImport, int16_t stationNo, int16_t vntpServer);
  int AI_GetFirstProject(std::string& name, int16_t& autoImport, int16_t& stationNo, int16_t& vntpServer);
  int AI_GetNextProject(std::string& name, int16_t& autoImport, int16_t& stationNo, int16_t& vntpServer);
  int AI_ClearBlockList();
  int AI_AddBlock(int16_t number, const std::string& name);
  int AI_ClearVNTPServerList();
  int AI_AddVNTPServer(int16_t number);
  int AI_ClearAlarmList();
  int AI_AddAlarm(const CAlarmImportAlarm& alarm);
  int AI_GetFirstAlarm(CAlarmImportAlarm& alarm);
  int AI_GetNextAlarm(CAlarmImportAlarm& alarm);
  int AI_SetDefaultAlarmAttributes(const CAlarmImportAlarm& attributes);
  int AI_GetDefaultAlarmAttributes(CAlarmImportAlarm& attributes);
  int AI_SetAlarmImportConfiguration(int16_t useAlarmStack);
  int AI_GetAlarmImportConfiguration(int16_t& useAlarmStack);
  int AI_DoAlarmImport(int16_t interactive);

  // ---- the worker ----
  // One pass of the worker (the thread runs it every 100 ms).
  void WorkerPass();

  // Read-only views for the dialogs and tests (take the lock around them).
  const RequestList& Requests() const { return requests_; }
  const RequestList& Notifications() const { return notify_; }
  const ProjectList& ServerProjects() const { return serverProjects_; }
  const std::vector<std::unique_ptr<CServerPLC>>& ServerPLCs() const { return plcs_; }
  const std::deque<std::string>& Errors() const { return errors_; }
  RequestList& MutableRequests() { return requests_; }
  int32_t GetParentId() const { return parentId_; }
  void SetCallTimeout(int ms) { SetCallTimeoutMs(ms); }
  // The poll flags the server's notifications set: 1 added, 2 deleted, 4
  // changed.
  int GetPollFlags() const { return (pollAdded_ ? 1 : 0) | (pollDeleted_ ? 2 : 0) | (pollChanged_ ? 4 : 0); }
  std::thread::id WorkerThreadId() const { return worker_.get_id(); }

 private:
  void WorkerLoop();
  std::string IOOfChange(const CTagRequest& r);
  void FillTagRecord(qsb::tAddQSBtag& t, const CTagRequest& r, const std::string& name, uint16_t bit);
  std::vector<int32_t> ProjectIds(const CTagRequest& r);
  void Requeue(const CTagRequest& r);
  void Notify(const CTagRequest& r, int kind);
  int32_t AddressBase(const std::string& io);
  // Reads the changes of a kind and hands them on; answers the code.
  int TakeChanges(int kind);
  // The same, reporting a failure.
  int ReadChanges(int kind);
  // The full tag list after a connect, and (readAll) the changes of every
  // kind; answers the first failing code.
  int RefreshAfterConnect(bool readAll);
  // A connection that failed once the server had answered: the pause
  // before the next begins or doubles, and the user is told once.
  void NoteFailedConnection(int code);
  // Enumerates the top level, then the children of the root when there is
  // one (true).
  bool FindRoot(CServerNodeMap& map, int& code);
  // The pause after a refused connection: over (a connection may be tried),
  // begun or doubled after a refusal, and ended by a connection or by new
  // settings. Under the lock.
  bool RetryAllowed();
  void NoteRefusal();
  void ResetRetry();
  void ApplySecurity();

  std::recursive_mutex lock_;
  struct DriverBinding;
  std::unique_ptr<DriverBinding> driver_;
  std::string driverPath_;
  std::vector<std::unique_ptr<CServerPLC>> plcs_;
  std::vector<std::string> recentServers_, recentUsers_;
  RequestList requests_, notify_;
  RequestList uncommitted_[3];
  ProjectList serverProjects_, previousProjects_;
  std::deque<std::string> errors_;
  std::vector<std::unique_ptr<CAlarmImportProject>> aiProjects_;
  size_t aiProjectCursor_ = 0;
  std::vector<std::pair<int16_t, std::string>> aiBlocks_;
  std::vector<int16_t> aiServers_;
  std::map<int32_t, CAlarmImportAlarm> aiAlarms_;
  std::map<int32_t, CAlarmImportAlarm>::iterator aiAlarmCursor_;
  CAlarmImportAlarm aiDefault_;
  int16_t aiUseAlarmStack_ = 0;
  int auditCommit_ = 0;
  int displayAudits_ = 0;
  std::string terminal_, plcModel_, protocol_;
  int newConnect_ = 0;
  int commitResult_ = 1;
  int commitReady_ = 0;
  int commitAuditsRequested_ = 0;
  int loginFailed_ = 0;
  // Read by the worker without the lock, written by both threads.
  std::atomic<int32_t> plcId_{0};
  std::atomic<int32_t> ownProjectId_{0};
  std::atomic<int32_t> parentId_{0};
  std::string certificateFile_;
  int plainConnection_ = 0;
  uint32_t retryAtMs_ = 0;
  uint32_t retryPauseMs_ = 0;  // 0: no pause
  bool refusalReported_ = false;
  std::string connectAddress_;
  std::string serverAddress_;
  std::string localAddress_ = "127.0.0.1";
  std::string userName_, password_;
  std::string jvProjectName_, plcProjectName_;
  int isConnected_ = 0;
  int shouldBeConnected_ = 0;
  std::atomic<int> pollDeleted_{0}, pollAdded_{0}, pollChanged_{0};
  std::atomic<int> stop_{0};
  std::atomic<int> oneShot_{0};
  std::atomic<int> disconnectRequest_{0};
  std::atomic<int> projectListWanted_{0};
  std::atomic<int> commitCancelled_{0};
  std::atomic<bool> serverListsFound_{false};
  // The interactive connect's time left on the server (-1: none runs) and
  // whether the user gave it up; the user's thread only.
  int connectBudgetMs_ = -1;
  bool connectCancelled_ = false;
  int commitRequested_ = 0;
  std::string databaseName_;
  std::thread worker_;
};
