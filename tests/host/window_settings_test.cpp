// The window's remembered settings: the file read and written, what a missing
// or damaged one gives, and a real window under Xvfb that opens where and as
// large as it was left.
#include "host/window_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "xvfb_support.h"

namespace {

using namespace hosttest;
using host::WindowSettings;

// Checks the settings at two levels: the earlier tests call the load, save and path functions
// directly on scratch files, and the last one runs the program and inspects the file and window it
// leaves. writeText puts exact bytes on disk, in binary mode, for the damaged cases. The three
// program runs share one config directory and depend on their order: the first creates the file,
// the second opens from it, and the third starts after it has been overwritten with broken text.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(WindowSettings, WrittenSettingsReadBackTheSame) {
  ScratchDir dir;
  // The test creates neither "deep" nor "er", so the save has to make the missing parent
  // directories.
  const std::string path = dir.file("deep/er/settings.json");
  WindowSettings s;
  s.width = 800;
  s.height = 600;
  // A negative position is legal, for a window partly off the left edge, and must keep its sign.
  s.x = -20;
  s.y = 40;
  s.fullscreen = true;
  s.mute = true;
  s.volume = 35;
  std::string error, warning;
  ASSERT_TRUE(host::saveSettings(path, s, error)) << error;
  EXPECT_EQ(host::loadSettings(path, warning), s);
  EXPECT_EQ(warning, "");
  // A successful save leaves no ".partial" file beside the real one.
  EXPECT_FALSE(fs::exists(path + ".partial"));
}

TEST(WindowSettings, MissingOrDamagedFilesGiveTheDefaultsAndOneLine) {
  ScratchDir dir;
  const WindowSettings defaults;
  std::string warning;
  EXPECT_EQ(host::loadSettings(dir.file("none.json"), warning), defaults);
  EXPECT_NE(warning.find("none.json"), std::string::npos) << warning;
  // In turn: empty, cut off, valid JSON that is not an object (twice), a trailing comma, and bytes
  // that are not UTF-8.
  for (const char* text : {"", "{", "[1, 2]", "\"width\"", "{\"width\": 800,}", "\xFF\xFE{}"}) {
    writeText(dir.file("s.json"), text);
    EXPECT_EQ(host::loadSettings(dir.file("s.json"), warning), defaults) << text;
    EXPECT_NE(warning.find("damaged"), std::string::npos) << text << ": " << warning;
    EXPECT_EQ(warning.find('\n'), std::string::npos) << text;
  }
}

TEST(WindowSettings, UnusableValuesAloneFallBack) {
  ScratchDir dir;
  writeText(dir.file("s.json"),
            R"({"width": 1000, "height": "tall", "x": 10, "y": 20, "fullscreen": "yes", "mute": true,
                "volume": 150, "unknown": [1]})");
  std::string warning;
  const WindowSettings s = host::loadSettings(dir.file("s.json"), warning);
  // 1000 is a usable width, but "tall" is no height, so both stay unset; the position is a
  // separate pair and survives.
  EXPECT_FALSE(s.width) << "a size is only used whole";
  EXPECT_FALSE(s.height);
  EXPECT_EQ(s.x, 10);
  EXPECT_EQ(s.y, 20);
  EXPECT_FALSE(s.fullscreen);
  EXPECT_TRUE(s.mute);
  EXPECT_EQ(s.volume, 100);
  for (const char* named : {"'height'", "'fullscreen'", "'volume'"})
    EXPECT_NE(warning.find(named), std::string::npos) << warning;
  // The width is dropped only because of its partner, so the warning must not blame it.
  EXPECT_EQ(warning.find("'width'"), std::string::npos) << warning;
  EXPECT_EQ(warning.find('\n'), std::string::npos);
}

TEST(WindowSettings, PathFollowsTheBaseDirectoryRules) {
  struct Case {
    const char *config, *home, *expected;
  };
  const Case cases[] = {
      {"/cfg", "/home/a", "/cfg/veltdemo/settings.json"},
      {"relative", "/home/a", "/home/a/.config/veltdemo/settings.json"},  // a relative one is ignored
      {nullptr, "/home/a", "/home/a/.config/veltdemo/settings.json"},
      {nullptr, nullptr, ""},
  };
  const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
  const char* savedHome = std::getenv("HOME");
  // Copied before the loop because setenv may invalidate what getenv returned; afterwards the two
  // pointers serve only as "was it set" flags.
  const std::string oldConfig = savedConfig ? savedConfig : "", oldHome = savedHome ? savedHome : "";
  for (const auto& c : cases) {
    c.config ? ::setenv("XDG_CONFIG_HOME", c.config, 1) : ::unsetenv("XDG_CONFIG_HOME");
    c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
    // EXPECT rather than ASSERT, so a failing case still reaches the lines that restore the
    // environment.
    EXPECT_EQ(host::settingsPath(), c.expected);
  }
  savedConfig ? ::setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
  savedHome ? ::setenv("HOME", oldHome.c_str(), 1) : ::unsetenv("HOME");
}

// The window of a run of the program, found by its title.
std::string windowOf(const Xvfb& x) {
  // The search blocks until a matching window exists; timeout ends it after 10 seconds, and the
  // result is then an empty string.
  auto found = x.client("/usr/bin/timeout", {"10", "/usr/bin/xdotool", "search", "--sync", "--name", "^veltdemo$"});
  return found.out.substr(0, found.out.find('\n'));
}

TEST(WindowSettings, TheWindowOpensWhereAndAsLargeAsItWasLeft) {
  Xvfb x;
  std::string why;
  if (!x.start(why)) GTEST_SKIP() << "the window needs an X server, and " << why;
  ScratchDir config, dos;
  // The scratch config directory keeps the runs away from the user's own settings.
  const std::vector<std::string> env = {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11",
                                        "XDG_CONFIG_HOME=" + config.path().string()};
  const std::vector<std::string> args = {"--mute", "--dir", dos.path().string(), "--keys", "3:esc"};
  const std::string file = config.file("veltdemo/settings.json");

  // First run: no file yet (one line says so); the viewer moves and resizes
  // the window.
  std::thread viewer([&] {
    // This needs its own thread because runProcess returns only once the program has ended, when
    // the window is gone.
    const std::string w = windowOf(x);
    // --sync waits for the resize to take effect before the move is sent.
    x.client("/usr/bin/xdotool", {"windowsize", "--sync", w, "800", "600"});
    x.client("/usr/bin/xdotool", {"windowmove", "--sync", w, "30", "40"});
  });
  auto first = runProcess(veltdemo(), args, env);
  viewer.join();
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(countLines(first.err), 1) << first.err;
  // With exceptions off, bad JSON gives a discarded value, which the is_object check catches
  // before any key is looked up.
  auto saved = nlohmann::json::parse(readFile(file), nullptr, false);
  ASSERT_TRUE(saved.is_object()) << readFile(file);
  EXPECT_EQ(saved["width"], 800);
  EXPECT_EQ(saved["height"], 600);
  EXPECT_EQ(saved["x"], 30);
  EXPECT_EQ(saved["y"], 40);
  EXPECT_EQ(saved["fullscreen"], false);
  EXPECT_EQ(saved["mute"], false) << "--mute for one run is not remembered";

  // Second run: it opens there, silently.
  std::string geometry;
  // The string is written in the thread and read only after the join.
  std::thread looker([&] { geometry = x.client("/usr/bin/xdotool", {"getwindowgeometry", windowOf(x)}).out; });
  auto second = runProcess(veltdemo(), args, env);
  looker.join();
  EXPECT_EQ(second.exitCode, 0);
  // The file now exists and is sound, so even the first run's single line must be absent.
  EXPECT_EQ(second.err, "");
  EXPECT_NE(geometry.find("Position: 30,40"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Geometry: 800x600"), std::string::npos) << geometry;

  // A damaged file: one warning line, and the program plays on.
  writeText(file, "{\"width\": ");
  auto third = runProcess(veltdemo(), args, env);
  EXPECT_EQ(third.exitCode, 0);
  EXPECT_EQ(countLines(third.err), 1) << third.err;
  EXPECT_NE(third.err.find("damaged"), std::string::npos) << third.err;
}

}  // namespace
