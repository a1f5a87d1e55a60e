// The window's host keys: the time controls, the screenshot and the volume, and
// the messages that say what they did.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "host/live_host.h"
#include "host/screenshot_file.h"
#include "host/script_watch.h"
#include "host/snapshot.h"
#include "host/time_controls.h"
#include "platform/speaker.h"

namespace host {
namespace {

// While paused the program still looks at its keys and stop requests this often.
constexpr int64_t kPausedWakeMicros = 500'000;
constexpr int kVolumeStep = 10;
// How often --watch looks at the script, and how long its errors show.
constexpr int64_t kWatchSpacingNs = 250'000'000;
constexpr int64_t kErrorShowNs = 8'000'000'000;

}  // namespace

void LiveHost::attach(TimeControls& controls) {
  controls_ = &controls;
  controls.setClock(&clock_);
}

// Where a seek ends the picture shows at once, whatever machine time the last
// frame had.
void LiveHost::seekArrived() {
  shown_.invalidate();
  presentNow_ = true;
}

void LiveHost::powerCycled() { shown_.invalidate(); }

void LiveHost::say(const std::string& text) { messages_.show(text, HostMessages::wallNs()); }

void LiveHost::runHostCommand(HostCommand command, bool repeat) {
  // Holding a key down repeats only the volume and the speed.
  const bool repeats = command == HostCommand::VolumeUp || command == HostCommand::VolumeDown ||
                       command == HostCommand::Faster || command == HostCommand::Slower;
  if (repeat && !repeats) return;
  switch (command) {
    case HostCommand::Screenshot:
      return takeScreenshot(clock_.now());
    case HostCommand::VolumeUp:
      return changeVolume(kVolumeStep);
    case HostCommand::VolumeDown:
      return changeVolume(-kVolumeStep);
    case HostCommand::Mute:
      return toggleMute();
    default:
      break;
  }
  if (!controls_) return;
  controls_->run(command);
  audio_.setSilenced(controls_->paused());
  messages_.setStatus(controls_->paused() ? "Paused (P goes on)" : "");
}

void LiveHost::deliverKeys(platform::MachineTime now) {
  if (controls_ && controls_->seeking()) return;
  while (!keys_.empty()) {
    const Pending p = keys_.front();
    if (controls_ && controls_->paused()) {
      // The machine stands still and its keys wait; Esc goes on to end it.
      if (p.printScreen || p.key.character != 27) return;
      runHostCommand(HostCommand::Pause, false);
    }
    keys_.pop_front();
    if (p.printScreen) {
      pressPrintScreen();
    } else {
      pressViewerKey(p.key);
    }
    if (controls_) controls_->noteKey(now, p.key, p.printScreen);
  }
}

bool LiveHost::waitForEvent(int64_t wallMicros) {
  const bool unlimited = wallMicros < 0;
  int64_t limit = unlimited ? kPausedWakeMicros : wallMicros;
  const int64_t nowNs = HostMessages::wallNs();
  const int64_t change = messages_.nextChange(nowNs);
  if (change >= 0) limit = std::min(limit, (change - nowNs) / 1000 + 1);
  if (!videoStarted_) {
    std::this_thread::sleep_for(std::chrono::microseconds(std::max<int64_t>(limit, 0)));
    return unlimited;
  }
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(std::max<int64_t>(limit / 1000, 1)))) {
    handleEvent(event);
    return true;
  }
  // A message that came or went is shown by the next service.
  return unlimited || messages_.changed(HostMessages::wallNs());
}

void LiveHost::takeScreenshot(platform::MachineTime now) {
  const std::string path = nextScreenshotPath(picturesDirectory());
  std::string error;
  if (writeSnapshot(path, now, error)) {
    say("Screenshot " + path);
  } else {
    say(error);
  }
}

void LiveHost::changeVolume(int step) {
  audio_.setVolume(audio_.volume() + step);
  remembered_.setVolume(audio_.volume());
  say("Volume " + std::to_string(audio_.volume()) + " %");
}

void LiveHost::toggleMute() {
  const bool mute = !remembered_.mute();
  remembered_.setMute(mute);
  audio_.setMuted(mute);
  if (!mute && !audio_.isOpen()) {
    // Started muted: the sound card is opened only now, and the tone that is
    // already playing is picked up where it is.
    std::string reason;
    if (!audio_.open(reason)) return say("No sound (" + reason + ")");
    audio_.change(platform::speaker::frequency());
  }
  say(mute ? "Sound off (M turns it on)" : "Sound on");
}

void LiveHost::watchScript() {
  if (!watch_ || !controls_ || controls_->seeking()) return;
  const int64_t ns = HostMessages::wallNs();
  if (ns - watchedAtNs_ < kWatchSpacingNs) return;
  watchedAtNs_ = ns;
  std::string message;
  switch (watch_->poll(message)) {
    case ScriptWatch::Change::Reloaded:
      controls_->restartSection();
      say("Script reloaded");
      break;
    case ScriptWatch::Change::Failed:
      platform::dos::writeError("veltdemo: " + message + "\n");
      messages_.show(message, ns, kErrorShowNs);
      break;
    case ScriptWatch::Change::None:
      break;
  }
}

}  // namespace host
