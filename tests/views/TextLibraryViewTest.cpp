// The message library views driven through their widgets: the buttons the
// typed number allows, Add of a new (empty) table, Update's next row and
// the messages it keeps, the table view at the codec's maximum, and the
// table view following its table's rename and deletion.

#include "views/DocumentViewFixture.h"

#include <QApplication>
#include <QPushButton>

#include "app/DocumentCommands.h"
#include "editors/BlockClipboard.h"
#include "model/contents/TextLibrary.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/CurrentContext.h"
#include "render/Dib.h"
#include "platform/CodePage.h"
#include "terminal/models/TerminalModel.h"
#include "ui/FullRowListCtrl.h"
#include "views/CViewTextLibrary.h"

namespace listviewtest {
namespace {

using B = CViewTextLibraryBase;
// Drives the two message library views, the list of tables and the view of one table's messages,
// by typing and clicking, then checks the library in the project. A test opens a document, fills
// the library directly and only then shows a view, because the rows are loaded in the initial
// update. The table view also needs its table number set as pending before it is built, since its
// constructor takes just the document. The constants are control numbers: the first two belong to
// the table list's form, the last to the message form.
constexpr int kNumber = 528, kName = 529, kTextNumber = 746;

class TextLibraryView : public ListViewTest {
 protected:
  void Open(int type = kR700V4) {
    OpenDocument(type);
    library = dynamic_cast<DTextLibrary*>(project->GetMember(DProject::kTextLibrary));
    ASSERT_NE(library, nullptr);
  }
  // Builds the table locally and returns the one the library holds, which is the one to inspect
  // later. Messages are numbered from 1, so messages = 3 gives "message 1" to "message 3"; the
  // default makes an empty table.
  DTextLibraryTable* AddTable(uint32_t number, const char* name, int messages = 0) {
    DTextLibraryTable table;
    table.m_No.Set(number);
    table.m_Descr.Set(name);
    for (int i = 1; i <= messages; ++i) {
      DTextLibraryText text;
      text.m_No.Set(static_cast<uint32_t>(i));
      text.m_Text.Set("message " + std::to_string(i));
      table.GetOrAddText(text);
    }
    return library->GetOrAddTable(table);
  }
  template <class View>
  std::unique_ptr<View> Show() {
    auto view = std::make_unique<View>(*doc);
    view->OnInitialUpdate();
    uitest::ShowActive(*view);
    // Cleared after the view is up, so that filling the library and loading the rows do not count
    // as changes.
    doc->SetModifiedFlag(false);
    return view;
  }
  void SelectRow(B& view, int row) {
    ClickRow(view.List(), row);
  }
  DTextLibrary* library = nullptr;
};

TEST_F(TextLibraryView, TheCommandNeedsAMessageTableCodec) {
  // These record that the list of types contains terminals with the codec and terminals without
  // it; otherwise the loop could pass after seeing one kind only.
  bool with = false, without = false;
  RegisterTextLibraryViews();
  for (int type : {kR700V4, kQOV90, 16, 31, 4, 12}) {
    OpenDocument(type);
    // DocumentCommandState gets no project as an argument, so the project under test is made the
    // current one.
    CurrentProjectScope scope(project);
    CommandState state;
    ASSERT_TRUE(DocumentCommandState(32884, state));
    const bool codec = project->GetTerminal()->GetTextLibraryTableCodec() != nullptr;
    EXPECT_EQ(state.enabled, codec) << type;
    EXPECT_FALSE(state.notInBuild);
    (codec ? with : without) = true;
    // The next pass opens another document, so this frame goes first, and the pointer is cleared
    // so that it is not deleted twice.
    delete frame;
    frame = nullptr;
    tmpl->CloseAllDocumentsWithoutAsking();
  }
  EXPECT_TRUE(with && without);
}

TEST_F(TextLibraryView, TheTypedNumberDecidesAddAndUpdate) {
  Open();
  AddTable(1, "Alarms");
  AddTable(2, "States");
  auto view = Show<CViewTextLibrary>();
  SelectRow(*view, 0);
  const struct {
    const char* typed;
    bool add, update;
    int defaultButton;
  } cases[] = {{"2", false, false, B::kUpdate}, {"1", false, true, B::kUpdate}, {"7", true, false, B::kAdd}};
  for (const auto& c : cases) {
    Type(*view, kNumber, c.typed);
    EXPECT_EQ(Enabled(*view, B::kAdd), c.add) << c.typed;
    EXPECT_EQ(Enabled(*view, B::kUpdate), c.update) << c.typed;
    if (c.add) { EXPECT_TRUE(FindControlAs<QPushButton>(*view, c.defaultButton)->isDefault()) << c.typed; }
  }
}

TEST_F(TextLibraryView, AddAfterATableWithMessagesMakesAnEmptyTable) {
  Open();
  AddTable(1, "Alarms", 3);
  auto view = Show<CViewTextLibrary>();
  SelectRow(*view, 0);
  // The form was loaded from a table with three messages. Add may take the typed number and name
  // from it, but not those messages.
  Type(*view, kNumber, "5");
  Type(*view, kName, "Copy");
  Click(*view, B::kAdd);
  ASSERT_EQ(library->GetChildCount(), 2);
  DTextLibraryTable* added = library->GetChildAt(library->IndexOfNumberedChild(5));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->m_Descr.Get(), "Copy");
  EXPECT_EQ(added->GetChildCount(), 0);
  // The source table keeps its three messages, so Add neither moved nor shared them.
  EXPECT_EQ(library->GetChildAt(0)->GetChildCount(), 3);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(Column(view->List(), 0), (std::vector<std::string>{"1", "5"}));
}

TEST_F(TextLibraryView, AddNearTheMemoryLimitCountsTheNewTableEmpty) {
  Open();
  DTextLibraryTable* big = AddTable(1, "Alarms", 300);
  // The sizes are brought up to date by hand, table before library, because the filling below is
  // steered by them.
  big->RecomputeSize();
  library->RecomputeSize();
  // Fill the terminal's memory up to half the big table's size below its
  // end: room for an empty table, not for the big one's messages.
  CurrentProjectScope scope(project);
  DSymbolContainer* symbols = GetCurrentSymbolContainer();
  ASSERT_NE(symbols, nullptr);
  const int32_t capacity = project->GetTerminal()->GetMemoryCapacity();
  // Values run from 0 to 250 and so fit 8 bits. Neighbours differ: row 0 begins 0, 138, 25, since
  // 7919 % 251 is 138. The picture thus has no runs of equal pixels along a row.
  auto noise = [](int rows) {
    std::unique_ptr<Dib> picture = Dib::Create(320, rows, 8);
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < 320; ++x) picture->SetPixel(x, y, (x * 7919 + y * 104729) % 251);
    return picture;
  };
  DSymbol whole;
  whole.SetBitmap(*noise(240));
  whole.RecomputeSize();
  int made = 0;
  // Adds a copy under a name of its own, FILL0, FILL1 and so on. The copy's size is recomputed
  // before it joins the container, since room() reads the project's size after each step.
  auto add = [&](const DSymbol& from) {
    DSymbol* s = symbols->CreateSymbol();
    s->CopyFrom(from);
    s->SetName("FILL" + std::to_string(made++));
    s->RecomputeSize();
    symbols->AddTail(s);
  };
  // Reaches 0 when the free memory equals half the big table. If that table took 8000 bytes, the
  // filling would aim at 4000 free bytes.
  auto room = [&] { return capacity - project->GetSize() - big->GetSize() / 2; };
  while (room() > whole.GetSize()) add(whole);
  while (room() > 400) {
    DSymbol part;
    // A row has 320 pixels of one byte; dividing by 330 leaves a margin against overshooting. With
    // 3300 bytes of room this gives 10 rows, or 3200 bytes of pixels. The clamp keeps the height
    // between one row and a full picture.
    part.SetBitmap(*noise(std::clamp(static_cast<int>(room() / 330), 1, 240)));
    add(part);
  }
  // The big table's size stands on both sides, so this says that the project itself still fits.
  // The next line says that a second table of that size would not.
  ASSERT_LT(project->GetSize() + big->GetSize(), capacity + big->GetSize());
  ASSERT_GT(project->GetSize() + big->GetSize(), capacity);
  auto view = Show<CViewTextLibrary>();
  SelectRow(*view, 0);
  Type(*view, kNumber, "5");
  prompt.asked.clear();
  Click(*view, B::kAdd);
  // Had Add counted the selected table's 300 messages for the new one, it would have run over the
  // limit and asked.
  EXPECT_TRUE(prompt.asked.empty()) << prompt.asked.size();
  EXPECT_GE(library->IndexOfNumberedChild(5), 0);
}

TEST_F(TextLibraryView, ATableNameIsTerminalTextThatUpdateKeepsByteForByte) {
  Open();
  // The code page has to be set before the view opens, because the name is decoded with it. In
  // page 850 the bytes C9 CD BB are box-drawing characters and 81 is a u with diaeresis.
  ASSERT_TRUE(CodePage::SetCurrentOem(850));
  AddTable(1, "\xC9\xCD\xBB \x81");
  auto view = Show<CViewTextLibrary>();
  SelectRow(*view, 0);
  EXPECT_EQ(Text(*view, kName), QString::fromUtf8("\u2554\u2550\u2557 \u00FC"));
  // Nothing was typed: Update sends the name from bytes to Unicode and back, and must end at the
  // same bytes.
  Click(*view, B::kUpdate);
  EXPECT_EQ(library->GetChildAt(0)->m_Descr.Get(), "\xC9\xCD\xBB \x81");
}

TEST_F(TextLibraryView, UpdateSelectsTheNextRowAndKeepsTheTablesMessages) {
  Open();
  for (uint32_t n = 1; n <= 4; ++n) AddTable(n, "T", 1);
  auto view = Show<CViewTextLibrary>();
  SelectRow(*view, 2);
  // Meanwhile the table view adds a message to table 3.
  DTextLibraryText text;
  text.m_No.Set(9);
  // The form loaded table 3 when it had one message. Message 9 comes afterwards, so a count of 2
  // after Update proves that no older copy of the table was written back.
  library->GetChildAt(2)->GetOrAddText(text);
  Type(*view, kName, "Renamed");
  Click(*view, B::kUpdate);
  EXPECT_EQ(library->GetChildAt(2)->m_Descr.Get(), "Renamed");
  EXPECT_EQ(library->GetChildAt(2)->GetChildCount(), 2);
  // Update moved on from row 2 to row 3, so the next name typed goes to table 4.
  EXPECT_EQ(view->List().GetFirstSelected(), 3);
  Type(*view, kName, "Last");
  Click(*view, B::kUpdate);
  // Row 3 is the last one: with no next row, the selection ends up empty.
  EXPECT_EQ(view->List().GetSelectedCount(), 0);
  EXPECT_EQ(library->GetChildAt(3)->m_Descr.Get(), "Last");
}

TEST_F(TextLibraryView, ATableAtTheCodecsMaximumTakesNoMoreMessages) {
  Open();
  DTextLibraryTable* table = AddTable(1, "Full");
  const int maximum = table->GetMaxTextCount();
  ASSERT_GT(maximum, 0);
  for (int i = 1; i <= maximum; ++i) {
    DTextLibraryText text;
    text.m_No.Set(static_cast<uint32_t>(i));
    text.m_Text.Set("old");
    table->GetOrAddText(text);
  }
  SetPendingTextLibraryTable(1);
  auto view = Show<CViewTextLibraryTable>();
  EXPECT_EQ(view->GetTable(), 1);
  // The number after the maximum is unused, so the full table is the one reason for Add to stay
  // disabled.
  Type(*view, kTextNumber, std::to_string(maximum + 1).c_str());
  EXPECT_FALSE(Enabled(*view, B::kAdd));
  // A paste of one existing and one new number only overwrites.
  DTextLibraryTable clip;
  // Number 1 exists in the full table and maximum + 5 does not, so the paste has one message to
  // overwrite and one to leave out.
  for (uint32_t n : {1u, static_cast<uint32_t>(maximum + 5)}) {
    DTextLibraryText text;
    text.m_No.Set(n);
    text.m_Text.Set("new");
    clip.GetOrAddText(text);
  }
  ASSERT_GT(CopyContainerToClipboard(clip, true), 0);
  // Index -1 stands for all rows; the paste starts with nothing selected.
  view->List().SelectItem(-1, false);
  view->Paste();
  EXPECT_EQ(table->GetChildCount(), maximum);
  EXPECT_EQ(table->GetChildAt(0)->m_Text.Get(), "new");
}

TEST_F(TextLibraryView, ATableViewFollowsItsTablesRenameAndDeletion) {
  Open();
  AddTable(3, "Pumps", 1);
  AddTable(4, "Other");
  SetPendingTextLibraryTable(3);
  auto* tableView = new CViewTextLibraryTable(*doc);
  // Set before the frame is created, so that the frame is made for this kind of view.
  SetPendingViewKind(kViewTextLibraryTable);
  auto* tableFrame = new CJVMdiChildWnd(*doc, tableView);
  tableView->OnInitialUpdate();
  EXPECT_EQ(tableView->GetPrintTitle(), "Message library 3 (Pumps)");
  auto libraryView = Show<CViewTextLibrary>();
  SelectRow(*libraryView, 0);
  Type(*libraryView, kName, "Valves");
  Click(*libraryView, B::kUpdate);
  // The test does not touch the table view after the rename; Update in the library view has to
  // reach both its title and its frame's.
  EXPECT_EQ(tableView->GetPrintTitle(), "Message library 3 (Valves)");
  EXPECT_TRUE(tableFrame->windowTitle().startsWith("Message library 3 (Valves)"));
  // A QPointer becomes null when the frame is destroyed, so it can still be asked after the
  // deletion.
  QPointer<CJVMdiChildWnd> watched(tableFrame);
  // Update moved the selection on to table 4, so table 3 has to be picked again before Delete.
  SelectRow(*libraryView, 0);
  prompt.answer = PromptAnswer::Yes;
  Click(*libraryView, B::kDelete);
  EXPECT_EQ(prompt.asked.back().text, "Selected libraries will be deleted. Proceed?");
  QApplication::processEvents();
  // Qt can hold back deleteLater() during processEvents(), so the deferred deletes are delivered
  // explicitly.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watched.isNull() || !watched->isVisible());
  EXPECT_EQ(libraryView->List().topLevelItemCount(), 1);
}

}  // namespace
}  // namespace listviewtest
