// The machine clock: waits stop at every host event on the way, idling moves to
// the next event at most, and an end raised by the host leaves the clock usable.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/dos.h"
#include "platform/machine.h"

namespace mc = platform::clock;
using platform::MachineTime;

namespace {

// Wants to be serviced at given moments and records when it was.
class EventfulAttendant : public mc::Attendant {
 public:
  explicit EventfulAttendant(std::vector<MachineTime> events) : events_(std::move(events)) {}
  void service(MachineTime now) override {
    serviced.push_back(now);
    if (endAt && now >= *endAt) platform::dos::halt(0, platform::dos::EndHow::Close);
  }
  MachineTime nextEvent(MachineTime now) override {
    for (MachineTime e : events_)
      if (e > now) return e;
    return std::numeric_limits<MachineTime>::max();
  }
  bool sawServiceAt(MachineTime t) const {
    for (MachineTime s : serviced)
      if (s == t) return true;
    return false;
  }
  std::vector<MachineTime> serviced;
  std::optional<MachineTime> endAt;

 private:
  std::vector<MachineTime> events_;
};

TEST(Clock, WaitStopsAtEachHostEventAndEndsOnTime) {
  platform::powerOn();
  EventfulAttendant host({100'000, 250'000, 5'000'000});
  mc::install(nullptr, &host);
  mc::waitUntil(1'000'000);
  EXPECT_EQ(mc::peek(), 1'000'000u);
  EXPECT_TRUE(host.sawServiceAt(100'000));
  EXPECT_TRUE(host.sawServiceAt(250'000));
  EXPECT_TRUE(host.sawServiceAt(1'000'000));
  EXPECT_FALSE(host.sawServiceAt(5'000'000));
  mc::install(nullptr, nullptr);
}

TEST(Clock, LongVirtualWaitWithoutHostIsOneJump) {
  platform::powerOn();
  mc::delayMs(10 * 60 * 1000);
  EXPECT_EQ(mc::peek(), 600'000'000u);
  EXPECT_EQ(mc::now(), 600'000'000u);
}

TEST(Clock, IdleGoesToTheEarlierOfLimitAndNextEvent) {
  platform::powerOn();
  EventfulAttendant host({30'000});
  mc::install(nullptr, &host);
  mc::idleUntil(50'000);
  EXPECT_EQ(mc::peek(), 30'000u);
  mc::idleUntil(50'000);
  EXPECT_EQ(mc::peek(), 50'000u);
  mc::idleUntil(10'000);  // a limit in the past passes no time but still services
  EXPECT_EQ(mc::peek(), 50'000u);
  EXPECT_EQ(host.serviced.back(), 50'000u);
  mc::install(nullptr, nullptr);
}

// An attendant that (wrongly) names the present as its next event must not stall
// a wait.
class StuckAttendant : public mc::Attendant {
 public:
  void service(MachineTime) override {}
  MachineTime nextEvent(MachineTime now) override { return now; }
};

TEST(Clock, AttendantNamingThePresentDoesNotStall) {
  platform::powerOn();
  StuckAttendant host;
  mc::install(nullptr, &host);
  mc::waitUntil(200);
  EXPECT_EQ(mc::peek(), 200u);
  mc::install(nullptr, nullptr);
}

TEST(Clock, EndRaisedByTheHostUnwindsAndLeavesServicingOff) {
  platform::powerOn();
  EventfulAttendant host({});
  host.endAt = 2'000'000;
  mc::install(nullptr, &host);
  try {
    mc::waitUntil(10'000'000);
    FAIL() << "the host's end did not arrive";
  } catch (const platform::dos::ProgramEnd& end) {
    EXPECT_EQ(end.how, platform::dos::EndHow::Close);
  }
  EXPECT_FALSE(mc::servicing());
  mc::install(nullptr, nullptr);
}

}  // namespace
