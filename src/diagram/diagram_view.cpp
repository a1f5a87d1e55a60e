// The one diagram view of the run.
#include "diagram/diagram_view.h"

#include "platform/graph.h"

namespace velt::diagram {

DiagramView diagramView;

void resetDiagramView() { diagramView = DiagramView{}; }

void fitDiagramViewToScreen() {
  diagramView.screenRight = static_cast<int16_t>(platform::graph::getMaxX());
  diagramView.screenBottom = static_cast<int16_t>(platform::graph::getMaxY());
}

}  // namespace velt::diagram
