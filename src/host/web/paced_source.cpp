#include "host/web/paced_source.h"

#include <algorithm>

namespace host::web {

PacedSource::PacedSource(Wall& wall, bool virtualTime) : wall_(wall), virtual_(virtualTime) {
  resync();
  lastTurnMs_ = wall_.nowMs();
}

// The machine time the wall clock stands for, in microseconds.
double PacedSource::wallMicros() const { return (wall_.nowMs() - originMs_) * 1000.0 * speed_; }

void PacedSource::resync() { originMs_ = wall_.nowMs() - static_cast<double>(now_) / 1000.0 / speed_; }

void PacedSource::setVirtualRun(bool virtualTime) {
  virtual_ = virtualTime;
  resync();
}

void PacedSource::setSpeed(double speed) {
  if (!(speed > 0)) return;
  speed_ = speed;
  resync();
}

void PacedSource::setPaused(bool paused) {
  paused_ = paused;
  // Machine time goes on from where it stopped.
  resync();
}

void PacedSource::setVirtual(bool on) {
  stretch_ = on;
  resync();
}

void PacedSource::restartAt(platform::MachineTime t) {
  now_ = t;
  resync();
}

void PacedSource::passUntil(platform::MachineTime t) {
  if (t <= now_) return;
  if (paused_ && !stretch_) {
    // Only the viewer can change anything: the host's next service takes it.
    wall_.sleepMs(kLongestSleepMs);
    return;
  }
  if (virtual_ || stretch_) {
    now_ = t;
    const double wall = wall_.nowMs();
    if (wall - lastTurnMs_ >= kVirtualTurnMs) {
      wall_.sleepMs(0);
      lastTurnMs_ = wall_.nowMs();
    }
    return;
  }
  // Lateness is how far the wall is past the machine when a wait begins; the
  // wait itself then takes the wall past the machine's present moment.
  if (wallMicros() > static_cast<double>(now_ + kMaxLateness)) resync();
  for (;;) {
    const double wall = wallMicros();
    const double remainingMs = (static_cast<double>(t) - wall) / 1000.0 / speed_;
    if (remainingMs < leadMs_) {
      now_ = t;
      return;
    }
    if (wall_.inputWaiting()) {
      // Time has passed as far as the wall clock; the host delivers the input.
      now_ = std::max(now_, static_cast<platform::MachineTime>(wall));
      return;
    }
    wall_.sleepMs(std::min(remainingMs, kLongestSleepMs));
  }
}

}  // namespace host::web
