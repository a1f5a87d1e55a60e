// Pick menus: a box with a shadow, a title in its top edge, an optional footer
// in its bottom edge and a column of rows, one of them highlighted.  The menu is
// played from the input macro: runMenu glides the playback pointer over the
// rows, turns clicks into keys and returns the key that ended it (Enter or Esc)
// and the number of the item under the highlight.  An item may carry an action,
// run on Enter, that may rewrite the item's text; the menu then stays open.
#pragma once

#include <cstdint>

#include "containers/lists.h"
#include "toolkit/colours.h"
#include "toolkit/save_area.h"

namespace velt::toolkit {

using MenuAction = void (*)();

// One record of a menu's items.
struct MenuItem {
  containers::ShortStr text;
  MenuAction action;  // run when the item is chosen with Enter; null for none
  bool underlined;
  uint8_t underlineColour;
  uint16_t number;  // position when added, 1-based
};

// While an item's action runs: the copy of that item's record that the action
// may change (its text above all); the menu stores it back afterwards.
extern MenuItem* activeMenuItem;

struct MenuRowDrawing {
  uint16_t row = 0;  // 0: nothing drawn yet
  ColourSet colours{};
  uint16_t hScroll = 0;
  bool operator==(const MenuRowDrawing&) const = default;
};

class PickMenu {
 public:
  void createMenu(int16_t x, int16_t y, const Str& title, const Str& footer);
  void addMenuItem(const Str& text);
  void setItemAction(uint16_t index, MenuAction action);
  void setItemUnderline(uint16_t index, uint8_t colour);
  // Lays the menu out and draws the box, shadow, frame, marks, title and footer.
  void drawMenu();
  // Plays the menu from macroText until Enter (13) or Esc (27).
  void runMenu(uint8_t& key, uint16_t& number);
  void closeMenu();

  void drawMenuRow(uint16_t r, const ColourSet& colours);
  void handleMenuClick(int16_t button, int16_t px, int16_t py);
  MenuItem item(uint16_t index) const;  // an empty item when absent

  uint8_t rowGap = 2;
  ColourSet highlightRowColours = HighlightColours;
  ColourSet rowColours = WindowColours;
  ColourSet boxColours = TitleColours;
  ColourSet titleBandColours = LabelColours;
  ColourSet footerBandColours = LabelColours;
  bool centred = true;
  uint16_t fixedWidth = 0;
  bool hasShadow = true;
  uint8_t shadowWidth = 7;
  uint8_t initialItem = 1;
  uint16_t visibleRows = 0;
  bool scrollMarks = true;
  bool forceFixedWidth = false;
  uint16_t itemCount = 0;
  containers::RecordList items;
  SaveArea background;
  uint16_t contentWidth = 0, contentHeight = 0;
  uint16_t charWidth = 0;
  uint16_t rowHeight = 0;
  uint8_t rowSpacing = 1;
  bool saveBackground = true;
  bool backgroundSaved = false;
  int16_t x = 0, y = 0;
  Str title, footer;
  int16_t font = 0, charSize = 1;
  uint8_t padX = 24, padY = 20;
  uint8_t hScroll = 1;
  MenuRowDrawing lastDrawn;

  // Kept by runMenu: the item shown in row 1 and the highlighted row.
  uint16_t first = 1;
  uint16_t row = 1;

 private:
  int rowPitch() const { return rowSpacing + rowHeight; }
  int boxWidth() const { return contentWidth + padX; }
  int boxHeight() const { return contentHeight + padY; }
  // An item's text as its row shows it: cut to a fixed width.
  Str rowText(const MenuItem& it) const;
  void traceGeometry(int titleCentre) const;
  void drawRows(int from, int to, const ColourSet& colours);
  void drawRowsUpwards(int from, int downTo, const ColourSet& colours);
  bool runItemAction();  // false when the item has no action
  void actOnKey(uint8_t& k);
};

}  // namespace velt::toolkit
