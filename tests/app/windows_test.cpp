/*
 * Drives the program's Qt dialogs and small windows with GoogleTest, plus a few pure helpers
 * behind them. Each widget test builds a window, finds its children by object name and works them
 * as a user would: clicks, typed keys, the accept slot invoked by name, slider and combo-box
 * changes. It then checks what the window shows and what it hands back through its getters. Each
 * test that makes a widget first calls app(), so a QApplication exists before any widget is built.
 * The password comparison, ratedCount and counterBalloon are called directly, with no window. Most
 * tests walk a table of cases and print the failing case.
 */
#include <gtest/gtest.h>

#include "support/offscreen_app.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <QListWidget>
#include <QTableWidget>

#include <filesystem>
#include <fstream>

#include "app/dialogs.h"
#include "app/questions.h"
#include "app/rated_views.h"
#include "app/small_windows.h"
#include "app/ui_text.h"
#include "files/history.h"
#include "files/player_file.h"
#include "support/temp_dir.h"

namespace vantorn::app {
namespace {

namespace fs = std::filesystem;

// Qt refuses to build widgets before a QApplication exists, so every widget test calls this first;
// the object comes from the shared test-support helper, not from this file.
QApplication& app() { return vantorn::test_support::offscreenApp(); }

TEST(Windows, SuitDialogClosesOnlyThroughASuitButton) {
  app();
  TFormMast d(words::Language::English);
  d.show();
  // A plain close request must not hide the dialog; the player has to pick a suit.
  d.close();
  EXPECT_TRUE(d.isVisible());
  // Reaching reject through the QDialog base is the path QDialog's own Escape handling takes; the
  // dialog must still stay shown.
  static_cast<QDialog&>(d).reject();  // Escape
  EXPECT_TRUE(d.isVisible());
  // In this dialog, BitBtn3 is the button the test expects to answer Clubs, as chosen() confirms
  // after the click.
  auto* clubs = d.findChild<QPushButton*>(QStringLiteral("BitBtn3"));
  ASSERT_NE(clubs, nullptr);
  clubs->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.chosen(), core::Suit::Clubs);
}

// Returns an empty QString when Label4 is missing, so a lost status label fails the comparison
// instead of dereferencing null.
QString statusLine(const QDialog& d) {
  auto* l = d.findChild<QLabel*>(QStringLiteral("Label4"));
  return l ? l->text() : QString();
}

TEST(Windows, WelcomeDialogChecksNamesAndPasswords) {
  app();
  const auto en = words::Language::English;
  // Empty stored name and password make this a new player, so all three edits are enabled and the
  // name starts as the default "Mr.X".
  TFormPassword fresh(en, QString(), QString());
  auto* name = fresh.findChild<QLineEdit*>(QStringLiteral("Edit1"));
  auto* pass = fresh.findChild<QLineEdit*>(QStringLiteral("Edit2"));
  auto* again = fresh.findChild<QLineEdit*>(QStringLiteral("Edit3"));
  ASSERT_TRUE(name && pass && again);
  EXPECT_EQ(name->text(), QStringLiteral("Mr.X"));
  // Passwords show "#" for every character.
  EXPECT_EQ(pass->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, pass), '#');
  // A name of blanks only must be refused: the dialog stays open and the status line shows
  // IncorrectName.
  name->setText(QStringLiteral("   "));
  fresh.show();
  // Invoking the slot by name runs the dialog's own accept with its checks, as the OK button
  // would.
  QMetaObject::invokeMethod(&fresh, "accept");
  EXPECT_TRUE(fresh.isVisible());
  EXPECT_EQ(statusLine(fresh), wordText(words::Entry::IncorrectName, en));
  name->setText(QStringLiteral("Анна"));
  pass->setText(QStringLiteral("abc"));
  // The repeat differs in its last letter, so accept refuses with PasswordsDoNotCoincide.
  again->setText(QStringLiteral("abd"));
  QMetaObject::invokeMethod(&fresh, "accept");
  EXPECT_TRUE(fresh.isVisible());
  EXPECT_EQ(statusLine(fresh), wordText(words::Entry::PasswordsDoNotCoincide, en));
  // The name counts as typed although the attempt failed.
  EXPECT_EQ(fresh.lastTypedName(), QStringLiteral("Анна"));
  // Once both passwords match, accept closes the dialog with QDialog::Accepted and name() returns
  // the typed name.
  again->setText(QStringLiteral("abc"));
  QMetaObject::invokeMethod(&fresh, "accept");
  EXPECT_FALSE(fresh.isVisible());
  EXPECT_EQ(fresh.result(), QDialog::Accepted);
  EXPECT_EQ(fresh.name(), QStringLiteral("Анна"));

  // A registered player: the name is off, the focus waits in the password field, and a
  // short password matches with or without its padding.
  TFormPassword known(words::Language::Russian, QStringLiteral("Анна"), QStringLiteral("ab"));
  auto* knownName = known.findChild<QLineEdit*>(QStringLiteral("Edit1"));
  auto* knownPass = known.findChild<QLineEdit*>(QStringLiteral("Edit2"));
  ASSERT_TRUE(knownName && knownPass);
  EXPECT_FALSE(knownName->isEnabled());
  EXPECT_FALSE(known.findChild<QLineEdit*>(QStringLiteral("Edit3"))->isEnabled());
  known.show();
  EXPECT_EQ(known.focusWidget(), knownPass);
  // Stored "ab" against typed "abc" differs even after padding, so IncorrectPassword shows in the
  // Russian text the dialog was built with.
  knownPass->setText(QStringLiteral("abc"));
  QMetaObject::invokeMethod(&known, "accept");
  EXPECT_TRUE(known.isVisible());
  EXPECT_EQ(statusLine(known), wordText(words::Entry::IncorrectPassword, words::Language::Russian));
  // Trailing blanks vanish into the padding: "ab   " and "ab" both become "ab" plus three blanks.
  knownPass->setText(QStringLiteral("ab   "));
  QMetaObject::invokeMethod(&known, "accept");
  EXPECT_FALSE(known.isVisible());
}

// samePassword pads both sides with trailing blanks to five characters before comparing, as the
// cases show. Example: "ab " and "ab" both become "ab   " and match, while " ab" becomes " ab  "
// and differs. Case still counts.
TEST(Windows, PasswordsAreComparedPaddedToFive) {
  struct Case {
    const char* typed;
    const char* stored;
    bool same;
  } const cases[] = {
      {"ab", "ab", true},   {"ab   ", "ab", true}, {"ab", "ab   ", true},
      {"", "", true},       {"     ", "", true},   {"ab ", "ab", true},
      {" ab", "ab", false}, {"abc", "ab", false},  {"AB", "ab", false},
  };
  // The message prints both strings so a failing row can be told apart from the others.
  for (const Case& c : cases)
    EXPECT_EQ(
        TFormPassword::samePassword(QString::fromLatin1(c.typed), QString::fromLatin1(c.stored)),
        c.same)
        << "'" << c.typed << "' against '" << c.stored << "'";
}

// offerLastName trims the name and takes it only when it fits the field. Locally the 20-letter
// name is taken; on the network "Nine12345" (9 letters) is taken and "TenLetters" (10) is not. An
// empty name keeps "Mr.X".
TEST(Windows, WelcomeDialogOffersTheLastTypedNameWhenItFits) {
  app();
  struct Case {
    bool network;
    QString last;
    QString shown;
  } const cases[] = {
      {false, QStringLiteral("  Анна "), QStringLiteral("Анна")},
      {false, QStringLiteral("TwentyLettersNameXYZ"), QStringLiteral("TwentyLettersNameXYZ")},
      {false, QString(), QStringLiteral("Mr.X")},
      {true, QStringLiteral("Nine12345"), QStringLiteral("Nine12345")},
      {true, QStringLiteral("TenLetters"), QStringLiteral("Mr.X")},
  };
  for (const Case& c : cases) {
    // The fifth argument chooses network mode; it also sets the name's length limit checked by
    // these cases.
    TFormPassword d(words::Language::English, QString(), QString(), nullptr, c.network);
    d.offerLastName(c.last);
    EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), c.shown)
        << c.last.toStdString();
  }
  // A registered player's name is never replaced.
  TFormPassword known(words::Language::English, QStringLiteral("Bob"), QStringLiteral("x"));
  // A name given to the constructor is kept even when a different last name is offered.
  known.offerLastName(QStringLiteral("Anna"));
  EXPECT_EQ(known.findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), QStringLiteral("Bob"));
}

TEST(Windows, HistoryViewerListsTheValidFilesAndShowsTheChosenOne) {
  app();
  const test_support::TempDir temp("vantorn-hist");
  const fs::path dir = temp.path() / "History";
  const files::HistoryStore store{dir, "Vantorn.clb"};
  files::HistoryRecord r;
  r.name = "Tester";
  r.result = 35;
  // File 0002 holds two records, file 0001 three; file 0003 is damaged and ends the list.
  ASSERT_FALSE(store.append({r, r}, files::Stamp{2026, 12, 11, 9, 5}).has_value());
  fs::copy_file(store.file(1), store.file(2));
  ASSERT_FALSE(store.append({r}, files::Stamp{2026, 12, 11, 9, 6}).has_value());
  // File 3 is unreadable and file 4 comes after it, so the viewer must list only files 1 and 2.
  std::ofstream(store.file(3)) << "not a history file\n";
  std::ofstream(store.file(4)) << "not listed: after the damaged one\n";

  struct Case {
    int previous;
    int shown;
    int rows;
  } const cases[] = {{0, 2, 2}, {1, 1, 3}, {2, 2, 2}, {3, 2, 2}, {9, 2, 2}};
  for (const Case& c : cases) {
    // The last argument is the previously shown file number.
    TFHistory viewer(words::Language::English, dir, "Vantorn.clb", nullptr, {}, c.previous);
    auto* list = viewer.findChild<QListWidget*>(QStringLiteral("ListBox1"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("File I0001 ")));
    EXPECT_TRUE(list->item(1)->text().startsWith(QStringLiteral("File I0002 ")));
    EXPECT_EQ(viewer.selectedFile(), c.shown) << "previous " << c.previous;
    // The list row is the file number minus one, since file numbers start at 1.
    EXPECT_EQ(list->currentRow(), c.shown - 1);
    EXPECT_EQ(viewer.rowCount(), c.rows) << "previous " << c.previous;
  }
  // Choosing another file shows its records only; numbers stand right-aligned.
  TFHistory viewer(words::Language::English, dir, "Vantorn.clb");
  auto* list = viewer.findChild<QListWidget*>(QStringLiteral("ListBox1"));
  // Changing the list's row must reload the records, here the three records of file 1.
  list->setCurrentRow(0);
  EXPECT_EQ(viewer.selectedFile(), 1);
  EXPECT_EQ(viewer.rowCount(), 3);
  auto* grid = viewer.findChild<QTableWidget*>(QStringLiteral("SG"));
  ASSERT_NE(grid, nullptr);
  // Column 4 holds the result 35 stored in each record, and column 6 names the game as local.
  EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("35"));
  EXPECT_TRUE(grid->item(0, 4)->textAlignment() & Qt::AlignRight);
  EXPECT_EQ(grid->item(0, 6)->text(), QStringLiteral("Local"));

  // A missing directory gives one disabled placeholder item, file number 0 and no records.
  TFHistory empty(words::Language::English, dir / "none", "Vantorn.clb", nullptr, {}, 1);
  auto* none = empty.findChild<QListWidget*>(QStringLiteral("ListBox1"));
  ASSERT_EQ(none->count(), 1);
  EXPECT_EQ(none->item(0)->text(), QStringLiteral("No History Files"));
  EXPECT_FALSE(none->isEnabled());
  EXPECT_EQ(empty.selectedFile(), 0);
  EXPECT_EQ(empty.rowCount(), 0);
}

TEST(Windows, TopTenHeadingFollowsTheMode) {
  app();
  const test_support::TempDir temp("vantorn-top");
  const fs::path dir = temp.path();
  // Binary mode writes the delivered player file's bytes unchanged, so the window reads a valid
  // file in either mode.
  std::ofstream(dir / "Vantorn.net", std::ios::binary) << files::PlayerFile::delivered().bytes();
  for (bool network : {false, true}) {
    TFormTopTen w(words::Language::English, dir / "Vantorn.net", network);
    auto* heading = w.findChild<QLabel*>(QStringLiteral("TopTenHeading"));
    ASSERT_NE(heading, nullptr);
    // Only the network flag changes the heading; the same file is read in both passes.
    EXPECT_EQ(heading->text(), network ? QStringLiteral("WINDOWS. NET GAMES")
                                       : QStringLiteral("WINDOWS. LOCAL GAMES WITH PC"));
  }
}

TEST(Windows, QuestionsAnswerInTheProgramsLanguage) {
  app();
  struct Case {
    words::Language language;
    QString yes, no;
  } const cases[] = {{words::Language::English, QStringLiteral("Yes"), QStringLiteral("No")},
                     {words::Language::Russian, QStringLiteral("Да"), QStringLiteral("Нет")},
                     {words::Language::Spanish, QStringLiteral("Sí"), QStringLiteral("No")}};
  for (const Case& c : cases) {
    // The box has no parent; only its buttons are checked, not the "?" text.
    const auto box = makeQuestion(nullptr, QStringLiteral("?"), c.language);
    QStringList texts;
    for (auto* b : box->buttons()) texts << b->text();
    EXPECT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts.contains(c.yes)) << texts.join(',').toStdString();
    EXPECT_TRUE(texts.contains(c.no)) << texts.join(',').toStdString();
    // No is the default, so pressing Enter answers no in every language.
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
  }
}

}  // namespace
}  // namespace vantorn::app

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>

#include "app/options_window.h"

namespace vantorn::app {
namespace {

TEST(Windows, OptionsSpeakTheChosenLanguageAtOnceAndEditACopy) {
  app();
  files::Settings s;
  // The window must start in Russian, which the tab title then confirms.
  s.language = 1;  // Russian
  TFormOptions w(s);
  auto* pages = w.findChild<QTabWidget*>();
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->tabText(1), wordText(words::Entry::Multimedia, words::Language::Russian));
  auto* languages = w.findChild<QComboBox*>(QStringLiteral("ComboBoxLan"));
  ASSERT_NE(languages, nullptr);
  // Index 0 switches the window to English at once, before any OK, as the tab text and window
  // title show.
  languages->setCurrentIndex(0);
  EXPECT_EQ(pages->tabText(1), QStringLiteral("Multimedia"));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Options"));
  auto* queue = w.findChild<QCheckBox*>(QStringLiteral("CheckQueue"));
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(queue->text(), QStringLiteral("To move on - queue"));
  queue->setChecked(true);
  auto* sizes = w.findChild<QComboBox*>(QStringLiteral("ComboBoxWSize"));
  ASSERT_NE(sizes, nullptr);
  sizes->setCurrentIndex(1);  // "Full screen", the setting's own numbering
  // settings() returns the window's edited copy: the queue box, the size at setting value 2 for
  // combo index 1, and language 0.
  EXPECT_TRUE(w.settings().moveInQueue);
  EXPECT_EQ(w.settings().windowSize, 2);
  EXPECT_EQ(w.settings().language, 0);
  EXPECT_FALSE(s.moveInQueue);  // the caller's settings are untouched
}

TEST(Windows, OptionsGrowAboutTheirCentreWhenTheLanguageChanges) {
  app();
  files::Settings s;
  s.language = 0;
  TFormOptions w(s);
  w.show();
  // Events are processed after show so the first layout is done before the move and before the
  // centre and width are read.
  QApplication::processEvents();
  w.move(300, 200);
  QApplication::processEvents();
  const QPoint centre = w.geometry().center();
  const int width = w.width();
  auto* languages = w.findChild<QComboBox*>(QStringLiteral("ComboBoxLan"));
  ASSERT_NE(languages, nullptr);
  bool grew = false;
  // Languages are visited in a mixed order and back to 0, so the window is checked while growing
  // and shrinking.
  for (int language : {1, 3, 6, 2, 0}) {
    languages->setCurrentIndex(language);
    // The window is re-laid out after the event that changed the texts.
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    grew = grew || w.width() > width;
    // The centre may drift by at most 2 pixels in total over x and y, which allows for rounding
    // when the width changes by an odd amount.
    EXPECT_LE((w.geometry().center() - centre).manhattanLength(), 2)
        << "language " << language << ": " << w.x() << "," << w.y() << " " << w.width();
  }
  // If no language widened the window, the centre check would pass without proving anything, so
  // the test fails.
  EXPECT_TRUE(grew) << "no language made the window wider: the test shows nothing";
}

}  // namespace
}  // namespace vantorn::app

#include <QSlider>

namespace vantorn::app {
namespace {

TEST(Windows, SpeedWindowChangesTheSpeedWithTheSlider) {
  app();
  // The second argument is the starting speed; the slider must show it.
  TFormSpeed w(words::Language::English, 4);
  auto* slider = w.findChild<QSlider*>(QStringLiteral("TrackBar1"));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->value(), 4);
  // speed() follows the slider as soon as its value changes.
  slider->setValue(6);
  EXPECT_EQ(w.speed(), 6);
  slider->setValue(9);  // beyond the range: the slider keeps 6
  EXPECT_EQ(w.speed(), 6);
}

// ratedCount takes the local record and an account. It keeps the total games and the score, and
// numbers the current game one past the account's KonL, so 29 gives "30". It rounds the account's
// rating to a whole number for ReiBeg and shows "?" for ReiCur, because the new rating is not
// known yet.
TEST(Windows, RatedGameCountsTheAccountsCycleAndLeavesTheRatingOpen) {
  // The record a local game would show, and an account with 29 games in its cycle.
  const TCount local{"31", "1", "0", "+35", "35", "0,00", "0,70"};
  online::TQexGame account;
  account.KonL = 29;
  // 12.5 plus 1/30 is about 12.533, just above the half, so it must round to "13" without hitting
  // a tie.
  account.Rating = 12.5 + 1.0 / 30;
  const TCount rated = ratedCount(local, account);
  EXPECT_EQ(rated.Count_KonAll, "31");
  EXPECT_EQ(rated.Count_KonCur, "30");
  EXPECT_EQ(rated.Count_ScoCur, "+35");
  EXPECT_EQ(rated.Count_ReiBeg, "13");
  EXPECT_EQ(rated.Count_ReiCur, "?");
  // -999.96 rounds to "-1000", so the rounding works for negative ratings too.
  account.Rating = -999.96;
  EXPECT_EQ(ratedCount(local, account).Count_ReiBeg, "-1000");

  // The balloon writes each current position against the total that follows it in the arguments,
  // one line each, as the expected text shows.
  const CounterBalloon b = counterBalloon(words::Language::English, 31, 30, 1, 1);
  EXPECT_EQ(b.text,
            "General number of game: 31\nNumber of round in a current cycle: 30 / 30\n"
            "Number of round in a current session: 1 / 1");
}

TEST(Windows, ScoreWindowShowsItsSevenValues) {
  app();
  // The seven fields are given in the order the windows show them, from Value1 to Value7.
  TCount c{"31", "1", "0", "+35", "35", "0,00", "0,70"};
  TFormCount w(words::Language::English, QStringLiteral("Tester"), c);
  // The title puts two blanks between "Player:" and the name.
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Player:  Tester"));
  auto* first = w.findChild<QLabel*>(QStringLiteral("Value1"));
  auto* last = w.findChild<QLabel*>(QStringLiteral("Value7"));
  ASSERT_TRUE(first && last);
  EXPECT_EQ(first->text(), QStringLiteral("31"));
  EXPECT_EQ(last->text(), QStringLiteral("0,70"));
}

}  // namespace
}  // namespace vantorn::app

#include <QKeyEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>

namespace vantorn::app {
namespace {

// Types text into a field as the user does (the field's filters run on such edits only).
void typeInto(QLineEdit* field, const QString& text) {
  // Focus first so the field gets the keys as it would from the keyboard.
  field->setFocus();
  for (const QChar ch : text) {
    // Key code 0 with the character as text makes QLineEdit insert that text, which is what the
    // field's filter reacts to.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(field, &press);
  }
}

TEST(Windows, NetworkWelcomeChecksTheAddressAndThePort) {
  app();
  // Network mode, with a stored address and port that the fields offer back.
  TFormPassword d(words::Language::English, QString(), QString(), nullptr, true,
                  QStringLiteral("10.0.0.7"), QStringLiteral("25666"));
  auto* client = d.findChild<QRadioButton*>(QStringLiteral("RadioClient"));
  auto* server = d.findChild<QRadioButton*>(QStringLiteral("RadioServer"));
  auto* name = d.findChild<QLineEdit*>(QStringLiteral("Edit1"));
  auto* address = d.findChild<QLineEdit*>(QStringLiteral("Edit4"));
  auto* port = d.findChild<QLineEdit*>(QStringLiteral("Edit5"));
  auto* games = d.findChild<QSpinBox*>(QStringLiteral("SpinEdit1"));
  ASSERT_TRUE(client && server && name && address && port && games);
  ASSERT_NE(d.findChild<QPushButton*>(QStringLiteral("Button4")), nullptr);  // "?"
  // The network name limit of 9 matches the limit offerLastName applies in network mode.
  EXPECT_EQ(name->maxLength(), 9);
  EXPECT_FALSE(games->isEnabled());
  EXPECT_EQ(games->value(), 1);
  d.show();
  // The server listens: no address to give.
  EXPECT_FALSE(address->isEnabled());
  EXPECT_TRUE(address->text().isEmpty());
  // Choosing the client enables the address field and restores the stored address the server mode
  // had emptied.
  client->setChecked(true);
  EXPECT_TRUE(address->isEnabled());
  EXPECT_EQ(address->text(), QStringLiteral("10.0.0.7"));
  // A letter puts the last accepted content back at once.
  address->clear();
  typeInto(address, QStringLiteral("127.0.1"));
  EXPECT_EQ(address->text(), QStringLiteral("127.0.1"));
  typeInto(address, QStringLiteral("x"));
  EXPECT_EQ(address->text(), QStringLiteral("127.0.1"));
  // clear() is not a typed edit, so the remembered content is still the stored port and a typed
  // letter brings "25666" back.
  port->clear();
  typeInto(port, QStringLiteral("z"));
  EXPECT_EQ(port->text(), QStringLiteral("25666"));

  int connects = 0;
  bool waitingAccepts = false;
  // The hook counts connection attempts and answers what the waiting window returned: false for
  // Cancel, true for OK.
  d.onConnect = [&] {
    ++connects;
    return waitingAccepts;
  };
  QMetaObject::invokeMethod(&d, "accept");  // two dots only
  EXPECT_EQ(statusLine(d), QStringLiteral("Incorrect IP-address!"));
  address->setText(QStringLiteral("127.0.0.1"));
  port->clear();
  // A valid address with an empty port is refused; onConnect must not be reached by either
  // refusal.
  QMetaObject::invokeMethod(&d, "accept");
  EXPECT_EQ(statusLine(d), QStringLiteral("Incorrect Port!"));
  EXPECT_EQ(connects, 0);
  port->setText(QStringLiteral("25666"));
  // The waiting window's Cancel leaves the dialog open; its OK closes it.
  QMetaObject::invokeMethod(&d, "accept");
  EXPECT_EQ(connects, 1);
  EXPECT_TRUE(d.isVisible());
  waitingAccepts = true;
  QMetaObject::invokeMethod(&d, "accept");
  EXPECT_EQ(connects, 2);
  EXPECT_FALSE(d.isVisible());
  EXPECT_TRUE(d.client());
  EXPECT_EQ(d.address(), QStringLiteral("127.0.0.1"));

  // The server's own addresses: the loop address at least, in a box shown for it.
  server->setChecked(true);
  EXPECT_FALSE(address->isEnabled());
  // receiveAddresses fills the EditIP boxes and shows those it uses; the last shown one must hold
  // the loopback address.
  d.receiveAddresses();
  QStringList shown;
  for (auto* box : d.findChildren<QLineEdit*>())
    if (box->objectName().startsWith(QStringLiteral("EditIP")) && !box->isHidden())
      shown << box->text();
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_EQ(shown.back(), QStringLiteral("127.0.0.1"));
}

TEST(Windows, WaitingWindowOffersOkOnlyWhenThePeerIsThere) {
  app();
  // With this flag the OK button stays off and Label2 stays hidden until peerConnected is called.
  TFormWait w(words::Language::English, true);
  auto* ok = w.findChild<QPushButton*>(QStringLiteral("ButtonOk"));
  auto* second = w.findChild<QLabel*>(QStringLiteral("Label2"));
  ASSERT_TRUE(ok && second);
  w.show();
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_FALSE(second->isVisible());
  w.peerConnected();
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_TRUE(second->isVisible());
  TFormWait c(words::Language::English, false);
  // noGames turns Label1 into the no-games message.
  c.noGames();
  EXPECT_EQ(c.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
            QStringLiteral("There are no accessible games"));
}

}  // namespace
}  // namespace vantorn::app

#include "platform/resources.h"

namespace vantorn::app {
namespace {

// Gathers the non-empty label texts in the order findChildren returns them; the end-game test
// relies on that order to read the place's lines as one run.
QStringList labelTexts(const QWidget& w) {
  QStringList out;
  for (auto* l : w.findChildren<QLabel*>())
    if (!l->text().isEmpty()) out << l->text();
  return out;
}

TEST(Windows, EndOfSeriesWindowSpeaksOfThePlace) {
  app();
  // Empty resources are enough here, since only label texts and the bonus styling are checked.
  const platform::Resources res{platform::ResourceLibrary{}, QString{}, QString{}};
  const auto l = words::Language::English;
  struct Case {
    int place;
    long long score;
    TFormEndGame::Mode mode;
    QStringList lines;  // the place's lines, top to bottom
    EndGameExtras extras = {};
    QStringList bonus = {};  // the bonus line's parts, when there is one
  };
  // Place 1 gives a title that depends on the mode: Master locally, Bachelor on the network,
  // Vice-President after a rated cycle. Places up to 10 count as top ten. Place 0, or a place past
  // 10, gives regrets, and the place number is added only when it is past 10. A bonus of 25 shows
  // its amount, -1 shows "No Connect!", and 0 shows no bonus line.
  const Case cases[] = {
      {1,
       420,
       TFormEndGame::Mode::Local,
       {"CONGRATULATIONS!!!", "Your result - the best!", "Result: 420",
        "You become a Master of the Order!"}},
      {1,
       420,
       TFormEndGame::Mode::Network,
       {"CONGRATULATIONS!!!", "Your result - the best!", "Result: 420",
        "You become a Bachelor of the Order!"}},
      {4,
       120,
       TFormEndGame::Mode::Local,
       {"CONGRATULATIONS!!!", "Good result!", "Result: 120",
        "You have hitted in top ten players!"}},
      {0,
       -35,
       TFormEndGame::Mode::Local,
       {"Our regrets...", "Your result keeps to wish best", "Result: -35",
        "You have not hitted in ten best players..."}},
      {11,
       90,
       TFormEndGame::Mode::Local,
       {"Our regrets...", "Your result keeps to wish best", "Result: 90 ; Place: 11",
        "You have not hitted in ten best players..."}},
      // A local game while an account is logged in earns no title.
      {1,
       420,
       TFormEndGame::Mode::Local,
       {"CONGRATULATIONS!!!", "Your result - the best!", "Result: 420"},
       {0, true}},
      // The account list after a rated cycle: the title, the bonus, a credit that failed,
      // and a place beyond the ten best without a bonus.
      {1,
       55,
       TFormEndGame::Mode::Rating,
       {"CONGRATULATIONS!!!", "Your result - the best!", "Result: 55",
        "You become the Vice-President of the order!"},
       {25, true},
       {"You get", "25", "Qexs"}},
      {7,
       40,
       TFormEndGame::Mode::Rating,
       {"CONGRATULATIONS!!!", "Good result!", "Result: 40", "You have hitted in top ten players!"},
       {-1, true},
       {"You get", "No Connect!"}},
      {11,
       12,
       TFormEndGame::Mode::Rating,
       {"Our regrets...", "Your result keeps to wish best", "Result: 12 ; Place: 11",
        "You have not hitted in ten best players..."},
       {0, true}},
  };
  for (const Case& c : cases) {
    // The extras carry the bonus and the flag the cases vary.
    TFormEndGame w(l, res, c.place, c.score, c.mode, nullptr, {}, true, c.extras);
    const QStringList texts = labelTexts(w);
    // The place's lines are found by their first line, then compared as one run so both order and
    // neighbours count.
    const qsizetype at = texts.indexOf(c.lines.front());
    ASSERT_GE(at, 0) << "place " << c.place;
    EXPECT_EQ(texts.mid(at, c.lines.size()), c.lines) << "place " << c.place;
    // Cases with three lines expect no title at all, so the local title must not appear anywhere.
    if (c.lines.size() < 4) {
      EXPECT_FALSE(texts.contains("You become a Master of the Order!"));
    }
    // With a bonus line the place's lines move up to make room for it.
    auto* bonus = w.findChild<QWidget*>(QStringLiteral("BonusLine"));
    EXPECT_EQ(bonus != nullptr, !c.bonus.isEmpty()) << "place " << c.place;
    // Line80 exists exactly when the bonus line does.
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Line80")) != nullptr, !c.bonus.isEmpty());
    if (bonus) {
      QStringList parts;
      for (auto* part : bonus->findChildren<QLabel*>()) parts << part->text();
      EXPECT_EQ(parts, c.bonus);
      // The amount stands out in yellow with a shadow.
      auto* amount = bonus->findChild<QLabel*>(QStringLiteral("BonusAmount"));
      ASSERT_TRUE(amount);
      // Only a positive bonus is drawn in yellow with an effect; "No Connect!" is not.
      if (c.extras.bonus > 0) {
        EXPECT_TRUE(amount->styleSheet().contains("#ffff00"));
        EXPECT_NE(amount->graphicsEffect(), nullptr);
      }
    }
  }
}

}  // namespace
}  // namespace vantorn::app
