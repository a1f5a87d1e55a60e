// The demo driver: start-up in its fixed order, the tour, shutdown.  Every end of
// the program is a platform::dos::ProgramEnd that unwinds to the host.
#pragma once

namespace velt::driver {

// Start-up, the demo sequence, shutdown.  Returns when the tour is complete (the
// graphics closed); every other end throws.
void runDemo();

// The pieces, in the order runDemo calls them.
void startUp();
// The tour's initial settings of the diagram view and the playback pointer,
// applied by the sequence once, right after the opening title screen.
void applyInitialSettings();
void shutDown();

}  // namespace velt::driver
