// The host's own settings, like an emulator's: how the stand-in PC is shown,
// timed and recorded.  The demonstration itself reads no command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/seek_target.h"
#include "host/window_scaler.h"
#include "platform/clock.h"

namespace host {

// One key press of the viewer at a machine time.
struct ScheduledKey {
  platform::MachineTime time;
  uint8_t scanCode;
  uint8_t character;  // code page 866
  bool printScreen;   // the print-screen key rather than a keyboard stroke
  std::string name;   // as written in --keys, for messages and the trace
};

struct TimedSnap {
  platform::MachineTime time;
  std::string file;
};

struct MatchSnap {
  std::string pattern;  // RE2 regular expression (linear-time matching)
  std::string file;     // "%n" numbers every match; otherwise only the first is taken
};

struct Options {
  bool headless = false;
  // The edition: the language of the explanation windows and the screens' texts.
  std::string lang = "ru";
  // Live window.
  int scale = 0;  // 0: the largest integer scale that fits the desktop
  bool fullscreen = false;
  bool mute = false;
  Scaling scaling = Scaling::Sharp;
  double speed = 1.0;  // machine seconds per wall second (the window and the page)
  // Both hosts.
  std::optional<SeekTarget> startAt;
  bool listChapters = false;  // --chapters: list them and end
  // --watch: the window script to follow as it is edited ("" for the one of --dir).
  std::optional<std::string> watch;
  // Observation and recording (both hosts).
  std::string traceFile;
  bool traceGeometry = false;  // the trace also says where boxes and their texts lie
  std::vector<TimedSnap> snapAt;
  std::vector<MatchSnap> snapOn;
  std::vector<ScheduledKey> keys;  // sorted by time, stable
  std::string recordFile;          // .gif, or a video: .mp4, .webm, .mkv
  int recordWidth = 1440;          // the video's picture, the 640 x 350 screen at 4:3
  int recordHeight = 1080;
  std::string audioFile;      // .wav
  std::string subtitlesFile;  // .vtt or .srt
  bool narrate = false;       // the screen's texts as lines on standard output
  // The machine.
  std::optional<uint32_t> seed;
  uint32_t startSecondOfDay = 12 * 3600;
  uint32_t heapBytes = 409600;
  std::string dir = ".";
};

// Parses the command line.  Returns the options, or sets `exitCode` (0 after
// --help or --version, 2 after a usage error, with the message written) and
// returns nullopt.
std::optional<Options> parseOptions(int argc, const char* const* argv, int& exitCode);

// The pieces, for the parser and its tests.  Each returns nullopt and sets
// `error` on bad input.
std::optional<std::vector<ScheduledKey>> parseKeys(const std::string& text, std::string& error);
std::optional<uint32_t> parseClock(const std::string& text, std::string& error);
// The program's own directory under the user's cache directory, made when missing.
std::optional<std::string> cacheDirectory(std::string& error);
std::optional<platform::MachineTime> parseSeconds(const std::string& text, std::string& error);
// "WxH", both even (the video's colour planes are half the size) and within
// what the encoders take.
bool parseRecordSize(const std::string& text, int& width, int& height, std::string& error);

}  // namespace host
