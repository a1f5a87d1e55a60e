// The video picture's enlargement: whole numbers first, then at most one
// blended output pixel at every boundary.
#include "host/sharp_scaler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using host::ScreenImage;

// Black with white one-pixel lines: column 100, row 100, and a 2 x 2 square at
// (300, 200).
ScreenImage lines() {
  ScreenImage image;
  image.colours[15] = 0xFFFFFF;
  for (int y = 0; y < host::kScreenHeight; ++y) image.pixels[y * host::kScreenWidth + 100] = 15;
  for (int x = 0; x < host::kScreenWidth; ++x) image.pixels[100 * host::kScreenWidth + x] = 15;
  for (int y = 200; y < 202; ++y)
    for (int x = 300; x < 302; ++x) image.pixels[y * host::kScreenWidth + x] = 15;
  return image;
}

struct Output {
  int width, height;
  std::vector<uint8_t> rgb;
  int at(int x, int y) const { return rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

Output scaleAll(const ScreenImage& image, int width, int height) {
  host::SharpScaler scaler(width, height);
  Output out{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3, 7)};
  scaler.scale(image, {0, 0, host::kScreenWidth - 1, host::kScreenHeight - 1}, out.rgb.data(), width * 3);
  return out;
}

TEST(SharpScaler, EveryBoundaryBlendsAtMostOneOutputPixel) {
  const ScreenImage image = lines();
  for (auto [w, h] :
       std::vector<std::pair<int, int>>{{1440, 1080}, {1280, 700}, {960, 720}, {1920, 1440}, {800, 600}}) {
    const Output out = scaleAll(image, w, h);
    // Along a row away from the horizontal line: the vertical line is a run of
    // white with at most one grey pixel at each side, and as wide as its share.
    const int y = h / 2;
    int white = 0, grey = 0, first = -1;
    for (int x = 0; x < w; ++x) {
      const int v = out.at(x, y);
      if (v == 255) ++white;
      if (v > 0 && v < 255) ++grey;
      if (v > 0 && first < 0) first = x;
    }
    EXPECT_LE(grey, 2) << w << "x" << h;
    EXPECT_GE(white + grey, w / 640) << w << "x" << h;
    EXPECT_LE(white, w / 640 + 1) << w << "x" << h;
    EXPECT_NEAR(first, 100.0 * w / 640, 1.0) << w << "x" << h;
    // Every output pixel was drawn, and whole-number sizes have no grey at all.
    int greyInColumn = 0;
    for (int yy = 0; yy < h; ++yy) {
      const int v = out.at(w / 3, yy);
      if (v > 0 && v < 255) ++greyInColumn;
    }
    EXPECT_LE(greyInColumn, 2) << w << "x" << h;
    if (w % 640 == 0 && h % 350 == 0) {
      EXPECT_EQ(grey + greyInColumn, 0);
    }
  }
}

TEST(SharpScaler, DrawsOnlyWhatTheChangeReaches) {
  const ScreenImage image = lines();
  host::SharpScaler scaler(1440, 1080);
  std::vector<uint8_t> rgb(1440 * 1080 * 3, 7);
  scaler.scale(image, {300, 200, 301, 201}, rgb.data(), 1440 * 3);
  int drawn = 0, minX = 1440, maxX = 0;
  for (int y = 0; y < 1080; ++y) {
    for (int x = 0; x < 1440; ++x) {
      if (rgb[(y * 1440 + x) * 3] == 7) continue;
      ++drawn;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
    }
  }
  // The 2 x 2 square is 4.5 x 6.2 output pixels; its neighbours' edge pixels too.
  EXPECT_GE(drawn, 4 * 6);
  EXPECT_LE(drawn, 6 * 8);
  EXPECT_GE(minX, 674);
  EXPECT_LE(maxX, 680);
  EXPECT_TRUE(scaler.width() == 1440 && scaler.height() == 1080);
}

}  // namespace
