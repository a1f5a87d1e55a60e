#include "driver/program_reset.h"

#include "diagram/diagram_view.h"
#include "input/macro.h"
#include "input/pointer.h"
#include "pacing/pacing.h"
#include "scenes/configuration.h"
#include "scenes/debug_step.h"
#include "scenes/file_list.h"
#include "scenes/text_screen.h"
#include "screen/graphics_settings.h"
#include "script/page_copy.h"
#include "script/window_script.h"
#include "toolkit/reset.h"

namespace velt {

// Each layer's state, lowest first; the texts and the containers keep none.
void resetProgram() {
  // The software pointer and the mouse layer; macro playback.
  input::resetPointer();
  input::resetPlayback();
  // The speed factor, the skip request, the tone switch, the chained handlers.
  pacing::resetPacing();
  // The graphics settings stack, the notice box, the mouse handler switch.
  screen::resetScreen();
  // The window script and its presets; the page copies' origin and watcher.
  script::resetWindowScript();
  script::resetPageCopy();
  // The drawing bracket, the save areas and their files, the active menu item.
  toolkit::resetToolkit();
  // The diagram grid and window, the map panel's form, the status strip.
  diagram::resetDiagramView();
  // The configuration, the file list, the text screen snapshot, the debugger's
  // source bar.
  scenes::resetConfiguration();
  scenes::resetFileList();
  scenes::resetTextScreen();
  scenes::resetDebugStep();
}

}  // namespace velt
