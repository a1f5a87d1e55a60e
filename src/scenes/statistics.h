// The demonstrated environment's statistics panel for the sample program
// "ROOT": fixed figures of its diagram and generated files, the time of day and
// the free memory with its gauge, shown over the upper part of the screen for
// ten seconds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "containers/lists.h"

namespace velt::scenes {

// One text of the panel, placed by its top-left corner.
struct StatisticsText {
  int colour;
  int x, y;
  Str text;
};

// The panel's texts in drawing order, for the program name, the time of day and
// the free bytes given.
std::vector<StatisticsText> statisticsTexts(const Str& programName, const Str& timeOfDay, uint32_t freeBytes);
// "hh:mm:ss", 24-hour, with leading zeros.
Str formatTimeOfDay(int hour, int minute, int second);

// The gauge along y 140..146: cyan edges, a blue bar and, one pixel a
// kilobyte, the free memory as its yellow right end.
void drawMemoryGauge(uint32_t freeBytes);

// Sets the diagram view's programName to "ROOT" (it stays so), shows the panel,
// waits 10 seconds and restores the screen beneath.
void statisticsScene();

}  // namespace velt::scenes
