// What both hosts do the same way while the program runs: the trace file, the
// snapshots at times and on trace lines, the viewer keys given with --keys, the
// recording (a GIF or a video) with its progress line, the WAV file, the
// subtitles and the narration.
#pragma once

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/gif_recorder.h"
#include "host/narration.h"
#include "host/options.h"
#include "host/pc_keys.h"
#include "host/snapshot.h"
#include "host/subtitles.h"
#include "host/trace_pattern.h"
#include "host/video_recorder.h"
#include "host/wav_writer.h"
#include "platform/speaker.h"
#include "platform/trace.h"

namespace host {

class Observer {
 public:
  explicit Observer(const Options& options);
  ~Observer();
  Observer(const Observer&) = delete;
  Observer& operator=(const Observer&) = delete;

  // Checks every output file and the --snap-on patterns, opens the files and
  // installs the speaker listener (which also feeds `speakerTap`, the live
  // host's audio).  False, with a message, when an output file cannot be written
  // or a pattern is refused.  `traceLineByLine` writes each trace line through
  // at once (the window: `tail -f` follows the run, and a crash keeps what came
  // before); otherwise the trace is buffered.
  bool start(std::string& error, platform::speaker::Listener speakerTap = nullptr, bool traceLineByLine = false);
  // The sink for the trace port (null when nothing here reads the trace); the
  // host installs it, behind the time controls.
  platform::trace::Sink traceSink();
  // After the machine was powered on again: the listener back on the speaker,
  // the --keys from the first again.
  void powerCycled();
  // While a seek runs nothing is observed; only the --keys are pressed.  From
  // `now` on the run is observed again.
  void stopObserving();
  void startObserving(platform::MachineTime now);
  // Delivers what is due at `now`; may end the program (a scheduled Esc, or an
  // output that failed: exit code 1).
  void service(platform::MachineTime now);
  platform::MachineTime nextEvent(platform::MachineTime now) const;
  // Closes the files; says what was written and which snapshots were never due.
  void finish(platform::MachineTime end);
  // True once an output could not be written (the message is out already).
  bool failed() const { return !failure_.empty(); }

 private:
  void onTraceLine(const std::string& line);
  void showProgress(platform::MachineTime now, bool final);
  void snap(const std::string& file, platform::MachineTime now);
  void attachListener();
  void pressKeys(platform::MachineTime now);
  // The first failure is reported at once and ends the run at the next service.
  void fail(const std::string& message);
  void checkRecorders();

  const Options& options_;
  std::FILE* trace_ = nullptr;
  std::vector<char> traceBuffer_;
  bool traceLineByLine_ = false;
  std::string failure_;
  bool failureActedOn_ = false;
  struct Matcher {
    std::shared_ptr<TracePattern> pattern;
    std::string file;
    bool numbered;
    int matches = 0;
  };
  std::vector<Matcher> matchers_;
  size_t nextKey_ = 0;
  size_t nextSnap_ = 0;
  bool recording() const { return gif_.isOpen() || video_.isOpen(); }

  GifRecorder gif_;
  VideoRecorder video_;
  WavWriter wav_;
  std::ofstream subtitles_;
  std::optional<CueCollector> cues_;
  std::optional<Narrator> narrator_;
  std::string progressLabel_;
  std::chrono::steady_clock::time_point lastProgress_{};
  bool needsSink_ = false;
  platform::speaker::Listener speakerTap_;
  bool observing_ = true;
  bool observedYet_ = false;  // observing has begun at least once
};

}  // namespace host
