/*
 * Assigns port codes to the nine port functions and moves functions aside when two of them cannot
 * share a port. A change enters through AssignPort, which writes the wanted port together with the
 * coupled functions, then repeats passes of HasConflict and ReassignPort until nothing moves, or
 * puts the old ports back. The setup codec decides which functions and ports are valid, while the
 * current terminal model supplies the flags and coupling lists. The ports of a received record
 * hold resource codes at first and must go through ConvertFromResourceCodes once before they are
 * read as port codes.
 */
#include "terminal/setup/DPortSel.h"

#include <algorithm>
#include <vector>

#include "print/PrintContext.h"
#include "drivers/host/DPLCDriver.h"
#include "model/contents/ListPartServices.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "terminal/setup/DPortConfig.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupExpansionPorts.h"
#include "terminal/setup/SetupRules.h"
#include "terminal/setup/network/DSetupNetServices.h"
#include "terminal/setup/network/NetServiceKinds.h"

namespace {

constexpr CodecGetter kGetter = CodecGetter::DPortSelCodec;
constexpr RulesGetter kRules = &SetupCodecOf<kGetter>;
constexpr int kCardPort = -2;  // the resource of the card slot that offers the code
constexpr int kMaxPasses = 5;

// The port codes.
struct PortCodeRow {
  int32_t code;
  const char* name;
  uint32_t displayId;    // 0: the literal display text
  const char* display;
  int interfaceClass;
  int resource;
};
// Every code from kFirstPort to kLastPort needs a row here, because InterfaceClassOfPortCode uses
// the row it finds without a null test.
constexpr PortCodeRow kPortCodeRows[] = {
    {portcode::kNone, "None", 11400, nullptr, 0, 0},
    {portcode::kRS232, "RS232", 11401, nullptr, 1, 2},
    {portcode::kRS422, "RS422", 11402, nullptr, 2, 1},
    {portcode::kXQB50E_RS232, "XQB50E_RS232", 0, "XQB 50E RS-232C", 1, kCardPort},
    {portcode::kXQB50E_RS422, "XQB50E_RS422", 0, "XQB 50E RS-422", 2, kCardPort},
    {portcode::kXQB50E_Parallel, "XQB50E_Parallell", 0, "XQB 50E Centronics", 3, kCardPort},
    {portcode::kXQBPI_RS232, "XQBPI_RS232", 0, "XQB PI RS-232C", 1, kCardPort},
    {portcode::kXQBPI_RS422, "XQBPI_RS422", 0, "XQB PI RS-422", 2, kCardPort},
    {portcode::kXQBPI_Parallel, "XQBPI_Parallell", 0, "XQB PI Centronics", 3, kCardPort},
    {portcode::kXQBGA, "XQBGA", 0, "XQB GA", 4, kCardPort},
    {portcode::kXQBPBDP, "XQBPBDP", 0, "XQB PBDP", 5, kCardPort},
    {portcode::kEthernetTP, "XQB_Ethernet_TP", 0, "XQB ETTP", 6, kCardPort},
    {portcode::kEthernetCX, "XQB_Ethernet_CX", 0, "XQB ETCX", 6, kCardPort},
};

const PortCodeRow* FindPortCode(int32_t code) {
  for (const PortCodeRow& row : kPortCodeRows)
    if (row.code == code) return &row;
  return nullptr;
}

std::vector<EnumChoice> PortCodeChoices() {
  std::vector<EnumChoice> choices;
  for (const PortCodeRow& row : kPortCodeRows) choices.push_back({row.code, row.name, row.displayId, row.display});
  return choices;
}

// The port functions: keyword, number and listing label.
struct FunctionRow {
  PropertyDesc desc;
  int function;
  uint32_t labelId;
};
// The rows must stay in function order: MakePort and PrintBody reach a function's row at index
// function - 1. The last three have label 0 and do not appear in kListedFunctions.
const FunctionRow kFunctionRows[portfunction::kCount] = {
    {{.key = "PrinterPort", .rules = kRules, .choices = &DPortSel::kPortCodes}, portfunction::kPrinter, 12001},
    {{.key = "NoProtPort", .rules = kRules, .choices = &DPortSel::kPortCodes}, portfunction::kNoProtocol, 12002},
    {{.key = "HMIToolsPort", .rules = kRules, .choices = &DPortSel::kPortCodes}, portfunction::kTools, 12003},
    {{.key = "PLCPort", .rules = kRules, .choices = &DPortSel::kPortCodes}, portfunction::kController, 12012},
    {{.key = "TranspModePort", .rules = kRules, .choices = &DPortSel::kPortCodes}, portfunction::kTransparentMode,
     12004},
    {{.key = "NetPort", .rules = kRules, .choices = &DPortSel::kPortCodes}, portfunction::kNetwork, 12011},
    {{.key = "TCPIPConn1Port", .rules = kRules, .choices = &DPortSel::kPortCodes}, portfunction::kTCPIP1, 0},
    {{.key = "TCPIPConn2Port", .rules = kRules, .choices = &DPortSel::kPortCodes}, portfunction::kTCPIP2, 0},
    {{.key = "ModemPort", .rules = kRules, .choices = &DPortSel::kPortCodes}, portfunction::kModem, 0},
};
// The second brand names the PC tools after itself.
constexpr uint32_t kSecondBrandToolsLabel = 12013;
// The functions of the listing, in its order.
constexpr int kListedFunctions[] = {1, 2, 3, 6, 4, 5};

// Without a current terminal the flags are 0, so no functions count as coupled and the 0x004 test
// in HasConflict never forbids sharing.
int FunctionFlags(int function, int code) {
  TerminalModel* terminal = GetCurrentTerminal();
  return terminal ? terminal->GetPortFunction(function, code) : 0;
}

// The functions a coupled function drags along.
std::vector<int> CoupledFunctions(int function) {
  TerminalModel* terminal = GetCurrentTerminal();
  int list[10] = {};
  int n = terminal ? terminal->GetPortFunctionList(function, list, 10) : 0;
  // The clamp keeps the copied range inside the ten-entry buffer, whatever count the terminal
  // model answers.
  return std::vector<int>(list, list + std::clamp(n, 0, 10));
}

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool IsTCPIP(int function) { return function == portfunction::kTCPIP1 || function == portfunction::kTCPIP2; }
bool IsSerialClass(int interfaceClass) { return interfaceClass == 1 || interfaceClass == 2; }

const DSetupExpansionPorts* ExpansionPortsOf(const DSetup* setup) {
  if (setup) return setup->GetExpansionPorts();
  return GetCurrentExpansionPorts();
}

// Searches both slots for the connector that offers the code; the first match wins. A code found
// at slot 2, kind 1 gives 2 * 16 + 1 = 33.
int ResourceOfCard(const DSetupExpansionPorts* ports, int32_t code) {
  if (!ports) return -1;
  for (int slot = 1; slot <= 2; ++slot)
    for (int kind = 1; kind <= 3; ++kind)
      if (ports->GetSlotCapability(slot, kind) == code) return slot * 16 + kind;
  return -1;
}

// The inverse of ResourceOfCard: 34 splits into slot 2, kind 2. Values that name no connector,
// such as 20 (slot 1, kind 4) or -1 (slot 0), give 0.
int32_t CardOfResource(const DSetupExpansionPorts* ports, int resource) {
  int slot = resource / 16;
  int kind = resource % 16;
  if ((slot != 1 && slot != 2) || kind < 1 || kind > 3 || !ports) return 0;
  return ports->GetSlotCapability(slot, kind);
}

}  // namespace

const EnumChoiceTable DPortSel::kPortCodes{PortCodeChoices()};

// ---------------------------------------------------------------- port codes

int InterfaceClassOfPortCode(int32_t code) {
  // The range test also guarantees that the lookup below finds a row.
  if (code < portcode::kFirstPort || code > portcode::kLastPort) return 0;
  return FindPortCode(code)->interfaceClass;
}

int PortCodeToResource(int32_t code) {
  // Zero is answered before the card search, so it is never matched with what a slot reports.
  if (code == 0) return -1;
  const PortCodeRow* row = FindPortCode(code);
  if (row && row->resource != kCardPort) return row->resource;
  return ResourceOfCard(GetCurrentExpansionPorts(), code);
}

int32_t ResourceToPortCode(int resource) {
  DSetup* setup = GetCurrentSetup();
  // Resources 4 and 5 are indirect: they stand for whatever port the TCP/IP connection uses now.
  // Without a current selection they fall through to the card lookup, where slot 0 gives 0.
  if ((resource == 4 || resource == 5) && setup && setup->GetPortSel())
    return setup->GetPortSel()->GetPort(resource == 4 ? portfunction::kTCPIP1 : portfunction::kTCPIP2);
  switch (resource) {
    case 0: return portcode::kNone;
    case 1: return portcode::kRS422;
    case 2: return portcode::kRS232;
    default: return CardOfResource(GetCurrentExpansionPorts(), resource);
  }
}

// ---------------------------------------------------------------- one function's port

bool PortFunctionProperty::IsActive() const {
  RecordCodec* codec = CurrentSetupCodec(kGetter);
  if (!codec) return RefuseUnsupported();
  // The port selection rules judge by function number; any other codec gets the general property
  // question.
  if (auto* rules = dynamic_cast<const DPortSelRules*>(codec)) return rules->IsFunctionActive(function_);
  return codec->IsPropertyActive(*this);
}

bool PortFunctionProperty::IsValidValue(int32_t v) const {
  RecordCodec* codec = CurrentSetupCodec(kGetter);
  if (!codec) return false;
  if (auto* rules = dynamic_cast<const DPortSelRules*>(codec))
    return ErrorText(rules->ValidatePortForFunction(function_, v));
  return EnumProperty::IsValidValue(v);
}

void PortFunctionProperty::SetValueMarkModified(int32_t value) {
  // An unchanged value must not mark the document modified. AssignPort relies on this when it
  // writes back the ports of functions that never moved.
  if (value == GetValue()) return;
  SetValue(value);
  SetActiveDocumentModified();
}

// ---------------------------------------------------------------- the selection

JV_IMPLEMENT_DATA_CLASS(DPortSel)

PortFunctionProperty DPortSel::MakePort(int function) {
  const FunctionRow& row = kFunctionRows[function - 1];
  return PortFunctionProperty(row.desc, row.function);
}

DPortSel::DPortSel() { FinishConstruction(); }

bool DPortSel::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  if (index < 0 || index >= portfunction::kCount) return false;
  entry.property = &static_cast<DPortSel*>(object)->ports_[index];
  return true;
}

PortFunctionProperty* DPortSel::GetFunctionProperty(int function) {
  if (function < 1 || function > portfunction::kCount) return nullptr;
  return &ports_[function - 1];
}

int32_t DPortSel::GetPort(int function) const {
  if (function < 1 || function > portfunction::kCount) return 0;
  return ports_[function - 1].GetValue();
}

DSetup* DPortSel::FindSetup() const { return FindSetupOf(*this); }

int DPortSel::SetPortForFunction(int function, int32_t code) {
  PortFunctionProperty* p = GetFunctionProperty(function);
  return p ? AssignPort(p, code) : 0;
}

bool DPortSel::AreFunctionsCoupled(int a, int b) {
  if (a == b) return true;
  // Both functions must carry flag 0x008, but only the list of the first is searched, so the order
  // of the arguments can matter.
  if ((FunctionFlags(a, 0) & 0x008) == 0 || (FunctionFlags(b, 0) & 0x008) == 0) return false;
  return Contains(CoupledFunctions(a), b);
}

// Stores the port in the function first and then in the active functions of its coupling list. The
// trial assignments in ReassignPort use this too, so a trial moves the whole coupled group.
void DPortSel::SetPortAndCoupled(PortFunctionProperty& p, int32_t code) {
  p.SetValueMarkModified(code);
  int flags = FunctionFlags(p.GetFunction(), 0);
  // Flag 0x010 exempts the XQB PI Centronics port from coupling: a function that carries it takes
  // that port alone. In the loop below, a flagged function already on that port likewise stays
  // there.
  if ((flags & 0x008) == 0 || ((flags & 0x010) != 0 && code == portcode::kXQBPI_Parallel)) return;
  std::vector<int> list = CoupledFunctions(p.GetFunction());
  for (PortFunctionProperty& r : ports_) {
    if (&r == &p || !r.IsActive()) continue;
    if ((FunctionFlags(r.GetFunction(), 0) & 0x010) != 0 && r.GetValue() == portcode::kXQBPI_Parallel) continue;
    if (Contains(list, r.GetFunction())) r.SetValueMarkModified(code);
  }
}

bool DPortSel::HasConflict(const PortFunctionProperty& q) {
  const int32_t v = q.GetValue();
  // A port the codec refuses counts as a conflict even when nobody else uses it, so a function
  // that may not be without a port cannot rest on "None".
  if (!q.IsValidValue(v)) return true;
  // Any number of functions may be without a port, so "None" is never compared with the others.
  if (v == 0 || v == portcode::kNone) return false;
  const int a = q.GetFunction();
  for (const PortFunctionProperty& r : ports_) {
    if (&r == &q || !r.IsActive()) continue;
    const int c = r.GetFunction();
    const int32_t s = r.GetValue();
    if (s == v) {
      // The controller may share its port with a TCP/IP connection.
      if ((a == portfunction::kController && IsTCPIP(c)) || (c == portfunction::kController && IsTCPIP(a)))
        return false;
      // Printer, no-protocol mode, PC tools and modem cannot share a port with a TCP/IP
      // connection. Transparent mode (5) is left out, so it may share one unless flag 0x004
      // forbids it; UpdateTranspModeService depends on that case.
      auto isLocal = [](int f) { return f == 1 || f == 2 || f == 3 || f == 9; };
      if ((c == portfunction::kTCPIP1 && (a == portfunction::kTCPIP2 || isLocal(a))) ||
          (c == portfunction::kTCPIP2 && (a == portfunction::kTCPIP1 || isLocal(a))) || (isLocal(c) && IsTCPIP(a)))
        return true;
      // One of the two functions carrying flag 0x004 is enough to forbid sharing.
      if (((FunctionFlags(c, 0) | FunctionFlags(a, 0)) & 0x004) != 0) return true;
    } else if (IsTCPIP(a) && IsTCPIP(c)) {
      // The two connections need two kinds of link: not two serial ports.
      const int ca = InterfaceClassOfPortCode(v);
      const int cc = InterfaceClassOfPortCode(s);
      // RS-232 (class 1) with RS-422 (class 2) conflicts, and so does XQB ETTP with XQB ETCX, both
      // class 6. RS-232 with Ethernet passes, as does a connection on "None", whose class 0
      // differs from that of a real port.
      if (ca == cc || (IsSerialClass(ca) && IsSerialClass(cc))) return true;
    }
  }
  return false;
}

// Looks for a port on which the function has no conflict, trying "None" first and then codes 2 to
// 13. The candidates are really stored, since HasConflict judges the stored value against the
// other functions.
int DPortSel::ReassignPort(PortFunctionProperty& q, int32_t avoid) {
  SetPortAndCoupled(q, portcode::kNone);
  if (!HasConflict(q)) return 1;
  for (int32_t code = portcode::kFirstPort; code <= portcode::kLastPort; ++code) {
    SetPortAndCoupled(q, code);
    if (!HasConflict(q)) return 1;
  }
  // No port is free of conflicts, so the function settles on the first valid one other than the
  // port to avoid. The conflict that remains is left to the next pass of AssignPort, which checks
  // the functions it has displaced.
  for (int32_t code = portcode::kFirstPort; code <= portcode::kLastPort; ++code) {
    if (code == avoid) continue;
    SetPortAndCoupled(q, code);
    if (q.IsValidValue(code)) return 0;
  }
  return 0;
}

int DPortSel::AssignPort(PortFunctionProperty* p, int32_t code) {
  // A port the terminal does not have for the function is not assigned:
  // the passes below never look at the given function again.
  if (p && p->IsActive() && !p->IsValidValue(code)) return 0;
  // The backup is taken before the first write, because coupling and reassignment can change any
  // of the nine ports.
  int32_t backup[portfunction::kCount];
  for (int i = 0; i < portfunction::kCount; ++i) backup[i] = ports_[i].GetValue();
  if (p) SetPortAndCoupled(*p, code);
  bool moved = true;
  // Moving one function can disturb another that was already checked in the same pass, so only a
  // pass that moves nothing ends the search as a success. If the fifth pass still moves something,
  // the assignment counts as failed.
  for (int pass = 0; pass < kMaxPasses && moved; ++pass) {
    moved = false;
    for (PortFunctionProperty& q : ports_) {
      if (!q.IsActive()) {
        q.SetValueMarkModified(portcode::kNone);
        continue;
      }
      // The requested function and those coupled to it hold their port; the others must give way.
      // If the controller takes RS-232 while the printer is there and may not share it, the
      // printer is the one that moves.
      if (p && (&q == p || AreFunctionsCoupled(p->GetFunction(), q.GetFunction()))) continue;
      if (HasConflict(q)) {
        ReassignPort(q, p ? p->GetValue() : 0);
        moved = true;
      }
    }
  }
  if (moved)
    for (int i = 0; i < portfunction::kCount; ++i) ports_[i].SetValueMarkModified(backup[i]);
  // This runs after a restore as well, so the service matches the ports that were finally kept.
  if (p) UpdateTranspModeService();
  return moved ? 0 : 1;
}

int DPortSel::ApplyDriverDefaultPort() {
  int16_t port = 0, dataBits = 8, stopBits = 1;
  int32_t baud = 9600;
  char parity = 'N';
  // Without a driver the port number stays 0; no code is chosen and the call at the end only
  // resolves existing conflicts.
  if (DPLCDriver* driver = GetCurrentDriver()) driver->GetDefaultSerialCommPar(port, baud, dataBits, stopBits, parity);
  int32_t code = 0;
  // The driver's numbering is not that of the resource codes: here 1 is RS-232 and 2 is RS-422,
  // while resource 1 is RS-422 and 2 is RS-232.
  switch (port) {
    case 1: code = portcode::kRS232; break;
    case 2: code = portcode::kRS422; break;
    case 9: code = portcode::kXQBPBDP; break;
    case 10: code = portcode::kXQBGA; break;
    case 11: code = portcode::kEthernetCX; break;
    default: break;
  }
  PortFunctionProperty& controller = PLCPort();
  // The driver's port is on an expansion card (a fieldbus driver): the card
  // goes into a free slot where the terminal takes it, so that the
  // controller has its port.
  if (code >= portcode::kFirstCardPort && controller.IsActive() && !controller.IsValidValue(code))
    if (DSetup* setup = FindSetup(); setup && setup->GetExpansionPorts()) setup->GetExpansionPorts()->OfferPort(code);
  // The driver names a port the terminal lacks: the controller takes the
  // terminal's first port that it may use.
  if (code && controller.IsActive() && !controller.IsValidValue(code)) {
    // The search stops at the first valid code. If there is none, the code stays 0 and the
    // controller is not given a new port.
    code = 0;
    for (int32_t candidate = portcode::kFirstPort; candidate <= portcode::kLastPort && !code; ++candidate)
      if (controller.IsValidValue(candidate)) code = candidate;
  }
  return code ? AssignPort(&controller, code) : AssignPort(nullptr, 0);
}

void DPortSel::ApplyNetPortDefaults(const DPortSel& previous) {
  DSetup* setup = FindSetup();
  if (!setup) return;
  const struct {
    int32_t code;
    DPortConfig* config;
  } ports[] = {{portcode::kRS232, setup->GetRS232()}, {portcode::kRS422, setup->GetRS422()}};
  const int now1 = GetPort(portfunction::kTCPIP1), now2 = GetPort(portfunction::kTCPIP2);
  const int before1 = previous.GetPort(portfunction::kTCPIP1), before2 = previous.GetPort(portfunction::kTCPIP2);
  for (const auto& x : ports) {
    // Only a port that neither connection used before is changed. If RS-232 merely passes from
    // connection 1 to connection 2, its line settings stay as the user left them.
    if (!x.config || (now1 != x.code && now2 != x.code) || before1 == x.code || before2 == x.code) continue;
    x.config->Baudrate().Set(57600);
    x.config->DataBits().Set(8);
    x.config->Parity().SetValue(1);
    x.config->StopBits().Set(1);
  }
}

// Unlike ResourceToPortCode, this reads 4 and 5 from this selection's own connections and the
// cards from the setup that owns it, which need not be the current one.
int32_t DPortSel::ResolveResource(int resource) const {
  switch (resource) {
    case 0: return portcode::kNone;
    case 1: return portcode::kRS422;
    case 2: return portcode::kRS232;
    case 4: return GetPort(portfunction::kTCPIP1);
    case 5: return GetPort(portfunction::kTCPIP2);
    default: return CardOfResource(ExpansionPortsOf(FindSetup()), resource);
  }
}

void DPortSel::ConvertFromResourceCodes() {
  // The two connections are converted first because GetPort must already return port codes for
  // them: a printer holding resource 4 takes the port that connection 1 has just been given.
  static constexpr int kOrder[] = {portfunction::kTCPIP1,     portfunction::kTCPIP2,     portfunction::kPrinter,
                                   portfunction::kNoProtocol, portfunction::kTools,      portfunction::kController,
                                   portfunction::kNetwork,    portfunction::kTransparentMode, portfunction::kModem};
  for (int function : kOrder) {
    PortFunctionProperty& p = ports_[function - 1];
    p.SetValue(ResolveResource(p.GetValue()));
  }
  // Clearing the mark matters because a second conversion would damage the ports: RS-422 is port
  // code 3, and read again as a resource, 3 gives 0.
  holdsResourceCodes_ = false;
}

bool DPortSel::IsTransparentModeOnTCPIP() const {
  const int32_t tm = GetPort(portfunction::kTransparentMode);
  // Without the test for "None", transparent mode and a connection that both lack a port would
  // count as sharing one.
  return tm != portcode::kNone && (tm == GetPort(portfunction::kTCPIP1) || tm == GetPort(portfunction::kTCPIP2));
}

void DPortSel::UpdateTranspModeService() {
  DSetup* setup = FindSetup();
  DSetupNetServices* services = setup ? setup->GetNetServices() : nullptr;
  DSetupNetService* service = services ? services->FindServiceByType(netservice::kTransparentMode) : nullptr;
  if (service) service->SetEnabled(IsTransparentModeOnTCPIP());
}

bool DPortSel::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) {
  if (!setuppart::PrintListItem(*this, ctx, ListSection(12000))) return false;
  TerminalModel* terminal = GetCurrentTerminal();
  for (int function : kListedFunctions) {
    uint32_t label = kFunctionRows[function - 1].labelId;
    if (function == portfunction::kTools && terminal && terminal->IsSecondBrand()) label = kSecondBrandToolsLabel;
    if (!ctx.PrintAttributeById(label, ports_[function - 1])) return false;
  }
  return true;
}
