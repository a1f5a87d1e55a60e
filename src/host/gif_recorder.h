// The whole run as an animated GIF: a frame whenever the picture changed (at most
// every 20 ms of machine time), each frame only the rectangle that changed, each
// delay the true machine time until the next frame.
#pragma once

#include <memory>
#include <string>

#include "host/screen_image.h"

namespace host {

class GifRecorder {
 public:
  static constexpr platform::MachineTime kFrameSpacing = 20'000;  // 2 GIF delay units

  GifRecorder();
  ~GifRecorder();
  GifRecorder(const GifRecorder&) = delete;
  GifRecorder& operator=(const GifRecorder&) = delete;

  bool open(const std::string& file, std::string& error);
  bool isOpen() const;
  // Looks at the screen at `now`; records a frame when it changed.
  void sample(platform::MachineTime now);
  // The next moment a sample may be due (the screen changed, or the text cursor
  // blinks), UINT64_MAX when nothing can change without the program drawing.
  platform::MachineTime nextSample(platform::MachineTime now) const;
  // Writes the last frame, held until `end`, and closes the file.
  bool finish(platform::MachineTime end, std::string& error);
  int frames() const;
  // True once a frame could not be written; failure() names the file and why.
  bool failed() const;
  std::string failure() const;

 private:
  void takeSample(platform::MachineTime now, bool force);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
