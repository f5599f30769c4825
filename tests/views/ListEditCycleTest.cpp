// The edit cycle the list views share, on a small form of its own, and the
// pending selections the go-to-object service leaves for a view to open on.

#include <gtest/gtest.h>

#include "support/ShellProjectFixture.h"

#include <QAbstractButton>
#include <QTest>

#include "app/ChildFrame.h"
#include "app/EditProjectObject.h"
#include "model/contents/LEDContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "ui/CFormViewGeneral.h"
#include "ui/FullRowListCtrl.h"
#include "views/ListEditCycle.h"
#include "views/PendingSelections.h"

namespace {

// Drives the shared edit cycle on a small form with one list, one edit field and two buttons, so
// that no real view's rules interfere. The fixture fills the list with three rows, and Cycle ties
// a new edit cycle to the form, document and list with the rules a test chooses. Loading is
// replaced by a counter, which shows when the cycle would have filled the form. The last test
// needs no cycle: it follows a pending row or object from being set to being taken or forgotten.
const ControlSpec kControls[] = {
    {1028, ControlKind::ListView, nullptr, 7, 7, 150, 80},
    {296, ControlKind::Edit, nullptr, 7, 95, 100, 12},
    {303, ControlKind::PushButton, "A&ppend", 170, 7, 50, 14},
    {221, ControlKind::PushButton, "&Update", 170, 25, 50, 14},
};
const DialogTemplate kTemplate{1, nullptr, 230, 120, kControls};

class Form : public CFormViewGeneral {
 public:
  Form() : CFormViewGeneral(&kTemplate) {}
};

class ListEdit : public testsupport::ShellProjectFixture {
 protected:
  void SetUp() override {
    ShellProjectFixture::SetUp();
    doc = tmpl->OpenDocumentFile(nullptr, true);
    ASSERT_NE(doc, nullptr);
    form = std::make_unique<Form>();
    // The cycle works on a FullRowListCtrl, so the template's plain list view is replaced before
    // any column or row is added.
    list = FullRowListCtrl::Replace(*form, 1028);
    list->setColumnCount(1);
    for (int i = 0; i < 3; ++i) list->addTopLevelItem(new QTreeWidgetItem({QString::number(i)}));
  }
  void TearDown() override {
    form.reset();
    ShellProjectFixture::TearDown();
  }
  std::unique_ptr<ListEditCycle> Cycle(ListEditRules rules) {
    // The load callback captures the fixture and just counts, so a cycle must not outlive the
    // test.
    return std::make_unique<ListEditCycle>(*form, *doc, *list, rules, [this] { ++loads; });
  }
  CJVWinDoc* doc = nullptr;
  std::unique_ptr<Form> form;
  FullRowListCtrl* list = nullptr;
  int loads = 0;
};

TEST_F(ListEdit, TheRowAfterAnUpdateFollowsTheRules) {
  struct Case {
    ListEditRules::AfterLast rule;
    int row, next;
  };
  // With three rows, row 2 is the last: FirstRow wraps it to 0 and LastRow stays on 2. Before the
  // last row both rules step on by one, 0 to 1 and 1 to 2.
  const Case cases[] = {
      {ListEditRules::AfterLast::FirstRow, 0, 1},
      {ListEditRules::AfterLast::FirstRow, 2, 0},
      {ListEditRules::AfterLast::LastRow, 1, 2},
      {ListEditRules::AfterLast::LastRow, 2, 2},
  };
  for (const Case& c : cases) {
    ListEditRules rules;
    rules.afterUpdate = c.rule;
    EXPECT_EQ(Cycle(rules)->RowAfterUpdate(c.row), c.next) << c.row;
  }
}

TEST_F(ListEdit, AProgramSelectionLoadsAndAModifiedFormVetoesTheUsersChange) {
  ListEditRules rules;
  rules.defaultButton = 303;
  auto cycle = Cycle(rules);
  cycle->SelectAndLoad(1);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(list->GetSingleSelection(), 1);
  // The user clicks row 2 while the form is modified and keeps the change.
  form->show();
  // The modified flag is what makes the list ask before the click takes effect. Answering No must
  // leave row 1 selected and the load count at 1.
  form->ShowModified(true);
  prompt.answer = PromptAnswer::No;
  const QRect r = list->visualItemRect(list->topLevelItem(2));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Changes have been made. These will be discarded. Proceed?");
  EXPECT_EQ(list->GetSingleSelection(), 1);
  EXPECT_EQ(loads, 1);
  // Now the same click goes through: row 2 is selected, the load count reaches 2 and the modified
  // flag is cleared, since the edit was discarded.
  prompt.answer = PromptAnswer::Yes;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(list->GetSingleSelection(), 2);
  EXPECT_EQ(loads, 2);
  EXPECT_FALSE(form->IsModified());
  // Enter in the form presses the default button.
  int appended = 0;
  QObject::connect(FindControlAs<QAbstractButton>(*form, 303), &QAbstractButton::clicked, [&] { ++appended; });
  // The focus is in the edit field, not on the button, so the key press has to find button 303
  // through the rules' defaultButton.
  form->Control(296)->setFocus();
  QTest::keyClick(form->Control(296), Qt::Key_Return);
  EXPECT_EQ(appended, 1);
}

TEST_F(ListEdit, DeleteAsksItsQuestionAndRowsComeHighestFirst) {
  ListEditRules rules;
  rules.deleteQuestion = 10058;
  auto cycle = Cycle(rules);
  // Selected in ascending order but returned as 2, 0: a caller deleting in that order does not
  // shift the indexes it has yet to visit.
  list->SelectItem(0, true);
  list->SelectItem(2, true);
  EXPECT_EQ(cycle->SelectedRowsDescending(), (std::vector<int>{2, 0}));
  prompt.answer = PromptAnswer::No;
  EXPECT_FALSE(cycle->ConfirmDelete());
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Selected alarm will be deleted. Proceed?");
  EXPECT_EQ(prompt.asked[0].caption, "Delete");
  EXPECT_EQ(prompt.asked[0].defaultAnswer, PromptAnswer::No);
  // Without a cross-reference or test view no object hint goes out.
  EXPECT_FALSE(cycle->ObjectWatchersOpen());
}

TEST_F(ListEdit, GoingToAnLedLeavesItsRowPending) {
  // This fixture's SetUp does not make the document's project current; without the scope,
  // GetCurrentLEDContainer would not be asked about this project.
  CurrentProjectScope scope(doc->GetProject());
  DLEDContainer* leds = GetCurrentLEDContainer();
  ASSERT_NE(leds, nullptr);
  DLED* led = leds->GetOrCreateLED(5);
  ASSERT_NE(led, nullptr);
  EXPECT_EQ(EditProjectObject(led, true), 1);
  // LED 5 is row 4. Taking the row also clears it, so the second call gives 0, the same value as
  // for the first row.
  EXPECT_EQ(TakePendingRow(kViewLeds), 4);
  EXPECT_EQ(TakePendingRow(kViewLeds), 0);
  DLED other;
  SetPendingObject(kViewAlarms, &other);
  // Forgetting compares pointers: naming the LED leaves the other object pending, and only naming
  // the pending object itself clears the entry.
  ForgetPendingObject(kViewAlarms, led);
  EXPECT_EQ(PeekPendingObject(kViewAlarms), &other);
  ForgetPendingObject(kViewAlarms, &other);
  EXPECT_EQ(TakePendingObject(kViewAlarms), nullptr);
}

}  // namespace
