// The analog object codecs: the numeric field "NU", bar graph "BG", VU meter
// "VU", slide "SL", speedometer "SM" and analog fill point "AF" on the QOV,
// R700 and R300 generations. Every codec class is a description whose
// variant lists its record fields, its terminal-memory costs and its
// defaults; the rules of a class are shared by its generations. Geometry
// (bar, needle and slide areas, dial centre and radius, the fitting of a
// proposed rectangle) and the previews go through the generation's renderer.

#include <algorithm>
#include <cmath>
#include <memory>

#include "codec/framework/CodecBases.h"
#include "codec/framework/FieldHelpers.h"
#include "codec/lists/PropertyAccess.h"
#include "codec/objects/InstrumentParts.h"
#include "codec/objects/InstrumentSupport.h"
#include "codec/objects/ObjectCodecSupport.h"
#include "comm/TransferFrame.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/DGrObject.h"
#include "model/blocks/graphic/InstrumentRules.h"
#include "model/core/DBase.h"
#include "model/core/IOProperty.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/Property.h"
#include "model/core/PropertyPlaces.h"
#include "model/core/SizeReference.h"
#include "platform/CRuntime.h"
#include "render/GaugeGeometry.h"
#include "render/PixelBackEnd.h"
#include "render/RendererA.h"
#include "render/RendererB.h"
#include "render/RendererC.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/TerminalModel.h"

namespace {

using namespace instrument;

// Selects the area, placing and drawing routines. Numeric and Fill have no inner area and are
// placed without any fitting.
enum class Shape : uint8_t { Numeric, Bar, VU, Slide, Meter, Fill };

// A field of the record.
enum class F : uint8_t {
  X, Y, Right, Bottom,        // the object rectangle, signed
  Area,                       // four computed fields (QOV generation), ignored on reading
  CentreX, CentreY, Radius,   // the dial
  Font,                       // the font code
  IO,                         // the address and its type code
  Double,                     // "%g"
  Short,                      // a number, choice or boolean, signed
  Word,                       // a colour or the security level, unsigned
  Code,                       // a choice through a code map
};

// `key` is set for the kinds that go through a property by keyword, `codes` for F::Code alone. The
// other kinds know their source by themselves.
struct AField {
  F kind;
  const char* key = nullptr;
  const CodeMap* codes = nullptr;
};

// What a differing property adds to the terminal-memory size.
enum class Cost : uint8_t { X, Y, Right, Bottom, Font, IO, Double, Small, Angle, Color, Security };

// Coordinates, font and address carry no key here; CostKey supplies the keyword for the last two.
struct ACost {
  Cost kind;
  const char* key = nullptr;
};

// A default: a number, or a value of the model.
struct Preset {
  const char* key;
  double value = 0;
  // When set, it is asked with the codec's model each time the preset is applied, and `value` is
  // ignored.
  int (*fromModel)(const TerminalModel& model) = nullptr;
};

// The numeric field has no scale and uses the first rule; the other shapes with a range use the
// second.
enum class RangeRule : uint8_t {
  Order,          // MaxValue below MinValue: 1006
  OrderAndScale,  // also equal values 1046, then the scale check
};

// All that tells one codec class from another. A variant is used as it stands, with nothing taken
// over from the variant of a base description, except for `defaults`: ApplyPresetsFrom collects
// those along the whole chain of bases.
struct AnalogVariant {
  Shape shape = Shape::Numeric;
  Generation generation = Generation::Qov;
  std::span<const AField> fields = {};
  std::span<const ACost> costs = {};  // the R generations' sparse size
  int constantSize = 0;          // the QOV generation's size
  std::span<const Preset> defaults = {};
  // Without it, the empty fields of an R record keep what the object held before; with it, they
  // end up with the defaults.
  bool defaultsBeforeRead = false;
  bool zeroPosition = false;     // the defaults place the object at 0, 0
  // Has an effect only together with zeroPosition.
  bool zeroRectangle = false;    // and its right and bottom edges too
  // A negative code leaves the font alone.
  int fontCode = -1;             // the defaults' font code
  RangeRule range = RangeRule::OrderAndScale;
  bool slideFromRenderer = false;  // the QOV 90 110 slide area
};

// This and the functions below give the model's colour getters the plain signature that
// Preset::fromModel needs, so that the tables can hold them.
int BgColor(const TerminalModel& m) { return m.GetDefaultBgColor(); }
int FgColor(const TerminalModel& m) { return m.GetDefaultFgColor(); }
int FillColor(const TerminalModel& m) { return m.GetDefaultFillColor(); }
int NeedleColor(const TerminalModel& m) { return m.GetDefaultNeedleColor(); }
int ButtonColor(const TerminalModel& m) { return m.GetDefaultButtonColor(); }

// ---- The terminal codes of the choices ----

// Direction and indicator: 2-4 travel as 1-3, any other as 0; codes 1-3 come
// back as 2-4, any other as 1.
constexpr CodeMap::Pair kCode4Pairs[] = {{2, 1}, {3, 2}, {4, 3}};
// The two numbers after the pairs serve what is not listed: direction 1 travels as 0, and code 0
// comes back as 1.
constexpr CodeMap kCode4{kCode4Pairs, 0, 1};
// The second choice as flag 1 (dashed pattern, horizontal slide, logarithmic
// meter); flag 1 gives it back, any other the first choice.
constexpr CodeMap::Pair kFlag2Pairs[] = {{2, 1}};
constexpr CodeMap kFlag2{kFlag2Pairs, 0, 1};
// Centred alignment travels as 1; anything else comes back right-aligned.
constexpr CodeMap::Pair kCentrePairs[] = {{3, 1}};
// An alignment of 2 also travels as 0 and so comes back as 1.
constexpr CodeMap kCentre{kCentrePairs, 0, 1};

// ---- Rules ----

bool ColorsUsed(const RecordCodec& codec, const Property&) { return codec.GetOwner().HasColors(); }
// Asks for the rules object itself, the same test CostOf applies to the security level.
bool SecurityUsed(const RecordCodec& codec, const Property&) {
  return codec.GetOwner().GetSecurityLevelRules() != nullptr;
}

// The limit of positions and decimals: the text columns, at most 20.
int ColumnLimit(const RecordCodec& codec) {
  // A screen of 40 columns gives 20, one of 16 gives 16. Without screen information the limit is
  // 20.
  TerminalScreenInfo* screen = codec.GetOwner().GetScreenInfo();
  return std::min(screen ? screen->GetTextColumns() : 20, 20);
}
// With a limit of 20, 0 gives 1003, 1 to 20 pass and 21 gives 1004.
int CheckPositions(const RecordCodec& codec, const Property& p) {
  const int64_t v = PropertyNumber(p);
  if (v == 0) return 1003;
  return v > ColumnLimit(codec) ? 1004 : 0;
}
// Unlike positions, 0 is a valid number of decimals.
int CheckDecimals(const RecordCodec& codec, const Property& p) {
  return PropertyNumber(p) > ColumnLimit(codec) ? 1004 : 0;
}
// Linear is valid; logarithmic is not checked further (1001).
int CheckValueForm(const RecordCodec&, const Property& p) {
  switch (PropertyNumber(p)) {
    case 1: return 0;
    case 2: return 1001;
    default: return 1005;
  }
}
// 360 is still valid, 361 gives 1004. A zero angle has its own code, 1005.
int CheckAngle(const RecordCodec&, const Property& p) {
  const int64_t v = PropertyNumber(p);
  if (v == 0) return 1005;
  return v > 360 ? 1004 : 0;
}
// Gives 1001 for any value. It stands behind the fill pattern of the R700 bar graph.
int NotChecked(const RecordCodec&, const Property&) { return 1001; }

// Builds the rule of a colour property, which applies only while the model has colours.
constexpr PropertyRule Color(const char* key) {
  return {.key = key, .usage = Usage::If, .usedIf = &ColorsUsed, .check = ValueCheck::Color};
}
// Choices count from 1. Both ends report the same code, so a bar direction of 0 or 5 gives 1005
// either way.
constexpr PropertyRule Choice(const char* key, int high) {
  return {.key = key, .check = ValueCheck::Range, .low = 1, .high = high, .lowCode = 1005, .highCode = 1005};
}
// This and the constants below are shared by the rule tables of several shapes, so a change to one
// reaches each table that lists it.
constexpr PropertyRule kIORule{.key = "IO", .check = ValueCheck::AnalogIO};
constexpr PropertyRule kOffsetRule{.key = "Offset", .check = ValueCheck::FloatRange};
constexpr PropertyRule kGainRule{.key = "Gain", .check = ValueCheck::Gain};
constexpr PropertyRule kMinRule{.key = "MinValue", .check = ValueCheck::FloatRange};
constexpr PropertyRule kMaxRule{.key = "MaxValue", .check = ValueCheck::FloatRange};
constexpr PropertyRule kFrameRule{.key = "Frame", .check = ValueCheck::FrameType};
constexpr PropertyRule kSecurityRule{
    .key = "SecurityLevel", .usage = Usage::If, .usedIf = &SecurityUsed, .check = ValueCheck::SecurityLevel};

// Positions and decimals are left out of the validation of the whole object and are checked one at
// a time.
const PropertyRule kNumericRules[] = {
    kIORule, kOffsetRule, kGainRule, kMinRule, kMaxRule, kFrameRule, Color("TextColor"), Color("BgColor"),
    kSecurityRule,
    {.key = "Positions", .check = ValueCheck::Custom, .custom = &CheckPositions, .inValidateAll = false},
    {.key = "Decimals", .check = ValueCheck::Custom, .custom = &CheckDecimals, .inValidateAll = false},
};
const PropertyRule kBarRules[] = {
    kIORule,     Choice("Direction", 4), Choice("Indicator", 4), kOffsetRule,        kGainRule,
    kMinRule,    kMaxRule,               kFrameRule,             Color("BgColor"),   Color("ScaleColor"),
    Color("FillColor"),
    {.key = "Pattern", .inValidateAll = false},
};
// Replaces the R700 entry of the same key, which marks the pattern as not used.
const PropertyRule kBarPatternRule[] = {{.key = "Pattern", .inValidateAll = false}};
// The R700 generation has no fill pattern.
const PropertyRule kBarRulesR700[] = {
    {.key = "Pattern", .usage = Usage::Never, .check = ValueCheck::Custom, .custom = &NotChecked,
     .inValidateAll = false},
};
const PropertyRule kVURules[] = {
    kIORule,   {.key = "ValueForm", .check = ValueCheck::Custom, .custom = &CheckValueForm},
    kOffsetRule, kGainRule, kMinRule, kMaxRule, kFrameRule, Color("BgColor"), Color("ScaleColor"),
    Color("NeedleColor"),
};
const PropertyRule kSlideRules[] = {
    kIORule,  Choice("Direction", 2), kOffsetRule, kGainRule, kMinRule, kMaxRule, kFrameRule, Color("BgColor"),
    Color("ScaleColor"), Color("ButtonColor"), kSecurityRule,
};
const PropertyRule kMeterRules[] = {
    kIORule, kOffsetRule, kGainRule, kMinRule, kMaxRule, kFrameRule, Color("BgColor"), Color("ScaleColor"),
    Color("NeedleColor"),
    {.key = "Angle", .check = ValueCheck::Custom, .custom = &CheckAngle, .inValidateAll = false},
};
// A fill point has just an address to check; ValidateObject returns before the range tests for
// this shape.
const PropertyRule kFillRules[] = {kIORule};

// ---- Record fields ----

constexpr AField D(const char* key) { return {F::Double, key}; }
constexpr AField S(const char* key) { return {F::Short, key}; }
constexpr AField W(const char* key) { return {F::Word, key}; }
// Stores the address of the map, so the argument must have static storage, as the three maps above
// do.
constexpr AField C(const char* key, const CodeMap& codes) { return {F::Code, key, &codes}; }
constexpr AField kX{F::X}, kY{F::Y}, kRight{F::Right}, kBottom{F::Bottom}, kArea{F::Area}, kFont{F::Font},
    kIO{F::IO};

// In this and the following tables the order of the entries is the order of the fields in the
// record, for writing and reading alike. Moving an entry changes the record. A numeric field has
// no right or bottom edge.
const AField kNumericQov[] = {kX,         kY,           kIO,           D("MinValue"),  D("MaxValue"),
                              D("Offset"), D("Gain"),   S("Positions"), S("Decimals"), S("Man"),
                              C("Adjust", kCentre),     S("ZeroFill"),  kFont,         S("Frame")};
// The QOV fields in the same order, followed by two colours and the security level.
const AField kNumericR700[] = {kX,          kY,          kIO,           D("MinValue"),  D("MaxValue"),
                               D("Offset"), D("Gain"),   S("Positions"), S("Decimals"), S("Man"),
                               C("Adjust", kCentre),     S("ZeroFill"),  kFont,         S("Frame"),
                               W("BgColor"), W("TextColor"), W("SecurityLevel")};
// Like the R700 record but without the two colours.
const AField kNumericR300[] = {kX,          kY,         kIO,           D("MinValue"),  D("MaxValue"),
                               D("Offset"), D("Gain"),  S("Positions"), S("Decimals"), S("Man"),
                               C("Adjust", kCentre),    S("ZeroFill"),  kFont,         S("Frame"),
                               W("SecurityLevel")};

// The six range fields stand in this order in the records of bar graph, VU meter, slide and
// speedometer, so one macro keeps the tables alike.
#define JV_ANALOG_RANGE D("MinValue"), D("MaxValue"), D("ScaleDiv"), D("ScaleTic"), D("Offset"), D("Gain")

// The QOV tables have the four area fields where those of the R generations have the single font
// field.
const AField kBarQov[] = {kX, kY, kRight, kBottom, kArea, kIO, JV_ANALOG_RANGE, C("Indicator", kCode4),
                          S("Scale"), S("Box"), C("Direction", kCode4), C("Pattern", kFlag2), S("Frame")};
// Carries no pattern but ends with three colours.
const AField kBarR700[] = {kX, kY, kRight, kBottom, kFont, kIO, JV_ANALOG_RANGE, C("Indicator", kCode4),
                           S("Scale"), S("Box"), C("Direction", kCode4), S("Frame"), W("BgColor"),
                           W("ScaleColor"), W("FillColor")};
// The other way round: the pattern is sent and the colours are not.
const AField kBarR300[] = {kX, kY, kRight, kBottom, kFont, kIO, JV_ANALOG_RANGE, C("Indicator", kCode4),
                           S("Scale"), S("Box"), C("Direction", kCode4), C("Pattern", kFlag2), S("Frame")};

// The form of the scale, linear or logarithmic, is a field of this record only; the two R records
// below do without it.
const AField kVUQov[] = {kX, kY, kRight, kBottom, kArea, kIO, JV_ANALOG_RANGE, C("ValueForm", kFlag2), S("Frame")};
const AField kVUR700[] = {kX, kY, kRight, kBottom, kFont, kIO, JV_ANALOG_RANGE, S("Frame"),
                          W("BgColor"), W("ScaleColor"), W("NeedleColor")};
const AField kVUR300[] = {kX, kY, kRight, kBottom, kFont, kIO, JV_ANALOG_RANGE, S("Frame")};

// A slide has two directions, so a flag is enough where the bar graph needs the four-way map.
const AField kSlideQov[] = {kX, kY, kRight, kBottom, kArea, kIO, JV_ANALOG_RANGE, C("Direction", kFlag2),
                            S("Man"), S("Frame")};
const AField kSlideR700[] = {kX, kY, kRight, kBottom, kFont, kIO, JV_ANALOG_RANGE, C("Direction", kFlag2),
                             S("Man"), S("Frame"), W("BgColor"), W("ScaleColor"), W("ButtonColor"),
                             W("SecurityLevel")};
const AField kSlideR300[] = {kX, kY, kRight, kBottom, kFont, kIO, JV_ANALOG_RANGE, C("Direction", kFlag2),
                             S("Man"), S("Frame"), W("SecurityLevel")};

constexpr AField kCX{F::CentreX}, kCY{F::CentreY}, kRadius{F::Radius};
// A dial travels as centre and radius, not as a rectangle. The radius comes after the angle, and
// the frame after both, so the rectangle cannot be rebuilt before the record has been read.
const AField kMeterQov[] = {kCX, kCY, kArea, kIO, JV_ANALOG_RANGE, S("Angle"), kRadius, S("Frame")};
const AField kMeterR700[] = {kCX, kCY, kFont, kIO, JV_ANALOG_RANGE, S("Angle"), kRadius, S("Frame"),
                             W("BgColor"), W("ScaleColor"), W("NeedleColor")};
const AField kMeterR300[] = {kCX, kCY, kFont, kIO, JV_ANALOG_RANGE, S("Angle"), kRadius, S("Frame")};

const AField kFillFields[] = {kX, kY, kIO};

#undef JV_ANALOG_RANGE

// ---- Terminal-memory costs ----

constexpr ACost Dbl(const char* key) { return {Cost::Double, key}; }
constexpr ACost Small(const char* key) { return {Cost::Small, key}; }
constexpr ACost Col(const char* key) { return {Cost::Color, key}; }
// The trailing underscore keeps these costs apart from kCX and kCY, which are the dial's record
// fields.
constexpr ACost kCX_{Cost::X}, kCY_{Cost::Y}, kCRight{Cost::Right}, kCBottom{Cost::Bottom}, kCFont{Cost::Font},
    kCIO{Cost::IO}, kCSecurity{Cost::Security, "SecurityLevel"};

#define JV_ANALOG_RANGE_COST Dbl("MinValue"), Dbl("MaxValue"), Dbl("ScaleDiv"), Dbl("ScaleTic"), Dbl("Offset"), Dbl("Gain")

// Shared by R700 and R300, although the R300 record lacks the colours: CostOf counts a colour only
// while its property is active.
const ACost kNumericCosts[] = {kCX_, kCY_, kCIO, Dbl("MinValue"), Dbl("MaxValue"), Dbl("Offset"), Dbl("Gain"),
                               Small("Positions"), Small("Decimals"), Small("Man"), Small("Frame"), Small("Adjust"),
                               Small("ZeroFill"), kCFont, Col("TextColor"), Col("BgColor"), kCSecurity};
// The pattern stands here for both R generations too; where the property is not active it adds
// nothing.
const ACost kBarCosts[] = {kCX_, kCY_, kCRight, kCBottom, kCFont, kCIO, JV_ANALOG_RANGE_COST, Small("Direction"),
                           Small("Scale"), Small("Box"), Small("Indicator"), Small("Frame"), Small("Pattern"),
                           Col("BgColor"), Col("ScaleColor"), Col("FillColor")};
const ACost kVUCosts[] = {kCX_, kCY_, kCRight, kCBottom, kCFont, kCIO, JV_ANALOG_RANGE_COST, Small("Frame"),
                          Small("ValueForm"), Col("BgColor"), Col("ScaleColor"), Col("NeedleColor")};
const ACost kSlideCosts[] = {kCX_, kCY_, kCRight, kCBottom, kCFont, kCIO, JV_ANALOG_RANGE_COST, Small("Frame"),
                             Small("Man"), Small("Direction"), Col("BgColor"), Col("ScaleColor"),
                             Col("ButtonColor"), kCSecurity};
// The dial's bottom edge follows from the others.
const ACost kMeterCosts[] = {kCX_, kCY_, kCRight, kCFont, kCIO, JV_ANALOG_RANGE_COST, Small("Frame"),
                             {Cost::Angle, "Angle"}, Col("BgColor"), Col("ScaleColor"), Col("NeedleColor")};
// A fill point can differ from a new one only in its position and its address.
const ACost kFillCosts[] = {kCX_, kCY_, kCIO};

#undef JV_ANALOG_RANGE_COST

// ---- Defaults ----

const Preset kNumericQovDefaults[] = {{"IO"},          {"Positions", 5}, {"Decimals", 0},     {"ZeroFill", 0},
                                      {"Adjust", 1},   {"MinValue", -32768}, {"MaxValue", 32767}, {"Offset", 0},
                                      {"Gain", 1},     {"Man", 0},       {"Frame", 0}};
// Lists just what changes from the QOV presets, which are applied first through the base
// description.
const Preset kNumericR700Defaults[] = {
    {"TextColor", 0, &FgColor}, {"BgColor", 0, &BgColor}, {"Frame", 1}, {"SecurityLevel", 0}};
// Sets the frame back to none after the R700 presets, through which the R300 description is
// derived, have set it to 1.
const Preset kFrameNone[] = {{"Frame", 0}};

// "IO" has no number because ApplyPresets empties an address property and ignores the value.
#define JV_ANALOG_RANGE_DEFAULTS                                                                       \
  {"IO"}, {"MinValue", 0}, {"MaxValue", 100}, {"Offset", 0}, {"Gain", 1}, {"ScaleDiv", 20}, {"ScaleTic", 10}

const Preset kBarQovDefaults[] = {JV_ANALOG_RANGE_DEFAULTS, {"Scale", 1},  {"Box", 1},    {"Direction", 1},
                                  {"Indicator", 1},         {"Frame", 0}, {"Pattern", 1}};
// The pattern, scale and box presets still come from the QOV table; only the frame changes from 0
// to 1 and the colours are added.
const Preset kBarR700Defaults[] = {
    {"BgColor", 0, &BgColor}, {"ScaleColor", 0, &FgColor}, {"FillColor", 0, &FillColor}, {"Frame", 1}};
// Direction 3 makes a new R300 bar graph horizontal, while 1 from the QOV table leaves the others
// vertical.
const Preset kBarR300Defaults[] = {{"Direction", 3}, {"Frame", 0}};

const Preset kVUQovDefaults[] = {JV_ANALOG_RANGE_DEFAULTS, {"ValueForm", 1}, {"Frame", 1}};
const Preset kVURDefaults[] = {
    {"BgColor", 0, &BgColor}, {"ScaleColor", 0, &FgColor}, {"NeedleColor", 0, &NeedleColor}, {"Frame", 1}};

const Preset kSlideQovDefaults[] = {JV_ANALOG_RANGE_DEFAULTS, {"Man", 0}, {"Direction", 1}, {"Frame", 1}};
const Preset kSlideR700Defaults[] = {{"Frame", 1},
                                     {"BgColor", 0, &BgColor},
                                     {"ScaleColor", 0, &FgColor},
                                     {"ButtonColor", 0, &ButtonColor},
                                     {"SecurityLevel", 0}};
// A new R300 slide is horizontal; its frame of 1 comes from the tables applied before.
const Preset kSlideR300Defaults[] = {{"Direction", 2}};

// At 300 degrees the radius is taken from the width, as GetCentreAndRadius does from 180 up.
const Preset kMeterQovDefaults[] = {JV_ANALOG_RANGE_DEFAULTS, {"Angle", 300}, {"Frame", 0}};
const Preset kMeterR700Defaults[] = {
    {"BgColor", 0, &BgColor}, {"ScaleColor", 0, &FgColor}, {"NeedleColor", 0, &NeedleColor}, {"Frame", 1}};

const Preset kFillDefaults[] = {{"IO"}, {"xSize", 1}, {"ySize", 1}};

#undef JV_ANALOG_RANGE_DEFAULTS

// ---- Property access ----

double Dbl(const DBase& o, const char* key) {
  // The cost builder above has the same name; the number of arguments tells them apart. A missing
  // property reads as 0, so an object without ScaleDiv behaves as one without a scale.
  const Property* p = FindObjectProperty(o, key);
  return p ? PropertyDouble(*p) : 0;
}
// A missing property reads as 0 here too, which the tests of Frame, Scale and Box take as off.
int64_t Num(const DBase& o, const char* key) {
  const Property* p = FindObjectProperty(o, key);
  return p ? PropertyNumber(*p) : 0;
}
// Null when the object has no such property or when it is of another kind, so callers must test
// it.
IOProperty* IOOf(DBase& o) { return dynamic_cast<IOProperty*>(FindObjectProperty(o, "IO")); }
const IOProperty* IOOf(const DBase& o) { return dynamic_cast<const IOProperty*>(FindObjectProperty(o, "IO")); }

// A property that is not a DoubleProperty gets the number cut towards zero: 2.7 is stored as 2.
void StoreNumber(Property& p, double value) {
  // Run for every preset of every new instrument: the kept cast.
  if (auto* d = CachedCast<DoubleProperty>(&p))
    d->Set(value);
  else
    SetPropertyNumber(p, static_cast<int64_t>(value));
}

// The values an instrument's drawing and geometry use.
struct Reading {
  // A snapshot taken at construction. Routines that move or resize an object work on their own
  // rectangle, as this one does not follow.
  DRect rect;
  double min, max, div, tic, offset, gain;
  int frame;
  bool scaling;  // the terminal scales the value
  explicit Reading(const DBase& o) {
    const DGrObject* g = AsGraphic(o);
    // For an object that is not graphic the rectangle stays as constructed.
    if (g) rect = g->GetRect();
    min = Dbl(o, "MinValue");
    max = Dbl(o, "MaxValue");
    div = Dbl(o, "ScaleDiv");
    tic = Dbl(o, "ScaleTic");
    offset = Dbl(o, "Offset");
    gain = Dbl(o, "Gain");
    frame = static_cast<int>(Num(o, "Frame"));
    const IOProperty* io = IOOf(o);
    // False only when offset is 0, gain is 1 and the address has a datatype suffix. A missing
    // address counts as scaled.
    scaling = offset != 0 || gain != 1 || !(io && io->HasDatatypeSuffix());
  }
};

// ---- The codec ----

class AnalogCodec : public HookedRecordCodec,
                    public ObjectDrawRules,
                    public ObjectPlacementRules,
                    public ObjectDrawRectRules,
                    public DialRules {
 public:
  using HookedRecordCodec::HookedRecordCodec;

  const AnalogVariant& V() const { return GetFamily<AnalogVariant>(); }
  // The R generations share the sparse size, the rule that empty fields keep their values, and a
  // label font chosen by the renderer's layout.
  bool RGeneration() const { return V().generation != Generation::Qov; }

  bool Write(TransferFrame& frame, DBase& object) const override { return WriteBody(frame, object); }
  bool Read(TransferFrame& frame, DBase& object) const override { return ReadBody(frame, object); }

  // Follows the variant's field table and stops at the first field that cannot be written.
  bool WriteBody(TransferFrame& frame, DBase& object) const {
    for (const AField& field : V().fields)
      if (!WriteField(frame, object, field)) return false;
    return true;
  }

  // A record that ends before the last field of its generation: on the R
  // generations the properties of the missing fields keep their values, as
  // those of empty fields do; a QOV record is whole or not read, so that the
  // graphic block drops the object instead of keeping half of it.
  bool ReadBody(TransferFrame& frame, DBase& object) const {
    // Must precede the dial state below, which is taken from the rectangle the object has after
    // this step.
    if (V().defaultsBeforeRead) SetDefaults(object);
    DialState dial;
    // Starts from the present dial, so that an empty or missing centre or radius in an R record
    // leaves that part as it is.
    if (V().shape == Shape::Meter) dial = CurrentDial(object);
    for (const AField& field : V().fields) {
      if (ReadField(frame, object, field, dial)) continue;
      if (!RGeneration()) return false;
      break;
    }
    // The dial is turned into a rectangle once, after the loop, when angle and frame are known. A
    // short R record gets here as well, by the break above.
    if (V().shape == Shape::Meter)
      if (DGrObject* g = AsGraphic(object)) g->SetRect(GetRectFromCentre(object, dial.centre, dial.radius));
    return true;
  }

  int GetRecordSize(const DBase& object) const override;
  int ValidateObject(DBase& object, Property** failing) const override;
  void SetDefaults(DBase& object) const override;
  void ApplyDefaultSize(DBase& object) const override;

  void DrawObject(CTerminalCanvas& canvas, DBase& object, int flags) const override;
  void SetRect(DGrObject& object, const DRect& rect, BaseSetting base) const override;
  DRect GetDrawRect(const DGrObject& object) const override;

  void GetDialGeometry(const DGrObject& object, const DRect& rect, DPoint& centre, int32_t& radius) const override {
    GetCentreAndRadius(object, rect, centre, radius);
  }
  DRect GetDialRect(const DGrObject& object, const DPoint& centre, int32_t radius) const override {
    return GetRectFromCentre(object, centre, radius);
  }

  // ---- Geometry ----
  DRect GetBarArea(const DBase& object) const;
  DRect GetNeedleArea(const DBase& object) const;
  DRect GetSlideArea(const DBase& object) const;
  void GetCentreAndRadius(const DBase& object, const DRect& rect, DPoint& centre, int32_t& radius) const;
  DRect GetRectFromCentre(const DBase& object, const DPoint& centre, int32_t radius) const;
  // The QOV speedometer's scale area; false (all 0) when it leaves the screen.
  bool GetScaleArea(const DBase& object, DRect& area) const;

 private:
  // Collects centre and radius while a record is read, since neither can be stored in the object
  // by itself.
  struct DialState {
    DPoint centre;
    int32_t radius = 0;
  };
  // An object that is not graphic gives an untouched state with radius 0.
  DialState CurrentDial(const DBase& object) const {
    DialState dial;
    if (const DGrObject* g = AsGraphic(object)) GetCentreAndRadius(object, g->GetRect(), dial.centre, dial.radius);
    return dial;
  }
  DRect AreaOf(const DBase& object) const;
  bool WriteField(TransferFrame& frame, DBase& object, const AField& field) const;
  bool ReadField(TransferFrame& frame, DBase& object, const AField& field, DialState& dial) const;
  // The keyword whose property a cost compares; null for a coordinate.
  static const char* CostKey(const ACost& cost);
  // `mine` and `initial` are the object's and the reference's property of
  // the cost's keyword; `a` and `b` are the object and the reference as
  // graphic objects (null for another kind), cast once for all of a
  // record's costs.
  int CostOf(const ACost& cost, const Property* mine, const Property* initial, const DGrObject* a,
             const DGrObject* b) const;
  void ApplyPresets(DBase& object, std::span<const Preset> presets) const;
  // The presets of a description's bases first, then its own.
  void ApplyPresetsFrom(DBase& object, const CodecDescription* description) const;
  // The label font of the R generations' renderer stored into the object.
  void StoreFont(DBase& object, int font) const {
    // An object without a font property is left alone.
    if (Property* p = FindObjectProperty(object, "Font")) GetOwner().SetFontFromCode(font, *p);
  }
  int FontCode(const DBase& object) const {
    const Property* p = FindObjectProperty(object, "Font");
    // Code 1 is the fallback for an object without a font property.
    return p ? GetOwner().GetFontCode(*p) : 1;
  }
  // The four helpers take the rectangle by value: they fit their own copy and hand the result to
  // `base`, which does the actual setting.
  void SetBarRect(DGrObject& object, DRect rect, BaseSetting base) const;
  void SetVURect(DGrObject& object, DRect rect, BaseSetting base) const;
  void SetSlideRect(DGrObject& object, DRect rect, BaseSetting base) const;
  void SetMeterRect(DGrObject& object, DRect rect, BaseSetting base) const;
  // The drawing helpers take a non-const object because the R layouts choose a font that is stored
  // back into it.
  void DrawBar(DBase& object) const;
  void DrawVU(DBase& object) const;
  void DrawSlide(DBase& object) const;
  void DrawMeter(DBase& object) const;
};

// ---- Fields ----

DRect AnalogCodec::AreaOf(const DBase& object) const {
  // Bar, VU, slide and meter have QOV records with an area. The remaining shapes give an empty
  // one.
  switch (V().shape) {
    case Shape::Bar: return GetBarArea(object);
    case Shape::VU: return GetNeedleArea(object);
    case Shape::Slide: return GetSlideArea(object);
    case Shape::Meter: {
      DRect area(0, 0, 0, 0);
      // A dial that leaves the screen still fills its four fields, with zeros, so the fields after
      // them keep their places.
      return GetScaleArea(object, area) ? area : DRect(0, 0, 0, 0);
    }
    case Shape::Numeric:
    case Shape::Fill: break;
  }
  return DRect(0, 0, 0, 0);
}

// An object that is not graphic sends zeros for its coordinates, which keeps the field count. A
// missing address, however, fails the record.
bool AnalogCodec::WriteField(TransferFrame& frame, DBase& object, const AField& field) const {
  const DGrObject* g = AsGraphic(object);
  switch (field.kind) {
    case F::X: return frame.WriteShort(g ? g->GetRowOrX() : 0);
    case F::Y: return frame.WriteShort(g ? g->GetColOrY() : 0);
    case F::Right: return frame.WriteShort(g ? g->GetRight() : 0);
    case F::Bottom: return frame.WriteShort(g ? g->GetBottom() : 0);
    // One table entry but four fields in the record, matching the four that ReadField skips.
    case F::Area: {
      const DRect a = AreaOf(object);
      return frame.WriteShort(a.Left()) && frame.WriteShort(a.Top()) && frame.WriteShort(a.Right()) &&
             frame.WriteShort(a.Bottom());
    }
    case F::CentreX:
    case F::CentreY:
    case F::Radius: {
      DPoint centre;
      int32_t radius = 0;
      // Worked out anew for each of the three dial fields from the rectangle, the only form in
      // which the object keeps its dial.
      if (g) GetCentreAndRadius(object, g->GetRect(), centre, radius);
      if (field.kind == F::Radius) return frame.WriteWord(static_cast<uint32_t>(radius));
      return frame.WriteShort(field.kind == F::CentreX ? centre.x : centre.y);
    }
    case F::Font: return frame.WriteShort(FontCode(object));
    case F::IO: {
      const IOProperty* io = IOOf(object);
      return io && WriteIOField(frame, GetOwner(), *io);
    }
    case F::Double: return frame.WriteDouble(Dbl(object, field.key));
    case F::Short: return frame.WriteShort(static_cast<int32_t>(Num(object, field.key)));
    case F::Word: return frame.WriteWord(static_cast<uint32_t>(Num(object, field.key)));
    // The property keeps its own numbering; the map translates it for the terminal, for example
    // direction 3 to code 2.
    case F::Code: return frame.WriteShort(field.codes->ToCode(static_cast<int32_t>(Num(object, field.key))));
  }
  return false;
}

// False means the field could not be read, and ReadBody decides whether that ends or fails the
// record. Address, area and double have their own readers; the other kinds share one number.
// Centre and radius go to `dial` instead of the object.
bool AnalogCodec::ReadField(TransferFrame& frame, DBase& object, const AField& field, DialState& dial) const {
  const bool keepEmpty = RGeneration();
  DGrObject* g = AsGraphic(object);
  if (field.kind == F::IO) {
    IOProperty* io = IOOf(object);
    return io && ReadIOField(frame, GetOwner(), *io, keepEmpty);
  }
  if (field.kind == F::Area) {
    // The area follows from the other properties and is computed again on writing, so its values
    // are only stepped over.
    uint32_t ignored = 0;
    for (int i = 0; i < 4; ++i)
      if (!frame.ReadDword(ignored)) return false;
    return true;
  }
  if (field.kind == F::Double) {
    double v = 0;
    if (!frame.ReadDouble(v)) return false;
    // An empty field leaves the property alone on the R generations and stores 0 on QOV.
    if (frame.LastFieldEmpty()) {
      if (keepEmpty) return true;
      v = 0;
    }
    if (Property* p = FindObjectProperty(object, field.key)) StoreNumber(*p, v);
    return true;
  }
  uint32_t raw = 0;
  if (!frame.ReadDword(raw)) return false;
  // The same distinction for the kinds read as a number.
  if (frame.LastFieldEmpty()) {
    if (keepEmpty) return true;
    raw = 0;
  }
  // The reader delivers an unsigned number. The cast brings negative coordinates back: 4294967291
  // becomes -5.
  const int32_t v = static_cast<int32_t>(raw);
  switch (field.kind) {
    case F::X:
      if (g) g->SetRowOrX(v);
      break;
    case F::Y:
      if (g) g->SetColOrY(v);
      break;
    case F::Right:
      if (g) g->SetRight(v);
      break;
    case F::Bottom:
      if (g) g->SetBottom(v);
      break;
    case F::CentreX: dial.centre.x = v; break;
    case F::CentreY: dial.centre.y = v; break;
    case F::Radius: dial.radius = static_cast<int32_t>(raw); break;
    // For an R dial this font does not last: GetRectFromCentre replaces it with that of the radius
    // when ReadBody sets the rectangle.
    case F::Font: StoreFont(object, v); break;
    case F::Short:
    case F::Word:
      if (Property* p = FindObjectProperty(object, field.key)) SetPropertyNumber(*p, v);
      break;
    case F::Code:
      if (Property* p = FindObjectProperty(object, field.key)) SetPropertyNumber(*p, field.codes->ToValue(v));
      break;
    // Handled above; listed so that the switch names every kind.
    case F::IO:
    case F::Area:
    case F::Double: break;
  }
  return true;
}

// ---- Size ----

int AnalogCodec::CostOf(const ACost& cost, const Property* mine, const Property* initial, const DGrObject* a,
                        const DGrObject* b) const {
  TerminalModel& m = GetOwner();
  // A coordinate costs its own size and one byte more, so 3 where the model's coordinates take 2.
  const int coord = m.GetCoordSize() + 1;
  switch (cost.kind) {
    case Cost::X: return a && b && a->GetRowOrX() != b->GetRowOrX() ? coord : 0;
    case Cost::Y: return a && b && a->GetColOrY() != b->GetColOrY() ? coord : 0;
    case Cost::Right: return a && b && a->GetRight() != b->GetRight() ? coord : 0;
    case Cost::Bottom: return a && b && a->GetBottom() != b->GetBottom() ? coord : 0;
    case Cost::Font: return codecprops::PropertyDiffers(mine, initial) ? 2 : 0;
    case Cost::IO: return codecprops::PropertyDiffers(mine, initial) ? m.GetIORefSize() + 1 : 0;
    case Cost::Double: return codecprops::PropertyDiffers(mine, initial) ? 5 : 0;
    // An inactive property adds nothing even if its value differs, which lets generations with
    // different properties share a cost table.
    case Cost::Small: return mine && IsPropertyActive(*mine) && codecprops::PropertyDiffers(mine, initial) ? 2 : 0;
    case Cost::Angle: return codecprops::PropertyDiffers(mine, initial) ? 3 : 0;
    case Cost::Color:
      return mine && IsPropertyActive(*mine) && codecprops::PropertyDiffers(mine, initial) ? m.GetColorSize() + 1 : 0;
    // Depends on the model having security rules, not on the property being active.
    case Cost::Security: return m.GetSecurityLevelRules() && codecprops::PropertyDiffers(mine, initial) ? 2 : 0;
  }
  return 0;
}

// The null for coordinates tells GetRecordSize to look up no property; CostOf compares those
// through the graphic objects.
const char* AnalogCodec::CostKey(const ACost& cost) {
  switch (cost.kind) {
    case Cost::X:
    case Cost::Y:
    case Cost::Right:
    case Cost::Bottom: return nullptr;
    case Cost::Font: return "Font";
    case Cost::IO: return "IO";
    default: return cost.key;
  }
}

// The QOV generation has constant sizes. The R generations count only what differs from a new
// object: a numeric field with changed Gain and Positions takes the constant part plus 5 plus 2.
int AnalogCodec::GetRecordSize(const DBase& object) const {
  if (!RGeneration()) return V().constantSize;
  TerminalModel& m = GetOwner();
  int size = 1 + m.GetObjectHeaderSize() + m.GetObjectTypeSize();
  // The reference is a new object with this codec's own defaults.
  const SizeReference fresh(this, object.GetTypeId(), SizeDefaults::CodecDefaults,
                            [this](DBase& made) { SetDefaults(made); });
  // Without a reference object nothing can be compared, and the constant part is the result.
  if (!fresh.get()) return size;
  const DGrObject* a = AsGraphic(object);
  const DGrObject* b = AsGraphic(*fresh.get());
  const std::span<const ACost> costs = V().costs;
  // Runs parallel to the cost table: initials[i] belongs to costs[i], and is null for a
  // coordinate.
  const std::vector<const Property*>& initials =
      fresh.PropertiesOf(costs.data(), costs.size(), [&](size_t i) -> const Property* {
        const char* key = CostKey(costs[i]);
        return key ? FindObjectProperty(*fresh.get(), key) : nullptr;
      });
  // The object's side by the places its class keeps the keywords at.
  DBase& self = const_cast<DBase&>(object);
  // Coordinates get an empty keyword to keep the indices aligned. The loop below does not look
  // those places up.
  const KeywordPlaces& mine = PlacesOfKeywords(self, costs.data(), costs.size(), [&](size_t i) {
    const char* key = CostKey(costs[i]);
    return KeywordPlaces::Keyword{key ? key : ""};
  });
  for (size_t i = 0; i < costs.size(); ++i)
    size += CostOf(costs[i], CostKey(costs[i]) ? mine.Find(self, i) : nullptr, initials[i], a, b);
  return size;
}

// ---- Rules ----

int AnalogCodec::ValidateObject(DBase& object, Property** failing) const {
  // The rules of single properties come first; the comparisons below are made only when they have
  // passed.
  if (const int code = CheckRulesInOrder(*this, object, failing)) return code;
  if (V().shape == Shape::Fill) return 0;
  Property* min = FindObjectProperty(object, "MinValue");
  Property* max = FindObjectProperty(object, "MaxValue");
  if (!min || !max) return 0;
  const double lo = PropertyDouble(*min), hi = PropertyDouble(*max);
  const bool scaled = V().range == RangeRule::OrderAndScale;
  // With both limits at 5 a numeric field is valid, while a bar graph gives 1046. A maximum below
  // the minimum gives 1006 for either.
  if (hi < lo || (scaled && hi == lo)) {
    // The caller may pass null if it does not want to know the property. Both range errors point
    // to the minimum.
    if (failing) *failing = min;
    return hi < lo ? 1006 : 1046;
  }
  if (!scaled) return 0;
  Property* div = FindObjectProperty(object, "ScaleDiv");
  Property* tic = FindObjectProperty(object, "ScaleTic");
  if (!div || !tic) return 0;
  // Comes last because it works on the range, and equal or reversed limits have already been
  // returned above. The screen width goes along for the check.
  return CodecValidateScale(*div, *tic, *min, *max, failing, ScreenWidth(GetOwner()));
}

// A preset whose property the object does not have is passed over, so a table may serve objects
// that lack some of its keywords.
void AnalogCodec::ApplyPresets(DBase& object, std::span<const Preset> presets) const {
  if (presets.empty()) return;
  const KeywordPlaces& places = PlacesOfKeywords(object, presets.data(), presets.size(),
                                                 [&](size_t i) { return KeywordPlaces::Keyword{presets[i].key ? presets[i].key : ""}; });
  for (size_t i = 0; i < presets.size(); ++i) {
    const Preset& preset = presets[i];
    Property* p = places.Find(object, i);
    if (!p) continue;
    // Run for every new instrument: the kind of a property is asked through
    // the kept cast.
    if (auto* io = CachedCast<IOProperty>(p))
      io->FromString("");
    else
      StoreNumber(*p, preset.fromModel ? preset.fromModel(GetOwner()) : preset.value);
  }
}

void AnalogCodec::ApplyPresetsFrom(DBase& object, const CodecDescription* description) const {
  if (!description) return;
  // The recursion runs to the oldest base first, so later tables overwrite earlier ones. For the
  // R300 bar graph, Frame goes 0, 1, 0 and Direction 1, then 3.
  ApplyPresetsFrom(object, description->base);
  // The cast requires that the family of each description in the chain is an AnalogVariant.
  if (description->family) ApplyPresets(object, static_cast<const AnalogVariant*>(description->family)->defaults);
}

// Only the presets are collected along the bases. The zero position and the font code come from
// the codec's own variant, so a derived class has to state them again.
void AnalogCodec::SetDefaults(DBase& object) const {
  ApplyPresetsFrom(object, &GetDescription());
  DGrObject* g = AsGraphic(object);
  if (g && V().zeroPosition) {
    g->SetRowOrX(0);
    g->SetColOrY(0);
    if (V().zeroRectangle) {
      g->SetRight(0);
      g->SetBottom(0);
    }
  }
  if (V().fontCode >= 0) StoreFont(object, V().fontCode);
}

// Reads the direction from the object, so the defaults must have been applied before. A horizontal
// bar graph becomes 120 by 35, a vertical one 45 by 100.
void AnalogCodec::ApplyDefaultSize(DBase& object) const {
  DGrObject* g = AsGraphic(object);
  if (!g) return;
  const int64_t direction = Num(object, "Direction");
  int width = 0, height = 0;
  switch (V().shape) {
    case Shape::Bar:
      width = direction == 3 || direction == 4 ? 120 : 45;
      height = direction == 3 || direction == 4 ? 35 : 100;
      break;
    case Shape::Slide:
      width = direction == 2 ? 120 : 40;
      height = direction == 2 ? 35 : 100;
      break;
    case Shape::VU:
      width = 93;
      height = 49;
      break;
    case Shape::Meter: {
      // 64 by 64 from edge to edge: a dial of radius 32 without a frame.
      DRect rect = g->GetRect();
      rect.bottomRight = DPoint(rect.Left() + 64, rect.Top() + 64);
      DPoint centre;
      int32_t radius = 0;
      GetCentreAndRadius(object, rect, centre, radius);
      // Goes through centre and radius, so the stored rectangle is one the dial really fills. For
      // an R dial this also stores the label font.
      g->SetRect(GetRectFromCentre(object, centre, radius));
      return;
    }
    case Shape::Numeric:
    // These shapes have no size of their own to set here.
    case Shape::Fill: return;
  }
  g->SetWidth(width);
  g->SetHeight(height);
}

// ---- Geometry ----

DRect AnalogCodec::GetBarArea(const DBase& object) const {
  // Starts with the whole rectangle and takes off, in turn, the frame, the indicator and the scale
  // labels. What is left is the bar, which the QOV record sends as its area.
  const Reading r(object);
  int w = 5, h = 5;
  FontZeroCell(Generation::Qov, w, h);
  const double labels[] = {r.min, r.max, r.div};
  // Without a scale division no labels are counted and the length is 0.
  const int length = r.div != 0 ? LongestLabel(labels) : 0;
  const int64_t direction = Num(object, "Direction");
  // Choice 1 means no indicator; it is the one that travels as code 0.
  const bool indicator = Num(object, "Indicator") != 1;
  const bool scale = Num(object, "Scale") != 0;
  int left = r.rect.Left(), top = r.rect.Top(), right = r.rect.Right(), bottom = r.rect.Bottom();
  if (direction == 3 || direction == 4) {
    // A framed horizontal bar from 0, 0 to 119, 34 shrinks to 3, 5 and 116, 29.
    if (r.frame != 0) left += 3, top += 5, right -= 3, bottom -= 5;
    if (indicator) bottom -= 7;
    if (scale && r.div != 0) {
      top += h + 4;
      // Half a label stands out at either end: 4 characters of 6 pixels give 12. The result is
      // kept to one byte, so it wraps at 256.
      const int d = static_cast<uint8_t>((w * length) / 2);
      left += d;
      right -= d;
    }
  } else {
    if (r.frame != 0) left += 5, top += h / 2 + 4, right -= 5, bottom -= h / 2 + 4;
    if (indicator) right -= 7;
    if (scale) {
      // Half a character row at top and bottom makes room for the labels at the ends of a vertical
      // scale.
      top += h / 2;
      bottom -= h / 2;
      // Here the full label width goes off the left: 4 characters of 6 pixels give 24 + 4 = 28.
      // The product is kept below 256, as in the horizontal case.
      if (r.div != 0) left += ((w * length) % 256) + 4;
    }
  }
  return DRect(left, top, right, bottom);
}

DRect AnalogCodec::GetNeedleArea(const DBase& object) const {
  const Reading r(object);
  int w = 5, h = 5;
  FontZeroCell(Generation::Qov, w, h);
  const double labels[] = {r.min, r.max, 0.0};
  const int length = LongestLabel(labels);
  // Half the longest label and 4 pixels: 3 characters of 6 give 13. The cast keeps it to one byte.
  const int side = static_cast<uint8_t>((length * w) / 2 + 4);
  int left = r.rect.Left(), top = r.rect.Top(), right = r.rect.Right(), bottom = r.rect.Bottom();
  if (r.frame != 0) left += 2, top += 2, right -= 2, bottom -= 2;
  // The bottom margin is a fifth of the height inside the frame, rounded down: a height of 48
  // loses 9.
  return DRect(left + side, top + 11, right - side, bottom - (bottom - top) * 20 / 100);
}

DRect AnalogCodec::GetSlideArea(const DBase& object) const {
  const Reading r(object);
  const bool horizontal = Num(object, "Direction") == 2;
  const bool framed = r.frame != 0;
  const int x1 = r.rect.Left(), y1 = r.rect.Top(), x2 = r.rect.Right(), y2 = r.rect.Bottom();
  // This variant takes the area from the renderer's layout; the formulas further down belong to
  // the other QOV slide.
  if (V().slideFromRenderer) {
    int sx1 = x1, sy1 = y1, sx2 = x2, sy2 = y2;
    termC::TermSliderLayout(x1, y1, x2, y2, sx1, sy1, sx2, sy2, static_cast<float>(r.min), static_cast<float>(r.max),
                            horizontal, static_cast<float>(r.div), framed);
    return DRect(sx1, sy1, sx2, sy2);
  }
  int w = 5, h = 5;
  FontZeroCell(Generation::Qov, w, h);
  const double labels[] = {r.min, r.max};
  const int length = LongestLabel(labels);
  const bool scale = r.div != 0;
  if (horizontal) {
    // Half the longest label but at least 7: three characters of 6 pixels give 9, two give 6 and
    // are raised to 7.
    int g = static_cast<uint8_t>((w * length) / 2);
    if (!scale || g < 7) g = 7;
    const int p = g + (framed ? 5 : 0);
    int top = y1 + 3 + (scale ? h : 0);
    // With rows 8 high, the area starts 3 + 8 + 1 = 12 below the top with a scale, 17 with scale
    // and frame, and 2 with neither.
    top += framed ? 6 : (scale ? 1 : -1);
    return DRect(x1 + p, top, x2 - p, framed ? y2 - 6 : y2);
  }
  // A vertical slide has its labels on the left and gives them their full width: three characters
  // of 6 pixels take 18 + 3 = 21, and a frame makes it 26.
  const int g = scale ? static_cast<uint8_t>(length * w + 3) : 2;
  const int p = g + (framed ? 5 : 0);
  return DRect(x1 + p, framed ? y1 + 13 : y1 + 7, framed ? x2 - 6 : x2, framed ? y2 - 13 : y2 - 7);
}

// The way from a rectangle to its dial, the counterpart of GetRectFromCentre. It calls that method
// to place the result, so on the R generations it also stores the label font of this radius into
// the object, although the parameter is const.
void AnalogCodec::GetCentreAndRadius(const DBase& object, const DRect& rect, DPoint& centre, int32_t& radius) const {
  const int m = Num(object, "Frame") != 0 ? 4 : 0;
  // Below 180 degrees the height decides, from there up the width. A framed dial of 300 degrees in
  // a span of 64 gets (64 - 8) / 2 = 28. In a height of 50 without a frame, a dial of 90 degrees
  // gets 50 - 3 = 47.
  if (Num(object, "Angle") < 180)
    radius = rect.Bottom() - rect.Top() - 2 * m - (RGeneration() && m != 0 ? 6 : 3);
  else
    radius = (rect.Right() - rect.Left() - 2 * m) / 2;
  centre = DPoint((rect.Left() + rect.Right()) / 2, rect.Top() + radius + m);
  // The rebuilt rectangle starts where the given one does.
  const DRect rebuilt = GetRectFromCentre(object, centre, radius);
  // The first centre is only a guess. If its rectangle starts at 3 where the given one starts at
  // 0, the centre moves back by 3.
  centre.x += rect.Left() - rebuilt.Left();
  centre.y += rect.Top() - rebuilt.Top();
}

DRect AnalogCodec::GetRectFromCentre(const DBase& object, const DPoint& centre, int32_t radius) const {
  const int angle = static_cast<int>(Num(object, "Angle"));
  const bool framed = Num(object, "Frame") != 0;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // Renderer C includes the frame in its rectangle, so none is added for QOV.
  if (!RGeneration()) {
    termC::TermMeterLayout(centre.x, centre.y, radius, angle, framed, x1, y1, x2, y2);
    return DRect(x1, y1, x2, y2);
  }
  // The dial's size decides its label font; the object keeps it, so that a
  // dial placed, resized or received carries the font its record sends.
  const int font = V().generation == Generation::R300 ? termA::TermSizeClass(2 * radius)
                                                      : termB::TermSizeClass(2 * radius);
  StoreFont(const_cast<DBase&>(object), font);
  // Both R generations take their points from renderer B; only the size class above depends on the
  // generation.
  MeterBox(centre.x, centre.y, radius, angle,
           [&](int r, int a, int& x, int& y) { termB::TermPolarPoint(centre.x, centre.y, r, a, x, y, 0, kNoColour); },
           x1, y1, x2, y2);
  // The frame needs 7 below and 4 on the other sides. With the 3 pixels of an unframed dial, the
  // height loses 4 + 7 + 3 = 14, the same 2 x 4 + 6 that GetCentreAndRadius takes off.
  if (framed) x1 -= 4, y1 -= 4, x2 += 4, y2 += 7;
  return DRect(x1, y1, x2, y2);
}

bool AnalogCodec::GetScaleArea(const DBase& object, DRect& area) const {
  // Cleared first, so that each early return leaves an empty area.
  area = DRect(0, 0, 0, 0);
  const DGrObject* g = AsGraphic(object);
  if (!g) return false;
  DPoint centre;
  int32_t radius = 0;
  GetCentreAndRadius(object, g->GetRect(), centre, radius);
  // The bounds are those of a screen of 240 by 128, not asked from the model. A centre outside
  // them is refused before any points are computed.
  if (centre.x < 0 || centre.x > 239 || centre.y < 0 || centre.y > 127) return false;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  MeterBox(centre.x, centre.y, radius, static_cast<int>(Num(object, "Angle")),
           [&](int r, int a, int& x, int& y) { termC::TermPolarPoint(centre.x, centre.y, r, a, x, y, 0); }, x1, y1,
           x2, y2);
  // The margin is 4 on all sides here, unlike the R rectangle with its 7 below.
  if (Num(object, "Frame") != 0) x1 -= 4, y1 -= 4, x2 += 4, y2 += 4;
  // An area that leaves the screen on any side is dropped whole, not cut.
  if (x1 < 0 || x2 >= 240 || y1 < 0 || y2 >= 128) return false;
  area = DRect(x1, y1, x2, y2);
  return true;
}

// The region a drawing covers, which can exceed the object's rectangle. For a fill point it
// reaches 2 pixels each way, as far as the strokes in DrawObject go.
DRect AnalogCodec::GetDrawRect(const DGrObject& object) const {
  if (V().shape == Shape::Fill)
    return DRect(object.GetRowOrX() - 2, object.GetColOrY() - 2, object.GetRowOrX() + 2, object.GetColOrY() + 2);
  DRect rect = object.GetRect();
  // An indicator reaches one pixel past both ends of the bar. SetBarRect keeps that pixel free at
  // the screen's edges.
  if (V().shape == Shape::Bar && Num(object, "Indicator") != 1) {
    const int64_t direction = Num(object, "Direction");
    if (direction == 3 || direction == 4)
      rect = DRect(rect.Left() - 1, rect.Top(), rect.Right() + 1, rect.Bottom());
    else
      rect = DRect(rect.Left(), rect.Top() - 1, rect.Right(), rect.Bottom() + 1);
  }
  return rect;
}

// ---- Placing ----

void AnalogCodec::SetRect(DGrObject& object, const DRect& rect, BaseSetting base) const {
  // Each helper ends in a single call of `base` with the fitted rectangle. A numeric field or fill
  // point passes its rectangle on unchanged.
  switch (V().shape) {
    case Shape::Bar: return SetBarRect(object, rect, base);
    case Shape::VU: return SetVURect(object, rect, base);
    case Shape::Slide: return SetSlideRect(object, rect, base);
    case Shape::Meter: return SetMeterRect(object, rect, base);
    case Shape::Numeric:
    case Shape::Fill: break;
  }
  base(object, rect);
}

void AnalogCodec::SetBarRect(DGrObject& object, DRect rect, BaseSetting base) const {
  TerminalModel& m = GetOwner();
  const int width = ScreenWidth(m), height = ScreenHeight(m);
  const bool indicator = Num(object, "Indicator") != 1;
  const int64_t direction = Num(object, "Direction");
  const bool horizontal = direction == 3 || direction == 4;
  // One clamp of the indicator's room; whether it changed anything.
  auto clamp = [&]() {
    DRect before = rect;
    if (horizontal) {
      // One side is corrected per call. If the other needs it too, the true result leads to
      // another round, which corrects it.
      if (rect.Left() < 1)
        rect.topLeft.x = 1;
      else if (rect.Right() > width - 2)
        rect.bottomRight.x = width - 2;
    } else {
      if (rect.Top() < 1)
        rect.topLeft.y = 1;
      else if (rect.Bottom() > height - 2)
        rect.bottomRight.y = height - 2;
    }
    // Compares all four edges, so the caller learns of a change in either direction.
    return before.Left() != rect.Left() || before.Right() != rect.Right() || before.Top() != rect.Top() ||
           before.Bottom() != rect.Bottom();
  };
  // QOV needs no layout here: both ends are limited at once, on a screen 240 wide to 1 and 238.
  // Without an indicator the rectangle stays as proposed.
  if (!RGeneration()) {
    if (indicator) {
      if (horizontal) {
        rect.topLeft.x = std::max(rect.Left(), 1);
        rect.bottomRight.x = std::min(rect.Right(), width - 2);
      } else {
        rect.topLeft.y = std::max(rect.Top(), 1);
        rect.bottomRight.y = std::min(rect.Bottom(), height - 2);
      }
    }
    base(object, rect);
    return;
  }
  const Reading r(object);
  // Growing for the bar and clamping for the indicator can undo each other, so the number of
  // rounds is bounded. The last rectangle is taken even if the rounds run out.
  for (int round = 0; round < 10; ++round) {
    int bx1 = 0, by1 = 0, bx2 = 0, by2 = 0, font = 0;
    termB::TermBarGraphLayout(rect.Left(), rect.Top(), rect.Right(), rect.Bottom(), Num(object, "Scale") != 0,
                              r.frame != 0, static_cast<float>(r.min), static_cast<float>(r.max),
                              static_cast<float>(r.div), kCode4.ToCode(static_cast<int32_t>(direction)),
                              Num(object, "Box") != 0, bx1, by1, bx2, by2, font);
    // Grows by what is missing for a bar one pixel wide: a width of -3 adds 4. The layout is then
    // asked again.
    if (bx2 - bx1 <= 0) {
      rect.bottomRight.x += bx1 - bx2 + 1;
      continue;
    }
    if (by2 - by1 <= 0) {
      rect.bottomRight.y += by1 - by2 + 1;
      continue;
    }
    // Done when there is no indicator or the clamp changed nothing; otherwise the bar may have
    // become too small and is tested again.
    if (!indicator || !clamp()) break;
  }
  base(object, rect);
}

void AnalogCodec::SetVURect(DGrObject& object, DRect rect, BaseSetting base) const {
  TerminalModel& m = GetOwner();
  const int width = ScreenWidth(m), height = ScreenHeight(m);
  const Reading r(object);
  const bool framed = r.frame != 0;
  const int characters = static_cast<int>(crt::Formatg(r.max).size());
  // With a maximum of 100, three characters take 18. A frame brings the total to 40 on the R
  // generations and 34 on QOV.
  const int minimum = 6 * characters + (RGeneration() ? (framed ? 22 : 12) : 12 + (framed ? 4 : 0));
  if (rect.Width() < minimum) rect.SetWidth(minimum);
  // The needle's room: a = 15/17 of the needle area's width, b the height of
  // the scale's end at the radius a + 2.
  int font = 0;
  auto needleArea = [&](int& sx1, int& sy1, int& sx2, int& sy2, int& a, int& b) {
    if (RGeneration())
      termB::TermVUMeterLayout(rect.Left(), rect.Top(), rect.Right(), rect.Bottom(), sx1, sy1, sx2, sy2, framed,
                               static_cast<float>(r.min), static_cast<float>(r.max), static_cast<float>(r.div), font);
    else
      termC::TermVUMeterLayout(rect.Left(), rect.Top(), rect.Right(), rect.Bottom(), sx1, sy1, sx2, sy2, framed,
                               static_cast<float>(r.min), static_cast<float>(r.max));
    // A needle area 85 wide gives 75. The result is kept to one byte.
    a = static_cast<uint8_t>(15 * (sx2 - sx1) / 17);
    int x = 0, y = 0;
    if (RGeneration())
      termB::TermPolarPoint(0, 0, a + 2, 708, x, y, 0, kNoColour);
    else
      termC::TermPolarPoint(0, 0, a + 2, 708, x, y, 0);
    b = y;
  };
  // Each step grows the rectangle by one pixel inside the screen; once
  // neither side can grow the rectangle is kept as it is.
  auto growWider = [&]() {
    // The right edge moves first; the left one follows when the right has reached the screen's
    // edge.
    if (rect.Right() < width - 1)
      ++rect.bottomRight.x;
    else if (rect.Left() > 0)
      --rect.topLeft.x;
    else
      return false;
    return true;
  };
  auto growTaller = [&]() {
    // The same order downwards: first the bottom edge, then the top.
    if (rect.Bottom() < height - 1)
      ++rect.bottomRight.y;
    else if (rect.Top() > 0)
      --rect.topLeft.y;
    else
      return false;
    return true;
  };
  // A rectangle on the screen reaches its edges within as many steps as the
  // screen is wide and high; one from a file or a terminal that lies far off
  // it would otherwise walk there a pixel at a time.
  for (int round = 0; round < width + height; ++round) {
    int sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0, a = 0, b = 0;
    needleArea(sx1, sy1, sx2, sy2, a, b);
    // Only renderer C's layout is tested for an area without width. The rectangle must be wide
    // enough before its height is judged.
    if (!RGeneration() && sx1 >= sx2) {
      if (!growWider()) break;
      continue;
    }
    // The needle, the drop of the scale's end and 2 pixels must fit between the top and bottom of
    // the area.
    const bool tooLow = sy1 + a + b + 2 >= sy2;
    if ((!RGeneration() && sy1 >= sy2) || tooLow) {
      if (!growTaller()) break;
      continue;
    }
    break;
  }
  base(object, rect);
  // The font belongs to the last layout in the loop, hence to the rectangle that was set.
  if (RGeneration()) StoreFont(object, font);
}

void AnalogCodec::SetSlideRect(DGrObject& object, DRect rect, BaseSetting base) const {
  const Reading r(object);
  const bool horizontal = Num(object, "Direction") == 2;
  const bool framed = r.frame != 0;
  const bool scale = r.div != 0;
  if (!RGeneration()) {
    int minWidth = 0, minHeight = 0;
    if (horizontal) {
      minWidth = 24 + (framed ? 10 : 0);
      minHeight = (scale ? 11 : 5) + (framed ? 10 : 0);
    } else {
      const int characters = scale ? static_cast<int>(crt::Formatg(r.max).size()) : 0;
      // A framed slide with a scale up to 100 needs 18 + 6 + 6 = 30.
      minWidth = static_cast<uint8_t>(6 * characters + 6 + (framed ? 6 : 0));
      minHeight = 24;
    }
    if (rect.Width() < minWidth) rect.SetWidth(minWidth);
    if (rect.Height() < minHeight) rect.SetHeight(minHeight);
    base(object, rect);
    return;
  }
  // Searches a size, starting with the proposed one, whose area is more than 6 pixels wide and
  // high.
  int w = rect.Width(), h = rect.Height();
  // The area grows with the rectangle; the bound only guards a renderer
  // whose area never does.
  for (int round = 0; round < 256; ++round) {
    int sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0, font = 0;
    // The layout is tried at 1, 1, so the position of the rectangle plays no part in the size.
    termB::TermSliderLayout(1, 1, w, h, sx1, sy1, sx2, sy2, font, static_cast<float>(r.min),
                            static_cast<float>(r.max), horizontal, static_cast<float>(r.div), framed);
    if (sx2 - sx1 <= 6) {
      // An area 4 wide adds 3 and would reach 7, which passes the test in the next round.
      w += 7 - (sx2 - sx1);
      continue;
    }
    if (sy2 - sy1 <= 6) {
      h += 7 - (sy2 - sy1);
      continue;
    }
    break;
  }
  // The rectangle is only enlarged, so a larger proposal keeps its size.
  if (rect.Width() < w) rect.SetWidth(w);
  if (rect.Height() < h) rect.SetHeight(h);
  base(object, rect);
}

void AnalogCodec::SetMeterRect(DGrObject& object, DRect rect, BaseSetting base) const {
  TerminalModel& m = GetOwner();
  const int width = ScreenWidth(m), height = ScreenHeight(m);
  const Reading r(object);
  const DRect current = object.GetRect();
  // An unchanged width means that only the height was altered, and the width has to follow in
  // proportion: 60 by 60 drawn to a height of 30 becomes 30 wide. The test for 0 protects the
  // division, and the 64-bit product cannot overflow.
  if (rect.Width() == current.Width() && current.Height() != 0)
    rect.SetWidth(static_cast<int32_t>(static_cast<int64_t>(rect.Width()) * rect.Height() / current.Height()));
  if (rect.Width() % 2 == 0) ++rect.bottomRight.x;
  int w = 5, h = 5;
  FontZeroCell(RGeneration() ? Generation::R700 : Generation::Qov, w, h);
  const double labels[] = {r.min, r.max, r.div};
  // Room for the longest label and one more character on both sides of the centre: "100" in cells
  // 6 wide with a frame gives 2 x (24 + 4) = 56.
  const int minimum = 2 * ((LongestLabel(labels) + 1) * w + (r.frame != 0 ? 4 : 0));
  // If either side is too small, both are set to the minimum. QOV dials are left to the loop
  // below.
  if (RGeneration() && (rect.Width() < minimum || rect.Height() < minimum)) {
    rect.SetWidth(minimum);
    rect.SetHeight(minimum);
  }
  DPoint centre;
  int32_t radius = 0;
  GetCentreAndRadius(object, rect, centre, radius);
  bool shrunk = false;
  DRect built = GetRectFromCentre(object, centre, radius);
  // The radius only shrinks once it overflows, so the loop ends; the bound
  // guards a dial that no radius keeps on the screen.
  for (int round = 0; round < 4096; ++round) {
    built = GetRectFromCentre(object, centre, radius);
    // A dial larger than the screen shrinks a pixel at a time, and a radius of 0 ends the attempt.
    if (built.Width() > width || built.Height() > height) {
      if (radius <= 0) break;
      --radius;
      shrunk = true;
      continue;
    }
    // A dial that has shrunk once is not enlarged again, even below the minimum; otherwise the two
    // steps could alternate without end.
    if (shrunk || (built.Width() >= minimum && built.Height() >= minimum)) break;
    ++radius;
  }
  // Only the size is taken from the dial; the corner stays where the proposed rectangle had it.
  rect.SetWidth(built.Width());
  rect.SetHeight(built.Height());
  base(object, rect);
}

// ---- Drawing ----

void AnalogCodec::DrawObject(CTerminalCanvas&, DBase& object, int) const {
  const Generation gen = V().generation;
  switch (V().shape) {
    case Shape::Numeric: {
      const DGrObject* g = AsGraphic(object);
      if (!g) return;
      const int x = g->GetRowOrX(), y = g->GetColOrY(), font = FontCode(object);
      const int positions = ShownCharacters(Num(object, "Positions"));
      const int decimals = static_cast<int>(Num(object, "Decimals"));
      // The yes-no properties are reduced to 0 or 1 for the renderer.
      const int zeros = Num(object, "ZeroFill") != 0;
      const int centred = Num(object, "Adjust") == 3;
      const float offset = static_cast<float>(Dbl(object, "Offset")), gain = static_cast<float>(Dbl(object, "Gain"));
      const int frame = static_cast<int>(Num(object, "Frame"));
      // Of the three renderers only B, for the R700 generation, takes colours.
      if (gen == Generation::Qov)
        termC::TermDrawNumeric(x, y, font, positions, decimals, zeros, centred, offset, gain, frame);
      else if (gen == Generation::R700)
        termB::TermDrawNumeric(x, y, font, positions, decimals, zeros, centred, offset, gain, frame,
                               static_cast<int>(Num(object, "BgColor")), static_cast<int>(Num(object, "TextColor")));
      else
        termA::TermDrawNumeric(x, y, font, positions, decimals, zeros, centred, offset, gain, frame);
      return;
    }
    case Shape::Bar: return DrawBar(object);
    case Shape::VU: return DrawVU(object);
    case Shape::Slide: return DrawSlide(object);
    case Shape::Meter: return DrawMeter(object);
    case Shape::Fill: {
      const DGrObject* g = AsGraphic(object);
      if (!g) return;
      const int x = g->GetRowOrX(), y = g->GetColOrY();
      TermSetPixel(x, y, 0);
      // Four short diagonals around the point, for example from x + 1, y + 1 to x + 2, y + 2.
      for (int dx : {-1, 1})
        for (int dy : {-1, 1}) termB::TermDrawLine(x + dx, y + dy, x + 2 * dx, y + 2 * dy, 0);
      return;
    }
  }
}

void AnalogCodec::DrawBar(DBase& object) const {
  const Reading r(object);
  const DRect& q = r.rect;
  const int box = Num(object, "Box") != 0, scale = Num(object, "Scale") != 0;
  // The renderers take the same codes as the record, so the property's numbers go through the map.
  const int direction = kCode4.ToCode(static_cast<int32_t>(Num(object, "Direction")));
  const int indicator = kCode4.ToCode(static_cast<int32_t>(Num(object, "Indicator")));
  const float min = static_cast<float>(r.min), max = static_cast<float>(r.max);
  const float tic = static_cast<float>(r.tic), div = static_cast<float>(r.div);
  if (V().generation == Generation::Qov) {
    if (!scale && r.frame == 0) {
      // The line width is a global of the renderer. It is put back so that the next drawing is not
      // affected.
      const uint8_t width = termC::LineWidthC;
      termC::LineWidthC = 1;
      termC::TermDrawRectangle(q.Left(), q.Top(), q.Right(), q.Bottom());
      termC::LineWidthC = width;
      return;
    }
    int bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;
    termC::TermDrawBarGraph(q.Left(), q.Top(), q.Right(), q.Bottom(), box, scale, r.frame, min, max, tic, div,
                            direction, indicator, bx1, by1, bx2, by2, r.scaling);
    return;
  }
  int bx1 = 0, by1 = 0, bx2 = 0, by2 = 0, font = 0;
  const bool colour = V().generation == Generation::R700;
  if (colour)
    termB::TermBarGraphLayout(q.Left(), q.Top(), q.Right(), q.Bottom(), scale, r.frame != 0, min, max, div, direction,
                              indicator != 0, bx1, by1, bx2, by2, font);
  else
    termA::TermBarGraphLayout(q.Left(), q.Top(), q.Right(), q.Bottom(), scale, r.frame != 0, min, max, div, direction,
                              indicator != 0, bx1, by1, bx2, by2, font);
  // The layout chooses the font from the size. Stored in the object, it is also the font its
  // record sends.
  StoreFont(object, font);
  const int bg = static_cast<int>(Num(object, "BgColor")), fg = static_cast<int>(Num(object, "ScaleColor"));
  // With no frame, box or scale, a plain outline stands for the bar graph and the full drawing is
  // skipped.
  if (r.frame == 0 && !box && !scale) {
    if (colour) {
      termB::LineWidth = 1;
      termB::TermDrawRectangle(q.Left(), q.Top(), q.Right(), q.Bottom(), fg);
    } else {
      termA::LineWidth = 1;
      termA::TermDrawRectangle(q.Left(), q.Top(), q.Right(), q.Bottom(), 0);
    }
    return;
  }
  if (colour)
    termB::TermDrawBarGraph(q.Left(), q.Top(), q.Right(), q.Bottom(), box, scale, r.frame, min, max, tic, div,
                            direction, bx1, by1, bx2, by2, font, bg, fg);
  else
    termA::TermDrawBarGraph(q.Left(), q.Top(), q.Right(), q.Bottom(), box, scale, r.frame, min, max, tic, div,
                            direction, bx1, by1, bx2, by2, font);
}

void AnalogCodec::DrawVU(DBase& object) const {
  const Reading r(object);
  const DRect& q = r.rect;
  const float min = static_cast<float>(r.min), max = static_cast<float>(r.max);
  const float tic = static_cast<float>(r.tic), div = static_cast<float>(r.div);
  if (V().generation == Generation::Qov) {
    // The same area the QOV record sends, so the preview shows what the terminal gets.
    const DRect a = GetNeedleArea(object);
    termC::TermDrawVUMeter(q.Left(), q.Top(), q.Right(), q.Bottom(), a.Left(), a.Top(), a.Right(), a.Bottom(),
                           r.frame, min, max, tic, div, Num(object, "ValueForm") == 2, 1, r.scaling);
    return;
  }
  int sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0, font = 0;
  const bool colour = V().generation == Generation::R700;
  // The layout must run first, as the drawing call needs both the needle area and the font it
  // yields.
  if (colour)
    termB::TermVUMeterLayout(q.Left(), q.Top(), q.Right(), q.Bottom(), sx1, sy1, sx2, sy2, r.frame != 0, min, max,
                             div, font);
  else
    termA::TermVUMeterLayout(q.Left(), q.Top(), q.Right(), q.Bottom(), sx1, sy1, sx2, sy2, r.frame != 0, min, max,
                             div, font);
  StoreFont(object, font);
  if (colour)
    termB::TermDrawVUMeter(q.Left(), q.Top(), q.Right(), q.Bottom(), sx1, sy1, sx2, sy2, r.frame, min, max, tic, div,
                           1, r.scaling, font, static_cast<int>(Num(object, "BgColor")),
                           static_cast<int>(Num(object, "ScaleColor")), static_cast<int>(Num(object, "NeedleColor")));
  else
    termA::TermDrawVUMeter(q.Left(), q.Top(), q.Right(), q.Bottom(), sx1, sy1, sx2, sy2, r.frame, min, max, tic, div,
                           1, r.scaling, font);
}

void AnalogCodec::DrawSlide(DBase& object) const {
  const Reading r(object);
  const DRect& q = r.rect;
  const float min = static_cast<float>(r.min), max = static_cast<float>(r.max);
  const float tic = static_cast<float>(r.tic), div = static_cast<float>(r.div);
  // The renderers take a yes-no value here, not the direction itself.
  const int horizontal = Num(object, "Direction") == 2;
  if (V().generation == Generation::Qov) {
    // Both QOV 90 slides draw with renderer C; the 100 firmware's area is
    // its own.
    const DRect a = GetSlideArea(object);
    // Only this renderer is told whether the terminal scales the value; the two R calls below have
    // no such argument.
    termC::TermDrawSlider(q.Left(), q.Top(), q.Right(), q.Bottom(), a.Left(), a.Top(), a.Right(), a.Bottom(), min,
                          max, tic, div, horizontal, r.frame, 1, r.scaling);
    return;
  }
  int sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0, font = 0;
  const bool colour = V().generation == Generation::R700;
  if (colour)
    termB::TermSliderLayout(q.Left(), q.Top(), q.Right(), q.Bottom(), sx1, sy1, sx2, sy2, font, min, max, horizontal,
                            div, r.frame != 0);
  else
    termA::TermSliderLayout(q.Left(), q.Top(), q.Right(), q.Bottom(), sx1, sy1, sx2, sy2, font, min, max, horizontal,
                            div, r.frame != 0);
  // Stored before drawing, so object and preview agree on the label font.
  StoreFont(object, font);
  if (colour)
    termB::TermDrawSlider(q.Left(), q.Top(), q.Right(), q.Bottom(), sx1, sy1, sx2, sy2, font, min, max, tic, div,
                          horizontal, r.frame, 1, static_cast<int>(Num(object, "BgColor")),
                          static_cast<int>(Num(object, "ScaleColor")), static_cast<int>(Num(object, "ButtonColor")));
  else
    termA::TermDrawSlider(q.Left(), q.Top(), q.Right(), q.Bottom(), sx1, sy1, sx2, sy2, font, min, max, tic, div,
                          horizontal, r.frame, 1);
}

void AnalogCodec::DrawMeter(DBase& object) const {
  const Reading r(object);
  DPoint centre;
  int32_t radius = 0;
  // The object keeps a rectangle, so centre and radius are derived from it for each drawing.
  GetCentreAndRadius(object, r.rect, centre, radius);
  const int angle = static_cast<int>(Num(object, "Angle"));
  const float min = static_cast<float>(r.min), max = static_cast<float>(r.max);
  const float tic = static_cast<float>(r.tic), div = static_cast<float>(r.div);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0, font = 0;
  switch (V().generation) {
    case Generation::Qov:
      termC::TermMeterLayout(centre.x, centre.y, radius, angle, r.frame != 0, x1, y1, x2, y2);
      // The speedometer calls take the division before the tic, the reverse of the bar, VU and
      // slide calls. Both are floats, so a swap would compile without notice.
      termC::TermDrawMeter(centre.x, centre.y, x1, y1, x2, y2, radius, angle, min, max, div, tic, r.frame, 1,
                           r.scaling);
      return;
    case Generation::R700:
      termB::TermMeterLayout(centre.x, centre.y, radius, angle, r.frame != 0, x1, y1, x2, y2, font);
      // The layout's font is the one used for this drawing and replaces what the object held.
      StoreFont(object, font);
      termB::TermDrawMeter(centre.x, centre.y, x1, y1, x2, y2, radius, angle, min, max, div, tic, r.frame, 1,
                           r.scaling, font, static_cast<int>(Num(object, "BgColor")),
                           static_cast<int>(Num(object, "ScaleColor")), static_cast<int>(Num(object, "NeedleColor")));
      return;
    case Generation::R300:
      termA::TermMeterLayout(centre.x, centre.y, radius, angle, r.frame != 0, x1, y1, x2, y2, font);
      StoreFont(object, font);
      termA::TermDrawMeter(centre.x, centre.y, x1, y1, x2, y2, radius, angle, min, max, div, tic, r.frame, 1,
                           r.scaling, font);
      return;
  }
}

// ---- The codec classes ----

using Q = Generation;

// The arguments are designated initialisers and must follow the order in which AnalogVariant
// declares its members.
#define JV_ANALOG_VARIANT(name, ...) constexpr AnalogVariant name{__VA_ARGS__};

// QOV variants give a constant size and no costs; R variants give costs and no constant size.
// GetRecordSize picks the one by generation.
JV_ANALOG_VARIANT(kNumericQovV, .shape = Shape::Numeric, .generation = Q::Qov, .fields = kNumericQov,
                  .constantSize = 30, .defaults = kNumericQovDefaults, .range = RangeRule::Order)
JV_ANALOG_VARIANT(kNumericR700V, .shape = Shape::Numeric, .generation = Q::R700, .fields = kNumericR700,
                  .costs = kNumericCosts, .defaults = kNumericR700Defaults, .defaultsBeforeRead = true,
                  .zeroPosition = true, .fontCode = 1, .range = RangeRule::Order)
JV_ANALOG_VARIANT(kNumericR300V, .shape = Shape::Numeric, .generation = Q::R300, .fields = kNumericR300,
                  .costs = kNumericCosts, .defaults = kFrameNone, .defaultsBeforeRead = true, .zeroPosition = true,
                  .fontCode = 1, .range = RangeRule::Order)

JV_ANALOG_VARIANT(kBarQovV, .shape = Shape::Bar, .generation = Q::Qov, .fields = kBarQov, .constantSize = 43,
                  .defaults = kBarQovDefaults)
JV_ANALOG_VARIANT(kBarR700V, .shape = Shape::Bar, .generation = Q::R700, .fields = kBarR700, .costs = kBarCosts,
                  .defaults = kBarR700Defaults, .zeroPosition = true, .zeroRectangle = true)
JV_ANALOG_VARIANT(kBarR300V, .shape = Shape::Bar, .generation = Q::R300, .fields = kBarR300, .costs = kBarCosts,
                  .defaults = kBarR300Defaults, .zeroPosition = true, .zeroRectangle = true)

JV_ANALOG_VARIANT(kVUQovV, .shape = Shape::VU, .generation = Q::Qov, .fields = kVUQov, .constantSize = 39,
                  .defaults = kVUQovDefaults)
JV_ANALOG_VARIANT(kVUR700V, .shape = Shape::VU, .generation = Q::R700, .fields = kVUR700, .costs = kVUCosts,
                  .defaults = kVURDefaults, .defaultsBeforeRead = true)
JV_ANALOG_VARIANT(kVUR300V, .shape = Shape::VU, .generation = Q::R300, .fields = kVUR300, .costs = kVUCosts,
                  .defaultsBeforeRead = true)

JV_ANALOG_VARIANT(kSlideQov100V, .shape = Shape::Slide, .generation = Q::Qov, .fields = kSlideQov,
                  .constantSize = 40, .defaults = kSlideQovDefaults)
JV_ANALOG_VARIANT(kSlideQov110V, .shape = Shape::Slide, .generation = Q::Qov, .fields = kSlideQov,
                  .constantSize = 40, .slideFromRenderer = true)
JV_ANALOG_VARIANT(kSlideR700V, .shape = Shape::Slide, .generation = Q::R700, .fields = kSlideR700,
                  .costs = kSlideCosts, .defaults = kSlideR700Defaults)
JV_ANALOG_VARIANT(kSlideR300V, .shape = Shape::Slide, .generation = Q::R300, .fields = kSlideR300,
                  .costs = kSlideCosts, .defaults = kSlideR300Defaults)

JV_ANALOG_VARIANT(kMeterQovV, .shape = Shape::Meter, .generation = Q::Qov, .fields = kMeterQov, .constantSize = 39,
                  .defaults = kMeterQovDefaults)
JV_ANALOG_VARIANT(kMeterR700V, .shape = Shape::Meter, .generation = Q::R700, .fields = kMeterR700,
                  .costs = kMeterCosts, .defaults = kMeterR700Defaults, .defaultsBeforeRead = true)
JV_ANALOG_VARIANT(kMeterR300V, .shape = Shape::Meter, .generation = Q::R300, .fields = kMeterR300,
                  .costs = kMeterCosts, .defaults = kFrameNone, .defaultsBeforeRead = true)

JV_ANALOG_VARIANT(kFillV, .shape = Shape::Fill, .generation = Q::R700, .fields = kFillFields, .costs = kFillCosts,
                  .defaults = kFillDefaults, .defaultsBeforeRead = true, .zeroPosition = true)

#undef JV_ANALOG_VARIANT

const CodecDescription kNumericQov100{.code = "NU", .rules = kNumericRules, .family = &kNumericQovV};
// Names no code and no rules of its own, so those of the QOV description apply.
const CodecDescription kNumericR700V1{.base = &kNumericQov100, .family = &kNumericR700V};
// Derived from R700, not from QOV, so the R700 presets run before its own. That is why its table
// has to set the frame back.
const CodecDescription kNumericR300V1{.base = &kNumericR700V1, .family = &kNumericR300V};

const CodecDescription kBarQov100{.code = "BG", .rules = kBarRules, .family = &kBarQovV};
// Adds the rule that takes the pattern out of use; the remaining bar rules come from the base.
const CodecDescription kBarR700V1{.base = &kBarQov100, .rules = kBarRulesR700, .family = &kBarR700V};
// The R300 bar graph has its fill pattern back.
const CodecDescription kBarR300V1{.base = &kBarR700V1, .rules = kBarPatternRule, .family = &kBarR300V};

const CodecDescription kVUQov100{.code = "VU", .rules = kVURules, .family = &kVUQovV};
const CodecDescription kVUR700V1{.base = &kVUQov100, .family = &kVUR700V};
// Its variant has no presets, so a new R300 meter gets those of QOV and R700, including the frame
// of 1.
const CodecDescription kVUR300V1{.base = &kVUR700V1, .family = &kVUR300V};

const CodecDescription kSlideQov100{.code = "SL", .rules = kSlideRules, .family = &kSlideQov100V};
// The variant lists no presets either and lives on those of its base; what changes is the source
// of the slide area.
const CodecDescription kSlideQov110{.base = &kSlideQov100, .family = &kSlideQov110V};
// The presets reach it through both QOV descriptions. The renderer's slide area does not, since
// variant flags are not passed on.
const CodecDescription kSlideR700V1{.base = &kSlideQov110, .family = &kSlideR700V};
const CodecDescription kSlideR300V1{.base = &kSlideR700V1, .family = &kSlideR300V};

const CodecDescription kMeterQov100{.code = "SM", .rules = kMeterRules, .family = &kMeterQovV};
const CodecDescription kMeterR700V1{.base = &kMeterQov100, .family = &kMeterR700V};
// Takes over the R700 presets and then removes the frame.
const CodecDescription kMeterR300V1{.base = &kMeterR700V1, .family = &kMeterR300V};

// Stands alone, without a base, so kFillDefaults is its complete set of presets.
const CodecDescription kFillR700V1{.code = "AF", .rules = kFillRules, .family = &kFillV};

// The description is a template argument by reference, so it must be an object with static
// storage; each one gives a factory function of its own.
template <const CodecDescription& D>
std::unique_ptr<RecordCodec> Make(TerminalModel& owner) {
  return MakeDescribedCodec<D, AnalogCodec>(owner);
}

// Each name must stand beside its own description. All factories have the same type, so a wrong
// pair would compile.
constexpr BuiltCodecFamily kFamilies[] = {
    {"DGrAnaNumericCodecQOV90_100", &Make<kNumericQov100>}, {"DGrAnaNumericCodecR700V1", &Make<kNumericR700V1>},
    {"DGrAnaNumericCodecR300V1", &Make<kNumericR300V1>},    {"DGrAnaBarCodecQOV90_100", &Make<kBarQov100>},
    {"DGrAnaBarCodecR700V1", &Make<kBarR700V1>},            {"DGrAnaBarCodecR300V1", &Make<kBarR300V1>},
    {"DGrAnaVUCodecQOV90_100", &Make<kVUQov100>},           {"DGrAnaVUCodecR700V1", &Make<kVUR700V1>},
    {"DGrAnaVUCodecR300V1", &Make<kVUR300V1>},              {"DGrAnaSlideCodecQOV90_100", &Make<kSlideQov100>},
    {"DGrAnaSlideCodecQOV90_110", &Make<kSlideQov110>},     {"DGrAnaSlideCodecR700V1", &Make<kSlideR700V1>},
    {"DGrAnaSlideCodecR300V1", &Make<kSlideR300V1>},        {"DGrAnaSMeterCodecQOV90_100", &Make<kMeterQov100>},
    {"DGrAnaSMeterCodecR700V1", &Make<kMeterR700V1>},       {"DGrAnaSMeterCodecR300V1", &Make<kMeterR300V1>},
    {"DGrAnaFillCodecR700V1", &Make<kFillR700V1>},
};

}  // namespace

// The span refers to the static table above and stays valid for the whole run.
std::span<const BuiltCodecFamily> AnalogCodecFamilies() { return kFamilies; }
