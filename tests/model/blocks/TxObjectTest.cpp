// The text-object classes: made by type id and keyword, persistence, copy
// and compare, validation through the class's codec, lengths and layout,
// the rules of single classes, listings and the old-format sections.

#include "TextFixtures.h"

#include <sstream>

#include "../contents/ContentsFixtures.h"
#include "print/PrintExtent.h"
#include "model/blocks/LegacyProjectReader.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Key.h"
#include "model/contents/TextLibrary.h"

namespace blocktest {
namespace {

// Type and keyword are two ways to the same class, and the tests check that they agree.
struct ClassRow {
  int type;
  const char* keyword;
  bool requiresSignal;  // an empty signal fails the report-all check
};

// The dynamic classes.
constexpr ClassRow kFields[] = {
    {56, "TxAnaNumeric", true}, {57, "TxAnaBar", true}, {58, "TxDateTime", false},    {59, "TxDigText", true},
    {61, "TxJump", false},      {62, "TxMultipleChoice", true}, {65, "TxText", true}, {96, "TxLibText", true},
};

// Every property of the class's own level gets a value of its kind.
void FillSample(DBase& object) {
  PropertyWalker walker = object.GetPropertyWalker(0);
  PropertyWalkerEntry e;
  // The entry is reset with Init before each further step, so nothing of the previous property is
  // carried over.
  for (int i = 0; walker(&object, i, e); ++i, e.Init()) {
    Property& p = *e.property;
    if (p.IsKind(kKindIO))
      p.FromString("D10" + std::to_string(i % 10));
    else if (p.IsKind(kKindBool))
      p.FromString("TRUE");
    else if (p.IsKind(kKindDouble))
      p.FromString("2.5");
    else if (p.IsKind(kKindEnum))
      p.FromString(p.GetChoiceText(p.GetChoiceCount() - 1));
    else if (p.IsKind(kKindString))
      p.FromString("T" + std::to_string(i));
    else
      p.FromString(std::to_string(3 + i));
  }
  // The position is not part of the class's own level, so the walk above does not reach it and it
  // is set by hand.
  static_cast<DTxObject&>(object).Row().Set(2);
  static_cast<DTxObject&>(object).Col().Set(3);
}

// Finds the text anywhere inside a message. Without a log the answer is false.
bool LogMentions(const std::string& text) {
  VerifyLog* log = GetVerifyLog();
  for (int i = 0; log && i < log->GetCount(); ++i) {
    std::string object, message;
    DBase* o = nullptr;
    log->GetAt(i, object, message, o);
    if (message.find(text) != std::string::npos) return true;
  }
  return false;
}

class TxObjectTest : public TextTest {
 protected:
  // The factory returns a new object, which the smart pointer takes over.
  std::unique_ptr<DBase> Make(int type) { return std::unique_ptr<DBase>(TypeTableFindFactory(type)); }
  // Runs one old-format section through the class's reader and keeps the handle and the section
  // that follows for the test. The first ReadLine puts the reader on the first line, as ReadLegacy
  // expects. A class without an old-format reader gives null after a recorded failure, since the
  // fatal assertions cannot be used in a function that returns a value.
  std::unique_ptr<DTxObject> Read(const std::string& text, int type) {
    std::istringstream in(text);
    LegacyProjectReader reader(in);
    reader.ReadLine();
    std::unique_ptr<DBase> made = Make(type);
    auto* legacy = dynamic_cast<LegacyTextField*>(made.get());
    EXPECT_TRUE(legacy) << type;
    if (!legacy) return nullptr;
    handle = 0;
    legacy->ReadLegacy(reader, handle);
    // The name is copied because reader and stream end with this function.
    nextSection = std::string(reader.GetSection());
    return std::unique_ptr<DTxObject>(static_cast<DTxObject*>(made.release()));
  }
  int handle = 0;
  std::string nextSection;
};

TEST_F(TxObjectTest, EveryClassRoundTripsCopiesAndCompares) {
  // All three signals of the multiple choice stay.
  terminal.Codec(62).inactive["SecurityLevel"] = true;
  for (const ClassRow& row : kFields) {
    SCOPED_TRACE(row.keyword);
    ASSERT_EQ(TypeTableFindTypeId(row.keyword), row.type);
    std::unique_ptr<DBase> object = Make(row.type);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetTypeId(), row.type);
    FillSample(*object);
    // This text is the yardstick for the archive, the text file and the copy: each has to export
    // exactly the same.
    const std::string text = ExportText(*object);

    auto loaded = ArchiveRoundTrip(*object);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->Compare(*object));
    EXPECT_EQ(ExportText(*loaded), text);

    auto imported = ImportText(text);
    ASSERT_TRUE(imported);
    EXPECT_EQ(ExportText(*imported), text);
    EXPECT_TRUE(imported->Compare(*object));

    std::unique_ptr<DBase> copy(object->CreateSameType());
    copy->CopyFrom(*object);
    EXPECT_EQ(ExportText(*copy), text);

    // One property changed differs, and verify reporting names it.
    PropertyWalkerEntry e;
    // Looks for the first active property; an inactive one would be no fair test, as the terminal
    // does not use it. The walk ends without a property if there is none, which the assertion
    // below catches.
    for (int i = 0; copy->GetPropertyWalker(0)(copy.get(), i, e) && !e.property->IsActive(); ++i) e.Init();
    ASSERT_TRUE(e.property && e.property->IsActive());
    // The sample addresses start with D10, so M7 is sure to differ from them.
    e.property->FromString(e.property->IsKind(kKindIO) ? "M7" : "9");
    StartVerifyLog();
    SetVerifyReporting(true);
    EXPECT_FALSE(copy->Compare(*object));
    EXPECT_TRUE(LogMentions(e.property->GetKey()));
    // Reporting goes off again so that the comparisons of the next class, which are expected to
    // succeed, run without it.
    SetVerifyReporting(false);
  }
}

TEST_F(TxObjectTest, ObjectsOfDifferentClassesDifferWithoutTheirClassLevels) {
  StartVerifyLog();
  SetVerifyReporting(true);
  // Each class is compared with its neighbour in the table, and the modulo pairs the last one with
  // the first.
  for (size_t i = 0; i < std::size(kFields); ++i) {
    auto a = Make(kFields[i].type);
    auto b = Make(kFields[(i + 1) % std::size(kFields)].type);
    FillSample(*a);
    EXPECT_FALSE(a->Compare(*b)) << kFields[i].keyword;
  }
  EXPECT_FALSE(LogMentions(":["));
  DTxStaticChar c('x');
  DTxStaticString s("x", 0, 0);
  // Both hold just "x", so the class alone makes them differ, whichever side asks.
  EXPECT_FALSE(c.Compare(s));
  EXPECT_FALSE(s.Compare(c));
}

TEST_F(TxObjectTest, ValidationGoesThroughTheCodecAndRequiresTheSignal) {
  for (const ClassRow& row : kFields) {
    SCOPED_TRACE(row.keyword);
    auto object = Make(row.type);
    EXPECT_TRUE(object->IsSupported());
    EXPECT_TRUE(object->Validate(nullptr));
    SetErrorReporting(true);
    // The same empty object passed a moment ago with reporting off: a lacking signal counts only
    // in report-all mode, and only for the classes marked in the table.
    EXPECT_EQ(object->Validate(nullptr), !row.requiresSignal);
    if (row.requiresSignal) {
      EXPECT_NE(GetErrorList()->back().text.find("The object is not connected to an IO"), std::string::npos);
    }
    SetErrorReporting(false);
    // A non-zero code from the codec fails the object, and its text can then be fetched: 1031
    // gives "Illegal color".
    terminal.Codec(row.type).validate = [](DBase&, Property**) { return 1031; };
    EXPECT_FALSE(object->Validate(nullptr));
    EXPECT_EQ(ErrorTextCopy(), "Illegal color");
    terminal.Drop(row.type);
    EXPECT_FALSE(object->IsSupported());
    EXPECT_FALSE(object->Validate(nullptr));
    // Asking for the codec after Drop creates a new one without the failing rule. The multiple
    // choice checked below relies on that.
    terminal.Codec(row.type);
  }
  // The multiple choice needs a signal only when all three are empty.
  DTxMultipleChoice choice;
  terminal.Codec(62).inactive["SecurityLevel"] = true;
  // Only the last of the three signals is filled, which is enough. The security level had to be
  // inactive, because with it the class keeps just the first signal.
  choice.m_IO[2].FromString("M1");
  SetErrorReporting(true);
  EXPECT_TRUE(choice.Validate(nullptr));
  SetErrorReporting(false);
}

TEST_F(TxObjectTest, PropertiesAskTheClassesCodec) {
  DTxDigText text;
  TestCodec& codec = terminal.Codec(59);
  codec.maxText["TextOn"] = 7;
  codec.checks["TextOn"] = [](const Property& p) { return p.ToString().size() > 7 ? 1013 : 0; };
  EXPECT_EQ(text.m_TextOn.GetMaxLength(), 7u);
  // "Running" has exactly the 7 characters allowed. The longer text is refused and leaves the old
  // value in place.
  EXPECT_TRUE(SetTextChecked(text.m_TextOn, "Running"));
  EXPECT_FALSE(SetTextChecked(text.m_TextOn, "Too long a text"));
  EXPECT_EQ(text.m_TextOn.Get(), "Running");
  codec.inactive["Man"] = true;
  EXPECT_FALSE(text.m_Man.IsActive());
  // An inactive property is left out of the text file altogether.
  EXPECT_EQ(ExportText(text).find("Man="), std::string::npos);
  // The security level is the codec's to use and the security rules' to check.
  terminal.securityRules->checks["SecurityLevel"] = [](const Property& p) { return p.ToString() == "9" ? 1004 : 0; };
  EXPECT_TRUE(text.m_SecurityLevel.IsActive());
  EXPECT_TRUE(SetTextChecked(text.m_SecurityLevel, "3"));
  // The refusal comes from the security rules, not from codec 59, which has no check for this
  // property.
  EXPECT_FALSE(SetTextChecked(text.m_SecurityLevel, "9"));
  // Doubles keep their own range before the codec's check.
  DTxAnaNumeric numeric;
  EXPECT_TRUE(SetTextChecked(numeric.m_MinValue, "-1E300"));
  EXPECT_FALSE(SetTextChecked(numeric.m_MinValue, "-1.8E300"));
  EXPECT_EQ(numeric.m_MinValue.Get(), -1e300);
  // Construction and Reset take the codec's defaults; a terminal without the
  // codec leaves the constructor's values.
  terminal.Codec(65).defaults = [](DBase& o) { static_cast<DTxText&>(o).m_Positions.Set(12); };
  DTxText field;
  EXPECT_EQ(field.m_Positions.Get(), 12u);
  field.m_Positions.Set(3);
  // Reset replaces the 3 with the codec's 12, the same value the constructor took.
  field.Reset();
  EXPECT_EQ(field.m_Positions.Get(), 12u);
  terminal.Drop(65);
  EXPECT_EQ(DTxText().m_Positions.Get(), 0u);
  EXPECT_FALSE(DTxText().m_IO.IsActive());
}

TEST_F(TxObjectTest, LengthsAndCells) {
  DTextBlock& wide = MakeBlock(40);
  DTextBlock& free = MakeBlock(0);
  for (DTextBlock* block : {&wide, &free}) {
    auto* field = new DTxText;
    field->m_Positions.Set(5);
    field->Row().Set(0);
    field->Col().Set(38);
    block->AddTail(field);
  }
  auto* inWide = wide.GetObjectAt(0, 38);
  auto* inFree = free.GetObjectAt(0, 38);
  ASSERT_TRUE(inWide && inFree);
  // Five cells from 0,38 are 0,38, 0,39 and 1,0 to 1,2. The end is the cell behind the last one,
  // so it is 1,3, which no longer belongs to the field.
  EXPECT_EQ(inWide->GetEndRow(), 1u);
  EXPECT_EQ(inWide->GetEndCol(), 3u);
  EXPECT_TRUE(inWide->IsAtOrBetween(1, 2));
  EXPECT_TRUE(inWide->IsAfter(1, 3));
  // Free-running rows do not wrap, so the end stays on row 0 at 38 + 5 = 43.
  EXPECT_EQ(inFree->GetEndRow(), 0u);
  EXPECT_EQ(inFree->GetEndCol(), 43u);

  auto* digital = new DTxDigText(2, 4);
  wide.AddTail(digital);
  // Display names count from 1: cell 2,4 is shown as [3,5].
  EXPECT_EQ(digital->GetDisplayName(), "Block 7: Digital text, [3,5]");
  EXPECT_EQ(digital->GetLength(), 1u);
  digital->m_TextOn.Set("Run");
  digital->m_TextOff.Set("Stopped");
  // The field must hold either text, so the longer one counts: "Stopped" with 7 against "Run" with
  // 3. With both empty the length is 1.
  EXPECT_EQ(digital->GetLength(), 7u);

  DTxMultipleChoice choice;
  EXPECT_EQ(choice.GetLength(), 1u);
  choice.m_Text[0].Set("abc");
  choice.m_Text[3].Set("123456789");
  choice.m_Text[7].Set("abcde");
  // The longest of the choices decides, here the nine characters of choice 3, wherever it stands
  // among the others.
  EXPECT_EQ(choice.GetLength(), 9u);

  DTxText text;
  EXPECT_EQ(text.GetLength(), 1u);
  // A numeric or bar field of no positions covers no cell and draws nothing.
  DTxAnaNumeric numeric;
  DTxAnaBar bar;
  for (DTxObject* empty : std::initializer_list<DTxObject*>{&numeric, &bar}) {
    EXPECT_EQ(empty->GetLength(), 0u);
    // The string starts out filled to show that GetCharacters empties it even when it has nothing
    // to add.
    std::string chars = "x";
    EXPECT_EQ(empty->GetCharacters(chars), 0u);
    EXPECT_EQ(chars, "");
    EXPECT_FALSE(empty->IsAtOrBetween(0, 0));
  }
  numeric.m_Positions.Set(6);
  std::string chars;
  EXPECT_EQ(numeric.GetCharacters(chars), 6u);
  EXPECT_EQ(chars, "#-----");
}

TEST_F(TxObjectTest, TheDateAndTimeFollowTheClockFormats) {
  dateFormat = "YYYY-MM-DD";
  timeFormat = "HH:MM";
  DTextBlock& block = MakeBlock(40);
  auto* clock = new DTxDateTime;
  clock->m_Date.Set(true);
  clock->NotifyUpdate();
  EXPECT_EQ(clock->GetLength(), 10u);
  clock->m_Weekday.Set(true);
  clock->m_Time.Set(true);
  clock->NotifyUpdate();
  // Weekday 2, date 10 and time 5 make 17, and joining the three parts adds 2 more. The date
  // alone, above, had no such addition.
  EXPECT_EQ(clock->GetLength(), 2u + 10 + 5 + 2);
  block.AddTail(clock);
  dateFormat = "DD.MM.YY";
  // Changing the format does nothing to objects that exist already; they read it again when the
  // block notifies them. The date shrinks from 10 to 8, so the length goes from 19 to 17.
  block.NotifyObjects();
  EXPECT_EQ(clock->GetLength(), 2u + 8 + 5 + 2);
  // A copy and a load compute it again.
  DTxDateTime copy;
  copy.CopyFrom(*clock);
  EXPECT_EQ(copy.GetLength(), 17u);
  EXPECT_EQ(ArchiveRoundTrip(copy)->GetLength(), 17u);
  hasClock = false;
  block.NotifyObjects();
  // Without a clock setup the field has no length, although its parts are still switched on.
  EXPECT_EQ(clock->GetLength(), 0u);
}

// A project whose message library the library texts read.
struct LibraryProject : contentstest::FakeProject {
  // The library text looks up its table through the project, so this override is what makes the
  // test's library visible to it.
  DTextLibrary* GetTextLibrary() override { return library; }
  DTextLibrary* library = nullptr;
};

TEST_F(TxObjectTest, ALibraryTextIsAsLongAsItsTableOrItsPositions) {
  LibraryProject project;
  auto* library = project.Own(new DTextLibrary);
  project.library = library;
  auto* blocks = project.Own(new DBlockContainer);
  project.blocks = blocks;
  // The project has to be in the context before NotifyUpdate runs, because the length is taken
  // from the library at that moment.
  context.SetProject(project.Handle());
  DTextLibraryTable table;
  table.m_No.Set(4);
  DTextLibraryText text;
  text.m_No.Set(1);
  text.m_Text.Set(std::string(24, 'x'));
  table.GetOrAddText(text);
  library->GetOrAddTable(table);

  DTxLibText field;
  field.m_No.Set(4);
  field.NotifyUpdate();
  // No positions are set, so the text of 24 characters in table 4 gives the length.
  EXPECT_EQ(field.GetLength(), 24u);
  field.m_Positions.Set(8);
  field.NotifyUpdate();
  // Positions that are set win over the table: 8, although the text has 24.
  EXPECT_EQ(field.GetLength(), 8u);
  field.m_Positions.Set(0);
  field.m_No.Set(5);
  field.NotifyUpdate();
  // Table 5 does not exist and no positions are set, so the length falls back to 1.
  EXPECT_EQ(field.GetLength(), 1u);
  // The project is a local of this test, so the context must let go of it before it is destroyed.
  context.SetProject(nullptr);
}

TEST_F(TxObjectTest, TheMultipleChoiceKeepsOneSignalWhereTheCodecUsesTheSecurityLevel) {
  // Fills the signals with M1, M2 and M3. It is called again before later steps because the rule
  // clears the second and third in the object itself.
  auto three = [](DTxMultipleChoice& c) {
    for (int i = 0; i < 3; ++i) c.m_IO[i].FromString("M" + std::to_string(i + 1));
  };
  DTxMultipleChoice choice;
  three(choice);
  EXPECT_TRUE(choice.IsSingleSignal());
  auto loaded = ArchiveRoundTrip(choice);
  EXPECT_EQ(loaded->m_IO[0].ToString(), "M1");
  EXPECT_EQ(loaded->m_IO[1].ToString(), "");
  EXPECT_EQ(loaded->m_IO[2].ToString(), "");
  EXPECT_EQ(choice.m_IO[1].ToString(), "");  // storing applies the rule too

  // The rule holds on each way in: the archive above, the text file here, then the terminal
  // conversion and the old format. Only the first signal survives each time.
  auto imported = ImportText("[TxMultipleChoice]\nIO_0=M1\nIO_1=M2\nIO_2=M3\n");
  EXPECT_EQ(static_cast<DTxMultipleChoice&>(*imported).m_IO[1].ToString(), "");
  three(choice);
  choice.RemoveUnsupported(true);
  EXPECT_EQ(choice.m_IO[2].ToString(), "");
  auto read = Read("[[Choice]]\nFirstIO=M1\nSecondIO=M2\nThirdIO=M3\n", 62);
  EXPECT_EQ(static_cast<DTxMultipleChoice&>(*read).m_IO[1].ToString(), "");

  // Without the security level all three signals stay; the text file lists
  // the choices in pairs.
  terminal.Codec(62).inactive["SecurityLevel"] = true;
  three(choice);
  choice.m_Text[1].Set("B");
  choice.m_Man[1].Set(true);
  auto kept = ArchiveRoundTrip(choice);
  EXPECT_EQ(kept->m_IO[2].ToString(), "M3");
  std::string text = ExportText(choice);
  EXPECT_EQ(text.find("SecurityLevel="), std::string::npos);
  size_t io2 = text.find("IO_2=M3"), text0 = text.find("Text_0="), man0 = text.find("Man_0=FALSE"),
         text1 = text.find("Text_1=B"), man1 = text.find("Man_1=TRUE"), man7 = text.find("Man_7=");
  // npos is the largest possible value. Once Man_7 is known to be found, the chain of strict
  // comparisons below also proves that the entries before it were found.
  ASSERT_NE(man7, std::string::npos);
  EXPECT_LT(text.find("IO_0=M1"), io2);
  EXPECT_LT(io2, text0);
  EXPECT_LT(text0, man0);
  EXPECT_LT(man0, text1);
  EXPECT_LT(text1, man1);
  EXPECT_LT(man1, man7);
}

TEST_F(TxObjectTest, AlarmOrderOfDigitalTextsAndNumerics) {
  DTxDigText a, b;
  for (DTxDigText* t : {&a, &b}) {
    t->m_IO.FromString("M5");
    t->m_TextOn.Set("Open");
  }
  // "Open" and "Opeo" differ in the last letter, and n comes before o.
  b.m_TextOn.Set("Opeo");
  EXPECT_TRUE(a.IsLess(b));
  EXPECT_FALSE(b.IsLess(a));
  EXPECT_TRUE(b.IsGreaterThan(a));
  b.m_TextOn.Set("Open");
  // With signal and texts equal the next difference decides: false sorts before true.
  b.m_Man.Set(true);
  EXPECT_TRUE(a.IsLessThan(b));
  EXPECT_FALSE(a.IsGreater(b));
  b.m_Man.Set(false);
  // Equal objects are neither less nor greater, as a sort needs.
  EXPECT_FALSE(a.IsLess(b));
  EXPECT_FALSE(a.IsGreater(b));
  a.m_IO.FromString("M4");
  EXPECT_TRUE(a.IsLess(b));

  DTxAnaNumeric x, y;
  for (DTxAnaNumeric* n : {&x, &y}) {
    n->m_IO.FromString("D10");
    n->m_Positions.Set(5);
    n->m_MaxValue.Set(100);
  }
  y.m_MinValue.Set(-1);
  y.m_MaxValue.Set(50);
  EXPECT_TRUE(y.IsLess(x));
  y.m_MinValue.Set(0);
  y.m_MaxValue.Set(100);
  // The limits are equal again, so the security level decides, with the unset one first.
  y.m_SecurityLevel.Set(2);
  EXPECT_TRUE(x.IsLess(y));
  EXPECT_TRUE(y.IsGreaterThan(x));
  // An object of another class is never less, so the comparison does not read fields the other
  // lacks.
  EXPECT_FALSE(x.IsLessThan(DTxDigText()));
}

// The alarm codec as far as a message with fields needs it.
struct AlarmCodec : TestCodec, DAlarmCodecRules {
  using TestCodec::TestCodec;
  // The message's length; the block codec's text lengths by property stay.
  using TestCodec::GetMaxTextLength;
  int GetMaxTextLength() const override { return 40; }
  bool AcceptsDynamicField(int) const override { return true; }
  int GetNumberFieldLimit() const override { return 3; }
};

TEST_F(TxObjectTest, AlarmMessagesHoldTheseClassesAndOrderByTheirFields) {
  // The codec goes in under type 6 before the first alarm is made, since objects take their
  // codec's defaults on construction.
  terminal.codecs[6] = std::make_unique<AlarmCodec>(terminal);
  // The message of an old file's alarm is a static string.
  std::istringstream in("[Alarm]\nIO=M1\nText=Tank full\n");
  LegacyProjectReader reader(in);
  reader.ReadLine();
  DAlarm read;
  ASSERT_TRUE(read.ReadLegacy(reader));
  auto* string = dynamic_cast<DTxStaticString*>(read.ObjectAt(0));
  ASSERT_TRUE(string);
  EXPECT_EQ(string->GetText(), "Tank full");
  // Alarm strings break lines with a newline, where the strings of a text block use a carriage
  // return.
  EXPECT_EQ(string->GetLineEndChar(), '\n');

  DAlarm a, b;
  for (DAlarm* alarm : {&a, &b}) {
    alarm->IOActive().FromString("M2");
    alarm->Text().Set("#");
    auto* field = new DTxDigText(0, 0);
    field->m_IO.FromString("M9");
    // The two alarms agree in everything but this text, so the order can only come from the field
    // inside the message.
    field->m_TextOn.Set(alarm == &a ? "A" : "B");
    ASSERT_TRUE(alarm->InsertObject(field));
  }
  EXPECT_TRUE(a.IsLess(b));
  EXPECT_FALSE(b.IsLess(a));
  EXPECT_TRUE(b.IsGreater(a));
}

std::vector<std::tuple<int, int, int>>& Links() {
  // The link adder is a lambda without captures, so it needs a place outside the test to record
  // to. The list outlives the test, which is why it is cleared before use.
  static std::vector<std::tuple<int, int, int>> links;
  return links;
}

TEST_F(TxObjectTest, AJumpReportsItsLinkAlsoToAMissingBlock) {
  contentstest::FakeProject project;
  auto* blocks = project.Own(new DBlockContainer);
  project.blocks = blocks;
  context.SetProject(project.Handle());
  Links().clear();
  SetBlockLinkAdder([](BlockDiagramLayout&, int source, int target, int kind, DBase*) {
    Links().emplace_back(source, target, kind);
  });
  DTextBlock& block = MakeBlock(40, 12);
  auto* jump = new DTxJump(0, 0);
  // No block 345 is in the container. The link from 12 to 345 is still recorded, while the call
  // returns false and the target has no name.
  jump->m_BlockNo.Set(345);
  block.AddTail(jump);
  alignas(std::max_align_t) char layout[64];
  EXPECT_FALSE(jump->ReportBlockLinks(*reinterpret_cast<BlockDiagramLayout*>(layout)));
  EXPECT_EQ(Links(), (std::vector<std::tuple<int, int, int>>{{12, 345, 1}}));
  EXPECT_EQ(jump->GetTargetName(), "");
  // Both settings are global to the model, so they are taken back before the project goes out of
  // scope.
  SetBlockLinkAdder(nullptr);
  context.SetProject(nullptr);
}

TEST_F(TxObjectTest, OldFormatSections) {
  auto digital = Read("[[Digital]]\nHandle=12\nIO=D100\nOnText=Run\nOffText=Stop\nMan=1\nIOIndex=3\nOther=x\n[[Text]]\n", 59);
  auto& d = static_cast<DTxDigText&>(*digital);
  EXPECT_EQ(handle, 12);
  EXPECT_EQ(d.m_TextOn.Get(), "Run");
  EXPECT_EQ(d.m_TextOff.Get(), "Stop");
  EXPECT_TRUE(d.m_Man.Get());
  // IO and IOIndex are two lines in the old format and come together in one address: D100 and 3
  // give D100I3.
  EXPECT_EQ(d.m_IO.ToString(), "D100I3");
  // The unknown key "Other" is passed over, and reading stops at the next section header, which is
  // left for the caller.
  EXPECT_EQ(nextSection, "Text");

  // The input begins with an empty line, so the reader has to get past it to the section header.
  auto text = Read("\n[[String]]\nHandle=3\nIO=D20\nPositions=12\n", 65);
  EXPECT_EQ(handle, 3);
  EXPECT_EQ(static_cast<DTxText&>(*text).m_Positions.Get(), 12u);

  auto numeric = Read("[[Analog]]\nHandle=4\nIO=D1\nPositions=6\nDecimals=2\nMinValue=-5.5\nMaxValue=99\nOffset=1\n"
                      "Gain=0.5\nMan=0\n",
                      56);
  auto& n = static_cast<DTxAnaNumeric&>(*numeric);
  EXPECT_EQ(n.m_Positions.Get(), 6u);
  EXPECT_EQ(n.m_Decimals.Get(), 2u);
  EXPECT_DOUBLE_EQ(n.m_MinValue.Get(), -5.5);
  EXPECT_DOUBLE_EQ(n.m_Gain.Get(), 0.5);
  // At the end of the input there is no next section, so the name is empty.
  EXPECT_TRUE(nextSection.empty());

  for (auto [value, direction] : {std::pair{"0", DTxAnaBar::kRight}, std::pair{"1", DTxAnaBar::kLeft}}) {
    auto bar = Read(std::string("[[Bar graph]]\nHandle=5\nDirection=") + value + "\n", 57);
    EXPECT_EQ(static_cast<DTxAnaBar&>(*bar).m_Direction.GetValue(), direction) << value;
    EXPECT_EQ(static_cast<DTxAnaBar&>(*bar).m_Direction.ToString(), direction == DTxAnaBar::kRight ? "Right" : "Left");
  }

  auto jump = Read("[[Jump]]\nHandle=6\nBlockNo=44\nBlockName=Main\n", 61);
  EXPECT_EQ(static_cast<DTxJump&>(*jump).m_BlockNo.Get(), 44u);

  auto clock = Read("[[Date/Time]]\nHandle=7\nWeekDay=1\nDate=0\nTime=1\nMan=1\n", 58);
  auto& c = static_cast<DTxDateTime&>(*clock);
  EXPECT_TRUE(c.m_Weekday.Get());
  EXPECT_FALSE(c.m_Date.Get());
  EXPECT_TRUE(c.m_Time.Get());

  // The security level must be inactive before the read, or the third signal would be cleared.
  terminal.Codec(62).inactive["SecurityLevel"] = true;
  auto choice = Read("[[Choice]]\nHandle=8\nFirstIO=M1\nThirdIO=M3\nText2=Two\nMan8=1\nSecondIOIndex=2\n", 62);
  auto& m = static_cast<DTxMultipleChoice&>(*choice);
  EXPECT_EQ(m.m_IO[2].ToString(), "M3");
  // The keys count from 1 and the arrays from 0: Text2 goes to index 1 and Man8 to index 7.
  EXPECT_EQ(m.m_Text[1].Get(), "Two");
  EXPECT_TRUE(m.m_Man[7].Get());
  EXPECT_EQ(handle, 8);
}

// A terminal that reads an older application number: the number shifted by
// four is the second numeric part, the low bits the data register.
struct AppNumberTerminal : TestTerminal {
  // The low four bits are the register, the rest the index. 37 is 2 * 16 + 5 and gives D5I2; 19 is
  // 1 * 16 + 3 and gives D3I1.
  bool DecodeIOAppWord(IOProperty& address, int word) const override {
    address.FromString("D" + std::to_string(word & 0xF) + "I" + std::to_string(word >> 4));
    return true;
  }
};

TEST_F(TxObjectTest, TheApplicationNumberGoesThroughTheTerminal) {
  AppNumberTerminal app;
  // This is a terminal of its own, without the codecs SetUp registered on the fixture's, so the
  // two classes read here need theirs.
  for (int type : {56, 57}) app.Codec(type);
  context.SetTerminal(&app);
  auto numeric = Read("[[Analog]]\nHandle=1\nIOApp=37\n", 56);
  EXPECT_EQ(static_cast<DTxAnaNumeric&>(*numeric).m_IO.ToString(), "D5I2");
  auto bar = Read("[[Bar graph]]\nHandle=1\nIOApp=19\n", 57);
  EXPECT_EQ(static_cast<DTxAnaBar&>(*bar).m_IO.ToString(), "D3I1");
  // The fixture's terminal goes back into the context because app ends with this test.
  context.SetTerminal(&terminal);
}

TEST_F(TxObjectTest, EditRunsTheLauncherAndRecomputesTheLength) {
  // The launcher captures nothing, so the counter is static. It is set to 0 separately because a
  // static keeps its value if the test runs again in the same process.
  static int shown = 0;
  shown = 0;
  RegisterObjectDialogLauncher(58, [](DBase& object, int) {
    ++shown;
    static_cast<DTxDateTime&>(object).m_Date.Set(true);
    return 2;
  });
  DTxDateTime clock;
  EXPECT_EQ(clock.Edit(0), 2);
  EXPECT_EQ(shown, 1);
  // The launcher only switched the date on; the 8 cells of YY-MM-DD show that Edit itself worked
  // out the length afterwards.
  EXPECT_EQ(clock.GetLength(), 8u);
  // Registering null removes the launcher. Edit then returns 0, as it does for a class that never
  // had one.
  RegisterObjectDialogLauncher(58, nullptr);
  EXPECT_EQ(clock.Edit(0), 0);
  EXPECT_EQ(DTxStaticChar().Edit(0), 0);
}

TEST_F(TxObjectTest, BothListingForms) {
  DTextBlock& block = MakeBlock(40, 3);
  auto* digital = new DTxDigText(2, 4);
  digital->m_IO.FromString("M7");
  digital->m_TextOff.Set("Stop");
  // The shorter text is "on", so "Stop" sets the length to 4, and the listing draws "#---".
  digital->m_TextOn.Set("on");
  digital->m_Man.Set(true);
  block.AddTail(digital);
  auto* numeric = new DTxAnaNumeric(3, 0);
  numeric->m_IO.FromString("D5");
  numeric->m_Positions.Set(6);
  numeric->m_Decimals.Set(1);
  numeric->m_Offset.Set(10);
  numeric->m_Gain.Set(2);
  block.AddTail(numeric);
  auto* jump = new DTxJump(5, 0);
  jump->m_BlockNo.Set(44);
  block.AddTail(jump);
  auto* clock = new DTxDateTime;
  clock->m_Date.Set(true);
  clock->Row().Set(6);
  block.AddTail(clock);
  auto* bar = new DTxAnaBar;
  bar->m_Positions.Set(3);
  bar->Row().Set(8);
  bar->m_MinValue.Set(-5);
  block.AddTail(bar);
  auto* text = new DTxText;
  text->Row().Set(9);
  text->m_Man.Set(true);
  block.AddTail(text);
  auto* choice = new DTxMultipleChoice;
  choice->Row().Set(10);
  choice->m_IO[0].FromString("D9");
  choice->m_Text[2].Set("Two");
  block.AddTail(choice);
  auto* library = new DTxLibText;
  library->Row().Set(11);
  library->m_No.Set(6);
  block.AddTail(library);
  // Wraps the block's Print so that the same call can be listed in both forms: true gives the
  // compact one, false the detailed one.
  auto print = [&](PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
    return block.Print(ctx, extent, options);
  };
  auto joined = [](const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
  };
  // The rows of the block, then its objects in the table's columns.
  std::string compact = joined(ListingLines(print, true));
  // Listed rows and columns count from 1, so the object at 2,4 stands on row 3 and at [ 3, 5]. In
  // the numeric's columns, "6,1" is positions and decimals, and "10+2" is offset and gain.
  for (const char* expected : {"Textblock 3:", "3| #---", "4|#-----", "6|#", "PARAMETERS", "DIGITAL TEXT [ 3, 5] M7 0[",
                               "1MAN", "ANA NUMERIC [ 4, 1] D5 6,1 0", "10+2", "JUMP [ 6, 1] ->44",
                               "DATE AND TIME [ 7, 1] Date", "BARGRAPH [ 9, 1]", "TEXT [ 10, 1]",
                               "MULTIPLE [ 11, 1] D9", "2 Two", "MESSAGE [ 12, 1]"})
    EXPECT_NE(compact.find(expected), std::string::npos) << expected << "\n" << compact;
  std::string detailed = joined(ListingLines(print, false));
  // The detailed form gives each value a line with its label. The bar's direction was never set,
  // so "Left" is what a new bar starts with.
  for (const char* expected : {"DIGITAL TEXT [3,5]", "Digital signal : M7", "Text 0 :Stop", "Text 1 :on",
                               "Manoeuverable :YES", "ANALOG NUMERIC [4,1]", "Decimals :1", "Gain :2", "JUMP [6,1]",
                               "Jump-> :44", "DATE AND TIME [7,1]", "Date :YES", "Time :NO", "BARGRAPH [9,1]",
                               "Direction :Left", "Minimum value :-5", "TEXT [10,1]", "MULTIPLE CHOICE [11,1]",
                               "Multiple choice : D9", "Multiple choice 2 :Two", "MESSAGE [12,1]",
                               "Library number :6"})
    EXPECT_NE(detailed.find(expected), std::string::npos) << expected << "\n" << detailed;
  // The heading of the parameter table belongs to the compact form alone.
  EXPECT_EQ(detailed.find("PARAMETERS"), std::string::npos);
}

}  // namespace
}  // namespace blocktest
