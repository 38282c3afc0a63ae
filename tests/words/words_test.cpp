/*
 * Tests the generated word table and the generator that builds it. The table tests walk every
 * entry in all ten languages and check the line-break form, line counts, fixed wordings and the
 * lookup helpers for months, zodiac signs, Chinese years and calendar categories. The generator
 * test writes small tab-separated tables into a temporary directory and runs the generator as a
 * child process through the shell. For each broken row it expects exit status 1 and a diagnostic
 * naming the entry, and for a valid table it expects status 0 and a header file.
 */
#include "support/temp_dir.h"
#include "words/text.h"

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace vantorn::words {
namespace {

// Lists the languages in enum order, so suffixes[static_cast<int>(l)] further down pairs each
// language with its own expected suffix.
constexpr std::array<Language, kLanguageCount> kAll = {
    Language::English, Language::Russian, Language::German, Language::French,   Language::Spanish,
    Language::Chinese, Language::Italian, Language::Czech,  Language::Japanese, Language::Korean};

// Assumes entries are numbered contiguously from 0 to kEntryCount - 1, so a plain index loop
// reaches every entry.
Entry entryAt(std::size_t i) { return static_cast<Entry>(i); }

TEST(WordsTable, EveryEntryHasTenTextsWithWellFormedLineBreaks) {
  for (std::size_t i = 0; i < kEntryCount; ++i) {
    for (Language l : kAll) {
      std::string_view t = text(entryAt(i), l);
      ASSERT_FALSE(t.empty()) << entryName(entryAt(i));
      // A line break is line feed then carriage return, never the other way round.
      for (std::size_t p = 0; p < t.size(); ++p) {
        if (t[p] == '\n') {
          // A line feed at the very end of a text fails here, because p + 1 must still be inside
          // the string.
          EXPECT_TRUE(p + 1 < t.size() && t[p + 1] == '\r') << entryName(entryAt(i));
        }
        if (t[p] == '\r') {
          // With the check above, this accepts only the pair "\n\r": a lone '\r', or "\r\n", fails
          // at least one of the two checks.
          EXPECT_TRUE(p > 0 && t[p - 1] == '\n') << entryName(entryAt(i));
        }
      }
    }
  }
}

// Counting '\n' is enough because the previous test ensures each one starts a "\n\r" pair, so
// every translation must break into as many lines as the English text.
TEST(WordsTable, LineBreakCountAgreesAcrossLanguages) {
  for (std::size_t i = 0; i < kEntryCount; ++i) {
    auto breaks = [&](Language l) {
      std::string_view t = text(entryAt(i), l);
      return std::count(t.begin(), t.end(), '\n');
    };
    for (Language l : kAll)
      EXPECT_EQ(breaks(l), breaks(Language::English)) << entryName(entryAt(i));
  }
}

TEST(WordsTable, LookupByLanguage) {
  EXPECT_EQ(text(Entry::ErrorOfDiskWriting, Language::English), "Error of disk writing!");
  EXPECT_EQ(text(Entry::ErrorOfDiskWriting, Language::Russian), "Ошибка записи на диск!");
  EXPECT_EQ(entryName(Entry::ErrorOfDiskWriting), "ErrorOfDiskWriting");
  // Languages are indexed 0..9 in kAll order. Indices outside that range, such as 10 or -1, fall
  // back to English.
  EXPECT_EQ(languageFromIndex(1), Language::Russian);
  EXPECT_EQ(languageFromIndex(9), Language::Korean);
  EXPECT_EQ(languageFromIndex(10), Language::English);
  EXPECT_EQ(languageFromIndex(-1), Language::English);
  // A language value outside the enum also yields the English text.
  EXPECT_EQ(text(Entry::TheIncorrectFile, static_cast<Language>(15)), "The incorrect file");
}

TEST(WordsTable, MonthsTitlesAndCalendarLabels) {
  EXPECT_EQ(monthName(1, Language::English), "January");
  EXPECT_EQ(monthName(9, Language::English), "September");
  EXPECT_EQ(monthName(5, Language::Russian), "Мая");
  EXPECT_EQ(monthName(12, Language::Russian), "Декабря");
  // Month numbers outside 1..12 give an empty string rather than failing.
  EXPECT_EQ(monthName(0, Language::English), "");
  EXPECT_EQ(monthName(13, Language::English), "");
  for (Language l : kAll) {
    std::set<std::string_view> months;
    for (int m = 1; m <= 12; ++m) months.insert(monthName(m, l));
    // The set collapses duplicates, so a size of 12 means no two months share a name within one
    // language.
    EXPECT_EQ(months.size(), 12u);
    EXPECT_EQ(title(l), "Vantorn");
    EXPECT_EQ(titleUpper(l), "VANTORN");
  }
  EXPECT_EQ(categoryLabel("RUS", Language::English), "Russian Festival");
  EXPECT_EQ(categoryLabel("USA", Language::Russian), "Праздник США");
  EXPECT_EQ(categoryLabel("KAT", Language::English), "Catholic feast");
  // Only full known category codes have labels. "ALL", a partial code such as "RU-" and an unknown
  // code all give an empty string.
  EXPECT_EQ(categoryLabel("ALL", Language::English), "");
  EXPECT_EQ(categoryLabel("RU-", Language::English), "");
  EXPECT_EQ(categoryLabel("XYZ", Language::English), "");
  const char* suffixes[] = {"-th anniversary",
                            "-я годовщина",
                            ". Jahrestag",
                            "-e anniversaire",
                            " aniversario",
                            " 週年紀念日",
                            "° anniversario",
                            ". výročí",
                            "周年",
                            "주년"};
  for (Language l : kAll) EXPECT_EQ(anniversarySuffix(l), suffixes[static_cast<int>(l)]);
}

TEST(WordsTable, ZodiacAndChineseYear) {
  EXPECT_EQ(zodiacSign(1, Language::English), "Aries");
  EXPECT_EQ(zodiacSign(12, Language::Russian), "Рыбы");
  EXPECT_EQ(zodiacSign(0, Language::English), "");
  EXPECT_EQ(chineseYear(2024, Language::English), "Year Of The Dragon");
  EXPECT_EQ(chineseYear(2025, Language::English), "Year Of The Snake");
  EXPECT_EQ(chineseYear(2020, Language::Russian), "Год Крысы");
  EXPECT_EQ(chineseYear(2031, Language::English), "Year Of The Pig");
  EXPECT_EQ(chineseYear(-1, Language::English), "Year Of The Goat");  // -1 = 11 modulo 12
}

// Texts whose English and Russian wording is fixed.
TEST(WordsTable, FixedEnglishAndRussianTexts) {
  struct Case {
    Entry entry;
    const char* en;
    const char* ru;
  } cases[] = {
      {Entry::NewPlayer, "New Player", "Новый Игрок"},
      {Entry::TopTen, "Top Ten", "Чемпионы"},
      {Entry::EliteClub, "Elite Club", "Элитарный клуб"},
      {Entry::ExitToMenu, "Exit to menu", "Выход в меню"},
      {Entry::HasInterruptedGame, "has interrupted game!", "прервал игру!"},
      {Entry::PressOkForExit, "Press OK for exit to the main menu...",
       "Нажмите OK для выхода в главное меню..."},
      {Entry::LostConnectionWithServer, "Lost connection with the server!",
       "Пропала связь с сервером!"},
      {Entry::ExpectationOfGame, "Expectation of game...", "Ожидание игры..."},
      {Entry::SecondPlayerConnected, "The second player was connected...",
       "Подключился второй игрок..."},
      {Entry::NumberGames, "Number games:", "Количество конов:"},
      {Entry::ServerCreatesGame, "Server create the game", "Сервер создает игру"},
      {Entry::ClientEntersGame, "Client enters to game", "Клиент вступает в игру"},
      {Entry::SelectFlightSpeed,
       "Select a flight speed of cards:", "Выберите скорость полета карт"},
      {Entry::SaveMainWindowOnly, "Save contents of only the main window",
       "Сохранять содержимое только главного окна"},
      {Entry::ClubMembersHeader, " The members of club    Games    Score ",
       " Члены клуба    Игры    Очки "},
      {Entry::FileHasIncorrectAttributes,
       " has incorrect attributes!\n\rThe work of the program will be incorrect!",
       " имеет неверные атрибуты!\n\rПрограмма будет работать некорректно!"},
      {Entry::CategoryPra, "The Orthodox holiday", "Православный праздник"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text(c.entry, Language::English), c.en);
    EXPECT_EQ(text(c.entry, Language::Russian), c.ru);
  }
}

// The generator must stop the build, naming the entry, when a row lacks a language.
int runGenerator(const std::string& table, const std::filesystem::path& out,
                 std::string& messages) {
  std::filesystem::create_directories(out / "words");
  // The two paths are passed as single-quoted shell words. "2>&1" merges the generator's error
  // output into the pipe, so messages captures its diagnostics.
  std::string cmd = std::string(VANTORN_WORDS_GEN) + " '" + table + "' '" + out.string() + "' 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  std::array<char, 1024> buf{};
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) messages.append(buf.data(), n);
  int st = ::pclose(p);
  // Gives the exit code, or -1 when the child did not exit normally, for example when a signal
  // ended it.
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST(WordsGenerator, RejectsIncompleteRowsNamingTheEntry) {
  const test_support::TempDir temp("vantorn-words");
  const std::filesystem::path& dir = temp.path();
  // The id column comes first, followed by ten language columns in the same order as kAll.
  const std::string header = "id\ten\tru\tde\tfr\tes\tzh\tit\tcs\tja\tko\n";
  const std::string good = "Fine\tA\tБ\tC\tD\tE\tF\tG\tH\tI\tJ\n";
  struct Case {
    std::string rows;
    std::string message;
  } cases[] = {
      {good + "HalfDone\tYes\tДа\tJa\n", "entry 'HalfDone' lacks its French text"},
      {good + "EmptyCzech\tA\tБ\tC\tD\tE\tF\tG\t\tI\tJ\n",
       "entry 'EmptyCzech' lacks its Czech text"},
      {good + good, "entry 'Fine' is defined twice"},
      {good + "bad name\tA\tБ\tC\tD\tE\tF\tG\tH\tI\tJ\n", "entry 'bad name'"},
      {good + "BadEscape\tA\\q\tБ\tC\tD\tE\tF\tG\tH\tI\tJ\n", "bad escape in its English text"},
      {good + "NotUtf\tA\tБ\tC\tD\tE\tF\tG\tH\tI\t\xC8\n", "its Korean text is not UTF-8"},
  };
  for (const Case& c : cases) {
    // Truncating the file on each pass leaves only the header and the current case's rows. Binary
    // mode keeps the bytes exactly as written.
    std::ofstream(dir / "t.tsv", std::ios::binary | std::ios::trunc) << header << c.rows;
    std::string messages;
    // Each bad table must fail with exit status 1, and its diagnostic only needs to contain the
    // expected fragment.
    EXPECT_EQ(runGenerator((dir / "t.tsv").string(), dir / "out", messages), 1) << c.message;
    EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
  }
  std::ofstream(dir / "t.tsv", std::ios::binary | std::ios::trunc) << header << good;
  std::string messages;
  // A table with just the valid row must succeed, and the header file must appear under out/words,
  // the directory created by runGenerator.
  EXPECT_EQ(runGenerator((dir / "t.tsv").string(), dir / "out", messages), 0) << messages;
  EXPECT_TRUE(std::filesystem::exists(dir / "out" / "words" / "entries.h"));
}

}  // namespace
}  // namespace vantorn::words
