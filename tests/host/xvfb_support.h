// A private X server for the live host's test: Xvfb on a display it picks
// itself, a screenshot of its screen through xwd, and X clients run as commands.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host_test_support.h"

namespace hosttest {

class Xvfb {
 public:
  // Starts the server; `error` says why when it cannot.
  bool start(std::string& error) {
    if (::access("/usr/bin/Xvfb", X_OK) != 0) {
      error = "Xvfb is not installed";
      return false;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
      error = "no pipe";
      return false;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      const std::string fd = std::to_string(fds[1]);
      ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
              "-noreset", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    // The server writes its display number when it is ready for clients.
    pollfd p{fds[0], POLLIN, 0};
    std::string number;
    while (::poll(&p, 1, 5000) > 0) {
      char c;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
      error = "Xvfb did not start";
      stop();
      return false;
    }
    display_ = ":" + number;
    return true;
  }

  void stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  ~Xvfb() { stop(); }

  const std::string& display() const { return display_; }

  // Runs an X client on this display; its standard output is the result.
  ProcessResult client(const std::string& program, const std::vector<std::string>& args) const {
    return runProcess(program, args, {"DISPLAY=" + display_});
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// A screenshot of the whole screen as 0xRRGGBB pixels, read from xwd's format.
struct Screenshot {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  int count(uint32_t colour) const {
    int n = 0;
    for (uint32_t p : rgb) n += p == colour;
    return n;
  }
};

inline Screenshot parseXwd(const std::string& data) {
  Screenshot shot;
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(data[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(data[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(data[at + 2])) << 8 | static_cast<uint8_t>(data[at + 3]);
  };
  if (data.size() < 100) return shot;
  const uint32_t headerSize = u32(0), width = u32(16), height = u32(20), byteOrder = u32(28), bitsPerPixel = u32(44),
                 bytesPerLine = u32(48), colours = u32(76);
  // TrueColor pixels of 24 or 32 bits, red in the high byte.
  if (bitsPerPixel != 32 && bitsPerPixel != 24) return shot;
  const uint32_t step = bitsPerPixel / 8;
  const size_t pixels = headerSize + colours * 12;
  if (data.size() < pixels + static_cast<size_t>(bytesPerLine) * height) return shot;
  shot.width = static_cast<int>(width);
  shot.height = static_cast<int>(height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t xx = 0; xx < width; ++xx) {
      const size_t at = pixels + y * bytesPerLine + xx * step;
      auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(data[at + i])); };
      // Least significant byte first: blue, green, red; else the other way round.
      const size_t last = step - 1;
      uint32_t v = byteOrder == 0 ? byte(0) | byte(1) << 8 | byte(2) << 16
                                  : byte(last) | byte(last - 1) << 8 | byte(last - 2) << 16;
      shot.rgb.push_back(v & 0xFFFFFF);
    }
  }
  return shot;
}

inline Screenshot takeScreenshot(const Xvfb& x, const std::string& file) {
  if (x.client("/usr/bin/xwd", {"-root", "-silent", "-out", file}).exitCode != 0) return {};
  return parseXwd(readFile(file));
}

// Sets environment variables for the test's lifetime.
class Environment {
 public:
  void set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    ::setenv(name, value.c_str(), 1);
  }
  ~Environment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        ::unsetenv(it->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Takes screenshots until `ready` holds or the time is up.
template <typename F>
inline bool waitForPicture(const Xvfb& x, const std::string& file, F ready) {
  for (int i = 0; i < 100; ++i) {
    if (ready(takeScreenshot(x, file))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

}  // namespace hosttest
