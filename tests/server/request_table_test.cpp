// The table of requests in process: every request is told from the others by its keys, plain
// forms keep their bytes, kept answers are dropped only by the writes that change what they
// read (or by another process's write), and answers of writes wait for their commit.
#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>

#include <filesystem>
#include <string>

#include "club_db.h"
#include "club_process.h"
#include "club_service.h"
#include "http_head.h"
#include "request_table.h"
#include "service_common.h"

namespace vantorn::club {
namespace {

TEST(RequestTable, EveryRequestIsToldByItsKeys) {
  const struct {
    const char* name;
    const char* path;
    const char* body;
  } cases[] = {
      {"RegisterUser", "/account",
       "nick=Ann&pw=secret1&city=Omsk&country1=Russia&country2=1-001&sex=M&email=a@b.ru&"
       "dater=1.1.2026&R01=x&R02=x&R03=x&R04=0&R05=0&R06=0"},
      {"ReadUser", "/account", "nick=Ann&pw=secret1&label0=0"},
      {"ReadRatingTop10", "/account", "crdvankon=0"},
      {"ReadRatingPlace", "/account", "crdvanrating=12.5"},
      {"ReadClubSize", "/account", "label1=0"},
      {"ReadQexs", "/account", "nick=Ann&labelqexread=0"},
      {"AddQexs", "/account", "nick=Ann&labelqexsave=0&R04=-5"},
      {"ReadInfo", "/account", "nick=Ann&labelinforead=0"},
      {"SaveInfo", "/account", "nick=Ann&labelinfosave=0&namei=A"},
      {"ReadGame", "/account", "nick=Ann&pw=secret1&crdvanbest=0"},
      {"WriteGame", "/account",
       "nick=Ann&pw=secret1&crdvankon=1&crdvanbest=2&crdvanrating=1&crdvanses=1&crdvankonl=1&"
       "crdvanscore=1&crdvanR1=0&crdvanR2=#"},
      {"ReadTopList", "/games", "gid=5"},
      {"ReadTopListAround", "/games", "gid=5&nick=Ann&city=Omsk"},
      {"ReadTopListCount", "/games", "rgid=5"},
      {"SubmitTopList", "/games",
       "gid=5&nick=Ann&city=Omsk&country=1-001&score=3&R7=M&R8=5.7f&R9=#&R10=#*"},
      {"ReadTables", "/tournament", "readtable10=5&gid=5"},
      {"SetSeat", "/tournament", "clienton2=0&gid=5&num=3&can=1&nick2=Ann"},
      {"ReadSeat", "/tournament", "readclient1=0&gid=5&num=3"},
      {"ReadServerInfo", "/tournament", "serverinforead=0&gid=5"},
      {"ReadTourRating", "/tournament", "readrating5=0&nick=Ann"},
      {"ReadTourTop10", "/tournament", "top10r5=0&nick=z"},
      {"ReadTourPlace", "/tournament", "placek5=0&kon1=3"},
      {"ReadStats", "/stats", "gid=5"},
      {"SendLaunch", "/stats", "gid=5&stat1=1&stat2=0"},
      {"SendStats34", "/stats", "gid=5&stat3=1&stat4=x"},
      {"SendGameStats", "/stats", "gid=5&R1=1&R2=0"},
  };
  std::size_t seen = 0;
  for (const auto& c : cases) {
    ParsedRequest parsed = parseRequest(c.path, c.body);
    EXPECT_STREQ(parsed.kind->name, c.name) << c.body;
    ++seen;
  }
  // Every row of the table is reachable by one of the bodies above.
  EXPECT_EQ(seen, requestTable().size());
  for (const char* bad : {"", "what=1", "gid", "a=1&&b=2"})
    EXPECT_THROW(parseRequest("/games", bad), BadRequest) << bad;
  EXPECT_THROW(parseRequest("/account", std::string(kMaxBodyBytes + 1, 'a')), BadRequest);
}

TEST(RequestTable, PlainFormsKeepTheirBytesEncodedFormsAreDecoded) {
  auto plain = parseRequest("/account", "nick=Ann&labelinfosave=0&website=a%20b+c");
  EXPECT_EQ(plain.fields.back().second, "a%20b+c");
  auto encoded = parseRequest("/account", "nick=%41nn&labelqexread=0");
  EXPECT_EQ(encoded.fields.front().second, "Ann");
  // Keys are names either way.
  EXPECT_STREQ(parseRequest("/games", "%67id=5").kind->name, "ReadTopList");
}

TEST(HeadRequest, OnlyWholePlainPostsAreTakenAheadOfTheHttpLibrary) {
  const std::string head =
      "POST /games HTTP/1.1\r\nHost: 127.0.0.1:80\r\nuser-agent:  TolvMirkPanuz \r\n"
      "Content-Length: 5\r\n\r\n";
  auto read = readHeadRequest(head + "gid=5POST /games");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->request.path, "/games");
  EXPECT_EQ(read->request.host, "127.0.0.1:80");
  EXPECT_EQ(read->request.userAgent, "TolvMirkPanuz");
  EXPECT_EQ(read->request.body, "gid=5");
  EXPECT_EQ(read->size, head.size() + 5);
  const std::string tail = "Content-Length: 5\r\n\r\ngid=5";
  for (const std::string& left :
       {head + "gid=", head.substr(0, head.size() - 2), "GET /games HTTP/1.1\r\n" + tail,
        "POST /games HTTP/1.0\r\n" + tail, "POST /a b HTTP/1.1\r\n" + tail,
        std::string("POST /games HTTP/1.1\r\nHost: a\r\n\r\ngid=5"),  // no length
        "POST /games HTTP/1.1\r\nContent-Length: 5\r\n" + tail,
        "POST /games HTTP/1.1\r\nTransfer-Encoding: chunked\r\n" + tail,
        "POST /games HTTP/1.1\r\nExpect: 100-continue\r\n" + tail,
        "POST /games HTTP/1.1\r\nConnection: close\r\n" + tail,
        "POST /games HTTP/1.1\r\nUser-Agent: a\r\n b\r\n" + tail,
        "POST /games HTTP/1.1\r\nContent-Length: 99999\r\n\r\n" + std::string(99999, 'a')})
    EXPECT_FALSE(readHeadRequest(left)) << left.substr(0, 60);
}

class ServiceInProcess : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GE(sodium_init(), 0); }

  HttpReply post(const std::string& path, const std::string& body) {
    HttpRequest r;
    r.method = "POST";
    r.path = path;
    r.body = body;
    r.userAgent = "TolvMirkPanuz";
    return service.handle(r);
  }
  std::string topList() { return post("/games", "gid=5").body; }
  // Writes an entry past the service, as another program on the file would (with the count
  // of its score, as the club keeps it).
  void insertBehindItsBack(Database& db, int score) {
    db.prepare(
          "INSERT INTO top_entries (gid, score, nick, country, city, r07, r08, r09, r10) "
          "VALUES (5, ?, 'Eve', 'x', 'Omsk', 'M', '5.7f', '#', '#')")
        .bind(1, score)
        .run();
    db.prepare(
          "INSERT INTO top_scores (gid, score, n) VALUES (5, ?, 1) "
          "ON CONFLICT (gid, score) DO UPDATE SET n = top_scores.n + 1")
        .bind(1, score)
        .run();
  }

  testing::TempDir dir;
  std::unique_ptr<Database> db = openDatabase((dir.path() / "club.db").string());
  ClubService service{*db, ClubConfig{}};
};

TEST_F(ServiceInProcess, KeptAnswersDropOnlyForWritesThatChangeWhatTheyRead) {
  const std::string empty = topList();
  EXPECT_EQ(empty, "#");
  insertBehindItsBack(*db, 10);  // the same connection: the kept answer does not see it
  EXPECT_EQ(topList(), empty);
  // A write of another topic keeps it ...
  EXPECT_EQ(post("/stats", "gid=5&stat1=1&stat2=0").body, "$ok#");
  EXPECT_EQ(topList(), empty);
  // ... a write to the top lists drops it.
  EXPECT_EQ(post("/games",
                 "gid=5&nick=Ann&city=Omsk&country=1-001&score=3&R7=M&R8=5.7f&R9=#&"
                 "R10=#*")
                .body,
            "$2#");
  const std::string both = topList();
  EXPECT_NE(both.find(" Eve "), std::string::npos);
  EXPECT_NE(both.find(" Ann "), std::string::npos);
  // A write by another connection (another process) drops everything kept.
  auto other = openDatabase((dir.path() / "club.db").string());
  insertBehindItsBack(*other, 20);
  EXPECT_EQ(topList().rfind("$1 ", 0), 0u);
  EXPECT_NE(topList().find(" 20 Eve "), std::string::npos);
}

TEST_F(ServiceInProcess, ASoleWriterKeepsOthersOutAndItsKeptAnswersFollowItsOwnWrites) {
  const std::string path = (dir.path() / "own.db").string();
  auto owner = openDatabase(path, Writers::ThisProcess);
  EXPECT_THROW(openDatabase(path, Writers::ThisProcess), std::runtime_error);
  ClubService own{*owner, ClubConfig{}};
  auto read = [&own] {
    return own.handle(HttpRequest{"POST", "/games", "gid=5", "", "", "TolvMirkPanuz"}).body;
  };
  EXPECT_EQ(read(), "#");
  const HttpRequest entry{
      "POST", "/games", "gid=5&nick=Ann&city=Omsk&country=1-001&score=3&R7=M&R8=5.7f&R9=#&R10=#*",
      "",     "",       "TolvMirkPanuz"};
  EXPECT_EQ(own.handle(entry).body, "$1#");
  EXPECT_NE(read().find(" Ann "), std::string::npos);
  EXPECT_EQ(own.handle(entry).body, "$2#");  // the same score, entered later
  const std::string both = read();
  EXPECT_EQ(std::count(both.begin(), both.end(), '*'), 2);
  EXPECT_EQ(own.handle(HttpRequest{"POST", "/games", "rgid=5", "", "", "TolvMirkPanuz"}).body,
            "$2#");
}

TEST_F(ServiceInProcess, ADatabaseFromBeforeTheScoreCountsGetsThemOnOpening) {
  insertBehindItsBack(*db, 10);
  insertBehindItsBack(*db, 10);
  insertBehindItsBack(*db, 30);
  db->exec("DROP TABLE top_scores");
  db.reset();
  db = openDatabase((dir.path() / "club.db").string());
  ClubService reopened{*db, ClubConfig{}};
  EXPECT_EQ(reopened.handle(HttpRequest{"POST", "/games", "rgid=5", "", "", "TolvMirkPanuz"}).body,
            "$3#");
  EXPECT_EQ(reopened
                .handle(HttpRequest{"POST", "/games",
                                    "gid=5&nick=Ann&city=Omsk&country=1-001&score=10&R7=M&R8=5.7f&"
                                    "R9=#&R10=#*",
                                    "", "", "TolvMirkPanuz"})
                .body,
            "$4#");
}

TEST_F(ServiceInProcess, TheSoleWritersLockGoesWithIt) {
  const std::string path = (dir.path() / "own.db").string();
  auto owner = openDatabase(path, Writers::ThisProcess);
  EXPECT_THROW(openDatabase(path, Writers::ThisProcess), std::runtime_error);
  owner.reset();
  EXPECT_NO_THROW(openDatabase(path, Writers::ThisProcess));
}

TEST_F(ServiceInProcess, AnswersOfWritesWaitForTheirSharedCommit) {
  std::vector<HttpReply> answers;
  auto collect = [&answers](HttpReply r) { answers.push_back(std::move(r)); };
  HttpRequest write{"POST", "/stats", "gid=5&stat1=1&stat2=0", "", "", "TolvMirkPanuz"};
  HttpRequest bad{"POST", "/stats", "gid=5&stat1=x&stat2=0", "", "", "TolvMirkPanuz"};
  HttpRequest read{"POST", "/stats", "gid=5", "", "", "TolvMirkPanuz"};
  auto other = openDatabase((dir.path() / "club.db").string());
  service.serve(write, collect);
  service.serve(bad, collect);
  service.serve(write, collect);
  service.serve(read, collect);
  // Nothing has left before the commit: not the writes, not what was read after them.
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(service.pending());
  // Another connection sees nothing of them yet.
  {
    auto count = other->prepare("SELECT count(*) FROM counters");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.integer(0), 0);
  }
  service.commitPending();
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[0].body, "$ok#");
  EXPECT_EQ(answers[1].status, 400);  // its own savepoint: the others are kept
  EXPECT_EQ(answers[2].body, "$ok#");
  EXPECT_EQ(answers[3].body.rfind("$2 0 ", 0), 0u);
  auto stat1 = other->prepare("SELECT stat1 FROM counters WHERE gid = 5");
  ASSERT_TRUE(stat1.step());
  EXPECT_EQ(stat1.integer(0), 2);
  // With nothing waiting, a read is answered at once.
  service.serve(read, collect);
  EXPECT_EQ(answers.size(), 5u);

  // A registration's password hash runs outside the shared commit: the write before it is
  // committed and answered first; its own answer waits for its own commit.
  answers.clear();
  service.serve(write, collect);
  HttpRequest registration{"POST",
                           "/account",
                           "nick=Ann&pw=secret1&city=Omsk&country1=Russia&country2=1-001&sex=W&"
                           "email=a@b.ru&dater=1.1.2026&R01=x&R02=x&R03=x&R04=0&R05=0&R06=0",
                           "",
                           "",
                           "TolvMirkPanuz"};
  service.serve(registration, collect);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].body, "$ok#");
  service.serve(registration, collect);  // the same nick: taken, and no second account
  service.commitPending();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[1].body, "ok");
  EXPECT_EQ(answers[2].body, "is");
  EXPECT_EQ(post("/account", "nick=Ann&pw=secret1&label0=0").body.rfind("$Omsk Russia ", 0), 0u);
}

// Reads run together on PostgreSQL, in one pipeline: each is handed out once and in order,
// a failing read fails only itself, and a connection lost on the way is opened again.
class ReadsTogether : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(sodium_init(), 0);
    if (auto why = testing::PostgresCluster::unavailable())
      GTEST_SKIP() << "no PostgreSQL: " << *why;
    db = openDatabase(testing::PostgresCluster::shared()->newDatabase());
  }
  static HttpRequest request(const std::string& path, const std::string& body) {
    return HttpRequest{"POST", path, body, "", "", "TolvMirkPanuz"};
  }
  std::unique_ptr<Database> db;
};

TEST_F(ReadsTogether, AFailingReadFailsOnlyItselfAndALostConnectionIsOpenedAgain) {
  ASSERT_TRUE(db->readsTogether());
  const std::vector<ReadQuery> queries = {
      {"SELECT ?::bigint * 2", {int64_t{21}}},
      {"SELECT 10 / ?::bigint", {int64_t{0}}},  // fails when it runs
      {"SELECT ?::text || 'b'", {std::string("a")}},
      {"SELECT no_such_column FROM accounts", {}},                // fails when it is prepared
      {"SELECT ?::bigint * 2", {int64_t{5}}},                     // the first statement again
      {"SELECT v FROM club_version WHERE id = ?", {int64_t{7}}},  // no rows
  };
  auto readAll = [&] {
    std::vector<std::string> out;
    db->readTogether(queries, [&](std::size_t i, Rows* rows) {
      EXPECT_EQ(i, out.size());
      out.push_back(!rows ? "failed" : rows->next() ? rows->text(0) : "none");
    });
    return out;
  };
  const std::vector<std::string> expected = {"42", "failed", "ab", "failed", "10", "none"};
  EXPECT_EQ(readAll(), expected);
  EXPECT_EQ(readAll(), expected);  // on statements prepared by now
  // Every connection to the server is closed by its restart.
  ASSERT_TRUE(testing::PostgresCluster::shared()->restart());
  EXPECT_EQ(readAll(), expected);
  // The connection is usable one statement at a time afterwards too.
  auto one = db->prepare("SELECT count(*) FROM accounts");
  ASSERT_TRUE(one.step());
  EXPECT_EQ(one.integer(0), 0);
}

TEST_F(ReadsTogether, HeldReadsAreAnsweredOnceInTheirOrderEachAsAloneWouldBe) {
  ClubService service{*db, ClubConfig{}};
  ASSERT_EQ(service
                .handle(request("/account",
                                "nick=Ann&pw=secret1&city=Omsk&country1=Russia&country2=1-001&"
                                "sex=W&email=a@b.ru&dater=1.1.2026&R01=x&R02=x&R03=x&R04=0&R05=0&"
                                "R06=0"))
                .body,
            "ok");
  ASSERT_EQ(service.handle(request("/account", "nick=Ann&labelqexsave=0&R04=7")).body, "ok");
  ASSERT_EQ(service
                .handle(request("/games",
                                "gid=5&nick=Ann&city=Omsk&country=1-001&score=3&R7=M&R8=5.7f&"
                                "R9=#&R10=#*"))
                .body,
            "$1#");
  const std::vector<HttpRequest> reads = {
      request("/account", "nick=Ann&pw=secret1&label0=0"),
      request("/account", "nick=Ann&pw=wrong99&label0=0"),
      request("/account", "nick=A&pw=secret1&label0=0"),  // too short a nick: 400
      request("/games", "gid=5"),
      request("/tournament", "readclient1=0&gid=5&num=3"),  // not one statement: in its turn
      request("/account", "nick=Ann&labelqexread=0"),
      request("/account", "label1=0"),
      request("/games", "gid=7"),  // no such list: 400
      request("/account", "nick=Nobody&pw=secret1&label0=0"),
      request("/account", "nick=Ann&pw=secret1&label0=0"),
      request("/account", "nick=Ann&labelinforead=0"),
      request("/account", "nick=Nobody&labelinforead=0"),
      request("/account", "nick=Ann&pw=secret1&crdvanbest=0"),
      request("/account", "nick=Ann&pw=wrong99&crdvanbest=0"),
      request("/games", "gid=5&nick=Ann&city=Omsk"),
  };
  EXPECT_TRUE(service.readsTogether(reads[0]));
  EXPECT_FALSE(service.readsTogether(reads[4]));
  EXPECT_FALSE(service.readsTogether(request("/account", "nick=Ann&labelqexsave=0&R04=7")));
  // What each would get alone.
  std::vector<HttpReply> alone;
  for (const HttpRequest& r : reads) alone.push_back(service.handle(r));
  ASSERT_EQ(alone[0].body.rfind("$Omsk Russia 1-001 W ", 0), 0u);
  EXPECT_EQ(alone[1].body, "no");
  EXPECT_EQ(alone[2].status, 400);
  EXPECT_NE(alone[3].body.find(" Ann "), std::string::npos);
  EXPECT_EQ(alone[5].body, "$7$");
  EXPECT_EQ(alone[6].body, "$1#");
  EXPECT_EQ(alone[7].status, 400);
  EXPECT_EQ(alone[8].body, "no");
  EXPECT_EQ(alone[10].body, "$~~~~~~~~~~~~~#");  // an account without a card
  EXPECT_EQ(alone[11].body, "no");
  EXPECT_EQ(alone[12].body, "$0 0 0 0 0 0 0 ##");  // no game of its own yet
  EXPECT_EQ(alone[13].body, "no");
  EXPECT_EQ(alone[14].body.rfind("$1 ", 0), 0u);  // the entry around Ann, in first place
  EXPECT_NE(alone[14].body.find(" Ann "), std::string::npos);

  for (int round = 0; round < 2; ++round) {  // the second round with the top list kept
    std::vector<ClubService::HeldRequest> held;
    std::vector<std::pair<std::size_t, HttpReply>> answers;
    for (std::size_t i = 0; i < reads.size(); ++i)
      held.push_back({reads[i], [&answers, i](HttpReply r) { answers.emplace_back(i, r); }});
    service.serveTogether(held);
    ASSERT_EQ(answers.size(), reads.size());
    for (std::size_t i = 0; i < reads.size(); ++i) {
      EXPECT_EQ(answers[i].first, i);
      EXPECT_EQ(answers[i].second.status, alone[i].status) << i;
      EXPECT_EQ(answers[i].second.body, alone[i].body) << i;
    }
  }
}

}  // namespace
}  // namespace vantorn::club
