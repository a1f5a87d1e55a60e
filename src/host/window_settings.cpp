/*
 * Reads and writes the window's settings as one JSON object. Loading starts from the defaults and
 * fills in one value after another; the helpers that check the values add to a shared list of
 * problems, joined at the end into a single warning. Text that is no JSON object leaves the
 * defaults untouched. Saving leaves out half a size or half a position, just as loading drops one.
 */
#include "host/window_settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <vector>

namespace host {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kLargestWindow = 16384;

// An integer in [lo, hi] under `key`, if the file has a usable one there.
std::optional<int> wholeNumber(const json& j, const char* key, int lo, int hi, std::vector<std::string>& problems) {
  auto it = j.find(key);
  if (it == j.end()) return std::nullopt;
  // The range is tested in 64 bits before narrowing, so 4294967297 is refused and cannot wrap to
  // 1. A value written as 800.0 is a float to the library and is refused too.
  if (it->is_number_integer() && it->get<int64_t>() >= lo && it->get<int64_t>() <= hi)
    return static_cast<int>(it->get<int64_t>());
  problems.push_back("'" + std::string(key) + "' is not a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi));
  return std::nullopt;
}

// Leaves `out` alone when the key is absent or holds something else, so the caller's default
// stands; 1 or "true" does not count as a boolean.
void flag(const json& j, const char* key, bool& out, std::vector<std::string>& problems) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_boolean()) {
    out = it->get<bool>();
  } else {
    problems.push_back("'" + std::string(key) + "' is not true or false");
  }
}

}  // namespace

std::string settingsPath() {
  // The base directory specification: a relative XDG_CONFIG_HOME is ignored.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config == '/') return (fs::path(config) / "veltdemo" / "settings.json").string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".config" / "veltdemo" / "settings.json").string();
  return {};
}

WindowSettings loadSettings(const std::string& path, std::string& warning) {
  warning.clear();
  WindowSettings s;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::error_code ec;
    warning = fs::exists(path, ec) ? "cannot read the window's settings " + path + "; using the defaults"
                                   : "no window settings in " + path + " yet; using the defaults";
    return s;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // The false turns off exceptions: malformed text comes back as a discarded value, tested next.
  const json j = json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    warning = "the window's settings in " + path + " are damaged (not a JSON object); using the defaults";
    return s;
  }
  std::vector<std::string> problems;
  s.width = wholeNumber(j, "width", 1, kLargestWindow, problems);
  s.height = wholeNumber(j, "height", 1, kLargestWindow, problems);
  s.x = wholeNumber(j, "x", -kLargestWindow, kLargestWindow, problems);
  s.y = wholeNumber(j, "y", -kLargestWindow, kLargestWindow, problems);
  flag(j, "fullscreen", s.fullscreen, problems);
  flag(j, "mute", s.mute, problems);
  // A volume of 150 is noted as a problem and becomes 100; an absent one becomes 100 silently.
  s.volume = wholeNumber(j, "volume", 0, 100, problems).value_or(100);
  // A size or a position is only of use whole.
  if (!s.width || !s.height) s.width = s.height = std::nullopt;
  // With x = 40 and no y, x is dropped as well, without a warning.
  if (!s.x || !s.y) s.x = s.y = std::nullopt;
  if (!problems.empty()) {
    warning = "in the window's settings " + path + ":";
    for (size_t i = 0; i < problems.size(); ++i) warning += (i ? ", " : " ") + problems[i];
    warning += "; using the defaults for them";
  }
  return s;
}

bool saveSettings(const std::string& path, const WindowSettings& s, std::string& error) {
  json j = json::object();
  if (s.width && s.height) {
    j["width"] = *s.width;
    j["height"] = *s.height;
  }
  if (s.x && s.y) {
    j["x"] = *s.x;
    j["y"] = *s.y;
  }
  j["fullscreen"] = s.fullscreen;
  j["mute"] = s.mute;
  j["volume"] = s.volume;
  std::error_code ec;
  const fs::path file(path);
  // A failure here is not reported on its own; it shows when the partial file cannot be opened.
  fs::create_directories(file.parent_path(), ec);
  // Written beside and renamed over, so that a reader never sees half a file.
  const fs::path partial = file.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << j.dump(2) << "\n";
    // Closing flushes the buffer, so a full disk shows in the stream's state before the rename
    // replaces the old file.
    out.close();
    if (!out) {
      error = "cannot write " + partial.string();
      fs::remove(partial, ec);
      return false;
    }
  }
  fs::rename(partial, file, ec);
  if (ec) {
    error = "cannot write " + path + " (" + ec.message() + ")";
    fs::remove(partial, ec);
    return false;
  }
  return true;
}

}  // namespace host
