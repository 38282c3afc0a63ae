// What the windows show of the club account: the account icon's hint and balloon by state,
// and, for a game on the club's rating, the general-score record (the account's games in its
// cycle and its world rating) and the game counter's balloon (where the game stands in the
// cycle and in the session).
#pragma once

#include <QString>

#include "app/small_windows.h"
#include "online/account_rules.h"
#include "online/service_records.h"
#include "words/text.h"

namespace vantorn::app {

// The account icon (ImAc): its hint, and its balloon's title and text for the state (the
// nick in Windows-1251 bytes).
struct AccountIconTexts {
  QString hint, title, text;
};
AccountIconTexts accountIconTexts(online::AccountState state, const std::string& nick,
                                  words::Language language);

// The general-score record of a rated game, from the one a local game would show: the round
// in the cycle is the account's KonL + 1, the initial rating the account's rating as a whole
// number, and the current rating is not known before the club settles it ("?").
TCount ratedCount(TCount local, const online::TQexGame& account);

// The game counter's balloon: the local game count n, the place in the cycle of 30
// ("P / 30") and the place in a session of m games ("S / m"), one line each.
struct CounterBalloon {
  QString title, text;
};
CounterBalloon counterBalloon(words::Language language, long long n, int cyclePlace,
                              int sessionPlace, int m);

}  // namespace vantorn::app
