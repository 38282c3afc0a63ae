// The menu's icon columns offscreen: their places at the five window sizes, the store icon's
// rules, hints and balloons, the clicks that depend on the account and the links; the help
// pages and the auxiliary windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTableWidget>

#include <filesystem>

#include "app/about_window.h"
#include "app/balloon.h"
#include "app/help_pages.h"
#include "app/icon_column.h"
#include "app/main_window.h"
#include "app/ui_text.h"
#include "files/file_io.h"
#include "files/player_file.h"
#include "platform/resources.h"
#include "platform/resources_builtin.h"
#include "support/offscreen_app.h"
#include "support/temp_dir.h"

namespace vantorn::app {
namespace {

namespace fs = std::filesystem;
using online::AccountState;

// Any test that builds widgets calls this first, so the offscreen application exists before any
// QWidget is made.
QApplication& app() { return test_support::offscreenApp(); }

// A single resource set built from the built-in library, created on first use and shared by every
// test as a function-local static.
const platform::Resources& builtin() {
  static const platform::Resources res(platform::builtinResourceLibrary(), QString(), QString());
  return res;
}

// The five window sizes: client width and size factor (full screen on 1920 by 1080).
struct Size {
  int width;
  double s;
};
// Only factor 1.0 falls below the store icon's 1.3 threshold, so it is the one size expected to
// place four left icons instead of five.
constexpr Size kSizes[] = {{760, 1.0}, {1920, 2.16}, {990, 1.3}, {1290, 1.7}, {1520, 2.0}};

TEST(IconColumn, IconsStandAtFixedDistancesFromTheEdgesAtEverySize) {
  for (const Size& size : kSizes) {
    const auto places = iconPlaces(size.width, size.s);
    int left = 0;
    for (const IconPlace& p : places) {
      EXPECT_EQ(p.rect.size(), QSize(48, 48));
      // The left column sits 5 pixels from the left edge and the right column 53 from the right
      // edge (48 wide plus 5), so at width 760 the right icons start at x 707.
      EXPECT_TRUE(p.rect.x() == 5 || p.rect.x() == size.width - 53) << size.width;
      if (p.rect.x() == 5 && p.placed) ++left;
    }
    // The store icon (row y 217 of the left column) only from size factor 1.3.
    EXPECT_EQ(left, size.s >= 1.3 ? 5 : 4) << size.width;
    // Slot 5 keeps its rect at row 217 even where it is not placed, because this check also runs
    // at factor 1.0.
    EXPECT_EQ(places[5].rect.topLeft(), QPoint(5, 217));
    EXPECT_EQ(places[8].rect.topLeft(), QPoint(size.width - 53, 164));  // ImAc
    EXPECT_EQ(places[6].rect.topLeft(), QPoint(size.width - 53, 58));   // world top ten
  }
}

class Column : public ::testing::Test {
 protected:
  void SetUp() override {
    parent.resize(1520, 1000);
    column = std::make_unique<TIconColumn>(builtin(), &parent);
    IconColumnActions& a = column->actions;
    a.sound = [this](const QString& s) { sounds << s; };
    a.message = [this](const QString& m) { messages << m; };
    a.tournament = [this] { opened << QStringLiteral("tournament"); };
    // The entry joins folder, name and filter with bars so one string can be compared; returning
    // an empty path acts as a cancelled dialog.
    a.saveDialog = [this](const QString& folder, const QString& name, const QString& filter) {
      dialogs << folder + QLatin1Char('|') + name + QLatin1Char('|') + filter;
      return QString();
    };
    // Parked far off so that no icon opens a hover balloon by accident while the tests run.
    QCursor::setPos(3000, 3000);  // the pointer on none of the icons
    parent.show();
  }
  // Each call rebuilds the column from a fresh setup, so any field not set here takes
  // IconColumnSetup's default.
  void show(int width, double s, const QString& store,
            AccountState account = AccountState::NotLoggedIn) {
    IconColumnSetup setup;
    setup.clientWidth = width;
    setup.sizeFactor = s;
    setup.storeLink = store;
    setup.account = account;
    setup.nick = QStringLiteral("Ivan");
    setup.downloadFolder = QStringLiteral("/data");
    column->ShowIconColumn(setup);
  }
  // Counts the parent's visible labels at x 5, which is the left column's place at every size.
  int visibleLeft() const {
    int n = 0;
    for (QLabel* l : parent.findChildren<QLabel*>())
      if (l->isVisible() && l->x() == 5) ++n;
    return n;
  }

  QApplication& application = app();
  QWidget parent;
  std::unique_ptr<TIconColumn> column;
  QStringList sounds, messages, opened, dialogs;
};

TEST_F(Column, StoreIconNeedsBothALargeWindowAndAStoreLink) {
  const QString store = QStringLiteral("https://store.example/app");
  struct Case {
    double s;
    QString link;
    int left;
  } cases[] = {{1.0, store, 4}, {1.3, store, 5}, {2.0, store, 5},
               {1.0, {}, 4},    {1.3, {}, 4},    {2.16, {}, 4}};
  for (const Case& c : cases) {
    // The width follows the factor, truncated by the cast: 760 * 1.3 = 988 and 760 * 2.16 =
    // 1641.6, giving 1641.
    show(static_cast<int>(760 * c.s), c.s, c.link);
    EXPECT_EQ(visibleLeft(), c.left) << c.s << " " << c.link.toStdString();
    // The store icon is visible exactly when five left icons show.
    EXPECT_EQ(column->icon(ColumnIcon::ImageAdvL3)->isVisible(), c.left == 5);
  }
}

TEST_F(Column, IconsStandOnTheTableUnderThem) {
  IconColumnSetup setup;
  // A solid green table behind the icons, so any pixel showing that green came through the
  // picture's transparency.
  setup.background = QImage(760, 500, QImage::Format_RGB32);
  setup.background.fill(QColor(0, 128, 0));
  column->ShowIconColumn(setup);
  // The help icon's corner is transparent in its picture: the table shows through.
  const QImage pic = column->icon(ColumnIcon::ImHp)->pixmap().toImage();
  // The composed pixmap's corner pixel equals the background, so the icon was drawn over the table
  // rather than over a blank fill.
  EXPECT_EQ(pic.pixelColor(0, 0), QColor(0, 128, 0));
}

TEST_F(Column, HintsAndBalloonsSpeakTheLanguageAndTheAccountState) {
  show(760, 1.0, {}, AccountState::LoggedIn);
  EXPECT_EQ(column->icon(ColumnIcon::ImageAdvL2)->toolTip(),
            QStringLiteral("Download \"Vantorn.apk\""));
  EXPECT_EQ(column->balloonText(ColumnIcon::ImHp),
            std::make_pair(QStringLiteral("Help"), QStringLiteral("Online-Help")));
  EXPECT_EQ(column->balloonText(ColumnIcon::ImageAdvR2),
            std::make_pair(QStringLiteral("World Top 10"),
                           QStringLiteral("Windows / Android / Account")));
  // The store icon has no balloon, so it keeps the plain hint checked further down.
  EXPECT_TRUE(column->balloonText(ColumnIcon::ImageAdvL3).first.isEmpty());
  // Hovering the account icon while logged in shows the nick under the state.
  QLabel* account = column->icon(ColumnIcon::ImAc);
  // A synthetic Enter stands in for the pointer, which SetUp parked off screen.
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(account, &enter);
  QApplication::processEvents();
  TBalloon* balloon = nullptr;
  // The balloon is a top-level window, so it is found among all top-level widgets by its type and
  // visibility.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* b = qobject_cast<TBalloon*>(w); b && b->isVisible()) balloon = b;
  ASSERT_NE(balloon, nullptr);
  EXPECT_EQ(balloon->title(), QStringLiteral("You are logged in to your account!"));
  EXPECT_EQ(balloon->text(), QStringLiteral("Ivan"));
  // Deleted so that later searches in this test cannot find this balloon.
  delete balloon;
  // A balloon replaces the plain hint, which shows only where there is no balloon.
  QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), QPoint(5, 5));
  // The filter consumes the tooltip event on an icon that has a balloon and lets it through on one
  // that has none.
  EXPECT_TRUE(column->eventFilter(account, &tip));
  EXPECT_FALSE(column->eventFilter(column->icon(ColumnIcon::ImageAdvL3), &tip));

  // A fresh setup with only the language set switches both the hints and the balloon texts to
  // Russian.
  IconColumnSetup russian;
  russian.language = words::Language::Russian;
  column->ShowIconColumn(russian);
  EXPECT_EQ(column->icon(ColumnIcon::ImTR)->toolTip(), QStringLiteral("Онлайн-турнир"));
  EXPECT_EQ(column->balloonText(ColumnIcon::ImageAdvR3).second, QStringLiteral("World-Статистика"));
}

TEST_F(Column, ABalloonHandsItsIconTheClicksAndUncoversTheIconsBelow) {
  show(760, 1.0, {});
  bool helped = false;
  column->actions.help = [&] { helped = true; };
  QLabel* help = column->icon(ColumnIcon::ImHp);
  // Returns a QPointer so the checks after closing stay valid even if the balloon deletes itself.
  auto openBalloon = [&]() -> QPointer<TBalloon> {
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(help, &enter);
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<TBalloon*>(w); b && b->isVisible()) return b;
    return nullptr;
  };
  // Converts a global point to balloon-local coordinates. A press carries the left button in both
  // fields, a release only as the changed button, and a move in neither.
  auto mouse = [](TBalloon* b, QEvent::Type type, QPoint global) {
    const QPoint local = global - b->geometry().topLeft();
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(b, &e);
  };
  // The help icon's rectangle in global coordinates, the same space as the balloon's geometry it
  // is compared against.
  const QRect icon(help->mapToGlobal(QPoint(0, 0)), help->size());

  // The balloon opens over the lower half of its own icon: a click there is the icon's.
  QPointer<TBalloon> balloon = openBalloon();
  ASSERT_TRUE(balloon);
  // Below and right of centre, inside the icon's lower half where the open balloon overlaps it.
  const QPoint onIcon = icon.center() + QPoint(4, 12);
  ASSERT_TRUE(balloon->openGeometry().contains(onIcon));
  mouse(balloon, QEvent::MouseButtonPress, onIcon);
  mouse(balloon, QEvent::MouseButtonRelease, onIcon);
  QApplication::processEvents();
  EXPECT_TRUE(helped);
  EXPECT_EQ(sounds, QStringList{QStringLiteral("WOpenFo")});

  // Over the tournament icon below, the pointer has left the help icon: the balloon closes.
  balloon = openBalloon();
  ASSERT_TRUE(balloon);
  const QPoint below = column->icon(ColumnIcon::ImTR)->mapToGlobal(QPoint(10, 2));
  ASSERT_TRUE(balloon->openGeometry().contains(below));
  // A move still inside the icon keeps the balloon open; only moving onto the icon below closes
  // it.
  mouse(balloon, QEvent::MouseMove, onIcon);
  EXPECT_TRUE(balloon && balloon->isVisible());
  mouse(balloon, QEvent::MouseMove, below);
  QApplication::processEvents();
  // Closed means the balloon is either deleted or hidden.
  EXPECT_TRUE(!balloon || !balloon->isVisible());
}

TEST_F(Column, TournamentOpensOnlyForALoggedInPlayer) {
  show(760, 1.0, {}, AccountState::NotLoggedIn);
  column->click(ColumnIcon::ImTR);
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_EQ(messages, QStringList{QStringLiteral("Log in to your account!")});
  EXPECT_EQ(sounds, QStringList{QStringLiteral("WOpenFo")});
  // Both logged-in states open the tournament and add no message, so the totals end at two
  // openings and the one earlier message.
  for (AccountState s : {AccountState::LoggedIn, AccountState::RatedPlay}) {
    show(760, 1.0, {}, s);
    column->click(ColumnIcon::ImTR);
  }
  EXPECT_EQ(opened.size(), 2);
  EXPECT_EQ(messages.size(), 1);
}

TEST_F(Column, DownloadWithoutALinkIsUnavailableAndOpensNoDialog) {
  show(760, 1.0, {});
  // With no download link set, the click shows the unavailable message instead of asking where to
  // save.
  column->click(ColumnIcon::ImageAdvL2);
  EXPECT_TRUE(dialogs.isEmpty());
  EXPECT_EQ(messages,
            QStringList{QStringLiteral("\"Vantorn\" in Apk is temporarily unavailable!")});
}

TEST_F(Column, DownloadProposesTheLinksFileNameAndFilter) {
  // The proposed name is the link's last path segment, and the filter is built from its extension.
  EXPECT_EQ(proposedFileName(QStringLiteral("http://h:1/downloads/progr/cards/Vantorn.apk")),
            QStringLiteral("Vantorn.apk"));
  EXPECT_EQ(downloadFilter(QStringLiteral("http://h:1/downloads/progr/cards/Vantorn.apk")),
            QStringLiteral("apk|*.apk|"));
  IconColumnSetup setup;
  setup.downloadLink = QStringLiteral("http://127.0.0.1:9/x/Game-2.apk");
  setup.downloadFolder = QStringLiteral("/data");
  column->ShowIconColumn(setup);
  column->click(ColumnIcon::ImageAdvL2);
  // Cancelled in the dialog: nothing is fetched, no sound after the click's.
  EXPECT_EQ(dialogs, QStringList{QStringLiteral("/data|Game-2.apk|apk (*.apk)")});
  EXPECT_FALSE(column->downloading());
  EXPECT_EQ(sounds, QStringList{QStringLiteral("WOpenFo")});
}

TEST(HelpPages, EachStageOpensItsTopicAndOtherLanguagesReadEnglish) {
  app();
  test_support::TempDir dir{"vantorn-help"};
  for (const char* name : {"en-menu.html", "en-play.html", "ru-play.html"})
    QFile(QString::fromStdString((dir.path() / name).string())).open(QIODevice::WriteOnly);
  const QString folder = QString::fromStdString(dir.path().string());
  struct Case {
    int context;
    words::Language language;
    const char* file;
  } cases[] = {{1, words::Language::English, "en-menu.html"},
               {5, words::Language::Russian, "ru-play.html"},
               {5, words::Language::Japanese, "en-play.html"},
               {1, words::Language::Russian, "en-menu.html"}};
  for (const Case& c : cases) {
    QUrl seen;
    QString told;
    EXPECT_TRUE(openHelpPage(
        folder, c.language, helpTopic(c.context), QStringLiteral("top"),
        [&](const QString& t) { told = t; },
        [&](const QUrl& u) {
          seen = u;
          return true;
        }));
    EXPECT_EQ(QFileInfo(seen.toLocalFile()).fileName(), QString::fromLatin1(c.file));
    EXPECT_EQ(seen.fragment(), QStringLiteral("top"));
    EXPECT_TRUE(told.isEmpty());
  }
  EXPECT_EQ(helpTopic(2), QStringLiteral("deal"));
  EXPECT_EQ(helpTopic(10), QStringLiteral("end"));
  // No browser: the notice names the page.
  QString told;
  // With the opener failing, openHelpPage returns false and the notice names the page by its
  // native path.
  EXPECT_FALSE(openHelpPage(
      folder, words::Language::English, QStringLiteral("menu"), {},
      [&](const QString& t) { told = t; }, [](const QUrl&) { return false; }));
  EXPECT_TRUE(told.contains(QDir::toNativeSeparators(folder + QStringLiteral("/en-menu.html"))))
      << told.toStdString();
}

TEST(HelpPages, DeliveredPagesHaveNoDeadLinks) {
  const QDir help(QStringLiteral(VANTORN_HELP_SOURCE));
  const QStringList pages = help.entryList({QStringLiteral("*.html")});
  ASSERT_GE(pages.size(), 17);
  for (const char* topic : {"menu", "deal", "play", "end", "club", "tournament", "options"})
    for (const char* lang : {"en", "ru"})
      EXPECT_TRUE(pages.contains(QStringLiteral("%1-%2.html").arg(lang, topic))) << lang << topic;
  // Captures each target up to a quote or a fragment mark, so "page.html#x" is checked as
  // "page.html" and a bare "#x" link gives no match.
  const QRegularExpression href(QStringLiteral("href=\"([^\"#]+)"));
  for (const QString& page : pages) {
    QFile f(help.filePath(page));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    for (auto it = href.globalMatch(text); it.hasNext();) {
      const QString target = it.next().captured(1);
      EXPECT_TRUE(help.exists(target)) << page.toStdString() << " -> " << target.toStdString();
    }
  }
}

TEST(HelpPages, WindowStageGivesTheHelpContext) {
  app();
  test_support::TempDir dir{"vantorn-help-stage"};
  for (const char* name : {"Vantorn.clb", "Vantorn.net"})
    ASSERT_TRUE(files::writeFileAtomic(dir.path() / name, files::PlayerFile::delivered().bytes()));
  LaunchOptions o;
  o.dataDir = dir.path();
  // One unattended game, so the window passes through every stage without input.
  o.autoplay = true;
  o.fast = true;
  o.games = 1;
  TForm1 w(o);
  QString message;
  ASSERT_TRUE(w.startUp(message)) << message.toStdString();
  QList<int> f1;
  // The hook replaces opening the help and records the context that F1 asked for.
  w.helpHook = [&](int topic) { f1 << topic; };
  w.show();
  w.showIntro();
  QApplication::processEvents();
  ASSERT_TRUE(w.onMenu());
  QKeyEvent key(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(&w, &key);
  EXPECT_EQ(f1, QList<int>{1});
  // The unattended player deals, begins, plays and sums up: every stage is seen in turn.
  QList<int> seen{w.helpContext()};
  QElapsedTimer t;
  t.start();
  // Stops once more than four stages are seen and the last is back at 2, the next deal, or after
  // 60 seconds.
  while (t.elapsed() < 60000 && !(seen.size() > 4 && seen.last() == 2)) {
    QApplication::processEvents();
    // Only a change of stage is appended, so each visit to a stage appears once.
    if (w.helpContext() == seen.last()) continue;
    seen << w.helpContext();
    QApplication::sendEvent(&w, &key);  // F1 opens the help at the new stage
  }
  // Up to the next deal.
  EXPECT_EQ(seen, (QList<int>{1, 2, 5, 10, 2}));
  // Each F1 reported the stage current when it was pressed, so the hook's list equals the stages
  // seen.
  EXPECT_EQ(f1, seen);
}

TEST(AuxWindows, AboutListsEveryOutsideSourceWithItsLicence) {
  app();
  // Rows of both tables under the first heading are read, with header and separator lines
  // excepted; the table under the Radio subheading is not read. Backticks are stripped from cells.
  const QString md = QStringLiteral(
      "# Credits\n\n| What | Source | Licence |\n|---|---|---|\n| Faces `deck 1` | pkg a | GPL-2+ "
      "|\n\n| Music | ours | own |\n\n## Radio\n\n| RUS | x | y |\n");
  const auto rows = parseCredits(md);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].what, QStringLiteral("Faces deck 1"));
  EXPECT_EQ(rows[0].licence, QStringLiteral("GPL-2+"));
  EXPECT_EQ(rows[1].source, QStringLiteral("ours"));
  ASSERT_FALSE(programCredits().empty());
  // The licence column's header must follow the window's language, checked in two languages.
  for (words::Language l : {words::Language::English, words::Language::Japanese}) {
    TFormAbout about(l);
    auto* grid = about.findChild<QTableWidget*>(QStringLiteral("GridCredits"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), static_cast<int>(programCredits().size()));
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), wordText(words::Entry::AboutLicence, l));
    // Every credit row carries a licence.
    for (int r = 0; r < grid->rowCount(); ++r) EXPECT_FALSE(grid->item(r, 2)->text().isEmpty());
    EXPECT_TRUE(about.findChild<QLabel*>(QStringLiteral("LabelVersion"))->text().endsWith("5.7f"));
  }
}

}  // namespace
}  // namespace vantorn::app
