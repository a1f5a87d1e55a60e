// wincomp as authors run it: the executable, its files, messages and exit codes.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "driver/edition.h"
#include "script/script_source.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// Runs the built wincomp through the shell and judges it by exit code, combined output and the
// files it leaves. The fixture holds a scratch directory, and its helpers build paths there, write
// input files and read results back. Tests then compare whole files or search the output for a
// phrase. Sources come from the data directory or are written by the test, while executables and
// ready-made scripts come from the build directory, so the build must be finished first. One test
// also runs veltdemo to get a reference picture.
struct ToolRun {
  // -1 when the command could not be started or did not exit normally, a value outside the real
  // exit codes 0 to 255.
  int code;
  std::string out;  // standard output and standard error together
};

class Wincomp : public ::testing::Test {
 protected:
  // The shell splits args as written, so a path with spaces or shell characters needs quoting by
  // the caller. popen captures standard output alone, hence the 2>&1.
  ToolRun wincomp(const std::string& args) {
    std::string command = std::string(VELT_BINARY_DIR "/wincomp ") + args + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    ToolRun r{-1, ""};
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // The pipe is read to its end first: closing it earlier could kill a child that is still
    // writing, and its exit code would be lost.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }
  std::string path(const char* name) const { return (dir / name).string(); }
  // The temporary stream closes at the end of the statement, so the text is on disk before a tool
  // is started on it.
  void write(const char* name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }
  static std::string read(const std::string& p) { return testsupport::readFile(p); }

  // Must stay above dir: members are initialised in declaration order, and dir takes its value
  // from scratch.
  testsupport::ScratchDir scratch{"wincomp"};
  fs::path dir = scratch.path();
};

const char* kSample = VELT_SOURCE_DIR "/data/veltdemo.txt";

// A PNG's pixels as 0xRRGGBB; empty when it cannot be read.
std::vector<uint32_t> pngPixels(const std::string& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
  // Set before the buffer is sized, because PNG_IMAGE_SIZE depends on the format: three bytes a
  // pixel here, whatever the file stores.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
  std::vector<uint32_t> rgb(bytes.size() / 3);
  // Bytes 12h, 34h, 56h become 0x123456.
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = bytes[3 * i] << 16 | bytes[3 * i + 1] << 8 | bytes[3 * i + 2];
  return rgb;
}

TEST_F(Wincomp, CompileAndDecompileRoundTrip) {
  ToolRun c = wincomp(std::string("compile ") + kSample + " " + path("s.win"));
  ASSERT_EQ(c.code, 0) << c.out;
  ToolRun d = wincomp("decompile " + path("s.win") + " " + path("back.txt"));
  ASSERT_EQ(d.code, 0) << d.out;
  EXPECT_EQ(read(path("back.txt")), read(kSample));
  ToolRun again = wincomp("compile " + path("back.txt") + " " + path("again.win"));
  ASSERT_EQ(again.code, 0) << again.out;
  // Still checked when the texts above differ, which shows whether the difference reaches the
  // compiled form.
  EXPECT_EQ(read(path("again.win")), read(path("s.win")));
  // Without OUT the source goes to standard output.
  EXPECT_EQ(wincomp("decompile " + path("s.win")).out, read(kSample));
}

TEST_F(Wincomp, TheBuildCompiledEveryEditionsScriptAndEachChecksClean) {
  // Every language the program offers, the original and each translation, has
  // its window script: veltdemo.win from data/veltdemo.txt, veltdemo.LANG.win
  // from data/veltdemo.LANG.txt.
  ASSERT_GE(velt::driver::editionLanguages().size(), 2u);
  for (const std::string& language : velt::driver::editionLanguages()) {
    const std::string name = velt::driver::scriptFileNameFor(language);
    // "veltdemo.en.win" loses its last four characters and becomes "veltdemo.en.txt".
    const std::string source =
        std::string(VELT_SOURCE_DIR "/data/") + name.substr(0, name.size() - std::string(".win").size()) + ".txt";
    std::string built = read(std::string(VELT_BINARY_DIR "/") + name);
    ASSERT_FALSE(built.empty()) << name;
    // s.win is reused for every language. Stopping on a failed compile keeps the previous
    // language's output from being compared.
    ASSERT_EQ(wincomp("compile " + source + " " + path("s.win")).code, 0) << source;
    EXPECT_EQ(built, read(path("s.win"))) << source;
    // The tour asks for 30 sections; every window fits without a warning.
    ToolRun check = wincomp("check " + source);
    EXPECT_EQ(check.code, 0) << check.out;
    EXPECT_EQ(check.out.find("warning"), std::string::npos) << check.out;
    // The line breaks on both sides make this match a whole line, so "section 300" would not
    // count.
    EXPECT_NE(check.out.find("\nsection 30\n"), std::string::npos) << source;
    EXPECT_EQ(check.out.find("\nsection 31\n"), std::string::npos) << source;
  }
}

TEST_F(Wincomp, TheEnglishWindowsMoveSoundAndWaitAsTheOriginalsDo) {
  // Only the texts and the windows' places differ: every block, command
  // (effect, tone, pause, move) and attribute but x and y is the original's.
  auto behaviour = [this](const char* name) {
    std::vector<std::string> records;
    std::istringstream in(read(std::string(VELT_SOURCE_DIR "/data/") + name));
    for (std::string line; std::getline(in, line);) {
      // rfind with position 0 is a prefix test. The blank after the letter keeps longer attribute
      // names that begin with x or y in the comparison.
      const bool place = line.rfind(".x ", 0) == 0 || line.rfind(".y ", 0) == 0;
      // The first character decides: "_show" and "{" are kept, while a line of window text is
      // skipped.
      if (!line.empty() && std::string_view("_{};.").find(line[0]) != std::string_view::npos && !place)
        records.push_back(line);
    }
    return records;
  };
  const auto original = behaviour("veltdemo.txt"), english = behaviour("veltdemo.en.txt");
  // Two empty lists would match, so this proves that records were really collected.
  EXPECT_GT(original.size(), 200u);
  EXPECT_EQ(english.size(), original.size());
  // With both ends given, mismatch stops at the end of the shorter list. One iterator may then be
  // at its end while the other is not, so each is tested before it is dereferenced.
  const auto [o, e] = std::mismatch(original.begin(), original.end(), english.begin(), english.end());
  if (o != original.end() || e != english.end()) {
    ADD_FAILURE() << "the first difference: '" << (o != original.end() ? *o : "") << "' in the original, '"
                  << (e != english.end() ? *e : "") << "' in the English script";
  }
}

TEST_F(Wincomp, TheEnglishScriptIsPlainAscii) {
  // Code page 866 keeps its Cyrillic letters above 127: an English window holds
  // none of them, nor a pseudographic or control byte.
  const velt::script::ScriptRecords split = velt::script::splitRecords(read(VELT_BINARY_DIR "/veltdemo.en.win"));
  ASSERT_FALSE(split.truncated);
  // With no records the loop below would pass without checking a byte.
  ASSERT_FALSE(split.records.empty());
  for (size_t i = 0; i < split.records.size(); ++i) {
    for (unsigned char c : split.records[i]) {
      EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "record " << i + 1 << ": " << split.records[i];
    }
  }
}

TEST_F(Wincomp, CompileErrorsNameLineAndColumn) {
  write("bad.txt", "{\nЦена 5 €\n}\n;\n");
  ToolRun r = wincomp("compile " + path("bad.txt") + " " + path("bad.win"));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("bad.txt:2:8: error: character U+20AC has no code page 866 byte"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(path("bad.win")));
}

TEST_F(Wincomp, AFileThatCannotBeWrittenIsNamedWithTheReason) {
  // The directory "missing" is never created, so the output cannot be opened.
  ToolRun r = wincomp(std::string("compile ") + kSample + " " + path("missing/out.win"));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("wincomp: cannot write " + path("missing/out.win") + ": No such file or directory"),
            std::string::npos)
      << r.out;
  // /dev/full opens normally and refuses the data with "no space", so the error shows up only when
  // writing or flushing.
  r = wincomp(std::string("compile ") + kSample + " /dev/full");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("wincomp: cannot write /dev/full: No space left on device"), std::string::npos) << r.out;
  r = wincomp("decompile " + path("none.win") + " " + path("none.txt"));
  EXPECT_NE(r.out.find("wincomp: cannot read " + path("none.win") + ": No such file or directory"), std::string::npos)
      << r.out;
}

TEST_F(Wincomp, CheckListsWindowsAndWarnsWithExitCode1) {
  ToolRun clean = wincomp(std::string("check ") + kSample);
  EXPECT_EQ(clean.code, 0) << clean.out;
  EXPECT_NE(clean.out.find("section 1\n  window 1 (line "), std::string::npos) << clean.out;

  write("warn.txt", "{\n.colour 3\nТекст\n_shw\n}\n");
  ToolRun warned = wincomp("check " + path("warn.txt"));
  EXPECT_EQ(warned.code, 1);
  EXPECT_NE(warned.out.find("warn.txt:2: warning: unknown attribute"), std::string::npos) << warned.out;
  EXPECT_NE(warned.out.find("warn.txt:4: warning: unknown command"), std::string::npos) << warned.out;
  EXPECT_NE(warned.out.find("does not end with a section separator"), std::string::npos) << warned.out;

  // A .win file is checked the same way.
  ASSERT_EQ(wincomp("compile " + path("warn.txt") + " " + path("warn.win")).code, 0);
  // The compile just before exits with 0 on the same source: unknown names do not stop it, and
  // check still reports them from the compiled file.
  EXPECT_EQ(wincomp("check " + path("warn.win")).code, 1);
}

TEST_F(Wincomp, RenderWritesOnePictureAWindow) {
  ToolRun r = wincomp(std::string("render ") + kSample + " --section 3 --out " + path("pictures"));
  ASSERT_EQ(r.code, 0) << r.out;
  for (const char* name : {"section-3-window-1.png", "section-3-window-2.png"}) {
    std::string png = read((dir / "pictures" / name).string());
    // Also keeps substr below within range, since it throws when the start lies past the end.
    ASSERT_GT(png.size(), 8u) << name;
    EXPECT_EQ(png.substr(1, 3), "PNG") << name;
  }
  EXPECT_EQ(wincomp(std::string("render ") + kSample + " --section 99 --out " + path("pictures")).code, 1);
  // Code 2 marks a command line without a script, unlike code 1 for a section that does not exist.
  EXPECT_EQ(wincomp("render --out x").code, 2);
}

TEST_F(Wincomp, RenderDrawsOverTheScreenTheTourShowsThen) {
  // The main screen's first window, as the viewer sees it once it is up.
  fs::create_directories(dir / "dos");
  const std::string tour = path("tour.png");
  // The single quotes carry the condition's double quotes through the shell unchanged.
  const std::string command = std::string(VELT_BINARY_DIR "/veltdemo --headless --seed 1 --dir ") + path("dos") +
                              " --keys 20:esc --snap-on '\"op\":\"zigzagshow\",\"x\":232=" + tour + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ToolRun r = wincomp(std::string("render ") + kSample + " --section 2 --out " + path("pictures"));
  ASSERT_EQ(r.code, 0) << r.out;
  const auto expected = pngPixels(tour);
  const auto drawn = pngPixels(path("pictures/section-2-window-1.png"));
  // pngPixels returns an empty list on failure, and two empty lists would compare equal below.
  ASSERT_EQ(expected.size(), 640u * 350u);
  EXPECT_TRUE(drawn == expected);
}

TEST_F(Wincomp, RenderOfASectionTheTourNeverReachesUsesGrey) {
  // The first section's "break" ends the tour before the second begins.
  write("one.txt", "{\n.x 96\n.y 8\nThe end\n_show\n_break\n}\n;\n{\n.x 96\n.y 8\nNever\n_show\n_hide\n}\n;\n");
  ToolRun r = wincomp("render " + path("one.txt") + " --section 2 --out " + path("pictures"));
  // Not reaching the section is only reported: the picture is still written and the exit code
  // stays 0.
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("does not reach section 2"), std::string::npos) << r.out;
  const auto drawn = pngPixels(path("pictures/section-2-window-1.png"));
  ASSERT_FALSE(drawn.empty());
  // The window is placed at x 96, y 8, so the top left pixel shows the background.
  EXPECT_EQ(drawn[0], 0x555555u);  // dark grey
}

}  // namespace
