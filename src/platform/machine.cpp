// Power-on: every service of the stand-in PC back to its start state, on a fresh
// virtual clock.  The clock comes first so that the other services start at
// machine time 0.
#include "platform/machine.h"

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/ega.h"
#include "platform/graph.h"
#include "platform/mouse.h"
#include "platform/speaker.h"

namespace platform {

void powerOn(const dos::Config& config) {
  clock::reset();
  // The tick origin and the files' directory come from the configuration, so DOS
  // takes it before the BIOS starts counting.
  dos::reset(config);
  ega::reset();
  graph::reset();
  bios::reset();
  speaker::reset();
  mouse::reset();
}

}  // namespace platform
