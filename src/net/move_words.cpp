/*
 * Translates core moves to and from their wire words. One table pairs each peer start with its
 * token and serves startToken, startFromToken and the reader alike. readMoveMessage looks only at
 * the head of its input, so bytes after a word are ignored.
 */
#include "net/move_words.h"

#include <array>

namespace vantorn::net {

namespace {

struct StartName {
  core::PeerStart start;
  std::string_view token;
};
constexpr std::array<StartName, 5> kStarts = {{
    {core::PeerStart::OrderSuit, "hzakaz"},
    {core::PeerStart::Jack, "hvalet"},
    {core::PeerStart::Queen, "hdama"},
    {core::PeerStart::King, "hkorol"},
    {core::PeerStart::Begin, "hsitkon2"},
}};

}  // namespace

std::string makePlay(core::Card card, core::Suit suit) {
  return std::string(kPlayHead) + cardBytes(card) + suitByte(suit);
}

std::string_view startToken(core::PeerStart start) {
  for (const auto& s : kStarts)
    if (s.start == start) return s.token;
  return {};
}

std::optional<core::PeerStart> startFromToken(std::string_view token) {
  for (const auto& s : kStarts)
    if (s.token == token) return s.start;
  return std::nullopt;
}

// Words are tried in order, play head first: a "hhod" shorter than 7 bytes gives nullopt without
// trying the others, and "htakeX" reads as take.
std::optional<core::Move> readMoveMessage(std::string_view message) {
  if (message.substr(0, kPlayHead.size()) == kPlayHead) {
    if (message.size() < kPlaySize) return std::nullopt;
    const auto card = deckCardFrom(message.substr(4, 2));
    const auto suit = suitFromByte(message[6]);
    if (!card || !suit) return std::nullopt;
    return core::Move::play(*card, *suit);
  }
  if (message.substr(0, kTake.size()) == kTake) return core::Move::take();
  if (message.substr(0, kPass.size()) == kPass) return core::Move::pass();
  for (const StartName& s : kStarts)
    if (message.substr(0, s.token.size()) == s.token) return core::Move::begin(s.start);
  return std::nullopt;
}

std::string moveMessage(const core::Move& move, int dealWinner) {
  switch (move.kind) {
    case core::Move::Kind::Play: return makePlay(move.card, move.suit);
    case core::Move::Kind::Take: return std::string(kTake);
    case core::Move::Kind::Pass: return std::string(kPass);
    case core::Move::Kind::Begin: return std::string(startToken(move.start));
    case core::Move::Kind::NextRound:
      // The winner becomes one digit: 2 gives "bnext2", and the default 0 gives "bnext0".
      return std::string(kNextHead) + static_cast<char>('0' + dealWinner);
    case core::Move::Kind::Choose:
    // Choose and SumUp give no bytes, so outgoing sends nothing for them.
    case core::Move::Kind::SumUp: return {};
  }
  return {};
}

}  // namespace vantorn::net
