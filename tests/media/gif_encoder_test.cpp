/*
 * Builds table-like pictures, records them with GifAnimation, encodes them with encodeGif, and
 * decodes the result with giflib through decodeGif, then compares the composited screens with what
 * was recorded. addFrame returns true only when the picture differs in colour from the previous
 * frame. Every frame after the first stores just the rectangle that changed. The moving-card test
 * runs once for each palette choice, and the default encoding is expected to be the smaller of the
 * Shared and PerFrame files.
 */
#include "media/gif_encoder.h"

#include <gtest/gtest.h>

#include "gif_decode.h"

namespace {

using vantorn::media::encodeGif;
using vantorn::media::GifAnimation;
using vantorn::media::GifPalette;
using vantorn::media::GifRect;
using vantorn::test_support::decodeGif;
using vantorn::test_support::meanDifference;

constexpr int kW = 760, kH = 500;

// A table-like picture: a smooth background with many colours and one card at (x, y).
std::vector<std::uint32_t> table(int cardX, int cardY) {
  std::vector<std::uint32_t> p(static_cast<std::size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // The background has red 20, green from 90 to 169 across the picture (x = 759 gives 759 * 80
      // / 760 = 79) and blue from 30 to 89 down it. That is enough colours that the palette cannot
      // hold them all exactly.
      const std::uint32_t g = 90 + static_cast<std::uint32_t>(x * 80 / kW);
      const std::uint32_t b = 30 + static_cast<std::uint32_t>(y * 60 / kH);
      p[static_cast<std::size_t>(y) * kW + x] = 0xFF000000u | (20u << 16) | (g << 8) | b;
    }
  // The card is 71 by 96 pixels: a black border, a red mark in the middle, and white elsewhere.
  for (int y = cardY; y < cardY + 96; ++y)
    for (int x = cardX; x < cardX + 71; ++x) {
      const bool border = x == cardX || y == cardY || x == cardX + 70 || y == cardY + 95;
      const bool mark = x > cardX + 20 && x < cardX + 50 && y > cardY + 30 && y < cardY + 66;
      p[static_cast<std::size_t>(y) * kW + x] = border ? 0xFF000000u
                                                : mark ? 0xFFD01010u
                                                       : 0xFFFFFFFFu;
    }
  return p;
}

// Decoded pictures carry no alpha, so the recorded pictures are masked to the same form before
// comparison.
std::vector<std::uint32_t> rgb(std::vector<std::uint32_t> p) {
  for (auto& v : p) v &= 0x00FFFFFFu;
  return p;
}

class Encoder : public ::testing::TestWithParam<GifPalette> {};

TEST_P(Encoder, AMovingCardPlaysBackAsRecordedWithOnlyItsRectangleStored) {
  const std::vector<std::pair<int, int>> places{{100, 300}, {180, 260}, {260, 220},
                                                {340, 180}, {420, 140}, {420, 140}};
  GifAnimation a(kW, kH);
  std::vector<std::vector<std::uint32_t>> kept;
  for (const auto& [x, y] : places) {
    auto p = table(x, y);
    if (a.addFrame(p.data(), kW, 250)) kept.push_back(rgb(p));
  }
  ASSERT_EQ(a.frameCount(), 5u) << "the repeated last picture is not a frame";
  a.setLastDelay(5000);
  // A frame after the first holds the bounding box of the card's old and new place.
  EXPECT_EQ(a.frames()[0].rect, (GifRect{0, 0, kW, kH}));
  // The old card covers x 100..170 and y 300..395, the new one x 180..250 and y 260..355. Their
  // union is x 100..250 and y 260..395, which gives width 151 and height 136.
  EXPECT_EQ(a.frames()[1].rect, (GifRect{100, 260, 151, 136}));

  const auto gif = decodeGif(encodeGif(a, GetParam()));
  ASSERT_TRUE(gif.ok);
  EXPECT_EQ(gif.width, kW);
  EXPECT_EQ(gif.height, kH);
  ASSERT_EQ(gif.frames.size(), 5u);
  for (std::size_t i = 0; i < gif.frames.size(); ++i) {
    const auto& f = gif.frames[i];
    EXPECT_EQ(f.delayMs, i + 1 == gif.frames.size() ? 5000 : 250) << "frame " << i;
    // A mean difference below 3 per channel allows for colour loss in the palette.
    EXPECT_LT(meanDifference(f.picture, kept[i]), 3.0) << "frame " << i;
    if (i == 0) continue;
    EXPECT_EQ((GifRect{f.x, f.y, f.width, f.height}), a.frames()[i].rect) << "frame " << i;
    // A transparent index must exist so that unchanged pixels inside the rectangle can be skipped.
    EXPECT_GE(f.transparent, 0) << "unchanged pixels of frame " << i << " are transparent";
    // Each frame must differ visibly from the one before it.
    EXPECT_GT(meanDifference(f.picture, gif.frames[i - 1].picture), 0.5) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Palettes, Encoder,
                         ::testing::Values(GifPalette::Shared, GifPalette::PerFrame,
                                           GifPalette::Best));

TEST(GifAnimation, AStillPictureGivesOneFrame) {
  GifAnimation a(kW, kH);
  const auto p = table(50, 50);
  EXPECT_TRUE(a.addFrame(p.data(), kW, 1000));
  // Repeating the same picture never adds a frame, so setLastDelay changes the delay of the only
  // frame.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(a.addFrame(p.data(), kW, 1000));
  a.setLastDelay(5000);
  const auto gif = decodeGif(encodeGif(a));
  ASSERT_TRUE(gif.ok);
  ASSERT_EQ(gif.frames.size(), 1u);
  EXPECT_EQ(gif.frames[0].delayMs, 5000);
  EXPECT_LT(meanDifference(gif.frames[0].picture, rgb(p)), 3.0);
}

TEST(GifAnimation, OnlyColourCountsAsChangeAndRowsFollowTheStride) {
  // A picture with padding words at the end of each row and a different alpha byte.
  constexpr int w = 8, h = 4, stride = 11;
  // Each row is 11 words, of which only the first 8 are picture. The first fill has alpha FF; the
  // refill has alpha 00 and the same colour.
  std::vector<std::uint32_t> p(stride * h, 0xFF336699u);
  GifAnimation a(w, h);
  EXPECT_TRUE(a.addFrame(p.data(), stride, 100));
  for (auto& v : p) v = 0x00336699u;
  // Row 2, column 9 lies in the padding, so the change is not seen.
  p[stride * 2 + 9] = 0xFFFFFFFFu;  // padding
  EXPECT_FALSE(a.addFrame(p.data(), stride, 100));
  // Row 3, column 7 is inside the picture, so a one-pixel rectangle at (7, 3) results.
  p[stride * 3 + 7] = 0x00000000u;
  ASSERT_TRUE(a.addFrame(p.data(), stride, 100));
  EXPECT_EQ(a.frames().back().rect, (GifRect{7, 3, 1, 1}));
}

TEST(GifAnimation, TheBestFileIsTheSmallerOfTheTwoPaletteChoices) {
  GifAnimation a(kW, kH);
  for (int k = 0; k < 8; ++k) {
    const auto p = table(40 + 60 * k, 300 - 20 * k);
    a.addFrame(p.data(), kW, 100);
  }
  const auto shared = encodeGif(a, GifPalette::Shared);
  const auto perFrame = encodeGif(a, GifPalette::PerFrame);
  ASSERT_FALSE(shared.empty());
  ASSERT_FALSE(perFrame.empty());
  // encodeGif without a palette argument must give the size of the smaller of the two files.
  EXPECT_EQ(encodeGif(a).size(), std::min(shared.size(), perFrame.size()));
  EXPECT_TRUE(encodeGif(GifAnimation(kW, kH)).empty()) << "no frame, no file";
}

}  // namespace
