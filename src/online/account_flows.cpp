/*
 * Runs the rated-game, cycle-entry and Qexs-transfer exchanges with the club service as short
 * request sequences over a ServiceClient. Each function reads before writing and reports how far
 * it got in a small result struct instead of throwing. startRatedGame's `kept` record is what the
 * caller must pass back to endRatedGame, whose cycle handling relies on its KonL.
 */
#include "account_flows.h"

namespace vantorn::online {

RatedStart startRatedGame(ServiceClient& client, const std::string& accountUrl,
                          const TQexUser& user, int m, const std::function<void()>& onWriteFailed,
                          const std::function<void(int ms)>& pause) {
  RatedStart r;
  const Reply<TQexGame> read = client.ReadGame(accountUrl, user.Nick, user.Pw);
  r.readOk = read.ok;
  // A failed read leaves ok false and `kept` default, so no charge was attempted.
  if (!read.ok) return r;
  r.kept = read.value;
  TQexGame charged = read.value;
  charged.Kon = read.value.Kon + m;
  charged.Rating = ratingAtStart(read.value.Kon, read.value.Rating, m);
  // KonL and Score are zeroed on the server while the game runs; the real cycle position survives
  // only in `kept`.
  charged.KonL = 0;
  charged.Score = 0;
  static constexpr int kPauses[] = {2000, 3000};
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (client.WriteGame(accountUrl, user.Nick, user.Pw, charged)) {
      r.ok = true;
      return r;
    }
    ++r.failedWrites;
    if (onWriteFailed) onWriteFailed();
    // Only the first two failures pause; three failures give failedWrites 3, three callbacks and
    // pauses of 2000 and 3000 ms.
    if (attempt < 2 && pause) pause(kPauses[attempt]);
  }
  return r;
}

RatedEnd endRatedGame(ServiceClient& client, const std::string& accountUrl, const TQexUser& user,
                      const TQexGame& kept, int m, int64_t result, int32_t cycleScore) {
  RatedEnd r;
  r.game = kept;
  const Reply<TQexGame> read = client.ReadGame(accountUrl, user.Nick, user.Pw);
  // Nothing read means nothing written; the caller keeps `kept` unchanged.
  if (!read.ok) return r;
  const TQexGame next = gameAtEnd(read.value, kept.KonL, m, result, cycleScore);
  if (!client.WriteGame(accountUrl, user.Nick, user.Pw, next)) {
    r.game = read.value;
    // The server's KonL is still the 0 written at the start, so the kept value is restored.
    r.game.KonL = kept.KonL;
    return r;
  }
  r.ok = true;
  r.game = next;
  // gameAtEnd sets KonL to 0 only when the cycle closed, e.g. KonL 29 kept and m 1.
  r.cycleComplete = next.KonL == 0;
  return r;
}

CycleEntry enterCycle(ServiceClient& client, const std::string& gamesUrl,
                      const std::string& accountUrl, const TQexUser& user, int32_t cycleScore) {
  CycleEntry e;
  TopListEntry entry;
  entry.gid = kAccountListId;
  entry.nick = user.Nick;
  entry.city = user.City;
  entry.country = user.Country1;
  entry.score = cycleScore;
  entry.R7 = std::string(1, user.Sex);
  entry.R9 = "#";
  entry.R10 = "#";
  const Reply<int64_t> placed = client.SubmitTopList(gamesUrl, entry);
  // A failed submission leaves ok false and bonus 0, and no credit or balance read is made.
  if (!placed.ok) return e;
  e.ok = true;
  e.place = placed.value;
  e.bonus = cycleBonus(e.place);
  // A bonus of 0 (place above 10 or below 1) makes no credit request.
  if (e.bonus > 0 && !client.AddQexs(accountUrl, user.Nick, e.bonus)) e.bonus = -1;
  // The balance is read even when the credit failed; it stays empty if the read fails.
  if (const Reply<int64_t> balance = client.ReadQexs(accountUrl, user.Nick); balance.ok)
    e.balance = balance.value;
  return e;
}

TransferResult transferQexs(ServiceClient& client, const std::string& accountUrl,
                            const std::string& nick, int64_t amount, const std::string& receiver) {
  TransferResult t;
  const Reply<int64_t> before = client.ReadQexs(accountUrl, nick);
  if (!before.ok) return t;  // NoConnect
  t.balance = before.value;
  // The fresh balance is checked again here, because it can change after the caller's
  // checkTransfer.
  if (before.value < amount) {
    t.outcome = TransferOutcome::NotEnough;
    return t;
  }
  // The receiver is credited before the sender is debited; if the credit fails, nothing is
  // debited.
  if (!client.AddQexs(accountUrl, receiver, amount)) {
    t.outcome = TransferOutcome::NoSuchMember;
    return t;
  }
  const bool debited = client.AddQexs(accountUrl, nick, -amount);
  if (const Reply<int64_t> after = client.ReadQexs(accountUrl, nick); after.ok)
    t.balance = after.value;
  // When the debit fails the receiver has already been credited; the outcome is still reported as
  // NoConnect.
  t.outcome = debited ? TransferOutcome::Done : TransferOutcome::NoConnect;
  return t;
}

}  // namespace vantorn::online
