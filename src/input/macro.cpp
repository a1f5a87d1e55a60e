// Input macro playback: the reader of the token language and the animated
// glide of the playback pointer.
//
// A macro is read from the front of macroText, one token per call.  Tokens
// that carry a number take one separator character with it, so "MB1 MR" and
// "MB1  MR" both work, while a number glued to the next token eats that
// token's first character.

#include "input/macro.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "input/pointer.h"
#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/trace.h"

namespace velt::input {

namespace bios = platform::bios;
namespace dos = platform::dos;

bool playbackMode = false;
Str macroText;
uint16_t stepDelay = 200;
void (*macroHook)() = nullptr;
int16_t savedPointerX = 0, savedPointerY = 0;

namespace {

constexpr int kRangeCheckError = 201;
constexpr unsigned kStepMs = 20;
constexpr int32_t kMaxSteps = 50;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isDigitOrMinus(char c) { return isDigit(c) || c == '-'; }

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The length of the run of characters from `from` on that `accept` takes.
template <typename Accept>
size_t runLength(const Str& s, size_t from, Accept accept) {
  size_t n = 0;
  while (from + n < s.size() && accept(s[from + n])) ++n;
  return n;
}

// A signed 16-bit decimal number; no text at all is 0.  A text that is not a
// number is a malformed macro; a number beyond 16 bits is a range error.
int16_t parseNumber(std::string_view text) {
  if (text.empty()) return 0;
  size_t i = 0;
  const bool negative = text[0] == '-';
  if (negative) i = 1;
  if (i == text.size()) macroError();
  int32_t value = 0;
  for (; i < text.size(); ++i) {
    if (!isDigit(text[i])) macroError();
    value = value * 10 + (text[i] - '0');
    if (value > 32768) dos::runError(kRangeCheckError);
  }
  if (negative) value = -value;
  if (value > 32767) dos::runError(kRangeCheckError);
  return static_cast<int16_t>(value);
}

// Removes a token of `length` characters that ends in a number, and the one
// separator after it when there is one.
void removeNumberToken(size_t length) { macroText.erase(0, std::min(macroText.size(), length + 1)); }

// The number right after a prefix of `prefixLength` characters: the run that
// `accept` takes.  Removes the token and its separator; `given` tells whether
// there was any text for the number.
template <typename Accept>
int16_t takeNumberAfter(size_t prefixLength, Accept accept, bool* given = nullptr) {
  const size_t n = runLength(macroText, prefixLength, accept);
  const Str text = macroText.substr(prefixLength, n);
  removeNumberToken(prefixLength + n);
  if (given) *given = n > 0;
  return parseNumber(text);
}

// "M" a "," b: a is everything up to the first comma, b the digits and minus
// signs after it.  Without a comma the rest of the macro is a and b is 0.
void readRelativeMove(int16_t& a, int16_t& b) {
  const size_t comma = macroText.find(',', 1);
  if (comma == Str::npos) {
    const Str aText = macroText.substr(1);
    macroText.clear();
    a = parseNumber(aText);
    b = 0;
    return;
  }
  const Str aText = macroText.substr(1, comma - 1);
  const size_t n = runLength(macroText, comma + 1, isDigitOrMinus);
  const Str bText = macroText.substr(comma + 1, n);
  removeNumberToken(comma + 1 + n);
  a = parseNumber(aText);
  b = parseNumber(bText);
}

void readClick(int16_t& a) {
  bool given = false;
  const int16_t button = takeNumberAfter(2, isDigitOrMinus, &given);
  if (given) {
    if (button < 0 || button > 255) dos::runError(kRangeCheckError);
    if (button != 1 && button != 2) macroError();
  }
  a = button;
}

void runMacroHook() {
  if (!macroHook) return;
  hidePointerAt(pointerX, pointerY);
  macroHook();
  showPointerAt(pointerX, pointerY);
}

void tracePointerMove(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t steps) {
  if (!platform::trace::enabled()) return;
  platform::trace::Event("pointer").nums("from", {x1, y1}).nums("to", {x2, y2}).num("steps", steps).emit();
}

}  // namespace

MacroToken readMacroToken() {
  macroText.erase(0, runLength(macroText, 0, [](char c) { return c == ' '; }));
  const std::string_view front = macroText;
  MacroToken t;

  if (front.empty()) {
    t.kind = MacroKind::End;
  } else if (front[0] == 'M' && front.size() > 1 && (front[1] == ',' || isDigitOrMinus(front[1]))) {
    t.kind = MacroKind::Move;
    readRelativeMove(t.a, t.b);
  } else if (startsWith(front, "MB")) {
    t.kind = MacroKind::Click;
    readClick(t.a);
  } else if (front[0] == 'C') {
    t.kind = MacroKind::Hook;
    macroText.erase(0, 1);
    runMacroHook();
  } else if (front[0] == 'D') {
    t.kind = MacroKind::Delay;
    bool given = false;
    t.a = takeNumberAfter(1, isDigit, &given);
    if (given) stepDelay = static_cast<uint16_t>(t.a);
  } else if (front[0] == '_' && front.size() > 1) {
    t.kind = MacroKind::Key;
    t.key = static_cast<uint8_t>(front[1]);
    macroText.erase(0, 2);
  } else if (startsWith(front, "MS")) {
    t.kind = MacroKind::StorePoint;
    macroText.erase(0, 2);
    savedPointerX = pointerX;
    savedPointerY = pointerY;
  } else if (startsWith(front, "MR")) {
    t.kind = MacroKind::MoveBack;
    macroText.erase(0, 2);
    t.a = savedPointerX;
    t.b = savedPointerY;
  } else if (startsWith(front, "GB")) {
    t.kind = MacroKind::GoToButton;
    t.a = takeNumberAfter(2, isDigit);
  } else if (front[0] == 'P') {
    t.kind = MacroKind::Pause;
    t.a = takeNumberAfter(1, isDigit);
  } else if (startsWith(front, "KU") || startsWith(front, "KD")) {
    t.kind = front[1] == 'U' ? MacroKind::KeyUp : MacroKind::KeyDown;
    macroText.erase(0, 2);
  } else {
    macroError();
  }
  return t;
}

bool playPointerMove(const MacroToken& token) {
  if (token.kind == MacroKind::Move) {
    movePointer(pointerX, pointerY, pointerX + token.a, pointerY + token.b);
  } else if (token.kind == MacroKind::MoveBack) {
    movePointer(pointerX, pointerY, token.a, token.b);
  } else {
    return false;
  }
  return true;
}

void movePointer(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  hidePointerAt(static_cast<int16_t>(x1), static_cast<int16_t>(y1));

  // Coordinates are 16-bit, so the squares need more than 32 bits in general;
  // for moves on the screen this is the same sum.
  const int64_t dx = int64_t{x2} - x1;
  const int64_t dy = int64_t{y2} - y1;
  const auto length = static_cast<int64_t>(std::sqrt(static_cast<double>(dy * dy + dx * dx)));
  int32_t n = static_cast<int32_t>(std::min<int64_t>((length / 2) / 2, kMaxSteps));
  if (n == 0) n = 1;

  const double stepX = static_cast<double>(dx) / n;
  const double stepY = static_cast<double>(dy) / n;
  for (int32_t i = 1; i <= n; ++i) {
    // Each step point lies between the two ends, so it fits 32 bits; as a
    // 16-bit coordinate it wraps, as the target does (a relative move can
    // leave the 16-bit range).
    const auto px = static_cast<int16_t>(static_cast<int32_t>(std::trunc(x1 + (i - 1) * stepX)));
    const auto py = static_cast<int16_t>(static_cast<int32_t>(std::trunc(y1 + (i - 1) * stepY)));
    showPointerAt(px, py);
    platform::clock::delayMs(kStepMs);
    hidePointerAt(px, py);
  }

  pointerX = static_cast<int16_t>(x2);
  pointerY = static_cast<int16_t>(y2);
  showPointerAt(pointerX, pointerY);
  tracePointerMove(x1, y1, x2, y2, n);
}

void macroError() {
  dos::writeConsole("\a\a\a");
  dos::halt(1, dos::EndHow::Error);
}

void flushInput() {
  while (bios::keyPressed()) bios::readKey();
  if (!mousePresent) return;
  uint16_t buttons = 0;
  int16_t x = mouseX, y = mouseY;
  for (;;) {
    buttons = 0;
    readMouseState(buttons, x, y);
    if (buttons == 0) return;
    // The button is let go of while the machine waits.
    bios::idleUntilNextTick();
  }
}

void resetPlayback() {
  playbackMode = false;
  macroText.clear();
  stepDelay = 200;
  macroHook = nullptr;
  savedPointerX = 0;
  savedPointerY = 0;
}

}  // namespace velt::input
