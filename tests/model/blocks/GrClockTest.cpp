// What the clocks and the arc do beyond the class test: the analog clock's
// square, the digital clock's characters from the setup clock's formats, and
// the arc's geometry through its codec.

#include "GrInstrumentFakes.h"
#include "model/blocks/graphic/Clocks.h"
#include "model/blocks/graphic/DGrArc.h"

namespace grclass {
namespace {

// The formats hook is a plain function pointer that carries no state of its own, so the tests
// steer it through these variables. Several tests change them midway, and SetUp puts them back.
std::string g_dateFormat, g_timeFormat;
bool g_hasClock = false;

// Answers false and leaves both texts untouched while there is no setup clock.
bool TestClockFormats(std::string& date, std::string& time) {
  if (!g_hasClock) return false;
  date = g_dateFormat;
  time = g_timeFormat;
  return true;
}

// A digital-clock codec that counts as the terminal shows the text.
class ClockCodec : public GrFakeCodec, public ClockRules {
 public:
  using GrFakeCodec::GrFakeCodec;
  // A clock that shows nothing still gets one character; the extra is added after that minimum, so
  // 0 counted with an extra of 3 gives 4.
  int32_t GetClockCharCount(const DGrClockDigital& clock) const override {
    return std::max(1, clock.GetCountedCharacters()) + extra;
  }
  int32_t extra = 0;
};

class GrClockTest : public GrClassFixture {
 protected:
  void SetUp() override {
    GrClassFixture::SetUp();
    g_hasClock = true;
    g_dateFormat = "YY-MM-DD";
    g_timeFormat = "HH:MM:SS";
    SetSetupClockFormats(&TestClockFormats);
    InstallCodec(DGrClockAnalog::kTypeId, MakeCodec<>(terminal));
    InstallCodec(DGrClockDigital::kTypeId, MakeCodec<ClockCodec>(terminal));
    InstallCodec(DGrArc::kTypeId, MakeCodec<>(terminal));
  }
  void TearDown() override {
    // The hook is global, so it is taken out here; otherwise later tests would still count by this
    // file's formats.
    SetSetupClockFormats(nullptr);
    GrClassFixture::TearDown();
  }
  // The cast holds only while a ClockCodec is installed for the digital clock, so don't call this
  // after a test has put another codec in its place.
  ClockCodec& DigitalCodec() { return static_cast<ClockCodec&>(terminal.Codec(DGrClockDigital::kTypeId)); }
};

TEST_F(GrClockTest, AnAnalogClockIsSquareAndPlacedByItsCodec) {
  DGrClockAnalog clock;
  clock.SetHeight(40);
  EXPECT_EQ(clock.GetWidth(), 40);
  clock.SetWidth(24);
  EXPECT_EQ(clock.GetHeight(), 24);
  auto& codec = static_cast<GrFakeCodec&>(terminal.Codec(DGrClockAnalog::kTypeId));
  // Taken after the two size calls, so that only the placing by SetRect is counted.
  int before = codec.placings;
  // Edges are inclusive: the rectangle is 60 wide and 30 high, and becomes 30 by 30 from the same
  // top left corner.
  clock.SetRect(DRect(10, 10, 69, 39));
  EXPECT_EQ(codec.placings, before + 1);
  EXPECT_EQ(clock.GetRect(), DRect(10, 10, 39, 39));  // the height wins
}

TEST_F(GrClockTest, ADigitalClockCountsTheCharactersOfThePartsItShows) {
  // Weekday counts 2, date and time 8 each, with one character between neighbouring parts: all
  // three give 2+1+8+1+8 = 20.
  struct Case {
    bool weekday, date, time;
    int32_t count;
  } cases[] = {
      {true, false, false, 2},   {false, true, true, 17}, {false, false, false, 0},
      {true, true, true, 20},    {false, false, true, 8},
  };
  for (const Case& c : cases) {
    DGrClockDigital clock;
    clock.m_Weekday.Set(c.weekday);
    clock.m_Date.Set(c.date);
    clock.m_Time.Set(c.time);
    // Setting the properties directly does not count; the notification does.
    clock.NotifyUpdate();
    EXPECT_EQ(clock.GetCountedCharacters(), c.count) << c.weekday << c.date << c.time;
  }
  // Without a setup clock nothing is counted.
  g_hasClock = false;
  DGrClockDigital clock;
  clock.m_Weekday.Set(true);
  clock.NotifyUpdate();
  EXPECT_EQ(clock.GetCountedCharacters(), 0);
}

TEST_F(GrClockTest, ADigitalClockFollowsAChangedDateFormatWhenItsBlockNotifiesIt) {
  DGraphicBlock block(1);
  auto* clock = new DGrClockDigital;
  clock->m_Date.Set(true);
  block.AddTail(clock);
  block.NotifyObjects();
  EXPECT_EQ(clock->GetCountedCharacters(), 8);
  g_dateFormat = "DD.MM.YYYY";
  EXPECT_EQ(clock->GetCountedCharacters(), 8);  // not before the notification
  block.NotifyObjects();
  EXPECT_EQ(clock->GetCountedCharacters(), 10);
}

TEST_F(GrClockTest, ADigitalClockCountsAgainAfterAFileLineALoadAndADialog) {
  auto read = ImportText("[GrClockDigital]\nWeekday=TRUE\nTime=TRUE\n");
  ASSERT_TRUE(read);
  auto& imported = static_cast<DGrClockDigital&>(*read);
  EXPECT_EQ(imported.GetCountedCharacters(), 11);

  // Shortened before the round trip, so that 2+1+5 = 8 can only come from a count made at loading,
  // not from a stored 11.
  g_timeFormat = "HH:MM";
  auto loaded = ArchiveRoundTrip(imported);
  EXPECT_EQ(loaded->GetCountedCharacters(), 8);
  // The count is derived, not copied.
  DGrClockDigital copy;
  g_timeFormat = "HH:MM:SS";
  copy.CopyFrom(*loaded);
  EXPECT_EQ(copy.GetCountedCharacters(), 0);

  RegisterObjectDialogLauncher(DGrClockDigital::kTypeId, [](DBase& o, int) {
    static_cast<DGrClockDigital&>(o).m_Date.Set(true);
    return 1;
  });
  // An accepted dialog counts afresh: the copied weekday and time plus the date set here give 20.
  EXPECT_EQ(copy.Edit(0), 1);
  EXPECT_EQ(copy.GetCountedCharacters(), 20);
  // The launcher is registered by type id, not on the test terminal, so it must be removed by
  // hand.
  RegisterObjectDialogLauncher(DGrClockDigital::kTypeId, nullptr);
}

TEST_F(GrClockTest, TheFieldShowsTheCharactersTheCodecAnswers) {
  DGrClockDigital clock;
  EXPECT_EQ(clock.GetCharCount(), 1);  // nothing shown: one character still
  DigitalCodec().extra = 3;
  EXPECT_EQ(clock.GetCharCount(), 4);
  // Four characters at the test rules' 8 pixels each.
  EXPECT_EQ(clock.GetWidth(), 32);
  clock.m_Weekday.Set(true);
  clock.NotifyUpdate();
  // This codec lacks ClockRules, so the field falls back to the counted characters alone, here the
  // weekday's 2.
  InstallCodec(DGrClockDigital::kTypeId, MakeCodec<>(terminal));
  EXPECT_EQ(clock.GetCharCount(), 2);
}

TEST_F(GrClockTest, AnArcIsPlacedAndCoveredByItsCodec) {
  DGrArc arc;
  auto& codec = static_cast<GrFakeCodec&>(terminal.Codec(DGrArc::kTypeId));
  // Draws one pixel beyond the object on every side.
  codec.drawRect = [](const DGrObject& o) {
    DRect r = o.GetRect();
    return DRect(r.Left() - 1, r.Top() - 1, r.Right() + 1, r.Bottom() + 1);
  };
  arc.SetRect(DRect(20, 30, 59, 49));
  EXPECT_EQ(codec.placings, 1);
  EXPECT_EQ(arc.GetRect(), DRect(20, 30, 59, 49));
  EXPECT_EQ(arc.GetDrawRect(), DRect(19, 29, 60, 50));
  // This rectangle starts just past the arc's own corner (59, 49) and meets only the drawn one, at
  // (60, 50).
  EXPECT_TRUE(arc.IntersectsRect(DRect(60, 50, 70, 60)));
  // With no codec the drawn rectangle is the arc's own again, so the same rectangle no longer
  // meets it. The codec reference must not be used from here on.
  terminal.Drop(DGrArc::kTypeId);
  EXPECT_EQ(arc.GetDrawRect(), DRect(20, 30, 59, 49));
  EXPECT_FALSE(arc.IntersectsRect(DRect(60, 50, 70, 60)));
}

}  // namespace
}  // namespace grclass
