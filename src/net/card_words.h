// How a card and a suit are spelled on the wire and in traces. This is the one place that
// knows the letters: the game holds a card as its id with a rank and a suit index, and every
// front end that reads or writes cards as text (both network sessions, the relay, the
// simulator's trace, the tools and the tests) goes through these functions.
//
// On the wire a card is two 8-bit characters in Windows-1251: a rank letter ("9", "1" for
// ten, "В" jack, "Д" queen, "К" king, "Т" ace) followed by a suit letter ("ч" hearts, "б"
// diamonds, "к" clubs, "п" spades). The jokers are "j1" (blue), "j2" (red), "j3" (black);
// "##" marks an empty slot and "j#" the placeholder joker of the computer's first-card order.
// A suit ordered by a joker travels as its suit letter, or "#" when none is ordered.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/card.h"

namespace vantorn::net {

// The two bytes of a card: "##" for the empty slot, "j#" for the placeholder joker.
std::string cardBytes(core::Card c);
// The card that two bytes name: one of the 27 cards of the game, "##" (the empty card) or
// "j#" (the placeholder); nullopt for anything else, including a size other than two.
std::optional<core::Card> cardFromBytes(std::string_view two);
// The same restricted to a real card of the deck: neither "##" nor "j#".
std::optional<core::Card> deckCardFrom(std::string_view two);
// Whether `c` can be the first byte of a real card's two bytes.
bool isCardFirstByte(char c);

// The byte of a suit: one of the four suit letters, "#" for no suit.
char suitByte(core::Suit s);
// The suit a byte names: a suit letter gives its suit, "#" no suit; nullopt for any other byte.
std::optional<core::Suit> suitFromByte(char b);

// The one-letter suit name of traces and test descriptions: "h", "d", "c", "s", "#" for none.
char traceSuitLetter(core::Suit s);

}  // namespace vantorn::net
