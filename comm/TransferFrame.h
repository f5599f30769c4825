#pragma once
// The transfer record frame: everything that travels between the program and a
// terminal is cut into records of typed text fields, each record wrapped into
// one frame (header, body, 8-bit checksum, ETX). The frame object also runs the
// send / answer / retry loop over its byte channel, counts progress and keeps
// the user interface alive while it waits.
//
// The record codecs and the data objects write their fields with the writers
// and read them back with the matching readers below; every writer and its
// reader are exact mirrors.
//
// The terminal generations differ only in a few constants (record-number
// width, marker byte, maximum frame); they are rows of one table
// (FrameVariant), and the four classes at the end of this file only pick
// their row.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "comm/BaseIO.h"

class DBase;
class DProject;
class TransferFrame;

// ---------------------------------------------------------------------------
// Record kinds (the number is kept in the record, the two-letter name goes on
// the wire).
namespace RecordKind {
enum : int32_t {
  None = 0,
  ACK = 1,  // answer frames
  NAK = 2,
  EOT = 3,
  VQ = 4,   // terminal identity query
  VS = 5,   // terminal identity record
  PM = 6,   // opens a complete send
  JV = 7,   // asks the terminal for its project
  LM = 8,
  ML = 9,
  PR = 10,  // project information from the terminal
  SU = 11,  // setup
  SN = 12,  // setup, second group
  XN = 13,
  TX = 14,  // blocks
  AO = 15,  // alarms
  TO = 16,  // time channels
  FK = 17,  // function keys
  EK = 18,  // extended function keys
  LD = 19,  // LEDs
  MO = 20,  // modem
  DL = 21,  // data buffer setup (a received "DL" always maps here)
  SY = 22,  // symbols
  ET = 23,  // delete trend data
  ER = 24,  // delete recipe data
  TF = 25,  // switch to transfer mode
  RU = 26,  // switch to run mode
  AG = 27,  // alarm groups
  PW = 28,  // passwords
  BS = 29,  // set transfer speed
  AD = 30,  // delete alarms
  SD = 31,  // delete symbols
  TL = 32,  // message library
  DriverLoad = 33,  // "DL" on the wire: driver image announcement
  DD = 34,  // driver query
  DR = 35,  // driver report
  DZ = 36,
  DE = 37,
  DS = 38,  // driver selection
  DC = 39,  // driver configuration
  EX = 40,  // expansion ports
  SC = 41,  // terminal clock
  NC = 42,  // TCP/IP connections
  NS = 43,  // network services
  NA = 44,  // network accounts
};
}  // namespace RecordKind

// Answer codes of one exchange (SendAndWait, ReceiveAndAnswer, ReadAnswer and
// the block senders).
namespace AnswerCode {
enum : int32_t {
  Good = 0,         // an ACK, or any valid frame other than NAK
  NoAnswer = 1,     // nothing within the time-out, or no frame end found
  Nak = 2,
  Unexpected = 3,   // a frame end came, but the frame is not valid
  WriteFailed = 4,  // the channel refused the write
  Aborted = 5,      // stopped by the user, a channel error, or an unknown kind
};
}  // namespace AnswerCode

// Transfer phases and results (the dialog shows them as status texts).
namespace TransferStatus {
enum : int32_t {
  Idle = 0,
  SettingSpeed = 1,
  SwitchingToRun = 2,
  SwitchingToTransfer = 3,
  InitSend = 4,
  ProjectInformation = 5,
  Setup = 6,
  Block = 7,
  Alarms = 8,
  TimeChannels = 9,
  FunctionKeys = 10,
  ExtendedFunctionKeys = 11,
  Leds = 12,
  Modem = 13,
  DataBuf = 14,
  Symbols = 15,
  AlarmGroup = 16,
  Passwords = 17,
  MessageLibrary = 18,
  CheckingDriverVersion = 19,
  DriverLoad = 20,
  DriverConfiguration = 21,
  ExpansionPorts = 22,
  SettingClock = 23,
  TcpConnections = 24,
  NetworkServices = 25,
  NetworkAccounts = 26,
  TransmissionReady = 27,
  SortingBlock = 28,
  Verifying = 29,
  Ready = 30,  // results from here on
  Aborted = 31,
  Error = 32,
  TimeOut = 33,
  OpenPortFailed = 34,
  MemoryAllocFailed = 35,
  Connecting = 36,
  LoggingIn = 37,
  WaitingForTerminal = 38,
};
// Codes 4-29: a transfer is running.
inline bool IsRunning(int32_t status) { return status >= InitSend && status <= Verifying; }
}  // namespace TransferStatus

// ---------------------------------------------------------------------------
// What differs between the terminal generations.
struct FrameVariant {
  const char* className;     // "TransferFrame", "TransferFrameStandard", ...
  int recordNumberWidth;     // 2 or 4 decimal digits
  uint8_t marker;            // end of an object inside a list
  int maxFrame;              // bytes of the largest frame
};

enum class FrameVariantId { Base, Standard, Large, Small };
const FrameVariant& GetFrameVariant(FrameVariantId id);

// One record buffer (send or receive) with its header fields.
struct FrameRecord {
  std::vector<uint8_t> buffer;  // maximum frame + 1 bytes
  int32_t aField = 0;
  int32_t recordNumber = 0;
  int32_t kind = RecordKind::None;
  int32_t bodyLength = 0;
  // Receive record only.
  int32_t frameLength = 0;  // bytes of the received frame
  bool endsWithEtx = false;
  bool checksumOk = false;
};

// The transfer dialog: it shows status and progress and owns the window
// messages that the engine pumps while it waits.
class TransferProgressSink {
 public:
  virtual ~TransferProgressSink() = default;
  // Called when progress changed, and at least once a second while waiting.
  virtual void UpdateTransferStatus(TransferFrame& frame) = 0;
  // True when window messages are waiting.
  virtual bool MessagesWaiting() { return false; }
  // Handles one waiting message, or all of them when `all` is set.
  virtual void HandleMessages(bool all) {}
};

class TransferFrame {
 public:
  // Shared constants of every variant.
  static constexpr uint8_t kStx = 0x02;
  static constexpr uint8_t kEtx = 0x03;
  static constexpr uint8_t kEot = 0x04;
  static constexpr uint8_t kListStart = 0x05;
  static constexpr uint8_t kAck = 0x06;
  static constexpr uint8_t kListEnd = 0x07;
  static constexpr uint8_t kFieldSeparator = 0x0A;
  static constexpr uint8_t kNak = 0x15;
  static constexpr uint8_t kEscape = 0x80;
  static constexpr int kAFieldWidth = 2;
  static constexpr int kLengthWidth = 3;
  static constexpr int kKindWidth = 2;
  static constexpr int kMinFrame = 6;
  static constexpr uint32_t kResetTotalBytes = 110000;
  // Largest data of one raw frame.
  static constexpr size_t kMaxRawFrameData = 0xFFFF;

  enum class RecordSide { Send, Receive };
  // Why a record or an entry can never be sent.
  enum class Unsendable { None, ReservedByte, NoObjectCode, TooLarge };

  TransferFrame();
  TransferFrame(const TransferFrame&) = delete;
  TransferFrame& operator=(const TransferFrame&) = delete;
  virtual ~TransferFrame();

  // --- variant constants ----------------------------------------------------
  const FrameVariant& GetVariant() const { return *variant_; }
  uint8_t GetStx() const { return kStx; }
  uint8_t GetEtx() const { return kEtx; }
  uint8_t GetListStart() const { return kListStart; }
  uint8_t GetListEnd() const { return kListEnd; }
  uint8_t GetFieldSeparator() const { return kFieldSeparator; }
  uint8_t GetMarker() const { return variant_->marker; }
  int GetMaxFrame() const { return variant_->maxFrame; }
  int GetRecordNumberWidth() const { return variant_->recordNumberWidth; }
  int GetAFieldWidth() const { return kAFieldWidth; }
  int GetLengthWidth() const { return kLengthWidth; }
  int GetKindWidth() const { return kKindWidth; }
  int GetMinFrame() const { return kMinFrame; }
  // 1 (STX) + A field + record number + kind + length: 10 or 12.
  int GetHeaderLength() const;
  // Maximum frame - header - 3 (checksum and ETX).
  int GetDataRoom() const;

  // --- record kinds ---------------------------------------------------------
  // Two-letter name of a kind; "??" outside 1-44 (answers give their byte).
  static std::string GetKindName(int32_t kind);
  // Kind of a received name: "VQ"/"VS" 4, "DL" 21; "BS", "AD", "SD" and
  // unknown names 0.
  static int32_t GetKindFromName(std::string_view name);

  // --- the send record ------------------------------------------------------
  // Empties the send record (A field 1, record number 0, body empty), sets
  // the kind and builds the frame around the empty body. Every record starts
  // here.
  TransferFrame& BeginRecord(int32_t kind);
  void SetRecordNumber(int32_t number);
  int32_t GetRecordNumber(RecordSide side) const;
  int32_t GetSendKind() const { return send_.kind; }
  // Room left for body bytes: data room - body length - 4 (0 for kinds 0-3).
  int GetFreeRoom() const;
  // Current body length of the send record (kept before writing an entry).
  int GetWritePosition() const { return send_.bodyLength; }
  // Shortens the body to `length` when it is longer; returns the body length.
  int TruncateRecord(int length);
  // Writes header, checksum and ETX around the current body.
  bool BuildFrame();
  // The built send frame (up to and including ETX).
  const uint8_t* GetSendFrame() const { return send_.buffer.data(); }
  size_t GetSendFrameLength() const;
  const FrameRecord& GetSendRecord() const { return send_; }
  const uint8_t* GetSendBody() const;

  // --- writers --------------------------------------------------------------
  // Each appends to the send body and answers true; when the free room is
  // too small it answers false and leaves the body unchanged. A text that
  // holds a byte the frame reserves (ETX, LF, list start, list end, the
  // marker) is refused the same way and marks the record as unsendable
  // (HasFieldError), so that no caller retries it in a fresh record forever.
  // Texts end at their first 0x00 byte.
  bool WriteField(std::string_view text, bool withSeparator);
  bool WriteText(std::string_view text) { return WriteField(text, true); }
  // One byte as a one-character text; 0x00 writes no character.
  bool WriteByte(uint8_t byte, bool withSeparator = false);
  bool WriteDword(uint32_t value);
  bool WriteLong(int32_t value);
  // 1-5 digits; larger values keep their five lowest digits.
  bool WriteWord(uint32_t value);
  // '-' and 1-5 digits of the magnitude for negative values.
  bool WriteShort(int32_t value);
  // "%g".
  bool WriteDouble(double value);
  // Bytes as they are, no separator (0x00 and ETX are refused: they would
  // end the frame).
  bool WriteBytes(const uint8_t* bytes, size_t count);
  // 0x00-0x07 and 0x15 as 0x80, byte | 0x80; 0x80 as 0x80 'y'; others as is.
  bool WriteEscapedByte(uint8_t byte);
  bool WriteListStart();
  bool WriteListEnd();
  bool WriteMarker();
  bool WriteSeparator();
  // The object's two-letter code from the current terminal model, then LF.
  bool WriteObjectCode(const DBase& object);
  // A writer refused a field since BeginRecord for what it holds (a
  // reserved byte, an object without a code), not for want of room.
  bool HasFieldError() const { return fieldError_ != Unsendable::None; }
  Unsendable GetFieldError() const { return fieldError_; }
  // "\"<name>\" cannot be sent: <reason>".
  static std::string CannotSendMessage(std::string_view name, Unsendable reason);

  // --- the receive record and the readers -------------------------------
  // Checks and splits the frame in the receive buffer; true when it is good.
  bool ParseFrame();
  // Puts bytes into the receive buffer (at most maximum frame + 1, the rest
  // zeroed) without parsing them.
  void LoadReceiveBuffer(const uint8_t* bytes, size_t count);
  // Builds the send record and takes it as the received one, so the readers
  // read back what the writers wrote (round trips without a channel).
  bool ReceiveSentRecord();
  const FrameRecord& GetReceiveRecord() const { return receive_; }
  int32_t GetReceivedKind() const { return receive_.kind; }
  int GetBytesLeft() const { return bytesLeft_; }

  // Reads the next field: false (empty text) when nothing is left or the
  // next byte is the marker, list start or list end; otherwise takes the
  // bytes up to LF, marker or end (at most size - 1 kept, the rest skipped),
  // consumes one LF and sets LastFieldEmpty when the field had no character.
  bool ReadField(char* buffer, size_t size);
  bool ReadText(std::string& text);
  // At most n characters into a buffer of n + 1 bytes.
  bool ReadTextInto(char* buffer, size_t n);
  // The numeric readers answer false exactly when ReadField does and leave
  // the output unchanged then.
  bool ReadDword(uint32_t& value);
  bool ReadLong(int32_t& value);
  bool ReadUnsignedMagnitude(int32_t& value);
  bool ReadDouble(double& value);
  bool LastFieldEmpty() const { return lastFieldEmpty_; }
  // Raw bytes.
  bool ReadByte(uint8_t& byte);
  uint8_t PeekByte() const;
  bool ReadBytes(uint8_t* bytes, size_t count);
  bool ReadEscapedByte(uint8_t& byte);
  // Text up to (not including) the delimiter; fails when nothing is left or
  // the next byte is the delimiter. The delimiter stays unread.
  bool ReadUntil(char* buffer, size_t size, uint8_t delimiter);
  // Past the next marker (true); stops in front of a list start or end.
  bool SkipPastMarker();
  // Past the next list start (true); stops in front of a list end.
  bool SkipToListStart();

  // --- the channel --------------------------------------------------------
  // Replaces the channel (owned) and becomes its owner.
  void SetIO(std::unique_ptr<BaseIO> io);
  BaseIO* GetIO() const { return io_.get(); }
  // Opens a serial channel on the port (index 0 = COM1).
  bool OpenSerial(int portIndex, uint32_t baudRate, int parity, int dataBits, int stopBits);
  // Opens a TCP/IP channel; 0 on success, else the channel's error code.
  int OpenTcp(const std::string& address, uint16_t transferPort, uint16_t controlPort, bool logIn,
              const std::string& userName, const std::string& password);
  // Ends a TCP/IP session (back to run mode when logged in); true otherwise.
  bool CloseTcpSession();

  // --- send, receive and retry ------------------------------------------
  void SetTimeout(uint32_t ms) { timeoutMs_ = ms; }
  uint32_t GetTimeout() const { return timeoutMs_; }
  void SetMaxRetries(uint32_t count) { maxRetries_ = count; }
  uint32_t GetMaxRetries() const { return maxRetries_; }
  // Sends the built send frame and waits for the answer, at most maximum
  // retries + 1 times; with lineReset a break and purge go before each try.
  int32_t SendAndWait(uint32_t timeoutMs, bool lineReset);
  // SendAndWait(the frame's time-out, no line reset).
  virtual int32_t SendRecord();
  // Classifies the frame in the receive buffer.
  virtual int32_t ReadAnswer();
  // Receives a record and answers it (ACK on 0, NAK for a bad frame).
  virtual int32_t ReceiveAndAnswer();
  // Builds and sends the record; on ACK counts byteCount as done and, with
  // continueNext, begins the next record of the kind numbered + 1. False
  // (status 32, or 31 when stopped) otherwise.
  bool EndRecord(uint32_t byteCount, bool continueNext);
  // Builds and sends a one-frame answer record (ACK, NAK or EOT) without
  // waiting for anything.
  bool SendAnswerFrame(int32_t kind);
  int32_t GetLastAnswer() const { return lastAnswer_; }

  // Driver image download: a binary block (STX, 3-byte address, length,
  // data, ETX, CRC-16 high byte first), answered by the loader with one byte
  // (0x06 accepted, anything else a resend); a raw frame (STX, bytes, 8-bit
  // sum, ETX), answered by an answer frame.
  int32_t SendBinaryBlock(uint32_t address, uint8_t length, const uint8_t* data, uint32_t timeoutMs);
  int32_t SendRawFrame(size_t length, const uint8_t* data, uint32_t timeoutMs);
  // Reads count bytes exactly as they come (nothing dropped), e.g. the
  // loader's CRC after the closing block. Bytes read, or negative on abort.
  int ReadBinary(uint8_t* buffer, size_t count, uint32_t timeoutMs);
  // CRC-16/ARC, piece by piece (pass the previous value; 0 to start).
  uint16_t UpdateCrc(uint16_t crc, const uint8_t* data, size_t length);

  // --- message pump, progress and abort ---------------------------------
  // 0, or -1 once aborted.
  virtual int PumpOnce();
  // Handles waiting messages (count 1: one, 0: all) or reports progress.
  virtual int WaitAndPump(int count);
  // Pumps for ms milliseconds; false when aborted meanwhile.
  bool WaitPumping(uint32_t ms);
  // Pumps once; false when aborted (status 31) or the status is 30 or more.
  bool IsGood();
  void Abort() { abort_ = true; }
  bool IsAborted() const { return abort_; }
  void ClearAbort() { abort_ = false; }
  void SetProgressSink(TransferProgressSink* sink) { sink_ = sink; }
  TransferProgressSink* GetProgressSink() const { return sink_; }
  // Clears the pump's re-entrancy flag and last report time.
  void ResetPump();

  // Start of every send, receive and verify.
  void Reset();
  int32_t GetStatus() const { return status_; }
  void SetStatus(int32_t status) { status_ = status; }
  // 0 at status 0, 100 at status 30, else done * 100 / total capped at 99.
  int GetProgressPercent() const;

  // --- counters and transfer state --------------------------------------
  uint32_t GetRetries() const { return retries_; }
  uint32_t GetUnexpectedAnswers() const { return unexpected_; }
  uint32_t GetBadFrames() const { return badFrames_; }
  uint32_t GetNaks() const { return naks_; }
  uint32_t GetDoneBytes() const { return doneBytes_; }
  void SetDoneBytes(uint32_t bytes) { doneBytes_ = bytes; }
  void AddDoneBytes(uint32_t bytes) { doneBytes_ += bytes; }
  uint32_t GetTotalBytes() const { return totalBytes_; }
  void SetTotalBytes(uint32_t bytes) { totalBytes_ = bytes; }
  uint32_t GetSkippedObjects() const { return skippedObjects_; }
  void CountSkippedObject() { ++skippedObjects_; }
  // Transfer direction: 0 idle, 1 send, 2 receive.
  int GetDirection() const { return direction_; }
  void SetDirection(int direction) { direction_ = direction; }
  // The four numbers of the project-information record.
  int32_t GetProjectInfo(int index) const;
  void SetProjectInfo(int index, int32_t value);
  int GetDriverPercent() const { return driverPercent_; }
  void SetDriverPercent(int percent) { driverPercent_ = percent; }
  // A number and a text shown with some phases.
  int32_t GetDisplayNumber() const { return displayNumber_; }
  void SetDisplayNumber(int32_t n) { displayNumber_ = n; }
  const std::string& GetDisplayText() const { return displayText_; }
  void SetDisplayText(std::string text) { displayText_ = std::move(text); }
  // Name of the item being sent (the dialog shows it beside the status).
  const std::string& GetItemText() const { return itemText_; }
  void SetItemText(std::string text) { itemText_ = std::move(text); }
  // Name of the item being received.
  const std::string& GetReceivedItemText() const { return receivedItemText_; }
  void SetReceivedItemText(std::string text) { receivedItemText_ = std::move(text); }
  uint32_t GetCurrentBlockNumber() const { return currentBlock_; }
  void SetCurrentBlockNumber(uint32_t number) { currentBlock_ = number; }
  // The alarm group read last; the alarms that follow belong to it.
  const std::string& GetCurrentAlarmGroupName() const { return alarmGroupName_; }
  void SetCurrentAlarmGroupName(std::string name) { alarmGroupName_ = std::move(name); }
  // The message-library table being received, and its text.
  DBase* GetCurrentMessageTable() const { return messageTable_; }
  void SetCurrentMessageTable(DBase* table) { messageTable_ = table; }
  const std::string& GetCurrentMessageTableText() const { return messageTableText_; }
  void SetCurrentMessageTableText(std::string text) { messageTableText_ = std::move(text); }
  // Last error kind of the project walk (1 = time-out).
  int GetLastErrorKind() const { return lastErrorKind_; }
  void SetLastErrorKind(int kind) { lastErrorKind_ = kind; }
  // Why a send ended with status 32 when the engine itself found the reason
  // (an object that can never be sent); empty otherwise.
  const std::string& GetErrorMessage() const { return errorMessage_; }
  void SetErrorMessage(std::string text) { errorMessage_ = std::move(text); }
  // The item text, or the record kind when no item is named.
  std::string RecordName() const;
  // Terminal identity of the version answer: first and second text field,
  // the identity text (second, a blank, first) and an information text.
  const std::string& GetIdentityField(int index) const { return index == 0 ? identity1_ : identity2_; }
  void SetIdentityFields(std::string first, std::string second);
  const std::string& GetIdentityText() const { return identityText_; }
  const std::string& GetInfoText() const { return infoText_; }
  void SetInfoText(std::string text) { infoText_ = std::move(text); }
  // What a codec carries from one record to the next within one transfer
  // (the codecs themselves keep no state, so an aborted transfer cannot leave
  // anything behind for the next one). Reset clears every slot.
  enum class CodecSlot : int { SymbolBitmapOffset, AddressListFollows, SymbolChunk, SymbolCompressed, Count };
  int32_t GetCodecState(CodecSlot slot) const { return codecState_[static_cast<int>(slot)]; }
  void SetCodecState(CodecSlot slot, int32_t value) { codecState_[static_cast<int>(slot)] = value; }
  // Bytes a codec gathers over records (a compressed piece that arrives in
  // parts); Reset empties them too.
  std::vector<uint8_t>& GetCodecBytes() { return codecBytes_; }
  // The project being transferred (not owned).
  DProject* GetProject() const { return project_; }
  void SetProject(DProject* project) { project_ = project; }

 protected:
  explicit TransferFrame(const FrameVariant& variant);
  // A variant with a larger maximum frame replaces the buffers its base made.
  void SetVariant(const FrameVariant& variant);

 private:
  // Bytes up to and including the first ETX (scanning at most limit bytes),
  // 0 when the first byte is 0x00.
  static size_t FindFrameEnd(const uint8_t* buffer, size_t limit);
  uint8_t* SendBody() { return send_.buffer.data() + GetHeaderLength(); }
  bool Append(const uint8_t* bytes, size_t count);
  bool AppendNumber(std::string_view digits);
  bool IsReservedTextByte(uint8_t byte) const;
  void RefuseField(Unsendable reason);
  // The send / answer loop shared by records, binary blocks and raw frames.
  enum class AnswerForm { Frame, LoaderByte };
  int32_t Exchange(const uint8_t* bytes, size_t length, uint32_t timeoutMs, bool lineReset,
                   size_t answerBytes, AnswerForm form);
  int32_t WaitForInput(uint32_t timeoutMs);
  bool WaitForOutputDrained();
  int32_t AbortExchange();
  void ClearReceive();

  const FrameVariant* variant_;
  FrameRecord send_;
  FrameRecord receive_;
  std::vector<uint8_t> scratch_;
  const uint8_t* readCursor_ = nullptr;
  int bytesLeft_ = 0;
  bool lastFieldEmpty_ = false;
  Unsendable fieldError_ = Unsendable::None;
  bool continuation_ = false;  // the send record was begun by EndRecord
  std::vector<uint16_t> crcTable_;

  int32_t status_ = 0;
  uint32_t retries_ = 0;
  uint32_t unexpected_ = 0;
  uint32_t badFrames_ = 0;
  uint32_t naks_ = 0;
  uint32_t doneBytes_ = 0;
  uint32_t totalBytes_ = kResetTotalBytes;
  uint32_t skippedObjects_ = 0;
  int32_t projectInfo_[4] = {0, 0, 0, 0};
  int driverPercent_ = 0;
  int32_t displayNumber_ = 0;
  std::string displayText_;
  uint32_t timeoutMs_ = 4000;
  uint32_t maxRetries_ = 3;
  int32_t lastAnswer_ = 0;
  bool abort_ = false;
  bool pumping_ = false;
  uint32_t lastReportMs_ = 0;
  bool reportedOnce_ = false;
  uint32_t lastReportedDone_ = 0;
  int lastReportedPercent_ = 0;
  int direction_ = 0;
  int lastErrorKind_ = 0;
  uint32_t currentBlock_ = 0;
  std::string itemText_;
  std::string receivedItemText_;
  std::string alarmGroupName_;
  DBase* messageTable_ = nullptr;
  std::string messageTableText_;
  std::string errorMessage_;
  std::string identity1_;
  std::string identity2_;
  std::string identityText_;
  std::string infoText_;
  TransferProgressSink* sink_ = nullptr;
  DProject* project_ = nullptr;
  int32_t codecState_[static_cast<int>(CodecSlot::Count)] = {};
  std::vector<uint8_t> codecBytes_;
  std::unique_ptr<BaseIO> io_;
};

// ---------------------------------------------------------------------------
// Sending a list of objects as a chain of records of one kind: the list start,
// then per entry its object code, fields and marker; an entry that does not
// fit is taken back and written whole into the next record (the same kind,
// numbered + 1); after the entries the list end, then the last record goes.
// An entry that does not fit even into an empty record, or that holds a
// reserved byte, ends the send with status 32 and a message naming it
// (GetErrorMessage) instead of retrying for ever.
class RecordListWriter {
 public:
  // Writes the fields of one entry (object code, fields, marker); false when
  // a write did not fit.
  using EntryWriter = std::function<bool(TransferFrame&)>;

  // The send record must have been begun (and its own fields written).
  explicit RecordListWriter(TransferFrame& frame) : frame_(frame) {}
  // The list start.
  bool Begin();
  // One entry; `name` names it in the error message.
  bool Add(std::string_view name, const EntryWriter& write);
  // A data object: its object code, the fields that `writeFields` writes,
  // the marker. An empty name stands for the object's display name.
  bool AddObject(const DBase& object, std::string_view name, const EntryWriter& writeFields);
  // The list end, then (with sendRecord) the record goes without a successor.
  bool End(bool sendRecord = true);

 private:
  // Sends the current record and begins the next one of the same kind.
  bool Continue();
  bool Fail(std::string_view name, TransferFrame::Unsendable reason);

  TransferFrame& frame_;
};

// ---------------------------------------------------------------------------
// The variants by terminal generation.
class TransferFrameStandard : public TransferFrame {
 public:
  TransferFrameStandard();

 protected:
  explicit TransferFrameStandard(const FrameVariant& variant) : TransferFrame(variant) {}
};

class TransferFrameLarge : public TransferFrameStandard {
 public:
  TransferFrameLarge();
};

class TransferFrameSmall : public TransferFrameStandard {
 public:
  TransferFrameSmall();
};
