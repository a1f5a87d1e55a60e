// The BIOS: the tick counter, interrupt delivery, the keyboard ring, the text
// screen with teletype output, and the mouse driver's interrupt.
#include "platform/bios.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/ega.h"
#include "platform/fonts.h"
#include "platform/machine.h"
#include "platform/mouse.h"

namespace bios = platform::bios;
namespace mc = platform::clock;
namespace dos = platform::dos;
namespace ega = platform::ega;
using platform::MachineTime;

namespace {

dos::Config startingAt(uint32_t secondOfDay) {
  dos::Config c;
  c.startSecondOfDay = secondOfDay;
  return c;
}

// ---------------------------------------------------------------------------
// Ticks.

TEST(Ticks, CountFromMidnightOfTheStartTime) {
  struct Case {
    uint32_t startSecond;
    MachineTime after;
    uint32_t ticks;  // floor((start + after) x 1193182 / 65536)
  };
  // The pairs around 54.925 ms pin the rounding down: the first tick falls at about 54925.4
  // microseconds, so 54925 still counts 0 and 54926 counts 1. An hour gives 65543, which no longer
  // fits in 16 bits.
  const Case cases[] = {
      {0, 0, 0},        {0, 54'925, 0},                                    // the first tick comes after 54.925 ms
      {0, 54'926, 1},   {0, 1'000'000, 18},     {0, 1000'000'000, 18206},  // 18.2065 a second: no drift over 1000 s
      {3600, 0, 65543}, {12 * 3600, 0, 786521},
  };
  for (const auto& c : cases) {
    // Powering on for each case puts machine time back to 0, so the wait can take c.after as an
    // absolute time.
    platform::powerOn(startingAt(c.startSecond));
    mc::waitUntil(c.after);
    EXPECT_EQ(bios::tickCount(), c.ticks) << c.startSecond << " + " << c.after;
    EXPECT_EQ(bios::monotonicTicks(), c.ticks);
  }
}

// The start lies one second before midnight and the wait ends one second after it. The monotonic
// count goes from 1573024 to 1573060, which is the 36 ticks expected, while the daily count has
// begun again and stands near 18.
TEST(Ticks, TickCountWrapsAtMidnightButMonotonicGoesOn) {
  platform::powerOn(startingAt(86399));
  const uint32_t before = bios::tickCount();
  EXPECT_EQ(before, bios::monotonicTicks());
  EXPECT_LT(before, bios::kTicksPerDay);
  mc::waitUntil(2'000'000);
  EXPECT_LT(bios::tickCount(), 40u);
  EXPECT_GE(bios::monotonicTicks(), bios::kTicksPerDay);
  EXPECT_EQ(bios::monotonicTicks() - before, 36u);
}

// Ticks do not fall on whole microseconds, so the time has to be rounded up: tick 1 is due at
// about 54925.4 and is first seen at 54926. One microsecond earlier the count must still be k - 1.
// The start second lies inside a tick, so the offset from midnight is tested too.
TEST(Ticks, TimeOfTickIsTheFirstMomentOfThatTick) {
  platform::powerOn(startingAt(43210));
  const uint32_t first = bios::monotonicTicks();
  for (uint32_t k = first + 1; k < first + 40; ++k) {
    const MachineTime t = bios::timeOfTick(k);
    mc::waitUntil(t - 1);
    EXPECT_EQ(bios::monotonicTicks(), k - 1);
    mc::waitUntil(t);
    EXPECT_EQ(bios::monotonicTicks(), k);
  }
}

// After the first round the idle starts exactly on a tick. It must then go on to the following one
// and not return at once.
TEST(Ticks, IdleUntilNextTickLandsOnTheTick) {
  platform::powerOn();
  for (int i = 0; i < 3; ++i) {
    const uint32_t next = bios::monotonicTicks() + 1;
    bios::idleUntilNextTick();
    EXPECT_EQ(mc::peek(), bios::timeOfTick(next));
    EXPECT_EQ(bios::monotonicTicks(), next);
  }
}

// ---------------------------------------------------------------------------
// Interrupts.

std::vector<uint16_t> g_seen;
// The latch holds the scan code in the high byte and the character in the low byte, so scan 0x1E
// with 'a' is recorded as 0x1E61.
void recordingHandler() { g_seen.push_back(bios::keyboardLatch()); }
// The halt leaves the handler by throwing ProgramEnd, which passes through the code that delivers
// the interrupt.
void endingHandler() { dos::halt(0, dos::EndHow::Esc); }

class Interrupts : public ::testing::Test {
 protected:
  // g_seen is shared by the tests and must be emptied for each. The recording handler replaces the
  // BIOS one, and power-on has to come before it is set.
  void SetUp() override {
    platform::powerOn();
    g_seen.clear();
    bios::setVector(bios::kKeyboardVector, recordingHandler);
  }
};

TEST_F(Interrupts, StrokeIsDeliveredAtOnceWhenEnabled) {
  bios::keyStroke(0x1E, 'a');
  EXPECT_EQ(g_seen, std::vector<uint16_t>{0x1E61});
}

// Masks nest, so interrupts come back only when the outer one ends. Both strokes are kept in
// order, each with its own latch value; the second does not overwrite the first. Delivery takes a
// later call that services the clock, here mc::now().
TEST_F(Interrupts, MaskedStrokesWaitForTheFirstServiceAfterTheMask) {
  {
    bios::InterruptsMasked outer;
    {
      bios::InterruptsMasked inner;
      bios::keyStroke(0x1E, 'a');
    }
    EXPECT_FALSE(bios::interruptsEnabled());  // still inside the outer mask
    bios::keyStroke(0x30, 'b');
    mc::now();
    EXPECT_TRUE(g_seen.empty());
    EXPECT_TRUE(bios::keyStrokePending());
  }
  EXPECT_TRUE(bios::interruptsEnabled());
  EXPECT_TRUE(g_seen.empty());  // lifting the mask delivers nothing by itself
  mc::now();
  EXPECT_EQ(g_seen, (std::vector<uint16_t>{0x1E61, 0x3062}));
  EXPECT_FALSE(bios::interruptPending());
}

// The exception skips the normal return from the handler. The handler state and the interrupt flag
// must be restored all the same, or the stroke that follows would never be delivered.
TEST_F(Interrupts, HandlerEndingTheProgramLeavesInterruptsUsable) {
  bios::setVector(bios::kKeyboardVector, endingHandler);
  EXPECT_THROW(bios::keyStroke(1, 27), dos::ProgramEnd);
  EXPECT_FALSE(bios::inInterruptHandler());
  EXPECT_TRUE(bios::interruptsEnabled());
  bios::setVector(bios::kKeyboardVector, recordingHandler);
  bios::keyStroke(0x1E, 'a');
  EXPECT_EQ(g_seen.size(), 1u);
}

// A stroke that arrives while a handler runs waits until that handler is done.
std::vector<int> g_order;
void printScreenTyping() {
  g_order.push_back(5);
  bios::keyStroke(0x1E, 'a');
  // This would deliver the stroke if a handler were not already running.
  mc::now();
  g_order.push_back(-5);
}
void keyboardOrder() { g_order.push_back(9); }

TEST_F(Interrupts, StrokeDuringAHandlerWaitsForItsEnd) {
  g_order.clear();
  bios::setVector(bios::kPrintScreenVector, printScreenTyping);
  bios::setVector(bios::kKeyboardVector, keyboardOrder);
  bios::printScreenPressed();
  // 5 and -5 mark the start and end of the outer handler, so 9 coming last shows that the keyboard
  // handler did not cut in.
  EXPECT_EQ(g_order, (std::vector<int>{5, -5, 9}));
}

// The host raises a stroke from inside its service; the handler runs after the
// service has returned, never inside it.
class TypingAttendant : public mc::Attendant {
 public:
  void service(MachineTime now) override {
    if (!typed && now >= 1000) {
      // The flag is set before the stroke so that a further service cannot type a second time.
      typed = true;
      bios::keyStroke(0x1E, 'a');
      // Any entry in g_seen at this point could only come from a handler that ran during keyStroke
      // itself.
      handlerRanInside = !g_seen.empty();
    }
  }
  MachineTime nextEvent(MachineTime now) override {
    // Naming 1000 makes a longer wait stop there; afterwards the largest time stands for no
    // further event.
    return now < 1000 ? 1000 : std::numeric_limits<MachineTime>::max();
  }
  bool typed = false;
  bool handlerRanInside = false;
};

TEST_F(Interrupts, StrokeRaisedInsideTheHostsServiceIsDeliveredAfterIt) {
  TypingAttendant host;
  mc::install(nullptr, &host);
  mc::waitUntil(5000);
  // The host lives on the stack, so the clock must let go of it before the test returns.
  mc::install(nullptr, nullptr);
  EXPECT_TRUE(host.typed);
  EXPECT_FALSE(host.handlerRanInside);
  EXPECT_EQ(g_seen, std::vector<uint16_t>{0x1E61});
}

// ---------------------------------------------------------------------------
// The keyboard ring.

TEST(KeyboardRing, HoldsFifteenKeysAndDropsTheSixteenth) {
  platform::powerOn();
  for (uint16_t k = 1; k <= 15; ++k) EXPECT_TRUE(bios::stuffKey(k)) << k;
  EXPECT_FALSE(bios::stuffKey(16));
  EXPECT_EQ(bios::keysInBuffer(), 15);
  for (uint16_t k = 1; k <= 15; ++k) EXPECT_EQ(bios::readKeyWord(), k);
  EXPECT_FALSE(bios::keyWaiting());
}

// 40 rounds of 7 keys send 280 keys through 16 words, more than 17 times round. As 7 and 16 share
// no factor, the batches start at every position in the ring.
TEST(KeyboardRing, WrapsRoundItsSixteenWords) {
  platform::powerOn();
  uint16_t next = 100, expect = 100;
  for (int round = 0; round < 40; ++round) {  // head and tail go round several times
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(bios::stuffKey(next++));
    for (int i = 0; i < 7; ++i) ASSERT_EQ(bios::readKeyWord(), expect++);
  }
  EXPECT_EQ(bios::keysInBuffer(), 0);
}

TEST(KeyboardRing, BiosHandlerStuffsStrokesAndDropsWhenFull) {
  platform::powerOn();
  for (uint16_t k = 1; k <= 15; ++k) bios::stuffKey(k);
  bios::keyStroke(0x1E, 'a');  // the BIOS handler finds the ring full
  EXPECT_EQ(bios::keysInBuffer(), 15);
  bios::clearKeyboardBuffer();
  bios::keyStroke(0x1E, 'a');
  EXPECT_EQ(bios::readKeyWord(), 0x1E61);
}

// A word with a zero low byte is an extended key: readKey gives 0 first and keeps the scan code
// for the next call. keyPressed must stay true in between, or a caller would miss the second half.
TEST(KeyboardRing, ReadKeyGivesExtendedKeysInTwoHalves) {
  platform::powerOn();
  bios::stuffKey(0x4B00);  // cursor left
  bios::stuffKey(0x1C0D);
  EXPECT_TRUE(bios::keyPressed());
  EXPECT_EQ(bios::readKey(), 0);
  EXPECT_TRUE(bios::keyPressed());
  EXPECT_EQ(bios::readKey(), 0x4B);
  EXPECT_EQ(bios::readKey(), 13);
  EXPECT_FALSE(bios::keyPressed());
}

// Taking from both ends of "xyz" leaves only 'y' for the normal read. On an empty ring the take
// reports false instead of waiting as readKeyWord does.
TEST(KeyboardRing, TakeNewestAndOldestForHandlers) {
  platform::powerOn();
  bios::stuffString("xyz");
  uint16_t k = 0;
  EXPECT_TRUE(bios::takeNewestKey(k));
  EXPECT_EQ(k, 'z');
  EXPECT_TRUE(bios::takeOldestKey(k));
  EXPECT_EQ(k, 'x');
  EXPECT_EQ(bios::readKeyWord(), 'y');
  EXPECT_FALSE(bios::takeNewestKey(k));
}

// The key arrives from the host two seconds in: the read idles until then.
class LateKey : public mc::Attendant {
 public:
  void service(MachineTime now) override {
    if (!sent && now >= 2'000'000) {
      sent = true;
      bios::keyStroke(0x39, ' ');
    }
  }
  MachineTime nextEvent(MachineTime now) override {
    return now < 2'000'000 ? 2'000'000 : std::numeric_limits<MachineTime>::max();
  }
  bool sent = false;
};

TEST(KeyboardRing, ReadKeyWordIdlesUntilAKeyComes) {
  platform::powerOn();
  LateKey host;
  mc::install(nullptr, &host);
  EXPECT_EQ(bios::readKeyWord(), 0x3920);
  // The read returns at the very moment the host named, not at a later tick.
  EXPECT_EQ(mc::peek(), 2'000'000u);
  mc::install(nullptr, nullptr);
}

// ---------------------------------------------------------------------------
// Video and the text screen.

uint8_t charAt(int row, int column) { return bios::textMemory()[(row * 80 + column) * 2]; }
// Each cell is two bytes, the character and then its attribute, with 80 cells to a row. Row 3,
// column 79 has its attribute at (3 x 80 + 79) x 2 + 1 = 639.
uint8_t attrAt(int row, int column) { return bios::textMemory()[(row * 80 + column) * 2 + 1]; }

// Character, cursor and shape are all changed first, so the values found at the end can only come
// from setting the mode. 4000 bytes are 25 rows of 80 two-byte cells.
TEST(TextScreen, ModeThreeClearsScreenCursorAndShape) {
  platform::powerOn();
  bios::textMemory()[0] = 'Q';
  bios::setCursorPosition(5, 7);
  bios::setCursorShape(0x20, 0);
  bios::setVideoMode(bios::kEgaHiMode);
  EXPECT_EQ(bios::videoMode(), bios::kEgaHiMode);
  bios::setVideoMode(bios::kTextMode);
  for (int i = 0; i < 4000; i += 2) {
    ASSERT_EQ(bios::textMemory()[i], ' ');
    ASSERT_EQ(bios::textMemory()[i + 1], 0x07);
  }
  EXPECT_EQ(bios::cursorPosition(), 0);
  EXPECT_EQ(bios::cursorShape(), 12 << 8 | 13);
}

// A write through the textMemory pointer makes no call that could count it, so the generation has
// to find the change when asked. Byte 3999 is the last one on the screen, which shows that the
// check reaches the end. Without a change the number must stay the same.
TEST(TextScreen, GenerationSeesDirectWritesAndCursorMoves) {
  platform::powerOn();
  uint64_t g = bios::textGeneration();
  EXPECT_EQ(bios::textGeneration(), g);
  bios::textMemory()[3999] = 0x1F;
  EXPECT_NE(bios::textGeneration(), g);
  g = bios::textGeneration();
  bios::setCursorPosition(1, 1);
  EXPECT_NE(bios::textGeneration(), g);
}

TEST(TextScreen, TeletypeKeepsAttributesAndActsOnControls) {
  platform::powerOn();
  bios::clearTextScreen(0x1E);
  bios::setCursorPosition(3, 78);
  for (char c : std::string("ab")) bios::teletype(static_cast<uint8_t>(c), 12);  // colour ignored in text
  EXPECT_EQ(charAt(3, 78), 'a');
  EXPECT_EQ(charAt(3, 79), 'b');
  EXPECT_EQ(attrAt(3, 79), 0x1E);
  // The position packs the row into the high byte and the column into the low one.
  EXPECT_EQ(bios::cursorPosition(), 4 << 8 | 0);  // wrapped at column 80
  bios::teletype('x', 0);
  bios::teletype(8, 0);  // back space moves back without erasing
  EXPECT_EQ(bios::cursorPosition(), 4 << 8 | 0);
  EXPECT_EQ(charAt(4, 0), 'x');
  bios::teletype(8, 0);  // not beyond column 0
  bios::teletype('y', 0);
  // Carriage return only resets the column and line feed only moves down a row, so both are needed
  // to get from row 4 to the start of row 5.
  bios::teletype(13, 0);
  bios::teletype(10, 0);
  bios::teletype(7, 0);  // the bell leaves the screen alone
  EXPECT_EQ(charAt(4, 0), 'y');
  EXPECT_EQ(bios::cursorPosition(), 5 << 8 | 0);
}

TEST(TextScreen, LineFeedOnTheLastRowScrollsUp) {
  platform::powerOn();
  bios::setCursorPosition(0, 0);
  bios::teletype('T', 0);
  bios::setCursorPosition(24, 0);
  bios::teletype('B', 0);
  bios::teletype(10, 0);
  EXPECT_EQ(charAt(0, 0), ' ');  // the top row went
  EXPECT_EQ(charAt(23, 0), 'B');
  EXPECT_EQ(charAt(24, 0), ' ');
  // A line feed keeps the column, which is 1 after the 'B'; the row stays 24 because the text
  // moved instead.
  EXPECT_EQ(bios::cursorPosition(), 24 << 8 | 1);
}

TEST(TextScreen, ConsoleCharactersTakeTheTextAttribute) {
  platform::powerOn();
  bios::setTextAttribute(0x0C);
  bios::writeConsoleChar('E');
  EXPECT_EQ(charAt(0, 0), 'E');
  EXPECT_EQ(attrAt(0, 0), 0x0C);
  bios::setVideoMode(bios::kEgaHiMode);
  bios::writeConsoleChar('F');  // not in a graphics mode
  // Setting the mode had already sent the cursor home, and the ignored character does not move it.
  EXPECT_EQ(bios::cursorPosition(), 0);
}

TEST(GraphicsTeletype, DrawsTheGlyphInItsCellOnBlack) {
  platform::powerOn();
  bios::setVideoMode(bios::kEgaHiMode);
  // The page is filled with colour 1 so that the glyph's clear bits can be seen to paint black
  // instead of leaving what was there.
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) ega::setPixel(0, x, y, 1);
  bios::setCursorPosition(2, 3);
  bios::teletype('A', 14);
  const auto& font = platform::fonts::bitmap8x14();
  const uint8_t* glyph = font.glyph('A');
  int set = 0;
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool on = glyph[y] & (0x80 >> x);
      set += on;
      // Cells are 8 x 14 pixels, so row 2, column 3 starts at x = 24, y = 28. The top bit of a
      // glyph byte is its leftmost pixel.
      ASSERT_EQ(ega::pixel(0, 24 + x, 28 + y), on ? 14 : 0) << x << "," << y;
    }
  }
  // An empty glyph would pass the comparison above, so some set pixels are demanded.
  EXPECT_GT(set, 10);
  EXPECT_EQ(ega::pixel(0, 23, 28), 1);
  EXPECT_EQ(ega::pixel(1, 24 + 3, 28 + 5), 0);  // page 1 untouched
  EXPECT_EQ(bios::cursorPosition(), 2 << 8 | 4);
}

// 0x8F is colour 15 with bit 7 set. The pattern covers all 16 colours, and drawing twice must give
// back each of them. The cursor is sent home in between because the first character moved it on.
TEST(GraphicsTeletype, ColourWithBitSevenXorsAndUndoesItself) {
  platform::powerOn();
  bios::setVideoMode(bios::kEgaHiMode);
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 8; ++x) ega::setPixel(0, x, y, static_cast<uint8_t>((x + y) % 16));
  bios::teletype('W', 0x8F);
  bios::setCursorPosition(0, 0);
  bios::teletype('W', 0x8F);
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(ega::pixel(0, x, y), (x + y) % 16);
}

TEST(GraphicsTeletype, LastRowScrollsThePictureUpOneCellRow) {
  platform::powerOn();
  bios::setVideoMode(bios::kEgaHiMode);
  ega::setPixel(0, 100, 14, 9);   // in the second cell row
  ega::setPixel(0, 100, 349, 9);  // on the last line
  bios::setCursorPosition(24, 0);
  bios::teletype(10, 15);
  EXPECT_EQ(ega::pixel(0, 100, 0), 9);
  EXPECT_EQ(ega::pixel(0, 100, 335), 9);
  EXPECT_EQ(ega::pixel(0, 100, 349), 0);
}

// ---------------------------------------------------------------------------
// The mouse driver.

struct MouseCall {
  uint16_t condition;
  int16_t x, y;
};
std::vector<MouseCall> g_mouseCalls;
void mouseHandler(uint16_t condition, uint16_t, int16_t x, int16_t y) { g_mouseCalls.push_back({condition, x, y}); }

// Function 0 asks for the driver: ax stays 0 without one, and with one bx gives the number of
// buttons.
TEST(Mouse, AbsentUntilAttached) {
  namespace mouse = platform::mouse;
  platform::powerOn();
  mouse::Registers r;
  r.ax = 0;
  mouse::int33(r);
  EXPECT_EQ(r.ax, 0);
  mouse::attach(true);
  r = {};
  mouse::int33(r);
  EXPECT_NE(r.ax, 0);
  EXPECT_EQ(r.bx, 2);
}

TEST(Mouse, PositionHandlerExchangeAndMaskedEvents) {
  namespace mouse = platform::mouse;
  platform::powerOn();
  g_mouseCalls.clear();
  mouse::attach(true);
  mouse::Registers r;
  // Function 4 sets the position and function 3 reads it back with the buttons. The registers are
  // cleared between calls because results come back in the same structure.
  r.ax = 4, r.cx = 700, r.dx = 100;  // x beyond the screen is held at its edge
  mouse::int33(r);
  r = {};
  r.ax = 3;
  mouse::int33(r);
  EXPECT_EQ(r.cx, 639);
  EXPECT_EQ(r.dx, 100);

  r = {};
  // Function 0x14 swaps in a handler with its event mask and returns the former pair. Mask 1 asks
  // for motion only.
  r.ax = 0x14, r.cx = 1, r.handler = mouseHandler;
  mouse::int33(r);
  EXPECT_EQ(r.handler, nullptr);  // none before
  EXPECT_EQ(r.cx, 0);
  mouse::hostMotion(10, 20);
  ASSERT_EQ(g_mouseCalls.size(), 1u);
  EXPECT_EQ(g_mouseCalls[0].condition, 1);
  EXPECT_EQ(g_mouseCalls[0].x, 10);
  {
    bios::InterruptsMasked masked;
    // Motion under the mask is kept, not lost, and reaches the handler at the next service.
    mouse::hostMotion(11, 21);
    EXPECT_EQ(g_mouseCalls.size(), 1u);
  }
  mc::now();
  ASSERT_EQ(g_mouseCalls.size(), 2u);
  EXPECT_EQ(g_mouseCalls[1].y, 21);

  mouse::hostButtons(1);  // a press: not in the handler's mask
  EXPECT_EQ(g_mouseCalls.size(), 2u);
  r = {};
  r.ax = 3;
  mouse::int33(r);
  // The driver still tracks a button whose event the handler did not ask for.
  EXPECT_EQ(r.bx, 1);

  r = {};
  // Swapping in a null handler removes the current one and gives back what was installed above.
  r.ax = 0x14, r.cx = 0, r.handler = nullptr;
  mouse::int33(r);
  EXPECT_EQ(r.handler, mouseHandler);
  EXPECT_EQ(r.cx, 1);
}

}  // namespace
