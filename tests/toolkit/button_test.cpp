// Push buttons: size from the caption, the press and release animations with
// their pixels, clicks and keys, the hit test, and a button without memory.

#include "toolkit/button.h"

#include "platform/bios.h"
#include "platform/speaker.h"
#include "toolkit_fixture.h"

namespace velt::toolkit {

namespace toolkit_test {
namespace {

namespace bios = platform::bios;
namespace speaker = platform::speaker;

class ButtonTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    speaker::setListener([this](const speaker::Change& c) { tones_.push_back(c.hz); });
  }
  void TearDown() override {
    speaker::setListener(nullptr);
    doneButton(button_);
    ToolkitTest::TearDown();
  }

  // An "  Ok  " button shown at (100, 100) on the desktop.
  void showOk(uint16_t pressKey = 0x1C0D, uint16_t releaseKey = 0) {
    initButton(button_, 100, 100, "  Ok  ", ButtonColours, ButtonColours, pressKey, releaseKey, 3);
    showButton(button_);
  }

  // The face at (x, y): white with the black inner frame line, with a shadow of
  // `shadow` pixels and the desktop beyond it.
  void expectFaceAt(int x, int y, int shadow) {
    EXPECT_EQ(px(x, y), 15);
    EXPECT_EQ(px(x + 54, y + 14), 15);
    EXPECT_EQ(px(x + 1, y + 1), 0);
    EXPECT_EQ(px(x + 53, y + 13), 0);
    for (int d = 1; d <= shadow; ++d) EXPECT_EQ(px(x + 54 + d, y + 14 + d), 8) << d;
    EXPECT_EQ(px(x + 54 + shadow + 1, y + 14 + shadow + 1), kDesktop);
  }

  Button button_;
  std::vector<unsigned> tones_;
};

TEST_F(ButtonTest, TheCaptionSetsTheSize) {
  initButton(button_, 0, 0, "  Ok  ", ButtonColours, ButtonColours, 0, 0, 3);
  EXPECT_EQ(button_.width, 54);
  EXPECT_EQ(button_.height, 14);
  EXPECT_EQ(button_.colourBelow, 255);
  EXPECT_EQ(button_.delay, 1);
  EXPECT_FALSE(button_.pressed);
}

TEST_F(ButtonTest, PressSinksTheFaceAndReleaseRaisesIt) {
  showOk();
  EXPECT_EQ(button_.colourBelow, kDesktop);
  expectFaceAt(100, 100, 3);

  pressButton(button_);
  EXPECT_TRUE(button_.pressed);
  expectFaceAt(103, 103, 0);
  for (int i = 0; i < 3; ++i) {  // the uncovered strips take the colour below
    EXPECT_EQ(px(100 + i, 110), kDesktop);
    EXPECT_EQ(px(150, 100 + i), kDesktop);
  }
  ASSERT_TRUE(bios::keyPressed());
  EXPECT_EQ(bios::readKey(), 13);
  EXPECT_FALSE(bios::keyPressed());

  pressButton(button_);  // already pressed: nothing
  EXPECT_FALSE(bios::keyPressed());

  releaseButton(button_);
  EXPECT_FALSE(button_.pressed);
  expectFaceAt(100, 100, 3);
  EXPECT_FALSE(bios::keyPressed());  // no release key

  // Three click tones in 500..599 Hz for the press, four in 250..349 Hz for the
  // release, each followed by silence.
  std::vector<unsigned> clicks;
  for (unsigned hz : tones_)
    if (hz != 0) clicks.push_back(hz);
  ASSERT_EQ(clicks.size(), 7u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(clicks[i] >= 500 && clicks[i] < 600) << clicks[i];
  for (int i = 3; i < 7; ++i) EXPECT_TRUE(clicks[i] >= 250 && clicks[i] < 350) << clicks[i];
  EXPECT_EQ(speaker::frequency(), 0u);
}

TEST_F(ButtonTest, KeysArriveAsTheirCharacters) {
  showOk(0x011B, 0x1C0D);
  pressButton(button_);
  releaseButton(button_);
  ASSERT_EQ(bios::keysInBuffer(), 2);
  EXPECT_EQ(bios::readKey(), 27);
  EXPECT_EQ(bios::readKey(), 13);
  releaseButton(button_);  // not pressed: nothing
  EXPECT_FALSE(bios::keyPressed());
}

TEST_F(ButtonTest, SilentButtonsStillAnimate) {
  showOk();
  button_.clickSound = false;
  pressButton(button_);
  releaseButton(button_);
  for (unsigned hz : tones_) EXPECT_EQ(hz, 0u);
  expectFaceAt(100, 100, 3);
}

TEST_F(ButtonTest, HitsAreStrictlyInsideTheFaceAndShadow) {
  initButton(button_, 100, 100, "  Ok  ", ButtonColours, ButtonColours, 0, 0, 3);
  struct Case {
    int x, y;
    bool hit;
  };
  const Case cases[] = {
      {100, 100, false}, {101, 101, true},  {156, 116, true}, {157, 117, false},
      {157, 110, false}, {120, 117, false}, {101, 116, true}, {100, 110, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(buttonHit(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), button_), c.hit) << c.x << ", " << c.y;
}

TEST_F(ButtonTest, APressedButtonIsShownSunk) {
  initButton(button_, 100, 100, "  Ok  ", ButtonColours, ButtonColours, 0, 0, 3);
  button_.pressed = true;
  showButton(button_);
  expectFaceAt(103, 103, 0);
}

TEST_F(ButtonTest, WithoutMemoryTheButtonIsDrawnButNeverAnimated) {
  // Leave less than twice the image of the button free.
  const uint32_t keep = 800;
  const uint32_t hog = dos::maxAvail() - keep;
  void* block = dos::getMem(hog);
  showOk();
  EXPECT_EQ(button_.underImage, nullptr);
  expectFaceAt(100, 100, 3);
  const auto shown = screenPixels();
  pressButton(button_);
  EXPECT_FALSE(button_.pressed);
  EXPECT_FALSE(bios::keyPressed());
  EXPECT_TRUE(tones_.empty());
  EXPECT_EQ(screenPixels(), shown);
  dos::freeMem(block, hog);
}

}  // namespace
}  // namespace toolkit_test

}  // namespace velt::toolkit
