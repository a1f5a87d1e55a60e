// Byte column copies between the pages through the EGA latches: a read of the
// source loads all four planes into the latches, a write in write mode 1 stores
// them at the destination.
#include "script/page_copy.h"

#include <algorithm>

#include "platform/bios.h"
#include "platform/ega.h"
#include "script/window_script.h"

namespace velt::script {

namespace ega = platform::ega;

namespace {

int originColumn = 0;
int originRow = 0;
PageArea originArea = PageArea::Window;
PageCopyObserver observer;

constexpr int kColumns = ega::kBytesPerRow;
constexpr int kRows = ega::kHeight;

uint16_t offset(int page, int column, int row) {
  return static_cast<uint16_t>(ega::kPageOffset[page] + row * kColumns + column);
}

// Write mode 1 with all planes enabled for the duration of one copy.
class LatchCopyMode {
 public:
  LatchCopyMode() : mode_(ega::graphicsRegister(ega::kModeRegister)), mapMask_(ega::sequencerRegister(ega::kMapMask)) {
    ega::setGraphicsRegister(ega::kModeRegister, static_cast<uint8_t>((mode_ & ~3) | 1));
    ega::setSequencerRegister(ega::kMapMask, 0x0F);
  }
  ~LatchCopyMode() {
    ega::setGraphicsRegister(ega::kModeRegister, mode_);
    ega::setSequencerRegister(ega::kMapMask, mapMask_);
  }
  LatchCopyMode(const LatchCopyMode&) = delete;
  LatchCopyMode& operator=(const LatchCopyMode&) = delete;

 private:
  uint8_t mode_, mapMask_;
};

// The part of a copy that stays inside both pages: columns [i0, i1) and rows
// [j0, j1) counted from the copy's corner.  Page 1 is two areas: the rendered
// window above row 175 and the saved screen from there on; a copy stays in the
// area of its origin, so a window too tall for its area never spills into the
// saved screen (or the other way round).
struct Clip {
  int i0, i1, j0, j1;
  bool empty() const { return i0 >= i1 || j0 >= j1; }
};

Clip clipCopy(int c, int r, int n, int h) {
  int areaTop = originArea == PageArea::Window ? 0 : kSavedAreaRow;
  int areaBottom = originArea == PageArea::Window ? kSavedAreaRow - 1 : kRows - 1;
  Clip k;
  k.i0 = std::max({0, -c, -originColumn});
  k.i1 = std::min({n, kColumns - c, kColumns - originColumn});
  k.j0 = std::max({0, -r, areaTop - originRow});
  k.j1 = std::min({h + 1, kRows - r, areaBottom + 1 - originRow});
  return k;
}

void notify(PageCopy::Kind kind, int c, int r, int n, int h) {
  if (observer) observer(PageCopy{kind, originColumn, originRow, c, r, n, h});
}

}  // namespace

void setPageOrigin(int x, int y) { setPageOrigin(x, y, y < kSavedAreaRow ? PageArea::Window : PageArea::Saved); }

void setPageOrigin(int x, int y, PageArea area) {
  originColumn = byteColumnOf(x);
  originRow = y;
  originArea = area;
}

void saveToPage(int c, int r, int n, int h) {
  notify(PageCopy::Save, c, r, n, h);
  ega::waitRetraceEnd();
  Clip k = clipCopy(c, r, n, h);
  if (k.empty()) return;
  LatchCopyMode latchCopy;
  for (int j = k.j0; j < k.j1; ++j) {
    platform::bios::InterruptsMasked masked;
    for (int i = k.i0; i < k.i1; ++i) {
      ega::cpuRead(offset(0, c + i, r + j));
      ega::cpuWrite(offset(1, originColumn + i, originRow + j), 0);
    }
  }
}

void copyFromPage(int c, int r, int n, int h) {
  notify(PageCopy::Copy, c, r, n, h);
  ega::waitRetraceEnd();
  Clip k = clipCopy(c, r, n, h);
  if (k.empty()) return;
  LatchCopyMode latchCopy;
  for (int i = k.i0; i < k.i1; ++i) {
    for (int j = k.j0; j < k.j1; ++j) {
      ega::cpuRead(offset(1, originColumn + i, originRow + j));
      ega::cpuWrite(offset(0, c + i, r + j), 0);
    }
  }
}

void setPageCopyObserver(PageCopyObserver o) { observer = std::move(o); }

void resetPageCopy() {
  originColumn = 0;
  originRow = 0;
  originArea = PageArea::Window;
  observer = nullptr;
}

}  // namespace velt::script
