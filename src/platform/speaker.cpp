// The PC speaker.  Only changes are reported: a tone set twice in a row is one
// change, so a host's audio and the trace see each edge once.
#include "platform/speaker.h"

#include "platform/trace.h"

namespace platform::speaker {
namespace {
unsigned g_hz = 0;
Listener g_listener;

void change(unsigned hz) {
  if (hz == g_hz) return;
  g_hz = hz;
  const Change c{clock::peek(), hz};
  if (hz) {
    trace::Event("tone").num("hz", hz).emit();
  } else {
    trace::Event("silence").emit();
  }
  if (g_listener) g_listener(c);
}
}  // namespace

void sound(unsigned hz) { change(hz); }
void noSound() { change(0); }
unsigned frequency() { return g_hz; }
void setListener(Listener listener) { g_listener = std::move(listener); }

void reset() {
  // Power-on: silent, and no host listening yet (a host attaches after power-on).
  g_hz = 0;
  g_listener = nullptr;
}

}  // namespace platform::speaker
