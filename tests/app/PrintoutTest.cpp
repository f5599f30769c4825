// The project printout as the program makes it: printed to a PDF file and
// shown in the print preview, the title block at the foot of every page
// keeps each text inside its cell, also a long project path and a long
// driver name, which are elided rather than run over the next cell.

#include <gtest/gtest.h>

#include "support/QtTestApplication.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>

#include <filesystem>

#include "app/Application.h"
#include "app/ChildFrame.h"
#include "app/Commands.h"
#include "app/Document.h"
#include "app/MainFrame.h"
#include "model/contents/Main.h"
#include "model/core/CurrentContext.h"
#include "model/contents/DocHeader.h"
#include "model/core/DProject.h"
#include "model/print/ProjectPrint.h"
#include "model/project/ProjectPrintout.h"
#include "support/PdfLayout.h"
#include "support/ProgramStart.h"
#include "support/RecordingPrompt.h"
#include "support/TestProfile.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ScratchFolder;

// The program with the build's drivers and a new project on an R700 V4.00
// with the MODBUS master driver, saved deep in a folder tree.
class Printout : public testing::Test {
 protected:
  void SetUp() override {
    InstallProjectPrintSource();
    InstallTitleBlockInfo();
    EnsureScratchProfile();
    DriverIdentity("modbus_drv", "ModBus RTU", "ModBus").SaveAsDefault();
    testsupport::StartProgram(app, 23);
    if (HasFatalFailure()) return;
    // A printout of some pages: the front page with the full title block,
    // the following ones with the strip.
    PrintOptions& options = GetCurrentMain()->GetPrintOptions();
    options.printFlyLeaf = options.printContents = options.printSetup = options.printAll = 1;
    doc = GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    const fs::path folder =
        ScratchFolder("printout") / "Projects" / "Customer plant number seven" / "Line 4 packaging" / "HMI";
    fs::create_directories(folder);
    path = (folder / "after.jva").string();
    ASSERT_TRUE(doc->DoSave(&path));
    std::string terminalName, driverText;
    ASSERT_TRUE(doc->GetProject()->GetHardwareDescription(terminalName, driverText));
    // What the footer would run over its cells with.
    ASSERT_EQ(terminalName, "R700 V4.00");
    ASSERT_EQ(driverText, "Modbus Master RTU/Generic Modbus");
  }
  void TearDown() override {
    app.GetDocTemplate().CloseAllDocumentsWithoutAsking();
    app.ExitInstance();
    SetTitleBlockInfoSource(nullptr);
    ProjectPrintSource::Install(nullptr);
    testsupport::ResetDataModelModes();
  }

  // Every page's footer keeps its texts in their cells and shows what the
  // title block names: the project, the terminal, the driver, the page.
  void ExpectFootersInTheirCells(const std::string& pdf) {
    const std::vector<testprint::PdfPage> pages = testprint::ReadPdfWords(pdf);
    ASSERT_GE(pages.size(), 2u) << pdf;
    const std::string last = std::to_string(pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
      const int number = static_cast<int>(i) + 1;
      SCOPED_TRACE(pdf + " page " + std::to_string(number));
      const testprint::PdfFooter footer = testprint::ReadPdfFooter(pdf, pages[i], number, number == 1 ? 8 : 2);
      // The full block has its four columns and the one of the page cell,
      // the strip its five lines.
      EXPECT_GE(footer.rules.size(), 5u);
      for (const std::string& fault : testprint::TextsOverLines(footer)) ADD_FAILURE() << fault;
      EXPECT_TRUE(testprint::ShowsWholeOrElided(footer.words, "Project: " + path));
      EXPECT_TRUE(testprint::ShowsWholeOrElided(footer.words, "after.jva"));
      EXPECT_TRUE(testprint::ShowsWholeOrElided(footer.words, "R700 V4.00"));
      EXPECT_TRUE(testprint::ShowsWholeOrElided(footer.words, "Modbus Master RTU/Generic Modbus"));
      EXPECT_TRUE(testprint::ShowsWholeOrElided(footer.words, "Page:" + std::to_string(number) + "/" + last));
    }
  }

  testsupport::RecordingPrompt prompt;
  CJVWinApp app;
  CJVWinDoc* doc = nullptr;
  std::string path;
};

TEST_F(Printout, TheTitleBlockKeepsEachTextInItsCellInThePdfAndThePreview) {
  const std::string pdf = (ScratchFolder("printout") / "printed.pdf").string();
  EXPECT_EQ(app.PrintDocument(*doc, pdf), "");
  ExpectFootersInTheirCells(pdf);

  // File > Print Preview of the active view: its pages, on the printer the
  // preview draws on, are written to a file as the preview draws them.
  const std::string previewPdf = (ScratchFolder("printout") / "preview.pdf").string();
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(preview, nullptr);
    shown = true;
    QPrinter* printer = preview->printer();
    printer->setOutputFileName(QString::fromStdString(previewPdf));
    PrintProjectTo(*printer, true);
    preview->reject();
  });
  app.GetMainFrame()->RunCommand(ID_FILE_PRINT_PREVIEW);
  ASSERT_TRUE(shown);
  ExpectFootersInTheirCells(previewPdf);
}

}  // namespace
