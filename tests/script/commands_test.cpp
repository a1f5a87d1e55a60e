/*
 * Parses single command records and checks the kind, whether the command would run, and its four
 * numbers. The first test walks a table of valid, incomplete and unknown commands. The second
 * looks at the flag that tells an argument which could not be read from one that was left out.
 */
#include <gtest/gtest.h>

#include "script/script_file.h"

namespace velt::script {

namespace {

// The four numbers count only where runs is true; in the other rows they are not compared.
struct Case {
  const char* record;
  CommandKind kind;
  bool runs;
  int16_t a, b, steps, delay;
};

TEST(ScriptCommands, KeywordsAndArguments) {
  using K = CommandKind;
  const Case cases[] = {
      {"_show", K::Show, true, 0, 0, 1, 0},
      {"_SHOW", K::Show, true, 0, 0, 1, 0},
      {"_hide now", K::Hide, true, 0, 0, 1, 0},
      {"_wait", K::Wait, true, 0, 0, 1, 0},
      {"_break", K::Break, true, 0, 0, 1, 0},
      {"_pause 500", K::Pause, true, 500, 0, 1, 0},
      {"_pause   500", K::Pause, true, 500, 0, 1, 0},
      {"_pause 500 ms", K::Pause, false, 0, 0, 1, 0},
      {"_pause", K::Pause, false, 0, 0, 1, 0},
      {"_pause -1", K::Pause, true, -1, 0, 1, 0},
      {"_zigzagshow 300 900", K::ZigzagShow, true, 300, 900, 1, 0},
      {"_zigzaghide", K::ZigzagHide, true, 0, 0, 1, 0},
      {"_spiralshow 300", K::SpiralShow, true, 300, 0, 1, 0},
      {"_spiralhide x 900", K::SpiralHide, true, 0, 900, 1, 0},
      {"_move 100 200", K::Move, true, 100, 200, 1, 0},
      {"_move 100 200 3 50", K::Move, true, 100, 200, 3, 50},
      {"_move 100  200", K::Move, false, 100, 0, 1, 0},  // an empty argument is missing
      {"_move 100", K::Move, false, 100, 0, 1, 0},
      {"_move 100 y", K::Move, false, 100, 0, 1, 0},
      {"_move 100 200 0", K::Move, true, 100, 200, 0, 0},
      {"_move 100 200 many 7", K::Move, true, 100, 200, 1, 7},
      {"_move 1 2 3 4 5", K::Move, true, 1, 2, 3, 4},
      {"_showw", K::Unknown, false, 0, 0, 1, 0},
      {"_", K::Unknown, false, 0, 0, 1, 0},
  };
  // Arguments of a move are split at each single space, so two spaces make an empty argument and y
  // is missing. An optional argument that cannot be read takes its default without shifting the
  // rest: "many 7" gives 1 step and a delay of 7. Anything after the fourth argument is ignored.
  for (const auto& c : cases) {
    ScriptCommand cmd = parseCommand(c.record);
    EXPECT_EQ(cmd.kind, c.kind) << c.record;
    EXPECT_EQ(cmd.runs, c.runs) << c.record;
    if (!c.runs) continue;
    EXPECT_EQ(cmd.a, c.a) << c.record;
    EXPECT_EQ(cmd.b, c.b) << c.record;
    EXPECT_EQ(cmd.steps, c.steps) << c.record;
    EXPECT_EQ(cmd.delay, c.delay) << c.record;
  }
}

// A defaulted command can still run, so this flag is the only sign that "x" was replaced by 0.
// Leaving an optional argument out does not set it.
TEST(ScriptCommands, UnparsableArgumentsAreFlagged) {
  EXPECT_TRUE(parseCommand("_spiralhide x 900").defaulted);
  EXPECT_TRUE(parseCommand("_move 1 2 x").defaulted);
  EXPECT_FALSE(parseCommand("_move 1 2").defaulted);
  EXPECT_FALSE(parseCommand("_zigzagshow").defaulted);
}

}  // namespace

}  // namespace velt::script
