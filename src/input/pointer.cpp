// The software pointer and the mouse driver layer.
//
// The arrow is put on the screen as an AND mask followed by an XOR image, over a
// copy of the pixels beneath that is kept in saveUnder.  Four variants of the
// same arrow let its tip sit on the hot spot anywhere on the 640 x 350 screen:
// near the right edge the arrow points right, near the bottom it points down.

#include "input/pointer.h"

#include <algorithm>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/mouse.h"

namespace velt::input {

namespace graph = platform::graph;
namespace bios = platform::bios;
namespace dos = platform::dos;
namespace mouse = platform::mouse;

bool pointerDrawn = false;
bool spritesBuilt = false;
bool mousePresent = false;
int16_t mouseX = 320, mouseY = 175;
int16_t pointerX = 0, pointerY = 0;
bool handlerInstalled = false;

namespace {

// The arrow with its tip at the top left: B black outline, W white body,
// . transparent.
constexpr int kArrowWidth = 11;
constexpr int kArrowHeight = 16;
constexpr const char* kArrow[kArrowHeight] = {
    "BB.........", "BWB........", "BWWB.......", "BWWWB......", "BWWWWB.....", "BWWWWWB....",
    "BWWWWWWB...", "BWWWWWWWB..", "BWWWWWWWWB.", "BWWWWWWWWWB", "BWWWWWB....", "BWW.BWWB...",
    "BW..BWWB...", ".....BWWB..", ".....BWWB..", "......BWWB.",
};

// Where the arrow may stand; beyond these the tip would take it off screen.
constexpr int kLastStandardX = 620;
constexpr int kLastX = 639;
constexpr int kFirstFlippedY = 330;

// Large enough for the widest save area (12 x 17 pixels).
constexpr uint32_t kSaveUnderBytes = 200;

enum Variant { Standard = 0, Flipped = 1, Mirrored = 2, MirroredFlipped = 3 };

struct SpriteImages {
  void* mask = nullptr;
  void* image = nullptr;
};

SpriteImages sprites[4];
void* saveUnder = nullptr;

// The previous event handler of the mouse driver, put back at program end.
mouse::EventHandler previousHandler = nullptr;
uint16_t previousEventMask = 0;

bool isMirrored(int v) { return v == Mirrored || v == MirroredFlipped; }
bool isFlipped(int v) { return v == Flipped || v == MirroredFlipped; }

Variant variantFor(int x, int y) {
  const bool mirrored = x > kLastStandardX;
  const bool flipped = y >= kFirstFlippedY;
  if (mirrored) return flipped ? MirroredFlipped : Mirrored;
  return flipped ? Flipped : Standard;
}

bool drawableX(int x) { return x >= 0 && x <= kLastX; }

// The top-left corner of the variant's image for a hot spot at (x, y): the
// corner of its save area as well.
graph::Point cornerFor(Variant v, int x, int y) {
  return {isMirrored(v) ? x - (kArrowWidth - 1) : x, isFlipped(v) ? y - (kArrowHeight - 1) : y};
}

// The variant's pixel at column c, row r of its 11 x 16 image.
char arrowPixel(int v, int c, int r) {
  if (isMirrored(v)) c = kArrowWidth - 1 - c;
  if (isFlipped(v)) r = kArrowHeight - 1 - r;
  return kArrow[r][c];
}

// Draws one variant on the active page with its image's corner at (ox, oy):
// the whole silhouette, or only the white body.
void plotArrow(int v, int ox, int oy, bool bodyOnly, int colour) {
  for (int r = 0; r < kArrowHeight; ++r) {
    for (int c = 0; c < kArrowWidth; ++c) {
      const char p = arrowPixel(v, c, r);
      if (p == 'W' || (p == 'B' && !bodyOnly)) graph::putPixel(ox + c, oy + r, colour);
    }
  }
}

void* captureImage(int x1, int y1, int x2, int y2) {
  void* buffer = dos::getMem(graph::imageSize(x1, y1, x2, y2));
  graph::getImage(x1, y1, x2, y2, buffer);
  return buffer;
}

}  // namespace

void buildPointerSprites() {
  if (spritesBuilt) return;
  graph::setActivePage(1);

  const uint32_t saveBytes = std::max(kSaveUnderBytes, graph::imageSize(0, 0, 11, 17));
  saveUnder = dos::getMem(saveBytes);
  graph::getImage(0, 0, 11, 17, saveUnder);

  // Each variant is drawn one pixel in from the side where its save area has the
  // extra column or row, and captured from the same rectangle twice.
  for (int v = Standard; v <= MirroredFlipped; ++v) {
    const int ox = isMirrored(v) ? 0 : 1;
    const int oy = isFlipped(v) ? 0 : 1;
    const int x2 = ox + kArrowWidth - 1;
    const int y2 = oy + kArrowHeight - 1;

    graph::setColour(0);
    graph::setFillStyle(graph::SolidFill, 15);
    graph::bar(0, 0, 20, 20);
    plotArrow(v, ox, oy, false, 0);
    sprites[v].mask = captureImage(ox, oy, x2, y2);

    graph::setColour(15);
    graph::clearDevice();
    plotArrow(v, ox, oy, true, 15);
    sprites[v].image = captureImage(ox, oy, x2, y2);
    graph::clearDevice();
  }

  graph::setActivePage(0);
  spritesBuilt = true;
}

void ensurePointerSprites() { buildPointerSprites(); }

void drawPointerSprite(int16_t x, int16_t y) {
  bios::InterruptsMasked masked;
  if (pointerDrawn) return;
  // Without the images there is nothing to put on the screen.
  if (!spritesBuilt) return;
  pointerDrawn = true;
  if (!drawableX(x)) {
    pointerDrawn = false;
    return;
  }
  const Variant v = variantFor(x, y);
  const graph::Point corner = cornerFor(v, x, y);
  // The save area reaches one column and one row beyond the image on the sides
  // away from the tip.
  const int farX = isMirrored(v) ? x : x + kArrowWidth;
  const int farY = isFlipped(v) ? y : y + kArrowHeight;
  graph::getImage(corner.x, corner.y, farX, farY, saveUnder);
  graph::putImage(corner.x, corner.y, sprites[v].mask, graph::AndPut);
  graph::putImage(corner.x, corner.y, sprites[v].image, graph::XorPut);
}

void erasePointerSprite(int16_t x, int16_t y) {
  bios::InterruptsMasked masked;
  if (!pointerDrawn) return;
  if (!drawableX(x)) return;  // the arrow stays where it is
  pointerDrawn = false;
  const graph::Point corner = cornerFor(variantFor(x, y), x, y);
  graph::putImage(corner.x, corner.y, saveUnder, graph::CopyPut);
}

void showPointerAt(int16_t x, int16_t y) {
  drawPointerSprite(x, y);
  pointerX = x;
  pointerY = y;
}

void hidePointerAt(int16_t x, int16_t y) { erasePointerSprite(x, y); }

// ---------------------------------------------------------------------------
// The mouse driver layer.

void resetMouse(bool& present, uint8_t& buttons) {
  mouse::Registers r;
  r.ax = 0;
  mouse::int33(r);
  present = r.ax != 0;
  if (present) buttons = static_cast<uint8_t>(r.bx & 0xFF);
  mousePresent = present;
}

void disableMouse() { mousePresent = false; }

bool isPointerVideoMode() { return bios::videoMode() == bios::kEgaHiMode; }

void readMouseState(uint16_t& buttons, int16_t& x, int16_t& y) {
  if (!mousePresent) return;
  mouse::Registers r;
  r.ax = 3;
  mouse::int33(r);
  buttons = r.bx;
  x = static_cast<int16_t>(r.cx);
  y = static_cast<int16_t>(r.dx);
  mouseX = x;
  mouseY = y;
}

void showMousePointer() {
  if (!mousePresent || !isPointerVideoMode()) return;
  uint16_t buttons = 0;
  int16_t x = mouseX, y = mouseY;
  readMouseState(buttons, x, y);
  drawPointerSprite(mouseX, mouseY);
}

bool hideMousePointer() {
  if (!mousePresent || !isPointerVideoMode()) return false;
  const bool wasDrawn = pointerDrawn;
  erasePointerSprite(mouseX, mouseY);
  uint16_t buttons = 0;
  int16_t x = mouseX, y = mouseY;
  readMouseState(buttons, x, y);
  return wasDrawn;
}

void setMousePosition(int16_t x, int16_t y) {
  if (!mousePresent) return;
  const bool wasDrawn = pointerDrawn;
  erasePointerSprite(mouseX, mouseY);
  mouse::Registers r;
  r.ax = 4;
  r.cx = static_cast<uint16_t>(x);
  r.dx = static_cast<uint16_t>(y);
  mouse::int33(r);
  mouseX = x;
  mouseY = y;
  if (wasDrawn) drawPointerSprite(mouseX, mouseY);
}

void setMousePage(int page) {
  if (!mousePresent) return;
  mouse::Registers r;
  r.ax = 0x1D;
  r.bx = static_cast<uint16_t>(page);
  mouse::int33(r);
}

void installMouseHandler() {
  if (!mousePresent) return;
  dos::addExitAction(restoreMouseHandler);
  mouse::Registers r;
  r.ax = 0x14;
  r.cx = 1;  // cursor moved
  r.handler = mouseMoveHandler;
  mouse::int33(r);
  previousEventMask = r.cx;
  previousHandler = r.handler;
  handlerInstalled = true;
}

void restoreMouseHandler() {
  if (!mousePresent || !handlerInstalled) return;
  mouse::Registers r;
  r.ax = 0x0C;
  r.cx = previousEventMask;
  r.handler = previousHandler;
  mouse::int33(r);
  handlerInstalled = false;
}

void mouseMoveHandler(uint16_t condition, uint16_t /*buttons*/, int16_t x, int16_t y) {
  bios::InterruptsMasked masked;
  if (condition != 1) return;  // buttons, or movement together with buttons
  const bool wasDrawn = pointerDrawn;
  if (wasDrawn) erasePointerSprite(mouseX, mouseY);
  mouseX = x;
  mouseY = y;
  if (wasDrawn) drawPointerSprite(mouseX, mouseY);
}

void resetPointer() {
  pointerDrawn = false;
  spritesBuilt = false;
  mousePresent = false;
  mouseX = 320;
  mouseY = 175;
  pointerX = 0;
  pointerY = 0;
  handlerInstalled = false;
  for (auto& s : sprites) s = SpriteImages{};
  saveUnder = nullptr;
  previousHandler = nullptr;
  previousEventMask = 0;
}

}  // namespace velt::input
