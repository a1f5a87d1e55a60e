'use strict';
// The PC speaker's square wave, band-limited (polyBLEP) so that high tones do not
// alias into the audible range, with a 2 ms ramp at every start and stop so that
// switching it on and off does not click: the same wave the window plays.  Each
// change comes with the audio time at which it sounds.

function polyBlep(t, dt) {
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

class PcSpeaker extends AudioWorkletProcessor {
  constructor() {
    super();
    this.amplitude = 0.25;
    this.ramp = 1.0 / (0.002 * sampleRate);
    this.phase = 0.0;
    this.increment = 0.0;
    this.gain = 0.0;
    this.target = 0.0;
    this.changes = [];  // {hz, at}, in the order of `at`
    this.port.onmessage = (event) => this.changes.push(event.data);
  }

  setFrequency(hz) {
    // Above half the sample rate a tone cannot be represented; it is inaudible anyway.
    if (hz === 0 || hz * 2 >= sampleRate) {
      this.target = 0.0;
      return;
    }
    if (this.gain === 0.0) this.phase = 0.0;  // a tone that starts from silence starts on a rising edge
    this.increment = hz / sampleRate;
    this.target = 1.0;
  }

  next() {
    if (this.gain < this.target) {
      this.gain = Math.min(this.target, this.gain + this.ramp);
    } else if (this.gain > this.target) {
      this.gain = Math.max(this.target, this.gain - this.ramp);
    }
    if (this.gain === 0.0) return 0.0;
    let value = this.phase < 0.5 ? 1.0 : -1.0;
    value += polyBlep(this.phase, this.increment);
    let falling = this.phase + 0.5;
    if (falling >= 1.0) falling -= 1.0;
    value -= polyBlep(falling, this.increment);
    this.phase += this.increment;
    if (this.phase >= 1.0) this.phase -= 1.0;
    return value * this.amplitude * this.gain;
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    for (let i = 0; i < out.length; ++i) {
      const t = currentTime + i / sampleRate;
      while (this.changes.length > 0 && this.changes[0].at <= t) this.setFrequency(this.changes.shift().hz);
      out[i] = this.next();
    }
    return true;
  }
}

registerProcessor('pc-speaker', PcSpeaker);
