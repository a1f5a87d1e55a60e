// Links planted where the program will write its scratch files: at
// "File_scr.~~~" (a symbolic or a hard link) and at the names its screen
// rectangle files will take.  No link is followed or written through: the
// files they point to keep their bytes and the links stay as they were.  A
// snapshot that cannot be written ends the run with the run-time error report,
// as any failure of it does; a rectangle that cannot be saved leaves its window
// drawn, and the tour goes on.
#include <gtest/gtest.h>

#include <set>

#include "tour_child.h"

namespace reliability {
namespace {

constexpr const char* kVictimText = "not the program's file\n";

// The DOS name "C:\NAME.ptr" as a host file name.
std::string hostName(const std::string& dosName) {
  const auto slash = dosName.find_last_of('\\');
  return slash == std::string::npos ? dosName : dosName.substr(slash + 1);
}

TEST(PlantedLink, AtTheTextScreenSnapshotItIsRefusedAndItsTargetKept) {
  // A symbolic link, and a hard link: a second name of the user's file.
  for (const bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard link" : "symbolic link");
    Scratch scratch;
    TourSetup setup;
    setup.dosDir = scratch.dir("dos");
    setup.outDir = scratch.dir("out");
    const fs::path victim = scratch.path() / "victim.txt";
    const fs::path link = setup.dosDir / "File_scr.~~~";
    std::ofstream(victim) << kVictimText;
    if (hard) {
      fs::create_hard_link(victim, link);
    } else {
      fs::create_symlink(victim, link);
    }

    const TourResult r = runTour(setup);
    EXPECT_EQ(r.exitCode, 5) << r.err;
    EXPECT_EQ(r.how(), "error");
    EXPECT_NE(r.err.find("Runtime error 5"), std::string::npos) << r.err;
    const auto scenes = r.events("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back().value("name", ""), "debugStep");
    EXPECT_EQ(readFile(victim), kVictimText);
    if (hard) {
      EXPECT_TRUE(fs::equivalent(link, victim));
    } else {
      EXPECT_TRUE(fs::is_symlink(link));
      EXPECT_EQ(fs::read_symlink(link), victim);
    }
    EXPECT_EQ(entries(setup.dosDir), std::vector<std::string>{"File_scr.~~~"});
  }
}

TEST(PlantedLink, AtTheScreenRectangleNamesTheyAreNotFollowedAndTheTourCompletes) {
  // A first run with the same seed tells the names the rectangles will take.
  Scratch first;
  TourSetup setup;
  setup.heap = 12000;
  setup.dosDir = first.dir("dos");
  setup.outDir = first.dir("out");
  std::vector<std::string> names;
  for (const auto& n : createdFiles(runTour(setup)))
    if (n.ends_with(".ptr")) names.push_back(hostName(n));
  ASSERT_FALSE(names.empty());

  Scratch scratch;
  setup.dosDir = scratch.dir("dos");
  setup.outDir = scratch.dir("out");
  const fs::path victim = scratch.path() / "victim.txt";
  std::ofstream(victim) << kVictimText;
  for (const auto& n : names) fs::create_symlink(victim, setup.dosDir / n);

  const TourResult r = runTour(setup);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.how(), "complete");
  EXPECT_EQ(readFile(victim), kVictimText);
  for (const auto& n : names) {
    EXPECT_TRUE(fs::is_symlink(setup.dosDir / n)) << n;
    EXPECT_EQ(fs::read_symlink(setup.dosDir / n), victim) << n;
  }
  // Nothing but the planted links is left.
  EXPECT_EQ(entries(setup.dosDir).size(), std::set<std::string>(names.begin(), names.end()).size());
}

}  // namespace
}  // namespace reliability
