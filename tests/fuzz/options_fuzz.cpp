// The host's command line on arbitrary arguments, and its pieces (--keys,
// --clock, the seconds) on arbitrary text.  Input: the arguments separated by
// NUL bytes.  The parser must answer every one with options or a usage error
// (exit code 2; 0 only for --help and --version), and what it accepts must be
// what it promises.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/options.h"

namespace {

[[noreturn]] void broken(const char* what, const std::string& input) {
  std::fprintf(stderr, "%s: '%s'\n", what, input.c_str());
  std::abort();
}

void checkPieces(const std::string& text) {
  std::string error;
  if (auto t = host::parseSeconds(text, error)) {
    if (*t > 1'000'000'000ull * platform::kMicrosPerSecond) broken("seconds beyond the bound", text);
    if (text.find_first_not_of("0123456789.") != std::string::npos) broken("seconds with a stray character", text);
  } else if (error.empty()) {
    broken("seconds refused without a message", text);
  }
  error.clear();
  if (auto c = host::parseClock(text, error)) {
    if (*c >= 86400) broken("a time of day past midnight", text);
  } else if (error.empty()) {
    broken("clock refused without a message", text);
  }
  error.clear();
  if (auto keys = host::parseKeys(text, error)) {
    if (keys->empty()) broken("no keys accepted", text);
    for (const auto& k : *keys) {
      // A character without a key of its own comes with scan code 0, as an
      // Alt+keypad code gives it; a stroke must deliver one or the other.
      if (!k.printScreen && k.scanCode == 0 && k.character == 0) broken("a key that delivers nothing", text);
    }
  } else if (error.empty()) {
    broken("keys refused without a message", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find('\0', start);
    if (end == std::string::npos) end = input.size();
    args.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  for (const auto& a : args) checkPieces(a);

  std::vector<const char*> argv{"veltdemo"};
  for (const auto& a : args) argv.push_back(a.c_str());
  int exitCode = -1;
  // The usage messages go to the fuzzer's log.
  auto options = host::parseOptions(static_cast<int>(argv.size()), argv.data(), exitCode);
  if (options) {
    if (options->heapBytes < 4096 || options->heapBytes > (16u << 20)) broken("heap size out of range", input);
    if (options->scale < 0 || options->scale > 16) broken("scale out of range", input);
    if (options->startSecondOfDay >= 86400) broken("clock out of range", input);
    for (size_t i = 1; i < options->keys.size(); ++i) {
      if (options->keys[i].time < options->keys[i - 1].time) broken("keys out of order", input);
    }
    for (size_t i = 1; i < options->snapAt.size(); ++i) {
      if (options->snapAt[i].time < options->snapAt[i - 1].time) broken("snapshots out of order", input);
    }
  } else if (exitCode != 0 && exitCode != 2) {
    broken("an exit code other than 0 or 2", input);
  }
  return 0;
}
