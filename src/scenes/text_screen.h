// The running program's 80 x 25 text screen kept aside while the environment
// takes the screen over in graphics: a snapshot file of the raw screen memory,
// its replay on the graphics screen, and the way back to the text screen.
#pragma once

#include <cstdint>

namespace velt::scenes {

// The snapshot: the 4000 bytes of the text screen (character, attribute per
// cell), in the DOS current directory.  It exists only between saveTextScreen
// and restoreTextScreen; an exit action deletes it when the program ends in
// between.  A failing file operation ends the program with a run-time error.
constexpr const char* kTextScreenFile = "File_scr.~~~";
constexpr uint32_t kTextScreenBytes = 4000;

// The BIOS video mode is one of the text modes 0, 1, 2, 3, 7.
bool isTextMode();
// Keeps the cursor position of page 0 and writes the screen to the snapshot.
void saveTextScreen();
// In the graphics mode: writes the snapshot's characters (attributes left out)
// row by row in white through the BIOS teletype, with a click of the speaker on
// every odd row.  Row 25 goes without its last character, so nothing scrolls.
void replayTextScreen();
// Back to the text mode, the snapshot into the screen memory, the file deleted,
// the cursor where it was, with its normal shape.
void restoreTextScreen();

// The text mode that was set before graphics started, leaving the graphics
// library ready to come back.
void leaveGraphicsMode();
// The 640 x 350 graphics mode again (or for the first time).
void enterGraphicsMode();

// Forgets the snapshot's exit action and cursor: for a freshly powered-on
// machine, whose exit actions no longer hold it.
void resetTextScreen();

}  // namespace velt::scenes
