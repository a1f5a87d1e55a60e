// What both hosts do the same way while the program runs: the trace file, the
// snapshots at times and on trace lines, the viewer keys given with --keys, the
// GIF recording with its progress line, the WAV file, the subtitles and the
// narration.
#pragma once

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "host/gif_recorder.h"
#include "host/narration.h"
#include "host/options.h"
#include "host/pc_keys.h"
#include "host/snapshot.h"
#include "host/subtitles.h"
#include "host/wav_writer.h"
#include "platform/speaker.h"
#include "platform/trace.h"

namespace host {

// A viewer's key press reaching the machine: the keyboard interrupt (now, or when
// the program unmasks interrupts).  The print-screen key is traced here as a
// viewer key; key strokes are traced by the keyboard hook that takes them.
void pressViewerKey(const PcKey& key);
void pressPrintScreen();

class Observer {
 public:
  explicit Observer(const Options& options);
  ~Observer();
  Observer(const Observer&) = delete;
  Observer& operator=(const Observer&) = delete;

  // Opens the files and installs the speaker listener (which also feeds
  // `speakerTap`, the live host's audio).  False, with a message, when an output
  // file cannot be written.
  bool start(std::string& error, platform::speaker::Listener speakerTap = nullptr);
  // The sink for the trace port (null when nothing here reads the trace); the
  // host installs it, behind the time controls.
  platform::trace::Sink traceSink();
  // After the machine was powered on again: the listener back on the speaker,
  // the --keys from the first again.
  void powerCycled();
  // While a seek runs nothing is observed; only the --keys are pressed.  From
  // `now` on the run is observed again.
  void stopObserving() { observing_ = false; }
  void startObserving(platform::MachineTime now);
  // Delivers what is due at `now`; may end the program (a scheduled Esc).
  void service(platform::MachineTime now);
  platform::MachineTime nextEvent(platform::MachineTime now) const;
  // Closes the files; says what was written and which snapshots were never due.
  void finish(platform::MachineTime end);

 private:
  void onTraceLine(const std::string& line);
  void showProgress(platform::MachineTime now, bool final);
  void snap(const std::string& file, platform::MachineTime now);
  void attachListener();
  void pressKeys(platform::MachineTime now);

  const Options& options_;
  std::ofstream trace_;
  std::vector<char> traceBuffer_;
  struct Matcher {
    std::regex pattern;
    std::string file;
    bool numbered;
    int matches = 0;
  };
  std::vector<Matcher> matchers_;
  size_t nextKey_ = 0;
  size_t nextSnap_ = 0;
  GifRecorder gif_;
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
