// --watch: the window script a person is editing, compiled (a .txt source, with
// wincomp's compiler) or checked (a .win script) whenever it changes on disk,
// into a private copy that the program reads instead of the script of its DOS
// directory.  A version with errors leaves the last good copy in place.
#pragma once

#include <cstdint>
#include <string>

namespace host {

class ScriptWatch {
 public:
  ScriptWatch() = default;
  ~ScriptWatch();
  ScriptWatch(const ScriptWatch&) = delete;
  ScriptWatch& operator=(const ScriptWatch&) = delete;

  // Watches `path` (.txt or .win); the copy is named `scriptName` (the DOS name
  // the program opens).  False, with the reason, when no private directory can
  // be made.
  bool open(const std::string& path, const std::string& scriptName, std::string& error);
  const std::string& path() const { return path_; }
  // The directory of the good copy; empty while there is none.
  std::string directory() const { return good_ ? directory_ : std::string(); }

  enum class Change { None, Reloaded, Failed };
  // Looks at the file; when it changed since the last look, compiles it.  On
  // Failed, `message` says why (file:line: message).
  Change poll(std::string& message);

 private:
  bool compile(std::string& message);

  std::string path_, scriptName_, directory_;
  bool good_ = false;
  int64_t seenTime_ = -1;
  uintmax_t seenSize_ = 0;
};

}  // namespace host
