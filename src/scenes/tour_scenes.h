// The scenes of the first half of the tour: the question of the user's level,
// the quick-help scan, the keyword help with its typed editor line, the READLN
// help window, and the definition of a variable.
#pragma once

#include <cstdint>

#include "containers/lists.h"

namespace velt::scenes {

// The editor strip of the keyword help: seven text lines from (151, 255), 10
// pixels apart.
constexpr int kHelpStripX = 151;
constexpr int kHelpStripY = 255;
constexpr int kHelpStripLines = 7;

void userLevelScene();
void quickHelpScene();
void keywordHelpScene();
// Clears editor line `line` (1..7) and types `text` on it character by
// character; a backslash takes the last character back.
void typeHelpLine(int16_t line, const Str& text);
// The help window on READLN, opened by the keyword menu's macro hook.
void readlnHelpWindow();
// The three menus that define the variable `name`, and its comment box.
void variableDefinitionScene(const Str& name);

}  // namespace velt::scenes
