#pragma once
// Projects whose I/O references the address-changing tests rewrite: one
// graphic block per address, numbered from 0, the address as its display
// signal; and the addresses the blocks hold afterwards.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "model/blocks/DBlock.h"
#include "model/contents/BlockContainer.h"

namespace testsupport {

inline std::vector<DBlock*> AddBlocksWithDisplaySignals(DBlockContainer& blocks,
                                                         std::initializer_list<const char*> addresses) {
  std::vector<DBlock*> made;
  uint32_t n = 0;
  for (const char* a : addresses) {
    auto* b = dynamic_cast<DBlock*>(blocks.GetOrCreateBlock(n++, true));
    EXPECT_NE(b, nullptr);
    if (!b) continue;
    b->IODisplay().FromString(a);
    made.push_back(b);
  }
  return made;
}

inline std::vector<std::string> DisplaySignals(const std::vector<DBlock*>& blocks) {
  std::vector<std::string> out;
  for (DBlock* b : blocks) out.push_back(b->IODisplay().GetAddress());
  return out;
}

}  // namespace testsupport
