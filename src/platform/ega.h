// The EGA adapter: 4 bit planes of a 64 KiB window at A000h, two 640 x 350 pages
// (page 0 at offset 0000h, page 1 at 8000h), 80 bytes per row and plane; the
// graphics controller and sequencer registers that programs set; 16 palette
// registers of 6 bits (rgbRGB); the vertical retrace on a 70 Hz timeline.
#pragma once

#include <array>
#include <cstdint>

namespace platform::ega {

constexpr int kWidth = 640;
constexpr int kHeight = 350;
constexpr int kBytesPerRow = 80;
constexpr uint16_t kPageSize = 0x8000;  // page 1 starts here
constexpr uint16_t kPageOffset[2] = {0x0000, 0x8000};
constexpr int kPlaneBytes = 0x10000;

// Direct plane access for the graphics library and the hosts.  Offsets wrap
// inside the 64 KiB window.
uint8_t* plane(int p);
inline uint16_t offsetOf(int page, int x, int y) {
  return static_cast<uint16_t>(kPageOffset[page & 1] + y * kBytesPerRow + (x >> 3));
}
// Colour number 0..15 of a pixel of a page (before the palette).
uint8_t pixel(int page, int x, int y);
void setPixel(int page, int x, int y, uint8_t colour);

// CPU access through the graphics controller, as code that works on display
// memory directly sees it.  A read loads the four latches and returns the plane
// that read map select names (read mode 0).  A write in write mode 0 stores the
// byte into the planes enabled by the map mask, through the bit mask (bits outside
// it come from the latches); write mode 1 stores the latches (the latch copy);
// write mode 2 spreads bit p of the value over plane p, through the bit mask.
// Set/reset, rotation and the logical functions are not there (nothing uses them).
uint8_t cpuRead(uint16_t offset);
void cpuWrite(uint16_t offset, uint8_t value);

// Registers.
enum GraphicsIndex : uint8_t { kReadMapSelect = 4, kModeRegister = 5, kBitMask = 8 };
enum SequencerIndex : uint8_t { kMapMask = 2 };
void setGraphicsRegister(uint8_t index, uint8_t value);
uint8_t graphicsRegister(uint8_t index);
void setSequencerRegister(uint8_t index, uint8_t value);
uint8_t sequencerRegister(uint8_t index);

// Palette registers: colour number -> 6-bit rgbRGB value.
constexpr std::array<uint8_t, 16> kDefaultPalette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                     0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
void setPaletteRegister(int index, uint8_t value);
uint8_t paletteRegister(int index);
const std::array<uint8_t, 16>& palette();
// 0xRRGGBB of a 6-bit palette value (each gun 0, 0x55, 0xAA or 0xFF).
uint32_t rgbOf(uint8_t value);

// The page the monitor shows (0 or 1).
void setVisiblePage(int page);
int visiblePage();

// Vertical retrace: frames of 1/70 s; the retrace is the last part of each frame.
constexpr uint64_t kFrameMicros = 1'000'000 / 70;  // 14285 us
constexpr uint64_t kRetraceMicros = 1'400;
bool inVerticalRetrace();  // input status register bit 3 (reads the clock)
// Waits until a retrace is in progress and then until it has ended (the start of
// the next frame).
void waitRetraceEnd();

// Change tracking for hosts: bumps whenever the planes, the palette or the visible
// page change.  Cheap to read.
uint64_t generation();
void touch();  // for code that writes plane() memory directly

// Power-on state: planes cleared, default palette and registers, page 0 shown.
void reset();

}  // namespace platform::ega
