// The service and the table-frame readers on random and damaged input, in process: every
// request is answered (refused or served), never failed inside the server, and the data
// stays consistent.
#include <gtest/gtest.h>
#include <sodium.h>

#include <random>

#include "club_db.h"
#include "club_service.h"
#include "net/tour_frames.h"
#include "service_fuzz.h"

using namespace vantorn::club;

namespace {

std::string mutate(std::string s, std::mt19937& random) {
  // Separators, digits and two bytes above 0x7F; `sizeof - 1` keeps the terminating zero out of
  // the picks.
  const char alphabet[] = "=&$*#~%0123456789-.ab XZ\xC0\xFF";
  // One to three edits, and editing stops once erasures empty the string.
  int edits = 1 + random() % 3;
  for (int e = 0; e < edits && !s.empty(); ++e) {
    std::size_t at = random() % s.size();
    switch (random() % 3) {
      case 0: s[at] = alphabet[random() % (sizeof alphabet - 1)]; break;
      // `erase` clamps at the end, so a cut of up to five bytes near the end just shortens the
      // string.
      case 1: s.erase(at, 1 + random() % 5); break;
      default: s.insert(at, 1, alphabet[random() % (sizeof alphabet - 1)]); break;
    }
  }
  return s;
}

}  // namespace

TEST(ServiceRobustness, DamagedRequestsAreAnsweredAndBalancesStayValid) {
  ASSERT_GE(sodium_init(), 0);
  // A fresh in-memory database, so every run starts with no accounts.
  auto store = vantorn::club::openDatabase(":memory:");
  Database& db = *store;
  ClubService service(db, ClubConfig{});
  // Real request bodies by address index (see serveOneRequest), damaged at random.
  const std::pair<uint8_t, std::string> seeds[] = {
      {0,
       "nick=Ann&pw=secret1&city=Omsk&country1=Russia&country2=1-001&sex=M&email=a@b&dater=1.1."
       "2026&"
       "R01=xxx&R02=xxx&R03=xxx&R04=0&R05=0&R06=0"},
      {0, "nick=Ann&labelqexsave=0&R04=50"},
      {0, "nick=Ann&labelqexsave=0&R04=-20"},
      {0,
       "nick=Ann&pw=secret1&crdvankon=3&crdvanbest=4&crdvanrating=12.5&crdvanses=1&crdvankonl=2&"
       "crdvanscore=3&crdvanR1=0&crdvanR2=#"},
      {0, "crdvanrating=-3.5"},
      {0,
       "nick=Ann&labelinfosave=0&namei=A&name2=&about=x&telephone=&emailo=&website=&skype=&ok=&vk=&"
       "telegram=&facebook=&twitter=&instagramm=&youtube="},
      {1, "gid=5&nick=Ann&city=Omsk&country=1-001&score=12&R7=M&R8=5.7f&R9=#&R10=#*"},
      {1, "gid=100&nick=Ann&city=Omsk"},
      {2, "gid=5&R1=1&R2=0&R3=0&R4=37&R5=0&R6=0&R7=0&R8=0&R9=0&R10=0&R11=0&R12=0"},
      {3,
       "clienton1=0&gid=5&num=3&can=1&nick1=Ann&score1=5&kon1=2&rating1=1010&country1=Russia&city1="
       "Omsk&"
       "sex1=W&ip1=1.2.3.4"},
      {3, "top10s5=0&nick=z"},
      {3, "places5=0&score1=12"},
      {3, "readtable10=5&gid=5"},
  };
  // A fixed seed makes every run send the same sequence of bodies.
  std::mt19937 random(4242);
  int refused = 0, served = 0;
  for (int round = 0; round < 3000; ++round) {
    const auto& [path, body] = seeds[random() % std::size(seeds)];
    // The registration is costly (password hashing): it is sent whole, a few times.
    std::string b =
        (path == 0 && body.rfind("nick=Ann&pw=secret1&city", 0) == 0) ? body : mutate(body, random);
    std::string input = std::string(1, static_cast<char>(path)) + b;
    ASSERT_TRUE(vantorn::club::testing::serveOneRequest(
        service, reinterpret_cast<const uint8_t*>(input.data()), input.size()))
        << "failed inside on: " << b;
    // The counters compare bodies, not answers: a mutation that happens to reproduce its seed,
    // such as a character replaced by itself, counts as served.
    ++(b == body ? served : refused);
  }
  // The seeds add -20 as well as 50 to `qexs`, and mutations change these amounts, yet no account
  // may end below zero.
  auto s = db.prepare("SELECT count(*) FROM accounts WHERE qexs < 0");
  ASSERT_TRUE(s.step());
  EXPECT_EQ(s.integer(0), 0);
  // At least one body that differs from its seed must have been sent.
  EXPECT_GT(refused, 0);
}

TEST(ServiceRobustness, TableFramesFromAnyBytes) {
  std::mt19937 random(99);
  vantorn::net::TourDeck deck;
  // Slots 0 to 25 hold `deckCard(1..26, 2)`, so the stream starts with a valid deal frame.
  for (int i = 0; i < 26; ++i)
    deck[i] = vantorn::core::CardSlot::of(vantorn::core::deckCard(i + 1, 2));
  std::string stream = vantorn::net::makeTourDealFrame(deck) +
                       vantorn::net::makeTourResult(35, -35, '1') +
                       vantorn::net::makeTourFrame("bnext1", '2');
  for (int i = 0; i < 2000; ++i) {
    std::string damaged = mutate(stream, random);
    vantorn::club::testing::readTableFrames(reinterpret_cast<const uint8_t*>(damaged.data()),
                                            damaged.size());
    // A deal frame is accepted only when it is exactly one.
    auto parsed =
        vantorn::net::parseTourDealFrame(damaged.substr(0, vantorn::net::kTourDealFrameSize));
    if (parsed) {
      EXPECT_EQ(vantorn::net::makeTourDealFrame(*parsed),
                damaged.substr(0, vantorn::net::kTourDealFrameSize));
    }
  }
}
