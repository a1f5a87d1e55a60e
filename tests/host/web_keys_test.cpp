// The page's keys: the browser's key position and character become the PC
// stroke the window would give for the same key.
#include <gtest/gtest.h>

#include <optional>

#include "host/web/dom_keys.h"

namespace {

using host::web::DomModifiers;
using host::web::domStroke;

struct Case {
  const char* code;
  const char* key;
  DomModifiers modifiers;
  int scan;  // -1: no stroke
  int character;
};

TEST(WebKeys, KeyPressesBecomePcStrokes) {
  const DomModifiers none{}, ctrl{true, false, false}, alt{false, true, false}, meta{false, false, true};
  const Case cases[] = {
      // The viewer's keys, both "+" and "-" keys, and "S" in both layouts.
      {"Space", " ", none, 0x39, ' '},
      {"Equal", "+", none, 0x0D, '+'},
      {"NumpadAdd", "+", none, 0x4E, '+'},
      {"Minus", "-", none, 0x0C, '-'},
      {"NumpadSubtract", "-", none, 0x4A, '-'},
      {"KeyS", "s", none, 0x1F, 's'},
      {"KeyS", "S", none, 0x1F, 'S'},
      {"KeyS", "\xD1\x8B", none, 0x1F, 0xEB},  // ы
      {"KeyS", "\xD0\xAB", none, 0x1F, 0x9B},  // Ы
      {"Escape", "Escape", none, 0x01, 27},
      // Keys that type no text: Enter and Tab have characters, the others none.
      {"Enter", "Enter", none, 0x1C, 13},
      {"NumpadEnter", "Enter", none, 0x1C, 13},
      {"Tab", "Tab", none, 0x0F, 9},
      {"F1", "F1", none, 0x3B, 0},
      {"F10", "F10", none, 0x44, 0},
      {"ArrowUp", "ArrowUp", none, 0x48, 0},
      {"Numpad7", "Home", none, 0x47, 0},  // without Num Lock
      {"Numpad7", "7", none, 0x47, '7'},
      {"Digit0", "0", none, 0x0B, '0'},
      // A character from a key the PC has no position for takes the key it is typed on.
      {"", "\xD1\x91", none, 0x29, 0xF1},  // ё
      // Ctrl with a letter gives its control character; left Alt the scan code alone.
      {"KeyA", "a", ctrl, 0x1E, 1},
      {"Digit1", "1", ctrl, 0x02, 0},
      {"KeyA", "a", alt, 0x1E, 0},
      // Nothing: modifiers alone, the system key, characters code page 866 lacks,
      // keys with neither a position nor a character.
      {"ShiftLeft", "Shift", none, -1, 0},
      {"AltRight", "AltGraph", none, -1, 0},
      {"KeyA", "a", meta, -1, 0},
      {"KeyE", "\xE2\x82\xAC", none, -1, 0},  // €
      {"", "Unidentified", none, -1, 0},
  };
  for (const auto& c : cases) {
    const auto stroke = domStroke(c.code, c.key, c.modifiers);
    if (c.scan < 0) {
      EXPECT_FALSE(stroke) << c.code << " " << c.key;
      continue;
    }
    ASSERT_TRUE(stroke) << c.code << " " << c.key;
    EXPECT_FALSE(stroke->printScreen);
    EXPECT_EQ(stroke->key.scanCode, c.scan) << c.code << " " << c.key;
    EXPECT_EQ(stroke->key.character, c.character) << c.code << " " << c.key;
  }
}

TEST(WebKeys, PrintScreenIsNoKeyboardStroke) {
  const auto stroke = domStroke("PrintScreen", "PrintScreen", {});
  ASSERT_TRUE(stroke);
  EXPECT_TRUE(stroke->printScreen);
}

}  // namespace
