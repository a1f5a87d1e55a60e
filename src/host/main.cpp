// veltdemo: the demonstration on the stand-in PC, in a window or headless.
#include <filesystem>
#include <string>
#include <system_error>

#include "driver/driver.h"
#include "host/chapter_list.h"
#include "host/options.h"
#include "host/run.h"

int main(int argc, char** argv) {
  int exitCode = 0;
  auto options = host::parseOptions(argc, argv, exitCode);
  if (!options) return exitCode;

  std::error_code ec;
  // Linux keeps a link to the running program's file here, so the directories below follow from
  // where that file really lies, even when it was started through a symbolic link. argv[0] serves
  // only where that link cannot be read.
  std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  if (ec) exe = std::filesystem::absolute(argv[0], ec).string();
  host::RunSetup setup;
  setup.programDirectory = std::filesystem::path(exe).parent_path().string();
  setup.dataDirectory = host::dataDirectoryFor(exe);
  if (options->listChapters) return host::listChapters(*options, setup, [] { velt::driver::runDemo(); });
  return host::runHosted(*options, setup, [] { velt::driver::runDemo(); });
}
