#pragma once
// What the codecs of the terminal setup share: the base class of the setup
// part codecs (a described codec that also knows the terminal codes of its
// choice properties), the offered-property matrices from which the parts'
// rules are made, small default and check helpers, and the sending of a
// record of their own with its failure forms.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "codec/CodecFamilies.h"
#include "codec/framework/CodecBases.h"
#include "codec/framework/DescribedCodec.h"
#include "terminal/models/TerminalModel.h"

class DBase;
class IOProperty;
class Property;
class TransferFrame;

// The terminal code map of one choice property.
struct KeyedCodeMap {
  const char* key;
  const CodeMap* map;
};

// A setup part codec: the described codec of its class with the code maps of
// its choice properties, which the setup record asks for.
class SetupPartCodec : public PlainRecordCodec {
 public:
  SetupPartCodec(TerminalModel& owner, const CodecDescription& description,
                 std::span<const KeyedCodeMap> maps = {})
      : PlainRecordCodec(owner, description), maps_(maps) {}
  // The map of a property's terminal codes; null when the part has none.
  const CodeMap* FindCodeMap(std::string_view key) const;

 private:
  std::span<const KeyedCodeMap> maps_;
};

// The factory of a setup part family.
template <const CodecDescription& D, class Codec = SetupPartCodec, const std::span<const KeyedCodeMap>* Maps = nullptr>
std::unique_ptr<RecordCodec> MakeSetupPart(TerminalModel& owner) {
  if constexpr (Maps == nullptr)
    return std::make_unique<Codec>(owner, D);
  else
    return std::make_unique<Codec>(owner, D, *Maps);
}

namespace setupcodec {

// A constant default of a number, choice or boolean.
template <int V>
int Const(const TerminalModel&) {
  return V;
}
constexpr PropertyDefault Number(const char* key, int (*value)(const TerminalModel&), int arrayIndex = -1) {
  return {.key = key, .fromModel = value, .arrayIndex = arrayIndex};
}
constexpr PropertyDefault Text(const char* key, const char* text, int arrayIndex = -1) {
  return {.key = key, .text = text, .arrayIndex = arrayIndex};
}

// The usage query of the properties that only colour terminals have.
bool ModelHasColors(const RecordCodec& codec, const Property& property);

// One column of an offered-property matrix: the property's rule (its check)
// and the bit that offers it.
// The rules of a matrix row: every property's check, used where the row
// offers it, on colour terminals where the row offers it there, else never.
template <size_t N>
constexpr std::array<PropertyRule, N> OfferedRules(const std::array<PropertyRule, N>& checks, uint32_t offered,
                                                   uint32_t offeredOnColors = 0) {
  std::array<PropertyRule, N> rules = checks;
  for (size_t i = 0; i < N; ++i) {
    const uint32_t bit = uint32_t{1} << i;
    if (offered & bit) {
      rules[i].usage = Usage::Always;
    } else if (offeredOnColors & bit) {
      rules[i].usage = Usage::If;
      rules[i].usedIf = &ModelHasColors;
    } else {
      rules[i].usage = Usage::Never;
    }
  }
  return rules;
}

// The base I/O reference check, then 1009 when the driver calls the address
// analog (a signal that must not be a word).
int CheckNotAnalogIO(const RecordCodec& codec, const Property& probe);
// The model's text columns (the longest command text and date format).
int TextColumns(const RecordCodec& codec);
// A text no longer than the property's own maximum length, else 1013.
int CheckOwnMaxLength(const RecordCodec& codec, const Property& probe);

// The model's codec of another class, as a setup part codec.
const SetupPartCodec* PartCodec(const RecordCodec& codec, CodecGetter getter);
RecordCodec* AnyCodec(const RecordCodec& codec, CodecGetter getter);
// Whether the codec of another class uses a property (false without that codec).
bool PartUses(const RecordCodec& codec, CodecGetter getter, DBase& part, const char* key);

// Baud rates on the wire: "115" stands for 115200 and more.
std::string BaudText(uint32_t baud);
uint32_t BaudFromCode(uint32_t code);
// The three-way parity code: Odd 2, Even 1, None 0 (back: 1 Even, 2 Odd,
// anything else None).
extern const CodeMap kParityCodes;

// A property of an object by keyword as a number (0 without it), and set as
// one (nothing without it).
int64_t NumberOf(const DBase& object, const char* key);
void SetNumberOf(DBase& object, const char* key, int64_t value);

// Sends the record built so far and waits for the answer; a failed send or an
// answer other than ACK sets status 32 and answers false.
bool SendBuiltRecord(TransferFrame& frame);
// A record body that does not fit: nothing is sent, status 32, and the error
// text names the item that could not be sent.
bool RefuseTooLarge(TransferFrame& frame, std::string_view name);

// The families of the setup codecs, by file.
std::span<const BuiltCodecFamily> PartFamilies();
std::span<const BuiltCodecFamily> PortFamilies();
std::span<const BuiltCodecFamily> ExpansionFamilies();
std::span<const BuiltCodecFamily> NetworkFamilies();
std::span<const BuiltCodecFamily> SetupRecordFamilies();

}  // namespace setupcodec

// Every setup, port and network codec family.
std::span<const BuiltCodecFamily> GetSetupCodecFamilies();
// Registers them all (the program calls it at start-up beside
// RegisterCodecFamilies, and every test that needs them in its fixture).
void RegisterSetupCodecFamilies();
