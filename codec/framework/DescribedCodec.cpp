/*
 * Carries out what a chain of CodecDescription records says: it checks properties, sets defaults,
 * and writes, reads and sizes records, with no code per object kind. The getters search the chain
 * from the variant towards its bases, and everything else asks them. Write and Read choose the
 * framing by record form and leave the contents to WriteFields and ReadFields, which go through
 * one field list in the same order. GetRecordSize goes through that list too, and its answer
 * closes a written record and counts a read one as done. The rule index is built on the first
 * lookup and then kept.
 */
#include "codec/framework/DescribedCodec.h"

#include <cstring>
#include <memory>
#include <optional>

#include "codec/framework/FieldHelpers.h"
#include "comm/TransferFrame.h"
#include "model/core/DBase.h"
#include "model/core/IOProperty.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/Property.h"
#include "model/core/PropertyPlaces.h"
#include "model/core/SecretTextProperty.h"
#include "model/core/SizeReference.h"
#include "platform/CRuntime.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/TerminalModel.h"

namespace {

// A null keyword equals nothing, not even another null, so rules without a key match no property
// and never replace each other.
bool SameKey(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// Calls fn for every property of the object with the keyword, scalars and
// array elements alike, in walker order.
template <class Fn>
void ForEachProperty(DBase& object, const char* key, Fn&& fn) {
  // Levels are tried from 0 until one has no walker, and the entries of a level until its walker
  // answers false. When fn answers false the whole search ends, not just the current level.
  for (int level = 0;; ++level) {
    PropertyWalker walker = object.GetPropertyWalker(level);
    if (!walker) return;
    PropertyWalkerEntry entry;
    for (int i = 0;; ++i) {
      entry.Init();
      if (!walker(&object, i, entry)) break;
      if (entry.property && SameKey(entry.property->GetKey(), key)) {
        if (!fn(*entry.property)) return;
      }
    }
  }
}

}  // namespace

// ---- What the description and its bases say ----

namespace {

// The first answer of the description and its bases that `isSet` accepts;
// the fallback when none has one.
template <class T, class Get, class IsSet>
T Inherited(const CodecDescription* d, Get get, IsSet isSet, T fallback) {
  // The chain runs from the variant to its bases, so the nearest description that has an answer
  // wins.
  for (; d; d = d->base)
    if (isSet(get(*d))) return get(*d);
  return fallback;
}

}  // namespace

RecordForm DescribedCodec::GetForm() const {
  return Inherited(
      description_, [](const CodecDescription& d) { return d.form; },
      [](RecordForm f) { return f != RecordForm::Inherit; }, RecordForm::Fields);
}

int DescribedCodec::GetRecordKind() const {
  // Zero means "not set" here, so a variant cannot use 0 to cancel a record kind given by its
  // base.
  return Inherited(
      description_, [](const CodecDescription& d) { return d.recordKind; }, [](int k) { return k != 0; }, 0);
}

int DescribedCodec::GetReadStatus() const {
  return Inherited(
      description_, [](const CodecDescription& d) { return d.readStatus; }, [](int s) { return s != 0; }, 0);
}

const char* DescribedCodec::GetItemKey() const {
  return Inherited<const char*>(
      description_, [](const CodecDescription& d) { return d.itemKey; }, [](const char* k) { return k != nullptr; },
      nullptr);
}

std::span<const RecordFieldDesc> DescribedCodec::GetFields() const {
  // Field lists are not merged: a variant with fields of its own replaces the whole list of its
  // base and must repeat the fields it keeps.
  return Inherited<std::span<const RecordFieldDesc>>(
      description_, [](const CodecDescription& d) { return d.fields; },
      [](std::span<const RecordFieldDesc> f) { return !f.empty(); }, {});
}

ReadPolicy DescribedCodec::GetReadPolicy() const {
  return Inherited(
      description_, [](const CodecDescription& d) { return d.readPolicy; },
      [](ReadPolicy p) { return p != ReadPolicy::Inherit; }, ReadPolicy::StoreNonEmpty);
}

MissingFields DescribedCodec::GetMissingFields() const {
  return Inherited(
      description_, [](const CodecDescription& d) { return d.missingFields; },
      [](MissingFields m) { return m != MissingFields::Inherit; }, MissingFields::Fail);
}

bool DescribedCodec::SetsDefaultsBeforeRead() const {
  // A negative value means "not set", which lets a variant switch off with 0 what its base
  // switches on with 1.
  return Inherited(
             description_, [](const CodecDescription& d) { return d.defaultsBeforeRead; },
             [](int v) { return v >= 0; }, 0) != 0;
}

bool DescribedCodec::ValidateStopsAtNoTest() const {
  return Inherited(
             description_, [](const CodecDescription& d) { return d.validateStopsAtNoTest; },
             [](int v) { return v >= 0; }, 0) != 0;
}

SizePolicy DescribedCodec::GetSizePolicy() const {
  return Inherited(
      description_, [](const CodecDescription& d) { return d.sizePolicy; },
      [](SizePolicy p) { return p != SizePolicy::Inherit; }, SizePolicy::Constant);
}

int DescribedCodec::GetSizeBytes() const {
  return Inherited(
      description_, [](const CodecDescription& d) { return d.sizeBytes; }, [](int b) { return b >= 0; }, 0);
}

std::string DescribedCodec::GetCode() const {
  const char* code = Inherited<const char*>(
      description_, [](const CodecDescription& d) { return d.code; }, [](const char* c) { return c != nullptr; },
      nullptr);
  return code ? std::string(code) : RecordCodec::GetCode();
}

const PropertyRule* DescribedCodec::FindRule(const char* key) const {
  if (!key) return nullptr;
  // Built once, even when several threads ask at the same time. The index holds pointers into the
  // descriptions, so their rules must stay in place as long as the codec lives.
  std::call_once(rulesIndexed_, [this] {
    for (const CodecDescription* d = description_; d; d = d->base)
      for (const PropertyRule& rule : d->rules)
        if (rule.key) rulesByKey_.Add(rule.key, &rule);
  });
  const PropertyRule* const* rule = rulesByKey_.Find(key);
  return rule ? *rule : nullptr;
}

std::vector<const PropertyRule*> DescribedCodec::GetRules() const {
  std::vector<const CodecDescription*> chain;
  // Inserting at the front turns the chain round, so the rules of the bases come first.
  for (const CodecDescription* d = description_; d; d = d->base) chain.insert(chain.begin(), d);
  std::vector<const PropertyRule*> rules;
  for (const CodecDescription* d : chain) {
    for (const PropertyRule& rule : d->rules) {
      bool replaced = false;
      for (const PropertyRule*& existing : rules) {
        if (SameKey(existing->key, rule.key)) {
          // A variant's rule takes the place of the rule it replaces, which keeps the order of
          // checking: base rules A, B and variant rules B, C give A, the variant's B, C.
          // ValidateObject reports the first failure in this order.
          existing = &rule;
          replaced = true;
          break;
        }
      }
      if (!replaced) rules.push_back(&rule);
    }
  }
  return rules;
}

// ---- Rules ----

bool DescribedCodec::IsUsed(const PropertyRule& rule, const Property& property) const {
  switch (rule.usage) {
    case Usage::Always: return true;
    case Usage::Never: return false;
    // A conditional rule without a condition counts as used.
    case Usage::If: return rule.usedIf ? rule.usedIf(*this, property) : true;
  }
  return true;
}

int DescribedCodec::RunCheck(const PropertyRule& rule, const Property& probe) const {
  // Null for a property that is not an IO reference; the three IO checks then pass it with 0.
  auto* io = dynamic_cast<const IOProperty*>(&probe);
  switch (rule.check) {
    case ValueCheck::None: return AcceptAnyValue(probe);
    case ValueCheck::Range: {
      // Both bounds are allowed values. The comparison is made in double so that fractions count:
      // with low 1 and high 10, 0.5 gives lowCode, 10 passes and 10.5 gives highCode.
      const double v = PropertyDouble(probe);
      if (v < static_cast<double>(rule.low)) return rule.lowCode;
      if (v > static_cast<double>(rule.high)) return rule.highCode;
      return 0;
    }
    case ValueCheck::OneOf: {
      const int64_t v = PropertyNumber(probe);
      for (int64_t allowed : rule.values)
        if (allowed == v) return 0;
      return rule.highCode;
    }
    case ValueCheck::MaxLength:
      return static_cast<int64_t>(ValueText(probe).size()) > rule.high ? rule.highCode : 0;
    case ValueCheck::IOReference: return io ? CheckIOReference(*io) : 0;
    case ValueCheck::DigitalIO: return io ? CodecCheckDigitalIO(*this, *io) : 0;
    case ValueCheck::AnalogIO: return io ? CodecCheckAnalogIO(*this, *io) : 0;
    case ValueCheck::Color: return GetOwner().ValidateColor(probe);
    case ValueCheck::FrameType: return GetOwner().ValidateFrameType(probe);
    case ValueCheck::SecurityLevel: return GetOwner().ValidateSecurityLevel(probe);
    case ValueCheck::Font: return GetOwner().ValidateFont(probe);
    case ValueCheck::FloatRange: return ValidateFloatRange(probe);
    case ValueCheck::Gain: return ValidateGain(probe);
    case ValueCheck::Custom: return rule.custom ? rule.custom(*this, probe) : 0;
  }
  return 0;
}

bool DescribedCodec::IsPropertyActive(const Property& property) const {
  const PropertyRule* rule = FindRule(property.GetKey());
  // The rule alone decides where there is one; IsPropertyUsed is asked only for keywords that no
  // description mentions.
  return rule ? IsUsed(*rule, property) : IsPropertyUsed(property);
}

int DescribedCodec::CheckPropertyValue(const Property& property) const {
  const PropertyRule* rule = FindRule(property.GetKey());
  // Usage plays no part here: a property that its rule calls unused is still checked.
  // ValidateObject, in contrast, skips unused ones.
  return rule && rule->check != ValueCheck::None ? RunCheck(*rule, property) : AcceptAnyValue(property);
}

// Runs the rules in GetRules order over each matching property and stops at the first code that
// counts as a failure. Code 1001 counts only when the description says so; otherwise it is passed
// over. Without a failure the answer is the code of the last property checked, so it can be 1001
// with `failing` left untouched: codes 0, 1001 give 1001, while 1001, 0 give 0.
int DescribedCodec::ValidateObject(DBase& object, Property** failing) const {
  const bool stopsAtNoTest = ValidateStopsAtNoTest();
  int last = 0;
  for (const PropertyRule* rule : GetRules()) {
    if (!rule->inValidateAll || rule->check == ValueCheck::None) continue;
    int result = 0;
    Property* failed = nullptr;
    ForEachProperty(object, rule->key, [&](Property& p) {
      if (!IsUsed(*rule, p)) return true;
      const int code = RunCheck(*rule, p);
      if (code != 0 && (code != 1001 || stopsAtNoTest)) {
        result = code;
        failed = &p;
        return false;
      }
      last = code;
      return true;
    });
    if (failed) {
      if (failing) *failing = failed;
      return result;
    }
  }
  return last;
}

namespace {

// A description's defaults after those of the descriptions it builds on, so
// that a variant's own default wins. Every new object of a described class
// runs this.
void ApplyDefaults(const CodecDescription* d, DBase& object, const TerminalModel& owner) {
  if (!d) return;
  // The base goes first, so a default set again by the variant overwrites it.
  ApplyDefaults(d->base, object, owner);
  // Each keyword where the object's class keeps it: found once per class.
  const std::span<const PropertyDefault> defaults = d->defaults;
  if (defaults.empty()) return;
  // Places are asked for by index below, so the keywords must be handed over in the order of
  // `defaults`.
  const KeywordPlaces& places = PlacesOfKeywords(object, defaults.data(), defaults.size(), [&](size_t i) {
    return KeywordPlaces::Keyword{defaults[i].key ? defaults[i].key : "", defaults[i].arrayIndex};
  });
  for (size_t i = 0; i < defaults.size(); ++i) {
    const PropertyDefault& def = defaults[i];
    Property* p = places.Find(object, i);
    // A description may name keywords that the object's class does not have; those are skipped.
    if (!p) continue;
    // Text wins over fromModel when a default has both; with neither, the property keeps its
    // value.
    if (def.text)
      p->FromString(def.text);
    else if (def.fromModel)
      SetPropertyNumber(*p, def.fromModel(owner));
  }
}

}  // namespace

void DescribedCodec::SetDefaults(DBase& object) const { ApplyDefaults(description_, object, GetOwner()); }

// ---- Records ----

bool DescribedCodec::WriteField(TransferFrame& frame, DBase& object, const RecordFieldDesc& field, int row,
                                int column) const {
  // The position comes from the caller, so these two kinds are settled before the property lookup,
  // which would fail the write if it found nothing.
  if (field.kind == FieldKind::Row) return frame.WriteLong(row);
  if (field.kind == FieldKind::Column) return frame.WriteLong(column);
  Property* p = FindObjectProperty(object, field.key, field.arrayIndex);
  if (!p) return false;
  const int64_t number = PropertyNumber(*p);
  switch (field.kind) {
    case FieldKind::Dword: return frame.WriteDword(static_cast<uint32_t>(number));
    case FieldKind::Long: return frame.WriteLong(static_cast<int32_t>(number));
    case FieldKind::Word: return frame.WriteWord(static_cast<uint32_t>(number));
    case FieldKind::Short: return frame.WriteShort(static_cast<int32_t>(number));
    case FieldKind::Double: return frame.WriteDouble(PropertyDouble(*p));
    case FieldKind::Text: return frame.WriteText(ValueText(*p));
    case FieldKind::YesNo: return frame.WriteText(BoolToYN(*p));
    case FieldKind::Flag01: return frame.WriteWord(number != 0 ? 1 : 0);
    case FieldKind::Code:
      // A value outside the map is sent as the map's codeOfOther; without a map the number goes
      // out unchanged.
      return frame.WriteLong(field.codes ? field.codes->ToCode(static_cast<int32_t>(number))
                                         : static_cast<int32_t>(number));
    case FieldKind::IOAddress: {
      auto* io = dynamic_cast<IOProperty*>(p);
      // A property that is not an IO reference is sent as its plain text instead of failing the
      // record.
      return frame.WriteText(io ? FormatIOForTerminal(GetOwner(), *io) : p->GetText());
    }
    case FieldKind::IOWithReset:
    case FieldKind::IOWithResetSuffix: {
      auto* io = dynamic_cast<IOProperty*>(p);
      Property* flag = FindObjectProperty(object, field.flagKey, field.arrayIndex);
      if (!io || !flag) return false;
      return field.kind == FieldKind::IOWithReset ? WriteIOWithReset(frame, GetOwner(), *io, *flag)
                                                  : WriteIOWithResetSuffix(frame, *io, *flag);
    }
    case FieldKind::IOTypeCode: {
      auto* io = dynamic_cast<IOProperty*>(p);
      return frame.WriteShort(io ? CodecIOTypeCode(GetOwner(), *io) : 0);
    }
    case FieldKind::FontCode: return frame.WriteShort(GetOwner().GetFontCode(*p));
    case FieldKind::Row:
    case FieldKind::Column: break;
  }
  return false;
}

// Answers 1 when the field was dealt with, 0 when the object cannot take it, and -1 when the frame
// did not yield it. ReadFields needs the difference: only -1 can be forgiven by
// MissingFields::Keep.
int DescribedCodec::ReadField(TransferFrame& frame, DBase& object, const RecordFieldDesc& field, int* row,
                              int* column) const {
  // An empty field leaves the property alone if the field says Keep, or if it leaves the matter to
  // the policy and that is StoreNonEmpty. Otherwise numbers become 0 and text is cleared.
  const bool keepEmpty = field.empty == EmptyField::Keep ||
                         (field.empty == EmptyField::ByPolicy && GetReadPolicy() == ReadPolicy::StoreNonEmpty);
  if (field.kind == FieldKind::Row || field.kind == FieldKind::Column) {
    int32_t v = 0;
    if (!frame.ReadLong(v)) return -1;
    if (frame.LastFieldEmpty() && keepEmpty) return 1;
    if (frame.LastFieldEmpty()) v = 0;
    int* target = field.kind == FieldKind::Row ? row : column;
    // With a target the caller receives the position and stores it itself; without one it goes
    // straight into the object's Row or Col property.
    if (target) {
      *target = v;
      return 1;
    }
    Property* p = FindObjectProperty(object, field.kind == FieldKind::Row ? "Row" : "Col");
    return p && SetPropertyNumber(*p, v) ? 1 : 0;
  }
  Property* p = FindObjectProperty(object, field.key, field.arrayIndex);
  if (!p) return 0;

  switch (field.kind) {
    case FieldKind::Dword: {
      uint32_t v = 0;
      if (!frame.ReadDword(v)) return -1;
      if (frame.LastFieldEmpty()) {
        if (keepEmpty) return 1;
        v = 0;
      }
      return SetPropertyNumber(*p, v) ? 1 : 0;
    }
    case FieldKind::Long:
    case FieldKind::Word:
    case FieldKind::Short:
    case FieldKind::Flag01:
    case FieldKind::Code:
    case FieldKind::IOTypeCode:
    case FieldKind::FontCode: {
      int32_t v = 0;
      // One read serves all these kinds, although WriteField sends them as long, word or short.
      if (!frame.ReadLong(v)) return -1;
      if (frame.LastFieldEmpty()) {
        if (keepEmpty) return 1;
        v = 0;
      }
      // The codes that set another side of the property than its value.
      if (field.kind == FieldKind::FontCode) {
        GetOwner().SetFontFromCode(v, *p);
        return 1;
      }
      if (field.kind == FieldKind::IOTypeCode) {
        if (auto* io = dynamic_cast<IOProperty*>(p)) CodecSetIOTypeCode(GetOwner(), *io, v);
        return 1;
      }
      int64_t value = v;
      if (field.kind == FieldKind::Flag01) value = v != 0 ? 1 : 0;
      // A code the map does not hold is no error: it becomes the map's valueOfOther. With pairs
      // {2, 1} and fallback value 1, code 1 gives 2 and code 5 gives 1.
      if (field.kind == FieldKind::Code && field.codes) value = field.codes->ToValue(v);
      return SetPropertyNumber(*p, value) ? 1 : 0;
    }
    case FieldKind::Double: {
      double v = 0;
      if (!frame.ReadDouble(v)) return -1;
      if (frame.LastFieldEmpty()) {
        if (keepEmpty) return 1;
        v = 0;
      }
      // A double property takes the number directly; any other kind gets it as formatted text.
      if (auto* d = dynamic_cast<DoubleProperty*>(p)) {
        d->Set(v);
      } else {
        p->SetAndGetText(crt::Formatg(v));
      }
      return 1;
    }
    case FieldKind::Text:
    case FieldKind::YesNo:
    case FieldKind::IOAddress: {
      std::string text;
      if (!frame.ReadText(text)) return -1;
      if (frame.LastFieldEmpty()) {
        if (keepEmpty) return 1;
        text.clear();
      }
      if (field.kind == FieldKind::YesNo) return SetPropertyNumber(*p, YNToBool(text) ? 1 : 0) ? 1 : 0;
      if (field.kind == FieldKind::IOAddress) text = ParseIOFromTerminal(text);
      p->SetAndGetText(text);
      return 1;
    }
    case FieldKind::IOWithReset:
    case FieldKind::IOWithResetSuffix: {
      auto* io = dynamic_cast<IOProperty*>(p);
      Property* flag = FindObjectProperty(object, field.flagKey, field.arrayIndex);
      if (!io || !flag) return 0;
      // The empty-field choice above is not applied to these two kinds. A failed helper answers
      // -1, so under MissingFields::Keep it counts as the end of the record.
      const bool read = field.kind == FieldKind::IOWithReset ? ReadIOWithReset(frame, GetOwner(), *io, *flag)
                                                             : ReadIOWithResetSuffix(frame, *io, *flag);
      return read ? 1 : -1;
    }
    case FieldKind::Row:
    case FieldKind::Column: break;
  }
  return 0;
}

bool DescribedCodec::WriteFields(TransferFrame& frame, DBase& object, int row, int column) const {
  for (const RecordFieldDesc& field : GetFields()) {
    if (field.present && !field.present(*this, object)) continue;
    if (!WriteField(frame, object, field, row, column)) return false;
  }
  return true;
}

bool DescribedCodec::ReadFields(TransferFrame& frame, DBase& object, int* row, int* column) const {
  for (const RecordFieldDesc& field : GetFields()) {
    // The condition sees the object as filled so far, so it may depend on a field read earlier. A
    // field that decides whether another is present must therefore stand before it in the list.
    if (field.present && !field.present(*this, object)) continue;
    const int result = ReadField(frame, object, field, row, column);
    // Fields read up to this point stay stored in the object, whichever answer is given.
    if (result < 0) return GetMissingFields() == MissingFields::Keep;  // the record ends early
    if (result == 0) return false;
  }
  return true;
}

bool DescribedCodec::Write(TransferFrame& frame, DBase& object) const {
  switch (GetForm()) {
    case RecordForm::OwnRecord: {
      frame.BeginRecord(GetRecordKind());
      if (const char* itemKey = GetItemKey()) {
        if (const Property* name = FindObjectProperty(object, itemKey)) frame.SetItemText(name->GetText());
      }
      if (!WriteFields(frame, object)) return false;
      // The size passed on is the one GetRecordSize works out from the description, not a count of
      // what the fields wrote.
      return frame.EndRecord(static_cast<uint32_t>(GetRecordSize(object)), false);
    }
    case RecordForm::Entry:
      return frame.WriteText(GetOwner().GetObjectMnemonic(object)) && WriteFields(frame, object) &&
             frame.WriteMarker();
    case RecordForm::Fields:
    case RecordForm::Inherit: break;
  }
  return WriteFields(frame, object);
}

// The counterpart of Write, except that it does not read the mnemonic of an Entry: the frame must
// already stand behind it. A failed read may leave the object partly changed, and for an OwnRecord
// it also sets the frame's status.
bool DescribedCodec::Read(TransferFrame& frame, DBase& object) const {
  const RecordForm form = GetForm();
  if (form == RecordForm::OwnRecord && GetReadStatus() != 0) frame.SetStatus(GetReadStatus());
  if (SetsDefaultsBeforeRead()) SetDefaults(object);
  if (!ReadFields(frame, object)) {
    if (form == RecordForm::OwnRecord) frame.SetStatus(TransferStatus::MemoryAllocFailed);
    return false;
  }
  // Asked only after the fields are stored, because the size can depend on the values just read.
  if (form == RecordForm::OwnRecord) frame.AddDoneBytes(static_cast<uint32_t>(GetRecordSize(object)));
  if (form == RecordForm::Entry) frame.SkipPastMarker();
  return true;
}

int DescribedCodec::FieldSize(const RecordFieldDesc& field, const Property* property) const {
  if (field.cost == FieldCost::IOReference) {
    auto* io = dynamic_cast<const IOProperty*>(property);
    // An IO reference costs its size on this model plus one, and nothing when it is empty or
    // absent: a reference size of 6 counts as 7.
    return io && !io->IsEmpty() ? GetOwner().GetIOReferenceSize() + 1 : 0;
  }
  return field.bytes;
}

// Custom hands over to the nearest size function, or gives 0 without one. Constant is the fixed
// size alone. The other policies add the cost of each field present, and Sparse leaves out fields
// that still equal those of a new object: a fixed size of 20 and three fields of 4 bytes, one of
// them unchanged, give 28.
int DescribedCodec::GetRecordSize(const DBase& object) const {
  const SizePolicy policy = GetSizePolicy();
  if (policy == SizePolicy::Custom) {
    using SizeFn = int (*)(const RecordCodec&, const DBase&);
    SizeFn size = Inherited<SizeFn>(
        description_, [](const CodecDescription& d) { return d.size; }, [](SizeFn f) { return f != nullptr; },
        nullptr);
    return size ? size(*this, object) : 0;
  }
  int size = GetSizeBytes();
  if (policy == SizePolicy::Constant) return size;
  std::optional<SizeReference> reference;
  if (policy == SizePolicy::Sparse) {
    // The reference is a new object as this codec's model makes it, whatever
    // model is current.
    reference.emplace(this, object.GetTypeId(), SizeDefaults::CodecDefaults, [this](DBase& made) { SetDefaults(made); });
  }
  const DBase* fresh = reference ? reference->get() : nullptr;
  for (const RecordFieldDesc& field : GetFields()) {
    if (field.present && !field.present(*this, object)) continue;
    // Row and Column have no property to look up, so they are never compared with the new object,
    // and their cost is added even under Sparse.
    const Property* p = field.kind == FieldKind::Row || field.kind == FieldKind::Column
                            ? nullptr
                            : FindObjectProperty(object, field.key, field.arrayIndex);
    if (fresh && p) {
      const Property* initial = FindObjectProperty(*fresh, field.key, field.arrayIndex);
      // Without a counterpart in the new object there is nothing to compare with, and the field is
      // counted.
      if (initial && p->Equals(*initial)) continue;
    }
    size += FieldSize(field, p);
  }
  return size;
}
