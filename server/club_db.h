// The club's store: one interface, two databases. SQLite (a file path, the embedded default,
// WAL mode) or PostgreSQL (a postgresql:// connection string, through libpq), with the same
// schema and the same semantics. Statements are prepared once per connection and reused;
// values are always bound, never pasted into SQL. SQL is written once with "?" or "?N"
// placeholders and works on both. Writing requests run inside a write transaction that the
// service opens (begin/commit), one at a time across every process on the database; a write
// is on disk before its answer leaves.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace vantorn::club {

// What a database does with one prepared statement.
class PreparedStatement {
 public:
  virtual ~PreparedStatement() = default;
  virtual void bindInteger(int index, int64_t value) = 0;
  virtual void bindReal(int index, double value) = 0;
  virtual void bindText(int index, std::string_view value) = 0;
  // Runs the statement on the first call; true while a row is available; throws on an error.
  virtual bool step() = 0;
  virtual int64_t integer(int column) const = 0;
  virtual double real(int column) const = 0;
  virtual std::string text(int column) const = 0;
  virtual bool isNull(int column) const = 0;
  // Ready for the next run, with no values bound.
  virtual void reset() = 0;
};

// A borrowed prepared statement; the database owns it and gets it back reset.
class Statement {
 public:
  explicit Statement(PreparedStatement* s) : s_(s) {}
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }

  Statement& bind(int index, int64_t value);
  Statement& bind(int index, double value);
  Statement& bind(int index, std::string_view value);
  Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
  Statement& bind(int index, const std::string& value) {
    return bind(index, std::string_view(value));
  }
  Statement& bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
  bool step() { return s_->step(); }
  // Runs a statement and drops its rows.
  void run();
  int64_t integer(int column) const { return s_->integer(column); }
  double real(int column) const { return s_->real(column); }
  std::string text(int column) const { return s_->text(column); }
  bool isNull(int column) const { return s_->isNull(column); }

 private:
  PreparedStatement* s_;
};

// A read of one prepared statement: its SQL (a string literal, as for Database::prepare)
// and its values, "?" or "?N" in order from 1.
using QueryValue = std::variant<int64_t, double, std::string>;
struct ReadQuery {
  const char* sql = nullptr;
  std::vector<QueryValue> values;
};

// The rows of one read's result, one after the other.
class Rows {
 public:
  virtual ~Rows() = default;
  // True while a row is available (the first call moves to the first row).
  virtual bool next() = 0;
  virtual int64_t integer(int column) const = 0;
  virtual double real(int column) const = 0;
  virtual std::string text(int column) const = 0;
  virtual bool isNull(int column) const = 0;
};

// The rows of a borrowed statement, run on the first next().
class StatementRows final : public Rows {
 public:
  explicit StatementRows(Statement& s) : s_(s) {}
  bool next() override { return s_.step(); }
  int64_t integer(int column) const override { return s_.integer(column); }
  double real(int column) const override { return s_.real(column); }
  std::string text(int column) const override { return s_.text(column); }
  bool isNull(int column) const override { return s_.isNull(column); }

 private:
  Statement& s_;
};

class Database {
 public:
  virtual ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // A prepared statement for sql, reset and with its bindings cleared. sql is a string
  // literal: statements are kept by its address.
  Statement prepare(const char* sql);
  // Runs SQL without results (no values).
  virtual void exec(const char* sql) = 0;
  // A statement of query, prepared and with its values bound.
  Statement prepare(const ReadQuery& query);

  // Runs reads outside a write transaction and hands each one's rows to done(i, rows) in the
  // order of queries, each once; rows is nullptr when queries[i] failed (the others are read
  // all the same). The rows are valid during its call only, and reading them may still throw
  // (a late failure of that read): done must let nothing out. PostgreSQL
  // sends them together in one pipeline (one round trip for all); SQLite runs them one after
  // the other.
  using ReadDone = std::function<void(std::size_t i, Rows* rows)>;
  virtual void readTogether(const std::vector<ReadQuery>& queries, const ReadDone& done);
  // True when readTogether() costs less than its reads one by one (a database server).
  virtual bool readsTogether() const { return false; }

  // The write transaction: only one is open at a time across every process on the database,
  // so writers are serialised as if the club were one process. Savepoints nest inside it.
  virtual void begin() = 0;
  void commit() { exec("COMMIT"); }
  void rollback() { exec("ROLLBACK"); }
  void savepoint() { exec("SAVEPOINT request"); }
  void releaseSavepoint() { exec("RELEASE SAVEPOINT request"); }
  void rollbackToSavepoint() { exec("ROLLBACK TO SAVEPOINT request"); }

  // A number that changes whenever another connection (another process) has committed a
  // write since the last call (constant when nobody else writes); nullopt when the database
  // cannot tell cheaply. Kept answers are only correct where it is known.
  virtual std::optional<int64_t> othersVersion() = 0;
  virtual const char* kind() const = 0;  // "sqlite" or "postgresql"

 protected:
  Database() = default;
  virtual std::unique_ptr<PreparedStatement> compile(const char* sql) = 0;
  // Forgets every prepared statement (before the connection closes).
  void dropStatements() { statements_.clear(); }
  // The prepared statement of sql, compiled on first use (not reset: for readTogether()).
  PreparedStatement& compiled(const char* sql);

 private:
  std::unordered_map<const char*, std::unique_ptr<PreparedStatement>> statements_;
};

// Who writes a SQLite file. Shared: any number of connections and processes, and kept
// answers are checked against the file's change counter before each use. ThisProcess: the
// club process that opens it is its only writer (a lock file next to it, <file>.lock, keeps a
// second club process out), so kept answers only need to be dropped on its own writes.
// PostgreSQL is always shared.
enum class Writers { Shared, ThisProcess };

// Opens the store named by target: a postgresql:// (or postgres://) connection string, else
// a SQLite file path (created on first start). Creates the schema when missing; throws
// std::runtime_error when the database cannot be opened or used, or, with
// Writers::ThisProcess, when another process holds the SQLite file.
std::unique_ptr<Database> openDatabase(const std::string& target,
                                       Writers writers = Writers::Shared);
bool isPostgresTarget(std::string_view target);

// A write transaction for the relay's bookkeeping and for tools: rolls back when destroyed
// without commit().
class Transaction {
 public:
  explicit Transaction(Database& db) : db_(db) { db_.begin(); }
  ~Transaction();
  void commit() {
    db_.commit();
    done_ = true;
  }

 private:
  Database& db_;
  bool done_ = false;
};

}  // namespace vantorn::club
