// The station list the club serves at /downloads/progr/cards/QexRadio.rad: when the club runs
// its own radio station (vantorn-club --radio), that station comes first for every radio
// country, followed by the shipped list from the static folder.
#pragma once

#include <string>
#include <string_view>

#include "club_service.h"

namespace vantorn::club {

inline constexpr std::string_view kClubStationName = "Vantorn Club Radio";
inline constexpr std::string_view kClubStationLogo = "RRADIO_LOGO_CLUB";

// The club's own lines ("RUS#CLB0001#Vantorn Club Radio#Russian Federation#<address>#logo")
// followed by `shipped` as it stands.
std::string clubStationList(std::string_view shipped, std::string_view stationUrl);

// The answer for the station list when the club runs its station (config.radioUrl set).
HttpReply radioStationList(const ClubConfig& config);

}  // namespace vantorn::club
