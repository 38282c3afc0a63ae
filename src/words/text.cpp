/*
 * Looks up translated texts by entry and language, and builds helpers for months, zodiac signs,
 * Chinese years and category labels on top of that lookup. The two tables are defined in the
 * generated source, with rows in Entry order and one column per language. Every helper goes
 * through text(), so out-of-range input yields an empty view instead of a read outside the tables.
 */
#include "words/text.h"

#include <cstddef>

namespace vantorn::words {

namespace detail {
extern const std::string_view kTexts[kEntryCount][10];
extern const std::string_view kEntryNames[kEntryCount];
}  // namespace detail

Language languageFromIndex(int index) {
  // Any index outside 0..kLanguageCount-1, including a negative one, falls back to English.
  if (index < 0 || index >= kLanguageCount) return Language::English;
  return static_cast<Language>(index);
}

std::string_view text(Entry entry, Language language) {
  auto e = static_cast<std::size_t>(entry);
  auto l = static_cast<std::size_t>(language);
  // An entry past the table gives an empty view; a language past the columns falls back to column
  // 0 instead of failing.
  if (e >= kEntryCount) return {};
  if (l >= static_cast<std::size_t>(kLanguageCount)) l = 0;
  return detail::kTexts[e][l];
}

std::string_view entryName(Entry entry) {
  auto e = static_cast<std::size_t>(entry);
  return e < kEntryCount ? detail::kEntryNames[e] : std::string_view{};
}

std::string_view monthName(int month, Language language) {
  static constexpr Entry kMonths[12] = {
      Entry::MonthJanuary,   Entry::MonthFebruary, Entry::MonthMarch,    Entry::MonthApril,
      Entry::MonthMay,       Entry::MonthJune,     Entry::MonthJuly,     Entry::MonthAugust,
      Entry::MonthSeptember, Entry::MonthOctober,  Entry::MonthNovember, Entry::MonthDecember};
  // Months are 1-based, with 1 for January and 12 for December; anything else gives an empty view.
  if (month < 1 || month > 12) return {};
  return text(kMonths[month - 1], language);
}

std::string_view title(Language language) { return text(Entry::TitleGame, language); }
std::string_view titleUpper(Language language) { return text(Entry::TitleGameUpper, language); }

std::string_view categoryLabel(std::string_view group, Language language) {
  struct Pair {
    std::string_view group;
    Entry entry;
  };
  static constexpr Pair kGroups[] = {
      {"ENG", Entry::CategoryEng}, {"RUS", Entry::CategoryRus}, {"DEU", Entry::CategoryDeu},
      {"FRA", Entry::CategoryFra}, {"ISP", Entry::CategoryIsp}, {"USA", Entry::CategoryUsa},
      {"PRA", Entry::CategoryPra}, {"KAT", Entry::CategoryKat},
  };
  // The group code must match exactly, case included; an unknown code gives an empty view.
  for (const Pair& p : kGroups)
    if (p.group == group) return text(p.entry, language);
  return {};
}

std::string_view anniversarySuffix(Language language) {
  return text(Entry::AnniversarySuffix, language);
}

std::string_view zodiacSign(int sign, Language language) {
  static constexpr Entry kSigns[12] = {
      Entry::ZodiacAries,       Entry::ZodiacTaurus,    Entry::ZodiacGemini,   Entry::ZodiacCancer,
      Entry::ZodiacLeo,         Entry::ZodiacVirgo,     Entry::ZodiacLibra,    Entry::ZodiacScorpio,
      Entry::ZodiacSagittarius, Entry::ZodiacCapricorn, Entry::ZodiacAquarius, Entry::ZodiacPisces};
  if (sign < 1 || sign > 12) return {};
  return text(kSigns[sign - 1], language);
}

std::string_view chineseYear(int year, Language language) {
  // Indexed by the year modulo 12: 2020 (remainder 4) was a year of the rat.
  static constexpr Entry kAnimals[12] = {Entry::YearMonkey, Entry::YearRooster, Entry::YearDog,
                                         Entry::YearPig,    Entry::YearRat,     Entry::YearOx,
                                         Entry::YearTiger,  Entry::YearRabbit,  Entry::YearDragon,
                                         Entry::YearSnake,  Entry::YearHorse,   Entry::YearGoat};
  // Adding 12 before the second modulo keeps negative years in 0..11: -1 % 12 is -1, which becomes
  // 11, the goat.
  return text(kAnimals[((year % 12) + 12) % 12], language);
}

}  // namespace vantorn::words
