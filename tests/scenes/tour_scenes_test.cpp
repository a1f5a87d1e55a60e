// The scenes of the first half of the tour: what their macros choose, the
// typed editor line, the help window over the keyword menu, and the screen
// they leave behind.

#include "scenes/tour_scenes.h"

#include "debugger_scene_fixture.h"

namespace velt::scenes {

namespace scenes_test {
namespace {

class TourScenesTest : public DebuggerSceneTest {
 protected:
  // A screen that no scene draws by chance.
  static void paintPattern() {
    for (int y = 0; y < ega::kHeight; ++y)
      for (int x = 0; x < ega::kWidth; ++x) ega::setPixel(0, x, y, static_cast<uint8_t>((x / 5 + y / 3) % 16));
  }
  static std::vector<uint8_t> pixels(int x1, int y1, int x2, int y2) {
    std::vector<uint8_t> p;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) p.push_back(ega::pixel(0, x, y));
    return p;
  }
  static std::vector<uint8_t> screenPixels() { return pixels(0, 0, ega::kWidth - 1, ega::kHeight - 1); }

  std::vector<std::string> sceneOrder() const {
    std::vector<std::string> names;
    for (const auto& e : events("scene"))
      names.push_back(e["op"].get<std::string>() + " " + e["name"].get<std::string>());
    return names;
  }
  double timeOf(const std::string& ev, const std::string& op, const std::string& key, const std::string& value) const {
    for (const auto& e : events(ev, op))
      if (e.value(key, "") == value) return e["t"];
    return -1;
  }
};

TEST_F(TourScenesTest, UserLevelEndsWithEnterOnTheBeginner) {
  paintPattern();
  const auto before = screenPixels();
  userLevelScene();
  EXPECT_EQ(menuOutcomes(), (std::vector<std::pair<int, int>>{{13, 1}}));
  const auto open = events("menu", "open").at(0);
  EXPECT_EQ(open["title"], " Кто Вы ? ");
  EXPECT_EQ(open["items"], (std::vector<std::string>{" Начинающий", " Опытный пользователь", " Профессионал"}));
  EXPECT_EQ(screenPixels(), before);
}

TEST_F(TourScenesTest, QuickHelpNamesEachUnitThenClearsTheStrip) {
  paintPattern();
  quickHelpScene();
  const auto status = events("status");
  ASSERT_EQ(status.size(), 4u);
  for (size_t i = 0; i < 3; ++i) {
    const std::string unit = std::vector<std::string>{"DOS", "GRAPH", "SYSTEM"}[i];
    EXPECT_EQ(status[i]["text"], " Создается файл быстрой подсказки -\x01 Сканирую " + unit);
    // 300 ms and a random part below 500 ms.
    const double gap = status[i + 1]["t"].get<double>() - status[i]["t"].get<double>();
    EXPECT_GE(gap, 0.29);
    EXPECT_LT(gap, 0.81);
  }
  EXPECT_EQ(status[3]["text"], "");
  EXPECT_EQ(diagram::diagramView.lastStatusText, "");
  for (uint8_t p : pixels(151, 329, 639, 349)) ASSERT_EQ(p, 0);
}

// Backslash takes a character back: what the line shows at the end.
TEST_F(TourScenesTest, TypedHelpLineShowsWhatWasNotTakenBack) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  for (const Case& c : {Case{"", ""}, Case{"readm\\r\\k\\a\\\\\\\\\\", ""}, Case{"ReadLn( \\ \\x);", "ReadLn(x);"}}) {
    SCOPED_TRACE(c.typed);
    paintPattern();
    const auto line2 = pixels(151, 263, 631, 273);
    typeHelpLine(1, c.typed);
    const auto line1 = pixels(151, 253, 631, 263);
    EXPECT_EQ(pixels(151, 264, 631, 273), std::vector<uint8_t>(line2.begin() + 481, line2.end()));

    graph::setFillStyle(graph::SolidFill, 7);
    graph::bar(151, 253, 631, 263);
    graph::setColour(15);
    graph::outTextXY(kHelpStripX, kHelpStripY, c.shown);
    EXPECT_EQ(line1, pixels(151, 253, 631, 263));
  }
}

TEST_F(TourScenesTest, KeywordHelpPlaysItsMenusAndPutsTheScreenBack) {
  paintPattern();
  const auto before = screenPixels();
  // The keyword menu is centred with 10 rows of 11 pixels from y 109; its
  // text starts at x 253.
  std::vector<uint8_t> rows9and10;
  onEvent_ = [&](const json& e) {
    if (e["ev"] == "scene" && e["op"] == "begin" && e["name"] == "readlnHelpWindow")
      rows9and10 = {ega::pixel(0, 260, 199), ega::pixel(0, 260, 210)};
  };
  keywordHelpScene();

  EXPECT_EQ(sceneOrder(), (std::vector<std::string>{"begin keywordHelpScene", "begin readlnHelpWindow",
                                                    "end readlnHelpWindow", "begin variableDefinitionScene",
                                                    "end variableDefinitionScene", "end keywordHelpScene"}));
  // "Readln" highlighted when the help window opens; Esc when the macro runs out.
  EXPECT_EQ(rows9and10, (std::vector<uint8_t>{3, 1}));
  EXPECT_EQ(menuOutcomes(), (std::vector<std::pair<int, int>>{{27, 10}, {13, 1}, {13, 1}, {13, 1}}));
  std::vector<std::string> titles;
  for (const auto& e : events("menu", "open")) titles.push_back(e["title"]);
  EXPECT_EQ(titles, (std::vector<std::string>{"", " X - что это ? ", " Задайте класс X ", " Задайте тип X "}));

  // The help window stands its 10 seconds while the keyword menu stays open.
  const double helpEnd = timeOf("scene", "end", "name", "readlnHelpWindow");
  const double waitStart = events("wait").at(0)["t"];
  EXPECT_EQ(events("wait").at(0)["seconds"], 10);
  EXPECT_GE(helpEnd - waitStart, 9.8);
  EXPECT_LE(helpEnd, events("menu", "close").at(0)["t"].get<double>());

  EXPECT_EQ(events("notice", "show").at(0)["text"], "ReadLn(x);");
  const auto dialog = events("dialog", "close").at(0);
  EXPECT_EQ(dialog["key"], 13);
  EXPECT_EQ(dialog["fields"], std::vector<std::string>{"X-Объем газа"});
  EXPECT_EQ(sectionsPlayed(), 4);
  EXPECT_EQ(input::macroHook, &readlnHelpWindow);
  EXPECT_EQ(screenPixels(), before);
}

}  // namespace
}  // namespace scenes_test

}  // namespace velt::scenes
