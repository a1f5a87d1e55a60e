// The speaker's sound as a WAV file (44100 Hz, 16-bit mono), written as the
// changes come: each change renders the wave up to its machine time.
#pragma once

#include <cstdio>
#include <string>

#include "host/square_wave.h"
#include "platform/speaker.h"

namespace host {

class WavWriter {
 public:
  static constexpr int kSampleRate = 44100;

  WavWriter();
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  bool open(const std::string& file, std::string& error);
  bool isOpen() const { return file_ != nullptr; }
  // True once samples could not be written; failure() names the file and why.
  bool failed() const { return failed_; }
  const std::string& failure() const { return failure_; }
  void change(const platform::speaker::Change& change);
  // The file starts at machine time `t`, with the speaker at `hz` (a run
  // observed from a later moment than power-on).
  void startAt(platform::MachineTime t, unsigned hz);
  // Renders up to `end`, completes the header and closes the file.
  bool finish(platform::MachineTime end, std::string& error);

 private:
  void renderUntil(platform::MachineTime t);
  void fail();

  std::FILE* file_ = nullptr;
  std::string name_;
  SquareWave wave_{kSampleRate};
  uint64_t samples_ = 0;
  platform::MachineTime origin_ = 0;
  bool failed_ = false;
  std::string failure_;
};

}  // namespace host
