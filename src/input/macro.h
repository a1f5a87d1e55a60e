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

// The tokens of a macro, as written: "E" the end (also of an exhausted macro),
// "M" a relative move, "MB" a click, "C" the hook, "D" the step delay, "_x" the
// key x, "MS" store the pointer's place, "MR" move back there, "GB" go to a
// button, "P" a pause, "KU" and "KD" the arrow keys.
enum class MacroKind { End, Move, Click, Hook, Delay, Key, StorePoint, MoveBack, GoToButton, Pause, KeyUp, KeyDown };

struct MacroToken {
  MacroKind kind = MacroKind::End;
  // Move: the distances; MoveBack: the stored point; Click: the button (0 when
  // none is given); Delay, Pause: the milliseconds; GoToButton: the button.
  // 0 where the token has no number.
  int16_t a = 0, b = 0;
  uint8_t key = 0;  // Key: the character
};

// Takes the next token off macroText and does what reading it does (the hook,
// the step delay, the stored point).
MacroToken readMacroToken();
void movePointer(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Glides the pointer for a Move or a MoveBack token; false for any other token.
bool playPointerMove(const MacroToken& token);
[[noreturn]] void macroError();
void flushInput();

// Every variable above back to its initial value (velt::resetProgram).
void resetPlayback();

}  // namespace velt::input
