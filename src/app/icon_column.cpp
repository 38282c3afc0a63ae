/*
 * Runs the icons at the window's two sides. iconPlaces lays them out, and ShowIconColumn paints,
 * hints and shows each placed one from the setup it stores. An event filter on every label turns
 * left clicks into calls through the actions callbacks and hovering into a balloon. The stored
 * setup is read later by the painting, the balloon texts and the clicks, so ShowIconColumn must
 * run before any of them. The download icon saves a file on a worker thread and reports back on
 * the column's thread through actions.downloaded.
 */
#include "app/icon_column.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <filesystem>
#include <thread>

#include "app/account_session.h"
#include "app/balloon.h"
#include "app/cursors.h"
#include "app/rated_views.h"
#include "app/ui_text.h"
#include "platform/http_download.h"
#include "platform/resources.h"

namespace vantorn::app {

using words::Entry;

namespace {

// The y positions of the five icon rows, 53 px apart starting at 5.
constexpr int kRows[] = {5, 58, 111, 164, 217};
// The store icon is placed only when the window's size factor reaches this value.
constexpr double kStoreFactor = 1.3;
const QString kTitle = QStringLiteral("Vantorn");

QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }
QString apkName() { return quoted(kTitle + QStringLiteral(".apk")); }

const char* iconName(ColumnIcon i) {
  switch (i) {
    case ColumnIcon::ImageAdvL1: return "ImageAdvL1";
    case ColumnIcon::ImageAdvR1: return "ImageAdvR1";
    case ColumnIcon::ImageAdvL2: return "ImageAdvL2";
    case ColumnIcon::ImHp: return "ImHp";
    case ColumnIcon::ImTR: return "ImTR";
    case ColumnIcon::ImageAdvL3: return "ImageAdvL3";
    case ColumnIcon::ImageAdvR2: return "ImageAdvR2";
    case ColumnIcon::ImageAdvR3: return "ImageAdvR3";
    case ColumnIcon::ImAc: return "ImAc";
  }
  // Only a value outside the listed icons gets here; the label then has an empty object name.
  return "";
}

// Five icons sit in the left column; the other four listed, the account icon among them, sit on
// the right.
bool leftColumn(ColumnIcon i) {
  return i == ColumnIcon::ImageAdvL1 || i == ColumnIcon::ImageAdvL2 || i == ColumnIcon::ImHp ||
         i == ColumnIcon::ImTR || i == ColumnIcon::ImageAdvL3;
}

}  // namespace

std::array<IconPlace, kColumnIcons> iconPlaces(int clientWidth, double sizeFactor) {
  // The left column starts 5 px from the left edge and the right one 53 px from the right edge, so
  // a width of 800 puts the right icons at x 747.
  const int left = 5, right = clientWidth - 53;
  auto at = [&](ColumnIcon i, int row) {
    return IconPlace{i, QRect(leftColumn(i) ? left : right, kRows[row], kIconSize, kIconSize)};
  };
  // The array follows the rows, not the enum, so the store icon is index 5; callers must read each
  // place's icon rather than rely on its index.
  std::array<IconPlace, kColumnIcons> p = {
      at(ColumnIcon::ImageAdvL1, 0), at(ColumnIcon::ImageAdvR1, 0), at(ColumnIcon::ImageAdvL2, 1),
      at(ColumnIcon::ImHp, 2),       at(ColumnIcon::ImTR, 3),       at(ColumnIcon::ImageAdvL3, 4),
      at(ColumnIcon::ImageAdvR2, 1), at(ColumnIcon::ImageAdvR3, 2), at(ColumnIcon::ImAc, 3),
  };
  // Only the store icon is made to depend on the size factor: 1.2 leaves it out, 1.3 puts it in.
  p[5].placed = sizeFactor >= kStoreFactor;
  return p;
}

// The text after the last slash; a link without one comes back whole, since lastIndexOf gives -1.
QString proposedFileName(const QString& link) { return link.mid(link.lastIndexOf(u'/') + 1); }

// The extension after the last dot as a name|pattern| pair: a link ending in "Vantorn.apk" gives
// "apk|*.apk|".
QString downloadFilter(const QString& link) {
  const QString ext = link.mid(link.lastIndexOf(u'.') + 1);
  return ext + QStringLiteral("|*.") + ext + QStringLiteral("|");
}

// Rewrites that pair for a file dialog, so "apk|*.apk|" becomes "apk (*.apk)".
QString dialogFilter(const QString& link) {
  const QStringList parts = downloadFilter(link).split(u'|');
  return parts.value(0) + QStringLiteral(" (") + parts.value(1) + QStringLiteral(")");
}

// A download on a thread of its own; the result comes back on the column's thread.
struct TIconColumn::Download {
  std::thread worker;
  // Shared with the worker thread, so the flag lives as long as either side holds it.
  std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
  bool running = false;
  // Asks the transfer to stop, then waits for the thread, so no worker outlives this object.
  ~Download() {
    cancel->store(true);
    if (worker.joinable()) worker.join();
  }
};

// Each label is a child of the parent widget, starts hidden and is watched by this object; its
// object name follows the icon's position in the enum.
TIconColumn::TIconColumn(const platform::Resources& resources, QWidget* parent, CursorSet* cursors)
    : QObject(parent), FResources(resources), FCursors(cursors) {
  for (int i = 0; i < kColumnIcons; ++i) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(iconName(static_cast<ColumnIcon>(i))));
    l->hide();
    l->installEventFilter(this);
    FIcons[static_cast<std::size_t>(i)] = l;
  }
}

TIconColumn::~TIconColumn() = default;

void TIconColumn::draw(ColumnIcon i, const QString& picture, bool lamp) {
  QLabel* l = icon(i);
  // The label's geometry must already be set; ShowIconColumn sets it before calling draw.
  const QRect r = l->geometry();
  // The table under the icon first, so that the icon seems to stand on it.
  QImage pic(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
  pic.fill(Qt::transparent);
  QPainter p(&pic);
  // Copies the part of the background under the label's rectangle, so a transparent picture shows
  // the table behind it.
  if (!FSetup.background.isNull()) p.drawImage(QPoint(0, 0), FSetup.background.copy(r));
  QImage png;
  platform::LoadPackPng(FResources, picture, QString(), png);
  // The picture is scaled to the icon's square; one that fails to load leaves only the background.
  if (!png.isNull()) p.drawImage(QRect(0, 0, kIconSize, kIconSize), png);
  if (lamp) {
    QImage light;
    platform::LoadPackPng(FResources, AccountSession::lampName(FSetup.account), QString(), light);
    // The lamp for the account state is drawn at its own size, from x 24 on the top edge.
    p.drawImage(QPoint(24, 0), light);
  }
  p.end();
  l->setPixmap(QPixmap::fromImage(pic));
}

void TIconColumn::ShowIconColumn(const IconColumnSetup& setup) {
  // Stored before anything is drawn, since draw, balloonText and click all read FSetup.
  FSetup = setup;
  const words::Language l = setup.language;
  const auto places = iconPlaces(setup.clientWidth, setup.sizeFactor);
  for (const IconPlace& place : places) {
    QLabel* label = icon(place.icon);
    // An icon that is not placed is hidden and skipped, keeping its old geometry and picture.
    if (!place.placed) {
      label->hide();
      continue;
    }
    label->setGeometry(place.rect);
    QString picture, hint;
    switch (place.icon) {
      case ColumnIcon::ImageAdvL1:
        picture = QStringLiteral("AdvGiftR");
        hint = wordText(Entry::MoreGames, l);
        break;
      case ColumnIcon::ImageAdvR1:
        picture = QStringLiteral("AdvGiftG");
        hint = wordText(Entry::SupportUs, l);
        break;
      case ColumnIcon::ImageAdvL2:
        picture = QStringLiteral("Android");
        hint = wordText(Entry::Download, l) + QLatin1Char(' ') + apkName();
        break;
      case ColumnIcon::ImHp:
        picture = QStringLiteral("GIconHelp");
        hint = wordText(Entry::Help, l);
        break;
      case ColumnIcon::ImTR:
        picture = QStringLiteral("GIconTour");
        hint = wordText(Entry::OnlineTournament, l);
        break;
      case ColumnIcon::ImageAdvL3:
        picture = QStringLiteral("GooglePlay");
        hint = quoted(kTitle) + QLatin1Char(' ') + wordText(Entry::OnGooglePlay, l);
        break;
      case ColumnIcon::ImageAdvR2:
        picture = QStringLiteral("Earth48");
        hint = QStringLiteral("World Top 10");
        break;
      case ColumnIcon::ImageAdvR3:
        picture = QStringLiteral("Stats");
        hint = wordText(Entry::Statistics, l);
        break;
      case ColumnIcon::ImAc:
        picture = QStringLiteral("Account48");
        hint = accountIconTexts(setup.account, toCp1251(setup.nick), l).hint;
        break;
    }
    // Only the account icon gets the lamp.
    draw(place.icon, picture, place.icon == ColumnIcon::ImAc);
    label->setToolTip(hint);
    if (FCursors) FCursors->apply(label, CursorRole::Hand);
    // The store icon only with a store link.
    label->setVisible(place.icon != ColumnIcon::ImageAdvL3 || !setup.storeLink.isEmpty());
    // Raised above its sibling widgets so nothing drawn over the table hides it.
    label->raise();
  }
}

void TIconColumn::hide() {
  for (QLabel* l : FIcons) l->hide();
  // The balloon is closed but the pointer is kept; the Enter handler treats a closed balloon as
  // gone.
  if (FBalloon) FBalloon->close();
}

std::pair<QString, QString> TIconColumn::balloonText(ColumnIcon i) const {
  const words::Language l = FSetup.language;
  switch (i) {
    case ColumnIcon::ImageAdvL1:
      return {wordText(Entry::MoreGames, l), wordText(Entry::PlayOurOtherGames, l)};
    case ColumnIcon::ImageAdvL2: return {wordText(Entry::Download, l), apkName()};
    case ColumnIcon::ImHp:
      return {wordText(Entry::Help, l), QStringLiteral("Online-") + wordText(Entry::Help, l)};
    case ColumnIcon::ImTR:
      return {wordText(Entry::OnlineTournament, l), wordText(Entry::TakeThePlaceOf, l)};
    // The store icon has no balloon, so its tool tip shows instead.
    case ColumnIcon::ImageAdvL3: return {};
    case ColumnIcon::ImageAdvR1:
      return {wordText(Entry::SupportUs, l), wordText(Entry::ThankYouForSupport, l)};
    case ColumnIcon::ImageAdvR2:
      return {QStringLiteral("World Top 10"), QStringLiteral("Windows / Android / Account")};
    case ColumnIcon::ImageAdvR3:
      return {wordText(Entry::Statistics, l),
              QStringLiteral("World-") + wordText(Entry::Statistics, l)};
    case ColumnIcon::ImAc: {
      const AccountIconTexts t =
          accountIconTexts(FSetup.account, toCp1251(FSetup.nick), FSetup.language);
      return {t.title, t.text};
    }
  }
  return {};
}

ColumnIcon TIconColumn::which(QObject* o) const {
  for (int i = 0; i < kColumnIcons; ++i)
    if (FIcons[static_cast<std::size_t>(i)] == o) return static_cast<ColumnIcon>(i);
  // Any object that is not one of the labels is taken as the first icon.
  return ColumnIcon::ImageAdvL1;
}

bool TIconColumn::eventFilter(QObject* watched, QEvent* event) {
  const ColumnIcon i = which(watched);
  switch (event->type()) {
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
      // After the event: a click may open a modal window.
      QTimer::singleShot(0, this, [this, i] { click(i); });
      // The release is consumed, so the label does nothing more with it.
      return true;
    case QEvent::ToolTip:
      // The balloon tells what the hint would; the hint shows only where there is none.
      if (!balloonText(i).first.isEmpty()) return true;
      break;
    case QEvent::Enter: {
      const auto [title, text] = balloonText(i);
      if (title.isEmpty()) break;
      // The balloon of another icon gives way (its leaving may have gone unseen); a closed
      // balloon waiting for its deletion counts as gone.
      if (FBalloon && !FBalloon->isVisible()) FBalloon = nullptr;
      // Hovering the icon whose balloon is already up keeps that balloon.
      if (FBalloon && FBalloonIcon == i) break;
      if (FBalloon) {
        FBalloon->close();
        FBalloon = nullptr;
      }
      // Made after the event: the balloon watches the icon too, and a filter added while the
      // event is delivered would be handed the same event.
      QPointer<QLabel> control = icon(i);
      const BalloonArrow arrow = leftColumn(i) ? BalloonArrow::TopLeft : BalloonArrow::TopRight;
      QTimer::singleShot(0, this, [this, control, title, text, arrow, i] {
        // Checked again when the deferred call runs, because another Enter may have made a balloon
        // in between; one for a different icon, or one already closed, is replaced.
        if (FBalloon && (FBalloonIcon != i || !FBalloon->isVisible())) {
          FBalloon->close();
          FBalloon = nullptr;
        }
        // No balloon is made if the label was deleted in the meantime (the QPointer is then null)
        // or was hidden.
        if (!FBalloon && control && control->isVisible()) {
          FBalloon = new TBalloon(title, text, control, arrow, BalloonKind::Info, hoverLook);
          FBalloonIcon = i;
        }
      });
      break;
    }
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

void TIconColumn::click(ColumnIcon i) {
  auto sound = [this](const char* name) {
    if (actions.sound) actions.sound(QString::fromLatin1(name));
  };
  auto run = [](const std::function<void()>& f) {
    if (f) f();
  };
  // An open balloon is closed before the action, which may open a window.
  if (FBalloon) FBalloon->close();
  switch (i) {
    case ColumnIcon::ImageAdvL1:
      sound("WOpenFo");
      run(actions.advertising);
      break;
    case ColumnIcon::ImageAdvR1:
      sound("WOpenFo");
      run(actions.support);
      break;
    case ColumnIcon::ImageAdvL2: download(); break;
    case ColumnIcon::ImHp:
      sound("WOpenFo");
      run(actions.help);
      break;
    case ColumnIcon::ImTR:
      sound("WOpenFo");
      // The tournament needs a logged-in account; otherwise only a message is shown.
      if (FSetup.account == online::AccountState::NotLoggedIn) {
        if (actions.message) actions.message(wordText(Entry::LogInToYourAccount, FSetup.language));
      } else {
        run(actions.tournament);
      }
      break;
    case ColumnIcon::ImageAdvL3:
      sound("WOpenFo");
      if (FSetup.storeLink.isEmpty()) break;
      // The link window is the fallback when there is no URL opener or when it reports failure.
      if (!actions.openUrl || !actions.openUrl(FSetup.storeLink))
        if (actions.storeLinkWindow) actions.storeLinkWindow(FSetup.storeLink);
      break;
    // The world list and account icons play no sound here.
    case ColumnIcon::ImageAdvR2: run(actions.worldTopTen); break;
    case ColumnIcon::ImageAdvR3:
      sound("WOpenFo");
      run(actions.statistics);
      break;
    case ColumnIcon::ImAc: run(actions.account); break;
  }
}

// A finished download leaves FDownload in place with running false.
bool TIconColumn::downloading() const { return FDownload && FDownload->running; }

void TIconColumn::download() {
  // The sound plays even when no link is set and only the unavailability message follows.
  if (actions.sound) actions.sound(QStringLiteral("WOpenFo"));
  const QString link = FSetup.downloadLink;
  if (link.isEmpty()) {
    if (actions.message)
      actions.message(quoted(kTitle) + QLatin1Char(' ') +
                      wordText(Entry::InApkIsUnavailable, FSetup.language));
    return;
  }
  // A click while a transfer runs, or with no save dialog callback, does nothing.
  if (downloading() || !actions.saveDialog) return;
  const QString path =
      actions.saveDialog(FSetup.downloadFolder, proposedFileName(link), dialogFilter(link));
  // An empty path means the dialog was cancelled.
  if (path.isEmpty()) return;
  // The window keeps painting while the file comes: the transfer runs on its own thread.
  FDownload = std::make_unique<Download>();
  FDownload->running = true;
  // The column outlives the thread (its destructor cancels and joins), and an answer still
  // queued when it goes is dropped with it.
  TIconColumn* column = this;
  auto cancel = FDownload->cancel;
  // The lambda takes its own copies of the URL, the path and the shared cancel flag.
  FDownload->worker = std::thread([column, cancel, url = link.toStdString(), path] {
    const bool ok = platform::httpDownload(url, std::filesystem::path(path.toStdString()),
                                           platform::DownloadLimits{}, cancel.get());
    // A cancelled transfer reports nothing.
    if (cancel->load()) return;
    QMetaObject::invokeMethod(
        column,
        [column, ok, path] {
          // Runs on the column's thread, so the running flag and the actions are touched only
          // there; the sound tells success from failure before downloaded gets the path.
          column->FDownload->running = false;
          if (column->actions.sound)
            column->actions.sound(ok ? QStringLiteral("WToMenK") : QStringLiteral("WWrongs"));
          if (column->actions.downloaded) column->actions.downloaded(ok, path);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace vantorn::app
