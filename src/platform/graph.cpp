// The graphics library over the EGA adapter.
//
// Everything is drawn straight into the plane bytes of the active page: spans
// (bars, fills, horizontal lines) a byte at a time with masks for the partial
// bytes at their ends, single pixels (lines, arcs) with one bit per plane, and
// images with shifted byte copies.  Each drawing call tells the adapter once that
// display memory changed.
#include "platform/graph.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#include "platform/bios.h"
#include "platform/ega.h"
#include "platform/fonts.h"

namespace platform::graph {

namespace {

constexpr int kMaxX = ega::kWidth - 1;
constexpr int kMaxY = ega::kHeight - 1;
constexpr int kXAspect = 7750;
constexpr int kYAspect = 10000;
constexpr int kPageBytes = ega::kBytesPerRow * ega::kHeight;  // 28000 per plane

// The standard fill patterns, one byte per row, bit 7 the leftmost pixel.  They
// are aligned to absolute screen pixels: row y & 7, and the byte lines up with
// the plane bytes, so neighbouring fills continue each other's pattern.
constexpr uint8_t kFillPatterns[UserFill][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // EmptyFill: the background colour
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // SolidFill
    {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // LineFill: ---
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LtSlashFill: /// thin
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},  // SlashFill: /// thick
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},  // BkSlashFill: \\\ thick
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // LtBkSlashFill: \\\ thin
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},  // HatchFill: +++
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // XHatchFill: xxx
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // InterleaveFill
    {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00},  // WideDotFill
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // CloseDotFill
};

// Line style bit patterns, the first pixel of a line in bit 15.
constexpr uint16_t kLinePatterns[UserBitLn] = {
    0xFFFF,  // SolidLn
    0xCCCC,  // DottedLn
    0xFF18,  // CenterLn: long dash, short dash
    0xF8F8,  // DashedLn
};

// Character size factors of the stroked fonts, sizes 1..10, relative to size 4.
struct Ratio {
  int num, den;
};
constexpr Ratio kSizeFactors[10] = {{3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3}, {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1}};

struct Library {
  // The machine.
  bool hardwarePresent = true;
  int armedFailure = grOk;
  int result = grOk;
  bool initialised = false;  // from initGraph to closeGraph
  bool inGraphics = false;   // the library's mode is on (not after restoreCrtMode)
  uint8_t savedMode = bios::kTextMode;
  unsigned bufSize = 4096;
  const char* fontFile = "LITT.CHR";  // the font file that error messages name

  // Settings.
  ViewPort view{0, 0, kMaxX, kMaxY, true};
  int colour = 15;
  int bkColour = 0;
  int fillPattern = SolidFill;
  int fillColour = 15;
  uint8_t userPattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  int lineStyle = SolidLn;
  uint16_t linePattern = 0xFFFF;
  int thickness = NormWidth;
  int writeMode = CopyPut;
  int font = DefaultFont;
  int direction = HorizDir;
  int charSize = 1;
  int horiz = LeftText;
  int vert = TopText;
  int multX = 1, divX = 1, multY = 1, divY = 1;
  int cpX = 0, cpY = 0;
  int activePage = 0;
  ArcCoords arc{0, 0, 0, 0, 0, 0};
};

Library lib;

void fail(int code) { lib.result = code; }

// Settings as graphDefaults leaves them; the hardware is not touched.
void defaultSettings() {
  lib.view = {0, 0, kMaxX, kMaxY, true};
  lib.colour = 15;
  lib.bkColour = 0;
  lib.fillPattern = SolidFill;
  lib.fillColour = 15;
  std::memset(lib.userPattern, 0xFF, sizeof lib.userPattern);
  lib.lineStyle = SolidLn;
  lib.linePattern = 0xFFFF;
  lib.thickness = NormWidth;
  lib.writeMode = CopyPut;
  lib.font = DefaultFont;
  lib.direction = HorizDir;
  lib.charSize = 1;
  lib.horiz = LeftText;
  lib.vert = TopText;
  lib.multX = lib.divX = lib.multY = lib.divY = 1;
  lib.cpX = lib.cpY = 0;
  lib.activePage = 0;
}

// ---------------------------------------------------------------------------
// The raster: the active page's planes, the viewport origin and the clip
// rectangle, all in absolute screen pixels.

struct Surface {
  uint8_t* planes[4];
  int base;                // offset of the active page
  int ox, oy;              // viewport origin
  int cx1, cy1, cx2, cy2;  // clip rectangle (inclusive)

  uint8_t* row(int p, int y) const { return planes[p] + base + y * ega::kBytesPerRow; }
};

// The surface for one drawing call.  `drawing` marks display memory changed.
Surface surface(bool drawing = true) {
  Surface s{};
  for (int p = 0; p < 4; ++p) s.planes[p] = ega::plane(p);
  s.base = ega::kPageOffset[lib.activePage & 1];
  s.ox = lib.view.x1;
  s.oy = lib.view.y1;
  if (lib.view.clip) {
    s.cx1 = std::max(lib.view.x1, 0);
    s.cy1 = std::max(lib.view.y1, 0);
    s.cx2 = std::min(lib.view.x2, kMaxX);
    s.cy2 = std::min(lib.view.y2, kMaxY);
  } else {
    s.cx1 = 0;
    s.cy1 = 0;
    s.cx2 = kMaxX;
    s.cy2 = kMaxY;
  }
  if (drawing) ega::touch();
  return s;
}

// Bits of byte column c that lie in [xa, xb].
inline uint8_t columnMask(int c, int xa, int xb) {
  const int lo = std::max(xa, c * 8) - c * 8;
  const int hi = std::min(xb, c * 8 + 7) - c * 8;
  return static_cast<uint8_t>((0xFF >> lo) & (0xFF << (7 - hi)));
}

// Eight bits of a bit string (bit 7 of byte 0 first) starting at bit i; bits
// before the start or after the end read as 0.
inline uint8_t bitsAt(const uint8_t* bits, int nbytes, int i) {
  const int k = i >> 3;  // floor for negative i
  const int shift = i & 7;
  const unsigned a = (k >= 0 && k < nbytes) ? bits[k] : 0u;
  const unsigned b = (k + 1 >= 0 && k + 1 < nbytes) ? bits[k + 1] : 0u;
  return static_cast<uint8_t>((a << shift) | (b >> (8 - shift)));
}

inline void plot(const Surface& s, int x, int y, int colour, bool xorMode) {
  if (x < s.cx1 || x > s.cx2 || y < s.cy1 || y > s.cy2) return;
  const int col = x >> 3;
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
  for (int p = 0; p < 4; ++p) {
    uint8_t& b = s.row(p, y)[col];
    const bool on = (colour >> p) & 1;
    if (xorMode) {
      if (on) b ^= bit;
    } else if (on) {
      b |= bit;
    } else {
      b &= static_cast<uint8_t>(~bit);
    }
  }
}

// A horizontal run xa..xb of row y in a pattern: pattern bits 1 take `colour`,
// bits 0 colour 0.  Exclusive-or mode flips the colour's planes where the
// pattern is set.
void fillSpan(const Surface& s, int y, int xa, int xb, uint8_t pattern, int colour, bool xorMode) {
  if (y < s.cy1 || y > s.cy2) return;
  if (xa > xb) std::swap(xa, xb);
  xa = std::max(xa, s.cx1);
  xb = std::min(xb, s.cx2);
  if (xa > xb) return;
  const int c1 = xa >> 3, c2 = xb >> 3;
  for (int p = 0; p < 4; ++p) {
    uint8_t* r = s.row(p, y);
    const uint8_t value = ((colour >> p) & 1) ? pattern : 0;
    if (xorMode) {
      if (value == 0) continue;
      for (int c = c1; c <= c2; ++c) r[c] ^= value & columnMask(c, xa, xb);
      continue;
    }
    const uint8_t left = columnMask(c1, xa, xb);
    r[c1] = static_cast<uint8_t>((r[c1] & ~left) | (value & left));
    if (c2 == c1) continue;
    if (c2 > c1 + 1) std::memset(r + c1 + 1, value, static_cast<size_t>(c2 - c1 - 1));
    const uint8_t right = columnMask(c2, xa, xb);
    r[c2] = static_cast<uint8_t>((r[c2] & ~right) | (value & right));
  }
}

// Paints the set bits of a bit string, starting at x on row y, in a colour.
void paintBits(const Surface& s, int y, int x, const uint8_t* bits, int nbits, int colour) {
  if (y < s.cy1 || y > s.cy2 || nbits <= 0) return;
  const int xa = std::max(x, s.cx1), xb = std::min(x + nbits - 1, s.cx2);
  if (xa > xb) return;
  const int nbytes = (nbits + 7) / 8;
  for (int c = xa >> 3; c <= xb >> 3; ++c) {
    const uint8_t m = columnMask(c, xa, xb) & bitsAt(bits, nbytes, c * 8 - x);
    if (m == 0) continue;
    for (int p = 0; p < 4; ++p) {
      uint8_t& b = s.row(p, y)[c];
      if ((colour >> p) & 1)
        b |= m;
      else
        b &= static_cast<uint8_t>(~m);
    }
  }
}

uint8_t fillRow(int y) {
  const uint8_t* pattern = lib.fillPattern == UserFill ? lib.userPattern : kFillPatterns[lib.fillPattern];
  return pattern[y & 7];
}

void fillRect(const Surface& s, int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int ya = std::max(y1, s.cy1), yb = std::min(y2, s.cy2);
  for (int y = ya; y <= yb; ++y) fillSpan(s, y, x1, x2, fillRow(y), lib.fillColour, false);
}

// ---------------------------------------------------------------------------
// Lines, in absolute coordinates.

struct Pen {
  int colour;
  uint16_t pattern;
  int thickness;
  bool xorMode;
};

Pen currentPen() {
  const uint16_t pattern = lib.lineStyle == UserBitLn ? lib.linePattern : kLinePatterns[lib.lineStyle];
  return {lib.colour, pattern, lib.thickness, lib.writeMode == XorPut};
}

Pen solidPen(int colour, int thickness) { return {colour, 0xFFFF, thickness, false}; }

// Bresenham from end to end, both ends included.  A thick line puts three
// pixels across its major direction at every step, so no pixel is set twice and
// exclusive-or lines undo themselves.
void drawLine(const Surface& s, int x1, int y1, int x2, int y2, const Pen& pen) {
  const int half = pen.thickness >= ThickWidth ? 1 : 0;
  if (y1 == y2 && pen.pattern == 0xFFFF) {
    for (int y = y1 - half; y <= y1 + half; ++y) fillSpan(s, y, x1, x2, 0xFF, pen.colour, pen.xorMode);
    return;
  }
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  const bool xMajor = dx >= dy;
  int err = dx - dy;
  int x = x1, y = y1;
  int bit = 15;
  for (;;) {
    if ((pen.pattern >> bit) & 1) {
      if (xMajor)
        for (int k = -half; k <= half; ++k) plot(s, x, y + k, pen.colour, pen.xorMode);
      else
        for (int k = -half; k <= half; ++k) plot(s, x + k, y, pen.colour, pen.xorMode);
    }
    bit = (bit + 15) & 15;
    if (x == x2 && y == y2) break;
    const int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

// ---------------------------------------------------------------------------
// Ellipses.  The outline of the first quadrant comes from the midpoint
// algorithm; the other quadrants mirror it.  Arcs keep the outline points whose
// parametric angle (the angle t of (rx cos t, ry sin t)) lies in the arc, which
// is also how getArcCoords places the end points.

struct Offset {
  int dx, dy;  // dy upwards
};

const std::vector<Offset>& quadrant(int rx, int ry) {
  static std::vector<Offset> points;
  points.clear();
  if (ry == 0) {
    for (int x = 0; x <= rx; ++x) points.push_back({x, 0});
    return points;
  }
  if (rx == 0) {
    for (int y = ry; y >= 0; --y) points.push_back({0, y});
    return points;
  }
  const int64_t a2 = int64_t{rx} * rx, b2 = int64_t{ry} * ry;
  int64_t x = 0, y = ry;
  // Region 1, where the outline is flatter than 45 degrees; decisions scaled by 4.
  int64_t d = 4 * b2 - 4 * a2 * ry + a2;
  while (b2 * x < a2 * y) {
    points.push_back({static_cast<int>(x), static_cast<int>(y)});
    if (d < 0) {
      d += 4 * b2 * (2 * x + 3);
    } else {
      d += 4 * b2 * (2 * x + 3) - 8 * a2 * (y - 1);
      --y;
    }
    ++x;
  }
  // Region 2, steeper than 45 degrees, down to the horizontal axis.
  d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
  while (y >= 0) {
    points.push_back({static_cast<int>(x), static_cast<int>(y)});
    if (d > 0) {
      d += 4 * a2 * (3 - 2 * y);
    } else {
      d += 8 * b2 * (x + 1) + 4 * a2 * (3 - 2 * y);
      ++x;
    }
    --y;
  }
  return points;
}

// Half widths of the filled ellipse, indexed by |dy|: the outline's outermost
// pixel of each row, so that a fill never pokes out of its outline.
const std::vector<int>& halfWidths(int rx, int ry) {
  static std::vector<int> widths;
  widths.assign(static_cast<size_t>(ry) + 1, 0);
  for (const Offset& o : quadrant(rx, ry)) widths[o.dy] = std::max(widths[o.dy], o.dx);
  return widths;
}

struct AngleRange {
  bool full;
  double start;  // degrees, 0..360
  double sweep;  // degrees, 0..360
};

AngleRange angleRange(int startAngle, int endAngle) {
  if (endAngle - startAngle >= 360) return {true, 0, 360};
  const int s = ((startAngle % 360) + 360) % 360;
  int e = ((endAngle % 360) + 360) % 360;
  if (e < s) e += 360;
  return {false, static_cast<double>(s), static_cast<double>(e - s)};
}

double parametricAngle(int dx, int dy, int rx, int ry) {
  const double a = (rx > 0 && ry > 0) ? std::atan2(static_cast<double>(dy) * rx, static_cast<double>(dx) * ry)
                                      : std::atan2(static_cast<double>(dy), static_cast<double>(dx));
  double degrees = a * 180.0 / std::numbers::pi;
  if (degrees < 0) degrees += 360.0;
  return degrees;
}

bool inRange(const AngleRange& range, double degrees) {
  if (range.full) return true;
  constexpr double kSlack = 1e-7;
  double d = std::fmod(degrees - range.start + 720.0, 360.0);
  if (d > 360.0 - kSlack) d = 0;
  return d <= range.sweep + kSlack;
}

int aspectRadius(int radius) { return static_cast<int>((int64_t{radius} * kXAspect + kYAspect / 2) / kYAspect); }

void brush(const Surface& s, int x, int y, int colour, int thickness) {
  plot(s, x, y, colour, false);
  if (thickness < ThickWidth) return;
  plot(s, x - 1, y, colour, false);
  plot(s, x + 1, y, colour, false);
  plot(s, x, y - 1, colour, false);
  plot(s, x, y + 1, colour, false);
}

// Draws the part of the outline in the range (absolute centre) and records the
// arc's end points (viewport-relative).
void drawEllipseArc(const Surface& s, int cx, int cy, int startAngle, int endAngle, int rx, int ry) {
  rx = std::abs(rx);
  ry = std::abs(ry);
  const AngleRange range = angleRange(startAngle, endAngle);
  auto one = [&](int dx, int dy) {
    if (inRange(range, parametricAngle(dx, dy, rx, ry))) brush(s, cx + dx, cy - dy, lib.colour, lib.thickness);
  };
  for (const Offset& o : quadrant(rx, ry)) {
    one(o.dx, o.dy);
    if (o.dx != 0) one(-o.dx, o.dy);
    if (o.dy != 0) {
      one(o.dx, -o.dy);
      if (o.dx != 0) one(-o.dx, -o.dy);
    }
  }
  const double ts = startAngle * std::numbers::pi / 180.0, te = endAngle * std::numbers::pi / 180.0;
  const int x = cx - s.ox, y = cy - s.oy;
  lib.arc = {x,
             y,
             x + static_cast<int>(std::lround(rx * std::cos(ts))),
             y - static_cast<int>(std::lround(ry * std::sin(ts))),
             x + static_cast<int>(std::lround(rx * std::cos(te))),
             y - static_cast<int>(std::lround(ry * std::sin(te)))};
}

// Fills the sector of the ellipse in the fill style (absolute centre).
void fillSector(const Surface& s, int cx, int cy, const AngleRange& range, int rx, int ry) {
  rx = std::abs(rx);
  ry = std::abs(ry);
  const std::vector<int>& widths = halfWidths(rx, ry);
  for (int dy = -ry; dy <= ry; ++dy) {
    const int y = cy - dy;
    if (y < s.cy1 || y > s.cy2) continue;
    const int w = widths[std::abs(dy)];
    const uint8_t pattern = fillRow(y);
    if (range.full) {
      fillSpan(s, y, cx - w, cx + w, pattern, lib.fillColour, false);
      continue;
    }
    int runStart = 0;
    bool inRun = false;
    for (int dx = -w; dx <= w + 1; ++dx) {
      const bool inside = dx <= w && ((dx == 0 && dy == 0) || inRange(range, parametricAngle(dx, dy, rx, ry)));
      if (inside && !inRun) {
        runStart = dx;
        inRun = true;
      } else if (!inside && inRun) {
        fillSpan(s, y, cx + runStart, cx + dx - 1, pattern, lib.fillColour, false);
        inRun = false;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Text.

bool stroked() { return lib.font == SmallFont || lib.font == TriplexFont; }

const fonts::StrokeFont& strokeFont() { return lib.font == TriplexFont ? fonts::triplexFont() : fonts::smallFont(); }

struct Scale {
  double x, y;
};

Scale strokeScale() {
  const double ppu = strokeFont().pixelsPerUnit;
  if (lib.charSize == kUserCharSize) return {ppu * lib.multX / lib.divX, ppu * lib.multY / lib.divY};
  const Ratio r = kSizeFactors[lib.charSize - 1];
  return {ppu * r.num / r.den, ppu * r.num / r.den};
}

// Pixel multiples of the bitmap font: the size, or the user ratios (at least 1).
struct Cell {
  int nx, ny;
};
Cell bitmapCell() {
  if (lib.charSize != kUserCharSize) return {lib.charSize, lib.charSize};
  auto factor = [](int mult, int div) { return std::clamp(mult / div, 1, 32); };
  return {factor(lib.multX, lib.divX), factor(lib.multY, lib.divY)};
}

int strokeAdvanceUnits(std::string_view text) {
  const fonts::StrokeFont& f = strokeFont();
  int units = 0;
  for (char ch : text) units += f.glyphs[static_cast<uint8_t>(ch)].advance;
  return units;
}

void drawBitmapText(const Surface& s, int x, int y, std::string_view text, int w, int h) {
  const fonts::BitmapFont& f = fonts::bitmap8x8();
  const Cell cell = bitmapCell();
  const bool vertical = lib.direction == VertDir;
  int left, top;
  if (!vertical) {
    left = x - (lib.horiz == CenterText ? w / 2 : lib.horiz == RightText ? w : 0);
    top = y - (lib.vert == BottomText ? h : lib.vert == VCenterText ? h / 2 : 0);
  } else {
    left = x - (lib.horiz == CenterText ? h / 2 : lib.horiz == RightText ? h : 0);
    top = y + (lib.vert == TopText ? w : lib.vert == VCenterText ? w / 2 : 0);  // the bottom edge
  }
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* glyph = f.glyph(static_cast<uint8_t>(text[i]));
    if (!vertical) {
      const int gx = left + static_cast<int>(i) * 8 * cell.nx;
      for (int r = 0; r < 8; ++r) {
        uint8_t wide[32] = {};
        const uint8_t* bits = &glyph[r];
        if (cell.nx > 1) {
          for (int b = 0; b < 8; ++b) {
            if (!((glyph[r] >> (7 - b)) & 1)) continue;
            for (int k = b * cell.nx; k < (b + 1) * cell.nx; ++k) wide[k >> 3] |= static_cast<uint8_t>(0x80 >> (k & 7));
          }
          bits = wide;
        }
        for (int k = 0; k < cell.ny; ++k) paintBits(s, top + r * cell.ny + k, gx, bits, 8 * cell.nx, lib.colour);
      }
    } else {
      // Turned a quarter counter-clockwise: the glyph's top faces left, its
      // first column lies at the bottom, and the text runs upwards.
      for (int r = 0; r < 8; ++r)
        for (int b = 0; b < 8; ++b) {
          if (!((glyph[r] >> (7 - b)) & 1)) continue;
          const int along = (static_cast<int>(i) * 8 + b) * cell.nx;
          for (int a = 0; a < cell.ny; ++a)
            for (int k = 0; k < cell.nx; ++k) plot(s, left + r * cell.ny + a, top - 1 - along - k, lib.colour, false);
        }
    }
  }
}

void drawStrokeText(const Surface& s, int x, int y, std::string_view text, int w, int h) {
  const fonts::StrokeFont& f = strokeFont();
  const Scale sc = strokeScale();
  const bool vertical = lib.direction == VertDir;
  const Pen pen = solidPen(lib.colour, NormWidth);
  int left, top;
  if (!vertical) {
    left = x - (lib.horiz == CenterText ? w / 2 : lib.horiz == RightText ? w : 0);
    top = y - (lib.vert == BottomText ? h : lib.vert == VCenterText ? h / 2 : 0);
  } else {
    left = x - (lib.horiz == CenterText ? h / 2 : lib.horiz == RightText ? h : 0);
    top = y + (lib.vert == TopText ? w : lib.vert == VCenterText ? w / 2 : 0);  // the bottom edge
  }
  auto place = [&](int units, int ux, int uy, int* px, int* py) {
    const int along = static_cast<int>(std::lround((units + ux) * sc.x));
    const int across = static_cast<int>(std::lround(uy * sc.y));
    if (!vertical) {
      *px = left + along;
      *py = top + across;
    } else {
      *px = left + across;
      *py = top - 1 - along;
    }
  };
  int units = 0;
  for (char ch : text) {
    const fonts::StrokeGlyph& g = f.glyphs[static_cast<uint8_t>(ch)];
    int px, py;
    place(units, 0, 0, &px, &py);
    for (int k = 0; k < g.count; ++k) {
      const fonts::StrokeOp& op = f.ops[g.first + k];
      int nx, ny;
      place(units, op.x, op.y, &nx, &ny);
      if (op.draw) drawLine(s, px, py, nx, ny, pen);
      px = nx;
      py = ny;
    }
    units += g.advance;
  }
}

// ---------------------------------------------------------------------------
// Images: a header of width - 1 and height - 1 (16 bits each, little-endian),
// then per row the bytes of planes 0..3 (ceil(width / 8) each, the image's left
// pixel in bit 7 of its first byte, unused bits 0), then two spare bytes.

constexpr int kImageHeader = 4;

inline int imageRowBytes(int width) { return (width + 7) / 8; }

}  // namespace

// ---------------------------------------------------------------------------
// Start and end.

void reset() {
  lib = Library{};
  defaultSettings();
}

// A registration failure armed by a test hook: reported once, by the next registration.
static bool takeArmedFailure(int& code) {
  if (lib.armedFailure == grOk) return false;
  code = lib.armedFailure;
  lib.armedFailure = grOk;
  fail(code);
  return true;
}

int registerDriver(int driver) {
  if (int code; takeArmedFailure(code)) return code;
  if (driver != kEga && driver != kDetect) {
    fail(grInvalidDriver);
    return grInvalidDriver;
  }
  return kEga;
}

int registerFont(int font) {
  if (font == SmallFont) lib.fontFile = "LITT.CHR";
  if (font == TriplexFont) lib.fontFile = "TRIP.CHR";
  if (int code; takeArmedFailure(code)) return code;
  if (font != SmallFont && font != TriplexFont) {
    fail(grInvalidFontNum);
    return grInvalidFontNum;
  }
  return font;
}

void setHardwarePresent(bool present) { lib.hardwarePresent = present; }
void failNextRegistration(int errorCode) { lib.armedFailure = errorCode; }

int graphResult() {
  const int code = lib.result;
  lib.result = grOk;
  return code;
}

std::string graphErrorMsg(int code) {
  const std::string font = lib.fontFile;
  switch (code) {
    case grOk:
      return "No error";
    case grNoInitGraph:
      return "(BGI) graphics not installed";
    case grNotDetected:
      return "Graphics hardware not detected";
    case grFileNotFound:
      return "Device driver file not found (EGAVGA.BGI)";
    case grInvalidDriver:
      return "Invalid device driver file (EGAVGA.BGI)";
    case grNoLoadMem:
      return "Not enough memory to load driver";
    case grNoScanMem:
      return "Out of memory in scan fill";
    case grNoFloodMem:
      return "Out of memory in flood fill";
    case grFontNotFound:
      return "Font file not found (" + font + ")";
    case grNoFontMem:
      return "Not enough memory to load font";
    case grInvalidMode:
      return "Invalid graphics mode for selected driver";
    case grError:
      return "Graphics error";
    case grIOerror:
      return "Graphics I/O error";
    case grInvalidFont:
      return "Invalid font file (" + font + ")";
    case grInvalidFontNum:
      return "Invalid font number";
    case grInvalidVersion:
      return "Invalid version";
    default:
      return "Graphics error (" + std::to_string(code) + ")";
  }
}

void setGraphBufSize(unsigned bytes) { lib.bufSize = bytes; }

namespace {
void enterGraphicsMode() {
  bios::setVideoMode(bios::kEgaHiMode);
  for (int p = 0; p < 4; ++p) std::memset(ega::plane(p), 0, ega::kPlaneBytes);
  ega::touch();
  lib.inGraphics = true;
  graphDefaults();
}
}  // namespace

void initGraph(int driver, int mode, std::string_view /*driverPath: the driver is built in*/) {
  if (!lib.hardwarePresent) {
    fail(grNotDetected);
    return;
  }
  if (driver != kDetect && driver != kEga) {
    fail(grInvalidDriver);
    return;
  }
  if (driver == kEga && mode != kEgaHi) {
    fail(grInvalidMode);
    return;
  }
  if (!lib.initialised) lib.savedMode = bios::videoMode();
  lib.initialised = true;
  enterGraphicsMode();
  lib.result = grOk;
}

void closeGraph() {
  if (!lib.initialised) return;
  // After restoreCrtMode the screen may already show that mode with new text on
  // it; setting it again would wipe that text.
  if (bios::videoMode() != lib.savedMode) bios::setVideoMode(lib.savedMode);
  lib.initialised = false;
  lib.inGraphics = false;
}

void restoreCrtMode() {
  if (!lib.initialised) return;
  bios::setVideoMode(lib.savedMode);
  lib.inGraphics = false;
}

void setGraphMode(int mode) {
  if (!lib.initialised) {
    fail(grNoInitGraph);
    return;
  }
  if (mode != kEgaHi) {
    fail(grInvalidMode);
    return;
  }
  enterGraphicsMode();
}

int getGraphMode() { return kEgaHi; }
bool graphicsActive() { return lib.initialised && lib.inGraphics; }

void graphDefaults() {
  defaultSettings();
  for (int i = 0; i < 16; ++i) ega::setPaletteRegister(i, ega::kDefaultPalette[i]);
  ega::setVisiblePage(0);
}

void clearDevice() {
  const int base = ega::kPageOffset[lib.activePage & 1];
  for (int p = 0; p < 4; ++p) std::memset(ega::plane(p) + base, 0, kPageBytes);
  ega::touch();
  lib.cpX = lib.cpY = 0;
}

void clearViewPort() {
  const Surface s = surface();
  for (int y = std::max(lib.view.y1, 0); y <= std::min(lib.view.y2, kMaxY); ++y)
    fillSpan(s, y, lib.view.x1, lib.view.x2, 0xFF, 0, false);
  lib.cpX = lib.cpY = 0;
}

int getMaxX() { return kMaxX; }
int getMaxY() { return kMaxY; }
int getMaxColour() { return 15; }
void getAspectRatio(int* xAsp, int* yAsp) {
  if (xAsp) *xAsp = kXAspect;
  if (yAsp) *yAsp = kYAspect;
}

// ---------------------------------------------------------------------------
// Pages and palette.

void setActivePage(int page) {
  if (page == 0 || page == 1) lib.activePage = page;
}
void setVisualPage(int page) {
  if (page == 0 || page == 1) ega::setVisiblePage(page);
}
int activePage() { return lib.activePage; }

void setPalette(int colourNumber, int value) {
  if (colourNumber < 0 || colourNumber > 15) {
    fail(grError);
    return;
  }
  ega::setPaletteRegister(colourNumber, static_cast<uint8_t>(value & 0x3F));
}

void setAllPalette(const uint8_t values[16]) {
  for (int i = 0; i < 16; ++i) ega::setPaletteRegister(i, static_cast<uint8_t>(values[i] & 0x3F));
}

void getDefaultPalette(uint8_t values[16]) {
  std::copy(ega::kDefaultPalette.begin(), ega::kDefaultPalette.end(), values);
}

void getPalette(uint8_t values[16]) {
  const auto& current = ega::palette();
  std::copy(current.begin(), current.end(), values);
}

// ---------------------------------------------------------------------------
// State.

void setViewPort(int x1, int y1, int x2, int y2, bool clip) {
  if (x1 < 0 || y1 < 0 || x2 > kMaxX || y2 > kMaxY || x1 > x2 || y1 > y2) {
    fail(grError);
    return;
  }
  lib.view = {x1, y1, x2, y2, clip};
  lib.cpX = lib.cpY = 0;
}

ViewPort getViewSettings() { return lib.view; }

void setColour(int colour) { lib.colour = colour & 15; }
int getColour() { return lib.colour; }

void setBkColour(int colour) {
  // Colour 0 is the background: its palette register takes the default value of
  // the colour asked for.
  lib.bkColour = colour & 15;
  ega::setPaletteRegister(0, ega::kDefaultPalette[lib.bkColour]);
}
int getBkColour() { return lib.bkColour; }

void setFillStyle(int pattern, int colour) {
  // UserFill selects the pattern that setFillPattern last gave.
  if (pattern < EmptyFill || pattern > UserFill) {
    fail(grError);
    return;
  }
  lib.fillPattern = pattern;
  lib.fillColour = colour & 15;
}

void setFillPattern(const uint8_t pattern[8], int colour) {
  std::memcpy(lib.userPattern, pattern, sizeof lib.userPattern);
  lib.fillPattern = UserFill;
  lib.fillColour = colour & 15;
}

void getFillPattern(uint8_t pattern[8]) { std::memcpy(pattern, lib.userPattern, sizeof lib.userPattern); }
FillSettings getFillSettings() { return {lib.fillPattern, lib.fillColour}; }

void setLineStyle(int style, uint16_t pattern, int thickness) {
  if (style < SolidLn || style > UserBitLn || (thickness != NormWidth && thickness != ThickWidth)) {
    fail(grError);
    return;
  }
  lib.lineStyle = style;
  lib.linePattern = pattern;
  lib.thickness = thickness;
}

LineSettings getLineSettings() { return {lib.lineStyle, lib.linePattern, lib.thickness}; }

void setWriteMode(int mode) {
  if (mode == CopyPut || mode == XorPut) lib.writeMode = mode;
}
int getWriteMode() { return lib.writeMode; }

void setTextStyle(int font, int direction, int charSize) {
  if (font < DefaultFont || font > SmallFont) {
    fail(grInvalidFontNum);
    return;
  }
  lib.font = font;
  lib.direction = direction == HorizDir ? HorizDir : VertDir;
  lib.charSize = std::clamp(charSize, kUserCharSize, 10);
}

void setUserCharSize(int multX, int divX, int multY, int divY) {
  if (divX == 0 || divY == 0) {  // no ratio to scale by
    fail(grError);
    return;
  }
  lib.multX = multX;
  lib.divX = divX;
  lib.multY = multY;
  lib.divY = divY;
  lib.charSize = kUserCharSize;
}

void setTextJustify(int horiz, int vert) {
  if (horiz < LeftText || horiz > RightText || vert < BottomText || vert > TopText) {
    fail(grError);
    return;
  }
  lib.horiz = horiz;
  lib.vert = vert;
}

TextSettings getTextSettings() { return {lib.font, lib.direction, lib.charSize, lib.horiz, lib.vert}; }

void moveTo(int x, int y) {
  lib.cpX = x;
  lib.cpY = y;
}
void moveRel(int dx, int dy) {
  lib.cpX += dx;
  lib.cpY += dy;
}
int getX() { return lib.cpX; }
int getY() { return lib.cpY; }

// ---------------------------------------------------------------------------
// Drawing.

void putPixel(int x, int y, int colour) {
  const Surface s = surface();
  plot(s, x + s.ox, y + s.oy, colour & 15, false);
}

int getPixel(int x, int y) {
  const int ax = x + lib.view.x1, ay = y + lib.view.y1;
  if (ax < 0 || ax > kMaxX || ay < 0 || ay > kMaxY) return 0;
  return ega::pixel(lib.activePage, ax, ay);
}

void line(int x1, int y1, int x2, int y2) {
  const Surface s = surface();
  drawLine(s, x1 + s.ox, y1 + s.oy, x2 + s.ox, y2 + s.oy, currentPen());
}

void lineTo(int x, int y) {
  line(lib.cpX, lib.cpY, x, y);
  lib.cpX = x;
  lib.cpY = y;
}

void lineRel(int dx, int dy) { lineTo(lib.cpX + dx, lib.cpY + dy); }

void rectangle(int x1, int y1, int x2, int y2) {
  const Surface s = surface();
  const Pen pen = currentPen();
  x1 += s.ox, x2 += s.ox, y1 += s.oy, y2 += s.oy;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (pen.pattern != 0xFFFF) {
    drawLine(s, x1, y1, x2, y1, pen);
    drawLine(s, x2, y1, x2, y2, pen);
    drawLine(s, x2, y2, x1, y2, pen);
    drawLine(s, x1, y2, x1, y1, pen);
    return;
  }
  // A solid frame is the union of its four sides, every pixel once, so that an
  // exclusive-or frame keeps its corners and a second one removes it.
  const int half = pen.thickness >= ThickWidth ? 1 : 0;
  for (int y = y1 - half; y <= y2 + half; ++y) {
    if (y <= y1 + half || y >= y2 - half || x1 + half + 1 >= x2 - half) {
      fillSpan(s, y, x1 - half, x2 + half, 0xFF, pen.colour, pen.xorMode);
    } else {
      fillSpan(s, y, x1 - half, x1 + half, 0xFF, pen.colour, pen.xorMode);
      fillSpan(s, y, x2 - half, x2 + half, 0xFF, pen.colour, pen.xorMode);
    }
  }
}

void bar(int x1, int y1, int x2, int y2) {
  const Surface s = surface();
  fillRect(s, x1 + s.ox, y1 + s.oy, x2 + s.ox, y2 + s.oy);
}

void drawPoly(int numPoints, const Point* points) {
  if (numPoints < 1 || points == nullptr) return;
  const Surface s = surface();
  const Pen pen = currentPen();
  if (numPoints == 1) {
    drawLine(s, points[0].x + s.ox, points[0].y + s.oy, points[0].x + s.ox, points[0].y + s.oy, pen);
    return;
  }
  for (int i = 0; i + 1 < numPoints; ++i)
    drawLine(s, points[i].x + s.ox, points[i].y + s.oy, points[i + 1].x + s.ox, points[i + 1].y + s.oy, pen);
}

void fillPoly(int numPoints, const Point* points) {
  if (numPoints < 2 || points == nullptr) return;
  const Surface s = surface();
  // Scan lines through the pixel rows; even-odd rule: a pixel is inside when a
  // ray from it crosses the outline an odd number of times.  Each edge counts on
  // the rows from its upper end up to, not including, its lower end, so a vertex
  // between two edges counts once.  Spans run between the crossings rounded to
  // pixels; the outline is drawn over the boundary afterwards.
  int ymin = points[0].y, ymax = points[0].y;
  for (int i = 1; i < numPoints; ++i) {
    ymin = std::min(ymin, points[i].y);
    ymax = std::max(ymax, points[i].y);
  }
  ymin = std::max(ymin + s.oy, s.cy1) - s.oy;
  ymax = std::min(ymax + s.oy, s.cy2) - s.oy;
  std::vector<double> crossings;
  crossings.reserve(static_cast<size_t>(numPoints));
  for (int y = ymin; y <= ymax; ++y) {
    crossings.clear();
    for (int i = 0; i < numPoints; ++i) {
      const Point& a = points[i];
      const Point& b = points[(i + 1) % numPoints];
      if (a.y == b.y) continue;
      const int lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
      if (y < lo || y >= hi) continue;
      crossings.push_back(a.x + static_cast<double>(y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    const int ay = y + s.oy;
    for (size_t k = 0; k + 1 < crossings.size(); k += 2)
      fillSpan(s, ay, static_cast<int>(std::lround(crossings[k])) + s.ox,
               static_cast<int>(std::lround(crossings[k + 1])) + s.ox, fillRow(ay), lib.fillColour, false);
  }
  Pen pen = currentPen();
  pen.xorMode = false;
  for (int i = 0; i < numPoints; ++i) {
    const Point& a = points[i];
    const Point& b = points[(i + 1) % numPoints];
    drawLine(s, a.x + s.ox, a.y + s.oy, b.x + s.ox, b.y + s.oy, pen);
  }
}

void circle(int x, int y, int radius) {
  const Surface s = surface();
  drawEllipseArc(s, x + s.ox, y + s.oy, 0, 360, radius, aspectRadius(radius));
}

void arc(int x, int y, int startAngle, int endAngle, int radius) {
  const Surface s = surface();
  drawEllipseArc(s, x + s.ox, y + s.oy, startAngle, endAngle, radius, aspectRadius(radius));
}

void ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
  const Surface s = surface();
  drawEllipseArc(s, x + s.ox, y + s.oy, startAngle, endAngle, xRadius, yRadius);
}

void fillEllipse(int x, int y, int xRadius, int yRadius) {
  const Surface s = surface();
  fillSector(s, x + s.ox, y + s.oy, {true, 0, 360}, xRadius, yRadius);
  drawEllipseArc(s, x + s.ox, y + s.oy, 0, 360, xRadius, yRadius);
}

void pieSlice(int x, int y, int startAngle, int endAngle, int radius) {
  const Surface s = surface();
  const int ry = aspectRadius(radius);
  const AngleRange range = angleRange(startAngle, endAngle);
  fillSector(s, x + s.ox, y + s.oy, range, radius, ry);
  drawEllipseArc(s, x + s.ox, y + s.oy, startAngle, endAngle, radius, ry);
  if (!range.full) {
    const Pen pen = solidPen(lib.colour, lib.thickness);
    const ArcCoords& a = lib.arc;
    drawLine(s, x + s.ox, y + s.oy, a.xStart + s.ox, a.yStart + s.oy, pen);
    drawLine(s, x + s.ox, y + s.oy, a.xEnd + s.ox, a.yEnd + s.oy, pen);
  }
}

ArcCoords getArcCoords() { return lib.arc; }

// ---------------------------------------------------------------------------
// Text.

int textWidth(std::string_view text) {
  if (stroked()) return static_cast<int>(std::lround(strokeAdvanceUnits(text) * strokeScale().x));
  return static_cast<int>(text.size()) * 8 * bitmapCell().nx;
}

int textHeight(std::string_view /*text*/) {
  if (stroked()) return static_cast<int>(std::lround(strokeFont().capHeight * strokeScale().y));
  return 8 * bitmapCell().ny;
}

void outTextXY(int x, int y, std::string_view text) {
  if (text.empty()) return;
  const Surface s = surface();
  const int w = textWidth(text), h = textHeight(text);
  if (stroked())
    drawStrokeText(s, x + s.ox, y + s.oy, text, w, h);
  else
    drawBitmapText(s, x + s.ox, y + s.oy, text, w, h);
}

void outText(std::string_view text) {
  outTextXY(lib.cpX, lib.cpY, text);
  if (lib.direction == HorizDir && lib.horiz == LeftText) lib.cpX += textWidth(text);
}

// ---------------------------------------------------------------------------
// Images.

uint32_t imageSize(int x1, int y1, int x2, int y2) {
  const uint32_t width = static_cast<uint32_t>(std::abs(x2 - x1)) + 1;
  const uint32_t height = static_cast<uint32_t>(std::abs(y2 - y1)) + 1;
  const uint64_t size = 6 + uint64_t{height} * 4 * imageRowBytes(static_cast<int>(width));
  return size > 0xFFFF ? 0 : static_cast<uint32_t>(size);
}

void getImage(int x1, int y1, int x2, int y2, void* buffer) {
  if (buffer == nullptr) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const Surface s = surface(false);
  const int width = x2 - x1 + 1, height = y2 - y1 + 1;
  const int rowBytes = imageRowBytes(width);
  auto* out = static_cast<uint8_t*>(buffer);
  out[0] = static_cast<uint8_t>(width - 1);
  out[1] = static_cast<uint8_t>((width - 1) >> 8);
  out[2] = static_cast<uint8_t>(height - 1);
  out[3] = static_cast<uint8_t>((height - 1) >> 8);
  const int ax = x1 + s.ox;
  const uint8_t lastMask = static_cast<uint8_t>(0xFF << (rowBytes * 8 - width));
  const bool aligned = (ax & 7) == 0 && ax >= 0 && ax + rowBytes * 8 <= ega::kWidth;
  uint8_t* dst = out + kImageHeader;
  for (int r = 0; r < height; ++r) {
    const int ay = y1 + s.oy + r;
    for (int p = 0; p < 4; ++p, dst += rowBytes) {
      if (ay < 0 || ay > kMaxY) {
        std::memset(dst, 0, static_cast<size_t>(rowBytes));
        continue;
      }
      const uint8_t* src = s.row(p, ay);
      if (aligned) {
        std::memcpy(dst, src + (ax >> 3), static_cast<size_t>(rowBytes));
      } else {
        for (int k = 0; k < rowBytes; ++k) dst[k] = bitsAt(src, ega::kBytesPerRow, ax + 8 * k);
      }
      dst[rowBytes - 1] &= lastMask;
    }
  }
  dst[0] = dst[1] = 0;
}

namespace {

struct CopyOp {
  static uint8_t apply(uint8_t d, uint8_t v, uint8_t m) { return static_cast<uint8_t>((d & ~m) | (v & m)); }
};
struct XorOp {
  static uint8_t apply(uint8_t d, uint8_t v, uint8_t m) { return static_cast<uint8_t>(d ^ (v & m)); }
};
struct OrOp {
  static uint8_t apply(uint8_t d, uint8_t v, uint8_t m) { return static_cast<uint8_t>(d | (v & m)); }
};
struct AndOp {
  static uint8_t apply(uint8_t d, uint8_t v, uint8_t m) { return static_cast<uint8_t>(d & (v | ~m)); }
};
struct NotOp {
  static uint8_t apply(uint8_t d, uint8_t v, uint8_t m) { return static_cast<uint8_t>((d & ~m) | (~v & m)); }
};

// Puts the rows ya..yb of an image whose left pixel lies at absolute x `ax`,
// columns xa..xb.  Each source plane row is first copied between two zero bytes,
// so the shifted reads at the clipped ends need no bounds tests.
template <class Op>
void putRows(const Surface& s, const uint8_t* image, int rowBytes, int ax, int ay, int xa, int xb, int ya, int yb) {
  std::vector<uint8_t>& padded = [&]() -> std::vector<uint8_t>& {
    static std::vector<uint8_t> buffer;
    buffer.assign(static_cast<size_t>(rowBytes) + 2, 0);
    return buffer;
  }();
  const int c1 = xa >> 3, c2 = xb >> 3;
  const uint8_t firstMask = columnMask(c1, xa, xb), lastMask = columnMask(c2, xa, xb);
  // Byte column c takes image bits from 8c - ax on: padded byte k0 + (c - c1)
  // shifted left by `shift`, completed from the next one.
  const int first = c1 * 8 - ax;
  const int shift = first & 7;
  const int k0 = (first >> 3) + 1;
  for (int py = ya; py <= yb; ++py) {
    const uint8_t* srcRow = image + kImageHeader + static_cast<size_t>(py - ay) * 4 * rowBytes;
    for (int p = 0; p < 4; ++p) {
      std::memcpy(padded.data() + 1, srcRow + p * rowBytes, static_cast<size_t>(rowBytes));
      const uint8_t* src = padded.data() + k0;
      uint8_t* dst = s.row(p, py);
      for (int c = c1; c <= c2; ++c, ++src) {
        const uint8_t v = static_cast<uint8_t>((src[0] << shift) | (src[1] >> (8 - shift)));
        const uint8_t m = c == c1 ? firstMask : c == c2 ? lastMask : 0xFF;
        dst[c] = Op::apply(dst[c], v, m);
      }
    }
  }
}

}  // namespace

void putImage(int x, int y, const void* buffer, int mode) {
  if (buffer == nullptr) return;
  const auto* in = static_cast<const uint8_t*>(buffer);
  const int width = (in[0] | in[1] << 8) + 1;
  const int height = (in[2] | in[3] << 8) + 1;
  const int rowBytes = imageRowBytes(width);
  const Surface s = surface();
  const int ax = x + s.ox, ay = y + s.oy;
  const int xa = std::max(ax, s.cx1), xb = std::min(ax + width - 1, s.cx2);
  const int ya = std::max(ay, s.cy1), yb = std::min(ay + height - 1, s.cy2);
  if (xa > xb || ya > yb) return;
  switch (mode) {
    case XorPut:
      putRows<XorOp>(s, in, rowBytes, ax, ay, xa, xb, ya, yb);
      break;
    case OrPut:
      putRows<OrOp>(s, in, rowBytes, ax, ay, xa, xb, ya, yb);
      break;
    case AndPut:
      putRows<AndOp>(s, in, rowBytes, ax, ay, xa, xb, ya, yb);
      break;
    case NotPut:
      putRows<NotOp>(s, in, rowBytes, ax, ay, xa, xb, ya, yb);
      break;
    default:
      putRows<CopyOp>(s, in, rowBytes, ax, ay, xa, xb, ya, yb);
      break;
  }
}

}  // namespace platform::graph
