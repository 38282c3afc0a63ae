/*
 * Builds and reads tournament frames: fixed-width ones padded with '#' and ending in the seat
 * digit, and the deal frame of 26 card ids, 26 rank-order digits and 26 two-digit points.
 * TourReceiver keeps incoming bytes, and next cuts them into frames. It uses the deal size for a
 * 'b' frame heading towards the program unless that frame starts with "bnext".
 */
#include "tour_frames.h"

#include <charconv>

#include "net/move_words.h"

namespace vantorn::net {

namespace {

bool allDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A number right-aligned with spaces in a field: optional blanks, optional "-", digits.
std::optional<int> paddedNumber(std::string_view field) {
  // from_chars takes a "-" but no "+" and no trailing byte: "  -34" gives -34, while "3 " and an
  // all-blank field give nullopt.
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  std::string_view digits = field.substr(i);
  if (digits.empty()) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string makeTourFrame(std::string_view content, char seatDigit) {
  std::string frame(content);
  if (frame.size() < kTourFrameWidth) frame.resize(kTourFrameWidth, '#');
  // The seat digit always replaces the byte at position kTourFrameWidth - 1, even when that byte
  // holds content.
  frame[kTourFrameWidth - 1] = seatDigit;
  return frame;
}

std::string makeTourDealFrame(const TourDeck& deck) {
  std::string frame = "b";
  frame.reserve(kTourDealFrameSize);
  for (const auto& slot : deck) frame += cardBytes(slot.card);
  // Only the last digit of rankOrder and the last two of points are kept, so points 123 are
  // written "23"; with 26 slots the frame is 1 + 52 + 26 + 52 = 131 bytes.
  for (const auto& slot : deck) frame.push_back(static_cast<char>('0' + slot.rankOrder % 10));
  for (const auto& slot : deck) {
    frame.push_back(static_cast<char>('0' + slot.points / 10 % 10));
    frame.push_back(static_cast<char>('0' + slot.points % 10));
  }
  return frame;
}

std::optional<TourDeck> parseTourDealFrame(std::string_view frame) {
  if (frame.size() != kTourDealFrameSize || frame[0] != 'b') return std::nullopt;
  // Offsets follow the builder: ids at 1, orders at 53, points at 79. Any failure returns nullopt,
  // never a partial deck.
  std::string_view orders = frame.substr(53, 26), points = frame.substr(79, 52);
  if (!allDigits(orders) || !allDigits(points)) return std::nullopt;
  TourDeck deck;
  for (std::size_t i = 0; i < 26; ++i) {
    const auto card = deckCardFrom(frame.substr(1 + 2 * i, 2));
    if (!card) return std::nullopt;
    deck[i].card = *card;
    deck[i].rankOrder = static_cast<uint8_t>(orders[i] - '0');
    deck[i].points = static_cast<uint8_t>((points[2 * i] - '0') * 10 + (points[2 * i + 1] - '0'));
  }
  return deck;
}

int tourFrameSeat(std::string_view frame) {
  if (frame.size() < kTourFrameWidth) return 0;
  char d = frame[kTourFrameWidth - 1];
  return d == '1' ? 1 : d == '2' ? 2 : 0;
}

std::string tourChatText(std::string_view frame) {
  if (frame.empty() || frame[0] != 's') return {};
  std::string_view text = frame.substr(1);
  // The text ends at the first '#' padding: "sab##..." gives "ab".
  return std::string(text.substr(0, text.find('#')));
}

std::optional<std::pair<int, int>> parseTourResult(std::string_view frame) {
  // Two 5-byte fields at positions 1 and 6: "o   12  -34" gives (12, -34).
  if (frame.size() < 11 || frame[0] != 'o') return std::nullopt;
  auto a = paddedNumber(frame.substr(1, 5));
  auto b = paddedNumber(frame.substr(6, 5));
  if (!a || !b) return std::nullopt;
  return std::pair{*a, *b};
}

std::string makeTourResult(int a, int b, char seatDigit) {
  auto field = [](int v) {
    std::string s = std::to_string(v);
    // Right-aligns in 5 bytes: 42 becomes "   42".
    return std::string(s.size() < 5 ? 5 - s.size() : 0, ' ') + s;
  };
  return makeTourFrame("o" + field(a) + field(b), seatDigit);
}

bool isNextDealMessage(std::string_view frame) {
  return frame.substr(0, kNextHead.size()) == kNextHead;
}

bool isMoveFrame(std::string_view frame) { return readMoveMessage(frame).has_value(); }

std::optional<int> parseTourNext(std::string_view frame) {
  if (!isNextDealMessage(frame) || frame.size() <= kNextHead.size()) return std::nullopt;
  char d = frame[kNextHead.size()];
  if (d != '1' && d != '2') return std::nullopt;
  return d - '0';
}

TourFrameKind tourFrameKind(std::string_view frame) {
  if (frame.empty()) return TourFrameKind::Other;
  switch (frame[0]) {
    case 's': return TourFrameKind::Chat;
    case 'b':
      // A 'b' frame of any other size, such as a "bnext" one, is Other.
      return frame.size() == kTourDealFrameSize ? TourFrameKind::Deal : TourFrameKind::Other;
    case 'h': return TourFrameKind::Move;
    case 'e': return TourFrameKind::GameOver;
    case 'a': return TourFrameKind::Left;
    case 'T': return TourFrameKind::TimeUp;
    default: return TourFrameKind::Other;
  }
}

TourSeatDeal dealForSeat(const TourDeck& deck, int seat) {
  TourSeatDeal d;
  // Seat 2 owns slots 5-9 and faces 0-4; any other seat value is treated as seat 1. The stock
  // takes slots 10-25, so slot 25 is both its last entry and the face-up card.
  const int ownFirst = seat == 2 ? 5 : 0, opponentFirst = seat == 2 ? 0 : 5;
  for (int i = 0; i < 5; ++i) {
    d.own[i] = deck[ownFirst + i];
    d.opponent[i] = deck[opponentFirst + i];
  }
  for (int i = 0; i < 16; ++i) d.stock[i] = deck[10 + i];
  d.faceUp = deck[25];
  return d;
}

bool TourReceiver::feed(std::string_view bytes) {
  // Overflow drops everything kept, and the new bytes too, then reports false.
  if (pending() + bytes.size() > kTourReceiveLimit) {
    buffer_.clear();
    read_ = 0;
    return false;
  }
  // Bytes consumed by next are erased only here, so next itself just moves read_.
  if (read_ > 0) {
    buffer_.erase(0, read_);
    read_ = 0;
  }
  buffer_.append(bytes);
  return true;
}

std::optional<std::string> TourReceiver::next() {
  std::size_t available = pending();
  if (available == 0) return std::nullopt;
  std::size_t size = kTourFrameWidth;
  // A deal frame starts with "b" but the "Next Round" message is a 20-byte frame of its own.
  if (direction_ == Direction::TowardsProgram && buffer_[read_] == 'b' &&
      !isNextDealMessage(std::string_view(buffer_).substr(read_, kNextHead.size())))
    size = kTourDealFrameSize;
  // A frame that has not fully arrived leaves read_ where it was, so the next call retries it.
  if (available < size) return std::nullopt;
  std::string frame = buffer_.substr(read_, size);
  read_ += size;
  return frame;
}

}  // namespace vantorn::net
