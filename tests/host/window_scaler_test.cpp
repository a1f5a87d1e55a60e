// The window's enlargement of the 640 x 350 picture: the shape of the box, which
// output pixels are exact colours and which are blends, and that redrawing only
// the changed part gives the same frame as redrawing everything.
#include "host/window_scaler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "host/screen_image.h"

namespace {

using host::PixelRect;
using host::Scaling;
using host::WindowScaler;

constexpr int W = host::kScreenWidth, H = host::kScreenHeight;

std::array<uint32_t, 16> colours() {
  std::array<uint32_t, 16> c{};
  for (int i = 0; i < 16; ++i) c[i] = 0x0F0F0Fu * static_cast<uint32_t>(i) ^ 0x00A000u * static_cast<uint32_t>(i & 1);
  return c;
}

std::vector<uint8_t> randomPicture(unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> p(W * H);
  for (auto& v : p) v = static_cast<uint8_t>(random() % 16);
  return p;
}

struct Frame {
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x] & 0xFFFFFFu; }
};

std::vector<uint32_t> inColour(const std::vector<uint8_t>& picture) {
  std::vector<uint32_t> rgb(picture.size());
  for (size_t i = 0; i < picture.size(); ++i) rgb[i] = 0xFF000000u | colours()[picture[i]];
  return rgb;
}

Frame scaleAll(WindowScaler& s, const std::vector<uint8_t>& picture) {
  Frame f{s.width(), s.height(), std::vector<uint32_t>(static_cast<size_t>(s.width()) * s.height())};
  s.scale(inColour(picture).data(), {0, 0, f.w, f.h}, f.pixels.data(), f.w);
  return f;
}

bool isColour(uint32_t rgb) {
  for (uint32_t c : colours())
    if (c == rgb) return true;
  return false;
}

// Stripes one pixel wide: every neighbour of a pixel differs from it along
// `across` (columns) or down (rows).
std::vector<uint8_t> stripes(bool across) {
  std::vector<uint8_t> p(W * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) p[y * W + x] = static_cast<uint8_t>(((across ? x : y) % 2) ? 14 : 1);
  return p;
}

TEST(SharpScaling, BlendsAtMostOnePixelAtEachEdgeAndKeepsTheShape) {
  const std::pair<int, int> windows[] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 960}, {1920, 1080}, {1366, 768}};
  for (const auto& [ww, wh] : windows) {
    const PixelRect box = host::pictureBox(Scaling::Sharp, ww, wh);
    EXPECT_NEAR(static_cast<double>(box.w) / box.h, 4.0 / 3.0, 4.0 / 3.0 * 0.01) << ww << "x" << wh;
    EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.w <= ww && box.y + box.h <= wh) << ww << "x" << wh;
    WindowScaler s;
    s.configure(Scaling::Sharp, box.w, box.h);
    for (bool across : {true, false}) {
      const Frame f = scaleAll(s, stripes(across));
      const int length = across ? f.w : f.h, sourceLength = across ? W : H;
      // Along the stripes' direction of change: a blend only in an output pixel
      // that straddles the edge of two source pixels, never two side by side
      // (so at most one at each edge), and few of them: most edges fall
      // between two exact pixels.  Every other pixel shows a source pixel it
      // covers.
      int blends = 0;
      bool previousBlend = false;
      for (int i = 0; i < length; ++i) {
        const uint32_t rgb = across ? f.at(i, f.h / 2) : f.at(f.w / 2, i);
        const int first = static_cast<int>(int64_t{i} * sourceLength / length);
        const int last = static_cast<int>((int64_t{i + 1} * sourceLength - 1) / length);
        const bool blend = !isColour(rgb);
        if (blend) {
          EXPECT_EQ(last, first + 1) << ww << "x" << wh << " at " << i;
          EXPECT_FALSE(previousBlend) << ww << "x" << wh << " at " << i;
          ++blends;
        } else {
          EXPECT_TRUE(rgb == colours()[first % 2 ? 14 : 1] || rgb == colours()[last % 2 ? 14 : 1])
              << ww << "x" << wh << " at " << i;
        }
        previousBlend = blend;
      }
      EXPECT_LT(blends, sourceLength / 3) << ww << "x" << wh;
    }
  }
}

TEST(PixelScaling, WholeFactorsOnlyAndTheNearestShape) {
  struct Case {
    int windowW, windowH, boxW, boxH;
  };
  const Case cases[] = {
      {640, 480, 640, 350},                                // one factor fits
      {1280, 960, 1280, 700},                              // 2 x 3 does not fit: 2 x 2 keeps the shape of 1 x 1, larger
      {1920, 1080, 1280, 1050}, {2560, 1440, 1920, 1400},  // 3 x 4: 1.37, near 4:3
      {500, 300, 400, 300},                                // too small for whole factors: the 4:3 box
  };
  const auto picture = randomPicture(3);
  for (const auto& c : cases) {
    const PixelRect box = host::pictureBox(Scaling::Pixel, c.windowW, c.windowH);
    EXPECT_EQ(box.w, c.boxW) << c.windowW << "x" << c.windowH;
    EXPECT_EQ(box.h, c.boxH) << c.windowW << "x" << c.windowH;
    if (box.w % W || box.h % H) continue;
    WindowScaler s;
    s.configure(Scaling::Pixel, box.w, box.h);
    const Frame f = scaleAll(s, picture);
    std::set<uint32_t> seen(f.pixels.begin(), f.pixels.end());
    EXPECT_LE(seen.size(), 16u);
    const int fx = box.w / W, fy = box.h / H;
    for (int y = 0; y < f.h; y += 7)
      for (int x = 0; x < f.w; x += 5) ASSERT_EQ(f.at(x, y), colours()[picture[(y / fy) * W + x / fx]]);
  }
}

TEST(SmoothScaling, StretchesLinesIntoEachOther) {
  WindowScaler s;
  s.configure(Scaling::Smooth, 1280, 960);
  const Frame f = scaleAll(s, stripes(false));
  int blended = 0;
  for (int y = 0; y < f.h; ++y) blended += !isColour(f.at(0, y));
  EXPECT_GT(blended, 300);
}

TEST(WindowScaler, RedrawingTheChangedPartGivesTheWholeFrame) {
  const auto before = randomPicture(1);
  const PixelRect changes[] = {{0, 0, 1, 1}, {639, 349, 1, 1}, {100, 37, 33, 80}, {0, 200, 640, 3}, {0, 0, 640, 350}};
  const std::tuple<Scaling, int, int> outputs[] = {{Scaling::Sharp, 640, 480},   {Scaling::Sharp, 1440, 1080},
                                                   {Scaling::Sharp, 500, 375},   {Scaling::Pixel, 1280, 700},
                                                   {Scaling::Smooth, 1280, 960}, {Scaling::Smooth, 853, 640}};
  for (const auto& [scaling, w, h] : outputs) {
    WindowScaler s;
    s.configure(scaling, w, h);
    for (const PixelRect& c : changes) {
      auto after = before;
      std::mt19937 random(static_cast<unsigned>(c.x * 7 + c.y));
      for (int y = c.y; y < c.y + c.h; ++y)
        for (int x = c.x; x < c.x + c.w; ++x)
          after[y * W + x] = static_cast<uint8_t>((before[y * W + x] + 1 + random() % 15) % 16);
      const PixelRect found = host::changedRect(before, after);
      EXPECT_TRUE(found.x == c.x && found.y == c.y && found.w == c.w && found.h == c.h) << c.x << "," << c.y;
      Frame partial = scaleAll(s, before);
      s.scale(inColour(after).data(), s.outputOf(found), partial.pixels.data(), partial.w);
      EXPECT_TRUE(partial.pixels == scaleAll(s, after).pixels) << w << "x" << h << " change at " << c.x << "," << c.y;
    }
  }
  EXPECT_TRUE(host::changedRect(before, before).empty());
}

}  // namespace
