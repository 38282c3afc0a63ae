/*
 * Resolves the movable dates of the calendar table against today's date, and turns today's rows
 * into the pictures and hints of a calendar day. resolvedTable rewrites each row's 10-character
 * date head: Easter-relative and weekday-rule dates go through resolveDate, and the programmer's
 * day gets a fixed date. todaysRows keeps the rows whose day and month match today and parses
 * them. calendarDay puts the zodiac and Chinese-year pictures first, then adds row pictures up to
 * its cap.
 */
#include "calendar/calendar.h"

#include <cstdio>

namespace vantorn::calendar {
namespace {

// Character positions of a row, counted from 1 as in the table's description.
constexpr std::size_t kHeadLength = 25;  // date, group, picture and their separators
// Positions are 1-based and inclusive: field(row, 12, 14) is the three characters at indexes
// 11..13.
std::string_view field(std::string_view row, std::size_t from, std::size_t to) {
  return row.substr(from - 1, to - from + 1);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Days since 1970-01-01 of a proleptic Gregorian date.
long long daysFromCivil(int y, int m, int d) {
  // Shifts the year so that it starts in March, which puts the leap day last. For 1970-01-01: y
  // becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 - 719468 gives 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::string twoDigits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// For example, day 7 and month 1 give "07.01.0000".
std::string dateHead(int day, int month) {
  return twoDigits(day) + "." + twoDigits(month) + ".0000";
}

std::string utf8Number(long long n) { return std::to_string(n); }

}  // namespace

// A date that is not exactly 10 characters, or that matches no form below, gives "00.00.0000",
// which matches no day in todaysRows. "pasha.p-07" means Orthodox Easter minus 7 days; a '0' at
// index 7 means no offset. In 2024 Orthodox Easter is day 126, so the result is 119, which is
// "28.04.0000".
std::string resolveDate(std::string_view date, const Date& today) {
  if (date.size() != 10) return "00.00.0000";
  const int leap = isLeapYear(today.year) ? 1 : 0;
  const std::string none = "00.00.0000";
  if (date.substr(0, 6) == "pasha.") {
    const char church = date[6];
    if (church != 'p' && church != 'k') return none;
    int dayOfYear = church == 'p' ? orthodoxEaster(today.year) : catholicEaster(today.year);
    if (date[7] != '0') {
      if ((date[7] != '+' && date[7] != '-') || !isDigit(date[8]) || !isDigit(date[9])) return none;
      const int offset = (date[8] - '0') * 10 + (date[9] - '0');
      dayOfYear += date[7] == '-' ? -offset : offset;
    }
    const auto [day, month] = DayOfYearToDate(dayOfYear, leap);
    return day == 0 ? none : dateHead(day, month);
  }
  if (date.substr(0, 4) == "****") {
    // "****W.D.MM" or "****l.D.MM".
    if (!isDigit(date[6]) || !isDigit(date[8]) || !isDigit(date[9])) return none;
    const int dow = date[6] - '0';
    const int month = (date[8] - '0') * 10 + (date[9] - '0');
    if (month != today.month || weekday(today) != dow) return none;
    if (date[4] == 'l') {
      // One of the last seven days of the month.
      if (today.day <= daysInMonth(today.year, today.month) - 7) return none;
    } else {
      // Days 1..7 are week 1, days 8..14 week 2, and so on.
      if (!isDigit(date[4]) || (today.day - 1) / 7 + 1 != date[4] - '0') return none;
    }
    return dateHead(today.day, today.month);
  }
  return none;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// An out-of-range month gives 0, which also makes validDate reject any month outside 1..12.
int daysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return kDays[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
}

bool validDate(const Date& d) {
  return d.year >= 1 && d.year <= 9999 && d.day >= 1 && d.day <= daysInMonth(d.year, d.month);
}

// Returns 1 for Sunday up to 7 for Saturday. Adding 7 before the second modulo keeps days before
// 1970 non-negative. 1970-01-04 gives (3 + 4) % 7 = 0, which maps to 1, a Sunday.
int weekday(const Date& d) {
  const long long days = daysFromCivil(d.year, d.month, d.day);
  return static_cast<int>(((days + 4) % 7 + 7) % 7) + 1;  // 1970-01-01 was a Thursday (5)
}

// Accepts only "YYYY-MM-DD". A non-digit makes its part -1, which validDate rejects, and
// "2023-02-29" fails because 2023 is not a leap year.
std::optional<Date> parseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&](std::size_t from, std::size_t n) {
    int v = 0;
    for (std::size_t i = from; i < from + n; ++i) {
      if (!isDigit(text[i])) return -1;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  const Date d{number(0, 4), number(5, 2), number(8, 2)};
  if (!validDate(d)) return std::nullopt;
  return d;
}

// Day 60 gives {29, 2} when leap is 1 and {1, 3} when leap is 0. A day outside 1..365+leap gives
// {0, 0}.
std::pair<int, int> DayOfYearToDate(int n, int leap) {
  if (n < 1 || n > 365 + leap) return {0, 0};
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) {
    const int len = kDays[m - 1] + (m == 2 ? leap : 0);
    if (n <= len) return {n, m};
    n -= len;
  }
  return {0, 0};
}

// For 2024: a = 10, b = 0, c = 1, d = 25, e = 6, giving 126, which is 5 May in a leap year.
int orthodoxEaster(int year) {
  const int leap = isLeapYear(year) ? 1 : 0;
  const int a = year % 19, b = year % 4, c = year % 7;
  const int d = (19 * a + 15) % 30;
  const int e = (2 * b + 4 * c + 6 * d + 6) % 7;
  // The Julian date 22 + d + e March is day 81 + leap + d + e; 13 days move it to the
  // Gregorian calendar (valid from 1900 to 2099).
  return 94 + leap + d + e;
}

// Returns a day of the year. For 2024: g = 11, c = 21, x = 3, z = 1, d = 2517, the epact is 19, n
// goes from 25 to 31, and the result is day 91, which is 31 March.
int catholicEaster(int year) {
  const int leap = isLeapYear(year) ? 1 : 0;
  const int g = year % 19 + 1;  // golden number
  const int c = year / 100 + 1;
  const int x = 3 * c / 4 - 12;
  const int z = (8 * c + 5) / 25 - 5;
  const int d = 5 * year / 4 - x - 10;
  int e = ((11 * g + 20 + z - x) % 30 + 30) % 30;  // epact
  if (e == 24 || (e == 25 && g > 11)) ++e;
  int n = 44 - e;
  if (n < 21) n += 30;
  n = n + 7 - (d + n) % 7;
  return 59 + leap + n;  // N March (N > 31: N - 31 April)
}

// Rows starting with a digit 0..3 carry a fixed date and are kept as they are; any other row of
// full head length has its date resolved. The programmer's day row is then always set: day 256 is
// 12 September in a leap year and 13 September otherwise.
std::vector<std::string> resolvedTable(const Date& today) {
  std::vector<std::string> rows;
  rows.reserve(kCalendarRows);
  for (int i = 1; i <= kCalendarRows; ++i) {
    std::string row(CalendarEntry(i));
    if (row.size() >= kHeadLength && !(row[0] >= '0' && row[0] <= '3'))
      row.replace(0, 10, resolveDate(field(row, 1, 10), today));
    // The programmer's day is the 256th day of the year.
    constexpr std::string_view kProgrammersDay = "День программиста#";
    if (row.size() > kHeadLength &&
        row.compare(kHeadLength, kProgrammersDay.size(), kProgrammersDay) == 0)
      row.replace(0, 10, isLeapYear(today.year) ? "12.09.0000" : "13.09.0000");
    rows.push_back(std::move(row));
  }
  return rows;
}

// Rows shorter than the head give nothing. The '#'-separated texts after position 25 are filled in
// order until no further '#' is found, and the last text runs to the end of the row.
std::optional<TInfoX> parseRow(std::string_view row) {
  if (row.size() < kHeadLength) return std::nullopt;
  TInfoX x;
  x.Year = field(row, 7, 10);
  x.Who = field(row, 12, 14);
  x.Res = field(row, 16, 24);
  // Text 1 is Russian (language 1), text 2 English (language 0), texts 3..10 languages 2..9.
  std::size_t pos = kHeadLength;
  for (int k = 0; k < words::kLanguageCount; ++k) {
    const std::size_t hash = row.find('#', pos);
    const std::size_t end = hash == std::string_view::npos ? row.size() : hash;
    const int language = k == 0 ? 1 : k == 1 ? 0 : k;
    x.Str[static_cast<std::size_t>(language)] = row.substr(pos, end - pos);
    if (hash == std::string_view::npos) break;
    pos = hash + 1;
  }
  return x;
}

// Each resolved head is compared with today's day and month as two-digit strings; the year part is
// not compared.
std::vector<TInfoX> todaysRows(const Date& today) {
  std::vector<TInfoX> out;
  const std::string day = twoDigits(today.day), month = twoDigits(today.month);
  for (const std::string& row : resolvedTable(today)) {
    if (row.size() < kHeadLength) continue;
    if (field(row, 1, 2) != day || field(row, 4, 5) != month) continue;
    if (auto x = parseRow(row)) out.push_back(std::move(*x));
  }
  return out;
}

// An anniversary is added only when Year is four digits and not "0000": Year "1961" in 2024 gives
// "63" plus the language's suffix. The anniversary and the category, when present, are added in
// one pair of parentheses.
std::string rowHint(const TInfoX& row, int currentYear, words::Language language) {
  std::string hint = row.Str[static_cast<std::size_t>(language)];
  std::string anniversary;
  if (row.Year != "0000") {
    int year = 0;
    bool digits = row.Year.size() == 4;
    for (char c : row.Year) {
      digits = digits && isDigit(c);
      year = year * 10 + (c - '0');
    }
    if (digits)
      anniversary =
          utf8Number(currentYear - year) + std::string(words::anniversarySuffix(language));
  }
  const std::string category(words::categoryLabel(row.Who, language));
  if (!anniversary.empty() && !category.empty())
    hint += " (" + anniversary + ", " + category + ")";
  else if (!anniversary.empty())
    hint += " (" + anniversary + ")";
  else if (!category.empty())
    hint += " (" + category + ")";
  return hint;
}

// Picks the latest sign start on or before today, comparing month * 100 + day. 21 March (321)
// gives 1. 15 January (115) comes before every start, so it keeps the default 10. 25 December
// (1225) reaches the start at 1222, which also gives 10.
int zodiacSignOf(int day, int month) {
  // The first day of each sign, from Aries; Capricorn runs over the turn of the year.
  static constexpr int kStart[12][2] = {{3, 21}, {4, 21},  {5, 21},  {6, 22},  {7, 23}, {8, 24},
                                        {9, 24}, {10, 24}, {11, 23}, {12, 22}, {1, 21}, {2, 21}};
  const int key = month * 100 + day;
  int best = 10, bestKey = -1;  // before 21 January: Capricorn
  for (int s = 0; s < 12; ++s) {
    const int k = kStart[s][0] * 100 + kStart[s][1];
    if (k <= key && k > bestKey) {
      bestKey = k;
      best = s + 1;
    }
  }
  return best;
}

// Sign 3 gives "R_03".
std::string zodiacPicture(int sign) { return "R_" + twoDigits(sign); }

// The remainder is kept non-negative for years before zero; 2024 gives index 8.
std::string chineseYearPicture(int year) {
  static constexpr const char* kAnimals[12] = {"R_VOSMONK", "R_VOSPETU", "R_VOSDOG0", "R_VOSPIG0",
                                               "R_VOSKRIS", "R_VOSBULL", "R_VOSTIGR", "R_VOSRABB",
                                               "R_VOSDRAG", "R_VOSSNAK", "R_VOSHORS", "R_VOSKOZA"};
  return kAnimals[((year % 12) + 12) % 12];
}

// Counts UTF-8 characters by skipping continuation bytes. A month name longer than 8 characters,
// such as "September", gets one size smaller.
int monthTypeSize(std::string_view monthName, int size) {
  std::size_t characters = 0;
  for (char c : monthName)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  return characters > 8 ? size - 1 : size;
}

// A monthSize of 0 or less falls back to kMonthSize. The zodiac and Chinese-year pictures always
// come first. Today's rows add pictures only until count() reaches 2 + kMaxRowPictures.
CalendarDay calendarDay(const Date& today, words::Language language, int monthSize) {
  CalendarDay day;
  day.date = today;
  day.sunday = weekday(today) == 1;
  day.dayNumber = std::to_string(today.day);
  day.monthName = std::string(words::monthName(today.month, language));
  day.monthSize = monthTypeSize(day.monthName, monthSize > 0 ? monthSize : kMonthSize);
  const int sign = zodiacSignOf(today.day, today.month);
  day.pictures.push_back({zodiacPicture(sign), std::string(words::zodiacSign(sign, language))});
  day.pictures.push_back(
      {chineseYearPicture(today.year), std::string(words::chineseYear(today.year, language))});
  for (const TInfoX& row : todaysRows(today)) {
    if (day.count() >= 2 + kMaxRowPictures) break;
    day.pictures.push_back({row.Res, rowHint(row, today.year, language)});
  }
  return day;
}

}  // namespace vantorn::calendar
