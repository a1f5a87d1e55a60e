/*
 * Clears the toolkit's global state; saved screen memory and files are not released.
 */
#include "toolkit/reset.h"

#include "toolkit/draw_bracket.h"
#include "toolkit/menu.h"
#include "toolkit/save_area.h"

namespace velt::toolkit {

void resetToolkit() {
  resetDrawBracket();
  resetSaveAreas();
  activeMenuItem = nullptr;
}

}  // namespace velt::toolkit
