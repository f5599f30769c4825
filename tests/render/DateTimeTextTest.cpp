// The date and time texts, with the clock setup's formats from a fake
// project and the time from a hand-set clock.

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "render/DateTimeText.h"
#include "render/RenderFixtures.h"

namespace rendertest {
namespace {

// A run of the same letter takes its field's digits from the right, so the last letter gets the
// units: YY of 2000 gives "00" and a single H of 12 gives "2". Only the hour shows a blank for a
// zero in its tens place, as in " 9" for 9 and "00 7" for HHHH with 7.
TEST(DateTimeText, FormatsFillFromTheRight) {
  struct Case {
    const char* dateFormat;
    const char* timeFormat;
    DateTimeFields fields;
    const char* date;
    const char* time;
  };
  const Case cases[] = {
      {"YY-MM-DD", "HH:MM:SS", {2000, 7, 4, 9, 5, 7}, "00-07-04", " 9:05:07"},
      {"DD.MM.YY", "HH:MM", {2000, 7, 4, 13, 2, 0}, "04.07.00", "13:02"},
      {"MM/DD/YY", "HH:MM:SS", {1999, 12, 31, 23, 59, 59}, "12/31/99", "23:59:59"},
      {"YYMMDD", "HHMMSS", {2024, 2, 29, 0, 0, 1}, "240229", " 00001"},
      {"YYYY-MM-DD", "SS", {2026, 1, 2, 3, 4, 5}, "2026-01-02", "05"},
      // More letters than digits: the extra ones show 0, nothing else is read.
      {"YYYYYY", "HHHH:MMM:SSSS", {2026, 1, 2, 7, 8, 9}, "002026", "00 7:008:0009"},
      {"DDDD MMM", "", {2026, 3, 4, 0, 0, 0}, "0004 003", ""},
      {"", "H", {2026, 3, 4, 12, 0, 0}, "", "2"},
  };
  for (const Case& c : cases) {
    std::string date, time;
    TermApplyDateTimeFormats(c.fields, date, time, c.dateFormat, c.timeFormat);
    EXPECT_EQ(date, c.date) << c.dateFormat;
    EXPECT_EQ(time, c.time) << c.timeFormat;
  }
}

// A day is 86400 seconds, counted from the start of 1970. The largest 32-bit count must still come
// out right, in the year 2106.
TEST(DateTimeText, TrendTimesAndDayNumbers) {
  unsigned y, mo, d, h, mi, s;
  TermSecondsToDateTime(0, y, mo, d, h, mi, s);
  EXPECT_EQ(std::vector<unsigned>({y, mo, d, h, mi, s}), std::vector<unsigned>({1970, 1, 1, 0, 0, 0}));
  TermSecondsToDateTime(951782400, y, mo, d, h, mi, s);  // midnight, 29 February 2000
  EXPECT_EQ(std::vector<unsigned>({y, mo, d, h, mi, s}), std::vector<unsigned>({2000, 2, 29, 0, 0, 0}));
  TermSecondsToDateTime(4294967295u, y, mo, d, h, mi, s);
  EXPECT_EQ(std::vector<unsigned>({y, mo, d, h, mi, s}), std::vector<unsigned>({2106, 2, 7, 6, 28, 15}));
  // The odd start values show whether the call writes: day number 1721118 is below the first one
  // accepted and leaves all three as they were, while 1721119 replaces them.
  unsigned keepY = 7, keepM = 8, keepD = 9;
  TermDayNumberToDate(1721118, keepY, keepM, keepD);
  EXPECT_EQ(std::vector<unsigned>({keepY, keepM, keepD}), std::vector<unsigned>({7, 8, 9}));
  TermDayNumberToDate(1721119, keepY, keepM, keepD);
  EXPECT_EQ(std::vector<unsigned>({keepY, keepM, keepD}), std::vector<unsigned>({0, 2, 29}));

  // 86399 is the last second of the first day and 86400 the first of the next.
  EXPECT_TRUE(TermIsOtherDay(86399, 86400));
  EXPECT_FALSE(TermIsOtherDay(0, 86399));
  EXPECT_EQ(TermPadNumber(7, 2), "07");
  EXPECT_EQ(TermPadNumber(7, 1), "7");
  // The width is a minimum; a longer number is not cut.
  EXPECT_EQ(TermPadNumber(123, 2), "123");
}

TEST(DateTimeText, TheProjectsFormatsAndTheClock) {
  FakeRenderSource project;
  std::string date, time;
  std::string out = "old";
  // The seconds are midnight of 29 February 2000 plus 13 hours and 62 seconds, hence 13:01:02. The
  // call hands back its first argument, with the old text in it emptied.
  EXPECT_EQ(TermFormatDateTimeSeconds(&out, date, time, 951782400 + 3600 * 13 + 62), &out);
  EXPECT_EQ(out, "");
  EXPECT_EQ(date, "00-02-29");
  EXPECT_EQ(time, "13:01:02");

  EXPECT_EQ(TermFormatDuration(13, 2, 0, true), "13:02");
  EXPECT_EQ(TermFormatDuration(13, 2, 5, false), "13:02:05");
  // 82800 is 23 hours; the whole day added to it drops out.
  EXPECT_EQ(TermFormatTimeOfDay(82800 + 86400, false), "23:00:00");
  project.timeFormat = "HHMMSS";
  // The last argument leaves the seconds off, also where the format has no separators: hour " 9",
  // then minutes "02".
  EXPECT_EQ(TermFormatDuration(9, 2, 5, true), " 902");
  project.timeFormat = "HH:MM";
  // 300 - 256 = 44.
  EXPECT_EQ(TermFormatDuration(300, 2, 5, true), "44:02");  // the hour's low 8 bits

  ManualClock clock;
  Clock::Install(&clock);
  project.timeFormat = "HH:MM:SS";
  clock.SetLocalTime({2026, 5, 6, 0, 30, 0, 3});
  // The four flags are weekday, date, time and 12-hour form. In that form hour 0 shows as 12 and
  // hour 18 as 6.
  EXPECT_EQ(TermClockText(false, false, true, true), "12:30:00a");
  EXPECT_EQ(TermClockText(true, true, true, false), "We 26-05-06  0:30:00");
  clock.SetLocalTime({2026, 5, 6, 12, 15, 0, 3});
  EXPECT_EQ(TermClockText(false, false, true, true), "12:15:00a");  // the noon hour keeps the morning mark
  clock.SetLocalTime({2026, 5, 6, 18, 15, 0, 3});
  EXPECT_EQ(TermClockText(true, false, true, true), "We  6:15:00p");
  // Without the time, the 12-hour flag adds no mark.
  EXPECT_EQ(TermClockText(false, true, false, true), "26-05-06");
  EXPECT_EQ(TermClockText(false, false, false, false), "");
  // The clock is a local of this test, so it must be uninstalled before it goes out of scope.
  Clock::Install(nullptr);

  // Without a clock setup the texts are empty.
  project.hasClock = false;
  // Both strings still hold texts from the first call, so this also shows that they are emptied.
  TermFormatDateTime({2026, 1, 1, 1, 1, 1}, date, time);
  EXPECT_EQ(date, "");
  EXPECT_EQ(time, "");
}

}  // namespace
}  // namespace rendertest
