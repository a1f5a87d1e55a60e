/*
 * Checks the layout and drawing of a window on page 1, before anything is copied to the screen.
 * Tests add text lines straight to the window script, set its margins, sizes and colours, and call
 * layoutWindow for the measurements alone or renderWindow when pixels matter. Expected sizes come
 * from measuring the same font separately, so the tests hold no fixed glyph widths. Colours are
 * chosen to differ, which lets a pixel's colour tell what drew it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ega.h"
#include "script/window_script.h"
#include "script_fixture.h"

namespace velt::script {

namespace ega = platform::ega;
namespace graph = platform::graph;

namespace {

class Render : public ScriptMachine {
 protected:
  void SetUp() override {
    ScriptMachine::SetUp();
    ws.openSource(std::make_unique<MemoryRecordSource>(""));
  }
  void addLines(std::initializer_list<const char*> texts) {
    for (const char* t : texts) ws.lines.addString(cp(t));
  }
  // The window font as a window with xsize = ysize = 1 uses it.
  static int fontWidth(const char* text) {
    // The style and scale are changed only between push and pop, so measuring doesn't disturb the
    // settings the window is drawn with. Character sizes of 100 / 100 give a scale of 1 in both
    // directions.
    screen::pushGraphicsSettings();
    graph::setTextStyle(graph::SmallFont, graph::HorizDir, graph::kUserCharSize);
    graph::setUserCharSize(100, 100, 100, 100);
    int w = graph::textWidth(cp(text));
    screen::popGraphicsSettings();
    return w;
  }
  static int fontHeight() {
    screen::pushGraphicsSettings();
    graph::setTextStyle(graph::SmallFont, graph::HorizDir, graph::kUserCharSize);
    graph::setUserCharSize(100, 100, 100, 100);
    int h = graph::textHeight(cp("Ж"));
    screen::popGraphicsSettings();
    return h;
  }
  // Columns of page 1 in [x0, x1) of rows [y0, y1) holding colour c.
  static std::vector<int> columnsWith(int colour, int x0, int x1, int y0, int y1) {
    std::vector<int> xs;
    // Each column is listed once, at its first match, and in rising order, so front() and back()
    // are the left and right edges of what was drawn.
    for (int x = x0; x < x1; ++x)
      for (int y = y0; y < y1; ++y)
        if (ega::pixel(1, x, y) == colour) {
          xs.push_back(x);
          break;
        }
    return xs;
  }
  void TearDown() override {
    ws.lines.done();
    ws.commands.done();
    ScriptMachine::TearDown();
  }
  WindowScript ws;
};

// The left margin is picked so that the whole sum leaves a chosen remainder. With a base of 85, 85
// % 8 = 5, so remainder 4 gives left = 8 + 3 + 4 = 15 and a sum of 100, which becomes 104.
// Remainder 3 gives 99, which becomes 96.
TEST_F(Render, WidthRoundsToTheNearestByteColumnHalvesUp) {
  ws.xsize = ws.ysize = 1.0;
  ws.center = false;
  const int measured = fontWidth("Проба пера") - 2;  // less Round(xsize x 2)
  ASSERT_GT(measured, 0);
  for (int remainder : {3, 4, 5}) {
    // left + measured + rigth = 8m + remainder
    int base = measured + ws.rigth;
    ws.left = static_cast<int16_t>(8 + (8 - base % 8) % 8 + remainder);
    int sum = ws.left + base;
    ASSERT_EQ(sum % 8, remainder);
    // Drops the lines of the previous round. The shorter second line checks that the widest line
    // sets the width.
    ws.lines.done();
    addLines({"Проба пера", "Про"});
    ws.layoutWindow();
    EXPECT_EQ(ws.textWidth, measured);
    EXPECT_EQ(ws.width, remainder >= 4 ? sum - remainder + 8 : sum - remainder) << "remainder " << remainder;
  }
}

// An empty line takes the full height of a line, and the gap follows each line, the last one
// included: three lines bring 3 x 4 = 12 rows of gaps.
TEST_F(Render, HeightSumsTheLinesAndTheirGaps) {
  ws.xsize = ws.ysize = 1.0;
  ws.top = 7;
  ws.bottom = 3;
  ws.verttab = 4;
  addLines({"один", "", "три"});
  ws.layoutWindow();
  EXPECT_EQ(ws.textHeight, 3 * (fontHeight() + 4));
  EXPECT_EQ(ws.height, 7 + 3 * (fontHeight() + 4) + 3);
}

TEST_F(Render, EmptyLinesGiveAWindowOfTheMarginsOnly) {
  addLines({"", ""});
  ws.layoutWindow();
  // The amount taken off a measured line must not push an empty window's text width below 0.
  EXPECT_EQ(ws.textWidth, 0);
  EXPECT_EQ(ws.width, 24);  // (10 + 0 + 10) / 8 = 2.5 rounds to 3 byte columns
}

TEST_F(Render, CentringOffsetAndTextPosition) {
  ws.xsize = ws.ysize = 1.0;
  // Without the text shadow, colour 14 marks the letters alone and the edges found are those of
  // the text.
  ws.tshadow = false;
  ws.txtcolor = 14;
  ws.left = 24;
  ws.rigth = 8;
  addLines({"широкая строка текста", "узкая"});
  const int lineRows = fontHeight() + ws.verttab;
  auto textColumns = [&](int line) {
    int top = ws.top + line * lineRows;
    return columnsWith(14, 0, ws.width, top, top + fontHeight());
  };

  ws.center = true;
  ws.renderWindow();
  // The offset runs from the left margin to the middle of the space between the margins. For a
  // width of 200 it is (200 - 32) / 2 = 84, so both lines are centred on column 24 + 84 = 108. The
  // tolerance of 3 allows for blank columns beside the letters.
  EXPECT_EQ(ws.textOffset(), (ws.width - 24 - 8) / 2);
  for (int line : {0, 1}) {
    auto xs = textColumns(line);
    ASSERT_FALSE(xs.empty());
    double middle = (xs.front() + xs.back()) / 2.0;
    EXPECT_NEAR(middle, 24 + ws.textOffset(), 3.0) << "line " << line;
  }

  ws.center = false;
  ws.renderWindow();
  EXPECT_EQ(ws.textOffset(), 0);
  for (int line : {0, 1}) {
    auto xs = textColumns(line);
    ASSERT_FALSE(xs.empty());
    EXPECT_GE(xs.front(), 24);
    EXPECT_LE(xs.front(), 24 + 3) << "line " << line;
  }
}

TEST_F(Render, FrameStyles) {
  ws.framecolor = 12;
  ws.bkcolor = 1;
  addLines({"рамка"});
  struct Case {
    int frame;
    std::vector<int> frameColumns;  // of columns 1..5 on the window's middle row
  };
  // Style 1 draws one line, 2 a double line with a gap, 3 a solid band of three; 0 and 7 draw
  // none.
  const Case cases[] = {{0, {}}, {1, {2}}, {2, {2, 4}}, {3, {2, 3, 4}}, {7, {}}};
  for (const auto& c : cases) {
    ws.frame = static_cast<uint8_t>(c.frame);
    ws.renderWindow();
    int middle = ws.height / 2;
    std::vector<int> left, right;
    for (int x = 1; x <= 5; ++x) {
      if (ega::pixel(1, x, middle) == 12) left.push_back(x);
      if (ega::pixel(1, ws.width - 1 - x, middle) == 12) right.push_back(x);  // width - 3 is offset 2
    }
    EXPECT_EQ(left, c.frameColumns) << "frame " << c.frame;
    EXPECT_EQ(right, c.frameColumns) << "frame " << c.frame;
    // Top edge at rows 2.., bottom edge at height - 2 ..
    std::vector<int> top, bottom;
    for (int y = 1; y <= 5; ++y) {
      if (ega::pixel(1, ws.width / 2, y) == 12) top.push_back(y);
      // The bottom edge is counted from height, the right one from width - 1: offset 2 is row
      // height - 2 but column width - 3.
      if (ega::pixel(1, ws.width / 2, ws.height - y) == 12) bottom.push_back(y);
    }
    EXPECT_EQ(top, c.frameColumns) << "frame " << c.frame;
    EXPECT_EQ(bottom, c.frameColumns) << "frame " << c.frame;
  }
}

TEST_F(Render, ShadowBoxAndTextShadowInPageOneOnly) {
  graph::setActivePage(0);
  // Page 0 gets one colour throughout, so a stray write at a sampled point would show.
  graph::setFillStyle(graph::SolidFill, 5);
  graph::bar(0, 0, 639, 349);
  ws.bkcolor = 9;
  ws.wshadowcolor = 1;
  ws.tshadowcolor = 13;
  addLines({"тень"});
  ws.renderWindow();
  const int w = ws.width, h = ws.height;
  EXPECT_EQ(ega::pixel(1, w, h), 9);          // both corners of the window's bar
  EXPECT_EQ(ega::pixel(1, w + 8, h + 5), 1);  // the shadow box's far corner
  EXPECT_EQ(ega::pixel(1, w + 1, 5), 1);      // the shadow starts 5 rows down
  EXPECT_EQ(ega::pixel(1, w + 1, 4), 0);      // page 1 was cleared by the graphics start-up
  EXPECT_FALSE(columnsWith(13, 0, w, 0, h).empty());
  // Drawing again must cover the old text shadow, or colour 13 would still be found.
  ws.tshadow = false;
  ws.renderWindow();
  EXPECT_TRUE(columnsWith(13, 0, w, 0, h).empty());
  // Page 0 is untouched, and the active page is page 0 again.
  for (int y : {0, 10, 40, 349})
    for (int x : {0, 10, 100, 639}) EXPECT_EQ(ega::pixel(0, x, y), 5);
  EXPECT_EQ(graph::activePage(), 0);
}

}  // namespace

}  // namespace velt::script
