// The function key view driven through its widgets: the rows of the
// terminal's ranges, the row texts, Update (storing, removing, the next
// row), the discard question, the other-function choices, Clear.

#include "views/DocumentViewFixture.h"

#include <algorithm>

#include "model/blocks/DBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Key.h"
#include "model/contents/KeyContainer.h"
#include "platform/StringTable.h"
#include "ui/FullRowListCtrl.h"
#include "views/CViewFKey.h"
#include "views/PendingSelections.h"

namespace listviewtest {
namespace {

using E = FunctionKeyEditor;

// A test calls Open, stores the keys it needs, then calls Show. The view is owned here and is
// built on the document that Open made.
class FunctionKeyView : public ListViewTest {
 protected:
  // Does not build the view, so that a test can fill the container before the rows are first read.
  void Open(int terminalType) {
    OpenDocument(terminalType);
    keys = dynamic_cast<DKeyContainer*>(project->GetMember(DProject::kKeys));
    ASSERT_NE(keys, nullptr);
  }
  // The modified flag and the recorded hints are cleared last, so whatever a test finds there came
  // after the view was opened.
  void Show() {
    view = std::make_unique<CViewFKey>(*doc);
    view->OnInitialUpdate();
    uitest::ShowActive(*view);
    doc->SetModifiedFlag(false);
    recorder->hints.clear();
  }
  void TearDown() override {
    // The view goes first because the base class then deletes the frame and closes down the
    // document under it.
    view.reset();
    ListViewTest::TearDown();
  }
  // Fills a local key, hands it to SetKey and returns the key the container then finds under that
  // number, so changes through the pointer reach the stored key. The one value goes into both the
  // event value and the block number, and the key's type decides which of them the row shows.
  DKey* Store(uint32_t number, int type, const char* io = "", int event = 1, int value = 0) {
    DKey key(number);
    key.Type().SetValue(type);
    key.IO().FromString(io);
    key.IOEventType().SetValue(event);
    key.EventValue().Set(value);
    key.BlockNo().Set(static_cast<uint32_t>(value));
    keys->SetKey(number, key);
    return keys->FindKey(number);
  }
  FullRowListCtrl& List() { return view->Editor().List(); }
  std::vector<std::string> Row(int row) {
    std::vector<std::string> texts;
    for (int c = 0; c < 4; ++c) texts.push_back(List().topLevelItem(row)->text(c).toStdString());
    return texts;
  }

  DKeyContainer* keys = nullptr;
  std::unique_ptr<CViewFKey> view;
};

// Each range is a first number and a count: {100, 128} gives F100 to F227, and with F1 to F19
// before it the list has 147 rows.
TEST_F(FunctionKeyView, RowsFollowTheTerminalsRanges) {
  struct Case {
    int type;
    std::vector<std::pair<int, int>> ranges;
  } cases[] = {{kR700V4, {{1, 16}}}, {kQOV90, {{1, 19}, {100, 128}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Open(c.type);
    Show();
    std::vector<std::string> expected;
    for (auto [first, count] : c.ranges)
      for (int n = first; n < first + count; ++n) expected.push_back("F" + std::to_string(n));
    EXPECT_EQ(Column(List(), 0), expected);
    // Columns of the unit (list width - 20) / 5.
    const int a = view->Editor().Unit();
    // With a list 520 wide the unit is (520 - 20) / 5 = 100, and column 1 is 200 wide.
    EXPECT_EQ(a, (List().width() - 20) / 5);
    EXPECT_EQ(List().columnWidth(1), 2 * a);
    EXPECT_EQ(List().headerItem()->text(3), "Name");
    // The next pass opens another document, so this one is taken down here in the order TearDown
    // uses. frame is set to null so that it is not deleted twice.
    view.reset();
    delete frame;
    frame = nullptr;
    tmpl->CloseAllDocumentsWithoutAsking();
  }
}

TEST_F(FunctionKeyView, RowTextsOfTheFunctions) {
  Open(kR700V4);
  auto* blocks = dynamic_cast<DBlockContainer*>(project->GetMember(DProject::kBlocks));
  ASSERT_NE(blocks, nullptr);
  DBase* target = blocks->GetOrCreateBlock(7, false);
  ASSERT_NE(target, nullptr);
  // Block 7 exists and has a name, block 99 does not, so the two jump keys below show a name and
  // the missing block text.
  dynamic_cast<DBlock*>(target)->Name().FromString("Pumps");
  Store(1, 1, "D100", 5, 3);
  Store(2, 1, "M12", 2);
  Store(3, 11, "", 1, 7);
  Store(4, 11, "", 1, 99);
  // Store does not set Value(), which is where this type keeps its number, so 25 is set through
  // the returned pointer.
  Store(5, 9, "", 1, 0)->Value().Set(25);
  Store(6, 6);
  Show();
  EXPECT_EQ(Row(0), (std::vector<std::string>{"F1", "I/O Grouped: 3", "D100", ""}));
  EXPECT_EQ(Row(1), (std::vector<std::string>{"F2", "I/O Toggle", "M12", ""}));
  EXPECT_EQ(Row(2), (std::vector<std::string>{"F3", "Jump to specified block", "7", "Pumps"}));
  EXPECT_EQ(Row(3), (std::vector<std::string>{"F4", "Jump to specified block", "99", "*** MISSING BLOCK ***"}));
  EXPECT_EQ(Row(4)[2], "25");
  EXPECT_EQ(Row(5), (std::vector<std::string>{"F6", "Show alarm list", "", ""}));
  // Nothing is stored for F8, so its row shows the key name alone.
  EXPECT_EQ(Row(7), (std::vector<std::string>{"F8", "", "", ""}));
  EXPECT_EQ(KeyListText(*keys->FindKey(3)), "F3\tJump to specified block\t7\tPumps");
}

TEST_F(FunctionKeyView, UpdateOfAnIOKeyWithoutAddressRemovesItAndTheLastRowGoesToTheFirst) {
  Open(kR700V4);
  // F16 is the last of the 16 keys and sits in row 15, so the step to the next row has to wrap
  // round to row 0.
  Store(16, 1, "M12");
  Show();
  ClickListRow(List(), 15);
  EXPECT_EQ(Edit(*view, E::kSignal)->text(), "M12");
  Type(*view, E::kSignal, "");
  Click(*view, E::kUpdate);
  EXPECT_EQ(keys->FindKey(16), nullptr);
  EXPECT_EQ(Row(15), (std::vector<std::string>{"F16", "", "", ""}));
  EXPECT_EQ(List().GetFirstSelected(), 0);
  const std::vector<int> hints = Hints();
  // Hint 24 is also what Clear sends: emptying the signal counts as deleting the key.
  EXPECT_NE(std::count(hints.begin(), hints.end(), 24), 0);
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(FunctionKeyView, UpdateStoresTheEditorAndSendsAddedOrChanged) {
  Open(kR700V4);
  Show();
  ClickListRow(List(), 2);
  Click(*view, E::kOtherRadio);
  Choose(*view, E::kOther, "Logout");
  Click(*view, E::kUpdate);
  ASSERT_NE(keys->FindKey(3), nullptr);
  EXPECT_EQ(keys->FindKey(3)->Type().GetValue(), 14);
  EXPECT_EQ(Row(2)[1], "Logout");
  EXPECT_EQ(List().GetFirstSelected(), 3);
  // The first Update moved the selection on to row 3, so row 2 has to be clicked again to change
  // the same key.
  ClickListRow(List(), 2);
  Click(*view, E::kOtherRadio);
  Choose(*view, E::kOther, "Show alarm list");
  Click(*view, E::kUpdate);
  EXPECT_EQ(keys->FindKey(3)->Type().GetValue(), 6);
  // Storing a key where there was none sends 23, and storing over an existing one sends 25.
  EXPECT_EQ(Hints(), (std::vector<int>{23, 25}));
  EXPECT_EQ(recorder->hints[0].sender, view.get());
}

TEST_F(FunctionKeyView, NoToTheDiscardQuestionKeepsTheRowAndTheEdits) {
  Open(kR700V4);
  Store(2, 1, "D100");
  Show();
  ClickListRow(List(), 1);
  Type(*view, E::kSignal, "D200");
  ASSERT_TRUE(view->IsModified());
  // Set before the click, because the click on another row is what raises the question.
  prompt.answer = PromptAnswer::No;
  ClickListRow(List(), 4);
  ASSERT_FALSE(prompt.asked.empty());
  EXPECT_EQ(prompt.asked.back().text, LoadString(14000));
  // The list goes back to the row being edited, the field keeps D200, and the stored key still has
  // D100.
  EXPECT_EQ(List().GetFirstSelected(), 1);
  EXPECT_EQ(Edit(*view, E::kSignal)->text(), "D200");
  EXPECT_EQ(keys->FindKey(2)->IO().ToString(), "D100");
}

TEST_F(FunctionKeyView, OtherFunctionsLeaveOutTheOwnRadiosAndWhatTheModelRefuses) {
  for (int type : {kR700V4, kQOV90}) {
    SCOPED_TRACE(type);
    Open(type);
    Show();
    QComboBox* other = Combo(*view, E::kOther);
    std::vector<std::string> offered;
    for (int i = 0; i < other->count(); ++i) offered.push_back(other->itemText(i).toStdString());
    for (const char* own : {"I/O", "Jump to specified block", "Set digital obj/Increment analog obj",
                            "Reset digital obj/Decrement analog obj", "Set digital object momentarily to 1",
                            "Set analog object to value"})
      EXPECT_EQ(std::count(offered.begin(), offered.end(), own), 0) << own;
    // A scratch key that is not put into the container; it is there to ask its type field whether
    // an offered text is valid.
    DKey probe(1);
    for (const std::string& text : offered) EXPECT_TRUE(probe.Type().IsValidText(text)) << text;
    // The loops above would pass on an empty list too, so this makes sure something was offered.
    EXPECT_FALSE(offered.empty());
    view.reset();
    delete frame;
    frame = nullptr;
    tmpl->CloseAllDocumentsWithoutAsking();
  }
}

TEST_F(FunctionKeyView, ClearAsksAndDeletesTheKey) {
  Open(kR700V4);
  Store(3, 1, "M12");
  Show();
  ClickListRow(List(), 2);
  // The serialised container is compared after No, which catches a change in any stored key and
  // not just in F3.
  const std::vector<uint8_t> before = Bytes(DProject::kKeys);
  prompt.answer = PromptAnswer::No;
  Click(*view, E::kClear);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Selected function key will be deleted. Proceed?");
  EXPECT_EQ(prompt.asked[0].caption, "Delete");
  EXPECT_EQ(prompt.asked[0].defaultAnswer, PromptAnswer::No);
  EXPECT_EQ(Bytes(DProject::kKeys), before);
  EXPECT_FALSE(doc->IsModified());
  prompt.answer = PromptAnswer::Yes;
  Click(*view, E::kClear);
  EXPECT_EQ(keys->FindKey(3), nullptr);
  EXPECT_EQ(Row(2)[1], "");
  EXPECT_EQ(List().GetFirstSelected(), 3);
  // A single hint for both clicks: the refused Clear sends none, the confirmed one sends 24.
  EXPECT_EQ(Hints(), (std::vector<int>{24}));
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(FunctionKeyView, OpensOnThePendingRowAndSelectsAKeyOnHint12) {
  Open(kQOV90);
  DKey* key = Store(101, 6);
  // The pending value is the key number less one, not a row index: 99 stands for F100, which is
  // row 19 after F1 to F19.
  SetPendingRow(kViewFunctionKeys, 100 - 1);
  Show();
  EXPECT_EQ(List().currentItem()->text(0), "F100");
  // Opening the view uses the pending row up, so a later view does not start on it again.
  EXPECT_EQ(PeekPendingRow(kViewFunctionKeys), 0);
  view->OnUpdate(nullptr, 12, key);
  EXPECT_EQ(List().topLevelItem(List().GetFirstSelected())->text(0), "F101");
  // Type 6 has no radio of its own, so the editor shows it under the other functions.
  EXPECT_TRUE(Button(*view, E::kOtherRadio)->isChecked());
}

// A typed block number or value is kept as typed, but not one above the
// 16 bits both project files keep: Update refuses it ("Value is too large")
// with the field focused and stores nothing.
TEST_F(FunctionKeyView, UpdateRefusesANumberTheFilesCannotHold) {
  const struct {
    int radio;
    int edit;
  } fields[] = {{E::kJumpRadio, E::kBlockNumber}, {E::kIncRadio, E::kIncValue}, {E::kSetRadio, E::kSetValue}};
  // Types into the edit, or into the edit of the block number's combo box.
  auto type = [&](int id, const char* text) {
    QLineEdit* e = Edit(*view, id);
    // The block number is a combo box, for which Edit gives null, so the typing goes to the line
    // edit inside it.
    if (!e)
      if (auto* c = FindControlAs<QComboBox>(*view, id)) e = c->lineEdit();
    ASSERT_NE(e, nullptr) << id;
    e->setFocus();
    e->selectAll();
    e->del();
    QTest::keyClicks(e, text);
  };
  for (const auto& f : fields) {
    SCOPED_TRACE(f.edit);
    Open(kR700V4);
    Show();
    ClickListRow(List(), 2);
    Click(*view, f.radio);
    ASSERT_TRUE(Enabled(*view, f.edit));
    type(f.edit, "99999");
    ASSERT_EQ(Text(*view, f.edit), "99999");
    // Emptied so that the question found afterwards comes from this Update.
    prompt.asked.clear();
    Click(*view, E::kUpdate);
    ASSERT_FALSE(prompt.asked.empty());
    EXPECT_EQ(prompt.asked.back().text, "Value is too large");
    EXPECT_EQ(keys->FindKey(3), nullptr);
    QWidget* field = FindControl(*view, f.edit);
    // For the combo box the focus may be on its inner line edit, so a child of the field counts as
    // well.
    EXPECT_TRUE(QApplication::focusWidget() == field || field->isAncestorOf(QApplication::focusWidget()));
    // The largest number the files keep is stored.
    type(f.edit, "65535");
    Click(*view, E::kUpdate);
    ASSERT_NE(keys->FindKey(3), nullptr);
    DKey& key = *keys->FindKey(3);
    // A jump key keeps its number in BlockNo(), the other two in Value(). 65535 is the largest
    // number that fits in 16 bits, and it must come back unchanged.
    EXPECT_EQ(f.edit == E::kBlockNumber ? key.BlockNo().Get() : key.Value().Get(), 65535u);
    view.reset();
  }
}

TEST_F(FunctionKeyView, EnableRulesFollowTheRadiosAndTheSelection) {
  Open(kR700V4);
  Show();
  ClickListRow(List(), 0);
  // The chosen radio decides which fields are open: with Jump the block number is enabled, while
  // the signal and the other-function list are not.
  Click(*view, E::kJumpRadio);
  EXPECT_TRUE(Enabled(*view, E::kBlockNumber));
  EXPECT_FALSE(Enabled(*view, E::kSignal));
  EXPECT_FALSE(Enabled(*view, E::kOther));
  EXPECT_FALSE(Button(*view, E::kKeyField)->isVisible());
  List().SelectItem(-1, false);
  // The selection was cleared from code, so the editor is brought into line by hand before the
  // controls are checked. With no row there is no key to work on, and even the radios are off.
  view->Editor().Synchronise();
  for (int id : {E::kUpdate, E::kClear, E::kTextStrip, E::kIORadio, E::kJumpRadio}) EXPECT_FALSE(Enabled(*view, id)) << id;
}

}  // namespace
}  // namespace listviewtest
