// The multi-request steps of the club account, each one blocking call over a ServiceClient:
// the start and the end of a rated game, the account top-list entry of a completed cycle,
// and a Qexs transfer. They hold no state of their own; the caller keeps the account and
// runs them off its user-interface thread (the pauses between attempts block the caller).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "account_rules.h"
#include "service_client.h"

namespace vantorn::online {

// --- Rated play ---------------------------------------------------------------------------

struct RatedStart {
  bool ok = false;  // the charge was written: the game counts for the rating
  bool readOk = false;
  TQexGame kept;  // the statistics as read, before the charge (the program's own copy)
  int failedWrites = 0;
};
// Reads the statistics, then writes Kon + m and the charged rating with KonL and Score 0,
// up to three times. After each failed write `onWriteFailed` runs (the "WWrongs" sound),
// and `pause` waits 2000 ms after the first and 3000 ms after the second.
RatedStart startRatedGame(ServiceClient& client, const std::string& accountUrl,
                          const TQexUser& user, int m, const std::function<void()>& onWriteFailed,
                          const std::function<void(int ms)>& pause);

struct RatedEnd {
  bool ok = false;
  TQexGame game;               // the program's copy afterwards
  bool cycleComplete = false;  // KonL is 0 after this game
};
// One attempt at settling a rated game: reads the statistics, refunds the charge and adds
// the result G, moves the cycle on (the score B of the cycle after this game) and writes.
// On failure the copy is what was read (KonL as kept), or `kept` when nothing was read.
RatedEnd endRatedGame(ServiceClient& client, const std::string& accountUrl, const TQexUser& user,
                      const TQexGame& kept, int m, int64_t result, int32_t cycleScore);

struct CycleEntry {
  bool ok = false;
  int64_t place = 0;
  int bonus = 0;  // 25, 10 or 0; -1 when the credit failed
  std::optional<int64_t> balance;
};
// Enters a completed cycle's score into the account list 305 and credits the bonus.
CycleEntry enterCycle(ServiceClient& client, const std::string& gamesUrl,
                      const std::string& accountUrl, const TQexUser& user, int32_t cycleScore);

// --- Qexs ---------------------------------------------------------------------------------

enum class TransferOutcome {
  Done,
  NoConnect,     // the balance could not be read, or the debit failed
  NotEnough,     // the balance read is below the amount
  NoSuchMember,  // the credit to the receiver failed
};
struct TransferResult {
  TransferOutcome outcome = TransferOutcome::NoConnect;
  std::optional<int64_t> balance;  // the own balance when it was read
};
// After the question was answered Yes: re-reads the own balance, credits the receiver, debits
// the sender and reads the balance again.
TransferResult transferQexs(ServiceClient& client, const std::string& accountUrl,
                            const std::string& nick, int64_t amount, const std::string& receiver);

}  // namespace vantorn::online
