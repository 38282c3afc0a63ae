// The tournament relay: ten tables on the ports base+1 .. base+10. At each table the two
// seats announce themselves with their "connect" frame; once both are there the relay deals
// to both (the 131-byte deal frame) and referees the game: a move frame goes on to the other
// seat only when the game core accepts it from that seat (relay_referee.h), a seat that
// sends anything else is sent away, and "bnext" deals again when the core says a deal is
// due. The game ends with "e" when the referee's own scoring ends it (the result recorded is
// that scoring; seat 1's "o" is only compared), "T" (after "TOut", or when the seat the game
// waits for stays silent for the idle time-out) or "a" (a seat left or its connection
// dropped). Runs on the server's one thread.
#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>

#include <array>
#include <memory>
#include <vector>

#include "club_service.h"
#include "net/tour_frames.h"
#include "relay_referee.h"

class QTcpServer;
class QTcpSocket;

namespace vantorn::club {

class Relay : public QObject {
 public:
  // idleMs: how long a game waits for a silent seat, and a connection for its first frame
  // or for its leaving after the game (kRelayIdleSeconds unless a test shortens it).
  Relay(ClubService& service, QHostAddress address, int basePort, int idleMs,
        QObject* parent = nullptr);
  ~Relay() override;
  // Listens on all ten ports; false when one of them cannot be opened.
  bool start();

 private:
  struct Peer {
    QTcpSocket* socket = nullptr;
    net::TourReceiver receiver{net::TourReceiver::Direction::TowardsServer};
    int seat = 0;           // 0 until its "connect" frame
    qint64 lastActive = 0;  // when it connected, sat, or last moved (ms of clock_)
  };
  struct Table {
    int number = 0;
    QTcpServer* server = nullptr;
    std::vector<std::unique_ptr<Peer>> peers;
    std::array<Peer*, 2> seats{};
    bool over = false;  // the game ended; nothing more is dealt or reported
    bool dealt = false;
    std::unique_ptr<Referee> referee;  // from the first deal of a game
    bool recorded = false;             // the referee's result went to the database
    int result = 0;                    // seat 1's recorded result
    qint64 progressAt = 0;             // the last deal, relayed move or end of the game
  };

  void accept(Table& table);
  void read(Table& table, Peer* peer);
  void handleFrame(Table& table, Peer* peer, const std::string& frame);
  void dropped(Table& table, Peer* peer);
  void droppedSeat(Table& table, Peer* peer);
  void deal(Table& table, int leaderSeat);
  void refereeMove(Table& table, Peer* peer, const std::string& frame);
  void log(const Table& table, const std::string& line) const;
  void send(Peer* peer, const std::string& bytes);
  void sendServerFrame(Peer* peer, const char* content);
  Peer* other(Table& table, const Peer* peer);
  void endGame(Table& table);
  // Once in a while: silent seats lose, idle connections are closed.
  void sweep();
  void sweepTable(Table& table, qint64 now);

  ClubService& service_;
  QHostAddress address_;
  int basePort_;
  int idleMs_;
  QElapsedTimer clock_;
  QTimer sweeper_;
  std::array<Table, kTables> tables_;
};

}  // namespace vantorn::club
