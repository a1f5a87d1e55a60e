// Font tables, converted at build time from Debian's console fonts (8 x 8 and
// 8 x 14, code page 866) and Hershey vector fonts (the small stroked font and the
// triplex font, with Cyrillic glyphs placed on their code page 866 positions).
#pragma once

#include <cstdint>

namespace platform::fonts {

struct BitmapFont {
  int width;              // 8
  int height;             // 8 or 14
  const uint8_t* glyphs;  // 256 x height bytes; bit 7 is the leftmost pixel
  const uint8_t* glyph(uint8_t c) const { return glyphs + c * height; }
};
const BitmapFont& bitmap8x8();
const BitmapFont& bitmap8x14();

// A stroked glyph is a list of pen moves in font units: x to the right from the
// glyph's left edge, y downwards from the top of the capitals (so capitals span
// 0..capHeight and descenders go below capHeight).
struct StrokeOp {
  int8_t x;
  int8_t y;
  uint8_t draw;  // 0: move there with the pen up, 1: draw a line there
};
struct StrokeGlyph {
  uint16_t first;  // index of the first op
  uint16_t count;  // number of ops (0 for a blank)
  int8_t advance;  // pen advance in font units
};
struct StrokeFont {
  const char* name;           // "LITT", "TRIP"
  int capHeight;              // font units from the top of the capitals to the baseline
  int ascent;                 // units above the baseline that accents and tall letters reach (>= capHeight)
  int descent;                // units below the baseline
  float pixelsPerUnit;        // scale at character size 4, the stroked fonts' natural size
  const StrokeGlyph* glyphs;  // 256 entries, indexed by code page 866 byte
  const StrokeOp* ops;
};
const StrokeFont& smallFont();
const StrokeFont& triplexFont();

}  // namespace platform::fonts
