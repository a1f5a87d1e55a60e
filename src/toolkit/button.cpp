/*
 * Draws a button and animates its travel into and out of its shadow. initButton measures the
 * caption and must come first; showButton then captures the colour and the image under the button.
 * pressButton and releaseButton do nothing without that image, and the pressed flag makes them
 * take turns. Both run animationFrame once per pixel of travel, then queue the button's key.
 * doneButton frees the image without drawing it back.
 */
#include "toolkit/button.h"

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/speaker.h"
#include "screen/graphics_settings.h"

namespace velt::toolkit {

namespace graph = platform::graph;
namespace dos = platform::dos;

namespace {

// Clearing the pointer makes a second call do nothing, and also keeps the button from being
// pressed until it is shown again.
void releaseUnderImage(Button& b) {
  if (b.underImage != nullptr) {
    dos::freeMem(b.underImage, b.underImageSize);
    b.underImage = nullptr;
    b.underImageSize = 0;
  }
}

// One frame of an animation: paint the strips the face leaves at its top and
// left, draw the face at (x + n, y + n), click, wait.  The clicks drive the
// speaker directly; the viewer's sound switch does not silence them.
void animationFrame(const Button& b, int n, unsigned baseHz) {
  graph::setColour(b.colourBelow);
  graph::line(b.x + n - 1, b.y + n - 1, b.x + b.width + n - 1, b.y + n - 1);
  graph::line(b.x + n - 1, b.y + n - 1, b.x + n - 1, b.y + b.height + n - 1);
  // The shadow shrinks by as much as the face travels, so its outer edge stays put: at depth 4,
  // frame 1 moves the face by 1 and leaves a shadow of 3.
  drawButtonFace(static_cast<int16_t>(b.x + n), static_cast<int16_t>(b.y + n), static_cast<int16_t>(b.depth - n), b);
  if (b.clickSound) platform::speaker::sound(baseHz + platform::dos::random(100));
  // The click sounds during the first half of the wait only. The default delay of 1 halves to 0
  // ms.
  platform::clock::delayMs(b.delay / 2);
  platform::speaker::noSound();
  platform::clock::delayMs(b.delay / 2);
}

}  // namespace

void initButton(Button& button, int16_t x, int16_t y, const Str& caption, ColourSet captionColours,
                ColourSet faceColours, uint16_t pressKey, uint16_t releaseKey, uint8_t depth) {
  Button b;
  graph::setTextStyle(graph::DefaultFont, graph::HorizDir, 1);
  b.caption = caption.substr(0, 255);
  b.width = static_cast<int16_t>(graph::textWidth(b.caption) + b.hPad);
  b.height = static_cast<int16_t>(graph::textHeight(b.caption) + b.vPad);
  b.x = x;
  b.y = y;
  b.pressKey = pressKey;
  b.releaseKey = releaseKey;
  b.depth = depth;
  b.captionColours = captionColours;
  b.faceColours = faceColours;
  // Replaces the whole record, underImage included, so a button that has been shown must go
  // through doneButton first.
  button = b;
}

void drawButtonFace(int16_t x, int16_t y, int16_t shadowDepth, const Button& button) {
  const Button& b = button;
  screen::pushGraphicsSettings();
  graph::setColour(b.faceColours.extra);
  // Each pass draws the bottom and right edges one pixel closer to the face; a depth of 0 draws no
  // shadow.
  for (int d = shadowDepth; d >= 1; --d) {
    graph::line(x + d, y + b.height + d, x + b.width + d, y + b.height + d);
    graph::line(x + b.width + d, y + b.height + d, x + b.width + d, y + d);
  }
  graph::setFillStyle(b.faceColours.pattern, b.faceColours.fill);
  graph::bar(x, y, x + b.width, y + b.height);
  graph::setColour(b.faceColours.ink);
  graph::rectangle(x + 1, y + 1, x + b.width - 1, y + b.height - 1);

  graph::setTextStyle(graph::DefaultFont, graph::HorizDir, 1);
  graph::setColour(b.captionColours.ink);
  graph::setFillStyle(b.captionColours.pattern, b.captionColours.fill);
  const int left = x + b.hPad / 2, top = y + b.vPad / 2;
  graph::bar(left, top, left + graph::textWidth(b.caption), top + 8);
  graph::setTextJustify(graph::CenterText, graph::VCenterText);
  graph::outTextXY(x + b.width / 2, y + b.height / 2 + 1, b.caption);
  screen::popGraphicsSettings();
}

void showButton(Button& button) {
  Button& b = button;
  screen::pushGraphicsSettings();
  b.colourBelow = static_cast<uint8_t>(graph::getPixel(b.x, b.y + 1));
  // A window drawn again shows its buttons again: the old capture goes first.
  releaseUnderImage(b);
  const uint32_t size = graph::imageSize(b.x, b.y, b.x + b.width + b.depth, b.y + b.height + b.depth);
  // The button is drawn even when the capture is skipped, but pressing it then neither animates
  // nor queues a key.
  if (size != 0 && size < dos::maxAvail() / 2) {
    b.underImage = dos::getMem(size);
    b.underImageSize = static_cast<uint16_t>(size);
    graph::getImage(b.x, b.y, b.x + b.width + b.depth, b.y + b.height + b.depth, b.underImage);
  }
  // A pressed button is redrawn as the last frame of pressButton left it: shifted by the full
  // depth, with no shadow.
  if (b.pressed)
    drawButtonFace(static_cast<int16_t>(b.x + b.depth), static_cast<int16_t>(b.y + b.depth), 0, b);
  else
    drawButtonFace(b.x, b.y, b.depth, b);
  screen::popGraphicsSettings();
}

void pressButton(Button& button) {
  Button& b = button;
  if (b.pressed || b.underImage == nullptr) return;
  screen::pushGraphicsSettings();
  for (int a = 1; a <= b.depth; ++a) animationFrame(b, a, 500);
  if (b.pressKey != 0) platform::bios::stuffKey(b.pressKey);
  platform::speaker::noSound();
  b.pressed = true;
  screen::popGraphicsSettings();
}

void releaseButton(Button& button) {
  Button& b = button;
  if (!b.pressed || b.underImage == nullptr) return;
  screen::pushGraphicsSettings();
  // Starts from the sunk position and ends at 0, so depth 4 takes five frames against four for the
  // press.
  for (int n = b.depth; n >= 0; --n) animationFrame(b, n, 250);
  if (b.releaseKey != 0) platform::bios::stuffKey(b.releaseKey);
  platform::speaker::noSound();
  b.pressed = false;
  screen::popGraphicsSettings();
}

bool buttonHit(int16_t px, int16_t py, const Button& button) {
  const Button& b = button;
  // With x 10, width 40 and depth 4, px hits from 11 to 53, pressed or not.
  return b.x < px && px < b.x + b.width + b.depth && b.y < py && py < b.y + b.height + b.depth;
}

void doneButton(Button& button) { releaseUnderImage(button); }

}  // namespace velt::toolkit
