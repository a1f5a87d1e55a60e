// The mock of the environment's main screen: the palette panel at the left
// (3 x 12 slots: symbol icons in rows 1..7, command buttons in rows 8..12), the
// diagram window and the status strip.  The panel is a picture: nothing reads
// clicks on it; the tour frames a slot while the pointer rests on it.
#pragma once

#include <cstdint>

#include "diagram/diagram_view.h"

namespace velt::scenes {

struct PalettePanel {
  static constexpr int columns = 3;
  static constexpr int rows = 12;
  static constexpr int slotWidth = 43;
  static constexpr int slotHeight = 27;
  static constexpr uint8_t captionColour = 15;
  static constexpr uint8_t keyColour = 14;

  // The slot's frame rectangle; neighbouring slots share their frame lines.
  static constexpr int slotLeft(int column) { return (column - 1) * slotWidth + 10; }
  static constexpr int slotTop(int row) { return (row - 1) * slotHeight + 12; }
  static constexpr int slotRight(int column) { return column * slotWidth + 10; }
  static constexpr int slotBottom(int row) { return row * slotHeight + 12; }
  // Icons and buttons are drawn from here: 3 pixels right of the left frame
  // line, on the top one.
  static constexpr int iconX(int column) { return slotLeft(column) + 3; }
  static constexpr int iconY(int row) { return slotTop(row); }
};

// Background, the 36 slot frames and every slot's content.
void drawPalettePanel();
// The content of one slot (nothing for an empty one).
void drawPaletteSlot(uint8_t column, uint8_t row);
// The icon of a cell kind, in the current colour.
void drawSymbolIcon(uint8_t column, uint8_t row, diagram::CellKind kind);
// Command button 1..13 with its key label.
void drawCommandButton(uint8_t column, uint8_t row, uint8_t button);
// The branch diamond that icons 4 and 27 share, in the current colour.
void drawDiamondIcon(uint8_t column, uint8_t row);
// Marks a slot as picked (yellow double frame), unless the diagram window's
// cursor frame is on.
void framePaletteSlot(uint8_t column, uint8_t row);
// Gives a framed slot its normal look back.
void unframePaletteSlot(uint8_t column, uint8_t row);
// The whole main screen from the current state: diagram window, cursor frame
// and readout, palette; the next status text is drawn whatever it is.
void rebuildMainScreen();

}  // namespace velt::scenes
