/*
 * Answers yes-or-no questions about a terminal by testing its class against a fixed set of model
 * classes; a class in neither set gets false from both.
 */
#include "terminal/models/ModelTraits.h"

#include "terminal/models/ModelClasses.h"

namespace {

using M = ModelId;

constexpr ModelSet kIODatatypes = ModelSetOf({
    M::R700V4, M::R700V5, M::R710V4, M::R710V5, M::R900V4, M::R900V4_10, M::R900V5, M::R900VT, M::R900VTV5,
    M::R910V4, M::R910V5, M::R300V4, M::R300V5, M::R600V4, M::R600V5, M::R200V4, M::R100V4, M::R150V4, M::R50V1,
    M::KELVRA30V1, M::KELVRA20V1,
});
constexpr ModelSet kTouchKeys = ModelSetOf({
    M::R710V1_10, M::R710V1_20, M::R710V2, M::R710V4, M::R710V5, M::R910V4, M::R910V5,
});

bool InSet(const TerminalModel* terminal, ModelSet set) {
  // The cast gives null for a null terminal and for one not derived from TerminalQOV50_230, so
  // both cases answer false.
  const auto* model = dynamic_cast<const TerminalQOV50_230*>(terminal);
  return model && ModelSetHas(set, model->GetModelId());
}

}  // namespace

namespace modeltraits {
bool HasIODatatypes(const TerminalModel* terminal) { return InSet(terminal, kIODatatypes); }
bool HasTouchKeys(const TerminalModel* terminal) { return InSet(terminal, kTouchKeys); }
}  // namespace modeltraits
