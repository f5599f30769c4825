#pragma once
// The Internet functions of the driver update: Qt Network, linked into the
// program. The binding is usable (all-found flag 1) when Qt has a TLS
// back end: only https:// locations are fetched, with the peer's
// certificate checked against the process's TLS configuration (the
// system's certificate authorities unless a caller changed the default
// configuration).
//
// Everything runs on the caller's thread: a fetch turns a local event loop
// until the reply ends, so windows keep being served; status steps and the
// cancel check are called from that loop.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/DynamicLibrary.h"

class QNetworkAccessManager;

class CInternetLibrary : public CDynamicLibrary {
 public:
  static constexpr const char* kFileName = "libQt6Network.so.6";
  // The Debian package that brings TLS to Qt Network.
  static constexpr const char* kPackageName = "libssl3";

  // The steps of a fetch, numbered as the status codes of the Internet
  // functions the update was written for.
  enum Status : int {
    kConnecting = 20,
    kConnected = 21,
    kSending = 30,
    kSent = 31,
    kReceiving = 40,
    kReceived = 41,
    kHandleCreated = 60,
    kHandleClosed = 70,
    kRequestComplete = 100,
  };
  using StatusCallback = std::function<void(int status)>;
  using CancelCheck = std::function<bool()>;

  CInternetLibrary();
  ~CInternetLibrary() override;

  // The session (the Internet handle): opened with the agent name sent as
  // User-Agent; false when the binding is not usable.
  bool OpenSession(const std::string& agent);
  void CloseSession();
  bool HasSession() const { return manager_ != nullptr; }

  // Whether a location may be fetched: an https:// URL with a host.
  static bool IsAcceptedLocation(const std::string& url);

  enum class Outcome { Ok, Refused, Failed, TooLarge, Cancelled };
  // Fetches url into a new file at path (an old one is removed; mode 0600),
  // at most maxBytes; any other outcome than Ok removes the file. A
  // location that is not accepted is refused without connecting.
  // The cancel check runs before anything is sent and every 100 ms while
  // the fetch waits.
  Outcome Fetch(const std::string& url, const std::string& path, uint64_t maxBytes, const StatusCallback& status,
                const CancelCheck& cancelled);

  // The text of the last failure (the server's answer or the reason), empty
  // when the last fetch succeeded.
  const std::string& GetLastResponseInfo() const { return lastResponse_; }

 private:
  std::unique_ptr<QNetworkAccessManager> manager_;
  std::string agent_;
  std::string lastResponse_;
};
