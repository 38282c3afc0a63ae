// "Qex Games Chat": the board of the club's chat (the ten newest messages in bands of 50
// pixels, each with a header line and the text), the input line with its send button, the
// two options, and the passport. At most one message is sent per 15 seconds.
#pragma once

#include <QDialog>
#include <QTimer>

#include <filesystem>
#include <functional>

#include "app/online_context.h"
#include "online/rankings.h"
#include "online/service_client.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vantorn::app {

class ChatBoard;

class TFChat : public QDialog {
  Q_OBJECT
 public:
  // `stateFile`: the chat state file; `lastSeen`: what the player had seen before (messages
  // above it carry the "GNew" mark).
  TFChat(const OnlineContext& context, std::filesystem::path stateFile, std::int64_t lastSeen,
         QWidget* parent = nullptr);

  // Reads and draws the board; false ("No Connect") when it cannot be read.
  bool readBoard();
  // Sends the input line; true when the message is on the board.
  bool Send();
  void PassportClick();
  // The 15-second tick: the input line, the send button and the bottom box come back.
  void Timer1Timer();

  // What the bands show, for the tests: band 1..10, or nullptr for an empty band.
  const online::TQexRecord* band(int number) const;
  bool isNew(const online::TQexRecord& r) const { return r.Score > lastSeen_; }
  bool boardOk() const { return boardOk_; }
  const online::ChatState& state() const { return state_; }
  std::int64_t newest() const { return newest_; }

  QLineEdit* EditMessage = nullptr;
  QPushButton* ButtonSend = nullptr;
  QCheckBox* CheckBottom = nullptr;
  QCheckBox* CheckOpen = nullptr;
  QTimer Timer1;
  // The clock of the time stamp ("hh:mm:ss" and "dd.MM.yyyy"); the system's by default.
  std::function<std::pair<std::string, std::string>()> now;

 private:
  void validatePassport();
  bool passportValid() const;

  OnlineContext context_;
  std::filesystem::path stateFile_;
  online::ChatState state_;
  std::int64_t lastSeen_ = 0;
  std::int64_t newest_ = 0;
  bool boardOk_ = false;
  online::TopList board_;
  ChatBoard* Board = nullptr;
  friend class ChatBoard;
};

}  // namespace vantorn::app
