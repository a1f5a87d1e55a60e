// Figures as tables: each stroke one drawing call of the graphics library, in
// pixels from the figure's top-left corner.
#pragma once

#include <cstdint>
#include <span>

namespace velt::diagram {

struct Stroke {
  enum Shape : uint8_t {
    Line,     // x1, y1, x2, y2
    Rect,     // x1, y1, x2, y2
    Pixel,    // x, y (in the current colour)
    Arc,      // centre x, y, from and to angle, radius
    Ellipse,  // centre x, y, from and to angle, x and y radius
    Circle,   // centre x, y, radius
  };
  Shape shape;
  int16_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
};

// Draws the strokes in order, at (x, y), in the current colour and line style.
void drawStrokes(int x, int y, std::span<const Stroke> strokes);

}  // namespace velt::diagram
