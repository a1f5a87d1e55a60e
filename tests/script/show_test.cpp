#include <gtest/gtest.h>

#include <vector>

#include "platform/ega.h"
#include "script/window_script.h"
#include "script_fixture.h"

namespace velt::script {

namespace ega = platform::ega;
namespace graph = platform::graph;

namespace {

// The four planes of both pages and of the gap after each, as bytes.
std::vector<uint8_t> videoMemory() {
  std::vector<uint8_t> out;
  for (int p = 0; p < 4; ++p) out.insert(out.end(), ega::plane(p), ega::plane(p) + ega::kPlaneBytes);
  return out;
}

std::vector<uint8_t> page0() {
  std::vector<uint8_t> out;
  for (int y = 0; y < ega::kHeight; ++y)
    for (int x = 0; x < ega::kWidth; ++x) out.push_back(ega::pixel(0, x, y));
  return out;
}

class Show : public ScriptMachine {
 protected:
  void SetUp() override {
    ScriptMachine::SetUp();
    // A picture with detail in every byte column, so that a wrong restore shows.
    graph::setActivePage(0);
    for (int x = 0; x < 640; x += 3) {
      graph::setColour(x % 16);
      graph::line(x, 0, 639 - x / 2, 349);
    }
    ws.openSource(std::make_unique<MemoryRecordSource>(""));
    ws.lines.addString(cp("Окно для опытов"));
    ws.lines.addString(cp("вторая строка"));
    ws.renderWindow();
    background = page0();
  }
  // Byte columns at which the window itself (page origin 0, 0) was copied in.
  std::vector<int> windowColumns() const {
    std::vector<int> out;
    for (const auto& c : copies)
      if (c.kind == PageCopy::Copy && c.pageColumn == 0 && c.pageRow == 0) out.push_back(c.column);
    return out;
  }
  void TearDown() override {
    ws.lines.done();
    ws.commands.done();
    ScriptMachine::TearDown();
  }
  WindowScript ws;
  std::vector<uint8_t> background;
};

TEST_F(Show, ShowSavesCopiesTheWindowAndBothShadowStrips) {
  ws.x = 100;  // byte column 12
  ws.y = 30;
  recordCopies();
  ws.showWindow();
  const int C = ws.width / 8, H = ws.height;
  ASSERT_EQ(copies.size(), 4u);
  auto same = [](const PageCopy& c, PageCopy::Kind k, int pc, int pr, int col, int row, int n, int h) {
    return c.kind == k && c.pageColumn == pc && c.pageRow == pr && c.column == col && c.row == row && c.columns == n &&
           c.lastRow == h;
  };
  EXPECT_TRUE(same(copies[0], PageCopy::Save, 0, 175, 12, 30, (8 + ws.width) / 8, 5 + H));
  EXPECT_TRUE(same(copies[1], PageCopy::Copy, 0, 0, 12, 30, C, H));
  EXPECT_TRUE(same(copies[2], PageCopy::Copy, C, 5, (100 + ws.width) / 8, 35, 1, H));
  EXPECT_TRUE(same(copies[3], PageCopy::Copy, 1, H, (100 + 8) / 8, 30 + H, C, 5));
  // On the screen: the window's background colour inside, the shadow beyond it.
  EXPECT_EQ(ega::pixel(0, 96 + 20, 30 + H / 2), ws.bkcolor);
  EXPECT_EQ(ega::pixel(0, 96 + ws.width + 4, 30 + H), ws.wshadowcolor);
  EXPECT_EQ(ega::pixel(0, 96 + 20, 30 + H + 3), ws.wshadowcolor);
}

TEST_F(Show, HideRestoresTheScreenExactly) {
  ws.x = 203;  // not a multiple of 8: the window lands at byte column 25
  ws.y = 111;
  ws.showWindow();
  EXPECT_TRUE(ws.shown);
  EXPECT_NE(page0(), background);
  ws.hideWindow();
  EXPECT_FALSE(ws.shown);
  EXPECT_EQ(page0(), background);
}

TEST_F(Show, ShowTwiceShowsOnceAndHideBeforeShowDoesNothing) {
  recordCopies();
  ws.hideWindow();
  EXPECT_TRUE(copies.empty());
  ws.showWindow();
  size_t once = copies.size();
  ws.showWindow();
  EXPECT_EQ(copies.size(), once);
  ws.hideWindow();
  ws.hideWindow();
  EXPECT_EQ(copies.size(), once + 1);
  EXPECT_EQ(page0(), background);
}

TEST_F(Show, ThreeStepMoveShowsAtEachStep) {
  ws.x = 0;
  ws.y = 100;
  ws.showWindow();
  recordCopies();
  ws.moveWindow(300, 100, 3, 0);
  EXPECT_EQ(windowColumns(), (std::vector<int>{12, 25, 37}));
  EXPECT_TRUE(ws.shown);
  EXPECT_EQ(ws.x, 300);
  ws.hideWindow();
  EXPECT_EQ(page0(), background);
}

TEST_F(Show, MoveOfAHiddenWindowDrawsThePathAndEndsHidden) {
  ws.x = 0;
  ws.y = 0;
  recordCopies();
  ws.moveWindow(80, 40, 2, 0);
  EXPECT_EQ(windowColumns(), (std::vector<int>{5, 10}));
  EXPECT_FALSE(ws.shown);
  EXPECT_EQ(ws.x, 80);
  EXPECT_EQ(ws.y, 40);
  EXPECT_EQ(page0(), background);
}

TEST_F(Show, MoveWithNoStepsMovesInOne) {
  ws.x = 0;
  ws.y = 0;
  ws.showWindow();
  recordCopies();
  for (int16_t steps : {0, 1, -3}) {
    copies.clear();
    ws.moveWindow(static_cast<int16_t>(ws.x + 160), 50, steps, 0);
    EXPECT_EQ(windowColumns().size(), 1u) << "steps " << steps;
  }
  EXPECT_EQ(ws.x, 480);
  ws.hideWindow();
  EXPECT_EQ(page0(), background);
}

// Windows that do not fit their area of page 1, or the screen, are clipped: the
// rest still shows, nothing outside the two pages is touched, and hiding puts
// back exactly what was covered.
TEST_F(Show, OversizedAndMisplacedWindowsAreClipped) {
  struct Case {
    int16_t x, y, top;
    int probeX, probeY;  // a point of the window's plain background, from its corner (-1: from the bottom)
  };
  const Case cases[] = {
      {560, 40, 10, 5, 6},     // past the right edge
      {-20, -10, 10, 30, -5},  // past the left and top edges
      {200, 300, 10, 5, 6},    // past the bottom of the screen
      {8, 0, 150, 5, 6},       // taller than the window area of page 1
      {0, 250, 150, 5, 6},     // tall and low
  };
  for (const auto& c : cases) {
    ws.top = c.top;
    ws.renderWindow();
    ws.x = c.x;
    ws.y = c.y;
    std::vector<uint8_t> before = videoMemory();
    ws.showWindow();
    std::vector<uint8_t> after = videoMemory();
    // The gaps after the pages (offsets 28000..32767 of each half) stay as they were.
    for (int p = 0; p < 4; ++p)
      for (int half : {0, 0x8000})
        for (int off = half + 350 * 80; off < half + 0x8000; ++off)
          ASSERT_EQ(after[p * ega::kPlaneBytes + off], before[p * ega::kPlaneBytes + off])
              << "x " << c.x << " y " << c.y << " plane " << p << " offset " << off;
    // The part that fits the screen shows the window.
    int px = byteColumnOf(c.x) * 8 + c.probeX;
    int py = c.y + (c.probeY >= 0 ? c.probeY : ws.height + c.probeY);
    EXPECT_EQ(ega::pixel(0, px, py), ws.bkcolor) << "x " << c.x << " y " << c.y;
    ws.hideWindow();
    EXPECT_EQ(page0(), background) << "x " << c.x << " y " << c.y;
  }
}

}  // namespace

}  // namespace velt::script
