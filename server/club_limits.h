// Every limit of the club server in one place: sizes of what a caller may send, how much is
// kept in memory, and the ranges of the values a request may carry. Field lengths belong to
// the grammar of each request and stand beside the field in its handler.
#pragma once

#include <cstddef>
#include <cstdint>

#include "net/tour_session.h"

namespace vantorn::club {

// ---- HTTP ------------------------------------------------------------------------------
// A request body longer than this is answered with 413 and changes nothing.
inline constexpr std::size_t kMaxBodyBytes = 8192;
// A form with more pairs than this is not one of ours (400).
inline constexpr std::size_t kMaxFormFields = 32;
// A connection with this much of one request waiting gets its 413 answer at once, before the
// HTTP library would keep a body of any size in memory.
inline constexpr std::int64_t kMaxUnansweredBytes = 64 * 1024;
// After a 413 the rest of the refused body is read and dropped (so that the caller sees the
// answer rather than a reset) up to this much, then the connection is closed.
inline constexpr std::int64_t kMaxDrainedBytes = 16 * 1024 * 1024;
// A kept read is answered ahead of the HTTP library only when its whole request is within
// this many bytes at the head of its connection's input.
inline constexpr std::int64_t kMaxPeekedBytes = 2048;
// Files larger than this are not served (packs are a few megabytes).
inline constexpr std::uintmax_t kMaxServedFile = 256ull * 1024 * 1024;
inline constexpr std::size_t kMaxFileName = 128;

// ---- memory ----------------------------------------------------------------------------
// At most this many answers of the kept reads (ReadTopList, ReadTables).
inline constexpr std::size_t kMaxCachedAnswers = 64;
// At most this many verified logins are remembered; then the memory starts afresh.
inline constexpr std::size_t kMaxRememberedLogins = 10000;
// Writing requests that arrive together share one commit, at most this many of them.
inline constexpr std::size_t kMaxRequestsPerCommit = 256;

// ---- relay -----------------------------------------------------------------------------
// A table accepts at most this many connections at once (two seats and late or stray ones).
inline constexpr int kMaxConnectionsPerTable = 6;
// A seat with more than this waiting to be sent is not reading its connection.
inline constexpr std::int64_t kMaxUnsentBytes = 64 * 1024;
// A game that waits this long for the seat it waits for (a move, "To Begin", the next
// deal) is over: the silent seat loses as when its own clock runs out ("T" to the other
// seat) and is sent away. The seat's clock runs kTourMoveSeconds; the margin covers the
// table's own pace (the program shows a move before its clock restarts) and the network.
inline constexpr int kRelayIdleMarginSeconds = 20;
inline constexpr int kRelayIdleSeconds = net::kTourMoveSeconds + kRelayIdleMarginSeconds;
// Largest game result a seat may report (the multiplier is at most 4).
inline constexpr int kMaxResult = 99999;

// ---- values ----------------------------------------------------------------------------
// The tournament has this many tables of two seats.
inline constexpr int kTables = 10;
// Largest amount of Qexs one AddQexs may move.
inline constexpr std::int64_t kMaxQexsStep = 1'000'000;
// Largest game counter of an account (kon, ses, konl).
inline constexpr std::int64_t kMaxCount = 1'000'000'000;
// Largest value one statistics request may add to a counter.
inline constexpr std::int64_t kMaxCounterStep = 100'000;
// Largest list or statistics id.
inline constexpr std::int64_t kMaxGid = 999;
// Largest tournament game number, and the range of a seat's or player's values.
inline constexpr std::int64_t kMaxGame = 99;
inline constexpr std::int64_t kMaxValue = 1'000'000'000;

}  // namespace vantorn::club
