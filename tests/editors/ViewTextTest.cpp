#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QTest>

#include "TextEngineFixture.h"
#include "editors/BlockClipboard.h"
#include "editors/CViewText.h"
#include "editors/TextCommands.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/text/DTxFields.h"
#include "model/blocks/text/DTxStaticText.h"
#include "render/TerminalFonts.h"
#include "terminal/models/panels/FrontPanel.h"
#include "model/core/CurrentContext.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/models/TerminalCapability.h"
#include "terminal/setup/DisplayFormatProperty.h"

namespace texttest {
namespace {

class ViewTextTest : public TextEngineTest {
 protected:
  void SetUp() override {
    TextEngineTest::SetUp();
    RegisterTextBlockEditor();
  }
  std::unique_ptr<CViewText> OpenView(QSize size = QSize(640, 400)) {
    auto view = std::make_unique<CViewText>(*doc, block->GetNumber());
    view->resize(size);
    view->OnInitialUpdate();
    view->show();
    view->setFocus();
    QCoreApplication::processEvents();
    return view;
  }
  static bool Enabled(CViewText& view, int id) {
    CommandState s;
    view.OnUpdateCommand(id, s);
    return s.enabled;
  }
};

TEST_F(ViewTextTest, ANarrowScreenStartsAtZoomTwoAndZoomRunsOneToEight) {
  struct Case {
    int type;
    int zoom;
  };
  // 320 pixels wide, then 240 pixels wide.
  for (const Case c : {Case{36, 1}, Case{14, 2}}) {
    Open(c.type);
    auto view = OpenView();
    EXPECT_EQ(view->GetZoom(), c.zoom) << "terminal " << c.type;
  }
  auto view = OpenView();
  EXPECT_EQ(view->GetPrintTitle(), "Text 30 - " + block->Name().Get());
  for (int i = 0; i < 10; ++i) view->OnCommand(32839);
  EXPECT_EQ(view->GetZoom(), 8);
  EXPECT_FALSE(Enabled(*view, 32839));
  EXPECT_TRUE(Enabled(*view, 32840));
  for (int i = 0; i < 10; ++i) view->OnCommand(32840);
  EXPECT_EQ(view->GetZoom(), 1);
  EXPECT_FALSE(Enabled(*view, 32840));
}

TEST_F(ViewTextTest, TypedKeysReachTheBlockAndHashOnlyOnGraphicScreens) {
  struct Case {
    int type;  // screen kind 1 (the smallest) or 2
    const char* typed;
    const char* held;
  };
  for (const Case c : {Case{9, "A#B", "0:0=AB "}, Case{36, "A#B", "0:0=A#B "}}) {
    Open(c.type);
    auto view = OpenView();
    QTest::keyClicks(view.get(), c.typed);
    EXPECT_EQ(Layout(), c.held) << "terminal " << c.type;
    EXPECT_TRUE(doc->IsModified());
  }
  auto view = OpenView();
  QTest::keyClick(view.get(), Qt::Key_End);
  QTest::keyClick(view.get(), Qt::Key_Backspace);
  QTest::keyClick(view.get(), Qt::Key_Home);
  QTest::keyClick(view.get(), Qt::Key_Insert);
  EXPECT_EQ(view->PaneOverwrite(), "OVR");
  QTest::keyClicks(view.get(), "Z");
  EXPECT_EQ(Layout(), "0:0=Z# ");
  EXPECT_EQ(view->PaneColumn(), "2");
  EXPECT_EQ(view->PaneRow(), "1");
}

// Free-running text on one of the terminal's screens stays within the
// screen's columns: the caret never passes the last one, typing into a full
// row is refused (typing over its characters is not), and Right at the last
// column goes on to the next row. A report's rows run as the rules allow.
TEST_F(ViewTextTest, TypingStaysInsideTheColumnsOfTheBlocksScreen) {
  struct Case {
    int type;
    int32_t size;
    size_t held;             // of the 24 characters typed
    const char* column;      // the caret's column pane after them, and at End
    const char* rightPanes;  // row and column after Right
  };
  const Case cases[] = {
      {10, DisplayFormatProperty::k2x20, 20, "20", "2,1"},  // R100: two rows of 20
      {10, DisplayFormatProperty::kReport, 24, "25", "1,26"},
      {14, DisplayFormatProperty::k4x20, 20, "20", "2,1"},  // R300: its second size
      {14, DisplayFormatProperty::k8x40, 24, "25", "1,26"},
  };
  const std::string typed = "ABCDEFGHIJKLMNOPQRSTUVWX";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " size " << c.size);
    Open(c.type);
    ASSERT_TRUE(block->IsFreeRunning());
    ASSERT_TRUE(block->ScreenSize().IsActive());
    block->ScreenSize().SetValue(c.size);
    auto view = OpenView();
    QTest::keyClicks(view.get(), QString::fromStdString(typed));
    EXPECT_EQ(Layout(), "0:0=" + typed.substr(0, c.held) + " ");
    EXPECT_EQ(view->PaneColumn(), c.column);
    QTest::keyClick(view.get(), Qt::Key_Home);
    QTest::keyClick(view.get(), Qt::Key_End);
    EXPECT_EQ(view->PaneColumn(), c.column);
    QTest::keyClick(view.get(), Qt::Key_Right);
    EXPECT_EQ(view->PaneRow() + "," + view->PaneColumn(), c.rightPanes);
    QTest::keyClick(view.get(), Qt::Key_Up);
    QTest::keyClick(view.get(), Qt::Key_Home);
    QTest::keyClick(view.get(), Qt::Key_Insert);
    QTest::keyClicks(view.get(), "Z");
    EXPECT_EQ(Layout(), "0:0=Z" + typed.substr(1, c.held - 1) + " ");
  }
}

TEST_F(ViewTextTest, TheRowPaneShowsTheFirstLayoutFault) {
  auto view = OpenView();
  EXPECT_EQ(view->PaneRow(), "1");
  // Two objects over the same cells (as a damaged file may bring them).
  auto* first = new DTxAnaNumeric(2, 4);
  first->m_Positions.Set(5);
  block->AddTail(first);
  block->AddTail(new DTxJump(2, 6));
  EXPECT_EQ(view->PaneRow(), "BD2,6");
  EXPECT_EQ(CViewText::FirstLayoutFault(*block), "BD2,6");
  block->DeleteAll();
  block->AddTail(new DTxJump(30001, 0));
  EXPECT_EQ(CViewText::FirstLayoutFault(*block), "BC30001,0");
}

// Each layout as a list of objects; the row pane shows the first fault in
// list order, else the caret row + 1, and follows the block when another
// view changes it (hint) and when the fault is mended.
TEST_F(ViewTextTest, TheRowPaneTableOfLayoutFaults) {
  auto numeric = [](uint32_t row, uint32_t col, uint32_t positions) {
    auto* o = new DTxAnaNumeric(row, col);
    o->m_Positions.Set(positions);
    return static_cast<DTxObject*>(o);
  };
  struct Case {
    const char* what;
    std::function<std::vector<DTxObject*>()> objects;
    const char* pane;
  };
  const Case cases[] = {
      {"sound", [&] { return std::vector<DTxObject*>{numeric(0, 0, 3), new DTxJump(0, 3)}; }, "1"},
      {"empty string", [&] { return std::vector<DTxObject*>{new DTxStaticString("", 1, 2)}; }, "ES1,2"},
      {"inside the one before", [&] { return std::vector<DTxObject*>{numeric(2, 4, 5), new DTxJump(2, 8)}; }, "BD2,8"},
      {"same cell", [&] { return std::vector<DTxObject*>{new DTxJump(3, 1), new DTxJump(3, 1)}; }, "BD3,1"},
      {"column too far", [&] { return std::vector<DTxObject*>{new DTxJump(0, 30001)}; }, "BC0,30001"},
      // The first fault in list order wins.
      {"first of two", [&] { return std::vector<DTxObject*>{new DTxStaticString("", 0, 0), new DTxJump(30001, 0)}; },
       "ES0,0"},
  };
  auto view = OpenView();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    block->DeleteAll();
    for (DTxObject* o : c.objects()) block->AddTail(o);
    view->OnUpdate(nullptr, 22, nullptr);
    EXPECT_EQ(view->PaneRow().toStdString(), c.pane);
    EXPECT_EQ(CViewText::FirstLayoutFault(*block), std::string(c.pane) == "1" ? "" : c.pane);
  }
  // Mended (the faulty object removed), the pane is the caret row again.
  block->DeleteAll();
  block->AddTail(new DTxJump(0, 5));
  view->OnUpdate(nullptr, 22, nullptr);
  view->Engine().MoveCaret(4, 0, false);
  EXPECT_EQ(view->PaneRow(), "5");
}

TEST_F(ViewTextTest, TheWindowShowsTheTerminalFontFromTheMargin) {
  ASSERT_TRUE(block->InsertString(0, 0, "AB"));
  ASSERT_NE(block->ScreenSize().GetValue(), DisplayFormatProperty::kReport);
  FrontPanel* front = GetCurrentTerminal()->GetFrontPanel();
  ASSERT_NE(front, nullptr);
  // Without the front the screen starts at the 8-pixel margin; around the
  // front at the front's offsets.
  struct Case {
    bool around;
    QPoint origin;
  } cases[] = {{false, QPoint(8, 0)},
               {true, QPoint(static_cast<int>(front->GetLeftMargin()), static_cast<int>(front->GetTopMargin()))}};
  for (const Case& c : cases) {
    project->ShowTerminalAround().Set(c.around);
    auto view = OpenView();
    view->clearFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(view->GetZoom(), 1);
    EXPECT_EQ(view->ShowsFrontPanel(), c.around);
    EXPECT_EQ(view->CellRect(0, 0).topLeft(), c.origin);
    ASSERT_NE(view->Font(), nullptr);
    const QImage shown = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The glyphs as the font draws them, in the block's colours.
    QImage expected(16, view->CellHeight(), QImage::Format_RGB32);
    {
      QPainter p(&expected);
      p.fillRect(expected.rect(), view->GetBackgroundColor());
      view->Font()->DrawText(p, 0, 0, "AB", 2, view->GetForegroundColor(), view->GetBackgroundColor(), 1);
    }
    int differing = 0, ink = 0;
    for (int y = 0; y < expected.height(); ++y)
      for (int x = 0; x < 16; ++x) {
        differing += shown.pixel(c.origin.x() + x, c.origin.y() + y) != expected.pixel(x, y);
        ink += expected.pixel(x, y) != QColor(view->GetBackgroundColor()).rgb();
      }
    EXPECT_EQ(differing, 0) << c.around;
    EXPECT_GT(ink, 10);
    if (const char* out = std::getenv("JV_SHOT")) shown.save(QString::fromUtf8(out) + (c.around ? "-front.png" : ".png"));
  }
}

// Around the front only the block's own screen shows cells; the front's
// LEDs and keys give their tips before the cells under them do.
TEST_F(ViewTextTest, AroundTheFrontTheScreenHoldsTheCellsAndTheFrontGivesTips) {
  project->ShowTerminalAround().Set(true);
  FrontPanel* front = GetCurrentTerminal()->GetFrontPanel();
  ASSERT_NE(front, nullptr);
  ASSERT_FALSE(front->LEDs().empty());
  auto view = OpenView(QSize(900, 700));
  ASSERT_TRUE(view->ShowsFrontPanel());
  const QSize screen = view->ScreenCells();
  ASSERT_FALSE(screen.isEmpty());
  EXPECT_EQ(view->Engine().GetVisibleRows(), screen.height());
  EXPECT_EQ(view->Engine().GetVisibleColumns(), screen.width());
  // Window point <-> cell through the front's offsets.
  const QRect cell = view->CellRect(2, 3);
  int row = -1, column = -1;
  view->CellAt(cell.center(), row, column);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(column, 3);
  const FrontPanelItem& led = front->LEDs().front();
  const QPoint origin = view->ScreenOrigin();
  const int zoom = view->GetZoom();
  const QPoint at(origin.x() + static_cast<int>((led.rect.left + led.rect.right) / 2 * zoom),
                  origin.y() + static_cast<int>((led.rect.top + led.rect.bottom) / 2 * zoom));
  ASSERT_FALSE(view->TextArea().contains(at));
  uintptr_t owner = 0;
  std::string tip;
  ASSERT_TRUE(view->GetToolTipText(at.x(), at.y(), owner, tip));
  EXPECT_EQ(tip.rfind("LED " + std::to_string(led.number) + ": ", 0), 0u) << tip;
  // Off the front, the tip is gone.
  project->ShowTerminalAround().Set(false);
  EXPECT_FALSE(view->ShowsFrontPanel());
  EXPECT_FALSE(view->GetToolTipText(at.x(), at.y(), owner, tip) && tip.rfind("LED", 0) == 0);
}

// Free-running text shows where each terminal screen of rows ends with an
// inverted line across the text; a fixed-width block has its own frame.
TEST_F(ViewTextTest, FreeRunningTextMarksEveryScreenOfRowsWithAnInvertedLine) {
  struct Case {
    const char* what;
    uint32_t width;
    bool lines;
  } cases[] = {{"free-running", 0, true}, {"fixed width", 40, false}};
  project->ShowTerminalAround().Set(false);
  for (const Case& c : cases) {
    block->Blockwidth().Set(c.width);
    auto view = OpenView();
    view->clearFocus();
    QCoreApplication::processEvents();
    const QSize page = view->PageSize();
    EXPECT_EQ(!page.isEmpty(), c.lines) << c.what;
    TerminalScreenInfo* screen = GetCurrentTerminal()->GetScreenInfo();
    const int rows = c.lines ? page.height() : 8;
    ASSERT_LT(rows, view->Engine().GetVisibleRows()) << c.what;
    const QImage shown = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb ground = QColor(view->GetBackgroundColor()).rgb();
    const int y = view->CellRect(rows, 0).top() - 1;
    const int x = view->CellRect(0, 2).left();
    EXPECT_EQ(shown.pixel(x, y) != ground, c.lines) << c.what;
    EXPECT_EQ(shown.pixel(x, y + 2), ground) << c.what;
    if (c.lines) {
      // The block's own screen format, else the terminal's text screen.
      const auto& size = block->ScreenSize();
      EXPECT_EQ(page, size.GetColumns() ? QSize(static_cast<int>(size.GetColumns()), static_cast<int>(size.GetRows()))
                                        : QSize(screen->GetTextColumns(), screen->GetTextRows()));
      EXPECT_NE(shown.pixel(view->CellRect(1, page.width()).left() - 1, view->CellRect(1, 0).top() + 1), ground);
    }
  }
}

TEST_F(ViewTextTest, CopyPutsTheRowsAsAnsiTextBesideTheBlockAndPasteTakesPlainText) {
  ASSERT_TRUE(block->InsertString(0, 0, "AB\rCD"));
  auto view = OpenView();
  view->Engine().MoveCaret(0, 0, false);
  view->Engine().MoveCaret(1, 2, true);
  EXPECT_TRUE(Enabled(*view, ID_EDIT_COPY));
  view->OnCommand(ID_EDIT_COPY);
  EXPECT_TRUE(ClipboardHasKind(5));
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "AB\r\nCD\r\n");

  Open(9);  // a character screen
  auto other = OpenView();
  auto* data = new QMimeData;
  data->setText(QStringLiteral("AB#"));
  QGuiApplication::clipboard()->setMimeData(data);
  other->OnCommand(ID_EDIT_PASTE);
  EXPECT_EQ(Layout(), "0:0=AB? ");
}

TEST_F(ViewTextTest, TheObjectCommandsFollowTheTerminalAndTheCaret) {
  struct Case {
    int type;
    std::vector<int> enabled;
  };
  // Which commands a terminal offers at the start of an empty block.
  for (const Case& c : {Case{36, {}}, Case{9, {}}}) {
    Open(c.type);
    auto view = OpenView();
    for (const TextObjectCommand& command : TextObjectCommands()) {
      const bool expected = command.rule == TextCommandRule::Insertable || CurrentCodecForType(command.type);
      EXPECT_EQ(Enabled(*view, command.id), expected) << "terminal " << c.type << ", command " << command.id;
    }
    // On a field's second cell nothing is inserted.
    auto* field = new DTxAnaNumeric(0, 0);
    field->m_Positions.Set(3);
    block->AddObject(std::unique_ptr<DTxObject>(field));
    block->RefreshObjects();
    view->Engine().MoveCaret(0, 1, false);
    for (const TextObjectCommand& command : TextObjectCommands())
      EXPECT_FALSE(Enabled(*view, command.id)) << "terminal " << c.type << ", command " << command.id;
  }
}

TEST_F(ViewTextTest, HintTwelveOpensTheObjectsDialogAtItsCell) {
  ASSERT_TRUE(block->InsertString(0, 0, "x\r"));
  auto* jump = new DTxJump(1, 3);
  ASSERT_TRUE(block->AddObject(std::unique_ptr<DTxObject>(jump)));
  int opened = 0;
  static int* counter = nullptr;
  counter = &opened;
  RegisterObjectDialogLauncher(61, [](DBase&, int) {
    ++*counter;
    return 0;
  });
  auto view = OpenView();
  view->OnUpdate(nullptr, 12, jump);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(view->Engine().GetCaret(), (TextEditingEngine::Cell{1, 3}));
  QTest::keyClick(view.get(), Qt::Key_F4);
  EXPECT_EQ(opened, 2);
  RegisterObjectDialogLauncher(61, nullptr);
}

TEST_F(ViewTextTest, HintsReloadTheFontAndARemovedBlockClosesTheEditor) {
  auto view = OpenView();
  view->OnUpdate(nullptr, 30, nullptr);
  EXPECT_NE(view->Font(), nullptr);
  view->OnUpdate(nullptr, 4, nullptr);
  EXPECT_NE(view->Font(), nullptr);
  EXPECT_FALSE(view->CloseRequested());
  UIntProperty number(view->GetNumberProperty());
  view->OnUpdate(nullptr, 3, &number);
  EXPECT_TRUE(view->CloseRequested());
  EXPECT_EQ(view->Engine().GetBlock(), nullptr);
  EXPECT_EQ(view->GetPrintTitle(), "Refresh");
  // Keys and commands find no block and change nothing.
  QTest::keyClicks(view.get(), "AB");
  view->OnCommand(32790);
  EXPECT_TRUE(block->IsEmpty());
}

// A selection dragged past the window's edge goes on growing while the
// button is held there, without a further move of the mouse: the window
// scrolls on row by row, as the terminal's text runs beyond it.
TEST_F(ViewTextTest, ADragHeldBelowTheWindowKeepsExtendingTheSelection) {
  std::string rows;
  for (int r = 0; r < 80; ++r) rows += "ROW\r";
  ASSERT_TRUE(block->InsertString(0, 0, rows));
  auto view = OpenView(QSize(400, 200));
  QWidget* port = view->viewport();
  const int visible = view->Engine().GetVisibleRows();
  ASSERT_GT(visible, 2);
  auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, port->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(port, &event);
  };
  const QPoint inside = view->CellRect(0, 1).center();
  const QPoint below(inside.x(), port->height() + 5);
  send(QEvent::MouseButtonPress, inside, Qt::LeftButton);
  send(QEvent::MouseMove, below, Qt::LeftButton);
  const int afterMove = view->Engine().GetCaretRow();
  // The button stays down, the mouse stays where it is.
  QTest::qWait(400);
  EXPECT_GT(view->Engine().GetCaretRow(), afterMove + 3);
  EXPECT_GT(view->Engine().GetTopRow(), 3);
  EXPECT_TRUE(view->Engine().HasSelection());
  // Released, it stops where it is.
  send(QEvent::MouseButtonRelease, below, Qt::NoButton);
  const int released = view->Engine().GetCaretRow();
  QTest::qWait(200);
  EXPECT_LE(view->Engine().GetCaretRow(), released + 1);
  const int settled = view->Engine().GetCaretRow();
  QTest::qWait(100);
  EXPECT_EQ(view->Engine().GetCaretRow(), settled);
}

}  // namespace
}  // namespace texttest
