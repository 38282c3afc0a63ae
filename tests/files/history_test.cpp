/*
 * Tests the game history format and the store that keeps it. Each record becomes one fixed-width
 * line holding time, date, player, games, result, rating and kind, followed by three 5-digit check
 * sums over its first 99 characters. A file is its record lines, an end line and a totals line of
 * 10-digit sums over the first 99 characters of the record and end lines. appendHistoryBytes
 * builds or extends such a file, validateHistory checks it, and historyRows reads it back.
 * HistoryStore numbers the files in a folder, starts a new file after 840 records, stops listing a
 * damaged file and writes over it.
 */
#include "files/history.h"

#include <gtest/gtest.h>

#include "files/text_lines.h"
#include "support/temp_dir.h"

namespace vantorn::files {
namespace {

// Field order follows the layout test: year 2026, month 12, day 11, hour 9, minute 5 give "09:05"
// and "11.12.2026".
const Stamp kStamp{2026, 12, 11, 9, 5};

// The second field is the games count, fixed at 1; the layout shows it as "  1".
HistoryRecord rec(std::string name = "Anna", int result = 120, double rating = 2.4,
                  GameKind kind = GameKind::Local) {
  return HistoryRecord{std::move(name), 1, result, rating, kind};
}

TEST(HistoryLine, Layout) {
  // Columns are time 5, date 10, player 51, games 3, result 10, rating 10, kind 10 and checks 15,
  // so one line is 99 + 15 = 114 characters wide.
  std::string l = historyLine(rec("Anna", -85, -3.456, GameKind::Network), kStamp);
  ASSERT_EQ(l.size(), kHistoryLineWidth);
  EXPECT_EQ(l.substr(0, 5), "09:05");
  EXPECT_EQ(l.substr(5, 10), "11.12.2026");
  EXPECT_EQ(l.substr(15, 51), leftPaddedCut("Anna", 51));
  EXPECT_EQ(l.substr(66, 3), "  1");
  EXPECT_EQ(l.substr(69, 10), "       -85");
  // The rating is rounded to two decimals, written with a comma and right-aligned: -3.456 becomes
  // "-3,46".
  EXPECT_EQ(l.substr(79, 10), "     -3,46");
  // The kind is one letter padded to ten characters with '#'.
  EXPECT_EQ(l.substr(89, 10), "N#########");
  // The three stored sums cover only the first 99 characters, never the check columns themselves.
  ThreeSums s = threeSums(l.substr(0, 99));
  EXPECT_EQ(l.substr(99), zeroPadded(s.all, 5) + zeroPadded(s.even, 5) + zeroPadded(s.third, 5));
  EXPECT_EQ(historyLine(rec("x", 0, 0, GameKind::Account), kStamp).substr(89, 1), "A");
  EXPECT_EQ(historyLine(rec("x", 0, 0, GameKind::Tournament), kStamp).substr(89, 1), "T");
}

TEST(HistoryLine, LongNameAndHugeNumbersKeepTheWidth) {
  // A 60-character name followed by CR LF is cut to 51, so the control characters never reach the
  // line.
  HistoryRecord r = rec(std::string(60, 'n') + "\r\n", 0, 1e12);
  r.games = 100000;
  r.result = INT32_MIN;
  std::string l = historyLine(r, kStamp);
  ASSERT_EQ(l.size(), kHistoryLineWidth);
  EXPECT_EQ(l.substr(15, 51), std::string(51, 'n'));
  // Values too wide for their column are capped at their widest form: 100000 games become "999",
  // INT32_MIN becomes "-999999999" and 1e12 becomes "9999999,99".
  EXPECT_EQ(l.substr(66, 3), "999");
  EXPECT_EQ(l.substr(69, 10), "-999999999");
  EXPECT_EQ(l.substr(79, 10), "9999999,99");
}

TEST(HistoryLine, RatingText) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{0, "0,00"},       {0.05, "0,05"},   {0.25, "0,25"},   {12.5, "12,50"},
               {-3.456, "-3,46"}, {-0.05, "-0,05"}, {99.99, "99,99"}, {0.004, "0,00"}};
  // Tiny values round to zero ("0,00" for 0.004), while -0.05 keeps its minus sign.
  for (const Case& c : cases) EXPECT_EQ(ratingText(c.value), c.text) << c.value;
}

TEST(HistoryFile, FirstGameMakesThreeLines) {
  // No earlier bytes means a new file: one record line, the end line and the totals line.
  std::string bytes = appendHistoryBytes(std::nullopt, {rec()}, kStamp);
  std::vector<std::string> l = splitLines(bytes);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[1], historyEndLine());
  EXPECT_EQ(l[1].substr(0, 4), "$i}#");
  EXPECT_EQ(l[1].size(), kHistoryLineWidth);
  // The totals add the sums of the record line and the end line, and each total is zero-padded to
  // 10 digits, giving 30 characters.
  ThreeSums t = threeSums(l[0].substr(0, 99));
  t.add(threeSums(l[1].substr(0, 99)));
  EXPECT_EQ(l[2], zeroPadded(t.all, 10) + zeroPadded(t.even, 10) + zeroPadded(t.third, 10));
  HistoryValidation v = validateHistory(bytes);
  EXPECT_TRUE(v.valid) << v.reason;
  EXPECT_EQ(v.records, 1);
}

TEST(HistoryFile, AppendKeepsEarlierLines) {
  std::string one = appendHistoryBytes(std::nullopt, {rec("A")}, kStamp);
  // Appending to existing bytes keeps the earlier record first and adds the new ones after it in
  // the order given.
  std::string two = appendHistoryBytes(one, {rec("B"), rec("C")}, kStamp);
  HistoryValidation v = validateHistory(two);
  EXPECT_TRUE(v.valid);
  EXPECT_EQ(v.records, 3);
  std::vector<HistoryRow> rows = historyRows(two);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].player.substr(0, 1), "A");
  EXPECT_EQ(rows[2].player.substr(0, 1), "C");
  // historyRows keeps the rating as its stored 10-character text, here the default 2.4.
  EXPECT_EQ(rows[0].rating, "      2,40");
  EXPECT_EQ(kindWord(rows[0].kind), "Local");
}

TEST(HistoryFile, ValidationCatchesDamage) {
  const std::string good = appendHistoryBytes(std::nullopt, {rec("Anna"), rec("Boris")}, kStamp);
  // Any changed byte of positions 1..99 of any line, or of the totals.
  std::vector<std::string> lines = splitLines(good);
  for (std::size_t li = 0; li < lines.size(); ++li) {
    // The totals line is checked over all 30 of its characters; every other line over its first
    // 99.
    std::size_t width = li + 1 == lines.size() ? 30 : 99;
    for (std::size_t col = 0; col < width; ++col) {
      std::vector<std::string> l = lines;
      // Swapping between '5' and '6' guarantees the byte really changes, whatever it held before.
      l[li][col] = l[li][col] == '5' ? '6' : '5';
      if (li + 1 < lines.size() && col == 0) continue;  // "$" in front of a record moves the end
      EXPECT_FALSE(validateHistory(joinLines(l)).valid) << "line " << li + 1 << " col " << col + 1;
    }
  }
  // The stored check fields of a line are not part of the validation.
  std::vector<std::string> l = lines;
  // Column 106 lies in the 15 stored check characters of a record line.
  l[0][105] = l[0][105] == '1' ? '2' : '1';
  EXPECT_TRUE(validateHistory(joinLines(l)).valid);
  // Short lines, a missing end or totals line.
  l = lines;
  // A record line one character short must fail even though its sums are not touched.
  l[0].pop_back();
  EXPECT_FALSE(validateHistory(joinLines(l)).valid);
  l = lines;
  // Removing the totals line fails; removing the end line as well still fails, and so does empty
  // input.
  l.pop_back();
  EXPECT_FALSE(validateHistory(joinLines(l)).valid);
  l.pop_back();
  EXPECT_FALSE(validateHistory(joinLines(l)).valid);
  EXPECT_FALSE(validateHistory("").valid);
  l = lines;
  // A totals line of 29 characters instead of 30 is rejected.
  l.back().resize(29);
  EXPECT_FALSE(validateHistory(joinLines(l)).valid);
}

TEST(HistoryStore, FolderCreatedAndFileNamed) {
  test_support::TempDir dir;
  // The file name comes from the player file's stem, "_I", a 4-digit file number and ".hst";
  // ".clb" and ".net" give the same stem.
  HistoryStore store{dir / "History", "Vantorn.clb"};
  EXPECT_EQ(historyFileName("Vantorn.clb", 1), "Vantorn_I0001.hst");
  EXPECT_EQ(historyFileName("Vantorn.net", 9999), "Vantorn_I9999.hst");
  // Before the first append the folder does not exist and nothing is listed.
  EXPECT_TRUE(store.listed().empty());
  int written = 0;
  // append returns no error entry on success and reports through the pointer which file number it
  // wrote.
  ASSERT_EQ(store.append({rec()}, kStamp, &written), std::nullopt);
  EXPECT_EQ(written, 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "History" / "Vantorn_I0001.hst"));
  EXPECT_EQ(splitLines(test_support::readBytes(dir / "History" / "Vantorn_I0001.hst")).size(), 3u);
  EXPECT_EQ(store.listed(), std::vector<int>{1});
  // validate reports today's date, not kStamp's 11.12.2026, so the file's date does not come from
  // the stamp given to append.
  const Stamp today = nowStamp();
  char date[16];
  std::snprintf(date, sizeof date, "%02d.%02d.%04d", today.day, today.month, today.year);
  EXPECT_EQ(store.validate(1).date, date);
  EXPECT_EQ(store.listItem(1, words::Language::English), std::string("File I0001 ") + date);
}

TEST(HistoryStore, The840thRecordFillsTheFileAndThe841stStartsTheNext) {
  test_support::TempDir dir;
  HistoryStore store{dir / "History", "Vantorn.clb"};
  std::vector<HistoryRecord> many(839, rec());
  std::string bytes;
  // Batches of four build 839 records; the last batch holds 839 - 836 = 3.
  for (int i = 0; i < 839; i += 4)
    bytes = appendHistoryBytes(i == 0 ? std::nullopt : std::optional<std::string_view>(bytes),
                               std::vector<HistoryRecord>(std::min(4, 839 - i), rec()), kStamp);
  ASSERT_EQ(validateHistory(bytes).records, 839);
  std::filesystem::create_directories(dir / "History");
  // The prepared file is written straight to the path of file 1, bypassing append.
  test_support::writeBytes(store.file(1), bytes);
  int written = 0;
  // The 840th record still goes into file 1, filling it.
  ASSERT_EQ(store.append({rec("840th")}, kStamp, &written), std::nullopt);
  EXPECT_EQ(written, 1);
  EXPECT_EQ(store.validate(1).records, 840);
  // The 841st opens file 2 and leaves file 1 at 840 records.
  ASSERT_EQ(store.append({rec("841st")}, kStamp, &written), std::nullopt);
  EXPECT_EQ(written, 2);
  EXPECT_EQ(store.validate(2).records, 1);
  EXPECT_EQ(store.validate(1).records, 840);
  EXPECT_EQ(store.listed(), (std::vector<int>{1, 2}));
}

TEST(HistoryStore, TamperedFileIsDroppedFromTheListAndReplaced) {
  test_support::TempDir dir;
  HistoryStore store{dir / "History", "Vantorn.clb"};
  ASSERT_EQ(store.append({rec("Anna")}, kStamp), std::nullopt);
  ASSERT_EQ(store.append({rec("Boris")}, kStamp), std::nullopt);
  std::string bytes = test_support::readBytes(store.file(1));
  // Offset 20 lies in the player column of the first record line, so its stored sums and the
  // totals no longer match.
  bytes[20] = 'X';
  test_support::writeBytes(store.file(1), bytes);
  // A file that fails validation is left out of the list.
  EXPECT_TRUE(store.listed().empty());
  int written = 0;
  // With no valid file listed, the next append writes file 1 again as a new file holding only this
  // record.
  ASSERT_EQ(store.append({rec("Clara")}, kStamp, &written), std::nullopt);
  EXPECT_EQ(written, 1);
  HistoryValidation v = store.validate(1);
  EXPECT_TRUE(v.valid);
  EXPECT_EQ(v.records, 1);
  EXPECT_EQ(historyRows(test_support::readBytes(store.file(1)))[0].player.substr(0, 5), "Clara");
}

TEST(HistoryStore, FailedWriteReportsAndChangesNothing) {
  test_support::TempDir dir;
  // A regular file where the history folder should be stops the folder from being created.
  test_support::writeBytes(dir / "History", "a file where the folder should be");
  HistoryStore store{dir / "History", "Vantorn.clb"};
  // The failure comes back as the CantSaveHistory entry, and the file in the folder's place keeps
  // its bytes.
  EXPECT_EQ(store.append({rec()}, kStamp), words::Entry::CantSaveHistory);
  EXPECT_EQ(test_support::readBytes(dir / "History"), "a file where the folder should be");
}

}  // namespace
}  // namespace vantorn::files
