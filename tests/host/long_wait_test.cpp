// Long waits in virtual time: ten minutes of the longest pauses and second waits
// end exactly on their ticks, however far the tick count has run.
#include <gtest/gtest.h>

#include "host/run.h"
#include "host_test_support.h"
#include "pacing/pacing.h"

namespace {

using namespace hosttest;

TEST(LongWait, TenMinutesOfPausesEndOnTheirTicks) {
  ScratchDir dir;
  host::Options o;
  o.headless = true;
  o.dir = dir.path().string();
  o.traceFile = dir.file("t.jsonl");
  uint32_t start = 0, afterPauses = 0, end = 0;
  EXPECT_EQ(host::runHosted(o, {},
                            [&] {
                              velt::pacing::startPacing();
                              velt::pacing::readTicks(start);
                              for (int i = 0; i < 9; ++i) velt::pacing::pauseMs(65535);  // 9 x 1179 ticks
                              velt::pacing::readTicks(afterPauses);
                              uint32_t waitFrom = 0;
                              velt::pacing::waitSeconds(600 - 9 * 65, waitFrom);  // the rest of the ten minutes
                              velt::pacing::readTicks(end);
                            }),
            0);
  EXPECT_EQ(afterPauses - start, 9u * 1179);
  EXPECT_EQ(end - afterPauses, 18u * (600 - 9 * 65));
  auto trace = readTrace(o.traceFile);
  EXPECT_EQ(eventsOf(trace, "pause").size(), 9u);
  EXPECT_NEAR(trace.back()["t"].get<double>(), (9 * 1179 + 18 * 15) / 18.2065, 0.06);  // ten minutes
}

}  // namespace
