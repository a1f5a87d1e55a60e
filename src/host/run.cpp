#include "host/run.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>

#include "driver/driver.h"
#include "driver/edition.h"
#include "host/headless_host.h"
#include "host/live_host.h"
#include "host/observer.h"
#include "host/stop_signals.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/trace.h"

namespace host {
namespace {

bool named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

}  // namespace

bool displayNamed() { return named("DISPLAY") || named("WAYLAND_DISPLAY") || named("SDL_VIDEODRIVER"); }

std::string dataDirectoryFor(const std::string& exePath) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path dir = fs::path(exePath).parent_path();
  if (fs::is_regular_file(dir / kScriptFileName, ec)) return dir.string();
  const fs::path installed = dir.parent_path() / "share" / "veltdemo";
  if (fs::is_directory(installed, ec)) return installed.string();
  return {};
}

int runHosted(const Options& options, const RunSetup& setup, const std::function<void()>& program) {
  namespace dos = platform::dos;
  dos::Config config;
  config.heapBytes = options.heapBytes;
  config.hostDirectory = options.dir;
  config.startSecondOfDay = options.startSecondOfDay;
  config.seed = options.seed;
  config.language = options.lang;
  platform::powerOn(config);
  if (!setup.programDirectory.empty()) dos::setProgramDirectory(setup.programDirectory);
  if (!setup.dataDirectory.empty()) dos::setReadOnlyFallback(scriptFileNameFor(options.lang), setup.dataDirectory);

  Observer observer(options);
  std::unique_ptr<LiveHost> live;
  std::unique_ptr<HeadlessHost> headless;
  const bool wantLive = !options.headless && displayNamed();
  if (wantLive) {
    live = std::make_unique<LiveHost>(options, observer);
    std::string reason;
    if (!live->open(reason)) {
      live.reset();
      // No window means no graphics adapter: the program reports it as its
      // graphics start-up failure.
      platform::graph::setHardwarePresent(false);
      dos::writeError("veltdemo: cannot open a window (" + reason + "); --headless runs without one\n");
    }
  }
  if (!live) headless = std::make_unique<HeadlessHost>(observer);

  std::string error;
  platform::speaker::Listener tap;
  if (live) tap = [host = live.get()](const platform::speaker::Change& c) { host->speakerChanged(c.hz); };
  if (!observer.start(error, tap)) {
    dos::writeError("veltdemo: " + error + "\n");
    return 2;
  }
  platform::clock::Source& source = live ? live->source() : headless->source();
  platform::clock::Attendant* attendant = live ? static_cast<platform::clock::Attendant*>(live.get()) : headless.get();
  clearStopRequest();
  installStopSignals();
  platform::clock::install(&source, attendant);
  platform::trace::Event("start").utf8("host", live ? "live" : "headless").emit();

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
  observer.finish(platform::clock::peek());
  platform::clock::install(nullptr, nullptr);
  if (live) live->close();
  removeStopSignals();
  return end.code;
}

}  // namespace host
