// Cell symbols.  Every full-size symbol meets its neighbours at the midpoints
// of the cell's edges, (35, 0), (35, 50), (0, 25) and (70, 25), so that
// adjacent cells form continuous flow lines; every map glyph reaches the edges
// of its 7 x 5 box in the same way.
#include "diagram/cell_symbols.h"

#include <algorithm>
#include <array>
#include <string>

#include "diagram/diagram_grid.h"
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
  // The flow line enters at the top down to `in` and leaves from `out`.
  void through(int in, int out) const {
    line(35, 0, 35, in);
    line(35, out, 35, 50);
  }
};

void stadium(const Pen& p) {
  p.arc(20, 25, 90, 270, 12);
  p.arc(50, 25, 270, 90, 12);
  p.line(20, 15, 50, 15);
  p.line(20, 35, 50, 35);
}

void box(const Pen& p, int a, int b) {
  p.rect(a, 10, b, 40);
  p.line(35, 10, 35, 0);
  p.line(35, 40, 35, 50);
}

void diamond(const Pen& p) {
  p.line(10, 25, 35, 10);
  p.line(35, 10, 60, 25);
  p.line(60, 25, 35, 40);
  p.line(35, 40, 10, 25);
  p.line(35, 10, 35, 0);
}

void plusMark(const Pen& p) {
  p.line(60, 18, 66, 18);
  p.line(63, 16, 63, 20);
}

void sideStubs(const Pen& p) {
  p.line(0, 25, 10, 25);
  p.line(60, 25, 70, 25);
}

// The caption texts of the symbols stand by their top-left corner.
void caption(const Pen& p, int dx, int dy, const char* s) {
  graph::setTextJustify(graph::LeftText, graph::TopText);
  p.text(dx, dy, s);
}

// The switch's number ends at the cell's bottom-right corner.
void switchNumber(const Pen& p, int n) {
  graph::setTextJustify(graph::RightText, graph::BottomText);
  p.text(70, 50, std::to_string(n));
}

void drawSymbol(const Pen& p, CellKind kind) {
  switch (kind) {
    case kBeginCell:
      stadium(p);
      p.line(35, 35, 35, 50);
      graph::setColour(13);
      graph::setTextJustify(graph::CenterText, graph::VCenterText);
      p.text(35, 10, diagramView.programName);
      break;
    case kEndCell:
      stadium(p);
      p.line(35, 15, 35, 0);
      break;
    case kActionCell:
      box(p, 10, 60);
      break;
    case kBranchCell:
      diamond(p);
      sideStubs(p);
      plusMark(p);
      break;
    case kHorizontalLine:
      p.line(0, 25, 70, 25);
      break;
    case kVerticalLine:
      p.line(35, 0, 35, 50);
      break;
    case kCornerLeftTop:
      p.line(0, 25, 35, 25);
      p.line(35, 25, 35, 0);
      break;
    case kCornerTopRight:
      p.line(35, 25, 35, 0);
      p.line(35, 25, 70, 25);
      break;
    case kCornerRightBottom:
      p.line(35, 25, 70, 25);
      p.line(35, 50, 35, 25);
      break;
    case kCornerLeftBottom:
      p.line(0, 25, 35, 25);
      p.line(35, 50, 35, 25);
      break;
    case kCrossing:
      p.line(0, 25, 70, 25);
      p.line(35, 0, 35, 50);
      break;
    case kJoinFromLeft:
      p.line(35, 0, 35, 50);
      p.line(0, 25, 35, 25);
      p.line(25, 20, 35, 25);
      p.line(25, 30, 35, 25);
      break;
    case kJoinFromRight:
      p.line(35, 0, 35, 50);
      p.line(70, 25, 35, 25);
      p.line(45, 20, 35, 25);
      p.line(45, 30, 35, 25);
      break;
    case kConnectorLeft:
      p.line(0, 25, 35, 25);
      p.circle(35, 25, 10);
      break;
    case kConnectorRight:
      p.line(35, 25, 70, 25);
      p.circle(35, 25, 10);
      break;
    case kConnectorTop:
      p.line(35, 25, 35, 0);
      p.circle(35, 25, 10);
      break;
    case kConnectorBottom:
      p.line(35, 50, 35, 25);
      p.circle(35, 25, 10);
      break;
    case kManualInput:
      p.line(10, 30, 60, 25);
      p.line(60, 25, 60, 40);
      p.line(60, 40, 10, 40);
      p.line(10, 40, 10, 30);
      p.through(27, 40);
      break;
    case kDisk:
      p.ellipse(35, 15, 0, 360, 17, 5);
      p.ellipse(35, 20, 180, 360, 17, 5);
      p.ellipse(35, 25, 180, 360, 17, 5);
      p.ellipse(35, 35, 180, 360, 17, 5);
      p.line(17, 15, 17, 35);
      p.line(53, 15, 53, 35);
      p.through(10, 40);
      break;
    case kDocument:
      p.line(10, 15, 60, 15);
      p.line(10, 15, 10, 30);
      p.line(60, 15, 60, 30);
      p.ellipse(25, 28, 180, 340, 15, 7);
      p.ellipse(50, 32, 25, 180, 12, 5);
      p.through(15, 33);
      break;
    case kDisplay:
      p.line(30, 15, 55, 15);
      p.line(30, 35, 55, 35);
      p.ellipse(55, 25, 290, 80, 5, 10);
      p.ellipse(42, 44, 110, 140, 40, 30);
      p.ellipse(42, 6, 220, 250, 40, 30);
      p.through(15, 35);
      break;
    case kDebugOn:
      box(p, 10, 60);
      caption(p, 16, 16, "Debug");
      caption(p, 27, 28, "On");
      break;
    case kDebugOff:
      box(p, 10, 60);
      caption(p, 16, 16, "Debug");
      caption(p, 23, 28, "Off");
      break;
    case kSubprogram:
      box(p, 20, 50);
      p.line(3, 20, 20, 20);
      p.line(20, 20, 15, 17);
      p.line(20, 20, 15, 23);
      p.line(3, 30, 20, 30);
      p.line(3, 30, 8, 27);
      p.line(3, 30, 8, 33);
      // The subprogram's body changes colour with every drawing.
      for (const auto& l : {std::array{25, 15, 35, 15}, std::array{35, 20, 45, 20}, std::array{25, 25, 30, 25},
                            std::array{30, 35, 45, 35}}) {
        graph::setColour(9 + platform::dos::random(5));
        p.line(l[0], l[1], l[2], l[3]);
      }
      break;
    default:
      if (kind >= kSwitchOnFirst && kind <= kSwitchOnLast) {
        diamond(p);
        sideStubs(p);
        caption(p, 28, 22, "On");
        plusMark(p);
        switchNumber(p, kind - kSwitchOnFirst);
      } else if (kind >= kSwitchOffFirst && kind <= kSwitchOffLast) {
        diamond(p);
        p.line(35, 40, 35, 50);
        caption(p, 23, 22, "Off");
        switchNumber(p, kind - kSwitchOffFirst);
      }
      // 0, 18 and 23 (and nothing else can occur) show the frame alone.
      break;
  }
}

}  // namespace

void drawCellSymbol(int16_t column, int16_t row, CellKind kind) {
  screen::pushGraphicsSettings();
  const bool pointerWasShown = input::hideMousePointer();

  const int x = cellLeft(column);
  const int y = cellTop(row);
  const int right = std::min(x + kCellWidth, static_cast<int>(diagramView.screenRight));
  const int bottom = std::min(y + kCellHeight, static_cast<int>(diagramView.screenBottom));

  if (cellShowsSomething(column, row)) {
    graph::setFillStyle(graph::SolidFill, 0);
    graph::bar(x + 1, y + 1, right - 1, bottom - 1);
    graph::setColour(1);
    graph::rectangle(x, y, right, bottom);
  }
  graph::setColour(1);
  graph::rectangle(x, y, right, bottom);

  graph::setColour(15);
  graph::setTextStyle(graph::DefaultFont, graph::HorizDir, 1);
  drawSymbol(Pen{x, y}, kind);

  screen::popGraphicsSettings();
  if (pointerWasShown) input::showMousePointer();
}

void drawMapGlyph(int16_t column, int16_t row, CellKind kind) {
  screen::pushGraphicsSettings();
  graph::setColour(7);
  const Pen p{glyphLeft(column), glyphTop(row)};
  switch (kind) {
    case kBeginCell:
      p.line(3, 2, 5, 2);
      p.line(6, 3, 5, 4);
      p.line(5, 4, 3, 4);
      p.line(2, 3, 4, 5);
      break;
    case kEndCell:
      p.line(3, 2, 5, 2);
      p.line(5, 4, 6, 3);
      p.line(5, 4, 3, 4);
      p.line(2, 3, 4, 1);
      break;
    case kActionCell:
      p.rect(2, 2, 6, 4);
      p.pixel(4, 1);
      p.pixel(4, 5);
      break;
    case kBranchCell:
      p.line(2, 3, 4, 1);
      p.line(4, 5, 6, 3);
      p.pixel(3, 4);
      p.pixel(5, 2);
      p.pixel(1, 3);
      p.pixel(7, 3);
      break;
    case kHorizontalLine:
      p.line(1, 3, 7, 3);
      break;
    case kVerticalLine:
      p.line(4, 1, 4, 5);
      break;
    case kCornerLeftTop:
      p.line(1, 3, 4, 3);
      p.line(4, 3, 4, 1);
      break;
    case kCornerTopRight:
      p.line(4, 1, 4, 3);
      p.line(4, 3, 7, 3);
      break;
    case kCornerRightBottom:
      p.line(4, 5, 4, 3);
      p.line(4, 3, 7, 3);
      break;
    case kCornerLeftBottom:
      p.line(1, 3, 4, 3);
      p.line(4, 3, 4, 5);
      break;
    case kCrossing:
      p.line(1, 3, 7, 3);
      p.line(4, 1, 4, 5);
      break;
    case kJoinFromLeft:
      p.line(4, 1, 4, 5);
      p.line(3, 2, 3, 4);
      p.line(1, 3, 3, 3);
      break;
    case kJoinFromRight:
      p.line(4, 1, 4, 5);
      p.line(5, 2, 5, 4);
      p.line(5, 3, 7, 3);
      break;
    case kConnectorLeft:
      p.line(1, 3, 4, 3);
      break;
    case kConnectorRight:
      p.line(4, 3, 7, 3);
      break;
    case kConnectorTop:
      p.line(4, 1, 4, 3);
      break;
    case kConnectorBottom:
      p.line(4, 5, 4, 3);
      break;
    case kManualInput:
      p.line(2, 4, 6, 4);
      p.line(3, 3, 6, 3);
      p.line(4, 5, 4, 1);
      break;
    case kDisk:
      p.line(4, 1, 4, 5);
      p.line(3, 2, 3, 4);
      p.line(5, 2, 5, 4);
      break;
    case kDocument:
      p.line(2, 2, 6, 2);
      p.line(2, 4, 4, 4);
      p.pixel(2, 3);
      p.pixel(5, 3);
      p.pixel(4, 1);
      p.pixel(4, 5);
      break;
    case kDisplay:
      p.line(3, 2, 6, 2);
      p.line(3, 4, 6, 4);
      p.pixel(6, 3);
      p.pixel(2, 3);
      p.pixel(4, 1);
      p.pixel(4, 5);
      break;
    case 23:
      p.rect(2, 2, 6, 4);
      p.pixel(3, 3);
      p.pixel(5, 3);
      p.pixel(4, 1);
      p.pixel(4, 5);
      break;
    case kDebugOn:
    case kDebugOff:
      p.rect(2, 2, 6, 4);
      p.line(2, 3, 5, 3);
      p.pixel(4, 1);
      p.pixel(4, 5);
      break;
    case kSubprogram:
      p.rect(2, 2, 6, 4);
      p.pixel(4, 1);
      p.pixel(4, 5);
      p.pixel(5, 3);
      break;
    default:
      if (kind >= kSwitchOnFirst && kind <= kSwitchOnLast) {
        p.line(1, 3, 7, 3);
        p.line(3, 2, 5, 2);
        p.line(3, 4, 5, 4);
        p.pixel(4, 1);
      } else if (kind >= kSwitchOffFirst && kind <= kSwitchOffLast) {
        p.line(2, 3, 6, 3);
        p.line(3, 2, 5, 2);
        p.line(3, 4, 5, 4);
        p.line(4, 1, 4, 5);
      }
      // 0 and 18 have no glyph.
      break;
  }
  screen::popGraphicsSettings();
}

}  // namespace velt::diagram
