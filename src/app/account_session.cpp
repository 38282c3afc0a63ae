/*
 * Keeps the club account for the run and carries out every blocking request of the account
 * windows. Most operations copy what they need and pass one job to wait. Through runWorker, that
 * job runs on a new thread with its own CurlTransport and ServiceClient, while a local event loop
 * keeps the window painting and InputHold swallows input. The job gathers its replies into a local
 * struct, which is taken into the public fields on the user-interface thread only after the wait
 * returns, mostly through takeGame and takePresident. startUpLogin instead uses a detached thread
 * and posts its answer back.
 */
#include "app/account_session.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <fstream>
#include <sstream>
#include <thread>

#include "files/file_io.h"
#include "online/curl_transport.h"
#include "online/text_cipher.h"

namespace vantorn::app {

using online::AccountState;
using online::ServiceClient;

namespace {

// A wait shorter than this shows no plate.
constexpr int kPlateDelayMs = 300;

// Holds back the user's input (and the closing of windows) while a handler waits for its
// answer, so that the handler's steps keep their order; painting, timers and sockets go on.
class InputHold : public QObject {
 public:
  // Filtering on the application sees the events of every object. The destructor removes the
  // filter, so input returns as soon as the holder leaves runWorker's scope.
  InputHold() { qApp->installEventFilter(this); }
  ~InputHold() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::Shortcut:
      // Returning true swallows the event, so clicks, keys and shortcuts made during the wait are
      // dropped, not queued.
      case QEvent::ShortcutOverride: return true;
      case QEvent::Close:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
          // Ignoring the event refuses the close, and returning true keeps it from the window.
          // Close events of child widgets pass through.
          e->ignore();
          return true;
        }
        return false;
      default: return false;
    }
  }
};

std::optional<std::string> readWhole(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  // A profile is three short lines; anything larger is not one.
  if (s.str().size() > 4096) return std::string();
  return s.str();
}

}  // namespace

QImage decodeJpeg(const std::optional<std::string>& bytes) {
  // Missing bytes and bytes failing looksLikeJpeg give a null image without decoding, and a failed
  // decode also yields a null image.
  if (!bytes || !online::looksLikeJpeg(*bytes)) return {};
  return QImage::fromData(reinterpret_cast<const uchar*>(bytes->data()),
                          static_cast<int>(bytes->size()), "JPEG");
}

AccountSession::AccountSession(online::ServiceAddresses addresses,
                               std::filesystem::path profileFile, QObject* parent)
    : QObject(parent), addresses_(std::move(addresses)), profileFile_(std::move(profileFile)) {}

AccountSession::~AccountSession() = default;

bool AccountSession::runWorker(std::function<void(ServiceClient&)> job, QWidget* plateOver) {
  QEventLoop loop;
  InputHold hold;
  const int limit = requestLimitMs;
  // The worker takes job and loop by reference. This holds only because join below waits for it
  // before either is destroyed.
  std::thread worker([&job, &loop, limit] {
    online::CurlTransport transport;
    transport.setReadTimeout(limit);
    ServiceClient client(transport);
    job(client);
    // The call is queued, so quit runs on the loop's thread. If the job ends before exec starts,
    // the call waits in the queue and still ends the loop.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  // Without a given widget the plate goes over the active window. The QPointer turns null if that
  // window is destroyed during the wait.
  QPointer<QWidget> over = plateOver ? plateOver->window() : QApplication::activeWindow();
  QPointer<QLabel> plate;
  QTimer later;
  later.setSingleShot(true);
  // The timer fires only inside loop.exec. A job that ends within kPlateDelayMs quits the loop
  // first, and the timer dies unfired.
  connect(&later, &QTimer::timeout, this, [&] {
    if (!over) return;
    plate = new QLabel(waitText, over);
    plate->setObjectName(QStringLiteral("WaitPlate"));
    plate->setAlignment(Qt::AlignCenter);
    plate->setStyleSheet(
        QStringLiteral("QLabel { background: #fff8dc; color: #c00000; border: 2px solid #800000;"
                       " border-radius: 6px; font-size: 20px; font-weight: bold; }"));
    plate->resize(280, 60);
    // The plate is centred: in a 640 by 520 window, the 280 by 60 plate sits at 180, 230.
    plate->move((over->width() - plate->width()) / 2, (over->height() - plate->height()) / 2);
    plate->show();
    plate->raise();
  });
  later.start(kPlateDelayMs);
  loop.exec();
  worker.join();
  if (plate) delete plate;
  return true;
}

void AccountSession::setState(AccountState s) {
  // Any other value collapses to NotLoggedIn, so state_ only ever holds these three.
  if (s != AccountState::LoggedIn && s != AccountState::RatedPlay) s = AccountState::NotLoggedIn;
  if (s == state_) return;
  state_ = s;
  Q_EMIT changed();
}

QString AccountSession::lampName(AccountState s) {
  switch (s) {
    case AccountState::LoggedIn: return QStringLiteral("LampY24");
    case AccountState::RatedPlay: return QStringLiteral("LampG24");
    default: return QStringLiteral("LampR24");
  }
}

QString AccountSession::starName(AccountState s) {
  switch (s) {
    case AccountState::LoggedIn: return QStringLiteral("StarY0");
    case AccountState::RatedPlay: return QStringLiteral("StarG0");
    default: return QStringLiteral("StarR0");
  }
}

void AccountSession::startUpLogin(const std::optional<online::Profile>& given,
                                  std::function<void()> then) {
  setState(AccountState::NotLoggedIn);
  profileSaved = false;
  std::optional<online::Profile> profile = given;
  if (const auto bytes = readWhole(profileFile_)) {
    const auto stored = online::readProfile(*bytes);
    // profileSaved follows the file even when a profile given on the command line is used instead,
    // and a given profile wins over the stored one.
    if (stored) profileSaved = true;
    if (!profile) profile = stored;
  }
  if (!profile) {
    if (then) then();
    return;
  }
  // The answer comes back to the user-interface thread; a login made meanwhile by hand wins.
  QPointer<AccountSession> self(this);
  // The thread is detached, so it captures only copies and a guarded pointer.
  std::thread([self, url = accountUrl(), p = *profile, limit = requestLimitMs, then] {
    online::CurlTransport transport;
    transport.setReadTimeout(limit);
    ServiceClient client(transport);
    const online::Reply<online::TQexUser> read = client.ReadUser(url, p.nick, p.password);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    // The answer is posted to the application object, whose thread is the user-interface thread.
    // The QPointer check drops it if the session was destroyed meanwhile.
    QMetaObject::invokeMethod(
        app,
        [self, read, then] {
          if (!self) return;
          if (read.ok && self->state_ == AccountState::NotLoggedIn) {
            self->user = read.value;
            self->user.PwC = online::encipher(self->user.Pw, online::kAccountKey);
            self->setState(AccountState::LoggedIn);
            Q_EMIT self->changed();
          }
          if (then) then();
        },
        Qt::QueuedConnection);
  }).detach();
}

bool AccountSession::login(const std::string& nick, const std::string& password, QWidget* over) {
  const std::string url = accountUrl();
  const auto read = wait<online::Reply<online::TQexUser>>(
      [&](ServiceClient& c) { return c.ReadUser(url, nick, password); }, over);
  // A refused login leaves the state and user untouched but marks both statistics reads as failed.
  if (!read.ok) {
    gameOk = false;
    clubSizeOk = false;
    return false;
  }
  user = read.value;
  user.PwC = online::encipher(user.Pw, online::kAccountKey);
  setState(AccountState::LoggedIn);
  // setState emits nothing when the state was already LoggedIn, so this emit still makes the panel
  // show the new nick.
  Q_EMIT changed();
  readAfterLogin(over);
  return true;
}

AccountSession::GameRead AccountSession::readGame(ServiceClient& c, const std::string& url,
                                                  const online::TQexUser& u) {
  GameRead r;
  r.game = c.ReadGame(url, u.Nick, u.Pw);
  if (r.game.ok) r.place = c.ReadRatingPlace(url, r.game.value.Rating);
  return r;
}

void AccountSession::takeGame(const GameRead& r) {
  gameOk = r.game.ok;
  // A failed read keeps the previous statistics, and only gameOk shows the failure.
  if (!r.game.ok) return;
  game = r.game.value;
  if (r.place.ok) game.Place = static_cast<int32_t>(r.place.value);
}

AccountSession::CardRead AccountSession::readPresidentCard(ServiceClient& c, const std::string& url,
                                                           const std::string& president) const {
  CardRead r;
  // An empty nick makes no requests and leaves asked false, so takePresident keeps the card it
  // already has.
  if (president.empty()) return r;
  r.asked = true;
  r.info = c.ReadInfo(url, president);
  r.picture = c.FetchPicture(addresses_, president);
  return r;
}

void AccountSession::takePresident(const CardRead& r) {
  if (!r.asked) return;
  presidentInfo = r.info;
  presidentPicture = decodeJpeg(r.picture);
}

void AccountSession::readAfterLogin(QWidget* over) {
  const std::string url = accountUrl();
  // Copies are taken before the wait so the job on the worker reads only local data. The president
  // is the first of the top ten as last read.
  const online::TQexUser u = user;
  const std::string president = top10[0].Nick;
  struct Read {
    GameRead game;
    online::Reply<int64_t> size;
    std::optional<std::string> picture;
    online::TInfo14 info;
    CardRead president;
  };
  const Read r = wait<Read>(
      [&](ServiceClient& c) {
        Read x;
        x.game = readGame(c, url, u);
        x.size = c.ReadClubSize(url);
        x.picture = c.FetchPicture(addresses_, u.Nick);
        x.info = c.ReadInfo(url, u.Nick);
        x.president = readPresidentCard(c, url, president);
        return x;
      },
      over);
  takeGame(r.game);
  clubSizeOk = r.size.ok;
  if (r.size.ok) clubSize = r.size.value;
  ownPicture = decodeJpeg(r.picture);
  user.Info = r.info;
  takePresident(r.president);
}

void AccountSession::logout() {
  user.R04 = user.R05 = user.R06 = 0;
  ownPicture = QImage();
  setState(AccountState::NotLoggedIn);
  Q_EMIT changed();
}

online::RegisterOutcome AccountSession::registerAccount(const online::TQexUser& form,
                                                        QWidget* over) {
  online::TQexUser u = form;
  u.DateR = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
  u.R01 = u.R02 = u.R03 = "xxx";
  u.R04 = u.R05 = u.R06 = 0;
  const std::string url = accountUrl();
  struct Reg {
    online::RegisterOutcome outcome = online::RegisterOutcome::Failed;
    online::Reply<int64_t> size;
    online::Reply<online::TQexUser> read;
    GameRead game;
    online::TInfo14 info;
  };
  const Reg r = wait<Reg>(
      [&](ServiceClient& c) {
        Reg x;
        x.outcome = c.RegisterUser(url, u);
        if (x.outcome != online::RegisterOutcome::Created) return x;
        x.size = c.ReadClubSize(url);
        x.read = c.ReadUser(url, u.Nick, u.Pw);
        x.game = readGame(c, url, u);
        x.info = c.ReadInfo(url, u.Nick);
        return x;
      },
      over);
  if (r.outcome != online::RegisterOutcome::Created) {
    setState(AccountState::NotLoggedIn);
    user.DateR = "00.00.0000";
    return r.outcome;
  }
  // If reading the new account back failed, the form as sent becomes the user.
  user = r.read.ok ? r.read.value : u;
  user.PwC = online::encipher(user.Pw, online::kAccountKey);
  // RatedPlay is kept only when rated play is enabled and was already the state; otherwise the new
  // account is LoggedIn.
  setState(playRatingEnabled && state_ == AccountState::RatedPlay ? AccountState::RatedPlay
                                                                  : AccountState::LoggedIn);
  clubSizeOk = r.size.ok;
  if (r.size.ok) clubSize = r.size.value;
  takeGame(r.game);
  user.Info = r.info;
  ownPicture = QImage();
  Q_EMIT changed();
  return r.outcome;
}

void AccountSession::readOnOpen(QWidget* over) {
  const std::string url = accountUrl();
  const bool in = loggedIn();
  const online::TQexUser u = user;
  struct Read {
    online::Reply<std::array<online::TQexTop10, 10>> top;
    GameRead game;
    online::Reply<int64_t> size;
    std::optional<std::string> picture;
    online::TInfo14 info;
    CardRead president;
  };
  const Read r = wait<Read>(
      [&](ServiceClient& c) {
        Read x;
        x.top = c.ReadRatingTop10(url);
        if (in) x.game = readGame(c, url, u);
        x.size = c.ReadClubSize(url);
        if (in) {
          x.picture = c.FetchPicture(addresses_, u.Nick);
          x.info = c.ReadInfo(url, u.Nick);
        }
        // The president comes from the top ten read in this same job, not the session's older
        // copy. A failed top-ten read gives an empty nick.
        x.president = readPresidentCard(c, url, x.top.ok ? x.top.value[0].Nick : std::string());
        return x;
      },
      over);
  top10Ok = r.top.ok;
  if (r.top.ok) top10 = r.top.value;
  if (in) {
    takeGame(r.game);
    ownPicture = decodeJpeg(r.picture);
    user.Info = r.info;
  }
  clubSizeOk = r.size.ok;
  if (r.size.ok) clubSize = r.size.value;
  // Without a president the card and the picture are cleared.
  presidentInfo = r.president.info;
  presidentPicture = decodeJpeg(r.president.picture);
}

void AccountSession::readResults(QWidget* over) {
  const std::string url = accountUrl();
  const online::TQexUser u = user;
  takeGame(wait<GameRead>([&](ServiceClient& c) { return readGame(c, url, u); }, over));
}

void AccountSession::readTop10(QWidget* over) {
  const std::string url = accountUrl();
  const auto r = wait<online::Reply<std::array<online::TQexTop10, 10>>>(
      [&](ServiceClient& c) { return c.ReadRatingTop10(url); }, over);
  top10Ok = r.ok;
  if (r.ok) top10 = r.value;
}

void AccountSession::readPresident(QWidget* over) {
  const std::string url = accountUrl();
  const std::string president = top10[0].Nick;
  if (president.empty()) return;
  takePresident(
      wait<CardRead>([&](ServiceClient& c) { return readPresidentCard(c, url, president); }, over));
}

bool AccountSession::readQexs(QWidget* over) {
  if (!loggedIn()) return false;
  const std::string url = accountUrl();
  const std::string nick = user.Nick;
  const auto r =
      wait<online::Reply<int64_t>>([&](ServiceClient& c) { return c.ReadQexs(url, nick); }, over);
  if (r.ok) user.R04 = static_cast<int32_t>(r.value);
  return r.ok;
}

bool AccountSession::saveProfile() {
  if (!loggedIn()) return false;
  if (!files::writeFileAtomic(profileFile_, online::writeProfile(user.Nick, user.Pw))) return false;
  profileSaved = true;
  return true;
}

bool AccountSession::deleteProfile() {
  std::error_code ec;
  // With an error_code, remove does not throw. An already absent file is no error, so deleting a
  // missing profile succeeds.
  std::filesystem::remove(profileFile_, ec);
  if (ec) return false;
  profileSaved = false;
  return true;
}

}  // namespace vantorn::app
