// A fresh stand-in PC as the tour has it when it reaches the file list, the
// compile and run scenes and the debugger stops: EGA graphics started from text
// mode 3, the playback pointer ready, an empty window script open (its sections
// still count), the DOS directory in a scratch directory, and the trace kept.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "diagram/diagram_view.h"
#include "driver/program_reset.h"
#include "input/macro.h"
#include "input/pointer.h"
#include "pacing/pacing.h"
#include "platform/bios.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/ega.h"
#include "platform/fonts.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/trace.h"
#include "scenes/debug_step.h"
#include "scenes/file_list.h"
#include "scenes/text_screen.h"
#include "screen/graphics_settings.h"
#include "script/script_file.h"
#include "script/window_script.h"

namespace velt::scenes {

namespace scenes_test {

namespace fs = std::filesystem;
namespace bios = platform::bios;
namespace dos = platform::dos;
namespace ega = platform::ega;
namespace graph = platform::graph;
using nlohmann::json;

// Row `row` (from 0) of the text screen as UTF-8, trailing blanks removed.
inline std::string textRow(int row) {
  std::string bytes;
  const uint8_t* cells = bios::textMemory() + row * bios::kTextColumns * 2;
  for (int c = 0; c < bios::kTextColumns; ++c) bytes += static_cast<char>(cells[c * 2]);
  bytes.erase(bytes.find_last_not_of(' ') + 1);
  return platform::cp866::toUtf8(bytes);
}

// The character that the BIOS teletype drew in cell (row, column) of the
// graphics screen (8 x 14 cells): the glyph whose lit pixels match, by shape
// only; '?' when none does.
inline char graphicsChar(int row, int column) {
  const auto& font = platform::fonts::bitmap8x14();
  uint8_t shape[14];
  for (int y = 0; y < 14; ++y) {
    shape[y] = 0;
    for (int x = 0; x < 8; ++x)
      if (ega::pixel(0, column * 8 + x, row * 14 + y) != 0) shape[y] |= static_cast<uint8_t>(0x80 >> x);
  }
  for (int c : {' ', '.', '(', ')', ','})
    if (std::equal(shape, shape + 14, font.glyph(static_cast<uint8_t>(c)))) return static_cast<char>(c);
  for (int c = 33; c < 256; ++c)
    if (std::equal(shape, shape + 14, font.glyph(static_cast<uint8_t>(c)))) return static_cast<char>(c);
  return '?';
}

// Columns [from, from + count) of a graphics screen text row, in code page 866.
inline std::string graphicsText(int row, int from = 0, int count = 80) {
  std::string s;
  for (int c = from; c < from + count; ++c) s += graphicsChar(row, c);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

class DebuggerSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "scenes_" + std::string(info->test_suite_name()) + "_" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');                                 // parameterised tests
    dir_ = fs::path(testing::TempDir()) / (name + "_" + std::to_string(::getpid()));  // runs at once stay apart
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    dos::Config config;
    config.hostDirectory = dir_.string();
    config.seed = 1;
    platform::powerOn(config);
    velt::resetProgram();
    screen::initGraphicsSettingsStack();
    graph::registerDriver(graph::kEga);
    graph::registerFont(graph::SmallFont);
    graph::registerFont(graph::TriplexFont);
    graph::initGraph(graph::kEga, graph::kEgaHi, "");
    diagram::diagramView = diagram::DiagramView{};
    input::buildPointerSprites();
    input::playbackMode = true;
    script::windowScript.openSource(std::make_unique<script::MemoryRecordSource>(""));
    platform::trace::setSink([this](const std::string& line) {
      events_.push_back(json::parse(line));
      if (onEvent_) onEvent_(events_.back());
    });
  }

  void TearDown() override {
    platform::trace::setSink(nullptr);
    fs::remove_all(dir_);
  }

  // Trace events of one kind, optionally with one "op".
  std::vector<json> events(const std::string& ev, const std::string& op = "") const {
    std::vector<json> found;
    for (const auto& e : events_)
      if (e["ev"] == ev && (op.empty() || e.value("op", "") == op)) found.push_back(e);
    return found;
  }

  // (key, item) of every menu that closed, in order.
  std::vector<std::pair<int, int>> menuOutcomes() const {
    std::vector<std::pair<int, int>> out;
    for (const auto& e : events("menu", "close")) out.emplace_back(e["key"].get<int>(), e["item"].get<int>());
    return out;
  }

  int sectionsPlayed() const { return static_cast<int>(events("section", "begin").size()); }

  bool snapshotExists() const { return dos::fileExists(kTextScreenFile); }

  fs::path dir_;
  std::vector<json> events_;
  std::function<void(const json&)> onEvent_;
};

}  // namespace scenes_test

}  // namespace velt::scenes
