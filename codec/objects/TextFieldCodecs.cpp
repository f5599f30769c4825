// The codecs of the text fields of a graphic block: static text, digital
// text, multiple choice, ASCII field and jump, one class per generation.

#include <algorithm>
#include <cstring>
#include <string>

#include "codec/framework/FieldHelpers.h"
#include "codec/lists/PropertyAccess.h"
#include "codec/objects/TextFieldRules.h"
#include "drivers/host/DPLCDriver.h"
#include "model/blocks/graphic/TextFields.h"
#include "model/core/CurrentContext.h"
#include "model/core/IOProperty.h"
#include "render/RendererA.h"
#include "render/RendererB.h"
#include "render/RendererC.h"
#include "terminal/models/TerminalModel.h"

namespace {

using codecprops::Number;
using codecprops::Text;
using G = GraphicGeneration;
using F = TextField;
using A = SizeAmount;

// Describes five text objects mostly as tables: record fields, property rules, defaults and one
// draw function for each. VariantOn joins a generation with the field table, the draw function
// and, where given, a text length; a codec description joins such a variant with rules and
// defaults. The R700 descriptions build on the QOV90 ones and the R300 ones on R700, so a change
// to a base reaches further down. Checks return 0 or an error number. Draw functions read the
// object through a FieldView and call the renderer of the codec's generation.
int DefaultBg(const TerminalModel& m) { return m.GetDefaultBgColor(); }
int DefaultFg(const TerminalModel& m) { return m.GetDefaultFgColor(); }

// The cast is unchecked, so the check functions that use it belong in rules of codecs built as
// TextFieldCodec or a class derived from it, as those in the family table are.
const TextFieldCodec& Codec(const RecordCodec& codec) { return static_cast<const TextFieldCodec&>(codec); }

// The texts of the class: at most the variant's length, printable.
int CheckText(const RecordCodec& codec, const Property& text) {
  return CheckShortText(text.GetText(), Codec(codec).MaxTextLength());
}

// The rules every text field shares, in the places each validate-all gives
// them.
constexpr PropertyRule kTextColor{
    .key = "TextColor", .usage = Usage::If, .usedIf = &TerminalHasColors, .check = ValueCheck::Color};
constexpr PropertyRule kBgColor{
    .key = "BgColor", .usage = Usage::If, .usedIf = &TerminalHasColors, .check = ValueCheck::Color};
constexpr PropertyRule kSecurityLevel{.key = "SecurityLevel",
                                      .usage = Usage::If,
                                      .usedIf = &TerminalHasSecurityLevels,
                                      .check = ValueCheck::SecurityLevel};
constexpr PropertyRule kFrame{.key = "Frame", .check = ValueCheck::FrameType};

// ------------------------------------------------------------ static text

int CheckStaticText(const RecordCodec& codec, const Property& text) {
  // The static text refuses an empty text with a code of its own; digital text and multiple choice
  // use CheckText directly, without this step.
  if (text.GetText().empty()) return 1037;
  return CheckText(codec, text);
}

// 4 coordinates, the text and the object constants.
int StaticTextSize(const RecordCodec& codec, const DBase& object) {
  // With sizes of 2 for a coordinate, 2 for the type and 4 for the header, the text PUMP on a
  // colour terminal takes 8 + 3 + 1 + 4 + 2 + 2 + 4 = 24. The text counts by its bytes; the other
  // sizes come from the terminal model.
  const TerminalModel& m = codec.GetOwner();
  return 4 * m.GetCoordSize() + 3 + (m.HasColors() ? 1 : 0) + static_cast<int>(Text(object, "Text").size()) + 2 +
         m.GetObjectTypeSize() + m.GetObjectHeaderSize();
}

// Only the R700 renderer takes colours here, and it gets kNoBackground, the same constant the R700
// field table holds, so preview and record agree.
void DrawStaticText(const TextFieldCodec& codec, DBase& object) {
  const FieldView v(codec, object);
  const std::string text = Text(object, "Text");
  switch (codec.Generation()) {
    case G::QOV90:
      termC::TermDrawString(v.x, v.y, text.c_str(), v.font);
      break;
    case G::R700:
      termB::TermDrawString(v.x, v.y, text.c_str(), v.font, kNoBackground,
                            static_cast<int>(Number(object, "TextColor")));
      break;
    case G::R300:
      termA::TermDrawString(v.x, v.y, text.c_str(), v.font);
      break;
  }
}

// Rows stand in record order, and a row with .on belongs to those generations alone. A QOV90
// record thus holds x, y, text, font and on reading perhaps a second font; an R700 record adds the
// constant and the colour after the font; R300 has the first four only.
const TextFieldDesc kStaticTextFields[] = {
    {.kind = F::X},
    {.kind = F::Y},
    {.kind = F::Text, .key = "Text"},
    {.kind = F::Font, .key = "Font"},
    // A second number, when there is one, is the font the terminal took.
    {.kind = F::Font, .key = "Font", .on = kOnQOV90, .readOnly = true},
    {.kind = F::Constant, .on = kOnR700, .value = kNoBackground},
    {.kind = F::Word, .key = "TextColor", .on = kOnR700},
};

const PropertyRule kStaticTextRules[] = {
    {.key = "Text", .check = ValueCheck::Custom, .custom = &CheckStaticText},
    kTextColor,
};
const PropertyDefault kStaticTextQOV90Defaults[] = {{.key = "Text", .text = ""}};
const PropertyDefault kStaticTextRDefaults[] = {{.key = "TextColor", .fromModel = &DefaultFg},
                                                {.key = "x", .fromModel = &Value<0>},
                                                {.key = "y", .fromModel = &Value<0>}};

constexpr TextFieldVariant kStaticTextQOV90 = VariantOn(G::QOV90, kStaticTextFields, &DrawStaticText, -1);
// CheckText measures against this last number, so a text of 64 characters fits and one of 65 does
// not.
constexpr TextFieldVariant kStaticTextR700 = VariantOn(G::R700, kStaticTextFields, &DrawStaticText, 64);
constexpr TextFieldVariant kStaticTextR300 = VariantOn(G::R300, kStaticTextFields, &DrawStaticText, 64);

const CodecDescription kDGrStaticTextCodecQOV90_100 =
    QOV90Codec("GX", 35, kStaticTextRules, kStaticTextQOV90Defaults, kStaticTextQOV90);
// The terminal keeps a static text whole, not against a new one.
const CodecDescription kDGrStaticTextCodecR700V1{.base = &kDGrStaticTextCodecQOV90_100,
                                                 .readPolicy = ReadPolicy::StoreNonEmpty,
                                                 .sizePolicy = SizePolicy::Custom,
                                                 .size = &StaticTextSize,
                                                 .defaults = kStaticTextRDefaults,
                                                 .family = &kStaticTextR700};
// Takes everything but the variant from R700, the custom size function included; StaticTextSize
// therefore has to ask the model whether to count the colour.
const CodecDescription kDGrStaticTextCodecR300V1 = VariedCodec(kDGrStaticTextCodecR700V1, kStaticTextR300);

// ------------------------------------------------------------ digital text

void DrawDigitalText(const TextFieldCodec& codec, DBase& object) {
  const FieldView v(codec, object);
  const std::string off = Text(object, "TextOff"), on = Text(object, "TextOn");
  switch (codec.Generation()) {
    case G::QOV90:
      termC::TermDrawDigitalText(v.x, v.y, off.c_str(), on.c_str(), v.font, v.centred, v.frame);
      break;
    case G::R700:
      termB::TermDrawDigitalText(v.x, v.y, off.c_str(), on.c_str(), v.font, v.centred, v.frame, v.background,
                                 v.foreground);
      break;
    case G::R300:
      termA::TermDrawDigitalText(v.x, v.y, off.c_str(), on.c_str(), v.font, v.centred, v.frame);
      break;
  }
}

// TextOff is the earlier of the two texts in the record, although the rules below check TextOn
// first. Counting the rows by generation gives nine fields for QOV90, twelve for R700 and ten for
// R300, which gets the security level but no colours.
const TextFieldDesc kDigTextFields[] = {
    {.kind = F::X},
    {.kind = F::Y},
    {.kind = F::IO, .key = "IO", .amount = A::IORef},
    {.kind = F::Text, .key = "TextOff", .amount = A::TextLength, .bytes = 3},
    {.kind = F::Text, .key = "TextOn", .amount = A::TextLength, .bytes = 3},
    {.kind = F::Font, .key = "Font"},
    {.kind = F::Adjust, .key = "Adjust"},
    {.kind = F::Flag, .key = "Man"},
    {.kind = F::Short, .key = "Frame"},
    {.kind = F::Word, .key = "BgColor", .on = kOnR700, .amount = A::Color},
    {.kind = F::Word, .key = "TextColor", .on = kOnR700, .amount = A::Color},
    {.kind = F::Word, .key = "SecurityLevel", .on = kOnRSeries},
};

// ValidateObject returns one code and one failing property, so the order of the rows matters when
// several are bad. It differs between objects: here TextColor precedes BgColor, in the multiple
// choice it follows.
const PropertyRule kDigTextRules[] = {
    {.key = "IO", .check = ValueCheck::DigitalIO},
    {.key = "TextOn", .check = ValueCheck::Custom, .custom = &CheckText},
    {.key = "TextOff", .check = ValueCheck::Custom, .custom = &CheckText},
    kFrame,
    kTextColor,
    kBgColor,
    kSecurityLevel,
};
const PropertyDefault kDigTextQOV90Defaults[] = {{.key = "IO", .text = ""},
                                                 {.key = "TextOff", .text = ""},
                                                 {.key = "TextOn", .text = ""},
                                                 {.key = "Adjust", .fromModel = &Value<2>},
                                                 {.key = "Man", .fromModel = &Value<0>},
                                                 {.key = "Frame", .fromModel = &Value<0>}};
const PropertyDefault kDigTextR700Defaults[] = {{.key = "BgColor", .fromModel = &DefaultBg},
                                                {.key = "TextColor", .fromModel = &DefaultFg},
                                                {.key = "SecurityLevel", .fromModel = &Value<0>},
                                                {.key = "Frame", .fromModel = &Value<1>},
                                                {.key = "x", .fromModel = &Value<0>},
                                                {.key = "y", .fromModel = &Value<0>}};
// R700 sets the frame default to 1 where QOV90 has 0; this one-row list puts it back to 0 for
// R300. Digital text, multiple choice and ASCII field use it, while the R300 jump does without it
// and keeps 1.
const PropertyDefault kFrameNoneDefault[] = {{.key = "Frame", .fromModel = &Value<0>}};

constexpr TextFieldVariant kDigTextQOV90 = VariantOn(G::QOV90, kDigTextFields, &DrawDigitalText, 7);
constexpr TextFieldVariant kDigTextR700 = VariantOn(G::R700, kDigTextFields, &DrawDigitalText, 30);
constexpr TextFieldVariant kDigTextR300 = VariantOn(G::R300, kDigTextFields, &DrawDigitalText, 30);

const CodecDescription kDGrDigTextCodecQOV90_100 =
    QOV90Codec("DT", 27, kDigTextRules, kDigTextQOV90Defaults, kDigTextQOV90);
const CodecDescription kDGrDigTextCodecR700V1 =
    RSeriesCodec(kDGrDigTextCodecQOV90_100, kDigTextR700Defaults, kDigTextR700, true);
const CodecDescription kDGrDigTextCodecR300V1 = VariedCodec(kDGrDigTextCodecR700V1, kDigTextR300, kFrameNoneDefault);

// ------------------------------------------------------------ multiple choice

constexpr int kChoices = DGrMultipleChoice::kChoices;

// The preview of a choice list without texts.
constexpr const char* kNoChoiceText = "MULTX";

void DrawMultipleChoice(const TextFieldCodec& codec, DBase& object) {
  const FieldView v(codec, object);
  const size_t limit = static_cast<size_t>(codec.MaxTextLength());
  std::string texts[kChoices];
  bool any = false;
  for (int i = 0; i < kChoices; ++i) {
    // The preview applies the same length as CheckText: the QOV90 limit of 7 turns RUNNING FAST
    // into RUNNING.
    texts[i] = Text(object, "Text", i).substr(0, limit);
    any = any || !texts[i].empty();
  }
  // The placeholder goes into slot 0 only when all the texts are empty. A single text in slot 5 is
  // enough to keep it away, and slots 0 to 4 then stay blank.
  if (!any) texts[0] = kNoChoiceText;
  const char* pointers[kChoices];
  // Taken last, because changing a string can invalidate its c_str pointer, and the placeholder
  // may just have been assigned to slot 0.
  for (int i = 0; i < kChoices; ++i) pointers[i] = texts[i].c_str();
  switch (codec.Generation()) {
    case G::QOV90: {
      // Eight fields of 8 bytes, each ended within its field.
      char block[kChoices * 8] = {};
      // Choice 3 starts at byte 24; at most 7 bytes are copied, up to byte 30, and byte 31 keeps
      // the zero from the initialiser. strncpy adds no terminator to a text that fills its count,
      // so the 7 must stay below the field width of 8.
      for (int i = 0; i < kChoices; ++i) std::strncpy(block + 8 * i, pointers[i], 7);
      termC::TermDrawMultipleChoice(v.x, v.y, block, v.font, v.centred, v.frame);
      break;
    }
    case G::R700:
      termB::TermDrawMultipleChoice(v.x, v.y, pointers, v.font, v.centred, v.frame, v.background, v.foreground);
      break;
    case G::R300:
      termA::TermDrawMultipleChoice(v.x, v.y, pointers, v.font, v.centred, v.frame);
      break;
  }
}

#define JV_CHOICE_TEXT(i) \
  { .kind = F::Text, .key = "Text", .arrayIndex = i, .amount = A::TextLength, .bytes = 3 }
#define JV_CHOICE_MAN(i) \
  { .kind = F::Flag, .key = "Man", .arrayIndex = i }
// The eight texts come before the eight Man flags, so the text and flag of one choice are not
// adjacent in the record. The indexes are written out by hand: a change of kChoices needs new rows
// here and in the default list.
const TextFieldDesc kMultipleChoiceFields[] = {
    {.kind = F::X},
    {.kind = F::Y},
    {.kind = F::IO, .key = "IO", .amount = A::IORef},
    JV_CHOICE_TEXT(0),
    JV_CHOICE_TEXT(1),
    JV_CHOICE_TEXT(2),
    JV_CHOICE_TEXT(3),
    JV_CHOICE_TEXT(4),
    JV_CHOICE_TEXT(5),
    JV_CHOICE_TEXT(6),
    JV_CHOICE_TEXT(7),
    JV_CHOICE_MAN(0),
    JV_CHOICE_MAN(1),
    JV_CHOICE_MAN(2),
    JV_CHOICE_MAN(3),
    JV_CHOICE_MAN(4),
    JV_CHOICE_MAN(5),
    JV_CHOICE_MAN(6),
    JV_CHOICE_MAN(7),
    {.kind = F::Font, .key = "Font"},
    {.kind = F::Adjust, .key = "Adjust"},
    {.kind = F::Short, .key = "Frame"},
    {.kind = F::Word, .key = "BgColor", .on = kOnR700, .amount = A::Color},
    {.kind = F::Word, .key = "TextColor", .on = kOnR700, .amount = A::Color},
    {.kind = F::Word, .key = "SecurityLevel", .on = kOnRSeries},
};
#undef JV_CHOICE_TEXT
#undef JV_CHOICE_MAN

const PropertyRule kMultipleChoiceRules[] = {
    {.key = "IO", .check = ValueCheck::AnalogIO},
    kBgColor,
    kTextColor,
    kSecurityLevel,
    kFrame,
    {.key = "Text", .check = ValueCheck::Custom, .custom = &CheckText},
};
#define JV_CHOICE_DEFAULTS(i) \
  {.key = "Text", .text = "", .arrayIndex = i}, { .key = "Man", .fromModel = &Value<0>, .arrayIndex = i }
const PropertyDefault kMultipleChoiceQOV90Defaults[] = {{.key = "IO", .text = ""},
                                                        {.key = "Adjust", .fromModel = &Value<2>},
                                                        {.key = "Frame", .fromModel = &Value<0>},
                                                        JV_CHOICE_DEFAULTS(0),
                                                        JV_CHOICE_DEFAULTS(1),
                                                        JV_CHOICE_DEFAULTS(2),
                                                        JV_CHOICE_DEFAULTS(3),
                                                        JV_CHOICE_DEFAULTS(4),
                                                        JV_CHOICE_DEFAULTS(5),
                                                        JV_CHOICE_DEFAULTS(6),
                                                        JV_CHOICE_DEFAULTS(7)};
#undef JV_CHOICE_DEFAULTS
const PropertyDefault kMultipleChoiceR700Defaults[] = {{.key = "x", .fromModel = &Value<0>},
                                                       {.key = "y", .fromModel = &Value<0>},
                                                       {.key = "Adjust", .fromModel = &Value<3>},
                                                       {.key = "Frame", .fromModel = &Value<1>},
                                                       {.key = "BgColor", .fromModel = &DefaultBg},
                                                       {.key = "TextColor", .fromModel = &DefaultFg},
                                                       {.key = "SecurityLevel", .fromModel = &Value<0>}};

constexpr TextFieldVariant kMultipleChoiceQOV90 = VariantOn(G::QOV90, kMultipleChoiceFields, &DrawMultipleChoice, 7);
constexpr TextFieldVariant kMultipleChoiceR700 = VariantOn(G::R700, kMultipleChoiceFields, &DrawMultipleChoice, 30);
constexpr TextFieldVariant kMultipleChoiceR300 = VariantOn(G::R300, kMultipleChoiceFields, &DrawMultipleChoice, 30);

const CodecDescription kDGrMultipleChoiceCodecQOV90_100 =
    QOV90Codec("ML", 82, kMultipleChoiceRules, kMultipleChoiceQOV90Defaults, kMultipleChoiceQOV90);
// The R series goes by the code "GM" instead of "ML"; R300 takes it over from this description as
// its base.
const CodecDescription kDGrMultipleChoiceCodecR700V1 =
    RSeriesCodec(kDGrMultipleChoiceCodecQOV90_100, kMultipleChoiceR700Defaults, kMultipleChoiceR700, false, "GM");
const CodecDescription kDGrMultipleChoiceCodecR300V1 =
    VariedCodec(kDGrMultipleChoiceCodecR700V1, kMultipleChoiceR300, kFrameNoneDefault);

// ------------------------------------------------------------ ASCII field

// The kind of an unsigned 16-bit word in a driver's datatype table.
constexpr int16_t kUnsignedWordKind = 3;

// First comes the ordinary analogue check, then the datatype, which has to be an unsigned word.
// The second part can object only when everything it needs is at hand: an empty address, a
// terminal that does not check datatypes, no current driver, an address the driver cannot split or
// missing datatype information each end in 0. A rejected kind gives 1011.
int CheckAsciiIO(const RecordCodec& codec, const Property& probe) {
  auto* io = dynamic_cast<const IOProperty*>(&probe);
  if (!io) return 0;
  if (int code = CodecCheckAnalogIO(codec, *io)) return code;
  if (io->IsEmpty() || !codec.GetOwner().ChecksIODatatype()) return 0;
  DPLCDriver* driver = GetCurrentDriver();
  if (!driver) return 0;
  std::string base;
  int32_t datatype = 0;
  int16_t index = 0;
  if (!driver->SplitIO(io->GetAddress(), base, datatype, index)) return 0;
  int16_t kind = 0, isSigned = 0, width = 0, decimals = 0;
  double minimum = 0, maximum = 0, low = 0, high = 0, factor = 0, offset = 0;
  // A driver without datatype information has nothing against the address.
  if (!driver->GetDatatypeInfo(datatype, kind, isSigned, minimum, maximum, low, high, factor, offset, width, decimals))
    return 0;
  return kind == kUnsignedWordKind ? 0 : 1011;
}

// The upper limit is 45 on QOV90 and 62 on the others, or 80 there when the screen is at least 640
// wide. So on the R series 70 passes at 640 but gives 1004 at 320, and 81 gives 1004 at either
// width. A terminal without screen information counts as narrow.
int CheckAsciiPositions(const RecordCodec& codec, const Property& probe) {
  const int64_t n = PropertyNumber(probe);
  if (n < 1) return 1003;
  if (Codec(codec).Generation() == G::QOV90) return n > 45 ? 1004 : 0;
  if (n <= 62) return 0;
  TerminalScreenInfo* screen = codec.GetOwner().GetScreenInfo();
  const bool wide = screen && screen->GetWidth() >= 640;
  return wide && n <= 80 ? 0 : 1004;
}

// The ASCII field's string must end on an address the driver accepts.
class AsciiCodec : public TextFieldCodec {
 public:
  using TextFieldCodec::TextFieldCodec;
  // The rules look at the start address; this adds the end of the string. Code 1001 from the base
  // does not end the validation, and if the last address is then accepted the result is 0, not
  // 1001. An empty IO skips the address part. On failure the IO property is reported, if the
  // caller passed a place for it.
  int ValidateObject(DBase& object, Property** failing) const override {
    if (int code = TextFieldCodec::ValidateObject(object, failing); code != 0 && code != 1001) return code;
    auto* io = dynamic_cast<IOProperty*>(FindObjectProperty(object, "IO"));
    if (!io || io->IsEmpty()) return 0;
    const int64_t positions = Number(object, "Positions");
    // Two characters share a word and the start address already holds the first pair, so this is
    // the distance to the last word: 8 positions give 3, 9 give 4, and 1 gives 0. The max keeps a
    // negative count from turning into a step backwards.
    const int32_t words = static_cast<int32_t>(std::max<int64_t>(positions - 1, 0) / 2);
    DPLCDriver* driver = GetCurrentDriver();
    std::string last;
    // The tests run left to right, because last means something only after AddIO has succeeded. A
    // missing driver fails here with 1065, whereas CheckAsciiIO lets it pass.
    if (!driver || !driver->AddIO(io->GetAddress(), words, last) || last.empty() ||
        CheckIOReference(IOProperty(props::kIO, last)) != 0) {
      if (failing) *failing = io;
      return 1065;
    }
    return 0;
  }
};

void DrawAscii(const TextFieldCodec& codec, DBase& object) {
  const FieldView v(codec, object);
  const int positions = static_cast<int>(Number(object, "Positions"));
  switch (codec.Generation()) {
    case G::QOV90:
      termC::TermDrawAscii(v.x, v.y, v.font, positions, v.centred, v.frame);
      break;
    case G::R700:
      termB::TermDrawAscii(v.x, v.y, v.font, positions, v.centred, v.frame, v.background, v.foreground);
      break;
    case G::R300:
      termA::TermDrawAscii(v.x, v.y, v.font, positions, v.centred, v.frame);
      break;
  }
}

const TextFieldDesc kAsciiFields[] = {
    {.kind = F::X},
    {.kind = F::Y},
    {.kind = F::IO, .key = "IO", .amount = A::IORef},
    {.kind = F::Short, .key = "Positions"},
    {.kind = F::Flag, .key = "Man"},
    {.kind = F::Adjust, .key = "Adjust"},
    {.kind = F::Font, .key = "Font"},
    {.kind = F::Short, .key = "Frame"},
    {.kind = F::Word, .key = "BgColor", .on = kOnR700, .amount = A::Color},
    {.kind = F::Word, .key = "TextColor", .on = kOnR700, .amount = A::Color},
    {.kind = F::Word, .key = "SecurityLevel", .on = kOnRSeries},
};

// Frame has its own row instead of kFrame, because for this object validate-all has to pass it
// over.
const PropertyRule kAsciiRules[] = {
    {.key = "IO", .check = ValueCheck::Custom, .custom = &CheckAsciiIO},
    {.key = "Positions", .check = ValueCheck::Custom, .custom = &CheckAsciiPositions},
    kBgColor,
    kTextColor,
    kSecurityLevel,
    {.key = "Frame", .check = ValueCheck::FrameType, .inValidateAll = false},
};
const PropertyDefault kAsciiQOV90Defaults[] = {{.key = "IO", .text = ""},
                                               {.key = "Positions", .fromModel = &Value<8>},
                                               {.key = "Adjust", .fromModel = &Value<2>},
                                               {.key = "Man", .fromModel = &Value<0>},
                                               {.key = "Frame", .fromModel = &Value<0>}};
const PropertyDefault kAsciiR700Defaults[] = {{.key = "Man", .fromModel = &Value<0>},
                                              {.key = "Frame", .fromModel = &Value<1>},
                                              {.key = "BgColor", .fromModel = &DefaultBg},
                                              {.key = "TextColor", .fromModel = &DefaultFg},
                                              {.key = "SecurityLevel", .fromModel = &Value<0>}};

constexpr TextFieldVariant kAsciiQOV90 = VariantOn(G::QOV90, kAsciiFields, &DrawAscii);
constexpr TextFieldVariant kAsciiR700 = VariantOn(G::R700, kAsciiFields, &DrawAscii);
constexpr TextFieldVariant kAsciiR300 = VariantOn(G::R300, kAsciiFields, &DrawAscii);

const CodecDescription kDGrAsciiCodecQOV90_100 = QOV90Codec("AS", 12, kAsciiRules, kAsciiQOV90Defaults, kAsciiQOV90);
const CodecDescription kDGrAsciiCodecR700V1 = RSeriesCodec(kDGrAsciiCodecQOV90_100, kAsciiR700Defaults, kAsciiR700, false);
const CodecDescription kDGrAsciiCodecR300V1 = VariedCodec(kDGrAsciiCodecR700V1, kAsciiR300, kFrameNoneDefault);

// ------------------------------------------------------------ jump

struct JumpLimit {
  GraphicGeneration generation;
  int maxPositions;
};
// One row per generation; a generation without a row would have no upper limit in
// CheckJumpPositions.
constexpr JumpLimit kJumpLimits[] = {{G::QOV90, 18}, {G::R700, 30}, {G::R300, 46}};

// The limits are inclusive: 18 passes on QOV90 and 19 does not. A count of 40 gives 1004 on R700
// but passes on R300, whose limit is 46. Zero has the code 1018 here, not the 1003 of the ASCII
// field.
int CheckJumpPositions(const RecordCodec& codec, const Property& probe) {
  const int64_t n = PropertyNumber(probe);
  for (const JumpLimit& limit : kJumpLimits)
    if (limit.generation == Codec(codec).Generation() && n > limit.maxPositions) return 1004;
  return n == 0 ? 1018 : 0;
}

// The text an R-series jump shows.
constexpr size_t kJumpShownLength = 49;
constexpr const char* kEmptyJumpText = "jump";

// Answers the question of block number digits with the same number for every generation, since the
// three jump families all use this class.
class JumpCodec : public TextFieldCodec, public JumpRules {
 public:
  using TextFieldCodec::TextFieldCodec;
  int GetMaxBlockNoDigits() const override { return DGrJump::kDefaultBlockNoDigits; }
};

void DrawJump(const TextFieldCodec& codec, DBase& object) {
  const FieldView v(codec, object);
  const int positions = static_cast<int>(Number(object, "Positions"));
  std::string text = Text(object, "Text");
  // QOV90 gets the text untouched, even when it is empty. The other two get "jump" for an empty
  // text and otherwise the first 49 characters; the cut is for the preview and leaves the property
  // alone.
  if (codec.Generation() != G::QOV90) text = text.empty() ? kEmptyJumpText : text.substr(0, kJumpShownLength);
  switch (codec.Generation()) {
    case G::QOV90:
      termC::TermDrawJump(v.x, v.y, v.font, positions, v.centred, text.c_str(), v.frame);
      break;
    case G::R700:
      termB::TermDrawJump(v.x, v.y, v.font, positions, v.centred, text.c_str(), v.frame, v.background, v.foreground);
      break;
    case G::R300:
      termA::TermDrawJump(v.x, v.y, v.font, positions, v.centred, text.c_str(), v.frame);
      break;
  }
}

// The constant after the block number exists in QOV90 records alone, so from there on the R-series
// fields sit one place earlier. No generation has a security level here, unlike the R series in
// the digital, choice and ASCII tables.
const TextFieldDesc kJumpFields[] = {
    {.kind = F::X},
    {.kind = F::Y},
    {.kind = F::Short, .key = "BlockNo", .bytes = 3},
    {.kind = F::Constant, .on = kOnQOV90, .value = 1},
    {.kind = F::Font, .key = "Font"},
    {.kind = F::Short, .key = "Positions"},
    {.kind = F::Adjust, .key = "Adjust"},
    {.kind = F::Text, .key = "Text", .amount = A::TextLength, .bytes = 3},
    {.kind = F::Short, .key = "Frame"},
    {.kind = F::Word, .key = "BgColor", .on = kOnR700, .amount = A::Color},
    {.kind = F::Word, .key = "TextColor", .on = kOnR700, .amount = A::Color},
};

const PropertyRule kJumpRules[] = {
    {.key = "Positions", .check = ValueCheck::Custom, .custom = &CheckJumpPositions},
    kFrame,
    kBgColor,
    kTextColor,
};
const PropertyDefault kJumpQOV90Defaults[] = {{.key = "BlockNo", .fromModel = &Value<0>},
                                              {.key = "Positions", .fromModel = &Value<10>},
                                              {.key = "Adjust", .fromModel = &Value<3>},
                                              {.key = "Frame", .fromModel = &Value<1>},
                                              {.key = "Text", .text = ""}};
const PropertyDefault kJumpRDefaults[] = {{.key = "BgColor", .fromModel = &DefaultBg},
                                          {.key = "TextColor", .fromModel = &DefaultFg}};

constexpr TextFieldVariant kJumpQOV90 = VariantOn(G::QOV90, kJumpFields, &DrawJump);
constexpr TextFieldVariant kJumpR700 = VariantOn(G::R700, kJumpFields, &DrawJump);
constexpr TextFieldVariant kJumpR300 = VariantOn(G::R300, kJumpFields, &DrawJump);

const CodecDescription kDGrJumpCodecQOV90_100 = QOV90Codec("JM", 30, kJumpRules, kJumpQOV90Defaults, kJumpQOV90);
const CodecDescription kDGrJumpCodecR700V1 = RSeriesCodec(kDGrJumpCodecQOV90_100, kJumpRDefaults, kJumpR700, false);
const CodecDescription kDGrJumpCodecR300V1 = VariedCodec(kDGrJumpCodecR700V1, kJumpR300);

// D is a reference parameter, so each description must be an object with static storage, and each
// gets its own maker function. C falls back to TextFieldCodec without complaint: an ASCII or jump
// row that leaves it out would compile but lose the address check or the block number digits.
template <const CodecDescription& D, class C = TextFieldCodec>
constexpr BuiltCodecFamily Family(const char* name) {
  return {name, &MakeDescribedCodec<D, C>};
}

// The template argument picks the description and the string is the name it is listed under, so a
// renamed description needs both changed together.
constexpr BuiltCodecFamily kFamilies[] = {
    Family<kDGrStaticTextCodecQOV90_100>("DGrStaticTextCodecQOV90_100"),
    Family<kDGrStaticTextCodecR700V1>("DGrStaticTextCodecR700V1"),
    Family<kDGrStaticTextCodecR300V1>("DGrStaticTextCodecR300V1"),
    Family<kDGrDigTextCodecQOV90_100>("DGrDigTextCodecQOV90_100"),
    Family<kDGrDigTextCodecR700V1>("DGrDigTextCodecR700V1"),
    Family<kDGrDigTextCodecR300V1>("DGrDigTextCodecR300V1"),
    Family<kDGrMultipleChoiceCodecQOV90_100>("DGrMultipleChoiceCodecQOV90_100"),
    Family<kDGrMultipleChoiceCodecR700V1>("DGrMultipleChoiceCodecR700V1"),
    Family<kDGrMultipleChoiceCodecR300V1>("DGrMultipleChoiceCodecR300V1"),
    Family<kDGrAsciiCodecQOV90_100, AsciiCodec>("DGrAsciiCodecQOV90_100"),
    Family<kDGrAsciiCodecR700V1, AsciiCodec>("DGrAsciiCodecR700V1"),
    Family<kDGrAsciiCodecR300V1, AsciiCodec>("DGrAsciiCodecR300V1"),
    Family<kDGrJumpCodecQOV90_100, JumpCodec>("DGrJumpCodecQOV90_100"),
    Family<kDGrJumpCodecR700V1, JumpCodec>("DGrJumpCodecR700V1"),
    Family<kDGrJumpCodecR300V1, JumpCodec>("DGrJumpCodecR300V1"),
};

}  // namespace

// The span points into the static table above, so it stays valid for the whole run and needs no
// release.
std::span<const BuiltCodecFamily> TextFieldObjectFamilies() { return kFamilies; }
