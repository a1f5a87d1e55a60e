// The speaker through the sound card: SDL's audio callback plays the square wave
// from the speaker's changes, which the program thread queues with the moment
// they happened.  Each change sounds a fixed latency after it happened, so the
// rhythm of the tones survives the callback's block size.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "host/square_wave.h"

namespace host {

class LiveAudio {
 public:
  LiveAudio() = default;
  ~LiveAudio();
  LiveAudio(const LiveAudio&) = delete;
  LiveAudio& operator=(const LiveAudio&) = delete;

  // Opens the default device.  False (with SDL's reason) when there is none.
  bool open(std::string& error);
  void close();
  bool isOpen() const { return device_ != 0; }
  // From the program thread: the speaker changed to `hz` (0: silence) now.
  void change(unsigned hz);
  // The loudness, 0 to 100 %; silenced (while paused) it plays nothing and keeps
  // the speaker's state for when it goes on.
  void setVolume(int percent);
  int volume() const { return volume_; }
  void setSilenced(bool silenced);
  // The viewer's mute: like silenced, and independent of the pause.
  void setMuted(bool muted);

 private:
  static void callback(void* self, uint8_t* stream, int bytes);
  void fill(float* out, int n);

  using Clock = std::chrono::steady_clock;
  struct Change {
    Clock::time_point when;
    unsigned hz;
  };
  uint32_t device_ = 0;
  int rate_ = 44100;
  Clock::duration latency_{};
  std::unique_ptr<SquareWave> wave_;
  std::mutex mutex_;
  std::deque<Change> queue_;
  int volume_ = 100;
  bool silenced_ = false;
  bool muted_ = false;
  float gain_ = 1.0f;  // what the callback last played at, to ramp to a new level
};

}  // namespace host
