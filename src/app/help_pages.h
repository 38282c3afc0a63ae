// The HTML help beside the program: one page a topic and language ("en-menu.html",
// "ru-play.html" ...), opened in the desktop's browser at the topic of the window's stage.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

#include "words/text.h"

namespace vantorn::app {

// The page of a help context: 1 the menu, 2 a deal dealt, 5 a deal in play, 10 a deal over;
// any other number gives the contents.
QString helpTopic(int context);
// The page's file name in a language; languages without pages of their own read English.
QString helpFileName(words::Language language, const QString& topic);
// The page in `folder` for the language and topic (the English page when the language has
// none there).
QString helpPagePath(const QString& folder, words::Language language, const QString& topic);

// Opens a page through the desktop's handler (`open`, by default QDesktopServices::openUrl).
// When no handler takes it, `notice` is told where the page is. Returns true when opened.
bool openHelpPage(const QString& folder, words::Language language, const QString& topic,
                  const QString& anchor, const std::function<void(const QString&)>& notice,
                  const std::function<bool(const QUrl&)>& open = {});

}  // namespace vantorn::app
