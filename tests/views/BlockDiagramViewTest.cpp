/*
 * Drives the block diagram view, its context menus, its printing and the print dialog with real
 * mouse, key and command input, then checks the project, the layout and the questions asked. The
 * base fixture opens a document with blocks 0 and 1 and a jump between them; a template on top of
 * it repeats the setup on a chosen terminal type and adds block 2. Dialogs are answered by
 * functions registered for the length of a scope, questions by the fixture's prompt. A test that
 * changes blocks directly must pass the view a numbered hint before the layout can know of it.
 */
#include <gtest/gtest.h>

#include "support/ShellProjectFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include "model/blocks/DBlock.h"
#include "model/blocks/DKeyField.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/blocks/graphic/StaticTexts.h"
#include "model/blocks/graphic/TextFields.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Main.h"
#include "model/contents/KeyContainer.h"
#include "model/blocks/graphic/Keys.h"
#include "terminal/models/TerminalModel.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/print/ProjectPrint.h"
#include "model/project/ProjectFile.h"
#include "platform/Archive.h"
#include "platform/Profile.h"
#include "ui/CFormViewGeneral.h"
#include "ui/CViewBlockEditor.h"
#include "views/PendingSelections.h"
#include "model/contents/Key.h"
#include "model/project/ProjectPrintout.h"
#include "ui/BlockReferenceDialogs.h"
#include "ui/DialogRegistry.h"
#include "ui/FullRowListCtrl.h"
#include "platform/Clock.h"
#include "ui/ProjectPrintDialog.h"
#include "views/CViewBlockDiagram.h"
#include "views/CViewBlockList.h"
#include "app/ChildFrame.h"

namespace {

// The document, the scope that makes its project the current one, and the view depend on each
// other in that order. They are built in it and taken down in reverse.
class BlockManagerView : public testsupport::ShellProjectFixture {
 protected:
  // The terminal of the document's project; 0 the project test terminal.
  virtual int TerminalType() const { return 0; }
  void SetUp() override {
    ShellProjectFixture::SetUp();
    RegisterBlockManagerView();
    // SetUp runs on the finished object, so a derived fixture's TerminalType is the one asked. The
    // project for that terminal has to exist before the document is opened below.
    if (TerminalType() != 0) {
      ASSERT_TRUE(root->CreateProjectFor(TerminalType(), DriverIdentity("test_drv", "TEST", "TEST-PLC")));
    }
    doc = tmpl->OpenDocumentFile(nullptr, true);
    ASSERT_NE(doc, nullptr);
    project = doc->GetProject();
    // Held for the whole test, because functions such as GetCurrentMain answer for the current
    // project.
    scope = std::make_unique<CurrentProjectScope>(project);
    blocks = dynamic_cast<DBlockContainer*>(project->GetMember(DProject::kBlocks));
    // Starts from a known diagram: blocks 0 and 1, one jump from 0 to 1, and nothing unreferenced.
    // Several tests count on exactly one link being there.
    blocks->DeleteAll();
    for (uint32_t n : {0u, 1u}) blocks->GetOrCreateBlock(n, true);
    Named(0, "Main");
    Jump(0, 1);
    // Made after the blocks are in place, so the first layout already contains them and needs no
    // hint.
    view = std::make_unique<CViewBlockDiagram>(*doc);
    view->resize(600, 400);
    view->OnInitialUpdate();
    view->show();
  }
  void TearDown() override {
    // The view refers to the document and the scope to its project, so both go before the base
    // fixture's teardown.
    view.reset();
    scope.reset();
    ShellProjectFixture::TearDown();
  }
  // Gives null for a missing block. Named, Jump and JumpsIn use the result unchecked, so the block
  // must exist before they are called.
  DBlock* Block(uint32_t n) { return dynamic_cast<DBlock*>(blocks->FindBlock(n)); }
  void Named(uint32_t n, const char* name) { Block(n)->Name().FromString(name); }
  // Writes the jump straight into the block, past the view and past its check of what the terminal
  // can hold. SetUp can therefore have a jump on a terminal where dragging makes none.
  void Jump(uint32_t from, uint32_t to) {
    auto* jump = new DGrJump;
    jump->m_BlockNo.Set(to);
    Block(from)->AddTail(jump);
  }
  // The point lies 20 diagram units right of the box's middle and is then turned into viewport
  // coordinates, so it stays right at another zoom or scroll position. The box must exist in the
  // layout.
  QPoint Centre(uint32_t n) {
    const DiagramRect r = view->Layout()->BoxRect(*view->Layout()->FindBox(n));
    return view->ToClient(QPoint((r.left + r.right) / 2 + 20, (r.top + r.bottom) / 2));
  }
  int JumpsIn(uint32_t n) {
    int count = 0;
    Block(n)->ForEachChild([&](const DBase& c) { count += dynamic_cast<const DGrJump*>(&c) != nullptr; });
    return count;
  }
  void Drag(const QPoint& from, const QPoint& to) {
    // The pointer travels in two moves, first to half way, so the view sees a drag under way
    // before the button is released at the target.
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(view->viewport(), (from + to) / 2);
    QTest::mouseMove(view->viewport(), to);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, to);
  }
  // The whole project as it would be stored. Comparing two of these shows that an action left
  // nothing behind, without naming every object it might have touched.
  std::vector<uint8_t> ProjectBytes() {
    Archive ar;
    project->Serialize(ar);
    return ar.GetData();
  }

  CJVWinDoc* doc = nullptr;
  DProject* project = nullptr;
  DBlockContainer* blocks = nullptr;
  std::unique_ptr<CurrentProjectScope> scope;
  std::unique_ptr<CViewBlockDiagram> view;
};

TEST_F(BlockManagerView, ZoomStepsByTwentyUpToTwoHundred) {
  struct Case {
    int from, command, to;
  };
  // The results are multiples of twenty inside the limits: 110 goes down to 80, not 90; 190 goes
  // up to 200, not 210; and 30 stops at 20.
  const Case cases[] = {{190, CViewBlockDiagram::kZoomIn, 200}, {100, CViewBlockDiagram::kZoomIn, 120},
                        {30, CViewBlockDiagram::kZoomOut, 20}, {110, CViewBlockDiagram::kZoomOut, 80}};
  for (const Case& c : cases) {
    // The scale is written to the layout's display settings and stored, and OnInitialUpdate then
    // reads it back. Without the store the view would start from the old zoom.
    view->Layout()->Display().scale = static_cast<uint32_t>(c.from);
    view->Layout()->StoreSettings();
    view->OnInitialUpdate();
    ASSERT_EQ(view->Zoom(), c.from);
    view->OnCommand(c.command);
    EXPECT_EQ(view->Zoom(), c.to) << c.from;
  }
  view->Layout()->Display().scale = 190;
  view->Layout()->StoreSettings();
  view->OnInitialUpdate();
  // From 190 this reaches the upper limit, where zooming in has to be disabled.
  view->OnCommand(CViewBlockDiagram::kZoomIn);
  CommandState s;
  ASSERT_TRUE(view->OnUpdateCommand(CViewBlockDiagram::kZoomIn, s));
  EXPECT_EQ(view->Zoom(), 200);
  EXPECT_FALSE(s.enabled);
  EXPECT_TRUE(doc->IsModified());
}

// An arrow scrolls a hundredth of the diagram and a page a tenth, at every
// zoom and whatever the window's size.
TEST_F(BlockManagerView, TheScrollBarsStepAHundredthAndATenthOfTheDiagram) {
  // The window is made very small so that the diagram is larger than it in both directions, even
  // at the lower zoom; otherwise there would be no scroll range to measure.
  view->resize(90, 70);
  for (int zoom : {100, 200}) {
    SCOPED_TRACE(zoom);
    view->Layout()->Display().scale = static_cast<uint32_t>(zoom);
    view->Layout()->StoreSettings();
    view->OnInitialUpdate();
    // Lets pending resize events run, so that the ranges and the viewport size read below belong
    // together.
    QApplication::processEvents();
    const struct {
      QScrollBar* bar;
      int window;
    } bars[] = {{view->horizontalScrollBar(), view->viewport()->width()},
                {view->verticalScrollBar(), view->viewport()->height()}};
    for (const auto& b : bars) {
      // The diagram is larger than the window: the range and the window
      // make the whole diagram.
      ASSERT_GT(b.bar->maximum(), 0);
      const int diagram = b.bar->maximum() + b.window;
      // The steps are whole diagram units, each zoom / 100 pixels.
      const double unit = zoom / 100.0 * 1.1;
      EXPECT_NEAR(b.bar->singleStep(), diagram / 100.0, unit + 1) << diagram;
      EXPECT_NEAR(b.bar->pageStep(), diagram / 10.0, unit + 1) << diagram;
      b.bar->setValue(0);
      // Triggers the same action as a click on the arrow. From 0 the bar has to land on exactly
      // one step.
      b.bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      EXPECT_EQ(b.bar->value(), b.bar->singleStep());
    }
  }
}

TEST_F(BlockManagerView, ClicksSelectAndCtrlClicksAdd) {
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, Centre(0));
  EXPECT_TRUE(view->Layout()->FindBox(0)->selected);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, Centre(1));
  EXPECT_FALSE(view->Layout()->FindBox(0)->selected);
  EXPECT_TRUE(view->Layout()->FindBox(1)->selected);
  // With Ctrl the box already selected stays selected; the plain click before it had dropped block
  // 0.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, Centre(0));
  EXPECT_TRUE(view->Layout()->FindBox(0)->selected && view->Layout()->FindBox(1)->selected);
}

TEST_F(BlockManagerView, ADragBetweenBoxesMakesAJumpAndAShortOneIsAClick) {
  blocks->GetOrCreateBlock(2, true);
  doc->UpdateAllViews(nullptr, 1, &Block(2)->No());
  // The block was made in the container directly, so hint 1 with its number is what gives it a
  // box. The view is called itself here, besides the document's own views.
  view->OnUpdate(nullptr, 1, &Block(2)->No());
  ASSERT_NE(view->Layout()->FindBox(2), nullptr);
  const QPoint from = Centre(1), to = Centre(2);
  QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
  // Two pixels of travel do not count as a drag: the release selects the box like a click and
  // makes no jump.
  QTest::mouseMove(view->viewport(), from + QPoint(2, 0));
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, from + QPoint(2, 0));
  EXPECT_EQ(JumpsIn(1), 0);
  EXPECT_TRUE(view->Layout()->FindBox(1)->selected);
  QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(view->viewport(), (from + to) / 2);
  QTest::mouseMove(view->viewport(), to);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, to);
  // The test terminal has no graphic jump: nothing is made, the release is
  // a click whose press and release boxes differ.
  ASSERT_EQ(project->GetTerminal()->GetCodecForType(DGrJump::kTypeId), nullptr);
  EXPECT_EQ(JumpsIn(1), 0);
  EXPECT_FALSE(view->Layout()->FindBox(1)->selected);
  // The one link left is the jump that SetUp made.
  EXPECT_EQ(view->Layout()->Links().size(), 1u);
}

// The create-block dialog as it answers: the block made, its number.
DialogRunner CreatesBlock(DBlockContainer* blocks, uint32_t number, int* asked) {
  // Everything is captured by value, because the returned function is called after this one has
  // ended. blocks and asked are pointers, so what they point to must live as long as the
  // registered dialog.
  return [=](DialogRequest& r) {
    *asked = r.number;
    // The answer goes back through the request: the made block as the object and its number as
    // text. The block already exists by the time the dialog is accepted.
    r.objectOut = blocks->GetOrCreateBlock(number, true);
    r.textOut = std::to_string(number);
    return static_cast<int>(QDialog::Accepted);
  };
}

TEST_F(BlockManagerView, ADragIntoEmptySpaceMakesTheBlockEvenWhenTheJumpIsRefused) {
  int asked = -1;
  ScopedDialog dialog(CViewBlockDiagram::kNewBlockDialog, CreatesBlock(blocks, 7, &asked));
  // The point at (2, 2) in diagram units lies outside every box, so the release asks for a new
  // block as the target.
  Drag(Centre(1), view->ToClient(QPoint(2, 2)));
  EXPECT_EQ(asked, blockrefdialog::kNewBlockWithoutEditor);
  // The block the first step made stays, also when the terminal refuses
  // the jump.
  ASSERT_NE(blocks->FindBlock(7), nullptr);
  // The new block shows up as a box without a hint from the test, so the view itself has to add it
  // after the dialog.
  ASSERT_NE(view->Layout()->FindBox(7), nullptr);
  EXPECT_EQ(JumpsIn(1), 0);
}

TEST_F(BlockManagerView, DeleteAsksAndTakesTheReferencesAlong) {
  prompt.answer = PromptAnswer::No;
  view->Layout()->FindBox(1)->selected = true;
  view->OnCommand(CViewBlockDiagram::kDelete);
  ASSERT_FALSE(prompt.asked.empty());
  EXPECT_EQ(prompt.asked.back().text, "Selected items will be deleted. Proceed?");
  EXPECT_EQ(prompt.asked.back().caption, "Delete");
  EXPECT_NE(blocks->FindBlock(1), nullptr);
  prompt.answer = PromptAnswer::Yes;
  // The box is selected again, so the second command does not depend on what the refused one left
  // selected.
  view->Layout()->FindBox(1)->selected = true;
  view->OnCommand(CViewBlockDiagram::kDelete);
  EXPECT_EQ(blocks->FindBlock(1), nullptr);
  // Block 0 still exists but has lost its jump: a reference to a deleted block does not stay
  // behind.
  EXPECT_EQ(JumpsIn(0), 0);
  EXPECT_EQ(view->Layout()->FindBox(1), nullptr);
  EXPECT_TRUE(view->Layout()->Links().empty());
}

TEST_F(BlockManagerView, TipsNameBoxesAndReferences) {
  const BlockDiagramBox* main = view->Layout()->FindBox(0);
  const DiagramRect r = view->Layout()->BoxRect(*main);
  // The point 40 units right and 5 down from the corner is inside the box. The tip gives the
  // number and the name.
  EXPECT_EQ(view->TipText(r.left + 40, r.top + 5), "Graphic block 0 - Main");
  const auto& route = view->Layout()->Links()[0]->route;
  // The middle between the first two points of the route lies on the line itself, so the tip is
  // the link's and not a box's. Block 1 has no name, hence the empty brackets at the end.
  const int x = (route[0].x + route[1].x) / 2, y = (route[0].y + route[1].y) / 2;
  EXPECT_EQ(view->TipText(x, y), "Block jump from graphic block 0 (Main) to graphic block 1 ()");
  const BlockDiagramBox* global = view->Layout()->GlobalRoot();
  const DiagramRect g = view->Layout()->BoxRect(*global);
  EXPECT_EQ(view->TipText(g.left + 40, g.top + 5), "Root object for globally referenced blocks");
}

TEST_F(BlockManagerView, TipsFollowTheMainFramesToolTipOption) {
  const DiagramRect r = view->Layout()->BoxRect(*view->Layout()->FindBox(0));
  const QPoint at = view->ToClient(QPoint(r.left + 40, r.top + 5));
  // Static, so that the function handed to SetToolTipOption can read it without capturing
  // anything.
  static bool tips = true;
  CViewBlockEditor::SetToolTipOption([] { return tips; });
  for (bool on : {false, true}) {
    tips = on;
    // Removes a tip left from before, so that a visible one below can only come from this event.
    QToolTip::hideText();
    // The help event is sent directly, so no hovering time has to pass before the view decides
    // about the tip.
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &help);
    EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string(),
              on ? "Graphic block 0 - Main" : "")
        << on;
  }
  QToolTip::hideText();
  // The option belongs to the class and not to one editor, so it is cleared here to keep it from
  // reaching later tests.
  CViewBlockEditor::SetToolTipOption(nullptr);
}

TEST_F(BlockManagerView, OpenOnAGlobalKeysReferenceOpensTheKeyListAtTheKey) {
  auto* keys = dynamic_cast<DKeyContainer*>(project->GetMember(DProject::kKeys));
  DKey key(3);
  key.Type().SetValue(keytype::kBlockJump);
  key.BlockNo().Set(1);
  ASSERT_TRUE(keys->SetKey(3, key));
  // The key was put into the project's list behind the view's back; hint 25 with the key as its
  // object makes the layout draw its link.
  view->OnUpdate(nullptr, 25, keys->FindKey(3));
  // Sets the pending row to a known 0, so that the 2 read at the end can only come from the open
  // command.
  SetPendingRow(kViewFunctionKeys, 0);
  BlockDiagramLink* reference = nullptr;
  for (const auto& l : view->Layout()->Links())
    if (l->kind == BlockDiagramLink::kKey) reference = l.get();
  ASSERT_NE(reference, nullptr);
  reference->selected = true;
  CommandState state;
  ASSERT_TRUE(view->OnUpdateCommand(CViewBlockDiagram::kOpen, state));
  EXPECT_TRUE(state.enabled);
  // The key list is asked to open at the key's row (this shell has no
  // window to open it in).
  view->OnCommand(CViewBlockDiagram::kOpen);
  // Key 3 stands at row 2, since the rows count from 0.
  EXPECT_EQ(TakePendingRow(kViewFunctionKeys), 2);
}

TEST_F(BlockManagerView, SelectAllTakesEveryPlacedBoxTheUnreferencedRootToo) {
  // Nothing refers to block 7, and that is what brings the unreferenced root into the layout.
  blocks->GetOrCreateBlock(7, true);
  view->OnUpdate(nullptr, 1, &Block(7)->No());
  BlockDiagramBox* unref = view->Layout()->UnreferencedRoot();
  ASSERT_NE(unref, nullptr);
  view->OnCommand(CViewBlockDiagram::kSelectAll);
  EXPECT_TRUE(unref->selected);
}

TEST_F(BlockManagerView, ADragHeldOutsideTheWindowGoesOnScrolling) {
  // Ten more blocks without references make the diagram tall. Hint 4 without an object then has
  // the view take them all in at once.
  for (int i = 2; i < 12; ++i) blocks->GetOrCreateBlock(static_cast<uint32_t>(i), true);
  view->OnUpdate(nullptr, 4, nullptr);
  view->resize(200, 120);
  QCoreApplication::processEvents();
  QScrollBar* bar = view->verticalScrollBar();
  // There has to be room to scroll, or the wait below could never see the bar move.
  ASSERT_GT(bar->maximum(), 40);
  const QPoint from = Centre(0);
  QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
  // The first move makes the press a drag; the second puts the pointer 4 pixels below the
  // viewport.
  QTest::mouseMove(view->viewport(), from + QPoint(0, 20));
  const QPoint below(from.x(), view->viewport()->height() + 4);
  QTest::mouseMove(view->viewport(), below);
  // The pointer held still: the scrolling goes on by itself.
  const int first = bar->value();
  // No further mouse event is sent. The wait runs the event loop, and within five seconds the bar
  // has to move more than 8 beyond the value read after the last move.
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() > first + 8; }, 5000)) << first << " " << bar->value();
  // Ends the drag, so that no button is left held down when the view is destroyed.
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, below);
}

TEST_F(BlockManagerView, UnchangedHintsRepaintNothing) {
  const int before = view->RepaintCount();
  // The block is as the layout last read it, so both hints have to find no difference. The name is
  // changed afterwards, and the same hint 2 then costs exactly one repaint.
  view->OnUpdate(nullptr, 2, &Block(0)->No());
  view->OnUpdate(nullptr, 26, &Block(0)->No());
  EXPECT_EQ(view->RepaintCount(), before);
  Named(0, "Start");
  view->OnUpdate(nullptr, 2, &Block(0)->No());
  EXPECT_EQ(view->RepaintCount(), before + 1);
  EXPECT_EQ(view->Layout()->FindBox(0)->name, "Start");
  // Hint 3 takes the box away although block 1 is still in the container, so the view follows the
  // hint here and does not look the block up.
  view->OnUpdate(nullptr, 3, &Block(1)->No());
  EXPECT_EQ(view->Layout()->FindBox(1), nullptr);
}

// An edit in a block's editor tells the other views with hint 22, the
// editor as the sender and its block as the hint's object: the block
// manager refreshes the sender's block, repainting only when it changed.
TEST_F(BlockManagerView, AnEditorsHintRefreshesTheEditorsBlock) {
  // The editor is opened on block 0 before the count is read, so nothing that opening it causes is
  // taken for an effect of the hint.
  CViewBlockEditor editor;
  ASSERT_TRUE(editor.OpenBlock(0, true));
  const int before = view->RepaintCount();
  view->OnUpdate(&editor, 22, Block(0));
  EXPECT_EQ(view->RepaintCount(), before);
  Named(0, "Start");
  view->OnUpdate(&editor, 22, Block(0));
  EXPECT_EQ(view->RepaintCount(), before + 1);
  EXPECT_EQ(view->Layout()->FindBox(0)->name, "Start");
}

TEST_F(BlockManagerView, TheContextMenuIsTheSubmenuOfWhatLiesUnderThePoint) {
  const DiagramRect r = view->Layout()->BoxRect(*view->Layout()->FindBox(1));
  const auto& route = view->Layout()->Links()[0]->route;
  EXPECT_EQ(view->ContextSubmenuAt(r.left + 40, r.top + 5), 1);
  // 0 stands for the empty background, 1 for a box and 2 for a reference. The point used here is
  // the middle of the link's first leg.
  EXPECT_EQ(view->ContextSubmenuAt((route[0].x + route[1].x) / 2, (route[0].y + route[1].y) / 2), 2);
  EXPECT_EQ(view->ContextSubmenuAt(1, 1), 0);
  struct Case {
    int submenu, id;
    const char* text;
  };
  // The delete command appears twice with one number but different texts, as "&Delete block" on a
  // box and "&Delete" on a reference. That is why each case names its submenu.
  const Case cases[] = {{0, CViewBlockDiagram::kAddBlock, "Add &block"},
                        {1, CViewBlockDiagram::kDelete, "&Delete block"},
                        {1, CViewBlockDiagram::kKeyFields, "&Key fields..."},
                        {2, CViewBlockDiagram::kDelete, "&Delete"},
                        {2, CViewBlockDiagram::kSettings, "&Settings..."}};
  for (const Case& c : cases) {
    std::unique_ptr<QMenu> menu(view->MakeContextMenu(c.submenu, nullptr));
    // An action carries its command number as its object name, and the test finds it by that and
    // not by its text.
    auto* action = menu->findChild<QAction*>(QString::number(c.id));
    ASSERT_NE(action, nullptr) << c.submenu << " " << c.id;
    EXPECT_EQ(action->text(), c.text);
  }
  // Its commands reach the view: Delete block on the selected box asks.
  view->Layout()->FindBox(1)->selected = true;
  std::unique_ptr<QMenu> menu(view->MakeContextMenu(1, nullptr));
  auto* remove = menu->findChild<QAction*>(QString::number(CViewBlockDiagram::kDelete));
  ASSERT_TRUE(remove->isEnabled());
  // The refusal keeps the block, as the test only wants to see that the command arrived at the
  // view.
  prompt.answer = PromptAnswer::No;
  remove->trigger();
  ASSERT_FALSE(prompt.asked.empty());
  EXPECT_EQ(prompt.asked.back().text, "Selected items will be deleted. Proceed?");
}

TEST_F(BlockManagerView, CutAndPasteBringTheBlockBackAsABox) {
  // A text block: the test terminal keeps no pasted graphic block.
  blocks->DeleteBlock(1);
  blocks->GetOrCreateBlock(1, false);
  // The graphic block was exchanged for a text block without any hint, so the layout is built
  // anew. The name follows later and reaches the box through the paste.
  view->OnInitialUpdate();
  Named(1, "Menu");
  view->Layout()->FindBox(1)->selected = true;
  view->OnCommand(CViewBlockDiagram::kCut);
  ASSERT_EQ(blocks->FindBlock(1), nullptr);
  ASSERT_EQ(view->Layout()->FindBox(1), nullptr);
  CommandState s;
  // The cut has filled the clipboard, so pasting has to be possible now.
  ASSERT_TRUE(view->OnUpdateCommand(CViewBlockDiagram::kPaste, s));
  ASSERT_TRUE(s.enabled);
  view->OnCommand(CViewBlockDiagram::kPaste);
  ASSERT_NE(blocks->FindBlock(1), nullptr);
  EXPECT_EQ(Block(1)->Name().Get(), "Menu");
  ASSERT_NE(view->Layout()->FindBox(1), nullptr);
  EXPECT_EQ(view->Layout()->FindBox(1)->name, "Menu");
}

TEST_F(BlockManagerView, ASavedMinimisedPlacementReopensRestored) {
  QMdiArea area;
  area.resize(900, 700);
  area.show();
  // The entry is found by the window title. Its last four numbers are left, top, right and bottom,
  // so 10, 20, 410 and 320 give a window 400 wide and 300 high at (10, 20).
  Profile::App().WriteProfileString("Position", "Plant:Block Manager", "2,-1,-1,-1,-1,10,20,410,320");
  // Not deleted here: the sub-window takes the view as its widget, and the area owns the
  // sub-window.
  auto* placed = new CViewBlockDiagram(*doc);
  placed->OnInitialUpdate();
  QMdiSubWindow* frame = area.addSubWindow(placed);
  frame->setWindowTitle("Plant:Block Manager");
  frame->show();
  EXPECT_FALSE(frame->isMinimized());
  EXPECT_EQ(frame->geometry(), QRect(10, 20, 400, 300));
  // Saved minimised, with the normal rectangle it had.
  frame->showMinimized();
  // The frame is minimised now, yet the normal rectangle has to be saved. The entry comes out
  // exactly as it went in, its leading 2 being the minimised state that was ignored on opening.
  ASSERT_TRUE(SaveFramePlacement(*frame));
  EXPECT_EQ(Profile::App().GetProfileString("Position", "Plant:Block Manager"), "2,-1,-1,-1,-1,10,20,410,320");
}

// ------------------------------------------------------------ references on real terminals

// Every size the binary file stores, block by block: the block, its key
// field and its objects, then the blocks' total.
std::string StoredSizes(DBlockContainer& blocks) {
  std::string sizes;
  blocks.ForEachChild([&](const DBase& child) {
    // A child that is not a block is left out of the text, though the total at the end still comes
    // from the whole container.
    auto* b = dynamic_cast<const DBlock*>(&child);
    if (!b) return;
    sizes += std::to_string(b->GetNumber()) + ": " + std::to_string(b->GetSize());
    if (b->GetKeyField()) sizes += " field " + std::to_string(b->GetKeyField()->GetSize());
    b->ForEachChild([&](const DBase& o) { sizes += " " + std::to_string(o.GetSize()); });
    sizes += "; ";
  });
  return sizes + "all " + std::to_string(blocks.GetSize());
}

// "number: size" of every block, as the model holds it and as the block
// list shows it.
std::string BlockSizes(DBlockContainer& blocks) {
  std::string sizes;
  blocks.ForEachChild([&](const DBase& child) {
    if (auto* b = dynamic_cast<const DBlock*>(&child))
      sizes += std::to_string(b->GetNumber()) + ": " + std::to_string(b->GetSize()) + " ";
  });
  return sizes;
}
// Builds its text in the same form as BlockSizes, so the two can be compared directly. That also
// requires the list's rows to stand in the container's order.
std::string ShownSizes(CViewBlockList& view) {
  std::string sizes;
  for (int row = 0; row < view.List().topLevelItemCount(); ++row)
    sizes += std::to_string(view.RowNumber(row)) + ": " + view.List().topLevelItem(row)->text(2).toStdString() + " ";
  return sizes;
}

// The parameter is the terminal type, so each alias below is a fixture of its own with the same
// helpers. Tests that need a certain kind of key or key field choose their alias by it.
template <int Type>
class BlockManagerOn : public BlockManagerView {
 protected:
  int TerminalType() const override { return Type; }
  void SetUp() override {
    // The base builds the view first; block 2 comes afterwards and therefore needs hint 1 to get
    // its box. Nothing refers to it yet, so a link to it must have been made by the test.
    BlockManagerView::SetUp();
    blocks->GetOrCreateBlock(2, true);
    Named(2, "Menu");
    view->OnUpdate(nullptr, 1, &Block(2)->No());
  }
  // The pointers lead to the block's live objects and end with them, so the tests call this again
  // after a deletion instead of keeping an old result.
  template <class T>
  std::vector<T*> Objects(uint32_t n) {
    std::vector<T*> found;
    Block(n)->ForEachChild([&](const DBase& c) {
      if (auto* o = dynamic_cast<T*>(const_cast<DBase*>(&c))) found.push_back(o);
    });
    return found;
  }
  // The order of the result matters: the tests expect the key or key box first and its texts after
  // it.
  std::vector<DBase*> Members(DGrGroup& group) {
    std::vector<DBase*> leaves;
    group.CollectObjects(leaves);
    return leaves;
  }
  // Adds one for each link that matches kind, source and target at once, so a test can tell one
  // new reference from two. The global root has the source number 0xFFFF.
  int LinksOfKind(int kind, uint32_t from, uint32_t to) {
    int n = 0;
    for (const auto& l : view->Layout()->Links()) n += l->kind == kind && l->sourceNumber == from && l->targetNumber == to;
    return n;
  }
  // The local key dialog as the user answers it: a key, the key field
  // option and its text; the choice as it came.
  DialogRunner ChoosesLocalKey(unsigned key, bool insert, std::string text, FunctionKeyChoice* seen) {
    // Keeps the label and the numbers by value for the later call. The choice is copied to seen
    // before it is changed, so a test can check what the view had proposed as well as what the
    // answer led to.
    return [=](DialogRequest& r) {
      auto* choice = static_cast<FunctionKeyChoice*>(r.object);
      *seen = *choice;
      // The answer is written into the caller's own record, which the view reads once the dialog
      // is accepted.
      choice->key = key;
      choice->insertKeyField = insert;
      choice->keyFieldText = text;
      return static_cast<int>(QDialog::Accepted);
    };
  }
  // The block list in a frame of the document, where it follows the hints,
  // with the fixture's blocks completed and counted as a file's opening
  // leaves them.
  void ShowBlockList() {
    // The system blocks and a full count come before the list is opened. The sizes are then right
    // at the start, and a wrong one later must come from an edit.
    blocks->CreateSystemBlocks();
    project->RecomputeSize();
    list = new CViewBlockList(*doc);
    listFrame = std::make_unique<CJVMdiChildWnd>(*doc, list);
    list->OnInitialUpdate();
    // The list sits in a frame of the document, so the document can reach it with this hint and
    // with those that later edits send.
    doc->UpdateAllViews(nullptr, 4, nullptr);
  }
  void TearDown() override {
    // The frame was built on the document and goes first. In a test that never showed the list it
    // is empty, and the reset does nothing.
    listFrame.reset();
    BlockManagerView::TearDown();
  }
  // The sizes the model and the block list hold are what a fresh count
  // gives, and a binary save opens and saves again to the same bytes.
  void ExpectFreshSizes(const char* step) {
    SCOPED_TRACE(step);
    // Both texts are taken before the recount. Afterwards they would agree with the model even if
    // the edit had forgotten to update a size.
    const std::string stored = StoredSizes(*blocks), shown = ShownSizes(*list);
    project->RecomputeSize();
    EXPECT_EQ(stored, StoredSizes(*blocks));
    EXPECT_EQ(shown, BlockSizes(*blocks));
    const std::string saved = ProjectFileBytes(*project, ProjectFileKind::Binary);
    std::unique_ptr<DProject> reopened = OpenProjectBytes(saved, "p.jvq");
    ASSERT_NE(reopened, nullptr);
    // Saving the reopened project needs it to be the current one. The scope is declared after the
    // project and so ends before it.
    CurrentProjectScope current(reopened.get());
    // Compared inside EXPECT_TRUE, so a difference does not print two whole binary files into the
    // test log.
    EXPECT_TRUE(ProjectFileBytes(*reopened, ProjectFileKind::Binary) == saved) << "the second save differs";
  }
  // A key that writes its label into the key field, or into a label group
  // beside the screen, and the deletion of the key with its label.
  void ExpectKeyEditsLeaveFreshSizes(const char* label) {
    ShowBlockList();
    // Checked once before any edit, so that a failure in a later step can be put down to that
    // step.
    ExpectFreshSizes("before the edits");
    FunctionKeyChoice seen;
    ScopedDialog keyDialog(CViewBlockDiagram::kLocalKeyDialog, ChoosesLocalKey(3, true, label, &seen));
    view->OnCommand(CViewBlockDiagram::kAddLocalKey);
    Drag(Centre(1), Centre(2));
    ASSERT_NE(Block(1)->GetKeys()->FindKey(3), nullptr);
    ExpectFreshSizes("the key with its label");
    prompt.answer = PromptAnswer::Yes;
    // Drops every old selection, then marks only the key links. In this project that is the one
    // link the drag has just made.
    view->ClearSelection();
    for (const auto& l : view->Layout()->Links()) l->selected = l->kind == BlockDiagramLink::kKey;
    view->OnCommand(CViewBlockDiagram::kDelete);
    ASSERT_EQ(Block(1)->GetKeys()->FindKey(3), nullptr);
    ExpectFreshSizes("the key deleted with its label");
  }

  CViewBlockList* list = nullptr;
  std::unique_ptr<CJVMdiChildWnd> listFrame;
};

// Graphic jumps, function keys and touch keys; no key field.
using BlockManagerWithTouchKeys = BlockManagerOn<27>;
// Function keys beside the screen drawn as key boxes.
using BlockManagerWithKeyBoxes = BlockManagerOn<23>;
// A key field of key texts for keys 2 to 7.
using BlockManagerWithKeyField = BlockManagerOn<16>;
// Function keys that cannot jump to a block.
using BlockManagerWithSignalKeys = BlockManagerOn<7>;

TEST_F(BlockManagerWithTouchKeys, EachToolModeMakesItsReference) {
  view->OnCommand(CViewBlockDiagram::kAddJump);
  Drag(Centre(1), Centre(2));
  ASSERT_EQ(Objects<DGrJump>(1).size(), 1u);
  const DGrJump& jump = *Objects<DGrJump>(1)[0];
  EXPECT_EQ(jump.m_BlockNo.Get(), 2u);
  // The jump takes its text from the target block's name, and its width from that text: "Menu" has
  // four characters, so four positions.
  EXPECT_EQ(jump.m_Text.Get(), "Menu");
  EXPECT_EQ(jump.m_Positions.Get(), 4u);
  EXPECT_EQ(LinksOfKind(BlockDiagramLink::kJump, 1, 2), 1);

  view->OnCommand(CViewBlockDiagram::kAddTouchKey);
  Drag(Centre(1), Centre(2));
  ASSERT_EQ(Objects<DGrGroup>(1).size(), 1u);
  DGrGroup& group = *Objects<DGrGroup>(1)[0];
  const std::vector<DBase*> members = Members(group);
  // The touch key and its label are made together as one group in the block, the key first and the
  // text second.
  ASSERT_EQ(members.size(), 2u);
  auto* touch = dynamic_cast<DGrTouchKey*>(members[0]);
  auto* label = dynamic_cast<DGrStaticText*>(members[1]);
  ASSERT_TRUE(touch && label);
  EXPECT_EQ(touch->m_Type.GetValue(), touchkey::kBlockJump);
  EXPECT_EQ(touch->m_BlockNo.Get(), 2u);
  EXPECT_EQ(label->m_Text.Get(), "Menu");
  // The key takes the first free place: beside the jump, not over it.
  DRect a = jump.GetRect(), b = touch->GetRect();
  // Being right of the jump or below it is enough; either way the two rectangles do not overlap.
  EXPECT_TRUE(b.Left() > a.Right() || b.Top() > a.Bottom()) << b.Left() << "," << b.Top();
  EXPECT_EQ(LinksOfKind(BlockDiagramLink::kTouch, 1, 2), 1);

  FunctionKeyChoice seen;
  ScopedDialog keyDialog(CViewBlockDiagram::kLocalKeyDialog, ChoosesLocalKey(3, false, "", &seen));
  view->OnCommand(CViewBlockDiagram::kAddLocalKey);
  Drag(Centre(1), Centre(2));
  EXPECT_EQ(seen.source, Block(1));
  EXPECT_EQ(seen.target, Block(2));
  // This is the proposal, copied before the answer changed it: the target's name as the label,
  // with the key field switched on. The answer then switched it off.
  EXPECT_EQ(seen.keyFieldText, "Menu");
  EXPECT_TRUE(seen.insertKeyField);
  DKey* key = Block(1)->GetKeys()->FindKey(3);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->Type().GetValue(), keytype::kBlockJump);
  EXPECT_EQ(key->BlockNo().Get(), 2u);
  EXPECT_EQ(LinksOfKind(BlockDiagramLink::kKey, 1, 2), 1);
  EXPECT_TRUE(doc->IsModified());

  // Deleting the three references takes each object out of its list; the
  // touch key's group goes with its key.
  prompt.answer = PromptAnswer::Yes;
  view->ClearSelection();
  // Selects the jump, the touch key and the function key together, so that one delete command
  // removes all three.
  for (const auto& l : view->Layout()->Links()) l->selected = l->sourceNumber == 1 && l->targetNumber == 2;
  view->OnCommand(CViewBlockDiagram::kDelete);
  EXPECT_TRUE(Objects<DGrJump>(1).empty());
  EXPECT_TRUE(Objects<DGrGroup>(1).empty());
  EXPECT_EQ(Block(1)->GetKeys()->FindKey(3), nullptr);
  EXPECT_EQ(LinksOfKind(BlockDiagramLink::kKey, 1, 2) + LinksOfKind(BlockDiagramLink::kTouch, 1, 2), 0);
}

TEST_F(BlockManagerWithTouchKeys, ADragIntoEmptySpaceMakesTheBlockAndTheJumpInOneGesture) {
  int asked = -1;
  ScopedDialog dialog(CViewBlockDiagram::kNewBlockDialog, CreatesBlock(blocks, 7, &asked));
  // Unlike the test terminal, this one can hold a graphic jump, so the same gesture ends with both
  // the new block and the jump to it.
  view->OnCommand(CViewBlockDiagram::kAddJump);
  Drag(Centre(1), view->ToClient(QPoint(2, 2)));
  ASSERT_NE(blocks->FindBlock(7), nullptr);
  ASSERT_EQ(Objects<DGrJump>(1).size(), 1u);
  EXPECT_EQ(Objects<DGrJump>(1)[0]->m_BlockNo.Get(), 7u);
  EXPECT_EQ(LinksOfKind(BlockDiagramLink::kJump, 1, 7), 1);
}

TEST_F(BlockManagerWithTouchKeys, CancelledDialogsLeaveTheProjectAsItWas) {
  // The comparison with this copy covers the whole project, so a half-made key, block or label
  // would show as well.
  const std::vector<uint8_t> before = ProjectBytes();
  ScopedDialog newBlock(CViewBlockDiagram::kNewBlockDialog, [](DialogRequest&) { return int(QDialog::Rejected); });
  ScopedDialog localKey(CViewBlockDiagram::kLocalKeyDialog, [](DialogRequest&) { return int(QDialog::Rejected); });
  ScopedDialog globalKey(CViewBlockDiagram::kGlobalKeyDialog, [](DialogRequest&) { return int(QDialog::Rejected); });
  struct Case {
    int mode;
    bool intoEmptySpace;
  };
  // A drag into empty space asks for a new block, in jump mode and with the pointer. A drag from
  // box to box asks for a local key, in the key mode and with the pointer.
  const Case cases[] = {{CViewBlockDiagram::kAddJump, true},
                        {CViewBlockDiagram::kPointer, true},
                        {CViewBlockDiagram::kAddLocalKey, false},
                        {CViewBlockDiagram::kPointer, false}};
  for (const Case& c : cases) {
    view->OnCommand(c.mode);
    Drag(Centre(1), c.intoEmptySpace ? view->ToClient(QPoint(2, 2)) : Centre(2));
    EXPECT_EQ(ProjectBytes(), before) << c.mode << " " << c.intoEmptySpace;
  }
  // From the global root: the global key dialog, cancelled.
  const DiagramRect g = view->Layout()->BoxRect(*view->Layout()->GlobalRoot());
  view->OnCommand(CViewBlockDiagram::kPointer);
  Drag(view->ToClient(QPoint(g.left + 40, g.top + 5)), Centre(2));
  EXPECT_EQ(ProjectBytes(), before);
}

TEST_F(BlockManagerWithKeyBoxes, AKeyFieldBesideTheScreenIsAGroupOfTheKeysNumber) {
  FunctionKeyChoice seen;
  ScopedDialog keyDialog(CViewBlockDiagram::kLocalKeyDialog, ChoosesLocalKey(3, true, "Main Menu", &seen));
  view->OnCommand(CViewBlockDiagram::kPointer);
  Drag(Centre(1), Centre(2));
  ASSERT_NE(Block(1)->GetKeys()->FindKey(3), nullptr);
  ASSERT_EQ(Objects<DGrGroup>(1).size(), 1u);
  DGrGroup& group = *Objects<DGrGroup>(1)[0];
  // The group's name ends in the key's number, which is how the key and its label belong together
  // without any other reference.
  EXPECT_EQ(group.Name().Get(), "BDiaKFld_F3");
  const std::vector<DBase*> members = Members(group);
  // One key box and two texts: "Main Menu" is split at the space into an upper and a lower line.
  ASSERT_EQ(members.size(), 3u);
  EXPECT_NE(dynamic_cast<DGrKeyBox*>(members[0]), nullptr);
  auto* upper = dynamic_cast<DGrStaticText*>(members[1]);
  auto* lower = dynamic_cast<DGrStaticText*>(members[2]);
  ASSERT_TRUE(upper && lower);
  EXPECT_EQ(upper->m_Text.Get(), "Main");
  EXPECT_EQ(lower->m_Text.Get(), "Menu");
  EXPECT_LT(upper->GetRect().Top(), lower->GetRect().Top());
  // Deleting the key deletes its key field group ("EditDelKeyField").
  prompt.answer = PromptAnswer::Yes;
  view->ClearSelection();
  // The link is selected and not the label. The group has to disappear although nobody chose it.
  for (const auto& l : view->Layout()->Links()) l->selected = l->kind == BlockDiagramLink::kKey;
  view->OnCommand(CViewBlockDiagram::kDelete);
  EXPECT_EQ(Block(1)->GetKeys()->FindKey(3), nullptr);
  EXPECT_TRUE(Objects<DGrGroup>(1).empty());
  // The global root's key goes to the project's list.
  ScopedDialog globalKey(CViewBlockDiagram::kGlobalKeyDialog, [&](DialogRequest& r) {
    auto* choice = static_cast<FunctionKeyChoice*>(r.object);
    // A key of the project has no source block, so the choice arrives with a null source and only
    // the target set.
    EXPECT_EQ(choice->source, nullptr);
    EXPECT_EQ(choice->target, Block(2));
    choice->key = 5;
    return static_cast<int>(QDialog::Accepted);
  });
  const DiagramRect g = view->Layout()->BoxRect(*view->Layout()->GlobalRoot());
  Drag(view->ToClient(QPoint(g.left + 40, g.top + 5)), Centre(2));
  auto* keys = dynamic_cast<DKeyContainer*>(project->GetMember(DProject::kKeys));
  ASSERT_NE(keys->FindKey(5), nullptr);
  EXPECT_EQ(keys->FindKey(5)->BlockNo().Get(), 2u);
  // 0xFFFF is the number under which the global root appears as a link's source.
  EXPECT_EQ(LinksOfKind(BlockDiagramLink::kKey, 0xFFFF, 2), 1);
}

TEST_F(BlockManagerWithKeyField, LongLabelsSplitAtWhiteSpaceIntoBothKeyTexts) {
  DKeyField* field = Block(1)->GetKeyField();
  ASSERT_NE(field, nullptr);
  // The limit is read from the field, so the labels are built to fit this terminal. It has to be
  // above 4, or "Menu" itself would already be split.
  const size_t width = field->Upper(1).GetMaxLength();
  ASSERT_GT(width, 4u);
  struct Case {
    std::string label, upper, lower;
    uint32_t size;
  };
  const std::string longWord(width + 3, 'W');
  // With a width of 8, for example: "Menu" fits and goes to the lower text alone. Six letters and
  // " Next" make 11 characters and are split at the space. A word of 11 without a space is cut
  // after 8, and the other 3 go to the lower text.
  const Case cases[] = {
      {"Menu", "", "Menu", field->Size().Get()},
      {std::string(width - 2, 'A') + " Next", std::string(width - 2, 'A'), "Next", 2},
      {longWord, longWord.substr(0, width), longWord.substr(width), 2},
  };
  for (const Case& c : cases) {
    // Key and texts are cleared for each case, but the field's size is not. "Menu" comes first
    // because it expects the original size, and a split label leaves the size at 2.
    Block(1)->GetKeys()->DeleteAll();
    field->Upper(1).FromString("");
    field->Lower(1).FromString("");
    FunctionKeyChoice seen;
    ScopedDialog keyDialog(CViewBlockDiagram::kLocalKeyDialog, ChoosesLocalKey(3, true, c.label, &seen));
    view->OnCommand(CViewBlockDiagram::kAddLocalKey);
    Drag(Centre(1), Centre(2));
    ASSERT_NE(Block(1)->GetKeys()->FindKey(3), nullptr) << c.label;
    // Key 3 is the second key of the field.
    EXPECT_EQ(field->Upper(1).Get(), c.upper) << c.label;
    EXPECT_EQ(field->Lower(1).Get(), c.lower) << c.label;
    EXPECT_EQ(field->Size().Get(), c.size) << c.label;
  }
}

TEST_F(BlockManagerWithKeyField, KeyFieldsOpensTheSelectedBlocksKeyFieldAndFunctionKeysWaitsForItsDialog) {
  DBase* opened = nullptr;
  ScopedDialog keyfield(CViewBlockDiagram::kKeyfieldDialog, [&](DialogRequest& r) {
    opened = static_cast<DBase*>(r.object);
    return static_cast<int>(QDialog::Accepted);
  });
  // An empty function stands for a dialog that does not exist, which is what makes the command
  // below report notInBuild.
  ScopedDialog none(CViewBlockDiagram::kLocalKeysDialog, DialogRunner());
  CommandState s;
  ASSERT_TRUE(view->OnUpdateCommand(CViewBlockDiagram::kKeyFields, s));
  // No box is selected yet, so there is no block whose key field could be opened.
  EXPECT_FALSE(s.enabled);
  view->Layout()->FindBox(1)->selected = true;
  ASSERT_TRUE(view->OnUpdateCommand(CViewBlockDiagram::kKeyFields, s));
  EXPECT_TRUE(s.enabled);
  view->OnCommand(CViewBlockDiagram::kKeyFields);
  // The dialog received the key field object itself and not a copy, so changes made in it go
  // straight into the block.
  EXPECT_EQ(opened, Block(1)->GetKeyField());
  // The local function keys dialog is not in this build: disabled, also on
  // the context menu.
  CommandState keys;
  ASSERT_TRUE(view->OnUpdateCommand(CViewBlockDiagram::kFunctionKeys, keys));
  EXPECT_FALSE(keys.enabled);
  EXPECT_TRUE(keys.notInBuild);
  std::unique_ptr<QMenu> menu(view->MakeContextMenu(1, nullptr));
  EXPECT_FALSE(menu->findChild<QAction*>(QString::number(CViewBlockDiagram::kFunctionKeys))->isEnabled());
}

TEST_F(BlockManagerWithSignalKeys, AKeyThatCannotJumpShowsTheDisplaySignalAndCancelStoresNothing) {
  FunctionKeyChoice seen;
  // This dialog is accepted in both halves of the test. Only the answer to the signal dialog that
  // follows it differs.
  ScopedDialog keyDialog(CViewBlockDiagram::kLocalKeyDialog, ChoosesLocalKey(3, true, "Menu", &seen));
  const std::vector<uint8_t> before = ProjectBytes();
  {
    // Lives in a block of its own, so the refusing answer is withdrawn before the accepting one is
    // registered for the same dialog.
    ScopedDialog signal(CViewBlockDiagram::kDisplayIODialog, [](DialogRequest&) { return int(QDialog::Rejected); });
    view->OnCommand(CViewBlockDiagram::kAddLocalKey);
    Drag(Centre(1), Centre(2));
    // No key, and no key field for the key that was never stored.
    EXPECT_EQ(ProjectBytes(), before);
  }
  ScopedDialog signal(CViewBlockDiagram::kDisplayIODialog, [&](DialogRequest& r) {
    // The dialog is given the target block. Its answer sets the block's display signal, and the
    // key is then stored as a signal key with that same signal in place of a jump.
    EXPECT_EQ(r.object, Block(2));
    Block(2)->IODisplay().FromString("M100");
    return static_cast<int>(QDialog::Accepted);
  });
  view->OnCommand(CViewBlockDiagram::kAddLocalKey);
  Drag(Centre(1), Centre(2));
  DKey* key = Block(1)->GetKeys()->FindKey(3);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->Type().GetValue(), keytype::kIO);
  EXPECT_EQ(key->IO().ToString(), Block(2)->IODisplay().ToString());
}

TEST_F(BlockManagerWithKeyField, AKeyFieldLabelWrittenOrDeletedLeavesTheSizesAFreshCountGives) {
  ExpectKeyEditsLeaveFreshSizes("Main Menu");
  // The Keyfield dialog of the selected block, its labels changed.
  ScopedDialog keyfield(CViewBlockDiagram::kKeyfieldDialog, [](DialogRequest& r) {
    auto* field = dynamic_cast<DKeyField*>(static_cast<DBase*>(r.object));
    EXPECT_NE(field, nullptr);
    // The check is made twice because a fatal assertion cannot be used in a function that returns
    // a value; without the condition a wrong object would be a null access.
    if (field) field->Lower(0).FromString("RUN");
    return static_cast<int>(QDialog::Accepted);
  });
  view->Layout()->FindBox(1)->selected = true;
  view->OnCommand(CViewBlockDiagram::kKeyFields);
  // Makes sure the label really changed, as the size check below would also pass if nothing had
  // happened.
  ASSERT_EQ(Block(1)->GetKeyField()->Lower(0).Get(), "RUN");
  ExpectFreshSizes("the Keyfield dialog's labels");
}

TEST_F(BlockManagerWithKeyBoxes, AKeyLabelGroupAddedOrDeletedLeavesTheSizesAFreshCountGives) {
  ExpectKeyEditsLeaveFreshSizes("Main Menu");
}

// ------------------------------------------------------------ printing

TEST_F(BlockManagerView, PrintsAFitPageOrTheOccupiedPagesOfAZoom) {
  EXPECT_TRUE(ProjectPrintout::PrintsBlockManager());
  BlockDiagramLayout& layout = *view->Layout();
  // Fit: the largest percentage up to 100 that fits; 1 % when not even 2 %.
  EXPECT_EQ(layout.PrintPercent(100000, 100000, 100, 100, 0), 100);
  // Columns count from 0, so the width is the pitch times the last column plus one. With blocks 0
  // and 1 the last column is 1, which gives two pitches.
  const int w = layout.ColumnPitch() * (layout.LastColumn() + 1), h = layout.RowPitch() * (layout.RowCount() + 1);
  // The page has half the width that 100 % would need and more than enough height, so the width
  // decides and the fit is 50.
  EXPECT_EQ(layout.PrintPercent(w * 100 / 36 / 2, 100000, 100, 100, 0), 50);
  EXPECT_EQ(layout.PrintPercent(1, 1, 100, 100, 0), 1);
  // A zoom other than 0 is taken as given, here 150, whether or not the diagram fits the page.
  EXPECT_EQ(layout.PrintPercent(100000, h * 100 / 36, 100, 100, 150), 150);

  QTemporaryDir dir;
  DMain* root = GetCurrentMain();
  ASSERT_NE(root, nullptr);
  // A reference to the project's own record, so what is set here is what the print job reads. It
  // is reset to its defaults first, leaving the block diagram as the only part these lines switch
  // on.
  PrintOptions& options = root->GetPrintOptions();
  options = PrintOptions();
  options.printBlockDiagram = 1;
  options.printBDiaAsView = 1;
  options.blockDiagramView = view.get();
  options.blockDiagramScale = 0;
  QPdfWriter fit(dir.filePath("fit.pdf"));
  // Scale 0 means fit, and a fitted diagram takes exactly one page.
  EXPECT_EQ(PrintProjectTo(fit, true), 1);
  options.blockDiagramScale = 100;
  QPdfWriter zoom(dir.filePath("zoom.pdf"));
  EXPECT_GE(PrintProjectTo(zoom, true), 1);
  // The record belongs to the project and outlives the view, so its plain pointer is cleared
  // before the view is destroyed.
  options.blockDiagramView = nullptr;
}

TEST_F(BlockManagerView, CancelInTheStatusWindowEndsTheJobAfterThatPage) {
  CDiaPrinting status(nullptr);
  // True means that the job may go on.
  EXPECT_TRUE(PrintAbortProc());
  status.show();
  // The button is found by its object name, which is its control number, 2 for Cancel.
  auto* cancel = status.findChild<QAbstractButton*>("2");
  ASSERT_NE(cancel, nullptr);
  cancel->click();
  EXPECT_FALSE(PrintAbortProc());
  // A new status window begins a new job, so the earlier cancel must no longer count, even though
  // the first window still exists.
  CDiaPrinting again(nullptr);
  EXPECT_TRUE(PrintAbortProc());
}

TEST_F(BlockManagerView, TheEndOfTheApplicationEndsTheJob) {
  ManualClock clock;
  Clock::Install(&clock);
  // Stands in for the main loop the quit would end: the test goes on.
  struct Swallow : QObject {
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::Quit; }
  } swallow;
  // The filter has to be in place before the quit is posted, or the event would reach the
  // application object and end the test run.
  qApp->installEventFilter(&swallow);
  {
    CDiaPrinting status(nullptr);
    status.show();
    clock.Advance(10000);
    EXPECT_TRUE(PrintAbortProc());
    // The event is only posted. The test itself runs no event loop, so it can arrive only while
    // one of the following calls handles events.
    QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
    clock.Advance(10000);
    EXPECT_FALSE(PrintAbortProc());
    // Asked again without a new event: the end of the application stays known for the rest of the
    // job.
    EXPECT_FALSE(PrintAbortProc());
  }
  // The filter and the clock are both local, so both are taken out before they go out of scope.
  qApp->removeEventFilter(&swallow);
  Clock::Install(nullptr);
  CDiaPrinting again(nullptr);
  EXPECT_TRUE(PrintAbortProc());
}

// The dialog works on the fixture's options record: StoreSelection writes the choices into it, and
// UpdateControls reads from it. The tests therefore check the record as well as the buttons.
class PrintDialog : public BlockManagerView {
 protected:
  void SetUp() override {
    BlockManagerView::SetUp();
    options = PrintOptions();
    dialog = std::make_unique<CProjectPrintDialog>(options, project, nullptr);
    // Called by hand because most of these tests never show the dialog and still need its controls
    // set up.
    dialog->InitDialog();
  }
  bool Checked(int id) { return FindControlAs<QAbstractButton>(*dialog, id)->isChecked(); }
  bool Enabled(int id) { return dialog->Control(id)->isEnabled(); }
  void Click(int id) { FindControlAs<QAbstractButton>(*dialog, id)->click(); }
  PrintOptions options;
  std::unique_ptr<CProjectPrintDialog> dialog;
};

// There is no help file: Help is disabled from the start and stays so
// whatever the choices enable.
TEST_F(PrintDialog, HelpStaysDisabled) {
  EXPECT_FALSE(Enabled(CProjectPrintDialog::kHelp));
  // Marking everything and then nothing makes the dialog go over its controls twice, which would
  // enable Help if it were treated like the rest.
  Click(CProjectPrintDialog::kMarkAll);
  Click(CProjectPrintDialog::kMarkNone);
  EXPECT_FALSE(Enabled(CProjectPrintDialog::kHelp));
  EXPECT_TRUE(Enabled(CProjectPrintDialog::kMarkAll));
}

TEST_F(PrintDialog, FromCopiesIntoToAndSelectsInterval) {
  if (!dialog->IsOffered(CProjectPrintDialog::kBlocks)) GTEST_SKIP() << "the test terminal prints no blocks";
  Click(CProjectPrintDialog::kBlocks);
  // A click toggles the box. If it was already on, the first click switched it off, and this one
  // brings it back.
  if (!Checked(CProjectPrintDialog::kBlocks)) Click(CProjectPrintDialog::kBlocks);
  Click(CProjectPrintDialog::kInterval);
  auto* from = FindControlAs<QLineEdit>(*dialog, CProjectPrintDialog::kFrom);
  from->clear();
  QTest::keyClicks(from, "12");
  // From was typed and To was never touched, so its text is the copy. A single page or block needs
  // just one entry.
  EXPECT_EQ(FindControlAs<QLineEdit>(*dialog, CProjectPrintDialog::kTo)->text(), "12");
  EXPECT_TRUE(Checked(CProjectPrintDialog::kInterval));
  ASSERT_TRUE(dialog->StoreSelection());
  // 2 is the value that stands for the interval.
  EXPECT_EQ(options.printAll, 2);
  EXPECT_EQ(options.printFrom, 12);
  EXPECT_EQ(options.printTo, 12);
  // 1000 can be typed and gets the range message; the record keeps 12.
  prompt.asked.clear();
  from->clear();
  QTest::keyClicks(from, "1000");
  EXPECT_EQ(from->text(), "1000");
  // The value is refused when it is stored, not while it is typed. The message names the range,
  // and the record still holds the 12 from the earlier store.
  EXPECT_FALSE(dialog->StoreSelection());
  ASSERT_FALSE(prompt.asked.empty());
  EXPECT_EQ(prompt.asked.back().text, "Please enter an integer between 0 and 999.");
  EXPECT_EQ(options.printFrom, 12);
}

TEST_F(PrintDialog, FocusOnFromOrToSelectsInterval) {
  if (!dialog->IsOffered(CProjectPrintDialog::kBlocks)) GTEST_SKIP() << "the test terminal prints no blocks";
  dialog->show();
  if (!Checked(CProjectPrintDialog::kBlocks)) Click(CProjectPrintDialog::kBlocks);
  for (int id : {CProjectPrintDialog::kFrom, CProjectPrintDialog::kTo}) {
    // Goes back to All in each round, so that both fields have to select the interval on their
    // own.
    Click(CProjectPrintDialog::kAll);
    ASSERT_FALSE(Checked(CProjectPrintDialog::kInterval));
    // The focus event is sent directly to the field, so the test does not depend on the window
    // system making the dialog active.
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(dialog->Control(id), &focus);
    EXPECT_TRUE(Checked(CProjectPrintDialog::kInterval)) << id;
    EXPECT_FALSE(Checked(CProjectPrintDialog::kAll)) << id;
  }
}

TEST(PrintPreview, AViewThatCannotPreparePrintingGetsNoPreview) {
  bool asked = false;
  // The function passed in is asked first; its false ends the preview before anything is shown. No
  // view or project is needed to get that far.
  EXPECT_FALSE(RunProjectPreview(nullptr, "Block Manager", [&] {
    asked = true;
    return false;
  }));
  EXPECT_TRUE(asked);
  EXPECT_FALSE(IsPrintPreviewShown());
}

TEST(PrintPreview, ThePageBarOnlyForRangesItCanScroll) {
  struct Case {
    int min, max;
    bool bar;
  };
  // What counts is the upper end: 32767 still has a bar and 32768 has none. The lower end may be 0
  // or 1, and even a single page keeps the bar.
  const Case cases[] = {{1, 65535, false}, {1, 32767, true}, {1, 32768, false}, {0, 32767, true}, {1, 1, true}};
  for (const Case& c : cases) EXPECT_EQ(PreviewShowsPageScrollBar(c.min, c.max), c.bar) << c.min << ".." << c.max;
  // The preview's own full range is too large as well, so it starts without the bar.
  EXPECT_FALSE(PreviewShowsPageScrollBar(kPreviewMinPage, kPreviewMaxPage));
}

TEST_F(PrintDialog, ScaleStoresThePercentAndFitStoresZero) {
  Click(CProjectPrintDialog::kBlockManager);
  if (!Checked(CProjectPrintDialog::kBlockManager)) Click(CProjectPrintDialog::kBlockManager);
  Click(CProjectPrintDialog::kScaleRadio);
  // The text includes the percent sign, and only the number 150 may reach the record.
  FindControlAs<QComboBox>(*dialog, CProjectPrintDialog::kScale)->setCurrentText("150 %");
  ASSERT_TRUE(dialog->StoreSelection());
  EXPECT_EQ(options.blockDiagramScale, 150);
  Click(CProjectPrintDialog::kFit);
  ASSERT_TRUE(dialog->StoreSelection());
  // 0 is the value the print job takes as fit, so no separate flag is needed for it.
  EXPECT_EQ(options.blockDiagramScale, 0);
}

TEST_F(PrintDialog, MarkAllLeavesDisabledOptionsAndTheLockDisablesEverything) {
  Click(CProjectPrintDialog::kMarkAll);
  for (int id : {CProjectPrintDialog::kCoverPage, CProjectPrintDialog::kContents, CProjectPrintDialog::kBlockManager})
    EXPECT_TRUE(Checked(id)) << id;
  // An option the terminal does not offer must stay off and disabled even after everything was
  // marked. Offered ones are passed over, so the test holds for any terminal.
  for (int id : {CProjectPrintDialog::kLeds, CProjectPrintDialog::kAlarms, CProjectPrintDialog::kFunctionKeys})
    if (!dialog->IsOffered(id)) {
      EXPECT_FALSE(Checked(id)) << id;
      EXPECT_FALSE(Enabled(id)) << id;
    }
  Click(CProjectPrintDialog::kMarkNone);
  EXPECT_FALSE(Checked(CProjectPrintDialog::kCoverPage));
  options.locked = 1;
  // The lock is set in the record behind the dialog's back, and the controls follow only when they
  // are updated.
  dialog->UpdateControls();
  for (int id : {CProjectPrintDialog::kMarkAll, CProjectPrintDialog::kCoverPage, CProjectPrintDialog::kSaveSettings})
    EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(PrintDialog, PreviewStoresTheSelectionAndEndsAsCancel) {
  Click(CProjectPrintDialog::kCoverPage);
  // A click toggles, so the state is read afterwards and compared with the record instead of
  // assuming that it is on.
  const bool cover = Checked(CProjectPrintDialog::kCoverPage);
  Click(CProjectPrintDialog::kPreview);
  EXPECT_TRUE(dialog->PreviewRequested());
  // The dialog ends as if cancelled, so the caller does not print. PreviewRequested tells this end
  // from a real Cancel, and unlike there the selection is stored.
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(options.printFlyLeaf, cover ? 1 : 0);
}

// Cancel ends the print dialog at once, whatever was changed in it, and
// leaves the selection as it was: a print dialog asks nothing on Cancel.
TEST_F(PrintDialog, CancelAfterChangesEndsWithoutAQuestionAndKeepsTheSelection) {
  dialog->show();
  // A copy made before the clicks, as the dialog holds the record itself.
  const PrintOptions before = options;
  Click(CProjectPrintDialog::kCoverPage);
  Click(CProjectPrintDialog::kMarkAll);
  EXPECT_EQ(dialog->windowTitle().toStdString(), "Print project") << "no change mark";
  prompt.asked.clear();
  // 2 is the Cancel button's number, as in the status window.
  Click(2);
  // The message after the check is built only when the check fails, so reading the first question
  // is sound: there is one in that case.
  EXPECT_TRUE(prompt.asked.empty()) << prompt.asked.front().text;
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(options.printFlyLeaf, before.printFlyLeaf);
  EXPECT_EQ(options.printContents, before.printContents);
}

}  // namespace

