/*
 * Tests the calendar module. It checks Easter dates against known years and against independent
 * formulas for 1900–2099, the conversion from day of year to date, ISO parsing and weekdays, and
 * the resolving of row date forms (fixed days, the nth or last weekday of a month, offsets from
 * either Easter). It also checks the built-in row table against the asset list and the pictures
 * and hints calendarDay builds for a day. Helpers turn results into "day.month" strings without
 * zero padding, so the module's results and the reference formulas compare as text. The table test
 * needs the VANTORN_SOURCE_DIR environment variable to find the asset list.
 */
#include "calendar/calendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vantorn::calendar {
namespace {

using words::Language;

std::string dayMonth(int dayOfYear, int year) {
  // The leap flag is passed as 1 or 0. Example: day 60 becomes "29.2" in a leap year and "1.3"
  // otherwise.
  const auto [d, m] = DayOfYearToDate(dayOfYear, isLeapYear(year) ? 1 : 0);
  return std::to_string(d) + "." + std::to_string(m);
}

// Independent references: the Meeus/Jones/Butcher Gregorian computation and Meeus's
// Julian computation moved by 13 days, both as (day, month).
std::string referenceCatholic(int y) {
  // Traced for 2024: a=10, b=20, c=24, d=5, e=0, f=1, g=6, h=4, i=6, k=0, l=5, m=0, and
  // 4+5+114=123 gives month 123/31=3 and day 123%31+1=31, so "31.3".
  const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4, f = (b + 8) / 25;
  const int g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
  const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
  return std::to_string(day) + "." + std::to_string(month);
}
std::string referenceOrthodox(int y) {
  // Traced for 2024: a=0, b=1, c=10, d=25, e=6, and 25+6+114=145 gives Julian month 4, day 22.
  const int a = y % 4, b = y % 7, c = y % 19, d = (19 * c + 15) % 30;
  const int e = (2 * a + 4 * b - d + 34) % 7;
  const int month = (d + e + 114) / 31, day = (d + e + 114) % 31 + 1;
  // Julian (day, month) + 13 days.
  int dd = day + 13, mm = month;
  // A Julian Easter falls only in March or April, so only those month lengths are needed.
  const int len = mm == 3 ? 31 : mm == 4 ? 30 : 31;
  // One carry is enough, since day+13 is at most 44 and never spans two months; 22+13=35 in April
  // becomes 5 in May.
  if (dd > len) dd -= len, ++mm;
  return std::to_string(dd) + "." + std::to_string(mm);
}

TEST(CalendarEaster, KnownYears) {
  struct Case {
    int year;
    const char* orthodox;
    const char* catholic;
  };
  for (const Case& c : {Case{2010, "4.4", "4.4"}, Case{2024, "5.5", "31.3"},
                        Case{2025, "20.4", "20.4"}, Case{2026, "12.4", "5.4"}}) {
    EXPECT_EQ(dayMonth(orthodoxEaster(c.year), c.year), c.orthodox) << c.year;
    EXPECT_EQ(dayMonth(catholicEaster(c.year), c.year), c.catholic) << c.year;
  }
}

TEST(CalendarEaster, AgreesWithAnIndependentComputationFrom1900To2099) {
  // The Julian calendar is 13 days behind throughout this span, so the fixed shift in
  // referenceOrthodox holds for every year tested.
  for (int y = 1900; y <= 2099; ++y) {
    EXPECT_EQ(dayMonth(catholicEaster(y), y), referenceCatholic(y)) << y;
    EXPECT_EQ(dayMonth(orthodoxEaster(y), y), referenceOrthodox(y)) << y;
  }
}

TEST(CalendarDayOfYear, MonthsAndLeapFebruary) {
  struct Case {
    int n, leap, day, month;
  };
  // Day 0, and day 366 of a common year, come back as 0.0, which stands for no date.
  for (const Case& c : {Case{1, 0, 1, 1}, Case{31, 0, 31, 1}, Case{59, 0, 28, 2}, Case{60, 0, 1, 3},
                        Case{60, 1, 29, 2}, Case{61, 1, 1, 3}, Case{365, 0, 31, 12},
                        Case{366, 1, 31, 12}, Case{366, 0, 0, 0}, Case{0, 0, 0, 0}}) {
    const auto [d, m] = DayOfYearToDate(c.n, c.leap);
    EXPECT_EQ(d, c.day) << c.n << " leap " << c.leap;
    EXPECT_EQ(m, c.month) << c.n << " leap " << c.leap;
  }
}

TEST(CalendarDates, ParseAndWeekday) {
  EXPECT_EQ(parseIsoDate("2024-02-29"), (Date{2024, 2, 29}));
  // Parsing needs four-digit, two-digit and two-digit fields with dashes, a day that exists in its
  // month under the Gregorian leap rule (1900 is not leap), a year above zero and nothing after
  // the day.
  for (const char* bad : {"2025-02-29", "1900-02-29", "2025-13-01", "2025-04-31", "2025-1-01",
                          "0000-01-01", "2025/01/01", "abcd-ef-gh", "2025-01-01x", ""})
    EXPECT_FALSE(parseIsoDate(bad)) << bad;
  // Weekdays are numbered 1 to 7 from Sunday, so Wednesday is 4 and Thursday is 5.
  EXPECT_EQ(weekday({2025, 4, 20}), 1);  // a Sunday
  EXPECT_EQ(weekday({2025, 5, 29}), 5);  // a Thursday
  EXPECT_EQ(weekday({2000, 3, 1}), 4);   // a Wednesday
}

TEST(CalendarResolve, WeekdayRows) {
  struct Case {
    const char* form;
    Date today;
    const char* expected;
  };
  // A weekday form reads "****", an ordinal or "l" for the last, a weekday in weekday()'s
  // numbering and a two-digit month. It gives the date as "DD.MM.0000" only when today matches,
  // and "00.00.0000" otherwise. The last weekday is looked for among the month's final seven days.
  // Easter forms add signed days to the Orthodox ("p") or Catholic ("k") Easter of today's year;
  // any other letter resolves to zeros.
  for (const Case& c : {
           Case{"****3.2.01", {2025, 1, 20}, "20.01.0000"},  // third Monday of January
           Case{"****3.2.01", {2025, 1, 13}, "00.00.0000"},  // the second one
           Case{"****3.2.01", {2025, 2, 17}, "00.00.0000"},  // another month
           Case{"****4.5.11", {2025, 11, 27}, "27.11.0000"},
           Case{"****4.5.11", {2025, 11, 20}, "00.00.0000"},
           Case{"****4.5.11", {2025, 11, 28}, "00.00.0000"},  // a Friday
           Case{"****l.2.05", {2025, 5, 26}, "26.05.0000"},   // last Monday of May
           Case{"****l.2.05", {2025, 5, 19}, "00.00.0000"},
           Case{"****l.1.02", {2024, 2, 25}, "25.02.0000"},  // last Sunday of a leap February
           Case{"****l.5.02", {2024, 2, 22}, "00.00.0000"},  // the 22nd is not among 23..29
           Case{"****l.7.02", {2025, 2, 22}, "22.02.0000"},  // but is among 22..28
           Case{"****l.2.06", {2025, 6, 30}, "30.06.0000"},
           Case{"pasha.p-07", {2025, 1, 1}, "13.04.0000"},
           Case{"pasha.p+39", {2025, 1, 1}, "29.05.0000"},
           Case{"pasha.p+49", {2025, 1, 1}, "08.06.0000"},
           Case{"pasha.k000", {2024, 6, 1}, "31.03.0000"},
           Case{"pasha.k+01", {2024, 6, 1}, "01.04.0000"},
           Case{"pasha.x000", {2024, 6, 1}, "00.00.0000"},
           Case{"****x.2.01", {2025, 1, 20}, "00.00.0000"},
       })
    EXPECT_EQ(resolveDate(c.form, c.today), c.expected)
        << c.form << " " << c.today.year << "-" << c.today.month << "-" << c.today.day;
}

// The pack's picture names, from the asset list the pack is generated from.
std::set<std::string> packPictures() {
  // Without the variable the set stays empty, and the table test stops at its assertion with a
  // clear message.
  const char* dir = std::getenv("VANTORN_SOURCE_DIR");
  std::set<std::string> names;
  if (!dir) return names;
  std::ifstream in(std::string(dir) + "/assets/calendar.txt");
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') names.insert(line.substr(0, line.find('|')));
  return names;
}

TEST(CalendarTable, EveryRowIsWellFormedAndHasItsPicture) {
  // The three-letter groups a row may belong to.
  const std::set<std::string> groups = {"ALL", "RUS", "RU-", "USA", "FRA",
                                        "ISP", "DEU", "ENG", "PRA", "KAT"};
  const std::set<std::string> pictures = packPictures();
  ASSERT_FALSE(pictures.empty()) << "assets/calendar.txt not found";
  // Row numbers run from 1 to kCalendarRows; anything outside gives an empty entry.
  EXPECT_TRUE(CalendarEntry(0).empty());
  EXPECT_TRUE(CalendarEntry(kCalendarRows + 1).empty());
  for (int i = 1; i <= kCalendarRows; ++i) {
    const std::string row(CalendarEntry(i));
    // Fixed layout: a 10-character date form, "#", the group, "#", a 9-character picture name,
    // "#", then the texts from index 25.
    ASSERT_GT(row.size(), 25u) << i;
    EXPECT_EQ(row[10], '#') << row;
    EXPECT_EQ(row[14], '#') << row;
    EXPECT_EQ(row[24], '#') << row;
    EXPECT_TRUE(groups.count(row.substr(11, 3))) << row;
    EXPECT_TRUE(pictures.count(row.substr(15, 9))) << row;
    // A date form that resolves (or a fixed day) for some day of 2025.
    const std::string form = row.substr(0, 10);
    // A form starting with a day digit is a fixed date. It is checked in 2024, so that 29 February
    // counts as real.
    if (form[0] >= '0' && form[0] <= '3') {
      EXPECT_TRUE(parseIsoDate("2024-" + form.substr(3, 2) + "-" + form.substr(0, 2))) << row;
    } else if (form.rfind("pasha.", 0) == 0) {
      EXPECT_NE(resolveDate(form, {2025, 1, 1}), "00.00.0000") << row;
    }
    const auto x = parseRow(row);
    ASSERT_TRUE(x) << row;
    for (const std::string& text : x->Str) {
      EXPECT_FALSE(text.empty()) << row;
      EXPECT_EQ(text.find('\''), std::string::npos) << row;  // apostrophes are written "`"
    }
    // Exactly ten texts, each ended by "#", then the note.
    EXPECT_EQ(std::count(row.begin() + 25, row.end(), '#'), 10) << row;
  }
}

TEST(CalendarTable, ParseTakesRussianFirstThenEnglish) {
  // Str is ordered English at 0, Russian at 1, German at 2 and Korean at 9, as the first row
  // shows.
  const auto x = parseRow(CalendarEntry(1));
  ASSERT_TRUE(x);
  EXPECT_EQ(x->Year, "0000");
  EXPECT_EQ(x->Who, "ALL");
  EXPECT_EQ(x->Res, "R_NEWYEAR");
  EXPECT_EQ(x->Str[0], "New Year");
  EXPECT_EQ(x->Str[1], "Новый год");
  EXPECT_EQ(x->Str[2], "Neues Jahr");
  EXPECT_EQ(x->Str[9], "새해");
  // A row cut off after its group is refused.
  EXPECT_FALSE(parseRow("01.01.0000#ALL#"));
}

// The pictures after the date: name and English hint, "|" between pictures.
std::string turning(const Date& d, Language language = Language::English) {
  const CalendarDay day = calendarDay(d, language);
  std::string s;
  // pictures[0] is the zodiac picture, so only the year's animal and the day's rows are listed.
  for (std::size_t k = 1; k < day.pictures.size(); ++k) {
    if (k > 1) s += " | ";
    s += day.pictures[k].name + " " + day.pictures[k].hint;
  }
  return s;
}

TEST(CalendarDay, MovableAndFixedRowsOfAYear) {
  struct Case {
    Date date;
    const char* pictures;
  };
  // Picture 1 is always the year's animal, which changes on 1 January in these cases. The
  // programmer's day is day 256, so it falls on 12 September in a leap year (244+12) and on 13
  // September otherwise (243+13). Easter rows of both churches may share a day, and rows from
  // different groups follow each other.
  const std::vector<Case> cases = {
      {{2010, 4, 4},
       "R_VOSTIGR Year Of The Tiger | R_PASHA00 Easter (The Orthodox holiday) | "
       "R_PASHA00 Easter (Catholic feast)"},
      {{2026, 4, 12},
       "R_VOSHORS Year Of The Horse | R_RUSFLAG Day of cosmonautics (Russian "
       "Festival) | R_PASHA00 Easter (The Orthodox holiday)"},
      {{2024, 3, 31}, "R_VOSDRAG Year Of The Dragon | R_PASHA00 Easter (Catholic feast)"},
      {{2026, 4, 5},
       "R_VOSHORS Year Of The Horse | R_PRAKRES The entry into Jerusalem (The "
       "Orthodox holiday) | R_PASHA00 Easter (Catholic feast)"},
      {{2025, 4, 20},
       "R_VOSSNAK Year Of The Snake | R_PASHA00 Easter (The Orthodox holiday) | "
       "R_PASHA00 Easter (Catholic feast)"},
      {{2025, 4, 13},
       "R_VOSSNAK Year Of The Snake | R_PRAKRES The entry into Jerusalem (The "
       "Orthodox holiday)"},
      {{2025, 5, 29},
       "R_VOSSNAK Year Of The Snake | R_RUSFLAG Chemist`s day (Russian Festival) "
       "| R_PRAKRES Ascension Of Our Lord (The Orthodox holiday)"},
      {{2025, 6, 8},
       "R_VOSSNAK Year Of The Snake | R_PRAKRES Trinity Sunday (The Orthodox "
       "holiday)"},
      {{2024, 9, 12}, "R_VOSDRAG Year Of The Dragon | R_ALLPROG Programmer`s day"},
      {{2024, 9, 13}, "R_VOSDRAG Year Of The Dragon"},
      {{2025, 9, 13}, "R_VOSSNAK Year Of The Snake | R_ALLPROG Programmer`s day"},
      {{2025, 9, 12}, "R_VOSSNAK Year Of The Snake"},
      {{2025, 1, 20},
       "R_VOSSNAK Year Of The Snake | R_USAFLAG Inauguration day (Holiday United "
       "States) | R_USAFLAG National memorial day of a civil-rights leader (Holiday United "
       "States)"},
      {{2025, 11, 27},
       "R_VOSSNAK Year Of The Snake | R_USABLAG Thanksgiving (Holiday United "
       "States)"},
      {{2025, 11, 20}, "R_VOSSNAK Year Of The Snake"},
      {{2025, 11, 28}, "R_VOSSNAK Year Of The Snake"},
      {{2025, 6, 22}, "R_VOSSNAK Year Of The Snake | R_RUSORDN Day of remembrance and mourning"},
      {{2025, 1, 1}, "R_VOSSNAK Year Of The Snake | R_NEWYEAR New Year"},
      {{2024, 12, 31}, "R_VOSDRAG Year Of The Dragon"},
      {{2018, 4, 1},
       "R_VOSDOG0 Year Of The Dog | R_1April0 April Fool`s day | R_PRAKRES The "
       "entry into Jerusalem (The Orthodox holiday) | R_PASHA00 Easter (Catholic "
       "feast)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(turning(c.date), c.pictures)
        << c.date.year << "-" << c.date.month << "-" << c.date.day;
}

TEST(CalendarDay, AnniversaryHints) {
  // With a year in the row, the hint adds the age counted from that year, 80 here, ahead of the
  // group's label, in the chosen language.
  EXPECT_EQ(turning({2025, 5, 9}),
            "R_VOSSNAK Year Of The Snake | R_RUSORDN Victory day in Great "
            "Patriotic war (80-th anniversary, Russian Festival)");
  EXPECT_EQ(turning({2025, 5, 9}, Language::Russian),
            "R_VOSSNAK Год Змеи | R_RUSORDN День Победы в Великой Отечественной войне "
            "(80-я годовщина, Российский праздник)");
  EXPECT_EQ(turning({2025, 5, 9}, Language::Japanese),
            "R_VOSSNAK 巳年（へび年） | R_RUSORDN 大祖国戦争戦勝記念日 (80周年, ロシアの祝日)");
  // An anniversary without a category (a group without a label).
  TInfoX x;
  x.Year = "1941";
  x.Who = "RU-";
  x.Str[0] = "Day";
  EXPECT_EQ(rowHint(x, 2025, Language::English), "Day (84-th anniversary)");
}

TEST(CalendarDay, DatePicture) {
  struct Case {
    Date date;
    Language language;
    const char* zodiac;
    const char* sign;
    bool sunday;
    const char* month;
    int monthSize;
  };
  // The zodiac picture changes on the sign's first day, such as Aries from 21 March, with R_01 for
  // Aries up to R_12 for Pisces. The Russian month name is in the genitive form.
  for (const Case& c : {
           Case{{2025, 3, 20}, Language::English, "R_12", "Pisces", false, "March", 8},
           Case{{2025, 3, 21}, Language::English, "R_01", "Aries", false, "March", 8},
           Case{{2025, 6, 21}, Language::English, "R_03", "Gemini", false, "June", 8},
           Case{{2025, 6, 22}, Language::English, "R_04", "Cancer", true, "June", 8},
           Case{{2025, 1, 20}, Language::English, "R_10", "Capricorn", false, "January", 8},
           Case{{2025, 1, 21}, Language::English, "R_11", "Aquarius", false, "January", 8},
           Case{{2024, 12, 22}, Language::English, "R_10", "Capricorn", true, "December", 8},
           Case{{2025, 9, 21}, Language::English, "R_06", "Virgo", true, "September", 7},
           Case{{2025, 9, 24}, Language::Russian, "R_07", "Весы", false, "Сентября", 8},
       }) {
    const CalendarDay day = calendarDay(c.date, c.language);
    ASSERT_GE(day.count(), 2);
    EXPECT_EQ(day.pictures[0].name, c.zodiac);
    EXPECT_EQ(day.pictures[0].hint, c.sign);
    EXPECT_EQ(day.sunday, c.sunday) << c.date.day << "." << c.date.month;
    EXPECT_EQ(day.monthName, c.month);
    EXPECT_EQ(day.monthSize, c.monthSize) << c.month;
    EXPECT_EQ(day.dayNumber, std::to_string(c.date.day));
  }
  // An optional third argument changes monthSize, from 7 to 9 for September here.
  EXPECT_EQ(calendarDay({2025, 9, 1}, Language::English, 10).monthSize, 9);
}

TEST(CalendarDay, WithoutRowsShowsDateAndYearOnly) {
  const CalendarDay day = calendarDay({2025, 3, 21}, Language::English);
  // A day with no rows still shows two pictures, the date and the year's animal.
  EXPECT_EQ(day.count(), 2);
  EXPECT_EQ(day.pictures[1].name, "R_VOSSNAK");
}

TEST(CalendarDay, EveryDayOfTwoYearsFitsTheWindowsPictures) {
  // No day of 2024 or 2025 brings more than three rows.
  for (int year : {2024, 2025}) {
    int rows = 0;
    for (int month = 1; month <= 12; ++month)
      for (int d = 1; d <= daysInMonth(year, month); ++d) {
        const auto today = todaysRows({year, month, d});
        // At most three rows a day may be shown.
        EXPECT_LE(today.size(), 3u);
        rows += static_cast<int>(today.size());
      }
    // Every row falls once a year, the programmer's day included (the weekday rows too).
    EXPECT_EQ(rows, kCalendarRows) << year;
  }
}

}  // namespace
}  // namespace vantorn::calendar
