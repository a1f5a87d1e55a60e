/*
 * Draws the palette panel, its slots and the rebuilt main screen, then reads pixels back and
 * compares them with fixed positions, colour counts or a saved copy of the screen. Each test
 * starts from graphics set up afresh by the fixture and places its probes with the slot and icon
 * functions of PalettePanel or with plain coordinates. diagramView is state shared with the
 * drawing code, so a test that depends on its zoom, cursor or refresh fields sets them before the
 * call it checks. Several tests also check that drawing leaves the caller's colour alone and the
 * settings depth at 0.
 */
#include "scenes/main_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/cell_symbols.h"
#include "diagram/diagram_grid.h"
#include "diagram/diagram_test_machine.h"
#include "platform/graph.h"
#include "screen/graphics_settings.h"

namespace velt::scenes {

using namespace diagram::diagram_test;

namespace {

using P = PalettePanel;

class MainScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { powerOnGraphics(); }
};

// The slot's pixels inside its frame line.
int insideSlot(int column, int row, int colour = -1) {
  // Each edge moves in by one to leave the frame line out: slot (1, 1), framed at 10..53 x 12..39,
  // is counted over 11..52 x 13..38. The tests use the default -1 for drawn pixels of whatever
  // colour.
  return countPixels(P::slotLeft(column) + 1, P::slotTop(row) + 1, P::slotRight(column) - 1, P::slotBottom(row) - 1,
                     colour);
}

TEST_F(MainScreenTest, PanelCoversTheLeftPanelWithBorderFillAndFrames) {
  // The zoomed map goes down first so that leftovers can be seen: colours 0, 2, 7 and 8 must be
  // absent from the whole panel afterwards. Colour 4 is set to show that the panel gives the
  // caller's colour back.
  diagram::diagramView.mapZoomed = true;
  diagram::drawMapPanel();  // what the panel is drawn over
  graph::setColour(4);
  drawPalettePanel();
  EXPECT_EQ(graph::getColour(), 4);
  EXPECT_EQ(screen::graphicsSettingsDepth(), 0);

  // Nothing of the map is left, nothing right of the panel is touched.
  for (int colour : {0, 2, 7, 8}) EXPECT_EQ(countPixels(0, 0, 148, 349, colour), 0) << colour;
  EXPECT_EQ(countPixels(149, 0, 639, 349), 0);
  EXPECT_EQ(px(0, 0), 3);
  EXPECT_EQ(px(148, 349), 3);
  EXPECT_EQ(px(4, 200), 3);
  EXPECT_EQ(px(5, 200), 1);
  EXPECT_EQ(px(144, 344), 1);
  // Slot frames in light cyan, shared between neighbours; the grid spans 10..139 x 12..336.
  EXPECT_EQ(px(10, 12), 11);
  // Three columns over 10..139 give a pitch of 43, twelve rows over 12..336 a pitch of 27. With
  // one shared line at each boundary that leaves 42 x 26 pixels inside a slot, the count expected
  // of the blank ones.
  EXPECT_EQ(px(139, 336), 11);
  EXPECT_EQ(px(53, 30), 11);
  EXPECT_EQ(px(30, 39), 11);
  EXPECT_EQ(px(140, 200), 1);
  EXPECT_EQ(px(100, 337), 1);
  // Slots (2, 8) and (3, 8) show only their frames.
  EXPECT_EQ(insideSlot(2, 8, 1), 42 * 26);
  EXPECT_EQ(insideSlot(3, 8, 1), 42 * 26);
}

// Each slot is drawn alone on a cleared screen, without the panel, so a total larger than the
// count inside means that something landed on the frame line or beyond it.
TEST_F(MainScreenTest, EverySlotDrawsWithinItsFrame) {
  for (uint8_t column = 1; column <= P::columns; ++column) {
    for (uint8_t row = 1; row <= P::rows; ++row) {
      SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
      graph::clearDevice();
      graph::setColour(11);
      drawPaletteSlot(column, row);
      const int drawn = countPixels(0, 0, 639, 349);
      EXPECT_EQ(insideSlot(column, row), drawn);
      if (row == 8 && column > 1)
        EXPECT_EQ(drawn, 0);
      else
        EXPECT_GT(drawn, 0);
    }
  }
}

// Colour 13 is neither the caption's nor the key's, so equal counts of drawn pixels and of 13 show
// that the action icon takes its colour from the caller alone. The steps use different slots and
// need no clearing between them.
TEST_F(MainScreenTest, IconsDrawInTheCurrentColourCaptionsAndKeysInTheirOwn) {
  // Action (slot (3, 1)): its box in the caller's colour.
  graph::setColour(13);
  drawSymbolIcon(3, 1, diagram::kActionCell);
  EXPECT_EQ(px(P::iconX(3) + 7, P::iconY(1) + 12), 13);
  EXPECT_EQ(insideSlot(3, 1), insideSlot(3, 1, 13));

  // Debug on: the box in the caller's colour, the captions white.
  graph::setColour(13);
  drawSymbolIcon(1, 4, diagram::kDebugOn);
  EXPECT_EQ(px(P::iconX(1) + 3, P::iconY(4) + 15), 13);
  EXPECT_GT(insideSlot(1, 4, P::captionColour), 0);

  // A button: white caption, yellow key label.
  drawCommandButton(1, 11, 4);
  EXPECT_GT(countPixels(P::iconX(1), P::iconY(11) + 8, P::iconX(1) + 37, P::iconY(11) + 15, P::captionColour), 0);
  EXPECT_GT(countPixels(P::iconX(1) + 26, P::iconY(11) + 16, P::iconX(1) + 40, P::iconY(11) + 26, P::keyColour), 0);

  // Buttons 10 and 11 have no key label: their yellow is the arrows on the
  // middle column only.
  drawCommandButton(1, 9, 10);
  const Box arrows = boundsOf(P::keyColour, P::slotLeft(1), P::slotTop(9), P::slotRight(1), P::slotBottom(9));
  EXPECT_EQ(arrows.left, P::iconX(1) + 16);
  EXPECT_EQ(arrows.right, P::iconX(1) + 20);
  EXPECT_EQ(graph::getColour(), 13);
  EXPECT_EQ(screen::graphicsSettingsDepth(), 0);
}

TEST_F(MainScreenTest, SwitchOffIconServesEveryOffKindIconlessKindsDrawNothing) {
  graph::setColour(11);
  drawSymbolIcon(2, 5, 38);
  const std::vector<uint8_t> off = screenPixels();
  for (diagram::CellKind kind : {diagram::CellKind{39}, diagram::CellKind{48}}) {
    // Without clearing, the picture of kind 38 would stay and hide a kind that draws nothing.
    graph::clearDevice();
    drawSymbolIcon(2, 5, kind);
    EXPECT_TRUE(screenPixels() == off) << int(kind);
  }
  for (diagram::CellKind kind :
       {diagram::CellKind{0}, diagram::CellKind{12}, diagram::CellKind{23}, diagram::CellKind{30}}) {
    graph::clearDevice();
    drawSymbolIcon(2, 5, kind);
    EXPECT_EQ(countPixels(0, 0, 639, 349), 0) << int(kind);
  }
}

TEST_F(MainScreenTest, FramingASlotIsRefusedWhileTheCursorFrameIsOn) {
  drawPalettePanel();
  const std::vector<uint8_t> before = screenPixels();
  diagram::diagramView.cursorFrameOn = true;
  framePaletteSlot(2, 5);
  EXPECT_TRUE(screenPixels() == before);
}

TEST_F(MainScreenTest, UnframingGivesTheSlotItsNormalLookBack) {
  drawPalettePanel();
  const std::vector<uint8_t> before = screenPixels();
  diagram::diagramView.cursorFrameOn = false;
  graph::setColour(4);
  for (auto [column, row] : {std::pair{2, 5}, std::pair{1, 1}, std::pair{3, 12}, std::pair{3, 8}}) {
    SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
    const int x1 = P::slotLeft(column), y1 = P::slotTop(row);
    const int x2 = P::slotRight(column), y2 = P::slotBottom(row);
    framePaletteSlot(column, row);
    // The highlight is two pixels thick: d = 0 is the line shared with the neighbours, d = 1 the
    // first pixel inside. Unframing must put a different colour back on each, 11 and 1.
    for (int d : {0, 1}) {
      EXPECT_EQ(px(x1 + d, y1 + 13), 14);
      EXPECT_EQ(px(x2 - d, y1 + 13), 14);
      EXPECT_EQ(px(x1 + 20, y1 + d), 14);
      EXPECT_EQ(px(x1 + 20, y2 - d), 14);
    }
    unframePaletteSlot(column, row);
    EXPECT_EQ(px(x1, y1 + 13), 11);
    EXPECT_EQ(px(x1 + 1, y1 + 13), 1);
    EXPECT_TRUE(screenPixels() == before);
  }
  EXPECT_EQ(graph::getColour(), 4);
  EXPECT_EQ(screen::graphicsSettingsDepth(), 0);
}

TEST_F(MainScreenTest, RebuildPutsTheWholeScreenTogether) {
  // The starting values differ from the expected results: red everywhere, both flags false, a
  // status text remembered. Passing checks therefore show the work of rebuildMainScreen.
  paintRect(0, 0, 639, 349, 4);
  diagram::diagramView.cell(1, 1) = diagram::kBeginCell;
  diagram::diagramView.cursorColumn = 2;
  diagram::diagramView.cursorRow = 3;
  diagram::diagramView.cursorFrameOn = false;
  diagram::diagramView.mapRefreshOff = false;
  diagram::showStatusText("Ready");
  rebuildMainScreen();

  EXPECT_TRUE(diagram::diagramView.cursorFrameOn);
  EXPECT_TRUE(diagram::diagramView.mapRefreshOff);
  EXPECT_EQ(diagram::diagramView.lastStatusText, "");
  EXPECT_EQ(countPixels(0, 0, 639, 349, 4), 0);                            // the screen was cleared
  EXPECT_EQ(px(0, 0), 3);                                                  // palette
  EXPECT_EQ(px(diagram::cellLeft(1) + 35, diagram::cellTop(1) + 45), 15);  // Begin's exit line
  EXPECT_EQ(px(diagram::cellLeft(2) + 20, diagram::cellTop(3) + 1), diagram::DiagramView::cursorColour);
  EXPECT_GT(countPixels(560, 302, 639, 312, 11), 0);  // readout "3·2"
  EXPECT_EQ(countPixels(151, 320, 639, 349), 0);      // empty status strip

  // The same status text as before the rebuild is drawn again.
  diagram::showStatusText("Ready");
  EXPECT_GT(countPixels(151, 329, 639, 349, 10), 0);
  EXPECT_EQ(screen::graphicsSettingsDepth(), 0);
}

}  // namespace

}  // namespace velt::scenes
