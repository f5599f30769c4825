/*
 * Keeps an I/O address as text together with the name the tag link gives it, and leaves the
 * meaning of the address to the current driver. Most methods fetch the driver anew and split the
 * address into base, datatype and index, or rebuild it from them. Names are looked up by the base
 * alone. Some paths set the address directly and others go through FromString, which also
 * refreshes the name, so the choice between them matters. Without a driver the queries fall back
 * to false or 0.
 */
#include "model/core/IOProperty.h"

#include <cstring>

#include "codec/RecordCodec.h"
#include "drivers/host/DPLCDriver.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "model/core/IONameSource.h"
#include "model/core/TextFileContext.h"
#include "platform/Archive.h"
#include "platform/CRuntime.h"
#include "terminal/models/TerminalModel.h"

namespace props {
const PropertyDesc kIO{.key = "IO"};
}

// Only the detail, for ErrorText to append to the message of 1008; FailedAddressText gives the
// complete sentence instead. In both, the driver's own message takes precedence over the bare
// address.
std::string FailedAddressDetail(DPLCDriver& driver) {
  const std::string& own = driver.GetFailedAddressError();
  return own.empty() ? driver.GetFailedAddress() : own;
}

std::string FailedAddressText(DPLCDriver& driver) {
  const std::string& own = driver.GetFailedAddressError();
  return own.empty() ? ErrorMessageOf(1008) + " - " + driver.GetFailedAddress() : own;
}

// Stores the address as given, with no check and no name look-up.
IOProperty::IOProperty(const PropertyDesc& desc, std::string address) : Property(desc), address_(std::move(address)) {}

IOProperty::IOProperty() : IOProperty(props::kIO) {}

// A property of another kind is compared by its text, so only the address counts there.
bool IOProperty::Equals(const Property& other) const {
  auto* o = CachedCast<const IOProperty>(&other);
  if (!o) return address_ == other.ToString();
  return !Differs(*o);
}

// Between two I/O properties the name is copied along with the address and no look-up runs; from
// any other kind only text is available, and FromString finds the name.
void IOProperty::Assign(const Property& other) {
  if (auto* o = dynamic_cast<const IOProperty*>(&other)) {
    address_ = o->address_;
    name_ = o->name_;
  } else {
    FromString(other.ToString());
  }
}

// An unchanged address returns early and keeps its name, which saves the driver and tag link
// calls.
void IOProperty::FromString(std::string_view text) {
  if (text == address_) return;
  address_.assign(text);
  UpdateName();
}

// Address first, then name, in both directions; the two branches must keep the same order and
// count or the archive is read out of step.
void IOProperty::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteString(address_);
    ar.WriteString(name_);
  } else {
    address_ = ar.ReadString();
    name_ = ar.ReadString();
  }
}

// An empty text is accepted before any rules are asked. The candidate goes straight into a copy,
// so this property stays unchanged and no name is looked up for a text that may be rejected.
bool IOProperty::IsValidText(std::string_view text) const {
  if (text.empty()) return true;
  IOProperty probe(*this);
  probe.address_.assign(text);
  return IsValidAddress(probe);
}

// Rules, where the property has them, decide alone, even for an empty address. Otherwise an empty
// address is valid and the driver judges the rest; a refusal leaves the text of 1008 as the
// current error text.
bool IOProperty::IsValidAddress(const IOProperty& probe) const {
  if (HasRules()) return CheckWithRules(probe);
  if (probe.address_.empty()) return true;
  DPLCDriver* driver = GetCurrentDriver();
  // Without a driver no address can be judged: invalid, and so said.
  if (!driver) return ErrorText(1008);
  if (driver->ValidateIO(probe.address_)) return true;
  ErrorText(1008);
  return false;
}

// Writes two lines, for the key "IO" these are "IO" and "IO_Name"; ImportText recognises both.
bool IOProperty::ExportText(TextFileContext& ctx, int arrayIndex) const {
  if (!ctx.WriteKeyValue(GetKey(), address_, arrayIndex)) return false;
  return ctx.WriteKeyValue(std::string(GetKey()) + "_Name", name_, arrayIndex);
}

// Called with one line at a time, so address and name arrive in separate calls. The address is
// assigned without a look-up, since the name has a line of its own. False means the line belongs
// to neither.
bool IOProperty::ImportText(TextFileContext& ctx, int arrayIndex) {
  if (KeyMatchesLine(ctx, arrayIndex)) {
    address_.assign(ctx.GetValue());
    return true;
  }
  // The name line: the key, "_Name" and the element's index. Most lines
  // offered here carry another key, which the start tells.
  auto nameLine = [&](const char* key) {
    const std::string_view line = ctx.GetKey();
    const size_t length = std::char_traits<char>::length(key);
    if (line.size() < length + 5 || line.compare(0, length, key) != 0 || line.compare(length, 5, "_Name") != 0)
      return false;
    char name[96];
    // A key of more than 91 characters does not fit the buffer with its five-character ending and
    // takes the slower path through a string.
    if (length + 5 > sizeof name) return ctx.KeyMatches(std::string(key) + "_Name", arrayIndex);
    std::memcpy(name, key, length);
    std::memcpy(name + length, "_Name", 5);
    return ctx.KeyMatches(std::string_view(name, length + 5), arrayIndex);
  };
  if (nameLine(GetKey()) || (GetOldKey() && nameLine(GetOldKey()))) {
    name_.assign(ctx.GetValue());
    return true;
  }
  return false;
}

// Driver and terminal must both accept the datatype. A terminal without loadable drivers is
// further limited to values up to 256.
bool IOProperty::SupportsDatatype(int32_t datatype) const {
  DPLCDriver* driver = GetCurrentDriver();
  TerminalModel* terminal = GetCurrentTerminal();
  if (!driver || !terminal) return false;
  if (!driver->IsDatatypeSupported(address_, datatype)) return false;
  if (!terminal->AcceptsDatatype(datatype)) return false;
  if (terminal->SupportsLoadableDrivers()) return true;
  return datatype <= 256;
}

// Goes through a neutral notation that both drivers understand. The address is replaced only after
// both steps succeed, so a failure leaves the old one intact; an empty address counts as
// converted.
bool IOProperty::ConvertFromOldDriver() {
  if (address_.empty()) return true;
  DPLCDriver* oldDriver = GetConversionDriver();
  DPLCDriver* driver = GetCurrentDriver();
  if (!oldDriver || !driver) return false;
  std::string neutral, converted;
  if (!oldDriver->IOToConvNotation(address_, neutral)) return false;
  if (!driver->IOFromConvNotation(neutral, converted)) return false;
  address_ = converted;
  return true;
}

int IOProperty::Compare(const IOProperty& other) const {
  // Two unset signals are the same signal: without this every object with an
  // empty address would differ from its own copy in a verify.
  if (address_.empty() && other.address_.empty()) return 0;
  DPLCDriver* driver = GetCurrentDriver();
  if (driver) {
    int16_t order = 0;
    // When the driver cannot order the pair, an address it accepts ranks ahead of one it rejects.
    // Two rejected addresses, or a missing driver, come down to comparing the text.
    if (driver->CmpIO(address_, other.address_, order)) return order;
    if (driver->ValidateIO(address_)) return -1;
    if (driver->ValidateIO(other.address_)) return 1;
  }
  return crt::Stricmp(address_, other.address_);
}

// Moves this property itself and answers a copy of the result, unlike Offset, which leaves this
// one alone. If the driver cannot step further, the address stays as it was.
IOProperty IOProperty::Increment() {
  if (!address_.empty()) {
    if (DPLCDriver* driver = GetCurrentDriver()) {
      std::string next;
      if (driver->AddIO(address_, 1, next)) address_ = next;
    }
  }
  return *this;
}

IOProperty IOProperty::Offset(int32_t n) const {
  IOProperty copy(*this);
  if (address_.empty()) return copy;
  if (DPLCDriver* driver = GetCurrentDriver()) {
    std::string moved;
    if (driver->AddIO(address_, n, moved)) copy.SetAndGetText(moved);
  }
  return copy;
}

// 0 also stands for an empty address, a missing driver or a failed subtraction, so it does not
// prove that the two addresses are equal.
int32_t IOProperty::Distance(const IOProperty& other) const {
  if (address_.empty()) return 0;
  DPLCDriver* driver = GetCurrentDriver();
  int32_t difference = 0;
  if (!driver || !driver->SubtractIO(address_, other.address_, difference)) return 0;
  return difference;
}

// Without a driver both this and IsAnalog answer false, so "not digital" must not be read as
// "analog".
bool IOProperty::IsDigital() const {
  DPLCDriver* driver = GetCurrentDriver();
  return driver && driver->IsDigital(address_);
}

bool IOProperty::IsAnalog() const {
  DPLCDriver* driver = GetCurrentDriver();
  return driver && driver->IsAnalog(address_);
}

int IOProperty::GetAddressBase() const {
  DPLCDriver* driver = GetCurrentDriver();
  return driver ? driver->AddressBase(address_) : 0;
}

bool IOProperty::HasDatatypeSuffix() const {
  DPLCDriver* driver = GetCurrentDriver();
  if (!driver) return false;
  std::string base;
  int32_t datatype = 0;
  int16_t index = 0;
  if (!driver->SplitIO(address_, base, datatype, index)) return false;
  // Only bits 1 to 3 count: datatype 4 answers true, while 1 and 16 answer false.
  return (datatype & 0xE) != 0;
}

int32_t IOProperty::GetDatatype() const {
  DPLCDriver* driver = GetCurrentDriver();
  if (!driver) return 0;
  std::string base;
  int32_t datatype = 0;
  int16_t index = 0;
  return driver->SplitIO(address_, base, datatype, index) ? datatype : 0;
}

uint32_t IOProperty::GetIndexRegister() const {
  DPLCDriver* driver = GetCurrentDriver();
  if (!driver) return 0;
  std::string base;
  int32_t datatype = 0;
  int16_t index = 0;
  return driver->SplitIO(address_, base, datatype, index) ? static_cast<uint32_t>(index) : 0;
}

// Splits the address and rebuilds it with the new datatype, keeping base and index. The name is
// left alone because it depends on the base only. On failure the address is unchanged.
bool IOProperty::SetDatatype(int32_t datatype) {
  DPLCDriver* driver = GetCurrentDriver();
  if (!driver) return false;
  std::string base, built;
  int32_t old = 0;
  int16_t index = 0;
  if (!driver->SplitIO(address_, base, old, index)) return false;
  if (!driver->BuildIO(base, datatype, index, built)) return false;
  address_ = built;
  return true;
}

bool IOProperty::SetIndexRegister(uint32_t index) {
  DPLCDriver* driver = GetCurrentDriver();
  if (!driver) return false;
  std::string base, built;
  int32_t datatype = 0;
  int16_t old = 0;
  if (!driver->SplitIO(address_, base, datatype, old)) return false;
  if (!driver->BuildIO(base, datatype, static_cast<int16_t>(index), built)) return false;
  address_ = built;
  return true;
}

bool IOProperty::GetDatatypeString(int32_t datatype, std::string& suffix, std::string& name, int16_t& code) const {
  DPLCDriver* driver = GetCurrentDriver();
  // The lowest bit is cleared before the driver is asked, so 5 and 4 give the same suffix.
  return driver && driver->GetDatatypeString(datatype & ~1, suffix, name, code);
}

// On failure the whole address comes back as the base with the other parts emptied, so the outputs
// are usable either way.
bool IOProperty::SplitAddress(std::string& base, uint32_t& index, int32_t& datatype, std::string& name) const {
  DPLCDriver* driver = GetCurrentDriver();
  int16_t idx = 0;
  if (driver && driver->SplitIO(address_, base, datatype, idx)) {
    index = static_cast<uint32_t>(idx);
    name = name_;
    return true;
  }
  base = address_;
  index = 0;
  datatype = 0;
  name.clear();
  return false;
}

// Base "D10" with index 3 becomes "D10I3", followed by the driver's suffix for a datatype other
// than 0. An unknown suffix is left out without an error.
std::string IOProperty::Compose(const std::string& base, uint32_t index, int32_t datatype) const {
  std::string text = base;
  if (index != 0) text += "I" + crt::Ultoa(index);
  if (datatype != 0) {
    std::string suffix, name;
    int16_t code = 0;
    if (GetDatatypeString(datatype, suffix, name, code)) text += suffix;
  }
  return text;
}

void IOProperty::SetAddressParts(const std::string& base, uint32_t index, int32_t datatype) {
  // FromString skips the look-up when the text is unchanged; the one below runs regardless and
  // picks up a name that has changed in the tag link.
  FromString(Compose(base, index, datatype));
  DPLCDriver* driver = GetCurrentDriver();
  IONameSource* names = GetCurrentTagLink();
  if (!driver || !names) return;
  std::string split;
  int32_t dt = 0;
  int16_t idx = 0;
  if (driver->SplitIO(address_, split, dt, idx)) {
    std::string name;
    name_ = names->IOToName(split, name) ? name : std::string();
  }
}

// Takes either a name or an address. The tag link is asked first, and a known name is replaced by
// its address. previousName goes both ways: it brings in the name used before and takes out the
// one now in use. The address is stored even when the answer is false, which means that the driver
// is missing or could not split it.
bool IOProperty::SetAddressOrName(std::string entered, uint32_t index, int32_t datatype, std::string& previousName) {
  DPLCDriver* driver = GetCurrentDriver();
  IONameSource* names = GetCurrentTagLink();
  bool wasName = false;
  if (names && !entered.empty()) {
    std::string address;
    if (names->NameToIO(entered, address)) {
      previousName = entered;
      entered = address;
      wasName = true;
    }
  }
  std::string text = Compose(entered, index, datatype);
  if (!driver) {
    address_ = text;
    return false;
  }
  std::string base;
  int32_t dt = 0;
  int16_t idx = 0;
  int16_t ok = driver->SplitIO(text, base, dt, idx);
  if (ok) {
    // With no datatype requested, the one written in the entered text is kept.
    if (datatype == 0) datatype = dt;
    std::string built;
    if (driver->BuildIO(base, datatype, idx, built)) text = built;
  }
  address_ = text;
  // One address may have several names. If the previous name still leads to this base address it
  // is kept; otherwise the tag link's name for the address replaces it, or an empty one.
  if (!wasName && names) {
    std::string previousAddress;
    bool same = !previousName.empty() && names->NameToIO(previousName, previousAddress) &&
                crt::EqualsNoCase(previousAddress, ok ? base : text);
    if (!same) {
      std::string name;
      name_ = names->IOToName(ok ? base : text, name) ? name : std::string();
      previousName = name_;
    }
  }
  return ok != 0;
}

// Without a driver or tag link the old name stays, since nothing can be looked up. An address the
// driver cannot split, or one with no name, ends with an empty name.
void IOProperty::UpdateName() {
  DPLCDriver* driver = GetCurrentDriver();
  IONameSource* names = GetCurrentTagLink();
  if (!driver || !names) return;
  std::string base;
  int32_t datatype = 0;
  int16_t index = 0;
  if (!driver->SplitIO(address_, base, datatype, index)) {
    name_.clear();
    return;
  }
  std::string name;
  name_ = names->IOToName(base, name) ? name : std::string();
}
