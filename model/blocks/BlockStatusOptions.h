#pragma once
// The option bits of a block's `StatusWord` as the Block Options dialog
// shows them: one row per option (its check box, its option number, its
// bit). Options 7 ("Remove unused signals") and 8 ("Disable Prev Key")
// share bit 0x40: a terminal offers one or the other, and where both are
// offered the second decides. An option is offered when the block's rules
// keep its bit; option n is asked as bit n - 1.

#include <array>
#include <cstdint>

class BlockRules;
class DBlock;

struct StatusOptionRow {
  int control;
  int option;
  uint32_t bit;
  const char* text;
};
constexpr int kStatusOptionCount = 8;
extern const std::array<StatusOptionRow, kStatusOptionCount> kStatusOptions;

// The rules that decide: the current terminal's rules of the block's kind,
// or its graphic-block rules whatever the block is; null without any.
const BlockRules* StatusOptionRules(const DBlock& block, bool graphicRules);
bool IsStatusOptionOffered(const BlockRules* rules, int option);

using StatusOptionChecks = std::array<bool, kStatusOptionCount>;
// The check of each row from the word (the shared bit only where offered).
StatusOptionChecks LoadStatusOptions(uint32_t word, const BlockRules* rules);
// The word with the rows' bits from the checks; other bits kept.
uint32_t StoreStatusOptions(uint32_t word, const StatusOptionChecks& checks, const BlockRules* rules);
