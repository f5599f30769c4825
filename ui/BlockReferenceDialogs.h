#pragma once
// What the block manager hands the dialogs it runs while it makes a block
// reference, and what it reads back (the dialogs register themselves under
// these ids; the block manager only knows the requests).
//
// 398 Create new block: number = kNewBlockWithoutEditor (the block manager
//     places the new block itself); on OK objectOut is the project's new
//     block and textOut its number in decimal.
// 335 Select local function key, 353 Select global function key: object =
//     a FunctionKeyChoice (below); on OK it holds the chosen key and, for
//     the local key, whether a key field goes with it and its text.
// 336 Select display I/O for block reference: object = the target block;
//     OK after the block's display signal was set.

#include <string>

class DBlock;

namespace blockrefdialog {
constexpr int kCreateBlock = 398;
constexpr int kNewBlockWithoutEditor = 1;
constexpr int kGlobalKey = 353;
constexpr int kLocalKey = 335;
constexpr int kDisplayIO = 336;
}  // namespace blockrefdialog

// What the key dialogs are handed through the registry (the request's
// object) and hand back on OK.
struct FunctionKeyChoice {
  DBlock* source = nullptr;  // the local key dialog's block
  DBlock* target = nullptr;
  unsigned key = 1;
  bool insertKeyField = true;
  std::string keyFieldText{};  // terminal text
};
