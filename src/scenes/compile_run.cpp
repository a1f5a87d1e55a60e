#include "scenes/compile_run.h"

#include <string>

#include "diagram/diagram_view.h"
#include "input/macro.h"
#include "pacing/pacing.h"
#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/trace.h"
#include "scenes/debug_step.h"
#include "scenes/main_screen.h"
#include "scenes/scene_trace.h"
#include "scenes/text_screen.h"
#include "screen/graphics_settings.h"
#include "texts/texts.h"
#include "toolkit/save_area.h"

namespace velt::scenes {

using texts::tr;

namespace bios = platform::bios;
namespace dos = platform::dos;
namespace graph = platform::graph;

namespace {
// One line of the report: 69 characters, so that the line end after it starts
// row 21 and "ROOT.PAS" with it.
constexpr char kBannerText[] = "Zarnitsa Pascal Compiler Version 2.4  Copyright (c) 1991 Zarnitsa Lab";
static_assert(sizeof kBannerText - 1 == 69);
}  // namespace

const char* const kCompilerBanner = kBannerText;

namespace {

constexpr char kLineEnd[] = "\n\r";  // LF, then CR
constexpr int kConsoleColour = 7;
constexpr size_t kLastLineWidth = 79;

// The report of the compiler runs through the BIOS teletype from text row 20
// (y 280 in the 8 x 14 cells of the graphics mode).
constexpr uint8_t kBannerRow = 20;
constexpr uint8_t kFileRow = 21;
constexpr uint8_t kCounterColumn = 8;  // just behind "ROOT.PAS"

void noticeFor(const Str& text, uint16_t seconds) {
  uint32_t timer = 0;
  screen::showNotice(text, 0);
  pacing::waitSeconds(seconds, timer);
  screen::hideNotice();
}

// A plain delay: neither Space nor the speed keys change it.
void plainPause(unsigned ms) { platform::clock::delayMs(ms); }

void console(const Str& text) { screen::writeColouredLine(text, kConsoleColour); }

// The report stays until `seconds` after the timer: 10 for the first build,
// 4 for the second.  Both polls run in every pass, as the environment does.
void waitForReport(Build build, uint32_t timer) {
  platform::trace::Event("wait").num("seconds", build == Build::Debugging ? 10 : 4).str("from", "report").emit();
  for (;;) {
    if (pacing::secondsElapsed(10, timer) && build == Build::Debugging) break;
    if (pacing::secondsElapsed(4, timer) && build == Build::Optimised) break;
    bios::idleUntilNextTick();
  }
}

}  // namespace

void compileScene(Build build) {
  SceneTrace guard("compileScene");
  toolkit::SaveArea report;
  initSaveArea(report);
  noticeFor(tr(" Компиляция. I этап "), 3);
  noticeFor(tr(" Линкование "), 3);
  screen::showNotice(tr(" Компиляция. II этап "), 0);  // up until the report is taken away

  uint32_t timer = 0;
  pacing::readTicks(timer);
  screen::pushGraphicsSettings();
  saveRect(0, 275, 639, 349, report);
  graph::setFillStyle(graph::SolidFill, 0);
  graph::bar(0, 275, 639, 349);
  screen::popGraphicsSettings();

  bios::setCursorPosition(kBannerRow, 0);
  console(Str(kCompilerBanner) + kLineEnd);
  console("ROOT.PAS");
  if (build == Build::Debugging) {
    for (int i = 1; i <= 5; ++i) {
      const int n = (i - 1) * 26 + dos::random(10);
      bios::setCursorPosition(kFileRow, kCounterColumn);
      console("(" + std::to_string(n) + ")");
      plainPause(200 + dos::random(500));
    }
  }
  bios::setCursorPosition(kFileRow, kCounterColumn);
  if (build == Build::Debugging) {
    console(Str("(142)") + kLineEnd + "142 lines, 8.8 seconds, 88928 bytes code, 20422 bytes data.");
  } else {
    plainPause(500);
    console(Str("(107)") + kLineEnd + "107 lines, 0.9 seconds, 6848 bytes code, 954 bytes data.");
  }
  waitForReport(build, timer);

  restoreRect(0, 275, report);
  screen::hideNotice();
  freeSaveArea(report);
  noticeFor(tr(" Исполняемый файл готов для запуска! "), 1);
}

void typeOnConsole(std::string_view text) {
  for (char c : text) {
    console(Str(1, c));
    plainPause(150 + dos::random(100));
  }
}

namespace {

// The sample program's texts: what it writes, and the string literals of its
// source that the debugger shows, are the same text.
Str headline() { return tr("Решение квадратных уравнений вида A*X^2+B*X+C=0"); }
Str prompt() { return tr("Введите A,B,C :"); }
Str writelnSource(const Str& text) { return "writeln('" + text + "');"; }

void debuggingRun() {
  console(headline() + kLineEnd);
  input::macroText = "d500 mb1 mb1";
  debugStep(writelnSource(headline()), true);
  console(prompt() + kLineEnd);
  input::macroText = "mb1 mb1";
  debugStep(writelnSource(prompt()), true);
  typeOnConsole("1 2 -3");
  input::macroText = "mb1 mb1";
  debugStep("readln(a,b,c);", false);
  input::macroText = "m,15 ms mb1 mb1 m,35 mb1 mb1 gb2 mb1  mr m,-10 mb1 mb1";
  debugStep("d:=b*b-4*a*c;", false);
  // The map that the next stop may show frames this part of the diagram.
  diagram::diagramView.originColumn = 6;
  diagram::diagramView.originRow = 14;
  input::macroText = "ms m,25 mb1 mb1 mr m,35 mb1 mb1";
  debugStep("x1:=(-b+sqrt(d))/2/a;", true);
}

// The user's input: typed, then Enter.
void typedLine(std::string_view text) {
  typeOnConsole(text);
  console(kLineEnd);
}

void plainRun() {
  console(headline() + kLineEnd);
  console(prompt() + kLineEnd);
  typedLine("2 0 -3");
  console(tr("Корни") + " 1.2247448714E+00 -1.2247448714E+00" + kLineEnd);
  console(tr("Продолжать (y/n) ?"));
  typedLine("y");
  console(kLineEnd);
  console(prompt() + kLineEnd);
  typedLine("-5 4 10");
  console(tr("Корни") + "  -1.0696938457E+00 1.8696938457E+00" + kLineEnd);
  console(tr("Продолжать (y/n) ?"));
  typedLine("n");
}

}  // namespace

void programRunScene(Build build) {
  SceneTrace guard("programRunScene");
  leaveGraphicsMode();
  bios::setVideoMode(bios::kTextMode);  // empty, the cursor at the top left

  Str runTime;
  if (build == Build::Debugging) {
    debuggingRun();
    runTime = "00:05:31";
  } else {
    plainRun();
    runTime = "00:02:12";
  }
  diagram::diagramView.originColumn = 4;
  diagram::diagramView.originRow = 6;

  bios::setCursorPosition(24, 0);
  // One line of 79 columns (the 80th would scroll the screen): the invitation
  // ends where the original's does, or one space after the time.
  const Str time = tr("Время работы ") + runTime;
  const Str invitation = tr("Нажмите любую клавишу для возврата ...");
  const size_t used = time.size() + invitation.size();
  screen::writeColouredLine(time + Str(used < kLastLineWidth ? kLastLineWidth - used : 1, ' ') + invitation, 15);
  uint32_t start = 0;
  pacing::waitSeconds(3, start);

  enterGraphicsMode();
  rebuildMainScreen();
}

}  // namespace velt::scenes
