// The time of day of --clock and the page's ?clock=, apart from the command-line
// parser so that a host without a command line reads it the same way.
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

}  // namespace host
