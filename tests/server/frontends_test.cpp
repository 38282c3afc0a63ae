// Two club front ends on one PostgreSQL database serve the same club: what one writes the
// other reads back at once (also where a front end keeps answers), and transfers made through
// both at the same time all count.
#include <atomic>
#include <thread>

#include "club_fixture.h"

using namespace vantorn;
using namespace vantorn::club::testing;

namespace {

class TwoFrontEnds : public ClubFixture {
 protected:
  void SetUp() override {
    if (auto why = PostgresCluster::unavailable()) GTEST_SKIP() << "no PostgreSQL: " << *why;
    ClubProcess::Options a;
    a.db = PostgresCluster::shared()->newDatabase();
    start(a);  // web service and relay
    ClubProcess::Options b = a;
    b.extra = {"--http-only"};
    second = std::make_unique<ClubProcess>(dir.path(), b);
    secondAddresses = online::ServiceAddresses::builtIn();
    ASSERT_TRUE(online::rebaseAddresses(secondAddresses, second->base()));
  }

  std::string account2() const { return secondAddresses.address(online::ServiceRole::Account); }
  std::string games2() const { return secondAddresses.address(online::ServiceRole::Games); }
  std::string tournament2() const {
    return secondAddresses.address(online::ServiceRole::Tournament);
  }

  std::unique_ptr<ClubProcess> second;
  online::ServiceAddresses secondAddresses;
};

online::TopListEntry entry(const std::string& nick, int score) {
  online::TopListEntry e;
  e.nick = nick;
  e.city = "Omsk";
  e.country = "1-001";
  e.score = score;
  e.R7 = "M";
  return e;
}

online::TQexClient player(const std::string& nick) {
  online::TQexClient c;
  c.Nick = nick;
  c.Rating = 1000;
  c.Country = "Russia";
  c.City = "Omsk";
  c.Sex = 'W';
  c.IP = "127.0.0.1";
  return c;
}

}  // namespace

TEST_F(TwoFrontEnds, WritesThroughOneAreReadThroughTheOther) {
  // Accounts and balances.
  registerUser("Ann");
  auto ann = client.ReadUser(account2(), "Ann", "secret1");
  ASSERT_TRUE(ann.ok);
  EXPECT_EQ(ann.value.City, "Omsk");
  EXPECT_EQ(client.RegisterUser(account2(), user("ann")), online::RegisterOutcome::NickExists);
  ASSERT_TRUE(client.AddQexs(account2(), "Ann", 40));
  EXPECT_EQ(client.ReadQexs(account(), "Ann").value, 40);
  ASSERT_TRUE(client.AddQexs(account(), "Ann", -15));
  EXPECT_EQ(client.ReadQexs(account2(), "Ann").value, 25);
  // Top lists, read through both before and after each write.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(client.ReadTopList(games(), 5).value[round].Nick, "#");
    EXPECT_EQ(client.ReadTopList(games2(), 5).value[round].Nick, "#");
    const std::string nick = round == 0 ? "Ann" : "Bob";
    ASSERT_EQ(client.SubmitTopList(round == 0 ? games() : games2(), entry(nick, 100 - round)).value,
              round + 1);
    EXPECT_EQ(client.ReadTopList(games(), 5).value[round].Nick, nick);
    EXPECT_EQ(client.ReadTopList(games2(), 5).value[round].Nick, nick);
  }
  // Seats, read through both before and after each write.
  EXPECT_EQ(client.ReadTables(tournament()).value[2].Seat1.Nick, "X");
  EXPECT_EQ(client.ReadTables(tournament2()).value[2].Seat1.Nick, "X");
  ASSERT_EQ(client.SetSeat(tournament2(), 3, 1, online::SeatChange::Take, player("Ann")),
            online::SeatOutcome::Done);
  EXPECT_EQ(client.ReadTables(tournament()).value[2].Seat1.Nick, "Ann");
  EXPECT_EQ(client.SetSeat(tournament(), 3, 1, online::SeatChange::Take, player("Cid")),
            online::SeatOutcome::Taken);
  ASSERT_EQ(client.SetSeat(tournament(), 3, 2, online::SeatChange::Take, player("Bob")),
            online::SeatOutcome::Done);
  EXPECT_EQ(client.ReadTables(tournament2()).value[2].Seat2.Nick, "Bob");
}

TEST_F(TwoFrontEnds, ConcurrentTransfersThroughBothAllCount) {
  registerUser("Ann");
  registerUser("Bob");
  ASSERT_TRUE(client.AddQexs(account(), "Ann", 10000));
  constexpr int kThreads = 4, kEach = 25;
  std::atomic<int> answered{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Each transfer's two halves go through different front ends.
    const std::string credit = t % 2 ? account() : account2();
    const std::string debit = t % 2 ? account2() : account();
    threads.emplace_back([&, credit, debit] {
      online::CurlTransport own;
      online::ServiceClient c(own);
      for (int i = 0; i < kEach; ++i) {
        if (c.AddQexs(credit, "Bob", 3)) ++answered;
        if (c.AddQexs(debit, "Ann", -3)) ++answered;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(answered, 2 * kThreads * kEach);
  EXPECT_EQ(client.ReadQexs(account2(), "Bob").value, 3 * kThreads * kEach);
  EXPECT_EQ(client.ReadQexs(account(), "Ann").value, 10000 - 3 * kThreads * kEach);
}

TEST_F(TwoFrontEnds, BothServeAgainOnceTheDatabaseIsBack) {
  registerUser("Ann");
  ASSERT_TRUE(client.AddQexs(account(), "Ann", 40));
  ASSERT_EQ(client.SubmitTopList(games(), entry("Ann", 90)).value, 1);
  // Kept by both front ends before the database goes away.
  EXPECT_EQ(client.ReadTopList(games(), 5).value[0].Nick, "Ann");
  EXPECT_EQ(client.ReadTopList(games2(), 5).value[0].Nick, "Ann");

  // Every connection of both front ends is closed by the database's restart.
  ASSERT_TRUE(PostgresCluster::shared()->restart());

  // Reads, writes and kept reads through both succeed at once, with what was stored before.
  auto ann = client.ReadUser(account2(), "Ann", "secret1");
  ASSERT_TRUE(ann.ok);
  EXPECT_EQ(ann.value.City, "Omsk");
  EXPECT_EQ(client.ReadQexs(account(), "Ann").value, 40);
  ASSERT_TRUE(client.AddQexs(account2(), "Ann", 2));
  EXPECT_EQ(client.ReadQexs(account(), "Ann").value, 42);
  ASSERT_EQ(client.SubmitTopList(games2(), entry("Bob", 95)).value, 1);
  for (const std::string& address : {games(), games2()}) {
    auto list = client.ReadTopList(address, 5);
    ASSERT_TRUE(list.ok);
    EXPECT_EQ(list.value[0].Nick, "Bob");
    EXPECT_EQ(list.value[1].Nick, "Ann");
  }
  ASSERT_EQ(client.SetSeat(tournament(), 4, 1, online::SeatChange::Take, player("Ann")),
            online::SeatOutcome::Done);
  EXPECT_EQ(client.ReadTables(tournament2()).value[3].Seat1.Nick, "Ann");
}
