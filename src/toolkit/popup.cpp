/*
 * Builds, measures and paints a framed window held as a list of records. Record 1 is the header
 * and the lines follow, so line n lives in record n + 1; buttons are kept in a list of their own,
 * as pointers to objects owned by the caller. A window is initialised, given lines and buttons,
 * drawn and closed, in that order. Drawing derives the size from the contents and stores a centred
 * position in the header, from which closing learns where to put the saved screen back.
 */
#include "toolkit/popup.h"

#include <algorithm>

#include "input/macro.h"
#include "input/pointer.h"
#include "platform/graph.h"
#include "platform/trace.h"
#include "toolkit/records.h"

namespace velt::toolkit {

namespace graph = platform::graph;

namespace {

constexpr size_t kMaxEdgeText = 80;  // titles and footers

void fillWith(const ColourSet& c) { graph::setFillStyle(c.pattern, c.fill); }

// Lays the buttons out along the window (evenly when spreadButtons) and shows
// them; their x and y become the faces' screen positions.
void placeButtons(PopupWindow& w, const PopupHeader& h, int buttonWidthSum) {
  const uint16_t n = w.buttons.count();
  if (n == 0) return;
  // Shares the free width out as equal gaps before, between and after the buttons: a window 300
  // wide with two buttons of 60 gives (300 - 120 - 20) / 3 = 53.
  const int spacing = (w.width - buttonWidthSum - 20) / (n + 1);
  Button* previous = nullptr;
  containers::ListCursor cursor;
  w.buttons.startAt(1, cursor);
  void* item = nullptr;
  while (w.buttons.next(cursor, item)) {
    auto* b = static_cast<Button*>(item);
    if (!w.spreadButtons)
      b->x = static_cast<int16_t>(h.x + b->x + 10 - b->depth);
    else if (previous == nullptr)
      b->x = static_cast<int16_t>(h.x + spacing + 10 - b->depth);
    else
      b->x = static_cast<int16_t>(previous->x + previous->width + spacing);
    b->y = static_cast<int16_t>(h.y + b->y + 11 - b->depth);
    showButton(*b);
    // Its x is a screen position by now, so the next button can be measured from its right edge.
    previous = b;
  }
}

}  // namespace

// Empties both lists and resets the options, so callers change fields such as centred or hasShadow
// after this call and before drawing.
void initPopup(PopupWindow& window, int16_t x, int16_t y, FrameStyle frameStyle, ColourSet colours, const Str& title,
               ColourSet titleColours, const Str& footer, ColourSet footerColours) {
  if (input::playbackMode) input::ensurePointerSprites();
  window.items.done();
  PopupHeader h{};
  h.x = x;
  h.y = y;
  h.frameStyle = frameStyle;
  h.colours = colours;
  h.title.assign(std::string_view(title).substr(0, kMaxEdgeText));
  h.titleColours = titleColours;
  h.footer.assign(std::string_view(footer).substr(0, kMaxEdgeText));
  h.footerColours = footerColours;
  // Must be the first record added, since popupHeader reads record 1 and the line loops start at
  // 2.
  addTypedRecord(window.items, h);
  window.buttons.done();
  window.centred = true;
  window.spreadButtons = true;
  window.saveBackground = true;
  window.backgroundSaved = false;
  window.hasShadow = true;
  window.shadowWidth = 7;
  initSaveArea(window.background);
  window.width = 0;
  window.height = 0;
}

void addPopupLine(PopupWindow& window, int16_t x, int16_t y, const Str& label, ColourSet labelColours, uint8_t gap,
                  const Str& input, ColourSet inputColours, bool readOnly, const CharSet& allowedChars, uint8_t width,
                  uint8_t maxLength) {
  PopupLine l{};
  l.x = x;
  l.y = y;
  l.label.assign(label);
  l.labelColours = labelColours;
  l.gap = gap;
  // A maxLength of 0 leaves the input empty, which is how a line becomes a plain label.
  l.input.assign(std::string_view(input).substr(0, maxLength));
  l.inputColours = inputColours;
  l.readOnly = readOnly;
  l.allowedChars = allowedChars;
  // The box is never wider than the text may grow: a width of 20 with a maxLength of 5 gives 5
  // cells.
  l.visibleWidth = std::min(width, maxLength);
  l.maxLength = maxLength;
  addTypedRecord(window.items, l);
}

// Stores the address only; the button remains the caller's and has to outlive its use by the
// window.
void addPopupButton(PopupWindow& window, Button& button) { window.buttons.append(&button); }

namespace {

// Where drawPopup put the window and its texts, computed as it draws them.
void traceGeometry(const PopupWindow& w, const PopupHeader& h) {
  std::vector<platform::trace::PlacedText> texts;
  const int x = h.x, y = h.y, cx = x + w.width / 2;
  auto add = [&](const Str& text, int left, int top) {
    texts.push_back({text, left, top, left + graph::textWidth(text), top + graph::textHeight(text)});
  };
  if (h.title.len > 0) add(h.title.str(), cx - graph::textWidth(h.title.view()) / 2, y + 1);
  if (h.footer.len > 0) add(h.footer.str(), cx - graph::textWidth(h.footer.view()) / 2, y + w.height + 1 - 8);
  for (uint16_t i = 2; i <= w.items.count(); ++i) {
    const PopupLine l = readRecord<PopupLine>(w.items, i);
    const int lx = x + l.x + 10, ly = y + l.y + 11;
    if (l.label.len > 0) add(l.label.str(), lx, ly + 1);
    // A field's box, whatever it holds.
    if (l.visibleWidth > 0) {
      const int fx = lx + graph::textWidth(l.label.view()) + l.gap;
      texts.push_back({l.input.str().substr(0, l.visibleWidth), fx, ly, fx + 8 * l.visibleWidth, ly + 8});
    }
  }
  containers::ListCursor cursor;
  w.buttons.startAt(1, cursor);
  void* item = nullptr;
  while (w.buttons.next(cursor, item)) {
    const auto* b = static_cast<const Button*>(item);
    texts.push_back({b->caption, b->x, b->y, b->x + b->width, b->y + b->height});
  }
  platform::trace::box("popup", x, y, x + w.width, y + w.height, texts);
}

}  // namespace

void drawPopup(PopupWindow& window) {
  PopupWindow& w = window;
  beginDraw();
  PopupHeader h = popupHeader(w);
  const uint16_t records = w.items.count();

  // The size follows from the texts and the buttons.
  int width = 1, height = 1;
  for (uint16_t i = 2; i <= records; ++i) {
    const PopupLine l = readRecord<PopupLine>(w.items, i);
    // A field takes 8 pixels per visible character. A line at x 10 with a label of 48, a gap of 10
    // and 20 characters needs 10 + 48 + 160 + 10 = 228 pixels.
    width = std::max(width, l.x + graph::textWidth(l.label.view()) + 8 * l.visibleWidth + l.gap);
    height = std::max(height, l.y + graph::textHeight(l.label.view()));
  }
  width = std::max(width, graph::textWidth(h.title.view()));
  width = std::max(width, graph::textWidth(h.footer.view()));
  int buttonWidthSum = 0;
  {
    containers::ListCursor cursor;
    w.buttons.startAt(1, cursor);
    void* item = nullptr;
    while (w.buttons.next(cursor, item)) {
      const auto* b = static_cast<const Button*>(item);
      // Buttons count with the offsets they were given, even if placeButtons spreads them
      // differently later.
      width = std::max(width, b->x + b->width);
      height = std::max(height, b->y + b->height);
      buttonWidthSum += b->width;
    }
  }
  // Adds the margins around the contents, which are drawn 10 to the right of and 11 below the
  // window's corner.
  w.width = static_cast<int16_t>(width + 20);
  w.height = static_cast<int16_t>(height + 22);
  const int outerWidth = w.hasShadow ? w.width + w.shadowWidth : w.width;
  const int outerHeight = w.hasShadow ? w.height + w.shadowWidth : w.height;

  if (w.centred) {  // the shadow is not counted
    h.x = static_cast<int16_t>((graph::getMaxX() - w.width) / 2);
    h.y = static_cast<int16_t>((graph::getMaxY() - w.height) / 2 - 10);
    // h is a copy; without this write closePopup would restore the background at the old position.
    writeRecord(w.items, 1, h);
  }
  const int x = h.x, y = h.y;

  // Only the first drawing saves the screen; a later one would capture the window itself. The area
  // includes the shadow.
  if (w.saveBackground && !w.backgroundSaved)
    w.backgroundSaved =
        saveRect(h.x, h.y, static_cast<int16_t>(x + outerWidth), static_cast<int16_t>(y + outerHeight), w.background);

  if (w.hasShadow) {  // a solid band shifted down and right
    graph::setColour(h.colours.extra);
    for (int i = 1; i <= w.shadowWidth; ++i) {
      graph::line(x + i, y + w.height + i, x + w.width + i, y + w.height + i);
      graph::line(x + w.width + i, y + i, x + w.width + i, y + w.height + i);
    }
  }

  graph::setColour(h.colours.ink);
  fillWith(h.colours);
  graph::bar(x, y, x + w.width, y + w.height);
  // Single draws the line at inset 4, Double those at 3 and 5, and Triple all three, which lie
  // side by side.
  if (h.frameStyle == FrameStyle::Single || h.frameStyle == FrameStyle::Triple)
    graph::rectangle(x + 4, y + 4, x + w.width - 4, y + w.height - 4);
  if (h.frameStyle == FrameStyle::Double || h.frameStyle == FrameStyle::Triple) {
    graph::rectangle(x + 3, y + 3, x + w.width - 3, y + w.height - 3);
    graph::rectangle(x + 5, y + 5, x + w.width - 5, y + w.height - 5);
  }

  const int cx = x + w.width / 2;
  if (h.title.len > 0) {
    const int tw = graph::textWidth(h.title.view());
    fillWith(h.titleColours);
    graph::bar(cx - tw / 2, y, cx + tw / 2, y + 8);
  }
  if (h.footer.len > 0) {
    const int fw = graph::textWidth(h.footer.view());
    fillWith(h.footerColours);
    // This band grows upwards from the bottom edge, matching the bottom-justified footer text.
    graph::bar(cx - fw / 2, y + w.height, cx + fw / 2, y + w.height - 8);
  }
  if (h.title.len > 0) {
    graph::setColour(h.titleColours.ink);
    graph::setTextJustify(graph::CenterText, graph::TopText);
    graph::outTextXY(cx, y + 1, h.title.view());
  }
  if (h.footer.len > 0) {
    graph::setColour(h.footerColours.ink);
    graph::setTextJustify(graph::CenterText, graph::BottomText);
    graph::outTextXY(cx, y + w.height + 1, h.footer.view());
  }
  // Labels and fields are placed by their left upper corner, so the centring used for title and
  // footer must be undone.
  graph::setTextJustify(graph::LeftText, graph::TopText);

  for (uint16_t i = 2; i <= records; ++i) {
    const PopupLine l = readRecord<PopupLine>(w.items, i);
    const int lx = x + l.x + 10, ly = y + l.y + 11;
    const int labelWidth = graph::textWidth(l.label.view());
    if (l.label.len > 0) {
      fillWith(l.labelColours);
      graph::bar(lx, ly, lx + labelWidth, ly + 8);
      graph::setColour(l.labelColours.ink);
      graph::outTextXY(lx, ly + 1, l.label.view());
    }
    // An empty field is left to the dialog, which draws every field itself.
    if (l.input.len > 0) {
      // The field starts after the label's measured width and the gap; the sum has to agree with
      // the width calculation above and with traceGeometry.
      const int fx = lx + labelWidth + l.gap;
      fillWith(l.inputColours);
      graph::bar(fx, ly, fx + 8 * l.visibleWidth, ly + 8);
      graph::setColour(l.inputColours.ink);
      // Only the part that fits the box is painted, although the record may hold more.
      graph::outTextXY(fx, ly + 1, l.input.view().substr(0, l.visibleWidth));
    }
  }

  placeButtons(w, h, buttonWidthSum);
  // Comes after placeButtons because it reads the buttons' x and y as screen positions.
  if (platform::trace::geometry()) traceGeometry(w, h);
  endDraw();
}

void closePopup(PopupWindow& window) {
  input::hidePointerAt(input::pointerX, input::pointerY);
  if (window.saveBackground && window.backgroundSaved) {
    // The header is needed for the position, so the records are released only after the screen has
    // been restored.
    const PopupHeader h = popupHeader(window);
    restoreRect(h.x, h.y, window.background);
    window.backgroundSaved = false;
  }
  freeSaveArea(window.background);
  window.items.done();
  window.buttons.done();
}

Str getPopupLineInput(const PopupWindow& window, uint16_t index) {
  // 0xFFFF is refused first because adding 1 would wrap it round to record 0. The size test then
  // turns away an index that leads to no line, and the result is an empty text.
  if (index == 0xFFFF || window.items.recordSize(static_cast<uint16_t>(index + 1)) != sizeof(PopupLine)) return {};
  return popupLine(window, index).input.str();
}

PopupHeader popupHeader(const PopupWindow& window) { return readRecord<PopupHeader>(window.items, 1); }

PopupLine popupLine(const PopupWindow& window, uint16_t index) {
  return readRecord<PopupLine>(window.items, static_cast<uint16_t>(index + 1));
}

// Takes the list's own index, without the shift by one that lines need, because no header precedes
// the buttons.
Button* popupButton(const PopupWindow& window, uint16_t index) {
  return static_cast<Button*>(window.buttons.itemAt(index));
}

}  // namespace velt::toolkit
