// Input macro playback: the token reader over tables of macros, its fatal
// errors, and the animated glide of the playback pointer in machine time.

#include "input/macro.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "driver/program_reset.h"
#include "input/pointer.h"
#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/ega.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/trace.h"

namespace velt::input {

namespace graph = platform::graph;
namespace ega = platform::ega;
namespace dos = platform::dos;
namespace clk = platform::clock;

namespace {

// A token as the macro spells it, with its numbers.
struct Token {
  std::string kind;
  int a, b;
  bool operator==(const Token&) const = default;
};

std::string spelling(const MacroToken& t) {
  static const char* const kNames[] = {"E", "M", "MB", "C", "D", "_", "MS", "MR", "GB", "P", "KU", "KD"};
  std::string s = kNames[static_cast<int>(t.kind)];
  if (t.kind == MacroKind::Key) s += static_cast<char>(t.key);
  return s;
}

std::ostream& operator<<(std::ostream& os, const Token& t) {
  return os << '{' << testing::PrintToString(t.kind) << ", " << t.a << ", " << t.b << '}';
}

class MacroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::powerOn();
    velt::resetProgram();
    graph::registerDriver(graph::kEga);
    graph::initGraph(graph::kEga, graph::kEgaHi, "");
    buildPointerSprites();
  }
  void TearDown() override { clk::install(nullptr, nullptr); }

  // Reads tokens until the first "E", which is included.
  static std::vector<Token> readAll(const std::string& text) {
    macroText = text;
    std::vector<Token> tokens;
    for (int guard = 0; guard < 100; ++guard) {
      const MacroToken t = readMacroToken();
      tokens.push_back({spelling(t), t.a, t.b});
      if (t.kind == MacroKind::End) break;
    }
    return tokens;
  }

  // The end a macro brings about: the exit code, and what went to stdout.
  static std::pair<int, std::string> endOf(const std::string& text) {
    testing::internal::CaptureStdout();
    int code = -1;
    try {
      readAll(text);
    } catch (const dos::ProgramEnd& end) {
      code = end.code;
      EXPECT_EQ(end.how, dos::EndHow::Error);
    }
    return {code, testing::internal::GetCapturedStdout()};
  }
};

struct ReadCase {
  const char* text;
  std::vector<Token> tokens;
};

TEST_F(MacroTest, EachTokenReadsItsKindAndNumbers) {
  // A token carries its own numbers only; 0 where it has none.
  const ReadCase cases[] = {
      {"", {{"E", 0, 0}}},
      {"   ", {{"E", 0, 0}}},
      {"M,25", {{"M", 0, 25}, {"E", 0, 0}}},
      {"M,-10", {{"M", 0, -10}, {"E", 0, 0}}},
      {"M10,0", {{"M", 10, 0}, {"E", 0, 0}}},
      {"M-10,-20", {{"M", -10, -20}, {"E", 0, 0}}},
      {"M,", {{"M", 0, 0}, {"E", 0, 0}}},
      {"M-32768,32767", {{"M", -32768, 32767}, {"E", 0, 0}}},
      {"M7", {{"M", 7, 0}, {"E", 0, 0}}},
      {"MB1", {{"MB", 1, 0}, {"E", 0, 0}}},
      {"MB2", {{"MB", 2, 0}, {"E", 0, 0}}},
      {"MB", {{"MB", 0, 0}, {"E", 0, 0}}},
      {"C", {{"C", 0, 0}, {"E", 0, 0}}},
      {"D400", {{"D", 400, 0}, {"E", 0, 0}}},
      {"_F", {{"_F", 0, 0}, {"E", 0, 0}}},
      {"_ ", {{"_ ", 0, 0}, {"E", 0, 0}}},
      {"_\x1b", {{"_\x1b", 0, 0}, {"E", 0, 0}}},
      {"__", {{"__", 0, 0}, {"E", 0, 0}}},
      {"MS", {{"MS", 0, 0}, {"E", 0, 0}}},
      {"MR", {{"MR", 0, 0}, {"E", 0, 0}}},
      {"GB2", {{"GB", 2, 0}, {"E", 0, 0}}},
      {"GB", {{"GB", 0, 0}, {"E", 0, 0}}},
      {"P1000", {{"P", 1000, 0}, {"E", 0, 0}}},
      {"KU", {{"KU", 0, 0}, {"E", 0, 0}}},
      {"KD", {{"KD", 0, 0}, {"E", 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(readAll(c.text), c.tokens);
    EXPECT_TRUE(macroText.empty());
  }
}

TEST_F(MacroTest, SeparatorsGoWithNumbersOnly) {
  const ReadCase cases[] = {
      // One space goes with the number, the other is a leading space.
      {"MB1  MR", {{"MB", 1, 0}, {"MR", 0, 0}, {"E", 0, 0}}},
      // Tokens without a number need no separator; "_ " types a space.
      {"MSMRKUKD_x_ C",
       {{"MS", 0, 0}, {"MR", 0, 0}, {"KU", 0, 0}, {"KD", 0, 0}, {"_x", 0, 0}, {"_ ", 0, 0}, {"C", 0, 0}, {"E", 0, 0}}},
      {"_ _ ", {{"_ ", 0, 0}, {"_ ", 0, 0}, {"E", 0, 0}}},
      // Any one character after a number is its separator, a comma included.
      {"P5,MS", {{"P", 5, 0}, {"MS", 0, 0}, {"E", 0, 0}}},
      // The stored point is the pointer's place when "MS" is read (0, 0 here).
      {"M,15 MS MB1 MB1 M,35 MB1 MB1 GB2 MB1  MR M,-10 MB1 MB1",
       {{"M", 0, 15},
        {"MS", 0, 0},
        {"MB", 1, 0},
        {"MB", 1, 0},
        {"M", 0, 35},
        {"MB", 1, 0},
        {"MB", 1, 0},
        {"GB", 2, 0},
        {"MB", 1, 0},
        {"MR", 0, 0},
        {"M", 0, -10},
        {"MB", 1, 0},
        {"MB", 1, 0},
        {"E", 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(readAll(c.text), c.tokens);
  }
}

TEST_F(MacroTest, AnExhaustedMacroKeepsReadingTheEndToken) {
  macroText = "KU";
  readMacroToken();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(readMacroToken().kind, MacroKind::End);
}

TEST_F(MacroTest, StepDelayChangesOnlyWhenDigitsAreGiven) {
  readAll("D400 D");
  EXPECT_EQ(stepDelay, 400);
  readAll("D0");
  EXPECT_EQ(stepDelay, 0);
}

TEST_F(MacroTest, StoredPointIsTheOneReturnedByMoveBack) {
  pointerX = 120;
  pointerY = 340;
  macroText = "MS MR";
  readMacroToken();
  EXPECT_EQ(savedPointerX, 120);
  EXPECT_EQ(savedPointerY, 340);
  pointerX = 5;
  pointerY = 6;
  const MacroToken back = readMacroToken();
  EXPECT_EQ(back.kind, MacroKind::MoveBack);
  EXPECT_EQ(back.a, 120);
  EXPECT_EQ(back.b, 340);
}

int hookCalls = 0;
bool drawnDuringHook = true;

TEST_F(MacroTest, CallTokenRunsTheHookWithThePointerTakenOff) {
  EXPECT_EQ(readAll("C"), (std::vector<Token>{{"C", 0, 0}, {"E", 0, 0}}));  // no hook

  hookCalls = 0;
  macroHook = [] {
    ++hookCalls;
    drawnDuringHook = pointerDrawn;
  };
  showPointerAt(100, 100);
  readAll("C");
  EXPECT_EQ(hookCalls, 1);
  EXPECT_FALSE(drawnDuringHook);
  EXPECT_TRUE(pointerDrawn);
  EXPECT_EQ(ega::pixel(0, 100, 100), 0);
}

TEST_F(MacroTest, MalformedMacrosSoundThreeBellsAndEndWithCodeOne) {
  const char* malformed[] = {
      "X",
      "m,25",
      "mb1",
      "E",
      "B1",
      "K",
      "KX",
      "G1",
      "MZ",
      "_",
      "MB0",
      "MB3",
      "MB12",
      "M5-,0",
      "M1A,0",
      "M 5,0",
      "M5 ,0",
      "M,5-",
      "M,--5",
      "M5 MB1",
      // A number glued to the next token takes its first character along.
      "M,5MB1",
      "D200MB1",
      "MB1MR",
      // The error is found where the reader gets to it.
      "MS MB1 Q",
  };
  for (const char* text : malformed) {
    SCOPED_TRACE(testing::PrintToString(std::string(text)));
    const auto [code, out] = endOf(text);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(out, "\a\a\a");
  }
}

TEST_F(MacroTest, NumbersBeyondTheirRangeAreARangeError) {
  const char* outOfRange[] = {
      "M,40000",
      "M40000,0",
      "M-32769,0",
      "M,32768",
      "D99999",
      "P70000",
      "GB32768",
      "MB256",
      "MB-1",
      "MB300",
      "M,123456789012345678901234567890",
  };
  for (const char* text : outOfRange) {
    SCOPED_TRACE(text);
    const auto [code, out] = endOf(text);
    EXPECT_EQ(code, 201);
    EXPECT_EQ(out, "");
  }
}

TEST_F(MacroTest, MacroErrorEndsTheProgram) {
  testing::internal::CaptureStdout();
  try {
    macroError();
    ADD_FAILURE() << "macroError returned";
  } catch (const dos::ProgramEnd& end) {
    EXPECT_EQ(end.code, 1);
    EXPECT_EQ(end.how, dos::EndHow::Error);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\a\a\a");
}

// ---------------------------------------------------------------------------
// The glide.

// Sees the playback pointer at every look at the clock during a move.
class StepWatcher : public clk::Attendant {
 public:
  std::vector<std::pair<int, int>> points;  // consecutive repeats left out
  void service(platform::MachineTime) override {
    const std::pair<int, int> p{pointerX, pointerY};
    if (points.empty() || points.back() != p) points.push_back(p);
  }
  platform::MachineTime nextEvent(platform::MachineTime) override { return UINT64_MAX; }
};

class MoveTest : public MacroTest {
 protected:
  void SetUp() override {
    MacroTest::SetUp();
    clk::install(&source_, &watcher_);
  }
  // Moves from (x1, y1) to (x2, y2), returning the steps from the time taken.
  int64_t move(int x1, int y1, int x2, int y2) {
    pointerX = static_cast<int16_t>(x1);
    pointerY = static_cast<int16_t>(y1);
    watcher_.points.clear();
    const platform::MachineTime start = clk::peek();
    movePointer(x1, y1, x2, y2);
    const platform::MachineTime taken = clk::peek() - start;
    EXPECT_EQ(taken % 20'000, 0u);
    return static_cast<int64_t>(taken / 20'000);
  }
  clk::VirtualSource source_;
  StepWatcher watcher_;
};

TEST_F(MoveTest, StepCountFollowsTheLengthAndIsBounded) {
  struct Case {
    int x1, y1, x2, y2;
    int64_t steps;
  };
  const Case cases[] = {
      {100, 100, 100, 100, 1}, {100, 100, 103, 100, 1}, {100, 100, 107, 100, 1},
      {100, 100, 108, 100, 2}, {100, 100, 100, 125, 6}, {100, 100, 90, 97, 2},
      {10, 10, 410, 10, 50},   {0, 0, 300, 400, 50},    {0, 0, 639, 349, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2 << ")");
    EXPECT_EQ(move(c.x1, c.y1, c.x2, c.y2), c.steps);
    EXPECT_EQ(pointerX, c.x2);
    EXPECT_EQ(pointerY, c.y2);
    EXPECT_TRUE(pointerDrawn);
    hidePointerAt(pointerX, pointerY);
  }
}

TEST_F(MoveTest, LongMoveTakesFiftyStepsOfEightPixelsFromTheStart) {
  move(10, 10, 410, 10);
  std::vector<std::pair<int, int>> expected;
  for (int i = 0; i < 50; ++i) expected.push_back({10 + 8 * i, 10});
  EXPECT_EQ(watcher_.points, expected);
}

TEST_F(MoveTest, EachMoveIsTracedWithItsEndsAndSteps) {
  std::vector<std::string> lines;
  platform::trace::setSink([&lines](const std::string& line) { lines.push_back(line); });
  move(10, 10, 410, 10);
  move(-3, 7, -3, 7);
  platform::trace::setSink(nullptr);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(R"("ev":"pointer","from":[10,10],"to":[410,10],"steps":50)"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(R"("from":[-3,7],"to":[-3,7],"steps":1)"), std::string::npos) << lines[1];
}

TEST_F(MoveTest, StepPointsAreTruncatedTowardZero) {
  // Steps of -10/3: 5, 1.67 and -1.67 become 5, 1 and -1.
  move(5, 5, -5, -5);
  EXPECT_EQ(watcher_.points, (std::vector<std::pair<int, int>>{{5, 5}, {1, 1}, {-1, -1}}));
  EXPECT_EQ(pointerX, -5);
  EXPECT_FALSE(pointerDrawn);  // nothing is drawn left of the screen

  move(100, 100, 90, 97);  // steps of -5 and -1.5
  EXPECT_EQ(watcher_.points, (std::vector<std::pair<int, int>>{{100, 100}, {95, 98}}));
}

TEST_F(MoveTest, AGlidePastTheSixteenBitRangeWrapsItsStepsAsItsTarget) {
  // "M25493,5" twice: the second move's target is 50986, which the pointer
  // holds as -14550; its steps wrap the same way instead of overflowing.
  move(25493, 5, 50986, 5);
  EXPECT_EQ(pointerX, -14550);
  ASSERT_EQ(watcher_.points.size(), 50u);
  EXPECT_EQ(watcher_.points[1], (std::pair<int, int>{26002, 5}));
  EXPECT_EQ(watcher_.points[49], (std::pair<int, int>{50476 - 65536, 5}));
}

TEST_F(MoveTest, TheArrowEndsAtTheTargetAndLeavesNoTrail) {
  for (int y = 0; y < ega::kHeight; ++y)
    for (int x = 0; x < ega::kWidth; ++x) ega::setPixel(0, x, y, static_cast<uint8_t>(1 + (x ^ y) % 14));
  std::vector<uint8_t> before;
  for (int y = 0; y < ega::kHeight; ++y)
    for (int x = 0; x < ega::kWidth; ++x) before.push_back(ega::pixel(0, x, y));

  showPointerAt(50, 300);
  move(50, 300, 630, 20);
  // The target uses the arrow that points right; its tip and body are there.
  EXPECT_EQ(ega::pixel(0, 630, 20), 0);
  EXPECT_EQ(ega::pixel(0, 629, 21), 15);
  EXPECT_EQ(ega::pixel(0, 51, 301), before[301 * ega::kWidth + 51]);

  hidePointerAt(pointerX, pointerY);
  std::vector<uint8_t> after;
  for (int y = 0; y < ega::kHeight; ++y)
    for (int x = 0; x < ega::kWidth; ++x) after.push_back(ega::pixel(0, x, y));
  EXPECT_EQ(after, before);
}

// ---------------------------------------------------------------------------
// Flushing input.

TEST_F(MacroTest, FlushInputThrowsAwayEveryWaitingKey) {
  platform::bios::stuffKey(0x1C0D);  // Enter
  platform::bios::stuffKey(0x4800);  // Up arrow: a character 0 and its scan code
  platform::bios::stuffString("ab");
  flushInput();
  EXPECT_EQ(platform::bios::keysInBuffer(), 0);
  EXPECT_FALSE(platform::bios::keyPressed());
}

// Lets go of the mouse button at a given machine time.
class ButtonRelease : public clk::Attendant {
 public:
  explicit ButtonRelease(platform::MachineTime at) : at_(at) {}
  void service(platform::MachineTime now) override {
    if (now >= at_) platform::mouse::hostButtons(0);
  }
  platform::MachineTime nextEvent(platform::MachineTime now) override { return now < at_ ? at_ : UINT64_MAX; }

 private:
  platform::MachineTime at_;
};

TEST_F(MacroTest, FlushInputWaitsUntilTheMouseButtonIsUp) {
  clk::VirtualSource source;
  ButtonRelease release(300'000);
  clk::install(&source, &release);
  platform::mouse::attach(true);
  bool present = false;
  uint8_t buttons = 0;
  resetMouse(present, buttons);
  ASSERT_TRUE(present);
  platform::mouse::hostButtons(1);

  flushInput();
  EXPECT_GE(clk::peek(), 300'000u);
  uint16_t state = 9;
  int16_t x = 0, y = 0;
  readMouseState(state, x, y);
  EXPECT_EQ(state, 0);
}

}  // namespace

}  // namespace velt::input
