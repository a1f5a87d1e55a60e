// The BIOS of the stand-in PC: the tick counter (computed from machine time),
// interrupt vectors and their delivery, the keyboard ring, video modes, the text
// screen and teletype output.
#include "platform/bios.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>

#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/ega.h"
#include "platform/fonts.h"
#include "platform/mouse.h"
#include "platform/trace.h"

namespace platform::bios {
namespace {

// ---------------------------------------------------------------------------
// Ticks: 1193182 / 65536 per second.  With D = 65536 * 10^6, the count at M
// microseconds after midnight is floor(M * 1193182 / D), computed in two parts
// so that nothing overflows and nothing drifts.
constexpr uint64_t kPitHz = 1193182;
constexpr uint64_t kMicrosPerTickDenominator = 65536ull * 1'000'000ull;

uint64_t originMicros() { return static_cast<uint64_t>(dos::config().startSecondOfDay % 86400) * kMicrosPerSecond; }

uint64_t ticksAt(MachineTime t) {
  const uint64_t m = originMicros() + t;
  return (m / kMicrosPerTickDenominator) * kPitHz +
         (m % kMicrosPerTickDenominator) * kPitHz / kMicrosPerTickDenominator;
}

// The first machine time whose tick count reaches `tick`.
MachineTime timeOfAbsoluteTick(uint64_t tick) {
  const uint64_t q = tick / kPitHz, r = tick % kPitHz;
  const uint64_t m = q * kMicrosPerTickDenominator + (r * kMicrosPerTickDenominator + kPitHz - 1) / kPitHz;
  const uint64_t origin = originMicros();
  return m > origin ? m - origin : 0;
}

// ---------------------------------------------------------------------------
// Interrupts.
int g_maskDepth = 0;
bool g_inHandler = false;
std::array<InterruptHandler, 256> g_vectors{};
// Strokes waiting for vector 9.  The keyboard itself buffers a few strokes while
// the CPU does not answer; beyond that it drops them.
std::deque<uint16_t> g_strokes;
constexpr size_t kKeyboardFifo = 16;
bool g_printScreen = false;
uint16_t g_latch = 0;

struct HandlerScope {
  HandlerScope() { g_inHandler = true; }
  ~HandlerScope() { g_inHandler = false; }
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;
};

void callVector(int number) {
  HandlerScope scope;  // cleared again if the handler ends the program
  if (InterruptHandler h = g_vectors[number]) h();
}

// ---------------------------------------------------------------------------
// Keyboard ring: 16 words, head = next to read, tail = next free.
std::array<uint16_t, 16> g_ring{};
int g_head = 0, g_tail = 0;
bool g_haveScan = false;  // readKey's extended-key second half
uint8_t g_scan = 0;

bool ringPut(uint16_t key) {
  const int next = (g_tail + 1) % 16;
  if (next == g_head) return false;
  g_ring[g_tail] = key;
  g_tail = next;
  return true;
}

// ---------------------------------------------------------------------------
// Video.
uint8_t g_mode = kTextMode;
std::array<uint8_t, kTextColumns * kTextRows * 2> g_text{};
std::array<uint8_t, kTextColumns * kTextRows * 2> g_shadow{};
uint64_t g_generation = 1;
uint8_t g_row = 0, g_column = 0;
uint8_t g_cursorStart = 12, g_cursorEnd = 13;
uint8_t g_textAttr = 0x07;

constexpr int kGlyphHeight = 14;

void fillText(uint8_t attribute) {
  for (size_t i = 0; i < g_text.size(); i += 2) {
    g_text[i] = ' ';
    g_text[i + 1] = attribute;
  }
}

bool isText() { return g_mode == kTextMode; }

void scrollText(uint8_t attribute) {
  constexpr size_t row = kTextColumns * 2;
  std::memmove(g_text.data(), g_text.data() + row, g_text.size() - row);
  for (size_t i = g_text.size() - row; i < g_text.size(); i += 2) {
    g_text[i] = ' ';
    g_text[i + 1] = attribute;
  }
}

void scrollGraphics() {
  constexpr size_t band = kGlyphHeight * ega::kBytesPerRow;
  constexpr size_t screen = ega::kHeight * ega::kBytesPerRow;
  for (int p = 0; p < 4; ++p) {
    uint8_t* plane = ega::plane(p);  // page 0 starts at offset 0
    std::memmove(plane, plane + band, screen - band);
    std::memset(plane + screen - band, 0, band);
  }
  ega::touch();
}

uint8_t& cell(int row, int column) { return g_text[(row * kTextColumns + column) * 2]; }

// The last row scrolls; a text scroll blanks the new row in `attribute`.
void lineFeed(uint8_t attribute) {
  if (g_row + 1 < kTextRows) {
    ++g_row;
  } else if (isText()) {
    scrollText(attribute);
  } else if (g_mode == kEgaHiMode) {
    scrollGraphics();
  }
}

void drawGlyph(uint8_t character, uint8_t colour) {
  const auto& font = fonts::bitmap8x14();
  const uint8_t* glyph = font.glyph(character);
  const int x0 = g_column * 8, y0 = g_row * kGlyphHeight;
  const bool xorMode = colour & 0x80;
  const uint8_t c = colour & 0x0F;
  // The BIOS writes the whole cell: the glyph in the colour on black, so a
  // character replaces the one beneath it.  Exclusive-or touches the glyph only.
  for (int y = 0; y < kGlyphHeight; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool on = glyph[y] & (0x80 >> x);
      if (xorMode && !on) continue;
      const uint8_t now = xorMode ? static_cast<uint8_t>(ega::pixel(0, x0 + x, y0 + y) ^ c) : on ? c : 0;
      ega::setPixel(0, x0 + x, y0 + y, now);
    }
  }
}

// One character of teletype or console output.  `attribute` < 0 keeps the
// cell's attribute (BIOS teletype); otherwise the cell takes it (console).
void output(uint8_t character, uint8_t colour, int attribute) {
  const uint8_t scrollAttr = attribute >= 0 ? static_cast<uint8_t>(attribute) : (&cell(g_row, g_column))[1];
  switch (character) {
    case 7:  // the bell: the beep is left out
      return;
    case 8:
      if (g_column > 0) --g_column;
      break;
    case 10:
      lineFeed(scrollAttr);
      break;
    case 13:
      g_column = 0;
      break;
    default:
      if (isText()) {
        cell(g_row, g_column) = character;
        if (attribute >= 0) (&cell(g_row, g_column))[1] = static_cast<uint8_t>(attribute);
      } else if (g_mode == kEgaHiMode) {
        drawGlyph(character, colour);
      }
      if (++g_column >= kTextColumns) {
        g_column = 0;
        lineFeed(scrollAttr);
      }
      break;
  }
  ++g_generation;
}

}  // namespace

// ---------------------------------------------------------------------------
uint32_t tickCount() { return static_cast<uint32_t>(ticksAt(clock::now()) % kTicksPerDay); }

uint32_t monotonicTicks() { return static_cast<uint32_t>(ticksAt(clock::now())); }

uint64_t timeOfTick(uint32_t tick) { return timeOfAbsoluteTick(tick); }

void idleUntilNextTick() { clock::idleUntil(timeOfAbsoluteTick(ticksAt(clock::peek()) + 1)); }

// ---------------------------------------------------------------------------
InterruptsMasked::InterruptsMasked() { ++g_maskDepth; }
InterruptsMasked::~InterruptsMasked() {
  if (g_maskDepth > 0) --g_maskDepth;
}

bool interruptsEnabled() { return g_maskDepth == 0 && !g_inHandler; }

InterruptHandler vector(int number) { return g_vectors[number & 0xFF]; }
void setVector(int number, InterruptHandler handler) { g_vectors[number & 0xFF] = handler; }

void keyStroke(uint8_t scanCode, uint8_t character) {
  if (g_strokes.size() < kKeyboardFifo) {
    g_strokes.push_back(static_cast<uint16_t>(scanCode << 8 | character));
  }
  deliverPendingInterrupts();
}

void printScreenPressed() {
  g_printScreen = true;
  deliverPendingInterrupts();
}

uint16_t keyboardLatch() { return g_latch; }

void biosKeyboardHandler() {
  if (g_latch != 0) ringPut(g_latch);  // a full ring drops the key
}

void biosPrintScreenHandler() {}

void deliverPendingInterrupts() {
  for (;;) {
    if (g_maskDepth > 0 || g_inHandler || clock::servicing()) return;
    if (!g_strokes.empty()) {
      g_latch = g_strokes.front();
      g_strokes.pop_front();
      callVector(kKeyboardVector);
    } else if (g_printScreen) {
      g_printScreen = false;
      callVector(kPrintScreenVector);
    } else if (mouse::eventPending()) {
      HandlerScope scope;
      mouse::deliverPendingEvent();
    } else {
      return;
    }
  }
}

bool interruptPending() { return !g_strokes.empty() || g_printScreen || mouse::eventPending(); }
bool keyStrokePending() { return !g_strokes.empty(); }
bool inInterruptHandler() { return g_inHandler; }

// ---------------------------------------------------------------------------
bool keyWaiting() {
  clock::now();
  return g_head != g_tail;
}

uint16_t readKeyWord() {
  for (;;) {
    uint16_t key;
    clock::now();
    if (takeOldestKey(key)) {
      trace::Event("key").str("kind", "read").num("code", key).emit();
      return key;
    }
    idleUntilNextTick();
  }
}

bool stuffKey(uint16_t key) {
  if (!ringPut(key)) return false;
  trace::Event("key").str("kind", "stuffed").num("code", key).emit();
  return true;
}

void stuffString(std::string_view characters) {
  for (char c : characters) stuffKey(static_cast<uint8_t>(c));
}

void clearKeyboardBuffer() {
  g_head = g_tail;
  g_haveScan = false;
}

int keysInBuffer() { return (g_tail - g_head + 16) % 16; }

bool takeOldestKey(uint16_t& key) {
  if (g_head == g_tail) return false;
  key = g_ring[g_head];
  g_head = (g_head + 1) % 16;
  return true;
}

bool takeNewestKey(uint16_t& key) {
  if (g_head == g_tail) return false;
  g_tail = (g_tail + 15) % 16;
  key = g_ring[g_tail];
  return true;
}

bool keyPressed() { return g_haveScan || keyWaiting(); }

uint8_t readKey() {
  if (g_haveScan) {
    clock::now();
    g_haveScan = false;
    return g_scan;
  }
  const uint16_t key = readKeyWord();
  const auto character = static_cast<uint8_t>(key & 0xFF);
  if (character == 0) {
    g_haveScan = true;
    g_scan = static_cast<uint8_t>(key >> 8);
  }
  return character;
}

// ---------------------------------------------------------------------------
void setVideoMode(uint8_t mode) {
  // The adapter here knows colour text and the EGA high-resolution mode only.
  if (mode != kTextMode && mode != kEgaHiMode) return;
  g_mode = mode;
  if (mode == kTextMode) {
    fillText(0x07);
    setNormalCursor();
  } else {
    ega::reset();
  }
  g_row = g_column = 0;
  ++g_generation;
  trace::Event("mode").num("mode", mode).emit();
}

uint8_t videoMode() { return g_mode; }

uint8_t* textMemory() { return g_text.data(); }

uint64_t textGeneration() {
  // Code writes the text memory directly too (a snapshot read back into it), so
  // compare with what was seen last time.
  if (std::memcmp(g_shadow.data(), g_text.data(), g_text.size()) != 0) {
    g_shadow = g_text;
    ++g_generation;
  }
  return g_generation;
}

void setCursorPosition(uint8_t row, uint8_t column) {
  g_row = std::min<uint8_t>(row, kTextRows - 1);
  g_column = std::min<uint8_t>(column, kTextColumns - 1);
  ++g_generation;
}

uint16_t cursorPosition() { return static_cast<uint16_t>(g_row << 8 | g_column); }

void setCursorShape(uint8_t start, uint8_t end) {
  g_cursorStart = start;
  g_cursorEnd = end;
  ++g_generation;
}

uint16_t cursorShape() { return static_cast<uint16_t>(g_cursorStart << 8 | g_cursorEnd); }

void setNormalCursor() { setCursorShape(12, 13); }

void teletype(uint8_t character, uint8_t colour, uint8_t page) {
  if (page != 0) return;  // only page 0 exists on this adapter's emulation
  output(character, colour, -1);
}

void clearTextScreen(uint8_t attribute) {
  fillText(attribute);
  g_row = g_column = 0;
  ++g_generation;
}

void setTextAttribute(uint8_t attribute) { g_textAttr = attribute; }

void writeConsoleChar(uint8_t character) {
  if (!isText()) return;
  output(character, 0, g_textAttr);
}

void reset() {
  g_maskDepth = 0;
  g_inHandler = false;
  g_vectors.fill(nullptr);
  g_vectors[kKeyboardVector] = biosKeyboardHandler;
  g_vectors[kPrintScreenVector] = biosPrintScreenHandler;
  g_strokes.clear();
  g_printScreen = false;
  g_latch = 0;
  g_head = g_tail = 0;
  g_haveScan = false;
  g_mode = kTextMode;
  fillText(0x07);
  g_row = g_column = 0;
  g_cursorStart = 12;
  g_cursorEnd = 13;
  g_textAttr = 0x07;
  ++g_generation;
}

}  // namespace platform::bios
