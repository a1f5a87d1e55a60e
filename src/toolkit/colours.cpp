#include "toolkit/colours.h"

namespace velt::toolkit {

ColourSet WindowColours = {15, 3, 1, 0};
ColourSet TitleColours = {14, 3, 1, 0};
ColourSet HighlightColours = {11, 1, 1, 8};
ColourSet LabelColours = {0, 3, 1, 0};
ColourSet FieldColours = {0, 7, 1, 0};
ColourSet ButtonColours = {0, 15, 1, 8};

namespace {

constexpr CharSet numericChars() {
  CharSet s;
  s.add('+');
  s.add('-');
  for (char c = '0'; c <= '9'; ++c) s.add(static_cast<uint8_t>(c));
  return s;
}

constexpr CharSet anyChar() {
  CharSet s;
  for (int c = 0; c < 256; ++c) s.add(static_cast<uint8_t>(c));
  return s;
}

}  // namespace

constinit const CharSet NumericChars = numericChars();
constinit const CharSet AnyChar = anyChar();

}  // namespace velt::toolkit
