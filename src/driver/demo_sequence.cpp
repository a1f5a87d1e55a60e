#include "driver/demo_sequence.h"

#include "driver/driver.h"

void runDemoSequence() {
  // 1. The title screen: not yet part of the tour.
  applyInitialSettings();
  // 2..23. The main screen, the scenes and their sections: not yet part of the tour.
}
