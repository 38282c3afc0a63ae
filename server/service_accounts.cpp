// The account address: registration, login, the contact card, Qexs, the per-game statistics
// of an account, its rating top ten and places, the club size.
#include <sodium.h>

#include "online/answer_rules.h"
#include "service_common.h"

namespace vantorn::club {

namespace {

// The per-game key prefix of this club's game.
constexpr std::string_view kPrefix = "crdvan";

// The client reads "no" anywhere in the answer of a login or a contact card as a refusal, so
// data that would put those two letters into such an answer is refused when it is written:
// an account that could never log in, or a card that could never be read, is worse than an
// honest "no" at the start.
bool breaksMarkerAnswer(const std::string& text) { return text.find(kNo) != std::string::npos; }

// Prefixes a per-game field name: key("kon") gives "crdvankon", the form key that WriteGame and
// ReadRatingTop10 are told by.
std::string key(std::string_view name) { return std::string(kPrefix) + std::string(name); }

// The account name: 2 to 12 characters of the Latin set, read the same way by every request here.
std::string nickOf(const Fields& f) { return f.word("nick", 2, 12, Charset::Latin); }

#ifdef VANTORN_CLUB_CHEAP_PASSWORD_HASH
// Fuzzing builds only: the cheapest hash, so that a registration costs no tenth of a second.
constexpr unsigned long long kHashOps = crypto_pwhash_OPSLIMIT_MIN;
constexpr std::size_t kHashMemory = crypto_pwhash_MEMLIMIT_MIN;
#else
// libsodium's interactive limits; the stored hash string records its own limits, so verify also
// works on hashes made under the cheap setting.
constexpr unsigned long long kHashOps = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr std::size_t kHashMemory = crypto_pwhash_MEMLIMIT_INTERACTIVE;
#endif

// crypto_pwhash_str writes a NUL-terminated string, salt and limits included, into out; a nonzero
// return becomes an exception, never an empty hash.
std::string hashPassword(const std::string& pw) {
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, pw.data(), pw.size(), kHashOps, kHashMemory) != 0)
    throw std::runtime_error("password hashing failed");
  return out;
}

// True when hash (an account's stored hash) is that of pw.
bool hashMatches(PasswordCache& logins, const std::string& nick, const std::string& pw,
                 const std::string& hash) {
  // A remembered nick and password pair skips the slow verify; a pair is remembered only after
  // verify has succeeded against the stored hash.
  if (logins.knows(nick, pw)) return true;
  if (crypto_pwhash_str_verify(hash.c_str(), pw.data(), pw.size()) != 0) return false;
  logins.remember(nick, pw);
  return true;
}

// True when nick is an account and pw its password.
bool passwordMatches(Database& db, PasswordCache& logins, const std::string& nick,
                     const std::string& pw) {
  auto s = db.prepare("SELECT pw_hash FROM accounts WHERE nick = ?");
  s.bind(1, nick);
  // An unknown nick gets the same false as a wrong password.
  if (!s.step()) return false;
  return hashMatches(logins, nick, pw, s.text(0));
}

bool accountExists(Database& db, const std::string& nick) {
  auto s = db.prepare("SELECT 1 FROM accounts WHERE nick = ?");
  s.bind(1, nick);
  return s.step();
}

// r05 and r06 are held as 64-bit but were read within the int32 range.
struct Registration {
  std::string nick, pw, city, country1, country2, sex, email, dater, r01, r02, r03;
  int64_t r05 = 0, r06 = 0;
  bool refused = false;  // would put the refusal marker into its own login answer
};

Registration readRegistration(const Fields& f) {
  Registration r;
  r.nick = nickOf(f);
  r.pw = f.word("pw", 4, 12, Charset::Latin);
  r.city = f.word("city", 2, 15, Charset::Words);
  r.country1 = f.word("country1", 0, 20, Charset::Words);
  r.country2 = f.word("country2", 5, 5, Charset::Latin);
  r.sex = f.word("sex", 1, 1, Charset::Latin);
  r.email = f.word("email", 0, 30, Charset::Latin);
  r.dater = f.word("dater", 0, 12, Charset::Latin);
  r.r01 = f.word("R01", 0, 20, Charset::WordsHash);
  r.r02 = f.word("R02", 0, 20, Charset::WordsHash);
  r.r03 = f.word("R03", 0, 20, Charset::WordsHash);
  // R04 is still range-checked, so a malformed balance fails the request, but its value is
  // dropped.
  f.integer("R04", INT32_MIN, INT32_MAX);  // a new account's balance is always 0
  r.r05 = f.integer("R05", INT32_MIN, INT32_MAX);
  r.r06 = f.integer("R06", INT32_MIN, INT32_MAX);
  if (r.sex != "M" && r.sex != "W") throw BadRequest("sex");
  // country2 was read with exactly 5 characters, so index 1 exists; that character must be a
  // hyphen.
  if (r.country2[1] != '-') throw BadRequest("country code");
  if (!r.email.empty()) {
    auto at = r.email.find('@');
    // An address needs an '@' that is neither first nor last: "a@b" passes, "@b" and "a@" do not.
    // An empty email is allowed.
    if (at == std::string::npos || at == 0 || at + 1 == r.email.size()) throw BadRequest("email");
  }
  // nick and pw are not in this list. A hit is not thrown; registerUser answers it with kNo.
  for (const std::string* v :
       {&r.city, &r.country1, &r.country2, &r.email, &r.dater, &r.r01, &r.r02, &r.r03})
    if (breaksMarkerAnswer(*v)) r.refused = true;
  return r;
}

// Before the transaction: the password hash of a registration that can succeed (empty when
// it will be refused anyway).
std::string hashForRegistration(Database& db, const Fields& f) {
  // Parses the same fields registerUser will, so a refused or taken nick skips the costly hash.
  // This lookup runs before the transaction, so registerUser checks again.
  Registration r = readRegistration(f);
  if (r.refused || accountExists(db, r.nick)) return {};
  return hashPassword(r.pw);
}

std::string registerUser(Database& db, const Fields& f, const std::string& prepared) {
  const Registration r = readRegistration(f);
  if (r.refused) return std::string(kNo);
  if (accountExists(db, r.nick)) return std::string(kTaken);
  // An empty prepared string means no hash was made beforehand; the hash is then made inside the
  // transaction.
  const std::string hash = prepared.empty() ? hashPassword(r.pw) : prepared;
  // The balance qexs starts at 0; the R04 the form sent is not stored.
  db.prepare(
        "INSERT INTO accounts (nick, pw_hash, city, country1, country2, sex, email, dater, "
        "r01, r02, r03, qexs, r05, r06) VALUES (?,?,?,?,?,?,?,?,?,?,?,0,?,?)")
      .bind(1, r.nick)
      .bind(2, hash)
      .bind(3, r.city)
      .bind(4, r.country1)
      .bind(5, r.country2)
      .bind(6, r.sex)
      .bind(7, r.email)
      .bind(8, r.dater)
      .bind(9, r.r01)
      .bind(10, r.r02)
      .bind(11, r.r03)
      .bind(12, r.r05)
      .bind(13, r.r06)
      .run();
  return std::string(kOk);
}

// ReadUser: the hash and the record in one query (one round trip to a database server).
ReadQuery readUserQuery(RequestContext&, const Fields& f) {
  // Validated here, so a malformed password throws before the statement runs; the answer half
  // reads it again.
  f.word("pw", 1, 64, Charset::Card);  // a malformed password is refused before any query
  return {
      "SELECT city, country1, country2, sex, email, dater, r01, r02, r03, qexs, r05, r06, "
      "pw_hash FROM accounts WHERE nick = ?",
      {nickOf(f)}};
}

std::string readUserAnswer(RequestContext& c, const Fields& f, Rows& rows) {
  const std::string nick = nickOf(f);
  const std::string pw = f.word("pw", 1, 64, Charset::Card);
  // An unknown nick and a wrong password both answer kNo; column 12 is the pw_hash selected last.
  if (!rows.next() || !hashMatches(c.logins, nick, pw, rows.text(12))) return std::string(kNo);
  std::string answer = "$";
  for (int col = 0; col < 12; ++col) {
    if (col) answer += ' ';
    // Columns 9 to 11 (qexs, r05, r06) are integers and the rest are text, joined by single spaces
    // between '$' and '#'.
    answer += col >= 9 ? std::to_string(rows.integer(col)) : rows.text(col);
  }
  return answer + "#";
}

ReadQuery ratingTop10Query(RequestContext&, const Fields&) {
  return {
      "SELECT a.nick, a.city, a.country1, a.country2, a.sex, g.rating FROM account_games g "
      "JOIN accounts a ON a.nick = g.nick WHERE g.prefix = ? AND g.kon > 0 "
      "ORDER BY g.rating DESC, a.nick LIMIT 10",
      {std::string(kPrefix)}};
}

std::string ratingTop10Answer(RequestContext&, const Fields&, Rows& rows) {
  std::string answer;
  // Places count from 1 in query order, and equal ratings are ordered by nick. Each entry ends
  // with '*'; with no rated account the answer is "#".
  for (int place = 1; rows.next(); ++place) {
    answer += "$" + std::to_string(place);
    for (int col = 0; col < 5; ++col) answer += " " + rows.text(col);
    answer += " " + online::formatRating(rows.real(5)) + "*";
  }
  return answer.empty() ? "#" : answer;
}

// Accounts without a game of their own have rating 0.
ReadQuery ratingPlaceQuery(RequestContext&, const Fields& f) {
  // Counts accounts with a strictly higher rating; the LEFT JOIN keeps accounts without a row for
  // this game at rating 0.
  return {
      "SELECT count(*) FROM accounts a LEFT JOIN account_games g "
      "ON g.nick = a.nick AND g.prefix = ? WHERE coalesce(g.rating, 0) > ?",
      {std::string(kPrefix), f.rating(key("rating"))}};
}

std::string countAnswer(RequestContext&, const Fields&, Rows& rows) {
  rows.next();
  return numberAnswer(rows.integer(0));
}

std::string placeAnswer(RequestContext&, const Fields&, Rows& rows) {
  rows.next();
  // The place is one more than the count above: with two accounts rated higher the answer is place
  // 3, and equal ratings share a place.
  return numberAnswer(rows.integer(0) + 1);
}

ReadQuery clubSizeQuery(RequestContext&, const Fields&) {
  return {"SELECT count(*) FROM accounts", {}};
}

ReadQuery qexsQuery(RequestContext&, const Fields& f) {
  return {"SELECT qexs FROM accounts WHERE nick = ?", {nickOf(f)}};
}

std::string qexsAnswer(RequestContext&, const Fields&, Rows& rows) {
  // An unknown nick answers kNo; otherwise the balance stands between two '$'.
  if (!rows.next()) return std::string(kNo);
  return "$" + std::to_string(rows.integer(0)) + "$";
}

std::string addQexs(Database& db, const Fields& f) {
  std::string nick = nickOf(f);
  // The amount is bounded by kMaxQexsStep in both directions.
  int64_t amount = f.integer("R04", -kMaxQexsStep, kMaxQexsStep);
  // A debit never takes a balance below zero.
  auto s = db.prepare(
      "UPDATE accounts SET qexs = qexs + ?1 WHERE nick = ?2 AND qexs + ?1 >= 0 RETURNING qexs");
  // ?1 is bound once and used twice. No row comes back when the nick is unknown or the sum would
  // be negative (balance 5, amount -7), so step() is false and the answer is kNo.
  s.bind(1, amount).bind(2, nick);
  return std::string(s.step() ? kOk : kNo);
}

// Form keys of the contact card in the order of the card's answer, with their lengths.
struct CardField {
  const char* key;
  std::size_t maxLen;
};
// The order matches the columns of infoQuery and the VALUES of saveInfo; the form key namei feeds
// column name1.
constexpr CardField kCardFields[14] = {
    {"namei", 20},    {"name2", 20},   {"about", 50},      {"telephone", 20}, {"emailo", 50},
    {"website", 50},  {"skype", 50},   {"ok", 50},         {"vk", 50},        {"telegram", 50},
    {"facebook", 60}, {"twitter", 50}, {"instagramm", 50}, {"youtube", 50}};

// ReadInfo: whether the account exists and its card, in one query.
ReadQuery infoQuery(RequestContext&, const Fields& f) {
  return {
      "SELECT c.name1, c.name2, c.about, c.telephone, c.emailo, c.website, c.skype, c.ok, "
      "c.vk, c.telegram, c.facebook, c.twitter, c.instagramm, c.youtube, c.nick "
      "FROM accounts a LEFT JOIN contact_cards c ON c.nick = a.nick WHERE a.nick = ?",
      {nickOf(f)}};
}

std::string infoAnswer(RequestContext&, const Fields&, Rows& rows) {
  if (!rows.next()) return std::string(kNo);
  // Column 14 is c.nick, NULL from the LEFT JOIN when the account has no card; the answer is then
  // 14 empty fields: '$', 13 '~' and '#'. No row at all means no account.
  const bool found = !rows.isNull(14);
  std::string answer = "$";
  for (int col = 0; col < 14; ++col) {
    if (col) answer += '~';
    if (found) answer += rows.text(col);
  }
  return answer + "#";
}

std::string saveInfo(Database& db, const Fields& f) {
  std::string nick = nickOf(f);
  std::string values[14];
  for (int i = 0; i < 14; ++i) {
    values[i] = f.word(kCardFields[i].key, 0, kCardFields[i].maxLen, Charset::Card);
    // Every field is checked for the marker before the account lookup, and one hit refuses the
    // whole card.
    if (breaksMarkerAnswer(values[i])) return std::string(kNo);
  }
  if (!accountExists(db, nick)) return std::string(kNo);
  auto s = db.prepare(
      "INSERT INTO contact_cards (nick, name1, name2, about, telephone, emailo, "
      "website, skype, ok, vk, telegram, facebook, twitter, instagramm, youtube) "
      "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) ON CONFLICT (nick) DO UPDATE SET "
      "name1 = excluded.name1, name2 = excluded.name2, about = excluded.about, "
      "telephone = excluded.telephone, emailo = excluded.emailo, website = excluded.website, "
      "skype = excluded.skype, ok = excluded.ok, vk = excluded.vk, "
      "telegram = excluded.telegram, facebook = excluded.facebook, twitter = excluded.twitter, "
      "instagramm = excluded.instagramm, youtube = excluded.youtube");
  s.bind(1, nick);
  // Parameter 1 is the nick; 2 to 15 are the card fields in kCardFields order.
  for (int i = 0; i < 14; ++i) s.bind(i + 2, values[i]);
  s.run();
  return std::string(kOk);
}

// ReadGame: the password's hash and the game's row, in one query.
ReadQuery gameQuery(RequestContext&, const Fields& f) {
  std::string nick = nickOf(f);
  f.word("pw", 1, 64, Charset::Card);
  return {
      "SELECT a.pw_hash, g.kon, g.best, g.rating, g.ses, g.konl, g.score, g.r1, g.r2 "
      "FROM accounts a LEFT JOIN account_games g ON g.nick = a.nick AND g.prefix = ? "
      "WHERE a.nick = ?",
      {std::string(kPrefix), std::move(nick)}};
}

std::string gameAnswer(RequestContext& c, const Fields& f, Rows& rows) {
  if (!rows.next() ||
      !hashMatches(c.logins, nickOf(f), f.word("pw", 1, 64, Charset::Card), rows.text(0)))
    return std::string(kNo);
  // An account without a row for this game gets all zeros and an empty r2.
  if (rows.isNull(1)) return "$0 0 0 0 0 0 0 ##";
  return "$" + std::to_string(rows.integer(1)) + " " + std::to_string(rows.integer(2)) + " " +
         online::formatRating(rows.real(3)) + " " + std::to_string(rows.integer(4)) + " " +
         std::to_string(rows.integer(5)) + " " + std::to_string(rows.integer(6)) + " " +
         std::to_string(rows.integer(7)) + " " + rows.text(8) + "#";
}

std::string writeGame(Database& db, PasswordCache& logins, const Fields& f) {
  std::string nick = nickOf(f);
  std::string pw = f.word("pw", 1, 64, Charset::Card);
  int64_t kon = f.integer(key("kon"), 0, kMaxCount);
  int64_t best = f.integer(key("best"), INT32_MIN, INT32_MAX);
  double rating = f.rating(key("rating"));
  int64_t ses = f.integer(key("ses"), 0, kMaxCount);
  int64_t konl = f.integer(key("konl"), 0, kMaxCount);
  int64_t score = f.integer(key("score"), INT32_MIN, INT32_MAX);
  int64_t r1 = f.integer(key("R1"), INT32_MIN, INT32_MAX);
  std::string r2 = f.word(key("R2"), 0, 20, Charset::WordsHash);
  // All fields are parsed first, so a malformed form throws before the password is checked.
  if (!passwordMatches(db, logins, nick, pw)) return std::string(kNo);
  // The subquery yields the nick only when the account exists, which the password check above has
  // already required.
  db.prepare(
        "INSERT INTO account_games (nick, prefix, kon, best, rating, ses, konl, score, r1, r2) "
        "VALUES ((SELECT nick FROM accounts WHERE nick = ?),?,?,?,?,?,?,?,?,?) "
        "ON CONFLICT (nick, prefix) DO UPDATE SET kon = excluded.kon, best = excluded.best, "
        "rating = excluded.rating, ses = excluded.ses, konl = excluded.konl, "
        "score = excluded.score, r1 = excluded.r1, r2 = excluded.r2")
      .bind(1, nick)
      .bind(2, kPrefix)
      .bind(3, kon)
      .bind(4, best)
      .bind(5, rating)
      .bind(6, ses)
      .bind(7, konl)
      .bind(8, score)
      .bind(9, r1)
      .bind(10, r2)
      .run();
  return std::string(kOk);
}

}  // namespace

// Rows are tried in order. WriteGame and ReadRatingTop10 share the key crdvankon and are told
// apart by whether nick is present. Reads given as a query and answer pair have no handler, and
// only the writes name topics they change.
const std::vector<RequestKind>& accountRequests() {
  using online::FormKind;
  static const std::vector<RequestKind> rows = {
      {"ReadUser", "/account", "label0", false, nullptr, FormKind::Encoded, nullptr, kNoTopic,
       kNoTopic, nullptr, readUserQuery, readUserAnswer},
      {"ReadClubSize", "/account", "label1", false, nullptr, FormKind::Plain, nullptr, kNoTopic,
       kNoTopic, nullptr, clubSizeQuery, countAnswer},
      {"ReadQexs", "/account", "labelqexread", false, nullptr, FormKind::Encoded, nullptr, kNoTopic,
       kNoTopic, nullptr, qexsQuery, qexsAnswer},
      {"AddQexs", "/account", "labelqexsave", false, nullptr, FormKind::Plain,
       [](RequestContext& c, const Fields& f) { return addQexs(c.db, f); }, kAccounts, kNoTopic},
      {"ReadInfo", "/account", "labelinforead", false, nullptr, FormKind::Encoded, nullptr,
       kNoTopic, kNoTopic, nullptr, infoQuery, infoAnswer},
      {"SaveInfo", "/account", "labelinfosave", false, nullptr, FormKind::Plain,
       [](RequestContext& c, const Fields& f) { return saveInfo(c.db, f); }, kCards, kNoTopic},
      {"WriteGame", "/account", "crdvankon", false, "nick", FormKind::Plain,
       [](RequestContext& c, const Fields& f) { return writeGame(c.db, c.logins, f); },
       kAccountGames, kNoTopic},
      {"ReadRatingTop10", "/account", "crdvankon", false, "!nick", FormKind::Encoded, nullptr,
       kNoTopic, kNoTopic, nullptr, ratingTop10Query, ratingTop10Answer},
      {"ReadGame", "/account", "crdvanbest", false, nullptr, FormKind::Encoded, nullptr, kNoTopic,
       kNoTopic, nullptr, gameQuery, gameAnswer},
      {"ReadRatingPlace", "/account", "crdvanrating", false, nullptr, FormKind::Plain, nullptr,
       kNoTopic, kNoTopic, nullptr, ratingPlaceQuery, placeAnswer},
      {"RegisterUser", "/account", "dater", false, nullptr, FormKind::Plain,
       [](RequestContext& c, const Fields& f) { return registerUser(c.db, f, c.prepared); },
       kAccounts, kNoTopic,
       [](RequestContext& c, const Fields& f) { return hashForRegistration(c.db, f); }},
  };
  return rows;
}

}  // namespace vantorn::club
