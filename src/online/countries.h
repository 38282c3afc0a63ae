// The country table: six continents, each a list indexed from 0 whose entry 0 is
// "Unknown", with the English name shown in lists, the Russian name, and the wire name
// that travels to the club and back (never a blank: the club's answers split at blanks).
// A country code is five characters: the continent digit "1".."6", "-", and the
// three-digit index within the continent ("1-001" is Russia).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantorn::online {

inline constexpr int kContinents = 6;

struct Country {
  std::string_view english;  // UTF-8
  std::string_view russian;  // UTF-8
  std::string_view wire;     // ASCII; empty for the one country the club has no name for
};

// Number of entries of a continent 1..6 (0 for any other number).
int continentSize(int continent);

// The names of entry `index` of `continent`; an index outside the continent (or a
// continent outside 1..6) gives entry 0, "Unknown".
Country country(int continent, int index);

struct CountryCode {
  int continent = 1;
  int index = 0;
};

// Reads the continent from character 1 and the index from characters 3..5 of a code;
// nothing when the continent digit is not 1..6 or the index is not three digits.
std::optional<CountryCode> parseCountryCode(std::string_view code);
// "c-iii" with leading zeros.
std::string countryCode(int continent, int index);

// The country of a code, "Unknown" for a code that does not parse.
Country countryOf(std::string_view code);

// The code of a wire name (the account record's Country1), when some entry has it.
std::optional<CountryCode> findWireName(std::string_view wire);

}  // namespace vantorn::online
