// The graphics settings stack, graphics start-up, the notice box and coloured
// console-like output.
#include "screen/graphics_settings.h"

#include <cstdint>
#include <string>

#include "containers/lists.h"
#include "input/pointer.h"
#include "pacing/pacing.h"
#include "platform/bios.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/trace.h"
#include "texts/texts.h"

namespace velt::screen {

using texts::tr;

namespace dos = platform::dos;
namespace graph = platform::graph;
namespace bios = platform::bios;
namespace trace = platform::trace;

bool leaveOutMouseHandler = false;

// ---------------------------------------------------------------------------
// The settings stack.  The top record is always a free slot: a push fills it and
// puts a fresh record above it, a pop frees the top and restores the one below.

namespace {

struct SettingsRecord {
  uint8_t colour;
  uint16_t fillPattern, fillColour;
  uint16_t lineStyle, linePattern, lineThickness;
  uint16_t font, direction, charSize, horiz, vert;
  SettingsRecord* link;
};

SettingsRecord* stackTop = nullptr;

SettingsRecord* newSettingsRecord(SettingsRecord* link) {
  auto* record = static_cast<SettingsRecord*>(dos::getMem(sizeof(SettingsRecord)));
  *record = SettingsRecord{};
  record->link = link;
  return record;
}

}  // namespace

void initGraphicsSettingsStack() {
  // A fresh machine has a fresh heap: the records of an earlier run are gone,
  // so the old stack is dropped, not freed.
  stackTop = newSettingsRecord(nullptr);
}

void pushGraphicsSettings() {
  if (stackTop == nullptr) initGraphicsSettingsStack();
  SettingsRecord& r = *stackTop;
  r.colour = static_cast<uint8_t>(graph::getColour());
  const graph::FillSettings fill = graph::getFillSettings();
  r.fillPattern = static_cast<uint16_t>(fill.pattern);
  r.fillColour = static_cast<uint16_t>(fill.colour);
  const graph::LineSettings line = graph::getLineSettings();
  r.lineStyle = static_cast<uint16_t>(line.style);
  r.linePattern = line.pattern;
  r.lineThickness = static_cast<uint16_t>(line.thickness);
  const graph::TextSettings text = graph::getTextSettings();
  r.font = static_cast<uint16_t>(text.font);
  r.direction = static_cast<uint16_t>(text.direction);
  r.charSize = static_cast<uint16_t>(text.charSize);
  r.horiz = static_cast<uint16_t>(text.horiz);
  r.vert = static_cast<uint16_t>(text.vert);
  stackTop = newSettingsRecord(stackTop);
}

void popGraphicsSettings() {
  if (stackTop == nullptr || stackTop->link == nullptr) {
    dos::writeConsole("\x07" + tr("ошибка стека : стек пуст "));
    return;
  }
  SettingsRecord* below = stackTop->link;
  dos::freeMem(stackTop, sizeof(SettingsRecord));
  stackTop = below;
  const SettingsRecord& r = *stackTop;
  graph::setColour(r.colour);
  graph::setFillStyle(r.fillPattern, r.fillColour);
  graph::setLineStyle(r.lineStyle, r.linePattern, r.lineThickness);
  graph::setTextStyle(r.font, r.direction, r.charSize);
  graph::setTextJustify(r.horiz, r.vert);
}

int graphicsSettingsDepth() {
  int depth = 0;
  for (const SettingsRecord* r = stackTop; r != nullptr && r->link != nullptr; r = r->link) ++depth;
  return depth;
}

// ---------------------------------------------------------------------------
// Start-up.

void startGraphics() {
  graph::setGraphBufSize(512);
  graph::initGraph(graph::kEga, graph::kEgaHi, "");
  const int code = graph::graphResult();
  if (code != graph::grOk) {
    // The report goes to the text screen: the mode never changed.
    bios::clearTextScreen();
    dos::writeConsoleLine("");
    const uint16_t cursor = bios::cursorPosition();
    bios::setCursorPosition(static_cast<uint8_t>(cursor >> 8), static_cast<uint8_t>(cursor & 0xFF));
    bios::setTextAttribute(12);
    dos::writeConsoleLine(std::to_string(dos::maxAvail()));
    dos::writeConsoleLine("Error # " + std::to_string(code));
    writeColouredLine("Error: " + graph::graphErrorMsg(code), 12);
    // The teletype line shows only on the machine's text screen; a terminal that
    // started the program sees it on its standard output too.
    dos::writeStandardOutput("Error: " + graph::graphErrorMsg(code));
    dos::writeConsoleLine("");
    dos::halt(1, dos::EndHow::Error);
  }
  input::buildPointerSprites();
  bool present = false;
  uint8_t buttons = 0;
  input::resetMouse(present, buttons);
  if (!leaveOutMouseHandler) input::installMouseHandler();
}

// ---------------------------------------------------------------------------
// The notice box: one at a time, centred 10 pixels up and left of the middle.

namespace {

struct NoticeState {
  void* image = nullptr;
  uint32_t size = 0;
  int16_t x = 0, y = 0;
  Str text;
};
NoticeState notice;

}  // namespace

void showNotice(std::string_view text, int style) {
  const bool pointerWasShown = input::hideMousePointer();
  pushGraphicsSettings();
  graph::setTextStyle(graph::DefaultFont, graph::HorizDir, 1);
  if (style == 1) {
    graph::setFillStyle(graph::SolidFill, 12);
    graph::setColour(0);
  } else if (style == 0) {
    graph::setFillStyle(graph::SolidFill, 7);
    graph::setColour(8);
  }
  const int w = graph::textWidth(text) + 16;
  const int h = graph::textHeight(text) + 16;
  const int x = (graph::getMaxX() - w) / 2 - 10;  // integer division rounds towards zero
  const int y = (graph::getMaxY() - h) / 2 - 10;

  notice.size = graph::imageSize(x, y, x + w, y + h);
  notice.image = notice.size > 0 ? dos::getMem(notice.size) : nullptr;
  if (notice.image != nullptr) graph::getImage(x, y, x + w, y + h, notice.image);
  notice.x = static_cast<int16_t>(x);
  notice.y = static_cast<int16_t>(y);
  notice.text = Str(text);

  graph::bar(x, y, x + w, y + h);
  graph::rectangle(x + 2, y + 2, x + w - 2, y + h - 2);
  graph::setColour(14);
  graph::setTextJustify(graph::LeftText, graph::TopText);
  graph::outTextXY(x + 8, y + 8, text);
  trace::Event("notice").str("op", "show").str("text", text).emit();
  if (trace::geometry())
    trace::box("notice", x, y, x + w, y + h,
               {{Str(text), x + 8, y + 8, x + 8 + graph::textWidth(text), y + 8 + graph::textHeight(text)}});

  popGraphicsSettings();
  if (pointerWasShown) input::showMousePointer();
}

void hideNotice() {
  const bool pointerWasShown = input::hideMousePointer();
  if (notice.image != nullptr) {
    graph::putImage(notice.x, notice.y, notice.image, graph::CopyPut);
    dos::freeMem(notice.image, notice.size);
    notice.image = nullptr;
    notice.size = 0;
    trace::Event("notice").str("op", "hide").str("text", notice.text).emit();
  }
  if (pointerWasShown) input::showMousePointer();
}

void showNoticeAndWait(std::string_view text) {
  showNotice(text, 1);
  pacing::waitKeyOrClick();
  hideNotice();
}

void writeColouredLine(std::string_view text, int colour) {
  for (char c : text) bios::teletype(static_cast<uint8_t>(c), static_cast<uint8_t>(colour), 0);
}

void resetScreen() {
  leaveOutMouseHandler = false;
  stackTop = nullptr;
  notice = NoticeState{};
}

}  // namespace velt::screen
