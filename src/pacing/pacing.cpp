// Pacing: the viewer's keys act from the keyboard interrupt, pauses poll the tick
// count (idling between ticks), and every conversion uses 18 ticks a second.
#include "pacing/pacing.h"

#include <algorithm>
#include <string>

#include "input/keys.h"
#include "input/macro.h"
#include "input/pointer.h"
#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/speaker.h"
#include "platform/trace.h"

namespace velt::pacing {

namespace bios = platform::bios;
namespace dos = platform::dos;
namespace graph = platform::graph;
namespace speaker = platform::speaker;
namespace trace = platform::trace;

double speedFactor = 1.0;
bool skipRequested = false;
bool soundOn = true;

namespace {

bios::InterruptHandler previousKeyboardHandler = nullptr;
bios::InterruptHandler previousPrintScreenHandler = nullptr;

constexpr uint32_t kTicksPerSecond = 18;

uint16_t msToTicks(uint16_t ms) { return static_cast<uint16_t>(uint32_t{ms} * kTicksPerSecond / 1000); }

// The scaled count is a 16-bit number; with speedFactor bounded it never
// saturates, and no factor can make it wrap round to a short pause.
uint16_t scaledTicks(uint32_t ticks) {
  const double scaled = static_cast<double>(ticks) * speedFactor;
  return scaled >= 65535.0 ? uint16_t{65535} : static_cast<uint16_t>(scaled);
}

bool isSoundKey(uint8_t c) { return c == 'S' || c == 's' || c == 155 || c == 235; }  // Ы, ы in code page 866

}  // namespace

// ---------------------------------------------------------------------------
void TickTimer::start() { readTicks(startCount_); }

// Elapsed ticks are a difference, so a wait goes on correctly over midnight.
bool TickTimer::expired(uint32_t ticks) { return bios::monotonicTicks() - startCount_ >= ticks; }

bool TickTimer::expiredMs(uint16_t ms) { return expired(msToTicks(ms)); }

void TickTimer::waitMs(uint16_t ms) {
  start();
  while (!expiredMs(ms)) bios::idleUntilNextTick();
}

void PauseTimer::start() {
  skipRequested = false;
  TickTimer::start();
}

bool PauseTimer::expired(uint32_t ticks) { return TickTimer::expired(scaledTicks(ticks)) || skipRequested; }

// ---------------------------------------------------------------------------
void pauseMs(uint16_t ms) {
  trace::Event("pause").num("ms", ms).num("ticks", scaledTicks(msToTicks(ms))).emit();
  PauseTimer timer;
  timer.waitMs(ms);
  timer.done();
}

void playTone(uint16_t hz) {
  if (!soundOn) {
    speaker::noSound();
  } else if (hz > 18) {
    speaker::sound(hz);
  }
}

void readTicks(uint32_t& start) { start = bios::monotonicTicks(); }

bool ticksElapsed(uint16_t ticks, uint32_t start) {
  bool result = false;
  if (bios::keyPressed()) {
    if (bios::readKey() == input::kEsc) {
      graph::closeGraph();
      dos::halt(0, dos::EndHow::Esc);
    }
    result = true;
    input::flushInput();
  }
  if (input::mousePresent) {
    uint16_t buttons = 0;
    int16_t x = 0, y = 0;
    input::readMouseState(buttons, x, y);
    if (buttons != 0) result = true;
  }
  if (!result) result = bios::monotonicTicks() - start >= ticks;
  if (result) input::flushInput();
  return result;
}

bool secondsElapsed(uint16_t seconds, uint32_t start) {
  const uint32_t ticks = std::min<uint32_t>(uint32_t{seconds} * kTicksPerSecond, 65535);
  return ticksElapsed(static_cast<uint16_t>(ticks), start);
}

void waitSeconds(uint16_t seconds, uint32_t& start) {
  trace::Event("wait").num("seconds", seconds).emit();
  readTicks(start);
  while (!secondsElapsed(seconds, start)) bios::idleUntilNextTick();
}

void waitKeyOrClick() {
  const bool wasDrawn = input::hideMousePointer();
  input::showMousePointer();
  platform::clock::delayMs(500);
  bool clicked = false;
  for (;;) {
    if (bios::keyPressed()) break;
    if (input::mousePresent) {
      uint16_t buttons = 0;
      int16_t x = 0, y = 0;
      input::readMouseState(buttons, x, y);
      if (buttons != 0) {
        clicked = true;
        break;
      }
    }
    bios::idleUntilNextTick();
  }
  if (clicked) {
    platform::clock::delayMs(200);
  } else if (bios::readKey() == 0) {
    bios::readKey();  // the scan code of an extended key
  }
  if (!wasDrawn) input::hideMousePointer();
}

// ---------------------------------------------------------------------------
void keyboardHook() {
  bios::InterruptsMasked masked;
  // The previous handler puts the stroke into the BIOS buffer.  The hook takes
  // back exactly that key, the newest, so that a key the program itself stuffed
  // into the buffer (a button's Enter) is never eaten by the viewer's key.
  const int before = bios::keysInBuffer();
  if (previousKeyboardHandler) previousKeyboardHandler();
  uint16_t key = 0;
  if (bios::keysInBuffer() <= before || !bios::takeNewestKey(key)) return;
  trace::Event("key").str("kind", "viewer").num("code", key).emit();
  const auto c = static_cast<uint8_t>(key & 0xFF);
  if (c == input::kEsc) {
    bios::setVideoMode(bios::kTextMode);
    dos::halt(0, dos::EndHow::Esc);
  } else if (c == '+') {
    speedFactor /= 2;
  } else if (c == '-') {
    speedFactor = std::min(speedFactor * 2, kMaxSpeedFactor);
  } else if (c == ' ') {
    skipRequested = true;
  } else if (isSoundKey(c)) {
    if (soundOn) speaker::noSound();
    soundOn = !soundOn;
  }
}

void printScreenInspector() {
  graph::setVisualPage(0);
  graph::setActivePage(0);
  // Runs until the viewer's next key, which stays pending and reaches the
  // keyboard hook once the inspector has returned.
  while (!bios::keyStrokePending()) {
    input::showMousePointer();
    uint16_t buttons = 0;
    int16_t x = 0, y = 0;
    input::readMouseState(buttons, x, y);
    if (buttons != 0) {
      input::hideMousePointer();
      const int colour = graph::getPixel(x, y);
      const graph::FillSettings fill = graph::getFillSettings();
      graph::setFillStyle(graph::SolidFill, 0);
      graph::bar(0, 330, 100, 350);
      graph::setFillStyle(fill.pattern, fill.colour);
      const std::string text = std::to_string(x) + ":" + std::to_string(y) + "-" + std::to_string(colour);
      bios::setCursorPosition(24, 0);
      for (char ch : text) bios::teletype(static_cast<uint8_t>(ch), 15);
      bios::setCursorPosition(0, 0);
      input::showMousePointer();
    }
    bios::idleUntilNextTick();
  }
  input::hideMousePointer();
}

void resetPacing() {
  speedFactor = 1.0;
  skipRequested = false;
  soundOn = true;
  previousKeyboardHandler = nullptr;
  previousPrintScreenHandler = nullptr;
}

void startPacing() {
  speedFactor = 1.0;
  soundOn = true;
  skipRequested = false;
  // Installing twice must not make the hook its own predecessor.
  if (bios::vector(bios::kKeyboardVector) != keyboardHook) {
    previousKeyboardHandler = bios::vector(bios::kKeyboardVector);
    bios::setVector(bios::kKeyboardVector, keyboardHook);
  }
  if (bios::vector(bios::kPrintScreenVector) != printScreenInspector) {
    previousPrintScreenHandler = bios::vector(bios::kPrintScreenVector);
    bios::setVector(bios::kPrintScreenVector, printScreenInspector);
  }
  dos::addExitAction([] {
    bios::setVector(bios::kKeyboardVector, previousKeyboardHandler);
    bios::setVector(bios::kPrintScreenVector, previousPrintScreenHandler);
    speaker::noSound();
  });
}

}  // namespace velt::pacing
