// The run as a video with its sound, written with FFmpeg's libraries: H.264
// and AAC in .mp4 or .mkv, VP9 and Opus in .webm, and the subtitles as a track
// of their own when asked.  The picture is the screen enlarged sharply to the
// video's size; a frame comes whenever the picture changed (at most every
// 20 ms) and at least every second, each at its machine time.  The sound is the
// speaker's band-limited square wave at 48 kHz, placed by machine time too, so
// picture and sound keep in step however fast or slow the run goes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/recording_kind.h"
#include "host/subtitles.h"
#include "platform/clock.h"
#include "platform/speaker.h"

namespace host {

class VideoRecorder {
 public:
  static constexpr platform::MachineTime kFrameSpacing = 20'000;
  static constexpr platform::MachineTime kLongestFrame = 1'000'000;
  static constexpr int kSampleRate = 48'000;

  struct Settings {
    std::string file;
    RecordingKind kind = RecordingKind::Mp4;
    int width = 1440, height = 1080;
    bool subtitles = false;  // a subtitle track, fed by addCues
  };

  VideoRecorder();
  ~VideoRecorder();
  VideoRecorder(const VideoRecorder&) = delete;
  VideoRecorder& operator=(const VideoRecorder&) = delete;

  bool open(const Settings& settings, std::string& error);
  bool isOpen() const;
  // The recording runs only while the run is watched: from `resume` (with the
  // speaker's tone at that moment) to `pause`.  A seek's replay between them is
  // left out, and the video's time goes on where it stopped, however the
  // machine's time jumped.
  void resume(platform::MachineTime now, unsigned hz);
  void pause(platform::MachineTime now);
  // The video's time at machine time `machine` (held while paused).
  platform::MachineTime timeOf(platform::MachineTime machine) const;
  // Looks at the screen at `now`; encodes a frame when it changed, or when the
  // last one has been shown for a second.
  void sample(platform::MachineTime now);
  platform::MachineTime nextSample(platform::MachineTime now) const;
  void speakerChanged(const platform::speaker::Change& change);
  // Cues in video time (timeOf), in order of their start (CueCollector::takeReady).
  void addCues(const std::vector<Cue>& cues);
  // Holds the last picture until `end`, ends the sound there and closes the file.
  bool finish(platform::MachineTime end, std::string& error);
  int frames() const;
  // True once the file could not be written; failure() names the file and why.
  bool failed() const;
  std::string failure() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
