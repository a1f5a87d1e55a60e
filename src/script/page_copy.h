// Copies between the visible page 0 and the hidden page 1 in whole byte columns
// (8 pixels, all four planes at once) through the EGA latches, one copy per
// displayed frame.  Every copy is clipped to the two pages: what falls outside
// the screen, or outside the page-1 area it reads or writes (rows 0..174 for the
// window, rows 175..349 for the saved screen), is left out.
#pragma once

#include <functional>

namespace velt::script {

// The byte column of a pixel position, rounded down (also left of the screen).
inline int byteColumnOf(int x) { return x >= 0 ? x / 8 : -((-x + 7) / 8); }

// The two areas of page 1.
enum class PageArea { Window, Saved };

// The page-1 position of the next copy: byte column x div 8, row y.  The copy
// stays in the area that row lies in, or in the one named: a piece of a window
// taller than its area lies past the area's end and copies nothing.
void setPageOrigin(int x, int y);
void setPageOrigin(int x, int y, PageArea area);
// Page 0 -> page 1: n byte columns and h + 1 rows at byte column c, row r of the
// screen, to the page origin; row by row with interrupts masked for each row.
void saveToPage(int c, int r, int n, int h);
// Page 1 -> page 0: n byte columns and h + 1 rows from the page origin to byte
// column c, row r of the screen; column by column from the left.
void copyFromPage(int c, int r, int n, int h);

// Every copy as it is asked for, before clipping (tests and tools watch them).
struct PageCopy {
  enum Kind { Save, Copy } kind;
  int pageColumn, pageRow;  // the page origin
  int column, row, columns, lastRow;
};
using PageCopyObserver = std::function<void(const PageCopy&)>;
void setPageCopyObserver(PageCopyObserver observer);

// The page origin at the top left of the window area and no observer: a watcher
// installs its own after power-on.
void resetPageCopy();

}  // namespace velt::script
