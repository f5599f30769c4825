/*
 * Drives the text editing engine without a window and checks what its edits do to the block, the
 * caret, the screen and the clipboard. Text goes in through Type() or the engine's own calls;
 * afterwards the block is read back as raw bytes or as a layout string, and the cells the view was
 * told to draw are compared with it. Blocks come in two sorts that behave differently at row ends:
 * free-running (width 0), where a line break is stored in the text, and fixed width, where the
 * text wraps. Questions to the user land in a recorded prompt, so tests clear it before the step
 * they count. Object dialogs are registered by number and taken out again at the end of the test.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "TextEngineFixture.h"
#include "editors/BlockClipboard.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/text/DTxFields.h"
#include "model/blocks/text/DTxStaticText.h"

namespace texttest {
namespace {

using Cell = TextEditingEngine::Cell;

// ---------------------------------------------------------------- caret

struct CaretCase {
  const char* name;
  int type;         // terminal
  // 0 makes the block free-running; another value is the number of columns in a row.
  uint32_t width;   // Blockwidth
  const char* text; // typed first (caret back to (0, 0) afterwards unless `keep`)
  bool keep;
  Cell start;
  // The character 'x' is typed; other values go through KeyDown. The two cannot be confused, as
  // Qt's code for the X key is the capital letter's.
  int key;
  bool ctrl;
  Cell expected;
};

// With width 40 the columns run from 0 to 39, so a character typed at (0, 39) leaves the caret at
// (1, 0), and Left from (3, 0) gives (2, 39). In free text, Left from (1, 0) goes behind the text
// of the row above: (0, 3) after "ABC". The last row is 2047, which Down can reach, while Page
// Down from 2040 ends at 2046.
const CaretCase kCaretCases[] = {
    {"typing at the last column wraps", 36, 40, "", false, {0, 39}, 'x', false, {1, 0}},
    {"left at the block start", 36, 40, "AB", false, {0, 0}, Qt::Key_Left, false, {0, 0}},
    {"left at a row start of fixed width", 36, 40, "", false, {3, 0}, Qt::Key_Left, false, {2, 39}},
    {"left at a row start of free text", 36, 0, "ABC\rD", false, {1, 0}, Qt::Key_Left, false, {0, 3}},
    {"right past the last column", 36, 40, "", false, {0, 39}, Qt::Key_Right, false, {1, 0}},
    {"page down stops before the last row", 36, 0, "", false, {2040, 0}, Qt::Key_PageDown, false, {2046, 0}},
    {"down stops at the last row", 36, 0, "", false, {2047, 0}, Qt::Key_Down, false, {2047, 0}},
    {"ctrl end goes to the content end", 36, 0, "AB\rCDE", false, {0, 0}, Qt::Key_End, true, {1, 3}},
    {"end goes to the line end", 36, 0, "AB\rCDE", false, {0, 0}, Qt::Key_End, false, {0, 2}},
    {"ctrl home goes to the start", 36, 0, "AB\rCDE", true, {1, 2}, Qt::Key_Home, true, {0, 0}},
    {"enter on fixed width goes to the next row", 36, 40, "AB", false, {0, 1}, Qt::Key_Return, false, {1, 0}},
    {"smallest terminal: rows 0 and 1 only", 9, 0, "", false, {1, 0}, Qt::Key_Down, false, {1, 0}},
    {"smallest terminal: page down stays on row 0", 9, 0, "", false, {0, 0}, Qt::Key_PageDown, false, {0, 0}},
};

class Caret : public TextEngineTest, public testing::WithParamInterface<CaretCase> {};

TEST_P(Caret, MovesAsTheKeySays) {
  const CaretCase& c = GetParam();
  if (c.type != kTerminalType) Open(c.type);
  SetWidth(c.width);
  Type(c.text);
  // Placed after the typing, so the start does not depend on where the typed text left the caret.
  engine.MoveCaret(static_cast<int>(c.start.row), static_cast<int>(c.start.col), false);
  // Taken once the text is in and the caret stands at its start, so a difference can come only
  // from the key under test.
  const std::vector<uint8_t> before = Bytes();
  if (c.key == 'x')
    engine.TypeChar('x');
  else
    engine.KeyDown(c.key, false, c.ctrl);
  EXPECT_EQ(engine.GetCaret(), c.expected) << c.name;
  // Enter is among these keys: on fixed width it moves the caret and stores nothing.
  if (c.key != 'x') { EXPECT_EQ(Bytes(), before) << c.name << ": a caret key leaves the block as it was"; }
  ExpectGridMatchesBlock(c.name);
}

INSTANTIATE_TEST_SUITE_P(Keys, Caret, testing::ValuesIn(kCaretCases));

TEST_F(TextEngineTest, BackspaceAtTheStartDoesNothingAndElsewhereDeletesTheCellBefore) {
  Type("ABC");
  engine.MoveCaret(0, 0, false);
  const std::vector<uint8_t> before = Bytes();
  engine.Backspace();
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(engine.GetCaret(), (Cell{0, 0}));
  engine.MoveCaret(0, 2, false);
  engine.Backspace();
  // A layout string lists the objects in order as row:column=text, each followed by a space, with
  // a line break shown as a bar. Here the B before column 2 went, and C moved up to take its
  // place.
  EXPECT_EQ(Layout(), "0:0=AC ");
  EXPECT_EQ(engine.GetCaret(), (Cell{0, 1}));
  ExpectGridMatchesBlock("backspace");
}

// ---------------------------------------------------------------- the screen follows every edit

TEST_F(TextEngineTest, TheGridShowsTheBlockAfterEveryEditOfFreeRunningText) {
  struct Step {
    const char* name;
    std::function<void()> edit;
  };
  // The steps share one block and run in order, each on what the last one left. After the rows are
  // joined, row 0 reads "Jllo, worldSecond"; columns 2 to 5 are then selected, and typing Z over
  // them gives "JlZworldSecond". Moving or removing a step changes what the later ones exercise.
  const std::vector<Step> steps = {
      {"typing", [&] { Type("Hello world"); }},
      {"a new row", [&] { Type("\rSecond"); }},
      {"insert in the middle", [&] { engine.MoveCaret(0, 5, false), Type(","); }},
      {"overwrite", [&] { engine.ToggleOverwrite(), engine.MoveCaret(0, 0, false), Type("J"), engine.ToggleOverwrite(); }},
      {"delete", [&] { engine.MoveCaret(0, 1, false), engine.DeleteAtCaret(); }},
      {"join rows", [&] { engine.CaretLineEnd(false), engine.DeleteAtCaret(); }},
      {"typing far out", [&] { engine.MoveCaret(3, 10, false), Type("far"); }},
      {"a selection shown", [&] { engine.MoveCaret(0, 2, false), engine.MoveCaret(0, 6, true); }},
      {"a selection deleted by typing", [&] { Type("Z"); }},
      {"backspace over a row start", [&] { engine.MoveCaret(3, 0, false), engine.Backspace(); }},
  };
  for (const Step& step : steps) {
    step.edit();
    // Checked after each step and not just at the end, because a later repaint could cover up
    // cells an earlier edit failed to draw.
    ExpectGridMatchesBlock(step.name);
  }
  EXPECT_TRUE(view.modified);
}

TEST_F(TextEngineTest, TheGridShowsTheBlockAfterEveryEditOfFixedWidthText) {
  SetWidth(20);
  // 34 characters in rows of 20: row 0 is full and row 1 holds 14. The two inserted below push two
  // characters over the row end, so both rows have to be drawn again.
  Type("A row that wraps past twenty cells");
  ExpectGridMatchesBlock("wrapped typing");
  engine.MoveCaret(0, 2, false);
  Type("++");
  ExpectGridMatchesBlock("insert shifts the rest of the stream");
  engine.MoveCaret(1, 0, false);
  engine.MoveCaret(1, 5, true);
  engine.DeleteSelection();
  ExpectGridMatchesBlock("selection deleted");
  // Row 2 lies beyond the text, which with 36 characters never got past row 1, so this types into
  // empty cells with a gap before them.
  engine.MoveCaret(2, 3, false);
  Type("end");
  ExpectGridMatchesBlock("after the content");
}

TEST_F(TextEngineTest, ASelectionShowsInverseAndADynamicObjectAsAWhole) {
  Type("ABCDEF");
  block->AddObject(std::make_unique<DTxAnaNumeric>(0, 8));
  // The length is set after the object has gone into the block, so the block has to refresh its
  // objects and the view be repainted before the cells can be trusted to show four positions.
  static_cast<DTxAnaNumeric*>(block->GetObjectAt(0, 8))->m_Positions.Set(4);
  block->RefreshObjects();
  engine.RepaintVisible();
  engine.MoveCaret(0, 2, false);
  // The selection ends before column 9, so it touches just the first cell of the field at columns
  // 8 to 11. The field is inverted whole all the same: columns 2 to 11 are marked, the gap at 6
  // and 7 included.
  engine.MoveCaret(0, 9, true);
  EXPECT_EQ(view.inverted[0].substr(0, 12), "..^^^^^^^^^^");
  EXPECT_EQ(view.Row(0, 0, 20), "ABCDEF  #---");
}

// The I/O cross-reference and test views follow each field as it is drawn:
// hint 19 once per dynamic object in the painted rows, none for static
// text, and none at all while no such view is open.
TEST_F(TextEngineTest, DrawingAFieldTellsTheFollowingViewsWithHint19) {
  SetWidth(40);
  Type("AB");
  ASSERT_TRUE(block->AddObject(std::make_unique<DTxAnaNumeric>(0, 8)));
  ASSERT_TRUE(block->AddObject(std::make_unique<DTxJump>(3, 0)));
  block->RefreshObjects();
  // The block owns the objects now, so their addresses are asked back from it, to be compared with
  // those sent along with the hints.
  const void* first = block->GetObjectAt(0, 8);
  const void* second = block->GetObjectAt(3, 0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Collects the objects sent with hint 19 and empties both lists, which run in parallel:
  // hintObjects[i] belongs to hints[i]. They must be cleared together or later pairs no longer
  // match.
  auto sent19 = [&] {
    std::vector<const void*> objects;
    for (size_t i = 0; i < view.hints.size(); ++i)
      if (view.hints[i] == 19) objects.push_back(view.hintObjects[i]);
    view.hints.clear(), view.hintObjects.clear();
    return objects;
  };
  struct Case {
    const char* what;
    bool follows;
    int firstRow, lastRow;
    // In order of drawing, and exact: a field told twice fails as much as one left out.
    std::vector<const void*> expected;
  } cases[] = {
      {"no following view", false, 0, 19, {}},
      {"all rows", true, 0, 19, {first, second}},
      {"the first row only", true, 0, 0, {first}},
      {"the field's row", true, 3, 3, {second}},
      {"rows without a field", true, 1, 2, {}},
  };
  for (const Case& c : cases) {
    view.follows = c.follows;
    // Called for its side effect, to drop hints left from before this repaint.
    sent19();
    // The last row and column are included: 0 to 0 paints one row, and columns 0 to 39 cover the
    // full width of 40.
    engine.RedrawCells(c.firstRow, 0, c.lastRow, 39);
    EXPECT_EQ(sent19(), c.expected) << c.what;
  }
  ExpectGridMatchesBlock("after the repaints");
}

// A bar is not shown or hidden under the pointer that drags it: inside its
// own scroll action only its position follows; the showing is owed to a
// paint with the left button up. The other bar is not held back.
TEST_F(TextEngineTest, AScrollActionHoldsBackShowingItsOwnBar) {
  SetWidth(40);
  Type("AB");
  ASSERT_FALSE(view.vbar.shown);
  {
    // The scroll action lasts as long as this object, so the braces mark its end. The false names
    // the vertical bar, as it does for IsBarPending.
    TextEditingEngine::ScrollMessage message(engine, false);
    // Row 5, column 3: both directions scroll at once, so the held-back vertical bar can be told
    // from the horizontal one, which appears immediately.
    engine.ScrollTo(5, 3);
    EXPECT_EQ(view.vbar.position, 5);
    EXPECT_FALSE(view.vbar.shown);
    EXPECT_TRUE(engine.IsBarPending(false));
    EXPECT_TRUE(view.hbar.shown) << "the horizontal bar is not the one scrolled";
    EXPECT_FALSE(engine.IsBarPending(true));
  }
  // The argument says whether the left button is down. While it is, the bar stays pending; the
  // call with false pays the debt.
  engine.ShowPendingBars(true);
  EXPECT_FALSE(view.vbar.shown) << "the left button is still down";
  engine.ShowPendingBars(false);
  EXPECT_TRUE(view.vbar.shown);
  EXPECT_FALSE(engine.IsBarPending(false));
  // Scrolled back inside a new action, the bar goes only afterwards.
  {
    TextEditingEngine::ScrollMessage message(engine, false);
    // Back at row 0 the bar is no longer needed, yet it stays visible with its position at 0 until
    // the action has ended and the button is up.
    engine.ScrollTo(0, 3);
    EXPECT_TRUE(view.vbar.shown);
    EXPECT_EQ(view.vbar.position, 0);
  }
  engine.ShowPendingBars(false);
  EXPECT_FALSE(view.vbar.shown);
  // Outside a scroll action the bar follows at once.
  engine.ScrollTo(4, 3);
  EXPECT_TRUE(view.vbar.shown);
  EXPECT_FALSE(engine.IsBarPending(false));
  ExpectGridMatchesBlock("after scrolling");
}

// ---------------------------------------------------------------- limits

TEST_F(TextEngineTest, TypingIsRefusedWhenTheLastRowIsFull) {
  Open(kSmallestType);
  // The leading line break puts the sixteen characters on row 1, the last one this terminal has.
  // The character then tried at (0, 0) is refused although row 0 has room.
  Type("\r0123456789ABCDEF");
  ASSERT_EQ(block->GetContentEnd(), (Cell{1, 16}));
  engine.MoveCaret(0, 0, false);
  const std::vector<uint8_t> before = Bytes();
  Type("x");
  EXPECT_EQ(Bytes(), before);
  // Fifteen characters leave room for one.
  engine.MoveCaret(1, 15, false);
  engine.DeleteAtCaret();
  Type("x");
  EXPECT_NE(Bytes(), before);
}

TEST_F(TextEngineTest, TypingIsRefusedWhenTheLastRowOfTheNewerTerminalsIsFull) {
  engine.MoveCaret(2047, 0, false);
  // The same rule on a larger terminal: 150 characters fill row 2047, the last one, and typing is
  // refused even on the empty row 5.
  Type(std::string(150, 'z'));
  ASSERT_EQ(block->GetContentEnd(), (Cell{2047, 150}));
  engine.MoveCaret(5, 0, false);
  const std::vector<uint8_t> before = Bytes();
  Type("x");
  EXPECT_EQ(Bytes(), before);
}

TEST_F(TextEngineTest, TheDynamicObjectLimitRefusesAnInsertAndZeroMeansNone) {
  int dialogs = 0;
  // Returning 1 stands for OK in the dialog, so the limit alone decides whether the object goes
  // in.
  RegisterObjectDialogLauncher(56, [](DBase&, int) { return 1; });
  struct Case {
    int limit;
    int present;
    bool inserted;
  };
  // Two objects under a limit of 2 leave no room for a third, under 3 the third is the last that
  // fits, and 0 switches the check off.
  for (const Case c : {Case{2, 2, false}, Case{3, 2, true}, Case{0, 2, true}}) {
    block->DeleteAll();
    for (int i = 0; i < c.present; ++i) ASSERT_TRUE(block->AddObject(std::make_unique<DTxJump>(0, 4 * i)));
    engine.limit = c.limit;
    engine.MoveCaret(1, 0, false);
    // Row 2 is clear of the objects on row 0, so the insert is not mixed up with replacing one of
    // them.
    engine.MoveCaret(2, 0, false);
    prompt.asked.clear();
    const std::vector<uint8_t> before = Bytes();
    engine.InsertObject(56);
    EXPECT_EQ(Bytes() != before, c.inserted) << "limit " << c.limit;
    EXPECT_EQ(prompt.asked.size(), c.inserted ? 0u : 1u) << "limit " << c.limit;
    if (!c.inserted) {
      EXPECT_EQ(prompt.asked[0].text, "This operation would lead to too many dynamic objects in the block");
      EXPECT_EQ(prompt.asked[0].icon, PromptIcon::Error);
    }
  }
  (void)dialogs;
  // The registration is not part of the fixture, so it would outlive the test and reach later ones
  // that use number 56.
  RegisterObjectDialogLauncher(56, nullptr);
}

TEST_F(TextEngineTest, TheBlockSizeQuestionShowsKilobytesFrom10241On) {
  // The arguments are the bytes to add, the resulting size and the terminal's maximum. Kilobytes
  // are of 1024 bytes and rounded up: 20000 is 19.5 and shows as 20, 25000 is 24.4 and shows as
  // 25, 32000 is 31.25 and shows as 32.
  EXPECT_EQ(TextEditingEngine::BlockSizeQuestion(20000, 25000, 32000),
            "You are about to add 20 kbytes to the block This would make the block size 25 kbytes. Maximum text "
            "block size in this terminal is 32 kbytes. Add the bytes?");
  struct Case {
    int32_t bytes;
    const char* shown;
  };
  // 10240 is exactly 10 kilobytes and still shown in bytes; one byte more is shown in kilobytes
  // and, rounded up, already reads 11.
  for (const Case c : {Case{10240, "add 10240 bytes"}, Case{10241, "add 11 kbytes"}})
    EXPECT_NE(TextEditingEngine::BlockSizeQuestion(c.bytes, c.bytes + 100, 32000).find(c.shown), std::string::npos)
        << c.bytes;
}

TEST_F(TextEngineTest, NoToTheBlockSizeQuestionLeavesTheBlockAndTheSelection) {
  // A block near the terminal's 32000 bytes.
  SetWidth(80);
  // 200 rows of 60 characters make 12000 bytes of text alone, so the 30000 added below take the
  // block past its maximum. The rows go in directly and not through the engine, which is why the
  // size is recomputed next.
  for (int r = 0; r < 200; ++r) ASSERT_TRUE(block->InsertString(static_cast<uint32_t>(r), 0, std::string(60, 'a' + r % 20)));
  block->RecomputeSize();
  ASSERT_GT(block->GetSize(), 10000);
  engine.MoveCaret(0, 0, false);
  // Inserting would replace these five characters, so they must not be deleted before the question
  // has been answered.
  engine.MoveCaret(0, 5, true);
  const std::vector<uint8_t> before = Bytes();
  prompt.answer = PromptAnswer::No;
  prompt.asked.clear();
  EXPECT_FALSE(engine.InsertPlainText(std::string(30000, 'Q')));
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].caption, "Maximum block size reached");
  EXPECT_EQ(prompt.asked[0].defaultAnswer, PromptAnswer::No);
  EXPECT_EQ(Bytes(), before);
  Cell start, end;
  ASSERT_TRUE(engine.GetSelection(start, end)) << "the selection stays on No";
  EXPECT_EQ(end, (Cell{0, 5}));
}

// ---------------------------------------------------------------- editing rules

TEST_F(TextEngineTest, OverwriteReplacesBeforeTheLastObjectAndInsertsAfterIt) {
  // A stands at column 0 and B at 5. The x overwrites the empty cell at 2, so B stays at 5; column
  // 9 is past the last object, so y is inserted there and the gap before it is kept.
  Type("A    B");
  engine.ToggleOverwrite();
  engine.MoveCaret(0, 2, false);
  Type("x");
  EXPECT_EQ(Layout(), "0:0=A x  B ") << "a gap before an object is overwritten, nothing moves";
  engine.MoveCaret(0, 9, false);
  Type("y");
  EXPECT_EQ(Layout(), "0:0=A x  B   y ");
  EXPECT_EQ(engine.GetCaret(), (Cell{0, 10}));
  ExpectGridMatchesBlock("overwrite");
}

TEST_F(TextEngineTest, ASelectionDraggedPastTheLastObjectEndsAtTheContentEnd) {
  Type("AB\rCD");
  engine.ButtonDown(0, 1, false);
  // The mouse is dragged and released well below and to the right of the text, whose end is (1, 2)
  // behind "CD"; the selection is cut back to that cell.
  engine.MouseMove(4, 30);
  engine.ButtonUp(6, 40);
  Cell start, end;
  ASSERT_TRUE(engine.GetSelection(start, end));
  EXPECT_EQ(start, (Cell{0, 1}));
  EXPECT_EQ(end, (Cell{1, 2}));
  EXPECT_FALSE(engine.IsDragging());
}

TEST_F(TextEngineTest, DeletingASelectionAtALineEndTakesTheLineBreak) {
  Type("AB\rCD");
  engine.MoveCaret(0, 1, false);
  // The selection covers just the B, but its end is the end of the line. Deleting it therefore
  // removes the break too, and "CD" joins the A.
  engine.MoveCaret(0, 2, true);
  engine.DeleteSelection();
  EXPECT_EQ(Layout(), "0:0=ACD ");
  EXPECT_EQ(engine.GetCaret(), (Cell{0, 1}));
  ExpectGridMatchesBlock("line break deleted");
}

TEST_F(TextEngineTest, AnObjectWhoseLengthChangesInItsDialogShiftsTheObjectsBehindIt) {
  Type("ab          cd\rZ");
  // The plain pointer is kept to set the length before the block takes ownership. Adding the field
  // of 3 at column 3 moves "cd" from column 12 to 15.
  auto* field = new DTxAnaNumeric(0, 3);
  field->m_Positions.Set(3);
  ASSERT_TRUE(block->AddObject(std::unique_ptr<DTxObject>(field)));
  ASSERT_EQ(Layout(), "0:0=ab 0:3=#-- 0:15=cd|Z ");
  // Acts as a dialog in which the user changes the length from 3 to 5 and confirms. The two extra
  // cells move "cd" from column 15 to 17, while the Z behind the line break keeps its place.
  RegisterObjectDialogLauncher(56, [](DBase& o, int) {
    static_cast<DTxAnaNumeric&>(o).m_Positions.Set(5);
    return 1;
  });
  // Column 4 is inside the field, not its first cell; a double click anywhere on it has to find
  // the object.
  engine.DoubleClick(0, 4);
  EXPECT_EQ(Layout(), "0:0=ab 0:3=#---- 0:17=cd|Z ");
  ExpectGridMatchesBlock("after the dialog");
  RegisterObjectDialogLauncher(56, nullptr);
}

TEST_F(TextEngineTest, CancelOfANewObjectsDialogChangesNothingAndNoDialogSaysSo) {
  Type("AB");
  const std::vector<uint8_t> before = Bytes();
  // Returning 0 stands for Cancel: the new object is dropped and nobody is asked anything. With no
  // launcher registered the block is equally unchanged, but the user is told why.
  RegisterObjectDialogLauncher(57, [](DBase&, int) { return 0; });
  engine.InsertObject(57);
  EXPECT_EQ(Bytes(), before);
  EXPECT_TRUE(prompt.asked.empty());
  RegisterObjectDialogLauncher(57, nullptr);
  engine.InsertObject(57);
  EXPECT_EQ(Bytes(), before);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, TextEditingEngine::kNoObjectDialog);
}

TEST_F(TextEngineTest, ADeletedObjectIsToldToTheFollowingViewsWhileItStillExists) {
  ASSERT_TRUE(block->AddObject(std::make_unique<DTxJump>(0, 0)));
  view.follows = true;
  engine.MoveCaret(0, 0, false);
  engine.DeleteAtCaret();
  // The view notes at the moment of the hint whether the object is still there. The order matters
  // because a following view receives an address, which would be dangling if the block had deleted
  // the object first.
  ASSERT_EQ(view.hintObjectAlive.size(), 1u);
  EXPECT_TRUE(view.hintObjectAlive[0]);
  EXPECT_TRUE(block->IsEmpty());
}

// ---------------------------------------------------------------- clipboard

TEST_F(TextEngineTest, CopyGivesATextBlockAndItsRowsAsText) {
  Type("AB\rCDE\rF");
  engine.MoveCaret(0, 1, false);
  engine.MoveCaret(1, 2, true);
  ASSERT_TRUE(engine.Copy());
  EXPECT_TRUE(ClipboardHasKind(5));
  // The text form ends each row with a break, the last one included, whereas the block form pasted
  // below has just the one between the rows: "B|CD" goes in behind the F.
  EXPECT_EQ(engine.SelectionText(), "B\r\nCD\r\n");
  engine.MoveCaret(2, 1, false);
  ASSERT_TRUE(engine.Paste());
  EXPECT_EQ(Layout(), "0:0=AB|CDE|FB|CD ");
  ExpectGridMatchesBlock("pasted");
}

TEST_F(TextEngineTest, AFreeRunningRowGoesToTheClipboardWhole) {
  // Longer than the pieces of 199 in which plain text is inserted, to show that copying does not
  // cut a row.
  Type(std::string(600, 'w'));
  engine.MoveCaret(0, 0, false);
  engine.MoveCaret(0, 600, true);
  EXPECT_EQ(engine.SelectionText(), std::string(600, 'w') + "\r\n");
}

TEST_F(TextEngineTest, PlainTextIsMadeOfTerminalCharactersAndGoesInBy199) {
  struct Case {
    std::string in;
    bool graphic;
    std::string out;
  };
  // A character the terminal lacks becomes a question mark, and # counts as one of those unless
  // the graphic flag is set. Both \r\n and \n turn into a single \r, the block's own line break.
  const Case cases[] = {
      {"AB#", false, "AB?"},
      {"AB#", true, "AB#"},
      {"a\r\nb\nc", false, "a\rb\rc"},
      {std::string("x\x02y", 3), false, "x?y"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextEditingEngine::PlainTextForBlock(c.in, c.graphic, 100), c.out) << c.in;
  // The last argument is the greatest length of the result; text beyond it is cut off.
  EXPECT_EQ(TextEditingEngine::PlainTextForBlock(std::string(500, 'a'), false, 300).size(), 300u);

  std::vector<size_t> lengths;
  for (const std::string& piece : TextEditingEngine::PlainTextPieces(std::string(500, 'P'))) lengths.push_back(piece.size());
  // 199 + 199 + 102 = 500. Inserting that text must leave no trace of the pieces: one unbroken row
  // with the caret behind it.
  EXPECT_EQ(lengths, (std::vector<size_t>{199, 199, 102}));
  ASSERT_TRUE(engine.InsertPlainText(std::string(500, 'P')));
  std::string row;
  block->RenderRowText(0, 0, 2047, row, 2048);
  EXPECT_EQ(row, std::string(500, 'P'));
  EXPECT_EQ(engine.GetCaret(), (Cell{0, 500}));
}

// On a block of fixed width (the smallest terminal's two rows of 16) a
// pasted line break holds no cell: the text goes on at the next row's start,
// as Enter takes the caret there, and past the last row the break is left
// out. The block saves, opens and saves again, in either kind of file, as
// it was pasted.
TEST_F(TextEngineTest, APastedLineBreakOfAFixedWidthBlockGoesOnAtTheNextRow) {
  struct Case {
    const char* clipboard;
    Cell caret;
    const char* layout;
  };
  // In the second case AB starts at column 3, the first break leads to row 1, and the second would
  // lead past the last row, so it is dropped and EF follows CD directly. In the third, the first
  // break takes the caret to row 1 and the other is dropped, leaving X at (1, 0).
  const Case cases[] = {
      {"AB\r\nCD", {0, 0}, "0:0=AB 1:0=CD "},
      {"AB\nCD\r\nEF", {0, 3}, "0:3=AB 1:0=CDEF "},
      {"\r\n\r\nX", {0, 0}, "1:0=X "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clipboard);
    // A new block for each case, so nothing pasted earlier is left in the two rows.
    Open(kSmallestType, 16);
    ASSERT_FALSE(block->IsFreeRunning());
    engine.MoveCaret(static_cast<int>(c.caret.row), static_cast<int>(c.caret.col), false);
    ASSERT_TRUE(engine.InsertPlainText(TextEditingEngine::PlainTextForBlock(c.clipboard, false, 100)));
    EXPECT_EQ(Layout(), c.layout);
    ExpectGridMatchesBlock("pasted");
    ExpectLayoutAfterReopening(c.layout);
  }
}

// Nor does a line break typed with Ctrl+Enter, or one of free-running text
// pasted from the clipboard's text block, go into a block of fixed width:
// the text goes on at the next row's start.
TEST_F(TextEngineTest, AFixedWidthBlockTakesNoLineBreakTypedOrPastedAsABlock) {
  Open(kSmallestType, 16);
  Type("AB");
  // The last argument is Ctrl. The caret goes from (0, 2) to (1, 0) and no break is stored, so the
  // layout shows two separate texts without a bar.
  engine.KeyDown(Qt::Key_Return, false, true);
  Type("CD");
  EXPECT_EQ(Layout(), "0:0=AB 1:0=CD ");
  EXPECT_EQ(engine.GetCaret(), (Cell{1, 2}));
  ExpectLayoutAfterReopening("0:0=AB 1:0=CD ");

  // The source block is free-running and does store the break. The clipboard outlives the change
  // to the fixed block, so the paste has to turn that break into a move to the next row.
  Open(kSmallestType, 0);
  Type("AB\rCD");
  engine.MoveCaret(0, 0, false);
  engine.MoveCaret(1, 2, true);
  ASSERT_TRUE(engine.Copy());
  Open(kSmallestType, 16);
  ASSERT_TRUE(engine.Paste());
  EXPECT_EQ(Layout(), "0:0=AB 1:0=CD ");
  ExpectGridMatchesBlock("pasted");
  ExpectLayoutAfterReopening("0:0=AB 1:0=CD ");
}

TEST_F(TextEngineTest, TextCopiedInAProjectOfAnotherTerminalPastesThere) {
  Type("AB\rCD");
  engine.MoveCaret(0, 0, false);
  engine.MoveCaret(1, 2, true);
  ASSERT_TRUE(engine.Copy());
  // Opened after the copy, so the record made on the first terminal is read by a block that
  // belongs to another one.
  Open(14);  // a monochrome terminal of 240 x 64
  ASSERT_TRUE(engine.Paste());
  EXPECT_EQ(Layout(), "0:0=AB|CD ");
  EXPECT_EQ(engine.GetCaret(), (Cell{1, 2}));
  ExpectGridMatchesBlock("pasted on the other terminal");
}

TEST_F(TextEngineTest, AGraphicBlockOnTheClipboardIsRefused) {
  DGraphicBlock graphic;
  // The copy itself has to succeed, otherwise the paste would be refused for an empty clipboard
  // and not for the kind of block on it.
  ASSERT_TRUE(CopyBlockToClipboard(graphic));
  Type("AB");
  const std::vector<uint8_t> before = Bytes();
  EXPECT_FALSE(engine.Paste());
  EXPECT_EQ(Bytes(), before);
}

TEST_F(TextEngineTest, ADamagedRecordPastesNothing) {
  Type("AB");
  engine.MoveCaret(0, 0, false);
  engine.MoveCaret(0, 2, true);
  ASSERT_TRUE(engine.Copy());
  QClipboard* clipboard = QGuiApplication::clipboard();
  QByteArray record = clipboard->mimeData()->data(kPrivateClipboardMime);
  // Half of a valid record: the start still looks right and reading fails further on, so the paste
  // must not have changed the block by then.
  record.truncate(record.size() / 2);
  // The new data carries the private format alone, so there is no plain text the paste could use
  // instead. The clipboard takes ownership of it.
  auto* data = new QMimeData;
  data->setData(kPrivateClipboardMime, record);
  clipboard->setMimeData(data);
  engine.MoveCaret(0, 2, false);
  const std::vector<uint8_t> before = Bytes();
  EXPECT_FALSE(engine.Paste());
  EXPECT_EQ(Bytes(), before);
}

}  // namespace
}  // namespace texttest
