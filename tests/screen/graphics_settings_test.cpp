/*
 * Drives the graphics settings stack, the start of graphics mode, the pop-up notice and the
 * coloured text writer against an emulated machine, and judges them by what they leave behind:
 * drawing settings, pixels, text cells, free heap and captured output. Every test begins from
 * freshMachine, because the machine, the program state and the settings stack are shared globals.
 * The stack and notice tests then enter 640 x 350 graphics themselves, while the StartGraphics
 * tests leave that step to the code under test. Settings are compared through snapshots taken
 * before and after a call, and pixels against a known background.
 */
#include "screen/graphics_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/diagram_view.h"
#include "driver/program_reset.h"
#include "input/pointer.h"
#include "platform/bios.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/trace.h"

namespace velt::screen {

namespace dos = platform::dos;
namespace graph = platform::graph;
namespace bios = platform::bios;
namespace mouse = platform::mouse;
namespace trace = platform::trace;

namespace {

// Works in a fixed order: machine first, then program state, then the settings stack on top of
// both. Turning the graphics hardware on here also undoes the failure test, which turns it off. It
// may be called again within one test, as the mouse handler test does on each pass.
void freshMachine() {
  platform::powerOn();
  velt::resetProgram();
  graph::setHardwarePresent(true);
  initGraphicsSettingsStack();
}

struct Settings {
  int colour;
  graph::FillSettings fill;
  graph::LineSettings line;
  graph::TextSettings text;
};

// The result holds values, not references, so a snapshot keeps its numbers while later calls
// change the live settings.
Settings current() {
  return {graph::getColour(), graph::getFillSettings(), graph::getLineSettings(), graph::getTextSettings()};
}

// One check for each field, so that a failure names the setting that was lost rather than only
// saying that two records differ.
void expectSame(const Settings& a, const Settings& b) {
  EXPECT_EQ(a.colour, b.colour);
  EXPECT_EQ(a.fill.pattern, b.fill.pattern);
  EXPECT_EQ(a.fill.colour, b.fill.colour);
  EXPECT_EQ(a.line.style, b.line.style);
  EXPECT_EQ(a.line.pattern, b.line.pattern);
  EXPECT_EQ(a.line.thickness, b.line.thickness);
  EXPECT_EQ(a.text.font, b.text.font);
  EXPECT_EQ(a.text.direction, b.text.direction);
  EXPECT_EQ(a.text.charSize, b.text.charSize);
  EXPECT_EQ(a.text.horiz, b.text.horiz);
  EXPECT_EQ(a.text.vert, b.text.vert);
}

// Derives distinct settings from n, so that a pop returning the wrong level shows up. Level 1
// gives fill colour 14, a user line of 0x0F10 and text size 3; level 4 gives fill colour 11, a
// dashed thick line and text size 6. Even and odd levels also differ in font and vertical
// justification. Keep n within 0 to 15, or the fill colour 15 - n turns negative.
void applyLevel(int n) {
  graph::setColour(n);
  graph::setFillStyle(graph::HatchFill + n % 3, 15 - n);
  graph::setLineStyle(n % 2 == 0 ? graph::DashedLn : graph::UserBitLn, static_cast<uint16_t>(0x0F0F + n),
                      n % 2 == 0 ? graph::ThickWidth : graph::NormWidth);
  graph::setTextStyle(n % 2 == 0 ? graph::TriplexFont : graph::SmallFont, graph::VertDir, 2 + n);
  graph::setTextJustify(graph::CenterText, n % 2 == 0 ? graph::TopText : graph::VCenterText);
}

// Compared for equality with the whole captured output, so the bell in front, the space at the end
// and the absence of a line end are all part of the expectation.
const std::string kEmptyStackMessage = "\a" + std::string("ошибка стека : стек пуст ");

// A text cell takes two bytes, the character and then its attribute, hence the factor 2: row 1,
// column 0 is byte 160 on an 80-column screen. Blanks and zero bytes are cut from the right only,
// so a blank row gives an empty string and leading spaces survive.
std::string textRow(int row) {
  std::string s;
  const uint8_t* mem = bios::textMemory();
  for (int c = 0; c < bios::kTextColumns; ++c) s += static_cast<char>(mem[(row * bios::kTextColumns + c) * 2]);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------

class SettingsStack : public ::testing::Test {
 protected:
  void SetUp() override {
    freshMachine();
    graph::initGraph(graph::kEga, graph::kEgaHi, "");
  }
};

// The second applyLevel matters: without a change between push and pop, a pop that did nothing
// would pass as well.
TEST_F(SettingsStack, PopRestoresEverySavedSetting) {
  applyLevel(1);
  const Settings saved = current();
  pushGraphicsSettings();
  EXPECT_EQ(graphicsSettingsDepth(), 1);
  applyLevel(4);
  popGraphicsSettings();
  expectSame(current(), saved);
  EXPECT_EQ(graphicsSettingsDepth(), 0);
}

TEST_F(SettingsStack, NestedLevelsComeBackInReverseOrder) {
  std::vector<Settings> levels;
  for (int n = 0; n < 4; ++n) {
    applyLevel(n);
    levels.push_back(current());
    pushGraphicsSettings();
  }
  EXPECT_EQ(graphicsSettingsDepth(), 4);
  // Level 7 was never pushed, so the first pop has to bring back level 3 from the stack and cannot
  // succeed by leaving the settings as they are.
  applyLevel(7);
  for (int n = 3; n >= 0; --n) {
    popGraphicsSettings();
    expectSame(current(), levels[n]);
  }
  EXPECT_EQ(graphicsSettingsDepth(), 0);

  // Balanced again: one pop too many is an empty-stack pop.
  testing::internal::CaptureStdout();
  popGraphicsSettings();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kEmptyStackMessage);
}

TEST_F(SettingsStack, PopOnAnEmptyStackReportsAndChangesNothing) {
  applyLevel(2);
  const Settings before = current();
  testing::internal::CaptureStdout();
  popGraphicsSettings();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kEmptyStackMessage);
  expectSame(current(), before);
  EXPECT_EQ(graphicsSettingsDepth(), 0);

  // The stack still works afterwards.
  pushGraphicsSettings();
  applyLevel(5);
  popGraphicsSettings();
  expectSame(current(), before);
}

// Heap use is measured around one push and one pop. A record that was not released would leave
// memAvail below its starting value.
TEST_F(SettingsStack, PopGivesItsRecordBack) {
  const uint32_t before = dos::memAvail();
  pushGraphicsSettings();
  EXPECT_LT(dos::memAvail(), before);
  popGraphicsSettings();
  EXPECT_EQ(dos::memAvail(), before);
}

// ---------------------------------------------------------------------------

class StartGraphics : public ::testing::Test {
 protected:
  void SetUp() override { freshMachine(); }
  // The hardware switch is global, so it goes back on even when the failure test stops early.
  void TearDown() override { graph::setHardwarePresent(true); }
};

TEST_F(StartGraphics, SetsTheMode) {
  leaveOutMouseHandler = true;
  startGraphics();
  EXPECT_EQ(bios::videoMode(), bios::kEgaHiMode);
  EXPECT_TRUE(input::spritesBuilt);
  EXPECT_EQ(graphicsSettingsDepth(), 0);
}

TEST_F(StartGraphics, InstallsTheMouseHandlerUnlessToldToLeaveItOut) {
  for (bool leaveOut : {true, false}) {
    freshMachine();
    mouse::attach(true);
    // Set after freshMachine, so that whatever the reset does to this global cannot decide the
    // case. The machine also has its mouse attached before startGraphics looks for one.
    leaveOutMouseHandler = leaveOut;
    startGraphics();
    EXPECT_TRUE(input::mousePresent) << "the reset found the mouse";
    EXPECT_EQ(input::handlerInstalled, !leaveOut) << "leaveOut " << leaveOut;
    // Takes the handler out before the next pass powers the machine on again; it is called on both
    // passes, including the one where no handler was installed.
    input::restoreMouseHandler();
  }
  leaveOutMouseHandler = true;
}

TEST_F(StartGraphics, FailureIsReportedOnTheTextScreenAndEndsWithCodeOne) {
  graph::setHardwarePresent(false);
  // Read before the start attempt, because the report is expected to show the largest free block
  // as it stood then, on text row 1.
  const uint32_t largest = dos::maxAvail();
  testing::internal::CaptureStdout();
  // Neither starting value is one the checks accept, so a startGraphics that returns normally
  // instead of ending the program fails both.
  int code = -1;
  dos::EndHow how = dos::EndHow::Complete;
  try {
    startGraphics();
  } catch (const dos::ProgramEnd& end) {
    code = end.code;
    how = end.how;
  }
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(how, dos::EndHow::Error);
  EXPECT_EQ(bios::videoMode(), bios::kTextMode);
  EXPECT_EQ(textRow(0), "");
  EXPECT_EQ(textRow(1), std::to_string(largest));
  EXPECT_EQ(textRow(2), "Error # -2");
  EXPECT_EQ(textRow(3), "Error: Graphics hardware not detected");
  // The cursor word holds the row in its high byte and the column in its low byte, so 4 * 256 is
  // column 0 of row 4, just below the last message.
  EXPECT_EQ(bios::cursorPosition(), 4 * 256);
  EXPECT_NE(out.find("Error # -2"), std::string::npos);
}

// ---------------------------------------------------------------------------

class Notice : public ::testing::Test {
 protected:
  // Neighbouring pixels differ in this pattern: one step down adds 3 and one step right adds 5 or
  // 6, modulo 16. Pixel (250,120) gets (1250 + 360 + 35) % 16 = 13. A background restored one
  // pixel off therefore does not match.
  void SetUp() override {
    freshMachine();
    graph::initGraph(graph::kEga, graph::kEgaHi, "");
    // A busy background, so that every restored pixel counts.
    for (int y = 120; y < 230; ++y)
      for (int x = 250; x < 380; ++x) graph::putPixel(x, y, (x * 5 + y * 3 + x / 7) % 16);
  }
  // The trace sink is global and the trace test's lambda refers to a local vector, so it must not
  // stay installed for later tests.
  void TearDown() override { trace::setSink(nullptr); }

  // Reads the same 130 x 110 pixels that SetUp painted, row by row, giving 14300 values that
  // compare as a whole.
  static std::vector<int> region() {
    std::vector<int> px;
    for (int y = 120; y < 230; ++y)
      for (int x = 250; x < 380; ++x) px.push_back(graph::getPixel(x, y));
    return px;
  }
};

TEST_F(Notice, OkBoxSitsTenPixelsUpAndLeftOfTheCentre) {
  const int before = graph::getPixel(292, 152);
  showNotice("Ok", 0);
  // Box (293,152)-(325,176): fill 7, frame 8 two pixels in, text yellow.
  EXPECT_EQ(graph::getPixel(293, 152), 7);
  EXPECT_EQ(graph::getPixel(325, 176), 7);
  EXPECT_EQ(graph::getPixel(292, 152), before);
  // The background at this point and the next is 12 and 10, so finding no 7 there does show that
  // the box ends at column 325 and row 176.
  EXPECT_NE(graph::getPixel(326, 176), 7);
  EXPECT_NE(graph::getPixel(325, 177), 7);
  EXPECT_EQ(graph::getPixel(295, 154), 8);
  EXPECT_EQ(graph::getPixel(323, 174), 8);
  EXPECT_EQ(graph::getPixel(296, 155), 7);
  int yellow = 0, yellowOutside = 0;
  for (int y = 152; y <= 176; ++y)
    for (int x = 293; x <= 325; ++x) {
      // Two characters of 8 x 8 pixels starting at (301,160). With 8 pixels of margin on the left
      // and top this gives the box corner (293,152).
      const bool inText = x >= 301 && x < 317 && y >= 160 && y < 168;
      if (graph::getPixel(x, y) == 14) ++(inText ? yellow : yellowOutside);
    }
  EXPECT_GT(yellow, 10);
  EXPECT_EQ(yellowOutside, 0);
  hideNotice();
}

TEST_F(Notice, AlertStyleIsLightRedWithABlackFrame) {
  showNotice("Ok", 1);
  EXPECT_EQ(graph::getPixel(293, 152), 12);
  EXPECT_EQ(graph::getPixel(295, 154), 0);
  hideNotice();
}

TEST_F(Notice, LeavesTheCallersSettingsAlone) {
  graph::setColour(5);
  graph::setFillStyle(graph::XHatchFill, 3);
  graph::setTextStyle(graph::TriplexFont, graph::VertDir, 4);
  graph::setTextJustify(graph::RightText, graph::BottomText);
  // Compared once while the notice is up and once after it is gone, so showNotice has to put the
  // settings back itself and cannot leave that to hideNotice.
  const Settings before = current();
  showNotice(cp(" Укрупнение x10 "), 0);
  expectSame(current(), before);
  hideNotice();
  expectSame(current(), before);
  EXPECT_EQ(graphicsSettingsDepth(), 0);
}

TEST_F(Notice, HideRestoresExactlyWhatWasCoveredAndFreesTheBlock) {
  const std::vector<int> before = region();
  const uint32_t heap = dos::memAvail();
  showNotice(cp("Конфигурация записана"), 0);
  EXPECT_NE(region(), before);
  EXPECT_LT(dos::memAvail(), heap);
  // Changing both settings and pixels under a visible notice proves that hiding copies back the
  // saved block, whatever the box looks like by then.
  graph::setFillStyle(graph::SolidFill, 9);
  graph::bar(260, 155, 370, 170);  // drawn over the notice meanwhile
  hideNotice();
  EXPECT_EQ(region(), before);
  EXPECT_EQ(dos::memAvail(), heap);
}

TEST_F(Notice, ThePointerIsTakenOffAndPutBack) {
  mouse::attach(true);
  bool present = false;
  uint8_t buttons = 0;
  input::buildPointerSprites();
  input::resetMouse(present, buttons);
  ASSERT_TRUE(present);
  input::setMousePosition(300, 160);  // inside the box
  // Taken before the pointer is shown, so the last check can tell whether the pointer's own saved
  // background survived the notice. Both showing and hiding change pixels beneath the arrow, so
  // each must lift it first and draw it again afterwards; otherwise the arrow would later put back
  // stale pixels.
  const std::vector<int> bare = region();
  input::showMousePointer();
  ASSERT_TRUE(input::pointerDrawn);
  const std::vector<int> withPointer = region();
  showNotice("Ok", 0);
  EXPECT_TRUE(input::pointerDrawn);
  hideNotice();
  EXPECT_TRUE(input::pointerDrawn);
  EXPECT_EQ(region(), withPointer);
  input::hideMousePointer();
  EXPECT_EQ(region(), bare);  // the notice never saved the arrow as background
}

TEST_F(Notice, ShowAndHideAreTraced) {
  std::vector<std::string> lines;
  trace::setSink([&](const std::string& line) { lines.push_back(line); });
  showNotice("Ok", 0);
  hideNotice();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\"notice\""), std::string::npos);
  EXPECT_NE(lines[0].find("\"show\""), std::string::npos);
  EXPECT_NE(lines[0].find("\"Ok\""), std::string::npos);
  EXPECT_NE(lines[1].find("\"hide\""), std::string::npos);
}

// ---------------------------------------------------------------------------

TEST(WriteColouredLine, TeletypesWithoutALineEnd) {
  freshMachine();
  bios::setCursorPosition(3, 10);
  writeColouredLine("AB", 14);
  // Two characters from column 10 leave the cursor at column 12 of the same row: 3 * 256 + 12 =
  // 780. A line end would have moved it to another row.
  EXPECT_EQ(bios::cursorPosition(), 3 * 256 + 12);
  EXPECT_EQ(textRow(3), std::string(10, ' ') + "AB");

  graph::initGraph(graph::kEga, graph::kEgaHi, "");
  bios::setCursorPosition(0, 0);
  writeColouredLine("W", 13);
  EXPECT_EQ(bios::cursorPosition(), 1);
  // In graphics mode the character becomes pixels, so the test counts colour 13 in the top left
  // cell of 8 x 14. It asks only for more than 5, which leaves the glyph's exact shape open.
  int ink = 0;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 8; ++x) ink += graph::getPixel(x, y) == 13;
  EXPECT_GT(ink, 5);
}

}  // namespace velt::screen
