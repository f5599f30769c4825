// The tool tips of the block editor base: asked of the editor at the mouse
// point, shown while the point has a tip of the same object, cut to 79
// characters on a light yellow ground, and switched by the main frame's
// option through view hint 50.

#include <gtest/gtest.h>

#include <functional>

#include <QKeyEvent>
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

// A key pressed or let go over the editor, or the focus lost, takes the tip
// away; the next move over an object brings it back.
TEST_F(BlockEditorTips, AKeyOrTheFocusLostHidesTheTipUntilTheMouseMovesAgain) {
  const QEvent::Type kinds[] = {QEvent::KeyPress, QEvent::KeyRelease, QEvent::FocusOut};
  for (QEvent::Type kind : kinds) {
    Move(10, 80);
    ASSERT_TRUE(TipShown());
    if (kind == QEvent::FocusOut) {
      QFocusEvent lost(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
      QApplication::sendEvent(editor.get(), &lost);
    } else {
      QKeyEvent key(kind, Qt::Key_Right, Qt::NoModifier);
      QApplication::sendEvent(editor.get(), &key);
    }
    EXPECT_FALSE(TipShown()) << kind;
    Move(10, 80);
    EXPECT_TRUE(TipShown()) << kind;
  }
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

// Keys, mouse buttons and whatever takes the mouse from the view (its window
// made inactive, the view hidden) put the tip away, as the tip control does
// with the messages relayed to it; the next move over an object shows it
// again.
TEST_F(BlockEditorTips, KeysButtonsAndLosingTheWindowHideTheTip) {
  struct Case {
    const char* name;
    std::function<void(CViewBlockEditor&)> send;
  };
  auto key = [](QEvent::Type type) {
    return [type](CViewBlockEditor& view) {
      QKeyEvent event(type, Qt::Key_Delete, Qt::NoModifier);
      QApplication::sendEvent(&view, &event);
    };
  };
  auto button = [](QEvent::Type type) {
    return [type](CViewBlockEditor& view) {
      QMouseEvent event(type, QPointF(10, 10), view.viewport()->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(view.viewport(), &event);
    };
  };
  const Case cases[] = {
      {"key press", key(QEvent::KeyPress)},
      {"key release", key(QEvent::KeyRelease)},
      {"button press", button(QEvent::MouseButtonPress)},
      {"button release", button(QEvent::MouseButtonRelease)},
      {"double click", button(QEvent::MouseButtonDblClick)},
      {"window made inactive",
       [](CViewBlockEditor& view) {
         QEvent event(QEvent::WindowDeactivate);
         QApplication::sendEvent(&view, &event);
       }},
      {"view hidden", [](CViewBlockEditor& view) { view.hide(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uitest::ShowActive(*editor);
    Move(10, 80);
    Move(10, 10);
    ASSERT_TRUE(TipShown());
    c.send(*editor);
    EXPECT_FALSE(TipShown());
  }
  uitest::ShowActive(*editor);
  Move(10, 10);
  EXPECT_TRUE(TipShown()) << "the next move shows it again";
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
