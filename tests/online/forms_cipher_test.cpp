/*
 * Checks the form bodies, the text cipher, the service address table, the directory document and
 * the charset conversion of the online layer. Form bodies come in a plain variant that passes raw
 * bytes and an encoded one that percent-escapes them; parseFormBody must invert the encoded one.
 * The cipher yields Base64-alphabet text that round-trips under the same key. Address tests show
 * the built-in table stored enciphered and pointing at one local server. They also show it moved
 * as a whole by rebaseAddresses, or entry by entry by applyDirectory.
 */
#include <gtest/gtest.h>

#include "online/charsets.h"
#include "online/forms.h"
#include "online/service_addresses.h"
#include "online/text_cipher.h"

using namespace vantorn::online;

// plainBody joins key=value pairs with '&' untouched, so a space or '&' in a value stays raw.
// encodedBody escapes the high bytes, the space and the '&' as upper-case %XX, writing the space
// as %20 rather than '+'.
TEST(Forms, PlainKeepsRawBytesEncodedPercentEncodes) {
  FormFields f = {{"nick", "Ivan"}, {"city", "\xCC\xEE\xF1\xEA\xE2\xE0"}, {"x", "a b&c"}};
  EXPECT_EQ(plainBody(f), "nick=Ivan&city=\xCC\xEE\xF1\xEA\xE2\xE0&x=a b&c");
  EXPECT_EQ(encodedBody(f), "nick=Ivan&city=%CC%EE%F1%EA%E2%E0&x=a%20b%26c");
}

// The second argument caps the field count. An empty key, a pair without '=', an empty pair or too
// many fields gives nullopt, while an empty body gives an empty list. A malformed escape such as
// %zz and a '+' are kept literally.
TEST(Forms, ParsingRoundTripsAndRefusesMalformedBodies) {
  FormFields f = {{"gid", "5"}, {"nick", "a b%"}, {"R10", ""}};
  EXPECT_EQ(parseFormBody(encodedBody(f), 20), f);
  EXPECT_EQ(parseFormBody("a=1&b=%zz+", 20)->at(1).second, "%zz+");
  for (const char* bad : {"a=1&", "=1", "a", "a=1&&b=2"})
    EXPECT_FALSE(parseFormBody(bad, 20)) << bad;
  EXPECT_FALSE(parseFormBody("a=1&b=2&c=3", 2));
  EXPECT_TRUE(parseFormBody("", 2)->empty());
  // Values kept as sent: keys are still decoded, the rules for a form stay the same.
  EXPECT_EQ(parseFormBody("n%69ck=a%20b&c=%zz", 20, false),
            (FormFields{{"nick", "a%20b"}, {"c", "%zz"}}));
  // With values left raw the key rules still apply, so the empty key of the second pair rejects
  // the whole body.
  EXPECT_FALSE(parseFormBody("a=%20&=1", 20, false));
}

// Covers the empty text, one and two bytes, and all 256 byte values. Each is checked for an output
// alphabet of letters, digits, '+', '/' and '=', for a round trip under kAccountKey, and for not
// coming back under kAddressKey.
TEST(Cipher, RoundTripsAnyBytesAndDependsOnTheKey) {
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  for (const std::string& plain : {std::string(), std::string("a"), std::string("ab"), all}) {
    auto text = encipher(plain, kAccountKey);
    for (char c : text)
      EXPECT_TRUE(isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=');
    EXPECT_EQ(decipher(text, kAccountKey), plain);
    if (!plain.empty()) {
      EXPECT_NE(decipher(text, kAddressKey), plain);
    }
  }
  // The plaintext must not appear at the start of the cipher text.
  EXPECT_NE(encipher("secret", kAccountKey).find("secret"), 0u);
  // A length that is not a multiple of four, padding in the middle, too much padding and
  // characters outside the alphabet all make decipher return nothing.
  for (const char* bad : {"abc", "ab=c", "a===", "@@@@"})
    EXPECT_FALSE(decipher(bad, kAccountKey)) << bad;
}

// Each role has a built-in address under one local host and port, and the picture upload target is
// port 21 on the same host.
TEST(Addresses, BuiltInPointAtTheLocalClubAndRebase) {
  auto a = ServiceAddresses::builtIn();
  EXPECT_EQ(a.address(ServiceRole::Account), "http://127.0.0.1:8080/account");
  EXPECT_EQ(a.address(ServiceRole::Games), "http://127.0.0.1:8080/games");
  EXPECT_EQ(a.address(ServiceRole::Statistics), "http://127.0.0.1:8080/stats");
  EXPECT_EQ(a.address(ServiceRole::Tournament), "http://127.0.0.1:8080/tournament");
  EXPECT_EQ(a.address(ServiceRole::Directory), "http://127.0.0.1:8080/directory.txt");
  EXPECT_EQ(a.address(ServiceRole::News), "http://127.0.0.1:8080/news.txt");
  EXPECT_EQ(a.avatarUrl("Bob"), "http://127.0.0.1:8080/avatars/Bob.jpg");
  EXPECT_EQ(a.address(ServiceRole::IpEcho), "http://127.0.0.1:8080/get_ip.php");
  EXPECT_EQ(a.address(ServiceRole::Refill), "http://127.0.0.1:8080/refill/100");
  EXPECT_EQ(a.pictureUpload().host, "127.0.0.1");
  EXPECT_EQ(a.pictureUpload().port, 21);
  // Stored enciphered, not in clear.
  EXPECT_EQ(a.enciphered(ServiceRole::Account).find("http"), std::string::npos);
  EXPECT_EQ(a.enciphered(ServiceRole::Refill).find("http"), std::string::npos);

  // The base's scheme, host and port replace those of each entry, the paths stay, and the upload
  // host moves too. Bases with another scheme, no host, a path, a space or no scheme at all are
  // refused.
  ASSERT_TRUE(rebaseAddresses(a, "http://club.example:9000/"));
  EXPECT_EQ(a.address(ServiceRole::Tournament), "http://club.example:9000/tournament");
  EXPECT_EQ(a.address(ServiceRole::IpEcho), "http://club.example:9000/get_ip.php");
  EXPECT_EQ(a.address(ServiceRole::Refill), "http://club.example:9000/refill/100");
  EXPECT_EQ(a.pictureUpload().host, "club.example");
  for (const char* bad : {"ftp://x", "http://", "http://a/b", "http://a b", "club:80"}) {
    EXPECT_FALSE(rebaseAddresses(a, bad)) << bad;
  }
  // Still the rebased address, so the refused bases changed nothing.
  EXPECT_EQ(a.address(ServiceRole::Games), "http://club.example:9000/games");
}

// directoryValue returns the raw text after "Key=" up to the next '#'. applyDirectory deciphers
// the address entries with kAddressKey and replaces those roles' addresses, and an entry that does
// not decipher leaves its role as it was.
TEST(Directory, ValuesSwitchesAndAddressReplacement) {
  auto games = encipher("http://h/games2", kAddressKey);
  auto stat = encipher("http://h/stats2", kAddressKey);
  std::string doc = "AccPath=notbase64#WTGamesPatt=" + games + "#StatPath=" + stat + "#";
  EXPECT_EQ(directoryValue(doc, "StatPath"), stat);
  EXPECT_EQ(directoryValue(doc, "Missing"), std::nullopt);

  auto a = ServiceAddresses::builtIn();
  OnlineSwitches s;
  EXPECT_TRUE(applyDirectory(doc, a, s));
  EXPECT_EQ(a.address(ServiceRole::Games), "http://h/games2");
  EXPECT_EQ(a.address(ServiceRole::Statistics), "http://h/stats2");
  EXPECT_EQ(a.address(ServiceRole::Account),
            "http://127.0.0.1:8080/account");  // undecipherable entry ignored
  EXPECT_TRUE(s.topLists && s.chat);

  auto b = ServiceAddresses::builtIn();
  OnlineSwitches p;
  // With both pause entries present, applyDirectory returns false and turns topLists and chat off.
  // It also leaves the Games address unreplaced, even though a valid entry follows.
  EXPECT_FALSE(applyDirectory("WTGamesPause=1#CTGamesPause=1#WTGamesPatt=" + games + "#", b, p));
  EXPECT_FALSE(p.topLists);
  EXPECT_FALSE(p.chat);
  EXPECT_EQ(b.address(ServiceRole::Games), "http://127.0.0.1:8080/games");

  OnlineSwitches q;
  // A missing document also returns false, but both switches keep their defaults.
  EXPECT_FALSE(applyDirectory(std::nullopt, b, q));
  EXPECT_TRUE(q.topLists && q.chat);
}

// The NewsVantorn5.3 entry's Y or N sets show, and the '#'-separated fields after it are title,
// text, link and number; storeLink stays empty when its entry is absent. newsNumber reads the
// digits after "QexNews", skipping spaces and leading zeros. Digits followed by a letter give 0,
// and so does a missing marker.
TEST(Directory, NewsEntryAndNewsNumber) {
  auto n = readDirectoryNews(
      "DownLoad_Link_Vantorn=http://h/d/V.apk#NewsVantorn5.3=Y#Title#Text#http://l#12#");
  EXPECT_EQ(n.downloadLink, "http://h/d/V.apk");
  EXPECT_TRUE(n.storeLink.empty());
  EXPECT_TRUE(n.show);
  EXPECT_EQ(n.title, "Title");
  EXPECT_EQ(n.text, "Text");
  EXPECT_EQ(n.link, "http://l");
  EXPECT_EQ(n.number, 12);
  EXPECT_FALSE(readDirectoryNews("NewsVantorn5.3=N#a#b#c#1#").show);
  EXPECT_EQ(newsNumber("<p>QexNews00042</p>"), 42);
  EXPECT_EQ(newsNumber("QexNews   7"), 7);
  EXPECT_EQ(newsNumber("QexNews12a45"), 0);
  EXPECT_EQ(newsNumber("nothing"), 0);
}

// Each UTF-8 sequence becomes its Windows-1251 byte. A character outside the code page becomes
// '?', and so does each stray or truncated sequence. declaresUtf8 looks for a utf-8 charset in a
// Content-Type value, in either case and with or without quotes.
TEST(Charsets, Utf8AnswersBecomeWindows1251) {
  EXPECT_EQ(utf8ToCp1251("$\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 ok#"),
            "$\xCC\xEE\xF1\xEA\xE2\xE0 ok#");               // Москва
  EXPECT_EQ(utf8ToCp1251("\xD0\x81\xD1\x91"), "\xA8\xB8");  // Ёё
  EXPECT_EQ(utf8ToCp1251("a\xE2\x82\xAC\xF0\x9F\x98\x80z"),
            "a\x88?z");                  // € kept, an emoji is not in the set
  EXPECT_EQ(utf8ToCp1251("\xD0"), "?");  // cut in the middle
  // The "?\?" escape only avoids a trigraph: the stray continuation byte and the lone lead byte
  // each give '?', and the '(' after them is kept.
  EXPECT_EQ(utf8ToCp1251("\x80\xC3("), "?\?(");
  EXPECT_TRUE(declaresUtf8("text/plain; charset=UTF-8"));
  EXPECT_TRUE(declaresUtf8("text/html;charset=\"utf-8\""));
  EXPECT_FALSE(declaresUtf8("text/plain; charset=windows-1251"));
  EXPECT_FALSE(declaresUtf8("text/plain"));
}
