// The trend dialog: curves stepped with what was typed kept, the line
// samples of terminals without grid colours, the name no other trend may
// carry, the project size question, a new trend's size, the two layouts of
// the Y axis and the stored gains and offsets a plain OK keeps.

#include "GraphicDialogFixture.h"

#include "dialogs/objects/TrendDialogs.h"
#include "model/blocks/graphic/DGrTrend.h"

namespace graphicdialogtest {
namespace {

constexpr int kR300V5 = 34;  // no colours
constexpr int kR700V1 = 18;  // two curves

class TrendDialogs : public GraphicDialogTest {
 protected:
  // Gives a trend of 100 x 50 at (10, 10) whose first curve reads D1. The name is empty unless one
  // is passed.
  DGrTrend& PlaceTrend(const char* name = "") {
    auto& trend = Place(new DGrTrend, 10, 10, 100, 50);
    trend.m_IO[0].FromString("D1");
    trend.m_Name.Set(name);
    return trend;
  }
  // False for a control the dialog does not have as well as for a hidden one. isHidden looks at
  // the control's own state, so a parent that is not on screen does not matter.
  static bool Shown(const QDialog& dlg, int id) {
    QWidget* w = FindControl(dlg, id);
    return w && !w->isHidden();
  }
};

TEST_F(TrendDialogs, StepsKeepWhatWasTypedAndOkStoresEveryCurve) {
  ASSERT_TRUE(Use(kR700V1));
  auto& trend = PlaceTrend("T1");
  trend.m_IO[1].FromString("D2");
  // EditWith runs the steps in the open dialog and returns its result: 1 after OK, 0 when the
  // steps leave it open or it is cancelled.
  EXPECT_EQ(EditWith(trend, 0, [&](QDialog& dlg) {
              ASSERT_EQ(dynamic_cast<CDiaGrTrend&>(dlg).Curves().GetCount(), 2);
              // The dialog starts on the first of two curves, so the step back (341) is locked and
              // the step forward (342) free; on the second curve it is the other way round.
              EXPECT_FALSE(Enabled(dlg, 341));
              EXPECT_TRUE(Enabled(dlg, 342));
              Type(dlg, 227, "2.5");
              Click(dlg, 342);
              EXPECT_EQ(Text(dlg, 583), "2");
              EXPECT_TRUE(Enabled(dlg, 341));
              EXPECT_FALSE(Enabled(dlg, 342));
              Type(dlg, 226, "-4");
              Click(dlg, 341);
              // The typed gain is back after a step forward and a step back, so each step takes
              // over the edits before it shows the other curve.
              EXPECT_EQ(Text(dlg, 227), "2.5");
              Click(dlg, 1);
            }),
            1);
  // The screen counts curves from 1 and the arrays from 0: the gain typed on curve 1 is in element
  // 0, the offset typed on curve 2 in element 1.
  EXPECT_DOUBLE_EQ(trend.m_Gain[0].Get(), 2.5);
  EXPECT_DOUBLE_EQ(trend.m_Offset[1].Get(), -4.0);
}

TEST_F(TrendDialogs, WithoutGridColoursTheCurvesShowTheirLineSamples) {
  const struct {
    int terminal;
    bool samples;
  } rows[] = {{kR300V5, true}, {kR700V4, false}};
  for (const auto& r : rows) {
    ASSERT_TRUE(Use(r.terminal));
    auto& trend = PlaceTrend("T1");
    // Makes sure that the terminal really has or lacks grid colours, as the rows claim, before the
    // samples are judged by it.
    ASSERT_EQ(trend.m_GridColor.IsActive(), !r.samples) << r.terminal;
    EditWith(trend, 0, [&](QDialog& dlg) {
      // Sample 612 belongs to the first curve and 613 to the second. Without grid colours a step
      // swaps them; with grid colours both stay hidden.
      EXPECT_EQ(Shown(dlg, 612), r.samples) << r.terminal;
      EXPECT_FALSE(Shown(dlg, 613)) << r.terminal;
      Click(dlg, 342);
      EXPECT_FALSE(Shown(dlg, 612)) << r.terminal;
      EXPECT_EQ(Shown(dlg, 613), r.samples) << r.terminal;
    });
  }
}

TEST_F(TrendDialogs, AnotherTrendsNameIsRefusedItsOwnPasses) {
  ASSERT_TRUE(Use(kR700V4));
  auto& trend = PlaceTrend("T1");
  auto* other = new DGrTrend;
  other->m_Name.Set("T2");
  dynamic_cast<DGraphicBlock*>(ProjectAccess::Find(project)->GetBlockContainer()->GetOrCreateBlock(2, true))->AddTail(other);
  // The whole trend is kept as bytes, so the comparison after the refused OK covers its other
  // stored properties and not just the name.
  const std::vector<uint8_t> before = Bytes(trend);
  EXPECT_EQ(EditWith(trend, 0, [&](QDialog& dlg) {
              Type(dlg, 328, "T2");
              Click(dlg, 1);
              EXPECT_TRUE(dlg.isVisible());
              EXPECT_EQ(FocusId(dlg), 328);
            }),
            0);
  ASSERT_FALSE(prompt.asked.empty());
  EXPECT_EQ(prompt.asked.back().text, "Name is not unique");
  EXPECT_EQ(FirstDifference(Bytes(trend), before), "same");
  // The trend's own name is still "T1" and must pass, so the search for equal names has to leave
  // out the trend being edited.
  EXPECT_EQ(EditWith(trend, 0, [&](QDialog& dlg) { Click(dlg, 1); }), 1);
  EXPECT_EQ(EditWith(trend, 0, [&](QDialog& dlg) {
              Type(dlg, 328, "T3");
              Click(dlg, 1);
            }),
            1);
  EXPECT_EQ(trend.m_Name.Get(), "T3");
}

TEST_F(TrendDialogs, SamplesBeyondWhatTheUserAcceptsKeepTheDialogOpen) {
  ASSERT_TRUE(Use(kQov90_100));
  // Three trends of 4,800 samples fill most of the terminal's memory.
  for (int i = 0; i < 3; ++i) PlaceTrend().m_XSampleCount.Set(4800);
  // The sample counts were set directly on the objects, past the dialog, so the project's size is
  // brought up to date before the fourth trend is measured against it.
  project->RecomputeSize();
  auto& trend = PlaceTrend();
  // No turns down the oversized project: OK then has to leave the dialog open with the focus in
  // 235, the sample count.
  prompt.answer = PromptAnswer::No;
  EXPECT_EQ(EditWith(trend, 0, [&](QDialog& dlg) {
              ASSERT_TRUE(dynamic_cast<CDiaGrTrend&>(dlg).WholeNumbers());
              // On this terminal the Y axis works with whole numbers, and the dialog shows control
              // 691 in place of 224.
              EXPECT_TRUE(Shown(dlg, 691));
              EXPECT_FALSE(Shown(dlg, 224));
              Type(dlg, 235, "4800");
              Click(dlg, 1);
              EXPECT_TRUE(dlg.isVisible());
              EXPECT_EQ(FocusId(dlg), 235);
            }),
            0);
  ASSERT_FALSE(prompt.asked.empty());
  EXPECT_EQ(prompt.asked.back().text, "Project size is too large");
}

TEST_F(TrendDialogs, ANewTrendIsHundredByFiftyAndLogarithmicStaysOff) {
  ASSERT_TRUE(Use(kQov90_110));
  auto& trend = Place(new DGrTrend, 10, 10, 7, 7);
  trend.m_IO[0].FromString("D1");
  trend.m_ValueForm.SetValue(2);
  // The second argument 1 marks the trend as new, and it is then that the placed 7 x 7 becomes 100
  // x 50. The other tests pass 0 and edit an existing trend.
  EXPECT_EQ(EditWith(trend, 1, [&](QDialog& dlg) {
              EXPECT_FALSE(Enabled(dlg, 398));
              EXPECT_TRUE(Checked(dlg, 398));
              Click(dlg, 397);
              Click(dlg, 1);
            }),
            1);
  EXPECT_EQ(trend.GetWidth(), 100);
  EXPECT_EQ(trend.GetHeight(), 50);
}

TEST_F(TrendDialogs, AGainOfMoreThanSixDigitsSurvivesAPlainOk) {
  ASSERT_TRUE(Use(kR700V4));
  auto& trend = PlaceTrend("T1");
  trend.m_Gain[0].Set(1.23456789);
  trend.m_Offset[1].Set(1234567.5);
  EXPECT_EQ(EditWith(trend, 0, [&](QDialog& dlg) {
              // The edits show six significant digits. Read back from its text, the gain would
              // become 1.23457 and the offset 1234570, so neither the step nor OK may store a text
              // that was not changed.
              EXPECT_EQ(Text(dlg, 227), "1.23457");
              Click(dlg, 342);
              EXPECT_EQ(Text(dlg, 226), "1.23457E+06");
              Click(dlg, 1);
            }),
            1);
  EXPECT_DOUBLE_EQ(trend.m_Gain[0].Get(), 1.23456789);
  EXPECT_DOUBLE_EQ(trend.m_Offset[1].Get(), 1234567.5);
}

}  // namespace
}  // namespace graphicdialogtest
