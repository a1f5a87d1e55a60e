// A fresh stand-in PC in EGA graphics with a new diagram view, for the tests of
// the diagram window, its symbols and the main screen.
#pragma once

#include <cstdint>
#include <vector>

#include "diagram/diagram_view.h"
#include "driver/program_reset.h"
#include "platform/dos.h"
#include "platform/ega.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "screen/graphics_settings.h"

namespace velt::diagram {

namespace diagram_test {

namespace graph = platform::graph;
namespace ega = platform::ega;

inline void powerOnGraphics() {
  platform::dos::Config config;
  config.seed = 1;
  platform::powerOn(config);
  velt::resetProgram();
  screen::initGraphicsSettingsStack();
  graph::registerDriver(graph::kEga);
  graph::initGraph(graph::kEga, graph::kEgaHi, "");
  fitDiagramViewToScreen();
}

inline int px(int x, int y) { return ega::pixel(0, x, y); }

inline void paintRect(int x1, int y1, int x2, int y2, int colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) ega::setPixel(0, x, y, static_cast<uint8_t>(colour));
}

// Every pixel of page 0.
inline std::vector<uint8_t> screenPixels() {
  std::vector<uint8_t> s;
  s.reserve(ega::kWidth * ega::kHeight);
  for (int y = 0; y < ega::kHeight; ++y)
    for (int x = 0; x < ega::kWidth; ++x) s.push_back(ega::pixel(0, x, y));
  return s;
}

// How many pixels of colour `colour` (any non-black colour for -1) the
// rectangle holds.
inline int countPixels(int x1, int y1, int x2, int y2, int colour = -1) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      const int p = px(x, y);
      if (colour < 0 ? p != 0 : p == colour) ++n;
    }
  return n;
}

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};

// The bounding box of the pixels of one colour within a rectangle.
inline Box boundsOf(int colour, int x1, int y1, int x2, int y2) {
  Box b;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (px(x, y) == colour) {
        if (x < b.left) b.left = x;
        if (x > b.right) b.right = x;
        if (y < b.top) b.top = y;
        if (y > b.bottom) b.bottom = y;
      }
  return b;
}

}  // namespace diagram_test

}  // namespace velt::diagram
