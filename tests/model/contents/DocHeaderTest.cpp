/*
 * Tests the document header's texts, files and old-format reading, the printer setup's text file,
 * and the title block as it appears in a real PDF. The first tests work on objects in memory
 * through the fixture's export, import and archive helpers. For the printout, TitleBlockSource
 * feeds numbered lines and the header's title block to the project printing, and PrintPages turns
 * the resulting PDF into one string per page. The title block also draws on a global project info
 * source, which the print test sets before printing and clears at the end.
 */
#include <sstream>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>

#include <cstdlib>
#include <filesystem>

#include "model/blocks/LegacyProjectReader.h"
#include "ContentsPrint.h"
#include "ListPartFixtures.h"
#include "model/print/ProjectPrint.h"
#include "model/contents/DocHeader.h"
#include "model/contents/PrinterSetup.h"
#include "support/PdfLayout.h"

namespace listparts {
namespace {

using DocHeaderTest = ListPartTest;

// Both ends of the text array are filled, so a Reset that missed the first or last element would
// show.
TEST_F(DocHeaderTest, ResetEmptiesTheTextsButNotTheLogo) {
  DDocHeader header;
  header.m_Text[0].Set("first");
  header.m_Text[11].Set("last");
  header.m_Page.Set("7");
  header.m_Logo.Set("/pics/logo.png");
  header.Reset();
  EXPECT_TRUE(header.m_Text[0].IsEmpty());
  EXPECT_TRUE(header.m_Text[11].IsEmpty());
  EXPECT_TRUE(header.m_Page.IsEmpty());
  EXPECT_EQ(header.m_Logo.Get(), "/pics/logo.png");

  // The limit of a header text is inclusive: 16 characters pass, 17 are refused and leave error
  // 1013 behind. The logo is a path and accepts far longer values, here 300 characters.
  EXPECT_TRUE(header.m_Text[0].IsValidText(std::string(16, 'x')));
  EXPECT_FALSE(header.m_Text[0].IsValidText(std::string(17, 'x')));
  EXPECT_EQ(LastErrorCode(), 1013);
  EXPECT_FALSE(header.m_Project.IsValidText(std::string(31, 'x')));
  EXPECT_TRUE(header.m_Logo.IsValidText(std::string(300, 'x')));
}

// The keys in the file count from 1 while the array counts from 0, so m_Text[4] is written as
// Text5 and m_Text[11] as Text12.
TEST_F(DocHeaderTest, FilesKeepEveryTextAndVerifyIgnoresThem) {
  DDocHeader header;
  header.m_Text[4].Set("Line five");
  header.m_DrawNo.Set("D-100");
  header.m_Logo.Set("logo.bmp");
  std::string text = Export(header);
  EXPECT_NE(text.find("Text5=Line five"), std::string::npos);
  EXPECT_LT(text.find("Text12="), text.find("DrawNo="));
  EXPECT_LT(text.find("Page="), text.find("Logo="));
  DDocHeader imported;
  Import(imported, text);
  EXPECT_TRUE(imported.Compare(header));
  auto loaded = ArchiveRoundTrip(header);
  EXPECT_TRUE(loaded->Compare(header));

  // The same difference is judged twice: an ordinary Compare sees it, but once a verify log is
  // started and reporting is on, the header texts no longer count.
  imported.m_Text[4].Set("changed");
  EXPECT_FALSE(imported.Compare(header));
  StartVerifyLog();
  SetVerifyReporting(true);
  EXPECT_TRUE(imported.Compare(header));
}

TEST_F(DocHeaderTest, ReadsTheOldHeaderSection) {
  // Keys match without regard to case, so text3 fills m_Text[2]. The unknown key and the blank
  // line are passed over without ending the section, since Page after them is still read. The
  // Text1 below [Alarms] must not reach the header.
  std::istringstream in("[HEADER]\ntext3=third\nPLCprogram=main\nUnknown=x\n\nPage=2\n[Alarms]\nText1=not mine\n");
  LegacyProjectReader reader(in);
  // The reader has to stand on a section line before ReadLegacy is called, because ReadLegacy
  // decides by the current section whether there is anything for it to read.
  reader.ReadLine();
  DDocHeader header;
  EXPECT_TRUE(header.ReadLegacy(reader));
  EXPECT_EQ(header.m_Text[2].Get(), "third");
  EXPECT_EQ(header.m_PLCProgram.Get(), "main");
  EXPECT_EQ(header.m_Page.Get(), "2");
  EXPECT_TRUE(header.m_Text[0].IsEmpty());
  // Reading stops with the reader already in the next section, so whoever handles that section can
  // carry on from there.
  EXPECT_EQ(reader.GetSection(), "Alarms");
  std::istringstream otherIn("[Alarms]\nText1=x\n");
  LegacyProjectReader other(otherIn);
  other.ReadLine();
  EXPECT_FALSE(header.ReadLegacy(other));
}

// Both prompt settings are written under the same key, BoldPrompt. Only their order tells them
// apart: the first line belongs to m_BoldPrompt and the second to m_BoldPrompt2, so swapping them
// in the file would swap the values on import.
TEST_F(DocHeaderTest, PrinterSetupKeepsBothBoldPromptLines) {
  DJVPrinterSetup setup;
  EXPECT_EQ(setup.m_HeaderSize.GetValue(), 2);
  EXPECT_EQ(setup.m_HeaderLocation.GetValue(), 2);
  setup.m_BoldPrompt2.Set(false);
  // Location 1 is written as the word Top, not as a number. It differs from the default 2, so the
  // later Reset has something to restore.
  setup.m_HeaderLocation.SetValue(1);
  std::string text = Export(setup);
  size_t first = text.find("BoldPrompt=TRUE");
  size_t second = text.find("BoldPrompt=FALSE");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_NE(text.find("HeaderLocation=Top"), std::string::npos);
  DJVPrinterSetup imported;
  Import(imported, text);
  EXPECT_TRUE(imported.m_BoldPrompt.Get());
  EXPECT_FALSE(imported.m_BoldPrompt2.Get());
  EXPECT_TRUE(imported.Compare(setup));
  imported.Reset();
  EXPECT_TRUE(imported.m_BoldPrompt2.Get());
  EXPECT_EQ(imported.m_HeaderLocation.GetValue(), 2);
  EXPECT_TRUE(imported.Validate(nullptr));
}

// A printout of some content lines whose pages get the header's title block,
// as the project printout draws it.
class TitleBlockSource : public ProjectPrintSource {
 public:
  // The source is installed for exactly its own lifetime. The header is held by reference and must
  // outlive it.
  TitleBlockSource(DDocHeader& header, int lines) : header_(header), lines_(lines) { Install(this); }
  ~TitleBlockSource() override { Install(nullptr); }
  const PrintOptions* GetPrintOptions() override { return &options_; }
  int GetTerminalScreenWidth() override { return 320; }
  bool PrintProject(PrintContext& ctx, PrintExtent& extent, const PrintOptions&) override {
    if (!extent.Enter(ctx)) return extent.MoreToPrint(ctx);
    extent.MarkStart(ctx);
    // PrintLine does the work inside the condition, which is why the body is empty. The loop ends
    // after the requested lines or as soon as PrintLine returns false, and the end mark is set in
    // both cases.
    for (int i = 0; i < lines_ && ctx.PrintLine("content line " + std::to_string(i)); ++i) {
    }
    extent.MarkEnd(ctx);
    return extent.MoreToPrint(ctx);
  }
  void PrintTitleBlock(PrintContext& ctx, const PrintOptions& options) override {
    header_.PrintTitleBlock(ctx, options);
  }

 private:
  DDocHeader& header_;
  int lines_;
  PrintOptions options_;
};

// The pages' text, one string per page; the PDF file written.
std::vector<std::string> PrintPages(DDocHeader& header, int lines, bool canBitBlt, const std::string& name,
                                    std::string& path) {
  const char* tmp = std::getenv("JV_TEST_TMP");
  std::filesystem::path dir = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "title_block";
  std::filesystem::create_directories(dir);
  path = (dir / (name + ".pdf")).string();
  {
    // The block ends the writer's life, and with it the writing of the PDF, before pdftotext opens
    // the file.
    TitleBlockSource source(header, lines);
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    PrintProjectTo(writer, canBitBlt);
  }
  QProcess process;
  process.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
  EXPECT_TRUE(process.waitForFinished(60000) && process.exitCode() == 0);
  std::vector<std::string> pages;
  std::string all = process.readAllStandardOutput().toStdString();
  size_t at = 0;
  // A page is the text up to its form feed, so "a\fb\f" gives the two pages "a" and "b". Text
  // after the last form feed is dropped, and empty output gives no pages.
  for (size_t ff; (ff = all.find('\f', at)) != std::string::npos; at = ff + 1) pages.push_back(all.substr(at, ff - at));
  return pages;
}

TEST_F(DocHeaderTest, PrintsTheTitleBlockOnEveryPage) {
  // A gui application for the fonts (the shared printing helper makes one).
  DBase none;
  contentstest::PrintToText(none, PrintOptions(), "title-block-app");
  // The info comes from a callback with fixed values, so the project path, version and station can
  // be looked up literally in the printed text.
  SetTitleBlockInfoSource([] { return TitleBlockProjectInfo{"/work/plant.jva", "R700 V2.00", "TEST/TEST-PLC"}; });
  DDocHeader header;
  header.m_Text[0].Set("ACME Ltd");
  header.m_Text[7].Set("Line 8 text");
  header.m_DrawNo.Set("DWG-42");
  header.m_Sign.Set("JS");
  header.m_PLCProgram.Set("MAINPRG");
  header.m_Logo.Set("/no/such/logo.bmp");  // cannot be loaded: the texts print all the same
  // The flag goes to PrintProjectTo as canBitBlt: the first pass prints with it, the second as a
  // text-only printer. Each pass writes a PDF under its own name.
  for (bool lines : {true, false}) {
    std::string pdf;
    std::vector<std::string> pages = PrintPages(header, 150, lines, lines ? "title-block" : "title-block-text", pdf);
    // The checks below index the second page, so 150 content lines must spill over at least once.
    ASSERT_GE(pages.size(), 2u);
    const std::string& first = pages[0];
    EXPECT_NE(first.find("ACME Ltd"), std::string::npos) << first;
    EXPECT_NE(first.find("Line 8 text"), std::string::npos);
    EXPECT_NE(first.find("DWG-42"), std::string::npos);
    EXPECT_NE(first.find("Controller Program: MAINPRG"), std::string::npos);
    EXPECT_NE(first.find("Project: /work/plant.jva"), std::string::npos);
    EXPECT_NE(first.find("R700 V2.00"), std::string::npos);
    EXPECT_NE(first.find("TEST/TEST-PLC"), std::string::npos);
    // The expected total is taken from the pages actually produced: with three pages the first
    // must read "Page:1/3" and the second "Page:2/3".
    std::string last = std::to_string(pages.size());
    EXPECT_NE(first.find("Page:1/" + last), std::string::npos);
    // The following pages carry the strip: no header texts.
    EXPECT_EQ(pages[1].find("ACME Ltd"), std::string::npos);
    // The strip's project cell is narrower, 21 characters on a text-only
    // printer: the path is elided there rather than run into the next cell.
    const std::vector<testprint::PdfPage> words = testprint::ReadPdfWords(pdf);
    ASSERT_GE(words.size(), 2u);
    // The full text has 24 characters, three more than the 21 that fit on a text-only printer, so
    // either the whole path or an elided form is accepted.
    EXPECT_TRUE(testprint::ShowsWholeOrElided(words[1].words, "Project: /work/plant.jva"));
    EXPECT_NE(pages[1].find("Page:2/" + last), std::string::npos);
  }
  SetTitleBlockInfoSource(nullptr);
}

}  // namespace
}  // namespace listparts
