// What the time controls need of a host's clock in real time: a speed, a pause
// and a virtual stretch for seeks.  The window's PlayClock has them; another
// host's clock (the web page's) can give them too.
#pragma once

#include "platform/clock.h"

namespace host {

class ControlledClock {
 public:
  virtual ~ControlledClock() = default;
  // Machine seconds per wall second, from now on.
  virtual void setSpeed(double speed) = 0;
  virtual double speed() const = 0;
  // Paused, machine time stands still and waits sleep until the host's events.
  virtual void setPaused(bool paused) = 0;
  // In a virtual stretch waits jump; leaving it goes on in real time from the
  // machine time reached.
  virtual void setVirtual(bool on) = 0;
  // Machine time `t` is now (the machine was powered on again: 0).
  virtual void restartAt(platform::MachineTime t) = 0;
};

}  // namespace host
