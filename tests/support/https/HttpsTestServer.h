#pragma once
// A loopback HTTPS server for tests of code that fetches files: it answers
// GET requests from a table of paths, with a certificate the test makes
// (for "localhost" and 127.0.0.1) and trusts through the process's default
// TLS configuration. It runs in the test's own event loop, so the client's
// local loop serves it while the client waits.

#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct TestCertificate {
  QSslCertificate certificate;
  QSslKey key;
  // A new self-signed certificate and its key for the host names.
  static TestCertificate Make();
};

// Adds the certificate to the authorities of the process's default TLS
// configuration.
void TrustForProcess(const QSslCertificate& certificate);

class HttpsTestServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    // Claims this length in the header instead of the body's (0: the real
    // one).
    uint64_t claimedLength = 0;
    // Sends no length at all: the body ends with the connection.
    bool withoutLength = false;
    // Never answers: the request stays open until the client gives up.
    bool silent = false;
  };

  explicit HttpsTestServer(const TestCertificate& certificate);
  ~HttpsTestServer();
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  void Serve(const std::string& path, Reply reply) { routes_[path] = std::move(reply); }
  void Serve(const std::string& path, const std::string& body) { routes_[path] = Reply{200, body}; }
  void Remove(const std::string& path) { routes_.erase(path); }

  uint16_t Port() const;
  // "127.0.0.1:port", the form the update's "Server" setting takes. The
  // loopback address, not a name: a machine without a hosts file (a bare
  // system root) knows no "localhost", and the certificate names both.
  std::string HostAndPort() const;
  // "https://127.0.0.1:port".
  std::string BaseUrl() const { return "https://" + HostAndPort(); }

  // The paths asked for, in order.
  const std::vector<std::string>& Requests() const { return requests_; }

 private:
  void Answer(QSslSocket* socket);

  QSslServer server_;
  std::map<std::string, Reply> routes_;
  std::vector<std::string> requests_;
};

}  // namespace testsupport
