// Every move message of both protocols at every stage of a deal, on both sides of the
// table: what the rules forbid at that moment is refused and leaves the hands alone. Among
// them the two repeats that once dealt cards twice: a jack already played and the first card.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/test_support.h"
#include "net/direct_pair.h"
#include "net/tour_session.h"

namespace vantorn::net {
namespace {

using core::Card;
using core::Game;
using core::testing::C;

// One deal seen from the dealing side (the direct server, tournament seat 1): its player 1
// (the other program's user) moves first, but the face-up red jack belongs to its player 2,
// so player 1 takes two cards and player 2 moves instead, announced as "hhod" + the jack.
const std::vector<std::string_view> kDealerOwn = {"Bu2J", "Pi2J", "Kr10", "Pi10", "Kr5A"};
const std::vector<std::string_view> kOtherOwn = {"Ch09", "Kr09", "Pi09", "Ch10", "Bu10"};
constexpr std::string_view kFaceUp = "Ch2J";

std::string play(std::string_view code) { return makePlay(C(code), core::kNoSuit); }

// The two sides of either protocol behind one interface: feed a message from the other
// program, do something locally, look at the game.
class Side {
 public:
  virtual ~Side() = default;
  // True when the message was refused.
  virtual bool receive(const std::string& message) = 0;
  virtual Game& game() = 0;
};

class DirectSide : public Side {
 public:
  explicit DirectSide(bool server) : server_(server) {
    pair_.connectAndDeal(core::testing::permFor(1, kOtherOwn, kDealerOwn, kFaceUp));
  }
  bool receive(const std::string& m) override {
    const SessionOutput out = peer().session.onBytes(m);
    for (const Notice& n : out.notices)
      if (n.kind == NoticeKind::MoveRefused) return true;
    return false;
  }
  Game& game() override { return peer().game; }

 private:
  testing::Peer& peer() { return server_ ? pair_.server : pair_.client; }
  testing::DirectPair pair_{1};
  bool server_;
};

class TourSide : public Side {
 public:
  explicit TourSide(int seat) : seat_(seat) {
    // Cards 1-5 are seat 1's hand, 6-10 seat 2's, 26 the face-up card; seat 2 (black) leads.
    TourDeck deck{};
    std::vector<Card> cards;
    for (auto c : kDealerOwn) cards.push_back(C(c));
    for (auto c : kOtherOwn) cards.push_back(C(c));
    for (int n = 1; n <= 26; ++n) {
      const Card c = core::deckCard(n, 1);
      if (std::find(cards.begin(), cards.end(), c) == cards.end() && !(c == C(kFaceUp)))
        cards.push_back(c);
    }
    cards.push_back(C(kFaceUp));
    for (std::size_t i = 0; i < 26; ++i) deck[i] = core::CardSlot::of(cards[i]);
    session_.onBytes(makeTourDealFrame(deck));
  }
  bool receive(const std::string& m) override {
    const TourOutput out = session_.onBytes(makeTourFrame(m, seat_ == 1 ? '2' : '1'));
    for (const TourNotice& n : out.notices)
      if (n.kind == TourNoticeKind::Refused) return true;
    return false;
  }
  Game& game() override { return game_; }

 private:
  int seat_;
  Game game_{
      core::GameConfig{seat_ == 1 ? core::Program::TourSeat1 : core::Program::TourSeat2, false}};
  TourSession session_{game_, seat_};
};

// A stage of the deal: how to get there from the deal, and which messages it accepts.
struct Stage {
  const char* name;
  std::function<void(Side&)> reach;
  std::vector<std::string> accepted;
};

void checkTable(const std::function<std::unique_ptr<Side>()>& make,
                const std::vector<std::string>& messages, const std::vector<Stage>& stages,
                const char* protocol) {
  for (const Stage& st : stages) {
    for (const std::string& m : messages) {
      const std::unique_ptr<Side> side = make();
      st.reach(*side);
      Game& g = side->game();
      const int h1 = g.hand(1).count(), h2 = g.hand(2).count(), stock = g.stock().stockCount;
      const Card up = g.table().faceUp.card;
      const bool refused = side->receive(m);
      const bool accept = std::find(st.accepted.begin(), st.accepted.end(), m) != st.accepted.end();
      EXPECT_EQ(refused, !accept) << protocol << ", " << st.name << ": " << m.substr(0, 5);
      if (refused) {
        EXPECT_EQ(g.hand(1).count(), h1) << protocol << ", " << st.name << ": " << m;
        EXPECT_EQ(g.hand(2).count(), h2) << protocol << ", " << st.name << ": " << m;
        EXPECT_EQ(g.stock().stockCount, stock) << protocol << ", " << st.name << ": " << m;
        EXPECT_EQ(g.table().faceUp.card, up) << protocol << ", " << st.name << ": " << m;
      }
    }
  }
}

const std::vector<std::string> kStarts = {"hzakaz", "hvalet", "hdama", "hkorol", "hsitkon2"};

TEST(MessageGate, ReceivingSideAtEveryStage) {
  // From the receiving side (direct client, seat 2): player 1 is the dealing side's user.
  const std::string first = play(kFaceUp), ownJack = play("Bu2J"), otherJack = play("Pi2J");
  std::vector<std::string> messages = {first, ownJack, otherJack, "htake", "hpass"};
  messages.insert(messages.end(), kStarts.begin(), kStarts.end());
  auto script = [](std::vector<std::string> ms) {
    return [ms](Side& s) {
      for (const auto& m : ms) ASSERT_FALSE(s.receive(m)) << m;
    };
  };
  const std::vector<Stage> stages = {
      {"awaiting the first card", script({}), {first}},
      {"first card applied", script({first}), {ownJack, otherJack, "htake"}},
      {"after the other's own jack", script({first, ownJack}), {otherJack, "htake"}},
      {"after the other's take", script({first, ownJack, "htake"}), {otherJack, "hpass"}},
      {"own turn", script({first, otherJack}), {}},
  };
  for (bool direct : {true, false}) {
    checkTable(
        [&]() -> std::unique_ptr<Side> {
          if (direct) return std::make_unique<DirectSide>(false);
          return std::make_unique<TourSide>(2);
        },
        messages, stages, direct ? "direct client" : "seat 2");
  }
  // The hand sizes the repeats used to change: the first card made the receiver take two,
  // the jack two more; repeated, neither deals anything.
  DirectSide side(false);
  ASSERT_EQ(side.game().hand(2).count(), 5);
  EXPECT_FALSE(side.receive(first));
  EXPECT_EQ(side.game().hand(2).count(), 7);
  EXPECT_FALSE(side.receive(ownJack));
  EXPECT_EQ(side.game().hand(2).count(), 9);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(side.receive(first));
    EXPECT_TRUE(side.receive(ownJack));
  }
  EXPECT_EQ(side.game().hand(2).count(), 9);
}

TEST(MessageGate, DealingSideAtEveryStage) {
  // From the dealing side (direct server, seat 1): player 1 is the other program's user,
  // holding the cards of kOtherOwn.
  const std::string first = play(kFaceUp), spades = play("Pi09"), played = play("Pi2J");
  std::vector<std::string> messages = {first, spades, played, "htake", "hpass"};
  const std::vector<Stage> stages = {
      {"before To Begin", [](Side&) {}, {}},
      {"after To Begin, own turn", [](Side& s) { s.game().pressAction(); }, {}},
      {"the other's turn",
       [](Side& s) {
         s.game().pressAction();
         ASSERT_EQ(s.game().clickCard(s.game().hand(2).find(C("Pi2J"))), core::ClickResult::Played);
       },
       {spades, "htake"}},
      {"the other took",
       [&](Side& s) {
         s.game().pressAction();
         s.game().clickCard(s.game().hand(2).find(C("Pi2J")));
         ASSERT_FALSE(s.receive("htake"));
       },
       {spades, "hpass"}},
  };
  checkTable([] { return std::make_unique<DirectSide>(true); }, messages, stages, "direct server");
  // Seat 1 also hears of the start words, which only seat 1 itself may send.
  messages.insert(messages.end(), kStarts.begin(), kStarts.end());
  checkTable([] { return std::make_unique<TourSide>(1); }, messages, stages, "seat 1");
}

}  // namespace
}  // namespace vantorn::net
