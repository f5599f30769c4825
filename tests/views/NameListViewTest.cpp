// The I/O name list view driven through its widgets: the column widths,
// the entries the driver refuses (kept, exported, not listed), names that
// differ only in case, the rebind question when only an address changes,
// the names made for addresses used without one, and the messages and the
// import summary.

#include "views/DocumentViewFixture.h"

#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "drivers/host/taglink/DTagLink.h"
#include "model/contents/IONaming.h"
#include "model/core/ProjectTagLink.h"
#include "support/EmptyNameSource.h"
#include "model/contents/TimeChannel.h"
#include "model/contents/TimeChannelContainer.h"
#include "ui/DialogRegistry.h"
#include "ui/FileDialogs.h"
#include "ui/FullRowListCtrl.h"
#include "views/CDiaSeparator.h"
#include "views/CViewNameList.h"

namespace listviewtest {
namespace {

using V = CViewNameList;

// Tests fill the model first through AddName and AddChannel, then call Show to build the view over
// it, and drive the widgets with Type, ClickListRow and Click. Results are read from two sides:
// Column gives what the list shows, EntryNames and ChannelNames give what the project holds.
class NameListView : public ListViewTest {
 protected:
  void SetUp() override {
    ListViewTest::SetUp();
    BeforeOpen();
    OpenDocument(kR700V4);
    // Both containers stay in the project and are only pointed to here. The cast gives null when
    // the member has another type, and the assertion then ends SetUp before a test can use the
    // pointer.
    names = dynamic_cast<DIONamingContainer*>(project->GetMember(DProject::kIONaming));
    ASSERT_NE(names, nullptr);
    channels = dynamic_cast<DTimeChContainer*>(project->GetMember(DProject::kTimeChannels));
    ASSERT_NE(channels, nullptr);
    ASSERT_TRUE(dir.isValid());
  }
  // The view was built on the document, so it goes before the base class takes the document down.
  // The file chooser is a static setting of the view class and would otherwise carry over into the
  // next test, along with lambdas that refer to locals of a finished one.
  void TearDown() override {
    view.reset();
    V::SetFileChooser(nullptr);
    ListViewTest::TearDown();
  }
  // The project's links are made when the document opens.
  virtual void BeforeOpen() {}
  // An ASSERT needs a function that returns void, and a failure here leaves only this helper: the
  // test itself runs on, marked as failed.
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
  // On a repeated call the new view is built while the old one still exists, and the old one is
  // destroyed by the assignment. The modified flag is cleared last, so a later IsModified answers
  // for the test's own actions and not for the entries added beforehand.
  void Show() {
    view = std::make_unique<V>(*doc);
    view->OnInitialUpdate();
    uitest::ShowActive(*view);
    doc->SetModifiedFlag(false);
  }
  // A disabled button ignores click(), so without the check for enabled a test could pass although
  // nothing was carried out. Events posted by the click are handled before the helper returns.
  void Click(int id) {
    auto* b = FindControlAs<QAbstractButton>(*view, id);
    ASSERT_NE(b, nullptr) << id;
    ASSERT_TRUE(b->isEnabled()) << id;
    b->click();
    QApplication::processEvents();
  }
  // A control that does not exist also counts as not enabled, so an expected false does not prove
  // that the control is there.
  bool Enabled(int id) { return view->Control(id) && view->Control(id)->isEnabled(); }
  std::vector<std::string> ChannelNames() {
    std::vector<std::string> out;
    channels->ForEachChild([&](DBase& c) { out.push_back(static_cast<DTimeChannel&>(c).IO().GetName()); });
    return out;
  }
  // Reads the container in its own order and not the list widget, which lets a test tell whether
  // sorting or refusing reached the project or only the display.
  std::vector<std::string> EntryNames() {
    std::vector<std::string> out;
    names->ForEachChild([&](DBase& c) { out.push_back(static_cast<DIONaming&>(c).GetName()); });
    return out;
  }
  std::string PathOf(const char* file) { return dir.filePath(file).toStdString(); }
  // Import of a file of these bytes, with the separator chosen in the
  // separator dialog (0: the one it offers).
  void Import(const QByteArray& bytes, char separator) {
    const std::string path = ImportPath();
    {
      // The inner block closes the file, which flushes it, before the view opens the same path.
      // The mode has no Text flag, so the bytes, line ends included, arrive on disk as given.
      QFile file(QString::fromStdString(path));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(bytes);
    }
    // The path is captured by value because the chooser stays installed after this function
    // returns. A request to save gets an empty name, the same answer as a cancelled dialog.
    V::SetFileChooser([path](QWidget*, bool save, bool) { return save ? std::string() : path; });
    // The dialog's answer is given from inside the click below, so it has to be in place first.
    // With separator 0 the choice object is left untouched and the offered separator is accepted.
    ScopedDialog dialog(V::kSeparatorDialog, [separator](DialogRequest& r) {
      if (separator) static_cast<SeparatorChoice*>(r.object)->separator = separator;
      return int(QDialog::Accepted);
    });
    Click(V::kImport);
  }
  std::string ImportPath() { return PathOf("in.txt"); }

  DIONamingContainer* names = nullptr;
  DTimeChContainer* channels = nullptr;
  std::unique_ptr<V> view;
  QTemporaryDir dir;
};

TEST_F(NameListView, ThreeColumnsShareTheListWidthTwoOneTwo) {
  Show();
  // Show has already laid out the columns for another size, so Refresh is called to work them out
  // again for 520. The expected widths are five units of 100: 200 + 100 + 200 = 500, which leaves
  // 20 of the list's width unassigned.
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

// Names, addresses and comments in three different orders: each header
// click sorts by its own column, and the list opens by name.
TEST_F(NameListView, EachHeaderSortsByItsColumnAndTheListOpensByName) {
  AddName("Beta", "D1", "z");
  AddName("Gamma", "D3", "x");
  AddName("Alpha", "D2", "y");
  Show();
  EXPECT_EQ(Column(view->List(), 0), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  // Name comes last on purpose: the list already opens sorted by name, so a click there proves
  // something only after another column has changed the order.
  const struct {
    int column;
    std::vector<std::string> names;
  } clicks[] = {
      {1, {"Beta", "Alpha", "Gamma"}},  // I/O: D1, D2, D3
      {2, {"Gamma", "Alpha", "Beta"}},  // Comment: x, y, z
      {0, {"Alpha", "Beta", "Gamma"}},  // Name
  };
  QHeaderView* header = view->List().header();
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.column);
    // The middle of the section keeps the click away from the section borders, where a header
    // takes the mouse for resizing. The position is relative to the viewport, which is also the
    // widget that gets the click.
    const QPoint at(header->sectionViewportPosition(c.column) + header->sectionSize(c.column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(Column(view->List(), 0), c.names);
    // The entries in the project are expected in the new order too, so a header click sorts the
    // container and not just the rows shown.
    EXPECT_EQ(EntryNames(), c.names);
  }
}

TEST_F(NameListView, AnEntryTheDriverRefusesStaysAndIsExportedButNotListed) {
  AddName("Pump", "D100", "first");
  AddName("Ghost", "X5", "refused");
  Show();
  EXPECT_EQ(Column(view->List(), 0), (std::vector<std::string>{"Pump"}));
  // Ghost is missing from the list but still counts in the container, so the number of rows and
  // the number of entries may differ.
  EXPECT_EQ(names->GetChildCount(), 2);
  const std::string path = PathOf("names.txt");
  V::SetFileChooser([&](QWidget*, bool save, bool) { return save ? path : std::string(); });
  ScopedDialog separator(V::kSeparatorDialog, [](DialogRequest& r) {
    static_cast<SeparatorChoice*>(r.object)->separator = ';';
    return int(QDialog::Accepted);
  });
  Click(V::kExport);
  // Opened without the Text flag, so that the carriage returns written by the export are still
  // there to compare. The checks search for single lines and leave open what else the file holds
  // and in which order.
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
  // No message came up, and both spellings are now in the container: names are compared with
  // regard to case.
  EXPECT_TRUE(Asked().empty());
  EXPECT_EQ(names->GetChildCount(), 2);
  EXPECT_TRUE(doc->IsModified());
  // The same name in the same case is refused.
  Type(*view, V::kName, "Motor");
  // D3 is a free address, so the repeated name is the only thing left that can cause the refusal.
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
  // The channel uses the entry through both its address and its name. This is the use that the
  // update below has to move from D10 to D20 while the name stays Valve.
  channel->IO().SetName("Valve");
  Show();
  ClickListRow(view->List(), 0);
  Type(*view, V::kAddress, "D20");
  // The question is asked during the click, so the answer must be set beforehand.
  prompt.answer = PromptAnswer::Yes;
  Click(V::kUpdate);
  ASSERT_EQ(Asked().size(), 1u);
  EXPECT_EQ(Asked().back(), "Rebind all I/O values?");
  EXPECT_EQ(channel->IO().GetAddress(), "D20");
  EXPECT_EQ(channel->IO().GetName(), "Valve");
  EXPECT_TRUE(doc->IsModified());
  // A changed comment alone asks nothing.
  ClickListRow(view->List(), 0);
  // Selecting the row again loads the entry into the fields, so only the comment differs from what
  // is stored. The count of questions stays at the one asked before.
  Type(*view, V::kComment, "main valve");
  Click(V::kUpdate);
  EXPECT_EQ(Asked().size(), 1u);
  EXPECT_EQ(names->GetChildAt(0)->GetComment(), "main valve");
}

TEST_F(NameListView, UndefinedNamesOneBaseUsedPlainAndWithAnIndexRegister) {
  // D10 and D10I3 share the base address D10, so they lead to one new entry, "Name for D10", and
  // both channels receive that name. M4 is already covered by Lamp: it gets no second entry, and
  // its channel's name stays empty.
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
  // A name of blanks is enough to enable Add, as Click requires, and is turned down only when the
  // entry is to be made. A field that is really empty switches the button off instead, as checked
  // further down.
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
  // An empty path stands for a cancelled choice. The import still ends with its summary, here with
  // zero counts, and neither the entries nor the modified flag change.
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
  // The name lies in the fresh temporary folder and no such file was created there. Only the first
  // message is compared, so others may follow it.
  V::SetFileChooser([&](QWidget*, bool, bool) { return PathOf("missing.txt"); });
  Click(V::kImport);
  ASSERT_GE(Asked().size(), 1u);
  EXPECT_EQ(Asked().front(), "Could not open file.");
  EXPECT_EQ(names->GetChildCount(), 1);
}

// The file dialogs of Import and Export start in the folder of the name
// file last chosen, before that in the user's documents folder, never in
// the program's working folder.
TEST_F(NameListView, TheFileDialogStartsInTheLastFolderUsedElseTheDocuments) {
  // With no chooser installed the view opens its real file dialog, whose starting folder is what
  // this test looks at.
  V::SetFileChooser(nullptr);
  AddName("PUMP", "D10");
  Show();
  const std::string file = PathOf("names.txt");
  std::vector<std::string> started;
  // Opens the dialog by a button, notes its folder and chooses the file
  // (or cancels).
  auto run = [&](int button, bool choose) {
    // The dialog is modal and keeps Click from returning, so the reaction is queued beforehand and
    // runs in the dialog's own event loop. The locals captured by reference are still alive then,
    // because Click returns only after the dialog has closed.
    QTimer::singleShot(0, [&, choose] {
      auto* dlg = dynamic_cast<CJVFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      started.push_back(dlg->directory().absolutePath().toStdString());
      if (!choose) return dlg->reject();
      dlg->selectFile(QString::fromStdString(file));
      dlg->accept();
    });
    // Rejecting the separator dialog stops the action after the file was chosen. The folder is
    // remembered even so, as the third start shows.
    ScopedDialog separator(V::kSeparatorDialog, [](DialogRequest&) { return int(QDialog::Rejected); });
    Click(button);
  };
  { QFile f(QString::fromStdString(file)); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }
  // The order of the three runs matters. The first is cancelled, so the second must still start in
  // the documents folder; the second chooses a file, so the third starts in that file's folder,
  // although it is opened by the other button.
  run(V::kImport, false);
  run(V::kImport, true);
  run(V::kExport, false);
  ASSERT_EQ(started.size(), 3u);
  // The user's documents folder, or home where it is not there.
  const QString documentsPath = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const std::string documents =
      QDir(QFileInfo(documentsPath).isDir() ? documentsPath : QDir::homePath()).absolutePath().toStdString();
  EXPECT_EQ(started[0], documents);
  // This holds only if the tests are not run from the documents folder itself.
  EXPECT_NE(started[0], QDir::currentPath().toStdString());
  EXPECT_EQ(started[1], documents) << "a cancelled dialog chose no folder";
  EXPECT_EQ(started[2], QDir(dir.path()).absolutePath().toStdString());
}

TEST_F(NameListView, AnImportReplacesTheListAndMarksTheDocument) {
  AddName("Pump", "D100");
  Show();
  // The third line has an empty name and is rejected, yet it counts as read: 3 read, 1 rejected,
  // with line numbers counted from 1. Pump is gone afterwards, since the import replaces the
  // entries and does not add to them.
  Import("Alpha;D1;a\r\nBeta;M2;b\r\n;D3;no name\r\n", ';');
  EXPECT_EQ(Column(view->List(), 0), (std::vector<std::string>{"Alpha", "Beta"}));
  ASSERT_FALSE(Asked().empty());
  EXPECT_EQ(Asked().back(), "Lines read:\t3\nLines rejected:\t1\nLine 3:\tno name\n");
  EXPECT_TRUE(doc->IsModified());
}

// A binary file past the separator dialog: the list, the project and the
// document stay as they were, and the message names the file.
TEST_F(NameListView, AnImportOfAFileThatIsNoNameListKeepsTheList) {
  AddName("Pump", "D100", "main");
  Show();
  // The serialized container is compared as a whole, so a change to a field that the list does not
  // show would be noticed as well.
  const std::vector<uint8_t> before = Bytes(DProject::kIONaming);
  QByteArray bytes(4096, 0);
  // A formula gives the same bytes on every run: byte 0 is 0 and byte 1 is 7919 & 0xFF = 239. The
  // term i / 13 keeps the pattern from simply repeating every 256 bytes.
  for (int i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919 + i / 13) & 0xFF);
  Import(bytes, 0);
  EXPECT_EQ(Bytes(DProject::kIONaming), before);
  EXPECT_EQ(Column(view->List(), 0), (std::vector<std::string>{"Pump"}));
  EXPECT_FALSE(doc->IsModified());
  ASSERT_EQ(Asked().size(), 2u);
  EXPECT_EQ(Asked().front(),
            "\"" + ImportPath() + "\" is not a name list text: it holds binary data. The name list was not changed.");
  // The summary still follows the refusal as a second message. Finding the text at position 0
  // tests only how it begins, so the number of lines read is left open.
  EXPECT_EQ(Asked().back().rfind("Lines read:\t", 0), 0u) << Asked().back();
}

// An imported comment with a NUL is what saving and opening the project
// gives back, in either file format.
TEST_F(NameListView, AnImportedListIsAFixedPointOfSaveAndOpen) {
  Show();
  // The length must be given because the text contains a NUL, at which a plain C string would end.
  // The three lines take 16 + 15 + 12 = 43 bytes with their line ends; whoever edits the text has
  // to adjust the number.
  Import(QByteArray("Alpha;D1;ma\0in\r\nBeta;M2;\tleft\r\nGamma;D3;c\r\n", 43), ';');
  ASSERT_EQ(names->GetChildCount(), 3);
  const std::vector<uint8_t> imported = Bytes(DProject::kIONaming);
  for (int kind : {kFileText, kFileBinary}) {
    SCOPED_TRACE(kind);
    const std::string saved = PathOf(kind == kFileText ? "saved.jva" : "saved.jvb");
    ASSERT_TRUE(doc->WriteFile(saved, kind));
    // The saved file is opened as a second document beside the one under test, so it has to be
    // closed again in each pass.
    CJVWinDoc* again = tmpl->OpenDocumentFile(&saved, true);
    ASSERT_NE(again, nullptr);
    Archive ar;
    again->GetProject()->GetMember(DProject::kIONaming)->Serialize(ar);
    EXPECT_EQ(ar.GetData(), imported);
    tmpl->CloseDocument(again);
  }
}

// A tag link that answers whether a tag server is connected and records
// what the view asks of it.
struct TagRequest {
  int request;
  int32_t tagId;
  std::string name, tag, oldTag, address, comment;
  bool operator==(const TagRequest&) const = default;
};
struct TagServerRecord {
  bool connected = true;
  std::vector<TagRequest> requests;
  std::vector<std::string> editorOpenedOn;
};
// The project makes its link through a factory, so the tests reach the link's state through this
// global and not through the object. It outlives a single test and is therefore reset in
// BeforeOpen.
TagServerRecord g_server;

class FakeTagLink : public testsupport::EmptyNameSource<ProjectTagLink> {
 public:
  void Serialize(Archive&) override {}
  bool ExportText(TextFileContext&) override { return true; }
  bool ImportText(TextFileContext&) override { return true; }
  void HardwareChanged(DPLCDriver*, TerminalModel*) override {}
  void OpenNameFile(const std::string&) override {}
  std::string GetNameFile() override { return ""; }
  bool Commit() override { return true; }
  bool Rollback() override { return true; }
  void PollServer() override {}
  // Both questions are answered from the same flag at the time of the call, so a test can connect
  // or disconnect the server while the view is open.
  bool IsOnline() const override { return g_server.connected; }
  bool HasTagServer() const override { return g_server.connected; }
  bool HasNameFile() const override { return false; }
  bool AddTag(int16_t request, int32_t tagId, const std::string& name, const std::string& tag, const std::string& oldTag,
              const std::string& address, const std::string& comment, int32_t) override {
    // The last argument of AddTag is not recorded, so no test here can check it. Returning true
    // reports success to the view.
    g_server.requests.push_back({request, tagId, name, tag, oldTag, address, comment});
    return true;
  }
  bool ShowTagEditor(const std::string& tag) override {
    g_server.editorOpenedOn.push_back(tag);
    return true;
  }
};

class NameListWithTagServer : public NameListView {
 protected:
  // The factory has to be in place before the document opens, since that is when the link is made.
  // The reset also sets the server back to connected.
  void BeforeOpen() override {
    g_server = {};
    DProject::SetTagLinkFactory([](DProject&) -> std::unique_ptr<ProjectTagLink> { return std::make_unique<FakeTagLink>(); });
  }
  void TearDown() override {
    // The document made with the fake link is taken down first. The factory is a static setting
    // that would outlast the test, so RegisterTagLink runs afterwards.
    NameListView::TearDown();
    RegisterTagLink();
  }
  void AddTagged(const char* name, const char* address, const char* tag, uint32_t id) {
    AddName(name, address, "c");
    // The entry just added is taken to be the last child, which relies on AppendNaming adding at
    // the end.
    names->GetChildAt(names->GetChildCount() - 1)->SetTagrelayName(tag);
    names->GetChildAt(names->GetChildCount() - 1)->SetTagID(id);
  }
  std::string TagOf(int i) { return names->GetChildAt(i)->GetTagrelayName(); }
};

TEST_F(NameListWithTagServer, ColumnsAndTagFieldsFollowTheServer) {
  struct Case {
    bool connected;
    std::vector<int> widths;
  };
  // With a server there are nine units in the ratio 2:1:2:2:2. 500 / 9 cut to a whole number is
  // 55, which gives 110 and 55; without a server the five units of 100 return.
  const Case cases[] = {{true, {110, 55, 110, 110, 110}}, {false, {200, 100, 200}}};
  Show();
  view->List().resize(520, 200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.connected);
    g_server.connected = c.connected;
    view->Refresh();
    ASSERT_EQ(view->List().columnCount(), int(c.widths.size()));
    for (int i = 0; i < int(c.widths.size()); ++i) EXPECT_EQ(view->List().columnWidth(i), c.widths[i]) << i;
    for (int id : {V::kDatatypeLabel, V::kDatatype, V::kTagLabel, V::kTagName, V::kTagEditor})
      EXPECT_EQ(Enabled(id), c.connected) << id;
  }
  EXPECT_EQ(view->List().headerItem()->text(0).toStdString(), "Name");
  g_server.connected = true;
  view->Refresh();
  EXPECT_EQ(view->List().headerItem()->text(3).toStdString(), "Data type");
  EXPECT_EQ(view->List().headerItem()->text(4).toStdString(), "Tagrelay Name");
}

TEST_F(NameListWithTagServer, AddQueuesTheTagAndRefusesATagNameInUse) {
  AddTagged("Pump", "D100", "T1", 7);
  Show();
  Type(*view, V::kName, "Fan");
  Type(*view, V::kAddress, "D2");
  Type(*view, V::kTagName, "T2");
  Click(V::kAdd);
  EXPECT_TRUE(Asked().empty());
  // Nobody typed the comment "c": it was already in the form from Pump, the entry shown when the
  // view opened. The new tag is sent with id 0.
  EXPECT_EQ(g_server.requests, (std::vector<TagRequest>{{1, 0, "Fan", "T2", "", "D2", "c"}}));
  ASSERT_EQ(EntryNames(), (std::vector<std::string>{"Fan", "Pump"}));
  // The container is sorted by name after the add, so index 0 is now Fan and no longer Pump.
  EXPECT_EQ(TagOf(0), "T2");
  EXPECT_EQ(Column(view->List(), 4), (std::vector<std::string>{"T2", "T1"}));
  Type(*view, V::kName, "Fan2");
  Type(*view, V::kAddress, "D3");
  Type(*view, V::kTagName, "T1");
  Click(V::kAdd);
  ASSERT_EQ(Asked().size(), 1u);
  EXPECT_EQ(Asked().back(), "Tagrelay name not unique");
  EXPECT_EQ(names->GetChildCount(), 2);
  // The name in use is refused before anything is sent, so the server has still seen only the
  // request for Fan.
  EXPECT_EQ(g_server.requests.size(), 1u);
}

TEST_F(NameListWithTagServer, UpdateAddsChangesOrDeletesTheTagByItsNames) {
  struct Case {
    const char* oldTag;
    const char* newTag;
    std::vector<TagRequest> sent;
  };
  // The pair of old and new tag name decides the request: empty to T2 sends 1 with id 0 although
  // the entry holds 7, T1 to T2 sends 3 with both names, T1 to empty sends 2 with the old name in
  // both places, and empty to empty sends nothing.
  const Case cases[] = {
      {"", "T2", {{1, 0, "Pump", "T2", "", "D100", "c"}}},
      {"T1", "T2", {{3, 7, "Pump", "T2", "T1", "D100", "c"}}},
      {"T1", "", {{2, 7, "Pump", "T1", "T1", "D100", "c"}}},
      {"", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.oldTag) + " -> " + c.newTag);
    while (names->GetChildCount() > 0) names->DeleteAt(0);
    g_server.requests.clear();
    AddTagged("Pump", "D100", c.oldTag, 7);
    Show();
    ClickListRow(view->List(), 0);
    Type(*view, V::kTagName, c.newTag);
    Click(V::kUpdate);
    EXPECT_EQ(g_server.requests, c.sent);
    EXPECT_EQ(TagOf(0), c.newTag);
  }
  // Without a server the stored tag-sharing name stays and nothing is sent.
  g_server.connected = false;
  g_server.requests.clear();
  // The name is set directly in the entry while the last case has left it empty, so an update that
  // wrote the tag field back without a server would show up as a lost T9.
  names->GetChildAt(0)->SetTagrelayName("T9");
  view->Refresh();
  ClickListRow(view->List(), 0);
  Type(*view, V::kComment, "other");
  Click(V::kUpdate);
  EXPECT_TRUE(g_server.requests.empty());
  EXPECT_EQ(TagOf(0), "T9");
}

TEST_F(NameListWithTagServer, TagEditorOpensOnTheShownTagAndDeleteDropsTheTag) {
  AddTagged("Pump", "D100", "T1", 7);
  AddName("Fan", "D2");
  Show();
  // Rows are sorted by name, so row 1 is Pump although it was added first.
  ClickListRow(view->List(), 1);
  Click(V::kTagEditor);
  EXPECT_EQ(g_server.editorOpenedOn, (std::vector<std::string>{"T1"}));
  prompt.answer = PromptAnswer::Yes;
  Click(V::kDelete);
  EXPECT_EQ(g_server.requests, (std::vector<TagRequest>{{2, 7, "Pump", "T1", "T1", "D100", "c"}}));
  // Fan is the only row left and has no tag. Deleting it removes the entry but sends nothing, so
  // the count of requests stays at one. The answer Yes set above also serves this second deletion.
  ClickListRow(view->List(), 0);
  Click(V::kDelete);
  EXPECT_EQ(names->GetChildCount(), 0);
  EXPECT_EQ(g_server.requests.size(), 1u);
}

}  // namespace
}  // namespace listviewtest
