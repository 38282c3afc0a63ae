// What the game reports after each operation: an ordered list of events for the
// presentation (table drawing, sounds, pauses, messages to the peer) and for the
// simulator's trace. The core performs no drawing, sound, waiting or sending itself.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "core/card.h"
#include "core/move.h"

namespace vantorn::core {

// Effect sounds of the game, with whether the game waits until each has finished.
enum class Sound : std::uint8_t {
  OpenDialog,  // "WOpenFo"
  Ding,        // "WDing_1": a suit was ordered, a penalty card was taken
  CardLaid,    // "WHodsDo": a card other than a joker was played, or a card taken
  Passed,      // "WHodBer"
  OtherJoker,  // "WSays20": the blue joker or the other colour's joker was played
  OwnJoker,    // "WSays40"
  Shuffle,     // "WTasoKo"
  TurnOver,    // "WToMenK": the pile was turned into the stock
  DealLost,    // "WKoBadX": player 1 went out
  DealWon,     // "WKoGutX": player 2 went out
  GameGood,    // "WKoGood"
  GameBad,     // "WKoBads"
  Wrong,       // "WWrongs": a card that may not be played was clicked
};
std::string_view soundName(Sound s);
bool soundWaits(Sound s);

enum class Place : std::uint8_t { Hand1, Hand2, Stock, Pile };

// Captions of the action button (Button7).
enum class ActionCaption : std::uint8_t { ToBegin, ITake, Pass, NextRound, SumUp };
std::string_view actionCaptionEnglish(ActionCaption c);

enum class EventKind : std::uint8_t {
  GameStarted,
  Dealt,
  Sound,
  Pause,
  Played,
  Ordered,
  Took,
  HandFull,
  PileTurned,
  Passed,
  Flight,
  RedrawHand,
  RedrawStock,
  RedrawPile,
  RedrawOrder,
  RedrawScore,
  Speech,
  Send,
  Buttons,
  AskSuit,
  Scored,
  TableCleared,
  Summary,
};

// Each kind of event is a small value that carries everything needed to show it, so the
// presentation can replay a queue of events while the game has already moved on. The
// alternatives of Event are in the order of EventKind.
namespace ev {

struct GameStarted {
  std::int32_t game = 0;
};
// A deal: both hands as dealt (slots 1..count), the face-up card, the stock and pile
// counts, the first mover with his colour, and both game totals so far.
struct Dealt {
  std::int32_t deal = 0;
  std::uint8_t firstMover = 1;
  Colour firstMoverColour = Colour::Black;
  Card faceUp{};
  std::array<std::array<Card, 12>, 2> hands{};
  std::array<std::uint8_t, 2> counts{};
  std::uint8_t stockCount = 0;
  std::uint8_t pileCount = 0;
  std::array<std::int32_t, 2> totals{};
};
struct Sound {
  core::Sound sound{};
  bool waits = false;  // the game waits until it has finished
};
struct Pause {
  std::int32_t ms = 0;
};
// A card left `player`'s hand slot `slot` for the pile.
struct Played {
  std::uint8_t player = 0;
  Card card{};
  std::uint8_t slot = 0;
};
// `player` ordered `suit` with a joker (or for the turned-up joker).
struct Ordered {
  std::uint8_t player = 0;
  Suit suit = kNoSuit;
};
// `player` took `card` from the stock (penalty or not).
struct Took {
  std::uint8_t player = 0;
  Card card{};
};
// A take by `player` found his hand full: nothing was taken.
struct HandFull {
  std::uint8_t player = 0;
};
// The pile (`pileBefore` cards) was turned over; the stock holds `stockAfter`.
struct PileTurned {
  std::int32_t pileBefore = 0;
  std::int32_t stockAfter = 0;
};
struct Passed {
  std::uint8_t player = 0;
};
// `card` flies from `from` (hand slot `slot` when from a hand) to `to`.
struct Flight {
  Card card{};
  Place from{}, to{};
  std::uint8_t slot = 0;
};
// `player`'s hand now holds `count` cards; `open`: shown face up because the deal is over.
struct RedrawHand {
  std::uint8_t player = 0;
  std::uint8_t count = 0;
  bool open = false;
};
struct RedrawStock {
  std::int32_t layers = 0;  // 0..5
};
struct RedrawPile {
  std::int32_t count = 0;
};
// The info panel: the deal number and the ordered suit.
struct RedrawOrder {
  std::int32_t deal = 0;
  Suit suit = kNoSuit;
};
// `player`'s scoreboard: the game total, this deal's penalty and its bonuses.
struct RedrawScore {
  std::uint8_t player = 0;
  std::int32_t total = 0;
  std::int32_t penalty = 0;
  std::int32_t bonus = 0;
};
// Player 2's name plate shows "One moment..." (`on`) or the name again.
struct Speech {
  bool on = false;
};
// A move of the local player for the other program: `move` in this program's numbering,
// with the deal winner for "Next Round". The network layer spells it.
struct Send {
  Move move{};
  std::uint8_t dealWinner = 0;
};
struct Buttons {
  ActionCaption caption = ActionCaption::ToBegin;
  bool enabled = false;
  bool exitEnabled = false;
};
// The human must choose a suit now (suit dialog); the answer goes to Game::chooseSuit.
struct AskSuit {
  SuitRequest request = SuitRequest::None;
};
struct Scored {
  std::uint8_t loser = 0;
  std::int32_t penalty = 0;
  std::int32_t total1 = 0, total2 = 0;
};
struct TableCleared {};
struct Summary {
  std::int32_t preliminary = 0;
  std::int32_t multiplier = 1;
  std::int32_t result = 0;
};

}  // namespace ev

using Event =
    std::variant<ev::GameStarted, ev::Dealt, ev::Sound, ev::Pause, ev::Played, ev::Ordered,
                 ev::Took, ev::HandFull, ev::PileTurned, ev::Passed, ev::Flight, ev::RedrawHand,
                 ev::RedrawStock, ev::RedrawPile, ev::RedrawOrder, ev::RedrawScore, ev::Speech,
                 ev::Send, ev::Buttons, ev::AskSuit, ev::Scored, ev::TableCleared, ev::Summary>;

constexpr EventKind kindOf(const Event& e) { return static_cast<EventKind>(e.index()); }

using Events = std::vector<Event>;

}  // namespace vantorn::core
