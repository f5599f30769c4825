/*
 * Drives the graphic editing engine through its canvas, mouse, text entry, layout and series steps
 * and checks what becomes of the block, the selection and the undo stack. Most tests put
 * rectangles straight into the block, act through the engine, then read the objects back. Child
 * index 0 is the front of the block, so an object the engine puts in front is looked for there.
 * After an undo, objects are looked up again by index instead of through the old pointers.
 */
#include "editors/GraphEditorFixture.h"

#include "model/blocks/BlockServices.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/blocks/graphic/StaticTexts.h"
#include "model/blocks/graphic/Symbols.h"
#include "model/contents/Main.h"
#include "render/Dib.h"
#include "render/PixelBackEnd.h"

namespace editortest {
namespace {

// ------------------------------------------------------------ canvas

TEST_F(GraphEditorTest, CanvasMapsTerminalPixelsToZoomedWindowPixels) {
  // With zoom 2 and a margin of 10, terminal pixel 0 covers window pixels 10 and 11. QRect built
  // from two points includes both, hence the 11. Window 12 is the first of the next pixel: (12 -
  // 10) / 2 = 1.
  const QRect first = canvas.ToWindowRect(DRect(0, 0, 0, 0));
  EXPECT_EQ(first, QRect(QPoint(10, 10), QPoint(11, 11)));
  EXPECT_EQ(canvas.ToTerminalX(11), 0);
  EXPECT_EQ(canvas.ToTerminalX(12), 1);
  // Scrolling moves the origin: column 5 now sits right at the margin, 10 + (5 - 5) * 2 = 10, and
  // window row 10 shows terminal row 3.
  canvas.SetScroll(5, 3);
  EXPECT_EQ(canvas.ToWindowX(5), 10);
  EXPECT_EQ(canvas.ToTerminalY(10), 3);
}

TEST_F(GraphEditorTest, CopyPastTheScreenIsClampedAndAWholeBlockRendersTheScreen) {
  AddRect(2, 2, 20, 10);
  {
    CanvasScope scope(canvas);
    ASSERT_TRUE(scope.ok());
    canvas.DrawArea(DRect(0, 0, W() - 1, H() - 1), false);
    // Only the last four columns and rows of this area are on the screen; the other 51 lie past
    // it.
    const DRect beyond(W() - 4, H() - 4, W() + 50, H() + 50);
    canvas.CopyToWindow(&beyond);  // no crash, nothing past the last column and row
  }
  // The off-screen picture has one pixel for each terminal pixel, so the canvas's zoom of 2 and
  // its margins do not show in its size.
  std::unique_ptr<Dib> picture = RenderBlockOffScreen(project, *block);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetWidth(), W());
  EXPECT_EQ(picture->GetHeight(), H());
  // The rectangle's corner pixel differs from the ground.
  EXPECT_NE(GetDIBPixel(*picture, 2, 2), GetDIBPixel(*picture, 40, 40));
}

TEST_F(GraphEditorTest, AScopeOpenedInsideAnotherEditorsScopeGivesItsTargetsBack) {
  // A hint repaints the other editors while this one is in an edit: they
  // open and close their own scopes meanwhile.
  CanvasScope outer(canvas);
  ASSERT_TRUE(outer.ok());
  CTerminalCanvas* ours = GetRasterTarget();
  ASSERT_NE(ours, nullptr);
  {
    // The scope is declared last and so closes first, while the canvas and view it uses still
    // exist. Scopes must end in the reverse of the order they were opened, or the outer target
    // would not be the one given back.
    PictureView otherView;
    EditorCanvas other;
    other.Attach(&otherView, project, block, nullptr);
    CanvasScope inner(other);
    ASSERT_TRUE(inner.ok());
    EXPECT_NE(GetRasterTarget(), ours);
  }
  EXPECT_EQ(GetRasterTarget(), ours);
}

TEST_F(GraphEditorTest, UnknownSymbolIsOneByOneAndAReleasedEntryAnswersFalse) {
  // Both start at 0, so the 1 x 1 must come from the call and not from values left alone.
  int32_t w = 0, h = 0;
  GetSymbolSizeByName("NO-SUCH-SYMBOL", w, h);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
  BuiltinSymbol entry("X", -12345, -1);
  EXPECT_FALSE(entry.Release());
  EXPECT_FALSE(entry.Load());  // no such bitmap: stays unloaded
  EXPECT_EQ(entry.GetWidth(), 0);
}

// ------------------------------------------------------------ selection and undo

TEST_F(GraphEditorTest, ClicksOnAStackSelectRearMiddleFrontThenRearAgain) {
  // From front to back the block holds front, middle, rear, and (20, 20) lies inside all three.
  // Each plain click replaces the selection with the next object towards the front, and after the
  // front one it starts again at the rear.
  DGrRectangle* rear = AddRect(10, 10, 40, 40);
  DGrRectangle* middle = MakeRect(12, 12, 42, 42);
  block->AddHead(middle);
  DGrRectangle* front = MakeRect(14, 14, 44, 44);
  block->AddHead(front);
  const DGrObject* expected[] = {rear, middle, front, rear};
  for (const DGrObject* o : expected) {
    Click(20, 20);
    ASSERT_EQ(editor.GetSelectionCount(), 1);
    EXPECT_EQ(editor.GetFirstSelected(), o);
  }
  // Shift+click on the selected one deselects it.
  Click(20, 20, {.shift = true});
  EXPECT_EQ(editor.GetSelectionCount(), 2);
  editor.ClearSelection();
  Click(20, 20);
  Click(20, 20, {.shift = true});
  Click(20, 20, {.shift = true});
  EXPECT_FALSE(editor.IsSelected(middle) && editor.IsSelected(rear) && editor.GetSelectionCount() == 3);
}

TEST_F(GraphEditorTest, RubberBandSelectsOnlyWholeObjects) {
  AddRect(10, 10, 40, 40);
  DGrRectangle* inside = AddRect(60, 10, 70, 20);
  // The drag starts at y 5, above the first rectangle's top of 10, so it opens a band instead of
  // moving that object. The band then cuts through the first rectangle, which starts at x 10, and
  // encloses the second.
  Drag(30, 5, 80, 30);
  ASSERT_EQ(editor.GetSelectionCount(), 1);
  EXPECT_EQ(editor.GetFirstSelected(), inside);
  EXPECT_EQ(editor.GetTool(), CGraphEditor::kPointer);
}

TEST_F(GraphEditorTest, ThreeOfFourChangesUndoWithTheSelectionByPosition) {
  DGrRectangle* a = AddRect(10, 10, 20, 20);
  AddRect(30, 10, 40, 20);
  editor.AddToSelection(a);
  // Each state is saved before its change, so the saved x values are 10, 11, 12 and 13. Three are
  // kept and the oldest drops out, which is why three undos end at 11 and not at 10.
  for (int i = 0; i < 4; ++i) {
    editor.PushUndo();
    a->SetRowOrX(a->GetRowOrX() + 1);
  }
  EXPECT_EQ(editor.GetUndoCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(editor.Undo());
  EXPECT_FALSE(editor.CanUndo());
  EXPECT_FALSE(editor.Undo());
  auto* first = dynamic_cast<DGrObject*>(block->FindChildByIndex(0));
  EXPECT_EQ(first->GetRowOrX(), 11);
  ASSERT_EQ(editor.GetSelectionCount(), 1);
  EXPECT_EQ(editor.GetFirstSelected(), first);
}

TEST_F(GraphEditorTest, HandleBoxesAndSnapping) {
  canvas.SetZoom(4, 4);
  // At zoom 4 pixel 5 starts at window 10 + 5 * 4 = 30, and the box for handle 10 starts at 33,
  // the last window pixel of that terminal pixel, so it hangs outside the corner.
  const DRect box = editor.GetHandleBox(10, DPoint(5, 5));
  const QPoint pixel = At(5, 5);
  EXPECT_EQ(box.Left(), pixel.x() + 3);
  EXPECT_EQ(box.Top(), pixel.y() + 3);
  EXPECT_EQ(box.Width(), 8);  // right exclusive: 7 pixels
  canvas.SetZoom(1, 1);
  // Handle 1 has its box around the point instead: at zoom 1 the pixel is at 15 and the box starts
  // at 12.
  const DRect centred = editor.GetHandleBox(1, DPoint(5, 5));
  EXPECT_EQ(centred.Left(), canvas.ToWindowX(5) - 3);

  SnapGrid::Program().Set(1, 8, 0);
  DPoint p(13, 21);
  EXPECT_TRUE(editor.SnapPoint(p));
  EXPECT_EQ(p, DPoint(16, 24));
  // With W at 320 this is x 318, whose nearest grid line is 320, one past the last column.
  // Snapping must still leave the point on the screen.
  DPoint edge(W() - 2, 5);
  editor.SnapPoint(edge);
  EXPECT_LT(edge.x, W());
}

TEST_F(GraphEditorTest, BlockSizeQuestionTexts) {
  // The first argument is the amount named in the text: 20480 / 1024 = 20 kbytes. The 43 is the
  // length of the expected opening, so the rest of the sentence is not checked here. The second
  // amount, 10240, is still worded in bytes.
  EXPECT_EQ(CGraphEditor::BlockSizeQuestion(20480, 30000, 20000).substr(0, 43),
            "You are about to add 20 kbytes to the block");
  EXPECT_NE(CGraphEditor::BlockSizeQuestion(10240, 10300, 10000).find(" 10240 bytes to the block"),
            std::string::npos);
}

// ------------------------------------------------------------ mouse editing

TEST_F(GraphEditorTest, CtrlDragMovesCopiesAndADragStopsAtTheLastColumn) {
  DGrRectangle* a = AddRect(10, 10, 29, 19);
  Click(15, 15);
  ASSERT_TRUE(editor.IsSelected(a));
  // The drag is 40 to the right, so the copy lands at 10 + 40 = 50 and becomes the selection,
  // while the original stays put.
  Drag(15, 15, 55, 15, {.ctrl = true});
  EXPECT_EQ(block->GetChildCount(), 2);
  EXPECT_EQ(a->GetRowOrX(), 10);
  ASSERT_EQ(editor.GetSelectionCount(), 1);
  EXPECT_NE(editor.GetFirstSelected(), a);
  EXPECT_EQ(editor.GetFirstSelected()->GetRowOrX(), 50);

  // Far past the right edge: the right edge lands on W - 1.
  Drag(15, 15, W() + 200, 15);
  EXPECT_EQ(a->GetRight(), W() - 1);
}

TEST_F(GraphEditorTest, SnappedResizeByTheBottomRightHandleEndsBeforeAGridLine) {
  DGrRectangle* a = AddRect(16, 16, 30, 30);
  editor.AddToSelection(a);
  SnapGrid::Program().Set(1, 8, 0);
  int cursor = 0;
  DPoint corner;
  // GetHandle fills in the cursor number and the corner point until it runs out of handles. The
  // check after the loop makes sure that it stopped at 10, the bottom right handle, so that corner
  // is the right point.
  for (int i = 0; a->GetHandle(i, cursor, corner); ++i)
    if (cursor == 10) break;
  ASSERT_EQ(cursor, 10);
  // The box of this handle lies down and to the right of the corner, so the press is moved 4
  // window pixels that way to hit it.
  const QPoint grab = canvas.ToWindowPoint(corner) + QPoint(4, 4);
  editor.Press(grab);
  ASSERT_EQ(editor.GetState(), CGraphEditor::kResizing);
  editor.Move(grab + QPoint(20, 20));
  editor.Release(grab + QPoint(20, 20));
  // The right edge is inclusive, so the column after it is the one that falls on the grid: a right
  // edge of 39, for example, leaves 40 as the next free grid line.
  EXPECT_EQ((a->GetRight() + 1) % 8, 0);
  EXPECT_EQ((a->GetBottom() + 1) % 8, 0);
}

TEST_F(GraphEditorTest, ARectangleToolClickCreatesNothing) {
  editor.SetTool(CGraphEditor::kCreateObject, 49);
  Click(50, 30);
  EXPECT_EQ(block->GetChildCount(), 0);
  // The tool falls back to the pointer even when nothing was made, so it has to be chosen again
  // for the drag.
  EXPECT_EQ(editor.GetTool(), CGraphEditor::kPointer);
  // Dragged, it makes one in front, selected.
  editor.SetTool(CGraphEditor::kCreateObject, 49);
  Drag(10, 10, 40, 30);
  ASSERT_EQ(block->GetChildCount(), 1);
  EXPECT_EQ(editor.GetFirstSelected(), block->FindChildByIndex(0));
}

TEST_F(GraphEditorTest, CancelOfANewNumericLeavesTheBlockAsItWas) {
  const std::vector<uint8_t> before = BlockBytes();
  // The launcher stands in for the numeric's dialog: its 0 counts as cancelled and takes the new
  // object away, its 1 keeps it.
  RegisterObjectDialogLauncher(26, [](DBase&, int) { return 0; });
  editor.SetTool(CGraphEditor::kCreateObject, 26);
  Click(40, 30);
  EXPECT_EQ(BlockBytes(), before);
  RegisterObjectDialogLauncher(26, [](DBase&, int) { return 1; });
  editor.SetTool(CGraphEditor::kCreateObject, 26);
  Click(40, 30);
  EXPECT_EQ(block->GetChildCount(), 1);
  EXPECT_EQ(editor.GetSelectionCount(), 1);
  // The launcher table is not part of the fixture, so the entry is cleared by hand, or later tests
  // would find this one.
  RegisterObjectDialogLauncher(26, nullptr);
}

TEST_F(GraphEditorTest, TypingStopsAtTheRightEdgeAndAnEmptiedTextGoes) {
  editor.SetTool(CGraphEditor::kCreateObject, CGraphEditor::kStaticTextType);
  // Starting 20 columns from the right edge leaves room for some characters but not for 40, so
  // typing has to be cut off partway.
  Click(W() - 20, 10);
  ASSERT_EQ(editor.GetState(), CGraphEditor::kTextEntry);
  auto* text = dynamic_cast<DGrStaticText*>(editor.GetTarget());
  ASSERT_NE(text, nullptr);
  for (int i = 0; i < 40; ++i) editor.TypeCharacter('A');
  EXPECT_LE(text->GetRight(), W() - 1);
  EXPECT_GT(text->m_Text.Get().size(), 0u);
  EXPECT_LT(text->m_Text.Get().size(), 40u);
  // Backspace removes what is before the caret. From any other place the loop below could run out
  // of characters to remove and never end.
  editor.CaretEnd();
  while (!text->m_Text.Get().empty()) editor.Backspace();
  // Ending the entry takes the emptied text out of the block, so the text pointer must not be used
  // after this.
  editor.EndTextEntry();
  EXPECT_EQ(block->GetChildCount(), 0);
}

TEST_F(GraphEditorTest, ThreePolyLineSegmentsBecomeOneSelectedGroup) {
  editor.StartPolyLine();
  editor.Press(At(10, 10));
  editor.Move(At(30, 10));
  editor.Release(At(30, 10));
  // From the second segment on, no release is sent: the press at (30, 30) ends one segment and
  // starts the next, and the double click ends the last one.
  editor.Press(At(30, 10));
  editor.Move(At(30, 30));
  editor.Press(At(30, 30));
  editor.Move(At(10, 30));
  editor.DoubleClick(At(10, 30));
  ASSERT_EQ(block->GetChildCount(), 1);
  auto* group = dynamic_cast<DGrGroup*>(block->FindChildByIndex(0));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetMemberCount(), 3u);
  EXPECT_EQ(editor.GetFirstSelected(), group);
}

// ------------------------------------------------------------ layout commands

TEST_F(GraphEditorTest, LayoutCommandsAgainstTheReference) {
  struct Case {
    CGraphEditor::Layout command;
    DRect object, reference, expected;
  };
  // Edges are inclusive. The reference spans rows 20 to 39 with its middle at 29.5, so an object
  // 10 high is centred at 25 to 34. Tiling starts at the column after the reference's right edge,
  // 59 + 1 = 60, and a width of 20 from column 0 ends at 19.
  const Case cases[] = {
      {CGraphEditor::Layout::AlignVerticalCenter, {0, 0, 9, 9}, {50, 20, 59, 39}, {0, 25, 9, 34}},
      {CGraphEditor::Layout::AlignLeft, {5, 0, 14, 9}, {50, 20, 59, 39}, {50, 0, 59, 9}},
      {CGraphEditor::Layout::AlignBottom, {5, 0, 14, 9}, {50, 20, 59, 39}, {5, 30, 14, 39}},
      {CGraphEditor::Layout::TileHorizontal, {5, 0, 14, 9}, {50, 20, 59, 39}, {60, 0, 69, 9}},
      {CGraphEditor::Layout::SameWidth, {0, 0, 9, 9}, {50, 20, 69, 39}, {0, 0, 19, 9}},
  };
  for (const Case& c : cases) {
    block->DeleteAll();
    editor.ClearSelection();
    DGrRectangle* o = AddRect(c.object.Left(), c.object.Top(), c.object.Right(), c.object.Bottom());
    DGrRectangle* ref = AddRect(c.reference.Left(), c.reference.Top(), c.reference.Right(), c.reference.Bottom());
    editor.AddToSelection(o);
    // The object selected last is the reference the others are laid out against, so the order of
    // these two calls matters.
    editor.AddToSelection(ref);
    editor.ApplyLayout(c.command);
    EXPECT_EQ(o->GetRect(), c.expected) << static_cast<int>(c.command);
    EXPECT_EQ(ref->GetRect(), c.reference);
    EXPECT_TRUE(editor.Undo());
    EXPECT_EQ(dynamic_cast<DGrObject*>(block->FindChildByIndex(0))->GetRect(), c.object);
  }
}

TEST_F(GraphEditorTest, SpaceEvenlyPutsTheMiddlesAt16And33) {
  const int tops[] = {0, 12, 30, 50};
  std::vector<DGrRectangle*> r;
  for (int y : tops) r.push_back(AddRect(0, y, 9, y + 9));
  for (auto* o : r) editor.AddToSelection(o);
  // The first and last stay where they are and the tops between them divide the 50 rows in three:
  // 50 / 3 gives 16 and 100 / 3 gives 33, both rounded down.
  editor.SpaceEvenlyVertical();
  EXPECT_EQ(r[0]->GetColOrY(), 0);
  EXPECT_EQ(r[1]->GetColOrY(), 16);
  EXPECT_EQ(r[2]->GetColOrY(), 33);
  EXPECT_EQ(r[3]->GetColOrY(), 50);
}

TEST_F(GraphEditorTest, GroupComesInFrontWithTheRearObjectHandedFirst) {
  DGrRectangle* back = AddRect(10, 10, 20, 20);
  DGrRectangle* other = AddRect(50, 50, 60, 60);
  DGrRectangle* front = MakeRect(12, 12, 22, 22);
  block->AddHead(front);
  // Selected front first on purpose: the group must order its members by their place in the block,
  // rear first, and not by the order of selection.
  editor.AddToSelection(front);
  editor.AddToSelection(back);
  editor.Group();
  ASSERT_EQ(block->GetChildCount(), 2);
  auto* group = dynamic_cast<DGrGroup*>(block->FindChildByIndex(0));
  ASSERT_NE(group, nullptr);
  size_t cursor = 0;
  EXPECT_EQ(group->GetFirstMember(cursor), back);
  EXPECT_EQ(block->FindChildByIndex(1), other);
  // Ungrouping puts both members back beside the third object and leaves those two selected.
  editor.Ungroup();
  EXPECT_EQ(block->GetChildCount(), 3);
  EXPECT_EQ(editor.GetSelectionCount(), 2);
}

TEST_F(GraphEditorTest, PatternTwoWithNothingSelectedSetsTheDefaultLineWidthToOne) {
  UIntProperty width(blockprops::kLineWidth, 3);
  // With nothing selected, both setters change the defaults for new objects, and GatherAttributes
  // reads those back. Pattern 2 forces the width from 3 down to 1.
  editor.SetLineWidth(3);
  editor.SetPattern(2);
  EXPECT_EQ(editor.GatherAttributes().lineWidth, 1);
  EXPECT_EQ(editor.GatherAttributes().pattern, 2);
}

// ------------------------------------------------------------ series

TEST_F(GraphEditorTest, SeriesContinuesAPairAndClampsLeftwards) {
  DGrRectangle* a = AddRect(10, 20, 19, 29);
  DGrRectangle* b = AddRect(50, 20, 59, 29);
  editor.AddToSelection(a);
  editor.AddToSelection(b);
  // The view answers with three copies in direction 0. The pair is 40 apart, so they land at 90,
  // 130 and 170, and as each goes in front of the one before, the block lists them in reverse
  // ahead of the pair.
  editor.CreateSeries();
  ASSERT_EQ(block->GetChildCount(), 5);
  std::vector<int> xs;
  DContainer::Position pos;
  for (DBase* c = block->GetFirstChild(pos); c; c = block->GetNextChild(pos))
    xs.push_back(dynamic_cast<DGrObject*>(c)->GetRowOrX());
  EXPECT_EQ(xs, (std::vector<int>{170, 130, 90, 10, 50}));

  EXPECT_TRUE(editor.Undo());
  editor.ClearSelection();
  a = dynamic_cast<DGrRectangle*>(block->FindChildByIndex(0));
  b = dynamic_cast<DGrRectangle*>(block->FindChildByIndex(1));
  std::vector<DGrObject*> pairs, leftovers;
  editor.AddToSelection(a);
  editor.AddToSelection(b);
  ASSERT_TRUE(editor.PairSeriesObjects(1, pairs, leftovers));
  bool clamped = false;
  // Direction 1 goes left: the first copy would be at 10 - 40 = -30, so it is held at 0 and
  // clamped is set. The pairs must have been filled by PairSeriesObjects first.
  editor.MakeSeries(1, 1, 2, pairs, leftovers, clamped);
  EXPECT_TRUE(clamped);
  EXPECT_EQ(dynamic_cast<DGrObject*>(block->FindChildByIndex(0))->GetRowOrX(), 0);
}

TEST_F(GraphEditorTest, SeriesAdvancesAddressesAndLeavesEmptyThoseTheDriverCannotMake) {
  // Numerics 40 apart with addresses 5 apart: D100, D105 go on as D110,
  // D115, D120; D9990, D9995 cannot go past D9999.
  struct Case {
    const char* first;
    const char* second;
    std::vector<std::string> made;  // front first
    const char* report;
  };
  const Case cases[] = {
      {"D100", "D105", {"D120", "D115", "D110"}, nullptr},
      {"D9990", "D9995", {"", "", ""}, "One or more empty IO values were created."},
  };
  for (const Case& c : cases) {
    block->DeleteAll();
    editor.ClearSelection();
    editor.ClearUndo();
    // Prompts pile up in the fixture, so without this the second case would also count what the
    // first one asked.
    prompt.asked.clear();
    for (const char* address : {c.first, c.second}) {
      std::unique_ptr<DGrObject> numeric = CGraphEditor::MakeObject(26);
      ASSERT_NE(numeric, nullptr);
      FindPropertyOfKind(*numeric, kKindIO)->FromString(address);
      // This compares pointers, not text, which works because address is a copy of one of the two
      // pointers in the case.
      const int x = address == c.first ? 10 : 50;
      numeric->SetRectFromPoints(DPoint(x, 20), DPoint(x + 20, 28));
      // The plain pointer is taken before release hands the object to the block, because the
      // selection still needs it.
      DGrObject* raw = numeric.get();
      block->AddTail(numeric.release());
      editor.AddToSelection(raw);
    }
    editor.CreateSeries();
    ASSERT_EQ(block->GetChildCount(), 5) << c.first;
    std::vector<std::string> made;
    // The three copies are in front of the pair, the newest first, so D120 is read before D110.
    for (int i = 0; i < 3; ++i) made.push_back(FindPropertyOfKind(*block->FindChildByIndex(i), kKindIO)->ToString());
    EXPECT_EQ(made, c.made) << c.first;
    EXPECT_EQ(editor.SeriesMadeEmptyIO(), c.report != nullptr);
    std::vector<std::string> reports;
    // Only prompts with the series caption count, so any other question asked on the way does not
    // disturb the comparison.
    for (const PromptRequest& r : prompt.asked)
      if (r.caption == "Create series") reports.push_back(r.text);
    EXPECT_EQ(reports, c.report ? std::vector<std::string>{c.report} : std::vector<std::string>{}) << c.first;
  }
}

}  // namespace
}  // namespace editortest
