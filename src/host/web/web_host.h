// The browser host: the program on the page's canvas, its speaker through the
// page's audio worklet, the viewer's keys from the page, and time on the paced
// clock.  The page's first run goes in virtual time to the title picture and
// holds there behind the play button; a run after it waits for "play again"
// before the program starts.  A test can hold a run at any machine time to look
// at the canvas.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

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
  };
  explicit WebHost(const Settings& settings);

  const char* name() const override { return "web"; }
  platform::clock::Source& source() override { return source_; }
  platform::clock::Attendant& attendant() override { return *this; }
  bool start(std::string& error) override;
  void finish(platform::MachineTime end, const platform::dos::ProgramEnd& how) override;

  void service(platform::MachineTime now) override;
  platform::MachineTime nextEvent(platform::MachineTime now) override;

 private:
  double nowMs() override;
  void sleepMs(double ms) override;
  bool inputWaiting() override;

  void takeEvents();
  // Holds the program with the picture of `now` on the canvas until `*until`.
  void hold(platform::MachineTime now, const bool* until);
  void present(platform::MachineTime now);

  Settings settings_;
  PacedSource source_;
  ShownPicture shown_;
  ScreenImage image_;
  std::vector<uint8_t> rgba_;
  std::deque<DomStroke> keys_;
  std::vector<platform::MachineTime> holds_;  // asked for by the page, earliest last
  bool awaitingTitle_;                        // the title picture is not complete yet
  bool titleHoldDue_ = false;
  bool playPressed_ = false;  // the play button, perhaps before the title picture was complete
  bool released_ = false;     // the end of a hold the page asked for
  double lastVirtualFrameMs_ = 0;
  unsigned toneHz_ = 0;  // the speaker's tone now (0: silent)
};

}  // namespace host::web
