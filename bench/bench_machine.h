// A powered machine in virtual time with the graphics library started in
// 640 x 350, as the program has it once its start-up is done.
#pragma once

#include "pacing/pacing.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "screen/graphics_settings.h"

namespace bench {

inline void startGraphics() {
  namespace graph = platform::graph;
  platform::powerOn();
  graph::registerDriver(graph::kEga);
  graph::registerFont(graph::SmallFont);
  graph::registerFont(graph::TriplexFont);
  velt::screen::initGraphicsSettingsStack();
  graph::initGraph(graph::kEga, graph::kEgaHi, "");
  velt::pacing::soundOn = true;
  velt::pacing::speedFactor = 1.0;
}

}  // namespace bench
