// The whole stand-in PC: powering it on puts every service into its start state.
#pragma once

#include "platform/dos.h"

namespace platform {

// Resets the EGA, the graphics library, the BIOS (tick origin, keyboard buffer,
// vectors, text mode 3), the speaker, the mouse, the DOS heap and files, and the
// trace port's sink is left alone.  Installs a fresh virtual clock (machine time 0,
// the time of day of the config) with no attendant; a host installs its own after.
void powerOn(const dos::Config& config = {});

}  // namespace platform
