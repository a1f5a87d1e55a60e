/*
 * Runs a program headless in virtual time until its trace reports that a chosen section begins,
 * and keeps a copy of the screen at that moment. tourScreenAtSection writes the script into a
 * scratch directory and hands runCore a SectionWatcher. The watcher installs itself as the trace
 * sink and fills the caller's optional from inside the matching trace line. restore() later copies
 * such a screen back to the machine.
 */
#include "host/tour_screen.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "driver/edition.h"
#include "host/run_core.h"
#include "host/time_controls.h"
#include "platform/ega.h"
#include "platform/trace.h"

namespace host {
namespace {

namespace ega = platform::ega;
namespace fs = std::filesystem;

// Size of one plane of one page: 80 bytes a row times 350 rows is 28000.
constexpr size_t kPageBytes = static_cast<size_t>(ega::kBytesPerRow) * ega::kHeight;

// Virtual time and no outputs; watches the trace for the section's beginning.
class SectionWatcher final : public RunHost, platform::clock::Attendant {
 public:
  SectionWatcher(int section, std::optional<TourScreen>& out) : section_(section), out_(out) {}
  const char* name() const override { return "headless"; }
  platform::clock::Source& source() override { return source_; }
  platform::clock::Attendant& attendant() override { return *this; }
  void attach(TimeControls& controls) override { controls_ = &controls; }
  bool start(std::string&) override {
    platform::trace::Sink watch = [this](const std::string& line) { look(line); };
    // attach() must have come first for the controls to get their share of the lines; without
    // controls the watcher listens directly.
    platform::trace::setSink(controls_ ? controls_->traceSink(watch) : watch);
    return true;
  }
  // The sink captures `this`, so it has to go before the watcher does.
  void finish(platform::MachineTime, const platform::dos::ProgramEnd&) override { platform::trace::setSink(nullptr); }
  void service(platform::MachineTime) override {}
  platform::MachineTime nextEvent(platform::MachineTime) override { return UINT64_MAX; }

 private:
  void look(const std::string& line) {
    // Only the first match is kept; the cheap text search spares parsing every other line.
    if (out_ || line.find("\"ev\":\"section\"") == std::string::npos) return;
    // With exceptions off, a malformed line yields a discarded value, which is_object() then
    // rejects.
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object() || j.value("op", "") != "begin" || j.value("n", 0) != section_) return;
    TourScreen s;
    s.time = source_.now();
    const size_t offset = ega::kPageOffset[ega::visiblePage() & 1];
    for (int p = 0; p < 4; ++p) s.planes[p].assign(ega::plane(p) + offset, ega::plane(p) + offset + kPageBytes);
    s.palette = ega::palette();
    out_ = std::move(s);
  }

  int section_;
  // Owned by the caller, so the result outlives the watcher.
  std::optional<TourScreen>& out_;
  TimeControls* controls_ = nullptr;
  platform::clock::VirtualSource source_;
};

}  // namespace

void TourScreen::restore() const {
  // Goes to page 0 whichever page was captured; each plane must hold kPageBytes bytes.
  for (int p = 0; p < 4; ++p) std::memcpy(ega::plane(p) + ega::kPageOffset[0], planes[p].data(), kPageBytes);
  for (int i = 0; i < 16; ++i) ega::setPaletteRegister(i, palette[i]);
  ega::touch();
}

std::optional<TourScreen> tourScreenAtSection(const std::string& script, const std::string& language, int section,
                                              const std::function<void()>& program) {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "wincomp-tour-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` names the real directory afterwards.
  if (!::mkdtemp(pattern.data())) return std::nullopt;
  const fs::path dir = pattern;
  std::optional<TourScreen> screen;
  {
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the run starts.
    std::ofstream((dir / velt::driver::scriptFileNameFor(language)).string(), std::ios::binary) << script;
    Options options;
    options.headless = true;
    options.seed = 1;
    options.lang = language;
    options.dir = dir.string();
    runCore(
        options, {}, [&] { return std::make_unique<SectionWatcher>(section, screen); }, program);
  }
  fs::remove_all(dir, ec);
  return screen;
}

}  // namespace host
