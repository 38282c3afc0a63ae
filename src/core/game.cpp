/*
 * Runs one player's view of a two-player card game as a state machine over Stage: startGame, then
 * deal on the dealing side or receiveDeal on a client, then beginDeal waits for the start. Every
 * move, from the local button and clicks, the computer or the other program, goes through apply,
 * which checks it with check and checkTurn before perform changes hands_, stock_ and table_,
 * mostly through move. tick lets the local computer move and scores a finished deal, after which
 * the game awaits the next deal or the sum-up. All output goes to the event list through emit;
 * player 2 is the local user, player 1 the opponent.
 */
#include "core/game.h"

#include <algorithm>

namespace vantorn::core {

namespace {

// How the dealing side announces an own jack, queen or king turned up against the first
// mover: the picture's own start message.
PeerStart pictureStart(Card c) {
  // Any rank other than jack or queen gives King, so callers pass only pictures.
  return c.rank() == Rank::Jack    ? PeerStart::Jack
         : c.rank() == Rank::Queen ? PeerStart::Queen
                                   : PeerStart::King;
}

}  // namespace

// Each value sets its bit in seen, the shift masked to 0..31 so that any value keeps it defined;
// inRange catches the values outside 1..26 that the mask folds in. A repeated number leaves
// another bit clear: 1..26 with 7 replaced by a second 5 lacks bit 7.
bool isPermutation(const Permutation& p) {
  // 26 numbers in 1..26 whose bits cover 1..26 are each there once.
  std::uint32_t seen = 0;
  bool inRange = true;
  for (int n : p) {
    inRange &= n >= 1 && n <= 26;
    seen |= 1U << (static_cast<unsigned>(n) & 31U);
  }
  // 0x7FFFFFE has exactly bits 1 through 26 set.
  return inRange && seen == 0x7FFFFFEU;
}

std::string_view stageName(Stage s) {
  switch (s) {
    case Stage::DealDue: return "deal due";
    case Stage::AwaitBegin: return "awaiting begin";
    case Stage::AskingSuit: return "asking suit";
    case Stage::InPlay: return "in play";
    case Stage::DealOver: return "deal over";
    case Stage::AwaitNextDeal: return "awaiting next deal";
    case Stage::AwaitSumUp: return "awaiting sum-up";
    case Stage::Finished: return "finished";
  }
  return {};
}

std::string_view refusalName(Refusal r) {
  switch (r) {
    case Refusal::None: return "allowed";
    case Refusal::NotNow: return "not at this stage";
    case Refusal::NotYours: return "not this seat's action";
    case Refusal::NotYourTurn: return "out of turn";
    case Refusal::NotHeld: return "card not held";
    case Refusal::NoMatch: return "card does not match";
    case Refusal::AlreadyTook: return "second take";
    case Refusal::NothingTaken: return "pass before a take";
    case Refusal::NeedsSuit: return "no suit ordered";
    case Refusal::WrongStart: return "start does not fit the face-up card";
  }
  return {};
}

Game::Game(GameConfig config) : config_(config) { events_.reserve(64); }

// One layer per four cards, rounded up and capped at five: 15 cards give (15 + 3) / 4 = 4 layers,
// 1 card gives 1, and 17 or more give 5.
int Game::stockLayers(int stockCount) {
  if (stockCount <= 0) return 0;
  return std::min(5, (stockCount + 3) / 4);
}

// Only these two programs deal from a permutation; every other program receives its deals.
bool Game::isDealingSide() const {
  return config_.program == Program::Local || config_.program == Program::NetServer;
}

// Sounds, hand and score redraws are left out while recording_ is off; the stock, pile and order
// redraws are emitted regardless.
void Game::sound(Sound s) {
  if (recording_) emit(ev::Sound{s, soundWaits(s)});
}

void Game::redrawHand(int player, bool open) {
  if (!recording_) return;
  emit(ev::RedrawHand{static_cast<std::uint8_t>(player),
                      static_cast<std::uint8_t>(hand(player).count()), open});
}

void Game::redrawStock() { emit(ev::RedrawStock{stockLayers(stock_.stockCount)}); }

void Game::redrawPile() { emit(ev::RedrawPile{table_.tableCount}); }

void Game::redrawOrder() { emit(ev::RedrawOrder{dealNumber_, table_.orderedSuit}); }

void Game::redrawScore(int player) {
  if (!recording_) return;
  const std::size_t i = index(player);
  emit(ev::RedrawScore{static_cast<std::uint8_t>(player), total_[i], penalty_[i],
                       bonus_[i].ownJoker + bonus_[i].goingOut});
}

void Game::askSuit() { emit(ev::AskSuit{request_}); }

void Game::send(const Move& m) {
  if (sendsToPeer()) emit(ev::Send{m, static_cast<std::uint8_t>(dealWinner_)});
}

// action_ remembers caption and enabled flag so pressAction and move can read the button's state;
// the event also carries the current exitEnabled_.
void Game::setAction(ActionCaption caption, bool enabled) {
  action_ = {caption, enabled};
  emit(ev::Buttons{caption, enabled, exitEnabled_});
}

// --- Games and deals ----------------------------------------------------------------

void Game::startGame(std::int32_t gameNumber, std::int32_t initialGeneralScore) {
  // Totals and outcome restart, the general score carrying over until sumUp adds the result; hands
  // and table stay as they are until the next deal, which DealDue now admits.
  gameNumber_ = gameNumber;
  dealNumber_ = 0;
  dealWinner_ = 0;
  total_ = {0, 0};
  completed_ = false;
  outcome_ = GameOutcome{};
  outcome_.gameNumber = gameNumber;
  outcome_.initialGeneralScore = initialGeneralScore;
  outcome_.newGeneralScore = initialGeneralScore;
  exitEnabled_ = false;
  stage_ = Stage::DealDue;
  emit(ev::GameStarted{gameNumber});
}

// The first deal of a game goes to seat 1 or 2 in a tournament, else alternates with the game
// number (game 3 gives player 1, game 4 player 2). Later, a queue game outside tournaments
// alternates the first mover; otherwise the last deal's winner moves first, or the previous first
// mover while dealWinner_ is still 0.
int Game::nextFirstMover() const {
  const bool tournament =
      config_.program == Program::TourSeat1 || config_.program == Program::TourSeat2;
  if (dealNumber_ == 0) {
    if (tournament) return config_.program == Program::TourSeat1 ? 1 : 2;
    return gameNumber_ % 2 != 0 ? 1 : 2;
  }
  if (config_.queue && !tournament) return 3 - firstMover_;
  return dealWinner_ == 0 ? firstMover_ : dealWinner_;
}

bool Game::deal(const Permutation& perm) {
  // Only the dealing side deals, once per DealDue, and only from a true permutation of 1..26;
  // anything else returns false with nothing changed. perm[i] picks card number perm[i] of the
  // first mover's deck, so firstMover_ is settled first.
  if (stage_ != Stage::DealDue || !isDealingSide() || !isPermutation(perm)) return false;
  firstMover_ = nextFirstMover();
  // The 26 cards of each first mover's deck with their numbers, built once.
  static const auto kDecks = [] {
    // Index 0 of each row stays empty, so a card number 1..26 indexes its row directly.
    std::array<std::array<CardSlot, 27>, 2> t{};
    for (int mover = 1; mover <= 2; ++mover)
      for (int number = 1; number <= 26; ++number)
        t[static_cast<std::size_t>(mover - 1)][static_cast<std::size_t>(number)] =
            CardSlot::of(deckCard(number, mover));
    return t;
  }();
  const auto& cards = kDecks[index(firstMover_)];
  std::array<CardSlot, 26> deck;
  for (std::size_t i = 0; i < 26; ++i) deck[i] = cards[static_cast<std::size_t>(perm[i])];

  for (Hand& h : hands_) h.clear();
  // Deck positions 0..4 go to player 1 and 5..9 to player 2; the hands were just cleared, so no
  // append fails.
  for (std::size_t i = 0; i < 5; ++i) {
    hands_[0].append(deck[i]);
    hands_[1].append(deck[5 + i]);
  }
  // Position 25 is both the face-up card and, through the copy below, stock slot 16.
  table_.faceUp = deck[25];
  stock_ = StockList{};
  // Stock slots 1..16 take positions 10..25: 15 face-down cards, then the one-card pile, so 15 + 1
  // = 17 - 1 keeps stockCount + tableCount = nextFree - 1.
  for (std::size_t i = 0; i < 16; ++i) stock_.slots[i] = deck[10 + i];
  stock_.stockCount = 15;
  stock_.nextFree = 17;
  table_.tableCount = 1;
  ++dealNumber_;
  beginDeal();
  return true;
}

// Accepts a deal only on a receiving side awaiting one and only if every check below passes; the
// new hands and list are built in locals, so a refusal returns false before any member changes.
bool Game::receiveDeal(const ReceivedDeal& d) {
  // A client is dealt at the start of a game and after each scored deal ("Next Round"
  // is the dealing side's button).
  if (isDealingSide() || !(stage_ == Stage::DealDue || stage_ == Stage::AwaitNextDeal))
    return false;
  if (d.firstMover != 1 && d.firstMover != 2) return false;
  // The deal must hold each of 26 distinct cards exactly once, and the list must keep
  // its invariant; anything else from the wire is refused.
  std::array<Card, 40> seen{};
  std::size_t n = 0;
  // addCard refuses an id at or past kInvalidId, the empty card, the any-joker and any repeat,
  // counting distinct cards in n.
  auto addCard = [&](const CardSlot& s) {
    const Card c = s.card;
    if (c.id() >= Card::kInvalidId || c.isEmpty() || c == Card::anyJoker()) return false;
    for (std::size_t i = 0; i < n; ++i)
      if (seen[i] == c) return false;
    if (n == seen.size()) return false;
    seen[n++] = c;
    return true;
  };
  Hand h1, h2;
  // Each hand must be a run of cards followed only by empty slots: card, empty, card sets ended
  // and refuses the deal.
  for (const auto* src : {&d.hand1, &d.hand2}) {
    Hand& h = src == &d.hand1 ? h1 : h2;
    bool ended = false;
    for (const CardSlot& s : *src) {
      if (s.isEmpty()) {
        ended = true;
        continue;
      }
      if (ended || !addCard(s)) return false;
      h.append(CardSlot::of(s.card));
    }
  }
  const StockList& st = d.stock;
  // The list must hold at least the face-up card, fit 26 slots and meet the invariant: stock 15,
  // pile 1, nextFree 17 pass since 15 + 1 = 16; nextFree 18 with the same counts fails.
  if (st.nextFree < 2 || st.nextFree > 27 || st.stockCount < 0 || d.tableCount < 1 ||
      st.stockCount + d.tableCount != st.nextFree - 1)
    return false;
  StockList list;
  for (int i = 1; i < st.nextFree; ++i) {
    if (!addCard(st.at(i))) return false;
    list.at(i) = CardSlot::of(st.at(i).card);
  }
  // All 26 cards must appear once across hands and list, and the announced face-up card must be
  // the last pile card, slot nextFree - 1.
  if (n != 26 || !(d.faceUp.card == list.at(st.nextFree - 1).card)) return false;
  list.stockCount = st.stockCount;
  list.nextFree = st.nextFree;

  hands_[0] = h1;
  hands_[1] = h2;
  stock_ = list;
  table_.faceUp = CardSlot::of(d.faceUp.card);
  table_.tableCount = d.tableCount;
  firstMover_ = d.firstMover;
  ++dealNumber_;
  beginDeal();
  return true;
}

// Shared tail of deal and receiveDeal, run after dealNumber_ is counted: clears every per-deal
// value, sets AwaitBegin and announces the table. Only a side for which beginsDeals holds gets an
// enabled "To Begin"; the others wait with a disabled "I Take" until the start arrives.
void Game::beginDeal() {
  table_.orderedSuit = kNoSuit;
  humanChoice_ = kNoSuit;
  took_ = false;
  bonus_ = {};
  penalty_ = {0, 0};
  completed_ = false;
  request_ = SuitRequest::None;
  toMove_ = firstMover_;
  stage_ = Stage::AwaitBegin;

  if (recording_) {
    ev::Dealt d;
    d.deal = dealNumber_;
    d.firstMover = static_cast<std::uint8_t>(firstMover_);
    d.firstMoverColour = playerColour(config_.program, firstMover_);
    d.faceUp = table_.faceUp.card;
    for (std::size_t p = 0; p < 2; ++p) {
      const Hand& h = hands_[p];
      // Hand slot i goes to index i - 1; entries past the count stay empty.
      for (int i = 1; i <= h.count(); ++i) d.hands[p][static_cast<std::size_t>(i - 1)] = h.card(i);
      d.counts[p] = static_cast<std::uint8_t>(h.count());
    }
    d.stockCount = static_cast<std::uint8_t>(stock_.stockCount);
    d.pileCount = static_cast<std::uint8_t>(table_.tableCount);
    d.totals = total_;
    emit(d);
  }
  redrawHand(1);
  redrawHand(2);
  redrawStock();
  redrawPile();
  redrawOrder();
  redrawScore(1);
  redrawScore(2);
  exitEnabled_ = false;
  if (beginsDeals())
    setAction(ActionCaption::ToBegin, true);
  else
    setAction(ActionCaption::ITake, false);
  sound(Sound::Shuffle);
}

// --- Stock and pile ---------------------------------------------------------------

bool Game::take(int player) {
  // Takes stock slot 1 into the hand; a full hand takes nothing, reports HandFull even while not
  // recording and returns false, which takeWithTurnover ignores.
  Hand& h = handOf(player);
  if (h.full()) {
    emit(ev::HandFull{static_cast<std::uint8_t>(player)});
    return false;
  }
  const CardSlot top = stock_.at(1);
  h.append(top);
  --stock_.stockCount;
  // The slots from nextFree on are empty: only the stock and the pile move up.
  for (int i = 1; i < stock_.nextFree - 1; ++i) stock_.at(i) = stock_.at(i + 1);
  if (stock_.nextFree > 1) stock_.at(stock_.nextFree - 1) = CardSlot{};
  --stock_.nextFree;

  if (!recording_) return true;
  emit(ev::Took{static_cast<std::uint8_t>(player), top.card});
  // stockLayers falls only when the count reaches a multiple of four (17 gives 5 layers, 16 gives
  // 4), so other counts skip the redraw.
  switch (stock_.stockCount) {
    case 20:
    case 16:
    case 12:
    case 8:
    case 4:
    case 0: redrawStock(); break;
    default: break;
  }
  emit(ev::Flight{top.card, Place::Stock, player == 1 ? Place::Hand1 : Place::Hand2, 0});
  redrawHand(player);
  return true;
}

// Turns every pile card but the face-up one into the stock without moving a slot: the stock is
// empty, so the older pile cards already fill slots 1..tableCount - 1 in the order played and are
// taken oldest first. A pile of 11 with nextFree 12 gives stockCount 10 and tableCount 1, keeping
// 10 + 1 = 12 - 1.
void Game::turnOverPile() {
  emit(ev::Speech{true});
  sound(Sound::TurnOver);
  const int pile = table_.tableCount;
  stock_.stockCount = table_.tableCount - 1;
  table_.tableCount = 1;
  emit(ev::PileTurned{pile, stock_.stockCount});
  redrawStock();
  redrawPile();
  emit(ev::Speech{false});
}

// Refills the stock as soon as a take empties it, so the next take finds a card; a penalty take
// adds the ding.
void Game::takeWithTurnover(int player, bool penalty) {
  take(player);
  if (penalty) sound(Sound::Ding);
  if (stock_.stockCount == 0) turnOverPile();
}

// --- Rules ------------------------------------------------------------------------

bool Game::legal(Card c) const { return playableOn(c, table_.faceUp.card, table_.orderedSuit); }

// Once the deal is over toMove_ stays; the button is enabled only when player 1 has just moved,
// handing the turn to player 2, and the deal goes on.
void Game::passTurn(int mover) {
  const bool over = stage_ == Stage::DealOver;
  if (!over) toMove_ = 3 - mover;
  setAction(ActionCaption::ITake, mover == 1 && !over);
}

// The shared mechanics of a move: a non-empty card is a play, an empty one a take when nothing was
// taken this turn and a pass after a take. knownSlot 0 means the card is looked up; a card not in
// the hand skips the play block but still has its effects below.
void Game::move(int p, Card c, bool sendIt, int knownSlot) {
  if (p != 1 && p != 2) return;
  const int other = 3 - p;
  Hand& h = handOf(p);

  if (!c.isEmpty()) {
    const int slot = knownSlot != 0 ? knownSlot : h.find(c);
    if (slot != 0) {
      // Player 1's plays are paused 500 ms unless directNetwork() holds.
      if (p == 1 && !directNetwork()) emit(ev::Pause{500});
      // Copied before remove, which shifts the later slots up over it.
      const CardSlot played = h.slot(slot);
      table_.faceUp = played;
      // The played card joins the pile at nextFree; with tableCount raised below, stockCount +
      // tableCount = nextFree - 1 still holds.
      stock_.at(stock_.nextFree) = played;
      ++stock_.nextFree;
      h.remove(slot);

      if (recording_) {
        emit(ev::Played{static_cast<std::uint8_t>(p), c, static_cast<std::uint8_t>(slot)});
        redrawHand(p);
        emit(ev::Flight{c, p == 1 ? Place::Hand1 : Place::Hand2, Place::Pile,
                        static_cast<std::uint8_t>(slot)});
      }
      ++table_.tableCount;
      redrawPile();

      const bool own = isOwnCard(config_.program, p, c);
      if (c.isJoker()) sound(own ? Sound::OwnJoker : Sound::OtherJoker);
      const bool cardsLeft = h.count() > 0;
      // A joker that is not the last card reports the suit playCard stored; an own one also lowers
      // the ownJoker bonus by 5 each time, two making -10. A joker as the last card sets goingOut
      // to -40 when own, -20 otherwise.
      if (cardsLeft && c.isJoker()) {
        emit(ev::Ordered{static_cast<std::uint8_t>(p), table_.orderedSuit});
        redrawOrder();
      }
      if (cardsLeft && c.isJoker() && own) {
        bonus_[index(p)].ownJoker -= 5;
        redrawScore(p);
      }
      if (!cardsLeft && c.isJoker()) {
        bonus_[index(p)].goingOut = own ? -40 : -20;
        redrawScore(p);
      }
      // An empty hand ends the deal; the next tick scores it.
      if (!cardsLeft) stage_ = Stage::DealOver;
      took_ = false;
      // A non-joker clears any ordered suit, so it is sent with kNoSuit and a joker with its
      // ordered suit.
      if (!c.isJoker()) {
        table_.orderedSuit = kNoSuit;
        redrawOrder();
      }
      if (sendIt) send(Move::play(c, table_.orderedSuit));
    }

    // Effects of the card, also for a first card announced by the dealing side.
    const bool ownPicture = c.isPicture() && isOwnCard(config_.program, p, c);
    if (ownPicture && c.rank() == Rank::Queen) {
      sound(Sound::CardLaid);
      takeWithTurnover(other, true);
    } else if (ownPicture && c.rank() == Rank::Jack) {
      sound(Sound::CardLaid);
      takeWithTurnover(other, true);
      takeWithTurnover(other, true);
    } else if (!c.isJoker()) {
      sound(Sound::CardLaid);
    }

    // Own jacks, queens and kings keep the turn; everything else passes it.
    if (!ownPicture) {
      passTurn(p);
    } else {
      // Keeping the turn leaves the button's enabled flag as it was, unless the deal is over.
      const bool over = stage_ == Stage::DealOver;
      if (!over) toMove_ = p;
      setAction(ActionCaption::ITake, action_.enabled && !over);
    }
    return;
  }

  // First empty move of a turn: one card is taken and the turn stays with p; the stock is refilled
  // without a ding, and the user's button becomes "Pass" with its enabled flag unchanged.
  if (!took_) {
    take(p);
    took_ = true;
    sound(Sound::CardLaid);
    if (stock_.stockCount == 0) turnOverPile();
    if (sendIt) send(Move::take());
    if (p == 2) setAction(ActionCaption::Pass, action_.enabled);
    return;
  }

  // Second empty move: a pass. The ordered suit survives it only while a joker lies face up.
  sound(Sound::Passed);
  took_ = false;
  emit(ev::Passed{static_cast<std::uint8_t>(p)});
  passTurn(p);
  if (!table_.faceUp.card.isJoker()) table_.orderedSuit = kNoSuit;
  redrawOrder();
  if (sendIt) send(Move::pass());
}

// --- The first card -----------------------------------------------------------------

void Game::applyFirstCard() {
  // Runs on the dealing side when player 2 begins the deal. A turned-up joker needs a suit: the
  // local user is asked when player 1 moves first, the other program when this side announces
  // starts, else the computer orders. A turned-up jack, queen or king counts as played by its
  // colour's owner; other cards only start play, finishFirstCard sending the start.
  const Card c = table_.faceUp.card;
  const bool server = announcesStart();

  if (c.isJoker()) {
    if (firstMover_ == 1) {
      // The human orders: the game waits for chooseSuit().
      sound(Sound::OpenDialog);
      stage_ = Stage::AskingSuit;
      request_ = SuitRequest::FirstCard;
      askSuit();
      return;
    }
    if (server) {
      // The other program's player orders; its answer is player 1's play of this joker.
      send(Move::begin(PeerStart::OrderSuit));
      setAction(ActionCaption::ITake, false);
      toMove_ = 1;
      stage_ = Stage::AskingSuit;
      request_ = SuitRequest::PeerOrders;
      return;
    }
    // The computer orders as if it held a joker beside its five cards.
    std::array<CardSlot, 12> asked{};
    for (int i = 1; i <= 5; ++i) asked[static_cast<std::size_t>(i - 1)] = hands_[0].slot(i);
    asked[5] = CardSlot::of(Card::anyJoker());
    const Decision d = decide(Card::empty(), asked, kNoSuit);
    table_.orderedSuit = d.order();
    emit(ev::Ordered{1, table_.orderedSuit});
    redrawOrder();
    sound(Sound::Ding);
    finishFirstCard(false);
    return;
  }

  bool sent = false;
  if (c.isPicture()) {
    // A turned-up jack, queen or king counts as played by its owner: if the other
    // player was to move first, he takes two (jack), one (queen) or none (king).
    const Colour owner = ownerColour(c);
    // The owner is player 1 when player 1's colour is the card's owner colour, otherwise player 2.
    const int ownerPlayer = playerColour(config_.program, 1) == owner ? 1 : 2;
    // A turned-up queen of player 2's colour while player 1 moves first makes player 1 take one
    // card and gives the turn to player 2; when the owner moves first, toMove_ stays firstMover_.
    if (ownerPlayer != firstMover_) {
      const int takes = c.rank() == Rank::Jack ? 2 : c.rank() == Rank::Queen ? 1 : 0;
      for (int i = 0; i < takes; ++i) takeWithTurnover(firstMover_, true);
      toMove_ = ownerPlayer;
      // The announcing side tells the other program: a start naming the picture when player 1 owns
      // it, replacing the plain start, or the card as played when player 2 owns it.
      if (server) {
        if (ownerPlayer == 1) {
          send(Move::begin(pictureStart(c)));
          sent = true;
        } else {
          send(Move::play(c));
        }
      }
    }
  }
  finishFirstCard(sent);
}

// Enables the user's button when player 2 is to move; when player 1 is, an announcing side sends
// the plain start unless another start message went already.
void Game::finishFirstCard(bool messageSent) {
  if (toMove_ == 2) setAction(ActionCaption::ITake, true);
  if (toMove_ == 1 && !messageSent && announcesStart()) send(Move::begin());
}

// --- The move gate ------------------------------------------------------------------

Game::Opening Game::expectedOpening(PeerStart& start) const {
  // The dealing side applied the first card with the rule of applyFirstCard(), seen from
  // there: its player 1 is our player 2.
  const Card c = table_.faceUp.card;
  // Mirrors applyFirstCard on a receiving side with the player numbers swapped, telling what the
  // other program sends first: a start message, its value written to start, the turned-up picture
  // played (FaceUpCard), the turned-up joker played with a suit (OrderedJoker), or its player's
  // first move (PlayerOneMoves). start is written only for Opening::Start.
  if (c.isJoker()) {
    // Once that ordering play has set orderedSuit, the same joker expects the plain start.
    if (firstMover_ == 2) {
      // Its user orders and says so (the joker played with the suit), then starts play.
      if (table_.orderedSuit == kNoSuit) return Opening::OrderedJoker;
      start = PeerStart::Begin;
      return Opening::Start;
    }
    start = PeerStart::OrderSuit;  // our user orders
    return Opening::Start;
  }
  // A turned-up jack owned by our player 2 while player 1 moves first expects the Jack start;
  // owned by our player 1 while player 2 moves first, the jack itself arrives as a play.
  if (c.isPicture()) {
    const int owner = playerColour(config_.program, 1) == ownerColour(c) ? 1 : 2;
    if (owner != firstMover_) {
      if (owner == 1) return Opening::FaceUpCard;
      start = pictureStart(c);
      return Opening::Start;
    }
  }
  if (firstMover_ == 1) return Opening::PlayerOneMoves;
  start = PeerStart::Begin;
  return Opening::Start;
}

// Only answers whether a move may be applied now, changing nothing. Turn moves go to checkTurn;
// Begin from player 2 is the local button and needs beginsDeals, Begin from player 1 must reach a
// receiving side with exactly the expected start. Other kinds come only from player 2 in their own
// stage; Choose is refused while the other program orders.
Refusal Game::check(int player, const Move& m) const {
  if (player != 1 && player != 2) return Refusal::NotYours;
  switch (m.kind) {
    case Move::Kind::Play:
    case Move::Kind::Take:
    case Move::Kind::Pass: return checkTurn(player, m);
    case Move::Kind::Begin: {
      if (stage_ != Stage::AwaitBegin) return Refusal::NotNow;
      if (player == 2) return beginsDeals() ? Refusal::None : Refusal::NotYours;
      if (!receivesStart()) return Refusal::NotYours;
      PeerStart expected = PeerStart::Begin;
      if (expectedOpening(expected) != Opening::Start || expected != m.start)
        return Refusal::WrongStart;
      return Refusal::None;
    }
    case Move::Kind::Choose:
      if (player != 2) return Refusal::NotYours;
      if (stage_ != Stage::AskingSuit || request_ == SuitRequest::PeerOrders)
        return Refusal::NotNow;
      return isSuit(m.suit) ? Refusal::None : Refusal::NeedsSuit;
    case Move::Kind::NextRound:
      if (player != 2) return Refusal::NotYours;
      if (stage_ != Stage::AwaitNextDeal) return Refusal::NotNow;
      return beginsDeals() ? Refusal::None : Refusal::NotYours;
    case Move::Kind::SumUp:
      if (player != 2) return Refusal::NotYours;
      // Tournament seat 2's button waits for the table server's end of the game; the sum-up
      // itself is the same on both seats.
      return stage_ == Stage::AwaitSumUp ? Refusal::None : Refusal::NotNow;
  }
  // A kind outside the switch is refused.
  return Refusal::NotNow;
}

// Three stages admit turn moves. In AwaitBegin on a receiving side, player 1 may play the face-up
// card it does not hold, bare for FaceUpCard or suited for OrderedJoker, and make an ordinary move
// only when PlayerOneMoves is expected, that move then meeting the turn rules below. While the
// dealing side awaits the other program's order, only player 1's suited play of the face-up joker
// counts.
Refusal Game::checkTurn(int p, const Move& m) const {
  const bool play = m.kind == Move::Kind::Play;
  const bool held = play && hand(p).holds(m.card);
  if (stage_ == Stage::AwaitBegin) {
    // The receiving side: the other program's first card, or its player's first move.
    if (p != 1 || !receivesStart()) return Refusal::NotNow;
    PeerStart start = PeerStart::Begin;
    const Opening opening = expectedOpening(start);
    if (play && !held) {
      if (!(m.card == table_.faceUp.card)) return Refusal::NotHeld;
      if (opening == Opening::FaceUpCard)
        return m.suit == kNoSuit ? Refusal::None : Refusal::WrongStart;
      if (opening == Opening::OrderedJoker)
        return isSuit(m.suit) ? Refusal::None : Refusal::NeedsSuit;
      return Refusal::WrongStart;
    }
    if (opening != Opening::PlayerOneMoves) return Refusal::WrongStart;
  } else if (stage_ == Stage::AskingSuit && request_ == SuitRequest::PeerOrders) {
    // The dealing side waits for the other program's order of the turned-up joker.
    if (p != 1) return Refusal::NotYourTurn;
    if (!play || held || !(m.card == table_.faceUp.card)) return Refusal::WrongStart;
    return isSuit(m.suit) ? Refusal::None : Refusal::NeedsSuit;
  } else if (stage_ != Stage::InPlay) {
    return Refusal::NotNow;
  }
  if (toMove_ != p) return Refusal::NotYourTurn;
  // One take per turn and a pass only after a take; a play needs a held card that fits the face-up
  // card. A joker needs a suit unless it is the last card: with three cards a bare joker gets
  // NeedsSuit, with one it goes out.
  if (m.kind == Move::Kind::Take) return took_ ? Refusal::AlreadyTook : Refusal::None;
  if (m.kind == Move::Kind::Pass) return took_ ? Refusal::None : Refusal::NothingTaken;
  if (!held) return Refusal::NotHeld;
  if (!legal(m.card)) return Refusal::NoMatch;
  if (m.card.isJoker() && hand(p).count() > 1 && !isSuit(m.suit)) return Refusal::NeedsSuit;
  return Refusal::None;
}

Refusal Game::apply(int player, const Move& m) {
  const Refusal r = check(player, m);
  if (r == Refusal::None) perform(player, m);
  return r;
}

// Only player 2's moves are sent on. A take or pass sets InPlay, ending a receiving side's wait
// when its player 1 moves first. Begin from player 1 is the other program's start; from player 2
// it starts play and applies the turned-up card.
void Game::perform(int player, const Move& m) {
  switch (m.kind) {
    case Move::Kind::Play: playCard(player, m); break;
    case Move::Kind::Take:
    case Move::Kind::Pass:
      stage_ = Stage::InPlay;  // the receiving side's first move also starts play
      move(player, Card::empty(), player == 2);
      break;
    case Move::Kind::Begin:
      if (player == 1) {
        beginFromPeer(m.start);
      } else {
        stage_ = Stage::InPlay;
        setAction(ActionCaption::ITake, false);
        applyFirstCard();
      }
      break;
    case Move::Kind::Choose: answerSuit(m.suit); break;
    case Move::Kind::NextRound: nextRound(); break;
    case Move::Kind::SumUp: sumUp(); break;
  }
}

// Stores a joker's suit before move reads it. On a receiving side still in AwaitBegin, a joker p
// does not hold is the other program's order of the turned-up joker: afterwards the stage returns
// to AwaitBegin, where expectedOpening, now seeing the ordered suit, awaits the plain start.
void Game::playCard(int p, const Move& m, int knownSlot) {
  const Card c = m.card;
  // The other program's order of the turned-up joker: play starts with its start message.
  const bool orderedOpening = stage_ == Stage::AwaitBegin && c.isJoker() && !hand(p).holds(c);
  stage_ = Stage::InPlay;  // also ends the receiving side's wait and the wait for an order
  if (c.isJoker()) {
    const bool orders = isSuit(m.suit);
    // Only the user's joker with cards left over records the choice and dings.
    if (p == 2 && orders && hands_[1].count() > 1) {
      sound(Sound::Ding);
      humanChoice_ = m.suit;
    }
    table_.orderedSuit = orders ? m.suit : kNoSuit;
  }
  move(p, c, p == 2, knownSlot);
  if (orderedOpening) stage_ = Stage::AwaitBegin;
}

// The other program's start on a receiving side. OrderSuit asks the local user for the turned-up
// joker's suit. Any other start opens play: Jack makes player 1 take two penalty cards, Queen one,
// and every start but Begin gives the turn to player 2, King with no takes.
void Game::beginFromPeer(PeerStart start) {
  if (start == PeerStart::OrderSuit) {
    sound(Sound::OpenDialog);
    stage_ = Stage::AskingSuit;
    request_ = SuitRequest::PeerFirstCard;
    askSuit();
    return;
  }
  stage_ = Stage::InPlay;
  setAction(ActionCaption::ITake, true);
  const int takes = start == PeerStart::Jack ? 2 : start == PeerStart::Queen ? 1 : 0;
  for (int i = 0; i < takes; ++i) takeWithTurnover(1, true);
  if (start != PeerStart::Begin) toMove_ = 2;
}

// For the user's own joker, plays pendingJoker_ with the suit through playCard, which sends it.
// Otherwise the suit belongs to the turned-up joker and goes to the other program as a suited play
// of that card when answering its OrderSuit or when this side announces starts; the dealing side's
// own question then finishes the first card.
void Game::answerSuit(Suit s) {
  const SuitRequest request = request_;
  request_ = SuitRequest::None;
  stage_ = Stage::InPlay;
  if (request == SuitRequest::HumanJoker) {
    playCard(2, Move::play(pendingJoker_, s));
    return;
  }
  // The human orders the suit of the turned-up joker; the other program hears of it.
  table_.orderedSuit = s;
  humanChoice_ = s;
  emit(ev::Ordered{2, s});
  redrawOrder();
  sound(Sound::Ding);
  if (request == SuitRequest::PeerFirstCard || announcesStart())
    send(Move::play(table_.faceUp.card, s));
  if (request == SuitRequest::FirstCard) finishFirstCard(false);
}

// Reached only through a checked NextRound, so only where beginsDeals holds; tournament seats tell
// the other seat, and DealDue admits the next deal.
void Game::nextRound() {
  setAction(ActionCaption::NextRound, false);
  if (config_.program == Program::TourSeat1 || config_.program == Program::TourSeat2)
    send(Move::nextRound());
  stage_ = Stage::DealDue;
}

// --- Input --------------------------------------------------------------------------

void Game::pressAction() {
  // The button becomes a checked move of player 2 chosen by stage; a disabled button or any other
  // stage does nothing.
  if (!action_.enabled) return;
  switch (stage_) {
    case Stage::AwaitBegin: apply(2, Move::begin()); break;
    case Stage::InPlay: apply(2, took_ ? Move::pass() : Move::take()); break;
    case Stage::AwaitNextDeal: apply(2, Move::nextRound()); break;
    case Stage::AwaitSumUp: apply(2, Move::sumUp()); break;
    default: break;
  }
}

ClickResult Game::clickCard(int slot) {
  // Only when the user is to move in play; a slot outside 1..12 or an empty one is ignored. A
  // joker lacking a suit waits in pendingJoker_ until answerSuit plays it; a refused card sounds
  // Wrong and changes nothing.
  if (stage_ != Stage::InPlay || toMove_ != 2) return ClickResult::Ignored;
  const Card c = hands_[1].card(slot);
  if (c.isEmpty()) return ClickResult::Ignored;
  const Refusal r = check(2, Move::play(c));
  if (r == Refusal::NeedsSuit) {
    // A joker that is not the last card: the suit dialog first.
    sound(Sound::OpenDialog);
    stage_ = Stage::AskingSuit;
    request_ = SuitRequest::HumanJoker;
    pendingJoker_ = c;
    askSuit();
    return ClickResult::NeedSuit;
  }
  if (r != Refusal::None) {
    sound(Sound::Wrong);
    return ClickResult::Illegal;
  }
  playCard(2, Move::play(c), slot);  // just checked, and the slot is known
  return ClickResult::Played;
}

void Game::tick() {
  // Only the local program moves the computer, one move per call, so a take and the pass after it
  // need two ticks; a deal ended by the last move is scored on the next call.
  if (stage_ == Stage::InPlay && toMove_ == 1 && config_.program == Program::Local) {
    computerMove();
  } else if (stage_ == Stage::DealOver) {
    scoreDeal();
  }
}

void Game::computerMove() {
  const Suit ordered = table_.faceUp.card.isJoker() ? table_.orderedSuit : kNoSuit;
  const Decision d = decide(table_.faceUp.card, hands_[0], ordered);
  // An empty first planned card means no play: take now, pass on a later tick. apply still checks
  // the move, so a refused plan changes nothing.
  const Card c = d.plan[0];
  if (c.isEmpty())
    apply(1, took_ ? Move::pass() : Move::take());
  else
    apply(1, Move::play(c, d.suitChosen ? d.suit : kNoSuit));
}

// --- Scoring ------------------------------------------------------------------------

void Game::scoreDeal() {
  // The loser still holds cards: player 1 if his hand isn't empty. The loser's total gains the
  // penalty of his remaining cards, valued with his own colour's joker, plus his own-joker bonus;
  // the winner's gains his going-out and own-joker bonuses. A penalty of 30 with one own joker
  // played (-5) adds 25.
  const int loser = hands_[0].count() > 0 ? 1 : 2;
  const int winner = 3 - loser;
  const Card ownJoker =
      playerColour(config_.program, loser) == Colour::Black ? Card::blackJoker() : Card::redJoker();
  const std::int32_t penalty = core::dealPenalty(handOf(loser), ownJoker);
  penalty_[index(loser)] = penalty;
  penalty_[index(winner)] = 0;
  redrawScore(loser);
  if (loser == 1) redrawHand(1, true);
  total_[index(loser)] += penalty + bonus_[index(loser)].ownJoker;
  total_[index(winner)] += bonus_[index(winner)].goingOut + bonus_[index(winner)].ownJoker;
  dealWinner_ = winner;
  sound(winner == 2 ? Sound::DealWon : Sound::DealLost);

  emit(ev::Scored{static_cast<std::uint8_t>(loser), penalty, total_[0], total_[1]});
  redrawScore(1);
  redrawScore(2);
  outcome_.deals = dealNumber_;

  // Either total at kGameLimit ends the game: the sum-up waits, pressable on every program but
  // tournament seat 2.
  if (total_[0] >= kGameLimit || total_[1] >= kGameLimit) {
    stage_ = Stage::AwaitSumUp;
    const bool mayPress = config_.program != Program::TourSeat2;
    setAction(ActionCaption::SumUp, mayPress);
    return;
  }
  const bool dealingSide = isDealingSide() || config_.program == Program::TourSeat1;
  setAction(ActionCaption::NextRound, dealingSide);
  if (config_.program == Program::NetServer || config_.program == Program::TourSeat1) {
    emit(ev::Pause{2000});
  }
  stage_ = Stage::AwaitNextDeal;
}

// preliminary is player 1's total minus player 2's and result scales it by resultMultiplier:
// totals 120 and 80 give 40, and a multiplier of 2 would add 80 to the general score. A positive
// preliminary plays GameGood, a negative GameBad, zero neither; the game ends in Finished with
// exit enabled.
void Game::sumUp() {
  emit(ev::TableCleared{});
  redrawScore(1);
  redrawScore(2);
  const std::int32_t preliminary = total_[0] - total_[1];
  const std::int32_t multiplier = resultMultiplier(preliminary);
  const std::int32_t result = preliminary * multiplier;
  outcome_.total1 = total_[0];
  outcome_.total2 = total_[1];
  outcome_.preliminary = preliminary;
  outcome_.multiplier = multiplier;
  outcome_.result = result;
  outcome_.newGeneralScore = outcome_.initialGeneralScore + result;
  outcome_.deals = dealNumber_;

  emit(ev::Summary{preliminary, multiplier, result});
  if (preliminary > 0) sound(Sound::GameGood);
  if (preliminary < 0) sound(Sound::GameBad);
  completed_ = true;
  exitEnabled_ = true;
  setAction(ActionCaption::SumUp, false);
  stage_ = Stage::Finished;
}

}  // namespace vantorn::core
