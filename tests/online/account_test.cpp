// The account rules without a network: validation of the account form and the passport,
// the country table, the profile file, the rating formula and the cycle, and the rated-play
// and transfer steps against a scripted transport.
#include <gtest/gtest.h>

#include <cmath>

#include "fake_transport.h"
#include "online/account_flows.h"
#include "online/account_rules.h"
#include "online/countries.h"
#include "online/text_cipher.h"

namespace vantorn::online {
namespace {

using testing::FakeTransport;

// Windows-1251 spellings of a few Cyrillic texts.
const std::string kIvan = "\xC8\xE2\xE0\xED";            // Иван
const std::string kMoskva = "\xCC\xEE\xF1\xEA\xE2\xE0";  // Москва
const std::string kYo = "\xA8\xEB\xEA\xE0";              // Ёлка

// Each row pairs a text with the verdict for one field; Latin and Cyrillic both mean valid and
// tell which alphabet was used. The boundary rows fix the limits. A nick of 1 or of 13 characters
// is refused, while an empty one passes as Latin. A city may have 15 characters
// ("Sankt-Peterburg") but not 16. A password needs 4 to 12 Latin characters. An e-mail of 30
// characters passes and 31 fails, and its '@' may be neither first nor last.
TEST(AccountValidation, FieldsFollowTheirLengthsCharactersAndCyrillicRule) {
  struct Case {
    std::string text;
    AccountField field;
    Validity want;
  } cases[] = {
      {"", AccountField::Nick, Validity::Latin},
      {"I", AccountField::Nick, Validity::Invalid},
      {"Iv an", AccountField::Nick, Validity::Invalid},
      {"Ivan_1.(x)", AccountField::Nick, Validity::Latin},
      {"abcdefghijkl", AccountField::Nick, Validity::Latin},
      {"abcdefghijklm", AccountField::Nick, Validity::Invalid},
      {kIvan, AccountField::Nick, Validity::Invalid},
      {"Om$k", AccountField::City, Validity::Invalid},
      {"a#b", AccountField::City, Validity::Invalid},
      {kMoskva, AccountField::City, Validity::Cyrillic},
      {kYo, AccountField::City, Validity::Cyrillic},
      {"Sankt-Peterburg", AccountField::City, Validity::Latin},
      {"Sankt-Peterburgo", AccountField::City, Validity::Invalid},
      {"abc", AccountField::Password, Validity::Invalid},
      {"abcd", AccountField::Password, Validity::Latin},
      {"abcdefghijkl", AccountField::Password, Validity::Latin},
      {"abcdefghijklm", AccountField::Password, Validity::Invalid},
      {"pa" + kIvan, AccountField::Password, Validity::Invalid},
      {"a@", AccountField::EMail, Validity::Invalid},
      {"@a", AccountField::EMail, Validity::Invalid},
      {"a@b", AccountField::EMail, Validity::Latin},
      {"ab", AccountField::EMail, Validity::Invalid},
      {"a=b@c", AccountField::EMail, Validity::Invalid},
      {std::string(28, 'a') + "@b", AccountField::EMail, Validity::Latin},
      {std::string(29, 'a') + "@b", AccountField::EMail, Validity::Invalid},
  };
  for (const Case& c : cases)
    EXPECT_EQ(validateAccount(c.text, c.field), c.want)
        << c.text << " in field " << static_cast<int>(c.field);
}

// kIvan[0] is a single Cyrillic byte: City and the passport accept it while typing, but Password
// and EMail do not.
TEST(AccountValidation, TypingIsFilteredPerField) {
  EXPECT_FALSE(mayTypeIntoAccount(' ', AccountField::Nick));
  EXPECT_FALSE(mayTypeIntoAccount('&', AccountField::City));
  EXPECT_TRUE(mayTypeIntoAccount(kIvan[0], AccountField::City));
  EXPECT_FALSE(mayTypeIntoAccount(kIvan[0], AccountField::Password));
  EXPECT_FALSE(mayTypeIntoAccount(kIvan[0], AccountField::EMail));
  EXPECT_TRUE(mayTypeIntoAccount('@', AccountField::EMail));
  EXPECT_TRUE(mayTypeIntoPassport(kIvan[0]));
  EXPECT_FALSE(mayTypeIntoPassport('~'));
}

// The passport check is looser than the account form: a Cyrillic nick passes, and 13 letters pass
// only when the second argument is true. A single letter and an inner blank are still refused.
TEST(PassportValidation, AcceptsCyrillicNickThatTheAccountFormRefuses) {
  EXPECT_EQ(validatePassport(kIvan, false), Validity::Cyrillic);
  EXPECT_EQ(validateAccount(kIvan, AccountField::Nick), Validity::Invalid);
  EXPECT_EQ(validatePassport("M", true), Validity::Invalid);
  EXPECT_EQ(validatePassport("Moscow", true), Validity::Latin);
  EXPECT_EQ(validatePassport("abcdefghijklm", false), Validity::Invalid);
  EXPECT_EQ(validatePassport("abcdefghijklm", true), Validity::Latin);
  EXPECT_EQ(validatePassport("Inc ognito", false), Validity::Invalid);
}

TEST(Countries, TableSizesWireNamesAndCodes) {
  // Entry 0 of every continent is "Unknown" and is counted in the size. Every wire name, checked
  // entry by entry, is free of blanks.
  const int sizes[] = {49, 52, 36, 15, 24, 55};
  for (int c = 1; c <= kContinents; ++c) {
    EXPECT_EQ(continentSize(c), sizes[c - 1]);
    EXPECT_EQ(country(c, 0).wire, "Unknown");
    for (int i = 0; i < continentSize(c); ++i)
      EXPECT_EQ(country(c, i).wire.find(' '), std::string_view::npos) << c << "-" << i;
  }
  EXPECT_EQ(countryOf("1-001").wire, "Russia");
  EXPECT_EQ(countryOf("1-001").english, "Russia");
  EXPECT_EQ(countryOf("6-024").wire, "Cote_Divoire");
  EXPECT_EQ(countryOf("6-012").english, "Congo Republic");
  // A country can have an English name but an empty wire name, as 6-012 does.
  EXPECT_EQ(countryOf("6-012").wire, "");
  EXPECT_EQ(countryOf("1-048").wire, "United_Kingdom");
  EXPECT_EQ(countryOf("3-034").wire, "USA");
  EXPECT_EQ(countryOf("5-023").wire, "Wallis-Futuna");
  // Beyond the end of a continent, or a code that does not parse: "Unknown".
  EXPECT_EQ(countryOf("4-015").english, "Unknown");
  EXPECT_EQ(countryOf("7-001").english, "Unknown");
  // A continent beyond kContinents, or a code without its dash, does not parse.
  EXPECT_FALSE(parseCountryCode("7-001"));
  EXPECT_FALSE(parseCountryCode("1001"));
  // A code is the continent digit, a dash and the index padded to three digits.
  EXPECT_EQ(countryCode(2, 0), "2-000");
  EXPECT_EQ(countryCode(6, 24), "6-024");
  const auto found = findWireName("Cote_Divoire");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->continent, 6);
  EXPECT_EQ(found->index, 24);
  // An empty wire name matches nothing, so an entry such as 6-012 cannot be reached by its wire
  // name.
  EXPECT_FALSE(findWireName(""));
}

// The file is a fixed header line followed by a nick line and an encoded password line, each ended
// by CR LF.
TEST(ProfileFile, RoundTripHeaderAndBlankInPassword) {
  const std::string bytes = writeProfile("Ivan", "secret1");
  EXPECT_EQ(bytes.substr(0, 15), "Qex User File\r\n");
  EXPECT_EQ(bytes.find("secret1"), std::string::npos) << "the password is never in clear";
  const auto p = readProfile(bytes);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->nick, "Ivan");
  EXPECT_EQ(p->password, "secret1");

  const auto blank = readProfile(writeProfile("Ivan", "se c#r$t"));
  ASSERT_TRUE(blank);
  // After the round trip the blank, '#' and '$' each come back as '-', so "se c#r$t" reads as
  // "se-c-r-t".
  EXPECT_EQ(blank->password, "se-c-r-t");

  // One missing letter in the header is enough to refuse the whole file.
  EXPECT_FALSE(readProfile("Qex User Fil\r\nIvan\r\nxx\r\n"));
  EXPECT_FALSE(readProfile(""));
  // Damaged lines after a good header: no crash, an empty password that cannot log in.
  const auto damaged = readProfile("Qex User File\r\nIvan\r\n%%%not base64\r\n");
  ASSERT_TRUE(damaged);
  EXPECT_EQ(damaged->password, "");
  // A header alone is accepted and gives an empty nick.
  const auto cut = readProfile("Qex User File");
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->nick, "");
}

TEST(Rating, FormulaEdgeCases) {
  // First rated game of a new account: Kon 1, rating -1000 + 1/30; a win of 12 settles it
  // at 12 + 1/30.
  const double charged = ratingAtStart(0, 0, 1);
  EXPECT_DOUBLE_EQ(charged, -1000 + 1.0 / 30);
  EXPECT_NEAR(ratingAtEnd(1, charged, 12), 12 + 1.0 / 30, 1e-9);
  // T is recovered from K and R: a settled game leaves T + G.
  const double r3 = ratingOf(10 - 20 + 35, 3);
  EXPECT_NEAR(ratingTotal(3, r3), 25, 1e-9);
  EXPECT_NEAR(ratingAtEnd(4, ratingAtStart(3, r3, 1), -7), ratingOf(18, 4), 1e-9);
  // Several games per start count m games.
  EXPECT_NEAR(ratingAtStart(3, r3, 2), ratingOf(25 - 1000, 5), 1e-9);
  // Nothing charged: nothing to settle, no division by zero.
  EXPECT_EQ(ratingAtEnd(0, 5.5, 12), 5.5);
  EXPECT_EQ(ratingOf(100, 0), 0);
}

TEST(Rating, CycleOfThirty) {
  TQexGame read;
  read.Kon = 30;
  read.Best = 40;
  read.Sessions = 2;
  read.Rating = ratingAtStart(29, 1.0, 1);
  // 29 games in the cycle: this one completes it.
  TQexGame done = gameAtEnd(read, 29, 1, 5, 55);
  // Completing the cycle adds a session and resets the count and the score. Best keeps the larger
  // value, so 55 replaces 40.
  EXPECT_EQ(done.Sessions, 3);
  EXPECT_EQ(done.KonL, 0);
  EXPECT_EQ(done.Score, 0);
  EXPECT_EQ(done.Best, 55);
  EXPECT_EQ(gameAtEnd(read, 29, 1, 5, 12).Best, 40) << "a lower cycle score keeps Best";
  // Inside a cycle the count and the score move on.
  TQexGame mid = gameAtEnd(read, 3, 1, 5, 17);
  EXPECT_EQ(mid.KonL, 4);
  EXPECT_EQ(mid.Score, 17);
  EXPECT_EQ(mid.Sessions, 2);
  // 28 games plus 2 also reach 30, so the count wraps to 0.
  EXPECT_EQ(gameAtEnd(read, 28, 2, 5, 17).KonL, 0);
}

TEST(Rating, PlaceInTheCycleAndTheSession) {
  // n -> place in the cycle: a multiple of 30 is the 30th, never 0.
  const std::pair<int64_t, int> cycle[] = {{1, 1}, {29, 29}, {30, 30}, {31, 1}, {60, 30}, {0, 30}};
  for (auto [n, place] : cycle) EXPECT_EQ(cyclePlace(n), place) << n;
  // A rated game shows KonL + 1: the last game of a cycle (KonL 29) is the 30th.
  EXPECT_EQ(cyclePlace(29 + 1), 30);
  EXPECT_EQ(sessionPlace(7, 1), 1);
  EXPECT_EQ(sessionPlace(7, 3), 1);
  EXPECT_EQ(sessionPlace(6, 3), 3);
}

TEST(Rating, BonusTextAndTransferChecks) {
  EXPECT_EQ(cycleBonus(1), 25);
  EXPECT_EQ(cycleBonus(7), 10);
  EXPECT_EQ(cycleBonus(10), 10);
  EXPECT_EQ(cycleBonus(11), 0);
  EXPECT_EQ(cycleBonus(0), 0);
  // A rating prints with three decimals and a comma as the separator. -0.0001 rounds to "0,000"
  // with no minus sign.
  EXPECT_EQ(ratingText(12.5), "12,500");
  EXPECT_EQ(ratingText(-1000 + 1.0 / 30), "-999,967");
  EXPECT_EQ(ratingText(-0.0001), "0,000");
  // A first argument above the second gives NotEnough, an equal one gives Ok, and 0 gives Empty.
  EXPECT_EQ(checkTransfer(11, 10), TransferCheck::NotEnough);
  EXPECT_EQ(checkTransfer(0, 10), TransferCheck::Empty);
  EXPECT_EQ(checkTransfer(10, 10), TransferCheck::Ok);
}

TQexUser account() {
  TQexUser u;
  u.Nick = "Ivan";
  u.Pw = "secret1";
  u.City = "Moscow";
  u.Country1 = "Russia";
  u.Sex = 'M';
  return u;
}

// The fake transport answers in order: first the read of the game record, then one answer per
// write attempt, where nullopt is a failed write.
TEST(RatedPlay, StartRetriesTwiceWithPausesAndKeepsTheValuesRead) {
  struct Case {
    int failures;  // failed writes before one succeeds (3: none succeeds)
    bool ok;
  } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}};
  for (const Case& c : cases) {
    FakeTransport t;
    ServiceClient client(t);
    // The record's first, fifth and sixth fields give Kon 4, KonL 4 and Score 11. r.kept must hold
    // these whatever happens to the writes.
    t.answer("$4 7 2.5 0 4 11 0 ##");
    for (int i = 0; i < c.failures; ++i) t.answer(std::nullopt);
    if (c.failures < 3) t.answer("ok");
    int sounds = 0;
    std::vector<int> pauses;
    const RatedStart r = startRatedGame(
        client, "http://club/account", account(), 1, [&] { ++sounds; },
        [&](int ms) { pauses.push_back(ms); });
    EXPECT_EQ(r.ok, c.ok) << c.failures;
    // Each failed write sounds once, and a pause follows it, 2000 ms then 3000 ms. Three failures
    // give only two pauses because no fourth attempt follows.
    EXPECT_EQ(sounds, c.failures);
    const std::vector<int> allPauses = {2000, 3000};
    EXPECT_EQ(pauses,
              std::vector<int>(allPauses.begin(), allPauses.begin() + std::min(c.failures, 2)));
    EXPECT_EQ(r.kept.Kon, 4);
    EXPECT_EQ(r.kept.KonL, 4);
    EXPECT_EQ(r.kept.Score, 11);
    // Every write carries the charge: Kon 5, KonL and Score 0.
    ASSERT_EQ(t.sent.size(), static_cast<std::size_t>(1 + std::min(c.failures + 1, 3)));
    const std::string& body = t.sent.back().body;
    EXPECT_NE(body.find("crdvankon=5&"), std::string::npos) << body;
    EXPECT_NE(body.find("crdvankonl=0&"), std::string::npos) << body;
    EXPECT_NE(body.find("crdvanscore=0&"), std::string::npos) << body;
  }
  FakeTransport t;  // no answer at all: nothing is written
  ServiceClient client(t);
  const RatedStart r = startRatedGame(client, "u", account(), 1, {}, {});
  EXPECT_FALSE(r.ok);
  // readOk is false when the first request gets no answer, and then no write is sent.
  EXPECT_FALSE(r.readOk);
  EXPECT_EQ(t.sent.size(), 1u);
}

TEST(RatedPlay, EndSettlesOrKeepsTheCopyRead) {
  TQexGame kept;
  kept.Kon = 4;
  kept.KonL = 4;
  kept.Score = 11;
  {
    FakeTransport t;
    ServiceClient client(t);
    t.answer("$5 0 -190.8 0 0 0 0 ##");
    t.answer("ok");
    // The record is read again before settling: KonL goes from kept's 4 to 5 and Score becomes 20,
    // while the rating is settled from the Kon and Rating just read, with 9 as the result.
    const RatedEnd r = endRatedGame(client, "u", account(), kept, 1, 9, 20);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.cycleComplete);
    EXPECT_EQ(r.game.KonL, 5);
    EXPECT_EQ(r.game.Score, 20);
    EXPECT_NEAR(r.game.Rating, ratingAtEnd(5, -190.8, 9), 1e-9);
  }
  {
    FakeTransport t;
    ServiceClient client(t);
    t.answer("$5 3 -190.8 1 0 0 0 ##");
    t.answer("no");
    // When the write is refused, the result is the copy just read (Kon 5, Best 3), with KonL taken
    // back from kept.
    const RatedEnd r = endRatedGame(client, "u", account(), kept, 1, 9, 20);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.game.Kon, 5) << "the copy read";
    EXPECT_EQ(r.game.Best, 3);
    EXPECT_EQ(r.game.KonL, 4) << "KonL put back";
  }
  {
    FakeTransport t;
    ServiceClient client(t);
    // With no answers at all, kept comes back unchanged.
    const RatedEnd r = endRatedGame(client, "u", account(), kept, 1, 9, 20);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.game.Kon, 4);
  }
}

TEST(RatedPlay, CycleEntryCreditsTheBonusOfThePlace) {
  struct Case {
    const char* place;
    bool credit;
    int bonus;
  } cases[] = {{"$1#", true, 25}, {"$7#", true, 10}, {"$11#", true, 0}, {"$2#", false, -1}};
  for (const Case& c : cases) {
    FakeTransport t;
    ServiceClient client(t);
    t.answer(c.place);
    if (c.bonus != 0) t.answer(c.credit ? "ok" : "no");
    t.answer("$35$");
    const CycleEntry e = enterCycle(client, "g", "a", account(), 77);
    EXPECT_TRUE(e.ok);
    EXPECT_EQ(e.bonus, c.bonus) << c.place;
    EXPECT_EQ(e.balance, 35);
    // The first request carries the cycle score passed in, 77, and a fixed game id.
    EXPECT_NE(t.sent[0].body.find("gid=305&"), std::string::npos) << t.sent[0].body;
    EXPECT_NE(t.sent[0].body.find("score=77&"), std::string::npos) << t.sent[0].body;
  }
  FakeTransport t;
  ServiceClient client(t);
  // With no answer to the first request, entry ends there and nothing more is sent.
  EXPECT_FALSE(enterCycle(client, "g", "a", account(), 77).ok);
  EXPECT_EQ(t.sent.size(), 1u);
}

TEST(Qexs, TransferStopsAtTheFirstFailure) {
  struct Case {
    std::vector<std::optional<std::string>> answers;
    TransferOutcome want;
    std::size_t requests;
  } cases[] = {
      {{std::nullopt}, TransferOutcome::NoConnect, 1},
      {{"$5$"}, TransferOutcome::NotEnough, 1},
      {{"$50$", "no"}, TransferOutcome::NoSuchMember, 2},
      {{"$50$", "ok", "ok", "$40$"}, TransferOutcome::Done, 4},
      {{"$50$", "ok", "no", "$50$"}, TransferOutcome::NoConnect, 4},
  };
  for (const Case& c : cases) {
    FakeTransport t;
    ServiceClient client(t);
    for (const auto& a : c.answers) t.answer(a);
    const TransferResult r = transferQexs(client, "a", "Ivan", 10, "Petr");
    EXPECT_EQ(r.outcome, c.want);
    EXPECT_EQ(t.sent.size(), c.requests);
  }
}

}  // namespace
}  // namespace vantorn::online
