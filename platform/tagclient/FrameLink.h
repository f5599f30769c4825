#pragma once
// One connection that carries tag-server frames, over TLS or (when the user
// allows it) plain TCP, run by a thread of its own. That thread alone owns
// the socket: it connects, secures the connection, reads whole frames and
// hands them to the receiver, and writes what other threads queue with Send.
// It never waits on anything but the socket and a wake-up, so Stop from any
// thread ends it at once, whatever it was waiting for. No event loop is
// needed (the TLS socket is driven through its blocking calls with a zero
// wait after the socket is known to be ready).

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/tagclient/QSBRecords.h"
#include "platform/tagclient/TagServerProtocol.h"

namespace qsb::wire {

// How a client secures its connection.
struct Security {
  // A plain TCP connection: the user name and password cross the network
  // readable. Only when the user has turned it on.
  bool plain = false;
  // A certificate file (PEM or DER) that the server's certificate must be
  // issued by or equal; empty: the system's certificate authorities.
  std::string certificateFile;
};

// What keeps a certificate file (PEM or DER) from naming the certificates a
// server's must be issued by or equal: empty when it names some; else a
// text that says which of missing, a folder, unreadable or holding no
// certificate it is.
std::string CertificateFileProblem(const std::string& path);

// A server's own certificate and private key (PEM), for the serving side.
struct ServerIdentity {
  std::string certificatePem;
  std::string keyPem;
};

class FrameLink {
 public:
  // How a link ended.
  enum class End {
    Stopped,      // Stop was called
    Closed,       // the peer closed the connection (or it broke)
    Unreachable,  // no connection within the time allowed
    Insecure,     // the connection could not be secured: a certificate not
                  // trusted, or a peer that does not speak TLS
    Damaged,      // the peer broke the framing (a length outside the bounds)
                  // or the TLS records
  };

  // Called on the link's own thread.
  class Receiver {
   public:
    virtual ~Receiver() = default;
    // Connected (and secured): frames may be sent and arrive.
    virtual void OnReady() {}
    virtual void OnFrame(Frame& frame) = 0;
    // The last call; text says why for Unreachable, Insecure and Damaged,
    // and names the server that Closed a client's link.
    virtual void OnEnd(End why, const std::string& text) = 0;
  };

  // A client link to the address: connects and secures the connection
  // within timeoutMs; host names the server in texts and is the name its
  // certificate must carry.
  static std::unique_ptr<FrameLink> Connect(const sockaddr_in& to, const std::string& host, const Security& security,
                                            int timeoutMs, Receiver& receiver);
  // The serving side of an accepted socket (taken over): TLS with the
  // identity, plain without one.
  static std::unique_ptr<FrameLink> Serve(int fd, const ServerIdentity* identity, int timeoutMs, Receiver& receiver);

  // Stops the link and waits for its thread.
  ~FrameLink();
  FrameLink(const FrameLink&) = delete;
  FrameLink& operator=(const FrameLink&) = delete;

  // Queues bytes (whole frames) to be written; any thread.
  void Send(std::vector<uint8_t> bytes);
  // Ends the link soon; any thread, never waits.
  void Stop();
  // Waits until the link's thread has ended (not from that thread).
  void Join();
  bool IsLinkThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  struct Params;
  FrameLink(std::unique_ptr<Params> params, Receiver& receiver);
  void Run();

  std::unique_ptr<Params> params_;
  Receiver& receiver_;
  int wake_ = -1;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::deque<std::vector<uint8_t>> outgoing_;
  std::thread thread_;
};

}  // namespace qsb::wire
