// Cards of the 26-card deck: the nines to the aces of the four suits and three jokers (blue,
// red, black). The game holds a card as a small number (Card::id()) with its rank, its suit
// and the other properties in one table. How a card is spelled on the wire, in files and in
// traces is left to the front ends (the network codec spells its two bytes); the picture code
// ("Pi5A", "PoBlue") is the name of its face picture.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantorn::core {

// The four suits in display order, then None: what a joker orders when it orders nothing, and
// the suit of a card that has none (the jokers, the empty slot).
enum class Suit : std::uint8_t { Hearts, Diamonds, Clubs, Spades, None };
inline constexpr Suit kNoSuit = Suit::None;

// The six ranks in deck order, then the jokers' rank and None (the empty slot).
enum class Rank : std::uint8_t { Nine, Ten, Jack, Queen, King, Ace, Joker, None };

// The four suits in display order: hearts, diamonds, clubs, spades.
inline constexpr std::array<Suit, 4> kSuitsInOrder = {Suit::Hearts, Suit::Diamonds, Suit::Clubs,
                                                      Suit::Spades};

// One of the four suits (not None).
constexpr bool isSuit(Suit s) { return static_cast<std::uint8_t>(s) < 4; }

// What the game asks of a card, one entry per card id (Card::id()).
struct CardInfo {
  std::uint8_t
      rank;  // the Rank as an index: 0..5 nine, ten, jack, queen, king, ace; 6 joker; 7 none
  std::uint8_t suit;  // the Suit as an index: 0..3 hearts, diamonds, clubs, spades; 4 none
  std::uint8_t rankOrder, points;
  bool picture;  // jack, queen or king
  bool joker;
  std::uint8_t owner;  // Colour of ownerColour(): 0 black, 1 red, 2 nobody
};

class Card {
 public:
  // Card ids: 0 the empty slot, 1..24 the ordinary cards (suit * 6 + rank + 1 with the
  // indexes of CardInfo), 25..27 the blue, red and black jokers, 28 the placeholder joker, 29
  // no card at all (what a rank and suit that name none give).
  static constexpr std::uint8_t kEmptyId = 0;
  static constexpr std::uint8_t kFirstJokerId = 25;
  static constexpr std::uint8_t kAnyJokerId = 28;
  static constexpr std::uint8_t kInvalidId = 29;
  static constexpr int kIds = 30;

  constexpr Card() = default;
  // The ordinary card of a rank and a suit; no card (kInvalidId) for a joker's rank or no suit.
  constexpr Card(Rank rank, Suit suit) : id_(idOf(rank, suit)) {}

  static constexpr Card empty() { return Card(); }
  static constexpr Card blueJoker() { return fromId(kFirstJokerId); }
  static constexpr Card redJoker() { return fromId(kFirstJokerId + 1); }
  static constexpr Card blackJoker() { return fromId(kFirstJokerId + 2); }
  // The placeholder joker that the computer player is handed when it orders a suit for a
  // joker turned up as the first card.
  static constexpr Card anyJoker() { return fromId(kAnyJokerId); }
  static constexpr Card fromId(std::uint8_t id) {
    Card c;
    c.id_ = id;
    return c;
  }

  // Parses a card code ("Pi5A", "PoBlue"); nullopt for anything else.
  static std::optional<Card> fromCode(std::string_view code);

  constexpr std::uint8_t id() const { return id_; }
  constexpr const CardInfo& info() const;
  constexpr Rank rank() const { return static_cast<Rank>(info().rank); }
  constexpr Suit suit() const { return static_cast<Suit>(info().suit); }

  constexpr bool isEmpty() const { return id_ == kEmptyId; }
  constexpr bool isJoker() const { return id_ >= kFirstJokerId && id_ <= kAnyJokerId; }
  constexpr bool isPicture() const { return info().picture; }
  // Jokers share their rank; the empty slot's rank is its own.
  constexpr bool sameRank(Card o) const { return info().rank == o.info().rank; }
  // Only cards of the four suits share a suit: a joker has none.
  constexpr bool sameSuit(Card o) const { return info().suit == o.info().suit && isSuit(suit()); }
  // Same rank or same suit: the matching rule of play.
  constexpr bool matches(Card o) const { return sameRank(o) || sameSuit(o); }

  // Face picture name: suit part Ch/Bu/Kr/Pi and rank part 09/10/2J/3Q/4K/5A, or
  // PoBlue/PoRed/PoBlack for the jokers; empty for the empty slot and the placeholder.
  std::string code() const;

  // Rank order and points stored with the card wherever it lies: nine 1/9, jack 2/2,
  // queen 3/3, king 4/4, ten 5/10, ace 6/11, joker 0/0, empty slot 99/99.
  constexpr std::uint8_t rankOrder() const { return info().rankOrder; }
  constexpr std::uint8_t points() const { return info().points; }

  friend constexpr bool operator==(Card a, Card b) { return a.id_ == b.id_; }

 private:
  static constexpr std::uint8_t idOf(Rank rank, Suit suit) {
    const auto r = static_cast<std::uint8_t>(rank), s = static_cast<std::uint8_t>(suit);
    if (r > 5 || s > 3) return kInvalidId;
    return static_cast<std::uint8_t>(s * 6 + r + 1);
  }
  std::uint8_t id_ = kEmptyId;
};

namespace detail {

constexpr std::array<CardInfo, Card::kIds> makeCardInfo() {
  std::array<CardInfo, Card::kIds> t{};
  constexpr std::array<std::uint8_t, 6> order = {1, 5, 2, 3, 4, 6};
  constexpr std::array<std::uint8_t, 6> points = {9, 10, 2, 3, 4, 11};
  t[Card::kEmptyId] = {7, 4, 99, 99, false, false, 2};
  for (std::uint8_t s = 0; s < 4; ++s) {
    for (std::uint8_t r = 0; r < 6; ++r) {
      const bool picture = r >= 2 && r <= 4;
      const std::uint8_t owner = !picture ? 2 : s >= 2 ? 0 : 1;
      t[static_cast<std::size_t>(s * 6 + r + 1)] = {r,       s,     order[r], points[r],
                                                    picture, false, owner};
    }
  }
  t[Card::kFirstJokerId] = {6, 4, 0, 0, false, true, 2};
  t[Card::kFirstJokerId + 1] = {6, 4, 0, 0, false, true, 1};
  t[Card::kFirstJokerId + 2] = {6, 4, 0, 0, false, true, 0};
  t[Card::kAnyJokerId] = {6, 4, 0, 0, false, true, 2};
  t[Card::kInvalidId] = {7, 4, 99, 99, false, false, 2};
  return t;
}
inline constexpr std::array<CardInfo, Card::kIds> kCardInfo = makeCardInfo();

}  // namespace detail

constexpr const CardInfo& Card::info() const { return detail::kCardInfo[id_]; }

// The matching rule of play: a joker may always be played; any other card must be of the
// suit a face-up joker ordered, or else match the face-up card by rank or suit.
constexpr bool playableOn(Card c, Card faceUp, Suit ordered) {
  if (c.isJoker()) return true;
  if (c.isEmpty()) return false;
  if (ordered != kNoSuit) return c.suit() == ordered;
  return c.matches(faceUp);
}

// A card with the two small numbers that travel with it.
struct CardSlot {
  Card card;
  std::uint8_t rankOrder = 99;
  std::uint8_t points = 99;

  static CardSlot of(Card c) { return CardSlot{c, c.rankOrder(), c.points()}; }
  static CardSlot emptySlot() { return CardSlot{}; }
  bool isEmpty() const { return card.isEmpty(); }
  friend bool operator==(const CardSlot&, const CardSlot&) = default;
};

// Deck number 1..26 of the shuffle: 1..4 the nines of hearts, diamonds, clubs, spades,
// 5..8 the tens, 9..12 jacks, 13..16 queens, 17..20 kings, 21..24 aces, 25 the blue joker,
// 26 the own joker of the first mover on the dealing side (the black joker for player 1, the
// red one for player 2).
Card deckCard(int number, int firstMover);

enum class Colour : std::uint8_t { Black, Red, Nobody };

// Black owns the jacks, queens and kings of clubs and spades and the black joker; red those
// of hearts and diamonds and the red joker; everything else belongs to nobody.
constexpr Colour ownerColour(Card c) { return static_cast<Colour>(c.info().owner); }

// Which program this is; fixes the colour of each seat.
enum class Program : std::uint8_t { Local, NetServer, NetClient, TourSeat1, TourSeat2 };

// Player 1 (the opponent, top) is black in a local game, on a network server and at
// tournament seat 1; red on a network client and at seat 2. Player 2 has the other colour.
constexpr Colour playerColour(Program program, int player) {
  const bool p1Black =
      program == Program::Local || program == Program::NetServer || program == Program::TourSeat1;
  const bool black = (player == 1) == p1Black;
  return black ? Colour::Black : Colour::Red;
}

// The card is one of the player's own six picture cards or his own joker.
constexpr bool isOwnCard(Program program, int player, Card c) {
  const Colour owner = ownerColour(c);
  return owner != Colour::Nobody && owner == playerColour(program, player);
}
// The card is one of the player's own jacks, queens or kings (not his joker).
constexpr bool isOwnPicture(Program program, int player, Card c) {
  return c.isPicture() && isOwnCard(program, player, c);
}

}  // namespace vantorn::core
