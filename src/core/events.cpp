/*
 * Maps each Sound to its name and to whether the game waits for it, through a table indexed by the
 * enum's value, and gives the English caption of each action button value, an empty view for
 * anything else.
 */
#include "core/events.h"

namespace vantorn::core {

namespace {
struct SoundInfo {
  std::string_view name;
  bool waits;
};
// Indexed by Sound.
constexpr std::array<SoundInfo, 13> kSounds = {{
    {"WOpenFo", false},
    {"WDing_1", true},
    {"WHodsDo", true},
    {"WHodBer", true},
    {"WSays20", true},
    {"WSays40", true},
    {"WTasoKo", false},
    {"WToMenK", true},
    {"WKoBadX", true},
    {"WKoGutX", true},
    {"WKoGood", false},
    {"WKoBads", false},
    {"WWrongs", false},
}};
}  // namespace

// Both lookups index the table directly by the enum's value, so s must be one of the 13 Sound
// values.
std::string_view soundName(Sound s) { return kSounds[static_cast<std::size_t>(s)].name; }
bool soundWaits(Sound s) { return kSounds[static_cast<std::size_t>(s)].waits; }

std::string_view actionCaptionEnglish(ActionCaption c) {
  switch (c) {
    case ActionCaption::ToBegin: return "To Begin";
    case ActionCaption::ITake: return "I Take";
    case ActionCaption::Pass: return "Pass";
    case ActionCaption::NextRound: return "Next Round";
    case ActionCaption::SumUp: return "To sum up of game";
  }
  return {};
}

}  // namespace vantorn::core
