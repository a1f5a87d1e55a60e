// Renders the main screen headless for a look by eye: every cell kind in the
// diagram window (two scroll positions), a small connected diagram, and the map
// panel in both forms.  The pictures land in snapshots/ of the build directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "diagram/cell_symbols.h"
#include "diagram/diagram_grid.h"
#include "diagram/diagram_test_machine.h"
#include "diagram/diagram_view.h"
#include "host/screen_image.h"
#include "host/snapshot.h"
#include "input/macro.h"
#include "input/pointer.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "scenes/main_screen.h"
#include "screen/graphics_settings.h"

namespace fs = std::filesystem;
namespace graph = platform::graph;

namespace {

namespace diagram = velt::diagram;
namespace scenes = velt::scenes;

class MainScreenSnapshot : public ::testing::Test {
 protected:
  void SetUp() override {
    diagram::diagram_test::powerOnGraphics();
    dir_ = fs::path(VELT_BINARY_DIR) / "snapshots";
    fs::create_directories(dir_);
  }

  void snap(const std::string& name) {
    host::ScreenImage image;
    host::captureScreen(0, image);
    std::string error;
    const std::string file = (dir_ / name).string();
    EXPECT_TRUE(host::writePng(file, image, error)) << error;
    EXPECT_GT(fs::file_size(file), 0u);
  }

  // The left panel shows the map instead of the palette.
  static void showMap(bool zoomed) {
    diagram::diagramView.mapRefreshOff = false;
    diagram::diagramView.mapZoomed = zoomed;
    diagram::refreshMapPanel();
  }

  fs::path dir_;
};

// Kinds 1..48 row by row, seven to a row, from grid cell (1, 1).
void fillWithEveryKind() {
  for (int kind = 1; kind <= diagram::kLastCellKind; ++kind)
    diagram::diagramView.cell((kind - 1) % 7 + 1, (kind - 1) / 7 + 1) = static_cast<diagram::CellKind>(kind);
}

TEST_F(MainScreenSnapshot, EveryCellKind) {
  fillWithEveryKind();
  diagram::diagramView.programName = "FIRST";
  scenes::rebuildMainScreen();
  diagram::showStatusText(cp("Все символы: коды 1..42") + '\x01' + cp("Строка 2"));
  snap("main_screen_kinds_1_42.png");

  diagram::toggleCursorFrame();
  diagram::diagramView.originRow = 2;
  diagram::redrawDiagramWindow();
  diagram::toggleCursorFrame();
  showMap(true);
  diagram::showStatusText(cp("Коды 8..48, карта x10"));
  snap("main_screen_kinds_8_48.png");
}

TEST_F(MainScreenSnapshot, ConnectedDiagram) {
  auto put = [](int column, int row, diagram::CellKind kind) { diagram::diagramView.cell(column, row) = kind; };
  // Begin, input, a branch whose two ways meet again, End.
  put(2, 1, diagram::kBeginCell);
  put(2, 2, diagram::kManualInput);
  put(2, 3, diagram::kBranchCell);
  put(1, 3, diagram::kCornerRightBottom);
  put(3, 3, diagram::kCornerLeftBottom);
  put(1, 4, diagram::kActionCell);
  put(3, 4, diagram::kDocument);
  put(1, 5, diagram::kCornerTopRight);
  put(2, 5, diagram::kHorizontalLine);
  put(3, 5, diagram::kJoinFromLeft);
  put(3, 6, diagram::kEndCell);
  // A column of stacked symbols between two connectors.
  put(5, 1, diagram::kConnectorBottom);
  put(5, 2, diagram::kDebugOn);
  put(5, 3, diagram::kSubprogram);
  put(5, 4, diagram::kDisplay);
  put(5, 5, diagram::kDebugOff);
  put(5, 6, diagram::kConnectorTop);
  // Switches, a crossing and a join from the right.
  put(7, 1, diagram::kConnectorBottom);
  put(7, 2, diagram::kDisk);
  put(7, 3, 40);
  put(7, 4, 29);
  put(6, 4, diagram::kCornerRightBottom);
  put(6, 5, diagram::kCornerTopRight);
  put(7, 5, diagram::kJoinFromLeft);
  put(7, 6, diagram::kCrossing);
  put(6, 6, diagram::kConnectorRight);
  put(4, 6, diagram::kConnectorLeft);
  diagram::diagramView.programName = "FIRST";
  scenes::rebuildMainScreen();
  diagram::showStatusText(cp(" Пример программы"));
  snap("main_screen_diagram.png");

  showMap(false);
  snap("main_screen_diagram_map_x1.png");
  showMap(true);
  snap("main_screen_diagram_map_x10.png");
}

}  // namespace
