// The icon columns of the menu: four or five icons at the left edge and four at the right,
// leading to the online windows, the help, the download of the mobile edition, its store page
// and the advertising and support windows. Each icon is 48 by 48 pixels at every window size,
// stands on a copy of the table under it, and has a hint, a hover balloon and a click.
#pragma once

#include <QImage>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>

#include "app/balloon.h"
#include "online/account_rules.h"
#include "words/text.h"

namespace vantorn::platform {
class Resources;
}

namespace vantorn::app {

class CursorSet;

// The nine icons, in the order ShowIconColumn places them.
enum class ColumnIcon {
  ImageAdvL1,  // left, the gift: the advertising window
  ImageAdvR1,  // right, the gift: the support window
  ImageAdvL2,  // left, the download of the mobile edition
  ImHp,        // left, the help
  ImTR,        // left, the online tournament
  ImageAdvL3,  // left, the store page (large windows with a store link only)
  ImageAdvR2,  // right, the world top ten
  ImageAdvR3,  // right, the world statistics
  ImAc,        // right, the account with its lamp
};
inline constexpr int kColumnIcons = 9;
inline constexpr int kIconSize = 48;

// Where an icon stands for a client width, and whether the size factor lets it be placed.
struct IconPlace {
  ColumnIcon icon;
  QRect rect;
  bool placed = true;  // the store icon is only placed from size factor 1.3
};
std::array<IconPlace, kColumnIcons> iconPlaces(int clientWidth, double sizeFactor);

// The download of the mobile edition: the proposed file name is the text after the link's
// last "/"; the filter is ext + "|*." + ext + "|" with ext the text after its last ".".
QString proposedFileName(const QString& link);
QString downloadFilter(const QString& link);
// The same filter in the form of the platform's file dialog ("apk (*.apk)").
QString dialogFilter(const QString& link);

// What the column needs of the world around it: set by the main window.
struct IconColumnSetup {
  int clientWidth = 760;
  double sizeFactor = 1.0;
  QImage background;  // the table at the client size (may be null: plain colour)
  words::Language language = words::Language::English;
  QString downloadLink;  // "DownLoad_Link_Vantorn" of the directory document
  QString storeLink;     // "Google_Play_Link_Vantorn"
  online::AccountState account = online::AccountState::NotLoggedIn;
  QString nick;            // the account's nick (logged in)
  QString downloadFolder;  // where the save dialog starts
};

// The windows and services the clicks lead to.
struct IconColumnActions {
  std::function<void(const QString& sound)> sound;
  std::function<void(const QString& line)> message;  // a notice that is not a question
  std::function<void()> advertising, support, help, tournament, worldTopTen, statistics, account;
  // Opens a web address in the desktop's browser; false when nothing could open it.
  std::function<bool(const QString& url)> openUrl;
  // The store link could not be opened: the window with the link.
  std::function<void(const QString& url)> storeLinkWindow;
  // The save dialog: the chosen path, or empty when cancelled.
  std::function<QString(const QString& folder, const QString& fileName, const QString& filter)>
      saveDialog;
  // Called when a download has ended (after its sound): for tests and logs.
  std::function<void(bool ok, const QString& path)> downloaded;
};

class TIconColumn : public QObject {
  Q_OBJECT
 public:
  TIconColumn(const platform::Resources& resources, QWidget* parent, CursorSet* cursors = nullptr);
  ~TIconColumn() override;

  IconColumnActions actions;
  // The look of the hover balloons: the main window's.
  BalloonLook hoverLook;

  // Builds and shows the columns for the current window, language, links and account.
  void ShowIconColumn(const IconColumnSetup& setup);
  // Hides every icon (a game starts).
  void hide();
  QLabel* icon(ColumnIcon which) const { return FIcons[static_cast<std::size_t>(which)]; }
  // The hover balloon's title and text of an icon in the current state (empty title: none).
  std::pair<QString, QString> balloonText(ColumnIcon which) const;
  // Runs an icon's click, as the left mouse button does.
  void click(ColumnIcon which);
  // True while a download of the mobile edition runs.
  bool downloading() const;
  // Clicks, hover balloons, and the plain hint only where an icon has no balloon.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void draw(ColumnIcon which, const QString& picture, bool lamp);
  void download();
  ColumnIcon which(QObject* o) const;

  const platform::Resources& FResources;
  CursorSet* FCursors;
  IconColumnSetup FSetup;
  std::array<QLabel*, kColumnIcons> FIcons{};
  QPointer<TBalloon> FBalloon;
  ColumnIcon FBalloonIcon = ColumnIcon::ImageAdvL1;  // whose balloon FBalloon is
  struct Download;
  std::unique_ptr<Download> FDownload;
};

}  // namespace vantorn::app
