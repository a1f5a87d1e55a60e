// The machine clock: the one source of time for everything on the stand-in PC.
//
// Machine time counts microseconds from the moment the machine was switched on.
// A clock source is either real (the host's monotonic clock) or virtual (a counter
// that only moves when the program waits).  Every read of the clock and every wait
// gives the host a chance to deliver interrupts (keys, print screen), present a frame
// or take a snapshot; an interrupt handler may end the program from there by throwing
// platform::dos::ProgramEnd.
#pragma once

#include <cstdint>

namespace platform {

using MachineTime = uint64_t;  // microseconds since power-on

constexpr MachineTime kMicrosPerSecond = 1'000'000;

namespace clock {

// Where time comes from.
class Source {
 public:
  virtual ~Source() = default;
  virtual MachineTime now() const = 0;
  // Let time pass until t (t > now()).  A virtual source jumps; a real one sleeps.
  virtual void passUntil(MachineTime t) = 0;
  virtual bool isVirtual() const = 0;
};

// The host's side of the clock: called whenever the program looks at the time.
class Attendant {
 public:
  virtual ~Attendant() = default;
  // Deliver whatever is due at `now`: keyboard and print-screen interrupts, frames,
  // snapshots, the host's own events (a closed window).  May throw ProgramEnd.
  virtual void service(MachineTime now) = 0;
  // The earliest time after `now` at which the host has something to deliver
  // (a scheduled key, a snapshot, the next frame).  Waits stop there so that the
  // event arrives on time.  UINT64_MAX when nothing is scheduled.
  virtual MachineTime nextEvent(MachineTime now) = 0;
};

class VirtualSource final : public Source {
 public:
  explicit VirtualSource(MachineTime start = 0) : now_(start) {}
  MachineTime now() const override { return now_; }
  void passUntil(MachineTime t) override {
    if (t > now_) now_ = t;
  }
  bool isVirtual() const override { return true; }

 private:
  MachineTime now_;
};

class RealSource final : public Source {
 public:
  RealSource();
  MachineTime now() const override;
  void passUntil(MachineTime t) override;
  bool isVirtual() const override { return false; }

 private:
  int64_t originNs_;
};

// Installs the source and the attendant (either may be null: the built-in virtual
// source, which power-on starts at 0; no attendant).  The platform does not own
// them.
void install(Source* source, Attendant* attendant);
// Power-on: the built-in virtual source at 0, installed, with no attendant.
void reset();
Source& source();

// Program-facing operations.  All of them service the attendant.
MachineTime now();              // read the clock
void waitUntil(MachineTime t);  // idle until t (events in between are delivered)
void delayMs(unsigned ms);      // the run-time library's plain millisecond delay
// Idle until the next moment something can change: `limit`, or an earlier host event.
// Busy-wait loops call this instead of spinning, so that virtual time jumps.
void idleUntil(MachineTime limit);

// Machine time without servicing (for the platform's own bookkeeping and traces).
MachineTime peek();

// True while the attendant's service() runs.  Interrupts that the attendant raises
// then wait until it has returned and are delivered by the same service, so that
// handlers never run inside the host's own code.
bool servicing();

}  // namespace clock
}  // namespace platform
