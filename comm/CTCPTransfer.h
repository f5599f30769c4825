#pragma once
// The TCP/IP channel to a terminal's transfer port. With automatic RUN /
// TRANSFER switching it first logs in on the terminal-control port (user
// name, then an MD5 challenge-response over the password, so the password
// itself never leaves the PC) and commands the terminal into transfer mode;
// Close switches it back to run mode the same way.
//
// All sockets are non-blocking and polled; every wait pumps the transfer's
// messages through the owner, so Stop ends it. A silent peer does not hang a
// transfer: reads and connects end after the frame's answer time-out.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "comm/BaseIO.h"

class CTCPTransfer;

// The small tagged frames of the terminal-control login.
class TCPFrame {
 public:
  enum Type : int { Empty = 0, Binary = 1, Text = 2, Command = 3 };
  enum CommandCode : int {
    SwitchToTransfer = 1,  // "SWITCH_TO_TR"
    SwitchToRun = 2,       // "SWITCH_TO_RUN"
    Challenge = 3,         // "CHALLENGE"
    Response = 4,          // "RESPONSE"
    Accept = 5,            // "ACCEPT"
    Reject = 6,            // "REJECT"
  };
  // Longest text or command line taken from a peer.
  static constexpr size_t kMaxLineLength = 1024;

  TCPFrame() = default;
  TCPFrame(const TCPFrame&) = delete;
  TCPFrame& operator=(const TCPFrame&) = delete;
  // Wipes the bytes: a frame may carry a challenge or a digest.
  ~TCPFrame();

  // "RDATA:" + 16-bit length (high byte first) + data; length 1-65535.
  bool BuildBinary(const uint8_t* data, size_t length);
  // "ADATA:" + text + LF.
  bool BuildText(std::string_view text);
  // "CMD:" + name + LF; only the six codes.
  bool BuildCommand(int code);
  // Takes a received byte sequence; false (type Empty) when it is invalid.
  bool Parse(const uint8_t* bytes, size_t count);

  int GetType() const { return type_; }
  int GetCommand() const { return command_; }
  size_t GetLength() const { return bytes_.size(); }
  size_t GetDataLength() const { return dataLength_; }
  size_t GetHeaderLength() const { return headerLength_; }
  const uint8_t* GetData() const { return bytes_.data() + headerLength_; }
  const std::vector<uint8_t>& GetBytes() const { return bytes_; }
  std::string GetText() const;

  bool Send(CTCPTransfer& channel) const;
  bool Receive(CTCPTransfer& channel);

  // "Dump of TCPFrame\n\tFrameType: ..." with the frame bytes; the data of a
  // binary frame (a challenge or a digest) is never shown.
  std::string Dump() const;

  static const char* CommandName(int code);
  static int CommandFromName(std::string_view name);

 private:
  void Clear();

  int type_ = Empty;
  int command_ = 0;
  size_t dataLength_ = 0;
  size_t headerLength_ = 0;
  std::vector<uint8_t> bytes_;
};

class CTCPTransfer : public BaseIO {
 public:
  enum Error : int {
    kNoError = 0,
    kConnectionLost = 1,
    kBadUser = 2,
    kWrongPassword = 3,
    kRunModeRefused = 4,
    kCancelled = 5,
    kProtocolError = 6,
    kCannotConnect = 7,
    kOutOfMemory = -1,
  };
  // Time-out of reads and connects without an owning frame.
  static constexpr uint32_t kDefaultTimeoutMs = 4000;
  // Pause before connecting and between connects to the transfer port.
  static constexpr uint32_t kConnectPauseMs = 500;
  // A read that has bytes ends this long after the last one, as on the
  // serial line.
  static constexpr uint32_t kInterCharTimeoutMs = 1000;
  // The answer time-out of the switch back to run mode after a Stop.
  static constexpr uint32_t kRunSwitchAfterStopMs = 1000;
  // The most one receive takes in: more than the largest frame.
  static constexpr size_t kReceiveChunk = 4096;

  CTCPTransfer() = default;
  ~CTCPTransfer() override;

  // Connects to the transfer port, logged in and switched to transfer mode
  // first when logIn is set.
  virtual bool Open(const std::string& address, uint16_t transferPort, uint16_t controlPort, bool logIn,
                    const std::string& userName, const std::string& password);
  // Closes the socket and, when logged in, switches the terminal back to run
  // mode; after a Stop too (one attempt with its own short time-out; the
  // owner is left stopped, status 31). The password is wiped afterwards.
  virtual bool Close();
  // The socket layer needs no start-up on POSIX; kept for the channel's
  // interface.
  virtual bool InitWinsock();

  int GetLastError() const { return lastError_; }
  bool IsConnected() const { return socket_ >= 0; }
  // "WSAInitialized:<flag> Connected:<0/1>".
  std::string Dump() const;

  int Poll() override;
  bool SetBreak() override { return true; }
  bool ClearBreak() override { return true; }
  // Drops what is already readable (the rest of a refused frame).
  void PurgeInput() override;
  void PurgeOutput() override {}
  bool Write(const uint8_t* bytes, size_t count) override;
  // Bytes read (all kept); ends after the time-out without a byte, or 1000 ms
  // after the last byte.
  int Read(uint8_t* buffer, size_t count, uint32_t timeoutMs) override;
  int ReadUntil(uint8_t* buffer, size_t count, uint8_t terminator, uint32_t timeoutMs) override;
  size_t GetOutputQueued() override { return 0; }
  size_t GetInputAvailable() override;
  int GetReadDescriptor() const override { return socket_; }

  // The socket routines of the login frames.
  bool SendAll(const uint8_t* bytes, size_t count);
  bool RecvByte(uint8_t& byte);
  bool RecvExact(uint8_t* buffer, size_t count);
  void SetLastError(int error) { lastError_ = error; }

  // The login on the connected terminal-control socket with command 1
  // (to transfer mode) or 2 (to run mode).
  bool Login(int commandCode);

 private:
  // The next byte when one is waiting (-1: none, -2: connection lost).
  // Whatever the socket holds comes in with one receive; the reads take it
  // from there byte by byte.
  int TakeByte();
  size_t Buffered() const { return inputEnd_ - inputAt_; }
  void DropBuffered();
  // The owner's answer time-out, or the default without an owner.
  uint32_t WaitTimeout() const;
  bool Connect(const std::string& address, uint16_t port);
  // 1 when readable, 0 after timeoutMs, negative on abort or a failing poll.
  int WaitReadable(uint32_t timeoutMs);
  bool CloseSocket();
  bool Pause(uint32_t ms);
  void SetOwnerStatus(int32_t status);
  void WipePassword();

  bool winsockStarted_ = false;
  int socket_ = -1;
  bool logIn_ = false;
  std::string userName_;
  std::string password_;
  std::string address_;
  uint16_t controlPort_ = 0;
  uint16_t transferPort_ = 0;
  int lastError_ = kNoError;
  // Received and not yet read.
  uint8_t input_[kReceiveChunk] = {};
  size_t inputAt_ = 0;
  size_t inputEnd_ = 0;
};

// The message the dialog shows for an error code of the channel.
const char* TcpTransferErrorText(int code);
