/*
 * Replays a stroke table as graphics calls, shifting positions by the figure's corner while angles
 * and radii pass through unchanged.
 */
#include "diagram/strokes.h"

#include "platform/graph.h"

namespace velt::diagram {

namespace graph = platform::graph;

void drawStrokes(int x, int y, std::span<const Stroke> strokes) {
  for (const Stroke& s : strokes) {
    switch (s.shape) {
      case Stroke::Line:
        graph::line(x + s.a, y + s.b, x + s.c, y + s.d);
        break;
      case Stroke::Rect:
        graph::rectangle(x + s.a, y + s.b, x + s.c, y + s.d);
        break;
      case Stroke::Pixel:
        // The other calls draw in the current colour by themselves; putPixel takes a colour
        // argument, so the current one is read and handed over.
        graph::putPixel(x + s.a, y + s.b, graph::getColour());
        break;
      case Stroke::Arc:
        graph::arc(x + s.a, y + s.b, s.c, s.d, s.e);
        break;
      case Stroke::Ellipse:
        graph::ellipse(x + s.a, y + s.b, s.c, s.d, s.e, s.f);
        break;
      case Stroke::Circle:
        graph::circle(x + s.a, y + s.b, s.c);
        break;
    }
  }
}

}  // namespace velt::diagram
