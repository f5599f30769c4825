// The library texts: a field that shows one message of a message-library
// table chosen by a word signal, on graphic blocks ("DL", an object with its
// font, alignment, frame and colours) and in text blocks ("XT", at its row
// and column). Their checks are shared: the signal, the table, the field
// width and the range of message numbers.

#include <algorithm>

#include "codec/framework/CodecBases.h"
#include "codec/framework/FieldHelpers.h"
#include "codec/lists/PropertyAccess.h"
#include "codec/objects/ControlCodecs.h"
#include "codec/objects/EntryFields.h"
#include "codec/objects/ObjectCodecSupport.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/DGrObject.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/TextLibrary.h"
#include "model/core/IOProperty.h"
#include "render/RendererA.h"
#include "render/RendererB.h"
#include "terminal/models/TerminalCapability.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DSetupSystemSignals.h"

namespace {

using namespace codecprops;
using controlcodecs::Cost;
using controlcodecs::SparseTerm;

constexpr int kGraphicType = 95;
constexpr int kTextType = 96;

// What a library-text class uses and allows beyond the shared rules.
struct LibTextVariant {
  // Switches the rules, the record fields and the size terms of both properties together, and
  // CheckRange as well. Turning it on for a class therefore changes the layout of its records.
  bool indexRange = false;      // StartIndex and EndIndex
  // Governs the rule and the record field; the size terms ask controlcodecs::HasSecurityLevels
  // instead.
  bool securityLevel = false;   // SecurityLevel
  int maxPositions = 40;        // 0: the screen's text columns
  bool rendererB = false;       // graphic: the colour renderer draws it
};

class LibTextRules;
// Declared ahead because the conditions and checks below go into tables that stand before the
// codec classes.
const LibTextVariant& VariantOf(const RecordCodec& codec);

// The same questions are asked in three signatures: with a property for the rules, with an object
// for the record fields, and with the codec alone for the size terms. The forms for one property
// must agree, or a field could be written that no rule checks or no size counts.
bool UsesIndexRange(const RecordCodec& c, const Property&) { return VariantOf(c).indexRange; }
bool UsesSecurityLevel(const RecordCodec& c, const Property&) { return VariantOf(c).securityLevel; }
// Colours follow the model that owns the codec, not the variant, so one class can have them on one
// model and lack them on another.
bool UsesColors(const RecordCodec& c, const Property&) { return c.GetOwner().HasColors(); }
bool IndexRangeField(const RecordCodec& c, const DBase&) { return VariantOf(c).indexRange; }
bool SecurityLevelField(const RecordCodec& c, const DBase&) { return VariantOf(c).securityLevel; }
bool ColorFields(const RecordCodec& c, const DBase&) { return c.GetOwner().HasColors(); }

int CheckNo(const RecordCodec&, const Property& no) {
  DTextLibrary* library = GetCurrentTextLibrary();
  // Without a current library there is nothing to look the number up in, so it passes.
  if (!library) return 0;
  const int64_t n = PropertyNumber(no);
  // The range is tested before the cast because the cast would wrap: 4294967296 would become 0 and
  // could match the message table numbered 0. A number out of range or not in the library gives
  // 1059.
  return n >= 0 && n <= UINT32_MAX && library->IndexOfNumberedChild(static_cast<uint32_t>(n)) >= 0 ? 0 : 1059;
}

// A variant limit of 0 hands the question to the screen. With no screen the limit is 0, and
// CheckPositions then refuses each width above 0.
int MaxPositions(const RecordCodec& c) {
  const int fixed = VariantOf(c).maxPositions;
  if (fixed > 0) return fixed;
  const TerminalScreenInfo* screen = c.GetOwner().GetScreenInfo();
  return screen ? screen->GetTextColumns() : 0;
}

int CheckPositions(const RecordCodec& c, const Property& positions) {
  const int64_t n = PropertyNumber(positions);
  // With the limit of 40, a width of 40 passes and 41 gives 1002.
  if (n < 0 || n > MaxPositions(c)) return 1002;
  // A width of 0 is accepted unless the library index signal is both active and given an address,
  // which makes it 1070. Without current system signals it passes.
  if (n == 0)
    if (DSetupSystemSignals* signals = GetCurrentSetupSystemSignals())
      if (signals->IOLibraryIndex().IsActive() && !signals->IOLibraryIndex().IsEmpty()) return 1070;
  return 0;
}

// 65535 is the highest index that passes; 65536 gives 1004.
int CheckIndex(const RecordCodec&, const Property& index) { return PropertyNumber(index) >= 65536 ? 1004 : 0; }
// Accepts whatever level is set; the SecurityLevel rule is there for its condition of use.
int Valid(const RecordCodec&, const Property&) { return 0; }

// The shared rules in validate-all order; the graphic text adds its colours
// and frame after IO.
const PropertyRule kTextRules[] = {
    {.key = "IO", .check = ValueCheck::AnalogIO},
    {.key = "No", .check = ValueCheck::Custom, .custom = &CheckNo},
    {.key = "Positions", .check = ValueCheck::Custom, .custom = &CheckPositions},
    {.key = "SecurityLevel", .usage = Usage::If, .usedIf = &UsesSecurityLevel, .check = ValueCheck::Custom,
     .custom = &Valid},
    {.key = "StartIndex", .usage = Usage::If, .usedIf = &UsesIndexRange, .check = ValueCheck::Custom,
     .custom = &CheckIndex},
    {.key = "EndIndex", .usage = Usage::If, .usedIf = &UsesIndexRange, .check = ValueCheck::Custom,
     .custom = &CheckIndex},
};
const PropertyRule kGraphicRules[] = {
    {.key = "IO", .check = ValueCheck::AnalogIO},
    {.key = "BgColor", .usage = Usage::If, .usedIf = &UsesColors, .check = ValueCheck::Color},
    {.key = "TextColor", .usage = Usage::If, .usedIf = &UsesColors, .check = ValueCheck::Color},
    {.key = "Frame", .check = ValueCheck::FrameType},
};

const PropertyDefault kTextDefaults[] = {
    {.key = "IO", .text = ""}, {.key = "No", .text = "0"}, {.key = "Positions", .text = "0"}};
// D1; D2 adds the colours and a raised frame.
const PropertyDefault kGraphicDefaults[] = {
    {.key = "IO", .text = ""},          {.key = "Adjust", .fromModel = &controlcodecs::Fixed<3>},
    {.key = "Frame", .fromModel = &controlcodecs::Fixed<0>}, {.key = "No", .text = "0"},
    {.key = "StartIndex", .text = "0"},
    {.key = "EndIndex", .text = "0"},
};
// Frame is set to 0 in kGraphicDefaults as well; the 1 here is meant for the classes built on
// R700V1_20z, which names this table.
const PropertyDefault kColorDefaults[] = {
    {.key = "TextColor", .fromModel = &controlcodecs::DefaultFgColor},
    {.key = "BgColor", .fromModel = &controlcodecs::DefaultBgColor},
    {.key = "Frame", .fromModel = &controlcodecs::Fixed<1>},
};

// The order is the record's layout, so moving a line changes how records are read. IO appears
// twice because one property fills two fields, its address and then its type code. Row and column
// are missing here because WriteObject and ReadObject handle them ahead of the table.
constexpr RecordFieldDesc kTextFields[] = {
    {.key = "IO", .kind = FieldKind::IOAddress},
    {.key = "IO", .kind = FieldKind::IOTypeCode},
    {.key = "No", .kind = FieldKind::Long},
    {.key = "Positions", .kind = FieldKind::Long},
    {.key = "SecurityLevel", .kind = FieldKind::Long, .present = &SecurityLevelField},
    {.key = "StartIndex", .kind = FieldKind::Dword, .present = &IndexRangeField},
    {.key = "EndIndex", .kind = FieldKind::Dword, .present = &IndexRangeField},
};
// Unlike the text class, the position is part of the table. The two colours sit in the middle, so
// on a model without colours the fields after Frame move up by two places, and reader and writer
// must agree on the model.
constexpr RecordFieldDesc kGraphicFields[] = {
    {.key = "x", .kind = FieldKind::Long},
    {.key = "y", .kind = FieldKind::Long},
    {.key = "IO", .kind = FieldKind::IOAddress},
    {.key = "IO", .kind = FieldKind::IOTypeCode},
    {.key = "No", .kind = FieldKind::Long},
    {.key = "Positions", .kind = FieldKind::Long},
    {.key = "Font", .kind = FieldKind::FontCode},
    {.key = "Adjust", .kind = FieldKind::Code, .codes = &kChoiceCodeMap},
    {.key = "Frame", .kind = FieldKind::Long},
    {.key = "BgColor", .kind = FieldKind::Dword, .present = &ColorFields},
    {.key = "TextColor", .kind = FieldKind::Dword, .present = &ColorFields},
    {.key = "SecurityLevel", .kind = FieldKind::Long, .present = &SecurityLevelField},
    {.key = "StartIndex", .kind = FieldKind::Dword, .present = &IndexRangeField},
    {.key = "EndIndex", .kind = FieldKind::Dword, .present = &IndexRangeField},
};

bool IndexRangeUsed(const RecordCodec& c) { return VariantOf(c).indexRange; }
bool ColorsUsed(const RecordCodec& c) { return c.GetOwner().HasColors(); }

// Row and Col are counted here although kTextFields lacks them, since WriteObject puts them in
// front of each entry.
const SparseTerm kTextSizeTerms[] = {
    {"Row", Cost::Bytes, 3},        {"Col", Cost::Bytes, 3},
    {"IO", Cost::IOReference, 1},   {"No", Cost::Bytes, 3},
    {"Positions", Cost::Bytes, 2},  {"StartIndex", Cost::Bytes, 3, &IndexRangeUsed},
    {"EndIndex", Cost::Bytes, 3, &IndexRangeUsed},
    {"SecurityLevel", Cost::Bytes, 2, &controlcodecs::HasSecurityLevels},
};
// The conditions on the colours and the index range repeat those of kGraphicFields in the
// signature SparseTerm takes; a field added there needs its term here.
const SparseTerm kGraphicSizeTerms[] = {
    {"x", Cost::Coordinate, 1},     {"y", Cost::Coordinate, 1},
    {"IO", Cost::IOReference, 1},   {"No", Cost::Bytes, 3},
    {"Positions", Cost::Bytes, 2},  {"Font", Cost::Bytes, 2},
    {"Adjust", Cost::Bytes, 2},     {"Frame", Cost::Bytes, 2},
    {"BgColor", Cost::Bytes, 2, &ColorsUsed},
    {"TextColor", Cost::Bytes, 2, &ColorsUsed},
    {"StartIndex", Cost::Bytes, 3, &IndexRangeUsed},
    {"EndIndex", Cost::Bytes, 3, &IndexRangeUsed},
    {"SecurityLevel", Cost::Bytes, 2, &controlcodecs::HasSecurityLevels},
};

// The check of the range after every property passed: an end below the
// start, or 64 and more messages, name the start.
int CheckRange(const RecordCodec& codec, DBase& object, Property** failing) {
  // Classes without the range have neither property in their records, so there is nothing to
  // compare.
  if (!VariantOf(codec).indexRange) return 0;
  const int64_t start = Number(object, "StartIndex");
  const int64_t end = Number(object, "EndIndex");
  // The difference is tested, not the count. From a start of 10, an end of 73 passes, 74 gives
  // 1002 and 9 gives 1006.
  const int code = end < start ? 1006 : end - start >= 64 ? 1002 : 0;
  // The caller may pass null when it wants the code alone.
  if (code && failing) *failing = Prop(object, "StartIndex");
  return code;
}

// The rules both classes share.
class LibTextRules {
 public:
  virtual ~LibTextRules() = default;
  // The two codec classes have different framework bases, so this interface is what lets VariantOf
  // reach the variant of either one.
  virtual const LibTextVariant& Variant() const = 0;
};

// The position travels as the x and y fields, so reading and writing are left to the framework.
// The class adds what the tables cannot express: the font default, the check across two
// properties, the size and the drawing.
class GraphicLibTextCodec : public HookedRecordCodec, public LibTextRules, public ObjectDrawRules {
 public:
  using HookedRecordCodec::HookedRecordCodec;
  const LibTextVariant& Variant() const override { return GetFamily<LibTextVariant>(); }

  void SetDefaults(DBase& text) const override {
    HookedRecordCodec::SetDefaults(text);
    // The font is resolved through the owning model from code 1, so it cannot stand in the default
    // table as a plain text.
    if (Property* font = Prop(text, "Font")) GetOwner().SetFontFromCode(1, *font);
  }
  int ValidateObject(DBase& text, Property** failing) const override {
    const int code = HookedRecordCodec::ValidateObject(text, failing);
    // An error from the single properties is returned at once, so the range is compared only after
    // they passed. 1001 does not count as an error here: the range's answer replaces it, and with
    // a valid range the result is 0.
    return code != 0 && code != 1001 ? code : CheckRange(*this, text, failing);
  }
  int GetRecordSize(const DBase& text) const override {
    return controlcodecs::SparseSize(*this, text, kGraphicType, 1, kGraphicSizeTerms);
  }
  void DrawObject(CTerminalCanvas&, DBase& text, int) const override {
    auto* t = dynamic_cast<DGrObject*>(&text);
    const Property* font = Prop(text, "Font");
    // The font is dereferenced below for its code, so an object without one is not drawn.
    if (!t || !font) return;
    const int no = static_cast<int>(Number(text, "No"));
    const int positions = ShownCharacters(Number(text, "Positions"));
    const int fontCode = GetOwner().GetFontCode(*font);
    const int frame = static_cast<int>(Number(text, "Frame"));
    // Adjust 3, which is also the default, becomes 1; the other values become 0, so the renderers
    // do not tell them apart.
    const int rightAligned = Number(text, "Adjust") == 3 ? 1 : 0;
    // The colours go to renderer B alone; the renderer A call has no place for them.
    if (Variant().rendererB)
      termB::TermDrawLibText(t->GetRowOrX(), t->GetColOrY(), no, positions, fontCode, frame, rightAligned,
                             static_cast<int>(Number(text, "BgColor")), static_cast<int>(Number(text, "TextColor")));
    else
      termA::TermDrawLibText(t->GetRowOrX(), t->GetColOrY(), no, positions, fontCode, frame, rightAligned);
  }
};

// The position comes and goes as arguments, not as properties in the field table. For that reason
// the class writes and reads the two leading fields itself and hands the rest to the shared field
// functions.
class TextLibTextCodec : public ObjectRecordCodec, public LibTextRules {
 public:
  using ObjectRecordCodec::ObjectRecordCodec;
  const LibTextVariant& Variant() const override { return GetFamily<LibTextVariant>(); }

  bool WriteObject(TransferFrame& frame, DBase& text, int row, int column) const override {
    // Row comes before column, as ReadObject expects. A failed write stops the chain, so no later
    // field is sent after it.
    return frame.WriteDword(static_cast<uint32_t>(row)) && frame.WriteDword(static_cast<uint32_t>(column)) &&
           WriteFields(frame, text);
  }
  // The position is required; the fields after it keep the defaults where
  // the entry ends early.
  bool ReadObject(TransferFrame& frame, DBase& text, int& row, int& column) const override {
    // Must run before the fields are read, because the values set here are what absent fields
    // keep.
    SetDefaults(text);
    row = 0;
    column = 0;
    // An empty position field is not an error and leaves 0: an empty row followed by 5 gives row
    // 0, column 5. A record that ends inside the pair gives false.
    for (int* target : {&row, &column}) {
      uint32_t v = 0;
      if (!frame.ReadDword(v)) return false;
      if (!frame.LastFieldEmpty()) *target = static_cast<int>(v);
    }
    return ReadFields(frame, text);
  }
  int ValidateObject(DBase& text, Property** failing) const override {
    const int code = ObjectRecordCodec::ValidateObject(text, failing);
    // As in the graphic class, 1001 gives way to the answer of the range check.
    return code != 0 && code != 1001 ? code : CheckRange(*this, text, failing);
  }
  int GetRecordSize(const DBase& text) const override {
    return controlcodecs::SparseSize(*this, text, kTextType, 1, kTextSizeTerms);
  }
};

const LibTextVariant& VariantOf(const RecordCodec& codec) {
  // RecordCodec and LibTextRules are unrelated bases, so the cast goes across the object and has
  // to be dynamic. As a reference cast it throws std::bad_cast for a codec without LibTextRules.
  return dynamic_cast<const LibTextRules&>(codec).Variant();
}

// The graphic text's own rules come first: its colours and frame follow IO
// in validate-all, then the shared ones.
constexpr LibTextVariant kGrR300V1{};
// The graphic variants leave maxPositions at 40; the limit by screen columns is used by text block
// classes alone.
constexpr LibTextVariant kGrR300V4{.indexRange = true, .securityLevel = true};
constexpr LibTextVariant kGrR700V1_20z{.rendererB = true};
constexpr LibTextVariant kGrR700V4{.indexRange = true, .securityLevel = true, .rendererB = true};
constexpr LibTextVariant kTxR300V1{};
// Has no security level, unlike the graphic class of the same model, so its record goes from
// Positions straight to StartIndex.
constexpr LibTextVariant kTxR700V4{.indexRange = true, .maxPositions = 0};
constexpr LibTextVariant kTxR300V4{.indexRange = true, .securityLevel = true, .maxPositions = 0};
constexpr LibTextVariant kTxR200V1{.maxPositions = 0};

// Carries rules alone and is not built as a codec; it exists as the base of the graphic
// descriptions.
const CodecDescription kGraphicBase{.rules = kGraphicRules};
const CodecDescription kDGrLibTextCodecR300V1{.base = &kGraphicBase, .code = "DL", .fields = kGraphicFields,
                                              .rules = kTextRules, .defaults = kGraphicDefaults,
                                              .family = &kGrR300V1};
const CodecDescription kDGrLibTextCodecR300V4{.base = &kDGrLibTextCodecR300V1, .family = &kGrR300V4};
// Keeps the code and fields of its base while adding the colour defaults and the switch to
// renderer B.
const CodecDescription kDGrLibTextCodecR700V1_20z{.base = &kDGrLibTextCodecR300V1, .defaults = kColorDefaults,
                                                  .family = &kGrR700V1_20z};
// Builds on the R700V1_20z description and not on R300V4, which brings the colour defaults along;
// the index range and security level come from its own variant.
const CodecDescription kDGrLibTextCodecR700V4{.base = &kDGrLibTextCodecR700V1_20z, .family = &kGrR700V4};

// Keep relies on ReadObject having set the defaults first: an entry that ends after No leaves
// Positions at its default 0.
const CodecDescription kDTxLibTextCodecR300V1{.code = "XT", .fields = kTextFields,
                                              .missingFields = MissingFields::Keep, .rules = kTextRules,
                                              .defaults = kTextDefaults, .family = &kTxR300V1};
// This and the next two differ from the R300V1 description by their variant alone, so a change to
// its fields or rules reaches them too.
const CodecDescription kDTxLibTextCodecR700V4{.base = &kDTxLibTextCodecR300V1, .family = &kTxR700V4};
const CodecDescription kDTxLibTextCodecR300V4{.base = &kDTxLibTextCodecR300V1, .family = &kTxR300V4};
const CodecDescription kDTxLibTextCodecR200V1{.base = &kDTxLibTextCodecR300V1, .family = &kTxR200V1};

// Each name is paired with the maker for its description and class: the DGr entries need
// GraphicLibTextCodec and the DTx entries TextLibTextCodec, since the two handle positions
// differently.
constexpr BuiltCodecFamily kFamilies[] = {
    {"DGrLibTextCodecR300V1", &MakeDescribedCodec<kDGrLibTextCodecR300V1, GraphicLibTextCodec>},
    {"DGrLibTextCodecR300V4", &MakeDescribedCodec<kDGrLibTextCodecR300V4, GraphicLibTextCodec>},
    {"DGrLibTextCodecR700V1_20z", &MakeDescribedCodec<kDGrLibTextCodecR700V1_20z, GraphicLibTextCodec>},
    {"DGrLibTextCodecR700V4", &MakeDescribedCodec<kDGrLibTextCodecR700V4, GraphicLibTextCodec>},
    {"DTxLibTextCodecR300V1", &MakeDescribedCodec<kDTxLibTextCodecR300V1, TextLibTextCodec>},
    {"DTxLibTextCodecR700V4", &MakeDescribedCodec<kDTxLibTextCodecR700V4, TextLibTextCodec>},
    {"DTxLibTextCodecR300V4", &MakeDescribedCodec<kDTxLibTextCodecR300V4, TextLibTextCodec>},
    {"DTxLibTextCodecR200V1", &MakeDescribedCodec<kDTxLibTextCodecR200V1, TextLibTextCodec>},
};

}  // namespace

// The array is static, so the span stays valid after the call.
std::span<const BuiltCodecFamily> controlcodecs::LibTextFamilies() { return kFamilies; }
