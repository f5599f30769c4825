// The text block: normal form, consistency, rewrapping, editing, size,
// validation, conversion to another terminal, compare, persistence.

#include "TextFixtures.h"

namespace blocktest {
namespace {

// Objects go as raw pointers into blocks that MakeBlock has put in the fixture's list. TearDown
// empties that list with DeleteAll, so a test frees nothing itself unless it has taken a block out
// of the list.
class TextBlockTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    // These settings follow the base SetUp, which registers both codecs. The size test builds on
    // them: a string costs its characters plus 3, and a blank between objects costs 2.
    terminal.Codec(63).recordSize = 2;
    terminal.Codec(64).recordSize = 3;
  }
  // A field of a fixed length that no normal form touches.
  static DTxText* Field(uint32_t row, uint32_t col, uint32_t length = 1) {
    // Drawn in a row, the field is a '#' followed by dashes, so a length of 3 shows as "#--".
    // Layout lists it as F65.
    auto* field = new DTxText;
    field->m_Positions.Set(length);
    field->Row().Set(row);
    field->Col().Set(col);
    return field;
  }
  static DTxStaticString* String(const std::string& text, uint32_t row, uint32_t col) {
    return new DTxStaticString(text, row, col);
  }
  // Caption and text are joined so that one comparison covers both, in the order in which the
  // prompts were asked.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const PromptRequest& r : prompt.asked) texts.push_back(r.caption + ": " + r.text);
    return texts;
  }
};

TEST_F(TextBlockTest, TheNormalFormOfStaticText) {
  // What joins depends on the number of blank cells between two texts. "AB" at 0,0 ends before
  // column 2, so "CD" at column 10 leaves 8 blanks and is joined, while at column 11 it leaves 9
  // and stays apart. The count goes on across a row end: between 0,39 and 1,2 lie two blanks, 1,0
  // and 1,1.
  struct Case {
    const char* name;
    uint32_t width;
    std::vector<DTxObject*> objects;
    std::string layout;
  } cases[] = {
      {"a gap of eight is filled", 40, {String("AB", 0, 0), String("CD", 0, 10)}, "S 0,0 'AB        CD'\n"},
      {"a gap of nine is not", 40, {String("AB", 0, 0), String("CD", 0, 11)}, "S 0,0 'AB'\nS 0,11 'CD'\n"},
      {"the gap runs over the row end", 40, {String("AB", 0, 38), String("CD", 1, 2)}, "S 0,38 'AB  CD'\n"},
      {"blanks at the ends go", 40, {String("  AB   ", 1, 1)}, "S 1,3 'AB'\n"},
      {"a long blank run splits", 40, {String("AB         CD", 0, 0)}, "S 0,0 'AB'\nS 0,11 'CD'\n"},
      {"one character is a character", 40, {String("A", 0, 4)}, "C 0,4 'A'\n"},
      {"characters join", 40, {new DTxStaticChar('x', 0, 1), new DTxStaticChar('y', 0, 3)}, "S 0,1 'x y'\n"},
      {"a field stays between", 40, {String("A", 0, 0), Field(0, 1), String("B", 0, 2)},
       "C 0,0 'A'\nF65 0,1\nC 0,2 'B'\n"},
      {"a blank string goes", 40, {String("    ", 0, 0), String("Z", 3, 3)}, "C 3,3 'Z'\n"},
      {"free-running text joins across a line end", 0, {String("AB\r", 0, 0), String("CD", 1, 3)},
       "S 0,0 'AB\\r   CD'\n"},
      {"nor after a long gap behind a line end", 0, {String("AB\r", 0, 0), String("CD", 1, 9)},
       "S 0,0 'AB\\r'\nS 1,9 'CD'\n"},
  };
  // Each case gets a fresh block, but the earlier ones stay in the list, so ExpectListTotal sums
  // all blocks made so far.
  for (Case& c : cases) {
    DTextBlock& block = MakeBlock(c.width);
    for (DTxObject* o : c.objects) block.AddTail(o);
    EXPECT_TRUE(block.AdjustAllText());
    EXPECT_EQ(Layout(block), c.layout) << c.name;
    ExpectListTotal();
  }
  // 300 characters: one string of 255, one of 45.
  DTextBlock& block = MakeBlock(40);
  block.AddTail(String(std::string(300, 'x'), 0, 0));
  block.AdjustAllText();
  // The second string starts 255 cells on, and 255 = 6 * 40 + 15, hence cell 6,15.
  EXPECT_EQ(Layout(block), "S 0,0 '" + std::string(255, 'x') + "'\nS 6,15 '" + std::string(45, 'x') + "'\n");
  // Joining, splitting and trimming raise no prompt, unlike the deletions of a consistency check.
  EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(TextBlockTest, OverlapsAreDeletedAndReported) {
  DTextBlock& block = MakeBlock(40);
  block.AddTail(String("ABCDE", 0, 0));
  // "ABCDE" covers columns 0 to 4. The field at column 3 and "XY" at column 4 both start inside
  // it, so these two go and the earlier text stays. The position reported is the first clash, 0,3.
  block.AddTail(Field(0, 3));
  block.AddTail(String("XY", 0, 4));
  block.AddTail(String("ok", 2, 0));
  EXPECT_TRUE(block.CheckConsistency());
  EXPECT_EQ(Layout(block), "S 0,0 'ABCDE'\nS 2,0 'ok'\n");
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(Messages()[0],
            "Inconsistency in text block 7: Overlapping texts or objects found in the textblock. 2 text(s) or "
            "object(s) have been deleted to make the block consistent. First occurence at 0,3.");
  // Objects only out of order are put in order, not deleted.
  DTextBlock& unsorted = MakeBlock(40, 8);
  unsorted.AddTail(String("later", 3, 0));
  unsorted.AddTail(String("first", 0, 0));
  unsorted.CheckConsistency();
  EXPECT_EQ(Layout(unsorted), "S 0,0 'first'\nS 3,0 'later'\n");
  // Free-running rows must follow the line ends.
  prompt.asked.clear();
  DTextBlock& free = MakeBlock(0, 9);
  free.AddTail(String("AB", 0, 0));
  // One carriage return leads from row 0 to row 1, but "CD" claims row 2, so one line end is
  // lacking.
  free.AddTail(new DTxStaticChar('\r', 0, 2));
  free.AddTail(String("CD", 2, 0));
  free.CheckConsistency();
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(Messages()[0], "Inconsistency in text block 9: Wrong number of newlines. First occurence at row 2.");
  // The missing line end is added.
  prompt.asked.clear();
  // The second line end brings "CD" to the row it was placed on, and the pieces come out as a
  // single string.
  EXPECT_TRUE(free.AddMissingLineBreaks());
  EXPECT_EQ(Layout(free), "S 0,0 'AB\\r\\rCD'\n");
  EXPECT_TRUE(prompt.asked.empty());
}

// The line ends added for the rows of free-running text stop at the last
// row the terminal has, or without a limit of its own at the highest row
// the files carry; an object beyond goes on after the text before it on
// that row, in order and without overlapping it.
TEST_F(TextBlockTest, MissingLineBreaksStopAtTheLastRow) {
  // With row 3 as the last, "EF" from row 9 and "GH" from kMostRows both land on row 3. "EF" takes
  // columns 0 and 1, so "GH", placed at column 1, has to start at column 2, which gives "EFGH".
  // The field from 4000,5 finds its column free on row 1 and keeps it.
  const struct {
    const char* name;
    uint32_t maxRowIndex;
    std::vector<DTxObject*> objects;
    uint32_t lineEnds;
    std::string rows;
  } cases[] = {
      {"within the rows", 3, {String("AB", 0, 0), String("CD", 2, 1), String("EF", 3, 2)}, 3, "AB|| CD|  EF"},
      {"beyond the last row", 3,
       {String("AB", 0, 0), String("CD", 2, 1), String("EF", 9, 0), String("GH", DTextBlock::kMostRows, 1)}, 3,
       "AB|| CD|EFGH"},
      {"a field beyond it keeps its column", 1, {String("AB", 0, 0), Field(4000, 5)}, 1, "AB|     #"},
      {"no limit of the terminal's", 0, {String("AB", 0, 0), String("CD", DTextBlock::kMostRows, 0)},
       DTextBlock::kMostRows, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    terminal.Codec(5).maxRowIndex = c.maxRowIndex;
    DTextBlock& block = MakeBlock(0, 9);
    for (DTxObject* object : c.objects) block.AddTail(object);
    prompt.asked.clear();
    EXPECT_TRUE(block.AddMissingLineBreaks());
    uint32_t lineEnds = 0;
    // A carriage return may sit inside a string or be an object by itself, so both forms are
    // counted. Strings are tested first because one string can hold several.
    block.ForEachChild([&](DBase& child) {
      if (auto* string = dynamic_cast<DTxStaticString*>(&child))
        lineEnds += static_cast<uint32_t>(std::count(string->View().begin(), string->View().end(), '\r'));
      else if (static_cast<DTxObject&>(child).IsLineBreak())
        ++lineEnds;
    });
    EXPECT_EQ(lineEnds, c.lineEnds);
    // The case that runs to kMostRows leaves its rows empty to skip this comparison, as the
    // expected text would be enormous.
    if (!c.rows.empty()) { EXPECT_EQ(Rows(block), c.rows); }
    // The last row holds the last object.
    std::string last;
    // Rows count from 0, so n line ends make rows 0 to n. Row n must exist and hold text, and row
    // n + 1 must be refused.
    EXPECT_TRUE(block.RenderRowText(lineEnds, 0, 99, last));
    EXPECT_NE(last, "");
    EXPECT_FALSE(block.RenderRowText(lineEnds + 1, 0, 99, last));
    // The streamed message is evaluated only if the expectation fails, and then at least one
    // prompt exists, so index 0 is valid.
    EXPECT_TRUE(prompt.asked.empty()) << Messages()[0];
    ExpectListTotal();
  }
  terminal.Codec(5).maxRowIndex = 0;
}

TEST_F(TextBlockTest, RewrappingToAnotherWidth) {
  DTextBlock& block = MakeBlock(40);
  block.AddTail(Field(0, 25));
  block.AddTail(Field(1, 5));
  DTextBlock::Cell cursor{1, 6};
  // A row of 40 becomes two of 20. Column 25 of row 0 turns into column 5 of row 1, and the old
  // row 1 begins at row 2. The cursor is carried along the same way, from 1,6 to 2,6.
  EXPECT_TRUE(block.SetBlockWidth(20, &cursor));
  EXPECT_EQ(Layout(block), "F65 1,5\nF65 2,5\n");
  EXPECT_EQ(cursor, (DTextBlock::Cell{2, 6}));
  // Going wider does not reverse the step before: the objects keep their row and column, so the
  // fields stay at 1,5 and 2,5.
  EXPECT_TRUE(block.SetBlockWidth(40));
  EXPECT_EQ(Layout(block), "F65 1,5\nF65 2,5\n");
  EXPECT_TRUE(block.IsModified());

  // Wider rows keep every character where it was.
  DTextBlock& text = MakeBlock(10);
  text.AddTail(String("ABCDEFGHIJKL", 0, 5));
  text.AdjustAllText();
  text.RewrapToWidth(20);
  EXPECT_EQ(Rows(text), "     ABCDE|FGHIJKL");

  // To free-running text: the rows follow the line ends; and back, each row
  // starts a row of the new width.
  DTextBlock& rows = MakeBlock(0, 8);
  rows.AddTail(String("AB\rCDE\r\rF", 0, 2));
  rows.AdjustAllText();
  EXPECT_EQ(Rows(rows), "  AB|CDE||F");
  cursor = {3, 1};
  // With four columns, "CDE" at 1,0 follows directly on "AB" in 0,2 and 0,3. Before "F" at 3,0 lie
  // five blanks, cell 1,3 and the four of row 2. That is within the limit of eight, so one string
  // results, without carriage returns.
  rows.RewrapToWidth(4, &cursor);
  EXPECT_EQ(Rows(rows), "  AB|CDE||F");
  // In rows of four the rows' texts meet: the normal form joins them.
  EXPECT_EQ(Layout(rows), "S 0,2 'ABCDE     F'\n");
  EXPECT_EQ(cursor, (DTextBlock::Cell{3, 1}));
  // The carriage returns given up at width 4 do not come back, so the free-running text is now a
  // single row.
  rows.RewrapToWidth(0);
  EXPECT_EQ(Layout(rows), "S 0,2 'ABCDE     F'\n");
}

TEST_F(TextBlockTest, TypingAndItsRefusals) {
  DTextBlock& block = MakeBlock(40);
  DTextBlock::Cell cell{0, 38};
  for (char c : std::string("Hello")) {
    // "He" fills 0,38 and 0,39 and "llo" goes on in row 1. NextCell supplies the wrap, so the loop
    // ends at 1,3.
    ASSERT_TRUE(block.TypeChar(cell.row, cell.col, c));
    cell = block.NextCell(cell.row, cell.col, c);
  }
  EXPECT_EQ(cell, (DTextBlock::Cell{1, 3}));
  EXPECT_EQ(Layout(block), "S 0,38 'Hello'\n");
  EXPECT_TRUE(block.TypeChar(0, 38, 'J'));
  EXPECT_TRUE(block.TypeChar(1, 1, 'L'));
  EXPECT_EQ(Layout(block), "S 0,38 'JelLo'\n");
  EXPECT_FALSE(block.TypeChar(2, 0, '\x02'));
  block.AddTail(Field(3, 0, 4));
  // The field covers 3,0 to 3,3. Nothing can be typed onto it, and an insertion is possible in
  // front of it at 3,0 but not between its cells.
  EXPECT_FALSE(block.TypeChar(3, 2, 'x'));
  EXPECT_FALSE(block.CanTypeAt(3, 1));
  EXPECT_TRUE(block.CanInsertAt(3, 0));
  EXPECT_FALSE(block.CanInsertAt(3, 1));
  // Column 40 is one past the last column of a 40-wide row.
  EXPECT_FALSE(block.TypeChar(0, 40, 'x'));
  // A blank over a character leaves a free cell.
  EXPECT_TRUE(block.TypeChar(0, 38, ' '));
  EXPECT_EQ(Layout(block), "S 0,39 'elLo'\nF65 3,0\n");
  ExpectListTotal();

  // Free-running text: a carriage return opens a row, one overwritten joins.
  DTextBlock& free = MakeBlock(0, 8);
  // GetLineEnd gives the column behind the last used cell, 0 for the empty row, so each letter is
  // appended.
  for (char c : std::string("abcdef")) ASSERT_TRUE(free.TypeChar(0, static_cast<uint32_t>(free.GetLineEnd(0)), c));
  free.AddTail(Field(0, 8));
  // The carriage return goes in before the "d" and does not replace it. What stood from column 3
  // on moves to row 1, so the field goes from column 8 to 8 - 3 = 5.
  ASSERT_TRUE(free.TypeChar(0, 3, '\r'));
  EXPECT_EQ(Layout(free), "S 0,0 'abc\\rdef'\nF65 1,5\n");
  EXPECT_EQ(free.GetLineEnd(0), 3u);
  EXPECT_EQ(free.GetLineEnd(1), 6u);
  // Column 4 lies behind the line end of row 0, and there is no row 2, so neither cell accepts
  // typing.
  EXPECT_FALSE(free.CanTypeAt(0, 4));
  EXPECT_FALSE(free.CanTypeAt(2, 0));
  // Typed over the line end, the dash replaces it and the rows join. Row 1 now starts at column 4,
  // which puts the field at 4 + 5 = 9.
  ASSERT_TRUE(free.TypeChar(0, 3, '-'));
  EXPECT_EQ(Layout(free), "S 0,0 'abc-def'\nF65 0,9\n");
  ExpectListTotal();
}

TEST_F(TextBlockTest, InsertingAndDeletingMoveTheTextBehind) {
  DTextBlock& block = MakeBlock(10);
  block.AddTail(String("ABCDEF", 0, 6));
  block.AddTail(Field(1, 5));
  block.AdjustAllText();
  DTextBlock::Cell cell{0, 8};
  // Three cells go in at 0,8, so the text behind moves on by three across the row end: "C" from
  // 0,8 to 1,1 and the last field from 1,5 to 1,8. The cell passed in comes back as the one behind
  // the new object.
  ASSERT_TRUE(block.InsertObject(cell, std::unique_ptr<DTxObject>(Field(0, 0, 3))));
  EXPECT_EQ(cell, (DTextBlock::Cell{1, 1}));
  EXPECT_EQ(Layout(block), "S 0,6 'AB'\nF65 0,8\nS 1,1 'CDEF'\nF65 1,8\n");
  ASSERT_TRUE(block.InsertString(0, 6, "xy"));
  EXPECT_EQ(Rows(block), "      xyAB|#--CDEF|#");
  // From the field to the "D": the field goes, the text behind moves back.
  ASSERT_TRUE(block.DeleteRange({0, 8}, {1, 2}));
  // The range includes both its ends. It removed "AB" in 0,8 and 0,9 and the field in 1,0 to 1,2,
  // five cells in all, so the last field moved from 2,0 back to 1,5.
  EXPECT_EQ(Rows(block), "      xyCD|EF   #");
  // This removes the blank at 1,4 and draws the field into that cell, so the second call at the
  // same cell removes the field.
  ASSERT_TRUE(block.DeleteCell(1, 4));
  EXPECT_EQ(Rows(block), "      xyCD|EF  #");
  ASSERT_TRUE(block.DeleteCell(1, 4));
  EXPECT_EQ(Rows(block), "      xyCD|EF");
  EXPECT_FALSE(block.InsertChar(0, 0, '\x07'));
  ExpectListTotal();

  // A copied range pasted elsewhere comes back cell for cell.
  DTextBlock& source = MakeBlock(10, 8);
  source.AddTail(String("Speed", 0, 0));
  source.AddTail(Field(0, 6, 3));
  // In rows of ten, column 10 amounts to cell 1,0, which is why the range copied below takes in
  // "km".
  source.AddTail(String("km/h", 0, 10));
  source.AdjustAllText();
  // Cells 0,2 to 1,1 are ten cells, moved so that the first becomes 0,0: the field goes from
  // column 6 to column 4. The end mark F60 stands behind the tenth cell, at 1,0.
  std::unique_ptr<DTextBlock> copy = source.CopyRange({0, 2}, {1, 1});
  EXPECT_EQ(Layout(*copy), "S 0,0 'eed'\nF65 0,4\nS 0,8 'km'\nF60 1,0\n");
  DTextBlock& target = MakeBlock(20, 9);
  target.AddTail(String("<>", 0, 0));
  target.AdjustAllText();
  // The ten copied cells push ">" from column 1 to column 11.
  ASSERT_TRUE(target.PasteBlock(0, 1, *copy));
  EXPECT_EQ(Rows(target), "<eed #-- km>");
}

TEST_F(TextBlockTest, RowsCellsAndRefresh) {
  DTextBlock& block = MakeBlock(0);
  block.AddTail(String("Date\r", 0, 0));
  auto* clock = new DTxDateTime;
  clock->m_Date.Set(true);
  // The length depends on the parts switched on and is worked out here, so the call has to follow
  // the change to m_Date. YY-MM-DD gives 8 cells, 1,2 to 1,9.
  clock->NotifyUpdate();
  clock->Row().Set(1);
  clock->Col().Set(2);
  block.AddTail(clock);
  block.AddTail(String("end", 1, 11));
  EXPECT_EQ(Rows(block), "Date|  #------- end");
  std::string part;
  EXPECT_TRUE(block.RenderRowText(1, 2, 5, part, 3));
  EXPECT_EQ(part, "#--");
  EXPECT_FALSE(block.RenderRowText(2, 0, 99, part));
  EXPECT_EQ(block.NextCell(0, 4, '\r'), (DTextBlock::Cell{1, 0}));
  // The line end counts as a cell: five steps from 0,2 lead over 0,3, the line end at 0,4, 1,0 and
  // 1,1 to 1,2.
  EXPECT_EQ(block.MoveCells(0, 2, 5), (DTextBlock::Cell{1, 2}));
  EXPECT_EQ(block.MoveCells(1, 1, -3), (DTextBlock::Cell{0, 3}));
  EXPECT_EQ(block.GetObjectAt(1, 5), clock);
  // Cell 1,10 is the blank between the field and "end". LocateObject still yields a string for it,
  // where GetObjectAt yields null.
  EXPECT_EQ(block.LocateObject(1, 10)->GetTypeId(), 64);
  EXPECT_EQ(block.GetObjectAt(1, 10), nullptr);
  // A longer date format moves the text behind the field.
  dateFormat = "YYYY-MM-DD";
  // The new format is 10 long instead of 8, so "end" moves from column 11 to column 13.
  EXPECT_TRUE(block.RefreshObjects());
  EXPECT_EQ(Rows(block), "Date|  #--------- end");
  // A block without objects has no rows, not even row 0.
  EXPECT_FALSE(MakeBlock(40, 8).RenderRowText(0, 0, 99, part));
  DTextBlock& wide = MakeBlock(40, 9);
  EXPECT_EQ(wide.NextCell(0, 39, 'x'), (DTextBlock::Cell{1, 0}));
  EXPECT_EQ(wide.MoveCells(1, 2, -5), (DTextBlock::Cell{0, 37}));
  EXPECT_FALSE(wide.IsValidCell(0, 40));
  EXPECT_TRUE(block.IsValidCell(0, 400));
  EXPECT_FALSE(block.IsValidCell(-1, 0));
}

TEST_F(TextBlockTest, SizeCountsTheBlanksBetweenObjects) {
  DTextBlock& block = MakeBlock(40);
  block.AddTail(String("AB", 0, 0));
  block.AddTail(Field(1, 0));
  // Two characters plus one record, and the 38 blanks to the field.
  EXPECT_EQ(block.GetSize(), (2 + 3) + 38 * 2);
  // The new character takes the place of one blank: the string's part grows from 5 to 6 and the
  // gap shrinks from 76 to 74, so the size falls from 81 to 80.
  block.TypeChar(0, 2, 'C');
  EXPECT_EQ(block.GetSize(), (3 + 3) + 37 * 2);
  ExpectListTotal();
}

TEST_F(TextBlockTest, ValidationInReportAllMode) {
  TestCodec& rules = terminal.Codec(5);
  DTextBlock& block = MakeBlock(40);
  block.AddTail(String("row one", 0, 0));
  block.AddTail(String("row three", 2, 0));
  block.AdjustAllText();
  EXPECT_TRUE(block.Validate(nullptr));
  SetErrorReporting(true);
  // The whole error list is searched, so each limit below is recognised by a message text of its
  // own.
  auto reported = [](const std::string& text) {
    for (const ErrorListEntry& e : *GetErrorList())
      if (e.text.find(text) != std::string::npos) return true;
    return false;
  };

  // The limit is an index counted from 0: the text on row 2 is too far down at 1 and fits at 2.
  rules.maxRowIndex = 1;
  EXPECT_FALSE(block.Validate(nullptr));
  EXPECT_TRUE(reported("Too many rows"));
  EXPECT_TRUE(block.WarnTooManyRows());
  EXPECT_EQ(prompt.asked.back().text, "Too many rows\nYou must delete some rows.");
  rules.maxRowIndex = 2;
  EXPECT_TRUE(block.Validate(nullptr));

  rules.maxBlockSize = 10;
  EXPECT_FALSE(block.Validate(nullptr));
  EXPECT_TRUE(reported("The block is too large"));
  rules.maxBlockSize = 0;

  terminal.objectLimit = 1;
  block.AddTail(Field(5, 0));
  // The block now holds two strings, a field and the end mark, yet the message counts two objects,
  // so not every object weighs against the limit.
  block.AddTail(new DTxEndOfBlock(6, 0));
  EXPECT_FALSE(block.Validate(nullptr));
  EXPECT_TRUE(reported("Too many objects used in block  (2 objects) Max is 1."));
  terminal.objectLimit = 0;

  DTextBlock& free = MakeBlock(0, 8);
  free.AddTail(String("12345\r123", 0, 0));
  // The longer row has five characters. Its carriage return does not count as a column, so a limit
  // of 5 passes.
  rules.maxColumns = 4;
  EXPECT_FALSE(free.Validate(nullptr));
  EXPECT_TRUE(reported("Too many columns"));
  rules.maxColumns = 5;
  EXPECT_TRUE(free.Validate(nullptr));
  SetErrorReporting(false);

  // Outside report-all mode only the rules' check of the block counts.
  rules.maxRowIndex = 1;
  // The block still reaches beyond row 1, but the row limit goes unchecked in this mode. A
  // non-zero code from the codec's validate does fail the block.
  EXPECT_TRUE(block.Validate(nullptr));
  rules.validate = [](DBase&, Property**) { return 1031; };
  EXPECT_FALSE(block.Validate(nullptr));
  terminal.Drop(5);
  EXPECT_FALSE(block.IsSupported());
  EXPECT_FALSE(block.Validate(nullptr));
  EXPECT_EQ(ErrorTextCopy(), "");
}

TEST_F(TextBlockTest, ATerminalChangeConvertsToItsTextScreen) {
  // The test terminal's text screen is 40 x 16.
  DTextBlock& block = MakeBlock(20);
  block.AddTail(String("ABCDEFGHIJ", 0, 15));
  block.AdjustAllText();
  // Bit 1 is unsupported, so of 0x03 only 0x01 is left. The upper byte 0xFF is cleared by the
  // conversion too.
  block.StatusWord().Set(0xFF03);
  terminal.Codec(5).unsupportedBits = {1};
  block.RemoveUnsupported(true);
  EXPECT_EQ(block.Blockwidth().Get(), 40u);
  EXPECT_EQ(block.ScreenSize().GetValue(), DisplayFormatProperty::k16x40);
  EXPECT_EQ(Rows(block), "               ABCDE|FGHIJ");
  EXPECT_EQ(block.StatusWord().Get(), 0x01u);

  // Without a fixed width on the terminal the text becomes free-running.
  terminal.Codec(5).inactive["Blockwidth"] = true;
  DTextBlock& rows = MakeBlock(20, 8);
  rows.AddTail(String("AB", 0, 0));
  rows.AddTail(String("CD", 2, 3));
  rows.AdjustAllText();
  // Going from row 0 to row 2 takes two carriage returns, and three blanks keep "CD" at column 3.
  rows.RemoveUnsupported(true);
  EXPECT_EQ(rows.Blockwidth().Get(), 0u);
  EXPECT_EQ(Layout(rows), "S 0,0 'AB\\r\\r   CD'\n");
  EXPECT_EQ(Rows(rows), "AB||   CD");
}

TEST_F(TextBlockTest, TheVerifyCompare) {
  DTextBlock& a = MakeBlock(40);
  DTextBlock& b = MakeBlock(40);
  for (DTextBlock* block : {&a, &b}) {
    block->AddTail(String("Speed", 0, 0));
    block->AddTail(Field(0, 6));
  }
  // Text split differently into objects is the same text.
  b.AddTail(new DTxStaticChar('k', 1, 0));
  b.AddTail(new DTxStaticChar(' ', 1, 1));
  b.AddTail(new DTxStaticChar('m', 1, 2));
  a.AddTail(String("k m", 1, 0));
  EXPECT_TRUE(a.Compare(b));
  StartVerifyLog();
  SetVerifyReporting(true);
  // The cast holds because b was never brought into normal form: its three characters are still
  // separate objects. After AdjustAllText they would be one string.
  static_cast<DTxStaticChar*>(b.GetObjectAt(1, 2))->SetChar('n');
  EXPECT_FALSE(a.Compare(b));
  VerifyLog* log = GetVerifyLog();
  ASSERT_EQ(log->GetCount(), 2);
  std::string object, message;
  DBase* o = nullptr;
  log->GetAt(0, object, message, o);
  // Messages count rows and columns from 1, so cell 1,2 is reported as "2, 3".
  EXPECT_EQ(message, "Textblock 7: 2, 3");
  log->GetAt(1, object, message, o);
  EXPECT_EQ(message, "Contents in textblock 7");
  ClearVerifyLog();
  StartVerifyLog();
  // The log was cleared and started anew, so the header message can come only from this change of
  // width.
  b.Blockwidth().Set(20);
  EXPECT_FALSE(a.Compare(b));
  bool header = false;
  for (int i = 0; i < GetVerifyLog()->GetCount(); ++i) {
    GetVerifyLog()->GetAt(i, object, message, o);
    if (message == "Header information in textblock 7") header = true;
  }
  EXPECT_TRUE(header);
}

TEST_F(TextBlockTest, ArchiveAndTextFile) {
  DTextBlock& block = MakeBlock(20);
  block.Name().FromString("Main");
  block.ScreenSize().SetValue(DisplayFormatProperty::k8x20);
  block.AddTail(String("Level", 0, 0));
  auto* numeric = new DTxAnaNumeric(0, 6);
  numeric->m_IO.FromString("D5");
  numeric->m_Positions.Set(4);
  block.AddTail(numeric);
  block.AddTail(String("l\r", 1, 0));
  block.AdjustAllText();

  std::string text = ExportText(block);
  EXPECT_LT(text.find("Name=Main"), text.find("Blockwidth=20"));
  EXPECT_LT(text.find("Blockwidth=20"), text.find("ScreenSize=8x20"));
  EXPECT_LT(text.find("ScreenSize=8x20"), text.find("[TxStaticString]"));
  auto imported = ImportText(text);
  ASSERT_TRUE(imported);
  auto& back = static_cast<DTextBlock&>(*imported);
  EXPECT_EQ(Layout(back), Layout(block));
  EXPECT_EQ(back.GetSize(), block.GetSize());
  EXPECT_TRUE(back.Compare(block));

  // RemoveAt hands the block over, and clearing its owner cuts the tie to the list. From here on
  // the unique_ptr frees it, not TearDown.
  std::unique_ptr<DTextBlock> owned(static_cast<DTextBlock*>(list.RemoveAt(list.FindPosition(&block))));
  owned->SetOwner(nullptr);
  auto loaded = ArchiveRoundTrip(*owned);
  EXPECT_EQ(Layout(*loaded), Layout(*owned));
  EXPECT_EQ(loaded->ScreenSize().GetValue(), DisplayFormatProperty::k8x20);
  EXPECT_EQ(loaded->GetSize(), owned->GetSize());
  EXPECT_TRUE(loaded->Compare(*owned));

  // A file with overlapping objects loads without them.
  auto overlapping = ImportText(
      "[TextBlock]\nBlockwidth=40\n[[TxStaticString]]\nRow=0\nCol=0\nText=\"ABCD\"\n[[TxStaticChar]]\nRow=0\nCol=2\n"
      "Char=x\n");
  ASSERT_TRUE(overlapping);
  EXPECT_EQ(Layout(static_cast<DTextBlock&>(*overlapping)), "S 0,0 'ABCD'\n");
  EXPECT_EQ(prompt.asked.size(), 1u);

  // A load that fails half-way leaves the string sizes switched on.
  Archive out;
  out.WriteObject(owned.get());
  std::vector<uint8_t> bytes = out.GetData();
  const std::string level = "Level";
  // The byte in front of the text is overwritten to make the read break off inside the string,
  // after the load has begun.
  auto at = std::search(bytes.begin(), bytes.end(), level.begin(), level.end());
  ASSERT_NE(at, bytes.end());
  *(at - 1) = 0xFF;
  Archive bad(bytes, "bad.jvq");
  EXPECT_THROW(bad.ReadObjectAs<DTextBlock>(), ArchiveException);
  // The switch belongs to the class, not to one object, so leaving it off after an exception would
  // spoil the sizes of later strings.
  EXPECT_TRUE(DTxStaticString::IsSizeComputationOn());

  std::unique_ptr<DTextBlock> copy(static_cast<DTextBlock*>(owned->CreateSameType()));
  copy->CopyFrom(*owned);
  EXPECT_TRUE(copy->Compare(*owned));
  // CopyBlock takes over settings such as the screen size but neither the number nor the objects,
  // in contrast to CopyFrom above.
  DTextBlock other(3);
  other.CopyBlock(*owned);
  EXPECT_EQ(other.GetNumber(), 3u);
  EXPECT_EQ(other.ScreenSize().GetValue(), DisplayFormatProperty::k8x20);
  EXPECT_TRUE(other.IsEmpty());
}

}  // namespace
}  // namespace blocktest
