/*
 * Puts test doubles behind the look-ups by which a project gets its terminal model and its
 * drivers. Constructing a ProjectTestHardware swaps in the six functions below, and destroying it
 * puts the earlier set back. The driver functions read the static switches at each call, so a test
 * can refuse a look-up at any time after construction. Terminals copy the static next values when
 * they are made.
 */
#include "support/ProjectTestHardware.h"

#include "codec/CodecFamilies.h"
#include "comm/TransferFrame.h"
#include "model/blocks/BlockTypes.h"
#include "model/contents/ContentsTypes.h"
#include "model/core/ObjectTypeTable.h"
#include "model/project/ProjectTypes.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/SetupTypes.h"

namespace testsupport {

namespace {

// The record kind of the objects that travel in records of their own; 0 for
// the entries of a list record.
int32_t OwnRecordKind(int typeId) {
  switch (typeId) {
    case 66: return RecordKind::SU;
    case 3:
    case 4:
    case 5: return RecordKind::TX;
    case 6: return RecordKind::AO;
    case 7: return RecordKind::AG;
    case 10: return RecordKind::PW;
    case 13: return RecordKind::TO;
    case 98: return RecordKind::TL;
    case 70: return RecordKind::DL;
    case 75: return RecordKind::MO;
    case 81: return RecordKind::EX;
    default: return 0;
  }
}

}  // namespace

bool AcceptingCodec::Write(TransferFrame& frame, DBase& object) const {
  const int32_t kind = OwnRecordKind(object.GetTypeId());
  // With kind 0 the name becomes one more field of the record the caller has open; beginning a
  // record here would break into that one.
  if (kind == 0) return frame.WriteText(object.GetDisplayName());
  frame.BeginRecord(kind);
  return frame.WriteText(object.GetDisplayName()) && frame.EndRecord(4, false);
}

// Later changes to the next values don't reach a terminal that already exists. The trend limit is
// set in the body because it belongs to the codec member.
ProjectTestTerminal::ProjectTestTerminal() : memory(nextMemory) {
  ledSet_ = std::make_unique<TerminalCount>(static_cast<unsigned>(nextLEDs));
  screenInfo_ = std::make_unique<TerminalScreenInfo>(2, 40, 16, 1, 320, 240, 16);
  codec.maxTrends = nextMaxTrends;
}

namespace {

std::unique_ptr<TerminalModel> CreateTerminal(int type) {
  if (type == ProjectTestTerminal::kType) return std::make_unique<ProjectTestTerminal>();
  return CreateTerminalModel(type);
}

int FindType(const std::string& key) {
  if (key == "TESTTERMINAL") return ProjectTestTerminal::kType;
  return FindTerminalTypeByName(key);
}

std::unique_ptr<DPLCDriver> LoadDriver(const DriverIdentity& identity, int) {
  // Only the driver name is compared; the protocol and model of the identity play no part.
  if (!ProjectTestHardware::loadsByIdentity || identity.GetDriver() != "test_drv") return nullptr;
  return MakeTestDriver();
}

std::unique_ptr<DPLCDriver> LoadFirst(int) { return ProjectTestHardware::loadsFirst ? MakeTestDriver() : nullptr; }

std::unique_ptr<DPLCDriver> LoadLegacyUnit(const std::string& name, const std::string&, bool, bool, int) {
  // The name is noted before the switch is read, so a refused look-up is listed too.
  ProjectTestHardware::legacyNames.push_back(name);
  return ProjectTestHardware::loadsLegacy ? MakeTestDriver() : nullptr;
}

std::unique_ptr<DPLCDriver> LoadLegacyName(const std::string& name, int) {
  ProjectTestHardware::legacyNames.push_back(name);
  return ProjectTestHardware::loadsLegacy ? MakeTestDriver() : nullptr;
}

}  // namespace

ProjectTestHardware::ProjectTestHardware()
    : previous_(SetProjectHardwareSource(
          {&CreateTerminal, &FindType, &LoadDriver, &LoadFirst, &LoadLegacyUnit, &LoadLegacyName})) {
  // Static values outlive a test, so they go back to their defaults here; a test must make its own
  // changes after construction.
  loadsByIdentity = loadsFirst = loadsLegacy = true;
  legacyNames.clear();
  ProjectTestTerminal::nextLEDs = 8;
  ProjectTestTerminal::nextMemory = 1 << 20;
  ProjectTestTerminal::nextMaxTrends = 0;
  ProjectTestTerminal::nextAlarmGroups = true;
  test_driver::Reset();
}

// Only the source is restored; the switches and legacyNames keep their last values until the next
// construction.
ProjectTestHardware::~ProjectTestHardware() { SetProjectHardwareSource(previous_); }

void RegisterProjectClasses() {
  RegisterModelCoreTypes();
  RegisterModelContentsTypes();
  RegisterModelBlocksTypes();
  RegisterTerminalSetupTypes();
  RegisterCodecFamilies();
  RegisterProjectTypes();
}

}  // namespace testsupport
