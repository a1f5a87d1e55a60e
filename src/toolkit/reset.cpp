#include "toolkit/reset.h"

#include "toolkit/draw_bracket.h"
#include "toolkit/menu.h"
#include "toolkit/save_area.h"

void resetToolkit() {
  resetDrawBracket();
  resetSaveAreas();
  activeMenuItem = nullptr;
}
