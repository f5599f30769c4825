/*
 * Finds a project's member objects by class and runs the steps that need several of them together.
 * A getter answers null when its slot is empty or holds another class, so the steps test what they
 * get before using it. Some steps read the current project rather than this one, so they make this
 * project current and put the previous one back before they end. The rules of the project test run
 * in sequence and hand a verdict from one to the next, adding error lines while reporting is on.
 * The port synchronisation works in one of two directions: from the old port objects into the
 * driver and port selection, or back again.
 */
#include "model/project/ProjectMembers.h"

#include <functional>
#include <vector>

#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/DTextBlock.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/AlarmGroupContainer.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/DriverConfig.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/LEDContainer.h"
#include "model/contents/Password.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/contents/TextLibrary.h"
#include "model/contents/TextStrip.h"
#include "model/contents/TimeChannelContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "model/core/IOProperty.h"
#include "model/core/IOReferenceList.h"
#include "platform/CRuntime.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DCommPort.h"
#include "terminal/setup/DPortConfig.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupClock.h"
#include "terminal/setup/DSetupExpansionPorts.h"
#include "terminal/setup/DSetupOnline.h"
#include "terminal/setup/DSetupSystemSignals.h"
#include "terminal/setup/SetupRules.h"
#include "terminal/setup/network/DSetupNetAccounts.h"
#include "terminal/setup/network/DSetupNetConnections.h"
#include "terminal/setup/network/DSetupNetServices.h"
#include "terminal/setup/network/NetServiceKinds.h"

namespace {

// Compared with GetTypeId() of the objects in a block: ValidateJumpTargets looks up the target of
// these two types only.
constexpr int kGraphicJumpType = 40;
constexpr int kTextJumpType = 61;
// CountTrends counts objects of this type, in graphic blocks only.
constexpr int kTrendType = 54;
// Jump targets the terminal resolves itself.
constexpr int kSpecialTargetA = 994;
// A jump to either special number passes the project test without a block of that number.
constexpr int kSpecialTargetB = 995;
// Values of an entry in the port selection: 1 is a function without a port, 2 and 3 are the serial
// ports, each with line settings of its own.
constexpr int kPortNone = 1;
constexpr int kPortRS232 = 2;
constexpr int kPortRS422 = 3;

// Every I/O reference of the project, with the object that holds it. The
// further registers of a run are offered for the call only, so a use keeps
// a copy of the property, never its address.
class CollectedReferences : public IOReferenceList {
 public:
  // The object belongs to the project, not to the use, so a list of uses is good only while the
  // project's objects stay in place.
  struct Use {
    DBase* object;
    IOProperty property;
  };
  // Empty references are left out, so the rules that go through the uses need no test for them.
  // The answer is true for a skipped one as well.
  bool AddReference(DBase& object, IOProperty& property) override {
    if (!property.IsEmpty()) uses.push_back({&object, property});
    return true;
  }
  std::vector<Use> uses;
};

// The objects of a block in the order of its object list (the members of
// groups in place of the group).
std::vector<DBase*> BlockObjects(DBase& block) {
  // A block that is not a container gives an empty list, and the callers then loop over nothing.
  std::vector<DBase*> objects;
  if (auto* container = dynamic_cast<DContainer*>(&block)) container->AppendChildrenTo(objects);
  return objects;
}

// A missing container is treated like an empty one, and children that are not blocks are passed
// over. The position is held while fn runs, so fn should leave the container's own list alone.
void ForEachBlock(DBlockContainer* blocks, const std::function<void(DBlock&)>& fn) {
  if (!blocks) return;
  DContainer::Position pos;
  for (DBase* child = blocks->GetFirstChild(pos); child; child = blocks->GetNextChild(pos))
    if (auto* block = dynamic_cast<DBlock*>(child)) fn(*block);
}

// The target block of a jump object: its block-number property.
bool JumpTarget(DBase& object, int32_t& target) {
  // Walks the properties up to the first one of the block-number kind and converts its text to a
  // number. Without such a property the answer is false and target keeps its value.
  bool found = false;
  object.VisitProperties([&](Property& p, const PropertyWalkerEntry&) {
    if (!p.IsKind(kKindBlockNo)) return DBase::Visit::Next;
    target = crt::Atoi(p.ToString());
    found = true;
    return DBase::Visit::Stop;
  });
  return found;
}

}  // namespace

// The base class and this class refer to the same project, which has to outlive this object.
ProjectMembers::ProjectMembers(DProject& project) : ProjectAccess(&project), project_(project) {}

// Hands the object out as a ProjectServices, so the code that receives it needs to know none of
// the member classes.
std::unique_ptr<ProjectServices> ProjectMembers::Make(DProject& project) {
  return std::make_unique<ProjectMembers>(project);
}

// ------------------------------------------------------------ members

DSetup* ProjectMembers::GetSetup() { return Member<DSetup>(DProject::kSetup); }

// Each getter made here goes through GetSetup(), so a project without a setup answers null for the
// part instead of failing on the call.
#define JV_SETUP_PART(getter, type, part) \
  type* ProjectMembers::getter() {        \
    DSetup* setup = GetSetup();           \
    return setup ? setup->part() : nullptr; \
  }
JV_SETUP_PART(GetSetupSystemSignals, DSetupSystemSignals, GetSystemSignals)
JV_SETUP_PART(GetSetupIndex, DSetupIndex, GetIndex)
JV_SETUP_PART(GetSetupClock, DSetupClock, GetClock)
JV_SETUP_PART(GetSetupCountry, DSetupCountry, GetCountry)
JV_SETUP_PART(GetSetupOnline, DSetupOnline, GetOnline)
JV_SETUP_PART(GetSetupAlarm, DSetupAlarm, GetAlarm)
JV_SETUP_PART(GetSetupUI, DSetupUI, GetUI)
JV_SETUP_PART(GetNetServices, DSetupNetServices, GetNetServices)
JV_SETUP_PART(GetNetConnections, DSetupNetConnections, GetNetConnections)
JV_SETUP_PART(GetNetAccounts, DSetupNetAccounts, GetNetAccounts)
JV_SETUP_PART(GetExpansionPorts, DSetupExpansionPorts, GetExpansionPorts)
JV_SETUP_PART(GetSetupPrinter, DSetupPrinter, GetPrinter)
JV_SETUP_PART(GetSetupDataBuffert, DSetupDataBuffert, GetDataBuffert)
JV_SETUP_PART(GetSetupDisk, DSetupDisk, GetDisk)
#undef JV_SETUP_PART

DBlockContainer* ProjectMembers::GetBlockContainer() { return Member<DBlockContainer>(DProject::kBlocks); }
DAlarmContainer* ProjectMembers::GetAlarmContainer() { return Member<DAlarmContainer>(DProject::kAlarms); }
DAlarmGroupContainer* ProjectMembers::GetAlarmGroupContainer() {
  return Member<DAlarmGroupContainer>(DProject::kAlarmGroups);
}
DPassword* ProjectMembers::GetPassword() { return Member<DPassword>(DProject::kPassword); }
DTimeChContainer* ProjectMembers::GetTimeChContainer() { return Member<DTimeChContainer>(DProject::kTimeChannels); }
DKeyContainer* ProjectMembers::GetKeyContainer() { return Member<DKeyContainer>(DProject::kKeys); }
DLEDContainer* ProjectMembers::GetLEDContainer() { return Member<DLEDContainer>(DProject::kLEDs); }
DSymbolContainer* ProjectMembers::GetSymbolContainer() { return Member<DSymbolContainer>(DProject::kSymbols); }
DTextStripContainer* ProjectMembers::GetTextStripContainer() {
  return Member<DTextStripContainer>(DProject::kTextStrips);
}
DTextLibrary* ProjectMembers::GetTextLibrary() { return Member<DTextLibrary>(DProject::kTextLibrary); }
DDriverConfig* ProjectMembers::GetDriverConfig() { return Member<DDriverConfig>(DProject::kDriverConfig); }

// The strings are written only when there is a clock setup; on false they keep what the caller put
// in them.
bool ProjectMembers::GetClockFormats(std::string& dateFormat, std::string& timeFormat) {
  DSetupClock* clock = GetSetupClock();
  if (!clock) return false;
  dateFormat = clock->DateFormat().Get();
  timeFormat = clock->TimeFormat().Get();
  return true;
}

// The station is held by the project itself, so this answer does not depend on a setup.
int32_t ProjectMembers::GetDefaultVNTPStation() {
  return static_cast<int32_t>(project_.DefaultVNTPStation().Get());
}

// False means there is no such client, and info is then untouched. A client that is switched off
// still answers true, so callers have to look at info.enabled as well, as ValidateStations does.
bool ProjectMembers::GetVNTPClient(VNTPClientInfo& info) {
  DSetupNetServices* services = GetNetServices();
  auto* client = services ? services->FindService<DSetupNetServiceVNTPClient>() : nullptr;
  if (!client) return false;
  info.enabled = client->IsEnabled();
  // A caller may pass the same info again, so the stations of an earlier call are dropped first.
  info.serverStations.clear();
  for (int number : client->GetDefinedServerNumbers()) info.serverStations.push_back(number);
  return true;
}

// Answers 0 without a setup or port selection, which can be told from 1, the code of a function
// set to no port.
int32_t ProjectMembers::GetPLCPortSetting() {
  DSetup* setup = GetSetup();
  DPortSel* selection = setup ? setup->GetPortSel() : nullptr;
  return selection ? selection->PLCPort().GetValue() : 0;
}

// ------------------------------------------------------------ member steps

void ProjectMembers::ApplyDriverConfig() {
  // Needs both a stored configuration and a driver; with either missing nothing happens. The data
  // goes from the project to the driver, opposite to LoadDriverConfig.
  DDriverConfig* config = GetDriverConfig();
  if (config && project_.GetDriver()) config->ApplyToDriver(*project_.GetDriver());
}

// Brings the stored configuration in line with the driver. SyncFromPorts calls it last among its
// driver steps, when the driver has its final state.
void ProjectMembers::LoadDriverConfig() {
  DDriverConfig* config = GetDriverConfig();
  if (config && project_.GetDriver()) config->LoadFromDriver(*project_.GetDriver());
}

namespace {

// Whether the terminal's port selection codec says which functions and
// ports the terminal has (every model's does).
bool HasPortRules(TerminalModel* terminal) {
  // No terminal and a codec without port rules give the same answer, false.
  return terminal && dynamic_cast<const DPortSelRules*>(terminal->GetCodec(CodecGetter::DPortSelCodec)) != nullptr;
}

}  // namespace

// Sets a function back to None when its port cannot stand: the function is inactive under the port
// rules, the terminal lacks the port, or the driver refuses the pair. Without a selection or a
// terminal nothing is changed.
void ProjectMembers::RecheckPortSelection() {
  DSetup* setup = GetSetup();
  DPortSel* selection = setup ? setup->GetPortSel() : nullptr;
  TerminalModel* terminal = project_.GetTerminal();
  // Leaves before the current project is swapped, so there is nothing to restore on this path.
  if (!selection || !terminal) return;
  // The port rules read the current project's setup and driver.
  DProject* previous = ReplaceCurrentProject(&project_);
  // A function the terminal does not have holds no port: its value is
  // neither written to a file nor read back from one. (Which functions it has
  // the port rules answer; a terminal without them leaves the choices.)
  const bool rules = HasPortRules(terminal);
  // Functions count from 1. One that the selection has no property for is skipped, and one already
  // at None needs no check.
  for (int function = 1; function <= 9; ++function) {
    PortFunctionProperty* port = selection->GetFunctionProperty(function);
    if (!port || port->GetValue() == kPortNone) continue;
    // With function 4 on port 3, an inactive function loses the port at once under port rules.
    // Otherwise it keeps port 3 only if the terminal has that port and the driver accepts 4
    // together with 3.
    if ((rules && !port->IsActive()) || !terminal->IsPortAvailable(port->GetValue()) ||
        !terminal->CheckPortFunctionWithDriver(function, port->GetValue()))
      port->SetValue(kPortNone);
  }
  // Has to be reached on each path after the swap above; a return added in between would leave
  // this project current.
  ReplaceCurrentProject(previous);
}

// Removes what the project's terminal cannot hold, then creates the system blocks and checks the
// ports. A part the project does not have is skipped.
void ProjectMembers::FitToTerminal() {
  // The lists fit themselves to the current terminal.
  DProject* previous = ReplaceCurrentProject(&project_);
  if (DSetupNetServices* services = GetNetServices()) services->RemoveUnsupported(true);
  if (DSetupNetConnections* connections = GetNetConnections()) connections->RemoveUnsupported(true);
  if (DSetupNetAccounts* accounts = GetNetAccounts()) accounts->RemoveUnsupported(true);
  if (DBlockContainer* blocks = GetBlockContainer()) {
    // A block's key of a number the terminal has no key of is dropped, as a
    // text file's opening drops it.
    DContainer::Position pos;
    for (DBase* child = blocks->GetFirstChild(pos); child; child = blocks->GetNextChild(pos))
      if (auto* block = dynamic_cast<DBlock*>(child)) block->RemoveKeysBeyondTerminal(true);
    // Comes after the walk, so the container does not grow while its position is in use.
    blocks->CreateSystemBlocks();
  }
  // RecheckPortSelection makes its own swap, so the previous project is put back first and the two
  // swaps do not nest.
  ReplaceCurrentProject(previous);
  // The selection is checked as the one a text file's setup section gives
  // is: a code no port of this terminal has holds "None".
  RecheckPortSelection();
}

// Only graphic blocks have this closing step; other blocks are passed over.
void ProjectMembers::FinishBlocksAsRead() {
  DProject* previous = ReplaceCurrentProject(&project_);
  ForEachBlock(GetBlockContainer(), [](DBlock& block) {
    if (auto* graphic = dynamic_cast<DGraphicBlock*>(&block)) graphic->FinishReading();
  });
  ReplaceCurrentProject(previous);
}

// Deletes the LEDs numbered above the terminal's count and answers whether any were deleted. With
// a count of 16, LED 16 stays and LED 17 goes.
bool ProjectMembers::RemoveLEDsBeyondTerminal(bool remove) {
  DLEDContainer* leds = GetLEDContainer();
  TerminalModel* terminal = project_.GetTerminal();
  TerminalCount* count = terminal ? terminal->GetLEDSet() : nullptr;
  // With remove false nothing is counted or deleted, and the answer is false even when there are
  // LEDs beyond the limit.
  if (!leds || !remove) return false;
  // No terminal or no LED set gives a limit of 0, so an LED numbered 1 or higher is deleted.
  const uint32_t limit = count ? count->GetCount() : 0;
  return leds->DeleteChildrenIf([limit](DBase& child) {
    auto* led = dynamic_cast<DLED*>(&child);
    return led && led->No().Get() > limit;
  }) > 0;
}

// Answers whether sizes were suspended before the call, so a caller can pass that answer back
// later to restore the earlier state, even when such calls nest. The switch belongs to the DSymbol
// class and therefore also acts on the symbols of other projects.
bool ProjectMembers::SuspendSymbolSizes(bool suspend) {
  bool suspended = !DSymbol::IsSizeRecompute();
  DSymbol::SetSizeRecompute(!suspend);
  return suspended;
}

// More than a question: the objects are refreshed or notified along the way. The walk goes on
// after the first change, so that the later blocks get their turn too.
bool ProjectMembers::AnyBlockInconsistent() {
  bool changed = false;
  ForEachBlock(GetBlockContainer(), [&](DBlock& block) {
    if (auto* text = dynamic_cast<DTextBlock*>(&block)) {
      if (text->RefreshObjects()) changed = true;
    } else if (block.IsGraphicBlock()) {
      if (block.NotifyObjects()) changed = true;
    }
  });
  return changed;
}

// Trends inside groups count as well, because BlockObjects lists the members in place of their
// group.
int ProjectMembers::CountTrends() {
  int count = 0;
  ForEachBlock(GetBlockContainer(), [&](DBlock& block) {
    if (!block.IsGraphicBlock()) return;
    for (DBase* object : BlockObjects(block))
      if (object->GetTypeId() == kTrendType) ++count;
  });
  return count;
}

// ------------------------------------------------------------ project rules

bool ProjectMembers::ValidateProjectRules(bool result) {
  // The verdict only moves from true to false. With reporting on, the rules go on after a failure
  // so that further errors are collected; with it off, a failure skips this rule and the last two.
  if (result || IsErrorReporting()) result = ValidateJumpTargets(result);
  // Has no such condition, so the driver's check also runs after a failure without reporting. A
  // good outcome here does not lift an earlier false.
  result = ValidateCompoundIO(result);
  if (result || IsErrorReporting()) result = ValidateStations(result);
  if (result || IsErrorReporting()) result = ValidatePLCPort(result);
  return result;
}

// Fails when a jump leads to a block that does not exist. A jump to 12 needs FindBlock(12) to find
// one, while a negative target or 994 passes without a lookup.
bool ProjectMembers::ValidateJumpTargets(bool result) {
  DBlockContainer* blocks = GetBlockContainer();
  ForEachBlock(blocks, [&](DBlock& block) {
    for (DBase* object : BlockObjects(block)) {
      int type = object->GetTypeId();
      int32_t target = 0;
      // A jump object without a block number is passed over and does not count as an error.
      if ((type != kGraphicJumpType && type != kTextJumpType) || !JumpTarget(*object, target)) continue;
      if (target < 0 || target == kSpecialTargetA || target == kSpecialTargetB) continue;
      // Negative targets have left above, so the cast keeps the number. The container is not null
      // here, since ForEachBlock calls back only when it has one.
      if (blocks->FindBlock(static_cast<uint32_t>(target))) continue;
      result = false;
      if (IsErrorReporting()) {
        // Without reporting neither a text nor a line is made, and just the verdict tells of the
        // failure.
        ErrorText(1054);
        AddErrorLine(block.GetDisplayName(), object);
      }
    }
  });
  return result;
}

// Lets the driver judge the addresses of the project as a set. Without a driver, or with one that
// does not need this check, the verdict is handed back as it came.
bool ProjectMembers::ValidateCompoundIO(bool result) {
  DPLCDriver* driver = project_.GetDriver();
  if (!driver || !driver->NeedsCompoundValidate()) return result;
  // Cleared before the first address goes in and again at the end, so that the addresses of one
  // run do not count in another.
  driver->CompoundClear();
  CollectedReferences refs;
  project_.CollectIOReferences(refs);
  // Duplicates are not merged: an address used by three objects is added three times.
  for (const auto& use : refs.uses) driver->CompoundAddIO(use.property.GetAddress(), use.property.GetDatatype(), 1);
  if (!driver->CompoundValidate()) {
    int32_t errors = driver->GetNCompoundValidateErrors();
    // Without reporting one text is enough, so 5 errors are cut to 1.
    if (!IsErrorReporting() && errors > 1) errors = 1;
    for (int16_t i = 0; i < errors; ++i) {
      int16_t code = 0;
      std::string address, text;
      int32_t a = 0, b = 0;
      // An error without details gives no text, but the verdict still becomes false after the
      // loop.
      if (!driver->GetCompoundValidationError(i, code, address, text, a, b)) continue;
      SetErrorText(text);
      if (IsErrorReporting()) {
        // The driver names an address, not an object, so the first use of that address stands for
        // the others. If no use has it, no line is added.
        for (const auto& use : refs.uses)
          if (use.property.GetAddress() == address) {
            AddErrorLine(use.object->GetDisplayName(), use.object);
            break;
          }
      }
    }
    result = false;
  }
  driver->CompoundClear();
  return result;
}

// Tests the station part of each address. One that does not split, or has an empty station, counts
// as station 0.
bool ProjectMembers::ValidateStations(bool result) {
  CollectedReferences refs;
  project_.CollectIOReferences(refs);
  VNTPClientInfo client;
  // A client that exists but is switched off counts as no client.
  bool clientOn = GetVNTPClient(client) && client.enabled;
  for (const auto& use : refs.uses) {
    std::string address, station;
    if (!SplitStationAddress(use.property.GetAddress(), &address, &station) || station.empty()) station = "0";
    // Station 0 passes unseen while no client is on. With a client on it has to pass the test
    // below, as station 5 has to in both cases.
    if (!clientOn && station == "0") continue;
    if (IsValidStationText(station)) continue;
    // The text is loaded even without reporting, where the loop then stops at the first bad
    // station. With reporting each bad use gets its own line.
    LoadErrorText(14235);
    if (IsErrorReporting()) AddErrorLine(use.object->GetDisplayName(), use.object);
    result = false;
    if (!IsErrorReporting()) break;
  }
  return result;
}

// A PLC port set to None is accepted in one case: the client is on and the server is not. Client
// and server both on fails, and so does a client that is off, whatever the server does.
bool ProjectMembers::ValidatePLCPort(bool result) {
  DSetup* setup = GetSetup();
  DPortSel* selection = setup ? setup->GetPortSel() : nullptr;
  if (!selection || selection->PLCPort().GetValue() != kPortNone) return result;
  DSetupNetServices* services = GetNetServices();
  // A service that is not in the list gives null here and counts as switched off.
  auto* client = services ? services->FindServiceByType(113) : nullptr;
  auto* server = services ? services->FindServiceByType(112) : nullptr;
  if (client && client->IsEnabled() && !(server && server->IsEnabled())) return result;
  SetErrorText("PLC Port must be connected if not VNTP client or if VNTP server");
  if (IsErrorReporting()) AddErrorLine(selection->GetDisplayName(), selection);
  return false;
}

// ------------------------------------------------------------ driver and ports

namespace {

// The no-protocol item of the system signals' commands: "NP" and the address
// after it, up to the next blank or the end.
struct NoProtItem {
  // The range is half open: end is one past the last character, so end minus begin is the length
  // with the prefix included.
  bool found = false;
  size_t begin = 0, end = 0;
};

// In "AB NPD10 CD" the item begins at 3 and ends at 8, the place of the blank. Without an item
// found stays false and both positions are 0.
NoProtItem FindNoProtItem(const std::string& commands) {
  NoProtItem item;
  const size_t at = commands.find("NP");
  if (at == std::string::npos) return item;
  const size_t end = commands.find(' ', at);
  return {true, at, end == std::string::npos ? commands.size() : end};
}

}  // namespace

bool ProjectMembers::SyncDriverAndPorts(int flag) {
  // Both directions use the setup without testing it, so this check has to come first. A project
  // without a setup has nothing to synchronise and answers true.
  if (!GetSetup()) return true;
  // Only 1 makes the old port objects the source; with another value they are the ones written.
  if (flag == 1)
    SyncFromPorts();
  else
    SyncToPorts();
  return true;
}

// Carries the old PLC and PTN port objects over into the driver, the port selection and the line
// settings. The driver is settled first, because later steps give it the naming and read its
// configuration.
void ProjectMembers::SyncFromPorts() {
  DSetup* setup = GetSetup();
  DPLCPort* plc = setup->GetPLCPort();
  DPTNPort* ptn = setup->GetPTNPort();
  DPortSel* selection = setup->GetPortSel();
  if (!plc || !selection) return;
  const bool unit = plc->UseHJ71().Get();
  // The card may be in either of the two slots; a setup without expansion ports counts as having
  // no card.
  bool dpCard = false;
  if (DSetupExpansionPorts* cards = setup->GetExpansionPorts())
    dpCard = cards->CardType(1).GetValue() == DSetupExpansionPorts::kPBDP ||
             cards->CardType(2).GetValue() == DSetupExpansionPorts::kPBDP;
  TerminalModel* terminal = project_.GetTerminal();
  const int type = terminal ? terminal->GetTypeNumber() : 0;
  // The driver is looked up again only for the unit or the card, and only if the project has a
  // driver already. Otherwise the present one stays.
  if ((unit || dpCard) && project_.GetDriver()) {
    std::unique_ptr<DPLCDriver> driver = GetProjectHardwareSource().loadLegacyControlUnit(
        project_.CtrlUnit().Get(), project_.CtrlUnitVersion().Get(), unit, dpCard, type);
    if (driver) {
      // A driver of another name replaces the project's. With the same name the project keeps its
      // own object and takes over just the model choice, and the loaded one is dropped.
      if (driver->GetName() != project_.GetDriver()->GetName()) {
        project_.SetDriver(std::move(driver));
      } else {
        std::string protocol, model;
        driver->GetSelectedPLCModel(protocol, model);
        project_.GetDriver()->SelectPLCModel(protocol, model);
      }
    }
  }
  // Gives the RS422 settings for any code but 2, so it is called only after the code was found to
  // be 2 or 3.
  auto configFor = [&](int port) { return port == kPortRS232 ? setup->GetRS232() : setup->GetRS422(); };
  int plcPort = plc->Port().GetValue();
  // A port code other than 2 or 3 ends up as None in the selection, and no line settings are
  // taken.
  if (plcPort == kPortRS232 || plcPort == kPortRS422) {
    selection->PLCPort().SetValue(plcPort);
    if (DPortConfig* config = configFor(plcPort)) config->TakeLineSettingsOf(*plc);
  } else {
    selection->PLCPort().SetValue(kPortNone);
  }
  // Fetched only now, because SetDriver above may have put another object in place.
  DPLCDriver* driver = project_.GetDriver();
  // Without a PTN port this is 0, which is no serial code, so the four functions below keep their
  // ports.
  int second = ptn ? ptn->Port().GetValue() : 0;
  if (second == kPortRS232 || second == kPortRS422) {
    // One old port code is spread over four functions: a 3 puts all four on port 3. The recheck
    // further down may take some of them back to None.
    selection->PrinterPort().SetValue(second);
    selection->NoProtPort().SetValue(second);
    selection->TranspModePort().SetValue(second);
    selection->HMIToolsPort().SetValue(second);
    if (DPortConfig* config = configFor(second)) config->TakeLineSettingsOf(*ptn);
    if (driver)
      driver->BWC_SetPLCPortParameters(static_cast<int32_t>(plc->Station().Get()),
                                       static_cast<int32_t>(plc->ThisNode().Get()));
  }
  // The ports win over the selection, within what the selection takes: the
  // assignments they give are checked as those read from a file are, so
  // that a save of this selection opens again to the same one. (Which
  // functions and ports a terminal has, its port rules say.)
  if (HasPortRules(terminal)) RecheckPortSelection();
  if (driver) {
    // Set before LoadDriverConfig, so that the configuration is read from a driver that already
    // has the naming.
    driver->BWC_SetPaldorIONaming(project_.IONaming().Get());
    LoadDriverConfig();
  }
  DSetupNoProt* noProt = setup->GetNoProt();
  DSetupSystemSignals* systemSignals = setup->GetSystemSignals();
  if (noProt && systemSignals) {
    // The control reference is copied in any case; the commands text changes only if there is an
    // address to put in.
    noProt->NoProtCtrl().Assign(systemSignals->IONoProtCtrl());
    if (!noProt->NoProtOn().IsEmpty()) {
      // The commands hold one no-protocol item: the one of an earlier pass
      // gives way to this one, so that the text stays as it is round after
      // round.
      std::string commands = systemSignals->Commands().Get();
      if (const NoProtItem item = FindNoProtItem(commands); item.found) {
        // The blank in front goes with the item, or blanks would pile up. "AB NPD10 CD" is cut
        // from 2 to 8 and leaves "AB CD", which then becomes "AB CD NPD10".
        const size_t from = item.begin > 0 && commands[item.begin - 1] == ' ' ? item.begin - 1 : item.begin;
        commands.erase(from, item.end - from);
      }
      // On an empty text this gives " NPD10". The next pass removes blank and item together and
      // arrives at the same text again.
      commands += " NP" + noProt->NoProtOn().GetAddress();
      systemSignals->Commands().Set(commands);
    }
  }
}

// Writes the old port objects from the port selection and the driver, the way back from
// SyncFromPorts. Without a PLC port object or a selection nothing is written.
void ProjectMembers::SyncToPorts() {
  DSetup* setup = GetSetup();
  DPLCPort* plc = setup->GetPLCPort();
  DPTNPort* ptn = setup->GetPTNPort();
  DPortSel* selection = setup->GetPortSel();
  if (!plc || !selection) return;
  int type = 0;
  DriverIdentity identity;
  // Without a hardware selection the old unit name, version and flag keep their values.
  if (project_.GetHardwareSelection(type, identity)) {
    project_.CtrlUnit().Set(identity.GetLegacyModelName());
    project_.CtrlUnitVersion().Set(identity.GetLegacyModelText());
    plc->UseHJ71().Set(identity.GetLegacyProtocolFlags() != 0);
  }
  DPLCDriver* driver = project_.GetDriver();
  // Both stay 0 without a driver, and the PLC port then receives 0.
  int16_t station = 0, node = 0;
  if (driver) driver->BWC_GetPLCPortParameters(station, node);
  const int plcPort = selection->ControllerLinePort();
  plc->Port().SetValue(plcPort);
  // Any code but 2 uses the RS422 settings. Station and node are written only if the chosen
  // settings exist.
  if (DPortConfig* config = plcPort == kPortRS232 ? setup->GetRS232() : setup->GetRS422()) {
    config->GiveLineSettingsTo(*plc);
    plc->Station().Set(static_cast<uint16_t>(station));
    plc->ThisNode().Set(static_cast<uint16_t>(node));
  }
  // A function the terminal does not have holds no port, whatever value a
  // file left in it (a text file carries none for it).
  int second = kPortNone;
  auto serial = [](const PortFunctionProperty& p) {
    return p.IsActive() && (p.GetValue() == kPortRS232 || p.GetValue() == kPortRS422);
  };
  // There is one old port for several functions, so the first on a serial port wins:
  // TranspModePort if the driver supports function 2, then NoProtPort, then PrinterPort. With
  // NoProtPort on 2 and PrinterPort on 3 the result is 2. HMIToolsPort is not asked.
  if (driver && driver->IsFunctionSupported(2) && serial(selection->TranspModePort()))
    second = selection->TranspModePort().GetValue();
  if (second == kPortNone && serial(selection->NoProtPort())) second = selection->NoProtPort().GetValue();
  if (second == kPortNone && serial(selection->PrinterPort())) second = selection->PrinterPort().GetValue();
  if (ptn) {
    // None is written as well, which clears a second port left from before; line settings follow
    // only for 2 and 3.
    ptn->Port().SetValue(second);
    if (DPortConfig* config = second == kPortRS232 ? setup->GetRS232() : second == kPortRS422 ? setup->GetRS422() : nullptr)
      config->GiveLineSettingsTo(*ptn);
  }
  std::string nameFile;
  if (driver && driver->BWC_GetPaldorIONaming(nameFile)) project_.IONaming().Set(nameFile);
  DSetupSystemSignals* systemSignals = setup->GetSystemSignals();
  DSetupNoProt* noProt = setup->GetNoProt();
  if (systemSignals && noProt) {
    // The address follows the item's "NP" prefix.
    const std::string& commands = systemSignals->Commands().Get();
    const NoProtItem item = FindNoProtItem(commands);
    // With "AB NPD10" the item runs from 3 to 8, so substr(5, 3) gives "D10". Without an item the
    // address stays as it is.
    if (item.found) noProt->NoProtOn().FromString(commands.substr(item.begin + 2, item.end - item.begin - 2));
  }
}
