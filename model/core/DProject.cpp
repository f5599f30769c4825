/*
 * Creates, loads, saves, copies, compares, checks and transfers a whole project: a fixed set of
 * member objects plus one bound terminal model and one controller driver. One table gives each
 * member's place in each pass, and most operations loop over Order(pass) and skip empty slots.
 * Both file readers take the attributes first, bind the hardware those name, then read the members
 * under the current project's terminal, remove what that terminal lacks and recount the sizes.
 * Work beyond the table goes to services_, which may be null, as the tag link may be. File-level
 * globals hold the hardware functions, factories and texts that the program installs, so they must
 * be set before the projects that need them are made.
 */
#include "model/core/DProject.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <vector>

#include "drivers/host/DriverList.h"
#include "codec/RecordCodec.h"
#include "model/core/CurrentContext.h"
#include "model/core/DContainer.h"
#include "model/core/DefaultColorTable.h"
#include "model/core/ErrorText.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/OemText.h"
#include "model/core/Progress.h"
#include "model/core/SizeReference.h"
#include "model/core/SmallUtilities.h"
#include "model/core/TerminalFolderPath.h"
#include "model/core/TextFileContext.h"
#include "platform/CRuntime.h"
#include "platform/FileException.h"
#include "platform/IniFile.h"
#include "platform/Profile.h"
#include "platform/UserPrompt.h"
#include "terminal/models/TerminalModel.h"

namespace {

// ------------------------------------------------------------ the member table

// The passes over the members; each row gives a member's place in each pass
// (1 = first), 0 where the pass leaves it out.
enum Pass : int {
  // The values index MemberRow::place, so their order must match the columns of kMembers. A new
  // pass goes before kPassCount, which sizes the arrays; a row without a number for it gets 0 and
  // is silently left out of that pass.
  kCreate,
  kBinary,
  kText,
  kCopy,
  kCompare,
  kSize,
  kValidate,
  kRemove,
  kConvert,
  kRecompute,
  kIORefs,
  kBlockLinks,
  kDestroy,
  kPassCount
};

// Places only rank the rows within one column: Order sorts by them, so gaps do no harm, but two
// equal places would leave the order of those two rows open.
struct MemberRow {
  int typeId;  // 0: the tag link (no type id; no member of this build)
  std::array<int8_t, kPassCount> place;
};

// One past the last member slot. A row number equal to this must not index members_; it has a
// place in the binary and text passes alone, and the code of those two handles it apart.
constexpr int kTagLinkRow = DProject::kMemberCount;

// Columns: create, binary, text, copy, compare, size, validate, remove,
// convert, recompute, I/O references, block links, destroy.
constexpr MemberRow kMembers[] = {
    /* setup        */ {66, {1, 1, 1, 1, 1, 3, 1, 10, 1, 1, 1, 1, 9}},
    /* password     */ {10, {2, 4, 5, 3, 2, 4, 2, 11, 8, 2, 8, 2, 10}},
    /* blocks       */ {17, {3, 5, 6, 4, 3, 6, 3, 2, 2, 3, 2, 3, 1}},
    /* alarms       */ {15, {4, 7, 8, 5, 4, 8, 4, 3, 3, 4, 3, 5, 2}},
    /* time channels*/ {21, {5, 6, 7, 6, 5, 10, 5, 4, 4, 5, 4, 4, 3}},
    /* keys         */ {18, {6, 8, 9, 7, 6, 5, 6, 5, 5, 6, 5, 6, 4}},
    /* LEDs         */ {19, {7, 9, 10, 8, 7, 7, 7, 6, 6, 7, 6, 7, 5}},
    /* symbols      */ {20, {8, 10, 11, 9, 8, 9, 8, 1, 0, 8, 0, 8, 6}},
    /* alarm groups */ {16, {9, 11, 12, 10, 9, 1, 9, 7, 7, 9, 7, 9, 7}},
    /* text library */ {97, {10, 3, 4, 2, 10, 2, 10, 8, 9, 10, 0, 0, 8}},
    /* doc header   */ {88, {11, 12, 13, 11, 11, 0, 0, 12, 0, 0, 0, 10, 11}},
    /* printer      */ {90, {12, 13, 14, 12, 14, 0, 0, 13, 0, 0, 0, 11, 12}},
    /* block diagram*/ {100, {13, 14, 15, 13, 12, 0, 0, 14, 0, 0, 0, 12, 13}},
    /* text strips  */ {102, {14, 15, 16, 14, 13, 0, 0, 15, 0, 0, 0, 13, 14}},
    /* I/O naming   */ {105, {15, 17, 17, 15, 15, 0, 12, 0, 11, 12, 10, 15, 15}},
    /* driver config*/ {103, {16, 16, 2, 16, 16, 0, 11, 16, 10, 11, 9, 14, 16}},
    /* tag link     */ {0, {0, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};
// Row numbers double as DProject::Member values and as indexes into members_, so the rows must
// stand in the enum's order. This line checks their number, not their order.
static_assert(std::size(kMembers) == DProject::kMemberCount + 1);

// The rows of a pass in its order.
const std::vector<int>& Order(Pass pass) {
  // Built on the first call and kept for the whole run, so the table is sorted once per pass,
  // however many projects are handled.
  static const auto orders = [] {
    std::array<std::vector<int>, kPassCount> all;
    for (int p = 0; p < kPassCount; ++p) {
      for (int row = 0; row < static_cast<int>(std::size(kMembers)); ++row)
        if (kMembers[row].place[p] != 0) all[p].push_back(row);
      // The binary column, for example, ranks setup 1, tag link 2, text library 3 and password 4,
      // so the file holds them in that order. Changing a place in that column changes the file
      // layout.
      std::sort(all[p].begin(), all[p].end(),
                [p](int a, int b) { return kMembers[a].place[p] < kMembers[b].place[p]; });
    }
    return all;
  }();
  return orders[pass];
}

// Finds the member slot of a type id, or -1 for a class that is no project member. The loop ends
// before the tag link's row, so an id of 0 never matches.
int RowOfType(int typeId) {
  for (int row = 0; row < DProject::kMemberCount; ++row)
    if (kMembers[row].typeId == typeId) return row;
  return -1;
}

// ------------------------------------------------------------ the attributes

const PropertyDesc kSupportsLoadable{.key = "SupportsLoadable"};
// Driver, protocol and model name select the driver together. Both saves fill the three from the
// bound driver, and BindStoredHardware reads them back when no CtrlUnit is given.
const PropertyDesc kPLCDriver{.key = "PLCDriver"};
const PropertyDesc kPLCProtocol{.key = "PLCProtocol"};
const PropertyDesc kPLCModel{.key = "PLCModel"};
const PropertyDesc kFont{.key = "Font", .keywordKind = kKindFont};
const PropertyDesc kPattern{.key = "Pattern", .keywordKind = kKindPattern, .choices = &props::kPatternChoices};
const PropertyDesc kLineWidth{.key = "LineWidth", .keywordKind = kKindLineWidth};
const PropertyDesc kTextBlockFontSize{.key = "TextBlockFontSize"};
const PropertyDesc kGraphBlockZoom{.key = "GraphBlockZoom"};
const PropertyDesc kDefaultObjectBgColor{.key = "DefaultObjectBgColor"};
const PropertyDesc kDefaultObjectFgColor{.key = "DefaultObjectFgColor"};
// Holds the name of the tag link's name file. The link is the master while the project is open:
// PrepareSave copies the name from it, and both readers hand it back through OpenNameFile.
const PropertyDesc kIONamingAttr{.key = "IONaming"};
// Stores the terminal's type key, not its number or display name; findTerminalType turns the key
// back into a type number on reading.
const PropertyDesc kTerminal{.key = "Terminal"};
// The older way to name the controller. When it is not empty, BindStoredHardware selects the
// driver by it and its version, and uses the PLCProtocol text only to tell variants apart.
const PropertyDesc kCtrlUnit{.key = "CtrlUnit"};
const PropertyDesc kCtrlUnitVersion{.key = "CtrlUnitVersion"};
// The descriptor below is a constant that exists before any terminal does, so it holds this
// function and the codec is fetched from the terminal passed in.
RecordCodec* SetupUIRules(TerminalModel& terminal) { return terminal.GetDSetupUICodec(); }
const PropertyDesc kReverse{.key = "Reverse", .rules = &SetupUIRules};
const PropertyDesc kDistrCompany{.key = "DistrCompany"};
const PropertyDesc kProductName{.key = "ProductName"};
const PropertyDesc kProductVersion{.key = "ProductVersion"};
const PropertyDesc kColorScheme{.key = "ColorScheme"};
const PropertyDesc kShowTerminalAround{.key = "ShowTerminalAround"};
const PropertyDesc kUid{.key = "Uid"};
const PropertyDesc kPwd{.key = "Pwd"};
const PropertyDesc kTCPIPAdress{.key = "TCPIPAdress"};
const PropertyDesc kTCPIPTransferPort{.key = "TCPIPTransferPort"};
const PropertyDesc kTCPIPQOVCtrlPort{.key = "TCPIPQOVCtrlPort"};
const PropertyDesc kDefaultVNTPStation{.key = "DefaultVNTPStation"};
const PropertyDesc kUseAlarmStack{.key = "UseAlarmStack"};

// Set as the product version before a text file is read. A file that names no version keeps it,
// and the question at the next text export then reads "File was created with an older version."
constexpr const char* kOlderVersion = "an older version";
constexpr const char* kUnknownTerminal = "Project contains unknown terminal";
// A type number, not a list index. It supplies the fallback display name when the profile has no
// terminal entry.
constexpr int kDefaultTerminalType = 10;

// The constructor copies company, product name and version into the attributes, so a later change
// reaches existing projects only where a save or a read looks at these texts again.
ApplicationTexts g_appTexts;
// Null until installed. A project made before that has no services, and the steps that depend on
// them are skipped or answer with a fixed value.
ProjectServicesFactory g_servicesFactory = nullptr;
ProjectTagLinkFactory g_tagLinkFactory = nullptr;
bool g_showTerminalAround = true;

// ------------------------------------------------------------ hardware

TerminalTypeServices g_types;

// An entry of g_types that is not set answers null here and 0 in the lookup below, which callers
// treat as "no such terminal".
std::unique_ptr<TerminalModel> DefaultCreateTerminal(int type) { return g_types.create ? g_types.create(type) : nullptr; }
int DefaultFindTerminalType(const std::string& key) { return g_types.findByName ? g_types.findByName(key) : 0; }
std::unique_ptr<DPLCDriver> DefaultLoadDriver(const DriverIdentity& identity, int type) {
  return LoadDriverByIdentity(identity, type);
}
std::unique_ptr<DPLCDriver> DefaultLoadFirstDriver(int type) { return LoadFirstDriver(type); }
// The unit flag and the DP-card flag are the two link codes of the legacy
// controller table; the version text picks the model's variant.
std::unique_ptr<DPLCDriver> DefaultLoadLegacyControlUnit(const std::string& name, const std::string& version,
                                                         bool unitFlag, bool dpFlag, int type) {
  return LoadDriverByLegacyModelNameAndText(name, version, unitFlag ? 1 : 0, dpFlag ? 1 : 0, type);
}
std::unique_ptr<DPLCDriver> DefaultLoadLegacyModelName(const std::string& name, int type) {
  return LoadDriverByLegacyModelName(name, 0, 0, 0, type);
}

std::unique_ptr<DPLCDriver> DefaultLoadDriverById(int32_t id) { return LoadDriverById(id); }
std::unique_ptr<DPLCDriver> DefaultLoadLegacyCodes(int32_t code, int16_t subCode, int type) {
  return LoadDriverByLegacyCodes(code, subCode, 0, 0, type);
}

// The initialisers go by position and must follow the member order of ProjectHardwareSource. These
// entries also fill whatever a caller of SetProjectHardwareSource leaves out.
const ProjectHardwareSource kDefaultHardware{&DefaultCreateTerminal,         &DefaultFindTerminalType,
                                             &DefaultLoadDriver,             &DefaultLoadFirstDriver,
                                             &DefaultLoadLegacyControlUnit, &DefaultLoadLegacyModelName,
                                             &DefaultLoadDriverById,         &DefaultLoadLegacyCodes};
// Objects at namespace scope in one source file are initialised in the order they are defined, so
// this copy must stay below kDefaultHardware.
ProjectHardwareSource g_hardware = kDefaultHardware;

// ------------------------------------------------------------ guards

// A project file's lists hold only their own children while it is read.
class StrayChildrenScope {
 public:
  // The flag is one setting for all containers. Keeping the former value, instead of simply
  // clearing the flag at the end, lets scopes nest and restores it when a read throws.
  StrayChildrenScope() : previous_(DContainer::SetPassingOverStrayChildren(true)) {}
  ~StrayChildrenScope() { DContainer::SetPassingOverStrayChildren(previous_); }
  StrayChildrenScope(const StrayChildrenScope&) = delete;
  StrayChildrenScope& operator=(const StrayChildrenScope&) = delete;

 private:
  bool previous_;
};

// Sets size tracking for one scope and puts the former state back on every way out, exceptions
// included. Passing the present state, as ImportOldTextProject does, changes nothing at first but
// still undoes whatever the scope's code switches.
class SizeTrackingScope {
 public:
  explicit SizeTrackingScope(bool on) : previous_(IsSizeTracking()) { SetSizeTracking(on); }
  ~SizeTrackingScope() { SetSizeTracking(previous_); }
  SizeTrackingScope(const SizeTrackingScope&) = delete;
  SizeTrackingScope& operator=(const SizeTrackingScope&) = delete;

 private:
  bool previous_;
};

// The terminal selection list in display order; the gated types only while
// their gate is open.
constexpr int kTerminalListOrder[] = {9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 27, 28,
                                      29, 30, 33, 31, 34, 35, 36, 37, 38, 40, 39, 1,  2,  3,  4,  5,  6,  7,  8, 21};

// Making a model just to ask its name is costly, so names are cached by type, even empty ones; the
// services must therefore be installed before the first lookup. The reference points into a vector
// that a later call may grow, so use or copy it at once.
const std::string& TerminalDisplayName(int type) {
  static std::vector<std::pair<int, std::string>> names;
  for (const auto& [t, name] : names)
    if (t == type) return name;
  std::unique_ptr<TerminalModel> model = g_types.create ? g_types.create(type) : nullptr;
  std::string name = model ? model->GetFullName() : std::string();
  // A model that gives no name, or the "Unknown terminal!" placeholder, is listed under its type
  // key, so that the entry can still be told apart and found by name.
  if ((name.empty() || name == "Unknown terminal!") && g_types.typeKey) name = g_types.typeKey(type);
  names.emplace_back(type, std::move(name));
  return names.back().second;
}

// Turns a list index into a type number, counting visible types only. With both gates closed,
// index 0 is type 9, index 1 type 10 and index 2 type 12; with gateB open, index 2 becomes type
// 11. An index past the end answers false and leaves type alone, so indexes must not be stored
// across a gate change.
bool ListedType(int index, int& type) {
  int n = 0;
  for (int t : kTerminalListOrder) {
    // A gate function that is not installed counts as closed.
    if (t == 11 && !(g_types.gateB && g_types.gateB())) continue;
    if (t == 21 && !(g_types.gateA && g_types.gateA())) continue;
    if (n++ == index) {
      type = t;
      return true;
    }
  }
  return false;
}

std::string MemberName(int row) {
  const char* keyword = kMembers[row].typeId ? TypeTableGetKeyword(kMembers[row].typeId) : nullptr;
  return keyword ? keyword : "tag link";
}

}  // namespace

// ------------------------------------------------------------ free functions

void SetTerminalTypeServices(const TerminalTypeServices& services) { g_types = services; }

const ApplicationTexts& GetApplicationTexts() { return g_appTexts; }
void SetApplicationTexts(const ApplicationTexts& texts) { g_appTexts = texts; }

// Installs the functions through which projects get terminals and drivers, and returns the former
// set so that the caller can put it back. Empty entries are filled from the defaults, so the rest
// of the code calls them without a test; a source with just loadDriver set keeps the seven other
// defaults.
ProjectHardwareSource SetProjectHardwareSource(const ProjectHardwareSource& source) {
  ProjectHardwareSource previous = g_hardware;
  g_hardware = source;
  if (!g_hardware.createTerminal) g_hardware.createTerminal = kDefaultHardware.createTerminal;
  if (!g_hardware.findTerminalType) g_hardware.findTerminalType = kDefaultHardware.findTerminalType;
  if (!g_hardware.loadDriver) g_hardware.loadDriver = kDefaultHardware.loadDriver;
  if (!g_hardware.loadFirstDriver) g_hardware.loadFirstDriver = kDefaultHardware.loadFirstDriver;
  if (!g_hardware.loadLegacyControlUnit) g_hardware.loadLegacyControlUnit = kDefaultHardware.loadLegacyControlUnit;
  if (!g_hardware.loadLegacyModelName) g_hardware.loadLegacyModelName = kDefaultHardware.loadLegacyModelName;
  if (!g_hardware.loadDriverById) g_hardware.loadDriverById = kDefaultHardware.loadDriverById;
  if (!g_hardware.loadLegacyCodes) g_hardware.loadLegacyCodes = kDefaultHardware.loadLegacyCodes;
  return previous;
}

const ProjectHardwareSource& GetProjectHardwareSource() { return g_hardware; }

// Fills out only on success. The false past the last visible type is what ends the search loops of
// the two functions below.
bool GetTerminalListEntry(int index, TerminalListEntry& out) {
  int type = 0;
  if (index < 0 || !ListedType(index, type)) return false;
  out.typeNumber = type;
  out.name = TerminalDisplayName(type);
  return true;
}

// Goes through the visible list, so a type whose gate is closed is not found even though a model
// of it could be made.
bool FindTerminalListEntryByType(int typeNumber, TerminalListEntry& out) {
  TerminalListEntry e;
  for (int i = 0; GetTerminalListEntry(i, e); ++i)
    if (e.typeNumber == typeNumber) {
      out = e;
      return true;
    }
  return false;
}

// Case is ignored, and if two types share a display name the first in display order wins.
bool FindTerminalListEntryByName(const std::string& name, TerminalListEntry& out) {
  TerminalListEntry e;
  for (int i = 0; GetTerminalListEntry(i, e); ++i)
    if (crt::EqualsNoCase(e.name, name)) {
      out = e;
      return true;
    }
  return false;
}

// ------------------------------------------------------------ construction

ArchiveObject* DProject::CreateObject() { return new DProject; }
const ClassInfo DProject::classInfo = {"DProject", 0, &DProject::CreateObject};

// This setting and the two below are read while a project is being constructed, so they affect
// projects made afterwards and not those already there.
void DProject::SetServicesFactory(ProjectServicesFactory factory) { g_servicesFactory = factory; }
void DProject::SetTagLinkFactory(ProjectTagLinkFactory factory) { g_tagLinkFactory = factory; }
void DProject::SetShowTerminalAroundDefault(bool on) { g_showTerminalAround = on; }
int DProject::MemberTypeId(Member m) { return kMembers[m].typeId; }

// Delegates first so that attributes and services exist before hardware is bound, as SetHardware
// calls into the services. No members are made here: CreateMembers or a read fills the slots. The
// object counts as valid only with both a terminal and a driver.
DProject::DProject() : DProject(Unbound{}) {
  BindFromProfile();
  SetValid(terminal_ && driver_);
}

// SetHardware throws when no driver fits the terminal. The delegated constructor has finished by
// then, so the destructor runs and releases what was already made.
DProject::DProject(int terminalType, const DriverIdentity& driver) : DProject(Unbound{}) {
  SetHardware(terminalType, driver);
  SetValid(terminal_ && driver_);
}

// Sets the attributes to their defaults and makes the services, but binds no terminal or driver;
// the public constructors do that afterwards.
DProject::DProject(Unbound)
    : m_SupportsLoadable(kSupportsLoadable, true),
      m_PLCDriver(kPLCDriver),
      m_PLCProtocol(kPLCProtocol),
      m_PLCModel(kPLCModel),
      m_Font(kFont, "Standard", "8x8"),
      m_Pattern(kPattern, 1),
      m_LineWidth(kLineWidth, 1),
      m_TextBlockFontSize(kTextBlockFontSize, 7),
      m_GraphBlockZoom(kGraphBlockZoom, 2),
      m_DefaultObjectBgColor(kDefaultObjectBgColor, 0),
      m_DefaultObjectFgColor(kDefaultObjectFgColor, 15),
      m_IONaming(kIONamingAttr),
      m_Terminal(kTerminal),
      m_CtrlUnit(kCtrlUnit),
      m_CtrlUnitVersion(kCtrlUnitVersion),
      m_Reverse(kReverse, false),
      m_DistrCompany(kDistrCompany, g_appTexts.company),
      m_ProductName(kProductName, g_appTexts.productName),
      m_ProductVersion(kProductVersion, g_appTexts.productVersion),
      m_ColorScheme(kColorScheme),
      m_ShowTerminalAround(kShowTerminalAround, g_showTerminalAround),
      m_Uid(kUid),
      m_Pwd(kPwd),
      m_TCPIPAdress(kTCPIPAdress),
      m_TCPIPTransferPort(kTCPIPTransferPort, 0),
      m_TCPIPQOVCtrlPort(kTCPIPQOVCtrlPort, 0),
      m_DefaultVNTPStation(kDefaultVNTPStation, 0),
      m_UseAlarmStack(kUseAlarmStack, true) {
  InitDefaults();
}

// The factories receive a project that is still under construction, with no terminal, driver or
// members yet, so they may keep the reference but must not count on those.
void DProject::InitDefaults() {
  if (g_servicesFactory) services_ = g_servicesFactory(*this);
  if (g_tagLinkFactory && !tagLink_) tagLink_ = g_tagLinkFactory(*this);
}

// Binds the hardware a new project starts with: the profile's terminal, or the first listed one
// when that name is unknown, and the profile's default driver, or the terminal's default
// controller when that driver is incomplete or does not load. Without a usable terminal it returns
// with nothing bound, and the constructor marks the project invalid.
void DProject::BindFromProfile() {
  TerminalListEntry entry;
  std::string name = Profile::App().GetProfileString("General", "Terminal", TerminalDisplayName(kDefaultTerminalType));
  if (!FindTerminalListEntryByName(name, entry) && !GetTerminalListEntry(0, entry)) return;
  // This model only answers questions about the terminal and is dropped at the end; SetHardware
  // makes the one the project keeps.
  std::unique_ptr<TerminalModel> model = g_hardware.createTerminal(entry.typeNumber);
  if (!model) return;
  DriverIdentity identity;
  identity.LoadDefault();
  // The driver is loaded just to see whether it can be, and released at once. Testing for the
  // three names first avoids a load attempt with an incomplete identity.
  bool installed = !identity.GetDriver().empty() && !identity.GetProtocol().empty() && !identity.GetModel().empty() &&
                   g_hardware.loadDriver(identity, entry.typeNumber) != nullptr;
  auto defaultController = [&] {
    if (g_types.defaultController) g_types.defaultController(*model, identity);
  };
  if (!installed) defaultController();
  // A terminal with loadable drivers takes the chosen identity as it is. Any other terminal needs
  // acceptsController to agree, and a hook that is not installed counts as a refusal.
  if (model->SupportsLoadableDrivers() || (g_types.acceptsController && g_types.acceptsController(*model, identity))) {
    SetHardware(entry.typeNumber, identity);
  } else {
    // The refused controller gives way to the terminal's default one, and the choice is written to
    // the profile so that the next new project starts from it.
    defaultController();
    SetHardware(entry.typeNumber, identity);
    Profile::App().WriteProfileString("General", "Terminal", name);
    identity.SaveAsDefault();
  }
}

DProject::~DProject() {
  // The link first: it releases the modules' objects while the project and
  // its driver still stand.
  tagLink_.reset();
  // Members in their order of destruction; the terminal model goes after the
  // block-diagram settings, the driver last.
  for (int row : Order(kDestroy)) {
    // The destroy column gives the tag link 0, so this row does not occur now; the test keeps
    // members_ from being indexed past its end should the table change.
    if (row >= kMemberCount) continue;
    members_[row].reset();
    // The block diagram settings have place 13 of 16, so the text strips, I/O naming and driver
    // configuration are destroyed after the terminal is gone and must not use it in their
    // destructors.
    if (row == kBlockDiagram) {
      activeTerminal_ = nullptr;
      terminal_.reset();
    }
  }
  activeTerminal_ = nullptr;
  terminal_.reset();
  colorTable_.reset();
  driver_.reset();
  // Released last because the services were made with a reference to this project, whose members
  // and driver have to be taken down first.
  services_.reset();
}

// Fills every slot with a default object for the bound terminal, so hardware has to be bound
// before this is called. Answers false when a class that has a factory gave no object or an
// invalid one; a class without a factory leaves its slot null and is no failure.
bool DProject::CreateMembers() {
  // The members take their defaults from this project's terminal.
  CurrentProjectScope current(this);
  for (int row : Order(kCreate)) {
    DBase* member = TypeTableFindFactory(kMembers[row].typeId);
    members_[row].reset(member);
    if (member) member->SetOwner(this);
  }
  // Complete for the terminal, as opening its file leaves it.
  if (services_) services_->FitToTerminal();
  TerminalModel* terminal = GetTerminal();
  TerminalScreenInfo* screen = terminal ? terminal->GetScreenInfo() : nullptr;
  // On other terminals the defaults from the constructor stay, background 0 and foreground 15.
  if (screen && screen->IsGraphic()) {
    m_DefaultObjectBgColor.Set(static_cast<uint32_t>(terminal->GetDefaultBgColor()));
    m_DefaultObjectFgColor.Set(static_cast<uint32_t>(terminal->GetDefaultFgColor()));
  }
  RecomputeSize();
  // Only the classes this build has count.
  for (int row = 0; row < kMemberCount; ++row) {
    if (!TypeTableHasFactory(kMembers[row].typeId)) continue;
    if (!members_[row] || !members_[row]->IsValidObject()) return false;
  }
  return true;
}

// Changes the active terminal without taking ownership: terminal_, the Terminal attribute and the
// tag link stay as they are. The caller must keep the given model alive and later swap the
// returned one back in.
TerminalModel* DProject::SwapTerminal(TerminalModel* terminal) {
  TerminalModel* previous = activeTerminal_;
  activeTerminal_ = terminal;
  return previous;
}

// ------------------------------------------------------------ walker

bool DProject::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using P = DProject;
  // Binary storing, text export and import, and copying all go through this one list, so an
  // attribute missing here is neither saved nor copied. CompareMembers does not use it: projects
  // that differ only in these attributes compare equal.
  static constexpr WalkerRow rows[] = {
      NoCompare(Prop<P, &P::m_SupportsLoadable>()),   NoCompare(Prop<P, &P::m_PLCDriver>()),
      NoCompare(Prop<P, &P::m_PLCProtocol>()),        NoCompare(Prop<P, &P::m_PLCModel>()),
      NoCompare(Prop<P, &P::m_Font>()),               NoCompare(Prop<P, &P::m_Pattern>()),
      NoCompare(Prop<P, &P::m_LineWidth>()),          NoCompare(Prop<P, &P::m_TextBlockFontSize>()),
      NoCompare(Prop<P, &P::m_GraphBlockZoom>()),     NoCompare(Prop<P, &P::m_DefaultObjectBgColor>()),
      NoCompare(Prop<P, &P::m_DefaultObjectFgColor>()), NoCompare(Prop<P, &P::m_IONaming>()),
      NoCompare(Prop<P, &P::m_Terminal>()),           NoCompare(Prop<P, &P::m_CtrlUnit>()),
      NoCompare(Prop<P, &P::m_CtrlUnitVersion>()),    NoCompare(Prop<P, &P::m_Reverse>()),
      NoCompare(Prop<P, &P::m_DistrCompany>()),       NoCompare(Prop<P, &P::m_ProductName>()),
      NoCompare(Prop<P, &P::m_ProductVersion>()),     NoCompare(Prop<P, &P::m_ColorScheme>()),
      NoCompare(Prop<P, &P::m_ShowTerminalAround>()), NoCompare(Prop<P, &P::m_Uid>()),
      NoCompare(Prop<P, &P::m_Pwd>()),                NoCompare(Prop<P, &P::m_TCPIPAdress>()),
      NoCompare(Prop<P, &P::m_TCPIPTransferPort>()),  NoCompare(Prop<P, &P::m_TCPIPQOVCtrlPort>()),
      NoCompare(Prop<P, &P::m_DefaultVNTPStation>()), NoCompare(Prop<P, &P::m_UseAlarmStack>()),
  };
  static_assert(std::size(rows) == 28);
  return WalkRows(rows, object, index, entry);
}

// Level 0 is the project's own list and each higher level goes to the base class with one less, so
// level 1 here is level 0 of DBase. Null tells the caller that there are no more levels.
PropertyWalker DProject::GetPropertyWalker(int level) const {
  if (level < 0) return nullptr;
  return level == 0 ? &DProject::OwnPropertyWalker : DBase::GetPropertyWalker(level - 1);
}

// ------------------------------------------------------------ copy, compare, size

DProject* DProject::CopyMembers(const DBase& otherBase) {
  const auto* other = dynamic_cast<const DProject*>(&otherBase);
  // Another class of object, or the project itself, is no error: the call just leaves this project
  // unchanged.
  if (!other || other == this) return this;
  CurrentProjectScope current(this);
  CopyBaseProperties(*other);
  DBase::AssignProperties(*this, *other, &DProject::OwnPropertyWalker);
  // The source's hardware comes first: a copied list fits itself to the
  // current terminal (the block container makes that terminal's system
  // blocks), and that terminal must be the source's.
  int type = 0;
  DriverIdentity identity;
  // True only when the source has both a terminal and a driver; otherwise this project keeps its
  // own hardware and the copied members have to fit that.
  const bool hardware = other->GetHardwareSelection(type, identity);
  if (hardware) SetHardware(type, identity);
  for (int row : Order(kCopy)) {
    // A slot that is empty in the source leaves this project's member as it was, instead of
    // clearing it.
    const DBase* source = other->members_[row].get();
    if (!source) continue;
    // The new object takes the source's class and gets its owner before its contents, so CopyFrom
    // already works on an object that belongs to this project.
    if (!members_[row]) {
      members_[row].reset(source->CreateSameType());
      members_[row]->SetOwner(this);
    }
    members_[row]->CopyFrom(*source);
  }
  // SetHardware checked the ports before the setup was copied, so the copied selection has to be
  // checked again. For the same reason the copied driver configuration is applied below to the
  // driver that SetHardware has just loaded.
  if (hardware && services_) services_->RecheckPortSelection();
  if (driver_ && services_) services_->ApplyDriverConfig();
  RecomputeSize();
  return this;
}

bool DProject::CompareMembers(const DBase& otherBase) {
  const auto* other = dynamic_cast<const DProject*>(&otherBase);
  bool equal = other != nullptr && IsSameType(*other);
  if (other) {
    for (int row : Order(kCompare)) {
      // After the first difference the loop goes on only while differences are being reported, so
      // that later members can add theirs; for a plain yes or no it stops.
      if (!equal && !IsVerifyReporting()) break;
      DBase* mine = members_[row].get();
      DBase* theirs = other->members_[row].get();
      // A member missing on both sides counts as equal, while one missing on a single side is a
      // difference.
      if (!mine && !theirs) continue;
      if (!mine || !theirs || !mine->Compare(*theirs)) equal = false;
    }
  }
  return ReportValidation(equal, "Project differs");
}

int32_t DProject::GetSize() const {
  // A project without a setup is treated as not filled yet and has size 0, whatever other slots
  // hold.
  if (!members_[kSetup]) return 0;
  int32_t total = 0;
  // Only the ten members with a place in the size column count. The document header, printer
  // settings, block diagram settings, text strips, I/O naming and driver configuration take no
  // part in the sum that Validate holds against the terminal's memory.
  for (int row : Order(kSize))
    if (members_[row]) total += members_[row]->GetSize();
  return total;
}

// ------------------------------------------------------------ binary file

void DProject::StoreHardwareAttributes() {
  // With no terminal bound the attribute keeps the key it had, so a name taken from a file is not
  // wiped.
  if (GetTerminal()) m_Terminal.Set(GetTerminal()->GetTypeKey());
}

// Stores or loads attributes first and members second, in the same order both ways. The attributes
// have to lead because a load needs them to bind the terminal and driver before any member is
// read.
void DProject::Serialize(Archive& ar) {
  SetOwner(nullptr);
  if (ar.IsStoring()) PrepareSave();
  StoreHardwareAttributes();
  if (ar.IsStoring()) {
    // Taken after PrepareSave, which may have changed the driver's selection while syncing it with
    // the ports. Without a driver the three attributes keep their last values.
    if (driver_) {
      std::string protocol, model;
      driver_->GetSelectedPLCModel(protocol, model);
      m_PLCDriver.Set(driver_->GetName());
      m_PLCProtocol.Set(protocol);
      m_PLCModel.Set(model);
    }
    m_ProductName.Set(g_appTexts.productName);
    DBase::Serialize(ar);
    DBase::SerializeProperties(ar, *this, &DProject::OwnPropertyWalker);
    for (int row : Order(kBinary)) SerializeMember(ar, row);
    return;
  }
  ProjectReadingScope reading;
  DBase::Serialize(ar);
  DBase::SerializeProperties(ar, *this, &DProject::OwnPropertyWalker);
  CurrentProjectScope current(this);
  StrayChildrenScope strays;
  // Must stand between attributes and members: it needs the names just read, and the members then
  // read themselves under the terminal it binds. The colour scheme follows because its folder
  // depends on that terminal.
  BindStoredHardware();
  ApplyColorScheme(m_ColorScheme.Get());
  for (int row : Order(kBinary)) SerializeMember(ar, row);
  // The driver was bound before its configuration had been read, so the configuration is passed on
  // to it only now.
  if (driver_ && members_[kDriverConfig] && services_) services_->ApplyDriverConfig();
  if (tagLink_) tagLink_->OpenNameFile(m_IONaming.Get());
  // A binary file opens to the project its text file opens to: what the
  // terminal does not have goes, as the pass a text file's reading ends
  // with removes it, and its network lists and system blocks fit the
  // terminal.
  RemoveUnsupportedAfterReading();
  if (services_) services_->FitToTerminal();
  RecomputeSize();
}

// Handles one slot in either direction. A failure while loading leaves the slot's earlier member
// in place, as the new object is moved in at the very end.
void DProject::SerializeMember(Archive& ar, int row) {
  if (row == kTagLinkRow) {
    // The tag link writes its data inline; an unused link is its 16-bit 0.
    if (tagLink_) {
      tagLink_->Serialize(ar);
    } else if (ar.IsStoring()) {
      ar.WriteU16(0);
    } else if (ar.ReadU16() != 0) {
      ar.Fail(ArchiveException::Cause::BadClass, "the project holds a tag link, which this program cannot read");
    }
    return;
  }
  std::unique_ptr<DBase>& member = members_[row];
  if (ar.IsStoring()) {
    // Members are written without an owner. The owner is put back on the error path too, so a
    // failed save leaves a project that can still be used.
    if (member) member->SetOwner(nullptr);
    try {
      ar.WriteObject(member.get());
    } catch (...) {
      if (member) member->SetOwner(this);
      throw;
    }
    if (member) member->SetOwner(this);
    return;
  }
  bool created = false;
  DBase* read = ar.ReadObjectAs<DBase>(&created);
  // An archive can refer back to an object it has already delivered. Accepting that would give one
  // object two owning slots and free it twice, so it is refused before the unique_ptr takes hold
  // of it.
  if (read && !created) ar.Fail(ArchiveException::Cause::BadIndex, "member " + MemberName(row) + " stored twice");
  std::unique_ptr<DBase> object(read);
  // Other code takes each slot to hold the class its row names, so an object of any other class
  // has to be refused here.
  if (object && object->GetTypeId() != kMembers[row].typeId)
    ar.Fail(ArchiveException::Cause::BadClass,
            std::string("member ") + MemberName(row) + " of class " + object->GetClassInfo()->name);
  // A member stored by a build without its class comes as a null reference;
  // it starts from a fresh default member.
  if (!object) object.reset(TypeTableFindFactory(kMembers[row].typeId));
  member = std::move(object);
  if (member) member->SetOwner(this);
}

// Binds the terminal and driver that the attributes name (after a load).
void DProject::BindStoredHardware() {
  int type = g_hardware.findTerminalType(m_Terminal.Get());
  std::unique_ptr<TerminalModel> model = type ? g_hardware.createTerminal(type) : nullptr;
  // An unknown key leaves the terminal bound so far in place. The text reader never gets here with
  // one, since ImportText refuses such a file first; a binary load goes on with the earlier
  // terminal.
  if (model) SetTerminal(std::move(model));
  int terminalType = GetTerminal() ? GetTerminal()->GetTypeNumber() : 0;
  if (!m_CtrlUnit.Get().empty()) {
    // Several protocols share an older controller name; the protocol both
    // files keep beside it picks the one the project was saved with.
    bool z24 = m_PLCProtocol.Get() == "Paldor H Z24";
    bool dp = m_PLCProtocol.Get() == "Paldor H DP";
    // At most one flag is set. "Paldor H DP" gives z24 false and dp true, which the default loader
    // passes on as link codes 0 and 1; any protocol other than these two gives 0 and 0. When no
    // driver is found, the present one stays and no message appears.
    std::unique_ptr<DPLCDriver> driver =
        g_hardware.loadLegacyControlUnit(m_CtrlUnit.Get(), m_CtrlUnitVersion.Get(), z24, dp, terminalType);
    if (driver) SetDriver(std::move(driver));
    return;
  }
  // Unlike the older name above, a selection that does not load is replaced by the first driver
  // that fits, with a message, or ends in an exception when there is none.
  SetDriverSelection(DriverIdentity(m_PLCDriver.Get(), m_PLCProtocol.Get(), m_PLCModel.Get()));
}

// ------------------------------------------------------------ text file

bool DProject::ExportProperties(TextFileContext& ctx) {
  return DBase::ExportProperties(ctx) && DBase::ExportWalkerProperties(ctx, *this, &DProject::OwnPropertyWalker);
}

// The project's own attributes are tried first and the base's afterwards; false means that neither
// knows the line.
bool DProject::ImportLine(TextFileContext& ctx) {
  return DBase::ImportWalkerLine(ctx, *this, &DProject::OwnPropertyWalker) || DBase::ImportLine(ctx);
}

// Both saves take the driver's configuration into the project and, on a
// terminal without loadable drivers, let the ports follow the driver: a
// save writes the project as it is in use, and a binary and a text save of
// one project hold the same project. The sizes are counted again, as
// opening the file counts them, so that the stored sizes are the ones the
// project has after it is opened again.
void DProject::PrepareSave() {
  CurrentProjectScope current(this);
  if (services_) services_->LoadDriverConfig();
  if (GetTerminal() && !GetTerminal()->SupportsLoadableDrivers()) SyncDriverAndPorts(0);
  // The name file is the link's: the I/O naming settings change it there
  // (over the one an older driver keeps).
  if (tagLink_) m_IONaming.Set(tagLink_->GetNameFile());
  RecomputeSize();
}

bool DProject::ExportText(TextFileContext& ctx) {
  m_DistrCompany.Set(g_appTexts.company);
  StoreHardwareAttributes();
  // Cleared before PrepareSave, which may fill it again. An old name left standing would win over
  // the PLC attributes when the file is read, since BindStoredHardware looks at it first.
  m_CtrlUnit.Set("");
  m_CtrlUnitVersion.Set("");
  // On a terminal without loadable drivers the ports follow the driver and
  // the older controller name is given again, for the programs that read
  // the file by it.
  PrepareSave();
  if (driver_) {
    std::string protocol, model;
    driver_->GetSelectedPLCModel(protocol, model);
    m_PLCDriver.Set(driver_->GetName());
    m_PLCProtocol.Set(protocol);
    m_PLCModel.Set(model);
  }
  if (!DBase::ExportText(ctx)) return false;
  ctx.EnterSection();
  // Each export below assigns its answer to ok inside the condition. The first failure ends the
  // loop, but the section is still left before the answer goes back.
  bool ok = true;
  for (int row : Order(kText)) {
    if (row == kTagLinkRow) {
      if (tagLink_ && !(ok = tagLink_->ExportText(ctx))) break;
      continue;
    }
    if (!members_[row]) continue;
    if (!(ok = members_[row]->ExportText(ctx))) break;
  }
  ctx.LeaveSection();
  return ok;
}

// Brings the version attributes up to date and asks the user before a file of another version is
// saved in the present one. False means that the user declined, not that something failed.
bool DProject::PrepareTextExport() {
  // Reading sets this to false first, so a file without the line is recognised afterwards and has
  // its ports taken from the driver.
  m_SupportsLoadable.Set(true);
  const std::string& fileVersion = g_appTexts.fileVersion;
  if (m_ProductVersion.Get() != fileVersion) {
    std::string question = "File was created with " + m_ProductVersion.Get() + "." + "\nFile will be saved as a " +
                           fileVersion + " file." + "\nDo you still want to save?";
    if (AskUser(question, "", PromptButtons::YesNo, PromptIcon::Question, PromptAnswer::Yes) != PromptAnswer::Yes)
      return false;
    m_ProductVersion.Set(fileVersion);
  }
  m_ProductName.Set(g_appTexts.productName);
  return true;
}

void DProject::WriteTextFile(TextFileContext& ctx) {
  ctx.WriteLine("; Velodan import/export file, format 2");
  ctx.WriteEmptyLine();
  // The output is aborted before the exception leaves, so that a half-written export is not
  // finished as if it were complete.
  if (!ExportText(ctx)) {
    ctx.Abort();
    throw FileException(FileException::Cause::Generic, ctx.GetFileName(), "the project could not be written");
  }
}

// Has three outcomes: true with written set when the file was made, true with written false when
// the user declined, and an exception on failure. It never answers false, so a caller that must
// know whether a file exists has to pass written.
bool DProject::ExportTextFile(const std::string& path, bool* written) {
  if (written) *written = false;
  CurrentProjectScope current(this);
  if (!PrepareTextExport()) return true;
  TextFileContext ctx;
  ctx.Open(path, false);
  WriteTextFile(ctx);
  ctx.Close();
  if (written) *written = true;
  return true;
}

// Works like ExportTextFile, with the result kept in memory; text is assigned only after the whole
// export has succeeded.
bool DProject::ExportTextData(std::string& text, bool* written) {
  if (written) *written = false;
  CurrentProjectScope current(this);
  if (!PrepareTextExport()) return true;
  TextFileContext ctx;
  ctx.OpenMemory();
  WriteTextFile(ctx);
  text = ctx.TakeText();
  if (written) *written = true;
  return true;
}

bool DProject::ImportTextFile(const std::string& path) {
  TextFileContext ctx;
  ctx.Open(path, true);
  return ImportTextContext(ctx);
}

bool DProject::ImportTextData(std::string text, const std::string& name) {
  TextFileContext ctx;
  ctx.OpenText(std::move(text), name);
  return ImportTextContext(ctx);
}

// Shared by the file and the memory import. Answers false when there is no Project section or the
// project could not be read; in the first case the members are untouched, though the two
// attributes preset below have already changed.
bool DProject::ImportTextContext(TextFileContext& ctx) {
  ProjectReadingScope reading;
  // Lists grow line by line during the read, so passing each size change up the owner chain would
  // be wasted work; one recount at the end replaces it.
  SizeTrackingScope tracking(false);
  CurrentProjectScope current(this);
  DBase::ResetImportCache();
  m_ProductVersion.Set(kOlderVersion);
  m_SupportsLoadable.Set(false);
  bool found = false;
  // Everything before the Project section is passed over, which also covers the format line and
  // the blank line that WriteTextFile puts first.
  while (ctx.NextLine()) {
    if (ctx.IsSectionLine() && ctx.GetSectionDepth() == 1 && crt::EqualsNoCase(ctx.GetSectionName(), "Project")) {
      found = true;
      break;
    }
  }
  if (!found) return false;
  // Steps off the section's heading before its level is entered, so that ImportText starts on the
  // first line inside. ImportMemberSection uses the same order.
  ctx.NextLine();
  ctx.EnterSection();
  bool ok = ImportText(ctx);
  ctx.LeaveSection();
  if (!ok) return false;
  RemoveUnsupportedAfterReading();
  ApplyColorScheme(m_ColorScheme.Get());
  // The recount runs with tracking on; the scope above still restores the caller's setting on
  // return.
  SetSizeTracking(true);
  RecomputeSize();
  return true;
}

// Reads the attributes, binds the hardware they name, then reads the member sections in whatever
// order the file has them. It does not remove unsupported data or count sizes, which is left to
// ImportTextContext.
bool DProject::ImportText(TextFileContext& ctx) {
  DBase::ImportText(ctx);
  if (m_ProductVersion.Get() != g_appTexts.productVersion)
    SetProgressText("Reading... (" + m_ProductVersion.Get() + " file)");
  // A trial model, made only to refuse an unknown terminal before anything is replaced;
  // BindStoredHardware makes the one that is kept.
  int type = g_hardware.findTerminalType(m_Terminal.Get());
  std::unique_ptr<TerminalModel> model = type ? g_hardware.createTerminal(type) : nullptr;
  if (!model) {
    ShowMessage(kUnknownTerminal, "", PromptIcon::Warning);
    return false;
  }
  // The terminal is bound here (the stored key is known), the driver as the
  // attributes say.
  BindStoredHardware();
  // Remembered as a mark: if the slot still holds this pointer after the loop, no setup section
  // was read. It is null when the project had no setup, and then none is made for it below.
  const DBase* setupBefore = members_[kSetup].get();
  bool ok = true;
  while (ok && !ctx.IsAtEnd()) {
    // A section handler stops on the line that ended its section, often the next heading. The loop
    // therefore moves on only when the current line is no heading; advancing every time would lose
    // sections.
    if (!ctx.IsSectionLine()) {
      if (!ctx.NextLine()) break;
      continue;
    }
    // A heading that is not deeper than the project's own level ends the project.
    if (!ctx.IsDeeperSection()) break;
    bool handled = false;
    ok = ImportMemberSection(ctx, handled);
    if (handled) continue;
    // An unknown section is skipped with all its sub-sections.
    ctx.EnterSection();
    // Once the level is entered, "deeper" is measured from the unknown section. If that one is at
    // depth 2, its sub-sections at depth 3 are passed over and the next heading at depth 2 or 1
    // stops the loop.
    while (ctx.NextLine())
      if (ctx.IsSectionLine() && !ctx.IsDeeperSection()) break;
    ctx.LeaveSection();
  }
  // A file without a setup section reads as one with an empty section: the
  // setup is this terminal's new one, not the one made for the terminal the
  // project had before its file named its own.
  if (ok && setupBefore && members_[kSetup].get() == setupBefore)
    if (DBase* setup = TypeTableFindFactory(kMembers[kSetup].typeId)) {
      setup->SetOwner(this);
      members_[kSetup].reset(setup);
      if (services_) services_->RecheckPortSelection();
    }
  if (!m_SupportsLoadable.Get()) SyncDriverAndPorts(1);
  if (tagLink_) tagLink_->OpenNameFile(m_IONaming.Get());
  // The sizes are counted once, when the reading's removal pass is done.
  return ok;
}

// Reads the section at the current line into its slot. When handled stays false no line has been
// consumed and the caller has to skip the section; when it is true the section was read and the
// answer tells whether that worked. A known class without a usable factory throws, so its data is
// not lost unnoticed.
bool DProject::ImportMemberSection(TextFileContext& ctx, bool& handled) {
  std::string name = ctx.GetSectionName();
  // The tag link's section; without the tag link it is passed over like any
  // other section.
  if (crt::EqualsNoCase(name, "Tagrelay")) {
    if (!tagLink_) return true;
    handled = true;
    ctx.NextLine();
    ctx.EnterSection();
    bool ok = tagLink_->ImportText(ctx);
    ctx.LeaveSection();
    return ok;
  }
  int type = TypeTableFindTypeId(name);
  if (type == 0) return true;
  if (!TypeTableHasFactory(type))
    throw FileException(FileException::Cause::Generic, ctx.GetFileName(),
                        "section \"" + name + "\" holds a class this program cannot read");
  // The section is read into a new object that replaces the member only after success, so a failed
  // section leaves the old member in its slot.
  std::unique_ptr<DBase> object(TypeTableFindFactory(type));
  if (!object)
    throw FileException(FileException::Cause::Generic, ctx.GetFileName(),
                        "section \"" + name + "\" could not be created");
  handled = true;
  ctx.NextLine();
  ctx.EnterSection();
  bool ok = object->ImportText(ctx);
  ctx.LeaveSection();
  if (!ok) return false;
  int row = RowOfType(type);
  // The section has been read through to its end, which keeps the file position right, and the
  // object is simply dropped.
  if (row < 0) return true;  // known, but no member of a project
  object->SetOwner(this);
  members_[row] = std::move(object);
  if (row == kSetup && services_) services_->RecheckPortSelection();
  if (row == kDriverConfig && driver_ && services_) services_->ApplyDriverConfig();
  return true;
}

// ------------------------------------------------------------ old text project

bool DProject::ImportOldTextProject(const std::string& path) {
  // The whole file goes into memory because the old format is read twice and the stream has to be
  // set back to its start.
  std::vector<uint8_t> bytes = Archive::ReadFile(path);
  std::istringstream stream(std::string(bytes.begin(), bytes.end()));
  return ImportOldTextProject(stream);
}

// Reads the old format into a temporary project and copies the result over, so a file that fails
// leaves this project's members as they were. The temporary one is made from the profile's
// hardware and needs services, as both reading passes are theirs.
bool DProject::ImportOldTextProject(std::istream& stream) {
  SizeTrackingScope tracking(IsSizeTracking());
  CurrentProjectScope current(nullptr);
  auto temporary = std::make_unique<DProject>();
  if (!temporary->CreateMembers() || !temporary->services_) return false;
  ReplaceCurrentProject(temporary.get());
  ProjectServices& services = *temporary->services_;
  bool ok = services.ReadOldSetupPass(stream);
  if (ok) {
    // The first pass may leave the stream in an end or fail state, and a seek on a failed stream
    // does nothing, so the state is cleared before the stream is set back.
    stream.clear();
    stream.seekg(0);
    ok = services.LoadOldTextProject(stream);
  }
  // Only the terminal and controller names are taken over from a failed read, so the caller can
  // still see what the file asked for.
  if (!ok) {
    m_Terminal.Set(temporary->m_Terminal.Get());
    m_CtrlUnit.Set(temporary->m_CtrlUnit.Get());
    return false;
  }
  // Unsupported data goes before the copy, while the temporary project with its own terminal is
  // still the current one.
  temporary->RemoveUnsupported(true);
  CopyMembers(*temporary);
  // CopyMembers copies the attributes first and binds the hardware afterwards, which writes the
  // Terminal attribute anew. These lines set the values from the file once more, after all of
  // that.
  m_Terminal.Set(temporary->m_Terminal.Get());
  m_CtrlUnit.Set(temporary->m_CtrlUnit.Get());
  m_CtrlUnitVersion.Set(temporary->m_CtrlUnitVersion.Get());
  m_IONaming.Set(temporary->m_IONaming.Get());
  m_SupportsLoadable.Set(temporary->m_SupportsLoadable.Get());
  // Reached on success alone: this project stays the current one when the scope ends, while the
  // failing returns above go without it.
  current.KeepAtEnd(this);
  return true;
}

// ------------------------------------------------------------ binding

TerminalModel* DProject::SetTerminal(std::unique_ptr<TerminalModel> model, bool deleteOld) {
  // The old model lives until the tag link has been told of the new one. With deleteOld it is
  // freed on return and the answer is null; without it the caller owns the returned pointer. A
  // null model unbinds the terminal but keeps the last key in the attribute.
  std::unique_ptr<TerminalModel> previous = std::move(terminal_);
  terminal_ = std::move(model);
  activeTerminal_ = terminal_.get();
  if (terminal_) m_Terminal.Set(terminal_->GetTypeKey());
  TellTagLinkHardware();
  return deleteOld ? nullptr : previous.release();
}

// Either argument may be null. SetHardware causes two calls, the first with the new terminal
// beside the old driver, so the link must cope with a pair that does not match yet.
void DProject::TellTagLinkHardware() {
  if (tagLink_) tagLink_->HardwareChanged(driver_.get(), GetTerminal());
}

std::unique_ptr<DPLCDriver> DProject::SetDriver(std::unique_ptr<DPLCDriver> driver, bool deleteOld) {
  std::unique_ptr<DPLCDriver> previous = std::move(driver_);
  driver_ = std::move(driver);
  TellTagLinkHardware();
  // The old driver is freed only after the tag link has been given the new one. Otherwise it goes
  // back to the caller, who owns it.
  if (deleteOld) previous.reset();
  return previous;
}

// Gives both parts or nothing: without a terminal or a driver it answers false and leaves the
// arguments alone.
bool DProject::GetHardwareSelection(int& typeNumber, DriverIdentity& identity) const {
  if (!GetTerminal() || !driver_) return false;
  typeNumber = GetTerminal()->GetTypeNumber();
  std::string protocol, model;
  driver_->GetSelectedPLCModel(protocol, model);
  identity = DriverIdentity(driver_->GetName(), protocol, model);
  return true;
}

// Builds the texts shown to a user. The terminal name can be filled even when the answer is false
// for want of a driver. The driver text is the protocol's and the model's display name with a
// slash between; a name the driver does not find leaves its half empty.
bool DProject::GetHardwareDescription(std::string& name, std::string& driverText) const {
  name.clear();
  driverText.clear();
  TerminalListEntry entry;
  if (GetTerminal() && FindTerminalListEntryByType(GetTerminal()->GetTypeNumber(), entry)) name = entry.name;
  if (!driver_) return false;
  std::string protocolName, modelName, protocolUi, modelUi, ignored;
  driver_->GetSelectedPLCModel(protocolName, modelName);
  int16_t protocol = 0, model = 0;
  if (driver_->FindProtocol(protocolName, protocol)) driver_->GetProtocol(protocol, protocolUi, ignored);
  if (driver_->FindPLCModel(protocol, modelName, model)) driver_->GetPLCModel(protocol, model, modelUi, ignored);
  driverText = protocolUi + "/" + modelUi;
  return GetTerminal() != nullptr;
}

// Either leaves a driver in out or throws, so callers do not test the answer. When the wanted
// driver does not load, the first one for the terminal type takes its place and the user is told.
bool DProject::BindDriver(const DriverIdentity& identity, int terminalType, std::unique_ptr<DPLCDriver>& out) {
  out = g_hardware.loadDriver(identity, terminalType);
  if (out) return true;
  out = g_hardware.loadFirstDriver(terminalType);
  std::string text = "The driver " + identity.GetDriver() + "-" + identity.GetProtocol() + "-" + identity.GetModel();
  if (!out) {
    text += " could not be instansiated. And no other driver supporting this terminal found";
    ShowMessage(text, "", PromptIcon::Error);
    throw UserAbortException(text);
  }
  ShowMessage(text + " could not be instansiated. Selecting another one.", "", PromptIcon::Warning);
  return true;
}

// Gets both the driver and the terminal before it replaces either, so a throw or an unknown type
// leaves the former pair bound. The ports are checked last, when both new parts are in place.
bool DProject::SetHardware(int typeNumber, const DriverIdentity& identity) {
  std::unique_ptr<DPLCDriver> driver;
  BindDriver(identity, typeNumber, driver);
  std::unique_ptr<TerminalModel> model = g_hardware.createTerminal(typeNumber);
  if (!model) return false;
  SetTerminal(std::move(model));
  SetDriver(std::move(driver));
  if (services_) services_->RecheckPortSelection();
  return true;
}

// Changes the driver alone and keeps the terminal. With no terminal bound, the driver is looked up
// for type 0.
bool DProject::SetDriverSelection(const DriverIdentity& identity) {
  std::unique_ptr<DPLCDriver> driver;
  BindDriver(identity, GetTerminal() ? GetTerminal()->GetTypeNumber() : 0, driver);
  SetDriver(std::move(driver));
  if (services_) services_->RecheckPortSelection();
  return true;
}

bool DProject::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  return !services_ || services_->PrintProjectBody(ctx, extent, options);
}

// ------------------------------------------------------------ transfer

namespace {
// Answers null both without services and when the services offer no transfer steps, so callers
// need one test. The cast lets the const GetTransferDialog use the non-const accessor.
ProjectTransferSteps* TransferSteps(const ProjectServices* services) {
  return services ? const_cast<ProjectServices*>(services)->GetTransferSteps() : nullptr;
}
}  // namespace

void DProject::PrepareTransfer(TransferProgressSink* dialog, TransferFrame& frame) {
  if (ProjectTransferSteps* steps = TransferSteps(services_.get())) steps->PrepareTransfer(dialog, frame);
}

TransferProgressSink* DProject::GetTransferDialog() const {
  ProjectTransferSteps* steps = TransferSteps(services_.get());
  return steps ? steps->GetTransferDialog() : nullptr;
}

// Without transfer steps this and the calls like it answer false: a project that cannot transfer
// must not look as if it had.
bool DProject::TransferToTerminal(TransferFrame& frame, const TransferOptions& options) {
  ProjectTransferSteps* steps = TransferSteps(services_.get());
  return steps && steps->TransferToTerminal(frame, options);
}

bool DProject::TransferFromTerminal(TransferFrame& frame, const TransferOptions& options, int keepLayout) {
  ProjectTransferSteps* steps = TransferSteps(services_.get());
  return steps && steps->TransferFromTerminal(frame, options, keepLayout);
}

bool DProject::VerifyWithTerminal(TransferFrame& frame, const TransferOptions& options) {
  ProjectTransferSteps* steps = TransferSteps(services_.get());
  return steps && steps->VerifyWithTerminal(frame, options);
}

void DProject::CancelTransfer(TransferFrame& frame) {
  if (ProjectTransferSteps* steps = TransferSteps(services_.get())) steps->CancelTransfer(frame);
}

bool DProject::SendTFRecord(TransferFrame& frame) {
  ProjectTransferSteps* steps = TransferSteps(services_.get());
  return steps && steps->SendTFRecord(frame);
}

bool DProject::SendRURecord(TransferFrame& frame) {
  ProjectTransferSteps* steps = TransferSteps(services_.get());
  return steps && steps->SendRURecord(frame);
}

bool DProject::SendBSRecord(TransferFrame& frame, uint32_t value) {
  ProjectTransferSteps* steps = TransferSteps(services_.get());
  return steps && steps->SendBSRecord(frame, value);
}

// Without services there is nothing to bring into line, so the answer is true, unlike that of the
// transfer calls above.
bool DProject::SyncDriverAndPorts(int flag) { return services_ ? services_->SyncDriverAndPorts(flag) : true; }

// ------------------------------------------------------------ conversion

void DProject::RemoveUnsupportedAfterReading() {
  // A symbol keeps the size its file gives it while the pass runs, and what
  // the pass clears counts in no stored size: the sizes are counted again
  // after it, as after either reading.
  SizeTrackingScope tracking(false);
  // Keeps the former setting, which is put back after the pass, so a caller that had already
  // suspended the symbol sizes finds them still suspended.
  bool symbols = services_ ? services_->SuspendSymbolSizes(true) : false;
  // Calls the variant that does not recount, since a count taken while symbol sizes are suspended
  // would be of no use. Both readers recount after this method returns.
  RemoveUnsupportedMembers(true);
  if (services_) services_->SuspendSymbolSizes(symbols);
  if (services_) services_->FinishBlocksAsRead();
}

bool DProject::RemoveUnsupportedMembers(bool remove) {
  bool any = false;
  // Symbols come first in this pass and blocks second, and each member is visited even after one
  // has reported something. The answer tells whether anything unsupported was found.
  for (int row : Order(kRemove)) {
    if (members_[row] && members_[row]->RemoveUnsupported(remove)) any = true;
    // Surplus LEDs are dealt with right after the LED member's own pass and before the later
    // members have theirs.
    if (row == kLEDs && services_ && services_->RemoveLEDsBeyondTerminal(remove)) any = true;
  }
  AnyBlockInconsistent();
  return any;
}

bool DProject::RemoveUnsupported(bool remove) {
  const bool any = RemoveUnsupportedMembers(remove);
  RecomputeSize();
  return any;
}

// A failure does not stop the loop: the remaining members are still converted, and false only
// tells that at least one could not be.
bool DProject::ConvertIOAddresses() {
  bool all = true;
  for (int row : Order(kConvert))
    if (members_[row] && !members_[row]->ConvertIOAddresses()) all = false;
  return all;
}

int32_t DProject::RecomputeSize() {
  // Each class's reference for its records' sizes is made once for the
  // count, not once an object.
  SizeCountScope references;
  // Returns the last member's answer, not a sum. The I/O naming has the highest place, 12, so with
  // that member present the answer is its size; use GetSize for the project's total.
  int32_t last = 0;
  for (int row : Order(kRecompute))
    if (members_[row]) last = members_[row]->RecomputeSize();
  return last;
}

bool DProject::AnyBlockInconsistent() { return services_ && services_->AnyBlockInconsistent(); }
int DProject::CountTrends() { return services_ ? services_->CountTrends() : 0; }

bool DProject::ReportBlockLinks(BlockDiagramLayout& layout) {
  bool any = false;
  for (int row : Order(kBlockLinks))
    if (members_[row] && members_[row]->ReportBlockLinks(layout)) any = true;
  return any;
}

namespace {
DProject::ActiveSelectionQuery g_activeSelection = nullptr;
}  // namespace

void DProject::SetActiveSelectionQuery(ActiveSelectionQuery query) { g_activeSelection = query; }

// With no query installed, or no view that it can name, nothing is added and the count is 0.
int DProject::UpdateActiveView(IOReferenceList& list) {
  SelectionReferences* view = g_activeSelection ? g_activeSelection() : nullptr;
  return view ? view->AddSelectedReferences(list) : 0;
}

// Stops at the first member that fails, unlike ConvertIOAddresses, so the list may then hold only
// part of the references.
bool DProject::CollectIOReferences(IOReferenceList& list) {
  for (int row : Order(kIORefs))
    if (members_[row] && !members_[row]->CollectIOReferences(list)) return false;
  return true;
}

// ------------------------------------------------------------ validation

bool DProject::ValidateMembers() {
  bool result = true;
  for (int row : Order(kValidate)) {
    if (!members_[row]) continue;
    if (!members_[row]->Validate(nullptr)) {
      result = false;
      // While errors are reported every member is checked, so the user sees all of them at once;
      // otherwise the first failure settles the answer.
      if (!IsErrorReporting()) break;
    }
  }
  return result;
}

// Brings driver and ports into line first on a terminal without loadable drivers, as a save does,
// so the check sees the project in the state a save would store.
bool DProject::Validate(Property**) {
  TerminalModel* terminal = GetTerminal();
  if (terminal && !terminal->SupportsLoadableDrivers()) SyncDriverAndPorts(0);
  // The size, trend and compound I/O checks run whatever the members
  // answered; only the single-check mode's member chain stops early.
  bool result = ValidateMembers();
  // A project that fills the memory exactly still passes; one byte more fails.
  if (terminal && GetSize() > terminal->GetMemoryCapacity()) {
    ErrorText(1023);
    ReportError(false);
    result = false;
  }
  const RecordCodec* trends = terminal ? terminal->GetDGrTrendCodec() : nullptr;
  // A maximum of 0 switches this check off. With a maximum of 3, three trends pass and a fourth
  // fails.
  if (trends && trends->GetMaxTrends() > 0 && CountTrends() > trends->GetMaxTrends()) {
    ErrorText(1058);
    ReportError(false);
    result = false;
  }
  // The services receive the result so far and give the final answer, so their rules run even
  // after an earlier failure.
  return services_ ? services_->ValidateProjectRules(result) : result;
}

// ------------------------------------------------------------ colour scheme

bool DProject::ApplyColorScheme(const std::string& schemeName) {
  // Copied because callers pass the value of m_ColorScheme itself, which the Set calls below may
  // change while the name is still needed.
  std::string name = schemeName;
  // A loaded table belongs to the former scheme and is dropped before the new name is even looked
  // at, so every early return below leaves the project without a table.
  if (colorTable_) {
    colorTable_.reset();
    m_ColorScheme.Set("0");
  }
  TerminalModel* terminal = GetTerminal();
  if (name.empty() || name == "[Current default]" || !terminal || !terminal->IsColorTerminal()) return false;
  TerminalFolderPath folder;
  int length = folder.BuildColorFolder(terminal);
  // Refuses an empty folder path and one longer than 260 characters; the attribute is left as it
  // stands then.
  if (length <= 0 || length > 260) return false;
  m_ColorScheme.Set(name);
  // The scheme is a file of the terminal's colour folder, never a path, and
  // its name a line of the text file (no control characters).
  bool pathLike = name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
                  name.find("..") != std::string::npos ||
                  std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
  // A scheme named Blue is looked for as Blue.clr directly in the terminal's colour folder.
  std::string file = folder.GetPath() + "/" + name + ".clr";
  // The name is judged first, so the file system is not asked about one that could lead out of the
  // folder. Either refusal blanks the attribute, and a later save does not name a scheme that was
  // not loaded.
  if (pathLike || ::access(file.c_str(), R_OK) != 0) {
    m_ColorScheme.Set("");
    return false;
  }
  IniFile ini(file);
  auto table = std::make_unique<DefaultColorTable>();
  // The table's own count and colours serve as fallbacks, so a scheme file may name only the
  // entries it changes.
  table->SetColorCount(ini.GetInt("ColorScheme", DefaultColorTable::GetCountName(), table->GetColorCount()));
  // The highest colour is itself allowed: with 15, a value of 15 is taken, while 16 or -1 leaves
  // the entry as it was.
  int highest = terminal->GetHighestColor();
  for (int i = 0; i < DefaultColorTable::kEntries; ++i) {
    int value = ini.GetInt("ColorScheme", DefaultColorTable::GetEntryName(i), static_cast<int>(table->GetColor(i)));
    // A colour outside the terminal's palette keeps the table's value.
    if (value >= 0 && value <= highest) table->SetColor(i, static_cast<uint32_t>(value));
  }
  // Put in place only when completely filled, so colorTable_ is either null or a whole table.
  colorTable_ = std::move(table);
  return true;
}
