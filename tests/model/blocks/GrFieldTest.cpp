// What the character fields do beyond the class test: their size for one
// character at least, the analog numeric's doubled frame and table column,
// the ASCII field's walker order and register run, the alarm banner's
// upper-case group name.

#include "GrInstrumentFakes.h"
#include "model/blocks/graphic/CharacterFields.h"

namespace grclass {
namespace {

class GrFieldTest : public GrClassFixture {
 protected:
  void SetUp() override {
    GrClassFixture::SetUp();
    for (int type : {DGrAnaNumeric::kTypeId, DGrAscii::kTypeId, DGrAlarmBanner::kTypeId})
      InstallCodec(type, MakeCodec<>(terminal));
  }
};

TEST_F(GrFieldTest, NoPositionsStillSizeTheFieldForOneCharacter) {
  DGrAnaNumeric numeric;
  DGrAscii ascii;
  DGrAlarmBanner banner;
  struct Case {
    DGrDynText* field;
    UIntProperty* positions;
    EnumProperty* frame;
  } cases[] = {{&numeric, &numeric.m_Positions, &numeric.m_Frame},
               {&ascii, &ascii.m_Positions, &ascii.m_Frame},
               {&banner, &banner.m_Positions, &banner.m_Frame}};
  for (const Case& c : cases) {
    c.positions->Set(0);
    EXPECT_EQ(c.field->GetCharCount(), 1) << c.field->GetTypeId();
    EXPECT_EQ(c.field->GetWidth(), 8) << c.field->GetTypeId();  // the test rules: 8 pixels a character
    c.positions->Set(5);
    EXPECT_EQ(c.field->GetWidth(), 40) << c.field->GetTypeId();
    c.frame->SetValue(kFrameInset);
    EXPECT_EQ(c.field->GetFrameType(), kFrameInset) << c.field->GetTypeId();
  }
}

TEST_F(GrFieldTest, TheAnalogNumericCarriesItsFrameTwiceAndTheSecondLineReadWins) {
  DGrAnaNumeric numeric;
  numeric.m_Frame.SetValue(kFrameRaised);
  const std::vector<std::string> golden = {
      "IO",     "IO_Name",  "Positions", "MinValue", "MaxValue",  "Offset",  "Gain",          "Decimals",
      "Man",    "Adjust",   "Frame",     "ZeroFill", "TextColor", "BgColor", "SecurityLevel", "Frame"};
  std::string text = ExportText(numeric);
  EXPECT_EQ(KeysFrom(text, "IO"), golden);
  EXPECT_NE(text.find("Frame=TRUE"), text.rfind("Frame=TRUE"));

  auto read = ImportText("[GrAnaNumeric]\nFrame=TRUE\nZeroFill=TRUE\nFrame=Inset\n");
  ASSERT_TRUE(read);
  EXPECT_EQ(static_cast<DGrAnaNumeric&>(*read).m_Frame.GetValue(), kFrameInset);
}

TEST_F(GrFieldTest, TheAnalogNumericsParametersColumn) {
  DGrAnaNumeric numeric;
  numeric.m_Positions.Set(6);
  numeric.m_Decimals.Set(2);
  numeric.m_MaxValue.Set(100);
  numeric.m_Gain.Set(1);
  GrTableTexts texts;
  blocktest::ListingLines(
      [&](PrintContext& ctx, PrintExtent&, const PrintOptions&) {
        numeric.GetTableTexts(ctx, texts);
        return true;
      },
      true);
  EXPECT_EQ(texts.name, "6,2 0 - 100 1*X ");
  numeric.m_Man.Set(true);
  numeric.m_Offset.Set(-2.5);
  blocktest::ListingLines(
      [&](PrintContext& ctx, PrintExtent&, const PrintOptions&) {
        numeric.GetTableTexts(ctx, texts);
        return true;
      },
      true);
  EXPECT_EQ(texts.name, "6,2 0 - 100 -2.5+1*X MAN");
}

TEST_F(GrFieldTest, TheAsciiFieldWritesManAndFrameBeforeAdjust) {
  DGrAscii ascii;
  const std::vector<std::string> golden = {"IO",     "IO_Name",   "Positions", "Man",
                                           "Frame",  "Adjust",    "TextColor", "BgColor", "SecurityLevel"};
  EXPECT_EQ(KeysFrom(ExportText(ascii), "IO"), golden);
}

TEST_F(GrFieldTest, AnAsciiFieldRefersToEveryRegisterOfItsText) {
  struct Case {
    const char* io;
    uint32_t positions;
    std::vector<std::string> addresses;
  } cases[] = {
      {"D100", 8, {"D100", "D101", "D102", "D103"}},
      {"D100", 7, {"D100", "D101", "D102", "D103"}},
      {"D100", 3, {"D100", "D101"}},
      {"D100", 2, {"D100"}},
      {"D100", 1, {"D100"}},
      {"D100", 0, {"D100"}},          // no field length: no further register
      {"", 8, {}},                    // no signal: nothing
      {"D9998", 8, {"D9998", "D9999"}},  // the driver has no register beyond D9999
  };
  for (const Case& c : cases) {
    DGrAscii ascii;
    ascii.m_IO.FromString(c.io);
    ascii.m_Positions.Set(c.positions);
    RecordingList list;
    EXPECT_TRUE(ascii.CollectIOReferences(list));
    EXPECT_EQ(list.addresses, c.addresses) << c.io << " " << c.positions;
  }

  // The run ends at the first address the codec refuses, or that the list
  // refuses; a list that does not collect runs takes the signal alone.
  DGrAscii ascii;
  ascii.m_IO.FromString("D100");
  ascii.m_Positions.Set(8);
  terminal.Codec(DGrAscii::kTypeId).checks["IO"] = [](const Property& p) {
    return p.ToString() == "D102" ? 1008 : 0;
  };
  RecordingList refusedByCodec;
  ascii.CollectIOReferences(refusedByCodec);
  EXPECT_EQ(refusedByCodec.addresses, (std::vector<std::string>{"D100", "D101"}));
  terminal.Codec(DGrAscii::kTypeId).checks.clear();
  RecordingList refusing;
  refusing.limit = 2;
  ascii.CollectIOReferences(refusing);
  EXPECT_EQ(refusing.addresses, (std::vector<std::string>{"D100", "D101"}));
  RecordingList signalsOnly;
  signalsOnly.runs = false;
  ascii.CollectIOReferences(signalsOnly);
  EXPECT_EQ(signalsOnly.addresses, (std::vector<std::string>{"D100"}));
}

TEST_F(GrFieldTest, AnAlarmBannersGroupNameIsReadInUpperCase) {
  auto read = ImportText("[GrAlarmBanner]\nGroupName=pumps 2\nPositions=12\nx=3\n");
  ASSERT_TRUE(read);
  auto& banner = static_cast<DGrAlarmBanner&>(*read);
  EXPECT_EQ(banner.m_GroupName.Get(), "PUMPS 2");
  EXPECT_EQ(banner.m_Positions.Get(), 12u);

  // A name set as the dialog sets it keeps its case until the next import.
  EXPECT_TRUE(SetTextChecked(banner.m_GroupName, "tanks"));
  EXPECT_EQ(banner.m_GroupName.Get(), "tanks");

  // No group name, no group-name line.
  banner.m_GroupName.Set("");
  for (const std::string& line : Listing(banner, false)) EXPECT_EQ(line.find("Group name"), std::string::npos);
  ColorProperty record;
  EXPECT_FALSE(banner.GetForegroundColor(record));
  EXPECT_FALSE(banner.GetPattern(record));
}

}  // namespace
}  // namespace grclass
