// The local function keys dialog and the key choice question driven
// through their widgets: the rows of the local range, the key field
// column, Update into the block's own keys, Exit's question, the kept
// placement, and the question's caption and default.

#include "views/DocumentViewFixture.h"

#include <QPushButton>

#include "model/blocks/DBlock.h"
#include "model/blocks/DKeyField.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Key.h"
#include "model/contents/KeyContainer.h"
#include "ui/DialogRegistry.h"
#include "ui/FullRowListCtrl.h"
#include "views/CDiaLocalFunctionkeys.h"

namespace listviewtest {
namespace {

using E = FunctionKeyEditor;
// Operates the local function keys dialog of block 4 through its widgets, then checks the block's
// keys, the hints sent to the document's views and the stored window placement. Open must come
// first, as it makes the document and the block; Show then builds the dialog on that block. The
// two terminal types give the two starting points: 16 has eight local keys, 31 has none. The last
// test stands apart and covers the small dialog that asks which kind of key to edit.
constexpr int kR300V4 = 16;
constexpr int kR910V4 = 31;

class LocalFunctionKeys : public ListViewTest {
 protected:
  void Open(int type) {
    OpenDocument(type);
    // A failed ASSERT in this helper returns from Open alone, not from the test that called it.
    auto* blocks = dynamic_cast<DBlockContainer*>(project->GetMember(DProject::kBlocks));
    ASSERT_NE(blocks, nullptr);
    block = dynamic_cast<DBlock*>(blocks->GetOrCreateBlock(4, false));
    ASSERT_NE(block, nullptr);
  }
  std::unique_ptr<CDiaLocalFunctionkeys> Show(int rowToSelect = 0) {
    // The row is handed over through a static setter, so it is set before the constructor runs,
    // and on every call, so that no earlier test's row carries over.
    CDiaLocalFunctionkeys::SetRowToSelect(rowToSelect);
    auto dlg = std::make_unique<CDiaLocalFunctionkeys>(*block, doc);
    EXPECT_TRUE(dlg->InitDialog());
    uitest::ShowActive(*dlg);
    // Drops the hints sent while opening; what Hints() reports later comes from the test's own
    // actions.
    recorder->hints.clear();
    return dlg;
  }
  // The row's key made a signal key and stored with Update.
  void StoreSignalKey(CDiaLocalFunctionkeys& dlg, int row, const char* signal) {
    // Rows count from 0 and keys from 1, so row 1 stores key 2.
    ClickListRow(dlg.Editor().List(), row);
    Click(dlg, E::kIORadio);
    Type(dlg, E::kSignal, signal);
    Click(dlg, E::kUpdate);
  }
  DBlock* block = nullptr;
};

TEST_F(LocalFunctionKeys, AnEmptyLocalRangeGivesNoRowsAndNoEditing) {
  Open(kR910V4);
  auto dlg = Show();
  EXPECT_EQ(dlg->Editor().List().topLevelItemCount(), 0);
  // With no row to work on, the buttons and the text strip field must be disabled.
  for (int id : {E::kUpdate, E::kClear, E::kTextStrip}) EXPECT_FALSE(Enabled(*dlg, id)) << id;
  EXPECT_EQ(dlg->windowTitle(), "Local function keys");
}

TEST_F(LocalFunctionKeys, KeyFieldColumnShowsTheTextsOfTheKeyFieldRangeOnly) {
  Open(kR300V4);
  // Label 1 of the key field belongs to row 2, key F3, where upper and lower text are joined by a
  // blank as "Up Low". Rows 0 and 7 have no label and stay empty.
  block->GetKeyField()->Upper(1).FromString("Up");
  block->GetKeyField()->Lower(1).FromString("Low");
  auto dlg = Show(2);
  QTreeWidget& list = dlg->Editor().List();
  ASSERT_TRUE(dlg->HasKeyFieldColumn());
  EXPECT_EQ(list.headerItem()->text(4), "Key field");
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8"}));
  EXPECT_EQ(list.topLevelItem(2)->text(4), "Up Low");
  EXPECT_EQ(list.topLevelItem(0)->text(4), "");
  EXPECT_EQ(list.topLevelItem(7)->text(4), "");
  // The row of key 3 was asked for.
  EXPECT_EQ(dlg->Editor().List().GetFirstSelected(), 2);
  EXPECT_TRUE(Button(*dlg, E::kKeyField)->isVisible());
  EXPECT_TRUE(Enabled(*dlg, E::kKeyField));
}

TEST_F(LocalFunctionKeys, UpdateStoresIntoTheBlocksKeysAndExitAsksAfterAnUnstoredEdit) {
  Open(kR300V4);
  auto dlg = Show();
  StoreSignalKey(*dlg, 1, "M12");
  ASSERT_NE(block->GetKeys()->FindKey(2), nullptr);
  EXPECT_EQ(block->GetKeys()->FindKey(2)->IO().ToString(), "M12");
  // The project's own keys are not touched.
  EXPECT_EQ(dynamic_cast<DKeyContainer*>(project->GetMember(DProject::kKeys))->GetChildCount(), 0);
  // One Update sends exactly one hint, 23.
  EXPECT_EQ(Hints(), (std::vector<int>{23}));
  EXPECT_TRUE(doc->IsModified());

  ClickListRow(dlg->Editor().List(), 3);
  Click(*dlg, E::kIORadio);
  Type(*dlg, E::kSignal, "M13");
  // Forgets earlier questions, so the count below is Exit's alone.
  prompt.asked.clear();
  prompt.answer = PromptAnswer::No;
  Click(*dlg, E::kExit);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_TRUE(dlg->isVisible());
  // Yes closes the dialog and discards the edit, so M13 never reaches key 4.
  prompt.answer = PromptAnswer::Yes;
  Click(*dlg, E::kExit);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(block->GetKeys()->FindKey(4), nullptr);
}

TEST_F(LocalFunctionKeys, ClosingKeepsPlaceAndColumnsAndTellsTheBlocksEditors) {
  Open(kR300V4);
  // Removes a placement left by an earlier run, so that the value read below was written by this
  // dialog.
  Profile::App().DeleteProfileKey("Position", "LocalFunctionKey");
  {
    // The inner scope destroys the first dialog before the second one opens and reads the stored
    // values.
    auto dlg = Show();
    dlg->setGeometry(40, 30, 760, 620);
    dlg->Editor().List().setColumnWidth(1, 123);
    Click(*dlg, E::kExit);
    // The stored order is top, left, bottom, right, with the last two exclusive. QRect's bottom()
    // and right() are the last pixels inside, hence the + 1: at 40, 30 with 760 by 620 that is
    // "30,40,650,800".
    const QRect r = dlg->geometry();
    EXPECT_EQ(Profile::App().GetProfileString("Position", "LocalFunctionKey", ""),
              std::to_string(r.top()) + "," + std::to_string(r.left()) + "," + std::to_string(r.bottom() + 1) + "," +
                  std::to_string(r.right() + 1));
    // The commas on both sides make sure 123 is a whole entry of the column widths and not part of
    // a longer number.
    EXPECT_NE(Profile::App().GetProfileString("Position", "LocalFunctionKey_ListCtrl", "").find(",123,"),
              std::string::npos);
    // Closing sends hint 2 with the block's number, 4, as its object.
    ASSERT_EQ(Hints(), (std::vector<int>{2}));
    EXPECT_EQ(static_cast<const UIntProperty*>(recorder->hints[0].object)->Get(), 4u);
  }
  auto again = Show();
  EXPECT_EQ(again->geometry().size(), QSize(760, 620));
  EXPECT_EQ(again->Editor().List().columnWidth(1), 123);
}

TEST_F(LocalFunctionKeys, UpdateClearAndTheKeyFieldLeaveTheBlocksSizeAFreshCountGives) {
  Open(kR300V4);
  auto* blocks = dynamic_cast<DBlockContainer*>(project->GetMember(DProject::kBlocks));
  // Starts from freshly counted sizes, so a later difference comes from the step under test.
  project->RecomputeSize();
  // The block, its key field and the blocks' total.
  auto sizes = [&] {
    return std::to_string(block->GetSize()) + " " + std::to_string(block->GetKeyField()->GetSize()) + " " +
           std::to_string(blocks->GetSize());
  };
  auto expectFresh = [&](const char* step) {
    // The stored sizes must be read before RecomputeSize overwrites them. If a step changed a key
    // or label without adjusting a size, the two strings differ. The recount also gives the next
    // step a correct start.
    const std::string stored = sizes();
    project->RecomputeSize();
    EXPECT_EQ(stored, sizes()) << step;
  };
  // Takes the place of the key field dialog: it writes "RUN" into the field it is handed and
  // accepts, so the label changes during the click on kKeyField. It must live until that click.
  ScopedDialog keyfield(CDiaLocalFunctionkeys::kKeyfieldDialog, [](DialogRequest& r) {
    static_cast<DKeyField*>(static_cast<DBase*>(r.object))->Lower(1).FromString("RUN");
    return static_cast<int>(QDialog::Accepted);
  });
  auto dlg = Show();
  StoreSignalKey(*dlg, 1, "M12");
  ASSERT_NE(block->GetKeys()->FindKey(2), nullptr);
  expectFresh("a key stored");
  // Row 2 lies within the key field, and there the key field button is enabled.
  ClickListRow(dlg->Editor().List(), 2);
  Click(*dlg, E::kKeyField);
  ASSERT_EQ(block->GetKeyField()->Lower(1).Get(), "RUN");
  expectFresh("the key field's label");
  // Goes back to the row whose key was stored first, since Clear works on the selected row.
  ClickListRow(dlg->Editor().List(), 1);
  prompt.answer = PromptAnswer::Yes;
  Click(*dlg, E::kClear);
  ASSERT_EQ(block->GetKeys()->FindKey(2), nullptr);
  expectFresh("the key cleared");
}

TEST(KeyChoiceQuestion, CaptionAndDefaultFollowWhatIsAllowed) {
  // There is no fixture here, and Qt widgets need an application object before they are created.
  uitest::EnsureApplication();
  const struct {
    bool local, strip;
    const char* caption;
    int preferred;
  } cases[] = {
      {true, false, "Edit global or local function key?", CDiaEditTextstripOrFunctionKey::kLocal},
      {true, true, "Edit textstrip or function key?", CDiaEditTextstripOrFunctionKey::kLocal},
      {false, true, "Edit textstrip or function key?", CDiaEditTextstripOrFunctionKey::kGlobal},
  };
  for (const auto& c : cases) {
    CDiaEditTextstripOrFunctionKey dlg;
    dlg.localAllowed = c.local;
    dlg.textStripAllowed = c.strip;
    // Caption, enabled buttons and default follow from the two flags, so they are set before
    // Prepare. Local is the default wherever it is allowed, even beside the text strip; with local
    // false the default is global.
    dlg.Prepare();
    EXPECT_EQ(dlg.windowTitle().toStdString(), c.caption);
    EXPECT_TRUE(FindControlAs<QPushButton>(dlg, c.preferred)->isDefault());
    EXPECT_EQ(FindControl(dlg, CDiaEditTextstripOrFunctionKey::kTextStrip)->isEnabled(), c.strip);
    EXPECT_EQ(FindControl(dlg, CDiaEditTextstripOrFunctionKey::kLocal)->isEnabled(), c.local);
    // Pressing the default button must accept the dialog and set that button's flag alone.
    FindControlAs<QPushButton>(dlg, c.preferred)->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.localChosen, c.preferred == CDiaEditTextstripOrFunctionKey::kLocal);
    EXPECT_EQ(dlg.globalChosen, c.preferred == CDiaEditTextstripOrFunctionKey::kGlobal);
    EXPECT_FALSE(dlg.textStripChosen);
  }
}

}  // namespace
}  // namespace listviewtest
