// The page's clock on a wall clock that wakes every sleeper late, as browsers do.
#include "host/web/paced_source.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using host::web::PacedSource;

class LateWall final : public PacedSource::Wall {
 public:
  double nowMs() override { return ms; }
  void sleepMs(double d) override {
    ++sleeps;
    ms += std::max(d, 4.0) + 0.7;  // clamped to 4 ms and late
  }
  bool inputWaiting() override { return input; }

  double ms = 1000.0;
  int sleeps = 0;
  bool input = false;
};

TEST(PacedSource, LateWakingDoesNotStretchTheRun) {
  LateWall wall;
  PacedSource source(wall, false);
  const double startMs = wall.ms;
  // A thousand short waits, as a pointer glide or an effect makes.
  for (int i = 0; i < 1000; ++i) source.passUntil(source.now() + 5'000);
  EXPECT_EQ(source.now(), 5'000'000u);
  // The wall took as long as the machine, give or take one late wake-up.
  EXPECT_NEAR(wall.ms - startMs, 5000.0, 5.0);
}

TEST(PacedSource, LatenessBeyondTheLimitIsForgotten) {
  LateWall wall;
  PacedSource source(wall, false);
  source.passUntil(100'000);
  wall.ms += 3000;  // the page was hidden
  const double before = wall.ms;
  source.passUntil(source.now() + 200'000);
  // The wait is a real wait, not a rush to catch up three seconds.
  EXPECT_GE(wall.ms - before, 199.0);
  EXPECT_EQ(source.now(), 300'000u);
}

TEST(PacedSource, AWaitLongerThanTheLatenessLimitEnds) {
  LateWall wall;
  PacedSource source(wall, false);
  const double before = wall.ms;
  source.passUntil(2'000'000);
  EXPECT_EQ(source.now(), 2'000'000u);
  EXPECT_NEAR(wall.ms - before, 2000.0, 5.0);
}

TEST(PacedSource, WhileIdleTheMachineRunsAheadByLessThanTheLead) {
  LateWall wall;
  PacedSource source(wall, false);
  source.setIdle(true);
  const double startMs = wall.ms;
  // A pause that polls each tick of 55 ms for a second.
  for (int tick = 1; tick <= 18; ++tick) {
    source.passUntil(static_cast<platform::MachineTime>(tick) * 55'000);
    EXPECT_LT(static_cast<double>(source.now()) / 1000 - (wall.ms - startMs), PacedSource::kIdleLeadMs);
  }
  EXPECT_LE(wall.sleeps, 9);
  // Seen or heard again, the machine keeps to the wall.
  source.setIdle(false);
  source.passUntil(source.now() + 20'000);
  EXPECT_NEAR(wall.ms - startMs, static_cast<double>(source.now()) / 1000, 2.0);
}

TEST(PacedSource, InputEndsAWaitAtTheWallsMoment) {
  LateWall wall;
  PacedSource source(wall, false);
  source.passUntil(50'000);
  wall.input = true;
  wall.ms += 10;
  source.passUntil(1'000'000);
  EXPECT_NEAR(static_cast<double>(source.now()), 60'000.0, 1000.0);
}

TEST(PacedSource, VirtualTimeJumpsAndGivesThePageATurnNowAndThen) {
  LateWall wall;
  PacedSource source(wall, true);
  EXPECT_TRUE(source.isVirtual());
  source.passUntil(400'000'000);
  EXPECT_EQ(source.now(), 400'000'000u);
  EXPECT_EQ(wall.sleeps, 0);
  wall.ms += PacedSource::kVirtualTurnMs;
  source.passUntil(400'000'001);
  EXPECT_EQ(wall.sleeps, 1);
  // Real time goes on from the machine's moment.
  source.setVirtualRun(false);
  const double before = wall.ms;
  source.passUntil(source.now() + 100'000);
  EXPECT_NEAR(wall.ms - before, 100.0, 5.0);
}

TEST(PacedSource, SpeedPauseAndASeeksStretch) {
  LateWall wall;
  PacedSource source(wall, false);
  source.passUntil(1'000'000);
  // Twice as fast: a machine second takes half a wall second.
  source.setSpeed(2.0);
  double before = wall.ms;
  source.passUntil(2'000'000);
  EXPECT_NEAR(wall.ms - before, 500.0, 5.0);
  // Paused, a wait gives the page the thread and machine time stands still,
  // however long the wall runs; going on makes up nothing.
  source.setPaused(true);
  for (int i = 0; i < 10; ++i) source.passUntil(3'000'000);
  EXPECT_EQ(source.now(), 2'000'000u);
  EXPECT_FALSE(source.isVirtual());
  // A seek's stretch jumps even while paused.
  source.setVirtual(true);
  EXPECT_TRUE(source.isVirtual());
  source.passUntil(9'000'000);
  EXPECT_EQ(source.now(), 9'000'000u);
  source.setVirtual(false);
  source.setPaused(false);
  before = wall.ms;
  source.passUntil(10'000'000);
  EXPECT_NEAR(wall.ms - before, 500.0, 5.0);
  // Power-on again for a seek back.
  source.restartAt(0);
  EXPECT_EQ(source.now(), 0u);
}

}  // namespace
