// veltdemo in a web page: the demonstration on the page's canvas, run after run.
#include <memory>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "host/run_core.h"
#include "host/web/page.h"
#include "host/web/web_host.h"
#include "host/web/web_params.h"
#include "platform/dos.h"

int main() {
  std::vector<std::string> warnings;
  const host::web::WebParams params = host::web::parseQuery(host::web::page::query(), warnings);
  for (const auto& w : warnings) platform::dos::writeError("veltdemo: " + w + "\n");

  host::Options options = params.options;
  options.dir = "/dos";  // the page's files live in its memory, as long as it is open
  host::RunSetup setup;
  setup.programDirectory = "/";
  setup.dataDirectory = "/data";
  for (bool first = true;; first = false) {
    host::web::WebHost::Settings settings;
    settings.virtualTime = params.virtualTime;
    settings.trace = params.trace;
    settings.holdAtTitle = first;
    settings.waitForPlay = !first;
    settings.lang = options.lang;
    host::runCore(
        options, setup, [&settings] { return std::make_unique<host::web::WebHost>(settings); },
        [] { velt::driver::runDemo(); });
    // "Play again" plays the whole tour.
    options.startAt.reset();
  }
}
