// The table of requests: for each request of the service its path, the key that tells it
// from the others at that path, how its form is sent (plain bytes or percent-encoded), its
// handler, and what it writes. The table drives the dispatch, the write transactions and the
// kept answers: only writing requests open a write, and they drop only the kept answers that
// read what they change.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "club_db.h"
#include "club_service.h"
#include "online/forms.h"
#include "password_cache.h"

namespace vantorn::club {

class Fields;

// What a request reads or writes, for the kept answers.
enum Topic : unsigned {
  kNoTopic = 0,
  kAccounts = 1u << 0,
  kCards = 1u << 1,
  kAccountGames = 1u << 2,
  kTopLists = 1u << 3,
  kCounters = 1u << 4,
  kSeats = 1u << 5,
  kTourPlayers = 1u << 6,
  kServerInfo = 1u << 7,
};

struct RequestContext {
  Database& db;
  PasswordCache& logins;
  const ClubConfig& config;
  const std::string& host;  // the address the caller reached us by (the relay's, too)
  const std::string& key;   // the key the request was told by (it may carry a number)
  std::string prepared;     // what the row's prepare step made, if it has one
};

using RequestHandler = std::string (*)(RequestContext& c, const Fields& f);
// The two halves of a read that runs one prepared statement: its query from the fields (no
// database; throws BadRequest as the handler would), and its answer from the query's rows.
using ReadQueryMaker = ReadQuery (*)(RequestContext& c, const Fields& f);
using ReadAnswerMaker = std::string (*)(RequestContext& c, const Fields& f, Rows& rows);

struct RequestKind {
  const char* name;
  const char* path;
  // The form holds this key (with keyIsPrefix, a key that begins with it) ...
  const char* key;
  bool keyIsPrefix;
  // ... and, when set, this one too ("!" in front: it does not hold it).
  const char* andKey;
  online::FormKind form;
  RequestHandler handler;  // nullptr for a read in two halves (query and answer below)
  unsigned writes;         // topics it changes; kNoTopic for a read
  unsigned keep;           // a read whose answers are kept until one of these topics changes
  // Slow work of a write that needs no transaction (a password hash), run before its
  // transaction opens; its result reaches the handler as RequestContext::prepared.
  RequestHandler prepare = nullptr;
  // A read of one prepared statement in two halves (both set, in place of handler): the
  // reads of one round of a front end then run their statements together
  // (Database::readTogether), one round trip to a database server for all of them.
  ReadQueryMaker query = nullptr;
  ReadAnswerMaker answer = nullptr;

  // Serves the request alone: its handler, or its query run at once and its answer.
  std::string run(RequestContext& c, const Fields& f) const {
    if (!query) return handler(c, f);
    Statement s = c.db.prepare(query(c, f));
    StatementRows rows(s);
    return answer(c, f, rows);
  }
};

// The rows of each address, in the order they are tried (first match wins).
const std::vector<RequestKind>& accountRequests();
const std::vector<RequestKind>& listRequests();
const std::vector<RequestKind>& tournamentRequests();
// All of them.
const std::vector<RequestKind>& requestTable();
bool isRequestPath(std::string_view path);

struct ParsedRequest {
  const RequestKind* kind;
  std::string key;  // the key that told it
  online::FormFields fields;
};

// Reads a POST body of path: splits it into pairs (a top-list entry's closing "*" dropped),
// tells the request by its keys, and decodes the values of an encoded form; a plain form's
// values stay the bytes as sent. Throws BadRequest for a body that is not one of the table's
// requests.
ParsedRequest parseRequest(std::string_view path, std::string_view body);

}  // namespace vantorn::club
