/*
 * Downloads one https location into a new file and makes Qt's asynchronous reply look like a
 * blocking call by turning a local event loop. OpenSession must succeed before Fetch, which needs
 * the network manager created there. The slots inside Fetch share one outcome: the first reason to
 * stop is kept, the reply is aborted, and the code after the loop removes the file. Bytes are
 * counted and written as they arrive, so a large reply is not gathered in memory.
 */
#include "platform/net/InternetLibrary.h"

#include <fcntl.h>
#include <unistd.h>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int kCancelPollMs = 100;
constexpr int kTransferTimeoutMs = 60000;
constexpr int kMaxRedirects = 5;
constexpr qint64 kReadBufferBytes = 64 * 1024;

// One write may take fewer bytes than asked, so the loop goes on with the rest: if 4 of 10 bytes
// are taken, data moves on by 4 and size becomes 6.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

CInternetLibrary::CInternetLibrary() : CDynamicLibrary(kFileName, Linked{}) {
  // OpenSession tests this flag, so without TLS support no session can be opened.
  SetAllFound(QSslSocket::supportsSsl());
}

CInternetLibrary::~CInternetLibrary() = default;

bool CInternetLibrary::OpenSession(const std::string& agent) {
  if (AllFound() != 1) return false;
  agent_ = agent;
  manager_ = std::make_unique<QNetworkAccessManager>();
  // Redirects from https to http are not followed.
  manager_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
  return true;
}

void CInternetLibrary::CloseSession() { manager_.reset(); }

bool CInternetLibrary::IsAcceptedLocation(const std::string& url) {
  const QUrl u(QString::fromStdString(url), QUrl::StrictMode);
  return u.isValid() && u.scheme().compare("https", Qt::CaseInsensitive) == 0 && !u.host().isEmpty() &&
         url.compare(0, 8, "https://") == 0;
}

CInternetLibrary::Outcome CInternetLibrary::Fetch(const std::string& url, const std::string& path,
                                                  uint64_t maxBytes, const StatusCallback& status,
                                                  const CancelCheck& cancelled) {
  // The old text and the old file go before any check, so a refused or cancelled call leaves no
  // earlier download behind.
  lastResponse_.clear();
  ::unlink(path.c_str());
  auto report = [&status](int code) {
    if (status) status(code);
  };
  if (!manager_) {
    lastResponse_ = "No Internet session is open";
    return Outcome::Failed;
  }
  if (cancelled && cancelled()) {
    lastResponse_ = "The download was cancelled";
    return Outcome::Cancelled;
  }
  if (!IsAcceptedLocation(url)) {
    lastResponse_ = "Only https:// locations are fetched: " + url;
    return Outcome::Refused;
  }
  // With O_CREAT, O_EXCL makes the open fail if something has appeared at path since the unlink.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    lastResponse_ = "Cannot write " + path;
    return Outcome::Failed;
  }

  QNetworkRequest request(QUrl(QString::fromStdString(url)));
  request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromStdString(agent_));
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setMaximumRedirectsAllowed(kMaxRedirects);
  // This limits the time without any transfer, not the length of the whole download.
  request.setTransferTimeout(kTransferTimeoutMs);
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
  tls.setProtocol(QSsl::TlsV1_2OrLater);
  request.setSslConfiguration(tls);

  Outcome outcome = Outcome::Ok;
  uint64_t received = 0;
  bool writeFailed = false;
  report(kHandleCreated);
  report(kSending);
  QNetworkReply* reply = manager_->get(request);
  // What waits unread stays small: the bound is checked as bytes arrive.
  reply->setReadBufferSize(kReadBufferBytes);
  QEventLoop loop;
  // Only the first reason counts: a later call, such as a cancel after the size limit was hit,
  // changes nothing.
  auto stop = [&](Outcome why, std::string text) {
    if (outcome != Outcome::Ok) return;
    outcome = why;
    lastResponse_ = std::move(text);
    // Aborting from inside the reply's own signal upsets it: the loop
    // aborts once the signal has returned.
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
  };
  // Before an answer has come the attribute is empty and reads as 0, which is no success.
  auto success = [reply] {
    const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return code >= 200 && code < 300;
  };
  const std::string tooLarge = "The reply of " + url + " is larger than " + std::to_string(maxBytes) + " bytes";
  // The loop is the context of these slots, so the connections end with it. That matters because
  // the slots refer to locals, while deleteLater lets the reply outlive this method.
  QObject::connect(reply, &QNetworkReply::socketStartedConnecting, &loop, [&] { report(kConnecting); });
  QObject::connect(reply, &QNetworkReply::encrypted, &loop, [&] { report(kConnected); });
  QObject::connect(reply, &QNetworkReply::requestSent, &loop, [&] { report(kSent); });
  QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
    report(kReceived);
    // A declared length ends an oversized download before its body arrives; a reply without one is
    // caught by the count in readyRead.
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (success() && length.isValid() && length.toULongLong() > maxBytes) stop(Outcome::TooLarge, tooLarge);
  });
  QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
    report(kReceiving);
    // Unwanted bytes are read too, since a full read buffer would hold up the reply.
    const QByteArray bytes = reply->readAll();
    if (outcome != Outcome::Ok || !success()) return;
    received += static_cast<uint64_t>(bytes.size());
    // Counted before writing, so the file stays within maxBytes; exactly maxBytes is still
    // accepted.
    if (received > maxBytes) {
      stop(Outcome::TooLarge, tooLarge);
      return;
    }
    if (!WriteAll(fd, bytes.constData(), static_cast<size_t>(bytes.size()))) {
      writeFailed = true;
      stop(Outcome::Failed, "Cannot write " + path);
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (cancelled && cancelled()) stop(Outcome::Cancelled, "The download was cancelled");
  });
  poll.start(kCancelPollMs);
  // A reply that has already finished sends no further signal to end the loop.
  if (!reply->isFinished()) loop.exec();
  poll.stop();

  // The reason set by stop comes first, as the abort gives the reply an error of its own.
  if (outcome == Outcome::Ok && reply->error() != QNetworkReply::NoError) {
    outcome = Outcome::Failed;
    lastResponse_ = reply->errorString().toStdString();
  } else if (outcome == Outcome::Ok && !success()) {
    outcome = Outcome::Failed;
    lastResponse_ = "The server answered " +
                    reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toString().toStdString() + " for " +
                    url;
  }
  report(kRequestComplete);
  reply->deleteLater();
  report(kHandleClosed);
  // Closing can report a write error that the writes themselves did not.
  if (::close(fd) != 0 && outcome == Outcome::Ok && !writeFailed) {
    outcome = Outcome::Failed;
    lastResponse_ = "Cannot write " + path;
  }
  if (outcome != Outcome::Ok) ::unlink(path.c_str());
  return outcome;
}
