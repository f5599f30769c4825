/*
 * Implements a function key definition as eight properties, each tied to a descriptor with its
 * keyword and, for the two enumerations, a choice table. One walker table lists these properties,
 * so assignment and the check against type defaults cover the same set. The key's type decides
 * which other fields count: comparing, printing, retargeting and link reporting all branch on it.
 * Whether a key is local to a block is not stored but found through the owner chain, so the
 * display name, the printed line and the link source depend on where the key sits.
 */
#include "model/contents/Key.h"

#include "print/PrintContext.h"
#include "codec/RecordCodec.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ListItemRules.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/TextFileContext.h"
#include "platform/CRuntime.h"
#include "terminal/models/TerminalModel.h"

namespace {
// Handed to the descriptor as a function pointer, so the rules come from the terminal passed in at
// the time of the call.
RecordCodec* SecurityLevelRules(TerminalModel& terminal) { return terminal.GetSecurityLevelRules(); }
// Null until SetBlockLinkAdder is called; ReportBlockLinks does nothing in that state.
BlockLinkAdder g_blockLinkAdder = nullptr;
}  // namespace

namespace keyprops {
// Value, keyword in the text file, display text; in the order the lists show.
const EnumChoiceTable kKeyFunctionChoices{
    {1, "I/O", 11250, nullptr},
    {16, "RecRead", 11264, nullptr},
    {17, "RecWrite", 11265, nullptr},
    {18, "RecDelete", 11266, nullptr},
    {13, "Login", 11261, nullptr},
    {14, "Logout", 11262, nullptr},
    {15, "LogSet", 11263, nullptr},
    {3, "PageUp", 11252, nullptr},
    {4, "PageDown", 11253, nullptr},
    {19, "ZoomUp", 11005, nullptr},
    {20, "ZoomDown", 11006, nullptr},
    {26, "RecToCard", 11305, nullptr},
    {27, "RecFromCard", 11306, nullptr},
    {28, "RecDeleteCard", 11313, nullptr},
    {29, "ProjToCard", 11314, nullptr},
    {30, "ProjFromCard", 11315, nullptr},
    {31, "ProjDeleteCard", 11316, nullptr},
    {5, "AlarmAck", 11254, nullptr},
    {6, "AlarmList", 11255, nullptr},
    {25, "AlarmInfo", 11304, nullptr},
    {23, "List", 11299, nullptr},
    {2, "Return", 11251, nullptr},
    {8, "Main", 11257, nullptr},
    {11, "BlockJump", 11260, nullptr},
    {9, "Increment", 11258, nullptr},
    {10, "Decrement", 11259, nullptr},
    {12, "Momentary", 11852, nullptr},
    {24, "Set", 11312, nullptr},
    {7, "Info", 11256, nullptr},
    {21, "Enter", 11007, nullptr},
    {22, "Diag", 11008, nullptr},
    {32, "Connect", 11013, nullptr},
    {33, "Disconnect", 11014, nullptr},
};
// These values are numbered independently of the key functions: 3 means "Set" here but "PageUp" in
// the table above, where "Set" is 24. Test IOEventType against this table and never against the
// keytype constants.
const EnumChoiceTable kSignalActionChoices{
    {1, "Momentary", 10090, nullptr}, {2, "Toggle", 10091, nullptr},    {3, "Set", 10092, nullptr},
    {4, "Reset", 10093, nullptr},     {5, "Grouped", 10094, nullptr},   {6, "SetAnalog", 10095, nullptr},
    {7, "IncAnalog", 10096, nullptr}, {8, "DecAnalog", 10097, nullptr},
};
// Owner type 8 in these descriptors is the id that DKey::GetTypeId answers, so the two must stay
// equal.
const PropertyDesc kNo{.key = "No", .keywordKind = kKindNo, .ownerType = 8};
const PropertyDesc kType{.key = "Type", .keywordKind = kKindType, .ownerType = 8, .choices = &kKeyFunctionChoices};
const PropertyDesc kIO{.key = "IO", .ownerType = 8};
const PropertyDesc kBlockNo{.key = "BlockNo", .keywordKind = kKindBlockNo, .ownerType = 8};
// Unlike its neighbours this descriptor names no owner type but a rules function, which asks the
// terminal model.
const PropertyDesc kSecurityLevel{.key = "SecurityLevel", .keywordKind = kKindSecurityLevel, .rules = &SecurityLevelRules};
const PropertyDesc kValue{.key = "Value", .ownerType = 8};
const PropertyDesc kIOEventType{.key = "IOEventType", .ownerType = 8, .choices = &kSignalActionChoices};
const PropertyDesc kEventValue{.key = "EventValue", .ownerType = 8};
}  // namespace keyprops

void SetBlockLinkAdder(BlockLinkAdder adder) { g_blockLinkAdder = adder; }
BlockLinkAdder GetBlockLinkAdder() { return g_blockLinkAdder; }

JV_IMPLEMENT_DATA_CLASS(DKey)

namespace {

// A key takes the defaults of its number where the current model's key codec
// has them, else the codec's plain defaults; the number is its own either way.
void ApplyKeyDefaults(DBase& key, uint32_t number) {
  // This runs from DKey's constructor bodies, where the virtual GetTypeId already resolves to
  // DKey's override and gives 8.
  RecordCodec* codec = contents::CurrentCodec(key.GetTypeId());
  // A dynamic_cast of a null pointer gives null, so having no codec and having one without
  // per-number defaults both end in the plain defaults.
  if (const auto* defaults = dynamic_cast<const KeyNumberDefaults*>(codec))
    defaults->SetDefaultsForNumber(number, key);
  else
    contents::ApplyCodecDefaults(key);
}

}  // namespace

DKey::DKey() { ApplyKeyDefaults(*this, 0); }

DKey::DKey(uint32_t number) {
  ApplyKeyDefaults(*this, number);
  // Set after the defaults, which may write the number as well; in the other order they could
  // replace the one asked for.
  m_No.Set(number);
}

// The eight properties start from their descriptors, not from `other`. The codec defaults go in
// first, and Assign then lays the source's values over them.
DKey::DKey(const DKey& other) : DataLevel(other) {
  contents::ApplyCodecDefaults(*this);
  Assign(other);
}

// A new property needs a row here: Assign and RemoveUnsupported reach the key's own properties
// only through this table, so one left out would be neither copied nor checked.
bool DKey::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {
      Prop<DKey, &DKey::m_No>(),       Prop<DKey, &DKey::m_Type>(),          Prop<DKey, &DKey::m_IO>(),
      Prop<DKey, &DKey::m_BlockNo>(),  Prop<DKey, &DKey::m_SecurityLevel>(), Prop<DKey, &DKey::m_Value>(),
      Prop<DKey, &DKey::m_IOEventType>(), Prop<DKey, &DKey::m_EventValue>(),
  };
  return WalkRows(rows, object, index, entry);
}

// Takes the plain codec defaults, not the per-number ones that the constructors ask for.
void DKey::Reset() {
  DBase::Reset();
  contents::ApplyCodecDefaults(*this);
}

DKey* DKey::Assign(const DKey& source) {
  CopyBaseProperties(source);
  AssignProperties(*this, source, &DKey::OwnPropertyWalker);
  // Comes last because the size has to reflect the values just copied.
  contents::RecomputeSizeInOwner(*this);
  return this;
}

// A source of another class shares only the base properties with a key, so the eight key
// properties keep their values.
DBase* DKey::CopyFrom(const DBase& other) {
  if (auto* key = dynamic_cast<const DKey*>(&other)) return Assign(*key);
  return CopyBaseProperties(other);
}

// With from 5 and to 9, a block-jump key to block 5 now jumps to 9 and is marked modified. A key
// of another type that still holds 5 in BlockNo is left alone, as the number has no effect there.
bool DKey::RetargetBlockJump(uint32_t from, uint32_t to) {
  if (m_Type.GetValue() != keytype::kBlockJump || m_BlockNo.Get() != from) return false;
  m_BlockNo.Set(to);
  SetModified(true);
  return true;
}

// Any type other than "I/O" counts as a definition even without a signal, so a "PageUp" key with
// no address is not empty.
bool DKey::IsEmpty() const { return m_Type.GetValue() == keytype::kIO && m_IO.IsEmpty(); }

// Walks two steps up, from key to container to the container's owner. A key without a container, a
// container without an owner and an owner that is not a block all give null.
DBase* DKey::GetOwnerBlock() const {
  DBase* container = GetContainer();
  DBase* block = container ? container->GetOwner() : nullptr;
  return block && contents::IsBlockType(block->GetTypeId()) ? block : nullptr;
}

bool DKey::IsBlockKey() const { return GetOwnerBlock() != nullptr; }

uint32_t DKey::GetOwnerBlockNumber() const {
  DBase* block = GetOwnerBlock();
  return block ? contents::GetUIntByKey(*block, "No", 0) : 0xFFFF;
}

bool DKey::Validate(Property** failing) { return contents::ValidateWithCodec(*this, failing); }

// Compares what the keys do, not their numbers: F1 and F2 that both jump to block 5 with the same
// security level are equal. An object of another class is unequal.
bool DKey::Compare(const DBase& other) {
  auto* o = dynamic_cast<const DKey*>(&other);
  bool equal = o && m_Type.GetValue() == o->m_Type.GetValue();
  if (equal) {
    int32_t type = m_Type.GetValue();
    if (type == keytype::kBlockJump) equal = m_BlockNo.Get() == o->m_BlockNo.Get();
    // The signal counts only for the types that use it here, so an address left over on a "PageUp"
    // key does not make two keys differ.
    if (equal && (type == keytype::kIO || type == keytype::kIncrement || type == keytype::kDecrement))
      equal = m_IO.Equals(o->m_IO);
    if (equal) equal = m_SecurityLevel.Get() == o->m_SecurityLevel.Get();
  }
  return ReportValidation(equal, nullptr);
}

std::string DKey::GetDisplayName() const {
  // Without a container it cannot be said whether the key is global or local, so a fixed text
  // stands alone, without the number.
  if (!GetContainer()) return LoadOemString(17004);
  std::string typeName;
  TypeTableGetDisplayName(GetTypeId(), typeName);
  std::string tail = contents::Format(" %s F%d", typeName.c_str(), static_cast<int>(m_No.Get()));
  if (IsBlockKey()) {
    return LoadOemString(14400) + contents::Format(" %d: ", static_cast<int>(GetOwnerBlockNumber())) +
           LoadOemString(15229) + tail;
  }
  return LoadOemString(15228) + tail;
}

// The answer is false whatever the check finds, so callers cannot learn from it whether something
// changed.
bool DKey::RemoveUnsupported(bool apply) {
  CheckAgainstTypeDefaults(apply, *this, &DKey::OwnPropertyWalker);
  return false;
}

// Links go out only through the installed adder; the return value is false on every path. A key of
// the project's list reports 0xFFFF as its source block.
bool DKey::ReportBlockLinks(BlockDiagramLayout& layout) {
  BlockLinkAdder add = g_blockLinkAdder;
  if (!add) return false;
  int source = static_cast<int>(GetOwnerBlockNumber());
  TerminalModel* terminal = GetCurrentTerminal();
  switch (m_Type.GetValue()) {
    case keytype::kBlockJump:
      add(layout, source, static_cast<int>(m_BlockNo.Get()), 2, this);
      break;
    // Alarm list and main keys hold no target of their own. The current terminal model supplies
    // it, with a fixed number as fallback when there is no terminal.
    case keytype::kAlarmList:
      add(layout, source, terminal ? terminal->GetAlarmBlockNumber() : 990, 2, this);
      break;
    case keytype::kMain:
      add(layout, source, terminal ? terminal->GetLowestUserBlock() : 0, 2, this);
      break;
    case keytype::kIO: {
      // An empty address would equal the text of every block whose IODisplay is empty and link the
      // key to all of them.
      if (m_IO.IsEmpty()) break;
      DBlockContainer* blocks = GetCurrentBlockContainer();
      if (!blocks) break;
      const std::string& address = m_IO.GetAddress();
      // One signal can select several blocks, so the key reports a link, of kind 3 instead of 2,
      // for each block whose IODisplay text is exactly its address.
      blocks->ForEachChild([&](const DBase& child) {
        DBase& block = const_cast<DBase&>(child);
        if (contents::GetTextByKey(block, "IODisplay") == address)
          add(layout, source, static_cast<int>(contents::GetUIntByKey(block, "No", 0)), 3, this);
      });
      break;
    }
    default:
      break;
  }
  return false;
}

bool DKey::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) {
  if (IsEmpty()) return true;
  int32_t type = m_Type.GetValue();
  std::string line = contents::Format("\tF%i\t", static_cast<int>(m_No.Get())) + m_Type.ToString();
  // The value is printed only for the types that work with one, so a leftover value on another
  // type stays hidden; an "Increment" key with 5 gets ": 5".
  if (m_Value.IsActive() && (type == keytype::kIncrement || type == keytype::kDecrement || type == keytype::kSet))
    line += contents::Format(": %u", m_Value.Get());
  // A key without a container is laid out like a block's key. Keys in the project's list get two
  // spaces instead of the colon, as does the last title in the heading that DKeyContainer prints.
  bool local = IsBlockKey() || !GetContainer();
  line += local && (type == keytype::kIO || type == keytype::kBlockJump) ? ": " : "  ";
  if (type == keytype::kIO) {
    line += FormatIOAddress(ctx, m_IO, "", 0);
  } else if (type == keytype::kBlockJump) {
    line += contents::Format("%d", static_cast<int>(m_BlockNo.Get()));
    // The name is an extra: if the target block is missing, the line still shows its number.
    if (DBlockContainer* blocks = GetCurrentBlockContainer()) {
      if (DBase* block = blocks->FindBlock(m_BlockNo.Get())) line += " - " + contents::GetTextByKey(*block, "Name");
    }
  }
  return ctx.PrintLine(line, 2);
}

void DKey::ReadLegacyLine(std::string_view key, std::string_view value) {
  if (crt::EqualsNoCase(key, "KeyName")) {
    m_No.Set(contents::NumberFromFirstDigit(value));
  } else if (crt::EqualsNoCase(key, "IO")) {
    // The old "IO" entry holds either one of three function words or a signal address. The words
    // match in any case, so "pgup" gives type 3 and leaves the signal untouched; every other text
    // is taken as an address and makes the key an "I/O" key.
    if (crt::EqualsNoCase(value, "PGUP")) {
      m_Type.SetValue(keytype::kPageUp);
    } else if (crt::EqualsNoCase(value, "PGDN")) {
      m_Type.SetValue(keytype::kPageDown);
    } else if (crt::EqualsNoCase(value, "RET")) {
      m_Type.SetValue(keytype::kReturn);
    } else {
      m_Type.SetValue(keytype::kIO);
      m_IO.FromString(value);
    }
  }
}
