// The viewer's time controls in a real X window, with keys typed by a real X
// client: pause, the next and the previous chapter, the start of the tour, the
// speed, the screenshot and the volume.  The program is a small one of six
// sections, each a colour for twenty seconds, that notes the machine and the wall
// time of every tenth of a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "driver/driver.h"
#include "host/run.h"
#include "host/window_settings.h"
#include "pacing/pacing.h"
#include "platform/graph.h"
#include "platform/trace.h"
#include "png_picture.h"
#include "xvfb_support.h"

namespace {

using namespace hosttest;
namespace graph = platform::graph;
using Clock = std::chrono::steady_clock;

// EGA colours 1 and 2 as the window shows them, and colour 1 under a message.
constexpr uint32_t kBlue = 0x0000AA, kGreen = 0x00AA00, kShadedBlue = 0x00002A;

struct Tick {
  Clock::time_point wall;
  platform::MachineTime machine;
};

TEST(LiveControls, EachHostKeyActsOnTheRunAndNoneReachesThePc) {
  Xvfb x;
  std::string why;
  if (!x.start(why)) GTEST_SKIP() << "the live host needs an X server, and " << why;
  Environment env;
  env.set("DISPLAY", x.display());
  env.set("SDL_VIDEODRIVER", "x11");
  env.set("SDL_AUDIODRIVER", "dummy");  // M opens the sound card
  ScratchDir dir;
  env.set("XDG_CONFIG_HOME", dir.file("config"));
  std::filesystem::create_directories(dir.path() / "config");
  std::filesystem::create_directories(dir.path() / "pictures");
  std::ofstream(dir.file("config/user-dirs.dirs")) << "XDG_PICTURES_DIR=\"" << dir.file("pictures") << "\"\n";

  std::vector<Tick> ticks;
  std::atomic<bool> sawPause{false}, sawResume{false}, sawNext{false}, sawBack{false}, sawVolume{false};
  double nextSeconds = 99;
  Clock::time_point pausedFrom, pausedUntil, nextFrom, fastFrom;
  std::thread viewer([&] {
    auto found = x.client("/usr/bin/timeout", {"10", "/usr/bin/xdotool", "search", "--sync", "--name", "^veltdemo$"});
    const std::string window = found.out.substr(0, found.out.find('\n'));
    if (!window.empty()) x.client("/usr/bin/xdotool", {"windowfocus", "--sync", window});
    const std::string shot = dir.file("shot.xwd");
    auto key = [&](const char* name) { x.client("/usr/bin/xdotool", {"key", name}); };
    auto shows = [](uint32_t colour) { return [colour](const Screenshot& s) { return s.count(colour) > 200000; }; };
    waitForPicture(x, shot, shows(kBlue));

    key("p");
    sawPause = waitForPicture(x, shot, [](const Screenshot& s) { return s.count(kShadedBlue) > 500; });
    pausedFrom = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    pausedUntil = Clock::now();
    key("p");
    sawResume = waitForPicture(x, shot, [](const Screenshot& s) { return s.count(kShadedBlue) == 0; });

    const auto before = nextFrom = Clock::now();
    key("Right");
    sawNext = waitForPicture(x, shot, shows(kGreen));
    nextSeconds = std::chrono::duration<double>(Clock::now() - before).count();

    key("bracketright");
    key("bracketright");
    fastFrom = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    // More than two seconds (as the viewer sees them) into section 2: the first
    // Left goes to its start, the second to the start of section 1; Home once
    // more to the start.
    key("Left");
    key("Left");
    sawBack = waitForPicture(x, shot, shows(kBlue));
    key("BackSpace");
    key("Home");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    key("F12");
    key("Down");
    sawVolume = waitForPicture(x, shot, [](const Screenshot& s) { return s.count(kShadedBlue) > 500; });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    key("m");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    key("m");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    key("Escape");
  });

  host::Options o;
  o.mute = true;
  o.dir = dir.path().string();
  o.traceFile = dir.file("t.jsonl");
  const int code = host::runHosted(o, {}, [&] {
    velt::pacing::startPacing();
    graph::initGraph(graph::kEga, graph::kEgaHi, "");
    for (int section = 1; section <= 6; ++section) {
      platform::trace::Event("section").utf8("op", "begin").num("n", section).emit();
      graph::setFillStyle(graph::SolidFill, section);
      graph::bar(0, 0, 639, 349);
      for (int i = 0; i < 200; ++i) {
        platform::clock::delayMs(100);
        ticks.push_back({Clock::now(), platform::clock::peek()});
      }
    }
  });
  viewer.join();

  EXPECT_EQ(code, 0);
  EXPECT_TRUE(sawPause && sawResume && sawNext && sawBack && sawVolume)
      << sawPause << sawResume << sawNext << sawBack << sawVolume;
  // Paused, machine time stood still: the tick after the pause is a tenth of a
  // second of machine time after the one before, however long the pause was.
  bool pauseSpanned = false;
  for (size_t i = 1; i < ticks.size(); ++i) {
    if (ticks[i - 1].wall < pausedFrom && ticks[i].wall > pausedUntil) {
      pauseSpanned = true;
      EXPECT_LT(ticks[i].machine - ticks[i - 1].machine, 150'000u);
    }
  }
  EXPECT_TRUE(pauseSpanned);
  // Section 2 came at once: the rest of section 1, seconds of machine time,
  // passed in a moment of wall time.
  std::vector<Tick> afterRight;
  for (const Tick& t : ticks) {
    if (t.wall > nextFrom && t.wall < fastFrom) afterRight.push_back(t);
  }
  bool jumped = false;
  for (size_t i = 0, j = 0; j < afterRight.size(); ++j) {
    while (afterRight[j].wall - afterRight[i].wall > std::chrono::milliseconds(500)) ++i;
    jumped = jumped || afterRight[j].machine - afterRight[i].machine > 2'000'000;
  }
  EXPECT_TRUE(jumped);
  EXPECT_LT(nextSeconds, 5.0);
  // At four times the speed machine time runs four times as fast as the wall's.
  const Tick* first = nullptr;
  const Tick* last = nullptr;
  for (const Tick& t : ticks) {
    if (t.wall > fastFrom + std::chrono::milliseconds(100) && t.wall < fastFrom + std::chrono::milliseconds(900)) {
      if (!first) first = &t;
      last = &t;
    }
  }
  ASSERT_TRUE(first && last && first != last);
  const double rate = static_cast<double>(last->machine - first->machine) / 1e6 /
                      std::chrono::duration<double>(last->wall - first->wall).count();
  EXPECT_GT(rate, 3.0);
  EXPECT_LT(rate, 5.0);

  const auto trace = readTrace(o.traceFile);
  std::vector<int> sections;
  for (const auto& e : eventsOf(trace, "section")) sections.push_back(e["n"].get<int>());
  // The next chapter; the start of section 2 again; section 1; the start.
  EXPECT_EQ(sections, (std::vector<int>{1, 2, 2, 1, 1}));
  // Each seek is marked where it landed, with the machine time it left.
  const auto seeks = eventsOf(trace, "seek");
  ASSERT_EQ(seeks.size(), 4u);
  EXPECT_LT(seeks[0]["from"].get<double>(), seeks[0]["t"].get<double>());
  EXPECT_GT(seeks[3]["from"].get<double>(), seeks[3]["t"].get<double>());
  // No host key reached the keyboard hook; Esc did.
  const auto keys = eventsOf(trace, "key");
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0]["code"], 0x011B);
  EXPECT_EQ(eventsOf(trace, "exit").at(0)["how"], "esc");

  // Started with --mute (which is not remembered), M turned the sound on and off
  // again, and the window remembers the viewer's mute; the volume is one step down.
  std::string warning;
  const host::WindowSettings kept = host::loadSettings(dir.file("config/veltdemo/settings.json"), warning);
  EXPECT_TRUE(kept.mute) << warning;
  EXPECT_EQ(kept.volume, 90);

  const Picture shot = readPng(dir.file("pictures/veltdemo-001.png"));
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 350);
  // Taken while "The start of the tour" showed in the window: the file has the
  // program's picture alone (section 1's blue, or the black of a screen just
  // cleared), none of the message's shade or letters.
  const auto own =
      std::count(shot.rgb.begin(), shot.rgb.end(), kBlue) + std::count(shot.rgb.begin(), shot.rgb.end(), 0u);
  EXPECT_EQ(own, 640 * 350);
}

// Polls the trace file, which the window writes line by line, until `ready`.
template <typename F>
bool waitForTrace(const std::string& file, F ready) {
  for (int i = 0; i < 100; ++i) {
    if (ready(readFile(file))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(LiveControls, AWatchedScriptPlaysEachGoodEditFromTheSectionOnShow) {
  Xvfb x;
  std::string why;
  if (!x.start(why)) GTEST_SKIP() << "the live host needs an X server, and " << why;
  Environment env;
  env.set("DISPLAY", x.display());
  env.set("SDL_VIDEODRIVER", "x11");
  ScratchDir dir;
  env.set("XDG_CONFIG_HOME", dir.file("config"));
  const std::string script = dir.file("my.txt"), trace = dir.file("t.jsonl");
  const std::string original = readFile(std::string(VELT_SOURCE_DIR) + "/data/veltdemo.txt");
  std::ofstream(script, std::ios::binary) << original;
  const std::string sectionOne = "\"ev\":\"section\",\"op\":\"begin\",\"n\":1}";

  // As an editor saves: the whole new text at once.
  auto save = [&](const std::string& text) {
    std::ofstream(script + ".new", std::ios::binary | std::ios::trunc) << text;
    std::filesystem::rename(script + ".new", script);
  };
  std::atomic<bool> sawFirst{false}, sawEdit{false};
  std::thread author([&] {
    sawFirst = waitForTrace(trace, [&](const std::string& t) { return count(t, sectionOne) == 1; });
    std::string edited = original;
    edited.replace(edited.find("Демонстрация среды"), std::string("Демонстрация").size(), "Правленая");
    save(edited);
    sawEdit = waitForTrace(trace, [&](const std::string& t) { return t.find("Правленая среды") != std::string::npos; });
    // Not UTF-8: refused, and the edited script plays on.
    save(edited + "{\n\xff\n}\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    auto found = x.client("/usr/bin/timeout", {"10", "/usr/bin/xdotool", "search", "--sync", "--name", "^veltdemo$"});
    const std::string window = found.out.substr(0, found.out.find('\n'));
    if (!window.empty()) x.client("/usr/bin/xdotool", {"windowfocus", "--sync", window});
    x.client("/usr/bin/xdotool", {"key", "Escape"});
  });

  host::Options o;
  o.mute = true;
  o.dir = dir.path().string();
  o.traceFile = trace;
  o.watch = script;
  host::RunSetup setup;
  setup.dataDirectory = VELT_BINARY_DIR;
  testing::internal::CaptureStderr();
  const int code = host::runHosted(o, setup, [] { velt::driver::runDemo(); });
  const std::string errors = testing::internal::GetCapturedStderr();
  author.join();

  EXPECT_EQ(code, 0);
  EXPECT_TRUE(sawFirst);
  EXPECT_TRUE(sawEdit);
  // The edit played from the start of section 1, where the run was; the broken
  // version played nothing.
  const std::string t = readFile(trace);
  EXPECT_EQ(count(t, sectionOne), 2);
  EXPECT_NE(errors.find("my.txt:"), std::string::npos) << errors;
  EXPECT_NE(errors.find("UTF-8"), std::string::npos) << errors;
}

}  // namespace
