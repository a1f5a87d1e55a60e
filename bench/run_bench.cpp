// Whole runs of the veltdemo executable, measured from outside: wall time, CPU
// time and peak memory of the process, from its start to its exit.
//
//   run_bench --program BUILD/veltdemo [--baseline BUILD/veltdemo-busywait]
//             [--emulator /usr/bin/dosbox] [--wincomp BUILD/wincomp]
//             [--runs N] [--live-seconds S] [--no-live] [--no-headless]
//
// Headless: the process floor (--help), start-up and shutdown (Esc 1 ms in), a
// ten-minute wait (a script of long waits, compiled with wincomp), the whole tour
// without outputs, with --trace, with --record (GIF, and a video) and with
// --audio (WAV).
// Live, on a private Xvfb server: the CPU use of the window over a stretch of the
// tour (the median of one-second samples, from the kernel's per-thread run
// times), the delay from an Esc key event (sent through XTEST, timed from the
// moment it is sent) to the end of the process, and the
// peak memory; the same for the busy-waiting baseline, and the ratio of the two;
// and an emulator running a busy-waiting DOS guest of our own, for comparison.
// Every figure is printed as min / median / max over the runs.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// ---------------------------------------------------------------------------
// Processes.

struct Finished {
  int status = 0;
  double wall = 0;    // s
  double cpu = 0;     // user + system, s
  double peakMb = 0;  // largest resident set
};

// Starts `args` with extra environment settings, its output to /dev/null.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

Finished reap(pid_t pid, Clock::time_point started) {
  Finished f;
  rusage use{};
  ::wait4(pid, &f.status, 0, &use);
  f.wall = secondsSince(started);
  f.cpu = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
          static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
  f.peakMb = static_cast<double>(use.ru_maxrss) / 1024.0;  // KiB
  return f;
}

Finished runToEnd(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  const auto started = Clock::now();
  return reap(spawn(args, env), started);
}

// The output of a short command.
std::string capture(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
    ::dup2(fds[1], 1);
    ::close(fds[0]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string out;
  char buffer[256];
  ssize_t n;
  while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  ::waitpid(pid, nullptr, 0);
  return out;
}

// CPU time of every thread of a running process, in seconds (nanosecond run
// times from /proc/PID/task/*/schedstat).
double threadCpuSeconds(pid_t pid) {
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  double total = 0;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator(dir, ec)) {
    std::ifstream in(task.path() / "schedstat");
    unsigned long long ns = 0;
    if (in >> ns) total += static_cast<double>(ns) / 1e9;
  }
  return total;
}

// ---------------------------------------------------------------------------
// Figures.

struct Spread {
  double min = 0, median = 0, mean = 0, max = 0;
};

Spread spreadOf(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  double sum = 0;
  for (double x : v) sum += x;
  return {v.front(), median, sum / static_cast<double>(n), v.back()};
}

void printRow(const std::string& what, const std::string& unit, const Spread& s, const std::string& note = {}) {
  std::printf("%-50s %10.3f %10.3f %10.3f %10.3f  %-4s %s\n", what.c_str(), s.min, s.median, s.mean, s.max,
              unit.c_str(), note.c_str());
  std::fflush(stdout);
}

void printHeader(const std::string& title) {
  std::printf("\n%s\n%-50s %10s %10s %10s %10s\n", title.c_str(), "", "min", "median", "mean", "max");
}

// ---------------------------------------------------------------------------
// Headless runs.

void headlessCase(const std::string& name, const std::vector<std::string>& args, int runs) {
  std::vector<double> wall, cpu, peak;
  int failures = 0;
  runToEnd(args);  // warm-up: the executable and its libraries in the page cache
  for (int i = 0; i < runs; ++i) {
    const Finished f = runToEnd(args);
    if (!WIFEXITED(f.status) || WEXITSTATUS(f.status) != 0) ++failures;
    wall.push_back(f.wall * 1000);
    cpu.push_back(f.cpu * 1000);
    peak.push_back(f.peakMb);
  }
  const std::string note = failures ? "(" + std::to_string(failures) + " runs did not exit with 0)" : "";
  printRow(name + ": wall", "ms", spreadOf(wall), note);
  printRow(name + ": cpu", "ms", spreadOf(cpu));
  printRow(name + ": peak memory", "MB", spreadOf(peak));
}

// A window script whose first section, the title screen's, is one window that
// waits ten times for Space (65535 ms each); every later section is empty.  The
// whole run is then about ten minutes of machine time spent waiting.  Returns
// its directory, or nothing when it cannot be compiled.
std::string longWaitScript(const std::string& wincomp, const fs::path& work) {
  const fs::path dir = work / "long";
  fs::create_directories(dir);
  std::ofstream source(dir / "long.txt");
  source << "Ten minutes of the longest pauses.\n{\n.x 96\n.y 8\nWaiting\n_show\n";
  for (int i = 0; i < 10; ++i) source << "_wait\n";
  source << "_hide\n}\n";
  for (int i = 0; i < 40; ++i) source << ";\n";
  source.close();
  const Finished f = runToEnd({wincomp, "compile", (dir / "long.txt").string(), (dir / "veltdemo.win").string()});
  if (!WIFEXITED(f.status) || WEXITSTATUS(f.status) != 0) return {};
  return dir.string();
}

void headless(const std::string& program, const std::string& wincomp, const fs::path& work, int runs) {
  const std::string longScript = wincomp.empty() ? std::string() : longWaitScript(wincomp, work);
  const std::string dir = work.string();
  const std::vector<std::string> base = {program, "--headless", "--seed", "1", "--dir", dir};
  auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = base;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  printHeader("Headless, virtual time (" + std::to_string(runs) + " runs each)");
  // Esc 1 ms into the run: the start-up is done and the title screen begun.
  headlessCase("process floor (--help)", {program, "--help"}, runs);
  headlessCase("start-up and shutdown (--keys 0.001:esc)", with({"--keys", "0.001:esc"}), runs);
  headlessCase("whole tour, no outputs", base, runs);
  if (!longScript.empty()) {
    headlessCase("ten-minute wait (window script of long waits)",
                 {program, "--headless", "--seed", "1", "--dir", longScript}, runs);
  }
  headlessCase("whole tour, --trace", with({"--trace", (work / "tour.jsonl").string()}), runs);
  headlessCase("whole tour, --audio", with({"--audio", (work / "tour.wav").string()}), runs);
  headlessCase("whole tour, --record", with({"--record", (work / "tour.gif").string()}), std::max(1, runs / 2));
  // The video: H.264 at 1440 x 1080 with AAC sound and the subtitle track.
  const std::string video = (work / "tour.mp4").string();
  headlessCase("whole tour, --record .mp4 --subtitles",
               with({"--record", video, "--subtitles", (work / "tour.vtt").string()}), std::max(1, runs / 2));
  std::error_code ec;
  std::printf("%-50s %10.1f  MB\n", "  the .mp4's size", static_cast<double>(fs::file_size(video, ec)) / 1e6);
}

// ---------------------------------------------------------------------------
// Live runs on a private X server.

class XServer {
 public:
  bool start() {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 1);
      ::dup2(null, 2);
      const std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    std::string number;
    while (::poll(&p, 1, 5000) > 0) {
      char c;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
      stop();
      return false;
    }
    display_ = ":" + number;
    return true;
  }
  void stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  ~XServer() { stop(); }
  std::vector<std::string> env() const { return {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11"}; }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Key events sent as the keyboard would, through the server's XTEST extension
// (libXtst is loaded at run time: only its library is on the machine).  press()
// returns once the server has queued the event for the focused window.
class KeySender {
 public:
  bool open(const std::string& display) {
    display_ = XOpenDisplay(display.c_str());
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    if (xtst) fake_ = reinterpret_cast<Fake>(dlsym(xtst, "XTestFakeKeyEvent"));
    return display_ && fake_;
  }
  ~KeySender() {
    if (display_) XCloseDisplay(display_);
  }
  void press(KeySym key) {
    const unsigned code = XKeysymToKeycode(display_, key);
    fake_(display_, code, True, 0);
    fake_(display_, code, False, 0);
    XSync(display_, False);
  }

 private:
  using Fake = int (*)(Display*, unsigned, int, unsigned long);
  Display* display_ = nullptr;
  Fake fake_ = nullptr;
};

struct LiveRun {
  std::vector<double> cpuPercent;  // one-second samples
  double escMs = -1;               // from the Esc key event to the process reaped
  Finished end;
  bool endedEarly = false;
};

// Starts the program in a window, waits until the window is there, samples its
// CPU use every second for `seconds`, then presses Esc and times the end (or,
// for a program that Esc does not end, stops it).
struct WindowedProgram {
  std::vector<std::string> args;
  std::string windowName = "^veltdemo$";  // xdotool's pattern
  std::vector<std::string> env;           // besides the display
  bool endsWithEsc = true;
};

WindowedProgram ours(std::vector<std::string> args) {
  WindowedProgram p;
  p.args = std::move(args);
  return p;
}

std::optional<LiveRun> liveRun(const XServer& x, KeySender& keys, const WindowedProgram& program, int seconds) {
  auto env = x.env();
  env.insert(env.end(), program.env.begin(), program.env.end());
  const auto& args = program.args;
  const auto started = Clock::now();
  const pid_t pid = spawn(args, env);
  std::string window = capture({"timeout", "20", "xdotool", "search", "--sync", "--name", program.windowName}, env);
  window = window.substr(0, window.find('\n'));
  if (window.empty()) {
    ::kill(pid, SIGKILL);
    reap(pid, started);
    return std::nullopt;
  }
  capture({"xdotool", "windowfocus", "--sync", window}, env);
  capture({"xdotool", "mousemove", "--window", window, "20", "20"}, env);

  LiveRun run;
  double last = threadCpuSeconds(pid);
  auto tick = Clock::now();
  for (int i = 0; i < seconds; ++i) {
    std::this_thread::sleep_until(tick + std::chrono::seconds(1));
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) {
      run.endedEarly = true;
      break;
    }
    const double nowCpu = threadCpuSeconds(pid);
    const auto nowTick = Clock::now();
    run.cpuPercent.push_back(100.0 * (nowCpu - last) / std::chrono::duration<double>(nowTick - tick).count());
    last = nowCpu;
    tick = nowTick;
  }
  if (!run.endedEarly && !program.endsWithEsc) {
    ::kill(pid, SIGTERM);
    run.end = reap(pid, started);
  } else if (!run.endedEarly) {
    const auto sent = Clock::now();
    keys.press(XK_Escape);
    run.end = reap(pid, started);
    run.escMs = secondsSince(sent) * 1000;
  } else {
    run.end = reap(pid, started);
  }
  return run;
}

struct LiveFigures {
  Spread cpu;
  std::vector<double> esc, peak;
};

void printLive(const std::string& name, const LiveFigures& f) {
  printRow(name + ": CPU, one-second samples", "%", f.cpu);
  printRow(name + ": Esc event to process end", "ms", spreadOf(f.esc));
  printRow(name + ": peak memory", "MB", spreadOf(f.peak));
}

// A guest of our own for the emulator: a DOS program that only jumps to itself,
// as a program polling the tick count in a pause keeps the processor busy.
std::string busyGuest(const fs::path& work) {
  const fs::path dir = work / "guest";
  fs::create_directories(dir);
  std::ofstream((dir / "BUSY.COM").string(), std::ios::binary) << "\xEB\xFE";  // jmp $
  return (dir / "BUSY.COM").string();
}

void live(const std::string& program, const std::string& baseline, const std::string& emulator,
          const std::string& wincomp, const fs::path& work, int seconds, int runs) {
  XServer x;
  if (!x.start()) {
    std::printf("\nLive: skipped, Xvfb could not start\n");
    return;
  }
  KeySender keys;
  if (!keys.open(x.display())) {
    std::printf("\nLive: skipped, no XTEST key events on the X server\n");
    return;
  }
  const std::string dir = work.string();
  printHeader("Live window under Xvfb (" + std::to_string(seconds) + " s of CPU samples per run)");
  auto measure = [&](const std::string& exe, const std::vector<std::string>& extra, int n,
                     const std::string& runDir = {}) {
    LiveFigures f;
    std::vector<double> samples;
    for (int i = 0; i < n; ++i) {
      std::vector<std::string> args = {exe, "--dir", runDir.empty() ? dir : runDir, "--seed", "1"};
      args.insert(args.end(), extra.begin(), extra.end());
      auto r = liveRun(x, keys, ours(args), seconds);
      if (!r) {
        std::printf("  (the window of %s did not appear)\n", exe.c_str());
        continue;
      }
      if (r->endedEarly) std::printf("  (the run ended after %zu s)\n", r->cpuPercent.size());
      samples.insert(samples.end(), r->cpuPercent.begin(), r->cpuPercent.end());
      if (r->escMs >= 0) {
        f.esc.push_back(r->escMs);
      }
      f.peak.push_back(r->end.peakMb);
    }
    f.cpu = spreadOf(samples);
    return f;
  };
  const LiveFigures title = measure(program, {}, runs);
  printLive("tour from the start", title);
  // The same stretch recorded to a video: what the recording adds.
  const LiveFigures recorded = measure(program, {"--record", (work / "live.mp4").string()}, runs);
  printLive("tour from the start, --record .mp4", recorded);
  // The emulator with the busy guest at its default settings (a fresh
  // configuration in a home of its own), in the same stretch of the run.
  LiveFigures emulated;
  if (!emulator.empty()) {
    const std::string guest = busyGuest(work);
    fs::create_directories(work / "emulator-home");
    WindowedProgram e{{emulator, guest}, "^DOSBox", {"HOME=" + (work / "emulator-home").string()}, false};
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) {
      auto r = liveRun(x, keys, e, seconds);
      if (!r) {
        std::printf("  (the emulator's window did not appear)\n");
        continue;
      }
      samples.insert(samples.end(), r->cpuPercent.begin(), r->cpuPercent.end());
      emulated.peak.push_back(r->end.peakMb);
    }
    emulated.cpu = spreadOf(samples);
    printRow("emulator, busy guest: CPU, one-second samples", "%", emulated.cpu);
    printRow("emulator, busy guest: peak memory", "MB", spreadOf(emulated.peak));
  }
  // A viewer in a hurry: Space every two seconds cuts the tour's pauses short,
  // so that the minute is mostly its busy part (menus, dialogs, pointer glides,
  // effects).
  std::string hurry;
  for (int t = 1; t < seconds + 5; t += 2) {
    if (!hurry.empty()) hurry += ',';
    hurry += std::to_string(t);
    hurry += ":space";
  }
  const LiveFigures busy = measure(program, {"--keys", hurry}, runs);
  printLive("tour with Space every 2 s", busy);
  // Nothing but waiting: the script of long waits holds the title screen's
  // window up for ten minutes.
  const std::string longScript = wincomp.empty() ? std::string() : longWaitScript(wincomp, work);
  if (!longScript.empty()) printLive("waiting (script of long waits)", measure(program, {}, runs, longScript));
  // Esc alone, several times: the window up, two seconds, then the key.
  LiveFigures esc;
  for (int i = 0; i < std::max(5, runs); ++i) {
    auto r = liveRun(x, keys, ours({program, "--dir", dir, "--seed", "1"}), 2);
    if (r && r->escMs >= 0) {
      esc.esc.push_back(r->escMs);
      esc.peak.push_back(r->end.peakMb);
    }
  }
  printRow("Esc after 2 s: event to process end", "ms", spreadOf(esc.esc));
  if (baseline.empty()) return;
  const LiveFigures busyWait = measure(baseline, {}, 1);
  printLive("busy-waiting baseline, from the start", busyWait);
  if (busyWait.cpu.median > 0) {
    std::printf("%-50s %10.4f  (median CPU, ours / baseline)\n", "ratio", title.cpu.median / busyWait.cpu.median);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string program, baseline, emulator, wincomp;
  int runs = 5, liveSeconds = 60;
  bool doLive = true, doHeadless = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "run_bench: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--program")
      program = value();
    else if (a == "--baseline")
      baseline = value();
    else if (a == "--emulator")
      emulator = value();
    else if (a == "--wincomp")
      wincomp = value();
    else if (a == "--runs")
      runs = std::max(1, std::atoi(value().c_str()));
    else if (a == "--live-seconds")
      liveSeconds = std::max(1, std::atoi(value().c_str()));
    else if (a == "--no-live")
      doLive = false;
    else if (a == "--no-headless")
      doHeadless = false;
    else {
      std::fprintf(stderr,
                   "usage: run_bench --program VELTDEMO [--baseline BUSYWAIT] [--emulator DOSBOX] [--wincomp WINCOMP] "
                   "[--runs N] "
                   "[--live-seconds S] [--no-live] [--no-headless]\n");
      return 2;
    }
  }
  if (program.empty()) {
    std::fprintf(stderr, "run_bench: --program is needed\n");
    return 2;
  }
  std::string pattern = (fs::temp_directory_path() / "veltdemo-bench-XXXXXX").string();
  const fs::path work = ::mkdtemp(pattern.data());
  if (doHeadless) headless(program, wincomp, work, runs);
  // The window remembers its settings: here, in the scratch directory, not in
  // the user's own.
  ::setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
  if (doLive) live(program, baseline, emulator, wincomp, work, liveSeconds, std::max(1, runs / 5));
  std::error_code ec;
  fs::remove_all(work, ec);
  return 0;
}
