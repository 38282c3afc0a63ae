// The main window's side of the world lists, the statistics and the chat: the launch and
// game counters, the entry of a finished series, and opening the online windows.
#include <QMessageBox>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/passport_window.h"
#include "app/statistics_window.h"
#include "app/ui_text.h"
#include "app/world_entry_window.h"
#include "app/world_top_ten_window.h"
#include "files/player_file.h"
#include "online/service_client.h"

namespace vantorn::app {

using words::Entry;

OnlineContext TForm1::onlineContext() {
  OnlineContext c;
  c.session = account_;
  c.settings = &settings_;
  c.resources = &resources_;
  c.language = language();
  c.style = windowStyle();
  c.openPassport = [this] {
    TFPassport(settings_, language(), resources_, this, windowStyle()).exec();
  };
  c.saveSettings = [this] {
    if (const auto error = files::saveSettings(options_.dataDir / "Vantorn.ini", settings_))
      notice(wordText(*error, language()));
  };
  c.playEffect = [this](const QString& name) {
    effects_->PlayEffect(name, false, settings_.sound);
  };
  c.message = [this](const QString& text) { warn(text); };
  return c;
}

void TForm1::countLaunch() {
  if (launchCounted_) return;
  launchCounted_ = true;
  // An installation marked "idd" is not counted.
  const auto clb = files::PlayerFileStore(options_.dataDir / "Vantorn.clb").load();
  if (clb && clb->installationLabel() == "idd") return;
  const bool unique = settings_.statsReportDue;
  const std::string url = account_->addresses().address(online::ServiceRole::Statistics);
  const bool ok = account_->wait<bool>(
      [&](online::ServiceClient& c) { return c.SendLaunch(url, 1, unique ? 1 : 0); }, this);
  if (options_.autoplay) qInfo("vantorn: launch counted %s", ok ? "yes" : "no");
  if (unique) settings_.statsReportDue = !ok;
  files::saveSettings(options_.dataDir / "Vantorn.ini", settings_);
}

void TForm1::sendGameCounters(const online::FinishedGame& game) {
  const std::array<std::int32_t, 12> counters = online::gameCounters(game);
  const std::string url = account_->addresses().address(online::ServiceRole::Statistics);
  account_->wait<bool>(
      [&](online::ServiceClient& c) { return c.SendGameStats(url, counters, online::kGameNumber); },
      this);
}

void TForm1::enterWorldTopTen(long long seriesScore) {
  TFWorldEntry entry(onlineContext(), seriesScore, this);
  if (!options_.autoplay) {
    entry.exec();
    return;
  }
  // Unattended: a player who wants the series recorded presses "Send" at once.
  if (entry.ButtonSend->isEnabled() && entry.Send())
    qInfo("vantorn: world top ten place %lld score %lld", static_cast<long long>(entry.place()),
          seriesScore);
  else
    qWarning("vantorn: world top ten entry not sent");
}

void TForm1::showStatistics() {
  effects_->PlayEffect(QStringLiteral("WOpenFo"), false, settings_.sound);
  TFStat(onlineContext(), this).exec();
}

void TForm1::showWorldTopTen() {
  effects_->PlayEffect(QStringLiteral("WOpenFo"), false, settings_.sound);
  if (!switches_.topLists) {
    warn(wordText(Entry::WorldTopTenUnavailable, language()));
    return;
  }
  TFWorldTopTen window(onlineContext(), options_.dataDir, worldPage_, this);
  window.exec();
  worldPage_ = window.page();
}

void TForm1::showChat() {}

}  // namespace vantorn::app
