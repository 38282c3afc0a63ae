// The GIF encoder on a recorded deal of 250 frames: encoding time and file size, beside
// gifsicle -O3 on the same frames in the same run.
//
// The film is made as the recorder makes it: the table of an unattended game drawn
// offscreen, one picture every 100 ms of play (a flying card moves about 50 pixels in that
// time at the usual speed), identical pictures dropped, until 250 frames are kept.
// gifsicle is given the very pictures our shared-palette file shows, each stored whole
// with that palette, and optimises them with -O3. Figures only; run it on one core
// (bench/gif/run.sh does).
#include <gif_lib.h>

#include <QApplication>
#include <QImage>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "core/autoplay.h"
#include "gif_decode.h"
#include "media/gif_encoder.h"
#include "platform/resources.h"
#include "platform/resources_builtin.h"
#include "table/card_pictures.h"
#include "table/event_player.h"
#include "table/table_view.h"

namespace {

using namespace vantorn;
namespace fs = std::filesystem;

// Recording stops once this many frames are kept, even in the middle of a flight.
constexpr int kFrames = 250;
// A flight is split into one frame for each 50 pixels along its longer axis.
constexpr int kFlightPixelsPerFrame = 50;

// CPU time of the whole process across all threads: tv_sec 2 and tv_nsec 500000000 give 2.5.
double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Plays unattended games at window setting 1 on a 1920 by 1080 screen, drawn offscreen, until
// kFrames frames have been added.
media::GifAnimation recordDeal() {
  const platform::Resources res(platform::builtinResourceLibrary(), QString(), QString());
  const table::Geometry g = table::Geometry::forSetting(1, 1920, 1080);
  table::CardPictures pictures;
  pictures.load(&res, g.cardWidth(), g.cardHeight(), g.cardClass(), table::CardPictures::Choice{});
  QImage felt;
  platform::LoadPackJpeg(res, QStringLiteral("FonG"), QString(), felt);
  core::Game game{core::GameConfig{}};
  table::TableView view;
  view.setBackground(felt.scaled(g.clientWidth(), g.clientHeight()));
  view.setPictures(&pictures);
  view.setGeometryModel(g);
  view.resize(g.clientWidth(), g.clientHeight());
  view.setGame(&game);
  QImage target(g.clientWidth(), g.clientHeight(), QImage::Format_RGB32);
  media::GifAnimation film(g.clientWidth(), g.clientHeight());
  auto shoot = [&] {
    // Calls after the limit are ignored, because a single flight can ask for several more frames.
    if (static_cast<int>(film.frameCount()) >= kFrames) return;
    view.render(&target);
    // Format_RGB32 has four bytes per pixel, so bytesPerLine / 4 gives the row stride in pixels;
    // each frame is given a delay of 100.
    film.addFrame(reinterpret_cast<const std::uint32_t*>(target.constBits()),
                  static_cast<int>(target.bytesPerLine() / 4), 100);
  };
  // A fixed seed makes the recorded film the same on every run, so encoder sizes stay comparable.
  std::mt19937 random(20261213);
  auto shuffle = [&] {
    core::Permutation p{};
    // Fills the permutation with 1 to 26 before shuffling it.
    for (int i = 0; i < 26; ++i) p[static_cast<std::size_t>(i)] = i + 1;
    std::shuffle(p.begin(), p.end(), random);
    return p;
  };
  game.startGame(1, 0);
  game.deal(shuffle());
  while (static_cast<int>(film.frameCount()) < kFrames) {
    for (const core::Event& e : game.events()) {
      view.scene().apply(e);
      const auto* f = std::get_if<core::ev::Flight>(&e);
      if (!f) continue;
      const QPoint a = view.flightStart(*f), b = view.flightEnd(*f);
      // The longer axis sets the step count: from (0,0) to (120,30) steps is 120, and s takes the
      // values 50 and 100, giving two sprite frames.
      const int steps = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
      const QImage& card =
          view.cardPicture(f->from == core::Place::Stock ? core::Card::empty() : f->card);
      for (int s = kFlightPixelsPerFrame; s < steps; s += kFlightPixelsPerFrame) {
        view.setSprite(card, table::flightPoint(a, b, s));
        shoot();
      }
      // Clears the sprite after the flight so it doesn't appear in the next frame.
      view.setSprite(QImage(), QPoint());
    }
    // Events already applied are cleared so the next pass doesn't apply them again.
    game.clearEvents();
    shoot();
    // A finished game is replaced by a fresh one and dealt again. Otherwise a due deal comes
    // first, then one autoplay step, and tick() runs only when autoplay had nothing to do.
    if (game.state() == core::GameState::GameFinished) {
      game = core::Game(core::GameConfig{});
      game.startGame(1, 0);
      game.deal(shuffle());
    } else if (game.dealDue()) {
      game.deal(shuffle());
    } else if (!core::autoplayStep(game)) {
      game.tick();
    }
  }
  // The final picture is held for 5000 instead of 100.
  film.setLastDelay(5000);
  return film;
}

// The pictures a file shows, each stored whole with one palette: gifsicle's input.
std::string plainGif(const test_support::DecodedGif& shown) {
  // A std::map keeps the colours sorted, so palette index n is the nth smallest RGB value, and
  // each frame's pixels are looked up through it.
  std::map<std::uint32_t, int> index;
  for (const auto& f : shown.frames)
    for (std::uint32_t p : f.picture) index.emplace(p, 0);
  // One 8-bit palette holds at most 256 colours; with more, the result is an empty string.
  if (index.size() > 256) return {};
  std::vector<GifColorType> colours(256);
  int n = 0;
  for (auto& [rgb, i] : index) {
    // Red comes from bits 16 to 23, green from 8 to 15 and blue from the low byte of each pixel.
    colours[static_cast<std::size_t>(n)] =
        GifColorType{static_cast<GifByteType>(rgb >> 16), static_cast<GifByteType>(rgb >> 8),
                     static_cast<GifByteType>(rgb)};
    i = n++;
  }
  std::string bytes;
  int error = 0;
  // The write callback appends each block of encoded bytes to the string passed as UserData, so
  // the GIF is built in memory.
  GifFileType* gif = EGifOpen(
      &bytes,
      [](GifFileType* g, const GifByteType* d, int len) {
        static_cast<std::string*>(g->UserData)
            ->append(reinterpret_cast<const char*>(d), static_cast<std::size_t>(len));
        return len;
      },
      &error);
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  // Marks the file as GIF89, which the graphics control extensions written below require.
  EGifSetGifVersion(gif, true);
  // One global 256-colour map for the whole file; the frames below give no local map, so they all
  // use it.
  EGifPutScreenDesc(gif, shown.width, shown.height, 8, 0, map);
  std::vector<GifPixelType> row(static_cast<std::size_t>(shown.width));
  for (const auto& f : shown.frames) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    // GIF delays count hundredths of a second, so 100 ms becomes 10.
    gcb.DelayTime = f.delayMs / 10;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(EGifGCBToExtension(&gcb, ext)),
                     ext);
    // Every frame covers the full screen with no transparency, so each one is stored whole.
    EGifPutImageDesc(gif, 0, 0, shown.width, shown.height, false, nullptr);
    for (int y = 0; y < shown.height; ++y) {
      for (int x = 0; x < shown.width; ++x)
        row[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(
            index[f.picture[static_cast<std::size_t>(y) * shown.width + x]]);
      EGifPutLine(gif, row.data(), shown.width);
    }
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return bytes;
}

void save(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const media::GifAnimation film = recordDeal();
  std::size_t stored = 0;
  for (const auto& f : film.frames()) stored += f.rgba.size();
  std::printf("film: %zu frames of %dx%d, %.1f MB of changed rectangles kept\n", film.frameCount(),
              film.width(), film.height(), static_cast<double>(stored) / 1e6);

  struct Run {
    const char* name;
    media::GifPalette palette;
    std::string bytes;
    double wall = 0, cpu = 0;
  } runs[] = {{"encodeGif (best of both)", media::GifPalette::Best, {}},
              {"encodeGif shared palette", media::GifPalette::Shared, {}},
              {"encodeGif per-frame palettes", media::GifPalette::PerFrame, {}}};
  for (Run& r : runs) {
    const double c0 = cpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    r.bytes = media::encodeGif(film, r.palette);
    r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.cpu = cpuSeconds() - c0;
    std::printf("%-30s %9zu bytes  %6.3f s wall  %6.3f s cpu\n", r.name, r.bytes.size(), r.wall,
                r.cpu);
  }

  // A directory named after the process id keeps runs that happen at the same time apart.
  const fs::path dir = fs::temp_directory_path() / ("gif-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Decodes the shared-palette result, so gifsicle is given exactly the pictures that file shows.
  const auto shown = test_support::decodeGif(runs[1].bytes);
  const std::string plain = plainGif(shown);
  save(dir / "plain.gif", plain);
  // runs[0] is the Best mode; it is the file compared with gifsicle and the one copied out on
  // request.
  save(dir / "ours.gif", runs[0].bytes);
  // The time covers the whole std::system call, including starting the shell and gifsicle.
  const auto t0 = std::chrono::steady_clock::now();
  const std::string cmd =
      "gifsicle -O3 " + (dir / "plain.gif").string() + " -o " + (dir / "gifsicle.gif").string();
  const int status = std::system(cmd.c_str());
  const double gifsicleWall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::error_code ec;
  const auto gifsicleSize = fs::file_size(dir / "gifsicle.gif", ec);
  // A failed command or a missing output file means there are no gifsicle figures to print.
  if (status != 0 || ec) {
    std::printf("gifsicle: not run (install the Debian package gifsicle)\n");
  } else {
    std::printf("%-30s %9zu bytes (its input, every frame whole: %zu bytes)\n", "gifsicle -O3",
                static_cast<std::size_t>(gifsicleSize), plain.size());
    std::printf("%-30s %6.3f s wall\n", "gifsicle -O3 time", gifsicleWall);
    // A ratio below 1 means our file is smaller than gifsicle's.
    std::printf("size ratio ours / gifsicle: %.3f\n",
                static_cast<double>(runs[0].bytes.size()) / static_cast<double>(gifsicleSize));
  }
  // An optional first argument is where our Best-mode file is copied before the directory is
  // removed.
  if (argc > 1) {
    fs::copy_file(dir / "ours.gif", fs::path(argv[1]), fs::copy_options::overwrite_existing, ec);
  }
  // The error_code overload doesn't throw, so a failed cleanup doesn't change the exit status.
  fs::remove_all(dir, ec);
  return 0;
}
