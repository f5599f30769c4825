/*
 * Puts the name-limit question to the block rules afresh on every call.
 */
#include "model/blocks/BlockProperties.h"

#include "model/blocks/BlockRules.h"
#include "model/blocks/BlockServices.h"

uint32_t BlockNameProperty::GetMaxLength() const {
  auto* rules = RulesOf<BlockRules>(FindRules());
  return rules ? rules->GetMaxNameLength() : 0;
}
