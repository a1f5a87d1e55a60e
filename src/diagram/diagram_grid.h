// The diagram window (7 x 6 cells onto the grid of DiagramView), the map panel
// at the left in its two forms, the cursor frame with its position readout, and
// the status strip along the bottom of the screen.
#pragma once

#include <cstdint>
#include <string_view>

namespace velt::diagram {

constexpr int kWindowColumns = 7;
constexpr int kWindowRows = 6;

// Frames and symbols of all 42 window cells.
void redrawDiagramWindow();
// Whether window cell (column, row) shows a non-black pixel at any of its four
// probe points: just inside the top and bottom edges on the flow line, just
// inside the left edge and at x + 49 on the side line.
bool cellShowsSomething(int16_t column, int16_t row);
// With cursorFrameOn, draws (or, a second time at the same place, erases) the
// cursor frame in exclusive-or and redraws the readout.
void toggleCursorFrame();
// The cursor's grid position as row·column, right-aligned above the status strip.
void drawCoordinateReadout();
// The map of the grid: the whole grid one pixel a cell, or, zoomed, 20 x 45 cells
// around the window in miniature glyphs.
void drawMapPanel();
// Clears the left panel and draws the map, unless mapRefreshOff.
void refreshMapPanel();
// Fills the left panel (x 0..148, the full height) with black.
void clearLeftPanel();
// Shows up to four lines, separated by the character with code 1, in the status
// strip; the text that the strip shows already is not drawn again.
void showStatusText(std::string_view text);

}  // namespace velt::diagram
