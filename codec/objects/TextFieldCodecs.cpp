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

int DefaultBg(const TerminalModel& m) { return m.GetDefaultBgColor(); }
int DefaultFg(const TerminalModel& m) { return m.GetDefaultFgColor(); }

const TextFieldCodec& Codec(const RecordCodec& codec) { return static_cast<const TextFieldCodec&>(codec); }

// The texts of the class: at most the variant's length, printable.
int CheckText(const RecordCodec& codec, const Property& text) {
  return CheckShortText(text.GetText(), Codec(codec).MaxTextLength());
}

// The rules every text field shares, in the places each validate-all gives
// them.
constexpr PropertyRule kTextColor{.key = "TextColor", .usage = Usage::If, .usedIf = &TerminalHasColors,
                                  .check = ValueCheck::Color};
constexpr PropertyRule kBgColor{.key = "BgColor", .usage = Usage::If, .usedIf = &TerminalHasColors,
                                .check = ValueCheck::Color};
constexpr PropertyRule kSecurityLevel{.key = "SecurityLevel", .usage = Usage::If,
                                      .usedIf = &TerminalHasSecurityLevels, .check = ValueCheck::SecurityLevel};
constexpr PropertyRule kFrame{.key = "Frame", .check = ValueCheck::FrameType};

// ------------------------------------------------------------ static text

int CheckStaticText(const RecordCodec& codec, const Property& text) {
  if (text.GetText().empty()) return 1037;
  return CheckText(codec, text);
}

// The terminal keeps a static text whole, not against a new one.
int StaticTextSize(const RecordCodec& codec, const DBase& object) {
  const TerminalModel& m = codec.GetOwner();
  return 4 * m.GetCoordSize() + 3 + (m.HasColors() ? 1 : 0) + static_cast<int>(Text(object, "Text").size()) + 2 +
         m.GetObjectTypeSize() + m.GetObjectHeaderSize();
}

void DrawStaticText(const TextFieldCodec& codec, DBase& object) {
  const FieldView v(codec, object);
  const std::string text = Text(object, "Text");
  switch (codec.Generation()) {
    case G::QOV90: termC::TermDrawString(v.x, v.y, text.c_str(), v.font); break;
    case G::R700:
      termB::TermDrawString(v.x, v.y, text.c_str(), v.font, kNoBackground, static_cast<int>(Number(object, "TextColor")));
      break;
    case G::R300: termA::TermDrawString(v.x, v.y, text.c_str(), v.font); break;
  }
}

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
const PropertyDefault kStaticTextRDefaults[] = {
    {.key = "TextColor", .fromModel = &DefaultFg}, {.key = "x", .fromModel = &Value<0>}, {.key = "y", .fromModel = &Value<0>}};

constexpr TextFieldVariant kStaticTextQOV90{
    .generation = G::QOV90, .fields = kStaticTextFields, .maxTextLength = -1, .draw = &DrawStaticText};
constexpr TextFieldVariant kStaticTextR700{
    .generation = G::R700, .fields = kStaticTextFields, .maxTextLength = 64, .defaultFont = 1, .draw = &DrawStaticText};
constexpr TextFieldVariant kStaticTextR300{
    .generation = G::R300, .fields = kStaticTextFields, .maxTextLength = 64, .defaultFont = 1, .draw = &DrawStaticText};

const CodecDescription kDGrStaticTextCodecQOV90_100{.code = "GX",
                                                    .readPolicy = ReadPolicy::StoreEveryField,
                                                    .sizeBytes = 35,
                                                    .rules = kStaticTextRules,
                                                    .defaults = kStaticTextQOV90Defaults,
                                                    .family = &kStaticTextQOV90};
const CodecDescription kDGrStaticTextCodecR700V1{.base = &kDGrStaticTextCodecQOV90_100,
                                                 .readPolicy = ReadPolicy::StoreNonEmpty,
                                                 .sizePolicy = SizePolicy::Custom,
                                                 .size = &StaticTextSize,
                                                 .defaults = kStaticTextRDefaults,
                                                 .family = &kStaticTextR700};
const CodecDescription kDGrStaticTextCodecR300V1{.base = &kDGrStaticTextCodecR700V1, .family = &kStaticTextR300};

// ------------------------------------------------------------ digital text

void DrawDigitalText(const TextFieldCodec& codec, DBase& object) {
  const FieldView v(codec, object);
  const std::string off = Text(object, "TextOff"), on = Text(object, "TextOn");
  switch (codec.Generation()) {
    case G::QOV90: termC::TermDrawDigitalText(v.x, v.y, off.c_str(), on.c_str(), v.font, v.centred, v.frame); break;
    case G::R700:
      termB::TermDrawDigitalText(v.x, v.y, off.c_str(), on.c_str(), v.font, v.centred, v.frame, v.background,
                                 v.foreground);
      break;
    case G::R300: termA::TermDrawDigitalText(v.x, v.y, off.c_str(), on.c_str(), v.font, v.centred, v.frame); break;
  }
}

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

const PropertyRule kDigTextRules[] = {
    {.key = "IO", .check = ValueCheck::DigitalIO},
    {.key = "TextOn", .check = ValueCheck::Custom, .custom = &CheckText},
    {.key = "TextOff", .check = ValueCheck::Custom, .custom = &CheckText},
    kFrame,
    kTextColor,
    kBgColor,
    kSecurityLevel,
};
const PropertyDefault kDigTextQOV90Defaults[] = {
    {.key = "IO", .text = ""},   {.key = "TextOff", .text = ""}, {.key = "TextOn", .text = ""},
    {.key = "Adjust", .fromModel = &Value<2>}, {.key = "Man", .fromModel = &Value<0>},    {.key = "Frame", .fromModel = &Value<0>}};
const PropertyDefault kDigTextR700Defaults[] = {
    {.key = "BgColor", .fromModel = &DefaultBg}, {.key = "TextColor", .fromModel = &DefaultFg},
    {.key = "SecurityLevel", .fromModel = &Value<0>},       {.key = "Frame", .fromModel = &Value<1>},
    {.key = "x", .fromModel = &Value<0>},                   {.key = "y", .fromModel = &Value<0>}};
const PropertyDefault kFrameNoneDefault[] = {{.key = "Frame", .fromModel = &Value<0>}};

constexpr TextFieldVariant kDigTextQOV90{
    .generation = G::QOV90, .fields = kDigTextFields, .maxTextLength = 7, .draw = &DrawDigitalText};
constexpr TextFieldVariant kDigTextR700{
    .generation = G::R700, .fields = kDigTextFields, .maxTextLength = 30, .defaultFont = 1, .draw = &DrawDigitalText};
constexpr TextFieldVariant kDigTextR300{
    .generation = G::R300, .fields = kDigTextFields, .maxTextLength = 30, .defaultFont = 1, .draw = &DrawDigitalText};

const CodecDescription kDGrDigTextCodecQOV90_100{.code = "DT",
                                                 .readPolicy = ReadPolicy::StoreEveryField,
                                                 .sizeBytes = 27,
                                                 .rules = kDigTextRules,
                                                 .defaults = kDigTextQOV90Defaults,
                                                 .family = &kDigTextQOV90};
const CodecDescription kDGrDigTextCodecR700V1{.base = &kDGrDigTextCodecQOV90_100,
                                              .readPolicy = ReadPolicy::StoreNonEmpty,
                                              .defaultsBeforeRead = 1,
                                              .sizePolicy = SizePolicy::Sparse,
                                              .defaults = kDigTextR700Defaults,
                                              .family = &kDigTextR700};
const CodecDescription kDGrDigTextCodecR300V1{
    .base = &kDGrDigTextCodecR700V1, .defaults = kFrameNoneDefault, .family = &kDigTextR300};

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
    texts[i] = Text(object, "Text", i).substr(0, limit);
    any = any || !texts[i].empty();
  }
  if (!any) texts[0] = kNoChoiceText;
  const char* pointers[kChoices];
  for (int i = 0; i < kChoices; ++i) pointers[i] = texts[i].c_str();
  switch (codec.Generation()) {
    case G::QOV90: {
      // Eight fields of 8 bytes, each ended within its field.
      char block[kChoices * 8] = {};
      for (int i = 0; i < kChoices; ++i) std::strncpy(block + 8 * i, pointers[i], 7);
      termC::TermDrawMultipleChoice(v.x, v.y, block, v.font, v.centred, v.frame);
      break;
    }
    case G::R700:
      termB::TermDrawMultipleChoice(v.x, v.y, pointers, v.font, v.centred, v.frame, v.background, v.foreground);
      break;
    case G::R300: termA::TermDrawMultipleChoice(v.x, v.y, pointers, v.font, v.centred, v.frame); break;
  }
}

#define JV_CHOICE_TEXT(i) {.kind = F::Text, .key = "Text", .arrayIndex = i, .amount = A::TextLength, .bytes = 3}
#define JV_CHOICE_MAN(i) {.kind = F::Flag, .key = "Man", .arrayIndex = i}
const TextFieldDesc kMultipleChoiceFields[] = {
    {.kind = F::X},
    {.kind = F::Y},
    {.kind = F::IO, .key = "IO", .amount = A::IORef},
    JV_CHOICE_TEXT(0), JV_CHOICE_TEXT(1), JV_CHOICE_TEXT(2), JV_CHOICE_TEXT(3),
    JV_CHOICE_TEXT(4), JV_CHOICE_TEXT(5), JV_CHOICE_TEXT(6), JV_CHOICE_TEXT(7),
    JV_CHOICE_MAN(0),  JV_CHOICE_MAN(1),  JV_CHOICE_MAN(2),  JV_CHOICE_MAN(3),
    JV_CHOICE_MAN(4),  JV_CHOICE_MAN(5),  JV_CHOICE_MAN(6),  JV_CHOICE_MAN(7),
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
#define JV_CHOICE_DEFAULTS(i) {.key = "Text", .text = "", .arrayIndex = i}, {.key = "Man", .fromModel = &Value<0>, .arrayIndex = i}
const PropertyDefault kMultipleChoiceQOV90Defaults[] = {
    {.key = "IO", .text = ""}, {.key = "Adjust", .fromModel = &Value<2>}, {.key = "Frame", .fromModel = &Value<0>},
    JV_CHOICE_DEFAULTS(0),     JV_CHOICE_DEFAULTS(1),          JV_CHOICE_DEFAULTS(2),
    JV_CHOICE_DEFAULTS(3),     JV_CHOICE_DEFAULTS(4),          JV_CHOICE_DEFAULTS(5),
    JV_CHOICE_DEFAULTS(6),     JV_CHOICE_DEFAULTS(7)};
#undef JV_CHOICE_DEFAULTS
const PropertyDefault kMultipleChoiceR700Defaults[] = {
    {.key = "x", .fromModel = &Value<0>},          {.key = "y", .fromModel = &Value<0>},
    {.key = "Adjust", .fromModel = &Value<3>},     {.key = "Frame", .fromModel = &Value<1>},
    {.key = "BgColor", .fromModel = &DefaultBg}, {.key = "TextColor", .fromModel = &DefaultFg},
    {.key = "SecurityLevel", .fromModel = &Value<0>}};

constexpr TextFieldVariant kMultipleChoiceQOV90{
    .generation = G::QOV90, .fields = kMultipleChoiceFields, .maxTextLength = 7, .draw = &DrawMultipleChoice};
constexpr TextFieldVariant kMultipleChoiceR700{.generation = G::R700, .fields = kMultipleChoiceFields,
                                               .maxTextLength = 30, .defaultFont = 1, .draw = &DrawMultipleChoice};
constexpr TextFieldVariant kMultipleChoiceR300{.generation = G::R300, .fields = kMultipleChoiceFields,
                                               .maxTextLength = 30, .defaultFont = 1, .draw = &DrawMultipleChoice};

const CodecDescription kDGrMultipleChoiceCodecQOV90_100{.code = "ML",
                                                        .readPolicy = ReadPolicy::StoreEveryField,
                                                        .sizeBytes = 82,
                                                        .rules = kMultipleChoiceRules,
                                                        .defaults = kMultipleChoiceQOV90Defaults,
                                                        .family = &kMultipleChoiceQOV90};
const CodecDescription kDGrMultipleChoiceCodecR700V1{.base = &kDGrMultipleChoiceCodecQOV90_100,
                                                     .code = "GM",
                                                     .readPolicy = ReadPolicy::StoreNonEmpty,
                                                     .sizePolicy = SizePolicy::Sparse,
                                                     .defaults = kMultipleChoiceR700Defaults,
                                                     .family = &kMultipleChoiceR700};
const CodecDescription kDGrMultipleChoiceCodecR300V1{
    .base = &kDGrMultipleChoiceCodecR700V1, .defaults = kFrameNoneDefault, .family = &kMultipleChoiceR300};

// ------------------------------------------------------------ ASCII field

// The kind of an unsigned 16-bit word in a driver's datatype table.
constexpr int16_t kUnsignedWordKind = 3;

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
  if (!driver->GetDatatypeInfo(datatype, kind, isSigned, minimum, maximum, low, high, factor, offset, width,
                               decimals))
    return 0;
  return kind == kUnsignedWordKind ? 0 : 1011;
}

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
  int ValidateObject(DBase& object, Property** failing) const override {
    if (int code = TextFieldCodec::ValidateObject(object, failing); code != 0 && code != 1001) return code;
    auto* io = dynamic_cast<IOProperty*>(FindObjectProperty(object, "IO"));
    if (!io || io->IsEmpty()) return 0;
    const int64_t positions = Number(object, "Positions");
    const int32_t words = static_cast<int32_t>(std::max<int64_t>(positions - 1, 0) / 2);
    DPLCDriver* driver = GetCurrentDriver();
    std::string last;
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
    case G::QOV90: termC::TermDrawAscii(v.x, v.y, v.font, positions, v.centred, v.frame); break;
    case G::R700:
      termB::TermDrawAscii(v.x, v.y, v.font, positions, v.centred, v.frame, v.background, v.foreground);
      break;
    case G::R300: termA::TermDrawAscii(v.x, v.y, v.font, positions, v.centred, v.frame); break;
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
const PropertyDefault kAsciiR700Defaults[] = {
    {.key = "Man", .fromModel = &Value<0>}, {.key = "Frame", .fromModel = &Value<1>}, {.key = "BgColor", .fromModel = &DefaultBg},
    {.key = "TextColor", .fromModel = &DefaultFg}, {.key = "SecurityLevel", .fromModel = &Value<0>}};

constexpr TextFieldVariant kAsciiQOV90{.generation = G::QOV90, .fields = kAsciiFields, .draw = &DrawAscii};
constexpr TextFieldVariant kAsciiR700{
    .generation = G::R700, .fields = kAsciiFields, .defaultFont = 1, .draw = &DrawAscii};
constexpr TextFieldVariant kAsciiR300{
    .generation = G::R300, .fields = kAsciiFields, .defaultFont = 1, .draw = &DrawAscii};

const CodecDescription kDGrAsciiCodecQOV90_100{.code = "AS",
                                               .readPolicy = ReadPolicy::StoreEveryField,
                                               .sizeBytes = 12,
                                               .rules = kAsciiRules,
                                               .defaults = kAsciiQOV90Defaults,
                                               .family = &kAsciiQOV90};
const CodecDescription kDGrAsciiCodecR700V1{.base = &kDGrAsciiCodecQOV90_100,
                                            .readPolicy = ReadPolicy::StoreNonEmpty,
                                            .sizePolicy = SizePolicy::Sparse,
                                            .defaults = kAsciiR700Defaults,
                                            .family = &kAsciiR700};
const CodecDescription kDGrAsciiCodecR300V1{
    .base = &kDGrAsciiCodecR700V1, .defaults = kFrameNoneDefault, .family = &kAsciiR300};

// ------------------------------------------------------------ jump

struct JumpLimit {
  GraphicGeneration generation;
  int maxPositions;
};
constexpr JumpLimit kJumpLimits[] = {{G::QOV90, 18}, {G::R700, 30}, {G::R300, 46}};

int CheckJumpPositions(const RecordCodec& codec, const Property& probe) {
  const int64_t n = PropertyNumber(probe);
  for (const JumpLimit& limit : kJumpLimits)
    if (limit.generation == Codec(codec).Generation() && n > limit.maxPositions) return 1004;
  return n == 0 ? 1018 : 0;
}

// The text an R-series jump shows.
constexpr size_t kJumpShownLength = 49;
constexpr const char* kEmptyJumpText = "jump";

class JumpCodec : public TextFieldCodec, public JumpRules {
 public:
  using TextFieldCodec::TextFieldCodec;
  int GetMaxBlockNoDigits() const override { return DGrJump::kDefaultBlockNoDigits; }
};

void DrawJump(const TextFieldCodec& codec, DBase& object) {
  const FieldView v(codec, object);
  const int positions = static_cast<int>(Number(object, "Positions"));
  std::string text = Text(object, "Text");
  if (codec.Generation() != G::QOV90) text = text.empty() ? kEmptyJumpText : text.substr(0, kJumpShownLength);
  switch (codec.Generation()) {
    case G::QOV90: termC::TermDrawJump(v.x, v.y, v.font, positions, v.centred, text.c_str(), v.frame); break;
    case G::R700:
      termB::TermDrawJump(v.x, v.y, v.font, positions, v.centred, text.c_str(), v.frame, v.background,
                          v.foreground);
      break;
    case G::R300: termA::TermDrawJump(v.x, v.y, v.font, positions, v.centred, text.c_str(), v.frame); break;
  }
}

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

constexpr TextFieldVariant kJumpQOV90{.generation = G::QOV90, .fields = kJumpFields, .draw = &DrawJump};
constexpr TextFieldVariant kJumpR700{.generation = G::R700, .fields = kJumpFields, .defaultFont = 1, .draw = &DrawJump};
constexpr TextFieldVariant kJumpR300{.generation = G::R300, .fields = kJumpFields, .defaultFont = 1, .draw = &DrawJump};

const CodecDescription kDGrJumpCodecQOV90_100{.code = "JM",
                                              .readPolicy = ReadPolicy::StoreEveryField,
                                              .sizeBytes = 30,
                                              .rules = kJumpRules,
                                              .defaults = kJumpQOV90Defaults,
                                              .family = &kJumpQOV90};
const CodecDescription kDGrJumpCodecR700V1{.base = &kDGrJumpCodecQOV90_100,
                                           .readPolicy = ReadPolicy::StoreNonEmpty,
                                           .sizePolicy = SizePolicy::Sparse,
                                           .defaults = kJumpRDefaults,
                                           .family = &kJumpR700};
const CodecDescription kDGrJumpCodecR300V1{.base = &kDGrJumpCodecR700V1, .family = &kJumpR300};

template <const CodecDescription& D, class C = TextFieldCodec>
constexpr BuiltCodecFamily Family(const char* name) {
  return {name, &MakeDescribedCodec<D, C>};
}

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

std::span<const BuiltCodecFamily> TextFieldObjectFamilies() { return kFamilies; }
