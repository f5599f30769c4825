// The text display format: its grids, the pairs that name no grid, and the
// text-file form.

#include <gtest/gtest.h>

#include "model/core/TextFileContext.h"
#include "platform/Archive.h"
#include "terminal/setup/DisplayFormatProperty.h"

namespace {

// The rows and columns go in and a stored format number comes out, from which the grid and the
// name are then read back. The numbers do not follow the grid size: 7 is the largest grid, 16x40,
// while 2 is 8x40.
TEST(DisplayFormatPropertyTest, EachFormatNamesItsGridAndTheGridNamesTheFormat) {
  struct Case {
    int32_t format;
    uint32_t rows, columns;
    const char* name;
  };
  const Case cases[] = {{7, 16, 40, "16x40"}, {3, 8, 20, "8x20"}, {2, 8, 40, "8x40"},
                        {4, 4, 20, "4x20"},   {5, 2, 20, "2x20"}, {6, 2, 16, "2x16"}};
  for (const Case& c : cases) {
    DisplayFormatProperty p;
    ASSERT_TRUE(p.SetRowsColumns(c.rows, c.columns));
    EXPECT_EQ(p.GetValue(), c.format) << c.name;
    EXPECT_EQ(p.GetRows(), c.rows) << c.name;
    EXPECT_EQ(p.GetColumns(), c.columns) << c.name;
    EXPECT_EQ(p.ToString(), c.name);
  }
}

TEST(DisplayFormatPropertyTest, AGridThatIsNoFormatIsTheTerminalsOwn) {
  DisplayFormatProperty p;
  EXPECT_EQ(p.GetValue(), DisplayFormatProperty::k8x40);
  // No format has 4 rows of 40 columns, yet the call succeeds and stores kReport, so its result
  // does not tell whether a grid was matched.
  EXPECT_TRUE(p.SetRowsColumns(4, 40));
  EXPECT_EQ(p.GetValue(), DisplayFormatProperty::kReport);
  EXPECT_EQ(p.ToString(), "Report");
  EXPECT_EQ(p.GetRows(), 0u);
  EXPECT_EQ(p.GetColumns(), 0u);
  // A stored value that is no format has no grid either.
  p.SetValue(12);
  EXPECT_EQ(p.GetRows(), 0u);
  EXPECT_EQ(p.GetColumns(), 0u);
  // SetValue takes the 0 without complaint; only Validate refuses it.
  p.SetValue(0);
  EXPECT_FALSE(p.Validate());
}

TEST(DisplayFormatPropertyTest, KindsAndTheTextFileLine) {
  DisplayFormatProperty p;
  EXPECT_TRUE(p.IsKind(kKindDisplayFormat));
  EXPECT_TRUE(p.IsKind(kKindEnum));
  EXPECT_FALSE(p.IsKind(kKindString));

  TextFileContext in;
  in.OpenText("ScreenSize=16x40\n");
  // ImportText works on the line that NextLine has just read, so this call has to come first.
  ASSERT_TRUE(in.NextLine());
  ASSERT_TRUE(p.ImportText(in, -1));
  EXPECT_EQ(p.GetValue(), DisplayFormatProperty::k16x40);
  EXPECT_EQ(p.GetRows(), 16u);
  EXPECT_EQ(p.GetColumns(), 40u);

  TextFileContext out;
  out.OpenMemory();
  p.SetRowsColumns(2, 16);
  ASSERT_TRUE(p.ExportText(out, -1));
  EXPECT_EQ(out.TakeText(), "ScreenSize=2x16\n");

  Archive store;
  p.Serialize(store);
  Archive load(store.GetData());
  DisplayFormatProperty back;
  // The same Serialize call writes to the empty archive and reads from the filled one. A new
  // property starts at 8x40, so 2x16 can only come from the stored bytes.
  back.Serialize(load);
  EXPECT_EQ(back.GetValue(), DisplayFormatProperty::k2x16);
}

}  // namespace
