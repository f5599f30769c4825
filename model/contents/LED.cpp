/*
 * Implements an LED definition, a number bound to a signal address, on the same walker and codec
 * helpers as the function keys. Constructors and Reset start from the codec's defaults, and
 * validation is left to the codec. Assignment, comparison and the check against type defaults all
 * work from one two-row property table.
 */
#include "model/contents/LED.h"

#include "print/PrintContext.h"
#include "model/contents/ListItemRules.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/TextFileContext.h"
#include "platform/CRuntime.h"

namespace ledprops {
// Owner type 9 is the id that DLED::GetTypeId answers; keep the two equal.
const PropertyDesc kNo{.key = "No", .keywordKind = kKindNo, .ownerType = 9};
const PropertyDesc kIO{.key = "IO", .ownerType = 9};
}  // namespace ledprops

JV_IMPLEMENT_DATA_CLASS(DLED)

DLED::DLED() { contents::ApplyCodecDefaults(*this); }

// The delegated constructor applies the defaults first, so they cannot overwrite the number given
// here.
DLED::DLED(uint32_t number) : DLED() { m_No.Set(number); }

// Sets the two properties directly instead of calling Assign, so no size is recomputed in an
// owner.
DLED::DLED(const DLED& other) : DataLevel(other) {
  contents::ApplyCodecDefaults(*this);
  m_No.Set(other.m_No.Get());
  m_IO.FromString(other.m_IO.GetAddress());
}

bool DLED::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {Prop<DLED, &DLED::m_No>(), Prop<DLED, &DLED::m_IO>()};
  return WalkRows(rows, object, index, entry);
}

void DLED::Reset() {
  DBase::Reset();
  contents::ApplyCodecDefaults(*this);
}

DLED* DLED::Assign(const DLED& source) {
  CopyBaseProperties(source);
  AssignProperties(*this, source, &DLED::OwnPropertyWalker);
  contents::RecomputeSizeInOwner(*this);
  return this;
}

// Another class of object passes on only its base properties; number and signal stay as they are.
DBase* DLED::CopyFrom(const DBase& other) {
  if (auto* led = dynamic_cast<const DLED*>(&other)) return Assign(*led);
  return CopyBaseProperties(other);
}

bool DLED::Validate(Property** failing) { return contents::ValidateWithCodec(*this, failing); }

// The comparison gets the whole property table, number included, whereas DKey::Compare picks
// fields by key type and ignores the number.
bool DLED::Compare(const DBase& other) { return contents::CompareLevel(*this, other, &DLED::OwnPropertyWalker); }

std::string DLED::GetDisplayName() const {
  std::string typeName;
  TypeTableGetDisplayName(GetTypeId(), typeName);
  return typeName + " " + contents::Format("L%d", static_cast<int>(m_No.Get()));
}

// Answers false whatever the check finds, as DKey does.
bool DLED::RemoveUnsupported(bool apply) {
  CheckAgainstTypeDefaults(apply, *this, &DLED::OwnPropertyWalker);
  return false;
}

bool DLED::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) {
  // An LED without a signal prints no line, which still counts as success.
  if (IsEmpty()) return true;
  return ctx.PrintLine(contents::Format("\t\tL%i\t", static_cast<int>(m_No.Get())) + FormatIOAddress(ctx, m_IO, "", 0),
                       2);
}

// The number stands under "No" here, not under "KeyName" as for keys, and "IO" is always taken as
// an address, with no function words to tell apart.
void DLED::ReadLegacyLine(std::string_view key, std::string_view value) {
  if (crt::EqualsNoCase(key, "No"))
    m_No.Set(contents::NumberFromFirstDigit(value));
  else if (crt::EqualsNoCase(key, "IO"))
    m_IO.FromString(value);
}
