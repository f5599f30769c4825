/*
 * Moves text-object entries between a frame and its objects, and turns port choices into terminal
 * codes and back. Write and Read deal with the object's own Row and Col properties, while
 * WriteObject and ReadObject take the position as arguments and pass it to the field loops of
 * DescribedCodec. The port conversions keep no state: each is one lookup in a constant map, whose
 * two fallbacks answer for numbers outside its pairs.
 */
#include "codec/framework/CodecBases.h"

#include "comm/TransferFrame.h"
#include "model/core/DBase.h"
#include "model/core/Property.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/TerminalModel.h"

namespace {

constexpr CodeMap::Pair kFlagPairs[] = {{2, 1}};
constexpr CodeMap::Pair kTerminalCodePairs[] = {{2, 1}, {3, 0}};
constexpr CodeMap::Pair kChoiceOfCodePairs[] = {{3, 1}, {2, 2}};

int ChoiceOneToThree(const Property& p) {
  const int64_t v = PropertyNumber(p);
  return v >= 1 && v <= 3 ? 0 : 1005;
}

void SetNumber(DBase& object, const char* key, int64_t value) {
  if (Property* p = FindObjectProperty(object, key)) SetPropertyNumber(*p, value);
}

}  // namespace

// ---- Text objects ----

bool ObjectRecordCodec::Write(TransferFrame& frame, DBase& object) const {
  const Property* row = FindObjectProperty(object, "Row");
  const Property* column = FindObjectProperty(object, "Col");
  return WriteObject(frame, object, row ? static_cast<int>(PropertyNumber(*row)) : 0,
                     column ? static_cast<int>(PropertyNumber(*column)) : 0);
}

bool ObjectRecordCodec::Read(TransferFrame& frame, DBase& object) const {
  // The position is taken before ReadObject, which may set defaults. An empty field that is to be
  // kept leaves these locals untouched, so the object then gets its earlier row and column back.
  const Property* rowProperty = FindObjectProperty(object, "Row");
  const Property* columnProperty = FindObjectProperty(object, "Col");
  int row = rowProperty ? static_cast<int>(PropertyNumber(*rowProperty)) : 0;
  int column = columnProperty ? static_cast<int>(PropertyNumber(*columnProperty)) : 0;
  // On failure the position is not stored, although other fields read before the failing one may
  // already have changed the object.
  if (!ReadObject(frame, object, row, column)) return false;
  SetNumber(object, "Row", row);
  SetNumber(object, "Col", column);
  return true;
}

bool ObjectRecordCodec::WriteObject(TransferFrame& frame, DBase& object, int row, int column) const {
  // Only the Entry form gets a frame here, the mnemonic in front and the marker behind; any other
  // form sends its bare fields.
  if (GetForm() == RecordForm::Entry)
    return frame.WriteText(GetOwner().GetObjectMnemonic(object)) && WriteFields(frame, object, row, column) &&
           frame.WriteMarker();
  return WriteFields(frame, object, row, column);
}

// The mnemonic that WriteObject sends first is not read here, so the frame must already stand
// behind it.
bool ObjectRecordCodec::ReadObject(TransferFrame& frame, DBase& object, int& row, int& column) const {
  if (SetsDefaultsBeforeRead()) SetDefaults(object);
  if (!ReadFields(frame, object, &row, &column)) return false;
  if (GetForm() == RecordForm::Entry) frame.SkipPastMarker();
  return true;
}

// ---- Ports ----

const CodeMap PortRecordCodec::kFlagMap{kFlagPairs, 0, 1};
// Choice 1 has no pair and works through both fallbacks: it is sent as 255, and 255 comes back as
// choice 1.
const CodeMap PortRecordCodec::kTerminalCodeMap{kTerminalCodePairs, 255, 1};
const CodeMap PortRecordCodec::kChoiceOfCodeMap{kChoiceOfCodePairs, 0, 1};

int PortRecordCodec::ValidateDataBits(const Property& dataBits) const {
  const int64_t v = PropertyNumber(dataBits);
  return v == 7 || v == 8 ? 0 : 1005;
}

int PortRecordCodec::ValidateStopBits(const Property& stopBits) const {
  const int64_t v = PropertyNumber(stopBits);
  return v == 1 || v == 2 ? 0 : 1005;
}

int PortRecordCodec::ValidateChoice(const Property& choice) const { return ChoiceOneToThree(choice); }
int PortRecordCodec::ValidateSecondChoice(const Property& choice) const { return ChoiceOneToThree(choice); }

void PortRecordCodec::ApplyPortDefaults(DBase& port) const {
  SetNumber(port, "Port", 1);
  SetNumber(port, "Baudrate", 9600);
  SetNumber(port, "Parity", 1);
  SetNumber(port, "StopBits", 1);
  SetNumber(port, "DataBits", 8);
}

int PortRecordCodec::FlagFromChoice(int64_t choice) const {
  return kFlagMap.ToCode(static_cast<int32_t>(choice));
}

int PortRecordCodec::TerminalCodeFromChoice(int64_t choice) const {
  return kTerminalCodeMap.ToCode(static_cast<int32_t>(choice));
}

int PortRecordCodec::ChoiceFromFlag(int64_t flag, Property& choice) const {
  // The map's fallback makes any flag but 1 store choice 1: flag 1 gives 2, flags 0 and 7 both
  // give 1.
  SetPropertyNumber(choice, kFlagMap.ToValue(static_cast<int32_t>(flag)));
  return static_cast<int>(PropertyNumber(choice));
}

int PortRecordCodec::ChoiceFromCode(int64_t code, Property& choice) const {
  SetPropertyNumber(choice, kChoiceOfCodeMap.ToValue(static_cast<int32_t>(code)));
  return static_cast<int>(PropertyNumber(choice));
}

bool PortRecordCodec::ChoiceFromTerminalCode(int64_t code, Property& choice) const {
  SetPropertyNumber(choice, kTerminalCodeMap.ToValue(static_cast<int32_t>(code)));
  return true;
}
