// The option bits of the Block Options dialog: the two options that share
// bit 0x40 count only where the rules offer them, the second deciding when
// both are; the rules of the block's kind, or the graphic-block rules.

#include "model/blocks/BlockStatusOptions.h"
#include "model/blocks/DTextBlock.h"
#include "tests/model/blocks/BlockFixtures.h"

namespace blocktest {
namespace {

using BlockStatusOptions = BlockTest;

TEST_F(BlockStatusOptions, TheSharedBitFollowsTheOfferedOption) {
  struct Case {
    std::set<int> unsupported;  // bit indexes the rules drop
    bool shows7, shows8;        // 0x40 loads into 332, 708
    bool check7, check8;        // the checks stored
    uint32_t stored;            // the word stored from 0x140
  };
  const Case cases[] = {
      // Option 8 without 7: 708 shows and stores the bit, 332 is ignored.
      {{6}, false, true, true, false, 0x100},
      // Option 7 without 8: the other way round.
      {{7}, true, false, true, false, 0x140},
      // Both: both show it, and 708 decides.
      {{}, true, true, true, false, 0x100},
      {{}, true, true, false, true, 0x140},
  };
  DGraphicBlock block;
  for (const Case& c : cases) {
    terminal.Codec(DGraphicBlock::kTypeId).unsupportedBits = c.unsupported;
    const BlockRules* rules = StatusOptionRules(block, false);
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(IsStatusOptionOffered(rules, 7), c.unsupported.count(6) == 0);
    EXPECT_EQ(IsStatusOptionOffered(rules, 8), c.unsupported.count(7) == 0);
    StatusOptionChecks checks = LoadStatusOptions(0x141, rules);
    EXPECT_TRUE(checks[0]);
    EXPECT_EQ(checks[6], c.shows7);
    EXPECT_EQ(checks[7], c.shows8);
    checks[6] = c.check7;
    checks[7] = c.check8;
    checks[0] = false;
    // Bits no option holds are kept.
    EXPECT_EQ(StoreStatusOptions(0x141, checks, rules), c.stored);
  }
}

TEST_F(BlockStatusOptions, TheGraphicRulesWhenAskedWhateverTheBlock) {
  DTextBlock text;
  terminal.Codec(DTextBlock::kTypeId).unsupportedBits = {0};
  terminal.Codec(DGraphicBlock::kTypeId).unsupportedBits = {};
  EXPECT_FALSE(IsStatusOptionOffered(StatusOptionRules(text, false), 1));
  EXPECT_TRUE(IsStatusOptionOffered(StatusOptionRules(text, true), 1));
  // Without rules nothing is offered and the shared bit is not read.
  EXPECT_FALSE(IsStatusOptionOffered(nullptr, 1));
  const StatusOptionChecks checks = LoadStatusOptions(0x41, nullptr);
  EXPECT_TRUE(checks[0]);
  EXPECT_FALSE(checks[6]);
  EXPECT_FALSE(checks[7]);
}

}  // namespace
}  // namespace blocktest
