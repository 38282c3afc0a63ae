// Every styled button shows its whole caption, in every language and at every window
// size: the main window's table and menu buttons, and the buttons of the small windows.
#include <gtest/gtest.h>

#include "support/offscreen_app.h"
#include "support/temp_dir.h"

#include <QFontMetrics>

#include <filesystem>
#include <fstream>

#include "app/about_window.h"
#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/small_windows.h"
#include "app/ui_text.h"
#include "controls/cards_button.h"
#include "files/player_file.h"
#include "platform/resources.h"

namespace vantorn::app {
namespace {

namespace fs = std::filesystem;
using words::Entry;

// The caption drawn as it is painted; empty when it fits.
std::string overflow(const controls::TQexCardsButton& b) {
  // Ampersands are removed because they only mark a shortcut and are not drawn; the rest is
  // measured in the button's caption font.
  const QString caption = QString(b.text()).remove(QLatin1Char('&'));
  const int width = QFontMetrics(b.captionFont()).horizontalAdvance(caption);
  // An empty caption always counts as fitting; any other caption overflows when it is wider than
  // captionRoom.
  if (!caption.isEmpty() && width > b.captionRoom())
    return "'" + caption.toStdString() + "' needs " + std::to_string(width) + " of " +
           std::to_string(b.captionRoom());
  return {};
}

void expectAllFit(QWidget& window, const std::string& where) {
  // Checks every cards button at any depth below the window, and each overflow is reported as its
  // own failure naming the place and the button.
  for (auto* b : window.findChildren<controls::TQexCardsButton*>()) {
    const std::string o = overflow(*b);
    EXPECT_TRUE(o.empty()) << where << " " << b->objectName().toStdString() << ": " << o;
  }
}

class Captions : public ::testing::Test {
 protected:
  // Writes the delivered player file under both names in a fresh temp dir, which serves as the
  // main window's data dir and the folder the history and top-ten windows read.
  void SetUp() override {
    test_support::offscreenApp();
    dir_ = temp_.path();
    for (const char* name : {"Vantorn.clb", "Vantorn.net"})
      std::ofstream(dir_ / name, std::ios::binary) << files::PlayerFile::delivered().bytes();
  }
  test_support::TempDir temp_{"vantorn-captions"};
  fs::path dir_;
};

TEST_F(Captions, MainWindowButtonsFitAtEverySizeInEveryLanguage) {
  const Entry actions[] = {Entry::ToBegin, Entry::ITake, Entry::Pass, Entry::NextRound,
                           Entry::SumUpGame};
  // Every window size from 1 to 5 is tried with every language, each pair with a fresh TForm1.
  for (int size = 1; size <= 5; ++size)
    for (int language = 0; language < words::kLanguageCount; ++language) {
      LaunchOptions o;
      o.dataDir = dir_;
      o.windowSize = size;
      o.language = language;
      o.fast = true;
      o.noIntro = true;
      TForm1 w(o);
      QString message;
      ASSERT_TRUE(w.startUp(message)) << message.toStdString();
      w.showMenu();
      const std::string where =
          "size " + std::to_string(size) + " language " + std::to_string(language);
      expectAllFit(w, where);
      // The action captions are not on the menu, so each one is set on Button7 in turn and
      // measured there.
      auto* action = w.findChild<controls::TQexCardsButton*>(QStringLiteral("Button7"));
      ASSERT_NE(action, nullptr);
      for (const Entry e : actions) {
        action->setText(wordText(e, words::languageFromIndex(language)));
        EXPECT_TRUE(overflow(*action).empty()) << where << ": " << overflow(*action);
      }
    }
}

TEST_F(Captions, SmallWindowButtonsFitInEveryLanguage) {
  // The resources are built from an empty ResourceLibrary.
  const platform::Resources res{platform::ResourceLibrary{}, QString{}, QString{}};
  for (int language = 0; language < words::kLanguageCount; ++language) {
    const auto l = words::languageFromIndex(language);
    const std::string where = "language " + std::to_string(language);
    // A fresh set of windows is made for each language, and each window is shown, checked and
    // hidden in turn.
    std::vector<std::unique_ptr<QDialog>> windows;
    windows.push_back(std::make_unique<TFormPassword>(l, QString(), QString(), nullptr, true));
    windows.push_back(std::make_unique<TFormPassword>(l, QStringLiteral("Bob"), QString()));
    windows.push_back(std::make_unique<TFormWait>(l, true));
    windows.push_back(std::make_unique<TFormMast>(l));
    windows.push_back(std::make_unique<TFHistory>(l, dir_ / "History", "Vantorn.clb"));
    windows.push_back(std::make_unique<TFormTopTen>(l, dir_ / "Vantorn.clb", false));
    windows.push_back(
        std::make_unique<TFormEndGame>(l, res, 3, 120, TFormEndGame::Mode::Local, nullptr));
    windows.push_back(std::make_unique<TFormCount>(l, QStringLiteral("Bob"), TCount{}));
    windows.push_back(std::make_unique<TFormSpeed>(l, 4));
    windows.push_back(std::make_unique<TFormAbout>(l));
    windows.push_back(std::make_unique<TFormAdv>(l));
    windows.push_back(std::make_unique<TFormThank>(l));
    windows.push_back(
        std::make_unique<TFormStoreLink>(l, QStringLiteral("https://store.example/a")));
    for (auto& w : windows) {
      w->show();  // the layouts give the buttons their sizes
      expectAllFit(*w, where + " " + w->metaObject()->className());
      w->hide();
    }
  }
}

}  // namespace
}  // namespace vantorn::app
