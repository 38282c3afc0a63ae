// The music player's playlist and the radio's two files, read from bytes: the station list
// (QexRadio.rad, or its downloaded copy QexRadio.ser) and the radio settings (QexRadio.ini).
// Pure C++ over byte strings; every reader takes damaged input without failing.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorn::files {

// The playlist holds at most this many tracks (numbered from 1); further lines are ignored.
inline constexpr std::size_t kMaxTracks = 1000;
// The player is shown only with more tracks than this.
inline constexpr std::size_t kMinTracksForPlayer = 4;

struct PlaylistEntry {
  std::string artist;  // UTF-8, "_" shown as blanks
  std::string song;
  std::string url;  // the folder address followed by the whole line
};

// The playlist document (UTF-8), one "artist~title.mp3..." line a track. Lines without
// "~" or ".mp3" name no track and are skipped, as are blank ones.
std::vector<PlaylistEntry> parsePlaylist(std::string_view document, std::string_view folderUrl);

// One station of the station list (Windows-1251 bytes as in the file).
struct Station {
  std::string code;  // three-letter country code
  std::string id;    // characters 5 to 11 of the line
  std::string name;
  std::string country;
  std::string url;
  std::string logo;  // picture name in the radio pack; empty when the line has none
};

// A station line "code#id#name#country#address[#logo]"; nothing for a comment ("#" first),
// a blank line or a line with too few fields.
std::optional<Station> parseStation(std::string_view line);
// The stations of one country code, in file order.
std::vector<Station> stationsOf(std::string_view file, std::string_view code);
// The station with this id anywhere in the list.
std::optional<Station> stationById(std::string_view file, std::string_view id);

// The logo shown for a station whose line names none.
inline constexpr std::string_view kUnknownLogo = "RRADIO_LOGO_RADIOUN";

// The radio countries of the radio window, in their order (KakStations is the index).
struct RadioCountry {
  const char* code;    // of the station list
  const char* name;    // as the station list writes the country
  const char* region;  // two-letter region code of its flag
  // The flag: picture `frame` (14 by 12 pixels) of the continent strip "IL" + strip.
  const char* strip;
  int frame;
};
inline constexpr std::size_t kRadioCountryCount = 28;
const std::array<RadioCountry, kRadioCountryCount>& radioCountries();

// TRadio: the radio's settings and whether it can be used.
struct TRadio {
  bool CanUse = false;
  std::string Name;  // Windows-1251
  std::string URL;
  std::string Country;
  std::string Resurs;
  bool Enabled = false;
  int Volume = 30;  // percent, steps of 10
  int KakStations = 0;
};

TRadio radioDefaults();
// QexRadio.ini read over `defaults`: seven lines Name, URL, Country, Resurs, Enabled ("1"
// or "0"), Volume, KakStations. A missing or unreadable line keeps its default.
TRadio readRadioSettings(std::string_view bytes, TRadio defaults);
std::string writeRadioSettings(const TRadio& radio);

}  // namespace vantorn::files
