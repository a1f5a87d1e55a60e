// The screens' texts in each language: the configuration items keep their 45
// columns with the value right-aligned, the statistics panel's labels end before
// their figures, and the sample program's source lines that the debugger shows
// hold the very texts that the program then writes.

#include <string>
#include <vector>

#include "debugger_scene_fixture.h"
#include "scenes/compile_run.h"
#include "scenes/configuration.h"
#include "scenes/statistics.h"
#include "texts/texts.h"
#include "toolkit/menu.h"

namespace velt::scenes {
namespace scenes_test {
namespace {

// Characters, not bytes: the trace's texts are UTF-8.
size_t columns(const std::string& utf8) {
  size_t n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

class EditionTextsTest : public DebuggerSceneTest, public testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    DebuggerSceneTest::SetUp();
    dos::Config config = dos::config();
    config.language = GetParam();
    dos::configure(config);
    resetConfiguration();
  }
  void TearDown() override {
    toolkit::activeMenuItem = nullptr;
    DebuggerSceneTest::TearDown();
  }
};

TEST_P(EditionTextsTest, ConfigurationItemsKeepTheirColumnsWhicheverValueTheyShow) {
  input::macroText = "_\x1B";
  configurationMenu();
  const auto items = events("menu", "open").back()["items"].get<std::vector<std::string>>();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(columns(items[0]), 45u) << items[0];
  EXPECT_EQ(columns(items[1]), 45u) << items[1];
  EXPECT_LE(columns(items[2]), 45u) << items[2];
  EXPECT_TRUE(items[2].ends_with(" ne.com")) << items[2];

  // The other values, written in place as the menu's actions write them: the
  // label stays whole, and a space keeps it apart from the value.
  struct Toggle {
    std::string item;
    void (*action)();
    Str label;
  };
  for (const Toggle& t : {Toggle{items[0], toggleCompilerMode, texts::tr("Компиляция")},
                          Toggle{items[1], toggleExecType, texts::tr("Схема запуска")}}) {
    const Str before = cp(t.item);
    toolkit::MenuItem copy{};
    copy.text.assign(before);
    toolkit::activeMenuItem = &copy;
    t.action();
    const Str after = copy.text.str();
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, t.label.size() + 1), t.label + " ") << platform::cp866::toUtf8(after);
  }
}

TEST_P(EditionTextsTest, StatisticsLabelsEndBeforeTheFiguresOfTheirRow) {
  const auto texts = statisticsTexts("ROOT", "09:07:05", 409600);
  for (const StatisticsText& t : texts) {
    const int end = t.x + graph::textWidth(t.text);
    EXPECT_LE(end, 637) << platform::cp866::toUtf8(t.text);  // inside the panel's frame
    for (const StatisticsText& next : texts)
      if (next.y == t.y && next.x > t.x) {
        EXPECT_LT(end, next.x) << platform::cp866::toUtf8(t.text);
      }
  }
}

// The source bar's pixels: the 8 x 8 font's row at y 320, from x 10.
std::vector<uint8_t> sourceLinePixels() {
  std::vector<uint8_t> p;
  for (int y = 320; y < 328; ++y)
    for (int x = 10; x < 630; ++x) p.push_back(ega::pixel(0, x, y));
  return p;
}

TEST_P(EditionTextsTest, TheDebuggerShowsTheLinesThatWriteWhatTheProgramPrints) {
  std::vector<std::vector<uint8_t>> stops;  // the source bar at each debugger stop
  std::vector<std::string> screen;          // the text screen at the run's end
  onEvent_ = [&](const json& e) {
    if (e["ev"] == "menu" && e["op"] == "open" && e["items"].size() == 4) stops.push_back(sourceLinePixels());
    if (e["ev"] == "wait" && e["seconds"] == 3 && screen.empty())
      for (int r = 0; r < 25; ++r) screen.push_back(textRow(r));
  };
  programRunScene(Build::Debugging);
  ASSERT_GE(stops.size(), 2u);
  ASSERT_EQ(screen.size(), 25u);

  // The first two stops are at the writeln lines of the two texts on rows 1 and 2.
  for (int n = 0; n < 2; ++n) {
    SCOPED_TRACE(screen[n]);
    EXPECT_FALSE(screen[n].empty());
    graph::setFillStyle(graph::SolidFill, 1);
    graph::bar(0, 300, 639, 349);
    graph::setTextStyle(graph::DefaultFont, graph::HorizDir, 1);
    graph::setTextJustify(graph::LeftText, graph::TopText);
    graph::setColour(15);
    graph::outTextXY(10, 320, "writeln('" + cp(screen[n]) + "');");
    EXPECT_TRUE(sourceLinePixels() == stops[n]);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, EditionTextsTest, testing::Values("ru", "en"));

}  // namespace
}  // namespace scenes_test
}  // namespace velt::scenes
