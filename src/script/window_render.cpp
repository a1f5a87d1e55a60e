// Laying a window out from its lines and attributes, and drawing it with its
// shadow into page 1, out of sight.
#include <algorithm>
#include <cmath>

#include "platform/bios.h"
#include "platform/graph.h"
#include "screen/graphics_settings.h"
#include "script/window_script.h"

namespace velt::script {

namespace graph = platform::graph;

namespace {

// Pascal's Round: halves away from zero.  Past the 32-bit range (an absurd scale
// factor in a script) it saturates rather than overflow.
long roundHalfAway(double v) {
  if (!(v > -2147483648.0)) return -2147483648L;  // NaN too
  if (v > 2147483647.0) return 2147483647L;
  return std::lround(v);
}

uint16_t clampSize(long v) { return static_cast<uint16_t>(std::clamp<long>(v, 0, 65535)); }

// The font's scale multiplier, a 16-bit word in the graphics library's interface:
// an absurd "xsize" gives the largest scale (655 times) rather than strokes
// billions of pixels long that would take hours to draw.
int scaleMultiplier(double factor) { return clampSize(roundHalfAway(factor * 100)); }

}  // namespace

void WindowScript::setWindowTextStyle() {
  graph::setTextStyle(graph::SmallFont, graph::HorizDir, graph::kUserCharSize);
  graph::setUserCharSize(scaleMultiplier(xsize), 100, scaleMultiplier(ysize), 100);
  graph::setTextJustify(center ? graph::CenterText : graph::LeftText, graph::TopText);
}

void WindowScript::measureText() {
  long widest = 0, total = 0;
  containers::ListCursor cursor;
  Str line;
  lines.startAt(1, cursor);
  while (lines.nextString(cursor, line)) {
    widest = std::max<long>(widest, graph::textWidth(line));
    total += graph::textHeight(line) + verttab;
  }
  // The stroked font's width counts a little trailing space; the window does not.
  // Lines that measure less than that (empty ones) give no negative width.
  widest = std::max<long>(0, widest - roundHalfAway(xsize * 2));
  textWidth = clampSize(widest);
  textHeight = clampSize(total);
  width = clampSize(roundHalfAway((left + static_cast<long>(textWidth) + rigth) / 8.0) * 8);
  height = clampSize(top + static_cast<long>(textHeight) + bottom);
  offset_ = center ? (width - left - rigth) / 2 : 0;
}

void WindowScript::layoutWindow() {
  screen::pushGraphicsSettings();
  setWindowTextStyle();
  measureText();
  screen::popGraphicsSettings();
}

void WindowScript::renderWindow() {
  screen::pushGraphicsSettings();
  graph::setViewPort(0, 0, 639, 349, false);
  graph::setWriteMode(graph::CopyPut);
  graph::setVisualPage(0);
  graph::setActivePage(1);
  setWindowTextStyle();
  measureText();
  {
    // No interrupt handler may draw while page 1 is the active page.
    platform::bios::InterruptsMasked masked;
    graph::setFillStyle(graph::SolidFill, wshadowcolor);
    graph::bar(shadowRight, shadowDown, shadowRight + width, shadowDown + height);
    graph::setFillStyle(graph::SolidFill, bkcolor);
    graph::bar(0, 0, width, height);

    graph::setColour(framecolor);
    graph::setLineStyle(graph::SolidLn, 0, graph::NormWidth);
    if (frame >= 1 && frame <= 3) graph::rectangle(2, 2, width - 3, height - 2);
    if (frame == 3) graph::rectangle(3, 3, width - 4, height - 3);
    if (frame == 2 || frame == 3) graph::rectangle(4, 4, width - 5, height - 4);

    int lineX = left + offset_;
    int lineTop = top;
    containers::ListCursor cursor;
    Str line;
    lines.startAt(1, cursor);
    while (lines.nextString(cursor, line)) {
      if (tshadow) {
        graph::setColour(tshadowcolor);
        graph::outTextXY(lineX + 2, lineTop + 1, line);
      }
      // Drawn twice, one pixel apart, for two-pixel strokes.
      graph::setColour(txtcolor);
      graph::outTextXY(lineX, lineTop, line);
      graph::outTextXY(lineX + 1, lineTop, line);
      lineTop += graph::textHeight(line) + verttab;
    }
  }
  graph::setActivePage(0);
  // The viewport and the write mode are not among the saved settings and stay.
  screen::popGraphicsSettings();
}

}  // namespace velt::script
