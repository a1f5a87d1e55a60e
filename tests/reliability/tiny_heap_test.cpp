// A small DOS heap: the popups' and menus' backgrounds go to screen rectangle
// files, buttons are drawn without their press animation, and the tour plays
// every section to its end all the same, leaving no ".ptr" file.  A heap too
// small for the tour ends it with run-time error 203.
#include <gtest/gtest.h>

#include "tour_child.h"

namespace reliability {
namespace {

bool isPtr(const std::string& name) { return name.size() > 4 && name.substr(name.size() - 4) == ".ptr"; }

// Of the events of kind `ev` with op "open", how many came right after a
// screen rectangle file was created (nothing but file events in between).
int openedOverAFile(const TourResult& r, const std::string& ev) {
  int n = 0;
  bool fileSinceLast = false;
  for (const auto& e : r.trace) {
    const std::string kind = e.value("ev", "");
    if (kind == "file") {
      if (e.value("op", "") == "create" && isPtr(e.value("name", ""))) fileSinceLast = true;
      continue;
    }
    if (kind == ev && e.value("op", "") == "open" && fileSinceLast) ++n;
    fileSinceLast = false;
  }
  return n;
}

TEST(TinyHeap, TheTourCompletesThroughScreenRectangleFilesAndLeavesNone) {
  Scratch ample;
  TourSetup base;
  base.dosDir = ample.dir("dos");
  base.outDir = ample.dir("out");
  const TourResult reference = runTour(base);
  ASSERT_EQ(reference.how(), "complete") << reference.err;
  for (const auto& name : createdFiles(reference)) ASSERT_FALSE(isPtr(name)) << name;

  for (const uint32_t heap : {40000u, 20000u, 10000u}) {
    SCOPED_TRACE("heap " + std::to_string(heap));
    Scratch scratch;
    TourSetup setup = base;
    setup.dosDir = scratch.dir("dos");
    setup.outDir = scratch.dir("out");
    setup.heap = heap;
    const TourResult r = runTour(setup);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.how(), "complete");
    // The same sections and scenes as with the ample heap.
    EXPECT_EQ(r.events("section").size(), reference.events("section").size());
    EXPECT_EQ(r.events("scene").size(), reference.events("scene").size());
    const auto created = createdFiles(r);
    EXPECT_FALSE(created.empty());
    for (const auto& name : created) EXPECT_TRUE(isPtr(name) || name.ends_with("File_scr.~~~")) << name;
    EXPECT_GT(openedOverAFile(r, "menu"), 0);
    if (heap <= 20000) {
      EXPECT_GT(openedOverAFile(r, "dialog"), 0);
    }
    EXPECT_TRUE(entries(setup.dosDir).empty());
  }
}

TEST(TinyHeap, HeapExhaustionEndsWithRuntimeError203AndLeavesNoFile) {
  Scratch scratch;
  TourSetup setup;
  setup.dosDir = scratch.dir("dos");
  setup.outDir = scratch.dir("out");
  setup.heap = 6000;
  const TourResult r = runTour(setup);
  EXPECT_EQ(r.exitCode, 203);
  EXPECT_EQ(r.how(), "error");
  EXPECT_NE(r.err.find("Runtime error 203"), std::string::npos) << r.err;
  // Windows were open, with their backgrounds in files, when the heap ran out.
  EXPECT_FALSE(createdFiles(r).empty());
  EXPECT_TRUE(entries(setup.dosDir).empty());
}

TEST(TinyHeap, AnEndInsideTheRectangleSaverLeavesNoFile) {
  // Between creating its file and handing it over, the saver can end the
  // program: its buffer cannot be allocated (203), or a write fails on a full
  // disk (101).  The file is the program's from the moment it exists.
  struct Case {
    uint32_t heap;
    uint64_t fileSizeLimit;
    int code;
  };
  for (const Case& c : {Case{4264, 0, 203}, Case{12000, 20000, 101}}) {
    SCOPED_TRACE("heap " + std::to_string(c.heap));
    Scratch scratch;
    TourSetup setup;
    setup.dosDir = scratch.dir("dos");
    setup.outDir = scratch.dir("out");
    setup.heap = c.heap;
    setup.fileSizeLimit = c.fileSizeLimit;
    const TourResult r = runTour(setup);
    EXPECT_EQ(r.exitCode, c.code) << r.err;
    EXPECT_NE(r.err.find("Runtime error " + std::to_string(c.code)), std::string::npos) << r.err;
    if (c.fileSizeLimit) {
      // The host names the rectangle file whose write failed.
      EXPECT_NE(r.err.find("came from the write of C:\\"), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(".ptr ("), std::string::npos) << r.err;
    } else {
      const auto created = createdFiles(r);
      ASSERT_FALSE(created.empty());
      EXPECT_TRUE(created.back().ends_with(".ptr")) << created.back();
    }
    EXPECT_TRUE(entries(setup.dosDir).empty());
  }
}

}  // namespace
}  // namespace reliability
