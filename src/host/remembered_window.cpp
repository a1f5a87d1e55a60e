#include "host/remembered_window.h"

#include <SDL.h>

#include "platform/dos.h"

namespace host {
namespace {

// Whether a window at x, y of w x h would show at least a corner on a display:
// a remembered place on a monitor that is gone is not used.
bool onSomeDisplay(int x, int y, int w, int h) {
  const SDL_Rect window{x, y, w, h};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds, overlap;
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&window, &bounds, &overlap) && overlap.w >= 64 &&
        overlap.h >= 32)
      return true;
  }
  return false;
}

// Whether a window of w x h fits the usable area of a display: a size
// remembered from a larger monitor is not used.
bool fitsSomeDisplay(int w, int h) {
  const int displays = SDL_GetNumVideoDisplays();
  if (displays <= 0) return true;
  for (int i = 0; i < displays; ++i) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(i, &usable) != 0 || (w <= usable.w && h <= usable.h)) return true;
  }
  return false;
}

}  // namespace

void RememberedWindow::load(const Options& options, int defaultWidth, int defaultHeight) {
  path_ = settingsPath();
  if (!path_.empty()) {
    std::string warning;
    settings_ = loadSettings(path_, warning);
    if (!warning.empty()) platform::dos::writeError("veltdemo: " + warning + "\n");
  }
  sizeForced_ = options.scale > 0;
  forcedWidth_ = defaultWidth;
  forcedHeight_ = defaultHeight;
  width_ = defaultWidth;
  height_ = defaultHeight;
  if (!sizeForced_ && settings_.width && settings_.height && fitsSomeDisplay(*settings_.width, *settings_.height)) {
    width_ = *settings_.width;
    height_ = *settings_.height;
  }
  if (settings_.x && !onSomeDisplay(*settings_.x, *settings_.y, width_, height_)) settings_.x = settings_.y = {};
  fullscreenForced_ = options.fullscreen;
  fullscreen_ = options.fullscreen || settings_.fullscreen;
  mute_ = options.mute || settings_.mute;
}

int RememberedWindow::x() const { return settings_.x ? *settings_.x : static_cast<int>(SDL_WINDOWPOS_CENTERED); }
int RememberedWindow::y() const { return settings_.y ? *settings_.y : static_cast<int>(SDL_WINDOWPOS_CENTERED); }

void RememberedWindow::noteWindow(SDL_Window* window, bool fullscreen) {
  if (fullscreen != fullscreen_) {
    fullscreen_ = fullscreen;
    fullscreenForced_ = false;  // the viewer's own choice from now on
  }
  if (fullscreen || !window) return;  // the windowed place is what is remembered
  int w = 0, h = 0, x = 0, y = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetWindowPosition(window, &x, &y);
  if (w != width_ || h != height_) sizeForced_ = false;
  width_ = w;
  height_ = h;
  settings_.x = x;
  settings_.y = y;
}

void RememberedWindow::save() {
  if (path_.empty()) return;
  WindowSettings s = settings_;
  if (!sizeForced_) {
    s.width = width_;
    s.height = height_;
  }
  if (!fullscreenForced_) s.fullscreen = fullscreen_;
  std::string error;
  if (!saveSettings(path_, s, error))
    platform::dos::writeError("veltdemo: the window's settings are not kept: " + error + "\n");
}

}  // namespace host
