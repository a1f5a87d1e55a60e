/*
 * Remembers the counters, mode and blink phases of the last picture shown and compares them with
 * the present ones. A host asks changed() or nextDue(), draws, then calls shown(), which starts
 * the next comparison and frame gap.
 */
#include "host/shown_picture.h"

#include <algorithm>
#include <limits>

#include "platform/bios.h"
#include "platform/ega.h"

namespace host {

bool ShownPicture::changed(platform::MachineTime now) const {
  if (redraw_ || !shown_) return true;
  if (platform::ega::generation() != ega_ || platform::bios::textGeneration() != text_) return true;
  const bool text = inTextMode();
  if (text != textMode_) return true;
  return text && (cursorBlinkOn(now) != cursor_ || characterBlinkOn(now) != blink_);
}

platform::MachineTime ShownPicture::nextDue(platform::MachineTime now) const {
  // A change within the gap waits for its end; a later one is due at once.
  if (changed(now)) return std::max(now, nextFrame_);
  if (inTextMode()) return std::max(nextBlinkChange(now), nextFrame_);
  return std::numeric_limits<platform::MachineTime>::max();
}

void ShownPicture::shown(platform::MachineTime now, const ScreenImage& image, platform::MachineTime spacing) {
  ega_ = platform::ega::generation();
  text_ = platform::bios::textGeneration();
  textMode_ = image.textMode;
  cursor_ = cursorBlinkOn(now);
  blink_ = characterBlinkOn(now);
  shown_ = true;
  // Settles an earlier invalidate(), so invalidated() has to be read before this call.
  redraw_ = false;
  nextFrame_ = now + spacing;
}

}  // namespace host
