// Peripheral configuration (414) through its real controls: "&Edit..." and
// the right click on each kind of item open that item's dialog with its
// argument and rebuild where the item says so; a function dragged with the
// mouse onto a port moves there, a refused drop beeps; the drop targets
// blink; the tips; Exit leaves the project as it was.

#include <QTest>
#include <QTreeWidget>

#include <algorithm>

#include "app/DocumentCommands.h"
#include "dialogs/setup/ControllerCommDialog.h"
#include "dialogs/setup/PeripheralDialog.h"
#include "model/contents/ProjectAccess.h"
#include "platform/Archive.h"
#include "terminal/setup/DPortConfig.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupExpansionPorts.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"
#include "ui/ToolBarEx.h"

namespace {

using namespace setupdialogtest;
using D = CDiaPeripheralConfiguration;
using T = PeripheralTree;
using E = DSetupExpansionPorts;

int g_beeps = 0;
// A plain function cannot carry state of its own, hence the global count.
void CountBeep() { ++g_beeps; }

class PeripheralDialog : public SetupDialogTest {
 protected:
  void SetUp() override {
    SetupDialogTest::SetUp();
    g_beeps = 0;
    // The beep function is set on the class and not on one dialog, so it is in place before a test
    // builds its dialog.
    D::SetBeep(&CountBeep);
  }
  void TearDown() override {
    // Taken out again, as it would otherwise outlast the test.
    D::SetBeep(nullptr);
    SetupDialogTest::TearDown();
  }
  // Writes the whole project into a memory archive. Comparing two such results covers everything
  // that is saved, not just the values a test thinks of.
  static std::vector<uint8_t> ProjectBytes() {
    Archive ar;
    GetCurrentProject()->Serialize(ar);
    return ar.GetData();
  }
  // Waits until the window is really on screen, because mouse events need items that have been
  // laid out. A failed ASSERT leaves only this helper, and the test goes on after it.
  static void Open(D& dlg) {
    ASSERT_TRUE(dlg.InitDialog());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  }
  // Gives the centre of the item's row in viewport coordinates, the ones the mouse calls below
  // expect. A missing item is recorded as a failure and gives the point (0, 0).
  static QPoint At(const D& dlg, int item) {
    QTreeWidgetItem* w = dlg.WidgetItem(item);
    EXPECT_NE(w, nullptr) << item;
    return w ? dlg.Tree()->visualItemRect(w).center() : QPoint();
  }
  static void ClickItem(D& dlg, int item, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(dlg.Tree()->viewport(), button, {}, At(dlg, item));
    // Lets events queued by the click run before the test looks at the result.
    QApplication::processEvents();
  }
  // Presses on the item, moves the mouse to the target and releases.
  static void DragItem(D& dlg, int item, int target) {
    QWidget* viewport = dlg.Tree()->viewport();
    const QPoint from = At(dlg, item);
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    // The press becomes a drag only after the mouse has travelled the platform's drag distance, so
    // the first move goes 2 pixels beyond it.
    QTest::mouseMove(viewport, from + QPoint(QApplication::startDragDistance() + 2, 0));
    ASSERT_TRUE(dlg.Dragging());
    // Worked out once the drag is under way, so it fits the tree as it looks at that moment.
    const QPoint to = At(dlg, target);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    QApplication::processEvents();
  }
};

TEST_F(PeripheralDialog, IsRegisteredAndItsCommandHasItsWindow) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  EXPECT_TRUE(HasDialog(D::kTemplateId));
  const std::vector<int> missing = DocumentCommandsWithoutWindow();
  // The list names the commands that lack a window, so a count of 0 means that this one has its
  // window.
  EXPECT_EQ(std::count(missing.begin(), missing.end(), 34021), 0);
}

TEST_F(PeripheralDialog, ShowsTheTreeAndExitLeavesTheProjectByteForByte) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  GetCurrentSetup()->GetExpansionPorts()->CardType(1).SetValue(E::k50E);
  // Taken after the card is set, so a difference at the end could come only from the dialog.
  const std::vector<uint8_t> before = ProjectBytes();
  D dlg;
  Open(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Peripheral configuration");
  EXPECT_EQ(dlg.focusWidget(), dlg.Tree());
  QTreeWidget* view = dlg.Tree();
  ASSERT_EQ(view->topLevelItemCount(), 4);
  EXPECT_EQ(view->topLevelItem(0)->text(0), "RS-232C");
  EXPECT_EQ(view->topLevelItem(2)->text(0), "Expansion slots");
  EXPECT_EQ(view->topLevelItem(3)->text(0), "Unused functions");
  for (int i = 0; i < static_cast<int>(dlg.Model().Items().size()); ++i) {
    // Items with children must all be open from the start. One without children has nothing to
    // expand and passes either way.
    EXPECT_TRUE(dlg.WidgetItem(i)->isExpanded() || dlg.WidgetItem(i)->childCount() == 0) << i;
    // With no drag running, each item shows the image the model gives it.
    EXPECT_EQ(dlg.ShownImage(i), dlg.Model().Items()[i].image) << i;
  }
  EXPECT_FALSE(Enabled(dlg, D::kEdit)) << "nothing selected";
  // Selecting is not enough for Edit: this function and the "Unused functions" item can be
  // selected but have no dialog.
  ClickItem(dlg, dlg.Model().FindFunction(portfunction::kTools));
  EXPECT_FALSE(Enabled(dlg, D::kEdit));
  ClickItem(dlg, dlg.Model().UnusedItem());
  EXPECT_FALSE(Enabled(dlg, D::kEdit));
  Click(dlg, D::kCollapseAll);
  EXPECT_FALSE(view->topLevelItem(2)->isExpanded());
  Click(dlg, D::kExpandAll);
  EXPECT_TRUE(view->topLevelItem(2)->child(0)->isExpanded());
  Click(dlg, D::kExit);
  // Exit ends the dialog with Rejected, as there is nothing to accept.
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(ProjectBytes(), before);
}

// An item, the dialog its edit opens, the request's number and object (a
// card kind of -1: the request is the launcher's own, not checked), and
// whether the tree is built again after OK.
struct EditCase {
  // A role and not an index, so the item can be found again after a rebuild.
  T::Role role;
  int dialog;
  int number;
  DBase* object;
  // At -1 the object and the card kind are not compared, while the number still is.
  int cardKind;
  bool rebuilds;
};
// The function is the last member of a role, so the port members before it are filled with zeros.
T::Role FunctionRole(int f) { return T::Role{T::Kind::Function, 0, 0, 0, 0, f}; }

// A rebuild makes new items. A mark on the old first item tells them apart:
// a new item may be allocated where the old one was.
constexpr int kMarkRole = Qt::UserRole + 0x7A;
// Call this right before the action whose rebuild is to be noticed.
void MarkFirstItem(D& dlg) { dlg.WidgetItem(0)->setData(0, kMarkRole, true); }
// True when the first item carries no mark. Without MarkFirstItem beforehand it would be true in
// any case.
bool Rebuilt(D& dlg) { return !dlg.WidgetItem(0)->data(0, kMarkRole).isValid(); }

// Each case with "&Edit..." on the selected item and with a right click.
void ExpectEdits(D& dlg, std::initializer_list<EditCase> cases) {
  for (const EditCase& c : cases) {
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
      // Looked up in each round, because the round before may have rebuilt the tree.
      const int item = dlg.Model().Find(c.role);
      ASSERT_GE(item, 0) << c.dialog;
      // A copy of the text, since a rebuild replaces the model's items while the text is still
      // needed at the end.
      const std::string text = dlg.Model().Items()[item].text;
      SCOPED_TRACE(text + (button == Qt::RightButton ? " (right click)" : ""));
      // The number starts at -1, which no case expects, so a dialog that was never opened cannot
      // pass for a match.
      int runs = 0, number = -1, cardKind = 0;
      void* object = nullptr;
      ScopedDialog stand_in(c.dialog, [&](DialogRequest& r) {
        ++runs;
        number = r.number;
        object = r.object;
        // The context is read as an int only where the case expects a card kind, because the
        // controller's request carries something else. No context counts as 0.
        cardKind = r.context && c.cardKind >= 0 ? *static_cast<const int*>(r.context) : 0;
        return int(QDialog::Accepted);
      });
      MarkFirstItem(dlg);
      // The left button only selects, and the Edit button then opens the dialog. The right button
      // does both in one click.
      if (button == Qt::LeftButton) {
        QTest::mouseClick(dlg.Tree()->viewport(), Qt::LeftButton, {},
                          dlg.Tree()->visualItemRect(dlg.WidgetItem(item)).center());
        ASSERT_TRUE(uitest::DialogDriving::Enabled(dlg, D::kEdit));
        uitest::DialogDriving::Click(dlg, D::kEdit);
      } else {
        QTest::mouseClick(dlg.Tree()->viewport(), Qt::RightButton, {},
                          dlg.Tree()->visualItemRect(dlg.WidgetItem(item)).center());
      }
      // One click must open the dialog exactly once.
      EXPECT_EQ(runs, 1);
      EXPECT_EQ(number, c.number);
      if (c.cardKind >= 0) {
        EXPECT_EQ(object, c.object);
        EXPECT_EQ(cardKind, c.cardKind);
      }
      EXPECT_EQ(Rebuilt(dlg), c.rebuilds);
      // The edited item stays selected over a rebuild.
      EXPECT_EQ(dlg.Model().Items()[dlg.SelectedItem()].text, text);
    }
  }
}

TEST_F(PeripheralDialog, EditOpensEachItemsDialogWithItsArgumentAndRebuildsWhereItSays) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  DSetup& setup = *GetCurrentSetup();
  E& cards = *setup.GetExpansionPorts();
  // The cards and the function's port are set before the dialog opens, so the first tree already
  // has the items the cases look for.
  cards.CardType(1).SetValue(E::k128E);
  cards.CardType(2).SetValue(E::k50E);
  ASSERT_TRUE(setup.GetPortSel()->SetPortForFunction(portfunction::kTCPIP1, portcode::kRS232));
  D dlg;
  Open(dlg);
  // The expected number depends on the item: 322 gets 0 for the slots as a whole and 2 for slot 2.
  // The 128E card passes its own settings object, while the 50E card passes its kind as the
  // context and no object.
  ExpectEdits(dlg, {
                       {{T::Kind::Port, T::kRS232}, 408, 1, nullptr, 0, false},
                       {{T::Kind::Port, T::kRS422}, 408, 2, nullptr, 0, false},
                       {{T::Kind::Port, T::kExpansionSlots}, 322, 0, nullptr, 0, true},
                       {{T::Kind::Port, T::kSlot, 2}, 322, 2, nullptr, 0, true},
                       {{T::Kind::Port, T::kCard, 1, E::k128E}, 330, 0, &cards.XQ128E(), 0, false},
                       {{T::Kind::Port, T::kCard, 2, E::k50E}, 112, 1, nullptr, E::k50E, false},
                       {FunctionRole(portfunction::kPrinter), 113, 0, nullptr, 0, false},
                       {FunctionRole(portfunction::kNoProtocol), 417, 0, nullptr, 0, false},
                       // The controller system's request is its own (the
                       // driver identity, the terminal).
                       {FunctionRole(portfunction::kController), 405, 0, nullptr, -1, true},
                       {FunctionRole(portfunction::kTCPIP1), 437, 1, nullptr, 0, false},
                       {FunctionRole(portfunction::kModem), 401, 0, nullptr, 0, false},
                   });
  // "&Ports..." rebuilds after OK, not after Cancel.
  for (int answer : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
    ScopedDialog ports(409, [answer](DialogRequest&) { return answer; });
    MarkFirstItem(dlg);
    // The mark set just before tells the two answers apart: it survives Cancel and is gone after
    // OK.
    Click(dlg, D::kPorts);
    EXPECT_EQ(Rebuilt(dlg), answer == QDialog::Accepted);
  }
}

TEST_F(PeripheralDialog, TheNetworkAndTheTransparentModeOpenTheirDialogsOnAStationNumberTerminal) {
  constexpr int kQOV90 = 8;
  ASSERT_NE(MakeProject(kQOV90), nullptr);
  D dlg;
  Open(dlg);
  // The network function opens the same dialog 112 with the same number 1 as a 50E card does, but
  // without a card kind.
  ExpectEdits(dlg, {
                       {FunctionRole(portfunction::kNetwork), 112, 1, nullptr, 0, false},
                       {FunctionRole(portfunction::kTransparentMode), 514, 0, nullptr, 0, false},
                   });
}

TEST_F(PeripheralDialog, TheFiftyECardOpensTheNetworkPortOfThatCard) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  GetCurrentSetup()->GetExpansionPorts()->CardType(1).SetValue(E::k50E);
  // Taken with the card already in place, so it shows whether opening and cancelling the network
  // dialog changes anything.
  const std::vector<uint8_t> before = ProjectBytes();
  D dlg;
  Open(dlg);
  ClickItem(dlg, dlg.Model().Find({T::Kind::Port, T::kCard, 1, E::k50E}));
  bool opened = false;
  // Queued before the click, because the click opens a modal dialog and does not return until that
  // closes. The timer fires inside the modal loop.
  QTimer::singleShot(0, [&] {
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    auto* comm = dynamic_cast<CDiaControllerCommunications*>(modal);
    if (!comm) {
      // Any other dialog is closed as well, since the click below would otherwise never return.
      if (modal) modal->done(QDialog::Rejected);
      return;
    }
    opened = true;
    EXPECT_EQ(comm->windowTitle(), "Network");
    // The card's network port has no port choice.
    EXPECT_FALSE(Enabled(*comm, CDiaControllerCommunications::kPort));
    // Ends the modal loop, and with it the click that opened the dialog.
    comm->done(QDialog::Rejected);
  });
  Click(dlg, D::kEdit);
  // Stays false both when no dialog came up and when it was one of another class.
  EXPECT_TRUE(opened);
  Click(dlg, D::kExit);
  EXPECT_EQ(ProjectBytes(), before);
}

TEST_F(PeripheralDialog, ASlotsDialogThatChangesTheCardShowsTheNewCard) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  D dlg;
  Open(dlg);
  ScopedDialog slotsDialog(322, [](DialogRequest& r) {
    GetCurrentSetup()->GetExpansionPorts()->CardType(r.number).SetValue(E::kPI);
    return int(QDialog::Accepted);
  });
  ClickItem(dlg, dlg.Model().FindPort(T::kSlot, 2));
  Click(dlg, D::kEdit);
  // Found by the new card's role, which the tree holds only if it was rebuilt after the OK.
  const int card = dlg.Model().Find({T::Kind::Port, T::kCard, 2, E::kPI});
  ASSERT_GE(card, 0);
  EXPECT_EQ(dlg.WidgetItem(card)->text(0), "XQB PI");
  EXPECT_EQ(dlg.WidgetItem(card)->parent()->text(0), "Slot 2");
}

TEST_F(PeripheralDialog, AFunctionDraggedOntoAPortMovesThereAndTheTargetsBlink) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  DSetup& setup = *GetCurrentSetup();
  DPortSel& selection = *setup.GetPortSel();
  DPortConfig& rs232 = *setup.GetRS232();
  // Neither function may start on RS-232C, otherwise the drop would not be a move onto a free
  // port.
  ASSERT_NE(selection.GetPort(portfunction::kTCPIP1), portcode::kRS232);
  ASSERT_NE(selection.GetPort(portfunction::kTCPIP2), portcode::kRS232);
  // Chosen to differ from the 57600 baud and 8 data bits expected after the drop, so the change is
  // visible.
  rs232.Baudrate().Set(9600);
  rs232.DataBits().Set(7);
  D dlg;
  Open(dlg);
  const PeripheralTree& tree = dlg.Model();
  const int item = tree.FindFunction(portfunction::kTCPIP1);
  const int rs232Item = tree.FindPort(T::kRS232);
  // Uses the drag calls instead of the mouse, so that the states between start and drop can be
  // checked one by one.
  ASSERT_TRUE(dlg.BeginDrag(item));
  EXPECT_EQ(dlg.BlinkTimer().interval(), D::kBlinkMs);
  EXPECT_TRUE(dlg.BlinkTimer().isActive());
  // The selection is taken off for the drag and comes back on the moved item at the end.
  EXPECT_TRUE(dlg.Tree()->selectedItems().isEmpty());
  // The targets show the first arrow as soon as the drag starts, without waiting for the timer.
  EXPECT_EQ(dlg.ShownImage(rs232Item), peripheralimage::kArrow1);
  EXPECT_EQ(dlg.ShownImage(tree.FindPort(T::kExpansionSlots)), peripheralimage::kExpansionSlots) << "no target";
  // Called by hand in place of the timer, so the test sees both arrows alternate without waiting.
  dlg.Blink();
  EXPECT_EQ(dlg.ShownImage(rs232Item), peripheralimage::kArrow2);
  dlg.Blink();
  EXPECT_EQ(dlg.ShownImage(rs232Item), peripheralimage::kArrow1);
  EXPECT_EQ(dlg.TipAt(dlg.Tree()->viewport(), At(dlg, rs232Item)), "Drop object at any of the blinking arrows.");
  dlg.MoveDrag(At(dlg, tree.FindPort(T::kSlot, 1)));
  EXPECT_EQ(dlg.Highlighted(), -1) << "a slot is no target";
  dlg.MoveDrag(At(dlg, rs232Item));
  EXPECT_EQ(dlg.Highlighted(), rs232Item);
  // No position is passed: the drop goes to the item that MoveDrag highlighted last.
  dlg.EndDrag();
  EXPECT_FALSE(dlg.BlinkTimer().isActive());
  EXPECT_EQ(g_beeps, 0);
  EXPECT_EQ(selection.GetPort(portfunction::kTCPIP1), portcode::kRS232);
  // The move also adjusts the port: 9600 baud and 7 data bits have become 57600 and 8.
  EXPECT_EQ(rs232.Baudrate().Get(), 57600u);
  EXPECT_EQ(rs232.DataBits().Get(), 8u);
  // The drop has rebuilt the tree, so the function and its port are looked up again.
  const int moved = dlg.Model().FindFunction(portfunction::kTCPIP1);
  EXPECT_EQ(dlg.Model().Items()[moved].parent, dlg.Model().FindPort(T::kRS232));
  EXPECT_EQ(dlg.SelectedItem(), moved) << "the dragged item is selected again";
  // With the drag over, the port has its own image back instead of an arrow.
  EXPECT_EQ(dlg.ShownImage(dlg.Model().FindPort(T::kRS232)), peripheralimage::kRS232);
}

TEST_F(PeripheralDialog, TheMouseDragsAndARefusedDropBeeps) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  DPortSel& selection = *GetCurrentSetup()->GetPortSel();
  D dlg;
  Open(dlg);
  const int f = portfunction::kController;
  const int own = dlg.Model().Items()[dlg.Model().FindFunction(f)].parent;
  // The whole port selection is copied, so a refused drop that moved some other function would be
  // noticed too.
  DPortSel before;
  before.CopyFrom(selection);
  struct Case {
    const char* what;
    T::Role target;
  };
  for (const Case& c : {Case{"its own port", dlg.Model().Items()[own].role},
                        Case{"the expansion slots", {T::Kind::Port, T::kExpansionSlots}},
                        Case{"a slot", {T::Kind::Port, T::kSlot, 1}}}) {
    SCOPED_TRACE(c.what);
    // The count runs on through the cases, so each one compares with its value just before the
    // drag.
    const int beeps = g_beeps;
    DragItem(dlg, dlg.Model().FindFunction(f), dlg.Model().Find(c.target));
    EXPECT_FALSE(dlg.Dragging());
    EXPECT_EQ(g_beeps, beeps + 1);
    // A refused drop changes no function's port.
    EXPECT_TRUE(before.Compare(selection));
  }
  // The other serial port takes the controller.
  const int other = dlg.Model().FindPort(dlg.Model().Items()[own].role.portKind == T::kRS232 ? T::kRS422 : T::kRS232);
  // Asked before the drop, as it is the code the selection must hold afterwards. A 0 would mean
  // that the port does not take the function.
  const int code = dlg.Model().DropCode(other, f);
  ASSERT_NE(code, 0);
  const int beeps = g_beeps;
  DragItem(dlg, dlg.Model().FindFunction(f), other);
  EXPECT_EQ(g_beeps, beeps);
  EXPECT_EQ(selection.GetPort(f), code);
  // The port is found again by its kind and compared with the parent the function has now.
  EXPECT_EQ(dlg.Model().Items()[dlg.Model().FindFunction(f)].parent, dlg.Model().FindPort(
                                                                         dlg.Model().Items()[other].role.portKind));
}

TEST_F(PeripheralDialog, TheTipsSayHowToEditAndDrag) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  D dlg;
  Open(dlg);
  const PeripheralTree& tree = dlg.Model();
  QWidget* viewport = dlg.Tree()->viewport();
  // The tip depends on the widget and, in the tree, on the point. A button needs no point, so an
  // empty one is passed.
  EXPECT_EQ(dlg.TipAt(dlg.Control(D::kPorts), {}), "An alternative to drag and drop.");
  EXPECT_EQ(dlg.TipAt(dlg.Control(D::kExit), {}), "");
  // Four kinds of item are covered: a port can only be edited, Tools can only be dragged, the
  // modem allows both and gets both sentences, and "Unused functions" allows neither and has no
  // tip.
  EXPECT_EQ(dlg.TipAt(viewport, At(dlg, tree.FindPort(T::kRS232))), "Right-click to edit.");
  EXPECT_EQ(dlg.TipAt(viewport, At(dlg, tree.FindFunction(portfunction::kTools))),
            "Hold left mouse button down and move to drag object.");
  EXPECT_EQ(dlg.TipAt(viewport, At(dlg, tree.FindFunction(portfunction::kModem))),
            "Right-click to edit. Hold left mouse button down and move to drag object.");
  EXPECT_EQ(dlg.TipAt(viewport, At(dlg, tree.UnusedItem())), "");
  // A mouse move over the button shows its tip through the bubble.
  dlg.activateWindow();
  // The window must be active and tips switched on before a mouse move can bring up the bubble.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  ASSERT_TRUE(CToolBarEx::TipsEnabled());
  QTest::mouseMove(dlg.Control(D::kPorts), QPoint(5, 5));
  EXPECT_EQ(dlg.Bubble().Text(), "An alternative to drag and drop.");
  // Over a row of the tree the row's tip replaces it, half a cursor below
  // the mouse.
  QTest::mouseMove(viewport, At(dlg, tree.FindPort(T::kRS422)));
  EXPECT_EQ(dlg.Bubble().Text(), "Right-click to edit.");
  EXPECT_EQ(dlg.Bubble().pos().y(), viewport->mapToGlobal(At(dlg, tree.FindPort(T::kRS422))).y() + 16);
  // During a drag the drop tip goes from row to row with the mouse.
  const int modem = tree.FindFunction(portfunction::kModem);
  QTest::mousePress(viewport, Qt::LeftButton, {}, At(dlg, modem));
  QTest::mouseMove(viewport, At(dlg, modem) + QPoint(QApplication::startDragDistance() + 2, 0));
  ASSERT_TRUE(dlg.Dragging());
  // The last row is "Unused functions", which has no tip outside a drag. During one it shows the
  // drop tip like the ports.
  for (int row : {tree.FindPort(T::kRS232), tree.FindPort(T::kRS422), tree.UnusedItem()}) {
    SCOPED_TRACE(row);
    QTest::mouseMove(viewport, At(dlg, row));
    EXPECT_EQ(dlg.Bubble().Text(), "Drop object at any of the blinking arrows.");
    EXPECT_EQ(dlg.Bubble().pos().y(), viewport->mapToGlobal(At(dlg, row)).y() + 16);
  }
  // Ends the drag so that none is left running when the dialog is destroyed.
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, At(dlg, tree.UnusedItem()));
  EXPECT_FALSE(dlg.Dragging());
}

}  // namespace
