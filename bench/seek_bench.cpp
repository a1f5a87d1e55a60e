// A seek: the machine powered on and the tour replayed in virtual time up to the
// target, the way a seek back in the window does it.  Each run starts at the
// target and ends there with Esc, so the figure is the seek plus the program's
// shutdown; the target is the argument in seconds of machine time.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "driver/driver.h"
#include "host/run.h"

namespace {

void SeekTo(benchmark::State& state) {
  host::Options o;
  o.headless = true;
  o.dir = std::filesystem::temp_directory_path().string();
  o.seed = 7;
  const auto target = static_cast<platform::MachineTime>(state.range(0)) * platform::kMicrosPerSecond;
  o.startAt = host::SeekTarget::at(target);
  std::string error;
  o.keys = *host::parseKeys(std::to_string(state.range(0)) + ":esc", error);
  host::RunSetup setup;
  setup.dataDirectory = VELT_BINARY_DIR;
  for (auto _ : state) host::runHosted(o, setup, [] { velt::driver::runDemo(); });
}
BENCHMARK(SeekTo)->DenseRange(0, 440, 55)->Unit(benchmark::kMillisecond);

}  // namespace
