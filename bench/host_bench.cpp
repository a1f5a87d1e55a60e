// The headless runner in process: one run of a program on a fresh machine from
// power-on to the exit line.  Waits cost no wall time there, so these figures
// are the runner's own overhead and the program's work.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "driver/driver.h"
#include "host/run.h"
#include "pacing/pacing.h"
#include "platform/clock.h"

namespace {

host::Options headless() {
  host::Options o;
  o.headless = true;
  o.dir = std::filesystem::temp_directory_path().string();  // the program writes nothing here
  return o;
}

host::RunSetup setupWithScript() {
  host::RunSetup s;
  s.dataDirectory = VELT_BINARY_DIR;  // veltdemo.win, compiled by the build
  return s;
}

// The demonstration's start-up (drivers, fonts, script, graphics, pointer) and
// its shutdown, with nothing played in between.
void StartUpShutDown(benchmark::State& state) {
  const host::Options o = headless();
  const host::RunSetup s = setupWithScript();
  for (auto _ : state) {
    const int code = host::runHosted(o, s, [] {
      velt::driver::startUp();
      velt::driver::shutDown();
    });
    if (code != 0) state.SkipWithError("the start-up failed");
  }
}
BENCHMARK(StartUpShutDown)->Unit(benchmark::kMillisecond);

// Ten minutes of machine time in the longest pauses and a second-based wait.
void TenMinuteWait(benchmark::State& state) {
  const host::Options o = headless();
  double machineSeconds = 0;
  for (auto _ : state) {
    host::runHosted(o, {}, [&] {
      velt::pacing::startPacing();
      for (int i = 0; i < 9; ++i) velt::pacing::pauseMs(65535);
      uint32_t from = 0;
      velt::pacing::waitSeconds(600 - 9 * 65, from);
      machineSeconds = static_cast<double>(platform::clock::peek()) / 1e6;
    });
  }
  state.counters["machine_s"] = machineSeconds;
}
BENCHMARK(TenMinuteWait)->Unit(benchmark::kMillisecond);

}  // namespace
