#pragma once
// What the codecs of the text-like graphic objects share on the three
// graphic generations (QOV 90, R700, R300): the codes their records carry
// (font numbers, alignment, the I/O pair, colours and security level only
// where the terminal has them), the empty-field rule of the R-series readers
// and their record size, which counts only what differs from a new object.
//
// A codec class is a CodecDescription whose family data is a
// TextFieldVariant: the generation and the record's fields as one table
// with a generation column. The rules, validate-all order and defaults are
// the description's; TextFieldCodec writes, reads, sizes and draws by the
// table.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "codec/CodecFamilies.h"
#include "codec/framework/CodecBases.h"
#include "model/blocks/BlockRules.h"

class DBase;
class DGrObject;
class FontProperty;
class IOProperty;
class Property;
class RecordCodec;
class TerminalModel;
class TransferFrame;

// ---- Generations ----

enum class GraphicGeneration : uint8_t { QOV90, R700, R300 };

// A set of generations, bit per generation.
using GenerationSet = uint8_t;
constexpr GenerationSet kOnQOV90 = 1;
constexpr GenerationSet kOnR700 = 2;
constexpr GenerationSet kOnR300 = 4;
constexpr GenerationSet kOnRSeries = kOnR700 | kOnR300;
constexpr GenerationSet kOnAll = kOnQOV90 | kOnRSeries;
constexpr GenerationSet GenerationBit(GraphicGeneration g) {
  return static_cast<GenerationSet>(1u << static_cast<int>(g));
}

// The font sizes a rectangle is fitted with, the largest first.
extern const char* const kFitFontSizes[8];

// ---- Field conventions ----

// The terminal's type code of an address: 0 where addresses travel in full;
// on the QOV models the datatype's base code (8: 1, 16 and 32: 2, 64: 3,
// 128: 7, 256: 8, others 0) plus 0x20 times the index register (1-3); on the
// other R-series models the index register times 16 plus the base code.
int GetIOTypeCode(const TerminalModel& model, const IOProperty& address);
// A received type code back into the address's datatype and index register
// (nothing where addresses travel in full).
void SetIOTypeCode(const TerminalModel& model, IOProperty& address, int code);

// The address text (FormatIOForTerminal) and its type code (short).
bool WriteIOPair(TransferFrame& frame, const TerminalModel& model, const IOProperty& address);
// The two fields back; with keepEmpty an empty field leaves its part as it
// was. False when the record ended before the first of them.
bool ReadIOPair(TransferFrame& frame, const TerminalModel& model, IOProperty& address, bool keepEmpty);

// The font as the terminal's font number (short), and back.
bool WriteFontNumber(TransferFrame& frame, const TerminalModel& model, const Property& font);
bool ReadFontNumber(TransferFrame& frame, const TerminalModel& model, Property& font, bool keepEmpty);

// Alignment travels as 0 left, 1 centre, 2 right (CodecCodeFromChoice and
// CodecChoiceFromCode of the field helpers); choice 3 is Center.
constexpr int kAdjustCenter = 3;

// A fixed number as a default (PropertyDefault::fromModel): choices and
// flags take numbers, not their keyword texts.
template <int N>
int Value(const TerminalModel&) {
  return N;
}

// Usage queries: colours where the terminal has them, the security level
// where the model has security-level rules.
bool TerminalHasColors(const RecordCodec& codec, const Property& property);
bool TerminalHasSecurityLevels(const RecordCodec& codec, const Property& property);
// A short text: 1013 longer than the limit, 1040 for a byte below 32, else 0.
int CheckShortText(std::string_view text, int64_t limit);

// ---- The field table ----

enum class TextField : uint8_t {
  X,         // short: the object's x (GetRowOrX / SetRowOrX)
  Y,         // short: the object's y
  Short,     // the property's number, signed
  Word,      // the property's number, unsigned (colours, security level)
  Flag,      // a boolean as short 0 or 1
  Text,      // the property's text, byte for byte
  Font,      // the font number
  IO,        // the address and its type code: two fields
  Adjust,    // the alignment code
  Constant,  // `value` written; skipped on reading
  Radius,    // width / 2 as word; read back as width and height 2r + 1
};

// What a property that differs from a new object's adds to the sparse size.
enum class SizeAmount : uint8_t {
  Bytes,       // `bytes`
  TextLength,  // the text's length + `bytes`
  IORef,       // the model's I/O reference size + 1
  Color,       // the model's colour size + 1
  Coord,       // the model's coordinate size + 1
};

struct TextFieldDesc {
  TextField kind = TextField::Short;
  const char* key = nullptr;
  GenerationSet on = kOnAll;
  int arrayIndex = -1;
  int value = 0;          // Constant
  bool readOnly = false;  // read (replacing an earlier field's value), never written
  SizeAmount amount = SizeAmount::Bytes;
  int bytes = 2;
};

class TextFieldCodec;
// The terminal drawing of an object of the codec's class.
using TextFieldDraw = void (*)(const TextFieldCodec& codec, DBase& object);

struct TextFieldVariant {
  GraphicGeneration generation = GraphicGeneration::QOV90;
  std::span<const TextFieldDesc> fields = {};
  // The longest text of the class's texts: > 0 that many, -1 the screen's
  // text columns, 0 no limit.
  int maxTextLength = 0;
  // The font number of a new object; -1 none.
  int defaultFont = -1;
  // The same on screens wider than 320 pixels; -1: defaultFont.
  int defaultFontWide = -1;
  TextFieldDraw draw = nullptr;
};

// A class's variant on a generation: the class's fields and drawing; a new
// object gets font number 1 on the R-series.
constexpr TextFieldVariant VariantOn(GraphicGeneration generation, std::span<const TextFieldDesc> fields,
                                     TextFieldDraw draw, int maxTextLength = 0) {
  return {.generation = generation,
          .fields = fields,
          .maxTextLength = maxTextLength,
          .defaultFont = generation == GraphicGeneration::QOV90 ? -1 : 1,
          .draw = draw};
}

// The first codec of a class, on QOV 90: every field stored as read, a
// fixed size.
constexpr CodecDescription QOV90Codec(const char* code, int size, std::span<const PropertyRule> rules,
                                      std::span<const PropertyDefault> defaults, const TextFieldVariant& variant) {
  return {.code = code,
          .readPolicy = ReadPolicy::StoreEveryField,
          .sizeBytes = size,
          .rules = rules,
          .defaults = defaults,
          .family = &variant};
}

// An R-series codec on the QOV 90 one: empty fields keep their property (the
// defaults applied first where the class says so), the size of what differs
// from a new object.
constexpr CodecDescription RSeriesCodec(const CodecDescription& base, std::span<const PropertyDefault> defaults,
                                        const TextFieldVariant& variant, bool defaultsFirst,
                                        const char* code = nullptr) {
  return {.base = &base,
          .code = code,
          .readPolicy = ReadPolicy::StoreNonEmpty,
          .defaultsBeforeRead = defaultsFirst ? 1 : -1,
          .sizePolicy = SizePolicy::Sparse,
          .defaults = defaults,
          .family = &variant};
}

// A codec that differs from its base in its variant and defaults only.
constexpr CodecDescription VariedCodec(const CodecDescription& base, const TextFieldVariant& variant,
                                       std::span<const PropertyDefault> defaults = {}) {
  return {.base = &base, .defaults = defaults, .family = &variant};
}

// The codec of a text-like graphic object. Reading never fails: a record that
// ends early leaves the properties of the missing fields as they were.
// SizePolicy::Sparse sizes by the compare-with-defaults rule; the other
// policies are the described codec's.
class TextFieldCodec : public HookedRecordCodec, public ObjectDrawRules, public TextLengthRules {
 public:
  using HookedRecordCodec::HookedRecordCodec;

  const TextFieldVariant& Variant() const { return GetFamily<TextFieldVariant>(); }
  GraphicGeneration Generation() const { return Variant().generation; }
  bool IsOn(const TextFieldDesc& field) const { return (field.on & GenerationBit(Generation())) != 0; }

  bool Write(TransferFrame& frame, DBase& object) const override;
  bool Read(TransferFrame& frame, DBase& object) const override;
  int GetRecordSize(const DBase& object) const override;
  // The description's defaults, then the variant's font.
  void SetDefaults(DBase& object) const override;

  // ObjectDrawRules
  void DrawObject(CTerminalCanvas& canvas, DBase& object, int flags) const override;
  // TextLengthRules: the variant's limit for every text of the class.
  uint32_t GetMaxTextLength(const Property& property) const override;
  int MaxTextLength() const;

  // Start 1; x differing makes it coordinate size + 2, y adds coordinate
  // size + 1, every other differing property of the table its amount; then
  // the object type and header sizes + 1. The reference is a new object of
  // the class with this codec's defaults, whatever model is current.
  int SparseRecordSize(const DBase& object) const;

 private:
  bool WriteField(TransferFrame& frame, DBase& object, const TextFieldDesc& field) const;
  // False when the record has ended.
  bool ReadField(TransferFrame& frame, DBase& object, const TextFieldDesc& field, bool keepEmpty) const;
  int Amount(const TextFieldDesc& field, const Property& property) const;
};

// What a drawing needs of most objects: position, font number, frame,
// whether the text is centred and the two colours.
struct FieldView {
  FieldView(const TextFieldCodec& codec, const DBase& object);
  int x = 0, y = 0, font = 0, frame = 0, centred = 0, background = 0, foreground = 0;
};
// The colour number renderer B draws no background for.
constexpr int kNoBackground = 254;

// Keeps the object's drawn rectangle on the screen: an edge at or beyond the
// right or bottom moves it back, a negative left or top edge forward.
void KeepDrawnOnScreen(DGrObject& object, const TerminalModel& model);
// Tries the font sizes from the largest down, each the model accepts set
// into the font, until `fits`; false (the smallest accepted size set) when
// none fits.
bool TryFontSizes(const TerminalModel& model, FontProperty& font, const std::function<bool()>& fits);

// The text-object rules of the three generations (type id 38).
std::span<const BuiltCodecFamily> TextObjectRulesFamilies();
// The static text, digital text, multiple choice, ASCII field and jump.
std::span<const BuiltCodecFamily> TextFieldObjectFamilies();
// The analog and digital clocks and the command prompt.
std::span<const BuiltCodecFamily> ClockAndPromptFamilies();
// Every family of the text-like graphic objects and their rules.
std::span<const BuiltCodecFamily> TextFieldCodecFamilies();
