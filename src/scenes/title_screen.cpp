/*
 * Draws a picture once and then moves it by rewriting palette registers, without redrawing its
 * shapes. titleScreen() sets the palette, draws frame, texts, cubes and flow diagram, and hands
 * over to animate(). The helpers share the graphics library's current colour, fill, line style and
 * position, so what one leaves set is what the next starts with. A shape's colour number also
 * decides its motion: register 5 pulses, 7 to 15 are exchanged in groups of three, and the rest
 * stay still.
 */
#include "scenes/title_screen.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <numbers>
#include <utility>

#include "input/macro.h"
#include "pacing/pacing.h"
#include "platform/clock.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "scenes/scene_trace.h"
#include "screen/graphics_settings.h"
#include "script/window_script.h"

namespace velt::scenes {

namespace graph = platform::graph;
using graph::Point;

namespace {

// The oblique projection of the cubes' depth.
const double cos30 = std::cos(std::numbers::pi / 6);
const double sin30 = std::sin(std::numbers::pi / 6);

// The last two points close the outline near the first.
constexpr Point kStarburst[24] = {{423, 62},  {418, 9},   {466, 54},  {494, 7},   {515, 56},  {615, 8},
                                  {543, 84},  {619, 96},  {547, 121}, {624, 152}, {548, 152}, {608, 244},
                                  {500, 184}, {471, 228}, {440, 185}, {366, 219}, {390, 162}, {317, 164},
                                  {378, 122}, {300, 97},  {380, 90},  {297, 20},  {421, 60},  {423, 62}};

// The pile's reference point.
constexpr int kPileX = 70, kPileY = 90, kPileZ = 0;

// Each lineRel() starts where the one before ended, so the caller sets the start once, and steps
// that add up to zero close the figure.
void lineSteps(std::initializer_list<Point> steps) {
  for (const Point& s : steps) graph::lineRel(s.x, s.y);
}

// Starts at the left end of the top edge: from (460, 85) it covers x 455 to 475 and y 85 to 95,
// and the position returns to (460, 85).
void hexagonSteps() { lineSteps({{10, 0}, {5, 5}, {-5, 5}, {-10, 0}, {-5, -5}, {5, -5}}); }

void drawFrameAndStarburst() {
  graph::setFillStyle(graph::SolidFill, 0);
  graph::bar(0, 0, 639, 349);
  graph::setColour(1);
  graph::setLineStyle(graph::SolidLn, 0, graph::ThickWidth);
  graph::rectangle(1, 1, 638, 348);
  // The starburst's outline still has the thick lines.
  graph::setColour(2);
  graph::setFillStyle(graph::SolidFill, 2);
  graph::fillPoly(24, kStarburst);
}

void drawTexts() {
  graph::setTextStyle(graph::SmallFont, graph::HorizDir, 5);
  graph::setUserCharSize(7, 4, 6, 4);
  graph::setColour(2);
  // Written twice, one pixel apart: bold.
  graph::outTextXY(21, 120, "The part of Korvane Computer");
  graph::outTextXY(20, 120, "The part of Korvane Computer");

  graph::setUserCharSize(4, 1, 10, 1);
  for (int i = 1; i <= 3; ++i) {
    // The last, colour-3 copy lies on top of its colour-4 shadow.
    graph::setColour(i < 3 ? 4 : 3);
    // The copies start at x 19, 18 and 17, so the shadow shows on the right of the letters.
    graph::outTextXY(20 - i, 130, "TESSELLARIUM");
    graph::outTextXY(180 - i, 220, "KORVANE");
  }

  graph::setTextStyle(graph::DefaultFont, graph::HorizDir, 1);
  graph::setColour(4);
  screen::pushGraphicsSettings();
  graph::setTextJustify(graph::CenterText, graph::VCenterText);
  char version[16];
  std::snprintf(version, sizeof version, "%.1f", titleVersion);
  graph::outTextXY(graph::getMaxX() / 2, 320, cp("Версия ") + version);
  screen::popGraphicsSettings();
}

// A grid of 5-pixel cells with a start symbol, an action, a branch whose one
// way loops back above the action, and an end symbol.
void drawFlowDiagram() {
  graph::setFillStyle(graph::SolidFill, 2);
  graph::bar(420, 70, 510, 170);
  graph::setColour(0);
  for (int i = 0; i <= 18; ++i) graph::line(420 + 5 * i, 70, 420 + 5 * i, 170);
  for (int i = 0; i <= 20; ++i) graph::line(420, 70 + 5 * i, 510, 70 + 5 * i);

  graph::setColour(13);
  graph::moveTo(460, 85);
  hexagonSteps();
  graph::moveTo(465, 95);
  lineSteps({{0, 10}});
  graph::setColour(14);
  // The connector ended at (465, 105), the middle of the box's top edge, so the box needs no
  // moveTo() and closes on that point.
  lineSteps({{10, 0}, {0, 10}, {-20, 0}, {0, -10}, {10, 0}});
  graph::moveTo(465, 115);
  lineSteps({{0, 5}});
  graph::setColour(15);
  lineSteps({{10, 5}, {-10, 5}, {-10, -5}, {10, -5}});
  graph::setColour(13);
  graph::moveTo(475, 125);
  // From the diamond's right corner through (485, 125) and (485, 100) to (465, 100), halfway down
  // the first connector; the last three steps are the arrowhead there.
  lineSteps({{10, 0}, {0, -25}, {-20, 0}, {2, 2}, {0, -4}, {-2, 2}});
  graph::moveTo(455, 125);
  lineSteps({{-10, 0}, {0, 10}, {20, 0}, {0, 10}});
  graph::setColour(8);
  // The branch ended at (465, 145); five pixels to the left centres the symbol's 10-pixel top edge
  // under it.
  graph::moveRel(-5, 0);
  hexagonSteps();
}

// The three colour triples (7, 8, 9), (10, 11, 12), (13, 14, 15) turn by one
// step per phase.
void cyclePalette(std::array<uint8_t, 16>& palette, int phase) {
  // Each phase exchanges one pair per triple in place, so the caller must pass the same array on.
  // From a, b, c the phases 1, 2, 3 give b, a, c, then b, c, a, then a, c, b; a second round
  // brings a, b, c back.
  static constexpr int kSwaps[3][3][2] = {
      {{7, 8}, {10, 11}, {13, 14}}, {{8, 9}, {11, 12}, {14, 15}}, {{7, 9}, {10, 12}, {13, 15}}};
  for (const auto& s : kSwaps[phase - 1]) std::swap(palette[s[0]], palette[s[1]]);
}

// k runs 2, 3, 4, 3, 2, 1 and the swaps also repeat after six passes, so the whole cycle takes six
// passes of at least 150 ms each. The timer is read before the script section starts, so time
// spent in that call counts towards the five seconds.
void animate() {
  std::array<uint8_t, 16> palette = titlePalette;
  int phase = 1;
  int k = 1;
  bool rising = true;
  bool started = false;
  uint32_t timer = 0;
  pacing::readTicks(timer);
  for (;;) {
    cyclePalette(palette, phase);
    phase = phase == 3 ? 1 : phase + 1;
    if (rising) {
      if (++k == 4) rising = false;
    } else {
      if (--k == 1) rising = true;
    }
    palette[5] = pulseTable[k - 1];
    graph::setAllPalette(palette.data());
    platform::clock::delayMs(150);
    if (!started) {
      started = true;
      script::playSection();
    }
    if (pacing::secondsElapsed(5, timer)) break;
  }
}

}  // namespace

// The corners must follow one another around the shape; swapping two neighbours would cross the
// outline. The fill style stays changed afterwards.
void fillQuad(const std::array<Point, 4>& corners, int colour) {
  graph::setFillStyle(graph::SolidFill, colour);
  graph::fillPoly(4, corners.data());
}

void drawCube(int16_t x, int16_t y, int16_t z, int16_t size, int16_t frontColour, int16_t topColour,
              int16_t sideColour) {
  // Positive depth shifts the cube right and down, and truncation is towards zero: z = -13 gives
  // 11 pixels left and 6 up. A size of 10 makes the front 10 by 8, with the top and side leaning 4
  // right and 2 up.
  const int px = x + static_cast<int>(std::trunc(z * cos30));
  const int py = y + static_cast<int>(std::trunc(z * sin30));
  const int s = size;
  const int h = static_cast<int>(std::trunc(s * 0.8));
  const int d = static_cast<int>(std::trunc(s * 0.5));
  const int dx = static_cast<int>(std::trunc(d * cos30));
  const int dy = -static_cast<int>(std::trunc(d * sin30));

  graph::setFillStyle(graph::SolidFill, frontColour);
  graph::bar(px, py, px + s, py + h);
  graph::rectangle(px, py, px + s, py + h);
  fillQuad({Point{px, py}, {px + s, py}, {px + s + dx, py + dy}, {px + dx, py + dy}}, topColour);
  fillQuad({Point{px + s, py}, {px + s, py + h}, {px + s + dx, py + h + dy}, {px + s + dx, py + dy}}, sideColour);
}

void drawCubePile() {
  // Outline and filling both use 5, the register that animate() pulses, so the whole disc changes
  // together.
  graph::setColour(5);
  graph::setFillStyle(graph::SolidFill, 5);
  graph::pieSlice(48, 37, 0, 360, 40);

  graph::setColour(4);
  const int x0 = kPileX - 19;
  int y0 = kPileY - 30;
  const int z0 = kPileZ - 13;
  auto cube = [](int x, int y, int z) {
    drawCube(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z), 10, 6, 6, 6);
  };
  // Two lower layers of 1 and 4 cubes, then 9, 4 and 1 from the middle up:
  // a diamond-shaped pile, drawn back to front.
  for (int i = 1; i <= 2; ++i)
    for (int n = i; n >= 1; --n)
      for (int j = 1; j <= i; ++j)
        cube(x0 + 13 * (j - 1) + 13 * (n - 1) - 13 * (i - 1), y0 - 10 * (i - 1), z0 - 9 * (n - 1) + (9 * (i - 1)) / 2);
  // y0 drops from 60 to 20, so the layers i = 3, 2, 1 lie at y 40, 30 and 20 and continue the 60
  // and 50 of the first two.
  y0 -= 40;
  for (int i = 3; i >= 1; --i)
    for (int n = i; n >= 1; --n)
      for (int j = 1; j <= i; ++j)
        cube(x0 + 13 * (j - 1) + 13 * (n - 1) - 13 * (i - 1), y0 + 10 * (i - 1), z0 - 9 * (n - 1) + (9 * (i - 1)) / 2);
}

void titleScreen() {
  SceneTrace guard("titleScreen");
  input::flushInput();
  graph::setAllPalette(titlePalette.data());
  drawFrameAndStarburst();
  drawTexts();
  // The scenes' random draws go on from this seed.
  platform::dos::randomize();
  // The frame left thick lines set; the cube edges and the 5-pixel grid need thin ones.
  graph::setLineStyle(graph::SolidLn, 0, graph::NormWidth);
  drawCubePile();
  drawFlowDiagram();
  animate();

  input::flushInput();
  // Cleared before the palette goes back, or the picture would appear for a moment in the default
  // colours.
  graph::clearDevice();
  graph::graphDefaults();
  uint8_t defaults[16];
  graph::getDefaultPalette(defaults);
  graph::setAllPalette(defaults);
}

}  // namespace velt::scenes
