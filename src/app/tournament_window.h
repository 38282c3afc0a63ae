// TFTour: the lobby of the online tournament. Ten tables of two seats, the server's state
// and message, the player's tournament panel, the tournament top ten; taking a seat opens
// the table connection through the main window, which closes the lobby when the first deal
// arrives. Every request runs off the user-interface thread (AccountSession::wait).
#pragma once

#include <QDialog>
#include <QTimer>

#include <array>
#include <functional>
#include <string>

#include "app/window_style.h"
#include "online/tour_lobby.h"
#include "words/text.h"

class QLabel;
class QComboBox;

namespace vantorn::controls {
class TQexCardsButton;
}

namespace vantorn::app {

class AccountSession;

// What the lobby asks of the main window, which owns the table connection.
struct TourLink {
  // Opens the table connection of a seat just taken.
  std::function<void(const std::string& host, int port, int table, int seat)> connect;
  // Sends "disA" and closes the connection.
  std::function<void()> leave;
  // True once when the connection reported an error since the last call.
  std::function<bool()> takeError;
  // An effect sound by name.
  std::function<void(const QString&)> sound;
  // A message window (a log line when unattended).
  std::function<void(const QString&)> message;
  // Opens the tournament page of the world top ten over the lobby; false when that window
  // cannot show it (no window graphics pack): the lobby's own top ten opens then.
  std::function<bool(QWidget* over)> worldTopTen;
};

// Unattended: sit at this table (seat 1 when it is free, else seat 2 when somebody waits in
// seat 1) and give up after waiting alone (or without a seat to take) this long.
struct TourAutoSeat {
  int table = 0;  // 0: a person uses the lobby
  int aloneLimitMs = 60000;
  std::function<void()> gaveUp;  // waited alone too long: the seat was left
};

class TFTour : public QDialog {
  Q_OBJECT
 public:
  TFTour(AccountSession& account, TourLink link, words::Language language, QWidget* parent,
         const WindowStyle& style, TourAutoSeat autoSeat = {});
  ~TFTour() override;

  const online::OwnSeat& ownSeat() const { return FSeat; }
  const online::LobbyState& lobby() const { return FLobby; }
  const online::TQexClient& player() const { return FPlayer; }
  const DressResult& dressResult() const { return FDress; }
  // The seat buttons as shown (table 1..10, seat 1 or 2); for the tests.
  controls::TQexCardsButton* seatButton(int table, int seat) const;

  void Refresh();
  void SeatClick(int table, int seat);
  // The first deal arrived: the lobby closes (as soon as no request of its own is waiting).
  void gameStarted();
  void reject() override;  // "Close", Escape and the close box: refused while seated

 protected:
  void closeEvent(QCloseEvent*) override;

 private:
  void ReadPlayer();
  void DrawPlayer();
  void DrawTables();
  void TakeSeat(int table, int seat);
  void LeaveSeat();
  void TimerErrorTimer();
  void AutoSeat();
  void freeOwnSeat(bool afterError);
  void showTopTen();

  AccountSession& FAccount;
  TourLink FLink;
  words::Language FLanguage;
  WindowStyle FStyle;
  TourAutoSeat FAuto;
  DressResult FDress;
  online::LobbyState FLobby;
  online::OwnSeat FSeat;
  online::TQexClient FPlayer;
  long long FPlace = 0;
  bool FPlaceOk = false;
  int FAloneMs = 0;
  bool FStarted = false;

  QLabel* ImServer = nullptr;
  QLabel* LabelMessage = nullptr;
  std::array<std::array<controls::TQexCardsButton*, 2>, 10> FSeatButtons{};
  std::array<QLabel*, 6> FPanel{};  // nick, score, place, rating, games, city
  controls::TQexCardsButton* ButtonRefresh = nullptr;
  controls::TQexCardsButton* ButtonTop = nullptr;
  controls::TQexCardsButton* ButtonClose = nullptr;
  QTimer TimerRefresh;  // every 10 seconds
  QTimer TimerError;    // every second: the connection-error watcher
  QTimer TimerAuto;     // unattended seating
};

// The tournament top ten: the order "Score", "Rating", "Games", ten rows and the player's
// place (a medal for the first ten).
class TFTourTop10 : public QDialog {
  Q_OBJECT
 public:
  TFTourTop10(AccountSession& account, const online::TQexClient& player, words::Language language,
              QWidget* parent, const WindowStyle& style);
  void Load(int order);  // 0 score, 1 rating, 2 games

 private:
  AccountSession& FAccount;
  online::TQexClient FPlayer;
  words::Language FLanguage;
  WindowStyle FStyle;
  QComboBox* ComboOrder = nullptr;
  std::array<std::array<QLabel*, 4>, 10> FRows{};  // place, nick, city, value
  QLabel* LabelPlace = nullptr;
  QLabel* ImMedal = nullptr;
};

}  // namespace vantorn::app
