/*
 * Saves rectangles of a 16-colour EGA screen to ".ptr" files and loads them back, checking both
 * the file bytes and the pixels. The format seen here is two words, the row count minus one and
 * the width in bytes, followed by the rows of plane 0, then planes 1, 2 and 3. The fixture gives
 * each test its own host directory, powers the machine on and paints a known pattern. A typical
 * test saves, paints the screen over in one colour, loads, and compares each pixel with the
 * pattern or that colour.
 */
#include "screen/screen_rect.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/ega.h"
#include "platform/graph.h"
#include "platform/machine.h"

namespace velt::screen {

namespace dos = platform::dos;
namespace ega = platform::ega;
namespace graph = platform::graph;
namespace fs = std::filesystem;

namespace {

// A shift shows at once: one byte to the right changes the value by 9 or 10 modulo 16, one row
// down by 3. The expected content of a moved image is this function with the shift taken back out.
int pattern(int x, int y) { return (x * 5 + y * 3 + x / 7) % 16; }

// Uses EXPECT because ASSERT cannot leave a function that returns a value. A failed open or short
// read is reported, and the caller still gets a vector.
std::vector<uint8_t> readAll(const std::string& dosName) {
  dos::File f;
  EXPECT_EQ(f.open(dosName), 0) << dosName;
  std::vector<uint8_t> bytes(f.size());
  uint32_t got = 0;
  if (!bytes.empty()) f.read(bytes.data(), static_cast<uint32_t>(bytes.size()), &got);
  EXPECT_EQ(got, bytes.size());
  return bytes;
}

// ASSERT here leaves only this helper; the calling test goes on after a failure. The file is
// closed before the loader opens the same name.
void writeAll(const std::string& dosName, const std::vector<uint8_t>& bytes) {
  dos::File f;
  ASSERT_EQ(f.create(dosName), 0);
  ASSERT_EQ(f.write(bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
  f.close();
}

// Low byte first: the bytes 5D 01 give 0x015D = 349.
int word(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

class ScreenRect : public ::testing::Test {
 protected:
  void SetUp() override { start({}); }
  void TearDown() override { fs::remove_all(dir_); }

  // May be called again within a test to restart with another configuration, which also empties
  // the directory. The test name and process number in the path keep tests running side by side
  // apart. The host directory must be set before powerOn receives the configuration, and the
  // pattern is painted once the graphics mode is on.
  void start(dos::Config config) {
    if (!dir_.empty()) fs::remove_all(dir_);
    dir_ = fs::path(testing::TempDir()) /
           ("screen_rect_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    config.hostDirectory = dir_.string();
    platform::powerOn(config);
    graph::initGraph(graph::kEga, graph::kEgaHi, "");
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) ega::setPixel(0, x, y, static_cast<uint8_t>(pattern(x, y)));
  }

  // Wipes the pattern, so that after a load, pattern pixels can only have come from the file and
  // this colour marks what the load left alone.
  static void paint(int colour) {
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) ega::setPixel(0, x, y, static_cast<uint8_t>(colour));
  }

  fs::path dir_;
};

}  // namespace

TEST_F(ScreenRect, FullScreenFileHoldsTheFourPlanes) {
  bool ok = false;
  saveScreenRect(0, 0, 639, 349, "FULL", ok);
  ASSERT_TRUE(ok);
  const std::vector<uint8_t> file = readAll("FULL.ptr");
  // 80 bytes by 350 rows is 28000 bytes a plane; four planes and the 4-byte header make 112004.
  ASSERT_EQ(file.size(), 112004u);
  EXPECT_EQ(word(file, 0), 349);
  EXPECT_EQ(word(file, 2), 80);
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(std::memcmp(file.data() + 4 + p * 28000, ega::plane(p), 28000), 0) << "plane " << p;
  }
  // Reading the planes one by one goes through these registers. They must be back at 0 afterwards,
  // or later screen reads would see another plane or mode.
  EXPECT_EQ(ega::graphicsRegister(ega::kReadMapSelect), 0);
  EXPECT_EQ(ega::graphicsRegister(ega::kModeRegister), 0);
}

// Pixels 13 to 20 touch byte 1 (pixels 8 to 15) and byte 2 (16 to 23), so one row takes 2 bytes a
// plane: 4 + 4 * 2 = 12. The row word is 0 because it holds the count minus one.
TEST_F(ScreenRect, RectangleIsWidenedToWholeBytes) {
  bool ok = false;
  saveScreenRect(13, 20, 20, 20, "NARROW", ok);
  ASSERT_TRUE(ok);
  const std::vector<uint8_t> file = readAll("NARROW.ptr");
  ASSERT_EQ(file.size(), 12u);
  EXPECT_EQ(word(file, 0), 0);
  EXPECT_EQ(word(file, 2), 2);
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(file[4 + 2 * p], ega::plane(p)[80 * 20 + 1]) << "plane " << p;
    EXPECT_EQ(file[5 + 2 * p], ega::plane(p)[80 * 20 + 2]) << "plane " << p;
  }
}

TEST_F(ScreenRect, LoadAtTheSamePlaceRestoresExactly) {
  bool ok = false;
  saveScreenRect(37, 50, 301, 120, "TRIP", ok);
  ASSERT_TRUE(ok);
  paint(9);
  loadScreenRect(37, 50, "TRIP", false, ok);
  ASSERT_TRUE(ok);
  for (int y = 48; y <= 122; ++y)
    for (int x = 28; x <= 308; ++x) {
      // Columns 37 to 301 widen to bytes 4 to 37, which is pixels 32 to 303. The loop reaches past
      // the rectangle on all four sides to catch a load that writes too much.
      const bool inside = x >= 32 && x <= 303 && y >= 50 && y <= 120;
      ASSERT_EQ(ega::pixel(0, x, y), inside ? pattern(x, y) : 9) << x << "," << y;
    }
  EXPECT_EQ(ega::sequencerRegister(ega::kMapMask), 0x0F);
  EXPECT_EQ(ega::graphicsRegister(ega::kModeRegister), 0);
  EXPECT_TRUE(dos::fileExists("TRIP.ptr"));
}

// No buffer from a heap of 1000 bytes can hold a plane of 28000, so a plane needs at least 28
// pieces. A mistake in carrying the position from one piece to the next would show in the
// comparison.
TEST_F(ScreenRect, SmallHeapMeansManyTransfersButTheSameResult) {
  dos::Config config;
  config.heapBytes = 1000;
  start(config);
  bool ok = false;
  saveScreenRect(0, 0, 639, 349, "SMALL", ok);
  ASSERT_TRUE(ok);
  const std::vector<uint8_t> file = readAll("SMALL.ptr");
  ASSERT_EQ(file.size(), 112004u);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(std::memcmp(file.data() + 4 + p * 28000, ega::plane(p), 28000), 0);
  paint(0);
  loadScreenRect(0, 0, "SMALL", true, ok);
  ASSERT_TRUE(ok);
  int wrong = 0;
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) wrong += ega::pixel(0, x, y) != pattern(x, y);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(dos::memAvail(), dos::heapSize());
}

// Column -1 belongs to byte -1, rounding down and not towards zero. That byte lies off the screen,
// so the other seven land on pixels 0 to 55, with file pixel 8 at screen pixel 0, and pixels 56 to
// 63 stay black.
TEST_F(ScreenRect, NegativeXDropsTheFirstByteOfEveryRow) {
  bool ok = false;
  saveScreenRect(0, 10, 63, 19, "LEFT", ok);
  ASSERT_TRUE(ok);
  paint(0);
  loadScreenRect(-1, 10, "LEFT", false, ok);
  ASSERT_TRUE(ok);
  for (int y = 10; y <= 19; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(ega::pixel(0, x, y), x < 56 ? pattern(x + 8, y) : 0) << x << "," << y;
}

TEST_F(ScreenRect, PositionIsRelativeToTheViewportAndRowsAreClipped) {
  bool ok = false;
  saveScreenRect(0, 0, 15, 19, "TALL", ok);  // 2 bytes, 20 rows
  ASSERT_TRUE(ok);

  struct Case {
    int y;
    int firstRow, lastRow;  // screen rows drawn
    int fileRowOfFirst;
  };
  // Viewport (100,50)-(639,100); the image goes to byte column (8 + 100) / 8 = 13.
  const Case cases[] = {
      {40, 90, 100, 0},  // runs past the bottom: 9 rows dropped
      {-5, 50, 64, 5},   // starts above the top: 5 rows skipped
      {0, 50, 69, 0},    // fits
  };
  for (const Case& c : cases) {
    paint(0);
    graph::setViewPort(100, 50, 639, 100, true);
    loadScreenRect(8, c.y, "TALL", false, ok);
    graph::setViewPort(0, 0, 639, 349, true);
    ASSERT_TRUE(ok);
    for (int y = 40; y <= 110; ++y)
      for (int x = 96; x < 128; ++x) {
        const bool drawn = y >= c.firstRow && y <= c.lastRow && x >= 104 && x < 120;
        // For y = -5, screen row 52 shows file row 52 - 50 + 5 = 7. Across, 108 was asked for but
        // the image starts on the byte boundary 104, so column 104 is file column 0.
        const int want = drawn ? pattern(x - 104, y - c.firstRow + c.fileRowOfFirst) : 0;
        ASSERT_EQ(ega::pixel(0, x, y), want) << "y " << c.y << " at " << x << "," << y;
      }
  }
}

TEST_F(ScreenRect, DeleteAfterRemovesTheFile) {
  bool ok = false;
  saveScreenRect(0, 0, 7, 7, "KEEP", ok);
  saveScreenRect(0, 0, 7, 7, "GONE", ok);
  loadScreenRect(0, 0, "KEEP", false, ok);
  EXPECT_TRUE(ok);
  loadScreenRect(0, 0, "GONE", true, ok);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(dos::fileExists("KEEP.ptr"));
  EXPECT_FALSE(dos::fileExists("GONE.ptr"));
}

TEST_F(ScreenRect, MissingFilesGiveNotOkAndDrawNothing) {
  // The generation counter stands for writes to video memory, so an equal value shows that nothing
  // was drawn, even in a colour already there. ok starts as true so that the loader has to clear
  // it.
  const uint64_t generation = ega::generation();
  const uint32_t heap = dos::memAvail();
  bool ok = true;
  loadScreenRect(0, 0, "ABSENT", false, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ega::generation(), generation);
  EXPECT_EQ(dos::memAvail(), heap);

  ok = true;
  saveScreenRect(0, 0, 7, 7, "NODIR\\X", ok);  // no such directory
  EXPECT_FALSE(ok);
}

// Saving appends ".ptr" to each of these names, but loading appends it only when the name has no
// dot. A dot in the directory part counts too, which is why "SUB.DIR\\R" fails until the extension
// is written out.
TEST_F(ScreenRect, NameWithADotIsOpenedAsItIs) {
  bool ok = false;
  saveScreenRect(0, 0, 7, 7, "A.B", ok);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(dos::fileExists("A.B.ptr"));
  loadScreenRect(0, 0, "A.B", false, ok);
  EXPECT_FALSE(ok);  // no ".ptr" added: "A.B" itself does not exist
  loadScreenRect(0, 0, "A.B.ptr", false, ok);
  EXPECT_TRUE(ok);

  fs::create_directories(dir_ / "SUB.DIR");
  saveScreenRect(0, 0, 7, 7, "SUB.DIR\\R", ok);
  ASSERT_TRUE(ok);
  loadScreenRect(0, 0, "SUB.DIR\\R", false, ok);
  EXPECT_FALSE(ok);
  loadScreenRect(0, 0, "SUB.DIR\\R.ptr", false, ok);
  EXPECT_TRUE(ok);
}

TEST_F(ScreenRect, ShortFileLeavesTheRestBlack) {
  paint(15);
  bool ok = false;
  saveScreenRect(0, 0, 15, 9, "SHORT", ok);  // 2 bytes x 10 rows a plane
  ASSERT_TRUE(ok);
  std::vector<uint8_t> file = readAll("SHORT.ptr");
  // Ten bytes are 5 rows of 2 bytes in plane 0. The screen was white when saved, so those bits are
  // all set, and plane 0 alone gives colour 1; the other rows and planes must read as 0.
  file.resize(4 + 10);  // half of plane 0
  writeAll("SHORT.ptr", file);

  // Leave old data in the block the loader will get.
  const uint32_t size = dos::maxAvail() <= 65500 ? dos::maxAvail() : 65000;
  // Fills and frees a large block so that the loader's buffer is likely to hold 0xFF. A loader
  // that did not clear it would draw set bits where the file has ended.
  void* stale = dos::getMem(size);
  std::memset(stale, 0xFF, size);
  dos::freeMem(stale, size);

  paint(6);
  loadScreenRect(0, 0, "SHORT", false, ok);
  ASSERT_TRUE(ok);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(ega::pixel(0, x, y), y < 5 ? 1 : 0) << x << "," << y;
  EXPECT_EQ(ega::pixel(0, 16, 0), 6);
}

// Two bytes are half of the header. Unlike a missing file, this does not come back through ok but
// ends the program with code 100.
TEST_F(ScreenRect, TruncatedHeaderIsAReadError) {
  writeAll("BAD.ptr", {0x01, 0x00});
  bool ok = false;
  int code = 0;
  try {
    loadScreenRect(0, 0, "BAD", false, ok);
  } catch (const dos::ProgramEnd& end) {
    code = end.code;
  }
  EXPECT_EQ(code, 100);
}

}  // namespace velt::screen
