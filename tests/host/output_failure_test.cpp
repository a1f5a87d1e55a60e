// Outputs that cannot be written: refused before the run when their place is
// wrong, and ending the run with the file named when a write fails later.
// Patterns from the user that a backtracking matcher would choke on, the
// warning for an unwritable DOS directory, and the line that says which file a
// run-time error came from.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "host/end_report.h"
#include "host/output_check.h"
#include "host/run.h"
#include "host_test_support.h"
#include "platform/clock.h"
#include "platform/trace.h"

namespace {

using namespace hosttest;
namespace dos = platform::dos;

struct HostedRun {
  int code = -1;
  std::string err;
  bool ran = false;
};

// Runs `program` headless in-process with `o`, standard error captured.
HostedRun runWith(
    host::Options o, const std::function<void()>& program = [] {}) {
  o.headless = true;
  HostedRun r;
  testing::internal::CaptureStderr();
  r.code = host::runHosted(o, {}, [&] {
    r.ran = true;
    program();
  });
  r.err = testing::internal::GetCapturedStderr();
  return r;
}

TEST(OutputFiles, AWrongPlaceIsRefusedBeforeTheRunWithOneLine) {
  ScratchDir dir;
  fs::create_directory(dir.path() / "sub");
  const std::vector<std::string> bad = {
      "/no/such/directory/out.png",                // a missing directory
      (dir.path() / "sub").string() + "/",         // a directory
      (dir.path() / "sub").string() + "/x.png/y",  // below something that is no directory
      "/proc/veltdemo-output.png",                 // a place that takes no new file, whoever asks
  };
  using Set = std::function<void(host::Options&, const std::string&)>;
  const std::vector<std::pair<std::string, Set>> options = {
      {"--trace", [](host::Options& o, const std::string& f) { o.traceFile = f; }},
      {"--record", [](host::Options& o, const std::string& f) { o.recordFile = f; }},
      {"--audio", [](host::Options& o, const std::string& f) { o.audioFile = f; }},
      {"--snap-at",
       [](host::Options& o, const std::string& f) {
         o.snapAt = {{5'000'000, f}};
       }},
      {"--snap-on",
       [](host::Options& o, const std::string& f) {
         o.snapOn = {{"start", f}};
       }},
  };
  for (const auto& [name, set] : options) {
    for (const auto& file : bad) {
      SCOPED_TRACE(name + " " + file);
      host::Options o;
      o.dir = (dir.path() / "sub").string();
      o.traceFile = dir.file("good.jsonl");
      set(o, file);
      const HostedRun r = runWith(o);
      EXPECT_EQ(r.code, 2);
      EXPECT_FALSE(r.ran);
      EXPECT_EQ(countLines(r.err), 1) << r.err;
      EXPECT_NE(r.err.find(name + " " + file + ":"), std::string::npos) << r.err;
    }
  }
  // Nothing was made on the way, not even the good trace.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::is_empty(dir.path() / "sub"));
  // An existing file is checked without being changed.
  std::ofstream(dir.file("kept.png")) << "old";
  std::string error;
  EXPECT_TRUE(host::checkOutputFile(dir.file("kept.png"), error)) << error;
  EXPECT_EQ(readFile(dir.file("kept.png")), "old");
}

TEST(OutputFiles, AWriteThatFailsLaterEndsTheRunNamingTheFile) {
  // A full disk under the trace, the recording and the sound: names that lead
  // to /dev/full.
  ScratchDir dir, out;
  for (const auto& [option, name] : std::vector<std::pair<std::string, std::string>>{
           {"--trace", "full.jsonl"}, {"--record", "full.gif"}, {"--audio", "full.wav"}}) {
    SCOPED_TRACE(option);
    const std::string file = out.file(name);
    fs::create_symlink("/dev/full", file);
    auto r = runProcess(veltdemo(), {"--headless", "--dir", dir.path().string(), option, file});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("veltdemo: " + file + ": No space left on device\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("written to"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(dir.path()));
  }
  // The narration on a full standard output.
  auto narrated =
      runProcess("/bin/sh", {"-c", veltdemo() + " --headless --narrate --dir " + dir.path().string() + " >/dev/full"});
  EXPECT_EQ(narrated.exitCode, 1) << narrated.err;
  EXPECT_NE(narrated.err.find("standard output (--narrate): No space left on device"), std::string::npos)
      << narrated.err;
  // A snapshot whose directory went away during the run: the run stops at
  // once, in order, and says which file it was.
  fs::create_directory(dir.path() / "shots");
  host::Options o;
  o.dir = dir.path().string();
  o.snapAt = {{1'000'000, (dir.path() / "shots" / "x.png").string()}};
  bool pastTheSnapshot = false;
  const HostedRun r = runWith(o, [&] {
    fs::remove(dir.path() / "shots");
    platform::clock::waitUntil(2'000'000);
    pastTheSnapshot = true;
  });
  EXPECT_EQ(r.code, 1);
  EXPECT_FALSE(pastTheSnapshot);
  EXPECT_NE(r.err.find("x.png: No such file or directory"), std::string::npos) << r.err;
}

TEST(SnapOnPatterns, LongAndPathologicalPatternsMatchInBoundedTimeAndBadOnesAreUsageErrors) {
  ScratchDir dir;
  std::string nested = std::string(50'000, '(') + "ev" + std::string(50'000, ')');
  std::string backtracking;
  for (int i = 0; i < 30; ++i) backtracking += "(.*)";
  backtracking += "Z";
  for (const auto& pattern : {std::string(100'000, 'x'), nested, backtracking}) {
    host::Options o;
    o.dir = dir.path().string();
    o.snapOn = {{pattern, dir.file("on.txt")}};
    const HostedRun r = runWith(o, [] {
      // Long lines for the pattern to be tried against.
      for (int i = 0; i < 20; ++i) platform::trace::Event("marker").str("text", std::string(2000, 'y')).emit();
    });
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(fs::exists(dir.file("on.txt")), pattern == nested) << pattern.size();
    fs::remove(dir.file("on.txt"));
  }
  // What RE2 cannot take: one line, exit 2, the pattern shown by its start.
  for (const auto& pattern :
       {std::string("(?<=x)y"), std::string("((a{1000}){1000}){1000}"), std::string(100'000, '(')}) {
    host::Options o;
    o.dir = dir.path().string();
    o.snapOn = {{pattern, dir.file("on.png")}};
    const HostedRun r = runWith(o);
    EXPECT_EQ(r.code, 2);
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(countLines(r.err), 1) << r.err.substr(0, 200);
    EXPECT_LT(r.err.size(), 300u);
  }
}

TEST(DosDirectory, AnUnwritableOneIsWarnedOfAtStartUp) {
  // The superuser writes anywhere; the check runs as "nobody" then, in a child.
  ScratchDir dir;
  fs::create_directory(dir.path() / "ro");
  fs::create_directory(dir.path() / "rw");
  ::chmod(dir.path().c_str(), 0755);
  ::chmod((dir.path() / "ro").c_str(), 0555);
  ::chmod((dir.path() / "rw").c_str(), 0777);
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(125);
    }
    const std::string ro = host::unwritableDirectoryWarning((dir.path() / "ro").string());
    const std::string rw = host::unwritableDirectoryWarning((dir.path() / "rw").string());
    const bool ok = ro.find((dir.path() / "ro").string() + " is not writable") != std::string::npos &&
                    ro.find("Runtime error 5") != std::string::npos && rw.empty();
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 125) GTEST_SKIP() << "running as root and cannot become nobody";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(EndReport, SaysWhichFileAnEndCameFromAndNothingForOtherEnds) {
  const dos::FileUse missing{"look-up", "VELTDEMO.WIN", {"/dos/VELTDEMO.WIN", "/share/veltdemo.win"}, "not found"};
  const dos::FileUse cut{"read", "veltdemo.WIN", {"/dos/veltdemo.win"}, "the file ended"};
  const dos::FileUse full{"write", "C:\\ABCD.ptr", {"/dos/ABCD.ptr"}, "No space left on device"};
  const dos::FileUse wrote{"write", "VELT.CFG", {"/dos/VELT.CFG"}, ""};
  const dos::ProgramEnd error1{1, dos::EndHow::Error}, error100{100, dos::EndHow::Error},
      error101{101, dos::EndHow::Error}, error203{203, dos::EndHow::Error}, esc{0, dos::EndHow::Esc};
  struct Case {
    dos::ProgramEnd end;
    dos::FileUse use;
    std::string line;
  };
  for (const Case& c : std::vector<Case>{
           {error1, missing,
            "veltdemo: VELTDEMO.WIN was looked for as /dos/VELTDEMO.WIN and /share/veltdemo.win: not found\n"},
           {error100, cut,
            "veltdemo: runtime error 100 came from the read of veltdemo.WIN (/dos/veltdemo.win): the file ended\n"},
           {error101, full,
            "veltdemo: runtime error 101 came from the write of C:\\ABCD.ptr (/dos/ABCD.ptr): No space left on "
            "device\n"},
           {error1, wrote, ""},   // the macro's bells after a good write
           {error203, full, ""},  // the heap, not a file
           {esc, missing, ""},    // an orderly end
           {error100, {}, ""},    // no file used at all
       }) {
    EXPECT_EQ(host::endReport(c.end, c.use), c.line);
  }
}

}  // namespace
