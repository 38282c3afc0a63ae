/*
 * Checks the tournament table's wire format and its receiver. Ordinary frames are padded with '#'
 * up to a seat digit at position 20. The deal frame is longer and carries all 26 card slots, and
 * there are also result and next-deal frames. The deck from sampleDeck is written by
 * makeTourDealFrame, read back by parseTourDealFrame, and split by dealForSeat into each seat's
 * view. The receiver tests feed bytes piecewise and pull whole frames with next, so where a frame
 * ends never depends on how the reads arrive.
 */
#include "net/tour_frames.h"

#include <gtest/gtest.h>

using namespace vantorn;
using namespace vantorn::net;

namespace {

// Slot i holds deckCard(i + 1, 1), so every caller gets the same cards at the same indices, and
// the fixed offsets checked below stay stable.
TourDeck sampleDeck() {
  TourDeck deck;
  for (int i = 0; i < 26; ++i) deck[i] = core::CardSlot::of(core::deckCard(i + 1, 1));
  return deck;
}

}  // namespace

TEST(TourFrames, PaddingAndSeatDigit) {
  EXPECT_EQ(makeTourFrame("htake", '2'), "htake##############2");
  EXPECT_EQ(makeTourFrame("connect21", '2'), "connect21##########2");
  // A content of 20 bytes or more keeps its length; byte 20 is replaced all the same.
  EXPECT_EQ(makeTourFrame("abcdefghijklmnopqrstuv", '1'), "abcdefghijklmnopqrs1uv");
  EXPECT_EQ(tourFrameSeat("htake##############2"), 2);
  // Any byte other than a seat digit at position 20 yields 0, as does a frame too short to have
  // that position.
  EXPECT_EQ(tourFrameSeat("htake##############x"), 0);
  EXPECT_EQ(tourFrameSeat("short"), 0);
  // Chat text starts after the leading 's' and stops at the first '#', so "shi#there" gives "hi"
  // rather than running on into the padding.
  EXPECT_EQ(tourChatText(makeTourFrame("shi#there", '1')), "hi");
}

TEST(TourFrames, DealFrameRoundTripsAndRejectsDamage) {
  TourDeck deck = sampleDeck();
  std::string frame = makeTourDealFrame(deck);
  ASSERT_EQ(frame.size(), kTourDealFrameSize);
  // Each of these reads a two-byte field at a fixed offset, so a change to the frame layout fails
  // here before the round trip is reached.
  EXPECT_EQ(frame.substr(1, 2), "9\xF7");     // nine of hearts
  EXPECT_EQ(frame.substr(51, 2), "j3");       // own joker of player 1
  EXPECT_EQ(frame.substr(53 + 24, 2), "00");  // jokers: rank order 0
  EXPECT_EQ(frame.substr(79, 2), "09");       // nine: 9 points
  auto parsed = parseTourDealFrame(frame);
  ASSERT_TRUE(parsed);
  for (int i = 0; i < 26; ++i) {
    EXPECT_EQ((*parsed)[i].card, deck[i].card);
    EXPECT_EQ((*parsed)[i].points, deck[i].points);
    EXPECT_EQ((*parsed)[i].rankOrder, deck[i].rankOrder);
  }
  // Damage to a card field, a letter put into a numeric field and a frame one byte short each make
  // parsing fail, so no partly filled deck is returned.
  std::string badCard = frame, badDigit = frame;
  badCard[1] = 'x';
  badDigit[100] = 'z';
  EXPECT_FALSE(parseTourDealFrame(badCard));
  EXPECT_FALSE(parseTourDealFrame(badDigit));
  EXPECT_FALSE(parseTourDealFrame(frame.substr(0, 130)));
}

TEST(TourFrames, ResultAndNextFrames) {
  std::string o = makeTourResult(35, -35, '1');
  // Each score is right-aligned in a five-character field after 'o': 35 becomes "   35" and -35
  // becomes "  -35", which is 11 bytes, then 8 '#' and the seat digit make 20.
  EXPECT_EQ(o, "o   35  -35########1");
  EXPECT_EQ(parseTourResult(o), (std::pair{35, -35}));
  EXPECT_EQ(parseTourResult(makeTourResult(-315, 315, '1')), (std::pair{-315, 315}));
  // A non-digit inside a score field, or a frame with no fields at all, gives no pair.
  EXPECT_FALSE(parseTourResult("o  3x5  -35########1"));
  EXPECT_FALSE(parseTourResult("o"));
  EXPECT_EQ(parseTourNext(makeTourFrame("bnext2", '1')), 2);
  // Only 1 or 2 after "bnext" is accepted; 3 or a missing digit gives no value.
  EXPECT_FALSE(parseTourNext(makeTourFrame("bnext3", '1')));
  EXPECT_FALSE(parseTourNext("bnext"));
}

TEST(TourReceiver, ReassemblesPiecesAndSeparatesDealFrames) {
  // Towards the program, the 131-byte deal frame and the 20-byte frames share one stream, so the
  // receiver has to tell them apart as the bytes arrive.
  TourReceiver r(TourReceiver::Direction::TowardsProgram);
  std::string deal = makeTourDealFrame(sampleDeck());
  std::string stream = makeTourFrame("connect1ok", '0') + deal + makeTourFrame("hpass", '2') +
                       makeTourFrame("bnext1", '2');
  // Byte by byte: frames come out whole, in order, the deal as one 131-byte frame.
  std::vector<std::string> frames;
  for (char c : stream) {
    ASSERT_TRUE(r.feed(std::string_view(&c, 1)));
    while (auto f = r.next()) frames.push_back(*f);
  }
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[1], deal);
  EXPECT_EQ(frames[2].substr(0, 5), "hpass");
  EXPECT_EQ(frames[3].substr(0, 6), "bnext1");
  // Once the last byte of the last frame is fed, nothing stays buffered.
  EXPECT_EQ(r.pending(), 0u);

  // Towards the server only fixed-width frames are expected: 19 bytes are held back, and the 20th
  // completes a frame.
  TourReceiver toServer(TourReceiver::Direction::TowardsServer);
  ASSERT_TRUE(toServer.feed(std::string(19, 'b')));
  EXPECT_FALSE(toServer.next());
  ASSERT_TRUE(toServer.feed("b"));
  EXPECT_EQ(toServer.next()->size(), kTourFrameWidth);
}

TEST(TourReceiver, RefusesAFloodBeyondItsLimit) {
  TourReceiver r(TourReceiver::Direction::TowardsServer);
  // The buffer can take kTourReceiveLimit - 1 bytes. Two more overflow it, the feed is refused and
  // the whole buffer is discarded, after which input is accepted again.
  EXPECT_TRUE(r.feed(std::string(kTourReceiveLimit - 1, 'x')));
  EXPECT_FALSE(r.feed("xx"));
  EXPECT_EQ(r.pending(), 0u);
  EXPECT_TRUE(r.feed("s"));
}

TEST(TourFrames, KindsAndTheSeatsViewOfADeal) {
  TourDeck deck = sampleDeck();
  struct Case {
    std::string frame;
    TourFrameKind kind;
  } cases[] = {
      {makeTourFrame("shi", '2'), TourFrameKind::Chat},
      {makeTourDealFrame(deck), TourFrameKind::Deal},
      {makeTourFrame("htake", '2'), TourFrameKind::Move},
      {makeTourFrame("e", '0'), TourFrameKind::GameOver},
      {makeTourFrame("a", '0'), TourFrameKind::Left},
      {makeTourFrame("T", '0'), TourFrameKind::TimeUp},
      {makeTourFrame("connect1ok", '0'), TourFrameKind::Other},
      {makeTourFrame("bnext1", '1'), TourFrameKind::Other},
      {"", TourFrameKind::Other},
  };
  // The kind follows the frame's leading text; "connect", "bnext" and the empty string all fall to
  // Other.
  for (const auto& c : cases) EXPECT_EQ(tourFrameKind(c.frame), c.kind) << c.frame;

  // Seat 1 owns slots 0-4 and sees slots 5-9 as its opponent's, and seat 2 the reverse. Slots
  // 10-25 form the stock in order, and the last slot is also the face-up card, so one.stock[15]
  // and two.faceUp are both deck[25].
  auto one = dealForSeat(deck, 1), two = dealForSeat(deck, 2);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(one.own[i].card, deck[i].card);
    EXPECT_EQ(one.opponent[i].card, deck[5 + i].card);
    EXPECT_EQ(two.own[i].card, deck[5 + i].card);
    EXPECT_EQ(two.opponent[i].card, deck[i].card);
  }
  EXPECT_EQ(one.stock[0].card, deck[10].card);
  EXPECT_EQ(one.stock[15].card, deck[25].card);
  EXPECT_EQ(two.faceUp.card, deck[25].card);
  EXPECT_EQ(two.faceUp.points, deck[25].points);
}
