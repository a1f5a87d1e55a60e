// The sample program "ROOT" as the tour loads it: a diagram of 90 cells that
// solves quadratic equations, in grid columns 3..12 and rows 1..22.
#pragma once

#include <array>
#include <cstdint>

#include "diagram/diagram_view.h"

namespace velt::driver {

constexpr int kSampleFirstColumn = 3;
constexpr int kSampleColumns = 10;
constexpr int kSampleRows = 22;  // grid rows 1..22

// Row by row, column 3 first; 0 leaves the cell empty.
extern const std::array<std::array<diagram::CellKind, kSampleColumns>, kSampleRows> sampleDiagram;

// Writes the sample into diagramView's grid; the cells around it stay as they are.
void writeSampleDiagram();

}  // namespace velt::driver
