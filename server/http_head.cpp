/*
 * Recognises one complete HTTP/1.1 POST at the very start of a byte buffer and returns its path,
 * Host, User-Agent, body and total byte count. The head's lines are walked once after the request
 * line. A duplicate key header, or any header that changes how the body or connection is read,
 * gives nullopt, so the HTTP library handles that request instead.
 */
#include "http_head.h"

#include <cctype>
#include <string>

#include "club_limits.h"

namespace vantorn::club {

namespace {

// Case is folded on the a side only, so b must already be lower case, as every caller passes it.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

}  // namespace

std::optional<HeadRequest> readHeadRequest(std::string_view bytes) {
  const std::size_t end = bytes.find("\r\n\r\n");
  if (end == std::string_view::npos) return std::nullopt;
  // head keeps the CRLF of its last line, so inside the loop below every header line ends in CRLF
  // and find never returns npos.
  std::string_view head = bytes.substr(0, end + 2);
  std::size_t eol = head.find("\r\n");
  std::string_view line = head.substr(0, eol);
  constexpr std::string_view kPost = "POST ", kVersion = " HTTP/1.1";
  // The request line must be exactly "POST <path> HTTP/1.1" with a non-empty path; "POST /x
  // HTTP/1.1" gives path "/x".
  if (line.size() <= kPost.size() + kVersion.size() || line.substr(0, kPost.size()) != kPost ||
      line.substr(line.size() - kVersion.size()) != kVersion)
    return std::nullopt;
  HeadRequest r;
  r.request.method = "POST";
  r.request.path = line.substr(kPost.size(), line.size() - kPost.size() - kVersion.size());
  if (r.request.path.find(' ') != std::string::npos) return std::nullopt;
  bool haveLength = false, haveHost = false, haveAgent = false;
  std::size_t length = 0;
  for (std::size_t at = eol + 2; at < head.size(); at = eol + 2) {
    eol = head.find("\r\n", at);
    line = head.substr(at, eol - at);
    const std::size_t colon = line.find(':');
    // Rejects lines with no colon or an empty name, and continuation lines that begin with
    // whitespace.
    if (colon == std::string_view::npos || colon == 0 || line.front() == ' ' ||
        line.front() == '\t')
      return std::nullopt;
    const std::string_view name = line.substr(0, colon);
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
      value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    if (sameName(name, "content-length")) {
      // A second Content-Length is refused; at most five digits keep stoul in range before the
      // kMaxBodyBytes check.
      if (haveLength || value.empty() || value.size() > 5) return std::nullopt;
      for (char c : value)
        if (c < '0' || c > '9') return std::nullopt;
      length = static_cast<std::size_t>(std::stoul(std::string(value)));
      haveLength = true;
    } else if (sameName(name, "host")) {
      if (haveHost) return std::nullopt;
      r.request.host = value;
      haveHost = true;
    } else if (sameName(name, "user-agent")) {
      if (haveAgent) return std::nullopt;
      r.request.userAgent = value;
      haveAgent = true;
    } else if (sameName(name, "transfer-encoding") || sameName(name, "expect") ||
               sameName(name, "connection") || sameName(name, "upgrade")) {
      return std::nullopt;
    }
  }
  // The whole body must already be in bytes. r.size tells the caller how many bytes this request
  // used: a head ending at end = 56 with a 10-byte body gives 56 + 4 + 10 = 70.
  if (!haveLength || length > kMaxBodyBytes || bytes.size() < end + 4 + length) return std::nullopt;
  r.request.body = bytes.substr(end + 4, length);
  r.size = end + 4 + length;
  return r;
}

}  // namespace vantorn::club
