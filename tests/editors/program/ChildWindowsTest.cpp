// The child windows as the program opens them: a window a command opens or
// activates comes to the front (maximised when the active one was), and the
// Window menu lists the open windows.

#include "editors/ProgramFixture.h"
#include "editors/program/ProgramWindowsScope.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include "app/Commands.h"
#include "app/Document.h"
#include "ui/FileDialogs.h"
#include "app/EditProjectObject.h"
#include "dialogs/setup/BlockHeaderDialog.h"
#include "editors/CViewGraph.h"
#include "editors/CViewText.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/contents/ListItemRules.h"
#include "model/blocks/graphic/Shapes.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/Main.h"
#include "platform/Profile.h"
#include "support/ModalScript.h"
#include "terminal/models/panels/FrontPanel.h"
#include "ui/CFormViewGeneral.h"
#include "ui/CViewBlockEditor.h"
#include "views/CViewBlockDiagram.h"

namespace {

constexpr int kR700V4 = 23;
constexpr int kAlarmsCommand = 32783;
constexpr int kTimeChannelsCommand = 32784;
constexpr int kBlockHeaderCommand = 32787;

class ChildWindows : public testing::Test, protected ProgramRun {
 protected:
  void SetUp() override {
    uitest::EnsureApplication();
    EnsureScratchProfile();
    // No window placement saved by an earlier test (a maximised one).
    Profile::App().DeleteProfileSection("Position");
    // The text block palette is made with the main window.
    RegisterTextBlockEditor();
    StartProgramOn(kR700V4);
    if (HasFatalFailure()) return;
    main->show();
    // How the editors tell the other views, as the program installs it.
    CViewBlockEditor::SetViewUpdater(
        [](QWidget* sender, int hint, const void* object) { UpdateActiveDocumentViews(sender, hint, object); });
  }
  void TearDown() override {
    CViewBlockEditor::SetViewUpdater(nullptr);
    EndProgram();
  }
  CJVMdiChildWnd* Open(int kind, int key = 0) {
    EXPECT_TRUE(OpenViewOfKind(kind, key)) << kind;
    Settle();
    return GetActiveChildFrame();
  }
  QRect Area() const { return main->MdiArea().viewport()->rect(); }
  // The main window at the size of a small screen.
  void SmallMainWindow() {
    main->showNormal();
    main->resize(1024, 768);
    Settle();
  }
  QMenu* WindowMenu() {
    for (QAction* top : main->menuBar()->actions())
      if (top->text() == "&Window") return top->menu();
    return nullptr;
  }
  // The size the block list shows for a block.
  static QString ListedSize(const QTreeWidget& list, uint32_t number) {
    for (int i = 0; i < list.topLevelItemCount(); ++i)
      if (list.topLevelItem(i)->text(0) == QString::number(number)) return list.topLevelItem(i)->text(2);
    return QStringLiteral("(none)");
  }

};

TEST_F(ChildWindows, AViewOpenedFromAMaximisedEditorComesToTheFrontMaximised) {
  struct Case {
    int editorKind;
    int block;
    int command;
    int openedKind;
    bool byKey;  // Ctrl+L typed into the editor
  };
  const Case cases[] = {
      {kViewTextBlock, 2, kAlarmsCommand, kViewAlarms, false},
      {kViewTextBlock, 4, kAlarmsCommand, kViewAlarms, true},
      {kViewGraphicBlock, 21, kAlarmsCommand, kViewAlarms, true},
      {kViewTextBlock, 3, kTimeChannelsCommand, kViewTimeChannels, false},
      {kViewGraphicBlock, 20, kAlarmsCommand, kViewAlarms, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    CJVMdiChildWnd* editor = Open(c.editorKind, c.block);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->GetViewKind(), c.editorKind);
    editor->showMaximized();
    editor->GetView()->setFocus();
    Settle();
    if (c.byKey) {
      main->UpdateCommandStates();  // as the idle timer does
      QTest::keyClick(editor->GetView(), Qt::Key_L, Qt::ControlModifier);
    }
    else
      ASSERT_TRUE(main->RouteCommand(c.command));
    Settle();
    CJVMdiChildWnd* opened = GetActiveChildFrame();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetViewKind(), c.openedKind);
    EXPECT_TRUE(opened->isMaximized());
    EXPECT_EQ(opened->geometry(), Area());
    EXPECT_TRUE(main->windowTitle().contains(opened->windowTitle())) << main->windowTitle().toStdString();
    // The same command again, from the editor activated meanwhile, brings
    // the open view back to the front.
    main->MdiArea().setActiveSubWindow(editor);
    editor->GetView()->setFocus();
    Settle();
    ASSERT_EQ(GetActiveChildFrame(), editor);
    ASSERT_TRUE(main->RouteCommand(c.command));
    Settle();
    EXPECT_EQ(GetActiveChildFrame(), opened);
    EXPECT_TRUE(opened->isMaximized());
    opened->close();
    editor->close();
    Settle();
  }
}

// A deleted block's editor lets go of it and its frame closes a moment
// later. Opening a block of that number again meanwhile makes a new editor
// instead of bringing the closing one to the front (it would leave no
// editor at all once it is gone); an open editor is found as before.
TEST_F(ChildWindows, AnEditorWhoseBlockWasDeletedIsNotOpenedAgain) {
  for (int kind : {kViewGraphicBlock, kViewTextBlock}) {
    SCOPED_TRACE(kind);
    const int number = kind == kViewGraphicBlock ? 12 : 2;
    CJVMdiChildWnd* first = Open(kind, number);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(FindViewOfKind(kind, number), first->GetView());
    CJVWinDoc* doc = GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    {
      CurrentProjectScope scope(doc->GetProject());
      DBlockContainer* blocks = GetCurrentBlockContainer();
      ASSERT_NE(blocks, nullptr);
      DBlock* block = dynamic_cast<DBlock*>(blocks->FindBlock(static_cast<uint32_t>(number)));
      ASSERT_NE(block, nullptr);
      // As the block list deletes a block.
      doc->UpdateAllViews(nullptr, 3, &block->No());
      blocks->DeleteBlock(static_cast<uint32_t>(number));
    }
    EXPECT_EQ(FindViewOfKind(kind, number), nullptr);
    const QPointer<CJVMdiChildWnd> closing(first);
    ASSERT_TRUE(OpenViewOfKind(kind, number));
    Settle();
    EXPECT_TRUE(closing.isNull());
    CJVMdiChildWnd* active = GetActiveChildFrame();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetViewKind(), kind);
    EXPECT_EQ(active->GetViewKey(), number);
    EXPECT_EQ(FindViewOfKind(kind, number), active->GetView());
    active->close();
    Settle();
  }
}

TEST_F(ChildWindows, TheWindowMenuListsTheOpenWindowsNumberedWithTheActiveOneChecked) {
  CJVMdiChildWnd* first = GetActiveChildFrame();
  ASSERT_NE(first, nullptr);
  CJVMdiChildWnd* text = Open(kViewTextBlock, 2);
  CJVMdiChildWnd* graphic = Open(kViewGraphicBlock, 20);
  ASSERT_NE(text, nullptr);
  ASSERT_NE(graphic, nullptr);
  QMenu* menu = WindowMenu();
  ASSERT_NE(menu, nullptr);
  auto listed = [&] {
    emit menu->aboutToShow();
    std::vector<QAction*> rows;
    for (QAction* a : menu->actions())
      if (a->property("childWindow").isValid() && !a->isSeparator()) rows.push_back(a);
    return rows;
  };
  std::vector<QAction*> rows = listed();
  ASSERT_EQ(rows.size(), 3u);
  const CJVMdiChildWnd* frames[] = {first, text, graphic};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->text(), QStringLiteral("&%1 %2").arg(i + 1).arg(frames[i]->windowTitle()));
    EXPECT_EQ(rows[i]->isChecked(), frames[i] == graphic) << i;
  }
  // A row activates its window; the list follows.
  rows[1]->trigger();
  Settle();
  EXPECT_EQ(GetActiveChildFrame(), text);
  rows = listed();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[1]->isChecked());
  EXPECT_FALSE(rows[2]->isChecked());
  // A closed window leaves the list.
  graphic->close();
  Settle();
  EXPECT_EQ(listed().size(), 2u);
}

TEST_F(ChildWindows, NewWindowsOpenInsideTheAreaAtASizeThatShowsTheirContent) {
  SmallMainWindow();
  const struct {
    int kind;
    int key;
  } views[] = {{kViewTextBlock, 2}, {kViewGraphicBlock, 20}, {kViewAlarms, 0}, {kViewFunctionKeys, 0},
               {kViewLeds, 0},      {kViewTimeChannels, 0},  {kViewTest, 0},   {kViewBlockList, 0}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.kind);
    CJVMdiChildWnd* frame = Open(v.kind, v.key);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(Area().contains(frame->geometry()))
        << frame->x() << "," << frame->y() << " " << frame->width() << "x" << frame->height();
  }
  // The text block editor shows the whole front around its screen, as far
  // as the area has room.
  ASSERT_TRUE(ActivateViewOfKind(kViewTextBlock, 2, true));
  Settle();
  auto* text = dynamic_cast<CViewText*>(GetActiveView());
  ASSERT_NE(text, nullptr);
  FrontPanel* panel = text->ShownPanel();
  ASSERT_NE(panel, nullptr);
  const QPoint origin = text->ScreenOrigin();
  const QSize screen(text->ScreenCells().width() * text->CellWidth(), text->ScreenCells().height() * text->CellHeight());
  const int right = origin.x() + screen.width() + static_cast<int>(panel->GetRightMargin() * text->GetZoom());
  const int bottom = origin.y() + screen.height() + static_cast<int>(panel->GetBottomMargin() * text->GetZoom());
  auto* frame = GetActiveChildFrame();
  EXPECT_TRUE(text->viewport()->width() >= right || frame->width() == Area().width()) << text->viewport()->width();
  EXPECT_TRUE(text->viewport()->height() >= bottom || frame->height() == Area().height()) << text->viewport()->height();
}

TEST_F(ChildWindows, ASavedPlacementIsBroughtInsideTheArea) {
  SmallMainWindow();
  for (int kind : {kViewAlarms, kViewBlockDiagram}) {
    SCOPED_TRACE(kind);
    CJVMdiChildWnd* frame = Open(kind);
    ASSERT_NE(frame, nullptr);
    const std::string title = frame->windowTitle().toStdString();
    frame->close();
    Settle();
    // Saved in a larger main window: mostly beyond this one's area.
    const QRect area = Area();
    FramePlacement saved;
    saved.left = area.width() - 100, saved.top = area.height() - 80;
    saved.right = saved.left + 500, saved.bottom = saved.top + 400;
    Profile::App().WriteProfileString("Position", title, saved.ToText());
    frame = Open(kind);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(Area().contains(frame->geometry())) << frame->x() << "," << frame->y();
    EXPECT_EQ(frame->size(), QSize(500, 400));
  }
}

TEST_F(ChildWindows, AZoomChangesTheEditorsScaleNotItsFramesPlace) {
  SmallMainWindow();
  for (int kind : {kViewTextBlock, kViewGraphicBlock}) {
    SCOPED_TRACE(kind);
    CJVMdiChildWnd* frame = Open(kind, kind == kViewTextBlock ? 2 : 20);
    ASSERT_NE(frame, nullptr);
    frame->move(40, 30);
    Settle();
    for (int command : {32839, 32839, 32840, 32840, 32840}) {
      ASSERT_TRUE(main->RouteCommand(command));
      Settle();
      EXPECT_EQ(frame->pos(), QPoint(40, 30)) << command;
      EXPECT_TRUE(Area().contains(frame->geometry())) << command;
    }
  }
}

TEST_F(ChildWindows, TheBlockListShowsEachBlocksSizeAfterEveryEdit) {
  // The list first, then a graphic block with a rectangle and an empty
  // text block: made by their editors, they join the list.
  CJVMdiChildWnd* listFrame = Open(kViewBlockList);
  ASSERT_NE(listFrame, nullptr);
  auto* graphic = dynamic_cast<CViewGraph*>(Open(kViewGraphicBlock, 20)->GetView());
  auto* text = dynamic_cast<CViewText*>(Open(kViewTextBlock, 2)->GetView());
  ASSERT_NE(graphic, nullptr);
  ASSERT_NE(text, nullptr);
  DGraphicBlock* block = graphic->GraphicBlock();
  {
    CurrentProjectScope scope(GetActiveDocument()->GetProject());
    auto* rect = new DGrRectangle;
    rect->SetRectFromPoints(DPoint(10, 10), DPoint(40, 30));
    block->AddTail(rect);
    block->RecomputeSize();
  }
  Open(kViewBlockList);
  auto* list = listFrame->GetView()->findChild<QTreeWidget*>();
  ASSERT_NE(list, nullptr);
  auto shown = [&](uint32_t number) { return ListedSize(*list, number); };
  const QString before = shown(20);
  ASSERT_NE(before, "(none)");
  // Objects pasted into the graphic block, then the paste undone.
  Open(kViewGraphicBlock, 20);
  for (int command : {34011, static_cast<int>(ID_EDIT_COPY), static_cast<int>(ID_EDIT_PASTE)})
    ASSERT_TRUE(main->RouteCommand(command));
  Settle();
  ASSERT_EQ(block->GetChildCount(), 2);
  const QString pasted = shown(20);
  EXPECT_EQ(pasted, QString::number(block->GetSize()));
  EXPECT_NE(pasted, before);
  ASSERT_TRUE(main->RouteCommand(ID_EDIT_UNDO));
  Settle();
  EXPECT_EQ(shown(20), QString::number(block->GetSize()));
  EXPECT_NE(shown(20), pasted);
  // Characters typed into the text block.
  Open(kViewTextBlock, 2);
  const QString empty = shown(2);
  ASSERT_NE(empty, "(none)");
  QTest::keyClicks(text, "Stopped");
  Settle();
  EXPECT_EQ(shown(2), QString::number(text->TextBlock()->GetSize()));
  EXPECT_NE(shown(2), empty);
  // A change no editor made (a dialog opened from another window counts
  // the block and tells nobody): the next idle update of the windows.
  const QString typed = shown(20);
  {
    CurrentProjectScope scope(GetActiveDocument()->GetProject());
    auto* rect = new DGrRectangle;
    rect->SetRectFromPoints(DPoint(50, 10), DPoint(80, 30));
    block->AddTail(rect);
    contents::RecomputeSizeInOwner(*block);
  }
  main->OnIdleUpdate();
  Settle();
  EXPECT_EQ(shown(20), QString::number(block->GetSize()));
  EXPECT_NE(shown(20), typed);
}

// The Block Header dialog from each window that opens it, the block's name
// (and once its number) changed, OK: the block list, open beside, shows the
// block's size as a fresh count gives it.
TEST_F(ChildWindows, TheBlockListShowsTheSizeTheBlockHeaderLeavesWhereverItWasOpened) {
  DProject* project = GetActiveDocument()->GetProject();
  auto* blocks = dynamic_cast<DBlockContainer*>(project->GetMember(DProject::kBlocks));
  ASSERT_NE(blocks, nullptr);
  {
    CurrentProjectScope scope(project);
    ASSERT_NE(blocks->GetOrCreateBlock(20, true), nullptr);
    ASSERT_NE(blocks->GetOrCreateBlock(2, false), nullptr);
    blocks->RecomputeSize();
  }
  // The block manager the program opened with the project lays them out.
  GetActiveDocument()->UpdateAllViews(nullptr, 4, nullptr);
  CJVMdiChildWnd* listFrame = Open(kViewBlockList);
  ASSERT_NE(listFrame, nullptr);
  auto* list = listFrame->GetView()->findChild<QTreeWidget*>();
  ASSERT_NE(list, nullptr);
  auto* manager = dynamic_cast<CViewBlockDiagram*>(Open(kViewBlockDiagram)->GetView());
  ASSERT_NE(manager, nullptr);
  // The block manager active with one block's box selected.
  auto fromManager = [&](uint32_t number, int command) {
    return [=, this] {
      ASSERT_TRUE(ActivateViewOfKind(kViewBlockDiagram, 0, true));
      Settle();
      manager->ClearSelection();
      BlockDiagramBox* box = manager->Layout()->FindBox(number);
      ASSERT_NE(box, nullptr);
      box->selected = true;
      ASSERT_TRUE(main->RouteCommand(command));
    };
  };
  auto fromEditor = [&](int kind, uint32_t number) {
    return [=, this] {
      ASSERT_NE(Open(kind, static_cast<int>(number)), nullptr);
      ASSERT_TRUE(main->RouteCommand(kBlockHeaderCommand));
    };
  };
  struct Case {
    const char* road;
    uint32_t block, number;  // the number the dialog gives it
    const char* name;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"the block manager's Header", 20, 20, "Pump", fromManager(20, CViewBlockDiagram::kHeader)},
      {"the header command in the block manager", 20, 20, "Feeder", fromManager(20, kBlockHeaderCommand)},
      {"the graphic editor's header command", 20, 20, "Mix", fromEditor(kViewGraphicBlock, 20)},
      {"the text editor's header command", 2, 2, "Stop", fromEditor(kViewTextBlock, 2)},
      {"go to object", 20, 20, "Filler",
       [&] {
         CurrentProjectScope scope(project);
         EditProjectObject(blocks->FindBlock(20), false);
       }},
      {"renumbered from the block manager", 20, 30, "Belt", fromManager(20, CViewBlockDiagram::kHeader)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.road);
    const std::string before = ListedSize(*list, c.block).toStdString();
    ASSERT_NE(before, "(none)");
    uitest::ModalScript script;
    script.Then("Block Header", [&c](QWidget& w) {
      w.findChild<QLineEdit*>(QString::number(CDiaBlockHeader::kName))->setText(c.name);
      w.findChild<QLineEdit*>(QString::number(CDiaBlockHeader::kNumber))->setText(QString::number(c.number));
      uitest::ModalScript::Later(w, 1);
    });
    script.Run(c.open);
    Settle();
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(script.Unexpected().empty());
    CurrentProjectScope scope(project);
    DBase* block = blocks->FindBlock(c.number);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(dynamic_cast<DBlock*>(block)->Name().Get(), c.name);
    const int32_t held = block->GetSize(), total = blocks->GetSize();
    EXPECT_EQ(ListedSize(*list, c.number).toStdString(), std::to_string(held));
    EXPECT_NE(ListedSize(*list, c.number).toStdString(), before);
    // What the list shows is what the block holds: a fresh count's.
    EXPECT_EQ(block->RecomputeSize(), held);
    EXPECT_EQ(blocks->RecomputeSize(), total);
  }
}

// The list of function keys, LEDs, alarms or time channels belongs to the
// system block the terminal shows it in: the header command edits that
// block's header, and stays disabled where the terminal has no such block.
TEST_F(ChildWindows, TheListViewsHeaderCommandEditsTheirSystemBlock) {
  DProject* project = GetActiveDocument()->GetProject();
  auto* blocks = dynamic_cast<DBlockContainer*>(project->GetMember(DProject::kBlocks));
  ASSERT_NE(blocks, nullptr);
  struct Case {
    int kind;
    uint32_t block;
  };
  const Case cases[] = {{kViewFunctionKeys, 999}, {kViewLeds, 998}, {kViewAlarms, 990}, {kViewTimeChannels, 991}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_NE(Open(c.kind), nullptr);
    DBlock* block = nullptr;
    {
      CurrentProjectScope scope(project);
      block = dynamic_cast<DBlock*>(blocks->FindBlock(c.block));
    }
    bool handled = false;
    const CommandState state = main->RouteUpdate(kBlockHeaderCommand, &handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(state.enabled, block != nullptr);
    if (!block) continue;
    std::string shown;
    uitest::ModalScript script;
    script.Then("Block Header", [&shown](QWidget& w) {
      shown = w.findChild<QLineEdit*>(QString::number(CDiaBlockHeader::kNumber))->text().toStdString();
      uitest::ModalScript::Later(w, 2);
    });
    script.Run([&] { ASSERT_TRUE(main->RouteCommand(kBlockHeaderCommand)); });
    Settle();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(shown, std::to_string(c.block));
  }
}

TEST_F(ChildWindows, APaletteGoesWithTheLastWindowOfItsKind) {
  GraphicPalettes* graphic = main->Palettes();
  ASSERT_NE(graphic, nullptr);
  const struct {
    int kind;
    int key;
    std::function<QWidget*()> palette;
  } editors[] = {
      {kViewTextBlock, 2, [&] { return static_cast<QWidget*>(main->TextPalette()); }},
      {kViewGraphicBlock, 20, [&] { return static_cast<QWidget*>(graphic->GraphicBlockPalette()); }},
  };
  for (const auto& e : editors) {
    SCOPED_TRACE(e.kind);
    // Behind the editor a minimised view, which the closing activates.
    CJVMdiChildWnd* behind = Open(kViewFunctionKeys);
    ASSERT_NE(behind, nullptr);
    behind->showMinimized();
    Settle();
    CJVMdiChildWnd* editor = Open(e.kind, e.key);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(e.palette(), nullptr);
    ASSERT_TRUE(e.palette()->isVisible());
    // Minimised, the editor shows no palette; restored, it shows it again.
    editor->showMinimized();
    Settle();
    EXPECT_FALSE(e.palette()->isVisible());
    editor->showNormal();
    main->MdiArea().setActiveSubWindow(editor);
    Settle();
    EXPECT_TRUE(e.palette()->isVisible());
    editor->close();
    Settle();
    EXPECT_FALSE(e.palette()->isVisible());
    // Nor does it come back with another view, or when the main window is
    // activated again.
    Open(kViewLeds);
    QEvent activation(QEvent::ActivationChange);
    QApplication::sendEvent(main, &activation);
    Settle();
    EXPECT_FALSE(e.palette()->isVisible());
    behind->close();
    Settle();
  }
}

// Three projects open, the text editor of the third maximised: after its
// Save As (a file dialog and the write's progress window come and go), and
// after a window of it closes, the active window is the one the user was
// in, or the next window of the same project, never another project's.
TEST_F(ChildWindows, ASaveAsOrAClosedWindowLeavesTheUserInTheSameProject) {
  uitest::ShowActive(*main);
  CJVWinDoc* first = GetActiveDocument();
  ASSERT_NE(first, nullptr);
  int type = 0;
  DriverIdentity identity;
  ASSERT_TRUE(first->GetProject()->GetHardwareSelection(type, identity));
  auto newDocument = [&] {
    EXPECT_TRUE(app.GetRoot()->CreateProjectFor(type, identity));
    CJVWinDoc* doc = app.GetDocTemplate().OpenDocumentFile(nullptr, true);
    Settle();
    return doc;
  };
  CJVWinDoc* second = newDocument();
  ASSERT_NE(second, nullptr);
  CJVMdiChildWnd* manager = Open(kViewBlockDiagram);
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->GetDocument(), second);
  CJVWinDoc* third = newDocument();
  ASSERT_NE(third, nullptr);
  CJVMdiChildWnd* editor = Open(kViewTextBlock, 2);
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(editor->GetDocument(), third);
  editor->showMaximized();
  editor->GetView()->setFocus();
  Settle();
  ASSERT_EQ(GetActiveChildFrame(), editor);

  const std::filesystem::path folder = testsupport::ScratchFolder("saveas");
  const std::string path = (folder / "third.jva").string();
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<CProjectFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    dlg->setDirectory(QString::fromStdString(folder.string()));
    dlg->SetNameText("third.jva");
    dlg->accept();
  });
  ASSERT_TRUE(main->RouteCommand(ID_FILE_SAVE_AS));
  Settle();
  ASSERT_EQ(third->GetPathName(), path);
  EXPECT_EQ(GetActiveChildFrame(), editor) << "after Save As";
  EXPECT_EQ(GetActiveDocument(), third);

  // The project test's result window of the third project, closed: the
  // editor of the same project comes back, not the block manager.
  ASSERT_TRUE(OpenViewOfKind(kViewTest, 0));
  Settle();
  CJVMdiChildWnd* test = nullptr;
  for (CJVMdiChildWnd* f : third->Frames())
    if (f->GetViewKind() == kViewTest) test = f;
  ASSERT_NE(test, nullptr);
  // The user was in the other project's block manager a moment ago.
  main->MdiArea().setActiveSubWindow(manager);
  Settle();
  main->MdiArea().setActiveSubWindow(test);
  Settle();
  ASSERT_EQ(GetActiveChildFrame(), test) << (QApplication::activeWindow() ? "active window" : "no active window");
  test->close();
  Settle();
  EXPECT_EQ(GetActiveChildFrame(), editor) << "after the close";
  EXPECT_EQ(GetActiveDocument(), third);
}

// Symbol Manager's Create asks for the new symbol's name once and opens the
// symbol editor on it, wholly inside the main window's area (its caption
// buttons within reach) also in a small main window.
TEST_F(ChildWindows, CreateAsksTheNameOnceAndTheSymbolEditorOpensInsideTheArea) {
  SmallMainWindow();
  main->resize(640, 480);
  Settle();
  CJVMdiChildWnd* manager = Open(kViewSymbols);
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->GetViewKind(), kViewSymbols);
  int asked = 0;
  std::function<void()> answer = [&] {
    auto* dlg = dynamic_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dlg) return;
    if (dlg->windowTitle() == "Symbol name") {
      ++asked;
      auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("328"));
      ASSERT_NE(edit, nullptr);
      edit->setText(QStringLiteral("VALVE"));
      uitest::ModalScript::Later(*dlg, 1);
    } else {
      dlg->reject();
    }
    QTimer::singleShot(20, answer);
  };
  QTimer::singleShot(0, answer);
  auto* create = manager->GetView()->findChild<QAbstractButton*>(QStringLiteral("744"));
  ASSERT_NE(create, nullptr);
  QTest::mouseClick(create, Qt::LeftButton);
  for (int i = 0; i < 20; ++i) Settle();
  answer = [] {};
  EXPECT_EQ(asked, 1);
  CJVMdiChildWnd* editor = GetActiveChildFrame();
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(editor->GetViewKind(), kViewSymbolEditor);
  EXPECT_TRUE(Area().contains(editor->geometry()))
      << editor->x() << "," << editor->y() << " " << editor->width() << "x" << editor->height() << " in "
      << Area().width() << "x" << Area().height();
  prompt.answer = PromptAnswer::No;
  editor->close();
  Settle();
}

// Closing a project deletes its document at once and its windows a moment
// later: a text editor gives its terminal font back while the document is
// there (its view later finds the document gone). The project closed by
// File > Close, and by closing its last window.
TEST_F(ChildWindows, ATextEditorLetsGoOfItsProjectBeforeTheProjectGoes) {
  for (bool byFileClose : {true, false}) {
    SCOPED_TRACE(byFileClose ? "File > Close" : "last window closed");
    CJVWinDoc* doc = GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    CJVMdiChildWnd* editor = Open(kViewTextBlock, 2);
    ASSERT_NE(editor, nullptr);
    QPointer<CViewText> text = dynamic_cast<CViewText*>(editor->GetView());
    ASSERT_FALSE(text.isNull());
    ASSERT_NE(text->Font(), nullptr);
    doc->SetModifiedFlag(false);
    if (byFileClose) {
      ASSERT_TRUE(doc->OnCommand(ID_FILE_CLOSE));
    } else {
      for (CJVMdiChildWnd* other : std::vector<CJVMdiChildWnd*>(doc->Frames()))
        if (other != editor) other->close();
      editor->close();
    }
    EXPECT_TRUE(app.GetDocTemplate().Documents().empty());
    if (text) { EXPECT_EQ(text->Font(), nullptr); }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(text.isNull());
    ASSERT_NE(app.GetDocTemplate().OpenDocumentFile(nullptr, true), nullptr);
    Settle();
  }
}

}  // namespace
