// The I/O cross-reference tree: signals with the objects that use them.

#include "ListViewFixture.h"

#include <QTreeWidget>

#include "model/contents/AlarmContainer.h"
#include "model/contents/Main.h"
#include "model/contents/ProjectAccess.h"
#include "support/PrintToText.h"
#include "views/CViewIOXReference.h"

namespace {

using listviewtest::ListViewFixture;
using V = CViewIOXReference;

// Puts alarms into a fresh document, opens the cross-reference view on it and compares the tree
// with what the alarms use. SetUp leaves an empty alarm container; the tests fill it through
// AddAlarm before calling Open, so the tree is first built from complete data. Signals and
// Children then read the top level and one branch back as plain text. Later changes reach the view
// as OnUpdate hints, and printing goes through a runner that the test supplies.
class IOXReference : public ListViewFixture {
 protected:
  void SetUp() override {
    ListViewFixture::SetUp();
    doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    alarms = GetCurrentAlarmContainer();
  }
  void TearDown() override {
    // The view was built on the document, so it goes before the base fixture takes the shell down.
    view.reset();
    ListViewFixture::TearDown();
  }
  DAlarm* AddAlarm(const std::string& text, const std::string& active, const std::string& ack = {}) {
    DAlarm a;
    a.SetEditActive(true);
    a.InsertText(text);
    a.IOActive().FromString(active);
    a.IOAck().FromString(ack);
    // The pointer comes from the container, not from the local alarm, which ends here; tests can
    // pass it on as a hint's object.
    return alarms->AppendAlarm(a);
  }
  void Open() {
    // Answers the range dialog with Accepted for as long as this object lives, so it has to stay
    // in scope until OnInitialUpdate has returned.
    ScopedDialog range(V::kRangeDialog, [](DialogRequest&) { return static_cast<int>(QDialog::Accepted); });
    view = std::make_unique<CViewIOXReference>(*doc);
    view->show();
    view->OnInitialUpdate();
  }
  std::vector<std::string> Children(int top) {
    std::vector<std::string> texts;
    QTreeWidgetItem* item = view->Tree().topLevelItem(top);
    // topLevelItem gives null for an index out of range; the loop then ends at once and the result
    // is empty.
    for (int c = 0; item && c < item->childCount(); ++c) texts.push_back(item->child(c)->text(0).toStdString());
    return texts;
  }
  std::vector<std::string> Signals() {
    std::vector<std::string> texts;
    for (int i = 0; i < view->Tree().topLevelItemCount(); ++i)
      texts.push_back(view->Tree().topLevelItem(i)->text(0).toStdString());
    return texts;
  }

  CJVWinDoc* doc = nullptr;
  DAlarmContainer* alarms = nullptr;
  std::unique_ptr<CViewIOXReference> view;
};

TEST_F(IOXReference, OneItemPerSignalOneChildPerObject) {
  DAlarm* both = AddAlarm("BOTH", "M1", "M1");
  AddAlarm("TWIN", "M2");
  AddAlarm("TWIN", "M2");
  AddAlarm("IDX", "D10");
  AddAlarm("IDX2", "D10I3");
  (void)both;
  Open();
  EXPECT_EQ(view->GetPrintTitle(), "I/O crossreference");
  // Five alarms give three signals: D10I3 is listed under D10, so IDX and IDX2 are the two
  // children of item 0.
  EXPECT_EQ(Signals(), (std::vector<std::string>{"D10", "M1", "M2"}));
  EXPECT_EQ(Children(0).size(), 2u);
  // Two properties of one object on one address: one child.
  EXPECT_EQ(Children(1).size(), 1u);
  // Equal names: two children, in the same order every time.
  const std::vector<std::string> twins = Children(2);
  EXPECT_EQ(twins.size(), 2u);
  view->OnUpdate(nullptr, 4, nullptr);
  EXPECT_EQ(Children(2), twins);
}

TEST_F(IOXReference, ARemovedObjectTakesItsChildrenAndKeepsWhatWasExpanded) {
  AddAlarm("A", "M1");
  DAlarm* gone = AddAlarm("B", "M2");
  AddAlarm("C", "M1");
  Open();
  view->Tree().topLevelItem(0)->setExpanded(true);
  // The selected child is selected again by its text.
  QTreeWidgetItem* child = view->Tree().topLevelItem(0)->child(1);
  const QString text = child->text(0);
  view->Tree().setCurrentItem(child);
  // The alarm is still in the container; only the hint's pointer tells the view which object to
  // drop. B was the one user of M2, so that signal goes with it.
  view->OnUpdate(nullptr, 18, gone);
  EXPECT_EQ(Signals(), std::vector<std::string>{"M1"});
  EXPECT_TRUE(view->Tree().topLevelItem(0)->isExpanded());
  ASSERT_NE(view->Tree().currentItem(), nullptr);
  EXPECT_EQ(view->Tree().currentItem()->text(0), text);
}

TEST_F(IOXReference, PrintViewPrintsExpandedSignalsAndGivesTheOptionsBack) {
  AddAlarm("OPENED", "M1");
  AddAlarm("CLOSED", "M2");
  Open();
  view->Tree().topLevelItem(0)->setExpanded(true);
  PrintOptions& options = root->GetPrintOptions();
  options.printAlarms = 1;
  options.printXRef = 0;
  std::string printed;
  // The runner succeeds once and fails once, since the options must come back either way. Only the
  // first pass fills the printed text.
  for (bool printedOk : {true, false}) {
    view->SetPrintRunner([&](CViewIOXReference&) {
      EXPECT_EQ(options.printAlarms, 0);
      EXPECT_EQ(options.printXRef, 1);
      EXPECT_EQ(options.printXRefAsView, 1);
      if (printedOk) printed = testprint::PrintObjectToText(*doc->GetProject(), options, "xrefview");
      return printedOk;
    });
    view->PrintView();
    EXPECT_EQ(options.printAlarms, 1);
    EXPECT_EQ(options.printXRef, 0);
    // Unlike the two flags, the view pointer stays set after printing.
    EXPECT_EQ(options.xrefView, view.get());
  }
  EXPECT_NE(printed.find("OPENED"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("CLOSED"), std::string::npos) << printed;
  // A collapsed signal still prints its own line; just its objects are left out.
  EXPECT_NE(printed.find("M2"), std::string::npos) << printed;
}

}  // namespace
