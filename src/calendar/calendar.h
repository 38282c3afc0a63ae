// The holiday calendar of a day: the built-in table of holidays and memorable days, the
// resolution of its movable rows (Orthodox and Catholic Easter and the feasts counted from
// them, the W-th and last weekday rows, the programmer's day), today's rows with their
// hints, the sign of the zodiac and the animal of the Chinese year.
//
// Pure C++: "today" is always handed in, so every function gives the same answer for the
// same day. The window (src/app) draws the pictures; `vantorn-calendar` prints them.
//
// Rows are UTF-8 text with fixed positions in their first 25 characters (all ASCII):
//   1..10 the date form, 11 "#", 12..14 the group, 15 "#", 16..24 the picture, 25 "#",
//   then ten texts each ended by "#" (Russian, English, then languages 2..9), then a note.
// Date forms: "dd.mm.yyyy" (a fixed day; a year other than "0000" is the year of the
// event), "pasha.p000" / "pasha.p±NN" (Orthodox Easter and days counted from it),
// "pasha.k000" / "pasha.k±NN" (the same for Catholic Easter), "****W.D.MM" (the W-th
// weekday D of month MM, D 1 = Sunday .. 7 = Saturday) and "****l.D.MM" (the last one).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "words/text.h"

namespace vantorn::calendar {

inline constexpr int kCalendarRows = 82;
// The window keeps eight pictures: the date, the Chinese year and at most six rows. The
// built-in table never brings more than three rows on one day; further rows are dropped.
inline constexpr int kMaxRowPictures = 6;
// Default type sizes of the date picture (points).
inline constexpr int kDaySize = 12;
inline constexpr int kMonthSize = 8;

struct Date {
  int year = 0, month = 0, day = 0;
  friend bool operator==(const Date&, const Date&) = default;
};

bool isLeapYear(int year);
int daysInMonth(int year, int month);  // 0 for a month outside 1..12
bool validDate(const Date& d);
// Day of the week, 1 = Sunday .. 7 = Saturday.
int weekday(const Date& d);
// "YYYY-MM-DD" with a date that exists (years 1..9999); nothing otherwise.
std::optional<Date> parseIsoDate(std::string_view text);

// (day, month) of day n of a year (1..365, or 366 when leap is 1); (0, 0) out of range.
std::pair<int, int> DayOfYearToDate(int n, int leap);

// Easter Sunday as a day of the year: the Orthodox one (the Julian date moved by the 13
// days that separate the calendars from 1900 to 2099) and the Catholic one.
int orthodoxEaster(int year);
int catholicEaster(int year);

// Row i (1..82) of the built-in table; empty out of range.
std::string_view CalendarEntry(int i);

// The date a movable date form falls on in today's year, as "dd.mm.0000"; "00.00.0000"
// when it does not fall on a day of this year (a weekday row that does not hold today).
std::string resolveDate(std::string_view form, const Date& today);

// The table with every movable row resolved for today's year: its date form becomes
// "dd.mm.0000", or "00.00.0000" for a weekday row that does not hold today.
std::vector<std::string> resolvedTable(const Date& today);

// The parsed form of one of today's rows. `Str` is indexed by language (0 English,
// 1 Russian, 2..9 as in the Words table).
struct TInfoX {
  std::string Year;  // "0000" when there is no anniversary
  std::string Who;   // the group ("RUS", "ALL", ...)
  std::string Res;   // the picture name
  std::array<std::string, words::kLanguageCount> Str;
};

// A row's fields; nothing when the row is shorter than its fixed head.
std::optional<TInfoX> parseRow(std::string_view row);

// Today's rows, in table order (all of them, even beyond the six the window shows).
std::vector<TInfoX> todaysRows(const Date& today);

// The hint of a row: its text, with the anniversary (current year minus the row's year,
// plus the language's suffix) and the group's category label in brackets where they exist.
std::string rowHint(const TInfoX& row, int currentYear, words::Language language);

// The sign of the zodiac of a day, 1 Aries .. 12 Pisces, and its picture "R_01".."R_12".
int zodiacSignOf(int day, int month);
std::string zodiacPicture(int sign);
// The picture of the Chinese year's animal ("R_VOSDRAG" for 2024).
std::string chineseYearPicture(int year);

// The type size of the month name: one point smaller when the name is longer than eight
// characters.
int monthTypeSize(std::string_view monthName, int size = kMonthSize);

// Everything the calendar shows for one day in one language: picture 1 is the date picture
// (named by its zodiac picture, with the sign's name as its hint), picture 2 the Chinese
// year, pictures 3 onwards today's rows in turning order.
struct CalendarPicture {
  std::string name;
  std::string hint;
};
struct CalendarDay {
  Date date;
  bool sunday = false;    // the day number and the month name are drawn in red
  std::string dayNumber;  // "9"
  std::string monthName;  // in the language (Russian in the genitive)
  int monthSize = kMonthSize;
  std::vector<CalendarPicture> pictures;  // 2 + at most kMaxRowPictures
  int count() const { return static_cast<int>(pictures.size()); }
};
CalendarDay calendarDay(const Date& today, words::Language language, int monthSize = 0);

}  // namespace vantorn::calendar
