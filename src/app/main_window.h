// TForm1: the program's one window. It shows the intro, the menu with the five club
// players, and the table of a local game against the computer, and records every
// finished game in the history and the player file.
#pragma once

#include <QDate>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "app/account_session.h"
#include "app/calendar_view.h"
#include "app/chat_window.h"
#include "app/cursors.h"
#include "app/finish_game.h"
#include "app/internet_radio.h"
#include "app/intro_screen.h"
#include "app/menu_screen.h"
#include "app/music_player.h"
#include "app/online_checks.h"
#include "app/online_context.h"
#include "app/rated_views.h"
#include "app/touch_effect.h"
#include "app/window_style.h"
#include "controls/cards_button.h"
#include "core/game.h"
#include "core/seat_view.h"
#include "files/level_file.h"
#include "files/settings.h"
#include "media/gif_recorder.h"
#include "net/direct_session.h"
#include "net/tour_session.h"
#include "online/rankings.h"
#include "online/service_records.h"
#include "platform/music.h"
#include "platform/resources.h"
#include "platform/sound_effects.h"
#include "table/card_pictures.h"
#include "table/event_player.h"
#include "table/table_view.h"

class QLineEdit;
class QPushButton;
class QTcpServer;
class QTcpSocket;

namespace vantorn::app {

struct LaunchOptions {
  std::filesystem::path dataDir;
  bool autoplay = false;  // the computer plays the human's seat and presses the buttons
  bool fast = false;      // no pauses, flights or waits
  int games = 0;          // quit after this many finished games (0: never)
  QString name;           // the player to play as without the dialogs
  int windowSize = 0;     // 1..5 overrides the setting for this run
  bool noIntro = false;   // straight to the menu
  int language = -1;      // 0..9 overrides the language setting for this run
  // A direct network game without the dialogs: create it on a port, or enter one.
  int hostPort = 0;
  QString joinHost;
  int joinPort = 0;
  QDate date;  // when valid, the calendar shows this day instead of today
  // Unattended: close the window at the summary instead of pressing "Exit to menu".
  bool closeAtSummary = false;
  // The club: every service address under this base ("http://host:port"), the account to
  // log in to at start-up in place of the profile file, and rated play for every game.
  QString club;
  QString account, password;
  bool rated = false;
  // The tournament: open the lobby and sit at this table (1..10) unattended; 0 for none.
  int tournament = 0;
  // How long an unattended seat waits alone before it leaves and the run fails.
  int tournamentWaitSeconds = 60;
};

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm1(LaunchOptions options);
  ~TForm1() override;

  // The second half of the start-up: settings and player files. False with a message
  // (in the current language) when a player file is missing or damaged.
  bool startUp(QString& message);
  int exitCode() const { return exitCode_; }
  bool onMenu() const { return screen_ == Screen::Menu; }
  // The end of the run: the settings file is written (never after a failed start-up).
  void shutDown();

  void showIntro();
  void showMenu();
  void startGame(const CurrentPlayer& player);
  // A direct network game: this program creates it (listens) or enters it (connects).
  void hostGame(const CurrentPlayer& player, int port);
  void joinGame(const CurrentPlayer& player, const QString& host, int port);

  // Opens the help at a topic (1 menu, 2 dealt, 5 in play, 10 deal over); by default the
  // page of the HTML help beside the program, in the desktop's browser.
  std::function<void(int topic)> helpHook;
  // The help topic of the window's stage: 1 the menu, 2 a deal dealt, 5 in play, 10 deal over.
  int helpContext() const;
  // The folder of the HTML help pages.
  static QString helpFolder();
  // The icon columns of the menu.
  class TIconColumn* iconColumn() const {
    return column_;
  }
  // The account lamp of the general-score window: the account's stage 1..3 (0: none).
  std::function<int()> accountLamp;
  // The sound effects of the window.
  platform::EffectPlayer& effects() { return *effects_; }
  // The club account of this run (the online windows share it).
  AccountSession& account() { return *account_; }
  // Start of a rated game: the account window, then the charge; true when the game started
  // on the rating.
  bool StartRatedGame();
  // The account window (TFAcc1); its "Play global rating" box is enabled only while a rated
  // game is being started.
  void showAccountWindow();
  // The tournament lobby (TFTour); "Log in to your account!" when not logged in.
  void showTournament();
  // The account icon's click (its hint and balloon texts: accountIconTexts).
  void ImAcClick();
  // What the general-score window and the game counter's balloon show now; in a game on
  // the rating they count the account's cycle.
  TCount scoreCount() const;
  CounterBalloon counterBalloonTexts() const;
  // A game on the club's rating is being played (neither a network nor a tournament game).
  bool ratedGame() const;

  // The world lists, the world statistics and the chat (the icons of the menu open them; the
  // statistics icon plays the opening sound itself).
  void showWorldTopTen();
  void showStatistics();
  void showChat();
  // The counters of a finished game to the club's statistics (the end of every game calls
  // it; a tournament game calls it with its seat).
  void sendGameCounters(const online::FinishedGame& game);
  // The background news and chat checks with their flags.
  OnlineChecks& checks() { return *checks_; }
  // A click on the news signal: the news are marked as read and the news page opens.
  void openNews();
  // The chat window while it is open (nullptr otherwise).
  TFChat* chatWindow() const { return chatWindow_; }

 protected:
  void keyReleaseEvent(QKeyEvent*) override;
  void contextMenuEvent(QContextMenuEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void closeEvent(QCloseEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  enum class Screen { Intro, Menu, Table };

  void ApplyWindowSize();
  void loadCards();
  table::Geometry currentGeometry() const;
  int PickBack();
  void layoutControls();
  // ShowMenu(0) builds the menu screen for the current settings, ShowMenu(1) animates it.
  void ShowMenu(int tick);
  // The five rows of the player file of the mode, in the current list mode.
  std::array<std::string, 5> menuRows() const;
  void loadMenuBackground();
  void centreWindow();
  void retext();
  void Timer1Timer();
  void Button7Click();
  void Button8Click();
  void ImageCards2MouseUp(int slot, Qt::MouseButton button);
  void sayCard(core::Card c);
  void afterCoreCall();
  // Player 1's move by the Master in a local game at that level: asked on a worker thread
  // so that the window keeps painting, applied when the answer comes back if the table is
  // still where it was asked. True while the Master has the move (the driver waits).
  bool masterTurn();
  // Answers still on their way belong to a table that is gone.
  void forgetMaster();
  int onPresentationEvent(const core::Event& e);
  void showButtons(core::ActionCaption caption, bool enabled, bool exitEnabled);
  void updateButtons();
  void askSuit();
  // Records the summed-up game; `closing`: the window is closing, no menu follows.
  void FinishGame(bool closing = false);
  void openHelp();
  void showScoreWindow();
  void changePlayerName();
  // A warning with OK (a log line in unattended runs).
  void warn(const QString& text);
  void leaveTable();
  void forfeitClubPlace();
  void menuRowChosen(int slot);
  core::Permutation shuffle();
  bool networkGame() const { return session_ != nullptr; }
  // --- The tournament table (main_window_tour.cpp) ---
  bool tournamentGame() const { return tour_ != nullptr; }
  // The lobby took a seat: the table connection CS for it.
  void connectRelay(const std::string& host, int port, int table, int seat);
  // The lobby leaves the seat: "disA", then the connection closes.
  void leaveRelay();
  void closeRelay();
  void CSRead();
  void CSDisconnected();
  // The move clock, once a second.
  void TimerTimerTimer();
  void handleTourNotices(const std::vector<net::TourNotice>& notices);
  // The game ends without a result ("a", "T", the own time, a lost connection).
  void stopTourGame(const QString& line1, const QString& line2);
  // DrawMoveTimer: the clock of player 1 or 2 (seconds -1 hides it).
  void DrawMoveTimer(int player, int seconds);
  void drawMoveClocks();
  // Both seats' records and pictures, read at every deal.
  void readTourPictures();
  void finishTournamentGame(bool closing);
  void sendTour(const std::string& bytes);
  // The picture balloon of the player whose name plate is under the pointer (table
  // coordinates; outside every plate it closes).
  void tourPlateHover(QPoint at);
  // Seat 2 sums up once the table server ended the game.
  bool tourSumUpDue() const;
  void openSession(const CurrentPlayer& player, net::DirectRole role);
  void ServerSocket1ClientRead();
  void BitBtn1Click();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void socketClosed();
  void handleNotices(const std::vector<net::Notice>& notices);
  void showTable();
  void closeConnection();
  void endRun(int status);
  CurrentPlayer autoplayPlayer(const std::filesystem::path& file) const;
  words::Language language() const { return words::languageFromIndex(settings_.language); }
  // The player file of the mode: network games keep their own club.
  std::filesystem::path playerFile() const {
    const bool network = networkGame() || (screen_ != Screen::Table && settings_.networkPlay);
    return options_.dataDir / (network ? "Vantorn.net" : "Vantorn.clb");
  }
  void beginServerGame();
  // The deal's film (saved games as GIF): its settings, and its end with the file.
  void setupRecorder();
  void endRecording();
  // The icon columns at both edges of the menu (the account icon ImAc with its lamp among
  // them), for the current window, language, links and account.
  void ShowIconColumn();
  void setupIconColumn();
  // Start-up login from the profile file (or --account), once, after the menu is shown;
  // `then` runs when it is over.
  void startUpLogin(std::function<void()> then = {});
  // The rated-play part of the end of a game: settles the charge; true when the account's
  // cycle was completed by this game.
  bool finishRatedGame(std::int32_t result, std::int32_t cycleScore);
  void enterAccountCycle(std::int32_t cycleScore);
  // A "Repeat?" question; an unattended player says Yes a bounded number of times.
  bool askRepeat(const QString& text);
  // What the online windows need of this window.
  OnlineContext onlineContext();
  // The launch of the program, counted once a run on the club's statistics.
  void countLaunch();
  // The end of a local series: the world top ten entry window (sent at once unattended).
  void enterWorldTopTen(long long seriesScore);

  LaunchOptions options_;
  files::Settings settings_;
  platform::Resources resources_;
  table::Geometry geometry_;
  table::CardPictures pictures_;
  core::Game game_;
  CurrentPlayer current_;
  Screen screen_ = Screen::Intro;
  int finishedGames_ = 0;
  int exitCode_ = 0;
  bool suitDialogOpen_ = false;
  std::mt19937_64 random_;
  // The computer player's level in local games (its own small file beside the settings).
  files::ComputerLevel level_ = files::ComputerLevel::Standard;
  core::SeatMemory masterMemory_;  // what player 1's seat remembers of the deal
  bool masterThinking_ = false;
  std::uint64_t masterAsk_ = 0;  // numbers each question; a stale answer is dropped
  // The thread of the last question; joined before the next one and when the window goes,
  // so that no search outlives the program.
  std::thread masterThread_;
  // How long the Master's searching decisions of this game took (nanoseconds); told in the
  // log at the end of the game.
  std::vector<std::int64_t> masterTimes_;
  void reportMasterTimes();

  IntroScreen* intro_ = nullptr;
  MenuScreen* menu_ = nullptr;
  CalendarView* calendar_ = nullptr;  // the date and holiday pictures above the menu
  QImage background_;                 // the background of the screen shown, at the client size
  // The background for the menu's or the table's design; a missing pack is told once
  // and the settings fall back.
  void loadBackground(bool forTable);
  // A message that is not a question: the notice window (a log line in unattended runs).
  void notice(const QString& line1, const QString& line2 = {});
  // The small windows' dress from the settings; a fallback switches the settings to
  // style 2 and is told once.
  WindowStyle windowStyle();
  bool summaryHold_ = false;         // an unattended player is looking at the summary
  bool backgroundForTable_ = false;  // which screen's design the background is for
  std::unique_ptr<CursorSet> cursors_;
  std::unique_ptr<TouchEffect> touch_;
  table::TableView* table_ = nullptr;
  controls::TQexCardsButton* Button7 = nullptr;
  controls::TQexCardsButton* Button8 = nullptr;
  QLineEdit* Edit1 = nullptr;      // the network message line
  QPushButton* BitBtn1 = nullptr;  // its send button
  table::EventPlayer* player_ = nullptr;
  platform::EffectPlayer* effects_ = nullptr;
  platform::MusicPlayer* music_ = nullptr;
  QTimer Timer2;  // every second: restarts the music on the intro and the menu
  // The music player and the internet radio; their buttons show on the menu only.
  TMyMediaPL* FMediaPL = nullptr;
  TRadioControl* radio_ = nullptr;
  void placeMedia();
  // The radio is on when the intro is left: the background music gives way to it.
  void radioHandOver();
  QTimer Timer1;
  media::TGifRecorder* recorder_ = nullptr;
  bool dealEnding_ = false;  // the deal is scored: its film ends when the table is drawn

  class WaitPlate* waitPlate_ = nullptr;
  std::vector<std::filesystem::path> protectedFiles_;  // player files the program may not write
  int historySelection_ = 0;  // the history file chosen when the viewer was last open

  std::unique_ptr<net::DirectSession> session_;
  std::string opponentName_;
  class TFormWait* wait_ =
      nullptr;  // open while a connection is being made from the dialogs  // kept for the history:
                // the session forgets it when the peer leaves
  QTcpServer* ServerSocket1 = nullptr;
  QTcpSocket* socket_ = nullptr;

  AccountSession* account_ = nullptr;
  QPointer<class TBalloon> counterBalloon_;
  class TIconColumn* column_ = nullptr;
  QString downloadLink_, storeLink_;  // from the directory document
  bool loginStarted_ = false;
  bool finishing_ = false;      // FinishGame is running (its waits keep the timers going)
  online::TQexGame ratedKept_;  // the account's statistics as read at the rated start
  int unattendedRepeats_ = 0;   // "Repeat?" answers given by an unattended player
  bool launchCounted_ = false;
  bool runEnding_ = false;  // endRun was called: the program is about to quit
  // The news and chat checks and their signals on the menu.
  void setUpOnline();
  void checkTick();
  void runChecks(const online::CheckTick& t);
  void placeSignals();
  OnlineChecks* checks_ = nullptr;
  online::CheckSchedule schedule_;
  QTimer TimerChecks;  // the 10-second tick while the calendar's own tick is not running
  bool checksStarted_ = false;
  class QLabel* SignalNews = nullptr;    // GSirenaB
  class QLabel* SignalChat = nullptr;    // GSirenaR
  class QLabel* PanelSignals = nullptr;  // the large window's plate with the two icons
  QPointer<TFChat> chatWindow_;
  // The information board: the answer that came back for a face, used by its redraw.
  std::optional<std::pair<int, std::optional<BoardAnswer>>> boardReady_;
  // The last good figures of each face, shown while a new fetch is under way.
  std::array<std::optional<BoardAnswer>, 8> boardKept_;
  int worldPage_ = 3;                // the world top ten page last shown in this run
  online::OnlineSwitches switches_;  // the directory document may pause the lists or the chat

  // The tournament table: its session, the connection CS, the move clock.
  std::unique_ptr<net::TourSession> tour_;
  QTcpSocket* CS = nullptr;
  QTimer TimerTimer;
  int tourTable_ = 0, tourSeat_ = 0;
  bool tourError_ = false;       // the connection failed while in the lobby (polled by it)
  bool tourStarted_ = false;     // the first deal of the connection arrived
  bool tourEnded_ = false;       // "e": the table server ended the game
  bool tourStopped_ = false;     // ended without a result (game state 20)
  bool tourResultSent_ = false;  // seat 1's "o"
  bool tourReading_ = false;     // CSRead is running
  QPointer<class TFTour> tourWindow_;
  online::TQexClient tourBefore_;    // the player's tournament values when the game began
  std::string tourOpponent_;         // the opponent's nick as read at the deal
  class QLabel* ImTimer1 = nullptr;  // player 1's move clock
  class QLabel* ImTimer2 = nullptr;  // player 2's move clock
  QPointer<QWidget> pictureBalloon_;
  int pictureShown_ = 0;  // the player whose picture balloon is open
  // What the picture balloons point at: an empty widget over each speech strip, transparent
  // for the pointer (the table keeps its moves).
  std::array<QPointer<QWidget>, 2> plateAnchors_;
};

}  // namespace vantorn::app
