// Subtitles: a cue for every window of the window script while it is on the
// screen (its lines of text), for every notice box and for every status text,
// taken from the program's trace lines in machine time.  Written as WebVTT
// (.vtt) or SubRip (.srt); the video recorder takes the same cues for its
// subtitle track.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace host {

struct Cue {
  platform::MachineTime start = 0, end = 0;
  std::vector<std::string> lines;  // UTF-8, none empty
};

class CueCollector {
 public:
  // One trace line, seen at `now`.
  void take(const std::string& traceLine, platform::MachineTime now);
  // Ends whatever is still on the screen at `end`.
  void finish(platform::MachineTime end);
  // The cues complete since the last call that no cue still on the screen
  // starts before, in order of their start: a stream written as the run goes
  // gets them in order.
  std::vector<Cue> takeReady();
  // Every complete cue, in order of start.
  std::vector<Cue> all() const;

 private:
  enum Kind { kWindow, kNotice, kStatus, kKinds };
  void open(Kind kind, platform::MachineTime now, std::vector<std::string> lines);
  void close(Kind kind, platform::MachineTime now);

  std::optional<Cue> open_[kKinds];
  std::vector<Cue> done_;  // in order of completion
  size_t handedOut_ = 0;   // done_ before this were sorted and handed out
};

// Cues that overlap made into a sequence that does not: while two texts are on
// the screen together one cue holds both, for subtitle tracks in which a cue
// ends where the next begins (MP4's timed text).  Takes cues in order of their
// start, as CueCollector::takeReady gives them.
class CueFlattener {
 public:
  // The flat cues that are settled once these have come.
  std::vector<Cue> add(const std::vector<Cue>& cues);
  // The rest, once no more cues come.
  std::vector<Cue> finish();

 private:
  // Flat cues from `upTo_` until `until`.
  void emitUntil(platform::MachineTime until, std::vector<Cue>& out);

  std::vector<Cue> active_;  // cues that reach beyond upTo_, in order of start
  platform::MachineTime upTo_ = 0;
};

enum class SubtitleFormat { WebVtt, SubRip };
// By the file's extension (.vtt, .srt; any case); nullopt for others.
std::optional<SubtitleFormat> subtitleFormatOf(const std::string& file);
// The whole file's text.
std::string formatSubtitles(const std::vector<Cue>& cues, SubtitleFormat format);

}  // namespace host
