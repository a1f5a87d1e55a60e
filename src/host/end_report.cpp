#include "host/end_report.h"

#include "platform/cp866.h"

namespace host {
namespace {

std::string joined(const std::vector<std::string>& paths) {
  std::string s;
  for (size_t i = 0; i < paths.size(); ++i) {
    if (i) s += i + 1 == paths.size() ? " and " : ", ";
    s += paths[i];
  }
  return s;
}

}  // namespace

std::string endReport(const platform::dos::ProgramEnd& end, const platform::dos::FileUse& use) {
  using platform::dos::EndHow;
  if (end.how != EndHow::Error || use.operation.empty()) return {};
  const std::string name = platform::cp866::toUtf8(use.dosName);
  const bool notFound = use.failure == "not found";
  // Code 1 is a start-up failure (or the macro's bells): only a file that was
  // looked for and missing is worth naming.
  if (end.code == 1) {
    if (use.operation != "look-up" || !notFound) return {};
    return "veltdemo: " + name + " was looked for as " + joined(use.hostPaths) + ": not found\n";
  }
  // The DOS error codes and the input/output errors (100 to 199).
  if (end.code < 2 || end.code > 199) return {};
  std::string line =
      "veltdemo: runtime error " + std::to_string(end.code) + " came from the " + use.operation + " of " + name;
  if (notFound) return line + ", looked for as " + joined(use.hostPaths) + ": not found\n";
  if (!use.hostPaths.empty()) line += " (" + joined(use.hostPaths) + ")";
  if (!use.failure.empty()) line += ": " + use.failure;
  return line + "\n";
}

}  // namespace host
