// Whole printouts through the report object, written to PDF and read back
// with pdftotext: page breaks and page passes, the page count, headings and
// tab stops, the character forms of a text-only printer and OEM text.

#include "model/print/ProjectPrint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <sstream>

#include "PrintTestSupport.h"
#include "platform/CodePage.h"

namespace {

// The PDF writer of PrintToPdf: 300 dpi, 10 mm margins; pdftotext gives points.
constexpr double kPointsPerPixel = 72.0 / 300.0;
// 10 mm are about 28.35 points.
constexpr double kMarginPoints = 10 / 25.4 * 72;
// Converts a formatter x, counted in pixels from the left margin, to pdftotext's points from the
// paper edge. For x = 300 this is 28.35 + 72 = 100.35.
double ToPoints(int x) { return kMarginPoints + x * kPointsPerPixel; }

// The fixed three digits let a test read the number back with substr(4, 3). That holds for 0 to
// 999.
std::string Item(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "Item%03d", i);
  return text;
}

// Leaves out lines that are empty or hold only blanks, so vertical gaps do not count. Leading
// blanks are kept, because the column checks depend on them.
std::vector<std::string> Lines(const std::string& page) {
  std::vector<std::string> lines;
  std::istringstream in(page);
  for (std::string line; std::getline(in, line);)
    if (line.find_first_not_of(' ') != std::string::npos) lines.push_back(line);
  return lines;
}

// Returns the first match as a pointer into the given vector, which must outlive it. A missing
// word is recorded as a failure and gives null, so callers test the pointer before using it.
const PdfWord* FindWord(const std::vector<PdfWord>& words, const std::string& text) {
  for (const PdfWord& w : words)
    if (w.text == text) return &w;
  ADD_FAILURE() << "no word " << text;
  return nullptr;
}

class ProjectPrintTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureGuiApplication(); }
};

// Records which bodies run in each pass and compares that with what the PDF shows. This catches
// both a wrong page break and a pass that lays out objects of other pages.
TEST_F(ProjectPrintTest, EachPagePassPrintsOnlyTheObjectsOfItsPage) {
  constexpr int kItems = 150;
  std::map<int, std::vector<int>> bodies;  // pass (0 = measuring) -> objects laid out
  TestPrintSource source([&](PrintContext& ctx, PrintExtent& extent, const PrintOptions&) {
    const int pass = ctx.IsMeasuring() ? 0 : ctx.GetTargetPage();
    for (int i = 0; i < kItems; ++i) {
      // Each item has its own child extent, addressed by its index. The same index must mean the
      // same item in the measuring pass and in the page passes, or the remembered positions would
      // belong to other items.
      bool more = PrintObject(ctx, *extent.GetChild(i), [&] {
        bodies[pass].push_back(i);
        return ctx.PrintLine(Item(i) + "\tvalue", 0);
      });
      // Once an object answers that nothing more is to print, the loop must end, or later items
      // would still be visited in this pass.
      if (!more) return false;
    }
    return true;
  });
  const std::string path = ScratchPath("pages.pdf");
  const int printed = PrintToPdf(path, true);
  ASSERT_GE(printed, 3);
  const std::vector<std::string> pages = PdfPages(path);
  ASSERT_EQ(static_cast<int>(pages.size()), printed);

  // The measuring pass has no target page to stop at, so it lays out each item exactly once.
  EXPECT_EQ(static_cast<int>(bodies[0].size()), kItems);
  // Runs on across the pages, so the first item of a page must follow the last one of the page
  // before.
  int next = 0;
  for (int p = 1; p <= printed; ++p) {
    std::vector<int> onPage;
    for (const std::string& line : Lines(pages[p - 1])) {
      // Checked before the number is parsed, since std::stoi throws on text without digits.
      ASSERT_EQ(line.rfind("Item", 0), 0u) << line;
      onPage.push_back(std::stoi(line.substr(4, 3)));
    }
    ASSERT_FALSE(onPage.empty());
    for (int i : onPage) EXPECT_EQ(i, next++) << "page " << p;  // nothing lost or printed twice
    // What lies before the page is jumped over, and the pass stops after it:
    // only the object that starts at the bottom of the page and moves on to
    // the next one is laid out besides the page's own.
    std::vector<int> laidOut = bodies[p];
    // If the page shows items 0 to 49 and the pass laid out 0 to 50, item 50 is taken off before
    // comparing. Any other surplus stays and fails the test.
    if (laidOut.size() == onPage.size() + 1 && laidOut.back() == onPage.back() + 1) laidOut.pop_back();
    EXPECT_EQ(laidOut, onPage) << "page " << p;
  }
  EXPECT_EQ(next, kItems);
  // The title block is drawn once for each printed page and not while measuring.
  EXPECT_EQ(source.titleBlockCalls, printed);
}

TEST_F(ProjectPrintTest, AnEmptyLastPageIsNotCounted) {
  struct Row {
    const char* name;
    int lines;
    bool newPageAtEnd;
    int lastPage;
  } rows[] = {
      {"nothing", 0, false, 1},
      {"three lines", 3, false, 1},
      {"three lines and a new page", 3, true, 1},
      {"a page and a half", 90, false, 2},
  };
  for (const Row& row : rows) {
    // The lines are printed without child extents, so this body runs through all of them in each
    // pass and the formatter alone decides what lands on the page.
    TestPrintSource source([&](PrintContext& ctx, PrintExtent&, const PrintOptions&) {
      for (int i = 0; i < row.lines; ++i) ctx.PrintLine(Item(i), 0);
      if (row.newPageAtEnd) ctx.NewPage();
      return true;
    });
    // A4 at 300 dpi without margins. The PDF below has a smaller printable area, so the row's line
    // count must give the same number of pages on both.
    ImagePage page(true, 300, 2480, 3508);
    PrintProjectBegin(page.Device(), page.Info());
    EXPECT_EQ(page.Info().minPage, 1) << row.name;
    EXPECT_EQ(page.Info().maxPage, row.lastPage) << row.name;
    EXPECT_EQ(page.Info().drawRect, (PrintRect{0, 0, 2480, 3508}));
    // The cursor is back at the start for the first page pass.
    EXPECT_EQ(GetReportObject()->GetPosition(), PrintPosition(1, GetReportObject()->GetFirstPageRect()));
    EXPECT_FALSE(GetReportObject()->IsMeasuring());
    // Ends the printout that was begun by hand before PrintToPdf starts its own.
    PrintProjectEnd();
    EXPECT_EQ(PrintToPdf(ScratchPath("count.pdf"), true), row.lastPage) << row.name;
  }
}

TEST_F(ProjectPrintTest, APageRangePrintsOnlyThosePages) {
  TestPrintSource source([&](PrintContext& ctx, PrintExtent& extent, const PrintOptions&) {
    for (int i = 0; i < 200; ++i)
      if (!PrintObject(ctx, *extent.GetChild(i), [&] { return ctx.PrintLine(Item(i), 0); })) return false;
    return true;
  });
  const std::string all = ScratchPath("all.pdf");
  const std::string range = ScratchPath("range.pdf");
  ASSERT_GE(PrintToPdf(all, true), 3);
  // Both ends of the range are included: 2 to 3 prints two pages, and the answer is the number of
  // pages printed, not the last page number.
  EXPECT_EQ(PrintToPdf(range, true, 2, 3), 2);
  std::vector<std::string> allPages = PdfPages(all);
  std::vector<std::string> rangePages = PdfPages(range);
  ASSERT_EQ(rangePages.size(), 2u);
  // The vectors count from 0, so page 2 of the full printout is allPages[1]. Equal text shows that
  // the skipped first page still shifts the content as before.
  EXPECT_EQ(rangePages[0], allPages[1]);
  EXPECT_EQ(rangePages[1], allPages[2]);
}

TEST_F(ProjectPrintTest, HeadingsAreCentredAndColumnsStartAtTheirTabStops) {
  PrintRect cursor;
  std::vector<int32_t> stops;
  TestPrintSource source([&](PrintContext& ctx, PrintExtent&, const PrintOptions&) {
    // Taken before anything is printed, while the cursor is at its starting place. The body runs
    // in the measuring pass and again for the page, so the values of the last run remain.
    cursor = ctx.GetCursorRect();
    const TabStopArray* tabs = ctx.GetTabStops();
    stops.assign(tabs->GetValues(), tabs->GetValues() + tabs->GetCount());
    ctx.PrintCentredHeading("HEADING");
    ctx.PrintCentredTitle("Title");
    ctx.PrintThickSeparator();
    ctx.PrintSectionValue("Section", "");
    ctx.PrintLine("a\tone", 0);
    ctx.PrintLine("aaaaaaa\ttwo", 0);
    ctx.PrintLine(std::string(30, 'b') + "\tthird", 0);  // past the first stop: the next one
    ctx.PrintLabelValue("Label", "value");
    return true;
  });
  const std::string path = ScratchPath("columns.pdf");
  ASSERT_EQ(PrintToPdf(path, true), 1);
  const std::vector<PdfWord> words = PdfWords(path);
  ASSERT_EQ(stops.size(), 11u);
  const double tolerance = 1.5;

  // The middle of the printable width in points. A word's own middle is compared with it, so the
  // check does not depend on the word's width.
  const double centre = (ToPoints(cursor.left) + ToPoints(cursor.right)) / 2;
  for (const char* text : {"HEADING", "Title"}) {
    if (const PdfWord* w = FindWord(words, text)) {
      EXPECT_NEAR((w->xMin + w->xMax) / 2, centre, tolerance) << text;
    }
  }
  const PdfWord* heading = FindWord(words, "HEADING");
  const PdfWord* title = FindWord(words, "Title");
  ASSERT_TRUE(heading && title);
  // The heading must be clearly larger than the title; the height of the word's box stands for the
  // font size.
  EXPECT_GT(heading->yMax - heading->yMin, 1.5 * (title->yMax - title->yMin));

  // Where each word must start: the left edge or a tab stop. The label
  // value is TAB, label, TAB, ":", value.
  const std::pair<const char*, int32_t> starts[] = {{"Section", cursor.left}, {"one", stops[0]},
                                                    {"two", stops[0]},        {"third", stops[1]},
                                                    {"Label", stops[0]},      {":value", stops[1]}};
  for (const auto& [text, x] : starts) {
    if (const PdfWord* w = FindWord(words, text)) {
      EXPECT_NEAR(w->xMin, ToPoints(x), tolerance) << text;
    }
  }
}

TEST_F(ProjectPrintTest, AWrappedValueContinuesInItsColumn) {
  std::vector<int32_t> stops;
  std::string value;
  // Each word is followed by a blank, the last one too. The text rebuilt from the PDF below is
  // joined the same way, so the two can be compared directly.
  for (int i = 0; i < 40; ++i) value += "word" + std::to_string(i) + " ";
  TestPrintSource source([&](PrintContext& ctx, PrintExtent&, const PrintOptions&) {
    const TabStopArray* tabs = ctx.GetTabStops();
    stops.assign(tabs->GetValues(), tabs->GetValues() + tabs->GetCount());
    return ctx.PrintLabelValue("Label", value);
  });
  const std::string path = ScratchPath("wrapped.pdf");
  ASSERT_EQ(PrintToPdf(path, true), 1);
  const std::vector<PdfWord> words = PdfWords(path);
  std::map<int, const PdfWord*> firstOfLine;  // by line position
  for (const PdfWord& w : words) {
    // Words of one line share nearly the same top edge, so yMin rounded to whole points serves as
    // the key of the line. The map then yields the lines from top to bottom.
    int line = static_cast<int>(std::lround(w.yMin));
    if (!firstOfLine.count(line) || w.xMin < firstOfLine[line]->xMin) firstOfLine[line] = &w;
  }
  ASSERT_GE(firstOfLine.size(), 3u);
  auto it = firstOfLine.begin();
  EXPECT_EQ(it->second->text, "Label");
  std::string all;
  // The first line begins with the label and is stepped over. Each further line must begin at the
  // second tab stop, where the value itself starts.
  for (++it; it != firstOfLine.end(); ++it) EXPECT_NEAR(it->second->xMin, ToPoints(stops[1]), 1.5) << it->second->text;
  for (const PdfWord& w : words) all += w.text + " ";
  EXPECT_EQ(all, "Label :" + value);  // every word once, in order
}

TEST_F(ProjectPrintTest, ATextOnlyPrinterGetsLinesAsCharacters) {
  auto body = [](PrintContext& ctx, PrintExtent&, const PrintOptions&) {
    ctx.PrintThinSeparator(true);  // at the page start: nothing
    ctx.PrintLine("top", 0);
    ctx.PrintThinSeparator(true);
    ctx.PrintLine("middle", 0);
    ctx.PrintThickSeparator();
    ctx.PrintLine("bottom", 0);
    // The rules are placed relative to the cursor after "bottom", in units of character width and
    // line height, so their ends fall on character cells.
    const PrintRect r = ctx.GetCursorRect();
    const int avg = ctx.GetAverageCharWidth();
    const int line = ctx.GetLineHeight();
    // Twenty character widths give 21 cells with both ends counted: a '+', 19 dashes and a '+'.
    ctx.DrawRule(r.left, r.top + line, r.left + 20 * avg, r.top + line);
    ctx.DrawRule(r.left + 40 * avg, r.top + 3 * line, r.left + 40 * avg, r.top + 7 * line);
    return true;
  };
  TestPrintSource source(body);
  const std::string path = ScratchPath("textonly.pdf");
  ASSERT_EQ(PrintToPdf(path, false), 1);
  const std::vector<std::string> lines = Lines(PdfPages(path)[0]);
  // Three texts, two separators, the horizontal rule and the five rows of the vertical rule make
  // 11. The separator asked for at the page start adds none.
  ASSERT_GE(lines.size(), 11u) << PdfPages(path)[0];
  // Characters stand in cells of the average character width, across the page.
  const std::regex dashes(R"((-\s*){90,})"), equals(R"((=\s*){90,})"), rule(R"(\+(-\s*){19}\+)");
  EXPECT_EQ(lines[0], "top");
  EXPECT_TRUE(std::regex_match(lines[1], dashes)) << lines[1];
  EXPECT_EQ(lines[2], "middle");
  EXPECT_TRUE(std::regex_match(lines[3], equals)) << lines[3];
  EXPECT_EQ(lines[4], "bottom");
  EXPECT_TRUE(std::regex_match(lines[5], rule)) << lines[5];
  // The vertical rule: '+', a '!' every line, '+', all in one column.
  std::string column;
  size_t at = lines[6].find('+');
  ASSERT_NE(at, std::string::npos) << lines[6];
  for (size_t i = 6; i < lines.size(); ++i) {
    // Only leading blanks are cut, so anything that follows the rule's character in its row would
    // show up in the joined column.
    std::string trimmed = lines[i].substr(lines[i].find_first_not_of(' '));
    column += trimmed;
    EXPECT_EQ(lines[i].find_first_not_of(' '), at) << lines[i];
  }
  EXPECT_EQ(column, "+!!!+");
  // The rows stay within the page's printable width.
  const double rightEdge = 595.276 - kMarginPoints;
  // A4 is 595.276 points wide, which leaves about 566.9 up to the right margin. The half point
  // allows for rounding in the positions.
  for (const PdfWord& w : PdfWords(path)) EXPECT_LE(w.xMax, rightEdge + 0.5) << w.text;

  // A device that draws lines has none of these characters.
  const std::string graphic = ScratchPath("graphic.pdf");
  ASSERT_EQ(PrintToPdf(graphic, true), 1);
  EXPECT_EQ(Lines(PdfPages(graphic)[0]), (std::vector<std::string>{"top", "middle", "bottom"}));
}

TEST_F(ProjectPrintTest, TerminalTextIsConvertedForOutput) {
  const int previous = CodePage::GetCurrentOem();
  // The bytes in the strings below are letters only under code page 850, where 0x81 is ü and 0x9a
  // is Ü. The PDF is searched for the same letters in UTF-8.
  ASSERT_TRUE(CodePage::SetCurrentOem(850));
  TestPrintSource source([](PrintContext& ctx, PrintExtent&, const PrintOptions&) {
    ctx.PrintCentredTitle("M\x81ller");
    // The literal is split because a hex escape takes in all hex digits that follow: unsplit, the
    // "be" of "ber" would become part of the number.
    ctx.PrintLine("\x9a" "ber\t\x84", 0);
    ctx.PrintSectionValue("Gr\x94\xe1" "e", "\x8e");
    return true;
  });
  const std::string path = ScratchPath("oem.pdf");
  ASSERT_EQ(PrintToPdf(path, true), 1);
  const std::string text = PdfPages(path)[0];
  EXPECT_NE(text.find("Müller"), std::string::npos) << text;
  EXPECT_NE(text.find("Über"), std::string::npos) << text;
  EXPECT_NE(text.find("ä"), std::string::npos) << text;
  EXPECT_NE(text.find("Größe"), std::string::npos) << text;
  EXPECT_NE(text.find(":Ä"), std::string::npos) << text;  // pdftotext drops the narrow blank
  CodePage::SetCurrentOem(previous);
}

TEST_F(ProjectPrintTest, TheReportObjectLivesWhilePrintingWithACopyOfTheSelection) {
  struct View : PrintSectionObject {
    bool PrintSection(PrintContext&, PrintExtent&, const PrintOptions&) override { return true; }
  } view;
  int calls = 0;
  TestPrintSource* installed = nullptr;
  TestPrintSource source([&](PrintContext& ctx, PrintExtent&, const PrintOptions& options) {
    ++calls;
    EXPECT_EQ(GetReportObject(), &ctx);
    // The body must get a record of its own, not the one the source holds.
    EXPECT_NE(&options, &installed->options);
    EXPECT_EQ(options.printAlarms, 7);
    // The view pointer comes along, so the copy is not made by plain assignment, which keeps the
    // target's views.
    EXPECT_EQ(options.xrefView, &view);
    EXPECT_TRUE(ctx.IsCompact());
    EXPECT_FALSE(ctx.WantsNewPageByOption());
    return true;
  });
  // Set after construction but before printing, and the body reads it only while printing.
  installed = &source;
  source.options.printAlarms = 7;
  source.options.printCompact = 1;
  source.options.xrefView = &view;
  // No report object exists before the printout starts, and the last check expects none after it,
  // so GetReportObject is usable only in between.
  EXPECT_EQ(GetReportObject(), nullptr);
  ASSERT_EQ(PrintToPdf(ScratchPath("report.pdf"), true), 1);
  EXPECT_EQ(calls, 2);  // the measuring pass and the one page
  EXPECT_EQ(source.titleBlockCalls, 1);
  EXPECT_EQ(GetReportObject(), nullptr);
}

}  // namespace
