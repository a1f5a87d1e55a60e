// The compile scene's report, counter and waits, and the program's two runs as
// they stand on the text screen.

#include "scenes/compile_run.h"

#include <regex>

#include "debugger_scene_fixture.h"
#include "platform/clock.h"

namespace velt::scenes {

namespace scenes_test {
namespace {

// Watches text row 21 of the graphics screen, behind "ROOT.PAS", whenever the
// program looks at the clock, and keeps every new text that appears there.
class CounterWatch final : public platform::clock::Attendant {
 public:
  void service(platform::MachineTime now) override {
    if (!graph::graphicsActive()) return;
    const std::string file = graphicsText(21, 0, 8);
    if (file == "ROOT.PAS" && fileShownAt < 0) fileShownAt = static_cast<double>(now) / 1e6;
    const std::string counter = graphicsText(21, 8, 6);
    if (std::regex_match(counter, std::regex(R"(\(\d+\))")) && (seen.empty() || seen.back().first != counter))
      seen.emplace_back(counter, static_cast<double>(now) / 1e6);
  }
  platform::MachineTime nextEvent(platform::MachineTime) override { return UINT64_MAX; }

  std::vector<std::pair<std::string, double>> seen;  // text, machine seconds
  double fileShownAt = -1;
};

class CompileRunTest : public DebuggerSceneTest {
 protected:
  void TearDown() override {
    platform::clock::install(nullptr, nullptr);
    DebuggerSceneTest::TearDown();
  }

  // The report as the scene's final wait begins: text rows 20, 21 and 22.
  std::vector<std::string> compileWatching(Build build, CounterWatch& watch) {
    std::vector<std::string> report;
    onEvent_ = [&](const json& e) {
      if (e["ev"] == "wait" && e.value("from", "") == "report")
        for (int row = 20; row <= 22; ++row) report.push_back(graphicsText(row));
    };
    platform::clock::install(nullptr, &watch);
    compileScene(build);
    platform::clock::install(nullptr, nullptr);
    return report;
  }

  // Seconds from the stage II notice (the timer starts with it) to its end.
  double reportSeconds() const {
    double shown = -1, hidden = -1;
    for (const auto& e : events("notice")) {
      if (e["text"] != " Компиляция. II этап ") continue;
      (e["op"] == "show" ? shown : hidden) = e["t"].get<double>();
    }
    return hidden - shown;
  }

  std::vector<std::string> noticeTexts() const {
    std::vector<std::string> texts;
    for (const auto& e : events("notice", "show")) texts.push_back(e["text"]);
    return texts;
  }

  // The text screen while the program's last line waits its 3 seconds.
  std::vector<std::string> runScreen(Build build) {
    std::vector<std::string> rows;
    onEvent_ = [&](const json& e) {
      if (e["ev"] == "wait" && e["seconds"] == 3 && rows.empty()) {
        for (int r = 0; r < 25; ++r) rows.push_back(textRow(r));
        const uint8_t* mem = bios::textMemory();
        lightGrey = true;
        for (uint32_t i = 1; i < kTextScreenBytes; i += 2) lightGrey = lightGrey && mem[i] == 0x07;
      }
    };
    programRunScene(build);
    return rows;
  }

  bool lightGrey = false;  // every cell of that screen light grey on black
};

const std::vector<std::string> kNotices{" Компиляция. I этап ", " Линкование ", " Компиляция. II этап ",
                                        " Исполняемый файл готов для запуска! "};

TEST_F(CompileRunTest, TheBannerIsOneLineOfSixtyNineCharacters) { EXPECT_EQ(std::string(kCompilerBanner).size(), 69u); }

TEST_F(CompileRunTest, TheDebugBuildCountsInFiveRangesAndShowsItsReportTenSeconds) {
  // Something under the report area, to see it come back.
  graph::setFillStyle(graph::HatchFill, 5);
  graph::bar(0, 260, 639, 349);
  const auto before = [] {
    std::vector<int> p;
    for (int y = 275; y < 350; y += 3)
      for (int x = 0; x < 640; x += 7) p.push_back(graph::getPixel(x, y));
    return p;
  }();
  CounterWatch watch;

  const auto report = compileWatching(Build::Debugging, watch);

  EXPECT_EQ(report, (std::vector<std::string>{kCompilerBanner, "ROOT.PAS(142)",
                                              "142 lines, 8.8 seconds, 88928 bytes code, 20422 bytes data."}));
  ASSERT_EQ(watch.seen.size(), 6u);
  for (int i = 0; i < 5; ++i) {
    const int n = std::stoi(watch.seen[i].first.substr(1));
    EXPECT_GE(n, i * 26) << i;
    EXPECT_LE(n, i * 26 + 9) << i;
  }
  EXPECT_EQ(watch.seen[5].first, "(142)");
  EXPECT_NEAR(reportSeconds(), 9.86, 0.03);  // 180 ticks of the BIOS clock
  EXPECT_EQ(noticeTexts(), kNotices);
  EXPECT_EQ(events("notice", "hide").size(), 4u);
  std::vector<int> after;
  for (int y = 275; y < 350; y += 3)
    for (int x = 0; x < 640; x += 7) after.push_back(graph::getPixel(x, y));
  EXPECT_EQ(after, before);
  EXPECT_EQ(screen::graphicsSettingsDepth(), 0);
}

TEST_F(CompileRunTest, TheOptimisedBuildHasNoCounterWaitsHalfASecondAndShowsItsReportFour) {
  CounterWatch watch;

  const auto report = compileWatching(Build::Optimised, watch);

  EXPECT_EQ(report, (std::vector<std::string>{kCompilerBanner, "ROOT.PAS(107)",
                                              "107 lines, 0.9 seconds, 6848 bytes code, 954 bytes data."}));
  ASSERT_EQ(watch.seen.size(), 1u);
  EXPECT_EQ(watch.seen[0].first, "(107)");
  EXPECT_NEAR(watch.seen[0].second - watch.fileShownAt, 0.5, 0.001);
  EXPECT_NEAR(reportSeconds(), 3.93, 0.03);  // 72 ticks
  EXPECT_EQ(noticeTexts(), kNotices);
}

TEST_F(CompileRunTest, ThePlainRunShowsTwoRoundsWithTheRootsAndItsRunTime) {
  const auto rows = runScreen(Build::Optimised);

  ASSERT_EQ(rows.size(), 25u);
  const std::vector<std::string> dialogue{
      "Решение квадратных уравнений вида A*X^2+B*X+C=0",
      "Введите A,B,C :",
      "2 0 -3",
      "Корни 1.2247448714E+00 -1.2247448714E+00",
      "Продолжать (y/n) ?y",
      "",
      "Введите A,B,C :",
      "-5 4 10",
      "Корни  -1.0696938457E+00 1.8696938457E+00",
      "Продолжать (y/n) ?n",
  };
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 10), dialogue);
  for (int r = 10; r < 24; ++r) EXPECT_EQ(rows[r], "") << r;
  EXPECT_EQ(rows[24], "Время работы 00:02:12                    Нажмите любую клавишу для возврата ...");
  EXPECT_TRUE(lightGrey);  // the teletype keeps the attribute: colours 7 and 15 do not show
  // Back on the rebuilt main screen, the window's origin where the run leaves it.
  EXPECT_TRUE(graph::graphicsActive());
  EXPECT_EQ(diagram::diagramView.originColumn, 4);
  EXPECT_EQ(diagram::diagramView.originRow, 6);
  EXPECT_FALSE(snapshotExists());
}

TEST_F(CompileRunTest, TheDebuggingRunShowsWhatTheStopsRevealedAndItsRunTime) {
  const auto rows = runScreen(Build::Debugging);

  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0], "Решение квадратных уравнений вида A*X^2+B*X+C=0");
  EXPECT_EQ(rows[1], "Введите A,B,C :");
  EXPECT_EQ(rows[2], "1 2 -3");
  for (int r = 3; r < 24; ++r) EXPECT_EQ(rows[r], "") << r;
  EXPECT_EQ(rows[24], "Время работы 00:05:31                    Нажмите любую клавишу для возврата ...");
  // Five stops, the last two with the source lines that the debugger shows.
  EXPECT_EQ(events("scene", "end").size(), 6u);  // five stops and the run
  EXPECT_EQ(diagram::diagramView.originColumn, 4);
  EXPECT_EQ(diagram::diagramView.originRow, 6);
  EXPECT_TRUE(graph::graphicsActive());
  EXPECT_FALSE(snapshotExists());
}

TEST_F(CompileRunTest, TypingWritesEachCharacterWithAPauseAfterIt) {
  leaveGraphicsMode();
  bios::setVideoMode(bios::kTextMode);
  const auto start = platform::clock::peek();
  typeOnConsole("1 2 -3");
  const double seconds = static_cast<double>(platform::clock::peek() - start) / 1e6;
  EXPECT_EQ(textRow(0), "1 2 -3");
  EXPECT_EQ(bios::cursorPosition(), 6);
  EXPECT_GE(seconds, 6 * 0.150);
  EXPECT_LT(seconds, 6 * 0.250);
}

}  // namespace
}  // namespace scenes_test

}  // namespace velt::scenes
