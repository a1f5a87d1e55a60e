// The whole program, headless in virtual time, on an arbitrary window script
// and an arbitrary heap size: start-up, the tour with every scene, and the end.
//
// Input: bytes 0..2 the heap size (4096 bytes and up, any value, not only
// multiples of 8), byte 3 the random seed, the rest the bytes of
// "veltdemo.win".  Every run must end as the program can end: the tour
// complete, the script's "break", a read error (100) for a record longer than
// the rest of the file, a heap overflow (203), or the budget of machine time.
// Afterwards the DOS directory holds nothing but the script: no screen
// rectangle file, no text screen snapshot.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "driver/driver.h"
#include "driver/program_reset.h"
#include "fuzz_machine.h"
#include "script/window_script.h"

namespace {

// The tour takes about 450 s of machine time at speed 1.
constexpr platform::MachineTime kBudget = 900 * platform::kMicrosPerSecond;

bool expectedEnd(const platform::dos::ProgramEnd& end) {
  using platform::dos::EndHow;
  switch (end.how) {
    case EndHow::Complete:
    case EndHow::Close:
    case EndHow::Break:
      return end.code == 0;
    case EndHow::Error:
      return end.code == 100 || end.code == 203;
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint32_t heap = 4096u + ((data[0] | data[1] << 8 | data[2] << 16) % (1u << 20));
  fuzz::emptyScratch();
  {
    std::ofstream out(fuzz::scratch() / "veltdemo.win", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data + 4), static_cast<std::streamsize>(size - 4));
  }
  // The machine as the host powers it on, and the program's globals as a
  // fresh process has them.
  platform::dos::Config config;
  config.heapBytes = heap;
  config.hostDirectory = fuzz::scratch().string();
  config.seed = data[3];
  platform::powerOn(config);
  platform::trace::setSink(nullptr);
  velt::resetProgram();
  const auto end = fuzz::run(kBudget, velt::driver::runDemo);
  velt::script::windowScript.closeScript();
  if (!expectedEnd(end)) fuzz::fail("tour", end);
  std::error_code ec;
  for (const auto& e : fuzz::fs::directory_iterator(fuzz::scratch(), ec)) {
    if (e.path().filename() != "veltdemo.win") {
      std::fprintf(stderr, "left behind in the DOS directory: %s (heap %u)\n", e.path().filename().c_str(), heap);
      std::abort();
    }
  }
  fuzz::powerOff();
  return 0;
}
