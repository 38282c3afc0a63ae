/*
 * Joins one side of a direct game to the game core. onBytes cuts each socket read into actions,
 * applies them in order, and turns the events they raise into reply bytes; outgoing does the same
 * for local operations. The stage goes from Waiting to Introduced on the introduction or answer,
 * then to Dealt when the server sends or the client accepts a deal. Peer moves reach the core only
 * at Dealt.
 */
#include "net/direct_session.h"

#include <utility>

namespace vantorn::net {

using core::Card;
using core::GameState;

namespace {

// Drops the padding spaces at both ends: "  ab " gives "ab", and an all-space name gives an empty
// string.
std::string trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return std::string(s.substr(first, last - first + 1));
}

}  // namespace

DirectSession::DirectSession(core::Game& game, DirectRole role, DirectPlayer player)
    : game_(game),
      role_(role),
      player_(std::move(player)),
      receiver_(role == DirectRole::Server ? DirectSide::Server : DirectSide::Client) {}

std::string DirectSession::connected() {
  if (role_ != DirectRole::Client || stage_ != ConnectionStage::Waiting) return {};
  return makeIntroduction(player_.name);
}

SessionOutput DirectSession::onBytes(std::string_view bytes) {
  SessionOutput out;
  // Marks where this read's events begin, so only those raised by the applied actions become
  // bytes.
  const std::size_t before = game_.events().size();
  for (const DirectAction& a : receiver_.feed(bytes)) apply(a, out);
  // Whatever the game sends in answer (nothing today: a received move is never sent back).
  const core::Events& events = game_.events();
  if (events.size() > before)
    out.bytes +=
        outgoing(core::Events(events.begin() + static_cast<std::ptrdiff_t>(before), events.end()));
  return out;
}

// The deal message is read from the game's current table, so this must run before the game deals
// again; on the client a Dealt event adds nothing.
std::string DirectSession::outgoing(const core::Events& events) {
  std::string bytes;
  for (const core::Event& e : events) {
    if (const auto* send = std::get_if<core::ev::Send>(&e)) {
      bytes += moveMessage(send->move, send->dealWinner);
    } else if (std::holds_alternative<core::ev::Dealt>(e) && role_ == DirectRole::Server) {
      bytes += makeDealMessage(dealContentOf(game_));
      stage_ = ConnectionStage::Dealt;
    }
  }
  return bytes;
}

std::string DirectSession::chat(std::string_view text) const {
  if (!chatEnabled()) return {};
  return makeChat(text);
}

// Stage and opponent are reset first, whatever the outcome; the notice names the peer's role.
std::optional<Notice> DirectSession::closed(bool leftByUser) {
  stage_ = ConnectionStage::Idle;
  opponent_ = "No";
  // A game that was never started is in state 20 as well.
  const GameState s = game_.state();
  if (leftByUser || s == GameState::AwaitSumUp || s == GameState::GameFinished) return std::nullopt;
  return Notice{NoticeKind::PeerInterrupted, role_ == DirectRole::Server ? "Client" : "Server"};
}

// A wrong digit blocks any match until the 17th character clears the collection or clearTypedCode
// runs.
bool DirectSession::typeOnSendButton(char c) {
  typed_.push_back(c);
  if (typed_.size() > kToggleCollectLimit) {
    typed_.clear();
    return false;
  }
  // "Reads as the decimal number 48173": leading zeros do not change the number.
  const auto first = typed_.find_first_not_of('0');
  // Leading zeros are skipped and every byte must be a digit: "0048173" matches, "000" does not.
  if (first != std::string::npos && std::string_view(typed_).substr(first) == kFaceUpToggleCode &&
      typed_.find_first_not_of("0123456789") == std::string::npos) {
    typed_.clear();
    return true;
  }
  return false;
}

// Introduction and answer act only in Waiting and only on the side that expects them, so a
// repeated one is dropped without a notice.
void DirectSession::apply(const DirectAction& action, SessionOutput& out) {
  const bool server = role_ == DirectRole::Server;
  if (const auto* chat = std::get_if<Chat>(&action)) {
    out.notices.push_back({NoticeKind::Chat, chat->text});
  } else if (const auto* intro = std::get_if<Introduction>(&action)) {
    if (!server || stage_ != ConnectionStage::Waiting) return;
    stage_ = ConnectionStage::Introduced;
    opponent_ = trimmed(intro->name);
    out.bytes += makeAnswer(player_.name);
    out.notices.push_back({NoticeKind::PeerIntroduced, opponent_});
  } else if (const auto* answer = std::get_if<Answer>(&action)) {
    if (server || stage_ != ConnectionStage::Waiting) return;
    stage_ = ConnectionStage::Introduced;
    opponent_ = trimmed(answer->name);
    game_.startGame(player_.gameNumber, player_.generalScore);
    out.notices.push_back({NoticeKind::Answered, opponent_});
  } else if (const auto* deal = std::get_if<DealMessage>(&action)) {
    if (server || stage_ == ConnectionStage::Waiting) return;
    // A deal that overtakes the driver's tick: the finished deal is scored first.
    if (game_.state() == GameState::DealOver) game_.tick();
    // A refused deal keeps the stage, so after a refused first deal every peer move still gets
    // NotNow.
    if (!game_.receiveDeal(deal->deal)) {
      out.notices.push_back({NoticeKind::DealRefused, describe(action)});
      return;
    }
    stage_ = ConnectionStage::Dealt;
  } else if (const auto* play = std::get_if<Play>(&action)) {
    gate(core::Move::play(play->card, play->suit), action, out);
  } else if (std::holds_alternative<Take>(action)) {
    gate(core::Move::take(), action, out);
  } else if (std::holds_alternative<Pass>(action)) {
    gate(core::Move::pass(), action, out);
  } else if (const auto* start = std::get_if<Start>(&action)) {
    if (server) return;  // the server does not know the start messages
    gate(core::Move::begin(start->start), action, out);
  }
}

// Before Dealt the core is not asked at all; a refusal notice reads "<description>: <refusal
// name>".
void DirectSession::gate(const core::Move& move, const DirectAction& action, SessionOutput& out) {
  // Nothing moves before the first deal reached both tables; after that the core decides.
  const core::Refusal r =
      stage_ == ConnectionStage::Dealt ? game_.apply(1, move) : core::Refusal::NotNow;
  if (r != core::Refusal::None)
    out.notices.push_back(
        {NoticeKind::MoveRefused, describe(action) + ": " + std::string(core::refusalName(r))});
}

}  // namespace vantorn::net
