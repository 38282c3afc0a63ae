// The main window's side of the world lists, the statistics and the chat: the launch and
// game counters, the entry of a finished series, and opening the online windows.
#include <QBuffer>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QUrl>

#include "app/chat_window.h"
#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/passport_window.h"
#include "app/statistics_window.h"
#include "app/ui_text.h"
#include "app/world_entry_window.h"
#include "app/world_top_ten_window.h"
#include "files/player_file.h"
#include "online/service_client.h"
#include "platform/resources.h"

namespace vantorn::app {

using words::Entry;

// Packs what every online window needs: the account session, pointers to this window's own
// settings and resources, the language and style, and callbacks that capture this. Settings
// changed by a window therefore land in settings_ and are written by saveSettings. A context must
// not be used after the window is gone.
OnlineContext TForm1::onlineContext() {
  OnlineContext c;
  c.session = account_;
  c.settings = &settings_;
  c.resources = &resources_;
  c.language = language();
  c.style = windowStyle();
  c.openPassport = [this] {
    TFPassport(settings_, language(), resources_, this, windowStyle()).exec();
  };
  c.saveSettings = [this] {
    // saveSettings returns an error entry only on failure, and only then is the player told.
    if (const auto error = files::saveSettings(options_.dataDir / "Vantorn.ini", settings_))
      notice(wordText(*error, language()));
  };
  c.playEffect = [this](const QString& name) {
    effects_->PlayEffect(name, false, settings_.sound);
  };
  c.message = [this](const QString& text) { warn(text); };
  return c;
}

void TForm1::countLaunch() {
  // Counts at most once per window, however often the menu is reached.
  if (launchCounted_) return;
  launchCounted_ = true;
  // An installation marked "idd" is not counted.
  const auto clb = files::PlayerFileStore(options_.dataDir / "Vantorn.clb").load();
  if (clb && clb->installationLabel() == "idd") return;
  // A unique launch is reported as 1 and stays due until a send succeeds. ok=true clears
  // statsReportDue, and a failure keeps it set for the next launch. A launch that was not due
  // leaves the flag untouched.
  const bool unique = settings_.statsReportDue;
  const std::string url = account_->addresses().address(online::ServiceRole::Statistics);
  const bool ok = account_->wait<bool>(
      [&](online::ServiceClient& c) { return c.SendLaunch(url, 1, unique ? 1 : 0); }, this);
  if (options_.autoplay) qInfo("vantorn: launch counted %s", ok ? "yes" : "no");
  if (unique) settings_.statsReportDue = !ok;
  // Saved whatever the outcome; any error from this save is ignored.
  files::saveSettings(options_.dataDir / "Vantorn.ini", settings_);
}

void TForm1::sendGameCounters(const online::FinishedGame& game) {
  // The twelve counters are derived from the finished game and sent to the statistics address; the
  // reply is not used.
  const std::array<std::int32_t, 12> counters = online::gameCounters(game);
  const std::string url = account_->addresses().address(online::ServiceRole::Statistics);
  account_->wait<bool>(
      [&](online::ServiceClient& c) { return c.SendGameStats(url, counters, online::kGameNumber); },
      this);
}

void TForm1::enterWorldTopTen(long long seriesScore) {
  // When attended, the dialog runs modally and the player decides. The unattended path below sends
  // only if the dialog enabled its Send button.
  TFWorldEntry entry(onlineContext(), seriesScore, this);
  if (!options_.autoplay) {
    entry.exec();
    return;
  }
  // Unattended: a player who wants the series recorded presses "Send" at once.
  if (entry.ButtonSend->isEnabled() && entry.Send())
    qInfo("vantorn: world top ten place %lld score %lld", static_cast<long long>(entry.place()),
          seriesScore);
  else
    qWarning("vantorn: world top ten entry not sent");
}

void TForm1::showStatistics() {
  // The statistics icon's click has played the opening sound.
  TFStat(onlineContext(), this).exec();
}

void TForm1::showWorldTopTen() {
  // The sound plays even when the list turns out to be paused.
  effects_->PlayEffect(QStringLiteral("WOpenFo"), false, settings_.sound);
  if (!switches_.topLists) {
    warn(wordText(Entry::WorldTopTenUnavailable, language()));
    return;
  }
  // worldPage_ goes in and is read back after the dialog closes, so the next opening starts on the
  // page last viewed.
  TFWorldTopTen window(onlineContext(), options_.dataDir, worldPage_, this);
  window.exec();
  worldPage_ = window.page();
}

void TForm1::showChat() {
  effects_->PlayEffect(QStringLiteral("WOpenFo"), false, settings_.sound);
  if (!switches_.chat) {
    warn(wordText(Entry::ChatUnavailable, language()));
    return;
  }
  // The chat's modal loop can deliver a chatChecked signal that schedules showChat again; a
  // non-null chatWindow_ stops a second window from opening.
  if (chatWindow_) return;
  // What the player had seen before decides the "new" marks; from now on all is seen.
  const std::int64_t lastSeen = checks_->chatLastSeen;
  checks_->chatOpened();
  placeSignals();
  TFChat window(onlineContext(), checks_->chatFile(), lastSeen, this);
  // Points at a stack object, so it is reset as soon as exec returns, before the window is
  // destroyed.
  chatWindow_ = &window;
  window.exec();
  chatWindow_ = nullptr;
  // Cleared after the window closes, then the signals are placed again so the chat siren is
  // hidden.
  checks_->chatWaiting = false;
  placeSignals();
}

void TForm1::openNews() {
  checks_->newsOpened();
  effects_->PlayEffect(QStringLiteral("WOpenFo"), false, settings_.sound);
  // Autoplay and fast runs skip the browser, but the news is still marked opened.
  if (!options_.autoplay && !options_.fast)
    QDesktopServices::openUrl(
        QUrl(QString::fromStdString(account_->addresses().address(online::ServiceRole::News))));
  placeSignals();
}

namespace {

// A label that runs an action when clicked.
class ClickLabel : public QLabel {
 public:
  ClickLabel(QWidget* parent, std::function<void(QPoint)> click)
      : QLabel(parent), click_(std::move(click)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Only a left-button release fires the action, with the point in the label's own coordinates;
    // an empty action is ignored.
    if (e->button() == Qt::LeftButton && click_) click_(e->position().toPoint());
  }

 private:
  std::function<void(QPoint)> click_;
};

QLabel* sirenLabel(const platform::Resources& res, const QString& name, QWidget* parent,
                   std::function<void(QPoint)> click) {
  auto* l = new ClickLabel(parent, std::move(click));
  // The object name depends only on the pack name: "GSirenaB" gives SignalNews, and any other name
  // gives SignalChat.
  l->setObjectName(name == QStringLiteral("GSirenaB") ? QStringLiteral("SignalNews")
                                                      : QStringLiteral("SignalChat"));
  QByteArray bytes;
  platform::LoadPackGif(res, name, QString(), bytes);
  // The buffer and the movie are children of the label, so they are deleted with it.
  auto* buffer = new QBuffer(l);
  buffer->setData(bytes);
  auto* movie = new QMovie(buffer, QByteArray(), l);
  l->setMovie(movie);
  movie->jumpToFrame(0);
  // An unreadable or empty picture has an empty frame, so the label falls back to 32×32.
  l->resize(movie->frameRect().size().isEmpty() ? QSize(32, 32) : movie->frameRect().size());
  l->setAttribute(Qt::WA_TranslucentBackground);
  l->hide();
  return l;
}

}  // namespace

void TForm1::setUpOnline() {
  checks_ = new OnlineChecks(account_->addresses(), options_.dataDir.parent_path(), this);
  // The one fetch of the directory document: the pause switches, and the links of the
  // download and store icons.
  connect(checks_, &OnlineChecks::directoryRead, this,
          [this](online::OnlineSwitches s, const online::DirectoryNews& links) {
            switches_ = s;
            downloadLink_ = QString::fromStdString(links.downloadLink);
            storeLink_ = QString::fromStdString(links.storeLink);
            if (screen_ == Screen::Menu) ShowIconColumn();
          });
  checks_->readDirectory();
  connect(checks_, &OnlineChecks::newsChecked, this, [this](bool) {
    if (screen_ == Screen::Menu) placeSignals();
  });
  connect(checks_, &OnlineChecks::chatChecked, this, [this](bool, bool arrived) {
    // Only newly arrived messages act; a check that found nothing does nothing.
    if (!arrived) return;
    effects_->PlayEffect(QStringLiteral("WToMenK"), false, settings_.sound);
    if (options_.autoplay)
      qInfo("vantorn: chat message %lld waiting", static_cast<long long>(checks_->chatNewest));
    if (screen_ == Screen::Menu) placeSignals();
    // During a game the chat may open by itself.
    const bool gameRunning = screen_ == Screen::Table;
    if (gameRunning && !chatWindow_ && !options_.autoplay &&
        loadChatState(checks_->chatFile()).openOnNew)
      QTimer::singleShot(0, this, [this] { showChat(); });
  });
  // The board's figures come from a worker; the face is redrawn when they are there.
  menu_->setFetch([this](int face) -> std::optional<BoardAnswer> {
    // A fresh answer for this face is handed out once and cleared. Otherwise a new fetch starts
    // and the copy kept from earlier is returned; it is empty until the first success.
    if (boardReady_ && boardReady_->first == face) {
      const auto answer = boardReady_->second;
      boardReady_.reset();
      return answer;
    }
    checks_->fetchBoard(face, account_->user.Nick);
    // Faces are clamped to 1..7, so for example face 9 shares slot 7.
    return boardKept_[static_cast<std::size_t>(std::clamp(face, 1, 7))];
  });
  connect(checks_, &OnlineChecks::boardFetched, this,
          [this](int face, std::optional<BoardAnswer> answer) {
            // Only successful answers replace the kept copy.
            if (answer) boardKept_[static_cast<std::size_t>(std::clamp(face, 1, 7))] = answer;
            if (screen_ != Screen::Menu || menu_->boardFaceShown() != face) return;
            // An empty answer is also passed on, so the redraw then gets nothing rather than the
            // old copy.
            boardReady_ = std::make_pair(face, answer);
            menu_->DrawInfoBoard(face);
          });
  connect(account_, &AccountSession::changed, this,
          [this] { menu_->setLoggedIn(account_->loggedIn()); });

  // The calendar's 10-second tick drives the checks; while it does not run (no calendar
  // pack, or the menu is not shown), a timer of this window keeps the same tick.
  calendar_->setTickChecks([this] { checkTick(); });
  TimerChecks.setInterval(10000);
  connect(&TimerChecks, &QTimer::timeout, this, [this] {
    // Ticks only while the calendar timer is stopped, so each 10-second period runs the checks
    // once, not twice.
    if (!calendar_->TimerCal.isActive()) checkTick();
  });
  TimerChecks.start();

  SignalNews =
      sirenLabel(resources_, QStringLiteral("GSirenaB"), menu_, [this](QPoint) { openNews(); });
  SignalChat =
      sirenLabel(resources_, QStringLiteral("GSirenaR"), menu_, [this](QPoint) { showChat(); });
  PanelSignals = new ClickLabel(menu_, [this](QPoint at) {
    // The left half opens the news only when news is waiting; the right half always opens the
    // chat. For example, with a width of 150, x<75 is the news half.
    if (at.x() < PanelSignals->width() / 2) {
      if (checks_->newsWaiting) openNews();
    } else {
      showChat();
    }
  });
  PanelSignals->setObjectName(QStringLiteral("PanelSignals"));
  PanelSignals->hide();
}

void TForm1::checkTick() {
  // schedule_ decides which checks are due from the screen and the waiting flags; runChecks only
  // carries them out.
  runChecks(schedule_.tick(screen_ == Screen::Menu, checks_->newsWaiting, checks_->chatWaiting));
}

void TForm1::runChecks(const online::CheckTick& t) {
  if (t.news) checks_->checkNews();
  if (t.chat) checks_->checkChat();
}

void TForm1::placeSignals() {
  // Without the siren labels, setUpOnline has not run yet, and there is nothing to place.
  if (!SignalNews) return;
  const words::Language l = language();
  SignalNews->setToolTip(wordText(Entry::NewsSignal, l));
  SignalChat->setToolTip(wordText(Entry::ChatSignal, l));
  // The plate is used only at a scale of 1.6 or more.
  const bool large = geometry_.s() >= 1.6;
  if (large) {
    // The plate with the news and chat pictures; the sirens stand on their pictures.
    QImage plate;
    platform::LoadPackPng(resources_, QStringLiteral("GPolkaNw"), QString(), plate);
    QImage news, chat;
    platform::LoadPackPng(resources_, QStringLiteral("GNews072"), QString(), news);
    platform::LoadPackPng(resources_, QStringLiteral("GChat072"), QString(), chat);
    // If the plate is missing, a 150×80 image takes its place, and the image is converted to a
    // format QPainter can draw on.
    if (plate.isNull()) plate = QImage(150, 80, QImage::Format_ARGB32_Premultiplied);
    if (plate.format() != QImage::Format_ARGB32_Premultiplied)
      plate = plate.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&plate);
    p.drawImage(3, 4, news);
    // The chat picture is placed 75 px from the right edge; with a 150-wide plate it starts at
    // x=75.
    p.drawImage(plate.width() - 75, 4, chat);
    p.end();
    PanelSignals->setPixmap(QPixmap::fromImage(plate));
    PanelSignals->resize(plate.size());
    // The plate's bottom edge sits 60 px above the bottom of the client area.
    PanelSignals->move(5, geometry_.clientHeight() - plate.height() - 60);
    PanelSignals->setToolTip(wordText(Entry::NewsSignal, l) + QStringLiteral(" / ") +
                             wordText(Entry::ChatSignal, l));
    PanelSignals->show();
    SignalNews->move(PanelSignals->x() + 45, PanelSignals->y() + 2);
    SignalChat->move(PanelSignals->x() + plate.width() - 33, PanelSignals->y() + 2);
  } else {
    PanelSignals->hide();
    // The left column's place of the store icon, which small windows do not show.
    SignalNews->move(5, 217);
    SignalChat->move(5, 217 + SignalNews->height() + 2);
  }
  const std::pair<QLabel*, bool> signals[2] = {{SignalNews, checks_->newsWaiting},
                                               {SignalChat, checks_->chatWaiting}};
  for (const auto& [label, on] : signals) {
    // A siren shows only while its flag is set. Its animation runs only while shown, and it is
    // raised above the plate.
    label->setVisible(on);
    if (on) {
      label->raise();
      label->movie()->start();
    } else {
      label->movie()->stop();
    }
  }
}

}  // namespace vantorn::app
