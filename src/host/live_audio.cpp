#define SDL_MAIN_HANDLED
#include "host/live_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace host {
namespace {

// The sound libraries below SDL report a missing sound card on standard error
// in many lines of their own; the host says it in one.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(::dup(2)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    if (saved_ >= 0) {
      ::dup2(saved_, 2);
      ::close(saved_);
    }
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

}  // namespace

LiveAudio::~LiveAudio() { close(); }

bool LiveAudio::open(std::string& error) {
  QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &LiveAudio::callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  rate_ = have.freq;
  wave_ = std::make_unique<SquareWave>(rate_);
  // A change is heard one and a half blocks after it happened: late enough that
  // it always lands in a block not yet played, early enough not to be noticed.
  latency_ = std::chrono::microseconds(static_cast<int64_t>(have.samples) * 1'500'000 / rate_);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void LiveAudio::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void LiveAudio::change(unsigned hz) {
  if (device_ == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back({Clock::now() + latency_, hz});
}

void LiveAudio::setVolume(int percent) {
  std::lock_guard<std::mutex> lock(mutex_);
  volume_ = std::clamp(percent, 0, 100);
}

void LiveAudio::setSilenced(bool silenced) {
  std::lock_guard<std::mutex> lock(mutex_);
  silenced_ = silenced;
}

void LiveAudio::setMuted(bool muted) {
  std::lock_guard<std::mutex> lock(mutex_);
  muted_ = muted;
}

void LiveAudio::callback(void* self, uint8_t* stream, int bytes) {
  static_cast<LiveAudio*>(self)->fill(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

void LiveAudio::fill(float* out, int n) {
  // Sample i of this block stands for the moment start + i / rate.
  const Clock::time_point start = Clock::now();
  int done = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  const float from = gain_;
  const float to = silenced_ || muted_ ? 0.0f : static_cast<float>(volume_) / 100.0f;
  gain_ = to;
  while (done < n) {
    int until = n;
    bool apply = false;
    unsigned hz = 0;
    if (!queue_.empty()) {
      const auto offset = std::chrono::duration_cast<std::chrono::microseconds>(queue_.front().when - start).count();
      const int64_t index = offset <= 0 ? 0 : offset * rate_ / 1'000'000;
      if (index < n) {
        until = static_cast<int>(std::max<int64_t>(index, done));
        apply = true;
        hz = queue_.front().hz;
      }
    }
    lock.unlock();
    wave_->render(out + done, until - done);
    done = until;
    lock.lock();
    if (apply) {
      wave_->setFrequency(hz);
      queue_.pop_front();
    }
  }
  lock.unlock();
  // A new level ramps in over the block, so that it does not click.
  if (from != 1.0f || to != 1.0f) {
    for (int i = 0; i < n; ++i) out[i] *= from + (to - from) * static_cast<float>(i) / static_cast<float>(n);
  }
}

}  // namespace host
