// I/O change (359), VNTP Station change (534) and Confirm I/O change (342)
// on the project test terminal with the test driver: the checks of the
// addresses, a run without confirmation, the answers per change, the
// station texts, the scope without a selecting view, and that both stay
// open after a run.

#include <QTimer>

#include "dialogs/setup/IOChangeDialogs.h"
#include "model/blocks/DGraphicBlock.h"
#include "support/BlockSignals.h"
#include "tests/dialogs/setup/BlockDialogFixture.h"

namespace {

using namespace setupdialogtest;
using I = CDiaIOChange;
using V = CDiaVNTPStationChange;
using C = CDiaConfirmIOChange;

// Runs the I/O and station change dialogs against blocks whose display signals are known, then
// compares those signals with the expected list. A test first builds a project through BlocksWith,
// shows and initializes a dialog, fills its fields, and presses button 1 to run or button 2 to
// leave. Messages land in the fixture's prompt record, which tests clear before the step they
// measure. Confirmation happens in a nested modal dialog, so its answers have to be queued on a
// timer before button 1 is clicked.
class IOChangeDialogs : public BlockDialogTest {
 protected:
  // Makes a new project on every call, so a test that calls this inside its loop starts each case
  // with unchanged signals. The project check is an EXPECT because a function that returns a value
  // cannot use ASSERT.
  std::vector<DBlock*> BlocksWith(std::initializer_list<const char*> addresses) {
    EXPECT_NE(MakeProject(kTestTerminal), nullptr);
    return testsupport::AddBlocksWithDisplaySignals(Blocks(), addresses);
  }
  // A range move typed into the dialog.
  static void TypeRange(QWidget& dlg, const char* from, const char* end, const char* to) {
    // The range choice comes first because the end field 1002 is disabled until it is made.
    Click(dlg, CDiaIOChange::kRange);
    TypeSignal(dlg, 808, from);
    TypeSignal(dlg, 1002, end);
    TypeSignal(dlg, 809, to);
  }
  // The dialog shown with a range move that asks for each change.
  static void ConfirmedRange(I& dlg, const char* from, const char* end, const char* to) {
    uitest::ShowActive(dlg);
    EXPECT_TRUE(dlg.InitDialog());
    TypeRange(dlg, from, end, to);
    Click(dlg, IOChangeScope::kConfirm);
  }
  // Types into a group's edit and leaves it, as the user does.
  static void TypeSignal(QWidget& dlg, int id, const char* text) {
    Type(dlg, id, text);
    // The signal is emitted by hand because QLineEdit raises editingFinished on Return or loss of
    // focus, not on a change of its text.
    if (auto* e = Edit(dlg, id)) emit e->editingFinished();
  }
  // Answers the confirm dialog's questions with the buttons given, in order.
  void AnswerConfirm(std::vector<int> buttons, std::vector<std::string>* shown) {
    // Call this before the click that starts the run: that click blocks in the modal dialog, and
    // the zero timer fires inside its event loop. The buttons are copied into the lambda, but
    // shown is a bare pointer and must outlive the run.
    QTimer::singleShot(0, [buttons, shown] {
      auto* dlg = dynamic_cast<C*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      for (int id : buttons) {
        // One confirm dialog serves successive changes, so the loop keeps clicking the same object
        // and stops once it has closed. The rows are read before the click, since the click moves
        // on to the next change.
        if (!dlg->isVisible()) break;
        if (shown) shown->push_back(ToAnsi(Edit(*dlg, C::kFromAddress)->text()) + "->" +
                                    ToAnsi(Edit(*dlg, C::kToAddress)->text()));
        Click(*dlg, id);
      }
    });
  }
};

TEST_F(IOChangeDialogs, TheAddressChecksRefuseWithTheirMessages) {
  const auto blocks = BlocksWith({"D10"});
  struct Case {
    const char* from;
    const char* to;
    const char* message;
  };
  const Case cases[] = {
      // Every refusal says why.
      {"", "", "Field must not be blank"},
      // Bit against word: more than the lowest bit of the datatype flag.
      {"D10", "M20", "The new I/O must be of the type of the I/O it replaces (bit or word)"},
      // No such address: the group's own text.
      {"D10", "D10000", "Invalid address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + c.to);
    // Cleared per case, so a message from the previous case cannot satisfy the check below.
    prompt.asked.clear();
    I dlg;
    uitest::ShowActive(dlg);
    ASSERT_TRUE(dlg.InitDialog());
    TypeSignal(dlg, 808, c.from);
    TypeSignal(dlg, 809, c.to);
    Click(dlg, 1);
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_FALSE(Asked().empty());
    if (c.message) { EXPECT_EQ(Asked().back(), c.message); }
    // Looks through all messages, not just the last, so a run that reported completion before the
    // refusal would also fail.
    for (const std::string& text : Asked()) EXPECT_NE(text, C::kDone);
    EXPECT_EQ(testsupport::DisplaySignals(blocks), (std::vector<std::string>{"D10"}));
    Click(dlg, 2);
  }
}

// A range the dialog refuses names its reason, and the focus goes to the
// field to change.
TEST_F(IOChangeDialogs, TheRangeChecksRefuseWithTheirReasons) {
  const auto blocks = BlocksWith({"D10"});
  struct Case {
    const char* from;
    const char* end;
    const char* to;
    const char* message;
    int focus;
  };
  // In the last case the range spans 10 addresses past its start, so D9990 would end at D10000,
  // one beyond D9999. The focus then belongs on the target field 809.
  const Case cases[] = {
      {"D10", "", "D100", "Field must not be blank", 1002},
      {"D12", "D10", "D100", "The start I/O lies after the end I/O", 808},
      {"D10", "D20", "", "Field must not be blank", 809},
      {"D10", "D20", "D9990", "End IO exceeds upper bound", 809},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + ".." + c.end + " -> " + c.to);
    prompt.asked.clear();
    I dlg;
    uitest::ShowActive(dlg);
    ASSERT_TRUE(dlg.InitDialog());
    TypeRange(dlg, c.from, c.end, c.to);
    Click(dlg, 1);
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_FALSE(Asked().empty());
    EXPECT_EQ(Asked().back(), c.message);
    // The application has a focus widget only while one of its windows is active, which is why the
    // dialog is shown active first.
    EXPECT_EQ(QApplication::focusWidget(), Edit(dlg, c.focus));
    EXPECT_EQ(testsupport::DisplaySignals(blocks), (std::vector<std::string>{"D10"}));
    Click(dlg, 2);
  }
}

TEST_F(IOChangeDialogs, ARangeWithoutConfirmRewritesAllAndStaysOpen) {
  // D10 to D12 moves by 90, so D11I3L becomes D101I3L with its index and type suffix kept. D13
  // lies just past the end and M5 is on another device, so both stay.
  const auto blocks = BlocksWith({"D10", "D11I3L", "D12", "D13", "M5"});
  I dlg;
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_FALSE(Enabled(dlg, 1002));
  TypeRange(dlg, "D10", "D12", "D100");
  EXPECT_TRUE(Enabled(dlg, 1002));
  EXPECT_EQ(FindControl(dlg, I::kFromLabel)->property("text").toString(), "Start I/O:");
  prompt.asked.clear();
  Click(dlg, 1);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(Asked(), (std::vector<std::string>{C::kDone}));
  EXPECT_EQ(testsupport::DisplaySignals(blocks), (std::vector<std::string>{"D100", "D101I3L", "D102", "D13", "M5"}));
  // E&xit asks nothing.
  prompt.asked.clear();
  Click(dlg, 2);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(IOChangeDialogs, EachChangeIsAskedAndNoKeepsTheShownOne) {
  const auto blocks = BlocksWith({"M1", "M2", "M3"});
  I dlg;
  ConfirmedRange(dlg, "M1", "M3", "M11");
  std::vector<std::string> shown;
  AnswerConfirm({C::kYes, C::kNo, C::kYes}, &shown);
  Click(dlg, 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"M1->M11", "M2->M12", "M3->M13"}));
  // A refused change does not shift the later ones: M3 still goes to M13, its own offset of 10,
  // although M12 was left unused.
  EXPECT_EQ(testsupport::DisplaySignals(blocks), (std::vector<std::string>{"M11", "M2", "M13"}));
  EXPECT_EQ(Asked().back(), C::kDone);
  Click(dlg, 2);
}

TEST_F(IOChangeDialogs, SelectedObjectsWithoutASelectingView) {
  // D10 does exist in a block, so the message below comes from the selection scope and not from a
  // missing address.
  BlocksWith({"D10"});
  I dlg;
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  Click(dlg, IOChangeScope::kSelectedRadio);
  TypeSignal(dlg, 808, "D10");
  TypeSignal(dlg, 809, "D20");
  prompt.asked.clear();
  Click(dlg, 1);
  ASSERT_EQ(Asked().size(), 1u);
  EXPECT_EQ(Asked()[0], "No references found.");
  EXPECT_EQ(prompt.asked[0].caption, "I/O change");
  Click(dlg, 2);
}

TEST_F(IOChangeDialogs, TheStationChangeReadsItsTextsAndTouchesOnlyItsStation) {
  struct Case {
    const char* from;
    const char* to;
    const char* message;
    std::vector<std::string> after;
  };
  // Leading digits are enough for a station ("3abc" reads as 3) and "none" matches in any case.
  // Moving from None to 5 touches the signal without a prefix, D12, and leaves stations 3 and 4
  // alone.
  const Case cases[] = {
      {"3", "none", "Done.", {"D10", "4>D11", "D12"}},
      {"3abc", "NONE", "Done.", {"D10", "4>D11", "D12"}},
      {"None", "5", "Done.", {"3>D10", "4>D11", "5>D12"}},
      {"x", "5", "Invalid station", {"3>D10", "4>D11", "D12"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    const auto blocks = BlocksWith({"3>D10", "4>D11", "D12"});
    V dlg;
    uitest::ShowActive(dlg);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(Combo(dlg, V::kFrom)->itemText(0), "None");
    Combo(dlg, V::kFrom)->setEditText(c.from);
    Combo(dlg, V::kTo)->setEditText(c.to);
    prompt.asked.clear();
    Click(dlg, 1);
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_EQ(Asked()[0], c.message);
    EXPECT_EQ(testsupport::DisplaySignals(blocks), c.after);
    Click(dlg, 2);
    EXPECT_FALSE(dlg.isVisible());
  }
}

TEST_F(IOChangeDialogs, AConfirmedStationChangeShowsOnlyItsStation) {
  const auto blocks = BlocksWith({"3>D10", "4>D11", "3>D12"});
  V dlg;
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  Combo(dlg, V::kFrom)->setEditText("3");
  Combo(dlg, V::kTo)->setEditText("6");
  Click(dlg, IOChangeScope::kConfirm);
  std::vector<std::string> shown;
  // Two answers for three blocks: 4>D11 must not come up, or its question would be left without an
  // answer.
  AnswerConfirm({C::kYes, C::kYes}, &shown);
  Click(dlg, 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"3>D10->6>D10", "3>D12->6>D12"}));
  EXPECT_EQ(testsupport::DisplaySignals(blocks), (std::vector<std::string>{"6>D10", "4>D11", "6>D12"}));
  Click(dlg, 2);
}

// Each shown change: the owner, both rows split into address, index and
// data type; "Yes to all" makes the rest at once, Cancel stops with what
// was made.
TEST_F(IOChangeDialogs, TheConfirmRowsAndTheirAnswersToAllOrCancel) {
  struct Case {
    int button;  // the second answer
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {C::kYesToAll, {"D100", "D101I3L", "D102"}},
      {2, {"D100", "D11I3L", "D12"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const auto blocks = BlocksWith({"D10", "D11I3L", "D12"});
    I dlg;
    ConfirmedRange(dlg, "D10", "D12", "D100");
    std::vector<std::string> rows;
    // Capturing by reference is fine here because the timer fires during the click on button 1
    // below, while rows and the case are still in scope.
    QTimer::singleShot(0, [&] {
      auto* confirm = dynamic_cast<C*>(QApplication::activeModalWidget());
      ASSERT_NE(confirm, nullptr);
      // Accepts D10 to D100, so the rows read next belong to the second change, D11I3L to D101I3L.
      Click(*confirm, C::kYes);
      for (int id : {C::kOwner, C::kFromAddress, C::kFromIndex, C::kFromType, C::kToAddress, C::kToIndex, C::kToType})
        rows.push_back(ToAnsi(Edit(*confirm, id)->text()));
      Click(*confirm, c.button);
    });
    prompt.asked.clear();
    Click(dlg, 1);
    EXPECT_EQ(rows, (std::vector<std::string>{"Graphic block 1", "D11", "I3", "Signed 32-bit", "D101", "I3", "Signed 32-bit"}));
    EXPECT_EQ(testsupport::DisplaySignals(blocks), c.after);
    // Cancelling ends the run without the completion message, even though the first change stays
    // made.
    EXPECT_EQ(Asked(), c.button == 2 ? std::vector<std::string>{} : std::vector<std::string>{C::kDone});
    Click(dlg, 2);
  }
}

}  // namespace
