/*
 * Turns a help context or topic into an HTML file in a folder and opens it. helpTopic picks the
 * page name and helpFileName adds the language prefix. helpPagePath falls back to the English
 * file. openHelpPage makes a file URL and either opens it or reports where the page should be.
 */
#include "app/help_pages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include "app/ui_text.h"

namespace vantorn::app {

QString helpTopic(int context) {
  switch (context) {
    case 1: return QStringLiteral("menu");
    case 2: return QStringLiteral("deal");
    case 5: return QStringLiteral("play");
    case 10: return QStringLiteral("end");
    default: return QStringLiteral("index");
  }
}

QString helpFileName(words::Language language, const QString& topic) {
  const QString prefix =
      language == words::Language::Russian ? QStringLiteral("ru") : QStringLiteral("en");
  // Only Russian has a prefix of its own; every other language reads "en", so "play" gives
  // "ru-play.html" or "en-play.html".
  return prefix + QLatin1Char('-') + topic + QStringLiteral(".html");
}

QString helpPagePath(const QString& folder, words::Language language, const QString& topic) {
  const QDir dir(folder);
  const QString own = dir.filePath(helpFileName(language, topic));
  if (QFileInfo::exists(own)) return own;
  // The English path comes back even when that file does not exist; openHelpPage checks for it.
  return dir.filePath(helpFileName(words::Language::English, topic));
}

bool openHelpPage(const QString& folder, words::Language language, const QString& topic,
                  const QString& anchor, const std::function<void(const QString&)>& notice,
                  const std::function<bool(const QUrl&)>& open) {
  const QString path = QDir::cleanPath(helpPagePath(folder, language, topic));
  QUrl url = QUrl::fromLocalFile(path);
  if (!anchor.isEmpty()) url.setFragment(anchor);
  // The handler is asked only when the file exists, so a missing page goes straight to notice with
  // its native path.
  const bool opened =
      QFileInfo::exists(path) && (open ? open(url) : QDesktopServices::openUrl(url));
  if (!opened && notice)
    notice(wordText(words::Entry::HelpPageWhere, language) + QStringLiteral("\n") +
           QDir::toNativeSeparators(path));
  return opened;
}

}  // namespace vantorn::app
