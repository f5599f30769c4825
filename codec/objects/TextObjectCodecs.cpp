// The codecs of the objects of a text block: static characters and strings,
// jumps, digital and analog texts, analog numerics and bars, date-time and
// multiple-choice fields, on the three generations. The QOV 50 generation
// sends no position and single-digit codes, stores every field and reads
// booleans as "Y"/"N"; the QOV 90 generation writes row and column first
// and fails on a cut-off entry; the R-series sets its defaults first, keeps
// a property whose field is empty and sizes only what differs from a new
// object. Each codec class is a description: its fields, checks, defaults
// and size terms.

#include "codec/objects/ObjectCodecFamilies.h"

#include <array>
#include <span>
#include <string>
#include <utility>

#include "codec/framework/CodecBases.h"
#include "codec/framework/FieldHelpers.h"
#include "codec/objects/ObjectCodecSupport.h"
#include "comm/TransferFrame.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/text/DTxFields.h"
#include "model/blocks/text/DTxStaticText.h"
#include "model/core/IOProperty.h"
#include "model/core/Property.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/TerminalModel.h"

namespace {

// TxCodec tests this for the R-series when it reads a position, while StaticCharCodec takes a
// different path for each of the three values.
enum class TxGeneration : uint8_t { QOV50, QOV90, RSeries };

// The limits that vary by codec.
enum class TextLimit : uint8_t {
  // The first three are fixed numbers; Columns and ScreenCells depend on the model's screen and
  // are worked out by ScreenLimit at each call.
  Seven,          // 7 characters
  Eight,          // 8
  Thirty,         // 30
  Columns,        // the text screen's columns
  ScreenCells,    // the text screen's columns times its rows
};

// Declared ahead because the validate pointer of TxVariant takes a TxCodec, while TxCodec itself
// needs the complete TxVariant.
class TxCodec;

// The family data that tells one TxCodec from another beyond its description. The defaults are
// working values: a variant that names just its generation gets texts of 7, positions up to 30,
// the description's size and the rules alone as its validation.
struct TxVariant {
  TxGeneration generation = TxGeneration::QOV50;
  TextLimit textLimit = TextLimit::Seven;       // texts of digital texts and multiple choices
  TextLimit positionsLimit = TextLimit::Thirty; // Positions of analog texts
  // The R-series size terms; empty: the description's size.
  std::span<const SizeTerm> sizeTerms = {};
  // The whole validate-all of the class; null: the rules alone.
  int (*validate)(const TxCodec& codec, DBase& object, Property** failing) = nullptr;
  // The multiple choice with one analog signal.
  bool analogChoice = false;
};

// Resolves a limit against the model. A screen of 20 columns and 4 rows gives 20 for Columns and
// 80 for ScreenCells. Without a screen both are 0, so the position checks then refuse every
// positive number with 1004; the fixed limits do not depend on the screen.
int ScreenLimit(TerminalModel& model, TextLimit limit) {
  TerminalScreenInfo* screen = model.GetScreenInfo();
  const int columns = screen ? screen->GetTextColumns() : 0;
  switch (limit) {
    case TextLimit::Seven: return 7;
    case TextLimit::Eight: return 8;
    case TextLimit::Thirty: return 30;
    case TextLimit::Columns: return columns;
    case TextLimit::ScreenCells: return columns * (screen ? screen->GetTextRows() : 0);
  }
  return 0;
}

// One class serves the digital and analog texts, numerics, bars, date-times, multiple choices and,
// through JumpCodec, the jumps. What differs between them lies in the description and the
// TxVariant, so a new model usually needs a new description and not a new class.
class TxCodec : public ObjectRecordCodec, public TextLengthRules {
 public:
  using ObjectRecordCodec::ObjectRecordCodec;
  const TxVariant& Variant() const { return GetFamily<TxVariant>(); }

  // Limits the texts of digital texts and multiple choices; CheckText uses it, and the
  // TextLengthRules override below returns the same number, so an editor asking for the limit and
  // the validation agree.
  int GetMaxTextLength() const { return ScreenLimit(GetOwner(), Variant().textLimit); }
  int GetPositionsLimit() const { return ScreenLimit(GetOwner(), Variant().positionsLimit); }
  int GetTextColumns() const { return ScreenLimit(GetOwner(), TextLimit::Columns); }
  uint32_t GetMaxTextLength(const Property&) const override { return static_cast<uint32_t>(GetMaxTextLength()); }

  // The rules in order, without the class's own steps.
  int ValidateRules(DBase& object, Property** failing) const { return DescribedCodec::ValidateObject(object, failing); }
  // A variant's validate function replaces the rules completely, so it must call ValidateRules
  // itself. It must not call ValidateObject, which would lead straight back to that function
  // without end. ValidateRules names the base class for the same reason.
  int ValidateObject(DBase& object, Property** failing) const override {
    return Variant().validate ? Variant().validate(*this, object, failing) : ValidateRules(object, failing);
  }

  int GetRecordSize(const DBase& object) const override {
    // The size terms take precedence over the description's size settings. A variant that leaves
    // them empty, such as the one of the R-series jump, falls through to the description.
    if (!Variant().sizeTerms.empty()) return SparseRecordSize(*this, object, Variant().sizeTerms);
    return ObjectRecordCodec::GetRecordSize(object);
  }

  // The R-series reads the position of an entry anew: 0 unless its field
  // holds one.
  bool ReadObject(TransferFrame& frame, DBase& object, int& row, int& column) const override {
    if (Variant().generation == TxGeneration::RSeries) row = column = 0;
    return ObjectRecordCodec::ReadObject(frame, object, row, column);
  }
};

// The cast is unchecked, so the checks that use it may stand just in rules of codecs built as
// TxCodec or a class derived from it. StaticCharCodec and StaticStringCodec derive from
// ObjectRecordCodec directly and must not carry them.
const TxCodec& Tx(const RecordCodec& codec) { return static_cast<const TxCodec&>(codec); }

// ---- Checks ----

int CheckText(const RecordCodec& codec, const Property& text) {
  // The check belongs to no single class: its limit comes from the variant of the codec that runs
  // it, so one rule table serves models with 7, 8, 30 or a screen line of characters.
  return CheckShownText(text.GetText(), Tx(codec).GetMaxTextLength());
}
// Zero has its own code, 1003, and a number above the limit gives 1004. With the limit at 30, 30
// passes and 31 does not.
int CheckPositions(const RecordCodec& codec, const Property& positions) {
  const int64_t v = PropertyNumber(positions);
  if (v == 0) return 1003;
  return v > Tx(codec).GetPositionsLimit() ? 1004 : 0;
}
// Measures against one screen line, whatever the variant's positionsLimit says. The numerics use
// it, so setting positionsLimit in a numeric variant would change nothing.
int CheckPositionsInColumns(const RecordCodec& codec, const Property& positions) {
  const int64_t v = PropertyNumber(positions);
  if (v == 0) return 1003;
  return v > Tx(codec).GetTextColumns() ? 1004 : 0;
}
// Zero decimals are allowed, unlike zero positions. Whether the decimals fit into the positions is
// left to ValidateNumeric, because a rule sees one property at a time.
int CheckDecimals(const RecordCodec& codec, const Property& decimals) {
  return PropertyNumber(decimals) > Tx(codec).GetTextColumns() ? 1004 : 0;
}

// Used as the usage condition of Man: the property is in use just on models that have no touch key
// codec.
bool NoTouchKeys(const RecordCodec& codec, const Property&) { return codec.GetOwner().GetTouchKeyCodec() == nullptr; }

// The first of the named properties when all of them are empty texts.
Property* FirstOfAllEmpty(DBase& object, std::span<const std::pair<const char*, int>> texts) {
  // One filled text is enough to return null, and so is a list in which no property exists. A
  // property the object lacks is passed over and does not count as empty. With TextOn empty and
  // TextOff holding a text the result is null; with both empty it is TextOn.
  Property* first = nullptr;
  for (auto [key, index] : texts) {
    Property* p = FindObjectProperty(object, key, index);
    if (!p) continue;
    if (!p->GetText().empty()) return nullptr;
    if (!first) first = p;
  }
  return first;
}

// Lets a validation return its code and name the property in one statement. The caller may pass
// null when it does not want the property.
int Fail(int code, Property* property, Property** failing) {
  if (failing) *failing = property;
  return code;
}

// The rules run first, so a bad address or an overlong text is reported before the missing texts.
// Code 3 means that both texts are empty, and it is reported on TextOn because that stands first
// in the list.
int ValidateDigText(const TxCodec& codec, DBase& object, Property** failing) {
  const int rules = codec.ValidateRules(object, failing);
  if (rules != 0) return rules;
  static constexpr std::pair<const char*, int> kTexts[] = {{"TextOn", -1}, {"TextOff", -1}};
  if (Property* on = FirstOfAllEmpty(object, kTexts)) return Fail(3, on, failing);
  return 0;
}

// Adds the comparisons between properties that single rules cannot make, and runs them after the
// rules so that the numbers compared have already passed their own checks.
int ValidateNumeric(const TxCodec& codec, DBase& object, Property** failing) {
  const int rules = codec.ValidateRules(object, failing);
  if (rules != 0) return rules;
  Property* positions = FindObjectProperty(object, "Positions");
  Property* decimals = FindObjectProperty(object, "Decimals");
  Property* minimum = FindObjectProperty(object, "MinValue");
  Property* maximum = FindObjectProperty(object, "MaxValue");
  // The comparisons below need all four properties; an object lacking one of them is judged by the
  // rules alone.
  if (!positions || !decimals || !minimum || !maximum) return 0;
  // The decimals that leave no room for a digit and the point come before
  // the range.
  const int64_t d = PropertyNumber(*decimals);
  // The decimals need two more positions, one for a digit and one for the point. With 2 decimals,
  // 4 positions pass, as in 9.99, and 3 give 1004 on Decimals. Without decimals there is no point
  // to place, so a single position passes.
  if (d != 0 && PropertyNumber(*positions) < d + 2) return Fail(1004, decimals, failing);
  // Equal limits pass; the code is reported on MinValue even if MaxValue was the one changed.
  if (PropertyDouble(*maximum) < PropertyDouble(*minimum)) return Fail(1006, minimum, failing);
  return 0;
}

// The range check of the numerics without the part on decimals, which a bar does not have. A
// missing limit skips the comparison.
int ValidateBar(const TxCodec& codec, DBase& object, Property** failing) {
  const int rules = codec.ValidateRules(object, failing);
  if (rules != 0) return rules;
  Property* minimum = FindObjectProperty(object, "MinValue");
  Property* maximum = FindObjectProperty(object, "MaxValue");
  if (minimum && maximum && PropertyDouble(*maximum) < PropertyDouble(*minimum))
    return Fail(1006, minimum, failing);
  return 0;
}

int ValidateDateTime(const TxCodec& codec, DBase& object, Property** failing) {
  const int rules = codec.ValidateRules(object, failing);
  if (rules != 0) return rules;
  // One part switched on is enough. With none on, the result is 1015, and this step names no
  // property because the fault lies in no single one of them.
  for (const char* part : {"Weekday", "Time", "Date"})
    if (const Property* p = FindObjectProperty(object, part); p && PropertyNumber(*p) != 0) return 0;
  return 1015;
}

// Runs up to three stages in a fixed order: the analog signal, the rules, then the texts. The
// first code found is the one returned, so changing the order changes which message appears for an
// object with several errors.
int ValidateMultipleChoice(const TxCodec& codec, DBase& object, Property** failing) {
  // The analog form checks its one signal; the digital form's rules check
  // all three.
  if (codec.Variant().analogChoice) {
    if (auto* io = dynamic_cast<IOProperty*>(FindObjectProperty(object, "IO", 0))) {
      const int code = CodecCheckAnalogIO(codec, *io);
      // Code 1001 is let through here and the checks go on; every other non-zero code ends the
      // validation and names the signal.
      if (code != 0 && code != 1001) return Fail(code, io, failing);
    }
  }
  const int rules = codec.ValidateRules(object, failing);
  if (rules != 0) return rules;
  // All eight texts are listed, so a single filled one, at whatever position, satisfies the check.
  // With all of them empty the code goes to the first one the object has.
  static constexpr std::pair<const char*, int> kTexts[] = {{"Text", 0}, {"Text", 1}, {"Text", 2}, {"Text", 3},
                                                           {"Text", 4}, {"Text", 5}, {"Text", 6}, {"Text", 7}};
  if (Property* first = FirstOfAllEmpty(object, kTexts)) return Fail(3, first, failing);
  return 0;
}

// ---- Field tables ----

using K = FieldKind;
// These two entries have no property key, since the place of an entry is not a property of the
// object: it goes through the row and column arguments of ReadObject and WriteObject. They lead
// every table but those of the QOV 50 generation.
constexpr auto kPosition = JoinFields(Field(nullptr, K::Row), Field(nullptr, K::Column));

// IO stands in the table twice, as the address at the front and as the type code at the end. The
// order of the entries is the order of the fields, and TextOff comes before TextOn.
constexpr auto kDigTextQOV50 = JoinFields(Field("IO", K::IOAddress), Field("Man", K::YesNo), Field("TextOff", K::Text),
                                          Field("TextOn", K::Text), Field("IO", K::IOTypeCode));
// The table above without the closing type code. Dropping the last field shifts none of the
// others.
constexpr auto kDigTextQOV10 = JoinFields(Field("IO", K::IOAddress), Field("Man", K::YesNo), Field("TextOff", K::Text),
                                          Field("TextOn", K::Text));
constexpr auto kDigTextQOV90 = JoinFields(kPosition, kDigTextQOV50);
// Man travels as 0 or 1 here instead of Y or N and moves behind the texts, so this table cannot be
// built from the QOV ones.
constexpr auto kDigTextR700 =
    JoinFields(kPosition, SignalFields("IO"), Field("TextOff", K::Text), Field("TextOn", K::Text), Field("Man", K::Flag01));
// The security level is appended at the end, which leaves the fields of the R700 record where they
// were. The analog text, numeric and date-time tables are extended in the same way.
constexpr auto kDigTextR300 = JoinFields(kDigTextR700, Field("SecurityLevel", K::Word));

// Laid out like the digital text with Positions in place of the two texts: the address leads and
// its type code closes the record.
constexpr auto kTextQOV50 = JoinFields(Field("IO", K::IOAddress), Field("Positions", K::Short), Field("Man", K::YesNo),
                                       Field("IO", K::IOTypeCode));
constexpr auto kTextQOV10 = JoinFields(Field("IO", K::IOAddress), Field("Positions", K::Short), Field("Man", K::YesNo));
// The QOV 90 tables are the QOV 50 ones with the position in front, so a change to a QOV 50 table
// changes the QOV 90 record as well.
constexpr auto kTextQOV90 = JoinFields(kPosition, kTextQOV50);
// Has its own list because the signal fields stand together and Man is a 0 or 1 flag at the end.
constexpr auto kTextR700 = JoinFields(kPosition, SignalFields("IO"), Field("Positions", K::Short), Field("Man", K::Flag01));
constexpr auto kTextR300 = JoinFields(kTextR700, Field("SecurityLevel", K::Word));

// The four numbers keep this order in every record that has them, the numerics and the bars alike,
// so they are kept in one place.
constexpr auto kScaling = JoinFields(Field("MinValue", K::Double), Field("MaxValue", K::Double),
                                     Field("Offset", K::Double), Field("Gain", K::Double));
// Man stands between the decimals and the scaling, as it does on the R-series. The tables differ
// in the form of that flag, which is why kNumericR700 repeats the list instead of joining this
// one.
constexpr auto kNumericQOV50 = JoinFields(SignalFields("IO"), Field("Positions", K::Short), Field("Decimals", K::Short),
                                          Field("Man", K::YesNo), kScaling);
constexpr auto kNumericQOV90 = JoinFields(kPosition, kNumericQOV50);
constexpr auto kNumericR700 = JoinFields(kPosition, SignalFields("IO"), Field("Positions", K::Short),
                                         Field("Decimals", K::Short), Field("Man", K::Flag01), kScaling);
constexpr auto kNumericR300 = JoinFields(kNumericR700, Field("SecurityLevel", K::Word));

// Left travels as 1, Right as 0; a flag other than 1 reads as Right.
constexpr CodeMap::Pair kDirectionPairs[] = {{1, 1}};
// Maps choice 1 to code 1 through the pair and the rest through the two fallbacks: choice 2 is
// written as 0, and a received 0 or 7 gives choice 2.
const CodeMap kDirectionMap{kDirectionPairs, 0, 2};
// Spelled out as a descriptor because the entry needs a code map in addition to its key and kind.
// It holds the address of kDirectionMap, which therefore has to be an object that lives as long as
// the program.
constexpr std::array<RecordFieldDesc, 1> kDirection{RecordFieldDesc{.key = "Direction", .kind = K::Code, .codes = &kDirectionMap}};
constexpr auto kBarQOV50 = JoinFields(SignalFields("IO"), Field("Positions", K::Short), kScaling, kDirection);
constexpr auto kBarQOV90 = JoinFields(kPosition, kBarQOV50);
// The direction follows the signal directly here, while the QOV tables have it last. Since the
// other fields are the same, mixing up the two tables would still read, but with shifted values.
constexpr auto kBarR700 = JoinFields(kPosition, SignalFields("IO"), kDirection, Field("Positions", K::Short), kScaling);

// The fields run weekday, date, time. ValidateDateTime and the size terms list the parts in
// another order, which does no harm as they look them up by key; this order is the one that counts
// for the record.
constexpr auto kDateTimeQOV50 = JoinFields(Field("Weekday", K::YesNo), Field("Date", K::YesNo), Field("Time", K::YesNo),
                                           Field("Man", K::YesNo));
constexpr auto kDateTimeQOV90 = JoinFields(kPosition, kDateTimeQOV50);
constexpr auto kDateTimeR700 = JoinFields(kPosition, Field("Weekday", K::Flag01), Field("Date", K::Flag01),
                                          Field("Time", K::Flag01), Field("Man", K::Flag01));
constexpr auto kDateTimeR300 = JoinFields(kDateTimeR700, Field("SecurityLevel", K::Word));

// The eight choices: each text with its Man flag, or the texts and then the
// flags.
constexpr std::array<RecordFieldDesc, 16> ChoicePairs(FieldKind man) {
  // Interleaves the entries: choice i fills slots 2i and 2i + 1, so choice 3 has its text in slot
  // 6 and its flag in slot 7. The kind of the flag is a parameter, though both tables that use
  // this pass the Y or N form.
  std::array<RecordFieldDesc, 16> fields{};
  for (int i = 0; i < 8; ++i) {
    fields[static_cast<size_t>(2 * i)] = RecordFieldDesc{.key = "Text", .kind = K::Text, .arrayIndex = i};
    fields[static_cast<size_t>(2 * i + 1)] = RecordFieldDesc{.key = "Man", .kind = man, .arrayIndex = i};
  }
  return fields;
}
constexpr std::array<RecordFieldDesc, 16> ChoiceTextsThenFlags() {
  // Fills the same 16 slots in two blocks: choice i has its text in slot i and its flag in slot 8
  // + i, so choice 3 uses slots 3 and 11.
  std::array<RecordFieldDesc, 16> fields{};
  for (int i = 0; i < 8; ++i) {
    fields[static_cast<size_t>(i)] = RecordFieldDesc{.key = "Text", .kind = K::Text, .arrayIndex = i};
    fields[static_cast<size_t>(8 + i)] = RecordFieldDesc{.key = "Man", .kind = K::Flag01, .arrayIndex = i};
  }
  return fields;
}
// The array index picks the entry of the IO property. Addresses and type codes are two groups of
// their own because the QOV record puts the sixteen choice fields between them.
constexpr auto kThreeAddresses =
    JoinFields(Field("IO", K::IOAddress, 0), Field("IO", K::IOAddress, 1), Field("IO", K::IOAddress, 2));
constexpr auto kThreeTypeCodes =
    JoinFields(Field("IO", K::IOTypeCode, 0), Field("IO", K::IOTypeCode, 1), Field("IO", K::IOTypeCode, 2));
// Makes 3 addresses, 16 choice fields and 3 type codes, 22 fields in all. The QOV 10 form below
// ends after the first 19.
constexpr auto kChoiceQOV50 = JoinFields(kThreeAddresses, ChoicePairs(K::YesNo), kThreeTypeCodes);
constexpr auto kChoiceQOV10 = JoinFields(kThreeAddresses, ChoicePairs(K::YesNo));
constexpr auto kChoiceQOV90 = JoinFields(kPosition, kChoiceQOV50);
// Carries three digital signals, position first. The second R700 form keeps just the signal with
// index 0 and closes with a security level, so the two records cannot be read with each other's
// table.
constexpr auto kChoiceR700V1 = JoinFields(kPosition, SignalFields("IO", 0), SignalFields("IO", 1), SignalFields("IO", 2),
                                          ChoiceTextsThenFlags());
constexpr auto kChoiceR700V2 =
    JoinFields(kPosition, SignalFields("IO", 0), ChoiceTextsThenFlags(), Field("SecurityLevel", K::Word));

constexpr auto kJumpQOV50 = Field("BlockNo", K::Short);
// Also the field table of the R-series jump, whose record has the same position and block number.
constexpr auto kJumpQOV90 = JoinFields(kPosition, kJumpQOV50);

// ---- Size terms of the R-series ----

using C = SizeCost;
// Size terms name what is compared with a new object and what a difference costs. Their order is
// independent of the field tables; what has to match is the set of properties, or the size no
// longer fits the record.
constexpr SizeTerm kRow{"Row", C::Position};
constexpr SizeTerm kCol{"Col", C::Position};
constexpr SizeTerm kSignal{"IO", C::IOReference};
// The condition lets one size table serve models with and without the security level: where the
// rules set it to Never the term drops out, where they set it to Always it can count. The -1
// stands for a property without an array index.
constexpr SizeTerm kUsedLevel{"SecurityLevel", C::Number, -1, SizeWhen::WhenUsed};
constexpr SizeTerm kDigTextSize[] = {kRow, kCol, kSignal, {"TextOff", C::Text}, {"TextOn", C::Text},
                                     {"Man", C::Number}, kUsedLevel};
// Shared by the R700, R300 and R200 analog texts, although the R700 record has no security level;
// kUsedLevel takes care of that difference.
constexpr SizeTerm kTextSize[] = {kRow, kCol, kSignal, {"Positions", C::Number}, {"Man", C::Number}, kUsedLevel};
// The four scaling numbers are charged as floating values and the remaining properties as plain
// numbers, matching the Double and Short kinds of the field table.
constexpr SizeTerm kNumericSize[] = {kRow,
                                     kCol,
                                     kSignal,
                                     {"MinValue", C::Floating},
                                     {"MaxValue", C::Floating},
                                     {"Offset", C::Floating},
                                     {"Gain", C::Floating},
                                     {"Positions", C::Number},
                                     {"Decimals", C::Number},
                                     {"Man", C::Number},
                                     kUsedLevel};
// Has no term for Man or the security level because the bar records carry neither.
constexpr SizeTerm kBarSize[] = {kRow,
                                 kCol,
                                 kSignal,
                                 {"Direction", C::Number},
                                 {"Positions", C::Number},
                                 {"MinValue", C::Floating},
                                 {"MaxValue", C::Floating},
                                 {"Offset", C::Floating},
                                 {"Gain", C::Floating}};
constexpr SizeTerm kDateTimeSize[] = {kRow, kCol, {"Weekday", C::Number}, {"Time", C::Number}, {"Date", C::Number},
                                      {"Man", C::Number}, kUsedLevel};
constexpr auto ChoiceSize() {
  // The 22 terms are 2 for the position, 3 signals, 8 texts, 8 flags and 1 security level. A
  // change to one group means adjusting the array size and the offsets below.
  std::array<SizeTerm, 22> terms{};
  terms[0] = kRow;
  terms[1] = kCol;
  terms[2] = {"IO", C::IOReference, 0};
  // The second and third signals count only while the security level is unused. This lets the same
  // table serve the record with three signals and the later ones that use the level and send a
  // single signal.
  terms[3] = {"IO", C::IOReference, 1, SizeWhen::WhenSecurityLevelUnused};
  terms[4] = {"IO", C::IOReference, 2, SizeWhen::WhenSecurityLevelUnused};
  for (int i = 0; i < 8; ++i) {
    // Text and flag alternate from slot 5 on: choice 0 takes 5 and 6, choice 7 takes 19 and 20,
    // which leaves slot 21 for the security level.
    terms[static_cast<size_t>(5 + 2 * i)] = {"Text", C::Text, i};
    terms[static_cast<size_t>(6 + 2 * i)] = {"Man", C::Number, i};
  }
  terms[21] = kUsedLevel;
  return terms;
}
constexpr auto kChoiceSize = ChoiceSize();

// ---- Rules ----

constexpr PropertyRule kDigTextRules[] = {
    {.key = "IO", .check = ValueCheck::DigitalIO},
    {.key = "TextOff", .check = ValueCheck::Custom, .custom = &CheckText},
    {.key = "TextOn", .check = ValueCheck::Custom, .custom = &CheckText},
    {.key = "Man", .usage = Usage::If, .usedIf = &NoTouchKeys},
    {.key = "SecurityLevel", .usage = Usage::Never},
};
// Holds a single rule and is meant for descriptions whose base already carries the class's other
// rules. It turns the Never of the security level in those base rules into Always.
constexpr PropertyRule kUsedLevelRules[] = {{.key = "SecurityLevel", .usage = Usage::Always}};

// Positions goes through CheckPositions, so its upper limit follows the variant: the whole screen
// on QOV 50, 30 on QOV 90, R700 and R300, and one line on R200.
constexpr PropertyRule kTextRules[] = {
    {.key = "IO", .check = ValueCheck::AnalogIO},
    {.key = "Positions", .check = ValueCheck::Custom, .custom = &CheckPositions},
    {.key = "Man", .usage = Usage::If, .usedIf = &NoTouchKeys},
    {.key = "SecurityLevel", .usage = Usage::Never},
};
// On the QOV 10 Man is out of use whatever NoTouchKeys would say, though the field remains in the
// record.
constexpr PropertyRule kTextQOV10Rules[] = {{.key = "Man", .usage = Usage::Never}};

// Each property is checked by itself here. That the decimals fit the positions and the minimum
// does not exceed the maximum is checked afterwards in ValidateNumeric.
constexpr PropertyRule kNumericRules[] = {
    {.key = "IO", .check = ValueCheck::AnalogIO},
    {.key = "Man", .usage = Usage::If, .usedIf = &NoTouchKeys},
    {.key = "Positions", .check = ValueCheck::Custom, .custom = &CheckPositionsInColumns},
    {.key = "Decimals", .check = ValueCheck::Custom, .custom = &CheckDecimals},
    {.key = "MinValue", .check = ValueCheck::FloatRange},
    {.key = "MaxValue", .check = ValueCheck::FloatRange},
    {.key = "Offset", .check = ValueCheck::FloatRange},
    {.key = "Gain", .check = ValueCheck::Gain},
    {.key = "SecurityLevel", .usage = Usage::Never},
};
// Written but not used on the R50.
constexpr PropertyRule kNumericR50Rules[] = {
    {.key = "Decimals", .usage = Usage::Never, .check = ValueCheck::Custom, .custom = &CheckDecimals},
    {.key = "Offset", .usage = Usage::Never, .check = ValueCheck::FloatRange},
    {.key = "Gain", .usage = Usage::Never, .check = ValueCheck::Gain},
};

// A bar may run over the whole screen, so the limit is columns times rows: on 20 by 4 a bar of 80
// passes and 81 gives 1004. The limit is fixed for the class and does not come from the variant.
int CheckBarPositions(const RecordCodec& codec, const Property& positions) {
  const int64_t v = PropertyNumber(positions);
  if (v == 0) return 1003;
  return v > ScreenLimit(codec.GetOwner(), TextLimit::ScreenCells) ? 1004 : 0;
}
// The two choices kDirectionMap can produce when reading. A further direction would need an entry
// here and a code there.
constexpr int64_t kDirections[] = {1, 2};
// The list has no entry for Man or the security level, in line with the bar's field tables. The
// comparison of the two limits is left to ValidateBar.
constexpr PropertyRule kBarRules[] = {
    {.key = "IO", .check = ValueCheck::AnalogIO},
    {.key = "Positions", .check = ValueCheck::Custom, .custom = &CheckBarPositions},
    {.key = "MinValue", .check = ValueCheck::FloatRange},
    {.key = "MaxValue", .check = ValueCheck::FloatRange},
    {.key = "Offset", .check = ValueCheck::FloatRange},
    {.key = "Gain", .check = ValueCheck::Gain},
    {.key = "Direction", .check = ValueCheck::OneOf, .highCode = 1005, .values = kDirections},
};

constexpr PropertyRule kDateTimeRules[] = {{.key = "SecurityLevel", .usage = Usage::Never}};

constexpr PropertyRule kChoiceDigitalRules[] = {
    {.key = "SecurityLevel", .usage = Usage::Never},
    {.key = "IO", .check = ValueCheck::DigitalIO},
    {.key = "Text", .check = ValueCheck::Custom, .custom = &CheckText},
    {.key = "Man", .usage = Usage::If, .usedIf = &NoTouchKeys},
};
// One analog signal: validate-all checks only its first entry.
constexpr PropertyRule kChoiceAnalogRules[] = {{.key = "IO", .check = ValueCheck::AnalogIO, .inValidateAll = false}};

constexpr PropertyRule kJumpRules[] = {{.key = "BlockNo", .usage = Usage::Always}};

// ---- Defaults ----

int Zero(const TerminalModel&) { return 0; }
// A computed default is given as a function of the model, so even a fixed number needs one; the
// argument goes unused. Flags and choices get their numbers this way and not as texts.
int One(const TerminalModel&) { return 1; }
int Two(const TerminalModel&) { return 2; }
// The cast is there because the default receives a const model, while the screen is asked for
// through a non-const one; just the column count is read. Without a screen the default is 0, which
// CheckBarPositions refuses with 1003.
int TextColumns(const TerminalModel& m) {
  TerminalScreenInfo* screen = const_cast<TerminalModel&>(m).GetScreenInfo();
  return screen ? screen->GetTextColumns() : 0;
}

// Both texts start empty, so a new digital text does not pass ValidateDigText until one of them is
// filled in. The security level is listed even for the models whose rules never use it.
constexpr PropertyDefault kDigTextDefaults[] = {{.key = "IO", .text = ""},
                                                {.key = "TextOn", .text = ""},
                                                {.key = "TextOff", .text = ""},
                                                {.key = "Man", .fromModel = &Zero},
                                                {.key = "SecurityLevel", .fromModel = &Zero}};
// The 8 positions lie below the fixed limit of 30, so a new analog text passes CheckPositions on
// the models that use that limit.
constexpr PropertyDefault kTextDefaults[] = {{.key = "IO", .text = ""},
                                             {.key = "Positions", .text = "8"},
                                             {.key = "Man", .fromModel = &Zero},
                                             {.key = "SecurityLevel", .fromModel = &Zero}};
// Five positions without decimals satisfy the room check of ValidateNumeric, and the limits start
// in the right order. Offset 0 with gain 1 leaves a value unscaled.
constexpr PropertyDefault kNumericDefaults[] = {
    {.key = "IO", .text = ""},          {.key = "Man", .fromModel = &Zero},   {.key = "Positions", .text = "5"},
    {.key = "Decimals", .text = "0"},   {.key = "MinValue", .text = "-32768"}, {.key = "MaxValue", .text = "32767"},
    {.key = "Offset", .text = "0"},     {.key = "Gain", .text = "1"},          {.key = "SecurityLevel", .fromModel = &Zero}};
// The length of a new bar is one screen line of the model it is made for, so the same codec gives
// different lengths on different screens. The direction starts as choice 2, which is Right.
constexpr PropertyDefault kBarDefaults[] = {
    {.key = "IO", .text = ""},        {.key = "Positions", .fromModel = &TextColumns},
    {.key = "MinValue", .text = "-32768"}, {.key = "MaxValue", .text = "32767"},
    {.key = "Offset", .text = "0"},   {.key = "Gain", .text = "1"},
    {.key = "Direction", .fromModel = &Two}};
// Replaces just the length taken from the screen; the other defaults of the bar come from the base
// description.
constexpr PropertyDefault kBarR300Defaults[] = {{.key = "Positions", .text = "20"}};
// Time starts switched on, so a new date-time object already has the one part ValidateDateTime
// asks for.
constexpr PropertyDefault kDateTimeDefaults[] = {{.key = "Weekday", .fromModel = &Zero},
                                                 {.key = "Time", .fromModel = &One},
                                                 {.key = "Date", .fromModel = &Zero},
                                                 {.key = "Man", .fromModel = &Zero},
                                                 {.key = "SecurityLevel", .fromModel = &Zero}};
constexpr auto ChoiceDefaults() {
  // The 19 entries are 3 signals in slots 0 to 2, 8 texts in 3 to 10 and 8 flags in 11 to 18. The
  // three signals are reset even where the record carries just one.
  std::array<PropertyDefault, 19> defaults{};
  for (int i = 0; i < 3; ++i) defaults[static_cast<size_t>(i)] = {.key = "IO", .text = "", .arrayIndex = i};
  for (int i = 0; i < 8; ++i) {
    defaults[static_cast<size_t>(3 + i)] = {.key = "Text", .text = "", .arrayIndex = i};
    defaults[static_cast<size_t>(11 + i)] = {.key = "Man", .fromModel = &Zero, .arrayIndex = i};
  }
  return defaults;
}
constexpr auto kChoiceDefaults = ChoiceDefaults();
// Block number 0 is a number like the others here; the jump has no validation function of its own
// that would refuse it.
constexpr PropertyDefault kJumpDefaults[] = {{.key = "BlockNo", .fromModel = &Zero}};

// ---- Generations ----

// QOV 50: no position, every field stored, a cut-off entry keeps the rest.
const CodecDescription kQOV50{.readPolicy = ReadPolicy::StoreEveryField, .missingFields = MissingFields::Keep};
// QOV 90: every field stored; a cut-off entry fails.
const CodecDescription kQOV90{.readPolicy = ReadPolicy::StoreEveryField, .missingFields = MissingFields::Fail};
// R-series: defaults first, empty fields keep them.
const CodecDescription kRSeries{.readPolicy = ReadPolicy::StoreNonEmpty,
                                .missingFields = MissingFields::Keep,
                                .defaultsBeforeRead = 1,
                                .sizePolicy = SizePolicy::Custom};

// ---- Variants ----

constexpr TxVariant kDigTextQOVVariant{.generation = TxGeneration::QOV50, .validate = &ValidateDigText};
// Differs from the QOV 50 variant in the generation alone. Both keep the default limit of 7
// characters.
constexpr TxVariant kDigTextQOV90Variant{.generation = TxGeneration::QOV90, .validate = &ValidateDigText};
// The R-series digital texts differ in the length of their texts and nothing else, so the limit is
// the one parameter. Keeping the size terms and the validation here prevents one model from
// missing them.
constexpr TxVariant kDigTextRVariant(TextLimit limit) {
  return {.generation = TxGeneration::RSeries, .textLimit = limit, .sizeTerms = kDigTextSize, .validate = &ValidateDigText};
}
constexpr TxVariant kDigTextR700V1Variant = kDigTextRVariant(TextLimit::Seven);
constexpr TxVariant kDigTextR700V2Variant = kDigTextRVariant(TextLimit::Thirty);
constexpr TxVariant kDigTextR200Variant = kDigTextRVariant(TextLimit::Columns);
constexpr TxVariant kDigTextR50Variant = kDigTextRVariant(TextLimit::Eight);

// Leaves out the validation function, as do the other analog text variants: the class has no
// comparison between properties, so the rules are enough.
constexpr TxVariant kTextQOV50Variant{.generation = TxGeneration::QOV50, .positionsLimit = TextLimit::ScreenCells};
constexpr TxVariant kTextQOV90Variant{.generation = TxGeneration::QOV90};
constexpr TxVariant kTextR700Variant{.generation = TxGeneration::RSeries, .sizeTerms = kTextSize};
// Positions are held to one screen line instead of the fixed 30 of the other R-series analog
// texts. On a screen of 20 columns, 25 positions would give 1004.
constexpr TxVariant kTextR200Variant{
    .generation = TxGeneration::RSeries, .positionsLimit = TextLimit::Columns, .sizeTerms = kTextSize};

constexpr TxVariant kNumericQOV50Variant{.generation = TxGeneration::QOV50, .validate = &ValidateNumeric};
constexpr TxVariant kNumericQOV90Variant{.generation = TxGeneration::QOV90, .validate = &ValidateNumeric};
// Serves R700, R300 and R50 alike: their numerics differ in fields and rules, which belong to the
// descriptions.
constexpr TxVariant kNumericRVariant{
    .generation = TxGeneration::RSeries, .sizeTerms = kNumericSize, .validate = &ValidateNumeric};

constexpr TxVariant kBarQOV50Variant{.generation = TxGeneration::QOV50, .validate = &ValidateBar};
constexpr TxVariant kBarQOV90Variant{.generation = TxGeneration::QOV90, .validate = &ValidateBar};
constexpr TxVariant kBarRVariant{.generation = TxGeneration::RSeries, .sizeTerms = kBarSize, .validate = &ValidateBar};

constexpr TxVariant kDateTimeQOV50Variant{.generation = TxGeneration::QOV50, .validate = &ValidateDateTime};
constexpr TxVariant kDateTimeQOV90Variant{.generation = TxGeneration::QOV90, .validate = &ValidateDateTime};
constexpr TxVariant kDateTimeRVariant{
    .generation = TxGeneration::RSeries, .sizeTerms = kDateTimeSize, .validate = &ValidateDateTime};

constexpr TxVariant kChoiceQOV50Variant{.generation = TxGeneration::QOV50, .validate = &ValidateMultipleChoice};
constexpr TxVariant kChoiceQOV90Variant{.generation = TxGeneration::QOV90, .validate = &ValidateMultipleChoice};
// The analog flag has to agree with the rules of the description that uses the variant. It makes
// ValidateMultipleChoice check the signal, which kChoiceAnalogRules leaves out of validate-all.
constexpr TxVariant ChoiceRVariant(TextLimit limit, bool analog) {
  return {.generation = TxGeneration::RSeries,
          .textLimit = limit,
          .sizeTerms = kChoiceSize,
          .validate = &ValidateMultipleChoice,
          .analogChoice = analog};
}
// Three digital signals and texts of 7 characters; the two variants after it are analog, with 30
// characters and one screen line.
constexpr TxVariant kChoiceR700V1Variant = ChoiceRVariant(TextLimit::Seven, false);
constexpr TxVariant kChoiceR700V2Variant = ChoiceRVariant(TextLimit::Thirty, true);
constexpr TxVariant kChoiceR200Variant = ChoiceRVariant(TextLimit::Columns, true);

constexpr TxVariant kJumpQOVVariant{.generation = TxGeneration::QOV50};
constexpr TxVariant kJumpQOV90Variant{.generation = TxGeneration::QOV90};
// Has no size terms on purpose: TxCodec::GetRecordSize then goes to the description, whose size
// function is JumpRSize.
constexpr TxVariant kJumpRVariant{.generation = TxGeneration::RSeries};

// The size is the same for every jump, so the object is not looked at. With a header of 4 and a
// type of 2 it is 4 + 2 + 6 = 12.
int JumpRSize(const RecordCodec& codec, const DBase&) {
  const TerminalModel& m = codec.GetOwner();
  return m.GetObjectHeaderSize() + m.GetObjectTypeSize() + 6;
}

// ---- The codec classes ----

// Digital text.
const CodecDescription kDTxDigTextCodecQOV50_230{.base = &kQOV50,
                                                 .code = "1",
                                                 .fields = kDigTextQOV50,
                                                 .sizePolicy = SizePolicy::Constant,
                                                 .sizeBytes = 27,
                                                 .rules = kDigTextRules,
                                                 .defaults = kDigTextDefaults,
                                                 .family = &kDigTextQOVVariant};
// Takes everything from the 230 description except the size, one byte larger.
const CodecDescription kDTxDigTextCodecQOV50_300{.base = &kDTxDigTextCodecQOV50_230, .sizeBytes = 28};
// The shorter table has no type code, yet the size stays at the 27 of the base.
const CodecDescription kDTxDigTextCodecQOV10{.base = &kDTxDigTextCodecQOV50_230, .fields = kDigTextQOV10};
const CodecDescription kDTxDigTextCodecQOV40{.base = &kDTxDigTextCodecQOV10};
// Starts from kQOV90 instead of the QOV 50 codec because a record cut short must fail here, and
// the position makes it a different table.
const CodecDescription kDTxDigTextCodecQOV90_100{.base = &kQOV90,
                                                 .code = "TD",
                                                 .fields = kDigTextQOV90,
                                                 .sizePolicy = SizePolicy::Constant,
                                                 .sizeBytes = 28,
                                                 .rules = kDigTextRules,
                                                 .defaults = kDigTextDefaults,
                                                 .family = &kDigTextQOV90Variant};
// Names no size: kRSeries sets the custom policy, and TxCodec computes the size from the terms in
// the variant.
const CodecDescription kDTxDigTextCodecR700V1{.base = &kRSeries,
                                              .code = "TD",
                                              .fields = kDigTextR700,
                                              .rules = kDigTextRules,
                                              .defaults = kDigTextDefaults,
                                              .family = &kDigTextR700V1Variant};
// The record of the first version with texts of up to 30 characters instead of 7.
const CodecDescription kDTxDigTextCodecR700V2{.base = &kDTxDigTextCodecR700V1, .family = &kDigTextR700V2Variant};
// Changes three things together: the table gains the security level, the rules put it to use, and
// the texts may have 30 characters.
const CodecDescription kDTxDigTextCodecR300V1{.base = &kDTxDigTextCodecR700V1,
                                              .fields = kDigTextR300,
                                              .rules = kUsedLevelRules,
                                              .family = &kDigTextR700V2Variant};
// Built on the R300 codec, so it keeps the security level and changes the text limit to one screen
// line.
const CodecDescription kDTxDigTextCodecR200V1{.base = &kDTxDigTextCodecR300V1, .family = &kDigTextR200Variant};
// Built on the R700 codec and not the R300 one: the record has the security level field, but the
// rule that never uses it stays in force. Basing it on the R300 codec would switch the level on.
const CodecDescription kDTxDigTextCodecR50V1{
    .base = &kDTxDigTextCodecR700V1, .fields = kDigTextR300, .family = &kDigTextR50Variant};

// Analog text.
const CodecDescription kDTxTextCodecQOV50_230{.base = &kQOV50,
                                              .code = "8",
                                              .fields = kTextQOV50,
                                              .sizePolicy = SizePolicy::Constant,
                                              .sizeBytes = 13,
                                              .rules = kTextRules,
                                              .defaults = kTextDefaults,
                                              .family = &kTextQOV50Variant};
const CodecDescription kDTxTextCodecQOV50_300{.base = &kDTxTextCodecQOV50_230, .sizeBytes = 14};
// Differs from the QOV 40 codec below just in its rules, which take Man out of use. Both send the
// table without a type code.
const CodecDescription kDTxTextCodecQOV10{
    .base = &kDTxTextCodecQOV50_230, .fields = kTextQOV10, .rules = kTextQOV10Rules};
// Based on the QOV 50 codec rather than the QOV 10 one, so that Man keeps its dependence on the
// touch keys.
const CodecDescription kDTxTextCodecQOV40{.base = &kDTxTextCodecQOV50_230, .fields = kTextQOV10};
const CodecDescription kDTxTextCodecQOV90_100{.base = &kQOV90,
                                              .code = "TX",
                                              .fields = kTextQOV90,
                                              .sizePolicy = SizePolicy::Constant,
                                              .sizeBytes = 14,
                                              .rules = kTextRules,
                                              .defaults = kTextDefaults,
                                              .family = &kTextQOV90Variant};
// The type code is TE here and TX on the QOV 90, unlike the other classes with fields, which keep
// one code across both.
const CodecDescription kDTxTextCodecR700V1{.base = &kRSeries,
                                           .code = "TE",
                                           .fields = kTextR700,
                                           .rules = kTextRules,
                                           .defaults = kTextDefaults,
                                           .family = &kTextR700Variant};
// The variant stays that of the R700, whose size terms already allow for a security level in use.
const CodecDescription kDTxTextCodecR300V1{.base = &kDTxTextCodecR700V1, .fields = kTextR300, .rules = kUsedLevelRules};
// Just the variant changes, and with it the limit on Positions.
const CodecDescription kDTxTextCodecR200V1{.base = &kDTxTextCodecR300V1, .family = &kTextR200Variant};

// Analog numeric.
const CodecDescription kDTxAnaNumericCodecQOV50_230{.base = &kQOV50,
                                                    .code = "2",
                                                    .fields = kNumericQOV50,
                                                    .sizePolicy = SizePolicy::Constant,
                                                    .sizeBytes = 32,
                                                    .rules = kNumericRules,
                                                    .defaults = kNumericDefaults,
                                                    .family = &kNumericQOV50Variant};
const CodecDescription kDTxAnaNumericCodecQOV90_100{.base = &kQOV90,
                                                    .code = "TA",
                                                    .fields = kNumericQOV90,
                                                    .sizePolicy = SizePolicy::Constant,
                                                    .sizeBytes = 32,
                                                    .rules = kNumericRules,
                                                    .defaults = kNumericDefaults,
                                                    .family = &kNumericQOV90Variant};
// The field table begins like the QOV 90 one, but the rules for empty fields differ: here they
// keep the defaults applied before reading.
const CodecDescription kDTxAnaNumericCodecR700V1{.base = &kRSeries,
                                                 .code = "TA",
                                                 .fields = kNumericR700,
                                                 .rules = kNumericRules,
                                                 .defaults = kNumericDefaults,
                                                 .family = &kNumericRVariant};
const CodecDescription kDTxAnaNumericCodecR300V1{
    .base = &kDTxAnaNumericCodecR700V1, .fields = kNumericR300, .rules = kUsedLevelRules};
// Keeps the R700 table, so decimals, offset and gain still travel with the record. The rules mark
// them as not used and still name their checks.
const CodecDescription kDTxAnaNumericCodecR50V1{.base = &kDTxAnaNumericCodecR700V1, .rules = kNumericR50Rules};

// Analog bar.
const CodecDescription kDTxAnaBarCodecQOV50_230{.base = &kQOV50,
                                                .code = "6",
                                                .fields = kBarQOV50,
                                                .sizePolicy = SizePolicy::Constant,
                                                .sizeBytes = 31,
                                                .rules = kBarRules,
                                                .defaults = kBarDefaults,
                                                .family = &kBarQOV50Variant};
// This and the next two descriptions add nothing to their base. They exist because Family takes a
// description as its template argument and every codec name below has one of its own.
const CodecDescription kDTxAnaBarCodecQOV50_300{.base = &kDTxAnaBarCodecQOV50_230};
const CodecDescription kDTxAnaBarCodecQOV10{.base = &kDTxAnaBarCodecQOV50_230};
const CodecDescription kDTxAnaBarCodecQOV40{.base = &kDTxAnaBarCodecQOV50_230};
const CodecDescription kDTxAnaBarCodecQOV90_100{.base = &kQOV90,
                                                .code = "TB",
                                                .fields = kBarQOV90,
                                                .sizePolicy = SizePolicy::Constant,
                                                .sizeBytes = 31,
                                                .rules = kBarRules,
                                                .defaults = kBarDefaults,
                                                .family = &kBarQOV90Variant};
const CodecDescription kDTxAnaBarCodecR700V1{.base = &kRSeries,
                                             .code = "TB",
                                             .fields = kBarR700,
                                             .rules = kBarRules,
                                             .defaults = kBarDefaults,
                                             .family = &kBarRVariant};
// Changes the default length alone; fields, rules and size terms are those of the R700 bar, as the
// bar has no security level to add.
const CodecDescription kDTxAnaBarCodecR300V1{.base = &kDTxAnaBarCodecR700V1, .defaults = kBarR300Defaults};

// Date and time.
const CodecDescription kDTxDateTimeCodecQOV50_230{.base = &kQOV50,
                                                  .code = "5",
                                                  .fields = kDateTimeQOV50,
                                                  .sizePolicy = SizePolicy::Constant,
                                                  .sizeBytes = 11,
                                                  .rules = kDateTimeRules,
                                                  .defaults = kDateTimeDefaults,
                                                  .family = &kDateTimeQOV50Variant};
const CodecDescription kDTxDateTimeCodecQOV90_100{.base = &kQOV90,
                                                  .code = "TT",
                                                  .fields = kDateTimeQOV90,
                                                  .sizePolicy = SizePolicy::Constant,
                                                  .sizeBytes = 11,
                                                  .rules = kDateTimeRules,
                                                  .defaults = kDateTimeDefaults,
                                                  .family = &kDateTimeQOV90Variant};
// The flags change from Y or N to 0 or 1 with the table, while rules and defaults are shared with
// the QOV descriptions because the properties themselves are the same.
const CodecDescription kDTxDateTimeCodecR700V1{.base = &kRSeries,
                                               .code = "TT",
                                               .fields = kDateTimeR700,
                                               .rules = kDateTimeRules,
                                               .defaults = kDateTimeDefaults,
                                               .family = &kDateTimeRVariant};
const CodecDescription kDTxDateTimeCodecR300V1{
    .base = &kDTxDateTimeCodecR700V1, .fields = kDateTimeR300, .rules = kUsedLevelRules};

// Multiple choice.
const CodecDescription kDTxMultipleChoiceCodecQOV50_230{.base = &kQOV50,
                                                        .code = "9",
                                                        .fields = kChoiceQOV50,
                                                        .sizePolicy = SizePolicy::Constant,
                                                        .sizeBytes = 88,
                                                        .rules = kChoiceDigitalRules,
                                                        .defaults = kChoiceDefaults,
                                                        .family = &kChoiceQOV50Variant};
// Same record as its base with the size raised from 88 to 91.
const CodecDescription kDTxMultipleChoiceCodecQOV50_300{.base = &kDTxMultipleChoiceCodecQOV50_230, .sizeBytes = 91};
// Leaves out the three type codes at the end of the record; signals, texts and flags are
// unchanged.
const CodecDescription kDTxMultipleChoiceCodecQOV10{.base = &kDTxMultipleChoiceCodecQOV50_230, .fields = kChoiceQOV10};
const CodecDescription kDTxMultipleChoiceCodecQOV40{.base = &kDTxMultipleChoiceCodecQOV10};
const CodecDescription kDTxMultipleChoiceCodecQOV90_100{.base = &kQOV90,
                                                        .code = "TM",
                                                        .fields = kChoiceQOV90,
                                                        .sizePolicy = SizePolicy::Constant,
                                                        .sizeBytes = 91,
                                                        .rules = kChoiceDigitalRules,
                                                        .defaults = kChoiceDefaults,
                                                        .family = &kChoiceQOV90Variant};
// The one R-series form with three digital signals. The later ones derive from it but replace
// fields, rules and variant together, since an analog signal needs all three to change.
const CodecDescription kDTxMultipleChoiceCodecR700V1{.base = &kRSeries,
                                                     .code = "TM",
                                                     .fields = kChoiceR700V1,
                                                     .rules = kChoiceDigitalRules,
                                                     .defaults = kChoiceDefaults,
                                                     .family = &kChoiceR700V1Variant};
// Sent but not used.
const CodecDescription kDTxMultipleChoiceCodecR700V2{.base = &kDTxMultipleChoiceCodecR700V1,
                                                     .fields = kChoiceR700V2,
                                                     .rules = kChoiceAnalogRules,
                                                     .family = &kChoiceR700V2Variant};
// Derives from the second R700 version, so it has the single analog signal and its record. The one
// change is that the security level is now in use, which also removes signals 1 and 2 from the
// size.
const CodecDescription kDTxMultipleChoiceCodecR300V1{.base = &kDTxMultipleChoiceCodecR700V2, .rules = kUsedLevelRules};
// Inherits the analog form and the used security level; the texts may fill one screen line.
const CodecDescription kDTxMultipleChoiceCodecR200V1{.base = &kDTxMultipleChoiceCodecR300V1,
                                                     .family = &kChoiceR200Variant};

// Jump.
const CodecDescription kDTxJumpCodecQOV50_230{.base = &kQOV50,
                                              .code = "3",
                                              .fields = kJumpQOV50,
                                              .sizePolicy = SizePolicy::Constant,
                                              .sizeBytes = 9,
                                              .rules = kJumpRules,
                                              .defaults = kJumpDefaults,
                                              .family = &kJumpQOVVariant};
// Identical to its base, including the size; it gives the second QOV 50 name its own description.
const CodecDescription kDTxJumpCodecQOV50_300{.base = &kDTxJumpCodecQOV50_230};
const CodecDescription kDTxJumpCodecQOV90_100{.base = &kQOV90,
                                              .code = "TJ",
                                              .fields = kJumpQOV90,
                                              .sizePolicy = SizePolicy::Constant,
                                              .sizeBytes = 9,
                                              .rules = kJumpRules,
                                              .defaults = kJumpDefaults,
                                              .family = &kJumpQOV90Variant};
// The jump fails on a cut-off entry on every generation but the QOV 50.
const CodecDescription kDTxJumpCodecR700V1{.base = &kRSeries,
                                           .code = "TJ",
                                           .fields = kJumpQOV90,
                                           .missingFields = MissingFields::Fail,
                                           .size = &JumpRSize,
                                           .rules = kJumpRules,
                                           .defaults = kJumpDefaults,
                                           .family = &kJumpRVariant};

// Adds the block number rules to TxCodec, so that code holding a jump codec can ask for the width
// of the field. A jump built as a plain TxCodec would lack that interface.
class JumpCodec : public TxCodec, public JumpFieldRules {
 public:
  using TxCodec::TxCodec;
  // Three digits, so the field has room for block numbers up to 999, on every generation.
  int GetBlockNoFieldLength() const override { return 3; }
};

// ---- Static characters and strings ----

struct StaticVariant {
  // The generation is all these codecs need, because StaticCharCodec has its reading, writing and
  // sizes in code and uses no field table.
  TxGeneration generation = TxGeneration::QOV50;
};
constexpr StaticVariant kStaticQOV50{TxGeneration::QOV50};
constexpr StaticVariant kStaticQOV90{TxGeneration::QOV90};
constexpr StaticVariant kStaticR{TxGeneration::RSeries};

// A character NUL or line feed travels without its character field.
bool SendsCharacter(char c) { return c != '\0' && c != '\n'; }
// Not the opposite of SendsCharacter: a space is blank but is sent, and a line feed is not sent
// but is not blank. This one is for sizes, the other for writing, so they cannot replace each
// other.
bool IsBlank(char c) { return c == ' ' || c == '\0'; }

// Handles a single character without table, rules or limits. It overrides writing, reading, size
// and defaults because whether the character field is present depends on the character itself,
// which a fixed field table does not express.
class StaticCharCodec : public ObjectRecordCodec {
 public:
  using ObjectRecordCodec::ObjectRecordCodec;
  TxGeneration Generation() const { return GetFamily<StaticVariant>().generation; }

  bool WriteObject(TransferFrame& frame, DBase& object, int row, int column) const override {
    auto* single = dynamic_cast<DTxStaticChar*>(&object);
    if (!single) return false;
    // The QOV 50 generation sends the character alone; the others put row and column before it.
    if (Generation() != TxGeneration::QOV50 &&
        !(frame.WriteWord(static_cast<uint32_t>(row)) && frame.WriteWord(static_cast<uint32_t>(column))))
      return false;
    const char c = single->GetChar();
    // Leaving the character out counts as success. For a line feed the record ends after the
    // position, and ReadObject turns that into NUL, so a line feed does not come back as one.
    return !SendsCharacter(c) || frame.WriteText(std::string(1, c));
  }

  bool ReadObject(TransferFrame& frame, DBase& object, int& row, int& column) const override {
    auto* single = dynamic_cast<DTxStaticChar*>(&object);
    // An object of another class is left unread and not reported as an error, whereas WriteObject
    // fails on it.
    if (!single) return true;
    std::string text;
    if (Generation() == TxGeneration::QOV50) {
      const bool read = frame.ReadText(text);
      // A missing field and an empty one both give NUL. Row and column stay as the caller passed
      // them, since the record has no position.
      single->SetChar(read && !text.empty() ? text[0] : '\0');
      return true;
    }
    single->SetChar(' ');
    const bool rSeries = Generation() == TxGeneration::RSeries;
    // Clears the position so that an entry without one lands at 0, 0 and not at the place of the
    // entry before it. On QOV 90 the caller's values stay when the fields are missing.
    if (rSeries) row = column = 0;
    int32_t v = 0;
    // An empty field is skipped on the R-series, which leaves the 0 set above. On QOV 90 whatever
    // ReadLong delivered is stored. A read that fails changes nothing on either.
    if (frame.ReadLong(v) && !(rSeries && frame.LastFieldEmpty())) row = v;
    if (frame.ReadLong(v) && !(rSeries && frame.LastFieldEmpty())) column = v;
    // The writer leaves the field out for NUL and line feed: a missing
    // field is NUL, as an empty one, and never the blank set above (which
    // the text block would drop).
    frame.ReadText(text);
    // Uses the first character and drops the rest of a longer field. The test for an empty text
    // must come first, as there is no character to take then.
    single->SetChar(text.empty() ? '\0' : text[0]);
    return true;
  }

  int GetRecordSize(const DBase& object) const override {
    auto* single = dynamic_cast<const DTxStaticChar*>(&object);
    const bool blank = single && IsBlank(single->GetChar());
    const TerminalModel& m = GetOwner();
    switch (Generation()) {
      case TxGeneration::QOV50: return 1;
      // A blank costs nothing on QOV 90, in contrast to the R-series below, where header and type
      // are counted for it and just the 6 for position and character fall away.
      case TxGeneration::QOV90: return blank ? 0 : 4;
      case TxGeneration::RSeries: return m.GetObjectHeaderSize() + m.GetObjectTypeSize() + (blank ? 0 : 6);
    }
    return 0;
  }
  void SetDefaults(DBase& object) const override {
    // A new character is a space, which IsBlank counts as blank in the size.
    if (auto* single = dynamic_cast<DTxStaticChar*>(&object)) single->SetChar(' ');
  }
};

// Its single description is an R-series one, so it needs no generation: the position is always
// written, and an empty field is always treated in the R-series way.
class StaticStringCodec : public ObjectRecordCodec {
 public:
  using ObjectRecordCodec::ObjectRecordCodec;

  bool WriteObject(TransferFrame& frame, DBase& object, int row, int column) const override {
    auto* string = dynamic_cast<DTxStaticString*>(&object);
    // Stops at the first part that fails, and fails at once for an object of another class.
    return string && frame.WriteWord(static_cast<uint32_t>(row)) && frame.WriteWord(static_cast<uint32_t>(column)) &&
           frame.WriteText(string->GetText());
  }
  bool ReadObject(TransferFrame& frame, DBase& object, int& row, int& column) const override {
    auto* string = dynamic_cast<DTxStaticString*>(&object);
    if (!string) return true;
    // Starts from 0, 0 as the static character does on the R-series, so a position field that is
    // empty or missing does not inherit the caller's place.
    row = column = 0;
    int32_t v = 0;
    if (frame.ReadLong(v) && !frame.LastFieldEmpty()) row = v;
    if (frame.ReadLong(v) && !frame.LastFieldEmpty()) column = v;
    std::string text;
    // An empty or missing text leaves the string as it was. That differs from the static
    // character, where the same case stores NUL.
    if (frame.ReadText(text) && !text.empty()) string->SetText(text);
    return true;
  }
  int GetRecordSize(const DBase& object) const override {
    auto* string = dynamic_cast<const DTxStaticString*>(&object);
    // The fixed part grows with the model's size scale and is cut to a whole number, the text adds
    // one per character. With a scale of 1.5 a string of 5 characters counts 12 + 5 = 17.
    const int base = static_cast<int>(8 * GetOwner().GetSizeScale());
    return base + (string ? static_cast<int>(string->GetLength()) : 0);
  }
};

// The QOV 50 generation has no code for a static character.
const CodecDescription kDTxStaticCharCodecQOV50_230{.code = "", .family = &kStaticQOV50};
// Has the same code as the R-series character below; the variant is what separates them in
// reading, position handling and size.
const CodecDescription kDTxStaticCharCodecQOV90_100{.code = "CH", .family = &kStaticQOV90};
const CodecDescription kDTxStaticCharCodecR700V1{.code = "CH", .family = &kStaticR};
// Needs no family data, because StaticStringCodec does not ask for a variant.
const CodecDescription kDTxStaticStringCodecR700V1_10{.code = "ST"};

// Binds a description to the class that is to run it, at compile time. The two must fit: TxCodec
// reads the family data as a TxVariant and StaticCharCodec as a StaticVariant, and nothing here
// checks that. A codec that needs a class other than TxCodec has to name it as the second
// argument.
template <const CodecDescription& D, class Codec = TxCodec>
constexpr BuiltCodecFamily Family(const char* name) {
  return {name, &MakeDescribedCodec<D, Codec>};
}

// One entry for each codec description of this group; the shared generation descriptions are bases
// only and have none. The name is that of the description without its leading k. The jumps and the
// static objects name their own class, the rest run as TxCodec. A new description has no effect
// until it is entered here.
constexpr BuiltCodecFamily kTextObjectFamilies[] = {
    Family<kDTxDigTextCodecQOV50_230>("DTxDigTextCodecQOV50_230"),
    Family<kDTxDigTextCodecQOV50_300>("DTxDigTextCodecQOV50_300"),
    Family<kDTxDigTextCodecQOV10>("DTxDigTextCodecQOV10"),
    Family<kDTxDigTextCodecQOV40>("DTxDigTextCodecQOV40"),
    Family<kDTxDigTextCodecQOV90_100>("DTxDigTextCodecQOV90_100"),
    Family<kDTxDigTextCodecR700V1>("DTxDigTextCodecR700V1"),
    Family<kDTxDigTextCodecR700V2>("DTxDigTextCodecR700V2"),
    Family<kDTxDigTextCodecR300V1>("DTxDigTextCodecR300V1"),
    Family<kDTxDigTextCodecR200V1>("DTxDigTextCodecR200V1"),
    Family<kDTxDigTextCodecR50V1>("DTxDigTextCodecR50V1"),
    Family<kDTxTextCodecQOV50_230>("DTxTextCodecQOV50_230"),
    Family<kDTxTextCodecQOV50_300>("DTxTextCodecQOV50_300"),
    Family<kDTxTextCodecQOV10>("DTxTextCodecQOV10"),
    Family<kDTxTextCodecQOV40>("DTxTextCodecQOV40"),
    Family<kDTxTextCodecQOV90_100>("DTxTextCodecQOV90_100"),
    Family<kDTxTextCodecR700V1>("DTxTextCodecR700V1"),
    Family<kDTxTextCodecR300V1>("DTxTextCodecR300V1"),
    Family<kDTxTextCodecR200V1>("DTxTextCodecR200V1"),
    Family<kDTxAnaNumericCodecQOV50_230>("DTxAnaNumericCodecQOV50_230"),
    Family<kDTxAnaNumericCodecQOV90_100>("DTxAnaNumericCodecQOV90_100"),
    Family<kDTxAnaNumericCodecR700V1>("DTxAnaNumericCodecR700V1"),
    Family<kDTxAnaNumericCodecR300V1>("DTxAnaNumericCodecR300V1"),
    Family<kDTxAnaNumericCodecR50V1>("DTxAnaNumericCodecR50V1"),
    Family<kDTxAnaBarCodecQOV50_230>("DTxAnaBarCodecQOV50_230"),
    Family<kDTxAnaBarCodecQOV50_300>("DTxAnaBarCodecQOV50_300"),
    Family<kDTxAnaBarCodecQOV10>("DTxAnaBarCodecQOV10"),
    Family<kDTxAnaBarCodecQOV40>("DTxAnaBarCodecQOV40"),
    Family<kDTxAnaBarCodecQOV90_100>("DTxAnaBarCodecQOV90_100"),
    Family<kDTxAnaBarCodecR700V1>("DTxAnaBarCodecR700V1"),
    Family<kDTxAnaBarCodecR300V1>("DTxAnaBarCodecR300V1"),
    Family<kDTxDateTimeCodecQOV50_230>("DTxDateTimeCodecQOV50_230"),
    Family<kDTxDateTimeCodecQOV90_100>("DTxDateTimeCodecQOV90_100"),
    Family<kDTxDateTimeCodecR700V1>("DTxDateTimeCodecR700V1"),
    Family<kDTxDateTimeCodecR300V1>("DTxDateTimeCodecR300V1"),
    Family<kDTxMultipleChoiceCodecQOV50_230>("DTxMultipleChoiceCodecQOV50_230"),
    Family<kDTxMultipleChoiceCodecQOV50_300>("DTxMultipleChoiceCodecQOV50_300"),
    Family<kDTxMultipleChoiceCodecQOV10>("DTxMultipleChoiceCodecQOV10"),
    Family<kDTxMultipleChoiceCodecQOV40>("DTxMultipleChoiceCodecQOV40"),
    Family<kDTxMultipleChoiceCodecQOV90_100>("DTxMultipleChoiceCodecQOV90_100"),
    Family<kDTxMultipleChoiceCodecR700V1>("DTxMultipleChoiceCodecR700V1"),
    Family<kDTxMultipleChoiceCodecR700V2>("DTxMultipleChoiceCodecR700V2"),
    Family<kDTxMultipleChoiceCodecR300V1>("DTxMultipleChoiceCodecR300V1"),
    Family<kDTxMultipleChoiceCodecR200V1>("DTxMultipleChoiceCodecR200V1"),
    Family<kDTxJumpCodecQOV50_230, JumpCodec>("DTxJumpCodecQOV50_230"),
    Family<kDTxJumpCodecQOV50_300, JumpCodec>("DTxJumpCodecQOV50_300"),
    Family<kDTxJumpCodecQOV90_100, JumpCodec>("DTxJumpCodecQOV90_100"),
    Family<kDTxJumpCodecR700V1, JumpCodec>("DTxJumpCodecR700V1"),
    Family<kDTxStaticCharCodecQOV50_230, StaticCharCodec>("DTxStaticCharCodecQOV50_230"),
    Family<kDTxStaticCharCodecQOV90_100, StaticCharCodec>("DTxStaticCharCodecQOV90_100"),
    Family<kDTxStaticCharCodecR700V1, StaticCharCodec>("DTxStaticCharCodecR700V1"),
    Family<kDTxStaticStringCodecR700V1_10, StaticStringCodec>("DTxStaticStringCodecR700V1_10"),
};

}  // namespace

// The span refers to a constant array that lives as long as the program, so callers may keep it.
std::span<const BuiltCodecFamily> TextObjectCodecFamilies() { return kTextObjectFamilies; }
