// What the symbol editor shows after an edit is what a full repaint of the
// same state shows: the picture is taken from the top-level window's
// backing store, so an area an edit forgot to draw again shows up.

#include <QApplication>
#include <QTest>

#include "app/ChildFrame.h"
#include "editors/CSymbolView.h"
#include "editors/PictureDifference.h"
#include "editors/SymbolFixture.h"

namespace symboltest {
namespace {

// The test parameter is an index into kEdits, not the edit itself, so the fixture knows nothing of
// the table below it.
class SymbolShownPicture : public SymbolTest, public testing::WithParamInterface<int> {
 public:
  void SetUp() override {
    SymbolTest::SetUp();
    DSymbol* symbol = AddSymbol("TANK", 24, 16, 15);
    SetPendingSymbol(symbol, false);
    view = new CSymbolView(*doc);
    // The symbol is handed over before the view is constructed, and the view kind before the frame
    // is. The kind goes back to 0 afterwards so that it does not stay set for a later frame.
    view->OnInitialUpdate();
    SetPendingViewKind(kViewSymbolEditor);
    frame = new CJVMdiChildWnd(*doc, view);
    SetPendingViewKind(0);
    frame->resize(420, 360);
    frame->show();
    editortest::SettleWindows();
  }
  void TearDown() override {
    // The frame and its view were built on the document, so the frame goes before the base class
    // tears the rest down.
    delete frame;
    SymbolTest::TearDown();
  }
  QImage Shown() { return editortest::ShownPart(*frame, *view->viewport()); }
  QImage Repainted() {
    // QWidget::update() only schedules a paint of the whole viewport; the picture is taken after
    // it by the same Shown() that serves the edit.
    view->viewport()->update();
    return Shown();
  }
  QPoint At(int x, int y) const { return view->PixelToWindow(QPoint(x, y)) + QPoint(1, 1); }
  // The move goes through the midpoint and the windows settle after each half, so a tool that
  // draws while dragging has to clean up an intermediate position as well. The modifiers go with
  // the press and the release.
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
    QTest::mousePress(view->viewport(), Qt::LeftButton, keys, from);
    QTest::mouseMove(view->viewport(), from + (to - from) / 2);
    editortest::SettleWindows();
    QTest::mouseMove(view->viewport(), to);
    editortest::SettleWindows();
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, keys, to);
  }
  void Command(int id) { view->OnCommand(id); }

  CSymbolView* view = nullptr;
  CJVMdiChildWnd* frame = nullptr;
};

using Edit = editortest::ShownEdit<SymbolShownPicture>;

const Edit kEdits[] = {
    {"pen stroke",
     [](SymbolShownPicture& t) {
       t.Command(33042);
       t.Drag(t.At(2, 2), t.At(20, 12));
     }},
    {"rectangle",
     [](SymbolShownPicture& t) {
       t.Command(33044);
       t.Drag(t.At(3, 3), t.At(18, 13));
     }},
    {"selection moved",
     [](SymbolShownPicture& t) {
       t.Command(33042);
       t.Drag(t.At(2, 2), t.At(8, 8));
       t.Command(33041);
       t.Drag(t.At(1, 1), t.At(10, 10));
       // Taking a picture here brings the window up to date before the last step, so what is
       // compared afterwards depends on what the move itself redraws. The entries below use the
       // same trick before their final command.
       t.Shown();
       t.Drag(t.At(4, 4), t.At(14, 9));
     }},
    {"selection put down",
     [](SymbolShownPicture& t) {
       t.Command(33042);
       t.Drag(t.At(2, 2), t.At(8, 8));
       t.Command(33041);
       t.Drag(t.At(1, 1), t.At(10, 10));
       t.Drag(t.At(4, 4), t.At(14, 9));
       t.Shown();
       t.Command(33042);
     }},
    {"undo",
     [](SymbolShownPicture& t) {
       t.Command(33044);
       t.Drag(t.At(3, 3), t.At(18, 13));
       t.Shown();
       t.Command(57643);
     }},
    {"mirror", [](SymbolShownPicture& t) {
       t.Command(33042);
       t.Drag(t.At(2, 2), t.At(8, 3));
       t.Shown();
       t.Command(33047);
     }},
    {"zoom out", [](SymbolShownPicture& t) { t.Command(32840); }},
};

TEST_P(SymbolShownPicture, AfterTheEditTheWindowShowsWhatAFullRepaintShows) {
  editortest::ExpectShownAsRepainted<SymbolShownPicture>(*this, kEdits[GetParam()]);
}

// Range leaves out its end, so the seven entries run as 0 to 6, and a new entry in kEdits is
// picked up without a change here. The test name comes from the entry's own name.
INSTANTIATE_TEST_SUITE_P(Edits, SymbolShownPicture, testing::Range(0, static_cast<int>(std::size(kEdits))),
                         [](const testing::TestParamInfo<int>& info) { return editortest::EditTestName(kEdits[info.param].name); });

}  // namespace
}  // namespace symboltest
