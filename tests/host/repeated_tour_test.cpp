// The machine powered on again in one process: every run of the tour starts from
// the same program state, so whole tours after other runs (whole, or ended by
// the viewer's Esc) write the recorded reference trace again.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "host/options.h"
#include "host/run.h"
#include "host_test_support.h"

namespace {

using namespace hosttest;

std::vector<std::string> linesOf(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The trace without the host's start line.
std::vector<std::string> programLines(const std::string& path) {
  std::vector<std::string> lines = linesOf(path);
  if (!lines.empty()) lines.erase(lines.begin());
  return lines;
}

struct InProcessTour {
  ScratchDir scratch;
  int runs = 0;

  // One headless tour with the reference's seed and clock; returns its trace file.
  std::string run(const std::string& keys = {}) {
    host::Options o;
    o.headless = true;
    o.seed = 7;
    o.startSecondOfDay = 9 * 3600 + 7 * 60 + 5;
    o.dir = scratch.path().string();
    o.traceFile = scratch.file("trace" + std::to_string(++runs) + ".jsonl");
    if (!keys.empty()) {
      std::string error;
      auto parsed = host::parseKeys(keys, error);
      EXPECT_TRUE(parsed) << error;
      if (parsed) o.keys = *parsed;
    }
    host::RunSetup setup;
    setup.dataDirectory = VELT_BINARY_DIR;
    setup.programDirectory = VELT_BINARY_DIR;
    EXPECT_EQ(host::runHosted(o, setup, [] { velt::driver::runDemo(); }), 0);
    return o.traceFile;
  }
};

TEST(RepeatedTour, EveryWholeRunInOneProcessWritesTheReferenceTrace) {
  const std::vector<std::string> reference =
      programLines(std::string(VELT_SOURCE_DIR) + "/tests/golden/tour_seed7.jsonl");
  ASSERT_FALSE(reference.empty());
  InProcessTour tours;
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(programLines(tours.run()), reference) << "whole run " << i;
  }
  const std::vector<std::string> ended = programLines(tours.run("200:esc"));
  ASSERT_FALSE(ended.empty());
  EXPECT_NE(ended.back().find("\"how\":\"esc\""), std::string::npos) << ended.back();
  EXPECT_EQ(programLines(tours.run()), reference) << "the whole run after an Esc";
}

}  // namespace
