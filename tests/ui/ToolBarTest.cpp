// The self-drawn toolbars, their bubble tips and the palettes, driven with
// real mouse and key events.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>

#include <QScreen>

#include <map>
#include <set>
#include <vector>

#include "platform/Clock.h"
#include "platform/StringTable.h"
#include "support/QtTestApplication.h"
#include "ui/ToolBarEx.h"

namespace {

// An owner that records prompts and commands and answers states by id.
struct RecordingOwner : ToolBarOwner {
  void SetMessageString(int id) override { prompts.push_back(id); }
  void OnToolBarCommand(int id) override { commands.push_back(id); }
  // Every id counts as answered; a test greys a button by putting its id into `disabled`.
  bool UpdateToolBarCommand(int id, CommandState& s) override {
    s.enabled = !disabled.count(id);
    return true;
  }
  std::vector<int> prompts, commands;
  std::set<int> disabled;
};

// A strip of n glyphs: each a black square on light grey with one white
// and one dark grey pixel.
QImage Strip(int n) {
  // Each glyph is 16 by 15 pixels. The black square covers 4 to 7 both ways, the white pixel lies
  // at (10, 10) and the dark grey one at (11, 10); the pixel test below samples these places.
  QImage img(16 * n, 15, QImage::Format_Indexed8);
  img.setColorTable({qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(192, 192, 192), qRgb(255, 255, 255)});
  img.fill(2);
  for (int g = 0; g < n; ++g) {
    for (int y = 4; y < 8; ++y)
      for (int x = 4; x < 8; ++x) img.setPixel(16 * g + x, y, 0);
    img.setPixel(16 * g + 10, 10, 3);
    img.setPixel(16 * g + 11, 10, 1);
  }
  return img;
}

// The ids also name entries of the string table, from which the prompt and the tip of a button
// come: 57601 gives "Open a project" and "Open".
constexpr uint32_t kOpen = 57601, kNew = 57600, kSave = 57603;

// The bubble, the tip switch and the installed clock are shared by all toolbars, so each test
// starts with tips on and with a manual clock of its own. TearDown takes that clock out again
// because it dies with the fixture.
class ToolBars : public testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApplication();
    Clock::Install(&clock);
    CToolBarEx::SetTipsEnabled(nullptr);
  }
  void TearDown() override {
    CToolBarEx::CancelBubble();
    Clock::Install(nullptr);
  }
  // A horizontal bar of three buttons and a separator in a shown window.
  CToolBarEx& MakeBar(QWidget& window) {
    // The window is the parent and deletes the bar, so `bar` may be used only while the test's
    // window lives.
    bar = new CToolBarEx(&window);
    bar->Create(&window, kBarAlignTop, 59392);
    bar->SetOwner(&owner);
    bar->LoadBitmap(Strip(3));
    // An id of 0 makes a separator that takes an index but no glyph. The tests therefore use 0 for
    // Open, 1 for the separator, 2 for New and 3 for Save.
    const uint32_t ids[] = {kOpen, 0, kNew, kSave};
    bar->SetButtons(ids, 4);
    // The size hint depends on the buttons, so the bar is sized only after they are set.
    bar->resize(bar->sizeHint());
    window.resize(300, 100);
    uitest::ShowActive(window);
    return *bar;
  }
  QPoint Centre(int index) const { return bar->GetItemRect(index).center(); }

  ManualClock clock;
  RecordingOwner owner;
  CToolBarEx* bar = nullptr;
};

// A separator uses up no glyph: the ids 1, 0, 2 get the images 0 and 1, and the separator's image
// field holds 8 instead of an index into the strip.
TEST_F(ToolBars, ButtonsAndSeparatorsFromTheIdList) {
  COldToolBar b;
  const uint32_t ids[] = {1, 0, 2};
  ASSERT_TRUE(b.SetButtons(ids, 3));
  EXPECT_EQ(b.GetButtonInfo(0).image, 0);
  EXPECT_EQ(b.GetButtonInfo(1).style, kTbSeparator);
  EXPECT_EQ(b.GetButtonInfo(1).image, 8);
  EXPECT_EQ(b.GetButtonInfo(2).image, 1);

  const uint32_t two[] = {1, 2};
  b.Create(nullptr, kBarAlignTop, 1);
  b.SetButtons(two, 2);
  const QMargins in = b.Insets();
  // Two buttons of 23 by 22 stand side by side without a gap, 2 * 23 = 46 wide, plus the insets.
  // Pixel 23 already belongs to the second button, and row 22 is the first below the buttons,
  // where a hit test answers -1.
  EXPECT_EQ(b.CalcFixedLayout(false, true), QSize(46 + in.left() + in.right(), 22 + in.top() + in.bottom()));
  EXPECT_EQ(b.GetItemRect(1), QRect(in.left() + 23, in.top(), 23, 22));
  EXPECT_EQ(b.HitTest(QPoint(in.left() + 23, in.top())), 1);
  EXPECT_EQ(b.HitTest(QPoint(in.left() + 5, in.top() + 22)), -1);
}

// While the mouse is held the button follows it: it comes up when the pointer leaves, goes down on
// return, and sends its command only if released over itself. At y = 60 the pointer is below the
// bar. A release there still has to bring back the idle prompt.
TEST_F(ToolBars, AButtonDraggedOffAndReleasedSendsNothing) {
  QWidget window;
  MakeBar(window);
  QTest::mousePress(bar, Qt::LeftButton, {}, Centre(0));
  EXPECT_TRUE(bar->GetButtonStyle(0) & kTbPressed);
  EXPECT_EQ(owner.prompts, std::vector<int>{kOpen});
  QTest::mouseMove(bar, QPoint(Centre(0).x(), 60));
  EXPECT_FALSE(bar->GetButtonStyle(0) & kTbPressed);
  QTest::mouseMove(bar, Centre(0));
  EXPECT_TRUE(bar->GetButtonStyle(0) & kTbPressed);
  QTest::mouseMove(bar, QPoint(Centre(0).x(), 60));
  QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(Centre(0).x(), 60));
  EXPECT_TRUE(owner.commands.empty());
  EXPECT_EQ(owner.prompts.back(), kIdlePromptId);
  QTest::mouseClick(bar, Qt::LeftButton, {}, Centre(2));
  EXPECT_EQ(owner.commands, std::vector<int>{kNew});
}

TEST_F(ToolBars, ACheckBoxTogglesAndADisabledButtonDoesNothing) {
  QWidget window;
  MakeBar(window);
  // The first click on an undecided check box makes it checked and clears the undecided state; the
  // second leaves neither bit set.
  bar->SetButtonStyle(2, kTbCheckBox | kTbIndeterminate);
  QTest::mouseClick(bar, Qt::LeftButton, {}, Centre(2));
  EXPECT_EQ(bar->GetButtonStyle(2) & (kTbChecked | kTbIndeterminate), kTbChecked);
  QTest::mouseClick(bar, Qt::LeftButton, {}, Centre(2));
  EXPECT_EQ(bar->GetButtonStyle(2) & (kTbChecked | kTbIndeterminate), 0u);

  // The test makes no update call of its own after changing the set, yet the button must count as
  // disabled once the press is handled. It sends neither prompt nor command.
  owner.disabled = {kSave};
  owner.prompts.clear();
  owner.commands.clear();
  QTest::mousePress(bar, Qt::LeftButton, {}, Centre(3));
  EXPECT_FALSE(bar->GetButtonStyle(3) & kTbPressed);
  EXPECT_TRUE(bar->GetButtonStyle(3) & kTbDisabled);
  QTest::mouseRelease(bar, Qt::LeftButton, {}, Centre(3));
  EXPECT_TRUE(owner.prompts.empty());
  EXPECT_TRUE(owner.commands.empty());
}

// The ways a held button can lose the mouse before its release comes: the
// bar is hidden or disabled, the window goes inactive (a dialog), or a popup
// takes the release so the next move over the bar comes with no button down.
TEST_F(ToolBars, AButtonThatLosesTheMouseIsLetGo) {
  struct Case {
    const char* how;
    void (*take)(CToolBarEx& bar, QPoint at);
    bool idlePrompt;  // a lost capture seen by a move shows the idle prompt
  };
  // Each way takes the mouse and then leaves the bar usable again, shown, enabled and in an active
  // window, because the same bar is clicked afterwards.
  const Case cases[] = {
      {"hidden", [](CToolBarEx& b, QPoint) { b.hide(); b.show(); }, false},
      {"disabled", [](CToolBarEx& b, QPoint) { b.setEnabled(false); b.setEnabled(true); }, false},
      {"window deactivated",
       [](CToolBarEx& b, QPoint) {
         uitest::DropKeyboard();
         uitest::ShowActive(*b.window());
       },
       false},
      {"release taken by a popup",
       [](CToolBarEx& b, QPoint at) {
         // The move carries no pressed button, which is how the bar can tell that the release went
         // elsewhere.
         QMouseEvent move(QEvent::MouseMove, at, b.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
         QApplication::sendEvent(&b, &move);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    QWidget window;
    MakeBar(window);
    owner.prompts.clear();
    owner.commands.clear();
    QTest::mousePress(bar, Qt::LeftButton, {}, Centre(0));
    ASSERT_TRUE(bar->GetButtonStyle(0) & kTbPressed);
    c.take(*bar, Centre(0));
    EXPECT_FALSE(bar->GetButtonStyle(0) & kTbPressed);
    EXPECT_EQ(bar->GetCapturedIndex(), -1);
    // The press itself showed the prompt of Open. Only the move replaces it with the idle prompt;
    // the other ways leave it as the last one recorded.
    EXPECT_EQ(owner.prompts.back(), c.idlePrompt ? kIdlePromptId : static_cast<int>(kOpen));
    // A late release sends nothing; the next click works on its own button.
    QTest::mouseRelease(bar, Qt::LeftButton, {}, Centre(0));
    EXPECT_TRUE(owner.commands.empty());
    QTest::mousePress(bar, Qt::LeftButton, {}, Centre(2));
    EXPECT_FALSE(bar->GetButtonStyle(0) & kTbPressed);
    EXPECT_TRUE(bar->GetButtonStyle(2) & kTbPressed);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, Centre(2));
    EXPECT_EQ(owner.commands, std::vector<int>{kNew});
    EXPECT_FALSE(bar->GetButtonStyle(2) & kTbPressed);
  }
}

// The command runs while the button still shows pressed and unchanged; its
// new look (released, a check box toggled) is stored after the command.
TEST_F(ToolBars, TheCommandRunsBeforeTheButtonTakesItsNewLook) {
  struct StyleOwner : RecordingOwner {
    void OnToolBarCommand(int id) override {
      RecordingOwner::OnToolBarCommand(id);
      // Reads the style from inside the command, the one moment at which the order of command and
      // new look can be seen.
      seen = bar->GetButtonStyle(bar->CommandToIndex(static_cast<uint32_t>(id)));
    }
    COldToolBar* bar = nullptr;
    uint32_t seen = 0;
  } styles;
  // The window is declared after `styles` and so is destroyed first; the bar never outlives its
  // owner.
  QWidget window;
  MakeBar(window);
  bar->SetOwner(&styles);
  styles.bar = bar;
  bar->SetButtonStyle(2, kTbCheckBox);
  QTest::mouseClick(bar, Qt::LeftButton, {}, Centre(2));
  // During the command the box is pressed and not yet checked; afterwards it is checked and no
  // longer pressed.
  EXPECT_EQ(styles.seen & (kTbPressed | kTbChecked), kTbPressed);
  EXPECT_EQ(bar->GetButtonStyle(2) & (kTbPressed | kTbChecked), kTbChecked);
}

TEST_F(ToolBars, ButtonPixelsInTheSystemColours) {
  const ToolBarGlobalData& c = ToolBarGlobalData::Get();
  COldToolBar b;
  b.Create(nullptr, kBarAlignTop, 1);
  b.LoadBitmap(Strip(1));
  const uint32_t id[] = {1};
  b.SetButtons(id, 1);
  b.resize(b.sizeHint());
  const QRect r = b.GetItemRect(0);
  // The glyph's offset in a button of 23 by 22: (23 - 16 - 1) / 2 = 3 across and (22 - 15) / 2 = 3
  // down, in whole numbers. Glyph pixel (5, 5) is thus read at (8, 8) of the button; `shift`
  // follows the glyph when a button is drawn pushed in.
  const int ox = (23 - 16 - 1) / 2, oy = (22 - 15) / 2;
  auto at = [&](const QImage& img, int gx, int gy, int shift = 0) {
    return QColor(img.pixel(r.x() + ox + gx + shift, r.y() + oy + gy + shift));
  };
  QImage plain = b.Render();
  EXPECT_EQ(at(plain, 1, 1), c.face) << "the strip's light grey is the button face";
  EXPECT_EQ(at(plain, 5, 5), c.text);
  EXPECT_EQ(at(plain, 10, 10), c.highlight);
  EXPECT_EQ(at(plain, 11, 10), c.shadow);
  EXPECT_EQ(QColor(plain.pixel(r.x(), r.y())), c.highlight) << "a raised frame";

  b.SetButtonStyle(0, kTbDisabled);
  QImage disabled = b.Render();
  EXPECT_EQ(at(disabled, 5, 5), c.shadow);
  // The black square ends at 7, so (8, 8) is reached only by the copy moved by one pixel, which
  // covers 5 to 8.
  EXPECT_EQ(at(disabled, 8, 8), c.highlight) << "the embossed highlight, one right and below the glyph";
  EXPECT_EQ(at(disabled, 10, 10), c.face) << "the strip's white does not emboss";

  b.SetButtonStyle(0, kTbChecked);
  QImage checked = b.Render();
  // The face around the glyph is a checkerboard of face and highlight.
  const QColor a = at(checked, 1, 1, 1), d = at(checked, 2, 1, 1), e = at(checked, 2, 2, 1);
  EXPECT_NE(a, d);
  EXPECT_EQ(a, e);
  EXPECT_TRUE((a == c.face && d == c.highlight) || (a == c.highlight && d == c.face));
  EXPECT_EQ(at(checked, 5, 5, 1), c.text) << "the glyph moves one down and right";
}

// The part before the line break is the prompt, the part after it the tip. Without a line break
// the whole string serves as both.
TEST_F(ToolBars, CommandStringsSplitIntoPromptAndTip) {
  EXPECT_EQ(CommandTip("Open a project\nOpen"), "Open");
  EXPECT_EQ(CommandPrompt("Open a project\nOpen"), "Open a project");
  EXPECT_EQ(CommandTip("Ready"), "Ready");
  EXPECT_EQ(CommandPrompt("Ready"), "Ready");
  CMDIFrameWndEx frame;
  frame.SetMessageString(57601);
  EXPECT_EQ(frame.MessageText(), "Open a project");
  frame.SetMessageString(kIdlePromptId);
  EXPECT_EQ(frame.MessageText(), "Ready");
  // The palettes' Erase button has its prompt and its tip.
  frame.SetMessageString(57632);
  EXPECT_EQ(frame.MessageText(), "Erase the selection");
  EXPECT_EQ(CommandTip(LoadString(57632)), "Erase");
}

TEST_F(ToolBars, TheFirstTipWaitsTheNextComesAtOnceAndAKeyResets) {
  QWidget window;
  MakeBar(window);
  QTest::mouseMove(bar, Centre(0));
  CBubble* bubble = CToolBarEx::Bubble();
  ASSERT_NE(bubble, nullptr);
  EXPECT_TRUE(CToolBarEx::IsTracking());
  EXPECT_FALSE(bubble->isVisible());
  EXPECT_TRUE(bubble->IsDelayRunning());
  // Time moves only by Advance, and Tick makes the bubble look at the clock. The delay is 1000 ms:
  // at 999 the tip is still hidden, one more brings it up.
  clock.Advance(999);
  bubble->Tick();
  EXPECT_FALSE(bubble->isVisible());
  clock.Advance(1);
  bubble->Tick();
  EXPECT_TRUE(bubble->isVisible());
  EXPECT_EQ(bubble->Text(), "Open");
  EXPECT_EQ(bubble->GetStringId(), static_cast<int>(kOpen));
  EXPECT_EQ(owner.prompts.back(), static_cast<int>(kOpen)) << "the status bar shows the prompt";

  // The next button's tip comes at once; off the buttons it hides.
  QTest::mouseMove(bar, Centre(2));
  EXPECT_TRUE(bubble->isVisible());
  EXPECT_EQ(bubble->Text(), "New");
  // Index 1 is the separator. The bubble hides there but its shown flag stays set, and this flag
  // tells a tip that was shown a moment ago from one that must wait.
  QTest::mouseMove(bar, QPoint(Centre(1).x(), Centre(1).y()));
  EXPECT_FALSE(bubble->isVisible());
  EXPECT_TRUE(bubble->IsShownFlag());

  // A key cancels: the next tip waits again.
  QTest::keyClick(&window, Qt::Key_A);
  EXPECT_FALSE(CToolBarEx::IsTracking());
  EXPECT_FALSE(bubble->IsShownFlag());
  QTest::mouseMove(bar, Centre(3));
  EXPECT_FALSE(bubble->isVisible());
  EXPECT_TRUE(bubble->IsDelayRunning());

  // So does a click.
  clock.Advance(1000);
  bubble->Tick();
  EXPECT_TRUE(bubble->isVisible());
  // The press lands on the separator, so a click resets the tips even where there is no button.
  QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(Centre(1)));
  EXPECT_FALSE(bubble->IsShownFlag());
  QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(Centre(1)));
}

TEST_F(ToolBars, NoTipsWhileTheyAreSwitchedOff) {
  QWidget window;
  MakeBar(window);
  // The switch is asked when the mouse moves over a button. A null switch means tips are on, as
  // the other tests rely on.
  CToolBarEx::SetTipsEnabled([] { return false; });
  QTest::mouseMove(bar, Centre(0));
  EXPECT_FALSE(CToolBarEx::IsTracking());
  CToolBarEx::SetTipsEnabled(nullptr);
}

TEST_F(ToolBars, ABubbleNearTheScreenEdgeStaysOnTheScreen) {
  QWidget window;
  MakeBar(window);
  CBubble* bubble = CToolBarEx::Bubble();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  bubble->ShowText(-(screen.right() - 2), 10, "A longer tip", 1);
  EXPECT_EQ(bubble->geometry().right(), screen.right());
  // The test never advances the clock itself, so the pause measured here is spent inside ShowText.
  EXPECT_EQ(clock.NowMs(), CBubble::kPauseMs);
}

TEST_F(ToolBars, APaletteLaysOutItsColumnsAndDropsWhereAKeyCatchesIt) {
  QWidget frame;
  uitest::ShowActive(frame);
  PaletteBar palette;
  ASSERT_TRUE(palette.Create(&frame, 50, 60));
  std::vector<uint32_t> ids(42);
  for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<uint32_t>(100 + i);
  palette.SetButtons(ids.data(), 42, 4);
  palette.SetSizes(24, 22, 16, 15, 4);
  // 42 buttons in 4 columns fill 11 rows. Neighbours overlap by one pixel, so the steps are 23 and
  // 21: 24 + 3 * 23 = 93 plus 3 on each side gives 99, and 22 + 10 * 21 = 232 plus 11 above and 3
  // below gives 246.
  EXPECT_EQ(palette.size(), QSize(99, 246));
  // Index 5 is column 1 of row 1, one step right and one step down from the first button at (3,
  // 11).
  EXPECT_EQ(palette.GetItemRect(5), QRect(3 + 23, 11 + 21, 24, 22));
  EXPECT_EQ(palette.HitTest(QPoint(3 + 23 + 1, 11 + 21 + 1)), 5);
  EXPECT_EQ(palette.HitTest(QPoint(1, 20)), -1);
  EXPECT_EQ(palette.HitTest(QPoint(20, 5)), -1);

  palette.show();
  const QPoint start = palette.pos();
  // (20, 5) lies in the strip above the buttons, where a press starts a drag instead of pressing a
  // button.
  QTest::mousePress(&palette, Qt::LeftButton, {}, QPoint(20, 5));
  EXPECT_TRUE(palette.IsDragging());
  QTest::mouseMove(&palette, QPoint(60, 45));
  const QPoint tracked = palette.LastTrackedPoint();
  // Escape goes to the frame, not to the palette, and ends the drag without undoing it: the
  // palette stays at the last tracked point less the grip of (20, 5).
  QTest::keyClick(&frame, Qt::Key_Escape);
  EXPECT_FALSE(palette.IsDragging());
  EXPECT_EQ(palette.pos(), tracked - QPoint(20, 5));
  EXPECT_NE(palette.pos(), start);
}

}  // namespace
