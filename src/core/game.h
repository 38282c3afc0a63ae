// One table: the deal and turn flow, the move procedure with its card effects, the first
// card, scoring and the game summary. Every operation appends what happened to an event
// list (events.h) that the caller drains; the game itself never waits, draws or sends.
//
// Players: 1 is the opponent (computer or remote human, top), 2 the local human (bottom).
// The seat colours depend on the program (card.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/card.h"
#include "core/computer.h"
#include "core/containers.h"
#include "core/events.h"
#include "core/move.h"
#include "core/scoring.h"

namespace vantorn::core {

enum class GameState : std::uint8_t {
  PlayerOneToMove = 1,
  PlayerTwoToMove = 2,
  DealOver = 10,
  AwaitNextRound = 11,
  AwaitSumUp = 12,
  GameFinished = 20,
};

enum class DealPhase : std::uint8_t { AwaitBegin = 1, InPlay = 2 };

// Where the game stands: the one state from which GameState, DealPhase, the running flag,
// dealDue() and suitRequest() are derived. Which player is to move is kept beside it.
enum class Stage : std::uint8_t {
  DealDue,        // a game was started or "Next Round" pressed: deal() or receiveDeal() next
  AwaitBegin,     // dealt: "To Begin" (or, on the receiving side, the dealing side's start)
  AskingSuit,     // a suit must be ordered first (suitRequest() says whose and why)
  InPlay,         // the player to move plays, takes or passes
  DealOver,       // a player went out: the next tick scores the deal
  AwaitNextDeal,  // scored: "Next Round"
  AwaitSumUp,     // a total reached the limit: "To sum up of game"
  Finished,       // summed up, or no game yet
};
std::string_view stageName(Stage s);

// A shuffle: deck position i (1..26) gets the card of number perm[i-1] (deckCard()).
using Permutation = std::array<int, 26>;
bool isPermutation(const Permutation& p);

struct GameConfig {
  Program program = Program::Local;
  bool queue = false;  // "To move on - queue": the first move alternates from deal to deal
};

// The result of the human's left click on a card of the bottom hand.
enum class ClickResult : std::uint8_t {
  Ignored,   // not the human's move, or no card there
  Illegal,   // refused with "WWrongs"
  NeedSuit,  // a joker that is not the last card: answer with chooseSuit()
  Played,
};

// Why a move was refused; None when it is allowed.
enum class Refusal : std::uint8_t {
  None,
  NotNow,        // the action has no place at this stage of the game
  NotYours,      // this seat never makes this action in this program
  NotYourTurn,   // the other player is to move
  NotHeld,       // the card is not in the mover's hand
  NoMatch,       // the card matches neither the face-up card nor the ordered suit
  AlreadyTook,   // a second take in one turn
  NothingTaken,  // a pass before a take
  NeedsSuit,     // a joker that is not the last card orders a suit; an answer needs one
  WrongStart,    // a start of the deal that does not fit the face-up card
};
std::string_view refusalName(Refusal r);

struct ButtonState {
  ActionCaption caption = ActionCaption::ToBegin;
  bool enabled = false;
};

// What a finished game hands on to the end-of-game handling.
struct GameOutcome {
  std::int32_t gameNumber = 0;
  std::int32_t total1 = 0, total2 = 0;
  std::int32_t preliminary = 0;
  std::int32_t multiplier = 1;
  std::int32_t result = 0;
  std::int32_t initialGeneralScore = 0;
  std::int32_t newGeneralScore = 0;
  int deals = 0;
};

// A deal as the dealing side sent it (received by a network client or a tournament seat).
struct ReceivedDeal {
  std::array<CardSlot, 12> hand1{}, hand2{};
  CardSlot faceUp;
  StockList stock;
  int tableCount = 1;
  int firstMover = 1;
};

class Game {
 public:
  explicit Game(GameConfig config);

  // --- Starting games and deals ------------------------------------------------------
  // Starts a new game for a player whose record gives the game number and general score.
  // On the dealing side the first deal follows at once (deal()); a network client waits
  // for receiveDeal().
  void startGame(std::int32_t gameNumber, std::int32_t initialGeneralScore);
  // The first mover of the deal that is dealt next (the shuffle's own joker depends on it).
  int nextFirstMover() const;
  // Shuffles with the given permutation and deals (dealing side). False, and nothing
  // changes, when `perm` is not a permutation of 1..26 or no deal is due.
  bool deal(const Permutation& perm);
  // A deal received from the dealing side replaces the shuffle and the deal of the cards.
  bool receiveDeal(const ReceivedDeal& d);

  // --- Moves -------------------------------------------------------------------------
  // The gate: whether `player` (1 or 2) may make `m` now, and if not, why. apply() performs
  // an allowed move and changes nothing for a refused one.
  Refusal check(int player, const Move& m) const;
  Refusal apply(int player, const Move& m);

  // --- Input (translated to moves) ----------------------------------------------------
  // The action button (Button7): "To Begin", a take or pass, "Next Round", the sum-up.
  void pressAction();
  // A left click on slot 1..12 of the bottom hand.
  ClickResult clickCard(int slot);
  // The answer to an AskSuit event.
  void chooseSuit(Suit s) { apply(2, Move::choose(s)); }
  // The driver tick (every 200 ms while a game runs): the computer's move, the scoring.
  void tick();

  // --- Events ------------------------------------------------------------------------
  const Events& events() const { return events_; }
  void clearEvents() { events_.clear(); }
  // When false, no events are recorded (the benchmark); the game plays the same.
  void setRecording(bool on) { recording_ = on; }

  // --- State -------------------------------------------------------------------------
  const GameConfig& config() const { return config_; }
  Stage stage() const { return stage_; }
  // The player to move while a deal is on.
  int toMove() const { return toMove_; }
  inline GameState state() const;
  inline DealPhase phase() const;
  inline bool running() const;
  SuitRequest suitRequest() const {
    return stage_ == Stage::AskingSuit ? request_ : SuitRequest::None;
  }
  // A new game was started or "Next Round" pressed: deal() (or receiveDeal()) is due.
  bool dealDue() const { return stage_ == Stage::DealDue; }
  int firstMover() const { return firstMover_; }
  int dealWinner() const { return dealWinner_; }
  bool tookThisTurn() const { return took_; }
  int dealNumber() const { return dealNumber_; }
  std::int32_t gameNumber() const { return gameNumber_; }
  const Hand& hand(int player) const {
    return hands_[static_cast<std::size_t>(player == 1 ? 0 : 1)];
  }
  const TableState& table() const { return table_; }
  const StockList& stock() const { return stock_; }
  const DealBonuses& bonuses(int player) const { return bonus_[index(player)]; }
  std::int32_t dealPenalty(int player) const { return penalty_[index(player)]; }
  std::int32_t total(int player) const { return total_[index(player)]; }
  const ButtonState& actionButton() const { return action_; }
  bool exitEnabled() const { return exitEnabled_; }
  bool gameCompleted() const { return completed_; }
  const GameOutcome& outcome() const { return outcome_; }
  Suit humanSuitChoice() const { return humanChoice_; }

  bool legal(Card c) const;
  // Layers of the stock picture for a stock count: 5 at 21 and more, down to 0 at 0.
  static int stockLayers(int stockCount);

 private:
  static std::size_t index(int player) { return player == 1 ? 0 : 1; }
  Hand& handOf(int player) { return hands_[index(player)]; }
  bool isDealingSide() const;
  bool sendsToPeer() const { return config_.program != Program::Local; }
  // The side that applies the first card and tells the other what it did: the server of a
  // direct game, seat 1 at a tournament table.
  bool announcesStart() const {
    return config_.program == Program::NetServer || config_.program == Program::TourSeat1;
  }
  bool directNetwork() const {
    return config_.program == Program::NetServer || config_.program == Program::NetClient;
  }
  // The side whose player 2 presses "To Begin" (the dealing side and tournament seat 1).
  bool beginsDeals() const { return isDealingSide() || config_.program == Program::TourSeat1; }
  // The side that learns the first card's effect from the other program.
  bool receivesStart() const {
    return config_.program == Program::NetClient || config_.program == Program::TourSeat2;
  }
  // How the receiving side expects the other program to begin the deal just dealt.
  enum class Opening : std::uint8_t { PlayerOneMoves, Start, FaceUpCard, OrderedJoker };
  Opening expectedOpening(PeerStart& start) const;
  Refusal checkTurn(int player, const Move& m) const;
  // Performs a move that check() allowed.
  void perform(int player, const Move& m);

  // The one move procedure for every play, take and pass. `knownSlot`, when not 0, is the
  // slot of the hand that holds `c` (a click knows it), saving the search.
  void move(int player, Card c, bool send, int knownSlot = 0);
  void playCard(int player, const Move& m, int knownSlot = 0);
  void beginFromPeer(PeerStart start);
  void answerSuit(Suit s);
  void nextRound();

  template <typename E>
  void emit(const E& e) {
    if (recording_) events_.emplace_back(e);
  }
  void sound(Sound s);
  void redrawHand(int player, bool open = false);
  void redrawStock();
  void redrawPile();
  void redrawOrder();
  void redrawScore(int player);
  void askSuit();
  // A move of player 2 for the other program (nothing in a local game).
  void send(const Move& m);
  void setAction(ActionCaption caption, bool enabled);

  void beginDeal();
  // One card from the stock to the player's hand; false when the hand was full.
  bool take(int player);
  void turnOverPile();
  void takeWithTurnover(int player, bool penalty);
  void passTurn(int mover);
  void applyFirstCard();
  void finishFirstCard(bool messageSent);
  void computerMove();
  void scoreDeal();
  void sumUp();

  GameConfig config_;
  Events events_;
  bool recording_ = true;

  Stage stage_ = Stage::Finished;
  int toMove_ = 1;
  SuitRequest request_ = SuitRequest::None;
  Card pendingJoker_{};
  int firstMover_ = 1;
  int dealWinner_ = 0;
  bool took_ = false;
  int dealNumber_ = 0;
  std::int32_t gameNumber_ = 1;
  std::array<Hand, 2> hands_{};
  TableState table_{};
  StockList stock_{};
  Suit humanChoice_ = kNoSuit;
  std::array<DealBonuses, 2> bonus_{};
  std::array<std::int32_t, 2> penalty_{};
  std::array<std::int32_t, 2> total_{};
  ButtonState action_{};
  bool exitEnabled_ = false;
  bool completed_ = false;
  GameOutcome outcome_{};
};

// The game states, the deal phase and the running flag, derived from the stage.
inline GameState Game::state() const {
  switch (stage_) {
    case Stage::DealDue:
      return dealNumber_ > 0 ? GameState::AwaitNextRound : GameState::GameFinished;
    case Stage::AwaitBegin:
    case Stage::AskingSuit:
    case Stage::InPlay:
      return toMove_ == 1 ? GameState::PlayerOneToMove : GameState::PlayerTwoToMove;
    case Stage::DealOver: return GameState::DealOver;
    case Stage::AwaitNextDeal: return GameState::AwaitNextRound;
    case Stage::AwaitSumUp: return GameState::AwaitSumUp;
    case Stage::Finished: return GameState::GameFinished;
  }
  return GameState::GameFinished;
}

inline DealPhase Game::phase() const {
  if (stage_ == Stage::DealDue || stage_ == Stage::AwaitBegin ||
      (stage_ == Stage::AskingSuit && request_ == SuitRequest::PeerFirstCard))
    return DealPhase::AwaitBegin;
  return DealPhase::InPlay;
}

inline bool Game::running() const {
  if (stage_ == Stage::DealDue || stage_ == Stage::Finished) return false;
  return !(stage_ == Stage::AskingSuit &&
           (request_ == SuitRequest::FirstCard || request_ == SuitRequest::PeerFirstCard));
}

}  // namespace vantorn::core
