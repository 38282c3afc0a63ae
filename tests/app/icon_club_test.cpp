// The download icon and the help pages against a real vantorn-club on loopback: the link comes
// from the club's directory document, the file is saved where the dialog says with the sound
// of success, a missing file ends with the sound of failure and leaves nothing; the club serves
// the program's help pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/icon_column.h"
#include "club_fixture.h"
#include "online/service_addresses.h"
#include "platform/resources.h"
#include "platform/resources_builtin.h"
#include "support/offscreen_app.h"

namespace vantorn::app {
namespace {

namespace fs = std::filesystem;
using club::testing::ClubFixture;

std::string body(const std::string& reply) {
  const auto at = reply.find("\r\n\r\n");
  return at == std::string::npos ? std::string() : reply.substr(at + 4);
}

class IconClub : public ClubFixture {
 protected:
  void SetUp() override {
    test_support::offscreenApp();
    ClubFixture::SetUp();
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

}  // namespace
}  // namespace vantorn::app
