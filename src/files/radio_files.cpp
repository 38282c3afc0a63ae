/*
 * Splits byte texts into lines and reads three formats from them. Playlist lines become artist,
 * song and address. Station-list lines split on "#" become Station records, which stationsOf and
 * stationById filter. The seven-line radio settings are read over a given TRadio and written back
 * in the same order. Every reader goes through lines(), so LF and CR LF files read alike, and bad
 * lines are skipped or leave defaults in place rather than failing.
 */
#include "files/radio_files.h"

#include <algorithm>
#include <charconv>

namespace vantorn::files {

namespace {

// The lines of a text, without their line ends (LF or CR LF).
std::vector<std::string_view> lines(std::string_view text) {
  // The returned views point into the caller's text, which must outlive them. Blank lines in the
  // middle are kept as empty entries, so an index matches the file's line. A final line end adds
  // no empty last line, because the loop stops once the remainder is empty.
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

// Turns every underscore into a space, e.g. "Deep_Purple" becomes "Deep Purple".
std::string blanks(std::string_view s) {
  std::string out(s);
  std::replace(out.begin(), out.end(), '_', ' ');
  return out;
}

// Takes only a whole decimal integer within low..high after trimming spaces at both ends: "  42 "
// gives 42, while "42x", "" or 101 with high 100 give nothing.
std::optional<int> number(std::string_view s, int low, int high) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < low || v > high) return std::nullopt;
  return v;
}

}  // namespace

std::vector<PlaylistEntry> parsePlaylist(std::string_view document, std::string_view folderUrl) {
  std::vector<PlaylistEntry> out;
  for (std::string_view line : lines(document)) {
    // Stops once kMaxTracks entries are taken, so later lines are never examined.
    if (out.size() == kMaxTracks) break;
    const std::size_t tilde = line.find('~');
    // ".mp3" is searched for only after the first "~". A line with no tilde is skipped whatever
    // this search finds.
    const std::size_t mp3 = line.find(".mp3", tilde == std::string_view::npos ? 0 : tilde);
    if (tilde == std::string_view::npos || mp3 == std::string_view::npos) continue;
    // For "A_B~Song_X.mp3", tilde is 3 and mp3 is 10, so the artist is "A B" and the song is the 6
    // characters from index 4, "Song X". The url is the folder address plus the untouched line.
    out.push_back({blanks(line.substr(0, tilde)), blanks(line.substr(tilde + 1, mp3 - tilde - 1)),
                   std::string(folderUrl) + std::string(line)});
  }
  return out;
}

std::optional<Station> parseStation(std::string_view line) {
  // A comment line or an empty line yields nothing.
  if (line.empty() || line.front() == '#') return std::nullopt;
  std::vector<std::string_view> fields;
  // Splits on every "#" and keeps empty fields, so "a##b" gives three fields and a trailing "#"
  // adds an empty last one.
  for (std::size_t at = 0;;) {
    const std::size_t hash = line.find('#', at);
    fields.push_back(line.substr(at, hash == std::string_view::npos ? line.npos : hash - at));
    if (hash == std::string_view::npos) break;
    at = hash + 1;
  }
  // The id is the seven characters after the three-letter code and its "#".
  if (fields.size() < 5 || fields[0].size() != 3 || fields[1].size() != 7 || fields[4].empty())
    return std::nullopt;
  Station s;
  s.code = fields[0];
  s.id = line.substr(4, 7);  // = fields[1]
  s.name = fields[2];
  s.country = fields[3];
  s.url = fields[4];
  // Fields after the sixth are ignored.
  if (fields.size() > 5) s.logo = fields[5];
  return s;
}

std::vector<Station> stationsOf(std::string_view file, std::string_view code) {
  std::vector<Station> out;
  for (std::string_view line : lines(file))
    if (auto s = parseStation(line); s && s->code == code) out.push_back(std::move(*s));
  return out;
}

std::optional<Station> stationById(std::string_view file, std::string_view id) {
  for (std::string_view line : lines(file))
    if (auto s = parseStation(line); s && s->id == id) return s;
  return std::nullopt;
}

const std::array<RadioCountry, kRadioCountryCount>& radioCountries() {
  // The flags: the frame of the region in its continent strip (the order of the country table).
  static const std::array<RadioCountry, kRadioCountryCount> table = {{
      {"RUS", "Russian Federation", "RU", "Euro", 1},
      {"UA0", "Ukraine", "UA", "Euro", 46},
      {"BEL", "Belarus", "BY", "Euro", 5},
      {"MOL", "Moldova", "MD", "Euro", 32},
      {"EST", "Estonia", "EE", "Euro", 12},
      {"LAT", "Latvia", "LV", "Euro", 26},
      {"LIT", "Lithuania", "LT", "Euro", 28},
      {"ARM", "Armenia", "AM", "Asia", 2},
      {"GEO", "Georgia", "GE", "Asia", 13},
      {"AZE", "Azerbaijan", "AZ", "Asia", 3},
      {"KZ0", "Kazakhstan", "KZ", "Asia", 22},
      {"UZ0", "Uzbekistan", "UZ", "Asia", 49},
      {"USA", "USA", "US", "NAme", 34},
      {"CAN", "Canada", "CA", "NAme", 9},
      {"UK0", "United Kingdom", "GB", "Euro", 48},
      {"AUS", "Australia", "AU", "Ocea", 2},
      {"DE0", "Deutschland", "DE", "Euro", 16},
      {"FRA", "France", "FR", "Euro", 15},
      {"ITA", "Italy", "IT", "Euro", 24},
      {"NED", "Netherlands", "NL", "Euro", 34},
      {"SWE", "Sweden", "SE", "Euro", 44},
      {"CZ0", "Czech Republic", "CZ", "Euro", 10},
      {"ESP", "Spain", "ES", "Euro", 43},
      {"BRA", "Brazil", "BR", "SAme", 3},
      {"IND", "India", "IN", "Asia", 15},
      {"CHI", "China", "CN", "Asia", 10},
      {"JAP", "Japan", "JP", "Asia", 20},
      {"SK0", "South Korea", "KR", "Asia", 40},
  }};
  return table;
}

TRadio radioDefaults() {
  // Values used before readRadioSettings overlays a file. CanUse keeps its member default, false.
  TRadio r;
  r.Name = "\xC0\xE2\xF2\xEE\xF0\xE0\xE4\xE8\xEE Moscow";  // "Авторадио Moscow"
  r.URL = "https://srv01.gpmradio.ru/stream/air/aac/64/100";
  r.Country = "Russian Federation";
  r.Resurs = "RRADIO_LOGO_AVTORADIO";
  r.Enabled = false;
  r.Volume = 30;
  r.KakStations = 0;
  return r;
}

TRadio readRadioSettings(std::string_view bytes, TRadio r) {
  const std::vector<std::string_view> l = lines(bytes);
  // Indexes past the last line give nothing, so a short file leaves the later fields at their
  // incoming values.
  auto at = [&](std::size_t i) -> std::optional<std::string_view> {
    if (i >= l.size()) return std::nullopt;
    return l[i];
  };
  // A station needs its name and address together; a file missing either keeps the default
  // station whole.
  if (auto name = at(0), url = at(1); name && url && !name->empty() && !url->empty()) {
    r.Name = *name;
    r.URL = *url;
    // The country line is taken even when empty, unlike the logo line, whose empty value keeps the
    // incoming Resurs.
    if (auto c = at(2)) r.Country = *c;
    if (auto logo = at(3); logo && !logo->empty()) r.Resurs = *logo;
  }
  // Any other text, such as " 1" or "yes", leaves Enabled unchanged.
  if (auto e = at(4); e && (*e == "1" || *e == "0")) r.Enabled = *e == "1";
  if (auto v = at(5))
    if (auto n = number(*v, 0, 100)) r.Volume = *n;
  if (auto k = at(6))
    if (auto n = number(*k, 0, int(kRadioCountryCount) - 1)) r.KakStations = *n;
  return r;
}

std::string writeRadioSettings(const TRadio& r) {
  // Removing CR and LF keeps each value on one line. An embedded line end would shift every later
  // field when the file is read back.
  auto clean = [](std::string s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }),
            s.end());
    return s;
  };
  // Writes the seven lines in the order readRadioSettings expects, with Enabled as the "1" or "0"
  // it accepts. CanUse is not written.
  return clean(r.Name) + "\r\n" + clean(r.URL) + "\r\n" + clean(r.Country) + "\r\n" +
         clean(r.Resurs) + "\r\n" + (r.Enabled ? "1" : "0") + "\r\n" + std::to_string(r.Volume) +
         "\r\n" + std::to_string(r.KakStations) + "\r\n";
}

}  // namespace vantorn::files
