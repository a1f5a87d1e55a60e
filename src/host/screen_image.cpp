#include "host/screen_image.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/bios.h"
#include "platform/cp866.h"
#include "platform/ega.h"
#include "platform/fonts.h"

namespace host {
namespace {

constexpr platform::MachineTime kCursorPhase = 8 * platform::ega::kFrameMicros;
constexpr platform::MachineTime kCharacterPhase = 16 * platform::ega::kFrameMicros;

// A plane byte spread over eight pixel bytes, bit 7 (the leftmost pixel) into
// the first: shifted by the plane number and or-ed together, four of them make
// eight colour numbers at once.  The live window, the recording and the
// snapshots take the picture this way for every frame.
struct PlaneSpread {
  std::array<std::array<uint8_t, 8>, 256> bytes{};
  constexpr PlaneSpread() {
    for (int b = 0; b < 256; ++b)
      for (int bit = 0; bit < 8; ++bit) bytes[b][bit] = static_cast<uint8_t>((b >> (7 - bit)) & 1);
  }
};
constexpr PlaneSpread kSpread;

uint64_t spread(uint8_t planeByte) {
  uint64_t v;
  std::memcpy(&v, kSpread.bytes[planeByte].data(), 8);
  return v;
}

void captureGraphics(ScreenImage& image) {
  namespace ega = platform::ega;
  const uint8_t* planes[4] = {ega::plane(0), ega::plane(1), ega::plane(2), ega::plane(3)};
  const int page = ega::visiblePage();
  for (int y = 0; y < kScreenHeight; ++y) {
    uint8_t* out = &image.pixels[y * kScreenWidth];
    for (int column = 0; column < ega::kBytesPerRow; ++column, out += 8) {
      const uint16_t offset = ega::offsetOf(page, column * 8, y);
      const uint64_t v = spread(planes[0][offset]) | spread(planes[1][offset]) << 1 | spread(planes[2][offset]) << 2 |
                         spread(planes[3][offset]) << 3;
      std::memcpy(out, &v, 8);
    }
  }
  for (int i = 0; i < 16; ++i) image.colours[i] = ega::rgbOf(ega::paletteRegister(i));
}

void captureText(platform::MachineTime now, ScreenImage& image) {
  namespace bios = platform::bios;
  const auto& font = platform::fonts::bitmap8x14();
  const uint8_t* cells = bios::textMemory();
  const bool blinkOn = characterBlinkOn(now);
  for (int row = 0; row < bios::kTextRows; ++row) {
    for (int column = 0; column < bios::kTextColumns; ++column) {
      const uint8_t character = cells[(row * bios::kTextColumns + column) * 2];
      const uint8_t attribute = cells[(row * bios::kTextColumns + column) * 2 + 1];
      const uint8_t background = (attribute >> 4) & 7;
      // Bit 7 is blink: the character shows in its foreground half of the time.
      const uint8_t foreground = (attribute & 0x80) && !blinkOn ? background : attribute & 15;
      const uint8_t* glyph = font.glyph(character);
      for (int line = 0; line < 14; ++line) {
        uint8_t* out = &image.pixels[(row * 14 + line) * kScreenWidth + column * 8];
        for (int bit = 0; bit < 8; ++bit) out[bit] = (glyph[line] & (0x80 >> bit)) ? foreground : background;
      }
    }
  }
  // The cursor: scan lines start..end of its cell in the cell's foreground.
  const uint16_t shape = bios::cursorShape();
  const int start = shape >> 8, end = shape & 0xFF;
  const uint16_t position = bios::cursorPosition();
  const int row = position >> 8, column = position & 0xFF;
  if (!(start & 0x20) && cursorBlinkOn(now) && row < bios::kTextRows && column < bios::kTextColumns) {
    const uint8_t attribute = cells[(row * bios::kTextColumns + column) * 2 + 1];
    for (int line = start & 0x1F; line <= end && line < 14; ++line) {
      uint8_t* out = &image.pixels[(row * 14 + line) * kScreenWidth + column * 8];
      for (int bit = 0; bit < 8; ++bit) out[bit] = attribute & 15;
    }
  }
  // The BIOS loads the default palette when it sets a text mode.
  for (int i = 0; i < 16; ++i) image.colours[i] = platform::ega::rgbOf(platform::ega::kDefaultPalette[i]);
}

}  // namespace

bool cursorBlinkOn(platform::MachineTime now) { return (now / kCursorPhase) % 2 == 0; }
bool characterBlinkOn(platform::MachineTime now) { return (now / kCharacterPhase) % 2 == 0; }
platform::MachineTime nextBlinkChange(platform::MachineTime now) { return (now / kCursorPhase + 1) * kCursorPhase; }

bool inTextMode() { return platform::bios::videoMode() != platform::bios::kEgaHiMode; }

void captureScreen(platform::MachineTime now, ScreenImage& image) {
  image.textMode = inTextMode();
  if (image.textMode) {
    captureText(now, image);
  } else {
    captureGraphics(image);
  }
}

std::string textScreenUtf8() {
  namespace bios = platform::bios;
  const uint8_t* cells = bios::textMemory();
  std::string out;
  for (int row = 0; row < bios::kTextRows; ++row) {
    std::string line;
    for (int column = 0; column < bios::kTextColumns; ++column) {
      line += static_cast<char>(cells[(row * bios::kTextColumns + column) * 2]);
    }
    // Blanks and NULs at the end of a line are both empty cells.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\0')) line.pop_back();
    for (char& c : line) {
      if (c == '\0') c = ' ';
    }
    out += platform::cp866::toUtf8(line, true);
    out += '\n';
  }
  return out;
}

}  // namespace host
