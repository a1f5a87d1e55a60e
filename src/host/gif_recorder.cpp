#include "host/gif_recorder.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "host/screen_sampler.h"

namespace host {

struct GifRecorder::Impl {
  GifFileType* gif = nullptr;
  std::string file;
  ScreenImage previous;  // what the last recorded frame shows
  bool havePrevious = false;
  std::array<uint32_t, 16> globalColours{};
  ScreenSampler sampler{kFrameSpacing};
  // The frame waiting for its delay: written when the next one comes.
  struct Pending {
    platform::MachineTime time = 0;
    int left = 0, top = 0, width = 0, height = 0;
    bool localColours = false;
    std::array<uint32_t, 16> colours{};
    std::vector<uint8_t> pixels;
  } pending;
  bool havePending = false;
  int written = 0;
  bool failed = false;
  std::string failure;

  static ColorMapObject* colourMap(const std::array<uint32_t, 16>& colours) {
    GifColorType entries[16];
    for (int i = 0; i < 16; ++i) {
      entries[i].Red = static_cast<GifByteType>(colours[i] >> 16);
      entries[i].Green = static_cast<GifByteType>(colours[i] >> 8);
      entries[i].Blue = static_cast<GifByteType>(colours[i]);
    }
    return GifMakeMapObject(16, entries);
  }

  // Delays count hundredths of a second; rounding both ends keeps the sum true.
  static int delayUnits(platform::MachineTime from, platform::MachineTime to) {
    auto units = [](platform::MachineTime t) { return static_cast<int64_t>((t + 5000) / 10000); };
    int64_t d = units(to) - units(from);
    if (d < 1) d = 1;
    if (d > 65535) d = 65535;
    return static_cast<int>(d);
  }

  void writePending(platform::MachineTime until) {
    if (!havePending || failed) return;
    // The picture the run ends on is held for a second before the loop starts over.
    const int delay = until > pending.time ? delayUnits(pending.time, until) : 100;
    GifByteType control[4] = {static_cast<GifByteType>(1 << 2),  // disposal: leave the frame in place
                              static_cast<GifByteType>(delay & 0xFF), static_cast<GifByteType>(delay >> 8), 0};
    ColorMapObject* map = pending.localColours ? colourMap(pending.colours) : nullptr;
    errno = 0;
    bool ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK &&
              EGifPutImageDesc(gif, pending.left, pending.top, pending.width, pending.height, false, map) == GIF_OK;
    for (int y = 0; ok && y < pending.height; ++y) {
      ok = EGifPutLine(gif, &pending.pixels[y * pending.width], pending.width) == GIF_OK;
    }
    if (map) GifFreeMapObject(map);
    // giflib keeps its own copy of a frame's colour map and drops the pointer
    // when the next frame has none: it is freed here, once the frame is out.
    if (gif->Image.ColorMap) {
      GifFreeMapObject(gif->Image.ColorMap);
      gif->Image.ColorMap = nullptr;
    }
    if (!ok) {
      failed = true;
      failure = file + ": " + (errno ? std::strerror(errno) : GifErrorString(gif->Error));
    }
    ++written;
    havePending = false;
  }

  void record(platform::MachineTime now, const ScreenImage& image) {
    // The rectangle that changed; everything when the colours changed.
    PixelBounds changed{0, 0, kScreenWidth - 1, kScreenHeight - 1};
    if (havePrevious) {
      changed = changedRect(image, previous);
      if (changed.empty()) return;  // the counters moved but the picture is the same
    }
    const int left = changed.left, top = changed.top, right = changed.right, bottom = changed.bottom;
    writePending(now);
    pending.time = now;
    pending.left = left;
    pending.top = top;
    pending.width = right - left + 1;
    pending.height = bottom - top + 1;
    pending.localColours = image.colours != globalColours;
    pending.colours = image.colours;
    pending.pixels.resize(static_cast<size_t>(pending.width) * pending.height);
    for (int y = 0; y < pending.height; ++y) {
      const uint8_t* row = &image.pixels[(top + y) * kScreenWidth + left];
      std::copy(row, row + pending.width, &pending.pixels[y * pending.width]);
    }
    havePending = true;
    previous.pixels = image.pixels;
    previous.colours = image.colours;
    havePrevious = true;
  }
};

GifRecorder::GifRecorder() : impl_(std::make_unique<Impl>()) {}
GifRecorder::~GifRecorder() {
  if (impl_->gif) {
    int error = 0;
    EGifCloseFile(impl_->gif, &error);
  }
}

bool GifRecorder::open(const std::string& file, std::string& error) {
  // Opened here rather than by giflib, which would make the file private to
  // its owner; the file takes the usual permissions.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = file + ": " + std::strerror(errno);
    return false;
  }
  int code = 0;
  GifFileType* gif = EGifOpenFileHandle(fd, &code);
  if (!gif) {
    ::close(fd);
    error = file + ": " + GifErrorString(code);
    return false;
  }
  EGifSetGifVersion(gif, true);
  // The screen's colours at the start are the global table; frames in other
  // colours carry their own.
  ScreenImage first;
  captureScreen(platform::clock::peek(), first);
  impl_->globalColours = first.colours;
  ColorMapObject* map = Impl::colourMap(first.colours);
  bool ok = EGifPutScreenDesc(gif, kScreenWidth, kScreenHeight, 4, 0, map) == GIF_OK;
  GifFreeMapObject(map);
  // Loop for ever, as viewers of a recording expect.
  GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  GifByteType loop[] = {1, 0, 0};
  ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
       EGifPutExtensionBlock(gif, sizeof netscape, netscape) == GIF_OK &&
       EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
  if (!ok) {
    error = file + ": " + GifErrorString(gif->Error);
    EGifCloseFile(gif, &code);
    return false;
  }
  impl_->gif = gif;
  impl_->file = file;
  return true;
}

bool GifRecorder::isOpen() const { return impl_->gif != nullptr; }

void GifRecorder::sample(platform::MachineTime now) { takeSample(now, false); }

void GifRecorder::takeSample(platform::MachineTime now, bool force) {
  Impl& m = *impl_;
  if (!m.gif || !m.sampler.due(now, force)) return;
  ScreenImage image;
  captureScreen(now, image);
  m.sampler.looked(now, image);
  m.record(now, image);
}

platform::MachineTime GifRecorder::nextSample(platform::MachineTime now) const {
  const Impl& m = *impl_;
  return m.gif ? m.sampler.next(now) : ScreenSampler::kNever;
}

bool GifRecorder::finish(platform::MachineTime end, std::string& error) {
  Impl& m = *impl_;
  if (!m.gif) return true;
  takeSample(end, true);  // the picture the run ended on
  m.writePending(end);
  int code = 0;
  errno = 0;
  const bool closed = EGifCloseFile(m.gif, &code) == GIF_OK;
  const bool ok = closed && !m.failed;
  m.gif = nullptr;
  if (!ok) {
    error = m.failed ? m.failure : m.file + ": " + (errno ? std::strerror(errno) : GifErrorString(code));
  }
  return ok;
}

int GifRecorder::frames() const { return impl_->written; }
bool GifRecorder::failed() const { return impl_->failed; }
std::string GifRecorder::failure() const { return impl_->failure; }

}  // namespace host
