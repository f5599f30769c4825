// What the digital objects, the text fields and the terminal panels do
// beyond the class test: sizes from their texts, the digital fill's point,
// the walkers that files depend on, the numeric table's cells, the series of
// static texts, the message text's library and the panels' defaults.

#include "../contents/ContentsFixtures.h"
#include "GrInstrumentFakes.h"
#include "GrPictureFakes.h"
#include "model/blocks/graphic/DigitalObjects.h"
#include "model/blocks/graphic/StaticTexts.h"
#include "model/contents/TextLibrary.h"
#include "model/core/ErrorText.h"
#include "terminal/models/ModelClasses.h"

namespace grclass {
namespace {

// Checks digital fills and texts, choices, numeric tables, static and message texts, jumps and the
// two terminal panels against fake codecs. The fixture gives each type a codec, and a test then
// changes that codec's defaults, limits or checks, or drops it. Defaults are applied while an
// object is constructed, so they have to be set before it, whereas limits and support are looked
// up at each call and change for objects that already exist. Sizes follow from character counts,
// and the file order is checked by exporting and importing text.
class GrTextFieldTest : public GrClassFixture {
 protected:
  void SetUp() override {
    GrClassFixture::SetUp();
    for (int type : {DGrDigFill::kTypeId, DGrDigText::kTypeId, DGrMultipleChoice::kTypeId, DGrJump::kTypeId,
                     DGrStaticText::kTypeId, DGrLibText::kTypeId, DGrSysMonitor::kTypeId})
      InstallCodec(type, MakeCodec<>(terminal));
    InstallCodec(DGrNumericTable::kTypeId, MakeCodec<TableCodec>(terminal));
    InstallCodec(DGrTCPIPCmdPrompt::kTypeId, MakeCodec<PromptCodec>(terminal));
  }
  // Tests install pointers to their own local projects, so these are cleared before the base class
  // tears down. Doing it here also covers a test that an ASSERT ended early.
  void TearDown() override {
    blocktest::InstallTestProject(nullptr);
    context.SetProject(nullptr);
    GrClassFixture::TearDown();
  }
  // The parameters of an object's table row.
  template <class T>
  GrTableTexts TableTexts(T& object) {
    // GetTableTexts needs a print context, which only a listing run supplies. The callback fills
    // the captured texts during that run, and the listing's lines themselves are dropped.
    GrTableTexts texts;
    blocktest::ListingLines(
        [&](PrintContext& ctx, PrintExtent&, const PrintOptions&) {
          object.GetTableTexts(ctx, texts);
          return true;
        },
        true);
    return texts;
  }
};

TEST_F(GrTextFieldTest, ADigitalFillIsAPointInTheProjectsPattern) {
  blocktest::TestProject project;  // pattern 2
  blocktest::InstallTestProject(&project);
  // The codec asks for pattern 1 and the project for 2, so the next check shows that the project's
  // pattern wins. Both must be in place before the fill is constructed.
  terminal.Codec(DGrDigFill::kTypeId).defaults = [](DBase& o) { static_cast<DGrDigFill&>(o).m_Pattern.SetValue(1); };
  DGrDigFill fill;
  EXPECT_EQ(fill.m_Pattern.GetValue(), 2);
  EXPECT_EQ(fill.GetWidth(), 1);
  EXPECT_EQ(fill.GetHeight(), 1);
  fill.SetRowOrX(50);
  fill.SetColOrY(60);
  // The fill is 1x1, but a hit counts up to two pixels away in each direction: 48 to 52 across and
  // 58 to 62 down. One coordinate outside is enough to miss, as (50, 63) shows.
  EXPECT_TRUE(fill.ContainsPoint(52, 62));
  EXPECT_TRUE(fill.ContainsPoint(48, 58));
  EXPECT_FALSE(fill.ContainsPoint(53, 63));
  EXPECT_FALSE(fill.ContainsPoint(50, 63));
  int cursor = 0;
  DPoint p;
  // Handles sit on the edge of that same margin, so the last one, 7, is at (50 + 2, 60 + 2). There
  // is no handle 8, and asking for it returns false.
  ASSERT_TRUE(fill.GetHandle(7, cursor, p));
  EXPECT_EQ(cursor, kCursorBottomRight);
  EXPECT_EQ(p, DPoint(52, 62));
  EXPECT_FALSE(fill.GetHandle(8, cursor, p));
}

TEST_F(GrTextFieldTest, TextFieldsAreAsWideAsTheirLongestText) {
  DGrDigText digital;
  // With both texts empty the field falls back to five characters, so it never shrinks to nothing.
  EXPECT_EQ(digital.GetCharCount(), 5);
  digital.m_TextOff.Set("Off");
  digital.m_TextOn.Set("Running");
  EXPECT_EQ(digital.GetCharCount(), 7);
  // Seven characters of "Running" at 8 pixels each make 56.
  EXPECT_EQ(digital.GetWidth(), 56);

  DGrMultipleChoice choice;
  EXPECT_EQ(choice.GetCharCount(), 5);
  choice.m_Text[6].Set("Level high");
  EXPECT_EQ(choice.GetCharCount(), 10);

  DGrNumericTable table;
  // Zero positions still count as one character, which keeps the field from having no width.
  table.m_Positions.Set(0);
  EXPECT_EQ(table.GetCharCount(), 1);
  DGrJump jump;
  jump.m_Positions.Set(0);
  EXPECT_EQ(jump.GetCharCount(), 1);
  EXPECT_EQ(jump.GetWidth(), 8);
}

TEST_F(GrTextFieldTest, TheDigitalTextCarriesItsFrameTwiceAndTheSecondLineReadWins) {
  DGrDigText digital;
  digital.m_Frame.SetValue(kFrameInset);
  std::string text = ExportText(digital);
  std::vector<std::string> keys = KeysFrom(text, "IO");
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "Frame"), 2);
  EXPECT_EQ(keys.back(), "Frame");
  // The two lines disagree on purpose: "TRUE" is read first and "Inset" replaces it. Dropping the
  // second line from the export would leave a reader with the first one alone.
  auto read = ImportText("[GrDigText]\nFrame=TRUE\nTextOn=Run\nFrame=Inset\n");
  ASSERT_TRUE(read);
  EXPECT_EQ(static_cast<DGrDigText&>(*read).m_Frame.GetValue(), kFrameInset);
}

TEST_F(GrTextFieldTest, AMultipleChoiceWritesItsChoicesInTurnAndListsAllEight) {
  DGrMultipleChoice choice;
  choice.m_Text[1].Set("Auto");
  choice.m_Man[1].Set(true);
  std::vector<std::string> keys = KeysFrom(ExportText(choice), "Text_0");
  std::vector<std::string> golden;
  // Each text is followed by its own mark, so the keys alternate instead of forming two runs of
  // eight.
  for (int i = 0; i < 8; ++i) {
    golden.push_back("Text_" + std::to_string(i));
    golden.push_back("Man_" + std::to_string(i));
  }
  EXPECT_EQ(keys, golden);

  // The import goes by key and not by place: here a mark comes before the texts and text 7 before
  // text 0.
  auto read = ImportText("[GrMultipleChoice]\nMan_5=TRUE\nText_7=Last\nText_0=First\n");
  ASSERT_TRUE(read);
  auto& back = static_cast<DGrMultipleChoice&>(*read);
  EXPECT_EQ(back.m_Text[0].Get(), "First");
  EXPECT_EQ(back.m_Text[7].Get(), "Last");
  EXPECT_TRUE(back.m_Man[5].Get());

  // The choice lines reach past the page's columns where the manoeuvrable
  // mark stands, so only the texts come back from the page.
  std::vector<std::string> lines = Listing(choice, true);
  // One heading and eight choices make nine lines; choices without a text are listed too.
  EXPECT_EQ(lines.size(), 9u);
  EXPECT_TRUE(HoldsInOrder(lines, {"MULTIPLE CHOICE", "0", "1 Auto", "2", "7"}));
}

TEST_F(GrTextFieldTest, ATextLongerThanTheCodecAllowsIsRefused) {
  // The limit and the check are stored under "Text", without an index, and apply to each numbered
  // text of the choice.
  terminal.Codec(DGrMultipleChoice::kTypeId).maxText["Text"] = 4;
  terminal.Codec(DGrMultipleChoice::kTypeId).checks["Text"] = [](const Property& p) {
    return p.ToString().size() > 4 ? 1013 : 0;
  };
  DGrMultipleChoice choice;
  EXPECT_EQ(choice.m_Text[2].GetMaxLength(), 4u);
  EXPECT_FALSE(SetTextChecked(choice.m_Text[2], "Longer"));
  // A refused text leaves the old value alone, here still empty, and is not cut to four
  // characters.
  EXPECT_EQ(choice.m_Text[2].Get(), "");
  // Without a codec the limit is 0 and even a short text is refused.
  terminal.Drop(DGrMultipleChoice::kTypeId);
  EXPECT_EQ(choice.m_Text[2].GetMaxLength(), 0u);
  EXPECT_FALSE(SetTextChecked(choice.m_Text[2], "Any"));
}

TEST_F(GrTextFieldTest, ANumericTableListsTheSignalOfEveryCell) {
  // 3 x 4 cells from D100 end at D111. 65536 x 65536 is 2^32, which would wrap to 0 in 32 bits, so
  // that case shows the product is formed in a wider type. The walk ends at D9999 however many
  // cells are left: from D9995 that makes five signals. A table of no rows still lists two.
  struct Case {
    uint32_t rows, columns;
    const char* start;
    size_t count;
    const char* last;
  } cases[] = {{3, 4, "D100", 12, "D111"}, {1, 1, "D100", 1, "D100"}, {0, 5, "D100", 2, "D101"},
               {65536, 65536, "D9995", 5, "D9999"}, {70000, 70000, "D9998", 2, "D9999"}};
  for (const Case& c : cases) {
    DGrNumericTable table;
    table.m_Rows.Set(c.rows);
    table.m_Columns.Set(c.columns);
    table.m_StartIO.FromString(c.start);
    RecordingList list;
    EXPECT_TRUE(table.CollectIOReferences(list));
    ASSERT_EQ(list.addresses.size(), c.count) << c.rows << "x" << c.columns;
    EXPECT_EQ(list.addresses.front(), c.start);
    EXPECT_EQ(list.addresses.back(), c.last);
  }
  DGrNumericTable huge;
  huge.m_Rows.Set(UINT32_MAX);
  huge.m_Columns.Set(UINT32_MAX);
  // The count leaves out the first cell. In 32 bits the product would wrap to 1 and the result to
  // 0, so the expected value is widened before the multiplication.
  EXPECT_EQ(huge.GetFurtherCellCount(), uint64_t{UINT32_MAX} * UINT32_MAX - 1);
}

TEST_F(GrTextFieldTest, ANewNumericTableAndOneWithoutACodec) {
  DGrNumericTable table;
  // rfind with position 0 tests for a prefix, so whatever follows in the name is left open.
  EXPECT_EQ(TableTexts(table).name.rfind("2,2,5,0 -32768 - 32767 1*X", 0), 0u) << TableTexts(table).name;
  EXPECT_EQ(table.m_Direction.GetValue(), 1);
  EXPECT_EQ(table.GetWidth(), 80);
  table.SetRect(DRect(30, 40, 100, 100));
  EXPECT_EQ(table.GetRowOrX(), 30);

  terminal.Drop(DGrNumericTable::kTypeId);
  EXPECT_EQ(table.GetWidth(), 0);
  EXPECT_EQ(table.GetHeight(), 0);
  // With no codec there is nothing to work out a size from, so SetRect changes nothing and the
  // table stays at (30, 40).
  table.SetRect(DRect(60, 70, 100, 100));
  EXPECT_EQ(table.GetRowOrX(), 30);
  EXPECT_EQ(table.GetColOrY(), 40);
}

TEST_F(GrTextFieldTest, TheTablesFirstSignalTakesOnlyDatatypesItsCodecAccepts) {
  DGrNumericTable table;
  table.m_StartIO.FromString("D100");
  EXPECT_TRUE(table.m_StartIO.SupportsDatatype(2));
  EXPECT_FALSE(table.m_StartIO.SupportsDatatype(16));  // the fake codec refuses it
  DGrMultipleChoice choice;
  choice.m_IO.FromString("D100");
  EXPECT_TRUE(choice.m_IO.SupportsDatatype(2));
  EXPECT_FALSE(choice.m_IO.SupportsDatatype(16));
}

TEST(GrStaticTextSeries, ContinuesTheNumberAtTheEnd) {
  // The next number is the second plus the step between the two: 10 and 12 give 14, 5 and 3 give
  // 1. The minus belongs to the number, or the last case would not fit in 32 bits. Numbers or
  // results beyond that range, and different leading texts, end the series. If only one text has a
  // number, the leading text alone is the result, and texts without numbers repeat.
  struct Case {
    const char* first;
    const char* second;
    const char* next;  // null: no continuation
  } cases[] = {{"Motor 1", "Motor 2", "Motor 3"},
               {"Level-1", "Level-2", "Level-3"},
               {"Motor 1", "Pump 2", nullptr},
               {"Start", "Start", "Start"},
               {"A7", "A", "A"},
               {"A", "A7", "A"},
               {"P10", "P12", "P14"},
               {"T5", "T3", "T1"},
               {"-", "-", "-"},
               {"x2147483646", "x2147483647", nullptr},
               {"x1", "x99999999999", nullptr},
               {"x-2147483648", "x-2147483647", "x-2147483646"}};
  for (const Case& c : cases) {
    std::string next;
    bool continued = ContinueSeriesText(c.first, c.second, next);
    EXPECT_EQ(continued, c.next != nullptr) << c.first << " " << c.second;
    if (c.next && continued) { EXPECT_EQ(next, c.next) << c.first << " " << c.second; }
  }
}

TEST_F(GrTextFieldTest, AStaticTextSeriesStepsOnAndIsClampedToTheScreen) {
  DGrStaticText first, second;
  first.m_Text.Set("Motor 1");
  second.m_Text.Set("Motor 2");
  first.SetRowOrX(10);
  second.SetRowOrX(50);
  first.SetColOrY(20);
  second.SetColOrY(30);
  // Starts as true so that the check below proves the call resets it.
  bool clamped = true;
  auto next = DGrObject::CreateNextInSeries(&first, &second, clamped);
  ASSERT_TRUE(next);
  EXPECT_FALSE(clamped);
  EXPECT_EQ(static_cast<DGrStaticText&>(*next).m_Text.Get(), "Motor 3");
  // The position takes the same step as the text: 10 and 50 lead to 90, 20 and 30 to 40.
  EXPECT_EQ(next->GetRowOrX(), 90);
  EXPECT_EQ(next->GetColOrY(), 40);

  second.SetRowOrX(300);
  next = DGrObject::CreateNextInSeries(&first, &second, clamped);
  ASSERT_TRUE(next);
  EXPECT_TRUE(clamped);
  // The step of 290 would lead to 590, off the screen. The text is moved back so that its seven
  // characters of 8 pixels fit: 320 - 56 - 1 = 263.
  EXPECT_EQ(next->GetRowOrX(), 320 - 7 * 8 - 1);

  second.m_Text.Set("Pump 2");
  EXPECT_FALSE(DGrObject::CreateNextInSeries(&first, &second, clamped));
  // A series needs two objects of the same type; a jump after a static text gives no next object.
  DGrJump other;
  EXPECT_FALSE(DGrObject::CreateNextInSeries(&first, &other, clamped));
}

TEST_F(GrTextFieldTest, AStaticTextIsNoLongerThanTheScreenAndTheCodecAllow) {
  DGrStaticText text;
  text.Font().SetSizeText("8x8");
  terminal.Codec(DGrStaticText::kTypeId).maxText["Text"] = 60;
  // A screen 320 wide holds 40 characters of 8 pixels, so the codec's 60 is cut to 40. The smaller
  // limit wins, and without one from the codec the screen's remains.
  EXPECT_EQ(text.GetMaxTextLength(), 40u);
  terminal.Codec(DGrStaticText::kTypeId).maxText["Text"] = 12;
  EXPECT_EQ(text.GetMaxTextLength(), 12u);
  terminal.Codec(DGrStaticText::kTypeId).maxText.clear();
  EXPECT_EQ(text.GetMaxTextLength(), 40u);
}

TEST_F(GrTextFieldTest, AMessageTextIsAsLongAsItsLibraryTable) {
  DGrLibText message;
  message.m_No.Set(4);
  EXPECT_EQ(message.GetCharCount(), 1) << "no library";
  EXPECT_EQ(message.GetTypeNameId(), 11168u);

  contentstest::FakeProject project;
  project.textLibrary = project.Own(new DTextLibrary);
  context.SetProject(project.Handle());
  DTextLibraryTable table;
  table.m_No.Set(4);
  DTextLibraryText longest;
  longest.m_No.Set(1);
  longest.m_Text.Set(std::string(12, 'x'));
  table.GetOrAddText(longest);
  project.textLibrary->GetOrAddTable(table);
  // The count is that of the longest text in table 4, found through the project in the context.
  // The message existed before the library, so the length is looked up at each call.
  EXPECT_EQ(message.GetCharCount(), 12);
  // The library has no table 5, so the length falls back to 1, as it does with no library.
  message.m_No.Set(5);
  EXPECT_EQ(message.GetCharCount(), 1);
  // A number of positions set on the object itself is used even though the table is missing.
  message.m_Positions.Set(7);
  EXPECT_EQ(message.GetCharCount(), 7);
}

TEST_F(GrTextFieldTest, ASystemMonitorFillsTheScreenBesideTheKeyColumn) {
  struct Case {
    int32_t column;
    int32_t width;
  } cases[] = {{DGrSysMonitor::kKeyBoxColumn, 292}, {DGrSysMonitor::kTouchKeyColumn, 277}};
  for (const Case& c : cases) {
    const int32_t column = c.column;
    // The codec keeps this function after the loop pass is over, so the column is captured by
    // value. It has to be set before the monitor is constructed, which is when the defaults run.
    terminal.Codec(DGrSysMonitor::kTypeId).defaults = [column](DBase& o) {
      static_cast<DGrSysMonitor&>(o).TakeScreenDefaults(column);
    };
    DGrSysMonitor monitor;
    EXPECT_EQ(monitor.GetWidth(), c.width);
    EXPECT_EQ(monitor.GetHeight(), 240);
    EXPECT_EQ(monitor.GetRect().topLeft, DPoint(0, 0));
  }
  DGrSysMonitor monitor;
  static const PropertyDesc kRecord{.key = "Color"};
  ColorProperty color(kRecord, 9);
  // The general foreground colour of an object lands in the monitor's text colour.
  EXPECT_TRUE(monitor.SetForegroundColor(color));
  EXPECT_EQ(monitor.m_TextColor.Get(), 9u);
  terminal.Drop(DGrSysMonitor::kTypeId);
  EXPECT_FALSE(monitor.IsSupported());
}

TEST_F(GrTextFieldTest, ACommandPromptsDefaultsChecksAndFileOrder) {
  // The flag chooses between two sizes: true gives 40 columns by 10 rows, false 20 by 5. At 8x8
  // pixels a character, the first is 320 by 80.
  terminal.Codec(DGrTCPIPCmdPrompt::kTypeId).defaults = [](DBase& o) {
    static_cast<DGrTCPIPCmdPrompt&>(o).TakeModelDefaults(true);
  };
  DGrTCPIPCmdPrompt prompt;
  EXPECT_EQ(prompt.m_Columns.Get(), 40u);
  EXPECT_EQ(prompt.m_Rows.Get(), 10u);
  EXPECT_EQ(prompt.m_Frame.GetValue(), kFrameRaised);
  EXPECT_TRUE(prompt.m_EnableAccKeys.Get());
  EXPECT_EQ(prompt.GetWidth(), 320);
  EXPECT_EQ(prompt.GetHeight(), 80);
  prompt.TakeModelDefaults(false);
  EXPECT_EQ(prompt.m_Columns.Get(), 20u);
  EXPECT_EQ(prompt.m_Rows.Get(), 5u);

  EXPECT_FALSE(prompt.m_Rows.IsValidText("0"));
  EXPECT_EQ(ErrorTextCopy(), "Value is too small");
  EXPECT_TRUE(prompt.m_Rows.IsValidText("1"));

  // The keys are compared with the defaults of the smaller size in place; their order is what
  // files depend on, not their values.
  std::vector<std::string> keys = KeysFrom(ExportText(prompt), "TextColor");
  const std::vector<std::string> golden = {"TextColor", "BgColor", "Rows", "Columns", "Frame", "EnableAccKeys",
                                           "AccTextField_0", "AccTextField_1", "AccTextField_2", "AccTextField_3"};
  EXPECT_EQ(keys, golden);

  terminal.Drop(DGrTCPIPCmdPrompt::kTypeId);
  EXPECT_EQ(prompt.GetWidth(), 0);

  // The large models' font: 1 on a screen 320 wide, 2 on a wider one.
  for (auto [id, font] : {std::pair{ModelId::R700V4, 1}, {ModelId::R900V4, 2}}) {
    std::unique_ptr<TerminalQOV50_230> model = CreateModelOfClass(id);
    context.SetTerminal(model.get());
    DGrTCPIPCmdPrompt onModel;
    onModel.TakeModelDefaults(true);
    // Starts as a copy of the prompt's font, which the model then sets to the expected index, so
    // the two can be compared by size. The second check goes the other way and asks the model for
    // the index of the prompt's font.
    RulesFontProperty expected(onModel.Font());
    ASSERT_TRUE(model->SetFontByIndex(font, expected));
    EXPECT_EQ(onModel.Font().GetSizeText(), expected.GetSizeText()) << GetModelClassName(id);
    EXPECT_EQ(model->GetFontIndex(onModel.Font()), font) << GetModelClassName(id);
    // The model dies at the end of this pass, so the context must point back to the fixture's
    // terminal first.
    context.SetTerminal(&terminal);
  }
}

TEST_F(GrTextFieldTest, AJumpsTargetNumberHasTheDigitsItsCodecAllows) {
  class JumpCodec : public GrFakeCodec, public JumpRules {
   public:
    using GrFakeCodec::GrFakeCodec;
    int GetMaxBlockNoDigits() const override { return 2; }
  };
  DGrJump jump(5, 6);
  // The codec from SetUp gives no digit rule, so the jump uses its own default. The codec
  // installed next adds JumpRules, and the same jump then takes its 2 without being made again.
  EXPECT_EQ(jump.GetBlockNoDigits(), DGrJump::kDefaultBlockNoDigits);
  InstallCodec(DGrJump::kTypeId, std::make_unique<JumpCodec>(terminal));
  EXPECT_EQ(jump.GetBlockNoDigits(), 2);
  EXPECT_EQ(jump.GetRowOrX(), 5);
}

}  // namespace
}  // namespace grclass
