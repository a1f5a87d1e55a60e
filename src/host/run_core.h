// The run core that every host shares: power the stand-in PC on, open the host,
// run the program, end it exactly one way (the exit actions, the "exit" trace
// line), and let the host close its outputs.  It knows nothing of windows, files
// or browsers: a host brings its clock source, its attendant and its outputs.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/options.h"
#include "platform/clock.h"
#include "platform/dos.h"

namespace host {

struct RunSetup {
  // Where the program's data (the window script) is looked for after the DOS
  // current directory; empty for none.
  std::string dataDirectory;
  // The directory the program was started from (its own directory in DOS terms).
  std::string programDirectory;
  // Where the window script is read from before the DOS current directory (the
  // copy that --watch keeps); empty for nowhere.  Asked at every power-on.
  std::function<std::string()> scriptDirectory;
};

class TimeControls;

// What a host brings to one run.  The core calls start() before the program and
// finish() after the exit actions and the "exit" line; the host is destroyed at
// the very end, with the machine's clock no longer pointing at it.
class RunHost {
 public:
  virtual ~RunHost() = default;
  // "live", "headless", "web": the start line names the host.
  virtual const char* name() const = 0;
  virtual platform::clock::Source& source() = 0;
  virtual platform::clock::Attendant& attendant() = 0;
  // Opens the host's outputs; false, with a message, stops the run before the
  // program starts (exit code 2).
  virtual bool start(std::string& error) = 0;
  // The program has ended at machine time `end` (how, with which code).
  virtual void finish(platform::MachineTime end, const platform::dos::ProgramEnd& how) = 0;
  // The run's time controls, before start(): a host installs their trace sink,
  // takes their hooks and gives them its keys.
  virtual void attach(TimeControls& /*controls*/) {}
  // The machine was powered on again for a seek back, before the program runs
  // anew: the host puts its clock to 0 and its listeners back.
  virtual void powerCycled() {}
  // True when an output of the host could not be written: the run then exits
  // with 1 even where the program ended in order.
  virtual bool outputFailed() const { return false; }
};

// Makes the host after power-on (a host may change the machine, say, take the
// graphics adapter away when it cannot show a picture).
using HostMaker = std::function<std::unique_ptr<RunHost>()>;

// The machine's configuration from the host's options.
platform::dos::Config machineConfig(const Options& options);

// Runs `program` on a freshly powered-on machine under the host `makeHost`
// makes, and returns the exit code.
int runCore(const Options& options, const RunSetup& setup, const HostMaker& makeHost,
            const std::function<void()>& program);

}  // namespace host
