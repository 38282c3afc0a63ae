// "World Top Ten": seven pages of world lists, chosen by seven page buttons. 1 the account
// rating, 2 the account list, 3 the desktop list, 4 the mobile list (each of 2..4 with the
// list's count and the own entries), 5 the online tournament by score, rating or games,
// 6 and 7 the local and network champions of this computer. A list that cannot be read
// shows "No Connect". Without the window graphics pack the window is plain: three lists
// (desktop, mobile, account) chosen by three icons.
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

#include <array>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/online_context.h"
#include "online/service_client.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace vantorn::app {

// One row as drawn: "place.", flag, face, nick, city (or "City, Country"), value.
struct ListRow {
  int place = 0;
  std::string flag;  // a country code, or empty for no flag
  char sex = 'M';
  QString nick, city, value;
};

// What a page shows.
struct PageView {
  QString title;
  bool ok = false;  // false: "No Connect" in place of the list
  std::vector<ListRow> rows;
  std::optional<long long> count;  // "Number of games: n" (pages 2..4)
  bool hasOwn = false;             // the page has own entries (pages 2..4)
  bool ownOk = false;              // false: "No Connect" in place of them
  std::vector<ListRow> own;
};

// The rows of a top list answer for pages 2..4 (list 5 with flags and the city alone, lists
// 105 and 305 with "City, Country"); rows whose nick is "#" are left out.
std::vector<ListRow> topListRows(const online::TopList& list, int gid);
// The own entries: place, the own nick and the score (at most five).
std::vector<ListRow> ownRows(const online::TopList& list);
// Page 1: the account rating list (rating with three decimals and a comma).
std::vector<ListRow> ratingRows(const std::array<online::TQexTop10, 10>& list);
// Page 5: the tournament top ten.
std::vector<ListRow> tourRows(const online::TopList& list);
// Pages 6 and 7: the champions of a player file (name and score of the first ten entries).
std::vector<ListRow> championRows(const std::filesystem::path& playerFile);

class TopTenBoard;

class TFWorldTopTen : public QDialog {
  Q_OBJECT
 public:
  // The online tournament's page.
  static constexpr int kTournamentPage = 5;
  // `page`: the page last shown in this run (pages other than 2, 3 and 4 open page 3).
  // `tournament`: opened from the tournament lobby, on the tournament page.
  TFWorldTopTen(const OnlineContext& context, const std::filesystem::path& dataDir, int page,
                QWidget* parent = nullptr, bool tournament = false);

  // Shows a page 1..7 and reads its data anew.
  void showPage(int page);
  // Page 5's order: 's' score, 'r' rating, 'k' games.
  void setTourOrder(char order);
  void PassportClick();
  int page() const { return page_; }
  bool plain() const { return plain_; }
  const PageView& view() const { return view_; }

 private:
  PageView readPage(int page);

  OnlineContext context_;
  std::filesystem::path dataDir_;
  int page_ = 3;
  char tourOrder_ = 's';
  bool plain_ = false;
  PageView view_;
  QLabel* Title = nullptr;
  TopTenBoard* Board = nullptr;
  std::vector<QToolButton*> pageButtons_;
  std::array<QPushButton*, 3> orderButtons_{};
};

}  // namespace vantorn::app
