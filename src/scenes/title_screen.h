// The title picture that opens and closes the tour: a starburst with a small
// flow diagram on a grid, a pile of cubes in front of a pulsing disc, the giant
// words with their shadow and the version, animated by cycling the palette.
#pragma once

#include <array>
#include <cstdint>

#include "platform/graph.h"

namespace velt::scenes {

// Palette register values of the picture, colours 0..15.
constexpr std::array<uint8_t, 16> titlePalette = {0x0E, 0x30, 0x18, 0x1F, 0x00, 0x0D, 0x32, 0x02,
                                                  0x12, 0x16, 0x39, 0x0B, 0x1B, 0x26, 0x36, 0x37};
// The disc's colour through the pulse, k = 1..4.
constexpr std::array<uint8_t, 4> pulseTable = {0x0D, 0x1D, 0x0F, 0x1F};
constexpr double titleVersion = 1.3;

// Draws the picture, animates it for at least 5 seconds (the next script
// section plays over it on the first pass) and leaves a cleared screen with the
// default settings and palette.
void titleScreen();

// One cube at (x, y) with depth z projected obliquely at 30 degrees; the
// outlines are drawn in the current colour.
void drawCube(int16_t x, int16_t y, int16_t z, int16_t size, int16_t frontColour, int16_t topColour,
              int16_t sideColour);
// The disc and the 19 cubes, back to front.
void drawCubePile();
// A solid four-cornered polygon outlined in the current colour.
void fillQuad(const std::array<platform::graph::Point, 4>& corners, int colour);

}  // namespace velt::scenes
