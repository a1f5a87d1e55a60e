#include "host/play_clock.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace host {

PlayClock::PlayClock() : originNs_(wallNs()) {}

int64_t PlayClock::wallNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

platform::MachineTime PlayClock::now() const {
  if (paused_ || virtual_) return base_;
  const int64_t elapsed = wallNs() - originNs_;
  if (elapsed <= 0) return base_;
  return base_ + static_cast<platform::MachineTime>(std::llround(static_cast<double>(elapsed) * speed_ / 1000.0));
}

void PlayClock::rebase() {
  base_ = now();
  originNs_ = wallNs();
}

void PlayClock::restartAt(platform::MachineTime t) {
  base_ = t;
  originNs_ = wallNs();
}

void PlayClock::setSpeed(double speed) {
  rebase();
  speed_ = speed;
}

void PlayClock::setPaused(bool paused) {
  if (paused == paused_) return;
  rebase();
  paused_ = paused;
  // Machine time resumes from where it stopped.
  originNs_ = wallNs();
}

void PlayClock::setVirtual(bool on) {
  if (on == virtual_) return;
  rebase();
  virtual_ = on;
  originNs_ = wallNs();
}

int64_t PlayClock::wallMicros(platform::MachineTime machineMicros) const {
  return static_cast<int64_t>(std::ceil(static_cast<double>(machineMicros) / speed_));
}

void PlayClock::passUntil(platform::MachineTime t) {
  if (virtual_) {
    if (t > base_) base_ = t;
    return;
  }
#ifdef VELT_BUSY_WAIT
  // The yardstick build: the program polls the clock as it would on the PC,
  // and the host never sleeps.
  if (!paused_) return;
#endif
  for (;;) {
    if (paused_) {
      // Machine time stands still: only the host's events can change anything.
      if (waiter_) waiter_(-1);
      return;
    }
    const platform::MachineTime n = now();
    if (n >= t) return;
    const int64_t remaining = wallMicros(t - n);
    if (remaining >= 1000 && waiter_) {
      if (waiter_(remaining)) return;  // the attendant's next service delivers what came
      continue;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(remaining));
    return;
  }
}

}  // namespace host
