#include "scenes/configuration.h"

#include <algorithm>
#include <optional>
#include <string>

#include "diagram/diagram_grid.h"
#include "input/macro.h"
#include "pacing/pacing.h"
#include "platform/clock.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "scenes/scene_trace.h"
#include "screen/graphics_settings.h"
#include "texts/texts.h"
#include "toolkit/dialog.h"
#include "toolkit/menu.h"
#include "toolkit/strings.h"

namespace velt::scenes {

using texts::tr;

namespace dos = platform::dos;

Str editorName = "ne.com";
uint8_t compilerMode = 1;
uint8_t execType = 0;

void resetConfiguration() {
  editorName = "ne.com";
  compilerMode = 1;
  execType = 0;
}

namespace {

constexpr const char* kConfigFileName = "VELT.CFG";
constexpr size_t kMaxString = 255;

// The labels are padded to 31 columns, so that the values of items 1 and 2 (14
// columns) end at column 45; item 3's label to 53, from which the editor's name
// takes back what it needs.
constexpr size_t kLabelWidth = 31, kEditorLabelWidth = 53;

Str paddedLabel(const Str& label, size_t width) {
  return label + Str(label.size() < width ? width - label.size() : 1, ' ');
}

Str compilerLabel() { return paddedLabel(tr("Компиляция"), kLabelWidth); }
Str execLabel() { return paddedLabel(tr("Схема запуска"), kLabelWidth); }
Str editorLabel() { return paddedLabel(tr("Внешний редактор"), kEditorLabelWidth); }

Str compilerValue() { return compilerMode == 1 ? tr("Нормальная") : tr("Оптимизирующая"); }
Str execValue() { return execType == 0 ? tr("Быстрая") : tr("Медленная"); }

// Values padded on the left to the 14 columns of items 1 and 2.
Str padded(const Str& value) { return Str(value.size() < 14 ? 14 - value.size() : 0, ' ') + value; }

// The actions run with activeMenuItem on a copy of the chosen item.
void setActiveItemValue(const Str& value) {
  if (!toolkit::activeMenuItem) return;
  Str text = toolkit::activeMenuItem->text.str();
  setItemValue(text, value);
  toolkit::activeMenuItem->text.assign(text);
}

}  // namespace

void setItemValue(Str& text, const Str& value) {
  const size_t length = text.size();
  // Blank the last word, back to the space before it (or the start).
  for (size_t i = length; i > 0 && text[i - 1] != ' '; --i) text[i - 1] = ' ';
  // Right-aligned, and never before the text's first character.
  const size_t n = std::min(length, value.size());
  std::copy(value.end() - static_cast<std::ptrdiff_t>(n), value.end(), text.end() - static_cast<std::ptrdiff_t>(n));
}

void toggleCompilerMode() {
  compilerMode = static_cast<uint8_t>(1 - compilerMode);
  setActiveItemValue(compilerValue());
}

void toggleExecType() {
  execType = static_cast<uint8_t>(1 - execType);
  setActiveItemValue(execValue());
}

void chooseEditor() {
  Str text = editorName;
  Str found;
  for (;;) {
    toolkit::inputBox(tr("Задайте название редактора : "), text, 25, true);
    if (text.empty()) return;
    text = toolkit::upCase437(text);
    // The platform looks as given, then in the program's own directory and
    // along PATH.
    std::optional<std::string> hit;
    if (toolkit::hasExtension(text)) {
      hit = dos::findProgramFile(text);
    } else {
      hit = dos::findProgramFile(toolkit::forceExtension(text, "EXE"));
      if (!hit) hit = dos::findProgramFile(toolkit::forceExtension(text, "COM"));
    }
    if (hit) found = *hit;
    if (!hit) {
      screen::showNoticeAndWait(tr("Ошибка - не могу найти такой файл"));
      return;
    }
    if (found == text) break;
    if (toolkit::askYesNo(tr(" Найден файл "), found + tr(" - это то, что нужно?"))) break;
  }
  if (found.size() > kMaxString) found.resize(kMaxString);
  editorName = found;
  setActiveItemValue(found);
}

int saveConfigFile() {
  dos::File file;
  int result = file.create(kConfigFileName);
  auto writeLine = [&](const Str& line) {
    if (result != 0) return;
    const Str bytes = line + "\r\n";
    result = file.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  };
  writeLine("TextEditor=" + editorName);
  writeLine(Str("Compilator=") + (compilerMode == 1 ? "Normal" : "Optimize"));
  writeLine(Str("ExecType=") + (execType == 1 ? "Slow" : "Fast"));
  if (file.isOpen()) {
    const int closed = file.close();
    if (result == 0) result = closed;
  }
  return result;
}

void writeConfiguration() {
  if (saveConfigFile() != 0) {
    screen::showNoticeAndWait(tr("Внимание - сбой при записи!"));
    return;
  }
  screen::showNotice(tr("Конфигурация записана"), 0);
  platform::clock::delayMs(500);
  screen::hideNotice();
}

void configurationMenu() {
  diagram::showStatusText(Str("\x1F\x1E") + tr(" - выбор режима, <Enter> - конфигурирование") + "\x01" +
                          tr("<Esc> - отказ"));
  toolkit::PickMenu menu;
  menu.createMenu(0, 0, tr(" Режимы "), "");

  menu.addMenuItem(compilerLabel() + padded(compilerValue()));
  menu.setItemAction(1, toggleCompilerMode);
  const Str execItem = execLabel() + padded(execValue());
  menu.addMenuItem(execItem);
  menu.setItemAction(2, toggleExecType);
  const size_t n = execItem.size();

  std::erase(editorName, ' ');
  // The label gives way to the name so that the item is no longer than item 2;
  // a name longer than that leaves no label at all.
  Str label = editorLabel();
  while (!label.empty() && label.size() + editorName.size() > n) label.pop_back();
  menu.addMenuItem(label + editorName);
  menu.setItemAction(3, chooseEditor);

  menu.addMenuItem(tr("Записать конфигурацию"));
  menu.setItemAction(4, writeConfiguration);

  menu.drawMenu();
  uint8_t key = 0;
  uint16_t number = 0;
  menu.runMenu(key, number);
  menu.closeMenu();
}

void configurationScene() {
  SceneTrace guard("configurationScene");
  input::macroText = "p1000 mb1 m,35 mb1 _\x1B";
  configurationMenu();
  // Shown whether or not the file was written.
  screen::showNotice(tr("Конфигурация записана"), 0);
  uint32_t timer = 0;
  pacing::waitSeconds(1, timer);
  screen::hideNotice();
}

}  // namespace velt::scenes
