// --chapters: the tour run once in virtual time, unseen, and its chapters
// listed one a line with their machine times and their --start-at names.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/chapters.h"
#include "host/run_core.h"

namespace host {

// Runs `program` headless and returns its chapters (and its exit code).
std::vector<Chapter> findChapters(const Options& options, const RunSetup& setup, const std::function<void()>& program,
                                  int& exitCode);
// "  41.921  scene:user-level     User level question"
std::string chapterLine(const Chapter& chapter);
// Prints the chapters on standard output; returns the run's exit code.
int listChapters(const Options& options, const RunSetup& setup, const std::function<void()>& program);

}  // namespace host
