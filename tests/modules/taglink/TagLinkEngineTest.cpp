// The tag-link engine against the test tag server on loopback, its worker
// run one pass at a time: status word, connecting and login, requests and
// commit, the server's changes, the exchanged texts and the protected
// password.

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include "modules/taglink/JVQSBInterface.h"
#include "modules/taglink/KeyText.h"
#include "modules/taglink/TagLinkDialogs.h"
#include "modules/taglink/TagLinkTables.h"
#include "platform/ProtectedSecret.h"
#include "support/StepClock.h"
#include "support/TagServer.h"

namespace {

using namespace taglink;
using tagtest::ServerTag;
using tagtest::TagServer;

constexpr char E = keytext::kEnd;

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.AddUser("anna", "secret");
    plc = server.AddPlcType("PaldorH");
    project = server.AddProject("LINE1", "C:\\PROJECTS\\LINE1", {plc});
    engine = std::make_unique<JVQSBInterface>();
    // Only a silent server lets a call time out, and the test of that sets its
    // own; a live server answering late under load must not look dead.
    engine->SetCallTimeout(10000);
    clock.Hold(engine->WorkerThreadId());
  }
  void TearDown() override {
    clock.Release();
    engine.reset();
  }
  void Configure(const std::string& password = "secret", const std::string& address = "") {
    engine->PutServerAddress(address.empty() ? server.Address() : address);
    engine->PutUserName("anna");
    engine->PutPassword(password);
    engine->PutJVProjectName("LINE1");
    engine->PutPLCId(plc);
    engine->PutShouldBeConnected(1);
  }
  void Link() {
    Configure();
    clock.Step();
    ASSERT_EQ(engine->TGR_GetStatus() & 0x02, 0x02);
  }
  // Commit on another thread while the worker runs exactly the one pass that
  // carries the commit out: a further pass could reconnect and commit the
  // audits the test is about to look at.
  int Commit() {
    auto result = std::async(std::launch::async, [&] { return engine->TGR_Commit(); });
    EXPECT_TRUE(WaitUntil([&] { return engine->GetCommitRequested() != 0; }));
    clock.Step();
    return result.get();
  }
  // Waits for something another thread does (a notification of the server),
  // bounded so that a fault fails the test instead of hanging it.
  static bool WaitUntil(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  std::vector<std::string> Errors() {
    std::vector<std::string> all;
    std::string text;
    while (engine->TGR_GetNextError(text)) all.push_back(text);
    return all;
  }
  // Waits for the server's notice of a change (the flag), then lets the
  // worker run passes until it has read that change: a pass reads one kind of
  // change only, and a late notice of an earlier kind may take a pass first.
  void ReadWhatTheServerAnnounced(int flag) {
    ASSERT_TRUE(WaitUntil([&] { return (engine->GetPollFlags() & flag) != 0; }));
    for (int i = 0; i < 3 && (engine->GetPollFlags() & flag); ++i) clock.Step();
    ASSERT_EQ(engine->GetPollFlags() & flag, 0);
  }
  struct Change {
    int16_t kind = 0;
    int32_t tagId = 0, datatype = 0;
    std::string local, server, io, description;
  };
  std::vector<Change> Changes() {
    std::vector<Change> all;
    Change c;
    while (engine->TGR_GetNextNotify(c.kind, c.tagId, c.local, c.server, c.io, c.description, c.datatype))
      all.push_back(c);
    return all;
  }
  // The passes of the worker (of 100 ms each) from one login at the server
  // to the next, for the next `count` logins (a pass too many ends it).
  std::vector<int> PassesBetweenLogins(const TagServer& at, size_t count) {
    std::vector<int> gaps;
    int logins = at.CountCalls(qsb::wire::kLogin), passes = 0;
    while (gaps.size() < count && passes < 1000) {
      clock.Step();
      ++passes;
      if (at.CountCalls(qsb::wire::kLogin) == logins) continue;
      logins = at.CountCalls(qsb::wire::kLogin);
      gaps.push_back(passes);
      passes = 0;
    }
    return gaps;
  }
  void Queue(int kind, const std::string& name, const std::string& io) {
    ASSERT_EQ(engine->TGR_Tag(kind, 0, name, name, "", io, "comment", 2), 1);
  }

  StepClock clock;
  TagServer server;
  std::unique_ptr<JVQSBInterface> engine;
  int32_t plc = 0, project = 0;
};

TEST_F(EngineTest, StatusWordAndItsOneShotBit) {
  EXPECT_EQ(engine->TGR_GetStatus(), 0x01);
  engine->PutIsConnected(1);
  engine->PutConfigurationString(std::string("JVPROJECT=OTHER") + E);
  EXPECT_EQ(engine->TGR_GetStatus(), 0x01 | 0x02 | 0x40);
  EXPECT_EQ(engine->TGR_GetStatus(), 0x01 | 0x02);
  engine->AddError("x");
  EXPECT_EQ(engine->TGR_GetStatus() & 0x10, 0x10);
}

TEST_F(EngineTest, NotificationCodesSetThePollFlags) {
  uint8_t entries[] = {10, 0, 1, 0, 0, 0, 30, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  engine->OnServerNotify(entries);
  EXPECT_EQ(engine->GetPollFlags(), 1 | 2);
  uint8_t changed[] = {20, 0, 1, 0, 0, 0, 99, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  engine->OnServerNotify(changed);
  EXPECT_EQ(engine->GetPollFlags(), 1 | 2 | 4);
}

TEST(TagLinkAddresses, SplitAndHandOut) {
  struct {
    const char* io;
    int base;
    const char* device;
    int32_t number;
  } cases[] = {{"SB1F", 16, "SB", 31}, {"D100", 10, "D", 100}, {"X17", 8, "X", 15}, {"D100", 16, "D", 0x100},
               {"R", 10, "R", 0},      {"", 10, "", 0},       {"Q5", 7, "Q", 0}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.io);
    SplitAddressParts p = SplitAddress(c.io, c.base);
    EXPECT_EQ(p.device, c.device);
    EXPECT_EQ(p.number, c.number);
  }
  EXPECT_TRUE(IsBitDevice("X"));
  EXPECT_FALSE(IsBitDevice("D"));
  EXPECT_EQ(ChangeAddress("M", 100, "M100.3", 1, 10), "M100.3");
  EXPECT_EQ(ChangeAddress("M", 100, "M100.3", 1, 16), "M64.3");
  EXPECT_EQ(ChangeAddress("D", 100, "D100.3", 2, 10), "D100");
  EXPECT_EQ(ChangeAddress("X", 8, "X10", 1, 8), "X10");
}

TEST(TagLinkTables, ModelsTerminalsDatatypesDevices) {
  EXPECT_EQ(GetPLCModelKey(2001), "PaldorKZ0");
  EXPECT_EQ(GetPLCModelKey(1004), "PaldorH2N");
  EXPECT_EQ(GetPLCModelKey(1019), "PaldorH3A");
  EXPECT_EQ(GetPLCModelNumber("PaldorH2N-S1"), 1004);
  EXPECT_EQ(GetTerminalModelNumber("QOVR900_VT_500"), 40);
  EXPECT_EQ(GetTerminalModelNumber("nothing"), 0);
  EXPECT_EQ(ToServerDatatype(64), 70);
  EXPECT_EQ(ServerDatatypeSize(1), 0);
  EXPECT_EQ(GetDatatypeName(8192), "HEX32-bit");
  EXPECT_EQ(ToServerDatatype(3), 30);
  EXPECT_EQ(FromServerDatatype(150), 64);
  EXPECT_EQ(FromServerDatatype(7), 2);
  EXPECT_EQ(ToServerDevice("c"), "CN");
  std::string d = "cn";
  EXPECT_TRUE(FromServerDevice(d));
  EXPECT_EQ(d, "C");
  d = "STC";
  EXPECT_FALSE(FromServerDevice(d));
  EXPECT_EQ(d, "");
}

TEST_F(EngineTest, ServerAddressesKeepTheirPortAndShowShort) {
  struct {
    const char* typed;
    const char* stored;
    const char* shown;
  } cases[] = {{"srv", "srv:3294", "srv"},      {"srv:1", "srv:3295", "srv:1"},  {"srv:5000", "srv:5000", "srv:1706"},
               {":7", ":7:3294", ":7:3294"},    {"srv:1706", "srv:1706", "srv:1706"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.typed);
    engine->PutServerAddress(c.typed);
    EXPECT_EQ(engine->GetServerAddress(), c.stored);
    EXPECT_EQ(JVQSBInterface::StripDefaultPort(engine->GetServerAddress()), c.shown);
  }
  EXPECT_EQ(JVQSBInterface::StripDefaultPort("srv:100"), "srv:100");
}

TEST_F(EngineTest, ErrorCodesAndTheirTexts) {
  EXPECT_EQ(engine->CheckErrorMessage(0), 1);
  EXPECT_EQ(engine->CheckErrorMessage(40), 0);
  EXPECT_EQ(engine->CheckErrorMessage(130), 1);
  EXPECT_EQ(engine->CheckErrorMessage(100), 1);
  EXPECT_EQ(engine->TGR_GetStatus() & 0x20, 0x20);
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(engine->CheckErrorMessage(1234), 0);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Tagrelay Server ErrorCode :1234"}));
}

TEST_F(EngineTest, RecentListsHoldSixMostRecentFirst) {
  for (int i = 0; i < 7; ++i) {
    engine->PutUserName("u" + std::to_string(i));
    engine->AddRecentUserName();
  }
  engine->PutUserName("u3");
  engine->AddRecentUserName();
  EXPECT_EQ(engine->RecentUserNames(), (std::vector<std::string>{"u3", "u6", "u5", "u4", "u2", "u1"}));
}

TEST_F(EngineTest, ConnectsReadsTheTagListAndFollowsOtherUsers) {
  ServerTag speed;
  speed.name = "Speed";
  speed.localName = "Speed";
  speed.device = "D";
  speed.number = 100;
  speed.plcId = plc;
  server.AddTag("LINE1", speed);
  Link();
  std::vector<Change> all = Changes();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].kind, 4);
  EXPECT_EQ(all[0].server, "Speed");
  EXPECT_EQ(all[0].io, "D64");  // no driver: base 16
  EXPECT_EQ(all[0].datatype, 2);
  EXPECT_NE(all[0].tagId, 0);

  // Another user adds a counter ("CN" is delivered as "C") and a coil ("CC"
  // is not delivered).
  ServerTag counter = speed, coil = speed;
  counter.name = "Count";
  counter.device = "CN";
  coil.name = "Coil";
  coil.device = "CC";
  server.AddTag("LINE1", counter);
  server.AddTag("LINE1", coil);
  ReadWhatTheServerAnnounced(1);
  all = Changes();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].kind, 1);
  EXPECT_EQ(all[0].server, "Count");
  EXPECT_EQ(all[0].io.substr(0, 1), "C");
  // Delivered: cleared with marker 0.
  bool cleared = false;
  for (auto& c : server.Calls()) cleared = cleared || (c.op == qsb::wire::kClearAdded && c.detail.rfind("marker=0", 0) == 0);
  EXPECT_TRUE(cleared);

  // Another user deletes it.
  server.DeleteTag("LINE1", "Count");
  ReadWhatTheServerAnnounced(2);
  all = Changes();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].kind, 2);
}

// The program knows the server's tags by their names: a tag without one is
// never handed out (it would be taken for the project's own entries, which
// have no server name), neither in the full list nor among the changes, and
// each reading that met one says how many.
TEST_F(EngineTest, ServerTagsWithoutANameAreIgnoredAndCounted) {
  ServerTag named, nameless;
  named.name = "Speed";
  named.number = 100;
  named.plcId = plc;
  nameless.number = 0x1f4;
  nameless.description = "not ours";
  nameless.plcId = plc;
  server.AddTag("LINE1", named);
  server.AddTag("LINE1", nameless);
  Link();
  std::vector<Change> all = Changes();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].server, "Speed");
  EXPECT_EQ(Errors(), (std::vector<std::string>{"The tag server sent 1 tag without a name; ignored."}));
  server.AddTag("LINE1", nameless);
  ReadWhatTheServerAnnounced(1);
  EXPECT_TRUE(Changes().empty());
  EXPECT_EQ(Errors(), (std::vector<std::string>{"The tag server sent 1 tag without a name; ignored."}));
  server.DeleteTag("LINE1", "");
  ReadWhatTheServerAnnounced(2);
  EXPECT_TRUE(Changes().empty());
  EXPECT_EQ(Errors(), (std::vector<std::string>{"The tag server sent 2 tags without a name; ignored."}));
}

// A refused login is tried again after a pause that doubles with every
// refusal up to a little over a minute, not at every pass; meanwhile the
// login bit stays set (the program tells the user once) and no text is
// added. New login data end the pause.
TEST_F(EngineTest, ARefusedLoginIsTriedAgainAfterADoublingPause) {
  Configure("wrong");
  clock.Step();
  EXPECT_EQ(engine->TGR_GetStatus() & 0x22, 0x20);
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(engine->GetShouldBeConnected(), 1);
  EXPECT_EQ(PassesBetweenLogins(server, 8), (std::vector<int>{10, 20, 40, 80, 160, 320, 640, 640}));
  EXPECT_EQ(engine->TGR_GetStatus() & 0x22, 0x20);
  EXPECT_TRUE(Errors().empty());
  engine->PutPassword("secret");
  clock.Step();
  EXPECT_EQ(engine->TGR_GetStatus() & 0x22, 0x02);
}

// A server that cannot be reached is tried again after the same doubling
// pause, not at every pass; nothing was refused, so no text is added and the
// login bit stays clear.
TEST_F(EngineTest, AServerThatCannotBeReachedIsTriedAgainAfterADoublingPause) {
  tagtest::SilentServer port(true);
  Configure("secret", port.Address());
  engine->PutPlainConnection(1);
  std::vector<int> gaps;
  int seen = 0, passes = 0;
  while (gaps.size() < 5 && passes < 1000) {
    clock.Step();
    ++passes;
    if (port.Accepted() == seen) continue;
    seen = port.Accepted();
    gaps.push_back(passes);
    passes = 0;
  }
  EXPECT_EQ(gaps, (std::vector<int>{1, 10, 20, 40, 80}));
  EXPECT_EQ(engine->TGR_GetStatus() & 0x22, 0x00);
  EXPECT_TRUE(Errors().empty());
}

// A server that takes the login and then breaks the connection, in each way
// it can, over TLS and over plain: every such connection counts toward the
// pause before the next (doubling from 1 s to 64 s), not a fresh login at
// every pass, and the user is told once, as for a refused login (its text
// once, and the login bit for the program's warning).
struct BrokenAfterLogin {
  const char* what;
  tagtest::AfterLogin mode;
  tagtest::Security security;
  const char* told;  // after "The tag server" and its address, if it names it
  bool named;
};

void PrintTo(const BrokenAfterLogin& k, std::ostream* os) { *os << k.what; }

class BrokenAfterLoginTest : public EngineTest, public ::testing::WithParamInterface<BrokenAfterLogin> {};

TEST_P(BrokenAfterLoginTest, EveryBrokenConnectionCountsTowardThePause) {
  const BrokenAfterLogin& k = GetParam();
  TagServer peer(true, k.security);
  peer.AddUser("anna", "secret");
  const int32_t peerPlc = peer.AddPlcType("PaldorH");
  peer.AddProject("LINE1", "C:\\LINE1", {peerPlc});
  peer.SetAfterLogin(k.mode);
  Configure("secret", peer.Address());
  engine->PutPLCId(peerPlc);
  engine->PutPlainConnection(k.security == tagtest::Security::Plain ? 1 : 0);
  clock.Step();
  ASSERT_EQ(peer.CountCalls(qsb::wire::kLogin), 1);
  EXPECT_EQ(PassesBetweenLogins(peer, 5), (std::vector<int>{10, 20, 40, 80, 160}));
  EXPECT_EQ(engine->TGR_GetStatus() & 0x22, 0x20);
  const std::string told = k.named ? "The tag server " + peer.Address() + k.told : std::string(k.told);
  EXPECT_EQ(Errors(), (std::vector<std::string>{told}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, BrokenAfterLoginTest,
    ::testing::Values(
        BrokenAfterLogin{"garbage over TLS", tagtest::AfterLogin::Garbage, tagtest::Security::TrustedTls,
                         "The tag server sent a damaged answer.", false},
        BrokenAfterLogin{"garbage over plain", tagtest::AfterLogin::Garbage, tagtest::Security::Plain,
                         "The tag server sent a damaged answer.", false},
        BrokenAfterLogin{"closed over TLS", tagtest::AfterLogin::Close, tagtest::Security::TrustedTls,
                         " closed the connection.", true},
        BrokenAfterLogin{"closed over plain", tagtest::AfterLogin::Close, tagtest::Security::Plain,
                         " closed the connection.", true}),
    [](const ::testing::TestParamInfo<BrokenAfterLogin>& info) {
      std::string name = info.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// A server whose certificate nobody trusts is refused before a byte of the
// protocol crosses: one error text that names it, tried again only after a
// pause; naming its certificate in the settings lets the link on.
TEST_F(EngineTest, AServerThatCannotBeVerifiedIsRefusedAndToldOnce) {
  TagServer stranger(true, tagtest::Security::UntrustedTls);
  stranger.AddUser("anna", "secret");
  stranger.AddProject("LINE1", "C:\\LINE1", {stranger.AddPlcType("PaldorH")});
  Configure();
  engine->PutServerAddress(stranger.Address());
  clock.Step();
  EXPECT_EQ(engine->TGR_GetStatus() & 0x02, 0);
  std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("The tag server " + stranger.Address() + " could not be verified", 0), 0u) << errors[0];
  clock.Steps(40);
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(stranger.CountCalls(qsb::wire::kOpen), 0);
  EXPECT_EQ(stranger.CountCalls(qsb::wire::kLogin), 0);
  engine->PutServerCertificate(stranger.CertificateFile());
  clock.Step();
  EXPECT_EQ(engine->TGR_GetStatus() & 0x02, 0x02);
  // The settings go with the configuration text.
  std::string config;
  engine->TGR_GetString(3, 0, config);
  EXPECT_EQ(keytext::GetKeyText(config, "CERTIFICATE"), stranger.CertificateFile());
  EXPECT_EQ(keytext::GetKeyText(config, "PLAINCONNECTION"), "0");
  JVQSBInterface again;
  config.replace(config.find("PLAINCONNECTION=0"), 17, "PLAINCONNECTION=1");
  again.PutConfigurationString(config);
  EXPECT_EQ(again.GetServerCertificate(), stranger.CertificateFile());
  EXPECT_EQ(again.GetPlainConnection(), 1);
  EXPECT_TRUE(again.GetSecurity().plain);
}

// The commit's wait as the program's window runs it, but cancelled at once:
// the user pressed Cancel the moment the progress came up.
class CancellingDialogs : public TagLinkDialogs {
 public:
  CancellingDialogs() { Install(this); }
  ~CancellingDialogs() override { Install(nullptr); }
  bool WaitForServer(JVQSBInterface& engine, ServerWait wait, const std::function<bool()>& done,
                     const std::function<void()>& cancel) override {
    if (wait != ServerWait::Commit) return TagLinkDialogs::WaitForServer(engine, wait, done, cancel);
    ++waits;
    cancel();
    TagLinkDialogs::WaitForServer(engine, wait, done, cancel);
    return true;
  }
  int waits = 0;
};

// While the worker waits on a server that does not answer, in each of the
// ways a server can fail to, the program's calls return at once: the
// status, the changes and errors a poll reads, a tag edit, the texts a save
// reads, and a commit whose progress the user cancels (its request stays
// queued as audit). The worker runs freely here; the server's calls are
// long, the bound of each of the program's calls generous.
TEST_F(EngineTest, TheProgramsCallsNeverWaitForTheServer) {
  constexpr auto kBound = std::chrono::milliseconds(2000);
  clock.Release();
  tagtest::SilentServer silent;
  auto rewritten = [&](qsb::wire::Op op, tagtest::FrameRewrite rewrite) {
    server.RewriteNext(op, std::move(rewrite));
    return [this, op] { return server.CountCalls(op) > 0; };
  };
  struct Case {
    const char* what;
    // Sets the fault up; answers when the worker waits in it.
    std::function<std::function<bool()>()> arm;
    bool connectFirst = false;
    std::string address{};  // of another server
  } cases[] = {
      {"accepts and never answers",
       [&]() -> std::function<bool()> {
         int before = silent.Accepted();
         return [&silent, before] { return silent.Accepted() > before; };
       },
       false, silent.Address()},
      {"no answer to the open",
       [&] { return rewritten(qsb::wire::kOpen, [](const std::vector<uint8_t>&) { return std::vector<uint8_t>(); }); }},
      {"half an answer",
       [&] {
         return rewritten(qsb::wire::kLogin,
                          [](const std::vector<uint8_t>& f) { return std::vector<uint8_t>(f.begin(), f.begin() + 5); });
       }},
      {"an answer of another sequence",
       [&] {
         return rewritten(qsb::wire::kOpen, [](std::vector<uint8_t> f) {
           f[6] ^= 1;
           return f;
         });
       }},
      {"the largest frame claimed",
       [&] {
         return rewritten(qsb::wire::kLogin, [](std::vector<uint8_t> f) {
           qsb::WriteLE<uint32_t>(f.data(), qsb::wire::kMaxFrame);
           return f;
         });
       }},
      {"no answer while reading a change",
       [&] {
         auto waiting = rewritten(qsb::wire::kEnumerateAdded,
                                  [](const std::vector<uint8_t>&) { return std::vector<uint8_t>(); });
         ServerTag t;
         t.name = "Other";
         t.plcId = plc;
         server.AddTag("LINE1", t);
         return waiting;
       },
       true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    engine = std::make_unique<JVQSBInterface>();
    engine->SetCallTimeout(30000);
    server.ClearCalls();
    if (k.connectFirst) {
      Configure();
      ASSERT_TRUE(WaitUntil([&] { return (engine->TGR_GetStatus() & 0x02) != 0; }));
      Changes();
      server.ClearCalls();
    }
    std::function<bool()> waiting = k.arm();
    if (!k.connectFirst) Configure("secret", k.address);
    ASSERT_TRUE(WaitUntil(waiting));
    auto quick = [&](const char* call, const std::function<void()>& f) {
      auto start = std::chrono::steady_clock::now();
      f();
      EXPECT_LT(std::chrono::steady_clock::now() - start, kBound) << call;
    };
    Change c;
    std::string text;
    quick("status", [&] { engine->TGR_GetStatus(); });
    quick("change", [&] { engine->TGR_GetNextNotify(c.kind, c.tagId, c.local, c.server, c.io, c.description, c.datatype); });
    quick("error", [&] { engine->TGR_GetNextError(text); });
    quick("tag edit", [&] { engine->TGR_Tag(1, 0, "Level", "line.level", "", "D7", "", 2); });
    quick("renamed tag", [&] { engine->TGR_Tag(3, 0, "Level", "line.lvl", "line.level", "D7", "", 2); });
    quick("save's texts", [&] {
      for (int type : {3, 2, 1})
        for (int i = 0; engine->TGR_GetString(type, i, text) && i < 10; ++i) {
        }
    });
    CancellingDialogs dialogs;
    quick("commit", [&] { engine->TGR_Commit(); });
    EXPECT_EQ(dialogs.waits, 1);
    std::lock_guard g(engine->GetLock());
    ASSERT_EQ(engine->Requests().size(), 2u);
    for (auto& r : engine->Requests()) EXPECT_EQ(r->audit, 1);
  }
}

TEST_F(EngineTest, CommitOfflineKeepsEverythingAsAudit) {
  Queue(1, "A", "D1");
  Queue(1, "B", "D2");
  EXPECT_EQ(Commit(), 1);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"There is no online connection"}));
  ASSERT_EQ(engine->Requests().size(), 2u);
  for (auto& r : engine->Requests()) EXPECT_EQ(r->audit, 1);
  // Rollback keeps the audit-marked ones and drops the rest.
  Queue(2, "C", "D3");
  EXPECT_EQ(engine->TGR_Rollback(), 1);
  EXPECT_EQ(engine->Requests().size(), 2u);
}

TEST_F(EngineTest, CommitCarriesRequestsOutInTheirOrder) {
  Link();
  Changes();
  Queue(1, "First", "D1");
  Queue(1, "Second", "X17");
  server.ClearCalls();
  EXPECT_EQ(Commit(), 1);
  std::vector<std::string> adds;
  for (auto& c : server.Calls())
    if (c.op == qsb::wire::kAddTag) adds.push_back(c.detail.substr(0, c.detail.find(' ')));
  EXPECT_EQ(adds, (std::vector<std::string>{"name=First", "name=Second"}));
  std::vector<ServerTag> tags = server.Tags("LINE1", plc);
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[1].name, "Second");
  EXPECT_EQ(tags[1].device, "X");
  EXPECT_EQ(tags[1].number, 0x17);  // no driver: base 16
  EXPECT_EQ(tags[1].datatype, 10);  // a bit
  EXPECT_TRUE(engine->Requests().empty());

  // Renamed: looked up by the previous name, updated on the server.
  ASSERT_EQ(engine->TGR_Tag(3, 0, "First", "Renamed", "First", "D5", "c", 2), 1);
  EXPECT_EQ(Commit(), 1);
  EXPECT_EQ(server.Tags("LINE1", plc)[0].name, "Renamed");
  EXPECT_EQ(server.Tags("LINE1", plc)[0].number, 5);
}

TEST_F(EngineTest, RefusedRequestsOfTheServer) {
  Link();
  Changes();
  // A delete the server answers 1004: a message and a notification, not kept.
  ServerTag t;
  t.name = "Gone";
  t.plcId = plc;
  server.AddTag("LINE1", t);
  server.FailNext(qsb::wire::kDeleteTag, 1004);
  Queue(2, "Gone", "D1");
  Commit();
  std::vector<std::string> errors = Errors();
  EXPECT_NE(std::find(errors.begin(), errors.end(), "Tag was not found in all projects !"), errors.end());
  std::vector<Change> all = Changes();
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](auto& c) { return c.kind == 12; }));
  EXPECT_TRUE(engine->Requests().empty());
  // A failure that may pass later: kept as audit, and the commit says so.
  server.FailNext(qsb::wire::kAddTag, 77, "disk full");
  Queue(1, "Later", "D9");
  EXPECT_EQ(Commit(), 0);
  ASSERT_EQ(engine->Requests().size(), 1u);
  EXPECT_EQ(engine->Requests().front()->audit, 1);
  errors = Errors();
  EXPECT_NE(std::find(errors.begin(), errors.end(), "disk full"), errors.end());
}

// The texts of the server and of the client library reach the error list
// whole, however long: a refusal names the server and its reason (here
// the certificate file the settings name), and a server's own text is
// kept as it sent it.
TEST_F(EngineTest, ErrorTextsReachTheListWhole) {
  const std::string folder = ::testing::TempDir() + "certificates-of-the-line-one-panel-project-kept-apart";
  std::filesystem::create_directories(folder);
  const std::string notACertificate = folder + "/server-certificate-of-the-plant-network.pem";
  std::ofstream(notACertificate) << "this file holds no certificate\n";
  Configure();
  engine->PutServerCertificate(notACertificate);
  clock.Step();
  const std::string refusal = "The tag server " + server.Address() + " could not be verified: The certificate file " +
                              notACertificate + " holds no certificate.";
  ASSERT_GT(refusal.size(), 150u);
  EXPECT_EQ(Errors(), (std::vector<std::string>{refusal}));
  engine->PutServerCertificate("");
  clock.Step();
  ASSERT_EQ(engine->TGR_GetStatus() & 0x02, 0x02);
  Changes();
  const std::string full = "The tag database of the plant network has no room left for another tag; ask the "
                           "administrator of the tag server to archive the tags of the projects that are no longer "
                           "in use, then add the tag again.";
  ASSERT_GT(full.size(), 150u);
  server.FailNext(qsb::wire::kAddTag, 77, full);
  Queue(1, "Later", "D9");
  EXPECT_EQ(Commit(), 0);
  std::vector<std::string> errors = Errors();
  EXPECT_NE(std::find(errors.begin(), errors.end(), full), errors.end()) << (errors.empty() ? "" : errors.back());
}

// A server that dies in the middle of a commit ends the commit (the
// requests stay queued as audit); Save never hangs.
TEST_F(EngineTest, ADeadServerEndsTheCommit) {
  Link();
  engine->SetCallTimeout(200);
  Queue(1, "Late", "D1");
  server.SilenceNext(qsb::wire::kLookUpTag);
  EXPECT_EQ(Commit(), 0);
  ASSERT_EQ(engine->Requests().size(), 1u);
  EXPECT_EQ(engine->Requests().front()->audit, 1);
}

// A reconnect after a dead call commits the audits in the next pass; the
// user's commit that ended one pass before must still be seen as ended, or
// its caller waits for ever.
TEST_F(EngineTest, AnAuditCommitKeepsTheEndOfAUsersCommit) {
  Link();
  Queue(1, "Late", "D1");
  engine->PutCommitRequested(1);
  engine->WorkerPass();
  ASSERT_EQ(engine->GetCommitReady(), 1);
  engine->PutCommitAuditsRequested(1);
  engine->WorkerPass();
  EXPECT_EQ(engine->GetCommitReady(), 1);
}

TEST_F(EngineTest, AuditTextsInOrderAndBack) {
  ASSERT_EQ(engine->TGR_Tag(1, 0, "L1", "S1", "", "d1", "one", 2), 1);
  auto text = engine->Requests().front()->BuildAuditString();
  EXPECT_EQ(text.rfind(std::string("LN=L1") + E + "TGRN=S1" + E, 0), 0u);
  EXPECT_NE(text.find(std::string("IO=D1") + E), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 25), std::string("TIME=2026-12-17 09:30:05") + E);
  Queue(1, "L2", "D2");
  Queue(1, "L3", "D3");
  Commit();  // offline: all three become audit
  std::vector<std::string> saved;
  std::string t;
  for (int i = 0; engine->TGR_GetString(1, static_cast<int16_t>(i), t); ++i) saved.push_back(t);
  ASSERT_EQ(saved.size(), 3u);
  JVQSBInterface other;
  for (auto& s : saved) other.TGR_PutString(1, s);
  std::vector<std::string> again;
  for (int i = 0; other.TGR_GetString(1, static_cast<int16_t>(i), t); ++i) again.push_back(t);
  EXPECT_EQ(again, saved);
}

// The project hands the configuration string back before the project
// strings: a server project the configuration names keeps the keys only its
// project string carries (the driver path and terminal).
TEST_F(EngineTest, AServerProjectKeepsTheKeysOnlyItsProjectStringCarries) {
  CServerProject line2;
  line2.projectName = "LINE2";
  line2.path = "C:\\PROJECTS\\LINE2";
  line2.plcModel = "PaldorH";
  line2.driverPath = "/opt/drivers/paldor_h.so";
  line2.terminal = "R700 V4.00";
  line2.id = 4;
  line2.plcId = 7;
  engine->TGR_PutString(2, line2.BuildInfoString());
  std::string config, project;
  ASSERT_EQ(engine->TGR_GetString(3, 0, config), 1);
  ASSERT_EQ(engine->TGR_GetString(2, 0, project), 1);
  JVQSBInterface opened;
  opened.TGR_PutString(3, config);
  opened.TGR_PutString(2, project);
  ASSERT_EQ(opened.ServerProjects().size(), 1u);
  EXPECT_EQ(opened.ServerProjects().front()->driverPath, line2.driverPath);
  EXPECT_EQ(opened.ServerProjects().front()->terminal, line2.terminal);
  std::string again;
  ASSERT_EQ(opened.TGR_GetString(2, 0, again), 1);
  EXPECT_EQ(again, project);
}

TEST_F(EngineTest, ConfigurationStringKeysAndDefaults) {
  engine->PutUserName("anna");
  engine->PutJVProjectName("LINE1");
  std::string config;
  ASSERT_EQ(engine->TGR_GetString(3, 0, config), 1);
  EXPECT_EQ(config.rfind(std::string("USERNAME=anna") + E + "PASSWORD=" + E + "SERVER=", 0), 0u);
  EXPECT_EQ(engine->TGR_GetString(3, 1, config), 0);
  EXPECT_EQ(engine->TGR_GetString(7, 0, config), 1);
  // Without PARENTID the connection node is looked up again; a key counts
  // only where a pair begins.
  engine->PutConfigurationString(std::string("JVPROJECT=A PLCID=7") + E + "SERVER=x:PLCID=8" + E + "PLCID=3" + E);
  EXPECT_EQ(engine->GetPLCId(), 3);
  EXPECT_EQ(engine->GetParentId(), -1);
  EXPECT_EQ(engine->GetJVProjectName(), "A PLCID=7");
  EXPECT_EQ(engine->GetServerAddress(), "x:PLCID=8");
}

TEST_F(EngineTest, WithoutShouldBeConnectedTheConnectionCloses) {
  Link();
  std::string config;
  engine->TGR_GetString(3, 0, config);
  std::string off = config;
  off.replace(off.find("SHOULDBECONNECTED=1"), 19, "SHOULDBE=1");
  engine->PutConfigurationString(off);
  clock.Step();
  EXPECT_EQ(engine->TGR_GetStatus() & 0x02, 0);
  // Another project while connected: the one-shot bit and a disconnect.
  engine->PutConfigurationString(config);
  clock.Step();
  ASSERT_EQ(engine->TGR_GetStatus() & 0x02, 0x02);
  std::string other = config;
  other.replace(other.find("JVPROJECT=LINE1"), 15, "JVPROJECT=LINE2");
  engine->PutConfigurationString(other);
  EXPECT_EQ(engine->TGR_GetStatus() & 0x40, 0x40);
  server.ClearCalls();
  clock.Step();
  EXPECT_EQ(engine->TGR_GetStatus() & 0x40, 0);
  // Closed, and opened again for the other project in the same pass.
  std::vector<tagtest::CallRecord> calls = server.Calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0].op, qsb::wire::kClose);
  EXPECT_EQ(calls[1].detail, "package=12 name=LINE2");
}

TEST_F(EngineTest, ThePasswordIsStoredProtected) {
  Configure();
  std::string config;
  engine->TGR_GetString(3, 0, config);
  EXPECT_EQ(config.find("secret"), std::string::npos);
  std::string hex = keytext::GetKeyText(config, "PASSWORD");
  ASSERT_FALSE(hex.empty());
  EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  // Read back it logs in; an older clear value is the password itself.
  JVQSBInterface again;
  again.PutConfigurationString(config);
  std::string copy;
  again.TGR_GetString(3, 0, copy);
  EXPECT_EQ(keytext::GetKeyText(copy, "PASSWORD").size(), hex.size());
  std::string clear = config;
  clear.replace(clear.find(hex), hex.size(), "secret");
  engine->PutShouldBeConnected(0);
  engine->PutConfigurationString(clear);
  engine->PutShouldBeConnected(1);
  clock.Step();
  EXPECT_EQ(engine->TGR_GetStatus() & 0x22, 0x02);
  // Another user's value: no password, a failed login, 0x20.
  std::string foreign = std::string(ProtectedSecret::kMarker) + "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
  std::string hexForeign;
  for (unsigned char c : foreign) {
    char b[3];
    std::snprintf(b, sizeof b, "%02X", c);
    hexForeign += b;
  }
  std::string theirs = config;
  theirs.replace(theirs.find(hex), hex.size(), hexForeign);
  theirs.replace(theirs.find("JVPROJECT=LINE1"), 15, "JVPROJECT=LINE1");
  engine->PutConfigurationString(std::string("SHOULDBECONNECTED=0") + E);
  clock.Step();
  engine->PutConfigurationString(theirs);
  clock.Step();
  EXPECT_EQ(engine->TGR_GetStatus() & 0x22, 0x20);
}

}  // namespace
