// The viewer's keys Space, "+", "-" and "S" at random moments, Esc at a random
// moment, and the window closed at a random moment, with an ample and with a
// small heap (so that screen rectangle files are open when the end comes).
// Every run exits with code 0, ends the way its last event says, and leaves
// nothing in the DOS directory.  The moments come from a fixed seed, so a
// failing run can be repeated.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "tour_child.h"

namespace reliability {
namespace {

constexpr double kLatest = 460;  // seconds: a little past the tour's end at normal speed

TEST(ViewerAtRandom, EveryRunEndsAsItsViewerSaysAndLeavesNoScratchFile) {
  std::mt19937 rng(20261222);
  std::uniform_real_distribution<double> moment(0.5, kLatest);
  const std::vector<std::string> paceKeys = {"space", "plus", "minus", "s", "S"};
  constexpr int kRuns = 24;
  int ended[3] = {0, 0, 0};  // complete, esc, close
  for (int run = 0; run < kRuns; ++run) {
    Scratch scratch;
    TourSetup setup;
    setup.dosDir = scratch.dir("dos");
    setup.outDir = scratch.dir("out");
    setup.heap = run % 2 ? 409600 : 12000;
    setup.seed = static_cast<uint32_t>(run + 1);
    const int keyCount = 1 + static_cast<int>(rng() % 6);
    for (int k = 0; k < keyCount; ++k) setup.keys.push_back({seconds(moment(rng)), paceKeys[rng() % paceKeys.size()]});
    const int ending = run % 3;  // 0: none, 1: Esc, 2: the window closed
    const double endAt = moment(rng);
    if (ending == 1) setup.keys.push_back({seconds(endAt), "esc"});
    if (ending == 2) setup.closeAt = seconds(endAt);
    std::sort(setup.keys.begin(), setup.keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });

    std::ostringstream what;
    what << "run " << run << ", heap " << setup.heap << ":";
    for (const auto& k : setup.keys) what << " " << k.key << "@" << static_cast<double>(k.time) / 1e6;
    if (setup.closeAt) what << " close@" << endAt;
    SCOPED_TRACE(what.str());

    const TourResult r = runTour(setup);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string how = r.how();
    const double endTime = r.trace.empty() ? 0 : r.trace.back().value("t", 0.0);
    if (how == "complete") {
      // The tour may finish before the ending was due, never after it.
      if (ending != 0) {
        EXPECT_LE(endTime, endAt + 0.01);
      }
      ++ended[0];
    } else {
      EXPECT_EQ(how, ending == 1 ? "esc" : "close");
      EXPECT_NEAR(endTime, endAt, 0.2);
      ++ended[ending];
    }
    EXPECT_TRUE(entries(setup.dosDir).empty());
  }
  // The schedule reaches every kind of end.
  EXPECT_GT(ended[0], 0);
  EXPECT_GT(ended[1], 0);
  EXPECT_GT(ended[2], 0);
}

}  // namespace
}  // namespace reliability
