/*
 * Lets drawing code switch to a known graphics state and return to the caller's. One stack holds
 * the graphics settings and a second one, kept here, holds the viewports; beginDraw pushes on both
 * and endDraw pops both, so the calls must pair up, last in, first out.
 */
#include "toolkit/draw_bracket.h"

#include "containers/lists.h"
#include "input/pointer.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "screen/graphics_settings.h"
#include "toolkit/records.h"

namespace velt::toolkit {

namespace graph = platform::graph;

namespace {

struct ViewportRecord {
  int16_t x1, y1, x2, y2;
  uint8_t clip;
};

// Created at the first beginDraw; lives for the rest of the run.
containers::RecordList* viewportStack = nullptr;

}  // namespace

void beginDraw() {
  // Pushed before the changes below, so that the pop in endDraw undoes them.
  screen::pushGraphicsSettings();
  graph::setWriteMode(graph::CopyPut);
  graph::setLineStyle(graph::SolidLn, 0, graph::NormWidth);
  graph::setTextStyle(graph::DefaultFont, graph::HorizDir, 1);
  graph::setTextJustify(graph::LeftText, graph::TopText);
  if (!viewportStack) viewportStack = new containers::RecordList;
  graph::ViewPort vp = graph::getViewSettings();
  addTypedRecord(*viewportStack,
                 ViewportRecord{static_cast<int16_t>(vp.x1), static_cast<int16_t>(vp.y1), static_cast<int16_t>(vp.x2),
                                static_cast<int16_t>(vp.y2), static_cast<uint8_t>(vp.clip ? 1 : 0)});
  graph::setViewPort(0, 0, graph::getMaxX(), graph::getMaxY(), true);
  input::setMousePage(0);
}

void endDraw() {
  // Records count from 1, so n is also the index of the newest viewport.
  uint16_t n = viewportStack ? viewportStack->count() : 0;
  if (n == 0) {
    platform::dos::writeConsole("\a");
    platform::dos::halt(1, platform::dos::EndHow::Error);
  }
  auto vp = readRecord<ViewportRecord>(*viewportStack, n);
  viewportStack->deleteRecord(n);
  graph::setViewPort(vp.x1, vp.y1, vp.x2, vp.y2, vp.clip != 0);
  screen::popGraphicsSettings();
}

int drawBracketDepth() { return viewportStack ? viewportStack->count() : 0; }

void resetDrawBracket() {
  if (viewportStack) viewportStack->init();
}

void drawTextPatch(int16_t x, int16_t y, std::string_view text, uint8_t pattern, uint16_t colours) {
  screen::pushGraphicsSettings();
  // The two bytes are split here: 0x0107 fills with colour 1 and writes in colour 7. The settings
  // pushed above are popped at the end, so the caller's fill and ink survive.
  graph::setFillStyle(pattern, colours >> 8);
  graph::bar(x, y, x + graph::textWidth(text), y + graph::textHeight(text) - 1);
  graph::setColour(colours & 0xFF);
  graph::outTextXY(x, y, text);
  screen::popGraphicsSettings();
}

}  // namespace velt::toolkit
