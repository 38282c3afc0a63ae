#include "request_table.h"

#include "service_common.h"

namespace vantorn::club {

const std::vector<RequestKind>& requestTable() {
  static const std::vector<RequestKind> table = [] {
    std::vector<RequestKind> all;
    for (const auto* part : {&accountRequests(), &listRequests(), &tournamentRequests()})
      all.insert(all.end(), part->begin(), part->end());
    return all;
  }();
  return table;
}

bool isRequestPath(std::string_view path) {
  for (const RequestKind& k : requestTable())
    if (path == k.path) return true;
  return false;
}

namespace {

// The key of fields that matches the row's key, if any.
const std::string* matchingKey(const online::FormFields& fields, std::string_view key,
                               bool prefix) {
  for (const auto& [k, v] : fields)
    if (prefix ? std::string_view(k).substr(0, key.size()) == key : k == key) return &k;
  return nullptr;
}

bool holds(const online::FormFields& fields, std::string_view key) {
  return matchingKey(fields, key, false) != nullptr;
}

}  // namespace

ParsedRequest parseRequest(std::string_view path, std::string_view body) {
  if (body.size() > kMaxBodyBytes) throw BadRequest("body too large");
  // A top-list entry ends with "*" right after its last value.
  if (path == "/games" && !body.empty() && body.back() == '*') body.remove_suffix(1);
  // Keys are decoded (they are names; an encoding client may escape them), values stay as
  // sent until the request is known.
  std::optional<online::FormFields> split = online::parseFormBody(body, kMaxFormFields, false);
  if (!split) throw BadRequest("not a form");
  online::FormFields fields = std::move(*split);
  for (const RequestKind& kind : requestTable()) {
    if (path != kind.path) continue;
    const std::string* key = matchingKey(fields, kind.key, kind.keyIsPrefix);
    if (!key) continue;
    if (kind.andKey) {
      std::string_view also = kind.andKey;
      const bool absent = also.front() == '!';
      if (absent) also.remove_prefix(1);
      if (holds(fields, also) == absent) continue;
    }
    ParsedRequest parsed{&kind, *key, std::move(fields)};
    if (kind.form == online::FormKind::Encoded)
      for (auto& [k, v] : parsed.fields) v = online::percentDecode(v);
    return parsed;
  }
  throw BadRequest("unknown request");
}

}  // namespace vantorn::club
