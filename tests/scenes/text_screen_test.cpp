// The text screen snapshot: the round trip through "File_scr.~~~", the replay
// on the graphics screen, and the file's failures.

#include "scenes/text_screen.h"

#include <fstream>
#include <iterator>

#include "debugger_scene_fixture.h"
#include "platform/speaker.h"

namespace velt::scenes {

namespace scenes_test {
namespace {

// This character fills its whole cell, so the one pixel that cellLit reads is enough to tell
// whether it was written.
constexpr uint8_t kFullBlock = 219;

class TextScreenTest : public DebuggerSceneTest {
 protected:
  void SetUp() override {
    DebuggerSceneTest::SetUp();
    leaveGraphicsMode();  // the program's text screen is up
  }

  // Every cell different: characters and attributes run through their values.
  static std::vector<uint8_t> fillPattern() {
    uint8_t* mem = bios::textMemory();
    // i / 2 is the cell's number. Characters repeat after 200 cells and attributes after 127, so a
    // pair would repeat only after 25400 cells, far more than the 2000 of an 80 x 25 screen.
    // Attributes stay within 1..127.
    for (uint32_t i = 0; i < kTextScreenBytes; i += 2) {
      mem[i] = static_cast<uint8_t>(32 + (i / 2) % 200);
      mem[i + 1] = static_cast<uint8_t>(1 + (i / 2) % 127);
    }
    return std::vector<uint8_t>(mem, mem + kTextScreenBytes);
  }

  std::vector<char> fileBytes() const {
    // Binary mode keeps the bytes unchanged for the comparison; a file that cannot be opened gives
    // an empty vector.
    std::ifstream in(dir_ / kTextScreenFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static bool cellLit(int row, int column) { return ega::pixel(0, column * 8 + 3, row * 14 + 7) == 15; }
};

TEST_F(TextScreenTest, TheRoundTripLeavesScreenColoursAndCursorAsBefore) {
  const auto screen = fillPattern();
  bios::setCursorPosition(7, 33);
  bios::setCursorShape(0x20, 0);  // hidden: the way back gives the normal shape

  // The order matters: replay and restore both work from the saved file, and restoring deletes it,
  // so it comes last.
  saveTextScreen();
  const auto file = fileBytes();
  ASSERT_EQ(file.size(), kTextScreenBytes);
  EXPECT_TRUE(std::equal(screen.begin(), screen.end(), reinterpret_cast<const uint8_t*>(file.data())));

  enterGraphicsMode();
  EXPECT_FALSE(isTextMode());
  replayTextScreen();
  restoreTextScreen();

  EXPECT_TRUE(isTextMode());
  EXPECT_TRUE(std::equal(screen.begin(), screen.end(), bios::textMemory()));
  // Position and shape are each packed as high byte * 256 + low byte: row 7, column 33 gives 1825.
  EXPECT_EQ(bios::cursorPosition(), 7 * 256 + 33);
  EXPECT_EQ(bios::cursorShape(), 12 * 256 + 13);
  EXPECT_FALSE(snapshotExists());
  // The graphics library can come back afterwards.
  enterGraphicsMode();
  EXPECT_TRUE(graph::graphicsActive());
}

TEST_F(TextScreenTest, ReplayWritesTwentyFiveRowsTheLastWithoutItsLastCharacter) {
  uint8_t* mem = bios::textMemory();
  for (uint32_t i = 0; i < kTextScreenBytes; i += 2) mem[i] = kFullBlock;
  saveTextScreen();
  enterGraphicsMode();
  std::vector<unsigned> tones;
  // The listener writes to the local `tones`, so it is removed before the test ends.
  platform::speaker::setListener([&](const platform::speaker::Change& c) { tones.push_back(c.hz); });
  pacing::soundOn = false;  // the click goes to the speaker directly

  replayTextScreen();
  platform::speaker::setListener(nullptr);

  // A character in the last cell of row 25 would scroll the screen, so that row stops at column
  // 78, counted from 0, while the rows above reach 79.
  for (int row = 0; row < 25; ++row) {
    EXPECT_TRUE(cellLit(row, 0)) << "row " << row + 1;
    EXPECT_EQ(cellLit(row, 79), row < 24) << "row " << row + 1;  // and nothing scrolled
  }
  EXPECT_TRUE(cellLit(24, 78));
  EXPECT_EQ(std::count(tones.begin(), tones.end(), 100u), 13);  // rows 1, 3, ..., 25
  EXPECT_EQ(platform::speaker::frequency(), 0u);
  restoreTextScreen();
}

TEST_F(TextScreenTest, ASymbolicLinkIsNotWrittenThroughAndEndsTheProgram) {
  // The inner block closes the stream, so "keep" is in the file before the snapshot is tried.
  // Reading it back afterwards shows that the link was not followed.
  const fs::path target = dir_ / "elsewhere";
  { std::ofstream(target) << "keep"; }
  fs::create_symlink(target, dir_ / kTextScreenFile);
  try {
    saveTextScreen();
    FAIL() << "the snapshot was written";
  } catch (const dos::ProgramEnd& end) {
    EXPECT_EQ(end.how, dos::EndHow::Error);
    EXPECT_NE(end.code, 0);
  }
  std::ifstream in(target);
  std::string kept;
  in >> kept;
  EXPECT_EQ(kept, "keep");
}

TEST_F(TextScreenTest, AMissingSnapshotEndsTheProgramWithFileNotFound) {
  enterGraphicsMode();
  try {
    restoreTextScreen();
    FAIL() << "restored without a snapshot";
  } catch (const dos::ProgramEnd& end) {
    EXPECT_EQ(end.code, 2);
  }
}

TEST_F(TextScreenTest, ASnapshotLeftByAnEndOfTheProgramIsDeleted) {
  saveTextScreen();
  // Without this check the test would also pass if no snapshot had been written at all.
  ASSERT_TRUE(snapshotExists());
  dos::runExitActions();
  EXPECT_FALSE(snapshotExists());
}

}  // namespace
}  // namespace scenes_test

}  // namespace velt::scenes
