// The program's power-on: every piece of mutable program state, layer by layer,
// back to what a fresh run starts from.  The run core calls it right after the
// stand-in PC's own power-on, so the machine can be run again in one process
// (tests, the web page's "play again", seeking) with the same result each time.
#pragma once

namespace velt {

void resetProgram();

}  // namespace velt
