// The commands a user runs on a project, all of them, on a project of every
// terminal type that holds an object of every class the terminal takes (the
// fuzz targets' filled projects): the program opens the project's file as
// File > Open does and runs, through its main frame, Project Test, the I/O
// cross-reference, every list's window, the block list and the block
// manager's layout, an editor on each block, the print preview and a print
// of every section into a PDF file, the export of the name list, the
// symbols and each block as a template, and both kinds of save, each file
// opened again. Whatever window a command brings up is answered with its
// defaults (OK). The fuzz build runs the same test with the sanitizers.
//
// A command that crashes, a window that does not open, a save that does not
// open again or comes back otherwise, a printout that fails, and any message
// the program shows as an error fail the test.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ChildFrame.h"
#include "app/Commands.h"
#include "app/Document.h"
#include "app/DocumentCommands.h"
#include "app/MainFrame.h"
#include "app/ProgramSetup.h"
#include "editors/program/ProgramWindowsScope.h"
#include "fuzz/FuzzHarness.h"
#include "model/blocks/DBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Main.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/PrintOptions.h"
#include "platform/Archive.h"
#include "support/GeneratedProject.h"
#include "support/PdfLayout.h"
#include "support/ProjectTestHardware.h"
#include "ui/BlockFileDialogs.h"
#include "views/CViewNameList.h"
#include "views/CViewSymbol.h"

namespace {

namespace fs = std::filesystem;

constexpr int kExportButton = 469;
constexpr int kUndefinedButton = 471;
constexpr int kSelectAll = 34011;

// The document menu's commands that open a window, in menu order, with the
// window: the block list, the block manager, the symbols, the I/O
// cross-reference (after its range, answered with the whole project), the
// name list, the function keys, LEDs, alarms, alarm groups, time channels,
// the message library; and Project Test.
constexpr struct {
  int command;
  int window;
} kWindowCommands[] = {
    {32788, kViewBlockList},    {32897, kViewBlockDiagram}, {32828, kViewSymbols},     {32915, kViewIOXReference},
    {34017, kViewNameList},     {32781, kViewFunctionKeys}, {32782, kViewLeds},        {32783, kViewAlarms},
    {32862, kViewAlarmGroups},  {32784, kViewTimeChannels}, {32884, kViewTextLibrary}, {32843, kViewTest},
};

void ThrowFinding(const std::string& what) { throw fuzz::FindingThrown{what}; }

class CommandSweep : public testing::TestWithParam<int>, protected ProgramRun {
 protected:
  void SetUp() override {
    uitest::EnsureApplication();
    EnsureScratchProfile();
    Profile::App().WriteProfileInt("General", "BlockListAsDefault", 0);
    DriverIdentity("test_drv", "TEST", "TEST-PLC").SaveAsDefault();
    hardware = std::make_unique<testsupport::ProjectTestHardware>();
    // The program's own seams, as its start installs them (the printout's
    // sections, the title block, the views' hooks), the questions still
    // answered here.
    InstallProgramSeams();
    UserPrompt::Install(&prompt);
    StartProgramOn(GetParam());
    if (HasFatalFailure()) return;
    fuzz::SetFindingHandler(&ThrowFinding);
    prompt.answerWithDefault = true;
    folder = testsupport::ScratchFolder("sweep-" + std::to_string(GetParam()));
  }
  void TearDown() override {
    fuzz::SetFindingHandler(nullptr);
    CViewNameList::SetFileChooser(nullptr);
    CViewSymbol::SetExportChooser(nullptr);
    EndProgram();
    hardware.reset();
  }

  // The project of the fuzz targets' filled seed of the type, as its file.
  std::string FilledProjectFile() {
    std::unique_ptr<DProject> project = fuzz::NewProject(GetParam());
    if (!project || testsupport::FillProject(*project, static_cast<uint32_t>(GetParam())) < 0) return {};
    const std::string path = (folder / "filled.jvb").string();
    std::ofstream(path, std::ios::binary) << fuzz::BinaryBytes(*project);
    return path;
  }

  // Runs what a user does; a window it brings up is answered: a print
  // preview draws its pages and closes, any other dialog takes its defaults.
  void Answered(const std::function<void()>& action) {
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modal)) {
        if (auto* pages = preview->findChild<QPrintPreviewWidget*>()) pages->updatePreview();
        ++previews;
        preview->reject();
      } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->accept();
      }
    });
    answer.start();
    action();
    Settle();
    answer.stop();
  }
  // A command run through the main frame, as its menu item runs it.
  void Run(int id) {
    SCOPED_TRACE("command " + std::to_string(id));
    Answered([&] { main->RunCommand(id); });
  }
  bool Enabled(int id) {
    CommandState state;
    return DocumentCommandState(id, state) && state.enabled && !state.notInBuild;
  }
  // Every open window of the document painted.
  void PaintWindows(CJVWinDoc& doc) {
    for (CJVMdiChildWnd* frame : doc.Frames())
      if (QWidget* view = frame->GetView()) (void)view->grab();
  }
  // A button of an open list window clicked.
  void Click(int viewKind, int button) {
    QWidget* view = FindViewOfKind(viewKind, 0);
    if (!view) return;
    if (auto* b = view->findChild<QAbstractButton*>(QString::number(button)); b && b->isEnabled())
      Answered([b] { b->click(); });
  }
  // The messages shown as errors since the last look.
  void ExpectNoErrorShown(const std::string& after) {
    for (size_t i = seen; i < prompt.asked.size(); ++i)
      if (prompt.asked[i].icon == PromptIcon::Error)
        ADD_FAILURE() << after << ": the program showed the error \"" << prompt.asked[i].text << "\" ("
                      << prompt.asked[i].caption << ")";
    seen = prompt.asked.size();
  }
  // A block as its project file holds it.
  static std::string BlockBytes(DProject& project, uint32_t number) {
    CurrentProjectScope current(&project);
    DBase* block = ProjectAccess::Find(&project)->GetBlockContainer()->FindBlock(number);
    if (!block) return {};
    Archive ar;
    block->Serialize(ar);
    const std::vector<uint8_t>& data = ar.GetData();
    return std::string(data.begin(), data.end());
  }
  // A file the program saved, opened again as File > Open opens it (a copy:
  // the saved one is the open document's own).
  void ExpectOpens(const std::string& saved) {
    const std::string path = saved + ".again";
    fs::copy_file(saved, path, fs::copy_options::overwrite_existing);
    CJVDocTemplate& documents = app.GetDocTemplate();
    const size_t before = documents.Documents().size();
    EXPECT_TRUE(app.OpenDocument(path)) << path;
    Settle();
    EXPECT_EQ(documents.Documents().size(), before + 1) << path;
  }

  std::unique_ptr<testsupport::ProjectTestHardware> hardware;
  fs::path folder;
  int previews = 0;
  size_t seen = 0;
};

TEST_P(CommandSweep, EveryCommandRunsOnAProjectOfEveryClass) {
  const std::string file = FilledProjectFile();
  ASSERT_FALSE(file.empty());
  ASSERT_TRUE(app.OpenDocument(file));
  Settle();
  CJVWinDoc* doc = GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  DProject* project = doc->GetProject();
  ASSERT_NE(project, nullptr);
  ASSERT_EQ(project->GetTerminal()->GetTypeNumber(), GetParam());
  ExpectNoErrorShown("opening");

  for (const auto& [id, window] : kWindowCommands) {
    if (!Enabled(id)) continue;
    Run(id);
    EXPECT_NE(FindViewOfKind(window, 0), nullptr) << "command " << id << " opened no window";
    PaintWindows(*doc);
    ExpectNoErrorShown("command " + std::to_string(id));
  }

  // An editor on each block.
  struct Block {
    int editor;
    uint32_t number;
    bool system;
  };
  std::vector<Block> blocks;
  {
    CurrentProjectScope current(project);
    ProjectAccess::Find(project)->GetBlockContainer()->ForEachChild([&](DBase& child) {
      if (auto* block = dynamic_cast<DBlock*>(&child))
        blocks.push_back({block->IsGraphicBlock() ? kViewGraphicBlock : kViewTextBlock,
                          DBlockContainer::GetBlockNumber(*block),
                          block->IsSystemBlock() ||
                              project->GetTerminal()->IsSystemBlockNumber(static_cast<int>(block->GetNumber()))});
    });
  }
  for (const auto& [kind, number, system] : blocks) {
    EXPECT_TRUE(OpenViewOfKind(kind, static_cast<int>(number))) << "block " << number;
    Settle();
    // Its edit commands: everything selected, copied, pasted and undone,
    // which leaves the block as it was. (A block stores its project along,
    // with every size as counted: what the opened editor drew counts as a
    // fresh count does.)
    const std::string before = BlockBytes(*project, number);
    for (int id : {kSelectAll, int(ID_EDIT_COPY), int(ID_EDIT_PASTE)}) Run(id);
    const std::string pasted = BlockBytes(*project, number);
    Run(ID_EDIT_UNDO);
    EXPECT_TRUE(BlockBytes(*project, number) == before) << "block " << number << " changed by a paste and its undo"
        << (pasted == before ? " (the paste changed nothing)" : "");
    if (QWidget* view = GetActiveView()) (void)view->grab();
    ExpectNoErrorShown("the editor of block " + std::to_string(number));
  }

  // The exports: the name list (given a name for every signal the project
  // uses, as its Undefined button gives them), the symbols, each block as a
  // template.
  Click(kViewNameList, kUndefinedButton);
  const std::string names = (folder / "names.txt").string();
  const std::string symbol = (folder / "symbol.bmp").string();
  CViewNameList::SetFileChooser([&](QWidget*, bool, bool) { return names; });
  CViewSymbol::SetExportChooser([&](QWidget*, const std::string&) { return symbol; });
  for (int kind : {int(kViewNameList), int(kViewSymbols)}) Click(kind, kExportButton);
  EXPECT_TRUE(fs::exists(names)) << "the name list was not exported";
  ExpectNoErrorShown("the exports of the lists");
  {
    CurrentProjectScope current(project);
    // A system block unchanged is the one every template holds: no file
    // block of its own.
    for (const auto& [kind, number, system] : blocks) {
      if (system) continue;
      DBase* holder = ProjectAccess::Find(project)->GetBlockContainer()->FindBlock(number);
      const std::string path = (folder / ("block" + std::to_string(number) + ".jvt")).string();
      CTemplateFileDialog out(&holder, nullptr);
      EXPECT_TRUE(out.WriteFile(path)) << "block " << number;
      DBase* none = nullptr;
      CTemplateFileDialog in(&none, nullptr);
      EXPECT_TRUE(in.ReadFile(path)) << "block " << number;
    }
  }
  ExpectNoErrorShown("the blocks as templates");

  // The printout of every section, previewed and into a PDF file.
  PrintOptions& options = GetCurrentMain()->GetPrintOptions();
  const PrintOptions kept = options;
  for (int32_t* section :
       {&options.printAll, &options.printBlockList, &options.printAlarms, &options.printTimeChannels,
        &options.printFunctionKeys, &options.printLeds, &options.printSymbol, &options.printSetup,
        &options.printTextLibrary, &options.printBlockDiagram, &options.printTextStrips, &options.printXRef,
        &options.printXRefAsView, &options.printBDiaAsView, &options.printIONameList, &options.printPasswords,
        &options.printContents, &options.printFlyLeaf, &options.printDoc, &options.printDates,
        &options.printTestList})
    *section = 1;
  Run(ID_FILE_PRINT_PREVIEW);
  EXPECT_EQ(previews, 1);
  const std::string pdf = (folder / "printout.pdf").string();
  EXPECT_EQ(app.PrintDocument(*doc, pdf), "");
  // The front page, the contents and at least a page of sections.
  EXPECT_GE(testprint::ReadPdfWords(pdf).size(), 3u);
  options = kept;
  ExpectNoErrorShown("the printout");

  // Both kinds of save, each opened again; and what the commands left saves
  // and opens to the same bytes.
  try {
    fuzz::ExpectProjectRoundTrips(*project);
  } catch (const fuzz::FindingThrown& finding) {
    ADD_FAILURE() << finding.what;
  }
  for (const auto& [kind, name] : {std::pair{kFileBinary, "saved.jvb"}, std::pair{kFileText, "saved.jva"}}) {
    const std::string path = (folder / name).string();
    doc->SetFileKind(kind);
    EXPECT_TRUE(doc->DoSave(&path)) << path;
    ExpectOpens(path);
  }
  ExpectNoErrorShown("the saves");
}

std::string TypeName(const testing::TestParamInfo<int>& info) { return "Type" + std::to_string(info.param); }

INSTANTIATE_TEST_SUITE_P(EveryTerminal, CommandSweep, testing::ValuesIn(fuzz::TerminalTypes()), &TypeName);

}  // namespace
