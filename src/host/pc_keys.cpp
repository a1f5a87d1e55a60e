#include "host/pc_keys.h"

#include <array>
#include <string_view>

#include "platform/bios.h"
#include "platform/cp866.h"
#include "platform/trace.h"

namespace host {
namespace {

// Each row lists the characters of consecutive keys from a first scan code:
// unshifted, shifted, and the Russian layout's letters where it has them.
struct KeyRow {
  uint8_t first;
  std::u32string_view plain, shifted, russian, russianShifted;
};
constexpr KeyRow kRows[] = {
    {0x02, U"1234567890-=", U"!@#$%^&*()_+", U"", U""},
    {0x10, U"qwertyuiop[]", U"QWERTYUIOP{}", U"йцукенгшщзхъ", U"ЙЦУКЕНГШЩЗХЪ"},
    {0x1E, U"asdfghjkl;'`", U"ASDFGHJKL:\"~", U"фывапролджэё", U"ФЫВАПРОЛДЖЭЁ"},
    {0x2B, U"\\zxcvbnm,./", U"|ZXCVBNM<>?", U"\\ячсмитьбю.", U"/ЯЧСМИТЬБЮ,"},
    {0x39, U" ", U" ", U"", U""},
};

std::array<uint8_t, 256> buildTable() {
  std::array<uint8_t, 256> table{};
  auto put = [&](std::u32string_view chars, uint8_t first) {
    for (size_t i = 0; i < chars.size(); ++i) {
      auto byte = platform::cp866::fromUnicode(chars[i]);
      // The first layout to claim a character keeps it: US positions win for the
      // punctuation that both layouts have.
      if (byte && table[*byte] == 0) table[*byte] = static_cast<uint8_t>(first + i);
    }
  };
  for (const auto& row : kRows) {
    put(row.plain, row.first);
    put(row.shifted, row.first);
  }
  for (const auto& row : kRows) {
    put(row.russian, row.first);
    put(row.russianShifted, row.first);
  }
  table[27] = scan::kEsc;
  table[13] = scan::kEnter;
  table[8] = scan::kBackspace;
  table[9] = scan::kTab;
  return table;
}

}  // namespace

uint8_t scanCodeOf(uint8_t cp866Character) {
  static const std::array<uint8_t, 256> table = buildTable();
  return table[cp866Character];
}

std::optional<PcKey> keyByName(std::string_view name) {
  if (name == "space") return PcKey{scan::kSpace, 32};
  if (name == "esc") return PcKey{scan::kEsc, 27};
  if (name == "plus") return PcKey{scan::kKeypadPlus, '+'};
  if (name == "minus") return PcKey{scan::kKeypadMinus, '-'};
  if (name == "enter") return PcKey{scan::kEnter, 13};
  auto bytes = platform::cp866::fromUtf8(name);
  if (!bytes || bytes->size() != 1) return std::nullopt;
  uint8_t character = static_cast<uint8_t>((*bytes)[0]);
  if (character < 32) return std::nullopt;  // control characters have names or no key
  return PcKey{scanCodeOf(character), character};
}

bool isPrintScreenName(std::string_view name) { return name == "prtsc"; }

void pressViewerKey(const PcKey& key) {
  // The keyboard hook traces the key when it takes it from the buffer.
  platform::bios::keyStroke(key.scanCode, key.character);
}

void pressPrintScreen() {
  // No handler of the program traces this one.
  platform::trace::Event("key").utf8("kind", "viewer").utf8("name", "prtsc").emit();
  platform::bios::printScreenPressed();
}

}  // namespace host
