// The club account as the program holds it for the whole run: the account state with its
// lamp, the logged-in TQexUser, its game statistics, the account top ten with the
// president's card, the club size, the two pictures, and the profile file that remembers
// the login. The main window owns one session and hands it to every window that needs the
// account (the account window, rated play, and the rankings, chat and tournament windows).
//
// Requests never run on the user-interface thread: `wait` runs a job on a worker thread with
// its own connection and returns its result to the handler that asked, while the window
// keeps painting (a local event loop, with the user's input held back until the answer is
// there, so the handler's steps keep their order). A wait that lasts says so on a small
// plate over the window.
#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "online/account_flows.h"
#include "online/account_rules.h"
#include "online/service_addresses.h"
#include "online/service_client.h"

class QLabel;
class QWidget;

namespace vantorn::app {

class AccountSession : public QObject {
  Q_OBJECT
 public:
  // `profileFile` is the shared login file in the folder above the data folder.
  AccountSession(online::ServiceAddresses addresses, std::filesystem::path profileFile,
                 QObject* parent = nullptr);
  ~AccountSession() override;

  const online::ServiceAddresses& addresses() const { return addresses_; }
  std::string accountUrl() const { return addresses_.address(online::ServiceRole::Account); }
  std::string gamesUrl() const { return addresses_.address(online::ServiceRole::Games); }
  const std::filesystem::path& profileFile() const { return profileFile_; }

  // Runs `job` on a worker thread and returns its result; the caller's window keeps
  // painting. `plateOver` is the window that says "Please, wait..." when the wait lasts.
  template <class R>
  R wait(std::function<R(online::ServiceClient&)> job, QWidget* plateOver = nullptr);

  // --- State ----------------------------------------------------------------------------
  online::AccountState state() const { return state_; }
  bool loggedIn() const { return state_ != online::AccountState::NotLoggedIn; }
  // Changes the state; `changed` follows when the state differs.
  void setState(online::AccountState s);
  // The lamp picture of a state ("LampR24", "LampY24", "LampG24") and its star.
  static QString lampName(online::AccountState s);
  static QString starName(online::AccountState s);

  // --- Account data (read by the account window and the online windows) ----------------
  online::TQexUser user;
  online::TQexGame game;  // the account's statistics of this game (Place included)
  bool gameOk = false;    // the last read of the statistics succeeded
  long long clubSize = 0;
  bool clubSizeOk = false;
  std::array<online::TQexTop10, 10> top10{};
  bool top10Ok = false;
  online::TInfo14 presidentInfo;
  QImage ownPicture, presidentPicture;  // picture slots 1 and 2
  bool profileSaved = false;
  bool ratedGameRunning = false;
  bool playRatingEnabled = false;  // the account window's "Play global rating" box may be used
  QString waitText = QStringLiteral("Please, wait...");  // the plate's text, in the language
  // A club that takes the connection and never answers would hold a handler for ever; a
  // request gives up after this long and fails like any other.
  int requestLimitMs = 20000;
  // Runs on the user-interface thread when a charge could not be written ("WWrongs").
  std::function<void()> onWriteFailed;

  // --- Operations (each blocks its caller, never the painting) ---------------------------
  // From the profile file (or from nick and password given on the command line): silent,
  // and it holds nothing back: the menu goes on while it runs. `then` runs when it is over
  // (on the user-interface thread).
  void startUpLogin(const std::optional<online::Profile>& given = std::nullopt,
                    std::function<void()> then = {});
  // The login button; false when the club refused it ("Login failed!").
  bool login(const std::string& nick, const std::string& password, QWidget* over = nullptr);
  void logout();
  online::RegisterOutcome registerAccount(const online::TQexUser& form, QWidget* over = nullptr);
  // What the account window reads when it opens.
  void readOnOpen(QWidget* over = nullptr);
  void readResults(QWidget* over = nullptr);
  void readTop10(QWidget* over = nullptr);
  void readPresident(QWidget* over = nullptr);
  bool readQexs(QWidget* over = nullptr);
  bool saveProfile();
  bool deleteProfile();

 Q_SIGNALS:
  // The state or the nick changed: the lamp and the player panel are redrawn.
  void changed();

 private:
  bool runWorker(std::function<void(online::ServiceClient&)> job, QWidget* plateOver);
  void readAfterLogin(QWidget* over);

  // The reads that several handlers share, each made on the worker's connection and then
  // taken into the session on the user-interface thread.
  struct GameRead {
    online::Reply<online::TQexGame> game;
    online::Reply<int64_t> place;
  };
  // The account's statistics and, when they came, the place of its rating.
  static GameRead readGame(online::ServiceClient& c, const std::string& url,
                           const online::TQexUser& u);
  void takeGame(const GameRead& r);
  struct CardRead {
    bool asked = false;  // false: there was no president to read
    online::TInfo14 info;
    std::optional<std::string> picture;
  };
  // The president's card, then his picture (nothing for an empty nick).
  CardRead readPresidentCard(online::ServiceClient& c, const std::string& url,
                             const std::string& president) const;
  void takePresident(const CardRead& r);

  online::ServiceAddresses addresses_;
  std::filesystem::path profileFile_;
  online::AccountState state_ = online::AccountState::NotLoggedIn;
};

template <class R>
R AccountSession::wait(std::function<R(online::ServiceClient&)> job, QWidget* plateOver) {
  std::optional<R> result;
  runWorker([&](online::ServiceClient& c) { result.emplace(job(c)); }, plateOver);
  return std::move(*result);
}

// Decodes JPEG bytes; a null picture for anything else.
QImage decodeJpeg(const std::optional<std::string>& bytes);

}  // namespace vantorn::app
