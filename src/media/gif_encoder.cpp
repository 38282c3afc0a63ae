/*
 * Builds a GifAnimation from raw pixel pictures and turns it into GIF file bytes. addFrame
 * compares each picture with a stored copy of the last one and keeps only the bounding box of
 * changed pixels, where unchanged pixels get alpha 0. encodeGif quantises the stored frames with
 * libimagequant, either into one histogram palette shared by all frames or into one palette per
 * frame, and collects the indices and palettes as IndexedFrame values. write then streams them
 * through giflib into a string as a looping GIF89a. Best runs both paths and keeps the smaller
 * result.
 */
#include "media/gif_encoder.h"

#include <gif_lib.h>
#include <libimagequant.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

namespace vantorn::media {

namespace {

// Masks off the top byte so the ignored alpha of 0xAARRGGBB input never makes two equal colours
// differ; previous_ stores pixels already masked this way.
constexpr std::uint32_t kRgb = 0x00FFFFFFu;

// Owners of the two libraries' objects.
struct AttrFree {
  void operator()(liq_attr* p) const { liq_attr_destroy(p); }
};
struct ImageFree {
  void operator()(liq_image* p) const { liq_image_destroy(p); }
};
struct ResultFree {
  void operator()(liq_result* p) const { liq_result_destroy(p); }
};
struct HistogramFree {
  void operator()(liq_histogram* p) const { liq_histogram_destroy(p); }
};
struct MapFree {
  void operator()(ColorMapObject* p) const { GifFreeMapObject(p); }
};
using Attr = std::unique_ptr<liq_attr, AttrFree>;
using Image = std::unique_ptr<liq_image, ImageFree>;
using Result = std::unique_ptr<liq_result, ResultFree>;
using Histogram = std::unique_ptr<liq_histogram, HistogramFree>;
using Map = std::unique_ptr<ColorMapObject, MapFree>;

// A frame ready to be written: palette indices of its rectangle and its palette (none
// when the frame uses the animation's shared palette).
struct IndexedFrame {
  GifRect rect;
  std::vector<GifByteType> indices;
  Map palette;
  // Index of the transparent entry in the frame's own palette, or in the shared one when palette
  // is null.
  int transparent = NO_TRANSPARENT_COLOR;
  int delayMs = 0;
};

// A palette of libimagequant as a GIF colour table (its size a power of two), and the
// index of its transparent entry.
Map toColourMap(const liq_palette& p, int& transparent) {
  // A GIF table needs a power-of-two size, starting at 2: 100 colours give 128 and 1 colour gives
  // 2; entries past count stay black from the zero-initialised array.
  int size = 2;
  while (size < static_cast<int>(p.count)) size *= 2;
  std::array<GifColorType, 256> colours{};
  transparent = NO_TRANSPARENT_COLOR;
  for (unsigned i = 0; i < p.count; ++i) {
    colours[i] = GifColorType{p.entries[i].r, p.entries[i].g, p.entries[i].b};
    // Only the first entry with alpha below 128 is reported as transparent; later translucent
    // entries are written as opaque colours.
    if (p.entries[i].a < 128 && transparent == NO_TRANSPARENT_COLOR)
      transparent = static_cast<int>(i);
  }
  return Map(GifMakeMapObject(size, colours.data()));
}

Attr makeAttr() {
  Attr attr(liq_attr_create());
  if (!attr) return attr;
  liq_set_max_colors(attr.get(), 256);
  // Up to 256 colours, the most a GIF table holds; speed 8 on libimagequant's 1..10 scale trades
  // quality for speed.
  liq_set_speed(attr.get(), 8);
  return attr;
}

Image makeImage(const liq_attr* attr, const GifFrame& f) {
  return Image(liq_image_create_rgba(attr, f.rgba.data(), f.rect.width, f.rect.height, 0.0));
}

bool remap(liq_result* result, liq_image* image, IndexedFrame& out, const GifFrame& f) {
  // Dithering is set on the result before every remap; out gets the frame's rectangle and one
  // index byte per pixel, row by row.
  liq_set_dithering_level(result, 1.0f);
  out.rect = f.rect;
  out.delayMs = f.delayMs;
  out.indices.resize(static_cast<std::size_t>(f.rect.width) * f.rect.height);
  return liq_write_remapped_image(result, image, out.indices.data(), out.indices.size()) == LIQ_OK;
}

// Every frame mapped to one palette made from all of them.
bool quantiseShared(const GifAnimation& a, std::vector<IndexedFrame>& out, Map& global) {
  // Every image stays alive in images until remapping, because the histogram must see all frames
  // before quantising and each frame is then remapped against the same result. Any failure returns
  // false and encodeGif drops the shared path.
  Attr attr = makeAttr();
  if (!attr) return false;
  Histogram hist(liq_histogram_create(attr.get()));
  std::vector<Image> images;
  for (const GifFrame& f : a.frames()) {
    images.push_back(makeImage(attr.get(), f));
    // liq_histogram_add_image returns LIQ_OK, which is zero, on success, so any non-zero code
    // aborts.
    if (!images.back() || liq_histogram_add_image(hist.get(), attr.get(), images.back().get()))
      return false;
  }
  liq_result* raw = nullptr;
  if (liq_histogram_quantize(hist.get(), attr.get(), &raw) != LIQ_OK) return false;
  Result result(raw);
  int transparent = NO_TRANSPARENT_COLOR;
  for (std::size_t i = 0; i < images.size(); ++i) {
    IndexedFrame frame;
    if (!remap(result.get(), images[i].get(), frame, a.frames()[i])) return false;
    out.push_back(std::move(frame));
  }
  global = toColourMap(*liq_get_palette(result.get()), transparent);
  // All frames share the one transparent index of the global palette.
  for (IndexedFrame& f : out) f.transparent = transparent;
  return global != nullptr;
}

// Every frame with a palette of its own, no larger than its colours need.
bool quantisePerFrame(const GifAnimation& a, std::vector<IndexedFrame>& out) {
  Attr attr = makeAttr();
  if (!attr) return false;
  for (const GifFrame& f : a.frames()) {
    Image image = makeImage(attr.get(), f);
    liq_result* raw = nullptr;
    if (!image || liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK) return false;
    Result result(raw);
    IndexedFrame frame;
    if (!remap(result.get(), image.get(), frame, f)) return false;
    // Each table is sized by this frame's own palette, so a palette that comes out with 5 colours
    // gets an 8-entry table.
    frame.palette = toColourMap(*liq_get_palette(result.get()), frame.transparent);
    if (!frame.palette) return false;
    out.push_back(std::move(frame));
  }
  return true;
}

// giflib's output callback: UserData is the string passed to EGifOpen, so blocks are appended in
// order and the whole length is reported as written.
int appendBytes(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<std::string*>(gif->UserData)
      ->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
  return length;
}

std::string write(int width, int height, const ColorMapObject* global,
                  const std::vector<IndexedFrame>& frames) {
  std::string bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, appendBytes, &error);
  if (!gif) return {};
  bool ok = true;
  // true selects GIF89a, which the application and graphics control extensions below need.
  EGifSetGifVersion(gif, true);
  // Colour resolution 8 and background index 0; global is null on the per-frame path, where each
  // image descriptor carries its own table.
  ok = ok && EGifPutScreenDesc(gif, width, height, 8, 0, global) == GIF_OK;
  // Loop for ever.
  static const GifByteType kLoopName[] = "NETSCAPE2.0";
  // Sub-block id 1 followed by a little-endian loop count of 0, which players read as endless.
  static const GifByteType kLoop[] = {1, 0, 0};
  ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
       EGifPutExtensionBlock(gif, 11, kLoopName) == GIF_OK &&
       EGifPutExtensionBlock(gif, 3, kLoop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
  for (const IndexedFrame& f : frames) {
    if (!ok) break;
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;  // the next frame draws over this one
    gcb.UserInputFlag = false;
    // GIF delays are in hundredths of a second: 1000 ms gives 100, 5000 ms gives 500 and 15 ms
    // rounds to 2; negative delays clamp to 0.
    gcb.DelayTime = std::clamp(static_cast<int>(std::lround(f.delayMs / 10.0)), 0, 65535);
    gcb.TransparentColor = f.transparent;
    GifByteType ext[4];
    const std::size_t n = EGifGCBToExtension(&gcb, ext);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext) == GIF_OK &&
         EGifPutImageDesc(gif, f.rect.x, f.rect.y, f.rect.width, f.rect.height, false,
                          f.palette.get()) == GIF_OK;
    // Rows go out non-interlaced, rect.width indices at a time from the packed index buffer.
    for (int row = 0; ok && row < f.rect.height; ++row)
      ok = EGifPutLine(gif,
                       const_cast<GifPixelType*>(f.indices.data() +
                                                 static_cast<std::size_t>(row) * f.rect.width),
                       f.rect.width) == GIF_OK;
  }
  // Closed even after a failure so the giflib handle is released; a close error also discards the
  // bytes.
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  return ok ? bytes : std::string();
}

}  // namespace

GifAnimation::GifAnimation(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {}

bool GifAnimation::addFrame(const std::uint32_t* pixels, int stride, int delayMs) {
  auto row = [&](int y) { return pixels + static_cast<std::ptrdiff_t>(y) * stride; };
  GifRect r{0, 0, width_, height_};
  // A frame is full-size when nothing has been added since construction or clear; every later
  // frame is cropped to what changed.
  const bool first = frames_.empty() || previous_.empty();
  if (!first) {
    // The bounding box of the pixels that differ from the previous picture.
    int top = height_, bottom = -1, left = width_, right = -1;
    for (int y = 0; y < height_; ++y) {
      const std::uint32_t* now = row(y);
      const std::uint32_t* before = previous_.data() + static_cast<std::size_t>(y) * width_;
      int x = 0;
      while (x < width_ && (now[x] & kRgb) == before[x]) ++x;
      if (x == width_) continue;
      int last = width_ - 1;
      while ((now[last] & kRgb) == before[last]) --last;
      top = std::min(top, y);
      bottom = y;
      left = std::min(left, x);
      right = std::max(right, last);
    }
    if (bottom < 0) return false;
    // Example: changes only at (3,2) and (7,5) give x 3, y 2, width 5, height 4.
    r = GifRect{left, top, right - left + 1, bottom - top + 1};
  } else {
    // previous_ starts zeroed and is filled by the copy loop below, since the first frame copies
    // every pixel.
    previous_.assign(static_cast<std::size_t>(width_) * height_, 0);
  }
  GifFrame f;
  f.rect = r;
  f.delayMs = delayMs;
  // resize zero-fills, so every skipped pixel keeps alpha 0.
  f.rgba.resize(static_cast<std::size_t>(r.width) * r.height * 4);
  std::uint8_t* out = f.rgba.data();
  for (int y = r.y; y < r.y + r.height; ++y) {
    const std::uint32_t* now = row(y);
    std::uint32_t* before = previous_.data() + static_cast<std::size_t>(y) * width_;
    for (int x = r.x; x < r.x + r.width; ++x, out += 4) {
      const std::uint32_t p = now[x] & kRgb;
      if (!first && p == before[x]) continue;  // stays transparent: alpha 0
      out[0] = static_cast<std::uint8_t>(p >> 16);
      out[1] = static_cast<std::uint8_t>(p >> 8);
      out[2] = static_cast<std::uint8_t>(p);
      out[3] = 255;
      // previous_ changes only where a pixel changed, so it always holds the whole latest picture.
      before[x] = p;
    }
  }
  frames_.push_back(std::move(f));
  return true;
}

void GifAnimation::setLastDelay(int delayMs) {
  if (!frames_.empty()) frames_.back().delayMs = delayMs;
}

void GifAnimation::clear() {
  frames_.clear();
  previous_.clear();
}

// With Best both paths run; a path that fails yields an empty string and the other wins, and on
// equal sizes the shared-palette file is kept.
std::string encodeGif(const GifAnimation& animation, GifPalette palette) {
  if (animation.frames().empty()) return {};
  std::string shared, perFrame;
  if (palette != GifPalette::PerFrame) {
    std::vector<IndexedFrame> frames;
    Map global;
    if (quantiseShared(animation, frames, global))
      shared = write(animation.width(), animation.height(), global.get(), frames);
  }
  if (palette != GifPalette::Shared) {
    std::vector<IndexedFrame> frames;
    if (quantisePerFrame(animation, frames))
      perFrame = write(animation.width(), animation.height(), nullptr, frames);
  }
  if (shared.empty()) return perFrame;
  if (perFrame.empty()) return shared;
  return shared.size() <= perFrame.size() ? shared : perFrame;
}

}  // namespace vantorn::media
