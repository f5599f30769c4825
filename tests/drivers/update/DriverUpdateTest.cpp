// The driver update end to end against the loopback HTTPS server: signed
// lists and cabinets install, anything unsigned, tampered, refused or too
// large installs nothing and says why, cabinet entries land by base name
// only, disk lists find their cabinets beside them, and Cancel ends the
// downloads of a pass.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "common/DriverTestSupport.h"
#include "drivers/host/DriverList.h"
#include "drivers/update/CDriverDownloadDialog.h"
#include "drivers/update/DriverInstaller.h"
#include "drivers/update/DriverUpdateCommands.h"
#include "model/core/CurrentContext.h"
#include "platform/CabinetLibrary.h"
#include "platform/Profile.h"
#include "platform/TempFolder.h"
#include "platform/VersionBlock.h"
#include "platform/net/InternetLibrary.h"
#include "support/CabinetWriter.h"
#include "support/QtTestApplication.h"
#include "support/RecordingPrompt.h"
#include "support/SigningKeyPair.h"
#include "support/https/HttpsTestServer.h"
#include "ui/DownloadProgress.h"
#include "ui/FullRowListCtrl.h"

namespace fs = std::filesystem;
using Dialog = CDriverDownloadDialog;
using testsupport::CabinetFile;
using Reply = testsupport::HttpsTestServer::Reply;

namespace {

// The tests run the real download dialog against a local HTTPS server and a temporary data folder,
// then look at the files on disk, the recorded prompts and the requests the server saw. The
// fixture signs what it offers with its own key and stores the matching public key and server
// address in the profile, where the dialog looks for them. A test first serves a list and a
// cabinet, then opens the dialog, which loads the list, and then installs the selected rows.
// Derived fixtures reuse this for lists on disk and for the two menu commands.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The bytes become a string because serving, signing and comparing all work on strings.
std::string Cabinet(const std::vector<CabinetFile>& files) {
  const std::vector<uint8_t> bytes = testsupport::MakeCabinet(files);
  return {bytes.begin(), bytes.end()};
}

// The result of vk_ChkVersion is not needed: a file without a version block leaves both words 0
// and formats as "0.00".
std::string InstalledText(const std::string& path) {
  uint32_t a = 0, b = 0;
  vk_ChkVersion(path.c_str(), &a, &b);
  char text[260];
  vk_FmtVersion(text, a, b, 0, 0);
  return text;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Shared state for one test: its folder, server, signing key and recorded prompts. SetUp leaves a
// working configuration with nothing served yet, so a test only adds its files or breaks one
// setting.
class DriverUpdate : public ::testing::Test {
 protected:
  // googletest runs this for each suite, including those derived from this fixture. The
  // function-local statics make the certificate and register it once per process, and keep it
  // alive for the pointer stored below.
  static void SetUpTestSuite() {
    uitest::EnsureApplication();
    static const testsupport::TestCertificate trusted = testsupport::TestCertificate::Make();
    static const bool once = (testsupport::TrustForProcess(trusted.certificate), true);
    (void)once;
    certificate = &trusted;
  }
  void SetUp() override {
    // The environment is changed before the driver list is reset, so drivers are looked up in this
    // test's folder. The registration file none.ini is never created.
    setenv("JV_DATA_DIR", data.c_str(), 1);
    setenv("JV_DRIVER_REGISTRATION", (folder / "none.ini").c_str(), 1);
    ResetDriverList();
    server = std::make_unique<testsupport::HttpsTestServer>(*certificate);
    Set(::DriverUpdate::kServerKey, server->HostAndPort());
    Set(::DriverUpdate::kSigningKey, keys.PublicKeyText());
    // A real driver library serves as the payload, because its version block is read after
    // installing. An empty read would make later comparisons meaningless, hence the ASSERT.
    library = ReadFile(drvtest::LibraryPath("mewtocol_drv"));
    ASSERT_FALSE(library.empty());
  }
  void TearDown() override {
    // The profile and the environment belong to the whole process, so without this the settings
    // would leak into the next test.
    Profile::App().DeleteProfileSection(::DriverUpdate::kSection);
    ResetDriverList();
    unsetenv("JV_DATA_DIR");
    unsetenv("JV_DRIVER_REGISTRATION");
  }
  void Set(const char* key, const std::string& value) {
    Profile::App().WriteProfileString(::DriverUpdate::kSection, key, value);
  }
  void ServeSigned(const std::string& path, const std::string& bytes) {
    // The signature lies at the same path with ".sig" added. Serving the plain path again later
    // replaces only the content and leaves the old signature, which is how the tests imitate
    // tampering.
    server->Serve(path, bytes);
    server->Serve(path + ".sig", keys.Sign(bytes));
  }
  void OfferList(const std::string& text) { ServeSigned("/drivers/drivers.jvd", text); }
  // A list of one driver "drvA" at the location, its cabinet holding the
  // test library as drva.so.
  std::string OfferDriverA(const std::string& version = "9.9") {
    // This offers only the list; the caller serves the cabinet at /cab/drva.cab. The location is a
    // full URL because the list comes from the server.
    const std::string location = server->BaseUrl() + "/cab/drva.cab";
    OfferList("drvA\tDriver A\t" + version + "\t" + location + "\r\n");
    return location;
  }
  std::unique_ptr<Dialog> OpenInternet() {
    auto d = std::make_unique<Dialog>(&internet, &cabinets, nullptr);
    // OnInitDialog is called directly instead of running the dialog, so the rows, or a prompt
    // saying why there are none, are there on return.
    d->OnInitDialog();
    return d;
  }
  std::unique_ptr<Dialog> OpenDisk(const std::string& listPath) {
    auto d = std::make_unique<Dialog>(listPath, &cabinets, nullptr);
    d->OnInitDialog();
    return d;
  }
  void InstallAll(Dialog& d) {
    // OnDownload handles the selected rows, so each row is selected first.
    for (int row = 0; row < d.List().GetItemTotal(); ++row) d.List().SetRowSelected(row, true);
    d.OnDownload();
  }
  std::string Driver(const std::string& name) const { return data + "/drivers/" + name; }
  void PutOldDriver() {
    fs::create_directories(data + "/drivers");
    // The text "old" is no library. Finding it unchanged afterwards proves that a failed update
    // did not touch the installed file.
    std::ofstream(Driver("drva.so")) << "old";
  }
  std::set<std::string> DataEntries() const {
    // A set makes the comparison independent of directory order. The data folder must exist by
    // now, or the iterator throws.
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(data)) names.insert(e.path().filename().string());
    return names;
  }
  std::string OnlyMessage() {
    // ASSERT cannot be used in a function that returns a value, so the empty case is handled in
    // the return to avoid calling back() on an empty vector.
    EXPECT_EQ(prompt.asked.size(), 1u);
    return prompt.asked.empty() ? std::string() : prompt.asked.back().caption + "|" + prompt.asked.back().text;
  }

  static inline const testsupport::TestCertificate* certificate = nullptr;
  testsupport::RecordingPrompt prompt;
  // The folder must be declared before data, whose initializer uses it; members are built in
  // declaration order.
  TempFolder folder;
  std::string data = folder / "data";
  std::unique_ptr<testsupport::HttpsTestServer> server;
  testsupport::SigningKeyPair keys;
  CInternetLibrary internet;
  CCabinetLibrary cabinets;
  std::string library;
};

TEST_F(DriverUpdate, ASignedUpdateInstallsAndShowsItsInstalledVersion) {
  const std::string location = OfferDriverA();
  // The five entries cover the routes: the library goes to drivers, the PDF to manual, the .jva to
  // demo, while the .txt and .dll are dropped.
  ServeSigned("/cab/drva.cab", Cabinet({{"drva.so", library},
                                        {"Manual.pdf", "manual"},
                                        {"sample.jva", "sample"},
                                        {"notes.txt", "notes"},
                                        {"drva.dll", "other system"}}));
  auto d = OpenInternet();
  ASSERT_EQ(d->List().GetItemTotal(), 1);
  EXPECT_EQ(d->windowTitle(), "Download drivers from Internet");
  EXPECT_EQ(d->CellText(0, Dialog::kColName), "drvA");
  EXPECT_EQ(d->CellText(0, Dialog::kColDescription), "Driver A");
  EXPECT_EQ(d->CellText(0, Dialog::kColVersion), "9.9");
  EXPECT_EQ(d->CellText(0, Dialog::kColInstalled), "Not installed");
  EXPECT_EQ(d->CellText(0, Dialog::kColLocation), location);
  EXPECT_FALSE(d->DownloadButton().isEnabled());
  // Version 9.9 is above a driver that is not installed, so the row gets selected, and that
  // enables the button.
  d->OnMarkNewer();
  EXPECT_TRUE(d->List().IsRowSelected(0));
  EXPECT_TRUE(d->DownloadButton().isEnabled());

  d->OnDownload();
  // The message is only evaluated when the check fails, so asked[0] exists whenever it is read.
  EXPECT_TRUE(prompt.asked.empty()) << prompt.asked[0].text;
  EXPECT_EQ(ReadFile(Driver("drva.so")), library);
  EXPECT_EQ(ReadFile(data + "/manual/Manual.pdf"), "manual");
  EXPECT_EQ(ReadFile(data + "/demo/sample.jva"), "sample");
  // Exactly one file in drivers means the skipped entries were not put there either.
  EXPECT_EQ(std::distance(fs::directory_iterator(data + "/drivers"), fs::directory_iterator()), 1);
  EXPECT_EQ(DataEntries(), (std::set<std::string>{"drivers", "manual", "demo"})) << "no staging folder is left";
  EXPECT_EQ(fs::status(Driver("drva.so")).permissions() & (fs::perms::group_write | fs::perms::others_write),
            fs::perms::none);
  // The list's name matches the library only by case.
  EXPECT_EQ(d->CellText(0, Dialog::kColInstalled), InstalledText(drvtest::LibraryPath("mewtocol_drv")));
  std::vector<std::string> paths;
  ListDriverFiles(paths, 0);
  EXPECT_EQ(paths, std::vector<std::string>{Driver("drva.so")});
  // The order matters: each file is followed by its signature, and no cabinet is requested before
  // the list's signature.
  EXPECT_EQ(server->Requests(), (std::vector<std::string>{"/drivers/drivers.jvd", "/drivers/drivers.jvd.sig",
                                                         "/cab/drva.cab", "/cab/drva.cab.sig"}));
}

TEST_F(DriverUpdate, MarkNewerSelectsWhatIsAboveTheInstalledVersion) {
  // This also creates the drivers folder, which copy_file needs.
  PutOldDriver();
  fs::copy_file(drvtest::LibraryPath("mewtocol_drv"), Driver("drvb.so"));
  const std::string installed = InstalledText(Driver("drvb.so"));  // "major.minor"
  const int major = ParseDriverVersion(installed).major;
  // Going one major up makes the second row newer whatever the installed minor is. The last two
  // rows show the edge for a driver that is not there: 0.1 is marked, 0.0 is not.
  OfferList("drvB\tsame\t" + installed + "\tx\n" + "drvB\tnewer\t" + std::to_string(major + 1) + ".0\tx\n" +
            "drvB\tolder\t0.0\tx\n" + "drvC\tnew\t0.1\tx\n" + "drvC\tnothing\t0.0\tx\n");
  auto d = OpenInternet();
  ASSERT_EQ(d->List().GetItemTotal(), 5);
  EXPECT_EQ(d->CellText(0, Dialog::kColInstalled), installed);
  EXPECT_EQ(d->CellText(3, Dialog::kColInstalled), "Not installed");
  // Row 0 has the installed version. Selecting it beforehand shows that OnMarkNewer replaces the
  // selection instead of adding to it.
  d->List().SetRowSelected(0, true);
  d->OnMarkNewer();
  std::vector<bool> selected;
  for (int row = 0; row < 5; ++row) selected.push_back(d->List().IsRowSelected(row));
  EXPECT_EQ(selected, (std::vector<bool>{false, true, false, true, false}));
}

TEST_F(DriverUpdate, ACabinetThatCannotBeTrustedOrHadInstallsNothing) {
  const std::string cab = Cabinet({{"drva.so", library}});
  std::string tampered = cab;
  // XOR with a nonzero value always changes the byte, while the size stays the same.
  tampered[tampered.size() - 100] ^= 0x55;
  testsupport::SigningKeyPair stranger;
  const std::string http = "http://127.0.0.1:" + std::to_string(server->Port()) + "/cab/drva.cab";
  const struct {
    const char* what;
    // The functions run inside the loop and reach the server through the fixture, so BaseUrl()
    // belongs to the server made for that case.
    std::function<std::string()> offer;  // serves and answers the location
    const char* caption;
    std::vector<std::string> says;
  } cases[] = {
      {"tampered cabinet",
       [&] {
         ServeSigned("/cab/drva.cab", cab);
         server->Serve("/cab/drva.cab", tampered);
         return server->BaseUrl() + "/cab/drva.cab";
       },
       "", {"Failed to extract driver", "/cab/drva.cab", "does not verify", "\"SigningKey\"", "\"Driver update\""}},
      {"signed by another key",
       [&] {
         // The signature is well formed but made with a key other than the configured one.
         server->Serve("/cab/drva.cab", cab);
         server->Serve("/cab/drva.cab.sig", stranger.Sign(cab));
         return server->BaseUrl() + "/cab/drva.cab";
       },
       "", {"Failed to extract driver", "does not verify"}},
      {"missing signature",
       [&] {
         server->Serve("/cab/drva.cab", cab);
         return server->BaseUrl() + "/cab/drva.cab";
       },
       "", {"Failed to extract driver", "/cab/drva.cab.sig"}},
      {"signed but no cabinet",
       [&] {
         // A valid signature lets these 300 bytes pass the first check, so the failure must come
         // from reading them as a cabinet.
         ServeSigned("/cab/drva.cab", std::string(300, 'x'));
         return server->BaseUrl() + "/cab/drva.cab";
       },
       "", {"Failed to extract driver", "not a cabinet"}},
      {"http location",
       [&] {
         ServeSigned("/cab/drva.cab", cab);
         return http;
       },
       "Failed to download driver", {"https://", http}},
      {"not on the server", [&] { return server->BaseUrl() + "/cab/none.cab"; }, "Failed to download driver", {}},
      {"oversized reply",
       [&] {
         // One byte over the limit is the smallest size that has to be refused.
         server->Serve("/cab/drva.cab", Reply{200, "x", ::DriverUpdate::kMaxCabinetBytes + 1});
         return server->BaseUrl() + "/cab/drva.cab";
       },
       "Failed to download driver", {"larger than"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new server per case drops the files and requests of the case before. Its address changes
    // with it, so it has to be stored again before the dialog opens.
    server = std::make_unique<testsupport::HttpsTestServer>(*certificate);
    Set(::DriverUpdate::kServerKey, server->HostAndPort());
    PutOldDriver();
    const std::string location = c.offer();
    OfferList("drvA\tDriver A\t9.9\t" + location + "\n");
    // Cleared before the dialog opens, so the single prompt expected below also proves that the
    // list itself loaded without complaint.
    prompt.asked.clear();
    auto d = OpenInternet();
    ASSERT_EQ(d->List().GetItemTotal(), 1);
    InstallAll(*d);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].caption, c.caption);
    for (const std::string& part : c.says) EXPECT_TRUE(Contains(prompt.asked[0].text, part)) << prompt.asked[0].text;
    EXPECT_EQ(ReadFile(Driver("drva.so")), "old");
    // Only drivers may remain, so a failed install leaves no staging folder behind.
    EXPECT_EQ(DataEntries(), std::set<std::string>{"drivers"});
    if (location == http) {
      EXPECT_EQ(std::count(server->Requests().begin(), server->Requests().end(), "/cab/drva.cab"), 0);
    }
  }
}

TEST_F(DriverUpdate, AListThatCannotBeTrustedOrHadGivesNoRows) {
  const std::string list = "drvA\tDriver A\t9.9\thttps://x/drva.cab\n";
  const struct {
    const char* what;
    std::function<void()> setUp;
    const char* caption;
    std::vector<std::string> says;
    // False for the cases where the settings alone decide: the dialog must then give up before
    // sending any request.
    bool asksServer;
  } cases[] = {
      {"no signing key", [&] { Set(::DriverUpdate::kSigningKey, ""); }, "Failed to download drivers list",
       {"drivers.jvd", "\"SigningKey\"", "\"Driver update\""}, false},
      {"a signing key that is no key", [&] { Set(::DriverUpdate::kSigningKey, "not a key"); },
       "Failed to download drivers list", {"\"SigningKey\"", "base64"}, false},
      {"no server", [&] { Set(::DriverUpdate::kServerKey, ""); }, "Failed to download drivers list",
       {"\"Server\"", "\"Driver update\""}, false},
      {"http server",
       [&] { Set(::DriverUpdate::kServerKey, "http://" + server->HostAndPort()); },
       "Failed to download drivers list", {"https://"}, false},
      {"missing signature", [&] { server->Serve("/drivers/drivers.jvd", list); }, "Failed to download drivers list",
       {"drivers.jvd.sig"}, true},
      {"tampered list",
       [&] {
         // The signature served here belongs to the first list; the next line swaps in a list with
         // another location.
         OfferList(list);
         server->Serve("/drivers/drivers.jvd", "drvA\tDriver A\t9.9\thttps://elsewhere/drva.cab\n");
       },
       "Failed to download drivers list", {"does not verify"}, true},
      {"not on the server", [] {}, "Failed to download drivers list", {}, true},
      {"oversized list",
       [&] { server->Serve("/drivers/drivers.jvd", Reply{200, "", ::DriverUpdate::kMaxListBytes + 1, true}); },
       "Failed to download drivers list", {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server = std::make_unique<testsupport::HttpsTestServer>(*certificate);
    Set(::DriverUpdate::kServerKey, server->HostAndPort());
    Set(::DriverUpdate::kSigningKey, keys.PublicKeyText());
    // The defaults above come first, because this step overwrites one of them or serves extra
    // files.
    c.setUp();
    prompt.asked.clear();
    auto d = OpenInternet();
    EXPECT_EQ(d->List().GetItemTotal(), 0);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].caption, c.caption);
    EXPECT_EQ(prompt.asked[0].icon, PromptIcon::Error);
    EXPECT_FALSE(prompt.asked[0].text.empty());
    for (const std::string& part : c.says) EXPECT_TRUE(Contains(prompt.asked[0].text, part)) << prompt.asked[0].text;
    // Compares whether any request arrived at all, not how many.
    EXPECT_EQ(!server->Requests().empty(), c.asksServer);
  }
}

TEST_F(DriverUpdate, EntriesLandByTheirBaseNamesOnly) {
  OfferDriverA();
  // Three ways to leave the target folder: a parent step, an absolute path and backslashes. Each
  // must end up as a plain name in drivers.
  ServeSigned("/cab/drva.cab", Cabinet({{"../x.so", library}, {"/abs/y.so", library}, {"..\\..\\z.so", library}}));
  auto d = OpenInternet();
  InstallAll(*d);
  EXPECT_TRUE(prompt.asked.empty());
  for (const char* name : {"x.so", "y.so", "z.so"}) EXPECT_EQ(ReadFile(Driver(name)), library) << name;
  EXPECT_EQ(std::distance(fs::directory_iterator(data + "/drivers"), fs::directory_iterator()), 3);
  EXPECT_FALSE(fs::exists(data + "/x.so"));
  EXPECT_FALSE(fs::exists(folder / "x.so"));
  EXPECT_FALSE(fs::exists("/abs"));
}

TEST_F(DriverUpdate, TooManyEntriesInstallNothing) {
  PutOldDriver();
  std::vector<CabinetFile> files{{"drva.so", library}};
  // Together with drva.so this makes kMaxEntries + 1 entries, one too many. The driver comes
  // first, so its file staying "old" shows that nothing is put in place before the whole cabinet
  // is accepted.
  for (size_t i = 0; i < ::DriverUpdate::kMaxEntries; ++i) files.push_back({"f" + std::to_string(i) + ".txt", "t"});
  OfferDriverA();
  ServeSigned("/cab/drva.cab", Cabinet(files));
  auto d = OpenInternet();
  InstallAll(*d);
  EXPECT_TRUE(Contains(OnlyMessage(), "Failed to extract driver"));
  EXPECT_EQ(ReadFile(Driver("drva.so")), "old");
}

// Adds an upd folder beside the data folder, holding a signed list and its cabinets as they would
// lie on a disk. The server of the base fixture still runs, which lets a test prove that it was
// not asked.
class DiskUpdate : public DriverUpdate {
 protected:
  std::string WriteSigned(const std::string& path, const std::string& bytes, bool sign = true) {
    fs::create_directories(fs::path(path).parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    if (sign) std::ofstream(path + ".sig", std::ios::binary) << keys.Sign(bytes);
    return path;
  }
  std::string upd = folder / "upd";
};

TEST_F(DiskUpdate, ACabinetNamedAloneIsFoundBesideTheList) {
  WriteSigned(upd + "/drva.cab", Cabinet({{"drva.so", library}}));
  const std::string list = WriteSigned(upd + "/list.jvd", "drvA\tDriver A\t2.1\tdrva.cab\r\n");
  auto d = OpenDisk(list);
  EXPECT_EQ(d->windowTitle(), "Update drivers from disk");
  EXPECT_EQ(d->DownloadButton().text(), "&Install");
  ASSERT_EQ(d->List().GetItemTotal(), 1);
  // The list names only drva.cab; the row already shows the path beside the list, resolved while
  // loading.
  EXPECT_EQ(d->CellText(0, Dialog::kColLocation), upd + "/drva.cab");
  InstallAll(*d);
  EXPECT_TRUE(prompt.asked.empty());
  EXPECT_EQ(ReadFile(Driver("drva.so")), library);
  // A server address is configured, yet an update from disk sends it nothing.
  EXPECT_TRUE(server->Requests().empty());
}

TEST_F(DiskUpdate, UnsignedOrChangedFilesOnDiskInstallNothing) {
  const std::string cab = Cabinet({{"drva.so", library}});
  // A list without its signature.
  WriteSigned(upd + "/drva.cab", cab);
  // Passing false leaves out the .sig file, and the prompt must name exactly that file.
  const std::string unsignedList = WriteSigned(upd + "/unsigned.jvd", "drvA\tDriver A\t2.1\tdrva.cab\n", false);
  auto d = OpenDisk(unsignedList);
  EXPECT_EQ(d->List().GetItemTotal(), 0);
  const std::string said = OnlyMessage();
  EXPECT_TRUE(Contains(said, "Failed to read driver file")) << said;
  EXPECT_TRUE(Contains(said, "unsigned.jvd.sig")) << said;

  // A cabinet changed after it was signed.
  prompt.asked.clear();
  PutOldDriver();
  const std::string list = WriteSigned(upd + "/list.jvd", "drvA\tDriver A\t2.1\tdrva.cab\n");
  std::string changed = cab;
  // Flipping one bit of the last byte is enough to break the signature.
  changed[changed.size() - 1] ^= 1;
  // Only the cabinet is rewritten; its .sig still belongs to the former bytes, and the list stays
  // validly signed.
  std::ofstream(upd + "/drva.cab", std::ios::binary | std::ios::trunc) << changed;
  auto again = OpenDisk(list);
  InstallAll(*again);
  EXPECT_TRUE(Contains(OnlyMessage(), "Failed to extract driver"));
  EXPECT_EQ(ReadFile(Driver("drva.so")), "old");
}

TEST_F(DriverUpdate, CancelEndsTheDownloadInProgressAndEveryLaterOne) {
  // The first row's download has to be still running when the timer below fires, so that there is
  // something to cancel.
  server->Serve("/cab/slow.cab", Reply{200, "", 0, false, true});
  ServeSigned("/cab/drva.cab", Cabinet({{"drva.so", library}}));
  OfferList("slow\t\t1.0\t" + server->BaseUrl() + "/cab/slow.cab\n" + "drvA\t\t1.0\t" + server->BaseUrl() +
            "/cab/drva.cab\n");
  auto d = OpenInternet();
  // The timer is set before InstallAll, which does not return until the downloads end. It can only
  // fire if the download keeps handling Qt events.
  QTimer::singleShot(300, [] {
    if (CDiaDownloadProgress* p = CDiaDownloadProgress::Current()) p->OnCancel();
  });
  InstallAll(*d);
  // One prompt per row: the cancelled download and the one after it both report failure.
  ASSERT_EQ(prompt.asked.size(), 2u);
  for (const PromptRequest& r : prompt.asked) EXPECT_EQ(r.caption, "Failed to download driver");
  // The second cabinet is properly signed and served, so its missing request shows that Cancel
  // holds for the rest of the pass.
  EXPECT_EQ(std::count(server->Requests().begin(), server->Requests().end(), "/cab/drva.cab"), 0);
  EXPECT_FALSE(fs::exists(Driver("drva.so")));
  EXPECT_EQ(CDiaDownloadProgress::Current(), nullptr);
}

TEST(DriverDownloadStatus, StepsShowTheirTexts) {
  EXPECT_STREQ(DriverDownloadStatusText(CInternetLibrary::kConnecting), "Connecting to server...");
  EXPECT_STREQ(DriverDownloadStatusText(CInternetLibrary::kConnected), "Connection to server established");
  EXPECT_STREQ(DriverDownloadStatusText(CInternetLibrary::kSent), "Request sent");
  EXPECT_STREQ(DriverDownloadStatusText(CInternetLibrary::kRequestComplete), "Request completed");
  EXPECT_STREQ(DriverDownloadStatusText(10), "Resolving name...");
  // An unknown status has no text and gives null, so a caller has to test the result before
  // showing it.
  EXPECT_EQ(DriverDownloadStatusText(99), nullptr);
}

// Tests the two commands through their hooks: the file chooser and the dialog run are replaced by
// functions that count calls and record the mode, so no window waits for input.
class UpdateCommands : public DriverUpdate {
 protected:
  DriverUpdateHooks Hooks() {
    DriverUpdateHooks hooks;
    // The functions capture this, so the hooks must not outlive the fixture.
    hooks.chooseListFile = [this](QWidget*) {
      ++chosen;
      return listFile;
    };
    // The dialog is only asked for its mode and never started, so the list file it was given need
    // not exist.
    hooks.runDialog = [this](Dialog& d) { modes.push_back(d.IsDiskMode()); };
    return hooks;
  }
  std::string listFile = folder / "list.jvd";
  int chosen = 0;
  std::vector<bool> modes;
};

TEST_F(UpdateCommands, RefuseWhileAProjectIsOpen) {
  // The commands only ask whether there is a project; none is built.
  FixedContext context;
  // Only a non-null address is needed. The bytes are not a project, so nothing may use the pointer
  // beyond testing it.
  alignas(std::max_align_t) char open[1];
  context.SetProject(reinterpret_cast<DProject*>(open));
  UpdateDriversFromInternet(nullptr, Hooks());
  UpdateDriversFromDisk(nullptr, Hooks());
  ASSERT_EQ(prompt.asked.size(), 2u);
  for (const PromptRequest& r : prompt.asked) {
    EXPECT_EQ(r.text, "Please close all open projects before downloading drivers");
    EXPECT_EQ(r.icon, PromptIcon::Error);
  }
  // The refusal comes before the file chooser, so the user is not asked for a file that could not
  // be used.
  EXPECT_EQ(chosen, 0);
  EXPECT_TRUE(modes.empty());
}

TEST_F(UpdateCommands, AMissingCabinetLibraryIsNamedInsteadOfTheDialog) {
  DriverUpdateHooks hooks = Hooks();
  // A library name that cannot be loaded. The prompt must repeat this name in its caption and give
  // the package to install in its text.
  hooks.cabinetLibrary = "libjv-no-such-mspack.so.0";
  UpdateDriversFromInternet(nullptr, hooks);
  UpdateDriversFromDisk(nullptr, hooks);
  ASSERT_EQ(prompt.asked.size(), 2u);
  for (const PromptRequest& r : prompt.asked) {
    EXPECT_EQ(r.caption, "Can not load libjv-no-such-mspack.so.0");
    EXPECT_TRUE(Contains(r.text, CCabinetLibrary::kPackageName)) << r.text;
    EXPECT_EQ(r.icon, PromptIcon::Warning);
  }
  EXPECT_TRUE(modes.empty());
}

TEST_F(UpdateCommands, EachCommandRunsItsDialogAndDiskStopsWhenNoFileIsChosen) {
  UpdateDriversFromInternet(nullptr, Hooks());
  UpdateDriversFromDisk(nullptr, Hooks());
  EXPECT_EQ(modes, (std::vector<bool>{false, true}));
  EXPECT_EQ(chosen, 1);
  // An empty path is how the chooser reports that no file was picked: the chooser is counted
  // again, but no further dialog runs and no prompt appears.
  listFile.clear();
  UpdateDriversFromDisk(nullptr, Hooks());
  EXPECT_EQ(chosen, 2);
  EXPECT_EQ(modes.size(), 2u);
  EXPECT_TRUE(prompt.asked.empty());
}

}  // namespace
