/*
 * Plays one stop of the debugger over the program's saved text screen. debugStep saves that
 * screen, switches to graphics if needed, puts up the source bar and the debug menu, and takes
 * them down in reverse order, the text screen last. Two menu entries call back into
 * debugVariablesAction and debugMapAction, which each play a script section of their own while the
 * menu waits. The bar's background is kept in the one shared sourceBarArea, so showSourceBar and
 * hideSourceBar belong in pairs.
 */
#include "scenes/debug_step.h"

#include <cstdint>

#include "diagram/diagram_grid.h"
#include "diagram/diagram_view.h"
#include "input/keys.h"
#include "input/pointer.h"
#include "pacing/pacing.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "scenes/scene_trace.h"
#include "scenes/text_screen.h"
#include "screen/graphics_settings.h"
#include "script/window_script.h"
#include "texts/texts.h"
#include "toolkit/button.h"
#include "toolkit/colours.h"
#include "toolkit/dialog.h"
#include "toolkit/menu.h"
#include "toolkit/popup.h"

namespace velt::scenes {

using texts::tr;

namespace graph = platform::graph;

toolkit::SaveArea sourceBarArea;

namespace {

void blacken(int x1, int y1, int x2, int y2) {
  screen::pushGraphicsSettings();
  graph::setFillStyle(graph::SolidFill, 0);
  graph::bar(x1, y1, x2, y2);
  screen::popGraphicsSettings();
}

}  // namespace

void debugStep(const Str& line, bool playScript) {
  SceneTrace guard("debugStep");
  saveTextScreen();
  // The text screen is saved before this switch, while its own mode is still on. When graphics is
  // already active, neither the switch nor the replay runs.
  if (isTextMode()) {
    enterGraphicsMode();
    replayTextScreen();
  }

  toolkit::PickMenu menu;
  menu.createMenu(450, 0, tr(" Отладка "), "");
  menu.centred = false;
  showSourceBar("", line, "");
  menu.addMenuItem(tr("Следующий шаг"));
  menu.addMenuItem(tr("Переменные"));
  menu.addMenuItem(tr("Карта"));
  menu.addMenuItem(tr("Закончить программу"));
  // Items count from 1 in the order added, so 2 and 3 are the variables and the map. An item
  // inserted above them shifts these numbers.
  menu.setItemAction(2, debugVariablesAction);
  menu.setItemAction(3, debugMapAction);

  menu.drawMenu();
  uint8_t key = 0;
  uint16_t number = 0;
  // key and number are not looked at afterwards; a choice takes effect through the item actions,
  // and the stop then closes the same way.
  menu.runMenu(key, number);
  if (playScript) script::playSection();  // the menu stays up meanwhile

  menu.closeMenu();
  hideSourceBar();
  restoreTextScreen();
}

// Saves the background before painting over it. The rows stand 10 pixels apart, at y = 310, 320
// and 330; debugStep fills only the middle one, so its source line appears at y = 320.
void showSourceBar(const Str& text1, const Str& text2, const Str& text3) {
  screen::pushGraphicsSettings();
  saveRect(0, 300, 639, 349, sourceBarArea);
  graph::setFillStyle(graph::SolidFill, 1);
  graph::bar(0, 300, 639, 349);
  graph::setColour(9);
  graph::rectangle(2, 302, 637, 347);
  graph::setTextStyle(graph::DefaultFont, graph::HorizDir, 1);
  graph::setTextJustify(graph::LeftText, graph::TopText);
  graph::setColour(15);
  graph::outTextXY(10, 310, text1);
  graph::outTextXY(10, 320, text2);
  graph::outTextXY(10, 330, text3);
  screen::popGraphicsSettings();
}

void hideSourceBar() { restoreRect(0, 300, sourceBarArea); }

void debugVariablesAction() {
  script::playSection();

  // The window is prepared before the variables menu runs but drawn after it, while that menu is
  // still open. Closing goes the other way: window first, then menu.
  toolkit::PopupWindow window;
  initPopup(window, 0, 0, toolkit::FrameStyle::Single, toolkit::WindowColours, tr(" Переменная D "),
            toolkit::TitleColours, "", toolkit::WindowColours);
  addPopupLine(window, 10, 5, "D = 16.00000", toolkit::WindowColours, 10, "", toolkit::FieldColours, false,
               toolkit::NumericChars, 0, 0);
  addPopupLine(window, 10, 15, tr("Изменить ее?"), toolkit::LabelColours, 10, "", toolkit::FieldColours, false,
               toolkit::NumericChars, 0, 0);
  // Both answers press Enter: the dialog ends the same way whichever is chosen.
  toolkit::Button yes, no;
  initButton(yes, 10, 35, tr("  Да  "), toolkit::ButtonColours, toolkit::ButtonColours, input::kEnterKey, 0, 3);
  initButton(no, 90, 35, tr("  Нет "), toolkit::ButtonColours, toolkit::ButtonColours, input::kEnterKey, 0, 3);
  addPopupButton(window, yes);
  addPopupButton(window, no);

  toolkit::PickMenu variables;
  variables.createMenu(400, 40, tr("Переменные :"), "");
  for (const char* name : {"A", "B", "C", "D", "X", "X1", "X2", "C", "Q"}) variables.addMenuItem(name);
  variables.centred = false;
  variables.drawMenu();
  uint8_t key = 0;
  uint16_t number = 0;
  variables.runMenu(key, number);  // whichever is picked, the window shows D

  input::hidePointerAt(input::pointerX, input::pointerY);
  drawPopup(window);
  runDialog(window, key);
  doneButton(yes);
  doneButton(no);
  closePopup(window);
  variables.closeMenu();
}

void debugMapAction() {
  toolkit::SaveArea map;
  initSaveArea(map);
  // Must come before the blackening, or the black box itself would be put back at the end.
  saveRect(0, 0, 149, 250, map);
  blacken(0, 0, 149, 250);
  diagram::diagramView.mapZoomed = true;
  diagram::drawMapPanel();
  script::playSection();
  input::hideMousePointer();
  // Reaches below the saved rectangle: rows 251..255 stay black until the stop ends.
  blacken(0, 235, 149, 255);
  uint32_t timer = 0;
  pacing::waitSeconds(1, timer);
  restoreRect(0, 0, map);
  freeSaveArea(map);
}

void resetDebugStep() { toolkit::initSaveArea(sourceBarArea); }

}  // namespace velt::scenes
