// The default tour against its recorded reference (tests/golden/): the built
// program, run headless with the reference's seed and clock, must write the same
// trace line for line and show the same pictures pixel for pixel.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host_test_support.h"
#include "png_picture.h"

namespace {

using namespace hosttest;

const std::string kGolden = std::string(VELT_SOURCE_DIR) + "/tests/golden/";
// Each second serves as a --snap-at time and as part of two file names: 30 asks for at30.png in
// the scratch directory and compares it with tour_seed7_at30.png, so a new entry needs a recorded
// picture too.
const std::vector<int> kSnapSeconds = {3, 30, 60, 100, 150, 200, 250, 300, 350, 420};

// A file that cannot be opened gives an empty list, not an error; the caller's checks for
// emptiness catch that.
std::vector<std::string> linesOf(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The first line names the host, which is not the program's doing.
bool isHostStartLine(const std::string& line) { return line.find("\"ev\":\"start\"") != std::string::npos; }

TEST(GoldenTour, TraceAndPicturesAreAsRecorded) {
  ScratchDir scratch;
  fs::create_directory(scratch.path() / "dos");
  std::vector<std::string> args = {"--headless",
                                   "--seed",
                                   "7",
                                   "--clock",
                                   "09:07:05",
                                   "--dir",
                                   (scratch.path() / "dos").string(),
                                   "--trace",
                                   scratch.file("trace.jsonl")};
  for (int s : kSnapSeconds) {
    args.push_back("--snap-at");
    args.push_back(std::to_string(s) + "=" + scratch.file("at" + std::to_string(s) + ".png"));
  }
  const ProcessResult result = runProcess(veltdemo(), args);
  ASSERT_EQ(result.exitCode, 0) << result.err;

  const std::vector<std::string> expected = linesOf(kGolden + "tour_seed7.jsonl");
  const std::vector<std::string> actual = linesOf(scratch.file("trace.jsonl"));
  ASSERT_FALSE(expected.empty());
  ASSERT_FALSE(actual.empty());
  EXPECT_TRUE(isHostStartLine(expected[0]) && isHostStartLine(actual[0])) << actual[0];
  // Starts at 1 to pass over the host line, and stops at the shorter trace so neither index runs
  // out. The first mismatch ends the test, before any picture is compared.
  for (size_t i = 1; i < std::min(expected.size(), actual.size()); ++i) {
    ASSERT_EQ(actual[i], expected[i]) << "first difference at trace line " << i + 1;
  }
  // Reached only when all shared lines agree, so a failure here means one trace ends early.
  EXPECT_EQ(actual.size(), expected.size());

  for (int s : kSnapSeconds) {
    SCOPED_TRACE("picture at " + std::to_string(s) + " s");
    const Picture want = readPng(kGolden + "tour_seed7_at" + std::to_string(s) + ".png");
    const Picture got = readPng(scratch.file("at" + std::to_string(s) + ".png"));
    // An empty reference would make the pixel loop run zero times and pass.
    ASSERT_FALSE(want.rgb.empty());
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    // Pixels lie row by row, so an index splits into x and y by the width: in a picture 640 wide,
    // 1290 is x 10, y 2.
    size_t differing = 0, first = want.rgb.size();
    for (size_t i = 0; i < want.rgb.size(); ++i) {
      if (got.rgb[i] != want.rgb[i]) {
        if (differing++ == 0) first = i;
      }
    }
    // A mismatch here does not stop the loop, so later pictures are still compared.
    EXPECT_EQ(differing, 0u) << "first at x " << first % want.width << ", y " << first / want.width;
  }
}

}  // namespace
