/*
 * Converts between Windows-1251 bytes and UTF-8 in both directions. Bytes below 0x80 pass through
 * unchanged and higher bytes go through kHigh; the reverse direction searches that same table, so
 * each byte and its code point stay paired both ways. A code point with no byte, and malformed
 * UTF-8, both come out as kCp1251Replacement.
 */
#include "words/cp1251.h"

#include <cstdint>

namespace vantorn::words {

namespace {

// Unicode code points of the bytes 0x80..0xFF.
constexpr char16_t kHigh[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Writes one code point as one to three UTF-8 bytes. Every value passed here is a byte below 0x80
// or a kHigh entry, all below 0x10000, so the four-byte form never arises.
void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char encode(std::uint32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  // The 64 code points U+0410..U+044F sit in order at bytes 0xC0..0xFF, so they are computed
  // directly: U+0411 gives 0xC0 + 1 = 0xC1.
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<char>(0xC0 + (cp - 0x0410));
  // The remaining bytes 0x80..0xBF are found by a linear search of the table's first 64 entries.
  for (int i = 0; i < 0x40; ++i)
    if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
  return kCp1251Replacement;
}

}  // namespace

std::string cp1251ToUtf8(std::string_view bytes) {
  std::string out;
  // Each input byte becomes at most three output bytes; two per byte covers the Cyrillic letters,
  // which take two each.
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    appendUtf8(out, b < 0x80 ? b : kHigh[b - 0x80]);
  }
  return out;
}

std::string utf8ToCp1251(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80           ? 0
                : (c >> 5) == 0x6  ? 1
                : (c >> 4) == 0xE  ? 2
                : (c >> 3) == 0x1E ? 3
                                   : -1;
    std::uint32_t cp = extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    // All continuation bytes must lie inside the string. For example, D0 91 gives extra 1 and cp
    // (0x10 << 6) | 0x11 = 0x411, which encode turns into 0xC1.
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      auto n = static_cast<unsigned char>(s[i + k]);
      if ((n >> 6) != 0x2) ok = false;
      cp = (cp << 6) | (n & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    if (ok && extra > 0) {
      static constexpr std::uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
      if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ok = false;
    }
    if (!ok) {
      out += kCp1251Replacement;
      // Only the bad lead byte is consumed, so decoding resumes at the next byte; a stray
      // continuation byte (10xxxxxx) gets extra -1 and becomes its own replacement.
      ++i;
      continue;
    }
    out += extra == 0 ? static_cast<char>(c) : encode(cp);
    i += 1 + extra;
  }
  return out;
}

}  // namespace vantorn::words
