#include "relay.h"

#include <sodium.h>

#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <algorithm>
#include <iostream>
#include <numeric>

namespace vantorn::club {

namespace {

// The deck numbers 1..26 in a uniformly random order (Fisher-Yates with an unbiased draw).
std::array<int, 26> shuffledNumbers() {
  std::array<int, 26> n;
  std::iota(n.begin(), n.end(), 1);
  for (uint32_t i = 25; i > 0; --i) std::swap(n[i], n[randombytes_uniform(i + 1)]);
  return n;
}

}  // namespace

Relay::Relay(ClubService& service, QHostAddress address, int basePort, int idleMs, QObject* parent)
    : QObject(parent),
      service_(service),
      address_(std::move(address)),
      basePort_(basePort),
      idleMs_(std::max(1, idleMs)) {
  clock_.start();
  // A few looks per time-out: a silent seat is noticed at most a quarter late.
  sweeper_.setInterval(std::clamp(idleMs_ / 4, 10, 1000));
  connect(&sweeper_, &QTimer::timeout, this, &Relay::sweep);
}

Relay::~Relay() = default;

bool Relay::start() {
  for (int t = 0; t < kTables; ++t) {
    Table& table = tables_[t];
    table.number = t + 1;
    table.server = new QTcpServer(this);
    if (!table.server->listen(address_, static_cast<quint16>(basePort_ + t + 1))) return false;
    connect(table.server, &QTcpServer::newConnection, this, [this, &table] { accept(table); });
  }
  sweeper_.start();
  return true;
}

void Relay::accept(Table& table) {
  while (QTcpSocket* socket = table.server->nextPendingConnection()) {
    if (static_cast<int>(table.peers.size()) >= kMaxConnectionsPerTable) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    auto peer = std::make_unique<Peer>();
    peer->socket = socket;
    peer->lastActive = clock_.elapsed();
    Peer* p = peer.get();
    table.peers.push_back(std::move(peer));
    connect(socket, &QTcpSocket::readyRead, this, [this, &table, p] { read(table, p); });
    // Queued, so that a connection aborted while its frames are handled is removed only
    // after the handling is over.
    connect(
        socket, &QTcpSocket::disconnected, this, [this, &table, p] { dropped(table, p); },
        Qt::QueuedConnection);
  }
}

void Relay::read(Table& table, Peer* peer) {
  const QByteArray data = peer->socket->readAll();
  if (!peer->receiver.feed(
          std::string_view(data.constData(), static_cast<std::size_t>(data.size())))) {
    peer->socket->abort();  // not our protocol; dropped() follows
    return;
  }
  while (auto frame = peer->receiver.next()) {
    try {
      handleFrame(table, peer, *frame);
    } catch (const std::exception& e) {
      // A database failure must not end the server; the frame is lost, the table goes on.
      std::cerr << "vantorn-club: relay table " << table.number << ": " << e.what() << "\n";
    }
    if (peer->socket->state() != QAbstractSocket::ConnectedState) return;
  }
}

Relay::Peer* Relay::other(Table& table, const Peer* peer) {
  if (peer->seat == 1) return table.seats[1];
  if (peer->seat == 2) return table.seats[0];
  return nullptr;
}

void Relay::send(Peer* peer, const std::string& bytes) {
  if (!peer || peer->socket->state() != QAbstractSocket::ConnectedState) return;
  // A seat that stops reading is cut off rather than buffered without end.
  if (peer->socket->bytesToWrite() > kMaxUnsentBytes) {
    peer->socket->abort();
    return;
  }
  peer->socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void Relay::sendServerFrame(Peer* peer, const char* content) {
  send(peer, net::makeTourFrame(content, net::kServerSeatDigit));
}

void Relay::handleFrame(Table& table, Peer* peer, const std::string& frame) {
  std::string_view f = frame;
  if (f.substr(0, 7) == "connect") {
    int seat = net::tourFrameSeat(f);
    bool content = seat == 1 ? f.substr(7, 1) == "1" : f.substr(7, 2) == "21";
    if (peer->seat != 0 || seat == 0 || !content || table.seats[seat - 1] != nullptr) {
      peer->socket->abort();  // a second claim on a seat, or nonsense
      return;
    }
    // Seat 2 whose seat 1 has left the table before the game would wait for nobody.
    if (seat == 2 && !table.seats[0] && service_.seatNicks(table.number)[0] == "X") {
      service_.freeSeat(table.number, 2);
      peer->socket->abort();
      return;
    }
    peer->seat = seat;
    peer->lastActive = clock_.elapsed();
    table.seats[seat - 1] = peer;
    sendServerFrame(peer, seat == 1 ? "connect1ok" : "connect2ok");
    if (table.seats[0] && table.seats[1] && !table.dealt && !table.over) {
      table.referee = std::make_unique<Referee>();
      table.recorded = false;
      deal(table, table.referee->nextLeader());  // seat 2 (black) leads the first deal
    }
    return;
  }
  if (peer->seat == 0) return;  // frames before "connect" mean nothing
  if (net::isNextDealMessage(f)) {
    if (table.over || !table.referee) return;
    const Referee::Ruling r = table.referee->nextRound(peer->seat, f);
    if (r.verdict == Referee::Verdict::Relay) {
      peer->lastActive = clock_.elapsed();
      deal(table, table.referee->nextLeader());
    } else
      log(table, "seat " + std::to_string(peer->seat) + " bnext ignored: " + r.why);
    return;
  }
  if (f[0] == 'o') {
    // The score is the referee's; a seat's report is only compared with it.
    auto result = net::parseTourResult(f);
    if (!table.recorded || !result || result->first != table.result ||
        result->second != -table.result)
      log(table, "seat " + std::to_string(peer->seat) + " result frame \"" + frame.substr(0, 11) +
                     "\" ignored (the relay's result: " +
                     (table.recorded ? std::to_string(table.result) : std::string("none")) + ")");
    return;
  }
  if (f.substr(0, 4) == "TOut") {
    if (table.over) return;
    sendServerFrame(other(table, peer), "T");
    endGame(table);
    return;
  }
  if (f.substr(0, 4) == "disA") {
    if (!table.over) sendServerFrame(other(table, peer), "a");
    endGame(table);
    return;
  }
  if (f[0] == 'h') {
    refereeMove(table, peer, frame);
    return;
  }
  if (f[0] == 's') send(other(table, peer), frame);  // chat; anything else goes nowhere
}

void Relay::refereeMove(Table& table, Peer* peer, const std::string& frame) {
  if (table.over || !table.referee) return;
  const Referee::Ruling r = table.referee->move(peer->seat, frame);
  if (r.verdict == Referee::Verdict::Foul) {
    // The seat is sent away; its opponent hears "a" as for a dropped connection.
    log(table, "seat " + std::to_string(peer->seat) + " sent \"" + frame.substr(0, 7) +
                   "\", refused (" + r.why + "); seat disconnected");
    peer->socket->abort();
    return;
  }
  if (r.verdict != Referee::Verdict::Relay) return;
  peer->lastActive = table.progressAt = clock_.elapsed();
  send(other(table, peer), frame);
  if (!table.referee->finished()) return;
  // The referee scored the last deal: the game is over, with its own result.
  table.result = table.referee->result();
  service_.recordTourResult(table.number, table.result);
  table.recorded = true;
  sendServerFrame(table.seats[0], "e");
  sendServerFrame(table.seats[1], "e");
  endGame(table);
}

void Relay::log(const Table& table, const std::string& line) const {
  std::cerr << "vantorn-club: relay table " << table.number << ": " << line << "\n";
}

void Relay::endGame(Table& table) {
  table.over = true;
  table.progressAt = clock_.elapsed();
  service_.freeSeat(table.number, 1);
  service_.freeSeat(table.number, 2);
}

void Relay::dropped(Table& table, Peer* peer) {
  try {
    droppedSeat(table, peer);
  } catch (const std::exception& e) {
    std::cerr << "vantorn-club: relay table " << table.number << ": " << e.what() << "\n";
  }
  peer->socket->disconnect(this);
  peer->socket->deleteLater();
  for (auto it = table.peers.begin(); it != table.peers.end(); ++it)
    if (it->get() == peer) {
      table.peers.erase(it);
      break;
    }
  if (!table.seats[0] && !table.seats[1]) {
    table.over = false;
    table.dealt = false;
    table.referee.reset();
  }
}

void Relay::droppedSeat(Table& table, Peer* peer) {
  if (peer->seat == 0) return;
  const int seat = peer->seat;
  const bool abandoned = !table.over;
  if (abandoned && table.dealt) sendServerFrame(other(table, peer), "a");
  table.seats[seat - 1] = nullptr;  // before anything that may throw
  if (abandoned) {
    // The game (or the wait for it) is abandoned: the table's seats become free.
    table.over = true;
    table.progressAt = clock_.elapsed();
    service_.freeSeat(table.number, seat);
    if (table.dealt) service_.freeSeat(table.number, 3 - seat);
  }
}

void Relay::deal(Table& table, int leaderSeat) {
  // The deck holds "j1" and the leader's own joker: seat 2 is black ("j3"), seat 1 red
  // ("j2"). deckCard counts from the dealing side, whose player 1 is seat 2.
  const int firstMover = leaderSeat == 2 ? 1 : 2;
  net::TourDeck deck;
  auto numbers = shuffledNumbers();
  for (int i = 0; i < 26; ++i) deck[i] = core::CardSlot::of(core::deckCard(numbers[i], firstMover));
  const std::string frame = net::makeTourDealFrame(deck);
  send(table.seats[0], frame);
  send(table.seats[1], frame);
  table.dealt = true;
  table.progressAt = clock_.elapsed();
  if (!table.referee->dealt(frame)) log(table, "the referee could not take its own deal");
}

void Relay::sweep() {
  const qint64 now = clock_.elapsed();
  for (Table& table : tables_) {
    try {
      sweepTable(table, now);
    } catch (const std::exception& e) {
      log(table, e.what());
    }
  }
}

void Relay::sweepTable(Table& table, qint64 now) {
  // A connection that never says which seat it holds only takes a place at the table; one
  // that stays after its game is over keeps the seat from the next pair.
  for (const auto& p : table.peers) {
    const bool stray = p->seat == 0 && now - p->lastActive > idleMs_;
    const bool lingering = p->seat != 0 && table.over && now - table.progressAt > idleMs_;
    if (stray || lingering) p->socket->abort();  // dropped() follows, queued
  }
  Peer* one = table.seats[0];
  Peer* two = table.seats[1];
  if (table.over || !table.dealt || !one || !two || now - table.progressAt <= idleMs_) return;
  // The game has waited too long. The seat it waits for is the silent one; when the game
  // cannot say (a suit being ordered), the seat that was quiet longer.
  int silent = table.referee ? table.referee->awaited() : 0;
  if (silent == 0) silent = one->lastActive <= two->lastActive ? 1 : 2;
  Peer* loser = silent == 1 ? one : two;
  log(table, "seat " + std::to_string(silent) + " silent for " + std::to_string(idleMs_ / 1000) +
                 " seconds: its time is up");
  sendServerFrame(other(table, loser), "T");
  endGame(table);
  loser->socket->abort();
}

}  // namespace vantorn::club
