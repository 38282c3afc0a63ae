// The few texts of the computer player's level, which the Words table does not hold: the
// caption of the level choice in each language; the level names ("Standard", "Master")
// are shown as they are in every language.
#pragma once

#include <QString>

#include <cstddef>
#include <iterator>

#include "files/level_file.h"
#include "words/text.h"

namespace vantorn::app {

inline QString levelCaption(words::Language l) {
  // In the order of the languages: English, Russian, German, French, Spanish, Chinese,
  // Italian, Czech, Japanese, Korean.
  static const char* const kCaptions[words::kLanguageCount] = {
      "Computer player:",   "Компьютерный игрок:", "Computergegner:",     "Joueur ordinateur:",
      "Jugador ordenador:", "电脑玩家:",           "Giocatore computer:", "Počítačový hráč:",
      "コンピューター:",    "컴퓨터 플레이어:"};
  const auto i = static_cast<std::size_t>(l);
  return QString::fromUtf8(kCaptions[i < std::size(kCaptions) ? i : 0]);
}

inline QString levelText(files::ComputerLevel level) {
  const auto name = files::levelName(level);
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace vantorn::app
