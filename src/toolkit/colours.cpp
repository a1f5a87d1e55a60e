/*
 * Builds both character sets at compile time, so other files' static initialisers can already use
 * them.
 */
#include "toolkit/colours.h"

namespace velt::toolkit {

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
  // An int counter, since a uint8_t would wrap at 255 and never end the loop.
  for (int c = 0; c < 256; ++c) s.add(static_cast<uint8_t>(c));
  return s;
}

}  // namespace

constinit const CharSet NumericChars = numericChars();
constinit const CharSet AnyChar = anyChar();

}  // namespace velt::toolkit
