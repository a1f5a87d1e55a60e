#include "host/window_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/screen_image.h"

namespace host {
namespace {

constexpr double kMonitorShape = 4.0 / 3.0;
// How many times larger than the output sharp scaling's whole-number
// enlargement is, at least.
constexpr int kSharpOversize = 4;

// Source pixel `a` and `b` with `b` weighing `weight` of 256, per channel.
inline uint32_t blend(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t redBlue = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight + 0x800080u) >> 8) & 0xFF00FFu;
  const uint32_t green = (((a & 0x00FF00u) * keep + (b & 0x00FF00u) * weight + 0x008000u) >> 8) & 0x00FF00u;
  return 0xFF000000u | redBlue | green;
}

using Tap = WindowScaler::Tap;

// A linear stretch, sampled at the output pixels' centres, of the source
// enlarged `factor` times by repetition.
std::vector<Tap> linearTaps(int source, int out, int factor) {
  std::vector<Tap> taps(out);
  const int enlarged = source * factor;
  for (int i = 0; i < out; ++i) {
    const double s = std::clamp((i + 0.5) * enlarged / out - 0.5, 0.0, enlarged - 1.0);
    const int t0 = static_cast<int>(s), t1 = std::min(t0 + 1, enlarged - 1);
    const auto a = static_cast<uint16_t>(t0 / factor), b = static_cast<uint16_t>(t1 / factor);
    const int weight = static_cast<int>(std::lround((s - t0) * 256));
    if (a == b || weight == 0) {
      taps[i] = {a, a, 0};
    } else if (weight >= 256) {
      taps[i] = {b, b, 0};
    } else {
      taps[i] = {a, b, static_cast<uint16_t>(weight)};
    }
  }
  return taps;
}

std::vector<Tap> tapsFor(Scaling scaling, int source, int out, bool acrossAxis) {
  if (scaling == Scaling::Pixel && out % source == 0) {
    std::vector<Tap> taps(out);
    const int factor = out / source;
    for (int i = 0; i < out; ++i) taps[i] = {static_cast<uint16_t>(i / factor), static_cast<uint16_t>(i / factor), 0};
    return taps;
  }
  if (scaling == Scaling::Smooth) {
    const int factor =
        acrossAxis ? std::clamp((out + source / 2) / source, 1, 8) : std::clamp((out + source - 1) / source, 1, 8);
    return linearTaps(source, out, factor);
  }
  // Sharp (and whole factors that do not fit): where the output enlarges, a
  // whole-number enlargement four times the size of the output, then a linear
  // stretch down to it.  An output pixel is a blend only where its centre falls
  // within a quarter of its own size of the edge of two EGA pixels, so there is
  // at most one at each edge, and an EGA pixel's size on the screen is off by at
  // most a quarter of an output pixel.  Where the output shrinks, a plain linear
  // stretch.
  if (out < source) return linearTaps(source, out, 1);
  return linearTaps(source, out, kSharpOversize * ((out + source - 1) / source));
}

PixelRect centred(int width, int height, int w, int h) { return {(width - w) / 2, (height - h) / 2, w, h}; }

// The range of outputs whose taps read a source in [from, to).
std::pair<int, int> outputRange(const std::vector<Tap>& taps, int from, int to) {
  int first = -1, last = -1;
  for (int i = 0; i < static_cast<int>(taps.size()); ++i) {
    const Tap& t = taps[i];
    const bool reads = (t.a >= from && t.a < to) || (t.weight && t.b >= from && t.b < to);
    if (reads) {
      if (first < 0) first = i;
      last = i;
    } else if (first >= 0 && t.a >= to) {
      break;  // taps only move forwards
    }
  }
  return first < 0 ? std::pair{0, 0} : std::pair{first, last + 1};
}

}  // namespace

PixelRect pictureBox(Scaling scaling, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (scaling == Scaling::Pixel && width >= kScreenWidth && height >= kScreenHeight) {
    // The pair of whole factors whose shape is nearest 4:3, the larger of equals.
    int bestX = 1, bestY = 1;
    double bestOff = 1e9;
    for (int fx = 1; fx <= width / kScreenWidth; ++fx) {
      for (int fy = 1; fy <= height / kScreenHeight; ++fy) {
        const double shape = static_cast<double>(kScreenWidth * fx) / (kScreenHeight * fy);
        const double off = std::abs(std::log(shape / kMonitorShape));
        if (off < bestOff - 1e-9 || (off < bestOff + 1e-9 && fx * fy > bestX * bestY)) {
          bestOff = off;
          bestX = fx;
          bestY = fy;
        }
      }
    }
    return centred(width, height, kScreenWidth * bestX, kScreenHeight * bestY);
  }
  int w = width, h = width * 3 / 4;
  if (h > height) {
    h = height;
    w = std::min(width, height * 4 / 3);
  }
  return centred(width, height, std::max(w, 1), std::max(h, 1));
}

void WindowScaler::configure(Scaling scaling, int width, int height) {
  across_ = tapsFor(scaling, kScreenWidth, std::max(width, 1), true);
  down_ = tapsFor(scaling, kScreenHeight, std::max(height, 1), false);
  for (auto& row : rows_) row.assign(across_.size(), 0);
  rowOf_ = {-1, -1};
}

PixelRect WindowScaler::outputOf(const PixelRect& changed) const {
  if (changed.empty()) return {};
  const auto [x0, x1] = outputRange(across_, changed.x, changed.x + changed.w);
  const auto [y0, y1] = outputRange(down_, changed.y, changed.y + changed.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

const uint32_t* WindowScaler::sourceRow(int y, int x0, int x1) {
  for (int k = 0; k < 2; ++k) {
    if (rowOf_[k] == y) {
      nextRow_ = 1 - k;
      return rows_[k].data();
    }
  }
  const int k = nextRow_;
  nextRow_ = 1 - k;
  rowOf_[k] = y;
  uint32_t* row = rows_[k].data();
  const uint32_t* in = source_ + static_cast<size_t>(y) * kScreenWidth;
  for (int x = x0; x < x1; ++x) {
    const Tap& t = across_[x];
    const uint32_t a = in[t.a];
    if (t.weight == 0) {
      row[x] = a;
    } else {
      const uint32_t b = in[t.b];
      row[x] = a == b ? a : blend(a, b, t.weight);
    }
  }
  return row;
}

void WindowScaler::scale(const uint32_t* source, const PixelRect& region, uint32_t* out, int pitch) {
  const int x0 = std::max(region.x, 0), x1 = std::min(region.x + region.w, width());
  const int y0 = std::max(region.y, 0), y1 = std::min(region.y + region.h, height());
  if (x0 >= x1 || y0 >= y1) return;
  source_ = source;
  rowOf_ = {-1, -1};  // the rows cached hold only the columns of one call
  const size_t bytes = static_cast<size_t>(x1 - x0) * sizeof(uint32_t);
  for (int y = y0; y < y1; ++y) {
    const Tap& t = down_[y];
    uint32_t* to = out + static_cast<size_t>(y) * pitch;
    const uint32_t* a = sourceRow(t.a, x0, x1);
    if (t.weight == 0) {
      std::memcpy(to + x0, a + x0, bytes);
      continue;
    }
    const uint32_t* b = sourceRow(t.b, x0, x1);
    for (int x = x0; x < x1; ++x) to[x] = a[x] == b[x] ? a[x] : blend(a[x], b[x], t.weight);
  }
}

PixelRect changedRect(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
  if (before.size() != after.size()) return {0, 0, kScreenWidth, kScreenHeight};
  auto row = [&](const std::vector<uint8_t>& v, int y) { return v.data() + static_cast<size_t>(y) * kScreenWidth; };
  int top = 0;
  while (top < kScreenHeight && std::memcmp(row(before, top), row(after, top), kScreenWidth) == 0) ++top;
  if (top == kScreenHeight) return {};
  int bottom = kScreenHeight;
  while (std::memcmp(row(before, bottom - 1), row(after, bottom - 1), kScreenWidth) == 0) --bottom;
  int left = kScreenWidth, right = 0;
  for (int y = top; y < bottom; ++y) {
    const uint8_t *p = row(before, y), *q = row(after, y);
    int l = 0;
    while (l < left && p[l] == q[l]) ++l;
    left = std::min(left, l);
    int r = kScreenWidth;
    while (r > right && p[r - 1] == q[r - 1]) --r;
    right = std::max(right, r);
  }
  return {left, top, right - left, bottom - top};
}

}  // namespace host
