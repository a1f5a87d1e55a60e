#include "host/square_wave.h"

#include <cmath>

namespace host {
namespace {

// The polyBLEP correction of a unit step at phase 0, for a phase t in cycles and
// an increment dt per sample.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

SquareWave::SquareWave(int sampleRate, float amplitude)
    : rate_(sampleRate), amplitude_(amplitude), ramp_(1.0f / (0.002f * static_cast<float>(sampleRate))) {}

void SquareWave::setFrequency(unsigned hz) {
  hz_ = hz;
  // Above half the sample rate a tone cannot be represented; it is inaudible anyway.
  if (hz == 0 || hz * 2 >= static_cast<unsigned>(rate_)) {
    target_ = 0.0f;
    return;
  }
  if (gain_ == 0.0f) phase_ = 0.0;  // a tone that starts from silence starts on a rising edge
  increment_ = static_cast<double>(hz) / rate_;
  target_ = 1.0f;
}

float SquareWave::next() {
  if (gain_ < target_) {
    gain_ = std::fmin(target_, gain_ + ramp_);
  } else if (gain_ > target_) {
    gain_ = std::fmax(target_, gain_ - ramp_);
  }
  if (gain_ == 0.0f) return 0.0f;
  double value = phase_ < 0.5 ? 1.0 : -1.0;
  value += polyBlep(phase_, increment_);
  double falling = phase_ + 0.5;
  if (falling >= 1.0) falling -= 1.0;
  value -= polyBlep(falling, increment_);
  phase_ += increment_;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return static_cast<float>(value) * amplitude_ * gain_;
}

void SquareWave::render(float* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = next();
}

void SquareWave::render(int16_t* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = static_cast<int16_t>(std::lrint(next() * 32767.0f));
}

}  // namespace host
