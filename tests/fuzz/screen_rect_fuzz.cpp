// The screen rectangle loader on arbitrary files.  Input: x and y (16-bit, little
// endian), one byte choosing the viewport, whether the file is deleted after and
// the heap (its top five bits: 0 an ample heap, else a small one of an odd
// size, so that the transfer buffer is small and refilled often), then the
// file's bytes.  The loader must draw inside the viewport only (widened to whole
// bytes), leave page 1 alone, end with a read error (100) only for a header it
// cannot read and with a heap overflow (203) only on a small heap, delete the
// file exactly when asked, and never touch memory outside its buffer.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <vector>

#include "fuzz_machine.h"
#include "platform/ega.h"
#include "platform/graph.h"
#include "screen/screen_rect.h"

namespace {

namespace fs = std::filesystem;
namespace ega = platform::ega;
namespace graph = platform::graph;

struct View {
  int x1, y1, x2, y2;
};
constexpr View kViews[4] = {{0, 0, 639, 349}, {100, 50, 299, 149}, {3, 7, 12, 9}, {600, 300, 639, 349}};

// Display memory filled with a pattern that no byte of the file is likely to
// repeat everywhere, and a copy of it to compare with.
std::vector<uint8_t> fillPlanes() {
  std::vector<uint8_t> before;
  for (int p = 0; p < 4; ++p) {
    uint8_t* plane = ega::plane(p);
    for (int i = 0; i < 0x10000; ++i) plane[i] = static_cast<uint8_t>(0x5A ^ (i * 7) ^ (p << 4));
    before.insert(before.end(), plane, plane + 0x10000);
  }
  return before;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const auto x = static_cast<int16_t>(data[0] | (data[1] << 8));
  const auto y = static_cast<int16_t>(data[2] | (data[3] << 8));
  const View view = kViews[data[4] & 3];
  const bool deleteAfter = (data[4] & 4) != 0;
  const uint32_t smallHeap = data[4] >> 3;
  fuzz::powerOn(smallHeap ? 2048 + 1031 * smallHeap : 409600);
  {
    std::ofstream out(fuzz::scratch() / "R.ptr", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data + 5), static_cast<std::streamsize>(size - 5));
  }
  const std::vector<uint8_t> before = fillPlanes();
  graph::setViewPort(view.x1, view.y1, view.x2, view.y2, true);
  bool ok = false;
  const auto end =
      fuzz::run(60 * platform::kMicrosPerSecond, [&] { velt::screen::loadScreenRect(x, y, "R", deleteAfter, ok); });

  const bool headerComplete = size - 5 >= 4;
  const bool heapOverflow = smallHeap && end.how == platform::dos::EndHow::Error && end.code == 203;
  if (!heapOverflow) {
    if (headerComplete ? end.how != platform::dos::EndHow::Complete : end.code != 100) fuzz::fail("screen rect", end);
    if (headerComplete && !ok) fuzz::fail("screen rect: not opened", end);
    const bool present = fs::exists(fuzz::scratch() / "R.ptr");
    if (headerComplete && present == deleteAfter) fuzz::fail("screen rect: deleteAfter not kept", end);
  }

  // Nothing outside the viewport's rows and byte columns of page 0.
  const int firstColumn = view.x1 / 8, lastColumn = view.x2 / 8;
  for (int p = 0; p < 4; ++p) {
    const uint8_t* plane = ega::plane(p);
    for (int i = 0; i < 0x10000; ++i) {
      const int row = i / ega::kBytesPerRow, column = i % ega::kBytesPerRow;
      const bool inside = row >= view.y1 && row <= view.y2 && column >= firstColumn && column <= lastColumn;
      if (!inside && plane[i] != before[p * 0x10000 + i]) {
        std::fprintf(stderr, "screen rect: plane %d offset %d written outside the viewport\n", p, i);
        std::abort();
      }
    }
  }
  fuzz::powerOff();
  return 0;
}
