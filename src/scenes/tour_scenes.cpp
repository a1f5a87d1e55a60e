/*
 * Plays scripted demonstrations by feeding the real menus, popup and input box from input macros
 * instead of a user. A scene puts its macro into input::macroText just before the toolkit call
 * that is to consume it, and drops the answer. keywordHelpScene() is the largest: its menu macro
 * opens readlnHelpWindow() through input::macroHook, and it later runs variableDefinitionScene().
 * The script::playSection() calls name no section, so adding, removing or reordering one changes
 * which section accompanies the steps after it.
 */
#include "scenes/tour_scenes.h"

#include "diagram/diagram_grid.h"
#include "input/macro.h"
#include "pacing/pacing.h"
#include "platform/clock.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "scenes/scene_trace.h"
#include "screen/graphics_settings.h"
#include "script/window_script.h"
#include "texts/texts.h"
#include "toolkit/dialog.h"
#include "toolkit/menu.h"
#include "toolkit/popup.h"
#include "toolkit/save_area.h"

namespace velt::scenes {

using texts::tr;
using texts::trNoop;

namespace graph = platform::graph;
namespace dos = platform::dos;
using platform::clock::delayMs;

namespace {

// One menu of a scene, played from the macro given: the scenes use neither the
// key nor the item it ends with.
void playMenu(const Str& title, std::initializer_list<Str> items, const Str& macro) {
  toolkit::PickMenu menu;
  menu.createMenu(0, 0, title, "");
  for (const Str& item : items) menu.addMenuItem(item);
  // Set before the menu is drawn and run, so the macro is already waiting when runMenu() asks for
  // input.
  input::macroText = macro;
  menu.drawMenu();
  uint8_t key = 0;
  uint16_t number = 0;
  menu.runMenu(key, number);
  menu.closeMenu();
}

// y is the line's offset inside the popup: the heading at 0, the body from 15 in steps of 10. The
// text is kept untranslated here and goes through tr() when the window is built.
struct HelpLine {
  int16_t y;
  const char* text;
};

// Stored as the environment's help file has them: several words mix Latin
// look-alike letters with Cyrillic ones.
constexpr HelpLine kReadlnHelp[] = {
    {0, trNoop("Пpoцeдуpa Readln")},
    {15, trNoop("Функция:    Bыпoлняeт пpoцeдуpу Read,  зaтeм  пepexoдит  к")},
    {25, trNoop("            cлeдующeй cтpoкe фaйлa.")},
    {35, trNoop("Oпиcaниe:   Readln( [ var f : text; ] v1 [, v2,...,vn ] )")},
    {45, trNoop("Пpимeчaния: Пpoцeдуpa Readln являeтcя pacшиpeниeм")},
    {55, trNoop("            процeдуpы Read и oпpeдeлeнa для тeкcтoвыx фaйлoв. ")},
    {65, trNoop("            Пocлe выпoлнeния пpoцeдуpы Read пpoцeдуpa Readln ")},
    {75, trNoop("            дeлaeт пpoпуcк дo нaчaлa cлeдующeй cтpoки.")},
};

// An input macro that types `text` character by character ("_c" each) between
// the tokens before and after it.
Str typingMacro(const Str& before, const Str& text, const Str& after) {
  // With "d150", "ab" and "mb1" the result is "d150 _a _b mb1"; an empty text leaves just the two
  // outer parts with one space between.
  Str macro = before + " ";
  for (char c : text) macro += Str("_") + c + " ";
  return macro + after;
}

}  // namespace

void userLevelScene() {
  SceneTrace guard("userLevelScene");
  playMenu(tr(" Кто Вы ? "), {tr(" Начинающий"), tr(" Опытный пользователь"), tr(" Профессионал")},
           "M,25 mb1 m,-20 mb1 mb1");
}

void quickHelpScene() {
  SceneTrace guard("quickHelpScene");
  containers::StringList units;
  units.init();
  for (const char* unit : {"DOS", "GRAPH", "SYSTEM"}) units.addString(unit);
  containers::ListCursor cursor;
  units.startAt(1, cursor);
  Str unit;
  while (units.nextString(cursor, unit)) {
    diagram::showStatusText(tr(" Создается файл быстрой подсказки -") + "\x01" + tr(" Сканирую ") + unit);
    // A random part on top of 300 ms makes the scan look uneven, as if the units differed in size.
    delayMs(300 + dos::random(500));
  }
  diagram::showStatusText("");
  units.done();
}

void typeHelpLine(int16_t line, const Str& text) {
  screen::pushGraphicsSettings();
  const int x = kHelpStripX;
  const int y = kHelpStripY + (line - 1) * 10;
  graph::setFillStyle(graph::SolidFill, 7);
  graph::bar(x, y - 2, x + 480, y + 8);
  graph::setColour(15);
  graph::moveTo(x, y);
  for (char c : text) {
    if (c == '\\') {
      // Backspace: one 8-pixel cell back, wiped.
      graph::moveRel(-8, 0);
      // Drawing the bar does not move the current position, so the next character lands in the
      // wiped cell. The wipe relies on the fill colour set above, and the 8-pixel step on the
      // caller having chosen the default font at size 1.
      const int cx = graph::getX(), cy = graph::getY();
      graph::bar(cx, cy, cx + 8, cy + 8);
      delayMs(100);
    } else {
      graph::outText(std::string_view(&c, 1));
    }
    // Applies to backspaces too, which therefore take at least 250 ms against 150 for a character.
    delayMs(150 + dos::random(100));
  }
  screen::popGraphicsSettings();
}

void readlnHelpWindow() {
  SceneTrace guard("readlnHelpWindow");
  script::playSection();
  toolkit::PopupWindow window;
  initPopup(window, 0, 0, toolkit::FrameStyle::Single, toolkit::TitleColours, cp(" procedure READLN "),
            toolkit::TitleColours, "", toolkit::TitleColours);
  // Marks the heading, the one line drawn in the label colours.
  bool first = true;
  for (const HelpLine& line : kReadlnHelp) {
    addPopupLine(window, 10, line.y, tr(line.text), first ? toolkit::LabelColours : toolkit::WindowColours, 0, "",
                 toolkit::WindowColours, true, toolkit::AnyChar, 1, 1);
    first = false;
  }
  drawPopup(window);
  uint32_t timer = 0;
  pacing::waitSeconds(10, timer);
  closePopup(window);
}

void variableDefinitionScene(const Str& name) {
  SceneTrace guard("variableDefinitionScene");
  script::playSection();
  playMenu(" " + name + tr(" - что это ? "), {tr("переменная"), tr("не переменная")}, "D300 M,10 M,-10 p1000 mb1");
  playMenu(tr(" Задайте класс ") + name + " ", {tr("Ячейка"), tr("Массив"), tr("Другое")}, "p1000 mb1");
  playMenu(tr(" Задайте тип ") + name + " ",
           {tr("Дробное  (2.9e-39..1.7e38)"), tr("Целое (-32768..32767)"), tr("Строка символов ('QwErTy')"),
            tr("Одиночный символ ('a')"), tr("Булева ('true','false')"), tr("Другое")},
           "m,20 m10,0 m-10,-20 p1000 mb1");
  // The second section of this scene, started after the third menu has closed and before the
  // comment box opens.
  script::playSection();
  // Types the comment "X-Объем газа" and clicks Ok.
  input::macroText = typingMacro("d150", tr("X-Объем газа"), "gb1 d200 mb1");
  Str comment;
  toolkit::inputBox(tr("Комментарий к переменной:"), comment, 30, true);
}

void keywordHelpScene() {
  SceneTrace guard("keywordHelpScene");
  screen::pushGraphicsSettings();
  const int x0 = kHelpStripX, y0 = kHelpStripY;
  toolkit::SaveArea strip;
  initSaveArea(strip);
  // Saved before the frame is drawn, from (149, 251) to the right edge of the screen and down to y
  // 325, so it takes in both frame rectangles.
  saveRect(static_cast<int16_t>(x0 - 2), static_cast<int16_t>(y0 - 4), static_cast<int16_t>(graph::getMaxX()),
           static_cast<int16_t>(y0 + 70), strip);
  graph::setColour(13);
  graph::rectangle(x0 - 1, y0 - 3, x0 + 480, y0 + 69);
  graph::rectangle(x0 - 2, y0 - 4, x0 + 481, y0 + 70);
  for (int16_t n = 1; n <= kHelpStripLines; ++n) typeHelpLine(n, "");

  graph::setColour(15);
  // Set after the blank lines but before the first typed text: typeHelpLine() chooses no font
  // itself, and its push and pop bring these settings back after each call.
  graph::setTextStyle(graph::DefaultFont, graph::HorizDir, 1);
  graph::setTextJustify(graph::LeftText, graph::TopText);
  // "read" typed, three endings tried and taken back, then erased.
  typeHelpLine(1, "readm\\r\\k\\a\\\\\\\\\\");
  script::playSection();

  // Must be in place before the menu runs, because the macro calls the hook while the menu is
  // still open.
  input::macroHook = readlnHelpWindow;
  // The click lands on "Readln"; the "c" opens the help window over the menu.
  playMenu("",
           {"KeyPressed", "ReadKey", "ReadKeyWord", "ShiftStatus", "CtrlStatus", "IsNumLocked", "IsCapsLocked",
            "IsScrollLocked", "Read", "Readln"},
           "d200 m,100 mb1 c");

  // Each of the two spaces is taken back at once, so the line ends as "ReadLn(x);", the same text
  // as the notice.
  typeHelpLine(1, "ReadLn( \\ \\x);");
  screen::showNotice("ReadLn(x);", 0);
  uint32_t timer = 0;
  pacing::waitSeconds(1, timer);
  // Hidden before the next menus open, since hiding puts back the pixels saved when the notice
  // appeared and would paint over anything drawn there since.
  screen::hideNotice();
  variableDefinitionScene("X");

  // The corner must be the one used for saving, or the background would come back shifted.
  restoreRect(static_cast<int16_t>(x0 - 2), static_cast<int16_t>(y0 - 4), strip);
  freeSaveArea(strip);
  screen::popGraphicsSettings();
}

}  // namespace velt::scenes
