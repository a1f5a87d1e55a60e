// The PC keyboard as the program sees it: a key stroke is a scan code (set 1, the
// key's position) and a character in code page 866 (what the layout made of it).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

struct PcKey {
  uint8_t scanCode;
  uint8_t character;
};

// Scan codes of the keys that carry no character or that hosts treat specially.
namespace scan {
constexpr uint8_t kEsc = 0x01, kMinus = 0x0C, kBackspace = 0x0E, kTab = 0x0F, kEnter = 0x1C, kS = 0x1F, kSpace = 0x39,
                  kKeypadMinus = 0x4A, kKeypadPlus = 0x4E;
}  // namespace scan

// The key a character is typed on: US positions for Latin letters, digits and
// punctuation, the Russian (JCUKEN) positions for Cyrillic letters.  0 when no key
// of the keyboard carries the character (it can still be typed with Alt and the
// keypad, which gives scan code 0).
uint8_t scanCodeOf(uint8_t cp866Character);

// A viewer key by its --keys name: "space", "esc", "plus" and "minus" (the keypad
// keys), "enter", or one character (UTF-8) that code page 866 has.
std::optional<PcKey> keyByName(std::string_view name);
// The name "prtsc" stands for the print-screen key, which is no keyboard stroke.
bool isPrintScreenName(std::string_view name);

// A viewer's key press reaching the machine: the keyboard interrupt (now, or when
// the program unmasks interrupts).  The print-screen key is traced here as a
// viewer key; key strokes are traced by the keyboard hook that takes them.
void pressViewerKey(const PcKey& key);
void pressPrintScreen();

}  // namespace host
