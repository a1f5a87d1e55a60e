// Screen rectangle files.  The rectangle is widened to whole bytes and copied
// plane by plane between display page 0 and the file, straight through the EGA
// registers; the graphics library is not involved.
#include "screen/screen_rect.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/dos.h"
#include "platform/ega.h"
#include "platform/graph.h"

namespace velt::screen {

namespace dos = platform::dos;
namespace ega = platform::ega;
namespace graph = platform::graph;

namespace {

constexpr int kReadError = 100;
constexpr int kWriteError = 101;

// The transfer buffer: 65000 bytes, or all of the largest free block when that
// is no more than 65500 bytes.
uint32_t transferBufferSize() {
  const uint32_t largest = dos::maxAvail();
  return largest <= 65500 ? largest : 65000;
}

void writeOrDie(dos::File& file, const void* data, uint32_t n) {
  if (n > 0 && file.write(data, n) != 0) dos::runError(kWriteError);
}

// Reads up to n bytes; the part the file no longer holds reads as zeros, so a
// truncated file leaves that part of the rectangle black.
void readOrDie(dos::File& file, uint8_t* data, uint32_t n) {
  uint32_t got = 0;
  if (file.read(data, n, &got) != 0) dos::runError(kReadError);
  if (got < n) std::memset(data + got, 0, n - got);
}

}  // namespace

void saveScreenRect(int x1, int y1, int x2, int y2, std::string_view name, bool& ok) {
  ok = true;
  dos::File file;
  // Created exclusively: a scratch file never overwrites an existing one.
  if (file.create(std::string(name) + ".ptr", /*exclusive=*/true) != 0) {
    ok = false;
    return;
  }
  const int firstByte = x1 / 8;
  const uint16_t w = static_cast<uint16_t>(x2 / 8 - firstByte + 1);
  const uint16_t header[2] = {static_cast<uint16_t>(y2 - y1), w};
  uint8_t headerBytes[4] = {static_cast<uint8_t>(header[0] & 0xFF), static_cast<uint8_t>(header[0] >> 8),
                            static_cast<uint8_t>(header[1] & 0xFF), static_cast<uint8_t>(header[1] >> 8)};
  writeOrDie(file, headerBytes, sizeof headerBytes);

  ega::setGraphicsRegister(ega::kModeRegister, 0);
  ega::setGraphicsRegister(ega::kReadMapSelect, 0);

  // Never smaller than one row, so that every row fits once the buffer is flushed.
  const uint32_t bufferSize = std::max<uint32_t>(transferBufferSize(), w);
  auto* buffer = static_cast<uint8_t*>(dos::getMem(bufferSize));
  uint32_t filled = 0;
  for (int plane = 0; plane < 4; ++plane) {
    ega::setGraphicsRegister(ega::kReadMapSelect, static_cast<uint8_t>(plane));
    for (int y = y1; y <= y2; ++y) {
      if (filled + w > bufferSize) {
        writeOrDie(file, buffer, filled);
        filled = 0;
      }
      const uint16_t rowStart = static_cast<uint16_t>(ega::kBytesPerRow * y + firstByte);
      for (int k = 0; k < w; ++k) buffer[filled + k] = ega::cpuRead(static_cast<uint16_t>(rowStart + k));
      filled += w;
    }
  }
  writeOrDie(file, buffer, filled);
  dos::freeMem(buffer, bufferSize);
  if (file.close() != 0) dos::runError(kWriteError);
  ega::setGraphicsRegister(ega::kReadMapSelect, 0);
  ega::setGraphicsRegister(ega::kModeRegister, 0);
}

void loadScreenRect(int x, int y, std::string_view name, bool deleteAfter, bool& ok) {
  ok = true;
  std::string fileName(name);
  if (fileName.find('.') == std::string::npos) fileName += ".ptr";
  dos::File file;
  if (file.open(fileName) != 0) {
    ok = false;
    return;
  }
  uint8_t headerBytes[4];
  uint32_t got = 0;
  if (file.read(headerBytes, sizeof headerBytes, &got) != 0 || got != sizeof headerBytes) dos::runError(kReadError);
  const int r = headerBytes[0] | (headerBytes[1] << 8);  // rows - 1
  const int w = headerBytes[2] | (headerBytes[3] << 8);  // bytes per row and plane

  // Clipping to the viewport, in whole bytes at the sides and whole rows at the
  // top and bottom.
  const graph::ViewPort vp = graph::getViewSettings();
  int left = 0, px = x + vp.x1;
  if (x < 0) {
    left = -x / 8 + 1;
    px = vp.x1;
  }
  int right = 0;
  if (vp.x2 < px + (w - 1) * 8) right = w - (vp.x2 - px) / 8;
  int top = 0, py = y + vp.y1;
  if (y < 0) {
    top = -y;
    py = vp.y1;
  }
  const int bottom = std::max(0, r - (vp.y2 - py));
  const int rowBytes = w - left - right;
  const int rowsDrawn = r - top - bottom + 1;

  ega::setGraphicsRegister(ega::kModeRegister, 0);
  ega::setGraphicsRegister(ega::kBitMask, 0xFF);
  ega::setSequencerRegister(ega::kMapMask, 1);

  uint8_t* buffer = nullptr;
  uint32_t bufferSize = 0;
  if (w > 0) {
    // A whole number of rows, and at least one.
    bufferSize = std::max<uint32_t>(transferBufferSize() / w * w, w);
    buffer = static_cast<uint8_t*>(dos::getMem(bufferSize));
    uint32_t position = bufferSize;  // empty: the first row fills it
    for (int plane = 0; plane < 4; ++plane) {
      ega::setSequencerRegister(ega::kMapMask, static_cast<uint8_t>(1 << plane));
      for (int row = 0; row <= r; ++row) {
        if (position >= bufferSize) {
          readOrDie(file, buffer, bufferSize);
          position = 0;
        }
        const int drawnRow = row - top;
        if (drawnRow >= 0 && drawnRow < rowsDrawn && rowBytes > 0) {
          const uint16_t rowStart = static_cast<uint16_t>(ega::kBytesPerRow * (py + drawnRow) + px / 8);
          for (int k = 0; k < rowBytes; ++k) {
            ega::cpuWrite(static_cast<uint16_t>(rowStart + k), buffer[position + left + k]);
          }
        }
        position += w;
      }
    }
  }
  file.close();
  if (deleteAfter) dos::eraseFile(fileName);
  if (buffer != nullptr) dos::freeMem(buffer, bufferSize);
  ega::setSequencerRegister(ega::kMapMask, 0x0F);
  ega::setGraphicsRegister(ega::kModeRegister, 0);
}

}  // namespace velt::screen
