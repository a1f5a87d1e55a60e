#include "host/run_core.h"

#include <exception>

#include "driver/edition.h"
#include "driver/program_reset.h"
#include "platform/machine.h"
#include "platform/trace.h"

namespace host {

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
  platform::powerOn(machineConfig(options));
  velt::resetProgram();
  if (!setup.programDirectory.empty()) dos::setProgramDirectory(setup.programDirectory);
  if (!setup.dataDirectory.empty())
    dos::setReadOnlyFallback(velt::driver::scriptFileNameFor(options.lang), setup.dataDirectory);

  std::unique_ptr<RunHost> host = makeHost();
  std::string error;
  if (!host->start(error)) {
    dos::writeError("veltdemo: " + error + "\n");
    return 2;
  }
  platform::clock::Source& source = host->source();
  platform::clock::install(&source, &host->attendant());
  platform::trace::Event("start").utf8("host", host->name()).emit();

  dos::ProgramEnd end{0, dos::EndHow::Complete};
  try {
    program();
  } catch (const dos::ProgramEnd& e) {
    end = e;
  } catch (const std::exception& e) {
    dos::writeError(std::string("veltdemo: internal error: ") + e.what() + "\n");
    end = {1, dos::EndHow::Error};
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
