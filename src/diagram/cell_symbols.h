// The symbols of the diagram cells: the full-size drawing of one cell of the
// diagram window (70 x 50 pixels) and the 7 x 5 miniature of the zoomed map.
#pragma once

#include <cstdint>

#include "diagram/diagram_view.h"

namespace velt::diagram {

// Cell codes.  27..37 are the "on" switches 0..10, 38..48 the "off" switches.
enum CellCode : CellKind {
  kEmptyCell = 0,
  kBeginCell = 1,
  kEndCell = 2,
  kActionCell = 3,
  kBranchCell = 4,
  kHorizontalLine = 5,
  kVerticalLine = 6,
  kCornerLeftTop = 7,
  kCornerTopRight = 8,
  kCornerRightBottom = 9,
  kCornerLeftBottom = 10,
  kCrossing = 11,
  kJoinFromLeft = 12,
  kJoinFromRight = 13,
  kConnectorLeft = 14,
  kConnectorRight = 15,
  kConnectorTop = 16,
  kConnectorBottom = 17,
  kManualInput = 19,
  kDisk = 20,
  kDocument = 21,
  kDisplay = 22,
  kDebugOn = 24,
  kDebugOff = 25,
  kSubprogram = 26,
  kSwitchOnFirst = 27,
  kSwitchOnLast = 37,
  kSwitchOffFirst = 38,
  kSwitchOffLast = 48,
};
constexpr CellKind kLastCellKind = 48;

// A window cell is 70 x 50 pixels; the window's cells 1..7 x 1..6 lie at
// x 149..639, y 0..300.
constexpr int kCellWidth = 70;
constexpr int kCellHeight = 50;
constexpr int cellLeft(int column) { return column * kCellWidth + 79; }
constexpr int cellTop(int row) { return row * kCellHeight - kCellHeight; }

// A map glyph is 7 x 5 pixels; the zoomed map holds 20 x 45 of them.
constexpr int kGlyphWidth = 7;
constexpr int kGlyphHeight = 5;
constexpr int glyphLeft(int column) { return (column - 1) * kGlyphWidth + 1; }
constexpr int glyphTop(int row) { return (row - 1) * kGlyphHeight + 1; }

// Draws window cell (column 1..7, row 1..6): its frame, a clean interior where
// the cell already shows something, and the symbol of `kind`.  Keeps the
// graphics settings and the pointer's visibility.
void drawCellSymbol(int16_t column, int16_t row, CellKind kind);

// Draws the miniature of `kind` in map cell (column 1..20, row 1..45) in light
// grey.  The caller takes the pointer off first.
void drawMapGlyph(int16_t column, int16_t row, CellKind kind);

}  // namespace velt::diagram
