// The PostgreSQL store, through libpq: one connection per club process, statements prepared
// once on it with text values. Several club processes may share one database: writers take
// one transaction-scoped advisory lock, so write transactions run one at a time as they do
// on SQLite, and a commit waits for the server's flush to disk (synchronous_commit=on).
#include <libpq-fe.h>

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
INSERT INTO server_info VALUES
  (1, 'Y', 'Welcome_to_the_Vantorn_club!', 1, 'N', 'Vantorn', 'Welcome!', '')
  ON CONFLICT DO NOTHING;
)sql";

// A write transaction and the advisory lock that writers of this club hold for its length,
// sent together (one round trip).
constexpr const char* kBeginWrite = "BEGIN; SELECT pg_advisory_xact_lock(5661287)";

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

[[noreturn]] void fail(PGconn* conn, const char* what, const PGresult* result = nullptr) {
  std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
  throw std::runtime_error(std::string(what) + ": " + message);
}

bool succeeded(const PGresult* r) {
  auto status = PQresultStatus(r);
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

class PostgresStatement final : public PreparedStatement {
 public:
  PostgresStatement(PGconn* conn, std::string name, int parameters)
      : conn_(conn), name_(std::move(name)), values_(static_cast<std::size_t>(parameters)) {}
  ~PostgresStatement() override { PQclear(result_); }

  void bindInteger(int index, int64_t value) override { set(index, std::to_string(value)); }
  void bindReal(int index, double value) override {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    set(index, text);
  }
  void bindText(int index, std::string_view value) override { set(index, std::string(value)); }

  bool step() override {
    if (!result_) {
      std::vector<const char*> values;
      for (const auto& v : values_) values.push_back(v ? v->c_str() : nullptr);
      result_ = PQexecPrepared(conn_, name_.c_str(), static_cast<int>(values.size()), values.data(),
                               nullptr, nullptr, 0);
      if (!result_ || !succeeded(result_)) fail(conn_, "step", result_);
      row_ = 0;
    } else {
      ++row_;
    }
    return row_ < PQntuples(result_);
  }
  int64_t integer(int column) const override {
    return std::strtoll(PQgetvalue(result_, row_, column), nullptr, 10);
  }
  double real(int column) const override {
    return std::strtod(PQgetvalue(result_, row_, column), nullptr);
  }
  std::string text(int column) const override {
    return std::string(PQgetvalue(result_, row_, column),
                       static_cast<std::size_t>(PQgetlength(result_, row_, column)));
  }
  bool isNull(int column) const override { return PQgetisnull(result_, row_, column) != 0; }
  void reset() override {
    PQclear(result_);
    result_ = nullptr;
    for (auto& v : values_) v.reset();
  }

 private:
  void set(int index, std::string value) {
    if (index >= 1 && index <= static_cast<int>(values_.size()))
      values_[static_cast<std::size_t>(index - 1)] = std::move(value);
  }

  PGconn* conn_;
  std::string name_;
  std::vector<std::optional<std::string>> values_;
  PGresult* result_ = nullptr;
  int row_ = 0;
};

class PostgresDatabase final : public Database {
 public:
  explicit PostgresDatabase(const std::string& target) : conn_(PQconnectdb(target.c_str())) {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
      std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
      PQfinish(conn_);
      throw std::runtime_error("cannot connect to the database: " + message);
    }
    const char* encoding = PQparameterStatus(conn_, "server_encoding");
    const std::string server = encoding ? encoding : "";
    if (server != "SQL_ASCII" && server != "WIN1251") {
      PQfinish(conn_);
      throw std::runtime_error("the database's encoding is " + server +
                               "; the club keeps Windows-1251 bytes and needs a database made "
                               "with ENCODING 'SQL_ASCII' (or 'WIN1251')");
    }
    PQsetClientEncoding(conn_, server.c_str());
    exec("SET synchronous_commit = on");
    exec("SET client_min_messages = warning");  // no notices about tables that exist
    // Front ends starting together create the schema one after the other.
    begin();
    exec(kSchema);
    commit();
  }
  ~PostgresDatabase() override {
    dropStatements();
    PQfinish(conn_);
  }

  void exec(const char* sql) override {
    PGresult* r = PQexec(conn_, sql);
    if (!r || !succeeded(r)) {
      std::string message = r ? PQresultErrorMessage(r) : PQerrorMessage(conn_);
      PQclear(r);
      throw std::runtime_error(std::string("sql failed: ") + message);
    }
    PQclear(r);
  }
  void begin() override { exec(kBeginWrite); }
  std::optional<int64_t> othersVersion() override { return std::nullopt; }
  const char* kind() const override { return "postgresql"; }

 protected:
  std::unique_ptr<PreparedStatement> compile(const char* sql) override {
    int parameters = 0;
    std::string text = numberedPlaceholders(sql, parameters);
    std::string name = "s" + std::to_string(++prepared_);
    PGresult* r = PQprepare(conn_, name.c_str(), text.c_str(), 0, nullptr);
    if (!r || PQresultStatus(r) != PGRES_COMMAND_OK) {
      std::string message = r ? PQresultErrorMessage(r) : PQerrorMessage(conn_);
      PQclear(r);
      throw std::runtime_error("prepare: " + message + " in " + text);
    }
    PQclear(r);
    return std::make_unique<PostgresStatement>(conn_, std::move(name), parameters);
  }

 private:
  PGconn* conn_;
  int prepared_ = 0;
};

}  // namespace

std::unique_ptr<Database> openPostgres(const std::string& target) {
  return std::make_unique<PostgresDatabase>(target);
}

}  // namespace vantorn::club
