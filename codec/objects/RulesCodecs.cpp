// The codecs that never write a record: the property rules of the shape base
// (pattern and foreground colour) and of the font base of instruments, and
// the placeholder of a setup type id that has no class.

#include "codec/framework/CodecBases.h"
#include "codec/objects/ControlCodecs.h"
#include "terminal/models/TerminalModel.h"

namespace {

// Supplies rule tables and descriptions for codecs that need no code of their own, so each one is
// a ready-made framework class plus data. A name in the family table leads to a maker function,
// which binds the class to its description; the framework then calls the three small functions
// here through the rule rows. WithColors decides at run time whether a colour counts, Valid
// accepts whatever it is given, and NoTest answers 1001.
bool WithColors(const RecordCodec& codec, const Property&) { return codec.GetOwner().HasColors(); }
int Valid(const RecordCodec&, const Property&) { return 0; }
int NoTest(const RecordCodec&, const Property&) { return 1001; }

// clang-format off
const PropertyRule kPrimitiveQOV90Rules[] = {
    {.key = "Pattern", .check = ValueCheck::Custom, .custom = &Valid},
    {.key = "FgColor", .usage = Usage::Never, .check = ValueCheck::Custom, .custom = &NoTest},
};
// Reverses the QOV 90 rows: here the pattern is never used, while the colour is used and checked
// if the model has colours.
const PropertyRule kPrimitiveR700Rules[] = {
    {.key = "Pattern", .usage = Usage::Never, .check = ValueCheck::Custom, .custom = &NoTest},
    {.key = "FgColor", .usage = Usage::If, .usedIf = &WithColors, .check = ValueCheck::Color},
};
// Takes the pattern row of QOV 90 and the colour row of R700, so both properties can count on one
// model.
const PropertyRule kPrimitiveR300Rules[] = {
    {.key = "Pattern", .check = ValueCheck::Custom, .custom = &Valid},
    {.key = "FgColor", .usage = Usage::If, .usedIf = &WithColors, .check = ValueCheck::Color},
};
const PropertyRule kFontRules[] = {
    {.key = "Font", .usage = Usage::Never, .check = ValueCheck::Custom, .custom = &NoTest},
};

const CodecDescription kDGrPrimitiveCodecQOV90_100{.rules = kPrimitiveQOV90Rules};
const CodecDescription kDGrPrimitiveCodecR700V1{.base = &kDGrPrimitiveCodecQOV90_100, .rules = kPrimitiveR700Rules};
const CodecDescription kDGrPrimitiveCodecR300V1{.base = &kDGrPrimitiveCodecQOV90_100, .rules = kPrimitiveR300Rules};
const CodecDescription kObjectType22CodecQOV90_100{.rules = kFontRules};
// Has neither rules nor a base, and is the one entry built on PlainRecordCodec.
const CodecDescription kObjectType78CodecQOV90_100{};

constexpr BuiltCodecFamily kFamilies[] = {
    {"DGrPrimitiveCodecQOV90_100", &MakeDescribedCodec<kDGrPrimitiveCodecQOV90_100, HookedRecordCodec>},
    {"DGrPrimitiveCodecR700V1", &MakeDescribedCodec<kDGrPrimitiveCodecR700V1, HookedRecordCodec>},
    {"DGrPrimitiveCodecR300V1", &MakeDescribedCodec<kDGrPrimitiveCodecR300V1, HookedRecordCodec>},
    {"ObjectType22CodecQOV90_100", &MakeDescribedCodec<kObjectType22CodecQOV90_100, HookedRecordCodec>},
    {"ObjectType78CodecQOV90_100", &MakeDescribedCodec<kObjectType78CodecQOV90_100, PlainRecordCodec>},
};
// clang-format on

}  // namespace

std::span<const BuiltCodecFamily> controlcodecs::RulesFamilies() { return kFamilies; }
