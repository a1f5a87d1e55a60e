// The time of day of --clock and the page's ?clock=, and the seconds of a seek
// target, apart from the command-line parser so that a host without a command
// line reads them the same way.
#include <cmath>
#include <cstdio>
#include <string>

#include "host/options.h"

namespace host {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<uint32_t> parseClock(const std::string& text, std::string& error) {
  unsigned h = 0, m = 0, s = 0;
  char tail = 0;
  if (text.size() != 8 || std::sscanf(text.c_str(), "%2u:%2u:%2u%c", &h, &m, &s, &tail) != 3 || !isDigit(text[0]) ||
      !isDigit(text[3]) || !isDigit(text[6]) || h > 23 || m > 59 || s > 59) {
    error = "'" + text + "' is not a time of day HH:MM:SS";
    return std::nullopt;
  }
  return h * 3600 + m * 60 + s;
}

std::optional<platform::MachineTime> parseSeconds(const std::string& text, std::string& error) {
  // Plain decimal seconds: digits with an optional fraction.
  bool digits = false, point = false, ok = !text.empty();
  for (char c : text) {
    if (isDigit(c)) {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      ok = false;
    }
  }
  if (!ok || !digits) {
    error = "'" + text + "' is not a number of seconds";
    return std::nullopt;
  }
  double seconds = std::stod(text);
  if (seconds > 1e9) {
    error = "'" + text + "' seconds is too far away";
    return std::nullopt;
  }
  return static_cast<platform::MachineTime>(std::llround(seconds * 1e6));
}

}  // namespace host
