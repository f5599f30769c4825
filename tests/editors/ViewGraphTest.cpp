/*
 * Drives the graphic block editor's window with commands, keys, mouse events and scripted dialogs,
 * then checks the block, the panes, the cursor or the pixels. The base fixture supplies the
 * project, document and block; a test adds objects and opens a view on that block. Picture tests
 * read the viewport at zoom 2 with margins of 10 and compare it with an off-screen rendering of
 * the block. Draft mode, the snap grid and the clipboard outlive a view, so the drag tests that
 * compare pictures set draft mode before they press the button.
 */
#include "editors/GraphEditorFixture.h"
#include "editors/PictureDifference.h"

#include <QAction>
#include <QMouseEvent>
#include <QTest>

#include "editors/CViewGraph.h"
#include "editors/GraphCommands.h"
#include "editors/BlockClipboard.h"
#include "editors/GraphDialogs.h"
#include "render/Dib.h"
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"
#include "model/contents/Main.h"
#include "model/blocks/graphic/Symbols.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "render/ObjectSelection.h"
#include "render/SnapGrid.h"

namespace editortest {
namespace {

// Tests hold their view in a local unique_ptr, so it is destroyed before the fixture takes down
// the document and block it refers to.
class ViewGraphTest : public GraphEditorTest {
 protected:
  void SetUp() override {
    GraphEditorTest::SetUp();
    RegisterGraphicBlockEditor();
    // The screen alone, framed, unless a test shows the terminal's front.
    project->ShowTerminalAround().Set(false);
  }
  // No frame window creates the view here, so OnInitialUpdate is called by hand, after the resize
  // and before the first paint. At zoom 2 with a margin of 10 the default size has room for at
  // most 345 x 265 terminal pixels; ShownScreen needs the whole terminal screen to fit.
  std::unique_ptr<CViewGraph> OpenView(QSize size = QSize(700, 540)) {
    auto view = std::make_unique<CViewGraph>(*doc, block->GetNumber());
    view->resize(size);
    view->OnInitialUpdate();
    view->show();
    QCoreApplication::processEvents();
    return view;
  }
  // A fresh rendering of the block with its first object spanning a..b.
  QImage RenderedWithFirstObjectAt(const DPoint& a, const DPoint& b) {
    // Works on a copy, so it can be called in the middle of a drag without touching the block
    // being edited. The block needs a graphic object at index 0.
    DGraphicBlock moved;
    moved.CopyFrom(*block);
    auto* o = dynamic_cast<DGrObject*>(moved.FindChildByIndex(0));
    o->SetRectFromPoints(a, b);
    std::unique_ptr<Dib> picture = RenderBlockOffScreen(project, moved);
    // QImage's == is false for different formats, so both sides of a comparison are brought to
    // RGB32.
    return DIBToBitmap(*picture).convertToFormat(QImage::Format_RGB32);
  }
  // Starts from a new CommandState, so nothing from an earlier query can pass for this answer.
  bool Enabled(CViewGraph& view, int id) {
    CommandState s;
    view.OnUpdateCommand(id, s);
    return s.enabled;
  }
};

TEST_F(ViewGraphTest, OpensAtZoomTwoWithMarginsOfTenAndZoomsOneToSixteen) {
  auto view = OpenView();
  EXPECT_EQ(view->GetZoom(), 2);
  EXPECT_EQ(view->Canvas().GetLeftMargin(), 10);
  EXPECT_EQ(view->Canvas().GetTopMargin(), 10);
  EXPECT_EQ(view->GetPrintTitle(), "Graphic 20 - " + block->Name().Get());
  // Twenty steps are more than the way from 2 to 16 can take; the surplus ones check that the zoom
  // stops at the limit instead of going past it or starting over. The same holds for the way down
  // to 1.
  for (int i = 0; i < 20; ++i) view->OnCommand(32839);
  EXPECT_EQ(view->GetZoom(), 16);
  EXPECT_FALSE(Enabled(*view, 32839));
  for (int i = 0; i < 20; ++i) view->OnCommand(32840);
  EXPECT_EQ(view->GetZoom(), 1);
  EXPECT_FALSE(Enabled(*view, 32840));
  EXPECT_TRUE(Enabled(*view, 32839));
}

TEST_F(ViewGraphTest, TheWindowShowsTheCanvasScaledTwiceAtTheMargins) {
  AddRect(4, 4, 40, 20);
  auto view = OpenView();
  const QImage shown = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  std::unique_ptr<Dib> picture = RenderBlockOffScreen(project, *block);
  ASSERT_NE(picture, nullptr);
  const QImage canvasImage = DIBToBitmap(*picture).convertToFormat(QImage::Format_RGB32);
  int differing = 0;
  // Terminal pixel (x, y) covers a 2 x 2 square of the window: x = 4 lies at columns 18 and 19. d
  // runs through the square, d % 2 giving the column and d / 2 the row. The bounds keep the reads
  // inside a window smaller than the scaled screen. Differences are summed so that a bad picture
  // gives one failure, not thousands.
  for (int y = 0; y < H() && 10 + 2 * y + 1 < shown.height(); ++y)
    for (int x = 0; x < W() && 10 + 2 * x + 1 < shown.width(); ++x)
      for (int d = 0; d < 4; ++d)
        differing += shown.pixel(10 + 2 * x + d % 2, 10 + 2 * y + d / 2) != canvasImage.pixel(x, y);
  EXPECT_EQ(differing, 0);
  // With JV_SHOT set to a file name the grabbed window is saved there, to be looked at by eye.
  if (const char* out = std::getenv("JV_SHOT")) shown.save(out);
}

TEST_F(ViewGraphTest, KeysMoveTheCursorAndCtrlEndShowsTheLastPixel) {
  auto view = OpenView();
  view->HandleKey(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(view->PaneX(), "0");
  // A bare arrow key moves ten pixels and one with Shift a single pixel: X goes from 0 to 10, then
  // Y from 0 to 1.
  view->HandleKey(Qt::Key_Right, Qt::NoModifier);
  EXPECT_EQ(view->PaneX(), "10");
  view->HandleKey(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(view->PaneY(), "1");
  view->HandleKey(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(view->PaneX(), QString::number(W() - 1));
  EXPECT_EQ(view->PaneY(), QString::number(H() - 1));
  view->HandleKey(Qt::Key_Escape, Qt::NoModifier);  // nothing
  EXPECT_EQ(block->GetChildCount(), 0);
}

TEST_F(ViewGraphTest, ToolStatesFollowTheTerminal) {
  auto view = OpenView();
  // 3D rectangles need more than two colours: this terminal has 256.
  EXPECT_TRUE(Enabled(*view, 32872));
  EXPECT_TRUE(Enabled(*view, 32797));
  view->OnCommand(32845);
  CommandState s;
  view->OnUpdateCommand(32845, s);
  EXPECT_TRUE(s.checked);
  // The state still says checked from the query before, so the view has to write false, not just
  // leave the field alone.
  view->OnUpdateCommand(32802, s);
  EXPECT_FALSE(s.checked);
  EXPECT_TRUE(view->Editor().IsFilled());
  // Layout commands follow the selection.
  EXPECT_FALSE(Enabled(*view, 32878));
  view->Editor().AddToSelection(AddRect(1, 1, 5, 5));
  view->Editor().AddToSelection(AddRect(10, 10, 15, 15));
  EXPECT_TRUE(Enabled(*view, 32878));
  // Two selected objects turn 32878 on but leave 32888 off, so the layout commands do not share
  // one condition.
  EXPECT_FALSE(Enabled(*view, 32888));
  EXPECT_TRUE(Enabled(*view, ID_EDIT_COPY));
}

TEST_F(ViewGraphTest, WhileDraggingThePanesShowWhereTheSelectionWouldStart) {
  auto view = OpenView();
  AddRect(20, 20, 59, 39);
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, At(30, 30));
  // The press took hold 10 pixels right of and below the object's corner at (20, 20). Moving by
  // (15, 5) puts that corner at (35, 25), and the panes show it instead of the cursor's (45, 35).
  QTest::mouseMove(view->viewport(), At(45, 35));
  EXPECT_EQ(view->PaneX(), "35");
  EXPECT_EQ(view->PaneY(), "25");
  // Past the right edge the selection stops with its right at W - 1.
  QTest::mouseMove(view->viewport(), At(W() - 1, 35));
  // Both edges count, so 20 to 59 is a width of 40, and a right edge at W - 1 means a left edge at
  // W - 40.
  EXPECT_EQ(view->PaneX(), QString::number(W() - 40));
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, At(W() - 1, 35));
  // Without a drag the panes show the cursor.
  QTest::mouseMove(view->viewport(), At(5, 6));
  EXPECT_EQ(view->PaneX(), "5");
  EXPECT_EQ(view->PaneY(), "6");
}

TEST_F(ViewGraphTest, TheCursorFollowsToolHandleAndObject) {
  auto view = OpenView();
  DGrRectangle* rect = AddRect(20, 20, 60, 40);
  // The third point is a plain window position, not a terminal one: (2, 2) lies in the margin of
  // 10, off the screen area.
  const QPoint inside = At(40, 30), empty = At(100, 100), outside(2, 2);
  // A handle's window point: its box starts 3 pixels up and left of it.
  auto handle = [&](int number) {
    int cursor = 0;
    DPoint p;
    // GetHandle goes by index and reports the handle's number in cursor, so the wanted number is
    // searched for until the call returns false.
    for (int i = 0; rect->GetHandle(i, cursor, p); ++i)
      if (cursor == number) {
        const DRect box = view->Editor().GetHandleBox(cursor, p);
        return QPoint(box.Left() + 3, box.Top() + 3);
      }
    // A number that is not found gives a point far off the window, so its row fails on the cursor
    // instead of testing some other place.
    return QPoint(-100, -100);
  };
  struct Row {
    const char* what;
    int tool;
    int type;
    bool selected;
    QPoint at;
    Qt::CursorShape cursor;
  };
  view->Editor().AddToSelection(rect);
  // The two select tools differ over an object: the pointer offers a move even when it is not
  // selected, block select just when it is. A creating tool ignores what lies under it, so type 49
  // keeps the cross over the rectangle.
  const Row rows[] = {
      {"static text tool", CGraphEditor::kCreateObject, 51, false, empty, Qt::IBeamCursor},
      {"another tool", CGraphEditor::kCreateObject, 49, false, inside, Qt::CrossCursor},
      {"handle 3", CGraphEditor::kPointer, 0, true, handle(3), Qt::SizeVerCursor},
      {"handle 5", CGraphEditor::kPointer, 0, true, handle(5), Qt::SizeHorCursor},
      {"handle 7", CGraphEditor::kPointer, 0, true, handle(7), Qt::SizeFDiagCursor},
      {"handle 10", CGraphEditor::kPointer, 0, true, handle(10), Qt::SizeFDiagCursor},
      {"handle 8", CGraphEditor::kPointer, 0, true, handle(8), Qt::SizeBDiagCursor},
      {"handle 9", CGraphEditor::kPointer, 0, true, handle(9), Qt::SizeBDiagCursor},
      {"selected object", CGraphEditor::kBlockSelect, 0, true, inside, Qt::SizeAllCursor},
      {"pointer on an object", CGraphEditor::kPointer, 0, false, inside, Qt::SizeAllCursor},
      {"block select on an object", CGraphEditor::kBlockSelect, 0, false, inside, Qt::CrossCursor},
      {"empty screen", CGraphEditor::kPointer, 0, false, empty, Qt::CrossCursor},
      {"outside the screen", CGraphEditor::kPointer, 0, false, outside, Qt::ArrowCursor},
  };
  for (const Row& r : rows) {
    // Tool and selection are set afresh for each row, the selection last, so no row depends on the
    // one before it.
    view->Editor().SetTool(r.tool, r.type);
    view->Editor().ClearSelection();
    if (r.selected) view->Editor().AddToSelection(rect);
    EXPECT_EQ(view->CursorFor(r.at), r.cursor) << r.what;
  }
}

TEST_F(ViewGraphTest, TheCaretIsPaintedWhereTheNextCharacterGoes) {
  auto view = OpenView();
  // The tool chosen by this command goes into text entry on a click, which is what brings up the
  // caret.
  view->OnCommand(32805);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, At(20, 20));
  ASSERT_EQ(view->Editor().GetState(), CGraphEditor::kTextEntry);
  ASSERT_TRUE(view->IsCaretShown());
  const QRect caret = view->CaretRectShown();
  EXPECT_EQ(caret, view->Editor().CaretRect());
  // Keys are sent to the view, mouse events to its viewport: a scroll area takes them in different
  // widgets.
  QTest::keyClicks(view.get(), "AB");
  EXPECT_GT(view->CaretRectShown().left(), caret.left());
  // The caret's pixels are the inverse of the picture under it.
  const QImage shown = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The rectangle is read while the caret still shows; the second picture is then taken without
  // it, so the two differ by the caret.
  const QRect now = view->CaretRectShown();
  view->HideTextCaret();
  const QImage bare = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint p = now.center();
  // Inverting also flips the unused top byte of an RGB32 pixel, so both sides are masked to the
  // colour: black 000000 under the caret has to show as FFFFFF.
  EXPECT_EQ(shown.pixel(p) & 0xFFFFFF, ~bare.pixel(p) & 0xFFFFFF);
  // Five pixels to the right nothing may change, so the inversion is confined to the caret.
  EXPECT_EQ(shown.pixel(now.right() + 5, p.y()), bare.pixel(now.right() + 5, p.y()));
}

TEST_F(ViewGraphTest, GridSettingsRunTheirDialogAndTellEveryView) {
  auto view = OpenView();
  {
    // An empty function stands for a dialog that is not there, and the command then reports
    // notInBuild. The braces end this setting before the working dialog is put in.
    ScopedDialog none(267, {});
    CommandState s;
    view->OnUpdateCommand(32853, s);
    EXPECT_TRUE(s.notInBuild);
  }
  int runs = 0;
  ScopedDialog grid(267, [&](DialogRequest&) {
    ++runs;
    SnapGrid::Program().Set(1, 4, 0);
    return static_cast<int>(QDialog::Accepted);
  });
  EXPECT_TRUE(Enabled(*view, 32853));
  view->OnCommand(32853);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(SnapGrid::Program().GetSpacing(), 4u);
}

TEST_F(ViewGraphTest, APastedPictureBecomesANamedSymbolOnTheBlock) {
  auto view = OpenView();
  QImage picture(16, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // The clipboard holds a bare picture without the editor's own record, so pasting has to go
  // through a new symbol.
  QGuiApplication::clipboard()->setImage(picture);
  auto symbols = [&] { return ProjectAccess::Find(project)->GetSymbolContainer(); };
  {
    // Without the Create Symbol dialog neither the tool nor the paste.
    ScopedDialog none(CViewGraph::kCreateSymbolDialog, {});
    CommandState s;
    view->OnUpdateCommand(32799, s);
    EXPECT_FALSE(s.enabled);
    EXPECT_TRUE(s.notInBuild);
    EXPECT_FALSE(Enabled(*view, ID_EDIT_PASTE));
  }
  std::string answer;
  // The marker shows whether the dialog ran: it turns into an empty string only if the callback
  // copied the proposed text, which the check after the paste relies on.
  std::string proposed = "unset";
  // The callback reads answer by reference, so assigning that variable later scripts the next run:
  // empty means Cancel, anything else is the name given.
  ScopedDialog name(CViewGraph::kCreateSymbolDialog, [&](DialogRequest& r) {
    proposed = r.text;
    if (answer.empty()) return static_cast<int>(QDialog::Rejected);
    r.textOut = answer;
    return static_cast<int>(QDialog::Accepted);
  });
  ASSERT_TRUE(Enabled(*view, ID_EDIT_PASTE));
  // Cancelled: nothing pasted, nothing added.
  (void)BlockBytes();
  // The call above stores the block once and drops the bytes, because a first storing can settle
  // fields and change what later ones write. From here on, equal bytes mean an unchanged block.
  const std::vector<uint8_t> before = BlockBytes();
  const int count = symbols()->GetChildCount();
  view->OnCommand(ID_EDIT_PASTE);
  EXPECT_EQ(proposed, "");
  EXPECT_EQ(BlockBytes(), before);
  EXPECT_EQ(symbols()->GetChildCount(), count);
  // Named: a clipboard symbol of the picture's size, shown at the back.
  answer = "LOGO";
  view->OnCommand(ID_EDIT_PASTE);
  DSymbol* logo = symbols()->FindByName("LOGO");
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->m_Source.GetValue(), DSymbol::kSourceClipBoard);
  // A picture from the clipboard was cut from no block, hence 0; the AREA symbol below carries
  // this block's number and the corner (30, 20) where its drag began.
  EXPECT_EQ(logo->m_BlockNo.Get(), 0u);
  ASSERT_EQ(block->GetChildCount(), 1);
  auto* shown = dynamic_cast<DGrStaticSymbol*>(block->FindChildByIndex(0));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->m_Symbol.Get(), "LOGO");
  EXPECT_EQ(shown->GetWidth(), 16);
  EXPECT_EQ(shown->GetHeight(), 8);

  // The Create Symbol tool names the dragged area: a graphic-block symbol
  // that remembers where it was cut.
  answer = "AREA";
  view->OnCommand(32799);
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, At(30, 20));
  QTest::mouseMove(view->viewport(), At(50, 30));
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, At(50, 30));
  DSymbol* area = symbols()->FindByName("AREA");
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->m_Source.GetValue(), DSymbol::kSourceGraphBlock);
  EXPECT_EQ(area->m_BlockNo.Get(), block->GetNumber());
  EXPECT_EQ(area->m_x.Get(), 30u);
  EXPECT_EQ(area->m_y.Get(), 20u);
}

TEST_F(ViewGraphTest, CutPutsTheBlockRecordAndAPicture) {
  auto view = OpenView();
  view->Editor().AddToSelection(AddRect(10, 10, 30, 20));
  view->OnCommand(ID_EDIT_CUT);
  EXPECT_EQ(block->GetChildCount(), 0);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat(kPrivateClipboardMime));
  EXPECT_TRUE(data->hasImage());
  EXPECT_TRUE(Enabled(*view, ID_EDIT_PASTE));
  // The clipboard now offers both forms. The record brings the rectangle back as an object, and no
  // answer for the Create Symbol dialog is set up here as a bare picture would need.
  view->OnCommand(ID_EDIT_PASTE);
  EXPECT_EQ(block->GetChildCount(), 1);
}

// Of the objects under a double click the editor edits the one the object
// selection routine hands back: dialog 332 run through the routine, or
// whatever dialog the routine runs.
TEST_F(ViewGraphTest, TheObjectToEditIsTheOneTheSelectionRoutineHandsBack) {
  // The rectangles overlap from (20, 20) to (40, 30), the situation in which a double click has
  // more than one candidate.
  DGrRectangle* first = AddRect(10, 10, 40, 30);
  DGrRectangle* second = AddRect(20, 20, 50, 40);
  const std::vector<DGrObject*> hits{first, second};
  auto view = OpenView();
  struct Case {
    const char* name;
    int dialogResult, dialogChoice;  // dialog 332's answer
    int expected;
  };
  // ChooseObject answers with an index into hits, or -1 for no object. The Cancel row carries a
  // choice of 1 to show that the choice counts for nothing unless the dialog was accepted.
  const Case cases[] = {
      {"OK on the second", QDialog::Accepted, 1, 1},
      {"OK on the first", QDialog::Accepted, 0, 0},
      {"Cancel or the close box", QDialog::Rejected, 1, -1},
  };
  // Dialog 332 answers as the case says and notes what it lists.
  const Case* now = nullptr;
  std::vector<const DGrObject*> listed;
  // Installed once for the whole loop, the callback finds the current case through now, which
  // therefore has to be set before ChooseObject is called.
  const ScopedDialog dialog(CDiaSelectObjectToEdit::kTemplateId, [&](DialogRequest& r) {
    // The context is an untyped pointer; the cast holds only as long as the caller passes a vector
    // of DGrObject pointers.
    for (DGrObject* o : *static_cast<const std::vector<DGrObject*>*>(r.context)) listed.push_back(o);
    r.number = now->dialogChoice;
    return now->dialogResult;
  });
  for (const Case& c : cases) {
    now = &c;
    listed.clear();
    EXPECT_EQ(view->ChooseObject(hits), c.expected) << c.name;
    EXPECT_EQ(listed, (std::vector<const DGrObject*>{first, second})) << c.name;
  }
  // Another dialog behind the routine answers for the editor.
  std::vector<DBase*> offered;
  // This routine deals in DBase pointers and returns an object, not an index. The fake picks the
  // last candidate, and the view has to find it again in hits as index 1.
  InstallObjectSelectionDialog([&](const std::vector<DBase*>& candidates) {
    struct Fake : ObjectSelectionDialog {
      DBase* chosen;
      explicit Fake(DBase* c) : chosen(c) {}
      bool RunModal() override { return true; }
      DBase* GetChosenObject() const override { return chosen; }
    };
    offered = candidates;
    return std::make_unique<Fake>(candidates.back());
  });
  EXPECT_EQ(view->ChooseObject(hits), 1);
  EXPECT_EQ(offered, (std::vector<DBase*>{first, second}));
  // The installed function holds a reference to the local offered, so it has to be removed before
  // the test returns.
  InstallObjectSelectionDialog(nullptr);
}

// The selection dialog lists the candidates' display names, which are
// terminal (OEM) texts, in the ANSI the window shows.
TEST_F(ViewGraphTest, TheSelectionDialogListsTheNamesInWindowCharacters) {
  // Overriding the display name lets the test choose its exact bytes without a block around the
  // object.
  struct Named : DGrRectangle {
    std::string name;
    std::string GetDisplayName() const override { return name; }
  };
  Named plain, umlaut;
  plain.name = "Block 20: Rectangle, [1,2]";
  // A hex escape runs on over as many hex digits as follow; the comma after \x94 ends it.
  umlaut.name = "Block 20: \x8E\x94, [3,4]";  // OEM A and o umlauts
  // The dialog gets the addresses of local objects. They are declared before it and so outlive it.
  CDiaSelectObjectToEdit dialog({&plain, &umlaut});
  auto* list = FindControlAs<QListWidget>(dialog, 712);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), QString("Block 20: Rectangle, [1,2]"));
  // Passed on unconverted, the bytes 8E and 94 would appear as other characters in the window's
  // code page.
  EXPECT_EQ(list->item(1)->text(), QString::fromUtf8("Block 20: \u00C4\u00F6, [3,4]"));
  EXPECT_EQ(list->currentRow(), 0);
}

TEST_F(ViewGraphTest, SeriesDialogRefusesACountThatIsNotWhole) {
  CDiaCreateSeries dialog;
  auto* count = FindControlAs<QLineEdit>(dialog, 528);
  ASSERT_NE(count, nullptr);
  count->setText("2.5");
  dialog.accept();
  // 0 is also the result of a dialog not yet answered or cancelled, so the recorded prompt is what
  // shows that the count was refused with a message.
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_FALSE(prompt.asked.empty());
  // Choosing this button changes the kind to 1 and relabels button 704 with it. The refused dialog
  // stays usable, and the same object is accepted once the count is 3.
  FindControlAs<QRadioButton>(dialog, 703)->click();
  EXPECT_EQ(FindControlAs<QRadioButton>(dialog, 704)->text(), "&Right");
  count->setText("3");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Kind(), 1);
  EXPECT_EQ(dialog.Count(), 3);
  EXPECT_TRUE(HasDialog(366));
  EXPECT_TRUE(HasDialog(332));
}

}  // namespace
}  // namespace editortest

namespace editortest {
namespace {

// The window's screen area as terminal pixels (one per zoomed pixel).
QImage ShownScreen(CViewGraph& view, int w, int h) {
  // Reads the upper left pixel of each 2 x 2 square, so the view has to be at zoom 2, unscrolled
  // and with margins of 10. For w = 320 the last column read is 10 + 2 * 319 = 648, which the
  // window must be wide enough to show.
  const QImage shown = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QImage out(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.setPixel(x, y, shown.pixel(10 + 2 * x, 10 + 2 * y));
  return out;
}

TEST_F(ViewGraphTest, EachMoveStepShowsTheObjectsAtTheStepWithoutATrail) {
  // With draft mode off the objects themselves are drawn at each step; with it on just outlines
  // move and no rendering would match.
  if (DMain* main = GetCurrentMain()) main->SetDraftMoveAndSize(0);
  DGrRectangle* r = AddRect(20, 20, 50, 40);
  // A filled rectangle leaves a whole area behind if the old place is not drawn again, where a
  // frame would leave thin lines.
  r->Filled().Set(true);
  auto view = OpenView();
  const QPoint grab = view->Canvas().ToWindowPoint(DPoint(30, 30));
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, grab);
  for (int step : {6, 14, 30}) {
    // Steps are terminal pixels, doubled for the zoom, and count from the grab point, not from the
    // step before: 6 puts the object at 26, 30 puts it at 50.
    QTest::mouseMove(view->viewport(), grab + QPoint(2 * step, 0));
    QCoreApplication::processEvents();
    // A fresh rendering with the object at the step's offset.
    EXPECT_EQ(ShownScreen(*view, W(), H()), RenderedWithFirstObjectAt(DPoint(20 + step, 20), DPoint(50 + step, 40)))
        << step;
  }
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, grab + QPoint(60, 0));
  EXPECT_EQ(r->GetRowOrX(), 50);
  if (DMain* main = GetCurrentMain()) main->SetDraftMoveAndSize(1);
}

// Queues a move instead of having it handled at once as QTest::mouseMove does, so several can wait
// together. The event queue takes ownership of the event. The buttons argument tells the view
// whether a drag is going on.
void PostMove(CViewGraph& view, const QPoint& at, Qt::MouseButtons buttons) {
  QCoreApplication::postEvent(view.viewport(), new QMouseEvent(QEvent::MouseMove, QPointF(at),
                                                               QPointF(view.viewport()->mapToGlobal(at)), Qt::NoButton,
                                                               buttons, Qt::NoModifier));
}

TEST_F(ViewGraphTest, MovesQueuedDuringADragReachTheEngineOnceAtTheLatestPoint) {
  if (DMain* main = GetCurrentMain()) main->SetDraftMoveAndSize(0);
  DGrRectangle* r = AddRect(20, 20, 50, 40);
  r->Filled().Set(true);
  auto view = OpenView();
  const QPoint grab = view->Canvas().ToWindowPoint(DPoint(30, 30));
  // Without a drag every queued move is handled: the panes follow it.
  int before = view->EngineMoves();
  for (int x : {5, 7, 9}) PostMove(*view, view->Canvas().ToWindowPoint(DPoint(x, 6)), Qt::NoButton);
  QCoreApplication::processEvents();
  // The counter rises by one for each move that reaches the engine, so none of the three was
  // merged.
  EXPECT_EQ(view->EngineMoves() - before, 3);
  EXPECT_EQ(view->PaneX(), "9");
  // The first step starts the drag; the burst queued behind it is one step.
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, grab);
  // Eight window pixels are four terminal pixels, enough to turn the press into a drag. The state
  // is asserted because merging applies only to a drag, and the counter is read again afterwards
  // to leave this step out.
  QTest::mouseMove(view->viewport(), grab + QPoint(8, 0));
  ASSERT_EQ(view->Editor().GetState(), CGraphEditor::kMoving);
  before = view->EngineMoves();
  for (int step : {10, 20, 26}) PostMove(*view, grab + QPoint(2 * step, 0), Qt::LeftButton);
  // This turn delivers the burst; the next one hands the latest to the engine.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(view->EngineMoves() - before, 1);
  // Of the offsets 10, 20 and 26 the last alone counts: 20 + 26 = 46 on the left and 50 + 26 = 76
  // on the right.
  EXPECT_EQ(ShownScreen(*view, W(), H()), RenderedWithFirstObjectAt(DPoint(46, 20), DPoint(76, 40)));
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, grab + QPoint(2 * 30, 0));
  // The release brings its own point: the object ends at 20 + 30 = 50, although the last step
  // drawn was at 46.
  EXPECT_EQ(r->GetRowOrX(), 50);
  if (DMain* main = GetCurrentMain()) main->SetDraftMoveAndSize(1);
}

TEST_F(ViewGraphTest, WithTheGridADragStepShowsWhatItsReleaseMakes) {
  if (DMain* main = GetCurrentMain()) main->SetDraftMoveAndSize(0);
  SnapGrid::Program().Set(1, 8, 1);  // snapping, the dots hidden
  struct Case {
    const char* name;
    int tool;          // 0: resize the rectangle by its bottom-right handle
    DPoint from, to;   // terminal points of the press and the step
  };
  // 63, 53, 21, 37 and 29 are not multiples of the grid's 8, so a step drawn at the raw cursor
  // position would differ from the snapped result. The second case drags beyond the screen, where
  // the edge limits the size as well.
  const Case cases[] = {
      {"resize", 0, {50, 40}, {63, 53}},
      {"resize past the edge", 0, {50, 40}, {W() + 30, H() + 30}},
      {"create", 49, {21, 21}, {37, 29}},
  };
  for (const Case& c : cases) {
    // Each case starts with one rectangle in an empty block. The view of the case before is
    // already gone, as it is local to the loop body.
    block->DeleteAll();
    AddRect(16, 16, 50, 40)->Filled().Set(true);
    auto view = OpenView();
    QPoint press = view->Canvas().ToWindowPoint(c.from);
    if (c.tool == 0) {
      const QPoint inside = view->Canvas().ToWindowPoint(DPoint(30, 30));
      // Handles belong to selected objects, so the rectangle is clicked first; otherwise the press
      // at its corner would find nothing to resize.
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, inside);
      QCoreApplication::processEvents();
      ASSERT_EQ(view->Editor().GetSelectionCount(), 1);
      press += QPoint(2, 2);  // inside the handle's box, outside the object
    } else {
      view->Editor().SetTool(CGraphEditor::kCreateObject, c.tool);
    }
    // The same two pixels were added to the press on the handle, so in the resize cases the
    // distance stays exactly the one from c.from to c.to: 13 terminal pixels make 26 in the
    // window.
    const QPoint step = view->Canvas().ToWindowPoint(c.to) + QPoint(2, 2);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, press);
    // The halfway move starts the drag, so the next one is handled as a step of a running drag.
    QTest::mouseMove(view->viewport(), press + (step - press) / 2);
    QTest::mouseMove(view->viewport(), step);
    QCoreApplication::processEvents();
    // A move made during a drag can be handed to the engine one turn of the event loop later, so a
    // second turn is needed before the picture is taken.
    QCoreApplication::processEvents();
    const QImage during = ShownScreen(*view, W(), H());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, step);
    // Resizing keeps the single rectangle, creating adds one. Without this check a drag that did
    // nothing could still give equal pictures.
    EXPECT_EQ(block->GetChildCount(), c.tool == 0 ? 1 : 2) << c.name;
    std::unique_ptr<Dib> picture = RenderBlockOffScreen(project, *block);
    const QImage made = DIBToBitmap(*picture).convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(during == made) << c.name << ": " << PictureDifference(during, made);
  }
  // The grid belongs to the whole program, not to the view, so snapping is switched off again for
  // what runs next.
  SnapGrid::Program().Set(0, 8, 0);
  if (DMain* main = GetCurrentMain()) main->SetDraftMoveAndSize(1);
}

TEST_F(ViewGraphTest, DraftModeLeavesTheObjectsInPlaceWhileDragging) {
  if (DMain* main = GetCurrentMain()) main->SetDraftMoveAndSize(1);
  AddRect(20, 20, 50, 40)->Filled().Set(true);
  auto view = OpenView();
  // Rendered before the press, so it shows the object at rest.
  std::unique_ptr<Dib> picture = RenderBlockOffScreen(project, *block);
  const QImage still = DIBToBitmap(*picture).convertToFormat(QImage::Format_RGB32);
  const QPoint grab = view->Canvas().ToWindowPoint(DPoint(30, 30));
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, grab);
  QTest::mouseMove(view->viewport(), grab + QPoint(40, 0));
  QCoreApplication::processEvents();
  // The object stays where it is; only outlines move (not a rendering).
  const QImage shown = ShownScreen(*view, W(), H());
  // The drag is 40 window pixels, or 20 terminal ones. At rest the object covers 20 to 50 and
  // includes x = 35; moved it would begin at 40 and leave that pixel bare. A single pixel is
  // compared because the moving outlines alter others.
  EXPECT_EQ(shown.pixel(35, 30), still.pixel(35, 30));
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, grab + QPoint(40, 0));
}

}  // namespace
}  // namespace editortest
