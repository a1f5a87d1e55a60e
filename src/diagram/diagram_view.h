// The diagram view: the grid of cell codes behind the diagram window, the
// window's origin and cursor, the map panel's form, the program name and the
// status strip's last text.
#pragma once

#include <cstdint>

#include "containers/lists.h"

namespace velt::diagram {

using CellKind = uint8_t;  // 0..48; 0 is an empty cell

constexpr int kGridSize = 102;  // columns and rows 0..101; 1..100 hold the diagram

struct DiagramView {
  CellKind grid[kGridSize * kGridSize] = {};  // column x 102 + row
  int16_t originColumn = 1, originRow = 1;
  int16_t screenRight = 639, screenBottom = 349;
  int16_t cursorColumn = 1, cursorRow = 1;
  bool cursorFrameOn = false;
  bool mapRefreshOff = true;
  bool mapZoomed = true;
  Str programName = "noname";
  static constexpr uint8_t cursorColour = 14;
  Str lastStatusText;

  CellKind& cell(int column, int row) { return grid[column * kGridSize + row]; }
  CellKind cell(int column, int row) const { return grid[column * kGridSize + row]; }
};

extern DiagramView diagramView;
// The view as a fresh run has it, before the tour's initial settings.
void resetDiagramView();

// The view's limits become the started graphics mode's last column and row.
void fitDiagramViewToScreen();

}  // namespace velt::diagram
