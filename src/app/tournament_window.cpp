/*
 * Runs the tournament lobby: ten tables with two seat buttons each, a player panel and a top-ten
 * window. The lobby keeps the latest tables and server info in FLobby, the player's own entry in
 * FPlayer and the held seat in FSeat. Every server call goes through FAccount.wait with a lambda
 * on the service client. Refresh reads the lobby and DrawTables turns it into captions and enabled
 * states. Seat clicks and unattended seating call TakeSeat or LeaveSeat, which report to the game
 * through the optional FLink callbacks; three timers drive refreshing, error polling and
 * auto-seating until gameStarted stops them.
 */
#include "app/tournament_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/account_session.h"
#include "app/ui_text.h"
#include "controls/cards_button.h"
#include "platform/resources.h"

namespace vantorn::app {

using online::SeatCaption;
using online::SeatChange;
using online::SeatOutcome;
using words::Entry;

namespace {

// Lobby reread period (10 s) and the period for polling FLink.takeError (1 s).
constexpr int kRefreshMs = 10000;
constexpr int kWatchMs = 1000;
// Unattended seating looks at the table this often.
constexpr int kAutoMs = 1000;

// Value labels of the player panel share one bright, bold style on a transparent background.
QLabel* panelValue(QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setStyleSheet(QStringLiteral("color: #ffff80; font-weight: bold; background: transparent;"));
  return l;
}

}  // namespace

TFTour::TFTour(AccountSession& account, TourLink link, words::Language language, QWidget* parent,
               const WindowStyle& style, TourAutoSeat autoSeat)
    : QDialog(parent),
      FAccount(account),
      FLink(std::move(link)),
      FLanguage(language),
      FStyle(style),
      FAuto(std::move(autoSeat)) {
  setObjectName(QStringLiteral("TFTour"));
  // The title is the first space-separated word of the top-ten caption.
  setWindowTitle(wordText(Entry::TournamentTopTen, language).section(' ', 0, 0));
  setStyleSheet(windowStyleSheet(style.fullGraphics));
  const WindowTones tones = windowTones(style.fullGraphics);
  auto* v = new QVBoxLayout(this);

  // The server picture and the message line.
  auto* top = new QHBoxLayout;
  ImServer = new QLabel(this);
  ImServer->setObjectName(QStringLiteral("ImServer"));
  ImServer->setFixedSize(48, 48);
  ImServer->setScaledContents(true);
  top->addWidget(ImServer);
  LabelMessage = new QLabel(this);
  LabelMessage->setObjectName(QStringLiteral("LabelMessage"));
  LabelMessage->setWordWrap(true);
  LabelMessage->setStyleSheet(
      QStringLiteral("color: %1; font-weight: bold; background: transparent;")
          .arg(tones.heading.name()));
  top->addWidget(LabelMessage, 1);
  v->addLayout(top);

  auto* middle = new QHBoxLayout;
  // Ten tables: the number and the two seat buttons.
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);
  const QString rules = wordText(Entry::Rules, language) + QStringLiteral("\n") +
                        wordText(Entry::MoveInQueue, language) + QStringLiteral(": ") +
                        wordText(Entry::NoButton, language);
  for (int t = 1; t <= 10; ++t) {
    auto* n = new QLabel(
        wordText(Entry::Table, language) + QStringLiteral(" ") + QString::number(t), this);
    n->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(tones.text.name()));
    grid->addWidget(n, t - 1, 0);
    for (int s = 1; s <= 2; ++s) {
      auto* b = new controls::TQexCardsButton(QString(), this);
      b->setObjectName(QStringLiteral("SB%1_%2").arg(t).arg(s));
      b->setMinimumSize(170, 26);
      b->setGrayDis(true);  // a seat that cannot be taken shows grey
      b->setToolTip(rules);
      // Each button captures its own 1-based table and seat, so SeatClick never has to map a
      // sender back to a position.
      connect(b, &QPushButton::clicked, this, [this, t, s] { SeatClick(t, s); });
      // Stored 0-based; seatButton converts from the 1-based numbers used everywhere else.
      FSeatButtons[static_cast<std::size_t>(t - 1)][static_cast<std::size_t>(s - 1)] = b;
      grid->addWidget(b, t - 1, s);
    }
  }
  middle->addLayout(grid, 1);

  // The player's panel.
  auto* panel = new QGridLayout;
  const Entry heads[6] = {Entry::Nick,         Entry::YourScore, Entry::YourPlace,
                          Entry::OnlineRating, Entry::TourGames, Entry::City};
  for (int i = 0; i < 6; ++i) {
    auto* h = new QLabel(wordText(heads[i], language) + QStringLiteral(":"), this);
    h->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(tones.text.name()));
    panel->addWidget(h, i, 0);
    FPanel[static_cast<std::size_t>(i)] = panelValue(this);
    FPanel[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
    panel->addWidget(FPanel[static_cast<std::size_t>(i)], i, 1);
  }
  // The stretch in row 6, below the six heads, keeps the panel rows packed at the top.
  panel->setRowStretch(6, 1);
  middle->addSpacing(12);
  middle->addLayout(panel);
  v->addLayout(middle, 1);

  auto* bottom = new QHBoxLayout;
  ButtonRefresh = new controls::TQexCardsButton(wordText(Entry::Refresh, language), this);
  ButtonTop = new controls::TQexCardsButton(wordText(Entry::Top10, language), this);
  ButtonClose = new controls::TQexCardsButton(wordText(Entry::Close, language), this);
  ButtonRefresh->setObjectName(QStringLiteral("ButtonRefresh"));
  ButtonTop->setObjectName(QStringLiteral("ButtonTop"));
  ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
  for (auto* b : {ButtonRefresh, ButtonTop, ButtonClose}) {
    b->setMinimumSize(120, 30);
    b->setGrayDis(true);
    bottom->addWidget(b);
  }
  // A manual refresh also rereads the player, so the panel's score and place follow the server.
  // The timer refresh only rereads the tables.
  connect(ButtonRefresh, &QPushButton::clicked, this, [this] {
    Refresh();
    ReadPlayer();
    DrawPlayer();
  });
  connect(ButtonTop, &QPushButton::clicked, this, &TFTour::showTopTen);
  connect(ButtonClose, &QPushButton::clicked, this, &TFTour::reject);
  v->addLayout(bottom);

  FDress = DressWindow(this,
                       {QStringLiteral("Tour"), windowTitle(), QStringLiteral("GCap430"),
                        QStringLiteral("GLenta380x120")},
                       withLanguage(style, language));

  // Opening: the tables, the timers, the player.
  FSeat = {};
  if (FLink.takeError) FLink.takeError();  // an old error means nothing here
  connect(&TimerRefresh, &QTimer::timeout, this, &TFTour::Refresh);
  connect(&TimerError, &QTimer::timeout, this, &TFTour::TimerErrorTimer);
  connect(&TimerAuto, &QTimer::timeout, this, &TFTour::AutoSeat);
  // ReadPlayer runs before Refresh so FPlayer is filled before any seat can be taken; DrawPlayer
  // then shows it.
  ReadPlayer();
  Refresh();
  DrawPlayer();
  TimerRefresh.start(kRefreshMs);
  TimerError.start(kWatchMs);
  // Unattended seating starts only for a table from 1 to 10; any other value leaves TimerAuto
  // stopped.
  if (FAuto.table >= 1 && FAuto.table <= 10) TimerAuto.start(kAutoMs);
}

TFTour::~TFTour() = default;

controls::TQexCardsButton* TFTour::seatButton(int table, int seat) const {
  // Out-of-range numbers give null rather than indexing past the arrays.
  if (table < 1 || table > 10 || seat < 1 || seat > 2) return nullptr;
  return FSeatButtons[static_cast<std::size_t>(table - 1)][static_cast<std::size_t>(seat - 1)];
}

void TFTour::ReadPlayer() {
  const std::string url = FAccount.addresses().address(online::ServiceRole::Tournament);
  const std::string ipUrl = FAccount.addresses().address(online::ServiceRole::IpEcho);
  const online::TQexUser user = FAccount.user;
  struct Read {
    online::Reply<online::TourRating> rating;
    online::Reply<int64_t> place;
    std::string ip;
  };
  // All three reads run inside one wait. The place query uses the score just read, or 0 when the
  // rating read failed.
  const Read r = FAccount.wait<Read>(
      [&](online::ServiceClient& c) {
        Read x;
        x.rating = c.ReadTourRating(url, user.Nick);
        x.place = c.ReadTourPlace(url, 's', x.rating.ok ? x.rating.value.score : 0);
        // The public address as the club sees it: plain text, blanks trimmed.
        if (auto text = c.FetchDocument(ipUrl)) {
          std::string ip = *text;
          while (!ip.empty() && (ip.back() == '\n' || ip.back() == '\r' || ip.back() == ' '))
            ip.pop_back();
          // After trimming, a text longer than 64 characters is discarded and IP stays empty.
          if (ip.size() <= 64) x.ip = ip;
        }
        return x;
      },
      this);
  // FPlayer is reset to a value-initialised entry each time, so a failed rating read leaves score,
  // games and rating at their defaults. A negative score is clamped to 0.
  FPlayer = {};
  FPlayer.Nick = user.Nick;
  FPlayer.Country = user.Country1;
  FPlayer.City = user.City;
  FPlayer.Sex = user.Sex;
  if (r.rating.ok) {
    FPlayer.Score = r.rating.value.score < 0 ? 0 : r.rating.value.score;
    FPlayer.Kon = r.rating.value.games;
    FPlayer.Rating = r.rating.value.rating;
  }
  FPlayer.IP = r.ip;
  // The place value is copied even on failure; FPlaceOk decides whether DrawPlayer shows it or a
  // question mark.
  FPlace = r.place.value;
  FPlaceOk = r.place.ok;
}

void TFTour::DrawPlayer() {
  FPanel[0]->setText(fromCp1251(FPlayer.Nick));
  FPanel[1]->setText(QString::number(FPlayer.Score));
  FPanel[2]->setText(FPlaceOk ? QString::number(FPlace) : QStringLiteral("?"));
  FPanel[3]->setText(QString::number(FPlayer.Rating));
  FPanel[4]->setText(QString::number(FPlayer.Kon));
  FPanel[5]->setText(fromCp1251(FPlayer.City));
}

void TFTour::Refresh() {
  if (FStarted) return;  // the game has the seat now
  const std::string url = FAccount.addresses().address(online::ServiceRole::Tournament);
  struct Read {
    online::Reply<online::Tables> tables;
    online::Reply<online::ServerInfo> info;
  };
  const Read r = FAccount.wait<Read>(
      [&](online::ServiceClient& c) {
        return Read{c.ReadTables(url), c.ReadServerInfo(url)};
      },
      this);
  FLobby.tablesOk = r.tables.ok;
  FLobby.infoOk = r.info.ok;
  if (r.tables.ok) FLobby.tables = r.tables.value;
  // info is copied whether or not the read succeeded; infoOk tells DrawTables whether to show the
  // server message or the no-connection text.
  FLobby.info = r.info.value;
  // A server that is off (or cannot be read) frees this program's seat.
  if (!FLobby.serverOn() && FSeat.seated()) {
    // FSeat is cleared before the free request, so the seat counts as gone here whatever the
    // server answers; the outcome changes nothing.
    const online::OwnSeat was = FSeat;
    FSeat = {};
    const online::TQexClient free = online::freeSeatEntry();
    FAccount.wait<SeatOutcome>(
        [&](online::ServiceClient& c) {
          return c.SetSeat(url, was.table, was.seat, SeatChange::Free, free);
        },
        this);
    if (FLink.leave) FLink.leave();
  }
  DrawTables();
}

void TFTour::DrawTables() {
  const bool on = FLobby.serverOn();
  const platform::Resources& res = styleResources(FStyle);
  QImage picture;
  platform::LoadPackPng(res, on ? QStringLiteral("GTourOn") : QStringLiteral("GTourOff"), QString(),
                        picture);
  ImServer->setPixmap(QPixmap::fromImage(picture));
  ImServer->setToolTip(wordText(on ? Entry::ServerOn : Entry::ServerOff, FLanguage));
  const std::string message = online::serverMessage(FLobby);
  LabelMessage->setText(FLobby.infoOk ? fromCp1251(message)
                                      : wordText(Entry::NoConnect, FLanguage));
  QFont f = LabelMessage->font();
  const int size = online::messageSize(message);
  // messageSize picks the font size: 0 gives 16 px, 1 gives 13 px, and any other value 11 px.
  f.setPixelSize(size == 0 ? 16 : size == 1 ? 13 : 11);
  LabelMessage->setFont(f);
  for (int t = 1; t <= 10; ++t) {
    // seatButtons decides each caption kind and enabled flag from the lobby and the own seat; this
    // loop only turns them into text.
    const auto buttons = online::seatButtons(FLobby, t, FSeat);
    for (int s = 1; s <= 2; ++s) {
      const online::SeatButton& b = buttons[static_cast<std::size_t>(s - 1)];
      QString caption;
      switch (b.caption) {
        case SeatCaption::ServerOff: caption = wordText(Entry::ServerOff, FLanguage); break;
        case SeatCaption::LogOff: caption = wordText(Entry::LogOff, FLanguage); break;
        case SeatCaption::Taken:
          caption = fromCp1251(b.nick) + QStringLiteral(" : ") + QString::number(b.score);
          break;
        case SeatCaption::TakeIt: caption = wordText(Entry::TakeThePlaceOf, FLanguage); break;
        case SeatCaption::Free: caption = wordText(Entry::TableFree, FLanguage); break;
      }
      controls::TQexCardsButton* button = seatButton(t, s);
      button->setText(caption);
      button->setEnabled(b.enabled);
    }
  }
  // While seated on a running server, refresh, close and top ten are disabled. This matches reject
  // and closeEvent, which also refuse to close while seated.
  const bool locked = FSeat.seated() && on;
  ButtonRefresh->setEnabled(!locked);
  ButtonClose->setEnabled(!locked);
  ButtonTop->setEnabled(!locked);
}

void TFTour::SeatClick(int table, int seat) {
  // Clicking seat 1 of the held table leaves it. Any other click is a take attempt, ignored while
  // a seat is held, so a player in seat 2 cannot leave by clicking.
  if (FSeat.table == table && FSeat.seat == 1 && seat == 1) {
    LeaveSeat();
    return;
  }
  if (!FSeat.seated()) TakeSeat(table, seat);
}

void TFTour::TakeSeat(int table, int seat) {
  // Without a good table list the table's relay is unknown, so nothing is sent.
  if (!FLobby.tablesOk) return;
  const std::string url = FAccount.addresses().address(online::ServiceRole::Tournament);
  const online::RelayTarget relay = online::relayTarget(FLobby.tables, table);
  // Before taking seat 2, seat 1's occupant is read. sameAddressRefused, given both public
  // addresses and the relay host, can refuse the seat with a message instead of a take.
  if (seat == 2) {
    const auto first = FAccount.wait<online::Reply<online::TQexClient>>(
        [&](online::ServiceClient& c) { return c.ReadSeat(url, table, 1); }, this);
    if (first.ok && online::sameAddressRefused(FPlayer.IP, first.value.IP, relay.host)) {
      if (FLink.message) FLink.message(wordText(Entry::TableOccupiedByYourIp, FLanguage));
      return;
    }
  }
  const online::TQexClient me = FPlayer;
  const SeatOutcome r = FAccount.wait<SeatOutcome>(
      [&](online::ServiceClient& c) { return c.SetSeat(url, table, seat, SeatChange::Take, me); },
      this);
  // Only a Done outcome records the seat, restarts the alone counter and asks the game to connect
  // to the table's relay; any other outcome plays the error sound. Refresh runs either way so the
  // buttons show the new state.
  if (r == SeatOutcome::Done) {
    FSeat = {table, seat};
    FAloneMs = 0;
    if (FLink.connect) FLink.connect(relay.host, relay.port, table, seat);
  } else if (FLink.sound) {
    FLink.sound(QStringLiteral("WWrongs"));
  }
  Refresh();
}

void TFTour::LeaveSeat() {
  const std::string url = FAccount.addresses().address(online::ServiceRole::Tournament);
  // The seat is copied first because FSeat is cleared only after the server confirms; on failure
  // the seat stays held and the sound plays.
  const online::OwnSeat was = FSeat;
  const online::TQexClient free = online::freeSeatEntry();
  const SeatOutcome r = FAccount.wait<SeatOutcome>(
      [&](online::ServiceClient& c) {
        return c.SetSeat(url, was.table, was.seat, SeatChange::Leave, free);
      },
      this);
  if (r != SeatOutcome::Done) {
    if (FLink.sound) FLink.sound(QStringLiteral("WWrongs"));
    return;
  }
  FSeat = {};
  if (FLink.leave) FLink.leave();
  Refresh();
}

void TFTour::freeOwnSeat(bool afterError) {
  const std::string url = FAccount.addresses().address(online::ServiceRole::Tournament);
  const online::OwnSeat was = FSeat;
  // afterError goes into the free entry. Both SetSeat outcomes are discarded and FSeat is cleared
  // regardless.
  const online::TQexClient free = online::freeSeatEntry(afterError);
  FAccount.wait<bool>(
      [&](online::ServiceClient& c) {
        c.SetSeat(url, was.table, was.seat, SeatChange::Free, free);
        // Seat 1 also frees the opponent's seat of its table.
        if (was.seat == 1) c.SetSeat(url, was.table, 2, SeatChange::Free, free);
        return true;
      },
      this);
  FSeat = {};
}

void TFTour::TimerErrorTimer() {
  // Does nothing once the game has started or when there is no error callback. When takeError
  // returns true, the message is shown, the seat is freed with the error entry, the game is told
  // to leave and the tables are redrawn.
  if (FStarted || !FLink.takeError || !FLink.takeError()) return;
  if (FLink.message) FLink.message(wordText(Entry::ServerConnectionError, FLanguage));
  if (FSeat.seated()) freeOwnSeat(true);
  if (FLink.leave) FLink.leave();
  Refresh();
}

void TFTour::AutoSeat() {
  if (!isVisible() || FStarted) return;
  // Alone in seat 1, or without a seat to take, for too long: the run gives up (a seat is
  // left first).
  FAloneMs += kAutoMs;
  // FAloneMs grows by 1000 ms each tick, seated or not, and is reset only when TakeSeat succeeds.
  // For example, with aloneLimitMs 60000 the run gives up on the sixtieth tick after the last
  // successful take.
  if (FAloneMs >= FAuto.aloneLimitMs) {
    TimerAuto.stop();
    if (FSeat.seated()) LeaveSeat();
    if (FAuto.gaveUp) FAuto.gaveUp();
    return;
  }
  // While seated, the tick only counts time; the seat is kept until the limit or the game start.
  if (FSeat.seated()) return;
  // Refresh first so the choice below uses fresh tables. Seat 1 is preferred over seat 2 when both
  // can be taken.
  Refresh();
  if (!FLobby.serverOn()) return;
  const auto buttons = online::seatButtons(FLobby, FAuto.table, FSeat);
  if (buttons[0].caption == SeatCaption::TakeIt && buttons[0].enabled)
    TakeSeat(FAuto.table, 1);
  else if (buttons[1].caption == SeatCaption::TakeIt && buttons[1].enabled)
    TakeSeat(FAuto.table, 2);
}

void TFTour::gameStarted() {
  // FStarted makes Refresh, AutoSeat and TimerErrorTimer return early and lets closeEvent accept
  // even while seated.
  FStarted = true;
  TimerRefresh.stop();
  TimerError.stop();
  TimerAuto.stop();
  // A request of the lobby may be waiting (its wait holds the closing of windows back): try
  // again until the lobby is closed.
  done(QDialog::Accepted);
  // done() does not go through reject(), so a held seat does not block it. The retry repeats every
  // 50 ms until the dialog is hidden.
  if (isVisible()) QTimer::singleShot(50, this, &TFTour::gameStarted);
}

void TFTour::reject() {
  if (FSeat.seated()) return;  // a seated player cannot close the lobby
  TimerRefresh.stop();
  TimerError.stop();
  TimerAuto.stop();
  QDialog::reject();
}

void TFTour::closeEvent(QCloseEvent* e) {
  // Closing from the title bar is refused the same way while seated, unless the game has started.
  if (FSeat.seated() && !FStarted) {
    e->ignore();
    return;
  }
  TimerRefresh.stop();
  TimerError.stop();
  TimerAuto.stop();
  QDialog::closeEvent(e);
}

void TFTour::showTopTen() {
  // worldTopTen may handle the request by returning true; otherwise the local top-ten window is
  // shown modally for the current player.
  if (FLink.worldTopTen && FLink.worldTopTen(this)) return;
  TFTourTop10 window(FAccount, FPlayer, FLanguage, this, FStyle);
  window.exec();
}

// --- The tournament top ten ------------------------------------------------------------

TFTourTop10::TFTourTop10(AccountSession& account, const online::TQexClient& player,
                         words::Language language, QWidget* parent, const WindowStyle& style)
    : QDialog(parent), FAccount(account), FPlayer(player), FLanguage(language), FStyle(style) {
  setObjectName(QStringLiteral("FTourTop10"));
  setWindowTitle(wordText(Entry::TournamentTopTen, language));
  setStyleSheet(windowStyleSheet(style.fullGraphics));
  const WindowTones tones = windowTones(style.fullGraphics);
  auto* v = new QVBoxLayout(this);
  ComboOrder = new QComboBox(this);
  ComboOrder->setObjectName(QStringLiteral("ComboOrder"));
  ComboOrder->addItem(wordText(Entry::TourScore, language));
  ComboOrder->addItem(wordText(Entry::OnlineRating, language));
  ComboOrder->addItem(wordText(Entry::TourGames, language));
  v->addWidget(ComboOrder);
  auto* grid = new QGridLayout;
  for (int i = 0; i < 10; ++i)
    for (int c = 0; c < 4; ++c) {
      auto* l = new QLabel(this);
      l->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                           .arg((i < 3 ? tones.heading : tones.text).name()));
      if (c == 3) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      FRows[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] = l;
      grid->addWidget(l, i, c);
    }
  grid->setColumnStretch(1, 1);
  v->addLayout(grid);
  auto* bottom = new QHBoxLayout;
  ImMedal = new QLabel(this);
  ImMedal->setFixedSize(40, 40);
  ImMedal->setScaledContents(true);
  bottom->addWidget(ImMedal);
  LabelPlace = new QLabel(this);
  LabelPlace->setObjectName(QStringLiteral("LabelPlace"));
  LabelPlace->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; background: transparent;")
                                .arg(tones.value.name()));
  bottom->addWidget(LabelPlace, 1);
  auto* ok = new controls::TQexCardsButton(QStringLiteral("OK"), this);
  ok->setMinimumSize(100, 30);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  bottom->addWidget(ok);
  v->addLayout(bottom);
  DressWindow(this,
              {QStringLiteral("TourTop"), windowTitle(), QStringLiteral("GCap430"),
               QStringLiteral("GLenta380x120"), false},
              withLanguage(style, language));
  // Connected before the explicit first Load(0); each later change of order reloads with the new
  // index.
  connect(ComboOrder, &QComboBox::currentIndexChanged, this, &TFTourTop10::Load);
  Load(0);
}

void TFTourTop10::Load(int order) {
  // Combo index 0, 1 or 2 maps to the query letter for score, rating or games, and an out-of-range
  // index falls back to score. The player's own value of the same kind goes to the place query.
  static const char kLetters[3] = {'s', 'r', 'k'};
  const char letter = kLetters[order < 0 || order > 2 ? 0 : order];
  const std::int64_t own = letter == 's'   ? FPlayer.Score
                           : letter == 'r' ? FPlayer.Rating
                                           : FPlayer.Kon;
  const std::string url = FAccount.addresses().address(online::ServiceRole::Tournament);
  struct Read {
    online::Reply<online::TopList> top;
    online::Reply<int64_t> place;
  };
  const Read r = FAccount.wait<Read>(
      [&](online::ServiceClient& c) {
        return Read{c.ReadTourTop10(url, letter), c.ReadTourPlace(url, letter, own)};
      },
      this);
  int row = 0;
  // All forty labels are cleared first, so a shorter list leaves no rows from the previous order.
  for (auto& cells : FRows)
    for (QLabel* l : cells) l->clear();
  if (!r.top.ok) {
    FRows[0][1]->setText(wordText(Entry::NoConnect, FLanguage));
  } else {
    for (const online::TQexRecord& rec : r.top.value) {
      // Entries with nick "#" are skipped and at most ten rows are filled. A record without a
      // positive place is numbered by its row, so the third shown gets "3.".
      if (rec.Nick == "#" || row >= 10) continue;
      auto& cells = FRows[static_cast<std::size_t>(row)];
      cells[0]->setText(QString::number(rec.Place > 0 ? rec.Place : row + 1) + QStringLiteral("."));
      cells[1]->setText(fromCp1251(rec.Nick));
      cells[2]->setText(fromCp1251(rec.City));
      cells[3]->setText(QString::number(rec.Score));
      ++row;
    }
  }
  const platform::Resources& res = styleResources(FStyle);
  QImage medal;
  // The medal is loaded only for places 1 to 10; otherwise the null image clears the pixmap.
  if (r.place.ok && r.place.value >= 1 && r.place.value <= 10)
    platform::LoadPackPng(res, QStringLiteral("GMedal"), QString(), medal);
  ImMedal->setPixmap(QPixmap::fromImage(medal));
  LabelPlace->setText(wordText(Entry::YourPlace, FLanguage) + QStringLiteral(": ") +
                      (r.place.ok ? QString::number(r.place.value) : QStringLiteral("?")));
}

}  // namespace vantorn::app
