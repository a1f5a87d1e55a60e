// The four effects.  Positions count byte columns across and pixel rows down;
// every piece is one copyFromPage, so the effects advance one piece per frame.
#include "script/effects.h"

#include <algorithm>

#include "platform/speaker.h"
#include "script/page_copy.h"
#include "script/window_script.h"

namespace velt::script {

namespace {

// Piece (c, r, n, h) of the rendered window, or of the saved screen beneath.
void copyPiece(const WindowScript& w, int c, int r, int n, int h) {
  setPageOrigin(8 * c, r, PageArea::Window);
  copyFromPage(byteColumnOf(w.x) + c, w.y + r, n, h);
}

void restorePiece(const WindowScript& w, int c, int r, int n, int h) {
  setPageOrigin(8 * c, r + kSavedAreaRow, PageArea::Saved);
  copyFromPage(byteColumnOf(w.x) + c, w.y + r, n, h);
}

// Bands of 8 rows (9 with the shared row) that alternate direction, in pieces of
// at most 10 byte columns; the right-to-left sweep's last piece starts at 0.
template <typename Piece>
void zigzag(WindowScript& w, int columns, int rows, Piece piece) {
  bool leftToRight = true;
  for (int r = 0; r <= rows; r += 8) {
    int h = r + 8 <= rows ? 8 : rows - r;
    if (leftToRight) {
      for (int c = 0; c < columns; c += 10) {
        w.toneStep();
        piece(w, c, r, std::min(10, columns - c), h);
      }
    } else {
      for (int c = columns; c > 0;) {
        w.toneStep();
        c = std::max(0, c - 10);
        piece(w, c, r, std::min(10, columns - c), h);
      }
    }
    leftToRight = !leftToRight;
  }
}

}  // namespace

void zigzagShow(WindowScript& w) {
  if (w.shown) return;
  w.shown = true;
  w.saveBeneath();
  zigzag(w, w.width / 8, w.height, copyPiece);
  platform::speaker::noSound();
  w.copyShadowStrips();
  w.noteShown();
  w.traceWindow("zigzagshow");
}

void zigzagHide(WindowScript& w) {
  if (!w.shown) return;
  zigzag(w, (w.shadowRight + w.width) / 8, w.shadowDown + w.height, restorePiece);
  w.shown = false;
  platform::speaker::noSound();
  w.traceWindow("zigzaghide");
}

void spiralShow(WindowScript& w) {
  if (w.shown) return;
  w.shown = true;
  w.saveBeneath();
  int L = 0, T = 0, R = w.width / 8, B = w.height;
  // Shrink to the centre without drawing...
  while (L < R && T < B) {
    if (R > L) T += 8;
    if (B > T) R -= 1;
    if (R > L) B -= 8;
    if (B > T) L += 1;
  }
  // ...then unwind, each step undoing one shrink step.
  do {
    if (B > T) {
      w.toneStep();
      L -= 1;
      copyPiece(w, L, T, 1, B - T);
    }
    if (R > L) {
      w.toneStep();
      B += 8;
      copyPiece(w, L, B - 8, R - L, 8);
    }
    if (B > T) {
      w.toneStep();
      R += 1;
      copyPiece(w, R - 1, T, 1, B - T);
    }
    if (R > L) {
      w.toneStep();
      T -= 8;
      copyPiece(w, L, T, R - L, 8);
    }
  } while (L > 0 && T > 0);
  platform::speaker::noSound();
  w.copyShadowStrips();
  w.noteShown();
  w.traceWindow("spiralshow");
}

void spiralHide(WindowScript& w) {
  if (!w.shown) return;
  int L = 0, T = 0, R = (w.shadowRight + w.width) / 8, B = w.shadowDown + w.height;
  while (L < R && T < B) {
    if (R > L) {
      w.toneStep();
      restorePiece(w, L, T, R - L, 8);
      T += 8;
    }
    if (B > T) {
      w.toneStep();
      restorePiece(w, R - 1, T, 1, B - T);
      R -= 1;
    }
    if (R > L) {
      w.toneStep();
      restorePiece(w, L, B - 8, R - L, 8);
      B -= 8;
    }
    if (B > T) {
      w.toneStep();
      restorePiece(w, L, T, 1, B - T);
      L += 1;
    }
  }
  w.shown = false;
  platform::speaker::noSound();
  w.traceWindow("spiralhide");
}

}  // namespace velt::script
