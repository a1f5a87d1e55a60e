// The live window's remembered settings in use: where the window opens and how
// big, full screen, mute and volume, from the settings file where the command
// line says nothing, and what to remember when the window closes.  What the
// command line forces for one run is not remembered unless the viewer changes
// it in the window.
#pragma once

#include <string>

#include "host/options.h"
#include "host/window_settings.h"

struct SDL_Window;

namespace host {

class RememberedWindow {
 public:
  // Reads the settings file (a warning line on the console when it is missing
  // or damaged).  `defaultWidth` x `defaultHeight` is the size without one.
  void load(const Options& options, int defaultWidth, int defaultHeight);

  int x() const;  // SDL's position, centred when none is remembered
  int y() const;
  int width() const { return width_; }
  int height() const { return height_; }
  bool fullscreen() const { return fullscreen_; }
  bool mute() const { return mute_; }
  int volume() const { return settings_.volume; }

  // The window moved or changed size, or full screen was switched.
  void noteWindow(SDL_Window* window, bool fullscreen);
  void setVolume(int percent) { settings_.volume = percent; }
  void setMute(bool mute) { mute_ = settings_.mute = mute; }
  // Writes the settings file (a warning line when it cannot).
  void save();

 private:
  std::string path_;
  WindowSettings settings_;
  int width_ = 0, height_ = 0;
  bool fullscreen_ = false, mute_ = false;
  bool sizeForced_ = false, fullscreenForced_ = false;
  int forcedWidth_ = 0, forcedHeight_ = 0;
};

}  // namespace host
