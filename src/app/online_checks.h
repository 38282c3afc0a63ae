// The background checks of the news and the chat, and the two state files in the folder
// above the data folder. A check runs its request on a worker thread of its own and reports
// back on the user-interface thread, so the menu keeps moving while the club answers (or
// does not). The main window drives the checks from the 10-second tick and draws the
// signals from the flags.
#pragma once

#include <QObject>

#include <cstdint>
#include <filesystem>
#include <thread>

#include "app/menu_screen.h"
#include "online/rankings.h"
#include "online/service_addresses.h"

namespace vantorn::app {

// The chat state file; a missing one is created with "1", "0", "0". A file that cannot be
// read counts as its defaults. Writing failures are ignored.
online::ChatState loadChatState(const std::filesystem::path& file);
void saveChatState(const std::filesystem::path& file, const online::ChatState& state);
std::int64_t loadNewsState(const std::filesystem::path& file);
void saveNewsState(const std::filesystem::path& file, std::int64_t number);

class OnlineChecks : public QObject {
  Q_OBJECT
 public:
  // `folder`: where the two state files live (the folder above the data folder).
  OnlineChecks(online::ServiceAddresses addresses, std::filesystem::path folder,
               QObject* parent = nullptr);
  ~OnlineChecks() override;

  std::filesystem::path chatFile() const {
    return folder_ / std::string(online::kChatStateFileName);
  }
  std::filesystem::path newsFile() const {
    return folder_ / std::string(online::kNewsStateFileName);
  }

  // Start a check (nothing when the same check is still running).
  void checkNews();
  void checkChat();
  bool busy() const { return newsRunning_ || chatRunning_; }

  bool newsWaiting = false;
  bool chatWaiting = false;
  std::int64_t newsNumber = 0;    // the club's current news number, as last read
  std::int64_t chatNewest = 0;    // the newest message number on the board, as last read
  std::int64_t chatLastSeen = 0;  // what the player had seen at the last check (for marking)

  // The figures of an information board face (1..7); `nick` is the account's for face 6.
  // boardFetched follows with nothing when the request failed.
  void fetchBoard(int face, const std::string& nick);

  // Fetches the directory document once for the run: its pause switches and its links
  // (directoryRead follows; a document that cannot be fetched leaves everything on and the
  // links empty).
  void readDirectory();

  // Open news: the current number is written as opened and the flag cleared.
  void newsOpened();
  // Open chat: the newest number is written as seen and the flag cleared.
  void chatOpened();

 Q_SIGNALS:
  void newsChecked(bool waiting);
  // `arrived`: this check found a message the player has not seen.
  void chatChecked(bool waiting, bool arrived);
  void boardFetched(int face, std::optional<BoardAnswer> answer);
  void directoryRead(online::OnlineSwitches switches, const online::DirectoryNews& links);

 private:
  online::ServiceAddresses addresses_;
  std::filesystem::path folder_;
  bool newsRunning_ = false;
  bool chatRunning_ = false;
  bool boardRunning_ = false;
  // A face asked for while another was being fetched: fetched next.
  std::optional<std::pair<int, std::string>> boardNext_;
  // One worker per check; joined before the next one and at the end (a check gives up
  // after a bounded time).
  std::thread newsWorker_, chatWorker_, boardWorker_, directoryWorker_;
};

}  // namespace vantorn::app
