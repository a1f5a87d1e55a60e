// The environment's main screen: palette panel, diagram window, cursor frame,
// readout.  Icons and buttons are drawn by offsets from a slot's icon origin.
#include "scenes/main_screen.h"

#include <array>
#include <span>
#include <string_view>

#include "diagram/cell_symbols.h"
#include "diagram/diagram_grid.h"
#include "diagram/strokes.h"
#include "input/pointer.h"
#include "platform/graph.h"
#include "screen/graphics_settings.h"

namespace velt::scenes {

namespace graph = platform::graph;

namespace {

// Last column and row of the panel, both painted. The slot grid ends at x = 3 * 43 + 10 = 139 and
// y = 12 * 27 + 12 = 336, which leaves room for the fill and the border around it.
constexpr int kPanelRight = 148;
constexpr int kPanelBottom = 349;
constexpr int kPanelBorder = 3;   // cyan
constexpr int kPanelFill = 1;     // blue
constexpr int kSlotFrame = 11;    // light cyan
constexpr int kPickedFrame = 14;  // yellow
// Separates the two numberings in kSlotContents: the 10 in row 6 is a cell kind, the 10 in row 9 a
// command button. It has to move together with the table's rows.
constexpr int kFirstButtonRow = 8;
constexpr int kKeyLabelY = 16;

// What each slot holds: cell kinds in rows 1..7, button numbers in rows 8..12,
// 0 for an empty slot.
constexpr uint8_t kSlotContents[PalettePanel::rows][PalettePanel::columns] = {
    {1, 2, 3}, {4, 19, 20}, {21, 22, 18}, {24, 27, 26}, {25, 38, 11}, {5, 9, 10},
    {6, 8, 7}, {13, 0, 0},  {10, 11, 12}, {1, 8, 3},    {4, 5, 6},    {7, 2, 9},
};

// Draws with offsets from a slot's icon origin.
struct Pen {
  // The origin on the screen. Slot (2, 1) gives x = 43 + 10 + 3 = 56 and y = 12.
  int x, y;

  Pen(uint8_t column, uint8_t row) : x(PalettePanel::iconX(column)), y(PalettePanel::iconY(row)) {}

  // Both points are offsets from the origin; the second pair is a corner or end point, not a width
  // and height.
  void line(int x1, int y1, int x2, int y2) const { graph::line(x + x1, y + y1, x + x2, y + y2); }
  void rect(int x1, int y1, int x2, int y2) const { graph::rectangle(x + x1, y + y1, x + x2, y + y2); }
  void bar(int x1, int y1, int x2, int y2, int colour) const {
    graph::setFillStyle(graph::SolidFill, colour);
    graph::bar(x + x1, y + y1, x + x2, y + y2);
  }
  void text(int dx, int dy, std::string_view s) const { graph::outTextXY(x + dx, y + dy, s); }
};

void useDefaultFont() { graph::setTextStyle(graph::DefaultFont, graph::HorizDir, 1); }
void useSmallFont(int size) { graph::setTextStyle(graph::SmallFont, graph::HorizDir, size); }

// Leaves its colour and font selected, so a text call straight after it continues in the same
// look. The "ON" and "OFF" under "debug" rely on this.
void smallCaption(const Pen& p, int dx, int dy, std::string_view s) {
  graph::setColour(PalettePanel::captionColour);
  useSmallFont(4);
  p.text(dx, dy, s);
}

// Leaves keyColour and the small font selected. A caption therefore has to be written before the
// label, and later drawing must set its colour again.
void keyLabel(const Pen& p, int dx, std::string_view s) {
  graph::setColour(PalettePanel::keyColour);
  useSmallFont(4);
  p.text(dx, kKeyLabelY, s);
}

using Icons = std::array<std::span<const diagram::Stroke>, diagram::kLastCellKind + 1>;
using diagram::Stroke;

// The palette's icons' lines, kind by kind; their captions are written after
// them.  The branch and the first "on" switch share the diamond.
constexpr Stroke kIconDiamond[] = {
    {Stroke::Line, 5, 14, 20, 7},   {Stroke::Line, 20, 7, 34, 14},  {Stroke::Line, 34, 14, 20, 21},
    {Stroke::Line, 20, 21, 5, 14},  {Stroke::Line, 20, 8, 20, 3},   {Stroke::Line, 2, 14, 5, 14},
    {Stroke::Line, 34, 14, 37, 14}, {Stroke::Line, 33, 10, 37, 10}, {Stroke::Line, 35, 8, 35, 12}};
// An arc holds its centre, start angle, end angle and radius; angles run counter-clockwise in
// degrees from three o'clock. So 125 to 225 bulges to the left, and 320 to 50 passes through 0 and
// bulges to the right.
constexpr Stroke kIconBegin[] = {{Stroke::Line, 10, 8, 30, 8},
                                 {Stroke::Line, 9, 18, 30, 18},
                                 {Stroke::Arc, 16, 13, 125, 225, 10},
                                 {Stroke::Arc, 23, 13, 320, 50, 10},
                                 {Stroke::Line, 21, 18, 21, 24}};
// The outline of kIconBegin with the stub above instead of below. A change to one outline needs
// the same change in the other.
constexpr Stroke kIconEnd[] = {{Stroke::Line, 10, 8, 30, 8},
                               {Stroke::Line, 9, 18, 30, 18},
                               {Stroke::Arc, 16, 13, 125, 225, 10},
                               {Stroke::Arc, 23, 13, 320, 50, 10},
                               {Stroke::Line, 21, 8, 21, 3}};
constexpr Stroke kIconAction[] = {
    {Stroke::Rect, 7, 8, 32, 18}, {Stroke::Line, 20, 8, 20, 3}, {Stroke::Line, 20, 18, 20, 23}};
constexpr Stroke kIconHorizontalLine[] = {{Stroke::Line, 5, 14, 32, 14}};
constexpr Stroke kIconVerticalLine[] = {{Stroke::Line, 20, 4, 20, 24}};
// The four corner icons are named after the two sides their arms reach. The arms meet at y = 14,
// at x = 20 when one goes left and at x = 19 when one goes right.
constexpr Stroke kIconCornerLeftTop[] = {{Stroke::Line, 5, 14, 20, 14}, {Stroke::Line, 20, 14, 20, 4}};
constexpr Stroke kIconCornerTopRight[] = {{Stroke::Line, 19, 14, 33, 14}, {Stroke::Line, 19, 14, 19, 4}};
constexpr Stroke kIconCornerRightBottom[] = {{Stroke::Line, 19, 14, 33, 14}, {Stroke::Line, 19, 14, 19, 24}};
constexpr Stroke kIconCornerLeftBottom[] = {{Stroke::Line, 5, 14, 20, 14}, {Stroke::Line, 20, 14, 20, 24}};
constexpr Stroke kIconCrossing[] = {{Stroke::Line, 5, 14, 32, 14}, {Stroke::Line, 20, 4, 20, 24}};
constexpr Stroke kIcon18[] = {{Stroke::Line, 20, 4, 20, 24},
                              {Stroke::Line, 20, 14, 33, 14},
                              {Stroke::Line, 20, 14, 25, 11},
                              {Stroke::Line, 20, 14, 25, 17}};
constexpr Stroke kIconManualInput[] = {{Stroke::Line, 6, 14, 31, 12}, {Stroke::Line, 31, 12, 31, 18},
                                       {Stroke::Line, 31, 18, 6, 18}, {Stroke::Line, 6, 18, 6, 14},
                                       {Stroke::Line, 20, 12, 20, 3}, {Stroke::Line, 20, 18, 20, 24}};
// An ellipse has two radii after its angles. The first is the full lid; 180 to 360 draws only the
// lower half, giving the front edges below it. The sides at x = 10 and 30 are the centre 20 minus
// and plus the radius 10, and the lower stub starts at 18 + 3 = 21, just where the bottom curve
// ends.
constexpr Stroke kIconDisk[] = {{Stroke::Line, 10, 8, 10, 18},
                                {Stroke::Line, 30, 8, 30, 18},
                                {Stroke::Ellipse, 20, 9, 0, 360, 10, 3},
                                {Stroke::Ellipse, 20, 12, 180, 360, 10, 3},
                                {Stroke::Ellipse, 20, 18, 180, 360, 10, 3},
                                {Stroke::Line, 20, 5, 20, 3},
                                {Stroke::Line, 20, 21, 20, 24}};
constexpr Stroke kIconDocument[] = {{Stroke::Line, 5, 8, 30, 8},
                                    {Stroke::Line, 5, 8, 5, 15},
                                    {Stroke::Line, 30, 8, 30, 13},
                                    {Stroke::Ellipse, 25, 16, 40, 180, 7, 3},
                                    {Stroke::Ellipse, 12, 15, 180, 360, 7, 2},
                                    {Stroke::Line, 20, 8, 20, 3},
                                    {Stroke::Line, 20, 14, 20, 23}};
constexpr Stroke kIconDisplay[] = {{Stroke::Line, 20, 8, 30, 8},
                                   {Stroke::Line, 20, 18, 30, 18},
                                   {Stroke::Ellipse, 18, 13, 330, 35, 15, 10},
                                   {Stroke::Ellipse, 20, 18, 90, 140, 17, 10},
                                   {Stroke::Ellipse, 20, 8, 210, 270, 17, 10},
                                   {Stroke::Line, 20, 8, 20, 3},
                                   {Stroke::Line, 20, 18, 20, 24}};
// Serves both debug kinds; only the "ON" or "OFF" written by drawSymbolIcon tells them apart.
constexpr Stroke kIconDebug[] = {
    {Stroke::Rect, 3, 5, 35, 22}, {Stroke::Line, 20, 5, 20, 2}, {Stroke::Line, 20, 22, 20, 25}};
constexpr Stroke kIconSubprogram[] = {
    {Stroke::Rect, 13, 5, 25, 22},  {Stroke::Line, 20, 5, 20, 2},   {Stroke::Line, 20, 22, 20, 25},
    {Stroke::Line, 0, 10, 13, 10},  {Stroke::Line, 13, 10, 10, 7},  {Stroke::Line, 13, 10, 10, 13},
    {Stroke::Line, 0, 18, 13, 18},  {Stroke::Line, 0, 18, 3, 15},   {Stroke::Line, 0, 18, 3, 21},
    {Stroke::Line, 15, 10, 20, 10}, {Stroke::Line, 18, 15, 23, 15}, {Stroke::Line, 15, 20, 20, 20}};
// The outline of kIconDiamond without its side stubs and plus sign, but with a stub below.
constexpr Stroke kIconSwitchOff[] = {{Stroke::Line, 5, 14, 20, 7},   {Stroke::Line, 20, 7, 34, 14},
                                     {Stroke::Line, 34, 14, 20, 21}, {Stroke::Line, 20, 21, 5, 14},
                                     {Stroke::Line, 20, 8, 20, 3},   {Stroke::Line, 20, 21, 20, 24}};

// Indexed directly by cell kind. A kind that gets no entry here keeps an empty span, so no lines
// are drawn for it. The table is built at compile time, and an index beyond kLastCellKind would
// stop the build.
constexpr Icons kIcons = [] {
  Icons t{};
  t[diagram::kBeginCell] = kIconBegin;
  t[diagram::kEndCell] = kIconEnd;
  t[diagram::kActionCell] = kIconAction;
  t[diagram::kBranchCell] = kIconDiamond;
  t[diagram::kHorizontalLine] = kIconHorizontalLine;
  t[diagram::kVerticalLine] = kIconVerticalLine;
  t[diagram::kCornerLeftTop] = kIconCornerLeftTop;
  t[diagram::kCornerTopRight] = kIconCornerTopRight;
  t[diagram::kCornerRightBottom] = kIconCornerRightBottom;
  t[diagram::kCornerLeftBottom] = kIconCornerLeftBottom;
  t[diagram::kCrossing] = kIconCrossing;
  t[18] = kIcon18;
  t[diagram::kManualInput] = kIconManualInput;
  t[diagram::kDisk] = kIconDisk;
  t[diagram::kDocument] = kIconDocument;
  t[diagram::kDisplay] = kIconDisplay;
  t[diagram::kDebugOn] = kIconDebug;
  t[diagram::kDebugOff] = kIconDebug;
  t[diagram::kSubprogram] = kIconSubprogram;
  t[diagram::kSwitchOnFirst] = kIconDiamond;
  for (int k = diagram::kSwitchOffFirst; k <= diagram::kSwitchOffLast; ++k) t[k] = kIconSwitchOff;
  return t;
}();

// Draws two rows of seven squares, given the offset of each row's top edge. Neighbours share an
// edge: i = 1 spans x 4 to 8, i = 2 spans 8 to 12, and the row ends at 32.
void squareRows(const Pen& p, int top1, int top2) {
  graph::setColour(kSlotFrame);
  for (int i = 1; i <= 7; ++i) {
    p.rect(4 * i, top1, 4 * i + 4, top1 + 4);
    p.rect(4 * i, top2, 4 * i + 4, top2 + 4);
  }
}

// Draws the slot's own frame and a ring one pixel inside it. Measured from the icon origin, the
// ring lies at x = -2 and 39 and y = 1 and 26, while the icons' strokes stay within x 0 to 38 and
// y 2 to 25. That gap is why a slot can be framed and unframed without redrawing its icon; keep
// new strokes inside it.
void framePair(uint8_t column, uint8_t row, int outerColour, int innerColour) {
  const int x1 = PalettePanel::slotLeft(column), y1 = PalettePanel::slotTop(row);
  const int x2 = PalettePanel::slotRight(column), y2 = PalettePanel::slotBottom(row);
  graph::setLineStyle(graph::SolidLn, 0, graph::NormWidth);
  graph::setColour(innerColour);
  graph::rectangle(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
  graph::setColour(outerColour);
  graph::rectangle(x1, y1, x2, y2);
}

}  // namespace

// Sets neither colour nor line style, so the caller's settings decide both.
void drawDiamondIcon(uint8_t column, uint8_t row) {
  screen::pushGraphicsSettings();
  const Pen p(column, row);
  diagram::drawStrokes(p.x, p.y, kIconDiamond);
  screen::popGraphicsSettings();
}

// The strokes come first because they use the caller's colour, and the captions then change it.
void drawSymbolIcon(uint8_t column, uint8_t row, diagram::CellKind kind) {
  screen::pushGraphicsSettings();
  graph::setLineStyle(graph::SolidLn, 0, graph::NormWidth);
  graph::setTextJustify(graph::LeftText, graph::TopText);
  const Pen p(column, row);
  // The test keeps the index inside kIcons. A larger kind matches none of the captions below
  // either, so its slot stays as it was.
  if (kind <= diagram::kLastCellKind) diagram::drawStrokes(p.x, p.y, kIcons[kind]);
  switch (kind) {
    case diagram::kDebugOn:
      smallCaption(p, 5, 4, "debug");
      p.text(14, 12, "ON");
      break;
    case diagram::kDebugOff:
      smallCaption(p, 5, 4, "debug");
      p.text(11, 12, "OFF");
      break;
    case diagram::kSwitchOnFirst:
      smallCaption(p, 14, 9, "ON");
      break;
    default:
      if (kind >= diagram::kSwitchOffFirst && kind <= diagram::kSwitchOffLast) {
        smallCaption(p, 14, 9, "O");
        // Only the size changes; the colour is still the one smallCaption chose.
        useSmallFont(3);
        p.text(20, 10, "ff");
      }
      break;
  }
  screen::popGraphicsSettings();
}

// The caption colour is set once, ahead of the switch, and keyLabel replaces it, so captions come
// before key labels in the cases below. A number outside 1 to 13 draws nothing.
void drawCommandButton(uint8_t column, uint8_t row, uint8_t button) {
  screen::pushGraphicsSettings();
  graph::setLineStyle(graph::SolidLn, 0, graph::NormWidth);
  graph::setTextJustify(graph::LeftText, graph::TopText);
  graph::setColour(PalettePanel::captionColour);
  const Pen p(column, row);
  // Buttons whose caption is one word in the default font at (5, 8).
  auto worded = [&](std::string_view caption, int keyX, std::string_view key) {
    useDefaultFont();
    p.text(5, 8, caption);
    keyLabel(p, keyX, key);
  };
  switch (button) {
    case 1:  // load a diagram
      p.bar(3, 4, 25, 21, 11);
      p.bar(13, 16, 15, 20, 1);
      p.line(29, 14, 37, 14);
      p.line(37, 14, 33, 11);
      p.line(37, 14, 33, 17);
      keyLabel(p, 27, "F3");
      // The key label has just changed the drawing colour, and the pie slice needs colour 1 for
      // its outline as well as its fill. Pen has no call for this shape, so the origin is added by
      // hand.
      graph::setColour(1);
      graph::setFillStyle(graph::SolidFill, 1);
      graph::pieSlice(p.x + 14, p.y + 12, 0, 360, 3);
      break;
    case 2:
      useDefaultFont();
      p.text(3, 9, "INFO");
      keyLabel(p, 12, "Alt-I");
      break;
    case 3:
      useSmallFont(4);
      p.text(0, 5, "Compile");
      keyLabel(p, 26, "F9");
      break;
    case 4:
      worded("Fill", 26, "F8");
      break;
    case 5:
      worded("Map", 26, "F5");
      break;
    case 6:
      worded("Help", 26, "F1");
      break;
    case 7:
      worded("Form", 22, "F10");
      break;
    case 8:
      worded("Run", 20, "^F9");
      break;
    case 9:
      worded("Exit", 10, "Alt-X");
      break;
    case 10:  // rows apart, arrows outwards
      // The rows cover y 5 to 9 and 18 to 22. The gap between them holds one shaft at x = 18 with
      // a head at each end, at y = 10 and 17.
      squareRows(p, 5, 18);
      graph::setColour(PalettePanel::keyColour);
      p.line(18, 16, 18, 10);
      p.line(18, 10, 20, 12);
      p.line(18, 10, 16, 12);
      p.line(18, 17, 20, 15);
      p.line(18, 17, 16, 15);
      break;
    case 11:  // rows together, arrows inwards
      // The rows cover y 10 to 14 and 14 to 18 and share the line at 14. The arrows stand outside
      // them, with their tips at y = 9 and 19.
      squareRows(p, 10, 14);
      graph::setColour(PalettePanel::keyColour);
      p.line(18, 9, 18, 3);
      p.line(18, 9, 20, 7);
      p.line(18, 9, 16, 7);
      p.line(18, 19, 18, 24);
      p.line(18, 19, 20, 20);
      p.line(18, 19, 16, 20);
      break;
    case 12:
      useSmallFont(4);
      p.text(1, 5, "Redraw");
      keyLabel(p, 10, "Alt-R");
      break;
    case 13:
      // Clears the inside of the slot in the panel's fill colour before drawing, so earlier
      // content there does not show through.
      p.bar(0, 2, 38, 25, 1);
      graph::setColour(kSlotFrame);
      p.rect(3, 6, 34, 17);
      p.line(20, 6, 20, 3);
      p.line(20, 17, 20, 20);
      smallCaption(p, 7, 5, "Show");
      keyLabel(p, 10, "Alt-S");
      break;
    default:
      break;
  }
  screen::popGraphicsSettings();
}

// Columns and rows count from 1 and the table from 0, so the range check must come before the
// lookup. Symbol icons take the current colour, which a caller has to set first; command buttons
// choose their own.
void drawPaletteSlot(uint8_t column, uint8_t row) {
  if (column < 1 || column > PalettePanel::columns || row < 1 || row > PalettePanel::rows) return;
  const uint8_t content = kSlotContents[row - 1][column - 1];
  if (content == 0) return;
  if (row < kFirstButtonRow)
    drawSymbolIcon(column, row, content);
  else
    drawCommandButton(column, row, content);
}

// The border is what remains of the first bar after the second is painted over it: 5 pixels at the
// left, top and bottom, 4 at the right. The order of the two bars therefore matters, and the
// frames and contents follow on top.
void drawPalettePanel() {
  screen::pushGraphicsSettings();
  graph::setFillStyle(graph::SolidFill, kPanelBorder);
  graph::bar(0, 0, kPanelRight, kPanelBottom);
  graph::setFillStyle(graph::SolidFill, kPanelFill);
  graph::bar(5, 5, kPanelRight - 4, kPanelBottom - 5);
  graph::setLineStyle(graph::SolidLn, 0, graph::NormWidth);
  graph::setColour(kSlotFrame);
  // Adjoining frames fall on the same pixels: the right side of column 1 and the left side of
  // column 2 are both x = 53.
  for (uint8_t column = 1; column <= PalettePanel::columns; ++column)
    for (uint8_t row = 1; row <= PalettePanel::rows; ++row)
      graph::rectangle(PalettePanel::slotLeft(column), PalettePanel::slotTop(row), PalettePanel::slotRight(column),
                       PalettePanel::slotBottom(row));
  for (uint8_t column = 1; column <= PalettePanel::columns; ++column) {
    for (uint8_t row = 1; row <= PalettePanel::rows; ++row) {
      // Symbol icons are drawn in whatever colour is current, so it is set again for each slot.
      graph::setColour(kSlotFrame);
      drawPaletteSlot(column, row);
    }
  }
  screen::popGraphicsSettings();
}

// With the same colour for both rectangles, the two lines read as one frame two pixels thick.
void framePaletteSlot(uint8_t column, uint8_t row) {
  if (diagram::diagramView.cursorFrameOn) return;
  screen::pushGraphicsSettings();
  framePair(column, row, kPickedFrame, kPickedFrame);
  screen::popGraphicsSettings();
}

// Unlike framePaletteSlot it does not test cursorFrameOn, so a frame can still be removed after
// the cursor frame has come on. Unframe the old slot before framing its neighbour: the outer line
// is shared, and unframing (1, 1) repaints x = 53, the left side of (2, 1), in light cyan.
void unframePaletteSlot(uint8_t column, uint8_t row) {
  screen::pushGraphicsSettings();
  framePair(column, row, kSlotFrame, kPanelFill);
  screen::popGraphicsSettings();
}

// clearDevice wipes the whole screen, so the diagram window and the palette are both drawn after
// it. The two flags get fixed values before toggleCursorFrame, which makes that call start from
// the same state whatever the previous scene left behind.
void rebuildMainScreen() {
  input::showMousePointer();
  input::setMousePosition(320, 175);
  graph::clearDevice();
  diagram::redrawDiagramWindow();
  diagram::diagramView.cursorFrameOn = true;
  diagram::diagramView.mapRefreshOff = true;
  diagram::toggleCursorFrame();
  drawPalettePanel();
  input::showMousePointer();
  diagram::diagramView.lastStatusText.clear();
}

}  // namespace velt::scenes
