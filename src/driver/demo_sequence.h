// The tour: the fixed list of 23 steps between start-up and shutdown,
// alternating script sections, scenes and small pieces of work on the main
// screen (symbols placed from the palette, the sample program loaded, the map
// in both forms, the diagram window scrolled).
//
// On the trace port each step begins with a "step" line (n = 1..23), and every
// scroll position with a "scroll" line (the window's origin, and whether the
// map was refreshed with it).
#pragma once

namespace velt::driver {

void runDemoSequence();

}  // namespace velt::driver
