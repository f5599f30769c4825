/*
 * Holds the project's blocks in ascending order of number and finds, creates, renumbers, compares,
 * transfers and prints them. The current terminal decides which numbers are system blocks, which
 * of those are graphic and how many blocks are allowed. Work inside a block goes through the hooks
 * in g_hooks, which have to be installed before contents can be initialised or copied.
 * GetOrCreateBlock keeps the order that its own search depends on, and CreateSystemBlocks uses it
 * to fill in missing system blocks after construction, copying and a terminal change. Receiving
 * spans several calls, with receiving_ remembering the block between them.
 */
#include "model/contents/BlockContainer.h"

#include <cstdint>
#include <vector>

#include "print/PrintContext.h"
#include "comm/TransferFrame.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/Key.h"
#include "model/contents/ListItemRules.h"
#include "model/contents/ListPartServices.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/ErrorText.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/PrintOptions.h"
#include "model/core/SmallUtilities.h"
#include "platform/CRuntime.h"
#include "platform/UserPrompt.h"
#include "terminal/models/TerminalModel.h"

namespace {

// One set of hooks serves every block container. It is empty until InstallBlockContainerHooks
// runs, which is why the code tests a hook before calling it.
BlockContainerHooks g_hooks;

constexpr int kGraphicBlock = 3;
constexpr int kSystemBlock = 4;
constexpr int kTextBlock = 5;

// A count of 0 checks the present number of blocks without asking; a positive count asks the user
// when the limit would be passed. With a maximum of 100 and 98 blocks, adding 2 passes silently,
// while adding 3 makes 101 and brings up the question. No terminal or a negative maximum means no
// limit.
bool BlockLimitAllows(int currentBlocks, int count) {
  TerminalModel* terminal = GetCurrentTerminal();
  if (!terminal) return true;
  int maximum = terminal->GetMaxBlocks();
  if (maximum < 0) return true;
  if (count == 0) return currentBlocks <= maximum;
  if (currentBlocks + count <= maximum) return true;
  return AskUser(BlockCountQuestion(count, currentBlocks + count, maximum), "Block limit exceeded",
                 PromptButtons::YesNo, PromptIcon::Question, PromptAnswer::No) == PromptAnswer::Yes;
}

int CompareNumbers(const DBase* a, const DBase* b) {
  uint32_t x = DBlockContainer::GetBlockNumber(*a), y = DBlockContainer::GetBlockNumber(*b);
  // The numbers are compared and not subtracted, because an unsigned 1 - 2 would wrap to a huge
  // value.
  return x > y ? 1 : (x < y ? -1 : 0);
}

// The model's initialiser for a new block of a special number.
void Initialise(TerminalModel& model, DBase& block, uint32_t number) {
  // Without the asBlock hook the block stays as the factory made it.
  DBlock* target = g_hooks.asBlock ? g_hooks.asBlock(block) : nullptr;
  if (!target) return;
  int n = static_cast<int>(number);
  if (block.GetTypeId() == kGraphicBlock) {
    // The alarm block number can belong to a graphic or a system text block depending on the
    // terminal, so the block's type picks the initialiser. Numbers other than the alarm block and
    // the 992 block get no special contents.
    if (n == model.GetAlarmBlockNumber()) model.InitAlarmBlock(*target);
    else if (n == model.GetSystemBlock992()) model.InitSystemMonitorBlock(*target);
  } else if (block.GetTypeId() == kSystemBlock && n == model.GetAlarmBlockNumber()) {
    model.InitAlarmTextBlock(*target);
  }
}

}  // namespace

void InstallBlockContainerHooks(const BlockContainerHooks& hooks) { g_hooks = hooks; }

bool ConfirmAddBlocks(DProject* project, int count) {
  ProjectAccess* access = ProjectAccess::Find(project);
  DBlockContainer* blocks = access ? access->GetBlockContainer() : nullptr;
  // A project without a block list counts as having 0 blocks.
  return BlockLimitAllows(blocks ? blocks->GetChildCount() : 0, count);
}

JV_IMPLEMENT_DATA_CLASS(DBlockContainer)

DBlockContainer::DBlockContainer() { CreateSystemBlocks(); }

uint32_t DBlockContainer::GetBlockNumber(const DBase& block) {
  // The property lookup takes a non-const object, hence the cast. The 0 is the fallback, so a
  // block without a number cannot be told from block 0.
  return contents::GetUIntByKey(const_cast<DBase&>(block), "No", 0);
}

void DBlockContainer::SetBlockNumber(DBase& block, uint32_t number) {
  if (auto* no = dynamic_cast<UIntProperty*>(contents::FindPropertyByKey(block, "No"))) no->Set(number);
  // Only system text blocks carry a fixed name that follows the number. A number that
  // GetSystemBlockName does not know, such as 992, leaves the present name in place.
  if (block.GetTypeId() != kSystemBlock) return;
  if (const char* name = GetSystemBlockName(number))
    if (Property* property = contents::FindPropertyByKey(block, "Name")) property->FromString(name);
}

const char* DBlockContainer::GetSystemBlockName(uint32_t number) {
  switch (number) {
    case 990: return "Alarms";
    case 991: return "Time channels";
    case 993: return "Mail";
    case 997: return "Contrast";
    case 998: return "LED indicators";
    case 999: return "Function keys";
    default: return nullptr;
  }
}

DBase* DBlockContainer::FindBlock(uint32_t number) {
  // This walk uses the container's own cursor and leaves it on the block it found, which
  // DeleteBlock relies on. Calling it inside another walk with the same cursor would disturb that
  // walk.
  for (DBase* block = FirstChildInternal(); block; block = NextChildInternal())
    if (GetBlockNumber(*block) == number) return block;
  return nullptr;
}

// Every child is taken for a block (through the blocks' hooks, which the
// program installs with its block classes).
bool DBlockContainer::HoldsClassOf(const DBase& child) const {
  return !g_hooks.asBlock || g_hooks.asBlock(const_cast<DBase&>(child)) != nullptr;
}

bool DBlockContainer::DeleteBlock(uint32_t number) {
  // The search is also what places the cursor for DeleteAtCursor below, so nothing in between may
  // move it.
  if (!FindBlock(number)) return false;
  SetModified(true);
  SetActiveDocumentModified();
  return DeleteAtCursor();
}

// ------------------------------------------------------------ size

bool DBlockContainer::SizesTextObjects() { return g_hooks.blankTextSize && g_hooks.blankTextSize() > 0; }

int32_t DBlockContainer::GetSize() const {
  // The stored total serves only while no blank text size is available; otherwise the size is
  // summed from the blocks on each call.
  if (!SizesTextObjects()) return DContainer::GetSize();
  // The sum runs in 64 bits and is capped: two blocks of 1,500,000,000 make 3,000,000,000 and
  // return 2,147,483,647 and not a negative number.
  int64_t size = GetOwnSize();
  ForEachChild([&](const DBase& block) { size += block.GetSize(); });
  return size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
}

void DBlockContainer::AdjustSize(int32_t delta) {
  const bool live = SizesTextObjects();
  // The stored total follows in any case. Summed live, the size already
  // holds the change when it arrives here, so the owner hears the delta.
  DContainer::AdjustSize(delta);
  if (live && IsSizeTracking())
    if (DBase* owner = GetOwner()) owner->AdjustSize(delta);
}

// ------------------------------------------------------------ creation

std::unique_ptr<DBase> DBlockContainer::MakeBlock(TerminalModel* model, uint32_t number, bool graphic) {
  int n = static_cast<int>(number);
  bool system = model && model->IsSystemBlockNumber(n);
  int type = graphic ? kGraphicBlock : kTextBlock;
  // For a system number the terminal chooses the type and `graphic` has no say. Any other number
  // follows the flag: type 3 when it is true, type 5 when it is false.
  if (system) type = model->IsGraphicSystemBlock(n) ? kGraphicBlock : kSystemBlock;
  std::unique_ptr<DBase> block(TypeTableFindFactory(type));
  if (!block) return nullptr;
  SetBlockNumber(*block, number);
  if (system) Initialise(*model, *block, number);
  return block;
}

DBase* DBlockContainer::GetOrCreateBlock(uint32_t number, bool graphic) {
  TerminalModel* model = GetCurrentTerminal();
  DContainer::Position larger;
  DBase* found = nullptr;
  // Stops at the first block whose number is not smaller, which is either the block itself or the
  // place to insert before. With blocks 1, 4 and 990, a request for 3 stops at 4 and one for 995
  // runs off the end. This needs the list to be in ascending order.
  for (DBase* block = GetFirstChild(larger); block; block = GetNextChild(larger)) {
    if (GetBlockNumber(*block) >= number) {
      found = block;
      break;
    }
  }
  if (found && GetBlockNumber(*found) == number) {
    bool system = model && model->IsSystemBlockNumber(static_cast<int>(number));
    int type = found->GetTypeId();
    // A system block fits either value of `graphic`; a user block must be of the kind asked for.
    // Null therefore also reports that the number is taken by the other kind.
    if (system || (type == kGraphicBlock && graphic) || (type == kTextBlock && !graphic)) return found;
    return nullptr;
  }
  std::unique_ptr<DBase> block = MakeBlock(model, number, graphic);
  if (!block) return nullptr;
  block->SetModified(true);
  // A position that ran off the end means no larger number exists, so the block is appended. Until
  // the list accepts it, the block belongs to the local pointer and is freed on failure.
  bool added = larger ? InsertBefore(larger, block.get()) : AddTail(block.get());
  if (!added) return nullptr;
  DBase* made = block.release();
  SetModified(true);
  SetActiveDocumentModified();
  contents::RecomputeSizeInOwner(*made);
  return made;
}

DBase* DBlockContainer::CreateBlockFrom(uint32_t number, bool graphic, const DBase& source) {
  DBase* block = GetOrCreateBlock(number, graphic);
  // A block that already existed receives the source's contents too, not just a newly made one.
  if (block && g_hooks.copyBlock) g_hooks.copyBlock(*block, source);
  return block;
}

int DBlockContainer::GetFirstFreeBlockNumber() {
  TerminalModel* model = GetCurrentTerminal();
  const int lowest = model ? model->GetLowestUserBlock() : 0;
  const int highest = model ? model->GetHighestUserBlock() : 989;
  // One flag per number in the user range, so a single pass over the blocks is enough. With a
  // lowest number of 1 and blocks 1, 2 and 4, the flags at 0, 1 and 3 are set and the result is 1
  // + 2 = 3. A range that is full or empty gives -1.
  std::vector<bool> taken(static_cast<size_t>(highest >= lowest ? highest - lowest + 1 : 0), false);
  ForEachChild([&](const DBase& block) {
    // The wider signed type holds every unsigned number, so a large one falls outside the range
    // and does not turn negative.
    const int64_t n = GetBlockNumber(block);
    if (n >= lowest && n <= highest) taken[static_cast<size_t>(n - lowest)] = true;
  });
  for (size_t i = 0; i < taken.size(); ++i)
    if (!taken[i]) return lowest + static_cast<int>(i);
  return -1;
}

bool DBlockContainer::RenumberBlock(uint32_t from, uint32_t to) {
  DBase* block = FindBlock(from);
  // The target number must be free, as two blocks with one number could not be told apart by
  // FindBlock.
  if (!block || (from != to && FindBlock(to))) return false;
  if (from == to) return true;
  SetBlockNumber(*block, to);
  block->SetModified(true);
  // The new number may belong elsewhere in the list, and GetOrCreateBlock depends on ascending
  // order.
  Sort([](const DBase* a, const DBase* b) {
    const uint32_t na = GetBlockNumber(*a), nb = GetBlockNumber(*b);
    return na < nb ? -1 : na > nb ? 1 : 0;
  });
  // Jumps to the old number can sit in any block, including the renumbered one, so all are
  // visited; only blocks with a changed reference are marked modified.
  ForEachChild([&](const DBase& each) {
    auto& target = const_cast<DBase&>(each);
    if (g_hooks.retargetBlockReferences && g_hooks.retargetBlockReferences(target, from, to) > 0)
      target.SetModified(true);
  });
  // The project's own keys jump too.
  ProjectAccess* access = ProjectAccess::Find(dynamic_cast<DProject*>(GetOwner()));
  // The owner may offer project access without being found through a DProject.
  if (!access) access = dynamic_cast<ProjectAccess*>(GetOwner());
  // A list held by no project object: the current project's, when it is that.
  if (!access && GetCurrentProjectAccess() && GetCurrentProjectAccess()->GetBlockContainer() == this)
    access = GetCurrentProjectAccess();
  if (access)
    if (DKeyContainer* keys = access->GetKeyContainer()) {
      // The |= below does not short-circuit, so every key is retargeted even after the first hit;
      // the key list is marked only when at least one key changed.
      bool moved = false;
      keys->ForEachChild([&](const DBase& key) {
        if (auto* k = dynamic_cast<DKey*>(const_cast<DBase*>(&key))) moved |= k->RetargetBlockJump(from, to);
      });
      if (moved) keys->SetModified(true);
    }
  SetModified(true);
  SetActiveDocumentModified();
  return true;
}

void DBlockContainer::CreateSystemBlocks() {
  TerminalModel* model = GetCurrentTerminal();
  if (!model) return;
  for (int n = model->GetHighestUserBlock(); n <= 999; ++n) {
    // Numbers already present are skipped, so the call can be repeated and only fills gaps. The
    // loop begins at the highest user block, which this test passes over unless the terminal
    // counts it as a system block.
    if (n < 0 || !model->IsSystemBlockNumber(n) || FindBlock(static_cast<uint32_t>(n))) continue;
    GetOrCreateBlock(static_cast<uint32_t>(n), false);
  }
}

DBase* DBlockContainer::CopyFrom(const DBase& other) {
  DContainer::CopyFrom(other);
  // Adds the system blocks of the current terminal that the copied list did not bring along.
  CreateSystemBlocks();
  return this;
}

void DBlockContainer::FitObjectsToScreen() {
  if (!g_hooks.fitToScreen) return;
  int width = GetTerminalScreenWidth(), height = GetTerminalScreenHeight();
  bool touched = false;
  std::vector<DBase*> blocks;
  // The pointers are gathered first, so the walk does not depend on list positions while the hook
  // changes objects.
  AppendChildrenTo(blocks);
  for (DBase* block : blocks) {
    auto* graphic = dynamic_cast<DContainer*>(block);
    if (block->GetTypeId() != kGraphicBlock || !graphic) continue;
    std::vector<DBase*> objects;
    graphic->AppendChildrenTo(objects);
    for (DBase* object : objects)
      if (g_hooks.fitToScreen(*object, width, height)) touched = true;
  }
  if (touched) SetActiveDocumentModified();
}

// ------------------------------------------------------------ checks

bool DBlockContainer::Validate(Property** failing) {
  // Kept apart from the blocks' own result, so that a failure here does not stop the blocks from
  // being validated and reported too.
  bool ok = true;
  if (IsErrorReporting()) {
    // Block 0 is demanded only where the terminal has a codec for text blocks.
    if (contents::CurrentCodec(kTextBlock) && !FindBlock(0)) {
      LoadErrorText(17000);
      AddErrorLine(GetDisplayName(), this);
      ok = false;
    }
    // Passing 0 keeps this a plain check, with no question to the user.
    if (!BlockLimitAllows(GetChildCount(), 0)) {
      SetErrorText("Block limit exceeded");
      AddErrorLine(GetDisplayName(), this);
      ok = false;
    }
  }
  bool blocks = DContainer::Validate(failing);
  return ok && blocks;
}

bool DBlockContainer::Compare(const DBase& other) {
  auto* o = dynamic_cast<const DBlockContainer*>(&other);
  if (!o) return ReportValidation(false, nullptr);
  // Both by number, as the lists stand: a verify leaves the project's
  // blocks where they are.
  const std::vector<DBase*> mine = SortedChildren(&CompareNumbers);
  const std::vector<DBase*> theirs = o->SortedChildren(&CompareNumbers);
  bool equal = true;
  if (mine.size() != theirs.size()) {
    ReportValidation(false, "Different number of blocks");
    // Without verify reporting the differing count settles the answer; with it the walk goes on,
    // so that differences inside the common blocks are reported as well.
    if (!IsVerifyReporting()) return false;
    equal = false;
  }
  size_t a = 0, b = 0;
  // Both sorted lists are walked in step. For 1, 2, 4 against 1, 3, 4 under verify reporting, 2
  // and 3 are passed over as one-sided and the blocks 1 and 4 are compared with each other.
  // Without reporting, the first difference ends the loop.
  while (a < mine.size() && b < theirs.size() && (equal || IsVerifyReporting())) {
    DBase* x = mine[a];
    DBase* y = theirs[b];
    uint32_t nx = GetBlockNumber(*x), ny = GetBlockNumber(*y);
    // A block that only one side has is a difference even when the counts
    // agree; the walk passes over it without a line of its own.
    if (nx < ny) {
      equal = false;
      ++a;
      continue;
    }
    if (ny < nx) {
      equal = false;
      ++b;
      continue;
    }
    if (!x->Compare(*y)) {
      equal = false;
      if (!IsVerifyReporting()) break;
    }
    ++a;
    ++b;
  }
  // Blocks left over on either side have no partner.
  if (a < mine.size() || b < theirs.size()) equal = false;
  return ReportValidation(equal, nullptr);
}

// ------------------------------------------------------------ terminal change

bool DBlockContainer::SameInitialisedBlock(TerminalModel& older, TerminalModel& newer, uint32_t number) {
  // Builds the block twice from scratch, once with each terminal's initialiser, and compares the
  // two. RemoveUnsupported uses a match to leave the existing block in place.
  int n = static_cast<int>(number);
  int type = newer.IsGraphicSystemBlock(n) ? kGraphicBlock : kSystemBlock;
  bool first = n == newer.GetAlarmBlockNumber();
  // Only the alarm block and a graphic 992 block have an initialiser, so there is nothing to
  // compare for other numbers.
  if (!first && !(n == newer.GetSystemBlock992() && type == kGraphicBlock)) return false;
  std::unique_ptr<DBase> a(TypeTableFindFactory(type)), b(TypeTableFindFactory(type));
  if (!a || !b) return false;
  SetBlockNumber(*a, number);
  SetBlockNumber(*b, number);
  Initialise(older, *a, number);
  Initialise(newer, *b, number);
  bool verify = IsVerifyReporting();
  // The comparison of the two scratch blocks must not add lines to a verify report; the former
  // setting is put back afterwards.
  SetVerifyReporting(false);
  bool same = a->Compare(*b);
  SetVerifyReporting(verify);
  return same;
}

bool DBlockContainer::RemoveUnsupported(bool remove) {
  bool answer = DContainer::RemoveUnsupported(remove);
  // When only asked, one unsupported item is enough for the answer.
  if (answer && !remove) return true;
  TerminalModel* model = GetCurrentTerminal();
  if (!model) return answer;
  TerminalModel* previous = GetConversionTerminal();
  bool sameFamily = previous && crt::EqualsNoCase(previous->GetFamilyName(), model->GetFamilyName());
  std::vector<std::unique_ptr<DBase>> removed;
  DContainer::Position pos;
  DBase* block = GetFirstChild(pos);
  while (block) {
    // The position is copied and the walk moved on before the block can be removed, because a
    // removed position cannot lead to the next block.
    DContainer::Position here = pos;
    DBase* next = GetNextChild(pos);
    uint32_t number = GetBlockNumber(*block);
    int n = static_cast<int>(number);
    int type = block->GetTypeId();
    bool shownGraphic = model->IsGraphicSystemBlock(n);
    // A block has to go when its number or type no longer fits the terminal, or when it is a
    // graphic system block and the family changed. A different full name within the family counts
    // only when removing, so a mere query does not report it.
    bool candidate =
        (type == kSystemBlock && !model->IsSystemBlockNumber(n)) ||
        (type != kSystemBlock && !model->IsUserBlockNumber(n) && !shownGraphic) ||
        (type == kGraphicBlock && previous && previous->IsGraphicSystemBlock(n) && !shownGraphic) ||
        (type == kSystemBlock && shownGraphic) ||
        (previous && shownGraphic &&
         (!sameFamily || (remove && previous->GetFullName() != model->GetFullName())));
    // Within one family a block that both terminals would set up alike stays, with the user's
    // changes in it. sameFamily also guarantees that `previous` is not null.
    if (candidate && sameFamily && SameInitialisedBlock(*previous, *model, number)) candidate = false;
    if (candidate) {
      answer = true;
      if (!remove) return true;
      // The removed blocks are kept until the end of the function, as their contents may still be
      // copied into their successors.
      removed.emplace_back(RemoveAt(here));
      removed.back()->SetOwner(nullptr);
    }
    block = next;
  }
  if (!remove) return answer;
  // Must follow the removal: an old block still in the list would make its number look present,
  // and no replacement would be created.
  CreateSystemBlocks();
  if (previous) {
    for (auto& old : removed) {
      DBase* again = FindBlock(GetBlockNumber(*old));
      if (!again) continue;
      // Across families only the property hook is used, and the number is then set again, which
      // also restores the fixed name of a system text block. Within a family the block copy hook
      // takes over.
      if (!sameFamily) {
        if (g_hooks.copyBlockProperties) g_hooks.copyBlockProperties(*again, *old);
        SetBlockNumber(*again, GetBlockNumber(*old));
        contents::RecomputeSizeInOwner(*again);
      } else if (g_hooks.copyBlock) {
        g_hooks.copyBlock(*again, *old);
      }
    }
  }
  return answer;
}

// ------------------------------------------------------------ transfer

bool DBlockContainer::SendBlocks(TransferFrame& frame, const BlockSelection& selection) {
  frame.SetStatus(TransferStatus::Block);
  DContainer::Position pos;
  for (DBase* block = GetFirstChild(pos); block; block = GetNextChild(pos)) {
    uint32_t number = GetBlockNumber(*block);
    // Mode 2 includes both ends: with 10 to 20, blocks 10 and 20 are sent. Mode 1 sends every
    // block, and any other mode sends none and still returns true.
    if (selection.mode == 2 && (number < selection.first || number > selection.last)) continue;
    if (selection.mode != 1 && selection.mode != 2) continue;
    frame.SetCurrentBlockNumber(number);
    if (!block->SendRecord(frame)) return false;
  }
  return true;
}

bool DBlockContainer::ReceiveRecord(TransferFrame& frame) {
  frame.SetStatus(TransferStatus::Block);
  TerminalModel* model = GetCurrentTerminal();
  // Record 0 opens a new block; later records go straight to the block remembered in receiving_.
  if (frame.GetRecordNumber(TransferFrame::RecordSide::Receive) == 0) {
    receiving_ = nullptr;
    // The first record of a block: its header goes into a scratch block
    // through the text-block codec, the objects follow the list start.
    std::unique_ptr<DBase> header(TypeTableFindFactory(kTextBlock));
    auto* rules = contents::CurrentRules<DTextBlockHeaderRules>(kTextBlock);
    bool graphic = false;
    if (!model || !header || !rules || !rules->ReadBlockHeader(frame, *header, graphic)) {
      frame.SetStatus(TransferStatus::MemoryAllocFailed);
      return false;
    }
    frame.SkipToListStart();
    uint32_t number = GetBlockNumber(*header);
    int n = static_cast<int>(number);
    DBase* block = nullptr;
    // Ordinary blocks are created when missing. The alarm block and the 992 block are only taken
    // when they already exist, and are emptied first so that the received objects replace the old
    // ones.
    if (n != model->GetAlarmBlockNumber() && n != model->GetSystemBlock992()) {
      block = GetOrCreateBlock(number, graphic);
    } else if ((block = FindBlock(number)) != nullptr) {
      if (auto* objects = dynamic_cast<DContainer*>(block)) objects->DeleteAll();
    }
    if (block) {
      if (g_hooks.copyBlock) g_hooks.copyBlock(*block, *header);
      // The width of a text block is taken over from the header explicitly, in addition to what
      // the copy hook does.
      if (block->GetTypeId() == kTextBlock) {
        Property* width = contents::FindPropertyByKey(*block, "Blockwidth");
        Property* source = contents::FindPropertyByKey(*header, "Blockwidth");
        if (width && source) width->Assign(*source);
      }
    }
    receiving_ = block;
  }
  // The remembered block is looked up in the list before it is used, since it may have been
  // deleted between two records. A block that could not be found or created above ends here as
  // well.
  if (!receiving_ || !FindPosition(receiving_)) {
    frame.SetStatus(TransferStatus::MemoryAllocFailed);
    return false;
  }
  return receiving_->ReceiveRecord(frame);
}

// ------------------------------------------------------------ printing

bool DBlockContainer::IsPrinted(PrintContext&, const PrintOptions& options) {
  return options.printBlockList != 0 || options.printAll != 0;
}

bool DBlockContainer::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  if (IsEmpty()) return true;
  // The block list and the blocks' contents are separate options; with both set, the list comes
  // first.
  if (options.printBlockList) {
    contents::PrintColumns columns(ctx, {8, 16, 16, 30});
    bool withPages = options.printContents && options.printAll;
    std::string heading = "\t" + LoadOemString(14401) + "\t" + LoadOemString(14415) + "\t" + LoadOemString(14402) + "\t";
    if (withPages) heading += "Page";
    std::string title;
    TypeTableGetDisplayName(GetTypeId(), title);
    ctx.PrintThickSeparator();
    ctx.PrintCentredTitle(title);
    if (!ctx.PrintSectionValue(heading, "")) return false;
    ctx.PrintThinSeparator(true);
    int printed = 0;
    DContainer::Position pos;
    for (DBase* block = GetFirstChild(pos); block; block = GetNextChild(pos)) {
      int type = block->GetTypeId();
      std::string kind = LoadOemString(type == kGraphicBlock ? 14417 : (type == kTextBlock ? 14419 : 14422));
      std::string name = contents::GetTextByKey(*block, "Name");
      int number = static_cast<int>(GetBlockNumber(*block));
      bool blockPrinted = block->IsSupported() && block->IsPrinted(ctx, options);
      int page = 0;
      if (blockPrinted) {
        // The extent is indexed by printed blocks, not by all blocks: if the second of three is
        // not printed, the third takes entry 1. With no entry yet, the page stays 0.
        if (printed < extent.GetChildCount()) page = extent.GetChild(printed)->GetStartPage();
        ++printed;
      }
      // Page numbers are left out while measuring and for blocks that are not printed themselves.
      std::string line = !ctx.IsMeasuring() && options.printContents && blockPrinted
                             ? contents::Format("\t%3d\t%s\t%s\t%d", number, kind.c_str(), name.c_str(), page)
                             : contents::Format("\t%3d\t%s\t%s", number, kind.c_str(), name.c_str());
      if (!ctx.PrintLine(line, 2)) return false;
    }
  }
  if (!options.printAll) return true;
  contents::PrintColumns columns(ctx, {9, 39, 26, 39, 20});
  return DContainer::PrintBody(ctx, extent, options);
}
