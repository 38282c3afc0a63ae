#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <stdexcept>

#include "club_db.h"

namespace vantorn::club {

namespace {

// The schema of a new database (the same tables as the PostgreSQL one in club_db_postgres.cpp).
// Text columns hold Windows-1251 bytes as they came.
const char* const kSchema = R"sql(
BEGIN IMMEDIATE;
CREATE TABLE IF NOT EXISTS accounts (
  nick     TEXT PRIMARY KEY COLLATE NOCASE,
  pw_hash  TEXT NOT NULL,
  city TEXT NOT NULL, country1 TEXT NOT NULL, country2 TEXT NOT NULL, sex TEXT NOT NULL,
  email TEXT NOT NULL, dater TEXT NOT NULL, r01 TEXT NOT NULL, r02 TEXT NOT NULL, r03 TEXT NOT NULL,
  qexs INTEGER NOT NULL DEFAULT 0,            -- R04, the Qexs balance
  r05 INTEGER NOT NULL DEFAULT 0, r06 INTEGER NOT NULL DEFAULT 0,
  created INTEGER NOT NULL DEFAULT (strftime('%s','now'))
);
CREATE TABLE IF NOT EXISTS contact_cards (
  nick TEXT PRIMARY KEY COLLATE NOCASE REFERENCES accounts(nick),
  name1 TEXT, name2 TEXT, about TEXT, telephone TEXT, emailo TEXT, website TEXT, skype TEXT,
  ok TEXT, vk TEXT, telegram TEXT, facebook TEXT, twitter TEXT, instagramm TEXT, youtube TEXT
);
CREATE TABLE IF NOT EXISTS account_games (   -- per account and game prefix (crdvan...)
  nick TEXT NOT NULL COLLATE NOCASE REFERENCES accounts(nick),
  prefix TEXT NOT NULL,
  kon INTEGER NOT NULL, best INTEGER NOT NULL, rating REAL NOT NULL, ses INTEGER NOT NULL,
  konl INTEGER NOT NULL, score INTEGER NOT NULL, r1 INTEGER NOT NULL, r2 TEXT NOT NULL,
  PRIMARY KEY (nick, prefix)
);
CREATE INDEX IF NOT EXISTS account_games_by_rating ON account_games(prefix, rating DESC);
CREATE TABLE IF NOT EXISTS top_entries (
  rid INTEGER PRIMARY KEY AUTOINCREMENT,
  gid INTEGER NOT NULL, score INTEGER NOT NULL,
  nick TEXT NOT NULL, country TEXT NOT NULL, city TEXT NOT NULL,
  r07 TEXT NOT NULL, r08 TEXT NOT NULL, r09 TEXT NOT NULL, r10 TEXT NOT NULL,
  created INTEGER NOT NULL DEFAULT (strftime('%s','now'))
);
CREATE INDEX IF NOT EXISTS top_entries_by_score ON top_entries(gid, score DESC, rid);
CREATE INDEX IF NOT EXISTS top_entries_by_nick ON top_entries(gid, nick, city);
-- How many entries of each list hold each score: a new entry's place is found from these
-- sums instead of counting the entries above it one by one. Kept by the handler that adds
-- entries; filled once from the entries of a database made before it existed.
CREATE TABLE IF NOT EXISTS top_scores (
  gid INTEGER NOT NULL, score INTEGER NOT NULL, n INTEGER NOT NULL,
  PRIMARY KEY (gid, score)
);
INSERT INTO top_scores (gid, score, n)
  SELECT gid, score, count(*) FROM top_entries
  WHERE NOT EXISTS (SELECT 1 FROM top_scores) GROUP BY gid, score;
CREATE TABLE IF NOT EXISTS counters (
  gid INTEGER PRIMARY KEY,
  stat1 INTEGER NOT NULL DEFAULT 0, stat2 INTEGER NOT NULL DEFAULT 0,
  stat3 INTEGER NOT NULL DEFAULT 0, stat4 TEXT NOT NULL DEFAULT '',
  x1 INTEGER NOT NULL DEFAULT 0, x2 INTEGER NOT NULL DEFAULT 0, x3 INTEGER NOT NULL DEFAULT 0,
  x4 INTEGER NOT NULL DEFAULT 0, x5 INTEGER NOT NULL DEFAULT 0, x6 INTEGER NOT NULL DEFAULT 0,
  x7 INTEGER NOT NULL DEFAULT 0, x8 INTEGER NOT NULL DEFAULT 0, x9 INTEGER NOT NULL DEFAULT 0,
  x10 INTEGER NOT NULL DEFAULT 0, x11 INTEGER NOT NULL DEFAULT 0, x12 INTEGER NOT NULL DEFAULT 0,
  staty INTEGER NOT NULL DEFAULT 0, statz TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS seats (
  gid INTEGER NOT NULL, num INTEGER NOT NULL, seat INTEGER NOT NULL,
  nick TEXT NOT NULL, score INTEGER NOT NULL, kon INTEGER NOT NULL, rating INTEGER NOT NULL,
  country TEXT NOT NULL, city TEXT NOT NULL, sex TEXT NOT NULL, ip TEXT NOT NULL,
  PRIMARY KEY (gid, num, seat)
);
CREATE TABLE IF NOT EXISTS tour_players (
  gid INTEGER NOT NULL, nick TEXT NOT NULL COLLATE NOCASE,
  score INTEGER NOT NULL DEFAULT 0, games INTEGER NOT NULL DEFAULT 0,
  rating INTEGER NOT NULL DEFAULT 1000,
  country TEXT NOT NULL DEFAULT '#', city TEXT NOT NULL DEFAULT '#', sex TEXT NOT NULL DEFAULT 'M',
  PRIMARY KEY (gid, nick)
);
CREATE TABLE IF NOT EXISTS server_info (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  state TEXT NOT NULL, message TEXT NOT NULL,
  news_number INTEGER NOT NULL, news_show TEXT NOT NULL,
  news_title TEXT NOT NULL, news_text TEXT NOT NULL, news_link TEXT NOT NULL
);
INSERT OR IGNORE INTO server_info VALUES
  (1, 'Y', 'Welcome_to_the_Vantorn_club!', 1, 'N', 'Vantorn', 'Welcome!', '');
COMMIT;
)sql";

// Adds SQLite's latest error message for db to what, so the exception says which call failed.
[[noreturn]] void fail(sqlite3* db, const char* what) {
  throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

class SqliteStatement final : public PreparedStatement {
 public:
  explicit SqliteStatement(sqlite3_stmt* s) : s_(s) {}
  ~SqliteStatement() override { sqlite3_finalize(s_); }
  void bindInteger(int index, int64_t value) override { sqlite3_bind_int64(s_, index, value); }
  void bindReal(int index, double value) override { sqlite3_bind_double(s_, index, value); }
  void bindText(int index, std::string_view value) override {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string_view can go away once
    // the bind returns.
    sqlite3_bind_text(s_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  }
  bool step() override {
    int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // fail is noreturn, so every other result code leaves step() with an exception.
    fail(sqlite3_db_handle(s_), "step");
  }
  int64_t integer(int column) const override { return sqlite3_column_int64(s_, column); }
  double real(int column) const override { return sqlite3_column_double(s_, column); }
  std::string text(int column) const override {
    // The text is read before its byte count and built with that explicit length, so zero bytes
    // inside the value are kept; a NULL column gives an empty string.
    const unsigned char* p = sqlite3_column_text(s_, column);
    return p ? std::string(reinterpret_cast<const char*>(p),
                           static_cast<std::size_t>(sqlite3_column_bytes(s_, column)))
             : std::string();
  }
  bool isNull(int column) const override { return sqlite3_column_type(s_, column) == SQLITE_NULL; }
  void reset() override {
    // Resetting alone keeps the old values bound; clearing them as well gives the next borrower no
    // values at all.
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }

 private:
  sqlite3_stmt* s_;
};

// One SQLite file in WAL mode with synchronous=FULL: a commit is on disk when it returns.
// BEGIN IMMEDIATE takes the file's write lock, so writers of every process take turns.
// With Writers::ThisProcess the club holds an exclusive lock on <file>.lock for its whole
// run, so no second club process writes the file behind the kept answers (tools such as the
// sqlite3 shell do not look at it: see docs/club.md).
class SqliteDatabase final : public Database {
 public:
  SqliteDatabase(const std::string& path, Writers writers) {
    // The lock only applies to sole-writer mode with a real file; ":memory:" has no file that
    // needs guarding.
    if (writers == Writers::ThisProcess && path != ":memory:") {
      const std::string lockPath = path + ".lock";
      lock_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
      if (lock_ < 0) throw std::runtime_error("cannot open " + lockPath);
      // LOCK_NB makes a second club process fail at once instead of waiting. The lock lasts until
      // the destructor closes lock_.
      if (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        ::close(lock_);
        throw std::runtime_error("another vantorn-club process uses the database " + path +
                                 " (on SQLite, one process serves both roles)");
      }
    }
    soleWriter_ = writers == Writers::ThisProcess;
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
      // sqlite3_open_v2 can hand back a handle even on failure; it is read for the message and
      // closed. A null handle means no memory for one.
      std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      if (lock_ >= 0) ::close(lock_);
      throw std::runtime_error("cannot open database " + path + ": " + message);
    }
    // Waits up to 5000 ms on another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    try {
      // WAL and the other settings are applied before the schema runs, so the schema transaction
      // already uses them.
      exec("PRAGMA journal_mode=WAL");
      exec("PRAGMA synchronous=FULL");
      exec("PRAGMA foreign_keys=ON");
      exec(kSchema);
    } catch (...) {
      sqlite3_close(db_);
      if (lock_ >= 0) ::close(lock_);
      throw;
    }
  }
  ~SqliteDatabase() override {
    // Every cached statement has to be finalised before sqlite3_close, or the connection stays
    // open.
    dropStatements();
    sqlite3_close(db_);
    if (lock_ >= 0) ::close(lock_);
  }

  void exec(const char* sql) override {
    char* error = nullptr;
    // error is allocated by SQLite, so it is copied into message and freed before the throw.
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      std::string message = error ? error : "unknown error";
      sqlite3_free(error);
      throw std::runtime_error(std::string("sql failed: ") + message);
    }
  }
  // Goes through the statement cache, so BEGIN IMMEDIATE is compiled once and reused.
  void begin() override { prepare("BEGIN IMMEDIATE").run(); }
  std::optional<int64_t> othersVersion() override {
    if (soleWriter_) return 0;  // nobody else writes: nothing to ask the file
    auto s = prepare("PRAGMA data_version");
    s.step();
    return s.integer(0);
  }
  const char* kind() const override { return "sqlite"; }

 protected:
  // Called only by compiled() when an SQL pointer is seen for the first time.
  std::unique_ptr<PreparedStatement> compile(const char* sql) override {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) fail(db_, "prepare");
    return std::make_unique<SqliteStatement>(stmt);
  }

 private:
  sqlite3* db_ = nullptr;
  int lock_ = -1;
  bool soleWriter_ = false;
};

}  // namespace

std::unique_ptr<Database> openPostgres(const std::string& target);  // club_db_postgres.cpp

bool isPostgresTarget(std::string_view target) {
  // rfind with position 0 only checks the start, so this is a prefix test.
  return target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Database> openDatabase(const std::string& target, Writers writers) {
  // writers only applies to SQLite; a PostgreSQL target ignores it.
  if (isPostgresTarget(target)) return openPostgres(target);
  return std::make_unique<SqliteDatabase>(target, writers);
}

Database::~Database() = default;

PreparedStatement& Database::compiled(const char* sql) {
  // The key is the pointer, not the text: two copies of the same SQL at different addresses are
  // compiled twice.
  auto it = statements_.find(sql);
  // compile runs before the insert, so when it throws nothing is added to the cache.
  if (it == statements_.end()) it = statements_.emplace(sql, compile(sql)).first;
  return *it->second;
}

// The statement comes back reset because the Statement that last borrowed it reset it when it was
// destroyed.
Statement Database::prepare(const char* sql) { return Statement(&compiled(sql)); }

Statement Database::prepare(const ReadQuery& query) {
  Statement s = prepare(query.sql);
  int index = 0;
  for (const QueryValue& v : query.values) {
    // Placeholders count from 1: values {5, "x"} bind 5 as an integer at 1 and "x" as text at 2.
    ++index;
    if (const auto* n = std::get_if<int64_t>(&v))
      s.bind(index, *n);
    else if (const auto* r = std::get_if<double>(&v))
      s.bind(index, *r);
    else
      s.bind(index, std::get<std::string>(v));
  }
  return s;
}

void Database::readTogether(const std::vector<ReadQuery>& queries, const ReadDone& done) {
  for (std::size_t i = 0; i < queries.size(); ++i) {
    std::optional<Statement> s;
    try {
      // A failed prepare or bind is reported as done(i, nullptr), and the remaining queries still
      // run.
      s.emplace(prepare(queries[i]));
    } catch (const std::exception&) {
      done(i, nullptr);
      continue;
    }
    StatementRows rows(*s);  // reading them may still throw: done catches that
    done(i, &rows);
  }
}

Statement::~Statement() {
  // A moved-from Statement holds nullptr and leaves the shared statement alone.
  if (s_) s_->reset();
}

Statement& Statement::bind(int index, int64_t value) {
  s_->bindInteger(index, value);
  return *this;
}

Statement& Statement::bind(int index, double value) {
  s_->bindReal(index, value);
  return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
  s_->bindText(index, value);
  return *this;
}

void Statement::run() {
  // step() throws on an error, so run() either finishes the statement or throws.
  while (step()) {}
}

Transaction::~Transaction() {
  if (!done_) {
    try {
      // A destructor must not throw, so a failed rollback is swallowed.
      db_.rollback();
    } catch (...) {}
  }
}

}  // namespace vantorn::club
