// The host's messages over the picture ("Paused", the chapter's name, where a
// screenshot went): drawn into the presented frame only, never into the EGA
// memory, so that snapshots and recordings stay the program's own picture.
// Messages last for wall time, so that they also come and go while paused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/window_scaler.h"

namespace host {

class HostMessages {
 public:
  static constexpr int64_t kShowNs = 2'000'000'000;
  // The wall clock the messages count in (steady, nanoseconds).
  static int64_t wallNs();

  // A line that stays until it is cleared with an empty text ("Paused").
  void setStatus(const std::string& utf8);
  // A passing message, shown for `forNs` from `nowNs`; it replaces the last one.
  void show(const std::string& utf8, int64_t nowNs, int64_t forNs = kShowNs);

  // The lines on show at `nowNs`, the status first.
  std::vector<std::string> lines(int64_t nowNs) const;
  // Whether the overlay at `nowNs` differs from what was last drawn.
  bool changed(int64_t nowNs) const;
  // The wall time at which the overlay changes next by itself; -1 for never.
  int64_t nextChange(int64_t nowNs) const;

  // Draws the lines at the top left of a 640 x 350 frame of 0xAARRGGBB pixels
  // (rows `pitch` pixels apart), notes what was drawn and returns where.
  PixelRect drawOver(uint32_t* pixels, int pitch, int64_t nowNs);

 private:
  std::string status_;
  std::string message_;
  int64_t messageUntil_ = 0;
  std::vector<std::string> drawn_;
};

}  // namespace host
