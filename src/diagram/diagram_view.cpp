// The one diagram view of the run.
#include "diagram/diagram_view.h"

DiagramView diagramView;
