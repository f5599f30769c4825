#pragma once
// The project transfer (dialog 162): send the current project to the
// terminal, receive one from it, or verify the project against it, with the
// partial-send options, automatic RUN/TRANSFER switching, driver download,
// clock setting and a live display of status, progress, byte count, elapsed
// time, retries and the terminal's version.
//
// TransferSession is the dialog without its window: the options and the
// displayed values live in a TransferForm (one entry per control id), the
// roads (Send, Receive, Verify) run on the session, and what needs a window
// (the other dialogs, the document, the message pump) goes through a
// TransferView. TransferDialog is the window: it shows the form and is the
// view.

#include <QDialog>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "model/core/Progress.h"
#include "model/core/ProjectTransferSteps.h"
#include "comm/TransferFrame.h"

class CJVWinDoc;
class DJVPort;
class DMain;
class DProject;
class QTimer;
class TerminalModel;

// The program-wide transfer-busy flag: set while a transfer runs. The idle
// handling does no work while it is set. User-interface thread only.
void SetTransferBusy(int value);
int IsTransferBusy();

// A copy of text in which every '&' not followed by another '&' gets a
// second one, so a label shows the characters instead of a mnemonic; null
// gives "". The copy stays valid until the next call.
const char* EscapeAmpersands(const char* text);

// The options record a send, receive or verify takes (32-bit fields in the
// order the project reads them).
// The option record the dialog fills is the project's own.
using TransferOptionsRecord = TransferOptions;

// The project's side of a transfer: its send, receive and verify walks and
// the records that switch the terminal between RUN and TRANSFER and set its
// speed. The program installs the project's own at start-up, tests their
// test functions; a road that is not installed is not offered (its button
// stays disabled).
struct ProjectTransferRoads {
  bool (*send)(DProject& project, TransferFrame& frame, const TransferOptionsRecord& options) = nullptr;
  bool (*receive)(DProject& project, TransferFrame& frame, const TransferOptionsRecord& options) = nullptr;
  bool (*verify)(DProject& project, TransferFrame& frame, const TransferOptionsRecord& options) = nullptr;
  bool (*switchToTransfer)(DProject& project, TransferFrame& frame) = nullptr;  // TF
  bool (*switchToRun)(DProject& project, TransferFrame& frame) = nullptr;       // RU
  bool (*setSpeed)(DProject& project, TransferFrame& frame, uint32_t baudRate) = nullptr;  // BS
  // The project keeps the dialog and prepares the engine; Stop goes through
  // the project too. Without them the session prepares and aborts the
  // engine itself.
  void (*prepare)(DProject& project, TransferProgressSink* dialog, TransferFrame& frame) = nullptr;
  void (*cancel)(DProject& project, TransferFrame& frame) = nullptr;
};
// Installs the roads and answers the previous ones.
ProjectTransferRoads InstallProjectTransferRoads(const ProjectTransferRoads& roads);
const ProjectTransferRoads& GetProjectTransferRoads();

// Control ids of the transfer dialog.
namespace transferctl {
enum : int {
  kExit = 1,
  kVerify = 3,
  kReceive = 4,
  kProgressBar = 442,
  kSend = 446,
  kVersion = 451,
  kStatus = 452,
  kRetries = 453,
  kByteCount = 454,
  kElapsed = 455,
  kInfo = 456,
  kStop = 462,
  kSettings = 463,
  kPercent = 465,
  kTestOnSend = 505,
  kAutoSwitch = 506,
  kCheckVersion = 507,
  kSetClock = 509,
  kTrendData = 619,
  kRecipeData = 620,
  kDeleteGroup = 621,
  kAlarms = 622,
  kSymbols = 623,
  kMessageLibrary = 625,
  kSetup = 626,
  kTimeChannels = 627,
  kFunctionKeys = 628,
  kLeds = 629,
  kPasswords = 630,
  kBlocksNone = 687,
  kComplete = 698,
  kDriverGroup = 1002,
  kDriverNever = 1003,
  kBlocksAll = 1004,
  kBlocksFrom = 1005,
  kFirstBlock = 1006,
  kLastBlock = 1007,
  kDriverAlways = 1008,
  kDriverAutomatic = 1009,
  // The groups and the label of the block range, which nothing else
  // addresses.
  kPartialGroup = 1012,
  kBlocksGroup = 1013,
  kToLabel = 1014,
};
}  // namespace transferctl

// What the terminal model offers the dialog, read once when it opens.
struct TransferCapabilities {
  bool canSendProject = false;        // Receive and Verify
  bool modeSwitching = false;         // automatic RUN/TRANSFER switching
  bool defaultAutoSwitch = false;
  bool partial = false;               // sends parts of a project
  bool blockChoice = false;           // offers the block range
  bool extendedOptions = false;       // alarms, message library, Delete group
  bool loadsDrivers = false;
  bool clock = false;                 // sets the terminal clock
  bool stopDuringDriverLoad = false;
  bool speedOnSend = false;           // negotiates the speed before a send
  bool speedOnReceive = false;        // ... before a receive and a verify
  int defaultBaudRate = 2400;         // the line speed before a speed change
  // The parts the terminal has.
  bool alarms = false, symbols = false, messageLibrary = false, timeChannels = false, setup = false,
       passwords = false, leds = false, functionKeys = false, trendData = false;
};
TransferCapabilities ReadTransferCapabilities(TerminalModel& model);

// The options of the dialog, remembered for the program's run (not in the
// project or the profile).
struct TransferOptionMemory {
  int32_t testOnSend = 1;
  TransferOptionsRecord options;
};
TransferOptionMemory& GetTransferOptionMemory();

// The state of the dialog's controls, by control id.
struct TransferForm {
  std::map<int, int> checks;          // check boxes and radio buttons: 0 or 1
  std::map<int, bool> enabled;
  std::map<int, std::string> texts;   // edits and display fields (ANSI)
  std::string caption;
  int defaultButton = transferctl::kExit;

  int Check(int id) const;
  bool Enabled(int id) const;
  const std::string& Text(int id) const;
  // The checked radio of a group (its index in ids), or -1.
  int Choice(std::initializer_list<int> ids) const;
  void SetChoice(std::initializer_list<int> ids, int index);
};

// What the session needs of its window.
class TransferView {
 public:
  virtual ~TransferView() = default;
  // The form changed: show it.
  virtual void ShowForm() = 0;
  // The bar of control 442 at the percent.
  virtual void DrawBar(int percent) = 0;
  // Dialog 433 for the project; true on OK, with the typed password.
  virtual bool AskTcpLogin(DProject& project, bool checkAccount, std::string& password) = 0;
  // Dialog 164 on the transfer port; true on OK.
  virtual bool EditPortSettings(DJVPort& port) = 0;
  // The project test without a message of its own; true when valid.
  virtual bool TestProject(DProject& project) = 0;
  virtual void PlaySystemSound() = 0;
  virtual void SetWaitCursor(bool on) = 0;
  virtual void EndDialog(bool accepted) = 0;
  // The active document: its title, its modified flag, its views.
  virtual std::string DocumentTitle() = 0;
  virtual bool IsDocumentModified() = 0;
  virtual void SetDocumentModified(bool modified) = 0;
  virtual void UpdateDocumentViews(int hint) = 0;
  // The message pump of a running transfer.
  virtual bool MessagesWaiting() { return false; }
  virtual void HandleMessages(bool all) {}
};

class TransferSession : public TransferProgressSink {
 public:
  TransferSession(DMain& root, TransferView& view);
  ~TransferSession() override;
  TransferSession(const TransferSession&) = delete;
  TransferSession& operator=(const TransferSession&) = delete;

  // The dialog's start; false when it must end at once (no project, no
  // frame: then with its message).
  bool Open();
  // The one-shot timer after the start: opens the port; false when that
  // failed and the dialog ended.
  bool OnTimer();

  // The buttons.
  void OnSend();
  void OnReceive();
  void OnVerify();
  // Stop: the running road ends at its next wait.
  void OnStop();
  void OnSettings();
  void OnExit();
  // Check boxes and edits.
  void OnTestOnSendClicked();
  void OnCompleteClicked();
  void OnFirstBlockChanged(const std::string& text);
  void OnBlockEditFocused();
  // Escape and the close box are ignored while a transfer runs.
  bool CanClose() const { return !busy_; }

  // TransferProgressSink: the engine's report while it works.
  void UpdateTransferStatus(TransferFrame& frame) override { UpdateStatus(); }
  bool MessagesWaiting() override { return view_.MessagesWaiting(); }
  void HandleMessages(bool all) override { view_.HandleMessages(all); }

  void UpdateStatus();
  void UpdateControls();
  void DrawProgress(int percent, bool force);
  void ShowTerminalVersion();

  TransferForm& Form() { return form_; }
  const TransferCapabilities& Capabilities() const { return caps_; }
  TransferFrame* Frame() const { return frame_.get(); }
  bool IsBusy() const { return busy_; }
  bool IsPortOpen() const { return portOpen_; }
  int LastPercent() const { return lastPercent_; }
  // The options record of a road, from the controls.
  TransferOptionsRecord ReadOptions() const;

 private:
  DJVPort* Port() const;
  // The frame at the start of the dialog and after new port settings.
  void PrepareFrame();
  bool IsTcpIp() const;
  bool OpenTransferPort();
  bool OpenDefaultLine();
  bool SwitchToTransferMode();
  bool SetTransferSpeed();
  void FinishTransfer();
  bool TcpLogin();
  void BeginBusy();
  void EndBusy();
  // Asks the question of a serial road and opens the port; false when the
  // road must not start.
  bool ReadyToStart(uint32_t questionId, uint32_t captionId);
  // Before each serial road: a baud rate that the project's terminal does
  // not take (a setting made for another terminal, or a profile's) becomes
  // the fastest one it takes.
  void FitBaudrateToTerminal();
  // Sets "Send complete project" and runs its handler (Receive, Verify).
  void ForceComplete();
  void StoreOptions();
  void LoadOptions();
  // The connection of Receive and Verify; false when a TCP/IP login failed.
  bool ConnectForReceive();
  // Runs the road, then ends the connection with the status kept.
  template <class Road>
  bool RunAndFinish(Road road);
  void ShowResult();
  // The status text of a failed road, with the engine's reason on a line
  // of its own.
  std::string FailureText() const;
  void SetCaption(uint32_t prefixId);
  void SetText(int id, const std::string& text);
  std::string StatusText() const;
  std::string ElapsedText() const;

  DMain& root_;
  TransferView& view_;
  DProject* project_ = nullptr;
  std::unique_ptr<TransferFrame> frame_;
  TransferCapabilities caps_;
  TransferForm form_;
  bool busy_ = false;
  bool portOpen_ = false;
  bool inTimer_ = false;
  bool timerDone_ = false;
  uint32_t startMs_ = 0;
  int lastPercent_ = 100;
  std::string shownVersion_;
  // What the window showed last of a running road, and when.
  static constexpr uint32_t kShowIntervalMs = 100;
  int32_t shownStatus_ = -1;
  uint32_t shownMs_ = 0;
};

class TransferDialog : public QDialog, public TransferView {
 public:
  // The document whose command opened the dialog (null: the active one).
  TransferDialog(DMain& root, CJVWinDoc* document = nullptr, QWidget* parent = nullptr);
  ~TransferDialog() override;

  // Builds the session's start; false when the dialog must not run.
  bool Start();
  int DoModal();
  TransferSession& Session() { return *session_; }

  // TransferView.
  void ShowForm() override;
  void DrawBar(int percent) override;
  bool AskTcpLogin(DProject& project, bool checkAccount, std::string& password) override;
  bool EditPortSettings(DJVPort& port) override;
  bool TestProject(DProject& project) override;
  void PlaySystemSound() override;
  void SetWaitCursor(bool on) override;
  void EndDialog(bool accepted) override;
  std::string DocumentTitle() override;
  bool IsDocumentModified() override;
  void SetDocumentModified(bool modified) override;
  void UpdateDocumentViews(int hint) override;
  bool MessagesWaiting() override;
  void HandleMessages(bool all) override;

  void reject() override;
  void accept() override { session_->OnExit(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Connect();
  CJVWinDoc* Document() const;

  CJVWinDoc* document_;
  std::unique_ptr<TransferSession> session_;
  QTimer* timer_;
  QWidget* bar_;
  bool showing_ = false;  // the form is being shown: changes are not the user's
  // How often a running transfer lets the window handle its events.
  ProgressPace pumpPace_;
  bool ended_ = false;
};
