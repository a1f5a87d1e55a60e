// The PC speaker: a square wave at a frequency, or silence.  Every change is kept
// with its machine time so that a host can play it or write it to a file.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/clock.h"

namespace platform::speaker {

void sound(unsigned hz);  // tone on (0 means off)
void noSound();
unsigned frequency();  // 0 while silent

struct Change {
  MachineTime time;
  unsigned hz;  // 0: silence
};
// A host listens to the changes (an audio device, a WAV writer).  Called on the
// program thread at the moment of the change.
using Listener = std::function<void(const Change&)>;
void setListener(Listener listener);

void reset();

}  // namespace platform::speaker
