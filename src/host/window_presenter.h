// Puts the picture into the window: scaled on the CPU (host/window_scaler), and
// only the part that changed since the last frame is scaled and sent.
//
// Without direct rendering (a virtual or remote X server) the presenter writes
// into the window's own surface and hands the X server only the changed
// rectangle; with it, into an SDL texture of the picture's size on the screen,
// of which only the changed rectangle is uploaded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/screen_image.h"
#include "host/window_scaler.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace host {

class WindowPresenter {
 public:
  explicit WindowPresenter(Scaling scaling) : scaling_(scaling) {}
  ~WindowPresenter() { close(); }
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;

  // Chooses how to draw into `window`; false, with SDL's reason, when neither
  // way works.
  bool open(SDL_Window* window, std::string& error);
  void close();

  // Shows `image`.  `redraw`: the window lost its contents (exposed, resized).
  void present(const ScreenImage& image, bool redraw);

  // Something the host draws over the picture before it is scaled, into the
  // 640 x 350 pixels 0xFFRRGGBB (rows `pitch` pixels apart), never into the EGA
  // memory; returns the rectangle it drew in, so that it is sent and, next
  // frame, drawn over again.  The host presents again when the overlay changes.
  using Overlay = std::function<PixelRect(uint32_t* pixels, int pitch)>;
  void setOverlay(Overlay overlay) { overlay_ = std::move(overlay); }

  const char* way() const { return renderer_ ? "renderer" : "surface"; }

 private:
  void outputSize(int& width, int& height) const;
  void send(const PixelRect& rect, bool whole);

  Scaling scaling_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;  // null: the window's surface
  SDL_Texture* texture_ = nullptr;    // the picture's box, with the renderer
  int textureW_ = 0, textureH_ = 0;

  WindowScaler scaler_;
  PixelRect box_;
  std::vector<uint32_t> source_ = std::vector<uint32_t>(kScreenWidth * kScreenHeight);  // the picture, overlay included
  std::vector<uint32_t> frame_;                                                         // scaled, box_.w x box_.h
  std::vector<uint8_t> shownPixels_;
  std::array<uint32_t, 16> shownColours_{};
  bool shown_ = false;
  Overlay overlay_;
  PixelRect overlayRect_;
};

}  // namespace host
