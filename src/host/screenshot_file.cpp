/*
 * Asks the xdg-user-dir program for the pictures directory through a pipe, and picks a free
 * numbered file name in a given directory. A helper that cannot start or fails, or an answer that
 * is no directory, leads to ".".
 */
#include "host/screenshot_file.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

extern char** environ;

namespace host {

std::string picturesDirectory() {
  // xdg-user-dir runs with a fixed argument and no shell.
  std::string out;
  int fds[2];
  if (::pipe(fds) == 0) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char program[] = "xdg-user-dir", which[] = "PICTURES";
    char* argv[] = {program, which, nullptr};
    pid_t pid = 0;
    const bool spawned = posix_spawnp(&pid, program, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // The parent's write end is closed by now; were it open, read() would never report the end of
    // the output.
    char buffer[512];
    ssize_t n = 0;
    while (spawned && (n = ::read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    // Reaps the child, which would otherwise stay a zombie, and gets the exit status that decides
    // whether its output counts.
    if (spawned) ::waitpid(pid, &status, 0);
    if (!spawned || !WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  std::error_code ec;
  if (out.empty() || !std::filesystem::is_directory(out, ec)) return ".";
  return out;
}

std::string nextScreenshotPath(const std::string& directory) {
  std::error_code ec;
  for (int n = 1;; ++n) {
    char name[32];
    // Three digits are a minimum: 7 gives 007, 1000 stays 1000.
    std::snprintf(name, sizeof name, "veltdemo-%03d.png", n);
    const std::filesystem::path path = std::filesystem::path(directory) / name;
    // A name that cannot be examined counts as taken.
    if (!std::filesystem::exists(path, ec) && !ec) return path.string();
    if (n >= 99999) return path.string();
  }
}

}  // namespace host
