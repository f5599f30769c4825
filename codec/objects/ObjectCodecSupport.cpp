/*
 * Computes the size of a record that counts only what differs from a new object, and checks symbol
 * names and shown texts. For the size, a reference object is made and walked in step with the real
 * one; each property that matches a term and differs adds that term's cost. The two checks are
 * independent of this and return 0 or an error code.
 */
#include "codec/objects/ObjectCodecSupport.h"

#include <memory>
#include <string>
#include <string_view>

#include "model/contents/ProjectAccess.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/DBase.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/Property.h"
#include "model/core/PropertyWalker.h"
#include "model/core/SizeReference.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/TerminalModel.h"

namespace {

bool Counts(const DescribedCodec& codec, const DBase& object, const SizeTerm& term, const Property& p) {
  switch (term.when) {
    case SizeWhen::Always: return true;
    case SizeWhen::WhenUsed: return codec.IsPropertyActive(p);
    // An object without a SecurityLevel counts as not using it.
    case SizeWhen::WhenSecurityLevelUnused: {
      const Property* level = FindObjectProperty(object, "SecurityLevel");
      return !level || !codec.IsPropertyActive(*level);
    }
    case SizeWhen::WhenSecurityLevels: return codec.GetOwner().GetSecurityLevelRules() != nullptr;
  }
  return true;
}

int Cost(const TerminalModel& m, SizeCost cost, const Property& p) {
  switch (cost) {
    case SizeCost::Position: return 3;
    case SizeCost::Coordinate: return m.GetCoordSize() + 1;
    case SizeCost::IOReference: return m.GetIORefSize() + 1;
    case SizeCost::Color: return m.GetColorSize() + 1;
    // A text of 5 characters costs 8.
    case SizeCost::Text: return static_cast<int>(p.GetText().size()) + 3;
    case SizeCost::Number: return 2;
    case SizeCost::Floating: return 5;
  }
  return 0;
}

}  // namespace

int SparseRecordSize(const DescribedCodec& codec, const DBase& object, std::span<const SizeTerm> terms) {
  // The reference is a new object as this codec's model makes it, whatever
  // model is current (a new object already has the current model's defaults).
  TerminalModel* current = GetCurrentTerminal();
  const bool asMade = current && current->GetCodecForType(object.GetTypeId()) == &codec;
  const SizeReference reference(asMade ? nullptr : &codec, object.GetTypeId(),
                                asMade ? SizeDefaults::AsMade : SizeDefaults::CodecDefaults,
                                [&](DBase& made) {
                                  if (!asMade) codec.SetDefaults(made);
                                });
  DBase* fresh = reference.mutable_get();
  const TerminalModel& m = codec.GetOwner();
  int size = 1;
  // One walk over both objects: a class walks its properties in one order.
  DBase& self = const_cast<DBase&>(object);
  for (int level = 0;; ++level) {
    PropertyWalker walker = self.GetPropertyWalker(level);
    if (!walker) break;
    PropertyWalkerEntry entry, initial;
    for (int i = 0;; ++i) {
      entry.Init();
      if (!walker(&self, i, entry)) break;
      if (!entry.property || !entry.property->GetKey()) continue;
      const std::string_view key = entry.property->GetKey();
      for (const SizeTerm& term : terms) {
        // Both key and array index must match. The first term that does decides, since each path
        // below leaves the loop: a later term for the same property is not tried.
        if (term.arrayIndex != entry.arrayIndex || key != term.key) continue;
        if (!Counts(codec, object, term, *entry.property)) break;
        initial.Init();
        // If there is no reference object, or it has no property at this place, the property
        // counts as different and is charged.
        if (fresh && walker(fresh, i, initial) && initial.property && entry.property->Equals(*initial.property))
          break;
        size += Cost(m, term.cost, *entry.property);
        break;
      }
    }
  }
  return size + m.GetObjectHeaderSize() + m.GetObjectTypeSize() + 1;
}

int CheckSymbolName(const RecordCodec& codec, const Property& name) {
  const std::string text = name.GetText();
  if (text.empty()) return 0;
  BuiltInSymbolEntry entry;
  // Built-in symbols are looked up first and need no project; without a symbol container any other
  // name gives 1016.
  if (codec.GetOwner().FindBuiltInSymbol(text, entry)) return 0;
  DSymbolContainer* symbols = GetCurrentSymbolContainer();
  return symbols && symbols->FindByName(text) ? 0 : 1016;
}

int CheckShownText(std::string_view text, int maxLength) {
  if (static_cast<int>(text.size()) > maxLength) return 1013;
  // The cast matters where char is signed: characters above 127 would be negative there and be
  // refused as control characters.
  for (char c : text)
    if (static_cast<unsigned char>(c) < 32) return 1040;
  return 0;
}
