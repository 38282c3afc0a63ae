/*
 * Builds and reads the text messages of a direct game: names padded to a fixed width, chat lines,
 * and the deal message. The deal message is a leading b followed by fixed positions of card bytes,
 * rank digits and two-digit points, laid out by DealLayout. makeDealMessage writes the blocks in
 * the order fieldAt expects, and dealPrefixPossible checks a partly received message position by
 * position. readDealMessage then decodes a complete message into a ReceivedDeal with the hands
 * swapped.
 */
#include "net/direct_messages.h"

#include <array>

namespace vantorn::net {

using core::Card;
using core::CardSlot;

namespace {

// The deal message by position (1..134 after the leading "b"). Each card id takes two
// positions, each rank order one digit, each points field two digits.
enum class Field : std::uint8_t { CardFirst, CardSecond, Digit, FirstMover };

struct DealLayout {
  // First positions of the blocks, as numbered in the message table.
  static constexpr std::size_t kHand1 = 1, kHand2 = 11, kRank1 = 21, kRank2 = 26, kPoints1 = 31,
                               kPoints2 = 41, kFaceUp = 51, kFaceUpRank = 53, kList = 54,
                               kListRanks = 86, kListPoints = 102, kFirstMover = 134;
};

// Maps a message position to the kind of byte that belongs there; within a card block, even
// offsets from its start are first bytes. Example: position 12 is offset 1 from kHand2, so
// CardSecond; 22 is a rank Digit; 133 is the last points digit.
constexpr Field fieldAt(std::size_t position) {
  using L = DealLayout;
  auto card = [](std::size_t p, std::size_t first) {
    return (p - first) % 2 == 0 ? Field::CardFirst : Field::CardSecond;
  };
  if (position < L::kRank1) return card(position, L::kHand1);
  if (position < L::kFaceUp) return Field::Digit;
  if (position < L::kFaceUpRank) return card(position, L::kFaceUp);
  if (position < L::kList) return Field::Digit;
  if (position < L::kListRanks) return card(position, L::kList);
  if (position < L::kFirstMover) return Field::Digit;
  return Field::FirstMover;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Only the last decimal digit is kept: 7 gives '7', 37 also gives '7'.
char digit(std::uint8_t v) { return static_cast<char>('0' + v % 10); }

// Two digits, tens first: 37 gives "37", 5 gives "05".
void putPoints(std::string& out, std::uint8_t v) {
  out.push_back(digit(static_cast<std::uint8_t>(v / 10)));
  out.push_back(digit(v));
}

}  // namespace

std::string describe(const DirectAction& a) {
  // One overload per action alternative; std::visit compiles only when every alternative is
  // covered.
  struct {
    std::string operator()(const Introduction& x) const { return "introduction " + x.name; }
    std::string operator()(const Answer& x) const { return "answer " + x.name; }
    std::string operator()(const DealMessage& x) const {
      return "deal first " + std::to_string(x.deal.firstMover) + " up " + x.deal.faceUp.card.code();
    }
    std::string operator()(const Play& x) const {
      return "play " + x.card.code() + " " + traceSuitLetter(x.suit);
    }
    std::string operator()(const Take&) const { return "take"; }
    std::string operator()(const Pass&) const { return "pass"; }
    std::string operator()(const Start& x) const { return std::string(startToken(x.start)); }
    std::string operator()(const Chat& x) const { return "chat " + x.text; }
  } visitor;
  return std::visit(visitor, a);
}

std::string wireName(std::string_view name) {
  std::string out(name.substr(0, kNameLimit));
  // Cut or padded with spaces to exactly kNameLimit characters.
  out.resize(kNameLimit, ' ');
  return out;
}

std::string makeIntroduction(std::string_view name) {
  return std::string(kIntroductionHead) + wireName(name);
}

std::string makeAnswer(std::string_view name) { return std::string(kAnswerHead) + wireName(name); }

std::string makeChat(std::string_view text) {
  // An empty text yields an empty string, meaning no message; longer text is cut to kChatTextLimit
  // after the s.
  if (text.empty()) return {};
  return "s" + std::string(text.substr(0, kChatTextLimit));
}

DealContent dealContentOf(const core::Game& game) {
  DealContent d;
  for (int i = 1; i <= 5; ++i) {
    // Game slots are numbered from 1, the arrays from 0.
    d.hand1[static_cast<std::size_t>(i - 1)] = game.hand(1).slot(i);
    d.hand2[static_cast<std::size_t>(i - 1)] = game.hand(2).slot(i);
  }
  d.faceUp = game.table().faceUp;
  for (int i = 1; i <= 16; ++i) d.list[static_cast<std::size_t>(i - 1)] = game.stock().at(i);
  d.firstMover = game.firstMover();
  return d;
}

std::string makeDealMessage(const DealContent& d) {
  std::string m = "b";
  // The appends below must follow DealLayout: the two hands' cards, their rank digits, their
  // points, the face-up card and its rank, then the 16 list cards, their ranks and their points,
  // then the first mover.
  m.reserve(kDealMessageSize);
  for (const auto& s : d.hand1) m += cardBytes(s.card);
  for (const auto& s : d.hand2) m += cardBytes(s.card);
  for (const auto& s : d.hand1) m.push_back(digit(s.rankOrder));
  for (const auto& s : d.hand2) m.push_back(digit(s.rankOrder));
  for (const auto& s : d.hand1) putPoints(m, s.points);
  for (const auto& s : d.hand2) putPoints(m, s.points);
  m += cardBytes(d.faceUp.card);
  m.push_back(digit(d.faceUp.rankOrder));
  for (const auto& s : d.list) m += cardBytes(s.card);
  for (const auto& s : d.list) m.push_back(digit(s.rankOrder));
  for (const auto& s : d.list) putPoints(m, s.points);
  // Any first mover other than 1 is sent as '2'.
  m.push_back(d.firstMover == 1 ? '1' : '2');
  return m;
}

bool cardIdPrefixPossible(std::string_view prefix) {
  if (prefix.empty()) return true;
  if (prefix.size() == 1) return isCardFirstByte(prefix[0]);
  // Two bytes must name a real deck card, so "##" and "j#" are refused.
  return prefix.size() == 2 && deckCardFrom(prefix).has_value();
}

bool dealPrefixPossible(std::string_view prefix) {
  if (prefix.empty()) return true;
  if (prefix[0] != 'b' || prefix.size() > kDealMessageSize) return false;
  for (std::size_t p = 1; p < prefix.size(); ++p) {
    switch (fieldAt(p)) {
      case Field::CardFirst:
        if (!isCardFirstByte(prefix[p])) return false;
        break;
      case Field::CardSecond:
        // The second byte is checked together with the byte before it, so a valid first byte
        // followed by a mismatched second byte fails here.
        if (!deckCardFrom(prefix.substr(p - 1, 2))) return false;
        break;
      case Field::Digit:
        if (!isDigit(prefix[p])) return false;
        break;
      case Field::FirstMover: break;
    }
  }
  return true;
}

std::optional<core::ReceivedDeal> readDealMessage(std::string_view m) {
  if (m.size() != kDealMessageSize || !dealPrefixPossible(m)) return std::nullopt;
  using L = DealLayout;
  // Position p (1..134) of the message.
  auto at = [&](std::size_t p) { return m[p]; };
  auto slotAt = [&](std::size_t cardPos, std::size_t rankPos, std::size_t pointsPos) {
    CardSlot s;
    // The dereference relies on dealPrefixPossible having accepted every card pair.
    s.card = *deckCardFrom(m.substr(cardPos, 2));
    s.rankOrder = static_cast<std::uint8_t>(at(rankPos) - '0');
    if (pointsPos != 0)
      s.points = static_cast<std::uint8_t>((at(pointsPos) - '0') * 10 + (at(pointsPos + 1) - '0'));
    else
      s.points = s.card.points();
    return s;
  };

  core::ReceivedDeal d;
  // Mirrored: the sender's player 1 is our own player 2.
  for (std::size_t i = 0; i < 5; ++i) {
    // The sender's first hand fills our hand2 and its second fills hand1; slot i reads its card at
    // first+2i, its rank at first+i and its points at first+2i.
    d.hand2[i] = slotAt(L::kHand1 + 2 * i, L::kRank1 + i, L::kPoints1 + 2 * i);
    d.hand1[i] = slotAt(L::kHand2 + 2 * i, L::kRank2 + i, L::kPoints2 + 2 * i);
  }
  // The face-up card's points are not sent; they follow from the card.
  d.faceUp = slotAt(L::kFaceUp, L::kFaceUpRank, 0);
  for (std::size_t i = 0; i < 16; ++i)
    d.stock.slots[i] = slotAt(L::kList + 2 * i, L::kListRanks + i, L::kListPoints + 2 * i);
  d.stock.stockCount = 15;
  d.stock.nextFree = 17;
  d.tableCount = 1;
  // Mirrored like the hands: the sender's '1' means our player 2, and any other byte means our
  // player 1.
  d.firstMover = at(L::kFirstMover) == '1' ? 2 : 1;
  return d;
}

}  // namespace vantorn::net
