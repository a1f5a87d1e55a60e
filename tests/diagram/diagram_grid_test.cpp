/*
 * Draws parts of the diagram screen on a simulated EGA machine and checks the result pixel by
 * pixel: the window of cells, the cursor frame with its readout, the map panel and the status
 * strip. The fixture powers the machine on anew for each test and collects trace lines. A test
 * then sets fields of the shared diagramView, calls a drawing function and reads page 0 back. The
 * settings must be in place before the call, because the drawing takes its origin, cursor and
 * switches from diagramView.
 */
#include "diagram/diagram_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/cell_symbols.h"
#include "diagram/diagram_test_machine.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "platform/trace.h"
#include "screen/graphics_settings.h"

namespace velt::diagram {

using namespace diagram_test;

namespace {

class DiagramGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    powerOnGraphics();
    // Installed after power-on, so trace_ holds nothing from the start-up.
    platform::trace::setSink([this](const std::string& line) { trace_.push_back(line); });
  }
  // The sink captures this fixture, so it has to go before trace_ is destroyed.
  void TearDown() override { platform::trace::setSink(nullptr); }

  // Counts by searching the raw trace text for the event name. trace_ is not emptied during a
  // test, so the result is a running total.
  int statusEvents() const {
    int n = 0;
    for (const std::string& line : trace_)
      if (line.find("\"ev\":\"status\"") != std::string::npos) ++n;
    return n;
  }

  std::vector<std::string> trace_;
};

TEST_F(DiagramGridTest, ProbesLookAtFourPointsOnly) {
  constexpr int c = 4, r = 3;
  const int x = cellLeft(c), y = cellTop(r);
  struct Case {
    int dx, dy;
    bool seen;
  };
  for (const Case& k : {Case{35, 1, true}, Case{35, 49, true}, Case{49, 25, true}, Case{1, 25, true},
                        Case{69, 25, false}, Case{35, 25, false}, Case{10, 10, false}, Case{35, 0, false}}) {
    SCOPED_TRACE(std::to_string(k.dx) + "," + std::to_string(k.dy));
    // Each case lights a single pixel on a black screen, so a true answer can come only from that
    // point.
    graph::clearDevice();
    paintRect(x + k.dx, y + k.dy, x + k.dx, y + k.dy, 6);
    EXPECT_EQ(cellShowsSomething(c, r), k.seen);
  }
}

TEST_F(DiagramGridTest, RedrawClearsOnlyCellsThatShowSomething) {
  // Cell (2, 2): a mark away from the probes.  Cell (3, 2): a line through its
  // top midpoint.  Cell (5, 4): under the cursor frame.
  const int x2 = cellLeft(2), y2 = cellTop(2);
  const int x3 = cellLeft(3), y3 = cellTop(2);
  paintRect(x2 + 10, y2 + 10, x2 + 12, y2 + 12, 4);
  paintRect(x3 + 35, y3 + 1, x3 + 35, y3 + 20, 4);
  paintRect(x3 + 10, y3 + 10, x3 + 12, y3 + 12, 4);
  // With this switch off toggleCursorFrame draws nothing, and cell (5, 4) would stay black.
  diagramView.cursorFrameOn = true;
  diagramView.cursorColumn = 5;
  diagramView.cursorRow = 4;
  toggleCursorFrame();
  const int x5 = cellLeft(5), y5 = cellTop(4);
  // Makes sure the cursor frame really crosses a probe point. Without that the check of cell (5,
  // 4) after the redraw would prove nothing.
  ASSERT_EQ(px(x5 + 35, y5 + 1), DiagramView::cursorColour);

  redrawDiagramWindow();
  EXPECT_EQ(px(x2 + 11, y2 + 11), 4);
  // The 3 by 3 patch at offset 10 misses the probes, yet it goes too: one lit probe has the whole
  // interior cleared. The same patch in cell (2, 2) survives.
  EXPECT_EQ(countPixels(x3 + 1, y3 + 1, x3 + 69, y3 + 49), 0);
  EXPECT_EQ(countPixels(x5 + 1, y5 + 1, x5 + 69, y5 + 49), 0);
  // Every cell has its blue frame.
  for (int r = 1; r <= kWindowRows; ++r)
    for (int c = 1; c <= kWindowColumns; ++c) EXPECT_EQ(px(cellLeft(c) + 20, cellTop(r)), 1);
  EXPECT_EQ(screen::graphicsSettingsDepth(), 0);
}

TEST_F(DiagramGridTest, WindowShowsTheGridFromItsOrigin) {
  diagramView.originColumn = 40;
  diagramView.originRow = 60;
  // Window cell (c, r) shows grid cell (originColumn + c - 1, originRow + r - 1), so window cell
  // (7, 6) is column 40 + 7 - 1 = 46, row 60 + 6 - 1 = 65.
  diagramView.cell(40, 60) = kHorizontalLine;  // window cell (1, 1)
  diagramView.cell(46, 65) = kVerticalLine;    // window cell (7, 6)
  diagramView.cell(47, 65) = kCrossing;        // just right of the window
  diagramView.cell(39, 60) = kCrossing;        // just left of it
  redrawDiagramWindow();
  EXPECT_EQ(px(cellLeft(1) + 20, cellTop(1) + 25), 15);
  EXPECT_EQ(px(cellLeft(1) + 35, cellTop(1) + 10), 0);
  EXPECT_EQ(px(cellLeft(7) + 35, cellTop(6) + 10), 15);
  EXPECT_EQ(px(cellLeft(7) + 20, cellTop(6) + 25), 0);
  EXPECT_EQ(countPixels(0, 0, 148, 349), 0);
}

TEST_F(DiagramGridTest, ShortScreenGetsAFrameLineAtItsBottom) {
  // 280 lies inside row 6, which starts at 250, so the closing line cuts through that row.
  diagramView.screenBottom = 280;
  redrawDiagramWindow();
  EXPECT_EQ(px(cellLeft(3) + 20, 280), 1);
  EXPECT_EQ(px(cellLeft(3) + 20, 250), 1);  // row 6's top line
  EXPECT_EQ(px(cellLeft(3) + 20, 230), 0);
}

TEST_F(DiagramGridTest, CursorFrameToggledTwiceLeavesTheScreenAsItWas) {
  diagramView.originColumn = 10;
  diagramView.originRow = 20;
  diagramView.cursorColumn = 3;
  diagramView.cursorRow = 4;
  diagramView.cursorFrameOn = true;
  diagramView.cell(12, 23) = kActionCell;
  redrawDiagramWindow();
  // Toggling the frame draws the readout as well. It must already be on the screen, or the final
  // comparison would differ by its pixels.
  drawCoordinateReadout();
  const std::vector<uint8_t> before = screenPixels();

  toggleCursorFrame();
  // For column 3, row 4 this gives the corners (290, 151) and (358, 199).
  const int x1 = 3 * 70 + 80, y1 = 4 * 50 - 49, x2 = 3 * 70 + 148, y2 = 4 * 50 - 1;
  EXPECT_EQ(px(x1 + 10, y1), DiagramView::cursorColour);
  EXPECT_EQ(px(x2, y1 + 10), DiagramView::cursorColour);
  EXPECT_EQ(px(x1 + 10, y2), DiagramView::cursorColour);
  EXPECT_EQ(px(x1, y1 + 10), DiagramView::cursorColour);
  // Exclusive-or: where the frame crosses the white entry line it shows the mix.
  EXPECT_EQ(px(x1 + 34, y1), 15 ^ DiagramView::cursorColour);
  EXPECT_EQ(screen::graphicsSettingsDepth(), 0);

  toggleCursorFrame();
  // A second exclusive-or with the same colour restores each pixel, including those on the entry
  // line.
  EXPECT_TRUE(screenPixels() == before);
}

TEST_F(DiagramGridTest, ReadoutShowsRowDotColumnRightAligned) {
  diagramView.originColumn = 10;
  diagramView.originRow = 20;
  diagramView.cursorColumn = 3;
  diagramView.cursorRow = 4;
  diagramView.cursorFrameOn = true;
  // A coloured background makes the extent of the black bar visible to the comparison.
  paintRect(560, 300, 639, 314, 6);
  toggleCursorFrame();
  const std::vector<uint8_t> drawn = screenPixels();

  // Row 23, column 12, with the code page 866 middle dot between them.
  const std::string text = cp("23·12");
  // The literal is split because a hex escape takes in all hex digits that follow: unsplit, the 12
  // would become part of the escape.
  ASSERT_EQ(text, std::string("23\xFA"
                              "12"));
  graph::clearDevice();
  paintRect(560, 300, 639, 314, 6);
  graph::setFillStyle(graph::SolidFill, 0);
  graph::bar(639 - 56 - 5, 302, 639, 312);
  graph::setColour(11);
  graph::outTextXY(639 - graph::textWidth(text) - 5, 303, text);
  for (int y = 300; y <= 314; ++y)
    for (int x = 560; x <= 639; ++x) ASSERT_EQ(drawn[y * 640 + x], px(x, y)) << x << "," << y;

  // With the cursor frame off nothing is drawn, not even the readout.
  diagramView.cursorFrameOn = false;
  // Column 7 would change the readout to 23·16, so a readout drawn by mistake would show.
  diagramView.cursorColumn = 7;
  const std::vector<uint8_t> before = screenPixels();
  toggleCursorFrame();
  EXPECT_TRUE(screenPixels() == before);
}

TEST_F(DiagramGridTest, WholeMapShowsTheGridAndTheWindowsPlace) {
  diagramView.mapZoomed = false;
  diagramView.cell(50, 60) = kActionCell;
  diagramView.cell(100, 100) = kEndCell;
  drawMapPanel();
  // A cell's pixel lies one right of and one below its grid position. By the checkerboard tested
  // below this spot would be 8, so 7 shows the mark on top.
  EXPECT_EQ(px(51, 61), 7);
  EXPECT_EQ(px(101, 101), 7);
  EXPECT_EQ(px(0, 0), 1);
  EXPECT_EQ(px(102, 50), 1);
  // The checkerboard in dark grey.
  EXPECT_EQ(px(40, 40), 8);
  EXPECT_EQ(px(41, 40), 0);
  EXPECT_EQ(px(41, 41), 8);
  // Origin (1, 1): the window's rectangle from (1, 1) to (10, 9).
  for (int x = 1; x <= 10; ++x) {
    EXPECT_EQ(px(x, 1), 2);
    EXPECT_EQ(px(x, 9), 2);
  }
  for (int y = 1; y <= 9; ++y) {
    EXPECT_EQ(px(1, y), 2);
    EXPECT_EQ(px(10, y), 2);
  }
  EXPECT_NE(px(11, 5), 2);
  EXPECT_NE(px(5, 10), 2);
  // The two key hints below it.
  EXPECT_GT(countPixels(12, 110, 148, 117, 11), 0);
  EXPECT_GT(countPixels(12, 120, 148, 127, 11), 0);
  EXPECT_EQ(countPixels(149, 0, 639, 349), 0);
  EXPECT_EQ(screen::graphicsSettingsDepth(), 0);
}

// The third case starts 10 columns and 22 rows before the origin. The last two origins differ but
// share the start (90, 78), so there the rectangle moves over a fixed map. For origin (50, 40),
// left is 10 * 7 + 1 = 71 and top is 22 * 5 + 2 = 112.
TEST_F(DiagramGridTest, ZoomedMapChoosesItsFirstColumnAndRow) {
  struct Case {
    int16_t originColumn, originRow;
    int firstColumn, firstRow;
  };
  for (const Case& k :
       {Case{1, 1, 1, 1}, Case{9, 21, 1, 1}, Case{50, 40, 40, 18}, Case{91, 79, 90, 78}, Case{95, 96, 90, 78}}) {
    SCOPED_TRACE(std::to_string(k.originColumn) + "," + std::to_string(k.originRow));
    graph::clearDevice();
    // A fresh view has the zoomed map on, which this test relies on.
    diagramView = DiagramView{};
    diagramView.originColumn = k.originColumn;
    diagramView.originRow = k.originRow;
    drawMapPanel();
    const int left = (k.originColumn - k.firstColumn) * 7 + 1;
    const int top = (k.originRow - k.firstRow) * 5 + 2;
    EXPECT_EQ(px(left, top + 10), 11);
    EXPECT_EQ(px(left + 20, top), 11);
    EXPECT_EQ(px(left + 49, top + 10), 11);
    EXPECT_EQ(px(left + 20, top + 30), 11);
  }
}

TEST_F(DiagramGridTest, ZoomedMapAtTheRightEdgeLeavesTheColumnsPastTheGridEmpty) {
  diagramView.originColumn = 95;
  diagramView.originRow = 50;                  // first row 28
  diagramView.cell(90, 28) = kHorizontalLine;  // map column 1, row 1
  diagramView.cell(100, 50) = kCrossing;       // map column 11, row 23
  diagramView.cell(101, 50) = kCrossing;       // the border: never shown
  drawMapPanel();
  EXPECT_EQ(px(glyphLeft(1) + 3, glyphTop(1) + 3), 7);
  EXPECT_EQ(px(glyphLeft(11) + 4, glyphTop(23) + 3), 7);
  // Map column 12 is grid column 101. Just colour 7 is counted, because the box lines and the
  // window's rectangle also run through this area.
  EXPECT_EQ(countPixels(glyphLeft(12) + 1, 0, 148, 349, 7), 0);
  // The grid of glyph boxes: dark grey lines.
  EXPECT_EQ(px(2, 100), 8);
  EXPECT_EQ(px(100, 2), 8);
  EXPECT_EQ(px(0, 226), 1);
  EXPECT_EQ(px(141, 0), 1);
}

TEST_F(DiagramGridTest, MapRefreshFollowsItsSwitch) {
  paintRect(0, 0, 148, 349, 4);
  diagramView.mapRefreshOff = true;
  refreshMapPanel();
  // 149 * 350 is the panel's full pixel count, so not one pixel was redrawn.
  EXPECT_EQ(countPixels(0, 0, 148, 349, 4), 149 * 350);

  diagramView.mapRefreshOff = false;
  refreshMapPanel();
  EXPECT_EQ(countPixels(0, 0, 148, 349, 4), 0);
  EXPECT_EQ(px(0, 0), 1);

  paintRect(0, 0, 160, 349, 4);
  clearLeftPanel();
  EXPECT_EQ(countPixels(0, 0, 148, 349), 0);
  EXPECT_EQ(px(149, 10), 4);
}

// Text starts at x = 151, so after an 8 pixel space the letter occupies 159 to 166.
TEST_F(DiagramGridTest, StatusLinesSplitAtCodeOne) {
  showStatusText(
      std::string("A\x01"
                  "B"));
  // " A" ends 10 pixels above the bottom edge, " B" on it.
  const Box a = boundsOf(10, 151, 320, 639, 349);
  ASSERT_FALSE(a.empty());
  const Box lineA = boundsOf(10, 151, 329, 639, 338);
  const Box lineB = boundsOf(10, 151, 339, 639, 348);
  EXPECT_GE(lineA.left, 159);  // after the leading space
  EXPECT_LE(lineA.right, 166);
  EXPECT_GE(lineA.top, 331);
  EXPECT_GE(lineB.left, 159);
  EXPECT_LE(lineB.right, 166);
  EXPECT_GE(lineB.top, 341);
  EXPECT_LE(lineB.bottom, 348);
  EXPECT_EQ(countPixels(151, 320, 639, 330), 0);

  struct Case {
    std::string text;
    bool lineOne, lineTwo;
  };
  // Two codes 1 in a row give an empty line; a third and fourth line fall below the screen.
  for (const Case& k : {Case{"\x01"
                             "B",
                             false, true},
                        Case{"A\x01\x01"
                             "C",
                             true, false},
                        Case{"A", true, false},
                        Case{"\x01\x01"
                             "C\x01"
                             "D\x01"
                             "E",
                             false, false}}) {
    SCOPED_TRACE(k.text);
    // The screen is not cleared between cases, so a false expectation also proves that the
    // previous text was erased.
    showStatusText(k.text);
    EXPECT_EQ(countPixels(151, 329, 639, 338) > 0, k.lineOne);
    EXPECT_EQ(countPixels(151, 339, 639, 349) > 0, k.lineTwo);
  }
}

TEST_F(DiagramGridTest, SameStatusTextDrawsNothingEmptyTextClears) {
  graph::setColour(5);
  showStatusText("Hello");
  EXPECT_EQ(statusEvents(), 1);
  paintRect(400, 335, 420, 345, 4);  // scribble in the strip
  // The text equals the last one shown, so the call leaves the strip alone: the scribble stays and
  // no event is traced.
  showStatusText("Hello");
  EXPECT_EQ(px(410, 340), 4);
  EXPECT_EQ(statusEvents(), 1);

  paintRect(140, 320, 150, 349, 4);  // beside the strip
  showStatusText("");
  EXPECT_EQ(countPixels(151, 329, 639, 349), 0);
  EXPECT_EQ(px(145, 340), 4);
  EXPECT_EQ(statusEvents(), 2);
  EXPECT_EQ(diagramView.lastStatusText, "");

  // The caller's drawing colour has to survive the status calls, although the text is drawn in
  // another.
  EXPECT_EQ(graph::getColour(), 5);
  EXPECT_EQ(screen::graphicsSettingsDepth(), 0);
}

}  // namespace

}  // namespace velt::diagram
