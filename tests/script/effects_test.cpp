/*
 * Runs the zigzag and spiral effects and judges them by the page copies they make, the picture
 * they leave and the tones they sound. SetUp draws a patterned page 0, prepares one window and
 * keeps the bare picture for comparison. Tests of exact pieces set a simple window size, start
 * recording, run an effect and turn the copies into window-relative pieces. Recording starts right
 * before the effect, since recordCopies empties the shared list.
 */
#include "script/effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "platform/ega.h"
#include "script/window_script.h"
#include "script_fixture.h"

namespace velt::script {

namespace ega = platform::ega;
namespace graph = platform::graph;
namespace speaker = platform::speaker;

namespace {

// A piece as (column, row, columns, last row offset), relative to the window.
using Piece = std::tuple<int, int, int, int>;

std::vector<uint8_t> page0() {
  std::vector<uint8_t> out;
  for (int y = 0; y < ega::kHeight; ++y)
    for (int x = 0; x < ega::kWidth; ++x) out.push_back(ega::pixel(0, x, y));
  return out;
}

class Effects : public ScriptMachine {
 protected:
  void SetUp() override {
    ScriptMachine::SetUp();
    graph::setActivePage(0);
    // Slanted lines in changing colours, so that a piece put back in the wrong place differs from
    // the background; a plain page would hide such a mistake.
    for (int y = 0; y < 350; y += 2) {
      graph::setColour((y / 2) % 16);
      graph::line(0, y, 639, 349 - y);
    }
    ws.openSource(std::make_unique<MemoryRecordSource>(""));
    ws.lines.addString(cp("Окно с эффектами"));
    ws.renderWindow();
    ws.x = 160;  // byte column 20
    ws.y = 50;
    background = page0();
    speaker::setListener([this](const speaker::Change& c) { tones.push_back(c.hz); });
  }
  // The pieces of the last effect, relative to the window, checking that each
  // lands where it belongs on the screen (window at byte column 20, row 50).
  std::vector<Piece> pieces(bool restoring) const {
    std::vector<Piece> out;
    // A hide copies from the saved screen, which lies kSavedAreaRow rows down the hidden page;
    // taking that off makes show and hide pieces comparable.
    int rowBase = restoring ? kSavedAreaRow : 0;
    for (const auto& c : copies) {
      if (c.kind != PageCopy::Copy) continue;
      EXPECT_EQ(c.column - 20, c.pageColumn);
      EXPECT_EQ(c.row - 50, c.pageRow - rowBase);
      out.emplace_back(c.pageColumn, c.pageRow - rowBase, c.columns, c.lastRow);
    }
    return out;
  }
  // Sets the window's size directly; only the copies are looked at then.
  void sizeAs(int columns, int rows, bool shadow) {
    ws.width = static_cast<uint16_t>(columns * 8);
    ws.height = static_cast<uint16_t>(rows);
    ws.shadowRight = shadow ? 8 : 0;
    ws.shadowDown = shadow ? 5 : 0;
  }
  void TearDown() override {
    ws.lines.done();
    ws.commands.done();
    ScriptMachine::TearDown();
  }
  WindowScript ws;
  std::vector<uint8_t> background;
  std::vector<unsigned> tones;
};

// Pieces are 10 columns by 8 rows. The first band runs left to right with 5 columns left over (25
// - 20); the second starts at 25 - 10 = 15 and stops at column 0, overlapping the piece before it.
// The last band has 20 - 16 = 4 rows left.
TEST_F(Effects, ZigzagBandsAlternateDirection) {
  sizeAs(25, 20, false);
  recordCopies();
  zigzagShow(ws);
  EXPECT_EQ(pieces(false), (std::vector<Piece>{{0, 0, 10, 8},
                                               {10, 0, 10, 8},
                                               {20, 0, 5, 8},
                                               {15, 8, 10, 8},
                                               {5, 8, 10, 8},
                                               {0, 8, 10, 8},
                                               {0, 16, 10, 4},
                                               {10, 16, 10, 4},
                                               {20, 16, 5, 4}}));
  EXPECT_EQ(copies.front().kind, PageCopy::Save);
  EXPECT_TRUE(ws.shown);
}

// With the shadow the sweep covers 12 + 1 columns and 10 + 5 rows, so the leftovers are 3 columns
// and 7 rows. Going back, 13 - 10 = 3, and the next start is held at 0.
TEST_F(Effects, ZigzagHideSweepsTheSavedAreaWithItsShadow) {
  sizeAs(12, 10, true);  // saved area: 13 columns, 15 rows
  ws.showWindow();
  recordCopies();
  zigzagHide(ws);
  EXPECT_EQ(pieces(true), (std::vector<Piece>{{0, 0, 10, 8}, {10, 0, 3, 8}, {3, 8, 10, 7}, {0, 8, 10, 7}}));
  EXPECT_FALSE(ws.shown);
}

// Five columns by 40 / 8 = 5 bands put the centre at column 2, row 16, which is copied twice. Each
// turn then adds the left side, the bottom, the right side and the top, until the last piece spans
// all 5 columns at row 0.
TEST_F(Effects, SpiralGrowsFromTheCentreAndHideUnwindsInReverse) {
  sizeAs(5, 40, false);
  recordCopies();
  spiralShow(ws);
  const std::vector<Piece> grow = {{2, 16, 1, 8}, {2, 16, 1, 8}, {1, 16, 1, 8}, {1, 24, 2, 8}, {3, 16, 1, 16},
                                   {1, 8, 3, 8},  {0, 8, 1, 24}, {0, 32, 4, 8}, {4, 8, 1, 32}, {0, 0, 5, 8}};
  EXPECT_EQ(pieces(false), grow);
  recordCopies();
  spiralHide(ws);
  EXPECT_EQ(pieces(true), std::vector<Piece>(grow.rbegin(), grow.rend()));
  EXPECT_FALSE(ws.shown);
}

// Whatever order the pieces come in, the effects end with the same picture as
// show and hide.
TEST_F(Effects, EffectsLeaveTheSamePictureAsShowAndHide) {
  ws.showWindow();
  const std::vector<uint8_t> shownPicture = page0();
  ws.hideWindow();
  ASSERT_EQ(page0(), background);
  using Effect = void (*)(WindowScript&);
  const std::pair<Effect, Effect> pairs[] = {
      {zigzagShow, zigzagHide}, {spiralShow, spiralHide}, {zigzagShow, spiralHide}, {spiralShow, zigzagHide}};
  for (auto [show, hide] : pairs) {
    show(ws);
    EXPECT_EQ(page0(), shownPicture);
    hide(ws);
    EXPECT_EQ(page0(), background);
  }
}

TEST_F(Effects, EveryPieceSoundsATone) {
  ws.toneLow = 300;
  ws.toneHigh = 900;
  recordCopies();
  spiralShow(ws);
  size_t pieceCount = pieces(false).size();
  ASSERT_FALSE(tones.empty());
  EXPECT_EQ(tones.back(), 0u);  // silenced at the end
  std::vector<unsigned> sounding;
  for (unsigned hz : tones)
    if (hz != 0) sounding.push_back(hz);
  // Only an upper bound: a piece may go without a sounding change of its own, but no piece may
  // cause two.
  EXPECT_LE(sounding.size(), pieceCount);
  for (unsigned hz : sounding) {
    EXPECT_GE(hz, 300u);
    EXPECT_LT(hz, 900u);
  }
  EXPECT_GT(std::set<unsigned>(sounding.begin(), sounding.end()).size(), 3u);
}

TEST_F(Effects, DefaultBoundsAndSoundOffAreSilent) {
  zigzagShow(ws);  // bounds 0, 0: every tone is under 19 Hz
  zigzagHide(ws);
  ws.toneLow = 300;
  ws.toneHigh = 900;
  // The flag is shared by the whole program; startMachine turns it on again for the next test.
  pacing::soundOn = false;
  spiralShow(ws);
  spiralHide(ws);
  for (unsigned hz : tones) EXPECT_EQ(hz, 0u);
}

TEST_F(Effects, ShowOnAShownWindowAndHideOnAHiddenOneDoNothing) {
  // Audible bounds, so that an effect that ran by mistake would show up in tones.
  ws.toneLow = 300;
  ws.toneHigh = 900;
  ws.showWindow();
  recordCopies();
  zigzagShow(ws);
  spiralShow(ws);
  ws.hideWindow();
  copies.clear();
  zigzagHide(ws);
  spiralHide(ws);
  EXPECT_TRUE(copies.empty());
  EXPECT_TRUE(tones.empty());
}

}  // namespace

}  // namespace velt::script
