// fontgen: converts Debian's console fonts (package console-data) and Hershey
// vector fonts (package hershey-fonts-data) into the font tables of the stand-in
// PC, all in code page 866 order.
//
//   fontgen --consolefonts DIR --hershey DIR --out FILE.cpp [--preview FILE.png]
//
// The bitmap fonts are taken as they are, after checking against the font's own
// Unicode table that the glyphs stand in code page 866 order.  The stroked fonts
// are assembled: Latin, digits and punctuation from one Hershey font, the
// Cyrillic letters from the Hershey Cyrillic fonts, which put them on ASCII
// positions in a transliterating layout.  --preview also draws every glyph into
// a PNG for checking the shapes by eye.
//
// Any failure is reported on one line and ends with exit code 1.

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct BuildError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
[[noreturn]] void fail(const std::string& what) { throw BuildError(what); }

std::string hex(unsigned value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, value);
  return buf;
}

// ---------------------------------------------------------------------------
// Code page 866 letters.  The 32 letters А..Я (without Ё) in alphabetical order
// are the bytes 80h..9Fh; а..п are A0h..AFh and р..я E0h..EFh; Ё and ё are F0h
// and F1h.

constexpr int kAlphabet = 32;
constexpr uint8_t kUpperYo = 0xF0;
constexpr uint8_t kLowerYo = 0xF1;

uint8_t upperByte(int i) { return static_cast<uint8_t>(0x80 + i); }
uint8_t lowerByte(int i) { return static_cast<uint8_t>(i < 16 ? 0xA0 + i : 0xE0 + i - 16); }

// The Unicode letter of a code page 866 byte, or 0 when the byte is no Cyrillic letter.
char32_t cyrillicOf(int byte) {
  if (byte >= 0x80 && byte <= 0xAF) return U'\u0410' + (byte - 0x80);
  if (byte >= 0xE0 && byte <= 0xEF) return U'\u0440' + (byte - 0xE0);
  if (byte == kUpperYo) return U'\u0401';
  if (byte == kLowerYo) return U'\u0451';
  return 0;
}

// ---------------------------------------------------------------------------
// Files.

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(path + ": cannot open");
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) fail(path + ": read error");
  return s.str();
}

std::vector<uint8_t> readGzip(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) fail(path + ": cannot open");
  std::vector<uint8_t> data;
  uint8_t buf[16384];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
  if (n < 0) {
    int code = 0;
    std::string message = gzerror(f, &code);
    gzclose(f);
    fail(path + ": " + message);
  }
  gzclose(f);
  return data;
}

// Writes next to the target and renames, so that a failed run leaves no half file.
void writeFile(const std::string& path, const std::string& bytes) {
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) fail(tmp + ": cannot create");
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) fail(tmp + ": write error");
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) fail(path + ": cannot replace");
}

// ---------------------------------------------------------------------------
// PSF version 1 console fonts: a 4-byte header (36h 04h, mode, rows per glyph),
// 256 or 512 glyphs of one byte a row, and with mode bit 1 a Unicode table: for
// every glyph little-endian UCS-2 values ending with FFFFh, where FFFEh starts
// the glyph's multi-character sequences.

struct BitmapSource {
  std::string path;
  int height = 0;
  std::vector<uint8_t> glyphs;               // 256 x height
  std::vector<std::vector<char32_t>> codes;  // per glyph
};

BitmapSource readPsf1(const std::string& path, int height) {
  std::vector<uint8_t> d = readGzip(path);
  if (d.size() < 4 || d[0] != 0x36 || d[1] != 0x04) fail(path + ": not a PSF version 1 font");
  int mode = d[2];
  if (d[3] != height)
    fail(path + ": glyphs are " + std::to_string(d[3]) + " rows high, expected " + std::to_string(height));
  if (mode & 1) fail(path + ": has 512 glyphs, expected a 256-glyph code page font");
  size_t tableAt = 4 + 256 * static_cast<size_t>(height);
  if (d.size() < tableAt) fail(path + ": truncated glyph data");
  if (!(mode & 2)) fail(path + ": has no Unicode table to confirm its code page 866 order");

  BitmapSource f;
  f.path = path;
  f.height = height;
  f.glyphs.assign(d.begin() + 4, d.begin() + static_cast<std::ptrdiff_t>(tableAt));
  f.codes.resize(256);
  size_t at = tableAt;
  for (int g = 0; g < 256; ++g) {
    bool inSequence = false;
    for (;;) {
      if (at + 2 > d.size()) fail(path + ": truncated Unicode table");
      char32_t u = d[at] | (d[at + 1] << 8);
      at += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE)
        inSequence = true;
      else if (!inSequence)
        f.codes[g].push_back(u);
    }
  }
  return f;
}

// ASCII on its own bytes and the 66 Cyrillic letters on theirs.
void checkCp866Order(const BitmapSource& f) {
  for (int b = 0x20; b < 0x100; ++b) {
    char32_t want = b < 0x7F ? static_cast<char32_t>(b) : cyrillicOf(b);
    if (want == 0) continue;
    const auto& got = f.codes[b];
    if (std::find(got.begin(), got.end(), want) == got.end())
      fail(f.path + ": glyph " + hex(b, 2) + "h is not U+" + hex(want, 4) +
           ", so the font is not in code page 866 order");
  }
}

// ---------------------------------------------------------------------------
// Hershey fonts (.jhf): one glyph a record, starting at ASCII 32.  A record is a
// 5-column glyph number, a 3-column count of coordinate pairs, then the pairs:
// the first holds the left and right bounds, " R" lifts the pen, every other
// pair is a point; each coordinate is a character, its value the offset from 'R'.
// y runs downwards.  Records may wrap onto further lines.

struct Pt {
  int x, y;
};
using Stroke = std::vector<Pt>;
struct Glyph {
  int left = 0, right = 0;
  std::vector<Stroke> strokes;
};
using HersheyFont = std::vector<Glyph>;

HersheyFont readJhf(const std::string& path) {
  std::string s = readText(path);
  size_t i = 0;
  auto isBreak = [&](size_t k) { return s[k] == '\n' || s[k] == '\r'; };
  auto next = [&]() -> int {
    while (i < s.size() && isBreak(i)) ++i;
    return i < s.size() ? static_cast<unsigned char>(s[i++]) : -1;
  };
  HersheyFont font;
  for (;;) {
    while (i < s.size() && isBreak(i)) ++i;
    if (i == s.size()) break;
    std::string where = path + ": glyph " + std::to_string(font.size() + 1);
    std::string field;
    for (int k = 0; k < 8; ++k) {
      int c = next();
      if (c < 0) fail(where + ": record ends in its header");
      field += static_cast<char>(c);
    }
    int count = 0;
    bool digits = false;
    for (char c : field.substr(5)) {
      if (c == ' ' && !digits) continue;
      if (c < '0' || c > '9') fail(where + ": bad vertex count \"" + field.substr(5) + "\"");
      digits = true;
      count = count * 10 + (c - '0');
    }
    if (count < 1) fail(where + ": no bounds");
    Glyph g;
    Stroke cur;
    for (int k = 0; k < count; ++k) {
      int a = next(), b = next();
      if (a < 0 || b < 0)
        fail(where + ": record ends after " + std::to_string(k) + " of " + std::to_string(count) + " pairs");
      if (k == 0) {
        g.left = a - 'R';
        g.right = b - 'R';
      } else if (a == ' ' && b == 'R') {
        if (!cur.empty()) g.strokes.push_back(std::move(cur));
        cur.clear();
      } else if (a < '!' || a > '~' || b < '!' || b > '~') {
        fail(where + ": bad coordinate pair");
      } else {
        cur.push_back({a - 'R', b - 'R'});
      }
    }
    if (!cur.empty()) g.strokes.push_back(std::move(cur));
    font.push_back(std::move(g));
    while (i < s.size() && s[i] != '\n') ++i;
  }
  if (font.size() < 95) fail(path + ": holds " + std::to_string(font.size()) + " glyphs, expected ASCII 32..126");
  return font;
}

const Glyph& at(const HersheyFont& f, char c) { return f[static_cast<unsigned char>(c) - 32]; }

// ---------------------------------------------------------------------------
// Glyph operations.

struct Box {
  int minX, minY, maxX, maxY;
};
Box extent(const Glyph& g) {
  Box b{1000, 1000, -1000, -1000};
  for (const auto& s : g.strokes)
    for (Pt p : s) {
      b.minX = std::min(b.minX, p.x);
      b.maxX = std::max(b.maxX, p.x);
      b.minY = std::min(b.minY, p.y);
      b.maxY = std::max(b.maxY, p.y);
    }
  return b;
}

Glyph mirrored(Glyph g) {
  for (auto& s : g.strokes)
    for (Pt& p : s) p.x = g.left + g.right - p.x;
  return g;
}

Glyph withStroke(Glyph g, Stroke s) {
  g.strokes.push_back(std::move(s));
  return g;
}

// Э and э from a mirrored C: the bar from the middle into the bowl, at height y.
Glyph reversedCWithBar(const Glyph& c, int y, int inset) {
  Glyph g = mirrored(c);
  Box b = extent(g);
  return withStroke(g, {{(b.minX + b.maxX) / 2 - 1, y}, {b.maxX - inset, y}});
}

// A lowercase letter drawn as a small capital: the uppercase glyph lowered to
// the x-height and narrowed, with what hangs below the baseline left as it is.
constexpr double kSmallCapWidth = 0.85;
Glyph smallCapital(const Glyph& upper, int capTop, int baseline, int xTop) {
  double k = static_cast<double>(baseline - xTop) / (baseline - capTop);
  auto narrow = [&](int x) { return upper.left + static_cast<int>(std::lround((x - upper.left) * kSmallCapWidth)); };
  Glyph g = upper;
  g.right = narrow(upper.right);
  for (auto& s : g.strokes)
    for (Pt& p : s) {
      p.x = narrow(p.x);
      if (p.y <= baseline) p.y = baseline - static_cast<int>(std::lround((baseline - p.y) * k));
    }
  return g;
}

// The strokes of a glyph that lie wholly above the capitals (a breve).
std::vector<Stroke> marksAbove(const Glyph& g, int capTop) {
  std::vector<Stroke> marks;
  for (const auto& s : g.strokes)
    if (std::all_of(s.begin(), s.end(), [&](Pt p) { return p.y < capTop; })) marks.push_back(s);
  return marks;
}

// Puts marks over a letter, centred on it, with their foot `gap` units above `top`.
Glyph withMarks(Glyph letter, std::vector<Stroke> marks, int top, int gap) {
  Glyph m;
  m.strokes = marks;
  Box mb = extent(m), lb = extent(letter);
  int dx = (lb.minX + lb.maxX) / 2 - (mb.minX + mb.maxX) / 2;
  int dy = top - gap - mb.maxY;
  for (auto& s : marks) {
    for (Pt& p : s) p.x += dx, p.y += dy;
    letter.strokes.push_back(std::move(s));
  }
  return letter;
}

// Ж as two K's back to back round one stem, the arms a little narrower.
Glyph zheFromK(const Glyph& k) {
  const Stroke* stem = &k.strokes.front();
  for (const auto& s : k.strokes)
    if (s.size() == 2 && s[0].x == s[1].x) stem = &s;
  int stemX = stem->front().x;
  Box kb = extent(k);
  int arm = static_cast<int>(std::lround((kb.maxX - stemX) * 0.8));
  int bearing = k.right - kb.maxX;
  Glyph g;
  g.left = -arm - bearing;
  g.right = arm + bearing;
  g.strokes.push_back({{0, stem->front().y}, {0, stem->back().y}});
  for (const auto& s : k.strokes) {
    if (&s == stem) continue;
    for (int side : {1, -1}) {
      Stroke t;
      for (Pt p : s) t.push_back({side * static_cast<int>(std::lround((p.x - stemX) * 0.8)), p.y});
      g.strokes.push_back(std::move(t));
    }
  }
  return g;
}

// Simplifying a complex (doubled, serifed) Hershey glyph into the single-stroke
// style of the small font: drop the strokes that only thicken another one, the
// short horizontal serifs across a stroke's end, and the hooks and ball
// terminals at the ends of strokes (a short excursion that returns to where it
// left).  Descender tails (below the baseline) are part of the letter and stay.
double distance(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }
double length(const Stroke& s) {
  double l = 0;
  for (size_t k = 1; k < s.size(); ++k) l += distance(s[k - 1], s[k]);
  return l;
}
double distanceToSegment(Pt p, Pt a, Pt b) {
  double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}
double distanceToStroke(Pt p, const Stroke& s) {
  if (s.size() == 1) return distance(p, s[0]);
  double d = 1e9;
  for (size_t k = 1; k < s.size(); ++k) d = std::min(d, distanceToSegment(p, s[k - 1], s[k]));
  return d;
}

constexpr double kNear = 1.5;       // font units: points this close are one stroke
constexpr double kHookLength = 14;  // longest end excursion that counts as a hook

void trimEnd(Stroke& s, int baseline) {
  while (s.size() >= 3) {
    size_t n = s.size() - 1;
    double run = 0;
    bool belowBaseline = s[n].y > baseline;
    std::optional<size_t> cut;
    for (size_t k = n; k-- > 0;) {
      run += distance(s[k], s[k + 1]);
      belowBaseline = belowBaseline || s[k].y > baseline;
      if (run > kHookLength || belowBaseline) break;
      if (k + 2 <= n && distance(s[k], s[n]) <= kNear) cut = k;
    }
    if (!cut) break;
    s.resize(*cut + 1);
  }
}

bool isSerifCandidate(const Stroke& s) { return s.size() == 2 && s[0].y == s[1].y && std::abs(s[0].x - s[1].x) <= 9; }

Glyph simplified(const Glyph& complex, int baseline) {
  std::vector<Stroke> strokes = complex.strokes;
  for (auto& s : strokes) {
    trimEnd(s, baseline);
    std::reverse(s.begin(), s.end());
    trimEnd(s, baseline);
    std::reverse(s.begin(), s.end());
  }
  std::vector<size_t> order(strokes.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return length(strokes[a]) > length(strokes[b]); });
  std::vector<size_t> kept;
  for (size_t k : order) {
    bool shadow = std::any_of(kept.begin(), kept.end(), [&](size_t j) {
      return std::all_of(strokes[k].begin(), strokes[k].end(),
                         [&](Pt p) { return distanceToStroke(p, strokes[j]) <= kNear; });
    });
    if (!shadow) kept.push_back(k);
  }
  std::sort(kept.begin(), kept.end());

  Glyph g;
  g.left = complex.left;
  g.right = complex.right;
  for (size_t k : kept) {
    const Stroke& s = strokes[k];
    bool serif = false;
    if (isSerifCandidate(s)) {
      for (size_t j : kept) {
        const Stroke& t = strokes[j];
        if (j == k || isSerifCandidate(t)) continue;
        for (Pt e : {t.front(), t.back()})
          serif = serif ||
                  (distanceToSegment(e, s[0], s[1]) <= kNear && distance(e, s[0]) > kNear && distance(e, s[1]) > kNear);
      }
    }
    if (!serif) g.strokes.push_back(s);
  }
  return g;
}

// ---------------------------------------------------------------------------
// Assembling the stroked fonts.

// Where the Hershey Cyrillic font (cyrillic.jhf) keeps each letter, in the order
// of the alphabet (the uppercase string below, then the lowercase one):
//   А Б В Г Д Е Ж З И Й К Л М Н О П Р С Т У Ф Х Ц Ч Ш Щ Ъ Ы Ь Э Ю Я
// '.' marks a letter that the font lacks (its Й is a second И, its э a second Э).
constexpr char kCyrillicUpper[] = "ABVGD[HZI.KLMNOPRSTYFX`JQW]$_CU^";
constexpr char kCyrillicLower[] = "abvgd{hzieklmnoprstyfx%jqw|&~.u}";
// cyrilc_1.jhf holds the alphabet in order up to Щ; Й is its 'J'.
constexpr char kCyrilc1UpperShortI = 'J';
// Letters whose small-font shape is the Latin twin's (same alphabet order).
constexpr char kLatinTwinUpper[] = "A.B..E....K.MHO.PCT..X..........";
constexpr char kLatinTwinLower[] = "a....e........o.pc.y.x..........";
// Alphabet positions of the letters that are built rather than looked up.
constexpr int kBe = 1, kE = 5, kZhe = 6, kI = 8, kShortI = 9, kEf = 20, kReversedE = 29, kYa = 31;
static_assert(sizeof kCyrillicUpper == kAlphabet + 1 && sizeof kCyrillicLower == kAlphabet + 1);
static_assert(sizeof kLatinTwinUpper == kAlphabet + 1 && sizeof kLatinTwinLower == kAlphabet + 1);

struct StrokeFontSource {
  std::string name;
  double pixelsPerUnit = 1;
  int capTop = 0, baseline = 0;
  std::array<std::optional<Glyph>, 256> glyphs;
};

struct HersheySet {
  HersheyFont latin, cyrillic, cyrilc1;
};

// Capitals run from the top to the foot of the Latin "H".
void setCapitals(StrokeFontSource& f, const HersheyFont& latin) {
  Box h = extent(at(latin, 'H'));
  f.capTop = h.minY;
  f.baseline = h.maxY;
}

void putAscii(StrokeFontSource& f, const HersheyFont& latin) {
  for (int b = 0x20; b < 0x7F; ++b) f.glyphs[b] = latin[b - 32];
}

const Glyph& cyrillicLetter(const HersheySet& h, bool upper, int i) {
  char c = (upper ? kCyrillicUpper : kCyrillicLower)[i];
  if (c == '.') fail("cyrillic.jhf has no letter for alphabet position " + std::to_string(i + 1));
  return at(h.cyrillic, c);
}

// Ё and ё: Е and е with two copies of the dot of the font's "i", as high above
// the letter as that dot stands above the x-height (which leaves a clear pixel
// row between dots and letter even at the small font's natural size), and far
// enough apart (`spacing` units between their centres) to stay two dots there.
void addDiaeresis(StrokeFontSource& f, const Glyph& i, int xTop, int spacing) {
  std::vector<Stroke> dot = marksAbove(i, xTop);
  if (dot.size() != 1) fail(f.name + ": its \"i\" has no dot to copy");
  const int lift = xTop - extent(Glyph{0, 0, dot}).maxY;
  Stroke second = dot[0];
  for (Pt& p : second) p.x += spacing;
  f.glyphs[kUpperYo] = withMarks(*f.glyphs[upperByte(kE)], {dot[0], second}, f.capTop, lift);
  f.glyphs[kLowerYo] = withMarks(*f.glyphs[lowerByte(kE)], {dot[0], second}, xTop, lift);
}

// The small font: single strokes throughout.  The Hershey Cyrillic glyphs are
// complex (doubled and serifed), so they are simplified; the letters that share
// a shape with Latin ones take the Latin glyph, and И, Й, Ж, Э, Я are built from
// Latin glyphs too, which keeps mixed texts even.  Most lowercase letters are
// small capitals, as in sans-serif Cyrillic; at a few pixels high these read
// better than the Hershey lowercase with its hooks and curled legs.  The breve of
// Й and й (the Hershey one) stands kSmallMarkGap units clear of the letter, one
// and a half pixels at the natural size.
constexpr int kSmallMarkGap = 6;
StrokeFontSource buildSmall(const HersheySet& h, double pixelsPerUnit) {
  StrokeFontSource f;
  f.name = "LITT";
  f.pixelsPerUnit = pixelsPerUnit;
  setCapitals(f, h.latin);
  putAscii(f, h.latin);
  const int mid = (f.capTop + f.baseline) / 2;
  const int xTop = extent(at(h.latin, 'x')).minY;
  const Glyph shortI = simplified(at(h.cyrilc1, kCyrilc1UpperShortI), f.baseline);
  const std::vector<Stroke> breve = marksAbove(shortI, f.capTop);
  if (breve.empty()) fail("cyrilc_1.jhf: its Й has no breve");

  for (int i = 0; i < kAlphabet; ++i) {
    Glyph g;
    if (kLatinTwinUpper[i] != '.')
      g = at(h.latin, kLatinTwinUpper[i]);
    else if (i == kZhe)
      g = zheFromK(at(h.latin, 'K'));
    else if (i == kI)
      g = mirrored(at(h.latin, 'N'));
    else if (i == kShortI)
      g = withMarks(mirrored(at(h.latin, 'N')), breve, f.capTop, kSmallMarkGap);
    else if (i == kReversedE)
      g = reversedCWithBar(at(h.latin, 'C'), mid, 0);
    else if (i == kYa)
      g = mirrored(at(h.latin, 'R'));
    else
      g = simplified(cyrillicLetter(h, true, i), f.baseline);
    f.glyphs[upperByte(i)] = g;
  }
  for (int i = 0; i < kAlphabet; ++i) {
    Glyph g;
    if (kLatinTwinLower[i] != '.')
      g = at(h.latin, kLatinTwinLower[i]);
    else if (i == kBe || i == kEf)
      g = simplified(cyrillicLetter(h, false, i), f.baseline);
    else if (i == kReversedE)
      g = reversedCWithBar(at(h.latin, 'c'), (xTop + f.baseline) / 2, 0);
    else if (i == kShortI)
      g = withMarks(smallCapital(*f.glyphs[upperByte(kI)], f.capTop, f.baseline, xTop), breve, xTop, kSmallMarkGap);
    else
      g = smallCapital(*f.glyphs[upperByte(i)], f.capTop, f.baseline, xTop);
    f.glyphs[lowerByte(i)] = g;
  }
  addDiaeresis(f, at(h.latin, 'i'), xTop, 12);  // three pixels at size 4
  return f;
}

// The triplex font: the serifed Hershey faces as they are, with Й from the
// second Cyrillic font and э made from a mirrored с.
StrokeFontSource buildTriplex(const HersheySet& h, double pixelsPerUnit) {
  StrokeFontSource f;
  f.name = "TRIP";
  f.pixelsPerUnit = pixelsPerUnit;
  setCapitals(f, h.latin);
  putAscii(f, h.latin);
  const int xTop = extent(at(h.latin, 'x')).minY;
  for (int i = 0; i < kAlphabet; ++i) {
    for (bool upper : {true, false}) {
      Glyph g;
      if (i == kShortI && upper)
        g = at(h.cyrilc1, kCyrilc1UpperShortI);
      else if (i == kReversedE && !upper)
        g = reversedCWithBar(at(h.cyrillic, 's'), (xTop + f.baseline) / 2, 1);
      else
        g = cyrillicLetter(h, upper, i);
      f.glyphs[upper ? upperByte(i) : lowerByte(i)] = g;
    }
  }
  addDiaeresis(f, at(h.latin, 'i'), xTop, 8);
  return f;
}

// Every letter, digit and ASCII punctuation mark must draw.
void checkComplete(const StrokeFontSource& f) {
  for (int b = 0x21; b < 0x100; ++b) {
    bool needed = b < 0x7F || cyrillicOf(b) != 0;
    if (needed && (!f.glyphs[b] || f.glyphs[b]->strokes.empty()))
      fail(f.name + ": no glyph for byte " + hex(b, 2) + "h");
  }
}

// ---------------------------------------------------------------------------
// The stroke tables in the layout of platform/fonts.h: x from the glyph's left
// bound, y from the top of the capitals, a pen-up move at the start of every stroke.

struct Op {
  int x, y, draw;
};
struct Table {
  std::vector<Op> ops;
  std::array<std::array<int, 3>, 256> glyphs{};  // first, count, advance
  int capHeight = 0, ascent = 0, descent = 0;
};

Table tabulate(const StrokeFontSource& f) {
  Table t;
  t.capHeight = f.baseline - f.capTop;
  int top = f.capTop, bottom = f.baseline;
  const Glyph* space = f.glyphs[' '] ? &*f.glyphs[' '] : nullptr;
  for (int b = 0; b < 256; ++b) {
    const Glyph* g = f.glyphs[b] ? &*f.glyphs[b] : space;
    int first = static_cast<int>(t.ops.size());
    int advance = g ? g->right - g->left : 0;
    if (g && f.glyphs[b]) {
      for (const auto& s : g->strokes) {
        for (size_t k = 0; k < s.size(); ++k) {
          t.ops.push_back({s[k].x - g->left, s[k].y - f.capTop, k == 0 ? 0 : 1});
          top = std::min(top, s[k].y);
          bottom = std::max(bottom, s[k].y);
        }
        if (s.size() == 1) t.ops.push_back({s[0].x - g->left, s[0].y - f.capTop, 1});
      }
    }
    t.glyphs[b] = {first, static_cast<int>(t.ops.size()) - first, advance};
    if (advance < 0 || advance > 127) fail(f.name + ": advance of byte " + hex(b, 2) + "h out of range");
  }
  for (const Op& o : t.ops)
    if (o.x < -128 || o.x > 127 || o.y < -128 || o.y > 127) fail(f.name + ": a coordinate is out of range");
  if (t.ops.size() > 0xFFFF) fail(f.name + ": too many strokes");
  t.ascent = f.baseline - top;
  t.descent = bottom - f.baseline;
  return t;
}

// ---------------------------------------------------------------------------
// The generated source.

void emitBytes(std::ostream& out, const std::string& name, const std::vector<uint8_t>& bytes, int perLine) {
  out << "const uint8_t " << name << "[" << bytes.size() << "] = {\n";
  for (size_t k = 0; k < bytes.size(); ++k) {
    out << (k % perLine == 0 ? "  " : " ") << "0x" << hex(bytes[k], 2) << ",";
    if (k % perLine == static_cast<size_t>(perLine) - 1 || k + 1 == bytes.size()) out << "\n";
  }
  out << "};\n";
}

void emitStrokeFont(std::ostream& out, const std::string& id, const StrokeFontSource& f, const Table& t) {
  out << "namespace {\nconst StrokeOp k" << id << "Ops[" << t.ops.size() << "] = {\n";
  for (size_t k = 0; k < t.ops.size(); ++k) {
    const Op& o = t.ops[k];
    out << (k % 10 == 0 ? "  " : " ") << "{" << o.x << "," << o.y << "," << o.draw << "},";
    if (k % 10 == 9 || k + 1 == t.ops.size()) out << "\n";
  }
  out << "};\nconst StrokeGlyph k" << id << "Glyphs[256] = {\n";
  for (int b = 0; b < 256; ++b) {
    out << (b % 8 == 0 ? "  " : " ") << "{" << t.glyphs[b][0] << "," << t.glyphs[b][1] << "," << t.glyphs[b][2] << "},";
    if (b % 8 == 7) out << "\n";
  }
  char ppu[32];
  std::snprintf(ppu, sizeof ppu, "%.4ff", f.pixelsPerUnit);
  out << "};\n}  // namespace\n"
      << "const StrokeFont k" << id << " = {\"" << f.name << "\", " << t.capHeight << ", " << t.ascent << ", "
      << t.descent << ", " << ppu << ", k" << id << "Glyphs, k" << id << "Ops};\n\n";
}

std::string generate(const BitmapSource& b8, const BitmapSource& b14, const StrokeFontSource& small,
                     const StrokeFontSource& triplex) {
  std::ostringstream out;
  out << "// Generated by fontgen from the console fonts Cyr_a8x8 and Cyr_a8x14 (console-data)\n"
         "// and the Hershey fonts futural, timesr, cyrillic and cyrilc_1 (hershey-fonts-data).\n"
         "// Do not edit.\n"
         "#include \"platform/fonts.h\"\n\n"
         "namespace platform::fonts::generated {\n\n"
         "extern const BitmapFont kBitmap8x8;\n"
         "extern const BitmapFont kBitmap8x14;\n"
         "extern const StrokeFont kSmall;\n"
         "extern const StrokeFont kTriplex;\n\n"
         "namespace {\n";
  emitBytes(out, "kGlyphs8x8", b8.glyphs, 16);
  emitBytes(out, "kGlyphs8x14", b14.glyphs, 14);
  out << "}  // namespace\n"
         "const BitmapFont kBitmap8x8 = {8, 8, kGlyphs8x8};\n"
         "const BitmapFont kBitmap8x14 = {8, 14, kGlyphs8x14};\n\n";
  emitStrokeFont(out, "Small", small, tabulate(small));
  emitStrokeFont(out, "Triplex", triplex, tabulate(triplex));
  out << "}  // namespace platform::fonts::generated\n";
  return out.str();
}

// ---------------------------------------------------------------------------
// Preview: a grey-scale PNG of every stroked glyph, large, and of sample texts
// at the sizes the program uses.

struct Canvas {
  int w, h;
  std::vector<uint8_t> pix;
  Canvas(int width, int height) : w(width), h(height), pix(static_cast<size_t>(width) * height, 255) {}
  void set(int x, int y, uint8_t v) {
    if (x >= 0 && y >= 0 && x < w && y < h) pix[static_cast<size_t>(y) * w + x] = v;
  }
  void line(int x0, int y0, int x1, int y1, uint8_t v) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    for (int e = dx + dy;;) {
      set(x0, y0, v);
      if (x0 == x1 && y0 == y1) break;
      int e2 = 2 * e;
      if (e2 >= dy) e += dy, x0 += sx;
      if (e2 <= dx) e += dx, y0 += sy;
    }
  }
};

// Draws one glyph of a table with its top of capitals at y; returns the advance.
int drawGlyph(Canvas& c, const Table& t, uint8_t byte, double x, int y, double sx, double sy, uint8_t v) {
  auto [first, count, advance] = t.glyphs[byte];
  int px = 0, py = 0;
  for (int k = first; k < first + count; ++k) {
    int nx = static_cast<int>(std::lround(x + t.ops[k].x * sx));
    int ny = static_cast<int>(std::lround(y + t.ops[k].y * sy));
    if (t.ops[k].draw) c.line(px, py, nx, ny, v);
    px = nx, py = ny;
  }
  return advance;
}

void drawText(Canvas& c, const Table& t, const std::vector<uint8_t>& text, int x, int y, double sx, double sy) {
  double at = x;
  for (uint8_t b : text) at += drawGlyph(c, t, b, at, y, sx, sy, 0) * sx;
}

void drawBitmapGlyph(Canvas& c, const BitmapSource& f, uint8_t byte, int x, int y, int scale) {
  for (int r = 0; r < f.height; ++r)
    for (int k = 0; k < 8; ++k)
      if (f.glyphs[byte * f.height + r] & (0x80 >> k))
        for (int yy = 0; yy < scale; ++yy)
          for (int xx = 0; xx < scale; ++xx) c.set(x + k * scale + xx, y + r * scale + yy, 0);
}

std::string pngOf(const Canvas& c) {
  auto be32 = [](std::string& s, uint32_t v) {
    for (int k = 3; k >= 0; --k) s += static_cast<char>(v >> (8 * k));
  };
  auto chunk = [&](std::string& s, const char* type, const std::string& data) {
    be32(s, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    s += body;
    be32(s,
         static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
  };
  std::string raw;
  for (int y = 0; y < c.h; ++y) {
    raw += '\0';
    raw.append(reinterpret_cast<const char*>(&c.pix[static_cast<size_t>(y) * c.w]), c.w);
  }
  uLongf size = compressBound(raw.size());
  std::string z(size, '\0');
  if (compress(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size()) !=
      Z_OK)
    fail("preview: compression failed");
  z.resize(size);
  std::string header;
  be32(header, c.w);
  be32(header, c.h);
  header += std::string("\x08\x00\x00\x00\x00", 5);
  std::string png = "\x89PNG\r\n\x1a\n";
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", "");
  return png;
}

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

void writePreview(const std::string& path, const BitmapSource& b8, const StrokeFontSource& small,
                  const StrokeFontSource& triplex) {
  const Table ts = tabulate(small), tt = tabulate(triplex);
  const int cell = 48, grid = 16 * cell;
  Canvas c(2 * grid + 20, grid + 400);
  for (int b = 0; b < 256; ++b) {
    int x = (b % 16) * cell, y = (b / 16) * cell;
    drawBitmapGlyph(c, b8, static_cast<uint8_t>(b), x + 1, y + 1, 1);
    for (int k = 0; k < 2; ++k) {
      int ox = x + k * (grid + 20);
      c.line(ox + 10, y + 12, ox + cell - 2, y + 12, 200);
      c.line(ox + 10, y + 33, ox + cell - 2, y + 33, 200);
      drawGlyph(c, k == 0 ? ts : tt, static_cast<uint8_t>(b), ox + 10, y + 12, 1, 1, 0);
    }
  }
  // Samples: ASCII and the code page 866 alphabet (bytes, as the program holds them).
  std::vector<uint8_t> upper, lower;
  for (int i = 0; i < kAlphabet; ++i) {
    upper.push_back(upperByte(i));
    lower.push_back(lowerByte(i));
    if (i == kE) upper.push_back(kUpperYo), lower.push_back(kLowerYo);
  }
  auto ascii = bytesOf("Compile Redraw Show debug ON F9 Alt-R 0123456789 (x+y)*2=z; \"a,b.c\" [ok]");
  int y = grid + 10;
  for (double factor : {0.75, 1.0, 4.0 / 3.0, 1.2}) {
    double s = small.pixelsPerUnit * factor;
    for (const auto* line : {&ascii, &upper, &lower}) {
      drawText(c, ts, *line, 10, y, s, s);
      y += static_cast<int>(std::ceil(40 * s)) + 2;
    }
  }
  drawText(c, ts, bytesOf("TESSELLARIUM"), 10, y, small.pixelsPerUnit * 4, small.pixelsPerUnit * 10);
  double s = triplex.pixelsPerUnit;
  drawText(c, tt, upper, 400, grid + 10, s, s);
  drawText(c, tt, lower, 400, grid + 40, s, s);
  drawText(c, tt, ascii, 400, grid + 70, s * 0.6, s * 0.6);
  writeFile(path, pngOf(c));
}

// ---------------------------------------------------------------------------

// The small font's capitals are about 5 1/4 pixels high at its natural size
// (character size 4), with an advance of about 5 pixels; the triplex font is
// two and a half times larger.
constexpr double kSmallCapPixels = 5.25;
constexpr double kTriplexScale = 2.5;

int run(int argc, char** argv) {
  std::string consoleDir, hersheyDir, outPath, previewPath;
  for (int k = 1; k < argc; ++k) {
    std::string a = argv[k];
    std::string* target = a == "--consolefonts" ? &consoleDir
                          : a == "--hershey"    ? &hersheyDir
                          : a == "--out"        ? &outPath
                          : a == "--preview"    ? &previewPath
                                                : nullptr;
    if (!target || k + 1 == argc)
      fail("usage: fontgen --consolefonts DIR --hershey DIR --out FILE.cpp [--preview FILE.png]");
    *target = argv[++k];
  }
  if (consoleDir.empty() || hersheyDir.empty() || outPath.empty())
    fail("usage: fontgen --consolefonts DIR --hershey DIR --out FILE.cpp [--preview FILE.png]");

  BitmapSource b8 = readPsf1(consoleDir + "/Cyr_a8x8.psf.gz", 8);
  BitmapSource b14 = readPsf1(consoleDir + "/Cyr_a8x14.psf.gz", 14);
  checkCp866Order(b8);
  checkCp866Order(b14);

  HersheySet small{readJhf(hersheyDir + "/futural.jhf"), readJhf(hersheyDir + "/cyrillic.jhf"),
                   readJhf(hersheyDir + "/cyrilc_1.jhf")};
  HersheySet triplex{readJhf(hersheyDir + "/timesr.jhf"), small.cyrillic, small.cyrilc1};
  Box cap = extent(at(small.latin, 'H'));
  double smallPpu = kSmallCapPixels / (cap.maxY - cap.minY);
  StrokeFontSource litt = buildSmall(small, smallPpu);
  StrokeFontSource trip = buildTriplex(triplex, smallPpu * kTriplexScale);
  checkComplete(litt);
  checkComplete(trip);

  writeFile(outPath, generate(b8, b14, litt, trip));
  if (!previewPath.empty()) writePreview(previewPath, b8, litt, trip);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fontgen: %s\n", e.what());
    return 1;
  }
}
