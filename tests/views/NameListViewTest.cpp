// The I/O name list view driven through its widgets: the column widths,
// the entries the driver refuses (kept, exported, not listed), names that
// differ only in case, the rebind question when only an address changes,
// the names made for addresses used without one, and the messages and the
// import summary.

#include "views/DocumentViewFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include "model/contents/IONaming.h"
#include "model/contents/TimeChannel.h"
#include "model/contents/TimeChannelContainer.h"
#include "ui/DialogRegistry.h"
#include "ui/FullRowListCtrl.h"
#include "views/CDiaSeparator.h"
#include "views/CViewNameList.h"

namespace listviewtest {
namespace {

using V = CViewNameList;

class NameListView : public ListViewTest {
 protected:
  void SetUp() override {
    ListViewTest::SetUp();
    OpenDocument(kR700V4);
    names = dynamic_cast<DIONamingContainer*>(project->GetMember(DProject::kIONaming));
    ASSERT_NE(names, nullptr);
    channels = dynamic_cast<DTimeChContainer*>(project->GetMember(DProject::kTimeChannels));
    ASSERT_NE(channels, nullptr);
    ASSERT_TRUE(dir.isValid());
  }
  void TearDown() override {
    view.reset();
    V::SetFileChooser(nullptr);
    ListViewTest::TearDown();
  }
  void AddName(const char* name, const char* address, const char* comment = "") {
    DIONaming entry;
    entry.SetName(name);
    entry.SetAddress(address);
    entry.SetComment(comment);
    ASSERT_NE(names->AppendNaming(entry), nullptr);
  }
  DTimeChannel* AddChannel(const char* io) {
    DTimeChannel channel;
    channel.Text().FromString("channel");
    channel.IO().FromString(io);
    return channels->AppendChannel(channel);
  }
  void Show() {
    view = std::make_unique<V>(*doc);
    view->OnInitialUpdate();
    uitest::ShowActive(*view);
    doc->SetModifiedFlag(false);
  }
  void Click(int id) {
    auto* b = FindControlAs<QAbstractButton>(*view, id);
    ASSERT_NE(b, nullptr) << id;
    ASSERT_TRUE(b->isEnabled()) << id;
    b->click();
    QApplication::processEvents();
  }
  bool Enabled(int id) { return view->Control(id) && view->Control(id)->isEnabled(); }
  std::vector<std::string> ChannelNames() {
    std::vector<std::string> out;
    channels->ForEachChild([&](DBase& c) { out.push_back(static_cast<DTimeChannel&>(c).IO().GetName()); });
    return out;
  }
  std::vector<std::string> EntryNames() {
    std::vector<std::string> out;
    names->ForEachChild([&](DBase& c) { out.push_back(static_cast<DIONaming&>(c).GetName()); });
    return out;
  }
  std::string PathOf(const char* file) { return dir.filePath(file).toStdString(); }

  DIONamingContainer* names = nullptr;
  DTimeChContainer* channels = nullptr;
  std::unique_ptr<V> view;
  QTemporaryDir dir;
};

TEST_F(NameListView, ThreeColumnsShareTheListWidthTwoOneTwo) {
  Show();
  view->List().resize(520, 200);
  view->Refresh();
  ASSERT_EQ(view->List().columnCount(), 3);
  EXPECT_EQ(view->List().headerItem()->text(0).toStdString(), "Name");
  EXPECT_EQ(view->List().headerItem()->text(1).toStdString(), "I/O");
  EXPECT_EQ(view->List().headerItem()->text(2).toStdString(), "Comment");
  EXPECT_EQ(view->List().columnWidth(0), 200);
  EXPECT_EQ(view->List().columnWidth(1), 100);
  EXPECT_EQ(view->List().columnWidth(2), 200);
  // The tag-sharing fields stay off while no server is connected.
  EXPECT_FALSE(Enabled(V::kTagName));
  EXPECT_FALSE(Enabled(V::kTagEditor));
  EXPECT_FALSE(Enabled(V::kDatatype));
}

TEST_F(NameListView, AnEntryTheDriverRefusesStaysAndIsExportedButNotListed) {
  AddName("Pump", "D100", "first");
  AddName("Ghost", "X5", "refused");
  Show();
  EXPECT_EQ(Column(view->List(), 0), (std::vector<std::string>{"Pump"}));
  EXPECT_EQ(names->GetChildCount(), 2);
  const std::string path = PathOf("names.txt");
  V::SetFileChooser([&](QWidget*, bool save, bool) { return save ? path : std::string(); });
  ScopedDialog separator(V::kSeparatorDialog, [](DialogRequest& r) {
    static_cast<SeparatorChoice*>(r.object)->separator = ';';
    return int(QDialog::Accepted);
  });
  Click(V::kExport);
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const std::string text = file.readAll().toStdString();
  EXPECT_NE(text.find("Pump;D100;first\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Ghost;X5;refused\r\n"), std::string::npos) << text;
}

TEST_F(NameListView, NamesThatDifferOnlyInCaseAreBothAccepted) {
  AddName("motor", "D1");
  Show();
  Type(*view, V::kName, "Motor");
  Type(*view, V::kAddress, "D2");
  Click(V::kAdd);
  EXPECT_TRUE(Asked().empty());
  EXPECT_EQ(names->GetChildCount(), 2);
  EXPECT_TRUE(doc->IsModified());
  // The same name in the same case is refused.
  Type(*view, V::kName, "Motor");
  Type(*view, V::kAddress, "D3");
  Click(V::kAdd);
  ASSERT_EQ(Asked().size(), 1u);
  EXPECT_EQ(Asked().back(), "IO Name not unique.");
  EXPECT_EQ(prompt.asked.back().caption, "Name list");
  EXPECT_EQ(names->GetChildCount(), 2);
}

TEST_F(NameListView, ChangingOnlyTheAddressAsksToRebindAndRebindsTheUses) {
  AddName("Valve", "D10");
  DTimeChannel* channel = AddChannel("D10");
  ASSERT_NE(channel, nullptr);
  channel->IO().SetName("Valve");
  Show();
  ClickListRow(view->List(), 0);
  Type(*view, V::kAddress, "D20");
  prompt.answer = PromptAnswer::Yes;
  Click(V::kUpdate);
  ASSERT_EQ(Asked().size(), 1u);
  EXPECT_EQ(Asked().back(), "Rebind all I/O values?");
  EXPECT_EQ(channel->IO().GetAddress(), "D20");
  EXPECT_EQ(channel->IO().GetName(), "Valve");
  EXPECT_TRUE(doc->IsModified());
  // A changed comment alone asks nothing.
  ClickListRow(view->List(), 0);
  Type(*view, V::kComment, "main valve");
  Click(V::kUpdate);
  EXPECT_EQ(Asked().size(), 1u);
  EXPECT_EQ(names->GetChildAt(0)->GetComment(), "main valve");
}

TEST_F(NameListView, UndefinedNamesOneBaseUsedPlainAndWithAnIndexRegister) {
  AddChannel("D10");
  AddChannel("D10I3");
  AddChannel("M4");
  AddName("Lamp", "M4");
  Show();
  prompt.answer = PromptAnswer::Yes;
  Click(V::kUndefined);
  EXPECT_EQ(Asked().back(), "Add all I/O's without name to the name list?");
  EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Lamp", "Name for D10"}));
  // An address already named is left to Rebind.
  EXPECT_EQ(ChannelNames(), (std::vector<std::string>{"Name for D10", "Name for D10", ""}));
  EXPECT_EQ(Column(view->List(), 0), (std::vector<std::string>{"Lamp", "Name for D10"}));
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(NameListView, TheFormsMessages) {
  AddName("Pump", "D100");
  Show();
  Type(*view, V::kName, "Other");
  Type(*view, V::kAddress, "Q7");
  Click(V::kAdd);
  ASSERT_EQ(Asked().size(), 1u);
  EXPECT_EQ(Asked().back(), "Invalid I/O address.");
  Type(*view, V::kName, "   ");
  Type(*view, V::kAddress, "D5");
  Click(V::kAdd);
  ASSERT_EQ(Asked().size(), 2u);
  EXPECT_EQ(Asked().back(), "IO Address and IO Name must exist.");
  // An empty field leaves Add and Update off.
  Type(*view, V::kName, "");
  EXPECT_FALSE(Enabled(V::kAdd));
  EXPECT_FALSE(Enabled(V::kUpdate));
  EXPECT_EQ(names->GetChildCount(), 1);
}

TEST_F(NameListView, AnImportWithoutAFileShowsTheEmptySummary) {
  AddName("Pump", "D100");
  Show();
  V::SetFileChooser([](QWidget*, bool, bool) { return std::string(); });
  Click(V::kImport);
  ASSERT_EQ(Asked().size(), 1u);
  EXPECT_EQ(Asked().back(), "Lines read:\t0\nLines rejected:\t0\n");
  EXPECT_EQ(names->GetChildCount(), 1);
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(NameListView, AFileThatCannotBeOpenedIsSaid) {
  AddName("Pump", "D100");
  Show();
  V::SetFileChooser([&](QWidget*, bool, bool) { return PathOf("missing.txt"); });
  Click(V::kImport);
  ASSERT_GE(Asked().size(), 1u);
  EXPECT_EQ(Asked().front(), "Could not open file.");
  EXPECT_EQ(names->GetChildCount(), 1);
}

TEST_F(NameListView, AnImportReplacesTheListAndMarksTheDocument) {
  AddName("Pump", "D100");
  const std::string path = PathOf("in.txt");
  {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Alpha;D1;a\r\nBeta;M2;b\r\n;D3;no name\r\n");
  }
  Show();
  V::SetFileChooser([&](QWidget*, bool save, bool) { return save ? std::string() : path; });
  ScopedDialog separator(V::kSeparatorDialog, [](DialogRequest& r) {
    static_cast<SeparatorChoice*>(r.object)->separator = ';';
    return int(QDialog::Accepted);
  });
  Click(V::kImport);
  EXPECT_EQ(Column(view->List(), 0), (std::vector<std::string>{"Alpha", "Beta"}));
  ASSERT_FALSE(Asked().empty());
  EXPECT_EQ(Asked().back(), "Lines read:\t3\nLines rejected:\t1\n");
  EXPECT_TRUE(doc->IsModified());
}

}  // namespace
}  // namespace listviewtest
