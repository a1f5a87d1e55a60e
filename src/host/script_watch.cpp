/*
 * Polls one script file and turns each new version into a copy in a temporary directory of its
 * own. open() must succeed before poll(), which compares time and size with the last look and
 * calls compile() on a difference. The directory lasts as long as the object.
 */
#include "host/script_watch.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "script/script_source.h"

namespace host {
namespace fs = std::filesystem;

ScriptWatch::~ScriptWatch() {
  std::error_code ec;
  if (!directory_.empty()) fs::remove_all(directory_, ec);
}

bool ScriptWatch::open(const std::string& path, const std::string& scriptName, std::string& error) {
  path_ = path;
  scriptName_ = scriptName;
  std::string pattern = (fs::temp_directory_path() / "veltdemo-watch-XXXXXX").string();
  // mkdtemp() replaces the X's in place, so `pattern` then holds the real name.
  if (!::mkdtemp(pattern.data())) {
    error = "no private directory for the watched script";
    return false;
  }
  directory_ = pattern;
  return true;
}

ScriptWatch::Change ScriptWatch::poll(std::string& message) {
  std::error_code ec;
  const auto time = fs::last_write_time(path_, ec);
  // A missing file reads as -1 and 0, the initial values: absent from the start it gives None,
  // deleted later it gives Failed once.
  const int64_t stamp = ec ? -1 : static_cast<int64_t>(time.time_since_epoch().count());
  const uintmax_t size = ec ? 0 : fs::file_size(path_, ec);
  if (stamp == seenTime_ && size == seenSize_) return Change::None;
  // Stored before compiling, so a broken version is reported once and not at each poll.
  seenTime_ = stamp;
  seenSize_ = size;
  return compile(message) ? Change::Reloaded : Change::Failed;
}

bool ScriptWatch::compile(std::string& message) {
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    message = path_ + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string bytes = text.str(), check;
  const bool source = fs::path(path_).extension() != ".win" && fs::path(path_).extension() != ".WIN";
  if (source) {
    velt::script::SourceError e;
    if (!velt::script::compileScriptSource(text.str(), bytes, e)) {
      message = path_ + ":" + std::to_string(e.line) + ": " + e.message;
      return false;
    }
  } else if (!velt::script::decompileScript(bytes, check, message)) {
    message = path_ + ": " + message;
    return false;
  }
  // Written beside and renamed, so that the program never reads half a script.
  const fs::path target = fs::path(directory_) / scriptName_, partial = target.string() + ".new";
  {
    // The enclosing block closes the stream, and so flushes it, before the rename.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) {
      message = partial.string() + ": cannot be written";
      return false;
    }
  }
  std::error_code ec;
  fs::rename(partial, target, ec);
  if (ec) {
    message = target.string() + ": cannot be written";
    return false;
  }
  // Stays true after later failures, so directory() keeps naming the last good copy.
  good_ = true;
  return true;
}

}  // namespace host
