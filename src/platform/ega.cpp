// The EGA adapter: display memory, the graphics controller and sequencer
// registers that programs program, the palette registers, the shown page and
// the vertical retrace.
#include "platform/ega.h"

#include <cstring>

#include "platform/clock.h"

namespace platform::ega {

namespace {

struct Adapter {
  uint8_t planes[4][kPlaneBytes];
  uint8_t latches[4];
  uint8_t graphics[9];
  uint8_t sequencer[5];
  std::array<uint8_t, 16> palette;
  int visiblePage;
  uint64_t generation;
};

void resetRegisters(Adapter& a) {
  std::memset(a.latches, 0, sizeof a.latches);
  std::memset(a.graphics, 0, sizeof a.graphics);
  std::memset(a.sequencer, 0, sizeof a.sequencer);
  a.graphics[kBitMask] = 0xFF;
  a.sequencer[kMapMask] = 0x0F;
  a.palette = kDefaultPalette;
  a.visiblePage = 0;
}

// One adapter for the life of the process (256 KiB of planes, so on the heap);
// powerOn resets it.
Adapter& adapter() {
  static Adapter* a = [] {
    auto* created = new Adapter{};
    resetRegisters(*created);
    created->generation = 1;
    return created;
  }();
  return *a;
}

}  // namespace

uint8_t* plane(int p) { return adapter().planes[p & 3]; }

uint8_t pixel(int page, int x, int y) {
  const Adapter& a = adapter();
  const uint16_t off = offsetOf(page, x, y);
  const int shift = 7 - (x & 7);
  uint8_t colour = 0;
  for (int p = 0; p < 4; ++p) colour |= static_cast<uint8_t>(((a.planes[p][off] >> shift) & 1) << p);
  return colour;
}

void setPixel(int page, int x, int y, uint8_t colour) {
  Adapter& a = adapter();
  const uint16_t off = offsetOf(page, x, y);
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
  for (int p = 0; p < 4; ++p) {
    if ((colour >> p) & 1)
      a.planes[p][off] |= bit;
    else
      a.planes[p][off] &= static_cast<uint8_t>(~bit);
  }
  ++a.generation;
}

uint8_t cpuRead(uint16_t offset) {
  Adapter& a = adapter();
  for (int p = 0; p < 4; ++p) a.latches[p] = a.planes[p][offset];
  return a.latches[a.graphics[kReadMapSelect] & 3];
}

void cpuWrite(uint16_t offset, uint8_t value) {
  Adapter& a = adapter();
  const uint8_t enabled = a.sequencer[kMapMask];
  const uint8_t mask = a.graphics[kBitMask];
  const int mode = a.graphics[kModeRegister] & 3;
  for (int p = 0; p < 4; ++p) {
    if (!((enabled >> p) & 1)) continue;
    uint8_t stored;
    switch (mode) {
      case 1:  // latch copy: the bit mask does not apply
        stored = a.latches[p];
        break;
      case 2: {  // colour in the low nibble, one bit per plane, through the bit mask
        const uint8_t fill = ((value >> p) & 1) ? 0xFF : 0x00;
        stored = static_cast<uint8_t>((fill & mask) | (a.latches[p] & ~mask));
        break;
      }
      default:  // 0 (and the VGA-only 3, which an EGA does not have)
        stored = static_cast<uint8_t>((value & mask) | (a.latches[p] & ~mask));
        break;
    }
    a.planes[p][offset] = stored;
  }
  ++a.generation;
}

void setGraphicsRegister(uint8_t index, uint8_t value) {
  if (index < sizeof adapter().graphics) adapter().graphics[index] = value;
}
uint8_t graphicsRegister(uint8_t index) { return index < sizeof adapter().graphics ? adapter().graphics[index] : 0; }
void setSequencerRegister(uint8_t index, uint8_t value) {
  if (index < sizeof adapter().sequencer) adapter().sequencer[index] = value;
}
uint8_t sequencerRegister(uint8_t index) { return index < sizeof adapter().sequencer ? adapter().sequencer[index] : 0; }

void setPaletteRegister(int index, uint8_t value) {
  if (index < 0 || index > 15) return;
  Adapter& a = adapter();
  value &= 0x3F;
  if (a.palette[index] == value) return;
  a.palette[index] = value;
  ++a.generation;
}
uint8_t paletteRegister(int index) { return index >= 0 && index < 16 ? adapter().palette[index] : 0; }
const std::array<uint8_t, 16>& palette() { return adapter().palette; }

uint32_t rgbOf(uint8_t value) {
  // rgbRGB: the low three bits are the 2/3-intensity guns (blue, green, red),
  // the high three the 1/3-intensity ones.
  auto gun = [value](int primaryBit, int secondaryBit) -> uint32_t {
    return (((value >> primaryBit) & 1) ? 0xAAu : 0u) + (((value >> secondaryBit) & 1) ? 0x55u : 0u);
  };
  return gun(2, 5) << 16 | gun(1, 4) << 8 | gun(0, 3);
}

void setVisiblePage(int page) {
  Adapter& a = adapter();
  page &= 1;
  if (a.visiblePage == page) return;
  a.visiblePage = page;
  ++a.generation;
}
int visiblePage() { return adapter().visiblePage; }

bool inVerticalRetrace() {
  const MachineTime t = clock::now();
  return t % kFrameMicros >= kFrameMicros - kRetraceMicros;
}

void waitRetraceEnd() {
  // Polling the status register for "in retrace" and then for "not in retrace"
  // ends at the first moment of the next frame, wherever in this frame it began.
  const MachineTime t = clock::now();
  clock::waitUntil((t / kFrameMicros + 1) * kFrameMicros);
}

uint64_t generation() { return adapter().generation; }
void touch() { ++adapter().generation; }

void reset() {
  Adapter& a = adapter();
  std::memset(a.planes, 0, sizeof a.planes);
  resetRegisters(a);
  ++a.generation;
}

}  // namespace platform::ega
