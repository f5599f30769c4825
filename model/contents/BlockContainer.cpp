#include "model/contents/BlockContainer.h"

#include "model/contents/ListItemRules.h"

JV_IMPLEMENT_DATA_CLASS(DBlockContainer)

uint32_t DBlockContainer::GetBlockNumber(const DBase& block) {
  return contents::GetUIntByKey(const_cast<DBase&>(block), "No", 0);
}

DBase* DBlockContainer::FindBlock(uint32_t number) {
  for (DBase* block = FirstChildInternal(); block; block = NextChildInternal())
    if (GetBlockNumber(*block) == number) return block;
  return nullptr;
}
