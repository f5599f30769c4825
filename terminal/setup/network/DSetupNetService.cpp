/*
 * Checks, copies, walks and prints a network service, with the current terminal's services codec
 * deciding which kinds exist, their defaults and which values are valid. Validation runs from the
 * enabled flag to the port and then to the checks a derived kind supplies, stopping at the first
 * error. Derived kinds also put their own rows behind the two shared ones in the walker.
 */
#include "terminal/setup/network/DSetupNetService.h"

#include <typeinfo>

#include "print/PrintContext.h"
#include "codec/RecordCodec.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "terminal/models/TerminalModel.h"

namespace netprops {
const PropertyDesc kNetServiceEnabled{.key = "NetServiceEnabled"};
const PropertyDesc kNetServicePort{.key = "NetServicePort"};
}  // namespace netprops

// Two codes count as success, so comparing a code with 0 alone is not enough.
bool netservice::IsError(int code) { return code != kErrNone && code != kErrNoneAlt; }

RecordCodec* CurrentNetServicesCodec() {
  TerminalModel* terminal = GetCurrentTerminal();
  return terminal ? terminal->GetDSetupNetServicesCodec() : nullptr;
}

const DSetupNetServicesCodecRules* CurrentNetServicesRules() {
  // The cast of a null codec is null as well, so one test by the caller covers a missing terminal,
  // codec or interface.
  return dynamic_cast<const DSetupNetServicesCodecRules*>(CurrentNetServicesCodec());
}

// ------------------------------------------------ properties checked by the codec

bool NetServiceIOProperty::IsValidAddress(const IOProperty& probe) const {
  const DSetupNetServicesCodecRules* rules = CurrentNetServicesRules();
  return rules ? ErrorText((rules->*check_)(probe)) : RefuseUnsupported();
}

bool NetServiceUIntProperty::CheckValue(uint32_t v) const {
  const DSetupNetServicesCodecRules* rules = CurrentNetServicesRules();
  if (!rules) return RefuseUnsupported();
  // The candidate value is tried on a copy, which carries the same check, so this property keeps
  // its value whatever the result.
  NetServiceUIntProperty probe(*this);
  probe.Set(v);
  return ErrorText((rules->*check_)(probe));
}

// ------------------------------------------------------------ the service

JV_IMPLEMENT_DATA_CLASS(DSetupNetService)

DSetupNetService::DSetupNetService() : DSetupNetService(netservice::kApplicationTransferServer) {}

DSetupNetService::DSetupNetService(int typeId) : typeId_(typeId) {}

bool DSetupNetService::ServiceWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  // With no rows of its own, the plain class ends after index 1.
  return WalkKindRows(nullptr, 0, object, index, entry);
}

bool DSetupNetService::WalkKindRows(const WalkerRow* rows, size_t count, DBase* object, int index,
                                    PropertyWalkerEntry& entry) {
  static constexpr WalkerRow serviceRows[] = {
      Prop<DSetupNetService, &DSetupNetService::m_NetServiceEnabled>(),
      Prop<DSetupNetService, &DSetupNetService::m_NetServicePort>(),
  };
  constexpr int kServiceRows = 2;
  if (index < kServiceRows) return WalkRows(serviceRows, object, index, entry);
  // Indexes are shifted past the shared rows: index 2 is the kind's row 0 and index 5 its index 3.
  // A null table ends the walk.
  return rows && WalkRowTable(rows, count, object, index - kServiceRows, entry);
}

void DSetupNetService::Reset() {
  if (const DSetupNetServicesCodecRules* rules = CurrentNetServicesRules()) rules->ResetService(*this);
}

DBase* DSetupNetService::CopyFrom(const DBase& other) {
  // The comparison that follows is by class, not type id: two plain services of kinds 110 and 116
  // are the same class and rely on this base copy alone.
  NetSetupItem::CopyFrom(other);
  // Another kind of service gives the two service properties.
  if (typeid(*this) != typeid(other) && dynamic_cast<const DSetupNetService*>(&other))
    AssignProperties(*this, other, &DSetupNetService::ServiceWalker);
  return this;
}

bool DSetupNetService::IsSupported() const {
  const DSetupNetServicesCodecRules* rules = CurrentNetServicesRules();
  return rules && rules->SupportsServiceType(GetTypeId());
}

int DSetupNetService::WithFailing(int code, Property* property, Property** failing) {
  // *failing is written only on an error, so a caller should set it beforehand if it reads it
  // after success.
  if (failing && netservice::IsError(code)) *failing = property;
  return code;
}

int DSetupNetService::ValidateService(const DSetupNetServicesCodecRules& rules, Property** failing) {
  // A disabled service passes whatever its port and settings hold; they are checked once it is
  // enabled.
  if (!IsEnabled()) return kErrNone;
  int code = rules.CheckServicePort(m_NetServicePort);
  if (netservice::IsError(code)) return WithFailing(code, &m_NetServicePort, failing);
  return ValidateSettings(rules, failing);
}

bool DSetupNetService::Validate(Property** failing) {
  const DSetupNetServicesCodecRules* rules = CurrentNetServicesRules();
  // Without rules even a disabled service fails, because this test comes before ValidateService.
  if (!rules) return false;
  return ReportError(ErrorText(ValidateService(*rules, failing)));
}

const NetServicesHost* DSetupNetService::FindHost() const {
  // The search starts at the owner and takes the nearest host, however many containers lie
  // between.
  for (const DBase* o = GetOwner(); o; o = o->GetOwner())
    if (auto* host = dynamic_cast<const NetServicesHost*>(o)) return host;
  return nullptr;
}

bool DSetupNetService::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) {
  return ctx.PrintSectionValue(GetDisplayName(), "", 0) && ctx.PrintAttributeById(17650, m_NetServicePort) &&
         ctx.PrintLabelValueById(17651, FormatYesNo(IsEnabled()));
}
