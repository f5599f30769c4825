#pragma once
// Small data classes and fakes that the data-model core tests share.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "codec/RecordCodec.h"
#include "model/core/CurrentContext.h"
#include "model/core/DContainer.h"
#include "model/core/DataLevel.h"
#include "model/core/DefaultColorTable.h"
#include "model/core/EnumProperty.h"
#include "model/core/ErrorText.h"
#include "model/core/IOProperty.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/Progress.h"
#include "platform/Clock.h"
#include "platform/UserPrompt.h"
#include "support/MinimalTerminal.h"
#include "support/ModelTestState.h"
#include "terminal/models/TerminalModel.h"

namespace coretest {

// A rules object whose answers the test sets per keyword.
class FakeCodec : public RecordCodec {
 public:
  explicit FakeCodec(TerminalModel& owner) : RecordCodec(owner) {}
  bool Write(TransferFrame&, DBase&) const override { return true; }
  bool Read(TransferFrame&, DBase&) const override { return true; }
  int GetRecordSize(const DBase&) const override { return recordSize; }
  bool IsPropertyActive(const Property& p) const override { return inactive.count(p.GetKey()) == 0; }
  int CheckPropertyValue(const Property& p) const override {
    auto it = checks.find(p.GetKey());
    return it == checks.end() ? 0 : it->second(p);
  }
  int recordSize = 0;
  std::map<std::string, bool> inactive;
  std::map<std::string, std::function<int(const Property&)>> checks;
};

// A terminal model that hands out fake codecs for chosen type ids.
class FakeTerminal : public testsupport::MinimalTerminal {
 public:
  int GetMemorySize() const override { return memory; }
  int GetMaxBlocks() const override { return maxBlocks; }
  bool IsColorTerminal() const override { return color; }
  int GetHighestColor() override { return 15; }

  // Every getter of the table answers the codec registered for its type id.
  FakeCodec& CodecFor(int typeId) {
    auto& c = codecs[typeId];
    if (!c) c = std::make_unique<FakeCodec>(*this);
    return *c;
  }
#define JV_FAKE_GETTER(name) \
  RecordCodec* Get##name() override { return Lookup(CodecGetter::name); }
  JV_TERMINAL_CODEC_GETTERS(JV_FAKE_GETTER)
#undef JV_FAKE_GETTER

  int memory = 65536;
  int maxBlocks = -1;
  bool color = false;
  std::map<int, std::unique_ptr<FakeCodec>> codecs;

 private:
  RecordCodec* Lookup(CodecGetter g) {
    for (auto& [type, codec] : codecs)
      if (GetterForType(type) == g) return codec.get();
    return nullptr;
  }
};

using testsupport::RecordingPrompt;

// A sink that counts what the reading reports and can stand for a pressed
// Cancel.
class CountingSink : public ProgressSink {
 public:
  CountingSink() { ProgressSink::Install(this); }
  ~CountingSink() override { ProgressSink::Install(nullptr); }
  void SetPosition(size_t position) override {
    position_ = position;
    ++reports;
  }
  size_t GetPosition() const override { return position_; }
  bool IsCancelled() const override { return cancelled; }
  void SetText(const std::string&) override {}
  int reports = 0;
  bool cancelled = false;

 private:
  size_t position_ = 0;
};

// Keyword descriptions of the sample classes. Sample type ids are those of
// real classes so that the type table names them; the samples are registered
// under them for the tests only.
inline const PropertyDesc kSampleName{.key = "Name", .keywordKind = kKindName, .ownerType = 6};
inline const PropertyDesc kSampleNo{.key = "No", .oldKey = "Number", .keywordKind = kKindNo};
inline const PropertyDesc kSampleValue{.key = "Value"};
inline const PropertyDesc kSampleGain{.key = "Gain", .keywordKind = kKindGain};
inline const PropertyDesc kSampleOn{.key = "On"};
inline const PropertyDesc kSampleColor{.key = "BgColor", .keywordKind = kKindBgColor};
inline const PropertyDesc kSampleLevel{.key = "Level"};
inline const PropertyDesc kSamplePattern{.key = "Pattern", .keywordKind = kKindPattern, .choices = &props::kPatternChoices};

// A simple object with one property of each common kind and an array member.
class Sample : public DataLevel<Sample, DBase> {
  JV_DECLARE_DATA_CLASS(Sample)
 public:
  Sample() = default;
  Sample(const Sample& o)
      : DataLevel(o), m_Name(o.m_Name), m_No(o.m_No), m_Value(o.m_Value), m_Gain(o.m_Gain), m_On(o.m_On),
        m_Pattern(o.m_Pattern) {
    for (int i = 0; i < 3; ++i) m_Color[i] = o.m_Color[i];
  }
  int GetTypeId() const override { return typeId; }
  DBase* CreateSameType() const override { return new Sample; }
  static bool OwnPropertyWalker(DBase* o, int i, PropertyWalkerEntry& e) {
    static constexpr WalkerRow rows[] = {
        Prop<Sample, &Sample::m_Name>(),
        Prop<Sample, &Sample::m_No>(),
        Prop<Sample, &Sample::m_Value>(),
        Prop<Sample, &Sample::m_Gain>(),
        Prop<Sample, &Sample::m_On>(),
        Prop<Sample, &Sample::m_Pattern>(),
        PropArray<Sample, &Sample::m_Color, 3>(),
    };
    return WalkRows(rows, o, i, e);
  }

  int typeId = 9;  // "LED"
  StringProperty m_Name{kSampleName};
  UIntProperty m_No{kSampleNo};
  IntProperty m_Value{kSampleValue};
  DoubleProperty m_Gain{kSampleGain, 1.0};
  BoolProperty m_On{kSampleOn};
  EnumProperty m_Pattern{kSamplePattern, 1};
  ColorProperty m_Color[3] = {ColorProperty(kSampleColor), ColorProperty(kSampleColor), ColorProperty(kSampleColor)};
};

// A container that accepts samples ("Alarms", type id 15).
class SampleList : public DContainer {
  JV_DECLARE_DATA_CLASS(SampleList)
 public:
  int GetTypeId() const override { return 15; }
  bool AcceptsChildType(int type) const override { return type == 9 || type == 15; }
  DBase* CreateSameType() const override { return new SampleList; }
};

// Registers the sample classes, installs a clock, a context with a fake
// terminal and a recording prompt, and resets the process-wide modes.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::Install(&clock);
    clock.SetDate({2026, 12, 16});
    RegisterModelCoreTypes();
    ClassRegistry::Register(&Sample::classInfo);
    ClassRegistry::Register(&SampleList::classInfo);
    TypeTableRegisterFactory(9, [] { return static_cast<DBase*>(new Sample); });
    TypeTableRegisterFactory(15, [] { return static_cast<DBase*>(new SampleList); });
    context.SetTerminal(&terminal);
    terminal.CodecFor(6);  // the rules of the samples' Name
    testsupport::ResetDataModelModes();
  }
  void TearDown() override {
    testsupport::ResetDataModelModes();
    Clock::Install(nullptr);
  }

  ManualClock clock;
  FakeTerminal terminal;
  FixedContext context;
  RecordingPrompt prompt;
};

}  // namespace coretest
