// The playlist, the station list and the radio settings read from bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "files/radio_files.h"

namespace vantorn::files {
namespace {

// A line counts as a track only if it has both "~" and ".mp3"; blank lines and other lines are
// skipped.
TEST(Playlist, LinesBecomeTracksWithBlanksAndTheFolderAddress) {
  const auto tracks = parsePlaylist(
      "Mira_Holt~Copper_Rain.mp3\r\n"
      "\n"
      "not a track\n"
      "Solo~no extension\n"
      "A~B~C.mp3?x=1\n",
      "http://club/musik/");
  ASSERT_EQ(tracks.size(), 2u);
  // Underscores in artist and title become spaces, while the address joins the folder and the line
  // with its CR removed.
  EXPECT_EQ(tracks[0].artist, "Mira Holt");
  EXPECT_EQ(tracks[0].song, "Copper Rain");
  EXPECT_EQ(tracks[0].url, "http://club/musik/Mira_Holt~Copper_Rain.mp3");
  // The artist ends at the first "~", the title at ".mp3"; the address keeps the whole line.
  EXPECT_EQ(tracks[1].artist, "A");
  EXPECT_EQ(tracks[1].song, "B~C");
  EXPECT_EQ(tracks[1].url, "http://club/musik/A~B~C.mp3?x=1");
}

// Only the first kMaxTracks lines are kept; the rest of the 1200 are dropped, so the last track is
// t999.
TEST(Playlist, KeepsAtMostAThousandTracks) {
  std::string doc;
  for (int i = 0; i < 1200; ++i) doc += "a~t" + std::to_string(i) + ".mp3\n";
  const auto tracks = parsePlaylist(doc, "");
  ASSERT_EQ(tracks.size(), kMaxTracks);
  EXPECT_EQ(tracks.back().song, "t999");
}

TEST(StationList, FieldsAndTheIdAtCharactersFiveToEleven) {
  // Fields are separated by '#': code, id, name, country, address and an optional logo.
  const auto s = parseStation("FRA#FRA0002#FIP#France#http://x/fip.mp3#RRADIO_LOGO_JAZZ");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->code, "FRA");
  EXPECT_EQ(s->id, "FRA0002");
  EXPECT_EQ(s->name, "FIP");
  EXPECT_EQ(s->country, "France");
  EXPECT_EQ(s->url, "http://x/fip.mp3");
  EXPECT_EQ(s->logo, "RRADIO_LOGO_JAZZ");
  // Without a sixth field the logo is empty.
  const auto noLogo = parseStation("FRA#FRA0003#Other#France#http://y");
  ASSERT_TRUE(noLogo);
  EXPECT_EQ(noLogo->logo, "");
}

TEST(StationList, CommentsBlankAndShortLinesAreNeverStations) {
  for (const char* line :
       {"#RUS#RUS0001#Hidden#Russian Federation#http://h#", "#", "", "RUS#RUS0001#Name#Russia",
        "RUS#X#N#C#http://u", "RUS#RUS0001#Name#Russian Federation##logo"})
    EXPECT_FALSE(parseStation(line)) << line;
}

TEST(StationList, ACountrysStationsInFileOrderWithoutComments) {
  const std::string file =
      "# list\r\n"
      "RUS#RUS0001#One#Russian Federation#http://1#\r\n"
      "#RUS#RUS0009#Commented#Russian Federation#http://9#\r\n"
      "USA#USA0001#Other#USA#http://2#\r\n"
      "RUS#RUS0002#Two#Russian Federation#http://3#L\r\n";
  // stationsOf keeps the file order and skips commented lines, even those carrying the requested
  // code.
  const auto rus = stationsOf(file, "RUS");
  ASSERT_EQ(rus.size(), 2u);
  EXPECT_EQ(rus[0].name, "One");
  EXPECT_EQ(rus[1].name, "Two");
  // stationById also ignores commented lines.
  EXPECT_FALSE(stationById(file, "RUS0009"));
  ASSERT_TRUE(stationById(file, "USA0001"));
  // The trailing '#' before CR LF does not end up in the address.
  EXPECT_EQ(stationById(file, "USA0001")->url, "http://2");
}

TEST(RadioSettings, WrittenAndReadBack) {
  TRadio r = radioDefaults();
  r.Name = "\xD0\xE0\xE4\xE8\xEE";  // Windows-1251 text stays as it is
  r.URL = "http://127.0.0.1:8000/club.mp3";
  r.Country = "Canada";
  r.Resurs = "RRADIO_LOGO_CLUB";
  r.Enabled = true;
  r.Volume = 70;
  r.KakStations = 13;
  // Writing and reading back keeps every field, with the defaults as the fallback.
  const TRadio back = readRadioSettings(writeRadioSettings(r), radioDefaults());
  EXPECT_EQ(back.Name, r.Name);
  EXPECT_EQ(back.URL, r.URL);
  EXPECT_EQ(back.Country, r.Country);
  EXPECT_EQ(back.Resurs, r.Resurs);
  EXPECT_TRUE(back.Enabled);
  EXPECT_EQ(back.Volume, 70);
  EXPECT_EQ(back.KakStations, 13);
}

TEST(RadioSettings, DamagedLinesKeepTheirDefaults) {
  const TRadio d = radioDefaults();
  struct Case {
    const char* file;
    bool enabled;
    int volume, country;
    bool defaultStation;
  } cases[] = {
      {"", false, 30, 0, true},
      {"N\nhttp://u\nC\nL\n0\n50\n3\n", false, 50, 3, false},  // fifth line "0": off
      {"N\nhttp://u\nC\nL\n1\n50\n3\n", true, 50, 3, false},
      {"N\nhttp://u\nC\nL\nyes\n-5\n28\n", false, 30, 0, false},
      {"N\nhttp://u\nC\nL\n1\n101\n2x\n", true, 30, 0, false},
      {"\n\n\n\n1\n 40 \n27", true, 40, 27, true},  // no station: the default one whole
      {"\xFF\xFE garbage", false, 30, 0, true},
  };
  // Each line is checked on its own: a bad value keeps its default while the other lines still
  // count.
  for (const Case& c : cases) {
    const TRadio r = readRadioSettings(c.file, d);
    SCOPED_TRACE(c.file);
    EXPECT_EQ(r.Enabled, c.enabled);
    EXPECT_EQ(r.Volume, c.volume);
    EXPECT_EQ(r.KakStations, c.country);
    EXPECT_EQ(r.URL == d.URL && r.Name == d.Name, c.defaultStation);
  }
}

// The radio countries' flags are cut from the continent strips by the country table of the
// asset data: each country's frame must be its own region's.
TEST(RadioCountries, FlagsPointAtTheirRegionInTheCountryTable) {
  const char* source = std::getenv("VANTORN_SOURCE_DIR");
  // The test needs VANTORN_SOURCE_DIR to find the shipped assets.
  ASSERT_NE(source, nullptr);
  std::ifstream in(std::string(source) + "/assets/countries.txt");
  ASSERT_TRUE(in);
  // The number before '|' in the table picks the continent strip.
  const std::map<std::string, std::string> strips = {{"1", "Euro"}, {"2", "Asia"}, {"3", "NAme"},
                                                     {"4", "SAme"}, {"5", "Ocea"}, {"6", "Afri"}};
  std::map<std::string, std::pair<std::string, int>> where;
  // Lines that are blank, start with '#' or lack '|' are skipped; each region after '|' gets its
  // frame number, counting from 1 in order.
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line.find('|') == std::string::npos) continue;
    std::istringstream regions(line.substr(line.find('|') + 1));
    int frame = 0;
    for (std::string r; regions >> r;)
      where[r] = {strips.at(line.substr(0, line.find('|'))), ++frame};
  }
  std::set<std::string> codes;
  // Every radio country's region must be in the table, with the same strip and frame, and a
  // 3-letter code.
  for (const RadioCountry& c : radioCountries()) {
    ASSERT_TRUE(where.count(c.region)) << c.region;
    EXPECT_EQ(where[c.region].first, c.strip) << c.name;
    EXPECT_EQ(where[c.region].second, c.frame) << c.name;
    EXPECT_EQ(std::string(c.code).size(), 3u);
    codes.insert(c.code);
  }
  // Equal counts mean no two radio countries share a code.
  EXPECT_EQ(codes.size(), kRadioCountryCount);
}

// The shipped station list: every radio country has stations, every line reads.
TEST(RadioCountries, TheShippedListCoversEveryCountry) {
  const char* source = std::getenv("VANTORN_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::ifstream in(std::string(source) + "/assets/stations.utf8");
  ASSERT_TRUE(in);
  std::ostringstream s;
  s << in.rdbuf();
  const std::string file = s.str();
  std::set<std::string> ids;
  for (const RadioCountry& c : radioCountries()) {
    const auto stations = stationsOf(file, c.code);
    EXPECT_FALSE(stations.empty()) << c.name;
    for (const auto& st : stations) {
      EXPECT_EQ(st.country, c.name) << st.id;
      EXPECT_TRUE(st.url.rfind("http://", 0) == 0 || st.url.rfind("https://", 0) == 0) << st.id;
      // Station ids must be unique across the whole list.
      EXPECT_TRUE(ids.insert(st.id).second) << "twice: " << st.id;
    }
  }
  const TRadio d = radioDefaults();
  // The default station's address must be the list's RUS0001 entry.
  const auto first = stationById(file, "RUS0001");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->url, d.URL) << "the default station is the list's own";
}

}  // namespace
}  // namespace vantorn::files
