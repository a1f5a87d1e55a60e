// Push buttons: a labelled raised face with a drop shadow that sinks into its
// shadow when pressed and rises again when released, with click sounds, and puts
// its key into the BIOS keyboard buffer.  A button belongs to the routine that
// creates it; a popup window only positions and shows it.
#pragma once

#include <cstdint>

#include "containers/lists.h"
#include "toolkit/colours.h"

namespace velt::toolkit {

struct Button {
  int16_t width = 0, height = 0;  // the face covers (x, y)-(x + width, y + height)
  int16_t x = 0, y = 0;           // inside the window until drawPopup puts the face's screen position here
  uint16_t pressKey = 0;          // scan code x 256 + character; 0 for none
  uint16_t releaseKey = 0;
  uint8_t depth = 0;          // shadow thickness, and how far the face travels
  uint8_t colourBelow = 255;  // the screen colour at (x, y + 1) when shown
  bool pressed = false;
  bool clickSound = true;
  uint16_t delay = 1;  // each animation frame waits delay div 2 ms twice
  Str caption;
  ColourSet captionColours{};
  ColourSet faceColours{};
  void* underImage = nullptr;  // the screen under the button; without it no animation
  uint16_t underImageSize = 0;
  uint8_t hPad = 6, vPad = 6;  // margins around the caption
};

void initButton(Button& button, int16_t x, int16_t y, const Str& caption, ColourSet captionColours,
                ColourSet faceColours, uint16_t pressKey, uint16_t releaseKey, uint8_t depth);
void showButton(Button& button);
void drawButtonFace(int16_t x, int16_t y, int16_t shadowDepth, const Button& button);
void pressButton(Button& button);
void releaseButton(Button& button);
// Inside the face or its shadow, edges excluded.
bool buttonHit(int16_t px, int16_t py, const Button& button);
void doneButton(Button& button);

}  // namespace velt::toolkit
