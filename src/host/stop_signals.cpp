/*
 * Turns the first SIGINT, SIGTERM or SIGHUP into a flag that the program polls through
 * stopRequested; another one before clearStopRequest gets the default action. Installing saves the
 * previous handlers, and removing puts them back.
 */
#include "host/stop_signals.h"

#include <signal.h>

#include <csignal>

namespace host {
namespace {

volatile std::sig_atomic_t g_stop = 0;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[3];
bool g_installed = false;

void onSignal(int number) {
  if (g_stop) {
    // Asked twice: the program did not get to a clock read; stop now.
    ::signal(number, SIG_DFL);
    ::raise(number);
    // The raised signal is blocked while its own handler runs, so the default action follows on
    // return.
    return;
  }
  g_stop = 1;
}

}  // namespace

void installStopSignals() {
  // Installing twice would save onSignal as the previous handler and lose the real one.
  if (g_installed) return;
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &action, &g_previous[i]);
  g_installed = true;
}

void removeStopSignals() {
  if (!g_installed) return;
  for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
  g_installed = false;
}

bool stopRequested() { return g_stop != 0; }
void clearStopRequest() { g_stop = 0; }

}  // namespace host
