#include "driver/driver.h"

#include <algorithm>
#include <string>

#include "diagram/diagram_view.h"
#include "driver/demo_sequence.h"
#include "driver/edition.h"
#include "input/macro.h"
#include "input/pointer.h"
#include "pacing/pacing.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "screen/graphics_settings.h"
#include "script/window_script.h"

namespace velt::driver {

namespace dos = platform::dos;
namespace graph = platform::graph;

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
  screen::initGraphicsSettingsStack();
  // 3. Speed 1, sound on, the keyboard hook and the print-screen inspector.
  pacing::startPacing();
  // 4. Still in text mode: a missing script is reported there and ends the run.
  script::openScript(scriptFileName());
  // 5. The playback pointer is the only pointer of the run.
  screen::leaveOutMouseHandler = true;
  input::playbackMode = true;
  // 6.
  screen::startGraphics();
  diagram::fitDiagramViewToScreen();
  // 7. (startGraphics has built them already; building is done once.)
  input::buildPointerSprites();
  // 8. The real mouse takes no part in the run.
  input::disableMouse();
}

void applyInitialSettings() {
  std::fill(std::begin(diagram::diagramView.grid), std::end(diagram::diagramView.grid), diagram::CellKind{0});
  diagram::diagramView.originColumn = 1;
  diagram::diagramView.originRow = 1;
  diagram::diagramView.cursorColumn = 1;
  diagram::diagramView.cursorRow = 1;
  diagram::diagramView.cursorFrameOn = true;
  diagram::diagramView.mapRefreshOff = true;
  diagram::diagramView.mapZoomed = true;
  input::pointerX = 1;
  input::pointerY = 1;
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

}  // namespace velt::driver
