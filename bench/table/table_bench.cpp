// The drawing cost of the table: a full redraw and one step of a card flight, at window
// size 1 and in full screen on a 1920 by 1080 screen. Offscreen; figures only.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "core/autoplay.h"
#include "platform/resources.h"
#include "platform/resources_builtin.h"
#include "table/card_pictures.h"
#include "table/table_view.h"

namespace {

using namespace vantorn;

// One dealt table, drawn into an offscreen image. The view holds pointers to game and pictures, so
// all of them live together in this struct.
struct Table {
  core::Game game{core::GameConfig{}};
  table::CardPictures pictures;
  table::TableView view;
  QImage target;

  explicit Table(int windowSize) {
    const platform::Resources res(platform::builtinResourceLibrary(), QString(), QString());
    // windowSize is the window setting (1 or 2 in the benchmarks below) on a 1920 by 1080 screen.
    const table::Geometry g = table::Geometry::forSetting(windowSize, 1920, 1080);
    pictures.load(&res, g.cardWidth(), g.cardHeight(), g.cardClass(),
                  table::CardPictures::Choice{});
    QImage felt;
    platform::LoadPackJpeg(res, QStringLiteral("FonG"), QString(), felt);
    view.setBackground(felt.scaled(g.clientWidth(), g.clientHeight()));
    view.setPictures(&pictures);
    view.setGeometryModel(g);
    view.resize(g.clientWidth(), g.clientHeight());
    view.setGame(&game);
    game.startGame(1, 0);
    core::Permutation p{};
    // Since 5 and 26 share no factor, (i * 5) % 26 + 1 hits each of 1 to 26 once: i = 0 gives 1, i
    // = 1 gives 6, i = 6 gives 5.
    for (int i = 0; i < 26; ++i) p[static_cast<std::size_t>(i)] = (i * 5) % 26 + 1;
    game.deal(p);
    // Applying the deal's events straight to the scene shows the dealt cards with no flights in
    // between.
    for (const core::Event& e : game.events()) view.scene().apply(e);
    game.clearEvents();
    target = QImage(g.clientWidth(), g.clientHeight(), QImage::Format_ARGB32_Premultiplied);
  }
};

// A single QApplication serves every benchmark. It is created on the first call, and argc and argv
// are static because it keeps referring to them.
QApplication& app() {
  static int argc = 1;
  static char name[] = "table_bench";
  static char* argv[] = {name, nullptr};
  // Has to be set before the QApplication is constructed so that no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication a(argc, argv);
  return a;
}

void BM_TableRedraw(benchmark::State& state) {
  app();
  // The table is built outside the timed loop, so only render is measured.
  Table t(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    t.view.render(&t.target);
    benchmark::DoNotOptimize(t.target.constBits());
  }
}
BENCHMARK(BM_TableRedraw)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One flight step repaints the sprite's old rectangle grown by two pixels.
void BM_FlightStep(benchmark::State& state) {
  app();
  Table t(static_cast<int>(state.range(0)));
  const QImage& card = t.pictures.face(core::Card::blueJoker());
  int x = 100;
  for (auto _ : state) {
    t.view.setSprite(card, QPoint(x, 200));
    // At x = 100 the rectangle starts at (97, 198) and is the card's width plus 6 wide and its
    // height plus 4 tall.
    const QRect dirty(x - 3, 198, card.width() + 6, card.height() + 4);
    t.view.render(&t.target, dirty.topLeft(), QRegion(dirty));
    // x moves one pixel per iteration from 100 to 601, then starts again at 100.
    x = x > 600 ? 100 : x + 1;
    benchmark::DoNotOptimize(t.target.constBits());
  }
}
BENCHMARK(BM_FlightStep)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
