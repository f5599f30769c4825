#pragma once
// What the codecs of the text objects, fills and symbols share: the record
// size of the R-series that counts only what differs from a new object, the
// text check of the texts a field shows, and the joining of field tables.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "codec/framework/DescribedCodec.h"

class DBase;

// What a property that differs from a new object's adds to the size.
enum class SizeCost : uint8_t {
  Position,     // 3: a text object's row or column
  Coordinate,   // the model's coordinate size + 1
  IOReference,  // the model's I/O reference size + 1
  Color,        // the model's colour size + 1
  Text,         // the text's length + 3
  Number,       // 2: a boolean or a 16-bit number
  Floating,     // 5
};

// When a term counts at all.
enum class SizeWhen : uint8_t {
  Always,
  WhenUsed,                // the codec uses the property
  WhenSecurityLevelUnused, // the codec does not use the object's SecurityLevel
  WhenSecurityLevels,      // the model has security-level rules
};

struct SizeTerm {
  const char* key = nullptr;
  SizeCost cost = SizeCost::Number;
  int arrayIndex = -1;
  SizeWhen when = SizeWhen::Always;
};

// 1, plus the cost of every term whose property differs from that of a new
// object of the class with this codec's defaults, plus the model's object
// header and type sizes and 1.
int SparseRecordSize(const DescribedCodec& codec, const DBase& object, std::span<const SizeTerm> terms);

// The text check of a shown text: longer than maxLength: 1013; a character
// below 32: 1040; else 0.
int CheckShownText(std::string_view text, int maxLength);

// The check of a symbol name: empty, a built-in symbol of the codec's
// terminal or a symbol of the project; else 1016.
int CheckSymbolName(const RecordCodec& codec, const Property& name);

// A character count as a preview draws it: the count comes from a file or
// the terminal unchecked, and no screen shows more than 255 characters in a
// row.
inline int ShownCharacters(int64_t count) { return static_cast<int>(std::clamp<int64_t>(count, 0, 255)); }

// The field tables of a record, joined in order.
template <size_t... N>
constexpr auto JoinFields(const std::array<RecordFieldDesc, N>&... parts) {
  std::array<RecordFieldDesc, (N + ...)> joined{};
  size_t at = 0;
  ((std::copy(parts.begin(), parts.end(), joined.begin() + static_cast<std::ptrdiff_t>(at)), at += N), ...);
  return joined;
}

// A signal as its two fields: the address and the model's type code.
constexpr std::array<RecordFieldDesc, 2> SignalFields(const char* key, int arrayIndex = -1) {
  return {RecordFieldDesc{.key = key, .kind = FieldKind::IOAddress, .arrayIndex = arrayIndex},
          RecordFieldDesc{.key = key, .kind = FieldKind::IOTypeCode, .arrayIndex = arrayIndex}};
}

constexpr std::array<RecordFieldDesc, 1> Field(const char* key, FieldKind kind, int arrayIndex = -1) {
  return {RecordFieldDesc{.key = key, .kind = kind, .arrayIndex = arrayIndex}};
}
