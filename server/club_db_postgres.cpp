// The PostgreSQL store, through libpq: one connection per club process, statements prepared
// once on it with text values. Several club processes may share one database: writers take
// one transaction-scoped advisory lock, so write transactions run one at a time as they do
// on SQLite, and a commit waits for the server's flush to disk (synchronous_commit=on).
#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "club_db.h"

namespace vantorn::club {

namespace {

// The same tables as the SQLite schema. Nicks compare without case (citext); texts hold
// Windows-1251 bytes, so the database's encoding must pass bytes through (SQL_ASCII or WIN1251).
const char* const kSchema = R"sql(
CREATE EXTENSION IF NOT EXISTS citext;
CREATE TABLE IF NOT EXISTS accounts (
  nick     CITEXT PRIMARY KEY,
  pw_hash  TEXT NOT NULL,
  city TEXT NOT NULL, country1 TEXT NOT NULL, country2 TEXT NOT NULL, sex TEXT NOT NULL,
  email TEXT NOT NULL, dater TEXT NOT NULL, r01 TEXT NOT NULL, r02 TEXT NOT NULL, r03 TEXT NOT NULL,
  qexs BIGINT NOT NULL DEFAULT 0,
  r05 BIGINT NOT NULL DEFAULT 0, r06 BIGINT NOT NULL DEFAULT 0,
  created BIGINT NOT NULL DEFAULT (extract(epoch from now())::bigint)
);
CREATE TABLE IF NOT EXISTS contact_cards (
  nick CITEXT PRIMARY KEY REFERENCES accounts(nick),
  name1 TEXT, name2 TEXT, about TEXT, telephone TEXT, emailo TEXT, website TEXT, skype TEXT,
  ok TEXT, vk TEXT, telegram TEXT, facebook TEXT, twitter TEXT, instagramm TEXT, youtube TEXT
);
CREATE TABLE IF NOT EXISTS account_games (
  nick CITEXT NOT NULL REFERENCES accounts(nick),
  prefix TEXT NOT NULL,
  kon BIGINT NOT NULL, best BIGINT NOT NULL, rating DOUBLE PRECISION NOT NULL,
  ses BIGINT NOT NULL, konl BIGINT NOT NULL, score BIGINT NOT NULL, r1 BIGINT NOT NULL,
  r2 TEXT NOT NULL,
  PRIMARY KEY (nick, prefix)
);
CREATE INDEX IF NOT EXISTS account_games_by_rating ON account_games(prefix, rating DESC);
CREATE TABLE IF NOT EXISTS top_entries (
  rid BIGSERIAL PRIMARY KEY,
  gid BIGINT NOT NULL, score BIGINT NOT NULL,
  nick TEXT NOT NULL, country TEXT NOT NULL, city TEXT NOT NULL,
  r07 TEXT NOT NULL, r08 TEXT NOT NULL, r09 TEXT NOT NULL, r10 TEXT NOT NULL,
  created BIGINT NOT NULL DEFAULT (extract(epoch from now())::bigint)
);
CREATE INDEX IF NOT EXISTS top_entries_by_score ON top_entries(gid, score DESC, rid);
CREATE INDEX IF NOT EXISTS top_entries_by_nick ON top_entries(gid, nick, city);
-- How many entries of each list hold each score: a new entry's place is found from these
-- sums instead of counting the entries above it one by one. Kept by the handler that adds
-- entries; filled once from the entries of a database made before it existed.
CREATE TABLE IF NOT EXISTS top_scores (
  gid BIGINT NOT NULL, score BIGINT NOT NULL, n BIGINT NOT NULL,
  PRIMARY KEY (gid, score)
);
INSERT INTO top_scores (gid, score, n)
  SELECT gid, score, count(*) FROM top_entries
  WHERE NOT EXISTS (SELECT 1 FROM top_scores) GROUP BY gid, score;
CREATE TABLE IF NOT EXISTS counters (
  gid BIGINT PRIMARY KEY,
  stat1 BIGINT NOT NULL DEFAULT 0, stat2 BIGINT NOT NULL DEFAULT 0,
  stat3 BIGINT NOT NULL DEFAULT 0, stat4 TEXT NOT NULL DEFAULT '',
  x1 BIGINT NOT NULL DEFAULT 0, x2 BIGINT NOT NULL DEFAULT 0, x3 BIGINT NOT NULL DEFAULT 0,
  x4 BIGINT NOT NULL DEFAULT 0, x5 BIGINT NOT NULL DEFAULT 0, x6 BIGINT NOT NULL DEFAULT 0,
  x7 BIGINT NOT NULL DEFAULT 0, x8 BIGINT NOT NULL DEFAULT 0, x9 BIGINT NOT NULL DEFAULT 0,
  x10 BIGINT NOT NULL DEFAULT 0, x11 BIGINT NOT NULL DEFAULT 0, x12 BIGINT NOT NULL DEFAULT 0,
  staty BIGINT NOT NULL DEFAULT 0, statz TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS seats (
  gid BIGINT NOT NULL, num BIGINT NOT NULL, seat BIGINT NOT NULL,
  nick TEXT NOT NULL, score BIGINT NOT NULL, kon BIGINT NOT NULL, rating BIGINT NOT NULL,
  country TEXT NOT NULL, city TEXT NOT NULL, sex TEXT NOT NULL, ip TEXT NOT NULL,
  PRIMARY KEY (gid, num, seat)
);
CREATE TABLE IF NOT EXISTS tour_players (
  gid BIGINT NOT NULL, nick CITEXT NOT NULL,
  score BIGINT NOT NULL DEFAULT 0, games BIGINT NOT NULL DEFAULT 0,
  rating BIGINT NOT NULL DEFAULT 1000,
  country TEXT NOT NULL DEFAULT '#', city TEXT NOT NULL DEFAULT '#', sex TEXT NOT NULL DEFAULT 'M',
  PRIMARY KEY (gid, nick)
);
CREATE TABLE IF NOT EXISTS server_info (
  id BIGINT PRIMARY KEY CHECK (id = 1),
  state TEXT NOT NULL, message TEXT NOT NULL,
  news_number BIGINT NOT NULL, news_show TEXT NOT NULL,
  news_title TEXT NOT NULL, news_text TEXT NOT NULL, news_link TEXT NOT NULL
);
-- One row: stepped by every write transaction of the club, read by front ends that keep
-- answers (once per round of requests) to learn whether another front end wrote.
CREATE TABLE IF NOT EXISTS club_version (id BIGINT PRIMARY KEY CHECK (id = 1), v BIGINT NOT NULL);
INSERT INTO club_version VALUES (1, 0) ON CONFLICT DO NOTHING;
INSERT INTO server_info VALUES
  (1, 'Y', 'Welcome_to_the_Vantorn_club!', 1, 'N', 'Vantorn', 'Welcome!', '')
  ON CONFLICT DO NOTHING;
)sql";

// A write transaction and the advisory lock that writers of this club hold for its length,
// sent together (one round trip).
// Each write transaction steps the change counter (its new value is the answer), so that
// other front ends see at once that their kept answers may be stale.
constexpr const char* kBeginWrite =
    "BEGIN; SELECT pg_advisory_xact_lock(5661287); "
    "UPDATE club_version SET v = v + 1 WHERE id = 1 RETURNING v";

// "?" and "?N" placeholders become "$N" (outside quoted text); count is the highest number.
std::string numberedPlaceholders(const char* sql, int& count) {
  std::string out;
  count = 0;
  bool quoted = false;
  for (const char* p = sql; *p; ++p) {
    if (*p == '\'') quoted = !quoted;
    if (*p != '?' || quoted) {
      out.push_back(*p);
      continue;
    }
    int n = 0;
    while (p[1] >= '0' && p[1] <= '9') n = n * 10 + (*++p - '0');
    if (n == 0) n = count + 1;
    if (n > count) count = n;
    out += "$" + std::to_string(n);
  }
  return out;
}

bool succeeded(const PGresult* r) {
  auto status = PQresultStatus(r);
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

class PostgresDatabase;

// One cell of a result, read as the store's column types.
int64_t cellInteger(const PGresult* r, int row, int column) {
  return std::strtoll(PQgetvalue(r, row, column), nullptr, 10);
}
double cellReal(const PGresult* r, int row, int column) {
  return std::strtod(PQgetvalue(r, row, column), nullptr);
}
std::string cellText(const PGresult* r, int row, int column) {
  return std::string(PQgetvalue(r, row, column),
                     static_cast<std::size_t>(PQgetlength(r, row, column)));
}

// A real number as the text that PostgreSQL reads back to the same double.
std::string realText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The rows of a result held whole.
class ResultRows final : public Rows {
 public:
  explicit ResultRows(const PGresult* r) : r_(r) {}
  bool next() override { return ++row_ < PQntuples(r_); }
  int64_t integer(int column) const override { return cellInteger(r_, row_, column); }
  double real(int column) const override { return cellReal(r_, row_, column); }
  std::string text(int column) const override { return cellText(r_, row_, column); }
  bool isNull(int column) const override { return PQgetisnull(r_, row_, column) != 0; }

 private:
  const PGresult* r_;
  int row_ = -1;
};

// A value as text, as PostgresStatement binds it.
std::string valueText(const QueryValue& v) {
  if (const auto* n = std::get_if<int64_t>(&v)) return std::to_string(*n);
  if (const auto* r = std::get_if<double>(&v)) return realText(*r);
  return std::get<std::string>(v);
}

// The connection broke during a pipeline (or the pipeline went out of step with it).
struct PipelineLost : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class PostgresStatement final : public PreparedStatement {
 public:
  PostgresStatement(PostgresDatabase& db, std::string name, std::string text, int parameters)
      : db_(db),
        name_(std::move(name)),
        text_(std::move(text)),
        values_(static_cast<std::size_t>(parameters)) {}
  ~PostgresStatement() override { PQclear(result_); }

  void bindInteger(int index, int64_t value) override { set(index, std::to_string(value)); }
  void bindReal(int index, double value) override { set(index, realText(value)); }
  void bindText(int index, std::string_view value) override { set(index, std::string(value)); }

  bool step() override;
  int64_t integer(int column) const override { return cellInteger(result_, row_, column); }
  double real(int column) const override { return cellReal(result_, row_, column); }
  std::string text(int column) const override { return cellText(result_, row_, column); }
  bool isNull(int column) const override { return PQgetisnull(result_, row_, column) != 0; }
  void reset() override {
    PQclear(result_);
    result_ = nullptr;
    for (auto& v : values_) v.reset();
  }

 private:
  friend class PostgresDatabase;
  void set(int index, std::string value) {
    if (index >= 1 && index <= static_cast<int>(values_.size()))
      values_[static_cast<std::size_t>(index - 1)] = std::move(value);
  }

  PostgresDatabase& db_;
  std::string name_;
  std::string text_;  // with $N placeholders
  std::vector<std::optional<std::string>> values_;
  int preparedOn_ = -1;  // the connection (see PostgresDatabase::connection_) it is prepared on
  PGresult* result_ = nullptr;
  int row_ = 0;
};

// One connection to the server, opened again when it is lost (the server restarted, a
// network fault): a statement is prepared again on each new connection before its next run.
// A statement that finds the connection lost outside a write transaction (a read, or the
// start of a write) runs once more on a new connection; inside a write transaction the
// transaction is gone with the connection, so every statement up to its rollback fails and
// its requests get error answers (none of them was answered, so nothing answered is lost).
class PostgresDatabase final : public Database {
 public:
  explicit PostgresDatabase(const std::string& target) : target_(target) {
    connect();
    // Front ends starting together create the schema one after the other.
    exec("BEGIN; SELECT pg_advisory_xact_lock(5661287)");
    inWrite_ = true;
    exec(kSchema);
    commit();
  }
  ~PostgresDatabase() override {
    dropStatements();
    PQfinish(conn_);
  }

  void exec(const char* sql) override {
    const std::string_view text(sql);
    const bool ends = text == "COMMIT" || text == "ROLLBACK";
    if (ends && text == "ROLLBACK" && lostInWrite_) {
      // The transaction ended with the connection; nothing to roll back.
      inWrite_ = lostInWrite_ = false;
      return;
    }
    PGresult* r = run([&] { return PQexec(conn_, sql); });
    PQclear(r);
    if (ends) inWrite_ = false;
  }
  void begin() override {
    PGresult* r = run([&] { return PQexec(conn_, kBeginWrite); });
    inWrite_ = true;
    // The change counter after this transaction's own step: one more than the value seen
    // last means nobody else wrote in between.
    const int64_t v = std::strtoll(PQgetvalue(r, 0, 0), nullptr, 10);
    PQclear(r);
    if (v - 1 != lastSeen_) ++othersChanges_;
    lastSeen_ = v;
  }
  std::optional<int64_t> othersVersion() override {
    auto s = prepare("SELECT v FROM club_version WHERE id = 1");
    if (!s.step()) return std::nullopt;
    const int64_t v = s.integer(0);
    if (v != lastSeen_) ++othersChanges_;
    lastSeen_ = v;
    return othersChanges_;
  }
  const char* kind() const override { return "postgresql"; }

  bool readsTogether() const override { return true; }
  // The reads go out in one pipeline and their results come back together: one round trip
  // for all of them. Every result is in before any is handed out, so a connection lost on
  // the way is opened again and the reads run once more, and each is still handed out once.
  void readTogether(const std::vector<ReadQuery>& queries, const ReadDone& done) override {
    // Inside a write transaction (the relay's bookkeeping), or one read: one by one.
    if (queries.size() < 2 || inWrite_) {
      Database::readTogether(queries, done);
      return;
    }
    std::vector<PGresult*> results(queries.size(), nullptr);
    auto clear = [&results] {
      for (PGresult*& r : results) {
        PQclear(r);
        r = nullptr;
      }
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) connect();
        pipeline(queries, results);
        break;
      } catch (const std::exception&) {
        // Every read of this attempt fails; the next attempt runs them all again on a new
        // connection (this one may be lost, or stuck inside its pipeline).
        clear();
        PQfinish(conn_);
        conn_ = nullptr;
      }
    }
    for (std::size_t i = 0; i < queries.size(); ++i) {
      if (!results[i]) {
        done(i, nullptr);
        continue;
      }
      ResultRows rows(results[i]);
      done(i, &rows);
    }
    clear();
  }

  // Runs a prepared statement (prepared first when this connection has not seen it).
  PGresult* execute(PostgresStatement& s) {
    return run([&]() -> PGresult* {
      if (s.preparedOn_ != connection_) {
        PGresult* p = PQprepare(conn_, s.name_.c_str(), s.text_.c_str(), 0, nullptr);
        if (!p || PQresultStatus(p) != PGRES_COMMAND_OK) return p;
        PQclear(p);
        s.preparedOn_ = connection_;
      }
      std::vector<const char*> values;
      values.reserve(s.values_.size());
      for (const auto& v : s.values_) values.push_back(v ? v->c_str() : nullptr);
      return PQexecPrepared(conn_, s.name_.c_str(), static_cast<int>(values.size()), values.data(),
                            nullptr, nullptr, 0);
    });
  }

 protected:
  std::unique_ptr<PreparedStatement> compile(const char* sql) override {
    int parameters = 0;
    std::string text = numberedPlaceholders(sql, parameters);
    std::string name = "s" + std::to_string(++prepared_);
    return std::make_unique<PostgresStatement>(*this, std::move(name), std::move(text), parameters);
  }

 private:
  void connect() {
    PQfinish(conn_);
    conn_ = PQconnectdb(target_.c_str());
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
      std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
      PQfinish(conn_);
      conn_ = nullptr;
      throw std::runtime_error("cannot connect to the database: " + message);
    }
    ++connection_;
    const char* encoding = PQparameterStatus(conn_, "server_encoding");
    const std::string server = encoding ? encoding : "";
    if (server != "SQL_ASCII" && server != "WIN1251") {
      PQfinish(conn_);
      conn_ = nullptr;
      throw std::runtime_error("the database's encoding is " + server +
                               "; the club keeps Windows-1251 bytes and needs a database made "
                               "with ENCODING 'SQL_ASCII' (or 'WIN1251')");
    }
    PQsetClientEncoding(conn_, server.c_str());
    for (const char* setting :
         {"SET synchronous_commit = on", "SET client_min_messages = warning"}) {
      PGresult* r = PQexec(conn_, setting);
      const bool ok = r && succeeded(r);
      PQclear(r);
      if (!ok) throw std::runtime_error("cannot set up the database connection");
    }
  }

  // Sends the reads of queries in one pipeline, each prepared first where this connection has
  // not seen it, and one sync after them; results[i] gets each successful result. A failed
  // read makes the server skip the rest up to the sync: those go out again in a pipeline of
  // their own, so one failing read fails only itself. Throws PipelineLost when the connection
  // breaks.
  void pipeline(const std::vector<ReadQuery>& queries, std::vector<PGresult*>& results) {
    std::vector<PostgresStatement*> statements;
    statements.reserve(queries.size());
    for (const ReadQuery& q : queries)
      statements.push_back(&static_cast<PostgresStatement&>(compiled(q.sql)));
    std::vector<std::size_t> pending(queries.size());
    for (std::size_t i = 0; i < pending.size(); ++i) pending[i] = i;
    std::vector<std::string> texts;
    std::vector<const char*> values;
    while (!pending.empty()) {
      if (PQenterPipelineMode(conn_) != 1) throw PipelineLost(PQerrorMessage(conn_));
      struct Sent {
        bool prepare;
        std::size_t query;
      };
      std::vector<Sent> sent;
      std::vector<const PostgresStatement*> preparing;
      for (std::size_t i : pending) {
        PostgresStatement& st = *statements[i];
        if (st.preparedOn_ != connection_ &&
            std::find(preparing.begin(), preparing.end(), &st) == preparing.end()) {
          if (PQsendPrepare(conn_, st.name_.c_str(), st.text_.c_str(), 0, nullptr) != 1)
            throw PipelineLost(PQerrorMessage(conn_));
          sent.push_back({true, i});
          preparing.push_back(&st);
        }
        texts.clear();
        values.clear();
        for (const QueryValue& v : queries[i].values) texts.push_back(valueText(v));
        for (const std::string& t : texts) values.push_back(t.c_str());
        if (PQsendQueryPrepared(conn_, st.name_.c_str(), static_cast<int>(values.size()),
                                values.data(), nullptr, nullptr, 0) != 1)
          throw PipelineLost(PQerrorMessage(conn_));
        sent.push_back({false, i});
      }
      if (PQpipelineSync(conn_) != 1) throw PipelineLost(PQerrorMessage(conn_));
      std::vector<std::size_t> again;
      std::vector<const PostgresStatement*> failedPrepares;
      for (const Sent& item : sent) {
        PGresult* r = PQgetResult(conn_);
        if (!r) throw PipelineLost(PQerrorMessage(conn_));
        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_FATAL_ERROR && PQstatus(conn_) != CONNECTION_OK) {
          PQclear(r);
          throw PipelineLost(PQerrorMessage(conn_));
        }
        // Each result of a pipeline ends with a null one.
        if (PGresult* end = PQgetResult(conn_)) {
          PQclear(end);
          PQclear(r);
          throw PipelineLost("a pipeline went out of step");
        }
        PostgresStatement* st = statements[item.query];
        if (item.prepare) {
          if (status == PGRES_COMMAND_OK) st->preparedOn_ = connection_;
          if (status == PGRES_FATAL_ERROR) failedPrepares.push_back(st);
          PQclear(r);
        } else if (succeeded(r)) {
          results[item.query] = r;
        } else {
          // Skipped after another read's failure: again; failed itself: stays failed.
          if (status == PGRES_PIPELINE_ABORTED &&
              std::find(failedPrepares.begin(), failedPrepares.end(), st) == failedPrepares.end())
            again.push_back(item.query);
          PQclear(r);
        }
      }
      PGresult* sync = PQgetResult(conn_);
      const bool synced = sync && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
      PQclear(sync);
      if (!synced || PQexitPipelineMode(conn_) != 1)
        throw PipelineLost("a pipeline went out of step");
      pending.swap(again);
    }
  }

  // Runs one exchange with the server and returns its successful result; throws on an error.
  // A connection found lost is opened again; the exchange then runs once more when no write
  // transaction was open on the lost connection.
  template <typename Exchange>
  PGresult* run(Exchange exchange) {
    for (int attempt = 0;; ++attempt) {
      if (lostInWrite_) throw std::runtime_error("the database connection was lost");
      if (!conn_ || PQstatus(conn_) != CONNECTION_OK) connect();
      PGresult* r = exchange();
      if (r && succeeded(r)) return r;
      const std::string message = r ? PQresultErrorMessage(r) : PQerrorMessage(conn_);
      PQclear(r);
      if (PQstatus(conn_) == CONNECTION_OK || attempt > 0)
        throw std::runtime_error("sql failed: " + message);
      if (inWrite_) {
        lostInWrite_ = true;
        throw std::runtime_error("the database connection was lost: " + message);
      }
    }
  }

  std::string target_;
  PGconn* conn_ = nullptr;
  int connection_ = 0;  // counts the connections opened
  int prepared_ = 0;
  bool inWrite_ = false;      // a write transaction is open (begin() until COMMIT/ROLLBACK)
  bool lostInWrite_ = false;  // the connection was lost while it was
  // The shared change counter as last seen, and how often another connection moved it.
  int64_t lastSeen_ = -1;
  int64_t othersChanges_ = 0;
};

bool PostgresStatement::step() {
  if (!result_) {
    result_ = db_.execute(*this);
    row_ = 0;
  } else {
    ++row_;
  }
  return row_ < PQntuples(result_);
}

}  // namespace

std::unique_ptr<Database> openPostgres(const std::string& target) {
  return std::make_unique<PostgresDatabase>(target);
}

}  // namespace vantorn::club
