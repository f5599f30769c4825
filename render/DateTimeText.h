#pragma once
// The date and time texts of the terminal's clock objects and trend time
// axes, in the date and time formats of the project's clock setup: in a
// date format D, M and Y stand for digits of the day, month and year, in a
// time format H, M and S for those of the hour, minute and second; every
// other character is copied ("YY-MM-DD", "DD.MM.YY", "HH:MM:SS", "HH:MM").
// Shared by the three renderers; nothing here draws.

#include <cstdint>
#include <string>

// Year (in full), month 1..12, day 1..31, hour, minute, second.
struct DateTimeFields {
  unsigned year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// The date and time formats of the current project's clock setup (both
// empty, and false, when there is none).
bool TermGetDateTimeFormats(std::string& dateFormat, std::string& timeFormat);
// The date and time texts of the fields in the given formats. The texts are
// filled from the format's last character to its first, each letter taking
// the next digit from the right of its field (the year's from its fourth
// digit); a letter beyond a field's digits shows 0.
void TermApplyDateTimeFormats(const DateTimeFields& fields, std::string& dateOut, std::string& timeOut,
                              const std::string& dateFormat, const std::string& timeFormat);
// The same with the project's formats.
void TermFormatDateTime(const DateTimeFields& fields, std::string& dateOut, std::string& timeOut);
// The texts of a trend time (seconds since 1 January 1970, no time zone);
// `out`, when given, is set to the empty text and answered.
std::string* TermFormatDateTimeSeconds(std::string* out, std::string& dateOut, std::string& timeOut,
                                       uint32_t seconds);
void TermSecondsToDateTime(uint32_t seconds, unsigned& year, unsigned& month, unsigned& day, unsigned& hour,
                           unsigned& minute, unsigned& second);
// A Julian day number as a proleptic Gregorian date; numbers below 1721119
// leave the outputs unchanged.
void TermDayNumberToDate(uint32_t dayNumber, unsigned& year, unsigned& month, unsigned& day);
// The decimal text of a value; with width 2 a one-digit value gets a
// leading 0.
std::string TermPadNumber(unsigned value, int width);
// A time in the project's time format, cut before its seconds when asked
// ("HH:MM:SS" becomes "HH:MM", "HHMMSS" becomes "HHMM").
std::string TermFormatDuration(unsigned hours, unsigned minutes, unsigned seconds, bool withoutSeconds);
// The time of day of a trend time.
std::string TermFormatTimeOfDay(uint32_t seconds, bool withoutSeconds);
bool TermIsOtherDay(uint32_t seconds1, uint32_t seconds2);
// The text of a digital clock object for the current local time (the
// program's clock): the two-letter weekday, the date and the time, each when
// asked, one blank apart; in twelve-hour form the time ends in "a" or "p".
std::string TermClockText(bool weekday, bool date, bool time, bool twelveHour);
