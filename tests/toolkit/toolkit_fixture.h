// A fresh stand-in PC in EGA graphics with the playback pointer ready, its DOS
// directory in a scratch directory of the test, and the trace collected.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/program_reset.h"
#include "input/macro.h"
#include "input/pointer.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/ega.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/trace.h"
#include "screen/graphics_settings.h"

namespace velt::toolkit {

namespace toolkit_test {

namespace fs = std::filesystem;
namespace graph = platform::graph;
namespace ega = platform::ega;
namespace dos = platform::dos;

constexpr uint8_t kDesktop = 2;  // green: no colour scheme of the toolkit uses it

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override { start(409600); }
  void TearDown() override {
    platform::trace::setSink(nullptr);
    fs::remove_all(dir_);
  }

  // Powers on with `heapBytes` of heap.
  void start(uint32_t heapBytes) {
    if (!dir_.empty()) fs::remove_all(dir_);
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps two test runs at the same time apart.
    dir_ = fs::path(testing::TempDir()) /
           ("toolkit_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    dos::Config config;
    config.heapBytes = heapBytes;
    config.hostDirectory = dir_.string();
    config.seed = 1;
    platform::powerOn(config);
    velt::resetProgram();
    input::pointerX = input::pointerY = 1;
    input::playbackMode = true;
    screen::initGraphicsSettingsStack();
    graph::registerDriver(graph::kEga);
    graph::initGraph(graph::kEga, graph::kEgaHi, "");
    input::buildPointerSprites();
    paint(kDesktop);
    trace_.clear();
    platform::trace::setSink([this](const std::string& line) { trace_.push_back(line); });
  }

  static void paint(int colour) {
    for (int y = 0; y < ega::kHeight; ++y)
      for (int x = 0; x < ega::kWidth; ++x) ega::setPixel(0, x, y, static_cast<uint8_t>(colour));
  }

  static int px(int x, int y) { return ega::pixel(0, x, y); }

  // Every pixel of page 0, for comparing whole screens.
  static std::vector<uint8_t> screenPixels() {
    std::vector<uint8_t> s;
    s.reserve(ega::kWidth * ega::kHeight);
    for (int y = 0; y < ega::kHeight; ++y)
      for (int x = 0; x < ega::kWidth; ++x) s.push_back(ega::pixel(0, x, y));
    return s;
  }

  // The ".ptr" files in the DOS directory.
  std::vector<std::string> ptrFiles() const {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().extension() == ".ptr") found.push_back(e.path().filename().string());
    return found;
  }

  // Trace lines of one kind of event.
  std::vector<std::string> events(const std::string& ev) const {
    std::vector<std::string> found;
    for (const auto& l : trace_)
      if (l.find("\"ev\":\"" + ev + "\"") != std::string::npos) found.push_back(l);
    return found;
  }

  fs::path dir_;
  std::vector<std::string> trace_;
};

}  // namespace toolkit_test

}  // namespace velt::toolkit
