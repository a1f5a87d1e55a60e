// What every kind of test needs from the file system: a scratch directory of its
// own, and a file's bytes.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

namespace fs = std::filesystem;

// A fresh directory under the system's temporary directory, removed afterwards
// with everything in it, entries a test made read-only included.
class ScratchDir {
 public:
  enum class Access { Owner, Everyone };

  // `Everyone` lets an unprivileged child process reach what lies inside.
  explicit ScratchDir(const std::string& prefix = "veltdemo-test", Access access = Access::Owner) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
    if (access == Access::Everyone) ::chmod(path_.c_str(), 0755);
  }
  ~ScratchDir() {
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(path_, ec)) {
      if (e.is_directory(ec)) ::chmod(e.path().c_str(), 0755);
    }
    fs::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const fs::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // A subdirectory with the given mode (by default open to every user).
  fs::path dir(const std::string& name, fs::perms mode = fs::perms::owner_all | fs::perms::group_read |
                                                         fs::perms::group_exec | fs::perms::others_read |
                                                         fs::perms::others_exec) const {
    const fs::path d = path_ / name;
    fs::create_directories(d);
    fs::permissions(d, mode);
    return d;
  }

 private:
  fs::path path_;
};

// The whole file; empty when it cannot be read.
inline std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace testsupport
