/*
 * Reads and writes the chat and news state files, and runs network checks on worker threads. Each
 * check method refuses to start while its running flag is set, joins the previous worker, and
 * starts a thread that makes its own transport and client. The thread posts its result to the
 * object's thread through a queued invokeMethod; there the flags and numbers are updated and a
 * signal is sent. The destructor joins every worker, so it waits for any request still under way.
 */
#include "app/online_checks.h"

#include "files/file_io.h"
#include "online/curl_transport.h"
#include "online/service_client.h"
#include "words/cp1251.h"

namespace vantorn::app {

namespace {
// A check that hears nothing for this long gives up (a failure, like any other).
constexpr int kCheckLimitMs = 10000;
}  // namespace

// A missing file is created with the default state, which is also returned. A file that exists but
// cannot be read gives {0, false, false}; otherwise its bytes are parsed.
online::ChatState loadChatState(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    const online::ChatState fresh;
    saveChatState(file, fresh);
    return fresh;
  }
  const auto bytes = files::readFile(file, 4096);
  if (!bytes) return online::ChatState{0, false, false};
  return online::readChatState(*bytes);
}

void saveChatState(const std::filesystem::path& file, const online::ChatState& state) {
  files::writeFileAtomic(file, online::writeChatState(state));
}

// An unreadable file counts as number 0, so any positive number on the server will show as waiting
// news.
std::int64_t loadNewsState(const std::filesystem::path& file) {
  const auto bytes = files::readFile(file, 4096);
  return bytes ? online::readNewsState(*bytes) : 0;
}

void saveNewsState(const std::filesystem::path& file, std::int64_t number) {
  files::writeFileAtomic(file, online::writeNewsState(number));
}

OnlineChecks::OnlineChecks(online::ServiceAddresses addresses, std::filesystem::path folder,
                           QObject* parent)
    : QObject(parent), addresses_(std::move(addresses)), folder_(std::move(folder)) {}

// Each worker sets a read timeout on its transport, which bounds how long these joins can wait.
OnlineChecks::~OnlineChecks() {
  if (newsWorker_.joinable()) newsWorker_.join();
  if (chatWorker_.joinable()) chatWorker_.join();
  if (boardWorker_.joinable()) boardWorker_.join();
  if (directoryWorker_.joinable()) directoryWorker_.join();
}

void OnlineChecks::readDirectory() {
  // The worker is never joined before destruction, so after the first call the thread stays
  // joinable and every later call returns here.
  if (directoryWorker_.joinable()) return;  // once a run
  const std::string url = addresses_.address(online::ServiceRole::Directory);
  directoryWorker_ = std::thread([this, url] {
    online::CurlTransport transport;
    transport.setReadTimeout(kCheckLimitMs);
    online::ServiceClient c(transport);
    const auto doc = c.FetchDocument(url);
    online::ServiceAddresses unused;
    online::OnlineSwitches switches;
    // applyDirectory fills the switches; the addresses it also writes are thrown away.
    online::applyDirectory(doc, unused, switches);
    const online::DirectoryNews links =
        doc ? online::readDirectoryNews(*doc) : online::DirectoryNews{};
    // invokeMethod with this as the context runs the lambda on the object's own thread, where the
    // signal is sent.
    QMetaObject::invokeMethod(
        this, [this, switches, links] { Q_EMIT directoryRead(switches, links); },
        Qt::QueuedConnection);
  });
}

void OnlineChecks::checkNews() {
  // newsRunning_ is set and cleared only on the object's thread. The join handles a worker that
  // has finished but whose thread is still joinable; assigning to a joinable std::thread would end
  // the program.
  if (newsRunning_) return;
  if (newsWorker_.joinable()) newsWorker_.join();
  newsRunning_ = true;
  // The opened number is read before the thread starts, so the file is touched only on this
  // thread.
  const std::int64_t opened = loadNewsState(newsFile());
  const std::string url = addresses_.address(online::ServiceRole::News);
  newsWorker_ = std::thread([this, url, opened] {
    online::CurlTransport transport;
    transport.setReadTimeout(kCheckLimitMs);
    online::ServiceClient client(transport);
    const auto doc = client.FetchDocument(url);
    // A failed fetch gives 0, which is never above the stored number, so failure shows no news.
    const std::int64_t current = doc ? online::newsNumber(*doc) : 0;
    QMetaObject::invokeMethod(
        this,
        [this, current, opened] {
          newsRunning_ = false;
          newsNumber = current;
          // For example, with 41 opened and 42 current, the flag is set; with 42 opened it is
          // cleared.
          newsWaiting = opened < current;
          Q_EMIT newsChecked(newsWaiting);
        },
        Qt::QueuedConnection);
  });
}

void OnlineChecks::checkChat() {
  if (chatRunning_) return;
  if (chatWorker_.joinable()) chatWorker_.join();
  chatRunning_ = true;
  const online::ChatState state = loadChatState(chatFile());
  const std::string url = addresses_.address(online::ServiceRole::Games);
  chatWorker_ = std::thread([this, url, state] {
    online::CurlTransport transport;
    transport.setReadTimeout(kCheckLimitMs);
    online::ServiceClient client(transport);
    const auto board = client.ReadTopList(url, online::kChatListId);
    // The top entry's Score of the chat list is taken as the newest message number; a failed read
    // gives 0.
    const std::int64_t newest = board.ok ? board.value[0].Score : 0;
    QMetaObject::invokeMethod(
        this,
        [this, newest, state] {
          chatRunning_ = false;
          const bool before = chatWaiting;
          chatNewest = newest;
          chatLastSeen = state.lastSeen;
          chatWaiting = state.lastSeen < newest;
          // arrived is true only when waiting turns from false to true. For example, with lastSeen
          // 10 and newest 12 after a check that found nothing, both are true; the next check with
          // the same numbers sends true, false.
          Q_EMIT chatChecked(chatWaiting, chatWaiting && !before);
        },
        Qt::QueuedConnection);
  });
}

void OnlineChecks::fetchBoard(int face, const std::string& nick) {
  // Only one board fetch runs at a time. A request made meanwhile is remembered, and a later one
  // replaces it, so only the last request waits.
  if (boardRunning_) {
    boardNext_ = std::make_pair(face, nick);
    return;
  }
  if (boardWorker_.joinable()) boardWorker_.join();
  boardRunning_ = true;
  // The addresses are copied so that the thread never reads members of the object.
  const online::ServiceAddresses a = addresses_;
  boardWorker_ = std::thread([this, face, nick, a] {
    online::CurlTransport transport;
    transport.setReadTimeout(kCheckLimitMs);
    online::ServiceClient c(transport);
    std::optional<BoardAnswer> answer;
    const std::string account = a.address(online::ServiceRole::Account);
    // Faces 1 and 2 read the game statistics, 3 to 5 read a top list, 6 reads the account's value
    // for nick, and any other face reads the club size.
    if (face == 1 || face == 2) {
      const auto s = c.ReadStats(a.address(online::ServiceRole::Statistics), online::kGameNumber);
      if (s.ok) {
        answer.emplace();
        // Entries 2, 3 and 0 of StatX become wins, losses and number.
        answer->wins = s.value.StatX[2];
        answer->losses = s.value.StatX[3];
        answer->number = s.value.StatX[0];
      }
    } else if (face >= 3 && face <= 5) {
      // Face 3 uses the desktop list, face 4 the mobile list and face 5 the account list.
      const int gid = face == 3   ? online::kDesktopListId
                      : face == 4 ? online::kMobileListId
                                  : online::kAccountListId;
      const auto l = c.ReadTopList(a.address(online::ServiceRole::Games), gid);
      if (l.ok) {
        answer.emplace();
        answer->number = l.value[0].Score;
        // The top entry's nick is converted from cp1251 to UTF-8.
        answer->nick = words::cp1251ToUtf8(l.value[0].Nick);
        answer->country = l.value[0].Country;
      }
    } else if (face == 6) {
      const auto q = c.ReadQexs(account, nick);
      if (q.ok) answer = BoardAnswer{0, 0, q.value, "#", {}};
    } else {
      const auto n = c.ReadClubSize(account);
      if (n.ok) answer = BoardAnswer{0, 0, n.value, "#", {}};
    }
    QMetaObject::invokeMethod(
        this,
        [this, face, answer] {
          boardRunning_ = false;
          // A waiting request is started before the signal is sent, unless it asks for the face
          // that has just arrived. The join inside fetchBoard waits for the worker that posted
          // this lambda to end.
          if (boardNext_) {
            const auto [next, who] = *boardNext_;
            boardNext_.reset();
            if (next != face) fetchBoard(next, who);
          }
          Q_EMIT boardFetched(face, answer);
        },
        Qt::QueuedConnection);
  });
}

// The number saved is the one from the last check, so it is 0 if no check has succeeded yet.
void OnlineChecks::newsOpened() {
  saveNewsState(newsFile(), newsNumber);
  newsWaiting = false;
}

void OnlineChecks::chatOpened() {
  online::ChatState state = loadChatState(chatFile());
  // The seen number only ever rises. For example, with 15 stored and 12 newest, 15 stays.
  if (chatNewest > state.lastSeen) state.lastSeen = chatNewest;
  saveChatState(chatFile(), state);
  chatWaiting = false;
}

}  // namespace vantorn::app
