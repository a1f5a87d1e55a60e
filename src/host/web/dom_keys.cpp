/*
 * Maps a browser key event to a PC stroke by table lookup and a fixed order of tests, keeping no
 * state between calls. The position string gives the scan code through scanCodeOfDomCode, and the
 * key string then decides the character in domStroke: a fixed one, a control character, a code
 * page 866 byte or 0. hostCommandOfDomCode stands apart and searches the host's own key list. The
 * web host asks it first for presses without Ctrl, Alt or Meta, and turns to domStroke when it
 * finds no command.
 */
#include "host/web/dom_keys.h"

#include <array>
#include <string>

#include "platform/cp866.h"

namespace host::web {
namespace {

// Codes are unique but scan codes are not: "Home" and "Numpad7" both give 0x47, so the table can
// be searched only from code to scan.
struct Position {
  std::string_view code;
  uint8_t scan;
};

// The positions that are not letters, digits or function keys.
constexpr Position kPositions[] = {
    {"Escape", 0x01},        {"Minus", 0x0C},
    {"Equal", 0x0D},         {"Backspace", 0x0E},
    {"Tab", 0x0F},           {"BracketLeft", 0x1A},
    {"BracketRight", 0x1B},  {"Enter", 0x1C},
    {"ControlLeft", 0x1D},   {"ControlRight", 0x1D},
    {"Semicolon", 0x27},     {"Quote", 0x28},
    {"Backquote", 0x29},     {"ShiftLeft", 0x2A},
    {"Backslash", 0x2B},     {"Comma", 0x33},
    {"Period", 0x34},        {"Slash", 0x35},
    {"ShiftRight", 0x36},    {"NumpadMultiply", 0x37},
    {"AltLeft", 0x38},       {"AltRight", 0x38},
    {"Space", 0x39},         {"CapsLock", 0x3A},
    {"NumLock", 0x45},       {"ScrollLock", 0x46},
    {"Home", 0x47},          {"ArrowUp", 0x48},
    {"PageUp", 0x49},        {"NumpadSubtract", 0x4A},
    {"ArrowLeft", 0x4B},     {"ArrowRight", 0x4D},
    {"NumpadAdd", 0x4E},     {"End", 0x4F},
    {"ArrowDown", 0x50},     {"PageDown", 0x51},
    {"Insert", 0x52},        {"Delete", 0x53},
    {"IntlBackslash", 0x56}, {"F11", 0x57},
    {"F12", 0x58},           {"NumpadEnter", 0x1C},
    {"NumpadDivide", 0x35},  {"NumpadDecimal", 0x53},
    {"Numpad7", 0x47},       {"Numpad8", 0x48},
    {"Numpad9", 0x49},       {"Numpad4", 0x4B},
    {"Numpad5", 0x4C},       {"Numpad6", 0x4D},
    {"Numpad1", 0x4F},       {"Numpad2", 0x50},
    {"Numpad3", 0x51},       {"Numpad0", 0x52},
};

// The letters' scan codes in the order A..Z.
constexpr uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                  0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Tests what the key means, not where it sits. CapsLock, NumLock and ScrollLock have scan codes in
// kPositions, yet domStroke drops them through this test.
bool isModifierKey(std::string_view key) {
  for (std::string_view m : {"Shift", "Control", "Alt", "AltGraph", "Meta", "OS", "CapsLock", "NumLock", "ScrollLock",
                             "Fn", "FnLock", "Hyper", "Super", "Symbol", "SymbolLock"}) {
    if (key == m) return true;
  }
  return false;
}

// The character of a named key that types none on the PC but has one (Esc,
// Enter, Backspace, Tab); nullopt for the other named keys.
std::optional<uint8_t> namedKeyCharacter(std::string_view key) {
  if (key == "Escape") return 27;
  if (key == "Enter") return 13;
  if (key == "Backspace") return 8;
  if (key == "Tab") return 9;
  return std::nullopt;
}

// One Unicode character written in UTF-8 (a named key such as "F1" is longer).
bool isOneCharacter(std::string_view key) {
  // key[0] below needs at least one byte.
  if (key.empty()) return false;
  const auto lead = static_cast<unsigned char>(key[0]);
  // The lead byte tells the length of the sequence: "ы" is D1 8B, and 0xD1 >> 5 is 6, so 2 bytes,
  // which matches. "F1" starts with an ASCII byte, so 1 against a size of 2 fails. A stray
  // continuation byte gives 0, which no non-empty key matches.
  const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  return length == key.size();
}

}  // namespace

uint8_t scanCodeOfDomCode(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return kLetters[code[3] - 'A'];
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
    // The 0 key sits after 9: "Digit9" gives 0x02 + 8 = 0x0A and "Digit0" 0x0B.
    return code[5] == '0' ? 0x0B : static_cast<uint8_t>(0x02 + (code[5] - '1'));
  }
  // At most two characters follow the F, and they must be digits, so std::stoi can neither throw
  // nor overflow.
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
    const std::string digits(code.substr(1));
    if (digits.find_first_not_of("0123456789") == std::string::npos) {
      const int n = std::stoi(digits);
      // F10 gives 0x3B + 9 = 0x44. F11 and F12 do not continue this run and are found in
      // kPositions.
      if (n >= 1 && n <= 10) return static_cast<uint8_t>(0x3B + n - 1);
    }
  }
  for (const auto& p : kPositions) {
    if (p.code == code) return p.scan;
  }
  return 0;
}

std::optional<DomStroke> domStroke(std::string_view code, std::string_view key, DomModifiers modifiers) {
  if (code == "PrintScreen" || key == "PrintScreen") return DomStroke{{0, 0}, true};
  if (modifiers.meta || isModifierKey(key)) return std::nullopt;
  const uint8_t scan = scanCodeOfDomCode(code);
  // Comes before the Ctrl and Alt tests, so Ctrl+Enter still carries 13. An event without a known
  // position takes its scan code from the character.
  if (auto fixed = namedKeyCharacter(key)) return DomStroke{{scan ? scan : scanCodeOf(*fixed), *fixed}, false};
  if (!isOneCharacter(key)) {
    // Function, cursor and editing keys: the scan code alone.
    if (scan == 0) return std::nullopt;
    return DomStroke{{scan, 0}, false};
  }
  if (modifiers.ctrl) {
    // Ctrl with a letter gives its control character; Ctrl with anything else 0.
    const char c = key.size() == 1 ? key[0] : 0;
    // Folding to lower case makes Ctrl+C and Ctrl+Shift+C both 3. A multi-byte letter has already
    // become 0 and passes on only its position.
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    if (lower >= 'a' && lower <= 'z') return DomStroke{{scan, static_cast<uint8_t>(lower - 'a' + 1)}, false};
    return DomStroke{{scan, 0}, false};
  }
  // With Alt the character is dropped, so without a scan code there would be nothing left to send.
  if (modifiers.alt) return scan ? std::optional<DomStroke>(DomStroke{{scan, 0}, false}) : std::nullopt;
  auto bytes = platform::cp866::fromUtf8(key);
  if (!bytes || bytes->size() != 1) return std::nullopt;  // code page 866 has no such character
  const auto character = static_cast<uint8_t>((*bytes)[0]);
  return DomStroke{{scan ? scan : scanCodeOf(character), character}, false};
}

std::optional<HostCommand> hostCommandOfDomCode(std::string_view code) {
  if (code.empty()) return std::nullopt;
  for (const HostKey& k : hostKeys()) {
    std::string_view codes = k.domCodes;
    while (!codes.empty()) {
      // Each turn cuts one name off the space-separated list and compares it whole, so "F1" does
      // not match "F10". Without a space, substr takes all that remains.
      const size_t space = codes.find(' ');
      if (codes.substr(0, space) == code) return k.command;
      codes = space == std::string_view::npos ? std::string_view() : codes.substr(space + 1);
    }
  }
  return std::nullopt;
}

}  // namespace host::web
