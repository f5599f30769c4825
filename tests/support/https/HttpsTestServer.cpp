/*
 * Makes throwaway self-signed certificates with OpenSSL, hands them to Qt as PEM text, and runs a
 * small HTTPS responder on the loopback address. A test makes a certificate, trusts it for the
 * process, then builds the server with it and fills the route table. Each accepted socket carries
 * its own request text and an answered mark as Qt properties, while routes and the log of paths
 * belong to the server. The replies are sent from signal handlers, so an event loop has to run
 * while a client waits.
 */
#include "support/https/HttpsTestServer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QSslConfiguration>
#include <QSslSocket>

#include <functional>
#include <memory>

namespace testsupport {
namespace {

// The deleter is the type of a lambda without captures, so the pointer needs no deleter argument.
// Free must return void, which is why BIO_free_all fits here and BIO_free, which returns int,
// would not.
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, decltype([](T* p) { Free(p); })>;

// Runs the writer against a memory BIO and copies the bytes out before the BIO, which owns them,
// is freed. A writer that does not return 1 gives an empty array.
QByteArray ToPem(const std::function<int(BIO*)>& write) {
  Owned<BIO, BIO_free_all> bio(BIO_new(BIO_s_mem()));
  if (!bio || write(bio.get()) != 1) return {};
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  return QByteArray(data, static_cast<qsizetype>(size));
}

// The certificate stands as both issuer and subject in the context, as a self-signed one needs.
// X509_add_ext stores a copy, so the extension made here is freed afterwards. A value OpenSSL
// cannot parse adds nothing.
void AddExtension(X509* certificate, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) return;
  X509_add_ext(certificate, ext, -1);
  X509_EXTENSION_free(ext);
}

const char* ReasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

TestCertificate TestCertificate::Make() {
  static long serial = 0;
  Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
  Owned<X509, X509_free> x509(X509_new());
  X509* cert = x509.get();
  // The field counts from zero: 2 means X.509 version 3, the version that allows extensions.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), ++serial);
  // Starting an hour in the past keeps the certificate valid when clocks differ a little.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
  X509_set_pubkey(cert, key.get());
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1,
                             -1, 0);
  // A name of its own: several test certificates trusted in one process are
  // told apart by their names when a chain is built.
  const std::string unit = "test " + std::to_string(serial);
  X509_NAME_add_entry_by_txt(name, "OU", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(unit.c_str()), -1,
                             -1, 0);
  // The issuer name is copied from the subject, so this has to follow both name entries; otherwise
  // the two would differ and the certificate would not be self-issued.
  X509_set_issuer_name(cert, name);
  AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(cert, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
  AddExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
  AddExtension(cert, NID_ext_key_usage, "serverAuth");
  // The signature covers all the fields set above, so it comes last.
  X509_sign(cert, key.get(), EVP_sha256());

  TestCertificate made;
  made.certificate = QSslCertificate(ToPem([cert](BIO* b) { return PEM_write_bio_X509(b, cert); }), QSsl::Pem);
  made.key = QSslKey(ToPem([&key](BIO* b) {
                       return PEM_write_bio_PrivateKey(b, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
                     }),
                     QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
  return made;
}

// Extends a copy of the current default, so authorities added earlier stay trusted.
void TrustForProcess(const QSslCertificate& certificate) {
  QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
  conf.addCaCertificate(certificate);
  QSslConfiguration::setDefaultConfiguration(conf);
}

HttpsTestServer::HttpsTestServer(const TestCertificate& certificate) {
  QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
  conf.setLocalCertificate(certificate.certificate);
  conf.setPrivateKey(certificate.key);
  conf.setPeerVerifyMode(QSslSocket::VerifyNone);
  server_.setSslConfiguration(conf);
  QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, &server_, [this] {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* next = server_.nextPendingConnection()) {
      auto* socket = static_cast<QSslSocket*>(next);
      QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket] { Answer(socket); });
      QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
      // Bytes that arrived before readyRead was connected raise no new signal for this handler, so
      // they are handled at once.
      if (socket->bytesAvailable() > 0) Answer(socket);
    }
  });
  // Port 0 lets the system choose a free port, which Port() then reports.
  server_.listen(QHostAddress::LocalHost, 0);
}

HttpsTestServer::~HttpsTestServer() { server_.close(); }

uint16_t HttpsTestServer::Port() const { return server_.serverPort(); }

std::string HttpsTestServer::HostAndPort() const { return "127.0.0.1:" + std::to_string(Port()); }

// May run several times for one request: the pieces are joined in the socket's property until the
// blank line ends the header. The answered mark then keeps later bytes from causing a second
// reply.
void HttpsTestServer::Answer(QSslSocket* socket) {
  QByteArray request = socket->property("request").toByteArray() + socket->readAll();
  socket->setProperty("request", request);
  if (!request.contains("\r\n\r\n") || socket->property("answered").toBool()) return;
  socket->setProperty("answered", true);
  // "GET /a.txt HTTP/1.1" splits into three words, and the second, "/a.txt", is the key of the
  // route table.
  const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
  const std::string path = words.size() >= 2 ? words[1].toStdString() : std::string();
  requests_.push_back(path);
  auto it = routes_.find(path);
  const Reply reply = it == routes_.end() ? Reply{404, "not here"} : it->second;
  if (reply.silent) return;
  std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonPhrase(reply.status) + "\r\n";
  if (!reply.withoutLength)
    head += "Content-Length: " +
            std::to_string(reply.claimedLength ? reply.claimedLength : reply.body.size()) + "\r\n";
  head += "Connection: close\r\n\r\n";
  socket->write(QByteArray::fromStdString(head));
  socket->write(QByteArray::fromStdString(reply.body));
  // Qt sends what is still waiting to be written before it closes the connection.
  socket->disconnectFromHost();
}

}  // namespace testsupport
