// The input macro reader driving a pick menu, an input box and the yes/no box on
// arbitrary macro texts, with heaps from tiny to ample so that the screen
// rectangle files and the no-animation paths are taken too.
//
// Input: byte 0 picks the heap size, byte 1 the control and its shape, the rest
// is macroText (at most 255 characters).  Every run must end as a played macro
// can: the control returned, the macro was malformed (three bells, code 1), a
// number was out of range (201), the heap was exhausted (203), or the budget of
// machine time ran out.  No screen rectangle file may remain afterwards.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_machine.h"
#include "platform/cp866.h"
#include "toolkit/dialog.h"
#include "toolkit/menu.h"

namespace {

constexpr platform::MachineTime kBudget = 300 * platform::kMicrosPerSecond;

// An item's action that rewrites its own text, as the configuration menu does.
void toggleItem() {
  if (velt::toolkit::activeMenuItem == nullptr) return;
  velt::toolkit::activeMenuItem->text.assign(
      velt::toolkit::activeMenuItem->text.str() == cp(" Вкл") ? cp(" Выключено совсем") : cp(" Вкл"));
}

void playMenu(uint8_t shape) {
  velt::toolkit::PickMenu menu;
  menu.createMenu(static_cast<int16_t>((shape & 0x07) * 70), static_cast<int16_t>(((shape >> 3) & 0x03) * 60),
                  cp(" Меню "), (shape & 0x20) ? " F1 " : "");
  const int items = 3 + (shape >> 6) * 6;  // 3, 9, 15 or 21: the longer ones scroll
  for (int i = 1; i <= items; ++i) menu.addMenuItem(cp(" Пункт ") + std::to_string(i));
  menu.setItemAction(2, toggleItem);
  if (shape & 0x40) menu.visibleRows = 5;
  menu.drawMenu();
  uint8_t key = 0;
  uint16_t number = 0;
  menu.runMenu(key, number);
  menu.closeMenu();
}

bool expectedEnd(const platform::dos::ProgramEnd& end) {
  using platform::dos::EndHow;
  switch (end.how) {
    case EndHow::Complete:
    case EndHow::Close:
      return end.code == 0;
    case EndHow::Error:
      return end.code == 1 || end.code == 201 || end.code == 203;
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // 2 KiB (what the pointer images need) to 512 KiB in steps of an odd size, so
  // that every remainder modulo 8 comes up: below about 30 KiB the popups'
  // backgrounds go to files.
  const uint32_t heap = 2048u + 2053u * data[0];
  const uint8_t shape = data[1];
  const std::string macro(reinterpret_cast<const char*>(data + 2), std::min<size_t>(size - 2, 255));
  fuzz::powerOn(heap);
  const auto end = fuzz::run(kBudget, [&] {
    velt::input::macroText = macro;
    switch (shape % 3) {
      case 0:
        playMenu(static_cast<uint8_t>(shape / 3));
        break;
      case 1: {
        velt::Str text = "ABC";
        velt::toolkit::inputBox(cp(" Имя файла "), text, static_cast<uint8_t>(1 + shape / 3 % 40), (shape & 0x80) != 0);
        break;
      }
      default:
        velt::toolkit::askYesNo(cp(" Вопрос "), cp("Первая строка$вторая строка"));
        break;
    }
  });
  if (!expectedEnd(end)) fuzz::fail("macro", end);
  fuzz::requireNoneLeft(".ptr");
  fuzz::powerOff();
  return 0;
}
