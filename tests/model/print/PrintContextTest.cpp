// The formatter's arithmetic: layout, picture scale, cursor and page rules,
// tab stops, the continue answer, wrapping and what the output operations do
// to the cursor. Drawn on an image page, so pixels can be checked too.

#include "print/PrintContext.h"

#include <gtest/gtest.h>

#include "PrintTestSupport.h"
#include "model/core/Property.h"

namespace {

// A property whose activity and text a test sets.
class TestProperty : public Property {
 public:
  TestProperty(bool active, std::string text) : Property(kDesc), active_(active), text_(std::move(text)) {}
  bool Equals(const Property&) const override { return false; }
  void Assign(const Property&) override {}
  bool IsActive() const override { return active_; }
  std::string ToString() const override { return text_; }
  void FromString(std::string_view) override {}
  void Serialize(Archive&) override {}
  bool ExportText(TextFileContext&, int) const override { return true; }
  bool ImportText(TextFileContext&, int) override { return false; }
  std::unique_ptr<Property> MakeProbe() const override { return nullptr; }

 private:
  // Static, so that it exists when the base constructor takes it; an ordinary member would not be
  // built yet at that point.
  static inline const PropertyDesc kDesc{"Test"};
  bool active_;
  std::string text_;
};

class PrintContextTest : public ::testing::Test {
 protected:
  // Left and top are not zero, so a result that forgot the page's origin would differ from the
  // expected one.
  PrintContextTest() { page.Info().drawRect = {30, 40, 1200, 1700}; }

  // Each context works on the fixture's page, which outlives it, and sees later changes of the
  // page's current page number. The screen width is what the picture scale is worked out from.
  std::unique_ptr<PrintContext> Make(int screenWidth = 320) {
    return std::make_unique<PrintContext>(page.Device(), page.Info(), false, screenWidth);
  }

  ImagePage page;
};

TEST_F(PrintContextTest, PagesLeaveRoomForTheTitleBlockBelowTheText) {
  auto ctx = Make();
  // Expected positions are built from the measured font sizes, so the tests hold for any font.
  // With a character width of 10 and a line height of 20, the first page's text area would be {70,
  // 40, 1200, 1500} and that of later pages {70, 40, 1200, 1620}.
  const int avg = ctx->GetAverageCharWidth();
  const int line = ctx->GetLineHeight();
  ASSERT_GT(avg, 0);
  EXPECT_GT(ctx->GetLineHeight(PrintFont::Heading), ctx->GetLineHeight(PrintFont::Title));
  EXPECT_GT(ctx->GetLineHeight(PrintFont::Title), line);

  EXPECT_EQ(ctx->GetFirstPageRect(), (PrintRect{30 + 4 * avg, 40, 1200, 1700 - 10 * line}));
  EXPECT_EQ(ctx->GetNextPagesRect(), (PrintRect{30 + 4 * avg, 40, 1200, 1700 - 4 * line}));
  // A new context stands at the top of page 1 and is measuring; a test that wants output has to
  // switch measuring off first.
  EXPECT_EQ(ctx->GetPosition(), PrintPosition(1, ctx->GetFirstPageRect()));
  EXPECT_TRUE(ctx->IsMeasuring());
  EXPECT_TRUE(ctx->IsAtPageStart());
}

TEST_F(PrintContextTest, PictureScaleFollowsTheUsableWidth) {
  const int avg = Make()->GetAverageCharWidth();
  // With a character width of 10 this is 1200 - 70 - 2 - 10 = 1118.
  const int room = 1200 - (30 + 4 * avg) - 2 - avg;  // usable width less one character
  // The scale is half the number of whole times the screen width goes into the room. For a room of
  // 1118, a width of 372 goes in 3 times and gives 1.5, 1118 goes in once and gives 0.5, and 1119
  // does not go in at all, which falls back to 1.0 instead of 0. The low page takes 80 % of 1.5,
  // which is 1.2.
  struct Row {
    int screenWidth;
    int pageBottom;
    double scale;
  } rows[] = {
      {room / 3, 1700, 1.5},     // three times the screen, halved
      {room, 1700, 0.5},         // just once
      {room + 1, 1700, 1.0},     // a screen wider than the page: unscaled
      {room / 3, 900, 1.2},      // a page lower than wide takes 80 %
      {0, 1700, 1.0},            // no screen width at all
  };
  for (const Row& row : rows) {
    // Set before Make, so that the new context is laid out for this height.
    page.Info().drawRect.bottom = row.pageBottom;
    EXPECT_DOUBLE_EQ(Make(row.screenWidth)->GetPictureScale(), row.scale) << row.screenWidth << " " << row.pageBottom;
  }
}

TEST_F(PrintContextTest, NewPageOnlyAwayFromAPageStart) {
  auto ctx = Make();
  const int line = ctx->GetLineHeight();
  // Asking for a page at a page start does nothing, so repeated calls leave no blank pages.
  ctx->NewPage();
  EXPECT_EQ(ctx->GetPosition().page, 1);

  ctx->AdvanceY(line);
  EXPECT_FALSE(ctx->IsAtPageStart());
  ctx->NewPage();
  EXPECT_EQ(ctx->GetPosition(), PrintPosition(2, ctx->GetNextPagesRect()));
  EXPECT_TRUE(ctx->IsAtPageStart());
  ctx->NewPage();
  EXPECT_EQ(ctx->GetPosition().page, 2);

  // Fits is strict: a line that would end on the bottom does not fit.
  PrintRect r = ctx->GetCursorRect();
  EXPECT_TRUE(ctx->Fits(r.Height() - 1));
  EXPECT_FALSE(ctx->Fits(r.Height()));

  // Goes back to the top of page 1 whatever page was reached, so that a second pass can start
  // where the first one did.
  ctx->Rewind();
  EXPECT_EQ(ctx->GetPosition(), PrintPosition(1, ctx->GetFirstPageRect()));
}

TEST_F(PrintContextTest, ColumnsBecomePixelStopsFromTheLeftMargin) {
  auto ctx = Make();
  const int avg = ctx->GetAverageCharWidth();
  // Widths are in characters. SetColumns adds them up and turns the sums into pixels in the
  // caller's own array: 9, 9 + 26 = 35 and 35 + 13 = 48 characters from the left margin.
  const int32_t widths[] = {9, 26, 13};
  TabStopArray columns(widths, 3);
  TabStopArray other;
  ctx->SetTabStops(&other);
  // The stops in use before are handed back, so a caller can restore them. The context keeps a
  // pointer to the new array, which therefore has to live as long as it is set.
  EXPECT_EQ(ctx->SetColumns(columns), &other);
  EXPECT_EQ(ctx->GetTabStops(), &columns);
  const int lm = ctx->GetLeftMargin();
  EXPECT_EQ(*columns.GetAt(0), lm + 9 * avg);
  EXPECT_EQ(*columns.GetAt(1), lm + 35 * avg);
  EXPECT_EQ(*columns.GetAt(2), lm + 48 * avg);
  // An index outside the array gives null on either side, so a caller can use it to detect the
  // last column.
  EXPECT_EQ(columns.GetAt(3), nullptr);
  EXPECT_EQ(columns.GetAt(-1), nullptr);
  EXPECT_EQ(other.GetValues(), nullptr);
  EXPECT_EQ(other.GetCount(), 0);
}

TEST_F(PrintContextTest, ContinueAnswerStopsPastThePageBeingPrinted) {
  auto ctx = Make();
  PrintPosition onPage3(3, ctx->GetNextPagesRect());
  ctx->SetPosition(onPage3);
  EXPECT_TRUE(ctx->ContinueAnswer());  // measuring lays everything out
  ctx->SetMeasuring(false);
  for (int target : {1, 2, 3, 4}) {
    page.Info().currentPage = target;
    // The cursor is on page 3. For pages 1 and 2 it is already past the page wanted and the work
    // can stop; for page 4 it must go on, because the layout has yet to reach that page.
    EXPECT_EQ(ctx->ContinueAnswer(), target >= 3) << target;
  }
  page.Info().currentPage = 2;
  // The output calls pass this answer on as their result, so false means stop, not that printing
  // failed.
  EXPECT_FALSE(ctx->PrintLine("past the page", 0));
}

TEST_F(PrintContextTest, OutputThatPrintsNothingLeavesTheCursor) {
  auto ctx = Make();
  const PrintPosition start = ctx->GetPosition();
  // True means carry on, not that something was printed: each call here answers true and leaves
  // the cursor alone.
  EXPECT_TRUE(ctx->PrintLabelValue("Label", ""));
  EXPECT_TRUE(ctx->PrintAttribute("Label", TestProperty(false, "value")));
  EXPECT_TRUE(ctx->PrintAttribute("Label", TestProperty(true, "")));
  EXPECT_TRUE(ctx->PrintThinSeparator(true));  // at the page start
  EXPECT_TRUE(ctx->PrintThickSeparator());
  EXPECT_EQ(ctx->GetPosition(), start);

  const int line = ctx->GetLineHeight();
  EXPECT_TRUE(ctx->PrintAttribute("Label", TestProperty(true, "value")));
  EXPECT_EQ(ctx->GetCursorRect().top, start.rect.top + line);
  EXPECT_TRUE(ctx->PrintThinSeparator(false));  // not drawn, but takes its line
  EXPECT_EQ(ctx->GetCursorRect().top, start.rect.top + 2 * line);
  // Unlike a label, a section is printed even with an empty value, so it takes one line of the
  // section font; the title below adds one line of its own font.
  EXPECT_TRUE(ctx->PrintSectionValue("Section", ""));
  EXPECT_TRUE(ctx->PrintCentredTitle("Title"));
  EXPECT_EQ(ctx->GetCursorRect().top,
            start.rect.top + 2 * line + ctx->GetLineHeight(PrintFont::Section) + ctx->GetLineHeight(PrintFont::Title));
}

TEST_F(PrintContextTest, AHeadingThatDoesNotFitStartsTheNextPage) {
  auto ctx = Make();
  PrintRect r = ctx->GetFirstPageRect();
  // Exactly one heading height is left. As a line may not end on the bottom, this is one pixel too
  // little and the heading moves on.
  r.top = r.bottom - ctx->GetLineHeight(PrintFont::Heading);
  ctx->SetPosition(PrintPosition(1, r));
  ctx->PrintCentredHeading("HEADING");
  EXPECT_EQ(ctx->GetPosition().page, 2);
  EXPECT_EQ(ctx->GetCursorRect().top, ctx->GetNextPagesRect().top + ctx->GetLineHeight(PrintFont::Heading));
}

TEST_F(PrintContextTest, AWrappedTextMovesToTheNextPageAsAWhole) {
  auto ctx = Make();
  const int line = ctx->GetLineHeight();
  std::string words;
  for (int i = 0; i < 3; ++i) words += std::string(30, 'w') + " ";
  PrintRect r = ctx->GetFirstPageRect();
  r.right = r.left + ctx->GetTextWidth(std::string(35, 'w'));  // one word per line
  // The extra pixel is what lets two lines pass the strict fit. With a line height of 20 there are
  // 41 pixels: enough for 40, not for the 60 that three lines need.
  r.top = r.bottom - 2 * line - 1;                              // room for two lines
  ctx->SetPosition(PrintPosition(1, r));
  std::vector<std::string> lines;
  ctx->WrapText(r.left, words, lines, 2);
  ASSERT_EQ(lines.size(), 3u);

  // None of the three lines stays behind on page 1, so the cursor ends three full lines below the
  // top of page 2.
  ctx->PrintLine(words, 2);
  EXPECT_EQ(ctx->GetPosition().page, 2);
  EXPECT_EQ(ctx->GetCursorRect().top, ctx->GetNextPagesRect().top + 3 * line);

  // One line of it would have fitted.
  ctx->SetPosition(PrintPosition(1, r));
  // Mode 0 does not wrap, so the same words are a single line, which fits in the room left on page
  // 1.
  ctx->PrintLine(words, 0);
  EXPECT_EQ(ctx->GetPosition().page, 1);
}

// WrapText cases: the tab stops and the right edge are given as texts whose
// width makes the column, so the cases hold for any font.
struct WrapCase {
  const char* name;
  // 0 keeps the text as one line, 1 cuts each column at its edge and drops the rest, 2 carries the
  // rest on to further lines.
  int mode;
  std::vector<std::string> columns;  // each column's width as the width of this text
  std::string edge;                  // width after the last column up to the right edge
  std::string text;
  std::vector<std::string> lines;
};

// The fixture is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class WrapTextTest : public PrintContextTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapTextTest, Lines) {
  const WrapCase& c = GetParam();
  auto ctx = Make();
  const int x = ctx->GetLeftMargin();
  std::vector<int32_t> stops;
  int at = x;
  // Each stop is the left margin plus all column widths so far. With characters 10 wide and a
  // margin at 70, columns aaaa and bb give stops at 110 and 130, and an edge of cc puts the right
  // edge at 150.
  for (const std::string& column : c.columns) stops.push_back(at += ctx->GetTextWidth(column));
  TabStopArray tabs(stops.data(), static_cast<int>(stops.size()));
  // SetTabStops takes stops that are already pixels, whereas SetColumns would convert them from
  // characters.
  ctx->SetTabStops(&tabs);
  PrintRect r = ctx->GetCursorRect();
  r.right = at + ctx->GetTextWidth(c.edge);
  ctx->SetPosition(PrintPosition(1, r));
  std::vector<std::string> lines;
  ctx->WrapText(x, c.text, lines, c.mode);
  EXPECT_EQ(lines, c.lines);
}

// Far wider than the edge it is used with, so it shows that mode 0 neither cuts the text nor
// touches its tab.
const std::string kLong(200, 'x');

// A wrap goes back to the last word end and leaves the blank on the line: with room for seven
// characters, "aaaa aaaa" breaks after "aaaa ". If the cut itself falls on a blank, the blanks
// there are dropped. A leading blank does not count as a word end, since breaking there would give
// a line without a word. Continuation lines keep their tabs, even after an overlong first column,
// so that every column stays at its stop.
INSTANTIATE_TEST_SUITE_P(
    Modes, WrapTextTest,
    ::testing::Values(
        WrapCase{"OneLineAsItIs", 0, {"aa"}, "aa", kLong + "\tmore", {kLong + "\tmore"}},
        WrapCase{"CutAtTheRightEdge", 1, {}, "aaaa aa", "aaaa aaaa aaaa", {"aaaa aa"}},
        WrapCase{"WordsWrapAtTheRightEdge", 2, {}, "aaaa aa", "aaaa aaaa aaaa", {"aaaa ", "aaaa ", "aaaa"}},
        WrapCase{"ACutOnABlankDropsTheBlanks", 2, {}, "aaaa", "aaaa   aaaa", {"aaaa", "aaaa"}},
        WrapCase{"AWordLongerThanTheLineIsCut", 2, {}, "aaaa", "aaaaaaaaaa", {"aaaa", "aaaa", "aa"}},
        WrapCase{"ABlankAtTheStartIsNoWordEnd", 2, {}, " aaaa", " aaaaaaaa", {" aaaa", "aaaa"}},
        WrapCase{"EachColumnCutToFit", 1, {"aaaa", "bb"}, "cc", "aaaaaaaa\tbbbbbb\tcccccc", {"aaaa\tbb\tcc"}},
        WrapCase{"ColumnsStayAlignedOnContinuations",
                 2,
                 {"key  "},
                 "aaaa aa",
                 "key\taaaa aaaa aaaa",
                 {"key\taaaa ", "\taaaa ", "\taaaa"}},
        WrapCase{"AnOverlongFirstColumnContinuesInItsColumn",
                 2,
                 {"aaaa"},
                 "vvvv",
                 "aaaaaaaaaa\tv",
                 {"aaaa\tv", "aaaa\t", "aa\t"}},
        WrapCase{"ShortTextIsOneLine", 2, {"aaaa"}, "aaaa", "a\tb", {"a\tb"}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST_F(PrintContextTest, ALongTextWrapsWholeIntoItsColumn) {
  // Far longer than a line buffer of the listings: every word arrives, in
  // order, and every line fits its column.
  auto ctx = Make();
  const int32_t widths[] = {12};
  TabStopArray columns(widths, 1);
  ctx->SetColumns(columns);
  std::string text = "Label\t";
  std::vector<std::string> words;
  // 37 and 1000 share no factor, so the 400 words all differ (w0, w37, w74 and so on) and a lost,
  // doubled or swapped word shows up in the final comparison.
  for (int i = 0; i < 400; ++i) words.push_back("w" + std::to_string(i * 37 % 1000));
  for (const std::string& w : words) text += w + " ";
  std::vector<std::string> lines;
  ctx->WrapText(ctx->GetLeftMargin(), text, lines, 2);
  // Makes sure that the text really wrapped, as the checks below would say little about one or two
  // lines.
  ASSERT_GT(lines.size(), 10u);
  std::vector<std::string> seen;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // rfind with position 0 only tests the beginning of the line. The label stands on the first
    // line alone; the others start with the tab that keeps them in the column.
    ASSERT_EQ(line.rfind(i == 0 ? "Label\t" : "\t", 0), 0u) << line;
    std::string value = line.substr(line.find('\t') + 1);
    EXPECT_LE(*columns.GetAt(0) + ctx->GetTextWidth(value), ctx->GetCursorRect().right) << line;
    // Splits the value at its blanks. The blank a wrapped line ends with gives no empty word,
    // because a piece counts only if it has a length.
    for (size_t at = 0, end; at < value.size(); at = end + 1) {
      end = value.find(' ', at);
      if (end == std::string::npos) end = value.size();
      if (end > at) seen.push_back(value.substr(at, end - at));
    }
  }
  EXPECT_EQ(seen, words);
}

TEST_F(PrintContextTest, APictureIsCentredAndScaledOnThePageBeingPrinted) {
  auto ctx = Make(320);
  const double scale = ctx->GetPictureScale();
  // With a scale of 1 or less the pixel checks below could not tell an enlarged picture from one
  // drawn at its own size.
  ASSERT_GT(scale, 1.0);
  QImage red(100, 40, QImage::Format_RGB32);
  red.fill(Qt::red);
  const int line = ctx->GetLineHeight();
  const PrintRect r = ctx->GetCursorRect();

  // Measuring: the cursor moves, nothing is drawn.
  EXPECT_TRUE(ctx->PrintPicture(false, 0, 10, 100, 40, red));
  // The gap of 10, the scaled height, one text line and 20 pixels: with scale 1.5 and a line
  // height of 20 this is 10 + 60 + 20 + 20 = 110. The line and the 20 pixels lie above the
  // picture.
  const int advance = 10 + static_cast<int>(scale * 40) + line + 20;
  EXPECT_EQ(ctx->GetCursorRect().top, r.top + advance);
  // This point lies inside the area the picture would cover, so white proves that measuring drew
  // nothing.
  EXPECT_EQ(page.Image().pixelColor(r.left + r.Width() / 2, r.top + 10 + line + 20 + 5), QColor(Qt::white));

  // Measuring has moved the cursor below the picture; without going back, the picture would be
  // drawn further down than the pixels checked here.
  ctx->Rewind();
  ctx->SetMeasuring(false);
  EXPECT_TRUE(ctx->PrintPicture(false, 0, 10, 100, 40, red));
  page.End();
  const int width = static_cast<int>(scale * 100);
  const int left = r.left + (r.Width() - width) / 2;
  const int top = r.top + 10 + line + 20;
  const QImage& image = page.Image();
  // The points lie just inside two opposite corners and a few pixels outside the left and right
  // edges, which checks size and centring while leaving room for rounding at the borders.
  EXPECT_EQ(image.pixelColor(left + 1, top + 1), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(left + width - 2, top + static_cast<int>(scale * 40) - 2), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(left - 4, top + 1), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(left + width + 3, top + 1), QColor(Qt::white));
}

TEST_F(PrintContextTest, ATextOnlyDevicePrintsNoPictures) {
  ImagePage textOnly(false);
  textOnly.Info().drawRect = page.Info().drawRect;
  PrintContext ctx(textOnly.Device(), textOnly.Info(), false, 320);
  EXPECT_FALSE(ctx.CanDrawLines());
  EXPECT_FALSE(ctx.CanDrawPictures());
  const PrintPosition start = ctx.GetPosition();
  QImage picture(10, 10, QImage::Format_RGB32);
  EXPECT_TRUE(ctx.PrintPicture(true, 0, 0, 10, 10, picture));
  // Not even the gap or the text line is taken, so a listing on such a device has no holes where
  // pictures would be.
  EXPECT_EQ(ctx.GetPosition(), start);
}

// A screen font that records what it is asked to draw.
class RecordingCellFont : public PrintCellFont {
 public:
  int GetCellWidth() const override { return 6; }
  int GetCellHeight() const override { return 16; }
  void DrawCells(QPainter&, int x, int y, const std::string& text, int pixel) const override {
    drawn.push_back({x, y, text, pixel});
  }
  struct Call {
    int x, y;
    std::string text;
    int pixel;
    // Lets a whole list of recorded calls be compared at once, order included.
    bool operator==(const Call&) const = default;
  };
  // Mutable because DrawCells is const in the interface but has to record here.
  mutable std::vector<Call> drawn;
};

// Screen lines are rows of cells of the screen font: the row its cell
// high, tabs to the stops (past the last one to eight cells on); without
// the font, or on a device without pictures, they are normal lines.
TEST_F(PrintContextTest, ScreenLinesAreRowsOfTheScreenFontsCells) {
  auto ctx = Make();
  ctx->SetMeasuring(false);
  const int pixel = ctx->GetScreenPixel();
  // A cell's pixel is an eighth of the line height but at least one device pixel: a line height of
  // 20 gives 2, and 7 would give 0 without the lower limit.
  EXPECT_EQ(pixel, std::max(1, ctx->GetLineHeight() / 8));
  RecordingCellFont font;
  EXPECT_EQ(ctx->SetScreenFont(&font), nullptr);
  // There is one stop only, so the second tab of the line finds none left and falls back to the
  // grid of eight cells.
  const int32_t widths[] = {9};
  TabStopArray columns(widths, 1);
  ctx->SetColumns(columns);
  const PrintRect start = ctx->GetCursorRect();
  EXPECT_TRUE(ctx->PrintScreenLine("\t  1|AB\tC"));
  const int stop = *columns.GetAt(0), cell = 6 * pixel;
  const int afterAB = stop + 5 * cell;  // "  1|AB"
  // The next multiple of eight cells from the left margin, past the end of the text before it.
  // With cells 12 wide the grid step is 96: text ending 168 from the margin goes on at (168 / 96 +
  // 1) * 96 = 192, and text ending exactly at 96 also moves on to 192.
  const int eighth = start.left + ((afterAB - start.left) / (8 * cell) + 1) * 8 * cell;
  EXPECT_EQ(font.drawn, (std::vector<RecordingCellFont::Call>{{stop, start.top, "  1|AB", pixel},
                                                               {eighth, start.top, "C", pixel}}));
  // The row is as high as the scaled cell, 32 for a pixel of 2, and not as high as a line of the
  // text font.
  EXPECT_EQ(ctx->GetCursorRect().top, start.top + 16 * pixel);
  EXPECT_EQ(ctx->SetScreenFont(nullptr), &font);
  EXPECT_TRUE(ctx->PrintScreenLine("plain"));
  EXPECT_EQ(ctx->GetCursorRect().top, start.top + 16 * pixel + ctx->GetLineHeight());
  // Still the two calls from before: without the font the line went out as normal text.
  EXPECT_EQ(font.drawn.size(), 2u);

  ImagePage textOnly(false);
  textOnly.Info().drawRect = page.Info().drawRect;
  PrintContext text(textOnly.Device(), textOnly.Info(), false, 320);
  text.SetMeasuring(false);
  // The font is set here as well, but the device cannot draw pictures, so the row becomes a normal
  // line and the font is not asked to draw.
  text.SetScreenFont(&font);
  EXPECT_TRUE(text.PrintScreenLine("row"));
  EXPECT_EQ(text.GetCursorRect().top, text.GetFirstPageRect().top + text.GetLineHeight());
  EXPECT_EQ(font.drawn.size(), 2u);
}

TEST_F(PrintContextTest, NumbersAreDecimal) {
  EXPECT_EQ(PrintContext::FormatInt(0), "0");
  EXPECT_EQ(PrintContext::FormatInt(-1234), "-1234");
  EXPECT_EQ(PrintContext::FormatInt(65535), "65535");
}

}  // namespace
