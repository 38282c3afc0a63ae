// The club's web service, free of any HTTP library: a request (method, path, body and the
// few headers it reads) goes in, an answer in the service's grammar comes out. Every request
// of the client's request table is served here through one table of requests (request_table.h),
// plus the documents, pictures and downloads.
//
// Writing requests that arrive together share one commit: each runs in its own savepoint of
// an open write transaction (all or nothing), and commitPending() commits them at once and
// only then hands out their answers, so no answer of a write leaves before the write is on
// disk. Answers of requests served while a commit is pending wait for it too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "club_db.h"
#include "club_limits.h"
#include "password_cache.h"

namespace vantorn::club {

struct RequestKind;

struct HttpRequest {
  std::string method;  // "GET" or "POST"
  std::string path;    // percent-encoded, without the query
  std::string body;
  std::string peer;  // caller's address (GET only)
  std::string host;  // Host header
  std::string userAgent;
};

struct HttpReply {
  int status = 200;
  std::string contentType = "text/plain; charset=windows-1251";
  std::string body;
  std::string filePath;  // when set, the answer is this file (body unused)
};

struct ClubConfig {
  std::string httpHost = "127.0.0.1";
  int httpPort = 8080;
  int relayBase = 5000;   // table t listens on relayBase + t
  std::string relayHost;  // the relay's address in the table list; empty: the caller's host
  std::string ftpDir;     // players' pictures, <nick>.jpg (where FTP uploads land)
  std::string staticDir;  // musik/, downloads/progr/cards/, progr/cards.html
  bool pauseTopLists = false;
  bool pauseChat = false;
  std::string radioUrl;  // the club's own radio station (--radio); empty: none
};

class ClubService {
 public:
  using Answer = std::function<void(HttpReply)>;

  ClubService(Database& db, ClubConfig config);

  // Serves a request; done gets the answer, at once or from the next commitPending().
  void serve(const HttpRequest& request, Answer done);
  // Commits the writes served since the last commit and hands out every waiting answer
  // (a failed commit turns the writes' answers into errors).
  void commitPending();
  bool pending() const { return !waiting_.empty(); }
  // serve() and commitPending() in one, for callers that answer one request at a time.
  HttpReply handle(const HttpRequest& request);
  // The answer serve() would give at once from the kept answers, if it would (a kept read's
  // request, nothing waiting for a commit); nullopt otherwise. Asking changes nothing, so a
  // front end may ask before it has taken the request fully apart.
  std::optional<std::string> keptAnswerFor(const HttpRequest& request);
  // False when keptAnswerFor() would answer nothing whatever the request.
  bool mayAnswerKept() const { return !open_ && !kept_.empty(); }
  // False when neither keptAnswerFor() nor isReadAnsweredAtOnce() would take a request.
  bool mayAnswerAhead() const { return !open_; }
  // True when serve() answers this request at once and it writes nothing: a well-formed
  // read of the table (its answer shows every committed write), with no write waiting.
  bool isReadAnsweredAtOnce(const HttpRequest& request) const;
  // True when asking the database whether another process wrote costs a round trip to a
  // server (PostgreSQL): a front end then gathers the kept reads of one round of the event
  // loop and answers them together inside a batch (below), which asks once for all of them.
  bool keptReadsWaitForBatch() const { return batchKept_; }
  // Whether keptAnswerFor() would answer this request if nobody else had written.
  bool holdsKeptAnswerFor(const HttpRequest& request) const;
  // True when serveTogether() would run this request's statement together with the others:
  // a well-formed read of one statement (RequestKind::query), on a database that reads
  // together (PostgreSQL), with no write waiting.
  bool readsTogether(const HttpRequest& request) const;
  // Serves reads held back (each answered at once, none of them writes) and hands each answer
  // to its done in their order. The statements of consecutive reads of one statement run
  // together (Database::readTogether: one round trip to a database server for all of them);
  // kept reads are answered from the kept answers (the database asked once whether another
  // process wrote, as in a kept batch); any other request is served as serve() serves it.
  struct HeldRequest {
    HttpRequest request;
    Answer done;
  };
  void serveTogether(std::vector<HeldRequest>& held);
  // Between these, whether another process wrote is asked once (at the first kept answer) and
  // holds for every request of the batch: every one must have been read before the batch began.
  void beginKeptBatch() {
    inBatch_ = true;
    batchChecked_ = false;
  }
  void endKeptBatch() { inBatch_ = false; }

  // For the tournament relay; each write commits at once.
  std::array<std::string, 2> seatNicks(int table);
  // Seat 1 reported the result a (seat 2's is -a): scores, games and ratings of both.
  void recordTourResult(int table, int a);
  void freeSeat(int table, int seat);

  const ClubConfig& config() const { return config_; }

 private:
  HttpReply post(const HttpRequest& request, const std::string& host);
  std::string callerHost(const std::string& hostHeader) const;
  // Kept answers whose request reads one of the topics are dropped.
  void changed(unsigned topics);
  std::optional<std::string> keptAnswer(const std::string& key);
  std::optional<std::string> keptKeyFor(const HttpRequest& request) const;
  // Keeps the answer of a kept read under its key, where answers may be kept now.
  void keepAnswer(const RequestKind& kind, const std::string& key, const std::string& answer);
  // The kind of a well-formed read that serve() answers at once (no write waits); nullptr
  // for anything else.
  const RequestKind* readAnsweredAtOnce(const HttpRequest& request) const;

  Database& db_;
  ClubConfig config_;
  PasswordCache logins_;
  // Answers of the kept reads by request, with the topics they read. Only kept where the
  // database tells when another process wrote (othersVersion), and then checked against it.
  struct Kept {
    std::string answer;
    unsigned topics;
  };
  std::unordered_map<std::string, Kept> kept_;
  std::optional<int64_t> othersVersion_;
  bool batchKept_ = false;
  bool inBatch_ = false;
  bool batchChecked_ = false;
  // The open write transaction and the answers that wait for its commit.
  bool open_ = false;
  std::size_t writes_ = 0;
  struct Waiting {
    Answer done;
    HttpReply reply;
  };
  std::vector<Waiting> waiting_;
};

}  // namespace vantorn::club
