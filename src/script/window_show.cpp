// Showing, hiding and moving the rendered window by page copies.
#include "pacing/pacing.h"
#include "script/page_copy.h"
#include "script/window_script.h"

namespace velt::script {

void WindowScript::saveBeneath() {
  setPageOrigin(0, kSavedAreaRow);
  saveToPage(byteColumnOf(x), y, (shadowRight + width) / 8, shadowDown + height);
}

void WindowScript::copyShadowStrips() {
  // The shadow is opaque: the strips replace what was on the screen.
  if (shadowRight > 0) {
    setPageOrigin(width, shadowDown, PageArea::Window);
    copyFromPage(byteColumnOf(x + width), y + shadowDown, shadowRight / 8, height);
  }
  if (shadowDown > 0) {
    setPageOrigin(shadowRight, height, PageArea::Window);
    copyFromPage(byteColumnOf(x + shadowRight), y + height, width / 8, shadowDown);
  }
}

void WindowScript::showWindow() {
  if (shown) return;
  shown = true;
  saveBeneath();
  setPageOrigin(0, 0, PageArea::Window);
  copyFromPage(byteColumnOf(x), y, width / 8, height);
  copyShadowStrips();
  noteShown();
  traceWindow("show");
}

void WindowScript::hideWindow() {
  if (!shown) return;
  setPageOrigin(0, kSavedAreaRow);
  copyFromPage(byteColumnOf(x), y, (shadowRight + width) / 8, shadowDown + height);
  shown = false;
  traceWindow("hide");
}

void WindowScript::moveWindow(int16_t toX, int16_t toY, int16_t steps, int16_t delay) {
  bool wasShown = shown;
  // No steps would divide by zero: it moves in one.
  if (steps == 0) steps = 1;
  int dx = (toX - x) / steps;
  int dy = (toY - y) / steps;
  for (int i = 1; i <= steps - 1; ++i) {
    hideWindow();
    x = static_cast<int16_t>(x + dx);
    y = static_cast<int16_t>(y + dy);
    showWindow();
    pacing::pauseMs(static_cast<uint16_t>(delay));
  }
  hideWindow();
  x = toX;
  y = toY;
  showWindow();
  if (!wasShown) hideWindow();
  traceWindow("move");
}

}  // namespace velt::script
