/*
 * Turns the command line into an Options value, or into a message and an exit code. parseOptions
 * declares the options to CLI11, each bound to a field of Options or to a local text, and
 * app.parse fills them. Texts that need more than a type check then go through the small parsers,
 * which report a problem through `error`. parseOptions rethrows that text as a validation error
 * under the option's name, so usage errors of both kinds meet in one catch block. Timed snapshots
 * and keys are sorted by time once all of them are gathered.
 */
#include "host/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>

#include "driver/edition.h"
#include "host/host_keys.h"
#include "host/pc_keys.h"
#include "host/recording_kind.h"
#include "host/subtitles.h"

namespace host {
namespace {

// Takes ASCII digits only and does not depend on the locale.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A snapshot is a picture (.png) or the text screen (.txt); any other name is
// a mistake, not a PNG under another name.
bool snapshotNameOk(const std::string& file, std::string& error) {
  // Changes A to Z only, so the bytes of a UTF-8 name pass through untouched whatever the locale.
  auto lower = [](std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  };
  // The lowered copy serves the comparison alone: "SHOT.PNG" is accepted, and the caller keeps the
  // name as it was typed.
  const std::string name = lower(file);
  // A name of four characters or fewer is refused, so a bare ".png" does not count as a file name.
  if (name.size() > 4 && (name.ends_with(".png") || name.ends_with(".txt"))) return true;
  error = "'" + file + "': a snapshot file ends in .png (the picture) or .txt (the text screen)";
  return false;
}

// "SECONDS=FILE": seconds before the first "=".
bool splitTimedSnap(const std::string& spec, TimedSnap& out, std::string& error) {
  // The seconds hold no "=", so the first one ends them and the file name may contain more:
  // "2.5=a=b.png" gives 2.5 seconds and the file "a=b.png".
  auto eq = spec.find('=');
  if (eq == std::string::npos || eq + 1 == spec.size()) {
    error = "expected SECONDS=FILE, got '" + spec + "'";
    return false;
  }
  auto time = parseSeconds(spec.substr(0, eq), error);
  // `out` is written only after both halves have passed, so a refused spec leaves it as it was.
  if (!time || !snapshotNameOk(spec.substr(eq + 1), error)) return false;
  out = {*time, spec.substr(eq + 1)};
  return true;
}

// "REGEX=FILE": the file after the last "=", so that the pattern may hold one.
bool splitMatchSnap(const std::string& spec, MatchSnap& out, std::string& error) {
  // The price of taking the last "=" is that the file name cannot hold one: "a=b=c.png" gives the
  // pattern "a=b" and the file "c.png".
  auto eq = spec.rfind('=');
  if (eq == std::string::npos || eq == 0 || eq + 1 == spec.size()) {
    error = "expected REGEX=FILE, got '" + spec + "'";
    return false;
  }
  // Only the file name is judged here. The pattern is passed on as text, and Observer::start is
  // where a bad one is refused.
  if (!snapshotNameOk(spec.substr(eq + 1), error)) return false;
  out = {spec.substr(0, eq), spec.substr(eq + 1)};
  return true;
}

}  // namespace

// `width` and `height` are set only on success, so the caller's defaults survive a refused text.
bool parseRecordSize(const std::string& text, int& width, int& height, std::string& error) {
  unsigned w = 0, h = 0;
  char x = 0, tail = 0;
  // Exactly three conversions must succeed: "1440x1080" stops before `tail`, while "1440x1080p"
  // fills it and counts four. Five digits at most keep the numbers from overflowing. The test of
  // the first character is needed because %u would also accept leading blanks or a sign. It must
  // come after the count: an empty text fails there, before front() is called on it.
  const bool read = std::sscanf(text.c_str(), "%5u%c%5u%c", &w, &x, &h, &tail) == 3 && (x == 'x' || x == 'X') &&
                    isDigit(text.front()) && isDigit(text.back());
  // `read` comes first, since after a failed scan `w` and `h` may still be 0 or half read. Both
  // limits are included; 1441x1080 falls to the parity test.
  if (!read || w < 320 || h < 200 || w > 7680 || h > 4320 || w % 2 || h % 2) {
    error = "'" + text + "' is not a picture size WxH (even numbers, 320x200 to 7680x4320)";
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// All or nothing: one bad entry refuses the whole text. The keys come back in the order written,
// not sorted; parseOptions sorts them after joining the lists of several --keys.
std::optional<std::vector<ScheduledKey>> parseKeys(const std::string& text, std::string& error) {
  // SECONDS:KEY[,SECONDS:KEY...].  A key is a name of letters or one character,
  // so "," and ":" can be keys too: the parser reads the key before looking for
  // the comma that ends it.
  std::vector<ScheduledKey> keys;
  // Start of the current entry. In "2.5:space,4:plus" the first entry has its colon at 3 and its
  // comma at 9, so `i` moves to 10; the second ends at 16, the size, and the loop stops.
  size_t i = 0;
  while (i < text.size()) {
    size_t colon = text.find(':', i);
    if (colon == std::string::npos) {
      error = "expected SECONDS:KEY at '" + text.substr(i) + "'";
      return std::nullopt;
    }
    auto time = parseSeconds(text.substr(i, colon - i), error);
    if (!time) return std::nullopt;
    // The first colon after `i` ends the time, so a second one is the key itself: "2::" presses
    // ":".
    size_t start = colon + 1;
    if (start >= text.size()) {
      error = "a key is missing after '" + text.substr(i) + "'";
      return std::nullopt;
    }
    // A name runs to the next comma; a single character is one UTF-8 sequence.
    size_t end = text.find(',', start + 1);
    // The search began one past the key's first character, so a comma there is taken as the key:
    // "1:,,2:a" gives "," at 1 and "a" at 2. The last entry has no comma after it and runs to the
    // end of the text.
    if (end == std::string::npos) end = text.size();
    std::string name = text.substr(start, end - start);
    // Both codes start at 0 and stay so for print screen, which is told apart by its flag alone.
    ScheduledKey key{*time, 0, 0, false, name};
    if (isPrintScreenName(name)) {
      key.printScreen = true;
    } else if (auto pc = keyByName(name)) {
      key.scanCode = pc->scanCode;
      key.character = pc->character;
    } else {
      error = "unknown key '" + name + "' (names: space, esc, plus, minus, enter, prtsc, or one character)";
      return std::nullopt;
    }
    keys.push_back(key);
    // Steps over the separating comma, if there is one.
    i = end + (end < text.size() ? 1 : 0);
    // Without this test "1:a," would leave the loop as if it were complete, and the dangling comma
    // would go unnoticed.
    if (end < text.size() && i == text.size()) {
      error = "a key is missing after the last ','";
      return std::nullopt;
    }
  }
  // Reached with an empty text, for which the loop never runs.
  if (keys.empty()) {
    error = "no keys given";
    return std::nullopt;
  }
  return keys;
}

std::optional<std::string> cacheDirectory(std::string& error) {
  // The base directory specification: a relative XDG_CACHE_HOME is ignored.
  const char* cache = std::getenv("XDG_CACHE_HOME");
  // Either variable may be unset, which getenv reports as null; hence the pointer tests before
  // each character is looked at.
  const char* home = std::getenv("HOME");
  std::filesystem::path dir;
  // An empty value fails this test too, its first character being the terminator, and HOME is
  // tried next.
  if (cache && *cache == '/') {
    dir = std::filesystem::path(cache) / "veltdemo";
  } else if (home && *home) {
    dir = std::filesystem::path(home) / ".cache" / "veltdemo";
  } else {
    error = "neither XDG_CACHE_HOME nor HOME is set";
    return std::nullopt;
  }
  std::error_code ec;
  // The result is not looked at, because create_directories also returns false when the directory
  // is already there. The check that follows decides: it accepts an existing directory and refuses
  // a plain file of that name. The `ec` overloads report failure without throwing.
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir, ec)) {
    error = "cannot make the directory " + dir.string();
    return std::nullopt;
  }
  return dir.string();
}

std::optional<Options> parseOptions(int argc, const char* const* argv, int& exitCode) {
  // CLI11 keeps references to these fields and to the locals below, so they must all outlive
  // app.parse. A field whose option is not given keeps its default from Options.
  Options o;
  CLI::App app{
      "veltdemo: the self-running demonstration of a graphical programming environment,\n"
      "on a stand-in EGA PC.  Viewer's keys: Space cuts a pause short, + and - halve and\n"
      "double every pause, S switches the tones off and on, Esc ends the demonstration.\n"
      "With a display it plays in a window with sound; with --headless, or without a\n"
      "display, it runs in virtual time, as fast as the machine allows, and can trace,\n"
      "snap, record and be given keys."};
  app.set_version_flag("--version", "veltdemo 1.3");
  app.footer("Host keys in the window (they never reach the stand-in PC):\n" + hostKeysHelp());

  // Joined with ", " once, for both the help text and the message about an unknown language.
  std::string languages;
  for (const auto& l : velt::driver::editionLanguages()) languages += (languages.empty() ? "" : ", ") + l;
  app.add_option("--lang", o.lang,
                 "Language of the demonstration: " + languages + " (default " + velt::driver::kOriginalLanguage + ")")
      ->type_name("LANG");

  auto* window = "Window";
  app.add_flag("--headless", o.headless, "Run in virtual time without a window or audio device");
  app.add_option("--scale", o.scale, "Window scale N (640 x 480 per unit); default: the largest that fits")
      ->check(CLI::Range(1, 16).description(""))
      ->type_name("N")
      ->group(window);
  app.add_flag("--fullscreen", o.fullscreen, "Start in full screen (Alt+Enter or F11 toggles it)")->group(window);
  app.add_flag("--mute", o.mute, "Play without sound")->group(window);
  // Held as text during parsing; IsMember lets only the three names through, which the later
  // conversion to Scaling relies on.
  std::string scalingName = "sharp";
  app.add_option("--scaling", scalingName,
                 "How the picture fills the window: sharp (default: a whole-number enlargement, then a linear "
                 "stretch down; a blend only at the edges of pixels), pixel (whole factors only), smooth (a "
                 "linear stretch)")
      ->check(CLI::IsMember(std::vector<std::string>{"sharp", "pixel", "smooth"}).description(""))
      ->type_name("sharp|pixel|smooth")
      ->group(window);
  app.add_option("--speed", o.speed, "Run the whole machine X times as fast (0.25 to 16; ] and [ change it)")
      ->check(CLI::Range(0.25, 16.0).description(""))
      ->type_name("X")
      ->group(window);

  auto* time = "Chapters and seeking";
  std::string startAt;
  app.add_option("--start-at", startAt,
                 "Start the run at a machine time, a section of the window script or a scene of the tour "
                 "(see --chapters); the run up to there passes unseen in virtual time")
      ->type_name("SECONDS|section:N|scene:NAME")
      ->group(time);
  // A list of none or one, because --watch may stand without a value; whether it was given at all
  // is asked of `watchOption`.
  std::vector<std::string> watchedScript;
  auto* watchOption =
      app.add_option("--watch", watchedScript,
                     "Follow the window script as it is edited: FILE (a .txt source or a .win script), or without "
                     "FILE the --dir's script (veltdemo.txt when there is one); each change is compiled and the "
                     "tour goes back to the start of the section on show")
          ->expected(0, 1)
          ->type_name("[FILE]")
          ->group(time);
  app.add_flag("--chapters", o.listChapters, "List the tour's chapters (scenes and sections) with their machine times")
      ->group(time);

  auto* watch = "Observing and recording";
  app.add_option("--trace", o.traceFile, "Write one JSON object per line for what the program does")
      ->type_name("FILE")
      ->group(watch);
  app.add_flag("--trace-geometry", o.traceGeometry,
               "Add to the trace where each menu, popup and notice box and each of its texts lie (\"box\" lines)")
      ->group(watch);
  // Lists, so that each option can be given several times; the specs are split after parsing,
  // where an error can name its option.
  std::vector<std::string> snapAt, snapOn;
  app.add_option("--snap-at", snapAt,
                 "Write the screen at a machine time: .png (the visible picture) or .txt (the text screen)")
      ->type_name("SECONDS=FILE")
      ->group(watch);
  app.add_option(
         "--snap-on", snapOn,
         "Write the screen right after the first trace line that matches REGEX (RE2 syntax; %n in FILE: every match, "
         "numbered)")
      ->type_name("REGEX=FILE")
      ->group(watch);
  std::vector<std::string> keys;
  app.add_option("--keys", keys,
                 "Viewer key presses at machine times, e.g. '2.5:space,4:plus'; keys: space, esc, plus, minus, "
                 "enter, prtsc, or one character")
      ->type_name("SECONDS:KEY,...")
      ->group(watch);
  app.add_option("--record", o.recordFile,
                 "Record the whole run: .gif (animated GIF), or a video with its sound: .mp4 (H.264, AAC), "
                 ".webm (VP9, Opus), .mkv (H.264, AAC)")
      ->type_name("FILE")
      ->group(watch);
  std::string recordSize;
  app.add_option("--record-size", recordSize, "Picture size of a recorded video (default 1440x1080)")
      ->type_name("WxH")
      ->group(watch);
  app.add_option("--audio", o.audioFile, "Write the speaker's sound as a WAV file")
      ->type_name("FILE.wav")
      ->group(watch);
  app.add_option("--subtitles", o.subtitlesFile,
                 "Write the windows', notices' and status texts as subtitles: .vtt (WebVTT) or .srt; "
                 "also a subtitle track of a recorded video")
      ->type_name("FILE")
      ->group(watch);
  app.add_flag("--narrate", o.narrate,
               "Write every text that appears on the screen (windows, notices, status, menus, dialogs) "
               "as lines on standard output")
      ->group(watch);

  auto* machine = "Machine";
  app.add_option("--seed", o.seed, "Seed of the random generator (default: from the clock, as the program seeds it)")
      ->type_name("N")
      ->group(machine);
  std::string clock;
  app.add_option("--clock", clock, "Time of day the machine starts at (default 12:00:00)")
      ->type_name("HH:MM:SS")
      ->group(machine);
  app.add_option("--heap", o.heapBytes, "Size of the DOS heap in bytes (default 409600)")
      ->type_name("BYTES")
      ->check(CLI::Range(uint32_t{4096}, uint32_t{16u << 20}).description(""))
      ->group(machine);
  // The handle is kept to ask later whether --dir was given, which the value "." cannot tell. The
  // directory must already exist, whereas --cache-dir makes its own.
  auto* dirOption = app.add_option("--dir", o.dir,
                                   "DOS current directory: where the window script is looked for first and "
                                   "where the program writes (default: the working directory)")
                        ->type_name("DIR")
                        ->check(CLI::ExistingDirectory.description(""))
                        ->group(machine);
  bool inCache = false;
  app.add_flag("--cache-dir", inCache,
               "DOS current directory in the user's cache directory: $XDG_CACHE_HOME/veltdemo "
               "(~/.cache/veltdemo), made when missing; the desktop entry starts the program so")
      ->group(machine);

  // ValidationError derives from ParseError, so the checks made after app.parse end in the same
  // handler as CLI11's own.
  try {
    app.parse(argc, argv);
    std::string error;
    if (!velt::driver::isEditionLanguage(o.lang)) {
      throw CLI::ValidationError("--lang", "there is no " + o.lang + " edition (languages: " + languages + ")");
    }
    for (const auto& spec : snapAt) {
      TimedSnap snap;
      if (!splitTimedSnap(spec, snap, error)) throw CLI::ValidationError("--snap-at", error);
      o.snapAt.push_back(snap);
    }
    // In time order the next snapshot due is always the first of those left. Stable, so equal
    // times keep the order of the command line: 5=a.png, 2=b.png, 5=c.png become b, a, c.
    std::stable_sort(o.snapAt.begin(), o.snapAt.end(),
                     [](const TimedSnap& a, const TimedSnap& b) { return a.time < b.time; });
    for (const auto& spec : snapOn) {
      MatchSnap snap;
      if (!splitMatchSnap(spec, snap, error)) throw CLI::ValidationError("--snap-on", error);
      o.snapOn.push_back(snap);
    }
    for (const auto& spec : keys) {
      auto parsed = parseKeys(spec, error);
      if (!parsed) throw CLI::ValidationError("--keys", error);
      o.keys.insert(o.keys.end(), parsed->begin(), parsed->end());
    }
    // Several --keys act as one schedule: "4:plus" and "2.5:space" come out with space first.
    // Stability matters here, as "1:a,1:b" must press a before b.
    std::stable_sort(o.keys.begin(), o.keys.end(),
                     [](const ScheduledKey& a, const ScheduledKey& b) { return a.time < b.time; });
    if (!recordSize.empty() && !parseRecordSize(recordSize, o.recordWidth, o.recordHeight, error)) {
      throw CLI::ValidationError("--record-size", error);
    }
    // The kind is only tested, not stored; a wrong ending is thus reported before any run begins.
    if (!o.recordFile.empty() && !recordingKindOf(o.recordFile)) {
      throw CLI::ValidationError("--record", "'" + o.recordFile + "': the name ends in .gif, .mp4, .webm or .mkv");
    }
    if (!o.subtitlesFile.empty() && !subtitleFormatOf(o.subtitlesFile)) {
      throw CLI::ValidationError("--subtitles", "'" + o.subtitlesFile + "': the name ends in .vtt or .srt");
    }
    o.scaling = scalingName == "pixel" ? Scaling::Pixel : scalingName == "smooth" ? Scaling::Smooth : Scaling::Sharp;
    if (inCache && dirOption->count() > 0)
      throw CLI::ValidationError("--cache-dir", "is a DOS current directory of its own: give it or --dir");
    // This makes the directory on disk, so it waits until the checks above have passed.
    if (inCache) {
      auto dir = cacheDirectory(error);
      if (!dir) throw CLI::ValidationError("--cache-dir", error);
      o.dir = *dir;
    }
    // Three cases: not given leaves `watch` empty, given alone stores "", and given with FILE
    // stores the name.
    if (watchOption->count() > 0) o.watch = watchedScript.empty() ? std::string() : watchedScript.front();
    if (!startAt.empty()) {
      o.startAt = parseSeekTarget(startAt, error);
      if (!o.startAt) throw CLI::ValidationError("--start-at", error);
    }
    if (!clock.empty()) {
      auto second = parseClock(clock, error);
      if (!second) throw CLI::ValidationError("--clock", error);
      o.startSecondOfDay = *second;
    }
  } catch (const CLI::ParseError& e) {
    // --help and --version end with 0; every usage error with 2, as command-line
    // tools do.
    exitCode = app.exit(e) == 0 ? 0 : 2;
    // `o` may be half filled by now and is dropped; the caller gets only the exit code.
    return std::nullopt;
  }
  return o;
}

}  // namespace host
