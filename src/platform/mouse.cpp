// The mouse driver.  Without an attached mouse it behaves like an absent driver:
// reset answers AX = 0 and every other function leaves the registers alone.
#include "platform/mouse.h"

#include <algorithm>

#include "platform/bios.h"

namespace platform::mouse {
namespace {

constexpr int16_t kMaxX = 639;
constexpr int16_t kMaxY = 349;

struct State {
  bool attached = false;
  int16_t x = 320, y = 175;
  uint16_t buttons = 0;
  EventHandler handler = nullptr;
  uint16_t mask = 0;
  uint16_t page = 0;
  uint16_t pending = 0;  // event conditions not yet given to the handler
};
State g;

int16_t clampX(int v) { return static_cast<int16_t>(std::clamp(v, 0, static_cast<int>(kMaxX))); }
int16_t clampY(int v) { return static_cast<int16_t>(std::clamp(v, 0, static_cast<int>(kMaxY))); }

void driverReset() {
  g.x = 320;
  g.y = 175;
  g.handler = nullptr;
  g.mask = 0;
  g.page = 0;
  g.pending = 0;
}

void raise(uint16_t condition) {
  if (!g.attached || !g.handler || !(condition & g.mask)) return;
  g.pending |= condition;
  bios::deliverPendingInterrupts();  // now, unless interrupts are held back
}

}  // namespace

void int33(Registers& r) {
  if (!g.attached) {
    // No driver: the vector points at a bare return, so reset's AX stays 0.
    return;
  }
  switch (r.ax) {
    case 0x00:
      driverReset();
      r.ax = 0xFFFF;
      r.bx = 2;
      break;
    case 0x03:
      r.bx = g.buttons;
      r.cx = static_cast<uint16_t>(g.x);
      r.dx = static_cast<uint16_t>(g.y);
      break;
    case 0x04:
      g.x = clampX(static_cast<int16_t>(r.cx));
      g.y = clampY(static_cast<int16_t>(r.dx));
      break;
    case 0x0C:
      g.handler = r.handler;
      g.mask = r.cx;
      break;
    case 0x14: {
      const EventHandler oldHandler = g.handler;
      const uint16_t oldMask = g.mask;
      g.handler = r.handler;
      g.mask = r.cx;
      r.handler = oldHandler;
      r.cx = oldMask;
      break;
    }
    case 0x1D:
      g.page = r.bx;
      break;
    default:
      break;
  }
}

void attach(bool present) {
  g.attached = present;
  if (!present) g.pending = 0;
}

bool attached() { return g.attached; }

void hostMotion(int16_t x, int16_t y) {
  if (!g.attached) return;
  const int16_t nx = clampX(x), ny = clampY(y);
  if (nx == g.x && ny == g.y) return;
  g.x = nx;
  g.y = ny;
  raise(1);
}

void hostButtons(uint16_t buttons) {
  if (!g.attached) return;
  uint16_t condition = 0;
  // Left, right, middle: a press and a release bit each (2/4, 8/16, 32/64).
  for (int b = 0; b < 3; ++b) {
    const bool was = g.buttons & (1u << b), is = buttons & (1u << b);
    if (is && !was) condition |= static_cast<uint16_t>(2u << (2 * b));
    if (!is && was) condition |= static_cast<uint16_t>(4u << (2 * b));
  }
  g.buttons = buttons & 7;
  raise(condition);
}

bool eventPending() { return g.attached && (g.pending & g.mask) && g.handler; }

void deliverPendingEvent() {
  if (!eventPending()) {
    g.pending = 0;
    return;
  }
  const uint16_t condition = g.pending;
  g.pending = 0;
  g.handler(condition, g.buttons, g.x, g.y);
}

void reset() { g = State{}; }

}  // namespace platform::mouse
