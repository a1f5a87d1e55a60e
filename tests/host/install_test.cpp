// `cmake --install` of the build tree into a scratch prefix: the files land in
// the usual places, and the installed program finds its window script there.
#include <gtest/gtest.h>

#include "host_test_support.h"

namespace {

using namespace hosttest;

TEST(Install, PutsEverythingInPlaceAndTheProgramFindsItsScript) {
  ScratchDir prefix, work;
  auto installed =
      runProcess("/usr/bin/env", {"cmake", "--install", VELT_BINARY_DIR, "--prefix", prefix.path().string()});
  ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
  for (const char* file :
       {"bin/veltdemo", "bin/wincomp", "share/veltdemo/veltdemo.win", "share/veltdemo/veltdemo.en.win",
        "share/man/man1/veltdemo.1", "share/man/man1/wincomp.1", "share/applications/veltdemo.desktop"})
    EXPECT_TRUE(fs::exists(prefix.path() / file)) << file;

  // Run from a directory without a script: the one in share/veltdemo plays.
  auto run = runProcess(prefix.file("bin/veltdemo"),
                        {"--headless", "--keys", "30:esc", "--trace", work.file("t.jsonl")}, {}, work.path().string());
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "");
  auto trace = readTrace(work.file("t.jsonl"));
  EXPECT_EQ(eventsOf(trace, "exit").at(0)["how"], "esc");
  ASSERT_FALSE(eventsOf(trace, "window").empty());
  EXPECT_EQ(readFile(prefix.file("share/veltdemo/veltdemo.win")),
            readFile(std::string(VELT_BINARY_DIR) + "/veltdemo.win"));

  // The English edition finds its own script there too.
  auto english = runProcess(prefix.file("bin/veltdemo"),
                            {"--headless", "--lang", "en", "--keys", "5:esc", "--trace", work.file("en.jsonl")}, {},
                            work.path().string());
  EXPECT_EQ(english.exitCode, 0) << english.out << english.err;
  EXPECT_EQ(english.out, "");
  EXPECT_FALSE(eventsOf(readTrace(work.file("en.jsonl")), "window").empty());
}

}  // namespace
