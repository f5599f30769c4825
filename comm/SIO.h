#pragma once
// The serial channel: a COM port of the PC driven through termios. A port
// index maps to the name "com<index + 1>" and from there to a device path
// through the profile (section "Serial ports", key "COM<n>"; by default
// /dev/ttyS<index>), so a USB adapter or, in tests, the slave side of a
// pseudo-terminal stands in for a COM port.

#include <cstddef>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include <termios.h>

#include "comm/BaseIO.h"

class SIO;

// The termios form of a port's line settings: binary, no flow control, no
// translation (false: the line cannot take them, e.g. an unknown baud rate
// or parity). Parity: 'N'/'n'/0 none, 'O'/'o'/1 odd, 'E'/'e'/2 even,
// 'M'/'m'/3 mark, 'S'/'s'/4 space. Stop bits: 2 two, 15 one and a half (two
// on a POSIX line), anything else one.
bool MakeLineSettings(termios& tio, uint32_t baudRate, int parity, int dataBits, int stopBits);
// The settings of a termios record in the forms above (parity 'N', 'O', 'E',
// 'M' or 'S'; stop bits 1 or 2).
void ReadLineSettings(const termios& tio, uint32_t& baudRate, int& parity, int& dataBits, int& stopBits);

// One open serial device with its line settings and time-outs.
class ComPort {
 public:
  static constexpr size_t kInputQueueSize = 1024;
  static constexpr size_t kOutputQueueSize = 1024;
  static constexpr uint32_t kDefaultInterCharTimeoutMs = 1000;

  ComPort() = default;
  ComPort(const ComPort&) = delete;
  ComPort& operator=(const ComPort&) = delete;
  virtual ~ComPort();

  // 0 when open with these settings; -1 when the device cannot be opened;
  // a positive system error when the line settings are refused (the device
  // is closed again then).
  int Open(const std::string& devicePath, uint32_t baudRate, int parity, int dataBits, int stopBits);
  // 0, or the system error of a failing close.
  int Close();
  // The line settings the device has now (ReadLineSettings); false when
  // closed.
  bool GetLineSettings(uint32_t& baudRate, int& parity, int& dataBits, int& stopBits) const;
  bool IsOpen() const { return fd_ >= 0; }
  int GetLastError() const { return lastError_; }
  // The device's descriptor (-1 when closed).
  int GetDescriptor() const { return fd_; }

  uint32_t GetInterCharTimeout() const { return interCharTimeoutMs_; }
  void SetInterCharTimeout(uint32_t ms) { interCharTimeoutMs_ = ms; }

  // What the waiting loops call between tries; negative ends the wait.
  // A pause of up to a millisecond that ends when input comes (the whole
  // millisecond with input waiting already, so the write loop never spins).
  virtual int Idle();
  // The same for the read loops: with input waiting it returns at once.
  virtual int IdleForInput();

  // One byte when one is waiting, else -1.
  int ReadByteNow();
  // Up to count bytes, all kept; ends after timeoutMs without a byte, or
  // the inter-character time-out after the last one.
  int Read(uint8_t* buffer, size_t count, uint32_t timeoutMs);
  // Up to count bytes or through the terminator; 0x00 dropped.
  int ReadUntil(uint8_t* buffer, size_t count, uint8_t terminator, uint32_t timeoutMs);
  // Bytes handled (negative: the value of Idle that ended the write).
  int Write(const uint8_t* bytes, size_t count, uint32_t timeoutMs);

  void PurgeInput();
  // Drains what was written first (Drain): a purge discards only what the
  // line could never carry.
  void PurgeOutput();
  // Waits until what was written has left the line: the driver's drain,
  // then the time the bytes take at the line's speed (a device whose driver
  // cannot tell, such as a pseudo-terminal, would otherwise lose them to a
  // close, a speed change or a purge that follows at once).
  void Drain();
  bool SetBreak();
  bool ClearBreak();
  size_t GetOutputQueued() const;
  size_t GetInputAvailable();

 private:
  // Moves what the device holds into the pending bytes.
  void Fill();

  int fd_ = -1;
  int lastError_ = 0;
  uint32_t interCharTimeoutMs_ = kDefaultInterCharTimeoutMs;
  std::deque<uint8_t> pending_;
  uint32_t baudRate_ = 0;
  // When the bytes written so far have crossed the line at its speed (at
  // the latest: an answer read says they have).
  std::chrono::steady_clock::time_point lineFreeAt_{};
};

// A port whose waits poll its serial channel (and so the transfer's pump).
class PollingComPort : public ComPort {
 public:
  explicit PollingComPort(SIO& owner) : owner_(owner) {}
  int Idle() override;
  int IdleForInput() override;

 private:
  SIO& owner_;
};

class SIO : public BaseIO {
 public:
  SIO() = default;
  ~SIO() override;

  // Opens the COM port of a 0-based index with the line settings of
  // MakeLineSettings.
  bool Open(int portIndex, uint32_t baudRate, int parity, int dataBits, int stopBits);
  // The same on a device path (a pseudo-terminal in tests).
  bool OpenDevice(const std::string& devicePath, uint32_t baudRate, int parity, int dataBits, int stopBits);
  bool IsOpen() const { return port_ && port_->IsOpen(); }
  ComPort* GetPort() const { return port_.get(); }
  int GetPortIndex() const { return portIndex_; }

  // "com1" for index 0.
  static std::string PortName(int portIndex);
  // The device of a port index from the profile.
  static std::string DevicePathForPort(int portIndex);

  bool SetBreak() override;
  bool ClearBreak() override;
  void PurgeInput() override;
  void PurgeOutput() override;
  bool Write(const uint8_t* bytes, size_t count) override;
  int Read(uint8_t* buffer, size_t count, uint32_t timeoutMs) override;
  int ReadUntil(uint8_t* buffer, size_t count, uint8_t terminator, uint32_t timeoutMs) override;
  size_t GetOutputQueued() override;
  size_t GetInputAvailable() override;
  int GetReadDescriptor() const override { return port_ ? port_->GetDescriptor() : -1; }

 private:
  int portIndex_ = -1;
  std::string device_;
  bool open_ = false;
  std::unique_ptr<ComPort> port_;
};

// The channel of a transfer: its waits pump the owner's messages, so Stop is
// seen while the line is quiet.
class PollingSIO : public SIO {
 public:
  int Poll() override { return PollOwner(); }
};
