// The browser host: the program on the page's canvas, its speaker through the
// page's audio worklet, the viewer's keys from the page, and time on the paced
// clock.  The page's first run goes in virtual time to the title picture and
// holds there behind the play button; a run after it waits for "play again"
// before the program starts.  A test can hold a run at any machine time to look
// at the canvas.  The viewer's time controls (keys and the page's buttons) pause,
// change the speed and seek; what the screen shows in words goes to the page's
// live region for a screen reader.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "host/host_keys.h"
#include "host/narration.h"
#include "host/run_core.h"
#include "host/screen_image.h"
#include "host/shown_picture.h"
#include "host/web/dom_keys.h"
#include "host/web/paced_source.h"

namespace host::web {

class WebHost final : public RunHost, public platform::clock::Attendant, private PacedSource::Wall {
 public:
  struct Settings {
    bool virtualTime = false;  // the whole run in virtual time
    bool trace = false;        // trace lines to the page
    bool holdAtTitle = true;   // wait for the play button at the title picture
    bool waitForPlay = false;  // wait for "play again" before the program starts
    std::string lang = "ru";   // the edition's language, for the narration's words
  };
  explicit WebHost(const Settings& settings);

  const char* name() const override { return "web"; }
  platform::clock::Source& source() override { return source_; }
  platform::clock::Attendant& attendant() override { return *this; }
  bool start(std::string& error) override;
  void finish(platform::MachineTime end, const platform::dos::ProgramEnd& how) override;
  void attach(TimeControls& controls) override;
  void powerCycled() override;

  void service(platform::MachineTime now) override;
  platform::MachineTime nextEvent(platform::MachineTime now) override;

 private:
  double nowMs() override;
  void sleepMs(double ms) override;
  bool inputWaiting() override;

  void takeEvents();
  void onTraceLine(const std::string& line);
  void runCommand(HostCommand command);
  void runControl(const std::string& name, const std::string& argument);
  void deliverKeys(platform::MachineTime now);
  // Tells the page where the run is: paused, the speed, the chapters so far.
  void reportControls(platform::MachineTime now);
  void listenToSpeaker();
  // Holds the program with the picture of `now` on the canvas until `*until`.
  void hold(platform::MachineTime now, const bool* until);
  void present(platform::MachineTime now);

  Settings settings_;
  TimeControls* controls_ = nullptr;
  PacedSource source_;
  ShownPicture shown_;
  ScreenImage image_;
  std::vector<uint8_t> rgba_;
  Narrator narrator_;
  std::deque<DomStroke> keys_;
  std::vector<platform::MachineTime> holds_;  // asked for by the page, earliest last
  bool awaitingTitle_;                        // the title picture is not complete yet
  bool titleHoldDue_ = false;
  bool playPressed_ = false;  // the play button, perhaps before the title picture was complete
  bool released_ = false;     // the end of a hold the page asked for
  double lastVirtualFrameMs_ = 0;
  unsigned toneHz_ = 0;      // the speaker's tone now (0: silent)
  bool presentDue_ = false;  // a seek arrived: the picture shows at the next service
  bool muted_ = false;       // paused, seeking or muted: the tone is not heard
  bool hostMuted_ = false;   // the viewer's M
  // What the page was last told.
  size_t chaptersReported_ = 0;
  std::string whereReported_;
  bool pausedReported_ = false;
  double speedReported_ = 1.0;
};

}  // namespace host::web
