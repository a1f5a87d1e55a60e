#define SDL_MAIN_HANDLED
#include "host/live_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "host/sdl_keys.h"
#include "host/time_controls.h"
#include "host/x_error_guard.h"
#include "platform/bios.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/ega.h"

namespace host {
namespace {

using Steady = std::chrono::steady_clock;
// Input is looked at no more often than this while the program is busy.
constexpr int64_t kPumpSpacingNs = 2'000'000;

int64_t steadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now().time_since_epoch()).count();
}

// The UTF-8 sequences of a text, one character each.
template <typename F>
void forEachCharacter(const char* text, F f) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    int length = *p < 0x80 ? 1 : (*p >> 5) == 6 ? 2 : (*p >> 4) == 14 ? 3 : (*p >> 3) == 30 ? 4 : 1;
    int have = 0;
    while (have < length && p[have]) ++have;
    f(std::string_view(reinterpret_cast<const char*>(p), have));
    p += have;
  }
}

}  // namespace

LiveHost::LiveHost(const Options& options, Observer& observer)
    : options_(options), observer_(observer), presenter_(options.scaling) {
  // Waiting sleeps in SDL's event wait, so that a key, a closed window or an
  // exposed window wakes the program at once.
  clock_.setWaiter([this](int64_t wallMicros) { return waitForEvent(wallMicros); });
  clock_.setSpeed(options.speed);
  presenter_.setOverlay(
      [this](uint32_t* pixels, int pitch) { return messages_.drawOver(pixels, pitch, HostMessages::wallNs()); });
}

LiveHost::~LiveHost() { close(); }

platform::clock::Source& LiveHost::source() { return clock_; }

bool LiveHost::open(std::string& error) {
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  // The host handles the stop signals itself, in both hosts alike.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  guardAgainstLateWakeUps();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  videoStarted_ = true;
  // The 640 x 350 picture fills a 4:3 monitor: 640 x 480 per unit of scale, the
  // largest whole scale that fits the desktop unless one is asked for.
  int scale = options_.scale;
  if (scale > 0) {
    // A window larger than every display would only take memory (16 x is
    // 10240 x 7680): the scale must fit the largest display whole.
    int fitting = 0, widest = 0, tallest = 0;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect bounds{0, 0, 0, 0};
      if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
      fitting = std::max(fitting, std::min(bounds.w / 640, bounds.h / 480));
      if (bounds.w * bounds.h > widest * tallest) widest = bounds.w, tallest = bounds.h;
    }
    if (fitting > 0 && scale > fitting) {
      error = "--scale " + std::to_string(scale) + ": a " + std::to_string(640 * scale) + " x " +
              std::to_string(480 * scale) + " window does not fit the largest display (" + std::to_string(widest) +
              " x " + std::to_string(tallest) + "); the largest scale is " + std::to_string(fitting);
      scaleRefused_ = true;
      close();
      return false;
    }
  }
  SDL_Rect usable{0, 0, 640, 520};
  if (scale <= 0) {
    SDL_GetDisplayUsableBounds(0, &usable);
    scale = std::max(1, std::min(usable.w / 640, (usable.h - 40) / 480));
  }
  int width = 640 * scale, height = 480 * scale;
  if (options_.scaling == Scaling::Pixel) {
    // Whole factors leave bands beside the picture; the window leaves them out.
    // Without a scale asked for, the factors nearest 4:3 that fit the desktop.
    const PixelRect box = options_.scale > 0 ? pictureBox(Scaling::Pixel, width, height)
                                             : pictureBox(Scaling::Pixel, usable.w, usable.h - 40);
    width = box.w;
    height = box.h;
  }
  remembered_.load(options_, width, height);
  fullscreen_ = remembered_.fullscreen();
  window_ = SDL_CreateWindow("veltdemo", remembered_.x(), remembered_.y(), remembered_.width(), remembered_.height(),
                             SDL_WINDOW_RESIZABLE | (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (!window_) {
    error = SDL_GetError();
    close();
    return false;
  }
  if (!presenter_.open(window_, error)) {
    close();
    return false;
  }
  // The program has no use for the host's mouse; its motion would only wake the
  // waits for nothing.
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_FINGERMOTION,
                      SDL_FINGERDOWN, SDL_FINGERUP, SDL_KEYUP, SDL_TEXTEDITING}) {
    SDL_EventState(type, SDL_IGNORE);
  }
  SDL_StartTextInput();
  audio_.setVolume(remembered_.volume());
  if (!remembered_.mute()) {
    std::string reason;
    if (!audio_.open(reason)) platform::dos::writeError("veltdemo: no sound (" + reason + "); playing silently\n");
  }
  present(0);
  // Machine time 0 is the moment the window is up and the program starts.
  clock_.restartAt(0);
  return true;
}

void LiveHost::close() {
  audio_.close();
  presenter_.close();
  if (window_) {
    remembered_.save();
    SDL_DestroyWindow(window_);
  }
  window_ = nullptr;
  if (videoStarted_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    videoStarted_ = false;
  }
}

void LiveHost::toggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  shown_.invalidate();
}

void LiveHost::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
      remembered_.noteWindow(window_, fullscreen_);
      shown_.invalidate();
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      if (const auto command = hostCommandOf(key)) {
        runHostCommand(*command, event.key.repeat != 0);
        suppressText_ = true;
        break;
      }
      if (key.scancode == SDL_SCANCODE_F11 || (key.scancode == SDL_SCANCODE_RETURN && (key.mod & KMOD_ALT))) {
        if (!event.key.repeat) toggleFullscreen();
        suppressText_ = true;
        break;
      }
      if (key.scancode == SDL_SCANCODE_PRINTSCREEN) {
        keys_.push_back({{0, 0}, true});
        break;
      }
      const KeyMeaning meaning = keyMeaning(key);
      if (meaning.kind == KeyKind::Modifier) break;
      if (meaning.kind == KeyKind::Fixed) {
        keys_.push_back({{pcScanCode(key.scancode), meaning.character}, false});
        suppressText_ = true;  // Alt with a letter may still type it
      } else {
        typingScan_ = pcScanCode(key.scancode);
        suppressText_ = false;
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (suppressText_) break;
      forEachCharacter(event.text.text, [this](std::string_view utf8) {
        auto bytes = platform::cp866::fromUtf8(utf8);
        if (!bytes || bytes->size() != 1) return;  // code page 866 has no such character
        const auto character = static_cast<uint8_t>((*bytes)[0]);
        const uint8_t scan = typingScan_ ? typingScan_ : scanCodeOf(character);
        typingScan_ = 0;
        keys_.push_back({{scan, character}, false});
      });
      break;
    default:
      break;
  }
}

void LiveHost::pumpEvents() {
  const int64_t ns = steadyNs();
  if (ns - lastPumpNs_ < kPumpSpacingNs) return;
  lastPumpNs_ = ns;
  SDL_Event event;
  while (SDL_PollEvent(&event)) handleEvent(event);
}

void LiveHost::present(platform::MachineTime now) {
  captureScreen(now, image_);
  const bool redraw = shown_.invalidated();
  // At most one frame each 1/70 s of wall time, whatever the speed.
  shown_.shown(now, image_, static_cast<platform::MachineTime>(platform::ega::kFrameMicros * clock_.speed()));
  presenter_.present(image_, redraw);
}

void LiveHost::service(platform::MachineTime now) {
  pumpEvents();
  if (closeRequested_) {
    closeRequested_ = false;
    platform::dos::halt(0, platform::dos::EndHow::Close);
  }
  observer_.service(now);
  deliverKeys(now);
  watchScript();
  if (controls_ && controls_->seeking()) return;  // the picture shows again where the seek ends
  // A message that comes or goes shows at once, also while machine time stands still.
  if (presentNow_ || shown_.due(now) || messages_.changed(HostMessages::wallNs())) {
    presentNow_ = false;
    present(now);
  }
}

platform::MachineTime LiveHost::nextEvent(platform::MachineTime now) {
  platform::MachineTime next = observer_.nextEvent(now);
  // A seek shows no frames: a frame due would hold its virtual time still.
  if (controls_ && controls_->seeking()) return next;
  if (presentNow_ || (!keys_.empty() && !(controls_ && controls_->paused()))) return now;
  return std::min(next, shown_.nextDue(now));
}

}  // namespace host
