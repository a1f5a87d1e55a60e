// The screen enlarged for a video: each EGA pixel blown up by whole numbers
// (as large as fits), and only the last step, to the exact size, by area:
// an output pixel that straddles two source pixels mixes them by how much of
// each it covers, so no boundary is ever blurred over more than one output
// pixel.  640 x 350 becomes 1440 x 1080 by 2 x 3 and then 1280 -> 1440,
// 1050 -> 1080.
#pragma once

#include <cstdint>
#include <vector>

#include "host/screen_image.h"
#include "host/screen_sampler.h"

namespace host {

class SharpScaler {
 public:
  SharpScaler(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // Draws the part of the output that `changed` of the screen reaches into
  // `bgr` (packed 8-bit blue, green, red, `stride` bytes a row: the order the
  // colour converter takes fastest).
  // Returns the output rows drawn (empty when `changed` is).
  PixelBounds scale(const ScreenImage& image, const PixelBounds& changed, uint8_t* bgr, int stride) const;

 private:
  // The source pixels an output column or row covers, with their shares in
  // 1/256: one tap inside a pixel, two across a boundary.
  struct Taps {
    int first = 0;  // source index of the first tap
    int count = 0;
    int weight[3] = {};
  };
  static std::vector<Taps> tapsFor(int source, int output);
  // The output indices whose taps reach source indices first..last.
  static void reach(const std::vector<Taps>& taps, int first, int last, int& from, int& to);

  int width_, height_;
  std::vector<Taps> columns_, rows_;
};

}  // namespace host
