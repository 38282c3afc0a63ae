// The account window, the contact-card editor and the passport against a real vantorn-club
// on loopback: registration, login and logout, the profile file, Qexs transfers, the photo
// check, the validation lamps, and waits that keep the window running.
//
// With VANTORN_SHOT_DIR set, the windows are also saved as pictures there (on the display
// of the environment, for looking at them under Xvfb).
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

#include <fstream>
#include <sstream>

#include "app/account_window.h"
#include "app/balloon.h"
#include "app/main_window.h"
#include "app/passport_window.h"
#include "app/small_windows.h"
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
using club::testing::FtpServer;
using online::AccountState;

using test_support::shot;
using test_support::shotDir;
QApplication& app() { return test_support::shotsOrOffscreenApp(); }

// The whole screen with a balloon on it (a balloon is a window of its own), once it is open.
void balloonShot(TBalloon* balloon, const QString& name) {
  // Without a shot folder the function returns at once, so it neither waits for the balloon nor
  // grabs anything.
  if (shotDir().isEmpty()) return;
  // It waits at most five seconds for the balloon to finish opening, then grabs the screen whether
  // the balloon is fully open or not.
  QElapsedTimer waited;
  waited.start();
  while (!balloon->isOpen() && waited.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  // grabWindow(0) takes the whole primary screen because the balloon is a top-level window of its
  // own, so a picture of the window under it would not show it.
  QApplication::primaryScreen()->grabWindow(0).save(shotDir() + "/" + name + ".png");
}

// Encodes a one-colour image of the given size in the given Qt format. With "PNG" the bytes are
// PNG even when the tests later write them under a .jpg name, so only the content tells the files
// apart.
std::string jpeg(int width, int height, const char* format = "JPEG") {
  QImage img(width, height, QImage::Format_RGB32);
  img.fill(QColor(40, 90, 160));
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, format);
  return bytes.toStdString();
}

// Builds on ClubFixture, which supplies the club on loopback, its addresses, the temporary dir, a
// client and registerUser. It adds the built-in resources and an AccountSession whose profile file
// is QexUser.qex in that dir.
class AccountWindow : public ClubFixture {
 protected:
  void SetUp() override {
    // The QApplication is created before ClubFixture::SetUp, so it already exists when anything
    // later is built.
    app();
    ClubFixture::SetUp();
    resources = std::make_unique<platform::Resources>(platform::builtinResourceLibrary(), QString(),
                                                      QString());
    // This profile path is the file that ButtonSave writes and ButtonDelete removes in the first
    // test.
    session = std::make_unique<AccountSession>(addresses, dir.path() / "QexUser.qex");
  }

  // Every window the tests build is made quiet, and what it would have told the user is read back
  // afterwards with lastMessage().
  std::unique_ptr<TFAcc1> window() {
    auto w = std::make_unique<TFAcc1>(*session, words::Language::English, *resources);
    w->setQuiet(true);
    return w;
  }
  template <class T>
  static T* find(QWidget* w, const char* name) {
    return w->findChild<T*>(QString::fromLatin1(name));
  }
  // Sets all four registration fields on every call, so one call replaces every earlier value,
  // empty strings included.
  static void fill(TFAcc1* w, const QString& nick, const QString& pw, const QString& city,
                   const QString& mail) {
    find<QLineEdit>(w, "EditNick")->setText(nick);
    find<QLineEdit>(w, "EditPw")->setText(pw);
    find<QLineEdit>(w, "EditCity")->setText(city);
    find<QLineEdit>(w, "EditEMail")->setText(mail);
  }

  std::unique_ptr<platform::Resources> resources;
  std::unique_ptr<AccountSession> session;
};

TEST_F(AccountWindow, RegistrationLoginLogoutAndTheProfileFile) {
  auto w = window();
  // The six tabs are pictured here while logged out and again after login; the pages are expected
  // to have at least six tabs.
  for (int tab = 0; tab < 6; ++tab) {
    w->pages()->setCurrentIndex(tab);
    shot(w.get(), QStringLiteral("acc1-out-%1").arg(tab));
  }
  auto* create = find<QPushButton>(w.get(), "ButtonCreate");
  // Each of the next three refusals changes exactly one field from the valid set used last, so a
  // disabled button can be due only to that field.
  fill(w.get(), "I", "secret1", "Omsk", "a@b.ru");
  EXPECT_FALSE(create->isEnabled()) << "a nick of one character";
  fill(w.get(), "Ivan", "sec", "Omsk", "a@b.ru");
  EXPECT_FALSE(create->isEnabled()) << "a password of three characters";
  fill(w.get(), "Ivan", "secret1", "Omsk", "a@");
  EXPECT_FALSE(create->isEnabled()) << "an e-mail a@";
  fill(w.get(), "Ivan", "secret1", "Omsk", "a@b.ru");
  ASSERT_TRUE(create->isEnabled());
  // A successful registration logs the session in and turns Create off, so the same window cannot
  // register a second time.
  w->ButtonCreateClick();
  EXPECT_EQ(w->lastMessage(), "Your account has been successfully created!");
  EXPECT_EQ(session->state(), AccountState::LoggedIn);
  EXPECT_EQ(session->user.Country1, "Russia");
  EXPECT_EQ(session->user.Country2, "1-001");
  EXPECT_EQ(find<QLabel>(w.get(), "LabelClub")->text(), "Club members: 1");
  EXPECT_FALSE(create->isEnabled());

  // The same nick again, from a second program.
  AccountSession other(addresses, dir.path() / "other.qex");
  // A second session with its own profile file stands for a second program on the same club. The
  // nick is refused even with a different password, and that session stays logged out.
  TFAcc1 second(other, words::Language::English, *resources);
  second.setQuiet(true);
  fill(&second, "Ivan", "secret2", "Omsk", "");
  second.ButtonCreateClick();
  EXPECT_EQ(second.lastMessage(), "The club already has a player with the same Nick!");
  EXPECT_EQ(other.state(), AccountState::NotLoggedIn);

  // "Save" writes the profile file with the password enciphered; "Delete" removes it.
  auto* save = find<QPushButton>(w.get(), "ButtonSave");
  // Save is on while there is something to write and turns off once the file is written.
  ASSERT_TRUE(save->isEnabled());
  w->ButtonSaveClick();
  EXPECT_FALSE(save->isEnabled());
  const auto bytes = files::readFile(dir.path() / "QexUser.qex");
  ASSERT_TRUE(bytes);
  // The plain password must not appear anywhere in the file's bytes, yet readProfile recovers it,
  // so the file keeps it in a form readProfile can reverse.
  EXPECT_EQ(bytes->find("secret1"), std::string::npos);
  const auto profile = online::readProfile(*bytes);
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->password, "secret1");
  w->ButtonDeleteClick();
  EXPECT_FALSE(fs::exists(dir.path() / "QexUser.qex"));

  // The balance shows after a refresh, and a logout clears it.
  ASSERT_TRUE(client.AddQexs(account(), "Ivan", 40));
  session->readQexs();
  w->refresh();
  EXPECT_EQ(find<QLabel>(w.get(), "LabelBalance")->text(), "40 Qexs");
  for (int tab = 0; tab < 6; ++tab) {
    w->pages()->setCurrentIndex(tab);
    shot(w.get(), QStringLiteral("acc1-in-%1").arg(tab));
  }
  // While logged in, the login button logs out, and the session's balance R04 drops back to zero.
  w->ButtonLoginClick();
  EXPECT_EQ(session->state(), AccountState::NotLoggedIn);
  EXPECT_EQ(session->user.R04, 0);
  EXPECT_EQ(find<QLabel>(w.get(), "LabelBalance")->text(), "0 Qexs");

  // A wrong password fails; the right one logs in again.
  fill(w.get(), "Ivan", "wrong99", "", "");
  w->ButtonLoginClick();
  EXPECT_EQ(w->lastMessage(), "Login failed!");
  EXPECT_EQ(session->state(), AccountState::NotLoggedIn);
  fill(w.get(), "Ivan", "secret1", "", "");
  w->ButtonLoginClick();
  EXPECT_EQ(session->state(), AccountState::LoggedIn);
  // The second login reads the 40 Qexs credited earlier back from the club.
  EXPECT_EQ(session->user.R04, 40);
}

TEST_F(AccountWindow, TypingRefusesBlanksAndCyrillicWhereTheFieldDoes) {
  auto w = window();
  // Sends a key press whose text is one character straight to the field, so the field's own
  // filtering decides whether that character is typed.
  auto type = [](QLineEdit* e, const QString& ch) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, ch);
    QApplication::sendEvent(e, &press);
  };
  auto* nick = find<QLineEdit>(w.get(), "EditNick");
  auto* pw = find<QLineEdit>(w.get(), "EditPw");
  auto* city = find<QLineEdit>(w.get(), "EditCity");
  // Each field gets "a", a blank and a Cyrillic letter. The nick and the password keep only "a",
  // while the city drops only the blank.
  for (QLineEdit* e : {nick, pw, city}) {
    type(e, "a");
    type(e, " ");
    type(e, QStringLiteral("\u0416"));  // Ж
  }
  EXPECT_EQ(nick->text(), "a");
  EXPECT_EQ(pw->text(), "a");
  EXPECT_EQ(city->text(), QStringLiteral("a\u0416"));
  // Twelve characters set directly fill the password field to its limit, and a thirteenth typed
  // one is refused.
  pw->setText("abcdefghijkl");
  type(pw, "m");
  EXPECT_EQ(pw->text(), "abcdefghijkl") << "a thirteenth character cannot be typed";

  // Hidden, the password shows one "#" a character; "Hide password" off shows it plainly.
  pw->setText("ab3");
  // The field is polished first so that its style, which can set the masking character, is in
  // effect before displayText is read.
  pw->ensurePolished();
  EXPECT_EQ(pw->displayText(), "###");
  // Unchecking the box switches the field to plain echo at once, with no refresh call.
  find<QCheckBox>(w.get(), "CheckHide")->setChecked(false);
  EXPECT_EQ(pw->displayText(), "ab3");
}

TEST_F(AccountWindow, TransfersBetweenMembers) {
  // Both members exist on the club and Ivan holds 50 Qexs. The session logs in and reads the
  // balance before the window is built, so the window starts with that balance.
  registerUser("Ivan");
  registerUser("Petr");
  ASSERT_TRUE(client.AddQexs(account(), "Ivan", 50));
  ASSERT_TRUE(session->login("Ivan", "secret1"));
  session->readQexs();
  auto w = window();
  int asked = 0;
  // Stands in for the question to the user: it counts the calls, checks the wording and always
  // answers yes.
  w->confirm = [&](const QString& q) {
    ++asked;
    EXPECT_TRUE(q.startsWith("Do you really want to transfer to a club member \""))
        << q.toStdString();
    return true;
  };
  auto* amount = find<QSpinBox>(w.get(), "SpinAmount");
  auto* receiver = find<QLineEdit>(w.get(), "EditReceiver");
  // Each case gives the amount, the receiver, the expected message and both club balances
  // afterwards. The cases run in order, so balances carry over from one to the next.
  struct Case {
    int amount;
    const char* to;
    const char* message;
    int ivan, petr;
  } cases[] = {
      {60, "Petr", "You do not have enough Qexs to transfer!", 50, 0},
      {0, "Petr", "I can not make an empty transfer!", 50, 0},
      {30, "Petr", "Transfer is successful!", 20, 30},
      {5, "Nobody", "There is no club member with that nick!", 20, 30},
  };
  // Trace: 60 exceeds Ivan's 50 and 0 is empty, so both are refused before any question. 30 to
  // Petr leaves 20 and 30. 5 to an unknown nick is asked about but refused by the club, so the
  // balances stay 20 and 30.
  for (const Case& c : cases) {
    amount->setValue(c.amount);
    receiver->setText(c.to);
    w->ButtonTransferClick();
    EXPECT_EQ(w->lastMessage(), c.message);
    EXPECT_EQ(client.ReadQexs(account(), "Ivan").value, c.ivan) << c.message;
    EXPECT_EQ(client.ReadQexs(account(), "Petr").value, c.petr) << c.message;
    // The session's own balance R04 matches Ivan's club balance after every case, refused ones
    // included.
    EXPECT_EQ(session->user.R04, c.ivan);
  }
  EXPECT_EQ(asked, 2) << "the checks before the question never reach the club";
}

TEST_F(AccountWindow, RefillPutsTheCommentOnTheClipboardAndOpensTheClubsPage) {
  registerUser("Ivan");
  auto w = window();
  std::vector<QUrl> opened;
  // openUrl is replaced, so the page address is recorded instead of being opened in a browser.
  w->openUrl = [&](const QUrl& url) { opened.push_back(url); };
  // Only for a member who is logged in.
  QApplication::clipboard()->setText("before");
  w->ButtonRefillClick();
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(QApplication::clipboard()->text(), "before");

  // The login is on the fixture's session, the same one the window was built on, so the next click
  // sees it without a refresh.
  ASSERT_TRUE(session->login("Ivan", "secret1"));
  w->ButtonRefillClick();
  // The payment comment is the nick followed by "#Refill".
  EXPECT_EQ(QApplication::clipboard()->text(), "Ivan#Refill");
  EXPECT_EQ(w->lastMessage(),
            "Refill\nIn case of payment, Qexs will be credited to the account within 24 hours.\n"
            "Add a comment when you pay, simply by inserting it from the clipboard!");
  ASSERT_EQ(opened.size(), 1u);
  // The address is the club's base plus /refill/100, and the page it returns shows that same
  // amount of 100.
  EXPECT_EQ(opened[0].toString().toStdString(), club->base() + "/refill/100");
  // The club answers with its page for that amount; an amount that is not one is not found.
  const auto page = client.FetchDocument(opened[0].toString().toStdString());
  ASSERT_TRUE(page);
  EXPECT_NE(page->find("Amount: 100 Qexs"), std::string::npos);
  // With a non-digit in the amount the club finds no page, so FetchDocument gives nothing.
  EXPECT_FALSE(client.FetchDocument(club->base() + "/refill/1x0"));
}

TEST_F(AccountWindow, ContactCardAndPhoto) {
  registerUser("Ivan");
  ASSERT_TRUE(session->login("Ivan", "secret1"));
  TFAcc2 editor(*session, words::Language::English, *resources);
  editor.setQuiet(true);
  // Only the name field and the about field are filled before the update.
  editor.findChild<QLineEdit*>("EditInfo0")->setText("Ivan");
  editor.findChild<QLineEdit*>("EditInfo2")->setText("Cards $every~ day");
  editor.ButtonUpdateClick();
  // The "$" and the "~" in the about text each come back as a blank: in the session, in the field
  // and on the club alike.
  EXPECT_EQ(session->user.Info.Name1, "Ivan");
  EXPECT_EQ(session->user.Info.About, "Cards  every  day");
  // The fields show the card as the club keeps it now, and there is nothing more to send.
  EXPECT_EQ(editor.findChild<QLineEdit*>("EditInfo2")->text(), "Cards  every  day");
  // Update turns off once the fields equal what the club keeps.
  EXPECT_FALSE(editor.findChild<QPushButton*>("ButtonUpdate")->isEnabled());
  EXPECT_EQ(client.ReadInfo(account(), "Ivan").About, "Cards  every  day");

  // The file named by png has a .jpg name but holds PNG bytes, so the check has to look at the
  // content, not at the extension.
  const fs::path small = dir.path() / "small.jpg", png = dir.path() / "photo.jpg",
                 good = dir.path() / "good.jpg";
  std::ofstream(small, std::ios::binary) << jpeg(100, 100);
  std::ofstream(png, std::ios::binary) << jpeg(200, 250, "PNG");
  std::ofstream(good, std::ios::binary) << jpeg(200, 250);
  auto* upload = editor.findChild<QPushButton*>("ButtonPhoto");
  // A photo that is too small, PNG content and a file that does not exist all give the same
  // message and leave the upload button off.
  for (const fs::path& bad : {small, png, dir.path() / "missing.jpg"}) {
    EXPECT_FALSE(editor.choosePhoto(QString::fromStdString(bad.string()))) << bad;
    EXPECT_EQ(editor.lastMessage(), "The photo must be in jpg format 200x250 pixels in size!");
    EXPECT_FALSE(upload->isEnabled());
  }
  // Only the choice is checked here; ButtonPhotoClick is never called, so nothing is sent.
  EXPECT_TRUE(editor.choosePhoto(QString::fromStdString(good.string())));
  EXPECT_TRUE(upload->isEnabled());
  shot(&editor, QStringLiteral("acc2"));
}

TEST_F(AccountWindow, WaitingForAClubThatNeverAnswersKeepsTheLoopRunning) {
  // A club that accepts the connection and never answers.
  QTcpServer silent;
  // Port 0 lets the system pick a free port. The server listens, but the test never takes or
  // answers a connection, so a request to it hangs until its limit.
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  // The built-in addresses are moved onto the silent port, so this session's requests go there.
  online::ServiceAddresses mute = online::ServiceAddresses::builtIn();
  ASSERT_TRUE(
      online::rebaseAddresses(mute, "http://127.0.0.1:" + std::to_string(silent.serverPort())));
  AccountSession waiting(mute, dir.path() / "none.qex");
  waiting.requestLimitMs = 1500;
  // The widget is passed to login as the window to wait over; the wait plate is looked for among
  // its children.
  QWidget over;
  over.resize(400, 300);
  over.show();
  int ticks = 0;
  bool plateShown = false;
  QTimer timer;
  // The timer can tick every 20 ms only while login keeps processing events during its wait. Each
  // tick also notes whether the wait plate is visible.
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++ticks;
    if (QWidget* plate = over.findChild<QWidget*>("WaitPlate"); plate && plate->isVisible())
      plateShown = true;
  });
  timer.start(20);
  EXPECT_FALSE(waiting.login("Ivan", "secret1", &over));
  // At 20 ms a tick, a 1.5 s wait allows about 75 ticks; more than 10 rules out a loop that stood
  // still.
  EXPECT_GT(ticks, 10) << "timers ran while the request waited";
  EXPECT_TRUE(plateShown) << "the window said that it waits";
  // After login returns, the plate is gone rather than merely hidden: findChild no longer finds
  // it.
  EXPECT_EQ(over.findChild<QWidget*>("WaitPlate"), nullptr);
  EXPECT_EQ(waiting.state(), AccountState::NotLoggedIn);
}

// The game's main window on the menu, logged in to Ivan at start-up (--club, --account).
std::unique_ptr<TForm1> loggedInMenu(const fs::path& root, const std::string& base,
                                     bool autoplay = false) {
  // Both player files get the delivered bytes under root/game/data. If either write fails, the
  // function returns an empty pointer, which every caller asserts on.
  const fs::path data = root / "game" / "data";
  fs::create_directories(data);
  for (const char* name : {"Vantorn.clb", "Vantorn.net"})
    if (!files::writeFileAtomic(data / name, files::PlayerFile::delivered().bytes())) return {};
  LaunchOptions options;
  options.dataDir = data;
  options.noIntro = true;
  options.autoplay = autoplay;
  // With the club, account and password set, TForm1 logs Ivan in on its own during start-up.
  options.club = QString::fromStdString(base);
  options.account = "Ivan";
  options.password = "secret1";
  auto window = std::make_unique<TForm1>(options);
  QString message;
  // A failed start-up is reported as a test failure carrying its message, and the function then
  // returns an empty pointer.
  if (!window->startUp(message)) {
    ADD_FAILURE() << message.toStdString();
    return {};
  }
  window->show();
  window->showIntro();
  // The start-up login comes after the menu; wait for it.
  QElapsedTimer waited;
  waited.start();
  // Polls for up to 20 s, with a short sleep between passes. On a time-out the window is still
  // returned, and the caller's assert on the state reports it.
  while (!window->account().loggedIn() && waited.elapsed() < 20000) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  return window;
}

TEST_F(AccountWindow, MenuIconShowsTheLampAndTheBalloonOfTheState) {
  registerUser("Ivan");
  const auto menu = loggedInMenu(dir.path(), club->base());
  ASSERT_TRUE(menu);
  TForm1& window = *menu;
  ASSERT_TRUE(window.onMenu());
  ASSERT_EQ(window.account().state(), AccountState::LoggedIn);
  auto* icon = window.findChild<QLabel*>("ImAc");
  ASSERT_NE(icon, nullptr);
  // The 48 by 48 icon starts 53 pixels from the right edge, which leaves 5 pixels to its right.
  EXPECT_EQ(icon->geometry(), QRect(window.width() - 53, 164, 48, 48));
  struct Case {
    AccountState state;
    const char* hint;
    const char* balloon;
    const char* shot;
  } cases[] = {
      {AccountState::NotLoggedIn, "You are not logged in to your account!",
       "Login to account / Create an account", "menu-red"},
      {AccountState::LoggedIn, "You are logged in to your account!", "Ivan", "menu-yellow"},
      {AccountState::RatedPlay, "There is a game on the rating!", "Ivan", "menu-green"},
  };
  for (const Case& c : cases) {
    // setState alone updates the icon and its tooltip, since no event processing comes between it
    // and the checks.
    window.account().setState(c.state);
    // The lamp stands in the icon's right half: red, yellow or green.
    const QColor lamp = icon->pixmap().toImage().pixelColor(24 + 14, 14);
    // Each lamp colour is told apart by a margin of 60: red above green, yellow with both red and
    // green above blue, and green above red.
    if (c.state == AccountState::NotLoggedIn) {
      EXPECT_GT(lamp.red(), lamp.green() + 60) << c.shot;
    } else if (c.state == AccountState::LoggedIn) {
      EXPECT_GT(std::min(lamp.red(), lamp.green()), lamp.blue() + 60) << c.shot;
    } else {
      EXPECT_GT(lamp.green(), lamp.red() + 60) << c.shot;
    }
    EXPECT_EQ(icon->toolTip(), c.hint);
    // Only the account icon's balloon: the pointer may rest on another icon of the menu.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TBalloon*>(w)) delete w;
    // An Enter event sent straight to the icon stands for the pointer arriving; no real pointer
    // moves.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(icon, &enter);
    QApplication::processEvents();
    TBalloon* balloon = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<TBalloon*>(w); b && b->isVisible()) balloon = b;
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->title(), c.hint);
    EXPECT_EQ(balloon->text(), c.balloon);
    balloonShot(balloon, QString::fromLatin1(c.shot) + "-balloon");
    // Deleted so that the next case starts with no balloon on the screen.
    delete balloon;
    shot(&window, QString::fromLatin1(c.shot));
  }
}

TEST_F(AccountWindow, RatedGameShowsTheAccountsCycleInTheScoreWindowAndTheCounter) {
  registerUser("Ivan");
  // Forty settled games, one cycle completed: the account stands at game 5 of its second
  // cycle, while its count of games (41) would be the 11th of a cycle.
  online::TQexGame g;
  // Trace: Kon 40 and KonL 4. Starting the rated game makes the game count 41 and the cycle
  // position 4 + 1 = 5.
  g.Kon = 40;
  g.Sessions = 1;
  g.KonL = 4;
  g.Score = 30;
  g.Rating = online::ratingOf(50, 40);
  ASSERT_TRUE(client.WriteGame(account(), "Ivan", "secret1", g));
  const auto menu = loggedInMenu(dir.path(), club->base(), true);
  ASSERT_TRUE(menu);
  TForm1& window = *menu;
  ASSERT_EQ(window.account().state(), AccountState::LoggedIn);
  ASSERT_TRUE(window.StartRatedGame());
  ASSERT_TRUE(window.ratedGame());
  const TCount c = window.scoreCount();
  EXPECT_EQ(c.Count_KonAll.toStdString(), "41");
  EXPECT_EQ(c.Count_KonCur, "5");
  EXPECT_EQ(c.Count_ReiBeg, QString::number(std::llround(online::ratingOf(50, 40))));
  // During the game the current rating is not known yet and shows as "?".
  EXPECT_EQ(c.Count_ReiCur, "?");
  EXPECT_TRUE(
      window.counterBalloonTexts().text.contains("Number of round in a current cycle: 5 / 30"))
      << window.counterBalloonTexts().text.toStdString();
  // The charge is on the club: one more game, 1000 points less.
  const auto charged = client.ReadGame(account(), "Ivan", "secret1");
  ASSERT_TRUE(charged.ok);
  EXPECT_EQ(charged.value.Kon, 41);
  // ratingTotal over 41 games comes to the 50 the rating stood for before, less the 1000 charged
  // at the start.
  EXPECT_NEAR(online::ratingTotal(41, charged.value.Rating), 50 - 1000, 1e-6);

  // The pointer on the game counter opens its balloon.
  QWidget* counter = window.findChild<QWidget*>("ImageKon");
  ASSERT_NE(counter, nullptr);
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(counter, &enter);
  QApplication::processEvents();
  TBalloon* balloon = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* b = qobject_cast<TBalloon*>(w); b && b->isVisible()) balloon = b;
  ASSERT_NE(balloon, nullptr);
  EXPECT_EQ(balloon->text(), window.counterBalloonTexts().text);
  balloonShot(balloon, QStringLiteral("counter-balloon"));
  delete balloon;
  // The score window and the end window are built only when shots are saved; they are pictured,
  // not checked.
  if (!shotDir().isEmpty()) {
    // The rated score window, and the window of a completed cycle with its bonus.
    TFormCount count(words::Language::English, "Ivan", c, nullptr, {}, false,
                     TFormCount::Club::Rating);
    count.setAccountLamp(3);
    shot(&count, QStringLiteral("count-rated"));
    TFormEndGame end(words::Language::English, *resources, 1, 55, TFormEndGame::Mode::Rating,
                     nullptr, {}, false, {25, true});
    shot(&end, QStringLiteral("end-rated"));
  }
  // The account window during the rated game: the form held, the top ten with the account's
  // row and its flag.
  TFAcc1 during(window.account(), words::Language::English, *resources);
  during.setQuiet(true);
  // readOnOpen reads from the club what the window shows when opened, and refresh then puts it
  // into the fields and the grid.
  window.account().readOnOpen();
  during.refresh();
  // During the rated game the nick field and the login button are off, so the account cannot be
  // changed in the middle of the game.
  EXPECT_FALSE(find<QLineEdit>(&during, "EditNick")->isEnabled());
  EXPECT_FALSE(find<QPushButton>(&during, "ButtonLogin")->isEnabled());
  auto* grid = find<QTableWidget>(&during, "GridTop");
  // In the first row, column 3 holds the nick and column 1 the flag icon; Ivan is the only member
  // registered here.
  ASSERT_TRUE(grid && grid->item(0, 3) && grid->item(0, 1));
  EXPECT_EQ(grid->item(0, 3)->text(), "Ivan");
  EXPECT_FALSE(grid->item(0, 1)->icon().isNull());
  for (int tab : {0, 1, 2}) {
    during.pages()->setCurrentIndex(tab);
    shot(&during, QStringLiteral("acc1-rated-%1").arg(tab));
  }
  // Off the rating the game counts its own number in the cycle again.
  window.account().setState(AccountState::LoggedIn);
  EXPECT_FALSE(window.ratedGame());
  EXPECT_EQ(window.scoreCount().Count_KonCur.toStdString(), "11");
  EXPECT_TRUE(window.counterBalloonTexts().text.contains("current cycle: 11 / 30"));
}

TEST_F(AccountWindow, PhotoIsUploadedToTheClubOnlyWhenItIsA200By250Jpeg) {
  if (!FtpServer::available()) GTEST_SKIP() << "vsftpd needs root and /usr/sbin/vsftpd";
  // The FTP server's upload folder is the folder the club serves pictures from.
  const fs::path ftpRoot = dir.path() / "ftproot";
  FtpServer ftp(ftpRoot);
  ASSERT_TRUE(ftp.running());
  club::testing::ClubProcess::Options withFtp;
  // The club serves pictures from avatars under the FTP root, which is also the folder that
  // target.folder makes the upload write to.
  withFtp.ftpDir = ftpRoot / "avatars";
  start(withFtp);
  // The club's own upload target is kept, and only its port, user, password and folder are changed
  // to reach the local FTP server.
  online::FtpTarget target = addresses.pictureUpload();
  target.port = ftp.port();
  target.user = "anonymous";
  target.password = "vantorn";
  target.folder = "avatars/";
  online::ServiceAddresses withUpload = addresses;
  withUpload.setPictureUpload(target);
  // Only this session uploads to the local FTP server; the plain addresses are still used to read
  // pictures from the club.
  AccountSession uploading(withUpload, dir.path() / "QexUser.qex");
  registerUser("Ivan");
  ASSERT_TRUE(uploading.login("Ivan", "secret1"));
  ASSERT_TRUE(uploading.ownPicture.isNull());

  TFAcc2 editor(uploading, words::Language::English, *resources);
  editor.setQuiet(true);
  auto* upload = editor.findChild<QPushButton*>("ButtonPhoto");
  // Anything but a 200 by 250 JPEG is refused before it could be sent.
  const std::pair<const char*, std::string> bad[] = {{"wide.jpg", jpeg(250, 200)},
                                                     {"png.jpg", jpeg(200, 250, "PNG")},
                                                     {"half.jpg", jpeg(200, 250).substr(0, 300)}};
  for (const auto& [name, bytes] : bad) {
    std::ofstream(dir.path() / name, std::ios::binary) << bytes;
    EXPECT_FALSE(editor.choosePhoto(QString::fromStdString((dir.path() / name).string()))) << name;
    EXPECT_FALSE(upload->isEnabled()) << name;
  }
  // None of the refusals reached the club: it still has no picture for Ivan.
  EXPECT_FALSE(client.FetchPicture(addresses, "Ivan")) << "nothing reached the club";

  const std::string photo = jpeg(200, 250);
  std::ofstream(dir.path() / "me.jpg", std::ios::binary) << photo;
  ASSERT_TRUE(editor.choosePhoto(QString::fromStdString((dir.path() / "me.jpg").string())));
  editor.ButtonPhotoClick();
  // Only the failure message is ruled out; a success message is not compared.
  EXPECT_NE(editor.lastMessage(), "Failed to upload photo to server!");
  // After a good upload the button turns off; after a failure it stays on, so the upload can be
  // tried again.
  EXPECT_FALSE(upload->isEnabled());
  EXPECT_EQ(client.FetchPicture(addresses, "Ivan"), photo);
  EXPECT_EQ(uploading.ownPicture.size(), QSize(200, 250)) << "slot 1 reloaded from the club";

  // An FTP server that is not there: the upload fails and may be tried again.
  online::FtpTarget gone = target;
  // freePort gives a port with no server behind it, so the connection to FTP is refused.
  gone.port = club::testing::freePort();
  online::ServiceAddresses nowhere = addresses;
  nowhere.setPictureUpload(gone);
  AccountSession failing(nowhere, dir.path() / "none.qex");
  // The club itself is reachable and only the FTP target is wrong, so the login succeeds and only
  // the upload fails.
  ASSERT_TRUE(failing.login("Ivan", "secret1"));
  TFAcc2 second(failing, words::Language::English, *resources);
  second.setQuiet(true);
  ASSERT_TRUE(second.choosePhoto(QString::fromStdString((dir.path() / "me.jpg").string())));
  second.ButtonPhotoClick();
  EXPECT_EQ(second.lastMessage(), "Failed to upload photo to server!");
  EXPECT_TRUE(second.findChild<QPushButton*>("ButtonPhoto")->isEnabled());
}

TEST(Passport, ValidatesNickAndCityAndKeepsTheCountryCode) {
  app();
  platform::Resources res(platform::builtinResourceLibrary(), QString(), QString());
  // The window writes into settings as the fields change, so the checks read settings rather than
  // the fields.
  files::Settings settings;
  TFPassport w(settings, words::Language::English, res);
  shot(&w, QStringLiteral("passport"));
  auto* nick = w.findChild<QLineEdit*>("EditNick");
  auto* city = w.findChild<QLineEdit*>("EditCity");
  auto* ok = w.findChild<QPushButton*>("ButtonOk");
  EXPECT_EQ(w.nickValidity(), online::Validity::Latin);       // "Incognito"
  nick->setText(QStringLiteral("\u0418\u0432\u0430\u043d"));  // Иван
  EXPECT_EQ(w.nickValidity(), online::Validity::Cyrillic);
  // The four Cyrillic letters are kept as four bytes.
  EXPECT_EQ(settings.worldName, "\xC8\xE2\xE0\xED");
  EXPECT_TRUE(ok->isEnabled());
  // An invalid city turns OK off and leaves settings.city at its earlier value.
  city->setText("M");
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_EQ(settings.city, "Moscow") << "an invalid city is not kept";
  w.show();
  w.accept();
  EXPECT_TRUE(w.isVisible()) << "closing with an invalid city is refused";
  city->setText("Omsk");
  auto* continent = w.findChild<QComboBox*>("ComboContinent");
  continent->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
  // signal is emitted by hand to make the window react as it would to a pick.
  Q_EMIT continent->activated(1);
  // The region in settings follows each pick of continent and country as soon as it is made.
  EXPECT_EQ(settings.region, "2-000");
  auto* country = w.findChild<QComboBox*>("ComboCountry");
  EXPECT_EQ(country->count(), 52);
  country->setCurrentIndex(20);
  Q_EMIT country->activated(20);
  EXPECT_EQ(settings.region, "2-020");
  w.accept();
  EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace vantorn::app
