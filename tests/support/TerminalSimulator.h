#pragma once
// The terminal on the other end of every transfer test. It speaks the frame
// protocol on the master side of a pseudo-terminal and on loopback sockets
// (the transfer port, and the terminal-control port with its login), decodes
// and checks every frame on its own (it shares no code with the frame layer
// it tests), logs what it received and answers by script.
//
// The simulator runs on a thread of its own, as a terminal would; all its
// operations may be called from the test while it runs.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

class TerminalSimulator {
 public:
  // How the terminal answers one received record (or block).
  enum class Reply {
    Ack,
    Nak,
    Silent,
    BadChecksum,  // an ACK frame with a wrong checksum
    UnknownKind,  // a valid data frame of a kind that does not exist
    CutShort,     // the first two bytes of an ACK, then nothing
    Eot,          // end of transmission instead of an answer
  };

  // What the input is read as.
  enum class Mode {
    Records,     // record and answer frames
    RawFrames,   // STX, bytes, 8-bit sum, ETX
    Loader,      // binary blocks of the driver loader
  };

  // One frame the terminal received.
  struct Entry {
    enum class Form { Record, Answer, RawFrame, BinaryBlock, Invalid };
    Form form = Form::Invalid;
    std::string kindName;    // record: two letters; answer: "ACK", "NAK", "EOT"
    int aField = -1;
    int recordNumber = -1;
    std::string body;        // record body / raw bytes / block data, as sent
    uint32_t address = 0;    // binary block
    bool checksumOk = false;  // 8-bit sum or CRC-16 as the form has it
    std::string frame;       // the whole frame as it came
    std::chrono::steady_clock::time_point at{};  // when it arrived (real time)
  };

  // How the terminal-control port treats a login.
  struct LoginConfig {
    std::string userName = "operator";
    std::string password = "secret";
    bool refuseRunModeSwitch = false;  // REJECT "RUNMODE" for SWITCH_TO_TR
    bool outOfOrder = false;           // ACCEPT where the CHALLENGE belongs
    bool unknownCommand = false;       // a command name that does not exist
    bool endlessReason = false;        // REJECT, then a text line that never ends
    size_t challengeLength = 16;
    // After an accepted switch to transfer mode the transfer port opens
    // this many clock milliseconds later; connects before are refused.
    uint32_t transferPortDelayMs = 0;
  };

  struct LoginEvent {
    std::string command;   // "SWITCH_TO_TR" / "SWITCH_TO_RUN"
    std::string userName;
    bool accepted = false;
    std::string rejectReason;
  };

  // recordNumberWidth 2 (the oldest terminals) or 4.
  explicit TerminalSimulator(int recordNumberWidth = 4);
  ~TerminalSimulator();
  TerminalSimulator(const TerminalSimulator&) = delete;
  TerminalSimulator& operator=(const TerminalSimulator&) = delete;

  // A pseudo-terminal; answers the path of its slave side, which the serial
  // channel opens as its COM port.
  std::string OpenPseudoTerminal();
  // The transfer port on 127.0.0.1 (a free port chosen by the system). With
  // listenNow false the port is reserved but refuses connects until an
  // accepted switch to transfer mode opens it.
  uint16_t OpenTransferPort(bool listenNow = true);
  // A transfer port whose connects never complete (the accept queue is full).
  uint16_t OpenHangingTransferPort();
  // The terminal-control port with its login.
  uint16_t OpenControlPort(const LoginConfig& config);

  // --- script ---------------------------------------------------------
  void SetMode(Mode mode);
  // A serial line of this many baud (ten bits a byte) between the PC and the
  // terminal; 0, the default, for none. A received frame is handled only once
  // its last byte would have crossed the line, and what the terminal sends
  // (an answer right behind it) reaches the PC when its last byte would have.
  // The terminal keeps those times by its own clock, as a UART would, not by
  // the system's wake-ups.
  void SetLineRate(uint32_t baud);
  // Replies to the next received records, in order; afterwards Ack.
  void QueueReplies(const std::vector<Reply>& replies);
  void RefuseThenAcknowledge(int refusals);
  // The next received record is answered with these bytes (a data record).
  void QueueReplyFrame(const std::string& frame);
  // The terminal sends these frames one by one, each after the PC has
  // acknowledged the one before; a NAK makes it send the frame again.
  void SendFrames(const std::vector<std::string>& frames);
  // A data frame in this terminal's record format.
  std::string BuildRecord(const std::string& kindName, int recordNumber, const std::string& body,
                          bool badChecksum = false) const;
  // The loader's answer to the closing block: ACK, then the CRC-16 of the
  // image (computed over every block's data), high byte first.
  static uint16_t Crc16Arc(uint16_t crc, const std::string& bytes);
  // Undoes the 0x80 escape of a binary field.
  static std::string Unescape(const std::string& bytes);

  // --- the terminal's own project ----------------------------------------
  // A terminal that keeps a project: it answers "VQ" with its identity and
  // "DD" with its driver report; it takes a driver image ("DL" before a
  // send's "PM", then the loader's blocks); from a "PM" on it keeps every
  // record of the send (the deletes apart) until the end of transmission; a
  // "JV" is answered by the project information record, the kept records in
  // their order and the end of transmission.
  struct ProjectTerminal {
    std::string name = "R700 V4.00";
    std::string version = "4.00.01";
    // The body of the "DR" answer to "DD"; empty: "DD" is only acknowledged.
    std::string driverReport;
    uint32_t projectSize = 1000;
  };
  void PlayProjectTerminal(const ProjectTerminal& terminal);
  size_t GetKeptRecordCount() const;
  // A record the terminal keeps, as it came.
  struct KeptRecord {
    std::string kindName;
    int number = 0;
    std::string body;
  };
  std::vector<KeptRecord> GetKeptRecords() const;
  // The first kept record whose body holds `from` takes `to` in its place;
  // false when no record holds it.
  bool ReplaceInKeptRecords(const std::string& from, const std::string& to);
  // The n-th frame the terminal sends next (in a playback 0 is the project
  // information) loses its second half on the line; the terminal, without
  // an answer, sends it again whole 1500 ms later (or at once on a NAK).
  void CutPlaybackFrame(size_t n);

  // --- what arrived -------------------------------------------------------
  std::vector<Entry> GetReceived() const;
  // Received records only (no answer frames).
  std::vector<Entry> GetRecords() const;
  size_t GetReceivedCount() const;
  // Waits (real time) until at least count frames arrived.
  bool WaitForReceived(size_t count, int timeoutMs) const;
  void ClearReceived();
  std::vector<LoginEvent> GetLogins() const;
  bool WaitForLogins(size_t count, int timeoutMs) const;
  // Times an outgoing frame was sent again after a NAK.
  int GetResends() const;
  // Outgoing frames not yet acknowledged.
  size_t GetPendingOutgoing() const;

 private:
  struct Link;
  struct ScriptedReply {
    Reply reply = Reply::Ack;
    std::string frame;  // non-empty: send these bytes instead
  };

  void Run();
  void Start();
  void HandleInput(Link& link);
  void HandleRecordStream(Link& link);
  void HandleLoaderStream(Link& link);
  void HandleControlStream(Link& link);
  void Answer(Link& link, const ScriptedReply& reply, bool loaderByte);
  ScriptedReply NextReply();
  void Log(Entry entry);
  void SendNextOutgoing(Link& link);
  void Accept(int listenFd, std::unique_ptr<Link>& link, bool control);
  void ReadLink(std::unique_ptr<Link>& link);
  static void WriteAll(int fd, const std::string& bytes);

  const int recordNumberWidth_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::thread thread_;
  bool stop_ = false;
  bool running_ = false;

  int ptySlaveHold_ = -1;
  int transferListen_ = -1;
  bool transferListening_ = false;
  int transferFiller_ = -1;
  int controlListen_ = -1;
  bool transferOpenPending_ = false;
  uint32_t transferOpenAtMs_ = 0;
  std::unique_ptr<Link> pty_;
  std::unique_ptr<Link> transfer_;
  std::unique_ptr<Link> control_;

  Mode mode_ = Mode::Records;
  std::deque<ScriptedReply> replies_;
  std::deque<std::string> outgoing_;
  bool awaitingAnswer_ = false;
  int resends_ = 0;
  uint16_t imageCrc_ = 0;

  // Handles a record of the project terminal; false when it is not one.
  bool AnswerProjectRecord(Link& link, const Entry& entry);
  bool projectMode_ = false;
  bool keeping_ = false;
  ProjectTerminal project_;
  std::vector<KeptRecord> kept_;
  size_t cutFrame_ = static_cast<size_t>(-1);
  static constexpr uint32_t kRepeatAfterMs = 1500;
  bool repeatPending_ = false;
  uint32_t repeatAtMs_ = 0;

  uint32_t lineRate_ = 0;
  // When the paced line has carried what came so far.
  std::chrono::steady_clock::time_point lineFreeAt_{};
  std::chrono::microseconds LineTime(size_t bytes) const;
  // Writes what the terminal sends, on a paced line once it has crossed it.
  void WriteOnLine(Link& link, const std::string& bytes);
  // Where what the terminal sends next starts on the paced line: while it
  // answers what just came, right behind it, however late its thread turned
  // to it; otherwise not before now.
  std::chrono::steady_clock::time_point LineStart() const;
  bool replying_ = false;
  // Handles what came on a link once it has crossed the paced line.
  void HandleDueInput(Link& link);
  // Until input comes or `due`, on time for `due`.
  void WaitForInput(std::vector<pollfd>& fds, std::chrono::steady_clock::time_point due) const;

  LoginConfig login_;
  std::vector<Entry> received_;
  std::vector<LoginEvent> logins_;

};
