// One X error that must not end the program.  SDL wakes its event wait by
// sending a message to the window over a second connection to the X server; when
// the window is destroyed before the server takes that message (a busy server,
// the window closing at the end of the run), the server answers BadWindow, and
// Xlib's default handler would end the whole process while it shuts down.
#pragma once

namespace host {

// Installs, once and before SDL opens its connections, an Xlib error handler
// that drops BadWindow errors of SendEvent requests and hands every other error
// to the handler that was there before.  Does nothing without Xlib.
void guardAgainstLateWakeUps();

}  // namespace host
