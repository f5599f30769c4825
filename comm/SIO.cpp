#include "comm/SIO.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "model/core/Stopwatch.h"
#include "platform/CRuntime.h"
#include "platform/Profile.h"
#include "platform/SystemWait.h"

namespace {

struct BaudRow {
  uint32_t rate;
  speed_t speed;
};

const BaudRow kBaudRates[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000},
};

bool FindSpeed(uint32_t rate, speed_t& speed) {
  for (const BaudRow& row : kBaudRates) {
    if (row.rate == rate) {
      speed = row.speed;
      return true;
    }
  }
  return false;
}

enum class Parity { None, Odd, Even, Mark, Space, Unknown };

Parity MapParity(int parity) {
  switch (parity) {
    case 'N': case 'n': case 0: return Parity::None;
    case 'O': case 'o': case 1: return Parity::Odd;
    case 'E': case 'e': case 2: return Parity::Even;
    case 'M': case 'm': case 3: return Parity::Mark;
    case 'S': case 's': case 4: return Parity::Space;
    default: return Parity::Unknown;
  }
}

}  // namespace

bool MakeLineSettings(termios& tio, uint32_t baudRate, int parity, int dataBits, int stopBits) {
  speed_t speed;
  if (!FindSpeed(baudRate, speed)) return false;
  tcflag_t size;
  switch (dataBits) {
    case 5: size = CS5; break;
    case 6: size = CS6; break;
    case 7: size = CS7; break;
    case 8: size = CS8; break;
    default: return false;
  }
  const Parity mapped = MapParity(parity);
  if (mapped == Parity::Unknown) return false;

  // Binary: no flow control, no character translation or replacement, no
  // signals, no echo. The parity check (INPCK) stays as the driver had it.
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR |
                                        IGNCR | ICRNL | IUCLC | IMAXBEL);
  tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  tio.c_cflag |= size | CLOCAL | CREAD;
  switch (mapped) {
    case Parity::Odd: tio.c_cflag |= PARENB | PARODD; break;
    case Parity::Even: tio.c_cflag |= PARENB; break;
    case Parity::Mark: tio.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case Parity::Space: tio.c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  // One and a half stop bits do not exist on a POSIX line; two are the
  // nearest that a receiver expecting one and a half still reads.
  if (stopBits == 2 || stopBits == 15) tio.c_cflag |= CSTOPB;
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  tio.c_cc[VSTART] = 0x11;
  tio.c_cc[VSTOP] = 0x13;
  cfsetispeed(&tio, speed);
  cfsetospeed(&tio, speed);
  return true;
}

void ReadLineSettings(const termios& tio, uint32_t& baudRate, int& parity, int& dataBits, int& stopBits) {
  const speed_t speed = cfgetospeed(&tio);
  baudRate = 0;
  for (const BaudRow& row : kBaudRates) {
    if (row.speed == speed) baudRate = row.rate;
  }
  switch (tio.c_cflag & CSIZE) {
    case CS5: dataBits = 5; break;
    case CS6: dataBits = 6; break;
    case CS7: dataBits = 7; break;
    default: dataBits = 8; break;
  }
  if (!(tio.c_cflag & PARENB)) {
    parity = 'N';
  } else if (tio.c_cflag & CMSPAR) {
    parity = (tio.c_cflag & PARODD) ? 'M' : 'S';
  } else {
    parity = (tio.c_cflag & PARODD) ? 'O' : 'E';
  }
  stopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
}

// ---------------------------------------------------------------------------
// ComPort

ComPort::~ComPort() { Close(); }

void ComPort::Drain() {
  if (fd_ < 0) return;
  ::tcdrain(fd_);
  const auto now = std::chrono::steady_clock::now();
  if (lineFreeAt_ > now) std::this_thread::sleep_until(lineFreeAt_);
}

int ComPort::Close() {
  if (fd_ < 0) return 0;
  Drain();
  const int result = ::close(fd_);
  fd_ = -1;
  pending_.clear();
  return result == 0 ? 0 : errno;
}

int ComPort::Open(const std::string& devicePath, uint32_t baudRate, int parity, int dataBits, int stopBits) {
  if (IsOpen()) {
    const int closeError = Close();
    if (closeError != 0) return closeError;
  }
  const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    lastError_ = errno;
    return -1;
  }
  // Not shared: a second open of the line fails while we hold it.
  ::ioctl(fd, TIOCEXCL);
  termios tio {};
  int error = 0;
  if (::tcgetattr(fd, &tio) != 0) {
    error = errno;
  } else if (!MakeLineSettings(tio, baudRate, parity, dataBits, stopBits)) {
    error = EINVAL;
  } else if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
    error = errno;
  }
  if (error != 0) {
    lastError_ = error;
    ::close(fd);
    return error;
  }
  // DTR and RTS on; a line without modem control (a pseudo-terminal) has
  // nothing to switch.
  int lines = TIOCM_DTR | TIOCM_RTS;
  ::ioctl(fd, TIOCMBIS, &lines);
  fd_ = fd;
  baudRate_ = baudRate;
  lineFreeAt_ = {};
  lastError_ = 0;
  interCharTimeoutMs_ = kDefaultInterCharTimeoutMs;
  // Stale input goes. The output is not purged: a port just opened holds
  // none of ours, and a purge could only take what the last open of the
  // line wrote before it closed and a slow reader has not read yet.
  ::tcflush(fd_, TCIFLUSH);
  pending_.clear();
  return 0;
}

bool ComPort::GetLineSettings(uint32_t& baudRate, int& parity, int& dataBits, int& stopBits) const {
  termios tio {};
  if (fd_ < 0 || ::tcgetattr(fd_, &tio) != 0) return false;
  ReadLineSettings(tio, baudRate, parity, dataBits, stopBits);
  return true;
}

int ComPort::Idle() {
  WaitReadableOrSleep(GetInputAvailable() > 0 ? -1 : fd_, 1);
  return 0;
}

int ComPort::IdleForInput() { return GetInputAvailable() > 0 ? 0 : Idle(); }

void ComPort::Fill() {
  if (fd_ < 0) return;
  uint8_t chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n <= 0) return;
    // The terminal answers what it received: whatever went before its
    // answer has crossed the line, however fast the device carried it.
    lineFreeAt_ = std::min(lineFreeAt_, std::chrono::steady_clock::now());
    pending_.insert(pending_.end(), chunk, chunk + n);
    if (static_cast<size_t>(n) < sizeof chunk) return;
  }
}

int ComPort::ReadByteNow() {
  if (pending_.empty()) Fill();
  if (pending_.empty()) return -1;
  const uint8_t byte = pending_.front();
  pending_.pop_front();
  return byte;
}

int ComPort::Read(uint8_t* buffer, size_t count, uint32_t timeoutMs) {
  if (fd_ < 0) return 0;
  return CollectBytes(buffer, count, -1, false, timeoutMs, interCharTimeoutMs_, [this] { return ReadByteNow(); },
                      [this] { return IdleForInput(); });
}

int ComPort::ReadUntil(uint8_t* buffer, size_t count, uint8_t terminator, uint32_t timeoutMs) {
  if (fd_ < 0) return 0;
  return CollectBytes(buffer, count, terminator, true, timeoutMs, interCharTimeoutMs_,
                      [this] { return ReadByteNow(); }, [this] { return IdleForInput(); });
}

int ComPort::Write(const uint8_t* bytes, size_t count, uint32_t timeoutMs) {
  if (fd_ < 0) return 0;
  Stopwatch sinceStart;
  Stopwatch sinceProgress;
  size_t done = 0;
  while (done < count) {
    const size_t queued = GetOutputQueued();
    ssize_t written = 0;
    if (queued < kOutputQueueSize) {
      written = ::write(fd_, bytes + done, std::min(count - done, kOutputQueueSize - queued));
      if (written < 0 && errno != EAGAIN && errno != EINTR) return static_cast<int>(done);
    }
    if (written > 0) {
      done += static_cast<size_t>(written);
      if (baudRate_ > 0) {
        // Ten bits a byte.
        const auto start = std::max(lineFreeAt_, std::chrono::steady_clock::now());
        lineFreeAt_ = start + std::chrono::microseconds(static_cast<int64_t>(written) * 10'000'000 / baudRate_);
      }
      sinceProgress.Restart();
      continue;
    }
    // The queue is full: a byte that cannot be queued within the
    // inter-character time-out (or the caller's time-out) ends the write.
    if (sinceProgress.Elapsed() >= interCharTimeoutMs_ && sinceStart.Elapsed() >= timeoutMs) break;
    const int idle = Idle();
    if (idle < 0) return idle;
  }
  return static_cast<int>(done);
}

void ComPort::PurgeInput() {
  if (fd_ < 0) return;
  ::tcflush(fd_, TCIFLUSH);
  pending_.clear();
}

void ComPort::PurgeOutput() {
  if (fd_ < 0) return;
  Drain();
  // Drained, a line holds nothing of ours any more. A pseudo-terminal never
  // holds anything: its driver flushes the far side's unread input instead,
  // and with it bytes the terminal has not read yet (the answer to its
  // last record).
  if (GetOutputQueued() > 0) ::tcflush(fd_, TCOFLUSH);
}

bool ComPort::SetBreak() { return fd_ >= 0 && ::ioctl(fd_, TIOCSBRK) == 0; }

bool ComPort::ClearBreak() { return fd_ >= 0 && ::ioctl(fd_, TIOCCBRK) == 0; }

size_t ComPort::GetOutputQueued() const {
  int queued = 0;
  if (fd_ < 0 || ::ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued < 0) return 0;
  return static_cast<size_t>(queued);
}

size_t ComPort::GetInputAvailable() {
  if (fd_ < 0) return 0;
  int waiting = 0;
  if (::ioctl(fd_, FIONREAD, &waiting) != 0 || waiting < 0) waiting = 0;
  return pending_.size() + static_cast<size_t>(waiting);
}

int PollingComPort::Idle() { return owner_.PollAndPace(); }

int PollingComPort::IdleForInput() { return owner_.PollForInput(); }

// ---------------------------------------------------------------------------
// SIO

SIO::~SIO() = default;

std::string SIO::PortName(int portIndex) { return "com" + crt::Itoa(portIndex + 1); }

std::string SIO::DevicePathForPort(int portIndex) {
  const std::string key = crt::ToUpperAscii(PortName(portIndex));
  return Profile::App().GetProfileString("Serial ports", key, "/dev/ttyS" + crt::Itoa(portIndex));
}

bool SIO::Open(int portIndex, uint32_t baudRate, int parity, int dataBits, int stopBits) {
  if (portIndex < 0) return false;
  const std::string device = DevicePathForPort(portIndex);
  const bool open = OpenDevice(device, baudRate, parity, dataBits, stopBits);
  portIndex_ = portIndex;
  return open;
}

bool SIO::OpenDevice(const std::string& devicePath, uint32_t baudRate, int parity, int dataBits, int stopBits) {
  if (!port_ || devicePath != device_) {
    port_ = std::make_unique<PollingComPort>(*this);
    device_ = devicePath;
    open_ = true;
  }
  return open_ && port_->Open(devicePath, baudRate, parity, dataBits, stopBits) == 0;
}

bool SIO::SetBreak() { return IsOpen() && port_->SetBreak(); }

bool SIO::ClearBreak() { return IsOpen() && port_->ClearBreak(); }

void SIO::PurgeInput() {
  if (IsOpen()) port_->PurgeInput();
}

void SIO::PurgeOutput() {
  if (IsOpen()) port_->PurgeOutput();
}

bool SIO::Write(const uint8_t* bytes, size_t count) {
  return IsOpen() && port_->Write(bytes, count, 0) == static_cast<int>(count);
}

int SIO::Read(uint8_t* buffer, size_t count, uint32_t timeoutMs) {
  return IsOpen() ? port_->Read(buffer, count, timeoutMs) : 0;
}

int SIO::ReadUntil(uint8_t* buffer, size_t count, uint8_t terminator, uint32_t timeoutMs) {
  return IsOpen() ? port_->ReadUntil(buffer, count, terminator, timeoutMs) : 0;
}

size_t SIO::GetOutputQueued() { return IsOpen() ? port_->GetOutputQueued() : 0; }

size_t SIO::GetInputAvailable() { return IsOpen() ? port_->GetInputAvailable() : 0; }
