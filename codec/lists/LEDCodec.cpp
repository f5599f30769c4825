// The LED codecs: one LED as an entry of the LD record (its number and the
// address of the signal that drives it).

#include "codec/framework/DescribedCodec.h"
#include "codec/lists/ListCodecs.h"
#include "model/core/Property.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/TerminalModel.h"

namespace {

// Numbers count from 1. With 16 LEDs, 16 passes, 17 gives 1004 and 0 gives 1003. An owner without
// an LED set puts no upper limit on the number.
int CheckLEDNumber(const RecordCodec& codec, const Property& number) {
  const int64_t n = PropertyNumber(number);
  if (n <= 0) return 1003;
  TerminalCount* leds = codec.GetOwner().GetLEDSet();
  return leds && n > static_cast<int64_t>(leds->GetCount()) ? 1004 : 0;
}

// The order is that of the record: the number, then the address. It is independent of the order of
// the rules.
const RecordFieldDesc kLEDFields[] = {
    {.key = "No", .kind = FieldKind::Dword},
    {.key = "IO", .kind = FieldKind::IOAddress},
};
// The order of validate-all: the signal, then the number.
const PropertyRule kDigitalLEDRules[] = {
    {.key = "IO", .check = ValueCheck::DigitalIO},
    {.key = "No", .check = ValueCheck::Custom, .custom = &CheckLEDNumber},
};
// Names the signal alone, now as an analog one; the check of the number stands in the digital
// table.
const PropertyRule kAnalogLEDRules[] = {
    {.key = "IO", .check = ValueCheck::AnalogIO},
};
// The default number 0 does not pass CheckLEDNumber, so a new LED must be given a number before it
// can validate there.
const PropertyDefault kLEDDefaults[] = {{.key = "No", .text = "0"}, {.key = "IO", .text = ""}};

// No class of its own is needed: the field table describes the entry, and the table of families
// names no codec type for it. The record size is a constant 0, so an LED adds nothing to a size
// total.
const CodecDescription kDLEDCodecQOV40{.form = RecordForm::Fields,
                                       .fields = kLEDFields,
                                       .readPolicy = ReadPolicy::StoreEveryField,
                                       .defaultsBeforeRead = 1,
                                       .sizePolicy = SizePolicy::Constant,
                                       .sizeBytes = 0,
                                       .rules = kDigitalLEDRules,
                                       .defaults = kLEDDefaults};
// Differs from its base in the rules; the record layout stays the one of kLEDFields.
const CodecDescription kDLEDCodecQOV90_100{.base = &kDLEDCodecQOV40, .rules = kAnalogLEDRules};

constexpr BuiltCodecFamily kFamilies[] = {
    {"DLEDCodecQOV40", &MakeDescribedCodec<kDLEDCodecQOV40>},
    {"DLEDCodecQOV90_100", &MakeDescribedCodec<kDLEDCodecQOV90_100>},
};

}  // namespace

std::span<const BuiltCodecFamily> LEDCodecFamilies() { return kFamilies; }
