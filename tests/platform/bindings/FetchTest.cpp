// HTTPS fetches against the loopback server: what arrives, what is refused
// before connecting, and what ends a fetch without a file.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/TempFolder.h"
#include "platform/net/InternetLibrary.h"
#include "support/https/HttpsTestServer.h"

namespace {

using Outcome = CInternetLibrary::Outcome;

// The Qt application and the trusted certificate are shared by the whole suite, while the server,
// session and scratch folder are new for each test, so request counts start at zero.
class Fetch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Qt allows one application object per process, so an existing one is kept. The new one is
    // never deleted, and argc and argv are static because Qt goes on referring to them for as long
    // as it lives.
    if (!QCoreApplication::instance()) {
      static int argc = 1;
      static char name[] = "platform_binding_tests";
      static char* argv[] = {name, nullptr};
      new QCoreApplication(argc, argv);
    }
    static const testsupport::TestCertificate trusted = testsupport::TestCertificate::Make();
    // The comma expression makes the call and yields true. As the initializer of a static it runs
    // once, even if the suite is set up again.
    static bool once = (testsupport::TrustForProcess(trusted.certificate), true);
    (void)once;
    certificate = &trusted;
  }
  void SetUp() override {
    server = std::make_unique<testsupport::HttpsTestServer>(*certificate);
    ASSERT_EQ(internet.AllFound(), 1);
    ASSERT_TRUE(internet.OpenSession("Velodan"));
  }
  // Fetches into target with a fixed answer to the cancel question. The default bound of 1000
  // bytes is what the cases about size rely on.
  Outcome Get(const std::string& url, uint64_t maxBytes = 1000, bool cancel = false) {
    statuses.clear();
    return internet.Fetch(
        url, target, maxBytes, [this](int s) { statuses.push_back(s); }, [cancel] { return cancel; });
  }
  // Gives an empty string when there is no file, so tests for a missing download check its
  // existence instead.
  std::string Target() const {
    std::ifstream in(target, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  static inline const testsupport::TestCertificate* certificate = nullptr;
  TempFolder folder;
  // Built from folder, so it must stay declared after it.
  std::string target = folder / "download";
  std::unique_ptr<testsupport::HttpsTestServer> server;
  CInternetLibrary internet;
  std::vector<int> statuses;
};

TEST_F(Fetch, AServedFileArrivesWhole) {
  server->Serve("/drivers/drivers.jvd", "drvA\tDriver A\t2.1\thttps://x/drva.cab\r\n");
  ASSERT_EQ(Get(server->BaseUrl() + "/drivers/drivers.jvd"), Outcome::Ok) << internet.GetLastResponseInfo();
  EXPECT_EQ(Target(), "drvA\tDriver A\t2.1\thttps://x/drva.cab\r\n");
  EXPECT_TRUE(internet.GetLastResponseInfo().empty());
  EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // Looks for the presence of the steps, not for their order or number.
  for (int step : {CInternetLibrary::kConnecting, CInternetLibrary::kConnected, CInternetLibrary::kSent,
                   CInternetLibrary::kReceived, CInternetLibrary::kRequestComplete})
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), step), statuses.end()) << step;
}

TEST_F(Fetch, FailuresLeaveNoFileAndATextForTheUser) {
  // Claims 1 GiB while the body has five bytes, so the claim alone has to end the fetch as
  // TooLarge.
  server->Serve("/big-claimed", testsupport::HttpsTestServer::Reply{200, "small", 1u << 30});
  // The 5000 bytes of the body are five times what Get allows by default.
  server->Serve("/big-unsaid", testsupport::HttpsTestServer::Reply{200, std::string(5000, 'z'), 0, true});
  server->Serve("/fails", testsupport::HttpsTestServer::Reply{500, "broken"});
  const struct {
    const char* what;
    std::string url;
    Outcome outcome;
    bool reachesServer;
  } cases[] = {
      {"missing file", server->BaseUrl() + "/nothing", Outcome::Failed, true},
      {"server error", server->BaseUrl() + "/fails", Outcome::Failed, true},
      {"claimed length over the bound", server->BaseUrl() + "/big-claimed", Outcome::TooLarge, true},
      {"body over the bound", server->BaseUrl() + "/big-unsaid", Outcome::TooLarge, true},
      {"http", "http://127.0.0.1:" + std::to_string(server->Port()) + "/drivers/drivers.jvd", Outcome::Refused,
       false},
      {"ftp", "ftp://localhost/x", Outcome::Refused, false},
      {"no host", "https:///x", Outcome::Refused, false},
      {"not a URL", "drva.cab", Outcome::Refused, false},
  };
  for (const auto& c : cases) {
    // Puts an older file in place first. Its absence afterwards shows that a failed fetch removes
    // what was there, even when the URL is refused before connecting.
    std::ofstream(target) << "old";
    // Requests pile up over the rows, so each row compares with the count just before its own
    // fetch.
    const size_t before = server->Requests().size();
    EXPECT_EQ(Get(c.url), c.outcome) << c.what;
    EXPECT_FALSE(std::filesystem::exists(target)) << c.what;
    EXPECT_FALSE(internet.GetLastResponseInfo().empty()) << c.what;
    EXPECT_EQ(server->Requests().size() > before, c.reachesServer) << c.what;
  }
}

TEST_F(Fetch, AServerWithAnUntrustedCertificateIsNotRead) {
  // This certificate is freshly made and not passed to TrustForProcess, unlike the fixture's. The
  // empty request list below shows that the fetch ended before the server saw a request.
  testsupport::HttpsTestServer stranger(testsupport::TestCertificate::Make());
  stranger.Serve("/drivers/drivers.jvd", "drvA");
  EXPECT_EQ(Get(stranger.BaseUrl() + "/drivers/drivers.jvd"), Outcome::Failed);
  EXPECT_TRUE(stranger.Requests().empty());
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(Fetch, CancellingEndsTheFetchInProgressAndFetchesNothingAfter) {
  server->Serve("/drva.cab", testsupport::HttpsTestServer::Reply{200, "", 0, false, true});
  // Says cancel once the server has recorded the request, so the fetch is certain to be under way
  // when it ends.
  auto askedServer = [this] { return !server->Requests().empty(); };
  EXPECT_EQ(internet.Fetch(server->BaseUrl() + "/drva.cab", target, 1000, nullptr, askedServer),
            Outcome::Cancelled);
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_EQ(server->Requests().size(), 1u);

  server->Serve("/drvb.cab", "cabinet");
  // Cancel is true from the start here, so the count stays at the one request of the first fetch.
  EXPECT_EQ(Get(server->BaseUrl() + "/drvb.cab", 1000, true), Outcome::Cancelled);
  EXPECT_EQ(server->Requests().size(), 1u);
}

TEST_F(Fetch, NothingIsFetchedWithoutASession) {
  // SetUp has opened a session, so it has to be closed first; the fetch then fails without
  // reaching the server.
  internet.CloseSession();
  EXPECT_FALSE(internet.HasSession());
  EXPECT_EQ(Get(server->BaseUrl() + "/x"), Outcome::Failed);
  EXPECT_TRUE(server->Requests().empty());
}

}  // namespace
