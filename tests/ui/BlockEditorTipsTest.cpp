// The tool tips of the block editor base: asked of the editor at the mouse
// point, shown while the point has a tip of the same object, cut to 79
// characters on a light yellow ground, and switched by the main frame's
// option through view hint 50.

#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include "support/QtTestApplication.h"
#include "ui/CViewBlockEditor.h"

namespace {

// Tips in the left half of the view: object 1 above y 50, object 2 below.
class TipEditor : public CViewBlockEditor {
 public:
  bool GetToolTipText(int x, int y, uintptr_t& id, std::string& text) override {
    if (x >= width() / 2) return false;
    id = y < 50 ? 1 : 2;
    text = y < 50 ? std::string(100, 'a') : "lower";
    return true;
  }
};

bool g_tipsOn = true;

class BlockEditorTips : public testing::Test {
 protected:
  void SetUp() override {
    g_tipsOn = true;
    CViewBlockEditor::SetToolTipOption([] { return g_tipsOn; });
    editor = std::make_unique<TipEditor>();
    editor->resize(200, 120);
    uitest::ShowActive(*editor);
  }
  void TearDown() override { CViewBlockEditor::SetToolTipOption(nullptr); }
  void Move(int x, int y) {
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), editor->viewport()->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &move);
  }
  bool TipShown() const { return editor->ToolTipWindow() && editor->ToolTipWindow()->isVisible(); }
  std::string TipText() const { return editor->ToolTipWindow()->text().toStdString(); }

  uitest::ApplicationGuard app;
  std::unique_ptr<TipEditor> editor;
};

TEST_F(BlockEditorTips, ATipFollowsTheObjectUnderTheMouse) {
  Move(10, 10);
  ASSERT_TRUE(TipShown());
  EXPECT_EQ(TipText(), std::string(79, 'a'));
  EXPECT_EQ(editor->ToolTipWindow()->palette().color(QPalette::Window), QColor(255, 255, 112));
  Move(10, 80);
  ASSERT_TRUE(TipShown());
  EXPECT_EQ(TipText(), "lower");
  Move(150, 80);
  EXPECT_FALSE(TipShown()) << "no tip there";
}

// The tip goes with the mouse also where the view hears of no leave: a menu
// that opens and takes the mouse, a move over another window.
TEST_F(BlockEditorTips, ATipGoesWhenTheMouseLeavesThroughAMenuOrAnotherWindow) {
  for (bool byMenu : {true, false}) {
    SCOPED_TRACE(byMenu ? "a menu" : "another window");
    Move(10, 10);
    ASSERT_TRUE(TipShown());
    QMenu menu;
    menu.addAction(QStringLiteral("Open"));
    QWidget other;
    if (byMenu) {
      menu.popup(editor->mapToGlobal(QPoint(10, 10)));
      QApplication::processEvents();
      QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), menu.mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
      QApplication::sendEvent(&menu, &move);
    } else {
      other.resize(50, 50);
      other.show();
      QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), other.mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
      QApplication::sendEvent(&other, &move);
    }
    EXPECT_FALSE(TipShown());
    menu.close();
  }
}

TEST_F(BlockEditorTips, TheOptionSwitchesTipsThroughHintFifty) {
  g_tipsOn = false;
  editor->OnUpdate(nullptr, 50, nullptr);
  EXPECT_FALSE(editor->AreToolTipsActive());
  Move(10, 10);
  EXPECT_FALSE(TipShown());
  g_tipsOn = true;
  editor->OnUpdate(nullptr, 50, nullptr);
  Move(10, 10);
  EXPECT_TRUE(TipShown());
  g_tipsOn = false;
  editor->OnUpdate(nullptr, 50, nullptr);
  EXPECT_FALSE(TipShown()) << "switching off hides the tip shown";
}

TEST_F(BlockEditorTips, TheClientSizeCountsTheScrollBarsShown) {
  editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QApplication::processEvents();
  QSize size, bars;
  EXPECT_TRUE(CViewBlockEditor::GetClientSizeWithScrollBars(*editor, size, bars));
  EXPECT_EQ(size.width(), editor->viewport()->width() + bars.width());
  EXPECT_EQ(size.height(), editor->viewport()->height());
  editor->resize(10, 10);
  QApplication::processEvents();
  EXPECT_FALSE(CViewBlockEditor::GetClientSizeWithScrollBars(*editor, size, bars));
}

}  // namespace
