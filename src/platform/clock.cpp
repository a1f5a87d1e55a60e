// The machine clock.  Every program-level read or wait services the host's
// attendant and then delivers the interrupts that are due, so keys act at the
// moment the program looks at the time, as they would on the PC.
#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include "platform/bios.h"

namespace platform::clock {
namespace {

VirtualSource g_defaultSource;
Source* g_source = &g_defaultSource;
Attendant* g_attendant = nullptr;
bool g_inAttendant = false;

struct AttendantScope {
  AttendantScope() { g_inAttendant = true; }
  ~AttendantScope() { g_inAttendant = false; }
  AttendantScope(const AttendantScope&) = delete;
  AttendantScope& operator=(const AttendantScope&) = delete;
};

void service() {
  // The attendant may read the clock itself; that read must not call it again.
  if (g_inAttendant) return;
  if (g_attendant) {
    AttendantScope scope;
    g_attendant->service(g_source->now());
  }
  bios::deliverPendingInterrupts();
}

MachineTime nextEventAfter(MachineTime t) {
  if (!g_attendant || g_inAttendant) return std::numeric_limits<MachineTime>::max();
  // An attendant that names a moment not after `t` would stall a virtual clock.
  return std::max(g_attendant->nextEvent(t), t + 1);
}

}  // namespace

RealSource::RealSource()
    : originNs_(
          std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
              .count()) {}

MachineTime RealSource::now() const {
  const int64_t ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  return ns > originNs_ ? static_cast<MachineTime>((ns - originNs_) / 1000) : 0;
}

void RealSource::passUntil(MachineTime t) {
  const auto target =
      std::chrono::steady_clock::time_point(std::chrono::nanoseconds(originNs_) + std::chrono::microseconds(t));
  std::this_thread::sleep_until(target);
}

void install(Source* source, Attendant* attendant) {
  g_source = source ? source : &g_defaultSource;
  g_attendant = attendant;
}

void reset() {
  g_defaultSource = VirtualSource(0);
  install(nullptr, nullptr);
}

Source& source() { return *g_source; }

MachineTime now() {
  service();
  return g_source->now();
}

void waitUntil(MachineTime t) {
  for (;;) {
    service();
    const MachineTime n = g_source->now();
    if (n >= t) return;
    g_source->passUntil(std::min(t, nextEventAfter(n)));
  }
}

void delayMs(unsigned ms) { waitUntil(g_source->now() + static_cast<MachineTime>(ms) * 1000); }

void idleUntil(MachineTime limit) {
  const MachineTime n = g_source->now();
  if (limit > n) g_source->passUntil(std::min(limit, nextEventAfter(n)));
  service();
}

MachineTime peek() { return g_source->now(); }

bool servicing() { return g_inAttendant; }

}  // namespace platform::clock
