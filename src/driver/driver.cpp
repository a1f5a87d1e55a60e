#include "driver/driver.h"

#include <algorithm>
#include <string>

#include "diagram/diagram_view.h"
#include "diagram/graphics_settings.h"
#include "driver/demo_sequence.h"
#include "driver/edition.h"
#include "driver/pacing.h"
#include "input/macro.h"
#include "input/pointer.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "script/window_script.h"

namespace dos = platform::dos;
namespace graph = platform::graph;

uint32_t waitStart = 0;

namespace {

// A failed registration is reported on the text console with the library's
// text for its last error.  It ends the program with exit code 1: a start-up
// failure is no orderly end.
void registerOrFail(int result, const char* what) {
  if (result >= 0) return;
  dos::writeConsoleLine(std::string(what) + graph::graphErrorMsg(graph::graphResult()));
  dos::halt(1, dos::EndHow::Error);
}

}  // namespace

void startUp() {
  // 1. The graphics driver, then the stroked fonts LITT and TRIP.
  registerOrFail(graph::registerDriver(graph::kEga), "Error registering driver: ");
  registerOrFail(graph::registerFont(graph::SmallFont), "Error registering font: ");
  registerOrFail(graph::registerFont(graph::TriplexFont), "Error registering font: ");
  // 2.
  initGraphicsSettingsStack();
  // 3. Speed 1, sound on, the keyboard hook and the print-screen inspector.
  startPacing();
  // 4. Still in text mode: a missing script is reported there and ends the run.
  openScript(scriptFileName());
  // 5. The playback pointer is the only pointer of the run.
  leaveOutMouseHandler = true;
  playbackMode = true;
  // 6.
  startGraphics();
  // 7. (startGraphics has built them already; building is done once.)
  buildPointerSprites();
  // 8. The real mouse takes no part in the run.
  disableMouse();
}

void applyInitialSettings() {
  std::fill(std::begin(diagramView.grid), std::end(diagramView.grid), CellKind{0});
  diagramView.originColumn = 1;
  diagramView.originRow = 1;
  diagramView.cursorColumn = 1;
  diagramView.cursorRow = 1;
  diagramView.cursorFrameOn = true;
  diagramView.mapRefreshOff = true;
  diagramView.mapZoomed = true;
  pointerX = 1;
  pointerY = 1;
}

void shutDown() {
  // Back to the mode the screen had before graphics started.
  graph::closeGraph();
}

void runDemo() {
  startUp();
  runDemoSequence();
  shutDown();
}
