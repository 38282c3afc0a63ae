// What the windows of the world lists, the statistics and the chat need from the main
// window: the club session (its addresses and its worker for requests), the settings with
// the passport, the pictures, the language and dress of the small windows, and a few
// actions of the main window. The main window builds one for each window it opens.
#pragma once

#include <QString>

#include <functional>

#include "app/account_session.h"
#include "app/window_style.h"
#include "files/settings.h"
#include "words/text.h"

namespace vantorn::platform {
class Resources;
}

namespace vantorn::app {

struct OnlineContext {
  AccountSession* session = nullptr;
  files::Settings* settings = nullptr;
  const platform::Resources* resources = nullptr;
  words::Language language = words::Language::English;
  WindowStyle style;
  // Opens the passport window modally (it changes *settings in place).
  std::function<void()> openPassport;
  // Writes the settings file.
  std::function<void()> saveSettings;
  // Plays an effect sound by name, when the sound is on.
  std::function<void(const QString&)> playEffect;
  // A message with OK.
  std::function<void(const QString&)> message;

  std::string url(online::ServiceRole role) const { return session->addresses().address(role); }
};

}  // namespace vantorn::app
