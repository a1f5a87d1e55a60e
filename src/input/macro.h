// Input macro playback: the token language that scenes put into macroText for a
// dialog or a menu to play, and the animated glide of the playback pointer.
#pragma once

#include <cstdint>

#include "containers/lists.h"

namespace velt::input {

extern bool playbackMode;
extern Str macroText;
extern uint16_t stepDelay;
extern void (*macroHook)();
extern int16_t savedPointerX, savedPointerY;
extern Str macroTokenKind;
extern int16_t macroArgA, macroArgB;

void readMacroToken(Str& kind, int16_t& a, int16_t& b);
void movePointer(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
[[noreturn]] void macroError();
void flushInput();

// Every variable above back to its initial value (for code that powers the
// machine on again: the tests).
void resetPlayback();

}  // namespace velt::input
