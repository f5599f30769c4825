// What the line does beyond the class test: its signed extents, the points
// kept on the screen with room for its width, its hit test and drawn
// rectangle, the longer lines of old files and the fit to a smaller screen.

#include "GrPictureFakes.h"
#include "model/blocks/graphic/Shapes.h"

namespace grclass {
namespace {

// Checks the geometry of a line from the moment its two points are set, through hit test, drawing
// and handles, to import from old files and conversion to a smaller screen. A line keeps its start
// point and two signed extents; the end point and the enclosing position follow from these. The
// fixture installs a codec for the line on its terminal, and some tests add a project that
// supplies the program version or the default style. Project and conversion terminal are shared
// settings that must be in place before the step that reads them.
class GrLineTest : public GrClassFixture {
 protected:
  void SetUp() override {
    GrClassFixture::SetUp();
    InstallCodec(DGrLine::kTypeId, MakeCodec<>(terminal));
  }
  void TearDown() override {
    // Tests install a project that is one of their locals. Removing it here also covers a test
    // that an assertion ends early, so the next test does not meet it.
    blocktest::InstallTestProject(nullptr);
    GrClassFixture::TearDown();
  }
  static DGrLine Line(DPoint start, DPoint end, uint32_t width = 1) {
    DGrLine line;
    // The width goes first because setting the points already keeps room for it: a steep line of
    // width 4 from x=0 starts at x=2.
    line.LineWidth().Set(width);
    line.SetRectFromPoints(start, end);
    return line;
  }
};

TEST_F(GrLineTest, StoresSignedExtentsFromItsStartPoint) {
  DGrLine vertical = Line({50, 10}, {50, 60});
  EXPECT_EQ(vertical.XSize().Get(), 0);
  EXPECT_EQ(vertical.GetWidth(), 0);
  EXPECT_EQ(vertical.X().Get(), 50);
  EXPECT_EQ(vertical.GetEnd(), DPoint(50, 60));
  // Extents count both end pixels: 60 - 10 + 1 = 51. Equal coordinates give 0, as for XSize above.
  EXPECT_EQ(vertical.YSize().Get(), 51);

  DGrLine backwards = Line({100, 50}, {40, 30});
  // In a negative direction the extra pixel is subtracted: 40 - 100 - 1 = -61. X keeps the start
  // at 100, while GetRowOrX gives the smaller coordinate, 40, and GetRect leaves the corners in
  // drawing order.
  EXPECT_EQ(backwards.XSize().Get(), -61);
  EXPECT_EQ(backwards.YSize().Get(), -21);
  EXPECT_EQ(backwards.X().Get(), 100);
  EXPECT_EQ(backwards.GetRowOrX(), 40);
  EXPECT_EQ(backwards.GetColOrY(), 30);
  EXPECT_EQ(backwards.GetRect(), DRect(100, 50, 40, 30));

  DGrLine made(DPoint(5, 5), DPoint(1, 9));
  EXPECT_EQ(made.XSize().Get(), -5);
  EXPECT_EQ(made.YSize().Get(), 5);
}

TEST_F(GrLineTest, KeepsItsPointsOnTheScreenWithRoomForItsWidth) {
  DGrLine thin = Line({0, -40}, {300, 400}, 1);
  EXPECT_EQ(thin.GetStart(), DPoint(0, 0));
  // The lower limit for a line of width 1 is 240, not 239.
  EXPECT_EQ(thin.GetEnd(), DPoint(300, 240));

  DGrLine wide = Line({0, 1}, {300, 239}, 5);  // flat: |dx| >= |dy|
  // Width 5 needs 3 pixels above and 2 below, so y moves from 1 to 3 and from 239 to 238.
  EXPECT_EQ(wide.GetStart().y, 3);
  EXPECT_EQ(wide.GetEnd().y, 240 - 2);

  DGrLine steepWide = Line({0, 0}, {10, 200}, 4);
  // A steep line takes its room across x instead, so y may stay at 0.
  EXPECT_EQ(steepWide.GetStart(), DPoint(2, 0));
}

TEST_F(GrLineTest, IsHitBesideItAndNotBeyondItsEnds) {
  // With width 1 the reach is 4 pixels to either side, so y from 46 to 54 hits and 55 misses. Both
  // end points count as hits, but one pixel beyond them, at x=9 or x=101, does not.
  DGrLine line = Line({10, 50}, {100, 50});
  struct Case {
    DPoint point;
    bool hits;
  } cases[] = {{{50, 54}, true}, {{50, 46}, true}, {{50, 55}, false}, {{100, 50}, true},
               {{101, 50}, false}, {{9, 50}, false}, {{10, 50}, true}};
  for (const Case& c : cases) EXPECT_EQ(line.ContainsPoint(c.point.x, c.point.y), c.hits) << c.point.x << "," << c.point.y;

  DGrLine diagonal = Line({20, 20}, {120, 120}, 4);
  EXPECT_TRUE(diagonal.ContainsPoint(70, 78));   // 5.6 from the line: within 2 + 4
  EXPECT_FALSE(diagonal.ContainsPoint(70, 80));  // 7.07
}

TEST_F(GrLineTest, DrawsWidenedAcrossItsDirection) {
  // Width 3 adds 2 pixels before the line and 1 after it, across its direction only. The second
  // case runs upwards and still yields an ordered rectangle; width 1 adds nothing.
  EXPECT_EQ(Line({10, 50}, {100, 50}, 3).GetDrawRect(), DRect(10, 48, 100, 51));
  EXPECT_EQ(Line({50, 100}, {50, 10}, 3).GetDrawRect(), DRect(48, 10, 51, 100));
  EXPECT_EQ(Line({10, 50}, {100, 50}, 1).GetDrawRect(), DRect(10, 50, 100, 50));
}

TEST_F(GrLineTest, HasAHandleAtEachEnd) {
  DGrLine line = Line({10, 20}, {60, 70});
  int cursor = 0;
  DPoint p;
  ASSERT_TRUE(line.GetHandle(0, cursor, p));
  EXPECT_EQ(cursor, kCursorMoveTopLeft);
  EXPECT_EQ(p, DPoint(10, 20));
  ASSERT_TRUE(line.GetHandle(1, cursor, p));
  EXPECT_EQ(cursor, kCursorMoveBottomRight);
  EXPECT_EQ(p, DPoint(60, 70));
  EXPECT_FALSE(line.GetHandle(2, cursor, p));

  // The cursor codes name the ends, not the corners: bottom right remains the end point even when
  // it is dragged to x=5, left of the start at x=10.
  EXPECT_TRUE(line.MoveHandle(kCursorMoveBottomRight, DPoint(5, 90)));
  EXPECT_EQ(line.GetStart(), DPoint(10, 20));
  EXPECT_EQ(line.GetEnd(), DPoint(5, 90));
  EXPECT_TRUE(line.MoveHandle(kCursorMoveTopLeft, DPoint(30, 30)));
  EXPECT_EQ(line.GetStart(), DPoint(30, 30));
  EXPECT_FALSE(line.MoveHandle(kCursorBottom, DPoint(0, 0)));
}

TEST(GrLineVersion, OnlyVersionsUpTo312WroteShortLines) {
  struct Case {
    const char* version;
    bool shortLines;
  } cases[] = {{"3.12", true},  {"3.13", false}, {"3.1", true},   {"2.50", true},  {"1.0", true},
               {"10.0", false}, {"3.100", false}, {"4", false},   {"3", true},     {"an older version", false},
               {"", false},     {"v3.00", false}, {"99999999999999999999.1", false}};
  // The parts compare as numbers, so 3.100 and 10.0 are later than 3.12, and a bare 3 counts as
  // early. Text that does not start with a number, or a number too large, gives false, which
  // leaves lines as they are.
  for (const Case& c : cases) EXPECT_EQ(IsShortLineVersion(c.version), c.shortLines) << c.version;
}

TEST_F(GrLineTest, LinesOfOldFilesGrowInTheirNegativeDirections) {
  VersionedProject project;
  blocktest::InstallTestProject(&project);
  const std::string section = "[GrLine]\nx=100\ny=100\nxSize=-20\nySize=-10\nLineWidth=1\n";
  struct Case {
    const char* version;
    int32_t xSize, ySize;
  } cases[] = {{"3.12", -22, -12}, {"3.13", -20, -10}, {"10.0", -20, -10}};
  for (const Case& c : cases) {
    // The version must be set before the import, since the lines are lengthened while they are
    // read. Up to 3.12 a negative extent grows by 2: -20 becomes -22 and -10 becomes -12.
    project.m_ProductVersion.Set(c.version);
    auto read = ImportText(section);
    ASSERT_TRUE(read);
    auto& line = static_cast<DGrLine&>(*read);
    EXPECT_EQ(line.XSize().Get(), c.xSize) << c.version;
    EXPECT_EQ(line.YSize().Get(), c.ySize) << c.version;
  }
  // An early version alone is not enough: positive extents stay as written.
  project.m_ProductVersion.Set("3.00");
  auto positive = ImportText("[GrLine]\nx=10\ny=10\nxSize=20\nySize=10\nLineWidth=1\n");
  ASSERT_TRUE(positive);
  EXPECT_EQ(static_cast<DGrLine&>(*positive).XSize().Get(), 20);
}

TEST_F(GrLineTest, EndsInsideASmallerScreen) {
  blocktest::TestTerminal previous(16, 640, 480);
  previous.codecs[DGrLine::kTypeId] = MakeCodec<>(previous);
  struct Case {
    DPoint start, end;
    bool changed;
  } cases[] = {{{10, 10}, {630, 470}, true}, {{630, 470}, {10, 10}, true}, {{500, 100}, {600, 100}, true},
               {{600, 100}, {500, 100}, true}, {{10, 300}, {20, 400}, true}, {{10, 10}, {300, 200}, false}};
  for (const Case& c : cases) {
    DGrLine line;
    SetConversionTerminal(nullptr);
    // Position and extents are set one by one, because SetRectFromPoints would already pull the
    // points onto the current 320 by 240 screen and leave the conversion nothing to do.
    line.X().Set(c.start.x);
    line.Y().Set(c.start.y);
    // The same rule as for stored extents: 10 to 630 gives 621, the reverse -621. The cases avoid
    // equal coordinates, for which this expression would give -1 instead of 0.
    line.XSize().Set(c.end.x > c.start.x ? c.end.x - c.start.x + 1 : c.end.x - c.start.x - 1);
    line.YSize().Set(c.end.y > c.start.y ? c.end.y - c.start.y + 1 : c.end.y - c.start.y - 1);
    SetConversionTerminal(&previous);
    EXPECT_EQ(line.RemoveUnsupported(true), c.changed) << c.start.x << "," << c.start.y;
    SetConversionTerminal(nullptr);
    // Only the bounds are checked, not the exact place, so the conversion may move or shorten a
    // line as long as both ends fit.
    for (DPoint p : {line.GetStart(), line.GetEnd()}) {
      EXPECT_GE(p.x, 0) << c.start.x << "," << c.start.y;
      EXPECT_LE(p.x, 319) << c.start.x << "," << c.start.y;
      EXPECT_GE(p.y, 0) << c.start.x << "," << c.start.y;
      EXPECT_LE(p.y, 239) << c.start.x << "," << c.start.y;
    }
  }
}

TEST_F(GrLineTest, TakesTheProjectsLineStyleAfterTheCodecsDefaults) {
  blocktest::TestProject project;
  blocktest::InstallTestProject(&project);
  terminal.Codec(DGrLine::kTypeId).defaults = [](DBase& o) {
    auto& line = static_cast<DGrLine&>(o);
    line.LineWidth().Set(1);
    line.Pattern().SetValue(1);
  };
  // Constructed after the codec's defaults and the project are in place. The codec offers 1 for
  // both values, so 3 and 2 can only have come from the project, applied later.
  DGrLine line;
  EXPECT_EQ(line.LineWidth().Get(), 3u);
  EXPECT_EQ(line.Pattern().GetValue(), 2);
  EXPECT_TRUE(line.IsLine());
  EXPECT_TRUE(line.IsStatic());
}

}  // namespace
}  // namespace grclass
