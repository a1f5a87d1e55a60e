// One run of a program under the native hosts: the SDL window when a display is
// named and --headless is not given, else the headless runner in virtual time;
// both observed (trace file, snapshots, keys, recordings) and stopped by
// SIGINT, SIGTERM and SIGHUP.  main() runs the demonstration with it; tests run
// their own programs.
#pragma once

#include <functional>
#include <string>

#include "host/options.h"
#include "host/run_core.h"

namespace host {

// True when a window can be tried: a display is named in the environment.
bool displayNamed();
// The data directory of an executable at `exePath`: its own directory when the
// window script lies there (the build tree), else ../share/veltdemo (installed).
std::string dataDirectoryFor(const std::string& exePath);

// Runs `program` and returns the exit code.
int runHosted(const Options& options, const RunSetup& setup, const std::function<void()>& program);

}  // namespace host
