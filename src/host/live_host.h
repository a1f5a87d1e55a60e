// The live host: an SDL2 window that shows the monitor, the speaker through the
// sound card, the keyboard as PC key strokes, and the real passage of time.  While
// the program waits, the host sleeps until the next tick, frame or input event.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "host/host_keys.h"
#include "host/host_messages.h"
#include "host/live_audio.h"
#include "host/observer.h"
#include "host/options.h"
#include "host/pc_keys.h"
#include "host/play_clock.h"
#include "host/remembered_window.h"
#include "host/screen_image.h"
#include "host/shown_picture.h"
#include "host/window_presenter.h"
#include "platform/clock.h"

struct SDL_Window;
union SDL_Event;

namespace host {

class ScriptWatch;
class TimeControls;

class LiveHost final : public platform::clock::Attendant {
 public:
  LiveHost(const Options& options, Observer& observer);
  ~LiveHost() override;
  LiveHost(const LiveHost&) = delete;
  LiveHost& operator=(const LiveHost&) = delete;

  // Opens the window (and the sound unless muted).  False, with SDL's reason,
  // when there is no display to open it on; also false, with scaleRefused(),
  // when a --scale was asked for that no display can show.  A missing sound
  // card only warns.
  bool open(std::string& error);
  bool scaleRefused() const { return scaleRefused_; }
  void close();
  platform::clock::Source& source();

  void service(platform::MachineTime now) override;
  platform::MachineTime nextEvent(platform::MachineTime now) override;

  // The audio tap for the observer's speaker listener.
  void speakerChanged(unsigned hz) { audio_.change(hz); }

  // The time controls (host_keys, host_messages, the screenshot and the volume:
  // live_host_controls.cpp).
  void attach(TimeControls& controls);
  void seekArrived();
  void powerCycled();
  void say(const std::string& text);
  LiveAudio& audio() { return audio_; }
  // --watch: the script to look at while playing (null: none).
  void setScriptWatch(ScriptWatch* watch) { watch_ = watch; }

 private:
  void runHostCommand(HostCommand command, bool repeat);
  bool waitForEvent(int64_t wallMicros);
  void takeScreenshot(platform::MachineTime now);
  void changeVolume(int step);
  void toggleMute();
  void deliverKeys(platform::MachineTime now);
  void watchScript();

  void handleEvent(const SDL_Event& event);
  void pumpEvents();
  void present(platform::MachineTime now);
  void toggleFullscreen();

  const Options& options_;
  Observer& observer_;
  PlayClock clock_;
  TimeControls* controls_ = nullptr;
  HostMessages messages_;
  bool presentNow_ = false;
  ScriptWatch* watch_ = nullptr;
  int64_t watchedAtNs_ = 0;  // a seek ended: show the picture without waiting for a frame
  LiveAudio audio_;
  SDL_Window* window_ = nullptr;
  WindowPresenter presenter_;
  RememberedWindow remembered_;
  bool videoStarted_ = false;
  bool scaleRefused_ = false;
  bool fullscreen_ = false;

  // Keys read from SDL, waiting for the next service.
  struct Pending {
    PcKey key;
    bool printScreen;
  };
  std::deque<Pending> keys_;
  uint8_t typingScan_ = 0;     // scan code of the key whose text is expected next
  bool suppressText_ = false;  // the last key was taken with a modifier: drop its text
  bool closeRequested_ = false;
  int64_t lastPumpNs_ = 0;

  // Presentation.
  ScreenImage image_;
  ShownPicture shown_;
};

}  // namespace host
