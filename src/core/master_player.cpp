#include "core/master_player.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/autoplay.h"
#include "core/computer.h"

namespace vantorn::core {

namespace {

// A safety net against a playout that would not end; real deals end far sooner.
constexpr int kMaxPlayoutSteps = 2000;

// A complete table consistent with a seat's view: every card placed.
struct Position {
  std::array<CardRow, 2> hands;  // players 1 and 2
  CardRow stock;                 // next card first
  CardRow pile;                  // oldest first, the face-up card last
  Suit ordered = kNoSuit;
  int mover = 1;
  bool took = false;
  bool firstCardOrder = false;  // the first card is a joker whose order player 2 gives
  CardRow& hand(int p) { return hands[static_cast<std::size_t>(p - 1)]; }
};

std::uint64_t splitmix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

Position dealUnseen(const SeatView& v, std::uint64_t& rng) {
  Position p;
  CardRow unseen;
  for (int n = 1; n <= 26; ++n) {
    const Card c = deckCard(n, v.firstMover);
    if (v.hand.contains(c) || v.pile.contains(c) || (v.stockKnown && v.stock.contains(c))) continue;
    unseen.push(c);
  }
  for (int i = unseen.count - 1; i > 0; --i) {
    const auto j = static_cast<int>(splitmix(rng) % static_cast<std::uint64_t>(i + 1));
    std::swap(unseen.cards[static_cast<std::size_t>(i)], unseen.cards[static_cast<std::size_t>(j)]);
  }
  p.hand(v.seat) = v.hand;
  CardRow& other = p.hand(v.opponent());
  int k = 0;
  for (; k < v.opponentCount && k < unseen.count; ++k) other.push(unseen.at(k));
  if (v.stockKnown) {
    p.stock = v.stock;
  } else {
    for (; k < unseen.count; ++k) p.stock.push(unseen.at(k));
  }
  p.pile = v.pile;
  p.ordered = v.orderedSuit;
  p.mover = v.stage == Stage::AskingSuit ? 1 : v.toMove;
  p.took = v.took;
  p.firstCardOrder = v.stage == Stage::AskingSuit;
  return p;
}

// Sets the game up in the position through the public operations of a table that receives
// its deals: the deal itself, then the few moves that bring about who is to move, whether he
// took, and the suit ordered by a face-up joker. Returns false when the core refuses.
bool setUp(const Position& pos, Game& g) {
  Position p = pos;
  const Card up = p.pile.count > 0 ? p.pile.at(p.pile.count - 1) : Card::empty();
  if (up.isEmpty()) return false;
  int firstMover = p.mover;
  // A card that a take brings back into the hand, with the player who takes it.
  std::array<std::pair<int, Card>, 2> takes{};
  int takeCount = 0;
  auto takeBack = [&](int player) {
    CardRow& h = p.hand(player);
    if (h.count == 0) return false;
    takes[static_cast<std::size_t>(takeCount++)] = {player, h.at(h.count - 1)};
    --h.count;
    return true;
  };
  // A turned-up jack, queen or king acts for its owner; when the other player is to move,
  // its owner moved first, then took and passed.
  int owner = 0;
  if (!p.firstCardOrder && up.isPicture()) {
    owner = playerColour(Program::TourSeat1, 1) == ownerColour(up) ? 1 : 2;
    if (owner != p.mover) {
      firstMover = owner;
      if (!takeBack(owner)) return false;
    } else {
      owner = 0;
    }
  }
  if (p.took && !takeBack(p.mover)) return false;

  ReceivedDeal d;
  for (int pl = 1; pl <= 2; ++pl) {
    auto& slots = pl == 1 ? d.hand1 : d.hand2;
    const CardRow& h = p.hand(pl);
    for (int i = 0; i < h.count; ++i) slots[static_cast<std::size_t>(i)] = CardSlot::of(h.at(i));
  }
  int slot = 1;
  for (int i = 0; i < takeCount; ++i)
    d.stock.at(slot++) = CardSlot::of(takes[static_cast<std::size_t>(i)].second);
  for (int i = 0; i < p.stock.count; ++i) d.stock.at(slot++) = CardSlot::of(p.stock.at(i));
  d.stock.stockCount = slot - 1;
  for (int i = 0; i < p.pile.count; ++i) d.stock.at(slot++) = CardSlot::of(p.pile.at(i));
  d.stock.nextFree = slot;
  d.tableCount = p.pile.count;
  d.faceUp = CardSlot::of(up);
  d.firstMover = firstMover;

  g.startGame(1, 0);
  if (!g.receiveDeal(d)) return false;
  if (g.apply(2, Move::begin()) != Refusal::None) return false;
  if (p.firstCardOrder) return g.stage() == Stage::AskingSuit;
  if (up.isJoker()) {
    const Refusal r = firstMover == 1 ? g.apply(2, Move::choose(p.ordered))
                                      : g.apply(1, Move::play(up, p.ordered));
    if (r != Refusal::None) return false;
  }
  if (owner != 0) {
    if (g.apply(owner, Move::take()) != Refusal::None) return false;
    if (g.apply(owner, Move::pass()) != Refusal::None) return false;
  }
  if (p.took && g.apply(p.mover, Move::take()) != Refusal::None) return false;
  return g.stage() == Stage::InPlay && g.toMove() == p.mover && g.tookThisTurn() == p.took;
}

}  // namespace

Move standardMove(const Game& g) {
  const int p = g.toMove();
  Decision d;
  if (p == 1) {
    const Card up = g.table().faceUp.card;
    d = decide(up, g.hand(1), up.isJoker() ? g.table().orderedSuit : kNoSuit);
  } else {
    d = decideForHuman(g);
  }
  const Card c = d.plan[0];
  if (c.isEmpty()) return g.tookThisTurn() ? Move::pass() : Move::take();
  Suit s = kNoSuit;
  if (c.isJoker() && g.hand(p).count() > 1) s = d.order();
  return Move::play(c, s);
}

bool sampleGame(const SeatView& v, std::uint64_t& rng, Game& out) {
  if (v.stage != Stage::InPlay && !(v.stage == Stage::AskingSuit && v.seat == 2)) return false;
  out = Game(GameConfig{Program::TourSeat1, false});
  out.setRecording(false);
  return setUp(dealUnseen(v, rng), out);
}

namespace {

// Plays the deal out and returns its outcome for `seat`: the points the opponent's total
// gains minus those of the seat's own.
int playOut(Game& g, int seat) {
  const std::int32_t own = g.total(seat), other = g.total(3 - seat);
  for (int step = 0; step < kMaxPlayoutSteps; ++step) {
    if (g.stage() == Stage::DealOver) {
      g.tick();
      return (g.total(3 - seat) - other) - (g.total(seat) - own);
    }
    if (g.stage() != Stage::InPlay) break;
    const int p = g.toMove();
    if (g.apply(p, standardMove(g)) != Refusal::None) break;
  }
  return 0;
}

std::vector<std::pair<int, Move>> candidates(const Game& g, const SeatView& v) {
  std::vector<std::pair<int, Move>> out;
  auto consider = [&](int player, const Move& m) {
    for (const auto& [pl, known] : out)
      if (known == m) return;
    if (g.check(player, m) == Refusal::None) out.emplace_back(player, m);
  };
  if (v.stage == Stage::AskingSuit) {
    for (Suit s : kSuitsInOrder) consider(2, Move::choose(s));
    return out;
  }
  for (int i = 0; i < v.hand.count; ++i) {
    const Card c = v.hand.at(i);
    if (c.isJoker() && v.hand.count > 1) {
      for (Suit s : kSuitsInOrder) consider(v.seat, Move::play(c, s));
    } else {
      consider(v.seat, Move::play(c));
    }
  }
  consider(v.seat, v.took ? Move::pass() : Move::take());
  return out;
}

}  // namespace

bool masterDecides(const SeatView& v) {
  if (v.stage == Stage::InPlay) return v.toMove == v.seat;
  return v.stage == Stage::AskingSuit && v.seat == 2 && v.request == SuitRequest::FirstCard;
}

MasterPlayer::MasterPlayer(MasterOptions options)
    : options_(std::move(options)), state_(options_.seed) {}

Move MasterPlayer::decide(const SeatView& v) {
  stats_ = {};
  const std::int64_t start = options_.clock ? options_.clock() : 0;

  Game base(GameConfig{});
  // The first dealing also tells the candidates: they depend only on what the seat sees.
  std::vector<std::pair<int, Move>> moves;
  for (int attempt = 0; attempt < 8 && moves.empty(); ++attempt) {
    if (sampleGame(v, state_, base)) moves = candidates(base, v);
  }
  stats_.candidates = static_cast<int>(moves.size());
  if (moves.empty()) return v.took ? Move::pass() : Move::take();  // cannot happen in play
  if (moves.size() == 1) return moves[0].second;

  const bool timed = options_.playouts <= 0 && static_cast<bool>(options_.clock);
  const int limit = options_.playouts > 0 ? options_.playouts
                    : timed               ? MasterOptions::kMaxPlayouts
                                          : MasterOptions::kDefaultPlayouts;
  std::vector<std::int64_t> sum(moves.size(), 0);
  std::vector<int> round(moves.size(), 0);
  for (int n = 0; n < limit; ++n) {
    if (timed && n > 0) {
      // Stop when another dealing, at the mean cost so far, would overrun the budget less a
      // tenth kept for the unforeseen (the thread being preempted on a busy machine).
      const std::int64_t spent = options_.clock() - start;
      if (spent + spent / n > options_.budgetNanos - options_.budgetNanos / 10) break;
    }
    if (n > 0 && !sampleGame(v, state_, base)) continue;
    bool late = false;
    std::fill(round.begin(), round.end(), 0);
    for (std::size_t i = 0; i < moves.size() && !late; ++i) {
      Game g = base;
      if (g.apply(moves[i].first, moves[i].second) != Refusal::None) continue;
      round[i] = playOut(g, v.seat);
      // A dealing that runs into the budget (the thread was kept waiting) is left unfinished
      // and uncounted, so that every candidate is judged on the same dealings.
      late = timed && n > 0 && options_.clock() - start > options_.budgetNanos;
    }
    if (late) break;
    for (std::size_t i = 0; i < moves.size(); ++i) sum[i] += round[i];
    ++stats_.playouts;
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < moves.size(); ++i)
    if (sum[i] > sum[best]) best = i;
  return moves[best].second;
}

}  // namespace vantorn::core
