// vantorn-calendar: the holiday calendar of a day, without a window. Prints the pictures
// of the day in the order they turn, one line each: number, TAB, picture name, TAB, hint
// (UTF-8). Line 1 is the date picture (named by its zodiac picture), line 2 the Chinese
// year, lines 3 onwards the day's rows.
#include <chrono>
#include <ctime>
#include <iostream>
#include <string>
#include <string_view>

#include "calendar/calendar.h"

namespace {

constexpr const char* kUsage = "usage: vantorn-calendar [--date YYYY-MM-DD] [--lang N]\n";

int usage(const std::string& why) {
  std::cerr << "vantorn-calendar: " << why << "\n" << kUsage;
  return 2;
}

vantorn::calendar::Date localToday() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vantorn;
  calendar::Date date = localToday();
  int language = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if ((a == "--date" || a == "--lang") && i + 1 >= argc)
      return usage(std::string(a) + " needs a value");
    if (a == "--date") {
      const std::string_view v = argv[++i];
      const auto d = calendar::parseIsoDate(v);
      if (!d) return usage("no such date: " + std::string(v));
      date = *d;
    } else if (a == "--lang") {
      const std::string v = argv[++i];
      if (v.size() != 1 || v[0] < '0' || v[0] > '9')
        return usage("--lang needs a language index 0..9: " + v);
      language = v[0] - '0';
    } else {
      return usage("unknown option: " + std::string(a));
    }
  }
  const calendar::CalendarDay day = calendar::calendarDay(date, words::languageFromIndex(language));
  std::string out;
  for (int k = 0; k < day.count(); ++k) {
    const auto& p = day.pictures[static_cast<std::size_t>(k)];
    out += std::to_string(k + 1) + "\t" + p.name + "\t" + p.hint + "\n";
  }
  std::cout << out << std::flush;
  return std::cout ? 0 : 1;
}
