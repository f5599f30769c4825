// The project's tag link: its three name sources, the tag-sharing object's
// operations, the poll's handling of the module's status and changes, and
// the link's block and section in both project files; end to end against
// the test tag server through the delivered module.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "drivers/host/taglink/DTagLink.h"
#include "model/contents/IONaming.h"
#include "model/contents/LEDContainer.h"
#include "model/contents/ListPartServices.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/OemText.h"
#include "model/core/TextFileContext.h"
#include "platform/Archive.h"
#include "platform/ComponentHost.h"
#include "platform/ComponentModule.h"
#include "platform/ProtectedSecret.h"
#include "support/TagServer.h"
#include "tests/model/project/ProjectFixture.h"

namespace {

using tagtest::ServerTag;
using tagtest::TagServer;

// A tag-sharing object of the test's own: scripted status words and
// notifications, recorded calls; with or without the tag interface.
class FakeTagServer : public ComObject<IJVTagrelay, IJVTagrelay_Tag> {
 public:
  struct Notice {
    int16_t action;
    int32_t tagId;
    std::string local, server, io, description;
    int32_t datatype;
  };
  explicit FakeTagServer(bool withTag) : withTag_(withTag) {}
  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (!withTag_ && iid == IJVTagrelay_Tag::kIid) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    return ComObject::QueryInterface(iid, object);
  }
  HRESULT GetStatus(int32_t* s) override {
    *s = statuses.empty() ? 0x01 : statuses.front();
    if (!statuses.empty()) statuses.erase(statuses.begin());
    if (inner) inner();
    return S_FALSE;
  }
  HRESULT Configure() override { return S_FALSE; }
  HRESULT Tag(int16_t f, BSTR l, BSTR s, BSTR, BSTR, BSTR, int32_t) override {
    calls.push_back("Tag " + std::to_string(f) + " " + std::string(BStrView(l)) + " " + std::string(BStrView(s)));
    return S_OK;
  }
  HRESULT Tag2(int16_t f, int32_t id, BSTR l, BSTR, BSTR, BSTR, BSTR, int32_t) override {
    calls.push_back("Tag2 " + std::to_string(f) + " " + std::to_string(id) + " " + std::string(BStrView(l)));
    return S_OK;
  }
  HRESULT Next(int16_t* f, int32_t* id, BSTR* l, BSTR* s, BSTR* io, BSTR* d, int32_t* t) {
    if (notices.empty()) return S_FALSE;
    Notice n = notices.front();
    notices.erase(notices.begin());
    *f = n.action;
    if (id) *id = n.tagId;
    *l = SysAllocString(n.local);
    *s = SysAllocString(n.server);
    *io = SysAllocString(n.io);
    *d = SysAllocString(n.description);
    *t = n.datatype;
    return S_OK;
  }
  HRESULT GetNextNotify(int16_t* f, BSTR* l, BSTR* s, BSTR* io, BSTR* d, int32_t* t) override {
    return Next(f, nullptr, l, s, io, d, t);
  }
  HRESULT GetNextNotify2(int16_t* f, int32_t* id, BSTR* l, BSTR* s, BSTR* io, BSTR* d, int32_t* t) override {
    return Next(f, id, l, s, io, d, t);
  }
  HRESULT GetNextError(BSTR* e) override {
    *e = SysAllocString("");
    return S_FALSE;
  }
  HRESULT Commit() override {
    calls.push_back("Commit");
    return S_OK;
  }
  HRESULT Rollback() override {
    calls.push_back("Rollback");
    return S_OK;
  }
  HRESULT GetString(int16_t type, int16_t index, BSTR* s) override {
    auto& list = strings[type];
    *s = SysAllocString(index < static_cast<int16_t>(list.size()) ? list[index] : "");
    return index < static_cast<int16_t>(list.size()) ? S_OK : S_FALSE;
  }
  HRESULT PutString(int16_t type, BSTR s) override {
    put.push_back(std::to_string(type) + ":" + std::string(BStrView(s)));
    return S_OK;
  }
  HRESULT DisplayAudits() override {
    calls.push_back("DisplayAudits");
    return S_OK;
  }
  HRESULT DisplayTagEditor(BSTR) override { return S_OK; }
  HRESULT SetProjectInfo(BSTR, BSTR, BSTR, BSTR) override { return S_OK; }

  std::vector<int32_t> statuses;
  std::vector<Notice> notices;
  std::vector<std::string> calls, put;
  std::map<int, std::vector<std::string>> strings;
  std::function<void()> inner;

 private:
  bool withTag_;
};

int g_modified = 0;

class TagLinkTest : public projecttest::ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    ASSERT_EQ(RegisterComponentModule(JV_JVTGR_MODULE), S_OK);
    ASSERT_EQ(RegisterComponentModule(JV_JVION_MODULE), S_OK);
    RegisterTagLink();
    g_modified = 0;
    InstallActiveDocumentHooks({[] { ++g_modified; }, nullptr});
  }
  void TearDown() override {
    InstallActiveDocumentHooks({});
    DProject::SetTagLinkFactory(nullptr);
    ProjectTest::TearDown();
  }
  static DTagLink& Link(DProject& p) { return *static_cast<DTagLink*>(p.GetTagLink()); }
  static DIONamingContainer& Entries(DProject& p) {
    return *static_cast<DIONamingContainer*>(p.GetMember(DProject::kIONaming));
  }
  static void AddEntry(DProject& p, const std::string& address, const std::string& name,
                       const std::string& server = "", uint32_t tagId = 0) {
    DIONaming e;
    e.SetAddress(address);
    e.SetName(name);
    e.SetTagrelayName(server);
    e.SetTagID(tagId);
    Entries(p).AppendNaming(e);
  }
  FakeTagServer* Fake(DProject& p, bool withTag = true) {
    auto* fake = new FakeTagServer(withTag);
    Link(p).SetTagServer(fake);
    fake->Release();
    return fake;
  }
};

TEST_F(TagLinkTest, WithoutModulesTheProjectsEntriesAnswerAndEveryOperationSucceeds) {
  DProject& p = NewProject();
  ASSERT_NE(p.GetTagLink(), nullptr);
  EXPECT_EQ(ProjectAccess::Find(&p)->GetTagLink(), p.GetTagLink());
  AddEntry(p, "D100", "Speed");
  AddEntry(p, "D5", "Alpha");
  DTagLink& link = Link(p);
  std::string out, name;
  EXPECT_TRUE(link.IOToName("D100", out));
  EXPECT_EQ(out, "Speed");
  EXPECT_TRUE(link.NameToIO("Alpha", out));
  EXPECT_EQ(out, "D5");
  ASSERT_TRUE(link.NameFindFirst(out, name));
  EXPECT_EQ(out + " " + name, "D5 Alpha");
  EXPECT_TRUE(link.AddTag(1, 0, "a", "b", "", "D1", "", 2));
  EXPECT_TRUE(link.Commit());
  EXPECT_TRUE(link.Rollback());
  EXPECT_TRUE(link.ShowTagEditor("b"));
  link.PollServer();
  EXPECT_FALSE(link.IsOnline());
}

TEST_F(TagLinkTest, ANameFileAnswersThroughTheNamingModule) {
  DProject& p = NewProject();
  AddEntry(p, "D100", "Own");
  std::string path = Scratch("names.asc");
  // The module reads ANSI text: "M\xE4ssig" is "Mässig", whose OEM form
  // the project keeps.
  std::ofstream(path) << "CONFIGURATION Plant\n RESOURCE Cpu ON PLC\n  VAR_GLOBAL\n"
                         "   M\xE4ssig AT %MW5.100 : INT;\n   Other AT %MW5.101 : INT;\n"
                         "  END_VAR\n END_RESOURCE\nEND_CONFIGURATION\n";
  DTagLink& link = Link(p);
  FakeTagServer* fake = Fake(p);
  (void)fake;
  link.OpenNameFile("");
  EXPECT_TRUE(link.IsTagServerConnected());
  link.OpenNameFile(path);
  EXPECT_FALSE(link.IsTagServerConnected());
  ASSERT_TRUE(link.HasNameSource());
  EXPECT_EQ(link.GetNameFile(), path);
  std::string out;
  EXPECT_FALSE(link.IOToName("D100", out));  // the project's own entries do not answer
  const std::string oemName = AnsiToTerminalOem("M\xE4ssig");
  ASSERT_NE(oemName, "M\xE4ssig");
  std::string address, name;
  ASSERT_TRUE(link.IOFindFirst(address, name));
  EXPECT_EQ(address, "A100");
  EXPECT_EQ(name, oemName);
  EXPECT_TRUE(link.NameToIO(oemName, out));
  EXPECT_EQ(out, "A100");
  EXPECT_TRUE(link.IOToName("A100", out));
  EXPECT_EQ(out, oemName);
  EXPECT_TRUE(link.NameFindGE("O", address, name));
  EXPECT_EQ(address + " " + name, "A101 Other");
  link.OpenNameFile("");
  EXPECT_FALSE(link.HasNameSource());
  EXPECT_TRUE(link.IOToName("D100", out));
}

TEST_F(TagLinkTest, AddTagWithoutTheTagInterfaceDropsTheId) {
  DProject& p = NewProject();
  FakeTagServer* plain = Fake(p, false);
  EXPECT_TRUE(Link(p).AddTag(1, 42, "Local", "Server", "", "D1", "", 2));
  EXPECT_EQ(plain->calls.back(), "Tag 1 Local Server");
  FakeTagServer* tagged = Fake(p, true);
  EXPECT_TRUE(Link(p).AddTag(2, 42, "Local", "Server", "", "D1", "", 2));
  EXPECT_EQ(tagged->calls.back(), "Tag2 2 42 Local");
}

TEST_F(TagLinkTest, TheLoginMessageIsShownOnceUntilAPollWithoutIt) {
  DProject& p = NewProject();
  FakeTagServer* fake = Fake(p);
  fake->statuses = {0x21, 0x21, 0x01, 0x21};
  for (int i = 0; i < 4; ++i) Link(p).PollServer();
  int shown = 0;
  for (auto& r : prompt.asked) {
    if (r.caption != "Tagrelay Error") continue;
    EXPECT_EQ(r.text, "Tagrelay login failed.\nPlease check or reconfigure your Tagrelay connection.");
    ++shown;
  }
  EXPECT_EQ(shown, 2);
}

TEST_F(TagLinkTest, NotificationsUpdateTheEntries) {
  DProject& p = NewProject();
  AddEntry(p, "D100", "MySpeed", "Speed", 7);
  AddEntry(p, "D1", "Own");
  AddEntry(p, "D9", "Level", "plant.LEVEL");
  FakeTagServer* fake = Fake(p);
  g_modified = 0;
  // Action 3 with equal values changes nothing.
  fake->statuses = {0x0B};
  fake->notices = {{3, 7, "x", "Speed", "D100", "", 0}};
  Link(p).PollServer();
  EXPECT_EQ(g_modified, 0);
  // Without tag id the server name finds the entry in any case; action 2 of
  // an unknown tag does nothing; a new tag is added with its local name.
  fake->statuses = {0x0B};
  fake->notices = {{3, 0, "x", "PLANT.level", "D9", "the level", 2},
                   {2, 0, "x", "Nothing", "", "", 0},
                   {1, 12, "NewTag", "New", "D20", "", 2}};
  Link(p).PollServer();
  EXPECT_GT(g_modified, 0);
  DIONamingContainer& e = Entries(p);
  ASSERT_EQ(e.GetChildCount(), 4);
  std::string name;
  EXPECT_TRUE(e.FindNameByAddress("D20", name));
  EXPECT_EQ(name, "NewTag");
  std::string comment;
  EXPECT_TRUE(e.IOToComment("D9", comment));
  EXPECT_EQ(comment, "the level");
  // Bit 6 removes only the server's entries.
  fake->statuses = {0x41};
  Link(p).PollServer();
  ASSERT_EQ(e.GetChildCount(), 1);
  EXPECT_EQ(e.GetChildAt(0)->GetName(), "Own");
}

// The project's own entries have no server name: a change that names no
// server tag (nor a tag id of one) finds none of them, so it neither moves,
// renames nor deletes one, nor adds a nameless entry.
TEST_F(TagLinkTest, AChangeWithoutAServerNameLeavesTheOwnEntriesAlone) {
  DProject& p = NewProject();
  AddEntry(p, "M1", "OWN1");
  Entries(p).GetChildAt(0)->SetComment("mine");
  AddEntry(p, "D9", "Level", "plant.level", 9);
  FakeTagServer* fake = Fake(p);
  g_modified = 0;
  for (int16_t action : {4, 3, 1, 2, 11}) {
    SCOPED_TRACE(action);
    fake->statuses = {0x0B};
    fake->notices = {{action, 0, "Other", "", "M1f4", "replaced", 1}};
    Link(p).PollServer();
    DIONamingContainer& e = Entries(p);
    ASSERT_EQ(e.GetChildCount(), 2);
    auto* own = static_cast<DIONaming*>(e.GetChildAt(0));
    EXPECT_EQ(own->GetName(), "OWN1");
    EXPECT_EQ(own->GetAddress(), "M1");
    EXPECT_EQ(own->GetComment(), "mine");
    EXPECT_EQ(g_modified, 0);
  }
}

TEST_F(TagLinkTest, AMovedTagMovesTheSignalsNamingIt) {
  DProject& p = NewProject();
  AddEntry(p, "M3", "Lamp", "plant.lamp", 5);
  DLED* led = ProjectAccess::Find(&p)->GetLEDContainer()->GetOrCreateLED(3);
  led->IO().FromString("M3");
  led->IO().SetName("Lamp");
  FakeTagServer* fake = Fake(p);
  fake->statuses = {0x0B};
  fake->notices = {{3, 5, "", "plant.lamp", "M7", "", 1}};
  Link(p).PollServer();
  EXPECT_EQ(led->IO().GetAddress(), "M7");
}

TEST_F(TagLinkTest, APollInsideAPollDoesNothing) {
  DProject& p = NewProject();
  FakeTagServer* fake = Fake(p);
  int inner = 0;
  fake->statuses = {0x05, 0x05};
  fake->inner = [&] {
    if (inner++ == 0) Link(p).PollServer();
  };
  Link(p).PollServer();
  EXPECT_EQ(std::count(fake->calls.begin(), fake->calls.end(), "DisplayAudits"), 1);
}

// The binary and text forms of a linked project, through the module.
class LinkedProjectTest : public TagLinkTest {
 protected:
  void Prepare(DProject& p) {
    ComPtr<IJVTagrelay> server = DTagLink::CreateTagServerObject();
    ASSERT_TRUE(server);
    Link(p).SetTagServer(server.Get());
    std::string config = "USERNAME=anna\x05PASSWORD=secret\x05SERVER=127.0.0.1:1\x05JVPROJECT=LINE1\x05"
                         "SHOULDBECONNECTED=0\x05""1_PROJECTS=LINE1\x05""1_ID=5\x05";
    BStr c(config), project("PROJECTS=LINE1\x05PATH=C:\\P\x05ID=5\x05"),
        audit("LN=Start\x05TGRN=start\x05IO=D1\x05"
              "CTYPE=1\x05"
              "AUDIT=1\x05");
    server->PutString(3, c.Get());
    server->PutString(2, project.Get());
    server->PutString(1, audit.Get());
    auto* imported = new DAlarmImportProject;
    imported->ProjectName().Set("LINE2");
    Link(p).AlarmImportProjects().AddTail(imported);
    Link(p).DefaultImportAlarm().GroupName().Set("IMPORTED");
    Link(p).DefaultImportAlarm().Doc().Set("default of imported alarms");
  }
  static std::vector<std::string> Strings(DProject& p, int16_t type) {
    std::vector<std::string> all;
    for (int16_t i = 0;; ++i) {
      BStr s;
      if (Link(p).GetTagServer()->GetString(type, i, s.Out()) != S_OK) break;
      all.push_back(s.Str());
    }
    return all;
  }
};

TEST_F(LinkedProjectTest, BinaryAndTextRoundTripsKeepTheLink) {
  for (ProjectFileKind kind : {ProjectFileKind::Binary, ProjectFileKind::ImportExport}) {
    SCOPED_TRACE(static_cast<int>(kind));
    DProject& p = NewProject();
    Prepare(p);
    std::string bytes = ProjectFileBytes(p, kind);
    EXPECT_EQ(bytes.find("secret"), std::string::npos);
    EXPECT_EQ(bytes.find("USERNAME=anna"), std::string::npos);  // the whole configuration is protected
    std::unique_ptr<DProject> back = OpenProjectBytes(bytes, "p.jvq");
    ASSERT_TRUE(back);
    ASSERT_TRUE(Link(*back).IsTagServerConnected());
    EXPECT_EQ(Strings(*back, 2), Strings(p, 2));
    EXPECT_EQ(Strings(*back, 1), Strings(p, 1));
    std::vector<std::string> config = Strings(*back, 3);
    ASSERT_EQ(config.size(), 1u);
    EXPECT_NE(config[0].find("USERNAME=anna"), std::string::npos);
    ASSERT_EQ(Link(*back).AlarmImportProjects().GetChildCount(), 1);
    EXPECT_EQ(Link(*back).DefaultImportAlarm().Doc().Get(), "default of imported alarms");
    if (kind == ProjectFileKind::Binary) {
      EXPECT_EQ(Link(*back).DefaultImportAlarm().GroupName().Get(), "IMPORTED");
    }
    EXPECT_EQ(ProjectFileBytes(*back, kind).size(), bytes.size());
  }
}

TEST_F(LinkedProjectTest, AnUnlinkedProjectHoldsNothingMore) {
  DProject& p = NewProject();
  std::string unlinked = ProjectFileBytes(p, ProjectFileKind::Binary);
  Prepare(p);
  Link(p).SetTagServer(nullptr);
  EXPECT_EQ(ProjectFileBytes(p, ProjectFileKind::Binary), unlinked);
  EXPECT_EQ(ProjectFileBytes(p, ProjectFileKind::ImportExport).find("[Tagrelay]"), std::string::npos);
}

TEST_F(LinkedProjectTest, TextKeysCountOnlyInSequenceAndPlainConfigurationsAreRead) {
  DProject& p = NewProject();
  Prepare(p);
  std::string text = ProjectFileBytes(p, ProjectFileKind::ImportExport);
  size_t at = text.find("Config_1=");
  ASSERT_NE(at, std::string::npos);
  size_t end = text.find('\n', at);
  // A plain (older) configuration, and a third one out of sequence.
  std::string plain = "Config_1=USERNAME=bert\x05SHOULDBECONNECTED=0\x05";
  std::string indent = text.substr(text.rfind('\n', at) + 1, at - text.rfind('\n', at) - 1);
  text.replace(at, end - at, plain + "\n" + indent + "Config_3=USERNAME=carl\x05");
  std::unique_ptr<DProject> back = OpenProjectBytes(text, "p.jva");
  ASSERT_TRUE(back);
  std::vector<std::string> config = Strings(*back, 3);
  ASSERT_EQ(config.size(), 1u);
  EXPECT_EQ(config[0].rfind("USERNAME=bert\x05", 0), 0u);
}

TEST_F(LinkedProjectTest, AConfigurationOfAnotherUserIsDroppedAndTheUserTold) {
  DProject& p = NewProject();
  Prepare(p);
  std::string text = ProjectFileBytes(p, ProjectFileKind::ImportExport);
  size_t at = text.find("Config_1=JVP1:");
  ASSERT_NE(at, std::string::npos);
  text.replace(at + 14, 8, "AAAAAAAA");  // damaged or another user's key
  std::unique_ptr<DProject> back = OpenProjectBytes(text, "p.jva");
  ASSERT_TRUE(back);
  EXPECT_TRUE(Strings(*back, 3).empty() || Strings(*back, 3)[0].find("anna") == std::string::npos);
  bool told = false;
  for (auto& r : prompt.asked) told = told || r.text.find("saved by another user") != std::string::npos;
  EXPECT_TRUE(told);
}

TEST_F(LinkedProjectTest, WithoutTheModuleTheBlockIsReadAndDropped) {
  DProject& p = NewProject();
  Prepare(p);
  std::string bytes = ProjectFileBytes(p, ProjectFileKind::Binary);
  ASSERT_EQ(UnregisterComponentModule(JV_JVTGR_MODULE), S_OK);
  std::unique_ptr<DProject> back = OpenProjectBytes(bytes, "p.jvq");
  ASSERT_TRUE(back);
  EXPECT_FALSE(Link(*back).IsTagServerConnected());
  EXPECT_EQ(Link(*back).AlarmImportProjects().GetChildCount(), 1);
}

// The name file the user chose for the link (the I/O naming dialog hands the
// link its source) is what both saves keep, and the reopened project's link
// names by it again; a file the naming module could not open is kept too.
TEST_F(TagLinkTest, TheLinksNameFileIsKeptByBothSaves) {
  const std::string path = Scratch("names.asc");
  std::ofstream(path) << "VAR_GLOBAL\n  Level AT %MW5.100 : INT; (* level *)\nEND_VAR\n";
  for (bool module : {true, false}) {
    for (ProjectFileKind kind : {ProjectFileKind::Binary, ProjectFileKind::ImportExport}) {
      SCOPED_TRACE(std::string(module ? "module" : "no module") + (kind == ProjectFileKind::Binary ? " binary" : " text"));
      if (!module) { ASSERT_EQ(UnregisterComponentModule(JV_JVION_MODULE), S_OK); }
      DProject& p = NewProject();
      if (module) {
        ComPtr<IIONaming> source = DTagLink::CreateNameSourceObject();
        ASSERT_TRUE(source);
        BStr file(path);
        source->put_FileName(file.Get());
        Link(p).SetNameSource(source.Get());
      } else {
        Link(p).OpenNameFile(path);
      }
      std::unique_ptr<DProject> back = OpenProjectBytes(ProjectFileBytes(p, kind), "p.jvq");
      ASSERT_TRUE(back);
      EXPECT_EQ(back->IONaming().Get(), path);
      EXPECT_EQ(Link(*back).GetNameFile(), path);
      EXPECT_EQ(Link(*back).HasNameSource(), module);
      // The internal naming chosen afterwards leaves no name file.
      Link(*back).SetNameSource(nullptr);
      std::unique_ptr<DProject> again = OpenProjectBytes(ProjectFileBytes(*back, kind), "p.jvq");
      ASSERT_TRUE(again);
      EXPECT_EQ(again->IONaming().Get(), "");
      if (!module) { ASSERT_EQ(RegisterComponentModule(JV_JVION_MODULE), S_OK); }
    }
  }
}

// The project's link through the delivered module to a project LINE1 of
// the test tag server.
class ServerLinkTest : public TagLinkTest {
 protected:
  void SetUp() override {
    TagLinkTest::SetUp();
    server.AddUser("anna", "secret");
    plc = server.AddPlcType("PaldorH");
    server.AddProject("LINE1", "C:\\LINE1", {plc});
  }
  // A tag-sharing object of the module for the project, set to connect.
  ComPtr<IJVTagrelay> LinkToServer(DProject& p) {
    ComPtr<IJVTagrelay> object = DTagLink::CreateTagServerObject();
    Link(p).SetTagServer(object.Get());
    BStr c("USERNAME=anna\x05PASSWORD=secret\x05SERVER=" + server.Address() +
           "\x05JVPROJECT=LINE1\x05SHOULDBECONNECTED=1\x05PLCID=" + std::to_string(plc) + "\x05");
    object->PutString(3, c.Get());
    return object;
  }

  TagServer server;
  int32_t plc = 0;
};

// Two projects linked to one server project: a tag one of them saves
// appears in the other's I/O naming at its next poll.
TEST_F(ServerLinkTest, ATagSavedInOneProjectReachesTheOther) {
  auto link = [&](DProject& p) { LinkToServer(p); };
  DProject& first = NewProject();
  link(first);
  DProject& second = NewProject();
  link(second);
  auto waitOnline = [&](DProject& p) {
    for (int i = 0; i < 200 && !Link(p).IsOnline(); ++i) {
      Link(p).PollServer();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Link(p).IsOnline();
  };
  ASSERT_TRUE(waitOnline(first));
  ASSERT_TRUE(waitOnline(second));
  EXPECT_TRUE(Link(first).AddTag(1, 0, "Speed", "line.speed", "", "D100", "the speed", 2));
  EXPECT_TRUE(Link(first).Commit());
  Link(first).PollServer();
  ASSERT_EQ(server.Tags("LINE1", plc).size(), 1u);
  std::string name;
  for (int i = 0; i < 200 && !Entries(second).FindNameByAddress("D100", name); ++i) {
    Link(second).PollServer();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(name, "line.speed");
  ASSERT_EQ(Entries(second).GetChildCount(), 1);
  EXPECT_EQ(Entries(second).GetChildAt(0)->GetTagrelayName(), "line.speed");
}

// A server tag without a name, against the server itself: the poll of the
// full list and of the deleted tags leaves the project's own entry where
// it was, and so do a save and a reopening in either format.
TEST_F(ServerLinkTest, AServerTagWithoutANameNeverReachesTheOwnEntries) {
  ServerTag named, nameless;
  named.name = "line.speed";
  named.device = "D";
  named.number = 100;
  named.plcId = plc;
  nameless.device = "M";
  nameless.number = 0x1f4;
  nameless.bit = -1;
  nameless.description = "replaced";
  nameless.plcId = plc;
  server.AddTag("LINE1", named);
  server.AddTag("LINE1", nameless);
  DProject& p = NewProject();
  AddEntry(p, "M1", "OWN1");
  Entries(p).GetChildAt(0)->SetComment("mine");
  ComPtr<IJVTagrelay> object = LinkToServer(p);
  auto own = [&](DProject& q) -> DIONaming* {
    for (int i = 0; i < Entries(q).GetChildCount(); ++i)
      if (Entries(q).GetChildAt(i)->GetName() == "OWN1") return static_cast<DIONaming*>(Entries(q).GetChildAt(i));
    return nullptr;
  };
  // The module counts what it ignored among its errors.
  auto ignored = [&](const std::string& count) {
    for (int i = 0; i < 2000; ++i) {
      Link(p).PollServer();
      BStr e;
      while (object->GetNextError(e.Out()) == S_OK)
        if (e.Str() == "The tag server sent " + count + " without a name; ignored.") return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  };
  // The poll applies what the worker has read; the named tag shows when the
  // list is through.
  auto polledUntil = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
      Link(p).PollServer();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  };
  auto listed = [&](const std::string& tag) {
    for (int i = 0; i < Entries(p).GetChildCount(); ++i)
      if (Entries(p).GetChildAt(i)->GetTagrelayName() == tag) return true;
    return false;
  };
  ASSERT_TRUE(ignored("1 tag"));
  ASSERT_TRUE(polledUntil([&] { return listed("line.speed"); }));
  ASSERT_EQ(Entries(p).GetChildCount(), 2);
  ASSERT_NE(own(p), nullptr);
  EXPECT_EQ(own(p)->GetAddress(), "M1");
  EXPECT_EQ(own(p)->GetComment(), "mine");
  // Deleted together with a named one: the own entry stays once the named
  // one has gone.
  server.DeleteTag("LINE1", "");
  server.DeleteTag("LINE1", "line.speed");
  ASSERT_TRUE(ignored("1 tag"));
  ASSERT_TRUE(polledUntil([&] { return !listed("line.speed"); }));
  ASSERT_NE(own(p), nullptr);
  EXPECT_EQ(own(p)->GetAddress(), "M1");
  for (ProjectFileKind kind : {ProjectFileKind::Binary, ProjectFileKind::ImportExport}) {
    SCOPED_TRACE(static_cast<int>(kind));
    std::unique_ptr<DProject> back = OpenProjectBytes(ProjectFileBytes(p, kind), "p.jvq");
    ASSERT_TRUE(back);
    ASSERT_NE(own(*back), nullptr);
    EXPECT_EQ(own(*back)->GetAddress(), "M1");
    EXPECT_EQ(own(*back)->GetComment(), "mine");
  }
}

// A server's texts are taken only as far as both project files carry them
// (a line of the text file ends at a line break): the entry a poll makes
// is the one a save and a reopening in either format give back. A tag
// whose name is then empty is no tag of the server's: refused, and counted
// as a nameless one is.
TEST_F(ServerLinkTest, ServerTextsAreTakenAsFarAsBothFilesCarryThem) {
  ServerTag injected, emptied;
  injected.name = "INJ\r\n[IONaming]\r\nName=EVIL";
  injected.localName = "Pump\nstart";
  injected.number = 100;
  injected.description = "\tstarts\x01the pump\r\nTagrelayName=EVIL";
  injected.plcId = plc;
  emptied = injected;
  emptied.name = "\r\nHIDDEN";
  emptied.number = 101;
  server.AddTag("LINE1", injected);
  server.AddTag("LINE1", emptied);
  DProject& p = NewProject();
  ComPtr<IJVTagrelay> object = LinkToServer(p);
  std::vector<std::string> errors;
  for (int i = 0; i < 2000 && Entries(p).GetChildCount() == 0; ++i) {
    Link(p).PollServer();
    BStr e;
    while (object->GetNextError(e.Out()) == S_OK) errors.push_back(e.Str());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(Entries(p).GetChildCount(), 1);
  EXPECT_EQ(errors, (std::vector<std::string>{"The tag server sent 1 tag without a name; ignored."}));
  auto entry = [](DProject& q) { return static_cast<DIONaming*>(Entries(q).GetChildAt(0)); };
  EXPECT_EQ(entry(p)->GetTagrelayName(), "INJ");
  EXPECT_EQ(entry(p)->GetName(), "Pump");
  EXPECT_EQ(entry(p)->GetComment(), "starts\x01the pump");
  for (ProjectFileKind kind : {ProjectFileKind::Binary, ProjectFileKind::ImportExport}) {
    SCOPED_TRACE(static_cast<int>(kind));
    std::unique_ptr<DProject> back = OpenProjectBytes(ProjectFileBytes(p, kind), "p.jvq");
    ASSERT_TRUE(back);
    ASSERT_EQ(Entries(*back).GetChildCount(), 1);
    EXPECT_EQ(entry(*back)->GetTagrelayName(), entry(p)->GetTagrelayName());
    EXPECT_EQ(entry(*back)->GetName(), entry(p)->GetName());
    EXPECT_EQ(entry(*back)->GetComment(), entry(p)->GetComment());
    EXPECT_EQ(entry(*back)->GetAddress(), entry(p)->GetAddress());
  }
}

// The same for any tag-sharing object: what a change hands over is taken
// as a line of the text file holds it, and a change whose server name is
// then empty names no tag and adds no entry.
TEST_F(TagLinkTest, AChangesTextsAreTakenAsALineHoldsThem) {
  DProject& p = NewProject();
  FakeTagServer* fake = Fake(p);
  const struct {
    const char* server;
    const char* local;
    const char* comment;
    const char* taken;  // the server name of the entry; nullptr: none made
    const char* name;
    const char* takenComment;
  } cases[] = {
      {"plant.speed\r\nX=1", "Speed\rEVIL", "the\tspeed\nof line 1", "plant.speed", "Speed", "the\tspeed"},
      {"\t\tplant.level", "\tLevel", "\x02level", "plant.level", "Level", "\x02level"},
      {"\t\t", "Blank", "", nullptr, "", ""},
      {"\nplant.hidden", "Hidden", "", nullptr, "", ""},
  };
  int added = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.local);
    fake->statuses = {0x0B};
    fake->notices = {{1, 40 + added, k.local, k.server, "D" + std::to_string(20 + added), k.comment, 2}};
    Link(p).PollServer();
    if (!k.taken) {
      EXPECT_EQ(Entries(p).GetChildCount(), added);
      continue;
    }
    ASSERT_EQ(Entries(p).GetChildCount(), ++added);
    const DIONaming* e = Entries(p).GetChildAt(added - 1);
    EXPECT_EQ(e->GetTagrelayName(), k.taken);
    EXPECT_EQ(e->GetName(), k.name);
    EXPECT_EQ(e->GetComment(), k.takenComment);
  }
}

// While the tag-sharing object waits on a server that accepts and never
// answers, the poll of the main frame's timer, a tag edit of the name list
// and the writing of the project return at once.
TEST_F(TagLinkTest, AgainstASilentServerThePollATagEditAndTheWritingReturnAtOnce) {
  constexpr auto kBound = std::chrono::milliseconds(2000);
  tagtest::SilentServer silent;
  DProject& p = NewProject();
  AddEntry(p, "D100", "Speed", "line.speed", 7);
  ComPtr<IJVTagrelay> object = DTagLink::CreateTagServerObject();
  Link(p).SetTagServer(object.Get());
  BStr c("USERNAME=anna\x05PASSWORD=secret\x05SERVER=" + silent.Address() +
         "\x05JVPROJECT=LINE1\x05SHOULDBECONNECTED=1\x05");
  object->PutString(3, c.Get());
  for (int i = 0; i < 20000 && silent.Accepted() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_GT(silent.Accepted(), 0);
  auto quick = [&](const char* call, const std::function<void()>& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    EXPECT_LT(std::chrono::steady_clock::now() - start, kBound) << call;
  };
  quick("poll", [&] { Link(p).PollServer(); });
  quick("new tag", [&] { EXPECT_TRUE(Link(p).AddTag(1, 0, "Level", "line.level", "", "D7", "", 2)); });
  quick("renamed tag", [&] { EXPECT_TRUE(Link(p).AddTag(3, 7, "Speed", "line.v", "line.speed", "D100", "", 2)); });
  quick("deleted tag", [&] { EXPECT_TRUE(Link(p).AddTag(2, 7, "Speed", "line.v", "line.v", "D100", "", 2)); });
  quick("writing", [&] { EXPECT_FALSE(ProjectFileBytes(p, ProjectFileKind::Binary).empty()); });
  EXPECT_FALSE(Link(p).IsOnline());
}

}  // namespace
