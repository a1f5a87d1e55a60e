/*
 * Translates SDL key events three ways: to a PC scan code by table, to the kind of character the
 * key yields, and to a host command. The scan code and the command depend on the key's position,
 * while keyMeaning() also looks at the layout's symbol and the modifiers. The three functions keep
 * no state besides the table, which is built once. SDL_MAIN_HANDLED has to be defined before SDL's
 * header is included, or SDL may rename the program's main().
 */
#define SDL_MAIN_HANDLED
#include "host/sdl_keys.h"

#include <array>

namespace host {
namespace {

// Positions not assigned below stay 0, which pcScanCode() returns for keys without a PC code.
std::array<uint8_t, SDL_NUM_SCANCODES> buildScanTable() {
  std::array<uint8_t, SDL_NUM_SCANCODES> t{};
  // Letters in the US positions.
  const uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                               0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  // SDL numbers A to Z consecutively, so the array is in alphabetical order: C is i = 2 and gets
  // 0x2E.
  for (int i = 0; i < 26; ++i) t[SDL_SCANCODE_A + i] = letters[i];
  // SDL puts 0 after 9, as the PC does, but the loop stops at 9: key 5 is i = 4 and gets 0x06.
  for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_1 + i] = static_cast<uint8_t>(0x02 + i);
  t[SDL_SCANCODE_0] = 0x0B;
  t[SDL_SCANCODE_RETURN] = 0x1C;
  t[SDL_SCANCODE_ESCAPE] = 0x01;
  t[SDL_SCANCODE_BACKSPACE] = 0x0E;
  t[SDL_SCANCODE_TAB] = 0x0F;
  t[SDL_SCANCODE_SPACE] = 0x39;
  t[SDL_SCANCODE_MINUS] = 0x0C;
  t[SDL_SCANCODE_EQUALS] = 0x0D;
  t[SDL_SCANCODE_LEFTBRACKET] = 0x1A;
  t[SDL_SCANCODE_RIGHTBRACKET] = 0x1B;
  t[SDL_SCANCODE_BACKSLASH] = 0x2B;
  t[SDL_SCANCODE_NONUSHASH] = 0x2B;
  t[SDL_SCANCODE_SEMICOLON] = 0x27;
  t[SDL_SCANCODE_APOSTROPHE] = 0x28;
  t[SDL_SCANCODE_GRAVE] = 0x29;
  t[SDL_SCANCODE_COMMA] = 0x33;
  t[SDL_SCANCODE_PERIOD] = 0x34;
  t[SDL_SCANCODE_SLASH] = 0x35;
  t[SDL_SCANCODE_NONUSBACKSLASH] = 0x56;
  t[SDL_SCANCODE_CAPSLOCK] = 0x3A;
  // F1 to F10 run from 0x3B to 0x44; F11 and F12 do not continue that run and are set singly.
  for (int i = 0; i < 10; ++i) t[SDL_SCANCODE_F1 + i] = static_cast<uint8_t>(0x3B + i);
  t[SDL_SCANCODE_F11] = 0x57;
  t[SDL_SCANCODE_F12] = 0x58;
  t[SDL_SCANCODE_SCROLLLOCK] = 0x46;
  t[SDL_SCANCODE_NUMLOCKCLEAR] = 0x45;
  // The table holds one byte without the E0 prefix, so the editing and cursor keys share their
  // codes with the keypad: Insert and keypad 0 are both 0x52.
  t[SDL_SCANCODE_INSERT] = 0x52;
  t[SDL_SCANCODE_HOME] = 0x47;
  t[SDL_SCANCODE_PAGEUP] = 0x49;
  t[SDL_SCANCODE_DELETE] = 0x53;
  t[SDL_SCANCODE_END] = 0x4F;
  t[SDL_SCANCODE_PAGEDOWN] = 0x51;
  t[SDL_SCANCODE_RIGHT] = 0x4D;
  t[SDL_SCANCODE_LEFT] = 0x4B;
  t[SDL_SCANCODE_DOWN] = 0x50;
  t[SDL_SCANCODE_UP] = 0x48;
  t[SDL_SCANCODE_KP_DIVIDE] = 0x35;
  t[SDL_SCANCODE_KP_MULTIPLY] = 0x37;
  t[SDL_SCANCODE_KP_MINUS] = 0x4A;
  t[SDL_SCANCODE_KP_PLUS] = 0x4E;
  t[SDL_SCANCODE_KP_ENTER] = 0x1C;
  const uint8_t keypad[10] = {0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49, 0x52};  // 1..9, 0
  // Follows SDL's order, in which keypad 0 comes after 9: keypad 5 is i = 4 and gets 0x4C.
  for (int i = 0; i < 10; ++i) t[SDL_SCANCODE_KP_1 + i] = keypad[i];
  t[SDL_SCANCODE_KP_PERIOD] = 0x53;
  // Left and right Ctrl share a code, as do the Alt keys, while the two Shift keys have codes of
  // their own.
  t[SDL_SCANCODE_LCTRL] = t[SDL_SCANCODE_RCTRL] = 0x1D;
  t[SDL_SCANCODE_LSHIFT] = 0x2A;
  t[SDL_SCANCODE_RSHIFT] = 0x36;
  t[SDL_SCANCODE_LALT] = t[SDL_SCANCODE_RALT] = 0x38;
  return t;
}

bool isKeypadDigit(SDL_Scancode code) {
  return (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_0) || code == SDL_SCANCODE_KP_PERIOD;
}

}  // namespace

uint8_t pcScanCode(SDL_Scancode code) {
  static const auto table = buildScanTable();
  // The range check keeps an unexpected code from indexing outside the table.
  return code >= 0 && code < SDL_NUM_SCANCODES ? table[code] : 0;
}

// The order of the tests matters: keys fixed by position come first, then the keypad without Num
// Lock, then keys without a printable symbol, and only then Ctrl and left Alt.
KeyMeaning keyMeaning(const SDL_Keysym& key) {
  switch (key.scancode) {
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_CAPSLOCK:
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_SCROLLLOCK:
    case SDL_SCANCODE_MODE:
      return {KeyKind::Modifier, 0};
    case SDL_SCANCODE_ESCAPE:
      return {KeyKind::Fixed, 27};
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return {KeyKind::Fixed, 13};
    case SDL_SCANCODE_BACKSPACE:
      return {KeyKind::Fixed, 8};
    case SDL_SCANCODE_TAB:
      return {KeyKind::Fixed, 9};
    default:
      break;
  }
  // Without Num Lock the keypad's digits are cursor keys.
  if (isKeypadDigit(key.scancode) && !(key.mod & KMOD_NUM)) return {KeyKind::Fixed, 0};
  const bool typing = key.sym >= 0x20 && key.sym < 0x7F;
  // SDL's symbols for keypad keys lie outside the ASCII range, so these are recognised by
  // position.
  const bool keypadOperator = key.scancode == SDL_SCANCODE_KP_PLUS || key.scancode == SDL_SCANCODE_KP_MINUS ||
                              key.scancode == SDL_SCANCODE_KP_MULTIPLY || key.scancode == SDL_SCANCODE_KP_DIVIDE;
  // SDLK_SCANCODE_MASK marks symbols that stand for a position and not a character. F1 has it and
  // becomes Fixed 0; a Cyrillic letter lacks it and becomes Typing.
  if (!typing && !keypadOperator && !isKeypadDigit(key.scancode)) {
    // Function, cursor and editing keys, and keys of other layouts that SDL
    // names by a code point of their own (Cyrillic letters): the latter type text.
    if (key.sym >= 0x80 && !(key.sym & SDLK_SCANCODE_MASK)) return {KeyKind::Typing, 0};
    return {KeyKind::Fixed, 0};
  }
  // Tested before Alt, so Ctrl with left Alt and a letter still gives the control character.
  if (key.mod & KMOD_CTRL) {
    // Ctrl with a letter gives its control character; Ctrl with anything else 0.
    const SDL_Keycode lower = key.sym >= 'A' && key.sym <= 'Z' ? key.sym + 32 : key.sym;
    // Ctrl+C gives 'c' - 'a' + 1 = 3.
    if (lower >= 'a' && lower <= 'z') return {KeyKind::Fixed, static_cast<uint8_t>(lower - 'a' + 1)};
    return {KeyKind::Fixed, 0};
  }
  // Left Alt keys give the scan code alone; right Alt is AltGr and types.
  if (key.mod & KMOD_LALT) return {KeyKind::Fixed, 0};
  return {KeyKind::Typing, 0};
}

std::optional<HostCommand> hostCommandOf(const SDL_Keysym& key) {
  // Shift and the lock keys do not matter here; right Alt does, as KMOD_ALT covers both sides.
  if (key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return std::nullopt;
  switch (key.scancode) {
    case SDL_SCANCODE_P:
    case SDL_SCANCODE_PAUSE:
      return HostCommand::Pause;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_PAGEDOWN:
      return HostCommand::NextChapter;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_PAGEUP:
      return HostCommand::PreviousChapter;
    case SDL_SCANCODE_HOME:
      return HostCommand::TourStart;
    case SDL_SCANCODE_RIGHTBRACKET:
      return HostCommand::Faster;
    case SDL_SCANCODE_LEFTBRACKET:
      return HostCommand::Slower;
    case SDL_SCANCODE_BACKSPACE:
      return HostCommand::NormalSpeed;
    case SDL_SCANCODE_F12:
      return HostCommand::Screenshot;
    case SDL_SCANCODE_M:
      return HostCommand::Mute;
    case SDL_SCANCODE_UP:
      return HostCommand::VolumeUp;
    case SDL_SCANCODE_DOWN:
      return HostCommand::VolumeDown;
    default:
      return std::nullopt;
  }
}

}  // namespace host
