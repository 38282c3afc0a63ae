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
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

#include <fstream>
#include <sstream>

#include "app/account_window.h"
#include "app/balloon.h"
#include "app/main_window.h"
#include "app/passport_window.h"
#include "club_fixture.h"
#include "files/file_io.h"
#include "files/player_file.h"
#include "platform/resources.h"
#include "platform/resources_builtin.h"
#include "support/offscreen_app.h"

namespace vantorn::app {
namespace {

namespace fs = std::filesystem;
using club::testing::ClubFixture;
using online::AccountState;

QString shotDir() { return QString::fromLocal8Bit(qgetenv("VANTORN_SHOT_DIR")); }

QApplication& app() {
  if (shotDir().isEmpty()) return test_support::offscreenApp();
  static int argc = 1;
  static char name[] = "account_window_shots";
  static char* argv[] = {name, nullptr};
  static auto* shots = new QApplication(argc, argv);
  return *shots;
}

void shot(QWidget* w, const QString& name) {
  if (shotDir().isEmpty()) return;
  w->show();
  QApplication::processEvents();
  w->grab().save(shotDir() + "/" + name + ".png");
}

std::string jpeg(int width, int height, const char* format = "JPEG") {
  QImage img(width, height, QImage::Format_RGB32);
  img.fill(QColor(40, 90, 160));
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, format);
  return bytes.toStdString();
}

class AccountWindow : public ClubFixture {
 protected:
  void SetUp() override {
    app();
    ClubFixture::SetUp();
    resources = std::make_unique<platform::Resources>(platform::builtinResourceLibrary(), QString(),
                                                      QString());
    session = std::make_unique<AccountSession>(addresses, dir.path() / "QexUser.qex");
  }

  std::unique_ptr<TFAcc1> window() {
    auto w = std::make_unique<TFAcc1>(*session, words::Language::English, *resources);
    w->setQuiet(true);
    return w;
  }
  template <class T>
  static T* find(QWidget* w, const char* name) {
    return w->findChild<T*>(QString::fromLatin1(name));
  }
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
  for (int tab = 0; tab < 6; ++tab) {
    w->pages()->setCurrentIndex(tab);
    shot(w.get(), QStringLiteral("acc1-out-%1").arg(tab));
  }
  auto* create = find<QPushButton>(w.get(), "ButtonCreate");
  fill(w.get(), "I", "secret1", "Omsk", "a@b.ru");
  EXPECT_FALSE(create->isEnabled()) << "a nick of one character";
  fill(w.get(), "Ivan", "sec", "Omsk", "a@b.ru");
  EXPECT_FALSE(create->isEnabled()) << "a password of three characters";
  fill(w.get(), "Ivan", "secret1", "Omsk", "a@");
  EXPECT_FALSE(create->isEnabled()) << "an e-mail a@";
  fill(w.get(), "Ivan", "secret1", "Omsk", "a@b.ru");
  ASSERT_TRUE(create->isEnabled());
  w->ButtonCreateClick();
  EXPECT_EQ(w->lastMessage(), "Your account has been successfully created!");
  EXPECT_EQ(session->state(), AccountState::LoggedIn);
  EXPECT_EQ(session->user.Country1, "Russia");
  EXPECT_EQ(session->user.Country2, "1-001");
  EXPECT_EQ(find<QLabel>(w.get(), "LabelClub")->text(), "Club members: 1");
  EXPECT_FALSE(create->isEnabled());

  // The same nick again, from a second program.
  AccountSession other(addresses, dir.path() / "other.qex");
  TFAcc1 second(other, words::Language::English, *resources);
  second.setQuiet(true);
  fill(&second, "Ivan", "secret2", "Omsk", "");
  second.ButtonCreateClick();
  EXPECT_EQ(second.lastMessage(), "The club already has a player with the same Nick!");
  EXPECT_EQ(other.state(), AccountState::NotLoggedIn);

  // "Save" writes the profile file with the password enciphered; "Delete" removes it.
  auto* save = find<QPushButton>(w.get(), "ButtonSave");
  ASSERT_TRUE(save->isEnabled());
  w->ButtonSaveClick();
  EXPECT_FALSE(save->isEnabled());
  const auto bytes = files::readFile(dir.path() / "QexUser.qex");
  ASSERT_TRUE(bytes);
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
  EXPECT_EQ(session->user.R04, 40);
}

TEST_F(AccountWindow, TypingRefusesBlanksAndCyrillicWhereTheFieldDoes) {
  auto w = window();
  auto type = [](QLineEdit* e, const QString& ch) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, ch);
    QApplication::sendEvent(e, &press);
  };
  auto* nick = find<QLineEdit>(w.get(), "EditNick");
  auto* pw = find<QLineEdit>(w.get(), "EditPw");
  auto* city = find<QLineEdit>(w.get(), "EditCity");
  for (QLineEdit* e : {nick, pw, city}) {
    type(e, "a");
    type(e, " ");
    type(e, QStringLiteral("\u0416"));  // Ж
  }
  EXPECT_EQ(nick->text(), "a");
  EXPECT_EQ(pw->text(), "a");
  EXPECT_EQ(city->text(), QStringLiteral("a\u0416"));
  pw->setText("abcdefghijkl");
  type(pw, "m");
  EXPECT_EQ(pw->text(), "abcdefghijkl") << "a thirteenth character cannot be typed";

  // Hidden, the password shows one "#" a character; "Hide password" off shows it plainly.
  pw->setText("ab3");
  pw->ensurePolished();
  EXPECT_EQ(pw->displayText(), "###");
  find<QCheckBox>(w.get(), "CheckHide")->setChecked(false);
  EXPECT_EQ(pw->displayText(), "ab3");
}

TEST_F(AccountWindow, TransfersBetweenMembers) {
  registerUser("Ivan");
  registerUser("Petr");
  ASSERT_TRUE(client.AddQexs(account(), "Ivan", 50));
  ASSERT_TRUE(session->login("Ivan", "secret1"));
  session->readQexs();
  auto w = window();
  int asked = 0;
  w->confirm = [&](const QString& q) {
    ++asked;
    EXPECT_TRUE(q.startsWith("Do you really want to transfer to a club member \""))
        << q.toStdString();
    return true;
  };
  auto* amount = find<QSpinBox>(w.get(), "SpinAmount");
  auto* receiver = find<QLineEdit>(w.get(), "EditReceiver");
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
  for (const Case& c : cases) {
    amount->setValue(c.amount);
    receiver->setText(c.to);
    w->ButtonTransferClick();
    EXPECT_EQ(w->lastMessage(), c.message);
    EXPECT_EQ(client.ReadQexs(account(), "Ivan").value, c.ivan) << c.message;
    EXPECT_EQ(client.ReadQexs(account(), "Petr").value, c.petr) << c.message;
    EXPECT_EQ(session->user.R04, c.ivan);
  }
  EXPECT_EQ(asked, 2) << "the checks before the question never reach the club";
}

TEST_F(AccountWindow, ContactCardAndPhoto) {
  registerUser("Ivan");
  ASSERT_TRUE(session->login("Ivan", "secret1"));
  TFAcc2 editor(*session, words::Language::English, *resources);
  editor.setQuiet(true);
  editor.findChild<QLineEdit*>("EditInfo0")->setText("Ivan");
  editor.findChild<QLineEdit*>("EditInfo2")->setText("Cards $every~ day");
  editor.ButtonUpdateClick();
  EXPECT_EQ(session->user.Info.Name1, "Ivan");
  EXPECT_EQ(session->user.Info.About, "Cards  every  day");
  EXPECT_EQ(client.ReadInfo(account(), "Ivan").About, "Cards  every  day");

  const fs::path small = dir.path() / "small.jpg", png = dir.path() / "photo.jpg",
                 good = dir.path() / "good.jpg";
  std::ofstream(small, std::ios::binary) << jpeg(100, 100);
  std::ofstream(png, std::ios::binary) << jpeg(200, 250, "PNG");
  std::ofstream(good, std::ios::binary) << jpeg(200, 250);
  auto* upload = editor.findChild<QPushButton*>("ButtonPhoto");
  for (const fs::path& bad : {small, png, dir.path() / "missing.jpg"}) {
    EXPECT_FALSE(editor.choosePhoto(QString::fromStdString(bad.string()))) << bad;
    EXPECT_EQ(editor.lastMessage(), "The photo must be in jpg format 200x250 pixels in size!");
    EXPECT_FALSE(upload->isEnabled());
  }
  EXPECT_TRUE(editor.choosePhoto(QString::fromStdString(good.string())));
  EXPECT_TRUE(upload->isEnabled());
  shot(&editor, QStringLiteral("acc2"));
}

TEST_F(AccountWindow, WaitingForAClubThatNeverAnswersKeepsTheLoopRunning) {
  // A club that accepts the connection and never answers.
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  online::ServiceAddresses mute = online::ServiceAddresses::builtIn();
  ASSERT_TRUE(
      online::rebaseAddresses(mute, "http://127.0.0.1:" + std::to_string(silent.serverPort())));
  AccountSession waiting(mute, dir.path() / "none.qex");
  waiting.requestLimitMs = 1500;
  QWidget over;
  over.resize(400, 300);
  over.show();
  int ticks = 0;
  bool plateShown = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++ticks;
    if (QWidget* plate = over.findChild<QWidget*>("WaitPlate"); plate && plate->isVisible())
      plateShown = true;
  });
  timer.start(20);
  EXPECT_FALSE(waiting.login("Ivan", "secret1", &over));
  EXPECT_GT(ticks, 10) << "timers ran while the request waited";
  EXPECT_TRUE(plateShown) << "the window said that it waits";
  EXPECT_EQ(over.findChild<QWidget*>("WaitPlate"), nullptr);
  EXPECT_EQ(waiting.state(), AccountState::NotLoggedIn);
}

TEST_F(AccountWindow, MenuIconShowsTheLampAndTheBalloonOfTheState) {
  registerUser("Ivan");
  const fs::path data = dir.path() / "game" / "data";
  fs::create_directories(data);
  for (const char* name : {"Vantorn.clb", "Vantorn.net"})
    ASSERT_TRUE(files::writeFileAtomic(data / name, files::PlayerFile::delivered().bytes()));
  LaunchOptions options;
  options.dataDir = data;
  options.noIntro = true;
  options.club = QString::fromStdString(club->base());
  options.account = "Ivan";
  options.password = "secret1";
  TForm1 window(options);
  QString message;
  ASSERT_TRUE(window.startUp(message)) << message.toStdString();
  window.show();
  window.showIntro();
  // The start-up login comes after the menu; wait for it.
  QElapsedTimer waited;
  waited.start();
  while (!window.account().loggedIn() && waited.elapsed() < 20000) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  ASSERT_TRUE(window.onMenu());
  ASSERT_EQ(window.account().state(), AccountState::LoggedIn);
  auto* icon = window.findChild<QLabel*>("ImAc");
  ASSERT_NE(icon, nullptr);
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
    window.account().setState(c.state);
    // The lamp stands in the icon's right half: red, yellow or green.
    const QColor lamp = icon->pixmap().toImage().pixelColor(24 + 14, 14);
    if (c.state == AccountState::NotLoggedIn) {
      EXPECT_GT(lamp.red(), lamp.green() + 60) << c.shot;
    } else if (c.state == AccountState::LoggedIn) {
      EXPECT_GT(std::min(lamp.red(), lamp.green()), lamp.blue() + 60) << c.shot;
    } else {
      EXPECT_GT(lamp.green(), lamp.red() + 60) << c.shot;
    }
    EXPECT_EQ(icon->toolTip(), c.hint);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(icon, &enter);
    QApplication::processEvents();
    TBalloon* balloon = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<TBalloon*>(w); b && b->isVisible()) balloon = b;
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->title(), c.hint);
    EXPECT_EQ(balloon->text(), c.balloon);
    delete balloon;
    shot(&window, QString::fromLatin1(c.shot));
  }
}

TEST(Passport, ValidatesNickAndCityAndKeepsTheCountryCode) {
  app();
  platform::Resources res(platform::builtinResourceLibrary(), QString(), QString());
  files::Settings settings;
  TFPassport w(settings, words::Language::English, res);
  shot(&w, QStringLiteral("passport"));
  auto* nick = w.findChild<QLineEdit*>("EditNick");
  auto* city = w.findChild<QLineEdit*>("EditCity");
  auto* ok = w.findChild<QPushButton*>("ButtonOk");
  EXPECT_EQ(w.nickValidity(), online::Validity::Latin);       // "Incognito"
  nick->setText(QStringLiteral("\u0418\u0432\u0430\u043d"));  // Иван
  EXPECT_EQ(w.nickValidity(), online::Validity::Cyrillic);
  EXPECT_EQ(settings.worldName, "\xC8\xE2\xE0\xED");
  EXPECT_TRUE(ok->isEnabled());
  city->setText("M");
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_EQ(settings.city, "Moscow") << "an invalid city is not kept";
  w.show();
  w.accept();
  EXPECT_TRUE(w.isVisible()) << "closing with an invalid city is refused";
  city->setText("Omsk");
  auto* continent = w.findChild<QComboBox*>("ComboContinent");
  continent->setCurrentIndex(1);
  Q_EMIT continent->activated(1);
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
