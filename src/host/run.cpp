/*
 * Runs a program natively, in a window when one can be opened and headless otherwise. runHosted()
 * prepares the script watch and hands runCore() a maker for NativeHost, which settles on its live
 * or headless side in its constructor and passes later calls on to it. Both sides share one
 * Observer for the trace and the outputs. runCore() calls attach() before start(), which needs the
 * controls given there, then powerCycled() at a seek back and finish() at the end.
 */
#include "host/run.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "driver/driver.h"
#include "driver/edition.h"
#include "host/end_report.h"
#include "host/headless_host.h"
#include "host/live_host.h"
#include "host/observer.h"
#include "host/output_check.h"
#include "host/script_watch.h"
#include "host/stop_signals.h"
#include "host/time_controls.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/trace.h"
#include "script/window_script.h"

namespace host {
namespace {

bool named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// The window or the headless runner, with the observer both share.
class NativeHost final : public RunHost {
 public:
  NativeHost(const Options& options, ScriptWatch* watch) : options_(options), observer_(options) {
    if (!options.headless && displayNamed()) {
      live_ = std::make_unique<LiveHost>(options, observer_);
      live_->setScriptWatch(watch);
      std::string reason;
      if (!live_->open(reason)) {
        // Asked before the reset below destroys the object that knows the answer.
        const bool refused = live_->scaleRefused();
        live_.reset();
        if (refused) {
          // A usage error, not a missing display: start() reports it.
          usageError_ = reason;
          headless_ = std::make_unique<HeadlessHost>(observer_);
          return;
        }
        // No window means no graphics adapter: the program reports it as its
        // graphics start-up failure.
        platform::graph::setHardwarePresent(false);
        platform::dos::writeError("veltdemo: cannot open a window (" + reason + "); --headless runs without one\n");
      }
    }
    // From here on exactly one of live_ and headless_ is set, which source() and attendant() rely
    // on when they dereference headless_.
    if (!live_) headless_ = std::make_unique<HeadlessHost>(observer_);
  }
  ~NativeHost() override {
    if (live_) live_->close();
    removeStopSignals();
  }
  NativeHost(const NativeHost&) = delete;
  NativeHost& operator=(const NativeHost&) = delete;

  const char* name() const override { return live_ ? "live" : "headless"; }
  platform::clock::Source& source() override { return live_ ? live_->source() : headless_->source(); }
  platform::clock::Attendant& attendant() override {
    if (live_) return *live_;
    return *headless_;
  }

  bool start(std::string& error) override {
    if (!usageError_.empty()) {
      error = usageError_;
      return false;
    }
    platform::speaker::Listener tap;
    if (live_) tap = [host = live_.get()](const platform::speaker::Change& c) { host->speakerChanged(c.hz); };
    // In the window the trace is written line by line, for `tail -f`.
    if (!observer_.start(error, tap, live_ != nullptr)) return false;
    platform::trace::setSink(controls_->traceSink(observer_.traceSink()));
    // With a start time, observing waits for the seek: the seekArrives hook starts it at the
    // target, so the replay leading there is not observed.
    if (!options_.startAt) observer_.startObserving(platform::clock::peek());
    if (const std::string warning = unwritableDirectoryWarning(options_.dir); !warning.empty()) {
      platform::dos::writeError("veltdemo: " + warning + "\n");
    }
    clearStopRequest();
    installStopSignals();
    return true;
  }
  void finish(platform::MachineTime end, const platform::dos::ProgramEnd& how) override {
    platform::dos::writeError(endReport(how, platform::dos::lastFileUse()));
    observer_.finish(end);
  }
  bool outputFailed() const override { return observer_.failed(); }

  void attach(TimeControls& controls) override {
    controls_ = &controls;
    TimeControls::Hooks hooks;
    hooks.seekBegins = [this] { observer_.stopObserving(); };
    hooks.seekArrives = [this](platform::MachineTime now) {
      observer_.startObserving(now);
      if (live_) live_->seekArrived();
    };
    hooks.say = [this](const std::string& text) {
      if (live_) live_->say(text);
    };
    controls.setHooks(std::move(hooks));
    if (live_) live_->attach(controls);
  }
  void powerCycled() override {
    // runCore() has taken the attendant off the clock before this call and puts it back
    // afterwards, and the program has not started again yet.
    observer_.powerCycled();
    if (headless_) headless_->restartClock();
    if (live_) live_->powerCycled();
  }

 private:
  const Options& options_;
  TimeControls* controls_ = nullptr;
  std::string usageError_;
  // Declared before the hosts constructed with it, so it is destroyed after them.
  Observer observer_;
  std::unique_ptr<LiveHost> live_;
  std::unique_ptr<HeadlessHost> headless_;
};

}  // namespace

bool displayNamed() { return named("DISPLAY") || named("WAYLAND_DISPLAY") || named("SDL_VIDEODRIVER"); }

std::string dataDirectoryFor(const std::string& exePath) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path dir = fs::path(exePath).parent_path();
  // With an error_code, a path that cannot be examined counts as not found instead of throwing.
  // For /opt/bin/veltdemo the second try is /opt/share/veltdemo.
  if (fs::is_regular_file(dir / velt::script::kScriptFileName, ec)) return dir.string();
  const fs::path installed = dir.parent_path() / "share" / "veltdemo";
  if (fs::is_directory(installed, ec)) return installed.string();
  return {};
}

int runHosted(const Options& options, const RunSetup& setup, const std::function<void()>& program) {
  std::unique_ptr<ScriptWatch> watch;
  RunSetup watched = setup;
  if (options.watch) {
    namespace fs = std::filesystem;
    const std::string name = velt::driver::scriptFileNameFor(options.lang);
    std::string path = *options.watch;
    // A --watch without a path prefers the script's .txt source in the DOS directory and falls
    // back to the script file there.
    if (path.empty()) {
      const fs::path source = fs::path(options.dir) / fs::path(name).replace_extension(".txt");
      std::error_code ec;
      path = fs::exists(source, ec) ? source.string() : (fs::path(options.dir) / name).string();
    }
    watch = std::make_unique<ScriptWatch>();
    std::string error;
    if (!watch->open(path, name, error)) {
      platform::dos::writeError("veltdemo: " + error + "\n");
      return 2;
    }
    std::string message;
    // Polled once before the run because the first power-on already asks for the watched
    // directory; a failure here is reported but does not stop the run.
    if (watch->poll(message) == ScriptWatch::Change::Failed) {
      platform::dos::writeError("veltdemo: " + message + "; the tour plays its own script until the file is mended\n");
    }
    // The raw pointer stays valid for every power-on, since watch lives until runCore() has
    // returned.
    watched.scriptDirectory = [w = watch.get()] { return w->directory(); };
  }
  // The host is made through a callback because runCore() calls it after power-on, so a missing
  // graphics adapter is set on the machine already powered on; watch.get() is null without
  // --watch.
  return runCore(
      options, watched, [&options, &watch] { return std::make_unique<NativeHost>(options, watch.get()); }, program);
}

}  // namespace host
