// One run of a program on the stand-in PC under a host: power on, pick and open
// the host, run, and end exactly one way (the exit actions, the "exit" trace line,
// the files written).  main() runs the demonstration with it; tests run their own
// programs.
#pragma once

#include <functional>
#include <string>

#include "host/options.h"

namespace host {

struct RunSetup {
  // Where the program's data (the window script) is looked for after the DOS
  // current directory; empty for none.
  std::string dataDirectory;
  // The directory the program was started from (its own directory in DOS terms).
  std::string programDirectory;
};

// True when a window can be tried: a display is named in the environment.
bool displayNamed();
// The data directory of an executable at `exePath`: its own directory when the
// window script lies there (the build tree), else ../share/veltdemo (installed).
std::string dataDirectoryFor(const std::string& exePath);

// Runs `program` and returns the exit code.
int runHosted(const Options& options, const RunSetup& setup, const std::function<void()>& program);

}  // namespace host
