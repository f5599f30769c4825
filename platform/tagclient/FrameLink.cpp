#include "platform/tagclient/FrameLink.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslKey>
#include <QSslSocket>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace qsb::wire {

namespace {

using Steady = std::chrono::steady_clock;

// What one read may take in before the frames are cut out of it: a peer
// that sends without end cannot make the link hold more than this beyond
// the frame it is reading.
constexpr size_t kReadSlice = 1u << 20;

int MsLeft(Steady::time_point until) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Steady::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

// The certificates of a file (PEM, else DER), or why there are none.
QList<QSslCertificate> ReadCertificates(const std::string& path, std::string& problem) {
  const std::string file = "The certificate file " + path;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    problem = file + " does not exist.";
    return {};
  }
  if (S_ISDIR(st.st_mode)) {
    problem = file + " is a folder, not a file.";
    return {};
  }
  if (access(path.c_str(), R_OK) != 0) {
    problem = file + " cannot be read.";
    return {};
  }
  const QString name = QString::fromStdString(path);
  QList<QSslCertificate> found = QSslCertificate::fromPath(name, QSsl::Pem);
  if (found.isEmpty()) found = QSslCertificate::fromPath(name, QSsl::Der);
  if (found.isEmpty()) problem = file + " holds no certificate.";
  return found;
}

// The byte stream under the frames: the socket itself, or TLS over it.
class Transport {
 public:
  virtual ~Transport() = default;
  virtual int Fd() const = 0;
  // Appends what has arrived; false once the stream has ended (what was
  // left is appended first).
  virtual bool ReadAvailable(std::vector<uint8_t>& out) = 0;
  // Queues the bytes and writes as much as the socket takes.
  virtual bool Write(const std::vector<uint8_t>& bytes) = 0;
  // Writes more of what is queued; false when the stream broke.
  virtual bool Flush() = 0;
  virtual bool WantsWrite() const = 0;
  // Bytes already taken off the socket wait to be read (the last step of a
  // TLS handshake may bring the first frames along).
  virtual bool HasBuffered() const { return false; }
  // The stream ended on a broken record rather than a close.
  virtual bool Damaged() const { return false; }
  virtual std::string ErrorText() const { return {}; }
};

class PlainTransport : public Transport {
 public:
  explicit PlainTransport(int fd) : fd_(fd) {}
  ~PlainTransport() override { close(fd_); }
  int Fd() const override { return fd_; }
  bool ReadAvailable(std::vector<uint8_t>& out) override {
    uint8_t chunk[65536];
    size_t taken = 0;
    while (taken < kReadSlice) {
      ssize_t n = recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
      if (n > 0) {
        out.insert(out.end(), chunk, chunk + n);
        taken += static_cast<size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
      return false;  // closed or broken
    }
    return true;
  }
  bool Write(const std::vector<uint8_t>& bytes) override {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    return Flush();
  }
  bool Flush() override {
    while (sent_ < pending_.size()) {
      ssize_t n = send(fd_, pending_.data() + sent_, pending_.size() - sent_, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        sent_ += static_cast<size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      return false;
    }
    if (sent_ == pending_.size()) {
      pending_.clear();
      sent_ = 0;
    }
    return true;
  }
  bool WantsWrite() const override { return sent_ < pending_.size(); }

 private:
  int fd_;
  std::vector<uint8_t> pending_;
  size_t sent_ = 0;
};

// TLS through Qt's socket, driven without an event loop: the link polls the
// descriptor and lets the socket work with a wait of zero once it is ready.
// Qt reports a timed-out zero wait as an error; only other errors count.
class TlsTransport : public Transport {
 public:
  TlsTransport() {
    QObject::connect(&socket_, &QAbstractSocket::errorOccurred, [this](QAbstractSocket::SocketError e) {
      if (e == QAbstractSocket::SocketTimeoutError || failed_) return;
      failed_ = true;
      failure_ = e;
      failureText_ = socket_.errorString().toStdString();
    });
  }
  ~TlsTransport() override { socket_.abort(); }

  // The client side; false (and why) when the named certificate is unusable.
  bool StartClient(int fd, const std::string& host, const Security& security, std::string& why) {
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setProtocol(QSsl::TlsV1_2OrLater);
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!security.certificateFile.empty()) {
      QList<QSslCertificate> trusted = ReadCertificates(security.certificateFile, why);
      if (trusted.isEmpty()) {
        close(fd);
        return false;
      }
      // The named certificate alone is trusted, not the system's authorities.
      conf.setCaCertificates(trusted);
    }
    socket_.setSslConfiguration(conf);
    socket_.setPeerVerifyName(QString::fromStdString(host));
    if (!Take(fd, why)) return false;
    socket_.startClientEncryption();
    return true;
  }
  bool StartServer(int fd, const ServerIdentity& identity, std::string& why) {
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setLocalCertificate(QSslCertificate(QByteArray::fromStdString(identity.certificatePem), QSsl::Pem));
    for (QSsl::KeyAlgorithm algorithm : {QSsl::Ec, QSsl::Rsa, QSsl::Dsa}) {
      QSslKey key(QByteArray::fromStdString(identity.keyPem), algorithm, QSsl::Pem, QSsl::PrivateKey);
      if (key.isNull()) continue;
      conf.setPrivateKey(key);
      break;
    }
    conf.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket_.setSslConfiguration(conf);
    if (!Take(fd, why)) return false;
    socket_.startServerEncryption();
    return true;
  }

  bool Secured() const { return socket_.isEncrypted(); }
  // The handshake broke off (refused, closed, or not TLS at all).
  bool HandshakeFailed() const { return failed_ || socket_.state() != QAbstractSocket::ConnectedState; }
  void Progress() { socket_.waitForEncrypted(0); }
  // Why the handshake failed.
  std::string HandshakeText() const {
    std::string errors;
    for (const QSslError& e : socket_.sslHandshakeErrors()) {
      if (!errors.empty()) errors += "; ";
      errors += e.errorString().toStdString();
    }
    return errors.empty() ? failureText_ : errors;
  }
  bool Verified() const { return socket_.sslHandshakeErrors().isEmpty(); }

  int Fd() const override { return static_cast<int>(socket_.socketDescriptor()); }
  bool ReadAvailable(std::vector<uint8_t>& out) override {
    socket_.waitForReadyRead(0);
    char chunk[65536];
    while (socket_.bytesAvailable() > 0) {
      qint64 n = socket_.read(chunk, sizeof chunk);
      if (n <= 0) break;
      out.insert(out.end(), chunk, chunk + n);
    }
    return !failed_ && socket_.state() == QAbstractSocket::ConnectedState;
  }
  bool Write(const std::vector<uint8_t>& bytes) override {
    if (!bytes.empty()) socket_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return Flush();
  }
  bool Flush() override {
    socket_.flush();
    return !failed_ && socket_.state() == QAbstractSocket::ConnectedState;
  }
  bool WantsWrite() const override { return socket_.encryptedBytesToWrite() > 0 || socket_.bytesToWrite() > 0; }
  bool HasBuffered() const override { return socket_.bytesAvailable() > 0; }
  bool Damaged() const override {
    return failed_ && (failure_ == QAbstractSocket::SslInternalError || failure_ == QAbstractSocket::SslHandshakeFailedError);
  }
  std::string ErrorText() const override { return failureText_; }

 private:
  bool Take(int fd, std::string& why) {
    if (socket_.setSocketDescriptor(fd)) return true;
    close(fd);
    why = socket_.errorString().toStdString();
    return false;
  }

  QSslSocket socket_;
  bool failed_ = false;
  QAbstractSocket::SocketError failure_ = QAbstractSocket::UnknownSocketError;
  std::string failureText_;
};

}  // namespace

std::string CertificateFileProblem(const std::string& path) {
  std::string problem;
  if (!path.empty()) ReadCertificates(path, problem);
  return problem;
}

struct FrameLink::Params {
  bool client = false;
  sockaddr_in to{};
  std::string host;     // the name the server's certificate must carry
  std::string peer;     // "The tag server host:port", for texts
  Security security;
  ServerIdentity identity;
  bool serveTls = false;
  int fd = -1;
  int timeoutMs = 10000;
};

std::unique_ptr<FrameLink> FrameLink::Connect(const sockaddr_in& to, const std::string& host, const Security& security,
                                              int timeoutMs, Receiver& receiver) {
  auto p = std::make_unique<Params>();
  p->client = true;
  p->to = to;
  p->host = host;
  p->peer = "The tag server " + host + ":" + std::to_string(ntohs(to.sin_port));
  p->security = security;
  p->timeoutMs = timeoutMs;
  return std::unique_ptr<FrameLink>(new FrameLink(std::move(p), receiver));
}

std::unique_ptr<FrameLink> FrameLink::Serve(int fd, const ServerIdentity* identity, int timeoutMs,
                                            Receiver& receiver) {
  auto p = std::make_unique<Params>();
  p->fd = fd;
  p->peer = "The client";
  p->serveTls = identity != nullptr;
  if (identity) p->identity = *identity;
  p->timeoutMs = timeoutMs;
  return std::unique_ptr<FrameLink>(new FrameLink(std::move(p), receiver));
}

FrameLink::FrameLink(std::unique_ptr<Params> params, Receiver& receiver)
    : params_(std::move(params)), receiver_(receiver) {
  wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  thread_ = std::thread([this] { Run(); });
}

FrameLink::~FrameLink() {
  Stop();
  Join();
  if (wake_ >= 0) close(wake_);
}

void FrameLink::Send(std::vector<uint8_t> bytes) {
  {
    std::lock_guard lock(mutex_);
    outgoing_.push_back(std::move(bytes));
  }
  uint64_t one = 1;
  (void)!write(wake_, &one, sizeof one);
}

void FrameLink::Stop() {
  stop_ = true;
  uint64_t one = 1;
  (void)!write(wake_, &one, sizeof one);
}

void FrameLink::Join() {
  if (thread_.joinable() && !IsLinkThread()) thread_.join();
}

namespace {

enum class Wait { Ready, Woken, TimedOut };

// Waits until the socket is ready for the events, the link is woken, or the
// time is up (until: none means no limit).
Wait WaitFor(int fd, short events, int wake, const Steady::time_point* until) {
  while (true) {
    pollfd fds[2] = {{fd, events, 0}, {wake, POLLIN, 0}};
    int r = poll(fds, 2, until ? MsLeft(*until) : -1);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return Wait::TimedOut;
    if (fds[1].revents) {
      uint64_t count;
      (void)!read(wake, &count, sizeof count);
      return Wait::Woken;
    }
    return Wait::Ready;
  }
}

}  // namespace

void FrameLink::Run() {
  Params& p = *params_;
  const Steady::time_point until = Steady::now() + std::chrono::milliseconds(std::max(p.timeoutMs, 1));
  auto end = [&](End why, const std::string& text) { receiver_.OnEnd(stop_ ? End::Stopped : why, text); };

  // Connecting (client side): interrupted by Stop, bounded by the timeout.
  int fd = p.fd;
  if (p.client) {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    bool connected = false;
    if (fd >= 0) {
      connected = connect(fd, reinterpret_cast<const sockaddr*>(&p.to), sizeof p.to) == 0;
      if (!connected && errno == EINPROGRESS && WaitFor(fd, POLLOUT, wake_, &until) == Wait::Ready && !stop_) {
        int err = 0;
        socklen_t len = sizeof err;
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
        connected = err == 0;
      }
    }
    if (!connected) {
      if (fd >= 0) close(fd);
      end(End::Unreachable, p.peer + " cannot be reached.");
      return;
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }

  // Securing.
  std::unique_ptr<Transport> transport;
  const bool tls = p.client ? !p.security.plain : p.serveTls;
  if (!tls) {
    transport = std::make_unique<PlainTransport>(fd);
  } else {
    auto t = std::make_unique<TlsTransport>();
    std::string why;
    bool started = p.client ? t->StartClient(fd, p.host, p.security, why) : t->StartServer(fd, p.identity, why);
    if (!started) {
      end(End::Insecure, p.peer + " could not be verified: " + why);
      return;
    }
    while (!t->Secured()) {
      if (t->HandshakeFailed()) {
        end(End::Insecure, t->Verified() ? p.peer + " did not open a secure connection (" + t->HandshakeText() + ")."
                                         : p.peer + " could not be verified: " + t->HandshakeText());
        return;
      }
      t->Flush();
      Wait w = WaitFor(t->Fd(), static_cast<short>(POLLIN | (t->WantsWrite() ? POLLOUT : 0)), wake_, &until);
      if (stop_) {
        end(End::Stopped, "");
        return;
      }
      if (w == Wait::TimedOut) {
        end(End::Unreachable, p.peer + " did not answer in time.");
        return;
      }
      t->Progress();
    }
    transport = std::move(t);
  }
  if (stop_) {
    end(End::Stopped, "");
    return;
  }
  receiver_.OnReady();

  // Frames: the head is checked before any of a frame's payload is kept.
  const std::string closedText = p.client ? p.peer + " closed the connection." : std::string();
  std::vector<uint8_t> in;
  size_t at = 0;
  while (true) {
    std::deque<std::vector<uint8_t>> sending;
    {
      std::lock_guard lock(mutex_);
      sending.swap(outgoing_);
    }
    bool writable = true;
    for (const std::vector<uint8_t>& bytes : sending) writable = transport->Write(bytes) && writable;
    if (!writable || !transport->Flush()) {
      if (transport->Damaged())
        end(End::Damaged, transport->ErrorText());
      else
        end(End::Closed, closedText);
      return;
    }
    if (stop_) {
      end(End::Stopped, "");
      return;
    }
    short events = static_cast<short>(POLLIN | (transport->WantsWrite() ? POLLOUT : 0));
    if (!transport->HasBuffered() && WaitFor(transport->Fd(), events, wake_, nullptr) != Wait::Ready) continue;
    bool open = transport->ReadAvailable(in);
    while (in.size() - at >= 4) {
      uint32_t length = ReadLE<uint32_t>(in.data() + at);
      // A server sends answers and notifications only: a frame of another
      // kind is no frame of the protocol, however its length looks.
      const bool foreign = p.client && in.size() - at >= 6 && !IsServerFrameKind(ReadLE<uint16_t>(in.data() + at + 4));
      if (length < 6 || length > kMaxFrame || foreign) {
        end(End::Damaged, p.client ? "The tag server sent a damaged answer." : "The client sent a damaged frame.");
        return;
      }
      if (in.size() - at < 4 + static_cast<size_t>(length)) break;
      Frame frame;
      frame.kind = ReadLE<uint16_t>(in.data() + at + 4);
      frame.sequence = ReadLE<uint32_t>(in.data() + at + 6);
      frame.payload.assign(in.begin() + static_cast<long>(at + kFrameHead),
                           in.begin() + static_cast<long>(at + 4 + length));
      at += 4 + static_cast<size_t>(length);
      receiver_.OnFrame(frame);
    }
    if (at > 0) {
      in.erase(in.begin(), in.begin() + static_cast<long>(at));
      at = 0;
    }
    if (!open) {
      if (transport->Damaged())
        end(End::Damaged, p.client ? "The tag server sent a damaged answer (" + transport->ErrorText() + ")."
                                   : transport->ErrorText());
      else
        end(End::Closed, closedText);
      return;
    }
  }
}

}  // namespace qsb::wire
