// The tournament lobby against a real vantorn-club on loopback: the seat buttons as the
// tables stand, taking and leaving a seat, the connection-error watcher, and a club whose
// server is off. With VANTORN_SHOT_DIR set, the lobby is also saved as pictures there.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QThread>

#include "app/account_session.h"
#include "app/tournament_window.h"
#include "club_fixture.h"
#include "controls/cards_button.h"
#include "platform/resources.h"
#include "platform/resources_builtin.h"
#include "support/window_shots.h"

namespace vantorn::app {
namespace {

using club::testing::ClubFixture;

using test_support::shot;
using test_support::shotDir;
// SetUp calls this before anything else, so the one application exists before the lobby window or
// its resources are built.
QApplication& app() { return test_support::shotsOrOffscreenApp(); }

// Builds the lobby with a TourLink whose callbacks only record what the lobby asks for (connects,
// leaves, sounds, messages), so the tests can read them back; `error` is the connection state the
// lobby's watcher polls.
class Lobby : public ClubFixture {
 protected:
  void SetUp() override {
    app();
    ClubFixture::SetUp();
    // A fatal failure or a skip in the club's setup leaves no club to register with, so the rest
    // is not attempted.
    if (HasFatalFailure() || IsSkipped()) return;
    resources = std::make_unique<platform::Resources>(platform::builtinResourceLibrary(), QString(),
                                                      QString());
    registerUser("Me");
    // The profile file lives in the test's own folder; the lobby needs a logged-in session, so a
    // failed login ends the test here.
    session = std::make_unique<AccountSession>(addresses, dir.path() / "QexUser.qex");
    ASSERT_TRUE(session->login("Me", "secret1"));
  }

  std::unique_ptr<TFTour> lobby() {
    TourLink link;
    // No socket is opened: the host, relay port, table and seat the lobby chose are kept for the
    // test to check.
    link.connect = [this](const std::string& host, int port, int table, int seat) {
      connects.push_back({host, port, table, seat});
    };
    link.leave = [this] { ++leaves; };
    // Hands the flag out once and clears it, so a failure the test sets is seen by the lobby
    // exactly once.
    link.takeError = [this] {
      const bool e = error;
      error = false;
      return e;
    };
    link.sound = [this](const QString& s) { sounds.push_back(s); };
    link.message = [this](const QString& m) { messages.push_back(m); };
    WindowStyle style;
    style.resources = resources.get();
    // English is chosen so that the captions and messages compare with the English strings in the
    // tests.
    return std::make_unique<TFTour>(*session, link, words::Language::English, nullptr, style);
  }

  // Takes a seat straight on the club, past the lobby, as another player would; Score 7 is what
  // makes captions read like "Ann : 7".
  void seat(int table, int seat, const std::string& nick) {
    online::TQexClient c;
    c.Nick = nick;
    c.Score = 7;
    c.City = "Omsk";
    c.Country = "Russia";
    c.IP = "127.0.0.1";
    ASSERT_EQ(client.SetSeat(tournament(), table, seat, online::SeatChange::Take, c),
              online::SeatOutcome::Done);
  }

  static QString caption(TFTour& w, int table, int s) { return w.seatButton(table, s)->text(); }
  static bool enabled(TFTour& w, int table, int s) { return w.seatButton(table, s)->isEnabled(); }

  // Waits (running the loop) until `done` holds; false after 20 seconds.
  static bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
      if (t.elapsed() > 20000) return false;
      QApplication::processEvents(QEventLoop::AllEvents, 50);
      QThread::msleep(10);
    }
    return true;
  }

  struct Connect {
    std::string host;
    int port, table, seat;
  };
  std::vector<Connect> connects;
  int leaves = 0;
  bool error = false;
  std::vector<QString> sounds, messages;
  std::unique_ptr<platform::Resources> resources;
  std::unique_ptr<AccountSession> session;
};

TEST_F(Lobby, SeatsAsTheTablesStandTakingAndLeaving) {
  seat(2, 1, "Ann");
  seat(5, 1, "Bob");
  seat(5, 2, "Cid");
  auto w = lobby();
  shot(w.get(), QStringLiteral("tour-lobby"));
  struct Row {
    int table;
    const char* c1;
    bool e1;
    const char* c2;
    bool e2;
  };
  // A table with nobody offers seat 1 and shows seat 2 as "Free" and disabled; once seat 1 is
  // taken, seat 2 is offered; two taken seats are both disabled.
  const Row rows[] = {
      {1, "Take the place of", true, "Free", false},
      {2, "Ann : 7", false, "Take the place of", true},
      {5, "Bob : 7", false, "Cid : 7", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.table);
    EXPECT_EQ(caption(*w, r.table, 1), QString::fromLatin1(r.c1));
    EXPECT_EQ(enabled(*w, r.table, 1), r.e1);
    EXPECT_EQ(caption(*w, r.table, 2), QString::fromLatin1(r.c2));
    EXPECT_EQ(enabled(*w, r.table, 2), r.e2);
  }
  EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("ImServer"))->toolTip(),
            QStringLiteral("Server On"));
  EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("LabelMessage"))->text(),
            QStringLiteral("Welcome to the Vantorn club!"));
  EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Panel1"))->text(), QStringLiteral("Me"));

  // Seat 1 of table 1: the connection to the relay's table port, "Log off", and a lobby that
  // cannot be closed meanwhile.
  w->seatButton(1, 1)->click();
  // The relay port is relayBase plus the table number: table 1 gives relayBase + 1, table 2 gives
  // relayBase + 2.
  ASSERT_EQ(connects.size(), 1u);
  EXPECT_EQ(connects[0].host, "127.0.0.1");
  EXPECT_EQ(connects[0].port, club->relayBase() + 1);
  EXPECT_EQ(connects[0].seat, 1);
  EXPECT_EQ(caption(*w, 1, 1), QStringLiteral("Log off"));
  EXPECT_TRUE(enabled(*w, 1, 1));
  EXPECT_FALSE(enabled(*w, 2, 2)) << "one seat at a time";
  EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("ButtonClose"))->isEnabled());
  EXPECT_EQ(client.ReadSeat(tournament(), 1, 1).value.Nick, "Me");
  shot(w.get(), QStringLiteral("tour-lobby-seated"));
  // While seated the lobby refuses to close, so reject() leaves the own seat held.
  w->reject();
  EXPECT_TRUE(w->ownSeat().seated());

  w->seatButton(1, 1)->click();  // "Log off"
  EXPECT_EQ(leaves, 1);
  // "X" is the nick the club reports for an empty seat.
  EXPECT_EQ(client.ReadSeat(tournament(), 1, 1).value.Nick, "X");
  EXPECT_FALSE(w->ownSeat().seated());

  // A seat taken by somebody else since the last refresh is refused with a sound.
  seat(3, 1, "Eve");
  // The lobby has not refreshed since Eve sat, so the button still looks free; the click must find
  // out from the club.
  ASSERT_TRUE(enabled(*w, 3, 1));
  w->seatButton(3, 1)->click();
  EXPECT_EQ(sounds, std::vector<QString>{QStringLiteral("WWrongs")});
  EXPECT_FALSE(w->ownSeat().seated());
  EXPECT_EQ(caption(*w, 3, 1), QStringLiteral("Eve : 7"));

  // Seat 2 where somebody waits; then the connection fails: the lobby frees the seat.
  w->seatButton(2, 2)->click();
  ASSERT_EQ(connects.size(), 2u);
  EXPECT_EQ(connects[1].seat, 2);
  EXPECT_EQ(connects[1].port, club->relayBase() + 2);
  // The next takeError returns true; waitFor keeps the loop running until the watcher notices and
  // gives the seat back.
  error = true;
  ASSERT_TRUE(waitFor([&] { return !w->ownSeat().seated(); }));
  EXPECT_EQ(messages.back(), QStringLiteral("Server connection error!"));
  EXPECT_EQ(client.ReadSeat(tournament(), 2, 2).value.Nick, "X");
  EXPECT_EQ(client.ReadSeat(tournament(), 2, 2).value.Sex, 'M');
  EXPECT_TRUE(enabled(*w, 1, 1));
}

TEST_F(Lobby, AServerThatIsOffShowsServerOffEverywhere) {
  // The state is written straight into the SQLite file, which a Postgres-backed club does not
  // read.
  if (club::testing::testsUsePostgres()) GTEST_SKIP() << "the state is set in the SQLite file";
  seat(4, 1, "Ann");
  // The operator switches the tournament off (in the database, with the club stopped).
  club.reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "club.db").string().c_str(), &db), SQLITE_OK);
  // The message is stored with underscores, and the lobby shows them as blanks.
  EXPECT_EQ(sqlite3_exec(db,
                         "UPDATE server_info SET state = 'N', message = "
                         "'Closed_for_the_night,_back_at_nine_in_the_morning' WHERE id = 1",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  start({});
  session = std::make_unique<AccountSession>(addresses, dir.path() / "QexUser.qex");
  ASSERT_TRUE(session->login("Me", "secret1"));

  auto w = lobby();
  shot(w.get(), QStringLiteral("tour-lobby-off"));
  // All ten tables, both seats each, must read "Server Off" and refuse clicks.
  for (int t = 1; t <= 10; ++t)
    for (int s = 1; s <= 2; ++s) {
      EXPECT_EQ(caption(*w, t, s), QStringLiteral("Server Off"));
      EXPECT_FALSE(enabled(*w, t, s));
    }
  EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("ImServer"))->toolTip(),
            QStringLiteral("Server Off"));
  EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("LabelMessage"))->text(),
            QStringLiteral("Closed for the night, back at nine in the morning"));
  // With no seat taken, the lobby can still be closed.
  EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("ButtonClose"))->isEnabled());
}

}  // namespace
}  // namespace vantorn::app
