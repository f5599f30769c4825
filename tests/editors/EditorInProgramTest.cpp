// The graphic block editor in its child frame: the terminal's front around
// the screen, the frame sized to the screen, and the toolbox commands.

#include "editors/ProgramFixture.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTimer>

#include <string>
#include <vector>

#include "editors/CViewText.h"
#include "model/contents/BlockContainer.h"
#include "ui/CViewBlockEditor.h"

#include "model/contents/LEDContainer.h"
#include "model/contents/ProjectAccess.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/models/panels/FrontPanel.h"
#include "ui/CommandTarget.h"

namespace {

class HintView : public QWidget, public ProjectView {
 public:
  void OnUpdate(QWidget*, int hint, const void* object) override { hints.emplace_back(hint, object); }
  std::string GetPrintTitle() const override { return "Hints"; }
  std::vector<std::pair<int, const void*>> hints;
};

class EditorInProgram : public editortest::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    RegisterViewFactory(kViewLeds, [](CJVWinDoc&, int) -> QWidget* { return new HintView; });
  }
  void TearDown() override {
    RegisterViewFactory(kViewLeds, {});
    ProgramFixture::TearDown();
  }
  FrontPanel* Panel() {
    CurrentProjectScope scope(GetActiveDocument()->GetProject());
    return GetCurrentTerminal() ? GetCurrentTerminal()->GetFrontPanel() : nullptr;
  }
  // The window point of a panel point (terminal pixels from the screen's
  // top-left corner).
  QPoint WindowPoint(double x, double y) {
    return QPoint(view->Canvas().ToWindowX(0) + static_cast<int>(x * view->GetZoom()),
                  view->Canvas().ToWindowY(0) + static_cast<int>(y * view->GetZoom()));
  }
};

// A label field of the front without a text strip is an empty outline on
// the ground, in the window's first picture and after a repaint.
TEST_F(EditorInProgram, ALabelFieldWithoutAStripShowsTheGround) {
  FrontPanel* panel = Panel();
  ASSERT_NE(panel, nullptr);
  ASSERT_FALSE(panel->Labels().empty());
  const FrontPanelItem& label = panel->Labels().front();
  const QPoint at = WindowPoint((label.rect.left + label.rect.right) / 2, (label.rect.top + label.rect.bottom) / 2);
  for (int pass = 0; pass < 2; ++pass) {
    QApplication::processEvents();
    const QImage shown = view->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(at), QColor(Qt::lightGray)) << pass;
    view->InvalidateWindow(QRect());
  }
}

TEST_F(EditorInProgram, TheFrontAroundTheScreenShowsTipsAndOpensItsLeds) {
  FrontPanel* panel = Panel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(GetActiveDocument()->GetProject()->ShowTerminalAround().Get());
  const int zoom = view->GetZoom();
  EXPECT_EQ(view->Canvas().GetLeftMargin(), static_cast<int>(panel->GetLeftMargin() * zoom));
  EXPECT_EQ(view->Canvas().GetTopMargin(), static_cast<int>(panel->GetTopMargin() * zoom));
  ASSERT_FALSE(panel->LEDs().empty());
  const FrontPanelItem& led = panel->LEDs().front();
  const QPoint at = WindowPoint((led.rect.left + led.rect.right) / 2, (led.rect.top + led.rect.bottom) / 2);
  uintptr_t owner = 0;
  std::string tip;
  ASSERT_TRUE(view->GetToolTipText(at.x(), at.y(), owner, tip));
  EXPECT_EQ(tip.rfind("LED " + std::to_string(led.number) + ": ", 0), 0u) << tip;

  // A defined LED opens the LED list on it.
  DLED* entry = nullptr;
  {
    CurrentProjectScope scope(GetActiveDocument()->GetProject());
    entry = GetCurrentLEDContainer()->GetOrCreateLED(static_cast<uint32_t>(led.number));
  }
  ASSERT_NE(entry, nullptr);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
  auto* list = dynamic_cast<HintView*>(GetActiveView());
  ASSERT_NE(list, nullptr);
  EXPECT_NE(std::find(list->hints.begin(), list->hints.end(), std::make_pair(12, static_cast<const void*>(entry))),
            list->hints.end());

  // Switched off: the screen alone with its 10-pixel frame.
  ASSERT_TRUE(OpenViewOfKind(kViewGraphicBlock, 20));
  GetActiveDocument()->GetProject()->ShowTerminalAround().Set(false);
  UpdateActiveDocumentViews(nullptr, 21, nullptr);
  EXPECT_EQ(view->Canvas().GetLeftMargin(), 10);
  EXPECT_FALSE(view->GetToolTipText(at.x(), at.y(), owner, tip) && tip.rfind("LED", 0) == 0);
}

TEST_F(EditorInProgram, TheFrameTakesTheScreensSizeAndStaysInTheArea) {
  auto* frame = qobject_cast<QMdiSubWindow*>(view->parentWidget());
  ASSERT_NE(frame, nullptr);
  QMdiArea* area = frame->mdiArea();
  ASSERT_NE(area, nullptr);
  QApplication::processEvents();
  const QRect client = area->viewport()->rect();
  // Whatever the zoom the opening chose, the frame lies inside the area
  // and the screen with its margins fits or the zoom is 1.
  EXPECT_TRUE(client.contains(frame->geometry())) << frame->geometry().width() << " " << client.width();
  const int W = view->Canvas().GetTerminalWidth();
  const int wanted = W * view->GetZoom() + view->Canvas().GetLeftMargin() + view->Canvas().GetRightMargin();
  EXPECT_TRUE(view->GetZoom() == 1 || wanted <= client.width());
  // The frame is as wide as the screen wants or as the area is.
  const int extra = frame->width() - view->viewport()->width();
  EXPECT_EQ(frame->width(),
            std::min(client.width(), wanted + extra + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
  // Zoom In never lowers the zoom again; the frame stays in the area.
  const int zoom = view->GetZoom();
  view->OnCommand(32839);
  EXPECT_EQ(view->GetZoom(), zoom + 1);
  EXPECT_TRUE(client.contains(frame->geometry()));
  // With the front switched off the screen fits at a higher zoom.
  GetActiveDocument()->GetProject()->ShowTerminalAround().Set(false);
  view->OnCommand(32840);
  EXPECT_EQ(view->GetZoom(), zoom);
}

TEST_F(EditorInProgram, ToolboxCommandsSwitchThePalettes) {
  view->UpdateToolbarState();
  ASSERT_TRUE(palettes->GraphicBlockPalette()->isVisible());
  CommandState s;
  view->OnUpdateCommand(32848, s);
  EXPECT_TRUE(s.checked);
  view->OnCommand(32848);
  EXPECT_FALSE(palettes->GraphicBlockPalette()->isVisible());
  view->OnUpdateCommand(32848, s);
  EXPECT_FALSE(s.checked);
  // Switched on inside a suspension: the palettes come back at once.
  SuspendToolWindows();
  SuspendToolWindows();
  view->OnCommand(32848);
  EXPECT_FALSE(AreToolWindowsSuspended());
  EXPECT_TRUE(palettes->GraphicBlockPalette()->isVisible());
  // The align toolbox: off, it stays hidden whatever is selected.
  view->Editor().AddToSelection(AddRect(1, 1, 5, 5));
  view->Editor().AddToSelection(AddRect(10, 10, 15, 15));
  view->UpdateToolbarState();
  EXPECT_TRUE(palettes->AlignPalette()->isVisible());
  view->OnCommand(32896);
  EXPECT_FALSE(palettes->AlignPalette()->isVisible());
  view->OnUpdateCommand(32896, s);
  EXPECT_FALSE(s.checked);
}

}  // namespace

namespace {

// With a graphic or a text block editor active, File > Print opens the
// project's print dialog and Print Preview the preview, both under the
// project document's title (the whole project prints); the toolbar's print
// button is on.
TEST_F(EditorInProgram, TheBlockEditorsPrintAndPreviewTheProject) {
  RegisterTextBlockEditor();
  {
    CurrentProjectScope scope(GetActiveDocument()->GetProject());
    auto* blocks = dynamic_cast<DBlockContainer*>(GetActiveDocument()->GetProject()->GetMember(DProject::kBlocks));
    ASSERT_NE(blocks->GetOrCreateBlock(30, false), nullptr);
  }
  for (const int kind : {CViewGraph::kViewKind, CViewText::kViewKind}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(OpenViewOfKind(kind, kind == CViewGraph::kViewKind ? 20 : 30));
    QApplication::processEvents();
    auto* editor = dynamic_cast<CViewBlockEditor*>(GetActiveView());
    ASSERT_NE(editor, nullptr);
    main->UpdateCommandStates();
    for (int id : {57607, 57609}) EXPECT_TRUE(main->Action(id)->isEnabled()) << id;
    CToolBarEx* bar = main->MainToolBar();
    EXPECT_FALSE(bar->GetButtonInfo(bar->CommandToIndex(57607)).style & kTbDisabled);
    // What opens modally, by its title.
    std::vector<std::string> opened;
    for (int id : {57607, 57609}) {
      QTimer::singleShot(0, [&opened] {
        QWidget* modal = QApplication::activeModalWidget();
        opened.push_back(modal ? modal->windowTitle().toStdString() : std::string("nothing"));
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      });
      main->Action(id)->trigger();
      QApplication::processEvents();
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"Print project", GetActiveDocument()->GetTitle()}));
    EXPECT_NE(GetActiveDocument()->GetTitle(), editor->GetPrintTitle());
  }
}

}  // namespace
