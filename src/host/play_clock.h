// The machine clock of a host that plays in real time, with the viewer's time
// controls: a speed (machine seconds per wall second), a pause that stops
// machine time, and a virtual stretch in which time jumps (a seek replaying the
// run up to its target).  Waiting sleeps in the host's own event wait, so a key
// or a closed window wakes the program at once.
#pragma once

#include <cstdint>
#include <functional>

#include "host/controlled_clock.h"
#include "platform/clock.h"

namespace host {

class PlayClock final : public platform::clock::Source, public ControlledClock {
 public:
  // Waits up to `wallMicros` for an event of the host and handles it; true when
  // something came (the program then looks at its keys and its clock again).
  // Without a limit (`wallMicros` < 0) it waits until something comes.
  using Waiter = std::function<bool(int64_t wallMicros)>;

  PlayClock();
  void setWaiter(Waiter waiter) { waiter_ = std::move(waiter); }

  platform::MachineTime now() const override;
  void passUntil(platform::MachineTime t) override;
  bool isVirtual() const override { return virtual_; }

  void restartAt(platform::MachineTime t) override;
  void setSpeed(double speed) override;
  double speed() const override { return speed_; }
  void setPaused(bool paused) override;
  bool paused() const { return paused_; }
  void setVirtual(bool on) override;
  // Wall microseconds that `machineMicros` of machine time take at this speed.
  int64_t wallMicros(platform::MachineTime machineMicros) const;

 private:
  static int64_t wallNs();
  void rebase();

  Waiter waiter_;
  platform::MachineTime base_ = 0;  // machine time at originNs_
  int64_t originNs_;
  double speed_ = 1.0;
  bool paused_ = false;
  bool virtual_ = false;
};

}  // namespace host
