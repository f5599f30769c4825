// The graphic block editor inside the running program: the main frame's
// palettes, their combos and colour buttons, and when they show.

#include "editors/ProgramFixture.h"
#include "editors/CSymbolView.h"
#include "editors/SymbolPalette.h"
#include "editors/CViewText.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "model/contents/SymbolContainer.h"
#include "editors/CViewText.h"
#include "platform/Clock.h"
#include "platform/StringTable.h"
#include "ui/ColorButton.h"
#include "ui/DialogRegistry.h"
#include "ui/CommandTarget.h"
#include "ui/ToolBarEx.h"
#include "views/CViewBlockDiagram.h"

namespace {

class PaletteWiring : public editortest::ProgramFixture {};

TEST_F(PaletteWiring, TheStripsHoldOneGlyphPerButton) {
  struct Row {
    int bitmap;
    size_t buttons;
    QSize glyph;
  };
  const Row rows[] = {{155, GraphicPalettes::GraphicBlockButtons().size(), {16, 15}},
                      {270, GraphicPalettes::FloatingButtons().size(), {32, 30}},
                      {331, GraphicPalettes::AlignButtons().size(), {16, 15}},
                      {387, GraphicPalettes::DiagramButtons().size(), {16, 15}}};
  EXPECT_EQ(GraphicPalettes::GraphicBlockButtons().size(), 42u);
  EXPECT_EQ(GraphicPalettes::FloatingButtons().size(), 4u);
  EXPECT_EQ(GraphicPalettes::AlignButtons().size(), 14u);
  EXPECT_EQ(GraphicPalettes::DiagramButtons().size(), 12u);
  for (const Row& r : rows) {
    const QImage strip = GraphicPaletteStrip(r.bitmap);
    EXPECT_EQ(strip.format(), QImage::Format_Indexed8) << r.bitmap;
    EXPECT_EQ(strip.colorCount(), 16) << r.bitmap;
    EXPECT_EQ(strip.size(), QSize(r.glyph.width() * static_cast<int>(r.buttons), r.glyph.height())) << r.bitmap;
    // Every glyph draws something on the face colour.
    for (size_t i = 0; i < r.buttons; ++i) {
      int marked = 0;
      for (int y = 0; y < r.glyph.height(); ++y)
        for (int x = 0; x < r.glyph.width(); ++x)
          marked += strip.pixelIndex(static_cast<int>(i) * r.glyph.width() + x, y) != 7;
      EXPECT_GT(marked, 0) << r.bitmap << " glyph " << i;
    }
  }
  EXPECT_TRUE(GraphicPaletteStrip(1).isNull());
}

TEST_F(PaletteWiring, ThePalettesShowForTheEditorAndItsSelection) {
  view->UpdateToolbarState();
  EXPECT_TRUE(palettes->GraphicBlockPalette()->isVisible());
  EXPECT_FALSE(palettes->AlignPalette()->isVisible());
  EXPECT_FALSE(palettes->FloatingPalette()->isVisible());
  // The controls below the buttons, one every 28 pixels, as wide as a row.
  PaletteBar& bar = *palettes->GraphicBlockPalette();
  const QRect last = bar.GetItemRect(bar.GetCount() - 1);
  EXPECT_EQ(palettes->PatternCombo()->y(), last.bottom() + 4);
  EXPECT_EQ(palettes->LibraryButton()->y() - palettes->PatternCombo()->y(), 6 * 28);
  EXPECT_LE(palettes->LibraryButton()->geometry().bottom(), bar.height());
  EXPECT_EQ(palettes->PatternCombo()->width(), bar.GetItemRect(3).right() - bar.GetItemRect(0).left() + 1);
  EXPECT_EQ(palettes->PatternCombo()->itemText(1), "Dashed");
  EXPECT_EQ(palettes->LineWidthCombo()->count(), 10);
  EXPECT_GT(palettes->FontSizeCombo()->count(), 0);

  // Two selected objects bring the align palette.
  DGrRectangle* a = AddRect(10, 10, 30, 30);
  DGrRectangle* b = AddRect(50, 10, 70, 30);
  view->Editor().AddToSelection(a);
  view->Editor().AddToSelection(b);
  view->UpdateToolbarState();
  EXPECT_TRUE(palettes->AlignPalette()->isVisible());
  // ... not while a new object waits to be placed.
  view->OnCommand(32802);
  view->UpdateToolbarState();
  EXPECT_FALSE(palettes->AlignPalette()->isVisible());
  view->OnCommand(32797);

  // The decorations tool shows the floating palette beside the graphic
  // block palette, which keeps its place; the pointer hides it.
  view->OnCommand(32823);
  view->UpdateToolbarState();
  ASSERT_TRUE(palettes->FloatingPalette()->isVisible());
  const QRect g = bar.frameGeometry(), f = palettes->FloatingPalette()->geometry();
  EXPECT_EQ(f.top(), g.top());
  EXPECT_TRUE(f.left() == g.right() + 1 || f.right() == g.left() - 2) << f.left() << " " << g.left();
  view->OnCommand(32797);
  view->UpdateToolbarState();
  EXPECT_FALSE(palettes->FloatingPalette()->isVisible());

  // A dialog hides them all; the outermost resume brings back the
  // editor's.
  view->UpdateToolbarState();
  SuspendToolWindows();
  SuspendToolWindows();
  EXPECT_FALSE(bar.isVisible());
  EXPECT_FALSE(palettes->AlignPalette()->isVisible());
  view->UpdateToolbarState();
  EXPECT_FALSE(bar.isVisible());
  ResumeToolWindows();
  EXPECT_FALSE(bar.isVisible());
  ResumeToolWindows();
  EXPECT_TRUE(bar.isVisible());

  // Another view kind hides the graphic palettes.
  ASSERT_TRUE(OpenViewOfKind(kViewBlockList));
  QApplication::processEvents();
  EXPECT_FALSE(bar.isVisible());
  EXPECT_FALSE(palettes->AlignPalette()->isVisible());
  // The option off: not even for the editor.
  ASSERT_TRUE(OpenViewOfKind(kViewGraphicBlock, 20));
  QApplication::processEvents();
  EXPECT_TRUE(bar.isVisible());
  main->SetOption("ShowGraphicBlockPalette", 0);
  view->UpdateToolbarState();
  EXPECT_FALSE(bar.isVisible());
}

// The palettes' combos and colour buttons say what they set, as tip and
// status line: the graphic block palette's, the text palette's and the
// symbol editor's.
class AllPalettes : public PaletteWiring {
 protected:
  // The program's text palette comes with the text editor.
  void SetUp() override {
    RegisterTextBlockEditor();
    PaletteWiring::SetUp();
  }
};

TEST_F(AllPalettes, EveryControlOfAPaletteNamesWhatItSets) {
  const std::pair<int, const char*> tips[] = {
      {20012, "Graph pattern"},   {20013, "Line width"},       {20014, "Font size"},
      {20020, "Block color"},     {20021, "ForeGround color"}, {20022, "Background color"},
      {20018, "OEM Characters"},  {20023, "Fore ground color"}, {20024, "Background color"},
      {20032, "Line width"},      {20033, "Foreground color"}, {20034, "Background color"},
      {20035, "Update"},
  };
  SymbolPalette::Install();
  std::vector<QWidget*> everything;
  for (QWidget* top : QApplication::topLevelWidgets())
    for (QWidget* w : top->findChildren<QWidget*>()) everything.push_back(w);
  for (const auto& [id, tip] : tips) {
    QWidget* control = nullptr;
    for (QWidget* w : everything)
      if (w->objectName() == QString::number(id) && (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w)))
        control = w;
    ASSERT_NE(control, nullptr) << id;
    EXPECT_EQ(control->toolTip().toStdString(), tip) << id;
    EXPECT_EQ(control->statusTip().toStdString(), tip) << id;
  }
}

TEST_F(PaletteWiring, CombosAndColourButtonsEditTheSelection) {
  DGrRectangle* a = AddRect(10, 10, 30, 30);
  DGrRectangle* b = AddRect(50, 10, 70, 30);
  view->Editor().AddToSelection(a);
  view->Editor().AddToSelection(b);
  view->UpdateToolbarState();
  QComboBox& width = *palettes->LineWidthCombo();
  EXPECT_EQ(width.currentText(), "1");
  // The user picks "3": both take it, the undo holds the step.
  const int undo = view->Editor().GetUndoCount();
  width.setCurrentIndex(1);
  QTest::keyClick(&width, Qt::Key_Down);
  EXPECT_EQ(Width(*a), 3u);
  EXPECT_EQ(Width(*b), 3u);
  EXPECT_EQ(view->Editor().GetUndoCount(), undo + 1);
  // A mixed selection shows no entry.
  view->Editor().ClearSelection();
  view->Editor().AddToSelection(a);
  view->OnCommand(32797);
  {
    CurrentProjectScope scope(GetActiveDocument()->GetProject());
    UIntProperty one(blockprops::kLineWidth, 1);
    b->SetLineWidth(one);
  }
  view->Editor().AddToSelection(b);
  view->UpdateToolbarState();
  EXPECT_EQ(width.currentIndex(), -1);

  // Line patterns are for terminals of two colours.
  EXPECT_FALSE(palettes->PatternCombo()->isEnabled());

  // Colour buttons pick through the Color Selection dialog; Cancel changes
  // nothing.
  std::optional<uint32_t> pick = 5;
  ScopedDialog colours(kColorSelectionDialog, [&](DialogRequest& r) {
    if (!pick) return static_cast<int>(QDialog::Rejected);
    static_cast<ColorSelectionRequest*>(r.object)->chosen = *pick;
    static_cast<ColorSelectionRequest*>(r.object)->modified = true;
    return static_cast<int>(QDialog::Accepted);
  });
  QTest::mouseClick(palettes->ForegroundButton(), Qt::LeftButton);
  ColorProperty fg;
  ASSERT_TRUE(a->GetForegroundColor(fg));
  EXPECT_EQ(fg.Get(), 5u);
  ASSERT_TRUE(b->GetForegroundColor(fg));
  EXPECT_EQ(fg.Get(), 5u);
  pick.reset();
  QTest::mouseClick(palettes->ForegroundButton(), Qt::LeftButton);
  ASSERT_TRUE(a->GetForegroundColor(fg));
  EXPECT_EQ(fg.Get(), 5u);
  pick = 3;
  QTest::mouseClick(palettes->BlockColorButton(), Qt::LeftButton);
  EXPECT_EQ(block->BgColor().Get(), 3u);
  view->UpdateToolbarState();
  EXPECT_EQ(palettes->BlockColorButton()->GetColorValue(), 3u);
  EXPECT_EQ(palettes->ForegroundButton()->GetColorValue(), 5u);

  // A tool button on the palette chooses the tool.
  ClickButton(*palettes->GraphicBlockPalette(), 32805);
  EXPECT_EQ(view->Editor().GetTool(), CGraphEditor::kCreateObject);
  EXPECT_EQ(view->Editor().GetObjectType(), 51);
}

// The palettes open within the main window's part of its screen, not at
// the desktop's edge beyond a smaller window; a saved place off the screen
// comes back onto it. They are windows of the frame's own, above it.
TEST_F(PaletteWiring, ThePalettesOpenWithinTheMainWindowAndStayOnTheScreen) {
  const QRect screen = main->screen()->availableGeometry();
  main->setGeometry(screen.left() + 10, screen.top() + 10, screen.width() - 200, screen.height() - 20);
  main->PlaceToolWindows();
  const QRect frame = main->frameGeometry();
  // (The text block palette is there when its editor registered buttons.)
  for (PaletteBar* bar : {palettes->GraphicBlockPalette(), palettes->AlignPalette(), palettes->DiagramPalette(),
                          main->TextPalette()}) {
    if (!bar) continue;
    EXPECT_TRUE(frame.contains(bar->frameGeometry())) << bar->objectName().toStdString();
    EXPECT_EQ(bar->parentWidget(), main) << bar->objectName().toStdString();
    EXPECT_TRUE(bar->isWindow()) << bar->objectName().toStdString();
  }
  // The diagram palette's default: its right edge at the window's, its
  // centre at a third of the window's height.
  const QRect diagram = palettes->DiagramPalette()->frameGeometry();
  EXPECT_EQ(diagram.right(), frame.right());
  EXPECT_EQ(diagram.top(), frame.top() + frame.height() / 3 - diagram.height() / 2);
  // The decorations palette opens beside the graphic block palette, on the
  // side where it stays within the window.
  view->OnCommand(32823);
  view->UpdateToolbarState();
  ASSERT_TRUE(palettes->FloatingPalette()->isVisible());
  EXPECT_TRUE(frame.contains(palettes->FloatingPalette()->frameGeometry()));
  view->OnCommand(32797);
  view->UpdateToolbarState();

  // Saved places on the screen they were saved on: kept, but never off it.
  Profile::App().WriteProfileString("General", "ScreenSize", ScreenSizeText(QGuiApplication::primaryScreen()->geometry()));
  Profile::App().WriteProfileString("General", "DiagramPalette", "30,40");
  Profile::App().WriteProfileString("General", "AlignPalette", "50000,-300");
  main->PlaceToolWindows();
  EXPECT_EQ(palettes->DiagramPalette()->pos(), QPoint(30, 40));
  const QRect align = palettes->AlignPalette()->frameGeometry();
  EXPECT_EQ(align.topRight(), QPoint(screen.right(), screen.top()));
  for (const char* key : {"ScreenSize", "DiagramPalette", "AlignPalette"}) Profile::App().DeleteProfileKey("General", key);
}

}  // namespace

TEST_F(PaletteWiring, TheDiagramPaletteShowsOnlyForTheBlockManagerAndItsToolbox) {
  PaletteBar* diagram = palettes->DiagramPalette();
  ASSERT_NE(diagram, nullptr);
  EXPECT_EQ(diagram->GetColumns(), 3);
  EXPECT_FALSE(diagram->isVisible());
  RegisterBlockManagerView();
  ASSERT_TRUE(OpenViewOfKind(kViewBlockDiagram));
  QApplication::processEvents();
  EXPECT_TRUE(diagram->isVisible());
  EXPECT_FALSE(palettes->GraphicBlockPalette()->isVisible());
  // Window > Block Manager Toolbox hides it and brings it back.
  auto* manager = dynamic_cast<CommandTarget*>(GetActiveView());
  ASSERT_NE(manager, nullptr);
  manager->OnCommand(32912);
  EXPECT_FALSE(diagram->isVisible());
  CommandState s;
  ASSERT_TRUE(manager->OnUpdateCommand(32912, s));
  EXPECT_FALSE(s.checked);
  manager->OnCommand(32912);
  EXPECT_TRUE(diagram->isVisible());
  // Another view kind hides it.
  ASSERT_TRUE(OpenViewOfKind(kViewGraphicBlock, 20));
  QApplication::processEvents();
  EXPECT_FALSE(diagram->isVisible());
}

namespace {

// Every palette keeps the place the user left it in for the next start on
// the same screen, the symbol editor's too.
TEST_F(AllPalettes, EveryPaletteKeepsItsPlaceForTheNextStart) {
  SymbolPalette::Install();
  ASSERT_NE(SymbolPalette::Instance(), nullptr);
  const QRect screen = main->screen()->availableGeometry();
  const struct {
    const char* key;
    QWidget* palette;
  } rows[] = {{"GraphicBlockPalette", palettes->GraphicBlockPalette()},
              {"AlignPalette", palettes->AlignPalette()},
              {"DiagramPalette", palettes->DiagramPalette()},
              {"TextBlockPalette", main->TextPalette()},
              {"SymbolEditorPalette", SymbolPalette::Instance()}};
  int step = 0;
  for (const auto& r : rows) {
    ASSERT_NE(r.palette, nullptr) << r.key;
    r.palette->move(screen.left() + 11 + step, screen.top() + 13 + step);
    step += 7;
  }
  main->SaveState();
  step = 0;
  for (const auto& r : rows) {
    EXPECT_EQ(Profile::App().GetProfileString("General", r.key),
              std::to_string(screen.left() + 11 + step) + "," + std::to_string(screen.top() + 13 + step))
        << r.key;
    step += 7;
  }
  // The next start's symbol palette opens there.
  delete SymbolPalette::Instance();
  ASSERT_EQ(SymbolPalette::Instance(), nullptr);
  SymbolPalette::Install();
  ASSERT_NE(SymbolPalette::Instance(), nullptr);
  EXPECT_EQ(SymbolPalette::Instance()->pos(), QPoint(screen.left() + 11 + 28, screen.top() + 13 + 28));
  // Saved on another screen, it takes its default place again.
  Profile::App().WriteProfileString("General", "ScreenSize", "1,1");
  delete SymbolPalette::Instance();
  SymbolPalette::Install();
  EXPECT_NE(SymbolPalette::Instance()->pos(), QPoint(screen.left() + 11 + 28, screen.top() + 13 + 28));
}

}  // namespace

namespace {

// A modal dialog over the symbol editor hides the symbol editor's palette
// as it hides the others; the outermost resume shows it again.
TEST_F(AllPalettes, AModalDialogHidesTheSymbolPaletteToo) {
  RegisterSymbolEditor();
  DProject* project = GetActiveDocument()->GetProject();
  CurrentProjectScope scope(project);
  auto* symbols = dynamic_cast<DSymbolContainer*>(project->GetMember(DProject::kSymbols));
  ASSERT_NE(symbols, nullptr);
  DSymbol picture;
  picture.SetName("TANK");
  ASSERT_TRUE(picture.CreateBitmap(8, 8));
  DSymbol* tank = symbols->AddSymbol(picture);
  ASSERT_NE(tank, nullptr);
  SetPendingSymbol(tank, false);
  ASSERT_TRUE(OpenViewOfKind(kViewSymbolEditor));
  QApplication::processEvents();
  ASSERT_EQ(GetActiveChildFrame()->GetViewKind(), kViewSymbolEditor);
  SymbolPalette* palette = SymbolPalette::Instance();
  ASSERT_NE(palette, nullptr);
  EXPECT_TRUE(palette->isVisible());
  SuspendToolWindows();
  SuspendToolWindows();
  EXPECT_FALSE(palette->isVisible());
  ResumeToolWindows();
  EXPECT_FALSE(palette->isVisible());
  ResumeToolWindows();
  EXPECT_TRUE(palette->isVisible());
}

}  // namespace

namespace {

// The text block palette's colour buttons start without a colour: no swatch
// until a text block editor gives them its block's colours.
TEST_F(AllPalettes, TheTextPaletteColourButtonsStartWithoutAColour) {
  for (int id : {20023, 20024}) {
    PaletteColorButton* button = main->PaletteButton(id);
    ASSERT_NE(button, nullptr) << id;
    EXPECT_EQ(button->GetColorValue(), kNoColor) << id;
    EXPECT_EQ(main->GetPaletteColor(id), kNoColor) << id;
  }
}

}  // namespace

// Every button of every palette shows its tip in the bubble and its prompt
// in the status bar, as the main toolbar's buttons do: the command string
// is a prompt, a newline and a tip.
class PaletteTips : public PaletteWiring {
 protected:
  void SetUp() override {
    RegisterTextBlockEditor();
    PaletteWiring::SetUp();
    Clock::Install(&clock);
  }
  void TearDown() override {
    CToolBarEx::CancelBubble();
    Clock::Install(nullptr);
    PaletteWiring::TearDown();
  }
  ManualClock clock;
};

TEST_F(PaletteTips, EveryPaletteButtonShowsItsTipAndItsPrompt) {
  CToolBarEx::SetTipsEnabled(nullptr);
  uitest::ShowActive(*main);
  ASSERT_NE(main->TextPalette(), nullptr);
  int buttons = 0;
  for (PaletteBar* bar : {palettes->GraphicBlockPalette(), palettes->FloatingPalette(), palettes->AlignPalette(),
                          palettes->DiagramPalette(), main->TextPalette()}) {
    SCOPED_TRACE(bar->objectName().toStdString());
    bar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));
    QApplication::setActiveWindow(main);
    CToolBarEx::CancelBubble();
    for (int i = 0; i < bar->GetCount(); ++i) {
      const uint32_t id = bar->GetButtonInfo(i).id;
      SCOPED_TRACE(id);
      const QPoint at = bar->GetItemRect(i).center();
      QMouseEvent move(QEvent::MouseMove, QPointF(at), bar->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
      QApplication::sendEvent(bar, &move);
      CBubble* bubble = CToolBarEx::Bubble();
      ASSERT_NE(bubble, nullptr);
      if (!bubble->isVisible()) {
        // The first tip of a bar waits its second.
        clock.Advance(CBubble::kDelayMs);
        bubble->Tick();
      }
      ASSERT_TRUE(bubble->isVisible());
      const std::string string = LoadString(id);
      EXPECT_FALSE(CommandTip(string).empty());
      EXPECT_EQ(bubble->Text(), FromAnsi(CommandTip(string)));
      EXPECT_EQ(main->MessageText(), FromAnsi(CommandPrompt(string)));
      EXPECT_FALSE(main->MessageText().isEmpty());
      EXPECT_NE(main->MessageText(), "Ready");
      ++buttons;
    }
    CToolBarEx::CancelBubble();
    bar->hide();
  }
  EXPECT_EQ(buttons, 42 + 4 + 14 + 12 + 12);
}
