// The time channel view driven through its widgets: Append on an empty
// list, the buttons by the selection, Update of the last row, paste before
// or over the selection, and the time texts the editor takes.

#include "views/DocumentViewFixture.h"

#include <QApplication>
#include <QClipboard>

#include "model/contents/TimeChannel.h"
#include "model/contents/TimeChannelContainer.h"
#include "ui/FullRowListCtrl.h"
#include "views/CViewTimeCh.h"

namespace listviewtest {
namespace {

using V = CViewTimeCh;

// Tests fill the container with Add and then call Show, which builds the view over it. The
// container belongs to the project and is only borrowed here, while the view is the fixture's own.
// A test that changes the container under a shown view has to call FillList itself.
class TimeChannelView : public ListViewTest {
 protected:
  void SetUp() override {
    ListViewTest::SetUp();
    OpenDocument(kR700V4);
    channels = dynamic_cast<DTimeChContainer*>(project->GetMember(DProject::kTimeChannels));
    ASSERT_NE(channels, nullptr);
  }
  void TearDown() override {
    // The view was built on the document, so it is destroyed before the base fixture's teardown
    // runs.
    view.reset();
    ListViewTest::TearDown();
  }
  void Add(const char* text, const char* io = "M1") {
    DTimeChannel channel;
    channel.Text().FromString(text);
    channel.IO().FromString(io);
    channels->AppendChannel(channel);
  }
  void Show() {
    view = std::make_unique<V>(*doc);
    view->OnInitialUpdate();
    uitest::ShowActive(*view);
    // Cleared last, so that a later IsModified result comes from what the test did and not from
    // opening or filling the document.
    doc->SetModifiedFlag(false);
  }
  void SelectRows(std::initializer_list<int> rows) {
    // Index -1 stands for all rows: the old selection goes first, so the rows given are the whole
    // selection and an empty list leaves none.
    view->List().SelectItem(-1, false);
    for (int r : rows) view->List().SelectItem(r, true);
    // The rows were selected by code and not by a click, so the view is told to bring its buttons
    // and editor in line.
    view->Synchronise();
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    // The unchecked cast relies on the container holding nothing but time channels.
    channels->ForEachChild([&](DBase& c) { out.push_back(static_cast<DTimeChannel&>(c).Text().ToString()); });
    return out;
  }
  DTimeChContainer* channels = nullptr;
  std::unique_ptr<V> view;
};

TEST_F(TimeChannelView, AppendOnAnEmptyListStoresRowOne) {
  Show();
  EXPECT_EQ(view->List().topLevelItemCount(), 0);
  EXPECT_TRUE(Enabled(*view, V::kAppend));
  EXPECT_TRUE(Enabled(*view, V::kText));
  EXPECT_FALSE(Enabled(*view, V::kUpdate));
  Type(*view, V::kText, "Night");
  Type(*view, V::kSignal, "M5");
  Click(*view, V::kAppend);
  ASSERT_EQ(channels->GetChildCount(), 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Night"}));
  // The first column numbers rows from 1, while GetFirstSelected counts from 0.
  EXPECT_EQ(Column(view->List(), 0), (std::vector<std::string>{"1"}));
  EXPECT_EQ(view->List().GetFirstSelected(), 0);
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(TimeChannelView, ButtonsAndEditorFollowTheSelection) {
  Add("a");
  Add("b");
  Add("c");
  Show();
  SelectRows({0, 2});
  // The casts give the braced list one element type, int, which kStartDay[0] already has.
  for (int id : {int(V::kText), int(V::kInsert), int(V::kUpdate), int(V::kAppend), V::kStartDay[0]})
    EXPECT_FALSE(Enabled(*view, id)) << id;
  EXPECT_TRUE(Enabled(*view, V::kDelete));
  SelectRows({});
  EXPECT_TRUE(Enabled(*view, V::kText));
  // Without a selection Append is open only while the list is empty, as the test above shows; here
  // three rows exist.
  EXPECT_FALSE(Enabled(*view, V::kAppend));
  EXPECT_FALSE(Enabled(*view, V::kDelete));
  SelectRows({1});
  for (int id : {V::kAppend, V::kInsert, V::kUpdate, V::kDelete}) EXPECT_TRUE(Enabled(*view, id)) << id;
}

TEST_F(TimeChannelView, UpdateSelectsTheNextRowButKeepsTheLast) {
  Add("a");
  Add("b");
  Show();
  ClickRow(view->List(), 0);
  Type(*view, V::kText, "first");
  Click(*view, V::kUpdate);
  EXPECT_EQ(view->List().GetFirstSelected(), 1);
  // No row is clicked in between: this text reaches row 1 only because the first Update moved the
  // selection there.
  Type(*view, V::kText, "last");
  Click(*view, V::kUpdate);
  EXPECT_EQ(view->List().GetFirstSelected(), 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"first", "last"}));
}

TEST_F(TimeChannelView, PasteGoesBeforeOneSelectedRowOrReplacesSeveral) {
  const struct {
    std::vector<int> selected;
    std::vector<std::string> after;
  } cases[] = {
      {{1}, {"a", "x", "y", "b", "c", "d"}},
      {{1, 2, 3}, {"a", "x", "y"}},
  };
  for (const auto& c : cases) {
    channels->DeleteAll();
    for (const char* t : {"x", "y"}) Add(t);
    Show();
    SelectRows({0, 1});
    view->List().setFocus();
    view->Copy();
    // The copied rows leave the container, so the x and y found after Paste can only come from the
    // copy.
    channels->DeleteAll();
    for (const char* t : {"a", "b", "c", "d"}) Add(t);
    // The container was refilled behind the view's back; the list must show the four new rows
    // before any is selected.
    view->FillList();
    std::vector<int> rows = c.selected;
    view->List().SelectItem(-1, false);
    for (int r : rows) view->List().SelectItem(r, true);
    view->Paste();
    EXPECT_EQ(Texts(), c.after);
    view.reset();
  }
}

TEST_F(TimeChannelView, TimesTakeFourDigitsUpTo2400) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {{"2400", true}, {"", true}, {"0830", true}, {"2359", true},
               {"2401", false}, {"2500", false}, {"12:30", false}, {"1260", false}};
  // The field is probed by itself first: 2400 is the upper limit, 1260 fails by its minutes, and
  // an empty text is accepted.
  DTimeChannel probe;
  for (const auto& c : cases) EXPECT_EQ(probe.Interval(0).StartTime().IsValidText(c.text), c.valid) << c.text;
  // Through the editor: a refused time stores nothing and puts the focus back.
  Add("a");
  Show();
  ClickRow(view->List(), 0);
  // The days chosen next are valid, so equal bytes afterwards prove that a refused time holds back
  // the whole row and not just its own field.
  const std::vector<uint8_t> before = Bytes(DProject::kTimeChannels);
  Choose(*view, V::kStartDay[0], "Monday");
  Choose(*view, V::kEndDay[0], "Friday");
  Type(*view, V::kStartTime[0], "2401");
  Click(*view, V::kUpdate);
  EXPECT_EQ(Bytes(DProject::kTimeChannels), before);
  EXPECT_EQ(view->List().GetFirstSelected(), 0);
  EXPECT_EQ(prompt.asked.size(), 1u);
  // The days are not chosen again: the refused Update left them in the editor, and they are stored
  // now as 1 and 5.
  Type(*view, V::kStartTime[0], "0800");
  Type(*view, V::kEndTime[0], "2400");
  Click(*view, V::kUpdate);
  DTimeChannel* stored = static_cast<DTimeChannel*>(channels->FindChildByIndex(0));
  EXPECT_EQ(stored->Interval(0).StartTime().ToString(), "0800");
  EXPECT_EQ(stored->Interval(0).EndTime().ToString(), "2400");
  EXPECT_EQ(stored->Interval(0).StartDay().GetValue(), 1);
  EXPECT_EQ(stored->Interval(0).EndDay().GetValue(), 5);
}

}  // namespace
}  // namespace listviewtest
