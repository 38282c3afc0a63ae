/*
 * Pins down how the answer readers pick values out of server text: numbers, status words, space-
 * or tilde-separated records, lists of records, balances and ratings. Each test feeds literal
 * answers and compares the results, so the cases read as a table of the rules. For the number,
 * status and record readers, the value starts after the last dollar sign that is not the final
 * character, and the final character itself is dropped. The rating tests also swap the global
 * locale to show that the decimal point does not follow it.
 */
#include "online/answer_rules.h"

#include <gtest/gtest.h>

#include <locale>

using namespace vantorn::online;

// Each row traces one answer. In "$15" the final '5' is dropped, leaving 1. "text$7$42#" reads
// from the last dollar, giving 42. "$12x34#" keeps only the leading digits, 12. A digit run too
// long for int64_t gives nullopt rather than a wrapped value.
TEST(NumberAnswer, LastCharacterNeverJoinsTheValue) {
  struct Case {
    const char* answer;
    std::optional<int64_t> expected;
  } cases[] = {
      {"$15", 1},
      {"$15#", 15},
      {"$15\n", 15},
      {"$15\r\n", 15},
      {"text$7$42#", 42},
      {"$abc#", std::nullopt},
      {"$", std::nullopt},
      {"abc$", std::nullopt},
      {"", std::nullopt},
      {"$#", std::nullopt},
      {"$12x34#", 12},
      {"$5$", 5},
      {"$99999999999999999999999#", std::nullopt},
  };
  // Streaming the answer text names the failing row in the gtest message.
  for (const auto& c : cases) EXPECT_EQ(numberAnswer(c.answer), c.expected) << c.answer;
}

TEST(NumberAnswer, OnlyTheLastDollarIsTried) {
  // The last "$" that is not the last character is followed by letters: no fallback to "$12".
  EXPECT_EQ(numberAnswer("$12#$x#"), std::nullopt);
}

// hasMarker is a case-sensitive substring search, so "ok" is found inside "book" and "no" inside
// "Snowtown", while an empty answer has no marker.
TEST(MarkerTest, IsCaseSensitiveAndFindsPairsInsideWords) {
  EXPECT_TRUE(hasMarker("book", "ok"));
  EXPECT_FALSE(hasMarker("OK", "ok"));
  EXPECT_TRUE(hasMarker("$Snowtown#", "no"));
  EXPECT_FALSE(hasMarker("", "ok"));
}

// Only the text after the last dollar, less its final character, is searched. "junk$no#$okay"
// passes on "oka". "$ok#$no#" fails on "no". "$o#k" fails because dropping the 'k' leaves "o#".
TEST(StatusAnswer, ReadsTheTextAfterTheLastDollar) {
  EXPECT_TRUE(statusAnswer("$ok#"));
  EXPECT_TRUE(statusAnswer("junk$no#$okay"));
  EXPECT_FALSE(statusAnswer("ok"));
  EXPECT_FALSE(statusAnswer("$ok#$no#"));
  EXPECT_FALSE(statusAnswer("$o#k"));
  EXPECT_FALSE(statusAnswer("$"));
}

// Words are split on single spaces, so the double space yields an empty word at index 2. Slot 0
// stays empty, which is why fields are read from index 1.
TEST(RecordAnswer, WordsAreIndexedFromOneAndKeepEmptyWords) {
  auto w = recordWords("xx$Moscow  1-001 M#");
  ASSERT_EQ(w.size(), 5u);
  EXPECT_EQ(w[0], "");
  EXPECT_EQ(w[1], "Moscow");
  EXPECT_EQ(w[2], "");
  EXPECT_EQ(w[3], "1-001");
  EXPECT_EQ(w[4], "M");
  // Without a closing "$" the record ends before the last character.
  EXPECT_EQ(recordWords("$a b")[2], "");
  // With a closing dollar the record stops there, so "b" survives whole; in "$a b" the 'b' is the
  // final character and is dropped, leaving an empty word.
  EXPECT_EQ(recordWords("$a b$c")[2], "b");
  // No dollar, or a dollar only as the final character, gives no words at all rather than an empty
  // slot 0.
  EXPECT_TRUE(recordWords("no record").empty());
  EXPECT_TRUE(recordWords("only at the end$").empty());
}

// With '~' as the separator, the doubled tilde keeps an empty second field in place, so the third
// field still lands at index 3.
TEST(RecordAnswer, TildeSeparatedCardKeepsAnEmptySecondName) {
  auto w = recordWords("$Ivan~~Petrov#", '~');
  ASSERT_GE(w.size(), 4u);
  EXPECT_EQ(w[1], "Ivan");
  EXPECT_EQ(w[2], "");
  EXPECT_EQ(w[3], "Petrov");
}

// Records open with a dollar and end with '*', and reading stops after ten, so the twelve-record
// answer yields records 1 through 10. Each record is indexed from 1, as recordWords does.
TEST(ListAnswer, ReadsAtMostTenRecords) {
  std::string twelve;
  for (int i = 1; i <= 12; ++i) twelve += "$" + std::to_string(i) + " x*";
  auto records = listRecords(twelve);
  ASSERT_EQ(records.size(), 10u);
  EXPECT_EQ(records[9][1], "10");
  auto three = listRecords("$1 a*$2 b*$3 c*\n");
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[2][2], "c");
}

// Unlike numberAnswer, trailing junk or an empty value gives nullopt instead of a leading prefix.
// A closing dollar or any other final character is accepted, and so is a minus sign.
TEST(BalanceAnswer, NeedsAWholeNumberBetweenTheDollars) {
  EXPECT_EQ(balanceAnswer("$150$"), 150);
  EXPECT_EQ(balanceAnswer("$150#"), 150);
  EXPECT_EQ(balanceAnswer("$-20$"), -20);
  EXPECT_EQ(balanceAnswer("$15x$"), std::nullopt);
  EXPECT_EQ(balanceAnswer("$$"), std::nullopt);
}

// readRating accepts a comma or a point and leading spaces, and reads empty text as 0.
// formatRating writes a point, turns tiny magnitudes such as 1e-6 and -9e-6 into plain "0", and
// prints enough digits for -1000 + 1/30 to read back exactly.
TEST(Rating, ReadsAnySeparatorAndFormatsWithAPoint) {
  EXPECT_DOUBLE_EQ(readRating("12.5"), 12.5);
  EXPECT_DOUBLE_EQ(readRating("12,5"), 12.5);
  EXPECT_DOUBLE_EQ(readRating("  -3.25"), -3.25);
  EXPECT_DOUBLE_EQ(readRating(""), 0);
  EXPECT_DOUBLE_EQ(readRating("7"), 7);
  EXPECT_EQ(formatRating(12.5), "12.5");
  EXPECT_EQ(formatRating(0.000001), "0");
  EXPECT_EQ(formatRating(-0.000009), "0");
  EXPECT_EQ(formatRating(-1000 + 1.0 / 30), "-999.9666666666667");
  EXPECT_DOUBLE_EQ(readRating(formatRating(-1000 + 1.0 / 30)), -1000 + 1.0 / 30);
}

TEST(Rating, PointSeparatorWhateverTheProgramsLocale) {
  // A locale whose decimal separator is a comma, as on many players' systems.
  struct Comma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  // Installs a numpunct facet whose decimal point is a comma as the global locale; the previous
  // locale is restored afterwards so later tests run under it again.
  std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
  EXPECT_EQ(formatRating(12.5), "12.5");
  EXPECT_DOUBLE_EQ(readRating("12.5"), 12.5);
  std::locale::global(previous);
}
