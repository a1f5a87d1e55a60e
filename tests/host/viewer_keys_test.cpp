// The viewer's keys acting on a run in virtual time: keys given with --keys reach
// the keyboard hook at their machine times, and the trace tells what happened.
#include <gtest/gtest.h>

#include "host/options.h"
#include "host/run.h"
#include "host_test_support.h"
#include "pacing/pacing.h"
#include "platform/bios.h"
#include "platform/speaker.h"

namespace {

using hosttest::eventsOf;
using hosttest::readTrace;
using hosttest::ScratchDir;

struct Run {
  int exitCode = -1;
  std::vector<nlohmann::json> trace;
};

Run runWithKeys(const std::string& keys, const std::function<void()>& program) {
  ScratchDir dir;
  host::Options options;
  options.headless = true;
  options.dir = dir.path().string();
  options.traceFile = dir.file("trace.jsonl");
  std::string error;
  if (!keys.empty()) {
    auto parsed = host::parseKeys(keys, error);
    EXPECT_TRUE(parsed) << error;
    if (parsed) options.keys = *parsed;
  }
  Run run;
  run.exitCode = host::runHosted(options, {}, [&] {
    velt::pacing::startPacing();
    program();
  });
  run.trace = readTrace(options.traceFile);
  return run;
}

uint32_t ticksNow() {
  uint32_t t = 0;
  velt::pacing::readTicks(t);
  return t;
}

TEST(ViewerKeys, TwoPlusDuringTheLongestPauseEndItAfter294Ticks) {
  uint32_t start = 0, end = 0;
  auto run = runWithKeys("1:plus,2:plus", [&] {
    start = ticksNow();
    velt::pacing::pauseMs(65535);
    end = ticksNow();
  });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(end - start, 294u);  // Trunc(1179 x 1/4)
  EXPECT_EQ(eventsOf(run.trace, "exit").at(0)["how"], "complete");
}

TEST(ViewerKeys, SpaceCutsAPauseButNotAWaitInSeconds) {
  uint32_t pauseTicks = 0, waitTicks = 0;
  auto run = runWithKeys("1:space,5:space", [&] {
    uint32_t start = ticksNow();
    velt::pacing::pauseMs(65535);
    pauseTicks = ticksNow() - start;
    velt::pacing::waitSeconds(10, start);
    waitTicks = ticksNow() - start;
  });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_LE(pauseTicks, 19u);  // ended at the 1 s key, not after 1179 ticks
  EXPECT_EQ(waitTicks, 180u);  // the space at 5 s changed nothing
}

TEST(ViewerKeys, SSilencesTheFollowingTonesAndSAgainBringsThemBack) {
  // A tone every half second; "S" at 1.25 s, the Russian layout's "S" at 2.75 s.
  std::vector<unsigned> heard;
  auto run = runWithKeys("1.25:s,2.75:ы", [&] {
    const uint16_t tones[] = {440, 500, 660, 770, 880, 990, 1100};
    for (int i = 0; i < 7; ++i) {
      platform::clock::waitUntil(i * 500'000ull);
      velt::pacing::playTone(tones[i]);
      heard.push_back(platform::speaker::frequency());
    }
  });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(heard, (std::vector<unsigned>{440, 500, 660, 0, 0, 0, 1100}));
  // The key itself stopped the tone that was sounding.
  auto silences = eventsOf(run.trace, "silence");
  ASSERT_FALSE(silences.empty());
  EXPECT_DOUBLE_EQ(silences[0]["t"].get<double>(), 1.25);
}

TEST(ViewerKeys, EscEndsTheRunAtOnceInTextModeWithCodeZero) {
  bool after = false;
  auto run = runWithKeys("2.5:esc", [&] {
    velt::pacing::pauseMs(65535);
    after = true;
  });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(after);
  EXPECT_EQ(platform::bios::videoMode(), platform::bios::kTextMode);
  auto exits = eventsOf(run.trace, "exit");
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_EQ(exits[0]["how"], "esc");
  EXPECT_EQ(exits[0]["code"], 0);
  EXPECT_DOUBLE_EQ(exits[0]["t"].get<double>(), 2.5);
  // The trace names the viewer's key with the BIOS key word.
  auto keys = eventsOf(run.trace, "key");
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys[0]["kind"], "viewer");
  EXPECT_EQ(keys[0]["code"], 0x011B);
}

TEST(ViewerKeys, EscWhileInterruptsAreMaskedActsWhenTheyAreEnabledAgain) {
  bool unmasked = false;
  auto run = runWithKeys("1:esc", [&] {
    {
      platform::bios::InterruptsMasked masked;
      platform::clock::waitUntil(3'000'000);  // busy in a masked stretch past the key
      unmasked = true;
    }
    velt::pacing::pauseMs(1000);
  });
  EXPECT_TRUE(unmasked);
  auto exits = eventsOf(run.trace, "exit");
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_EQ(exits[0]["how"], "esc");
  EXPECT_GE(exits[0]["t"].get<double>(), 3.0);
  EXPECT_LT(exits[0]["t"].get<double>(), 3.1);
}

TEST(ViewerKeys, MinusNeverOverflowsTheScaledCount) {
  // Ten presses: the factor stops at its bound, and the longest pause still ends.
  uint32_t start = 0, end = 0;
  std::string keys;
  for (int i = 0; i < 10; ++i) keys += (i ? "," : "") + std::string("0:minus");
  auto run = runWithKeys(keys, [&] {
    velt::pacing::pauseMs(1);  // lets the keys in
    start = ticksNow();
    velt::pacing::pauseMs(65535);
    end = ticksNow();
  });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(velt::pacing::speedFactor, velt::pacing::kMaxSpeedFactor);
  EXPECT_EQ(end - start, static_cast<uint32_t>(1179 * velt::pacing::kMaxSpeedFactor));
}

}  // namespace
