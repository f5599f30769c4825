/*
 * Builds a default object of a type and compares other objects with it, so that unchanged
 * properties cost nothing in a sparse record. SparseSize makes the default object, then SameValue
 * decides for each term whether its cost is added. Without a reference, SameValue counts every
 * property as unchanged, so only the fixed part of the size remains.
 */
#include "codec/objects/EntryFields.h"

#include "codec/lists/PropertyAccess.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/SizeReference.h"
#include "terminal/models/TerminalModel.h"

namespace controlcodecs {

std::unique_ptr<DBase> MakeReference(const RecordCodec& codec, int typeId) {
  std::unique_ptr<DBase> object(TypeTableFindFactory(typeId));
  if (object) codec.SetDefaults(*object);
  return object;
}

int DefaultBgColor(const TerminalModel& model) { return model.GetDefaultBgColor(); }
int DefaultFgColor(const TerminalModel& model) { return model.GetDefaultFgColor(); }

bool SameValue(const DBase& object, const DBase* reference, const char* key) {
  return !reference || !codecprops::Differs(object, *reference, key);
}

bool HasSecurityLevels(const RecordCodec& codec) { return codec.GetOwner().GetSecurityLevelRules() != nullptr; }
bool HasColors(const RecordCodec& codec) { return codec.GetOwner().HasColors(); }

// A TextLength term with bytes = 1 and a changed text "ABC" adds 3 + 1 = 4; the same text equal to
// the reference's adds nothing.
int SparseSize(const RecordCodec& codec, const DBase& object, int typeId, int start,
               std::span<const SparseTerm> terms) {
  const TerminalModel& m = codec.GetOwner();
  const SizeReference reference(&codec, typeId, SizeDefaults::CodecDefaults,
                                [&codec](DBase& made) { codec.SetDefaults(made); });
  int size = start;
  for (const SparseTerm& term : terms) {
    // Asked before the values are compared, so a term that this model doesn't count adds nothing
    // even when its property differs.
    if (term.counted && !term.counted(codec)) continue;
    if (SameValue(object, reference.get(), term.key)) continue;
    switch (term.cost) {
      case Cost::Bytes: size += term.bytes; break;
      case Cost::Coordinate: size += m.GetCoordSize() + term.bytes; break;
      case Cost::IOReference: size += m.GetIORefSize() + term.bytes; break;
      case Cost::Color: size += m.GetColorSize() + term.bytes; break;
      case Cost::TextLength: size += static_cast<int>(codecprops::Text(object, term.key).size()) + term.bytes; break;
    }
  }
  return size + m.GetObjectHeaderSize() + m.GetObjectTypeSize() + 1;
}

}  // namespace controlcodecs
