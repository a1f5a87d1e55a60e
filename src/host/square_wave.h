// The PC speaker's square wave, band-limited (polyBLEP) so that high tones do not
// alias into the audible range, with a 2 ms ramp at every start and stop so that
// switching it on and off does not click.
#pragma once

#include <cstdint>

namespace host {

class SquareWave {
 public:
  // A comfortable level: a quarter of full scale.
  explicit SquareWave(int sampleRate, float amplitude = 0.25f);

  void setFrequency(unsigned hz);  // 0: silence
  unsigned frequency() const { return hz_; }
  // Appends n samples in [-1, 1].
  void render(float* out, int n);
  void render(int16_t* out, int n);

 private:
  float next();

  int rate_;
  float amplitude_;
  unsigned hz_ = 0;
  double phase_ = 0.0;      // 0..1, the high half first
  double increment_ = 0.0;  // cycles per sample
  float gain_ = 0.0f, target_ = 0.0f, ramp_;
};

}  // namespace host
