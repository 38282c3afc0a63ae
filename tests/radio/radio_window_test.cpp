// The music player's buttons, the radio's start-up check, icon and window, offscreen, and
// the station list the club serves.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/internet_radio.h"
#include "app/music_player.h"
#include "files/radio_files.h"
#include "platform/audio_stream.h"
#include "platform/resources.h"
#include "platform/resources_builtin.h"
#include "radio_list.h"
#include "support/offscreen_app.h"
#include "support/temp_dir.h"

namespace vantorn::app {
namespace {

namespace fs = std::filesystem;

// Each line numbers its artist from 1, so a track's text can be matched against the player's
// one-based index N; zero lines give an empty playlist.
std::string playlistOf(int lines) {
  std::string doc;
  for (int i = 1; i <= lines; ++i) doc += "Artist_" + std::to_string(i) + "~Song.mp3\n";
  return doc;
}

class MediaWidgets : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::offscreenApp();
    // Audio is set up before any player or radio in a test makes a stream.
    platform::BASS_Init(-1, 44100, 0, nullptr);
    // The program folder sits one level below folder_, so files written through write() land in
    // the folder above the program's, which is where the radio's station list and settings are
    // read from.
    fs::create_directories(folder_ / "prog");
    window_ = std::make_unique<QWidget>();
    // The height matches the 800 that the placement test passes to place().
    window_->resize(1200, 800);
  }
  void TearDown() override { window_.reset(); }

  // Without packs the pack folder is an empty string. The missing-files test relies on this to get
  // a radio whose CanUse is false even when the station list is present.
  platform::Resources resources(bool withPacks) const {
    return platform::Resources(platform::builtinResourceLibrary(),
                               QString::fromStdString((folder_ / "prog").string()),
                               withPacks ? QStringLiteral(VANTORN_PACK_DIR) : QString());
  }
  void write(const fs::path& file, const std::string& bytes) const {
    test_support::writeBytes(folder_ / file, bytes);
  }
  // A radio checked against a station list on disk (in the folder above the program's).
  std::unique_ptr<TRadioControl> diskRadio(const platform::Resources& res) {
    // The program folder passed here is folder_/prog, so the settings and station list written by
    // write() are looked up one level above it.
    auto radio = std::make_unique<TRadioControl>(res, window_.get(), folder_ / "prog", fs::path());
    bool done = false;
    // The check from disk is expected to call its completion callback before startUpCheck returns.
    // That is why a plain local flag, tested right after, is enough.
    radio->startUpCheck(true, QString(), [&] { done = true; });
    EXPECT_TRUE(done) << "a check from disk is over at once";
    return radio;
  }

  // folder_ is a reference into temp_. temp_ must therefore stay declared first, since members are
  // initialised in declaration order.
  test_support::TempDir temp_{"vantorn-radio"};
  const fs::path& folder_ = temp_.path();
  std::unique_ptr<QWidget> window_;
};

// The table shows that the player exists only with more than four tracks. Its buttons appear only
// when it exists, the menu is shown and the scale is at least 1.5: 1.4 hides them, 1.5 shows them.
TEST_F(MediaWidgets, ThePlayerNeedsFiveTracksAndALargeWindowOnTheMenu) {
  const auto res = resources(false);
  struct Case {
    int lines;
    double scale;
    bool menu;
    bool shown;
  } cases[] = {{4, 2.0, true, false}, {5, 2.0, true, true},   {5, 1.4, true, false},
               {5, 1.5, true, true},  {5, 2.0, false, false}, {0, 2.0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lines << " lines, scale " << c.scale);
    TMyMediaPL player(res, window_.get());
    player.setPlaylist(files::parsePlaylist(playlistOf(c.lines), "http://127.0.0.1:9/musik/"));
    player.place(c.scale, 800, c.menu);
    // Create depends only on the track count, never on scale or menu.
    EXPECT_EQ(player.Create, c.lines > 4);
    EXPECT_EQ(player.buttonsShown(), c.shown);
    EXPECT_EQ(player.Max, c.lines);
    // N is only checked when there is a track to point at, and it must lie within 1..lines.
    if (c.lines > 0) {
      EXPECT_GE(player.N, 1);
      EXPECT_LE(player.N, c.lines);
    }
    if (c.shown) {
      // The same geometry is expected at scale 2.0 and 1.5, so these positions do not follow the
      // scale in the shown cases.
      EXPECT_EQ(player.ImagePlay->geometry(), QRect(10, 730, 61, 61));
      EXPECT_EQ(player.ImageVol->geometry(), QRect(140, 730, 61, 61));
      EXPECT_FALSE(player.ImagePlay->pixmap().isNull());
    }
  }
}

// From the table: a click at x 35 or more raises the volume by 5, and x 25 or less lowers it by 5.
// x 26..34 leaves it alone. The result is clamped to 0..100, so 98 becomes 100 and 3 becomes 0.
TEST_F(MediaWidgets, VolumeButtonStepsByFiveWithinBounds) {
  const auto res = resources(false);
  TMyMediaPL player(res, window_.get());
  player.setPlaylist(files::parsePlaylist(playlistOf(5), "http://127.0.0.1:9/musik/"));
  struct Case {
    int before, x, after;
  } cases[] = {{50, 35, 55}, {50, 34, 50},   {50, 30, 50},  {50, 26, 50}, {50, 25, 45},
               {50, 0, 45},  {100, 60, 100}, {98, 60, 100}, {0, 10, 0},   {3, 10, 0}};
  for (const Case& c : cases) {
    // One player serves every case, so each case sets its own starting volume and the cases do not
    // depend on their order.
    player.Volume = c.before;
    player.ImageVolClick(c.x);
    EXPECT_EQ(player.Volume, c.after) << c.before << " clicked at x " << c.x;
  }
}

TEST_F(MediaWidgets, PlayPauseAndNextKeepTheStateAndTheBalloonText) {
  const auto res = resources(false);
  TMyMediaPL player(res, window_.get());
  player.setPlaylist(files::parsePlaylist(playlistOf(6), "http://127.0.0.1:9/musik/"));
  // setPlaylist already makes a stream for the first track, before anything is played.
  ASSERT_NE(player.stream(), 0u) << "the first track's stream is made at the start";
  EXPECT_FALSE(player.Play);
  player.ImagePlayClick();
  EXPECT_TRUE(player.Play);
  player.ImagePlayClick();
  EXPECT_FALSE(player.Play);
  // The handle is kept so the test can show that Next replaces the stream rather than reusing it.
  const platform::HSTREAM before = player.stream();
  player.ImageNextClick();
  EXPECT_TRUE(player.Play) << "next plays at once";
  EXPECT_NE(player.stream(), before) << "a new stream for the chosen track";
  // From "Artist_N~Song.mp3" the balloon shows the artist with a blank for the underscore, then "
  // :  ", then the song. The text follows the N that Next chose.
  EXPECT_EQ(player.trackText(), QStringLiteral("Artist %1  :  Song").arg(player.N));
  // The unreachable address plays nothing and the timer does not move on by itself.
  player.Timer1Timer();
  // Play stays true after a tick even though the stream at the unreachable address never sounds.
  EXPECT_TRUE(player.Play);
}

// Fields are separated by '#': country code, id, name, country name, URL, logo. A line whose first
// character is '#', with or without a following blank, is a comment. That leaves two Russian
// stations and one Canadian. An empty last field means no logo.
const char* const kList =
    "# the test's stations\r\n"
    "RUS#RUS0001#One#Russian Federation#http://127.0.0.1:9/one#RRADIO_LOGO_NEWS\r\n"
    "#RUS#RUS0002#Hidden#Russian Federation#http://127.0.0.1:9/hidden#\r\n"
    "RUS#RUS0003#Three#Russian Federation#http://127.0.0.1:9/three#\r\n"
    "# RUS#RUS0004#Also hidden#Russian Federation#http://127.0.0.1:9/x#\r\n"
    "CAN#CAN0001#Maple#Canada#http://127.0.0.1:9/maple#\r\n";

TEST_F(MediaWidgets, RadioWindowListsACountrysStationsButNeverComments) {
  const auto res = resources(true);
  write("QexRadio.rad", kList);
  // The settings name station Three. The fifth line "0" leaves the radio off, and the sixth gives
  // a volume of 40.
  write("QexRadio.ini", "Three\nhttp://127.0.0.1:9/three\nRussian Federation\n\n0\n40\n0\n");
  auto radio = diskRadio(res);
  ASSERT_TRUE(radio->FRadio.CanUse);
  TFRadio window(*radio, res, WindowStyle{});
  // Every country row carries an icon, whether or not the list has stations for it.
  ASSERT_EQ(window.ComboCountry->count(), 28);
  for (int i = 0; i < 28; ++i) EXPECT_FALSE(window.ComboCountry->itemIcon(i).isNull()) << i;
  // Only the two uncommented Russian lines appear, in file order.
  ASSERT_EQ(window.ListStations->count(), 2);
  EXPECT_EQ(window.ListStations->item(0)->text(), "One");
  EXPECT_EQ(window.ListStations->item(1)->text(), "Three");
  // Row 1 is selected because the settings name Three, and the radio's URL comes from that line.
  EXPECT_EQ(window.ListStations->currentRow(), 1) << "the current station is selected";
  EXPECT_EQ(radio->FRadio.URL, "http://127.0.0.1:9/three");

  // Another country: no station of that name, so its first one is chosen.
  window.ComboCountry->setCurrentIndex(13);
  // KakStations follows the combo index. The expectations below show that row 13 is the country
  // whose only station is Maple.
  EXPECT_EQ(radio->FRadio.KakStations, 13);
  ASSERT_EQ(window.ListStations->count(), 1);
  EXPECT_EQ(radio->FRadio.Name, "Maple");
  EXPECT_EQ(radio->FRadio.Country, "Canada");
  EXPECT_EQ(radio->FRadio.Resurs, std::string(files::kUnknownLogo)) << "a line without a logo";
  // The settings left the radio off, so choosing a station changes the current station but starts
  // no stream.
  EXPECT_EQ(radio->stream(), 0u) << "the radio is off: choosing a station plays nothing";
  EXPECT_TRUE(radio->hint().endsWith(": Maple"));

  // A country without stations lists nothing.
  window.ComboCountry->setCurrentIndex(27);
  // Row 27, the last country, has no line in kList.
  EXPECT_EQ(window.ListStations->count(), 0);
}

// Only "1" on the fifth settings line turns the radio on; "0" and an unreadable "x" both leave it
// off. The volume on the sixth line is read in every case.
TEST_F(MediaWidgets, TheSettingsDecideWhetherTheRadioStartsWhenTheIntroIsLeft) {
  const auto res = resources(true);
  write("QexRadio.rad", kList);
  struct Case {
    const char* fifth;
    bool on;
  } cases[] = {{"0", false}, {"1", true}, {"x", false}};
  for (const Case& c : cases) {
    write("QexRadio.ini",
          std::string("One\nhttp://127.0.0.1:9/one\nRussian Federation\nRRADIO_LOGO_NEWS\n") +
              c.fifth + "\n70\n0\n");
    auto radio = diskRadio(res);
    EXPECT_EQ(radio->FRadio.Enabled, c.on) << c.fifth;
    // Leaving the intro starts a stream only when the settings enabled the radio.
    radio->introLeft();
    EXPECT_EQ(radio->stream() != 0, c.on) << c.fifth;
    EXPECT_EQ(radio->FRadio.Volume, 70);
  }
}

// Missing either the pack folder or the station list makes the radio unusable. It stays off even
// though its settings say "1", and toggling it only reports both file names.
TEST_F(MediaWidgets, WithoutItsFilesTheRadioCannotBeUsedAndSaysWhatIsMissing) {
  write("QexRadio.ini", "One\nhttp://127.0.0.1:9/one\nRussian Federation\n\n1\n70\n0\n");
  struct Case {
    bool pack, list;
  } cases[] = {{false, true}, {true, false}, {false, false}};
  for (const Case& c : cases) {
    // The folder is shared by all cases, so the list is removed first and rewritten only for cases
    // that have one.
    fs::remove(folder_ / "QexRadio.rad");
    if (c.list) write("QexRadio.rad", kList);
    const auto res = resources(c.pack);
    auto radio = diskRadio(res);
    SCOPED_TRACE(testing::Message() << "pack " << c.pack << ", list " << c.list);
    EXPECT_FALSE(radio->FRadio.CanUse);
    EXPECT_FALSE(radio->FRadio.Enabled) << "an unusable radio is off";
    QString told;
    // The handler is set after the start-up check, so only the message from toggle() is captured.
    radio->onMessage = [&](const QString& m) { told = m; };
    radio->toggle();
    EXPECT_EQ(told, QStringLiteral("Can`t find QexRadio.rad + QexRadio02.dll"));
    EXPECT_EQ(radio->stream(), 0u);
  }
}

TEST_F(MediaWidgets, TheIconTogglesAndTheSettingsAreWrittenWhole) {
  const auto res = resources(true);
  write("QexRadio.rad", kList);
  auto radio = diskRadio(res);
  ASSERT_TRUE(radio->FRadio.CanUse);
  const QImage off = radio->iconPicture();
  radio->toggle();
  EXPECT_TRUE(radio->FRadio.Enabled);
  EXPECT_NE(radio->stream(), 0u);
  EXPECT_NE(radio->iconPicture(), off) << "the lamp changes";
  radio->setVolume(90);
  ASSERT_TRUE(radio->save());
  std::ifstream in(folder_ / "QexRadio.ini", std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(in)), {});
  // The saved text is parsed back with the same reader the radio uses, so the file must hold the
  // whole record, not just the changed fields.
  const files::TRadio back = files::readRadioSettings(saved, files::TRadio{});
  EXPECT_TRUE(back.Enabled);
  EXPECT_EQ(back.Volume, 90);
  EXPECT_EQ(back.URL, radio->FRadio.URL);
}

// The club's list puts its own station first for every country and keeps the shipped text
// unchanged after it. Each club entry's id leads back to its own country, so the ids cannot repeat
// across countries.
TEST(ClubStationList, TheClubsStationComesFirstForEveryCountry) {
  const std::string shipped = "# shipped\r\nRUS#RUS0001#One#Russian Federation#http://one#\r\n";
  const std::string served = club::clubStationList(shipped, "http://127.0.0.1:8001/club.mp3");
  // The shipped text must be the exact tail of the served list, byte for byte.
  EXPECT_EQ(served.substr(served.size() - shipped.size()), shipped);
  for (const files::RadioCountry& c : files::radioCountries()) {
    const auto stations = files::stationsOf(served, c.code);
    ASSERT_FALSE(stations.empty()) << c.name;
    EXPECT_EQ(stations[0].name, "Vantorn Club Radio");
    EXPECT_EQ(stations[0].country, c.name);
    EXPECT_EQ(stations[0].url, "http://127.0.0.1:8001/club.mp3");
    EXPECT_EQ(stations[0].logo, "RRADIO_LOGO_CLUB");
    EXPECT_EQ(files::stationById(served, stations[0].id)->code, c.code) << "ids are unique";
  }
  EXPECT_EQ(files::stationsOf(served, "RUS").size(), 2u);
}

}  // namespace
}  // namespace vantorn::app
