// Screenshots from widget tests, for looking at windows by eye: with VANTORN_SHOT_DIR set, a
// test binary runs on the real display and saves the windows it names into that folder;
// without it nothing is saved and the binary runs offscreen as usual.
#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>

#include "offscreen_app.h"

namespace vantorn::test_support {

inline QString shotDir() { return QString::fromLocal8Bit(qgetenv("VANTORN_SHOT_DIR")); }

// The binary's one application object: offscreen, or on the display when shots are wanted.
inline QApplication& shotsOrOffscreenApp() {
  if (shotDir().isEmpty()) return offscreenApp();
  static int argc = 1;
  static char name[] = "vantorn_window_shots";
  static char* argv[] = {name, nullptr};
  static auto* shots = new QApplication(argc, argv);
  return *shots;
}

// Shows the window, lets it paint, and saves it as NAME.png in the shot folder.
inline void shot(QWidget* w, const QString& name) {
  if (shotDir().isEmpty()) return;
  w->show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  w->grab().save(shotDir() + "/" + name + ".png");
}

}  // namespace vantorn::test_support
