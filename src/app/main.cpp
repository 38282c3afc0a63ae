// vantorn: the desktop game.
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <time.h>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QStandardPaths>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string_view>

#include "app/main_window.h"
#include "calendar/calendar.h"
#include "files/file_io.h"
#include "files/player_file.h"
#include "online/service_addresses.h"

namespace {

namespace fs = std::filesystem;

// The data folder: --data-dir, else a portable folder beside the program when it holds
// the player files, else the per-user folder, which the first run fills with the
// delivered player files.
fs::path dataFolder(const QString& given) {
  // A given folder is used as it stands; it is neither created nor checked here.
  if (!given.isEmpty()) return fs::path(given.toStdString());
  const fs::path beside = fs::path(QCoreApplication::applicationDirPath().toStdString());
  // Both player files must be beside the program; with only one of them there, the per-user folder
  // is used.
  if (fs::exists(beside / "Vantorn.clb") && fs::exists(beside / "Vantorn.net")) return beside;
  const fs::path user =
      fs::path(
          QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString()) /
      "vantorn";
  // The error-code form keeps a failed creation from throwing; the error itself is not looked at.
  std::error_code ec;
  fs::create_directories(user, ec);
  // Only a missing file is written, so player files already in the folder keep their content.
  for (const char* name : {"Vantorn.clb", "Vantorn.net"})
    if (!fs::exists(user / name))
      vantorn::files::writeFileAtomic(user / name, vantorn::files::PlayerFile::delivered().bytes());
  // The folder is returned even when it could not be created or filled.
  return user;
}

// For the start-up benchmark (VANTORN_STARTUP_REPORT set): prints the wall-clock time of
// the first painted window and of the first painted menu, then the peak memory after three
// seconds on the menu, and quits.
class StartupReport : public QObject {
 public:
  // The window is not owned here and must outlive the filter.
  explicit StartupReport(vantorn::app::TForm1* window) : window_(window) {}
  // Installed on the application, the filter sees the paint events of every object. It always
  // returns false, so no paint is swallowed.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::Paint) return false;
    // The first paint of any object counts as the window's first paint.
    if (!windowDone_) {
      windowDone_ = true;
      // The report comes on the next turn of the event loop, after the paint being filtered has
      // run.
      QTimer::singleShot(0, this, [] { report("window"); });
    }
    // onMenu is asked on every paint until it first answers true.
    if (!menuDone_ && window_->onMenu()) {
      menuDone_ = true;
      QTimer::singleShot(0, this, [] { report("menu"); });
      // VmHWM is the peak resident memory line of Linux's /proc/self/status. When the file cannot
      // be opened nothing is printed, but the program still quits with status 0.
      QTimer::singleShot(3000, this, [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly))
          for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM")) std::printf("peak %s\n", line.simplified().constData());
        std::fflush(stdout);
        QCoreApplication::exit(0);
      });
    }
    return false;
  }

 private:
  // The time is printed in nanoseconds: tv_sec 12 and tv_nsec 5 give "12000000005".
  static void report(const char* what) {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    std::printf("%s %lld\n", what, static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
    std::fflush(stdout);
  }
  vantorn::app::TForm1* window_;
  bool windowDone_ = false, menuDone_ = false;
};

}  // namespace

// Qt's X11 platform takes "-name NAME" for itself, so the player's name is read from the
// raw arguments before the application sees them.
QString takeNameArgument(int& argc, char** argv) {
  // The argument list is compacted in place: kept arguments are copied down to index out, and name
  // arguments are dropped. Example: "vantorn --name Ann --fast" leaves argc 2 and argv "vantorn
  // --fast", and returns "Ann".
  QString name;
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // A name flag given last, with no value after it, is not taken and goes on to the application.
    // When a name is given several times, the last one wins.
    if ((a == "--name" || a == "-name") && i + 1 < argc) {
      name = QString::fromLocal8Bit(argv[++i]);
      continue;
    }
    // This is a prefix test; the 7 characters of "--name=" are skipped to reach the value.
    if (a.rfind("--name=", 0) == 0) {
      name = QString::fromLocal8Bit(argv[i] + 7);
      continue;
    }
    argv[out++] = argv[i];
  }
  argc = out;
  // out never exceeds the old argc, so argv[argc] lies within the array and the list still ends in
  // a null pointer.
  argv[argc] = nullptr;
  return name;
}

int main(int argc, char** argv) {
  const QString playerName = takeNameArgument(argc, argv);
  // QApplication takes argc by reference and may remove its own options from argv.
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vantorn"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Vantorn, the card game"));
  parser.addHelpOption();
  const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                   QStringLiteral("Folder of the player and settings files."),
                                   QStringLiteral("DIR"));
  const QCommandLineOption autoplay(QStringLiteral("autoplay"),
                                    QStringLiteral("The computer plays the human's seat."));
  const QCommandLineOption fast(QStringLiteral("fast"),
                                QStringLiteral("No pauses and no card flights."));
  const QCommandLineOption games(
      QStringLiteral("games"), QStringLiteral("Quit after N finished games."), QStringLiteral("N"));
  const QCommandLineOption size(QStringLiteral("size"),
                                QStringLiteral("Window size 1..5 for this run."),
                                QStringLiteral("N"));
  const QCommandLineOption host(QStringLiteral("host"),
                                QStringLiteral("Create a network game on PORT."),
                                QStringLiteral("PORT"));
  const QCommandLineOption join(QStringLiteral("join"),
                                QStringLiteral("Enter the network game at HOST:PORT."),
                                QStringLiteral("HOST:PORT"));
  const QCommandLineOption noIntro(QStringLiteral("no-intro"),
                                   QStringLiteral("Start at the menu."));
  const QCommandLineOption lang(
      QStringLiteral("lang"),
      QStringLiteral("Language 0..9 for this run (0 English, 1 Russian, 8 Japanese ...)."),
      QStringLiteral("N"));
  const QCommandLineOption date(
      QStringLiteral("date"),
      QStringLiteral("Show the menu's calendar for this day (for screenshots and demonstrations)."),
      QStringLiteral("YYYY-MM-DD"));
  const QCommandLineOption closeAtSummary(
      QStringLiteral("close-at-summary"),
      QStringLiteral("Unattended: close the window at the summary of a game."));
  const QCommandLineOption club(
      QStringLiteral("club"), QStringLiteral("The club server's base address (http://host:port)."),
      QStringLiteral("URL"));
  const QCommandLineOption account(QStringLiteral("account"),
                                   QStringLiteral("Log in to this club account at start-up."),
                                   QStringLiteral("NICK"));
  const QCommandLineOption password(QStringLiteral("password"),
                                    QStringLiteral("The password of --account."),
                                    QStringLiteral("PW"));
  const QCommandLineOption rated(QStringLiteral("rated"),
                                 QStringLiteral("With --autoplay: every game on the rating."));
  const QCommandLineOption tournament(
      QStringLiteral("tournament"),
      QStringLiteral("Open the tournament lobby and sit at table T (1..10) unattended."),
      QStringLiteral("T"));
  const QCommandLineOption tournamentWait(
      QStringLiteral("tournament-wait"),
      QStringLiteral("With --tournament: seconds to wait alone at the table (default 60)."),
      QStringLiteral("S"));
  parser.addOptions({dataDir, autoplay, fast, games, size, host, join, noIntro, lang, date,
                     closeAtSummary, club, account, password, rated, tournament, tournamentWait});
  // process() prints the help or an error and exits, both on --help and on unknown options.
  parser.process(app);

  vantorn::app::LaunchOptions options;
  options.dataDir = dataFolder(parser.value(dataDir));
  options.autoplay = parser.isSet(autoplay);
  options.fast = parser.isSet(fast);
  // One flag serves all the numeric checks; each toInt call sets it again.
  bool ok = true;
  if (parser.isSet(games)) {
    // A count of 0 passes this check; only non-numbers and negatives end the program with status
    // 2.
    options.games = parser.value(games).toInt(&ok);
    if (!ok || options.games < 0) {
      std::cerr << "vantorn: --games needs a count\n";
      return 2;
    }
  }
  // Every rejected value ends the program with status 2 before a window is made.
  if (parser.isSet(size)) {
    options.windowSize = parser.value(size).toInt(&ok);
    if (!ok || options.windowSize < 1 || options.windowSize > 5) {
      std::cerr << "vantorn: --size needs 1..5\n";
      return 2;
    }
  }
  if (parser.isSet(lang)) {
    options.language = parser.value(lang).toInt(&ok);
    if (!ok || options.language < 0 || options.language > 9) {
      std::cerr << "vantorn: --lang needs 0..9\n";
      return 2;
    }
  }
  if (parser.isSet(date)) {
    const std::string v = parser.value(date).toStdString();
    // parseIsoDate returns nothing for a day that does not exist, such as a 31st in a 30-day
    // month.
    const auto d = vantorn::calendar::parseIsoDate(v);
    if (!d) {
      std::cerr << "vantorn: --date needs a day that exists, as YYYY-MM-DD: " << v << "\n";
      return 2;
    }
    options.date = QDate(d->year, d->month, d->day);
  }
  options.name = playerName;
  if (parser.isSet(club)) {
    options.club = parser.value(club);
    // The rebased addresses are thrown away; this only checks that the base can be parsed. The
    // window rebases its own set from options.club.
    vantorn::online::ServiceAddresses probe;
    if (!vantorn::online::rebaseAddresses(probe, options.club.toStdString())) {
      std::cerr << "vantorn: --club needs http://HOST:PORT\n";
      return 2;
    }
  }
  // Options that are not set give empty strings.
  options.account = parser.value(account);
  options.password = parser.value(password);
  options.rated = parser.isSet(rated);
  if (parser.isSet(tournament)) {
    options.tournament = parser.value(tournament).toInt(&ok);
    if (!ok || options.tournament < 1 || options.tournament > 10) {
      std::cerr << "vantorn: --tournament needs a table 1..10\n";
      return 2;
    }
  }
  if (parser.isSet(tournamentWait)) {
    options.tournamentWaitSeconds = parser.value(tournamentWait).toInt(&ok);
    if (!ok || options.tournamentWaitSeconds < 1) {
      std::cerr << "vantorn: --tournament-wait needs seconds\n";
      return 2;
    }
  }
  options.noIntro = parser.isSet(noIntro);
  options.closeAtSummary = parser.isSet(closeAtSummary);
  if (parser.isSet(host)) {
    options.hostPort = parser.value(host).toInt(&ok);
    if (!ok || options.hostPort < 1 || options.hostPort > 65535) {
      std::cerr << "vantorn: --host needs a port\n";
      return 2;
    }
  }
  if (parser.isSet(join)) {
    const QString v = parser.value(join);
    // The last colon splits, so "box:5000" gives host "box" and port 5000. A colon at index 0
    // (":5000") or no colon at all means no host and is refused.
    const qsizetype colon = v.lastIndexOf(':');
    options.joinHost = v.left(colon);
    options.joinPort = colon > 0 ? v.mid(colon + 1).toInt(&ok) : 0;
    if (colon <= 0 || !ok || options.joinPort < 1 || options.joinPort > 65535) {
      std::cerr << "vantorn: --join needs HOST:PORT\n";
      return 2;
    }
  }

  // The window reads the settings and player files only in startUp, so a failure is reported
  // before anything is shown.
  vantorn::app::TForm1 window(options);
  QString message;
  if (!window.startUp(message)) {
    std::cerr << "vantorn: " << message.toStdString() << "\n";
    // The message always goes to standard error; the dialog appears only in attended runs.
    if (!options.autoplay) QMessageBox::critical(nullptr, QStringLiteral("Vantorn"), message);
    return 1;
  }
  // Declared before exec, so the filter lives as long as the event loop.
  std::unique_ptr<StartupReport> report;
  if (qEnvironmentVariableIsSet("VANTORN_STARTUP_REPORT")) {
    report = std::make_unique<StartupReport>(&window);
    app.installEventFilter(report.get());
  }
  window.show();
  window.showIntro();
  // A non-zero status from the event loop wins. Otherwise the window's own exit code is returned,
  // which shutDown may still set.
  const int status = app.exec();
  window.shutDown();
  return status != 0 ? status : window.exitCode();
}
