#include "club_service.h"

#include <cmath>
#include <set>

#include "online/transport.h"
#include "service_common.h"

namespace vantorn::club {

// ---- Fields ----------------------------------------------------------------------------

Fields::Fields(online::FormFields f) : fields_(std::move(f)) {
  std::set<std::string> seen;
  for (const auto& [key, value] : fields_)
    if (!seen.insert(key).second) throw BadRequest("duplicate key " + key);
}

bool Fields::has(std::string_view key) const {
  for (const auto& [k, v] : fields_)
    if (k == key) return true;
  return false;
}

std::optional<std::string> Fields::keyStartingWith(std::string_view prefix) const {
  for (const auto& [k, v] : fields_)
    if (std::string_view(k).substr(0, prefix.size()) == prefix) return k;
  return std::nullopt;
}

const std::string& Fields::raw(std::string_view key) const {
  for (const auto& [k, v] : fields_)
    if (k == key) return v;
  throw BadRequest("missing " + std::string(key));
}

bool allowedByte(unsigned char c, Charset charset) {
  if (charset == Charset::Card) return c >= 0x20 && c != 0x7F && c != '$' && c != '~' && c != '&';
  bool latin = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '!' || c == '(' || c == ')' || c == ',' || c == '-' || c == '.' || c == '@' ||
               c == '_';
  if (latin) return true;
  if (charset == Charset::Latin) return false;
  bool cyrillic = c >= 0xC0 || c == 0xA8 || c == 0xB8;
  if (cyrillic) return true;
  return charset == Charset::WordsHash && c == '#';
}

std::string Fields::word(std::string_view key, std::size_t minLen, std::size_t maxLen,
                         Charset charset) const {
  const std::string& v = raw(key);
  if (v.size() < minLen || v.size() > maxLen) throw BadRequest("bad length of " + std::string(key));
  for (unsigned char c : v)
    if (!allowedByte(c, charset)) throw BadRequest("bad character in " + std::string(key));
  return v;
}

int64_t Fields::integer(std::string_view key, int64_t min, int64_t max) const {
  const std::string& v = raw(key);
  if (v.empty() || v.size() > 20) throw BadRequest("bad number " + std::string(key));
  std::size_t i = v[0] == '-' ? 1 : 0;
  if (i == v.size()) throw BadRequest("bad number " + std::string(key));
  int64_t n = 0;
  for (; i < v.size(); ++i) {
    if (v[i] < '0' || v[i] > '9') throw BadRequest("bad number " + std::string(key));
    if (n > (INT64_MAX - 9) / 10) throw BadRequest("number too large " + std::string(key));
    n = n * 10 + (v[i] - '0');
  }
  if (v[0] == '-') n = -n;
  if (n < min || n > max) throw BadRequest("number out of range " + std::string(key));
  return n;
}

double Fields::rating(std::string_view key) const {
  const std::string& v = raw(key);
  // Sent as "-digits.digits" (or "0"); any other text is not a rating.
  if (v.empty() || v.size() > 40) throw BadRequest("bad rating");
  std::size_t i = v[0] == '-' ? 1 : 0, digits = 0, points = 0;
  for (; i < v.size(); ++i) {
    if (v[i] == '.') {
      ++points;
    } else if (v[i] >= '0' && v[i] <= '9') {
      ++digits;
    } else {
      throw BadRequest("bad rating");
    }
  }
  if (digits == 0 || points > 1) throw BadRequest("bad rating");
  double r = std::stod(v);
  if (!std::isfinite(r) || std::fabs(r) > 1e9) throw BadRequest("rating out of range");
  return r;
}

std::string numberAnswer(int64_t n) { return "$" + std::to_string(n) + "#"; }

// ---- ClubService -------------------------------------------------------------------------

namespace {

// The host part of a Host header, when it is a plain host name or address.
std::string hostOf(const std::string& header) {
  std::string host =
      header.substr(0, header.rfind(':') == std::string::npos ? header.size() : header.rfind(':'));
  if (host.empty() || host.size() > 253) return {};
  for (char c : host)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
          c == '-'))
      return {};
  return host;
}

bool anyAddress(const std::string& host) {
  return host == "0.0.0.0" || host == "::" || host.empty();
}

// The key of a kept answer: the same address, caller's host and body are the same request.
std::string keptKeyOf(const std::string& path, const std::string& host, const std::string& body) {
  std::string key;
  key.reserve(path.size() + host.size() + body.size() + 2);
  key.append(path).append(1, '\n').append(host).append(1, '\n').append(body);
  return key;
}

// A failure answer: the status and the club's "no".
HttpReply failure(int status) {
  HttpReply reply;
  reply.status = status;
  reply.body = std::string(kNo);
  return reply;
}

}  // namespace

ClubService::ClubService(Database& db, ClubConfig config)
    : db_(db),
      config_(std::move(config)),
      batchKept_(std::string_view(db.kind()) == "postgresql") {}

std::string ClubService::callerHost(const std::string& hostHeader) const {
  // The address that callers reached us by: the listening address, or, when that is every
  // interface, the host the caller named.
  std::string host = config_.httpHost;
  if (anyAddress(host)) host = hostOf(hostHeader);
  if (host.empty()) host = "127.0.0.1";
  return host;
}

std::optional<std::string> ClubService::keptKeyFor(const HttpRequest& request) const {
  // The same conditions as serve() meets on its way to a kept answer.
  if (open_ || kept_.empty() || request.method != "POST" ||
      request.userAgent != online::kUserAgent || request.body.size() > kMaxBodyBytes)
    return std::nullopt;
  return keptKeyOf(request.path, callerHost(request.host), request.body);
}

std::optional<std::string> ClubService::keptAnswerFor(const HttpRequest& request) {
  auto key = keptKeyFor(request);
  if (!key) return std::nullopt;
  return keptAnswer(*key);
}

const RequestKind* ClubService::readAnsweredAtOnce(const HttpRequest& request) const {
  if (open_ || request.method != "POST" || request.userAgent != online::kUserAgent ||
      request.body.size() > kMaxBodyBytes || !isRequestPath(request.path))
    return nullptr;
  try {
    const RequestKind* kind = parseRequest(request.path, request.body).kind;
    return kind->writes == kNoTopic ? kind : nullptr;
  } catch (const BadRequest&) {
    return nullptr;
  }
}

bool ClubService::isReadAnsweredAtOnce(const HttpRequest& request) const {
  return readAnsweredAtOnce(request) != nullptr;
}

bool ClubService::holdsKeptAnswerFor(const HttpRequest& request) const {
  auto key = keptKeyFor(request);
  return key && kept_.count(*key) != 0;
}

bool ClubService::readsTogether(const HttpRequest& request) const {
  if (!db_.readsTogether()) return false;
  const RequestKind* kind = readAnsweredAtOnce(request);
  return kind && kind->query;
}

void ClubService::keepAnswer(const RequestKind& kind, const std::string& key,
                             const std::string& answer) {
  if (kind.keep == kNoTopic || key.empty() || !othersVersion_ || open_) return;
  if (kept_.size() >= kMaxCachedAnswers) kept_.clear();
  kept_[key] = Kept{answer, kind.keep};
}

void ClubService::serveTogether(std::vector<HeldRequest>& held) {
  const bool ownBatch = !inBatch_;
  if (ownBatch) beginKeptBatch();
  // The answers in order; a read of one statement waits for the statements run together.
  struct Queued {
    Answer* done;
    HttpReply reply;
  };
  struct Read {
    const RequestKind* kind;
    std::string host, key, keptKey;
    Fields fields;
    std::size_t queued = 0;  // its answer's entry in queued
  };
  std::vector<Queued> queued;
  std::vector<Read> reads;
  std::vector<ReadQuery> queries;
  // Runs the waiting statements together and hands out every queued answer.
  auto flush = [&] {
    db_.readTogether(queries, [&](std::size_t i, Rows* rows) {
      Read& read = reads[i];
      HttpReply reply;
      try {
        if (!rows) throw std::runtime_error("the read failed");
        RequestContext context{db_, logins_, config_, read.host, read.key, {}};
        reply.body = read.kind->answer(context, read.fields, *rows);
        keepAnswer(*read.kind, read.keptKey, reply.body);
      } catch (const BadRequest&) {
        reply = failure(400);
      } catch (const std::exception&) {
        reply = failure(500);
      }
      queued[read.queued].reply = std::move(reply);
    });
    for (Queued& q : queued) (*q.done)(std::move(q.reply));
    queued.clear();
    reads.clear();
    queries.clear();
  };
  for (HeldRequest& h : held) {
    const HttpRequest& request = h.request;
    if (std::optional<std::string> answer = keptAnswerFor(request)) {
      HttpReply reply;
      reply.body = std::move(*answer);
      queued.push_back({&h.done, std::move(reply)});
      continue;
    }
    if (readsTogether(request)) {
      try {
        ParsedRequest parsed = parseRequest(request.path, request.body);
        Read read{parsed.kind,
                  callerHost(request.host),
                  std::move(parsed.key),
                  {},
                  Fields(std::move(parsed.fields))};
        if (read.kind->keep != kNoTopic) {
          read.keptKey = keptKeyOf(request.path, read.host, request.body);
          if (auto answer = keptAnswer(read.keptKey)) {
            HttpReply reply;
            reply.body = std::move(*answer);
            queued.push_back({&h.done, std::move(reply)});
            continue;
          }
        }
        RequestContext context{db_, logins_, config_, read.host, read.key, {}};
        queries.push_back(read.kind->query(context, read.fields));
        read.queued = queued.size();
        reads.push_back(std::move(read));
        queued.push_back({&h.done, HttpReply{}});
      } catch (const BadRequest&) {
        queued.push_back({&h.done, failure(400)});
      } catch (const std::exception&) {
        queued.push_back({&h.done, failure(500)});
      }
      continue;
    }
    // Any other request is answered in its turn: what waits goes first.
    flush();
    serve(request, h.done);
  }
  flush();
  if (ownBatch) endKeptBatch();
}

void ClubService::serve(const HttpRequest& request, Answer done) {
  const std::string host = callerHost(request.host);
  HttpReply reply;
  if (request.method == "POST") {
    reply = post(request, host);
  } else if (request.method == "GET") {
    try {
      reply = handleDocument(db_, config_, request,
                             "http://" +
                                 (host.find(':') != std::string::npos ? "[" + host + "]" : host) +
                                 ":" + std::to_string(config_.httpPort));
    } catch (const std::exception&) {
      reply = failure(500);
    }
  } else {
    reply = failure(405);
  }
  // While writes wait for their commit, every answer waits: it may have read them.
  if (!open_) {
    done(std::move(reply));
    return;
  }
  waiting_.push_back({std::move(done), std::move(reply)});
  if (writes_ >= kMaxRequestsPerCommit) commitPending();
}

HttpReply ClubService::handle(const HttpRequest& request) {
  HttpReply out;
  serve(request, [&out](HttpReply r) { out = std::move(r); });
  commitPending();
  return out;
}

void ClubService::commitPending() {
  if (open_) {
    bool committed = true;
    try {
      db_.commit();
    } catch (const std::exception&) {
      committed = false;
      try {
        db_.rollback();
      } catch (const std::exception&) {}
    }
    open_ = false;
    writes_ = 0;
    if (!committed) {
      // Nothing of these requests is kept; none of their answers may claim otherwise.
      kept_.clear();
      for (Waiting& w : waiting_) {
        w.reply = failure(500);
      }
    }
  }
  std::vector<Waiting> waiting;
  waiting.swap(waiting_);
  for (Waiting& w : waiting) w.done(std::move(w.reply));
}

void ClubService::changed(unsigned topics) {
  for (auto it = kept_.begin(); it != kept_.end();)
    it = (it->second.topics & topics) ? kept_.erase(it) : std::next(it);
}

std::optional<std::string> ClubService::keptAnswer(const std::string& key) {
  // Only a kept answer needs the database asked (on PostgreSQL a round trip); an answer kept
  // later is checked at its first use. Without a version seen yet, nothing can be kept: the
  // version is read then.
  auto it = kept_.find(key);
  if (it == kept_.end() && othersVersion_) return std::nullopt;
  std::optional<int64_t> version;
  if (inBatch_ && batchChecked_) {
    version = othersVersion_;
  } else {
    version = db_.othersVersion();
    batchChecked_ = inBatch_;
  }
  if (!version) return std::nullopt;
  if (version != othersVersion_) {
    // Another process wrote: nothing kept can be trusted.
    kept_.clear();
    othersVersion_ = version;
    return std::nullopt;
  }
  if (it == kept_.end()) return std::nullopt;
  return it->second.answer;
}

HttpReply ClubService::post(const HttpRequest& request, const std::string& host) {
  if (request.userAgent != online::kUserAgent) return failure(403);
  if (!isRequestPath(request.path)) return failure(404);
  if (request.body.size() > kMaxBodyBytes) return failure(413);
  HttpReply reply;
  // Only the bodies of kept reads are kept, and the same body is the same request: a kept
  // answer is found before the body is read. While writes wait for their commit nothing kept
  // is used (the answer must show them).
  std::string keptKey;
  if (!open_) {
    keptKey = keptKeyOf(request.path, host, request.body);
    if (auto answer = keptAnswer(keptKey)) {
      reply.body = std::move(*answer);
      return reply;
    }
  }
  try {
    ParsedRequest parsed = parseRequest(request.path, request.body);
    const RequestKind& kind = *parsed.kind;
    Fields fields(std::move(parsed.fields));
    RequestContext context{db_, logins_, config_, host, parsed.key, {}};
    if (kind.writes == kNoTopic) {
      reply.body = kind.run(context, fields);
      keepAnswer(kind, keptKey, reply.body);
      return reply;
    }
    // The slow part of a write (a registration's password hash) runs outside the shared
    // commit: the writes served before it are committed and answered first, and no write
    // transaction (on PostgreSQL, no writer lock of the club) is held while it runs.
    if (kind.prepare) {
      if (open_) commitPending();
      context.prepared = kind.prepare(context, fields);
    }
    // A write: its own savepoint inside the open write transaction. A write that succeeds
    // leaves its savepoint in place for the commit to release with the others (a release
    // of its own would cost a statement, on PostgreSQL a round trip); a failed one rolls
    // back to its own, the latest of that name.
    if (!open_) {
      db_.begin();
      open_ = true;
    }
    db_.savepoint();
    try {
      reply.body = kind.run(context, fields);
    } catch (...) {
      db_.rollbackToSavepoint();
      db_.releaseSavepoint();
      throw;
    }
    ++writes_;
    changed(kind.writes);
  } catch (const BadRequest&) {
    reply = failure(400);
  } catch (const std::exception&) {
    reply = failure(500);
  }
  return reply;
}

}  // namespace vantorn::club
