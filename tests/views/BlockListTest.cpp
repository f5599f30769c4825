/*
 * Drives the block list, the block editor and the Block No dialog on a new document whose blocks
 * the fixture sets itself. Tests act through row selection, commands and update hints, then
 * compare the widget rows with the block container. Rows count from 0 and block numbers have gaps,
 * so row 2 starts out as block 5. Questions are recorded in prompt, which gives the answer set
 * before the call, and a ScopedDialog answers for the dialog of a given number.
 */
#include <gtest/gtest.h>

#include "support/ShellProjectFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include "app/Document.h"
#include "app/ProgramSetup.h"
#include "model/blocks/DBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Main.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "platform/Profile.h"
#include "support/ModelTestState.h"
#include "support/ProjectTestHardware.h"
#include "support/RecordingPrompt.h"
#include "support/TestProfile.h"
#include "ui/FullRowListCtrl.h"
#include "ui/CViewBlockEditor.h"
#include "views/CViewBlockList.h"
#include "ui/SmallDialogs.h"
#include <QLineEdit>
#include "editors/BlockClipboard.h"
#include "ui/DialogRegistry.h"

namespace {

// doc and blocks are plain pointers that this class does not delete; the view is owned here. A
// test that changes blocks directly must call Refresh or send a hint before it reads the rows.
class BlockList : public testsupport::ShellProjectFixture {
 protected:
  // A failed ASSERT here keeps the test body from running, yet TearDown still runs, so view may be
  // null by then.
  void SetUp() override {
    ShellProjectFixture::SetUp();
    doc = tmpl->OpenDocumentFile(nullptr, true);
    ASSERT_NE(doc, nullptr);
    blocks = dynamic_cast<DBlockContainer*>(doc->GetProject()->GetMember(DProject::kBlocks));
    ASSERT_NE(blocks, nullptr);
    // Emptied first so that row counts do not depend on what a new document starts with.
    blocks->DeleteAll();
    // The second argument asks for a graphic block, so 1 and 5 are text and 2 is graphic. Rows 0,
    // 1 and 2 then show blocks 1, 2 and 5.
    for (uint32_t n : {1u, 2u, 5u}) blocks->GetOrCreateBlock(n, n == 2);
    view = std::make_unique<CViewBlockList>(*doc);
    view->OnInitialUpdate();
  }
  void TearDown() override {
    // The view was built on *doc, so it goes before the base fixture takes down its own state.
    view.reset();
    ShellProjectFixture::TearDown();
  }
  bool Enabled(int id) { return view->Control(id)->isEnabled(); }
  // Replaces the selection: row -1 with false clears it, then the given rows are added.
  // UpdateButtons is called by hand so that the enabled states match the new selection before a
  // test reads them.
  void Select(std::initializer_list<int> rows) {
    view->List().SelectItem(-1, false);
    for (int r : rows) view->List().SelectItem(r, true);
    view->UpdateButtons();
  }

  CJVWinDoc* doc = nullptr;
  DBlockContainer* blocks = nullptr;
  std::unique_ptr<CViewBlockList> view;
};

TEST_F(BlockList, FourColumnsOneRowPerBlock) {
  QTreeWidget& list = view->List();
  ASSERT_EQ(list.columnCount(), 4);
  const char* titles[] = {"No:", "Type", "Size", "Block Name"};
  const int widths[] = {50, 75, 50, 100};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(list.headerItem()->text(i).toStdString(), titles[i]);
    EXPECT_EQ(list.columnWidth(i), widths[i]);
  }
  ASSERT_EQ(list.topLevelItemCount(), 3);
  EXPECT_EQ(list.topLevelItem(0)->text(0), "1");
  EXPECT_EQ(list.topLevelItem(0)->text(1), "Text");
  EXPECT_EQ(list.topLevelItem(1)->text(1), "Graphic");
  EXPECT_EQ(view->RowNumber(2), 5u);
  // The size is read from the block itself, so the test does not depend on how many bytes an empty
  // block takes.
  EXPECT_EQ(list.topLevelItem(2)->text(2).toStdString(), std::to_string(blocks->FindBlock(5)->GetSize()));
  // The first row is selected at the start.
  EXPECT_EQ(view->List().GetSingleSelection(), 0);
  EXPECT_EQ(view->GetPrintTitle(), "Block List");
}

TEST_F(BlockList, ButtonsFollowTheSelection) {
  Select({});
  EXPECT_FALSE(Enabled(CViewBlockList::kDelete));
  EXPECT_FALSE(Enabled(CViewBlockList::kOpen));
  Select({1});
  EXPECT_TRUE(Enabled(CViewBlockList::kDelete));
  EXPECT_FALSE(view->IsCutNotAllowed());
  Select({0, 2});
  EXPECT_TRUE(Enabled(CViewBlockList::kDelete));
  // Without the block header dialog New and Header stay off, saying so.
  EXPECT_FALSE(Enabled(CViewBlockList::kNew));
  EXPECT_FALSE(view->Control(CViewBlockList::kHeader)->toolTip().isEmpty());
}

// Rows must go from the bottom up: if row 0 went first, block 5 would move from row 2 to row 1 and
// index 2 would point past the end. The outcome shows it, with 1 and 5 gone and 2 left.
TEST_F(BlockList, DeleteAsksOnceAndDeletesFromTheLastSelectedRowUp) {
  Select({0, 2});
  prompt.answer = PromptAnswer::No;
  view->DeleteSelected(true);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Selected blocks will be deleted. Proceed?");
  EXPECT_EQ(prompt.asked[0].caption, "Delete");
  EXPECT_EQ(prompt.asked[0].defaultAnswer, PromptAnswer::No);
  EXPECT_EQ(view->List().topLevelItemCount(), 3);
  prompt.answer = PromptAnswer::Yes;
  // No leaves the selection standing, so the second call works on the same two rows. The count
  // rises from 1 to 2: one question per call, not one per block.
  view->DeleteSelected(true);
  EXPECT_EQ(prompt.asked.size(), 2u);
  EXPECT_EQ(blocks->FindBlock(1), nullptr);
  EXPECT_EQ(blocks->FindBlock(5), nullptr);
  ASSERT_NE(blocks->FindBlock(2), nullptr);
  ASSERT_EQ(view->List().topLevelItemCount(), 1);
  EXPECT_EQ(view->RowNumber(0), 2u);
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(BlockList, ASystemBlockStaysWhenDeletedWithOthers) {
  blocks->CreateSystemBlocks();
  view->Refresh();
  int system = -1;
  for (int i = 0; i < view->List().topLevelItemCount(); ++i)
    if (view->List().topLevelItem(i)->text(1) == "System") system = i;
  if (system < 0) GTEST_SKIP() << "the test terminal has no system blocks";
  // The number is kept because the row index no longer identifies the block once other rows are
  // deleted.
  const uint32_t number = view->RowNumber(system);
  Select({system});
  EXPECT_FALSE(Enabled(CViewBlockList::kDelete));
  EXPECT_TRUE(view->IsCutNotAllowed());
  // With an ordinary block in the selection Delete is enabled, and DeleteSelected has to pass over
  // the system block by itself.
  Select({0, system});
  EXPECT_TRUE(Enabled(CViewBlockList::kDelete));
  view->DeleteSelected(true);
  EXPECT_NE(blocks->FindBlock(number), nullptr);
  EXPECT_EQ(blocks->FindBlock(1), nullptr);
}

TEST_F(BlockList, RefreshesOnHints) {
  blocks->GetOrCreateBlock(7, false);
  // Hint 99 is not one the list reacts to, so it still shows 3 rows while the container already
  // holds 4 blocks. Hint 1 makes it read them again.
  view->OnUpdate(nullptr, 99, nullptr);
  EXPECT_EQ(view->List().topLevelItemCount(), 3);
  view->OnUpdate(nullptr, 1, nullptr);
  EXPECT_EQ(view->List().topLevelItemCount(), 4);
  // Hint 3 from another view: the row of that block goes.
  DBlock* b = dynamic_cast<DBlock*>(blocks->FindBlock(5));
  ASSERT_NE(b, nullptr);
  // The hint carries the address of the block's number object, not of the block. Block 5 is still
  // in the container here, so the row goes on the hint alone.
  view->OnUpdate(nullptr, 3, &b->No());
  EXPECT_EQ(view->List().topLevelItemCount(), 3);
  // The same hint with the view itself as sender. The row of block 5 is already gone, and no other
  // row may go in its place.
  view->OnUpdate(view.get(), 3, &b->No());
  EXPECT_EQ(view->List().topLevelItemCount(), 3);
}

TEST_F(BlockList, ABlockEditorLetsGoWhenItsBlockGoesOrChangesKind) {
  // The editors are given a block number and a kind but no document, so the current project has to
  // be set before OpenBlock.
  SetCurrentProject(doc->GetProject());
  CViewBlockEditor editor;
  ASSERT_TRUE(editor.OpenBlock(2, true));
  EXPECT_EQ(editor.GetBlock(), blocks->FindBlock(2));
  EXPECT_TRUE(editor.RebindBlock());
  // The same number now names a text block: the graphic editor closes.
  blocks->DeleteBlock(2);
  blocks->GetOrCreateBlock(2, false);
  EXPECT_FALSE(editor.RebindBlock());
  EXPECT_EQ(editor.GetBlock(), nullptr);
  EXPECT_TRUE(editor.CloseRequested());

  CViewBlockEditor text;
  ASSERT_TRUE(text.OpenBlock(5, false));
  DBlock* five = dynamic_cast<DBlock*>(blocks->FindBlock(5));
  text.OnUpdate(nullptr, 3, &five->No());
  EXPECT_EQ(text.GetBlock(), nullptr);
  EXPECT_TRUE(text.CloseRequested());
  // Reverse toggles the project's option.
  CViewBlockEditor one;
  ASSERT_TRUE(one.OpenBlock(1, false));
  // Read beforehand so that the check holds whichever way the option starts.
  const bool before = doc->GetProject()->Reverse().Get();
  EXPECT_TRUE(one.OnCommand(CViewBlockEditor::kReverseCommand));
  EXPECT_NE(doc->GetProject()->Reverse().Get(), before);
}

}  // namespace

namespace {

TEST_F(BlockList, TheLayoutKeepsTheButtonsRightAndTheListGrowing) {
  const QSize base = view->TemplateSize();
  view->show();
  view->resize(base);
  const QRect list = view->List().geometry();
  const QRect exit = view->Control(CViewBlockList::kExit)->geometry();
  // Growing by 100 by 40 moves Exit 100 to the right but not down, while the list keeps its top
  // left corner and takes up both amounts.
  view->resize(base + QSize(100, 40));
  EXPECT_EQ(view->Control(CViewBlockList::kExit)->geometry(), exit.translated(100, 0));
  EXPECT_EQ(view->List().geometry(), list.adjusted(0, 0, 100, 40));
  // Below the template size the layout stops shrinking, so the list has the same rectangle as at
  // the base size.
  view->resize(base - QSize(20, 20));
  EXPECT_EQ(view->List().geometry(), list);
}

TEST_F(BlockList, BlockNoProposesTheFirstFreeNumberAndAsksBeforeOverwriting) {
  blocks->DeleteAll();
  // With 0, 1 and 3 taken the first free number is 2, which the dialog must propose.
  for (uint32_t n : {0u, 1u, 3u}) blocks->GetOrCreateBlock(n, false);
  CurrentProjectScope current(doc->GetProject());
  // Opens the dialog for block 1, types a number if one is given, presses Return and hands the
  // dialog back, so a caller can check it whether it closed or stayed open. The checks inside are
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  auto run = [&](const char* typed) {
    auto dlg = std::make_unique<CDiaBlockNo>(1);
    EXPECT_TRUE(dlg->InitDialog());
    uitest::ShowActive(*dlg);
    auto* edit = FindControlAs<QLineEdit>(*dlg, CDiaBlockNo::kNewEdit);
    EXPECT_EQ(FindControlAs<QLineEdit>(*dlg, CDiaBlockNo::kCurrentEdit)->text(), "1");
    EXPECT_EQ(edit->text(), "2");
    EXPECT_EQ(edit->maxLength(), 3);
    if (typed) edit->setText(typed);
    QTest::keyClick(edit, Qt::Key_Return);
    return dlg;
  };
  auto proposed = run(nullptr);
  EXPECT_EQ(proposed->result(), QDialog::Accepted);
  EXPECT_EQ(proposed->GetNewBlock(), 2u);
  EXPECT_TRUE(prompt.asked.empty());

  // 995 fits the three characters of the field, so it is the check on Return that turns it down
  // and keeps the dialog open.
  auto beyond = run("995");
  EXPECT_TRUE(beyond->isVisible());
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Block number is not valid");

  prompt.asked.clear();
  prompt.answer = PromptAnswer::No;
  auto taken = run("3");
  EXPECT_TRUE(taken->isVisible());
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Selected block will be overwritten. Proceed?");
  EXPECT_EQ(prompt.asked[0].caption, "Warning");
  EXPECT_EQ(QApplication::focusWidget(), FindControl(*taken, CDiaBlockNo::kNewEdit));
  prompt.answer = PromptAnswer::Yes;
  // The dialog is still open with 3 in the field, so a second Return asks again and this time gets
  // Yes.
  QTest::keyClick(FindControl(*taken, CDiaBlockNo::kNewEdit), Qt::Key_Return);
  EXPECT_EQ(taken->result(), QDialog::Accepted);
  EXPECT_EQ(taken->GetNewBlock(), 3u);
}

TEST_F(BlockList, CopyAndPasteAskANewNumberForATakenOne) {
  Select({0});
  // Cleared so that the flag checked after the copy can come from the copy alone.
  doc->SetModifiedFlag(false);
  view->OnCommand(ID_EDIT_COPY);
  ASSERT_TRUE(ClipboardHasKind(17));
  EXPECT_TRUE(doc->IsModified()) << "a copy marks the document modified, as the alarm list's does";
  CommandState s;
  view->OnUpdateCommand(ID_EDIT_PASTE, s);
  EXPECT_TRUE(s.enabled);
  // Block 1 is taken: the Block No dialog gives 7; on Cancel nothing is
  // pasted over the block.
  {
    ScopedDialog blockNo(265, [](DialogRequest& r) {
      r.number = 7;
      return 1;
    });
    view->OnCommand(ID_EDIT_PASTE);
  }
  ASSERT_NE(blocks->FindBlock(7), nullptr);
  EXPECT_FALSE(dynamic_cast<DBlock*>(blocks->FindBlock(7))->IsGraphicBlock());
  const int count = blocks->GetChildCount();
  {
    // Returning 0 is Cancel, and the unchanged child count shows that no block was added.
    ScopedDialog cancel(265, [](DialogRequest&) { return 0; });
    view->OnCommand(ID_EDIT_PASTE);
  }
  EXPECT_EQ(blocks->GetChildCount(), count);
  // Cut takes the block away after copying it.
  Select({0});
  view->OnCommand(ID_EDIT_CUT);
  EXPECT_EQ(blocks->FindBlock(1), nullptr);
  EXPECT_TRUE(ClipboardHasKind(17));
}

}  // namespace

namespace {

// New... and He&ader reach the Block Header dialog: New without a block
// (the dialog makes it), Header on the one selected block; without the
// dialog in the build both stay off.
TEST_F(BlockList, NewAndHeaderOpenTheBlockHeader) {
  // Declared before the ScopedDialog, whose handler writes to it by reference, so it outlives the
  // handler.
  std::vector<DBase*> asked;
  ScopedDialog header(123, [&](DialogRequest& r) {
    asked.push_back(static_cast<DBase*>(r.object));
    return QDialog::Accepted;
  });
  // Selecting comes after the handler is in place, because Select runs UpdateButtons and the
  // buttons depend on the dialog being there.
  Select({1});
  EXPECT_TRUE(Enabled(CViewBlockList::kNew));
  EXPECT_TRUE(Enabled(CViewBlockList::kHeader));
  view->OnCommand(CViewBlockList::kNew);
  view->OnCommand(CViewBlockList::kHeader);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], nullptr);
  EXPECT_EQ(asked[1], blocks->FindBlock(2));
  // Two selected blocks have no one header.
  Select({0, 1});
  EXPECT_FALSE(Enabled(CViewBlockList::kHeader));
  {
    // An empty handler hides the outer one until the brace closes. The selection does not change,
    // so the buttons must be updated by hand.
    ScopedDialog none(123, {});
    view->UpdateButtons();
    EXPECT_FALSE(Enabled(CViewBlockList::kNew));
  }
}

}  // namespace
