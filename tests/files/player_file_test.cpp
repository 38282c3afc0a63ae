/*
 * Tests the player file: 17 lines with five record lines of 59 characters, ten Top Ten lines of
 * 26, a 28-character line carrying a mark, and a last line holding the edition mark, the
 * installation label and three 6-digit sums over the first 583 bytes of line text. Records are
 * formatted and parsed by field, passwords are stored as five 3-digit codes, and ratings are
 * updated and capped. PlayerFile keeps records ordered by rating, keeps the Top Ten at series ends
 * and recomputes the sums. PlayerFileStore wraps it on disk, checks the file first, and refuses to
 * write a file that is incorrect or read-only.
 */
#include "files/player_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "files/text_lines.h"
#include "support/temp_dir.h"

namespace vantorn::files {
namespace {

// Ten games and a zero score by default; the password is encoded before formatting.
std::string record(const std::string& name, double rating, long long games = 10,
                   long long score = 0, const std::string& password = "pw") {
  return formatRecord(name, rating, games, score, encodePassword(password));
}

// Each record is stored outside a series end, then updateSums makes the last line match, so the
// result passes checkPlayerBytes.
PlayerFile withRecords(std::initializer_list<std::string> records) {
  PlayerFile f = PlayerFile::delivered();
  for (const std::string& r : records) f.storeRecord(r, false);
  f.updateSums();
  return f;
}

TEST(PlayerRecord, FieldsAndFormats) {
  // Record layout: name 20, rating 10, games 7, one space, score 6, password code 15, so 20 + 10 +
  // 7 + 1 + 6 + 15 = 59.
  std::string r = formatRecord("Anna", 1.5, 42, -17, encodePassword("abc"));
  ASSERT_EQ(r.size(), kRecordWidth);
  EXPECT_EQ(r.substr(0, 20), "Anna                ");
  EXPECT_EQ(r.substr(20, 10), "  1,500000");
  EXPECT_EQ(r.substr(30, 7), "     42");
  EXPECT_EQ(r[37], ' ');
  EXPECT_EQ(r.substr(38, 6), "   -17");
  EXPECT_EQ(r.substr(44), "310311312245245");  // 'a' 97 + 213 ...; spaces 32 + 213
  std::optional<RecordFields> f = parseRecord(r);
  ASSERT_TRUE(f);
  EXPECT_DOUBLE_EQ(f->rating, 1.5);
  EXPECT_EQ(f->games, 42);
  EXPECT_EQ(f->score, -17);
  // An empty record is still full width but does not parse as a record.
  EXPECT_TRUE(recordIsEmpty(emptyRecord()));
  EXPECT_EQ(emptyRecord().size(), kRecordWidth);
  EXPECT_FALSE(parseRecord(emptyRecord()));
}

TEST(PlayerRecord, RatingField) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{0, "  0,000000"},   {1.5, "  1,500000"},  {-0.5, " -0,500000"},
               {150, " 99,990000"}, {-150, "-99,990000"}, {-0.0000001, "  0,000000"}};
  // Ratings are capped at ±99.99 and written with six decimals; a tiny negative value rounds to
  // zero without a minus sign.
  for (const Case& c : cases) EXPECT_EQ(formatRatingField(c.value), c.text) << c.value;
  EXPECT_DOUBLE_EQ(*parseRatingField("-12,345678"), -12.345678);
  // Any non-digit in the decimals, or an all-blank field, fails to parse.
  EXPECT_FALSE(parseRatingField("  1,5x0000"));
  EXPECT_FALSE(parseRatingField("          "));
}

TEST(PlayerRecord, OverlongAndHostileFieldsKeepTheWidth) {
  // Every field is cut or capped to its width: a 20-character name, a 99.99 rating, 9999999 games
  // and a -99999 score.
  std::string r =
      formatRecord("A name far longer than twenty\r\n", 1e300, 123456789012LL, -123456789, "bad");
  ASSERT_EQ(r.size(), kRecordWidth);
  EXPECT_EQ(r.substr(0, 20), "A name far longer th");
  EXPECT_EQ(r.substr(20, 10), " 99,990000");
  EXPECT_EQ(r.substr(30, 7), "9999999");
  EXPECT_EQ(r.substr(38, 6), "-99999");
  // A password argument that is not a valid code still yields a decodable code field.
  EXPECT_TRUE(decodePassword(r.substr(44)));
}

TEST(PlayerPassword, RoundTripPadsToFive) {
  for (std::string pw :
       {std::string("abc"), std::string("12345"), std::string("\xCF\xE0\xF0"), std::string()}) {
    std::string code = encodePassword(pw);
    // Every password, the empty one too, encodes to exactly 15 digits and decodes padded with
    // spaces to five characters.
    ASSERT_EQ(code.size(), 15u);
    std::string padded = pw;
    padded.resize(5, ' ');
    EXPECT_EQ(decodePassword(code), padded);
  }
  // Passwords longer than five characters keep only their first five.
  EXPECT_EQ(decodePassword(encodePassword("toolong")), "toolo");
  // Each byte becomes its value plus 213 in three digits: 255 + 213 = 468, and each padding space
  // becomes 245.
  EXPECT_EQ(encodePassword("\xFF"), "468245245245245");
  // A code of 14 digits, or one with a non-digit, is rejected.
  EXPECT_FALSE(decodePassword("12345678901234"));
  EXPECT_FALSE(decodePassword("31031131224524x"));
  EXPECT_FALSE(decodePassword("100311312245245"));  // 100 - 213 is no byte
  // 999 - 213 = 786 is above 255, so no byte decodes from it.
  EXPECT_FALSE(decodePassword("999311312245245"));
}

TEST(PlayerRating, UpdateAndLimits) {
  // First game: result 100 points is 2.0.
  EXPECT_DOUBLE_EQ(updateRating(1, 100, 0, 0), 2.0);
  // (3 * 1.5 + 25 / 50) / 4 = 1.25
  EXPECT_DOUBLE_EQ(updateRating(4, 25, 3, 1.5), 1.25);
  // (2 * 0.1 - 1 / 50) / 3 = 0.06
  EXPECT_DOUBLE_EQ(updateRating(3, -1, 2, 0.1), 0.06);
  // Six decimals: 1 / 50 / 3 = 0.006666.. -> 0.006667
  EXPECT_DOUBLE_EQ(updateRating(3, 1, 2, 0), 0.006667);
  // 7500 / 50 = 150, which is capped at 99.99; the negative case caps at -99.99.
  EXPECT_DOUBLE_EQ(updateRating(1, 7500, 0, 0), 99.99);  // 150 is limited
  EXPECT_DOUBLE_EQ(updateRating(1, -7500, 0, 0), -99.99);
  // With zero games the previous rating is returned as it is.
  EXPECT_DOUBLE_EQ(updateRating(0, 100, 0, 5), 5);  // no games: unchanged
  EXPECT_EQ(formatRatingField(updateRating(1, 7500, 0, 0)), " 99,990000");
}

TEST(PlayerFileCheck, DeliveredFileIsValid) {
  PlayerFile f = PlayerFile::delivered();
  std::string bytes = f.bytes();
  // The delivered file starts with empty records, so it is valid as shipped, with no edition mark
  // and the label "vtn".
  EXPECT_EQ(splitLines(bytes).size(), 17u);
  PlayerCheckResult r = checkPlayerBytes(bytes);
  EXPECT_EQ(r.status, PlayerCheck::Valid) << r.reason;
  EXPECT_FALSE(r.russianEdition);
  EXPECT_EQ(r.installationLabel, "vtn");
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(f.record(k), emptyRecord());
  EXPECT_EQ(f.line(16).substr(0, 2), "i}");
}

TEST(PlayerFileCheck, SumsAreComputedOverTheFirst583Bytes) {
  PlayerFile f = withRecords({record("Anna", 1.0)});
  std::string joined;
  for (int n = 1; n <= 16; ++n) joined += f.line(n);
  // The first 16 lines without their line endings are 5 × 59 + 10 × 26 + 28 = 583 bytes.
  ASSERT_EQ(joined.size(), kCheckedBytes);
  unsigned all = 0, even = 0, third = 0;
  for (std::size_t i = 0; i < joined.size(); ++i) {
    unsigned v = static_cast<unsigned char>(joined[i]);
    all += v;
    // Positions count from 1: "even" takes the 2nd, 4th and so on, "third" every third byte.
    if ((i + 1) % 2 == 0) even += v;
    if ((i + 1) % 3 == 0) third += v;
  }
  char expected[32];
  std::snprintf(expected, sizeof expected, "%06u%06u%06u", all, even, third);
  // The sums start at column 11 of the last line and are three 6-digit numbers.
  EXPECT_EQ(f.line(17).substr(10), expected);
}

TEST(PlayerFileCheck, AnyTamperedByteOfTheCheckedPartIsCaught) {
  const std::string good = withRecords({record("Anna", 1.0), record("Boris", 2.0)}).bytes();
  // Change one byte at every position of lines 1..16 and of the sums in line 17.
  std::size_t lineStart = 0;
  for (int line = 1; line <= 17; ++line) {
    // Line widths follow the layout: 59 for records, 26 for the Top Ten, 28 for the mark line and
    // the last line.
    std::size_t width = line <= 5 ? 59 : line <= 15 ? 26 : 28;
    // In the last line only the sums are covered, so changes start at column 11.
    for (std::size_t col = line == 17 ? 10 : 0; col < width; ++col) {
      std::string bad = good;
      bad[lineStart + col] = static_cast<char>(bad[lineStart + col] == '7' ? '8' : '7');
      ASSERT_EQ(checkPlayerBytes(bad).status, PlayerCheck::Incorrect)
          << "line " << line << " col " << col + 1;
    }
    // Each line ends in CR LF, two bytes past its width.
    lineStart += width + 2;
  }
}

TEST(PlayerFileCheck, StructureAndMark) {
  const std::string good = PlayerFile::delivered().bytes();
  std::vector<std::string> lines = splitLines(good);
  // Each variant changes a copy of the delivered lines, joins them again and returns only the
  // check status.
  auto variant = [&](auto change) {
    std::vector<std::string> l = lines;
    change(l);
    return checkPlayerBytes(joinLines(l)).status;
  };
  EXPECT_EQ(variant([](auto& l) { l.pop_back(); }), PlayerCheck::Incorrect);
  EXPECT_EQ(variant([](auto& l) { l.push_back(""); }), PlayerCheck::Incorrect);
  // An extra character, a missing character, a lost line or a letter inside the sums each make the
  // file incorrect.
  EXPECT_EQ(variant([](auto& l) { l[2] += "#"; }), PlayerCheck::Incorrect);
  EXPECT_EQ(variant([](auto& l) { l[7].pop_back(); }), PlayerCheck::Incorrect);
  EXPECT_EQ(variant([](auto& l) { l[16].replace(12, 1, "x"); }),
            PlayerCheck::Incorrect);  // non-numeric sum
  // A wrong mark with sums made to match is still incorrect.
  PlayerFile f = PlayerFile::delivered();
  std::vector<std::string> l = splitLines(f.bytes());
  // The mark in the line before the sums is checked on its own: even with sums recomputed to
  // match, the file stays incorrect.
  l[15][1] = '{';
  std::optional<PlayerFile> marked = PlayerFile::parse(joinLines(l));
  ASSERT_TRUE(marked);
  marked->updateSums();
  EXPECT_EQ(checkPlayerBytes(marked->bytes()).status, PlayerCheck::Incorrect);
  // Line 17 outside the sums is not covered: the edition mark and label can be set.
  l = splitLines(f.bytes());
  // The first character of the last line is the edition mark, '1' meaning Russian, and columns 7
  // to 9 hold the label; neither is covered by the sums.
  l[16][0] = '1';
  l[16].replace(6, 3, "idd");
  PlayerCheckResult r = checkPlayerBytes(joinLines(l));
  EXPECT_EQ(r.status, PlayerCheck::Valid);
  EXPECT_TRUE(r.russianEdition);
  EXPECT_EQ(r.installationLabel, "idd");
  EXPECT_EQ(checkPlayerBytes("").status, PlayerCheck::Incorrect);
  // The edition mark makes the program start in Russian whatever the settings say.
  EXPECT_EQ(startupLanguage(2, r), 1);
  EXPECT_EQ(startupLanguage(2, checkPlayerBytes(f.bytes())), 2);
  l[16][0] = '2';
  EXPECT_EQ(startupLanguage(0, checkPlayerBytes(joinLines(l))), 0);
}

TEST(PlayerFileRecords, StoreOrdersByRatingAndEqualGoesFirst) {
  // Records are kept in falling order of rating, whatever order they were stored in.
  PlayerFile f = withRecords({record("C", 1.0), record("A", 3.0), record("B", 2.0)});
  EXPECT_EQ(f.record(1).substr(0, 1), "A");
  EXPECT_EQ(f.record(2).substr(0, 1), "B");
  EXPECT_EQ(f.record(3).substr(0, 1), "C");
  EXPECT_TRUE(recordIsEmpty(f.record(4)));
  // A rating equal to a stored one goes ahead of it: D 2.0 lands before B 2.0.
  StoreResult r = f.storeRecord(record("D", 2.0), false);
  EXPECT_TRUE(r.stored);
  EXPECT_EQ(f.record(2).substr(0, 1), "D");
  EXPECT_EQ(f.record(3).substr(0, 1), "B");
  // Outside a series end no Top Ten place is given.
  EXPECT_EQ(r.topTenPlace, 0);
}

TEST(PlayerFileRecords, LowestNewPlayerWithFullClubIsNotStored) {
  PlayerFile f =
      withRecords({record("A", 5), record("B", 4), record("C", 3), record("D", 2), record("E", 1)});
  const std::string before = f.bytes();
  // With all five slots taken, a rating below the fifth is not stored, and after updateSums the
  // bytes are as before.
  StoreResult r = f.storeRecord(record("F", 0.5), false);
  EXPECT_FALSE(r.stored);
  f.updateSums();
  EXPECT_EQ(f.bytes(), before);
  // A better one pushes the fifth out.
  EXPECT_TRUE(f.storeRecord(record("G", 3.5), false).stored);
  EXPECT_EQ(f.record(3).substr(0, 1), "G");
  EXPECT_EQ(f.record(5).substr(0, 1), "D");
}

TEST(PlayerFileRecords, RemoveMovesUp) {
  PlayerFile f =
      withRecords({record("A", 5), record("B", 4), record("C", 3), record("D", 2), record("E", 1)});
  // Removing a slot moves the later records up and empties the fifth.
  f.removeRecord(2);
  EXPECT_EQ(f.record(2).substr(0, 1), "C");
  EXPECT_EQ(f.record(3).substr(0, 1), "D");
  EXPECT_EQ(f.record(4).substr(0, 1), "E");
  EXPECT_EQ(f.record(5), emptyRecord());
  const std::string before = f.bytes();
  // Slots outside 1..5 are ignored and leave the bytes unchanged.
  for (int slot : {0, 6, 7, 8, -1}) f.removeRecord(slot);
  EXPECT_EQ(f.bytes(), before);
}

TEST(PlayerFileRecords, SeriesEndEntersTheTopTenAndZeroesTheScore) {
  PlayerFile f = PlayerFile::delivered();
  // Top Ten 90, 80, ..., 0 by storing ten series results.
  for (int i = 0; i < 10; ++i) f.storeRecord(record("P" + std::to_string(i), 0, 30, i * 10), true);
  for (int i = 1; i <= 10; ++i)
    EXPECT_EQ(f.topTen(i), leftPaddedCut("P" + std::to_string(10 - i), 20) +
                               rightAligned(std::to_string((10 - i) * 10), 6));
  // Equal to the fourth entry (60): placed before it, the tenth falls out.
  StoreResult r = f.storeRecord(record("Neo", 1.0, 60, 60), true);
  EXPECT_EQ(r.topTenPlace, 4);
  EXPECT_EQ(r.seriesScore, 60);
  EXPECT_EQ(f.topTen(4).substr(0, 3), "Neo");
  EXPECT_EQ(f.topTen(5).substr(0, 2), "P6");
  EXPECT_EQ(f.topTen(10).substr(0, 2), "P1");
  // At a series end the record itself is stored with its score set to zero; a rating of 1.0 puts
  // it first.
  EXPECT_EQ(f.record(1).substr(0, 3), "Neo");
  EXPECT_EQ(f.record(1).substr(38, 6), "     0");
  // Below the tenth: no place, but the score still restarts.
  r = f.storeRecord(record("Low", 0.5, 90, -5), true);
  EXPECT_EQ(r.topTenPlace, 0);
  EXPECT_EQ(f.record(2).substr(38, 6), "     0");
  // Not at a series end: the Top Ten is untouched and the score kept.
  r = f.storeRecord(record("Mid", 0.7, 31, 500), false);
  EXPECT_EQ(r.topTenPlace, 0);
  EXPECT_EQ(f.topTen(1).substr(0, 2), "P9");
  EXPECT_EQ(f.record(2).substr(38, 6), "   500");
  // A series ends at every 30th game; zero games is not an end.
  EXPECT_TRUE(seriesEnded(30) && seriesEnded(60) && seriesEnded(90));
  EXPECT_FALSE(seriesEnded(0) || seriesEnded(29) || seriesEnded(31));
}

// --- The file edge ----------------------------------------------------------------------

TEST(PlayerFileStore, MissingIncorrectAndValid) {
  test_support::TempDir dir;
  // A path with no file is reported as missing rather than incorrect.
  PlayerFileStore missing(dir / "Vantorn.clb");
  EXPECT_EQ(missing.check().status, PlayerCheck::Missing);

  test_support::writeBytes(dir / "Vantorn.clb", PlayerFile::delivered().bytes());
  PlayerFileStore store(dir / "Vantorn.clb");
  PlayerCheckResult r = store.check();
  EXPECT_EQ(r.status, PlayerCheck::Valid);
  // A writable file is not protected.
  EXPECT_FALSE(r.isProtected);

  // One name character changed in line 1: the next start reports the incorrect file.
  ASSERT_EQ(store.storeRecord(record("Anna", 1.0), false).error, std::nullopt);
  std::string bytes = test_support::readBytes(dir / "Vantorn.clb");
  // The first name byte changed after a signed write makes the sums fail for a fresh store.
  bytes[0] = 'E';
  test_support::writeBytes(dir / "Vantorn.clb", bytes);
  EXPECT_EQ(PlayerFileStore(dir / "Vantorn.clb").check().status, PlayerCheck::Incorrect);
  // An edited file is not signed anew by the next change.
  EXPECT_EQ(store.removeRecord(1), words::Entry::TheIncorrectFile);
  EXPECT_EQ(test_support::readBytes(dir / "Vantorn.clb"), bytes);
}

TEST(PlayerFileStore, GameEndRewritesWithSums) {
  test_support::TempDir dir;
  test_support::writeBytes(dir / "Vantorn.net", PlayerFile::delivered().bytes());
  PlayerFileStore store(dir / "Vantorn.net");
  ASSERT_EQ(store.check().status, PlayerCheck::Valid);
  ASSERT_EQ(store.storeRecord(record("Anna", 1.0, 1, 5, "kiss"), false).error, std::nullopt);
  ASSERT_EQ(store.storeRecord(record("Boris", 0.5, 1, 5), false).error, std::nullopt);
  // The stored password comes back padded to five characters.
  EXPECT_EQ(store.readPassword(1), "kiss ");
  // Boris (record 2) finishes his 30th game with the best rating.
  StoreOutcome out = store.finishGame(2, record("Boris", 2.0, 30, 77), true);
  EXPECT_EQ(out.error, std::nullopt);
  EXPECT_EQ(out.result.topTenPlace, 1);
  std::optional<PlayerFile> f = store.load();
  ASSERT_TRUE(f);
  // After each write the sums match, so a fresh check of the file is valid.
  EXPECT_TRUE(f->sumsMatch());
  EXPECT_EQ(f->record(1).substr(0, 5), "Boris");
  EXPECT_EQ(f->record(2).substr(0, 4), "Anna");
  EXPECT_TRUE(recordIsEmpty(f->record(3)));
  EXPECT_EQ(f->topTen(1), leftPaddedCut("Boris", 20) + "    77");
  EXPECT_EQ(checkPlayerBytes(f->bytes()).status, PlayerCheck::Valid);
  // Leaving a game removes the record.
  EXPECT_EQ(store.removeRecord(1), std::nullopt);
  EXPECT_EQ(store.load()->record(1).substr(0, 4), "Anna");
  EXPECT_EQ(PlayerFileStore(dir / "Vantorn.net").check().status, PlayerCheck::Valid);
}

TEST(PlayerFileStore, ProtectedFileIsNeverWritten) {
  test_support::TempDir dir;
  const auto path = dir / "Vantorn.clb";
  test_support::writeBytes(path, PlayerFile::delivered().bytes());
  // Read-only permissions make the file protected.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  PlayerFileStore store(path);
  PlayerCheckResult r = store.check();
  EXPECT_EQ(r.status, PlayerCheck::Valid);
  EXPECT_TRUE(r.isProtected);
  EXPECT_FALSE(store.writable());
  // Storing into a protected file reports no error but writes nothing.
  EXPECT_EQ(store.storeRecord(record("Anna", 1.0), false).error, std::nullopt);
  EXPECT_EQ(test_support::readBytes(path), PlayerFile::delivered().bytes());
}

TEST(PlayerFileStore, FailedWriteLeavesTheFile) {
  test_support::TempDir dir;
  const auto path = dir / "Vantorn.clb";
  test_support::writeBytes(path, PlayerFile::delivered().bytes());
  PlayerFileStore store(path);
  ASSERT_EQ(store.check().status, PlayerCheck::Valid);
  // The file disappears under the program: nothing to rewrite.
  std::filesystem::remove(path);
  EXPECT_EQ(store.removeRecord(1), words::Entry::ErrorOfDiskWriting);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PlayerMessages, ComposedWithThePath) {
  EXPECT_EQ(
      fileErrorMessage(words::Entry::TheIncorrectFile, "/x/Vantorn.clb", words::Language::English),
      "The incorrect file \"/x/Vantorn.clb\"!");
  EXPECT_EQ(fileErrorMessage(words::Entry::CantFindTheFile, "a", words::Language::English),
            "Can`t find the file \"a\"!");
  EXPECT_EQ(
      attributesWarning("a", words::Language::English),
      "The file \"a\" has incorrect attributes!\n\rThe work of the program will be incorrect!");
}

}  // namespace
}  // namespace vantorn::files
