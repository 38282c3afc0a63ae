// Reads a GIF file back with giflib and plays it as a viewer would: every frame drawn over
// the picture before, its transparent pixels leaving that picture as it was.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vantorn::test_support {

// One decoded frame: its rectangle on the screen, its delay and transparent index (-1 when it has
// no graphics control block), whether it carries its own palette, and a snapshot of the whole
// screen after it is drawn.
struct DecodedFrame {
  int x = 0, y = 0, width = 0, height = 0;
  int delayMs = 0;
  int transparent = -1;
  bool localPalette = false;
  std::vector<std::uint32_t> picture;  // the whole screen after this frame, 0x00RRGGBB
};

// ok is false when giflib cannot open or read the data, or when any frame lies outside the screen,
// has no palette, or uses an index past its palette.
struct DecodedGif {
  bool ok = false;
  int width = 0, height = 0;
  std::vector<DecodedFrame> frames;
};

inline DecodedGif decodeGif(const std::string& bytes) {
  // An in-memory source for DGifOpen, which giflib reaches through UserData.
  struct Reader {
    const std::string* data;
    std::size_t at = 0;
  } reader{&bytes};
  auto read = [](GifFileType* g, GifByteType* out, int n) -> int {
    auto* r = static_cast<Reader*>(g->UserData);
    // Each read copies at most what remains, so a short file gives a short read. For example, with
    // 100 bytes, at = 95 and n = 10, k is 5.
    const std::size_t k =
        std::min<std::size_t>(static_cast<std::size_t>(n), r->data->size() - r->at);
    std::copy_n(r->data->data() + r->at, k, reinterpret_cast<char*>(out));
    r->at += k;
    return static_cast<int>(k);
  };
  DecodedGif out;
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, read, &error);
  if (!gif) return out;
  if (DGifSlurp(gif) != GIF_OK) {
    DGifCloseFile(gif, &error);
    return out;
  }
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  // The screen starts black and carries over from frame to frame, as a viewer's would.
  std::vector<std::uint32_t> screen(static_cast<std::size_t>(out.width) * out.height, 0);
  out.ok = true;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& img = gif->SavedImages[i];
    DecodedFrame f;
    f.x = img.ImageDesc.Left;
    f.y = img.ImageDesc.Top;
    f.width = img.ImageDesc.Width;
    f.height = img.ImageDesc.Height;
    f.localPalette = img.ImageDesc.ColorMap != nullptr;
    GraphicsControlBlock gcb{};
    if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) {
      // The control block counts hundredths of a second, so 25 gives 250 ms.
      f.delayMs = gcb.DelayTime * 10;
      f.transparent = gcb.TransparentColor;
    }
    // A local palette takes precedence over the global one.
    const ColorMapObject* map = f.localPalette ? img.ImageDesc.ColorMap : gif->SColorMap;
    if (!map || f.x + f.width > out.width || f.y + f.height > out.height) {
      out.ok = false;
      // Decoding stops here; frames already decoded stay in out.frames.
      break;
    }
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        const int index = img.RasterBits[y * f.width + x];
        // Transparent pixels leave the previous picture showing through.
        if (index == f.transparent) continue;
        if (index >= map->ColorCount) {
          out.ok = false;
          // Drawing goes on, so the rest of the frame still reaches the screen.
          continue;
        }
        const GifColorType c = map->Colors[index];
        screen[static_cast<std::size_t>(f.y + y) * out.width + f.x + x] =
            (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
      }
    // The frame gets a copy, so later frames do not change its snapshot.
    f.picture = screen;
    out.frames.push_back(std::move(f));
  }
  DGifCloseFile(gif, &error);
  return out;
}

// The mean difference per colour channel between two pictures of equal size.
inline double meanDifference(const std::vector<std::uint32_t>& a,
                             const std::vector<std::uint32_t>& b) {
  // A mismatch returns a huge value, so any "less than" threshold in a test fails.
  if (a.size() != b.size() || a.empty()) return 1e9;
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (int shift : {0, 8, 16}) {
      const int x = static_cast<int>((a[i] >> shift) & 0xFF);
      const int y = static_cast<int>((b[i] >> shift) & 0xFF);
      sum += std::abs(x - y);
    }
  // For example, one pixel 0x000000 against 0x0000FF gives 255 / 3 = 85.
  return sum / (3.0 * static_cast<double>(a.size()));
}

}  // namespace vantorn::test_support
