// The software pointer: the four arrow variants read back pixel by pixel, the
// draw and erase protocol with its quirks, and the mouse driver layer.

#include "input/pointer.h"

#include <gtest/gtest.h>

#include <vector>

#include "driver/program_reset.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/ega.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/mouse.h"

namespace velt::input {

namespace graph = platform::graph;
namespace ega = platform::ega;

namespace {

// The arrow with its tip at the top left, as the user sees it.
const char* const kArrow[16] = {
    "BB.........", "BWB........", "BWWB.......", "BWWWB......", "BWWWWB.....", "BWWWWWB....",
    "BWWWWWWB...", "BWWWWWWWB..", "BWWWWWWWWB.", "BWWWWWWWWWB", "BWWWWWB....", "BWW.BWWB...",
    "BW..BWWB...", ".....BWWB..", ".....BWWB..", "......BWWB.",
};

// A background with no black and no white, different at every nearby pixel, so
// that each pixel of the arrow and each restored pixel can be told apart.
uint8_t backgroundAt(int x, int y) { return static_cast<uint8_t>(1 + (x + 3 * y) % 14); }

void paintBackground() {
  for (int y = 0; y < ega::kHeight; ++y)
    for (int x = 0; x < ega::kWidth; ++x) ega::setPixel(0, x, y, backgroundAt(x, y));
}

using Region = std::vector<uint8_t>;

// The pixels of page 0 around a hot spot, reaching past every variant's area.
Region regionAround(int x, int y) {
  Region r;
  for (int yy = y - 20; yy <= y + 20; ++yy)
    for (int xx = x - 14; xx <= x + 14; ++xx)
      r.push_back(xx >= 0 && xx < ega::kWidth && yy >= 0 && yy < ega::kHeight ? ega::pixel(0, xx, yy) : 0xFF);
  return r;
}

class PointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::powerOn();
    velt::resetProgram();
    graph::registerDriver(graph::kEga);
    graph::initGraph(graph::kEga, graph::kEgaHi, "");
    buildPointerSprites();
    paintBackground();
  }

  // Checks the screen around (x, y) against the arrow drawn with its tip there,
  // mirrored and flipped as asked; every other pixel must be the background.
  void expectArrowAt(int x, int y, bool mirrored, bool flipped) {
    const int left = mirrored ? x - 10 : x;
    const int top = flipped ? y - 15 : y;
    for (int yy = y - 20; yy <= y + 20; ++yy) {
      for (int xx = x - 14; xx <= x + 14; ++xx) {
        if (xx < 0 || xx >= ega::kWidth || yy < 0 || yy >= ega::kHeight) continue;
        char want = '.';
        const int c = xx - left;
        const int r = yy - top;
        if (c >= 0 && c < 11 && r >= 0 && r < 16) want = kArrow[flipped ? 15 - r : r][mirrored ? 10 - c : c];
        const int expected = want == 'B' ? 0 : want == 'W' ? 15 : backgroundAt(xx, yy);
        ASSERT_EQ(ega::pixel(0, xx, yy), expected) << "pixel (" << xx << ", " << yy << ")";
      }
    }
  }
};

struct VariantCase {
  int x, y;
  bool mirrored, flipped;
};

TEST_F(PointerTest, EachPositionDrawsTheVariantWithItsTipOnTheHotSpot) {
  const VariantCase cases[] = {
      {0, 0, false, false},    {100, 50, false, false},  {620, 100, false, false}, {621, 100, true, false},
      {639, 100, true, false}, {300, 329, false, false}, {300, 330, false, true},  {0, 349, false, true},
      {621, 330, true, true},  {639, 349, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "at (" << c.x << ", " << c.y << ")");
    paintBackground();
    drawPointerSprite(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y));
    EXPECT_TRUE(pointerDrawn);
    expectArrowAt(c.x, c.y, c.mirrored, c.flipped);
    // The tip itself is the black corner of the outline.
    EXPECT_EQ(ega::pixel(0, c.x, c.y), 0);
    erasePointerSprite(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y));
  }
}

TEST_F(PointerTest, OffScreenColumnsDrawNothing) {
  for (int x : {-1, 640, -300, 32767}) {
    SCOPED_TRACE(x);
    const Region before = regionAround(x < 0 ? 0 : 639, 100);
    drawPointerSprite(static_cast<int16_t>(x), 100);
    EXPECT_FALSE(pointerDrawn);
    EXPECT_EQ(regionAround(x < 0 ? 0 : 639, 100), before);
  }
  // The next draw at a valid position works.
  drawPointerSprite(50, 60);
  EXPECT_TRUE(pointerDrawn);
  expectArrowAt(50, 60, false, false);
}

TEST_F(PointerTest, EraseRestoresTheScreenForEveryVariantAndAtTheEdges) {
  const int spots[][2] = {{100, 100}, {620, 329}, {621, 0}, {639, 200}, {10, 330},
                          {639, 349}, {0, -5},    {5, 360}, {630, -10}, {320, 175}};
  for (const auto& s : spots) {
    SCOPED_TRACE(testing::Message() << "at (" << s[0] << ", " << s[1] << ")");
    const auto x = static_cast<int16_t>(s[0]);
    const auto y = static_cast<int16_t>(s[1]);
    const Region before = regionAround(x, y);
    drawPointerSprite(x, y);
    erasePointerSprite(x, y);
    EXPECT_FALSE(pointerDrawn);
    EXPECT_EQ(regionAround(x, y), before);
  }
}

TEST_F(PointerTest, SecondDrawChangesNothingButShowRecordsThePosition) {
  showPointerAt(100, 100);
  const Region firstSpot = regionAround(100, 100);
  const Region secondSpot = regionAround(200, 200);

  showPointerAt(200, 200);
  EXPECT_EQ(pointerX, 200);
  EXPECT_EQ(pointerY, 200);
  EXPECT_EQ(regionAround(100, 100), firstSpot);
  EXPECT_EQ(regionAround(200, 200), secondSpot);

  // The erase at the recorded place puts the first arrow's background there and
  // leaves the first arrow on the screen.
  hidePointerAt(pointerX, pointerY);
  EXPECT_FALSE(pointerDrawn);
  expectArrowAt(100, 100, false, false);
  for (int r = 0; r < 17; ++r)
    for (int c = 0; c < 12; ++c)
      ASSERT_EQ(ega::pixel(0, 200 + c, 200 + r), backgroundAt(100 + c, 100 + r)) << c << "," << r;
  EXPECT_EQ(ega::pixel(0, 212, 200), backgroundAt(212, 200));
}

TEST_F(PointerTest, EraseWithoutADrawnArrowOrOffScreenChangesNothing) {
  const Region before = regionAround(100, 100);
  erasePointerSprite(100, 100);
  EXPECT_EQ(regionAround(100, 100), before);

  drawPointerSprite(100, 100);
  erasePointerSprite(-1, 100);
  erasePointerSprite(640, 100);
  EXPECT_TRUE(pointerDrawn);
  expectArrowAt(100, 100, false, false);
}

TEST_F(PointerTest, SpritesAreBuiltOnPageOneOnlyOnce) {
  // A fresh build leaves the shown page alone and makes it active again.
  spritesBuilt = false;
  std::vector<uint8_t> shown;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) shown.push_back(ega::pixel(0, x, y));
  buildPointerSprites();
  EXPECT_TRUE(spritesBuilt);
  EXPECT_EQ(graph::activePage(), 0);
  EXPECT_EQ(ega::visiblePage(), 0);
  std::vector<uint8_t> after;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) after.push_back(ega::pixel(0, x, y));
  EXPECT_EQ(after, shown);

  // Once built, page 1 is never drawn on again.
  ega::setPixel(1, 5, 5, 9);
  ensurePointerSprites();
  EXPECT_EQ(ega::pixel(1, 5, 5), 9);
  drawPointerSprite(300, 300);
  expectArrowAt(300, 300, false, false);
}

// ---------------------------------------------------------------------------
// The mouse driver layer.

TEST_F(PointerTest, WithoutAMouseEveryRealMouseOperationDoesNothing) {
  bool present = true;
  uint8_t buttons = 77;
  resetMouse(present, buttons);
  EXPECT_FALSE(present);
  EXPECT_FALSE(mousePresent);
  EXPECT_EQ(buttons, 77);

  uint16_t b = 5;
  int16_t x = -7, y = -8;
  readMouseState(b, x, y);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, -8);

  // The playback pointer is on the screen, yet the real mouse reports nothing.
  showPointerAt(100, 100);
  const Region before = regionAround(100, 100);
  EXPECT_FALSE(hideMousePointer());
  EXPECT_TRUE(pointerDrawn);
  showMousePointer();
  setMousePosition(10, 10);
  installMouseHandler();
  EXPECT_FALSE(handlerInstalled);
  EXPECT_EQ(regionAround(100, 100), before);
  EXPECT_EQ(mouseX, 320);
  EXPECT_EQ(mouseY, 175);
}

TEST_F(PointerTest, PointerVideoModeIsTheEgaHighResolutionMode) {
  EXPECT_TRUE(isPointerVideoMode());
  graph::closeGraph();
  EXPECT_FALSE(isPointerVideoMode());
}

class MousePointerTest : public PointerTest {
 protected:
  void SetUp() override {
    PointerTest::SetUp();
    platform::mouse::attach(true);
    bool present = false;
    uint8_t buttons = 0;
    resetMouse(present, buttons);
    ASSERT_TRUE(present);
    ASSERT_TRUE(mousePresent);
  }
};

TEST_F(MousePointerTest, ReadStateAndSetPositionFollowTheDriver) {
  platform::mouse::hostMotion(123, 45);
  uint16_t buttons = 9;
  int16_t x = 0, y = 0;
  readMouseState(buttons, x, y);
  EXPECT_EQ(buttons, 0);
  EXPECT_EQ(x, 123);
  EXPECT_EQ(y, 45);
  EXPECT_EQ(mouseX, 123);
  EXPECT_EQ(mouseY, 45);

  const Region oldSpot = regionAround(123, 45);
  const Region newSpot = regionAround(400, 200);
  showMousePointer();
  expectArrowAt(123, 45, false, false);

  // A drawn arrow goes with the new position.
  setMousePosition(400, 200);
  EXPECT_TRUE(pointerDrawn);
  EXPECT_EQ(regionAround(123, 45), oldSpot);
  expectArrowAt(400, 200, false, false);
  readMouseState(buttons, x, y);
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 200);

  EXPECT_TRUE(hideMousePointer());
  EXPECT_EQ(regionAround(400, 200), newSpot);
  EXPECT_FALSE(hideMousePointer());
}

TEST_F(MousePointerTest, HandlerMovesTheArrowUntilItIsRestoredAtProgramEnd) {
  installMouseHandler();
  EXPECT_TRUE(handlerInstalled);
  setMousePosition(100, 100);
  showMousePointer();
  const Region home = regionAround(300, 300);

  platform::mouse::hostMotion(300, 300);
  EXPECT_EQ(mouseX, 300);
  EXPECT_EQ(mouseY, 300);
  expectArrowAt(300, 300, false, false);
  // The handler ignores anything but plain movement.
  mouseMoveHandler(3, 1, 50, 50);
  EXPECT_EQ(mouseX, 300);

  platform::dos::runExitActions();
  EXPECT_FALSE(handlerInstalled);
  platform::mouse::hostMotion(500, 100);
  EXPECT_EQ(mouseX, 300);
  EXPECT_TRUE(hideMousePointer());
  EXPECT_EQ(regionAround(300, 300), home);
}

}  // namespace

}  // namespace velt::input
