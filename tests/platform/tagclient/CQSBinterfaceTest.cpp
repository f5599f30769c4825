// The tag-server client library against the test tag server on loopback:
// every operation with its codes and record layouts, the stepwise hand-out of
// enumerations, notifications, discovery, the secured connection, silent
// servers, and damaged frames and answers (never a read outside a buffer).

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>

#include "platform/tagclient/CQSBinterface.h"
#include "support/TagServer.h"

namespace {

using namespace qsb;
using tagtest::ServerTag;
using tagtest::TagServer;

struct NodeAndData {
  CQSBnode node;
  std::vector<uint8_t> data;
};

class Client : public CQSBinterface {
 public:
  ~Client() override { Disconnect(); }
  // Called on the connection's reading thread.
  int OnServerNotify(const uint8_t* entries) override {
    std::lock_guard lock(mutex_);
    for (const uint8_t* e = entries; ReadLE<uint16_t>(e) != 0; e += kNotifyEntrySize)
      codes_.push_back(ReadLE<uint16_t>(e));
    arrived_.notify_all();
    return 0;
  }
  // The codes once a notification is in (bounded, so that a lost one fails).
  std::vector<int> Codes() {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, std::chrono::seconds(20), [&] { return !codes_.empty(); });
    return codes_;
  }
  // The codes as they stand.
  std::vector<int> CodesNow() {
    std::lock_guard lock(mutex_);
    return codes_;
  }
  void ClearCodes() {
    std::lock_guard lock(mutex_);
    codes_.clear();
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<int> codes_;
};

template <class Call>
int EnumerateAll(Call call, std::vector<NodeAndData>& out, int nodeBuffer = 0, int dataBuffer = 0) {
  tBufferFetch nodes, data;
  int code = call(&nodes, &data, kSync);
  if (code != kMoreData) return code;
  std::vector<uint8_t> nb(nodeBuffer ? nodeBuffer : nodes.sizeNeeded), db(dataBuffer ? dataBuffer : data.sizeNeeded);
  nodes.buffer = nb.data();
  nodes.bufferSize = static_cast<int32_t>(nb.size());
  data.buffer = db.data();
  data.bufferSize = static_cast<int32_t>(db.size());
  do {
    code = call(&nodes, &data, kSync);
    if (code != kOk && code != kMoreData) break;
    size_t off = 0;
    for (size_t i = 0; nb[i * 90] != 0; ++i) {
      NodeAndData n;
      std::memcpy(&n.node, nb.data() + i * 90, 90);
      uint32_t len = ReadLE<uint32_t>(db.data() + off);
      n.data.assign(db.begin() + static_cast<long>(off + 4), db.begin() + static_cast<long>(off + 4 + len));
      off += 4 + len;
      out.push_back(n);
    }
  } while (code == kMoreData);
  int closing = call(&nodes, &data, kSyncClose);
  return code != kOk ? code : closing;
}

class TagClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.AddUser("anna", "secret");
    plc = server.AddPlcType("PaldorH");
    project = server.AddProject("LINE1", "C:\\PROJECTS\\LINE1", {plc});
  }
  void Connect(Client& c, const std::string& name = "LINE1") {
    ASSERT_EQ(c.OpenConnection(nullptr, server.Address().c_str(), 12, name.c_str(), 10), kOk);
    ASSERT_EQ(c.Login(nullptr, "anna", "secret"), kOk);
  }
  std::vector<NodeAndData> Children(Client& c, int32_t parent) {
    std::vector<NodeAndData> out;
    std::string q = "Parent=" + std::to_string(parent);
    EXPECT_EQ(EnumerateAll([&](tBufferFetch* n, tBufferFetch* d, int s) {
                return c.EnumerateSQLNodes(nullptr, q.c_str(), n, d, s);
              }, out),
              kOk);
    return out;
  }
  static tAddQSBtag Tag(const std::string& name, int32_t plcId, const std::string& device, int32_t number) {
    tAddQSBtag t{};
    PutText(t.name, sizeof t.name, name);
    t.plcId = plcId;
    t.datatype = 30;
    PutText(t.device, sizeof t.device, device);
    t.number = number;
    t.bit = 0xFFFF;
    t.size = 2;
    t.one = 1;
    PutText(t.description, sizeof t.description, "speed");
    return t;
  }

  TagServer server;
  int32_t plc = 0, project = 0;
};

TEST_F(TagClientTest, OpenLoginAndTheTreeRoundTrip) {
  Client c;
  EXPECT_EQ(static_cast<int>(c), kNotConnected);
  Connect(c);
  EXPECT_EQ(static_cast<int>(c), kOk);
  EXPECT_EQ(c.GetMyProjID(), project);
  std::vector<NodeAndData> top = Children(c, -1);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].node.type, kNodeRoot);
  std::vector<NodeAndData> below = Children(c, top[0].node.id);
  ASSERT_EQ(below.size(), 2u);
  EXPECT_EQ(GetText(below[0].node.name, 70), "PaldorH");
  EXPECT_EQ(below[1].node.type, kNodeProject);
  ASSERT_EQ(below[1].data.size(), sizeof(ProjectData));
  ProjectData pd;
  std::memcpy(&pd, below[1].data.data(), sizeof pd);
  EXPECT_EQ(GetText(pd.path, sizeof pd.path), "C:\\PROJECTS\\LINE1");
  std::vector<NodeAndData> connections = Children(c, project);
  ASSERT_EQ(connections.size(), 1u);
  ASSERT_EQ(connections[0].data.size(), 6u);
  EXPECT_EQ(ReadLE<int32_t>(connections[0].data.data() + 2), plc);
  EXPECT_EQ(c.CloseConnection(nullptr), kOk);
  EXPECT_EQ(static_cast<int>(c), kNotConnected);
}

TEST_F(TagClientTest, LoginCodesAndErrorText) {
  Client c;
  ASSERT_EQ(c.OpenConnection(nullptr, server.Address().c_str(), 14, "127.0.0.1", 10), kOk);
  EXPECT_EQ(c.GetMyProjID(), 0);
  EXPECT_EQ(c.Login(nullptr, "anna", "wrong"), kLoginFailed);
  char text[128];
  c.GetLastErrorText(text, sizeof text, 1);
  EXPECT_STREQ(text, "Login refused.");
  server.FailNext(wire::kLogin, 1234);
  EXPECT_EQ(c.Login(nullptr, "anna", "secret"), 1234);
  c.GetLastErrorText(text, sizeof text, 1);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(c.Login(nullptr, "anna", "secret"), kOk);
  // A server that is not there.
  Client d;
  EXPECT_EQ(d.OpenConnection(nullptr, "127.0.0.1:1", 12, "LINE1", 10), kNotConnected);
  EXPECT_EQ(d.Login(nullptr, "anna", "secret"), kNotConnected);
}

// The last error text is handed out whole when the buffer holds it, and
// otherwise cut at a word, with dots that say so, never in the middle of
// one; a word longer than the buffer is cut where the buffer ends.
TEST_F(TagClientTest, TheErrorTextIsCutAtAWordOnlyWhereTheBufferEnds) {
  Client c;
  Connect(c);
  struct {
    const char* text;
    int size;
    const char* handed;
  } cases[] = {
      {"The disk of the tag server is full.", 64, "The disk of the tag server is full."},
      {"The disk of the tag server is full.", 36, "The disk of the tag server is full."},
      {"The disk of the tag server is full.", 35, "The disk of the tag server is..."},
      {"The disk of the tag server is full.", 20, "The disk of the..."},
      {"The disk of the tag server is full.", 16, "The disk of..."},
      {"Unreachable:127.0.0.1:3294", 12, "Unreacha..."},
      {"Unreachable:127.0.0.1:3294", 3, "Un"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.size));
    server.FailNext(wire::kLockNodes, 77, k.text);
    int32_t ids[] = {5, 0};
    ASSERT_EQ(c.LockNodes(nullptr, ids, nullptr), 77);
    std::vector<char> text(static_cast<size_t>(k.size), '#');
    const int length = c.GetLastErrorText(text.data(), k.size, 1);
    EXPECT_STREQ(text.data(), k.handed);
    EXPECT_EQ(length, static_cast<int>(std::strlen(k.handed)));
  }
}

TEST_F(TagClientTest, TagsAddLookUpModifyDeleteWithTheirCodes) {
  Client c;
  Connect(c);
  tAddQSBtag t = Tag("Speed", plc, "D", 100);
  int32_t ids[] = {project, 0};
  ASSERT_EQ(c.AddQSBtags(nullptr, &t, ids, nullptr, nullptr), kOk);
  int32_t tagId = t.tagId;
  EXPECT_NE(tagId, 0);
  tAddQSBtag again = Tag("Speed", plc, "D", 100);
  EXPECT_EQ(c.AddQSBtags(nullptr, &again, ids, nullptr, nullptr), kTagExists);

  tAddQSBtag look = Tag("Speed", 0, "", 0);
  ASSERT_EQ(c.LookUpQsbTags(nullptr, &look, nullptr, 20), kOk);
  EXPECT_EQ(look.tagId, tagId);
  EXPECT_EQ(look.plcId, plc);
  EXPECT_EQ(GetText(look.device, 8), "D");
  EXPECT_EQ(look.number, 100);
  EXPECT_EQ(look.bit, 0xFFFF);
  tAddQSBtag missing = Tag("Nothing", 0, "", 0);
  EXPECT_EQ(c.LookUpQsbTags(nullptr, &missing, nullptr, 20), kTagNotFound);
  EXPECT_EQ(missing.tagId, 0);

  // Update: lock, fetch (node and 226-byte tag block), modify, unlock.
  int32_t one[] = {tagId, 0};
  ASSERT_EQ(c.LockNodes(nullptr, one, nullptr), kOk);
  Client other;
  Connect(other);
  EXPECT_EQ(other.LockNodes(nullptr, one, nullptr), kNodeLocked);
  std::vector<NodeAndData> fetched;
  ASSERT_EQ(EnumerateAll([&](tBufferFetch* n, tBufferFetch* d, int s) { return c.FetchNodesList(nullptr, one, n, d, s); },
                         fetched, 180, 232),
            kOk);
  ASSERT_EQ(fetched.size(), 1u);
  ASSERT_EQ(fetched[0].data.size(), sizeof(TagRecordData));
  TagRecordData rec;
  std::memcpy(&rec, fetched[0].data.data(), sizeof rec);
  rec.number = 200;
  PutText(rec.name, sizeof rec.name, "Velocity");
  std::vector<uint8_t> block(4 + sizeof rec);
  WriteLE<uint32_t>(block.data(), sizeof rec);
  std::memcpy(block.data() + 4, &rec, sizeof rec);
  PutText(fetched[0].node.name, 70, "Velocity");
  EXPECT_EQ(other.ModifyNodes(nullptr, &fetched[0].node, block.data(), nullptr), kNodeLocked);
  ASSERT_EQ(c.ModifyNodes(nullptr, &fetched[0].node, block.data(), nullptr), kOk);
  ASSERT_EQ(c.UnlockNodes(nullptr, one, nullptr), kOk);
  std::vector<ServerTag> tags = server.Tags("LINE1", plc);
  ASSERT_EQ(tags.size(), 1u);
  EXPECT_EQ(tags[0].name, "Velocity");
  EXPECT_EQ(tags[0].number, 200);
  int32_t unknown[] = {9999, 0};
  std::vector<NodeAndData> none;
  EXPECT_EQ(EnumerateAll([&](tBufferFetch* n, tBufferFetch* d, int s) { return c.FetchNodesList(nullptr, unknown, n, d, s); },
                         none),
            kSomeNotFound);

  EXPECT_EQ(c.DeleteQSBtag(nullptr, "Velocity", 0, plc, ids), kOk);
  EXPECT_TRUE(server.Tags("LINE1", plc).empty());
  EXPECT_EQ(c.DeleteQSBtag(nullptr, "Velocity", 0, plc, ids), kTagNotFound);
}

TEST_F(TagClientTest, ChangesOfAnotherUserAreNotifiedFlaggedAndCleared) {
  Client c;
  Connect(c);
  ServerTag tag;
  tag.name = "Level";
  tag.plcId = plc;
  tag.number = 7;
  server.AddTag("LINE1", tag);
  EXPECT_EQ(c.Codes(), (std::vector<int>{kChangeAdded}));
  std::vector<NodeAndData> added;
  auto enumAdded = [&](tBufferFetch* n, tBufferFetch* d, int s) { return c.EnumerateAddedNodes(nullptr, n, d, s); };
  ASSERT_EQ(EnumerateAll(enumAdded, added), kOk);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].node.type, kNodeConnectionTag);
  ConnectionTagData d;
  ASSERT_EQ(added[0].data.size(), sizeof d);
  std::memcpy(&d, added[0].data.data(), sizeof d);
  EXPECT_EQ(GetText(d.name, 70), "Level");
  EXPECT_EQ(d.number, 7);
  EXPECT_EQ(d.bit, -1);
  int32_t ids[] = {added[0].node.id, 0};
  ASSERT_EQ(c.ClearAddedFlags(nullptr, 0, ids, nullptr), kOk);
  added.clear();
  EXPECT_EQ(EnumerateAll(enumAdded, added), kOk);
  EXPECT_TRUE(added.empty());
  std::vector<tagtest::CallRecord> calls = server.Calls();
  auto clear = std::find_if(calls.begin(), calls.end(), [](auto& r) { return r.op == wire::kClearAdded; });
  ASSERT_NE(clear, calls.end());
  EXPECT_EQ(clear->detail, "marker=0 ids=" + std::to_string(ids[0]));
  // A change of one's own is not flagged for oneself.
  c.ClearCodes();
  tAddQSBtag t = Tag("Mine", plc, "D", 1);
  ASSERT_EQ(c.AddQSBtags(nullptr, &t, nullptr, nullptr, nullptr), kOk);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_TRUE(c.CodesNow().empty());
  EXPECT_EQ(server.Tags("LINE1", plc).size(), 2u);  // no project ids: the connection's own
}

TEST_F(TagClientTest, EnumerationsAreHandedOutInStepsWhileTen) {
  Client c;
  Connect(c);
  for (int i = 0; i < 5; ++i) {
    ServerTag tag;
    tag.name = "T" + std::to_string(i);
    tag.plcId = plc;
    server.AddTag("LINE1", tag);
  }
  std::vector<NodeAndData> connections = Children(c, project);
  ASSERT_EQ(connections.size(), 1u);
  std::string q = "Parent=" + std::to_string(connections[0].node.id);
  std::vector<NodeAndData> out;
  // Room for two nodes and an end record per call.
  ASSERT_EQ(EnumerateAll([&](tBufferFetch* n, tBufferFetch* d, int s) { return c.EnumerateSQLNodes(nullptr, q.c_str(), n, d, s); },
                         out, 270, 100000),
            kOk);
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(GetText(out[4].node.name, 70), "T4");
  EXPECT_GE(server.CountCalls(wire::kEnumerateSQL), 2);
}

TEST_F(TagClientTest, NewProjectNodes) {
  Client c;
  Connect(c);
  CQSBnode nodes[3] = {};
  PutText(nodes[0].name, 70, "LINE2");
  nodes[0].level = 1;
  nodes[0].type = kNodeProject;
  nodes[0].value80 = 1;
  PutText(nodes[1].name, 70, "PLC connection");
  nodes[1].level = 2;
  nodes[1].type = kNodePlcConnection;
  ProjectData pd{};
  PutText(pd.name, sizeof pd.name, "LINE2");
  PlcConnectionData pc{0, plc};
  std::vector<uint8_t> data(4 + sizeof pd + 4 + sizeof pc);
  WriteLE<uint32_t>(data.data(), sizeof pd);
  std::memcpy(data.data() + 4, &pd, sizeof pd);
  WriteLE<uint32_t>(data.data() + 4 + sizeof pd, sizeof pc);
  std::memcpy(data.data() + 8 + sizeof pd, &pc, sizeof pc);
  ASSERT_EQ(c.AddNodes(nullptr, 1, nodes, data.data(), nullptr), kOk);
  EXPECT_EQ(c.AddNodes(nullptr, 1, nodes, data.data(), nullptr), kTagExists);
  std::vector<NodeAndData> below = Children(c, 1);
  ASSERT_EQ(below.size(), 3u);
  EXPECT_EQ(GetText(below[2].node.name, 70), "LINE2");
  ASSERT_EQ(Children(c, below[2].node.id).size(), 1u);
}

TEST_F(TagClientTest, DiscoveryFindsTheServerAndIgnoresOthers) {
  server.SetDiscoveryRecord("PLANT", "plant.local", "MAIN", {"MAIN", "TEST"});
  CQSBinterface::SetDiscoveryAddress("127.0.0.1:" + std::to_string(server.DiscoveryPort()));
  CQSBinterface::SetDiscoveryWindowMs(200);
  Client c;
  tBufferFetch fetch;
  ASSERT_EQ(c.EnumerateQSBservers(nullptr, 5000, &fetch), kMoreData);
  ASSERT_EQ(fetch.sizeNeeded, static_cast<int32_t>(kServerRecordHead + 2 * 62 + kServerRecordHead));
  std::vector<uint8_t> buf(fetch.sizeNeeded);
  fetch.buffer = buf.data();
  fetch.bufferSize = fetch.sizeNeeded;
  ASSERT_EQ(c.EnumerateQSBservers(nullptr, 5000, &fetch), kOk);
  EXPECT_EQ(GetText(reinterpret_cast<char*>(buf.data()), 62), "PLANT");
  EXPECT_EQ(GetText(reinterpret_cast<char*>(buf.data() + 124), 62), "MAIN");
  EXPECT_EQ(ReadLE<uint32_t>(buf.data() + 186), 2u);
  EXPECT_EQ(GetText(reinterpret_cast<char*>(buf.data() + 190 + 62), 62), "TEST");
  EXPECT_EQ(buf[kServerRecordHead + 124], 0);
  EXPECT_EQ(c.EnumerateQSBservers(nullptr, 5000, &fetch), kOk);
  // Nothing answers on another port.
  CQSBinterface::SetDiscoveryAddress("127.0.0.1:9");
  tBufferFetch none;
  EXPECT_EQ(c.EnumerateQSBservers(nullptr, 5000, &none), kOk);
  EXPECT_EQ(none.sizeNeeded, 0);
}

// A server that leaves a call unanswered, in each of the ways it can: the
// call answers 130 within the timeout and the connection is dropped; a
// frame that claims the largest length holds no more than what arrived.
TEST_F(TagClientTest, AnUnansweredCallAnswers130WithinTheTimeout) {
  struct Case {
    const char* what;
    tagtest::FrameRewrite rewrite;
  } cases[] = {
      {"silent", [](const std::vector<uint8_t>&) { return std::vector<uint8_t>(); }},
      {"half a frame", [](const std::vector<uint8_t>& f) { return std::vector<uint8_t>(f.begin(), f.begin() + 7); }},
      {"another sequence",
       [](std::vector<uint8_t> f) {
         f[6] ^= 0x55;
         return f;
       }},
      {"the largest frame claimed",
       [](std::vector<uint8_t> f) {
         WriteLE<uint32_t>(f.data(), wire::kMaxFrame);
         return f;
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Client c;
    Connect(c);
    c.SetCallTimeoutMs(200);
    server.RewriteNext(wire::kLockNodes, k.rewrite);
    int32_t ids[] = {5, 0};
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(c.LockNodes(nullptr, ids, nullptr), kNotConnected);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    EXPECT_EQ(static_cast<int>(c), kNotConnected);
    char text[128];
    c.GetLastErrorText(text, sizeof text, 1);
    EXPECT_EQ(std::string(text), "The tag server " + server.Address() + " did not answer in time.");
  }
  // A server that accepts and never even answers the secure handshake.
  tagtest::SilentServer silent;
  Client c;
  c.SetCallTimeoutMs(200);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(c.OpenConnection(nullptr, silent.Address().c_str(), 12, "LINE1", 10), kNotConnected);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
  EXPECT_EQ(silent.Accepted(), 1);
}

// A frame outside the length bounds, or bytes that are no frame at all (a
// frame of a kind the server never sends among them, whatever its length),
// is a damaged answer with its text at once, as the protocol has it, not a
// server that merely went away nor one that has not answered yet.
TEST_F(TagClientTest, ABrokenFrameAnswers150WithItsText) {
  auto head = [](uint32_t length) {
    std::vector<uint8_t> f(10, 0);
    WriteLE<uint32_t>(f.data(), length);
    return f;
  };
  // The answer the server means, of another kind: its length stays in
  // bounds and its sequence is the one awaited.
  auto ofKind = [](uint16_t kind) {
    return [kind](std::vector<uint8_t> f) {
      WriteLE<uint16_t>(f.data() + 4, kind);
      return f;
    };
  };
  const std::string garbage = "HTTP/1.1 400 Bad Request\r\n\r\n";
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"a length below the frame head", head(5)},
      {"a length beyond 16 MiB", head(wire::kMaxFrame + 1)},
      {"no frame at all", std::vector<uint8_t>(garbage.begin(), garbage.end())},
  };
  struct Kind {
    const char* what;
    uint16_t kind;
  } kinds[] = {
      {"a request's kind", wire::kLockNodes},
      {"no kind the protocol has", 0x1234},
      {"the answer of no operation", wire::kAnswer | 99},
      {"beside the notification", wire::kNotify | 1},
  };
  std::vector<std::pair<std::string, tagtest::FrameRewrite>> rewrites;
  for (const Case& k : cases)
    rewrites.emplace_back(k.what, [bytes = k.bytes](const std::vector<uint8_t>&) { return bytes; });
  for (const Kind& k : kinds) rewrites.emplace_back(k.what, ofKind(k.kind));
  for (const auto& [what, rewrite] : rewrites) {
    SCOPED_TRACE(what);
    Client c;
    Connect(c);
    server.RewriteNext(wire::kLockNodes, rewrite);
    int32_t ids[] = {5, 0};
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(c.LockNodes(nullptr, ids, nullptr), kDamagedAnswer);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5000));
    char text[128];
    c.GetLastErrorText(text, sizeof text, 1);
    EXPECT_STREQ(text, "The tag server sent a damaged answer.");
    EXPECT_EQ(static_cast<int>(c), kNotConnected);
    EXPECT_EQ(c.LockNodes(nullptr, ids, nullptr), kNotConnected);
  }
}

// TLS with the server's certificate checked: against the system's
// authorities (which the test server's own certificate joins), or against
// the certificate the settings name. A server that cannot be verified, or
// that does not speak TLS, is refused with a text that names it before
// anything is sent; only a plain connection the settings allow carries the
// password readable, which is what the wire shows.
TEST_F(TagClientTest, TheConnectionIsSecuredAndThePasswordNeverCrossesInClear) {
  TagServer stranger(true, tagtest::Security::UntrustedTls);
  enum Named { kNone, kOwn, kStrangers };
  struct Case {
    const char* what;
    tagtest::Security served;
    bool plain;
    Named named;
    int open;
    const char* text;  // of a refusal
  } cases[] = {
      {"a trusted certificate", tagtest::Security::TrustedTls, false, kNone, kOk, ""},
      {"the named certificate", tagtest::Security::UntrustedTls, false, kOwn, kOk, ""},
      {"a certificate nobody trusts", tagtest::Security::UntrustedTls, false, kNone, kInsecure, "could not be verified"},
      {"another certificate named", tagtest::Security::TrustedTls, false, kStrangers, kInsecure,
       "could not be verified"},
      {"a plain server", tagtest::Security::Plain, false, kNone, kInsecure, "did not open a secure connection"},
      {"a plain server, allowed", tagtest::Security::Plain, true, kNone, kOk, ""},
  };
  const std::string password = "pw-Kx81rQ";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TagServer peer(true, k.served);
    peer.AddUser("anna", password);
    peer.AddProject("LINE1", "C:\\LINE1", {peer.AddPlcType("PaldorH")});
    tagtest::WireTap tap(peer.Port());
    Client c;
    wire::Security security;
    security.plain = k.plain;
    security.certificateFile = k.named == kOwn ? peer.CertificateFile() : k.named == kStrangers ? stranger.CertificateFile() : "";
    c.SetSecurity(security);
    const int open = c.OpenConnection(nullptr, tap.Address().c_str(), 12, "LINE1", 10);
    char text[128];
    c.GetLastErrorText(text, sizeof text, 1);
    ASSERT_EQ(open, k.open) << text;
    if (k.open == kOk) {
      EXPECT_EQ(c.Login(nullptr, "anna", password.c_str()), kOk);
      EXPECT_EQ(c.CloseConnection(nullptr), kOk);
    } else {
      EXPECT_NE(std::string(text).find("The tag server " + tap.Address()), std::string::npos) << text;
      EXPECT_NE(std::string(text).find(k.text), std::string::npos) << text;
      EXPECT_EQ(peer.CountCalls(wire::kOpen), 0);
    }
    EXPECT_EQ(peer.CountCalls(wire::kLogin), k.open == kOk ? 1 : 0);
    EXPECT_EQ(tap.ClientBytes().find(password) != std::string::npos, k.plain);
  }
}

// A wait budget bounds the calls that follow all together: against a server
// that answers each call late, but within the call timeout, the calls are
// answered until the budget is spent; the call waiting then answers 130
// (the server did not answer in time) and drops the connection, and so
// does at once a call made after. Without the budget the calls wait their
// own time-out again.
TEST_F(TagClientTest, AWaitBudgetBoundsTheCallsTogether) {
  Client c;
  Connect(c);
  c.SetCallTimeoutMs(10000);
  server.SetAnswerDelay(200);
  c.BeginWaitBudget(2000);
  auto start = std::chrono::steady_clock::now();
  int32_t ids[] = {5, 0};
  int answered = 0, code = kOk;
  while (answered < 100 && (code = c.LockNodes(nullptr, ids, nullptr)) == kOk) ++answered;
  EXPECT_EQ(code, kNotConnected);
  EXPECT_GE(answered, 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000 + 3000));
  char text[128];
  c.GetLastErrorText(text, sizeof text, 1);
  EXPECT_EQ(std::string(text), "The tag server " + server.Address() + " did not answer in time.");
  EXPECT_EQ(static_cast<int>(c), kNotConnected);
  auto reopened = std::chrono::steady_clock::now();
  EXPECT_EQ(c.OpenConnection(nullptr, server.Address().c_str(), 12, "LINE1", 10), kNotConnected);
  EXPECT_LT(std::chrono::steady_clock::now() - reopened, std::chrono::milliseconds(1000));
  EXPECT_EQ(c.EndWaitBudget(), 0);
  Connect(c);
  EXPECT_EQ(c.LockNodes(nullptr, ids, nullptr), kOk);
  server.SetAnswerDelay(0);
}

// Ending the connection from another thread ends the call waiting on it at
// once, not at its timeout.
TEST_F(TagClientTest, AbortingTheConnectionEndsAWaitingCallAtOnce) {
  Client c;
  Connect(c);
  c.SetCallTimeoutMs(30000);
  server.SilenceNext(wire::kLockNodes);
  int code = -1;
  std::thread call([&] {
    int32_t ids[] = {5, 0};
    code = c.LockNodes(nullptr, ids, nullptr);
  });
  auto asked = [&] {
    for (auto& r : server.Calls())
      if (r.op == wire::kLockNodes) return true;
    return false;
  };
  for (int i = 0; i < 20000 && !asked(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  auto start = std::chrono::steady_clock::now();
  c.AbortConnection();
  call.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5000));
  EXPECT_EQ(code, kNotConnected);
}

// Answers of an enumeration that break the layout: each is an error code.
TEST_F(TagClientTest, DamagedAnswersGiveAnErrorCodeNeverAReadOutside) {
  auto answer = [](const std::vector<uint8_t>& list, const std::vector<uint8_t>& data, bool withData = true) {
    wire::Writer w;
    w.I32(0);
    w.Text("");
    w.Blob(list.data(), list.size());
    if (withData) w.Blob(data.data(), data.size());
    return w.Bytes();
  };
  std::vector<uint8_t> node(90, 0);
  node[0] = 'A';
  std::vector<uint8_t> end(90, 0);
  auto cat = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  std::vector<uint8_t> block = {4, 0, 0, 0, 1, 2, 3, 4};
  std::vector<uint8_t> pastEnd = {200, 0, 0, 0, 1, 2};
  struct Case {
    const char* what;
    std::vector<uint8_t> payload;
  } cases[] = {
      {"no end record", answer(node, block)},
      {"list not whole nodes", answer(cat(node, std::vector<uint8_t>(10, 0)), block)},
      {"data length past the end", answer(cat(node, end), pastEnd)},
      {"fewer blocks than nodes", answer(cat(cat(node, node), end), block)},
      {"data left over", answer(cat(node, end), cat(block, block))},
      {"no data blob", answer(cat(node, end), {}, false)},
      {"list length past the end", {0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 1}},
      {"no code", {1, 2}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Client c;
    Connect(c);
    server.DamageNext(wire::kEnumerateSQL, k.payload);
    std::vector<NodeAndData> out;
    EXPECT_EQ(EnumerateAll([&](tBufferFetch* n, tBufferFetch* d, int s) { return c.EnumerateSQLNodes(nullptr, "Parent=1", n, d, s); },
                           out),
              kDamagedAnswer);
    EXPECT_TRUE(out.empty());
  }
  // A look-up answer too short for its tag record.
  Client c;
  Connect(c);
  server.DamageNext(wire::kLookUpTag, answer({}, {}, false));
  tAddQSBtag t = Tag("X", plc, "D", 1);
  EXPECT_EQ(c.LookUpQsbTags(nullptr, &t, nullptr, 20), kDamagedAnswer);
  // Random answers: an error code or a well-formed list, never a crash.
  std::mt19937 random(50);
  for (int i = 0; i < 60; ++i) {
    std::vector<uint8_t> junk = answer(cat(node, end), block);
    for (int j = 0; j < 4; ++j) junk[random() % junk.size()] = static_cast<uint8_t>(random());
    junk.resize(random() % (junk.size() + 1));
    Client f;
    Connect(f);
    server.DamageNext(wire::kEnumerateSQL, junk);
    std::vector<NodeAndData> out;
    int code = EnumerateAll([&](tBufferFetch* n, tBufferFetch* d, int s) { return f.EnumerateSQLNodes(nullptr, "Parent=1", n, d, s); },
                            out);
    EXPECT_TRUE(code == kOk || code == kDamagedAnswer || code > 0) << code;
    EXPECT_LE(out.size(), 1u);
  }
}

}  // namespace
