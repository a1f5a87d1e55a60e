// From the browser's keyboard events to the PC keyboard: the scan code of the
// key's position (KeyboardEvent.code) and the character the viewer's layout made
// of it (KeyboardEvent.key), in code page 866, so that "S" on a Russian layout is
// "ы" as in the window.
#pragma once

#include <optional>
#include <string_view>

#include "host/host_keys.h"
#include "host/pc_keys.h"

namespace host::web {

struct DomModifiers {
  bool ctrl = false;
  bool alt = false;  // the left Alt; AltGr types its character
  bool meta = false;
};

struct DomStroke {
  PcKey key{0, 0};
  bool printScreen = false;
};

// PC scan code (set 1) of a key position; 0 for positions the PC keyboard lacks.
uint8_t scanCodeOfDomCode(std::string_view code);

// The stroke a key press makes, or nothing: modifier keys alone, keys with the
// system (Meta) key, characters that code page 866 does not have, and keys the
// PC keyboard has no position or character for.
std::optional<DomStroke> domStroke(std::string_view code, std::string_view key, DomModifiers modifiers);

// The host's command of a key position (hostKeys()), if it has one: such keys
// never reach the PC.
std::optional<HostCommand> hostCommandOfDomCode(std::string_view code);

}  // namespace host::web
