/*
 * Converts UTF-8 text to Windows-1251 bytes and tells whether a Content-Type value declares UTF-8.
 * utf8ToCp1251 decodes each sequence by its lead byte and maps the code point through cp1251Of. It
 * writes '?' for a broken sequence or for a character with no Windows-1251 byte.
 */
#include "charsets.h"

#include <cstdint>

namespace vantorn::online {

namespace {

// Windows-1251 byte of a code point outside ASCII, or 0 when it has none.
char cp1251Of(uint32_t cp) {
  // Cyrillic А..я (U+0410..U+044F) lie in one run in both sets, so U+0416 gives 0xC0 + 6 = 0xC6.
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<char>(0xC0 + (cp - 0x0410));  // А..я
  switch (cp) {
    case 0x0401: return '\xA8';  // Ё
    case 0x0451: return '\xB8';  // ё
    case 0x00A0: return '\xA0';
    case 0x00AB: return '\xAB';
    case 0x00BB: return '\xBB';
    case 0x2116: return '\xB9';  // №
    case 0x2013: return '\x96';
    case 0x2014: return '\x97';
    case 0x20AC: return '\x88';  // €
    default: return 0;
  }
}

}  // namespace

std::string utf8ToCp1251(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size();) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    // The lead byte gives the sequence length: 0xD0 gives 2 and 0xE2 gives 3. A stray continuation
    // byte 0x80..0xBF gives 0, which fails the validity test below.
    int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    uint32_t cp = length == 4 ? c & 0x07 : length == 3 ? c & 0x0F : c & 0x1F;
    // On a truncated or broken sequence only the lead byte becomes '?', and the bytes after it are
    // read again on their own.
    bool valid = length > 0 && i + length <= in.size();
    for (int k = 1; valid && k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(in[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back('?');
      ++i;
      continue;
    }
    char mapped = cp1251Of(cp);
    out.push_back(mapped ? mapped : '?');
    i += length;
  }
  return out;
}

bool declaresUtf8(std::string_view type) {
  std::string lower;
  // Only ASCII letters are lowered, which is enough for "Charset=UTF-8" and "charset=\"utf8\"" to
  // match.
  for (char c : type) lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  auto pos = lower.find("charset=");
  if (pos == std::string::npos) return false;
  std::string_view cs = std::string_view(lower).substr(pos + 8);
  if (!cs.empty() && cs.front() == '"') cs.remove_prefix(1);
  return cs.substr(0, 5) == "utf-8" || cs.substr(0, 4) == "utf8";
}

}  // namespace vantorn::online
