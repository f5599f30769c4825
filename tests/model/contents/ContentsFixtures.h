#pragma once
// Fakes and the fixture of the project-contents tests: a codec whose answers
// the test sets (and that carries the list items' rules interfaces), a
// terminal model with settable ranges and counts, a project that hands out
// its members through ProjectAccess, and a block as the containers see it.
// Records are checked against the recording frame of tests/support.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "codec/RecordCodec.h"
#include "comm/TransferFrame.h"
#include "support/RecordingFrame.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ContentsTypes.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/ListItemRules.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DContainer.h"
#include "model/core/ErrorText.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/SmallUtilities.h"
#include "model/core/TextFileContext.h"
#include "platform/Archive.h"
#include "platform/Clock.h"
#include "platform/UserPrompt.h"
#include "support/MinimalTerminal.h"
#include "support/ModelTestState.h"
#include "terminal/models/TerminalModel.h"

namespace contentstest {

// A codec whose answers the test sets per keyword, with the rules of every
// list item.
class FakeCodec : public RecordCodec,
                  public DAlarmCodecRules,
                  public DAlarmGroupCodecRules,
                  public DPasswordCodecRules,
                  public DTimeChannelCodecRules {
 public:
  explicit FakeCodec(TerminalModel& owner) : RecordCodec(owner) {}
  bool Write(TransferFrame& f, DBase& o) const override { return write ? write(f, o) : true; }
  bool Read(TransferFrame& f, DBase& o) const override { return read ? read(f, o) : false; }
  int GetRecordSize(const DBase& o) const override { return recordSize; }
  bool IsPropertyActive(const Property& p) const override { return inactive.count(p.GetKey()) == 0; }
  int CheckPropertyValue(const Property& p) const override {
    auto it = checks.find(p.GetKey());
    return it == checks.end() ? 0 : it->second(p);
  }
  int ValidateObject(DBase& o, Property** failing) const override {
    return validate ? validate(o, failing) : 0;
  }
  void SetDefaults(DBase& o) const override {
    if (defaults) defaults(o);
  }
  // The list items' rules.
  int GetMaxTextLength() const override { return maxTextLength; }
  bool AcceptsDynamicField(int typeId) const override { return dynamicFields; }
  int GetNumberFieldLimit() const override { return 3; }
  int GetMaxGroupCount() const override { return maxGroups; }
  int GetMaxNameLength() const override { return 8; }
  int GetLevelCount() const override { return 8; }
  int GetMaxPasswordLength() const override { return 8; }
  int GetMaxConfirmTextLength() const override { return 20; }

  int recordSize = 0;
  int maxTextLength = 20;
  bool dynamicFields = true;
  int maxGroups = 4;
  std::map<std::string, bool> inactive;
  std::map<std::string, std::function<int(const Property&)>> checks;
  std::function<bool(TransferFrame&, DBase&)> write;
  std::function<bool(TransferFrame&, DBase&)> read;
  std::function<int(DBase&, Property**)> validate;
  std::function<void(DBase&)> defaults;
};

// A terminal model with the codecs, ranges and counts a test gives it.
class FakeTerminal : public testsupport::MinimalTerminal {
 public:
  std::string GetFamilyName() const override { return family; }
  bool IsColorTerminal() const override { return color; }
  int GetHighestColor() override { return color ? 15 : 1; }
  std::string GetFullName() const override { return fullName; }
  int GetMaxBlocks() const override { return maxBlocks; }
  bool IsGraphicSystemBlock(int n) const override { return graphicSystem.count(n) != 0; }
  // The initialisers record the block they were given, with the number of
  // the initialiser (1 alarm block, 2 system monitor, 3 alarm text block).
  bool InitAlarmBlock(DBlock& b) override { return Record(b, 1); }
  bool InitSystemMonitorBlock(DBlock& b) override { return Record(b, 2); }
  bool InitAlarmTextBlock(DBlock& b) override { return Record(b, 3); }

  // The codec of a type id (made on first use).
  FakeCodec& CodecFor(int typeId) { return CodecAt(GetterForType(typeId)); }
  FakeCodec& CodecAt(CodecGetter getter) {
    auto& c = codecs[getter];
    if (!c) c = std::make_unique<FakeCodec>(*this);
    return *c;
  }
  void DropCodec(int typeId) { codecs.erase(GetterForType(typeId)); }
#define JV_FAKE_GETTER(name) \
  RecordCodec* Get##name() override { return Lookup(CodecGetter::name); }
  JV_TERMINAL_CODEC_GETTERS(JV_FAKE_GETTER)
#undef JV_FAKE_GETTER

  void SetKeyRange(int first, int count) { keyRange_ = std::make_unique<NumberRange>(first, count); }
  void SetExtendedKeyRange(int first, int count) { plcKeyRange_ = std::make_unique<NumberRange>(first, count); }
  void SetLEDCount(unsigned count) { ledSet_ = std::make_unique<TerminalCount>(count); }
  void SetScreen(int width, int height) {
    screenInfo_ = std::make_unique<TerminalScreenInfo>(2, 40, 16, 1, width, height, color ? 16 : 2);
  }

  std::string family = "TEST";
  std::string fullName = "Test terminal";
  bool color = false;
  int maxBlocks = -1;
  std::set<int> graphicSystem;
  std::vector<std::pair<DBlock*, int>> initialised;
  std::map<CodecGetter, std::unique_ptr<FakeCodec>> codecs;

 private:
  bool Record(DBlock& b, int which) {
    initialised.emplace_back(&b, which);
    return true;
  }
  RecordCodec* Lookup(CodecGetter g) {
    auto it = codecs.find(g);
    return it == codecs.end() ? nullptr : it->second.get();
  }
};

// A project as the accessors see it: its members are owned children.
class FakeProject : public DContainer, public ProjectAccess {
 public:
  // The pointer is only a key of the access registry, never dereferenced.
  FakeProject() : ProjectAccess(reinterpret_cast<DProject*>(this)) {}
  int GetTypeId() const override { return 11; }
  bool AcceptsChildType(int) const override { return true; }

  bool CreateMembers() override {
    ++membersCreated;
    return true;
  }
  TerminalModel* GetTerminal() override { return terminal; }
  TerminalModel* SwapTerminal(TerminalModel* t) override {
    TerminalModel* previous = terminal;
    terminal = t;
    return previous;
  }
  DPLCDriver* GetDriver() override { return driver; }
  IONameSource* GetTagLink() override { return nullptr; }
  DefaultColorTable* GetColorTable() override { return nullptr; }
  DSetup* GetSetup() override { return nullptr; }
  DSetupSystemSignals* GetSetupSystemSignals() override { return nullptr; }
  DSetupIndex* GetSetupIndex() override { return nullptr; }
  DSetupClock* GetSetupClock() override { return nullptr; }
  DSetupCountry* GetSetupCountry() override { return nullptr; }
  DSetupOnline* GetSetupOnline() override { return nullptr; }
  DSetupAlarm* GetSetupAlarm() override { return nullptr; }
  DSetupUI* GetSetupUI() override { return nullptr; }
  DSetupNetServices* GetNetServices() override { return netServices; }
  DSetupNetConnections* GetNetConnections() override { return nullptr; }
  DSetupNetAccounts* GetNetAccounts() override { return nullptr; }
  DSetupExpansionPorts* GetExpansionPorts() override { return nullptr; }
  DSetupPrinter* GetSetupPrinter() override { return nullptr; }
  DSetupDataBuffert* GetSetupDataBuffert() override { return nullptr; }
  DSetupDisk* GetSetupDisk() override { return nullptr; }
  DBlockContainer* GetBlockContainer() override { return blocks; }
  DAlarmContainer* GetAlarmContainer() override { return alarms; }
  DAlarmGroupContainer* GetAlarmGroupContainer() override { return alarmGroups; }
  DPassword* GetPassword() override { return password; }
  DTimeChContainer* GetTimeChContainer() override { return timeChannels; }
  DKeyContainer* GetKeyContainer() override { return keys; }
  DLEDContainer* GetLEDContainer() override { return leds; }
  DSymbolContainer* GetSymbolContainer() override { return nullptr; }
  DTextStripContainer* GetTextStripContainer() override { return nullptr; }
  DTextLibrary* GetTextLibrary() override { return textLibrary; }
  bool GetClockFormats(std::string& date, std::string& time) override {
    date = dateFormat;
    time = timeFormat;
    return hasClock;
  }
  int32_t GetDefaultVNTPStation() override { return defaultStation; }
  bool GetVNTPClient(VNTPClientInfo& info) override {
    if (!hasClient) return false;
    info = client;
    return true;
  }
  int32_t GetPLCPortSetting() override { return plcPort; }

  DProject* Handle() { return GetProject(); }

  // Adds a member as a child and remembers it.
  template <class T>
  T* Own(T* member) {
    AddTail(member);
    return member;
  }

  TerminalModel* terminal = nullptr;
  DPLCDriver* driver = nullptr;
  DBlockContainer* blocks = nullptr;
  DAlarmContainer* alarms = nullptr;
  DAlarmGroupContainer* alarmGroups = nullptr;
  DPassword* password = nullptr;
  DTimeChContainer* timeChannels = nullptr;
  DKeyContainer* keys = nullptr;
  DLEDContainer* leds = nullptr;
  // Any non-null pointer stands for "the setup has network services".
  DSetupNetServices* netServices = nullptr;
  int32_t defaultStation = 0;
  bool hasClient = false;
  VNTPClientInfo client;
  int32_t plcPort = 2;
  int membersCreated = 0;
  DTextLibrary* textLibrary = nullptr;
  bool hasClock = false;
  std::string dateFormat, timeFormat;
};

// A block as the containers see it: a data object of a block type with a
// `No`, a `Name`, an `IODisplay` and a key list of its own.
inline const PropertyDesc kBlockNo{.key = "No"};
inline const PropertyDesc kBlockName{.key = "Name"};
inline const PropertyDesc kBlockIODisplay{.key = "IODisplay"};
class FakeBlock : public DataLevel<FakeBlock, DContainer> {
 public:
  explicit FakeBlock(uint32_t number = 0, int type = 5) : typeId(type) {
    m_No.Set(number);
    keys = new DKeyContainer;
    AddTail(keys);
  }
  int GetTypeId() const override { return typeId; }
  bool AcceptsChildType(int t) const override { return t == 18; }
  DBase* CreateSameType() const override { return new FakeBlock(0, typeId); }
  // A block's own record goes through its codec.
  bool SendRecord(TransferFrame& f) override { return DBase::SendRecord(f); }
  bool ReceiveRecord(TransferFrame& f) override { return DBase::ReceiveRecord(f); }
  static bool OwnPropertyWalker(DBase* o, int i, PropertyWalkerEntry& e) {
    static constexpr WalkerRow rows[] = {
        Prop<FakeBlock, &FakeBlock::m_No>(),
        Prop<FakeBlock, &FakeBlock::m_Name>(),
        Prop<FakeBlock, &FakeBlock::m_IODisplay>(),
    };
    return WalkRows(rows, o, i, e);
  }
  int typeId;
  UIntProperty m_No{kBlockNo};
  StringProperty m_Name{kBlockName};
  IOProperty m_IODisplay{kBlockIODisplay};
  DKeyContainer* keys;
};

using testsupport::RecordingPrompt;

// The fixture: registered classes, a manual clock, a recording prompt, a
// fixed context with the fake terminal and the fake project current.
class ContentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::Install(&clock);
    clock.SetDate({2026, 12, 16});
    RegisterModelCoreTypes();
    RegisterModelContentsTypes();
    project.terminal = &terminal;
    context.SetTerminal(&terminal);
    context.SetProject(project.Handle());
    testsupport::ResetDataModelModes();
    SetSizeTracking(true);
  }
  void TearDown() override {
    testsupport::ResetDataModelModes();
    SetConversionTerminal(nullptr);
    Clock::Install(nullptr);
  }

  // Text export of an object.
  static std::string Export(DBase& object) {
    TextFileContext w;
    w.OpenMemory();
    EXPECT_TRUE(object.ExportText(w));
    return w.TakeText();
  }
  // Text import of an object's section (the first line is its header).
  static void Import(DBase& object, const std::string& text) {
    DBase::ResetImportCache();
    TextFileContext r;
    r.OpenText(text);
    r.NextLine();
    r.NextLine();
    r.EnterSection();
    object.ImportText(r);
  }
  // The archive bytes of an object and the object read back from them (the
  // object is written as a top-level one, without its owner).
  static std::unique_ptr<DBase> ArchiveRoundTrip(DBase& object) {
    DBase* owner = object.GetOwner();
    object.SetOwner(nullptr);
    Archive w;
    w.WriteObject(&object);
    object.SetOwner(owner);
    Archive r(w.GetData());
    return std::unique_ptr<DBase>(r.ReadObjectAs<DBase>());
  }

  ManualClock clock;
  FakeTerminal terminal;
  FixedContext context;
  RecordingPrompt prompt;
  FakeProject project;
};

}  // namespace contentstest
