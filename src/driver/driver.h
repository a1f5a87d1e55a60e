// The demo driver: start-up in its fixed order, the tour, shutdown.  Every end of
// the program is a platform::dos::ProgramEnd that unwinds to the host.
#pragma once

#include <cstdint>

// The original's window script, as the program opens it (driver/edition.h names
// the translations' ones).
constexpr const char* kScriptFileName = "veltdemo.win";

// The start variable that the tour passes to waitSeconds.
extern uint32_t waitStart;

// Start-up, the demo sequence, shutdown.  Returns when the tour is complete (the
// graphics closed); every other end throws.
void runDemo();

// The pieces, in the order runDemo calls them.
void startUp();
// The tour's initial settings of the diagram view and the playback pointer,
// applied by the sequence once, right after the opening title screen.
void applyInitialSettings();
void shutDown();
