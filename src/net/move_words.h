// The words of a move on the wire, shared by the direct game, the tournament seat and the
// tournament relay: "hhod" + card id + suit char (a card played, with the suit a joker
// orders or "#"), "htake", "hpass", the dealing side's start tokens ("hzakaz", "hvalet",
// "hdama", "hkorol", "hsitkon2") and "bnext" + first mover. Each is written from the
// sender's point of view: its player 2 is the receiver's player 1.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/game.h"
#include "net/card_words.h"

namespace vantorn::net {

inline constexpr std::string_view kTake = "htake";
inline constexpr std::string_view kPass = "hpass";
inline constexpr std::string_view kPlayHead = "hhod";
inline constexpr std::size_t kPlaySize = 7;
inline constexpr std::string_view kNextHead = "bnext";

std::string makePlay(core::Card card, core::Suit suit);
std::string_view startToken(core::PeerStart start);
std::optional<core::PeerStart> startFromToken(std::string_view token);

// A move message at the head of `message` as the move of the sender's player; nullopt for
// anything else (an unknown word, a card id that names no card, a bad suit char).
std::optional<core::Move> readMoveMessage(std::string_view message);

// The wire message of a move the local player made (Play, Take, Pass; Begin with the start
// token the dealing side sends; NextRound with the deal winner); empty for the others.
std::string moveMessage(const core::Move& move, int dealWinner = 0);

}  // namespace vantorn::net
