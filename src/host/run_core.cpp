#include "host/run_core.h"

#include <algorithm>
#include <exception>

#include "driver/edition.h"
#include "driver/program_reset.h"
#include "host/time_controls.h"
#include "platform/machine.h"
#include "platform/trace.h"

namespace host {
namespace {

// The host's attendant behind the time controls, which replay keys and end seeks.
class ControlledAttendant final : public platform::clock::Attendant {
 public:
  ControlledAttendant(TimeControls& controls, platform::clock::Attendant& host) : controls_(controls), host_(host) {}
  void service(platform::MachineTime now) override {
    controls_.service(now);
    host_.service(now);
  }
  platform::MachineTime nextEvent(platform::MachineTime now) override {
    return std::min(controls_.nextEvent(now), host_.nextEvent(now));
  }

 private:
  TimeControls& controls_;
  platform::clock::Attendant& host_;
};

void powerOnFor(const Options& options, const RunSetup& setup) {
  namespace dos = platform::dos;
  platform::powerOn(machineConfig(options));
  velt::resetProgram();
  if (!setup.programDirectory.empty()) dos::setProgramDirectory(setup.programDirectory);
  const std::string scriptName = velt::driver::scriptFileNameFor(options.lang);
  const std::string watched = setup.scriptDirectory ? setup.scriptDirectory() : std::string();
  if (!watched.empty()) {
    dos::setReadOnlyFallback(scriptName, watched, true);
  } else if (!setup.dataDirectory.empty()) {
    dos::setReadOnlyFallback(scriptName, setup.dataDirectory);
  }
}

}  // namespace

platform::dos::Config machineConfig(const Options& options) {
  platform::dos::Config config;
  config.heapBytes = options.heapBytes;
  config.hostDirectory = options.dir;
  config.startSecondOfDay = options.startSecondOfDay;
  config.seed = options.seed;
  config.language = options.lang;
  return config;
}

int runCore(const Options& options, const RunSetup& setup, const HostMaker& makeHost,
            const std::function<void()>& program) {
  namespace dos = platform::dos;
  powerOnFor(options, setup);

  std::unique_ptr<RunHost> host = makeHost();
  // The program powers on again with the machine (velt::resetProgram), so a
  // seek may go back.
  TimeControls controls(true);
  host->attach(controls);
  std::string error;
  if (!host->start(error)) {
    dos::writeError("veltdemo: " + error + "\n");
    return 2;
  }
  platform::clock::Source& source = host->source();
  ControlledAttendant attendant(controls, host->attendant());
  platform::clock::install(&source, &attendant);
  platform::trace::Event("start").utf8("host", host->name()).emit();
  if (options.startAt) controls.startAt(*options.startAt);

  dos::ProgramEnd end{0, dos::EndHow::Complete};
  for (bool again = true; again;) {
    bool seekBack = false;
    try {
      program();
    } catch (const dos::ProgramEnd& e) {
      end = e;
    } catch (const SeekRestart&) {
      seekBack = true;
    } catch (const std::exception& e) {
      dos::writeError(std::string("veltdemo: internal error: ") + e.what() + "\n");
      end = {1, dos::EndHow::Error};
    }
    again = seekBack || controls.restartAtEnd(end);
    if (!again) break;
    // A seek back: the run so far ends unseen (its scratch files go), and the
    // machine and the program start again for the replay.
    platform::clock::install(&source, nullptr);
    dos::runExitActions();
    powerOnFor(options, setup);
    controls.restarted();
    host->powerCycled();
    platform::clock::install(&source, &attendant);
    end = {0, dos::EndHow::Complete};
  }
  // The host takes no part in the ending: no key, frame or closed window can
  // interrupt the exit actions.
  platform::clock::install(&source, nullptr);
  dos::runExitActions();
  platform::trace::Event("exit").num("code", end.code).utf8("how", dos::endHowName(end.how)).emit();
  host->finish(platform::clock::peek(), end);
  platform::clock::install(nullptr, nullptr);
  const bool outputFailed = host->outputFailed();
  host.reset();
  return end.code == 0 && outputFailed ? 1 : end.code;
}

}  // namespace host
