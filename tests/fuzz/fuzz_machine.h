// What every fuzz target shares: a fresh stand-in PC per input in virtual time,
// in graphics mode, with its DOS directory in a private scratch directory; a
// budget of machine time after which the run is ended as if the window were
// closed; and the checks that hold after every run, however it ended.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "driver/program_reset.h"
#include "input/macro.h"
#include "input/pointer.h"
#include "pacing/pacing.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/trace.h"
#include "screen/graphics_settings.h"
#include "support/scratch_dir.h"

namespace fuzz {

namespace fs = std::filesystem;
namespace dos = platform::dos;

// Ends the run once the machine has lived `limit`: an endless wait (a macro that
// waits for a key nobody presses, a long pause) is not a fault.
class Budget final : public platform::clock::Attendant {
 public:
  explicit Budget(platform::MachineTime limit) : limit_(limit) {}
  void service(platform::MachineTime now) override {
    if (now >= limit_) dos::halt(0, dos::EndHow::Close);
  }
  platform::MachineTime nextEvent(platform::MachineTime now) override { return now < limit_ ? limit_ : now + 1; }

 private:
  platform::MachineTime limit_;
};

// The scratch directory of this process, emptied before every input: the one
// VELT_FUZZ_SCRATCH names (scripts/fuzz gives each target its own inside its
// work directory), else a fresh one in the temporary directory.  libFuzzer ends
// without running exit handlers after a crash or a timeout, so only the first
// kind is sure to be cleaned up with its work directory.
inline const fs::path& scratch() {
  static const fs::path dir = [] {
    if (const char* given = std::getenv("VELT_FUZZ_SCRATCH"); given && *given) {
      fs::create_directories(given);
      return fs::path(given);
    }
    static const testsupport::ScratchDir own("veltfuzz");  // removed at exit
    return own.path();
  }();
  return dir;
}

inline void emptyScratch() {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(scratch(), ec)) fs::remove_all(e.path(), ec);
}

// Dies when a file of the given extension is left in the scratch directory.
inline void requireNoneLeft(const std::string& extension) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(scratch(), ec)) {
    if (e.path().extension() == extension) {
      std::fprintf(stderr, "scratch file left behind: %s\n", e.path().filename().c_str());
      std::abort();
    }
  }
}

// Powers the machine on as the program has it after start-up: graphics on, the
// pointer images built, playback mode, the pacing state at its start values.
inline void powerOn(uint32_t heapBytes) {
  emptyScratch();
  dos::Config config;
  config.heapBytes = heapBytes;
  config.hostDirectory = scratch().string();
  config.seed = 1;
  platform::powerOn(config);
  platform::trace::setSink(nullptr);
  velt::resetProgram();
  namespace graph = platform::graph;
  graph::registerDriver(graph::kEga);
  graph::registerFont(graph::SmallFont);
  graph::registerFont(graph::TriplexFont);
  velt::screen::initGraphicsSettingsStack();
  graph::initGraph(graph::kEga, graph::kEgaHi, "");
  velt::input::buildPointerSprites();
  velt::input::playbackMode = true;
}

// Runs `body` under a budget of machine time; returns how the program ended
// (Complete when the body returned).  Exit actions run as at every end.
inline dos::ProgramEnd run(platform::MachineTime budget, const std::function<void()>& body) {
  Budget attendant(platform::clock::peek() + budget);
  platform::clock::install(nullptr, &attendant);
  dos::ProgramEnd end{0, dos::EndHow::Complete};
  try {
    body();
  } catch (const dos::ProgramEnd& e) {
    end = e;
  }
  platform::clock::install(nullptr, nullptr);
  dos::runExitActions();
  return end;
}

// After an input: a fresh power-on gives back whatever the ended program still
// held on the DOS heap, so that every input leaves the host's memory as it found it.
inline void powerOff() {
  dos::Config config;
  config.hostDirectory = scratch().string();
  platform::powerOn(config);
  emptyScratch();
}

[[noreturn]] inline void fail(const char* what, const dos::ProgramEnd& end) {
  std::fprintf(stderr, "%s: ended with code %d (%s)\n", what, end.code, dos::endHowName(end.how));
  std::abort();
}

}  // namespace fuzz
