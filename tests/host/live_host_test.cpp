// The live host in a real X window (Xvfb, SDL's X11 driver): the picture on the
// screen, keys typed by a real X client reaching the keyboard hook, Esc ending
// the run in order.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

#include "host/run.h"
#include "pacing/pacing.h"
#include "platform/bios.h"
#include "platform/graph.h"
#include "platform/trace.h"
#include "xvfb_support.h"

namespace {

using namespace hosttest;
namespace graph = platform::graph;

TEST(LiveHost, ShowsThePictureAndTakesKeysFromARealKeyboard) {
  Xvfb x;
  std::string why;
  if (!x.start(why)) GTEST_SKIP() << "the live host needs an X server, and " << why;
  Environment env;
  env.set("DISPLAY", x.display());
  env.set("SDL_VIDEODRIVER", "x11");
  ScratchDir dir;
  env.set("XDG_CONFIG_HOME", dir.file("config"));

  // The viewer: waits for the window, looks at it, presses keys, looks again,
  // presses Esc.
  std::atomic<bool> sawPicture{false}, sawChange{false};
  std::thread viewer([&] {
    auto found = x.client("/usr/bin/timeout", {"10", "/usr/bin/xdotool", "search", "--sync", "--name", "^veltdemo$"});
    std::string window = found.out.substr(0, found.out.find('\n'));
    if (!window.empty()) {
      x.client("/usr/bin/xdotool", {"windowfocus", "--sync", window});
      x.client("/usr/bin/xdotool", {"mousemove", "--window", window, "20", "20"});
    }
    const std::string shot = dir.file("shot.xwd");
    // The yellow bar on blue, 100 x 50 EGA pixels, on a 4:3 picture of 640 x 480:
    // its rows 1.37 times as tall, about 100 x 68 screen pixels.
    sawPicture = waitForPicture(x, shot, [](const Screenshot& s) {
      const int yellow = s.count(0xFFFF55);
      return yellow > 6400 && yellow < 7200 && s.count(0x0000AA) > 280000;
    });
    // The keypad's plus and an S reach the program; F11 is the host's own key
    // (full screen, which needs a window manager to take effect).
    x.client("/usr/bin/xdotool", {"key", "KP_Add", "s", "F11"});
    x.client("/usr/bin/xdotool", {"key", "space"});
    sawChange = waitForPicture(x, shot, [](const Screenshot& s) { return s.count(0xAA0000) > 150000; });
    x.client("/usr/bin/xdotool", {"key", "Escape"});
  });

  host::Options o;
  o.mute = true;
  o.dir = dir.path().string();
  o.traceFile = dir.file("t.jsonl");
  bool afterEsc = false;
  const int code = host::runHosted(o, {}, [&] {
    velt::pacing::startPacing();
    graph::initGraph(graph::kEga, graph::kEgaHi, "");
    graph::setFillStyle(graph::SolidFill, 1);
    graph::bar(0, 0, 639, 349);
    graph::setFillStyle(graph::SolidFill, 14);
    graph::bar(100, 100, 199, 149);
    velt::pacing::pauseMs(30000);  // Space ends it
    graph::setPalette(1, 0x04);
    velt::pacing::pauseMs(30000);  // Esc ends the program
    afterEsc = true;
  });
  viewer.join();

  EXPECT_TRUE(sawPicture);
  EXPECT_TRUE(sawChange);
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(afterEsc);
  auto trace = readTrace(o.traceFile);
  EXPECT_EQ(trace.front()["host"], "live");
  std::vector<int> codes;
  for (const auto& k : eventsOf(trace, "key")) {
    if (k["kind"] == "viewer") codes.push_back(k["code"].get<int>());
  }
  // Scan code and character as a PC keyboard gives them.
  EXPECT_EQ(codes, (std::vector<int>{0x4E2B, 0x1F73, 0x3920, 0x011B}));
  EXPECT_EQ(eventsOf(trace, "exit").at(0)["how"], "esc");
  // Space cut the first pause short: far less than 30 s passed.
  EXPECT_LT(trace.back()["t"].get<double>(), 20.0);
}

// The colours on the screen while the window shows sixteen bands of the sixteen
// colours, 640 x 350 stretched to 640 x 480 unless the scaling keeps whole factors.
std::set<uint32_t> coloursShown(const Xvfb& x, host::Scaling scaling) {
  ScratchDir dir;
  std::set<uint32_t> seen;
  std::thread viewer([&] {
    x.client("/usr/bin/timeout", {"10", "/usr/bin/xdotool", "search", "--sync", "--name", "^veltdemo$"});
    // Yellow is band 14: 22 rows of 640 pixels, taller when stretched.
    waitForPicture(x, dir.file("shot.xwd"), [&](const Screenshot& s) {
      if (s.count(0xFFFF55) < 640 * 21) return false;
      seen = std::set<uint32_t>(s.rgb.begin(), s.rgb.end());
      return true;
    });
    x.client("/usr/bin/xdotool", {"key", "Escape"});
  });
  host::Options o;
  o.mute = true;
  o.scale = 1;
  o.scaling = scaling;
  o.dir = dir.path().string();
  host::runHosted(o, {}, [&] {
    velt::pacing::startPacing();
    graph::initGraph(graph::kEga, graph::kEgaHi, "");
    for (int i = 0; i < 16; ++i) {
      graph::setFillStyle(graph::SolidFill, i);
      graph::bar(0, i * 22, 639, std::min(349, i * 22 + 21));
    }
    velt::pacing::pauseMs(30000);  // Esc ends the program
  });
  viewer.join();
  return seen;
}

// The sixteen colours of the standard palette; the screen beside the window is
// black and white, two of them.
const std::set<uint32_t> kEgaColours{0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                     0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// One live run a test: each test runs in a process of its own under ctest.
std::set<uint32_t> coloursShownOnXvfb(host::Scaling scaling, std::string& skip) {
  Xvfb x;
  if (!x.start(skip)) return {};
  Environment env;
  env.set("DISPLAY", x.display());
  env.set("SDL_VIDEODRIVER", "x11");
  ScratchDir config;
  env.set("XDG_CONFIG_HOME", config.path().string());
  return coloursShown(x, scaling);
}

TEST(LiveHost, PixelScalingShowsOnlyTheSixteenColours) {
  std::string why;
  const auto shown = coloursShownOnXvfb(host::Scaling::Pixel, why);
  if (!why.empty()) GTEST_SKIP() << "the live host needs an X server, and " << why;
  EXPECT_EQ(shown, kEgaColours);
}

TEST(LiveHost, SharpScalingBlendsTheRowsWhereTwoBandsMeet) {
  std::string why;
  const auto shown = coloursShownOnXvfb(host::Scaling::Sharp, why);
  if (!why.empty()) GTEST_SKIP() << "the live host needs an X server, and " << why;
  EXPECT_GT(shown.size(), 16u);
  EXPECT_TRUE(std::includes(shown.begin(), shown.end(), kEgaColours.begin(), kEgaColours.end()));
}

TEST(LiveHost, TheTraceIsOnDiskLineByLineAndAScaleNoDisplayFitsIsRefused) {
  Xvfb x;
  std::string why;
  if (!x.start(why)) GTEST_SKIP() << "the live host needs an X server, and " << why;
  Environment env;
  env.set("DISPLAY", x.display());
  env.set("SDL_VIDEODRIVER", "x11");
  ScratchDir dir;
  host::Options o;
  o.mute = true;
  o.dir = dir.path().string();
  o.traceFile = dir.file("t.jsonl");
  // While the program runs, its trace lines are in the file already, as
  // `tail -f` would show them.
  std::string seen;
  EXPECT_EQ(host::runHosted(o, {},
                            [&] {
                              platform::trace::Event("marker").emit();
                              seen = readFile(o.traceFile);
                            }),
            0);
  EXPECT_NE(seen.find("\"ev\":\"marker\""), std::string::npos) << seen;

  // The server's screen is 1024 x 768: scale 1 fits, scale 2 (1280 x 960) does not.
  o.scale = 2;
  bool ran = false;
  testing::internal::CaptureStderr();
  EXPECT_EQ(host::runHosted(o, {}, [&] { ran = true; }), 2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(ran);
  EXPECT_EQ(countLines(err), 1) << err;
  EXPECT_NE(err.find("--scale 2: a 1280 x 960 window does not fit the largest display (1024 x 768)"), std::string::npos)
      << err;
}

// The bounding box of the pixels of one colour on the screen.
struct Bounds {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Bounds boundsOf(const Screenshot& s, uint32_t colour) {
  Bounds b;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (s.rgb[static_cast<size_t>(y) * s.width + x] == colour) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
      }
  return b;
}

TEST(LiveHost, ASmallChangeLandsInItsPlaceInAWiderWindow) {
  Xvfb x;
  std::string why;
  if (!x.start(why)) GTEST_SKIP() << "the live host needs an X server, and " << why;
  Environment env;
  env.set("DISPLAY", x.display());
  env.set("SDL_VIDEODRIVER", "x11");
  ScratchDir dir;
  env.set("XDG_CONFIG_HOME", dir.file("config"));
  // The window made wider than 4:3: the picture's box is centred in it, and the
  // yellow square drawn later is sent alone, as the changed rectangle.
  Bounds blue, yellow;
  bool sawSquare = false;
  std::thread viewer([&] {
    auto found = x.client("/usr/bin/timeout", {"10", "/usr/bin/xdotool", "search", "--sync", "--name", "^veltdemo$"});
    const std::string window = found.out.substr(0, found.out.find('\n'));
    x.client("/usr/bin/xdotool", {"windowsize", "--sync", window, "800", "480"});
    const std::string shot = dir.file("shot.xwd");
    waitForPicture(x, shot, [&](const Screenshot& s) {
      blue = boundsOf(s, 0x0000AA);
      return blue.x1 - blue.x0 + 1 == 640;
    });
    x.client("/usr/bin/xdotool", {"key", "space"});
    sawSquare = waitForPicture(x, shot, [&](const Screenshot& s) {
      yellow = boundsOf(s, 0xFFFF55);
      return yellow.x1 >= 0;
    });
    x.client("/usr/bin/xdotool", {"key", "Escape"});
  });
  host::Options o;
  o.mute = true;
  o.scale = 1;
  o.dir = dir.path().string();
  host::runHosted(o, {}, [&] {
    velt::pacing::startPacing();
    graph::initGraph(graph::kEga, graph::kEgaHi, "");
    graph::setFillStyle(graph::SolidFill, 1);
    graph::bar(0, 0, 639, 349);
    velt::pacing::pauseMs(30000);  // Space ends it
    graph::setFillStyle(graph::SolidFill, 14);
    graph::bar(300, 100, 339, 139);
    velt::pacing::pauseMs(30000);  // Esc ends the program
  });
  viewer.join();
  ASSERT_TRUE(sawSquare);
  EXPECT_EQ(blue.x1 - blue.x0 + 1, 640);
  EXPECT_EQ(blue.y1 - blue.y0 + 1, 480);
  // 40 EGA pixels across at whole scale; down, the output rows whose centres
  // fall in rows 100 to 139 of 350 (none of them at an edge): rows 137 to 191
  // of 480.
  EXPECT_EQ(yellow.x0 - blue.x0, 300);
  EXPECT_EQ(yellow.x1 - yellow.x0 + 1, 40);
  EXPECT_EQ(yellow.y0 - blue.y0, 137);
  EXPECT_EQ(yellow.y1 - blue.y0, 191);
}

}  // namespace
