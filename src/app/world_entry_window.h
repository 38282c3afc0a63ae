// "World Top Ten" entry: a finished series of 30 local games is entered into the desktop
// world list under the passport. Shows the passport (face, flag, nick, country, city), the
// series score and, once sent, the place; "Send", "Passport" and "Close".
#pragma once

#include <QDialog>

#include <cstdint>

#include "app/online_context.h"

class QLabel;
class QPushButton;

namespace vantorn::app {

class TFWorldEntry : public QDialog {
  Q_OBJECT
 public:
  TFWorldEntry(const OnlineContext& context, std::int64_t score, QWidget* parent = nullptr);

  // Sends the entry; true with the place shown, false after "Unable to write the result of
  // the game!" (Send stays enabled for another try).
  bool Send();
  void PassportClick();
  bool sent() const { return sent_; }
  std::int64_t place() const { return place_; }
  QPushButton* ButtonSend = nullptr;

 private:
  void showPassport();

  OnlineContext context_;
  std::int64_t score_ = 0;
  bool sent_ = false;
  std::int64_t place_ = 0;
  QLabel* Face = nullptr;
  QLabel* Flag = nullptr;
  QLabel* LabelNick = nullptr;
  QLabel* LabelCountry = nullptr;
  QLabel* LabelCity = nullptr;
  QLabel* LabelPlace = nullptr;
};

// May the passport send an entry? On opening a Cyrillic nick may send; once the passport
// was edited from the window only a Latin nick may.
bool entryMaySend(const files::Settings& passport, bool afterPassportEdit);

}  // namespace vantorn::app
