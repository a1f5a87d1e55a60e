#include "host/window_presenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>

namespace host {
namespace {

// Whether the window's X server renders OpenGL directly (DRI3 or DRI2).  Without
// it (a virtual or a remote X server) SDL's OpenGL renderer runs on a software
// rasteriser, which costs about 12 ms of CPU a frame and 70 MB of memory, where
// writing into the window's shared-memory image costs a small part of both.
// Anything this cannot find out counts as direct rendering.
bool directRendering(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  // SDL has loaded Xlib itself; the host does not link it.
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!xlib) return true;
  using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
  auto query = reinterpret_cast<QueryExtension>(dlsym(xlib, "XQueryExtension"));
  bool direct = true;
  if (query) {
    int opcode = 0, event = 0, error = 0;
    direct = query(info.info.x11.display, "DRI3", &opcode, &event, &error) ||
             query(info.info.x11.display, "DRI2", &opcode, &event, &error);
  }
  dlclose(xlib);
  return direct;
#else
  (void)window;
  return true;
#endif
}

PixelRect unite(const PixelRect& a, const PixelRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

bool WindowPresenter::open(SDL_Window* window, std::string& error) {
  window_ = window;
  // SDL_RENDER_DRIVER names a renderer: the viewer's choice over ours.
  const char* asked = std::getenv("SDL_RENDER_DRIVER");
  if ((asked && *asked) || directRendering(window)) {
    renderer_ = SDL_CreateRenderer(window, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    // The window's own image, kept by SDL in memory shared with the X server.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(window)) {
      error = SDL_GetError();
      return false;
    }
  }
  return true;
}

void WindowPresenter::close() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  shown_ = false;
}

void WindowPresenter::outputSize(int& width, int& height) const {
  width = height = 0;
  if (renderer_) {
    SDL_GetRendererOutputSize(renderer_, &width, &height);
  } else if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
    width = surface->w;
    height = surface->h;
  }
}

void WindowPresenter::present(const ScreenImage& image, bool redraw) {
  if (!window_) return;
  int outW = 0, outH = 0;
  outputSize(outW, outH);
  if (outW <= 0 || outH <= 0) return;
  const PixelRect box = pictureBox(scaling_, outW, outH);
  bool whole = redraw || !shown_;
  if (box.w != box_.w || box.h != box_.h || box.x != box_.x || box.y != box_.y) {
    box_ = box;
    scaler_.configure(scaling_, box.w, box.h);
    frame_.assign(static_cast<size_t>(box.w) * box.h, 0xFF000000u);
    whole = true;
  }
  PixelRect changed;
  if (whole || image.colours != shownColours_) {
    changed = {0, 0, kScreenWidth, kScreenHeight};
    whole = true;
  } else {
    changed = changedRect(shownPixels_, image.pixels);
  }
  shownPixels_ = image.pixels;
  shownColours_ = image.colours;
  shown_ = true;
  // Where the overlay was, the picture comes back.
  changed = unite(changed, overlayRect_);
  overlayRect_ = {};
  for (int y = changed.y; y < changed.y + changed.h; ++y) {
    const uint8_t* in = &image.pixels[static_cast<size_t>(y) * kScreenWidth];
    uint32_t* to = &source_[static_cast<size_t>(y) * kScreenWidth];
    for (int x = changed.x; x < changed.x + changed.w; ++x) to[x] = 0xFF000000u | image.colours[in[x]];
  }
  if (overlay_) {
    const PixelRect drawn = overlay_(source_.data(), kScreenWidth);
    const int x0 = std::max(drawn.x, 0), y0 = std::max(drawn.y, 0);
    const int x1 = std::min(drawn.x + drawn.w, kScreenWidth), y1 = std::min(drawn.y + drawn.h, kScreenHeight);
    if (x0 < x1 && y0 < y1) overlayRect_ = {x0, y0, x1 - x0, y1 - y0};
    changed = unite(changed, overlayRect_);
  }
  const PixelRect out = whole ? PixelRect{0, 0, box_.w, box_.h} : scaler_.outputOf(changed);
  scaler_.scale(source_.data(), out, frame_.data(), box_.w);
  if (!out.empty() || whole) send(out, whole);
}

void WindowPresenter::send(const PixelRect& rect, bool whole) {
  const int pitchBytes = box_.w * static_cast<int>(sizeof(uint32_t));
  const uint32_t* from = frame_.data() + static_cast<size_t>(rect.y) * box_.w + rect.x;
  if (renderer_) {
    if (!texture_ || textureW_ != box_.w || textureH_ != box_.h) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, box_.w, box_.h);
      if (!texture_) return;
      SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
      textureW_ = box_.w;
      textureH_ = box_.h;
      whole = true;
    }
    if (whole) {
      SDL_UpdateTexture(texture_, nullptr, frame_.data(), pitchBytes);
    } else if (!rect.empty()) {
      const SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
      SDL_UpdateTexture(texture_, &r, from, pitchBytes);
    }
    // The renderer's buffers hold nothing from the last frame: draw it all.
    const SDL_Rect to{box_.x, box_.y, box_.w, box_.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &to);
    SDL_RenderPresent(renderer_);
    return;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(frame_.data()), box_.w, box_.h, 32,
                                                            pitchBytes, SDL_PIXELFORMAT_ARGB8888);
  if (!picture) return;
  if (whole) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_Rect to{box_.x, box_.y, box_.w, box_.h};
    SDL_BlitSurface(picture, nullptr, surface, &to);
    SDL_UpdateWindowSurface(window_);
  } else {
    SDL_Rect part{rect.x, rect.y, rect.w, rect.h};
    SDL_Rect to{box_.x + rect.x, box_.y + rect.y, rect.w, rect.h};
    SDL_BlitSurface(picture, &part, surface, &to);
    SDL_UpdateWindowSurfaceRects(window_, &to, 1);
  }
  SDL_FreeSurface(picture);
}

}  // namespace host
