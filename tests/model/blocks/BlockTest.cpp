// Blocks: persistence with keys, key field and nested groups, system block
// names, header copy, the password, the terminal-change passes, validation
// with the object limit, the verify compare, searches and the listing.

#include "BlockFixtures.h"

#include "platform/ProtectedSecret.h"

namespace blocktest {
namespace {

// Base of the tests below, with three helpers: Field makes one object, SampleBlock builds a block
// holding a bit of everything, and Section cuts one value out of an exported text file. VerifyTest
// further down derives from it to add the verify log. The terminal, prompt and round-trip
// functions the tests use come from the BlockTest fixture.
class BlockTest_ : public BlockTest {
 protected:
  // The rectangle's far corner is x + 19, y + 9, so a field at 10,10 reaches to 29,19; the search
  // test relies on these overlaps. The result is a bare new object that the tests pass on to
  // AddTail or AddMember and do not delete themselves.
  static TestField* Field(int x, int y, const char* signal = "", const char* label = "") {
    auto* field = new TestField;
    field->SetRect(DRect(x, y, x + 19, y + 9));
    field->m_Signal.FromString(signal);
    field->m_Label.Set(label);
    return field;
  }
  // Block 3 "Main" with two keys, a key field, a field, a symbol and a group
  // holding a field and a group with a symbol.
  std::unique_ptr<DGraphicBlock> SampleBlock() {
    // Several tests rely on exact counts of this block: three direct children (field, symbol,
    // outer group), two keys, and four expanded objects, because the two groups are replaced by
    // their members. Adding an object here means changing those numbers too.
    auto block = std::make_unique<DGraphicBlock>(3);
    block->Name().FromString("Main");
    block->IODisplay().FromString("D20");
    // 0x5 sets bits 0 and 2 and leaves bit 1 clear. The listing test expects two status texts to
    // appear and a third one to be absent because of this value.
    block->StatusWord().Set(0x5);
    block->BgColor().Set(2);
    DKey signal(1);
    signal.IO().FromString("M10");
    block->GetKeys()->SetKey(1, signal);
    DKey jump(2);
    jump.Type().SetValue(keytype::kBlockJump);
    jump.BlockNo().Set(7);
    block->GetKeys()->SetKey(2, jump);
    // The size is set before the texts. Indexes count from 0, so Upper(0) and Lower(1) both lie
    // inside a key field of size 2.
    block->GetKeyField()->Size().Set(2);
    block->GetKeyField()->Upper(0).Set("Start");
    block->GetKeyField()->Lower(1).Set("Stop");
    block->AddTail(Field(10, 10, "D100", "top"));
    auto* symbol = new TestSymbol;
    symbol->m_Symbol.Set("Pump");
    block->AddTail(symbol);
    auto* group = new DGrGroup(100, 100, 60, 60);
    group->AddMember(Field(100, 100, "M5", "grouped"));
    auto* inner = new DGrGroup(120, 120, 16, 16);
    auto* innerSymbol = new TestSymbol;
    // The group is given as place and size, the symbol as two corners: 16 pixels from 120 end at
    // 135, so the symbol fills its group exactly.
    innerSymbol->SetRect(DRect(120, 120, 135, 135));
    inner->AddMember(innerSymbol);
    group->AddMember(inner);
    block->AddTail(group);
    return block;
  }
  // Returns the rest of the first line that holds key followed by "=", or an empty text when there
  // is none. The search does not look for the start of a line, so a longer key ending in the same
  // letters and standing earlier would be taken instead. When the last line has no line break, end
  // is npos, the length comes out huge, and substr cuts it at the end of the text.
  static std::string Section(const std::string& text, const std::string& key) {
    size_t at = text.find(key + "=");
    if (at == std::string::npos) return {};
    size_t end = text.find('\n', at);
    return text.substr(at + key.size() + 1, end - at - key.size() - 1);
  }
};

// Compare alone would not notice a lost owner pointer or a wrong child count, so those are checked
// separately after reading. The key range 1 to 16 covers both keys of the sample block.
TEST_F(BlockTest_, AGraphicBlockRoundTripsThroughArchiveAndTextFile) {
  terminal.SetKeyRange(1, 16);
  auto block = SampleBlock();

  auto archived = ArchiveRoundTrip(*block);
  ASSERT_TRUE(archived);
  EXPECT_TRUE(archived->Compare(*block));
  EXPECT_EQ(archived->GetKeys()->GetOwner(), archived.get());
  EXPECT_EQ(archived->GetKeyField()->GetOwner(), archived.get());
  EXPECT_EQ(archived->GetKeys()->GetChildCount(), 2);
  EXPECT_EQ(archived->GetKeyField()->Upper(0).Get(), "Start");
  // The four are the top field, the symbol, the grouped field and the symbol of the inner group,
  // so nested groups survived the archive as well.
  EXPECT_EQ(archived->GetExpandedObjects().size(), 4u);

  std::string text = ExportText(*block);
  EXPECT_NE(text.find("[GraphicBlock]"), std::string::npos);
  EXPECT_NE(text.find("[[KeyContainer]]"), std::string::npos);
  EXPECT_NE(text.find("[[KeyField]]"), std::string::npos);
  EXPECT_NE(text.find("[[GrGroup]]"), std::string::npos);
  auto imported = ImportText(text);
  ASSERT_TRUE(imported);
  auto& back = static_cast<DGraphicBlock&>(*imported);
  EXPECT_TRUE(back.Compare(*block));
  EXPECT_EQ(back.GetNumber(), 3u);
  EXPECT_EQ(back.Name().Get(), "Main");
  EXPECT_EQ(back.GetKeys()->FindKey(2)->BlockNo().Get(), 7u);
  EXPECT_EQ(back.GetKeyField()->Lower(1).Get(), "Stop");
  // Exporting the imported block must give the same text again character for character, which also
  // catches order and formatting changes that Compare would not see.
  EXPECT_EQ(ExportText(back), text);

  // The archive of the imported block compares equal too.
  auto again = ArchiveRoundTrip(back);
  EXPECT_TRUE(again->Compare(*block));
}

// The name is derived from the number in the constructor; no test line sets it. The block reports
// itself as a system block even for number 5, so the kind follows from the class and not from the
// number.
TEST_F(BlockTest_, SystemBlocksGetTheirFixedNames) {
  const struct {
    uint32_t number;
    const char* name;
  } cases[] = {{990, "Alarms"},   {991, "Time channels"},  {993, "Mail"},         {997, "Contrast"},
               {998, "LED indicators"}, {999, "Function keys"}, {992, ""}, {5, ""}};
  for (const auto& c : cases) {
    DSystemBlock block(c.number);
    EXPECT_EQ(block.Name().Get(), c.name) << c.number;
    EXPECT_EQ(block.GetNumber(), c.number);
    EXPECT_TRUE(block.IsSystemBlock());
    EXPECT_FALSE(block.IsGraphicBlock());
  }
  EXPECT_EQ(DSystemBlock(999).GetDisplayName(), "System block 999");
  // Supported where the terminal has the codec of the block's class.
  EXPECT_TRUE(DSystemBlock(990).IsSupported());
  EXPECT_FALSE(DBlock(1).IsSupported());
  // 4 is the type id under which a system block looks for its codec. Dropping it turns a supported
  // block into an unsupported one without any change to the block itself.
  terminal.Drop(4);
  EXPECT_FALSE(DSystemBlock(990).IsSupported());
}

// Writes a block whose file lacks the key field (a damaged or edited file).
class BlockWithoutKeyField : public DGraphicBlock {
 public:
  using DGraphicBlock::DGraphicBlock;
  // Calls the level below DGraphicBlock directly, so that DGraphicBlock's own Serialize does not
  // run and write the key field. The order must match what the reader expects: block data, keys,
  // then the key field's place, here filled by a null object.
  void Serialize(Archive& ar) override {
    DataLevel<DBlock, DContainer>::Serialize(ar);
    ar.WriteObject(GetKeys());
    ar.WriteObject(nullptr);
  }
};

// The class under test is the reader: the archive is read as a plain DGraphicBlock, which meets
// the null and has to make a key field of its own. The new field needs the block as its owner just
// like one that was read, and the export at the end shows that the block can be used normally.
TEST_F(BlockTest_, ABlockReadWithoutItsKeyFieldGetsAFreshOne) {
  BlockWithoutKeyField written(6);
  Archive out;
  out.WriteObject(&written);
  Archive in(out.GetData(), "test");
  std::unique_ptr<DGraphicBlock> block(in.ReadObjectAs<DGraphicBlock>());
  ASSERT_TRUE(block);
  EXPECT_EQ(block->GetNumber(), 6u);
  ASSERT_TRUE(block->GetKeyField());
  EXPECT_EQ(block->GetKeyField()->GetOwner(), block.get());
  EXPECT_EQ(block->GetKeys()->GetOwner(), block.get());
  EXPECT_FALSE(ExportText(*block).empty());
}

// CopyBlock takes name, signals, keys and key field but leaves the target its number and its
// children: the target stays block 12 with its one field, although the source is block 7 with
// three children. CopyFrom, in the second half, takes the children too.
TEST_F(BlockTest_, CopyBlockCopiesTheHeaderOnly) {
  auto source = SampleBlock();
  source->SetNumber(7);
  DGraphicBlock target(12);
  target.AddTail(Field(1, 1));
  target.CopyBlock(*source);
  EXPECT_EQ(target.GetNumber(), 12u);
  EXPECT_EQ(target.GetChildCount(), 1);
  EXPECT_EQ(target.Name().Get(), "Main");
  EXPECT_EQ(target.IODisplay().ToString(), "D20");
  EXPECT_EQ(target.GetKeys()->GetChildCount(), 2);
  EXPECT_EQ(target.GetKeyField()->Upper(0).Get(), "Start");

  DGraphicBlock whole;
  whole.CopyFrom(*source);
  EXPECT_TRUE(whole.Compare(*source));
  EXPECT_EQ(whole.GetChildCount(), 3);
  // The copied keys must point to the new block. An owner still pointing to the source would
  // dangle once the source is gone.
  EXPECT_EQ(whole.GetKeys()->GetOwner(), &whole);
}

// Covers where the text file departs from the plain rule that active properties are written, and
// where archive and copies behave differently from it.
TEST_F(BlockTest_, TextFileRulesOfTheHeader) {
  // An old file's "IO" fills the print signal.
  auto object = ImportText("[GraphicBlock]\nNo=4\nIO=M7\n");
  ASSERT_TRUE(object);
  EXPECT_EQ(static_cast<DBlock&>(*object).IOPrinter().ToString(), "M7");

  // The name is written even where the terminal has none; the mail settings
  // stay in archive and copies but not in the text file.
  terminal.headerRules->inactive = {{"Name", true}, {"MailTo", true}, {"MailToSignal", true}};
  DGraphicBlock block(4);
  block.Name().FromString("Pumps");
  block.MailTo().FromString("ops@example.org");
  block.MailToSignal().FromString("M1");
  std::string text = ExportText(block);
  EXPECT_NE(text.find("Name=Pumps"), std::string::npos);
  EXPECT_EQ(text.find("MailTo"), std::string::npos);
  auto archived = ArchiveRoundTrip(block);
  EXPECT_EQ(archived->MailTo().Get(), "ops@example.org");
  DGraphicBlock copy;
  copy.CopyFrom(block);
  EXPECT_EQ(copy.MailToSignal().ToString(), "M1");
  // Without the key-field codec the key field is not written.
  terminal.Drop(DKeyField::kTypeId);
  EXPECT_EQ(ExportText(block).find("[[KeyField]]"), std::string::npos);
}

// Follows one password through every way out of the block: property text, text file, archive and
// verify log. Get returns the clear text, ToString only the mask, so code that displays or logs a
// property must go through ToString.
TEST_F(BlockTest_, ThePasswordIsStoredProtectedAndNeverShown) {
  DGraphicBlock block(1);
  block.Password().FromString("s3cret");
  EXPECT_EQ(block.Password().Get(), "s3cret");
  EXPECT_EQ(block.Password().ToString(), SecretTextProperty::kMask);

  std::string text = ExportText(block);
  std::string stored = Section(text, "Password");
  EXPECT_TRUE(ProtectedSecret::IsProtected(stored));
  EXPECT_EQ(text.find("s3cret"), std::string::npos);
  auto imported = ImportText(text);
  ASSERT_TRUE(imported);
  EXPECT_EQ(static_cast<DBlock&>(*imported).Password().Get(), "s3cret");
  // Saved again unchanged it keeps its protected form, so the file comes
  // back as it was; a new password gets a form of its own.
  EXPECT_EQ(Section(ExportText(static_cast<DBlock&>(*imported)), "Password"), stored);
  // The first block was exported before and is exported again here. It has to give the same stored
  // form, so the form belongs to the property and is not made anew for each export.
  EXPECT_EQ(Section(ExportText(block), "Password"), stored);
  static_cast<DBlock&>(*imported).Password().FromString("other");
  const std::string changed = Section(ExportText(static_cast<DBlock&>(*imported)), "Password");
  EXPECT_NE(changed, stored);
  EXPECT_TRUE(ProtectedSecret::IsProtected(changed));

  Archive out;
  out.WriteObject(&block);
  // The archive is searched as raw bytes: the clear text must not be in it, and the prefix that
  // marks the protected form must be.
  std::string bytes(out.GetData().begin(), out.GetData().end());
  EXPECT_EQ(bytes.find("s3cret"), std::string::npos);
  EXPECT_NE(bytes.find("JVP1:"), std::string::npos);
  auto archived = ArchiveRoundTrip(block);
  EXPECT_EQ(archived->Password().Get(), "s3cret");

  // Older files hold it in the clear.
  imported = ImportText("[GraphicBlock]\nNo=1\nPassword=plain\n");
  EXPECT_EQ(static_cast<DBlock&>(*imported).Password().Get(), "plain");

  // A text protected with another key is reported and kept as it was.
  std::string foreign = "JVP1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
  // The prompt's list is emptied first, so that the count below covers this import alone: one
  // question for one unreadable password.
  prompt.asked.clear();
  imported = ImportText("[GraphicBlock]\nNo=1\nPassword=" + foreign + "\n");
  auto& locked = static_cast<DBlock&>(*imported);
  EXPECT_EQ(prompt.asked.size(), 1u);
  // While locked, Get gives an empty text but the export still writes the stored form unchanged.
  // Opening and saving a file therefore does not destroy a password that could not be read here.
  // Setting a new text ends the locked state.
  EXPECT_TRUE(locked.Password().IsLocked());
  EXPECT_EQ(locked.Password().Get(), "");
  EXPECT_EQ(Section(ExportText(locked), "Password"), foreign);
  locked.Password().FromString("new");
  EXPECT_FALSE(locked.Password().IsLocked());

  // The verify log shows no secret either.
  StartVerifyLog();
  // Compare writes to the log only while reporting is on, so this line is needed for the check of
  // the messages to have something to look at.
  SetVerifyReporting(true);
  DGraphicBlock other(1);
  other.Password().FromString("different");
  EXPECT_FALSE(other.Compare(block));
  VerifyLog* log = GetVerifyLog();
  for (int i = 0; i < log->GetCount(); ++i) {
    std::string objectText, message;
    DBase* o = nullptr;
    log->GetAt(i, objectText, message, o);
    EXPECT_EQ(message.find("s3cret"), std::string::npos);
    EXPECT_EQ(message.find("different"), std::string::npos);
  }
}

// With the range 1 to 16, key 3 is supported and key 20 is not. SetKey accepts both, since the
// range is applied only by RemoveUnsupported.
TEST_F(BlockTest_, KeysOutsideTheTerminalsRangeAreUnsupported) {
  terminal.SetKeyRange(1, 16);
  DGraphicBlock block(1);
  for (uint32_t n : {3u, 20u}) {
    DKey key(n);
    key.IO().FromString("M1");
    block.GetKeys()->SetKey(n, key);
  }
  ASSERT_EQ(block.GetKeys()->GetChildCount(), 2);
  // Passing false only asks: the result true says that something is unsupported, and both keys are
  // still there. Passing true removes key 20 and keeps key 3.
  EXPECT_TRUE(block.RemoveUnsupported(false));
  EXPECT_EQ(block.GetKeys()->GetChildCount(), 2);
  block.RemoveUnsupported(true);
  EXPECT_EQ(block.GetKeys()->GetChildCount(), 1);
  EXPECT_TRUE(block.GetKeys()->FindKey(3));
}

// The previous terminal has two colours, the current one more. In that change a graphic block
// drops its own colours and takes those its codec gives as defaults, while a system block keeps
// what it had.
TEST_F(BlockTest_, ConvertingFromTwoColoursResetsTheColoursOfGraphicBlocks) {
  TestTerminal mono(2);
  // The previous terminal gets codecs for both block types, 3 and 4, so a missing codec there
  // cannot be the reason for the different outcomes.
  mono.Codec(3);
  mono.Codec(4);
  // 7 and 8 differ from the colour 1 set below, so finding them after the pass proves that they
  // came from this function.
  terminal.Codec(3).defaults = [](DBase& o) {
    static_cast<DBlock&>(o).BgColor().Set(7);
    static_cast<DBlock&>(o).FgColor().Set(8);
  };
  DGraphicBlock graphic(1);
  graphic.BgColor().Set(1);
  DSystemBlock system(990);
  system.BgColor().Set(1);
  SetConversionTerminal(&mono);
  graphic.RemoveUnsupported(true);
  system.RemoveUnsupported(true);
  EXPECT_EQ(graphic.BgColor().Get(), 7u);
  EXPECT_EQ(graphic.FgColor().Get(), 8u);
  EXPECT_EQ(system.BgColor().Get(), 1u);
}

TEST_F(BlockTest_, StatusBitsTheGraphicRulesRefuseAreCleared) {
  terminal.Codec(3).unsupportedBits = {2};
  DGraphicBlock block(1);
  // 0xFF07 has bits 0 to 2 and the whole high byte set. Bit 2 is refused by the codec, which takes
  // 0x07 to 0x03, and the expected result shows that the high byte is cleared as well.
  block.StatusWord().Set(0xFF07);
  block.RemoveUnsupported(true);
  EXPECT_EQ(block.StatusWord().Get(), 0x03u);
}

// The limit is inclusive: 256 fields pass, the 257th fails. The five lines and the text in the
// group are there to show that static objects do not count, and the field added later shows that
// members of groups do.
TEST_F(BlockTest_, TheObjectLimitCountsDynamicObjectsOnly) {
  terminal.objectLimit = 256;
  DGraphicBlock block(1);
  for (int i = 0; i < 256; ++i) block.AddTail(Field(0, 0, "D1"));
  for (int i = 0; i < 5; ++i) block.AddTail(new TestLine);
  auto* group = new DGrGroup(0, 0, 10, 10);
  group->AddMember(new TestText);
  block.AddTail(group);
  SetErrorReporting(true);
  EXPECT_TRUE(block.Validate(nullptr));
  EXPECT_EQ(block.CountDynamicObjects(), 256);

  // The pointer is kept because the same field is taken out of the group again below, which brings
  // the block back to 256 objects.
  auto* inGroup = Field(0, 0, "D1");
  group->AddMember(inGroup);
  EXPECT_FALSE(block.Validate(nullptr));
  bool found = false;
  for (const auto& e : *GetErrorList())
    if (e.text.find("Too many objects used in block  (257 objects) Max is 256.") != std::string::npos) found = true;
  EXPECT_TRUE(found);
  // Outside the project test the limit is not checked.
  SetErrorReporting(false);
  EXPECT_TRUE(block.Validate(nullptr));
  // A block larger than the rules allow.
  group->RemoveMember(inGroup);
  // With the count back at its limit, only the size can make the next validation fail: 256 fields
  // with a record size of 1 already exceed 10. The record size was changed after the fields were
  // added, so the block's size is computed again before Validate uses it.
  terminal.Codec(3).maxBlockSize = 10;
  terminal.Codec(TestField::kTypeId).recordSize = 1;
  block.RecomputeSize();
  SetErrorReporting(true);
  EXPECT_FALSE(block.Validate(nullptr));
  found = false;
  for (const auto& e : *GetErrorList())
    if (e.text.find("The block is too large") != std::string::npos) found = true;
  EXPECT_TRUE(found);
  // Without graphic-block rules the block is invalid with no error text.
  SetErrorReporting(false);
  terminal.Drop(3);
  EXPECT_FALSE(block.Validate(nullptr));
  EXPECT_EQ(ErrorTextCopy(), "");
}

// The validate hooks return an error number, and a hook set to null accepts again. From the first
// project test on, each hook is cleared before the next is set, so every refusal has exactly one
// source: header rules, key field, then a child object.
TEST_F(BlockTest_, ValidationOfHeaderKeysAndChildren) {
  DGraphicBlock block(1);
  block.AddTail(Field(0, 0, "D1"));
  EXPECT_TRUE(block.Validate(nullptr));
  // Outside the project test only the graphic-block rules are asked.
  terminal.headerRules->validate = [](DBase&, Property**) { return 1045; };
  EXPECT_TRUE(block.Validate(nullptr));
  terminal.Codec(3).validate = [](DBase&, Property**) { return 1005; };
  EXPECT_FALSE(block.Validate(nullptr));
  terminal.Codec(3).validate = nullptr;
  SetErrorReporting(true);
  // 1045 is the number whose text is expected below. The same hook was in place further up without
  // effect, because error reporting was off then.
  terminal.headerRules->validate = [](DBase&, Property**) { return 1045; };
  EXPECT_FALSE(block.Validate(nullptr));
  EXPECT_EQ(ErrorTextCopy(), "Block number is not valid");
  terminal.headerRules->validate = nullptr;
  terminal.Codec(DKeyField::kTypeId).validate = [](DBase&, Property**) { return 1013; };
  EXPECT_FALSE(block.Validate(nullptr));
  terminal.Codec(DKeyField::kTypeId).validate = nullptr;
  terminal.Codec(TestField::kTypeId).validate = [](DBase&, Property**) { return 1031; };
  EXPECT_FALSE(block.Validate(nullptr));

  // A system block asks only its own rules.
  SetErrorReporting(false);
  DSystemBlock system(990);
  EXPECT_TRUE(system.Validate(nullptr));
  terminal.Codec(4).validate = [](DBase&, Property**) { return 1005; };
  EXPECT_FALSE(system.Validate(nullptr));
}

// Starts the verify log before each test but leaves reporting off, so that a test can also check
// the silent comparison. Each test switches reporting on itself.
class VerifyTest : public BlockTest_ {
 protected:
  void SetUp() override {
    BlockTest_::SetUp();
    StartVerifyLog();
  }
  // Joins the object text and the message of every entry into one line, so tests can compare whole
  // lines such as "Block 3:" followed by the message.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    VerifyLog* log = GetVerifyLog();
    for (int i = 0; i < log->GetCount(); ++i) {
      std::string objectText, message;
      DBase* o = nullptr;
      log->GetAt(i, objectText, message, o);
      lines.push_back(objectText + message);
    }
    return lines;
  }
};

TEST_F(VerifyTest, AMovedObjectIsNamedInTheLog) {
  DGraphicBlock project(3), received(3);
  project.AddTail(Field(10, 10, "D1"));
  // One pixel of difference in x is enough. Objects are paired by their place, so the field at
  // 11,10 has no partner in the project and is reported as moved instead of being compared
  // property by property.
  received.AddTail(Field(11, 10, "D1"));
  EXPECT_FALSE(project.Compare(received));  // without reporting: no log line
  EXPECT_TRUE(Lines().empty());
  SetVerifyReporting(true);
  EXPECT_FALSE(project.Compare(received));
  std::vector<std::string> lines = Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Block 3:Analog numeric found in the terminal has been moved or doesn't exist in the project."),
            lines.end());
}

// Both fields stand at 10,10, so place alone does not pair them. The comparison has to try every
// candidate there before it reports a difference, and a successful match must leave no lines from
// the candidates that did not fit.
TEST_F(VerifyTest, ObjectsAtTheSamePlaceMatchInEitherOrder) {
  DGraphicBlock project(3), received(3);
  project.AddTail(Field(10, 10, "D1", "a"));
  project.AddTail(Field(10, 10, "D2", "b"));
  received.AddTail(Field(10, 10, "D2", "b"));
  received.AddTail(Field(10, 10, "D1", "a"));
  SetVerifyReporting(true);
  EXPECT_TRUE(project.Compare(received));
  EXPECT_TRUE(Lines().empty());

  // A real difference is reported against the first candidate.
  static_cast<TestField*>(received.FindChildByIndex(0))->m_Label.Set("c");
  EXPECT_FALSE(project.Compare(received));
  bool labelLine = false;
  for (const auto& l : Lines())
    if (l.find("Label:[a] != [c]") != std::string::npos) labelLine = true;
  EXPECT_TRUE(labelLine);

  received.AddTail(Field(50, 50));
  // Emptying and restarting the log removes the lines of the comparison above; the expected line
  // then comes from the count of two against three objects.
  ClearVerifyLog();
  StartVerifyLog();
  EXPECT_FALSE(project.Compare(received));
  std::vector<std::string> lines = Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Block 3:Different number of objects in graphic block"),
            lines.end());
}

// Both blocks have the same number and differ in one header signal, so the message must speak of
// the header and name the system block.
TEST_F(VerifyTest, SystemBlockHeaderDifference) {
  DSystemBlock a(990), b(990);
  b.IODisplay().FromString("M3");
  SetVerifyReporting(true);
  EXPECT_FALSE(a.Compare(b));
  bool header = false;
  for (const auto& l : Lines())
    if (l.find("Header information in system block 990") != std::string::npos) header = true;
  EXPECT_TRUE(header);
}

// The pass replaces objects in the list it is walking, which is where an object could be skipped
// or handled twice. Key boxes therefore stand first, last and inside a group, and each carries a
// tag by which the conversion log identifies it.
TEST_F(BlockTest_, RemovalPassesConvertEachObjectOnceAndNeverTouchItAgain) {
  DGraphicBlock block(1);
  // Only for key boxes: the cast to TestKeyBox is not checked.
  auto add = [&](DGrObject* o, const char* tag) {
    static_cast<TestKeyBox*>(o)->m_Tag.Set(tag);
    return o;
  };
  block.AddTail(add(new TestKeyBox, "k1"));
  block.AddTail(Field(0, 0, "D1"));
  auto* group = new DGrGroup(0, 0, 100, 100);
  group->AddMember(add(new TestKeyBox, "k2"));
  group->AddMember(Field(10, 10, "D2"));
  block.AddTail(group);
  block.AddTail(add(new TestKeyBox, "k3"));
  auto* symbol = new TestSymbol;
  symbol->m_Symbol.Set("arrow");
  block.AddTail(symbol);
  terminal.builtIn = {"STAR", "ARROW"};

  terminal.Drop(TestKeyBox::kTypeId);  // the terminal has touch keys instead
  EXPECT_TRUE(block.RemoveUnsupported(false));
  // Emptied after the asking pass, so the entries examined below come only from the pass that
  // really converts.
  ConversionLog().clear();
  block.RemoveUnsupported(true);

  std::vector<std::string> converted;
  for (const auto& entry : ConversionLog())
    if (entry.rfind("43:", 0) == 0) converted.push_back(entry);
  // Three entries in block order, with the group member between the outer two: each box was
  // converted once and none was left out.
  EXPECT_EQ(converted, (std::vector<std::string>{"43:k1", "43:k2", "43:k3"}));
  std::vector<DGrObject*> objects = block.GetExpandedObjects();
  // Three former key boxes, two fields and the symbol make six. The group is not counted, only its
  // members, so the conversion neither lost nor doubled an object.
  ASSERT_EQ(objects.size(), 6u);
  int touchKeys = 0;
  for (DGrObject* o : objects) {
    EXPECT_NE(o->GetTypeId(), TestKeyBox::kTypeId);
    if (auto* key = dynamic_cast<TestTouchKey*>(o)) {
      ++touchKeys;
      EXPECT_EQ(key->m_Tag.Get().back(), '\'');
    }
  }
  EXPECT_EQ(touchKeys, 3);
  // The replacement has to sit in the same record of the group as the old object and know the
  // group as its parent, otherwise the group would still refer to the object that was replaced.
  EXPECT_EQ(group->GetRecord(0)->GetObject()->GetTypeId(), TestTouchKey::kTypeId);
  EXPECT_EQ(group->GetRecord(0)->GetObject()->GetParentGroup(), group);
  // A built-in symbol's name takes the case of a colour terminal.
  EXPECT_EQ(symbol->m_Symbol.Get(), "ARROW");
  // Asking again must find nothing, so the converted objects count as supported and a repeated
  // pass would leave them alone.
  EXPECT_FALSE(block.RemoveUnsupported(false));
}

// The symbol is the only member of the group. Once its type is gone the group has nothing left and
// is removed too, so of two children only the field at 50,50 remains.
TEST_F(BlockTest_, AGroupEmptiedByTheRemovalDisappears) {
  DGraphicBlock block(1);
  auto* group = new DGrGroup(0, 0, 20, 20);
  group->AddMember(new TestSymbol);
  block.AddTail(group);
  block.AddTail(Field(50, 50));
  terminal.Drop(TestSymbol::kTypeId);
  EXPECT_TRUE(block.RemoveUnsupported(true));
  ASSERT_EQ(block.GetChildCount(), 1);
  DContainer::Position pos;
  EXPECT_EQ(block.GetFirstChild(pos)->GetTypeId(), TestField::kTypeId);
}

TEST_F(BlockTest_, ImportDropsStaticTextsWithoutText) {
  // The number of brackets gives the depth: one for the block, two for its children, three for a
  // part of a child. The nested section belongs to the skipped trend and must be skipped with it.
  // Of the four objects in the file, the second text and the numeric remain.
  auto object = ImportText(
      "[GraphicBlock]\nNo=2\n\n[[GrStaticText]]\nText=\nx=1\n\n[[GrStaticText]]\nText=Hello\n\n[[GrAnaNumeric]]\n"
      "Signal=D1\n\n[[GrTrend]]\nx=4\n\n[[[Nested]]]\nA=1\n");
  ASSERT_TRUE(object);
  auto& block = static_cast<DGraphicBlock&>(*object);
  ASSERT_EQ(block.GetChildCount(), 2);  // the trend has no class here: skipped
  EXPECT_EQ(static_cast<TestText*>(block.FindChildByIndex(0))->m_Text.Get(), "Hello");
}

// A child type needs both a codec on the terminal and the block's own consent. 41 and 26 have
// both, while 27 fails for lack of a codec.
TEST_F(BlockTest_, AcceptedChildTypes) {
  DGraphicBlock block;
  EXPECT_TRUE(block.AcceptsChildType(41));
  EXPECT_TRUE(block.AcceptsChildType(26));
  EXPECT_FALSE(block.AcceptsChildType(27));  // no codec on this terminal
  // 38 and 42 are given codecs first, so their refusal below comes from the block's own rule and
  // not from the terminal.
  terminal.Codec(38);
  terminal.Codec(42);
  EXPECT_FALSE(block.AcceptsChildType(38));
  EXPECT_FALSE(block.AcceptsChildType(42));
  EXPECT_FALSE(block.AcceptsChildType(5));
  EXPECT_TRUE(block.IsSupported());
  terminal.Drop(3);
  EXPECT_FALSE(block.IsSupported());
}

// Later children lie on top, so a search starts at the tail and pos remembers where to go on. At
// 6,6 the field from 5,5 to 24,14 comes first, then the one from 0,0 to 19,9, then null.
TEST_F(BlockTest_, SearchesGoFromTheTopObjectDown) {
  DGraphicBlock block(1);
  TestField* bottom = Field(0, 0);
  TestField* middle = Field(5, 5);
  TestField* apart = Field(100, 100);
  block.AddTail(bottom);
  block.AddTail(middle);
  block.AddTail(apart);
  DContainer::Position pos;
  EXPECT_EQ(block.FindTopObjectAtPoint(DPoint(6, 6), pos), middle);
  EXPECT_EQ(block.FindNextObjectAtPoint(DPoint(6, 6), pos), bottom);
  EXPECT_EQ(block.FindNextObjectAtPoint(DPoint(6, 6), pos), nullptr);
  // This search wants objects that touch the rectangle: from x 15 on it cuts through both
  // overlapping fields, while the third is too far down. The search for objects inside a
  // rectangle, below, requires the whole object to lie within it.
  EXPECT_EQ(block.FindTopObjectInRect(DRect(15, 5, 200, 6), pos), middle);
  EXPECT_EQ(block.FindNextObjectInRect(DRect(15, 5, 200, 6), pos), bottom);
  EXPECT_EQ(block.FindTopObjectInsideRect(DRect(0, 0, 30, 30), pos), middle);
  EXPECT_EQ(block.FindNextObjectInsideRect(DRect(0, 0, 30, 30), pos), bottom);
  EXPECT_EQ(block.FindTopObjectInsideRect(DRect(90, 90, 130, 130), pos), apart);
}

// The two queries differ for block 990: it is no ordinary block, yet it counts as outside the
// reserved ones. Block 992 fails both. The answers follow the number set last, even on a graphic
// block.
TEST_F(BlockTest_, ReservedBlockQueries) {
  DGraphicBlock block(5);
  EXPECT_TRUE(block.IsInOrdinaryBlock());
  EXPECT_TRUE(block.IsOutsideReservedBlock());
  block.SetNumber(990);
  EXPECT_FALSE(block.IsInOrdinaryBlock());
  EXPECT_TRUE(block.IsOutsideReservedBlock());
  block.SetNumber(992);
  EXPECT_FALSE(block.IsInOrdinaryBlock());
  EXPECT_FALSE(block.IsOutsideReservedBlock());
}

// Valid means exactly four parts of digits, each at most 255, and nothing around them; even a
// trailing blank is refused. GetIPv4Text returns the property's text and gives the verdict through
// its second argument.
TEST_F(BlockTest_, IPv4Texts) {
  for (const char* good : {"192.168.1.10", "0.0.0.0", "255.255.255.255"}) EXPECT_TRUE(IsIPv4Text(good)) << good;
  for (const char* bad : {"192.168.1", "192.168.1.256", "1.2.3.4.5", "1.2.3.1000", "1..2.3", "a.b.c.d", "1.2.3.4 ",
                          ""})
    EXPECT_FALSE(IsIPv4Text(bad)) << bad;
  StringProperty p(blockprops::kGroupName, "10.0.0.1");
  bool valid = false;
  EXPECT_EQ(GetIPv4Text(p, valid), "10.0.0.1");
  EXPECT_TRUE(valid);
  p.SetText("x");
  GetIPv4Text(p, valid);
  EXPECT_FALSE(valid);
}

TEST_F(BlockTest_, ListingOfAGraphicBlock) {
  terminal.SetKeyRange(1, 16);
  // The range 1 to 4 is what puts F1 to F4 into the listing, although the sample's key field has
  // only size 2.
  terminal.SetKeyFieldRange(1, 4);
  auto block = SampleBlock();
  block->Password().FromString("s3cret");
  auto print = [&](bool compact) {
    return ListingLines([&](PrintContext& ctx, PrintExtent& e, const PrintOptions& o) {
      return block->Print(ctx, e, o);
    }, compact);
  };
  auto has = [](const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  };
  std::vector<std::string> lines = print(true);
  EXPECT_TRUE(has(lines, "Graphblock 3: Main"));
  EXPECT_TRUE(has(lines, "Display signal : D20"));
  EXPECT_TRUE(has(lines, "CURSOR OFF"));
  EXPECT_TRUE(has(lines, "DISABLE MAIN MENU KEY"));
  EXPECT_FALSE(has(lines, "CURSOR AT FIRST MAN OBJ."));
  EXPECT_TRUE(has(lines, "Password :********"));
  EXPECT_FALSE(has(lines, "s3cret"));
  EXPECT_TRUE(has(lines, "F1 F2 F3 F4"));
  EXPECT_TRUE(has(lines, "TYPE COORD SIGNAL NAME PARAMETERS"));
  // Objects from the largest y down.
  size_t grouped = 0, top = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("[100,100] M5") != std::string::npos) grouped = i;
    if (lines[i].find("[ 10, 10] D100") != std::string::npos) top = i;
  }
  EXPECT_GT(grouped, 0u);
  EXPECT_GT(top, grouped);

  lines = print(false);
  EXPECT_TRUE(has(lines, "ANALOG NUMERIC [100,100]"));
  // The sample's top-level symbol is never given a rectangle, so it is listed at 0,0.
  EXPECT_TRUE(has(lines, "STATIC SYMBOL [0,0]"));
}

}  // namespace
}  // namespace blocktest
