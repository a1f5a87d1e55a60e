// The software pointer and the mouse driver layer.  The program draws its own
// arrow (four mirrored variants of one 11 x 16 image) over a saved copy of the
// screen; the real mouse and the playback pointer share it.
#pragma once

#include <cstdint>

namespace velt::input {

extern bool pointerDrawn;
extern bool spritesBuilt;
extern bool mousePresent;
extern int16_t mouseX, mouseY;
extern int16_t pointerX, pointerY;
extern bool handlerInstalled;

void buildPointerSprites();
void ensurePointerSprites();
void drawPointerSprite(int16_t x, int16_t y);
void erasePointerSprite(int16_t x, int16_t y);
void showPointerAt(int16_t x, int16_t y);
void hidePointerAt(int16_t x, int16_t y);

void resetMouse(bool& present, uint8_t& buttons);
void disableMouse();
bool isPointerVideoMode();
void readMouseState(uint16_t& buttons, int16_t& x, int16_t& y);
void showMousePointer();
bool hideMousePointer();
void setMousePosition(int16_t x, int16_t y);
void setMousePage(int page);
void installMouseHandler();
void restoreMouseHandler();
void mouseMoveHandler(uint16_t condition, uint16_t buttons, int16_t x, int16_t y);

// The sprite images and saveUnder live on the DOS heap.  A new power-on
// replaces the heap, so code that powers the machine on again (the tests)
// forgets them and the rest of this state with this call: every variable above
// back to its initial value, nothing built, no arrow drawn.
void resetPointer();

}  // namespace velt::input
