// The main window's tournament table: the lobby, the table connection CS with its frames, the
// move clock, the players' pictures, and the end of a tournament game.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QTcpSocket>

#include <thread>

#include "app/balloon.h"
#include "app/main_window.h"
#include "app/tournament_window.h"
#include "app/ui_text.h"
#include "app/wait_plate.h"
#include "app/world_top_ten_window.h"
#include "files/history.h"
#include "online/curl_transport.h"
#include "platform/resources.h"
#include "table/event_player.h"

namespace vantorn::app {

using words::Entry;

namespace {

constexpr int kClockTickMs = 1000;

// Writes a picture whole: a temporary file renamed over the old one.
bool saveBitmap(const QImage& picture, const QString& path) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (!picture.save(&f, "BMP")) {
    f.cancelWriting();
    return false;
  }
  return f.commit();
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

void TForm1::showTournament() {
  if (!account_->loggedIn()) {
    notice(wordText(Entry::LogInToYourAccount, language()));
    if (options_.tournament > 0) endRun(1);
    return;
  }
  if (tourWindow_ || screen_ == Screen::Table) return;
  TourLink link;
  link.connect = [this](const std::string& host, int port, int table, int seat) {
    connectRelay(host, port, table, seat);
  };
  link.leave = [this] { leaveRelay(); };
  link.takeError = [this] {
    const bool e = tourError_;
    tourError_ = false;
    return e;
  };
  link.sound = [this](const QString& name) {
    effects_->PlayEffect(name, name == QStringLiteral("WWrongs"),
                         settings_.sound && !options_.fast);
  };
  link.message = [this](const QString& text) { notice(text); };
  link.worldTopTen = [this](QWidget* over) {
    // With the window graphics pack the world top ten's tournament page stands in for the
    // lobby's own list.
    if (!resources_.packPresent(kWindowGraphicsPack)) return false;
    TFWorldTopTen window(onlineContext(), options_.dataDir, 0, over, true);
    window.exec();
    return true;
  };
  TourAutoSeat autoSeat;
  if (options_.tournament > 0) {
    autoSeat.table = options_.tournament;
    autoSeat.aloneLimitMs = options_.tournamentWaitSeconds * 1000;
    autoSeat.gaveUp = [this] {
      qWarning("vantorn: no game at table %d within %d seconds", options_.tournament,
               options_.tournamentWaitSeconds);
      if (tourWindow_) tourWindow_->done(QDialog::Rejected);
      endRun(4);
    };
  }
  TFTour window(*account_, link, language(), this, windowStyle(), autoSeat);
  tourWindow_ = &window;
  window.exec();
  tourWindow_ = nullptr;
  // The lobby closed without a game (the tables are left as they are).
  if (!tourStarted_ && options_.tournament > 0 && exitCode_ == 0 && screen_ != Screen::Table)
    endRun(1);
}

void TForm1::connectRelay(const std::string& host, int port, int table, int seat) {
  closeRelay();
  tourTable_ = table;
  tourSeat_ = seat;
  tourStarted_ = tourEnded_ = tourStopped_ = tourResultSent_ = false;
  tourError_ = false;
  game_ = core::Game(
      core::GameConfig{seat == 1 ? core::Program::TourSeat1 : core::Program::TourSeat2, false});
  tour_ = std::make_unique<net::TourSession>(game_, seat);
  CS = new QTcpSocket(this);
  CS->setObjectName(QStringLiteral("CS"));
  connect(CS, &QTcpSocket::connected, this, [this] {
    if (tour_) sendTour(tour_->connected());
  });
  connect(CS, &QTcpSocket::readyRead, this, &TForm1::CSRead);
  // The end of the connection is judged after the frames that came before it.
  connect(
      CS, &QTcpSocket::disconnected, this,
      [this, socket = CS] {
        player_->whenIdle([this, socket] {
          if (CS == socket) CSDisconnected();
        });
      },
      Qt::QueuedConnection);
  connect(CS, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
    // Swallowed: a connection that never came up is the lobby's connection error; one
    // that drops is told by its disconnection.
    if (!CS || CS->state() == QAbstractSocket::ConnectedState) return;
    if (screen_ != Screen::Table) tourError_ = true;
  });
  CS->connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
}

void TForm1::sendTour(const std::string& bytes) {
  if (!CS || bytes.empty() || CS->state() != QAbstractSocket::ConnectedState) return;
  CS->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void TForm1::leaveRelay() {
  if (tour_) sendTour(net::makeTourFrame("disA", static_cast<char>('0' + tourSeat_)));
  closeRelay();
  tour_.reset();
}

void TForm1::closeRelay() {
  TimerTimer.stop();
  if (!CS) return;
  CS->disconnect(this);
  CS->flush();
  CS->disconnectFromHost();
  CS->deleteLater();
  CS = nullptr;
}

void TForm1::CSRead() {
  if (!CS || !tour_) return;
  // What the relay sends reaches the game once the table has shown everything before it: the
  // bytes wait in the socket until the event queue has played out.
  player_->whenIdle([this, session = tour_.get()] {
    if (!CS || tour_.get() != session || tourReading_) return;
    tourReading_ = true;
    while (CS && tour_ && CS->bytesAvailable() > 0) {
      const QByteArray bytes = CS->readAll();
      const net::TourOutput out = tour_->onBytes(
          std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
      sendTour(out.bytes);
      handleTourNotices(out.notices);
      if (tour_ && screen_ == Screen::Table) afterCoreCall();
    }
    tourReading_ = false;
  });
}

void TForm1::handleTourNotices(const std::vector<net::TourNotice>& notices) {
  const words::Language l = language();
  for (const net::TourNotice& n : notices) {
    if (!tour_) return;
    switch (n.kind) {
      case net::TourNoticeKind::Dealt:
        if (!tourStarted_) {
          // The first deal of the connection: the lobby closes and the game begins.
          tourStarted_ = true;
          if (tourWindow_) {
            tourBefore_ = tourWindow_->player();
            tourWindow_->gameStarted();
          }
          current_ = CurrentPlayer{};
          current_.slot = 8;
          current_.name = account_->user.Nick;
          current_.score = tourBefore_.Score;
          current_.rating = tourBefore_.Rating;
          current_.games = tourBefore_.Kon;
          // The opponent's name as the lobby last saw the table; the reads of the deal
          // (with the pictures) follow.
          if (tourWindow_) {
            const auto& t = tourWindow_->lobby().tables[static_cast<std::size_t>(tourTable_ - 1)];
            const auto& other = tourSeat_ == 1 ? t.Seat2 : t.Seat1;
            if (other.Nick != "X") opponentName_ = tourOpponent_ = other.Nick;
          }
          showTable();
        }
        readTourPictures();
        TimerTimer.start(kClockTickMs);
        drawMoveClocks();
        break;
      case net::TourNoticeKind::Chat:
        effects_->PlayEffect(QStringLiteral("WToMenK"), false, settings_.sound && !options_.fast);
        table_->messages().add(3 - tourSeat_, fromCp1251(n.text));
        table_->update();
        break;
      case net::TourNoticeKind::GameOver:
        // The table server ended the game: the clocks stop; seat 2 may sum up.
        tourEnded_ = true;
        TimerTimer.stop();
        drawMoveClocks();
        Edit1->setEnabled(false);
        BitBtn1->setEnabled(false);
        updateButtons();
        break;
      case net::TourNoticeKind::OpponentLeft:
        effects_->PlayEffect(QStringLiteral("WWrongs"), false, settings_.sound && !options_.fast);
        stopTourGame(wordText(Entry::OnlinePlayer, l) + " " + fromCp1251(trimmed(tourOpponent_)) +
                         " " + wordText(Entry::InterruptedTheGame, l),
                     wordText(Entry::YouWon, l));
        return;
      case net::TourNoticeKind::OpponentTimeUp:
        effects_->PlayEffect(QStringLiteral("WKoGutX"), false, settings_.sound && !options_.fast);
        stopTourGame(wordText(Entry::OnlinePlayer, l) + " " + fromCp1251(trimmed(tourOpponent_)) +
                         " " + wordText(Entry::TimeIsUp, l),
                     wordText(Entry::YouWon, l));
        return;
      case net::TourNoticeKind::OwnTimeUp:
        effects_->PlayEffect(QStringLiteral("WWrongs"), false, settings_.sound && !options_.fast);
        stopTourGame(wordText(Entry::YourTimeIsUp, l), wordText(Entry::YouLose, l));
        return;
      case net::TourNoticeKind::ClockTick:
        if (!options_.fast)
          effects_->PlayEffect(
              n.text == "A" ? QStringLiteral("STimerA") : QStringLiteral("STimerB"), false,
              settings_.sound);
        break;
      case net::TourNoticeKind::Refused:
        qWarning("vantorn: table frame refused: %s", n.text.c_str());
        break;
    }
  }
}

void TForm1::stopTourGame(const QString& line1, const QString& line2) {
  // Game state 20: the clocks hide, the connection closes, only "Exit to menu" is left.
  tourStopped_ = true;
  TimerTimer.stop();
  closeRelay();
  drawMoveClocks();
  Edit1->setEnabled(false);
  BitBtn1->setEnabled(false);
  updateButtons();
  notice(line1, line2);
  if (options_.autoplay || options_.tournament > 0) {
    // Unattended: the game is lost for the run; nothing more is played.
    tour_.reset();
    leaveTable();
    endRun(3);
  }
}

void TForm1::CSDisconnected() {
  Edit1->setEnabled(false);
  BitBtn1->setEnabled(false);
  if (!tour_) {
    closeRelay();
    return;
  }
  if (screen_ != Screen::Table) {
    // Still in the lobby: its watcher frees the seat.
    tourError_ = true;
    closeRelay();
    return;
  }
  if (tour_->over() || tourStopped_) {
    closeRelay();
    return;
  }
  stopTourGame(wordText(Entry::LostConnectionWithServer, language()), QString());
}

void TForm1::TimerTimerTimer() {
  if (!tour_ || tourStopped_) {
    TimerTimer.stop();
    return;
  }
  const net::TourOutput out = tour_->tick();
  sendTour(out.bytes);
  handleTourNotices(out.notices);
  drawMoveClocks();
}

void TForm1::drawMoveClocks() {
  const bool on = tour_ && !tourStopped_ && !tourEnded_ && !tour_->over() &&
                  screen_ == Screen::Table && !game_.gameCompleted();
  const int owner = on ? tour_->clockOwner() : 0;
  DrawMoveTimer(1, owner == 1 ? tour_->clock() : -1);
  DrawMoveTimer(2, owner == 2 ? tour_->clock() : -1);
}

void TForm1::DrawMoveTimer(int player, int seconds) {
  QLabel*& label = player == 1 ? ImTimer1 : ImTimer2;
  if (!label) {
    label = new QLabel(table_);
    label->setObjectName(player == 1 ? QStringLiteral("ImTimer1") : QStringLiteral("ImTimer2"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  if (seconds < 0) {
    label->hide();
    return;
  }
  // Beside the player's name plate.
  const table::Rect plate = table_->layout().plate[static_cast<std::size_t>(player - 1)];
  const int size = geometry_.ScaleSize(34);
  label->setGeometry(plate.right() + geometry_.ScaleSize(6), plate.top + (plate.height - size) / 2,
                     size, size);
  QImage face;
  platform::LoadPackPng(resources_,
                        seconds >= 8 ? QStringLiteral("GTimerY") : QStringLiteral("GTimerR"),
                        QString(), face);
  QImage pic(size, size, QImage::Format_ARGB32_Premultiplied);
  pic.fill(Qt::transparent);
  QPainter p(&pic);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (!face.isNull()) p.drawImage(QRect(0, 0, size, size), face);
  QFont f(QString::fromStdString(table::freeFontFamily(settings_.fontSerif)));
  f.setBold(true);
  f.setPixelSize(std::max(8, geometry_.ScaleSize(18) * settings_.scaleSerif / 100));
  p.setFont(f);
  // Red digits while 8 seconds or more remain, yellow below.
  p.setPen(seconds >= 8 ? QColor(200, 0, 0) : QColor(255, 230, 0));
  p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString::number(seconds));
  p.end();
  label->setPixmap(QPixmap::fromImage(pic));
  label->show();
  label->raise();
}

void TForm1::tourPlateHover(QPoint at) {
  int player = 0;
  if (tour_ && screen_ == Screen::Table)
    for (int i = 0; i < 2; ++i)
      if (table_->layout().plate[static_cast<std::size_t>(i)].contains(at.x(), at.y()))
        player = i + 1;
  if (player == pictureShown_) return;
  pictureShown_ = player;
  if (pictureBalloon_) pictureBalloon_->close();
  pictureBalloon_ = nullptr;
  if (player == 0) return;
  // The player's file "History/<nick>.bmp", when it exists, in the picture balloon (100
  // pixels), pointing at the player's speech strip: below the opponent's, above the own.
  const std::string nick = player == 1 ? tourOpponent_ : account_->user.Nick;
  const QString path = QString::fromStdString((options_.dataDir / "History").string()) + "/" +
                       fromCp1251(nick) + QStringLiteral(".bmp");
  const QImage picture(path);
  if (nick.empty() || picture.isNull()) return;
  QPointer<QWidget>& anchor = plateAnchors_[static_cast<std::size_t>(player - 1)];
  if (!anchor) {
    anchor = new QWidget(table_);
    anchor->setObjectName(QStringLiteral("PictureAnchor%1").arg(player));
    anchor->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  // The anchor is the strip's outer edge, so that the balloon opens beside the strip and
  // never under the pointer (which would take the pointer off the table).
  const table::Rect plate = table_->layout().plate[static_cast<std::size_t>(player - 1)];
  anchor->setGeometry(plate.left, player == 1 ? plate.bottom() : plate.top - 1, plate.width, 1);
  anchor->show();
  TBalloon* balloon =
      ShowPictureBalloon(picture, 100, fromCp1251(trimmed(nick)), anchor,
                         player == 1 ? BalloonArrow::TopLeft : BalloonArrow::BottomLeft);
  if (balloon) balloon->setObjectName(QStringLiteral("PictureBalloon"));
  pictureBalloon_ = balloon;
}

bool TForm1::tourSumUpDue() const {
  return tour_ && tourSeat_ == 2 && tourEnded_ && !tourStopped_ &&
         game_.stage() == core::Stage::AwaitSumUp;
}

void TForm1::readTourPictures() {
  // Both seats' records, the opponent's first, then the pictures; off the user-interface
  // thread. The answers come back to the window (when it still exists).
  struct Seat {
    bool ok = false;
    online::TQexClient record;
    std::optional<std::string> jpeg;
  };
  const std::string url = account_->addresses().address(online::ServiceRole::Tournament);
  const online::ServiceAddresses addresses = account_->addresses();
  const int table = tourTable_, own = tourSeat_, limit = account_->requestLimitMs;
  const QString folder = QString::fromStdString((options_.dataDir / "History").string());
  QPointer<TForm1> self(this);
  std::thread([=] {
    online::CurlTransport transport;
    transport.setReadTimeout(limit);
    online::ServiceClient client(transport);
    std::array<Seat, 2> seats;  // player 1 (the opponent), player 2 (this program)
    for (int player = 1; player <= 2; ++player) {
      const int seat = player == 1 ? 3 - own : own;
      auto r = client.ReadSeat(url, table, seat);
      Seat& s = seats[static_cast<std::size_t>(player - 1)];
      s.ok = r.ok && r.value.Nick != "X";
      s.record = r.value;
    }
    for (Seat& s : seats)
      if (s.ok) s.jpeg = client.FetchPicture(addresses, s.record.Nick);
    QMetaObject::invokeMethod(
        qApp,
        [self, seats, folder] {
          if (!self || !self->tour_) return;
          if (seats[0].ok) {
            self->tourOpponent_ = seats[0].record.Nick;
            self->opponentName_ = seats[0].record.Nick;
            self->retext();
          }
          QDir().mkpath(folder);
          for (const Seat& s : seats) {
            if (!s.ok) continue;
            QImage picture = decodeJpeg(s.jpeg);
            if (picture.isNull())
              platform::LoadPackPng(
                  self->resources_,
                  s.record.Sex == 'M' ? QStringLiteral("GAcNoM") : QStringLiteral("GAcNoF"),
                  QString(), picture);
            if (!picture.isNull())
              saveBitmap(picture.convertToFormat(QImage::Format_RGB32),
                         folder + "/" + fromCp1251(s.record.Nick) + QStringLiteral(".bmp"));
          }
        },
        Qt::QueuedConnection);
  }).detach();
}

void TForm1::finishTournamentGame(bool closing) {
  // The result went to the table server at the sum-up; the connection is done.
  closeRelay();
  leaveTable();
  const std::string url = account_->addresses().address(online::ServiceRole::Tournament);
  const std::string nick = account_->user.Nick;
  waitPlate_->ShowWaitPlate(true, wordText(Entry::PleaseWait, language()),
                            {table::freeFontFamily(settings_.fontDecor), settings_.scaleDecor},
                            settings_.scaleSerif);
  const auto after = account_->wait<online::Reply<online::TourRating>>(
      [&](online::ServiceClient& c) { return c.ReadTourRating(url, nick); }, this);
  waitPlate_->ShowWaitPlate(false, {}, {}, 0);
  // The game's tournament score change and the tournament rating, as the club counted them.
  const std::int32_t change = after.ok ? after.value.score - tourBefore_.Score : 0;
  const double rating = after.ok ? after.value.rating : tourBefore_.Rating;
  files::HistoryRecord h;
  h.name = trimmed(nick) + "/" + trimmed(tourOpponent_);
  if (h.name.size() > files::kHistoryNameWidth) h.name.resize(files::kHistoryNameWidth);
  h.games = 1;
  h.result = change;
  h.rating = rating;
  h.kind = files::GameKind::Tournament;
  files::HistoryStore history{options_.dataDir / "History", "Vantorn.clb"};
  if (const auto err = history.append({h}, files::nowStamp())) {
    warn(wordText(*err, language()));
    exitCode_ = 1;
  }
  // The club's game counters: a tournament game counts once, from seat 1.
  online::FinishedGame counted;
  counted.mode = online::GameMode::Tournament;
  counted.gameNumber = game_.outcome().gameNumber;
  counted.result = game_.outcome().result;
  counted.seat = tourSeat_;
  sendGameCounters(counted);
  ++finishedGames_;
  const std::int32_t g = game_.outcome().result;
  if (g != 0)
    effects_->PlayEffect(g > 0 ? QStringLiteral("WKoGood") : QStringLiteral("WKoBads"), false,
                         settings_.sound && !options_.fast);
  if (options_.autoplay)
    qInfo("vantorn: tournament game over after %d deals, result %d, score change %d, rating %d",
          static_cast<int>(game_.outcome().deals), g, change, static_cast<int>(rating));
  tour_.reset();
  tourTable_ = tourSeat_ = 0;
  tourStarted_ = false;
  if (closing) {
    screen_ = Screen::Menu;
    return;
  }
  if (options_.games > 0 && finishedGames_ >= options_.games) {
    endRun(exitCode_);
    return;
  }
  showMenu();
  // The lobby opens again (and an unattended player sits again).
  if (options_.tournament == 0) QTimer::singleShot(0, this, &TForm1::showTournament);
}

}  // namespace vantorn::app
