// A DOS directory the program cannot write to.  The tour writes nothing until
// the first debugger stop, whose text screen snapshot then cannot be created:
// the run ends with the run-time error report and leaves nothing behind.  The
// configuration file's write fails with the red notice and the run goes on.
//
// The superuser writes into a read-only directory all the same, so as root the
// child drops to the user "nobody" before it powers the machine on.
#include <gtest/gtest.h>

#include "input/macro.h"
#include "scenes/configuration.h"
#include "tour_child.h"

namespace reliability {
namespace {

constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

TEST(ReadOnlyDirectory, TheFirstDebuggerStopEndsTheRunWithTheRuntimeErrorAndNothingIsLeft) {
  // With a small heap the popups' backgrounds would go to files too: those
  // creations fail quietly and the windows are drawn all the same.
  for (const uint32_t heap : {409600u, 12000u}) {
    SCOPED_TRACE("heap " + std::to_string(heap));
    Scratch scratch;
    TourSetup setup;
    setup.dosDir = scratch.dir("dos", kReadOnly);
    setup.outDir = scratch.dir("out", fs::perms::all);
    setup.heap = heap;
    setup.unprivileged = true;
    const TourResult r = runTour(setup);
    if (const auto why = unprivilegedSkipReason(r.exitCode); !why.empty()) GTEST_SKIP() << why;
    EXPECT_EQ(r.exitCode, 5) << r.err;
    EXPECT_EQ(r.how(), "error");
    EXPECT_NE(r.err.find("Runtime error 5"), std::string::npos) << r.err;
    // It ended in the debugger stop, the first scene that writes a file.
    const auto scenes = r.events("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back().value("name", ""), "debugStep");
    EXPECT_EQ(scenes.back().value("op", ""), "begin");
    EXPECT_TRUE(createdFiles(r).empty());
    EXPECT_TRUE(entries(setup.dosDir).empty());
  }
}

TEST(ReadOnlyDirectory, TheConfigurationWriteFailsWithTheRedNoticeAndTheRunGoesOn) {
  Scratch scratch;
  TourSetup setup;
  setup.dosDir = scratch.dir("dos", kReadOnly);
  setup.outDir = scratch.dir("out", fs::perms::all);
  setup.unprivileged = true;
  setup.program = [] {
    velt::driver::startUp();
    // Down to "Записать конфигурацию", choose it, then Esc.
    velt::input::macroText = "m,35 mb1 mb1";
    velt::scenes::configurationMenu();
    velt::driver::shutDown();
  };
  // The red notice waits for a key that the keyboard hook does not take: the
  // first run finds when it shows, the second answers it a second later.
  setup.closeAt = seconds(300);
  const TourResult first = runTour(setup);
  if (const auto why = unprivilegedSkipReason(first.exitCode); !why.empty()) GTEST_SKIP() << why;
  ASSERT_EQ(first.how(), "close") << first.err;
  const auto shown = first.events("notice");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].value("text", ""), "Внимание - сбой при записи!");
  setup.closeAt.reset();
  setup.keys = {{seconds(shown[0].value("t", 0.0) + 1), "stuffed enter"}};
  const TourResult r = runTour(setup);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.how(), "complete");
  std::vector<std::string> notices;
  for (const auto& e : r.events("notice")) notices.push_back(e.value("op", "") + " " + e.value("text", ""));
  EXPECT_EQ(notices,
            (std::vector<std::string>{"show Внимание - сбой при записи!", "hide Внимание - сбой при записи!"}));
  // The menu went on after the notice and ended with Esc on item 4.
  const auto menus = r.events("menu");
  ASSERT_FALSE(menus.empty());
  EXPECT_EQ(menus.back().value("op", ""), "close");
  EXPECT_EQ(menus.back().value("key", 0), 27);
  EXPECT_EQ(menus.back().value("item", 0), 4);
  EXPECT_TRUE(entries(setup.dosDir).empty());
}

}  // namespace
}  // namespace reliability
