// How the 640 x 350 picture fills the window, and the enlargement itself, done
// on the CPU for only the part of the picture that changed.
//
// EGA pixels are 1.37 times as tall as they are wide on the monitor of the time,
// so the picture is shown 4:3.  Three ways to get there:
//   sharp:  every EGA pixel enlarged by a whole number (to four times the size
//           of the output or more), then a linear stretch down to the 4:3 box: an
//           output pixel is a blend only right at the edge of two EGA pixels, at
//           most one at each edge, and every other one is exactly one of the 16
//           colours;
//   pixel:  whole factors across and down only, as near 4:3 as they allow, centred;
//   smooth: a whole-number enlargement (rounded across, rounded up down), then
//           a linear stretch to the 4:3 box.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace host {

enum class Scaling { Sharp, Pixel, Smooth };

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};

// Where the picture goes in a window of `width` x `height` output pixels.
PixelRect pictureBox(Scaling scaling, int width, int height);

class WindowScaler {
 public:
  // One output pixel along an axis: source pixels `a` and `b` mixed with `b`
  // weighing `weight` of 256 (0: exactly `a`).
  struct Tap {
    uint16_t a, b;
    uint16_t weight;
  };

  // Sets the output to `width` x `height` pixels of the 640 x 350 picture.
  void configure(Scaling scaling, int width, int height);
  int width() const { return static_cast<int>(across_.size()); }
  int height() const { return static_cast<int>(down_.size()); }
  const std::vector<Tap>& across() const { return across_; }
  const std::vector<Tap>& down() const { return down_; }

  // The output pixels that depend on the source pixels in `changed`.
  PixelRect outputOf(const PixelRect& changed) const;

  // Writes the output pixels of `region` (0xFFRRGGBB) into `out`, a whole
  // width() x height() image with rows `pitch` pixels apart, from the 640 x 350
  // picture `source` (0xFFRRGGBB).
  void scale(const uint32_t* source, const PixelRect& region, uint32_t* out, int pitch);

 private:
  const uint32_t* sourceRow(int y, int x0, int x1);

  std::vector<Tap> across_, down_;
  // Source rows enlarged across, cached for the rows of one scale() call.
  std::array<std::vector<uint32_t>, 2> rows_;
  std::array<int, 2> rowOf_{-1, -1};
  int nextRow_ = 0;
  const uint32_t* source_ = nullptr;
};

// The smallest rectangle of the 640 x 350 colour numbers that differs between
// two pictures; empty when they are the same.
PixelRect changedRect(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after);

}  // namespace host
