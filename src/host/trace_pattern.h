// A pattern from the command line that trace lines are matched against.  The
// user's pattern is compiled with RE2, which matches in time linear in the line
// and never recurses on the pattern, so that no pattern can crash the host or
// stall the run; a pattern RE2 cannot take is a usage error.
#pragma once

#include <memory>
#include <string>

namespace re2 {
class RE2;
}

namespace host {

class TracePattern {
 public:
  // The compiled pattern, or nullptr with `error` set (one line).
  static std::unique_ptr<TracePattern> compile(const std::string& pattern, std::string& error);
  ~TracePattern();
  TracePattern(const TracePattern&) = delete;
  TracePattern& operator=(const TracePattern&) = delete;

  // True when the pattern matches anywhere in `line`.
  bool foundIn(const std::string& line) const;

 private:
  explicit TracePattern(std::unique_ptr<re2::RE2> re);
  std::unique_ptr<re2::RE2> re_;
};

}  // namespace host
