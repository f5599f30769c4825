/*
 * Holds one alarm group's name, three signals and eight colours, and copies, compares, checks,
 * imports and prints them. The property descriptors tie each value to its key, and
 * OwnPropertyWalker lists the values for copying, comparing and checking against the type's
 * defaults. Construction and reset take their starting values from the codec. Importing a line, or
 * applying the removal of unsupported values, puts the name in upper case.
 */
#include "model/contents/AlarmGroup.h"

#include "print/PrintContext.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/OemText.h"

namespace {
uint32_t MaxGroupNameLength() {
  auto* rules = contents::CurrentRules<DAlarmGroupCodecRules>(7);
  // With no codec rules the limit is 0, which the name's descriptor lets stand for no limit.
  return rules ? static_cast<uint32_t>(rules->GetMaxNameLength()) : 0;
}
}  // namespace

namespace groupprops {
// Without a codec the name has no limit; signals and colours are refused.
const PropertyDesc kGroupName{.key = "GroupName", .keywordKind = kKindGroupName, .ownerType = 7,
                              .validWithoutRules = true};
const PropertyDesc kIOActive{.key = "IOActive", .keywordKind = kKindIOActive, .ownerType = 7};
const PropertyDesc kIOUnAck{.key = "IOUnAck", .keywordKind = kKindIOUnAck, .ownerType = 7};
const PropertyDesc kIOGrpAck{.key = "IOGrpAck", .ownerType = 7};
// The eight colours share one keyword kind, so only the key tells them apart. In m_Colors they
// stand in this order, background before foreground: kAckFgColor, for instance, is element 3.
const PropertyDesc kActiveBgColor{.key = "ActiveBgColor", .keywordKind = kKindColor, .ownerType = 7};
const PropertyDesc kActiveFgColor{.key = "ActiveFgColor", .keywordKind = kKindColor, .ownerType = 7};
const PropertyDesc kAckBgColor{.key = "AckBgColor", .keywordKind = kKindColor, .ownerType = 7};
const PropertyDesc kAckFgColor{.key = "AckFgColor", .keywordKind = kKindColor, .ownerType = 7};
const PropertyDesc kInactiveBgColor{.key = "InactiveBgColor", .keywordKind = kKindColor, .ownerType = 7};
const PropertyDesc kInactiveFgColor{.key = "InactiveFgColor", .keywordKind = kKindColor, .ownerType = 7};
const PropertyDesc kNormalBgColor{.key = "NormalBgColor", .keywordKind = kKindColor, .ownerType = 7};
const PropertyDesc kNormalFgColor{.key = "NormalFgColor", .keywordKind = kKindColor, .ownerType = 7};
}  // namespace groupprops

JV_IMPLEMENT_DATA_CLASS(DAlarmGroup)

DAlarmGroup::DAlarmGroup()
    : m_GroupName(groupprops::kGroupName, &MaxGroupNameLength),
      m_Colors{ColorProperty(groupprops::kActiveBgColor),   ColorProperty(groupprops::kActiveFgColor),
               ColorProperty(groupprops::kAckBgColor),      ColorProperty(groupprops::kAckFgColor),
               ColorProperty(groupprops::kInactiveBgColor), ColorProperty(groupprops::kInactiveFgColor),
               ColorProperty(groupprops::kNormalBgColor),   ColorProperty(groupprops::kNormalFgColor)} {
  // Runs after the members are built, as it fills in their values.
  contents::ApplyCodecDefaults(*this);
}

// Delegates to the default constructor, so the properties get their descriptors and codec defaults
// before the values are copied.
DAlarmGroup::DAlarmGroup(const DAlarmGroup& other) : DAlarmGroup() { Assign(other); }

bool DAlarmGroup::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {
      Prop<DAlarmGroup, &DAlarmGroup::m_GroupName>(),
      Prop<DAlarmGroup, &DAlarmGroup::m_IOActive>(),
      Prop<DAlarmGroup, &DAlarmGroup::m_IOUnAck>(),
      Prop<DAlarmGroup, &DAlarmGroup::m_IOGrpAck>(),
      PropArray<DAlarmGroup, &DAlarmGroup::m_Colors, kColorCount>(),
  };
  // False ends the walk once the index is past the last row. Assign, Compare and RemoveUnsupported
  // all depend on these rows, so a new property without a row would be neither copied nor
  // compared.
  if (!WalkRows(rows, object, index, entry)) return false;
  // The colours are eight properties of their own in the files, not an array.
  entry.arrayIndex = -1;
  return true;
}

void DAlarmGroup::Reset() {
  DBase::Reset();
  contents::ApplyCodecDefaults(*this);
}

DAlarmGroup* DAlarmGroup::Assign(const DAlarmGroup& source) {
  CopyBaseProperties(source);
  AssignProperties(*this, source, &DAlarmGroup::OwnPropertyWalker);
  // The copied values may change the record size, so it is recomputed after the assignment, not
  // before.
  contents::RecomputeSizeInOwner(*this);
  return this;
}

DBase* DAlarmGroup::CopyFrom(const DBase& other) {
  if (auto* group = dynamic_cast<const DAlarmGroup*>(&other)) return Assign(*group);
  // From an object of another type only the base properties are taken over.
  return CopyBaseProperties(other);
}

bool DAlarmGroup::Validate(Property** failing) { return contents::ValidateWithCodec(*this, failing); }

bool DAlarmGroup::Compare(const DBase& other) {
  return contents::CompareLevel(*this, other, &DAlarmGroup::OwnPropertyWalker);
}

bool DAlarmGroup::ImportLine(TextFileContext& ctx) {
  if (!DataLevel::ImportLine(ctx)) return false;
  // Done only after the line was read successfully; a failed line leaves the name as it is.
  m_GroupName.MakeUpper();
  return true;
}

std::string DAlarmGroup::GetDisplayName() const {
  std::string typeName;
  TypeTableGetDisplayName(GetTypeId(), typeName);
  // The type name and the group name are joined without a separator.
  return typeName + m_GroupName.Get();
}

bool DAlarmGroup::RemoveUnsupported(bool apply) {
  // With apply false the name keeps its case; the result is false either way.
  CheckAgainstTypeDefaults(apply, *this, &DAlarmGroup::OwnPropertyWalker);
  // Upper case, as a text file's reading makes the name (and its alarms'
  // and banners' names of it).
  if (apply) m_GroupName.MakeUpper();
  return false;
}

// Compact output puts the position, the name and the three signals on one line, separated by tabs;
// full output gives each its own attribute line. Neither layout shows the colours.
bool DAlarmGroup::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) {
  int position = contents::PositionInOwner(*this, 1);
  if (ctx.IsCompact()) {
    std::string line = contents::Format("%4d", position) + " " + m_GroupName.Get() + "\t";
    for (IOProperty* io : {&m_IOActive, &m_IOUnAck, &m_IOGrpAck}) line += FormatIOAddress(ctx, *io, "", 0) + "\t";
    return ctx.PrintLine(line, 2);
  }
  ctx.PrintThinSeparator(false);
  // The chain stops at the first line that cannot be printed and returns false.
  return ctx.PrintAttribute(AnsiToTerminalOem("Group Name") + contents::Format("%4d", position), m_GroupName) &&
         ctx.PrintAttributeById(15121, m_IOActive) &&
         ctx.PrintAttribute(AnsiToTerminalOem("Unacked signal"), m_IOUnAck) &&
         ctx.PrintAttribute(AnsiToTerminalOem("Group acknowledge signal"), m_IOGrpAck);
}
