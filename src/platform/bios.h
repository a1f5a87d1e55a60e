// The BIOS: tick counter, keyboard buffer and interrupt vectors, video modes, the
// text screen and its cursor, teletype output; plus the screen-and-keyboard kit
// that the run-time library builds on them (key tests and reads, text mode).
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::bios {

// ---------------------------------------------------------------------------
// Tick counter.  The system timer ticks 1193182 / 65536 = 18.2065 times a second.
constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
constexpr uint32_t kTicksPerDay = 0x1800B0;

// The count at 0040:006C: ticks since midnight, back to 0 at midnight.
uint32_t tickCount();
// The same count, but it goes on past midnight instead of starting again; waits
// measure elapsed time on it.  Its value at power-on equals tickCount().
uint32_t monotonicTicks();
// Machine time at which monotonicTicks() reaches `tick`.
uint64_t timeOfTick(uint32_t tick);
// Idle until the tick count next changes (or an event is due).
void idleUntilNextTick();

// ---------------------------------------------------------------------------
// Interrupts.  The CPU's interrupt flag: while interrupts are masked the host
// holds keyboard and print-screen interrupts back and delivers them when they are
// enabled again.  The guard nests.
class InterruptsMasked {
 public:
  InterruptsMasked();
  ~InterruptsMasked();
  InterruptsMasked(const InterruptsMasked&) = delete;
  InterruptsMasked& operator=(const InterruptsMasked&) = delete;
};
bool interruptsEnabled();

using InterruptHandler = void (*)();
constexpr int kKeyboardVector = 0x09;
constexpr int kPrintScreenVector = 0x05;
InterruptHandler vector(int number);
void setVector(int number, InterruptHandler handler);

// The host's side: a key stroke arrives.  The keyboard controller's latch holds
// the stroke and vector 9 is called (now, or when interrupts are enabled again).
void keyStroke(uint8_t scanCode, uint8_t character);
void printScreenPressed();
// What the keyboard controller holds (scan code x 256 + character), for handlers.
uint16_t keyboardLatch();
// The BIOS's own keyboard handler: puts the latched key into the buffer.
void biosKeyboardHandler();
// The BIOS's own print-screen handler (does nothing on this machine).
void biosPrintScreenHandler();
// Delivers interrupts held back (called by the clock's servicing).  Does nothing
// while interrupts are masked, while a handler runs or inside the attendant.
void deliverPendingInterrupts();
bool interruptPending();
bool keyStrokePending();  // a key stroke waits for vector 9
bool inInterruptHandler();

// ---------------------------------------------------------------------------
// The keyboard buffer: the BIOS's ring of 16 words in the data area with a head
// and a tail; it holds at most 15 keys (full when the tail is one behind the head).
// A key is scan code x 256 + character.
bool keyWaiting();                              // int 16h function 1 (services the host first)
uint16_t readKeyWord();                         // int 16h function 0: waits for a key (idling)
bool stuffKey(uint16_t key);                    // put at the tail; false (dropped) when full
void stuffString(std::string_view characters);  // each character with scan code 0
void clearKeyboardBuffer();                     // also forgets the scan code that readKey keeps
int keysInBuffer();
// For interrupt handlers: take the oldest or the newest key out of the buffer
// without servicing the clock; false when it is empty.
bool takeOldestKey(uint16_t& key);
bool takeNewestKey(uint16_t& key);

// The run-time library's key functions: ReadKey gives the character, and for a
// character 0 the next ReadKey gives the scan code.
bool keyPressed();
uint8_t readKey();

// ---------------------------------------------------------------------------
// Video.  Modes 3 (80 x 25 colour text) and 0x10 (EGA 640 x 350, 16 colours).
constexpr uint8_t kTextMode = 0x03;
constexpr uint8_t kEgaHiMode = 0x10;
void setVideoMode(uint8_t mode);  // clears the screen of that mode
uint8_t videoMode();              // int 10h function 0Fh

// The text screen: 4000 bytes at B800:0000, character then attribute per cell.
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
uint8_t* textMemory();
uint64_t textGeneration();  // changes whenever the text screen or cursor changes

// Cursor of page 0 (rows and columns from 0).
void setCursorPosition(uint8_t row, uint8_t column);
uint16_t cursorPosition();  // row x 256 + column, as int 10h function 3 gives it
// Cursor shape as start and end scan lines (normal: 12, 13 in an 8 x 14 cell);
// start bit 5 set hides it.
void setCursorShape(uint8_t start, uint8_t end);
uint16_t cursorShape();
void setNormalCursor();

// Teletype output (int 10h function 0Eh).  In text mode the character goes to the
// cursor keeping the cell's attribute; in mode 10h the 8 x 14 cell on page 0 gets
// the glyph in `colour` on black (with bit 7 of `colour` the glyph is
// exclusive-ored onto the picture instead).  CR, LF, BS and BEL act; column 80
// wraps; the last row scrolls.
void teletype(uint8_t character, uint8_t colour, uint8_t page = 0);

// The run-time library's text screen helpers.
void clearTextScreen(uint8_t attribute = 0x07);  // and the cursor to the top left
void setTextAttribute(uint8_t attribute);
// The run-time library's console output on the text screen: like teletype, but
// the character takes the text attribute, and scrolled-in rows are blank in it.
// Does nothing outside text mode.
void writeConsoleChar(uint8_t character);

// Power-on state: tick origin, empty keyboard buffer, BIOS handlers on the
// vectors, interrupts enabled, mode 3 with a clear screen.
void reset();

}  // namespace platform::bios
