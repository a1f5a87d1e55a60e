/*
 * Enlarges the screen with weights worked out once per output column and row. The constructor
 * builds both tables with tapsFor(); scale() uses reach() to find the output pixels a change
 * touches and redraws just those, multiplying column and row weights.
 */
#include "host/sharp_scaler.h"

#include <algorithm>
#include <cstddef>

namespace host {

std::vector<SharpScaler::Taps> SharpScaler::tapsFor(int source, int output) {
  // The whole-number enlargement, then the box filter from `middle` pixels to
  // `output`: output pixel i covers [i * middle, (i + 1) * middle) in units of
  // 1/output of a middle pixel.
  const int k = std::max(1, output / source);
  // For 640 to 1440, k is 2 and middle is 1280.
  const int64_t middle = static_cast<int64_t>(k) * source;
  std::vector<Taps> taps(output);
  for (int i = 0; i < output; ++i) {
    // In that case output column 2 covers 2560 to 3840. Middle pixel 1 gives 320 of it to source
    // 0, middle pixel 2 gives 960 to source 1, so the weights are 64 and 192.
    const int64_t a = i * middle, b = (i + 1) * middle;
    Taps& t = taps[i];
    t.first = static_cast<int>(a / output / k);
    int64_t shares[3] = {};
    for (int64_t m = a / output; m * output < b; ++m) {
      const int64_t overlap = std::min(b, (m + 1) * output) - std::max(a, m * output);
      const int s = static_cast<int>(m / k) - t.first;
      if (s < 3) shares[s] += overlap;
      t.count = std::max(t.count, s + 1);
    }
    // Shares of 256 that add up to 256 exactly.
    int given = 0;
    for (int s = 0; s < t.count; ++s) {
      // The last tap takes the remainder, so rounding down never darkens the picture.
      t.weight[s] = s + 1 == t.count ? 256 - given : static_cast<int>(shares[s] * 256 / middle);
      given += t.weight[s];
    }
    // A share too small for 1/256 is dropped, which lets scale() copy the pixel directly.
    if (t.count == 2 && t.weight[1] == 0) t.count = 1;
    if (t.count == 2 && t.weight[0] == 0) t = Taps{t.first + 1, 1, {256}};
  }
  return taps;
}

void SharpScaler::reach(const std::vector<Taps>& taps, int first, int last, int& from, int& to) {
  // If nothing is reached, `from` stays above `to` and the caller's loops do not run.
  from = static_cast<int>(taps.size());
  to = -1;
  for (int i = 0; i < static_cast<int>(taps.size()); ++i) {
    const Taps& t = taps[i];
    if (t.first <= last && t.first + t.count - 1 >= first) {
      from = std::min(from, i);
      to = i;
    }
  }
}

SharpScaler::SharpScaler(int width, int height)
    : width_(width), height_(height), columns_(tapsFor(kScreenWidth, width)), rows_(tapsFor(kScreenHeight, height)) {}

PixelBounds SharpScaler::scale(const ScreenImage& image, const PixelBounds& changed, uint8_t* bgr, int stride) const {
  if (changed.empty()) return {};
  int x0, x1, y0, y1;
  // A reached pixel is recomputed from all its taps, so `image` must hold the whole screen, not
  // just the changed part.
  reach(columns_, changed.left, changed.right, x0, x1);
  reach(rows_, changed.top, changed.bottom, y0, y1);
  for (int y = y0; y <= y1; ++y) {
    const Taps& ty = rows_[y];
    // `bgr` points to the start of the whole output, not of the changed rectangle.
    uint8_t* out = bgr + static_cast<std::ptrdiff_t>(y) * stride + x0 * 3;
    for (int x = x0; x <= x1; ++x, out += 3) {
      const Taps& tx = columns_[x];
      if (tx.count == 1 && ty.count == 1) {
        const uint32_t c = image.rgb(tx.first, ty.first);
        out[0] = static_cast<uint8_t>(c);
        out[1] = static_cast<uint8_t>(c >> 8);
        out[2] = static_cast<uint8_t>(c >> 16);
        continue;
      }
      uint32_t r = 0, g = 0, b = 0;
      for (int j = 0; j < ty.count; ++j) {
        for (int i = 0; i < tx.count; ++i) {
          const uint32_t c =
              image.rgb(std::min(tx.first + i, kScreenWidth - 1), std::min(ty.first + j, kScreenHeight - 1));
          // The products for one pixel add up to 65536, so a sum is at most 255 * 65536 and fits
          // 32 bits.
          const uint32_t w = static_cast<uint32_t>(tx.weight[i] * ty.weight[j]);
          r += (c >> 16 & 0xFF) * w;
          g += (c >> 8 & 0xFF) * w;
          b += (c & 0xFF) * w;
        }
      }
      // Adding half of 65536 rounds to nearest.
      out[0] = static_cast<uint8_t>((b + 32768) >> 16);
      out[1] = static_cast<uint8_t>((g + 32768) >> 16);
      out[2] = static_cast<uint8_t>((r + 32768) >> 16);
    }
  }
  return {x0, y0, x1, y1};
}

}  // namespace host
