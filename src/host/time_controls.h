// The viewer's time controls of one run, shared by every host: pause, speed and
// seeking (to a time, a chapter, the next or the previous chapter, the start).
// The window's host keys and the web page's buttons call the same operations.
//
// A seek forward lets the run go on in virtual time up to the target; a seek
// back powers the machine on again (the run core catches SeekRestart) and
// replays the run in virtual time with the same seed, time of day and the
// viewer's keys so far, up to the target.  Either way, from the target on the
// run is exactly the unbroken one.  While a seek runs nothing is observed: no
// trace line, frame, snapshot or sound reaches the host.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/chapters.h"
#include "host/host_keys.h"
#include "host/pc_keys.h"
#include "host/seek_target.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/trace.h"

namespace host {

class ControlledClock;

// Thrown from the clock's service for a seek back: the run core powers the
// machine on again and runs the program anew.
struct SeekRestart {};

class TimeControls {
 public:
  static constexpr double kMinSpeed = 0.25, kMaxSpeed = 16.0;

  struct Hooks {
    std::function<void()> seekBegins;                        // observing stops
    std::function<void(platform::MachineTime)> seekArrives;  // and goes on from here
    std::function<void(const std::string&)> say;             // a message for the viewer
  };
  // What went wrong is also said on standard error.

  // `canRestart`: the program can be powered on again in this process.
  explicit TimeControls(bool canRestart) : canRestart_(canRestart) {}
  void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }
  // A host in real time gives its clock; without one speed and pause do nothing.
  void setClock(ControlledClock* clock);

  // The viewer's operations.
  void togglePause() { setPaused(!paused_); }
  // Carries out one of the host keys' time commands (pause, chapters, speed);
  // false for the commands a host keeps for itself (screenshot, volume, mute).
  bool run(HostCommand command);
  void setPaused(bool paused);
  bool paused() const { return paused_; }
  void setSpeed(double speed);  // clamped to 0.25 .. 16
  double speed() const { return speed_; }
  void faster() { setSpeed(speed_ * 2); }
  void slower() { setSpeed(speed_ / 2); }
  void nextChapter();
  // The start of the current chapter when more than two seconds into it, else
  // the start of the one before.
  void previousChapter();
  void tourStart();
  // The start of the section on show (the script changed under it).
  void restartSection();
  void seek(const SeekTarget& target);
  // The run core's --start-at: a seek from power-on that leaves no "seek" line.
  void startAt(const SeekTarget& target);
  bool seeking() const { return seeking_; }
  // The chapters this run has passed so far, with their machine times.
  const std::vector<Chapter>& chapters() const { return tracker_.chapters(); }
  // "Drawing the new program, section 7": where the run is at `now`.
  std::string whereAt(platform::MachineTime now) const;

  // The run core's side.
  // A trace sink that follows the chapters and passes lines on to `downstream`
  // while no seek runs.
  platform::trace::Sink traceSink(platform::trace::Sink downstream);
  // Delivers the replayed keys, ends a seek to a time; throws SeekRestart.
  void service(platform::MachineTime now);
  platform::MachineTime nextEvent(platform::MachineTime now) const;
  // A viewer's key that the host delivered now, to be replayed by a seek back.
  void noteKey(platform::MachineTime now, const PcKey& key, bool printScreen);
  // The machine is on again for a seek back: the replay starts.
  void restarted();
  // The program ended while a seek went forward; true when the run core should
  // power on again and replay up to the last chapter instead.  Otherwise the
  // seek ends, so that the end is observed.
  bool restartAtEnd(const platform::dos::ProgramEnd& end);

 private:
  struct LoggedKey {
    platform::MachineTime time;
    PcKey key;
    bool printScreen;
  };
  void begin(const SeekTarget& target, bool restart, platform::MachineTime replayUntil);
  void arrive(platform::MachineTime now);
  bool later(std::function<void()> operation);
  void arriveIfDue(platform::MachineTime now);
  bool reached(const Chapter& chapter, size_t index) const;
  void say(const std::string& text) const;
  void warn(const std::string& text) const;

  bool canRestart_;
  Hooks hooks_;
  ControlledClock* clock_ = nullptr;
  bool paused_ = false;
  double speed_ = 1.0;
  ChapterTracker tracker_;
  std::optional<SeekTarget> target_;
  bool seeking_ = false;
  // Where the viewer's seek left from, for its trace line; none for --start-at.
  std::optional<platform::MachineTime> seekFrom_;
  bool quiet_ = false;
  std::function<void()> queued_;  // the viewer's request made during a seek
  bool restartPending_ = false;
  std::vector<LoggedKey> keys_;
  size_t replayNext_ = 0;
  platform::MachineTime replayUntil_ = 0;
};

}  // namespace host
