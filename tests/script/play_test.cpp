/*
 * Plays whole scripts through windowScript and checks them mainly by the trace events they emit.
 * Each test builds a script in memory, calls playSection once per section and compares the short
 * event summary with the expected order. Screen pixels, page copies, the clock and the state left
 * in windowScript serve where events alone don't tell enough.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/ega.h"
#include "script/window_script.h"
#include "script_fixture.h"

namespace velt::script {

namespace dos = platform::dos;
namespace ega = platform::ega;
namespace graph = platform::graph;
namespace trace = platform::trace;
using nlohmann::json;

namespace {

class Play : public ScriptMachine {
 protected:
  void SetUp() override {
    ScriptMachine::SetUp();
    // The sink is set after the machine has started, so events holds only what the test itself
    // causes. Trace lines are JSON; other kinds of event are dropped here.
    trace::setSink([this](const std::string& line) {
      json j = json::parse(line);
      if (j["ev"] == "section" || j["ev"] == "window") events.push_back(j);
    });
  }
  void TearDown() override {
    // windowScript is not a member of the fixture and outlives the test, so its script is closed
    // before the next test opens another.
    windowScript.closeScript();
    ScriptMachine::TearDown();
  }
  void open(std::initializer_list<const char*> records) {
    windowScript.openSource(std::make_unique<MemoryRecordSource>(scriptOf(records)));
  }
  // "ev op" of every event, with the window's x for window events.
  std::vector<std::string> summary() const {
    std::vector<std::string> out;
    for (const auto& e : events) {
      std::string s = e["ev"].get<std::string>() + " " + e["op"].get<std::string>();
      if (e["ev"] == "window") s += " " + std::to_string(e["x"].get<int>());
      if (e["ev"] == "section" && e["op"] == "end") s += " " + std::to_string(e["windows"].get<int>());
      out.push_back(s);
    }
    return out;
  }
  std::vector<json> events;
};

// A move of a shown window is traced as a hide at the old x, 80, a show at the new one, 160, and
// then the move itself. Pauses add nothing to the summary. The 300 after zigzagshow is the
// window's x from \".x 300\", not the command's first argument.
TEST_F(Play, ASectionRunsEachBlocksCommandsInOrder) {
  open({"{", ".x 80", ".y 20", "Первое", "_show", "_pause 100", "_move 160 20", "_hide", "}", "{", ".x 300", "Второе",
        "_zigzagshow 300 900", "_zigzaghide", "}", ";"});
  windowScript.playSection();
  EXPECT_EQ(summary(), (std::vector<std::string>{"section begin", "window show 80", "window hide 80", "window show 160",
                                                 "window move 160", "window hide 160", "window zigzagshow 300",
                                                 "window zigzaghide 300", "section end 2"}));
  EXPECT_EQ(events.front()["n"], 1);
  // Width and height as laid out, in every window event.
  EXPECT_GT(events[1]["width"].get<int>(), 0);
  EXPECT_EQ(events[1]["width"].get<int>() % 8, 0);
  // Every window event carries the window's lines, as UTF-8.
  EXPECT_EQ(events[1]["text"], json::array({"Первое"}));
  EXPECT_EQ(events[4]["text"], json::array({"Первое"}));
  EXPECT_EQ(events[6]["text"], json::array({"Второе"}));
  EXPECT_FALSE(windowScript.shown);
  EXPECT_EQ(windowScript.commands.count(), 0);
}

// Both probes lie 5 columns and 6 rows inside their window's corner: (0 + 5, 0 + 6) and (320 + 5,
// 200 + 6). With no hide in its block, the first window keeps its colour 4 after the section ends.
TEST_F(Play, AWindowLeftShownStaysBeneathTheNext) {
  open({"{", ".x 0", ".y 0", ".bkcolor 4", ".wshadow off", "Остаётся на экране", "_show", "}", "{", ".x 320", ".y 200",
        ".bkcolor 2", "Второе", "_show", "_hide", "}", ";"});
  windowScript.playSection();
  EXPECT_EQ(ega::pixel(0, 5, 6), 4);      // the first window is part of the picture now
  EXPECT_NE(ega::pixel(0, 325, 206), 2);  // the second came and went
  EXPECT_EQ(summary().back(), "section end 2");
}

// The attributes still take effect, so x becomes 8, but without a text line \"_show\" copies
// nothing and the block is not counted as a window.
TEST_F(Play, ABlockWithoutTextIsReadButNotRun) {
  open({"{", ".x 8", "_show", "}", ";"});
  recordCopies();
  windowScript.playSection();
  EXPECT_TRUE(copies.empty());
  EXPECT_EQ(windowScript.x, 8);
  EXPECT_EQ(summary(), (std::vector<std::string>{"section begin", "section end 0"}));
}

// The second section's block has text but no commands and ends with 0 windows, just like the two
// sections past the end. The section number keeps rising there, and the settings stack must be
// empty again after all four calls.
TEST_F(Play, SectionsAreNumberedAndThoseAfterTheEndAreEmpty) {
  open({"{", "один", "_show", "}", ";", "{", "два", "}"});
  for (int i = 0; i < 4; ++i) windowScript.playSection();
  std::vector<int> numbers;
  for (const auto& e : events)
    if (e["op"] == "end") numbers.push_back(e["n"]);
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(summary(), (std::vector<std::string>{"section begin", "window show 0", "section end 1", "section begin",
                                                 "section end 0", "section begin", "section end 0", "section begin",
                                                 "section end 0"}));
  EXPECT_EQ(screen::graphicsSettingsDepth(), 0);
}

// The hide event comes from \"_break\" itself, as the \"_hide\" after it is not reached.
// ProgramEnd leaves playSection by exception, which is why no \"section end\" is traced.
TEST_F(Play, BreakHidesTheWindowClosesTheScriptAndEnds) {
  open({"{", "Последнее окно", "_show", "_break", "_hide", "}", "{", "never", "_show", "}", ";"});
  try {
    windowScript.playSection();
    FAIL() << "break did not end the program";
  } catch (const dos::ProgramEnd& end) {
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(end.how, dos::EndHow::Break);
  }
  EXPECT_FALSE(windowScript.shown);
  EXPECT_EQ(windowScript.commands.count(), 0);
  EXPECT_EQ(windowScript.lines.count(), 0);
  EXPECT_EQ(summary(), (std::vector<std::string>{"section begin", "window show 0", "window hide 0"}));
  // The script is closed: later sections are empty.
  events.clear();
  windowScript.playSection();
  EXPECT_EQ(summary(), (std::vector<std::string>{"section begin", "section end 0"}));
}

TEST_F(Play, WaitAndPauseTakeTheirTime) {
  // The two pauses together may add just 18 ticks, so only one of them waits. A second pause would
  // add about a second, well outside the 0.25 allowed below.
  open({"{", "Ждём", "_pause 1000", "_pause 1000 ms", "_wait", "}", ";"});
  auto before = platform::clock::peek();
  windowScript.playSection();
  double seconds = static_cast<double>(platform::clock::peek() - before) / 1e6;
  // 1000 ms is 18 ticks and the wait 1179 ticks, about 65 seconds; nothing else waits.
  EXPECT_NEAR(seconds, (18.0 + 1179.0) / platform::bios::kTicksPerSecond, 0.25);
}

}  // namespace

}  // namespace velt::script
