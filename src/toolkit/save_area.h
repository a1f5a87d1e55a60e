// Screen save areas: a rectangle of the screen kept in a heap block, or, when
// memory is short, in a screen rectangle file (".ptr") in the DOS current
// directory.  Restoring or freeing an area deletes its file; an exit action
// deletes any file still held when the program ends.
#pragma once

#include <cstdint>

#include "containers/lists.h"

namespace velt::toolkit {

struct SaveArea {
  void* image = nullptr;   // the rectangle in the graphics library's image format
  uint16_t imageSize = 0;  // size of that block
  Str fileName;            // the screen rectangle file (with ".ptr"); empty for none
};

void initSaveArea(SaveArea& area);  // makes it empty (releases nothing)
// Saves (x1, y1)-(x2, y2); true when it was saved.
bool saveRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, SaveArea& area);
// Puts the rectangle back with its top-left corner at (x, y) and releases it.
void restoreRect(int16_t x, int16_t y, SaveArea& area);
void freeSaveArea(SaveArea& area);  // releases without drawing

// The upper (0..174) and lower (175..349) halves of the screen.
extern SaveArea screenUpperHalf;
extern SaveArea screenLowerHalf;
void restoreScreenHalves();

// Screen rectangle files that save areas hold at the moment.
int ownedScreenRectFiles();
// Forgets the screen halves and the files held, without releasing them: for a
// freshly powered-on machine, whose heap and exit actions no longer know them.
void resetSaveAreas();

}  // namespace velt::toolkit
