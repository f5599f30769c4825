/*
 * Both functions look up the current terminal's codec by type id and handle a missing one.
 */
#include "dialogs/objects/GraphicDialogSupport.h"

#include "codec/framework/CodecBases.h"
#include "model/blocks/BlockServices.h"
#include "model/core/EnumProperty.h"
#include "model/core/Property.h"

#include <memory>
#include <string>

void ApplyNewObjectSize(DBase& object) {
  if (auto* codec = RulesOf<HookedRecordCodec>(CurrentCodecForType(object.GetTypeId()))) codec->ApplyDefaultSize(object);
}

bool CodecTakesValue(const Property& property, int32_t value) {
  RecordCodec* codec = CurrentCodecForType(property.GetDesc().ownerType);
  if (!codec) return false;
  // The value is tried on a probe, leaving the real property unchanged. Enum probes take the
  // number itself, others its decimal text.
  std::unique_ptr<Property> probe = property.MakeProbe();
  if (auto* choice = dynamic_cast<EnumProperty*>(probe.get()))
    choice->SetValue(value);
  else
    probe->FromString(std::to_string(value));
  return codec->CheckPropertyValue(*probe) == 0;
}
