/*
 * Holds the terminal setup as a set of numbered member objects and spreads the operations of the
 * whole over them. The constructor builds the members from one table and makes itself their owner,
 * which is how a member later finds its setup through FindSetupOf. Most operations walk the
 * members with VisitMembers, using an order and a condition chosen per operation; printing has its
 * own loop because it also includes the driver configuration. A driver change additionally
 * redistributes the line settings of the two serial ports.
 */
#include "terminal/setup/DSetup.h"

#include <span>

#include "print/PrintContext.h"
#include "print/PrintExtent.h"
#include "model/contents/DriverConfig.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/ErrorText.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/PrintOptions.h"
#include "model/core/TextFileContext.h"
#include "terminal/setup/DCommPort.h"
#include "terminal/setup/DPortConfig.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetupAlarm.h"
#include "terminal/setup/DSetupClock.h"
#include "terminal/setup/DSetupCountry.h"
#include "terminal/setup/DSetupDataBuffert.h"
#include "terminal/setup/DSetupExpansionPorts.h"
#include "terminal/setup/DSetupIndex.h"
#include "terminal/setup/DSetupOnline.h"
#include "terminal/setup/DSetupPeripherals.h"
#include "terminal/setup/DSetupSystemSignals.h"
#include "terminal/setup/SetupProject.h"
#include "terminal/setup/network/DSetupNetAccounts.h"
#include "terminal/setup/network/DSetupNetConnections.h"
#include "terminal/setup/network/DSetupNetServices.h"

namespace {

// The members: number, class (its factory) and type id.
template <class T>
DBase* Make() {
  return new T;
}
// The two serial ports share one class that starts as RS-232C, so this factory sets the type;
// ImportText needs the different type ids to tell them apart.
DBase* MakeRS422() {
  auto* config = new DPortConfig;
  config->SetPortType(DPortConfig::kRS422);
  return config;
}
struct MemberRow {
  int number;
  DBase* (*make)();
  int typeId;
};
// The number decides the slot a member is stored in, and the typed getters cast that slot without
// a check, so number and class must agree with the getter.
const MemberRow kMemberRows[DSetup::kMemberCount] = {
    {DSetup::kSystemSignals, &Make<DSetupSystemSignals>, DSetupSystemSignals::kTypeId},
    {DSetup::kIndex, &Make<DSetupIndex>, DSetupIndex::kTypeId},
    {DSetup::kCountry, &Make<DSetupCountry>, DSetupCountry::kTypeId},
    {DSetup::kClock, &Make<DSetupClock>, DSetupClock::kTypeId},
    {DSetup::kOnline, &Make<DSetupOnline>, DSetupOnline::kTypeId},
    {DSetup::kPLCPort, &Make<DPLCPort>, DPLCPort::kTypeId},
    {DSetup::kPTNPort, &Make<DPTNPort>, DPTNPort::kTypeId},
    {DSetup::kNetPort, &Make<DNetPort>, DNetPort::kTypeId},
    {DSetup::kAlarm, &Make<DSetupAlarm>, DSetupAlarm::kTypeId},
    {DSetup::kUI, &Make<DSetupUI>, DSetupUI::kTypeId},
    {DSetup::kPrinter, &Make<DSetupPrinter>, DSetupPrinter::kTypeId},
    {DSetup::kDataBuffert, &Make<DSetupDataBuffert>, DSetupDataBuffert::kTypeId},
    {DSetup::kDisk, &Make<DSetupDisk>, DSetupDisk::kTypeId},
    {DSetup::kExpansionPorts, &Make<DSetupExpansionPorts>, DSetupExpansionPorts::kTypeId},
    {DSetup::kModem, &Make<DSetupModem>, DSetupModem::kTypeId},
    {DSetup::kPortSel, &Make<DPortSel>, DPortSel::kTypeId},
    {DSetup::kRS232, &Make<DPortConfig>, DPortConfig::kRS232},
    {DSetup::kRS422, &MakeRS422, DPortConfig::kRS422},
    {DSetup::kNoProt, &Make<DSetupNoProt>, DSetupNoProt::kTypeId},
    {DSetup::kNetServices, &Make<DSetupNetServices>, DSetupNetServices::kTypeId},
    {DSetup::kNetConnections, &Make<DSetupNetConnections>, DSetupNetConnections::kTypeId},
    {DSetup::kNetAccounts, &Make<DSetupNetAccounts>, DSetupNetAccounts::kTypeId},
};

// The visiting orders of the operations, each with its condition. In the
// print order 0 stands for the project's driver configuration.
enum class Condition { All, Supported };
struct VisitOrder {
  std::span<const int> members;
  Condition condition;
};
constexpr int kDriverConfig = 0;
// Serialize follows this order too, so rearranging it changes the sequence in which members are
// archived.
constexpr int kCopyOrder[] = {2, 1, 4, 3, 5, 9, 10, 11, 6, 8, 7, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
// Member 4 is absent, so a reset of the setup leaves its values alone.
constexpr int kResetOrder[] = {2, 1, 3, 5, 9, 10, 11, 6, 8, 7, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
constexpr int kCompareOrder[] = {2, 1, 4, 3, 5, 9, 10, 11, 13, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22};
constexpr int kValidateOrder[] = {2, 1, 4, 3, 5, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
constexpr int kTerminalChangeOrder[] = {2, 1, 4, 3, 5, 9, 10, 11, 7, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
// Members 6 and 8 take no part in the address conversion or in collecting references.
constexpr int kIOOrder[] = {1, 2, 3, 4, 5, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
// The position in this list also selects the child extent in PrintBody, so inserting or moving an
// entry shifts the extents of those after it.
constexpr int kPrintOrder[] = {1, 2, 3, 4, 17, 18, 8, 19, 5, 10, 9, 11, 12, 13, 14, 15, 16, kDriverConfig, 20, 21, 22};

// Copy, archive and text file share one order.
constexpr VisitOrder kCopy{kCopyOrder, Condition::All};
constexpr VisitOrder kArchive{kCopyOrder, Condition::All};
constexpr VisitOrder kText{kCopyOrder, Condition::All};
constexpr VisitOrder kReset{kResetOrder, Condition::All};
// The three serial ports are neither compared nor validated here.
constexpr VisitOrder kCompare{kCompareOrder, Condition::Supported};
constexpr VisitOrder kValidate{kValidateOrder, Condition::Supported};
constexpr VisitOrder kTerminalChange{kTerminalChangeOrder, Condition::All};
constexpr VisitOrder kIO{kIOOrder, Condition::All};

// Calls fn(member, number) for the members of the order that meet its
// condition, while fn answers true; answers whether it went to the end.
template <class Fn>
bool VisitMembers(const DSetup& setup, const VisitOrder& order, Fn fn) {
  for (int number : order.members) {
    DBase* member = setup.GetMember(number);
    // An empty slot or an unsupported member is passed over without ending the walk; only a false
    // answer from fn does that.
    if (!member) continue;
    if (order.condition == Condition::Supported && !member->IsSupported()) continue;
    if (!fn(*member, number)) return false;
  }
  return true;
}

constexpr const char* kModemInit = "AT &f &K0 E0 Q0 V1";
// The setup listing's two tab columns in characters.
constexpr int32_t kPrintColumns[] = {9, 26};

}  // namespace

JV_IMPLEMENT_DATA_CLASS(DSetup)

DSetup::DSetup() {
  // While a member is being constructed it has no owner yet, so a search for its setup from there
  // would end at the current project's setup.
  for (const MemberRow& row : kMemberRows) members_[row.number - 1].reset(row.make());
  AdoptMembers();
  // The codec receives the setup only after the members exist and have their owner.
  if (RecordCodec* codec = CurrentSetupCodec(CodecGetter::DSetupCodec)) codec->SetDefaults(*this);
}

DSetup::~DSetup() {
  // In the order of construction.
  for (auto& member : members_) member.reset();
}

void DSetup::AdoptMembers() {
  for (auto& member : members_)
    if (member) member->SetOwner(this);
}

DBase* DSetup::GetMember(int number) const {
  // Numbers outside the range give null, including 0, which the print order uses for the driver
  // configuration.
  return number >= 1 && number <= kMemberCount ? members_[number - 1].get() : nullptr;
}

template <class T>
T* DSetup::Typed(int number) const {
  // The cast is unchecked and relies on the class given for this number in kMemberRows.
  return static_cast<T*>(GetMember(number));
}

DSetupSystemSignals* DSetup::GetSystemSignals() const { return Typed<DSetupSystemSignals>(kSystemSignals); }
DSetupIndex* DSetup::GetIndex() const { return Typed<DSetupIndex>(kIndex); }
DSetupCountry* DSetup::GetCountry() const { return Typed<DSetupCountry>(kCountry); }
DSetupClock* DSetup::GetClock() const { return Typed<DSetupClock>(kClock); }
DSetupOnline* DSetup::GetOnline() const { return Typed<DSetupOnline>(kOnline); }
DPLCPort* DSetup::GetPLCPort() const { return Typed<DPLCPort>(kPLCPort); }
DPTNPort* DSetup::GetPTNPort() const { return Typed<DPTNPort>(kPTNPort); }
DNetPort* DSetup::GetNetPort() const { return Typed<DNetPort>(kNetPort); }
DSetupAlarm* DSetup::GetAlarm() const { return Typed<DSetupAlarm>(kAlarm); }
DSetupUI* DSetup::GetUI() const { return Typed<DSetupUI>(kUI); }
DSetupPrinter* DSetup::GetPrinter() const { return Typed<DSetupPrinter>(kPrinter); }
DSetupDataBuffert* DSetup::GetDataBuffert() const { return Typed<DSetupDataBuffert>(kDataBuffert); }
DSetupDisk* DSetup::GetDisk() const { return Typed<DSetupDisk>(kDisk); }
DSetupExpansionPorts* DSetup::GetExpansionPorts() const { return Typed<DSetupExpansionPorts>(kExpansionPorts); }
DSetupModem* DSetup::GetModem() const { return Typed<DSetupModem>(kModem); }
DPortSel* DSetup::GetPortSel() const { return Typed<DPortSel>(kPortSel); }
DPortConfig* DSetup::GetRS232() const { return Typed<DPortConfig>(kRS232); }
DPortConfig* DSetup::GetRS422() const { return Typed<DPortConfig>(kRS422); }
DSetupNoProt* DSetup::GetNoProt() const { return Typed<DSetupNoProt>(kNoProt); }
DSetupNetServices* DSetup::GetNetServices() const { return Typed<DSetupNetServices>(kNetServices); }
DSetupNetConnections* DSetup::GetNetConnections() const { return Typed<DSetupNetConnections>(kNetConnections); }
DSetupNetAccounts* DSetup::GetNetAccounts() const { return Typed<DSetupNetAccounts>(kNetAccounts); }

DSetup* FindSetupOf(const DBase& object) {
  // The search starts at the object's owner and climbs, so a part inside a setup that is not the
  // current one still finds its own. Only an object without a setup above it gets the current
  // project's.
  for (DBase* o = object.GetOwner(); o; o = o->GetOwner())
    if (auto* setup = dynamic_cast<DSetup*>(o)) return setup;
  return GetCurrentSetup();
}

// ---------------------------------------------------------------- the operations

void DSetup::Serialize(Archive& ar) {
  DSetupObject::Serialize(ar);
  VisitMembers(*this, kArchive, [&](DBase& member, int) {
    setuppart::SerializePart(ar, member, this);
    return true;
  });
}

void DSetup::Reset() {
  // The owner is remembered across the base class's reset and then set again, so the setup stays
  // attached to its project.
  DBase* owner = GetOwner();
  DSetupObject::Reset();
  SetOwner(owner);
  if (RecordCodec* codec = CurrentSetupCodec(CodecGetter::DSetupCodec)) codec->SetDefaults(*this);
  VisitMembers(*this, kReset, [&](DBase& member, int number) {
    if (number == kPLCPort) {
      // The controller port follows the driver again but keeps the user's
      // choice of "UseHJ71".
      DPLCPort& port = static_cast<DPLCPort&>(member);
      // The choice must be read before the port is reset and written after the driver defaults, or
      // one of those two steps could replace it.
      bool useHJ71 = port.UseHJ71().Get();
      port.Reset();
      port.ReapplyDriverDefaults();
      port.UseHJ71().Set(useHJ71);
    } else {
      member.Reset();
    }
    // The owner is set before the next step, because ApplyDriverDefaultPort looks for the
    // expansion ports and the network services through it.
    member.SetOwner(this);
    if (number == kPortSel) static_cast<DPortSel&>(member).ApplyDriverDefaultPort();
    return true;
  });
  // Written after the walk, so that the modem's own reset cannot overwrite it.
  GetModem()->Init().Set(kModemInit);
}

DBase* DSetup::CopyFrom(const DBase& other) {
  CopyBaseProperties(other);
  auto* o = dynamic_cast<const DSetup*>(&other);
  // A source that is not a setup contributes its base properties and nothing more.
  if (!o) return this;
  VisitMembers(*this, kCopy, [&](DBase& member, int number) {
    // This relies on the source having a member in every slot that is filled here, as the
    // constructor provides.
    member.CopyFrom(*o->GetMember(number));
    return true;
  });
  RecomputeSize();
  return this;
}

bool DSetup::Compare(const DBase& other) {
  auto* o = dynamic_cast<const DSetup*>(&other);
  bool equal = o != nullptr;
  if (o)
    VisitMembers(*this, kCompare, [&](DBase& member, int number) {
      // After the first difference the remaining members are compared only while differences are
      // being reported. The member is compared before the old result is applied, so it can report
      // its own differences, and a later match cannot turn the result back to true.
      if (equal || IsVerifyReporting()) equal = member.Compare(*o->GetMember(number)) && equal;
      return true;
    });
  return ReportValidation(equal, nullptr);
}

bool DSetup::Validate(Property** failing) {
  bool valid = true;
  VisitMembers(*this, kValidate, [&](DBase& member, int) {
    if (!member.Validate(failing)) valid = false;
    // The walk normally stops at the first invalid member; with error reporting on it continues,
    // so that later members can report their errors as well.
    return valid || IsErrorReporting();
  });
  return valid;
}

bool DSetup::ExportText(TextFileContext& ctx) {
  if (!DSetupObject::ExportText(ctx)) return false;
  return VisitMembers(*this, kText, [&](DBase& member, int) { return setuppart::ExportPartSection(ctx, member); });
}

bool DSetup::ImportText(TextFileContext& ctx) {
  DSetupObject::ImportText(ctx);
  // Finds the member for a section by its type id and answers null when no member has it. The ids
  // 106 and 107 lead to the two serial ports although both are of the same class.
  setuppart::ImportPartSections(ctx, [this](int typeId) -> DBase* {
    DBase* found = nullptr;
    VisitMembers(*this, kText, [&](DBase& member, int) {
      if (member.GetTypeId() == typeId) found = &member;
      return found == nullptr;
    });
    return found;
  });
  return true;
}

bool DSetup::RemoveUnsupported(bool remove) {
  bool result = false;
  VisitMembers(*this, kTerminalChange, [&](DBase& member, int) {
    // The call stands to the left of the || so that every member is asked; the other way round,
    // the first true answer would keep the later members from being processed.
    result = member.RemoveUnsupported(remove) || result;
    return true;
  });
  return result;
}

bool DSetup::ConvertIOAddresses() {
  // The first member that answers false ends the walk, and the members after it are not converted.
  return VisitMembers(*this, kIO, [](DBase& member, int) { return member.ConvertIOAddresses(); });
}

bool DSetup::CollectIOReferences(IOReferenceList& list) {
  return VisitMembers(*this, kIO, [&](DBase& member, int) { return member.CollectIOReferences(list); });
}

bool DSetup::IsPrinted(PrintContext&, const PrintOptions& options) { return options.printSetup != 0; }

bool DSetup::WantsNewPage(PrintContext& ctx, const PrintOptions&) { return ctx.WantsNewPageByOption(); }

bool DSetup::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  TabStopArray columns(kPrintColumns, 2);
  // The context now uses a local tab array, so the previous one must be put back before this
  // method returns. A printing failure therefore ends the loop instead of returning at once.
  TabStopArray* previous = ctx.SetColumns(columns);
  bool ok = ctx.PrintThickSeparator() && ctx.PrintCentredTitleById(14921);
  for (int i = 0; ok && i < static_cast<int>(std::size(kPrintOrder)); ++i) {
    const int number = kPrintOrder[i];
    DBase* member = number == kDriverConfig ? static_cast<DBase*>(CurrentDriverConfig()) : GetMember(number);
    PrintExtent* child = extent.GetChild(i);
    // A missing member or extent is skipped and does not count as a failure.
    if (member && child) ok = member->Print(ctx, *child, options);
  }
  ctx.SetTabStops(previous);
  return ok;
}

bool DSetup::IsTransparentModeOnTCPIP() const { return GetPortSel()->IsTransparentModeOnTCPIP(); }

// ---------------------------------------------------------------- a driver change

void DSetup::OnDriverChanged() {
  DPortConfig& rs232 = *GetRS232();
  DPortConfig& rs422 = *GetRS422();
  DPortSel& selection = *GetPortSel();
  // These two only carry the old line settings across the reset; their own port type plays no
  // part.
  DPortConfig a, b;
  a.AssignLineSettings(rs232);
  b.AssignLineSettings(rs422);
  // The controller's port is read before and after the new driver's default is applied, since the
  // cases below depend on where it moved.
  const int32_t before = selection.PLCPort().GetValue();
  rs232.Reset();
  rs422.Reset();
  selection.ApplyDriverDefaultPort();
  const int32_t after = selection.PLCPort().GetValue();
  // Only the line settings move between the two ports: each keeps its port
  // type, so the setup keeps one RS-232C and one RS-422 configuration.
  if (a.LineSettingsDiffer(b)) {
    if (before == portcode::kRS232 && after == portcode::kRS422) {
      // The controller has left RS-232 for RS-422, so the settings RS-422 had move to the port
      // that became free, while RS-422 keeps its reset settings for the controller. The next case
      // is the mirror image.
      rs232.AssignLineSettings(b);
    } else if (before == portcode::kRS422 && after == portcode::kRS232) {
      rs422.AssignLineSettings(a);
    } else if (before == after && after == portcode::kRS232) {
      // The controller stays on RS-232, which keeps its reset settings; the other port gets its
      // own back.
      rs422.AssignLineSettings(b);
    } else if (before == after && after == portcode::kRS422) {
      rs232.AssignLineSettings(a);
    } else if (before == after) {
      // The controller stays on a port that is neither of these two, so both get their old
      // settings back. When it moves to or from such a port and the old settings differed, no case
      // applies and both keep their reset settings.
      rs232.AssignLineSettings(a);
      rs422.AssignLineSettings(b);
    }
  } else if (after != portcode::kRS232 && after != portcode::kRS422) {
    // With equal old settings there is nothing to exchange; they are put back when the controller
    // ends up on neither serial port.
    rs232.AssignLineSettings(a);
    rs422.AssignLineSettings(b);
  }
}
