// The project printout to PDF, read back as text: the contents and the page
// of each section, the section order, the cross reference, the project test,
// the front page. And printed onto pictures of the pages: the start screen
// on the front page, the picture of a graphic block's listing.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>

#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/DTextBlock.h"
#include "model/blocks/graphic/Shapes.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/BlockContainer.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "model/contents/LEDContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/project/ProjectPrintout.h"
#include "print/PrintContext.h"
#include "render/TerminalFonts.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DSetupCountry.h"
#include "support/PrintToText.h"
#include "tests/model/project/ProjectFixture.h"

namespace projecttest {
namespace {

std::vector<std::string> Pages(const std::string& text) {
  std::vector<std::string> pages;
  std::string page;
  for (char c : text) {
    if (c == '\f') {
      pages.push_back(page);
      page.clear();
    } else {
      page += c;
    }
  }
  if (!page.empty()) pages.push_back(page);
  return pages;
}

// The lines of a text without their blanks at either end, empty ones left out.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const size_t a = line.find_first_not_of(" \t\f");
    if (a == std::string::npos) continue;
    lines.push_back(line.substr(a, line.find_last_not_of(" \t\f") - a + 1));
  }
  return lines;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class ProjectPrintoutTest : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    project = TestTerminalProject();
  }
  void TearDown() override {
    ReplaceCurrentProject(nullptr);
    project.reset();
    ProjectTest::TearDown();
  }
  void AddAlarm(const std::string& io) {
    DAlarm alarm;
    alarm.GroupName().Set("DEFAULT");
    alarm.IOActive().FromString(io);
    ProjectAccess::Find(project.get())->GetAlarmContainer()->AppendAlarm(alarm);
  }
  std::string Print(const PrintOptions& options, const std::string& name) {
    return testprint::PrintObjectToText(*project, options, name);
  }

  std::unique_ptr<DProject> project;
};

TEST_F(ProjectPrintoutTest, ContentsListsTheChosenSectionsWithTheirFirstPage) {
  // A terminal without alarm groups: the alarms are the only section.
  testsupport::ProjectTestTerminal::nextAlarmGroups = false;
  project = TestTerminalProject();
  AddAlarm("M77");
  PrintOptions options;
  options.printContents = 1;
  options.printAlarms = 1;
  const std::vector<std::string> pages = Pages(Print(options, "contents"));
  ASSERT_GE(pages.size(), 2u);
  const std::vector<std::string> contents = Lines(pages[0]);
  ASSERT_EQ(contents.size(), 2u) << pages[0];
  EXPECT_EQ(contents[0], "Contents");
  EXPECT_TRUE(contents[1].rfind("Alarms", 0) == 0) << contents[1];
  const std::string page = contents[1].substr(contents[1].find_last_of(' ') + 1);
  // The alarms start on that page.
  const size_t n = static_cast<size_t>(std::stoi(page));
  ASSERT_GE(n, 2u);
  ASSERT_LE(n, pages.size());
  EXPECT_TRUE(Has(pages[n - 1], "M77")) << pages[n - 1];
}

TEST_F(ProjectPrintoutTest, FullPrintoutHasTheSectionsInOrder) {
  AddAlarm("M77");
  ProjectAccess::Find(project.get())->GetLEDContainer()->GetOrCreateLED(3)->IO().FromString("M3");
  // A start screen: drawn on the front page and pictured in its listing.
  auto* start = dynamic_cast<DGraphicBlock*>(ProjectAccess::Find(project.get())->GetBlockContainer()->GetOrCreateBlock(0, true));
  ASSERT_NE(start, nullptr);
  start->AddTail(new DGrRectangle(DRect(10, 10, 100, 60)));
  PrintOptions options;
  options.Load();  // every section chosen by default
  options.printXRefAsView = options.printBDiaAsView = 0;
  const std::vector<std::string> pages = Pages(Print(options, "full"));
  ASSERT_GE(pages.size(), 3u);
  // The contents come after the front page.
  std::vector<std::string> contents;
  for (const std::string& line : Lines(pages[1])) {
    const std::string title = line.substr(0, line.find_last_of(' '));
    contents.push_back(title.substr(0, title.find_last_not_of(' ') + 1));
  }
  const std::vector<std::string> order = {"I/O name list", "Blocks",  "Global function keys", "LEDs",
                                          "Passwords",     "Alarm groups", "Alarms", "Time channels",
                                          "Symbols",       "Message library", "Setup", "I/O cross reference",
                                          "Project Test",  "Text strips"};
  std::vector<std::string> listed;
  for (const std::string& title : order)
    if (std::find(contents.begin(), contents.end(), title) != contents.end()) listed.push_back(title);
  std::vector<std::string> seen;
  for (const std::string& line : contents)
    if (std::find(order.begin(), order.end(), line) != order.end()) seen.push_back(line);
  EXPECT_EQ(seen, listed);
  for (const char* title : {"LEDs", "Alarms", "Setup", "I/O cross reference", "Project Test"})
    EXPECT_NE(std::find(seen.begin(), seen.end(), title), seen.end()) << title;
  // Each listed page is where its section starts: the counted pages and the
  // printed ones agree.
  const std::vector<std::pair<std::string, std::string>> starts = {
      {"LEDs", "L3"}, {"Alarms", "M77"}, {"I/O cross reference", "I/O crossreference"}, {"Project Test", "Project Test"}};
  for (const auto& [title, mark] : starts) {
    for (const std::string& line : Lines(pages[1])) {
      if (line.rfind(title + " ", 0) != 0) continue;
      const size_t n = static_cast<size_t>(std::stoi(line.substr(line.find_last_of(' ') + 1)));
      ASSERT_LE(n, pages.size()) << title;
      EXPECT_TRUE(Has(pages[n - 1], mark)) << title << " on page " << n;
    }
  }
  // The block manager section waits for the block manager's diagram layout:
  // neither in the contents nor on the pages.
  EXPECT_FALSE(ProjectPrintout::PrintsBlockManager());
  EXPECT_EQ(std::find(contents.begin(), contents.end(), "Block manager"), contents.end());
}

TEST_F(ProjectPrintoutTest, CrossReferenceListsEachAddressWithItsUsers) {
  PrintOptions options;
  options.printXRef = 1;
  {
    const std::vector<std::string> lines = Lines(Print(options, "xref-empty"));
    EXPECT_EQ(lines, (std::vector<std::string>{"I/O crossreference"}));
  }
  AddAlarm("M77");
  AddAlarm("M5");
  ProjectAccess::Find(project.get())->GetLEDContainer()->GetOrCreateLED(3)->IO().FromString("M77");
  const std::vector<std::string> lines = Lines(Print(options, "xref"));
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "I/O crossreference");
  // Address order of the test driver: M5 before M77.
  EXPECT_EQ(lines[1], "M5");
  EXPECT_EQ(lines[3], "M77");
  EXPECT_EQ(lines.size(), 6u);
}

TEST_F(ProjectPrintoutTest, ProjectTestOfAValidProjectIsItsHeading) {
  ProjectAccess* access = ProjectAccess::Find(project.get());
  access->GetBlockContainer()->GetOrCreateBlock(0, false);
  access->GetSetup()->GetPortSel()->PLCPort().SetValue(2);
  ASSERT_TRUE(project->Validate(nullptr));
  PrintOptions options;
  options.printTestList = 1;
  EXPECT_EQ(Lines(Print(options, "test")), (std::vector<std::string>{"Project Test"}));
}

TEST_F(ProjectPrintoutTest, FrontPageNamesTheDocument) {
  GetProjectPrintout(*project)->SetDocumentPath("/some/folder/plant7.jvp");
  PrintOptions options;
  options.printFlyLeaf = 1;
  EXPECT_EQ(Lines(Print(options, "front")), (std::vector<std::string>{"PLANT7"}));
}

// ---- What the printout draws, on pictures of its pages ----

constexpr int kR200V4 = 13;  // a text terminal: 20 x 4 characters, 120 x 32 pixels, two colours
constexpr int kR700V4 = 23;  // a graphic terminal: 320 x 240 pixels, 256 colours
constexpr int kDotsPerInch = 200;

class PrintedPicturesTest : public ProjectPrintoutTest {
 protected:
  // A project of a real terminal type (with the test driver), current.
  void UseTerminal(int type) {
    ReplaceCurrentProject(nullptr);
    project = std::make_unique<DProject>(type, DriverIdentity("test_drv", "TEST", "TEST-PLC"));
    project->CreateMembers();
    ReplaceCurrentProject(project.get());
  }
  TerminalScreenInfo& Screen() { return *project->GetTerminal()->GetScreenInfo(); }
  DBlockContainer& Blocks() { return *ProjectAccess::Find(project.get())->GetBlockContainer(); }
  std::vector<QImage> PrintPages(const PrintOptions& options) {
    return testprint::PrintObjectToImages(*project, options, kDotsPerInch, Screen().GetWidth());
  }
  QImage PrintFrontPage() {
    PrintOptions options;
    options.printFlyLeaf = 1;
    std::vector<QImage> pages = PrintPages(options);
    EXPECT_EQ(pages.size(), 1u);
    return pages.empty() ? QImage() : pages[0];
  }

  // Where the screen lies on the front page of a terminal without a front
  // panel: half the page wide at a whole scale, in the page's middle.
  struct Place {
    int left, top, scale;
    // The page pixel in the middle of the screen pixel (x, y).
    QPoint At(int x, int y) const { return {left + x * scale + scale / 2, top + y * scale + scale / 2}; }
  };
  Place ScreenPlace(const QImage& page) {
    const int w = Screen().GetWidth(), h = Screen().GetHeight();
    const int scale = std::max(1, page.width() / 2 / w);
    return {static_cast<int>((page.width() - w * scale) / 2.0), static_cast<int>((page.height() - h * scale) / 2.0),
            scale};
  }
  static uint32_t Rgb(const QImage& page, QPoint at) { return page.pixel(at) & 0xFFFFFF; }
  static bool IsDark(QRgb pixel) { return qGray(pixel) < 128; }
  // The dark pixels of the page's rectangle (right and bottom excluded).
  static int DarkPixels(const QImage& page, int left, int top, int right, int bottom) {
    int dark = 0;
    for (int y = std::max(0, top); y < std::min(page.height(), bottom); ++y)
      for (int x = std::max(0, left); x < std::min(page.width(), right); ++x)
        if (IsDark(page.pixel(x, y))) ++dark;
    return dark;
  }
  // Whether the page holds the picture pixel for pixel somewhere.
  static bool FindPicture(const QImage& page, const QImage& picture) {
    const QImage p = page.convertToFormat(QImage::Format_RGB32), q = picture.convertToFormat(QImage::Format_RGB32);
    // Anchored on the picture's first dark pixel.
    int ax = -1, ay = -1;
    for (int y = 0; y < q.height() && ax < 0; ++y)
      for (int x = 0; x < q.width() && ax < 0; ++x)
        if (IsDark(q.pixel(x, y))) ax = x, ay = y;
    if (ax < 0) return false;
    for (int y = ay; y + q.height() - ay <= p.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(p.constScanLine(y));
      for (int x = ax; x + q.width() - ax <= p.width(); ++x) {
        if (!IsDark(row[x])) continue;
        bool same = true;
        for (int j = 0; j < q.height() && same; ++j) {
          const auto* a = reinterpret_cast<const QRgb*>(p.constScanLine(y - ay + j)) + (x - ax);
          const auto* b = reinterpret_cast<const QRgb*>(q.constScanLine(j));
          for (int i = 0; i < q.width() && same; ++i) same = (a[i] & 0xFFFFFF) == (b[i] & 0xFFFFFF);
        }
        if (same) return true;
      }
    }
    return false;
  }
  static DGrRectangle* FilledRectangle(const DRect& rect, int colour) {
    auto* r = new DGrRectangle;
    r->SetRect(rect);
    r->Filled().Set(true);
    r->FgColor().Set(static_cast<uint32_t>(colour));
    return r;
  }
};

// The graphic start screen as the editor shows it, stretched over the screen
// at the page's scale: static objects in list order from the tail to the
// head (the head is the front), over the background block's, on the block's
// background colour.
TEST_F(PrintedPicturesTest, FrontPageDrawsTheGraphicStartScreen) {
  UseTerminal(kR700V4);
  auto* start = dynamic_cast<DGraphicBlock*>(Blocks().GetOrCreateBlock(0, true));
  auto* behind = dynamic_cast<DGraphicBlock*>(Blocks().GetOrCreateBlock(5, true));
  ASSERT_TRUE(start && behind);
  start->BgColor().Set(2);
  start->AddTail(FilledRectangle(DRect(100, 80, 219, 179), 9));
  start->AddHead(FilledRectangle(DRect(40, 40, 159, 119), 4));
  behind->AddTail(FilledRectangle(DRect(250, 10, 309, 49), 12));
  ASSERT_TRUE(start->PreloadBlock().IsActive());
  start->PreloadBlock().Set(true);
  start->PreloadBlockNo().Set(5);

  const QImage page = PrintFrontPage();
  ASSERT_FALSE(page.isNull());
  const Place place = ScreenPlace(page);
  ASSERT_GE(place.scale, 2);
  const struct {
    int x, y, colour;
    const char* what;
  } cases[] = {
      {50, 50, 4, "the front rectangle alone"},     {150, 100, 4, "where the front one covers the back one"},
      {200, 170, 9, "the back rectangle alone"},    {280, 30, 12, "the background block's rectangle"},
      {10, 200, 2, "the block's background"},       {319, 239, 2, "the screen's last pixel"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Rgb(page, place.At(c.x, c.y)), Screen().GetColor(c.colour)) << c.what;
  // Each screen pixel is a square of the scale's side.
  EXPECT_EQ(Rgb(page, {place.left + 40 * place.scale, place.top + 40 * place.scale}), Screen().GetColor(4));
  EXPECT_EQ(Rgb(page, {place.left + 40 * place.scale - 1, place.top + 40 * place.scale}), Screen().GetColor(2));
}

// A text start screen: white with the block's rows in black in the
// terminal's font, one character row per text row, and no more rows than
// the screen has.
TEST_F(PrintedPicturesTest, FrontPageDrawsTheTextStartScreensRows) {
  UseTerminal(kR200V4);
  auto* start = dynamic_cast<DTextBlock*>(Blocks().GetOrCreateBlock(0, false));
  ASSERT_NE(start, nullptr);
  start->Blockwidth().Set(20);
  ASSERT_TRUE(start->InsertString(0, 0, "HELLO"));
  ASSERT_TRUE(start->InsertString(5, 0, "BEYOND"));  // past the screen's four rows

  const QImage page = PrintFrontPage();
  ASSERT_FALSE(page.isNull());
  const Place place = ScreenPlace(page);
  const int row = 8 * place.scale, column = 6 * place.scale;
  const int right = place.left + Screen().GetWidth() * place.scale;
  const int bottom = place.top + Screen().GetHeight() * place.scale;
  // The first row's five characters, and nothing after them on that row.
  for (int c = 0; c < 5; ++c) {
    const int x = place.left + c * column;
    EXPECT_GT(DarkPixels(page, x, place.top, x + column, place.top + row), 0) << "character " << c;
  }
  EXPECT_EQ(DarkPixels(page, place.left + 5 * column, place.top + 1, right - 1, place.top + row), 0);
  // Rows 2 to 4 stay blank inside the frame, and nothing is drawn below it.
  EXPECT_EQ(DarkPixels(page, place.left + 1, place.top + row, right - 1, bottom - 1), 0);
  EXPECT_EQ(DarkPixels(page, 0, bottom + 2, page.width(), page.height()), 0);
}

// Without block 0 the front page shows the screen's frame with nothing in it.
TEST_F(PrintedPicturesTest, FrontPageWithoutStartBlockShowsAnEmptyFrame) {
  UseTerminal(kR700V4);
  ASSERT_EQ(Blocks().FindBlock(0), nullptr);
  const QImage page = PrintFrontPage();
  ASSERT_FALSE(page.isNull());
  const Place place = ScreenPlace(page);
  const int right = place.left + Screen().GetWidth() * place.scale;
  const int bottom = place.top + Screen().GetHeight() * place.scale;
  EXPECT_TRUE(IsDark(page.pixel(place.left, place.top + 100)));
  EXPECT_TRUE(IsDark(page.pixel(right, place.top + 100)));
  EXPECT_EQ(DarkPixels(page, place.left + 3, place.top + 3, right - 3, bottom - 3), 0);
}

// A graphic block's listing carries the block's picture: the rectangle
// shows in its colour, filled, in the screen's proportions.
TEST_F(PrintedPicturesTest, GraphicBlockListingShowsItsPicture) {
  UseTerminal(kR700V4);
  auto* block = dynamic_cast<DGraphicBlock*>(Blocks().GetOrCreateBlock(3, true));
  ASSERT_NE(block, nullptr);
  block->AddTail(FilledRectangle(DRect(0, 0, 159, 119), 4));  // the screen's top-left quarter
  PrintOptions options;
  options.printAll = 1;
  const uint32_t colour = Screen().GetColor(4);
  int pagesWithPicture = 0;
  for (const QImage& page : PrintPages(options)) {
    int l = page.width(), t = page.height(), r = -1, b = -1, count = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x)
        if ((page.pixel(x, y) & 0xFFFFFF) == colour) {
          l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
          ++count;
        }
    if (count == 0) continue;
    ++pagesWithPicture;
    const int w = r - l + 1, h = b - t + 1;
    EXPECT_GT(w, 100);
    EXPECT_NEAR(static_cast<double>(w) / h, 160.0 / 120.0, 0.05);
    EXPECT_EQ(count, w * h) << "the rectangle is filled";
  }
  EXPECT_EQ(pagesWithPicture, 1);
}

// A text block's listing shows its rows as the terminal shows them: in the
// bitmap font the terminal hands out for the block's screen format, its
// free-running flag and the country setup's character set, at whole device
// units per font pixel (an eight-pixel row is one normal line). The R300
// draws a block in the format of its second text size (4 x 20) doubled.
TEST_F(PrintedPicturesTest, TextBlockListingShowsItsRowsInTheTerminalsFont) {
  constexpr int kR300V4 = 16;
  const struct {
    int type;
    int32_t format;  // 0: the block's width instead
    int characterSet;
  } cases[] = {{kR200V4, 0, 1}, {kR200V4, 0, 6}, {kR300V4, DisplayFormatProperty::k4x20, 9},
               {kR300V4, DisplayFormatProperty::k8x40, 1}};
  // Device units per font pixel on pages like the printed ones.
  auto screenPixel = [](const QImage& page) {
    QImage paper(page.size(), QImage::Format_RGB32);
    paper.setDotsPerMeterX(page.dotsPerMeterX());
    paper.setDotsPerMeterY(page.dotsPerMeterY());
    QPainter painter(&paper);
    PrintDevice device{&painter, true};
    PrintInfo info;
    info.drawRect = {0, 0, paper.width(), paper.height()};
    return PrintContext(device, info, false, 320).GetScreenPixel();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " format " << c.format << " set " << c.characterSet);
    UseTerminal(c.type);
    ProjectAccess::Find(project.get())->GetSetupCountry()->CharacterSet().SetValue(c.characterSet);
    auto* block = dynamic_cast<DTextBlock*>(Blocks().GetOrCreateBlock(3, false));
    ASSERT_NE(block, nullptr);
    if (c.format)
      block->ScreenSize().SetValue(c.format);
    else
      block->Blockwidth().Set(20);
    ASSERT_TRUE(block->InsertString(0, 0, "HELLO"));
    PrintOptions options;
    options.printAll = 1;
    const std::vector<QImage> pages = PrintPages(options);
    ASSERT_FALSE(pages.empty());
    const int pixel = screenPixel(pages.front());
    ASSERT_GT(pixel, 1);
    // The row's characters as the terminal's font draws them.
    TerminalModel* terminal = project->GetTerminal();
    TerminalBitmapFont* font = terminal->GetSystemFont(block->ScreenSize().GetValue(), 0, c.characterSet);
    ASSERT_NE(font, nullptr);
    const int advance = (font->GetWidth() + font->GetSpacing()) * font->GetScale() * pixel;
    QImage expected(5 * advance, font->GetHeight() * font->GetScale() * pixel, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
      QPainter painter(&expected);
      font->DrawText(painter, 0, 0, "HELLO", 5, Qt::black, Qt::white, pixel);
    }
    terminal->ReleaseSystemFont(font);
    EXPECT_EQ(font->GetUseCount(), 0) << "the listing gives its font back";

    int found = 0;
    for (const QImage& page : pages)
      if (FindPicture(page, expected)) ++found;
    EXPECT_EQ(found, 1);
  }
}

}  // namespace
}  // namespace projecttest
