/*
 * Runs the program once on a virtual clock to collect its chapters, and formats them as text
 * lines. The run core builds a ChapterHost, whose trace sink from the time controls is in place
 * from start to finish; finish then copies the chapters into the caller's list. The controls must
 * be attached before start, which uses them unchecked.
 */
#include "host/chapter_list.h"

#include <cstdio>
#include <memory>

#include "host/time_controls.h"
#include "platform/trace.h"

namespace host {
namespace {

// Virtual time, no outputs: only the chapters are taken from the trace.
class ChapterHost final : public RunHost, platform::clock::Attendant {
 public:
  explicit ChapterHost(std::vector<Chapter>& out) : out_(out) {}
  const char* name() const override { return "headless"; }
  platform::clock::Source& source() override { return source_; }
  platform::clock::Attendant& attendant() override { return *this; }
  bool start(std::string&) override {
    platform::trace::setSink(controls_->traceSink(nullptr));
    return true;
  }
  void finish(platform::MachineTime, const platform::dos::ProgramEnd&) override {
    // Copied into the caller's vector, which outlives this host; a run that never gets here leaves
    // that vector empty.
    out_ = controls_->chapters();
    platform::trace::setSink(nullptr);
  }
  void attach(TimeControls& controls) override { controls_ = &controls; }
  void service(platform::MachineTime) override {}
  // The largest time value: this host has no event of its own to wait for.
  platform::MachineTime nextEvent(platform::MachineTime) override { return UINT64_MAX; }

 private:
  std::vector<Chapter>& out_;
  TimeControls* controls_ = nullptr;
  platform::clock::VirtualSource source_;
};

}  // namespace

std::vector<Chapter> findChapters(const Options& options, const RunSetup& setup, const std::function<void()>& program,
                                  int& exitCode) {
  std::vector<Chapter> chapters;
  Options quiet = options;
  // Cleared in a copy, so the caller's options keep their start position.
  quiet.startAt.reset();
  exitCode = runCore(
      quiet, setup, [&chapters] { return std::make_unique<ChapterHost>(chapters); }, program);
  return chapters;
}

std::string chapterLine(const Chapter& c) {
  char line[160];
  if (c.section) {
    // A time of 12345678 prints as 12.346, and a section is indented two columns further and goes
    // without its title.
    std::snprintf(line, sizeof line, "%8.3f    %s", static_cast<double>(c.time) / 1e6, c.argument().c_str());
  } else {
    std::snprintf(line, sizeof line, "%8.3f  %-22s %s", static_cast<double>(c.time) / 1e6, c.argument().c_str(),
                  c.title.c_str());
  }
  return line;
}

int listChapters(const Options& options, const RunSetup& setup, const std::function<void()>& program) {
  int code = 0;
  for (const Chapter& c : findChapters(options, setup, program, code)) std::printf("%s\n", chapterLine(c).c_str());
  return code;
}

}  // namespace host
