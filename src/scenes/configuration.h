// The demonstrated environment's three settings and its "modes" menu: each
// setting is an item whose value stands right-aligned in its text and changes
// in place when the item is chosen; the fourth item writes "VELT.CFG".
#pragma once

#include <cstdint>

#include "containers/lists.h"

namespace velt::scenes {

// The settings, for the whole run.  The file is written, never read.
extern Str editorName;        // the external text editor, as typed or as found
extern uint8_t compilerMode;  // 1 Normal, 0 Optimize
extern uint8_t execType;      // 1 Slow, 0 Fast
// The settings back to their start values (for a new power-on: the tests).
void resetConfiguration();

// The tour's scene: item 1 chosen once, the pointer on item 4, Esc; then the
// notice "Конфигурация записана" (written or not).
void configurationScene();
// Builds, plays (from macroText) and closes the menu.
void configurationMenu();

// The item actions: they change their setting and rewrite the active item.
void toggleCompilerMode();
void toggleExecType();
void chooseEditor();
void writeConfiguration();

// Writes the three lines of "VELT.CFG" (CR LF, code page 866) into the DOS
// current directory.  Returns the I/O result of the first operation that
// failed, 0 when all went well; later operations are skipped after a failure.
int saveConfigFile();

// Replaces the value at the right end of a menu item's text, keeping the
// text's length: the last word is blanked, then the value is written
// right-aligned.  A value longer than the text keeps only its last characters.
void setItemValue(Str& text, const Str& value);

}  // namespace velt::scenes
