/*
 * Drives whole deals through Game: dealing or receiving a deal, starting with the action button,
 * human clicks and suit choices, computer turns advanced by tick, and end-of-deal scoring. Each
 * test reads the outcome from hands, stock, table state and the event log, which describe turns
 * into strings for plays, takes, flights, sounds, network sends and suit orders. humanFirst shows
 * the usual call order: deal, press the action button to begin, then clear the events so
 * assertions see only what follows.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/game.h"
#include "test_support.h"

namespace vantorn::core {
namespace {
using testing::C;
using testing::dealGame;
using testing::describe;
using testing::permFor;

// Returns the log from the first occurrence of first onward, or an empty list when it never
// occurs, so a missing event fails the comparison.
std::vector<std::string> after(const std::vector<std::string>& all, const std::string& first) {
  auto it = std::find(all.begin(), all.end(), first);
  return std::vector<std::string>(it, all.end());
}

// Uses Hand::find, so the result is the 1-based slot, or 0 when the player lacks the card.
int slotOf(const Game& g, int player, std::string_view code) {
  return g.hand(player).find(C(code));
}

// Game 2 of a player: the human (player 2, red) moves first and holds "j2".
Game humanFirst(std::vector<std::string_view> hand1, std::vector<std::string_view> hand2,
                std::string_view up, std::vector<std::string_view> stock = {}) {
  Game g(GameConfig{});
  dealGame(g, 2, permFor(2, hand1, hand2, up, stock));
  // This press leaves the await-begin phase; clearing afterwards hides the deal and start events
  // from assertions.
  g.pressAction();
  g.clearEvents();
  return g;
}

TEST(Deal, LaysOutHandsStockAndFaceUpCard) {
  Game g(GameConfig{});
  // Ten hand cards and the face-up card use 11 of the 26, leaving 15 in the stock; the face-up
  // card sits in stock slot 16, so nextFree is 17.
  const Permutation p = permFor(1, {"Ch09", "Bu09", "Kr09", "Pi09", "Ch10"},
                                {"Bu10", "Kr10", "Pi10", "Ch2J", "Bu2J"}, "Kr5A");
  g.startGame(1, 0);
  ASSERT_TRUE(g.deal(p));
  EXPECT_EQ(g.stock().stockCount, 15);
  EXPECT_EQ(g.table().tableCount, 1);
  EXPECT_EQ(g.stock().nextFree, 17);
  EXPECT_EQ(g.stock().at(16).card, C("Kr5A"));
  EXPECT_EQ(g.table().faceUp.card, C("Kr5A"));
  EXPECT_EQ(g.hand(1).count(), 5);
  EXPECT_EQ(g.hand(2).card(4), C("Ch2J"));
  // Game 1 gives player 1 the first move, but nothing happens until the To Begin button is
  // pressed.
  EXPECT_EQ(g.state(), GameState::PlayerOneToMove);
  EXPECT_EQ(g.phase(), DealPhase::AwaitBegin);
  EXPECT_EQ(g.actionButton().caption, ActionCaption::ToBegin);
  EXPECT_TRUE(g.actionButton().enabled);
  EXPECT_FALSE(g.exitEnabled());
  EXPECT_EQ(g.table().orderedSuit, kNoSuit);
  EXPECT_EQ(describe(g.events()).back(), "WTasoKo");

  Permutation bad = p;
  // Repeating one card in the permutation makes deal refuse it, and a deal stays due.
  bad[0] = bad[1];
  Game h(GameConfig{});
  h.startGame(1, 0);
  EXPECT_FALSE(h.deal(bad));
  EXPECT_TRUE(h.dealDue());
}

TEST(Deal, FirstMoverByGameNumberQueueAndWinner) {
  // The deal winner leads without the queue option; with it the lead alternates.
  for (bool queue : {false, true}) {
    // Game 2 goes to player 2 and game 3 to player 1 whether or not the queue option is on.
    Game g(GameConfig{Program::Local, queue});
    g.startGame(2, 0);
    EXPECT_EQ(g.nextFirstMover(), 2);  // an even game starts with the human
    g.startGame(3, 0);
    EXPECT_EQ(g.nextFirstMover(), 1);
  }
}

TEST(Move, OwnJackMakesTheOpponentTakeTwiceAndKeepsTheTurn) {
  Game g = humanFirst({"Kr10", "Pi10", "Kr5A", "Pi5A", "Kr09"},
                      {"Ch2J", "Ch09", "Bu09", "Ch10", "Bu10"}, "Ch5A", {"Pi09", "Bu5A"});
  // Ch2J is a red jack, the human's own: player 1 takes two stock cards, going from 5 to 7, and
  // the turn stays with player 2.
  ASSERT_EQ(g.clickCard(slotOf(g, 2, "Ch2J")), ClickResult::Played);
  EXPECT_EQ(after(describe(g.events()), "play 2 Ch2J"),
            (std::vector<std::string>{"play 2 Ch2J", "fly hand->pile", "WHodsDo", "take 1 Pi09",
                                      "fly stock->hand", "WDing_1", "take 1 Bu5A",
                                      "fly stock->hand", "WDing_1"}));
  EXPECT_EQ(g.hand(1).count(), 7);
  EXPECT_EQ(g.state(), GameState::PlayerTwoToMove);
  EXPECT_FALSE(g.tookThisTurn());
  // The penalty takes did not use up the human's own take.
  g.clearEvents();
  g.pressAction();
  EXPECT_EQ(describe(g.events())[0].substr(0, 6), "take 2");
  EXPECT_EQ(g.actionButton().caption, ActionCaption::Pass);
}

TEST(Move, SecondEmptyMoveOfATurnIsAPass) {
  Game g = humanFirst({"Kr10", "Pi10", "Kr5A", "Pi5A", "Kr09"},
                      {"Ch2J", "Ch09", "Bu09", "Ch10", "Bu10"}, "Ch5A", {"Pi4K"});
  // The first empty press takes a card (5 to 6); the second in the same turn passes without
  // taking.
  g.pressAction();
  EXPECT_TRUE(g.tookThisTurn());
  EXPECT_EQ(g.hand(2).count(), 6);
  g.clearEvents();
  g.pressAction();
  EXPECT_EQ(describe(g.events()), (std::vector<std::string>{"WHodBer", "pass 2"}));
  EXPECT_EQ(g.hand(2).count(), 6);
  EXPECT_EQ(g.state(), GameState::PlayerOneToMove);
  // The button is disabled while player 1 is to move.
  EXPECT_FALSE(g.actionButton().enabled);
}

TEST(Move, LegalityFollowsTheOrderedSuit) {
  Game g = humanFirst({"Kr10", "Pi10", "Kr4K", "Pi5A", "Kr09"},
                      {"PoBlue", "Kr5A", "Pi09", "Ch10", "Bu10"}, "Ch5A");
  // A joker that is not the player's last card needs a suit before it lands.
  ASSERT_EQ(g.clickCard(slotOf(g, 2, "PoBlue")), ClickResult::NeedSuit);
  EXPECT_EQ(g.suitRequest(), SuitRequest::HumanJoker);
  g.chooseSuit(Suit::Clubs);
  EXPECT_EQ(g.table().faceUp.card, Card::blueJoker());
  EXPECT_EQ(g.table().orderedSuit, Suit::Clubs);
  EXPECT_EQ(g.state(), GameState::PlayerOneToMove);
  // After clubs are ordered, the club ace is legal, the spade ace is not, and the red joker still
  // is.
  EXPECT_TRUE(g.legal(C("Kr5A")));
  EXPECT_FALSE(g.legal(C("Pi5A")));
  EXPECT_TRUE(g.legal(Card::redJoker()));
  // Not the human's move: clicks do nothing.
  EXPECT_EQ(g.clickCard(slotOf(g, 2, "Kr5A")), ClickResult::Ignored);
}

TEST(Move, IllegalCardIsRefusedWithASound) {
  Game g = humanFirst({"Kr10", "Pi10", "Kr4K", "Pi5A", "Kr09"},
                      {"Kr5A", "Pi09", "Ch10", "Bu10", "Bu09"}, "Ch5A");
  // Pi09 matches neither the suit nor the rank of the heart ace, so only the wrong-move sound is
  // logged and hand and turn stay as they were.
  EXPECT_EQ(g.clickCard(slotOf(g, 2, "Pi09")), ClickResult::Illegal);
  EXPECT_EQ(describe(g.events()), std::vector<std::string>{"WWrongs"});
  EXPECT_EQ(g.hand(2).count(), 5);
  EXPECT_EQ(g.state(), GameState::PlayerTwoToMove);
  // Slot 12 is empty in a five-card hand, so the click is ignored rather than refused.
  EXPECT_EQ(g.clickCard(12), ClickResult::Ignored);
}

TEST(Move, PenaltyTakeThatEmptiesTheStockTurnsThePileFirst) {
  // A network client whose deal arrives with one card left in the stock.
  Game g(GameConfig{Program::NetClient, false});
  g.startGame(1, 0);
  ReceivedDeal d;
  const char* h1[] = {"Ch09", "Bu09", "Kr09", "Pi09", "Ch10"};
  const char* h2[] = {"Pi2J", "Kr10", "Pi10", "Ch2J", "Bu2J"};
  for (int i = 0; i < 5; ++i) {
    d.hand1[static_cast<std::size_t>(i)] = CardSlot::of(C(h1[i]));
    d.hand2[static_cast<std::size_t>(i)] = CardSlot::of(C(h2[i]));
  }
  const char* list[] = {"Kr2J", "Ch3Q", "Bu3Q", "Kr3Q", "Pi3Q",   "Ch4K",  "Bu4K", "Kr4K",
                        "Pi4K", "Ch5A", "Bu5A", "Kr5A", "PoBlue", "PoRed", "Bu10", "Pi5A"};
  for (int i = 0; i < 16; ++i)
    d.stock.slots[static_cast<std::size_t>(i)] = CardSlot::of(C(list[i]));
  // One card is left in the stock and 15 lie on the table.
  d.stock.stockCount = 1;
  d.stock.nextFree = 17;
  d.tableCount = 15;
  d.faceUp = CardSlot::of(C("Pi5A"));
  // The client's human moves first, yet the button stays disabled until the peer's begin move
  // arrives.
  d.firstMover = 2;
  ASSERT_TRUE(g.receiveDeal(d));
  EXPECT_EQ(g.actionButton().caption, ActionCaption::ITake);
  EXPECT_FALSE(g.actionButton().enabled);
  ASSERT_EQ(g.apply(1, Move::begin(PeerStart::Begin)), Refusal::None);
  EXPECT_EQ(g.phase(), DealPhase::InPlay);
  g.clearEvents();

  // The own jack asks for two cards: the first empties the stock, the pile except the face-up jack
  // is turned over into a new stock, and the second card comes from it.
  ASSERT_EQ(g.clickCard(slotOf(g, 2, "Pi2J")), ClickResult::Played);
  EXPECT_EQ(
      after(describe(g.events()), "WHodsDo"),
      (std::vector<std::string>{"WHodsDo", "take 1 Kr2J", "fly stock->hand", "WDing_1", "WToMenK",
                                "turnover 15", "take 1 Ch3Q", "fly stock->hand", "WDing_1"}));
  // The pile became the stock oldest card first; the jack stays face up.
  EXPECT_EQ(g.table().faceUp.card, C("Pi2J"));
  EXPECT_EQ(g.table().tableCount, 1);
  // 15 turned-over cards less the one taken leaves 14; the face-up jack occupies the top used
  // slot, as the face-up card does after a deal.
  EXPECT_EQ(g.stock().stockCount, 14);
  EXPECT_EQ(g.stock().at(1).card, C("Bu3Q"));
  EXPECT_EQ(g.stock().at(g.stock().nextFree - 1).card, C("Pi2J"));
  EXPECT_EQ(g.state(), GameState::PlayerTwoToMove);
  // The client sends its own moves.
  const auto all = describe(g.events());
  // The client's own move goes out as a send event built from the card's bytes.
  EXPECT_NE(std::find(all.begin(), all.end(), "send hhod" + net::cardBytes(C("Pi2J")) + "#"),
            all.end());
}

TEST(Move, ReceivedDealWithDuplicatesIsRefused) {
  Game g(GameConfig{Program::NetClient, false});
  g.startGame(1, 0);
  ReceivedDeal d;
  // Every hand-1 slot holds the same card, so the deal is refused and a new one is still due.
  for (auto& s : d.hand1) s = CardSlot::of(C("Ch09"));
  d.stock.nextFree = 17;
  d.stock.stockCount = 15;
  EXPECT_FALSE(g.receiveDeal(d));
  EXPECT_TRUE(g.dealDue());
}

TEST(Move, OwnQueenIntoAFullHandTakesNothingAndKeepsTheTurn) {
  // The computer collects cards while the human passes; then the human's queen.
  // Nothing the computer holds or takes matches the face-up ace of hearts.
  Game g = humanFirst({"Kr10", "Pi10", "Kr09", "Pi09", "Bu10"},
                      {"Ch3Q", "Ch09", "Bu09", "Ch10", "Bu5A"}, "Ch5A",
                      {"Ch2J", "Pi2J", "Ch4K", "Kr2J", "Kr5A", "Bu2J", "Pi5A", "Pi3Q", "PoBlue",
                       "Kr3Q", "PoRed", "Bu3Q", "Pi4K", "Kr4K"});
  // In each round the human takes and then passes; the computer's first tick takes, and a second
  // tick passes only if it still holds the move.
  for (int turn = 0; turn < 7; ++turn) {
    ASSERT_EQ(g.state(), GameState::PlayerTwoToMove);
    g.pressAction();  // take
    g.pressAction();  // pass
    ASSERT_EQ(g.state(), GameState::PlayerOneToMove);
    g.tick();                                               // the computer takes
    if (g.state() == GameState::PlayerOneToMove) g.tick();  // and passes
  }
  // Five cards plus seven takes fill the computer's twelve-slot hand.
  ASSERT_EQ(g.hand(1).count(), 12) << "the script assumes the computer could not play";
  g.clearEvents();
  ASSERT_EQ(g.clickCard(slotOf(g, 2, "Ch3Q")), ClickResult::Played);
  // The own queen would make player 1 take a card, but the full hand refuses it, so only the full
  // notice and a sound follow, and the turn stays.
  EXPECT_EQ(after(describe(g.events()), "WHodsDo"),
            (std::vector<std::string>{"WHodsDo", "full 1", "WDing_1"}));
  EXPECT_EQ(g.hand(1).count(), 12);
  EXPECT_EQ(g.state(), GameState::PlayerTwoToMove);
}

TEST(Move, OwnPicturesInARowThenTheTurnPasses) {
  // Game 1: the computer (black) moves first and plays Вп, Вк, Дк in a row.
  Game g(GameConfig{});
  dealGame(
      g, 1,
      permFor(1, {"Pi2J", "Kr2J", "Kr3Q", "Ch10", "Bu10"}, {"Ch09", "Bu09", "Ch2J", "Bu2J", "Ch3Q"},
              "Pi09", {"Pi10", "Pi5A", "Kr10", "Kr5A", "Ch4K", "Bu4K"}));
  g.pressAction();
  int played = 0;
  // The cap of ten ticks stops the loop if the computer never hands over the move.
  while (g.state() == GameState::PlayerOneToMove && played < 10) {
    g.tick();
    ++played;
  }
  std::vector<std::string> plays;
  for (const auto& s : describe(g.events()))
    if (s.rfind("play 1", 0) == 0) plays.push_back(s);
  // Pi2J matches the spade nine by suit, Kr2J matches it by rank, and Kr3Q matches the club jack
  // by suit.
  EXPECT_EQ(plays, (std::vector<std::string>{"play 1 Pi2J", "play 1 Kr2J", "play 1 Kr3Q"}));
  EXPECT_EQ(g.hand(2).count(), 10);  // two, two and one card
  // Nothing followed the queen: the computer took "Кб", could not play it and passed.
  EXPECT_EQ(g.hand(1).count(), 3);
  EXPECT_EQ(g.state(), GameState::PlayerTwoToMove);
}

TEST(Move, OtherPlayersKingPassesTheTurn) {
  Game g = humanFirst({"Kr10", "Pi10", "Kr5A", "Pi5A", "Kr09"},
                      {"Pi4K", "Ch09", "Bu09", "Ch10", "Bu10"}, "Pi09");
  // A black king belongs to player 1, so the human playing it hands the turn over instead of
  // keeping it.
  g.clickCard(slotOf(g, 2, "Pi4K"));
  EXPECT_EQ(g.state(), GameState::PlayerOneToMove);
}

TEST(Move, OwnJokerWithCardsLeftCostsFiveEachTime) {
  Game g = humanFirst({"Kr10", "Pi10", "Kr5A", "Pi5A", "Kr09"},
                      {"PoRed", "Bu10", "Bu09", "Ch10", "Bu5A"}, "Ch09");
  ASSERT_EQ(g.clickCard(slotOf(g, 2, "PoRed")), ClickResult::NeedSuit);
  g.chooseSuit(Suit::Diamonds);
  // The red joker is the human's own; played with cards left it costs -5 and gives no going-out
  // bonus.
  EXPECT_EQ(g.bonuses(2).ownJoker, -5);
  EXPECT_EQ(g.bonuses(2).goingOut, 0);
  const auto d = describe(g.events());
  EXPECT_EQ(after(d, "WOpenFo"),
            (std::vector<std::string>{"WOpenFo", "WDing_1", "play 2 PoRed", "fly hand->pile",
                                      "WSays40", "order 2 d"}));
}

TEST(Move, GoingOutWithTheOwnJokerCountsMinusFortyAndNoFive) {
  // Own jack, king and queen keep the turn; the nine passes it; the joker goes out.
  Game g = humanFirst({"Kr10", "Pi10", "Kr5A", "Pi5A", "Kr09"},
                      {"Ch2J", "Ch4K", "Ch3Q", "PoRed", "Ch09"}, "Ch10", {"Bu5A", "Bu4K", "Bu3Q"});
  // The jack and the queen make player 1 take three cards in all.
  for (const char* code : {"Ch2J", "Ch4K", "Ch3Q", "Ch09"})
    ASSERT_EQ(g.clickCard(slotOf(g, 2, code)), ClickResult::Played) << code;
  for (int i = 0; i < 10 && g.state() == GameState::PlayerOneToMove; ++i) g.tick();
  ASSERT_EQ(g.state(), GameState::PlayerTwoToMove);
  ASSERT_EQ(g.hand(2).count(), 1);
  // Only the joker remains, so it sits in slot 1.
  EXPECT_EQ(g.clickCard(1), ClickResult::Played);  // the last card: no suit is asked
  EXPECT_EQ(g.state(), GameState::DealOver);
  EXPECT_EQ(g.bonuses(2).goingOut, -40);
  EXPECT_EQ(g.bonuses(2).ownJoker, 0);
  const std::int32_t before2 = g.total(2);
  // The scoring tick adds the -40 to player 2's total and moves the deal to the next-round state.
  g.tick();  // scoring
  EXPECT_EQ(g.total(2), before2 - 40);
  EXPECT_EQ(g.dealWinner(), 2);
  EXPECT_EQ(g.state(), GameState::AwaitNextRound);
  EXPECT_EQ(g.actionButton().caption, ActionCaption::NextRound);
  EXPECT_TRUE(g.actionButton().enabled);
}

TEST(FirstCard, TurnedUpPictureCountsAsPlayedByItsOwner) {
  struct Row {
    const char* up;
    int firstMover;
    GameState state;
    int hand1, hand2;
  };
  // Red pictures belong to player 2 and black ones to player 1. With player 1 first, the red jack
  // makes player 1 take two, the red queen one, and the red king passes the move; the black rows
  // do the same for player 2 first. A picture owned by the first mover, or an ordinary card,
  // changes nothing.
  for (const Row& r : {Row{"Ch2J", 1, GameState::PlayerTwoToMove, 7, 5},
                       Row{"Bu3Q", 1, GameState::PlayerTwoToMove, 6, 5},
                       Row{"Ch4K", 1, GameState::PlayerTwoToMove, 5, 5},
                       Row{"Pi2J", 2, GameState::PlayerOneToMove, 5, 7},
                       Row{"Kr3Q", 2, GameState::PlayerOneToMove, 5, 6},
                       Row{"Pi4K", 2, GameState::PlayerOneToMove, 5, 5},
                       Row{"Pi2J", 1, GameState::PlayerOneToMove, 5, 5},
                       Row{"Ch2J", 2, GameState::PlayerTwoToMove, 5, 5},
                       Row{"Kr10", 2, GameState::PlayerTwoToMove, 5, 5}}) {
    Game g(GameConfig{});
    dealGame(g, r.firstMover,
             permFor(r.firstMover, {"Ch09", "Bu09", "Kr09", "Pi09", "Ch10"},
                     {"Bu10", "Pi10", "Ch5A", "Bu5A", "Kr5A"}, r.up));
    g.pressAction();
    EXPECT_EQ(g.state(), r.state) << r.up << " first " << r.firstMover;
    EXPECT_EQ(g.hand(1).count(), r.hand1) << r.up;
    EXPECT_EQ(g.hand(2).count(), r.hand2) << r.up;
    // The button is enabled only when player 2 is to move.
    EXPECT_EQ(g.actionButton().enabled, r.state == GameState::PlayerTwoToMove) << r.up;
    EXPECT_FALSE(g.tookThisTurn());
  }
}

TEST(FirstCard, ServerAnnouncesTheStart) {
  struct Row {
    const char* up;
    int firstMover;
    std::string message;
  };
  for (const Row& r :
       {Row{"Pi2J", 2, "hvalet"}, Row{"Kr3Q", 2, "hdama"}, Row{"Pi4K", 2, "hkorol"},
        Row{"Kr10", 1, "hsitkon2"}, Row{"Pi2J", 1, "hsitkon2"}, Row{"PoRed", 2, "hzakaz"},
        Row{"Kr10", 2, ""}, Row{"Ch2J", 1, "hhod" + net::cardBytes(C("Ch2J")) + "#"}}) {
    Game g(GameConfig{Program::NetServer, false});
    dealGame(g, r.firstMover,
             permFor(r.firstMover, {"Ch09", "Bu09", "Kr09", "Pi09", "Ch10"},
                     {"Bu10", "Pi10", "Ch5A", "Bu5A", "Kr5A"}, r.up));
    g.pressAction();
    std::vector<std::string> sent;
    for (const auto& s : describe(g.events()))
      if (s.rfind("send ", 0) == 0) sent.push_back(s.substr(5));
    if (r.message.empty())
      EXPECT_TRUE(sent.empty()) << r.up;
    else
      EXPECT_EQ(sent, std::vector<std::string>{r.message}) << r.up << " first " << r.firstMover;
  }
}

TEST(FirstCard, JokerWithThePlayerOneFirstAsksTheHuman) {
  Game g(GameConfig{Program::NetServer, false});
  dealGame(g, 1,
           permFor(1, {"Ch09", "Bu09", "Kr09", "Pi09", "Ch10"},
                   {"Bu10", "Pi10", "Ch5A", "Bu5A", "Kr5A"}, "PoBlack"));
  g.pressAction();
  // The black joker with player 1 first makes the server's human choose the suit, and the game
  // stops running until chooseSuit is called.
  EXPECT_EQ(g.suitRequest(), SuitRequest::FirstCard);
  EXPECT_FALSE(g.running());
  g.clearEvents();
  g.chooseSuit(Suit::Hearts);
  EXPECT_TRUE(g.running());
  EXPECT_EQ(g.table().orderedSuit, Suit::Hearts);
  EXPECT_EQ(g.state(), GameState::PlayerOneToMove);
  const auto d = describe(g.events());
  // The order by player 2 and a sound come first. Then the joker is sent as a move whose closing
  // byte differs from an ordinary move's, followed by the start message that player 1 moving first
  // produces.
  const std::vector<std::string> expected = {
      "order 2 h", "WDing_1", "send hhod" + net::cardBytes(Card::blackJoker()) + "\xF7",
      "send hsitkon2"};
  EXPECT_EQ(d, expected);
}

TEST(FirstCard, JokerWithTheHumanFirstIsOrderedByTheComputer) {
  Game g(GameConfig{});
  dealGame(g, 2,
           permFor(2, {"Kr09", "Kr4K", "Pi10", "Ch09", "Bu09"},
                   {"Bu10", "Pi09", "Ch5A", "Bu5A", "Kr5A"}, "PoRed"));
  g.pressAction();
  // The computer orders clubs from the same hand on which decide picks clubs in the computer
  // tests.
  EXPECT_EQ(g.table().orderedSuit, Suit::Clubs);
  EXPECT_EQ(g.state(), GameState::PlayerTwoToMove);
  EXPECT_TRUE(g.actionButton().enabled);
}

TEST(Driver, ComputerPlaysOneCardPerTick) {
  Game g(GameConfig{});
  dealGame(g, 1,
           permFor(1, {"Pi4K", "Pi09", "Kr10", "Ch10", "Bu10"},
                   {"Bu09", "Ch09", "Ch5A", "Bu5A", "Kr5A"}, "Pi5A"));
  g.tick();  // before "To Begin" the driver does nothing
  EXPECT_EQ(g.hand(1).count(), 5);
  g.pressAction();
  // Each tick plays exactly one card: the own black king keeps the move, and the nine on the next
  // tick hands it over.
  g.tick();
  EXPECT_EQ(g.hand(1).count(), 4);
  EXPECT_EQ(g.table().faceUp.card, C("Pi4K"));
  // A pause event comes before the computer's play.
  EXPECT_EQ(describe(g.events())[0], "pause 500");
  EXPECT_EQ(g.state(), GameState::PlayerOneToMove);
  g.tick();
  EXPECT_EQ(g.table().faceUp.card, C("Pi09"));
  EXPECT_EQ(g.state(), GameState::PlayerTwoToMove);
}

TEST(Move, OwnJackAsTheLastCardStillMakesTheOpponentTake) {
  Game g =
      humanFirst({"Kr10", "Pi10", "Kr5A", "Pi5A", "Kr09"}, {"Ch4K", "Ch3Q", "Bu3Q", "Bu4K", "Bu2J"},
                 "Ch10", {"Bu09", "Bu5A", "Pi09", "Kr3Q"});
  // Own kings and queens keep the turn; the own jack goes out and still deals two cards.
  for (const char* code : {"Ch4K", "Ch3Q", "Bu3Q", "Bu4K", "Bu2J"})
    ASSERT_EQ(g.clickCard(slotOf(g, 2, code)), ClickResult::Played) << code;
  EXPECT_EQ(g.state(), GameState::DealOver);
  // Player 1 takes one card for each queen and two for the jack: 5 + 1 + 1 + 2 = 9.
  EXPECT_EQ(g.hand(1).count(), 9);
  EXPECT_FALSE(g.actionButton().enabled);
  g.tick();
  // The penalty is the points left in player 1's hand: tens 10 + 10, aces 11 + 11, nines 9 + 9,
  // then the drawn ace 11, nine 9 and queen 3, 83 in all, while the winner's total stays 0.
  EXPECT_EQ(g.dealPenalty(1), 10 + 10 + 11 + 11 + 9 + 9 + 11 + 9 + 3);
  EXPECT_EQ(g.total(1), 83);
  EXPECT_EQ(g.total(2), 0);
  EXPECT_EQ(g.dealWinner(), 2);
}

}  // namespace
}  // namespace vantorn::core

namespace vantorn::core {
namespace {

// Tournament seat 1 receives its deal instead of dealing. With player 2 first, pressing begin
// applies the black jack: player 2 takes two (5 to 7), the move passes to player 1, and seat 1
// sends the same message a server would.
TEST(FirstCard, TournamentSeatOneAnnouncesTheStartLikeAServer) {
  // Seat 1 is dealt by the table server and plays the server's part of the first card.
  Game g(GameConfig{Program::TourSeat1, false});
  g.startGame(1, 0);
  ReceivedDeal d;
  const char* h1[] = {"Ch09", "Bu09", "Kr09", "Pi09", "Ch10"};
  const char* h2[] = {"Bu10", "Kr10", "Pi10", "Ch5A", "Bu5A"};
  for (int i = 0; i < 5; ++i) {
    d.hand1[static_cast<std::size_t>(i)] = CardSlot::of(C(h1[i]));
    d.hand2[static_cast<std::size_t>(i)] = CardSlot::of(C(h2[i]));
  }
  const char* list[] = {"Kr2J", "Ch3Q", "Bu3Q", "Kr3Q",   "Pi3Q", "Ch4K", "Bu4K",    "Kr4K",
                        "Pi4K", "Kr5A", "Pi5A", "PoBlue", "Ch2J", "Bu2J", "PoBlack", "Pi2J"};
  for (int i = 0; i < 16; ++i)
    d.stock.slots[static_cast<std::size_t>(i)] = CardSlot::of(C(list[i]));
  d.stock.stockCount = 15;
  d.stock.nextFree = 17;
  d.tableCount = 1;
  d.faceUp = CardSlot::of(C("Pi2J"));  // black jack: player 1's own on seat 1
  d.firstMover = 2;
  ASSERT_TRUE(g.receiveDeal(d));
  EXPECT_TRUE(g.actionButton().enabled);
  g.clearEvents();
  g.pressAction();
  const auto sent = describe(g.events());
  EXPECT_NE(std::find(sent.begin(), sent.end(), "send hvalet"), sent.end());
  EXPECT_EQ(g.hand(2).count(), 7);
  EXPECT_EQ(g.state(), GameState::PlayerOneToMove);
}

}  // namespace
}  // namespace vantorn::core
