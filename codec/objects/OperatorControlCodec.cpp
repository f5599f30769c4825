// The operator control ("OP"): a compact entry of twelve fields in which
// every value a new object has travels as an empty field; one codec class on
// every model that has the object.

#include "codec/framework/CodecBases.h"
#include "codec/framework/FieldHelpers.h"
#include "codec/lists/PropertyAccess.h"
#include "codec/objects/ControlCodecs.h"
#include "codec/objects/EntryFields.h"
#include "codec/objects/ObjectCodecSupport.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/IOProperty.h"
#include "model/core/KeyPredicates.h"
#include "terminal/models/TerminalModel.h"

namespace {

using namespace codecprops;
using controlcodecs::DefaultEmptyWriter;
using controlcodecs::StoringReader;

// Moves an operator control between its properties and the twelve fields of its entry, and checks
// and sizes it. WriteFields hands each field to a writer that also holds a reference object of
// this type, which is how unchanged values come to travel empty. ReadFields takes the fields back
// without any keys, so position alone tells it what a field means, and the two methods must keep
// the same order. The tables feed the shared framework: rules for the checks, defaults for the
// description, size terms for GetRecordSize.
constexpr int kTypeId = 48;

// The mask must be exactly four hex digits, and the length is tested before the characters. "00FF"
// passes, "00FF0" gives 1013, "FF" gives 1014 and "00G0" gives 1040.
int CheckMask(const RecordCodec&, const Property& mask) {
  const std::string text = mask.GetText();
  if (text.size() > 4) return 1013;
  if (text.size() < 4) return 1014;
  return StringPassesFilter(text, AcceptHexDigit) ? 0 : 1040;
}

// In validate-all order; the mask is the dialogs' check only.
const PropertyRule kRules[] = {
    {.key = "IO", .check = ValueCheck::AnalogIO},
    {.key = "CommandIO", .check = ValueCheck::AnalogIO},
    {.key = "SymbolOff", .check = ValueCheck::Custom, .custom = &CheckSymbolName},
    {.key = "SymbolOn", .check = ValueCheck::Custom, .custom = &CheckSymbolName},
    {.key = "SecurityLevel", .check = ValueCheck::SecurityLevel},
    {.key = "Mask", .check = ValueCheck::Custom, .custom = &CheckMask, .inValidateAll = false},
};
const PropertyDefault kDefaults[] = {
    {.key = "IO", .text = ""},        {.key = "CommandIO", .text = ""}, {.key = "SymbolOff", .text = ""},
    {.key = "SymbolOn", .text = ""},  {.key = "Mask", .text = "0000"},  {.key = "SecurityLevel", .text = "0"},
    {.key = "CodeOff", .text = "0"},  {.key = "CodeOn", .text = "0"},   {.key = "Man", .text = "0"},
};

using controlcodecs::Cost;
// Eleven terms cover twelve fields, because the IO address and its type code share the one "IO"
// term. The SecurityLevel term also carries a predicate, HasSecurityLevels. A field added to
// WriteFields needs its cost here as well.
const controlcodecs::SparseTerm kSizeTerms[] = {
    {"x", Cost::Coordinate, 1},         {"y", Cost::Coordinate, 1},
    {"IO", Cost::IOReference, 1},       {"CommandIO", Cost::IOReference, 1},
    {"SymbolOff", Cost::TextLength, 3}, {"SymbolOn", Cost::TextLength, 3},
    {"Man", Cost::Bytes, 2},            {"SecurityLevel", Cost::Bytes, 2, &controlcodecs::HasSecurityLevels},
    {"Mask", Cost::Bytes, 3},           {"CodeOff", Cost::Bytes, 3},
    {"CodeOn", Cost::Bytes, 3},
};

class OperatorControlCodec : public HookedRecordCodec {
 public:
  using HookedRecordCodec::HookedRecordCodec;

  // The fields of the entry; the block writes the object code and the marker.
  bool Write(TransferFrame& frame, DBase& object) const override { return WriteFields(frame, object); }
  bool Read(TransferFrame& frame, DBase& object) const override { return ReadFields(frame, object); }

  int ValidateObject(DBase& object, Property** failing) const override {
    // The first failing property in this order is the one reported. A missing property counts as
    // passed, and 1001 is let through like 0. The mask is left out, in line with its rule.
    for (const char* key : {"IO", "CommandIO", "SymbolOff", "SymbolOn", "SecurityLevel"}) {
      Property* p = Prop(object, key);
      const int code = p ? CheckPropertyValue(*p) : 0;
      if (code != 0 && code != 1001) return Fail(failing, p, code);
    }
    // Either symbol may be empty, but not both; the pair is reported at SymbolOff.
    if (Text(object, "SymbolOff").empty() && Text(object, "SymbolOn").empty())
      return Fail(failing, Prop(object, "SymbolOff"), 1037);
    return 0;
  }

  int GetRecordSize(const DBase& object) const override {
    return controlcodecs::SparseSize(*this, object, kTypeId, 1, kSizeTerms);
  }

  bool WriteFields(TransferFrame& frame, DBase& object) const {
    TerminalModel& m = GetOwner();
    // The reference stays in a local for the whole method because the writer gets only its raw
    // pointer.
    auto reference = controlcodecs::MakeReference(*this, kTypeId);
    DefaultEmptyWriter w(frame, object, reference.get());
    auto io = [&](const char* key) { return dynamic_cast<IOProperty*>(Prop(object, key)); };
    auto shortOf = [&](const char* key) {
      // The key is captured by value: the returned function outlives this helper's parameter, so a
      // captured reference to it would dangle. The object and the other locals may be captured by
      // reference, since they last until the method ends.
      return [&, key](TransferFrame& f) { return f.WriteShort(static_cast<int32_t>(Number(object, key))); };
    };
    auto wordOf = [&](const char* key) {
      return [&, key](TransferFrame& f) { return f.WriteWord(static_cast<uint32_t>(Number(object, key))); };
    };
    auto textOf = [&](const char* key) { return [&, key](TransferFrame& f) { return f.WriteText(Text(object, key)); }; };
    auto address = [&](const char* key) {
      // A missing IO property makes the field fail instead of writing an empty address.
      return [&, key](TransferFrame& f) { return io(key) && f.WriteText(FormatIOForTerminal(m, *io(key))); };
    };
    w.Field("x", shortOf("x"));
    w.Field("y", shortOf("y"));
    w.Field("IO", address("IO"));
    // The second field under the key "IO" carries the type code, so the address and the type are
    // both judged by the same property.
    w.Field("IO", [&](TransferFrame& f) { return f.WriteShort(CodecIOTypeCode(m, *io("IO"))); });
    w.Field("SymbolOff", textOf("SymbolOff"));
    w.Field("SymbolOn", textOf("SymbolOn"));
    w.Field("Man", [&](TransferFrame& f) { return f.WriteShort(Number(object, "Man") != 0 ? 1 : 0); });
    w.Field("SecurityLevel", wordOf("SecurityLevel"));
    // The property holds hex text, but the field carries its numeric value; ReadFields turns it
    // back with SetHexValue.
    w.Field("Mask", [&](TransferFrame& f) {
      const Property* mask = Prop(object, "Mask");
      return f.WriteWord(mask ? mask->GetHexValue() : 0);
    });
    w.Field("CommandIO", address("CommandIO"));
    w.Field("CodeOff", wordOf("CodeOff"));
    return w.Field("CodeOn", wordOf("CodeOn"));
  }

  bool ReadFields(TransferFrame& frame, DBase& object) const {
    TerminalModel& m = GetOwner();
    StoringReader r(frame);
    auto store = [&](const char* key) { return [&, key](int64_t v) { SetNumber(object, key, v); }; };
    auto address = [&](const char* key) {
      return [&, key](const std::string& text) { SetText(object, key, ParseIOFromTerminal(text)); };
    };
    r.Number(store("x"));
    r.Number(store("y"));
    r.Text(address("IO"));
    // This type code belongs to the IO whose address was read just before it, so the two reads
    // must stay together and in this order.
    r.Number([&](int64_t code) {
      if (auto* io = dynamic_cast<IOProperty*>(Prop(object, "IO"))) CodecSetIOTypeCode(m, *io, code);
    });
    r.Text([&](const std::string& t) { SetText(object, "SymbolOff", t); });
    r.Text([&](const std::string& t) { SetText(object, "SymbolOn", t); });
    // Any value but 0 is stored as 1, the same narrowing that WriteFields applies.
    r.Number([&](int64_t v) { SetNumber(object, "Man", v != 0 ? 1 : 0); });
    // Security level, mask and both codes are read unsigned because they are written as words; the
    // coordinates, the IO type and Man are written as shorts and read signed.
    r.Unsigned(store("SecurityLevel"));
    r.Unsigned([&](int64_t v) {
      if (Property* mask = Prop(object, "Mask")) mask->SetHexValue(static_cast<uint32_t>(v));
    });
    r.Text(address("CommandIO"));
    r.Unsigned(store("CodeOff"));
    r.Unsigned(store("CodeOn"));
    return r.Complete();
  }

 private:
  // The failing pointer is optional: a caller that wants only the code may pass null.
  static int Fail(Property** failing, Property* p, int code) {
    if (failing) *failing = p;
    return code;
  }
};

const CodecDescription kDGrOPCCodecR700V1_10{.code = "OP", .rules = kRules, .defaults = kDefaults};

constexpr BuiltCodecFamily kFamilies[] = {
    {"DGrOPCCodecR700V1_10", &MakeDescribedCodec<kDGrOPCCodecR700V1_10, OperatorControlCodec>},
};

}  // namespace

// The span points at a table with static storage, so callers may keep it.
std::span<const BuiltCodecFamily> controlcodecs::OperatorControlFamilies() { return kFamilies; }
