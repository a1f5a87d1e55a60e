// makeicon: the desktop icon from a snapshot of the title picture.  Cuts the
// logo out of the 640 x 350 picture, makes its background transparent and
// scales it, as the monitor shows it (EGA pixels 1.37 times as tall as wide),
// to a square of each size asked for.
//
//   makeicon SNAPSHOT.png X,Y,W,H OUT_DIR SIZE...
//
// writes OUT_DIR/SIZExSIZE/apps/veltdemo.png, the hicolor theme's layout.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;  // colour premultiplied by alpha
};

// The share of [lo, hi) that falls into the unit cell [i, i + 1).
double overlap(double lo, double hi, int i) { return std::max(0.0, std::min(hi, i + 1.0) - std::max(lo, double(i))); }

}  // namespace

int main(int argc, char** argv) {
  int x0 = 0, y0 = 0, w = 0, h = 0;
  if (argc < 5 || std::sscanf(argv[2], "%d,%d,%d,%d", &x0, &y0, &w, &h) != 4 || w <= 0 || h <= 0) {
    std::fprintf(stderr, "usage: makeicon SNAPSHOT.png X,Y,W,H OUT_DIR SIZE...\n");
    return 2;
  }
  png_image in{};
  in.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&in, argv[1])) {
    std::fprintf(stderr, "makeicon: cannot read %s: %s\n", argv[1], in.message);
    return 1;
  }
  in.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(in));
  if (!png_image_finish_read(&in, nullptr, pixels.data(), 0, nullptr)) {
    std::fprintf(stderr, "makeicon: cannot read %s: %s\n", argv[1], in.message);
    return 1;
  }
  const int width = static_cast<int>(in.width), height = static_cast<int>(in.height);
  if (x0 < 0 || y0 < 0 || x0 + w > width || y0 + h > height) {
    std::fprintf(stderr, "makeicon: the rectangle is outside the %dx%d picture\n", width, height);
    return 1;
  }
  auto at = [&](int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; };
  // The commonest colour along the cut's edge is the background.
  auto rgbAt = [&](int x, int y) {
    const uint8_t* p = at(x0 + x, y0 + y);
    return static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
  };
  std::map<uint32_t, int> edge;
  for (int x = 0; x < w; ++x) ++edge[rgbAt(x, 0)], ++edge[rgbAt(x, h - 1)];
  for (int y = 0; y < h; ++y) ++edge[rgbAt(0, y)], ++edge[rgbAt(w - 1, y)];
  const uint32_t background =
      std::max_element(edge.begin(), edge.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  // On the monitor the cut is w wide and h * 1.37 tall; it is centred in a square.
  const double shownH = h * (640.0 / 350.0) / (4.0 / 3.0);
  const double side = std::max<double>(w, shownH);
  for (int i = 4; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size <= 0 || size > 1024) {
      std::fprintf(stderr, "makeicon: bad size %s\n", argv[i]);
      return 2;
    }
    std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
    const double unit = side / size;  // source pixels across per output pixel
    for (int oy = 0; oy < size; ++oy) {
      // Output row oy in the cut's rows.
      const double top = ((oy * unit) - (side - shownH) / 2) * h / shownH;
      const double bottom = top + unit * h / shownH;
      for (int ox = 0; ox < size; ++ox) {
        const double left = ox * unit - (side - w) / 2, right = left + unit;
        Rgba sum;
        for (int y = std::max(0, int(std::floor(top))); y < std::min(h, int(std::ceil(bottom))); ++y) {
          const double fy = overlap(top, bottom, y);
          for (int x = std::max(0, int(std::floor(left))); x < std::min(w, int(std::ceil(right))); ++x) {
            const double f = fy * overlap(left, right, x);
            const uint8_t* p = at(x0 + x, y0 + y);
            if (rgbAt(x, y) != background) {
              sum.r += f * p[0];
              sum.g += f * p[1];
              sum.b += f * p[2];
              sum.a += f;
            }
          }
        }
        // The cell's area in source pixels: unit across by unit * h / shownH down.
        const double area = unit * unit * h / shownH;
        uint8_t* o = &out[(static_cast<size_t>(oy) * size + ox) * 4];
        if (sum.a > 0) {
          o[0] = static_cast<uint8_t>(std::lround(sum.r / sum.a));
          o[1] = static_cast<uint8_t>(std::lround(sum.g / sum.a));
          o[2] = static_cast<uint8_t>(std::lround(sum.b / sum.a));
        }
        o[3] = static_cast<uint8_t>(std::lround(std::min(1.0, sum.a / area) * 255));
      }
    }
    const fs::path dir = fs::path(argv[3]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::error_code ec;
    fs::create_directories(dir, ec);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    const std::string path = (dir / "veltdemo.png").string();
    if (!png_image_write_to_file(&image, path.c_str(), 0, out.data(), 0, nullptr)) {
      std::fprintf(stderr, "makeicon: cannot write %s: %s\n", path.c_str(), image.message);
      return 1;
    }
  }
  return 0;
}
