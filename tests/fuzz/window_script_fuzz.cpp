// The window script reader and interpreter on arbitrary file bytes: the bytes
// become "veltdemo.win" in the DOS directory and the first sections are played
// in virtual time.  Every run must end in one of the ways a script can end it:
// the sections played, the script's "break", a read error (100) for a record
// longer than the rest of the file, or the budget of machine time.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "fuzz_machine.h"
#include "script/window_script.h"

namespace {

constexpr int kSections = 4;
constexpr platform::MachineTime kBudget = 600 * platform::kMicrosPerSecond;

bool expectedEnd(const platform::dos::ProgramEnd& end) {
  using platform::dos::EndHow;
  switch (end.how) {
    case EndHow::Complete:
    case EndHow::Close:
    case EndHow::Break:
      return end.code == 0;
    case EndHow::Error:
      return end.code == 100;
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::powerOn(409600);
  {
    std::ofstream out(fuzz::scratch() / "veltdemo.win", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const auto end = fuzz::run(kBudget, [] {
    velt::script::openScript("veltdemo.win");
    for (int i = 0; i < kSections; ++i) velt::script::playSection();
  });
  // Whatever the end, the script gives its lists back to the heap it took them from.
  velt::script::windowScript.closeScript();
  if (!expectedEnd(end)) fuzz::fail("window script", end);
  fuzz::powerOff();
  return 0;
}
