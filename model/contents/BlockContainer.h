#pragma once
// The project's blocks (graphic, system and text blocks; type ids 3, 4, 5)
// in ascending block number, with the terminal's system blocks present from
// the start. The block classes live in the blocks library, which installs the
// few block operations this container needs (BlockContainerHooks); blocks
// are made through the type table and read through their properties.

#include <cstdint>
#include <memory>

#include "model/contents/ListContainer.h"

class DBlock;
class DProject;
class TerminalModel;

// What the block container needs of the block classes. The blocks library
// installs it at start-up (and tests in their fixtures); without it blocks
// are created, found, sent, compared and printed, but not copied into one
// another, initialised by the terminal model or fitted to the screen.
struct BlockContainerHooks {
  // The target block takes the source block's contents (DBlock::CopyBlock).
  void (*copyBlock)(DBase& target, const DBase& source) = nullptr;
  // The target block takes only the block-level properties of the source.
  void (*copyBlockProperties)(DBase& target, const DBase& source) = nullptr;
  // The block as the terminal model's initialisers take it; null when the
  // object is no block.
  DBlock* (*asBlock)(DBase& block) = nullptr;
  // Hands a graphic object's rectangle back to its set-rectangle operation,
  // which limits it to the screen; true when the object had reached outside.
  bool (*fitToScreen)(DBase& object, int width, int height) = nullptr;
  // The size of a static one-character text object holding a blank on the
  // current terminal (0 where the terminal does not size text objects).
  int32_t (*blankTextSize)() = nullptr;
  // Points every reference the block holds to block `from` at block `to`:
  // its jumps, its block-jump touch keys and keys, its preloaded block.
  // Answers how many references moved.
  int (*retargetBlockReferences)(DBase& block, uint32_t from, uint32_t to) = nullptr;
};
void InstallBlockContainerHooks(const BlockContainerHooks& hooks);

// Asks before the project's block list grows past the terminal's block
// limit (a negative limit is none) and answers true to go on; with count 0
// it answers whether the list is within the limit, without asking.
bool ConfirmAddBlocks(DProject* project, int count);

// What the text-block codec of a terminal tells about a received block
// header; the block codec families implement it.
class DTextBlockHeaderRules {
 public:
  virtual ~DTextBlockHeaderRules() = default;
  // Reads the header fields of a block record into the block; `graphic`
  // tells whether the block is a graphic block. False when unreadable.
  virtual bool ReadBlockHeader(TransferFrame& frame, DBase& block, bool& graphic) const = 0;
};

// Which blocks a send takes: mode 1 all, mode 2 the numbers first to last.
struct BlockSelection {
  int mode = 1;
  uint32_t first = 0;
  uint32_t last = 0;
};

class DBlockContainer : public DListContainer {
  JV_DECLARE_DATA_CLASS(DBlockContainer)

 public:
  DBlockContainer();

  int GetTypeId() const override { return 17; }
  DBase* CreateSameType() const override { return new DBlockContainer; }
  bool AcceptsChildType(int typeId) const override { return typeId == 3 || typeId == 4 || typeId == 5; }
  bool HoldsClassOf(const DBase& child) const override;
  DBase* CopyFrom(const DBase& other) override;
  // On a terminal that sizes text objects the list's size is its own plus
  // the blocks' sizes as they are now; elsewhere the stored total.
  int32_t GetSize() const override;
  void AdjustSize(int32_t delta) override;
  bool Validate(Property** failing) override;
  bool Compare(const DBase& other) override;
  bool ReceiveRecord(TransferFrame& frame) override;
  bool RemoveUnsupported(bool remove) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  bool KeepTogether(PrintContext&, const PrintOptions&) override { return false; }
  bool IsPrinted(PrintContext& ctx, const PrintOptions& options) override;
  // Sends the selected blocks in list order; true also for an empty list.
  virtual bool SendBlocks(TransferFrame& frame, const BlockSelection& selection);

  // The block whose `No` equals the number, null when none; walks the whole
  // list with the container's own cursor.
  DBase* FindBlock(uint32_t number);
  // Deletes the block of that number (marking the list and the active
  // document modified); false when there is none.
  bool DeleteBlock(uint32_t number);
  // The block of a number; a new one is made in order when there is none.
  // Null when a block of the other kind holds the number or the list
  // refuses the new one.
  DBase* GetOrCreateBlock(uint32_t number, bool graphic);
  // GetOrCreateBlock, then the block takes the source block's contents.
  DBase* CreateBlockFrom(uint32_t number, bool graphic, const DBase& source);
  // The lowest user block number of the current terminal that no block
  // holds; -1 when every one is taken.
  int GetFirstFreeBlockNumber();
  // Gives block `from` the number `to`, keeps the list in order and points
  // every jump, block-jump key (the blocks' and the project's), touch key and
  // preloaded block number that named `from` at `to`, so that none is left
  // pointing at a missing block. False (nothing changed) when there is no
  // block `from` or `to` is taken.
  bool RenumberBlock(uint32_t from, uint32_t to);
  // Makes every missing system block of the current terminal.
  void CreateSystemBlocks();
  // Limits the objects of every graphic block to the current screen.
  void FitObjectsToScreen();

  // A block's number (its `No` property) and a new block's number. A system
  // block that gets one of the built-in screens' numbers takes its fixed name
  // here, whichever way it was made (creation, copy, conversion, receive).
  static uint32_t GetBlockNumber(const DBase& block);
  static void SetBlockNumber(DBase& block, uint32_t number);
  // The fixed name of a system block number, or null.
  static const char* GetSystemBlockName(uint32_t number);

 private:
  // A new block of the kind the model gives the number, initialised by it.
  static std::unique_ptr<DBase> MakeBlock(TerminalModel* model, uint32_t number, bool graphic);
  // Whether the model's initialiser of that special number makes equal
  // blocks under the old and the new model.
  static bool SizesTextObjects();
  static bool SameInitialisedBlock(TerminalModel& older, TerminalModel& newer, uint32_t number);

  // The block that the records of a received block continue into; used only
  // while it is still one of this list's blocks.
  DBase* receiving_ = nullptr;
};
