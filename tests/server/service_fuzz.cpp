/*
 * Drives one fuzz input two ways: `serveOneRequest` turns it into an `HttpRequest` for the
 * service, and `readTableFrames` pushes the same bytes through a tour receiver for each direction.
 * With `VANTORN_FUZZ_ENTRY`, `LLVMFuzzerTestOneInput` keeps one in-memory database and one service
 * for the whole process, so accounts and lists written by earlier inputs stay visible to later
 * ones.
 */
#include "service_fuzz.h"

#include <string>

#include "club_service.h"
#include "net/tour_frames.h"

namespace vantorn::club::testing {

bool serveOneRequest(ClubService& service, const uint8_t* data, std::size_t size) {
  static const char* const paths[] = {"/account",    "/games",         "/stats",
                                      "/tournament", "/avatars/x.jpg", "/x"};
  HttpRequest r;
  r.method = size > 0 && data[0] & 0x80 ? "GET" : "POST";
  // The first byte picks both method and path: 0x87 (135) has the high bit set, giving GET, and
  // 135 % 6 = 3 gives "/tournament". An empty input becomes a POST to "/account" with an empty
  // body.
  r.path = paths[size > 0 ? data[0] % 6 : 0];
  if (size > 0) r.body.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  r.userAgent = "TolvMirkPanuz";
  r.peer = "127.0.0.1";
  // The host is the body's first 20 bytes, so the header varies with the input too.
  r.host = r.body.substr(0, 20);
  HttpReply reply = service.handle(r);
  // A 400 or 404 is an accepted refusal; only a 500 counts as breaking the rule.
  return reply.status != 500;
}

void readTableFrames(const uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (auto direction : {net::TourReceiver::Direction::TowardsServer,
                         net::TourReceiver::Direction::TowardsProgram}) {
    net::TourReceiver receiver(direction);
    // Seven-byte pieces make frames straddle `feed` calls; when `feed` returns false, nothing is
    // drained for that piece.
    for (std::size_t at = 0; at < bytes.size(); at += 7) {
      if (!receiver.feed(bytes.substr(at, 7))) continue;
      while (auto frame = receiver.next()) {
        // Every frame goes through every reader whatever its kind; the results are dropped, since
        // only a crash matters here.
        net::parseTourDealFrame(*frame);
        net::parseTourResult(*frame);
        net::parseTourNext(*frame);
        net::tourChatText(*frame);
        net::tourFrameSeat(*frame);
      }
    }
  }
}

}  // namespace vantorn::club::testing

#ifdef VANTORN_FUZZ_ENTRY
#include <sodium.h>

#include "club_db.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static bool ready = sodium_init() >= 0;
  static auto db = vantorn::club::openDatabase(":memory:");
  static vantorn::club::ClubService service(*db, vantorn::club::ClubConfig{});
  (void)ready;
  // Trapping makes the fuzzer record the input as a failure.
  if (!vantorn::club::testing::serveOneRequest(service, data, size)) __builtin_trap();
  vantorn::club::testing::readTableFrames(data, size);
  return 0;
}
#endif
