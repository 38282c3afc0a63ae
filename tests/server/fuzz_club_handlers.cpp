// libFuzzer target: every handler of the table of requests reads any fields. The first byte
// picks a row of the table; the rest follows that row's key as the body (a row told by a key
// prefix, whose key carries a number, has it in the input itself), so that each handler's
// field reading is reached, and the request runs against a database in memory. A
// request may be refused (400) but never fails inside the server (500). The same bytes are
// also read as a stream of table frames.
#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "club_db.h"
#include "club_service.h"
#include "request_table.h"
#include "service_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace vantorn::club;
  static bool ready = sodium_init() >= 0;
  static auto db = openDatabase(":memory:");
  static ClubService service(*db, ClubConfig{});
  if (!ready || size == 0) return 0;
  const auto& table = requestTable();
  const RequestKind& row = table[data[0] % table.size()];
  HttpRequest r;
  r.method = "POST";
  r.path = row.path;
  if (!row.keyIsPrefix) r.body = std::string(row.key) + "=0&";
  if (row.andKey && row.andKey[0] != '!') r.body += std::string(row.andKey) + "=Ann&";
  r.body.append(reinterpret_cast<const char*>(data + 1), size - 1);
  r.userAgent = "TolvMirkPanuz";
  r.peer = "127.0.0.1";
  if (service.handle(r).status == 500) __builtin_trap();
  vantorn::club::testing::readTableFrames(data, size);
  return 0;
}
