#include "core/computer.h"

#include <algorithm>
#include <memory>

namespace vantorn::core {

namespace {

// The maximal runs of black picture cards, in the order whose first entries win ties.
constexpr std::array<Chain, kChainCount> kChains = {{
    {{Js, Jc, Qc, Qs, Ks, Kc}},    // 1
    {{Js, Jc, Qc, Kc, Ks, Qs}},    // 2
    {{Js, Jc, Kc, Ks, Qs, Qc}},    // 3
    {{Js, Jc, Kc, Qc, Qs, Ks}},    // 4
    {{Js, Qs, Ks, Kc, Qc, Jc}},    // 5
    {{Js, Qs, Ks, Kc, Jc, Qc}},    // 6
    {{Js, Qs, Qc, Jc, Kc, Ks}},    // 7
    {{Js, Qs, Qc, Kc, Ks, None}},  // 8
    {{Js, Qs, Qc, Kc, Jc, None}},  // 9
    {{Js, Ks, Qs, Qc, Jc, Kc}},    // 10
    {{Js, Ks, Qs, Qc, Kc, Jc}},    // 11
    {{Js, Ks, Kc, Jc, Qc, Qs}},    // 12
    {{Js, Ks, Kc, Qc, Jc, None}},  // 13
    {{Js, Ks, Kc, Qc, Qs, None}},  // 14
    {{Jc, Js, Qs, Qc, Kc, Ks}},    // 15
    {{Jc, Js, Qs, Ks, Kc, Qc}},    // 16
    {{Jc, Js, Ks, Kc, Qc, Qs}},    // 17
    {{Jc, Js, Ks, Qs, Qc, Kc}},    // 18
    {{Jc, Qc, Kc, Ks, Qs, Js}},    // 19
    {{Jc, Qc, Kc, Ks, Js, Qs}},    // 20
    {{Jc, Qc, Qs, Js, Ks, Kc}},    // 21
    {{Jc, Qc, Qs, Ks, Kc, None}},  // 22
    {{Jc, Qc, Qs, Ks, Js, None}},  // 23
    {{Jc, Kc, Qc, Qs, Js, Ks}},    // 24
    {{Jc, Kc, Qc, Qs, Ks, Js}},    // 25
    {{Jc, Kc, Ks, Js, Qs, Qc}},    // 26
    {{Jc, Kc, Ks, Qs, Js, None}},  // 27
    {{Jc, Kc, Ks, Qs, Qc, None}},  // 28
    {{Qc, Qs, Js, Jc, Kc, Ks}},    // 29
    {{Qc, Qs, Js, Ks, Kc, Jc}},    // 30
    {{Qc, Qs, Ks, Kc, Jc, Js}},    // 31
    {{Qc, Qs, Ks, Js, Jc, Kc}},    // 32
    {{Qc, Jc, Kc, Ks, Js, Qs}},    // 33
    {{Qc, Jc, Kc, Ks, Qs, Js}},    // 34
    {{Qc, Jc, Js, Qs, Ks, Kc}},    // 35
    {{Qc, Jc, Js, Ks, Kc, None}},  // 36
    {{Qc, Jc, Js, Ks, Qs, None}},  // 37
    {{Qc, Kc, Jc, Js, Qs, Ks}},    // 38
    {{Qc, Kc, Jc, Js, Ks, Qs}},    // 39
    {{Qc, Kc, Ks, Qs, Js, Jc}},    // 40
    {{Qc, Kc, Ks, Js, Qs, None}},  // 41
    {{Qc, Kc, Ks, Js, Jc, None}},  // 42
    {{Qs, Qc, Jc, Js, Ks, Kc}},    // 43
    {{Qs, Qc, Jc, Kc, Ks, Js}},    // 44
    {{Qs, Qc, Kc, Ks, Js, Jc}},    // 45
    {{Qs, Qc, Kc, Jc, Js, Ks}},    // 46
    {{Qs, Js, Ks, Kc, Jc, Qc}},    // 47
    {{Qs, Js, Ks, Kc, Qc, Jc}},    // 48
    {{Qs, Js, Jc, Qc, Kc, Ks}},    // 49
    {{Qs, Js, Jc, Kc, Ks, None}},  // 50
    {{Qs, Js, Jc, Kc, Qc, None}},  // 51
    {{Qs, Ks, Js, Jc, Qc, Kc}},    // 52
    {{Qs, Ks, Js, Jc, Kc, Qc}},    // 53
    {{Qs, Ks, Kc, Qc, Jc, Js}},    // 54
    {{Qs, Ks, Kc, Jc, Qc, None}},  // 55
    {{Qs, Ks, Kc, Jc, Js, None}},  // 56
    {{Ks, Kc, Qc, Qs, Js, Jc}},    // 57
    {{Ks, Kc, Qc, Jc, Js, Qs}},    // 58
    {{Ks, Kc, Jc, Js, Qs, Qc}},    // 59
    {{Ks, Kc, Jc, Qc, Qs, Js}},    // 60
    {{Ks, Qs, Js, Jc, Qc, Kc}},    // 61
    {{Ks, Qs, Js, Jc, Kc, Qc}},    // 62
    {{Ks, Qs, Qc, Kc, Jc, Js}},    // 63
    {{Ks, Qs, Qc, Jc, Js, None}},  // 64
    {{Ks, Qs, Qc, Jc, Kc, None}},  // 65
    {{Ks, Js, Qs, Qc, Kc, Jc}},    // 66
    {{Ks, Js, Qs, Qc, Jc, Kc}},    // 67
    {{Ks, Js, Jc, Kc, Qc, Qs}},    // 68
    {{Ks, Js, Jc, Qc, Kc, None}},  // 69
    {{Ks, Js, Jc, Qc, Qs, None}},  // 70
    {{Kc, Ks, Qs, Qc, Jc, Js}},    // 71
    {{Kc, Ks, Qs, Js, Jc, Qc}},    // 72
    {{Kc, Ks, Js, Jc, Qc, Qs}},    // 73
    {{Kc, Ks, Js, Qs, Qc, Jc}},    // 74
    {{Kc, Qc, Jc, Js, Qs, Ks}},    // 75
    {{Kc, Qc, Jc, Js, Ks, Qs}},    // 76
    {{Kc, Qc, Qs, Ks, Js, Jc}},    // 77
    {{Kc, Qc, Qs, Js, Jc, None}},  // 78
    {{Kc, Qc, Qs, Js, Ks, None}},  // 79
    {{Kc, Jc, Qc, Qs, Ks, Js}},    // 80
    {{Kc, Jc, Qc, Qs, Js, Ks}},    // 81
    {{Kc, Jc, Js, Ks, Qs, Qc}},    // 82
    {{Kc, Jc, Js, Qs, Ks, None}},  // 83
    {{Kc, Jc, Js, Qs, Qc, None}},  // 84
}};

constexpr std::array<Card, 6> kBlackPictures = {
    Card(Rank::Jack, Suit::Spades), Card(Rank::Jack, Suit::Clubs),  Card(Rank::Queen, Suit::Spades),
    Card(Rank::Queen, Suit::Clubs), Card(Rank::King, Suit::Spades), Card(Rank::King, Suit::Clubs),
};
// The same six seen from the red seat: the colour mirror of each.
constexpr std::array<Card, 6> kRedPictures = {
    Card(Rank::Jack, Suit::Hearts),  Card(Rank::Jack, Suit::Diamonds),
    Card(Rank::Queen, Suit::Hearts), Card(Rank::Queen, Suit::Diamonds),
    Card(Rank::King, Suit::Hearts),  Card(Rank::King, Suit::Diamonds),
};
static_assert(mirror(kBlackPictures[0]) == kRedPictures[0] &&
              mirror(kBlackPictures[5]) == kRedPictures[5]);

// What the search matches against: a suit index 0..3 (hearts, diamonds, clubs, spades; 4
// for none) and a rank index 0..5 (nine, ten, jack, queen, king, ace; 6 for none). The
// face-up card gives both; an ordered suit only its suit.
struct Key {
  int suit = 4, rank = 6;
};
constexpr Key keyOf(Card c) {
  const CardInfo& i = c.info();
  return Key{i.suit, i.rank < 6 ? i.rank : 6};
}
constexpr Key suitKey(Suit s) { return isSuit(s) ? Key{static_cast<int>(s), 6} : Key{}; }

// By rank index: the priority of an ordinary card, and the black picture (BlackPicture) of
// each suit index, -1 for none.
constexpr std::array<int, 7> kPriorityOfRank = {4, 5, 1, 2, 3, 6, 0};
constexpr std::array<std::array<int, 5>, 7> kPictureOf = {{
    {-1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1},
    {-1, -1, Jc, Js, -1},
    {-1, -1, Qc, Qs, -1},
    {-1, -1, Kc, Ks, -1},
    {-1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1},
}};
// Suit and rank index of each black picture.
constexpr std::array<int, 6> kPictureSuit = {3, 2, 3, 2, 3, 2};
constexpr std::array<int, 6> kPictureRank = {2, 2, 3, 3, 4, 4};

// What a card of the hand is to the (black) computer player, by card id: a black picture
// (its bit), an ordinary card (its priority 1..6, suit and rank), a joker, or no card.
// Everything that is no ordinary card has priority 0 and the "none" suit and rank, so
// noting it changes nothing.
struct HandCard {
  std::uint8_t pictureBit = 0;
  std::uint8_t prio = 0;
  std::uint8_t suit = 4, rank = 6;
  std::uint8_t counted = 0;  // a card, not an empty slot
  std::uint8_t joker = 0;
};
constexpr std::array<HandCard, Card::kIds> makeHandCards() {
  std::array<HandCard, Card::kIds> t{};
  for (std::size_t id = 0; id < t.size(); ++id) {
    const CardInfo& i = Card::fromId(static_cast<std::uint8_t>(id)).info();
    HandCard& h = t[id];
    if (i.joker) {
      h.counted = 1;
      h.joker = 1;
    } else if (i.rank < 6) {
      h.counted = 1;
      const int pic = kPictureOf[i.rank][i.suit];
      if (pic >= 0) {
        h.pictureBit = static_cast<std::uint8_t>(1U << pic);
      } else {
        h.prio = static_cast<std::uint8_t>(kPriorityOfRank[i.rank]);
        h.suit = i.suit;
        h.rank = i.rank;
      }
    }
  }
  return t;
}
using HandCards = std::array<HandCard, Card::kIds>;
constexpr HandCards kHandCards = makeHandCards();
// The same for the red seat: each card read as its colour mirror.
constexpr HandCards makeMirroredHandCards() {
  HandCards t{};
  for (std::size_t id = 0; id < t.size(); ++id)
    t[id] = kHandCards[mirror(Card::fromId(static_cast<std::uint8_t>(id))).id()];
  return t;
}
constexpr HandCards kMirroredHandCards = makeMirroredHandCards();

// The black pictures (bits as in BlackPicture) that match a card of each suit and rank;
// a joker, the empty card and the ordered suit's pseudo-card fall on the empty last entries.
constexpr std::array<std::uint8_t, 5> kPicturesOfSuit = {0, 0, 0b101010, 0b010101, 0};
constexpr std::array<std::uint8_t, 7> kPicturesOfRank = {0, 0, 0b000011, 0b001100, 0b110000, 0, 0};

unsigned picturesMatching(Key k) {
  return kPicturesOfSuit[static_cast<std::size_t>(k.suit)] |
         kPicturesOfRank[static_cast<std::size_t>(k.rank)];
}

// The hand read once for a decision.
struct Working {
  const CardSlot* hand = nullptr;  // slot order, 0-based
  // The seat's six own pictures as BlackPicture numbers them (the black ones, or their
  // mirrors for the red seat): the cards that the chains name.
  const std::array<Card, 6>* pictures = &kBlackPictures;
  unsigned heldMask = 0;  // bit i: black picture i is held
  // Lowest slot of the highest-priority ordinary card of each suit and rank (-1: none),
  // and that priority (0: none); the last entries stay empty for what is no suit or rank.
  std::array<std::int8_t, 5> bySuit{-1, -1, -1, -1, -1};
  std::array<std::int8_t, 7> byRank{-1, -1, -1, -1, -1, -1, -1};
  std::array<std::uint8_t, 5> suitPrio{};
  std::array<std::uint8_t, 7> rankPrio{};

  // Called for each card in slot order, so the lowest slot wins a tie; no ordinary card
  // (priority 0) changes nothing. Written without branches: the hands are too varied for
  // the processor to guess them.
  void note(int slot, const HandCard& h) {
    keep(bySuit[h.suit], suitPrio[h.suit], slot, h.prio);
    keep(byRank[h.rank], rankPrio[h.rank], slot, h.prio);
  }
  // The slot when its priority is higher, by masks (the compiler's own choice was a jump).
  static void keep(std::int8_t& best, std::uint8_t& bestPrio, int slot, std::uint8_t p) {
    const int higher = -static_cast<int>(p > bestPrio);  // all ones or zero
    best = static_cast<std::int8_t>((slot & higher) | (best & ~higher));
    bestPrio = static_cast<std::uint8_t>((p & higher) | (bestPrio & ~higher));
  }
};

// Lowest slot (0-based) of the highest-priority ordinary card (1..6) of the suit or rank
// (indexes); -1 if none.
inline int bestOrdinaryOf(const Working& w, int suit, int rank) {
  const int a = w.bySuit[static_cast<std::size_t>(suit)];
  const int b = w.byRank[static_cast<std::size_t>(rank)];
  const int pa = w.suitPrio[static_cast<std::size_t>(suit)];
  const int pb = w.rankPrio[static_cast<std::size_t>(rank)];
  if (pa != pb) return pa > pb ? a : b;
  return a < b ? a : b;  // both -1 when there is none
}
// Its priority (0: none).
inline int bestPriorityOf(const Working& w, int suit, int rank) {
  return std::max(w.suitPrio[static_cast<std::size_t>(suit)],
                  w.rankPrio[static_cast<std::size_t>(rank)]);
}
// The same for the cards matching ref.
inline int bestOrdinary(const Working& w, Key ref) { return bestOrdinaryOf(w, ref.suit, ref.rank); }

// Held length of every row for every held mask of the six pictures, computed once.
using HeldLengths = std::array<std::array<std::uint8_t, 64>, kChainCount>;
constexpr HeldLengths makeHeldLengths() {
  HeldLengths t{};
  for (int r = 0; r < kChainCount; ++r) {
    for (unsigned mask = 0; mask < 64; ++mask) {
      std::uint8_t n = 0;
      for (BlackPicture p : kChains[static_cast<std::size_t>(r)]) {
        if (p == None || !((mask >> p) & 1U)) break;
        ++n;
      }
      t[static_cast<std::size_t>(r)][mask] = n;
    }
  }
  return t;
}
constexpr HeldLengths kHeldLengths = makeHeldLengths();

// Appends to the decision's own plan.
struct PlanBuilder {
  MovePlan& plan;
  int size = 0;
  void push(Card c) {
    if (size < 12) plan[static_cast<std::size_t>(size++)] = c;
  }
};
// Counts what a plan would hold: the suit step only compares the lengths.
struct PlanCounter {
  int size = 0;
  void push(Card) {
    if (size < 12) ++size;
  }
};

// The best ordinary follow-up of each black picture card (slot, or -1), computed once per
// plan: the chain search below asks for them many times.
struct FollowUps {
  std::array<int, 6> slot{};
  std::array<int, 6> prio{};
  explicit FollowUps(const Working& w) {
    for (std::size_t p = 0; p < 6; ++p) {
      slot[p] = bestOrdinaryOf(w, kPictureSuit[p], kPictureRank[p]);
      prio[p] = bestPriorityOf(w, kPictureSuit[p], kPictureRank[p]);
    }
  }
};

// What the chain search needs of the starting chains (the rows whose first card matches
// the face-up card) for one set of held pictures: the longest held run m, the rows that
// hold exactly m and at least m - 1 cards with the distinct pictures at their last held
// position (each with its first row, in table order), and two fall-back rows.
struct ChainSummary {
  std::uint8_t m = 0;
  std::uint8_t lastRowHolding = 0;  // the last row holding at least one card
  std::uint8_t firstRowOfM = 0;     // the first row holding m cards
  std::uint8_t exactCount = 0, shorterCount = 0;
  std::array<std::uint8_t, 6> exactPicture{}, exactRow{};
  std::array<std::uint8_t, 6> shorterPicture{}, shorterRow{};
};

// Indexed by held mask * 64 + start mask; computed once, when the program loads (the
// search reads it without the check of a first use).
using ChainSummaries = std::array<ChainSummary, 64 * 64>;
const std::unique_ptr<const ChainSummaries> kChainSummaries = [] {
  auto t = std::make_unique<std::array<ChainSummary, 64 * 64>>();
  for (unsigned heldMask = 0; heldMask < 64; ++heldMask) {
    for (unsigned startMask = 0; startMask < 64; ++startMask) {
      ChainSummary& s = (*t)[heldMask * 64 + startMask];
      auto rows = [&](auto visit) {
        for (int block = 0; block < kChainCount / 14; ++block) {
          if (!((startMask >> kChains[static_cast<std::size_t>(block * 14)][0]) & 1U)) continue;
          for (int r = block * 14; r < block * 14 + 14; ++r)
            visit(r, static_cast<int>(kHeldLengths[static_cast<std::size_t>(r)][heldMask]));
        }
      };
      int m = 0;
      rows([&](int, int h) { m = std::max(m, h); });
      s.m = static_cast<std::uint8_t>(m);
      if (m == 0) continue;
      bool firstFound = false;
      rows([&](int r, int h) {
        const auto row = static_cast<std::uint8_t>(r);
        if (h >= 1) s.lastRowHolding = row;
        if (h == m && !firstFound) {
          s.firstRowOfM = row;
          firstFound = true;
        }
        auto add = [&](int k, std::uint8_t& count, std::array<std::uint8_t, 6>& pic,
                       std::array<std::uint8_t, 6>& at) {
          const auto p = static_cast<std::uint8_t>(
              kChains[static_cast<std::size_t>(r)][static_cast<std::size_t>(k - 1)]);
          for (std::uint8_t i = 0; i < count; ++i)
            if (pic[i] == p) return;
          pic[count] = p;
          at[count] = row;
          ++count;
        };
        if (h == m) add(m, s.exactCount, s.exactPicture, s.exactRow);
        if (m >= 2 && h >= m - 1) add(m - 1, s.shorterCount, s.shorterPicture, s.shorterRow);
      });
    }
  }
  return t;
}();

// Among the listed pictures (in table order), the one with the best ordinary follow-up;
// a later one wins only with a strictly higher priority. Returns its index, or -1.
int bestFollowUp(const FollowUps& f, std::uint8_t count, const std::array<std::uint8_t, 6>& pic) {
  int found = -1;
  int bestPrio = 0;
  for (std::uint8_t i = 0; i < count; ++i) {
    const int p = f.prio[pic[i]];
    if (p > bestPrio) {
      bestPrio = p;
      found = i;
    }
  }
  return found;
}

// Steps from the starting chains to a plan. Returns true when the decision goes on to
// the joker step (the caller decides whether there is a joker to play).
template <typename Out>
bool planFromChains(const Working& w, unsigned heldMask, Key effective, Out& out) {
  auto pushOrdinary = [&](int slot) { out.push(w.hand[slot].card); };
  auto bestMatching = [&] {
    const int slot = bestOrdinary(w, effective);
    if (slot >= 0) pushOrdinary(slot);
    return slot >= 0;
  };

  // A chain has a held card only when its start card is held, so most hands are settled
  // without looking at the chains.
  const unsigned startMask = picturesMatching(effective);
  if ((startMask & heldMask) == 0) return !bestMatching();  // M = 0

  const ChainSummary& s = (*kChainSummaries)[heldMask * 64 + startMask];
  const int m = s.m;
  auto pushChain = [&](int r, int n) {
    for (int i = 0; i < n; ++i)
      out.push((*w.pictures)[kChains[static_cast<std::size_t>(r)][static_cast<std::size_t>(i)]]);
  };

  const FollowUps follow(w);
  // A run of M picture cards with an ordinary card to follow it.
  if (const int i = bestFollowUp(follow, s.exactCount, s.exactPicture); i >= 0) {
    pushChain(s.exactRow[static_cast<std::size_t>(i)], m);
    pushOrdinary(follow.slot[s.exactPicture[static_cast<std::size_t>(i)]]);
    return false;
  }

  if (m == 1) {
    if (bestMatching()) return false;
    pushChain(s.lastRowHolding, 1);
    return true;
  }

  // M >= 2: one card shorter, if that admits a follow-up.
  if (const int i = bestFollowUp(follow, s.shorterCount, s.shorterPicture); i >= 0) {
    pushChain(s.shorterRow[static_cast<std::size_t>(i)], m - 1);
    pushOrdinary(follow.slot[s.shorterPicture[static_cast<std::size_t>(i)]]);
    return false;
  }
  pushChain(s.firstRowOfM, m);
  return true;
}

}  // namespace

Card blackPictureCard(BlackPicture p) {
  if (p == None) return Card::empty();
  return kBlackPictures[static_cast<std::size_t>(p)];
}

const std::array<Chain, kChainCount>& chainTable() { return kChains; }

namespace {

// The decision on the cards hand[0..n-1] (slot order; empty entries are skipped). For the
// red seat (`red`) the cards are read as their colour mirrors, and the plan comes back in
// the real cards with the suit mirrored back: the same decision as on the mirrored view.
Decision decideOn(Card faceUp, const CardSlot* hand, int n, Suit orderedSuit, bool red) {
  Decision d;

  const HandCards& cards = red ? kMirroredHandCards : kHandCards;
  if (red) {
    faceUp = mirror(faceUp);
    orderedSuit = mirrorSuit(orderedSuit);
  }
  Working w;
  w.hand = hand;
  if (red) w.pictures = &kRedPictures;
  int count = 0;
  int lastCard = -1;
  int highestJoker = -1;
  int jokerCount = 0;
  for (int i = 0; i < n; ++i) {
    const HandCard& h = cards[hand[i].card.id()];
    w.heldMask |= h.pictureBit;  // a picture stays out of the ordinary cards
    count += h.counted;
    jokerCount += h.joker;
    lastCard = h.counted ? i : lastCard;
    highestJoker = h.joker ? i : highestJoker;
    w.note(i, h);
  }
  // The last card is a joker: go out with it, ordering nothing.
  if (count == 1 && jokerCount == 1) {
    d.plan[0] = hand[lastCard].card;
    d.size = 1;
    return d;
  }

  const Key effective = orderedSuit != kNoSuit ? suitKey(orderedSuit) : keyOf(faceUp);
  PlanBuilder builder{d.plan};
  const bool jokerStep = planFromChains(w, w.heldMask, effective, builder);
  d.size = builder.size;
  if (!jokerStep || jokerCount == 0) return d;

  // Joker step. With two jokers as the last two cards the blue one goes first, keeping
  // the own joker to go out with.
  Card joker = hand[highestJoker].card;
  if (count == 2 && jokerCount == 2) joker = Card::blueJoker();
  builder.push(joker);
  d.size = builder.size;

  unsigned afterMask = w.heldMask;
  if (!(d.plan[0] == joker)) {
    for (int i = 0; i < builder.size; ++i)
      afterMask &=
          ~static_cast<unsigned>(cards[d.plan[static_cast<std::size_t>(i)].id()].pictureBit);
  }

  // Order the suit in which the hand could then shed the most cards.
  static constexpr std::array<Suit, 4> kOrderPreference = {Suit::Spades, Suit::Clubs,
                                                           Suit::Diamonds, Suit::Hearts};
  int bestScore = -1;
  Suit bestSuit = Suit::Spades;
  for (Suit s : kOrderPreference) {
    PlanCounter hypothetical;
    planFromChains(w, afterMask, suitKey(s), hypothetical);
    if (hypothetical.size > bestScore) {
      bestScore = hypothetical.size;
      bestSuit = s;
    }
  }
  d.suitChosen = true;
  d.suit = red ? mirrorSuit(bestSuit) : bestSuit;
  return d;
}

}  // namespace

Decision decide(Card faceUp, const std::array<CardSlot, 12>& hand, Suit orderedSuit) {
  return decideOn(faceUp, hand.data(), 12, orderedSuit, false);
}

Decision decide(Card faceUp, const std::array<Card, 12>& hand, Suit orderedSuit) {
  std::array<CardSlot, 12> slots;
  for (std::size_t i = 0; i < 12; ++i) slots[i].card = hand[i];
  return decideOn(faceUp, slots.data(), 12, orderedSuit, false);
}

Decision decide(Card faceUp, const Hand& hand, Suit orderedSuit, bool red) {
  return decideOn(faceUp, hand.slots().data(), hand.count(), orderedSuit, red);
}

}  // namespace vantorn::core
