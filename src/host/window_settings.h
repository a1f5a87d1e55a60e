// What the window remembers between runs: its size and position, full screen,
// mute and the volume, in $XDG_CONFIG_HOME/veltdemo/settings.json (or
// ~/.config/veltdemo/settings.json).  A missing or damaged file gives the
// defaults and one warning line; it never stops the program.
#pragma once

#include <optional>
#include <string>

namespace host {

struct WindowSettings {
  // The window's size in screen pixels and its position; none: chosen afresh.
  std::optional<int> width, height;
  std::optional<int> x, y;
  bool fullscreen = false;
  bool mute = false;
  int volume = 100;  // percent, 0 to 100

  bool operator==(const WindowSettings&) const = default;
};

// The settings file's path from the environment; empty when neither
// XDG_CONFIG_HOME nor HOME is set.
std::string settingsPath();

// Reads the settings at `path`.  Anything unusable gives the defaults (for the
// whole file, or for one value) and sets `warning` to one line saying why.
WindowSettings loadSettings(const std::string& path, std::string& warning);

// Writes the settings, making the directory when needed; false, with the
// reason, when it cannot.
bool saveSettings(const std::string& path, const WindowSettings& settings, std::string& error);

}  // namespace host
