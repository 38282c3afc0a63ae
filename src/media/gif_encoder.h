// An animated GIF built frame by frame and encoded in one go.
//
// `GifAnimation` keeps, for every frame, only the rectangle that changed since the frame
// before, with the unchanged pixels inside it marked, so a long recording of a mostly
// quiet picture costs little memory. `encodeGif` turns it into a GIF file: colours are
// quantised (one palette for the whole animation, or one per frame where that gives a
// smaller file), unchanged pixels become transparent, and every frame keeps the frame
// before on screen. Plain C++ over pixel buffers: the caller captures the pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vantorn::media {

struct GifRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const GifRect&) const = default;
};

// One frame as stored: the changed rectangle in RGBA bytes (alpha 0 where the pixel is the
// same as in the frame before, 255 elsewhere) and its delay.
struct GifFrame {
  GifRect rect;
  std::vector<std::uint8_t> rgba;
  int delayMs = 0;
};

class GifAnimation {
 public:
  GifAnimation(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<GifFrame>& frames() const { return frames_; }
  std::size_t frameCount() const { return frames_.size(); }

  // Adds a picture of the animation's size: `pixels` are 32-bit words 0xAARRGGBB (the
  // alpha is ignored), `stride` the words per row. A picture equal to the previous one is
  // not added and gives false.
  bool addFrame(const std::uint32_t* pixels, int stride, int delayMs);
  // The delay of the last frame added (the pause before the animation starts again).
  void setLastDelay(int delayMs);
  void clear();

 private:
  int width_, height_;
  std::vector<std::uint32_t> previous_;  // the last picture added, whole, 0x00RRGGBB
  std::vector<GifFrame> frames_;
};

enum class GifPalette { Best, Shared, PerFrame };

// The GIF file of the animation (empty when it has no frame or encoding fails). `Best`
// encodes both ways and keeps the smaller file.
std::string encodeGif(const GifAnimation& animation, GifPalette palette = GifPalette::Best);

}  // namespace vantorn::media
