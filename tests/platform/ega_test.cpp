// The EGA adapter: planes and pages, CPU access through the graphics controller,
// the palette and the vertical retrace on the machine clock.
#include "platform/ega.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/machine.h"

namespace ega = platform::ega;
namespace clk = platform::clock;

namespace {

class Ega : public ::testing::Test {
 protected:
  void SetUp() override { platform::powerOn(); }
};

void selectPlanes(uint8_t mapMask) { ega::setSequencerRegister(ega::kMapMask, mapMask); }
void writeMode(uint8_t mode) { ega::setGraphicsRegister(ega::kModeRegister, mode); }

TEST_F(Ega, PixelsLiveInFourPlanesOfTheirPage) {
  ega::setPixel(0, 9, 2, 0x0B);  // planes 0, 1 and 3
  const uint16_t off = ega::offsetOf(0, 9, 2);
  EXPECT_EQ(off, 2 * 80 + 1);
  EXPECT_EQ(ega::plane(0)[off], 0x40);
  EXPECT_EQ(ega::plane(1)[off], 0x40);
  EXPECT_EQ(ega::plane(2)[off], 0x00);
  EXPECT_EQ(ega::plane(3)[off], 0x40);
  EXPECT_EQ(ega::pixel(0, 9, 2), 0x0B);
  EXPECT_EQ(ega::pixel(1, 9, 2), 0);  // the other page starts at 8000h
  ega::setPixel(1, 9, 2, 4);
  EXPECT_EQ(ega::plane(2)[0x8000 + off], 0x40);
  EXPECT_EQ(ega::pixel(0, 9, 2), 0x0B);
}

TEST_F(Ega, OffsetsWrapInsideTheWindow) {
  // Row 410 of page 1 lies past the end of the 64 KiB window and lands at its
  // start: 8000h + 410 x 80 = 10020h.
  EXPECT_EQ(ega::offsetOf(1, 0, 410), 0x0020);
  ega::setPixel(1, 0, 410, 15);
  EXPECT_EQ(ega::pixel(0, 256, 0), 15);
  EXPECT_EQ(ega::cpuRead(0x0020), 0x80);
}

TEST_F(Ega, LatchCopyMovesAllFourPlanes) {
  for (int x = 0; x < 8; ++x) ega::setPixel(0, x, 0, static_cast<uint8_t>(x + 8));
  ega::setGraphicsRegister(ega::kBitMask, 0x0F);  // ignored by write mode 1
  writeMode(1);
  ega::cpuRead(ega::offsetOf(0, 0, 0));
  ega::cpuWrite(ega::offsetOf(1, 80, 100), 0x00);  // the value written does not matter
  for (int x = 0; x < 8; ++x) EXPECT_EQ(ega::pixel(1, 80 + x, 100), x + 8) << x;
}

TEST_F(Ega, WriteModeZeroGoesThroughMapMaskAndBitMask) {
  const uint16_t off = 500;
  for (int p = 0; p < 4; ++p) ega::plane(p)[off] = 0xF0;
  ega::cpuRead(off);   // bits outside the bit mask come from these latches
  selectPlanes(0x05);  // planes 0 and 2
  ega::setGraphicsRegister(ega::kBitMask, 0x3C);
  writeMode(0);
  ega::cpuWrite(off, 0x0F);
  EXPECT_EQ(ega::plane(0)[off], 0xCC);  // 0xF0 outside 0x3C, 0x0F inside
  EXPECT_EQ(ega::plane(1)[off], 0xF0);
  EXPECT_EQ(ega::plane(2)[off], 0xCC);
  EXPECT_EQ(ega::plane(3)[off], 0xF0);
}

TEST_F(Ega, ReadMapSelectChoosesThePlaneRead) {
  for (int p = 0; p < 4; ++p) ega::plane(p)[7] = static_cast<uint8_t>(0x11 * (p + 1));
  for (uint8_t p = 0; p < 4; ++p) {
    ega::setGraphicsRegister(ega::kReadMapSelect, p);
    EXPECT_EQ(ega::cpuRead(7), 0x11 * (p + 1));
  }
}

TEST_F(Ega, ResetRestoresPowerOnState) {
  ega::setPixel(1, 5, 5, 3);
  ega::setPaletteRegister(3, 0x2A);
  ega::setVisiblePage(1);
  writeMode(1);
  selectPlanes(1);
  ega::reset();
  EXPECT_EQ(ega::pixel(1, 5, 5), 0);
  EXPECT_EQ(ega::palette(), ega::kDefaultPalette);
  EXPECT_EQ(ega::visiblePage(), 0);
  EXPECT_EQ(ega::graphicsRegister(ega::kModeRegister), 0);
  EXPECT_EQ(ega::graphicsRegister(ega::kBitMask), 0xFF);
  EXPECT_EQ(ega::sequencerRegister(ega::kMapMask), 0x0F);
}

TEST_F(Ega, PaletteValuesToColours) {
  struct Case {
    uint8_t value;
    uint32_t rgb;
  };
  const Case cases[] = {
      {0x00, 0x000000}, {0x01, 0x0000AA}, {0x14, 0xAA5500}, {0x07, 0xAAAAAA},
      {0x38, 0x555555}, {0x3F, 0xFFFFFF}, {0x3C, 0xFF5555}, {0x22, 0x55AA00},
  };
  for (const Case& c : cases) EXPECT_EQ(ega::rgbOf(c.value), c.rgb) << int(c.value);
  ega::setPaletteRegister(2, 0xFF);
  EXPECT_EQ(ega::paletteRegister(2), 0x3F);  // six bits only
}

TEST_F(Ega, GenerationMovesOnEveryVisibleChange) {
  uint64_t g = ega::generation();
  auto moved = [&g] {
    const uint64_t now = ega::generation();
    const bool changed = now != g;
    g = now;
    return changed;
  };
  ega::setPixel(0, 1, 1, 1);
  EXPECT_TRUE(moved());
  ega::cpuWrite(3, 0xFF);
  EXPECT_TRUE(moved());
  ega::setPaletteRegister(1, 0x09);
  EXPECT_TRUE(moved());
  ega::setPaletteRegister(1, 0x09);
  EXPECT_FALSE(moved());  // nothing changed
  ega::setVisiblePage(1);
  EXPECT_TRUE(moved());
  ega::touch();
  EXPECT_TRUE(moved());
}

TEST_F(Ega, RetraceIsTheEndOfEachSeventiethOfASecond) {
  const uint64_t frame = ega::kFrameMicros;
  struct Case {
    uint64_t t;
    bool inRetrace;
  };
  const Case cases[] = {
      {frame * 3 + 10, false},
      {frame * 4 - ega::kRetraceMicros - 1, false},
      {frame * 4 - ega::kRetraceMicros, true},
      {frame * 4 - 1, true},
  };
  for (const Case& c : cases) {
    clk::waitUntil(c.t);
    EXPECT_EQ(ega::inVerticalRetrace(), c.inRetrace) << c.t;
  }
}

TEST_F(Ega, WaitRetraceEndStopsAtTheNextFrame) {
  const uint64_t frame = ega::kFrameMicros;
  clk::waitUntil(frame * 2 + 100);  // mid-frame: through the retrace to frame 3
  ega::waitRetraceEnd();
  EXPECT_EQ(clk::peek(), frame * 3);
  clk::waitUntil(frame * 4 - 50);  // inside the retrace: to its end
  ega::waitRetraceEnd();
  EXPECT_EQ(clk::peek(), frame * 4);
  ega::waitRetraceEnd();  // at a frame's start: a whole frame
  EXPECT_EQ(clk::peek(), frame * 5);
}

}  // namespace
