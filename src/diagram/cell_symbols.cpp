// Cell symbols.  Every full-size symbol meets its neighbours at the midpoints
// of the cell's edges, (35, 0), (35, 50), (0, 25) and (70, 25), so that
// adjacent cells form continuous flow lines; every map glyph reaches the edges
// of its 7 x 5 box in the same way.
#include "diagram/cell_symbols.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "diagram/diagram_grid.h"
#include "diagram/strokes.h"
#include "input/pointer.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "screen/graphics_settings.h"

namespace velt::diagram {

namespace graph = platform::graph;

namespace {

// Draws with offsets from a corner.
struct Pen {
  int x, y;

  void line(int x1, int y1, int x2, int y2) const { graph::line(x + x1, y + y1, x + x2, y + y2); }
  void rect(int x1, int y1, int x2, int y2) const { graph::rectangle(x + x1, y + y1, x + x2, y + y2); }
  void pixel(int dx, int dy) const { graph::putPixel(x + dx, y + dy, graph::getColour()); }
  void arc(int cx, int cy, int from, int to, int radius) const { graph::arc(x + cx, y + cy, from, to, radius); }
  void ellipse(int cx, int cy, int from, int to, int rx, int ry) const {
    graph::ellipse(x + cx, y + cy, from, to, rx, ry);
  }
  void circle(int cx, int cy, int radius) const { graph::circle(x + cx, y + cy, radius); }
  void text(int dx, int dy, const std::string& s) const { graph::outTextXY(x + dx, y + dy, s); }
};

// The caption texts of the symbols stand by their top-left corner.
void caption(const Pen& p, int dx, int dy, const char* s) {
  // Justification is set on every call, since switchNumber and the centred program name choose
  // other values, and a switch cell uses both kinds of text in one drawing.
  graph::setTextJustify(graph::LeftText, graph::TopText);
  p.text(dx, dy, s);
}

// The switch's number ends at the cell's bottom-right corner.
void switchNumber(const Pen& p, int n) {
  // With right and bottom justification the given point is the text's end, so one-digit and
  // two-digit numbers both finish at (70, 50) and grow to the left.
  graph::setTextJustify(graph::RightText, graph::BottomText);
  p.text(70, 50, std::to_string(n));
}

using Figures = std::array<std::span<const Stroke>, kLastCellKind + 1>;

// The full-size symbols' lines, kind by kind; their texts are drawn after them.
// Switch "on" has the branch's lines, switch "off" the diamond with its exit down.
constexpr Stroke kSymbolBegin[] = {{Stroke::Arc, 20, 25, 90, 270, 12},
                                   {Stroke::Arc, 50, 25, 270, 90, 12},
                                   {Stroke::Line, 20, 15, 50, 15},
                                   {Stroke::Line, 20, 35, 50, 35},
                                   {Stroke::Line, 35, 35, 35, 50}};
constexpr Stroke kSymbolEnd[] = {{Stroke::Arc, 20, 25, 90, 270, 12},
                                 {Stroke::Arc, 50, 25, 270, 90, 12},
                                 {Stroke::Line, 20, 15, 50, 15},
                                 {Stroke::Line, 20, 35, 50, 35},
                                 {Stroke::Line, 35, 15, 35, 0}};
// Serves the action cell and both debug cells, so a change here alters all three. The box spans
// 10..60 by 10..40, and the two stubs close the ten-pixel gaps to the top and bottom edges.
constexpr Stroke kSymbolBox[] = {
    {Stroke::Rect, 10, 10, 60, 40}, {Stroke::Line, 35, 10, 35, 0}, {Stroke::Line, 35, 40, 35, 50}};
// The diamond has corners (35, 10), (60, 25), (35, 40) and (10, 25), an entry from the top and
// exits to the left and right edges, but none below. The last two strokes cross at (63, 18) and
// form a plus sign over the right-hand exit.
constexpr Stroke kSymbolBranch[] = {
    {Stroke::Line, 10, 25, 35, 10}, {Stroke::Line, 35, 10, 60, 25}, {Stroke::Line, 60, 25, 35, 40},
    {Stroke::Line, 35, 40, 10, 25}, {Stroke::Line, 35, 10, 35, 0},  {Stroke::Line, 0, 25, 10, 25},
    {Stroke::Line, 60, 25, 70, 25}, {Stroke::Line, 60, 18, 66, 18}, {Stroke::Line, 63, 16, 63, 20}};
constexpr Stroke kSymbolHorizontalLine[] = {{Stroke::Line, 0, 25, 70, 25}};
constexpr Stroke kSymbolVerticalLine[] = {{Stroke::Line, 35, 0, 35, 50}};
constexpr Stroke kSymbolCornerLeftTop[] = {{Stroke::Line, 0, 25, 35, 25}, {Stroke::Line, 35, 25, 35, 0}};
constexpr Stroke kSymbolCornerTopRight[] = {{Stroke::Line, 35, 25, 35, 0}, {Stroke::Line, 35, 25, 70, 25}};
constexpr Stroke kSymbolCornerRightBottom[] = {{Stroke::Line, 35, 25, 70, 25}, {Stroke::Line, 35, 50, 35, 25}};
constexpr Stroke kSymbolCornerLeftBottom[] = {{Stroke::Line, 0, 25, 35, 25}, {Stroke::Line, 35, 50, 35, 25}};
constexpr Stroke kSymbolCrossing[] = {{Stroke::Line, 0, 25, 70, 25}, {Stroke::Line, 35, 0, 35, 50}};
constexpr Stroke kSymbolJoinFromLeft[] = {{Stroke::Line, 35, 0, 35, 50},
                                          {Stroke::Line, 0, 25, 35, 25},
                                          {Stroke::Line, 25, 20, 35, 25},
                                          {Stroke::Line, 25, 30, 35, 25}};
constexpr Stroke kSymbolJoinFromRight[] = {{Stroke::Line, 35, 0, 35, 50},
                                           {Stroke::Line, 70, 25, 35, 25},
                                           {Stroke::Line, 45, 20, 35, 25},
                                           {Stroke::Line, 45, 30, 35, 25}};
constexpr Stroke kSymbolConnectorLeft[] = {{Stroke::Line, 0, 25, 35, 25}, {Stroke::Circle, 35, 25, 10}};
constexpr Stroke kSymbolConnectorRight[] = {{Stroke::Line, 35, 25, 70, 25}, {Stroke::Circle, 35, 25, 10}};
constexpr Stroke kSymbolConnectorTop[] = {{Stroke::Line, 35, 25, 35, 0}, {Stroke::Circle, 35, 25, 10}};
constexpr Stroke kSymbolConnectorBottom[] = {{Stroke::Line, 35, 50, 35, 25}, {Stroke::Circle, 35, 25, 10}};
// The top edge slopes from (10, 30) to (60, 25), so at x 35, halfway along, it lies at 27.5. That
// is why the upper stub stops at y 27; it has to move if the slope changes.
constexpr Stroke kSymbolManualInput[] = {{Stroke::Line, 10, 30, 60, 25}, {Stroke::Line, 60, 25, 60, 40},
                                         {Stroke::Line, 60, 40, 10, 40}, {Stroke::Line, 10, 40, 10, 30},
                                         {Stroke::Line, 35, 0, 35, 27},  {Stroke::Line, 35, 40, 35, 50}};
// A full ellipse makes the lid, and three lower halves, angles 180 to 360, the bands below it. The
// stubs end where the curves do: the lid's top is at 15 - 5 = 10 and the lowest band's bottom at
// 35 + 5 = 40.
constexpr Stroke kSymbolDisk[] = {{Stroke::Ellipse, 35, 15, 0, 360, 17, 5},
                                  {Stroke::Ellipse, 35, 20, 180, 360, 17, 5},
                                  {Stroke::Ellipse, 35, 25, 180, 360, 17, 5},
                                  {Stroke::Ellipse, 35, 35, 180, 360, 17, 5},
                                  {Stroke::Line, 17, 15, 17, 35},
                                  {Stroke::Line, 53, 15, 53, 35},
                                  {Stroke::Line, 35, 0, 35, 10},
                                  {Stroke::Line, 35, 40, 35, 50}};
// Two elliptic arcs make the wavy lower edge: the left one sags, the right one arches. The right
// arc starts at 25 degrees, near (61, 30), to meet the side line's end at (60, 30). At x 35 the
// left arc is about 33 down, which is where the lower stub starts.
constexpr Stroke kSymbolDocument[] = {{Stroke::Line, 10, 15, 60, 15},
                                      {Stroke::Line, 10, 15, 10, 30},
                                      {Stroke::Line, 60, 15, 60, 30},
                                      {Stroke::Ellipse, 25, 28, 180, 340, 15, 7},
                                      {Stroke::Ellipse, 50, 32, 25, 180, 12, 5},
                                      {Stroke::Line, 35, 0, 35, 15},
                                      {Stroke::Line, 35, 33, 35, 50}};
// Angles run counter-clockwise from the right, so 290 to 80 passes through 0 and bulges on the
// right side. The two large arcs meet near (11, 25) and form the pointed left side: at 140 degrees
// the first one is at about x = 42 - 31, y = 44 - 19.
constexpr Stroke kSymbolDisplay[] = {{Stroke::Line, 30, 15, 55, 15},
                                     {Stroke::Line, 30, 35, 55, 35},
                                     {Stroke::Ellipse, 55, 25, 290, 80, 5, 10},
                                     {Stroke::Ellipse, 42, 44, 110, 140, 40, 30},
                                     {Stroke::Ellipse, 42, 6, 220, 250, 40, 30},
                                     {Stroke::Line, 35, 0, 35, 15},
                                     {Stroke::Line, 35, 35, 35, 50}};
// The upper arrow has its head on the box at (20, 20) and the lower one at (3, 30), so one points
// in and the other out. Both stop at x 3, short of the cell's edge, and so do not join a
// neighbour's line. The lines inside the box come from drawSymbol.
constexpr Stroke kSymbolSubprogram[] = {
    {Stroke::Rect, 20, 10, 50, 40}, {Stroke::Line, 35, 10, 35, 0},  {Stroke::Line, 35, 40, 35, 50},
    {Stroke::Line, 3, 20, 20, 20},  {Stroke::Line, 20, 20, 15, 17}, {Stroke::Line, 20, 20, 15, 23},
    {Stroke::Line, 3, 30, 20, 30},  {Stroke::Line, 3, 30, 8, 27},   {Stroke::Line, 3, 30, 8, 33}};
constexpr Stroke kSymbolSwitchOff[] = {{Stroke::Line, 10, 25, 35, 10}, {Stroke::Line, 35, 10, 60, 25},
                                       {Stroke::Line, 60, 25, 35, 40}, {Stroke::Line, 35, 40, 10, 25},
                                       {Stroke::Line, 35, 10, 35, 0},  {Stroke::Line, 35, 40, 35, 50}};

// 0, 18 and 23 (and nothing else can occur) show the frame alone.
constexpr Figures kSymbols = [] {
  // The spans start out empty, and a kind not assigned below keeps an empty one. They only point
  // at the arrays above, which therefore need static storage.
  Figures t{};
  t[kBeginCell] = kSymbolBegin;
  t[kEndCell] = kSymbolEnd;
  t[kActionCell] = kSymbolBox;
  t[kBranchCell] = kSymbolBranch;
  t[kHorizontalLine] = kSymbolHorizontalLine;
  t[kVerticalLine] = kSymbolVerticalLine;
  t[kCornerLeftTop] = kSymbolCornerLeftTop;
  t[kCornerTopRight] = kSymbolCornerTopRight;
  t[kCornerRightBottom] = kSymbolCornerRightBottom;
  t[kCornerLeftBottom] = kSymbolCornerLeftBottom;
  t[kCrossing] = kSymbolCrossing;
  t[kJoinFromLeft] = kSymbolJoinFromLeft;
  t[kJoinFromRight] = kSymbolJoinFromRight;
  t[kConnectorLeft] = kSymbolConnectorLeft;
  t[kConnectorRight] = kSymbolConnectorRight;
  t[kConnectorTop] = kSymbolConnectorTop;
  t[kConnectorBottom] = kSymbolConnectorBottom;
  t[kManualInput] = kSymbolManualInput;
  t[kDisk] = kSymbolDisk;
  t[kDocument] = kSymbolDocument;
  t[kDisplay] = kSymbolDisplay;
  t[kDebugOn] = kSymbolBox;
  t[kDebugOff] = kSymbolBox;
  t[kSubprogram] = kSymbolSubprogram;
  for (int k = kSwitchOnFirst; k <= kSwitchOnLast; ++k) t[k] = kSymbolBranch;
  for (int k = kSwitchOffFirst; k <= kSwitchOffLast; ++k) t[k] = kSymbolSwitchOff;
  return t;
}();

// Draws the figure from the table, then whatever depends on the kind. The strokes use the colour
// the caller has set. Some cases change the colour or the text justification and do not put them
// back; drawCellSymbol restores the settings afterwards.
void drawSymbol(const Pen& p, CellKind kind) {
  if (kind > kLastCellKind) return;
  drawStrokes(p.x, p.y, kSymbols[kind]);
  switch (kind) {
    case kBeginCell:
      graph::setColour(13);
      graph::setTextJustify(graph::CenterText, graph::VCenterText);
      p.text(35, 10, diagramView.programName);
      break;
    case kDebugOn:
      // With 8-pixel characters the x offsets centre each word in the box: "Debug" takes 40 pixels
      // from 16, "On" takes 16 from 27, and "Off" takes 24 from 23.
      caption(p, 16, 16, "Debug");
      caption(p, 27, 28, "On");
      break;
    case kDebugOff:
      caption(p, 16, 16, "Debug");
      caption(p, 23, 28, "Off");
      break;
    case kSubprogram:
      // The subprogram's body changes colour with every drawing.
      for (const auto& l : {std::array{25, 15, 35, 15}, std::array{35, 20, 45, 20}, std::array{25, 25, 30, 25},
                            std::array{30, 35, 45, 35}}) {
        graph::setColour(9 + platform::dos::random(5));
        p.line(l[0], l[1], l[2], l[3]);
      }
      break;
    default:
      if (kind >= kSwitchOnFirst && kind <= kSwitchOnLast) {
        caption(p, 28, 22, "On");
        switchNumber(p, kind - kSwitchOnFirst);
      } else if (kind >= kSwitchOffFirst && kind <= kSwitchOffLast) {
        caption(p, 23, 22, "Off");
        switchNumber(p, kind - kSwitchOffFirst);
      }
      break;
  }
}

// The zoomed map's miniatures, kind by kind.
constexpr Stroke kGlyphBegin[] = {
    {Stroke::Line, 3, 2, 5, 2}, {Stroke::Line, 6, 3, 5, 4}, {Stroke::Line, 5, 4, 3, 4}, {Stroke::Line, 2, 3, 4, 5}};
// Glyph strokes count pixels from 1, with the centre at (4, 3). The last stroke draws the
// outline's left shoulder and the entry in one go, ending at the top midpoint (4, 1); kGlyphBegin
// does the same towards the bottom, (4, 5).
constexpr Stroke kGlyphEnd[] = {
    {Stroke::Line, 3, 2, 5, 2}, {Stroke::Line, 5, 4, 6, 3}, {Stroke::Line, 5, 4, 3, 4}, {Stroke::Line, 2, 3, 4, 1}};
constexpr Stroke kGlyphAction[] = {{Stroke::Rect, 2, 2, 6, 4}, {Stroke::Pixel, 4, 1}, {Stroke::Pixel, 4, 5}};
constexpr Stroke kGlyphBranch[] = {{Stroke::Line, 2, 3, 4, 1}, {Stroke::Line, 4, 5, 6, 3}, {Stroke::Pixel, 3, 4},
                                   {Stroke::Pixel, 5, 2},      {Stroke::Pixel, 1, 3},      {Stroke::Pixel, 7, 3}};
constexpr Stroke kGlyphHorizontalLine[] = {{Stroke::Line, 1, 3, 7, 3}};
constexpr Stroke kGlyphVerticalLine[] = {{Stroke::Line, 4, 1, 4, 5}};
constexpr Stroke kGlyphCornerLeftTop[] = {{Stroke::Line, 1, 3, 4, 3}, {Stroke::Line, 4, 3, 4, 1}};
constexpr Stroke kGlyphCornerTopRight[] = {{Stroke::Line, 4, 1, 4, 3}, {Stroke::Line, 4, 3, 7, 3}};
constexpr Stroke kGlyphCornerRightBottom[] = {{Stroke::Line, 4, 5, 4, 3}, {Stroke::Line, 4, 3, 7, 3}};
constexpr Stroke kGlyphCornerLeftBottom[] = {{Stroke::Line, 1, 3, 4, 3}, {Stroke::Line, 4, 3, 4, 5}};
constexpr Stroke kGlyphCrossing[] = {{Stroke::Line, 1, 3, 7, 3}, {Stroke::Line, 4, 1, 4, 5}};
constexpr Stroke kGlyphJoinFromLeft[] = {
    {Stroke::Line, 4, 1, 4, 5}, {Stroke::Line, 3, 2, 3, 4}, {Stroke::Line, 1, 3, 3, 3}};
constexpr Stroke kGlyphJoinFromRight[] = {
    {Stroke::Line, 4, 1, 4, 5}, {Stroke::Line, 5, 2, 5, 4}, {Stroke::Line, 5, 3, 7, 3}};
constexpr Stroke kGlyphConnectorLeft[] = {{Stroke::Line, 1, 3, 4, 3}};
constexpr Stroke kGlyphConnectorRight[] = {{Stroke::Line, 4, 3, 7, 3}};
constexpr Stroke kGlyphConnectorTop[] = {{Stroke::Line, 4, 1, 4, 3}};
constexpr Stroke kGlyphConnectorBottom[] = {{Stroke::Line, 4, 5, 4, 3}};
constexpr Stroke kGlyphManualInput[] = {
    {Stroke::Line, 2, 4, 6, 4}, {Stroke::Line, 3, 3, 6, 3}, {Stroke::Line, 4, 5, 4, 1}};
constexpr Stroke kGlyphDisk[] = {{Stroke::Line, 4, 1, 4, 5}, {Stroke::Line, 3, 2, 3, 4}, {Stroke::Line, 5, 2, 5, 4}};
constexpr Stroke kGlyphDocument[] = {{Stroke::Line, 2, 2, 6, 2}, {Stroke::Line, 2, 4, 4, 4}, {Stroke::Pixel, 2, 3},
                                     {Stroke::Pixel, 5, 3},      {Stroke::Pixel, 4, 1},      {Stroke::Pixel, 4, 5}};
constexpr Stroke kGlyphDisplay[] = {{Stroke::Line, 3, 2, 6, 2}, {Stroke::Line, 3, 4, 6, 4}, {Stroke::Pixel, 6, 3},
                                    {Stroke::Pixel, 2, 3},      {Stroke::Pixel, 4, 1},      {Stroke::Pixel, 4, 5}};
constexpr Stroke kGlyph23[] = {{Stroke::Rect, 2, 2, 6, 4},
                               {Stroke::Pixel, 3, 3},
                               {Stroke::Pixel, 5, 3},
                               {Stroke::Pixel, 4, 1},
                               {Stroke::Pixel, 4, 5}};
constexpr Stroke kGlyphDebug[] = {
    {Stroke::Rect, 2, 2, 6, 4}, {Stroke::Line, 2, 3, 5, 3}, {Stroke::Pixel, 4, 1}, {Stroke::Pixel, 4, 5}};
constexpr Stroke kGlyphSubprogram[] = {
    {Stroke::Rect, 2, 2, 6, 4}, {Stroke::Pixel, 4, 1}, {Stroke::Pixel, 4, 5}, {Stroke::Pixel, 5, 3}};
constexpr Stroke kGlyphSwitchOn[] = {
    {Stroke::Line, 1, 3, 7, 3}, {Stroke::Line, 3, 2, 5, 2}, {Stroke::Line, 3, 4, 5, 4}, {Stroke::Pixel, 4, 1}};
constexpr Stroke kGlyphSwitchOff[] = {
    {Stroke::Line, 2, 3, 6, 3}, {Stroke::Line, 3, 2, 5, 2}, {Stroke::Line, 3, 4, 5, 4}, {Stroke::Line, 4, 1, 4, 5}};

// 0 and 18 have no glyph.
constexpr Figures kMapGlyphs = [] {
  // Built like kSymbols, but the two tables are independent: a new kind needs a line in both,
  // since a missing one still compiles and leaves an empty figure.
  Figures t{};
  t[kBeginCell] = kGlyphBegin;
  t[kEndCell] = kGlyphEnd;
  t[kActionCell] = kGlyphAction;
  t[kBranchCell] = kGlyphBranch;
  t[kHorizontalLine] = kGlyphHorizontalLine;
  t[kVerticalLine] = kGlyphVerticalLine;
  t[kCornerLeftTop] = kGlyphCornerLeftTop;
  t[kCornerTopRight] = kGlyphCornerTopRight;
  t[kCornerRightBottom] = kGlyphCornerRightBottom;
  t[kCornerLeftBottom] = kGlyphCornerLeftBottom;
  t[kCrossing] = kGlyphCrossing;
  t[kJoinFromLeft] = kGlyphJoinFromLeft;
  t[kJoinFromRight] = kGlyphJoinFromRight;
  t[kConnectorLeft] = kGlyphConnectorLeft;
  t[kConnectorRight] = kGlyphConnectorRight;
  t[kConnectorTop] = kGlyphConnectorTop;
  t[kConnectorBottom] = kGlyphConnectorBottom;
  t[kManualInput] = kGlyphManualInput;
  t[kDisk] = kGlyphDisk;
  t[kDocument] = kGlyphDocument;
  t[kDisplay] = kGlyphDisplay;
  // Code 23 has no name in CellCode and no figure in kSymbols; this miniature is the only picture
  // it has.
  t[23] = kGlyph23;
  t[kDebugOn] = kGlyphDebug;
  t[kDebugOff] = kGlyphDebug;
  t[kSubprogram] = kGlyphSubprogram;
  for (int k = kSwitchOnFirst; k <= kSwitchOnLast; ++k) t[k] = kGlyphSwitchOn;
  for (int k = kSwitchOffFirst; k <= kSwitchOffLast; ++k) t[k] = kGlyphSwitchOff;
  return t;
}();

}  // namespace

void drawCellSymbol(int16_t column, int16_t row, CellKind kind) {
  // Saved first and restored last, so that the colours, fill and text settings changed here and in
  // drawSymbol do not reach the caller.
  screen::pushGraphicsSettings();
  // The pointer has to be gone before cellShowsSomething reads the screen, or its own pixels could
  // be taken for cell contents.
  const bool pointerWasShown = input::hideMousePointer();

  const int x = cellLeft(column);
  const int y = cellTop(row);
  // The frame is held within the screen: column 7 starts at 569 and ends at 639, and on a screen
  // whose last line is 199, row 4 ends there rather than at 200. Only the frame and the clearing
  // are cut this way; the symbol's strokes are not.
  const int right = std::min(x + kCellWidth, static_cast<int>(diagramView.screenRight));
  const int bottom = std::min(y + kCellHeight, static_cast<int>(diagramView.screenBottom));

  if (cellShowsSomething(column, row)) {
    graph::setFillStyle(graph::SolidFill, 0);
    // The bar stays one pixel inside the frame, whose lines are shared with the neighbours:
    // cellLeft(2) = 219 is also the right edge of column 1.
    graph::bar(x + 1, y + 1, right - 1, bottom - 1);
    graph::setColour(1);
    graph::rectangle(x, y, right, bottom);
  }
  // The frame comes before the symbol, whose strokes end on it at the edge midpoints and must lie
  // on top.
  graph::setColour(1);
  graph::rectangle(x, y, right, bottom);

  graph::setColour(15);
  graph::setTextStyle(graph::DefaultFont, graph::HorizDir, 1);
  drawSymbol(Pen{x, y}, kind);

  screen::popGraphicsSettings();
  // Shown again only if it was visible, so a caller that hid the pointer for a whole series of
  // cells keeps it hidden between them.
  if (pointerWasShown) input::showMousePointer();
}

void drawMapGlyph(int16_t column, int16_t row, CellKind kind) {
  screen::pushGraphicsSettings();
  graph::setColour(7);
  // glyphLeft(1) is 1 and the strokes count from 1, so column 1 paints within x 2..8 and column 2
  // within 9..15, without overlap. A code above 48 has no table entry and draws nothing.
  if (kind <= kLastCellKind) drawStrokes(glyphLeft(column), glyphTop(row), kMapGlyphs[kind]);
  screen::popGraphicsSettings();
}

}  // namespace velt::diagram
