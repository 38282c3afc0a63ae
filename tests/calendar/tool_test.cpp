// vantorn-calendar as a user runs it: the day's pictures, one line each, and its refusals.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/run_command.h"

namespace {

using ToolRun = vantorn::test_support::CommandResult;

// Appends the arguments to the tool path and sends stderr to /dev/null, so `output` holds stdout
// alone. An empty `args` runs the tool with no options at all.
ToolRun run(const std::string& args) {
  return vantorn::test_support::runCommand(std::string(VANTORN_CALENDAR_TOOL) + " " + args +
                                           " 2>/dev/null");
}

// Each line is the turning index, a tab, the picture's resource name, a tab and its hint. The
// zodiac sign comes first, the Chinese year second, then the day's own rows.
TEST(CalendarTool, PrintsTheDaysPicturesInTurningOrder) {
  const ToolRun r = run("--date 2025-01-20");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(
      r.output,
      "1\tR_10\tCapricorn\n"
      "2\tR_VOSSNAK\tYear Of The Snake\n"
      "3\tR_USAFLAG\tInauguration day (Holiday United States)\n"
      "4\tR_USAFLAG\tNational memorial day of a civil-rights leader (Holiday United States)\n");
  // `--lang 1` switches both the sign and the row texts to Russian.
  const ToolRun ru = run("--lang 1 --date 2025-05-09");
  EXPECT_EQ(ru.status, 0);
  EXPECT_EQ(ru.output,
            "1\tR_02\tТелец\n"
            "2\tR_VOSSNAK\tГод Змеи\n"
            "3\tR_RUSORDN\tДень Победы в Великой Отечественной войне (80-я годовщина, "
            "Российский праздник)\n");
}

TEST(CalendarTool, TodayWithoutADate) {
  const ToolRun r = run("");
  EXPECT_EQ(r.status, 0);
  // Today is not fixed, so only the shape is checked. `rfind(..., 0) == 0` is a prefix test for
  // the first line, and a second line must name an R_VOS picture.
  EXPECT_EQ(r.output.rfind("1\tR_", 0), 0u) << r.output;
  EXPECT_NE(r.output.find("\n2\tR_VOS"), std::string::npos) << r.output;
}

TEST(CalendarTool, RefusesBadDatesAndOptions) {
  // Covers February 29 in a non-leap year, month 13, text that is not a date, options missing
  // their value, a language out of range or not a number, an unknown option and a stray argument.
  for (const char* args : {"--date 2025-02-29", "--date 2025-13-01", "--date tomorrow", "--date",
                           "--lang 10", "--lang x", "--lang", "--colour red", "extra"}) {
    const ToolRun r = run(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_TRUE(r.output.empty()) << args;
  }
}

}  // namespace
