/*
 * Turns calendar fields, second counts and the local clock into text by filling a format string
 * from right to left. The formats are fetched again for each text that uses the project's formats,
 * so nothing is cached here, and a failed fetch leaves both formats and the texts made from them
 * empty. Second counts are split into a day number and a time of day first. Dates and times both
 * end in FillFromFormat, so a text has exactly as many characters as its format.
 */
#include "render/DateTimeText.h"

#include "platform/Clock.h"
#include "render/RenderSource.h"

namespace {

constexpr const char* kWeekdays[7] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};

// Digits taken from the right of a field text, one per format letter; past
// the first digit a letter shows 0.
class DigitFeed {
 public:
  DigitFeed(std::string text, int start) : text_(std::move(text)), next_(start) {}
  char Next() {
    // The index may start past the text's end and goes on below 0 once the digits are used up, so
    // it has to be signed.
    const int i = next_--;
    return i >= 0 && i < static_cast<int>(text_.size()) ? text_[static_cast<size_t>(i)] : '0';
  }

 private:
  std::string text_;
  int next_;
};

// Fills a text of the format's length from its last character to its
// first: the three letters take digits from their feeds, others are copied.
std::string FillFromFormat(const std::string& format, const char letters[3], DigitFeed feeds[3]) {
  std::string out = format;
  // Counting down inside the test lets an unsigned index reach 0, and an empty format runs no
  // step. With "HH:MM" and the feeds " 9" and "05" the result is " 9:05".
  for (size_t i = out.size(); i-- > 0;)
    for (int k = 0; k < 3; ++k)
      if (format[i] == letters[k]) {
        out[i] = feeds[k].Next();
        break;
      }
  return out;
}

// A one-digit hour gets a blank, not the 0 that minutes and seconds get, which keeps the width at
// two.
std::string HourText(unsigned hour) {
  std::string text = std::to_string(hour);
  return text.size() == 1 ? " " + text : text;
}

std::string TimeText(const std::string& format, unsigned hour, unsigned minute, unsigned second) {
  std::string h = HourText(hour);
  std::string m = TermPadNumber(minute, 2), s = TermPadNumber(second, 2);
  const char letters[3] = {'H', 'M', 'S'};
  DigitFeed feeds[3] = {{h, static_cast<int>(h.size()) - 1}, {m, static_cast<int>(m.size()) - 1},
                        {s, static_cast<int>(s.size()) - 1}};
  return FillFromFormat(format, letters, feeds);
}

}  // namespace

bool TermGetDateTimeFormats(std::string& dateFormat, std::string& timeFormat) {
  dateFormat.clear();
  timeFormat.clear();
  // Whatever a failed call left in the strings is dropped, so callers can use them without testing
  // the result.
  if (RenderDateTimeFormats(dateFormat, timeFormat)) return true;
  dateFormat.clear();
  timeFormat.clear();
  return false;
}

void TermApplyDateTimeFormats(const DateTimeFields& fields, std::string& dateOut, std::string& timeOut,
                              const std::string& dateFormat, const std::string& timeFormat) {
  std::string y = std::to_string(fields.year);
  std::string m = TermPadNumber(fields.month, 2), d = TermPadNumber(fields.day, 2);
  const char letters[3] = {'Y', 'M', 'D'};
  // The year starts at index 3, its fourth digit: 2024 gives "24" for YY and "2024" for YYYY.
  DigitFeed feeds[3] = {{y, 3}, {m, static_cast<int>(m.size()) - 1}, {d, static_cast<int>(d.size()) - 1}};
  dateOut = FillFromFormat(dateFormat, letters, feeds);
  timeOut = TimeText(timeFormat, fields.hour, fields.minute, fields.second);
}

void TermFormatDateTime(const DateTimeFields& fields, std::string& dateOut, std::string& timeOut) {
  std::string dateFormat, timeFormat;
  TermGetDateTimeFormats(dateFormat, timeFormat);
  TermApplyDateTimeFormats(fields, dateOut, timeOut, dateFormat, timeFormat);
}

std::string* TermFormatDateTimeSeconds(std::string* out, std::string& dateOut, std::string& timeOut,
                                       uint32_t seconds) {
  if (out) out->clear();
  DateTimeFields f;
  TermSecondsToDateTime(seconds, f.year, f.month, f.day, f.hour, f.minute, f.second);
  TermFormatDateTime(f, dateOut, timeOut);
  return out;
}

void TermDayNumberToDate(uint32_t dayNumber, unsigned& year, unsigned& month, unsigned& day) {
  if (dayNumber < 1721119) return;
  // Julian day number to the Gregorian calendar (Fliegel and Van Flandern).
  int64_t l = static_cast<int64_t>(dayNumber) + 68569;
  // n counts centuries, i years and j months from March, while l holds the days left over. The
  // divisions must truncate in this order. Day 2440588 gives n = 68, i = 69, j = 11, and so 1
  // January 1970.
  const int64_t n = 4 * l / 146097;
  l -= (146097 * n + 3) / 4;
  const int64_t i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  const int64_t j = 80 * l / 2447;
  day = static_cast<unsigned>(l - 2447 * j / 80);
  // January and February have j 11 and 12; l then becomes 1, which takes 12 off the month and adds
  // a year.
  l = j / 11;
  month = static_cast<unsigned>(j + 2 - 12 * l);
  year = static_cast<unsigned>(100 * (n - 49) + i + l);
}

void TermSecondsToDateTime(uint32_t seconds, unsigned& year, unsigned& month, unsigned& day, unsigned& hour,
                           unsigned& minute, unsigned& second) {
  // 2440588 is the Julian day number of 1 January 1970. The sum is above the lower limit of
  // TermDayNumberToDate, so the date outputs are always written.
  TermDayNumberToDate(seconds / 86400 + 2440588, year, month, day);
  hour = (seconds % 86400) / 3600;
  minute = (seconds % 3600) / 60;
  second = seconds % 60;
}

std::string TermPadNumber(unsigned value, int width) {
  std::string text = std::to_string(value);
  if (width == 2 && text.size() == 1) text.insert(0, 1, '0');
  return text;
}

std::string TermFormatDuration(unsigned hours, unsigned minutes, unsigned seconds, bool withoutSeconds) {
  std::string dateFormat, timeFormat;
  TermGetDateTimeFormats(dateFormat, timeFormat);
  if (withoutSeconds) {
    const size_t s = timeFormat.find('S');
    if (s != std::string::npos) {
      // A separator before the first S goes too, but a letter M or H stays; s == 0 keeps the index
      // from wrapping.
      const bool afterField = s > 0 && (timeFormat[s - 1] == 'M' || timeFormat[s - 1] == 'H');
      timeFormat.resize(afterField || s == 0 ? s : s - 1);
    }
  }
  // Only the low byte of each value is used, so hours run to 255 before starting again at 0.
  return TimeText(timeFormat, hours & 0xFF, minutes & 0xFF, seconds & 0xFF);
}

std::string TermFormatTimeOfDay(uint32_t seconds, bool withoutSeconds) {
  const uint32_t ofDay = seconds % 86400;
  return TermFormatDuration(ofDay / 3600, (ofDay % 3600) / 60, ofDay % 60, withoutSeconds);
}

bool TermIsOtherDay(uint32_t seconds1, uint32_t seconds2) { return seconds1 / 86400 != seconds2 / 86400; }

std::string TermClockText(bool weekday, bool date, bool time, bool twelveHour) {
  // One reading serves all parts, so weekday, date and time cannot come from different moments.
  const Clock::LocalTime now = Clock::Get().NowLocal();
  DateTimeFields f{static_cast<unsigned>(now.year),   static_cast<unsigned>(now.month),
                   static_cast<unsigned>(now.day),    static_cast<unsigned>(now.hour),
                   static_cast<unsigned>(now.minute), static_cast<unsigned>(now.second)};
  bool pm = false;
  if (twelveHour) {
    // 12:00 to 12:59 keep the morning mark, as the terminal shows them.
    if (f.hour > 12) {
      f.hour -= 12;
      pm = true;
    } else if (f.hour == 0) {
      f.hour = 12;
    }
  }
  std::string dateText, timeText;
  TermFormatDateTime(f, dateText, timeText);
  std::string text;
  // A weekday outside the table is left out, and the next part then starts without a blank.
  if (weekday && now.weekday >= 0 && now.weekday < 7) text = kWeekdays[now.weekday];
  if (date) text += (text.empty() ? "" : " ") + dateText;
  if (time) {
    text += (text.empty() ? "" : " ") + timeText;
    if (twelveHour) text += pm ? "p" : "a";
  }
  return text;
}
