// When a recording should look at the screen again: whenever the program drew
// (the change counters moved), the mode changed or the text screen's blink
// turned, but no sooner than a frame spacing after the last look; and what
// changed between two looks.
#pragma once

#include <limits>

#include "host/screen_image.h"
#include "platform/clock.h"

namespace host {

// A rectangle of screen pixels, both ends included.
struct PixelBounds {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool empty() const { return right < left || bottom < top; }
};

// The rectangle in which two pictures differ; everything when their colours do.
PixelBounds changedRect(const ScreenImage& a, const ScreenImage& b);

class ScreenSampler {
 public:
  static constexpr platform::MachineTime kNever = std::numeric_limits<platform::MachineTime>::max();

  explicit ScreenSampler(platform::MachineTime spacing) : spacing_(spacing) {}

  // Whether a look at `now` is due (`force`: whatever the spacing).
  bool due(platform::MachineTime now, bool force) const;
  // The next moment a look may be due; kNever when nothing can change without
  // the program drawing.
  platform::MachineTime next(platform::MachineTime now) const;
  // Notes a look at the screen, captured into `image`.
  void looked(platform::MachineTime now, const ScreenImage& image);
  bool looked() const { return looked_; }
  platform::MachineTime lastLook() const { return last_; }

 private:
  bool changed(platform::MachineTime now) const;

  platform::MachineTime spacing_;
  bool looked_ = false;
  platform::MachineTime last_ = 0;
  // What the screen looked like to the change counters at the last look.
  uint64_t egaGeneration_ = 0, textGeneration_ = 0;
  bool blinkCursor_ = false, blinkCharacters_ = false, textMode_ = false;
};

}  // namespace host
