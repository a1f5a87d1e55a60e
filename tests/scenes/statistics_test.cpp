// The statistics panel: its texts, the memory gauge, the time of day, and the
// screen put back after the ten seconds.

#include "scenes/statistics.h"

#include "debugger_scene_fixture.h"

namespace velt::scenes {

namespace scenes_test {
namespace {

// The scene restores the screen before it returns, so its panel is checked on a copy taken while
// it stands. The copy is stored row by row: with 640 pixels a row, (5, 151) is element 151 * 640 +
// 5 = 96645.
class StatisticsTest : public DebuggerSceneTest {
 protected:
  static std::vector<uint8_t> screenPixels() {
    std::vector<uint8_t> s;
    for (int y = 0; y < ega::kHeight; ++y)
      for (int x = 0; x < ega::kWidth; ++x) s.push_back(ega::pixel(0, x, y));
    return s;
  }
  static uint8_t at(const std::vector<uint8_t>& s, int x, int y) { return s[y * ega::kWidth + x]; }

  // Whether the text, drawn on blue in the 8 x 8 font at (x, y), gives exactly
  // the pixels of `shot` there.
  static bool showsText(const std::vector<uint8_t>& shot, int x, int y, int colour, const Str& text) {
    // The expected text is drawn on the live screen and compared with the copy, background
    // included. This paints over rows 0 to 160, so a check of the live screen has to come before
    // the first call.
    graph::setFillStyle(graph::SolidFill, 1);
    graph::bar(0, 0, 639, 160);
    graph::setColour(colour);
    graph::outTextXY(x, y, text);
    for (int py = y; py < y + 8; ++py)
      for (int px = x; px < x + graph::textWidth(text); ++px)
        if (ega::pixel(0, px, py) != at(shot, px, py)) return false;
    return true;
  }
};

// The result refers into `texts`, which must outlive it. When nothing stands at (x, y) the static
// empty entry comes back, so a moved text fails as a mismatch.
const StatisticsText& textAt(const std::vector<StatisticsText>& texts, int x, int y) {
  for (const auto& t : texts)
    if (t.x == x && t.y == y) return t;
  static const StatisticsText none{};
  return none;
}

TEST_F(StatisticsTest, FiguresAreWrittenAsTheEnvironmentWritesThem) {
  const auto texts = statisticsTexts("ROOT", "09:07:05", 409600);
  struct Case {
    int x, y, colour;
    const char* text;
  };
  for (const Case& c :
       {Case{400, 10, 12, "Заполнение  1.2%"}, Case{10, 8, 10, "Текущий файл ROOT"}, Case{10, 20, 13, "Файл ROOT.M"},
        Case{250, 30, 7, "855 байт"}, Case{250, 60, 7, "0.98%"}, Case{300, 80, 13, "Файл ROOT.P"},
        Case{530, 90, 7, "2415 байт"}, Case{530, 120, 7, "100%"}, Case{10, 90, 10, "Машинное время 09:07:05"},
        Case{10, 110, 3, "640 Кб памяти доступно"}, Case{10, 120, 14, "409600 байт свободно"}}) {
    SCOPED_TRACE(c.text);
    const auto& t = textAt(texts, c.x, c.y);
    EXPECT_EQ(t.text, cp(c.text));
    EXPECT_EQ(t.colour, c.colour);
  }
  // The table above covers 11 texts; the total also catches one that is added or dropped.
  EXPECT_EQ(texts.size(), 23u);
}

TEST_F(StatisticsTest, TimeOfDayHasTwoDigitsEach) {
  EXPECT_EQ(formatTimeOfDay(9, 7, 5), "09:07:05");
  EXPECT_EQ(formatTimeOfDay(0, 0, 0), "00:00:00");
  EXPECT_EQ(formatTimeOfDay(23, 59, 59), "23:59:59");
}

// One pixel a kilobyte: the free part is yellow at the right end of the
// blue bar; 640 kilobytes or more fill it all.
TEST_F(StatisticsTest, GaugeShowsTheFreeKilobytesAtTheRight) {
  struct Case {
    uint32_t freeBytes;
    int firstYellow;
  };
  // 409600 bytes are 400 kilobytes, so yellow starts at 639 - 400 = 239, and 1023 bytes more do
  // not make another whole kilobyte. With nothing free, x = 639 is still yellow. 655360 bytes
  // would give 639 - 640 = -1, which is held at 0.
  for (const Case& c : {Case{409600, 239}, Case{409600 + 1023, 239}, Case{0, 639}, Case{655360, 0}, Case{1 << 20, 0}}) {
    SCOPED_TRACE(c.freeBytes);
    graph::clearDevice();
    drawMemoryGauge(c.freeBytes);
    // The cyan edges, two rows above the bar and two below, are the same for every amount of
    // memory.
    for (int x : {0, 638, 639}) {
      EXPECT_EQ(graph::getPixel(x, 140), 3);
      EXPECT_EQ(graph::getPixel(x, 141), 3);
      EXPECT_EQ(graph::getPixel(x, 145), 3);
      EXPECT_EQ(graph::getPixel(x, 146), 3);
    }
    // A bar that is yellow from x = 0 has no pixel to its left to read.
    if (c.firstYellow > 0) {
      EXPECT_EQ(graph::getPixel(c.firstYellow - 1, 143), 1);
    }
    for (int y = 142; y <= 144; ++y) {
      EXPECT_EQ(graph::getPixel(c.firstYellow, y), 14);
      EXPECT_EQ(graph::getPixel(639, y), 14);
    }
    EXPECT_EQ(graph::getPixel(0, 147), 0);
  }
}

TEST_F(StatisticsTest, PanelStandsTenSecondsAndTheScreenComesBack) {
  auto c = dos::config();
  // This is second 32825 of the day, which reads 09:07:05 as long as the panel is drawn within the
  // first second.
  c.startSecondOfDay = 9 * 3600 + 7 * 60 + 5;
  dos::configure(c);
  for (int y = 0; y < ega::kHeight; ++y)
    for (int x = 0; x < ega::kWidth; ++x) ega::setPixel(0, x, y, static_cast<uint8_t>((x / 7 + y / 5) % 16));
  const auto before = screenPixels();

  std::vector<uint8_t> shot;
  uint32_t freeBytes = 0;
  // The wait begins when the panel is complete. Picture and free memory are taken at the same
  // moment, because the memory figure depends on the run and cannot be a constant here.
  onEvent_ = [&](const json& e) {
    if (e["ev"] != "wait") return;
    shot = screenPixels();
    freeBytes = dos::memAvail();
  };
  statisticsScene();

  ASSERT_FALSE(shot.empty());
  EXPECT_EQ(events("wait").at(0)["seconds"], 10);
  EXPECT_GE(events("scene", "end").at(0)["t"].get<double>(), 9.8);
  // This comparison must stay ahead of the showsText calls, which draw on the live screen.
  EXPECT_EQ(screenPixels(), before);
  EXPECT_EQ(diagram::diagramView.programName, "ROOT");

  EXPECT_EQ(at(shot, 1, 1), 1);  // the panel
  EXPECT_EQ(at(shot, 2, 2), 9);  // its frame
  EXPECT_EQ(at(shot, 637, 148), 9);
  EXPECT_EQ(at(shot, 5, 150), 1);
  EXPECT_EQ(at(shot, 5, 151), before[151 * ega::kWidth + 5]);
  const int firstYellow = 639 - static_cast<int>(freeBytes / 1024);
  EXPECT_EQ(at(shot, firstYellow - 1, 143), 1);
  EXPECT_EQ(at(shot, firstYellow, 143), 14);
  EXPECT_TRUE(showsText(shot, 10, 90, 10, cp("Машинное время 09:07:05")));
  EXPECT_TRUE(showsText(shot, 10, 120, 14, std::to_string(freeBytes) + cp(" байт свободно")));
}

}  // namespace
}  // namespace scenes_test

}  // namespace velt::scenes
