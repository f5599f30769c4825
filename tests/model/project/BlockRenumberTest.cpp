// Renumbering a block and the first free block number: every reference to
// the old number follows the block, so none points at a missing block.

#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/DTextBlock.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/blocks/graphic/Keys.h"
#include "model/blocks/graphic/TextFields.h"
#include "model/blocks/text/DTxFields.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Key.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/ProjectAccess.h"
#include "tests/model/project/ProjectFixture.h"

namespace projecttest {
namespace {

std::vector<uint32_t> Numbers(DBlockContainer& blocks) {
  std::vector<uint32_t> numbers;
  blocks.ForEachChild([&](const DBase& b) { numbers.push_back(DBlockContainer::GetBlockNumber(b)); });
  return numbers;
}

TEST_F(ProjectTest, TheFirstFreeBlockNumberFillsTheFirstGap) {
  DProject& project = NewProject();
  DBlockContainer* blocks = ProjectAccess::Find(&project)->GetBlockContainer();
  // System blocks only: the first user number.
  EXPECT_EQ(blocks->GetFirstFreeBlockNumber(), 0);
  for (uint32_t n : {0u, 1u, 3u}) ASSERT_TRUE(blocks->GetOrCreateBlock(n, true));
  EXPECT_EQ(blocks->GetFirstFreeBlockNumber(), 2);
  ASSERT_TRUE(blocks->GetOrCreateBlock(2, true));
  EXPECT_EQ(blocks->GetFirstFreeBlockNumber(), 4);
}

TEST_F(ProjectTest, RenumberingMovesEveryReferenceToTheBlock) {
  DProject& project = NewProject();
  ProjectAccess* access = ProjectAccess::Find(&project);
  DBlockContainer* blocks = access->GetBlockContainer();
  ASSERT_TRUE(blocks->GetOrCreateBlock(5, true));
  auto* holder = dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(3, true));
  ASSERT_TRUE(holder);

  // Jumps at top level and inside a group, a block-jump touch key, and a
  // touch key of another function whose stored number stays.
  auto* jump = new DGrJump(0, 0);
  jump->m_BlockNo.Set(5);
  auto* other = new DGrJump(0, 20);
  other->m_BlockNo.Set(4);
  auto* touch = new DGrTouchKey;
  touch->m_Type.SetValue(touchkey::kBlockJump);
  touch->m_BlockNo.Set(5);
  auto* alarmTouch = new DGrTouchKey;
  alarmTouch->m_Type.SetValue(touchkey::kAlarmList);
  alarmTouch->m_BlockNo.Set(5);
  auto* grouped = new DGrJump(40, 40);
  grouped->m_BlockNo.Set(5);
  auto* group = new DGrGroup;
  ASSERT_TRUE(group->AddMember(grouped));
  for (DBase* o : std::initializer_list<DBase*>{jump, other, touch, alarmTouch, group}) ASSERT_TRUE(holder->AddTail(o));

  // The block's keys, the project's keys and the preloaded block.
  DKey* blockKey = holder->GetKeys()->GetOrCreateKey(2);
  blockKey->Type().SetValue(keytype::kBlockJump);
  blockKey->BlockNo().Set(5);
  DKey* ioKey = holder->GetKeys()->GetOrCreateKey(3);
  ioKey->BlockNo().Set(5);
  DKey* globalKey = access->GetKeyContainer()->GetOrCreateKey(4);
  globalKey->Type().SetValue(keytype::kBlockJump);
  globalKey->BlockNo().Set(5);
  holder->PreloadBlock().Set(true);
  holder->PreloadBlockNo().Set(5);

  // A text block's jump, where the terminal has text blocks.
  DTxJump* textJump = nullptr;
  if (auto* text = dynamic_cast<DTextBlock*>(blocks->GetOrCreateBlock(8, false))) {
    auto made = std::make_unique<DTxJump>(0, 0);
    made->m_BlockNo.Set(5);
    textJump = made.get();
    ASSERT_TRUE(text->AddObject(std::move(made)));
  }

  // Onto a taken number: refused, nothing moves.
  EXPECT_FALSE(blocks->RenumberBlock(5, 3));
  EXPECT_FALSE(blocks->RenumberBlock(6, 7));
  EXPECT_EQ(jump->m_BlockNo.Get(), 5u);

  ASSERT_TRUE(blocks->RenumberBlock(5, 7));
  EXPECT_FALSE(blocks->FindBlock(5));
  ASSERT_TRUE(blocks->FindBlock(7));
  const std::vector<uint32_t> numbers = Numbers(*blocks);
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));

  EXPECT_EQ(jump->m_BlockNo.Get(), 7u);
  EXPECT_EQ(grouped->m_BlockNo.Get(), 7u);
  EXPECT_EQ(touch->m_BlockNo.Get(), 7u);
  EXPECT_EQ(blockKey->BlockNo().Get(), 7u);
  EXPECT_EQ(globalKey->BlockNo().Get(), 7u);
  EXPECT_EQ(holder->PreloadBlockNo().Get(), 7u);
  if (textJump) { EXPECT_EQ(textJump->m_BlockNo.Get(), 7u); }
  // What did not name the block, or names no block by function, stays.
  EXPECT_EQ(other->m_BlockNo.Get(), 4u);
  EXPECT_EQ(alarmTouch->m_BlockNo.Get(), 5u);
  EXPECT_EQ(ioKey->BlockNo().Get(), 5u);
}

}  // namespace
}  // namespace projecttest
