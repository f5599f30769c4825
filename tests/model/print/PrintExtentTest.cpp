// The extent rules of the two-pass protocol: what is recorded on the
// measuring pass, and how a page pass enters or passes over an object.

#include "print/PrintExtent.h"

#include <gtest/gtest.h>

#include "PrintTestSupport.h"

namespace {

class PrintExtentTest : public ::testing::Test {
 protected:
  PrintExtentTest() : ctx(page.Device(), page.Info(), false, 320) {}

  // A cursor on a page at a given distance below the page's text top.
  PrintPosition At(int pageNo, int below) {
    PrintRect r = pageNo == 1 ? ctx.GetFirstPageRect() : ctx.GetNextPagesRect();
    r.top += below;
    return PrintPosition(pageNo, r);
  }

  // An extent measured from (startPage, startY) to (endPage, endY).
  PrintExtent Measured(int startPage, int startY, int endPage, int endY) {
    PrintExtent e;
    ctx.SetPosition(At(startPage, startY));
    e.MarkStart(ctx);
    ctx.SetPosition(At(endPage, endY));
    e.MarkEnd(ctx);
    return e;
  }

  ImagePage page;
  PrintContext ctx;
};

TEST_F(PrintExtentTest, StartAndEndAreRecordedOnce) {
  PrintExtent e;
  EXPECT_TRUE(e.IsIncomplete());
  EXPECT_TRUE(e.Enter(ctx));  // nothing recorded: always processed
  ctx.SetPosition(At(2, 100));
  EXPECT_TRUE(e.MarkStart(ctx));
  EXPECT_TRUE(e.IsIncomplete());
  ctx.SetPosition(At(3, 50));
  EXPECT_FALSE(e.MarkStart(ctx));
  EXPECT_TRUE(e.MarkEnd(ctx));
  ctx.SetPosition(At(4, 50));
  EXPECT_FALSE(e.MarkEnd(ctx));
  EXPECT_EQ(e.GetStartPage(), 2);
  EXPECT_EQ(e.GetStartRect(), At(2, 100).rect);
  EXPECT_EQ(e.GetEndPage(), 3);
  EXPECT_EQ(e.GetEndRect(), At(3, 50).rect);
  EXPECT_FALSE(e.IsIncomplete());
  EXPECT_FALSE(e.IsEmpty());
}

TEST_F(PrintExtentTest, AnObjectThatEndsWhereItStartedAtAPageStartIsEmpty) {
  PrintExtent empty = Measured(2, 0, 2, 0);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_TRUE(empty.IsIncomplete());
  EXPECT_FALSE(Measured(1, 0, 2, 0).IsEmpty());  // ran over a whole page
  EXPECT_FALSE(Measured(2, 10, 2, 10).IsEmpty());
}

TEST_F(PrintExtentTest, ChildrenAreMadeInIndexOrderAndCopiedDeeply) {
  PrintExtent parent;
  EXPECT_EQ(parent.GetChild(1), nullptr);
  EXPECT_EQ(parent.GetChild(-1), nullptr);
  PrintExtent* first = parent.GetChild(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(parent.GetChild(0), first);
  ASSERT_NE(parent.GetChild(1), nullptr);
  EXPECT_EQ(parent.GetChildCount(), 2);

  ctx.SetPosition(At(1, 40));
  first->MarkStart(ctx);
  PrintExtent copy = parent;
  ASSERT_EQ(copy.GetChildCount(), 2);
  EXPECT_NE(copy.GetChild(0), first);
  EXPECT_EQ(copy.GetChild(0)->GetStartRect(), first->GetStartRect());
  ctx.SetPosition(At(3, 0));
  copy.GetChild(1)->MarkStart(ctx);
  EXPECT_EQ(parent.GetChild(1)->GetStartPage(), 0);

  copy = PrintExtent();
  EXPECT_EQ(copy.GetChildCount(), 0);
  parent.ClearChildren();
  EXPECT_EQ(parent.GetChildCount(), 0);
}

// Enter on a page pass over an object measured from page 3 (y 100) to page 4
// (y 200): where the cursor stands before, the page being printed, the
// answer and where the cursor stands after.
struct EnterCase {
  const char* name;
  int cursorPage, cursorY;
  int target;  // 0: the measuring pass
  bool answer;
  int afterPage, afterY;
};

class PrintExtentEnterTest : public PrintExtentTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(PrintExtentEnterTest, Rules) {
  const EnterCase& c = GetParam();
  PrintExtent e = Measured(3, 100, 4, 200);
  ctx.SetMeasuring(c.target == 0);
  page.Info().currentPage = c.target;
  ctx.SetPosition(At(c.cursorPage, c.cursorY));
  EXPECT_EQ(e.Enter(ctx), c.answer);
  EXPECT_EQ(ctx.GetPosition(), At(c.afterPage, c.afterY));
}

INSTANTIATE_TEST_SUITE_P(
    Positions, PrintExtentEnterTest,
    ::testing::Values(
        EnterCase{"BeforeJumpsToTheStartOfAnObjectOnThePage", 1, 0, 3, true, 3, 100},
        EnterCase{"AnObjectRunningOntoThePageIsEntered", 1, 0, 4, true, 3, 100},
        EnterCase{"AnObjectBeforeThePageIsPassedOver", 1, 0, 5, false, 4, 200},
        EnterCase{"AnObjectAfterThePageIsPassedOverToo", 1, 0, 2, false, 4, 200},
        EnterCase{"EarlierOnTheStartPageAlsoJumps", 3, 40, 3, true, 3, 100},
        EnterCase{"InsideTheObjectOnThePage", 3, 150, 3, true, 3, 150},
        EnterCase{"PastTheEndPageStaysAndSkips", 5, 30, 5, false, 5, 30},
        EnterCase{"MeasuringAgainEntersAtTheStart", 2, 0, 0, true, 3, 100},
        EnterCase{"MeasuringPastTheEndSkips", 5, 0, 0, false, 5, 0}),
    [](const ::testing::TestParamInfo<EnterCase>& info) { return std::string(info.param.name); });

}  // namespace
