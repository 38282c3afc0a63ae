// The games address (top lists 5, 105, 305 and the chat, list 100) and the statistics
// address (launches, likes, game counters).
#include "service_common.h"

namespace vantorn::club {

namespace {

// Only these four list numbers are accepted; any other value within range still ends in BadRequest
// through listId.
bool knownList(int64_t gid) { return gid == 5 || gid == 105 || gid == 305 || gid == 100; }

// The range check comes first and the membership check second; ReadTopListCount reads the number
// from 'rgid', the other list requests from 'gid'.
int64_t listId(const Fields& f, const char* name) {
  int64_t gid = f.integer(name, 0, kMaxGid);
  if (!knownList(gid)) throw BadRequest("unknown list");
  return gid;
}

// One list row: place, rid, score, nick, country, city, R07..R10.
template <typename Row>
std::string listRow(int64_t place, const Row& s) {
  // Works for both query shapes: column 0 is rid, 1 the score, and 2 to 8 are text; place 3, rid
  // 17, score 250 begins '$3 17 250'.
  std::string row = "$" + std::to_string(place) + " " + std::to_string(s.integer(0)) + " " +
                    std::to_string(s.integer(1));
  for (int c = 2; c < 9; ++c) row += " " + s.text(c);
  return row + "*";
}

// Ten best entries of one list; equal scores are ordered by the lower rid.
ReadQuery topListQuery(RequestContext&, const Fields& f) {
  return {
      "SELECT rid, score, nick, country, city, r07, r08, r09, r10 FROM top_entries "
      "WHERE gid = ? ORDER BY score DESC, rid LIMIT 10",
      {listId(f, "gid")}};
}

std::string topListAnswer(RequestContext&, const Fields&, Rows& rows) {
  std::string answer;
  for (int64_t place = 1; rows.next(); ++place) answer += listRow(place, rows);
  // An empty list answers '#', so the reply is never empty.
  return answer.empty() ? "#" : answer;
}

// ReadTopListAround: the caller's own entries with their places, in one query. Entries with a
// higher score (counted by top_scores), or the same score and entered earlier, stand before
// an entry.
ReadQuery aroundQuery(RequestContext&, const Fields& f) {
  int64_t gid = listId(f, "gid");
  std::string nick = f.word("nick", 1, 12, Charset::Words);
  std::string city = f.word("city", 0, 15, Charset::Words);
  // Several entries of one nick and city can match; at most ten come back, best first. With 3
  // entries above score 250 and two earlier ones at 250, an entry's place is 3 + 2 + 1 = 6.
  return {
      "SELECT e.rid, e.score, e.nick, e.country, e.city, e.r07, e.r08, e.r09, e.r10, "
      "(SELECT coalesce(sum(s.n), 0) FROM top_scores s "
      " WHERE s.gid = e.gid AND s.score > e.score) + "
      "(SELECT count(*) FROM top_entries o "
      " WHERE o.gid = e.gid AND o.score = e.score AND o.rid < e.rid) + 1 "
      "FROM top_entries e WHERE e.gid = ? AND e.nick = ? AND e.city = ? "
      "ORDER BY e.score DESC, e.rid LIMIT 10",
      {gid, std::move(nick), std::move(city)}};
}

std::string aroundAnswer(RequestContext&, const Fields&, Rows& rows) {
  // The place is column 9, computed by the query, not the position in the result.
  std::string answer;
  while (rows.next()) answer += listRow(rows.integer(9), rows);
  return answer.empty() ? "#" : answer;
}

ReadQuery countQuery(RequestContext&, const Fields& f) {
  // The total comes from the per-score counts instead of counting entry rows.
  return {"SELECT coalesce(sum(n), 0) FROM top_scores WHERE gid = ?", {listId(f, "rgid")}};
}

std::string countAnswer(RequestContext&, const Fields&, Rows& rows) {
  // An aggregate without GROUP BY returns exactly one row, so next() is not checked; an empty list
  // gives 0.
  rows.next();
  return numberAnswer(rows.integer(0));
}

// Every field is validated before the first write, so a BadRequest leaves both tables untouched.
std::string submit(Database& db, const Fields& f) {
  int64_t gid = listId(f, "gid");
  std::string nick = f.word("nick", 2, 12, Charset::Words);
  std::string city = f.word("city", 2, 15, Charset::Words);
  std::string country = f.word("country", 0, 20, Charset::Words);
  // The score may be negative, but only within 32-bit range.
  int64_t score = f.integer("score", INT32_MIN, INT32_MAX);
  std::string r7 = f.word("R7", 1, 1, Charset::Latin);
  std::string r8 = f.word("R8", 0, 10, Charset::WordsHash);
  std::string r9 = f.word("R9", 1, 60, Charset::WordsHash);
  std::string r10 = f.word("R10", 1, 80, Charset::WordsHash);
  // The entry goes in first, then its score count; placements read top_scores while lists read
  // top_entries, so the two must stay in step.
  db.prepare(
        "INSERT INTO top_entries (gid, score, nick, country, city, r07, r08, r09, r10) "
        "VALUES (?,?,?,?,?,?,?,?,?)")
      .bind(1, gid)
      .bind(2, score)
      .bind(3, nick)
      .bind(4, country)
      .bind(5, city)
      .bind(6, r7)
      .bind(7, r8)
      .bind(8, r9)
      .bind(9, r10)
      .run();
  // The entries with this score (the new one included) and those above it, in one statement.
  auto count = db.prepare(
      "INSERT INTO top_scores (gid, score, n) VALUES (?1, ?2, 1) "
      "ON CONFLICT (gid, score) DO UPDATE SET n = top_scores.n + 1 RETURNING n, "
      "(SELECT coalesce(sum(a.n), 0) FROM top_scores a WHERE a.gid = ?1 AND a.score > ?2)");
  // RETURNING gives n after the increment and the sum of counts above the score: n = 3 with 5
  // above answers $8#.
  count.bind(1, gid).bind(2, score);
  // A missing returned row is a server failure, not a bad request, hence runtime_error.
  if (!count.step()) throw std::runtime_error("no score count");
  // Writers take turns, so the new entry is the latest: every other entry with its score
  // was entered earlier and stands before it.
  return numberAnswer(count.integer(1) + count.integer(0));
}

// Creates the row with its column defaults if absent, so the UPDATE that follows has a row to
// change.
void ensureCounters(Database& db, int64_t gid) {
  db.prepare("INSERT INTO counters (gid) VALUES (?) ON CONFLICT DO NOTHING").bind(1, gid).run();
}

// Statistics accept any id from 1 to kMaxGid, unlike the fixed set of top lists.
int64_t statsId(const Fields& f) { return f.integer("gid", 1, kMaxGid); }

ReadQuery statsQuery(RequestContext&, const Fields& f) {
  return {
      "SELECT stat1, stat2, stat3, stat4, x1, x2, x3, x4, x5, x6, x7, x8, x9, x10, x11, x12, "
      "staty, statz FROM counters WHERE gid = ?",
      {statsId(f)}};
}

std::string statsAnswer(RequestContext&, const Fields&, Rows& rows) {
  // Eighteen space-separated columns between '$' and '*'; columns 3 (stat4) and 17 (statz) are
  // text, the rest numbers.
  std::string answer = "$";
  if (rows.next()) {
    for (int c = 0; c < 18; ++c) {
      if (c) answer += ' ';
      answer += (c == 3 || c == 17) ? rows.text(c) : std::to_string(rows.integer(c));
    }
  } else {
    // Without a row the answer keeps that shape: sixteen zeros, the double space is the empty
    // stat4, and the trailing space the empty statz.
    answer += "0 0 0  0 0 0 0 0 0 0 0 0 0 0 0 0 ";
  }
  return answer + "*";
}

std::string sendLaunch(Database& db, const Fields& f) {
  int64_t gid = statsId(f);
  // Each step lies between 0 and kMaxCounterStep, so these counters never decrease.
  int64_t stat1 = f.integer("stat1", 0, kMaxCounterStep),
          stat2 = f.integer("stat2", 0, kMaxCounterStep);
  ensureCounters(db, gid);
  db.prepare("UPDATE counters SET stat1 = stat1 + ?, stat2 = stat2 + ? WHERE gid = ?")
      .bind(1, stat1)
      .bind(2, stat2)
      .bind(3, gid)
      .run();
  return "$ok#";
}

std::string sendStats34(Database& db, const Fields& f) {
  int64_t gid = statsId(f);
  int64_t stat3 = f.integer("stat3", 0, kMaxCounterStep);
  std::string stat4 = f.word("stat4", 0, 12, Charset::Words);
  ensureCounters(db, gid);
  // An empty stat4 keeps the stored text and any other replaces it; stat3 is added in both cases.
  db.prepare(
        "UPDATE counters SET stat3 = stat3 + ?1, "
        "stat4 = CASE WHEN CAST(?2 AS TEXT) = '' THEN stat4 ELSE CAST(?2 AS TEXT) END "
        "WHERE gid = ?3")
      .bind(1, stat3)
      .bind(2, stat4)
      .bind(3, gid)
      .run();
  return "$ok#";
}

std::string sendGameStats(Database& db, const Fields& f) {
  int64_t gid = statsId(f);
  // Fields R1 to R12 feed x1 to x12; unlike the launch counters these steps may be negative, so
  // game counters can go down.
  int64_t r[12];
  for (int i = 0; i < 12; ++i)
    r[i] = f.integer("R" + std::to_string(i + 1), -kMaxCounterStep, kMaxCounterStep);
  ensureCounters(db, gid);
  auto s = db.prepare(
      "UPDATE counters SET x1 = x1 + ?, x2 = x2 + ?, x3 = x3 + ?, x4 = x4 + ?, x5 = x5 + ?, "
      "x6 = x6 + ?, x7 = x7 + ?, x8 = x8 + ?, x9 = x9 + ?, x10 = x10 + ?, x11 = x11 + ?, "
      "x12 = x12 + ? WHERE gid = ?");
  // Placeholders follow statement order: 1 to 12 for x1 to x12, 13 for the gid.
  for (int i = 0; i < 12; ++i) s.bind(i + 1, r[i]);
  s.bind(13, gid).run();
  return "$ok#";
}

}  // namespace

const std::vector<RequestKind>& listRequests() {
  using online::FormKind;
  // Writers carry a handler lambda; readers carry a query and an answer builder instead, with
  // nullptr in the handler slot.
  static const std::vector<RequestKind> rows = {
      {"ReadTopListCount", "/games", "rgid", false, nullptr, FormKind::Encoded, nullptr, kNoTopic,
       kNoTopic, nullptr, countQuery, countAnswer},
      {"SubmitTopList", "/games", "score", false, nullptr, FormKind::Plain,
       [](RequestContext& c, const Fields& f) { return submit(c.db, f); }, kTopLists, kNoTopic},
      {"ReadTopListAround", "/games", "nick", false, nullptr, FormKind::Plain, nullptr, kNoTopic,
       kNoTopic, nullptr, aroundQuery, aroundAnswer},
      {"ReadTopList", "/games", "gid", false, nullptr, FormKind::Encoded, nullptr, kNoTopic,
       kTopLists, nullptr, topListQuery, topListAnswer},
      {"SendLaunch", "/stats", "stat1", false, nullptr, FormKind::Plain,
       [](RequestContext& c, const Fields& f) { return sendLaunch(c.db, f); }, kCounters, kNoTopic},
      {"SendStats34", "/stats", "stat3", false, nullptr, FormKind::Plain,
       [](RequestContext& c, const Fields& f) { return sendStats34(c.db, f); }, kCounters,
       kNoTopic},
      {"SendGameStats", "/stats", "R1", false, nullptr, FormKind::Plain,
       [](RequestContext& c, const Fields& f) { return sendGameStats(c.db, f); }, kCounters,
       kNoTopic},
      {"ReadStats", "/stats", "gid", false, nullptr, FormKind::Encoded, nullptr, kNoTopic, kNoTopic,
       nullptr, statsQuery, statsAnswer},
  };
  return rows;
}

}  // namespace vantorn::club
