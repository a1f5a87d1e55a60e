// The program's start and end as a whole process: the start-up failures with
// their messages and exit codes, and the orderly end.
#include <gtest/gtest.h>

#include <csignal>

#include "driver/driver.h"
#include "host/run.h"
#include "host_test_support.h"
#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graph.h"

namespace {

using namespace hosttest;

TEST(StartUp, CompleteRunEndsWithCodeZeroAndTheScreenBackInTextMode) {
  ScratchDir dir;
  auto r = runProcess(veltdemo(), {"--headless", "--dir", dir.path().string(), "--trace", dir.file("t.jsonl")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  auto trace = readTrace(dir.file("t.jsonl"));
  ASSERT_GE(trace.size(), 2u);
  EXPECT_EQ(trace.front()["ev"], "start");
  EXPECT_EQ(trace.back()["ev"], "exit");
  EXPECT_EQ(trace.back()["how"], "complete");
  auto modes = eventsOf(trace, "mode");
  ASSERT_FALSE(modes.empty());
  EXPECT_EQ(modes.front()["mode"], 0x10);
  EXPECT_EQ(modes.back()["mode"], 3);
  // The program writes nothing of its own into its directory on the way.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(StartUp, MissingScriptIsReportedBeforeAnyGraphicsAndEndsWithOne) {
  // A copy of the program away from its data directory, run in an empty one.
  ScratchDir dir, bin;
  const std::string lonely = bin.file("veltdemo");
  fs::copy_file(veltdemo(), lonely);
  auto r = runProcess(lonely, {"--headless", "--dir", dir.path().string(), "--trace", dir.file("t.jsonl")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "Window file not found.\n");
  // The program's own text names no file; the host's line says where it looked.
  EXPECT_EQ(r.err,
            "veltdemo: veltdemo.WIN was looked for as " + (dir.path() / "veltdemo.WIN").string() + ": not found\n");
  auto trace = readTrace(dir.file("t.jsonl"));
  EXPECT_TRUE(eventsOf(trace, "mode").empty());
  EXPECT_EQ(eventsOf(trace, "exit").at(0)["how"], "error");
}

TEST(StartUp, ScriptIsFoundInTheDataDirectoryWhenTheCurrentOneLacksIt) {
  ASSERT_TRUE(fs::exists(std::string(VELT_BINARY_DIR) + "/veltdemo.win"));
  ScratchDir dir;
  auto r = runProcess(veltdemo(), {"--headless", "--dir", dir.path().string()});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
}

TEST(StartUp, InstalledLayoutFindsItsShareDirectory) {
  ScratchDir prefix;
  fs::create_directories(prefix.path() / "bin");
  fs::create_directories(prefix.path() / "share" / "veltdemo");
  EXPECT_EQ(host::dataDirectoryFor(prefix.file("bin/veltdemo")), prefix.file("share/veltdemo"));
  EXPECT_EQ(host::dataDirectoryFor(std::string(VELT_BINARY_DIR) + "/veltdemo"), VELT_BINARY_DIR);
}

TEST(StartUp, NoDisplayIsTheGraphicsStartUpFailureWithOneHintLine) {
  ScratchDir dir;
  // A display that is named but does not answer: the window cannot open.
  auto r = runProcess(veltdemo(), {"--dir", dir.path().string(), "--snap-on", "\"ev\":\"exit\"=" + dir.file("s.txt")},
                      {"DISPLAY=:253", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("Error # -2\nError: Graphics hardware not detected\n"), std::string::npos) << r.out;
  EXPECT_EQ(countLines(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  // The library's message is written through the BIOS onto the text screen.
  EXPECT_NE(readFile(dir.file("s.txt")).find("Error: Graphics hardware not detected"), std::string::npos);
}

TEST(StartUp, FailedDriverRegistrationIsReportedWithTheLibrarysText) {
  ScratchDir dir;
  host::Options options;
  options.headless = true;
  options.dir = dir.path().string();
  testing::internal::CaptureStdout();
  const int code = host::runHosted(options, {}, [] {
    platform::graph::failNextRegistration(platform::graph::grFileNotFound);
    velt::driver::runDemo();
  });
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(out, "Error registering driver: Device driver file not found (EGAVGA.BGI)\n");
  EXPECT_EQ(platform::bios::videoMode(), platform::bios::kTextMode);
}

TEST(StartUp, StopSignalEndsInOrderAtTheNextClockRead) {
  // Ctrl+C or a SIGTERM is closing the window: the exit actions run, code 0.
  ScratchDir dir;
  host::Options options;
  options.headless = true;
  options.dir = dir.path().string();
  options.traceFile = dir.file("t.jsonl");
  bool exitActionRan = false, reachedAfter = false;
  const int code = host::runHosted(options, {}, [&] {
    platform::dos::addExitAction([&] { exitActionRan = true; });
    std::raise(SIGTERM);
    platform::clock::delayMs(1000);
    reachedAfter = true;
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(exitActionRan);
  EXPECT_FALSE(reachedAfter);
  auto exits = eventsOf(readTrace(options.traceFile), "exit");
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_EQ(exits[0]["how"], "close");
  EXPECT_DOUBLE_EQ(exits[0]["t"].get<double>(), 0.0);
}

TEST(StartUp, HelpListsTheOptions) {
  auto r = runProcess(veltdemo(), {"--help"});
  EXPECT_EQ(r.exitCode, 0);
  for (const char* option : {"--headless", "--scale", "--fullscreen", "--mute", "--trace", "--snap-at", "--snap-on",
                             "--keys", "--record", "--audio", "--seed", "--clock", "--heap", "--dir"}) {
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  }
}

}  // namespace
