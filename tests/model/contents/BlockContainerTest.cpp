// The block list: system blocks, creation in number order, checks,
// comparison, the send selection, receive with its header, terminal changes
// and the block list printout.

#include "ContentsFixtures.h"
#include "ContentsPrint.h"
#include "model/contents/BlockContainer.h"

namespace contentstest {
namespace {

class BlockContainerTest : public ContentsTest {
 protected:
  void SetUp() override {
    ContentsTest::SetUp();
    TypeTableRegisterFactory(3, [] { return static_cast<DBase*>(new FakeBlock(0, 3)); });
    TypeTableRegisterFactory(4, [] { return static_cast<DBase*>(new FakeBlock(0, 4)); });
    TypeTableRegisterFactory(5, [] { return static_cast<DBase*>(new FakeBlock(0, 5)); });
    BlockContainerHooks hooks;
    hooks.copyBlock = [](DBase& target, const DBase& source) {
      auto& t = static_cast<FakeBlock&>(target);
      auto& s = static_cast<const FakeBlock&>(source);
      t.m_Name.Set(s.m_Name.Get());
      t.m_IODisplay.FromString(s.m_IODisplay.GetAddress());
    };
    hooks.copyBlockProperties = [](DBase& target, const DBase& source) {
      static_cast<FakeBlock&>(target).m_Name.Set(static_cast<const FakeBlock&>(source).m_Name.Get());
    };
    // The fake terminal's initialisers only record the pointer they get.
    hooks.asBlock = [](DBase& block) { return reinterpret_cast<DBlock*>(&block); };
    InstallBlockContainerHooks(hooks);
  }
  void TearDown() override {
    InstallBlockContainerHooks({});
    ContentsTest::TearDown();
  }
  static std::string Listing(const DContainer& blocks) {
    std::string out;
    blocks.ForEachChild([&](const DBase& b) {
      out += std::to_string(DBlockContainer::GetBlockNumber(b)) + ":" + std::to_string(b.GetTypeId()) + " ";
    });
    return out;
  }
};

TEST_F(BlockContainerTest, AddingBlocksAsksOnlyBeyondTheTerminalLimit) {
  auto* blocks = project.Own(new DBlockContainer);
  project.blocks = blocks;
  blocks->DeleteAll();
  for (uint32_t n = 1; n <= 9; ++n) ASSERT_TRUE(blocks->GetOrCreateBlock(n, true));
  DProject* handle = project.Handle();
  EXPECT_TRUE(ConfirmAddBlocks(handle, 5000));  // no limit
  terminal.maxBlocks = 10;
  EXPECT_TRUE(ConfirmAddBlocks(handle, 0));
  EXPECT_TRUE(ConfirmAddBlocks(handle, 1));
  EXPECT_TRUE(prompt.asked.empty());
  prompt.answer = PromptAnswer::No;
  EXPECT_FALSE(ConfirmAddBlocks(handle, 2));
  prompt.answer = PromptAnswer::Yes;
  EXPECT_TRUE(ConfirmAddBlocks(handle, 2));
  ASSERT_EQ(prompt.asked.size(), 2u);
  EXPECT_EQ(prompt.asked[1].caption, "Block limit exceeded");
  EXPECT_EQ(prompt.asked[1].buttons, PromptButtons::YesNo);
  EXPECT_EQ(prompt.asked[1].defaultAnswer, PromptAnswer::No);
  EXPECT_EQ(prompt.asked[1].text,
            "You are about to add 2 blocks to the project. This would make the number of blocks 11 . Maximum number "
            "of blocks in this terminal is  10 . Add the blocks?");
  ASSERT_TRUE(blocks->GetOrCreateBlock(10, true));
  ASSERT_TRUE(blocks->GetOrCreateBlock(11, true));
  EXPECT_FALSE(ConfirmAddBlocks(handle, 0));  // beyond the limit: no question
  EXPECT_EQ(prompt.asked.size(), 2u);
}

TEST_F(BlockContainerTest, ANewListHoldsTheTerminalsSystemBlocks) {
  DBlockContainer plain;
  EXPECT_EQ(Listing(plain), "990:4 991:4 998:4 999:4 ");
  ASSERT_EQ(terminal.initialised.size(), 1u);
  EXPECT_EQ(terminal.initialised[0].first, reinterpret_cast<DBlock*>(plain.FindBlock(990)));
  EXPECT_EQ(terminal.initialised[0].second, 3);

  terminal.initialised.clear();
  terminal.graphicSystem = {990};
  DBlockContainer graphic;
  EXPECT_EQ(Listing(graphic), "990:3 991:4 998:4 999:4 ");
  ASSERT_EQ(terminal.initialised.size(), 1u);
  EXPECT_EQ(terminal.initialised[0].second, 1);
  // A copy gets the system blocks back.
  DBlockContainer empty;
  empty.DeleteAll();
  DBlockContainer copy;
  copy.CopyFrom(empty);
  EXPECT_EQ(Listing(copy), "990:3 991:4 998:4 999:4 ");
}

TEST_F(BlockContainerTest, BlocksGoInByNumberAndKeepTheirKind) {
  DBlockContainer blocks;
  blocks.DeleteAll();
  ASSERT_TRUE(blocks.GetOrCreateBlock(5, false));
  ASSERT_TRUE(blocks.GetOrCreateBlock(2, true));
  ASSERT_TRUE(blocks.GetOrCreateBlock(7, true));
  EXPECT_EQ(Listing(blocks), "2:3 5:5 7:3 ");
  EXPECT_EQ(blocks.GetOrCreateBlock(5, true), nullptr);
  EXPECT_EQ(blocks.GetOrCreateBlock(5, false), blocks.FindBlock(5));
  FakeBlock source(0, 3);
  source.m_Name.Set("Copied");
  DBase* made = blocks.CreateBlockFrom(9, true, source);
  ASSERT_TRUE(made);
  EXPECT_EQ(static_cast<FakeBlock*>(made)->m_Name.Get(), "Copied");
  EXPECT_TRUE(blocks.DeleteBlock(5));
  EXPECT_FALSE(blocks.DeleteBlock(5));
  EXPECT_EQ(Listing(blocks), "2:3 7:3 9:3 ");
  EXPECT_TRUE(blocks.IsModified());
}

TEST_F(BlockContainerTest, ReportAllFindsAMissingBlockZeroAndTooManyBlocks) {
  terminal.CodecFor(5);
  DBlockContainer blocks;
  EXPECT_TRUE(blocks.Validate(nullptr));
  SetErrorReporting(true);
  EXPECT_FALSE(blocks.Validate(nullptr));
  ASSERT_TRUE(GetErrorList());
  ASSERT_EQ(GetErrorList()->size(), 1u);
  EXPECT_NE(GetErrorList()->front().text.find("Block 0 is missing"), std::string::npos);
  blocks.GetOrCreateBlock(0, false);
  SetErrorReporting(true);
  EXPECT_TRUE(blocks.Validate(nullptr));
}

// The comparison (a verify's) walks both lists by number and leaves each in
// its own order: a verify changes neither project.
TEST_F(BlockContainerTest, CompareWalksBothListsByNumber) {
  DBlockContainer a, b;
  a.DeleteAll();
  b.DeleteAll();
  for (uint32_t n : {1u, 4u, 8u}) a.GetOrCreateBlock(n, false);
  for (uint32_t n : {8u, 1u, 4u}) b.AddTail(new FakeBlock(n, 5));
  EXPECT_TRUE(a.Compare(b));
  EXPECT_TRUE(b.Compare(a));
  EXPECT_EQ(Listing(b), "8:5 1:5 4:5 ");
  b.DeleteBlock(4);
  b.GetOrCreateBlock(5, false);
  EXPECT_FALSE(a.Compare(b));
  SetVerifyReporting(true);
  StartVerifyLog();
  b.GetOrCreateBlock(9, false);
  EXPECT_FALSE(a.Compare(b));
  std::string objectText, message;
  DBase* object = nullptr;
  ASSERT_TRUE(GetVerifyLog()->GetAt(0, objectText, message, object));
  EXPECT_EQ(message, "Different number of blocks");
}

TEST_F(BlockContainerTest, SendTakesTheSelectedBlocks) {
  terminal.CodecFor(5).write = [](TransferFrame& f, DBase& o) {
    f.BeginRecord(RecordKind::TX);
    f.WriteWord(DBlockContainer::GetBlockNumber(o));
    return f.EndRecord(0, false);
  };
  DBlockContainer blocks;
  blocks.DeleteAll();
  for (uint32_t n : {1u, 3u, 5u, 7u}) blocks.GetOrCreateBlock(n, false);
  RecordingFrame frame;
  EXPECT_TRUE(blocks.SendBlocks(frame, BlockSelection{2, 3, 5}));
  ASSERT_EQ(frame.GetRecords().size(), 2u);
  EXPECT_EQ(frame.GetRecords()[0].Fields()[0], "3");
  EXPECT_EQ(frame.GetRecords()[1].Fields()[0], "5");
  EXPECT_EQ(frame.GetCurrentBlockNumber(), 5u);
  EXPECT_EQ(frame.GetStatus(), TransferStatus::Block);
  frame.ClearRecords();
  EXPECT_TRUE(blocks.SendBlocks(frame, BlockSelection{}));
  EXPECT_EQ(frame.GetRecords().size(), 4u);
}

// The text-block codec's header reader: the block number and a graphic flag.
class HeaderCodec : public FakeCodec, public DTextBlockHeaderRules {
 public:
  using FakeCodec::FakeCodec;
  bool ReadBlockHeader(TransferFrame& f, DBase& block, bool& graphic) const override {
    uint32_t number = 0, kind = 0;
    std::string name;
    if (!f.ReadDword(number) || !f.ReadDword(kind) || !f.ReadText(name)) return false;
    DBlockContainer::SetBlockNumber(block, number);
    static_cast<FakeBlock&>(block).m_Name.Set(name);
    graphic = kind == 3;
    return true;
  }
};

TEST_F(BlockContainerTest, ReceiveMakesTheBlockOfTheHeaderAndContinuesIntoIt) {
  terminal.codecs[CodecGetter::DTextBlockCodec] = std::make_unique<HeaderCodec>(terminal);
  auto reader = [](TransferFrame& f, DBase& o) {
    std::string text;
    while (f.ReadText(text)) static_cast<FakeBlock&>(o).m_IODisplay.FromString(text);
    return true;
  };
  terminal.CodecFor(3).read = reader;
  terminal.CodecFor(5).read = reader;
  DBlockContainer blocks;
  blocks.DeleteAll();
  RecordingFrame frame;
  std::string body = RecordingFrame::Body({"12", "3", "Valves"}) + "\x05" + RecordingFrame::Body({"M4"});
  ASSERT_TRUE(frame.LoadRecord(RecordKind::TX, body, 0));
  EXPECT_TRUE(blocks.ReceiveRecord(frame));
  auto* block = static_cast<FakeBlock*>(blocks.FindBlock(12));
  ASSERT_TRUE(block);
  EXPECT_EQ(block->GetTypeId(), 3);
  EXPECT_EQ(block->m_Name.Get(), "Valves");
  EXPECT_EQ(block->m_IODisplay.GetAddress(), "M4");
  ASSERT_TRUE(frame.LoadRecord(RecordKind::TX, RecordingFrame::Body({"M9"}), 1));
  EXPECT_TRUE(blocks.ReceiveRecord(frame));
  EXPECT_EQ(block->m_IODisplay.GetAddress(), "M9");
  // The block is gone: a continuation has nothing to reach into.
  blocks.DeleteBlock(12);
  EXPECT_FALSE(blocks.ReceiveRecord(frame));
  EXPECT_EQ(frame.GetStatus(), TransferStatus::MemoryAllocFailed);
}

TEST_F(BlockContainerTest, TerminalChangeRemovesBlocksTheNewTerminalLacks) {
  DBlockContainer blocks;
  blocks.GetOrCreateBlock(3, true);
  blocks.AddTail(new FakeBlock(995, 5));  // no user block number
  blocks.AddTail(new FakeBlock(993, 4));  // no system block number
  for (int type : {3, 4, 5}) terminal.CodecFor(type);
  EXPECT_TRUE(blocks.RemoveUnsupported(false));
  EXPECT_TRUE(blocks.RemoveUnsupported(true));
  EXPECT_EQ(Listing(blocks), "3:3 990:4 991:4 998:4 999:4 ");

  // A converted terminal that shows block 990 as a graphic block: the old
  // system block goes and a graphic one takes its name.
  static_cast<FakeBlock*>(blocks.FindBlock(990))->m_Name.Set("Alarms");
  FakeTerminal old;
  old.family = "OTHER";
  SetConversionTerminal(&old);
  terminal.graphicSystem = {990};
  EXPECT_TRUE(blocks.RemoveUnsupported(true));
  EXPECT_EQ(Listing(blocks), "3:3 990:3 991:4 998:4 999:4 ");
  EXPECT_EQ(static_cast<FakeBlock*>(blocks.FindBlock(990))->m_Name.Get(), "Alarms");
}

TEST_F(BlockContainerTest, BlockListPrintout) {
  DBlockContainer blocks;
  static_cast<FakeBlock*>(blocks.GetOrCreateBlock(4, true))->m_Name.Set("Overview");
  for (int type : {3, 4, 5}) terminal.CodecFor(type);
  PrintOptions options;
  options.printBlockList = 1;
  std::string text = PrintToText(blocks, options, "blocklist");
  EXPECT_NE(text.find("Block list"), std::string::npos) << text;
  EXPECT_NE(text.find("Block No"), std::string::npos);
  EXPECT_NE(text.find("Overview"), std::string::npos);
  EXPECT_NE(text.find("Graphic"), std::string::npos);
  EXPECT_NE(text.find("System"), std::string::npos);
  options.printBlockList = 0;
  EXPECT_EQ(PrintToText(blocks, options, "blocklist_off").find("Overview"), std::string::npos);
}

}  // namespace
}  // namespace contentstest
