// The diagram window, the map panel, the cursor frame, the readout and the
// status strip, all drawn from diagramView.
#include "diagram/diagram_grid.h"

#include <algorithm>
#include <string>
#include <vector>

#include "diagram/cell_symbols.h"
#include "diagram/diagram_view.h"
#include "input/pointer.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "platform/trace.h"
#include "screen/graphics_settings.h"
#include "texts/texts.h"

namespace velt::diagram {

using texts::tr;

namespace graph = platform::graph;

namespace {

constexpr int kLeftPanelRight = 148;
constexpr int kReadoutTop = 302;
constexpr int kReadoutBottom = 312;
constexpr int kStatusLeft = 151;
constexpr int kStatusHeight = 20;
constexpr int kStatusLineHeight = 10;
constexpr int kStatusMaxLines = 4;
constexpr size_t kStatusLineLength = 80;
constexpr size_t kMaxStr = 255;
constexpr char kLineBreak = '\x01';
constexpr char kMiddleDot = '\xFA';  // "·" in code page 866

void drawMapWhole() {
  const DiagramView& v = diagramView;
  static constexpr uint8_t kChecker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  graph::setFillPattern(kChecker, 8);
  graph::bar(0, 0, 102, 102);
  graph::setColour(1);
  graph::rectangle(0, 0, 102, 102);

  for (int row = 1; row <= 100; ++row)
    for (int column = 1; column <= 100; ++column)
      if (v.cell(column, row) != kEmptyCell) graph::putPixel(column + 1, row + 1, 7);

  // Where the window is.
  graph::setColour(2);
  // Cells are one pixel each, at column + 1 and row + 1, so a frame starting at the origin itself
  // stands just outside them: with origin column 10 the window's first cell is at x 11 and the
  // frame's left side at 10.
  graph::rectangle(v.originColumn, v.originRow, v.originColumn + 9, v.originRow + 8);

  graph::setColour(11);
  graph::setTextStyle(graph::DefaultFont, graph::HorizDir, 1);
  graph::setTextJustify(graph::LeftText, graph::TopText);
  graph::outTextXY(12, 110, tr("F5 - меню"));
  graph::outTextXY(12, 120, tr("Alt-Z - размер"));
}

void drawMapZoomed() {
  const DiagramView& v = diagramView;
  graph::rectangle(0, 0, 141, 226);
  graph::setColour(8);
  graph::setLineStyle(graph::SolidLn, 0, graph::NormWidth);
  // 7 * j - 5 gives 2, 9, 16 and so on, the first pixel column of each glyph, so the glyphs have
  // to be drawn over the grid afterwards.
  for (int j = 1; j <= 21; ++j) graph::line(7 * j - 5, 1, 7 * j - 5, 225);
  for (int i = 1; i <= 45; ++i) graph::line(1, 5 * i - 3, 140, 5 * i - 3);

  // Puts the window near the middle of the 20 by 45 section: origin column 50 gives 40, so columns
  // 40..59 are shown. Near the diagram's borders the start is fixed at 1 or 90, and for rows at 1
  // or 78; positions beyond 100 are skipped in the loop below.
  int firstColumn = v.originColumn - 10;
  if (v.originColumn < 10) firstColumn = 1;
  if (v.originColumn > 90) firstColumn = 90;
  int firstRow = v.originRow - 22;
  if (v.originRow < 22) firstRow = 1;
  if (v.originRow > 78) firstRow = 78;

  for (int j = 1; j <= 20; ++j) {
    for (int i = 1; i <= 45; ++i) {
      const int column = firstColumn + j - 1;
      const int row = firstRow + i - 1;
      if (column < 1 || column > 100 || row < 1 || row > 100) continue;
      const CellKind code = v.cell(column, row);
      if (code != kEmptyCell) drawMapGlyph(static_cast<int16_t>(j), static_cast<int16_t>(i), code);
    }
  }

  // Where the window is.
  const int dc = v.originColumn - firstColumn;
  const int dr = v.originRow - firstRow;
  graph::setColour(11);
  // Origin column 50 with firstColumn 40 gives dc 10 and a frame from x 71 to 120, around glyph
  // columns 11 to 17.
  graph::rectangle(dc * 7 + 1, dr * 5 + 2, (dc + 7) * 7 + 1, (dr + 6) * 5 + 2);
}

// The strip's lines: split at each code 1, each cut to 80 characters, at most four.
std::vector<std::string> statusLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Yields at least one line, and a break at the very end adds an empty one; text after the fourth
  // line is dropped.
  while (static_cast<int>(lines.size()) < kStatusMaxLines) {
    const size_t end = text.find(kLineBreak, start);
    const size_t length = (end == std::string::npos ? text.size() : end) - start;
    lines.push_back(text.substr(start, std::min(length, kStatusLineLength)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

// Tests the picture on the screen, not the diagram data. Every figure in kSymbols that has strokes
// passes through at least one of these four points. The cursor frame also runs over three of them,
// so an otherwise blank cell under the cursor counts as filled.
bool cellShowsSomething(int16_t column, int16_t row) {
  const int x = cellLeft(column);
  const int y = cellTop(row);
  return graph::getPixel(x + 35, y + 1) != 0 || graph::getPixel(x + 35, y + 49) != 0 ||
         graph::getPixel(x + 49, y + 25) != 0 || graph::getPixel(x + 1, y + 25) != 0;
}

// Works in two passes because neighbours share their frame lines: blank cells framed after the
// symbols would cut off the stroke ends on the shared edges. The pointer is shown at the end
// whether or not it was visible before.
void redrawDiagramWindow() {
  const DiagramView& v = diagramView;
  screen::pushGraphicsSettings();
  input::hideMousePointer();
  graph::setFillStyle(graph::SolidFill, 0);
  graph::setColour(1);
  for (int16_t r = 1; r <= kWindowRows; ++r) {
    for (int16_t c = 1; c <= kWindowColumns; ++c) {
      const int x = cellLeft(c);
      const int y = cellTop(r);
      if (cellShowsSomething(c, r)) graph::bar(x + 1, y + 1, x + kCellWidth - 1, y + kCellHeight - 1);
      graph::rectangle(x, y, x + kCellWidth, y + kCellHeight);
      // On a screen shorter than the window the bottom line stays visible.
      if (y + kCellHeight >= v.screenBottom) graph::line(x, v.screenBottom, x + kCellWidth, v.screenBottom);
    }
  }
  for (int16_t r = 1; r <= kWindowRows; ++r) {
    for (int16_t c = 1; c <= kWindowColumns; ++c) {
      const CellKind code = v.cell(v.originColumn + c - 1, v.originRow + r - 1);
      if (code != kEmptyCell) drawCellSymbol(c, r, code);
    }
  }
  screen::popGraphicsSettings();
  input::showMousePointer();
}

void toggleCursorFrame() {
  const DiagramView& v = diagramView;
  const bool pointerWasShown = input::hideMousePointer();
  if (v.cursorFrameOn) {
    screen::pushGraphicsSettings();
    graph::setColour(DiagramView::cursorColour);
    // XOR makes a second call at the same cursor position erase what the first drew, so the frame
    // has to be toggled off before cursorColumn or cursorRow changes.
    graph::setWriteMode(graph::XorPut);
    const int x1 = v.cursorColumn * kCellWidth + 80;
    const int y1 = v.cursorRow * kCellHeight - 49;
    int x2 = v.cursorColumn * kCellWidth + 148;
    int y2 = v.cursorRow * kCellHeight - 1;
    if (x2 == v.screenRight) --x2;
    if (y2 == v.screenBottom) --y2;
    graph::line(x1, y1, x2, y1);
    graph::line(x2, y1, x2, y2);
    graph::line(x2, y2, x1, y2);
    graph::line(x1, y2, x1, y1);
    // Plain writing must be back before drawCoordinateReadout, which has to replace the old digits
    // rather than mix with them.
    graph::setWriteMode(graph::CopyPut);
    screen::popGraphicsSettings();
    drawCoordinateReadout();
  }
  if (pointerWasShown) input::showMousePointer();
}

void drawCoordinateReadout() {
  const DiagramView& v = diagramView;
  screen::pushGraphicsSettings();
  graph::setTextJustify(graph::LeftText, graph::TopText);
  graph::setTextStyle(graph::DefaultFont, graph::HorizDir, 1);
  graph::setColour(11);
  graph::setFillStyle(graph::SolidFill, 0);
  const int w = graph::textWidth("xxx.xxx");
  // Clears the width of the longest readout, three digits on each side, so a shorter one leaves no
  // old digits beside it.
  graph::bar(v.screenRight - w - 5, kReadoutTop, v.screenRight, kReadoutBottom);
  const std::string text =
      std::to_string(v.originRow + v.cursorRow - 1) + kMiddleDot + std::to_string(v.originColumn + v.cursorColumn - 1);
  graph::outTextXY(v.screenRight - graph::textWidth(text) - 5, kReadoutTop + 1, text);
  screen::popGraphicsSettings();
}

void drawMapPanel() {
  screen::pushGraphicsSettings();
  input::hideMousePointer();
  graph::setColour(1);
  if (diagramView.mapZoomed)
    drawMapZoomed();
  else
    drawMapWhole();
  screen::popGraphicsSettings();
  input::showMousePointer();
}

void refreshMapPanel() {
  if (diagramView.mapRefreshOff) return;
  // The whole map is smaller than the zoomed one and neither erases all of the other, so a change
  // of size needs an empty panel.
  clearLeftPanel();
  drawMapPanel();
}

void clearLeftPanel() {
  screen::pushGraphicsSettings();
  graph::setFillStyle(graph::SolidFill, 0);
  graph::bar(0, 0, kLeftPanelRight, diagramView.screenBottom);
  screen::popGraphicsSettings();
}

void showStatusText(std::string_view text) {
  DiagramView& v = diagramView;
  const std::string shown(text.substr(0, kMaxStr));
  // A repeated text is not drawn again, so if something else wipes the strip, lastStatusText must
  // change before the same text can reappear. An empty text that differs from the last one clears
  // the strip.
  if (shown == v.lastStatusText) return;
  v.lastStatusText = shown;

  const bool pointerWasShown = input::hideMousePointer();
  screen::pushGraphicsSettings();
  graph::setColour(10);
  graph::setTextStyle(graph::DefaultFont, graph::HorizDir, 1);
  graph::setTextJustify(graph::LeftText, graph::BottomText);
  graph::setFillStyle(graph::SolidFill, 0);
  graph::bar(kStatusLeft, v.screenBottom - kStatusHeight, v.screenRight, v.screenBottom);
  if (!shown.empty()) {
    const std::vector<std::string> lines = statusLines(shown);
    for (size_t i = 0; i < lines.size(); ++i) {
      const int bottom = v.screenBottom + (static_cast<int>(i) - 1) * kStatusLineHeight;
      graph::outTextXY(kStatusLeft, bottom, " " + lines[i]);
    }
  }
  screen::popGraphicsSettings();
  if (pointerWasShown) input::showMousePointer();
  // Traced once the strip shows the text, so that a snapshot taken on this line sees it.
  platform::trace::Event("status").str("text", shown).emit();
}

}  // namespace velt::diagram
