#include "host/x_error_guard.h"

#include <dlfcn.h>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#define VELT_HAVE_XLIB 1
#endif

namespace host {

#ifdef VELT_HAVE_XLIB
namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
ErrorHandler g_previous = nullptr;

int dropLateWakeUps(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return g_previous ? g_previous(display, error) : 0;
}

}  // namespace

void guardAgainstLateWakeUps() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // The same library SDL loads, kept for the life of the process; SDL then
  // takes this handler as the one to chain to and to put back when it quits.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
  if (!xlib) return;
  using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
  auto set = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
  if (set) g_previous = set(dropLateWakeUps);
}
#else
void guardAgainstLateWakeUps() {}
#endif

}  // namespace host
