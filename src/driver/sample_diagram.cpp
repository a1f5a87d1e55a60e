/*
 * Holds a diagram as a constant table and copies its occupied cells into the grid of the diagram
 * view. The table is ordered by row and the grid by column, so the copy swaps the two indices.
 * Empty entries are skipped, so a caller that wants the sample alone has to clear the grid first.
 */
#include "driver/sample_diagram.h"

namespace velt::driver {

namespace {

// Laid out as the diagram stands: the main line down column 4 from Begin (row 1)
// to End (row 22), the loop back up along column 12, the two branches of the
// root test in between.
constexpr std::array<std::array<diagram::CellKind, kSampleColumns>, kSampleRows> kRows = {{
    //  3   4   5   6   7   8   9  10  11  12
    {{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},      // 1
    {{0, 6, 0, 0, 0, 0, 0, 0, 0, 0}},      // 2
    {{0, 6, 0, 0, 0, 0, 0, 0, 0, 0}},      // 3
    {{0, 13, 5, 5, 5, 5, 5, 5, 5, 10}},    // 4
    {{0, 24, 0, 0, 0, 0, 0, 0, 0, 6}},     // 5
    {{0, 22, 0, 0, 0, 0, 0, 0, 0, 6}},     // 6
    {{0, 25, 0, 0, 0, 0, 0, 0, 0, 6}},     // 7
    {{0, 19, 0, 0, 0, 0, 0, 0, 0, 6}},     // 8
    {{0, 6, 0, 0, 0, 0, 0, 0, 0, 6}},      // 9
    {{9, 4, 5, 5, 5, 5, 10, 0, 0, 6}},     // 10
    {{8, 10, 0, 0, 0, 9, 4, 10, 0, 6}},    // 11
    {{0, 3, 0, 0, 0, 3, 9, 4, 10, 6}},     // 12
    {{9, 4, 5, 10, 0, 22, 22, 0, 22, 6}},  // 13
    {{6, 0, 0, 3, 0, 6, 6, 0, 6, 6}},      // 14
    {{22, 0, 0, 22, 0, 13, 7, 0, 6, 6}},   // 15
    {{8, 5, 5, 12, 0, 13, 5, 5, 7, 6}},    // 16
    {{0, 0, 0, 13, 5, 7, 0, 0, 0, 6}},     // 17
    {{0, 0, 0, 22, 0, 0, 0, 0, 0, 6}},     // 18
    {{0, 0, 0, 19, 0, 0, 0, 0, 0, 6}},     // 19
    {{0, 9, 5, 4, 5, 5, 5, 5, 5, 7}},      // 20
    {{0, 6, 0, 0, 0, 0, 0, 0, 0, 0}},      // 21
    {{0, 2, 0, 0, 0, 0, 0, 0, 0, 0}},      // 22
}};

// Each comparison adds 1 or 0: the first row adds 1, the fourth 9.
constexpr int occupiedCells() {
  int n = 0;
  for (const auto& row : kRows)
    for (diagram::CellKind kind : row) n += kind != 0;
  return n;
}
// Adding or removing a symbol in the table stops the build until this count is changed too.
static_assert(occupiedCells() == 90, "the sample program has 90 cells");

}  // namespace

const std::array<std::array<diagram::CellKind, kSampleColumns>, kSampleRows> sampleDiagram = kRows;

void writeSampleDiagram() {
  for (int r = 0; r < kSampleRows; ++r) {
    for (int c = 0; c < kSampleColumns; ++c) {
      const diagram::CellKind kind = sampleDiagram[r][c];
      // Grid rows start at 1, the table's at 0: r = 3, c = 1 holds 13 and lands in column 4, row
      // 4, which is grid index 4 * 102 + 4 = 412.
      if (kind != 0) diagram::diagramView.cell(kSampleFirstColumn + c, r + 1) = kind;
    }
  }
}

}  // namespace velt::driver
