// The rules of the club account that need no network: input validation of the account form
// and of the passport, the profile file that remembers a login, the world rating formula,
// the cycle of 30 rated games, and the bonus of the account top list. Texts are
// Windows-1251 bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "service_records.h"

namespace vantorn::online {

// Account state, with the numbers the program stores and shows (any other value is shown
// as NotLoggedIn).
enum class AccountState : std::uint8_t { NotLoggedIn = 1, LoggedIn = 2, RatedPlay = 3 };

// --- Validation ---------------------------------------------------------------------------

// Result of a check: 1 invalid, 2 valid with Cyrillic letters, 3 valid and Latin only.
enum class Validity : std::uint8_t { Invalid = 1, Cyrillic = 2, Latin = 3 };

// The account form's fields, numbered as the rule's modes.
enum class AccountField : std::uint8_t { Typed = 0, Nick = 1, City = 2, Password = 3, EMail = 4 };

// Latin and Cyrillic letters (Ё and ё included), digits and ! ( ) , - . @ _ are allowed; any
// other byte (blank, # $ * ~ & = ...) makes a text invalid. Nick at most 12, city at most
// 15, password 4 to 12, e-mail at most 30 with "@" neither first nor last; one character
// alone is invalid; Cyrillic is allowed only in the city. An empty text is valid (Latin).
Validity validateAccount(std::string_view text, AccountField field);
// May `c` be typed into `field`? (A blank never, a Cyrillic letter not where the field
// refuses Cyrillic.)
bool mayTypeIntoAccount(char c, AccountField field);

// The passport's rule: nick at most 12, city at most 15, one character alone invalid; and
// unlike the account form, Cyrillic letters are welcome in the nick too.
Validity validatePassport(std::string_view text, bool city);
// Typing a character that alone would be invalid is refused.
bool mayTypeIntoPassport(char c);

bool isCyrillicLetter(char c);

// --- Profile file -------------------------------------------------------------------------

inline constexpr std::string_view kProfileFileName = "QexUser.qex";
inline constexpr std::string_view kProfileHeader = "Qex User File";

// The three lines (header, nick, enciphered password), each ended by CR LF.
std::string writeProfile(const std::string& nick, const std::string& password);

struct Profile {
  std::string nick;
  std::string password;  // deciphered, with blank, "#" and "$" replaced by "-"
};
// Nothing when the first line is not the header. Missing later lines give empty texts (the
// login then fails at the club, silently).
std::optional<Profile> readProfile(std::string_view bytes);

// --- Rating -------------------------------------------------------------------------------

inline constexpr int kCycleLength = 30;
inline constexpr double kStartCharge = 1000;

// R = T / K + K / 30; T is recovered from the stored K and R.
double ratingTotal(int64_t games, double rating);
double ratingOf(double total, int64_t games);
// The rating written at the start of a rated game: K + m games, the start charge taken.
double ratingAtStart(int64_t games, double rating, int m);
// The rating written at its end: the charge refunded and the real result G added (K is the
// count already raised at the start).
double ratingAtEnd(int64_t games, double rating, int64_t result);

// The game statistics as written at the end of a rated game: the rating, and the cycle.
// `kept` holds KonL as the program kept it at the start; `read` is the record read now.
TQexGame gameAtEnd(const TQexGame& read, int32_t keptKonL, int m, int64_t result,
                   int32_t cycleScore);

// The place of the n-th game in its cycle of 30, 1..30 (a multiple of 30 is the 30th). A
// rated game counts the account's games in the cycle (KonL + 1), any other the local count.
int cyclePlace(int64_t n);
// The place of the n-th game in a session of m games, 1..m.
int sessionPlace(int64_t n, int m);

// Qexs credited for a place in the account top list: 25 for 1, 10 for 2..10, else 0.
int cycleBonus(int64_t place);

// A rating as the windows show it: three decimals with a comma (12,500).
std::string ratingText(double rating);

// --- Qexs transfer ------------------------------------------------------------------------

enum class TransferCheck { Ok, NotEnough, Empty };
// The checks before anything is asked or sent.
TransferCheck checkTransfer(int64_t amount, int64_t balance);

}  // namespace vantorn::online
