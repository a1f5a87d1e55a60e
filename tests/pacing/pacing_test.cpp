// Pacing: the viewer's keys arriving at given moments of machine time, and what
// they do to pauses, waits, tones and the run.
#include "pacing/pacing.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "driver/program_reset.h"
#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/speaker.h"

namespace velt::pacing {

namespace bios = platform::bios;
namespace mc = platform::clock;
namespace dos = platform::dos;
namespace speaker = platform::speaker;
using platform::MachineTime;

namespace {

// Types keys at given machine times (microseconds after the test's start).
class Viewer : public mc::Attendant {
 public:
  // Keys must be added in rising order of time, because service stops at the first key that is not
  // yet due.
  void press(MachineTime at, uint8_t character, uint8_t scan = 0) { keys_.push_back({at, scan, character}); }
  void service(MachineTime now) override {
    while (next_ < keys_.size() && keys_[next_].at <= now) {
      // The index moves on before the stroke is raised, so a key is typed once even if its stroke
      // ends the program by an exception.
      const Key k = keys_[next_++];
      bios::keyStroke(k.scan, k.character);
    }
  }
  MachineTime nextEvent(MachineTime) override {
    return next_ < keys_.size() ? keys_[next_].at : std::numeric_limits<MachineTime>::max();
  }

 private:
  struct Key {
    MachineTime at;
    uint8_t scan, character;
  };
  std::vector<Key> keys_;
  size_t next_ = 0;
};

class Pacing : public ::testing::Test {
 protected:
  // Power-on sets machine time to 0, so the times given to press count from there. startPacing
  // comes after it because it hooks the machine's interrupt vectors.
  void SetUp() override {
    platform::powerOn();
    velt::resetProgram();
    mc::install(nullptr, &viewer);
    startPacing();
  }
  // The exit actions restore the hooked vectors and silence the speaker. The clock was given a
  // pointer to viewer, so it must be detached before the fixture dies.
  void TearDown() override {
    dos::runExitActions();
    mc::install(nullptr, nullptr);
  }
  // Ticks that `f` takes.
  template <typename F>
  uint32_t ticksOf(F f) {
    const uint32_t start = bios::monotonicTicks();
    f();
    return bios::monotonicTicks() - start;
  }
  static MachineTime seconds(double s) { return static_cast<MachineTime>(s * 1e6); }
  Viewer viewer;
};

TEST_F(Pacing, PauseLengthsInTicks) {
  struct Case {
    uint16_t ms;
    uint32_t ticks;
  };
  // The counts fit ms x 18 / 1000 cut to a whole number: 100 ms gives 1.8, so 1 tick, and 65535 ms
  // gives 1179.63, so 1179. The length is unsigned, so -1 becomes the longest pause.
  const Case cases[] = {{0, 0}, {50, 0}, {100, 1}, {500, 9}, {65535, 1179}, {static_cast<uint16_t>(-1), 1179}};
  for (const auto& c : cases) EXPECT_EQ(ticksOf([&] { pauseMs(c.ms); }), c.ticks) << c.ms;
}

TEST_F(Pacing, ZeroTickPausesPassNoTimeAtAll) {
  const MachineTime before = mc::peek();
  pauseMs(0);
  pauseMs(50);
  EXPECT_EQ(mc::peek(), before);
}

// Each plus halves the factor, and the pause already running takes it up: 1179 x 0.25 = 294.75,
// cut to 294 ticks counted from the pause's start.
TEST_F(Pacing, TwoPlusesDuringALongPauseEndItAfter294Ticks) {
  viewer.press(seconds(1), '+');
  viewer.press(seconds(2), '+');
  EXPECT_EQ(ticksOf([] { pauseMs(65535); }), 294u);
  EXPECT_DOUBLE_EQ(speedFactor, 0.25);
}

// Ten doublings from 1 would give 1024, but the factor stops at its bound. The pause then lasts
// 37728 ticks, more than a signed 16-bit count can hold.
TEST_F(Pacing, MinusDoublesUpToTheBoundAndLongPausesStillFit) {
  for (int i = 0; i < 10; ++i) viewer.press(seconds(0.01 * (i + 1)), '-');
  mc::waitUntil(seconds(1));
  EXPECT_DOUBLE_EQ(speedFactor, kMaxSpeedFactor);
  EXPECT_EQ(ticksOf([] { pauseMs(65535); }), 1179u * 32u);
}

TEST_F(Pacing, SpaceCutsThePauseButNotASecondWait) {
  viewer.press(seconds(2), ' ', 0x39);
  EXPECT_EQ(ticksOf([] { pauseMs(65535); }), 36u);  // 2 s into the pause
  viewer.press(seconds(3), ' ', 0x39);
  uint32_t start = 0;
  // The wait begins about 2 s in, so the space at 3 s falls inside it. It still lasts 3 x 18 = 54
  // ticks from the call, whatever start held before.
  EXPECT_EQ(ticksOf([&] { waitSeconds(3, start); }), 54u);
}

// A pause drops a skip request made before it began; otherwise this one would end at once instead
// of after its 9 ticks.
TEST_F(Pacing, SpaceBetweenPausesIsForgotten) {
  viewer.press(seconds(0.1), ' ');
  mc::waitUntil(seconds(1));
  EXPECT_TRUE(skipRequested);
  EXPECT_EQ(ticksOf([] { pauseMs(500); }), 9u);
}

TEST_F(Pacing, SoundKeysToggleTheToneSwitch) {
  playTone(440);
  EXPECT_EQ(speaker::frequency(), 440u);
  viewer.press(seconds(0.1), 'S');
  mc::waitUntil(seconds(0.2));
  EXPECT_FALSE(soundOn);
  EXPECT_EQ(speaker::frequency(), 0u);  // the current tone stops
  playTone(600);
  EXPECT_EQ(speaker::frequency(), 0u);
  speaker::sound(300);  // started by something else: the next tone silences it
  playTone(600);
  EXPECT_EQ(speaker::frequency(), 0u);
  for (uint8_t key : {uint8_t{'s'}, uint8_t{155}, uint8_t{235}}) {
    const bool was = soundOn;
    viewer.press(mc::peek() + 1000, key);
    mc::delayMs(10);
    EXPECT_NE(soundOn, was) << int{key};
  }
  // The sound was off before the loop, and three toggles leave it on.
  EXPECT_TRUE(soundOn);
  playTone(600);
  EXPECT_EQ(speaker::frequency(), 600u);
  playTone(18);  // too low to play: the speaker keeps its tone
  EXPECT_EQ(speaker::frequency(), 600u);
}

TEST_F(Pacing, EscEndsEveryWaitInTextMode) {
  struct Case {
    const char* name;
    std::function<void()> wait;
  };
  const std::vector<Case> cases = {
      {"pauseMs", [] { pauseMs(65535); }},
      {"waitSeconds",
       [] {
         uint32_t s = 0;
         waitSeconds(60, s);
       }},
      {"waitKeyOrClick", [] { waitKeyOrClick(); }},
      {"plain delay", [] { mc::delayMs(60000); }},
  };
  for (const auto& c : cases) {
    // Graphics mode is set for each case so that finding text mode afterwards proves the end
    // restored it. The machine is not powered on again, so the key's time counts from the present.
    bios::setVideoMode(bios::kEgaHiMode);
    viewer.press(mc::peek() + seconds(1), 27, 1);
    try {
      c.wait();
      ADD_FAILURE() << c.name << " was not ended";
    } catch (const dos::ProgramEnd& end) {
      EXPECT_EQ(end.code, 0) << c.name;
      EXPECT_EQ(end.how, dos::EndHow::Esc) << c.name;
    }
    EXPECT_EQ(bios::videoMode(), bios::kTextMode) << c.name;
    EXPECT_TRUE(bios::interruptsEnabled()) << c.name;
  }
}

// The ring already holds a key when the strokes come. A hook that removed the oldest key instead
// of its own would lose the Enter and leave a viewer key behind.
TEST_F(Pacing, ViewerKeysNeverReachTheProgramNorEatItsKeys) {
  bios::stuffKey(0x1C0D);  // a button's Enter waiting for its dialog
  viewer.press(seconds(0.1), '+');
  viewer.press(seconds(0.2), 'x');
  mc::waitUntil(seconds(1));
  EXPECT_DOUBLE_EQ(speedFactor, 0.5);
  ASSERT_EQ(bios::keysInBuffer(), 1);
  EXPECT_EQ(bios::readKeyWord(), 0x1C0D);
}

TEST_F(Pacing, AKeyInTheBufferEndsASecondWaitAndIsFlushed) {
  bios::stuffString("ab");
  uint32_t start = 0;
  EXPECT_EQ(ticksOf([&] { waitSeconds(10, start); }), 0u);
  EXPECT_FALSE(bios::keyPressed());
  // Esc is the exception among buffered keys: it ends the program instead of just the wait.
  bios::stuffKey(27);
  EXPECT_THROW(waitSeconds(10, start), dos::ProgramEnd);
}

// The plus halves the factor during the wait, yet a second still needs all 18 ticks: 17 are too
// few.
TEST_F(Pacing, SecondsElapsedIsUnscaledAndCountsFromItsStart) {
  viewer.press(seconds(0.1), '+');
  uint32_t start = 0;
  readTicks(start);
  mc::waitUntil(bios::timeOfTick(start + 17));
  EXPECT_FALSE(secondsElapsed(1, start));
  mc::waitUntil(bios::timeOfTick(start + 18));
  EXPECT_TRUE(secondsElapsed(1, start));
}

TEST_F(Pacing, WaitKeyOrClickTakesItsKeyWithTheExtendedHalf) {
  bios::stuffKey(0x4800);  // cursor up: two codes
  bios::stuffKey(0x1C0D);
  const MachineTime before = mc::peek();
  waitKeyOrClick();
  // The wait lasts at least half a second although a key was there from the start. Reading 13
  // afterwards shows that the second half of the cursor key went with the first.
  EXPECT_GE(mc::peek() - before, 500'000u);
  EXPECT_EQ(bios::keysInBuffer(), 1);
  EXPECT_EQ(bios::readKey(), 13);
}

TEST(PacingMidnight, PauseOverMidnightLastsItsLength) {
  dos::Config c;
  // Midnight comes one second into the pause, which still lasts 3 x 18 = 54 ticks.
  c.startSecondOfDay = 86399;
  platform::powerOn(c);
  velt::resetProgram();
  startPacing();
  const uint32_t before = bios::tickCount();
  const uint32_t start = bios::monotonicTicks();
  pauseMs(3000);
  EXPECT_EQ(bios::monotonicTicks() - start, 54u);
  EXPECT_LT(bios::tickCount(), before);  // the BIOS count started again
  dos::runExitActions();
}

TEST(PacingLifecycle, ExitActionPutsTheHandlersBackAndSilences) {
  platform::powerOn();
  velt::resetProgram();
  const auto keyboard = bios::vector(bios::kKeyboardVector);
  const auto printScreen = bios::vector(bios::kPrintScreenVector);
  startPacing();
  startPacing();  // a second start must not chain the hook to itself
  EXPECT_EQ(bios::vector(bios::kKeyboardVector), &keyboardHook);
  EXPECT_EQ(bios::vector(bios::kPrintScreenVector), &printScreenInspector);
  speaker::sound(1000);
  dos::runExitActions();
  EXPECT_EQ(bios::vector(bios::kKeyboardVector), keyboard);
  EXPECT_EQ(bios::vector(bios::kPrintScreenVector), printScreen);
  EXPECT_EQ(speaker::frequency(), 0u);
}

// The plus ends the inspector at 1 s, but its stroke is held until that handler is done. Only then
// does the keyboard hook run and halve the factor.
TEST(PacingLifecycle, PrintScreenInspectorRunsUntilTheNextKeyWhichThenActs) {
  platform::powerOn();
  velt::resetProgram();
  Viewer viewer;
  mc::install(nullptr, &viewer);
  startPacing();
  viewer.press(1000000, '+');
  bios::printScreenPressed();
  EXPECT_GE(mc::peek(), 1'000'000u);
  EXPECT_DOUBLE_EQ(speedFactor, 0.5);
  dos::runExitActions();
  mc::install(nullptr, nullptr);
}

}  // namespace

}  // namespace velt::pacing
