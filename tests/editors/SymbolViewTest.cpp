// The symbol editor window driven through its widget: the starting zoom
// and its commands, the close question, Update with its hint, the reload
// and rename mends, the closing hints, and the clipboard.

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "app/ChildFrame.h"
#include "editors/CSymbolView.h"
#include "editors/SymbolFixture.h"
#include "editors/SymbolPixels.h"
#include "ui/CommandTarget.h"

namespace symboltest {
namespace {

// A view of the document that records the hints it is told.
class HintRecorder : public QWidget, public ProjectView {
 public:
  // The object is kept as a bare address for comparison and is not looked into, so it may be
  // recorded whatever its type.
  void OnUpdate(QWidget*, int hint, const void* object) override { hints.emplace_back(hint, object); }
  std::string GetPrintTitle() const override { return "recorder"; }
  std::vector<std::pair<int, const void*>> hints;
};

class SymbolViewTest : public SymbolTest {
 protected:
  void SetUp() override {
    SymbolTest::SetUp();
    // The recorder's frame is made with no pending kind, so it is not taken for a symbol editor.
    SetPendingViewKind(0);
    recorder = new HintRecorder;
    recorderFrame = new CJVMdiChildWnd(*doc, recorder);
  }
  void TearDown() override {
    // The editor may have been closed by the test already; the QPointer is null then, and deleting
    // null does nothing.
    delete editorFrame.data();
    delete recorderFrame;
    SymbolTest::TearDown();
  }
  // The editor in a frame of kind 14 on the symbol.
  CSymbolView& Open(DSymbol* symbol, bool startsModified = false) {
    // Symbol and modified state are set before the view's constructor, the kind before the
    // frame's. A test that calls this in a loop has to get rid of the previous frame first, since
    // editorFrame holds just one.
    SetPendingSymbol(symbol, startsModified);
    auto* view = new CSymbolView(*doc);
    view->OnInitialUpdate();
    SetPendingViewKind(kViewSymbolEditor);
    editorFrame = new CJVMdiChildWnd(*doc, view);
    SetPendingViewKind(0);
    editorFrame->resize(500, 400);
    editorFrame->show();
    QApplication::processEvents();
    return *view;
  }
  bool Enabled(CSymbolView& view, int id) {
    CommandState s;
    // Fails when the view does not know the command at all, which a plain "disabled" result would
    // hide.
    EXPECT_TRUE(view.OnUpdateCommand(id, s)) << id;
    return s.enabled;
  }
  // A left click on a picture pixel.
  void Click(CSymbolView& view, QPoint pixel) {
    // One step right and down of the mapped point, so that the click lands inside the enlarged
    // pixel and not on its edge.
    const QPoint at = view.PixelToWindow(pixel) + QPoint(1, 1);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
  HintRecorder* recorder = nullptr;
  CJVMdiChildWnd* recorderFrame = nullptr;
  // Becomes null by itself when the frame is destroyed, which is how the tests see that the window
  // has really gone.
  QPointer<CJVMdiChildWnd> editorFrame;
};

TEST_F(SymbolViewTest, TheStartingZoomFollowsTheScreen) {
  struct Case {
    int w, h;
    int zoom;
    bool zoomIn;
    int afterZoomOut;
  };
  // A 16 x 16 symbol opens at zoom 15, cannot go further in, and steps out to 10. A 320 x 20 one
  // opens at 1, where zooming in is possible and zooming out changes nothing.
  const Case cases[] = {{16, 16, 15, false, 10}, {320, 20, 1, true, 1}};
  for (const Case& c : cases) {
    CSymbolView& view = Open(AddSymbol("S" + std::to_string(c.w), c.w, c.h));
    EXPECT_EQ(view.Engine().Zoom(), c.zoom);
    EXPECT_EQ(Enabled(view, 32839), c.zoomIn);
    view.OnCommand(32840);
    EXPECT_EQ(view.Engine().Zoom(), c.afterZoomOut);
    EXPECT_EQ(view.GetPrintTitle(), "Symbol Editor: S" + std::to_string(c.w));
    delete editorFrame.data();
  }
}

// Over the picture the cursor tells the tool: the dropper's (383), the pen's
// (382) or the drawing cross of every other tool (381); beside the picture
// the window's own arrow.
TEST_F(SymbolViewTest, TheCursorOverThePictureShowsTheTool) {
  CSymbolView& view = Open(AddSymbol("CUR", 8, 8));
  struct Case {
    int command;  // the tool's command; 0 = none chosen yet
    int cursor;
  };
  // The row with command 0 has to stay first: it checks the cursor before a tool was chosen, and
  // the view is shared by the rows after it.
  const Case cases[] = {{0, 381}, {34201, 383}, {33042, 382}, {33040, 381}, {33056, 381}, {33053, 381}};
  const QPoint inside = view.PixelToWindow(QPoint(3, 3)) + QPoint(1, 1);
  const QPoint beside(2, 2);
  ASSERT_TRUE(view.HitTest(inside));
  ASSERT_FALSE(view.HitTest(beside));
  for (const Case& c : cases) {
    if (c.command) view.OnCommand(c.command);
    QTest::mouseMove(view.viewport(), inside);
    const QCursor shown = view.viewport()->cursor();
    EXPECT_EQ(shown.shape(), Qt::BitmapCursor) << c.command;
    // QPixmap has no comparison of its own, so the pictures are compared as images, and the hot
    // spot separately.
    EXPECT_EQ(shown.pixmap().toImage(), SymbolEditorCursor(c.cursor).pixmap().toImage()) << c.command;
    EXPECT_EQ(shown.hotSpot(), SymbolEditorCursor(c.cursor).hotSpot()) << c.command;
    QTest::mouseMove(view.viewport(), beside);
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::ArrowCursor) << c.command;
  }
  // The three cursors differ.
  EXPECT_NE(SymbolEditorCursor(381).pixmap().toImage(), SymbolEditorCursor(382).pixmap().toImage());
  EXPECT_NE(SymbolEditorCursor(382).pixmap().toImage(), SymbolEditorCursor(383).pixmap().toImage());
}

// The arrow keys move the mouse pointer itself: a bitmap pixel with Ctrl,
// ten without.
TEST_F(SymbolViewTest, TheArrowKeysMoveThePointer) {
  CSymbolView& view = Open(AddSymbol("KEYS", 40, 30));
  const int zoom = view.Engine().Zoom();
  const QPoint start = view.PixelToWindow(QPoint(12, 12)) + QPoint(1, 1);
  QTest::mouseMove(view.viewport(), start);
  // The simulated move tells the widget where the mouse is, while setPos places the real pointer.
  // Both are needed because the result is read back from QCursor::pos().
  QCursor::setPos(view.viewport()->mapToGlobal(start));
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QPoint by;
  };
  const Case cases[] = {{Qt::Key_Right, Qt::ControlModifier, {zoom, 0}},
                        {Qt::Key_Down, Qt::NoModifier, {0, 10 * zoom}},
                        {Qt::Key_Left, Qt::NoModifier, {-10 * zoom, 0}},
                        {Qt::Key_Up, Qt::ControlModifier, {0, -zoom}}};
  // The steps add up, since the pointer is not put back between keys: after the four of them it
  // stands 9 * zoom left of and 9 * zoom below the start.
  QPoint expected = start;
  for (const Case& c : cases) {
    QTest::keyClick(&view, c.key, c.modifiers);
    expected += c.by;
    EXPECT_EQ(view.viewport()->mapFromGlobal(QCursor::pos()), expected) << c.key;
  }
}

TEST_F(SymbolViewTest, ClosingAsksOnceSomethingWasPressedAndCancelKeepsTheWindow) {
  DSymbol* tank = AddSymbol("TANK", 8, 8);
  struct Case {
    bool startsModified;
    bool click;
    bool asks;
  };
  // An untouched editor closes silently. A click is enough to make it ask, and so is opening it as
  // modified without a click.
  const Case cases[] = {{false, false, false}, {false, true, true}, {true, false, true}};
  for (const Case& c : cases) {
    CSymbolView& view = Open(tank, c.startsModified);
    view.OnCommand(33040);  // the pointer draws nothing
    if (c.click) Click(view, {2, 2});
    // Forgets earlier questions, so that the count below belongs to this close alone.
    prompt.asked.clear();
    prompt.answer = PromptAnswer::Cancel;
    editorFrame->close();
    QApplication::processEvents();
    if (!c.asks) {
      EXPECT_TRUE(prompt.asked.empty());
      EXPECT_TRUE(editorFrame.isNull());
      continue;
    }
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, "Save changes in symbol TANK?");
    EXPECT_EQ(prompt.asked[0].buttons, PromptButtons::YesNoCancel);
    ASSERT_FALSE(editorFrame.isNull()) << "Cancel keeps the window";
    // The same window is closed a second time with No, which lets it go without saving and leaves
    // editorFrame free for the next case.
    prompt.answer = PromptAnswer::No;
    editorFrame->close();
    QApplication::processEvents();
    EXPECT_TRUE(editorFrame.isNull());
  }
}

TEST_F(SymbolViewTest, UpdateStoresThePictureTellsTheOtherViewsAndMarksTheDocument) {
  DSymbol* tank = AddSymbol("TANK", 4, 4, 4);
  CSymbolView& view = Open(tank);
  view.OnCommand(33042);
  view.Engine().SetPrimary(9);
  Click(view, {1, 2});
  // The click may have marked the document already; clearing the flag here means that the check
  // below sees what Update does.
  doc->SetModifiedFlag(false);
  view.OnCommand(20035);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_FALSE(view.IsModified());
  // Pixel (1, 2) took the primary colour 9 through the pen, while (0, 0) still has the fill colour
  // 4 the symbol was made with.
  EXPECT_EQ(tank->GetPixel(1, 2), 9);
  EXPECT_EQ(tank->GetPixel(0, 0), 4);
  ASSERT_FALSE(recorder->hints.empty());
  EXPECT_EQ(recorder->hints.back(), std::make_pair(6, static_cast<const void*>(tank)));
}

TEST_F(SymbolViewTest, AChangeMadeElsewhereIsShownAndARenameIsFollowed) {
  DSymbol* tank = AddSymbol("TANK", 4, 4, 4);
  CSymbolView& view = Open(tank);
  // The list changes the picture (another colour) and tells the views.
  FillDIB(const_cast<Dib&>(*tank->GetDIB()), 2);
  view.OnUpdate(nullptr, 6, tank);
  EXPECT_EQ(view.Engine().Bitmap()->GetPixel(0, 0), 2) << "the changed symbol, not the copy made at opening";
  // A rename in the list: Update stores under the new name, adding nothing.
  view.OnUpdate(nullptr, 9, tank);
  tank->SetName("BOILER");
  view.OnUpdate(nullptr, 9, tank);
  EXPECT_EQ(view.WorkingCopy().GetName(), "BOILER");
  view.OnCommand(33042);
  Click(view, {0, 0});
  view.OnCommand(20035);
  // Still one child: Update found the renamed symbol and wrote into it. Storing under the old name
  // would have left a second one.
  EXPECT_EQ(symbols->GetChildCount(), 1);
  EXPECT_EQ(tank->GetPixel(0, 0), view.Engine().Primary());
}

TEST_F(SymbolViewTest, DeletingTheSymbolClosesTheEditorWithoutAQuestion) {
  DSymbol* tank = AddSymbol("TANK", 4, 4);
  // Opened as modified, so an ordinary close would ask; that no question comes is therefore due to
  // hint 7.
  CSymbolView& view = Open(tank, true);
  prompt.asked.clear();
  view.OnUpdate(nullptr, 7, tank);
  QApplication::processEvents();
  // processEvents() called outside a running event loop can leave deleteLater() requests waiting,
  // so they are delivered explicitly before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(prompt.asked.empty());
  EXPECT_TRUE(editorFrame.isNull());
}

TEST_F(SymbolViewTest, CopyAndPasteGoThroughTheClipboard) {
  DSymbol* tank = AddSymbol("TANK", 6, 4, 15);
  CSymbolView& view = Open(tank);
  view.OnCommand(33054);  // filled rectangle
  view.Engine().SetSecondary(3);
  // The engine takes picture pixels directly, with no conversion from window coordinates as
  // Click() needs.
  view.Engine().LeftDown({0, 0}, true, false);
  view.Engine().MouseMove({2, 2});
  view.Engine().LeftUp({2, 2}, true);
  EXPECT_FALSE(Enabled(view, 57634)) << "Copy wants a selection";
  view.OnCommand(33041);
  // The end point is not part of the selection: dragging from (0, 0) to (2, 2) takes columns and
  // rows 0 and 1, hence the 2 x 2 image on the clipboard.
  view.Engine().LeftDown({0, 0}, true, false);
  view.Engine().MouseMove({2, 2});
  view.Engine().LeftUp({2, 2}, true);
  ASSERT_TRUE(Enabled(view, 57634));
  view.OnCommand(57634);
  EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(2, 2));
  view.OnCommand(33042);
  // Leaving the selection tool and clearing the flag first means that the floating selection and
  // the modified state found below come from the paste.
  view.Engine().SetModified(false);
  view.OnCommand(57637);
  EXPECT_TRUE(view.IsModified());
  EXPECT_TRUE(view.Engine().SelectionFloats());
  EXPECT_EQ(view.Engine().SelectionRect(), QRect(0, 0, 2, 2));
  // The count is taken after the paste and compared relatively, so the test does not depend on how
  // many steps the drawing before it recorded.
  const int undo = view.Engine().UndoCount();
  view.OnCommand(57643);
  EXPECT_EQ(view.Engine().UndoCount(), undo - 1);
}

}  // namespace
}  // namespace symboltest
