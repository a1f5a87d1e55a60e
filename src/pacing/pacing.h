// Pacing and interruption: the viewer's keys (Space, "+", "-", "S", Esc) through a
// keyboard interrupt handler, scaled and skippable pauses, second-based waits and
// polls, the tone switch, and the print-screen pixel inspector.
#pragma once

#include <cstdint>

namespace velt::pacing {

extern double speedFactor;
extern bool skipRequested;
extern bool soundOn;

// The largest speed factor that "-" reaches: from there a 65535 ms pause still
// fits the 16-bit scaled tick count (1179 ticks x 32 = 37728).
constexpr double kMaxSpeedFactor = 32.0;

class TickTimer {
 public:
  virtual ~TickTimer() = default;
  virtual void done() {}
  virtual void start();
  virtual bool expired(uint32_t ticks);
  bool expiredMs(uint16_t ms);
  void waitMs(uint16_t ms);

 protected:
  uint32_t startCount_ = 0;
};

class PauseTimer : public TickTimer {
 public:
  void start() override;
  bool expired(uint32_t ticks) override;
};

void pauseMs(uint16_t ms);
void playTone(uint16_t hz);
void readTicks(uint32_t& start);
bool ticksElapsed(uint16_t ticks, uint32_t start);
bool secondsElapsed(uint16_t seconds, uint32_t start);
void waitSeconds(uint16_t seconds, uint32_t& start);
void waitKeyOrClick();

void keyboardHook();
void printScreenInspector();
// Back to the state before start-up: speed 1, sound on, no skip asked for, no
// previous handlers kept (a fresh machine's vectors are its own).
void resetPacing();
// Start-up: speed 1, sound on, both handlers installed, the exit action that puts
// the previous handlers back and silences the speaker registered.
void startPacing();

}  // namespace velt::pacing
