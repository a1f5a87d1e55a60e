#include "host/trace_pattern.h"

#include <re2/re2.h>

namespace host {
namespace {

// Long patterns are shown by their start only, so that the message stays one line.
constexpr size_t kShown = 60;

std::string shown(const std::string& pattern) {
  if (pattern.size() <= kShown) return "'" + pattern + "'";
  return "'" + pattern.substr(0, kShown) + "...' (" + std::to_string(pattern.size()) + " characters)";
}

// RE2's messages quote the offending part, which may be most of the pattern.
std::string shortened(const std::string& message) {
  return message.size() <= kShown ? message : message.substr(0, kShown) + "...";
}

}  // namespace

TracePattern::TracePattern(std::unique_ptr<re2::RE2> re) : re_(std::move(re)) {}
TracePattern::~TracePattern() = default;

std::unique_ptr<TracePattern> TracePattern::compile(const std::string& pattern, std::string& error) {
  re2::RE2::Options options;
  options.set_log_errors(false);  // the error is reported once, by the caller
  // RE2's own bound on the compiled program (8 MiB) keeps a huge pattern from
  // taking the memory the run needs.
  auto re = std::make_unique<re2::RE2>(pattern, options);
  if (!re->ok()) {
    error = "--snap-on " + shown(pattern) + ": " + shortened(re->error());
    return nullptr;
  }
  return std::unique_ptr<TracePattern>(new TracePattern(std::move(re)));
}

bool TracePattern::foundIn(const std::string& line) const { return re2::RE2::PartialMatch(line, *re_); }

}  // namespace host
