// What the program tells the user is what it does: the exit question names
// each changed project as its window does, every tip of the day holds for
// the program (each tip has its check here, run through the windows), and
// the status bar's editor panes go with the editor.

#include "editors/ProgramFixture.h"
#include "editors/program/ProgramWindowsScope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "app/Commands.h"
#include "app/Document.h"
#include "app/SplashDialog.h"
#include "app/TipDialog.h"
#include "editors/CViewText.h"
#include "model/contents/BlockContainer.h"
#include "model/project/ProjectFile.h"
#include "support/ProgramStart.h"
#include "ui/DialogTemplate.h"
#include "ui/FullRowListCtrl.h"

namespace fs = std::filesystem;

namespace {

// Runs the program inside the test process and compares its own words with its behaviour. The
// fixture starts it with one project and offers member functions that work commands, dialogs and
// windows; kTips pairs a tip's text with one of them, and the parameterised test calls it through
// a member pointer. A plain test keeps that table and the tips file equal in both directions, and
// two fixture tests cover the exit questions and the status panes. The steps share the running
// application, its main frame and a recording prompt, whose answer has to be set before the
// command that asks. Commands and window changes are followed by Settle, so that posted events are
// handled before the results are read.
constexpr int kR700V4 = 23;
constexpr int kR700V5 = 36;
const DriverIdentity kModbus("modbus_drv", "ModBus RTU", "ModBus");

// Removes the ampersands first, then one trailing group of three dots, so "&Save As..." becomes
// "Save As". This lets menu and check box texts be compared with the plain wording of the tips.
std::string WithoutMnemonic(const QString& text) {
  QString plain = text;
  plain.remove(QLatin1Char('&'));
  if (plain.endsWith(QLatin1String("..."))) plain.chop(3);
  return plain.toStdString();
}

// The tip checks are public because kTips, outside the class, takes their addresses. They return
// void, which the ASSERT macros in them require.
class ProgramTexts : public testing::Test, protected ProgramRun {
 protected:
  // The profile values and the default driver are written before the program starts, so that it
  // starts from them and not from what an earlier test left. The block list setting of 0 is what
  // lets the first new project of a test open in the block manager.
  void SetUp() override {
    uitest::EnsureApplication();
    EnsureScratchProfile();
    Profile::App().DeleteProfileSection("Position");
    Profile::App().WriteProfileInt("General", "BlockListAsDefault", 0);
    kModbus.SaveAsDefault();
    RegisterTextBlockEditor();
    StartProgramOn(kR700V4);
    // A failed ASSERT in StartProgramOn returns from that function alone, and main may still be
    // null then. Without this check the next line would use it.
    if (HasFatalFailure()) return;
    main->show();
    Settle();
  }
  void TearDown() override { EndProgram(); }
  // Runs a command that opens a modal window and lets `answer` work it.
  template <typename Window>
  void RunModal(int command, const std::function<void(Window&)>& answer) {
    bool shown = false;
    // The command blocks in the modal window's own event loop, so the answer has to be queued
    // beforehand and runs inside that loop. If no window comes up, the timer fires in Settle
    // instead, finds no modal widget and leaves shown false. The answer must close the window, or
    // RunCommand does not return.
    QTimer::singleShot(0, [&] {
      auto* window = dynamic_cast<Window*>(QApplication::activeModalWidget());
      ASSERT_NE(window, nullptr) << command;
      shown = true;
      answer(*window);
    });
    main->RunCommand(command);
    Settle();
    EXPECT_TRUE(shown) << command;
  }
  // File > New, the project settings dialog worked by `answer`.
  void NewProject(const std::function<void(QDialog&)>& answer) { RunModal<QDialog>(ID_FILE_NEW, answer); }
  void NewProject() {
    // Leaves the proposed terminal and controller as they are and clicks control 1, which accepts
    // the dialog.
    NewProject([](QDialog& d) { FindControlAs<QAbstractButton>(d, 1)->click(); });
  }
  static int TerminalType(CJVWinDoc& doc) {
    int type = 0;
    DriverIdentity identity;
    doc.GetProject()->GetHardwareSelection(type, identity);
    return type;
  }
  std::string Pane(int id) const {
    // Panes are labels whose object name is their id in decimal, so 59142 is looked up as "59142".
    // The id must belong to an existing pane.
    return main->statusBar()->findChild<QLabel*>(QString::number(id))->text().toStdString();
  }
  bool PaneEnabled(int id) const { return main->statusBar()->findChild<QLabel*>(QString::number(id))->isEnabled(); }
  std::vector<CJVMdiChildWnd*> Frames() const {
    std::vector<CJVMdiChildWnd*> frames;
    for (QMdiSubWindow* w : main->MdiArea().subWindowList())
      if (auto* f = dynamic_cast<CJVMdiChildWnd*>(w)) frames.push_back(f);
    return frames;
  }
  // Whether the menu bar has the item, texts without mnemonics and dots.
  bool HasMenuItem(const std::string& menu, const std::string& item) const {
    for (QAction* top : main->menuBar()->actions()) {
      if (WithoutMnemonic(top->text()) != menu || !top->menu()) continue;
      // Looks at the direct entries of the menu, not inside submenus. The text after a tab is the
      // shortcut and is cut off before comparing: "&Save\tCtrl+S" is compared as "Save".
      for (QAction* a : top->menu()->actions())
        if (WithoutMnemonic(a->text().section(QLatin1Char('\t'), 0, 0)) == item) return true;
    }
    return false;
  }

  // ------------------------------------------------ what each tip says
 public:

  // The program was started on type 23, so the first dialog has to propose R700 V4.00. Type 36 is
  // chosen there and accepted, and a second dialog must then propose that name.
  void NewProposesTheLastChoice() {
    TerminalListEntry other;
    ASSERT_TRUE(FindTerminalListEntryByType(kR700V5, other));
    std::string terminal, controller;
    NewProject([&](QDialog& d) {
      auto* terminals = FindControlAs<QComboBox>(d, CDiaProjectSettings::kTerminalList);
      terminal = ToAnsi(terminals->currentText());
      controller = ToAnsi(FindControlAs<QLabel>(d, CDiaProjectSettings::kControllerText)->text());
      terminals->setCurrentIndex(terminals->findText(FromAnsi(other.name)));
      // Qt emits activated for a user's choice, not for setCurrentIndex. It is emitted by hand so
      // that the dialog reacts as it would to a user picking the entry.
      emit terminals->activated(terminals->currentIndex());
      FindControlAs<QAbstractButton>(d, 1)->click();
    });
    EXPECT_EQ(terminal, "R700 V4.00");
    EXPECT_EQ(controller, "Modbus Master RTU/Generic Modbus");
    ASSERT_NE(GetActiveDocument(), nullptr);
    EXPECT_EQ(TerminalType(*GetActiveDocument()), kR700V5);
    NewProject([&](QDialog& d) {
      terminal = ToAnsi(FindControlAs<QComboBox>(d, CDiaProjectSettings::kTerminalList)->currentText());
      // The second dialog is opened just to read its proposal, and is dismissed with control 2.
      FindControlAs<QAbstractButton>(d, 2)->click();
    });
    EXPECT_EQ(terminal, other.name);
  }

  void AProjectOpensInTheBlockManager() {
    NewProject();
    ASSERT_NE(GetActiveChildFrame(), nullptr);
    EXPECT_EQ(GetActiveChildFrame()->GetViewKind(), kViewBlockDiagram);
    ASSERT_TRUE(main->RunCommand(34000));  // View > Use block list
    NewProject();
    ASSERT_NE(GetActiveChildFrame(), nullptr);
    ASSERT_EQ(GetActiveChildFrame()->GetViewKind(), kViewBlockList);
    auto* list = dynamic_cast<CViewBlockList*>(GetActiveView());
    ASSERT_NE(list, nullptr);
    CJVWinDoc* doc = GetActiveDocument();
    auto* blocks = dynamic_cast<DBlockContainer*>(doc->GetProject()->GetMember(DProject::kBlocks));
    {
      // The block is created while its project is the current one. The braces end that scope
      // before the views are updated.
      CurrentProjectScope scope(doc->GetProject());
      blocks->GetOrCreateBlock(5, false);
    }
    // The block went straight into the container, not through a window, so the views have to be
    // told before the list is searched for its row.
    doc->UpdateAllViews(nullptr, 1, nullptr);
    list->List().SelectItem(-1, false);
    for (int row = 0; row < list->List().topLevelItemCount(); ++row)
      if (list->RowNumber(row) == 5) list->List().SelectItem(row, true);
    // The key press below is handled at once, so the answer to a question about the deletion must
    // already be in place.
    prompt.answer = PromptAnswer::Yes;
    list->List().setFocus();
    QTest::keyClick(&list->List(), Qt::Key_Delete);
    EXPECT_EQ(blocks->FindBlock(5), nullptr);
  }

  void SaveKeepsTheKindSaveAsChoosesIt() {
    const fs::path folder = testsupport::ScratchFolder("kinds");
    // Reads at most 254 bytes and passes on the number really read, so an empty file is judged as
    // zero bytes and not as 254 zeros.
    auto kindOf = [](const fs::path& file) {
      std::ifstream in(file, std::ios::binary);
      uint8_t head[254] = {};
      in.read(reinterpret_cast<char*>(head), sizeof head);
      return DetectProjectFileKind(head, static_cast<size_t>(in.gcount()));
    };
    for (int kind : {kFileBinary, kFileText}) {
      const std::string path = (folder / (kind == kFileBinary ? "plant.jvb" : "plant.jva")).string();
      // On the first pass this is the project the program started with. On the second it is the
      // one just reopened from plant.jvb, which is now turned into a text project.
      CJVWinDoc* made = GetActiveDocument();
      made->SetFileKind(kind);
      ASSERT_TRUE(made->DoSave(&path));
      // Closing and reopening makes the document take its kind from the file. Otherwise the Save
      // below would merely show the kind set by hand above.
      app.GetDocTemplate().CloseAllDocumentsWithoutAsking();
      ASSERT_TRUE(app.OpenDocument(path));
      Settle();
      GetActiveDocument()->SetModifiedFlag(true);
      std::ofstream(path, std::ios::trunc).close();  // what Save writes is all there is
      main->RunCommand(ID_FILE_SAVE);
      EXPECT_EQ(kindOf(path), kind == kFileBinary ? ProjectFileKind::Binary : ProjectFileKind::ImportExport) << path;
    }
    QStringList filters;
    RunModal<QFileDialog>(ID_FILE_SAVE_AS, [&](QFileDialog& d) {
      filters = d.nameFilters();
      d.reject();
    });
    EXPECT_TRUE(filters.contains("JVQ Ascii (*.jva)")) << filters.join(' ').toStdString();
    EXPECT_TRUE(filters.contains("JVQ Binary file (*.jvb)"));
  }

  void AnOldProjectBecomesATextProject() {
    const fs::path old = testsupport::ScratchFolder("old") / "plant.jv";
    // With no plant.jva at the start, the file read at the end must have been written by this run.
    fs::remove(old.parent_path() / "plant.jva");
    // The old files name the controller by its old model name.
    std::ofstream(old) << "; Velodan Project file\n[Project]\nProjectName=Demo\nQOVType=R700 V4.00\nPLCType=SLC\n";
    RunModal<QFileDialog>(ID_FILE_OPEN, [&](QFileDialog& d) {
      d.selectFile(QString::fromStdString(old.string()));
      // QFileDialog declares accept as protected, while QDialog has it public. Calling through the
      // base still reaches the file dialog's override, as the function is virtual.
      static_cast<QDialog&>(d).accept();
    });
    CJVWinDoc* doc = GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetFileKind(), kFileText);
    // Right after the conversion the path ends in upper-case JVA. The first save proposes
    // plant.jva in lower case, and the document takes that path once it is accepted.
    EXPECT_EQ(doc->GetPathName(), (old.parent_path() / "plant.JVA").string());
    EXPECT_TRUE(std::any_of(prompt.asked.begin(), prompt.asked.end(), [](const auto& a) {
      return a.text.find("converted to new file format (.jva)") != std::string::npos;
    }));
    // Its first save asks where, proposing the new kind's name beside it.
    const std::string converted = (old.parent_path() / "plant.jva").string();
    RunModal<QFileDialog>(ID_FILE_SAVE, [&](QFileDialog& d) {
      EXPECT_EQ(d.selectedFiles().value(0).toStdString(), converted);
      static_cast<QDialog&>(d).accept();
    });
    EXPECT_EQ(doc->GetPathName(), converted);
    std::ifstream written(converted);
    std::string first;
    std::getline(written, first);
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test; the rest of the line may differ.
    EXPECT_EQ(first.rfind("; Velodan import/export file", 0), 0u) << first;
  }

  void TheSplashGoesAtAKeyOrAClick() {
    SplashDialog splash("Version 4.0.0.0", "Copyright 2026 by Vornaks");
    for (bool key : {true, false}) {
      splash.show();
      Settle();
      ASSERT_TRUE(splash.isVisible());
      if (key)
        QTest::keyClick(&splash, Qt::Key_Space);
      else
        QTest::mouseClick(&splash, Qt::LeftButton);
      // No Settle comes between the input and this check, so the splash has to hide while it
      // handles the event. The same object is shown again for the second round.
      EXPECT_FALSE(splash.isVisible()) << (key ? "key" : "click");
    }
  }

  void TheProjectLineShowsTheActiveProject() {
    CJVMdiChildWnd* first = GetActiveChildFrame();
    ASSERT_NE(first, nullptr);
    auto line = [this] {
      // The line is brought up to date by the idle update, which the test calls itself instead of
      // waiting for the program to become idle.
      main->OnIdleUpdate();
      return main->findChild<QLabel*>(QStringLiteral("20015"))->text().toStdString();
    };
    std::string shown = line();
    EXPECT_NE(shown.find("R700 V4.00"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Size: "), std::string::npos) << shown;
    EXPECT_NE(shown.find("Modbus Master RTU/Generic Modbus"), std::string::npos) << shown;
    TerminalListEntry other;
    ASSERT_TRUE(FindTerminalListEntryByType(kR700V5, other));
    NewProject([&](QDialog& d) {
      auto* terminals = FindControlAs<QComboBox>(d, CDiaProjectSettings::kTerminalList);
      terminals->setCurrentIndex(terminals->findText(FromAnsi(other.name)));
      emit terminals->activated(terminals->currentIndex());
      FindControlAs<QAbstractButton>(d, 1)->click();
    });
    // The space after the name keeps a longer terminal name that merely begins with it from
    // matching.
    EXPECT_NE(line().find(other.name + " "), std::string::npos) << line();
    main->MdiArea().setActiveSubWindow(first);
    Settle();
    EXPECT_NE(line().find("R700 V4.00"), std::string::npos) << line();
  }

  void TheWindowMenuArrangesTheOpenWindows() {
    ASSERT_TRUE(OpenViewOfKind(kViewAlarms, 0));
    ASSERT_TRUE(OpenViewOfKind(kViewTimeChannels, 0));
    Settle();
    // The project's first window plus the two opened here. The counts of 3 below rest on this.
    ASSERT_EQ(Frames().size(), 3u);
    main->RunCommand(ID_WINDOW_CASCADE);
    Settle();
    std::set<int> lefts, tops;
    for (CJVMdiChildWnd* f : Frames()) lefts.insert(f->x()), tops.insert(f->y());
    // Equal positions would merge in the set, so a size of 3 means that no two windows share a
    // left edge; the tops are checked likewise.
    EXPECT_EQ(lefts.size(), 3u);
    EXPECT_EQ(tops.size(), 3u);
    main->RunCommand(ID_WINDOW_TILE_HORZ);
    Settle();
    const std::vector<CJVMdiChildWnd*> frames = Frames();
    // Starting j behind i compares each pair once: for three windows 0-1, 0-2 and 1-2. Windows
    // that merely touch do not count as intersecting.
    for (size_t i = 0; i < frames.size(); ++i)
      for (size_t j = i + 1; j < frames.size(); ++j)
        EXPECT_FALSE(frames[i]->geometry().intersects(frames[j]->geometry())) << i << " " << j;
  }

  void TheTipsCanBeTurnedOffAndShownAgain() {
    // The stored value runs opposite to what its name suggests: with 0 the tips are shown at
    // start-up, as the next line confirms.
    Profile::App().WriteProfileInt("Tip", "StartUp", 0);
    ASSERT_TRUE(TipDialog::ShouldShowAtStartup());
    std::string box;
    RunModal<TipDialog>(ID_TIP_OF_THE_DAY, [&](TipDialog& d) {
      auto* check = FindControlAs<QCheckBox>(d, 61225);
      box = WithoutMnemonic(check->text());
      check->setChecked(false);
      FindControlAs<QAbstractButton>(d, 1)->click();
    });
    EXPECT_EQ(box, "Show Tips on StartUp");
    EXPECT_FALSE(TipDialog::ShouldShowAtStartup());
    // Shown again on request, the start-up choice kept.
    RunModal<TipDialog>(ID_TIP_OF_THE_DAY, [](TipDialog& d) { d.OnClose(); });
    EXPECT_FALSE(TipDialog::ShouldShowAtStartup());
  }

};

// Each tip of the day as the tips file has it, the menu items it names and
// what shows that it holds.
struct TipCheck {
  // Must equal the line in the tips file character for character.
  const char* tip;
  // Menu and item as the user reads them, without mnemonic or dots. The pair must also occur in
  // the tip as "Menu > Item"; the list is empty for a tip that names no menu item.
  std::vector<std::pair<const char*, const char*>> menuItems;
  void (ProgramTexts::*holds)();
};

// A tip that is added, reworded or removed in the tips file needs the same change here, or the
// comparison test fails. Each entry also becomes one run of TipHolds.
const TipCheck kTips[] = {
    {"File > New asks for the terminal and the controller system of the new project and proposes the ones you "
     "chose last.",
     {{"File", "New"}},
     &ProgramTexts::NewProposesTheLastChoice},
    {"A project opens in the Block Manager; with View > Use block list it opens in the block list, where you select "
     "blocks and press Delete to remove them.",
     {{"View", "Use block list"}},
     &ProgramTexts::AProjectOpensInTheBlockManager},
    {"File > Save writes the file kind the project was read from; File > Save As lets you choose the text or the "
     "binary kind.",
     {{"File", "Save"}, {"File", "Save As"}},
     &ProgramTexts::SaveKeepsTheKindSaveAsChoosesIt},
    {"An old .jv project is converted to the import/export text kind (.jva) when you open it.",
     {},
     &ProgramTexts::AnOldProjectBecomesATextProject},
    {"Press a key or click while the splash is shown to close it at once.", {}, &ProgramTexts::TheSplashGoesAtAKeyOrAClick},
    {"The toolbar's project line shows the terminal, the project size and the PLC driver of the active project.",
     {},
     &ProgramTexts::TheProjectLineShowsTheActiveProject},
    {"Window > Cascade and Window > Tile arrange the open windows.",
     {{"Window", "Cascade"}, {"Window", "Tile"}},
     &ProgramTexts::TheWindowMenuArrangesTheOpenWindows},
    {"Uncheck \"Show Tips on StartUp\" to start without this dialog; Help > Tip of the Day shows it again.",
     {{"Help", "Tip of the Day"}},
     &ProgramTexts::TheTipsCanBeTurnedOffAndShownAgain},
};

// The tips the program ships, as the tip dialog reads them.
std::vector<std::string> ShippedTips() {
  // EXPECT is used because ASSERT cannot stand in a function that returns a value. Without the
  // file the list comes back empty, and the table entries are then reported as not in the tips
  // file.
  std::ifstream file(std::string(JV_SOURCE_DIR) + "/app/tips.txt");
  EXPECT_TRUE(file.good());
  std::vector<std::string> tips;
  for (std::string line; std::getline(file, line);)
    if (!line.empty() && line[0] != ' ' && line[0] != '\t' && line[0] != ';') tips.push_back(line);
  return tips;
}

TEST(Tips, EveryShippedTipHasItsCheck) {
  const std::vector<std::string> tips = ShippedTips();
  for (const std::string& tip : tips)
    EXPECT_TRUE(std::any_of(std::begin(kTips), std::end(kTips), [&](const TipCheck& c) { return tip == c.tip; }))
        << "no check shows that this tip holds: " << tip;
  for (const TipCheck& c : kTips)
    EXPECT_NE(std::find(tips.begin(), tips.end(), c.tip), tips.end()) << "not in the tips file: " << c.tip;
}

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class TipHolds : public ProgramTexts, public testing::WithParamInterface<TipCheck> {};

TEST_P(TipHolds, ForTheProgram) {
  const TipCheck& c = GetParam();
  SCOPED_TRACE(c.tip);
  // These are EXPECT checks, so a missing menu item is reported and the tip's behaviour is still
  // run afterwards.
  for (const auto& [menu, item] : c.menuItems) {
    EXPECT_NE(std::string(c.tip).find(std::string(menu) + " > " + item), std::string::npos) << item;
    EXPECT_TRUE(HasMenuItem(menu, item)) << menu << " > " << item;
  }
  (this->*c.holds)();
}

INSTANTIATE_TEST_SUITE_P(EveryTip, TipHolds, testing::ValuesIn(kTips));

TEST_F(ProgramTexts, ExitAsksAboutEachChangedProjectByItsFileOrItsTitle) {
  // Together with the project from the start this makes three, which is why the new ones are
  // titled Project2 and Project3.
  NewProject();
  NewProject();
  std::vector<CJVWinDoc*> docs;
  for (const auto& doc : app.GetDocTemplate().Documents()) docs.push_back(doc.get());
  ASSERT_EQ(docs.size(), 3u);
  EXPECT_EQ(docs[1]->GetTitle(), "Project2");
  EXPECT_EQ(docs[2]->GetTitle(), "Project3");
  const std::string saved = (testsupport::ScratchFolder("exit") / "plant.jva").string();
  // Saving gives the first project a file, so its question must name the full path, while the
  // other two are still known by title. The save comes before the changed flags are set, so that
  // all three count as changed at exit.
  ASSERT_TRUE(docs[0]->DoSave(&saved));
  for (CJVWinDoc* doc : docs) doc->SetModifiedFlag(true);
  // Drops questions recorded so far, so that those of the exit command alone are compared.
  prompt.asked.clear();
  prompt.answer = PromptAnswer::No;
  main->RunCommand(ID_APP_EXIT);
  Settle();
  // A multiset ignores the order of the questions but keeps duplicates, so asking twice about one
  // project fails too.
  std::multiset<std::string> questions;
  for (const auto& a : prompt.asked) questions.insert(a.text);
  EXPECT_EQ(questions, (std::multiset<std::string>{"Save changes to " + saved + "?", "Save changes to Project2?",
                                                   "Save changes to Project3?"}));
}

TEST_F(ProgramTexts, TheEditorsStatusPanesGoWithTheEditor) {
  CJVMdiChildWnd* list = GetActiveChildFrame();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(OpenViewOfKind(kViewTextBlock, 2));
  Settle();
  CJVMdiChildWnd* editor = GetActiveChildFrame();
  auto* text = dynamic_cast<CViewText*>(GetActiveView());
  ASSERT_NE(text, nullptr);
  text->Engine().TypeChar('A');
  text->Engine().ToggleOverwrite();
  main->OnIdleUpdate();
  // The caret now stands behind the one typed character, so the first pane shows 1 and the second
  // 2. The overwrite toggle accounts for OVR.
  EXPECT_EQ(Pane(59142), "1");
  EXPECT_EQ(Pane(59143), "2");
  EXPECT_EQ(Pane(59140), "OVR");
  EXPECT_TRUE(PaneEnabled(59140));
  // Another kind of window active: the editor's panes are empty; back in
  // the editor they show it again.
  main->MdiArea().setActiveSubWindow(list);
  Settle();
  main->OnIdleUpdate();
  for (int id : {59142, 59143, 59140}) EXPECT_EQ(Pane(id), "") << id;
  main->MdiArea().setActiveSubWindow(editor);
  Settle();
  main->OnIdleUpdate();
  EXPECT_EQ(Pane(59143), "2");
  // Every window of the project closed.
  prompt.answer = PromptAnswer::No;
  // The typed character left the project changed, so No is set above as the answer to a save
  // question. The close takes both windows with it, so the list and editor pointers must not be
  // used after this.
  GetActiveDocument()->OnCommand(ID_FILE_CLOSE);
  Settle();
  ASSERT_TRUE(Frames().empty());
  main->OnIdleUpdate();
  for (int id : {59142, 59143, 59140}) {
    EXPECT_EQ(Pane(id), "") << id;
    // With no window left the panes must be disabled as well as empty; while another window was
    // active, just their text was checked.
    EXPECT_FALSE(PaneEnabled(id)) << id;
  }
}

}  // namespace
