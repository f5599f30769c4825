// The fill and arc dialogs: the arc's angle range and line width, and the
// analog fill that takes OK on its signal alone.

#include "GraphicDialogFixture.h"

#include "model/blocks/graphic/DGrAnaFill.h"
#include "model/blocks/graphic/DGrArc.h"

namespace graphicdialogtest {
namespace {

using FillAndArcDialogs = GraphicDialogTest;

// One arc serves all four rows, so the order matters: 361, 400 and the width 0 must each be
// refused without a trace before 360 is stored as the last row.
TEST_F(FillAndArcDialogs, TheArcTakesWholeDegreesUpTo360AndItsOwnLineWidths) {
  ASSERT_TRUE(Use(kR700V4));
  auto& arc = Place(new DGrArc);
  const struct {
    int control;
    const char* text;
    bool accepted;
  } rows[] = {{224, "361", false}, {223, "400", false}, {222, "0", false}, {224, "360", true}};
  for (const auto& r : rows) {
    const std::vector<uint8_t> before = Bytes(arc);
    // Cleared for each row, so that the check of prompt.asked below sees only what this row's OK
    // brought up.
    prompt.asked.clear();
    const int result = EditWith(arc, 0, [&](QDialog& dlg) {
      Type(dlg, r.control, r.text);
      Click(dlg, 1);
      EXPECT_EQ(dlg.isVisible(), !r.accepted) << r.text;
      if (!r.accepted) { EXPECT_EQ(FocusId(dlg), r.control) << r.text; }
    });
    EXPECT_EQ(result, r.accepted ? 1 : 0) << r.text;
    if (!r.accepted) { EXPECT_EQ(FirstDifference(Bytes(arc), before), "same") << r.text; }
    EXPECT_EQ(prompt.asked.empty(), r.accepted) << r.text;
  }
  EXPECT_EQ(arc.m_EndAngle.Get(), 360u);
}

// Both tries run in one dialog: Q7 must leave it open, and D5 then closes it with result 1 though
// no other field was touched.
TEST_F(FillAndArcDialogs, TheAnalogFillTakesOkWheneverItsSignalParses) {
  ASSERT_TRUE(Use(kR700V4));
  auto& fill = Place(new DGrAnaFill);
  EXPECT_EQ(EditWith(fill, 0, [&](QDialog& dlg) {
              Type(dlg, 338, "Q7");
              Click(dlg, 1);
              EXPECT_TRUE(dlg.isVisible());
              Type(dlg, 338, "D5");
              Click(dlg, 1);
            }),
            1);
  // Only the first two characters are compared, so whatever ToString puts after the address does
  // not matter here.
  EXPECT_EQ(fill.m_IO.ToString().substr(0, 2), "D5");
}

}  // namespace
}  // namespace graphicdialogtest
