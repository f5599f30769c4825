/*
 * Gives the terminal setup codecs their shared checks, conversions and sending steps. A helper
 * that needs model facts goes through the calling codec to its owner, the terminal model, which
 * also hands out the codecs of other classes. A lookup that finds no codec or property ends in
 * null, false or 0. Sending helpers leave the frame in error status whenever they answer false.
 * Registration walks one family list, joined from the five setup groups.
 */
#include "codec/setup/SetupCodecSupport.h"

#include <vector>

#include "codec/framework/FieldHelpers.h"
#include "comm/TransferFrame.h"
#include "model/core/DBase.h"
#include "model/core/IOProperty.h"
#include "model/core/Property.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/TerminalCapability.h"

const CodeMap* SetupPartCodec::FindCodeMap(std::string_view key) const {
  for (const KeyedCodeMap& m : maps_)
    if (key == m.key) return m.map;
  return nullptr;
}

namespace setupcodec {

bool ModelHasColors(const RecordCodec& codec, const Property&) { return codec.GetOwner().HasColors(); }

// A property that is no I/O reference passes with 0. The base check's code wins over 1009, and an
// empty address is never called analog.
int CheckNotAnalogIO(const RecordCodec& codec, const Property& probe) {
  auto* io = dynamic_cast<const IOProperty*>(&probe);
  if (!io) return 0;
  if (const int code = codec.CheckIOReference(*io)) return code;
  return !io->IsEmpty() && CodecIsAnalogIO(*io) ? 1009 : 0;
}

int TextColumns(const RecordCodec& codec) {
  const TerminalScreenInfo* screen = codec.GetOwner().GetScreenInfo();
  return screen ? screen->GetTextColumns() : 0;
}

// A maximum of 0 means no limit; with a maximum of 20, a text of 21 characters gives 1013.
int CheckOwnMaxLength(const RecordCodec&, const Property& probe) {
  auto* text = dynamic_cast<const StringProperty*>(&probe);
  const uint32_t max = text ? text->GetMaxLength() : 0;
  return max != 0 && probe.GetText().size() > max ? 1013 : 0;
}

RecordCodec* AnyCodec(const RecordCodec& codec, CodecGetter getter) { return codec.GetOwner().GetCodec(getter); }

const SetupPartCodec* PartCodec(const RecordCodec& codec, CodecGetter getter) {
  return dynamic_cast<const SetupPartCodec*>(AnyCodec(codec, getter));
}

bool PartUses(const RecordCodec& codec, CodecGetter getter, DBase& part, const char* key) {
  const RecordCodec* other = AnyCodec(codec, getter);
  const Property* p = FindObjectProperty(part, key);
  return other && p && other->IsPropertyActive(*p);
}

// Rates above 115200 do not survive the round trip: 230400 leaves as "115" and returns as 115200.
std::string BaudText(uint32_t baud) { return baud >= 115200 ? "115" : std::to_string(baud); }
uint32_t BaudFromCode(uint32_t code) { return code == 115 ? 115200 : code; }

namespace {
// Pairs are value, then code: value 3 travels as 1, while an unlisted value travels as 0.
constexpr CodeMap::Pair kParityPairs[] = {{2, 2}, {3, 1}};
}  // namespace
const CodeMap kParityCodes{kParityPairs, 0, 1};

int64_t NumberOf(const DBase& object, const char* key) {
  const Property* p = FindObjectProperty(object, key);
  return p ? PropertyNumber(*p) : 0;
}
void SetNumberOf(DBase& object, const char* key, int64_t value) {
  if (Property* p = FindObjectProperty(object, key)) SetPropertyNumber(*p, value);
}

bool SendBuiltRecord(TransferFrame& frame) {
  frame.BuildFrame();
  const int32_t answer = frame.SendRecord();
  if (answer == AnswerCode::Good && frame.GetReceivedKind() == RecordKind::ACK) return true;
  frame.SetStatus(TransferStatus::Error);
  return false;
}

bool RefuseTooLarge(TransferFrame& frame, std::string_view name) {
  // An error text already set is kept, since it was recorded closer to the cause.
  if (frame.GetErrorMessage().empty())
    frame.SetErrorMessage(TransferFrame::CannotSendMessage(
        name, frame.HasFieldError() ? frame.GetFieldError() : TransferFrame::Unsendable::TooLarge));
  frame.SetStatus(TransferStatus::Error);
  return false;
}

}  // namespace setupcodec

std::span<const BuiltCodecFamily> GetSetupCodecFamilies() {
  // Built once, on the first call; being static, it keeps the returned span valid.
  static const std::vector<BuiltCodecFamily> families = [] {
    std::vector<BuiltCodecFamily> all;
    for (auto part : {setupcodec::PartFamilies(), setupcodec::PortFamilies(), setupcodec::ExpansionFamilies(),
                      setupcodec::NetworkFamilies(), setupcodec::SetupRecordFamilies()})
      all.insert(all.end(), part.begin(), part.end());
    return all;
  }();
  return families;
}

void RegisterSetupCodecFamilies() {
  for (const BuiltCodecFamily& built : GetSetupCodecFamilies()) RegisterCodecFamily(built.family, built.factory);
}
