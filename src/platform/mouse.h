// The mouse driver (interrupt 33h).  Reports no mouse until a host attaches one.
#pragma once

#include <cstdint>

namespace platform::mouse {

struct Registers {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  // Functions 0Ch and 14h: the event handler (ES:DX) and its event mask (CX).
  void (*handler)(uint16_t condition, uint16_t buttons, int16_t x, int16_t y) = nullptr;
};
using EventHandler = void (*)(uint16_t condition, uint16_t buttons, int16_t x, int16_t y);

// Functions 0 (reset), 3 (position and buttons), 4 (set position), 0Ch (set event
// handler), 14h (exchange event handlers), 1Dh (set display page).
void int33(Registers& r);

// The host's side.
void attach(bool present);
bool attached();
void hostMotion(int16_t x, int16_t y);  // calls the event handler with condition 1
void hostButtons(uint16_t buttons);     // bit 0 left, bit 1 right, bit 2 middle

// The mouse interrupt, like the keyboard's, waits while interrupts are masked:
// the BIOS's delivery calls the event handler with every condition gathered
// since the last call (when the handler's mask selects one of them).
bool eventPending();
void deliverPendingEvent();

void reset();

}  // namespace platform::mouse
