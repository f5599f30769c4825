// Function keys and key lists: defaults, persistence, comparison, the old
// text form, the numbered list, records to and from the terminal, checks,
// terminal changes and printouts.

#include <sstream>
#include "model/blocks/LegacyProjectReader.h"
#include "ContentsFixtures.h"
#include "ContentsPrint.h"
#include "model/contents/Key.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/KeyDescription.h"
#include "platform/StringTable.h"

#include <tuple>

namespace contentstest {
namespace {

// Exercises function keys and the list that holds them against a fake terminal whose key codec,
// type 8, is scripted in SetUp. The tests build keys with MakeKey, store them in the project's
// list by number and read them back with FindKey or Numbers. Sending runs from the list through
// the codec's write hook into a RecordingFrame, and receiving runs from a frame through the read
// hook back into the list. The codec also supplies a new key's defaults, so the hooks must be in
// place before a test constructs its keys. Jump targets are looked up in the project's block list,
// which starts out empty.
class KeyTest : public ContentsTest {
 protected:
  void SetUp() override {
    ContentsTest::SetUp();
    FakeCodec& codec = terminal.CodecFor(8);
    // The later models' defaults.
    codec.defaults = [](DBase& o) {
      auto& k = static_cast<DKey&>(o);
      k.No().Set(0);
      k.Type().SetValue(1);
      k.IO().FromString("");
      k.BlockNo().Set(0);
      k.Value().Set(1);
      k.EventValue().Set(1);
      k.IOEventType().SetValue(1);
    };
    // One key entry: number and function.
    codec.write = [](TransferFrame& f, DBase& o) {
      // Three fields go out per key: number, function and signal address. The record tests rely on
      // this layout when they index the fields as 3 * i and 3 * i + 2.
      auto& k = static_cast<DKey&>(o);
      return f.WriteWord(k.No().Get()) && f.WriteWord(static_cast<uint32_t>(k.Type().GetValue())) &&
             f.WriteText(k.IO().GetAddress());
    };
    // Reads the fields in the order the write hook put them. A missing number or function fails
    // the entry before the key is touched, while the result of reading the signal is ignored, so a
    // key without a signal is still accepted.
    codec.read = [](TransferFrame& f, DBase& o) {
      auto& k = static_cast<DKey&>(o);
      uint32_t no = 0, type = 0;
      std::string io;
      if (!f.ReadDword(no) || !f.ReadDword(type)) return false;
      f.ReadText(io);
      k.No().Set(no);
      k.Type().SetValue(static_cast<int32_t>(type));
      k.IO().FromString(io);
      return true;
    };
    // The test keeps plain pointers to both lists for direct use. Assigning them to the project as
    // well is what lets block lookups and the global key names find them.
    keys = project.Own(new DKeyContainer);
    project.keys = keys;
    blocks = project.Own(new DBlockContainer);
    project.blocks = blocks;
  }

  // Builds a detached key by value. With function 1 and no signal the result counts as empty, and
  // SetKey would not store it; other functions, such as 2 or 11, make a defined key even without a
  // signal.
  static DKey MakeKey(uint32_t no, int32_t type, const std::string& io = {}, uint32_t block = 0) {
    DKey k(no);
    k.Type().SetValue(type);
    k.IO().FromString(io);
    k.BlockNo().Set(block);
    return k;
  }
  // Returns the numbers in the order the list visits its children, without sorting, so comparing
  // the result checks the list's order as well as its contents.
  std::vector<uint32_t> Numbers() const {
    std::vector<uint32_t> out;
    keys->ForEachChild([&](const DBase& b) { out.push_back(static_cast<const DKey&>(b).No().Get()); });
    return out;
  }

  DKeyContainer* keys = nullptr;
  DBlockContainer* blocks = nullptr;
};

TEST(KeyLabel, IsFAndTheNumber) {
  char label[8];
  // The return value is the text length without the terminator: "F12" gives 3. The longest label
  // tested, "F65535", needs 6 characters plus the terminator and so fits the 8-byte buffer.
  EXPECT_EQ(FormatKeyLabel(label, sizeof label, 12), 3);
  EXPECT_STREQ(label, "F12");
  EXPECT_EQ(FormatKeyLabel(label, sizeof label, 65535), 6);
  EXPECT_STREQ(label, "F65535");
}

TEST_F(KeyTest, DescriptionNamesTheFunctionAndItsTarget) {
  // Block 4 is the only block in the list, so a jump to 4 finds the name "Pumps" and a jump to 7
  // has to fall back to the missing-block text.
  auto* target = new FakeBlock(4);
  target->m_Name.Set("Pumps");
  blocks->AddTail(target);
  // The titles come from the string table, so the expected texts follow its wording and the test
  // pins down only the layout around them.
  const std::string set = LoadString(11312), jump = LoadString(11260);
  struct Case {
    DKey key;
    uint32_t value;
    std::string expected;
  };
  Case cases[] = {
      {MakeKey(1, keytype::kIO), 1, ""},
      {MakeKey(2, keytype::kBlockJump, "", 4), 1, jump + "\t4\tPumps"},
      {MakeKey(3, keytype::kBlockJump, "", 7), 1, jump + "\t7\t*** MISSING BLOCK ***"},
      {MakeKey(4, keytype::kSet, "M100"), 7, set + "7\tM100\t"},
  };
  // MakeKey has no parameter for the value, so it is set here. Only the set function shows it:
  // value 7 with signal M100 yields the title, then "7", a tab, "M100" and a closing tab.
  for (Case& c : cases) {
    c.key.Value().Set(c.value);
    EXPECT_EQ(FormatKeyDescription(c.key), c.expected) << c.key.No().Get();
  }
}

TEST_F(KeyTest, NewKeyTakesTheCodecDefaultsAndIsEmpty) {
  DKey key(7);
  // The defaults hook sets the number to 0, so reading 7 shows that the constructor's number is
  // applied over the defaults.
  EXPECT_EQ(key.No().Get(), 7u);
  EXPECT_EQ(key.Type().GetValue(), 1);
  EXPECT_EQ(key.Value().Get(), 1u);
  EXPECT_EQ(key.IOEventType().GetValue(), 1);
  EXPECT_EQ(key.SecurityLevel().Get(), 0u);
  EXPECT_TRUE(key.IsEmpty());
  key.IO().FromString("M10");
  EXPECT_FALSE(key.IsEmpty());
  // A jump to block 0 without a signal is still a definition. Block number 0 must not be taken to
  // mean that no target was chosen.
  DKey jump = MakeKey(3, 11, "", 0);
  EXPECT_FALSE(jump.IsEmpty());

  // Without a key codec nothing is in use and the key is not valid.
  terminal.DropCodec(8);
  DKey bare(1);
  EXPECT_FALSE(bare.IsSupported());
  EXPECT_FALSE(bare.Type().IsActive());
  EXPECT_FALSE(bare.Validate(nullptr));
  EXPECT_FALSE(bare.Type().IsValidValue(11));
}

TEST_F(KeyTest, RoundTripsThroughArchiveAndTextFile) {
  DKey key = MakeKey(12, 11, "", 40);
  key.SecurityLevel().Set(3);
  // A negative value checks that the sign survives both the archive and the text form.
  key.EventValue().Set(-5);
  key.IOEventType().SetValue(2);
  std::unique_ptr<DBase> back = ArchiveRoundTrip(key);
  ASSERT_TRUE(back);
  auto* k = dynamic_cast<DKey*>(back.get());
  ASSERT_TRUE(k);
  // The exported texts are compared as well because Compare passes over fields the key's function
  // does not use, and a loss in one of those would go unnoticed.
  EXPECT_EQ(Export(*k), Export(key));
  EXPECT_TRUE(k->Compare(key));

  std::string text = Export(key);
  // The text file stores the function under a fixed name, "BlockJump", while ToString gives the
  // display text "Jump to specified block". Import has to map the former back to 11.
  EXPECT_NE(text.find("\nType=BlockJump\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nIOEventType=Toggle\n"), std::string::npos) << text;
  DKey imported;
  Import(imported, text);
  EXPECT_EQ(Export(imported), text);
  EXPECT_EQ(imported.Type().GetValue(), 11);
  EXPECT_EQ(imported.Type().ToString(), "Jump to specified block");
}

TEST_F(KeyTest, CompareLooksAtWhatTheTerminalUses) {
  DKey a = MakeKey(1, 1, "M1");
  DKey b = MakeKey(1, 1, "M1");
  // Function 1 uses neither of these values, so 99 and 42 against the defaults of 1 do not count
  // as a difference. The signal does, as the change to M2 shows.
  b.EventValue().Set(99);
  b.Value().Set(42);
  EXPECT_TRUE(a.Compare(b));
  b.IO().FromString("M2");
  EXPECT_FALSE(a.Compare(b));
  // A jump compares its block, not its signal.
  DKey j1 = MakeKey(1, 11, "M1", 5), j2 = MakeKey(1, 11, "M9", 5);
  EXPECT_TRUE(j1.Compare(j2));
  j2.BlockNo().Set(6);
  EXPECT_FALSE(j1.Compare(j2));
  DKey other = MakeKey(1, 2);
  EXPECT_FALSE(a.Compare(other));
  DKey secured = a;
  secured.SecurityLevel().Set(2);
  EXPECT_FALSE(a.Compare(secured));
}

TEST_F(KeyTest, DisplayNameTellsGlobalLocalAndLost) {
  // This key belongs to no list, so neither a project nor a block can be named as its owner.
  DKey loose(3);
  EXPECT_EQ(loose.GetDisplayName(), "Project corrupted!");
  keys->SetKey(3, MakeKey(3, 2));
  EXPECT_EQ(keys->FindKey(3)->GetDisplayName(), "Global Function key F3");
  FakeBlock block(5);
  block.keys->SetKey(3, MakeKey(3, 2));
  EXPECT_EQ(block.keys->FindKey(3)->GetDisplayName(), "Block 5: Local Function key F3");
  EXPECT_TRUE(block.keys->FindKey(3)->IsBlockKey());
  EXPECT_EQ(block.keys->FindKey(3)->GetOwnerBlockNumber(), 5u);
  // 0xFFFF stands for "not in a block" and marks keys of the project's own list. The block diagram
  // test expects the same number as the link source of global keys.
  EXPECT_EQ(keys->FindKey(3)->GetOwnerBlockNumber(), 0xFFFFu);
  EXPECT_TRUE(block.keys->IsBlockKeyList());
  EXPECT_FALSE(keys->IsBlockKeyList());
}

// The links a key reports to the block diagram: (source, target, kind).
std::vector<std::tuple<int, int, int>> g_links;
// Stands in for the diagram's own link function. It keeps the three numbers in a global, as a
// plain function has no test object to write to, and drops the layout and the object.
void RecordLink(BlockDiagramLayout&, int source, int target, int kind, DBase*) {
  g_links.emplace_back(source, target, kind);
}

TEST_F(KeyTest, ReportsItsJumpsAndSignalsToTheBlockDiagram) {
  auto* shown = new FakeBlock(4);
  shown->m_IODisplay.FromString("M5");
  blocks->AddTail(shown);
  blocks->AddTail(new FakeBlock(6));
  auto* local = new FakeBlock(2);
  blocks->AddTail(local);
  keys->SetKey(1, MakeKey(1, 11, "", 6));
  keys->SetKey(2, MakeKey(2, 6));
  keys->SetKey(3, MakeKey(3, 8));
  keys->SetKey(4, MakeKey(4, 1, "M5"));
  keys->SetKey(5, MakeKey(5, 2));
  local->keys->SetKey(7, MakeKey(7, 11, "", 4));
  SetBlockLinkAdder(&RecordLink);
  g_links.clear();
  auto& layout = *reinterpret_cast<BlockDiagramLayout*>(&g_links);  // passed through, never used
  keys->ReportBlockLinks(layout);
  local->keys->ReportBlockLinks(layout);
  // The adder is process-wide, so it is taken out again before another test could report links
  // into g_links.
  SetBlockLinkAdder(nullptr);
  using L = std::tuple<int, int, int>;
  // Kind 2 links follow from the key's function and kind 3 from its signal. Key 1 jumps to 6, key
  // 2 with function 6 links to 990, key 3 with function 8 links to 0, and key 4 uses M5, which
  // block 4 displays. Key 5 adds nothing. The local key's link starts at its block, 2, instead of
  // 0xFFFF.
  EXPECT_EQ(g_links, (std::vector<L>{L{0xFFFF, 6, 2}, L{0xFFFF, 990, 2}, L{0xFFFF, 0, 2}, L{0xFFFF, 4, 3}, L{2, 4, 2}}));
  EXPECT_EQ(local->keys->GetDisplayName(), "Local Function keys, " + local->GetDisplayName());
}

TEST_F(KeyTest, ReadsTheOldTextForm) {
  // In the old form RET, PGUP and PGDN in the IO line mean functions 2, 3 and 4 and leave the
  // signal empty. Another text there, such as M100, is a real signal under function 1. The last
  // row also has lower-case names and an additional line, neither of which may disturb the
  // reading.
  struct Case {
    const char* lines;
    uint32_t no;
    int32_t type;
    const char* io;
  } cases[] = {
      {"KeyName=F7\nIO=RET\n", 7, 2, ""},
      {"KeyName=F12\nIO=PGUP\n", 12, 3, ""},
      {"KeyName=F1\nIO=PGDN\n", 1, 4, ""},
      {"keyname=F3\nio=M100\nOther=1\n", 3, 1, "M100"},
  };
  for (const Case& c : cases) {
    std::istringstream in(std::string("[Key]\n") + c.lines + "[Next]\n");
    LegacyProjectReader r(in);
    // ReadLegacy expects the reader to stand on the section header already, so the first line is
    // read beforehand.
    r.ReadLine();
    DKey key;
    EXPECT_TRUE(key.ReadLegacy(r));
    EXPECT_EQ(key.No().Get(), c.no) << c.lines;
    EXPECT_EQ(key.Type().GetValue(), c.type) << c.lines;
    EXPECT_EQ(key.IO().GetAddress(), c.io) << c.lines;
    // The key reads up to the next header and leaves the reader on it, so a caller can go on with
    // that section without reading another line.
    EXPECT_EQ(r.GetSection(), "Next");
  }
  std::istringstream wrongIn("[LED]\nNo=1\n");
  LegacyProjectReader wrong(wrongIn);
  wrong.ReadLine();
  DKey key;
  EXPECT_FALSE(key.ReadLegacy(wrong));
  // A key section that ends the file is read, and tells that nothing follows.
  std::istringstream lastIn("[Key]\nKeyName=F2\nIO=M1");
  LegacyProjectReader last(lastIn);
  last.ReadLine();
  // False here does not mean that the key failed to load: number and signal are filled in, as the
  // next checks show. A caller must not discard the key on this result alone.
  EXPECT_FALSE(key.ReadLegacy(last));
  EXPECT_EQ(key.No().Get(), 2u);
  EXPECT_EQ(key.IO().GetAddress(), "M1");
}

TEST_F(KeyTest, ListKeepsDefinedKeysInNumberOrder) {
  // The numbers are inserted out of order so that the sorted result comes from SetKey and not from
  // the order of the calls.
  for (uint32_t n : {5u, 1u, 3u, 9u}) ASSERT_TRUE(keys->SetKey(n, MakeKey(n, 1, "M" + std::to_string(n))));
  EXPECT_EQ(Numbers(), (std::vector<uint32_t>{1, 3, 5, 9}));
  // The number given wins over the key's own.
  ASSERT_TRUE(keys->SetKey(4, MakeKey(77, 2)));
  EXPECT_EQ(Numbers(), (std::vector<uint32_t>{1, 3, 4, 5, 9}));
  EXPECT_EQ(keys->FindKey(4)->Type().GetValue(), 2);

  // An empty definition under a number without entry creates nothing.
  EXPECT_TRUE(keys->SetKey(6, DKey(6)));
  EXPECT_EQ(keys->GetChildCount(), 5);
  // Over an existing one it deletes it.
  EXPECT_TRUE(keys->SetKey(5, DKey(5)));
  EXPECT_EQ(Numbers(), (std::vector<uint32_t>{1, 3, 4, 9}));

  DKey out;
  keys->CopyKeyTo(3, out);
  EXPECT_EQ(out.IO().GetAddress(), "M3");
  // The target still holds M3 from the previous copy. A number without an entry must reset it to
  // an empty key 8 and not leave the old definition behind.
  keys->CopyKeyTo(8, out);
  EXPECT_EQ(out.No().Get(), 8u);
  EXPECT_TRUE(out.IsEmpty());
  // Unlike SetKey with an empty key, this call does add an entry for a number that has none, and
  // it puts it in its sorted place.
  EXPECT_EQ(keys->GetOrCreateKey(2)->No().Get(), 2u);
  EXPECT_EQ(Numbers(), (std::vector<uint32_t>{1, 2, 3, 4, 9}));
}

TEST_F(KeyTest, SendsOneFKRecordWithEveryKeyOfTheTerminal) {
  terminal.SetKeyRange(1, 32);
  for (uint32_t n = 1; n <= 5; ++n) keys->SetKey(n, MakeKey(n, 1, "M" + std::to_string(n)));
  RecordingFrame f;
  EXPECT_TRUE(keys->SendRecord(f));
  const auto& sent = f.GetRecords();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].kind, RecordKind::FK);
  std::vector<std::string> fields = sent[0].Fields();
  // The record covers the terminal's 32 keys and not just the five stored ones, at three fields
  // per key. The 27 undefined keys go out with their number and an empty signal.
  ASSERT_EQ(fields.size(), 32u * 3);
  int defaults = 0;
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(fields[3 * i], std::to_string(i + 1));
    if (fields[3 * i + 2].empty()) ++defaults;
  }
  EXPECT_EQ(defaults, 27);
  EXPECT_EQ(f.GetStatus(), TransferStatus::ExtendedFunctionKeys);
}

TEST_F(KeyTest, ExtendedKeysGoOutOnlyWhenOneIsDefined) {
  terminal.SetKeyRange(1, 4);
  terminal.SetExtendedKeyRange(100, 40);
  keys->SetKey(2, MakeKey(2, 1, "M2"));
  {
    // No extended key: nothing more is sent, and that is a success.
    RecordingFrame f;
    EXPECT_TRUE(keys->SendRecord(f));
    ASSERT_EQ(f.GetRecords().size(), 1u);
  }
  // Number 139 is the last of the 40 extended keys that start at 100. Defining this one key is
  // enough to send the whole extended range.
  keys->SetKey(139, MakeKey(139, 1, "M139"));
  RecordingFrame f;
  EXPECT_TRUE(keys->SendRecord(f));
  const auto& sent = f.GetRecords();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0].kind, RecordKind::FK);
  // Extended keys are split into records of at most 16: 40 keys make 16, 16 and 8. The records are
  // numbered from 0 and begin with keys 100, 116 and 132.
  const size_t expected[] = {16, 16, 8};
  for (size_t r = 1; r < 4; ++r) {
    std::vector<std::string> fields = sent[r].Fields();
    EXPECT_EQ(sent[r].kind, RecordKind::EK);
    EXPECT_EQ(sent[r].number, static_cast<int32_t>(r - 1));
    ASSERT_EQ(fields.size(), expected[r - 1] * 3);
    EXPECT_EQ(fields[0], std::to_string(100 + 16 * (r - 1)));
  }
  // Key 139 is entry 139 - 132 = 7 of the last record, and its signal is the third field of that
  // entry.
  EXPECT_EQ(sent[3].Fields()[7 * 3 + 2], "M139");
}

TEST_F(KeyTest, AFailedSendEndsTheList) {
  terminal.SetKeyRange(1, 4);
  RecordingFrame f;
  // Without retries the single refusal is final, so SendRecord has to report the failure.
  f.SetMaxRetries(0);
  f.ScriptAnswers({RecordingFrame::Answer::Nak});
  EXPECT_FALSE(keys->SendRecord(f));
}

TEST_F(KeyTest, ReceiveStoresTheDefinedKeys) {
  terminal.SetKeyRange(1, 8);
  TransferFrame frame;
  frame.BeginRecord(RecordKind::FK);
  for (uint32_t n = 1; n <= 8; ++n) {
    // Only 3 and 6 are divisible by three and get a signal. The other six entries carry a default
    // key, as a terminal would report for a key nobody defined.
    DKey k = n % 3 == 0 ? MakeKey(n, 1, "M" + std::to_string(n)) : DKey(n);
    terminal.CodecFor(8).write(frame, k);
  }
  // Turns the record just written into a received one, so that the list can read it back through
  // the codec.
  ASSERT_TRUE(frame.ReceiveSentRecord());
  keys->SetKey(1, MakeKey(1, 2));  // kept: the terminal's empty key 1 stores nothing
  EXPECT_TRUE(keys->ReceiveRecord(frame));
  EXPECT_EQ(Numbers(), (std::vector<uint32_t>{1, 3, 6}));
  EXPECT_EQ(keys->FindKey(6)->IO().GetAddress(), "M6");
  EXPECT_EQ(frame.GetStatus(), TransferStatus::FunctionKeys);

  // Extended records on a terminal without extended keys are passed over.
  TransferFrame ek;
  ek.BeginRecord(RecordKind::EK);
  DKey k = MakeKey(100, 1, "M100");
  terminal.CodecFor(8).write(ek, k);
  ASSERT_TRUE(ek.ReceiveSentRecord());
  EXPECT_TRUE(keys->ReceiveRecord(ek));
  EXPECT_FALSE(keys->FindKey(100));
}

TEST_F(KeyTest, JumpKeysMustNameAnExistingBlock) {
  blocks->AddTail(new FakeBlock(0));
  blocks->AddTail(new FakeBlock(7));
  keys->SetKey(1, MakeKey(1, 11, "", 7));
  // Neither 994 nor 995 is in the block list, yet both are accepted as jump targets. The missing
  // blocks 12 and 13 below are not.
  keys->SetKey(2, MakeKey(2, 11, "", 994));
  keys->SetKey(3, MakeKey(3, 11, "", 995));
  EXPECT_TRUE(keys->Validate(nullptr));
  keys->SetKey(4, MakeKey(4, 11, "", 12));
  keys->SetKey(5, MakeKey(5, 11, "", 13));
  // The error text is set only in report-all mode.
  ClearErrorText();
  EXPECT_FALSE(keys->Validate(nullptr));
  EXPECT_NE(LastErrorCode(), 1054);

  SetErrorReporting(true);
  // With reporting on, the check goes on after the first error, so both bad jumps are listed in
  // key order. The entries point to the stored keys themselves.
  EXPECT_FALSE(keys->Validate(nullptr));
  EXPECT_EQ(LastErrorCode(), 1054);
  ASSERT_TRUE(GetErrorList());
  ASSERT_EQ(GetErrorList()->size(), 2u);
  EXPECT_EQ((*GetErrorList())[0].object, keys->FindKey(4));
  EXPECT_EQ((*GetErrorList())[1].object, keys->FindKey(5));
}

TEST_F(KeyTest, TerminalChangeDropsKeysTheCodecRefuses) {
  terminal.CodecFor(8).validate = [](DBase& o, Property**) {
    return static_cast<DKey&>(o).Type().GetValue() == 13 ? 1005 : 0;
  };
  // Accepts each function value, so that the refusal of key 2 can come only from the validate hook
  // above.
  terminal.CodecFor(8).checks["Type"] = [](const Property&) { return 0; };
  keys->SetKey(1, MakeKey(1, 1, "M1"));
  keys->SetKey(2, MakeKey(2, 13));
  keys->SetKey(3, MakeKey(3, 11, "", 7));
  // With false the call only answers whether something would have to go and changes nothing. With
  // true it deletes, and the key list then returns false.
  EXPECT_TRUE(keys->RemoveUnsupported(false));
  EXPECT_EQ(keys->GetChildCount(), 3);
  EXPECT_FALSE(keys->RemoveUnsupported(true));
  EXPECT_EQ(Numbers(), (std::vector<uint32_t>{1, 3}));
  EXPECT_FALSE(keys->RemoveUnsupported(false));

  // A terminal without keys keeps none.
  terminal.DropCodec(8);
  EXPECT_FALSE(keys->RemoveUnsupported(true));
  EXPECT_EQ(keys->GetChildCount(), 0);
}

TEST_F(KeyTest, PrintoutShowsGlobalAndLocalKeys) {
  keys->SetKey(2, MakeKey(2, 1, "M20"));
  keys->SetKey(4, MakeKey(4, 11, "", 7));
  auto* block = new FakeBlock(7);
  block->m_Name.Set("Pumps");
  blocks->AddTail(block);
  // The block's key lives in the block's own list. It is printed from there, without the heading
  // that the project's list gets.
  block->keys->SetKey(3, MakeKey(3, 1, "M30"));
  PrintOptions options;
  options.printFunctionKeys = 1;
  std::string global = PrintToText(*keys, options, "keys_global");
  EXPECT_NE(global.find("FUNCTION KEYS"), std::string::npos) << global;
  EXPECT_NE(global.find("KEY"), std::string::npos);
  EXPECT_NE(global.find("F2"), std::string::npos);
  EXPECT_NE(global.find("Jump to speci"), std::string::npos);
  EXPECT_NE(global.find("7 - Pumps"), std::string::npos) << global;
  // The project's list separates the signal with two blanks, a block's with ": ".
  EXPECT_EQ(global.find(": M20"), std::string::npos) << global;
  EXPECT_NE(global.find("M20"), std::string::npos);
  std::string local = PrintToText(*block->keys, options, "keys_local");
  EXPECT_NE(local.find(": M30"), std::string::npos) << local;
  EXPECT_EQ(local.find("FUNCTION KEYS"), std::string::npos) << local;

  options.printFunctionKeys = 0;
  EXPECT_EQ(PrintToText(*keys, options, "keys_off").find("F2"), std::string::npos);
  // Even with the option on, a list without keys prints no heading.
  DKeyContainer empty;
  options.printFunctionKeys = 1;
  EXPECT_EQ(PrintToText(empty, options, "keys_empty").find("FUNCTION KEYS"), std::string::npos);
}

}  // namespace
}  // namespace contentstest
