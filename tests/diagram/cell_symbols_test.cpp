/*
 * Checks, pixel by pixel, the symbols drawn in the diagram's cells and the small glyphs of its
 * map. The fixture starts graphics mode; cellLeft and cellTop, or glyphLeft and glyphTop, then
 * turn a column and row into the pixel origin from which the tests probe fixed offsets. Two tables
 * of edge flags state which sides each kind connects to, and loops over the kinds compare them
 * with the screen. The other tests cover text placement, clearing, clipping, colours and the
 * restoring of graphics settings. Some of them change the shared diagramView before drawing.
 */
#include "diagram/cell_symbols.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "diagram/diagram_test_machine.h"
#include "platform/graph.h"
#include "screen/graphics_settings.h"

namespace velt::diagram {

using namespace diagram_test;

namespace {

class CellSymbolsTest : public ::testing::Test {
 protected:
  void SetUp() override { powerOnGraphics(); }
};

// One bit for each side, so that connections combine with |: left and top give 4 + 1 = 5, and all
// four give 15.
enum Edge : unsigned { kTop = 1, kBottom = 2, kLeft = 4, kRight = 8, kAll = 15 };

// Which edge midpoints each symbol's flow lines reach.
unsigned symbolEdges(int kind) {
  switch (kind) {
    case 1:
      return kBottom;
    case 2:
      return kTop;
    case 4:
      return kTop | kLeft | kRight;
    case 5:
      return kLeft | kRight;
    case 7:
      return kLeft | kTop;
    case 8:
      return kTop | kRight;
    case 9:
      return kRight | kBottom;
    case 10:
      return kLeft | kBottom;
    case 11:
      return kAll;
    case 12:
      return kTop | kBottom | kLeft;
    case 13:
      return kTop | kBottom | kRight;
    case 14:
      return kLeft;
    case 15:
      return kRight;
    case 16:
      return kTop;
    case 17:
      return kBottom;
    case 18:
    case 23:
      return 0;
    default:
      if (kind >= 27 && kind <= 37) return kTop | kLeft | kRight;
      // Kind 0 would also end up here, but the test that uses this table starts at kind 1.
      return kTop | kBottom;  // 3, 6, 19..22, 24..26, 38..48
  }
}

// Which edge points of its 7 x 5 box each map glyph lights.
unsigned glyphEdges(int kind) {
  // Not the same table as symbolEdges: kind 4 lights all four sides here instead of three, kind 23
  // lights top and bottom instead of none, and kind 0 is listed because the glyph test draws it
  // too.
  switch (kind) {
    case 0:
    case 18:
      return 0;
    case 1:
      return kBottom;
    case 2:
      return kTop;
    case 4:
    case 11:
      return kAll;
    case 5:
      return kLeft | kRight;
    case 7:
      return kLeft | kTop;
    case 8:
      return kTop | kRight;
    case 9:
      return kBottom | kRight;
    case 10:
      return kLeft | kBottom;
    case 12:
      return kTop | kBottom | kLeft;
    case 13:
      return kTop | kBottom | kRight;
    case 14:
      return kLeft;
    case 15:
      return kRight;
    case 16:
      return kTop;
    case 17:
      return kBottom;
    default:
      if (kind >= 27 && kind <= 37) return kTop | kLeft | kRight;
      return kTop | kBottom;  // 3, 6, 19..26, 38..48
  }
}

TEST_F(CellSymbolsTest, FlowLinesReachTheEdgeMidpointsOfTheirConnections) {
  constexpr int c = 3, r = 3;
  const int x = cellLeft(c), y = cellTop(r);
  for (int kind = 1; kind <= kLastCellKind; ++kind) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    // Blackens the cell with its frame lines, because drawCellSymbol does not clear the cell in
    // every case and remains of the previous kind could pass for this one's lines.
    paintRect(x, y, x + kCellWidth, y + kCellHeight, 0);
    drawCellSymbol(c, r, static_cast<CellKind>(kind));
    const unsigned edges = symbolEdges(kind);
    // On the shared frame line a connection shows white, elsewhere the frame is blue.
    EXPECT_EQ(px(x + 35, y), edges & kTop ? 15 : 1);
    // For kind 7 the flags are left and top, so the top and left midpoints must be white (15) and
    // the bottom and right ones blue (1).
    EXPECT_EQ(px(x + 35, y + 50), edges & kBottom ? 15 : 1);
    EXPECT_EQ(px(x, y + 25), edges & kLeft ? 15 : 1);
    EXPECT_EQ(px(x + 70, y + 25), edges & kRight ? 15 : 1);
    // ... and the line runs on inside the cell.
    EXPECT_EQ(px(x + 35, y + 1) != 0, (edges & kTop) != 0);
    EXPECT_EQ(px(x + 35, y + 49) != 0, (edges & kBottom) != 0);
    EXPECT_EQ(px(x + 1, y + 25) != 0, (edges & kLeft) != 0);
    EXPECT_EQ(px(x + 69, y + 25) != 0, (edges & kRight) != 0);
    // Offsets 1 to 69 and 1 to 49 leave out the frame, so that only the symbol itself is counted.
    const int inside = countPixels(x + 1, y + 1, x + 69, y + 49);
    if (kind == 18 || kind == 23)
      EXPECT_EQ(inside, 0);
    else
      EXPECT_GT(inside, 0);
    // Each draw must take back any settings it saved; a depth above 0 would mean one was left on
    // the stack.
    EXPECT_EQ(screen::graphicsSettingsDepth(), 0);
  }
}

TEST_F(CellSymbolsTest, EverySymbolKeepsToItsCell) {
  constexpr int c = 3, r = 3;
  const int x = cellLeft(c), y = cellTop(r);
  // A long name may run into the neighbouring cells, which would upset the count of pixels outside
  // the cell.
  diagramView.programName = "";
  for (int kind = 1; kind <= kLastCellKind; ++kind) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    graph::clearDevice();
    drawCellSymbol(c, r, static_cast<CellKind>(kind));
    // The lit pixels of the whole screen less those of the cell, frame included, are the ones that
    // strayed outside.
    EXPECT_EQ(countPixels(0, 0, 639, 349) - countPixels(x, y, x + kCellWidth, y + kCellHeight), 0);
    // The frame is the whole box outline in blue, except where flow lines cross it.
    EXPECT_EQ(px(x, y), 1);
    EXPECT_EQ(px(x + kCellWidth, y + kCellHeight), 1);
  }
}

TEST_F(CellSymbolsTest, BeginShowsTheProgramNameCentredInMagenta) {
  constexpr int c = 3, r = 2;
  const int x = cellLeft(c), y = cellTop(r);

  diagramView.programName = "FIRST";
  drawCellSymbol(c, r, kBeginCell);
  // The search reaches one cell width to either side, so that a name running out of its cell is
  // measured in full.
  const Box name = boundsOf(13, x - 70, y, x + 140, y + 50);
  ASSERT_FALSE(name.empty());
  // Five 8-pixel characters from x + 15 to x + 54, rows y + 6 .. y + 13.
  EXPECT_GE(name.left, x + 15);
  EXPECT_LE(name.right, x + 54);
  // The letters need not fill their 8-pixel boxes to the edge, so the middle of the lit pixels may
  // be slightly off the cell's centre at x + 35.
  EXPECT_NEAR((name.left + name.right) / 2.0, x + 35, 2.0);
  EXPECT_GE(name.top, y + 6);
  EXPECT_LE(name.bottom, y + 13);
  EXPECT_EQ(px(x + 35, y + 49), 15);  // the exit line is white

  // A long name is centred all the same and runs into the neighbouring cells.
  diagramView.programName = "A_RATHER_LONG_NAME";  // 144 pixels
  // At 144 pixels the centred name starts at about x + (70 - 144) / 2 = x - 37. Anything left of
  // "FIRST" lies well inside that span and cannot move the measured bounds.
  drawCellSymbol(c, r, kBeginCell);
  const Box longName = boundsOf(13, x - 70, y, x + 140, y + 50);
  EXPECT_LT(longName.left, x);
  EXPECT_GT(longName.right, x + kCellWidth);
  EXPECT_NEAR((longName.left + longName.right) / 2.0, x + 35, 2.0);
}

TEST_F(CellSymbolsTest, SwitchNumberEndsAtTheBottomRightCorner) {
  constexpr int c = 4, r = 4;
  const int x = cellLeft(c), y = cellTop(r);
  struct Case {
    CellKind kind;
    const char* number;
  };
  // The number counts from the first kind of its group: 27 to 37 show 0 to 10, and so do 38 to 48.
  // Kind 32 therefore shows 32 - 27 = 5.
  for (const Case& k : {Case{27, "0"}, Case{37, "10"}, Case{38, "0"}, Case{48, "10"}, Case{32, "5"}}) {
    SCOPED_TRACE(std::to_string(k.kind));
    graph::clearDevice();
    drawCellSymbol(c, r, k.kind);
    // Keeps the symbol's picture, since the screen is then cleared to draw the number alone as the
    // reference.
    const std::vector<uint8_t> drawn = screenPixels();

    // The same number placed by its top-left corner at (70 - width, 50 - height).
    graph::clearDevice();
    graph::setColour(15);
    const int w = graph::textWidth(k.number);
    graph::outTextXY(x + 70 - w, y + 50 - 8, k.number);
    // Only the corner block of 30 by 8 pixels is compared, short of the frame at offsets 70 and
    // 50. The copied screen is indexed by rows of 640 pixels.
    for (int dy = 42; dy < 50; ++dy)
      for (int dx = 40; dx < 70; ++dx) EXPECT_EQ(drawn[(y + dy) * 640 + x + dx], px(x + dx, y + dy)) << dx << "," << dy;
  }
}

TEST_F(CellSymbolsTest, ACellThatShowsNothingIsNotCleared) {
  constexpr int c = 2, r = 5;
  const int x = cellLeft(c), y = cellTop(r);
  // A small patch as a marker: it survives the first draw, where the cell counts as empty, and
  // must vanish once the cell is cleared.
  paintRect(x + 5, y + 5, x + 6, y + 6, 4);  // off the probe points
  drawCellSymbol(c, r, kVerticalLine);
  EXPECT_EQ(px(x + 5, y + 5), 4);
  EXPECT_EQ(px(x + 35, y + 20), 15);

  // Now the vertical line crosses the top and bottom probes: the cell is cleared.
  drawCellSymbol(c, r, kHorizontalLine);
  EXPECT_EQ(px(x + 5, y + 5), 0);
  EXPECT_EQ(px(x + 35, y + 20), 0);
  EXPECT_EQ(px(x + 20, y + 25), 15);
  EXPECT_EQ(px(x + 35, y), 1);  // the frame is back where the old line crossed it
}

TEST_F(CellSymbolsTest, FrameMeetsTheScreenEdgeOrTheSmallerScreen) {
  // The last window column's right edge is the screen's last column.
  drawCellSymbol(7, 1, kEmptyCell);
  EXPECT_EQ(px(639, 10), 1);
  EXPECT_EQ(px(638, 10), 0);

  // A narrower and shorter screen pulls the frame in to its largest x and y.
  graph::clearDevice();
  // Both limits cut through the cell, so its right edge must appear at x = 600 and its bottom edge
  // at y = 280, with nothing drawn beyond them.
  diagramView.screenRight = 600;
  diagramView.screenBottom = 280;
  drawCellSymbol(7, 6, kEmptyCell);
  EXPECT_EQ(px(600, 270), 1);
  EXPECT_EQ(px(590, 280), 1);
  EXPECT_EQ(px(639, 270), 0);
  EXPECT_EQ(px(590, 300), 0);
}

TEST_F(CellSymbolsTest, SubprogramBodyTakesRandomColoursTheRestIsWhite) {
  constexpr int c = 5, r = 2;
  const int x = cellLeft(c), y = cellTop(r);
  // A pixel of each of the four inner lines.
  const int inner[4][2] = {{30, 15}, {40, 20}, {27, 25}, {40, 35}};
  std::set<int> seen;
  for (int i = 0; i < 12; ++i) {
    drawCellSymbol(c, r, kSubprogram);
    for (const auto& p : inner) {
      const int colour = px(x + p[0], y + p[1]);
      EXPECT_GE(colour, 9);
      EXPECT_LE(colour, 13);
      seen.insert(colour);
    }
    EXPECT_EQ(px(x + 20, y + 12), 15);  // box
    EXPECT_EQ(px(x + 10, y + 20), 15);  // in-arrow
    EXPECT_EQ(px(x + 10, y + 30), 15);  // out-arrow
  }
  // Twelve draws of four lines give 48 samples within 9 to 13. Asking for three different colours
  // shows that they vary without needing every colour to turn up.
  EXPECT_GE(seen.size(), 3u);
}

TEST_F(CellSymbolsTest, DrawingKeepsTheCallersSettings) {
  // Unusual values on purpose: if drawing left its own settings behind or went back to the
  // defaults, the checks below would notice.
  graph::setColour(4);
  graph::setFillStyle(graph::HatchFill, 6);
  graph::setTextStyle(graph::SmallFont, graph::VertDir, 5);
  graph::setTextJustify(graph::RightText, graph::BottomText);
  for (CellKind kind : {CellKind{1}, CellKind{26}, CellKind{37}}) {
    drawCellSymbol(2, 2, kind);
    drawMapGlyph(2, 2, kind);
  }
  EXPECT_EQ(graph::getColour(), 4);
  EXPECT_EQ(graph::getFillSettings().pattern, graph::HatchFill);
  EXPECT_EQ(graph::getFillSettings().colour, 6);
  const graph::TextSettings t = graph::getTextSettings();
  EXPECT_EQ(t.font, graph::SmallFont);
  EXPECT_EQ(t.direction, graph::VertDir);
  EXPECT_EQ(t.charSize, 5);
  EXPECT_EQ(t.horiz, graph::RightText);
  EXPECT_EQ(t.vert, graph::BottomText);
  EXPECT_EQ(screen::graphicsSettingsDepth(), 0);
}

TEST_F(CellSymbolsTest, MapGlyphsLightTheirEdgePointsAndStayInTheirBox) {
  constexpr int c = 2, r = 3;
  const int x = glyphLeft(c), y = glyphTop(r);
  // Fixes the glyph's place on the screen: with the origin at (8, 11), the 7 x 5 box covers x from
  // 9 to 15 and y from 12 to 16.
  ASSERT_EQ(x, 8);
  ASSERT_EQ(y, 11);
  for (int kind = 0; kind <= kLastCellKind; ++kind) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    graph::clearDevice();
    drawMapGlyph(c, r, static_cast<CellKind>(kind));
    const unsigned edges = glyphEdges(kind);
    EXPECT_EQ(px(x + 4, y + 1), edges & kTop ? 7 : 0);
    EXPECT_EQ(px(x + 4, y + 5), edges & kBottom ? 7 : 0);
    EXPECT_EQ(px(x + 1, y + 3), edges & kLeft ? 7 : 0);
    EXPECT_EQ(px(x + 7, y + 3), edges & kRight ? 7 : 0);
    const int inBox = countPixels(x + 1, y + 1, x + 7, y + 5, 7);
    // The wider area may hold no more lit pixels than the box has in colour 7, which rules out
    // both stray pixels and other colours.
    EXPECT_EQ(countPixels(0, 0, 60, 40), inBox);
    if (kind == 0 || kind == 18)
      EXPECT_EQ(inBox, 0);
    else
      EXPECT_GT(inBox, 0);
  }
}

}  // namespace

}  // namespace velt::diagram
