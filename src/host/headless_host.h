// The headless host: virtual time, no window, no audio device.  Waiting costs no
// wall time, so a run is as fast as the program's own work, and exactly
// repeatable for a given seed and clock.
#pragma once

#include "host/observer.h"
#include "platform/clock.h"

namespace host {

class HeadlessHost final : public platform::clock::Attendant {
 public:
  explicit HeadlessHost(Observer& observer) : observer_(observer) {}

  platform::clock::Source& source() { return source_; }
  // Machine time 0 again, after a power-on for a seek back.
  void restartClock() { source_ = platform::clock::VirtualSource(0); }
  void service(platform::MachineTime now) override { observer_.service(now); }
  platform::MachineTime nextEvent(platform::MachineTime now) override { return observer_.nextEvent(now); }

 private:
  Observer& observer_;
  platform::clock::VirtualSource source_;
};

}  // namespace host
