// The graphics library: start and end, geometry of the primitives, clipping,
// exclusive-or drawing, fills, images, pages and text placement.
#include "platform/graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/ega.h"
#include "platform/fonts.h"
#include "platform/machine.h"

namespace graph = platform::graph;
namespace ega = platform::ega;
namespace bios = platform::bios;
namespace fonts = platform::fonts;

namespace {

// Starts each test on a fresh machine in the 640 x 350 graphics mode with the library's defaults.
// Reading graphResult also clears it, so no error code is left over from the start.
class Graph : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::powerOn();
    graph::initGraph(graph::kEga, graph::kEgaHi, "");
    ASSERT_EQ(graph::graphResult(), graph::grOk);
  }
  // Reads the adapter directly in screen coordinates. Viewport and active page therefore do not
  // affect it, and a test can check graph:: calls against something independent.
  static int px(int x, int y, int page = 0) { return ega::pixel(page, x, y); }
};

// A rectangle with inclusive corners. It starts inside out, so the first pixel sets all four
// sides, and a box that never got a pixel keeps x1 > x2, which is what empty() looks for.
struct Box {
  int x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN, y2 = INT_MIN;
  bool empty() const { return x1 > x2; }
  bool operator==(const Box&) const = default;
};

// The bounding box of the pixels that are not colour 0 on a page.
Box inkBox(int page = 0) {
  Box b;
  for (int y = 0; y < ega::kHeight; ++y)
    for (int x = 0; x < ega::kWidth; ++x)
      if (ega::pixel(page, x, y) != 0) {
        b.x1 = std::min(b.x1, x);
        b.y1 = std::min(b.y1, y);
        b.x2 = std::max(b.x2, x);
        b.y2 = std::max(b.y2, y);
      }
  return b;
}

// Counts each inked pixel once, however often it was drawn. Next to inkBox, which gives the outer
// limits only, it shows gaps and stray pixels inside them.
int inkCount(int page = 0) {
  int n = 0;
  for (int y = 0; y < ega::kHeight; ++y)
    for (int x = 0; x < ega::kWidth; ++x) n += ega::pixel(page, x, y) != 0;
  return n;
}

// Lets a failed comparison of boxes print readable corners; GoogleTest finds the operator because
// it stands in the same namespace as Box.
std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2 << ")";
}

// ---------------------------------------------------------------------------
// Start and end.

TEST(GraphStart, InitGraphSetsTheModeAndCloseGraphReturns) {
  // These tests do without the Graph fixture because they check the step from text mode into
  // graphics and back.
  platform::powerOn();
  ASSERT_EQ(bios::videoMode(), bios::kTextMode);
  // With kDetect the library picks driver and mode itself, so the mode argument 0 is no error
  // here, while with kEga it is.
  graph::initGraph(graph::kDetect, 0, "");
  EXPECT_EQ(graph::graphResult(), graph::grOk);
  EXPECT_EQ(bios::videoMode(), bios::kEgaHiMode);
  EXPECT_TRUE(graph::graphicsActive());
  EXPECT_EQ(graph::getMaxX(), 639);
  EXPECT_EQ(graph::getMaxY(), 349);
  int xa = 0, ya = 0;
  graph::getAspectRatio(&xa, &ya);
  // The ratio 7750 to 10000 is the factor 0.775 by which circles and arcs shorten their vertical
  // radius.
  EXPECT_EQ(xa, 7750);
  EXPECT_EQ(ya, 10000);

  // This leaves graphics for a while only: setGraphMode can return to it without another
  // initGraph.
  graph::restoreCrtMode();
  EXPECT_EQ(bios::videoMode(), bios::kTextMode);
  EXPECT_FALSE(graph::graphicsActive());
  graph::setGraphMode(graph::kEgaHi);
  EXPECT_EQ(bios::videoMode(), bios::kEgaHiMode);
  EXPECT_TRUE(graph::graphicsActive());
  graph::closeGraph();
  EXPECT_EQ(bios::videoMode(), bios::kTextMode);
  EXPECT_FALSE(graph::graphicsActive());
}

TEST(GraphStart, CloseGraphKeepsTextWrittenAfterRestoreCrtMode) {
  platform::powerOn();
  graph::initGraph(graph::kEga, graph::kEgaHi, "");
  graph::restoreCrtMode();
  bios::textMemory()[0] = 'A';
  // The machine is already in text mode, so closing must leave the screen as it is instead of
  // starting the mode afresh.
  graph::closeGraph();
  EXPECT_EQ(bios::textMemory()[0], 'A');
}

TEST(GraphStart, FailuresLeaveTheirCodeOnceAndTheModeAlone) {
  platform::powerOn();
  graph::setHardwarePresent(false);
  graph::initGraph(graph::kEga, graph::kEgaHi, "");
  EXPECT_EQ(graph::graphResult(), graph::grNotDetected);
  EXPECT_EQ(graph::graphResult(), graph::grOk);  // reading resets it
  EXPECT_EQ(bios::videoMode(), bios::kTextMode);
  EXPECT_FALSE(graph::graphicsActive());

  platform::powerOn();  // hardware present again
  graph::initGraph(graph::kEga, 0, "");
  EXPECT_EQ(graph::graphResult(), graph::grInvalidMode);
  // The refused initGraph above has left the library not started, so choosing a mode now is an
  // error of its own.
  graph::setGraphMode(graph::kEgaHi);
  EXPECT_EQ(graph::graphResult(), graph::grNoInitGraph);
}

// Registering returns the driver or font number on success and a negative code on failure. An
// armed failure hits one registration, font or driver, and is used up by it.
TEST(GraphStart, RegistrationFailsOnlyWhenArmed) {
  platform::powerOn();
  EXPECT_EQ(graph::registerDriver(graph::kEga), graph::kEga);
  EXPECT_EQ(graph::registerFont(graph::SmallFont), graph::SmallFont);
  graph::failNextRegistration(graph::grInvalidFont);
  EXPECT_EQ(graph::registerFont(graph::TriplexFont), graph::grInvalidFont);
  EXPECT_EQ(graph::graphResult(), graph::grInvalidFont);
  // The message names the file of the font whose registration was just tried, here the triplex
  // one.
  EXPECT_EQ(graph::graphErrorMsg(graph::grInvalidFont), "Invalid font file (TRIP.CHR)");
  EXPECT_EQ(graph::registerFont(graph::TriplexFont), graph::TriplexFont);  // disarmed
  graph::failNextRegistration(graph::grFileNotFound);
  EXPECT_EQ(graph::registerDriver(graph::kEga), graph::grFileNotFound);
}

TEST(GraphStart, ErrorMessages) {
  platform::powerOn();
  // Makes the small font the latest one registered, so that the messages for -8 and -13 name
  // LITT.CHR.
  graph::registerFont(graph::SmallFont);
  const std::pair<int, const char*> cases[] = {
      {0, "No error"},
      {-1, "(BGI) graphics not installed"},
      {-2, "Graphics hardware not detected"},
      {-3, "Device driver file not found (EGAVGA.BGI)"},
      {-4, "Invalid device driver file (EGAVGA.BGI)"},
      {-5, "Not enough memory to load driver"},
      {-6, "Out of memory in scan fill"},
      {-7, "Out of memory in flood fill"},
      {-8, "Font file not found (LITT.CHR)"},
      {-9, "Not enough memory to load font"},
      {-10, "Invalid graphics mode for selected driver"},
      {-11, "Graphics error"},
      {-12, "Graphics I/O error"},
      {-13, "Invalid font file (LITT.CHR)"},
      {-14, "Invalid font number"},
      {-18, "Invalid version"},
      {-15, "Graphics error (-15)"},
      {7, "Graphics error (7)"},
  };
  // Codes without a text of their own, such as -15 and 7, get the general message with the number
  // added, while -11 has the plain one.
  for (const auto& [code, text] : cases) EXPECT_EQ(graph::graphErrorMsg(code), text) << code;
}

TEST_F(Graph, DefaultsAfterInit) {
  const graph::ViewPort vp = graph::getViewSettings();
  EXPECT_EQ(vp.x1, 0);
  EXPECT_EQ(vp.y2, 349);
  EXPECT_TRUE(vp.clip);
  EXPECT_EQ(graph::getColour(), 15);
  EXPECT_EQ(graph::getFillSettings().pattern, graph::SolidFill);
  EXPECT_EQ(graph::getFillSettings().colour, 15);
  EXPECT_EQ(graph::getLineSettings().style, graph::SolidLn);
  EXPECT_EQ(graph::getLineSettings().thickness, graph::NormWidth);
  const graph::TextSettings t = graph::getTextSettings();
  EXPECT_EQ(t.font, graph::DefaultFont);
  EXPECT_EQ(t.direction, graph::HorizDir);
  EXPECT_EQ(t.charSize, 1);
  EXPECT_EQ(t.horiz, graph::LeftText);
  EXPECT_EQ(t.vert, graph::TopText);
  EXPECT_EQ(graph::getWriteMode(), graph::CopyPut);
  EXPECT_EQ(graph::activePage(), 0);
  EXPECT_EQ(ega::palette(), ega::kDefaultPalette);
}

TEST_F(Graph, InitClearsBothPages) {
  graph::setActivePage(1);
  // Page 1 is painted in full and page 0 in part, both in the default solid white, so that a page
  // left uncleared would show.
  graph::bar(0, 0, 639, 349);
  graph::setActivePage(0);
  graph::bar(10, 10, 20, 20);
  // A second start without closeGraph in between must still empty both pages, not just the active
  // one.
  graph::initGraph(graph::kEga, graph::kEgaHi, "");
  EXPECT_TRUE(inkBox(0).empty());
  EXPECT_TRUE(inkBox(1).empty());
}

// ---------------------------------------------------------------------------
// Bars, rectangles, lines and clipping.

TEST_F(Graph, BarAndRectangleIncludeBothCorners) {
  graph::setFillStyle(graph::SolidFill, 4);
  // Both corners belong to the bar: x 13 to 29 is 17 pixels and y 20 to 22 is 3 rows, 51 in all.
  graph::bar(13, 20, 29, 22);
  EXPECT_EQ(inkBox(), (Box{13, 20, 29, 22}));
  EXPECT_EQ(inkCount(), 17 * 3);
  EXPECT_EQ(px(13, 20), 4);
  EXPECT_EQ(px(29, 22), 4);

  graph::clearDevice();
  graph::setColour(9);
  graph::rectangle(100, 50, 103, 54);
  EXPECT_EQ(inkBox(), (Box{100, 50, 103, 54}));
  // The rectangle is 4 wide and 5 high: two full rows of 4, then the 3 pixels left between them on
  // each side, 14 in all.
  EXPECT_EQ(inkCount(), 4 + 4 + 3 + 3);
  EXPECT_EQ(px(103, 54), 9);
  EXPECT_EQ(px(101, 52), 0);
}

TEST_F(Graph, CoordinatesAreViewportRelativeAndClipped) {
  graph::setViewPort(100, 100, 199, 149, true);
  // The bar runs from screen 90 to 110, but clipping cuts off what lies left of and above the
  // viewport's corner at 100.
  graph::bar(-10, -10, 10, 10);
  EXPECT_EQ(inkBox(), (Box{100, 100, 110, 110}));
  // Viewport row 20 is screen row 120. The line has to stop at the viewport's last column, 199.
  graph::line(50, 20, 500, 20);
  EXPECT_EQ(px(199, 120), 15);
  EXPECT_EQ(px(200, 120), 0);

  graph::clearDevice();
  graph::setViewPort(100, 100, 199, 149, false);  // no clip: only the screen's edges
  // Without clipping the offset still applies, so the same bar now shows from 90 on.
  graph::bar(-10, -10, 10, 10);
  EXPECT_EQ(inkBox(), (Box{90, 90, 110, 110}));
  // On the screen this is 630 to 700 by 340 to 400; only the part up to (639, 349) exists.
  graph::bar(530, 240, 600, 300);
  EXPECT_EQ(px(639, 349), 15);

  // The right edge 700 is off the screen. The call leaves an error code and the earlier viewport
  // stays in force.
  graph::setViewPort(5, 5, 700, 10, true);  // refused
  EXPECT_EQ(graph::graphResult(), graph::grError);
  EXPECT_EQ(graph::getViewSettings().x1, 100);
}

TEST_F(Graph, ClearViewPortClearsOnlyTheViewport) {
  graph::bar(0, 0, 639, 349);
  graph::setViewPort(10, 20, 30, 40, true);
  // Moves the position off the origin first, so that the check below can see clearViewPort put it
  // back to 0.
  graph::moveTo(5, 5);
  graph::clearViewPort();
  EXPECT_EQ(px(10, 20), 0);
  EXPECT_EQ(px(30, 40), 0);
  // Columns 9 and 31 lie one pixel outside and must keep their colour: clearing includes the
  // viewport's edges but goes no further.
  EXPECT_EQ(px(9, 20), 15);
  EXPECT_EQ(px(31, 40), 15);
  EXPECT_EQ(graph::getX(), 0);
}

TEST_F(Graph, LinePixels) {
  // The pixels in "on" must be lit and count is the total. A line has one pixel per step of its
  // longer axis plus one: from (0, 0) to (10, 5) that is 11, and a line to its own start is a
  // single pixel.
  struct Case {
    int x1, y1, x2, y2;
    std::vector<std::pair<int, int>> on;
    int count;
  };
  const Case cases[] = {
      {10, 10, 20, 10, {{10, 10}, {20, 10}}, 11},
      {10, 10, 10, 20, {{10, 10}, {10, 20}}, 11},
      {20, 20, 10, 10, {{10, 10}, {15, 15}, {20, 20}}, 11},
      {0, 0, 10, 5, {{0, 0}, {10, 5}}, 11},
      {30, 30, 30, 30, {{30, 30}}, 1},
  };
  for (const Case& c : cases) {
    graph::clearDevice();
    graph::line(c.x1, c.y1, c.x2, c.y2);
    for (auto [x, y] : c.on) EXPECT_EQ(px(x, y), 15) << x << "," << y;
    EXPECT_EQ(inkCount(), c.count) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
  }
}

TEST_F(Graph, LineToAndLineRelMoveThePosition) {
  graph::moveTo(10, 10);
  graph::lineTo(20, 10);
  // Relative to the position that lineTo left at (20, 10), so the line ends at (20, 15).
  graph::lineRel(0, 5);
  EXPECT_EQ(graph::getX(), 20);
  EXPECT_EQ(graph::getY(), 15);
  EXPECT_EQ(px(20, 15), 15);
  graph::moveRel(-5, 0);
  EXPECT_EQ(graph::getX(), 15);
}

TEST_F(Graph, ExclusiveOrDrawingUndoesItself) {
  // The background covers x 0 to 80 and y 0 to 60. The figures, even at triple width, stay within
  // it, so checking this area is enough.
  graph::setFillStyle(graph::SolidFill, 6);
  graph::bar(0, 0, 80, 60);
  static const graph::Point poly[] = {{5, 5}, {70, 12}, {30, 50}, {5, 5}};
  // The unary plus turns each lambda into a plain function pointer, which gives the list a single
  // element type. Such lambdas cannot capture, and poly is static so that they can still use it.
  const auto draws = {
      +[] { graph::line(3, 4, 77, 51); },
      +[] { graph::rectangle(10, 10, 40, 30); },
      +[] { graph::drawPoly(4, poly); },
      +[] {
        graph::moveTo(2, 2);
        graph::lineTo(60, 8);
        graph::lineRel(-30, 40);
      },
  };
  // Wide lines overlap themselves more, so undoing is checked for both widths.
  for (int thickness : {graph::NormWidth, graph::ThickWidth}) {
    graph::setLineStyle(graph::SolidLn, 0, thickness);
    for (auto draw : draws) {
      graph::setWriteMode(graph::XorPut);
      graph::setColour(3);
      draw();
      EXPECT_GT(inkCount(), 0);
      // Colour 6 combined with 3 gives 5. Without this check a draw that did nothing at all would
      // pass the comparison after the second one.
      bool changed = false;
      for (int y = 0; y <= 60 && !changed; ++y)
        for (int x = 0; x <= 80 && !changed; ++x) changed = px(x, y) != 6;
      EXPECT_TRUE(changed);
      // The same figure again flips the same pixels, so the whole area must be back to 6.
      draw();
      for (int y = 0; y <= 60; ++y)
        for (int x = 0; x <= 80; ++x) ASSERT_EQ(px(x, y), 6) << x << "," << y << " thickness " << thickness;
    }
  }
}

// In exclusive-or a pixel drawn twice disappears. Each corner belongs to two sides and must be
// drawn once: two rows of 11 and two sides of 4 between them make 30 pixels.
TEST_F(Graph, ExclusiveOrRectangleKeepsItsCorners) {
  graph::setWriteMode(graph::XorPut);
  graph::setColour(5);
  graph::rectangle(10, 10, 20, 15);
  EXPECT_EQ(px(10, 10), 5);
  EXPECT_EQ(px(20, 15), 5);
  EXPECT_EQ(inkCount(), 11 * 2 + 4 * 2);
}

TEST_F(Graph, ThickLinesAreThreePixelsAcross) {
  graph::setColour(1);
  graph::setLineStyle(graph::SolidLn, 0, graph::ThickWidth);
  // One pixel inside the screen's edge, so three pixels of width reach the edge: columns 0 to 2 on
  // the left and rows 347 to 349 at the bottom.
  graph::rectangle(1, 1, 638, 348);  // the title's frame
  EXPECT_EQ(inkBox(), (Box{0, 0, 639, 349}));
  EXPECT_EQ(px(2, 100), 1);
  EXPECT_EQ(px(3, 100), 0);
  EXPECT_EQ(px(100, 347), 1);
  EXPECT_EQ(px(100, 346), 0);
  graph::clearDevice();
  // The line gains one pixel left and right in its rows, 49 to 51 at the top and 50 to 52 at the
  // bottom, but no extra row above its start.
  graph::line(50, 50, 51, 80);  // steep: widened sideways
  EXPECT_EQ(px(49, 50), 1);
  EXPECT_EQ(px(52, 80), 1);
  EXPECT_EQ(px(50, 49), 0);
}

TEST_F(Graph, LineStylesLeaveGapsUntouched) {
  graph::setFillStyle(graph::SolidFill, 2);
  graph::bar(0, 0, 40, 0);
  graph::setLineStyle(graph::DottedLn, 0, graph::NormWidth);
  // The 16-bit pattern repeats every 16 pixels, so 32 pixels hold it twice. Half of them are
  // drawn; the rest must not be overwritten.
  graph::line(0, 0, 31, 0);
  int drawn = 0, kept = 0;
  for (int x = 0; x < 32; ++x) (px(x, 0) == 15 ? drawn : kept) += 1;
  EXPECT_EQ(drawn, 16);
  EXPECT_EQ(kept, 16);
  EXPECT_EQ(px(0, 0), 15);  // the first pixel is the pattern's bit 15

  // Only bit 15 is set, which gives one pixel in 16: x 0, 16 and 32 of the 48.
  graph::setLineStyle(graph::UserBitLn, 0x8000, graph::NormWidth);
  graph::line(0, 5, 47, 5);
  EXPECT_EQ(px(0, 5), 15);
  EXPECT_EQ(px(16, 5), 15);
  EXPECT_EQ(px(32, 5), 15);
  // The bar in row 0 accounts for 41 inked pixels whether or not the dotted line recoloured them.
  EXPECT_EQ(inkCount() - 41, 3);
  EXPECT_EQ(graph::getLineSettings().pattern, 0x8000);
}

// ---------------------------------------------------------------------------
// Fills.

TEST_F(Graph, FillPatternsAreAlignedToTheScreen) {
  const uint8_t pattern[8] = {0x80, 0, 0, 0, 0, 0, 0, 0x01};
  graph::setFillPattern(pattern, 12);
  // Of x 3 to 20, row 0 of the pattern hits 8 and 16 and row 7 hits 7 and 15, which makes the 4
  // pixels counted below.
  graph::bar(3, 0, 20, 7);
  // Whatever the bar's left edge, pattern bit 7 lies on x = 0 mod 8.
  EXPECT_EQ(px(8, 0), 12);
  EXPECT_EQ(px(16, 0), 12);
  EXPECT_EQ(px(15, 7), 12);
  EXPECT_EQ(px(9, 0), 0);
  EXPECT_EQ(inkCount(), 4);
  uint8_t back[8];
  graph::getFillPattern(back);
  EXPECT_TRUE(std::equal(back, back + 8, pattern));
  EXPECT_EQ(graph::getFillSettings().pattern, graph::UserFill);

  graph::setViewPort(1, 0, 639, 349, true);  // the viewport does not shift it
  // Row 8 repeats pattern row 0. A pattern that moved with the viewport would light x 9 here
  // instead of x 8.
  graph::bar(0, 8, 30, 8);
  EXPECT_EQ(px(8, 8), 12);
}

TEST_F(Graph, EmptyFillPaintsTheBackground) {
  graph::bar(0, 0, 20, 20);
  // The colour 14 is not used with this pattern: the bar is painted in colour 0 over the white
  // one.
  graph::setFillStyle(graph::EmptyFill, 14);
  graph::bar(5, 5, 10, 10);
  EXPECT_EQ(px(5, 5), 0);
  EXPECT_EQ(px(4, 5), 15);
  // An unknown pattern number is refused with an error code, and the earlier pattern stays set.
  graph::setFillStyle(99, 3);
  EXPECT_EQ(graph::graphResult(), graph::grError);
  EXPECT_EQ(graph::getFillSettings().pattern, graph::EmptyFill);
}

TEST_F(Graph, FillPolyFillsInsideAndOutlinesInTheColour) {
  graph::setColour(1);
  graph::setFillStyle(graph::SolidFill, 4);
  const graph::Point square[] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
  // The caller gives four corners and does not repeat the first. The outline in colour 1 lies on
  // the edge itself, so the fill shows from 11 to 19.
  graph::fillPoly(4, square);
  EXPECT_EQ(inkBox(), (Box{10, 10, 20, 20}));
  for (auto [x, y] : {std::pair{10, 10}, {20, 20}, {15, 10}, {20, 15}, {10, 20}})
    EXPECT_EQ(px(x, y), 1) << x << "," << y;
  for (int y = 11; y <= 19; ++y)
    for (int x = 11; x <= 19; ++x) ASSERT_EQ(px(x, y), 4) << x << "," << y;

  graph::clearDevice();
  // A bow tie crosses itself; with the even-odd rule both lobes are filled and
  // nothing outside them.
  const graph::Point tie[] = {{100, 100}, {140, 120}, {140, 100}, {100, 120}};
  // The long edges cross at (120, 110). The lobes lie left and right of that point, and the wedges
  // above and below it are outside.
  graph::fillPoly(4, tie);
  EXPECT_EQ(px(104, 110), 4);
  EXPECT_EQ(px(136, 110), 4);
  EXPECT_EQ(px(120, 102), 0);
  EXPECT_EQ(px(120, 118), 0);
  EXPECT_EQ(inkBox(), (Box{100, 100, 140, 120}));
}

TEST_F(Graph, FillPolyOfAConcaveShape) {
  graph::setColour(2);
  graph::setFillStyle(graph::SolidFill, 5);
  // A U: the notch between the arms stays empty.
  const graph::Point u[] = {{0, 0}, {10, 0}, {10, 20}, {30, 20}, {30, 0}, {40, 0}, {40, 30}, {0, 30}};
  // A row through the arms, such as y 5, crosses edges at x 0, 10, 30 and 40. Filling runs between
  // the first pair and the second, not from 0 to 40.
  graph::fillPoly(8, u);
  EXPECT_EQ(px(5, 5), 5);
  EXPECT_EQ(px(35, 5), 5);
  EXPECT_EQ(px(20, 25), 5);
  EXPECT_EQ(px(20, 10), 0);
  // The floor of the notch is an edge, so it has the outline's colour and not the fill's.
  EXPECT_EQ(px(20, 20), 2);
}

// ---------------------------------------------------------------------------
// Circles, arcs, ellipses, pie slices.

TEST_F(Graph, CircleRadiusIsCorrectedByTheAspectRatio) {
  struct Case {
    int r, ry;
  };
  // The vertical radius is r x 0.775, rounded to the nearest pixel: 40 gives 31, 10 gives 7.75 and
  // so 8, 12 gives 9.3 and so 9, and 1 gives 0.775 and so 1.
  for (const Case& c : {Case{40, 31}, Case{10, 8}, Case{12, 9}, Case{1, 1}}) {
    graph::clearDevice();
    graph::circle(200, 150, c.r);
    EXPECT_EQ(inkBox(), (Box{200 - c.r, 150 - c.ry, 200 + c.r, 150 + c.ry})) << c.r;
    EXPECT_EQ(px(200 + c.r, 150), 15);
    EXPECT_EQ(px(200, 150 - c.ry), 15);
    EXPECT_EQ(px(200, 150), 0);
  }
}

TEST_F(Graph, EllipsesTakeBothRadiiExactly) {
  // Unlike a circle, an ellipse gets no aspect correction: the box is exactly 17 to each side and
  // 5 up and down.
  graph::ellipse(300, 100, 0, 360, 17, 5);
  EXPECT_EQ(inkBox(), (Box{283, 95, 317, 105}));
  graph::clearDevice();
  // Angles run counter-clockwise from the right, and y grows downwards, so 180 to 360 degrees is
  // the half with the larger y.
  graph::ellipse(300, 100, 180, 360, 17, 5);  // the lower half
  EXPECT_EQ(inkBox(), (Box{283, 100, 317, 105}));
  EXPECT_EQ(px(300, 105), 15);
}

TEST_F(Graph, ArcEndPointsAndCoverage) {
  // For each arc the expected start point, end point and bounding box. An end angle below the
  // start, as in 270 to 90, runs on through 0 instead of going backwards.
  struct Case {
    int start, end;
    int xs, ys, xe, ye;
    Box box;
  };
  const Case cases[] = {
      {0, 90, 220, 100, 200, 84, {200, 84, 220, 100}},
      {90, 270, 200, 84, 200, 116, {180, 84, 200, 116}},
      {270, 90, 200, 116, 200, 84, {200, 84, 220, 116}},  // through 0 degrees
      {180, 360, 180, 100, 220, 100, {180, 100, 220, 116}},
  };
  // Radius 20: the vertical radius is 20 x 0.775 = 15.5, rounded to 16.
  for (const Case& c : cases) {
    graph::clearDevice();
    graph::arc(200, 100, c.start, c.end, 20);
    // Holds the centre and end points of the arc just drawn. The points must be inked pixels,
    // because a caller may join lines to them.
    const graph::ArcCoords a = graph::getArcCoords();
    EXPECT_EQ(a.x, 200);
    EXPECT_EQ(a.y, 100);
    EXPECT_EQ(a.xStart, c.xs) << c.start;
    EXPECT_EQ(a.yStart, c.ys) << c.start;
    EXPECT_EQ(a.xEnd, c.xe) << c.end;
    EXPECT_EQ(a.yEnd, c.ye) << c.end;
    EXPECT_EQ(px(a.xStart, a.yStart), 15);
    EXPECT_EQ(px(a.xEnd, a.yEnd), 15);
    EXPECT_EQ(inkBox(), c.box) << c.start << ".." << c.end;
  }
}

TEST_F(Graph, PieSliceFillsItsSectorAndOutlinesIt) {
  graph::setColour(14);
  graph::setFillStyle(graph::SolidFill, 3);
  // The vertical radius is 40 x 0.775 = 31, so the slice's top is at y 69. The two radii are drawn
  // in the outline's colour 14.
  graph::pieSlice(100, 100, 0, 90, 40);
  EXPECT_EQ(px(110, 90), 3);    // inside the quarter
  EXPECT_EQ(px(90, 90), 0);     // the next quarter
  EXPECT_EQ(px(110, 110), 0);   // below the centre line
  EXPECT_EQ(px(120, 100), 14);  // on the radius to 0 degrees
  EXPECT_EQ(px(100, 80), 14);   // on the radius to 90 degrees
  EXPECT_EQ(px(140, 100), 14);
  EXPECT_EQ(px(100, 69), 14);

  graph::clearDevice();
  graph::setColour(5);
  graph::setFillStyle(graph::SolidFill, 5);
  // A full turn gives a whole disc from 48 - 40 to 48 + 40 across and from 37 - 31 to 37 + 31
  // down. Outline and fill share colour 5, so no radius line stands out.
  graph::pieSlice(48, 37, 0, 360, 40);  // the title's disc
  EXPECT_EQ(inkBox(), (Box{8, 6, 88, 68}));
  EXPECT_EQ(px(48, 37), 5);
  EXPECT_EQ(px(20, 37), 5);
}

TEST_F(Graph, FillEllipseStaysInsideItsOutline) {
  graph::setColour(1);
  graph::setFillStyle(graph::SolidFill, 2);
  graph::fillEllipse(320, 175, 30, 12);
  EXPECT_EQ(inkBox(), (Box{290, 163, 350, 187}));
  EXPECT_EQ(px(320, 175), 2);
  EXPECT_EQ(px(350, 175), 1);
  EXPECT_EQ(px(320, 163), 1);
  // Every row: the outermost pixels are outline, not fill.
  for (int y = 163; y <= 187; ++y) {
    // Walks in from the screen's left edge to the first inked pixel of the row, which must be
    // outline 1 and not fill 2.
    int left = 0;
    while (px(left, y) == 0) ++left;
    EXPECT_EQ(px(left, y), 1) << y;
  }
}

// ---------------------------------------------------------------------------
// Pixels, pages and palette.

TEST_F(Graph, PixelsAreViewportRelative) {
  graph::setViewPort(50, 60, 100, 100, true);
  // Viewport (1, 2) plus the corner (50, 60) is screen (51, 62); getPixel applies the same offset.
  graph::putPixel(1, 2, 13);
  EXPECT_EQ(px(51, 62), 13);
  EXPECT_EQ(graph::getPixel(1, 2), 13);
  // Column 60 would be screen column 110, but the viewport ends at 100, so nothing is drawn.
  graph::putPixel(60, 2, 13);  // outside the viewport
  EXPECT_EQ(px(110, 62), 0);
  EXPECT_EQ(graph::getPixel(-100, 2), 0);  // off the screen
}

TEST_F(Graph, DrawingGoesToTheActivePageOnly) {
  // The active page takes the drawing and the visual page is the one shown. Changing the first
  // leaves the second at 0 until setVisualPage is called.
  graph::setActivePage(1);
  graph::bar(0, 0, 9, 9);
  graph::putPixel(100, 100, 7);
  graph::circle(300, 100, 20);
  EXPECT_TRUE(inkBox(0).empty());
  EXPECT_EQ(px(5, 5, 1), 15);
  EXPECT_EQ(graph::getPixel(100, 100), 7);  // reads the active page too
  graph::clearDevice();
  EXPECT_TRUE(inkBox(1).empty());
  EXPECT_EQ(ega::visiblePage(), 0);
  graph::setVisualPage(1);
  EXPECT_EQ(ega::visiblePage(), 1);
}

TEST_F(Graph, PaletteGoesToTheAdapter) {
  graph::setPalette(5, 0x0D);
  EXPECT_EQ(ega::paletteRegister(5), 0x0D);
  const uint8_t title[16] = {0x0E, 0x30, 0x18, 0x1F, 0x00, 0x0D, 0x32, 0x02,
                             0x12, 0x16, 0x39, 0x0B, 0x1B, 0x26, 0x36, 0x37};
  graph::setAllPalette(title);
  uint8_t now[16];
  graph::getPalette(now);
  EXPECT_TRUE(std::equal(now, now + 16, title));
  // Restoring the defaults must also reach the adapter's registers, not just the library's own
  // copy of the palette.
  graph::graphDefaults();
  uint8_t defaults[16];
  graph::getDefaultPalette(defaults);
  EXPECT_TRUE(std::equal(defaults, defaults + 16, ega::kDefaultPalette.begin()));
  EXPECT_EQ(ega::palette(), ega::kDefaultPalette);
}

// ---------------------------------------------------------------------------
// Images.

TEST_F(Graph, ImageSizes) {
  struct Case {
    int x1, y1, x2, y2;
    uint32_t size;
  };
  // A row takes one byte per started group of 8 pixels in each of 4 planes, and 6 bytes are added
  // once. Nine pixels need 2 x 4 = 8 bytes. With 205 rows of 320 the total would be 65606, beyond
  // 16 bits, and the size is given as 0.
  const Case cases[] = {
      {0, 0, 0, 0, 6 + 4},           {0, 0, 7, 0, 6 + 4},
      {0, 0, 8, 0, 6 + 8},           {0, 0, 11, 16, 6 + 17 * 8},       // the pointer's save area: 142 bytes
      {11, 16, 0, 0, 6 + 17 * 8},                                      // corners in either order
      {0, 0, 639, 50, 6 + 51 * 320}, {0, 0, 639, 203, 6 + 204 * 320},  // 65286: the largest that fits
      {0, 0, 639, 204, 0},           {0, 0, 639, 349, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(graph::imageSize(c.x1, c.y1, c.x2, c.y2), c.size) << c.x2 << "," << c.y2;
}

// Lets imageSize set the buffer's length before getImage fills it, so the area must be one for
// which imageSize is not 0. Corners are inclusive.
std::vector<uint8_t> capture(int x1, int y1, int x2, int y2) {
  std::vector<uint8_t> image(graph::imageSize(x1, y1, x2, y2));
  graph::getImage(x1, y1, x2, y2, image.data());
  return image;
}

// Paints 60 x 40 pixels from (100, 50) on. The colour changes by 3 from column to column and by 7
// from row to row, modulo 16, so an image shifted by one pixel does not match.
void paintTestCard() {
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) graph::putPixel(100 + x, 50 + y, (x * 3 + y * 7) % 16);
}

TEST_F(Graph, ImageLayoutIsPlanarRowByRow) {
  graph::putPixel(3, 0, 5);   // planes 0 and 2
  graph::putPixel(12, 1, 8);  // plane 3
  const std::vector<uint8_t> image = capture(3, 0, 12, 1);
  // Ten pixels need 2 bytes in each of 4 planes, for 2 rows. Of the 6 extra bytes 4 stand in front
  // of the rows and 2 behind.
  ASSERT_EQ(image.size(), 6u + 2 * 4 * 2);
  EXPECT_EQ(image[0] | image[1] << 8, 9);  // width - 1
  EXPECT_EQ(image[2] | image[3] << 8, 1);  // height - 1
  const std::vector<uint8_t> row0(image.begin() + 4, image.begin() + 12);
  // Within a row the planes follow each other from 0 to 3, two bytes each. Colour 5 therefore sets
  // the top bit of bytes 0 and 4.
  EXPECT_EQ(row0, (std::vector<uint8_t>{0x80, 0, 0, 0, 0x80, 0, 0, 0}));
  const std::vector<uint8_t> row1(image.begin() + 12, image.begin() + 20);
  // Screen x 12 is image x 9: the second byte of plane 3, bit 6.
  EXPECT_EQ(row1, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x40}));  // image x 9
}

TEST_F(Graph, GetAndPutImageRoundTripAtAnyAlignment) {
  paintTestCard();
  // Starts at x 103, off a byte boundary, and is 49 pixels wide, so the last byte of each row is
  // only partly used.
  const std::vector<uint8_t> image = capture(103, 51, 151, 83);
  // Since 200 is a multiple of 8, shifts 0 and 8 start on a byte boundary, while 1 and 5 spread
  // each image byte over two screen bytes.
  for (int dx : {0, 1, 5, 8}) {
    // The copy goes to page 1 so that the original on page 0 stays for the comparison.
    graph::setActivePage(1);
    graph::clearDevice();
    graph::putImage(200 + dx, 100, image.data(), graph::CopyPut);
    for (int y = 0; y <= 32; ++y)
      for (int x = 0; x <= 48; ++x)
        ASSERT_EQ(px(200 + dx + x, 100 + y, 1), px(103 + x, 51 + y, 0)) << dx << ":" << x << "," << y;
    // The unused bits that pad each row to 7 bytes must not be painted.
    EXPECT_EQ(inkBox(1).x2, 248 + dx);  // nothing past the image's right edge
    graph::setActivePage(0);
  }
}

TEST_F(Graph, PutImageModes) {
  // Image: colours 0b0011 and 0b0110 side by side; screen under it 0b0101.
  graph::putPixel(0, 0, 3);
  graph::putPixel(1, 0, 6);
  const std::vector<uint8_t> image = capture(0, 0, 1, 0);
  struct Case {
    int mode;
    int left, right;
  };
  // The modes combine image and screen bit by bit, so exclusive-or gives 3 ^ 5 = 6. NotPut ignores
  // the screen and writes the inverted image: 3 becomes 12 and 6 becomes 9.
  const Case cases[] = {
      {graph::CopyPut, 3, 6},        {graph::XorPut, 3 ^ 5, 6 ^ 5},     {graph::OrPut, 3 | 5, 6 | 5},
      {graph::AndPut, 3 & 5, 6 & 5}, {graph::NotPut, 15 & ~3, 15 & ~6},
  };
  for (const Case& c : cases) {
    graph::setFillStyle(graph::SolidFill, 5);
    // Puts the background back before each mode and leaves one pixel of 5 on either side of the
    // image, to show a write that goes too far.
    graph::bar(9, 10, 12, 10);
    graph::putImage(10, 10, image.data(), c.mode);
    EXPECT_EQ(px(10, 10), c.left) << c.mode;
    EXPECT_EQ(px(11, 10), c.right) << c.mode;
    EXPECT_EQ(px(9, 10), 5) << c.mode;
    EXPECT_EQ(px(12, 10), 5) << c.mode;
  }
}

TEST_F(Graph, PutImageIsClipped) {
  graph::bar(0, 0, 15, 15);
  const std::vector<uint8_t> image = capture(0, 0, 15, 15);
  graph::clearDevice();
  // Of the 16 x 16 image only 10 columns and 10 rows fit before the screen ends.
  graph::putImage(630, 340, image.data(), graph::CopyPut);  // the screen's corner
  EXPECT_EQ(inkBox(), (Box{630, 340, 639, 349}));
  graph::clearDevice();
  // The first 5 columns and 3 rows are lost, so the image's last pixel, 15, lands at x 10 and y
  // 12.
  graph::putImage(-5, -3, image.data(), graph::CopyPut);
  EXPECT_EQ(inkBox(), (Box{0, 0, 10, 12}));
  graph::clearDevice();
  graph::setViewPort(100, 100, 107, 103, true);
  // The image would start at screen x 96; the 8 x 4 viewport shows its columns 4 to 11 and its
  // first 4 rows.
  graph::putImage(-4, 0, image.data(), graph::CopyPut);
  EXPECT_EQ(inkBox(), (Box{100, 100, 107, 103}));
  graph::clearDevice();
  graph::setViewPort(100, 100, 107, 103, false);
  // The same call without clipping shows the whole image, including the 4 columns left of the
  // viewport.
  graph::putImage(-4, 0, image.data(), graph::CopyPut);
  EXPECT_EQ(inkBox(), (Box{96, 100, 111, 115}));
}

TEST_F(Graph, GetImageReadsOffScreenAsZero) {
  graph::bar(0, 0, 639, 349);
  // Only x 0 to 3 and y 345 to 349 exist on the screen, which are image columns 4 to 7 and rows 0
  // to 4. Put at (20, 20), they appear at 24 to 27 by 20 to 24.
  const std::vector<uint8_t> image = capture(-4, 345, 3, 352);  // 8 x 8 over the corner
  graph::clearDevice();
  graph::putImage(20, 20, image.data(), graph::CopyPut);
  EXPECT_EQ(inkBox(), (Box{24, 20, 27, 24}));
}

// ---------------------------------------------------------------------------
// Text.

TEST_F(Graph, DefaultFontMetrics) {
  EXPECT_EQ(graph::textWidth("Ok"), 16);
  EXPECT_EQ(graph::textHeight("Ok"), 8);
  EXPECT_EQ(graph::textWidth(""), 0);
  // The 8 x 8 cell is multiplied by the character size: 2 letters x 8 x 3 = 48 wide and 24 high.
  graph::setTextStyle(graph::DefaultFont, graph::HorizDir, 3);
  EXPECT_EQ(graph::textWidth("Ok"), 48);
  EXPECT_EQ(graph::textHeight("Ok"), 24);
  // For vertical text the width is still measured along the line of writing: 3 letters x 8 x 2 =
  // 48.
  graph::setTextStyle(graph::DefaultFont, graph::VertDir, 2);
  EXPECT_EQ(graph::textWidth("abc"), 48);
  EXPECT_EQ(graph::textHeight("abc"), 16);
}

TEST_F(Graph, BitmapGlyphsAreDrawnPixelForPixel) {
  const uint8_t c = 'K';
  const uint8_t* glyph = fonts::bitmap8x8().glyph(c);
  graph::setColour(10);
  graph::outTextXY(101, 50, std::string(1, static_cast<char>(c)));
  graph::setTextStyle(graph::DefaultFont, graph::HorizDir, 2);
  graph::outTextXY(201, 50, std::string(1, static_cast<char>(c)));
  graph::setTextStyle(graph::DefaultFont, graph::VertDir, 1);
  // Vertical text runs upwards. With the bottom at y 150, the cell takes rows 142 to 149.
  graph::setTextJustify(graph::LeftText, graph::BottomText);
  graph::outTextXY(301, 150, std::string(1, static_cast<char>(c)));
  for (int r = 0; r < 8; ++r)
    for (int b = 0; b < 8; ++b) {
      // Bit 7 of a glyph row is its leftmost pixel, hence the shift by 7 - b.
      const int on = (glyph[r] >> (7 - b)) & 1 ? 10 : 0;
      ASSERT_EQ(px(101 + b, 50 + r), on) << r << "," << b;
      // At size 2 a glyph pixel becomes a 2 x 2 block; this looks at the block's lower right
      // pixel.
      ASSERT_EQ(px(201 + 2 * b + 1, 50 + 2 * r + 1), on) << r << "," << b;
      // A quarter turn counter-clockwise: the glyph's top faces left.
      ASSERT_EQ(px(301 + r, 149 - b), on) << r << "," << b;
    }
}

// Where the text lands for each justification, relative to where left/top puts it.
TEST_F(Graph, JustificationMovesTheTextBox) {
  const std::string text = "Wide";
  struct Case {
    // The shifts are counted in half widths and half heights: -1 moves by half the text's size and
    // -2 by all of it.
    int horiz, vert;
    int dx, dy;  // in widths and heights: 0, -1/2, -1
  };
  const Case cases[] = {
      {graph::LeftText, graph::TopText, 0, 0},       {graph::CenterText, graph::TopText, -1, 0},
      {graph::RightText, graph::TopText, -2, 0},     {graph::LeftText, graph::VCenterText, 0, -1},
      {graph::RightText, graph::BottomText, -2, -2}, {graph::CenterText, graph::VCenterText, -1, -1},
  };
  for (int font : {static_cast<int>(graph::DefaultFont), static_cast<int>(graph::SmallFont)}) {
    graph::setTextStyle(font, graph::HorizDir, font == graph::DefaultFont ? 1 : 4);
    const int w = graph::textWidth(text), h = graph::textHeight(text);
    graph::clearDevice();
    graph::setTextJustify(graph::LeftText, graph::TopText);
    graph::outTextXY(300, 150, text);
    // The base is measured, not calculated, so the blank margin around the letters in their cells
    // cancels out of the comparison.
    const Box base = inkBox();
    ASSERT_FALSE(base.empty());
    for (const Case& c : cases) {
      graph::clearDevice();
      graph::setTextJustify(c.horiz, c.vert);
      graph::outTextXY(300, 150, text);
      // Halves are whole-number divisions. In the bitmap font "Wide" is 32 x 8, so centring moves
      // it 16 to the left and right-justifying 32.
      const int sx = c.dx == 0 ? 0 : c.dx == -1 ? -(w / 2) : -w;
      const int sy = c.dy == 0 ? 0 : c.dy == -1 ? -(h / 2) : -h;
      EXPECT_EQ(inkBox(), (Box{base.x1 + sx, base.y1 + sy, base.x2 + sx, base.y2 + sy}))
          << "font " << font << " justify " << c.horiz << "," << c.vert;
    }
  }
}

TEST_F(Graph, BottomRightTextEndsAtTheCorner) {
  // The bitmap cell of "10" justified right and bottom at (70, 50) ends one
  // pixel inside that point.
  graph::setTextJustify(graph::RightText, graph::BottomText);
  // A full block inks its whole cell, so the ink shows the cells themselves: 70 - 16 = 54 to 69
  // across and 50 - 8 = 42 to 49 down.
  graph::outTextXY(70, 50, std::string(2, '\xDB'));  // full blocks
  EXPECT_EQ(inkBox(), (Box{54, 42, 69, 49}));
}

TEST_F(Graph, OutTextAdvancesOnlyWhenLeftJustified) {
  graph::moveTo(10, 10);
  graph::outText("abc");
  // Three letters of 8 pixels move the position from 10 to 34. Centred or vertical text is drawn
  // without moving it, as the later checks show.
  EXPECT_EQ(graph::getX(), 34);
  graph::setTextJustify(graph::CenterText, graph::TopText);
  graph::outText("abc");
  EXPECT_EQ(graph::getX(), 34);
  graph::setTextJustify(graph::LeftText, graph::TopText);
  graph::setTextStyle(graph::DefaultFont, graph::VertDir, 1);
  graph::outText("abc");
  EXPECT_EQ(graph::getX(), 34);
  EXPECT_EQ(graph::getY(), 10);
}

TEST_F(Graph, StrokedTextFollowsFontAndScaling) {
  const fonts::StrokeFont& small = fonts::smallFont();
  graph::setTextStyle(graph::SmallFont, graph::HorizDir, 4);
  const int h4 = graph::textHeight("H");
  EXPECT_EQ(h4, static_cast<int>(std::lround(small.capHeight * small.pixelsPerUnit)));
  const int w4 = graph::textWidth("HELLO");
  EXPECT_GT(w4, 0);
  // Size 4 is the font's natural size, with factor 1. Size 7 doubles it, so the expected height is
  // rounded after doubling, not before.
  graph::setTextStyle(graph::SmallFont, graph::HorizDir, 7);  // twice size 4
  EXPECT_EQ(graph::textHeight("H"), static_cast<int>(std::lround(small.capHeight * small.pixelsPerUnit * 2)));
  // The ratios apply to the size 4 letters: three times as wide and half as high. The width may
  // differ by 2 because w4 is itself a whole number of pixels and its rounding is tripled.
  graph::setUserCharSize(3, 1, 1, 2);
  EXPECT_EQ(graph::getTextSettings().charSize, graph::kUserCharSize);
  EXPECT_NEAR(graph::textWidth("HELLO"), 3 * w4, 2);
  EXPECT_EQ(graph::textHeight("H"), static_cast<int>(std::lround(small.capHeight * small.pixelsPerUnit / 2)));
  // A divisor of 0 is refused, and the ratios set before it survive, as the last check shows.
  graph::setUserCharSize(1, 0, 1, 1);
  EXPECT_EQ(graph::graphResult(), graph::grError);
  // The size stays user after setTextStyle(..., 0), with the ratios kept.
  graph::setTextStyle(graph::SmallFont, graph::HorizDir, graph::kUserCharSize);
  EXPECT_NEAR(graph::textWidth("HELLO"), 3 * w4, 2);
}

TEST_F(Graph, StrokedCapitalsSpanTopToBaseline) {
  for (int font : {static_cast<int>(graph::SmallFont), static_cast<int>(graph::TriplexFont)}) {
    graph::setTextStyle(font, graph::HorizDir, 4);
    const int h = graph::textHeight("H");
    graph::clearDevice();
    graph::outTextXY(100, 100, "H");
    const Box top = inkBox();
    EXPECT_EQ(top.y1, 100) << font;
    // A stroked H runs from the top line to the baseline with both included, so it covers h + 1
    // rows, whereas a bitmap cell ends one pixel earlier.
    EXPECT_EQ(top.y2, 100 + h) << font;
    graph::clearDevice();
    graph::setTextJustify(graph::LeftText, graph::BottomText);
    graph::outTextXY(100, 200, "H");
    EXPECT_EQ(inkBox().y2, 200) << font;  // the baseline
    // Puts the justification back for the second font, whose first check again expects the text
    // below y 100.
    graph::setTextJustify(graph::LeftText, graph::TopText);
  }
}

TEST_F(Graph, StrokedTextIsClippedToTheViewport) {
  graph::setTextStyle(graph::SmallFont, graph::HorizDir, 10);
  graph::setViewPort(0, 0, 40, 40, true);
  graph::outTextXY(0, 0, "WWWWWW");
  const Box b = inkBox();
  // Guards against passing because nothing was drawn: clipping must cut the letters at the edge
  // and not drop the text.
  EXPECT_FALSE(b.empty());
  EXPECT_LE(b.x2, 40);
  EXPECT_LE(b.y2, 40);
}

TEST_F(Graph, InvalidTextSettingsAreRefused) {
  // An unknown font number leaves an error code and the earlier font in place.
  graph::setTextStyle(7, graph::HorizDir, 1);
  EXPECT_EQ(graph::graphResult(), graph::grInvalidFontNum);
  EXPECT_EQ(graph::getTextSettings().font, graph::DefaultFont);
  // A size above the range is not refused but lowered to 10, the largest.
  graph::setTextStyle(graph::SmallFont, graph::HorizDir, 25);
  EXPECT_EQ(graph::getTextSettings().charSize, 10);
  graph::setTextJustify(5, graph::TopText);
  EXPECT_EQ(graph::graphResult(), graph::grError);
}

}  // namespace
