#pragma once
// What project tests bind their projects to: the real terminal models by
// type number (type 99 is the project test terminal below) and the in-memory
// test driver ("test_drv", protocol "TEST", model "TEST-PLC") for every
// driver look-up the test allows.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "codec/RecordCodec.h"
#include "model/core/DProject.h"
#include "platform/UserPrompt.h"
#include "support/MinimalTerminal.h"
#include "support/TestDriver.h"
#include "terminal/models/TransferRules.h"

namespace testsupport {

// A codec that takes every object and property: the terminal has the class.
// It writes each object as the receive dispatch expects it: the objects that
// travel in records of their own (setup, blocks, alarms, alarm groups, time
// channels, passwords, message-library tables, the setup parts) as one
// record of their kind holding their display name; the objects that go into
// their list's record (keys, LEDs, symbols) as one field of it.
class AcceptingCodec : public RecordCodec {
 public:
  explicit AcceptingCodec(TerminalModel& owner) : RecordCodec(owner) {}
  bool Write(TransferFrame& frame, DBase& object) const override;
  bool Read(TransferFrame&, DBase&) const override { return true; }
  // Every object takes a few terminal bytes, so that sizes add up.
  int GetRecordSize(const DBase&) const override { return 4; }
  int GetMaxTrends() const override { return maxTrends; }
  void SetDefaults(DBase& object) const override {
    if (defaults) defaults(object);
  }
  int ValidateObject(DBase& object, Property** failing) const override {
    return objectCheck ? objectCheck(object, failing) : 0;
  }
  int maxTrends = 0;
  // The defaults of an object (none: it keeps its own).
  std::function<void(DBase&)> defaults;
  // The check of a whole object, after its own properties passed (none:
  // every object passes).
  std::function<int(DBase&, Property**)> objectCheck;
};

// Type 99: a graphic colour terminal of family "QOV" that hands out an
// accepting codec for every class but the network setup (whose parts make
// their entries from the terminal's own rules), with a settable LED count
// and memory.
class ProjectTestTerminal : public MinimalTerminal, public TerminalTransferRules {
 public:
  static constexpr int kType = 99;
  ProjectTestTerminal();
  std::string GetFamilyName() const override { return family; }
  std::string GetFullName() const override { return fullName; }
  std::string GetSeriesName() const override { return series; }
  bool ChecksConnectedTerminal() const override { return checksIdentity; }
  int GetDriverImageMode() const override { return imageMode; }
  bool NeedsPartialSendMarkers() const override { return partialMarkers; }
  bool HasLongModeSwitch() const override { return longSwitch; }
  std::string GetTypeKey() const override { return "TESTTERMINAL"; }
  int GetMemorySize() const override { return memory; }
  bool IsColorTerminal() const override { return true; }
  bool IsFourthGeneration() const override { return true; }
  int GetDefaultBackgroundColor() const override { return 7; }
  int GetDefaultForegroundColor() const override { return 1; }
#define JV_TEST_GETTER(name) \
  RecordCodec* Get##name() override { return Hands(CodecGetter::name) ? &codec : nullptr; }
  JV_TERMINAL_CODEC_GETTERS(JV_TEST_GETTER)
#undef JV_TEST_GETTER
  bool Hands(CodecGetter g) const {
    if (g == CodecGetter::DAlarmGroupCodec) return alarmGroups;
    if (g == CodecGetter::TextLibraryTableCodec || g == CodecGetter::TextLibraryTextCodec) return messageLibrary;
    return g != CodecGetter::DSetupNetServicesCodec && g != CodecGetter::DSetupNetConnCodec &&
           g != CodecGetter::DSetupNetAccountCodec;
  }

  AcceptingCodec codec{*this};
  std::string family = "QOV";
  std::string fullName = "R700 V4.00";
  std::string series = "R-series";
  bool checksIdentity = false;
  int imageMode = 0;
  bool partialMarkers = false;
  bool longSwitch = false;
  bool alarmGroups = nextAlarmGroups;
  bool messageLibrary = true;
  int memory = 1 << 20;
  // The values the next terminals of type 99 get.
  static inline int nextLEDs = 8;
  static inline int nextMemory = 1 << 20;
  static inline int nextMaxTrends = 0;
  static inline bool nextAlarmGroups = true;
};

// Installs itself as the project hardware for its lifetime.
class ProjectTestHardware {
 public:
  ProjectTestHardware();
  ~ProjectTestHardware();
  ProjectTestHardware(const ProjectTestHardware&) = delete;
  ProjectTestHardware& operator=(const ProjectTestHardware&) = delete;

  // Whether the test driver loads by its identity, as a first driver of a
  // terminal, and through the legacy controller table.
  static inline bool loadsByIdentity = true;
  static inline bool loadsFirst = true;
  static inline bool loadsLegacy = true;
  // The legacy controller names asked for, in order.
  static inline std::vector<std::string> legacyNames;

 private:
  ProjectHardwareSource previous_;
};

}  // namespace testsupport

namespace testsupport {

// Registers every class a project holds (the member libraries, the codec
// families and the project class), as the program does at start-up.
void RegisterProjectClasses();

// A prompt that answers every question with its default answer, silently
// (benchmarks and fuzz targets).
class DefaultAnswerPrompt : public UserPrompt {
 public:
  DefaultAnswerPrompt() { UserPrompt::Install(this); }
  ~DefaultAnswerPrompt() override { UserPrompt::Install(nullptr); }
  DefaultAnswerPrompt(const DefaultAnswerPrompt&) = delete;
  DefaultAnswerPrompt& operator=(const DefaultAnswerPrompt&) = delete;
  PromptAnswer Ask(const PromptRequest& r) override { return r.defaultAnswer; }
};

}  // namespace testsupport
