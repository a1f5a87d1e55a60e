// Popup windows: a filled box with an optional frame, a title set into its top
// edge, a footer in its bottom edge, a drop shadow, lines of text (each with an
// optional input field) and a row of push buttons.  The window's size follows
// from its contents; by default it is centred.  The screen beneath is saved when
// it is drawn and put back when it is closed.
#pragma once

#include <cstdint>

#include "containers/lists.h"
#include "toolkit/button.h"
#include "toolkit/colours.h"
#include "toolkit/draw_bracket.h"
#include "toolkit/save_area.h"

namespace velt::toolkit {

// The lines inside a window's edge: one at inset 4, two at insets 3 and 5, all
// three, or none.
enum class FrameStyle : uint8_t { Single = 0, Double = 1, Triple = 2, None = 3 };

// Record 1 of a window's items.
struct PopupHeader {
  int16_t x, y;  // top-left corner on the screen
  FrameStyle frameStyle;
  ColourSet colours;           // ink = frame, fill and pattern of the body, extra = shadow
  containers::ShortStr title;  // at most 80 characters
  ColourSet titleColours;
  containers::ShortStr footer;  // at most 80 characters
  ColourSet footerColours;
};

// Records 2 onwards: a line of text and an optional input field after it.
struct PopupLine {
  int16_t x, y;  // relative to the inner origin, 10 right of and 11 below the corner
  containers::ShortStr label;
  ColourSet labelColours;
  uint8_t gap;  // pixels between the label and the field
  containers::ShortStr input;
  ColourSet inputColours;
  bool readOnly;
  CharSet allowedChars;
  uint8_t visibleWidth;  // characters of 8 pixels; 0: no field
  uint8_t maxLength;
};

struct PopupWindow {
  containers::RecordList items;     // the header, then the lines
  containers::PointerList buttons;  // Button*, owned by the caller
  bool centred = true;
  bool spreadButtons = true;
  bool saveBackground = true;
  bool backgroundSaved = false;
  bool hasShadow = true;
  uint8_t shadowWidth = 7;
  SaveArea background;
  int16_t width = 0, height = 0;  // without the shadow; set by drawPopup
};

void initPopup(PopupWindow& window, int16_t x, int16_t y, FrameStyle frameStyle, ColourSet colours, const Str& title,
               ColourSet titleColours, const Str& footer, ColourSet footerColours);
void addPopupLine(PopupWindow& window, int16_t x, int16_t y, const Str& label, ColourSet labelColours, uint8_t gap,
                  const Str& input, ColourSet inputColours, bool readOnly, const CharSet& allowedChars, uint8_t width,
                  uint8_t maxLength);
void addPopupButton(PopupWindow& window, Button& button);
void drawPopup(PopupWindow& window);
void closePopup(PopupWindow& window);
// The input text of line `index` (1 = the first line after the header).
Str getPopupLineInput(const PopupWindow& window, uint16_t index);

// The window's header and lines, as stored.
PopupHeader popupHeader(const PopupWindow& window);
PopupLine popupLine(const PopupWindow& window, uint16_t index);
Button* popupButton(const PopupWindow& window, uint16_t index);  // 1-based; null when absent

}  // namespace velt::toolkit
