// What the diagram does beyond the class test: its walker under the
// terminal's curve count, the older scale keys, the curve names, validation
// by connected curve and the registers of its curves.

#include "GrInstrumentFakes.h"
#include "model/blocks/graphic/DGrDiagram.h"
#include "terminal/models/ObjectProperties.h"

namespace grclass {
namespace {

class GrDiagramTest : public GrClassFixture {
 protected:
  void SetUp() override {
    GrClassFixture::SetUp();
    InstallCodec(DGrDiagram::kTypeId, MakeCodec<DiagramCodec>(terminal));
  }
  DiagramCodec& Codec() { return static_cast<DiagramCodec&>(terminal.Codec(DGrDiagram::kTypeId)); }
  static std::unique_ptr<DGrDiagram> TwoCurves() {
    auto d = std::make_unique<DGrDiagram>();
    d->m_RegCount[0].Set(10);
    d->m_XIO[0].FromString("D100");
    d->m_YIO[0].FromString("D200");
    d->m_RegCount[1].Set(3);
    d->m_XIO[1].FromString("D300");
    d->m_YIO[1].FromString("D400");
    d->m_GraphName[1].Set("Second");
    return d;
  }
};

const std::vector<std::string> kFirstCurveKeys = {
    "RegCount_0",      "YIO_0",      "YIO_Name_0",     "YMinValue",       "YMaxValue",
    "YScaleDiv",       "YScaleTic",  "XIO_0",          "XIO_Name_0",      "XMinValue",
    "XMaxValue",       "XScaleDiv",  "XScaleTic",      "ValueForm_0",     "BgColor",
    "ScaleColor",      "CurveColor_0", "Frame",        "Grid",            "GridColor",
    "Man_0",           "CurveThickness", "CurrentCursorIO", "CurrentCursorIO_Name", "CurrentCurveIO",
    "CurrentCurveIO_Name", "XEditStep", "YEditStep",   "GraphName_0"};
const std::vector<std::string> kSecondCurveKeys = {"RegCount_1", "YIO_1",       "YIO_Name_1", "XIO_1", "XIO_Name_1",
                                                   "ValueForm_1", "CurveColor_1", "Man_1",      "GraphName_1"};

TEST_F(GrDiagramTest, TheSecondCurveIsWrittenOnlyWhileTheTerminalDrawsTwo) {
  auto diagram = TwoCurves();
  std::vector<std::string> both = kFirstCurveKeys;
  both.insert(both.end(), kSecondCurveKeys.begin(), kSecondCurveKeys.end());
  EXPECT_EQ(KeysFrom(ExportText(*diagram), "RegCount_0"), both);
  Archive twoCurves;
  twoCurves.WriteObject(diagram.get());
  auto back = ArchiveRoundTrip(*diagram);
  EXPECT_EQ(back->m_XIO[1].GetAddress(), "D300");
  EXPECT_EQ(back->m_GraphName[1].Get(), "Second");

  // On a terminal of one curve the second one leaves the file and the
  // listing and stays in the object.
  Codec().curves = 1;
  EXPECT_EQ(KeysFrom(ExportText(*diagram), "RegCount_0"), kFirstCurveKeys);
  Archive oneCurve;
  oneCurve.WriteObject(diagram.get());
  EXPECT_LT(oneCurve.GetData().size(), twoCurves.GetData().size());
  for (const std::string& line : Listing(*diagram, false)) EXPECT_EQ(line.find(", 1"), std::string::npos) << line;
  EXPECT_EQ(Listing(*diagram, true).size(), 3u);  // one row, its Y and its X signal
  EXPECT_EQ(diagram->m_XIO[1].GetAddress(), "D300");

  // Without a codec there is no curve: the walker ends after the first.
  terminal.Drop(DGrDiagram::kTypeId);
  EXPECT_EQ(DGrDiagram::GetCurveCount(), 0);
  PropertyWalkerEntry e;
  EXPECT_TRUE(DGrDiagram::OwnPropertyWalker(diagram.get(), 24, e));
  EXPECT_FALSE(DGrDiagram::OwnPropertyWalker(diagram.get(), 25, e));
}

// A look-up by keyword answers what the walker gives in the state it is
// asked in, whichever state the class was first asked in: the second
// curve's keys are there only while the terminal draws two curves.
TEST_F(GrDiagramTest, AKeywordLookUpFollowsTheWalkerUnderTheCurveCount) {
  auto diagram = TwoCurves();
  for (int curves : {2, 1, 2, 1}) {
    SCOPED_TRACE(curves);
    Codec().curves = curves;
    EXPECT_EQ(FindObjectProperty(*diagram, "RegCount", 0), &diagram->m_RegCount[0]);
    EXPECT_EQ(FindObjectProperty(*diagram, "RegCount", 1), curves == 2 ? &diagram->m_RegCount[1] : nullptr);
    EXPECT_EQ(FindObjectProperty(*diagram, "GraphName", 1), curves == 2 ? &diagram->m_GraphName[1] : nullptr);
    EXPECT_EQ(FindObjectProperty(*diagram, "Frame"), &diagram->m_Frame);
    EXPECT_EQ(FindObjectProperty(*diagram, "NoSuchKey"), nullptr);
  }
}

TEST_F(GrDiagramTest, OlderScaleKeysGoToTheScaleTheyFollow) {
  auto y = ImportText("[GrDiagram]\nMinValue=5\nMaxValue=50\n");
  ASSERT_TRUE(y);
  EXPECT_EQ(static_cast<DGrDiagram&>(*y).m_YMinValue.Get(), 5.0);
  EXPECT_EQ(static_cast<DGrDiagram&>(*y).m_YMaxValue.Get(), 50.0);
  auto x = ImportText("[GrDiagram]\nMinValue=1\nXIO_0=D1\nMinValue=4\nMaxValue=8\nScaleDiv=2\n");
  ASSERT_TRUE(x);
  auto& d = static_cast<DGrDiagram&>(*x);
  EXPECT_EQ(d.m_YMinValue.Get(), 1.0);
  EXPECT_EQ(d.m_XMinValue.Get(), 4.0);
  EXPECT_EQ(d.m_XMaxValue.Get(), 8.0);
  EXPECT_EQ(d.m_XScaleDiv.Get(), 2.0);
  EXPECT_EQ(d.m_YMaxValue.Get(), 0.0);
}

TEST_F(GrDiagramTest, ACurveNameIsCheckedYesOrNoByTheCodec) {
  DGrDiagram diagram;
  EXPECT_EQ(diagram.m_GraphName[0].GetMaxLength(), 8u);
  EXPECT_TRUE(SetTextChecked(diagram.m_GraphName[0], "Flow"));
  EXPECT_FALSE(SetTextChecked(diagram.m_GraphName[0], "Two words"));
  EXPECT_EQ(diagram.m_GraphName[0].Get(), "Flow");
  EXPECT_TRUE(diagram.m_GraphName[0].Validate());
  terminal.Drop(DGrDiagram::kTypeId);
  EXPECT_FALSE(SetTextChecked(diagram.m_GraphName[0], "Level"));
  EXPECT_EQ(diagram.m_GraphName[0].GetMaxLength(), 0u);
}

TEST_F(GrDiagramTest, ADiagramIsValidWhenOneCurveIsConnected) {
  SetErrorReporting(true);
  auto diagram = TwoCurves();
  diagram->m_XIO[0].FromString("");
  diagram->m_YIO[0].FromString("");
  EXPECT_TRUE(diagram->Validate(nullptr));

  // A signal the terminal does not use counts as connected.
  diagram->m_XIO[1].FromString("");
  EXPECT_FALSE(diagram->Validate(nullptr));
  Codec().inactive["XIO"] = true;
  EXPECT_TRUE(diagram->Validate(nullptr));
  Codec().inactive.clear();

  // None connected: both signals of the first curve are reported.
  size_t before = GetErrorList()->size();
  EXPECT_FALSE(diagram->Validate(nullptr));
  EXPECT_EQ(GetErrorList()->size(), before + 2);
  SetErrorReporting(false);
  EXPECT_TRUE(diagram->Validate(nullptr));

  // Without a codec: no curves, and refused.
  terminal.Drop(DGrDiagram::kTypeId);
  auto connected = TwoCurves();
  EXPECT_FALSE(connected->Validate(nullptr));
}

TEST_F(GrDiagramTest, EachCurveRefersToRegCountRegistersFromEachOfItsSignals) {
  auto diagram = TwoCurves();
  diagram->m_CurrentCursorIO.FromString("M5");
  RecordingList list;
  EXPECT_TRUE(diagram->CollectIOReferences(list));
  std::vector<std::string> expected = {"D200", "D100", "M5", "D400", "D300"};  // the walker's signals
  for (int n = 101; n <= 109; ++n) expected.push_back("D" + std::to_string(n));
  for (int n = 201; n <= 209; ++n) expected.push_back("D" + std::to_string(n));
  for (const char* a : {"D301", "D302", "D401", "D402"}) expected.push_back(a);
  EXPECT_EQ(list.addresses, expected);

  // RegCount 0 and 1 add nothing beyond the signals.
  for (uint32_t count : {0u, 1u}) {
    diagram->m_RegCount[0].Set(count);
    diagram->m_RegCount[1].Set(count);
    RecordingList signalsOnly;
    diagram->CollectIOReferences(signalsOnly);
    EXPECT_EQ(signalsOnly.addresses.size(), 5u) << count;
  }

  // An address at the driver's end stops the whole collection.
  diagram->m_RegCount[0].Set(4);
  diagram->m_XIO[0].FromString("D9998");
  RecordingList ended;
  diagram->CollectIOReferences(ended);
  EXPECT_EQ(ended.addresses, (std::vector<std::string>{"D200", "D9998", "M5", "D400", "D300", "D9999"}));
}

}  // namespace
}  // namespace grclass
