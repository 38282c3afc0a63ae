// The tournament address: the ten tables and their seats, the server state and message, the
// tournament rating, top ten and places; and the bookkeeping the relay asks for.
#include <cmath>

#include "service_common.h"

namespace vantorn::club {

namespace {

// Tournament ratings start here and move by the Elo rule with this factor.
constexpr int kStartRating = 1000;
// A single game moves a rating by less than 32 points either way, since the actual and expected
// scores differ by less than 1.
constexpr double kEloFactor = 32;

// The defaults form the free seat, and free() tests only the nick against 'X'.
struct Seat {
  std::string nick = "X";
  int64_t score = 0, kon = 0, rating = 0;
  std::string country = "X", city = "X", sex = "M", ip = "X";
  bool free() const { return nick == "X"; }
};

// A seat from the columns nick, score, kon, rating, country, city, sex, ip from column c on.
Seat seatFromRow(const Statement& s, int c) {
  // Reads eight consecutive columns from c, so one helper serves readSeat (c = 0) and readTables
  // (c = 2).
  Seat r;
  r.nick = s.text(c);
  r.score = s.integer(c + 1);
  r.kon = s.integer(c + 2);
  r.rating = s.integer(c + 3);
  r.country = s.text(c + 4);
  r.city = s.text(c + 5);
  r.sex = s.text(c + 6);
  r.ip = s.text(c + 7);
  return r;
}

Seat readSeat(Database& db, int64_t gid, int64_t table, int seat) {
  auto s = db.prepare(
      "SELECT nick, score, kon, rating, country, city, sex, ip FROM seats "
      "WHERE gid = ? AND num = ? AND seat = ?");
  s.bind(1, gid).bind(2, table).bind(3, seat);
  // A missing row reads as a free seat, so unused tables need no rows.
  return s.step() ? seatFromRow(s, 0) : Seat{};
}

void writeSeat(Database& db, int64_t gid, int64_t table, int seat, const Seat& v) {
  // Upserts on (gid, num, seat), so freeing a seat overwrites its row instead of deleting it.
  db.prepare(
        "INSERT INTO seats (gid, num, seat, nick, score, kon, rating, country, city, sex, ip) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?) ON CONFLICT (gid, num, seat) DO UPDATE SET "
        "nick = excluded.nick, score = excluded.score, kon = excluded.kon, "
        "rating = excluded.rating, country = excluded.country, city = excluded.city, "
        "sex = excluded.sex, ip = excluded.ip")
      .bind(1, gid)
      .bind(2, table)
      .bind(3, seat)
      .bind(4, v.nick)
      .bind(5, v.score)
      .bind(6, v.kon)
      .bind(7, v.rating)
      .bind(8, v.country)
      .bind(9, v.city)
      .bind(10, v.sex)
      .bind(11, v.ip)
      .run();
}

std::string seatWords(const Seat& s) {
  // The eight seat fields in stored order, one space apart, as both ReadTables and ReadSeat send
  // them.
  return s.nick + " " + std::to_string(s.score) + " " + std::to_string(s.kon) + " " +
         std::to_string(s.rating) + " " + s.country + " " + s.city + " " + s.sex + " " + s.ip;
}

// Game numbers run from 1 to kMaxGame; tableOf takes tables from 1 to kTables.
int64_t gameOf(const Fields& f) { return f.integer("gid", 1, kMaxGame); }

int64_t tableOf(const Fields& f) { return f.integer("num", 1, kTables); }

std::string readTables(Database& db, const ClubConfig& config, const std::string& relayHost,
                       const Fields& f) {
  int64_t gid = gameOf(f);
  // The game is named twice, in gid and readtable10; differing values are refused.
  if (f.integer("readtable10", 1, kMaxGame) != gid) throw BadRequest("game numbers differ");
  std::array<std::array<Seat, 2>, kTables> seats;
  auto s = db.prepare(
      "SELECT num, seat, nick, score, kon, rating, country, city, sex, ip FROM seats "
      "WHERE gid = ? AND num BETWEEN 1 AND 10 AND seat IN (1, 2)");
  // Each row lands at table num - 1 and seat - 1; seats without a row keep the free default.
  s.bind(1, gid);
  while (s.step()) seats[s.integer(0) - 1][s.integer(1) - 1] = seatFromRow(s, 2);
  std::string answer;
  answer.reserve(1024);
  // Table 10 first, down to table 1.
  for (int64_t t = kTables; t >= 1; --t) {
    const Seat& a = seats[t - 1][0];
    const Seat& b = seats[t - 1][1];
    // A table counts as free when either seat is empty.
    const char* free = a.free() || b.free() ? "Y" : "N";
    // The configured relay host wins over relayHost passed in; the number is relayBase + t, so
    // relayBase 7000 gives 7003 for table 3.
    answer += "$" + std::to_string(t) + " " +
              (config.relayHost.empty() ? relayHost : config.relayHost) + " " +
              std::to_string(config.relayBase + t) + " " + free + " 0 X " + seatWords(a) + " " +
              seatWords(b) + "*";
  }
  return answer;
}

bool seatedAnywhere(Database& db, int64_t gid, const std::string& nick) {
  // The nick is compared case-insensitively across all tables of the game, so 'Ann' blocks 'ann'.
  auto s = db.prepare("SELECT 1 FROM seats WHERE gid = ? AND lower(nick) = lower(?)");
  s.bind(1, gid).bind(2, nick);
  return s.step();
}

std::string setSeat(Database& db, const Fields& f, const std::string& seatKey) {
  // The key is 'clienton1' or 'clienton2'; the digit picks the seat and the suffix of every field
  // read, so seat 2 reads nick2, score2 and so on.
  const std::string s = seatKey.substr(std::string("clienton").size());
  if (s != "1" && s != "2") throw BadRequest("seat");
  const int seat = s[0] - '0';
  // can chooses the action: 1 takes the seat, 0 or 2 frees it.
  int64_t gid = gameOf(f), table = tableOf(f), can = f.integer("can", 0, 2);
  // All fields are checked even when freeing, so a leave request also needs complete, valid
  // fields.
  Seat v;
  v.nick = f.word("nick" + s, 1, 12, Charset::Latin);
  v.score = f.integer("score" + s, -kMaxValue, kMaxValue);
  v.kon = f.integer("kon" + s, 0, kMaxValue);
  v.rating = f.integer("rating" + s, -kMaxValue, kMaxValue);
  v.country = f.word("country" + s, 0, 20, Charset::Words);
  v.city = f.word("city" + s, 1, 15, Charset::Words);
  v.sex = f.word("sex" + s, 1, 1, Charset::Latin);
  v.ip = f.word("ip" + s, 0, 45, Charset::Latin);
  if (can == 1) {
    // The free marker 'X' and one-letter nicks cannot take a seat.
    if (v.free() || v.nick.size() < 2) throw BadRequest("nick");
    // A held seat, or the same nick seated anywhere in the game, answers 'is' without writing.
    if (!readSeat(db, gid, table, seat).free() || seatedAnywhere(db, gid, v.nick))
      return std::string(kTaken);
    // Seat 2 is taken only where somebody waits in seat 1.
    if (seat == 2 && readSeat(db, gid, table, 1).free()) return std::string(kNo);
    // A returning player's score, games and rating stay untouched; only country, city and sex are
    // refreshed.
    writeSeat(db, gid, table, seat, v);
    db.prepare(
          "INSERT INTO tour_players (gid, nick, country, city, sex) VALUES (?1,?2,?3,?4,?5) "
          "ON CONFLICT (gid, nick) DO UPDATE SET country = ?3, city = ?4, sex = ?5")
        .bind(1, gid)
        .bind(2, v.nick)
        .bind(3, v.country)
        .bind(4, v.city)
        .bind(5, v.sex)
        .run();
  } else {
    // Leaving (2) or freed by the program (0): the seat takes the free-seat entry.
    Seat freeSeat;
    // The freed seat keeps the sex sent; every other field returns to its default.
    freeSeat.sex = v.sex;
    writeSeat(db, gid, table, seat, freeSeat);
  }
  return std::string(kOk);
}

std::string readSeatAnswer(Database& db, const Fields& f, const std::string& seatKey) {
  // The key is 'readclient1' or 'readclient2'; an empty seat is sent as the free-seat words.
  const std::string s = seatKey.substr(std::string("readclient").size());
  if (s != "1" && s != "2") throw BadRequest("seat");
  return "$" + seatWords(readSeat(db, gameOf(f), tableOf(f), s[0] - '0')) + "#";
}

std::string serverInfo(Database& db) {
  auto s = db.prepare("SELECT state, message FROM server_info WHERE id = 1");
  // Without the row id 1 the server reports itself off.
  if (!s.step()) return "$N Server_off#";
  return "$" + s.text(0) + " " + s.text(1) + "#";
}

// The game number written after a key's fixed text.
int64_t gameSuffix(const std::string& key, std::size_t fixedLength) {
  // One or two digits must follow the fixed text: 'readrating5' gives 5 and 'top10r12' gives 12;
  // anything else is refused.
  if (key.size() <= fixedLength) throw BadRequest("game number");
  std::string digits = key.substr(fixedLength);
  if (digits.empty() || digits.size() > 2) throw BadRequest("game number");
  for (char c : digits)
    if (c < '0' || c > '9') throw BadRequest("game number");
  // With at most two digits the value is 0 to 99, so stoll cannot overflow here.
  return std::stoll(digits);
}

std::string tourRating(Database& db, const Fields& f, const std::string& k) {
  int64_t gid = gameSuffix(k, std::string("readrating").size());
  auto s = db.prepare("SELECT score, games, rating FROM tour_players WHERE gid = ? AND nick = ?");
  s.bind(1, gid).bind(2, f.word("nick", 1, 12, Charset::Latin));
  // A player without a row gets score 0, games 0 and the start rating.
  if (!s.step()) return "$0 0 " + std::to_string(kStartRating) + "#";
  return "$" + std::to_string(s.integer(0)) + " " + std::to_string(s.integer(1)) + " " +
         std::to_string(s.integer(2)) + "#";
}

const char* orderColumn(char m) {
  // Here the letter is only validated; tourTop10 picks its statement by the same letter.
  return m == 's' ? "score" : m == 'r' ? "rating" : m == 'k' ? "games" : nullptr;
}

std::string tourTop10(Database& db, const std::string& k) {
  // The order letter follows 'top10'; a key too short for one gets '?', which is refused.
  char m = k.size() > 5 ? k[5] : '?';
  int64_t gid = gameSuffix(k, 6);
  if (!orderColumn(m)) throw BadRequest("order");
  // One statement per order: the column is chosen here, never taken from the request.
  const char* sql =
      m == 's'
          ? "SELECT nick, city, country, sex, score FROM tour_players WHERE gid = ? AND games > 0 "
            "ORDER BY score DESC, nick LIMIT 10"
      : m == 'r'
          ? "SELECT nick, city, country, sex, rating FROM tour_players WHERE gid = ? AND games > 0 "
            "ORDER BY rating DESC, nick LIMIT 10"
          : "SELECT nick, city, country, sex, games FROM tour_players WHERE gid = ? AND games > 0 "
            "ORDER BY games DESC, nick LIMIT 10";
  auto s = db.prepare(sql);
  s.bind(1, gid);
  std::string answer;
  // Places number the rows in order; equal values are sorted by nick, and only players with at
  // least one game appear.
  for (int place = 1; s.step(); ++place)
    answer += "$" + std::to_string(place) + " " + s.text(0) + " " + s.text(1) + " " + s.text(2) +
              " " + s.text(3) + " " + std::to_string(s.integer(4)) + "*";
  return answer.empty() ? "#" : answer;
}

// The place is one more than the number of players strictly ahead: 4 above score1 answers $5#, and
// equal values share a place.
std::string tourPlace(Database& db, const Fields& f, const std::string& k) {
  char m = k.size() > 5 ? k[5] : '?';
  int64_t gid = gameSuffix(k, 6);
  const char* sql = nullptr;
  int64_t value = 0;
  if (m == 's') {
    value = f.integer("score1", -kMaxValue, kMaxValue);
    sql = "SELECT count(*) FROM tour_players WHERE gid = ? AND games > 0 AND score > ?";
  } else if (m == 'r') {
    value = f.integer("rating1", -kMaxValue, kMaxValue);
    sql = "SELECT count(*) FROM tour_players WHERE gid = ? AND games > 0 AND rating > ?";
  } else if (m == 'k') {
    value = f.integer("kon1", -kMaxValue, kMaxValue);
    sql = "SELECT count(*) FROM tour_players WHERE gid = ? AND games > 0 AND games > ?";
  } else {
    throw BadRequest("order");
  }
  auto s = db.prepare(sql);
  s.bind(1, gid).bind(2, value);
  // count(*) always yields one row, so the step result is not checked.
  s.step();
  return numberAnswer(s.integer(0) + 1);
}

}  // namespace

const std::vector<RequestKind>& tournamentRequests() {
  using online::FormKind;
  // The fourth column is true exactly for the rows whose handlers read the suffix of c.key.
  static const std::vector<RequestKind> rows = {
      {"ReadTables", "/tournament", "readtable10", false, nullptr, FormKind::Encoded,
       [](RequestContext& c, const Fields& f) { return readTables(c.db, c.config, c.host, f); },
       kNoTopic, kSeats},
      {"SetSeat", "/tournament", "clienton", true, nullptr, FormKind::Plain,
       [](RequestContext& c, const Fields& f) { return setSeat(c.db, f, c.key); },
       kSeats | kTourPlayers, kNoTopic},
      {"ReadSeat", "/tournament", "readclient", true, nullptr, FormKind::Encoded,
       [](RequestContext& c, const Fields& f) { return readSeatAnswer(c.db, f, c.key); }, kNoTopic,
       kNoTopic},
      {"ReadServerInfo", "/tournament", "serverinforead", false, nullptr, FormKind::Encoded,
       [](RequestContext& c, const Fields&) { return serverInfo(c.db); }, kNoTopic, kNoTopic},
      {"ReadTourRating", "/tournament", "readrating", true, nullptr, FormKind::Plain,
       [](RequestContext& c, const Fields& f) { return tourRating(c.db, f, c.key); }, kNoTopic,
       kNoTopic},
      {"ReadTourTop10", "/tournament", "top10", true, nullptr, FormKind::Encoded,
       [](RequestContext& c, const Fields&) { return tourTop10(c.db, c.key); }, kNoTopic, kNoTopic},
      {"ReadTourPlace", "/tournament", "place", true, nullptr, FormKind::Plain,
       [](RequestContext& c, const Fields& f) { return tourPlace(c.db, f, c.key); }, kNoTopic,
       kNoTopic},
  };
  return rows;
}

// ---- relay bookkeeping -------------------------------------------------------------------

namespace {
// The relay methods below read and write only the seats and players of game 5.
constexpr int64_t kRelayGame = 5;
}

std::array<std::string, 2> ClubService::seatNicks(int table) {
  // Each relay method calls commitPending before touching the tables.
  commitPending();
  return {readSeat(db_, kRelayGame, table, 1).nick, readSeat(db_, kRelayGame, table, 2).nick};
}

// a is the result from seat 1's side: positive a win, negative a loss, zero a draw; seat 2 gets -a
// and the opposite rating change.
void ClubService::recordTourResult(int table, int a) {
  commitPending();
  changed(kTourPlayers);
  Transaction t(db_);
  Seat s1 = readSeat(db_, kRelayGame, table, 1), s2 = readSeat(db_, kRelayGame, table, 2);
  // A result for a table missing a player changes nothing; this return comes before the commit.
  if (s1.free() || s2.free()) return;
  auto ratingOf = [&](const std::string& nick) {
    auto s = db_.prepare("SELECT rating FROM tour_players WHERE gid = ? AND nick = ?");
    s.bind(1, kRelayGame).bind(2, nick);
    return s.step() ? s.integer(0) : kStartRating;
  };
  int64_t r1 = ratingOf(s1.nick), r2 = ratingOf(s2.nick);
  // With r1 = 1000 and r2 = 1200, 1 / (1 + 10^0.5) ≈ 0.24; a win then gives llround(32 × 0.76) =
  // 24.
  double expected1 = 1 / (1 + std::pow(10.0, static_cast<double>(r2 - r1) / 400));
  double actual1 = a > 0 ? 1 : a < 0 ? 0 : 0.5;
  // The change is rounded once and applied with opposite signs, so the two ratings' sum is
  // unchanged.
  int64_t change = std::llround(kEloFactor * (actual1 - expected1));
  auto update = [&](const Seat& seat, int result, int64_t ratingChange) {
    // The insert creates a missing player row and leaves an existing profile alone, so the UPDATE
    // below finds a row; score then moves by the result itself, not by one.
    db_.prepare(
           "INSERT INTO tour_players (gid, nick, country, city, sex) VALUES (?1,?2,?3,?4,?5) "
           "ON CONFLICT (gid, nick) DO NOTHING")
        .bind(1, kRelayGame)
        .bind(2, seat.nick)
        .bind(3, seat.country)
        .bind(4, seat.city)
        .bind(5, seat.sex)
        .run();
    db_.prepare(
           "UPDATE tour_players SET score = score + ?, games = games + 1, rating = rating + ? "
           "WHERE gid = ? AND nick = ?")
        .bind(1, static_cast<int64_t>(result))
        .bind(2, ratingChange)
        .bind(3, kRelayGame)
        .bind(4, seat.nick)
        .run();
  };
  update(s1, a, change);
  update(s2, -a, -change);
  t.commit();
}

void ClubService::freeSeat(int table, int seat) {
  commitPending();
  changed(kSeats);
  Transaction t(db_);
  // The default free seat also resets sex to 'M', unlike SetSeat, which keeps the sex sent.
  writeSeat(db_, kRelayGame, table, seat, Seat{});
  t.commit();
}

}  // namespace vantorn::club
