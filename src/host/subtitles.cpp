#include "host/subtitles.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "host/recording_kind.h"
#include "host/trace_text.h"

namespace host {
namespace {

bool byStart(const Cue& a, const Cue& b) { return a.start < b.start; }

// "00:01:02.345" (WebVTT) or "00:01:02,345" (SubRip), from microseconds.
std::string timestamp(platform::MachineTime t, char separator) {
  const uint64_t ms = (t + 500) / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu%c%03llu", static_cast<unsigned long long>(ms / 3'600'000),
                static_cast<unsigned long long>(ms / 60'000 % 60), static_cast<unsigned long long>(ms / 1000 % 60),
                separator, static_cast<unsigned long long>(ms % 1000));
  return text;
}

// WebVTT cue text is markup: the three characters that start it are escaped.
std::string escapeVtt(const std::string& line) {
  std::string out;
  for (char c : line) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

void CueCollector::open(Kind kind, platform::MachineTime now, std::vector<std::string> lines) {
  close(kind, now);
  if (lines.empty()) return;
  open_[kind] = Cue{now, now, std::move(lines)};
}

void CueCollector::close(Kind kind, platform::MachineTime now) {
  if (!open_[kind]) return;
  Cue cue = std::move(*open_[kind]);
  open_[kind].reset();
  cue.end = now;
  // A text replaced in the same instant was never seen.
  if (cue.end > cue.start) done_.push_back(std::move(cue));
}

void CueCollector::take(const std::string& traceLine, platform::MachineTime now) {
  namespace tt = trace_text;
  // Only three kinds of line make cues; the others are not parsed at all.
  const bool window = traceLine.find("\"ev\":\"window\"") != std::string::npos;
  const bool notice = !window && traceLine.find("\"ev\":\"notice\"") != std::string::npos;
  const bool status = !window && !notice && traceLine.find("\"ev\":\"status\"") != std::string::npos;
  if (!window && !notice && !status) return;
  const auto event = nlohmann::json::parse(traceLine, nullptr, false);
  if (!event.is_object()) return;
  if (window) {
    // One window of the script at a time: one left on the screen becomes part
    // of the picture when the next appears.
    if (tt::windowAppears(event)) open(kWindow, now, tt::windowLines(event));
    if (tt::windowGoes(event)) close(kWindow, now);
  } else if (notice) {
    if (tt::stringField(event, "op") == "show") {
      std::string text = tt::tidy(tt::stringField(event, "text"));
      open(kNotice, now, text.empty() ? std::vector<std::string>{} : std::vector<std::string>{text});
    } else {
      close(kNotice, now);
    }
  } else {
    // A status text stays until the next one replaces or clears it.
    open(kStatus, now, tt::statusLines(event));
  }
}

void CueCollector::finish(platform::MachineTime end) {
  for (int kind = 0; kind < kKinds; ++kind) close(static_cast<Kind>(kind), end);
}

std::vector<Cue> CueCollector::takeReady() {
  platform::MachineTime firstOpen = UINT64_MAX;
  for (const auto& cue : open_) {
    if (cue) firstOpen = std::min(firstOpen, cue->start);
  }
  std::vector<Cue> pending(done_.begin() + static_cast<std::ptrdiff_t>(handedOut_), done_.end());
  std::stable_sort(pending.begin(), pending.end(), byStart);
  std::vector<Cue> ready;
  size_t n = 0;
  while (n < pending.size() && pending[n].start <= firstOpen) ready.push_back(pending[n++]);
  // done_ keeps the handed-out ones first, in the order they were handed out.
  std::copy(pending.begin(), pending.end(), done_.begin() + static_cast<std::ptrdiff_t>(handedOut_));
  handedOut_ += n;
  return ready;
}

std::vector<Cue> CueCollector::all() const {
  std::vector<Cue> cues = done_;
  std::stable_sort(cues.begin(), cues.end(), byStart);
  return cues;
}

void CueFlattener::emitUntil(platform::MachineTime until, std::vector<Cue>& out) {
  while (upTo_ < until && !active_.empty()) {
    // The next boundary: a cue beginning, or one ending.
    platform::MachineTime next = until;
    std::vector<std::string> lines;
    for (const auto& cue : active_) {
      if (cue.start > upTo_) {
        next = std::min(next, cue.start);
        continue;
      }
      next = std::min(next, cue.end);
      lines.insert(lines.end(), cue.lines.begin(), cue.lines.end());
    }
    if (!lines.empty()) {
      // The same texts going on across a boundary stay one cue.
      if (!out.empty() && out.back().end == upTo_ && out.back().lines == lines) {
        out.back().end = next;
      } else {
        out.push_back({upTo_, next, std::move(lines)});
      }
    }
    upTo_ = next;
    std::erase_if(active_, [&](const Cue& cue) { return cue.end <= upTo_; });
  }
  upTo_ = std::max(upTo_, until);
}

std::vector<Cue> CueFlattener::add(const std::vector<Cue>& cues) {
  std::vector<Cue> out;
  for (const auto& cue : cues) {
    // No cue to come starts before this one: everything before it is settled.
    emitUntil(cue.start, out);
    active_.push_back(cue);
  }
  return out;
}

std::vector<Cue> CueFlattener::finish() {
  std::vector<Cue> out;
  emitUntil(UINT64_MAX, out);
  return out;
}

std::optional<SubtitleFormat> subtitleFormatOf(const std::string& file) {
  const std::string ext = lowerCaseExtension(file);
  if (ext == "vtt") return SubtitleFormat::WebVtt;
  if (ext == "srt") return SubtitleFormat::SubRip;
  return std::nullopt;
}

std::string formatSubtitles(const std::vector<Cue>& cues, SubtitleFormat format) {
  const bool vtt = format == SubtitleFormat::WebVtt;
  std::string out = vtt ? "WEBVTT\n\n" : "";
  int number = 0;
  for (const auto& cue : cues) {
    out += std::to_string(++number) + "\n";
    out += timestamp(cue.start, vtt ? '.' : ',') + " --> " + timestamp(cue.end, vtt ? '.' : ',') + "\n";
    for (const auto& line : cue.lines) out += (vtt ? escapeVtt(line) : line) + "\n";
    out += "\n";
  }
  return out;
}

}  // namespace host
