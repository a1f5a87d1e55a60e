// The title picture: the cube projection, the picture while the first script
// section plays over it, how long it stays, and what it leaves behind.

#include "scenes/title_screen.h"

#include "debugger_scene_fixture.h"

namespace velt::scenes {

namespace scenes_test {
namespace {

class TitleScreenTest : public DebuggerSceneTest {
 protected:
  double sceneSeconds() const {
    return events("scene", "end").at(0)["t"].get<double>() - events("scene", "begin").at(0)["t"].get<double>();
  }
};

// The depth is projected at 30 degrees and truncated toward zero (floor would
// put z = -13 at (89, 93)); the faces of a size-10 cube are 8 high and 4 x 2
// deep.
TEST_F(TitleScreenTest, CubeFacesFollowTheObliqueProjection) {
  struct Case {
    int z;
    int frontX, frontY;
  };
  for (const Case& c : {Case{0, 100, 100}, Case{-13, 89, 94}, Case{13, 111, 106}}) {
    SCOPED_TRACE(c.z);
    graph::clearDevice();
    graph::setColour(15);
    drawCube(100, 100, static_cast<int16_t>(c.z), 10, 1, 2, 3);
    const int x = c.frontX, y = c.frontY;
    EXPECT_EQ(graph::getPixel(x, y + 4), 15);       // outline
    EXPECT_EQ(graph::getPixel(x + 10, y + 8), 15);  // the far corner of the front
    EXPECT_EQ(graph::getPixel(x + 5, y + 4), 1);    // front
    EXPECT_EQ(graph::getPixel(x + 6, y - 1), 2);    // top
    EXPECT_EQ(graph::getPixel(x + 12, y + 3), 3);   // side
    EXPECT_EQ(graph::getPixel(x + 5, y + 9), 0);
    EXPECT_EQ(graph::getPixel(x + 15, y + 4), 0);
  }
}

TEST_F(TitleScreenTest, PictureWhileTheFirstSectionPlays) {
  std::vector<uint8_t> palette;
  std::vector<int> front, around, frame;
  int versionPixels = 0;
  onEvent_ = [&](const json& e) {
    if (e["ev"] != "section" || e["op"] != "begin") return;
    palette.assign(ega::palette().begin(), ega::palette().end());
    // The first cube drawn, at (51, 60, -13): its front face is (40, 54)-(50, 62).
    front = {graph::getPixel(40, 54), graph::getPixel(50, 62), graph::getPixel(40, 58), graph::getPixel(50, 58),
             graph::getPixel(45, 58)};
    // The disc beside and below it.
    around = {graph::getPixel(39, 58), graph::getPixel(45, 63)};
    frame = {graph::getPixel(0, 0),     graph::getPixel(2, 2),    graph::getPixel(3, 3),
             graph::getPixel(400, 130), graph::getPixel(422, 72), graph::getPixel(460, 100)};
    for (int y = 310; y < 330; ++y)
      for (int x = 270; x < 370; ++x) versionPixels += graph::getPixel(x, y) == 4;
  };
  titleScreen();

  ASSERT_EQ(sectionsPlayed(), 1);
  EXPECT_EQ(front, (std::vector<int>{4, 4, 4, 4, 6}));
  EXPECT_EQ(around, (std::vector<int>{5, 5}));
  // The thick border at 0..2 on black, the starburst, a grid cell and its lines.
  EXPECT_EQ(frame, (std::vector<int>{1, 1, 0, 2, 2, 0}));
  EXPECT_GT(versionPixels, 40);
  // One pass made: triples turned once, the disc at the second pulse value.
  std::vector<uint8_t> expected(titlePalette.begin(), titlePalette.end());
  std::swap(expected[7], expected[8]);
  std::swap(expected[10], expected[11]);
  std::swap(expected[13], expected[14]);
  expected[5] = pulseTable[1];
  EXPECT_EQ(palette, expected);
}

TEST_F(TitleScreenTest, LeavesAClearScreenWithTheDefaultsAndTheDefaultPalette) {
  graph::setColour(3);
  graph::setTextJustify(graph::CenterText, graph::BottomText);
  titleScreen();

  EXPECT_TRUE(std::equal(ega::palette().begin(), ega::palette().end(), ega::kDefaultPalette.begin()));
  int lit = 0;
  for (int y = 0; y < ega::kHeight; ++y)
    for (int x = 0; x < ega::kWidth; ++x) lit += ega::pixel(0, x, y) != 0;
  EXPECT_EQ(lit, 0);
  EXPECT_EQ(graph::getColour(), 15);
  EXPECT_EQ(graph::getTextSettings().horiz, graph::LeftText);
  EXPECT_EQ(graph::getTextSettings().font, graph::DefaultFont);
  EXPECT_EQ(graph::getLineSettings().thickness, graph::NormWidth);
}

// At least 5 seconds from the start of the animation; a longer section ends
// it at the first pass after the section.
TEST_F(TitleScreenTest, StaysAboutFiveSecondsOrUntilALongerSectionIsOver) {
  struct Case {
    std::vector<const char*> records;
    double atLeast, atMost;
  };
  const std::vector<Case> cases = {
      {{}, 4.9, 5.2},
      {{"{", "Долго", "_show", "_pause 7000", "_hide", "}", ";", "{", "Потом", "_show", "}", ";"}, 7.1, 7.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records.size());
    events_.clear();
    std::string bytes;
    for (const char* r : c.records) bytes += script::encodeRecord(cp(r));
    script::windowScript.openSource(std::make_unique<script::MemoryRecordSource>(bytes));
    titleScreen();
    EXPECT_EQ(sectionsPlayed(), 1);
    EXPECT_GE(sceneSeconds(), c.atLeast);
    EXPECT_LE(sceneSeconds(), c.atMost);
  }
}

}  // namespace
}  // namespace scenes_test

}  // namespace velt::scenes
