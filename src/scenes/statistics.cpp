/*
 * Shows a ten-second statistics panel over the top of the screen. statisticsScene saves the area,
 * paints the frame, and reads the clock and the free memory; statisticsTexts turns these and the
 * fixed figures into a list of coloured, placed texts, which the scene draws in order. The memory
 * gauge goes in last, from the same free-byte reading as the text, and the saved area is put back
 * after the wait.
 */
#include "scenes/statistics.h"

#include <cstdio>

#include "diagram/diagram_view.h"
#include "pacing/pacing.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "scenes/scene_trace.h"
#include "screen/graphics_settings.h"
#include "texts/texts.h"
#include "toolkit/save_area.h"

namespace velt::scenes {

using texts::tr;

namespace graph = platform::graph;
namespace dos = platform::dos;

namespace {

// The panel's figures: fixed values of the sample program, nothing measured.
constexpr int kBlocks = 123;
constexpr int kActiveBlocks = 98;
constexpr int kMFileBytes = 855;
constexpr int kPFileBytes = 2415;
constexpr int kPFileLines = 18;
constexpr int kPFileActiveLines = 18;
// Agrees with the two figures above, 18 active lines of 18, but is not computed from them; change
// the three together.
constexpr int kActiveLinesPercent = 100;
constexpr int kMemoryKb = 640;

// Limits the painted panel as well as the saved area, so whatever is drawn below it would remain
// after the scene. The gauge reaches down to row 146 and the frame line is at 148.
constexpr int kPanelBottom = 150;

// A real number written with a field width and a number of decimals, as the
// run-time library's Str(x:width:decimals) does.
Str realText(double value, int width, int decimals) {
  // The width is a minimum: shorter numbers are padded with spaces on the left, longer ones are
  // not cut by it. The buffer takes 31 characters, and snprintf cuts off the rest.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
  return buffer;
}

Str number(long long value) { return std::to_string(value); }

}  // namespace

// Paints over what is there, so it has to follow the panel's background. The second bar leaves two
// rows of the first visible above and below the track.
void drawMemoryGauge(uint32_t freeBytes) {
  graph::setFillStyle(graph::SolidFill, 3);
  graph::bar(0, 140, 639, 146);
  graph::setFillStyle(graph::SolidFill, 1);
  graph::bar(0, 142, 639, 144);
  // One pixel for each of the 640 kilobytes: the free part is the yellow right
  // end (clipped at the left edge when 640 or more are free).
  const int k = static_cast<int>(freeBytes / 1024);
  // With 409600 bytes free, k is 400 and the yellow part runs from x = 239 to 639. Below 1024
  // bytes k is 0, and only column 639 is yellow.
  const int x = 639 - k;
  graph::setFillStyle(graph::SolidFill, 14);
  graph::bar(x, 142, x + k, 144);
}

Str formatTimeOfDay(int hour, int minute, int second) {
  char buffer[16];
  // Each part is padded to two digits, so 9, 5, 7 gives "09:05:07".
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hour, minute, second);
  return buffer;
}

std::vector<StatisticsText> statisticsTexts(const Str& programName, const Str& timeOfDay, uint32_t freeBytes) {
  // The blocks as a percentage of 100 times 100: 123 becomes 1.23, shown with one decimal as
  // "1.2%".
  const Str gridFill = realText(double(kBlocks) / 100 / 100 * 100, 3, 1);
  const Str activePercent = realText(double(kActiveBlocks) / 100, 3, 2);
  const Str bytes = tr(" байт");
  return {
      {12, 400, 10, tr("Заполнение  ") + gridFill + "%"},
      {10, 10, 8, tr("Текущий файл ") + programName},
      {13, 10, 20, tr("Файл ") + programName + ".M"},
      {7, 10, 30, tr("Размер")},
      {7, 250, 30, number(kMFileBytes) + bytes},
      {7, 10, 40, tr("Блоков всего :")},
      {7, 250, 40, number(kBlocks)},
      {7, 10, 50, tr("Блоков активных :")},
      {7, 250, 50, number(kActiveBlocks)},
      {7, 10, 60, tr("Активно в процентах :")},
      {7, 250, 60, activePercent + "%"},
      {13, 300, 80, tr("Файл ") + programName + ".P"},
      {7, 300, 90, tr("Размер")},
      {7, 530, 90, number(kPFileBytes) + bytes},
      {7, 300, 100, tr("Строк всего :")},
      {7, 530, 100, number(kPFileLines)},
      {7, 300, 110, tr("Строк активных :")},
      {7, 530, 110, number(kPFileActiveLines)},
      {7, 300, 120, tr("Активно в процентах :")},
      {7, 530, 120, number(kActiveLinesPercent) + "%"},
      {10, 10, 90, tr("Машинное время ") + timeOfDay},
      {3, 10, 110, number(kMemoryKb) + tr(" Кб памяти доступно")},
      {14, 10, 120, number(freeBytes) + tr(" байт свободно")},
  };
}

void statisticsScene() {
  SceneTrace guard("statisticsScene");
  screen::pushGraphicsSettings();
  const int right = diagram::diagramView.screenRight;
  toolkit::SaveArea area;
  initSaveArea(area);
  graph::setTextStyle(graph::DefaultFont, graph::HorizDir, 1);
  graph::setTextJustify(graph::LeftText, graph::TopText);
  saveRect(0, 0, static_cast<int16_t>(right), kPanelBottom, area);

  graph::setFillStyle(graph::SolidFill, 1);
  graph::bar(0, 0, right, kPanelBottom);
  graph::setColour(9);
  graph::rectangle(2, 2, right - 2, kPanelBottom - 2);

  // Stored in the shared view, not in a local copy, so the name is still set after the scene.
  diagram::diagramView.programName = "ROOT";
  const dos::TimeOfDay now = dos::timeOfDay();
  const uint32_t freeBytes = dos::memAvail();
  for (const StatisticsText& t : statisticsTexts(diagram::diagramView.programName,
                                                 formatTimeOfDay(now.hour, now.minute, now.second), freeBytes)) {
    graph::setColour(t.colour);
    graph::outTextXY(t.x, t.y, t.text);
  }
  drawMemoryGauge(freeBytes);

  uint32_t timer = 0;
  pacing::waitSeconds(10, timer);
  restoreRect(0, 0, area);
  screen::popGraphicsSettings();
}

}  // namespace velt::scenes
