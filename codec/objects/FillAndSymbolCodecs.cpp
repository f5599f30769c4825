// The codecs of the digital fill, the digital, static and multi symbols of a
// graphic block on the three graphic generations: their fields, checks,
// defaults and sizes as descriptions, and the fill's seed marker.

#include "codec/objects/ObjectCodecFamilies.h"

#include <array>
#include <span>
#include <string>

#include "codec/framework/CodecBases.h"
#include "codec/framework/FieldHelpers.h"
#include "codec/objects/ObjectCodecSupport.h"
#include "comm/TransferFrame.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/DGrObject.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/Geometry.h"
#include "model/core/IOProperty.h"
#include "model/core/Property.h"
#include "render/PixelBackEnd.h"
#include "render/RendererA.h"
#include "render/RendererB.h"
#include "render/RendererC.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/TerminalModel.h"

namespace {

// The digital and static symbols have a single R-series variant, marked R700. A test for the whole
// R-series therefore compares with QOV90 and not with R700.
enum class Generation : uint8_t { QOV90, R700, R300 };

// What a SymbolCodec can't take from the description's own members; it hangs on the description's
// family pointer. The variants below fill it by position, so the order of the members matters.
struct SymbolVariant {
  Generation generation = Generation::QOV90;
  // The static symbol's record ends with a 0 that the reader skips; the
  // R-series reader starts it at 0, 0.
  bool endsWithZero = false;
  std::span<const SizeTerm> sizeTerms = {};  // the R-series sizes; empty: the description's
  // The whole validate-all of the class; null: the rules alone.
  int (*validate)(const DescribedCodec& codec, DBase& object, Property** failing) = nullptr;
};

// One class serves the fills and the symbols: fields, rules and defaults come from the
// description, and the variant switches on the steps below. Descriptions used with it need a
// SymbolVariant as family, because Variant reads the family as that type without a further test.
class SymbolCodec : public HookedRecordCodec {
 public:
  using HookedRecordCodec::HookedRecordCodec;
  const SymbolVariant& Variant() const { return GetFamily<SymbolVariant>(); }
  Generation GetGeneration() const { return Variant().generation; }

  // The R-series fills and multi symbols give no size function in their descriptions, so their
  // variants must carry the terms. Where the terms are empty, the base class answers from the
  // description: a constant on QOV90, DigSymbolSize or StaticSymbolSize on the R-series.
  int GetRecordSize(const DBase& object) const override {
    if (!Variant().sizeTerms.empty()) return SparseRecordSize(*this, object, Variant().sizeTerms);
    return HookedRecordCodec::GetRecordSize(object);
  }
  // The closing 0 is written only after the fields went through, and a 0 that can't be written
  // fails the whole record.
  bool Write(TransferFrame& frame, DBase& object) const override {
    return HookedRecordCodec::Write(frame, object) && (!Variant().endsWithZero || frame.WriteShort(0));
  }
  // The position is cleared before the fields are read, because the R-series stores only non-empty
  // fields and kStaticSymbolDefaults has no x or y. Without this step a record with an empty x
  // would leave the object at its old x. QOV90 stores every field and needs no such start.
  bool Read(TransferFrame& frame, DBase& object) const override {
    if (Variant().endsWithZero && GetGeneration() != Generation::QOV90)
      for (const char* key : {"x", "y"})
        if (Property* p = FindObjectProperty(object, key)) SetPropertyNumber(*p, 0);
    const bool read = HookedRecordCodec::Read(frame, object);
    int32_t ignored = 0;
    // The closing 0 is taken from the frame only after the fields were read, and its own result is
    // dropped: a record without it still counts as read.
    if (read && Variant().endsWithZero) frame.ReadLong(ignored);
    return read;
  }
  // A validate function of the variant replaces the rule pass, so it has to run the rules itself;
  // RulesThen does that for the digital and multi symbols.
  int ValidateObject(DBase& object, Property** failing) const override {
    return Variant().validate ? Variant().validate(*this, object, failing)
                              : DescribedCodec::ValidateObject(object, failing);
  }
};

// The fill also draws its seed point and knows the rectangle it covers.
class FillCodec : public SymbolCodec, public ObjectDrawRules, public ObjectDrawRectRules {
 public:
  using SymbolCodec::SymbolCodec;

  // Four short diagonal strokes around the point.
  void DrawObject(CTerminalCanvas&, DBase& object, int) const override {
    // The coordinates come from DGrObject, so an object of another class draws nothing.
    auto* point = dynamic_cast<DGrObject*>(&object);
    if (!point) return;
    const int x = point->GetRowOrX(), y = point->GetColOrY();
    // Each pair of signs gives one stroke that starts one step from the point and ends two steps
    // from it. For a point at 10, 10 the pair -1, -1 draws from 9, 9 to 8, 8, and the pair 1, -1
    // from 11, 9 to 12, 8.
    for (int dx : {-1, 1}) {
      for (int dy : {-1, 1}) {
        switch (GetGeneration()) {
          case Generation::QOV90: termC::TermDrawLine(x + dx, y + dy, x + 2 * dx, y + 2 * dy); break;
          case Generation::R700: termB::TermDrawLine(x + dx, y + dy, x + 2 * dx, y + 2 * dy, 0); break;
          case Generation::R300: termA::TermDrawLine(x + dx, y + dy, x + 2 * dx, y + 2 * dy, 0); break;
        }
      }
    }
    // The strokes leave the point itself free; only R700 sets it as well.
    if (GetGeneration() == Generation::R700) TermSetPixel(x, y, 0);
  }
  // The 2 is the reach of the strokes in DrawObject: a point at 10, 10 gives 8, 8, 12, 12. Longer
  // strokes there need a larger rectangle here.
  DRect GetDrawRect(const DGrObject& object) const override {
    const int x = object.GetRowOrX(), y = object.GetColOrY();
    return DRect(x - 2, y - 2, x + 2, y + 2);
  }
};

// The cast is unchecked. The rule callbacks below rely on it, so rules that use them belong only
// to descriptions built as SymbolCodec or a class derived from it.
const SymbolCodec& Codec(const RecordCodec& codec) { return static_cast<const SymbolCodec&>(codec); }

// ---- Checks ----

int CheckStaticSymbolName(const RecordCodec& codec, const Property& name) {
  // A static symbol has just one name, so a blank one fails at once. The names of digital and
  // multi symbols go straight to CheckSymbolName, and blank ones are judged together after the
  // rules.
  return name.GetText().empty() ? 1037 : CheckSymbolName(codec, name);
}

// Matches the field lists: the QOV90 and R300 fills carry Pattern, the R700 fill has the two
// colours in its place.
bool PatternUsed(const RecordCodec& codec, const Property&) { return Codec(codec).GetGeneration() != Generation::R700; }
// Both conditions are needed: an R-series codec on a model without colours doesn't use them
// either.
bool ColorsUsed(const RecordCodec& codec, const Property&) {
  return Codec(codec).GetGeneration() != Generation::QOV90 && codec.GetOwner().HasColors();
}
// Asks the model alone and not the generation; RulesThen adds the generation test for the digital
// symbol.
bool SecurityLevelsUsed(const RecordCodec& codec, const Property&) {
  return codec.GetOwner().GetSecurityLevelRules() != nullptr;
}
// True for R700 and R300, whose multi symbols have the IOMoveY field.
bool SecondMoveUsed(const RecordCodec& codec, const Property&) {
  return Codec(codec).GetGeneration() != Generation::QOV90;
}

// Hands the code back so that a caller can report the property and leave in one statement. The
// caller may pass null for failing when it wants only the code.
int Fail(int code, Property* property, Property** failing) {
  if (failing) *failing = property;
  return code;
}

// The names of an object that must not all be empty: 1037 on the first.
int NotAllBlank(DBase& object, const char* key, std::initializer_list<int> indexes, Property** failing) {
  // Remembers the first name that exists, to have something to report if the loop finds no text.
  // With the names "", "" and "A" the third ends the search with 0; with eight blank names the
  // result is 1037 on index 0. An object without such a property passes.
  Property* first = nullptr;
  for (int index : indexes) {
    Property* p = FindObjectProperty(object, key, index);
    if (!p) continue;
    if (!p->GetText().empty()) return 0;
    if (!first) first = p;
  }
  return first ? Fail(1037, first, failing) : 0;
}

// The rules, then the class's own step; with `withLevel` last the
// security level on the R-series models that have levels.
int RulesThen(const DescribedCodec& codec, DBase& object, Property** failing,
              int (*then)(DBase& object, Property** failing), bool withLevel = false) {
  // The qualified call is essential: a virtual call would come back through
  // SymbolCodec::ValidateObject to the same validate function and never end.
  const int rules = static_cast<const SymbolCodec&>(codec).DescribedCodec::ValidateObject(object, failing);
  // 1001 doesn't stop the validation as other non-zero codes do; it is kept and becomes the result
  // if the later steps find nothing.
  if (rules != 0 && rules != 1001) return rules;
  // Here any non-zero code ends the validation, 1001 included, so a step passed as `then` must
  // answer 0 to let the object through.
  if (const int own = then(object, failing); own != 0) return own;
  TerminalModel& m = codec.GetOwner();
  Property* level = FindObjectProperty(object, "SecurityLevel");
  // The level comes last, so a bad name is reported before a bad level. The property, the
  // generation and the model's rules must all be there, otherwise the step is skipped.
  if (withLevel && level && Codec(codec).GetGeneration() != Generation::QOV90 && m.GetSecurityLevelRules()) {
    const int code = m.ValidateSecurityLevel(*level);
    // A 1001 for the level is dropped, not returned: rules at 0 and a level at 1001 give 0, while
    // rules at 1001 and a level at 0 give 1001.
    if (code != 0 && code != 1001) return Fail(code, level, failing);
  }
  return rules;
}

// The digital symbol: signal and names, both names blank (1037 on
// SymbolOff), then on the R-series the level where the model has levels.
int ValidateDigSymbol(const DescribedCodec& codec, DBase& object, Property** failing) {
  // The lambda must stay without captures, since RulesThen takes a plain function pointer.
  return RulesThen(codec, object, failing, [](DBase& o, Property** f) {
    Property* off = FindObjectProperty(o, "SymbolOff");
    Property* on = FindObjectProperty(o, "SymbolOn");
    // One name is enough: SymbolOff blank with SymbolOn "A" passes. The test needs both
    // properties, so an object that lacks one of them isn't failed here.
    if (off && on && off->GetText().empty() && on->GetText().empty()) return Fail(1037, off, f);
    return 0;
  }, /*withLevel=*/true);
}

// Signals, names, all names blank (1037 on the first), then the second
// move signal.
int ValidateMultiSymbol(const DescribedCodec& codec, DBase& object, Property** failing) {
  // RulesThen is called without the level step, as the multi symbol has neither a level field nor
  // a level rule.
  const int first = RulesThen(codec, object, failing, [](DBase& o, Property** f) {
    return NotAllBlank(o, "Symbol", {0, 1, 2, 3, 4, 5, 6, 7}, f);
  });
  // An error from the rules or the names wins over one in the second move signal, and the signal
  // is then not checked at all.
  if (first != 0 && first != 1001) return first;
  Property* second = FindObjectProperty(object, "IOMoveY");
  const PropertyRule* rule = codec.FindRule("IOMoveY");
  // The rule is run by hand because kMultiRules keeps IOMoveY out of the validate-all pass. On
  // QOV90 SecondMoveUsed answers false, so the signal is passed over.
  if (second && rule && codec.IsUsed(*rule, *second)) {
    const int code = codec.RunCheck(*rule, *second);
    if (code != 0 && code != 1001) return Fail(code, second, failing);
  }
  return first;
}

// Tests the generation again, so a caller that runs the check without asking for the usage gets
// 1001 on QOV90. A property that isn't an IOProperty gets 1001 too, which ValidateMultiSymbol lets
// through.
int CheckSecondMove(const RecordCodec& codec, const Property& signal) {
  auto* io = dynamic_cast<const IOProperty*>(&signal);
  if (Codec(codec).GetGeneration() == Generation::QOV90 || !io) return 1001;
  return CodecCheckAnalogIO(codec, *io);
}

// ---- Fields ----

using K = FieldKind;
// In these lists the order of the entries is the order of the fields in the record, so moving an
// entry changes what the terminal is sent.
constexpr auto kPoint = JoinFields(Field("x", K::Short), Field("y", K::Short));
// A list of one, so that JoinFields can put it into the QOV90 and R300 fills.
constexpr std::array<RecordFieldDesc, 1> kDashed{RecordFieldDesc{.key = "Pattern", .kind = K::Code, .codes = &kChoiceFlagMap}};

constexpr auto kFillQOV90 = JoinFields(kPoint, SignalFields("IO"), kDashed, Field("Man", K::Flag01));
// OnColor comes before OffColor here, although the rules and the size terms name OffColor first;
// only this order reaches the record.
constexpr auto kFillR700 = JoinFields(kPoint, SignalFields("IO"), Field("Man", K::Flag01), Field("OnColor", K::Word),
                                      Field("OffColor", K::Word), Field("SecurityLevel", K::Word));
constexpr auto kFillR300 =
    JoinFields(kPoint, SignalFields("IO"), kDashed, Field("Man", K::Flag01), Field("SecurityLevel", K::Word));

constexpr auto kDigSymbolQOV90 = JoinFields(kPoint, SignalFields("IO"), Field("SymbolOff", K::Text),
                                            Field("SymbolOn", K::Text), Field("Man", K::Flag01));
// Built on the QOV90 list, so a field added there also appears here, in front of SecurityLevel.
constexpr auto kDigSymbolR700 = JoinFields(kDigSymbolQOV90, Field("SecurityLevel", K::Word));

// Serves both generations. The closing 0 is no property and so isn't listed; SymbolCodec writes
// and skips it.
constexpr auto kStaticSymbol = JoinFields(kPoint, Field("Symbol", K::Text));

// Eight fields share the key "Symbol" and differ only in the array index, 0 to 7. The same count
// stands in ValidateMultiSymbol, MultiSize and MultiDefaults, and the four must change together.
constexpr std::array<RecordFieldDesc, 8> EightNames() {
  std::array<RecordFieldDesc, 8> names{};
  for (int i = 0; i < 8; ++i) names[static_cast<size_t>(i)] = {.key = "Symbol", .kind = K::Text, .arrayIndex = i};
  return names;
}
constexpr auto kMultiQOV90 = JoinFields(kPoint, SignalFields("IO"), SignalFields("IOMove"), EightNames());
// The second move signal travels without a type code of its own.
constexpr auto kMultiR700 = JoinFields(kPoint, SignalFields("IO"), Field("IOMove", K::IOAddress),
                                       Field("IOMoveY", K::IOAddress), Field("IOMove", K::IOTypeCode), EightNames());
// The second move signal is described by SignalFields like the other two, where the R700 list
// gives only its address.
constexpr auto kMultiR300 =
    JoinFields(kPoint, SignalFields("IO"), SignalFields("IOMove"), SignalFields("IOMoveY"), EightNames());

// ---- Sizes of the R-series ----

using C = SizeCost;
// Shared by the R700 and R300 fills. The -1 stands where the multi symbol's terms have an array
// index, as these properties are not arrays.
constexpr SizeTerm kFillSize[] = {{"x", C::Coordinate},
                                  {"y", C::Coordinate},
                                  {"IO", C::IOReference},
                                  {"Man", C::Number},
                                  {"Pattern", C::Number},
                                  {"OffColor", C::Color, -1, SizeWhen::WhenUsed},
                                  {"OnColor", C::Color, -1, SizeWhen::WhenUsed},
                                  {"SecurityLevel", C::Number, -1, SizeWhen::WhenSecurityLevels}};
// Five single terms and eight names make the 13 entries: name 0 goes to terms[5] and name 7 to
// terms[12]. Another single term means a larger array and a new start for the names.
constexpr auto MultiSize() {
  std::array<SizeTerm, 13> terms{};
  terms[0] = {"x", C::Coordinate};
  terms[1] = {"y", C::Coordinate};
  terms[2] = {"IO", C::IOReference};
  terms[3] = {"IOMove", C::IOReference};
  terms[4] = {"IOMoveY", C::IOReference};
  for (int i = 0; i < 8; ++i) terms[static_cast<size_t>(5 + i)] = {"Symbol", C::Text, i};
  return terms;
}
// Kept as a constant of its own because the variants hold only a span into it; the array has to
// outlive them.
constexpr auto kMultiSize = MultiSize();

// What the symbol names add on the R-series.
int DigSymbolSize(const RecordCodec& codec, const DBase& object) {
  // Not a sparse size: the names count in full whether or not they equal the defaults, and a
  // missing property counts as empty. With "OFF" and "ON" the names give 3 + 2 + 7 = 12, to which
  // the model's I/O reference, two coordinates, header and type are added.
  const TerminalModel& m = codec.GetOwner();
  const Property* off = FindObjectProperty(object, "SymbolOff");
  const Property* on = FindObjectProperty(object, "SymbolOn");
  const int names = static_cast<int>((off ? off->GetText().size() : 0) + (on ? on->GetText().size() : 0)) + 7;
  return m.GetIORefSize() + 2 * m.GetCoordSize() + names + m.GetObjectHeaderSize() + m.GetObjectTypeSize();
}
int StaticSymbolSize(const RecordCodec& codec, const DBase& object) {
  const TerminalModel& m = codec.GetOwner();
  const Property* name = FindObjectProperty(object, "Symbol");
  // For the name "PUMP" this is 4 + 3 = 7 plus two coordinates, the header and the type; a missing
  // name leaves the 3.
  return 2 * m.GetCoordSize() + 3 + static_cast<int>(name ? name->GetText().size() : 0) + m.GetObjectHeaderSize() +
         m.GetObjectTypeSize();
}

// ---- Rules ----

constexpr PropertyRule kFillRules[] = {
    {.key = "IO", .check = ValueCheck::DigitalIO},
    {.key = "Pattern", .usage = Usage::If, .usedIf = &PatternUsed},
    {.key = "OffColor", .usage = Usage::If, .usedIf = &ColorsUsed, .check = ValueCheck::Color},
    {.key = "OnColor", .usage = Usage::If, .usedIf = &ColorsUsed, .check = ValueCheck::Color},
    {.key = "SecurityLevel", .usage = Usage::If, .usedIf = &SecurityLevelsUsed, .check = ValueCheck::SecurityLevel},
};
// SecurityLevel stays out of the validate-all pass because RulesThen checks it after the names. In
// the pass it would be reported ahead of two blank names, and on QOV90 models with levels too.
constexpr PropertyRule kDigSymbolRules[] = {
    {.key = "IO", .check = ValueCheck::DigitalIO},
    {.key = "SymbolOff", .check = ValueCheck::Custom, .custom = &CheckSymbolName},
    {.key = "SymbolOn", .check = ValueCheck::Custom, .custom = &CheckSymbolName},
    {.key = "SecurityLevel",
     .usage = Usage::If,
     .usedIf = &SecurityLevelsUsed,
     .check = ValueCheck::SecurityLevel,
     .inValidateAll = false},
};
constexpr PropertyRule kStaticSymbolRules[] = {
    {.key = "Symbol", .check = ValueCheck::Custom, .custom = &CheckStaticSymbolName},
};
// IOMoveY stays out of the validate-all pass so that blank names are reported first.
// ValidateMultiSymbol finds this rule by its key, so the two spellings must agree.
constexpr PropertyRule kMultiRules[] = {
    {.key = "IO", .check = ValueCheck::AnalogIO},
    {.key = "IOMove", .check = ValueCheck::AnalogIO},
    {.key = "Symbol", .check = ValueCheck::Custom, .custom = &CheckSymbolName},
    {.key = "IOMoveY",
     .usage = Usage::If,
     .usedIf = &SecondMoveUsed,
     .check = ValueCheck::Custom,
     .custom = &CheckSecondMove,
     .inValidateAll = false},
};

// ---- Defaults ----

int Zero(const TerminalModel&) { return 0; }
int One(const TerminalModel&) { return 1; }
// Colours are asked of the model when they are needed, so these defaults follow the model and
// can't be constants in the table.
int OnColor(const TerminalModel& m) { return m.GetDefaultOnColor(); }
int OffColor(const TerminalModel& m) { return m.GetDefaultOffColor(); }

constexpr PropertyDefault kFillQOV90Defaults[] = {{.key = "IO", .text = ""},
                                                  {.key = "Pattern", .fromModel = &One},
                                                  {.key = "Man", .fromModel = &Zero},
                                                  {.key = "xSize", .fromModel = &One},
                                                  {.key = "ySize", .fromModel = &One}};
// These matter for reading as well: the R-series stores only non-empty fields, so what the
// defaults set is what an empty field leaves behind.
constexpr PropertyDefault kFillRDefaults[] = {
    {.key = "x", .fromModel = &Zero},         {.key = "y", .fromModel = &Zero},
    {.key = "IO", .text = ""},                {.key = "Man", .fromModel = &Zero},
    {.key = "xSize", .fromModel = &One},      {.key = "ySize", .fromModel = &One},
    {.key = "OnColor", .fromModel = &OnColor}, {.key = "OffColor", .fromModel = &OffColor},
    {.key = "SecurityLevel", .fromModel = &Zero}};
constexpr PropertyDefault kDigSymbolDefaults[] = {{.key = "IO", .text = ""},
                                                  {.key = "SymbolOff", .text = ""},
                                                  {.key = "SymbolOn", .text = ""},
                                                  {.key = "Man", .fromModel = &Zero},
                                                  {.key = "SecurityLevel", .fromModel = &Zero}};
// Only what R700 adds; the rest comes from kDigSymbolR, the base of its description.
constexpr PropertyDefault kDigSymbolRDefaults[] = {{.key = "x", .fromModel = &Zero}, {.key = "y", .fromModel = &Zero}};
// Has no x or y, which is why SymbolCodec::Read clears them for the R-series.
constexpr PropertyDefault kStaticSymbolDefaults[] = {{.key = "Symbol", .text = ""}};
// Two signals and eight names make the 10 entries, with name i at defaults[2 + i].
constexpr auto MultiDefaults() {
  std::array<PropertyDefault, 10> defaults{};
  defaults[0] = {.key = "IO", .text = ""};
  defaults[1] = {.key = "IOMove", .text = ""};
  for (int i = 0; i < 8; ++i) defaults[static_cast<size_t>(2 + i)] = {.key = "Symbol", .text = "", .arrayIndex = i};
  return defaults;
}
constexpr auto kMultiDefaults = MultiDefaults();
constexpr PropertyDefault kMultiRDefaults[] = {{.key = "IOMoveY", .text = ""}};

// ---- Generations and variants ----

const CodecDescription kQOV90{.readPolicy = ReadPolicy::StoreEveryField,
                              .missingFields = MissingFields::Keep,
                              .sizePolicy = SizePolicy::Constant};
// The custom size policy asks each R-series codec for its own size: a size function in the
// description or size terms in the variant.
const CodecDescription kRSeries{.readPolicy = ReadPolicy::StoreNonEmpty,
                                .missingFields = MissingFields::Keep,
                                .defaultsBeforeRead = 1,
                                .sizePolicy = SizePolicy::Custom};

constexpr SymbolVariant kQOV90Variant{Generation::QOV90};
constexpr SymbolVariant kFillR700Variant{Generation::R700, false, kFillSize};
constexpr SymbolVariant kFillR300Variant{Generation::R300, false, kFillSize};
// The empty braces hold the place of the size terms, so GetRecordSize falls back to the
// description.
constexpr SymbolVariant kDigSymbolQOV90Variant{Generation::QOV90, false, {}, &ValidateDigSymbol};
constexpr SymbolVariant kDigSymbolRVariant{Generation::R700, false, {}, &ValidateDigSymbol};
constexpr SymbolVariant kStaticSymbolQOV90Variant{Generation::QOV90, true};
// R700 here stands for the R-series as a whole; the code that this codec runs only tells QOV90
// from the rest.
constexpr SymbolVariant kStaticSymbolRVariant{Generation::R700, true};
constexpr SymbolVariant kMultiQOV90Variant{Generation::QOV90, false, {}, &ValidateMultiSymbol};
constexpr SymbolVariant kMultiR700Variant{Generation::R700, false, kMultiSize, &ValidateMultiSymbol};
constexpr SymbolVariant kMultiR300Variant{Generation::R300, false, kMultiSize, &ValidateMultiSymbol};

const CodecDescription kDGrDigFillCodecQOV90_100{.base = &kQOV90,
                                                 .code = "FI",
                                                 .fields = kFillQOV90,
                                                 .sizeBytes = 9,
                                                 .rules = kFillRules,
                                                 .defaults = kFillQOV90Defaults,
                                                 .family = &kQOV90Variant};
const CodecDescription kDGrDigFillCodecR700V1{.base = &kRSeries,
                                              .code = "FI",
                                              .fields = kFillR700,
                                              .rules = kFillRules,
                                              .defaults = kFillRDefaults,
                                              .family = &kFillR700Variant};
// Code, rules and defaults come from the R700 fill. The family has to be replaced along with the
// fields: with the R700 variant PatternUsed would answer false for the Pattern field that this
// record carries.
const CodecDescription kDGrDigFillCodecR300V1{
    .base = &kDGrDigFillCodecR700V1, .fields = kFillR300, .family = &kFillR300Variant};

const CodecDescription kDGrDigSymbolCodecQOV90_100{.base = &kQOV90,
                                                   .code = "DS",
                                                   .fields = kDigSymbolQOV90,
                                                   .sizeBytes = 24,
                                                   .rules = kDigSymbolRules,
                                                   .defaults = kDigSymbolDefaults,
                                                   .family = &kDigSymbolQOV90Variant};
// The QOV 90 codec's defaults and x = y = 0.
const CodecDescription kDigSymbolR{.base = &kRSeries, .defaults = kDigSymbolDefaults};
const CodecDescription kDGrDigSymbolCodecR700V1{.base = &kDigSymbolR,
                                                .code = "DS",
                                                .fields = kDigSymbolR700,
                                                .size = &DigSymbolSize,
                                                .rules = kDigSymbolRules,
                                                .defaults = kDigSymbolRDefaults,
                                                .family = &kDigSymbolRVariant};

const CodecDescription kDGrStaticSymbolCodecQOV90_100{.base = &kQOV90,
                                                      .code = "SY",
                                                      .fields = kStaticSymbol,
                                                      .sizeBytes = 12,
                                                      .rules = kStaticSymbolRules,
                                                      .defaults = kStaticSymbolDefaults,
                                                      .family = &kStaticSymbolQOV90Variant};
// The record code differs from the QOV90 one, "SB" against "SY", though both send the same fields.
const CodecDescription kDGrStaticSymbolCodecR700V1{.base = &kRSeries,
                                                   .code = "SB",
                                                   .fields = kStaticSymbol,
                                                   .size = &StaticSymbolSize,
                                                   .rules = kStaticSymbolRules,
                                                   .defaults = kStaticSymbolDefaults,
                                                   .family = &kStaticSymbolRVariant};

// The size is the same 75 however long the eight names are; only the R-series counts their text.
const CodecDescription kDGrMultiSymbolCodecQOV90_100{.base = &kQOV90,
                                                     .code = "MS",
                                                     .fields = kMultiQOV90,
                                                     .sizeBytes = 75,
                                                     .rules = kMultiRules,
                                                     .defaults = kMultiDefaults,
                                                     .family = &kMultiQOV90Variant};
// The QOV 90 codec's defaults and the second move signal empty.
const CodecDescription kMultiR{.base = &kRSeries, .defaults = kMultiDefaults};
const CodecDescription kDGrMultiSymbolCodecR700V1{.base = &kMultiR,
                                                  .code = "MS",
                                                  .fields = kMultiR700,
                                                  .rules = kMultiRules,
                                                  .defaults = kMultiRDefaults,
                                                  .family = &kMultiR700Variant};
// As with the R300 fill, only the fields and the variant differ from R700; the defaults still come
// through kMultiR as well.
const CodecDescription kDGrMultiSymbolCodecR300V1{
    .base = &kDGrMultiSymbolCodecR700V1, .fields = kMultiR300, .family = &kMultiR300Variant};

// The description is a template argument, so each one gets its own maker function and needs no
// state at run time. Codec must be SymbolCodec or derive from it, because the rule callbacks cast
// to it.
template <const CodecDescription& D, class Codec = SymbolCodec>
constexpr BuiltCodecFamily Family(const char* name) {
  return {name, &MakeDescribedCodec<D, Codec>};
}

// The fills name FillCodec to gain the drawing and the rectangle; the symbols take the plain
// SymbolCodec. A new description takes effect only once it has an entry here.
constexpr BuiltCodecFamily kFamilies[] = {
    Family<kDGrDigFillCodecQOV90_100, FillCodec>("DGrDigFillCodecQOV90_100"),
    Family<kDGrDigFillCodecR700V1, FillCodec>("DGrDigFillCodecR700V1"),
    Family<kDGrDigFillCodecR300V1, FillCodec>("DGrDigFillCodecR300V1"),
    Family<kDGrDigSymbolCodecQOV90_100>("DGrDigSymbolCodecQOV90_100"),
    Family<kDGrDigSymbolCodecR700V1>("DGrDigSymbolCodecR700V1"),
    Family<kDGrStaticSymbolCodecQOV90_100>("DGrStaticSymbolCodecQOV90_100"),
    Family<kDGrStaticSymbolCodecR700V1>("DGrStaticSymbolCodecR700V1"),
    Family<kDGrMultiSymbolCodecQOV90_100>("DGrMultiSymbolCodecQOV90_100"),
    Family<kDGrMultiSymbolCodecR700V1>("DGrMultiSymbolCodecR700V1"),
    Family<kDGrMultiSymbolCodecR300V1>("DGrMultiSymbolCodecR300V1"),
};

}  // namespace

// The span views a constant array that lives as long as the program, so callers may keep it and
// own nothing.
std::span<const BuiltCodecFamily> FillAndSymbolCodecFamilies() { return kFamilies; }
