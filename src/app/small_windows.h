// Small modal windows around a local game: the champions (TFormTopTen), the history of
// games (TFHistory) and the end of a series (TFormEndGame).
#pragma once

#include <QDialog>

#include <filesystem>
#include <string>
#include <vector>

#include "app/window_style.h"
#include "words/text.h"

class QLabel;
class QTableWidget;

namespace vantorn::platform {
class Resources;
}

namespace vantorn::app {

// "Top Ten": the ten best series results of the player file.
class TFormTopTen : public QDialog {
  Q_OBJECT
 public:
  TFormTopTen(words::Language language, const std::filesystem::path& playerFile, bool network,
              QWidget* parent = nullptr, const WindowStyle& style = {}, bool animate = true);
  const DressResult& dressResult() const { return FDress; }

 private:
  DressResult FDress;
};

// "History of games": the list of the valid history files ("File I0001" and its date)
// and the grid of the chosen file's records.
class TFHistory : public QDialog {
  Q_OBJECT
 public:
  // `previous`: the file chosen when the window was last open; it stays chosen while it
  // is listed, else the last file is.
  TFHistory(words::Language language, const std::filesystem::path& historyFolder,
            const std::string& playerFileName, QWidget* parent = nullptr,
            const WindowStyle& style = {}, int previous = 0);
  int rowCount() const;
  // The number of the file shown (0: none listed).
  int selectedFile() const { return FSelected; }
  const DressResult& dressResult() const { return FDress; }
  // The grid's column widths: Time, Date, Player, Games, Result, Rating, Type.
  static constexpr int kColumnWidths[7] = {45, 65, 210, 45, 55, 55, 80};

 private:
  void showFile(int number);

  std::filesystem::path FFolder;
  std::string FPlayerFile;
  std::vector<int> FFiles;
  int FSelected = 0;
  QTableWidget* SG = nullptr;
  DressResult FDress;
};

// What the end-of-game window says beyond the place and the score.
struct EndGameExtras {
  // A rated cycle's bonus in Qexs: 0 none, -1 it could not be credited.
  int bonus = 0;
  // A local game played while an account is logged in earns no title.
  bool accountLoggedIn = false;
};

// "The completion of game": the series result with the place among the ten best.
class TFormEndGame : public QDialog {
  Q_OBJECT
 public:
  // A local game, a network game, or the completed cycle of a game on the club's rating.
  enum class Mode { Local, Network, Rating };
  using Extras = EndGameExtras;
  // `animate`: the GIF-animation setting; off, the animation stands at its resting frame.
  TFormEndGame(words::Language language, const platform::Resources& res, int place, long long score,
               Mode mode, QWidget* parent = nullptr, const WindowStyle& style = {},
               bool animate = true, Extras extras = {});
  const DressResult& dressResult() const { return FDress; }

 private:
  DressResult FDress;
};

// The values of the general-score window (`TCount`), as texts.
struct TCount {
  QString Count_KonAll, Count_KonCur, Count_ScoBeg, Count_ScoCur, Count_ScoAll, Count_ReiBeg,
      Count_ReiCur;
};

// "Information about game": the general score of the current player.
class TFormCount : public QDialog {
  Q_OBJECT
 public:
  // The club of the game, shown by the two emblems.
  enum class Club { Local, Network, Rating, Tournament };
  TFormCount(words::Language language, const QString& playerName, const TCount& count,
             QWidget* parent = nullptr, const WindowStyle& style = {}, bool animate = true,
             Club club = Club::Local);
  const DressResult& dressResult() const { return FDress; }
  // The account lamp beside the emblems: stage 1 red, 2 yellow, 3 green; 0 hides it.
  void setAccountLamp(int stage);
  static constexpr int kWidth = 325, kHeight = 500;

 private:
  QLabel* FLamp = nullptr;
  const platform::Resources* FResources = nullptr;
  DressResult FDress;
};

// "Choice of speed": the flight speed 1..6, changed at once while the slider moves.
class TFormSpeed : public QDialog {
  Q_OBJECT
 public:
  TFormSpeed(words::Language language, int speed, QWidget* parent = nullptr,
             const WindowStyle& style = {});
  int speed() const { return FSpeed; }
  const DressResult& dressResult() const { return FDress; }
  // The icon's tick for a speed 1..6: 110, 95, 80, 65, 40, 25 ms.
  static int iconInterval(int speed);

 private:
  int FSpeed;
  DressResult FDress;
};

}  // namespace vantorn::app
