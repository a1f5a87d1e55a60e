// The page's machine clock.  Machine time moves only when the program waits, by
// exactly as much as it waits, as in virtual time; in real time each wait then
// sleeps until the wall clock reaches the machine's new moment on one absolute
// schedule.  The browser wakes a sleeper late (short timers are clamped to about
// 4 ms), and a wait that starts late ends on time, so the lateness never adds up:
// the tour keeps its own length and rhythm.
//
// The viewer's time controls set a speed (machine seconds per wall second), a
// pause that stops machine time, and a virtual stretch for a seek.
#pragma once

#include "host/controlled_clock.h"
#include "platform/clock.h"

namespace host::web {

class PacedSource final : public platform::clock::Source, public ControlledClock {
 public:
  // The page's wall clock and its way of letting time pass.
  class Wall {
   public:
    virtual ~Wall() = default;
    virtual double nowMs() = 0;  // monotonic milliseconds
    // Gives the page the thread for about `ms` (0: just a turn of its event
    // loop), or until input arrives.
    virtual void sleepMs(double ms) = 0;
    // Input is waiting that the host should deliver now.
    virtual bool inputWaiting() = 0;
  };

  // Lateness beyond this is forgotten rather than made up for in a rush (the
  // page was hidden, or the program held).
  static constexpr platform::MachineTime kMaxLateness = 250'000;
  // A sleep shorter than this is not worth the browser's timer.
  static constexpr double kShortestSleepMs = 2.0;
  // While nothing is seen or heard the machine may run this far ahead of the
  // wall: a pause that polls the tick count then wakes the page every other
  // tick instead of at each, and the first thing that changes after it comes at
  // most this early.
  static constexpr double kIdleLeadMs = 60.0;
  // In real time a wait looks at the wall clock at least this often (input
  // ends a sleep at once).
  static constexpr double kLongestSleepMs = 250.0;
  // In virtual time the page gets a turn of its event loop this often.
  static constexpr double kVirtualTurnMs = 40.0;

  explicit PacedSource(Wall& wall, bool virtualTime);

  platform::MachineTime now() const override { return now_; }
  void passUntil(platform::MachineTime t) override;
  bool isVirtual() const override { return virtual_ || stretch_; }

  // Switches the run between virtual and real time; real time goes on from the
  // present machine time.
  void setVirtualRun(bool virtualTime);

  // The time controls' side.
  void setSpeed(double speed) override;
  double speed() const override { return speed_; }
  // Paused, a wait gives the page the thread until input comes, and machine
  // time stands still.
  void setPaused(bool paused) override;
  bool paused() const { return paused_; }
  // A seek's virtual stretch, on top of the run's own virtual time.
  void setVirtual(bool on) override;
  void restartAt(platform::MachineTime t) override;
  // The wall clock is taken to be at the present machine time (after a hold).
  void resync();
  // Whether the host shows and sounds nothing new: the machine may then run
  // up to kIdleLeadMs ahead of the wall.
  void setIdle(bool idle) { leadMs_ = idle ? kIdleLeadMs : kShortestSleepMs; }

 private:
  double wallMicros() const;

  Wall& wall_;
  bool virtual_;
  bool stretch_ = false;
  bool paused_ = false;
  double speed_ = 1.0;
  platform::MachineTime now_ = 0;
  double originMs_ = 0;    // the wall time of machine time 0 at this speed
  double lastTurnMs_ = 0;  // virtual time: the page's last turn
  double leadMs_ = kShortestSleepMs;
};

}  // namespace host::web
