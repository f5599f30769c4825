// What the graphic block editor shows after an edit is what a full repaint
// of the same state shows: the picture is taken from the top-level window's
// backing store (what the screen gets), not painted afresh, so an area the
// edit forgot to draw again, or drew from a stale state, shows up.

#include "editors/ProgramFixture.h"
#include "editors/PictureDifference.h"

#include <QMdiSubWindow>
#include <QScreen>

#include <functional>

#include "app/Commands.h"
#include "model/contents/Main.h"

namespace {

class ShownPicture : public editortest::ProgramFixture, public testing::WithParamInterface<int> {
 public:
  void SetUp() override {
    ProgramFixture::SetUp();
    if (HasFatalFailure()) return;
    // Dragged objects are drawn where they go, not as outlines.
    if (DMain* root = GetCurrentMain()) root->SetDraftMoveAndSize(0);
    first = AddRect(20, 20, 50, 40);
    first->Filled().Set(true);
    second = AddRect(70, 30, 110, 60);
    view->InvalidateWindow(QRect());
    Settle();
  }

  static void Settle() { editortest::SettleWindows(); }
  // What the screen shows of the editor's window now, taken from the main
  // window (the toolbar's states may change meanwhile).
  QImage Shown() { return editortest::ShownPart(*main, *view->viewport()); }
  // The same state with the editor's picture and the window drawn again.
  QImage Repainted() {
    view->InvalidateWindow(QRect());
    main->update();
    for (QWidget* w : main->findChildren<QWidget*>()) w->update();
    return Shown();
  }
  QPoint At(int x, int y) const { return view->Canvas().ToWindowPoint(DPoint(x, y)) + QPoint(1, 1); }
  void Drag(const QPoint& from, const QPoint& to) {
    QWidget* port = view->viewport();
    QTest::mousePress(port, Qt::LeftButton, {}, from);
    QTest::mouseMove(port, from + (to - from) / 2);
    Settle();
    QTest::mouseMove(port, to);
    Settle();
    QTest::mouseRelease(port, Qt::LeftButton, {}, to);
  }
  void Click(const QPoint& at) {
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
  }
  void Command(int id) { ASSERT_TRUE(main->RouteCommand(id)) << id; }
  void Key(int key, bool press = true) {
    if (press)
      QTest::keyPress(view, static_cast<Qt::Key>(key));
    else
      QTest::keyRelease(view, static_cast<Qt::Key>(key));
  }
  // The editor of another block made the active one.
  void OpenBlock(uint32_t number) {
    ASSERT_TRUE(OpenViewOfKind(kViewGraphicBlock, static_cast<int>(number)));
    Settle();
    view = dynamic_cast<CViewGraph*>(GetActiveView());
    ASSERT_NE(view, nullptr);
  }
  int ObjectCount() const { return view->GraphicBlock()->GetChildCount(); }

  DGrRectangle* first = nullptr;
  DGrRectangle* second = nullptr;
};

using Edit = editortest::ShownEdit<ShownPicture>;

const Edit kEdits[] = {
      {"move", [](ShownPicture& t) { t.Drag(t.At(30, 30), t.At(30, 1)); }},
      {"move down", [](ShownPicture& t) { t.Drag(t.At(30, 30), t.At(36, 54)); }},
      {"resize",
       [](ShownPicture& t) {
         t.Click(t.At(30, 30));
         // The bottom-right handle of the selected rectangle.
         t.Drag(t.At(50, 40), t.At(64, 52));
       }},
      {"keyboard move",
       [](ShownPicture& t) {
         // The cursor on the object, Space held while the arrows move it.
         t.Click(t.At(30, 30));
         t.Key(Qt::Key_Space);
         t.Key(Qt::Key_Down);
         t.Key(Qt::Key_Right);
         t.Key(Qt::Key_Space, false);
       }},
      {"undo",
       [](ShownPicture& t) {
         t.Drag(t.At(30, 30), t.At(40, 50));
         t.Shown();
         t.Command(ID_EDIT_UNDO);
       }},
      {"delete",
       [](ShownPicture& t) {
         t.Click(t.At(30, 30));
         t.Shown();
         t.Command(ID_EDIT_CLEAR);
       }},
      {"align",
       [](ShownPicture& t) {
         t.Command(34011);
         t.Shown();
         t.Command(32881);
       }},
      {"zoom in", [](ShownPicture& t) { t.Command(32839); }},
      {"zoom out", [](ShownPicture& t) { t.Command(32840); }},
      {"paste into another block",
       [](ShownPicture& t) {
         t.Command(34011);
         t.Command(ID_EDIT_COPY);
         t.OpenBlock(21);
         t.Shown();
         t.Command(ID_EDIT_PASTE);
         EXPECT_EQ(t.ObjectCount(), 2);
       }},
};

TEST_P(ShownPicture, AfterTheEditTheWindowShowsWhatAFullRepaintShows) {
  editortest::ExpectShownAsRepainted<ShownPicture>(*this, kEdits[GetParam()]);
}

INSTANTIATE_TEST_SUITE_P(Edits, ShownPicture, testing::Range(0, static_cast<int>(std::size(kEdits))),
                         [](const testing::TestParamInfo<int>& info) { return editortest::EditTestName(kEdits[info.param].name); });

}  // namespace
