// The tour: the fixed list of steps between start-up and shutdown, alternating
// script sections, scenes and small pieces of work on the main screen.
#pragma once

void runDemoSequence();
