/*
 * Builds the radio station list: one line per radio country naming the club's own station,
 * numbered from CLB0001 upward, followed by the shipped list file from the static folder. The
 * shipped file is added only if it exists and is not too large. Each club line ends in CRLF.
 */
#include "radio_list.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/radio_files.h"

namespace vantorn::club {

namespace {
// The shipped list is a few kilobytes; anything far larger is not served as a list.
constexpr std::uintmax_t kMaxShippedList = 1024 * 1024;
}  // namespace

std::string clubStationList(std::string_view shipped, std::string_view stationUrl) {
  std::string out = "# The club's own station\r\n";
  int number = 0;
  for (const files::RadioCountry& c : files::radioCountries()) {
    char id[8];
    // Numbers follow the order of radioCountries(), so the third country gets CLB0003; the 8-byte
    // buffer holds the seven characters and the terminator.
    std::snprintf(id, sizeof id, "CLB%04d", ++number);
    out += std::string(c.code) + "#" + id + "#" + std::string(kClubStationName) + "#" + c.name +
           "#" + std::string(stationUrl) + "#" + std::string(kClubStationLogo) + "\r\n";
  }
  out += shipped;
  return out;
}

HttpReply radioStationList(const ClubConfig& config) {
  std::string shipped;
  if (!config.staticDir.empty()) {
    const std::filesystem::path file =
        std::filesystem::path(config.staticDir) / "downloads" / "progr" / "cards" / "QexRadio.rad";
    std::error_code ec;
    // A missing file, a directory, an oversize file or a file-system error leaves shipped empty,
    // so only the club's own lines are served.
    if (std::filesystem::is_regular_file(file, ec) &&
        std::filesystem::file_size(file, ec) <= kMaxShippedList && !ec) {
      std::ifstream in(file, std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      shipped = s.str();
    }
  }
  HttpReply r;
  r.contentType = "text/plain; charset=windows-1251";
  r.body = clubStationList(shipped, config.radioUrl);
  return r;
}

}  // namespace vantorn::club
