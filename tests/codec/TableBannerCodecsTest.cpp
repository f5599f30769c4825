// The numeric table and alarm banner codecs: entries by generation, read
// back, the checks in their order, sizes and the table's extent.

#include <gtest/gtest.h>

#include "model/blocks/BlockRules.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/graphic/CharacterFields.h"
#include "model/blocks/graphic/TextFields.h"
#include "tests/codec/ControlCodecFixture.h"
// After the fixture: Qt's headers define `signals`, a member name there.
#include "render/PixelBackEnd.h"
#include "render/TerminalCanvas.h"

namespace {

using codectest::ControlCodecFixture;
using Fields = std::vector<std::string>;

class TableBannerCodecs : public ControlCodecFixture {
 protected:
  // The name of the project's alarm group at a place of its list.
  std::string GroupNameAt(int index) {
    DBase* group = project_.alarmGroups->FindChildByIndex(index);
    return group ? static_cast<DAlarmGroup*>(group)->GroupName().GetText() : std::string();
  }
};

// ---- Numeric tables ----

TEST_F(TableBannerCodecs, NumericTableEntries) {
  Use(ModelId::R700V4);
  DGrNumericTable table;
  EXPECT_EQ(Entry(table), (Fields{"2", "2", "1", "0", "0", "", "0", "-32768", "32767", "0", "1", "5", "0", "0", "1",
                                  "0", "1", "1", "7", "0", "0", "1"}));
  EXPECT_EQ(Size(table), 30);
  table.m_Direction.SetValue(1);
  table.m_StartIO.FromString("D10");
  table.m_Gain.Set(2.5);
  table.m_Man.Set(true);
  table.m_TextColor.Set(4);
  const Fields fields = Entry(table);
  EXPECT_EQ(fields[2], "0");
  DGrNumericTable back;
  ASSERT_TRUE(ReadEntry(back, fields));
  EXPECT_EQ(Entry(back), fields);
  // A received flag 1 is choice 2; empty fields keep the defaults.
  DGrNumericTable other;
  ASSERT_TRUE(ReadEntry(other, {"3", "", "1"}));
  EXPECT_EQ(other.m_Columns.Get(), 3u);
  EXPECT_EQ(other.m_Rows.Get(), 2u);
  EXPECT_EQ(other.m_Direction.GetValue(), 2);
  // A count the model refuses is stored as received; the check reports it.
  DGrNumericTable refused;
  ASSERT_TRUE(ReadEntry(refused, {"3", "0"}));
  EXPECT_EQ(refused.m_Rows.Get(), 0u);
  std::string failing;
  EXPECT_EQ(Validate(refused, &failing), 1003);
  EXPECT_EQ(failing, "Rows");

  // A monochrome model has no colour fields.
  Use(ModelId::R600V4);
  DGrNumericTable mono;
  EXPECT_EQ(Entry(mono).size(), 20u);
  for (ModelId id : {ModelId::R700V1_20z, ModelId::R300V4})
    EXPECT_EQ(Use(id).GetCodecForType(47), nullptr) << GetModelClassName(id);
}

TEST_F(TableBannerCodecs, NumericTableChecks) {
  Use(ModelId::R900V4);
  DGrNumericTable table;
  std::string failing;
  EXPECT_EQ(Validate(table), 0);
  table.m_MaxValue.Set(-32768);
  EXPECT_EQ(Validate(table), 0);
  table.m_MaxValue.Set(-40000);
  EXPECT_EQ(Validate(table, &failing), 1006);
  EXPECT_EQ(failing, "MinValue");
  table.m_MaxValue.Set(100);
  table.m_Gain.Set(0);
  EXPECT_EQ(Validate(table, &failing), 1003);
  EXPECT_EQ(failing, "Gain");
  table.m_Gain.Set(1);
  table.m_Rows.Set(0);
  EXPECT_EQ(Validate(table, &failing), 1003);
  EXPECT_EQ(failing, "Rows");

  // The last register of a 10 x 10 table must exist.
  table.m_Rows.Set(10);
  table.m_Columns.Set(10);
  table.m_StartIO.FromString("D9950");
  EXPECT_EQ(Validate(table, &failing), 1065);
  EXPECT_EQ(failing, "StartIO");
  table.m_StartIO.FromString("D9900");
  EXPECT_EQ(Validate(table), 0);
  // Counts from a file that no register range or screen holds.
  table.m_Rows.Set(4000000000u);
  table.m_Columns.Set(4000000000u);
  EXPECT_EQ(Validate(table, &failing), 1065);
  table.m_StartIO.FromString("");
  EXPECT_EQ(Validate(table, &failing), 1004);
  EXPECT_EQ(failing, "Columns");
  EXPECT_EQ(table.GetWidth(), 640);
  EXPECT_EQ(table.GetHeight(), 480);
  table.m_Columns.Set(1);
  EXPECT_EQ(Validate(table, &failing), 1004);
  EXPECT_EQ(failing, "Rows");
  table.m_StartIO.FromString("M3");
  EXPECT_EQ(Validate(table, &failing), 1011);

  RecordCodec& codec = Codec(47);
  struct Case {
    uint32_t positions;
    int code;
  };
  for (const Case& c : {Case{0, 1003}, Case{20, 0}, Case{21, 1004}}) {
    table.m_Positions.Set(c.positions);
    EXPECT_EQ(codec.CheckPropertyValue(table.m_Positions), c.code) << c.positions;
  }
}

TEST_F(TableBannerCodecs, NumericTablesFitTheScreen) {
  Use(ModelId::R700V4);
  DGrNumericTable table;
  const int32_t width = table.GetWidth();
  ASSERT_GT(width, 0);
  // Too close to the right edge: moved left to stay whole.
  table.SetRect(DRect(310, 10, 319, 239));
  EXPECT_EQ(table.GetRowOrX() + table.GetWidth(), 320);
  // A rectangle larger than the table keeps the largest font that fits.
  table.SetRect(DRect(0, 0, 319, 239));
  const int32_t large = table.GetWidth();
  table.SetRect(DRect(0, 0, 60, 40));
  EXPECT_LT(table.GetWidth(), large);
  EXPECT_EQ(table.GetRowOrX(), 0);

  // Counts and widths from a file that no screen holds: the preview draws
  // what reaches the screen's edge and ends.
  CTerminalColorCanvas canvas(320, 240, 0);
  RasterWindow window{&canvas};
  SetRasterTarget(&canvas);
  SetRasterWindowTarget(&window);
  for (ModelId id : {ModelId::R700V4, ModelId::R600V4}) {
    Use(id);
    DGrNumericTable huge;
    huge.m_Rows.Set(4000000000u);
    huge.m_Columns.Set(4000000000u);
    huge.m_Positions.Set(4000000000u);
    huge.m_Decimals.Set(4000000000u);
    canvas.ResetDirtyRect();
    dynamic_cast<ObjectDrawRules&>(Codec(47)).DrawObject(canvas, huge, 0);
    EXPECT_TRUE(canvas.IsChanged()) << GetModelClassName(id);
  }
  SetRasterTarget(nullptr);
  SetRasterWindowTarget(nullptr);
}

// ---- Alarm banners ----

TEST_F(TableBannerCodecs, AlarmBannerEntriesByGeneration) {
  AddAlarmGroup("FIRST");
  AddAlarmGroup("SECOND");
  AddAlarmGroup("THIRD");
  const std::string third = GroupNameAt(2);
  struct Case {
    ModelId model;
    size_t fields;
    const char* index3;
  };
  for (const Case& c : {Case{ModelId::QOV90_110, 11, "96"}, Case{ModelId::R700V1, 15, "48"},
                        Case{ModelId::R900V4, 15, "48"}, Case{ModelId::R300V1, 14, "48"}}) {
    Use(c.model);
    DGrAlarmBanner banner;
    banner.m_Index.Set(3);
    banner.m_GroupName.Set(third);
    banner.SetRowOrX(4);
    banner.SetColOrY(5);
    banner.m_BgColor.Set(3);
    banner.m_SecurityLevel.Set(2);
    Fields fields = Entry(banner);
    ASSERT_EQ(fields.size(), c.fields) << GetModelClassName(c.model);
    EXPECT_EQ(Fields(fields.begin(), fields.begin() + 2), (Fields{"4", "5"}));
    EXPECT_EQ(fields[10], std::to_string(model_->GetFontCode(banner.Font())));
    if (c.fields > 11) { EXPECT_EQ(fields.back(), "2") << GetModelClassName(c.model); }
    if (c.fields == 15) { EXPECT_EQ(fields[12], "3") << GetModelClassName(c.model); }
    EXPECT_EQ(fields[4], c.index3);
    EXPECT_EQ(Fields(fields.begin() + 2, fields.begin() + 4), (Fields{"30", "1"}));
    EXPECT_EQ(Fields(fields.begin() + 5, fields.begin() + 10), (Fields{"0", "0", "0", "0", "1"}));
    if (c.fields > 11) {
      EXPECT_EQ(fields[c.fields - 2], "3") << GetModelClassName(c.model);
      banner.m_GroupName.Set("ALL");
      EXPECT_EQ(Entry(banner)[c.fields - 2], "0");
      banner.m_GroupName.Set("NONE");
      EXPECT_EQ(Entry(banner)[c.fields - 2], "0");
      EXPECT_EQ(fields[11], c.model == ModelId::R300V1 ? "0" : "1");
    }
    DGrAlarmBanner back;
    ASSERT_TRUE(ReadEntry(back, fields));
    // The group's name comes from its number once the banner is in its block.
    if (c.fields > 11) back.m_GroupName.Set(third);
    EXPECT_EQ(Entry(back), fields) << GetModelClassName(c.model);
    EXPECT_EQ(back.m_Index.Get(), 3u);
    EXPECT_EQ(back.GetReceivedGroupNumber(), c.fields > 11 ? 3 : 0);
  }
  EXPECT_EQ(Use(ModelId::QOV90_100).GetCodecForType(23), nullptr);
  EXPECT_EQ(Use(ModelId::R200V4).GetCodecForType(23), nullptr);
}

TEST_F(TableBannerCodecs, AlarmBannerReadersAndSizes) {
  Use(ModelId::R700V4);
  DGrAlarmBanner banner;
  banner.m_GroupName.Set("OTHER");
  // An empty group field leaves the number 0 and the default group.
  ASSERT_TRUE(ReadEntry(banner, {"5", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(banner.GetReceivedGroupNumber(), 0);
  EXPECT_EQ(banner.m_GroupName.GetText(), "ALL");
  EXPECT_EQ(banner.m_Positions.Get(), 30u);
  // x differs (1 + 1) from the reference.
  EXPECT_EQ(Size(banner), 1 + 2 + 2 + 2 + 1);
  banner.m_BgColor.Set(3);
  EXPECT_EQ(Size(banner), 1 + 2 + 2 + 2 + 2 + 1);
  // The older model stores every field as read, empty ones as 0.
  Use(ModelId::QOV90_110);
  DGrAlarmBanner older;
  ASSERT_TRUE(ReadEntry(older, {"1", "2", "", "4", "64", "1", "0", "0", "0", "", "2"}));
  EXPECT_EQ(older.m_Positions.Get(), 0u);
  EXPECT_EQ(older.m_Index.Get(), 2u);
  EXPECT_EQ(older.m_Ack.Get(), false);
  EXPECT_EQ(Size(older), 13);
}

TEST_F(TableBannerCodecs, AlarmBannerChecks) {
  DSetupAlarm alarm;
  project_.alarm = &alarm;
  AddAlarmGroup("FIRST");
  std::string failing;
  struct Case {
    ModelId model;
    uint32_t positions;
    int code;
  };
  for (const Case& c : {Case{ModelId::R700V1, 62, 0}, Case{ModelId::R700V1, 63, 1004}, Case{ModelId::R900V4, 101, 0},
                        Case{ModelId::R900V4, 102, 1004}, Case{ModelId::QOV90_110, 40, 0},
                        Case{ModelId::QOV90_110, 41, 1004}, Case{ModelId::R300V4, 0, 1003}}) {
    Use(c.model);
    alarm.ListLength().Set(20);
    DGrAlarmBanner banner;
    banner.m_Positions.Set(c.positions);
    EXPECT_EQ(Validate(banner, &failing), c.code) << GetModelClassName(c.model) << " " << c.positions;
    // Received, the width is stored unchecked and the check reports it.
    DGrAlarmBanner received;
    ASSERT_TRUE(ReadEntry(received, Entry(banner))) << GetModelClassName(c.model);
    EXPECT_EQ(received.m_Positions.Get(), c.positions) << GetModelClassName(c.model);
    EXPECT_EQ(Validate(received), c.code) << GetModelClassName(c.model) << " " << c.positions;
  }

  // The list line: the older model checks it against the list; the R-series
  // only that there is a list.
  Use(ModelId::QOV90_110);
  DGrAlarmBanner qov;
  qov.m_ListLineNo.Set(0);
  EXPECT_EQ(Validate(qov, &failing), 1053);
  qov.m_ListLineNo.Set(21);
  EXPECT_EQ(Validate(qov), 1053);
  qov.m_ListLineNo.Set(20);
  EXPECT_EQ(Validate(qov), 0);
  Use(ModelId::R700V4);
  DGrAlarmBanner banner;
  banner.m_ListLineNo.Set(0);
  EXPECT_EQ(Validate(banner), 0);
  alarm.ListLength().Set(0);
  EXPECT_EQ(Validate(banner, &failing), 1053);
  EXPECT_EQ(failing, "ListLineNo");
  alarm.ListLength().Set(20);

  struct Group {
    const char* name;
    int code;
  };
  for (const Group& g : {Group{"ALL", 0}, Group{"FIRST", 0}, Group{"first", 0}, Group{"NONE", 1062}, Group{"", 1037}}) {
    banner.m_GroupName.Set(g.name);
    EXPECT_EQ(Validate(banner, &failing), g.code) << g.name;
  }
  banner.m_GroupName.Set("ALL");
  banner.m_Index.Set(9);
  EXPECT_EQ(Codec(23).CheckPropertyValue(banner.m_Index), 1002);
  EXPECT_EQ(Validate(banner), 0);
  project_.alarm = nullptr;
}

// A banner read in its block is named by the group of its number, and a
// number of no group leaves its name.
TEST_F(TableBannerCodecs, ABannerInItsBlockTakesItsGroupsName) {
  Use(ModelId::R700V4);
  AddAlarmGroup("FIRST");
  AddAlarmGroup("SECOND");
  const std::string marker(1, static_cast<char>(frame_.GetMarker()));
  auto entry = [&](int group) {
    return "AB\n" + std::string(13, '\n') + std::to_string(group) + "\n\n" + marker;
  };
  const int count = project_.alarmGroups->GetChildCount();
  ASSERT_TRUE(frame_.LoadRecord(RecordKind::TX, entry(2) + entry(count + 1) + entry(-1), 1));
  DGraphicBlock block(3);
  ASSERT_TRUE(Codec(3).Read(frame_, block));
  ASSERT_EQ(block.GetChildCount(), 3);
  std::vector<std::string> names;
  block.ForEachChild([&](const DBase& child) { names.push_back(static_cast<const DGrAlarmBanner&>(child).m_GroupName.GetText()); });
  EXPECT_EQ(names, (std::vector<std::string>{"ALL", "ALL", GroupNameAt(1)}));
}

}  // namespace
