// libFuzzer target: any bytes as the body of a POST to one of the club's addresses (the first
// byte picks the address). The request parser either refuses the body (BadRequest) or tells
// one request of the table whose fields then read without a duplicate key; nothing else may
// escape it. The same bytes are also read as the head of a connection's input (the early
// answers of kept reads): whatever it takes stays within the input and the body limit.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "http_head.h"
#include "request_table.h"
#include "service_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace vantorn::club;
  static const char* const paths[] = {"/account", "/games", "/stats", "/tournament", "/x"};
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto head = readHeadRequest(bytes)) {
    if (head->size > size || head->request.body.size() > kMaxBodyBytes ||
        head->request.method != "POST" ||
        bytes.substr(head->size - head->request.body.size(), head->request.body.size()) !=
            head->request.body)
      __builtin_trap();
  }
  const std::string_view path = paths[data[0] % 5];
  const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    ParsedRequest parsed = parseRequest(path, body);
    if (!parsed.kind || path != parsed.kind->path || parsed.key.empty()) __builtin_trap();
    Fields fields(std::move(parsed.fields));
    if (!fields.has(parsed.key)) __builtin_trap();
  } catch (const BadRequest&) {}
  return 0;
}
