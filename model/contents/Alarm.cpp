/*
 * Keeps an alarm's message in two forms: the child text objects, each at its own column, and
 * m_Text, a flat line in which a dynamic field shows as '#' and '-'. Rendering turns the children
 * into the flat line, and the two import paths build a static string from text they read.
 * Comparing and sorting walk the flat line and use an index in it as a column to find the child
 * below, so they need both forms to agree. The codec and rules of the current terminal for type 6
 * supply defaults, limits and accepted child types, so these answers change with the terminal.
 */
#include "model/contents/Alarm.h"

#include <algorithm>
#include <cstring>

#include "print/PrintContext.h"
#include "model/contents/AlarmGroup.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ListPartServices.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/TextFileContext.h"
#include "platform/CRuntime.h"
#include "terminal/models/TerminalModel.h"

namespace {

// Handed to m_Text as a function, not as a number. Without rules the limit is 0, and a negative
// limit is raised to 0 before the cast, since -1 would otherwise become 4294967295.
uint32_t MaxAlarmTextLength() {
  auto* rules = contents::CurrentRules<DAlarmCodecRules>(6);
  return rules ? static_cast<uint32_t>(std::max(0, rules->GetMaxTextLength())) : 0;
}

bool TerminalHasAlarmGroups() {
  TerminalModel* terminal = GetCurrentTerminal();
  return terminal && terminal->GetDAlarmGroupCodec() != nullptr;
}

// Byte-wise order of two texts: negative, 0 or positive.
int CompareBytes(const std::string& a, const std::string& b) {
  // Only the common length is compared as bytes, and the size decides a tie: "AB" against "ABC" is
  // equal over 2 bytes, then gives -1 because it is shorter. memcmp takes bytes as unsigned, so
  // characters above 0x7F sort after ASCII.
  size_t n = std::min(a.size(), b.size());
  int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
  if (c != 0) return c;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace

namespace alarmprops {
const PropertyDesc kIOActive{.key = "IOActive", .keywordKind = kKindIOActive, .ownerType = 6};
const PropertyDesc kIOAck{.key = "IOAck", .ownerType = 6};
const PropertyDesc kIORemoteAck{.key = "IORemoteAck", .ownerType = 6};
const PropertyDesc kText{.key = "Text", .keywordKind = kKindText, .ownerType = 6};
const PropertyDesc kPrinter{.key = "Printer", .ownerType = 6};
const PropertyDesc kAcknowledge{.key = "Acknowledge", .ownerType = 6};
const PropertyDesc kHistory{.key = "History", .ownerType = 6};
const PropertyDesc kAckIOReset{.key = "AckIOReset", .ownerType = 6};
const PropertyDesc kGroupName{.key = "GroupName", .keywordKind = kKindGroupName, .ownerType = 6};
const PropertyDesc kBlockNo{.key = "BlockNo", .keywordKind = kKindBlockNo, .ownerType = 6};
const PropertyDesc kAlarmOnFalling{.key = "AlarmOnFalling", .ownerType = 6};
const PropertyDesc kMailTo{.key = "MailTo", .ownerType = 6};
// Unlike the descriptors above, this one names no owner type.
const PropertyDesc kTagID{.key = "TagID"};
}  // namespace alarmprops

bool AlarmGroupNameProperty::ImportText(TextFileContext& ctx, int arrayIndex) {
  if (!KeyMatchesLine(ctx, arrayIndex)) return false;
  std::string_view value = ctx.GetValue();
  // An empty value still answers true, so the line counts as taken although the name did not
  // change; false means that the key belongs to another property.
  if (!value.empty()) value_.assign(value);
  return true;
}

JV_IMPLEMENT_DATA_CLASS(DAlarm)

DAlarm::DAlarm() : m_Text(alarmprops::kText, &MaxAlarmTextLength) {
  contents::ApplyCodecDefaults(*this);
  InitEditing();
}

// InitEditing sets length_ to 0, so it has to run before Assign, which gives length_ its value
// from the source.
DAlarm::DAlarm(const DAlarm& other) : DataLevel(other), m_Text(alarmprops::kText, &MaxAlarmTextLength) {
  contents::ApplyCodecDefaults(*this);
  InitEditing();
  Assign(other);
}

DAlarm::~DAlarm() = default;

// Takes the length limit of the terminal that is current now, while GetMaxTextLength asks again at
// each call. The clipboard is left alone.
void DAlarm::InitEditing() {
  // The message starts empty: the text is set by the first assignment or
  // import, or typed in the message editor.
  maxLength_ = MaxAlarmTextLength();
  // The test keeps the unsigned value from wrapping round when the limit is 0.
  maxLengthMinusOne_ = maxLength_ > 0 ? maxLength_ - 1 : 0;
  length_ = cursor_ = anchor_ = selectionEnd_ = 0;
  insertMode_ = dragging_ = editActive_ = extending_ = hasSelection_ = false;
}

// Assign, Compare and RemoveUnsupported all go through this table, so a new property without a row
// here is neither copied, compared nor checked by them.
bool DAlarm::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {
      Prop<DAlarm, &DAlarm::m_IOActive>(),   Prop<DAlarm, &DAlarm::m_IOAck>(),
      Prop<DAlarm, &DAlarm::m_IORemoteAck>(), Prop<DAlarm, &DAlarm::m_Text>(),
      Prop<DAlarm, &DAlarm::m_Printer>(),    Prop<DAlarm, &DAlarm::m_Acknowledge>(),
      Prop<DAlarm, &DAlarm::m_History>(),    Prop<DAlarm, &DAlarm::m_AckIOReset>(),
      Prop<DAlarm, &DAlarm::m_GroupName>(),  Prop<DAlarm, &DAlarm::m_BlockNo>(),
      Prop<DAlarm, &DAlarm::m_AlarmOnFalling>(), Prop<DAlarm, &DAlarm::m_MailTo>(),
      Prop<DAlarm, &DAlarm::m_TagID>(),
  };
  return WalkRows(rows, object, index, entry);
}

void DAlarm::Reset() {
  DBase::Reset();
  // Comes after the base reset so that the codec's defaults are the values that remain.
  contents::ApplyCodecDefaults(*this);
}

int DAlarm::GetMaxTextLength() const { return static_cast<int>(MaxAlarmTextLength()); }

int DAlarm::GetNumberFieldLimit() const {
  auto* rules = contents::CurrentRules<DAlarmCodecRules>(6);
  return rules ? rules->GetNumberFieldLimit() : 0;
}

bool DAlarm::IsSupported() const { return contents::CurrentCodec(6) != nullptr; }

// Types 63 and 64 need no more than an alarm codec on the current terminal; the dynamic fields 56
// and 59 also need the consent of its rules. InsertObject refuses whatever this refuses.
bool DAlarm::AcceptsChildType(int typeId) const {
  auto* rules = contents::CurrentRules<DAlarmCodecRules>(6);
  if (!contents::CurrentCodec(6)) return false;
  if (typeId == 63 || typeId == 64) return true;
  return (typeId == 56 || typeId == 59) && rules && rules->AcceptsDynamicField(typeId);
}

bool DAlarm::HoldsClassOf(const DBase& child) const { return HoldsOnly<DTxObject>(child); }

// ------------------------------------------------------------ message

DTxObject* DAlarm::FirstObject(DContainer::Position& pos) const {
  // Children that are not text objects are passed over. The position is left on the child
  // returned, and ShiftFromColumn relies on that to start its move there.
  for (DBase* child = GetFirstChild(pos); child; child = GetNextChild(pos))
    if (auto* object = dynamic_cast<DTxObject*>(child)) return object;
  return nullptr;
}

DTxObject* DAlarm::NextObject(DContainer::Position& pos) const {
  for (DBase* child = GetNextChild(pos); child; child = GetNextChild(pos))
    if (auto* object = dynamic_cast<DTxObject*>(child)) return object;
  return nullptr;
}

std::string DAlarm::RenderMessage(int start, uint32_t* end) const {
  std::string out;
  uint32_t last = 0;
  DContainer::Position pos;
  int index = 0;
  for (DTxObject* object = FirstObject(pos); object; object = NextObject(pos), ++index) {
    // Skipped objects still count in the index, and the others keep their columns, so a start
    // above 0 leaves blanks where the skipped ones stood.
    if (index < start) continue;
    std::string characters;
    object->GetCharacters(characters);
    uint32_t column = object->Col().Get();
    // Leaving the loop here instead of skipping the object relies on column order: whatever
    // follows lies beyond the buffer too.
    if (column >= static_cast<uint32_t>(kRenderBuffer)) break;
    // A gap before the object is filled with blanks. After "Pump" at column 0, an object "#--" at
    // column 6 first pads the line to 6 characters and then gives "Pump  #--", with the end at 9.
    if (out.size() < column) out.resize(column, ' ');
    std::string piece = characters.substr(0, kRenderBuffer - column);
    // The count is clipped to what the line already holds, so a piece overwrites existing
    // characters and appends the rest: "xyz" at column 3 of "ABCDE" replaces 2 characters and
    // gives "ABCxyz".
    out.replace(column, std::min(piece.size(), out.size() - column), piece);
    // The end comes from the object's own length, not from the number of characters it delivered.
    // Characters beyond it are cut off below; a shorter line is not padded.
    last = column + object->GetLength();
  }
  if (end) *end = std::min<uint32_t>(last, kRenderBuffer);
  if (out.size() > last) out.resize(last);
  return out;
}

std::string DAlarm::RenderText(int start) {
  uint32_t end = 0;
  std::string text = RenderMessage(start, &end);
  length_ = end;
  return text;
}

// The range is half open: an object at column 4 with length 3 covers 4, 5 and 6. An object of
// length 0 is therefore not found at any position.
DTxObject* DAlarm::ObjectAt(uint32_t position) const {
  DContainer::Position pos;
  for (DTxObject* object = FirstObject(pos); object; object = NextObject(pos)) {
    uint32_t column = object->Col().Get();
    if (position >= column && position < column + object->GetLength()) return object;
  }
  return nullptr;
}

// On true the container has taken the object and the caller must give up its ownership; on false
// the caller still owns it. No neighbour is moved, so room has to be made beforehand.
bool DAlarm::InsertObject(DTxObject* object) {
  if (!object || !AcceptsChildType(object->GetTypeId())) return false;
  object->Row().Set(0);
  uint32_t column = object->Col().Get();
  // Column 0 is settled here, which also keeps column - 1 below from wrapping. An object for
  // column 5 goes behind the one that covers column 4.
  if (IsEmpty() || column == 0) return AddHead(object);
  if (DTxObject* before = ObjectAt(column - 1)) return InsertAfter(FindPosition(before), object);
  return AddTail(object);
}

void DAlarm::ShiftFrom(DContainer::Position pos, int32_t delta) {
  for (DBase* child = GetChildAtPosition(pos); child; child = GetNextChild(pos)) {
    auto* object = dynamic_cast<DTxObject*>(child);
    if (!object) continue;
    // Computed in 64 bits because the column is unsigned and delta may be negative: column 2 moved
    // by -5 gives -3, which is stored as 0.
    int64_t column = static_cast<int64_t>(object->Col().Get()) + delta;
    object->Col().Set(static_cast<uint32_t>(column < 0 ? 0 : column));
    object->SetModified(true);
  }
}

void DAlarm::ShiftObjects(DTxObject* from, int32_t delta) {
  // The alarm and the document are marked as modified even when there is no object to move, as
  // after a change at the end of the message.
  SetModified(true);
  SetActiveDocumentModified();
  if (from) ShiftFrom(FindPosition(from), delta);
}

// An object that starts before the column stays where it is, even if it reaches across it. The
// alarm and the document are not marked as modified here, unlike in ShiftObjects.
void DAlarm::ShiftFromColumn(uint32_t column, int32_t delta) {
  DContainer::Position pos;
  for (DTxObject* object = FirstObject(pos); object; object = NextObject(pos)) {
    if (object->Col().Get() >= column) {
      ShiftFrom(pos, delta);
      return;
    }
  }
}

std::unique_ptr<DTxObject> DAlarm::MakeStaticString(uint32_t column, const std::string& text) {
  std::unique_ptr<DBase> made(TypeTableFindFactory(64));
  // Both pointers look at the one object that `made` owns: the first for its place in the message,
  // the second for its characters. If either cast fails, `made` deletes the object and the answer
  // is null.
  auto* object = dynamic_cast<DTxObject*>(made.get());
  auto* string = dynamic_cast<AlarmStaticString*>(made.get());
  if (!object || !string) return nullptr;
  object->Row().Set(0);
  object->Col().Set(column);
  if (!text.empty()) string->SetText(text);
  made.release();
  return std::unique_ptr<DTxObject>(object);
}

DBase* DAlarm::CurrentProjectObject() { return GetCurrentProjectData(); }

// ------------------------------------------------------------ copy, import

DAlarm* DAlarm::Assign(const DAlarm& source) {
  // The copy's text is the source's message as it stands now, rendered from
  // its text objects: a source without any gives an empty text (so a fresh
  // alarm's placeholder never travels into a copy).
  std::string rendered = source.RenderMessage(0);
  CopyContainerFrom(source);
  AssignProperties(*this, source, &DAlarm::OwnPropertyWalker);
  // Has to follow AssignProperties, which also copies the source's m_Text and would otherwise
  // overwrite the rendered message.
  m_Text.Set(rendered);
  length_ = source.length_;
  contents::RecomputeSizeInOwner(*this);
  return this;
}

DBase* DAlarm::CopyFrom(const DBase& other) {
  // A source of another class gives only its base properties; message and children stay as they
  // are.
  if (auto* alarm = dynamic_cast<const DAlarm*>(&other)) return Assign(*alarm);
  return CopyBaseProperties(other);
}

bool DAlarm::ImportLine(TextFileContext& ctx) {
  if (!DataLevel::ImportLine(ctx)) return false;
  m_GroupName.MakeUpper();
  return true;
}

bool DAlarm::ImportText(TextFileContext& ctx) {
  DContainer::ImportText(ctx);
  // With children read from the file, those are the message. With a text line alone, the text
  // becomes one static string at column 0, so that the message has an object to show and edit.
  if (IsEmpty() && !m_Text.IsEmpty()) {
    std::unique_ptr<DTxObject> string = MakeStaticString(0, m_Text.Get());
    // Released only once the container has accepted the string; when refused, for example without
    // an alarm codec, the unique_ptr deletes it.
    if (string && InsertObject(string.get())) string.release();
  }
  length_ = static_cast<uint32_t>(m_Text.Get().size());
  return true;
}

void DAlarm::ReadLegacyLine(std::string_view key, std::string_view value) {
  // Both keywords fill the same signal, so if a section holds both, the later line wins.
  if (crt::EqualsNoCase(key, "No") || crt::EqualsNoCase(key, "IO")) {
    m_IOActive.FromString(value);
  } else if (crt::EqualsNoCase(key, "Printer")) {
    m_Printer.Set(crt::Atoi(value) != 0);
  } else if (crt::EqualsNoCase(key, "AckIOReset")) {
    m_AckIOReset.FromString(value);
  } else if (crt::EqualsNoCase(key, "Text")) {
    m_Text.Set(std::string(value));
    // The new string starts where the message so far ends: after a string "Pump" of length 4 at
    // column 0, the next text goes to column 4.
    uint32_t end = 0;
    RenderMessage(0, &end);
    std::unique_ptr<DTxObject> string = MakeStaticString(end, std::string(value));
    if (string && AddTail(string.get())) string.release();
  } else if (crt::EqualsNoCase(key, "AckIO")) {
    m_IOAck.FromString(value);
  } else if (crt::EqualsNoCase(key, "History")) {
    m_History.Set(crt::Atoi(value) != 0);
  } else if (crt::EqualsNoCase(key, "Ack")) {
    m_Acknowledge.FromString(value);
  }
}

// ------------------------------------------------------------ checks

bool DAlarm::Validate(Property** failing) {
  if (!contents::ValidateWithCodec(*this, failing)) return false;
  // An alarm needs the signal that raises it, even where the codec is satisfied. The first check
  // that fails ends the validation, so the children are looked at last.
  if (!CheckNotEmpty(m_IOActive)) return false;
  return DContainer::Validate(failing);
}

bool DAlarm::RemoveUnsupported(bool apply) {
  CheckAgainstTypeDefaults(apply, *this, &DAlarm::OwnPropertyWalker);
  // Group names are upper case, as a text file's reading makes them; a
  // binary file opens to the same names.
  if (apply) m_GroupName.MakeUpper();
  // The answer tells whether a terminal with alarm groups meets an alarm without a group name. It
  // is true with apply off as well, when nothing is changed, and it does not reflect what the
  // property check above found.
  if (!TerminalHasAlarmGroups() || !m_GroupName.IsEmpty()) return false;
  if (apply) m_GroupName.Set(DAlarmGroup::kDefaultName);
  return true;
}

bool DAlarm::CollectIOReferences(IOReferenceList& list) {
  // Both calls run before their results are joined; a direct && would leave out the children's
  // signals whenever the alarm's own call fails.
  bool own = DBase::CollectIOReferences(list);
  bool objects = DContainer::CollectIOReferences(list);
  return own && objects;
}

std::string DAlarm::GetDisplayName() const {
  std::string typeName;
  TypeTableGetDisplayName(GetTypeId(), typeName);
  return contents::Format("%s %s", typeName.c_str(), m_Text.Get().c_str());
}

bool DAlarm::Compare(const DBase& other) {
  auto* o = dynamic_cast<const DAlarm*>(&other);
  if (!o) return ReportValidation(false, nullptr);
  const std::string& a = m_Text.Get();
  const std::string& b = o->m_Text.Get();
  size_t i = 0;
  // A difference merely ends this loop; the property comparison below covers m_Text and gives the
  // unequal result. The loop is there for fields that look alike in the text but differ in their
  // settings.
  while (i < a.size() && i < b.size() && a[i] == b[i]) {
    if (a[i] != '#') {
      ++i;
      continue;
    }
    // In "AB#--C" the '#' at index 2 leads to the field at column 2 of both alarms; after it the
    // dashes at 3 and 4 are skipped and the walk goes on at 'C'. A '#' without an object on either
    // side counts as unequal.
    DTxObject* mine = ObjectAt(static_cast<uint32_t>(i));
    DTxObject* theirs = o->ObjectAt(static_cast<uint32_t>(i));
    if (!mine || !theirs || !mine->Compare(*theirs)) return ReportValidation(false, nullptr);
    ++i;
    while (i < a.size() && i < b.size() && a[i] == '-' && b[i] == '-') ++i;
  }
  bool equal = CompareProperties(*this, const_cast<DAlarm&>(*o), &DAlarm::OwnPropertyWalker) &&
               GetTypeId() == o->GetTypeId();
  return ReportValidation(equal, nullptr);
}

// Each key decides only when all earlier ones are equal: activating signal, acknowledge signal,
// text, four flags, group name, then the dynamic fields from left to right. Equal alarms answer
// false, as a strict order for sorting requires.
bool DAlarm::IsLess(const DAlarm& other) const {
  if (int c = m_IOActive.Compare(other.m_IOActive)) return c < 0;
  if (int c = m_IOAck.Compare(other.m_IOAck)) return c < 0;
  if (int c = CompareBytes(m_Text.Get(), other.m_Text.Get())) return c < 0;
  const BoolProperty* mine[] = {&m_Printer, &m_Acknowledge, &m_History, &m_AckIOReset};
  const BoolProperty* theirs[] = {&other.m_Printer, &other.m_Acknowledge, &other.m_History, &other.m_AckIOReset};
  // At the first flag that differs, the alarm with the flag off comes first.
  for (int k = 0; k < 4; ++k)
    if (mine[k]->Get() != theirs[k]->Get()) return !mine[k]->Get();
  if (int c = CompareBytes(m_GroupName.Get(), other.m_GroupName.Get())) return c < 0;
  const std::string& text = m_Text.Get();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '#') continue;
    DTxObject* a = ObjectAt(static_cast<uint32_t>(i));
    DTxObject* b = other.ObjectAt(static_cast<uint32_t>(i));
    if (!a || !b) continue;
    // The texts are equal at this point, so the same index names the matching column in both
    // alarms. Fields of different types are ordered by type id; 56 comes before 59.
    if (a->GetTypeId() != b->GetTypeId()) return a->GetTypeId() < b->GetTypeId();
    auto* order = dynamic_cast<const AlarmFieldOrder*>(a);
    // Objects without an order of their own count as ties, and the next '#' decides.
    if (!order || (a->GetTypeId() != 56 && a->GetTypeId() != 59)) continue;
    if (order->IsLessThan(*b)) return true;
    if (order->IsGreaterThan(*b)) return false;
  }
  return false;
}

// IsLess is also false for equal alarms, so Compare has to rule those out.
bool DAlarm::IsGreater(const DAlarm& other) { return !IsLess(other) && !Compare(other); }

// ------------------------------------------------------------ printing

bool DAlarm::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) {
  int number = contents::PositionInOwner(*this, 1);
  auto mark = [](BoolProperty& flag, const char* text) {
    return flag.IsActive() && flag.Get() ? std::string(text) : std::string();
  };
  // Every column keeps its tab even when its value is empty; otherwise later values would slide
  // into the wrong column.
  if (ctx.IsCompact()) {
    std::string line = contents::Format("%4d", number) + "\t" + m_Text.Get() + "\t" +
                       FormatIOAddress(ctx, m_IOActive, "", 0) + "\t" + m_GroupName.Get() + "\t" +
                       mark(m_Printer, " X") + "\t" + mark(m_History, " X") + "\t" + mark(m_Acknowledge, " X") +
                       "\t" + FormatIOAddress(ctx, m_IOAck, "", 0) + "\t" + (m_AckIOReset.Get() ? " R" : "") + "\t";
    return ctx.PrintLine(line, 2);
  }
  ctx.PrintThinSeparator(true);
  if (!ctx.PrintAttribute(LoadOemString(15261) + contents::Format("% 4d", number), m_Text)) return false;
  if (!ctx.PrintAttributeById(15271, m_GroupName)) return false;
  if (!ctx.PrintAttributeById(15262, m_IOActive)) return false;
  // The reset option has no line of its own: it shows as " R" behind the acknowledge address, and
  // so only where that signal is active.
  if (m_IOAck.IsActive() &&
      !ctx.PrintLabelValueById(15269, m_IOAck.GetAddress() + (m_AckIOReset.Get() ? " R" : "")))
    return false;
  if (!ctx.PrintAttributeById(15275, m_IORemoteAck)) return false;
  if (m_BlockNo.IsActive()) {
    uint32_t target = m_BlockNo.Get();
    // Both values stand for no jump target, and only a blank is printed for them. A target of 12
    // prints "12 " followed by the block's name, or the number alone when no such block is found.
    bool none = target == 0xFFFF || target == 0xFFFFFFFFu;
    std::string value = (none ? std::string() : m_BlockNo.ToString()) + " ";
    if (!none) {
      DBlockContainer* blocks = GetCurrentBlockContainer();
      if (DBase* block = blocks ? blocks->FindBlock(target) : nullptr) value += contents::GetTextByKey(*block, "Name");
    }
    if (!ctx.PrintLabelValueById(14741, value)) return false;
  }
  // The line is printed even with no option set, and then holds just the tab.
  std::string flags = "\t";
  if (m_Printer.IsActive() && m_Printer.Get()) flags += LoadOemString(15264) + "   ";
  if (m_History.IsActive() && m_History.Get()) flags += LoadOemString(15267) + "   ";
  if (m_Acknowledge.IsActive() && m_Acknowledge.Get()) flags += LoadOemString(15266) + "   ";
  return ctx.PrintLine(flags, 0);
}
