// The world top ten, its entry window, the statistics and the chat against a real
// vantorn-club on loopback, offscreen; and the news and chat signals of the main window.
//
// With VANTORN_SHOT_DIR set, the windows are also saved as pictures there (on the display
// of the environment, for looking at them under Xvfb).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>

#include <sqlite3.h>

#include "app/chat_window.h"
#include "app/main_window.h"
#include "app/menu_screen.h"
#include "app/statistics_window.h"
#include "app/world_entry_window.h"
#include "app/world_top_ten_window.h"
#include "club_fixture.h"
#include "files/file_io.h"
#include "files/player_file.h"
#include "platform/resources.h"
#include "platform/resources_builtin.h"
#include "support/window_shots.h"

namespace vantorn::app {
namespace {

namespace fs = std::filesystem;
using club::testing::ClubFixture;

using test_support::shot;
using test_support::shotDir;
QApplication& app() { return test_support::shotsOrOffscreenApp(); }

// Waits for a condition while the event loop runs (workers report through it).
template <class F>
bool waitFor(F done, int ms = 20000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  return done();
}

// Changes the club's SQLite file behind its back, for what no request of the club writes.
void clubSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_busy_timeout(db, 5000);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

class OnlineWindows : public ClubFixture {
 protected:
  void SetUp() override {
    app();
    ClubFixture::SetUp();
    resources = std::make_unique<platform::Resources>(platform::builtinResourceLibrary(),
                                                      QString(VANTORN_PACK_DIR), QString());
    session = std::make_unique<AccountSession>(addresses, dir.path() / "QexUser.qex");
    data = dir.path() / "game" / "data";
    fs::create_directories(data);
    for (const char* name : {"Vantorn.clb", "Vantorn.net"})
      ASSERT_TRUE(files::writeFileAtomic(data / name, files::PlayerFile::delivered().bytes()));
  }

  OnlineContext context() {
    OnlineContext c;
    c.session = session.get();
    c.settings = &settings;
    c.resources = resources.get();
    c.style.resources = resources.get();
    c.openPassport = [this] {
      ++passportOpened;
      if (passportEdit) passportEdit(settings);
    };
    c.saveSettings = [this] { ++settingsSaved; };
    c.message = [this](const QString& m) { messages.push_back(m); };
    return c;
  }

  online::TopListEntry entry(int gid, const std::string& nick, int score,
                             const std::string& city = "Omsk",
                             const std::string& country = "1-001") {
    online::TopListEntry e;
    e.gid = gid;
    e.nick = nick;
    e.city = city;
    e.country = country;
    e.score = score;
    e.R7 = "M";
    return e;
  }
  void submit(const online::TopListEntry& e) { ASSERT_TRUE(client.SubmitTopList(games(), e).ok); }

  std::unique_ptr<platform::Resources> resources;
  std::unique_ptr<AccountSession> session;
  files::Settings settings;
  fs::path data;
  int passportOpened = 0, settingsSaved = 0;
  std::function<void(files::Settings&)> passportEdit;
  std::vector<QString> messages;
};

std::vector<QString> nicks(const std::vector<ListRow>& rows) {
  std::vector<QString> out;
  for (const ListRow& r : rows) out.push_back(r.nick);
  return out;
}

TEST_F(OnlineWindows, WorldTopTenPagesShowTheClubsRowsCountsAndOwnEntries) {
  // The desktop list: four rows, one of them the passport's.
  submit(entry(5, "Anna", 900, "Paris", "1-015"));
  submit(entry(5, "Boris", 700));
  submit(entry(5, "Incognito", 500, "Moscow"));
  submit(entry(5, "Dora", 300, "Rome", "1-024"));
  submit(entry(105, "Mobi", 420, "Kiev", "Ukraine"));
  submit(entry(105, "Incognito", 100, "Moscow", "Russia"));
  // The account list and the rating: Ivan is logged in.
  registerUser("Ivan");
  online::TQexGame g;
  g.Kon = 12;
  g.Rating = 12.5;
  ASSERT_TRUE(client.WriteGame(account(), "Ivan", "secret1", g));
  submit(entry(305, "Ivan", 640, "Omsk", "Russia"));
  ASSERT_TRUE(session->login("Ivan", "secret1"));
  // The local champions.
  files::PlayerFileStore clb(data / "Vantorn.clb");
  ASSERT_FALSE(clb.storeRecord(files::formatRecord("Local Hero", 0, 30, 5000, ""), true).error);

  TFWorldTopTen w(context(), data, 5);
  EXPECT_FALSE(w.plain());
  EXPECT_EQ(w.page(), 3) << "page 5 is not remembered for the opening";
  const PageView& v = w.view();
  ASSERT_TRUE(v.ok);
  EXPECT_EQ(nicks(v.rows), (std::vector<QString>{"Anna", "Boris", "Incognito", "Dora"}));
  EXPECT_EQ(v.rows[0].flag, "1-015");
  EXPECT_EQ(v.rows[0].city, "Paris");
  EXPECT_EQ(v.rows[3].value, "300");
  ASSERT_TRUE(v.count);
  EXPECT_EQ(*v.count, 4);
  ASSERT_TRUE(v.ownOk);
  ASSERT_FALSE(v.own.empty());
  EXPECT_EQ(v.own[0].place, 3);
  EXPECT_EQ(v.own[0].nick, "Incognito");
  shot(&w, QStringLiteral("world-page3"));

  w.showPage(4);
  EXPECT_EQ(nicks(w.view().rows), (std::vector<QString>{"Mobi", "Incognito"}));
  EXPECT_EQ(w.view().rows[0].city, "Kiev, Ukraine");
  EXPECT_EQ(*w.view().count, 2);
  EXPECT_EQ(w.view().own.at(0).place, 2);
  shot(&w, QStringLiteral("world-page4"));

  w.showPage(2);
  EXPECT_EQ(nicks(w.view().rows), (std::vector<QString>{"Ivan"}));
  EXPECT_EQ(w.view().rows[0].city, "Omsk, Russia");
  EXPECT_EQ(w.view().own.at(0).nick, "Ivan");
  shot(&w, QStringLiteral("world-page2"));

  w.showPage(1);
  ASSERT_TRUE(w.view().ok);
  ASSERT_EQ(w.view().rows.size(), 1u);
  EXPECT_EQ(w.view().rows[0].nick, "Ivan");
  EXPECT_EQ(w.view().rows[0].value, "12,500");
  EXPECT_EQ(w.view().rows[0].flag, "1-001");
  shot(&w, QStringLiteral("world-page1"));

  // The tournament list, in the three orders: three players as the relay records them after
  // its games (written straight into the club's SQLite file; no request writes this table).
  const bool tourRows = !club::testing::testsUsePostgres();
  if (tourRows)
    clubSql(
        dir.path() / "club.db",
        "INSERT INTO tour_players (gid, nick, score, games, rating, country, city) VALUES "
        "(5, 'Ann', 170, 1, 1016, '1-001', 'Omsk'), (5, 'Bob', -170, 1, 984, '1-015', "
        "'Paris'), (5, 'Cid', 200, 3, 1002, '1-024', 'Rome'), (5, 'Dan', 0, 0, 1000, '#', '#')");
  const std::vector<std::pair<char, std::vector<QString>>> orders = {
      {'s', {"Cid", "Ann", "Bob"}}, {'r', {"Ann", "Cid", "Bob"}}, {'k', {"Cid", "Ann", "Bob"}}};
  for (const auto& [order, expected] : orders) {
    w.setTourOrder(order);
    EXPECT_EQ(w.page(), 5);
    ASSERT_TRUE(w.view().ok) << order;
    if (tourRows) {
      EXPECT_EQ(nicks(w.view().rows), expected) << order << ": Dan has no games";
    }
  }
  if (tourRows) {
    EXPECT_EQ(w.view().rows[0].value, "3") << "the games of the first by games";
  }
  shot(&w, QStringLiteral("world-page5"));
  {
    // Opened from the tournament lobby: on the tournament page, by score.
    TFWorldTopTen fromLobby(context(), data, 3, nullptr, true);
    EXPECT_EQ(fromLobby.page(), TFWorldTopTen::kTournamentPage);
    ASSERT_TRUE(fromLobby.view().ok);
    if (tourRows) {
      EXPECT_EQ(nicks(fromLobby.view().rows), (std::vector<QString>{"Cid", "Ann", "Bob"}));
    }
    shot(&fromLobby, QStringLiteral("world-page5-from-lobby"));
  }

  w.showPage(6);
  ASSERT_EQ(w.view().rows.size(), 10u);
  EXPECT_EQ(w.view().rows[0].nick, "Local Hero");
  EXPECT_EQ(w.view().rows[0].value, "5000");
  shot(&w, QStringLiteral("world-page6"));
  w.showPage(7);
  EXPECT_EQ(w.view().rows.size(), 10u) << "the delivered champions";
  EXPECT_NE(w.view().rows[0].nick, "Local Hero");
  shot(&w, QStringLiteral("world-page7"));

  // The passport changes the own entries of the page it redraws.
  w.showPage(3);
  passportEdit = [](files::Settings& s) { s.worldName = "Dora", s.city = "Rome"; };
  w.PassportClick();
  EXPECT_EQ(passportOpened, 1);
  EXPECT_EQ(w.view().own.at(0).place, 4);

  // Without the club: "No Connect" in place of the list and of the own entries, no count.
  club->stop();
  w.showPage(4);
  EXPECT_FALSE(w.view().ok);
  EXPECT_FALSE(w.view().count);
  EXPECT_FALSE(w.view().ownOk);
  shot(&w, QStringLiteral("world-noconnect"));

  // Without the window pack: the plain look with the three lists.
  platform::Resources bare(platform::builtinResourceLibrary(), QString(), QString());
  OnlineContext c = context();
  c.resources = &bare;
  c.style.resources = &bare;
  TFWorldTopTen plain(c, data, 2);
  EXPECT_TRUE(plain.plain());
  EXPECT_EQ(plain.page(), 2);
  EXPECT_EQ(plain.findChildren<QAbstractButton*>(QRegularExpression("^PageButton")).size(), 3);
  // The plain look has no tournament page: the lobby keeps its own top ten then.
  TFWorldTopTen plainFromLobby(c, data, 3, nullptr, true);
  EXPECT_EQ(plainFromLobby.page(), 3);
  shot(&plain, QStringLiteral("world-plain"));
}

TEST_F(OnlineWindows, EntryWindowSendsUnderThePassportAndShowsThePlace) {
  submit(entry(5, "Anna", 900));
  // A Cyrillic nick may send from the freshly opened window...
  settings.worldName = "\xC8\xE2\xE0\xED";  // Иван
  {
    TFWorldEntry w(context(), 950);
    EXPECT_TRUE(w.ButtonSend->isEnabled());
    // ...but not after the passport was edited from it.
    w.PassportClick();
    EXPECT_FALSE(w.ButtonSend->isEnabled());
  }
  settings.worldName = "Petr";
  settings.city = "Omsk";
  settings.region = "1-016";
  settings.sex = 'W';
  TFWorldEntry w(context(), 950);
  ASSERT_TRUE(w.ButtonSend->isEnabled());
  shot(&w, QStringLiteral("entry-before"));
  ASSERT_TRUE(w.Send());
  EXPECT_EQ(w.place(), 1);
  EXPECT_EQ(w.findChild<QLabel*>("LabelPlace")->text(), "1");
  EXPECT_FALSE(w.ButtonSend->isEnabled());
  w.PassportClick();
  EXPECT_FALSE(w.ButtonSend->isEnabled()) << "sent once";
  shot(&w, QStringLiteral("entry-sent"));
  const auto list = client.ReadTopList(games(), 5);
  EXPECT_EQ(list.value[0].Nick, "Petr");
  EXPECT_EQ(list.value[0].Country, "1-016");
  EXPECT_EQ(list.value[0].R07, "W");
  EXPECT_EQ(list.value[0].Score, 950);

  club->stop();
  TFWorldEntry failing(context(), 10);
  EXPECT_FALSE(failing.Send());
  EXPECT_TRUE(failing.ButtonSend->isEnabled()) << "another try stays possible";
  EXPECT_EQ(messages.back(), "Unable to write the result of the game!");
}

TEST_F(OnlineWindows, StatisticsShowTheCountersAndCountOneLike) {
  ASSERT_TRUE(client.SendLaunch(stats(), 1, 1));
  ASSERT_TRUE(client.SendGameStats(stats(), {1, 0, 0, 37}));
  settings.likeSent = false;
  TFStat w(context());
  EXPECT_EQ(w.values[0]->text(), "1");
  EXPECT_EQ(w.values[1]->text(), "1");
  EXPECT_EQ(w.values[2]->text(), "0");
  EXPECT_EQ(w.values[4]->text(), "1");
  EXPECT_EQ(w.values[7]->text(), "37");
  ASSERT_TRUE(w.ButtonLike->isEnabled());
  shot(&w, QStringLiteral("statistics"));

  // The passport nick is still "Incognito": a nick is asked for until it is valid.
  std::vector<QString> answers = {"A", "Liker"};
  w.askNick = [&]() -> std::optional<QString> {
    if (answers.empty()) return std::nullopt;
    QString a = answers.front();
    answers.erase(answers.begin());
    return a;
  };
  ASSERT_TRUE(w.LikeClick());
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(settings.worldName, "Liker");
  EXPECT_TRUE(settings.likeSent);
  EXPECT_EQ(settingsSaved, 1);
  EXPECT_FALSE(w.ButtonLike->isEnabled());
  EXPECT_EQ(w.values[2]->text(), "1");
  EXPECT_EQ(w.values[3]->text(), "Liker");
  const auto s = client.ReadStats(stats(), 5);
  EXPECT_EQ(s.value.Stat3, 1);
  EXPECT_EQ(s.value.Stat4, "Liker");
  shot(&w, QStringLiteral("statistics-liked"));

  // Once liked, the button stays off in the next window; without the club, "No Connect".
  club->stop();
  TFStat again(context());
  EXPECT_FALSE(again.ButtonLike->isEnabled());
  EXPECT_EQ(again.values[0]->text(), "No Connect");
}

TEST_F(OnlineWindows, ChatMessagesTravelWithTheirNumbersBlanksAndTheFifteenSecondPause) {
  settings.worldName = "Writer";
  settings.city = "Omsk";
  const fs::path state = dir.path() / "QexChatQex.ini";
  TFChat w(context(), state, 0);
  ASSERT_TRUE(w.boardOk());
  EXPECT_EQ(w.band(1), nullptr) << "an empty board";
  EXPECT_EQ(files::readFile(state).value_or(""), "1\r\n0\r\n0\r\n") << "created with its defaults";
  ASSERT_TRUE(w.EditMessage->isEnabled());
  w.now = [] { return std::make_pair(std::string("10:20:30"), std::string("13.12.2026")); };
  w.EditMessage->setText("Hello world #$*!");
  ASSERT_TRUE(w.Send());
  const online::TQexRecord* first = w.band(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Score, 1) << "the first message of an empty board";
  EXPECT_EQ(first->R10, "Hello_world____!");
  EXPECT_EQ(online::chatShown(first->R10), "Hello world    !");
  EXPECT_EQ(first->R09, "10_20_30_13.12.2026_Vantorn");
  EXPECT_EQ(first->R08, "5.7f");
  EXPECT_EQ(online::readChatState(*files::readFile(state)).lastSeen, 1);

  // At most one message in 15 seconds: the line and the button come back with the tick.
  EXPECT_FALSE(w.EditMessage->isEnabled());
  EXPECT_TRUE(w.ButtonSend->isHidden());
  EXPECT_TRUE(w.Timer1.isActive());
  EXPECT_EQ(w.Timer1.interval(), 15000);
  w.EditMessage->setText("too soon");
  EXPECT_FALSE(w.Send());
  w.Timer1Timer();
  EXPECT_TRUE(w.EditMessage->isEnabled());
  EXPECT_FALSE(w.ButtonSend->isHidden());
  w.EditMessage->setText("second");
  ASSERT_TRUE(w.Send());
  EXPECT_EQ(w.band(1)->Score, 2);
  shot(&w, QStringLiteral("chat-top"));

  // "Last message at the bottom": the newest goes to band 10, the oldest above it.
  w.CheckBottom->click();
  EXPECT_EQ(w.band(10)->Score, 2);
  EXPECT_EQ(w.band(9)->Score, 1);
  EXPECT_FALSE(w.CheckBottom->isEnabled()) << "until the next tick";
  EXPECT_TRUE(online::readChatState(*files::readFile(state)).lastAtBottom);
  shot(&w, QStringLiteral("chat-bottom"));

  // A chat state file whose first line is no number: every message is new.
  ASSERT_TRUE(files::writeFileAtomic(state, "abc\r\n0\r\n1\r\n"));
  TFChat fresh(context(), state, loadChatState(state).lastSeen);
  EXPECT_TRUE(fresh.CheckOpen->isChecked());
  EXPECT_TRUE(fresh.isNew(*fresh.band(1)));
  EXPECT_TRUE(fresh.isNew(*fresh.band(2)));

  // Without a valid passport nothing can be typed; without the club, no message.
  settings.city = "X";
  TFChat invalid(context(), state, 0);
  EXPECT_FALSE(invalid.EditMessage->isEnabled());
  settings.city = "Omsk";
  club->stop();
  TFChat offline(context(), state, 0);
  EXPECT_FALSE(offline.boardOk());
  shot(&offline, QStringLiteral("chat-noconnect"));
  offline.EditMessage->setText("lost");
  EXPECT_FALSE(offline.Send());
  EXPECT_EQ(messages.back(), "Unable to send a message!");
}

TEST_F(OnlineWindows, WhatOtherPlayersWroteIsShownSafely) {
  // A long word and bytes of every kind, as another program (or a broken one) might leave.
  std::string odd(80, 'W');
  online::TopListEntry e = entry(100, "Other", 1, "Omsk");
  e.R9 = "00_00_00_01.01.2026_X";
  e.R10 = odd;
  submit(e);
  settings.worldName = "Reader";
  TFChat w(context(), dir.path() / "QexChatQex.ini", 0);
  ASSERT_NE(w.band(1), nullptr);
  EXPECT_EQ(w.band(1)->R10, odd);
  w.show();
  const int width = w.width();
  QApplication::processEvents();
  EXPECT_EQ(w.width(), width) << "a long word does not widen the window";
  EXPECT_LE(w.width(), 900);
  shot(&w, QStringLiteral("chat-longword"));
}

// The main window: the news and chat signals from the checks against the club.
class MainSignals : public OnlineWindows {
 protected:
  std::unique_ptr<TForm1> start(const fs::path& d, int size) {
    LaunchOptions options;
    options.dataDir = d;
    options.noIntro = true;
    options.windowSize = size;
    options.club = QString::fromStdString(club->base());
    auto w = std::make_unique<TForm1>(options);
    QString message;
    EXPECT_TRUE(w->startUp(message)) << message.toStdString();
    w->show();
    w->showIntro();
    EXPECT_TRUE(waitFor([&] { return w->onMenu() && !w->checks().busy(); }));
    return w;
  }
  void setNews(int number) {
    clubSql(dir.path() / "club.db",
            "UPDATE server_info SET news_number = " + std::to_string(number) + " WHERE id = 1");
  }
};

TEST_F(MainSignals, AMessageFromOneProgramIsSignalledInAnother) {
  // The board has a message already; a new chat state file counts message 1 as seen.
  online::TopListEntry old = entry(100, "Earlier", 1);
  old.R9 = "09_00_00_13.12.2026_Vantorn";
  old.R10 = "Morning";
  submit(old);
  auto reader = start(data, 1);
  EXPECT_FALSE(reader->checks().chatWaiting);
  auto* signal = reader->findChild<QLabel*>("SignalChat");
  ASSERT_NE(signal, nullptr);
  EXPECT_TRUE(signal->isHidden());

  // Another program writes.
  settings.worldName = "Writer";
  fs::create_directories(dir.path() / "writer");
  TFChat writer(context(), dir.path() / "writer" / "QexChatQex.ini", 0);
  writer.EditMessage->setText("Hi there");
  ASSERT_TRUE(writer.Send());

  int arrived = 0;
  QObject::connect(&reader->checks(), &OnlineChecks::chatChecked,
                   [&](bool, bool a) { arrived += a; });
  reader->checks().checkChat();
  ASSERT_TRUE(waitFor([&] { return arrived == 1; }));
  EXPECT_TRUE(reader->checks().chatWaiting);
  EXPECT_FALSE(signal->isHidden());
  EXPECT_EQ(signal->toolTip(), "Qex Chat!");
  shot(reader.get(), QStringLiteral("menu-signal-small"));

  // The reader's chat window marks the message as new and shows its blanks.
  TFChat shown(context(), reader->checks().chatFile(), reader->checks().chatLastSeen);
  ASSERT_NE(shown.band(1), nullptr);
  EXPECT_TRUE(shown.isNew(*shown.band(1)));
  EXPECT_EQ(online::chatShown(shown.band(1)->R10), "Hi there");
  EXPECT_FALSE(shown.isNew(*shown.band(2))) << "the message seen before";
  shot(&shown, QStringLiteral("chat-new-mark"));
  // Opened, the chat is seen: no further signal for the same message.
  reader->checks().chatOpened();
  EXPECT_EQ(loadChatState(reader->checks().chatFile()).lastSeen, 2);
  reader->checks().checkChat();
  ASSERT_TRUE(waitFor([&] { return !reader->checks().busy(); }));
  EXPECT_FALSE(reader->checks().chatWaiting);
}

TEST_F(MainSignals, NewsAreSignalledWhenTheNumberRisesNotWhenItFalls) {
  if (club::testing::testsUsePostgres()) GTEST_SKIP() << "the news number is set in SQLite";
  setNews(7);
  auto w = start(data, 5);
  EXPECT_TRUE(w->checks().newsWaiting) << "nothing was read yet";
  auto* signal = w->findChild<QLabel*>("SignalNews");
  EXPECT_FALSE(signal->isHidden());
  EXPECT_FALSE(w->findChild<QLabel*>("PanelSignals")->isHidden()) << "the large window's plate";
  shot(w.get(), QStringLiteral("menu-signal-large"));
  w->openNews();
  EXPECT_FALSE(w->checks().newsWaiting);
  EXPECT_TRUE(signal->isHidden());
  EXPECT_EQ(online::readNewsState(*files::readFile(w->checks().newsFile())), 7);

  setNews(5);
  w->checks().checkNews();
  ASSERT_TRUE(waitFor([&] { return !w->checks().busy(); }));
  EXPECT_FALSE(w->checks().newsWaiting) << "a lower number";
  setNews(8);
  w->checks().checkNews();
  ASSERT_TRUE(waitFor([&] { return !w->checks().busy(); }));
  EXPECT_TRUE(w->checks().newsWaiting);
  EXPECT_FALSE(signal->isHidden());
}

TEST_F(MainSignals, TheInformationBoardShowsTheClubsFiguresAndNoConnect) {
  submit(entry(5, "Anna", 900, "Paris", "1-015"));
  submit(entry(105, "Mobi", 420, "Kiev", "Ukraine"));
  registerUser("Ivan");
  submit(entry(305, "Ivan", 640, "Omsk", "Russia"));
  // 3 points won and 1 lost by the humans: the board's IQ face shows 25.
  ASSERT_TRUE(client.SendGameStats(stats(), {1500, 0, 3, 1}));
  auto w = start(data, 5);
  auto* menu = w->findChild<MenuScreen*>();
  ASSERT_NE(menu, nullptr);
  ASSERT_FALSE(menu->ImClock2->isHidden()) << "the board stands in a large window";
  struct Case {
    int face;
    QString hint;
  } cases[] = {
      {1, "Dynamic IQ for Windows (percent)"},
      {2, "Games played with PC"},
      {3, "Best Windows Player: Anna"},
      {4, "Best Android Player: Mobi"},
      {5, "The best player of games from under the account: Ivan"},
      {7, "Club members: "},
  };
  for (const Case& c : cases) {
    menu->DrawInfoBoard(c.face);
    EXPECT_TRUE(waitFor([&] { return menu->ImClock2->toolTip() == c.hint; }, 10000))
        << c.face << ": " << menu->ImClock2->toolTip().toStdString();
    shot(menu->ImClock2, QStringLiteral("board-face%1").arg(c.face));
  }
  club->stop();
  for (const Case& c : cases) {
    menu->DrawInfoBoard(c.face);
    EXPECT_TRUE(waitFor([&] { return menu->ImClock2->toolTip().endsWith("NO CONNECT"); }, 10000))
        << c.face << ": " << menu->ImClock2->toolTip().toStdString();
  }
  shot(menu->ImClock2, QStringLiteral("board-noconnect"));
}

}  // namespace
}  // namespace vantorn::app
