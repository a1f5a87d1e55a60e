// The debugger stop: the macros of the debugging run played on its menu and
// views, the source bar, the map and the variables window, and the program's
// text screen given back unchanged.

#include "scenes/debug_step.h"

#include "debugger_scene_fixture.h"
#include "toolkit/draw_bracket.h"

namespace velt::scenes {

namespace scenes_test {
namespace {

constexpr uint8_t kFullBlock = 219;

// Pixels that `text` lights in the 8 x 8 font, counted on the hidden page.
int litPixels(const Str& text) {
  graph::setActivePage(1);
  graph::setFillStyle(graph::SolidFill, 0);
  graph::bar(0, 0, 639, 20);
  graph::setColour(15);
  graph::setTextStyle(graph::DefaultFont, graph::HorizDir, 1);
  graph::setTextJustify(graph::LeftText, graph::TopText);
  graph::outTextXY(0, 0, text);
  int n = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 640; ++x) n += ega::pixel(1, x, y) == 15;
  graph::setActivePage(0);
  graph::graphDefaults();
  return n;
}

int countColour(int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += ega::pixel(0, x, y) == colour;
  return n;
}

class DebugStepTest : public DebuggerSceneTest {
 protected:
  void SetUp() override {
    DebuggerSceneTest::SetUp();
    // The program's text screen at a stop: its output, and a white patch where
    // the map's strips pass (text rows 16..18, columns 0..19).
    leaveGraphicsMode();
    bios::setVideoMode(bios::kTextMode);
    screen::writeColouredLine(cp("Решение квадратных уравнений вида A*X^2+B*X+C=0\n\rВведите A,B,C :\n\r1 2 -3"), 7);
    for (int row = 16; row <= 18; ++row)
      for (int column = 0; column < 20; ++column) bios::textMemory()[(row * 80 + column) * 2] = kFullBlock;
    bios::textMemory()[1] = 0x1E;  // one coloured cell
    programScreen_.assign(bios::textMemory(), bios::textMemory() + kTextScreenBytes);
    programCursor_ = bios::cursorPosition();
  }

  void expectProgramScreenBack() const {
    EXPECT_TRUE(isTextMode());
    EXPECT_TRUE(std::equal(programScreen_.begin(), programScreen_.end(), bios::textMemory()));
    EXPECT_EQ(bios::cursorPosition(), programCursor_);
    EXPECT_FALSE(snapshotExists());
    EXPECT_EQ(screen::graphicsSettingsDepth(), 0);
    EXPECT_EQ(toolkit::drawBracketDepth(), 0);
  }

  std::vector<uint8_t> programScreen_;
  uint16_t programCursor_ = 0;
};

// The macros of the debugging run and what they choose: the debug menu's items
// are 1 "Следующий шаг", 2 "Переменные", 3 "Карта", 4 "Закончить программу";
// the variables menu's item 4 is "D".
struct MacroCase {
  const char* name;
  const char* macro;
  bool playScript;
  std::vector<std::pair<int, int>> menus;  // (key, item) of each menu as it closes
  int sections;
  int dialogs;
};

class DebugMacros : public DebugStepTest, public ::testing::WithParamInterface<MacroCase> {};

TEST_P(DebugMacros, PlayOutOnTheMenuAndTheViewsItOpens) {
  const MacroCase& c = GetParam();
  bool barRowsOneAndThreeEmpty = false;
  int barRowTwoLit = -1;
  int barFrame = -1;
  onEvent_ = [&](const json& e) {
    if (e["ev"] != "menu" || e["op"] != "close") return;
    barRowsOneAndThreeEmpty =
        countColour(4, 310, 635, 317, 1) == 632 * 8 && countColour(4, 330, 635, 337, 1) == 632 * 8;
    barRowTwoLit = countColour(4, 320, 635, 327, 15);
    barFrame = ega::pixel(0, 2, 302);
  };
  const int lineLit = litPixels("d:=b*b-4*a*c;");
  input::macroText = c.macro;

  debugStep("d:=b*b-4*a*c;", c.playScript);

  EXPECT_EQ(menuOutcomes(), c.menus);
  EXPECT_EQ(sectionsPlayed(), c.sections);
  const auto dialogs = events("dialog", "close");
  ASSERT_EQ(static_cast<int>(dialogs.size()), c.dialogs);
  for (const auto& d : dialogs) EXPECT_EQ(d["key"], 13);  // both answers press Enter
  EXPECT_TRUE(barRowsOneAndThreeEmpty);
  EXPECT_EQ(barRowTwoLit, lineLit);
  EXPECT_EQ(barFrame, 9);
  expectProgramScreenBack();
}

const char* const kVariablesMacro = "m,15 ms mb1 mb1 m,35 mb1 mb1 gb2 mb1  mr m,-10 mb1 mb1";

INSTANTIATE_TEST_SUITE_P(
    TheRun, DebugMacros,
    ::testing::Values(MacroCase{"FirstStop", "d500 mb1 mb1", true, {{13, 1}}, 1, 0},
                      MacroCase{"NextStepWithoutScript", "mb1 mb1", false, {{13, 1}}, 0, 0},
                      MacroCase{"Variables", kVariablesMacro, false, {{13, 4}, {13, 1}}, 1, 1},
                      MacroCase{"VariablesAnsweredYes",
                                "m,15 ms mb1 mb1 m,35 mb1 mb1 gb1 mb1  mr m,-10 mb1 mb1",
                                false,
                                {{13, 4}, {13, 1}},
                                1,
                                1},
                      MacroCase{"MapThenEnd", "ms m,25 mb1 mb1 mr m,35 mb1 mb1", true, {{13, 4}}, 2, 0}),
    [](const ::testing::TestParamInfo<MacroCase>& param) { return std::string(param.param.name); });

TEST_F(DebugStepTest, TheVariablesMacroPressesNo) {
  // The screen as the dialog opens, and the face under the pointer's move to a button.
  std::vector<uint8_t> atOpen;
  bool dialogOpen = false;
  std::vector<int> target;
  onEvent_ = [&](const json& e) {
    if (e["ev"] == "dialog" && e["op"] == "open") {
      dialogOpen = true;
      atOpen.clear();
      for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) atOpen.push_back(ega::pixel(0, x, y));
    } else if (e["ev"] == "pointer" && dialogOpen && target.empty()) {
      target = e["to"].get<std::vector<int>>();
    }
  };
  const int yes = litPixels(cp("  Да  ")), no = litPixels(cp("  Нет "));
  ASSERT_NE(yes, no);
  input::macroText = kVariablesMacro;

  debugStep("d:=b*b-4*a*c;", false);

  ASSERT_EQ(target.size(), 2u);
  ASSERT_EQ(events("dialog", "open")[0]["title"], " Переменная D ");
  auto at = [&](int x, int y) { return atOpen[y * 640 + x]; };
  // The face is white with a black frame line inside its edge and the caption
  // in black: along the pointer's row it runs from edge to edge; the white
  // column between the frame line and the caption gives the inside's height.
  const int cx = target[0], cy = target[1];
  auto onFace = [&](int x, int y) { return at(x, y) == 15 || at(x, y) == 0; };
  int left = cx, right = cx, top = cy, bottom = cy;
  while (onFace(left - 1, cy)) --left;
  while (onFace(right + 1, cy)) ++right;
  while (at(left + 2, top - 1) == 15) --top;
  while (at(left + 2, bottom + 1) == 15) ++bottom;
  int caption = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left + 2; x <= right - 2; ++x) caption += at(x, y) == 0;
  EXPECT_EQ(caption, no);
}

TEST_F(DebugStepTest, TheMapShowsTheWindowsPlaceAndItsStripBelowStaysBlack) {
  diagram::diagramView.originColumn = 6;
  diagram::diagramView.originRow = 14;
  diagram::diagramView.mapZoomed = false;
  std::vector<int> during, afterwards;
  auto sample = [] {
    return std::vector<int>{ega::pixel(0, 0, 100),  ega::pixel(0, 141, 100), ega::pixel(0, 2, 50),
                            ega::pixel(0, 36, 80),  ega::pixel(0, 85, 80),   ega::pixel(0, 145, 230),
                            ega::pixel(0, 10, 240), ega::pixel(0, 10, 253),  ega::pixel(0, 149, 255),
                            ega::pixel(0, 10, 260)};
  };
  onEvent_ = [&](const json& e) {
    if (e["ev"] == "wait" && e["seconds"] == 1) during = sample();
    if (e["ev"] == "menu" && e["op"] == "close") afterwards = sample();
  };
  input::macroText = "ms m,25 mb1 mb1 mr m,35 mb1 mb1";

  debugStep("x1:=(-b+sqrt(d))/2/a;", false);

  // The x10 map's frame, a grid line, the window's place at columns 6.., rows
  // 14..; the blackened area and strip over the white patch; row 18 below them.
  EXPECT_EQ(during, (std::vector<int>{1, 1, 8, 11, 11, 0, 0, 0, 0, 15}));
  // The saved area comes back; the strip's rows 251..255 do not.
  EXPECT_EQ(afterwards, (std::vector<int>{0, 0, 0, 0, 0, 15, 15, 0, 0, 15}));
  EXPECT_TRUE(diagram::diagramView.mapZoomed);
  expectProgramScreenBack();
}

}  // namespace
}  // namespace scenes_test

}  // namespace velt::scenes
