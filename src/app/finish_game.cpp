/*
 * Writes the end of a finished game to the data folder. finishLocalGame works out the new rating
 * and whether the series ended, appends one history line, then rebuilds the player's record and
 * hands it to the player file store. recordRatedGame appends only a history line for the club
 * account. readPlayer turns a stored record back into a CurrentPlayer, with trailing spaces
 * stripped from the name and password.
 */
#include "app/finish_game.h"

#include "files/player_file.h"

namespace vantorn::app {

namespace {
// Drops only trailing spaces, so "Ann  " becomes "Ann" while " Ann" stays as it is.
std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
}  // namespace

FinishResult finishLocalGame(const CurrentPlayer& player, const core::GameOutcome& outcome,
                             const std::filesystem::path& playerFile,
                             const std::filesystem::path& historyFolder, const files::Stamp& stamp,
                             files::GameKind kind, const std::string& opponentName) {
  FinishResult r;
  const long long n = outcome.gameNumber;
  // The game number n counts this game, so n - 1 is passed alongside it as the games before it;
  // the old rating is the one read before the game.
  r.newRating = files::updateRating(n, outcome.result, n - 1, player.rating);
  r.seriesEnded = files::seriesEnded(n);

  files::HistoryRecord h;
  h.name = trimRight(player.name);
  // A network line names both sides, e.g. "Ann/Bob"; a local line carries the player's name alone.
  if (kind == files::GameKind::Network) h.name += "/" + trimRight(opponentName);
  h.games = 1;
  h.result = outcome.result;
  h.rating = r.newRating;
  h.kind = kind;
  files::HistoryStore history{historyFolder, playerFile.filename().string()};
  r.historyError = history.append({h}, stamp);

  // The record is built from the untrimmed name, and the password goes in encoded.
  const std::string record = files::formatRecord(
      player.name, r.newRating, n, outcome.newGeneralScore, files::encodePassword(player.password));
  files::PlayerFileStore store(playerFile);
  // check() runs before writable() is read; a protected file is still handed to finishGame, and
  // the flag lets the caller report the record as unsaved.
  store.check();
  r.playerFileProtected = !store.writable();
  const files::StoreOutcome stored = store.finishGame(player.slot, record, r.seriesEnded);
  r.playerFileError = stored.error;
  r.topTenPlace = stored.result.topTenPlace;
  r.seriesScore = stored.result.seriesScore;
  return r;
}

std::optional<words::Entry> recordRatedGame(const std::string& nick, std::int32_t result,
                                            double rating,
                                            const std::filesystem::path& historyFolder,
                                            const files::Stamp& stamp) {
  files::HistoryRecord h;
  h.name = trimRight(nick);
  h.games = 1;
  h.result = result;
  h.rating = rating;
  h.kind = files::GameKind::Account;
  files::HistoryStore history{historyFolder, "Vantorn.clb"};
  return history.append({h}, stamp);
}

std::optional<CurrentPlayer> readPlayer(const std::filesystem::path& playerFile, int slot) {
  // A slot outside 1..kPlayerRecords, an unreadable file and an unparsable record all give
  // nothing.
  if (slot < 1 || slot > files::kPlayerRecords) return std::nullopt;
  files::PlayerFileStore store(playerFile);
  const auto file = store.load();
  if (!file) return std::nullopt;
  const auto fields = files::parseRecord(file->record(slot));
  if (!fields) return std::nullopt;
  CurrentPlayer p;
  p.slot = slot;
  p.name = trimRight(fields->name);
  p.rating = fields->rating;
  p.games = fields->games;
  p.score = fields->score;
  // A password that fails to decode leaves the password empty instead of failing the read.
  if (auto pw = files::decodePassword(fields->passwordCode)) p.password = trimRight(*pw);
  return p;
}

}  // namespace vantorn::app
