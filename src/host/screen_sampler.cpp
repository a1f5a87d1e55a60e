/*
 * Compares the change counters, the text-mode flag and the blink phases with the values kept from
 * the last look, and finds where two pictures differ. due() and next() both rest on changed().
 * After each capture the caller must call looked(), or later answers still refer to the older
 * state.
 */
#include "host/screen_sampler.h"

#include <algorithm>

#include "platform/bios.h"
#include "platform/ega.h"

namespace host {

PixelBounds changedRect(const ScreenImage& a, const ScreenImage& b) {
  // Equal colour numbers can still look different under other colours, so comparing pixels would
  // not be enough.
  if (a.colours != b.colours) return {0, 0, kScreenWidth - 1, kScreenHeight - 1};
  // Starts inside out, so equal pictures return an empty rectangle.
  PixelBounds r{kScreenWidth, kScreenHeight, -1, -1};
  for (int y = 0; y < kScreenHeight; ++y) {
    const uint8_t* p = &a.pixels[y * kScreenWidth];
    const uint8_t* q = &b.pixels[y * kScreenWidth];
    if (std::equal(p, p + kScreenWidth, q)) continue;
    // The row is known to differ, so both scans stop within it without a bounds check.
    int x = 0;
    while (p[x] == q[x]) ++x;
    int last = kScreenWidth - 1;
    while (p[last] == q[last]) --last;
    r.left = std::min(r.left, x);
    r.right = std::max(r.right, last);
    if (r.top > y) r.top = y;
    r.bottom = y;
  }
  return r;
}

bool ScreenSampler::changed(platform::MachineTime now) const {
  if (!looked_) return true;
  if (platform::ega::generation() != egaGeneration_ || platform::bios::textGeneration() != textGeneration_) return true;
  if (inTextMode() != textMode_) return true;
  return textMode_ && (cursorBlinkOn(now) != blinkCursor_ || characterBlinkOn(now) != blinkCharacters_);
}

bool ScreenSampler::due(platform::MachineTime now, bool force) const {
  if (!force && looked_ && now < last_ + spacing_) return false;
  return changed(now);
}

platform::MachineTime ScreenSampler::next(platform::MachineTime now) const {
  // With a last look at 1000 and a spacing of 500, a change seen at 1200 is due at 1500.
  const platform::MachineTime earliest = looked_ ? last_ + spacing_ : now;
  platform::MachineTime due = kNever;
  if (changed(now)) {
    due = now;
  } else if (textMode_) {
    due = nextBlinkChange(now);
  }
  return due == kNever ? due : std::max(due, earliest);
}

void ScreenSampler::looked(platform::MachineTime now, const ScreenImage& image) {
  looked_ = true;
  last_ = now;
  egaGeneration_ = platform::ega::generation();
  textGeneration_ = platform::bios::textGeneration();
  textMode_ = image.textMode;
  blinkCursor_ = cursorBlinkOn(now);
  blinkCharacters_ = characterBlinkOn(now);
}

}  // namespace host
