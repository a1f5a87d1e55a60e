// One stop of the debugger while the sample program runs: the program's text
// screen shown in graphics, the current source line in a bar at the bottom and
// the debug menu; two of its entries open the variables window and the map.
// The program's text screen comes back unchanged afterwards.
#pragma once

#include "containers/lists.h"
#include "toolkit/save_area.h"

namespace velt::scenes {

// What the source bar covers, between showSourceBar and hideSourceBar.
extern toolkit::SaveArea sourceBarArea;

// The caller has put the macro for the debug menu (and the views it opens) into
// macroText.  With playScript the next script section plays while the menu is up.
void debugStep(const Str& line, bool playScript);
// The blue bar over (0, 300)-(639, 349) with three lines of white text.
void showSourceBar(const Str& text1, const Str& text2, const Str& text3);
void hideSourceBar();
// Menu entry "Переменные": the variables menu, then the window of D.
void debugVariablesAction();
// Menu entry "Карта": the zoomed map for a second.
void debugMapAction();

// The source bar's save area empty, for a freshly powered-on machine.
void resetDebugStep();

}  // namespace velt::scenes
