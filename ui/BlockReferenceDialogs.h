#pragma once
// What the block manager hands the dialogs it runs while it makes a block
// reference, and what it reads back (the dialogs register themselves under
// these ids; the block manager only knows the requests).
//
// 398 Create new block: number = kNewBlockWithoutEditor (the block manager
//     places the new block itself); on OK objectOut is the project's new
//     block and textOut its number in decimal.
// 353 Select global function key: object = the target block (DBlock); on OK
//     number = the chosen key (1..22).
// 335 Select local function key: object = the source block, context = the
//     target block, option = the insert-key-field flag, text = the key field
//     text; on OK number = the chosen key, option = the flag as left, textOut
//     = the key field text as edited.
// 336 Select display I/O for block reference: object = the target block;
//     OK after the block's display signal was set.

namespace blockrefdialog {
constexpr int kCreateBlock = 398;
constexpr int kNewBlockWithoutEditor = 1;
constexpr int kGlobalKey = 353;
constexpr int kLocalKey = 335;
constexpr int kDisplayIO = 336;
}  // namespace blockrefdialog
