#include "driver/demo_sequence.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>

#include "diagram/diagram_grid.h"
#include "diagram/diagram_view.h"
#include "driver/driver.h"
#include "driver/sample_diagram.h"
#include "input/macro.h"
#include "input/pointer.h"
#include "pacing/pacing.h"
#include "platform/cp866.h"
#include "platform/trace.h"
#include "scenes/compile_run.h"
#include "scenes/configuration.h"
#include "scenes/file_list.h"
#include "scenes/main_screen.h"
#include "scenes/statistics.h"
#include "scenes/title_screen.h"
#include "scenes/tour_scenes.h"
#include "screen/graphics_settings.h"
#include "script/window_script.h"
#include "texts/texts.h"
#include "toolkit/dialog.h"

namespace velt::driver {

using texts::tr;

namespace trace = platform::trace;

namespace {

struct Point {
  int16_t x, y;
};

struct Cell {
  uint8_t column, row;
};

// Dragging a symbol from the palette into the diagram window.
struct Placement {
  Cell slot;        // palette slot
  Point inSlot;     // where the pointer picks the icon
  Point target;     // where it lets it go, inside the window cell
  Cell windowCell;  // the cell that receives the symbol
  diagram::CellKind kind;
  Cell frameBefore;  // where the cursor frame stands before
};

// Begin, manual input, action, end: the start of a new program "FIRST", one
// symbol under the other in window column 4.
constexpr std::array<Placement, 4> kPlacements = {{
    {{1, 1}, {30, 25}, {385, 25}, {4, 1}, 1, {1, 1}},
    {{2, 2}, {74, 53}, {391, 77}, {4, 2}, 19, {4, 1}},
    {{3, 1}, {117, 23}, {391, 127}, {4, 3}, 3, {4, 2}},
    {{2, 1}, {74, 23}, {388, 179}, {4, 4}, 2, {4, 3}},
}};

// Where the pointer rests while the window scrolls; the Compile button (slot
// (3, 10)); the Fill button, which opens a symbol's text.
constexpr Point kRightEdge = {630, 170};
constexpr Point kLowerEdge = {350, 285};
constexpr Point kCompileButton = {110, 270};
constexpr Cell kFillSlot = {1, 11};
constexpr Point kFillSlotPoint = {30, 295};

// The step's number on the trace port, so that a run can be followed (and cut
// short) step by step.
void beginStep(int n) { trace::Event("step").num("n", n).emit(); }

void showPointer() { input::showPointerAt(input::pointerX, input::pointerY); }
void hidePointer() { input::hidePointerAt(input::pointerX, input::pointerY); }
void glideTo(Point p) { input::movePointer(input::pointerX, input::pointerY, p.x, p.y); }
void waitOneSecond() {
  uint32_t start = 0;
  pacing::waitSeconds(1, start);
}

void clearGrid() {
  std::fill(std::begin(diagram::diagramView.grid), std::end(diagram::diagramView.grid), diagram::CellKind{0});
}

void setCursor(Cell c) {
  diagram::diagramView.cursorColumn = c.column;
  diagram::diagramView.cursorRow = c.row;
}

// The same entries both times: the parent directory, four programs, three drives.
void fillFileList() {
  for (const char* name : {"..", "test1", "table", "root", "prnio"}) scenes::addFileEntry(name);
  for (char drive : {'A', 'B', 'C'}) scenes::addDriveEntry(drive);
}

void pickFile(const char* macro) {
  fillFileList();
  input::macroText = macro;
  scenes::runFileMenu("", "");
}

void place(const Placement& p, bool first) {
  if (first) {
    diagram::diagramView.cursorFrameOn = false;
    input::pointerX = 320;
    input::pointerY = 175;
  }
  showPointer();
  glideTo(p.inSlot);
  if (first) hidePointer();

  // The frame leaves the cell it stood on (for the first placement it appears
  // at the window's first cell instead).
  diagram::diagramView.cursorFrameOn = true;
  setCursor(p.frameBefore);
  diagram::toggleCursorFrame();

  // The slot lights up while the pointer carries its symbol over.
  diagram::diagramView.cursorFrameOn = false;
  hidePointer();
  scenes::framePaletteSlot(p.slot.column, p.slot.row);
  showPointer();
  glideTo(p.target);
  hidePointer();
  scenes::unframePaletteSlot(p.slot.column, p.slot.row);

  diagram::diagramView.cursorFrameOn = true;
  diagram::diagramView.cell(diagram::diagramView.originColumn + p.windowCell.column - 1,
                            diagram::diagramView.originRow + p.windowCell.row - 1) = p.kind;
  diagram::redrawDiagramWindow();
  setCursor(p.windowCell);
  diagram::toggleCursorFrame();
}

// Step 9: the cursor goes back to the second symbol, then the pointer to the
// Fill button, which stays framed.
void pointAtFill() {
  showPointer();
  glideTo({391, 77});
  diagram::toggleCursorFrame();
  setCursor({4, 2});
  diagram::toggleCursorFrame();
  glideTo(kFillSlotPoint);
  diagram::diagramView.cursorFrameOn = true;
  diagram::toggleCursorFrame();
  diagram::diagramView.cursorFrameOn = false;
  hidePointer();
  scenes::framePaletteSlot(kFillSlot.column, kFillSlot.row);
  showPointer();
}

// Step 13: the map in the left panel, zoomed, whole, zoomed again, each form
// announced by a notice.
void showMapForms() {
  diagram::diagramView.mapRefreshOff = false;
  struct Form {
    bool zoomed;
    const char* label;
  };
  for (const Form& form : {Form{true, "x10"}, Form{false, "x1"}, Form{true, "x10"}}) {
    diagram::diagramView.mapZoomed = form.zoomed;
    screen::showNotice(tr(" Укрупнение ") + form.label + " ", 0);
    waitOneSecond();
    screen::hideNotice();
    diagram::refreshMapPanel();
    waitOneSecond();
  }
}

// One position of a scroll.  The first position of a direction only redraws
// the window; the map follows from the second on.
void scrollTo(int16_t column, int16_t row, bool refreshMap) {
  diagram::diagramView.originColumn = column;
  diagram::diagramView.originRow = row;
  hidePointer();
  diagram::redrawDiagramWindow();
  if (refreshMap) diagram::refreshMapPanel();
  showPointer();
  trace::Event("scroll").num("column", column).num("row", row).flag("map", refreshMap).emit();
}

// Steps 14 and 15: to the right along the window's right edge, then down along
// its lower edge.
void scrollRight() {
  glideTo(kRightEdge);
  scrollTo(2, diagram::diagramView.originRow, false);
  for (int16_t column = 3; column <= 6; ++column) scrollTo(column, diagram::diagramView.originRow, true);
}

void scrollDown() {
  glideTo(kLowerEdge);
  scrollTo(4, 2, false);
  for (int16_t row = 3; row <= 6; ++row) scrollTo(diagram::diagramView.originColumn, row, true);
}

// The pointer rests a second on the Compile button before the compiler starts.
void pressCompile() {
  glideTo(kCompileButton);
  waitOneSecond();
  hidePointer();
}

}  // namespace

void runDemoSequence() {
  beginStep(1);
  scenes::titleScreen();
  applyInitialSettings();

  beginStep(2);
  scenes::rebuildMainScreen();
  script::playSection();  // D1

  beginStep(3);
  scenes::userLevelScene();
  script::playSection();  // D2

  beginStep(4);
  scenes::quickHelpScene();
  script::playSection();  // D3

  beginStep(5);
  scenes::fileListFirstItem = tr("Новый");
  pickFile("m,25 mb1 m,10 mb1 m,-30 mb1 mb1");

  beginStep(6);
  diagram::diagramView.programName = "FIRST";

  beginStep(7);
  input::macroText = "MS D400 _F _i _r _s _t D200 MR mb1";
  Str fileName = "NONAME";
  toolkit::inputBox(tr("Задайте имя файла"), fileName, 25, true);  // the name is only acted out
  script::playSection();                                           // D4

  beginStep(8);
  for (const Placement& p : kPlacements) {
    place(p, &p == &kPlacements.front());
    script::playSection();  // D5..D8
  }

  beginStep(9);
  pointAtFill();
  script::playSection();  // D9

  beginStep(10);
  hidePointer();
  scenes::keywordHelpScene();
  script::playSection();  // D10

  beginStep(11);
  clearGrid();
  pickFile("m,45 mb1 mb1");  // "root"
  diagram::diagramView.programName = "FIRST";
  hidePointer();

  beginStep(12);
  writeSampleDiagram();
  diagram::redrawDiagramWindow();
  script::playSection();  // D11
  showPointer();

  beginStep(13);
  showMapForms();
  script::playSection();  // D12

  beginStep(14);
  scrollRight();

  beginStep(15);
  scrollDown();

  beginStep(16);
  diagram::diagramView.mapRefreshOff = true;
  scenes::drawPalettePanel();
  showPointer();
  pressCompile();
  script::playSection();  // D13

  beginStep(17);
  scenes::compileScene(scenes::Build::Debugging);
  hidePointer();
  script::playSection();  // D14

  beginStep(18);
  scenes::programRunScene(scenes::Build::Debugging);
  script::playSection();  // D15

  beginStep(19);
  scenes::configurationScene();
  script::playSection();  // D16

  beginStep(20);
  showPointer();
  pressCompile();
  scenes::compileScene(scenes::Build::Optimised);
  script::playSection();  // D17

  beginStep(21);
  scenes::programRunScene(scenes::Build::Optimised);
  script::playSection();  // D18

  beginStep(22);
  scenes::statisticsScene();
  script::playSection();  // D19

  beginStep(23);
  scenes::titleScreen();
}

}  // namespace velt::driver
