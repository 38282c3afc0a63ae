// Shows one small window in one window style, for looking at it on a real screen:
//   window_style_preview WINDOW STYLE PACKDIR [LANGUAGE [DATADIR]]   (STYLE 1, 2, 3 or full;
//   WINDOW one of Mast Pass Wait TopTen History EndG EndGBest EndGBad Count Speed Notice
//   Balloon About Adv Thank StoreLink PassLocal; LANGUAGE 0..9; DATADIR holds the player files
//   and the history folder)
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <memory>

#include "app/about_window.h"
#include "app/balloon.h"
#include "app/dialogs.h"
#include "app/notice.h"
#include "app/small_windows.h"
#include "platform/resources.h"
#include "platform/resources_builtin.h"

using namespace vantorn;

// The arguments are window key, style and pack folder, then an optional language index and data
// folder. Fewer than three arguments end with status 2 before any window is made.
int main(int argc, char** argv) {
  QApplication a(argc, argv);
  if (argc < 4) return 2;
  const QString which = QString::fromLocal8Bit(argv[1]);
  const QString style = QString::fromLocal8Bit(argv[2]);
  // The third argument is the folder searched for packs; the built-in library supplies the rest.
  const platform::Resources res(platform::builtinResourceLibrary(), QString::fromLocal8Bit(argv[3]),
                                QString());
  app::WindowStyle s;
  // "full" turns on full graphics and forces header style 2. Any other text goes through toInt, so
  // text that is not a number gives style 0.
  s.fullGraphics = style == QLatin1String("full");
  s.headerStyle = s.fullGraphics ? 2 : style.toInt();
  s.resources = &res;
  // Despite its name, en holds whichever language was chosen, and it is passed to every window
  // below.
  const auto en = argc > 4 ? words::languageFromIndex(QString::fromLocal8Bit(argv[4]).toInt())
                           : words::Language::English;
  s.language = en;
  // Without a fifth argument the literal "none" is used, so TopTen and History read paths under a
  // folder of that name.
  const std::string data = argc > 5 ? std::string(argv[5]) : std::string("none");
  // The balloon is not a dialog, so its branch runs its own event loop and returns.
  if (which == QLatin1String("Balloon")) {
    // The main window's hover balloon of "Top Ten", shown at once.
    QWidget host;
    host.setGeometry(20, 20, 420, 260);
    auto* button = new QPushButton(QStringLiteral("Top Ten"), &host);
    button->setGeometry(150, 180, 120, 34);
    host.show();
    // The balloon is shown 300 ms after the host, anchored on the button. Its colours are 0xBBGGRR
    // values, and 5000 is how long it stays, in milliseconds.
    QTimer::singleShot(300, button, [button] {
      app::ShowBalloon(QStringLiteral("Games in cycle:"), QStringLiteral("30"),
                       QStringLiteral("Comic Sans MS"), button, app::BalloonArrow::BottomLeft,
                       app::BalloonKind::Info, 9, 5000, 0x0000FF, 0xE1FFFF, 0x0000FF, 0x000080);
    });
    return a.exec();
  }
  // Holds the chosen dialog until exec returns.
  std::unique_ptr<QDialog> w;
  // Keys match exactly, except EndG, which matches by prefix: a Best suffix passes 1, Bad passes
  // 0, and anything else passes 2. Any unknown key shows the link notice. All other arguments are
  // fixed sample values.
  if (which == QLatin1String("Mast"))
    w = std::make_unique<app::TFormMast>(en, nullptr, s);
  else if (which == QLatin1String("Pass"))
    w = std::make_unique<app::TFormPassword>(en, QString(), QString(), nullptr, true,
                                             QStringLiteral("127.0.0.1"), QStringLiteral("25666"),
                                             s);
  else if (which == QLatin1String("Wait"))
    w = std::make_unique<app::TFormWait>(en, true, nullptr, s);
  else if (which == QLatin1String("TopTen"))
    w = std::make_unique<app::TFormTopTen>(en, data + "/Vantorn.clb", false, nullptr, s);
  else if (which == QLatin1String("History"))
    w = std::make_unique<app::TFHistory>(en, data + "/History", "Vantorn.clb", nullptr, s);
  else if (which.startsWith(QLatin1String("EndG")))
    w = std::make_unique<app::TFormEndGame>(en, res,
                                            which.endsWith(QLatin1String("Best"))  ? 1
                                            : which.endsWith(QLatin1String("Bad")) ? 0
                                                                                   : 2,
                                            1234, app::TFormEndGame::Mode::Local, nullptr, s);
  else if (which == QLatin1String("Count"))
    w = std::make_unique<app::TFormCount>(
        en, QStringLiteral("Anna"), app::TCount{"12", "3", "100", "140", "900", "1500", "1520"},
        nullptr, s);
  else if (which == QLatin1String("PassLocal"))
    w = std::make_unique<app::TFormPassword>(en, QString(), QString(), nullptr, false, QString(),
                                             QString(), s);
  else if (which == QLatin1String("About"))
    w = std::make_unique<app::TFormAbout>(en, nullptr, s);
  else if (which == QLatin1String("Adv"))
    w = std::make_unique<app::TFormAdv>(en, nullptr, s);
  else if (which == QLatin1String("Thank"))
    w = std::make_unique<app::TFormThank>(en, nullptr, s);
  else if (which == QLatin1String("StoreLink"))
    w = std::make_unique<app::TFormStoreLink>(en, QStringLiteral("https://store.example/vantorn"),
                                              nullptr, s);
  else if (which == QLatin1String("Speed"))
    w = std::make_unique<app::TFormSpeed>(en, 3, nullptr, s);
  else
    w = std::make_unique<app::TFormLink>(QStringLiteral("Can`t find the file QexCGraph1.dll"),
                                         QStringLiteral("The window style was set to 2."),
                                         QStringLiteral("https://example.org/"), s);
  // Placed at 20, 20 so every preview opens at the same spot on screen.
  w->move(20, 20);
  w->show();
  return a.exec();
}
