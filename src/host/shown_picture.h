// What a host last showed of the monitor, and so when it has to show the picture
// again: the EGA or the text screen changed, the mode changed, the text screen's
// blink moved on, or the host lost its own copy (a window exposed or resized).
// Frames are at most one every 1/70 s, the monitor's rate.
#pragma once

#include <cstdint>

#include "host/screen_image.h"
#include "platform/clock.h"
#include "platform/ega.h"

namespace host {

class ShownPicture {
 public:
  // The picture differs from what was shown last (or nothing was shown yet).
  bool changed(platform::MachineTime now) const;
  // A frame is due: the picture changed and the last frame is 1/70 s old.
  bool due(platform::MachineTime now) const { return now >= nextFrame_ && changed(now); }
  // The moment the next frame falls due if nothing else changes the picture:
  // the next frame time when it has changed, the text screen's next blink, or
  // never.
  platform::MachineTime nextDue(platform::MachineTime now) const;
  // The host has shown `image`, taken at `now`; the next frame is `spacing`
  // later (a host playing faster than the machine's time spaces its frames out).
  void shown(platform::MachineTime now, const ScreenImage& image,
             platform::MachineTime spacing = platform::ega::kFrameMicros);
  // The host must show the picture again even though it did not change.
  void invalidate() { redraw_ = true; }
  // The host lost its copy since the last frame (the whole picture is needed).
  bool invalidated() const { return redraw_; }

 private:
  bool shown_ = false;
  bool redraw_ = true;
  uint64_t ega_ = 0, text_ = 0;
  bool textMode_ = false, cursor_ = false, blink_ = false;
  platform::MachineTime nextFrame_ = 0;
};

}  // namespace host
