// "Statistics": the world statistics of this game on the club (starts, unique starts,
// likes, the last like, the games and cycles with the computer, the humans' wins and
// losses, the net and online games) and the "I like this game!" button.
#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

#include "app/online_context.h"
#include "online/service_records.h"

class QLabel;
class QPushButton;

namespace vantorn::app {

// The ten values shown, in their rows, of a statistics record.
std::array<QString, 10> statisticsValues(const online::TQexStat& stat);

class TFStat : public QDialog {
  Q_OBJECT
 public:
  TFStat(const OnlineContext& context, QWidget* parent = nullptr);

  // Reads the statistics and fills the rows ("No Connect" in the first on failure).
  bool readStats();
  // "I like this game!"; true when the like was counted.
  bool LikeClick();
  // Asks for a nick while the passport nick is the default (nothing: Cancel).
  std::function<std::optional<QString>()> askNick;

  std::array<QLabel*, 10> values{};
  QPushButton* ButtonLike = nullptr;

 private:
  OnlineContext context_;
  online::TQexStat stat_;
  bool statOk_ = false;
};

}  // namespace vantorn::app
