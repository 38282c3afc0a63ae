/*
 * Turns account and game values into display texts: the account icon's hint and balloon, the
 * general-score record of a rated game, and the game counter's balloon. Each function only formats
 * what it is given and keeps no state.
 */
#include "app/rated_views.h"

#include <cmath>

#include "app/ui_text.h"

namespace vantorn::app {

using words::Entry;

AccountIconTexts accountIconTexts(online::AccountState state, const std::string& nick,
                                  words::Language language) {
  AccountIconTexts t;
  // LoggedIn and RatedPlay show the nick. Every other state shows the login and create-account
  // prompts joined by " / ".
  switch (state) {
    case online::AccountState::LoggedIn:
      t.hint = wordText(Entry::LoggedIn, language);
      t.text = fromCp1251(nick);
      break;
    case online::AccountState::RatedPlay:
      t.hint = wordText(Entry::RatedGameInProgress, language);
      t.text = fromCp1251(nick);
      break;
    default:
      t.hint = wordText(Entry::NotLoggedIn, language);
      t.text = wordText(Entry::LoginToAccount, language) + QStringLiteral(" / ") +
               wordText(Entry::CreateAnAccount, language);
  }
  // The balloon's title repeats the hint.
  t.title = t.hint;
  return t;
}

TCount ratedCount(TCount local, const online::TQexGame& account) {
  // KonL is widened to long long before one is added; for example, KonL 4 shows "5".
  local.Count_KonCur = QString::number(static_cast<long long>(account.KonL) + 1);
  // std::llround rounds halves away from zero, so 1499.5 shows "1500".
  local.Count_ReiBeg = QString::number(static_cast<long long>(std::llround(account.Rating)));
  local.Count_ReiCur = QStringLiteral("?");
  return local;
}

CounterBalloon counterBalloon(words::Language language, long long n, int cyclePlace,
                              int sessionPlace, int m) {
  CounterBalloon b;
  b.title = wordText(Entry::GameCaption, language);
  // For n 120, cyclePlace 7, sessionPlace 3 and m 10 the three lines end in "120", "7 / 30" and "3
  // / 10". The cycle length of 30 is fixed in the text.
  b.text = wordText(Entry::GeneralNumberOfGames, language) + QStringLiteral(" ") +
           QString::number(n) + QStringLiteral("\n") +
           wordText(Entry::RoundInCurrentCycle, language) + QStringLiteral(" ") +
           QString::number(cyclePlace) + QStringLiteral(" / 30\n") +
           wordText(Entry::RoundInCurrentSession, language) + QStringLiteral(" ") +
           QString::number(sessionPlace) + QStringLiteral(" / ") + QString::number(m);
  return b;
}

}  // namespace vantorn::app
