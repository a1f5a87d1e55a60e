#include "host/output_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace host {

bool checkOutputFile(const std::string& file, std::string& error) {
  namespace fs = std::filesystem;
  auto fail = [&](const std::string& reason) {
    error = file + ": " + reason;
    return false;
  };
  if (file.empty()) return fail("no file name");
  struct stat st {};
  if (::stat(file.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return fail("is a directory");
    // An existing file (or a device such as /dev/stdout) is opened without
    // changing it; a FIFO without a reader is refused rather than waited for.
    const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    ::close(fd);
    return true;
  }
  fs::path dir = fs::path(file).parent_path();
  if (dir.empty()) dir = ".";
  if (::stat(dir.c_str(), &st) != 0) return fail("no directory " + dir.string());
  if (!S_ISDIR(st.st_mode)) return fail(dir.string() + " is not a directory");
  // Whether a new file may be made there is found out by making one: the
  // permission bits do not tell for the superuser, a read-only mount or /proc.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return fail(std::string("cannot be created (") + std::strerror(errno) + ")");
  ::close(fd);
  ::unlink(file.c_str());
  return true;
}

std::string unwritableDirectoryWarning(const std::string& dir) {
  // The DOS layer writes with the process's own rights, which is what access()
  // asks about.
  if (::access(dir.c_str(), W_OK | X_OK) == 0) return {};
  return "warning: --dir " + dir + " is not writable (" + std::strerror(errno) +
         "): the tour will stop with \"Runtime error 5\" at the first file it writes (its first debugger stop)";
}

}  // namespace host
