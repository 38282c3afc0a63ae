// The rules of the counters, the chat and news state files, chat messages on the wire and
// the schedule of the background checks.
#include <gtest/gtest.h>

#include "online/rankings.h"

namespace vantorn::online {
namespace {

TEST(GameCounters, EachModeCountsOnlyItsOwnFields) {
  using R = std::array<int32_t, 12>;
  struct Case {
    const char* what;
    FinishedGame game;
    R want;
  } cases[] = {
      {"local loss by 37", {GameMode::Local, 7, -37}, {1, 0, 0, 37}},
      {"local win by 12", {GameMode::Local, 8, 12}, {1, 0, 12, 0}},
      {"local draw", {GameMode::Local, 9, 0}, {1}},
      {"thirtieth local game", {GameMode::Local, 30, -5}, {1, 1, 0, 5}},
      {"sixtieth local game", {GameMode::Local, 60, 4}, {1, 1, 4}},
      {"network host", {GameMode::Network, 30, -40, true, 1}, {0, 0, 0, 0, 1}},
      {"network guest", {GameMode::Network, 30, 40, false, 1}, {}},
      {"tournament seat 1", {GameMode::Tournament, 30, 50, false, 0, 1}, {0, 0, 0, 0, 0, 1}},
      {"tournament seat 2", {GameMode::Tournament, 30, 50, false, 0, 2}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(gameCounters(c.game), c.want) << c.what;
}

TEST(StateFiles, ChatStateReadsLeniently) {
  struct Case {
    std::string bytes;
    ChatState want;
  } cases[] = {
      {"12\r\n1\r\n1\r\n", {12, true, true}},   {"12\n0\n1", {12, false, true}},
      {"abc\r\n1\r\n0\r\n", {0, true, false}},  // every message on the board is new
      {"7\r\nyes\r\n2\r\n", {7, false, false}}, {"", {0, false, false}},
      {" 5 \r\n", {5, false, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(readChatState(c.bytes), c.want) << c.bytes;
  // A missing file stands for "1", "0", "0".
  EXPECT_EQ(writeChatState(ChatState{}), "1\r\n0\r\n0\r\n");
  const ChatState s{123456, true, false};
  EXPECT_EQ(readChatState(writeChatState(s)), s);
}

TEST(StateFiles, NewsStateIsOneNumber) {
  EXPECT_EQ(readNewsState("17\r\n"), 17);
  EXPECT_EQ(readNewsState(writeNewsState(99999)), 99999);
  for (const char* bad : {"", "x1", "1x", "\r\n5"}) EXPECT_EQ(readNewsState(bad), 0) << bad;
}

TEST(ChatMessages, OnlyTheAllowedCharactersTravel) {
  EXPECT_EQ(chatWire("Hello world"), "Hello_world");
  EXPECT_EQ(chatShown(chatWire("Hello world")), "Hello world");
  EXPECT_EQ(chatWire("a#b$c*d~e&f=g"), "a_b_c_d_e_f_g");
  EXPECT_EQ(chatShown(chatWire("#$*")), "   ");
  // Cyrillic (Windows-1251) and the punctuation of the passport stay.
  const std::string privet = "\xCF\xF0\xE8\xE2\xE5\xF2, \xA8\xEB\xEA\xE0!(x).@-";
  EXPECT_EQ(chatWire(privet), "\xCF\xF0\xE8\xE2\xE5\xF2,_\xA8\xEB\xEA\xE0!(x).@-");
  // Control bytes, a line end and bytes of other code pages never reach the club.
  EXPECT_EQ(chatWire(std::string("a\0b\r\n\x7f\x80\xA0z", 9)), "a_b_____z");
  EXPECT_EQ(chatStamp("12:05:09", "13.12.2026", "Vantorn"), "12_05_09_13.12.2026_Vantorn");
}

TEST(ChatMessages, TheNewestGoesToTheLastBandWhenAtTheBottom) {
  EXPECT_EQ(chatBand(1, false), 1);
  EXPECT_EQ(chatBand(1, true), 10);
  EXPECT_EQ(chatBand(10, true), 1);
  EXPECT_EQ(chatBand(4, true), 7);
}

TEST(CheckSchedule, NewsEveryThirdTickOnTheMenuChatEveryNinetieth) {
  CheckSchedule s;
  const CheckTick first = s.menuShownFirst();
  EXPECT_TRUE(first.news && first.chat);
  int news = 0, chat = 0;
  for (int t = 1; t <= 180; ++t) {
    const CheckTick c = s.tick(true, false, false);
    news += c.news;
    chat += c.chat;
    EXPECT_EQ(c.news, t % 3 == 0) << t;
    EXPECT_EQ(c.chat, t % 90 == 0) << t;
  }
  EXPECT_EQ(news, 60);
  EXPECT_EQ(chat, 2);
  // Away from the menu, or with news waiting, no news check; a waiting message stops the
  // chat check.
  CheckSchedule away;
  for (int t = 1; t <= 90; ++t) {
    const CheckTick c = away.tick(false, false, true);
    EXPECT_FALSE(c.news || c.chat) << t;
  }
  CheckSchedule waiting;
  for (int t = 1; t <= 90; ++t) {
    const CheckTick c = waiting.tick(true, true, false);
    EXPECT_FALSE(c.news);
    EXPECT_EQ(c.chat, t == 90);
  }
}

}  // namespace
}  // namespace vantorn::online
