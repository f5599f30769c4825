// The curve records of the diagram and trend dialogs: loaded from and stored
// into the per-curve arrays, stepped with the shown curve read back first,
// and checked curve by curve with the failing curve brought up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/objects/CurveRecords.h"
#include "model/blocks/graphic/DGrDiagram.h"
#include "model/blocks/graphic/DGrTrend.h"
#include "model/core/CurrentContext.h"
#include "model/core/Property.h"
#include "support/ShellProjectFixture.h"

namespace {

constexpr int kR700V4 = 23;

const CurveField kDiagramCurve[] = {{"XIO", 342}, {"YIO", 540}, {"ValueForm", 403},
                                    {"CurveColor", 569}, {"RegCount", 551}, {"GraphName", 976}};
constexpr size_t kYIO = 1, kRegCount = 4;

class CurveRecordsTest : public testsupport::ShellProjectFixture {
 protected:
  void SetUp() override {
    ShellProjectFixture::SetUp();
    ASSERT_TRUE(root->CreateProjectFor(kR700V4, DriverIdentity("test_drv", "TEST", "TEST-PLC")));
    diagram.m_RegCount[0].Set(3);
    diagram.m_RegCount[1].Set(7);
  }
  // Shows record the curves shown and read back; a read back "types" 40 plus
  // the curve into the register count, as the dialog's controls would.
  void Watch(CurveRecords& records) {
    records.SetShow([&] { shown.push_back(records.GetCurrent()); });
    records.SetReadBack([&] {
      readBack.push_back(records.GetCurrent());
      records.Shown(kRegCount).FromString(std::to_string(40 + records.GetCurrent()));
    });
  }
  DGrDiagram diagram;
  std::vector<int> shown, readBack;
};

TEST_F(CurveRecordsTest, StepsReadTheShownCurveBackAndStoreReachesEveryCurve) {
  CurveRecords records(diagram, kDiagramCurve, 2);
  Watch(records);
  records.LoadFrom(diagram);
  ASSERT_EQ(records.GetCount(), 2);
  EXPECT_EQ(records.Get(1, kRegCount).ToString(), "3");
  EXPECT_EQ(records.Get(2, kRegCount).ToString(), "7");
  EXPECT_FALSE(records.CanStepBack());
  EXPECT_FALSE(records.Step(-1));
  EXPECT_TRUE(records.Step(+1));
  EXPECT_FALSE(records.CanStepForward());
  EXPECT_FALSE(records.Step(+1));
  EXPECT_TRUE(records.Step(-1));
  EXPECT_EQ(readBack, (std::vector<int>{1, 2}));
  EXPECT_EQ(shown, (std::vector<int>{2, 1}));
  // The copy is untouched until the records are stored.
  EXPECT_EQ(diagram.m_RegCount[0].Get(), 3u);
  records.StoreInto(diagram);
  EXPECT_EQ(diagram.m_RegCount[0].Get(), 41u);
  EXPECT_EQ(diagram.m_RegCount[1].Get(), 42u);
}

TEST_F(CurveRecordsTest, NoCurvesStillKeepsOneRecordAndMoreThanTheArrayStopsAtIt) {
  const struct {
    int asked, kept;
  } rows[] = {{0, 1}, {-3, 1}, {1, 1}, {2, 2}, {9, DGrDiagram::kCurves}};
  for (const auto& r : rows) {
    CurveRecords records(diagram, kDiagramCurve, r.asked);
    EXPECT_EQ(records.GetCount(), r.kept) << r.asked;
    records.SetCurrent(5);
    EXPECT_EQ(records.GetCurrent(), r.kept) << r.asked;
    EXPECT_EQ(records.Shown(kRegCount).ToString(), r.kept == 1 ? "3" : "7") << r.asked;
  }
}

TEST_F(CurveRecordsTest, TheFirstFailingCurveIsShownAndItsControlAnswered) {
  diagram.m_YIO[0].FromString("D1");
  diagram.m_YIO[1].FromString("Q1");  // no such device
  CurveRecords records(diagram, kDiagramCurve, 2);
  Watch(records);
  records.LoadFrom(diagram);
  EXPECT_EQ(records.ValidateAll(), 540);
  EXPECT_EQ(records.GetCurrent(), 2);
  EXPECT_EQ(shown, std::vector<int>{2});
  records.Shown(kYIO).FromString("D2");
  EXPECT_EQ(records.ValidateAll(), 0);
}

TEST_F(CurveRecordsTest, TrendCurvesAreTheirOwnFields) {
  const CurveField trendCurve[] = {{"IO", 338}, {"Gain", 227}, {"Offset", 226}, {"PlotColor", 879}};
  DGrTrend trend;
  trend.m_Gain[5].Set(2.5);
  CurveRecords records(trend, trendCurve, 6);
  records.LoadFrom(trend);
  ASSERT_EQ(records.GetCount(), 6);
  EXPECT_EQ(records.Get(6, 1).GetKey(), std::string("Gain"));
  records.Get(6, 1).FromString("4");
  records.StoreInto(trend);
  EXPECT_DOUBLE_EQ(trend.m_Gain[5].Get(), 4.0);
  EXPECT_DOUBLE_EQ(trend.m_Gain[0].Get(), 1.0);
}

}  // namespace
