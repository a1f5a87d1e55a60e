// Colour sets and character sets of the window toolkit: the six global colour
// schemes that windows, menus, fields and buttons are drawn in, and the sets of
// characters an input field accepts.
#pragma once

#include <cstdint>

namespace velt::toolkit {

// Every colour parameter of the toolkit: text (or frame) colour, the fill colour
// and fill pattern of the area behind it, and a shadow colour.
struct ColourSet {
  uint8_t ink;
  uint8_t fill;
  uint8_t pattern;  // fill pattern of the graphics library (1 = solid)
  uint8_t extra;    // shadow colour of windows and buttons
  friend bool operator==(const ColourSet&, const ColourSet&) = default;
};

inline constexpr ColourSet WindowColours = {15, 3, 1, 0};
inline constexpr ColourSet TitleColours = {14, 3, 1, 0};
inline constexpr ColourSet HighlightColours = {11, 1, 1, 8};
inline constexpr ColourSet LabelColours = {0, 3, 1, 0};
inline constexpr ColourSet FieldColours = {0, 7, 1, 0};
inline constexpr ColourSet ButtonColours = {0, 15, 1, 8};

// A set of the 256 byte values, one bit each, so that it can live inside a
// record copied byte for byte.
struct CharSet {
  uint8_t bits[32] = {};
  constexpr bool has(uint8_t c) const { return (bits[c >> 3] >> (c & 7)) & 1; }
  constexpr void add(uint8_t c) { bits[c >> 3] = static_cast<uint8_t>(bits[c >> 3] | (1u << (c & 7))); }
};

extern const CharSet NumericChars;  // "+", "-", "0".."9"
extern const CharSet AnyChar;       // all 256 values

}  // namespace velt::toolkit
