// What the monitor shows at a moment: the visible EGA page through the palette
// registers, or the 80 x 25 text screen in the 8 x 14 font with its blinking
// cursor.  Both are 640 x 350 pixels of 16 colour numbers plus the 16 colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace host {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 350;

struct ScreenImage {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(kScreenWidth * kScreenHeight);  // colour numbers
  std::array<uint32_t, 16> colours{};                                                // 0xRRGGBB of each colour number
  bool textMode = false;

  uint32_t rgb(int x, int y) const { return colours[pixels[y * kScreenWidth + x]]; }
};

// The text mode's blink: the cursor shows for 8 of every 16 frames of 1/70 s,
// blinking characters for 16 of every 32.
bool cursorBlinkOn(platform::MachineTime now);
bool characterBlinkOn(platform::MachineTime now);
// The next moment after `now` at which the text screen's blink changes.
platform::MachineTime nextBlinkChange(platform::MachineTime now);

bool inTextMode();
// Fills `image` with the screen as it is now (the blink phase of `now`).
void captureScreen(platform::MachineTime now, ScreenImage& image);

// The text screen as 25 lines of UTF-8, trailing blanks removed (the PC's
// graphic characters shown as they look).
std::string textScreenUtf8();

}  // namespace host
