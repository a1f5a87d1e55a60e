// wincomp: the window script compiler.  Script files are masked code page 866
// records; authors write them as UTF-8 text, one record per line.
//
//   wincomp compile SOURCE.txt OUT.win
//   wincomp decompile IN.win [OUT.txt]
//   wincomp check IN.win|SOURCE.txt
//   wincomp render IN.win|SOURCE.txt --section N --out DIR
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/edition.h"
#include "host/tour_screen.h"
#include "platform/ega.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "png_file.h"
#include "screen/graphics_settings.h"
#include "script/script_check.h"
#include "script/script_source.h"
#include "script/window_script.h"

namespace fs = std::filesystem;
namespace graph = platform::graph;
namespace ega = platform::ega;

namespace {

// Used only when the tour never reaches the requested section, so there is no captured screen to
// draw over.
constexpr int kNeutralBackground = 8;  // dark grey

constexpr const char* kUsage =
    "usage:\n"
    "  wincomp compile SOURCE.txt OUT.win     UTF-8 source -> script file\n"
    "  wincomp decompile IN.win [OUT.txt]     script file -> source (standard output without OUT)\n"
    "  wincomp check IN.win|SOURCE.txt        list the windows by section, warn about problems\n"
    "  wincomp render IN.win|SOURCE.txt --section N --out DIR\n"
    "                                         PNG of every window of section N over the tour's screen\n"
    "  wincomp --help | --version\n"
    "The script language: SCRIPTS.md in the documentation (/usr/share/doc/veltdemo) and wincomp(1).\n";

// A bad command line: the usage on standard error, exit code 2.
int usage() {
  std::cerr << kUsage;
  return 2;
}

// Prints its own message on failure, so callers need only return an exit code. An empty file is
// not a failure: it gives an empty string, which is distinct from nullopt.
std::optional<std::string> readFile(const std::string& path) {
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // A stream need not set errno when opening fails, so a zero falls back to "no such file"
    // rather than printing a success text.
    std::cerr << "wincomp: cannot read " << path << ": " << std::strerror(errno ? errno : ENOENT) << "\n";
    return std::nullopt;
  }
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool writeFile(const std::string& path, const std::string& bytes) {
  // stdio rather than a stream, so that the reason (errno) is the write's own.
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Saved before fclose, which may overwrite errno. The first error wins; one from closing is
  // taken only if none was recorded before it.
  int err = errno;
  // Buffered bytes may reach the disk only at this point, so a full disk can show up here after
  // fwrite has reported every byte written.
  if (f && std::fclose(f) != 0) {
    ok = false;
    if (!err) err = errno;
  }
  if (!ok) std::cerr << "wincomp: cannot write " << path << ": " << std::strerror(err ? err : EIO) << "\n";
  return ok;
}

std::string location(const std::string& path, int line, int column) {
  std::string s = path;
  if (line > 0) s += ":" + std::to_string(line);
  if (column > 0) s += ":" + std::to_string(column);
  return s;
}

// Decides by name alone, ignoring case, so "A.TXT" counts as source. Any other extension, or none,
// means script file bytes.
bool isSourceName(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  // tolower is undefined for negative values other than EOF, which a plain char can hold for
  // non-ASCII bytes; hence the cast to unsigned char.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".txt";
}

// The script file bytes of IN: a .txt source is compiled first.
std::optional<std::string> loadScript(const std::string& path) {
  auto bytes = readFile(path);
  if (!bytes || !isSourceName(path)) return bytes;
  std::string win;
  velt::script::SourceError error;
  if (!compileScriptSource(*bytes, win, error)) {
    std::cerr << location(path, error.line, error.column) << ": error: " << error.message << "\n";
    return std::nullopt;
  }
  return win;
}

// A machine with the graphics library started, as the program has it when it
// plays the script.
void startMachine() {
  platform::powerOn();
  graph::registerDriver(graph::kEga);
  graph::registerFont(graph::SmallFont);
  graph::registerFont(graph::TriplexFont);
  velt::screen::initGraphicsSettingsStack();
  graph::initGraph(graph::kEga, graph::kEgaHi, "");
}

// The output is opened only after the whole source has compiled, so a source with an error leaves
// an existing OUT.win untouched.
int compile(const std::string& source, const std::string& out) {
  auto text = readFile(source);
  if (!text) return 1;
  std::string win;
  velt::script::SourceError error;
  if (!compileScriptSource(*text, win, error)) {
    std::cerr << location(source, error.line, error.column) << ": error: " << error.message << "\n";
    return 1;
  }
  return writeFile(out, win) ? 0 : 1;
}

// The input is taken as script file bytes whatever its extension. Errors go to standard error, so
// standard output carries nothing but the source text and can be redirected.
int decompile(const std::string& in, const std::optional<std::string>& out) {
  auto bytes = readFile(in);
  if (!bytes) return 1;
  std::string text, error;
  if (!velt::script::decompileScript(*bytes, text, error)) {
    std::cerr << in << ": error: " << error << "\n";
    return 1;
  }
  if (out) return writeFile(*out, text) ? 0 : 1;
  std::cout << text;
  return 0;
}

int check(const std::string& in) {
  auto bytes = loadScript(in);
  if (!bytes) return 1;
  startMachine();
  velt::script::ScriptCheck result = velt::script::checkScript(*bytes);
  for (const auto& line : result.listing) std::cout << line << "\n";
  for (const auto& w : result.warnings)
    std::cerr << location(in, w.line, w.column) << ": warning: " << w.message << "\n";
  // Warnings count as failure in the exit code, so a build step can rely on it; the listing is
  // printed either way.
  return result.warnings.empty() ? 0 : 1;
}

// Reads page 0 and turns each pixel value into a colour through the current palette, so the result
// depends on the palette at the moment of the call. Rows follow one another: with a width of 640,
// pixel (5, 2) lands at index 2 * 640 + 5 = 1285.
std::vector<uint32_t> visiblePicture() {
  std::vector<uint32_t> rgb(static_cast<size_t>(ega::kWidth) * ega::kHeight);
  for (int y = 0; y < ega::kHeight; ++y)
    for (int x = 0; x < ega::kWidth; ++x)
      rgb[static_cast<size_t>(y) * ega::kWidth + x] = ega::rgbOf(ega::palette()[ega::pixel(0, x, y)]);
  return rgb;
}

// The edition a script belongs to, from its name: veltdemo.LANG.txt or .win.
std::string editionOf(const std::string& path) {
  // stem() drops only the last extension: "veltdemo.xx.txt" becomes "veltdemo.xx", and "xx" is
  // returned if it is a known edition language. A name without a second dot, or with an unknown
  // suffix, falls back to the original language.
  const std::string stem = fs::path(path).stem().string();
  const auto dot = stem.rfind('.');
  if (dot != std::string::npos && velt::driver::isEditionLanguage(stem.substr(dot + 1))) return stem.substr(dot + 1);
  return velt::driver::kOriginalLanguage;
}

int render(const std::string& in, int section, const std::string& dir) {
  auto bytes = loadScript(in);
  if (!bytes) return 1;
  std::error_code ec;
  fs::create_directories(dir, ec);
  // The tour with this script, run in virtual time up to the section: its
  // screen and palette are what the windows appear over.
  const auto screen = host::tourScreenAtSection(*bytes, editionOf(in), section, [] { velt::driver::runDemo(); });
  // Started after the tour run, so that the drawing below begins from this setup and not from the
  // state the run left behind.
  startMachine();
  int written = 0;
  bool failed = false;
  velt::script::ScriptCheck result =
      velt::script::checkScript(*bytes, [&](velt::script::WindowScript& ws, const velt::script::CheckedWindow& w) {
        // The check walks the script and calls back for its windows; those of other sections are
        // passed over without drawing.
        if (w.section != section) return;
        // The same drawing as the program's: into page 1, then shown on page 0.
        if (screen) {
          // Done anew for each window, so that no picture contains the windows drawn before it.
          screen->restore();
        } else {
          // The push and pop keep the active page and fill style set here from leaking into the
          // window's own drawing.
          velt::screen::pushGraphicsSettings();
          graph::setActivePage(0);
          graph::setFillStyle(graph::SolidFill, kNeutralBackground);
          graph::bar(0, 0, ega::kWidth - 1, ega::kHeight - 1);
          velt::screen::popGraphicsSettings();
        }
        ws.renderWindow();
        ws.shown = false;
        ws.showWindow();
        // Window 2 of section 3 becomes "section-3-window-2.png" in the output directory.
        std::string path =
            (fs::path(dir) / ("section-" + std::to_string(section) + "-window-" + std::to_string(w.window) + ".png"))
                .string();
        // Cleared so that a stale value from earlier calls is not reported as the reason for a
        // failed write.
        errno = 0;
        if (writePng(path, ega::kWidth, ega::kHeight, visiblePicture())) {
          std::cout << path << "\n";
          ++written;
        } else {
          std::cerr << "wincomp: cannot write " << path << ": " << std::strerror(errno ? errno : EIO) << "\n";
          failed = true;
        }
      });
  // Tested only now because the number of sections comes from the check's result. Zero and
  // negative numbers also end here, since the command line parser lets them through.
  if (section < 1 || section > result.sections) {
    std::cerr << in << ": error: no section " << section << " (the script has " << result.sections << ")\n";
    return 1;
  }
  if (!screen)
    std::cerr << in << ": warning: the tour does not reach section " << section
              << " with this script; its windows are drawn over grey\n";
  // A section without windows is a valid result and exits with 0. After a failed write the message
  // is held back, because there were windows to show.
  if (written == 0 && !failed) std::cout << "section " << section << " shows no windows\n";
  return failed ? 1 : 0;
}

}  // namespace

// Exit codes are 0 for success, 1 when a command fails and 2 for a bad command line. Argument
// counts must match exactly; whatever matches no command falls through to the usage at the end.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  const std::string& command = args[0];
  if ((command == "--help" || command == "-h") && args.size() == 1) {
    std::cout << kUsage;
    return 0;
  }
  if (command == "--version" && args.size() == 1) {
    std::cout << "wincomp " VELT_VERSION "\n";
    return 0;
  }
  if (command == "compile" && args.size() == 3) return compile(args[1], args[2]);
  if (command == "decompile" && (args.size() == 2 || args.size() == 3))
    return decompile(args[1], args.size() == 3 ? std::optional<std::string>(args[2]) : std::nullopt);
  if (command == "check" && args.size() == 2) return check(args[1]);
  if (command == "render") {
    std::optional<std::string> in, dir;
    std::optional<int> section;
    // The input and the options may come in any order, and a repeated option overrides the earlier
    // one. An option lacking its value fails the first two tests and, starting with "--", is not
    // taken as the input either, so it ends in the usage, as does a second input name.
    for (size_t i = 1; i < args.size(); ++i) {
      if (args[i] == "--section" && i + 1 < args.size()) {
        try {
          // stoi throws for text that does not start with a number and for values beyond int; both
          // lead to the usage.
          section = std::stoi(args[++i]);
        } catch (const std::exception&) {
          return usage();
        }
      } else if (args[i] == "--out" && i + 1 < args.size()) {
        dir = args[++i];
      } else if (!in && args[i].rfind("--", 0) != 0) {
        in = args[i];
      } else {
        return usage();
      }
    }
    if (!in || !dir || !section) return usage();
    return render(*in, *section, *dir);
  }
  return usage();
}
