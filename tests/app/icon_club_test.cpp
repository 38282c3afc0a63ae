// The download icon and the help pages against a real vantorn-club on loopback: the link comes
// from the club's directory document, the file is saved where the dialog says with the sound
// of success, a missing file ends with the sound of failure and leaves nothing; the club serves
// the program's help pages. The window fetches the directory document once at its start and
// takes both its links and its pause switches from that one answer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/icon_column.h"
#include "app/main_window.h"
#include "app/ui_text.h"
#include "club_fixture.h"
#include "files/file_io.h"
#include "files/player_file.h"
#include "online/service_addresses.h"
#include "platform/resources.h"
#include "platform/resources_builtin.h"
#include "support/offscreen_app.h"
#include "support/temp_dir.h"

namespace vantorn::app {
namespace {

namespace fs = std::filesystem;
using club::testing::ClubFixture;

std::string body(const std::string& reply) {
  const auto at = reply.find("\r\n\r\n");
  return at == std::string::npos ? std::string() : reply.substr(at + 4);
}

// Stands between the program and the club on loopback: every connection is passed on to the
// club byte for byte, and the requests for one path are counted in what the program sends.
class CountingProxy {
 public:
  CountingProxy(int clubPort, std::string requestLine)
      : clubPort_(clubPort), line_(std::move(requestLine)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listen_, 16) != 0 ||
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    port_ = ntohs(a.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  ~CountingProxy() {
    stop_ = true;
    if (acceptor_.joinable()) acceptor_.join();
    for (std::thread& t : pumps_) t.join();
    ::close(listen_);
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int count() const { return count_; }

 private:
  void acceptLoop() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int client = ::accept(listen_, nullptr, nullptr);
      if (client < 0) continue;
      pumps_.emplace_back([this, client] { pump(client); });
    }
  }
  void pump(int client) {
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(clubPort_));
    std::string sent;  // what the program sent on this connection
    int counted = 0;
    if (::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
      pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
      char buf[16384];
      while (!stop_) {
        if (::poll(p, 2, 50) <= 0) continue;
        bool closed = false;
        for (int i = 0; i < 2; ++i) {
          if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
          const ssize_t n = ::read(p[i].fd, buf, sizeof buf);
          if (n <= 0 || ::write(p[1 - i].fd, buf, static_cast<size_t>(n)) != n) {
            closed = true;
            break;
          }
          if (i == 1) continue;
          sent.append(buf, static_cast<size_t>(n));
          int now = 0;
          for (auto at = sent.find(line_); at != std::string::npos; at = sent.find(line_, at + 1))
            if (at == 0 || sent[at - 1] == '\n') ++now;
          count_ += now - counted;
          counted = now;
        }
        if (closed) break;
      }
    }
    ::close(server);
    ::close(client);
  }

  int clubPort_;
  std::string line_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> count_{0};
  std::thread acceptor_;
  std::vector<std::thread> pumps_;  // touched by the acceptor only, joined after it
};

class IconClub : public ClubFixture {
 protected:
  void SetUp() override {
    test_support::offscreenApp();
    ClubFixture::SetUp();
  }
  // The program's window on its menu, with the delivered player files, against a club.
  static std::unique_ptr<TForm1> menuWindow(const fs::path& data, const std::string& club) {
    for (const char* name : {"Vantorn.clb", "Vantorn.net"})
      if (!files::writeFileAtomic(data / name, files::PlayerFile::delivered().bytes())) return {};
    LaunchOptions o;
    o.dataDir = data;
    o.fast = true;
    o.noIntro = true;
    o.club = QString::fromStdString(club);
    auto w = std::make_unique<TForm1>(o);
    QString message;
    if (!w->startUp(message)) return {};
    w->show();
    w->showIntro();
    QApplication::processEvents();
    if (!w->onMenu()) return {};
    return w;
  }
  std::string get(const std::string& path) {
    return club::testing::rawHttp(
        club->httpPort(),
        "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  }
};

TEST_F(IconClub, DownloadSavesTheClubsFileAndSoundsTheOutcome) {
  // The club offers the mobile edition when its static folder holds it.
  const fs::path cards = dir.path() / "downloads" / "progr" / "cards";
  fs::create_directories(cards);
  const std::string apk(200000, 'A');
  std::ofstream(cards / "Vantorn.apk", std::ios::binary) << apk;
  const auto links = online::readDirectoryNews(body(get("/directory.txt")));
  ASSERT_EQ(links.downloadLink, club->base() + "/downloads/progr/cards/Vantorn.apk");

  const platform::Resources res(platform::builtinResourceLibrary(), QString(), QString());
  QWidget parent;
  TIconColumn column(res, &parent);
  QStringList sounds;
  const fs::path saveDir = dir.path() / "saved";
  fs::create_directories(saveDir);
  QString proposed;
  column.actions.sound = [&](const QString& s) { sounds << s; };
  column.actions.saveDialog = [&](const QString& folder, const QString& name, const QString&) {
    proposed = QDir(folder).filePath(name);
    return proposed;
  };
  int ended = 0;
  column.actions.downloaded = [&](bool, const QString&) { ++ended; };
  auto run = [&](const std::string& link) {
    IconColumnSetup setup;
    setup.downloadLink = QString::fromStdString(link);
    setup.downloadFolder = QString::fromStdString(saveDir.string());
    column.ShowIconColumn(setup);
    sounds.clear();
    const int before = ended;
    column.click(ColumnIcon::ImageAdvL2);
    QElapsedTimer t;
    t.start();
    while (ended == before && t.elapsed() < 30000) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(5);
    }
    ASSERT_EQ(ended, before + 1);
  };

  run(links.downloadLink);
  EXPECT_EQ(sounds, (QStringList{QStringLiteral("WOpenFo"), QStringLiteral("WToMenK")}));
  EXPECT_EQ(fs::path(proposed.toStdString()), saveDir / "Vantorn.apk");
  std::ifstream in(saveDir / "Vantorn.apk", std::ios::binary);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), apk);

  // A file the club does not have: the failure sound, and no file.
  run(club->base() + "/downloads/progr/cards/Gone.apk");
  EXPECT_EQ(sounds, (QStringList{QStringLiteral("WOpenFo"), QStringLiteral("WWrongs")}));
  EXPECT_FALSE(fs::exists(saveDir / "Gone.apk"));
}

TEST_F(IconClub, ClubServesTheHelpPagesFromItsStaticFolder) {
  // Without the pages the first page is the club's stand-in.
  EXPECT_NE(body(get("/progr/cards.html")).find("Label_Vantorn"), std::string::npos);
  EXPECT_NE(get("/progr/en-menu.html").find(" 404 "), std::string::npos);
  fs::create_directories(dir.path() / "progr");
  for (const auto& e : fs::directory_iterator(VANTORN_HELP_SOURCE))
    fs::copy_file(e.path(), dir.path() / "progr" / e.path().filename());
  for (const char* page : {"cards.html", "en-menu.html", "ru-play.html", "help.css"}) {
    std::ifstream in(fs::path(VANTORN_HELP_SOURCE) / page, std::ios::binary);
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(body(get(std::string("/progr/") + page)), want.str()) << page;
  }
  // Only pages and their style sheet, and never outside the folder.
  for (const char* path : {"/progr/secret.db", "/progr/%2e%2e%2fx.html", "/progr/a%2fb.html"})
    EXPECT_NE(get(path).find(" 404 "), std::string::npos) << path;
}

TEST_F(IconClub, StartUpFetchesTheDirectoryOnceForTheLinksAndTheSwitches) {
  // A club that pauses the world lists and offers the mobile edition.
  const fs::path cards = dir.path() / "downloads" / "progr" / "cards";
  fs::create_directories(cards);
  std::ofstream(cards / "Vantorn.apk", std::ios::binary) << "apk";
  club::testing::ClubProcess::Options options;
  options.extra = {"--pause-top-lists"};
  start(options);
  CountingProxy proxy(club->httpPort(), "GET /directory.txt ");

  test_support::TempDir data{"vantorn-directory-once"};
  const auto window = menuWindow(data.path(), proxy.base());
  ASSERT_TRUE(window);
  TForm1& w = *window;

  // The download icon proposes the club's file once the document is there.
  TIconColumn* column = w.iconColumn();
  QString proposed;
  column->actions.sound = [](const QString&) {};
  column->actions.message = [](const QString&) {};
  column->actions.saveDialog = [&](const QString&, const QString& name, const QString&) {
    proposed = name;
    return QString();
  };
  QElapsedTimer t;
  t.start();
  while (proposed.isEmpty() && t.elapsed() < 30000) {
    column->click(ColumnIcon::ImageAdvL2);
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  EXPECT_EQ(proposed, QStringLiteral("Vantorn.apk"));

  // The same answer paused the world lists: the window says so and opens nothing.
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& m) { warnings << m; });
  w.showWorldTopTen();
  qInstallMessageHandler(previous);
  EXPECT_TRUE(
      warnings.contains(wordText(words::Entry::WorldTopTenUnavailable, words::Language::English)))
      << warnings.join(u'|').toStdString();

  // Both came with the one answer; a second fetch would have been sent before its own
  // answer had reached the window.
  EXPECT_EQ(proxy.count(), 1);
}

TEST_F(IconClub, StatisticsIconPlaysTheOpeningSoundOnce) {
  test_support::TempDir data{"vantorn-statistics-sound"};
  const auto w = menuWindow(data.path(), club->base());
  ASSERT_TRUE(w);
  QStringList played;
  w->effects().onPlay = [&](const QString& name) { played << name; };
  // The statistics window is modal: closed as soon as it shows.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  closer.start(20);
  w->iconColumn()->click(ColumnIcon::ImageAdvR3);
  EXPECT_EQ(played, QStringList{QStringLiteral("WOpenFo")});
}

}  // namespace
}  // namespace vantorn::app
