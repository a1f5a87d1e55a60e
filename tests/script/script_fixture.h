// A powered machine with the graphics library started, as the program has it
// when it plays the script, and helpers to build script files from records.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "driver/program_reset.h"
#include "pacing/pacing.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/speaker.h"
#include "platform/trace.h"
#include "screen/graphics_settings.h"
#include "script/page_copy.h"
#include "script/script_file.h"

namespace velt::script {

class ScriptMachine : public ::testing::Test {
 protected:
  void SetUp() override { startMachine(); }
  void TearDown() override {
    setPageCopyObserver({});
    platform::trace::setSink({});
    platform::speaker::setListener({});
  }

  void startMachine(const platform::dos::Config& config = {}) {
    platform::powerOn(config);
    velt::resetProgram();
    namespace graph = platform::graph;
    graph::registerDriver(graph::kEga);
    graph::registerFont(graph::SmallFont);
    graph::registerFont(graph::TriplexFont);
    screen::initGraphicsSettingsStack();
    graph::initGraph(graph::kEga, graph::kEgaHi, "");
    pacing::soundOn = true;
    pacing::speedFactor = 1.0;
  }

  // Records every page copy from now on.
  std::vector<PageCopy>& recordCopies() {
    copies.clear();
    setPageCopyObserver([this](const PageCopy& c) { copies.push_back(c); });
    return copies;
  }

  std::vector<PageCopy> copies;
};

// Script file bytes from records written in UTF-8.
inline std::string scriptOf(std::initializer_list<const char*> records) {
  std::string bytes;
  for (const char* r : records) bytes += encodeRecord(cp(r));
  return bytes;
}

}  // namespace velt::script
