/*
 * Translates a block's status word into one check per option row and back. The rules found by
 * StatusOptionRules go into both directions; pass the same ones to loading and storing, or the
 * shared bit is read and written differently. The other rows do not depend on the rules.
 */
#include "model/blocks/BlockStatusOptions.h"

#include "model/blocks/BlockRules.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/DTextBlock.h"

// The position of a row is its index in StatusOptionChecks, and the rows sharing a bit must stay
// last, because kFirstShared is such an index.
const std::array<StatusOptionRow, kStatusOptionCount> kStatusOptions = {{
    {325, 1, 0x01, "&Cursor off"},
    {327, 2, 0x02, "&Put cursor at first man. object"},
    {328, 3, 0x04, "&Disable main menu key"},
    {329, 4, 0x08, "Disable &alarm list key"},
    {330, 5, 0x10, "&More indication"},
    {331, 6, 0x20, "&Auto data entry"},
    {332, 7, 0x40, "&Remove unused signals"},
    {708, 8, 0x40, "Disable &Prev Key"},
}};

namespace {
// The rows whose bit is shared and counts only where the option is offered.
constexpr int kFirstShared = 6;
}  // namespace

const BlockRules* StatusOptionRules(const DBlock& block, bool graphicRules) {
  // Graphic and system blocks have rules of their own; any other block
  // (text blocks, a block still being made) the text-block rules.
  int type = DTextBlock::kTypeId;
  if (graphicRules || block.IsGraphicBlock())
    type = DGraphicBlock::kTypeId;
  else if (block.IsSystemBlock())
    type = DSystemBlock::kTypeId;
  return RulesOf<BlockRules>(CurrentCodecForType(type));
}

bool IsStatusOptionOffered(const BlockRules* rules, int option) {
  // Option 8 asks for bit 7 although its row stores 0x40; this is what tells it from option 7,
  // which asks for bit 6.
  return rules && rules->SupportsStatusBit(option - 1);
}

StatusOptionChecks LoadStatusOptions(uint32_t word, const BlockRules* rules) {
  StatusOptionChecks checks{};
  for (int i = 0; i < kStatusOptionCount; ++i) {
    const StatusOptionRow& row = kStatusOptions[i];
    // With only option 8 offered, the word 0x41 checks the first and the last row and leaves row 7
    // clear.
    const bool counts = i < kFirstShared || IsStatusOptionOffered(rules, row.option);
    checks[i] = counts && (word & row.bit) != 0;
  }
  return checks;
}

uint32_t StoreStatusOptions(uint32_t word, const StatusOptionChecks& checks, const BlockRules* rules) {
  for (int i = 0; i < kStatusOptionCount; ++i) {
    const StatusOptionRow& row = kStatusOptions[i];
    // A row not offered must be skipped, not stored as unchecked: otherwise option 8 would clear
    // the 0x40 that option 7 has just set.
    if (i >= kFirstShared && !IsStatusOptionOffered(rules, row.option)) continue;
    word = checks[i] ? (word | row.bit) : (word & ~row.bit);
  }
  return word;
}
