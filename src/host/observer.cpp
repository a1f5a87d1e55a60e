/*
 * Turns what the running program does into the outputs asked for (trace, snapshots, recordings,
 * sound, subtitles, narration) and presses the scheduled keys. start checks and opens the outputs
 * before the run. From then on trace lines come in through the sink and speaker changes through
 * the listener, while service does the timed work whose next moment nextEvent gives. Timed
 * snapshots, samples and sound wait while observing is stopped; keys and trace lines do not.
 * finish completes the outputs and reports them, and a failure on the way makes service halt the
 * program.
 */
#include "host/observer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "host/output_check.h"
#include "host/recording_kind.h"
#include "host/stop_signals.h"
#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/trace.h"

namespace host {
namespace {

// The largest time there is, so that std::min gives way to whatever event is really due.
constexpr platform::MachineTime kNever = std::numeric_limits<platform::MachineTime>::max();

void warn(const std::string& text) { platform::dos::writeError("veltdemo: " + text + "\n"); }

}  // namespace

Observer::Observer(const Options& options) : options_(options) {}

// The sink and the listener call into this object, so they are taken away before it goes. The
// trace file is still open here only if finish did not get to close it.
Observer::~Observer() {
  platform::trace::setSink(nullptr);
  platform::trace::setGeometry(false);
  platform::speaker::setListener(nullptr);
  if (trace_) std::fclose(trace_);
}

bool Observer::start(std::string& error, platform::speaker::Listener speakerTap, bool traceLineByLine) {
  // Every output is checked before any is opened, and before the run: a failure
  // is one line and exit code 2, and leaves no file made.
  auto check = [&](const char* option, const std::string& file) {
    // An option that was not given has an empty name and passes.
    if (file.empty() || checkOutputFile(file, error)) return true;
    error = std::string(option) + " " + error;
    return false;
  };
  if (!check("--trace", options_.traceFile) || !check("--record", options_.recordFile) ||
      !check("--audio", options_.audioFile) || !check("--subtitles", options_.subtitlesFile)) {
    return false;
  }
  for (const auto& s : options_.snapAt) {
    if (!check("--snap-at", s.file)) return false;
  }
  for (const auto& m : options_.snapOn) {
    // The number in a numbered name is known only at the match, so the first name, with 1, is
    // checked for the whole series.
    if (!check("--snap-on", isNumberedName(m.file) ? numberedName(m.file, 1) : m.file)) return false;
    std::shared_ptr<TracePattern> pattern = TracePattern::compile(m.pattern, error);
    if (!pattern) return false;
    matchers_.push_back({std::move(pattern), m.file, isNumberedName(m.file)});
  }
  if (!options_.traceFile.empty()) {
    trace_ = std::fopen(options_.traceFile.c_str(), "wb");
    if (!trace_) {
      error = "--trace " + options_.traceFile + ": " + std::strerror(errno);
      return false;
    }
    traceLineByLine_ = traceLineByLine;
    // 64 KiB (1 << 16 bytes). The stream uses this memory until it is closed, so the buffer must
    // not be resized or freed before then.
    traceBuffer_.resize(1 << 16);
    std::setvbuf(trace_, traceBuffer_.data(), _IOFBF, traceBuffer_.size());
  }
  if (!options_.recordFile.empty()) {
    const auto kind = recordingKindOf(options_.recordFile);
    if (kind == RecordingKind::Gif) {
      if (!gif_.open(options_.recordFile, error)) return false;
    } else {
      VideoRecorder::Settings video;
      video.file = options_.recordFile;
      // A name whose kind is not recognised is recorded as Mp4.
      video.kind = kind.value_or(RecordingKind::Mp4);
      video.width = options_.recordWidth;
      video.height = options_.recordHeight;
      video.subtitles = !options_.subtitlesFile.empty();
      if (!video_.open(video, error)) return false;
    }
  }
  if (!options_.audioFile.empty() && !wav_.open(options_.audioFile, error)) return false;
  if (!options_.subtitlesFile.empty()) {
    // Opened now so that a file that cannot be written stops the run before it starts.
    subtitles_.open(options_.subtitlesFile, std::ios::binary | std::ios::trunc);
    if (!subtitles_) {
      error = options_.subtitlesFile + ": cannot be written";
      return false;
    }
    cues_.emplace();
  }
  if (options_.narrate) narrator_.emplace(options_.lang);

  // Worked out after everything is open; an output added here that reads trace lines must be added
  // to this test too, or it gets none.
  needsSink_ = trace_ || !matchers_.empty() || recording() || cues_ || narrator_;
  platform::trace::setGeometry(options_.traceGeometry);
  speakerTap_ = std::move(speakerTap);
  attachListener();
  return true;
}

void Observer::attachListener() {
  if (!wav_.isOpen() && !video_.isOpen() && !speakerTap_) return;
  platform::speaker::setListener([this](const platform::speaker::Change& change) {
    // One listener serves the files and the live sound alike, so changes made while observing is
    // stopped reach none of them.
    if (!observing_) return;
    if (wav_.isOpen()) wav_.change(change);
    if (video_.isOpen()) video_.speakerChanged(change);
    if (speakerTap_) speakerTap_(change);
  });
}

platform::trace::Sink Observer::traceSink() {
  // Null when nothing reads the lines.
  if (!needsSink_) return nullptr;
  return [this](const std::string& line) { onTraceLine(line); };
}

void Observer::powerCycled() {
  attachListener();
  // The program starts over, so its scheduled keys are pressed again from the first. nextSnap_
  // stays, so a timed snapshot already taken is not taken twice.
  nextKey_ = 0;
}

void Observer::stopObserving() {
  observing_ = false;
  video_.pause(platform::clock::peek());
}

void Observer::startObserving(platform::MachineTime now) {
  observing_ = true;
  // Changes were dropped while observing was stopped, so the video is told the tone that sounds
  // now.
  video_.resume(now, platform::speaker::frequency());
  if (!observedYet_) {
    // The first moment observed: the recordings start here, and snapshots asked
    // for earlier can no longer be taken.
    observedYet_ = true;
    wav_.startAt(now, platform::speaker::frequency());
    // Strictly earlier: with a start at 5,000,000 a snapshot for 3,000,000 is given up and
    // reported as 3.000 s, while one for 5,000,000 is left for the next service.
    while (nextSnap_ < options_.snapAt.size() && options_.snapAt[nextSnap_].time < now) {
      char when[64];
      std::snprintf(when, sizeof when, "%.3f", static_cast<double>(options_.snapAt[nextSnap_].time) / 1e6);
      warn("no snapshot " + options_.snapAt[nextSnap_].file + ": the run started after " + when + " s");
      ++nextSnap_;
    }
  }
  if (speakerTap_) speakerTap_({now, platform::speaker::frequency()});
  if (gif_.isOpen()) gif_.sample(now);
}

void Observer::fail(const std::string& message) {
  // Only the first failure is kept and told; those after it are often its consequences.
  if (!failure_.empty()) return;
  failure_ = message;
  if (recording()) platform::dos::writeError("\n");  // below the progress line
  warn(message);
}

// The recorders keep their failures to themselves until asked, so each service asks them.
void Observer::checkRecorders() {
  if (gif_.failed()) fail(gif_.failure());
  if (video_.failed()) fail(video_.failure());
  if (wav_.failed()) fail(wav_.failure());
}

void Observer::onTraceLine(const std::string& line) {
  if (trace_) {
    const bool ok = std::fwrite(line.data(), 1, line.size(), trace_) == line.size() &&
                    std::fputc('\n', trace_) != EOF && (!traceLineByLine_ || std::fflush(trace_) == 0);
    if (!ok) fail(options_.traceFile + ": " + std::strerror(errno));
  }
  for (auto& m : matchers_) {
    // A plain file name takes the first match only, since a second would overwrite it; a numbered
    // one takes every match.
    if ((m.numbered || m.matches == 0) && m.pattern->foundIn(line)) {
      // Counted before the name is made, so the first file gets number 1. finish also reads the
      // count to tell which patterns never matched.
      ++m.matches;
      snap(m.numbered ? numberedName(m.file, m.matches) : m.file, platform::clock::peek());
    }
  }
  if (cues_) {
    // With a video the cues keep the video's time, which a seek does not move.
    const platform::MachineTime now = platform::clock::peek();
    cues_->take(line, video_.isOpen() ? video_.timeOf(now) : now);
    if (video_.isOpen()) video_.addCues(cues_->takeReady());
  }
  if (narrator_) {
    // Cleared so that an old error is not reported as this one; if the failed write sets none, EIO
    // stands in below.
    errno = 0;
    bool ok = true;
    for (const auto& said : narrator_->narrate(line)) {
      // ok comes last in the chain, so the lines after a failed one are still tried and the
      // failure is still remembered.
      ok = std::fwrite(said.data(), 1, said.size(), stdout) == said.size() && std::fputc('\n', stdout) != EOF && ok;
    }
    // As it appears, for whoever reads or listens along.
    ok = std::fflush(stdout) == 0 && ok;
    if (!ok) fail(std::string("standard output (--narrate): ") + std::strerror(errno ? errno : EIO));
  }
  // The progress line names the section or scene the run is in.
  if (recording() &&
      (line.find("\"ev\":\"scene\"") != std::string::npos || line.find("\"ev\":\"section\"") != std::string::npos)) {
    // Parsed only after the text search above has found a likely line, which spares the other
    // lines the cost. The search may also hit inside a text, so the event is checked again on the
    // parsed object.
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object()) {
      std::string ev = j.value("ev", "");
      if (ev == "scene" && j.contains("name") && j["name"].is_string()) {
        progressLabel_ = "scene " + j["name"].get<std::string>();
      } else if (ev == "section") {
        for (const char* key : {"n", "number", "section"}) {
          // There is no break, so the last of these keys that holds a number wins: "n" of 3 alone
          // gives "section 3".
          if (j.contains(key) && j[key].is_number()) progressLabel_ = "section " + j[key].dump();
        }
      }
    }
  }
}

void Observer::snap(const std::string& file, platform::MachineTime now) {
  std::string error;
  if (!writeSnapshot(file, now, error)) fail(error);
}

void Observer::showProgress(platform::MachineTime now, bool final) {
  auto wall = std::chrono::steady_clock::now();
  // At most four updates a second of wall time, however fast machine time runs; the final one is
  // not held back.
  if (!final && wall - lastProgress_ < std::chrono::milliseconds(250)) return;
  lastProgress_ = wall;
  char text[160];
  // The carriage return writes over the line before. The label is padded and cut to 40 bytes, so a
  // short name wipes out a longer one.
  std::snprintf(text, sizeof text, "\rrecording: %8.1f s  %-40.40s", static_cast<double>(now) / 1e6,
                progressLabel_.c_str());
  platform::dos::writeError(text);
  if (final) platform::dos::writeError("\n");
}

void Observer::service(platform::MachineTime now) {
  if (stopRequested()) {
    // Cleared first, so that a later service does not take the same request for a new one.
    clearStopRequest();
    platform::dos::halt(0, platform::dos::EndHow::Close);
  }
  checkRecorders();
  if (failed() && !failureActedOn_) {
    // An output the user asked for is lost: the rest of the run would be for
    // nothing.  It ends in order, its scratch files removed.
    failureActedOn_ = true;
    platform::dos::halt(1, platform::dos::EndHow::Error);
  }
  // While observing is stopped only the keys go on, as the program needs them to get to the same
  // place.
  if (!observing_) return pressKeys(now);
  // Everything overdue is taken in this one call, and before the keys, so a snapshot shows the
  // screen as it was before a key due at the same moment.
  while (nextSnap_ < options_.snapAt.size() && options_.snapAt[nextSnap_].time <= now) {
    snap(options_.snapAt[nextSnap_++].file, now);
  }
  if (recording()) {
    gif_.sample(now);
    video_.sample(now);
    showProgress(now, false);
  }
  pressKeys(now);
}

void Observer::pressKeys(platform::MachineTime now) {
  // Strokes raised here reach vector 9 right after this service, in order.
  while (nextKey_ < options_.keys.size() && options_.keys[nextKey_].time <= now) {
    const ScheduledKey& key = options_.keys[nextKey_++];
    if (key.printScreen) {
      pressPrintScreen();
    } else {
      pressViewerKey({key.scanCode, key.character});
    }
  }
}

platform::MachineTime Observer::nextEvent(platform::MachineTime now) const {
  platform::MachineTime next = kNever;
  // Only keys count here, just as service does nothing but press them in this state.
  if (!observing_) return nextKey_ < options_.keys.size() ? std::max(options_.keys[nextKey_].time, now) : next;
  if (nextSnap_ < options_.snapAt.size()) next = std::min(next, options_.snapAt[nextSnap_].time);
  if (nextKey_ < options_.keys.size()) next = std::min(next, options_.keys[nextKey_].time);
  if (gif_.isOpen()) next = std::min(next, gif_.nextSample(now));
  if (video_.isOpen()) next = std::min(next, video_.nextSample(now));
  // An overdue event is due now and not in the past: a key for 2,000,000 asked about at 2,500,000
  // gives 2,500,000.
  return std::max(next, now);
}

void Observer::finish(platform::MachineTime end) {
  std::string error;
  // Ends the cues before the video is finished, so that the last of them can still be handed to
  // it.
  if (cues_) cues_->finish(video_.isOpen() ? video_.timeOf(end) : end);
  if (video_.isOpen()) {
    showProgress(end, true);
    if (cues_) video_.addCues(cues_->takeReady());
    // The length in the video's own time, which can be shorter than the machine time when parts
    // were not observed.
    const platform::MachineTime seconds = video_.timeOf(end);
    if (video_.finish(end, error)) {
      char length[32];
      std::snprintf(length, sizeof length, "%.1f s", static_cast<double>(seconds) / 1e6);
      warn("recording written to " + options_.recordFile + " (" + length + ", " + std::to_string(options_.recordWidth) +
           "x" + std::to_string(options_.recordHeight) + ")");
    } else {
      fail(error);
    }
  }
  if (gif_.isOpen()) {
    showProgress(end, true);
    if (gif_.finish(end, error)) {
      const int n = gif_.frames();
      warn("recording written to " + options_.recordFile + " (" + std::to_string(n) +
           (n == 1 ? " frame)" : " frames)"));
    } else {
      fail(error);
    }
  }
  if (wav_.isOpen()) {
    if (wav_.finish(end, error)) {
      warn("sound written to " + options_.audioFile);
    } else {
      fail(error);
    }
  }
  if (cues_) {
    const std::vector<Cue> cues = cues_->all();
    subtitles_ << formatSubtitles(cues, *subtitleFormatOf(options_.subtitlesFile));
    subtitles_.close();
    // Tested after close, because text still in the buffer may fail only when it is written out
    // there.
    if (subtitles_) {
      warn("subtitles written to " + options_.subtitlesFile + " (" + std::to_string(cues.size()) +
           (cues.size() == 1 ? " cue)" : " cues)"));
    } else {
      fail(options_.subtitlesFile + ": cannot be written");
    }
  }
  // nextSnap_ stands at the first snapshot neither taken nor already reported, so each is named
  // once.
  for (size_t i = nextSnap_; i < options_.snapAt.size(); ++i) {
    char when[64];
    std::snprintf(when, sizeof when, "%.3f", static_cast<double>(options_.snapAt[i].time) / 1e6);
    warn("no snapshot " + options_.snapAt[i].file + ": the program ended before " + when + " s");
  }
  for (const auto& m : matchers_) {
    if (m.matches == 0) warn("no snapshot " + m.file + ": no trace line matched");
  }
  for (size_t i = nextKey_; i < options_.keys.size(); ++i) {
    char when[64];
    std::snprintf(when, sizeof when, "%.3f", static_cast<double>(options_.keys[i].time) / 1e6);
    warn("key " + options_.keys[i].name + " at " + when + " s not pressed: the program had ended");
  }
  // No more lines or changes may come in once the outputs are finished.
  platform::trace::setSink(nullptr);
  platform::speaker::setListener(nullptr);
  if (trace_) {
    errno = 0;
    const bool ok = std::fflush(trace_) == 0;
    // Kept now, since fclose may change errno; the flush's error is the one reported if there was
    // one.
    const int err = errno;
    const bool closed = std::fclose(trace_) == 0;
    // Null keeps the destructor from closing the file a second time.
    trace_ = nullptr;
    if (!ok || !closed) fail(options_.traceFile + ": " + std::strerror(err ? err : errno));
  }
}

}  // namespace host
