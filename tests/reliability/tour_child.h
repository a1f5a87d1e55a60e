// Whole headless tours in a child process: the child powers the stand-in PC on,
// runs the demonstration under the headless host and exits with its code, so
// that every run starts from fresh program globals and may drop the superuser's
// rights first (a read-only directory means nothing to the superuser).  The
// viewer of a run presses keys and may close the window at given machine times.
#pragma once

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "host/observer.h"
#include "host/pc_keys.h"
#include "host/run.h"
#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "script/window_script.h"
#include "support/scratch_dir.h"

namespace reliability {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::MachineTime;

constexpr MachineTime seconds(double s) { return static_cast<MachineTime>(s * platform::kMicrosPerSecond); }

// A scratch directory open to every user, so that an unprivileged child can
// reach what lies inside.
class Scratch : public testsupport::ScratchDir {
 public:
  Scratch() : ScratchDir("veltdemo-rel", Access::Everyone) {}
};

using testsupport::readFile;

// Every entry of a directory, by name.
inline std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
  return names;
}

struct ViewerEvent {
  MachineTime time;
  std::string key;  // a --keys name ("space", "esc", "plus", "minus", "s", ...), or
                    // "stuffed enter": an Enter the program finds in the buffer,
                    // as a button's click leaves it, which the keyboard hook does not take
};

struct TourSetup {
  fs::path dosDir;
  fs::path outDir;  // the trace and the standard error go here
  uint32_t heap = 409600;
  uint32_t seed = 1;
  std::vector<ViewerEvent> keys;  // in time order
  std::optional<MachineTime> closeAt;
  bool unprivileged = false;  // as root: run as "nobody"
  // A limit on the size of every file the child writes (a disk that fills up),
  // 0 for none; the child then writes no trace, which the limit would cut.
  uint64_t fileSizeLimit = 0;
  // What the child runs on the machine; the whole demonstration when empty.
  std::function<void()> program;
};

struct TourResult {
  int exitCode = -1;
  std::string err;
  std::vector<json> trace;
  // The "how" of the trace's exit line ("" when there is none).
  std::string how() const {
    for (auto it = trace.rbegin(); it != trace.rend(); ++it)
      if (it->value("ev", "") == "exit") return it->value("how", "");
    return "";
  }
  std::vector<json> events(const std::string& ev) const {
    std::vector<json> out;
    for (const auto& e : trace)
      if (e.value("ev", "") == ev) out.push_back(e);
    return out;
  }
};

// The child's viewer: presses the keys when they are due and closes the window.
class Viewer final : public platform::clock::Attendant {
 public:
  Viewer(std::vector<ViewerEvent> keys, std::optional<MachineTime> closeAt)
      : keys_(std::move(keys)), closeAt_(closeAt) {}
  void service(MachineTime now) override {
    while (next_ < keys_.size() && keys_[next_].time <= now) {
      if (keys_[next_].key == "stuffed enter") {
        platform::bios::stuffKey(0x1C0D);
      } else if (auto key = host::keyByName(keys_[next_].key)) {
        host::pressViewerKey(*key);
      }
      ++next_;
    }
    if (closeAt_ && now >= *closeAt_) platform::dos::halt(0, platform::dos::EndHow::Close);
  }
  MachineTime nextEvent(MachineTime now) override {
    MachineTime t = UINT64_MAX;
    if (next_ < keys_.size()) t = keys_[next_].time;
    if (closeAt_ && *closeAt_ < t) t = *closeAt_;
    return t > now ? t : now + 1;
  }

 private:
  std::vector<ViewerEvent> keys_;
  std::optional<MachineTime> closeAt_;
  size_t next_ = 0;
};

// The child's exit codes when it should run unprivileged and cannot, or cannot
// reach its scratch directory then (a temporary directory closed to others).
constexpr int kCannotDropPrivileges = 125;
constexpr int kCannotReachScratch = 124;

inline void dropPrivileges(const fs::path& mustReach) {
  if (::geteuid() != 0) return;
  constexpr uid_t kNobody = 65534;
  if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(kCannotDropPrivileges);
  if (::access(mustReach.c_str(), W_OK | X_OK) != 0) ::_exit(kCannotReachScratch);
}

// Why an unprivileged run could not be made on this machine; empty when it ran.
inline std::string unprivilegedSkipReason(int exitCode) {
  if (exitCode == kCannotDropPrivileges) return "running as root and cannot become nobody";
  if (exitCode == kCannotReachScratch) return "nobody cannot reach the temporary directory";
  return {};
}

// The program's data for a child: a copy of the window script inside the run's
// own output directory.  An unprivileged child cannot count on reaching the
// build tree (a clone under /root is closed to "nobody").
inline fs::path privateDataDirectory(const TourSetup& s) {
  const fs::path data = s.outDir / "data";
  fs::create_directories(data);
  fs::permissions(data, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  fs::copy_file(fs::path(VELT_BINARY_DIR) / velt::script::kScriptFileName, data / velt::script::kScriptFileName,
                fs::copy_options::overwrite_existing);
  return data;
}

// Runs the demonstration once in a child process.
inline TourResult runTour(const TourSetup& s) {
  const fs::path traceFile = s.outDir / "trace.jsonl", errFile = s.outDir / "stderr.txt";
  const std::string data = privateDataDirectory(s).string();
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (s.unprivileged) dropPrivileges(s.outDir);
    if (s.fileSizeLimit) {
      // A write past the limit then fails with EFBIG instead of killing the child.
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{s.fileSizeLimit, s.fileSizeLimit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    }
    if (!std::freopen(errFile.c_str(), "w", stderr) || !std::freopen("/dev/null", "w", stdout)) ::_exit(126);
    host::Options o;
    o.headless = true;
    if (!s.fileSizeLimit) o.traceFile = traceFile.string();
    o.seed = s.seed;
    o.heapBytes = s.heap;
    o.dir = s.dosDir.string();
    host::RunSetup setup;
    setup.dataDirectory = data;
    setup.programDirectory = data;
    const int code = host::runHosted(o, setup, [&] {
      Viewer viewer(s.keys, s.closeAt);
      platform::clock::install(&platform::clock::source(), &viewer);
      if (s.program) {
        s.program();
      } else {
        velt::driver::runDemo();
      }
    });
    std::fflush(nullptr);
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  TourResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.err = readFile(errFile);
  std::ifstream in(traceFile);
  std::string line;
  while (std::getline(in, line)) r.trace.push_back(json::parse(line, nullptr, false));
  return r;
}

// The files a run created in the DOS directory, by name.
inline std::vector<std::string> createdFiles(const TourResult& r) {
  std::vector<std::string> names;
  for (const auto& e : r.events("file"))
    if (e.value("op", "") == "create") names.push_back(e.value("name", ""));
  return names;
}

}  // namespace reliability
