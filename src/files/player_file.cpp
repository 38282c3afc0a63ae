#include "files/player_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "files/file_io.h"
#include "files/text_lines.h"

namespace vantorn::files {

namespace {

// The width each line must have, in file order; parse rejects any other width.
constexpr std::size_t kLineWidths[kPlayerFileLines] = {
    kRecordWidth, kRecordWidth, kRecordWidth, kRecordWidth, kRecordWidth, kTopTenWidth,
    kTopTenWidth, kTopTenWidth, kTopTenWidth, kTopTenWidth, kTopTenWidth, kTopTenWidth,
    kTopTenWidth, kTopTenWidth, kTopTenWidth, kMarkWidth,   kMarkWidth};

long long clampLL(long long v, long long lo, long long hi) { return v < lo ? lo : v > hi ? hi : v; }

double limitRating(double r) {
  if (std::isnan(r)) return 0;
  return r < -kRatingLimit ? -kRatingLimit : r > kRatingLimit ? kRatingLimit : r;
}

std::string sumsText(const std::array<std::string, kPlayerFileLines>& lines) {
  std::string checked;
  for (int i = 0; i < kPlayerFileLines - 1; ++i) checked += lines[i];
  ThreeSums s = threeSums(checked);
  return zeroPadded(s.all, 6) + zeroPadded(s.even, 6) + zeroPadded(s.third, 6);
}

// An empty string is rejected, although none of its characters fails.
bool allDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

// Score of a Top Ten entry or record field; a damaged field counts as the lowest value,
// so a real score takes its place.
long long scoreOr(std::string_view field) {
  return parseField(field).value_or(std::numeric_limits<long long>::min());
}

// The name is cut or padded to 20 and the score limited to six characters, giving 26 in all.
std::string topTenEntry(std::string_view name, long long score) {
  return leftPaddedCut(withoutControls(name), kNameWidth) +
         rightAligned(std::to_string(clampLL(score, -99999, 999999)), 6);
}

}  // namespace

// The space sits at column 37, where a formatted record has the space before its score.
std::string emptyRecord() { return std::string(37, '#') + ' ' + std::string(21, '#'); }

// A short record counts as empty. Columns 32 and 36 lie inside the games field, where formatRecord
// writes only spaces or digits, while the empty record has '#' there.
bool recordIsEmpty(std::string_view record) {
  return record.size() < kRecordWidth || record[32] == '#' || record[36] == '#';
}

// The rating is limited first, so the text is at most ten characters (-99,990000). A small
// negative value that prints as zero is turned into 0,000000.
std::string formatRatingField(double rating) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", limitRating(rating));
  std::string s = buf;
  for (char& c : s)
    if (c == '.') c = ',';
  if (s == "-0,000000") s = "0,000000";
  return rightAligned(s, 10);
}

// Leading spaces are skipped. Only digits, '-', '.' and ',' are allowed, with a comma turned into
// a decimal point, and the whole text must parse in fixed notation. Example: "  1,500000" gives
// 1.5, and "1,5x" gives nothing.
std::optional<double> parseRatingField(std::string_view field) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  if (field.empty() || field.size() > 16) return std::nullopt;
  std::string s(field);
  for (char& c : s) {
    if (c == ',')
      c = '.';
    else if (c != '-' && c != '.' && (c < '0' || c > '9'))
      return std::nullopt;
  }
  double v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
  if (ec != std::errc{} || ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

std::string formatRecord(std::string_view name, double rating, long long games, long long score,
                         std::string_view passwordCode) {
  std::string code(passwordCode.substr(0, 15));
  // A code is kept only when its first 15 characters are all digits; otherwise the code of the
  // all-space password is written.
  if (code.size() < 15 || !allDigits(code)) code = encodePassword("");
  return leftPaddedCut(withoutControls(name), kNameWidth) + formatRatingField(rating) +
         rightAligned(std::to_string(clampLL(games, 0, 9999999)), 7) + ' ' +
         rightAligned(std::to_string(clampLL(score, -99999, 999999)), 6) + code;
}

// The record must be exactly 59 characters. The score is read from column 38, after the space at
// 37, and parseField decides what counts as damaged.
std::optional<RecordFields> parseRecord(std::string_view record) {
  if (record.size() != kRecordWidth || recordIsEmpty(record)) return std::nullopt;
  RecordFields f;
  f.name = std::string(record.substr(0, 20));
  auto rating = parseRatingField(record.substr(20, 10));
  auto games = parseField(record.substr(30, 7));
  auto score = parseField(record.substr(38, 6));
  if (!rating || !games || !score) return std::nullopt;
  f.rating = *rating;
  f.games = *games;
  f.score = *score;
  f.passwordCode = std::string(record.substr(44, 15));
  return f;
}

// Example: a byte 65 becomes 65 + 213 = 278, written as "278"; five bytes give 15 digits.
std::string encodePassword(std::string_view password) {
  std::string padded = leftPaddedCut(password, kPasswordLength);
  std::string code;
  for (char c : padded) {
    int v = static_cast<unsigned char>(c) + kPasswordOffset;
    code += zeroPadded(static_cast<unsigned>(v), 3);
  }
  return code;
}

std::optional<std::string> decodePassword(std::string_view code) {
  if (code.size() != 3 * kPasswordLength || !allDigits(code)) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < kPasswordLength; ++i) {
    // Each three-digit group is read back and the offset subtracted. A result outside 0..255 is
    // not a byte, and the code is rejected.
    int v = (code[3 * i] - '0') * 100 + (code[3 * i + 1] - '0') * 10 + (code[3 * i + 2] - '0');
    v -= kPasswordOffset;
    if (v < 0 || v > 255) return std::nullopt;
    out += static_cast<char>(v);
  }
  return out;
}

// Example: 9 previous games at 1.0, a result of 50 and games 10 give a total of 9 + 1 = 10 and a
// rating of 1.0.
double updateRating(long long games, long long result, long long previousGames,
                    double previousRating) {
  if (games < 1) return limitRating(previousRating);
  double total =
      static_cast<double>(previousGames) * previousRating + static_cast<double>(result) / 50.0;
  // Round to six decimals, half to even, as the stored field holds six.
  double r = std::nearbyint(total * 1000000.0 / static_cast<double>(games)) / 1000000.0;
  return limitRating(r);
}

bool seriesEnded(long long gamesPlayed) {
  return gamesPlayed > 0 && gamesPlayed % kSeriesLength == 0;
}

// --- PlayerFile ---------------------------------------------------------------------

std::optional<PlayerFile> PlayerFile::parse(std::string_view bytes, std::string* why) {
  // The reason is stored only when the caller asked for it.
  auto fail = [&](std::string reason) -> std::optional<PlayerFile> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // The split is capped one line above 17, which is enough to tell "more than 17 lines" from a
  // correct count.
  std::vector<std::string> lines = splitLines(bytes, kPlayerFileLines + 1);
  if (lines.size() != static_cast<std::size_t>(kPlayerFileLines))
    return fail(lines.size() > static_cast<std::size_t>(kPlayerFileLines)
                    ? "more than 17 lines"
                    : "has " + std::to_string(lines.size()) + " lines, 17 expected");
  PlayerFile f;
  for (int i = 0; i < kPlayerFileLines; ++i) {
    if (lines[i].size() != kLineWidths[i])
      return fail("line " + std::to_string(i + 1) + " has " + std::to_string(lines[i].size()) +
                  " characters, " + std::to_string(kLineWidths[i]) + " expected");
    f.lines_[i] = std::move(lines[i]);
  }
  return f;
}

// In the check line, a '0' at position 1 means not the Russian edition and positions 7..9 give the
// installation label. updateSums keeps the first ten characters and writes the sums over the last
// 18.
PlayerFile PlayerFile::delivered() {
  PlayerFile f;
  for (int k = 0; k < kPlayerRecords; ++k) f.lines_[k] = emptyRecord();
  for (int i = 0; i < kTopTenEntries; ++i) f.lines_[kPlayerRecords + i] = topTenEntry("Mr.X", 0);
  f.lines_[15] = std::string{kGameChar, kProtocolChar} + "Vantorn-club-file#########";
  f.lines_[16] = "0#####vtn#" + std::string(18, '0');
  f.updateSums();
  return f;
}

std::string PlayerFile::bytes() const {
  return joinLines(std::vector<std::string>(lines_.begin(), lines_.end()));
}

// Each stored field must be all digits and is compared as a number with the recomputed sum.
bool PlayerFile::sumsMatch() const {
  const std::string& check = lines_[16];
  const std::string expected = sumsText(lines_);
  for (int f = 0; f < 3; ++f) {
    std::string_view stored = std::string_view(check).substr(10 + 6 * f, 6);
    if (!allDigits(stored)) return false;
    if (std::stoul(std::string(stored)) != std::stoul(expected.substr(6 * f, 6))) return false;
  }
  return true;
}

bool PlayerFile::markValid() const {
  return lines_[15][0] == kGameChar && lines_[15][1] == kProtocolChar;
}

void PlayerFile::updateSums() { lines_[16] = lines_[16].substr(0, 10) + sumsText(lines_); }

// A k outside 1..5, including the 0 that PlayerFileStore::storeRecord passes through finishGame,
// changes nothing.
void PlayerFile::removeRecord(int k) {
  if (k < 1 || k > kPlayerRecords) return;
  for (int i = k - 1; i < kPlayerRecords - 1; ++i) lines_[i] = lines_[i + 1];
  lines_[kPlayerRecords - 1] = emptyRecord();
}

// The incoming record is first forced to 59 characters with control characters removed. At a
// series end its score, or 0 when damaged, goes in before the first Top Ten entry scoring no
// higher, and entry 10 drops off. The record's score is then zeroed, and the record goes before
// the first empty slot or the first record rated no higher, which pushes record 5 out.
StoreResult PlayerFile::storeRecord(std::string_view recordIn, bool seriesHasEnded) {
  StoreResult result;
  std::string record = leftPaddedCut(withoutControls(recordIn), kRecordWidth);
  if (seriesHasEnded) {
    long long score = scoreOr(record.substr(38, 6));
    result.seriesScore = score == std::numeric_limits<long long>::min() ? 0 : score;
    for (int i = 1; i <= kTopTenEntries; ++i) {
      // A damaged Top Ten score reads as the lowest value, so any series score takes its place.
      if (scoreOr(std::string_view(topTen(i)).substr(20, 6)) <= result.seriesScore) {
        for (int j = kTopTenEntries; j > i; --j)
          lines_[kPlayerRecords + j - 1] = lines_[kPlayerRecords + j - 2];
        lines_[kPlayerRecords + i - 1] = topTenEntry(record.substr(0, 20), result.seriesScore);
        result.topTenPlace = i;
        break;
      }
    }
    // The score field becomes 0, right-aligned in six characters, for the new series.
    record.replace(38, 6, "     0");
  }
  // A record whose rating cannot be read ranks at -99.99, so it lands only before empty, damaged
  // or -99.99 records.
  const double rating = parseRatingField(record.substr(20, 10)).value_or(-kRatingLimit);
  for (int k = 1; k <= kPlayerRecords; ++k) {
    const std::string& here = lines_[k - 1];
    // A damaged rating here reads as minus infinity, so any new record is placed ahead of it.
    const double hereRating = parseRatingField(std::string_view(here).substr(20, 10))
                                  .value_or(-std::numeric_limits<double>::infinity());
    // Example: with ratings 3.0, 2.0 and 1.0 and two empty slots, a record rated 2.0 goes to slot
    // 2. The 2.0 and 1.0 records move down and the last empty slot drops off.
    if (recordIsEmpty(here) || hereRating <= rating) {
      for (int j = kPlayerRecords; j > k; --j) lines_[j - 1] = lines_[j - 2];
      lines_[k - 1] = record;
      result.stored = true;
      break;
    }
  }
  return result;
}

// --- Check and messages ---------------------------------------------------------------

PlayerCheckResult checkPlayerBytes(std::string_view bytes) {
  // The checks run in order: structure, then sums, then mark. russianEdition is filled as soon as
  // the structure parses, even when a later check fails; the label is filled only for a valid
  // file.
  PlayerCheckResult r;
  std::string why;
  std::optional<PlayerFile> f = PlayerFile::parse(bytes, &why);
  if (!f) {
    r.status = PlayerCheck::Incorrect;
    r.reason = "wrong structure: " + why;
    return r;
  }
  r.russianEdition = f->russianEdition();
  if (!f->sumsMatch()) {
    r.status = PlayerCheck::Incorrect;
    r.reason = "the check sums do not match the content";
    return r;
  }
  if (!f->markValid()) {
    r.status = PlayerCheck::Incorrect;
    r.reason = "the mark line does not begin with the game's mark";
    return r;
  }
  r.status = PlayerCheck::Valid;
  r.installationLabel = f->installationLabel();
  r.reason = "valid";
  return r;
}

int startupLanguage(int settingsLanguage, const PlayerCheckResult& localFileCheck) {
  if (localFileCheck.status == PlayerCheck::Valid && localFileCheck.russianEdition)
    return static_cast<int>(words::Language::Russian);
  return settingsLanguage;
}

std::string fileErrorMessage(words::Entry entry, std::string_view path, words::Language language) {
  std::string s(words::text(entry, language));
  s += " \"";
  s += path;
  s += "\"!";
  return s;
}

std::string attributesWarning(std::string_view path, words::Language language) {
  std::string s(words::text(words::Entry::TheFilePrefix, language));
  s += '"';
  s += path;
  s += '"';
  s += words::text(words::Entry::FileHasIncorrectAttributes, language);
  return s;
}

// --- PlayerFileStore ------------------------------------------------------------------

PlayerCheckResult PlayerFileStore::check() {
  // protected_ is set only here and only for a valid file, so a store that was never checked
  // rewrites as if writable.
  std::optional<std::string> bytes = readFile(path_);
  if (!bytes) {
    PlayerCheckResult r;
    r.status = PlayerCheck::Missing;
    r.reason = "missing or unreadable";
    return r;
  }
  PlayerCheckResult r = checkPlayerBytes(*bytes);
  if (r.status == PlayerCheck::Valid) {
    protected_ = isProtected(path_);
    r.isProtected = protected_;
  }
  return r;
}

std::optional<PlayerFile> PlayerFileStore::load() const {
  std::optional<std::string> bytes = readFile(path_);
  if (!bytes) return std::nullopt;
  return PlayerFile::parse(*bytes);
}

// The file is read anew. There is no password for a k outside 1..5, an unreadable or misshapen
// file, or a damaged code; the sums are not checked here.
std::optional<std::string> PlayerFileStore::readPassword(int k) const {
  if (k < 1 || k > kPlayerRecords) return std::nullopt;
  std::optional<PlayerFile> f = load();
  if (!f) return std::nullopt;
  return decodePassword(std::string_view(f->record(k)).substr(44, 15));
}

// A protected file gives no message and nothing is written. A failed read maps to
// ErrorOfDiskWriting, and a file failing its structure, sums or mark maps to TheIncorrectFile. The
// change runs only on a file that passed all three checks, and the sums are recomputed before the
// single atomic write.
template <typename Change>
std::optional<words::Entry> PlayerFileStore::rewrite(Change&& change) {
  if (protected_) return std::nullopt;
  std::optional<std::string> bytes = readFile(path_);
  if (!bytes) return words::Entry::ErrorOfDiskWriting;
  std::optional<PlayerFile> f = PlayerFile::parse(*bytes);
  // A file edited since the start-up check is not signed anew.
  if (!f || !f->sumsMatch() || !f->markValid()) return words::Entry::TheIncorrectFile;
  change(*f);
  f->updateSums();
  if (!writeFileAtomic(path_, f->bytes())) return words::Entry::ErrorOfDiskWriting;
  return std::nullopt;
}

// A k outside 1..5 returns no message without reading the file.
std::optional<words::Entry> PlayerFileStore::removeRecord(int k) {
  if (k < 1 || k > kPlayerRecords) return std::nullopt;
  return rewrite([k](PlayerFile& f) { f.removeRecord(k); });
}

// Slot 0 makes the removal in finishGame do nothing, so only the insertion happens.
StoreOutcome PlayerFileStore::storeRecord(std::string_view record, bool seriesHasEnded) {
  return finishGame(0, record, seriesHasEnded);
}

// The old record is removed before the new one is stored, so it does not compete for a place. When
// the rewrite fails, or the file is protected, result stays at its defaults: not stored and no Top
// Ten place.
StoreOutcome PlayerFileStore::finishGame(int slot, std::string_view record, bool seriesHasEnded) {
  StoreOutcome out;
  out.error = rewrite([&](PlayerFile& f) {
    f.removeRecord(slot);
    out.result = f.storeRecord(record, seriesHasEnded);
  });
  return out;
}

}  // namespace vantorn::files
