/*
 * Keeps a lasting status line and one timed message, and draws them as shaded boxes over the top
 * left of the picture. lines() decides what is visible at a given moment; drawOver() remembers
 * that list, and changed() compares against it to tell whether a redraw is due. The times passed
 * in must all come from the same clock, such as wallNs().
 */
#include "host/host_messages.h"

#include <algorithm>
#include <chrono>

#include "host/screen_image.h"
#include "platform/cp866.h"
#include "platform/fonts.h"

namespace host {
namespace {

constexpr int kMargin = 6;       // from the picture's edge to the box
constexpr int kPadding = 4;      // from the box's edge to the text
constexpr int kMaxColumns = 76;  // what fits across the picture

// Code page 866 for the bitmap font, one byte a character; "?" for what it lacks.
std::string toCp866(const std::string& utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte's high bits give the sequence length; a stray continuation byte counts as one,
    // so the loop always moves on, and the next line clips a sequence cut off by the end of the
    // text.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
    length = std::min(length, utf8.size() - i);
    const auto byte = platform::cp866::fromUtf8(std::string_view(utf8).substr(i, length));
    out += byte && byte->size() == 1 ? (*byte)[0] : '?';
    i += length;
  }
  // A long line keeps its end (a file's name), behind an ellipsis.
  if (out.size() > kMaxColumns) out = "..." + out.substr(out.size() - (kMaxColumns - 3));
  return out;
}

// Darkens a pixel to a quarter, keeping its hue, so the picture shows through.
uint32_t shade(uint32_t argb) { return 0xFF000000u | ((argb >> 2) & 0x003F3F3Fu); }

}  // namespace

int64_t HostMessages::wallNs() {
  // The steady clock is not moved by changes to the system time; its epoch is arbitrary, so only
  // differences mean anything.
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void HostMessages::setStatus(const std::string& utf8) { status_ = utf8; }

// A new message replaces the one showing, and its end time is exclusive.
void HostMessages::show(const std::string& utf8, int64_t nowNs, int64_t forNs) {
  message_ = utf8;
  messageUntil_ = nowNs + forNs;
}

std::vector<std::string> HostMessages::lines(int64_t nowNs) const {
  std::vector<std::string> out;
  if (!status_.empty()) out.push_back(status_);
  if (!message_.empty() && nowNs < messageUntil_) out.push_back(message_);
  return out;
}

bool HostMessages::changed(int64_t nowNs) const { return lines(nowNs) != drawn_; }

// Gives the moment the message expires, or -1 when none is showing; the status never expires by
// itself.
int64_t HostMessages::nextChange(int64_t nowNs) const {
  return !message_.empty() && nowNs < messageUntil_ ? messageUntil_ : -1;
}

// `pitch` counts pixels, not bytes. The returned rectangle covers all the boxes, and is empty when
// there was nothing to draw.
PixelRect HostMessages::drawOver(uint32_t* pixels, int pitch, int64_t nowNs) {
  drawn_ = lines(nowNs);
  PixelRect drawn;
  const platform::fonts::BitmapFont& font = platform::fonts::bitmap8x14();
  int top = kMargin;
  for (const std::string& line : drawn_) {
    const std::string text = toCp866(line);
    const int width = static_cast<int>(text.size()) * font.width + 2 * kPadding;
    const int height = font.height + 2 * kPadding;
    for (int y = top; y < top + height && y < kScreenHeight; ++y) {
      uint32_t* row = pixels + static_cast<ptrdiff_t>(y) * pitch;
      for (int x = kMargin; x < kMargin + width && x < kScreenWidth; ++x) row[x] = shade(row[x]);
      const int glyphRow = y - top - kPadding;
      // Rows in the padding above and below the text are shaded only.
      if (glyphRow < 0 || glyphRow >= font.height) continue;
      for (size_t c = 0; c < text.size(); ++c) {
        const uint8_t bits = font.glyph(static_cast<uint8_t>(text[c]))[glyphRow];
        const int left = kMargin + kPadding + static_cast<int>(c) * font.width;
        for (int b = 0; b < font.width; ++b) {
          // The highest bit is the glyph's leftmost pixel.
          if (bits & (0x80 >> b) && left + b < kScreenWidth) row[left + b] = 0xFFFFFFFFu;
        }
      }
    }
    drawn.w = std::max(drawn.w, std::min(width, kScreenWidth - kMargin));
    top += height + 2;
  }
  if (drawn.w > 0) {
    drawn.x = kMargin;
    drawn.y = kMargin;
    drawn.h = std::min(top, kScreenHeight) - kMargin;
  }
  return drawn;
}

}  // namespace host
