// The two installations of the build tree: `cmake --install` into a scratch
// prefix, and the Debian package that `cpack -G DEB` makes, unpacked.  Both put
// the same files in the usual places; the installed programs run from there
// and find their window scripts, the icon is the title's logo on a clear
// ground, and the package passes lintian without errors.
#include <gtest/gtest.h>
#include <png.h>

#include "host_test_support.h"

namespace {

using namespace hosttest;

const std::string kBuild = VELT_BINARY_DIR;
const std::string kSource = VELT_SOURCE_DIR;

// The alpha of an icon's corner and of its centre, or nothing when the file is
// not a PNG of `size` x `size`.
std::optional<std::pair<int, int>> iconAlphas(const std::string& file, int size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return std::nullopt;
  if (static_cast<int>(image.width) != size || static_cast<int>(image.height) != size) return std::nullopt;
  auto alpha = [&](int x, int y) { return pixels[(static_cast<size_t>(y) * size + x) * 4 + 3]; };
  return std::pair{static_cast<int>(alpha(0, 0)), static_cast<int>(alpha(size / 2, size / 2))};
}

// Everything the installation holds under `prefix` (the package's /usr), and
// that it works from there.
void checkInstalled(const fs::path& prefix) {
  for (const char* file :
       {"bin/veltdemo", "bin/wincomp", "share/veltdemo/veltdemo.win", "share/veltdemo/veltdemo.en.win",
        "share/applications/veltdemo.desktop", "share/doc/veltdemo/copyright", "share/doc/veltdemo/changelog.gz"})
    EXPECT_TRUE(fs::exists(prefix / file)) << file;
  const std::string p = prefix.string() + "/";
  EXPECT_EQ(readFile(p + "share/doc/veltdemo/SCRIPTS.md"), readFile(kSource + "/docs/SCRIPTS.md"));
  for (const char* page : {"veltdemo.1", "wincomp.1"}) {
    auto unpacked = runProcess("/bin/gzip", {"-dc", p + "share/man/man1/" + page + ".gz"});
    EXPECT_EQ(unpacked.exitCode, 0) << page;
    EXPECT_EQ(unpacked.out, readFile(kSource + "/docs/man/" + page)) << page;
  }
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    auto alphas = iconAlphas(p + "share/icons/hicolor/" + name + "/apps/veltdemo.png", size);
    ASSERT_TRUE(alphas) << name;
    EXPECT_EQ(alphas->first, 0) << name << ": the ground around the round logo is clear";
    EXPECT_EQ(alphas->second, 255) << name;
  }
  const std::string desktop = readFile(p + "share/applications/veltdemo.desktop");
  EXPECT_NE(desktop.find("\nIcon=veltdemo\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nExec=veltdemo --cache-dir\n"), std::string::npos) << desktop;

  // The desktop entry's command plays in a directory of its own under the
  // user's cache directory; the script comes from share/veltdemo.
  ScratchDir cache;
  auto run = runProcess(p + "bin/veltdemo",
                        {"--cache-dir", "--headless", "--keys", "30:esc", "--trace", cache.file("t.jsonl")},
                        {"XDG_CACHE_HOME=" + cache.path().string()}, "/");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(fs::is_directory(cache.path() / "veltdemo"));
  auto trace = readTrace(cache.file("t.jsonl"));
  EXPECT_EQ(eventsOf(trace, "exit").at(0)["how"], "esc");
  EXPECT_FALSE(eventsOf(trace, "window").empty());
  EXPECT_EQ(readFile(p + "share/veltdemo/veltdemo.win"), readFile(kBuild + "/veltdemo.win"));

  // The English edition finds its own script there too.
  ScratchDir work;
  auto english = runProcess(p + "bin/veltdemo",
                            {"--headless", "--lang", "en", "--keys", "5:esc", "--trace", work.file("en.jsonl")}, {},
                            work.path().string());
  EXPECT_EQ(english.exitCode, 0) << english.out << english.err;
  EXPECT_FALSE(eventsOf(readTrace(work.file("en.jsonl")), "window").empty());

  auto help = runProcess(p + "bin/wincomp", {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("wincomp compile"), std::string::npos);
  EXPECT_NE(help.out.find("SCRIPTS.md"), std::string::npos);
  auto version = runProcess(p + "bin/wincomp", {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "wincomp 1.3\n");
}

TEST(Install, CmakeInstallPutsEverythingInPlace) {
  ScratchDir prefix;
  auto installed = runProcess("/usr/bin/env", {"cmake", "--install", kBuild, "--prefix", prefix.path().string()});
  ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
  checkInstalled(prefix.path());
}

TEST(Install, TheDebianPackageHoldsTheSameAndPassesLintian) {
  if (::access("/usr/bin/dpkg-deb", X_OK) != 0) GTEST_SKIP() << "dpkg-deb is not installed";
  ScratchDir out, root;
  auto packed = runProcess("/usr/bin/env", {"cpack", "-G", "DEB", "-B", out.path().string()}, {}, kBuild);
  ASSERT_EQ(packed.exitCode, 0) << packed.out << packed.err;
  const std::string deb = out.file("veltdemo_1.3_" + runProcess("/usr/bin/dpkg", {"--print-architecture"}).out);
  const std::string debFile = deb.substr(0, deb.find('\n')) + ".deb";
  ASSERT_TRUE(fs::exists(debFile)) << packed.out;
  auto unpacked = runProcess("/usr/bin/dpkg-deb", {"-x", debFile, root.path().string()});
  ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err;
  checkInstalled(root.path() / "usr");
  // Only /usr: nothing in /etc, /opt or the build's own prefix.
  for (const auto& top : fs::directory_iterator(root.path())) EXPECT_EQ(top.path().filename(), "usr");

  const std::string depends = runProcess("/usr/bin/dpkg-deb", {"-f", debFile, "Depends"}).out;
  for (const char* library : {"libsdl2-2.0-0", "libpng16-16", "libgif7", "libc6"})
    EXPECT_NE(depends.find(library), std::string::npos) << depends;
  if (::access("/usr/bin/lintian", X_OK) != 0) GTEST_SKIP() << "lintian is not installed";
  auto lint = runProcess("/usr/bin/lintian", {"--fail-on", "error", debFile});
  EXPECT_EQ(lint.exitCode, 0) << lint.out << lint.err;
  EXPECT_EQ(lint.out.find("E: "), std::string::npos) << lint.out;
}

}  // namespace
