// The menu's hover balloons under a real X server (a private Xvfb): the pointer, moved down a
// column from one icon to the next, reaches the next icon although the balloon of the icon it
// leaves had opened over it, so the next icon's balloon opens and the icon takes the pointer.
// With VANTORN_SHOT_DIR set, the screen is saved with each balloon open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <functional>
#include <memory>
#include <vector>

#include "app/balloon.h"
#include "app/icon_column.h"
#include "platform/resources.h"
#include "platform/resources_builtin.h"
#include "support/xvfb_display.h"

namespace vantorn::app {
namespace {

QApplication* x11App() {
  static QApplication* app = []() -> QApplication* {
    if (!test_support::startPrivateDisplay(1600, 1100)) return nullptr;
    static int argc = 1;
    static char name[] = "vantorn_balloon_pointer_test";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return app;
}

const platform::Resources& builtin() {
  static const platform::Resources res(platform::builtinResourceLibrary(), QString(), QString());
  return res;
}

bool waitFor(const std::function<bool()>& condition, int ms = 10000) {
  QElapsedTimer t;
  t.start();
  while (!condition()) {
    if (t.elapsed() > ms) return false;
    QApplication::processEvents();
    QThread::msleep(2);
  }
  return true;
}

// The balloons on the screen.
std::vector<TBalloon*> balloons() {
  std::vector<TBalloon*> found;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* b = qobject_cast<TBalloon*>(w); b && b->isVisible()) found.push_back(b);
  return found;
}

// Moves the X pointer in small steps, as a hand does, each step done by the server.
void movePointer(QPoint from, QPoint to) {
  const int steps = std::max(1, (to - from).manhattanLength() / 4);
  for (int i = 1; i <= steps; ++i) {
    const QPoint p = from + (to - from) * i / steps;
    QCursor::setPos(p);
    waitFor([p] { return QCursor::pos() == p; }, 5000);
    QApplication::processEvents();
  }
}

struct WindowSize {
  int number, width, height;
  double s;
};

TEST(BalloonPointer, PointerMovedDownAColumnOpensEachIconsBalloon) {
  if (!x11App()) GTEST_FAIL() << "no Xvfb to run on";
  const QString shots = QString::fromLocal8Bit(qgetenv("VANTORN_SHOT_DIR"));
  for (const WindowSize size : {WindowSize{1, 760, 500, 1.0}, WindowSize{5, 1520, 1000, 2.0}}) {
    SCOPED_TRACE(size.number);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(0, 0, size.width, size.height);
    QImage table(size.width, size.height, QImage::Format_RGB32);
    table.fill(QColor(0, 100, 40));
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0, 100, 40));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    TIconColumn column(builtin(), &window);
    // A balloon lives until the pointer leaves its icon, however slowly the pointer moves:
    // closing at the end of its time would let the icon under it have the pointer late.
    column.hoverLook.durationMs = 3600 * 1000;
    IconColumnSetup setup;
    setup.clientWidth = size.width;
    setup.sizeFactor = size.s;
    setup.background = table;
    setup.storeLink = QStringLiteral("https://store.example/app");  // the fifth left icon
    setup.account = online::AccountState::LoggedIn;
    setup.nick = QStringLiteral("Ivan");
    column.ShowIconColumn(setup);
    QCursor::setPos(size.width / 2, size.height - 10);
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.isVisible() && window.windowHandle()->isExposed(); }));

    using I = ColumnIcon;
    const std::vector<std::vector<I>> columns = {
        {I::ImageAdvL1, I::ImageAdvL2, I::ImHp, I::ImTR},
        {I::ImageAdvR1, I::ImageAdvR2, I::ImageAdvR3, I::ImAc}};
    for (std::vector<I> icons : columns) {
      // The store icon, without a balloon, below the tournament's from size factor 1.3.
      if (size.s >= 1.3 && icons[0] == I::ImageAdvL1) icons.push_back(I::ImageAdvL3);
      QPoint at = column.icon(icons[0])->geometry().center();
      movePointer(QCursor::pos(), at);
      for (std::size_t k = 0; k < icons.size(); ++k) {
        QLabel* icon = column.icon(icons[k]);
        ASSERT_TRUE(icon->isVisible()) << icon->objectName().toStdString();
        if (k > 0) {
          const QPoint next = icon->geometry().center();
          movePointer(at, next);
          at = next;
        }
        const auto [title, text] = column.balloonText(icons[k]);
        // The icon has the pointer: the window system hands it the enter, and so its clicks.
        // (One failure ends the column: the icons below cannot be reached either.)
        ASSERT_TRUE(waitFor([&] { return icon->underMouse(); }))
            << icon->objectName().toStdString() << " never had the pointer";
        if (title.isEmpty()) {
          // The store icon has no balloon: the one above has closed.
          EXPECT_TRUE(waitFor([] { return balloons().empty(); }));
          continue;
        }
        // Its balloon, and only its balloon, opens; fully, so that it lies over the icon below
        // when the pointer moves on.
        const bool open = waitFor([&] {
          const auto b = balloons();
          return b.size() == 1 && b[0]->title() == title && b[0]->isOpen();
        });
        EXPECT_TRUE(open) << icon->objectName().toStdString() << "'s balloon did not open";
        if (!open) continue;
        EXPECT_EQ(balloons()[0]->text(), text);
        const QRect lower = k + 1 < icons.size() ? column.icon(icons[k + 1])->geometry() : QRect();
        if (k + 1 < icons.size()) {
          EXPECT_TRUE(balloons()[0]->openGeometry().intersects(lower))
              << "the balloon does not lie over the next icon: the move tests nothing";
        }
        if (!shots.isEmpty())
          window.screen()->grabWindow(0).save(QStringLiteral("%1/balloon-size%2-%3.png")
                                                  .arg(shots)
                                                  .arg(size.number)
                                                  .arg(icon->objectName()));
      }
    }
    column.hide();
  }
}

}  // namespace
}  // namespace vantorn::app
