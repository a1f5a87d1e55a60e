// Damaged and hostile window scripts, read through DOS as the program reads
// "veltdemo.win": a record longer than the rest of the file ends the program with
// read error 100; windows too large for the hidden page, or placed past the
// screen's edge, are clipped, and hiding them brings back exactly the picture
// beneath; extreme attribute values and a "move" with no steps play through.
// Short of a program end, the script's lists give their records back to the heap.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/ega.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/trace.h"
#include "screen/graphics_settings.h"
#include "script/window_script.h"
#include "tour_child.h"

namespace reliability {
namespace {

namespace dos = platform::dos;
namespace ega = platform::ega;
namespace graph = platform::graph;

std::string records(std::initializer_list<std::string> texts) {
  std::string bytes;
  for (const auto& t : texts) bytes += velt::script::encodeRecord(cp(t));
  return bytes;
}

std::vector<uint8_t> page0() {
  std::vector<uint8_t> out;
  for (int y = 0; y < ega::kHeight; ++y)
    for (int x = 0; x < ega::kWidth; ++x) out.push_back(ega::pixel(0, x, y));
  return out;
}

class DamagedScript : public ::testing::Test {
 protected:
  void SetUp() override { fresh(); }
  void TearDown() override {
    velt::script::windowScript.closeScript();
    checkHeap();
    platform::trace::setSink(nullptr);
  }

  // A fresh machine for the next case.
  void fresh() {
    if (started_) {
      velt::script::windowScript.closeScript();
      checkHeap();
    }
    started_ = true;
    dos::Config config;
    config.hostDirectory = scratch_.path().string();
    config.seed = 1;
    platform::powerOn(config);
    graph::registerDriver(graph::kEga);
    graph::registerFont(graph::SmallFont);
    velt::screen::initGraphicsSettingsStack();
    graph::initGraph(graph::kEga, graph::kEgaHi, "");
    // Detail in every byte column, so that a wrong restore shows.
    for (int x = 0; x < 640; x += 3) {
      graph::setColour(x % 16);
      graph::line(x, 0, 639 - x / 2, 349);
    }
    platform::trace::setSink([this](const std::string& line) {
      const json e = json::parse(line);
      if (e["ev"] == "window") windows_.push_back(e);
    });
    heapBefore_ = dos::memAvail();
  }
  void checkHeap() const { EXPECT_EQ(dos::memAvail(), heapBefore_) << "the script kept heap blocks"; }

  // Writes `bytes` as the script and plays `sections` sections; the end that
  // stopped it, if any.
  std::optional<dos::ProgramEnd> play(const std::string& bytes, int sections = 2) {
    std::ofstream(scratch_.path() / "veltdemo.win", std::ios::binary) << bytes;
    try {
      velt::script::openScript("veltdemo.win");
      for (int i = 0; i < sections; ++i) velt::script::playSection();
    } catch (const dos::ProgramEnd& end) {
      return end;
    }
    return std::nullopt;
  }

  Scratch scratch_;
  std::vector<json> windows_;
  bool started_ = false;
  uint32_t heapBefore_ = 0;
};

TEST_F(DamagedScript, ARecordLongerThanTheRestOfTheFileIsReadError100) {
  const std::string block = records({"{", ".x 80", "Строка", "_show"});
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"inside a window block", block + std::string("\x30", 1) + "short"},
      {"a length byte and nothing after it", block + std::string("\xff", 1)},
      {"the very first record", std::string("\x05", 1) + "ab"},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    fresh();
    const auto end = play(bytes);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->code, 100);
    EXPECT_EQ(end->how, dos::EndHow::Error);
    // The program is ending: what the reader held goes with its heap.
    velt::script::windowScript.closeScript();
    heapBefore_ = dos::memAvail();
  }
}

TEST_F(DamagedScript, OversizedAndMisplacedWindowsAreClippedAndHidingRestoresThePicture) {
  std::vector<std::string> tall = {"{", ".x 80", ".y 0"};
  for (int i = 0; i < 40; ++i) tall.push_back("Строка " + std::to_string(i));
  const std::string wide(200, 'W');
  struct Case {
    const char* what;
    std::vector<std::string> block;  // attribute and text lines
  };
  const std::vector<Case> cases = {
      {"taller than the hidden page", tall},
      {"wider than the screen", {"{", ".x 0", ".y 10", ".xsize 4", wide}},
      {"past the right and bottom edges", {"{", ".x 600", ".y 330", "Край экрана", "и ещё"}},
      {"left of and above the screen", {"{", ".x -60", ".y -20", "Слева и сверху"}},
  };
  const std::vector<std::vector<std::string>> commands = {
      {"_show", "_hide"},
      {"_zigzagshow 300 900", "_zigzaghide 300 900"},
      {"_spiralshow", "_spiralhide"},
      {"_show", "_move 8 8 3 0", "_hide"},
  };
  for (const Case& c : cases) {
    for (const auto& cmds : commands) {
      SCOPED_TRACE(std::string(c.what) + ", " + cmds[0]);
      fresh();
      const auto before = page0();
      std::vector<std::string> texts = c.block;
      texts.insert(texts.end(), cmds.begin(), cmds.end());
      texts.push_back("}");
      texts.push_back(";");
      std::string bytes;
      for (const auto& t : texts) bytes += velt::script::encodeRecord(cp(t));
      windows_.clear();
      EXPECT_FALSE(play(bytes, 1).has_value());
      EXPECT_FALSE(windows_.empty());
      EXPECT_TRUE(page0() == before);
      velt::script::windowScript.closeScript();
    }
  }
}

TEST_F(DamagedScript, ExtremeAttributeValuesPlayThrough) {
  const std::vector<std::string> lines = {
      ".xsize 1E30",     ".xsize -3",    ".ysize 0",      ".ysize 1E-30",    ".verttab 32767",
      ".verttab -32768", ".left 32767",  ".rigth -32768", ".top -32768",     ".bottom 32767",
      ".frame 255",      ".bkcolor 255", ".txtcolor 200", ".framecolor 255", ".wshadowcolor 255",
      ".x -32768",       ".y 32767",     ".y -32768",     ".x $7FFF",        ".restore 3",
  };
  for (const auto& attribute : lines) {
    SCOPED_TRACE(attribute);
    fresh();
    const std::string bytes =
        records({"{", ".default", attribute, "Окно", "вторая строка", "_show", "_move 300 100 2 0", "_hide",
                 "_zigzagshow 100 50", "_spiralhide 65535 0", "}", ";"});
    EXPECT_FALSE(play(bytes, 1).has_value());
  }
}

TEST_F(DamagedScript, AMoveWithNoStepsOrNegativeStepsEndsAtItsTarget) {
  for (const char* move : {"_move 160 40 0", "_move 160 40 0 -1", "_move 160 40 -5 10", "_move 160 40 -32768"}) {
    SCOPED_TRACE(move);
    fresh();
    windows_.clear();
    EXPECT_FALSE(play(records({"{", ".x 8", ".y 8", "Окно", "_show", move, "}", ";"}), 1).has_value());
    ASSERT_FALSE(windows_.empty());
    EXPECT_EQ(windows_.back()["op"], "move");
    EXPECT_EQ(windows_.back()["x"], 160);
    EXPECT_EQ(windows_.back()["y"], 40);
  }
}

// The whole program on the tour's own script cut short in the middle of a record:
// the sections before the cut play, then read error 100 with its report.
TEST(DamagedTourScript, ACutScriptEndsTheTourWithReadError100AndLeavesNothing) {
  const std::string whole = readFile(fs::path(VELT_BINARY_DIR) / "veltdemo.win");
  ASSERT_GT(whole.size(), 1000u);
  // The cut lies inside a record: the offset of a record's start plus one.
  size_t cut = 0;
  while (cut + 1 + static_cast<uint8_t>(whole[cut]) < whole.size() / 2) cut += 1 + static_cast<uint8_t>(whole[cut]);
  cut += 2;
  Scratch scratch;
  TourSetup setup;
  setup.dosDir = scratch.dir("dos");
  setup.outDir = scratch.dir("out");
  std::ofstream(setup.dosDir / "veltdemo.win", std::ios::binary) << whole.substr(0, cut);
  const TourResult r = runTour(setup);
  EXPECT_EQ(r.exitCode, 100);
  EXPECT_EQ(r.how(), "error");
  EXPECT_NE(r.err.find("Runtime error 100"), std::string::npos) << r.err;
  // The host says which file it was.
  EXPECT_NE(r.err.find("runtime error 100 came from the read of veltdemo.WIN (" +
                       (setup.dosDir / "veltdemo.win").string() + "): the file ended"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(r.events("section").empty());
  EXPECT_EQ(entries(setup.dosDir), std::vector<std::string>{"veltdemo.win"});
}

}  // namespace
}  // namespace reliability
