// From SDL's keyboard events to the PC keyboard: the scan code of a key's
// position, and the character of the keys that type none (Esc, Enter, the
// function and cursor keys).  The characters of the typing keys come from the
// text the user's layout makes of them (SDL_TEXTINPUT), converted to code page 866.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "host/host_keys.h"

namespace host {

// PC scan code (set 1) of a key position; 0 for keys the PC keyboard lacks.
uint8_t pcScanCode(SDL_Scancode code);

// The character of a key that types no text (Esc 27, Enter 13, Backspace 8,
// Tab 9, 0 for function, cursor and editing keys), or nullopt for a typing key
// whose character comes with the text event.  Modifier keys give nothing: the
// BIOS buffers no key for them.
enum class KeyKind { Modifier, Fixed, Typing };
struct KeyMeaning {
  KeyKind kind;
  uint8_t character;  // for Fixed
};
KeyMeaning keyMeaning(const SDL_Keysym& key);

// The host key a key press is, if it is one (with Ctrl, Alt or the logo key held
// it is none: those combinations stay the PC's).
std::optional<HostCommand> hostCommandOf(const SDL_Keysym& key);

}  // namespace host
