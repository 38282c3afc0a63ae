// Cards of the 26-card deck.
//
// On the wire and in files a card is two 8-bit characters in Windows-1251: a rank letter ("9", "1"
// for ten, "В" jack, "Д" queen, "К" king, "Т" ace) followed by a suit letter ("ч" hearts, "б"
// diamonds, "к" clubs, "п" spades). Jokers are "j1" (blue), "j2" (red), "j3" (black);
// "##" marks an empty slot. The two bytes are what files and the wire carry, unchanged; the
// game itself holds a card as a small number (Card::id()) with its properties in one table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantorn::core {

// Windows-1251 bytes of the letters that make up card ids.
namespace cp1251 {
inline constexpr char kNine = '9';
inline constexpr char kTen = '1';
inline constexpr char kJack = '\xC2';      // В
inline constexpr char kQueen = '\xC4';     // Д
inline constexpr char kKing = '\xCA';      // К
inline constexpr char kAce = '\xD2';       // Т
inline constexpr char kHearts = '\xF7';    // ч
inline constexpr char kDiamonds = '\xE1';  // б
inline constexpr char kClubs = '\xEA';     // к
inline constexpr char kSpades = '\xEF';    // п
inline constexpr char kJoker = 'j';
inline constexpr char kEmpty = '#';
}  // namespace cp1251

// "#" when no suit is ordered; otherwise one of the four suit letters.
using Suit = char;
inline constexpr Suit kNoSuit = cp1251::kEmpty;

// The four suits in display order: hearts, diamonds, clubs, spades.
inline constexpr std::array<Suit, 4> kSuitsInOrder = {cp1251::kHearts, cp1251::kDiamonds,
                                                      cp1251::kClubs, cp1251::kSpades};

bool isSuitLetter(char c);

// What the game asks of a card, one entry per card id (Card::id()).
struct CardInfo {
  char rankByte, suitByte;  // the two bytes of the card id
  std::uint8_t rank;        // 0..5: nine, ten, jack, queen, king, ace; 6 joker; 7 other
  std::uint8_t suit;        // 0..3: hearts, diamonds, clubs, spades; 4 for anything else
  std::uint8_t rankOrder, points;
  bool picture;  // jack, queen or king
  bool joker;
  std::uint8_t owner;  // Colour of ownerColour(): 0 black, 1 red, 2 nobody
};

class Card {
 public:
  // Card ids: 0 the empty slot "##", 1..24 the ordinary cards (suit * 6 + rank + 1 with the
  // indexes of CardInfo), 25..27 the jokers "j1", "j2", "j3", 28 the placeholder "j#", 29 any
  // pair of bytes that names no card.
  static constexpr std::uint8_t kEmptyId = 0;
  static constexpr std::uint8_t kFirstJokerId = 25;
  static constexpr std::uint8_t kAnyJokerId = 28;
  static constexpr std::uint8_t kInvalidId = 29;
  static constexpr int kIds = 30;

  constexpr Card() = default;
  constexpr Card(char rank, char suit) : id_(idOf(rank, suit)) {}

  static constexpr Card empty() { return Card(); }
  static constexpr Card blueJoker() { return fromId(kFirstJokerId); }
  static constexpr Card redJoker() { return fromId(kFirstJokerId + 1); }
  static constexpr Card blackJoker() { return fromId(kFirstJokerId + 2); }
  // The "j#" placeholder that the computer player is handed when it orders a suit
  // for a joker turned up as the first card.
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
  constexpr char rank() const { return info().rankByte; }
  constexpr char suit() const { return info().suitByte; }

  constexpr bool isEmpty() const { return id_ == kEmptyId; }
  constexpr bool isJoker() const { return id_ >= kFirstJokerId && id_ <= kAnyJokerId; }
  constexpr bool isPicture() const { return info().picture; }
  constexpr bool sameRank(Card o) const { return rank() == o.rank(); }
  constexpr bool sameSuit(Card o) const { return suit() == o.suit(); }
  // Same rank or same suit: the matching rule of play.
  constexpr bool matches(Card o) const { return sameRank(o) || sameSuit(o); }

  // Face picture name: suit part Ch/Bu/Kr/Pi and rank part 09/10/2J/3Q/4K/5A, or
  // PoBlue/PoRed/PoBlack for the jokers; empty for "##" and the placeholder.
  std::string code() const;

  // Rank order and points stored with the card wherever it lies: nine 1/9, jack 2/2,
  // queen 3/3, king 4/4, ten 5/10, ace 6/11, joker 0/0, empty slot 99/99.
  constexpr std::uint8_t rankOrder() const { return info().rankOrder; }
  constexpr std::uint8_t points() const { return info().points; }

  friend constexpr bool operator==(Card a, Card b) { return a.id_ == b.id_; }

 private:
  static constexpr std::uint8_t idOf(char rank, char suit);
  std::uint8_t id_ = kEmptyId;
};

namespace detail {

inline constexpr std::array<char, 6> kRankBytes = {cp1251::kNine,  cp1251::kTen,  cp1251::kJack,
                                                   cp1251::kQueen, cp1251::kKing, cp1251::kAce};
inline constexpr std::array<char, 4> kSuitBytes = {cp1251::kHearts, cp1251::kDiamonds,
                                                   cp1251::kClubs, cp1251::kSpades};

constexpr std::array<CardInfo, Card::kIds> makeCardInfo() {
  std::array<CardInfo, Card::kIds> t{};
  constexpr std::array<std::uint8_t, 6> order = {1, 5, 2, 3, 4, 6};
  constexpr std::array<std::uint8_t, 6> points = {9, 10, 2, 3, 4, 11};
  t[Card::kEmptyId] = {cp1251::kEmpty, cp1251::kEmpty, 7, 4, 99, 99, false, false, 2};
  for (std::uint8_t s = 0; s < 4; ++s) {
    for (std::uint8_t r = 0; r < 6; ++r) {
      const bool picture = r >= 2 && r <= 4;
      const std::uint8_t owner = !picture ? 2 : s >= 2 ? 0 : 1;
      t[static_cast<std::size_t>(s * 6 + r + 1)] = {
          kRankBytes[r], kSuitBytes[s], r, s, order[r], points[r], picture, false, owner};
    }
  }
  t[Card::kFirstJokerId] = {cp1251::kJoker, '1', 6, 4, 0, 0, false, true, 2};
  t[Card::kFirstJokerId + 1] = {cp1251::kJoker, '2', 6, 4, 0, 0, false, true, 1};
  t[Card::kFirstJokerId + 2] = {cp1251::kJoker, '3', 6, 4, 0, 0, false, true, 0};
  t[Card::kAnyJokerId] = {cp1251::kJoker, cp1251::kEmpty, 6, 4, 0, 0, false, true, 2};
  t[Card::kInvalidId] = {'?', '?', 7, 4, 99, 99, false, false, 2};
  return t;
}
inline constexpr std::array<CardInfo, Card::kIds> kCardInfo = makeCardInfo();

}  // namespace detail

constexpr const CardInfo& Card::info() const { return detail::kCardInfo[id_]; }

constexpr std::uint8_t Card::idOf(char rank, char suit) {
  if (rank == cp1251::kEmpty && suit == cp1251::kEmpty) return kEmptyId;
  if (rank == cp1251::kJoker) {
    switch (suit) {
      case '1': return kFirstJokerId;
      case '2': return kFirstJokerId + 1;
      case '3': return kFirstJokerId + 2;
      case cp1251::kEmpty: return kAnyJokerId;
      default: return kInvalidId;
    }
  }
  for (std::size_t s = 0; s < 4; ++s)
    for (std::size_t r = 0; r < 6; ++r)
      if (detail::kRankBytes[r] == rank && detail::kSuitBytes[s] == suit)
        return static_cast<std::uint8_t>(s * 6 + r + 1);
  return kInvalidId;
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
// 26 the own joker of the first mover on the dealing side ("j3" for player 1, "j2" for 2).
Card deckCard(int number, int firstMover);

enum class Colour : std::uint8_t { Black, Red, Nobody };

// Black owns the jacks, queens and kings of clubs and spades and "j3"; red those of
// hearts and diamonds and "j2"; everything else belongs to nobody.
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
