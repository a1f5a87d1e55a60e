// The host's own stop requests: SIGINT (Ctrl+C), SIGTERM and SIGHUP end the
// program in order, like closing the window, so that its exit actions run and
// its scratch files are deleted.  A second signal ends the process at once.
#pragma once

namespace host {

void installStopSignals();
void removeStopSignals();
bool stopRequested();
// Forgets a request (a new run).
void clearStopRequest();

}  // namespace host
