/*
 * Lays out, draws and plays a scrolling list of rows. Items are stored as records and read back by
 * value, so a changed copy has to be written back. A caller creates the menu, adds items, draws it
 * (which fixes the geometry that running it relies on), runs it and closes it. The highlight is
 * kept as a screen row plus the item shown in the top row, so the chosen item is first + row - 1.
 * Macro tokens become key codes in the run loop, while clicks take a detour through the BIOS
 * keyboard buffer.
 */
#include "toolkit/menu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "input/keys.h"
#include "input/macro.h"
#include "input/pointer.h"
#include "pacing/pacing.h"
#include "platform/bios.h"
#include "platform/graph.h"
#include "platform/trace.h"
#include "toolkit/draw_bracket.h"
#include "toolkit/records.h"
#include "toolkit/strings.h"

namespace velt::toolkit {

namespace graph = platform::graph;
namespace bios = platform::bios;

MenuItem* activeMenuItem = nullptr;

namespace {

constexpr size_t kMaxEdgeText = 80;

// No key yet: the menu reads another.
constexpr uint8_t kNoKey = 1;

void fillWith(const ColourSet& c) { graph::setFillStyle(c.pattern, c.fill); }

// An extended key arrives as a zero followed by its code, so a zero calls for a second read. The
// result no longer tells which of the two kinds of key it was.
uint8_t readKeyCode() {
  uint8_t k = bios::readKey();
  if (k == 0) k = bios::readKey();
  return k;
}

// Called at the end of each turn of the run loop, so that a leftover key is not taken for the
// answer to a later click.
void discardWaitingKeys() {
  while (bios::keyPressed()) bios::readKey();
}

}  // namespace

// Resets the options as well as the contents, so callers set fields such as fixedWidth or
// initialItem after this call. A menu still on screen has to be closed first, because the note
// that its background was saved is dropped here.
void PickMenu::createMenu(int16_t x0, int16_t y0, const Str& title0, const Str& footer0) {
  if (input::playbackMode) input::ensurePointerSprites();
  rowGap = 2;
  highlightRowColours = HighlightColours;
  rowColours = WindowColours;
  boxColours = TitleColours;
  titleBandColours = LabelColours;
  footerBandColours = LabelColours;
  centred = true;
  fixedWidth = 0;
  hasShadow = true;
  shadowWidth = 7;
  initialItem = 1;
  visibleRows = 0;
  scrollMarks = true;
  forceFixedWidth = false;
  itemCount = 0;
  items.done();
  initSaveArea(background);
  contentWidth = contentHeight = charWidth = rowHeight = 0;
  rowSpacing = 1;
  saveBackground = true;
  backgroundSaved = false;
  x = x0;
  y = y0;
  title = title0.substr(0, kMaxEdgeText);
  footer = footer0.substr(0, kMaxEdgeText);
  font = 0;
  charSize = 1;
  padX = 24;
  padY = 20;
  hScroll = 1;
  // Row 0 matches no real row, so the first row drawn is not skipped as already on screen.
  lastDrawn = MenuRowDrawing{};
  first = row = 1;
}

void PickMenu::addMenuItem(const Str& text) {
  MenuItem it{};
  it.text.assign(text);
  it.action = nullptr;
  it.underlined = false;
  it.underlineColour = 0;
  // Taken before the record is added, so the first item gets number 1.
  it.number = static_cast<uint16_t>(items.count() + 1);
  addTypedRecord(items, it);
  itemCount = items.count();
}

void PickMenu::setItemAction(uint16_t index, MenuAction action) {
  // The record size doubles as a test for presence: an index without a MenuItem record is ignored.
  if (items.recordSize(index) != sizeof(MenuItem)) return;
  MenuItem it = readRecord<MenuItem>(items, index);
  it.action = action;
  writeRecord(items, index, it);
}

void PickMenu::setItemUnderline(uint16_t index, uint8_t colour) {
  if (items.recordSize(index) != sizeof(MenuItem)) return;
  MenuItem it = readRecord<MenuItem>(items, index);
  it.underlined = true;
  it.underlineColour = colour;
  writeRecord(items, index, it);
}

MenuItem PickMenu::item(uint16_t index) const { return readRecord<MenuItem>(items, index); }

void PickMenu::drawMenu() {
  beginDraw();
  graph::setTextStyle(font, graph::HorizDir, charSize);

  // The menu's font has been set above because all widths from here on are measured in it.
  int widest = std::max(graph::textWidth(title), graph::textWidth(footer));
  for (uint16_t i = 1; i <= items.count(); ++i) widest = std::max(widest, graph::textWidth(item(i).text.view()));
  contentWidth = static_cast<uint16_t>(widest);
  // The fixed width is normally an upper limit: with 200, content of 300 is cut to 200 and content
  // of 120 stays 120. Only forceFixedWidth widens the 120 to 200.
  if (fixedWidth != 0 && (contentWidth > fixedWidth || forceFixedWidth)) contentWidth = fixedWidth;

  // Zero asks for an automatic height: 25 items get 10 rows, 4 items get 4. The result is stored
  // in the field, and with fewer than 10 rows the scroll marks are switched off.
  if (visibleRows == 0) visibleRows = itemCount >= 10 ? 10 : itemCount;
  if (visibleRows < 10) scrollMarks = false;
  // Room for the marks beside a title or footer that fills the width.
  if (scrollMarks && contentWidth >= 30 &&
      (contentWidth - 30 < graph::textWidth(title) || contentWidth - 30 < graph::textWidth(footer)))
    contentWidth = static_cast<uint16_t>(contentWidth + 30);

  charWidth = static_cast<uint16_t>(graph::textWidth("W"));
  rowHeight = static_cast<uint16_t>(graph::textHeight("W") + rowGap);
  // The pitch includes rowSpacing: with text 8 high, a gap of 2 and a spacing of 1 it is 11, so 10
  // rows take 110 pixels.
  contentHeight = static_cast<uint16_t>(rowPitch() * visibleRows);
  hScroll = 1;

  const int W = boxWidth(), H = boxHeight();
  if (centred) {
    // On a screen with getMaxX 639, content 200 wide and padding 24 give 415 / 2 - 10 = 197. The
    // shadow is not counted.
    x = static_cast<int16_t>((graph::getMaxX() - contentWidth - padX) / 2 - 10);
    y = static_cast<int16_t>((graph::getMaxY() - contentHeight - padY) / 2 - 10);
  }
  // Saved once only: drawing an open menu again would otherwise store the menu's own picture as
  // the background. The rectangle takes in the shadow, which has to vanish too.
  if (saveBackground && !backgroundSaved) {
    const int right = hasShadow ? x + W + shadowWidth : x + W;
    const int bottom = hasShadow ? y + H + shadowWidth : y + H;
    backgroundSaved = saveRect(x, y, static_cast<int16_t>(right), static_cast<int16_t>(bottom), background);
  }

  if (hasShadow) {
    graph::setColour(boxColours.extra);
    for (int i = 1; i <= shadowWidth; ++i) {
      graph::line(x + i, y + H + i, x + W + i, y + H + i);
      graph::line(x + W + i, y + i, x + W + i, y + H + i);
    }
  }
  graph::setColour(boxColours.ink);
  fillWith(boxColours);
  graph::bar(x, y, x + W, y + H);
  graph::rectangle(x + 4, y + rowHeight / 2, x + W - 4, y + H - rowHeight / 2);

  if (scrollMarks) {
    // The patch wipes the frame line in the box colour before the mark goes over it. The triangle
    // starts at its lower tip, goes 5 right and up, 10 left, then 5 right and down to close; the
    // upper mark mirrors it.
    graph::bar(x + W - 21, y + contentHeight + padY / 2 - 2, x + W - 9, y + H);
    graph::moveTo(x + W - 15, y + H - 2);
    graph::lineRel(5, -5);
    graph::lineRel(-10, 0);
    graph::lineRel(5, 5);
    graph::bar(x + W - 21, y, x + W - 9, y + padY / 2);
    graph::moveTo(x + W - 15, y + 2);
    graph::lineRel(5, 5);
    graph::lineRel(-10, 0);
    graph::lineRel(5, -5);
  }

  // Title and footer share this centre, the middle of the row column.
  const int cx = x + padX / 2 + contentWidth / 2;
  const int th = graph::textHeight(title);
  if (!title.empty()) {
    const int tw = graph::textWidth(title);
    fillWith(titleBandColours);
    graph::bar(cx - tw / 2, y, cx + tw / 2, y + th);
  }
  if (!footer.empty()) {
    const int sw = graph::textWidth(footer);
    fillWith(footerBandColours);
    graph::bar(cx - sw / 2, y + H, cx + sw / 2, y + H - th);
  }
  if (!title.empty()) {
    graph::setColour(titleBandColours.ink);
    graph::setTextJustify(graph::CenterText, graph::TopText);
    graph::outTextXY(cx, y + 1, title);
  }
  if (!footer.empty()) {
    graph::setColour(footerBandColours.ink);
    graph::setTextJustify(graph::CenterText, graph::BottomText);
    graph::outTextXY(cx, y + H + 1, footer);
  }
  // Has to run before endDraw, while the menu's font is still set for measuring.
  if (platform::trace::geometry()) traceGeometry(cx);
  endDraw();
}

// Works the positions out again instead of recording them, so a change to the drawing offsets in
// drawMenu or drawMenuRow has to be repeated here.
void PickMenu::traceGeometry(int titleCentre) const {
  std::vector<platform::trace::PlacedText> texts;
  const int th = graph::textHeight("W");
  if (!title.empty()) {
    const int tw = graph::textWidth(title);
    texts.push_back({title, titleCentre - tw / 2, y + 1, titleCentre - tw / 2 + tw, y + 1 + th});
  }
  if (!footer.empty()) {
    const int fw = graph::textWidth(footer);
    texts.push_back(
        {footer, titleCentre - fw / 2, y + boxHeight() + 1 - th, titleCentre - fw / 2 + fw, y + boxHeight() + 1});
  }
  for (int r = 1; r <= visibleRows && first + r - 1 <= itemCount; ++r) {
    const Str text = rowText(item(static_cast<uint16_t>(first + r - 1)));
    const int left = x + padX / 2, top = y + padY / 2 + (r - 1) * rowPitch() + 2;
    texts.push_back({text, left, top, left + graph::textWidth(text), top + graph::textHeight(text)});
  }
  platform::trace::box("menu", x, y, x + boxWidth(), y + boxHeight(), texts);
}

Str PickMenu::rowText(const MenuItem& it) const {
  Str text = it.text.str();
  if (fixedWidth != 0) {
    // One character less than fits is shown: a fixed width of 160 with 8-pixel letters gives 19.
    // An hScroll of 3 starts at index 2, and a start beyond the end yields an empty row.
    const int shown = fixedWidth / graph::textWidth("A") - 1;
    const size_t from = static_cast<size_t>(hScroll - 1);
    text = from < text.size() ? text.substr(from, static_cast<size_t>(std::max(shown, 0))) : Str();
  }
  return text;
}

void PickMenu::drawMenuRow(uint16_t r, const ColourSet& colours) {
  input::hidePointerAt(input::pointerX, input::pointerY);
  const MenuItem it = item(static_cast<uint16_t>(first + r - 1));  // empty below the last item
  const Str text = rowText(it);
  const MenuRowDrawing drawing{r, colours, hScroll};
  // Skips a row that was the last one drawn with the same colours and scroll position. The item's
  // text and first are not compared, so a change to those alone does not cause a redraw; the
  // callers switch the colours or draw other rows in between.
  if (!(drawing == lastDrawn)) {
    lastDrawn = drawing;
    graph::setTextJustify(graph::LeftText, graph::TopText);
    const int left = x + padX / 2;
    const int top = y + padY / 2 + (r - 1) * rowPitch();
    fillWith(colours);
    // The bar spans the whole content width, so a shorter text leaves nothing of a longer one
    // behind.
    graph::bar(left, top + 1, left + contentWidth, top + 2 + graph::textHeight(text));
    if (it.underlined) {
      graph::setColour(it.underlineColour);
      graph::line(left, top + 10, left + graph::textWidth(text), top + 10);
    }
    graph::setColour(colours.ink);
    graph::outTextXY(left, top + 2, text);
  }
  input::showPointerAt(input::pointerX, input::pointerY);
}

void PickMenu::drawRows(int from, int to, const ColourSet& colours) {
  for (int r = from; r <= to; ++r) drawMenuRow(static_cast<uint16_t>(r), colours);
}

void PickMenu::drawRowsUpwards(int from, int downTo, const ColourSet& colours) {
  for (int r = from; r >= downTo; --r) drawMenuRow(static_cast<uint16_t>(r), colours);
}

void PickMenu::runMenu(uint8_t& key, uint16_t& number) {
  input::hideMousePointer();
  // The menu takes its input from the macro, so an empty one is reported before any row is drawn.
  if (input::macroText.empty()) input::macroError();
  input::macroText = upCase437(input::macroText);
  input::flushInput();
  beginDraw();
  graph::setTextStyle(font, graph::HorizDir, charSize);
  {
    std::vector<std::string> texts;
    for (uint16_t i = 1; i <= items.count(); ++i) texts.push_back(item(i).text.str());
    platform::trace::Event("menu").str("op", "open").str("title", title).strs("items", texts).emit();
  }

  first = 1;
  if (initialItem == 0) initialItem = 1;
  row = initialItem > itemCount ? 1 : initialItem;
  // An initial item below the visible part is placed in the bottom row: item 14 with 10 rows gives
  // row 10 and first 5, and 5 + 10 - 1 is 14 again. A number beyond the last item has already
  // fallen back to 1.
  if (row > visibleRows) {
    row = visibleRows;
    first = static_cast<uint16_t>(initialItem - visibleRows + 1);
  }
  input::showPointerAt(static_cast<int16_t>(x + (padX + contentWidth) / 2),
                       static_cast<int16_t>(y + padY / 2 + (row - 1) * rowPitch() + 4));
  hScroll = 1;
  drawRows(1, visibleRows, rowColours);

  uint8_t k;
  // Each turn highlights the current row, turns one token into a key code, takes the highlight off
  // where needed and then acts on the key. Because the next turn draws the highlight again,
  // actOnKey only has to move row and first.
  do {
    drawMenuRow(row, highlightRowColours);
    k = kNoKey;
    const input::MacroToken t = input::readMacroToken();
    using input::MacroKind;
    if (input::playPointerMove(t)) {
      // the pointer has glided
    } else if (t.kind == MacroKind::Click) {
      // The handler reports through the keyboard buffer, so its key is fetched with a read.
      handleMenuClick(t.a, input::pointerX, input::pointerY);
      k = readKeyCode();
    } else if (t.kind == MacroKind::Key) {
      k = t.key;
    } else if (t.kind == MacroKind::KeyUp) {
      k = input::kUp;
    } else if (t.kind == MacroKind::KeyDown) {
      k = input::kDown;
    } else if (t.kind == MacroKind::Pause) {
      pacing::pauseMs(static_cast<uint16_t>(t.a));
    } else if (t.kind == MacroKind::End) {
      // A macro that runs out closes the menu as Esc would.
      k = input::kEsc;
    }
    pacing::pauseMs(input::stepDelay);

    // After a pointer token ("M", "MB", "MS", "MR") the highlight stays on.
    const bool pointerToken = t.kind == MacroKind::Move || t.kind == MacroKind::Click ||
                              t.kind == MacroKind::StorePoint || t.kind == MacroKind::MoveBack;
    // A click can turn into up or down; the highlight is then about to move and must come off the
    // old row.
    if (!pointerToken || k == input::kUp || k == input::kDown) drawMenuRow(row, rowColours);
    // One hScroll serves all rows, so vertical movement resets it and shows the row being left
    // from its first character again.
    if ((k == input::kUp || k == input::kPageUp || k == input::kDown || k == input::kPageDown) && hScroll > 1) {
      hScroll = 1;
      drawMenuRow(row, rowColours);
    }
    // Passed by reference: an Enter that ran an item's action comes back as kNoKey, which keeps
    // the loop going.
    actOnKey(k);
    discardWaitingKeys();
  } while (k != input::kEnter && k != input::kEsc);

  key = k;
  number = item(static_cast<uint16_t>(first + row - 1)).number;
  input::flushInput();
  endDraw();
  platform::trace::Event("menu").str("op", "close").num("key", key).num("item", number).emit();
}

void PickMenu::actOnKey(uint8_t& k) {
  switch (k) {
    case input::kEnter:
      drawMenuRow(row, highlightRowColours);
      if (runItemAction()) k = kNoKey;  // the menu stays open
      drawMenuRow(row, rowColours);
      break;
    case input::kUp:
      if (row > 1) {
        --row;
      } else if (first > 1) {
        --first;
        // Row 1 is left out because the run loop draws it next, highlighted.
        drawRows(2, visibleRows, rowColours);
      }
      break;
    case input::kDown:
      if (row < itemCount && row < visibleRows) {
        ++row;
      } else if (first + visibleRows - 1 < itemCount && row == visibleRows) {
        ++first;
        // The bottom row is left to the run loop, which draws it highlighted.
        drawRowsUpwards(visibleRows - 1, 1, rowColours);
      }
      break;
    case input::kPageUp:
      if (row > 1) {
        row = 1;
      } else {
        // The first press goes to the top row, and from there the list moves by a page: first goes
        // from 15 to 5 with 10 rows, and from 5 it stops at 1.
        first = static_cast<uint16_t>(std::max(1, first - visibleRows));
        drawRows(1, visibleRows, rowColours);
      }
      break;
    case input::kPageDown:
      if (row < visibleRows) {
        row = std::min(itemCount, visibleRows);
      } else {
        first = static_cast<uint16_t>(first + visibleRows);
        // Keeps the last page full: with 25 items, 10 rows and first at 11, the step gives 21,
        // which is pulled back to 16, so items 16 to 25 show.
        if (first + row > itemCount) first = static_cast<uint16_t>(itemCount - row + 1);
        drawRowsUpwards(visibleRows - 1, 1, rowColours);
      }
      break;
    case input::kLeft:
      if (fixedWidth != 0 && hScroll > 1) --hScroll;
      break;
    case input::kRight:
      if (fixedWidth != 0) {
        const int n = fixedWidth / graph::textWidth("A");
        const int length = item(static_cast<uint16_t>(first + row - 1)).text.len;
        // Stops when the end of the text is visible. With room for n = 20 and a text of 30,
        // hScroll rises to 12, which shows the 19 characters from index 11 to 29.
        if (length > n - 1 && hScroll <= length - n + 1) ++hScroll;
      }
      break;
    default:
      break;
  }
}

// Enter on an item with an action: the action works on a copy of the item's
// record through activeMenuItem, and the copy is stored back afterwards.
bool PickMenu::runItemAction() {
  input::flushInput();
  const uint16_t index = static_cast<uint16_t>(first + row - 1);
  MenuItem copy = item(index);
  // Without an action, Enter keeps its meaning and ends the menu.
  if (copy.action == nullptr) return false;
  input::hidePointerAt(input::pointerX, input::pointerY);
  activeMenuItem = &copy;
  copy.action();
  // The copy is a local variable, so the global pointer must not outlast the call.
  activeMenuItem = nullptr;
  writeRecord(items, index, copy);
  input::showPointerAt(input::pointerX, input::pointerY);
  input::flushInput();
  return true;
}

// Turns a click into a stuffed key for the run loop. Outside the box any button means Esc; inside,
// the left button scrolls in the upper and lower padding and picks in between.
void PickMenu::handleMenuClick(int16_t button, int16_t px, int16_t py) {
  const int W = boxWidth(), H = boxHeight();
  if (px < x || px > x + W || py < y || py > y + H) {
    bios::stuffKey(input::kEscKey);
    return;
  }
  if (button == 1) {
    input::hidePointerAt(input::pointerX, input::pointerY);
    const int d = py - y, half = padY / 2;
    if (d < half) bios::stuffKey(input::kUpKey);
    if (d > half && d < half + contentHeight) {
      // With a half padding of 10 and a pitch of 11, a click 35 below the top edge gives 25 / 11 +
      // 1, row 3.
      const int r = (d - half) / rowPitch() + 1;
      if (r <= itemCount) {
        if (r != row) {
          drawMenuRow(row, rowColours);
          row = static_cast<uint16_t>(r);
          drawMenuRow(row, highlightRowColours);
          // The run loop reads a key after each click, so one is supplied even though only the
          // highlight moved. Choosing takes another click on the same row.
          bios::stuffKey(input::kCtrlAKey);
        } else {
          bios::stuffKey(input::kEnterKey);
        }
      }
    }
    if (d >= half + contentHeight) bios::stuffKey(input::kDownKey);
  }
  if (button == 2) bios::stuffKey(input::kEscKey);
}

// Restores at the current x and y, so these must not change between drawing and closing.
void PickMenu::closeMenu() {
  items.done();
  input::hidePointerAt(input::pointerX, input::pointerY);
  if (backgroundSaved) {
    restoreRect(x, y, background);
    backgroundSaved = false;
  }
  freeSaveArea(background);
}

}  // namespace velt::toolkit
