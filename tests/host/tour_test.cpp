// The whole tour, end to end: the built program with its own window script, run
// headless in virtual time (and once in a real window), watched through its trace
// file and its snapshots.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "diagram/cell_symbols.h"
#include "diagram/diagram_grid.h"
#include "diagram/diagram_test_machine.h"
#include "diagram/diagram_view.h"
#include "host/screen_image.h"
#include "host_test_support.h"
#include "input/macro.h"
#include "input/pointer.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "png_picture.h"
#include "screen/graphics_settings.h"
#include "script/script_source.h"
#include "xvfb_support.h"

namespace {

using namespace hosttest;
using nlohmann::json;
namespace graph = platform::graph;

// A run of the program: its DOS current directory (where it writes) and, apart
// from it, the trace and the snapshots.
class TourRun {
 public:
  TourRun() { fs::create_directory(dos()); }

  fs::path dos() const { return scratch_.path() / "dos"; }
  std::string file(const std::string& name) const { return scratch_.file(name); }

  // A window script of the DOS directory, which the program takes instead of
  // its own.
  void useScript(const std::string& source, const std::string& name = "veltdemo.win") {
    std::string bytes;
    velt::script::SourceError error;
    ASSERT_TRUE(compileScriptSource(source, bytes, error)) << error.line << ": " << error.message;
    std::ofstream(dos() / name, std::ios::binary) << bytes;
  }

  std::vector<std::string> arguments(const std::vector<std::string>& extra) const {
    std::vector<std::string> args = {"--headless", "--dir", dos().string(), "--trace", file("trace.jsonl")};
    args.insert(args.end(), extra.begin(), extra.end());
    if (std::find(args.begin(), args.end(), "--seed") == args.end()) args.insert(args.end(), {"--seed", "1"});
    return args;
  }

  void run(const std::vector<std::string>& extra = {}) {
    result_ = runProcess(veltdemo(), arguments(extra));
    trace_ = readTrace(file("trace.jsonl"));
  }

  int exitCode() const { return result_.exitCode; }
  const std::string& output() const { return result_.err; }
  const std::vector<json>& trace() const { return trace_; }
  void setTrace(std::vector<json> trace) { trace_ = std::move(trace); }

  // What the program left in its directory, its own script aside.
  std::vector<std::string> filesLeft() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dos())) {
      const std::string name = entry.path().filename().string();
      if (name != "veltdemo.win") names.push_back(name);
    }
    return names;
  }

  std::string how() const { return eventsOf(trace_, "exit").at(0)["how"]; }

 private:
  ScratchDir scratch_;
  ProcessResult result_;
  std::vector<json> trace_;
};

double timeOf(const json& e) { return e["t"].get<double>(); }

bool isOp(const json& e, const char* ev, const char* op) { return e.value("ev", "") == ev && e.value("op", "") == op; }

// The scenes that the sequence itself calls, in order (the ones they call in
// turn left out).
std::vector<std::string> outerScenes(const std::vector<json>& trace) {
  std::vector<std::string> names;
  int depth = 0;
  for (const auto& e : trace) {
    if (isOp(e, "scene", "begin") && depth++ == 0) names.push_back(e["name"]);
    if (isOp(e, "scene", "end")) --depth;
  }
  return names;
}

// Where each section played: the step of the sequence, and the innermost scene
// that played it (debugger stops counted).
std::vector<std::string> sectionPlaces(const std::vector<json>& trace) {
  std::vector<std::string> places, scenes;
  int step = 0, stops = 0;
  for (const auto& e : trace) {
    if (e["ev"] == "step") step = e["n"];
    if (isOp(e, "scene", "begin")) {
      scenes.push_back(e["name"]);
      if (e["name"] == "debugStep") scenes.back() += " " + std::to_string(++stops);
    }
    if (isOp(e, "scene", "end")) scenes.pop_back();
    if (isOp(e, "section", "begin")) {
      std::string place = std::to_string(e["n"].get<int>()) + ": step " + std::to_string(step);
      if (!scenes.empty()) place += " in " + scenes.back();
      places.push_back(place);
    }
  }
  return places;
}

// The last speaker change before the end was a silence (or there was none).
bool speakerSilentAtTheEnd(const std::vector<json>& trace) {
  for (auto it = trace.rbegin(); it != trace.rend(); ++it) {
    if ((*it)["ev"] == "tone") return false;
    if ((*it)["ev"] == "silence") return true;
  }
  return true;
}

int lastVideoMode(const std::vector<json>& trace) {
  auto modes = eventsOf(trace, "mode");
  return modes.empty() ? -1 : modes.back()["mode"].get<int>();
}

// ---------------------------------------------------------------------------

// Each edition, the original and its translations, plays the same tour with its
// own window script.
class EditionTour : public testing::TestWithParam<const char*> {};

TEST_P(EditionTour, RunsCompleteWithItsSectionsAndScenesInOrder) {
  TourRun run;
  run.run({"--lang", GetParam()});
  ASSERT_EQ(run.exitCode(), 0) << run.output();
  EXPECT_EQ(run.how(), "complete");

  std::vector<int> steps;
  for (const auto& e : eventsOf(run.trace(), "step")) steps.push_back(e["n"]);
  std::vector<int> allSteps(23);
  std::iota(allSteps.begin(), allSteps.end(), 1);
  EXPECT_EQ(steps, allSteps);

  EXPECT_EQ(
      outerScenes(run.trace()),
      (std::vector<std::string>{"titleScreen", "userLevelScene", "quickHelpScene", "runFileMenu", "keywordHelpScene",
                                "runFileMenu", "compileScene", "programRunScene", "configurationScene", "compileScene",
                                "programRunScene", "statisticsScene", "titleScreen"}));

  EXPECT_EQ(sectionPlaces(run.trace()), (std::vector<std::string>{"1: step 1 in titleScreen",
                                                                  "2: step 2",
                                                                  "3: step 3",
                                                                  "4: step 4",
                                                                  "5: step 7",
                                                                  "6: step 8",
                                                                  "7: step 8",
                                                                  "8: step 8",
                                                                  "9: step 8",
                                                                  "10: step 9",
                                                                  "11: step 10 in keywordHelpScene",
                                                                  "12: step 10 in readlnHelpWindow",
                                                                  "13: step 10 in variableDefinitionScene",
                                                                  "14: step 10 in variableDefinitionScene",
                                                                  "15: step 10",
                                                                  "16: step 12",
                                                                  "17: step 13",
                                                                  "18: step 16",
                                                                  "19: step 17",
                                                                  "20: step 18 in debugStep 1",
                                                                  "21: step 18 in debugStep 2",
                                                                  "22: step 18 in debugStep 4",
                                                                  "23: step 18 in debugStep 5",
                                                                  "24: step 18 in debugStep 5",
                                                                  "25: step 18",
                                                                  "26: step 19",
                                                                  "27: step 20",
                                                                  "28: step 21",
                                                                  "29: step 22",
                                                                  "30: step 23 in titleScreen"}));
  // Every section of the script shows something.
  for (const auto& e : run.trace()) {
    if (isOp(e, "section", "end")) {
      EXPECT_GT(e["windows"].get<int>(), 0) << e.dump();
    }
  }
  // A translation's windows are plain ASCII: not one Cyrillic letter is left.
  if (std::string(GetParam()) != "ru") {
    for (const auto& e : eventsOf(run.trace(), "window")) {
      for (const std::string line : e["text"]) {
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c < 0x7f; })) << line;
      }
    }
  }

  // Scratch files came and went; the configuration was never written.
  EXPECT_EQ(run.filesLeft(), std::vector<std::string>{});
  for (const auto& e : eventsOf(run.trace(), "file")) EXPECT_NE(e["name"], "VELT.CFG") << e.dump();
  EXPECT_EQ(lastVideoMode(run.trace()), 3);

  // Six to nine minutes at speed 1.
  const double length = timeOf(run.trace().back());
  EXPECT_GE(length, 6 * 60.0);
  EXPECT_LE(length, 9 * 60.0);
}

INSTANTIATE_TEST_SUITE_P(Editions, EditionTour, testing::Values("ru", "en"));

TEST(Tour, AnEditionTakesTheViewersScriptOfItsOwnNameOnly) {
  const std::string mine = "{\n.x 8\n.y 16\nMine\n_show\n_pause 500\n_hide\n}\n;\n";
  auto firstWindowX = [](const TourRun& run) { return eventsOf(run.trace(), "window").at(0)["x"].get<int>(); };
  // The original's name is not the English edition's: it plays its own script.
  TourRun originalsName;
  originalsName.useScript(mine);
  originalsName.run({"--lang", "en", "--keys", "3:esc"});
  EXPECT_EQ(firstWindowX(originalsName), 96);
  TourRun ownName;
  ownName.useScript(mine, "veltdemo.en.win");
  ownName.run({"--lang", "en", "--keys", "3:esc"});
  EXPECT_EQ(firstWindowX(ownName), 8);
  EXPECT_EQ(ownName.how(), "esc");
}

TEST(Tour, TheSameSeedAndClockGiveTheSameTrace) {
  TourRun first, second;
  first.run({"--seed", "7", "--clock", "09:30:00"});
  second.run({"--seed", "7", "--clock", "09:30:00"});
  ASSERT_EQ(first.how(), "complete");
  EXPECT_EQ(readFile(first.file("trace.jsonl")), readFile(second.file("trace.jsonl")));
}

// ---------------------------------------------------------------------------
// Pictures.

// The pixels of a rectangle, row by row.
std::vector<uint32_t> crop(const Picture& p, int x1, int y1, int x2, int y2) {
  std::vector<uint32_t> out;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) out.push_back(p.at(x, y));
  return out;
}

std::vector<uint32_t> windowCell(const Picture& p, int column, int row) {
  return crop(p, velt::diagram::cellLeft(column), velt::diagram::cellTop(row),
              velt::diagram::cellLeft(column) + velt::diagram::kCellWidth,
              velt::diagram::cellTop(row) + velt::diagram::kCellHeight);
}

// The colours a scene is drawn on: the title's sky and starburst, or the black
// and the grid lines of the main screen, its map panel and the text screen.
std::vector<uint32_t> backgroundsOf(const Picture& scene) {
  constexpr uint32_t kSky = 0xaaaa55, kStarburst = 0x005555;
  constexpr uint32_t kBlack = 0x000000, kGridBlue = 0x0000aa, kMapGrey = 0x555555;
  const auto sky = std::count(scene.rgb.begin(), scene.rgb.end(), kSky);
  if (2 * static_cast<size_t>(sky) > scene.rgb.size()) return {kSky, kStarburst};
  return {kBlack, kGridBlue, kMapGrey};
}

TEST(EnglishTour, AWindowAtRestCoversOnlyTheScenesBackground) {
  // Each window is pictured right after it is hidden: the scene it stood on.  A
  // window that stays (a pause of a second or more; the steps of a move do not)
  // must leave every symbol, text, menu and frame of that scene in sight, its
  // shadow included.
  TourRun run;
  run.run(
      {"--lang", "en", "--snap-on", "\"ev\":\"window\",\"op\":\"(zigzag|spiral)?hide\"=" + run.file("scene%n.png")});
  ASSERT_EQ(run.how(), "complete");
  int hidden = 0, rested = 0, section = 0;
  uint32_t pausedMs = 0;
  for (const auto& e : run.trace()) {
    if (isOp(e, "section", "begin")) section = e["n"];
    if (e["ev"] == "pause") pausedMs = e["ms"];
    if (e["ev"] != "window") continue;
    const std::string op = e["op"];
    if (op.size() < 4 || op.substr(op.size() - 4) != "hide") {
      pausedMs = 0;
      continue;
    }
    ++hidden;
    if (pausedMs < 1000) continue;
    ++rested;
    const Picture scene = readPng(run.file("scene" + std::to_string(hidden) + ".png"));
    ASSERT_EQ(scene.width, host::kScreenWidth);
    const int x = e["x"], y = e["y"];
    const int right = std::min(x + e["width"].get<int>() + 8, scene.width);
    const int bottom = std::min(y + e["height"].get<int>() + 5, scene.height);
    const std::vector<uint32_t> background = backgroundsOf(scene);
    int covered = 0;
    for (int py = std::max(y, 0); py < bottom; ++py)
      for (int px = std::max(x, 0); px < right; ++px)
        covered += std::find(background.begin(), background.end(), scene.at(px, py)) == background.end();
    EXPECT_EQ(covered, 0) << "section " << section << ", window at " << x << ", " << y << ": "
                          << e["text"].at(0).get<std::string>();
  }
  // Every window of the 30 sections rests somewhere.
  EXPECT_GE(rested, 40);
}

// The diagram window drawn by the program's own code on a fresh machine, with
// only the given cells filled.
struct GivenCell {
  int column, row;
  velt::diagram::CellKind kind;
};

Picture referenceWindow(const std::vector<GivenCell>& cells) {
  velt::diagram::diagram_test::powerOnGraphics();
  velt::diagram::diagramView.programName = "FIRST";
  for (const auto& c : cells) velt::diagram::diagramView.cell(c.column, c.row) = c.kind;
  velt::diagram::redrawDiagramWindow();
  host::ScreenImage image;
  host::captureScreen(0, image);
  Picture p{host::kScreenWidth, host::kScreenHeight, {}};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) p.rgb.push_back(image.rgb(x, y));
  graph::closeGraph();
  return p;
}

TEST(Tour, TheSampleReplacesThePlacedSymbols) {
  TourRun run;
  // Right after the sample is drawn, before its section shows anything.
  run.run({"--snap-on", "\"op\":\"begin\",\"n\":16\\}=" + run.file("sample.png")});
  ASSERT_EQ(run.exitCode(), 0) << run.output();
  const Picture shown = readPng(run.file("sample.png"));
  ASSERT_EQ(shown.width, host::kScreenWidth);

  // Begin, then two flow lines: the sample's own column 4, not the manual
  // input and the action that the placements put there.
  const Picture sample = referenceWindow({{4, 1, 1}, {4, 2, 6}, {4, 3, 6}});
  const Picture placed = referenceWindow({{4, 1, 1}, {4, 2, 19}, {4, 3, 3}});
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(windowCell(shown, 4, row), windowCell(sample, 4, row)) << row;
  for (int row = 2; row <= 3; ++row) EXPECT_NE(windowCell(shown, 4, row), windowCell(placed, 4, row)) << row;
}

TEST(Tour, TheMapFollowsTheScrollFromItsSecondPosition) {
  TourRun run;
  run.run({"--snap-on", "\"ev\":\"step\",\"n\":14\\}=" + run.file("before.png"), "--snap-on",
           "\"ev\":\"scroll\"=" + run.file("scroll-%n.png")});
  ASSERT_EQ(run.exitCode(), 0) << run.output();
  auto leftPanel = [&](const std::string& name) { return crop(readPng(run.file(name)), 0, 0, 148, 349); };

  std::vector<std::vector<uint32_t>> panels = {leftPanel("before.png")};
  for (int n = 1; n <= 10; ++n) panels.push_back(leftPanel("scroll-" + std::to_string(n) + ".png"));
  ASSERT_EQ(eventsOf(run.trace(), "scroll").size(), 10u);
  for (int n = 1; n <= 10; ++n) {
    const bool firstOfItsDirection = n == 1 || n == 6;
    if (firstOfItsDirection) {
      EXPECT_EQ(panels[n], panels[n - 1]) << "position " << n << " left the map as it was";
    } else {
      EXPECT_NE(panels[n], panels[n - 1]) << "position " << n << " refreshed the map";
    }
  }
}

// ---------------------------------------------------------------------------
// Pacing.

TEST(Tour, SpaceCutsTheWindowsShortButNotTheOneSecondWaits) {
  std::string keys;
  // Space every 0.2 s for the first 250 s: long enough for the whole tour cut short.
  for (int tenth = 1; tenth <= 2500; tenth += 2) {
    keys += (keys.empty() ? "" : ",") + std::to_string(tenth / 10.0) + ":space";
  }
  TourRun run;
  run.run({"--keys", keys});
  ASSERT_EQ(run.exitCode(), 0) << run.output();

  // The sequence's own waits (steps 13, 16 and 20): each lasts its second up to
  // whatever comes next.
  int step = 0, depth = 0;
  std::vector<double> waits;
  const auto& trace = run.trace();
  for (size_t i = 0; i + 1 < trace.size(); ++i) {
    const json& e = trace[i];
    if (e["ev"] == "step") step = e["n"];
    if (isOp(e, "scene", "begin")) ++depth;
    if (isOp(e, "scene", "end")) --depth;
    if (e["ev"] == "wait" && depth == 0 && (step == 13 || step == 16 || step == 20)) {
      size_t next = i + 1;
      while (next + 1 < trace.size() && trace[next]["ev"] == "key") ++next;  // the Space presses
      waits.push_back(timeOf(trace[next]) - timeOf(e));
    }
  }
  ASSERT_EQ(waits.size(), 8u);
  for (double w : waits) EXPECT_NEAR(w, 1.0, 0.06);

  // Every section is over in the time its effects take.
  double sections = 0;
  for (size_t i = 0; i < trace.size(); ++i) {
    if (!isOp(trace[i], "section", "begin")) continue;
    size_t j = i;
    while (!isOp(trace[j], "section", "end")) ++j;
    const double length = timeOf(trace[j]) - timeOf(trace[i]);
    EXPECT_LT(length, 4.0) << "section " << trace[i]["n"];
    sections += length;
  }
  EXPECT_LT(sections, 60.0);
}

// ---------------------------------------------------------------------------
// Scripts that hold less.

TEST(Tour, AnEmptyScriptRunsTheWholeTourWithoutAWindow) {
  TourRun run;
  run.useScript("");
  run.run();
  ASSERT_EQ(run.exitCode(), 0) << run.output();
  EXPECT_EQ(run.how(), "complete");
  EXPECT_EQ(eventsOf(run.trace(), "section").size(), 60u);
  EXPECT_TRUE(eventsOf(run.trace(), "window").empty());
  EXPECT_EQ(eventsOf(run.trace(), "step").back()["n"], 23);
  EXPECT_EQ(run.filesLeft(), std::vector<std::string>{});
}

TEST(Tour, SectionsBeyondTheScriptShowNothing) {
  TourRun run;
  std::string source;
  for (const char* text : {"Первый", "Второй", "Третий"})
    source += std::string("{\n") + text + "\n_show\n_pause 500\n_hide\n}\n;\n";
  run.useScript(source);
  run.run();
  ASSERT_EQ(run.exitCode(), 0) << run.output();
  EXPECT_EQ(run.how(), "complete");
  std::vector<int> windows;
  for (const auto& e : run.trace()) {
    if (isOp(e, "section", "end")) windows.push_back(e["windows"]);
  }
  std::vector<int> expected(30, 0);
  expected[0] = expected[1] = expected[2] = 1;
  EXPECT_EQ(windows, expected);
}

// ---------------------------------------------------------------------------
// Ends before the end.

void expectOrderlyEnd(const TourRun& run, const std::string& how) {
  EXPECT_EQ(run.exitCode(), 0) << run.output();
  EXPECT_EQ(run.how(), how);
  EXPECT_EQ(lastVideoMode(run.trace()), 3) << "back in 80 x 25 text mode";
  EXPECT_TRUE(speakerSilentAtTheEnd(run.trace()));
  EXPECT_EQ(run.filesLeft(), std::vector<std::string>{});
  for (const auto& e : eventsOf(run.trace(), "file")) EXPECT_NE(e["name"], "VELT.CFG") << e.dump();
}

TEST(Tour, EscDuringTheFirstTitleScreenEndsBeforeTheMainScreen) {
  TourRun run;
  run.run({"--keys", "2:esc", "--snap-on", "\"ev\":\"exit\"=" + run.file("end.txt")});
  expectOrderlyEnd(run, "esc");
  const auto steps = eventsOf(run.trace(), "step");
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0]["n"], 1);
  EXPECT_TRUE(fs::exists(run.file("end.txt")));
}

// Moments spread over the tour, found in a run without keys: the middle of
// most steps, the middle of a debugger stop while its text screen file exists,
// and the middle of a window's effect.
std::vector<double> momentsOf(const std::vector<json>& trace) {
  std::vector<double> stepStarts;
  for (const auto& e : eventsOf(trace, "step")) stepStarts.push_back(timeOf(e));
  stepStarts.push_back(timeOf(trace.back()));
  std::vector<double> moments;
  for (int step : {1, 2, 5, 7, 8, 10, 11, 13, 14, 15, 17, 19, 20, 21, 22, 23})
    moments.push_back((stepStarts[step - 1] + stepStarts[step]) / 2);

  double created = -1;
  for (const auto& e : eventsOf(trace, "file")) {
    if (e["name"] != "File_scr.~~~") continue;
    if (e["op"] == "create" && created < 0) created = timeOf(e);
    if (e["op"] == "delete" && created >= 0) {
      moments.push_back((created + timeOf(e)) / 2);
      break;
    }
  }
  bool inSection18 = false;  // its window comes in a zigzag with tones
  for (const auto& e : trace) {
    if (isOp(e, "section", "begin") && e["n"] == 18) inSection18 = true;
    if (inSection18 && isOp(e, "window", "zigzagshow")) {
      moments.push_back(timeOf(e) - 0.1);
      break;
    }
  }
  return moments;
}

TEST(Tour, EscAtAnyMomentEndsInOrder) {
  TourRun reference;
  reference.run();
  ASSERT_EQ(reference.exitCode(), 0);
  const std::vector<double> moments = momentsOf(reference.trace());
  ASSERT_EQ(moments.size(), 18u);

  // The runs at once, two at a time.
  std::vector<TourRun> runs(moments.size());
  std::vector<std::thread> workers;
  for (size_t w = 0; w < 2; ++w) {
    workers.emplace_back([&, w] {
      for (size_t i = w; i < moments.size(); i += 2) runs[i].run({"--keys", std::to_string(moments[i]) + ":esc"});
    });
  }
  for (auto& t : workers) t.join();

  for (size_t i = 0; i < moments.size(); ++i) {
    SCOPED_TRACE("Esc at " + std::to_string(moments[i]) + " s");
    expectOrderlyEnd(runs[i], "esc");
    EXPECT_NEAR(timeOf(runs[i].trace().back()), moments[i], 0.2);
  }
}

// ---------------------------------------------------------------------------
// In a real window: a quit request (what closing the window gives) while the
// first window comes up over the title screen, its tones sounding.

TEST(Tour, ClosingTheWindowEndsInOrder) {
  Xvfb x;
  std::string why;
  if (!x.start(why)) GTEST_SKIP() << "the window needs an X server, and " << why;
  TourRun run;
  // The trace file is written at the end; a snapshot marks the moment at once.
  const std::string mark = run.file("in-scene.png");
  std::vector<std::string> args =
      run.arguments({"--mute", "--snap-on", "\"ev\":\"section\",\"op\":\"begin\",\"n\":1\\}=" + mark});
  args.erase(args.begin());  // not headless

  const std::string traceFile = run.file("trace.jsonl");
  const std::string program = veltdemo();
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ScratchDir config;  // the window's remembered settings
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    ::setenv("DISPLAY", x.display().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::unsetenv("WAYLAND_DISPLAY");
    if (!std::freopen("/dev/null", "w", stdout)) ::_exit(126);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  bool inScene = false;
  for (int i = 0; i < 300 && !inScene; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    inScene = fs::exists(mark);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(inScene);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  run.setTrace(readTrace(traceFile));
  EXPECT_EQ(run.trace().front()["host"], "live");
  EXPECT_EQ(run.how(), "close");
  EXPECT_FALSE(eventsOf(run.trace(), "tone").empty());
  EXPECT_TRUE(speakerSilentAtTheEnd(run.trace()));
  EXPECT_EQ(run.filesLeft(), std::vector<std::string>{});
}

}  // namespace
